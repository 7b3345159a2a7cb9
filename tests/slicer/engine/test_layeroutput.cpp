/*
 * Checks the G-code text of the output stage: what each layer's text holds, in which order, and
 * where header, footer, raft, skirt and pillars go. OutputJob runs whole jobs through slice() with
 * small functions put into the shared hook table, so the paths are known beforehand and the table
 * must be restored after each test. MergeJob skips slice(): it sets up a job by hand, fills one
 * layer stack per head and calls outputMergedLayer on the layers from the bottom up. The
 * OutputSkirt tests call the two skirt helpers directly on plain lines.
 */
#include "enginetest.h"
#include "slicer/engine/GCodeFeed.h"
#include "slicer/engine/LayerOutput.h"
#include "slicer/engine/Slice.h"
#include "slicer/gcodegen/StartEndBlocks.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A closed square of side 2h mm around (cx, cz) in the job's raster.
PolyLine squareIn(const Slicer& s, float cx, float cz, float h, SegType type, int head = 0)
{
    PolyLine pl;
    pl.segType = type;
    pl.closed = true;
    pl.head = head;
    // Each corner goes from millimetres to raster units by subtracting the plane origin and
    // dividing by the scale. With an origin of -50 and a scale of 0.1, a square at cx = -10 with h
    // = 3 spans x from (-13 + 50) / 0.1 = 370 to 430.
    for (const V2f& c : {V2f(-h, -h), V2f(h, -h), V2f(h, h), V2f(-h, h)})
        pl.p.append(V2f((cx + c.x - s.planeOrigin.x) / s.planeScale, (cz + c.y - s.planeOrigin.y) / s.planeScale));
    return pl;
}

// Glues the texts together in list order without their layer numbers, so a count over the result
// covers the whole job.
QByteArray joined(const GCodeChunks& chunks)
{
    QByteArray r;
    for (const auto& c : chunks)
        r += c.second;
    return r;
}

// Ordinary jobs over a 10 mm box whose generated paths are one perimeter square per layer.
class OutputJob : public ::testing::Test
{
protected:
    // The scene object is made from this member's address, so a test can assign another mesh here
    // before run(). At 1 mm high the tests expect five layers.
    Faces box = boxMesh({-5, 0, -5}, {5, 1, 5});
    SliceScene scene;
    SlicerParams params;
    PrinterPreset preset;
    GCodeChunks chunks;
    SlicerHooks saved;

    void SetUp() override
    {
        // The hook table is shared by the whole process. It has to be copied before the reset
        // below, or TearDown would hand later tests the hooks of this fixture.
        saved = defaultSlicerHooks();
        SlicerHooks& h = defaultSlicerHooks();
        h = SlicerHooks();
        // slice() keeps its Slicer to itself, so the hook is the place to read the job's state.
        // The lambda captures nothing, which is why the recorded value is a static member.
        h.output = [](Slicer& s, int layer) {
            outputLayer(s, layer);
            if (layer == 0)
                lastMaxChange = s.maxDualHeadChange;
        };
        h.mergedOutput = outputMergedLayer;
        h.pillarSegs = [](Slicer& s) { return s.getPillarSegs(); };
        // Stands in for path generation: an 8 mm square inside the 10 mm box, on head 0 by
        // default. A test that expects other heads or lines has to add them itself.
        h.generate
            = [](Slicer& s, int layer) { s.LB(layer)->paths.push_back(squareIn(s, 0, 0, 4, SegType::Perimeter)); };
        preset.width = preset.depth = preset.height = 200;
        preset.setOrigin(0, 0, 0, 0, 0, 0);
        params.SkirtEnable = false;
        scene.objects.append(sceneObject(&box, 1));
    }
    void TearDown() override { defaultSlicerHooks() = saved; }
    // Passes no feed, so the text lands in chunks, one entry per layer.
    bool run() { return slice(nullptr, &chunks, scene, params, preset, {}, AccelSettings()); }
    // The job's maxDualHeadChange after its layer-0 output, recorded by the output hook.
    static inline int lastMaxChange = 0;
};

