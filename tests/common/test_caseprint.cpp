// Parameterised cases print as their names, so the test lists and failure lines read well.

#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

// A table row declared outside any namespace.
struct GlobalRow
{
    const char* name;
    double value;
};

namespace {

struct LabelRow
{
    std::string label;
    int value;
};

struct QtNameRow
{
    QString name;
};

struct NameAndLabelRow
{
    const char* label;
    const char* name;
};

struct OwnPrinterRow
{
    const char* name;
};
// Argument-dependent lookup finds this printer, so it has to stay in the same namespace as its row
// type.
void PrintTo(const OwnPrinterRow& r, std::ostream* os) { *os << "own " << r.name; }

struct UnnamedRow
{
    int a, b;
};

TEST(CasePrint, ARowPrintsItsNameWhereverItIsDeclared)
{
    EXPECT_EQ(testing::PrintToString(GlobalRow {"Ascii", 1.5}), "Ascii");
    EXPECT_EQ(testing::PrintToString(LabelRow {"two words", 3}), "two words");
    // The two non-ASCII letters take two bytes each in UTF-8 and the replacement works per byte,
    // hence four underscores for two letters.
    EXPECT_EQ(testing::PrintToString(QtNameRow {QStringLiteral("Gr\u00fc\u00dfe")}), "Gr____e");
    // With both fields present the name wins, although the label is declared first.
    EXPECT_EQ(testing::PrintToString(NameAndLabelRow {"label", "name"}), "name");
}

TEST(CasePrint, ANameStaysOnOneLineForTheTestList)
{
    EXPECT_EQ(testing::PrintToString(GlobalRow {"line\nbreak;[x]", 0}), "line_break__x_");
}

TEST(CasePrint, ARowsOwnPrinterAndRowsWithoutANameKeepTheirPrinting)
{
    EXPECT_EQ(testing::PrintToString(OwnPrinterRow {"row"}), "own row");
    // With neither field to use, GoogleTest dumps the raw bytes: two four-byte ints, 1 and 2, low
    // byte first, so the text holds for little-endian machines.
    EXPECT_EQ(testing::PrintToString(UnnamedRow {1, 2}), "8-byte object <01-00 00-00 02-00 00-00>");
}

class CasePrintParam : public testing::TestWithParam<LabelRow>
{
};

TEST_P(CasePrintParam, TheParameterPrintsAsTheCaseName)
{
    EXPECT_EQ(testing::PrintToString(GetParam()), GetParam().label);
}

// The labels become suffixes of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Names, CasePrintParam, testing::Values(LabelRow {"Short", 1}, LabelRow {"Long", 2}),
    [](const testing::TestParamInfo<LabelRow>& i) { return i.param.label; });

} // namespace
