// The preview fed by a real slicing job, and loads on teams of threads whose redraw asks questions.

#include "gcodedrawertest.h"
#include "slicer/engine/Slice.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/engine/Slicer.h"
#include "slicer/model/Project.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>

#include <gtest/gtest.h>

namespace {

QByteArray documentText(GCode& doc)
{
    QByteArray t;
    for (const auto& c : doc.chunks)
        t += c->text;
    return t;
}

class SlicedCube : public ::testing::Test
{
protected:
    Project project;
    SliceScene scene;
    SlicerParams params;
    PrinterPreset preset;

    void SetUp() override
    {
        project.addObj(
            QDir::cleanPath(TEST_DATA_DIR "/../../resources/res/samples/calibration-cube-hole.stl"), false, true);
        project.setWorkareaCenter(V2f(0, 0));
        project.realignAll();
        preset.width = preset.depth = preset.height = 200;
        preset.setOrigin(0, 0, 0, 0, 0, 0);
        scene.assignFrom(project);
    }

    bool run(
        GCodeFeed& feed, std::function<void(int)> progress = [](int) {})
    {
        return slice(&feed, nullptr, scene, params, preset, std::move(progress), AccelSettings());
    }
};

TEST_F(SlicedCube, PreviewGetsTheJobsTextAndLayers)
{
    GCodeDocumentFeed plain;
    ASSERT_TRUE(run(plain));
    GCodeDrawer d("preview");
    int redraws = 0;
    ASSERT_TRUE(run(d, [&](int) {
        ++redraws;
        d.layerCount(); // the redraw asks while the team appends
    }));
    EXPECT_EQ(d.loaderState(), 2);
    EXPECT_EQ(documentText(d.document()), documentText(plain.gcode));
    EXPECT_EQ(d.layerCount(), scene.layerStack.count());
    EXPECT_GE(redraws, 1);
    EXPECT_EQ(d.packedBlockCount(), d.blockCount());
    float box[6];
    d.bounds(box);
    EXPECT_NEAR(box[4] - box[1], 20, 0.5f); // the cube's height, printed
}

TEST_F(SlicedCube, CancelledSliceLeavesADrawerThatAnswersClearsAndSlicesAgain)
{
    GCodeDrawer d("preview");
    const SlicerHooks saved = defaultSlicerHooks();
    defaultSlicerHooks().output = [out = saved.output](Slicer& s, int layer) {
        if (layer == 20)
            cancelSlice(true); // on a team thread: does not wait for its own job
        out(s, layer);
    };
    const bool done = run(d);
    defaultSlicerHooks() = saved;
    EXPECT_FALSE(done);
    EXPECT_EQ(d.loaderState(), 1); // no finish after a cancel
    EXPECT_GE(d.layerCount(), 1);
    d.textAtLine(0, 1, 1);
    d.headInfoAtLine(0);
    d.clear();
    EXPECT_EQ(d.layerCount(), 1);
    EXPECT_EQ(d.blockCount(), 0);
    // Emptied as the window empties it: nothing of the cancelled job is left to answer with.
    d.document().clear();
    GCodeDrawer fresh("fresh");
    EXPECT_EQ(queryAnswers(d), queryAnswers(fresh));

    GCodeDocumentFeed plain;
    ASSERT_TRUE(run(plain));
    ASSERT_TRUE(run(d));
    EXPECT_EQ(d.loaderState(), 2);
    EXPECT_EQ(documentText(d.document()), documentText(plain.gcode));
    EXPECT_EQ(d.layerCount(), scene.layerStack.count());
}

// ---- Teams of threads ----

struct LoadResult
{
    QVector<float> heights;
    QVector<int> starts;
    int states = 0, lines = 0;
    std::vector<PackedBlock> blocks;
    float box[6] = {};
    int redraws = 0;
    float endTime = 0;
    QString statistics;
    std::vector<int> chunkSizes;
};

void takeResult(GCodeDrawer& d, LoadResult& r)
{
    r.heights = d.layerHeights();
    r.starts = d.layerStarts();
    r.states = d.stateCount();
    r.lines = d.lineCount();
    r.blocks = packedBlocks(d);
    d.bounds(r.box);
    r.endTime = d.endTime();
    r.statistics = d.statistics(false, QString());
    for (const auto& c : d.document().chunks)
        r.chunkSizes.push_back(c->text.size());
}

void expectSameLoad(const LoadResult& a, const LoadResult& b)
{
    EXPECT_EQ(a.chunkSizes, b.chunkSizes);
    EXPECT_EQ(a.heights, b.heights);
    EXPECT_EQ(a.starts, b.starts);
    EXPECT_EQ(a.states, b.states);
    EXPECT_EQ(a.lines, b.lines);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a.box[i], b.box[i]) << "box " << i;
    EXPECT_EQ(a.endTime, b.endTime);
    EXPECT_EQ(a.statistics, b.statistics);
    ASSERT_EQ(a.blocks.size(), b.blocks.size());
    for (size_t i = 0; i < a.blocks.size(); ++i) {
        ASSERT_EQ(a.blocks[i].moves, b.blocks[i].moves) << "block " << i;
        ASSERT_EQ(a.blocks[i].words, b.blocks[i].words) << "block " << i;
    }
}

