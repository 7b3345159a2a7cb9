// The shipped sample sliced by the zvslice driver as scripts/run.sh slices it on a machine without a display:
// the G-code must home the printer before it moves and take the nozzle off the print when it is done.

#include "common/gcodesim.h"
#include "driver.h"
#include "tests/testutil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kSample = QDir::cleanPath(TEST_DATA_DIR "/../../resources/res/samples/calibration-cube-hole.stl");

// What the simulated printer does before its first move and after its last extruding move.
struct PrintEnds
{
    bool homedX = false, homedY = false, homedZ = false; // by a G28 before the first move
    bool moved = false;
    float lastExtrusionZ = NAN; // the nozzle's height at the last extruding move
    float finalZ = NAN; // where the program leaves it
};

// A move is any line that takes the head somewhere other than a home (a tool change may carry one); a G28
// naming no axis homes all three.
PrintEnds printEnds(const QByteArray& text)
{
    PrintEnds r;
    GCodeSim sim;
    sim.setIgnoreUnknownGCode(true);
    QByteArray buf = text;
    const char* cursor = buf.constData();
    sim.setTextWindow(cursor, cursor + buf.size(), 0);
    while (*cursor) {
        const char* start = cursor;
        const GCodeState before = sim.state;
        sim.processGCodeLine(cursor);
        const GCodeState& s = sim.state;
        QByteArray line(start, int(cursor - start));
        if (line.indexOf(';') >= 0)
            line.truncate(line.indexOf(';'));
        line = line.trimmed().toUpper();
        const bool home = line.startsWith("G28") && (line.size() == 3 || !std::isdigit(uchar(line[3])));
        if (home && !r.moved) {
            const QByteArray words = line.mid(3);
            const bool all = !words.contains('X') && !words.contains('Y') && !words.contains('Z');
            r.homedX = r.homedX || all || words.contains('X');
            r.homedY = r.homedY || all || words.contains('Y');
            r.homedZ = r.homedZ || all || words.contains('Z');
        } else if (!home && (s.x != before.x || s.y != before.y || s.z != before.z)) {
            r.moved = true;
        }
        if ((s.x != before.x || s.y != before.y) && s.e > before.e + 1e-6f)
            r.lastExtrusionZ = s.z;
    }
    r.finalZ = sim.state.z;
    return r;
}

struct SampleCase
{
    const char* name;
    QStringList args; // before the output; "{sample}" stands for the shipped sample
};

class ShippedSample : public ::testing::TestWithParam<SampleCase>
{
};

TEST_P(ShippedSample, HomesBeforeItMovesAndLiftsTheNozzleAtTheEnd)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("calibration-cube-hole.gcode");
    QStringList args {"-q", "-o", out};
    for (const QString& a : GetParam().args)
        args << (a == "{sample}" ? kSample : a);
    const DriverRun run = runDriver(args);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QByteArray text = readFile(out);
    ASSERT_FALSE(text.isEmpty());

    const PrintEnds e = printEnds(text);
    // Without a home the printer takes wherever its head stands for the origin.
    EXPECT_TRUE(e.moved);
    EXPECT_TRUE(e.homedX && e.homedY && e.homedZ)
        << "homed before the first move: " << (e.homedX ? "X" : "") << (e.homedY ? "Y" : "") << (e.homedZ ? "Z" : "");
    // The hot nozzle must not stay on the top of the print.
    ASSERT_TRUE(std::isfinite(e.lastExtrusionZ));
    EXPECT_GT(e.finalZ, e.lastExtrusionZ + 0.5f) << "last extruding move at Z " << e.lastExtrusionZ;
}

const SampleCase kSampleCases[] = {
    // what scripts/run.sh runs without a display
    {"OneHead", {"{sample}"}},
    // one copy on each head, both heads printing every layer they share
    {"TwoHeads", {"--dual-mode", "0", "{sample}", "--head", "1", "{sample}"}},
};
INSTANTIATE_TEST_SUITE_P(
    Driver, ShippedSample, ::testing::ValuesIn(kSampleCases), [](const auto& i) { return caseName(i.param.name); });

} // namespace
