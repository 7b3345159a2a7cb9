/*
 * Feeds short G-code texts to the simulator and checks the state, times, lengths, errors and
 * segment types it arrives at. Most tests go through simulateText, which sets a window on the text
 * and steps the simulator until the terminating zero, giving one state per call; position, feed,
 * modes and totals stay in the simulator between calls. The last part records texts on tapes,
 * replays them and demands the same states and totals as a direct run, also when the text is cut
 * into chunks.
 */
#include "common/gcodesim.h"
#include "tests/common/test_gcodeutil.h"

#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <QList>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// A text made from a literal is gone when the calling statement ends, and the window with it.
// Callers may read the returned state and totals or reset, but need a new window before simulating
// on.
GCodeSim run(const QByteArray& text, SimPath path = SimPath::FullOnly)
{
    GCodeSim sim;
    simulateText(sim, text, path);
    return sim;
}

TEST(GCodeSim, MovesAreTimedAndMeasured)
{
    GCodeSim sim;
    // F600 is 600 mm a minute, or 10 mm/s, so 10 mm along X take 1 s. The second line gives no F
    // and keeps that rate, which brings the time to 2 s; its E makes the 10 mm count as extruded
    // length, not travel. Lines count from zero after a start at -1, so two ended lines give 1.
    GCodeStream s = simulateText(sim, "G1 X10 Y0 F600\r\nG1 X10 Y10 E1\r\n");
    ASSERT_EQ(s.size(), 2);
    EXPECT_FLOAT_EQ(s[0].time, 1.0f);
    EXPECT_FLOAT_EQ(s[1].time, 2.0f);
    EXPECT_FLOAT_EQ(sim.travelLength, 10.0f);
    EXPECT_FLOAT_EQ(sim.extrudeLength, 10.0f);
    EXPECT_FLOAT_EQ(sim.totalE, 1.0f);
    EXPECT_EQ(sim.state.line, 1);

    simulateText(sim, "G28\r\nG4 P500\r\nG4 S2\r\n");
    EXPECT_DOUBLE_EQ(sim.totalTime, 2.0 + 4.0 + 0.5);
}

TEST(GCodeSim, TimeWithoutFeedAndRetraction)
{
    GCodeSim fresh = run("G1 X10\r\n");
    EXPECT_EQ(fresh.state.time, 0.0f); // no feed rate yet
    // A move of E alone is timed by the filament length: 2 mm at 1200 mm a minute, or 20 mm/s,
    // take 0.1 s.
    GCodeSim sim = run("G1 F1200\r\nG1 E-2\r\n");
    EXPECT_NEAR(sim.totalTime, 0.1, 1e-6);
    EXPECT_FLOAT_EQ(sim.totalE, -2.0f);
}

struct StateCase
{
    const char* name;
    const char* text;
    float x, y, z, e, f;
    int line;
    int fan, tool;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << caseName(c.name); }