LoadResult loadWith(const QString& path, int threads)
{
    GCodeDrawer d("team");
    d.threadCount = threads;
    LoadResult r;
    d.load(path, [&] {
        ++r.redraws;
        // Everything a frame might ask while the others append and pack.
        const int layers = d.layerCount();
        LayerInfo info;
        EXPECT_TRUE(d.layerInfo(layers - 1, info));
        const int lines = d.lineCount();
        if (lines > 0) {
            EXPECT_TRUE(d.headInfoAtLine(lines - 1).valid);
            d.textAtLine(lines / 2, 3, 3);
            d.layerAtLine(lines - 1);
        }
        for (const PackedBlock& b : packedBlocks(d))
            EXPECT_TRUE(b.words.empty() || b.moves > 0);
        float box[6];
        d.bounds(box);
        d.statistics(true, QString());
    });
    takeResult(d, r);
    return r;
}

class Team : public ::testing::TestWithParam<bool>
{
};

TEST_P(Team, EightThreadsGiveTheRecordsAndLayersOfOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.gcode");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // About 120 MB: enough chunks for every role, and a one-thread load takes several redraw intervals
        // (one third of it loads in 0.12 to 0.3 s on a fast, idle machine: too close to the first redraw).
        f.write(squarePrint(360, 2000, GetParam()));
    }
    const LoadResult one = loadWith(path, 1);
    const LoadResult eight = loadWith(path, 8);
    ASSERT_GT(one.heights.size(), 100);
    expectSameLoad(eight, one);
    EXPECT_GT(one.redraws, 0); // one thread takes long enough
}

INSTANTIATE_TEST_SUITE_P(GCodeDrawer, Team, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "TwoHeads" : "OneHead"); });

// ---- The parallel parse against the serial one ----

// The file read chunk by chunk by the document and every chunk simulated from its text on the calling
// thread, one after the other: the loader as it was before its text parse ran in parallel.
LoadResult serialLoad(const QString& path, const AccelSettings& accel)
{
    GCodeDrawer d("serial");
    d.slicerStart(accel, [] {});
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    GCode& doc = d.document();
    while (doc.loadChunk_tsafe(f, GCodeDrawer::kFileChunkBytes)) { }
    QVector<VTState> records;
    int reserve = GCodeDrawer::kFileRecordReserve;
    int64_t offset = 0;
    while (GCodeChunk* c = doc.getUnprocessedChunk_tsafe())
        d.parseChunk(c, doc, records, reserve, offset, accel);
    d.slicerEOF();
    while (d.slicerIncomplete())
        d.slicerWorker();
    d.slicerFinish();
    LoadResult r;
    takeResult(d, r);
    return r;
}

struct ParallelCase
{
    const char* name;
    unsigned seed;
    bool toolChanges;
    bool relativeE; // M83 blocks and G91 moves between absolute ones
    int lineEndRun; // blank lines in a run now and then (a run longer than the bytes before a cut decide)
    bool accel;
};

void PrintTo(const ParallelCase& c, std::ostream* os) { *os << c.name; }