TEST_F(OutputJob, OneLayerJobIsHeaderLayerFooter)
{
    // A box of 0.2 mm gives a single layer, which has to carry both the header and the footer.
    box = boxMesh({-5, 0, -5}, {5, 0.2f, 5});
    ASSERT_TRUE(run());
    ASSERT_EQ(chunks.count(), 1);
    const QByteArray text = chunks[0].second;
    const QByteArray header = gcodeHeader(params, preset, true, false) + "\r\n";
    const QByteArray footer = "\r\n" + gcodeFooter(params, preset, true, false) + "\r\n";
    ASSERT_TRUE(text.startsWith(header));
    ASSERT_TRUE(text.endsWith(footer));
    // Both sizes include the line breaks added above, so what remains is the layer's own text. The
    // settings entry must not turn up in it, as it belongs to the end of the document.
    const QByteArray layer = text.mid(header.size(), text.size() - header.size() - footer.size());
    EXPECT_TRUE(layer.contains("G1 ")) << layer.constData();
    EXPECT_FALSE(layer.contains("Zyvane_Settings"));
}

TEST_F(OutputJob, LayersComeInOrderWithBlocksAtTheEnds)
{
    ASSERT_TRUE(run());
    ASSERT_EQ(chunks.count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(chunks[i].first, i);
        // The settings go out with the end block, so of chunks 0 to 4 only number 4 has them, just
        // as only number 0 opens with the header.
        EXPECT_EQ(chunks[i].second.contains("Zyvane_Settings="), i == 4) << i;
        EXPECT_EQ(chunks[i].second.startsWith(gcodeHeader(params, preset, true, false)), i == 0) << i;
    }
    // Every layer keeps its ordered tool path; the first layer's does not start with a travel.
    for (const Layer& l : scene.layerStack.layers)
        EXPECT_FALSE(l.polyLines.empty());
    EXPECT_NE(scene.layerStack.layers[0].polyLines.front().segType, SegType::Travel);
}

TEST_F(OutputJob, RaftLayersGoBeforeTheFirstObjectLayer)
{
    params.RaftEnable = true;
    // Takes the place of the raft builder by setting what the output reads: the text of three raft
    // layers with their heights, their count, and the height on which the object starts.
    defaultSlicerHooks().makeRaft = [](Slicer& s, const Seg2fVect&) {
        s.raftGCode = {{0.2f, "; raft 1"}, {0.4f, "; raft 2"}, {0.6f, "; raft 3"}};
        s.raftLayerCount = 3;
        s.zBase = 0.6f;
    };
    ASSERT_TRUE(run());
    const QByteArray l0 = chunks[0].second;
    const QByteArray header = gcodeHeader(params, preset, true, false) + "\r\n";
    ASSERT_TRUE(l0.startsWith(header + "; raft 1\r\n; raft 2\r\n; raft 3\r\n"));
    // The 30 skips the raft text: three lines of 8 characters, each with a two-character line
    // break. The first object layer's moves must follow after that.
    EXPECT_TRUE(l0.mid(header.size() + 30).contains("G1 "));
    EXPECT_EQ(joined(chunks).count("; raft"), 3); // each raft layer exactly once
}

TEST_F(OutputJob, SkirtOnlyOnTheFirstLayerAndFirst)
{
    params.SkirtEnable = true;
    // Lays a 16 mm square around the box. Since the hook only fills skirtLines, the test shows
    // that the output itself puts them in front of layer 0 and uses them up there.
    defaultSlicerHooks().makeSkirt = [](Slicer& s, float, float, float, bool, const Seg2fVect&) {
        s.skirtLines.push_back(squareIn(s, 0, 0, 8, SegType::Skirt));
    };
    ASSERT_TRUE(run());
    const auto& layers = scene.layerStack.layers;
    EXPECT_EQ(layers[0].polyLines.front().segType, SegType::Skirt);
    for (int i = 1; i < layers.count(); ++i)
        for (const PolyLine& pl : layers[i].polyLines)
            EXPECT_NE(pl.segType, SegType::Skirt) << i;
    EXPECT_EQ(joined(chunks).count(";segType:Skirt"), 1);
}

