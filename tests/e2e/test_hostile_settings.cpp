// Hostile profiles through the zvslice driver: settings that once made a job allocate gigabytes, loop for
// minutes or crash end in one error line that names the setting, exit code 1, no output file and an earlier
// output left whole; the same setting at a sane extreme still slices.

#include "driver.h"
#include "meshes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A hang fails the case instead of blocking the suite.
const int kTimeoutMs = 60000;

struct HostileCase
{
    const char* name;
    QByteArray bad; // profile members (JSON) of the refused run
    const char* named; // what the error line names
    QByteArray sane; // the same setting at a sane extreme: slices
    TestMesh mesh;
    QStringList extra; // more driver arguments for both runs
};

// A row of the table; the model is a 5 mm cube unless given.
HostileCase row(const char* name, const QByteArray& bad, const char* named, const QByteArray& sane,
    const TestMesh& mesh = boxZUp(0, 0, 0, 5, 5, 5), const QStringList& extra = {})
{
    return HostileCase {name, bad, named, sane, mesh, extra};
}

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileSettings : public ::testing::TestWithParam<HostileCase>
{
protected:
    QTemporaryDir dir;
    QString model, out;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        model = dir.filePath("model.stl");
        out = dir.filePath("out.gcode");
        writeFile(model, GetParam().mesh.stl());
    }

    DriverRun slice(const QByteArray& members)
    {
        const QString profile = dir.filePath("profile.zvsp");
        writeFile(profile, "{" + members + "}");
        QStringList args {"-q", "-o", out, "-p", profile};
        args << GetParam().extra << model;
        return runDriver(args, kTimeoutMs);
    }
};

TEST_P(HostileSettings, RefusedWithOneErrorLineNamingIt)
{
    const DriverRun run = slice(GetParam().bad);
    expectOneErrorLine(run);
    EXPECT_TRUE(run.err.contains(GetParam().named)) << run.err.constData();
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).count(), 2) << "a temporary file was left behind";
}

TEST_P(HostileSettings, EarlierOutputStaysWhole)
{
    writeFile(out, "; an earlier print\r\n");
    const DriverRun run = slice(GetParam().bad);
    EXPECT_EQ(run.exitCode, 1) << run.err.constData();
    EXPECT_EQ(readFile(out), QByteArray("; an earlier print\r\n"));
}

TEST_P(HostileSettings, SaneNeighbourSlices)
{
    const DriverRun run = slice(GetParam().sane);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(readFile(out).contains("G1 X")) << "no moves written";
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileSettings,
    ::testing::Values(
        // Fill spacings of a billionth of a line width: gigabytes of scan lines.
        row("InfillDensity_1e9", R"("InfillDensity": 1e9)", "InfillDensity", R"("InfillDensity": 1.2)"),
        row("HShellDensity_1e9", R"("HShellDensity": 1e9)", "HShellDensity", R"("HShellDensity": 1.2)"),
        row("InfillWidth_1e_minus_9", R"("InfillWidth": 1e-9)", "InfillWidth", R"("InfillWidth": 0.5)"),
        // Acceleration steps of 1e-30 ms: 2^64 bytes of motion states.
        row("AccelTimeStep_1e_minus_30", R"("AccelEnable": true, "AccelTimeStep": 1e-30)", "AccelTimeStep",
            R"("AccelEnable": true, "AccelTimeStep": 1, "AccelMax": 1)"),
        // Offsets and overlaps that push outlines a kilometre out or in.
        row("VShellOffset_minus_1e6", R"("VShellOffset": -1e6)", "VShellOffset", R"("VShellOffset": -1)"),
        row("LoopInfillOverlap_1e9", R"("LoopInfillOverlap": 1e9)", "LoopInfillOverlap", R"("LoopInfillOverlap": 2)"),
        // Angles whose scan-line range overflowed int.
        row("InfillAngle_1e30", R"("InfillAngle": 1e30)", "InfillAngle", R"("InfillAngle": -360)"),
        row("InfillAngleInc_1e30", R"("InfillAngleInc": 1e30)", "InfillAngleInc", R"("InfillAngleInc": 360)"),
        row("HShellAngle_1e30", R"("HShellAngle": 1e30)", "HShellAngle", R"("HShellAngle": 360)"),
        row("HShellAngleInc_1e30", R"("HShellAngleInc": -1e30)", "HShellAngleInc", R"("HShellAngleInc": -360)"),
        // First-layer rasters whose width x height overflowed int.
        row("SkirtOffset_1e6", R"("SkirtOffset": 1e6)", "SkirtOffset", R"("SkirtOffset": 20)"),
        row("RaftOffset_1e6", R"("SkirtEnable": false, "RaftEnable": true, "RaftOffset": 1e6)", "RaftOffset",
            R"("SkirtEnable": false, "RaftEnable": true, "RaftOffset": 50)"),
        // A layer range that holds no height.
        row("LayerRange_empty", R"("LayerRange_Bottom": 3, "LayerRange_Top": 3)", "LayerRange_Top",
            R"("LayerRange_Bottom": 3, "LayerRange_Top": 3.5)"),
        // A float beyond the single range reads as infinite.
        row("DrawSpeed_1e300", R"("DrawSpeed": 1e300)", "DrawSpeed", R"("DrawSpeed": 500)"),
        // A raster beyond the plane limit that only the job sees (a 400 mm plate at a 0.1 mm width, whose
        // multisample work plane once overflowed int): the job refuses it before any layer work, naming the
        // width that asked for it.
        row("Raster_beyond_the_limit", R"("ExtrusionWidth": 0.1)", "ExtrusionWidth 0.1 mm need a raster",
            R"("ExtrusionWidth": 0.4)", boxZUp(0, 0, 0, 400, 400, 0.4f), {"--printer", "500,500,10"})),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

} // namespace
