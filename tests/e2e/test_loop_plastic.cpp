// Loops and shells at the ends of the ranges the slicing dialog allows, through the command-line slicer: every
// perimeter, loop and shell stroke lays plastic (its extruder position rises along every move it draws), and the job
// is written.

#include "common/SegType.h"
#include "common/gcode.h"
#include "common/gcodestate.h"
#include "driver.h"
#include "meshes.h"
#include "slicer/engine/BedCheck.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct PlasticCase
{
    const char* name;
    QByteArray profile; // profile members (JSON)
    TestMesh mesh;
    bool twoHeads = false; // a second one for head 2, on a printer with two heads working apart (mode 0)
};

void PrintTo(const PlasticCase& c, std::ostream* os) { *os << c.name; }

// What the strokes of one type did over the whole file.
struct Strokes
{
    int drawn = 0; // moves in X or Y that raised the extruder position
    int pulledBack = 0; // moves in X or Y that lowered it
};

class LoopPlastic : public ::testing::TestWithParam<PlasticCase>
{
protected:
    QTemporaryDir dir;
};

TEST_P(LoopPlastic, EveryStrokeLaysPlasticAndTheJobIsWritten)
{
    const PlasticCase& c = GetParam();
    ASSERT_TRUE(dir.isValid());
    const QString model = dir.filePath("m.stl"), profile = dir.filePath("p.zvsp"), out = dir.filePath("o.gcode");
    writeFile(model, c.mesh.stl());
    writeFile(profile, R"({"LayerHeight": 0.3, "FirstLayerHeight": 0.3, "SkirtEnable": false, )" + c.profile + "}");
    QStringList args {"-q", "-j", "2", "-p", profile, "-o", out, model};
    if (c.twoHeads)
        args << QStringList {"--dual-mode", "0", "--head-offset", "0", "--head", "1", model};
    const DriverRun run = runDriver(args);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();

    GCode gcode;
    gcode.load(out, 1 << 20, true);
    Strokes by[3];
    const SegType types[3] = {SegType::Perimeter, SegType::Loop, SegType::HShell};
    forEachLine(gcode, [&](const GCodeState& from, const GCodeState& to) {
        if (from.x == to.x && from.y == to.y)
            return;
        for (int t = 0; t < 3; ++t)
            if (to.segType == uint8_t(types[t]) && from.segType == to.segType) {
                Strokes& s = by[t];
                if (to.e > from.e)
                    ++s.drawn;
                else if (to.e < from.e)
                    ++s.pulledBack;
            }
    });
    // Loops with two perimeters or more (the default two), shell rings with concentric shells.
    const bool drawsType[3]
        = {true, !c.profile.contains(R"("VShellCnt": 1)"), c.profile.contains(R"("HShellType": 1)")};
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(int(types[t]));
        EXPECT_EQ(by[t].pulledBack, 0);
        if (drawsType[t]) {
            EXPECT_GT(by[t].drawn, 0);
        }
    }
}

// Small and coarse: 12 mm across, ten layers of 0.3 mm.
const TestMesh cube = boxZUp(-6, -6, 0, 6, 6, 3);
const TestMesh cylinder = ringBlock(6, 0, 3, 48, true);

// A post under a bar that overhangs it on both sides, on supports: where the bar begins, its rings could not be
// offset again when the perimeter was sampled too near the outline.
TestMesh supportedTee()
{
    TestMesh m = boxZUp(-3, -3, 0, 3, 3, 2.4f);
    m.add(boxZUp(-12, -3, 2.4f, 12, 3, 3.6f));
    return m;
}

INSTANTIATE_TEST_SUITE_P(DialogEnds, LoopPlastic,
    ::testing::Values(
        // Loop density at the dialog's least: refused as "nothing to print" with one perimeter or two.
        PlasticCase {"Density50_OnePerimeter_Cube", R"("InnerLoopDensity": 0.5, "VShellCnt": 1)", cube},
        PlasticCase {"Density50_TwoPerimeters_Cylinder", R"("InnerLoopDensity": 0.5, "VShellCnt": 2)", cylinder},
        // Wide loops near the least density: every ring drew filament back.
        PlasticCase {"Density50_Width150_Cube", R"("InnerLoopDensity": 0.5, "InnerLoopWidth": 1.5)", cube},
        PlasticCase {"Density51_Width120_Cylinder", R"("InnerLoopDensity": 0.51, "InnerLoopWidth": 1.2)", cylinder},
        // Concentric shells with their first ring on or beyond the last loop.
        PlasticCase {"Concentric_Overlap06_Cube", R"("HShellType": 1, "LoopInfillOverlap": 0.6)", cube},
        PlasticCase {"Concentric_Overlap2_Cylinder", R"("HShellType": 1, "LoopInfillOverlap": 2)", cylinder},
        // Both at once, on two heads printing the same layers.
        PlasticCase {"Both_TwoHeads",
            R"("InnerLoopDensity": 0.5, "InnerLoopWidth": 1.5, "HShellType": 1, "LoopInfillOverlap": 1)", cube, true},
        // Both on a supported overhang.
        PlasticCase {"Both_SupportedTee",
            R"("InnerLoopDensity": 0.5, "InnerLoopWidth": 1.5, "HShellType": 1, "LoopInfillOverlap": 1,
                "SupportEnable": true)",
            supportedTee()},
        // Thin loops at the other ends keep laying plastic.
        PlasticCase {"Density120_Width50_Concentric_OverlapMinus2",
            R"("InnerLoopDensity": 1.2, "InnerLoopWidth": 0.5, "HShellType": 1, "LoopInfillOverlap": -2)", cylinder}),
    [](const ::testing::TestParamInfo<PlasticCase>& info) { return std::string(info.param.name); });

} // namespace