TEST_F(OutputJob, SupportModeWithoutSupportsHasNoPillarAndOneHead)
{
    preset.dualExtruder = true;
    preset.dualMode = 1;
    params.DualHeadSupportHead = 1; // the models' head is head 0, which the generated paths use
    ASSERT_TRUE(run());
    // -1 means that no layer has work for both heads, so no pillar is needed even though the
    // printer has two.
    EXPECT_EQ(lastMaxChange, -1);
    EXPECT_FALSE(joined(chunks).contains(";segType:Pillar"));
    // The two flags tell which heads the start block is for, here head 0 alone.
    EXPECT_TRUE(chunks[0].second.startsWith(gcodeHeader(params, preset, true, false)));
}

TEST_F(OutputJob, CancelBetweenTheHeadJobsLeavesNoDocument)
{
    preset.dualExtruder = true;
    preset.dualMode = 0;
    const Faces other = boxMesh({10, 0, -2}, {14, 1, 2});
    // The last argument puts this object on head 1, so the job splits into one slice per head and
    // a merge that would follow them.
    scene.objects.append(sceneObject(&other, 2, 1));
    // Head 1's job runs first; the cancel arrives as it writes its last layer.
    defaultSlicerHooks().output = [](Slicer& s, int layer) {
        // The layer is written before the cancel, so the first head's job has all its output done
        // and only the step to the next job is left to stop.
        outputLayer(s, layer);
        if (layer == s.layerCount - 1)
            cancelSlice(false);
    };
    int merges = 0;
    defaultSlicerHooks().mergedOutput = [&](Slicer&, const QVector<Layers*>&, int) { ++merges; };
    for (bool withFeed : {false, true}) {
        GCodeDocumentFeed feed;
        // The stale entry proves that a cancelled run empties the caller's list instead of leaving
        // an earlier result that looks valid.
        chunks = {{0, "stale"}};
        EXPECT_FALSE(slice(
            withFeed ? &feed : nullptr, withFeed ? nullptr : &chunks, scene, params, preset, [](int) {},
            AccelSettings()));
        EXPECT_TRUE(withFeed ? feed.gcode.chunks.empty() : chunks.isEmpty()) << withFeed;
    }
    // Counted over both runs, with and without a feed: a cancelled job must not get as far as
    // merging.
    EXPECT_EQ(merges, 0);
}

TEST(OutputSkirt, BrimSkirtMovesEveryLineToTheHead)
{
    PolyLines target, source;
    PolyLine a, lone;
    a.p = {V2f(0, 0), V2f(4, 0)};
    a.segType = SegType::Loop;
    lone.p = {V2f(1, 1)};
    // Three lines go in and two come out. The line with a single point has no length to draw, yet
    // it must leave the source as well.
    source = {a, lone, a};
    TaskMergedOutput::appendBrimSkirt(target, 1, source);
    EXPECT_TRUE(source.empty());
    ASSERT_EQ(target.count(), 2); // the one-point line is dropped
    EXPECT_EQ(target[0].head, 1);
    EXPECT_EQ(target[0].segType, SegType::Loop); // attributes stay
}

TEST(OutputSkirt, HalfSkirtSplitsAtTheMiddle)
{
    struct Row
    {
        QVector<float> lengths; // straight lines along x, one after the other
        int movedWhole; // lines moved whole
        float splitLen; // length of the split part (0: none)
        int left; // lines left in source
    };
    const Row rows[] = {
        {{10}, 0, 5, 1}, // one line: its first half
        {{4, 4, 4, 4}, 2, 0, 2}, // 8 of 16: exactly two whole lines, the third starts at the middle
        {{2, 10}, 1, 4, 1}, // 2 whole, then 4 of the next to reach 6
    };
    for (const Row& r : rows) {
        PolyLines source, target;
        for (float l : r.lengths) {
            PolyLine pl;
            // One point per millimetre gives a line of length 4 five points, so the expected split
            // lengths of 5 and 4 fall on existing points.
            for (int i = 0; i <= int(l); ++i)
                pl.p.append(V2f(float(i), 0));
            source.push_back(pl);
        }
        TaskMergedOutput::appendHalfSkirt(target, 1, true, source);
        float moved = 0;
        for (const PolyLine& pl : target) {
            EXPECT_EQ(pl.head, 1);
            EXPECT_EQ(pl.segType, SegType::Skirt);
            moved += pl.len();
        }
        float total = 0;
        for (float l : r.lengths)
            total += l;
        EXPECT_NEAR(moved, total / 2, 1e-4) << r.lengths.count();
        // A split adds one line to the target on top of those moved whole: the row {2, 10} gives 1
        // + 1 = 2, and the remaining 6 mm stay behind as one line in the source.
        EXPECT_EQ(target.count(), r.movedWhole + (r.splitLen > 0 ? 1 : 0)) << r.lengths.count();
        EXPECT_EQ(source.count(), r.left) << r.lengths.count();
    }
    PolyLines src {PolyLine()}, dst;
    src[0].p = {V2f(0, 0), V2f(1, 0)};
    // With the flag off nothing is halved: the line moves whole and the source ends up empty.
    TaskMergedOutput::appendHalfSkirt(dst, 0, false, src);
    EXPECT_EQ(dst.count(), 1);
    EXPECT_TRUE(src.empty());
}

