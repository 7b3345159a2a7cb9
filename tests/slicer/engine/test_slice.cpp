/*
 * Runs slicing jobs over a small cube and checks how layers are handed over, how jobs are
 * cancelled and replaced, and how two-head prints are split and merged. Short hooks usually stand
 * in for the engine's work: the output hook stores a layer's text and raises its ready flag, and
 * the job passes the texts on in layer order to a chunk array or a preview feed. The hooks, the
 * log hook, currentSlicer, currentSlicerState and currentSlicerId are shared by the whole process,
 * so each test has to leave them as an idle program would.
 */
#include "common/utils.h"
#include "enginetest.h"
#include "slicer/engine/GCodeFeed.h"
#include "slicer/engine/LayerOutput.h"
#include "slicer/engine/Slice.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"
#include "tests/testutil.h"

#include <QThread>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

QByteArray layerText(int layer) { return "G1 Z" + QByteArray::number(layer) + "\r\n"; }

// The text has to be complete before the flag goes up: the release store makes it visible to a
// thread that reads the flag with acquire. Swapped, the job could hand over half a text.
void publish(Slicer& s, int layer, const QByteArray& text)
{
    s.LB(layer)->gcode = text;
    s.LB(layer)->gcodeReady.store(true, std::memory_order_release);
}

// Jobs over a 10 mm cube (50 layers) whose output tasks write one line per layer.
class SliceJob : public ::testing::Test
{
protected:
    SavedSlicerHooks savedHooks;
    Faces cube = boxMesh({-5, 0, -5}, {5, 10, 5});
    SliceScene scene;
    SlicerParams params;
    PrinterPreset preset;
    GCodeChunks chunks;
    std::mutex logMutex;
    QList<QByteArray> log;

