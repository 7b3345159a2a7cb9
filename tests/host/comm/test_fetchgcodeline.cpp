// The G-code line reader of the serial thread, and the axes a line homes.
#include "host/comm/gcodeline.h"
#include "tests/testutil.h"

#include <QList>

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct LineCase
{
    const char* name;
    const char* text;
    const char* commands; // the commands in order, joined by "|", without their line feeds
    int lineEnds; // line ends counted once the text is exhausted
};

// Every command of the text joined by "|"; each must end in exactly one line feed.
QByteArray readAll(const char* text, int& lineEnds)
{
    const char* cursor = text;
    QList<QByteArray> out;
    lineEnds = 0;
    for (int guard = 0; guard < 1000; ++guard) {
        const QByteArray cmd = fetchGCodeLine(cursor, &lineEnds);
        if (cmd.isEmpty())
            break;
        EXPECT_TRUE(cmd.endsWith('\n') && cmd.count('\n') == 1) << cmd.constData();
        out << cmd.chopped(1);
    }
    EXPECT_EQ(*cursor, '\0');
    EXPECT_EQ(cursor, text + std::strlen(text));
    return out.join('|');
}

class FetchGCodeLine : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(FetchGCodeLine, Commands)
{
    const LineCase& c = GetParam();
    int lineEnds = 0;
    EXPECT_EQ(readAll(c.text, lineEnds), c.commands);
    EXPECT_EQ(lineEnds, c.lineEnds);
}

const LineCase kLineCases[] = {
    // Several commands on one line go one per call.
    {"G1_M106", "G1 X10 M106", "G1 X10|M106", 0},
    {"T0_T1", "T0 T1", "T0|T1", 0},
    {"M104_T0_T1", "M104 S200 T0 T1\n", "M104 S200 T0|T1", 1},
    // A blank goes before the first E word, upper case first.
    {"G1X10E5", "G1X10E5", "G1X10 E5", 0},
    {"lower_case_e", "g1x1e2\n", "g1x1 e2", 1},
    {"E_already_spaced", "G1 X1 E2\n", "G1 X1 E2", 1},
    // Comments go; the line end after them still counts.
    {"semicolon_comment", "G1 X1 ; note\nG1 X2", "G1 X1|G1 X2", 1},
    {"blank_and_comment_lines", "\n\n; only a comment\n   \nG28\n", "G28", 5},
    {"note_then_command", "(home first) G28\n", "G28", 1},
    {"command_note_command", "G28(note)M84\n", "G28|M84", 1},
    // An unclosed note ends at its line end instead of swallowing the rest of the program.
    {"unclosed_note", "(note\nG28\nM84\n", "G28|M84", 3},
    // Line ends: CR LF and LF CR count one each, LF LF two, CR alone one.
    {"crlf", "G28\r\nG1\r\n", "G28|G1", 2},
    {"lfcr", "G28\n\rG1\n\r", "G28|G1", 2},
    {"lflf", "G28\n\nG1", "G28|G1", 2},
    {"cr_only", "G28\rG1\r", "G28|G1", 2},
    // Messages go whole: no cut at G, M or E, no blank before an E.
    {"M117_whole", "M117 Printing\n", "M117 Printing", 1},
    {"M117_HELLO", "M117 HELLO; greeting\nG28\n", "M117 HELLO|G28", 2},
    {"M117_lower", "m117 Get ready (soon)\n", "m117 Get ready (soon)", 1},
    {"M1170_is_no_message", "M1170 E1\n", "M1170 E1", 1},
    {"G197_quoted", "G197 \"Change filament\"\n", "G197 \"Change filament\"", 1},
    {"quoted_then_E", "G197 \"Mix; go\"E2\n", "G197 \"Mix; go\" E2", 1},
    {"unclosed_quote", "G197 \"Mix\nG28\n", "G197 \"Mix|G28", 2},
    // A run of blanks inside a command goes as one; quoted text and messages keep theirs.
    {"blank_runs", "G1 X1   Y2\t\tZ3 \t E4\n", "G1 X1 Y2 Z3 E4", 1},
    {"blanks_in_quotes_kept", "G197 \"a   b\"  E2\n", "G197 \"a   b\" E2", 1},
    {"blanks_in_message_kept", "M117 Layer   2\n", "M117 Layer   2", 1},
    // Nothing to read.
    {"empty", "", "", 0},
    {"only_blanks", " \t ", "", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, FetchGCodeLine, ::testing::ValuesIn(kLineCases),
    [](const ::testing::TestParamInfo<LineCase>& info) { return caseName(info.param.name); });

TEST(FetchGCodeLine, NullCursorAndNoCounter)
{
    const char* none = nullptr;
    EXPECT_TRUE(fetchGCodeLine(none, nullptr).isEmpty());
    const char* text = "G28\nG1\n";
    EXPECT_EQ(fetchGCodeLine(text, nullptr), "G28\n");
    EXPECT_EQ(fetchGCodeLine(text, nullptr), "G1\n");
    EXPECT_TRUE(fetchGCodeLine(text, nullptr).isEmpty());
}

TEST(FetchGCodeLine, CountIsKeptPerCall)
{
    // The line count follows the cursor: the first command leaves it at 1 (after the comment's line end),
    // the last command of a text without a final line end leaves it there.
    const char* text = "G1 X1 ; note\nG1 X2";
    int n = 0;
    EXPECT_EQ(fetchGCodeLine(text, &n), "G1 X1\n");
    EXPECT_EQ(n, 1);
    EXPECT_EQ(fetchGCodeLine(text, &n), "G1 X2\n");
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(fetchGCodeLine(text, &n).isEmpty());
}

// Where checkProgramText finds a file unfit, counted as the reader counts line ends.
struct CheckCase
{
    const char* name;
    QByteArray text;
    ProgramFault::Kind kind;
    int line;
};

class CheckProgram : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckProgram, FindsTheFirstFaultAndItsLine)
{
    const ProgramFault f = checkProgramText(GetParam().text, 20);
    EXPECT_EQ(f.kind, GetParam().kind);
    EXPECT_EQ(f.line, GetParam().line);
}