// Under G20 the feed is scaled as well as the position. A tool number keeps its low 8 bits, so 257
// gives 1. An A after an E on the same line replaces it and is no duplicate. An open parenthesis
// runs across line ends: only X1 and Y4 take effect, and the three lines count as one, which
// leaves line at 0. CR LF and LF CR are one line end each, CR CR is two.
const StateCase kStateCases[] = {
    {"relative G91 both", "G1 X5 E1\nG91\nG1 X5 E1\n", 10, 0, 0, 2, 0, 2, 0, 0},
    {"M83 only E", "G1 X5 E1\nM83\nG1 X5 E1\n", 5, 0, 0, 2, 0, 2, 0, 0},
    {"G90 back to absolute", "G91\nG1 X5 E1\nG90\nG1 X2 E3\n", 2, 0, 0, 3, 0, 3, 0, 0},
    {"inches", "G20\nG1 X1 F600\n", 25.4f, 0, 0, 0, 600 * 25.4f, 1, 0, 0},
    {"G21 back to mm", "G20\nG21\nG1 X1\n", 1, 0, 0, 0, 0, 2, 0, 0},
    {"G28 X5 keeps others", "G1 X1 Y2 Z3\nG28 X5\n", 5, 2, 3, 0, 0, 1, 0, 0},
    {"G28 zeroes", "G1 X1 Y2 Z3\nG28\n", 0, 0, 0, 0, 0, 1, 0, 0},
    {"G92 E then A", "G92 X1 E5 A7\n", 1, 0, 0, 7, 0, 0, 0, 0},
    {"G1 E then A", "G1 E1 A3\n", 0, 0, 0, 3, 0, 0, 0, 0},
    {"lower case", "g1 x10 y5\n", 10, 5, 0, 0, 0, 0, 0, 0},
    {"two commands on a line", "G1 X10 G1 X20\n", 20, 0, 0, 0, 0, 0, 0, 0},
    {"comment after words", "G1 X10 ; comment\n", 10, 0, 0, 0, 0, 0, 0, 0},
    {"checksum", "G1 X10 *57\n", 10, 0, 0, 0, 0, 0, 0, 0},
    {"M106 follows S", "M106 S127.6\n", 0, 0, 0, 0, 0, 0, 128, 0},
    {"M106 clamps", "M106 S300\n", 0, 0, 0, 0, 0, 0, 255, 0},
    {"M106 clamps low", "M106 S128\nM106 S-5\n", 0, 0, 0, 0, 0, 1, 0, 0},
    {"M126 then M107", "M126\nM107\n", 0, 0, 0, 0, 0, 1, 0, 0},
    {"M126", "M126\n", 0, 0, 0, 0, 0, 0, 255, 0},
    {"T1 with move", "T1 X5 Y6\n", 5, 6, 0, 0, 0, 0, 0, 1},
    {"T low 8 bits", "T257\n", 0, 0, 0, 0, 0, 0, 0, 1},
    {"M117 free text", "M117 X1 X1 ;segType:Raft\n", 0, 0, 0, 0, 0, 0, 0, 0},
    {"G197 free text", "G197 \"pause X1 X1\"\n", 0, 0, 0, 0, 0, 0, 0, 0},
    {"unclosed parenthesis swallows lines", "G1 X1 (open\nG1 X2\nG1 X3) Y4\n", 1, 4, 0, 0, 0, 0, 0, 0},
    {"banner among the first lines", "done\nG1 X5 done\n", 5, 0, 0, 0, 0, 1, 0, 0},
    {"CR LF CR LF", "\r\n\r\n", 0, 0, 0, 0, 0, 1, 0, 0},
    {"LF CR is one", "\n\r", 0, 0, 0, 0, 0, 0, 0, 0},
    {"CR CR is two", "\r\r", 0, 0, 0, 0, 0, 1, 0, 0},
    {"last line without terminator", "G1 X1\nG1 X2", 2, 0, 0, 0, 0, 0, 0, 0},
};

class SimState : public ::testing::TestWithParam<StateCase>
{
};

TEST_P(SimState, FinalState)
{
    const StateCase& c = GetParam();
    // Both paths must meet the same numbers, and floats are compared for equality, not nearness.
    // The tail added for the fast path has no line end, so the expected line number holds for
    // both.
    for (SimPath path : {SimPath::FullOnly, SimPath::Fast}) {
        // An unterminated comment past 64 bytes lets the fast path take the lines before it.
        QByteArray text = QByteArray(c.text) + (path == SimPath::Fast ? ";" + QByteArray(80, 'x') : QByteArray());
        GCodeSim sim = run(text, path);
        EXPECT_EQ(sim.state.x, c.x) << c.name;
        EXPECT_EQ(sim.state.y, c.y) << c.name;
        EXPECT_EQ(sim.state.z, c.z) << c.name;
        EXPECT_EQ(sim.state.e, c.e) << c.name;
        EXPECT_EQ(sim.state.f, c.f) << c.name;
        EXPECT_EQ(sim.state.line, c.line) << c.name;
        EXPECT_EQ(sim.state.fan, c.fan) << c.name;
        EXPECT_EQ(sim.state.tool, c.tool) << c.name;
        EXPECT_TRUE(sim.firstError.isEmpty()) << c.name << ": " << sim.firstError.toStdString();
    }
}

