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
};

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
    r.heights = d.layerHeights();
    r.starts = d.layerStarts();
    r.states = d.stateCount();
    r.lines = d.lineCount();
    r.blocks = packedBlocks(d);
    d.bounds(r.box);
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
        // About 35 MB: enough chunks for every role, and a one-thread load takes several redraw intervals.
        f.write(squarePrint(120, 2000, GetParam()));
    }
    const LoadResult one = loadWith(path, 1);
    const LoadResult eight = loadWith(path, 8);
    ASSERT_GT(one.heights.size(), 100);
    EXPECT_EQ(eight.heights, one.heights);
    EXPECT_EQ(eight.starts, one.starts);
    EXPECT_EQ(eight.states, one.states);
    EXPECT_EQ(eight.lines, one.lines);
    for (int a = 0; a < 6; ++a)
        EXPECT_EQ(eight.box[a], one.box[a]);
    ASSERT_EQ(eight.blocks.size(), one.blocks.size());
    for (size_t i = 0; i < one.blocks.size(); ++i) {
        ASSERT_EQ(eight.blocks[i].moves, one.blocks[i].moves) << "block " << i;
        ASSERT_EQ(eight.blocks[i].words, one.blocks[i].words) << "block " << i;
    }
    EXPECT_GT(one.redraws, 0); // one thread takes long enough
}

INSTANTIATE_TEST_SUITE_P(GCodeDrawer, Team, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "TwoHeads" : "OneHead"); });

} // namespace