using Kind = ProgramFault::Kind;
const CheckCase kCheckCases[] = {
    {"sound", "G28\r\n; \xC3\x98 \xE9\n\n\fG1 X1\tY2", Kind::None, 0},
    // CR LF and LF CR are one line end each, CR alone one, LF LF two.
    {"nul_after_crlf_lines", QByteArray("G28\r\nG1\n\rG2\rG3\n\n") + '\0', Kind::Binary, 6},
    {"del_byte", "G28\nG1 X1\x7F\n", Kind::Binary, 2},
    // The line of a command the reader finds after comment lines, and of the second command on a line.
    {"long_after_comment_lines", "; a\n; b\nG1 X1234567890123456789\n", Kind::TooLong, 3},
    {"long_second_command", "G28\nG1 X1 M117 hello\nG1 X1 G1 Y12345678901234567890", Kind::TooLong, 3},
    // Blank runs are taken out before the length counts; a message is cut, never refused.
    {"blanks_taken_out", "G1 X1" + QByteArray(40, ' ') + "Y1\n", Kind::None, 0},
    {"long_message", "M117 " + QByteArray(40, 'm') + "\n", Kind::None, 0},
    // Not UTF-8 in a command; in a message or a comment it may be another encoding's text.
    {"overlong_utf8_in_command", "G28\nG1 X\xC0\xAF\n", Kind::Binary, 2},
    {"latin1_in_message", "M117 \xE9t\xE9\n", Kind::None, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, CheckProgram, ::testing::ValuesIn(kCheckCases),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return caseName(info.param.name); });

TEST(FitToLineBuffer, CutsOnlyMessages)
{
    EXPECT_EQ(fitToLineBuffer("M117 abcdef\n", 8), "M117 abc\n");
    EXPECT_EQ(fitToLineBuffer("M117 ab\xC3\xBC\n", 8), "M117 ab\n");
    EXPECT_EQ(fitToLineBuffer("G1 X123456\n", 8), "G1 X123456\n");
    EXPECT_EQ(fitToLineBuffer("M117 abc\n", 8), "M117 abc\n");
}

struct HomingCase
{
    const char* name;
    const char* line;
    int axes;
};

class HomedAxes : public ::testing::TestWithParam<HomingCase>
{
};

TEST_P(HomedAxes, OfALine) { EXPECT_EQ(homedAxes(GetParam().line), GetParam().axes); }

INSTANTIATE_TEST_SUITE_P(Table, HomedAxes,
    ::testing::Values(
        // A bare G28 homes every axis, as a program's start block sends it.
        HomingCase {"all", "G28\n", kHomeAll},
        // As the frame's home buttons send them.
        HomingCase {"xy_button", "G28X0Y0\n", kHomeX | kHomeY}, HomingCase {"z_button", "G28Z0\n", kHomeZ},
        HomingCase {"lower_case_with_blanks", "g028 z\n", kHomeZ},
        // Letters that name no axis, and a comment, leave it homing all.
        HomingCase {"flag_and_comment", "G28 W ; home X and Y\n", kHomeAll},
        // Moves and other commands home nothing, nor does a command that only begins like G28.
        HomingCase {"move", "G1 X10 Y10 Z1\n", 0}, HomingCase {"g280", "G280 X\n", 0},
        HomingCase {"m28", "M28 X\n", 0}),
    [](const ::testing::TestParamInfo<HomingCase>& info) { return caseName(info.param.name); });

} // namespace
