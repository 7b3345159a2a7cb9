#include "slicer/options/BuildNo.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

namespace {

struct BuildNoCase
{
    const char* name;
    const char* date;
    const char* time;
    int expected;
};

class BuildNoFromCompilerTexts : public ::testing::TestWithParam<BuildNoCase>
{
};

TEST_P(BuildNoFromCompilerTexts, GivesTheDigits)
{
    EXPECT_EQ(extract_BuildNo_From_DateTime(GetParam().date, GetParam().time), GetParam().expected);
}

const BuildNoCase kBuildNoCases[] = {
    // the example: 19, 01, 22, 11 and 3
    {"Example", "Jan 22 2019", "11:32:09", 190122113},
    // the compiler pads a one-digit day with a second blank
    {"SingleDigitDay", "Mar  7 2024", "00:00:00", 240307000},
    // the minute contributes its tens digit only
    {"Minute09", "Dec 31 2025", "23:09:59", 251231230},
    {"Minute59", "Dec 31 2025", "23:59:00", 251231235},
    // text the compiler never writes gives 0 instead of a number from nowhere
    {"Garbage", "Foo 99 xx", "ab:cd", 0},
};

INSTANTIATE_TEST_SUITE_P(Dates, BuildNoFromCompilerTexts, ::testing::ValuesIn(kBuildNoCases),
    [](const ::testing::TestParamInfo<BuildNoCase>& info) { return std::string(info.param.name); });

TEST(BuildNo, IsThisBuildsMomentAndStable)
{
    const int n = buildNo();
    EXPECT_GT(n, 240000000); // built after 2024
    EXPECT_GE(n / 100000 % 100, 1);
    EXPECT_LE(n / 100000 % 100, 12);
    EXPECT_GE(n / 1000 % 100, 1);
    EXPECT_LE(n / 1000 % 100, 31);
    EXPECT_LT(n / 10 % 100, 24);
    EXPECT_EQ(buildNo(), n);
}

} // namespace