// A print of about 3 MB with lines of random length (comments up to 9 kB), so the file's cuts fall
// anywhere; CR LF, LF and lone CR ends; G92, type comments and a few bad lines.
QByteArray randomPrint(const ParallelCase& c)
{
    std::mt19937 rng(c.seed);
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    QByteArray t = "; generated\nG21\nG90\nM82\nG92 E0\n";
    const char* ends[3] = {"\n", "\r\n", "\r"};
    double e = 0, z = 0;
    while (t.size() < 3000000) {
        z += 0.2;
        if (c.toolChanges)
            t += "T" + QByteArray::number(pick(2)) + (pick(2) ? " F1200\n" : "\n");
        t += "G1 Z" + QByteArray::number(z, 'f', 2) + " F600\n;TYPE:" + (pick(2) ? "WALL-OUTER\n" : "FILL\n");
        for (int k = 0; k < 400; ++k) {
            const char* end = ends[pick(10) == 0 ? 1 + pick(2) : 0];
            switch (pick(40)) {
            case 0:
                if (pick(5) == 0)
                    t += "; " + QByteArray(pick(9000), 'c') + end;
                break;
            case 1:
                t += "G92 E0" + QByteArray(end);
                e = 0;
                break;
            case 2:
                if (c.relativeE)
                    t += "M83\nG1 X1 E0.5\nG1 E-0.8 F2400\nG1 E0.8\nM82\nG92 E" + QByteArray::number(e, 'f', 5) + end;
                break;
            case 3:
                if (c.relativeE)
                    t += "G91\nG1 X-2.5 Y1.25 E0.1\nG90\nG92 E" + QByteArray::number(e, 'f', 5) + end;
                break;
            case 4:
                if (c.lineEndRun > 0 && pick(8) == 0)
                    t += QByteArray(c.lineEndRun, '\n');
                break;
            case 5:
                t += "G1 X1 X2 ; bad\nG77\n";
                break;
            default:
                e += 0.01 + pick(100) * 0.001;
                t += "G1 X" + QByteArray::number(80 + pick(40000) * 0.001, 'f', pick(4)) + " Y"
                    + QByteArray::number(80 + pick(4000) * 0.01, 'f', 2) + " E" + QByteArray::number(e, 'f', 5)
                    + (pick(20) == 0 ? " F1800" : "") + end;
                break;
            }
        }
    }
    return t;
}

const ParallelCase kParallelCases[] = {
    {"OneHead", 1, false, false, 0, false},
    {"ToolChanges", 2, true, false, 0, false},
    {"RelativeAndAbsoluteE", 3, false, true, 0, false},
    // Runs of 12000 line ends: some cuts need more than the bytes just before them.
    {"LineEndRuns", 4, true, true, 12000, false},
    // The acceleration model rewrites every chunk's times.
    {"Acceleration", 5, true, true, 0, true},
};

class Parallel : public ::testing::TestWithParam<ParallelCase>
{
};

TEST_P(Parallel, EightThreadsGiveWhatTheSerialParseGives)
{
    const ParallelCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("random.gcode");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(randomPrint(c));
    }
    AccelSettings accel;
    accel.enabled = c.accel;
    GCodeDrawer d("parallel");
    d.threadCount = 8;
    d.accel = accel;
    d.load(path, [] {});
    LoadResult parallel;
    takeResult(d, parallel);
    const LoadResult serial = serialLoad(path, accel);
    ASSERT_GT(serial.chunkSizes.size(), 8u);
    ASSERT_GT(serial.heights.size(), 10);
    expectSameLoad(parallel, serial);
}

INSTANTIATE_TEST_SUITE_P(GCodeDrawer, Parallel, ::testing::ValuesIn(kParallelCases),
    [](const ::testing::TestParamInfo<ParallelCase>& i) { return std::string(i.param.name); });

// A slicer layer of more moves than one texture run holds is packed as several blocks.
TEST(GCodeDrawerBlocks, HugeLayerIsSplitWithoutLosingAMove)
{
    const int lines = GCodeDrawer::kBlockRecords + 1000;
    QByteArray layer;
    layer.reserve(lines * 16);
    for (int i = 0; i < lines; ++i)
        layer += i % 2 ? "G1 X2 Y2 E" : "G1 X1 Y1 E", layer += QByteArray::number(i) + "\n";
    GCodeDrawer d("huge");
    feedChunks(d, {layer});
    const std::vector<PackedBlock> blocks = packedBlocks(d);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].moves, GCodeDrawer::kBlockRecords - 1);
    EXPECT_EQ(blocks[0].moves + blocks[1].moves, d.stateCount());
    EXPECT_EQ(d.stateCount(), lines);
    EXPECT_EQ(d.layerCount(), 1);
}

} // namespace