    void SetUp() override
    {
        preset.width = 200;
        preset.depth = 200;
        scene.objects.append(sceneObject(&cube, 1));
        // Starts from empty hooks so that a job does nothing per layer but write its own number,
        // which shows at once if a text lands on the wrong layer.
        defaultSlicerHooks() = SlicerHooks();
        defaultSlicerHooks().output = [](Slicer& s, int layer) { publish(s, layer, layerText(layer)); };
        setSliceLogHook([this](const QByteArray& line) {
            // Lines come from whichever thread runs a job, and one test has three requests under
            // way at once.
            std::lock_guard<std::mutex> lock(logMutex);
            log.append(line);
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be gone before the fixture is.
        setSliceLogHook({});
        // Holds after every test, also after a cancel, a refusal or an exception: a gate left busy
        // would spoil the next job.
        EXPECT_EQ(currentSlicerState.load(), 0);
        EXPECT_EQ(currentSlicer.load(), nullptr);
    }
    bool run(GCodeFeed* feed = nullptr, std::function<void(int)> progress = {})
    {
        return slice(feed, feed ? nullptr : &chunks, scene, params, preset, std::move(progress), AccelSettings());
    }
    QList<QByteArray> logged()
    {
        std::lock_guard<std::mutex> lock(logMutex);
        return log;
    }
    bool loggedStartsWith(const char* text)
    {
        for (const QByteArray& l : logged())
            if (l.startsWith(text))
                return true;
        return false;
    }
};

TEST_F(SliceJob, ChunksHoldEveryLayerInOrder)
{
    EXPECT_TRUE(run());
    ASSERT_EQ(chunks.count(), 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(chunks[i].first, i);
        EXPECT_EQ(chunks[i].second, layerText(i));
    }
    const QList<QByteArray> l = logged();
    ASSERT_EQ(l.count(), 2);
    EXPECT_TRUE(l[0].startsWith("SLICING STARTED ON THREAD "));
    EXPECT_TRUE(l[1].startsWith("SLICING FINISHED ON THREAD "));
    EXPECT_FALSE(loggedStartsWith("WAITING ON THREAD"));
    EXPECT_EQ(params.SkirtMinCount, SlicerParams().SkirtMinCount);
}

TEST_F(SliceJob, PreviewGetsLayersThenEndOfTextThenFinish)
{
    GCodeDocumentFeed feed;
    feed.redrawIntervalMs = 0;
    int redraws = 0;
    EXPECT_TRUE(run(&feed, [&](int v) {
        // -1 for each redraw the preview asks for; 0 from the job's own clock in between.
        EXPECT_TRUE(v == -1 || v == 0) << v;
        redraws += v == -1;
    }));
    ASSERT_EQ(feed.gcode.chunks.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(feed.gcode.chunks[i]->tag, i);
        EXPECT_EQ(feed.gcode.chunks[i]->text, layerText(i));
    }
    EXPECT_EQ(feed.startCount.load(), 1);
    EXPECT_EQ(feed.eofCount.load(), 1);
    EXPECT_EQ(feed.finishCount.load(), 1);
    EXPECT_GE(redraws, 1);
    EXPECT_TRUE(chunks.empty()); // not touched with a preview
}

TEST_F(SliceJob, EmptySceneEndsTheFeedAtOnce)
{
    scene.objects.clear();
    GCodeDocumentFeed feed;
    EXPECT_TRUE(run(&feed, [](int) {}));
    EXPECT_EQ(feed.eofCount.load(), 1);
    EXPECT_EQ(feed.finishCount.load(), 1);
    EXPECT_TRUE(feed.gcode.chunks.empty());
}

TEST_F(SliceJob, PreviewWithoutOutputBodiesStillEnds)
{
    // No hook raises a ready flag here, yet the feed must still get both of its end signals.
    defaultSlicerHooks() = SlicerHooks();
    GCodeDocumentFeed feed;
    EXPECT_TRUE(run(&feed, [](int) {}));
    EXPECT_EQ(feed.eofCount.load(), 1);
    EXPECT_EQ(feed.finishCount.load(), 1);
}

TEST_F(SliceJob, BothTargetsNullIsAdmittedButSlicesNothing)
{
    bool ran = false;
    defaultSlicerHooks().loop = [&](Slicer&, int) { ran = true; };
    // True only means that the request was neither refused nor cancelled: the start is logged, but
    // no layer is made and the loop hook stays unused.
    EXPECT_TRUE(slice(nullptr, nullptr, scene, params, preset, {}, AccelSettings()));
    EXPECT_FALSE(ran);
    EXPECT_EQ(scene.layerStack.count(), 0);
    EXPECT_TRUE(loggedStartsWith("SLICING STARTED ON THREAD"));
}

TEST_F(SliceJob, HandOverKeepsLayerOrder)
{
    Slicer job(nullptr, scene, params, preset, {}, AccelSettings());
    // The job is driven by hand, without the gate. layerCount comes before initBuffers(), as LB()
    // needs a buffer for each of the 8 layers.
    job.layerCount = 8;
    job.initBuffers();
    GCodeChunks out;
    publish(job, 5, layerText(5));
    job.accumGCode(&out);
    EXPECT_TRUE(out.empty()); // layer 5 waits for 0 to 4
    for (int i : {0, 1, 2, 4})
        publish(job, i, layerText(i));
    // 0, 1 and 2 go out and the walk stops at the gap; 4 and 5 are ready but stay until 3 is
    // published, which then releases all three.
    job.accumGCode(&out);
    ASSERT_EQ(out.count(), 3);
    EXPECT_EQ(job.nextOutputLayer.load(), 3);
    publish(job, 3, layerText(3));
    job.accumGCode(&out);
    ASSERT_EQ(out.count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(out[i].first, i);
        EXPECT_EQ(out[i].second, layerText(i));
        EXPECT_TRUE(job.LB(i)->gcode.isEmpty());
    }

    GCodeDocumentFeed feed;
    job.drawer = &feed;
    // Rewinds the same job for a second pass, now into a feed and with all 8 layers published out
    // of order beforehand.
    job.nextOutputLayer = 0;
    for (int i : {7, 6, 2, 1, 0, 5, 3, 4})
        publish(job, i, layerText(i));
    job.accumGCodeUpdateProgress();
    ASSERT_EQ(feed.gcode.chunks.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(feed.gcode.chunks[i]->tag, i);
    EXPECT_EQ(feed.eofCount.load(), 1); // right after the last layer
}

// Thousands of thin layers of a real job: every layer arrives once, in order, with its own text, and the
// team ends (the scheduler's walks start where the finished layers end).
TEST_F(SliceJob, ManyThinLayersAllArriveInOrder)
{
    // 150 mm at 0.05 mm a layer gives the 3000 layers, each only 2 x 2 mm, which keeps the work
    // per layer small.
    const Faces column = boxMesh({-1, 0, -1}, {1, 150, 1});
    scene.objects = {sceneObject(&column, 1)};
    preset.height = 160;
    preset.widthDirection = 1;
    preset.depthDirection = -1;
    preset.setOrigin(0, 0, 0, 0, 0, 0);
    params.LayerHeight = 0.05f;
    params.FirstLayerHeight = 0.05f;
    defaultSlicerHooks() = engineSlicerHooks();
    defaultSlicerHooks().output = outputLayer;
    ASSERT_TRUE(run());
    ASSERT_EQ(chunks.count(), 3000);
    for (int i = 0; i < chunks.count(); ++i) {
        ASSERT_EQ(chunks[i].first, i);
        ASSERT_TRUE(chunks[i].second.contains("G1 X")) << i; // it prints something
    }
}

TEST_F(SliceJob, MergeBringsHeadOneSupportsBackToMillimetres)
{
    Slicer job(nullptr, scene, params, preset, {}, AccelSettings());
    // job.slice() is called directly, past the free function that opens and closes the gate, so
    // the test sets the state itself and puts it back to 0 for TearDown().
    currentSlicerState = 1; // as inside an admitted request
    job.slice({}, &chunks);
    ASSERT_EQ(chunks.count(), 50);
    scene.layerStack.layers[0].supportSegs = {Seg2f({10, 20}, {30, 40})};
    Layers empty;
    // Copied after the segment is set, so both stacks hold it in pixels. The merge has to leave
    // the scene's one in millimetres, as planeOrigin + pixel * planeScale.
    Layers heads = scene.layerStack;
    int merged = 0;
    job.hooks.mergedOutput = [&](Slicer&, const QVector<Layers*>& stacks, int) {
        EXPECT_EQ(stacks.count(), 2);
        ++merged;
    };
    job.merge({&heads, &empty}, &chunks);
    currentSlicerState = 0;
    EXPECT_EQ(merged, 50);
    EXPECT_EQ(chunks.count(), 50); // emptied and filled again
    const Seg2fVect& supports = scene.layerStack.layers[0].supportSegs;
    ASSERT_EQ(supports.count(), 1);
    const V2f a = job.planeOrigin + V2f(10, 20) * job.planeScale;
    EXPECT_FLOAT_EQ(supports[0].a.x, a.x);
    EXPECT_FLOAT_EQ(supports[0].a.y, a.y);
    EXPECT_EQ(currentSlicer.load(), nullptr);
}

TEST_F(SliceJob, CancelLeavesAPrefixAndNoFinish)
{
    defaultSlicerHooks().output = [](Slicer& s, int layer) {
        if (layer == 20)
            cancelSlice(true); // on a team thread: must not wait for the job it belongs to
        publish(s, layer, layerText(layer));
    };
    GCodeDocumentFeed feed;
    EXPECT_FALSE(run(&feed, [](int) {}));
    EXPECT_LT(feed.gcode.chunks.size(), 50u); // tasks under way when the cancel came may still finish
    // What did arrive has no gaps: the tags run from 0 upwards, even if tasks finished out of
    // order around the cancel.
    for (size_t i = 0; i < feed.gcode.chunks.size(); ++i)
        EXPECT_EQ(feed.gcode.chunks[i]->tag, int(i));
    EXPECT_EQ(feed.finishCount.load(), 0);
    EXPECT_TRUE(loggedStartsWith("SLICING CANCELED ON THREAD"));

    // The same through the chunk array.
    EXPECT_FALSE(run());
    EXPECT_LT(chunks.count(), 50);
    for (int i = 0; i < chunks.count(); ++i)
        EXPECT_EQ(chunks[i].first, i);
}

TEST_F(SliceJob, CancelFromTheProgressFunctionDoesNotWaitForItself)
{
    GCodeDocumentFeed feed;
    feed.redrawIntervalMs = 0;
    // cancelSlice(true) otherwise waits for the running job to end, but here that job is the one
    // calling it, so the wait would never finish.
    EXPECT_FALSE(run(&feed, [](int) { cancelSlice(true); }));
    EXPECT_EQ(feed.finishCount.load(), 0);
    cancelSlice(true); // idle: returns at once
}

TEST_F(SliceJob, FailingTaskResetsTheGateAndTheNextSliceWorks)
{
    // The error is raised inside a layer task and must come out of slice() on the calling thread
    // with its text intact.
    defaultSlicerHooks().generate = [](Slicer&, int layer) {
        if (layer == 7)
            raiseError("task failed at layer 7");
    };
    EXPECT_EQ(thrownText([&] { run(); }), "task failed at layer 7");
    EXPECT_EQ(currentSlicerState.load(), 0);
    EXPECT_EQ(currentSlicer.load(), nullptr);

    defaultSlicerHooks().generate = {};
    EXPECT_TRUE(run());
    EXPECT_EQ(chunks.count(), 50);
}

TEST_F(SliceJob, UnusableProfileIsRefusedByName)
{
    params.LayerHeight = 0;
    const QString text = thrownText([&] { run(); });
    EXPECT_TRUE(text.contains("LayerHeight")) << text.toStdString();
    EXPECT_EQ(params.LayerHeight, 0.0f);
    params.LayerHeight = 0.2f;
    EXPECT_TRUE(run());
}

// The job's own copy of the profile may leave the ranges of the check (doubled skirt counts, per-head parts
// without the raft that allows a first layer height of 0): the caller's profile is what is checked.
TEST_F(SliceJob, TwoHeadCopiesOfAUsableProfileAreNotRefused)
{
    const Faces second = boxMesh({10, 0, 0}, {12, 4, 2});
    scene.objects.append(sceneObject(&second, 2, 1));
    // Doubled for two heads this is 200 in the job's copy, so checking that copy would refuse a
    // profile that is within range.
    params.SkirtMinCount = 100; // the highest count the check takes
    params.RaftEnable = true;
    params.FirstLayerHeight = 0;
    ASSERT_TRUE(params.unusableSettings().isEmpty());
    preset.dualExtruder = true;
    for (int mode : {0, 1}) {
        preset.dualMode = mode;
        EXPECT_EQ(thrownText([&] { run(); }), "<no error>") << "dual-head mode " << mode;
    }
}

TEST_F(SliceJob, ReenteredJobIsAFatalError)
{
    Slicer job(nullptr, scene, params, preset, {}, AccelSettings());
    // Only an address that is neither null nor the job's own is needed. It must not be
    // dereferenced, as there is no Slicer behind it.
    Slicer* other = reinterpret_cast<Slicer*>(&chunks);
    currentSlicer = other;
    const QString text = thrownText([&] { job.slice({}, &chunks); });
    currentSlicer = nullptr;
    EXPECT_EQ(text, "FATAL ERROR: Already slicing.");
    EXPECT_EQ(fileRead(appPath() + "Zyvane.err"), QByteArray("FATAL ERROR: Already slicing."));
}

TEST_F(SliceJob, NewestOfThreeRequestsWins)
{
    // The first job runs until it is asked to stop and the third request has been made.
    static std::atomic<quint64> holdUntilId;
    static std::atomic<bool> holding;
    // Each of the three requests raises the id by one: from 4, say, the third would bring it to 7.
    holdUntilId = currentSlicerId.load() + 3;
    holding = false;
    defaultSlicerHooks().loop = [](Slicer& s, int) {
        // holding goes up once, when the first job is inside its loop. The job then stays there
        // until both things have happened: the state has left 1, so a stop was asked for, and the
        // id has reached holdUntilId. Only the profile with the script "hold" waits; a job with
        // the plain profile passes straight through.
        if (s.params->LayerScript == "hold")
            for (holding = true; currentSlicerState.load() == 1 || currentSlicerId.load() < holdUntilId.load();)
                QThread::msleep(1);
    };
    SlicerParams held = params;
    held.LayerScript = "hold";
    GCodeChunks firstChunks, middleChunks;
    bool first = true, middle = true;
    std::thread a([&] { first = slice(nullptr, &firstChunks, scene, held, preset, {}, AccelSettings()); });
    // Waiting here and for the log line below fixes the order: a is running before b asks, and b
    // is waiting before the third request comes.
    while (!holding.load())
        QThread::msleep(1);
    std::thread b([&] { middle = slice(nullptr, &middleChunks, scene, params, preset, {}, AccelSettings()); });
    while (!loggedStartsWith("WAITING ON THREAD"))
        QThread::msleep(1);
    // b has asked a to stop; a ends once this request has raised the id.
    EXPECT_TRUE(run());
    a.join();
    b.join();
    EXPECT_FALSE(first);
    EXPECT_FALSE(middle);
    EXPECT_TRUE(middleChunks.empty());
    EXPECT_EQ(chunks.count(), 50);

    const QList<QByteArray> l = logged();
    // The start lines end in the hash of the thread's id, which singles out the request made on
    // this thread, the third.
    const QByteArray mainThread = QByteArray::number(quint64(std::hash<std::thread::id>()(std::this_thread::get_id())));
    int deprecation = -1, newestStart = -1;
    for (int i = 0; i < l.count(); ++i) {
        if (l[i].startsWith("DEPRECATION ON THREAD "))
            deprecation = i;
        if (l[i] == "SLICING STARTED ON THREAD " + mainThread)
            newestStart = i;
    }
    EXPECT_GE(deprecation, 0);
    // Above 0, since the first job's start has to be logged before it.
    EXPECT_GT(newestStart, 0);
    EXPECT_TRUE(loggedStartsWith("SLICING CANCELED ON THREAD"));
}

TEST_F(SliceJob, CancelDuringHeadOneStopsTheDualSequence)
{
    preset.dualExtruder = true;
    preset.dualMode = 0;
    params.RaftEnable = true;
    params.SkirtEnable = false;
    const Faces second = boxMesh({10, 0, 0}, {12, 4, 2});
    scene.objects.append(sceneObject(&second, 2, 1));
    std::atomic<int> headZeroLayers {0}, merges {0};
    QVector<float> zBases;
    defaultSlicerHooks().calcZBase = [&](Slicer&) {
        zBases.append(0.75f);
        return 0.75f;
    };
    defaultSlicerHooks().loop = [&](Slicer& s, int) {
        if (s.currentHead == 0)
            ++headZeroLayers;
        EXPECT_FLOAT_EQ(s.zBase, 0.75f);
    };
    // Head 1 is sliced first, so a cancel from its output has to keep head 0's layers and the
    // merge from being started at all.
    defaultSlicerHooks().output = [](Slicer& s, int layer) {
        if (s.currentHead == 1)
            cancelSlice(false);
        publish(s, layer, layerText(layer));
    };
    defaultSlicerHooks().mergedOutput = [&](Slicer&, const QVector<Layers*>&, int) { ++merges; };
    EXPECT_FALSE(run());
    // Asked for twice although head 0 never gets to its loop: both heights are taken even when the
    // sequence is cut short.
    EXPECT_EQ(zBases.count(), 2); // the raft's height for each per-head job
    EXPECT_EQ(headZeroLayers.load(), 0);
    EXPECT_EQ(merges.load(), 0);
    EXPECT_TRUE(loggedStartsWith("SLICING CANCELED ON THREAD"));
}

// Dual-head dispatch: what the skirt step and the merge of each job see.
struct DualCase
{
    const char* name;
    bool dualExtruder;
    int dualMode;
    QVector<int> heads; // head of each object
    QVector<QPair<float, bool>> skirts; // (count, brim) per skirt call, in order
    int merges; // merged-output calls of layer 0
    int emptyStack; // index of the empty stack of the merge, -1 for none
};

class SliceDual : public SliceJob, public ::testing::WithParamInterface<DualCase>
{
};

TEST_P(SliceDual, DispatchesByMode)
{
    const DualCase& c = GetParam();
    preset.dualExtruder = c.dualExtruder;
    preset.dualMode = c.dualMode;
    params.SkirtEnable = true;
    params.SkirtMinCount = 3;
    const Faces second = boxMesh({10, 0, 0}, {12, 4, 2});
    scene.objects.clear();
    for (int i = 0; i < c.heads.count(); ++i)
        scene.objects.append(sceneObject(i == 0 ? &cube : &second, quint32(i + 1), c.heads[i]));

    QVector<QPair<float, bool>> skirts;
    int merges = 0, emptyStack = -1;
    defaultSlicerHooks().makeSkirt = [&](Slicer& s, float, float, float count, bool brim, const Seg2fVect&) {
        // SkirtMinCount is 3, so a 6 here means that the job's own copy was doubled, while
        // userParams keeps the 3.
        skirts.append({count, brim});
        ASSERT_NE(s.userParams, nullptr);
        EXPECT_EQ(s.userParams->SkirtMinCount, 3); // what the G-code's profile text is made from
    };
    defaultSlicerHooks().mergedOutput = [&](Slicer& s, const QVector<Layers*>& stacks, int layer) {
        // The hook runs for each layer, so counting layer 0 alone gives the number of merges; it
        // also finds the stack of a head without objects.
        if (layer == 0) {
            ++merges;
            for (int i = 0; i < stacks.count(); ++i)
                if (stacks[i]->count() == 0)
                    emptyStack = i;
        }
        publish(s, layer, layerText(layer));
    };
    EXPECT_TRUE(run());
    EXPECT_EQ(skirts, c.skirts);
    EXPECT_EQ(merges, c.merges);
    EXPECT_EQ(emptyStack, c.emptyStack);
    EXPECT_EQ(params.SkirtMinCount, 3); // the caller's profile is never changed
    EXPECT_FALSE(chunks.empty());
}

// A stack's index in the merge is its head's number: with both objects on head 1 stack 0 is empty,
// and with the one object on head 0 stack 1 is.
INSTANTIATE_TEST_SUITE_P(Cases, SliceDual,
    ::testing::Values(
        // one head: one job, profile as given
        DualCase {"singleHead", false, 0, {0, 0}, {{3.0f, false}}, 0, -1},
        // support mode: one job, skirt count doubled
        DualCase {"supportMode", true, 1, {0, 1}, {{6.0f, false}}, 0, -1},
        DualCase {"parallelMode", true, 2, {0, 1}, {{3.0f, false}}, 0, -1},
        // dual mode 0: per-head jobs without skirt, then one merge with the doubled skirt
        DualCase {"bothHeads", true, 0, {0, 1}, {{6.0f, false}}, 1, -1},
        DualCase {"allOnHeadOne", true, 0, {1, 1}, {{6.0f, false}}, 1, 0},
        DualCase {"allOnHeadZero", true, 0, {0}, {{6.0f, false}}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
