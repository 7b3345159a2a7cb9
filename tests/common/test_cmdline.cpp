/*
 * Checks the command-line accessors and the small text, number and colour helpers. Because a
 * process cannot choose its own arguments, one case starts this same program again with a known
 * argument; the child runs only the disabled reporting test, which writes what it sees to a file
 * named by an environment variable, and the parent compares that file. The remaining cases call
 * the helpers directly, largely from tables of inputs and expected results.
 */
#include "common/utils.h"
#include "tests/testutil.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* childOutVar = "ZV_TEST_CMDLINE_OUT";

// Runs inside a child copy of this test program started by ArgumentsOfAChildProgram.
TEST(ChildRole, DISABLED_ReportsItsArguments)
{
    const QString out = qEnvironmentVariable(childOutVar);
    QStringList report;
    // Indexes 2 and -1 do not exist and give the default "x". Both paramInt calls give 7:
    // "file.gco" is not a number and index 2 is missing. The last field is 1 when argument 0 is
    // the program path.
    report << QString::number(paramCount()) << paramStr(1, "x") << paramStr(2, "x") << paramStr(-1, "x")
           << QString::number(paramInt(1, 7)) << QString::number(paramInt(2, 7))
           << QString::number(paramStr(0, "") == QCoreApplication::applicationFilePath());
    fileWrite(out, report.join('|').toUtf8());
}

TEST(CommandLine, ArgumentsOfAChildProgram)
{
    QTemporaryDir dir;
    const QString out = dir.path() + "/args.txt";
    // The child inherits the environment at its start, so the variable has to be set before run
    // and can go once run returns.
    qputenv(childOutVar, out.toUtf8());
    // The child is this program with the argument file.gco (its gtest flags are consumed by gtest).
    run(QCoreApplication::applicationFilePath(),
        {"--gtest_also_run_disabled_tests", "--gtest_filter=ChildRole.DISABLED_ReportsItsArguments", "file.gco"});
    qunsetenv(childOutVar);
    EXPECT_EQ(QString::fromUtf8(fileRead(out, false)), "1|file.gco|x|x|7|7|1");
}

TEST(CommandLine, OwnArgumentsAndMissingPrograms)
{
    const QStringList args = QCoreApplication::arguments();
    EXPECT_EQ(paramCount(), args.size() - 1);
    EXPECT_EQ(paramStr(0), args[0]);
    // The list counts the program path, so args.size() is the first index past the end.
    EXPECT_EQ(paramStr(args.size(), "d"), "d");
    EXPECT_EQ(paramInt(0, -3), -3); // the program path is no number
    run("/nonexistent/zv-program", {"a"}); // not reported
    EXPECT_FALSE(checkFileAssociation(".gco"));
    EXPECT_FALSE(checkFileAssociation("a", "b"));
}

TEST(SmallText, PaddingWordsAndSlashes)
{
    EXPECT_EQ(padLeft("ab", '0', 5), "000ab");
    EXPECT_EQ(padLeft("abcdef", '0', 3), "abcdef"); // never cut
    EXPECT_EQ(padRight("ab", '-', 4), "ab--");
    EXPECT_EQ(padRight("abc", '-', 0), "abc");
    EXPECT_EQ(firstWord("G1 X10"), "G1");
    EXPECT_EQ(firstWord(" G1"), "");
    EXPECT_EQ(firstWord("M104"), "M104");
    EXPECT_EQ(doubleBackslash("a/b"), "a\\\\b");
    EXPECT_EQ(doubleBackslash("a\\b"), "a\\\\b");
    // One slash becomes two backslashes, which with the two letters makes four characters.
    EXPECT_EQ(doubleBackslash("a/b").size(), 4);
    EXPECT_TRUE(beginsWith("G28 X", "G28"));
    EXPECT_FALSE(beginsWith("G2", "G28"));
    EXPECT_FALSE(beginsWith(nullptr, "G"));
}

TEST(SmallText, LineEnds)
{
    EXPECT_EQ(extractLine("G28\r\nG1"), QByteArray("G28"));
    EXPECT_EQ(extractLine("G28\nG1"), QByteArray("G28"));
    EXPECT_EQ(extractLine("G28"), QByteArray("G28"));
    EXPECT_EQ(extractLine(nullptr), QByteArray());

    struct
    {
        QByteArray in;
        bool terminate;
        QByteArray out;
    } cases[] = {
        {"a\rb", true, "a\r\nb\r\n"}, // CR-only text: the CRs are line ends
        {"a\r\nb", false, "a\r\nb"},
        {"a\n\r\nb", false, "a\r\n\r\nb"},
        {"a\nb\r", true, "a\r\nb\r\n"}, // a stray CR goes once there is an LF
        {"", true, ""},
        {"x\n", true, "x\r\n"},
        {"x", false, "x"},
    };
    // Each line end comes out as CR LF, and the flag adds one at the end only where text is
    // present and lacks it: "x\n" gains no second one and empty input stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(adjustNewLine(c.in, c.terminate), c.out) << c.in.toStdString();

    struct
    {
        QByteArray in, out;
    } removals[] = {{"x\r\n", "x"}, {"x\n\n", "x\n"}, {"x\r", "x\r"}, {"", ""}};
    // Only one line end goes, so "x\n\n" keeps its first, and a lone CR does not count as one. The
    // byte and the text overload must agree.
    for (const auto& r : removals) {
        QByteArray bytes = r.in;
        removeLastNewLine(bytes);
        EXPECT_EQ(bytes, r.out);
        QString text = QString::fromLatin1(r.in);
        removeLastNewLine(text);
        EXPECT_EQ(text, QString::fromLatin1(r.out));
    }
}

TEST(SmallText, SuffixesModuloAndColours)
{
    struct
    {
        QString in;
        int out;
    } suffixes[] = {
        {"layer12", 12},
        {"12", 2},
        {"7", -1},
        {"abc", -1},
        {"", -1},
        {"a99999999999", -1}, // too large for an int
        {"x007", 7},
    };
    // At least one character has to stand before the number: "12" therefore gives 2, and "7" gives
    // -1 for no suffix.
    for (const auto& s : suffixes)
        EXPECT_EQ(getStrSuffix(s.in), s.out) << s.in.toStdString();

    struct
    {
        int a, n, r;
    } mods[] = {{-1, 5, 4}, {-5, 5, 0}, {-6, 5, 4}, {7, 5, 2}, {3, 5, 3}, {0, 1, 0}, {-1, 1, 0}};
    // The result lies in 0 to n-1, unlike the % operator: -6 % 5 is -1 in C++, here it is 4.
    for (const auto& m : mods)
        EXPECT_EQ(signedMod(m.a, m.n), m.r) << m.a << " mod " << m.n;

    EXPECT_EQ(swapRB(0x11223344u), 0x11443322u);
    // White gives 253, not 255, since a quarter, a half and a quarter of the channels are rounded
    // down one by one: 63 + 127 + 63.
    EXPECT_EQ(grayLevel(0xFFFFFF), 253);
    EXPECT_EQ(grayLevel(0x000000), 0);
    EXPECT_EQ(grayLevel(int(0xFF000000u)), 0); // bits 24-31 are ignored
    EXPECT_EQ(grayLevel(0x804020), 32 + 32 + 8);
}

} // namespace
