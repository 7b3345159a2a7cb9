// Spiral (vase) prints through the command-line slicer: each layer's wall climbs from where the same head's wall
// ended in the layer below, never through it, by the layer's own thickness, and lays what it climbs over; with
// variable layer height too, on one head and on both heads of Dual Extruder Mode.

#include "driver.h"
#include "meshes.h"
#include "modelmoves.h"
#include "slicer/params/SlicerParams.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

// One layer's wall of one head: its perimeter moves.
struct Wall
{
    int start = 0; // micrometres, where its first move starts
    int lowest = 0; // micrometres, the lowest any of its moves reaches
    int top = 0; // micrometres, the highest it reaches
    double length = 0, extruded = 0; // mm, mm of filament
};

struct SpiralJob
{
    const char* name;
    bool variable; // variable layer height on
    bool twoHeads; // Dual Extruder Mode: the sphere on head 1, a block on head 2
    // SHA-1 of the file as the slicer wrote it before the climb followed variable layer heights: without them
    // spiral prints stay byte for byte as they were.
    QByteArray sameAsBefore = {};
};

void PrintTo(const SpiralJob& j, std::ostream* os) { *os << j.name; }

class SpiralLayers : public ::testing::TestWithParam<SpiralJob>
{
};

TEST_P(SpiralLayers, EachLayerClimbsFromTheWallBelowByItsOwnThickness)
{
    const SpiralJob& job = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SlicerParams params;
    // Vase mode with spiral as the slicing dialog sets it: one wall, no infill, no top.
    params.VaseMode = params.Spiralize = true;
    params.InfillEnabled = false;
    params.HShellCnt = 0;
    params.VShellCnt = 1;
    params.PerimeterGap = 2.0f;
    params.LeadInLen = params.LeadOutLen = 0;
    params.WeightFacingTowardsSource = params.WeightProperCornerAngle = 0;
    params.WeightNearToPreviousPoint = 1;
    params.VLHEnabled = job.variable;
    params.VLHResolution = 8;
    params.VLHMinLayerHeight = 0.05f;
    const int layerHeight = int(std::lround(params.LayerHeight * 1000));
    const int firstSpiral = std::max(params.HShellCntBottom, 1);
    const QString profile = dir.filePath("p.zvsp");
    writeFile(profile, params.toJsonBytes());
    const QString sphere = dir.filePath("sphere.stl"), block = dir.filePath("block.stl");
    writeFile(sphere, uvSphere(6, 48, 24).stl());
    writeFile(block, boxZUp(-5, -5, 0, 5, 5, 8).stl());
    const QString out = dir.filePath("spiral.gcode");
    QStringList args {"-q", "-j", "2", "-p", profile, "-o", out};
    if (job.twoHeads)
        args << "--dual-mode"
             << "0"
             << "--head"
             << "0" << sphere << "--head"
             << "1" << block;
    else
        args << sphere;
    const DriverRun run = runDriver(args);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QByteArray text = readFile(out);
    ASSERT_FALSE(text.isEmpty());
    if (!job.sameAsBefore.isEmpty()) {
        EXPECT_EQ(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().toStdString(),
            job.sameAsBefore.toStdString());
    }

    std::map<std::pair<int, int>, Wall> walls; // by head and layer
    for (const ModelMove& m : modelMoves(text)) {
        if (m.type != SegType::Perimeter)
            continue;
        auto [it, fresh] = walls.try_emplace({m.head, m.layer});
        Wall& w = it->second;
        if (fresh)
            w.start = w.top = w.lowest = m.z0;
        w.top = std::max(w.top, m.z);
        w.lowest = std::min(w.lowest, m.z);
        w.length += m.length;
        w.extruded += m.extruded;
    }

    for (int head = 0; head < (job.twoHeads ? 2 : 1); ++head) {
        SCOPED_TRACE("head " + std::to_string(head + 1));
        int spiralLayers = 0, thinner = 0;
        std::vector<double> perClimb; // filament per mm over the mean climb of the layer and the one below
        for (const auto& [key, wall] : walls) {
            const auto [h, layer] = key;
            const auto below = walls.find({h, layer - 1});
            if (h != head || layer < firstSpiral || below == walls.end())
                continue;
            SCOPED_TRACE("layer " + std::to_string(layer));
            ++spiralLayers;
            const Wall& under = below->second;
            const int climb = wall.top - wall.start;
            // Where the wall below ended (its top), give or take the file's last digit.
            EXPECT_GE(wall.start, under.top - 1) << "starts inside the wall below";
            EXPECT_GE(wall.lowest, under.top - 1) << "goes into the wall below";
            EXPECT_GT(climb, 0);
            EXPECT_LE(climb, layerHeight + 1);
            thinner += climb < layerHeight - 1;
            if (layer == firstSpiral)
                continue;
            // Its own thickness: the step from the top of the wall below to its own.
            EXPECT_NEAR(climb, wall.top - under.top, 1);
            if (wall.length > 5)
                perClimb.push_back(wall.extruded / wall.length / ((under.top - under.start) + climb));
        }
        ASSERT_GE(spiralLayers, 20);
        if (job.variable) {
            EXPECT_GE(thinner, 10) << "the print has no layers thinner than the profile's: nothing was tried";
        }
        expectNearTheirMedian(perClimb, 0.05, "spiral layer laying what it climbs over:");
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, SpiralLayers,
    ::testing::Values(
        // Each layer climbed a whole layer height from half of it below its top: into the thinner layers below.
        SpiralJob {"VariableOneHead", true, false}, SpiralJob {"VariableDualExtruderMode", true, true},
        // Without variable layer height each layer starts where the one below ended, byte for byte as before.
        SpiralJob {"UniformOneHead", false, false, "3d8b046a34a4f583477222217ff8ab90e01b1b59"},
        SpiralJob {"UniformDualExtruderMode", false, true, "a87a44561b16ac423c0ccbbdcd6cbdbfb6c2a7ec"}),
    [](const ::testing::TestParamInfo<SpiralJob>& info) { return std::string(info.param.name); });

} // namespace