// Cases are named by index because their own names hold spaces, which GoogleTest does not accept
// in a parameter name.
INSTANTIATE_TEST_SUITE_P(Table, SimState, ::testing::ValuesIn(kStateCases),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(GCodeSim, Temperatures)
{
    GCodeSim sim = run("M104 S200\nM109 T0 S210\nM140 S60\nM190 S65\n");
    EXPECT_EQ(sim.headTemp, 210.0f);
    EXPECT_EQ(sim.bedTemp, 65.0f);
    EXPECT_TRUE(sim.firstError.isEmpty());
    sim.reset();
    EXPECT_EQ(sim.headTemp, 0.0f);
}

TEST(GCodeSim, ToolChange)
{
    // At 3000 mm a minute, or 50 mm/s, the 30 mm out take 0.6 s, and so does the way back that the
    // tool change adds. The second T1 names the tool already active, so it adds no length, no time
    // and no entry in toolChangeLines.
    GCodeSim sim = run("G1 X30 F3000\nT1\nT1\n");
    EXPECT_FLOAT_EQ(sim.travelLength, 60.0f);
    EXPECT_NEAR(sim.totalTime, 1.2, 1e-6); // 30 mm there, 30 mm back to x = 0
    EXPECT_EQ(sim.state.x, 0.0f);
    EXPECT_EQ(sim.state.tool, 1);
    EXPECT_EQ(sim.toolsUsed, std::vector<uint8_t> {1});
    EXPECT_EQ(sim.toolChangeLines, std::vector<int32_t> {1});

    // An F on the tool-change line times the head's travel at once.
    GCodeSim withF = run("G1 X30 F600\nT1 F3000\nG1 X30\n");
    EXPECT_NEAR(withF.totalTime, 3.0 + 0.6 + 0.6, 1e-5);
}

struct ErrorCase
{
    const char* text;
    const char* error;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << caseName(c.text); }

// Messages count lines from 1, while state.line counts from 0. An empty message means that the
// text is accepted. Two results depend on ZV_HOST: with it a lone sign is read as a number and
// M900 is unknown, without it the reverse.
const ErrorCase kErrorCases[] = {
    {"G1 X1 X2\n", "Line 1: the value 'X' is given twice."},
    {"G5\n", "Line 1: unknown command G5."},
    {"G1.5\n", "Line 1: unknown command G1.5."},
    {"X10\n", "Line 1: a command starts with G, M or T, not with 'X'."},
    {"G1 X 10\n", "Line 1: unexpected character '1'."},
#ifndef ZV_HOST
    {"G1 X-\n", "Line 1: a number cannot be read."},
#else
    {"G1 X-\n", ""}, // the host's reader takes a lone sign as 0
#endif
    {"G1 X1\nM999\n", "Line 2: unknown command M999."},
    {"G1 X1\nG5\nG6\n", "Line 2: unknown command G5."}, // only the first is kept
    // A character that cannot be shown is named by its code.
    {"G1 X1\nG1 X\x01\n", "Line 2: unexpected character (character code 1)."},
#ifdef ZV_HOST
    {"M900\n", "Line 1: unknown command M900."},
#else
    {"M900\n", ""},
#endif
};

class SimErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(SimErrors, FirstErrorText)
{
    GCodeSim sim = run(GetParam().text);
    EXPECT_EQ(sim.firstError.toStdString(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Table, SimErrors, ::testing::ValuesIn(kErrorCases));

TEST(GCodeSim, ErrorsSkipTheLineAndGoOn)
{
    // The repeated X rejects the whole line, so even the X1 read before it is not kept. The line
    // still counts, which is why state.line reaches 1.
    GCodeSim sim = run("G1 X1 X2 Y3\nG1 Y7\n");
    EXPECT_EQ(sim.state.x, 0.0f); // the bad line executes nothing
    EXPECT_EQ(sim.state.y, 7.0f);
    EXPECT_EQ(sim.state.line, 1);

    GCodeSim ignoring;
    ignoring.setIgnoreUnknownGCode(true);
    simulateText(ignoring, "G5\n", SimPath::FullOnly);
    EXPECT_TRUE(ignoring.firstError.isEmpty());

    // The flag is set before the reset and covers the one run that follows. The second reset ends
    // it, and the same G5 then raises an error.
    GCodeSim once;
    once.ignoreOnce = true;
    once.reset();
    simulateText(once, "G5\n", SimPath::FullOnly);
    EXPECT_TRUE(once.firstError.isEmpty());
    once.reset();
    simulateText(once, "G5\n", SimPath::FullOnly);
    EXPECT_FALSE(once.firstError.isEmpty());
}

TEST(GCodeSim, BannerOnlyAmongFirstLines)
{
    QByteArray text;
    for (int i = 0; i < 21; ++i)
        text += "G1 X1\n";
    text += "done\n";
    GCodeSim sim = run(text);
    EXPECT_EQ(sim.firstError.toStdString(), "Line 22: a command starts with G, M or T, not with 'D'.");
}

TEST(GCodeSim, TextPositionsAndLastLine)
{
    GCodeSim sim;
    // textPos is the byte offset plus the place where the command stopped, before its line end:
    // 1000 + 5 for G1 X1, then 1000 + 7 + 5, since the first line takes 7 bytes with its CR LF.
    GCodeStream s = simulateText(sim, "G1 X1\r\nG1 X2\r\n;segType:Infill", SimPath::FullOnly, 1000);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].textPos, 1005);
    EXPECT_EQ(s[1].textPos, 1012);
    EXPECT_EQ(s[2].line, 1); // the unterminated last line is read but not counted
    EXPECT_EQ(s[2].segType, uint8_t(SegType::Infill));
}

struct CommentCase
{
    const char* text;
    int segType; // -1: unchanged
    bool flag;
};

void PrintTo(const CommentCase& c, std::ostream* os) { *os << caseName(c.text); }

// Several rows show where a name ends: a letter or an underscore after Perimeter spoils the match,
// a space does not. The TYPE names are matched with their case. Of two markers on one line the
// later wins.
const CommentCase kCommentCases[] = {
    {";segType:Perimeter\r\n", 2, false},
    {";segType:PerimeterX\r\n", -1, false},
    {";segType:Perimeter_2\r\n", -1, false},
    {";segType:Perimeter 2\r\n", 2, false},
    {";segType:Travel\r\n", -1, false},
    {";TYPE:WALL-OUTER\n", 2, false},
    {"; TYPE:WALL-OUTER\n", 2, false},
    {";TYPE:wall-outer\n", -1, false},
    {"; 'Sparse Infill'\n", 5, false},
    {"; 'Stacked Sparse'\n", 5, false},
    {"; 'StackedX'\n", -1, false},
    {"; 'Support (interface)\n", 6, false},
    {"; 'Support Interface\n", 7, false},
    {"; 'Prime pillar'\n", 10, false},
    {"; outer perimeter\n", 2, false},
    {"; Outline\n", 2, true},
    {"; perimeters\n", 2, true},
    {"; supports fill\n", 6, false},
    {"; solid layer fill\n", 4, false},
    {"; thin perimeters\n", 12, true},
    {"; gap fill\n", 11, false},
    {"(<edge>)\n", 2, false},
    {"(<edge>x)\n", -1, false},
    {"G1 X1 (<raftPerimeter>) Y2\n", 10, false},
    {"G1 X1 ;segType:Skirt ;segType:Raft\n", 10, false},
};

class CommentDialects : public ::testing::TestWithParam<CommentCase>
{
};

TEST_P(CommentDialects, SegmentType)
{
    const CommentCase& c = GetParam();
    GCodeSim sim;
    sim.state.segType = 13; // a marker for "unchanged"
    // The flag starts as the opposite of the expected value, so a matching comment must really
    // write it, be it true or false. Rows that match nothing do not compare it.
    sim.segTypeFlag = !c.flag;
    simulateText(sim, c.text, SimPath::FullOnly);
    EXPECT_EQ(int(sim.state.segType), c.segType < 0 ? 13 : c.segType) << c.text;
    if (c.segType >= 0) {
        EXPECT_EQ(sim.segTypeFlag, c.flag) << c.text;
    }
    EXPECT_TRUE(sim.firstError.isEmpty()) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, CommentDialects, ::testing::ValuesIn(kCommentCases));

// The pattern lists alternatives split by '|'. The last one must be followed by the end of a name,
// so StackedX fails; a '*' at its end lifts that condition. A text shorter than the pattern does
// not match.
TEST(CommentDialects, NameRule)
{
    EXPECT_TRUE(beginsWith2("Sparse Infill", "|Sparse|Stacked"));
    EXPECT_TRUE(beginsWith2("SparseX", "|Sparse|Stacked")); // not the last alternative: a prefix is enough
    EXPECT_FALSE(beginsWith2("StackedX", "|Sparse|Stacked"));
    EXPECT_TRUE(beginsWith2("Support Ixyz", "Support I*"));
    EXPECT_FALSE(beginsWith2("Supp", "Support"));
}

TEST(CommentDialects, MarkersAndSettingsTrailer)
{
    const QByteArray json = R"({"LayerHeight":0.2})";
    QByteArray trailer = ";Zyvane_Settings=" + qCompress(json).toBase64() + "\r\n";
    QByteArray text = ";_Acceleration_embedded_in_gcode_\r\nG1 X1 F600\r\n" + trailer;
    GCodeSim sim;
    simulateText(sim, text);
    EXPECT_TRUE(sim.accelEmbedded);
    text.fill('x'); // the profile is owned by the simulator, not read from the text later
    EXPECT_EQ(sim.slicerParams(), json);

    // A move of 10 mm at F600 takes about 1 s, so the invented 7 and 3 can survive only if
    // applyAccelTimes leaves stream and total alone although the settings are enabled.
    GCodeStream s;
    s.append(GCodeState());
    GCodeState b;
    b.x = 10;
    b.f = 600;
    b.time = 7;
    s.append(b);
    AccelSettings on;
    on.enabled = true;
    sim.totalTime = 3;
    sim.applyAccelTimes(s, on); // embedded acceleration: nothing changes
    EXPECT_EQ(s[1].time, 7.0f);
    EXPECT_EQ(sim.totalTime, 3.0);

    sim.reset();
    EXPECT_TRUE(sim.slicerParams().isEmpty());
    EXPECT_FALSE(sim.accelEmbedded);
}

TEST(GCodeSim, StreamingEntry)
{
    GCodeSim sim;
    // The first line is complete and runs at once. The rest, G1 Y, waits in lineBuffer until the 7
    // and the line end arrive, and then the buffer is empty again.
    sim.processGCodeStr("G1 X5 F600\r\nG1 Y");
    EXPECT_EQ(sim.state.x, 5.0f);
    EXPECT_EQ(sim.state.line, -1); // streamed lines count no line
    sim.processGCodeStr("7\n");
    EXPECT_EQ(sim.state.y, 7.0f);
    EXPECT_TRUE(sim.lineBuffer.buffer.isEmpty());
}

TEST(GCodeSim, CopiesStartWithoutPatterns)
{
    GCodeSim sim;
    QByteArray text;
    for (int i = 0; i < 10; ++i)
        text += "G1 X1.5 Y2.5 E0.1\r\n";
    simulateText(sim, text);
    EXPECT_GT(sim.slots[0]->blocks(), 0);
    // slots holds pointers into the simulator's own patterns array. Copied as they are, they would
    // point into the source and dangle once it is gone, so a copy points at its own patterns and
    // has none learned, while state and totals carry over.
    GCodeSim copy = sim;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(copy.slots[i]->blocks(), 0);
        EXPECT_EQ(copy.slots[i], &copy.patterns[i]);
    }
    EXPECT_EQ(copy.state.x, sim.state.x);
    EXPECT_EQ(copy.totalTime, sim.totalTime);
}

