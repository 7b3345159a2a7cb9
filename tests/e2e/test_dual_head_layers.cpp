// Two-head prints through the command-line slicer: each head's models keep every layer they have when sliced
// alone, whichever head's models are the taller, in Dual Extruder Mode (two jobs merged) and Support Mode (one job).

#include "common/SegType.h"
#include "common/gcodesim.h"
#include "driver.h"
#include "meshes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// The heights (micrometres) at which a head (-1: any) lays its models' own paths: skirt, raft and pillar left out.
std::set<int> modelHeights(const QByteArray& text, int head)
{
    std::set<int> out;
    GCodeSim sim;
    sim.setIgnoreUnknownGCode(true);
    QByteArray buf = text;
    const char* cursor = buf.constData();
    sim.setTextWindow(cursor, cursor + buf.size(), 0);
    while (*cursor) {
        const GCodeState before = sim.state;
        sim.processGCodeLine(cursor);
        const GCodeState& s = sim.state;
        const SegType t = SegType(s.segType);
        const bool ownPath = t != SegType::Skirt && t != SegType::Raft && t != SegType::Pillar && s.segType < 14;
        if (ownPath && (head < 0 || s.tool == head) && s.e > before.e && (s.x != before.x || s.y != before.y))
            out.insert(int(std::lround(double(s.z) * 1000)));
    }
    return out;
}

struct TwoHeads
{
    const char* name;
    int dualMode;
    float height[2]; // mm, a 20 mm box on each head
};

void PrintTo(const TwoHeads& t, std::ostream* os) { *os << t.name; }

class DualHeadLayers : public ::testing::TestWithParam<TwoHeads>
{
};

TEST_P(DualHeadLayers, EveryHeadPrintsEveryLayerOfItsModels)
{
    const TwoHeads& job = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString mesh[2];
    for (int h = 0; h < 2; ++h) {
        mesh[h] = dir.filePath(QString("h%1.stl").arg(h));
        writeFile(mesh[h], boxZUp(-10, -10, 0, 10, 10, job.height[h]).stl());
    }
    const QString out = dir.filePath("both.gcode");
    const DriverRun run = runDriver({"-q", "-j", "2", "--dual-mode", QString::number(job.dualMode), "--head", "0",
        mesh[0], "--head", "1", mesh[1], "-o", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QByteArray both = readFile(out);
    std::set<int> all;
    for (int h = 0; h < 2; ++h) {
        // The same box sliced on its own, on the one-head printer.
        const QString alone = dir.filePath(QString("alone%1.gcode").arg(h));
        const DriverRun one = runDriver({"-q", "-j", "2", mesh[h], "-o", alone});
        ASSERT_EQ(one.exitCode, 0) << one.err.constData();
        const std::set<int> want = modelHeights(readFile(alone), 0);
        ASSERT_FALSE(want.empty());
        all.insert(want.begin(), want.end());
        // In Support Mode one head prints every model, whichever head it was given to.
        if (job.dualMode == 1)
            continue;
        const std::set<int> got = modelHeights(both, h);
        ASSERT_FALSE(got.empty()) << "head " << h + 1 << " printed nothing";
        EXPECT_EQ(got.size(), want.size()) << "head " << h + 1 << "'s layers";
        EXPECT_EQ(*got.rbegin(), *want.rbegin()) << "head " << h + 1 << "'s top, micrometres";
        EXPECT_EQ(got, want) << "head " << h + 1 << "'s layer heights";
    }
    const std::set<int> got = modelHeights(both, -1);
    EXPECT_EQ(got.size(), all.size()) << "the print's layers";
    EXPECT_EQ(got, all) << "the print's layer heights";
}

INSTANTIATE_TEST_SUITE_P(Jobs, DualHeadLayers,
    ::testing::Values(
        // Two jobs merged: head 2's taller box lost its top layer(s) where the merge stopped at head 1's top.
        TwoHeads {"Mode0HeadTwoTaller", 0, {10, 30}}, TwoHeads {"Mode0HeadTwoTwoLayersTaller", 0, {3, 3.4f}},
        TwoHeads {"Mode0HeadOneTaller", 0, {30, 10}}, TwoHeads {"Mode0SameHeight", 0, {10, 10}},
        // One job over both heads' models.
        TwoHeads {"Mode1HeadTwoTaller", 1, {10, 30}}, TwoHeads {"Mode1HeadOneTaller", 1, {30, 10}}),
    [](const ::testing::TestParamInfo<TwoHeads>& info) { return std::string(info.param.name); });

} // namespace