// A merge job over two hand-made per-head stacks, 0.1 mm per pixel.
class MergeJob : public ::testing::Test
{
protected:
    SliceScene scene;
    SlicerParams params;
    PrinterPreset preset;
    std::unique_ptr<Slicer> job;
    Layers stack0, stack1;

    void SetUp() override
    {
        preset.width = preset.depth = preset.height = 200;
        preset.setOrigin(0, 0, 0, 0, 0, 0);
        preset.dualExtruder = true;
        preset.dualMode = 0;
        params.SkirtEnable = false;
        job = std::make_unique<Slicer>(nullptr, scene, params, preset, std::function<void(int)>(), AccelSettings());
        // No slicing runs here to work out the raster, so scale, origin and line width are set by
        // hand. Four pixels of 0.1 mm make a 0.4 mm line.
        job->planeScale = 0.1f;
        job->planeOrigin = V2f(-50, -50);
        job->widthInPixels = 4;
    }
    // Head paths on layers [0, n) of the stack.
    void fill(Layers& stack, int n, float cx)
    {
        // Takes the larger of both sizes, so filling fewer layers than the stack already has does
        // not cut any off.
        stack.layers.resize(std::max(stack.count(), n));
        for (int i = 0; i < n; ++i) {
            stack.layers[i].index = i;
            // The square keeps head 0 in either stack. It is the merge that has to give the lines
            // of the second stack head 1.
            stack.layers[i].polyLines.push_back(squareIn(*job, cx, 0, 3, SegType::Perimeter));
        }
    }
    QList<QByteArray> run(int layers)
    {
        // Everything the output reads has to be in place before the first layer: layer count,
        // heights, layer stack, pillar and buffers. The pillar is set up here and not in SetUp so
        // that it follows the params a test has changed.
        job->layerCount = layers;
        job->layerZ.clear();
        for (int i = 0; i < layers; ++i)
            job->layerZ.append(0.2f * (i + 1));
        scene.layerStack.initialize(&scene, layers, 0, 0.2f, 0.2f);
        job->pillar.setParams(params, scene);
        job->initBuffers();
        QList<QByteArray> texts;
        for (int i = 0; i < layers; ++i) {
            // The layers must go in ascending order, as the head in use at the end of one layer is
            // the one the next layer starts from.
            outputMergedLayer(*job, {&stack0, &stack1}, i);
            texts.append(job->LB(i)->gcode);
        }
        return texts;
    }
};

QList<int> toolsSelected(const QByteArray& text)
{
    QList<int> r;
    // The multi-line option lets ^ match at each line start, so only a T that opens a line counts
    // as a tool change, not one inside a comment or a move.
    QRegularExpressionMatchIterator it = QRegularExpression("(?m)^T(\\d)").globalMatch(QString::fromLatin1(text));
    while (it.hasNext())
        r.append(it.next().captured(1).toInt());
    return r;
}

TEST_F(MergeJob, OnlyHeadOneGivesNoPillarsAndOneHeadsBlocks)
{
    fill(stack1, 4, 10);
    const QList<QByteArray> texts = run(4);
    EXPECT_EQ(job->maxDualHeadChange, -1);
    for (const QByteArray& t : texts) {
        EXPECT_FALSE(t.isEmpty());
        EXPECT_FALSE(t.contains(";segType:Pillar"));
    }
    EXPECT_TRUE(texts[0].startsWith(gcodeHeader(params, preset, false, true) + "\r\n"));
    EXPECT_TRUE(texts[3].endsWith("\r\n" + gcodeFooter(params, preset, false, true) + "\r\n"));
    // The merge writes the head into the stacks themselves, so the change can be read back from
    // there.
    for (const PolyLine& pl : stack1.layers[0].polyLines)
        EXPECT_EQ(pl.head, 1);
}