TEST(GCodeSim, Dump)
{
    GCodeSim sim;
    EXPECT_EQ(sim.state.dump(), "      -1    0.000    0.000    0.000        0    0.000");
}

// ---- Tapes: the text read ahead, the state carried later ----

// A text that takes every road of the reader: banners, both positioning modes, G92, inches, tool
// changes, every comment dialect and marker, errors, unknown codes, several commands on a line, lone CR
// and CR LF ends, long lines and learnable ones of changing widths.
QByteArray tapeText()
{
    QByteArray t = "plain banner\r\nnumbers 5\ndone X1\n(<edge>) G1 X1 Y1\nG21\nG90\nM82\nG92 E0\n";
    t += ";Zyvane_Settings=abc\n;_Acceleration_embedded_in_gcode_\nM117 hello ; x\nM106 S300\nM104 S210\n";
    for (int i = 0; i < 60; ++i) {
        const QByteArray n = QByteArray::number(i);
        t += "G1 X" + QByteArray::number(10 + i * 1.37, 'f', i % 4) + " Y" + QByteArray::number(90 - i * 2.1, 'f', 3)
            + " E" + QByteArray::number(i * 0.051, 'f', 5) + (i % 7 == 0 ? " F1800" : "") + (i % 5 ? "\n" : "\r\n");
        // Rounds 0 to 6 of each twelve add a special block, so each block comes five times in the
        // 60 rounds, with ordinary moves between them.
        switch (i % 12) {
        case 0:
            t += "T" + QByteArray::number(i % 3) + " F900\n;TYPE:WALL-OUTER\n";
            break;
        case 1:
            t += "M83\nG1 E-0.8 F2400\nG1 X5 E0.4\nM82\n";
            break;
        case 2:
            t += "G91\nG1 Z0.2 X-1.5\r\nG90\nG92 X3 E" + n + "\n";
            break;
        case 3:
            t += "G1 X1 Y2 G1 X2 Y3\nG1 X1 X2\nG1 X1.2.3\nG1 #\nX5\nG7\nM999\nG4 P250\n";
            break;
        case 4:
            // The Outline line ends in a lone CR, which ends a line for the simulator but is no
            // place where cutAtLineEnds cuts.
            t += "; outer perimeter\n; Outline\r; perimeters\n(<loop>)\nG28 X0\nG28\n";
            break;
        case 5:
            t += "G20\nG1 X1 Y1 E0.01\nG21\nG0 X" + n + " Y" + n
                + " Z0.3 F6000 ; a comment long enough to pass the shapes\n";
            break;
        case 6:
            t += "G1 A0.5 X3\nG1 E1 A2\nT1 X5 Y5\nM104 T1 S200\n";
            break;
        default:
            t += "G1 X" + n + ".5 Y-" + n + " E+" + n + ".25\n";
            break;
        }
    }
    return t + "G1 X7 Y7"; // no terminator at the end
}

// The state after every processGCodeLine call and the totals at the end.
struct SimTrace
{
    GCodeStream states;
    GCodeSim end;
};

// The states come before the totals, so a difference is reported at the call where it first
// appears. The ASSERT macros leave only this function; the calling test goes on.
void expectSameTrace(const SimTrace& a, const SimTrace& b)
{
    ASSERT_EQ(a.states.size(), b.states.size());
    for (int i = 0; i < a.states.size(); ++i) {
        const GCodeState& p = a.states[i];
        const GCodeState& q = b.states[i];
        // Six floats are compared at once from x on, so they must stay adjacent in GCodeState.
        // Bits are stricter than ==: 0 and -0 differ, and a NaN matches only the same NaN.
        ASSERT_TRUE(std::memcmp(&p.x, &q.x, 6 * sizeof(float)) == 0 && p.line == q.line && p.segType == q.segType
            && p.fan == q.fan && p.tool == q.tool && p.textPos == q.textPos)
            << "call " << i << ": " << p.dump().toStdString() << " / " << q.dump().toStdString();
    }
    const GCodeSim& s = a.end;
    const GCodeSim& r = b.end;
    EXPECT_EQ(s.totalE, r.totalE);
    EXPECT_EQ(s.extrudeLength, r.extrudeLength);
    EXPECT_EQ(s.travelLength, r.travelLength);
    EXPECT_EQ(s.totalTime, r.totalTime);
    EXPECT_EQ(s.toolChangeLines, r.toolChangeLines);
    EXPECT_EQ(s.toolsUsed, r.toolsUsed);
    EXPECT_EQ(s.relativeXYZ, r.relativeXYZ);
    EXPECT_EQ(s.relativeE, r.relativeE);
    EXPECT_EQ(s.inches, r.inches);
    EXPECT_EQ(s.segTypeFlag, r.segTypeFlag);
    EXPECT_EQ(s.accelEmbedded, r.accelEmbedded);
    EXPECT_EQ(s.firstError, r.firstError);
    EXPECT_EQ(s.settingsText, r.settingsText);
    EXPECT_EQ(s.headTemp, r.headTemp);
    EXPECT_EQ(s.bedTemp, r.bedTemp);
}