TEST_F(MergeJob, PillarsWhileBothHeadsWork)
{
    params.HeadChangeStrategy = 0;
    fill(stack0, 6, -10);
    fill(stack1, 3, 10);
    const QList<QByteArray> texts = run(6);
    // Head 1 has paths on layers 0 to 2 only, so layer 2 is the highest on which both heads print.
    EXPECT_EQ(job->maxDualHeadChange, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(texts[i].contains(";segType:Pillar")) << i;
    // Layer 3 still changes back to head 0 (a pillar for it); above, no change and no pillar.
    EXPECT_TRUE(texts[3].contains(";segType:Pillar"));
    EXPECT_FALSE(texts[4].contains(";segType:Pillar"));
    EXPECT_FALSE(texts[5].contains(";segType:Pillar"));
    EXPECT_TRUE(texts[0].startsWith(gcodeHeader(params, preset, true, true) + "\r\n"));
}

TEST_F(MergeJob, SharedPillarAlternatesTheHeadOrder)
{
    params.HeadChangeStrategy = 2;
    fill(stack0, 4, -10);
    fill(stack1, 4, 10);
    const QList<QByteArray> texts = run(4);
    int last = -1;
    for (int i = 0; i < 4; ++i) {
        const QList<int> tools = toolsSelected(texts[i]);
        ASSERT_FALSE(tools.isEmpty()) << i;
        if (i > 0) {
            // If a layer ends on head 1, the next one starts with head 1 without selecting it and
            // changes once, to head 0. The tool selected therefore differs from one layer to the
            // next.
            EXPECT_EQ(tools.count(), 1) << i; // one change per layer
            EXPECT_NE(tools.front(), last) << i;
        }
        // Layer 0 may select more than one tool, so the last one counts as the head in use.
        last = tools.back();
    }
}

TEST_F(MergeJob, HeadChangeDropsTheNewHeadsEndTravels)
{
    params.HeadChangeStrategy = 0;
    fill(stack0, 1, -10);
    fill(stack1, 1, 10);
    PolyLine travel;
    travel.segType = SegType::Travel;
    travel.p = {V2f(1, 1), V2f(2, 2)};
    for (Layers* s : {&stack0, &stack1}) {
        // Each layer becomes travel, square, travel, so a count of 3 means untouched and a count
        // of 1 means that both ends were trimmed.
        s->layers[0].polyLines.push_front(travel);
        s->layers[0].polyLines.push_back(travel);
    }
    run(1);
    EXPECT_EQ(stack0.layers[0].polyLines.count(), 3); // the first head of the print keeps them
    ASSERT_EQ(stack1.layers[0].polyLines.count(), 1);
    EXPECT_EQ(stack1.layers[0].polyLines.front().segType, SegType::Perimeter);
}

// A skirt whose head prints nothing on the first layer is laid by the head that does, not left out.
TEST_F(MergeJob, SkirtOfAHeadWithoutFirstLayerPathsIsLaidByTheHeadThatPrints)
{
    params.SkirtEnable = true;
    params.SkirtHead = 1;
    fill(stack0, 2, -10);
    job->skirtLines.push_back(squareIn(*job, 0, 0, 30, SegType::Skirt));
    const QList<QByteArray> texts = run(2);
    EXPECT_TRUE(texts[0].contains(";segType:Skirt"));
    EXPECT_FALSE(texts[0].contains("T1")) << "the skirt's own head was brought in for it";
    EXPECT_TRUE(job->skirtLines.empty());

    params.SkirtHead = 0;
    // The first run used up the skirt lines, so the second case needs new ones. Now the skirt's
    // own head is the one that prints.
    job->skirtLines.push_back(squareIn(*job, 0, 0, 30, SegType::Skirt));
    const QList<QByteArray> again = run(2);
    EXPECT_TRUE(again[0].contains(";segType:Skirt"));
    EXPECT_TRUE(job->skirtLines.empty());
}

} // namespace