// The text cut into chunks after the line ends at the given shares of its length.
QList<QByteArray> cutAtLineEnds(const QByteArray& text, const std::vector<double>& shares)
{
    QList<QByteArray> out;
    int from = 0;
    for (double share : shares) {
        // The search never starts before the end of the previous chunk, so two close shares still
        // give two separate line ends. For 8 bytes holding the lines ab, cd and ef, a share of 0.5
        // starts at byte 4, finds the line end at byte 5 and cuts after it: 6 bytes, then 2.
        int at = text.indexOf('\n', std::max(from, int(share * text.size())));
        if (at < 0)
            break;
        out.append(text.mid(from, at + 1 - from));
        from = at + 1;
    }
    out.append(text.mid(from));
    return out;
}

SimTrace directTrace(const QList<QByteArray>& chunks, bool ignoreUnknown)
{
    SimTrace t;
    t.end.setIgnoreUnknownGCode(ignoreUnknown);
    int64_t offset = 0;
    for (const QByteArray& c : chunks) {
        // Each chunk is a byte array that ends in a zero, where simulateText stops. One simulator
        // goes through them all, and the offset keeps textPos counted from the start of the whole
        // text.
        t.states += simulateText(t.end, c, SimPath::Fast, offset);
        offset += c.size();
    }
    return t;
}

// As the preview's loader does it: each chunk read on its own, assuming a place past the banners unless
// it is the first; a tape that does not fit the state it meets is read again.
SimTrace tapedTrace(const QList<QByteArray>& chunks, bool ignoreUnknown, int* rereads)
{
    SimTrace t;
    t.end.setIgnoreUnknownGCode(ignoreUnknown);
    int64_t offset = 0;
    for (int k = 0; k < chunks.size(); ++k) {
        const QByteArray& c = chunks[k];
        GCodeTape tape;
        // The tape is recorded without the simulator's state, so its starting line is assumed: -1
        // for the first chunk, as in a fresh simulator, and kLaterLine for the others.
        tape.record(c.constData(), c.constData() + c.size(), offset, k == 0 ? -1 : GCodeTape::kLaterLine);
        // Plain words are judged differently among the banner lines, so a chunk that starts there
        // breaks the assumption. It must be recorded again before any step is replayed, while the
        // state is still the one at the chunk's start.
        if (!tape.fits(t.end.state.line)) {
            ++*rereads;
            tape.record(c.constData(), c.constData() + c.size(), offset, t.end.state.line);
        }
        const int32_t before = t.end.state.line;
        size_t pos = 0;
        // One step stands for one processGCodeLine call of the direct run and moves pos forward,
        // which is why the two streams can be compared index by index.
        while (t.end.replayStep(tape, pos))
            t.states.append(t.end.state);
        EXPECT_EQ(t.end.state.line - before, tape.lines);
        offset += c.size();
    }
    return t;
}

struct TapeCase
{
    const char* name;
    std::vector<double> cuts; // chunk ends as shares of the text
    bool ignoreUnknown;
    int rereads; // tapes read again because a chunk starts among the banner lines
};

void PrintTo(const TapeCase& c, std::ostream* os) { *os << c.name; }

const TapeCase kTapeCases[] = {
    {"Whole", {}, false, 0},
    // A chunk that starts among the first 20 lines must be read again from its real line.
    {"CutAmongBanners", {0.001, 0.3}, false, 1},
    {"ManyCuts", {0.05, 0.11, 0.12, 0.2, 0.33, 0.5, 0.51, 0.52, 0.7, 0.9, 0.99}, false, 1},
    // Unknown codes are errors only for a simulator that does not ignore them.
    {"IgnoringUnknown", {0.25, 0.5, 0.75}, true, 0},
};

class Tape : public ::testing::TestWithParam<TapeCase>
{
};

TEST_P(Tape, ReplayGivesTheStatesOfTheDirectSimulation)
{
    const QByteArray text = tapeText();
    const QList<QByteArray> chunks = cutAtLineEnds(text, GetParam().cuts);
    // Fails if a share found no line end, since the case would then test fewer borders than it
    // lists.
    ASSERT_EQ(chunks.size(), int(GetParam().cuts.size()) + 1);
    int rereads = 0;
    const SimTrace direct = directTrace(chunks, GetParam().ignoreUnknown);
    const SimTrace taped = tapedTrace(chunks, GetParam().ignoreUnknown, &rereads);
    expectSameTrace(direct, taped);
    EXPECT_EQ(rereads, GetParam().rereads);
    // The text reaches the roads it is meant to.
    EXPECT_FALSE(direct.end.firstError.isEmpty());
    // T1 at i = 6, 18, 30, 42 and 54 is a real change each time, because the T0 of case 0 comes
    // between them.
    EXPECT_GE(direct.end.toolChangeLines.size(), 5u);
    EXPECT_TRUE(direct.end.accelEmbedded);
}

INSTANTIATE_TEST_SUITE_P(GCodeSim, Tape, ::testing::ValuesIn(kTapeCases),
    [](const ::testing::TestParamInfo<TapeCase>& i) { return std::string(i.param.name); });

} // namespace
