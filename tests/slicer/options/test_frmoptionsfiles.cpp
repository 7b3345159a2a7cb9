// The options' G-code extensions and slicing thread priority, as the main window reads them.

#include "common/zvsettings.h"
#include "slicer/options/FrmOptions.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

namespace {

struct ExtCase
{
    const char* name;
    const char* filter; // the stored extension list; nullptr: never stored
    const char* first; // gcodeExt(0)
    const char* second; // gcodeExt(1)
    const char* all; // gcodeExts()
    const char* patterns; // gcodeFilter()
};

class GCodeExtensions : public ::testing::TestWithParam<ExtCase>
{
};

TEST_P(GCodeExtensions, GetTheirDotsAndSkipBlanks)
{
    const ExtCase& c = GetParam();
    *ini.access() = QJsonObject();
    if (c.filter)
        iniWrite("FrmOptions.eGCodeFilter", QString(c.filter));
    FrmOptions options;
    EXPECT_EQ(options.gcodeExt(0), c.first);
    EXPECT_EQ(options.gcodeExt(1), c.second);
    EXPECT_EQ(options.gcodeExt(7), "");
    EXPECT_EQ(options.gcodeExts(), c.all);
    EXPECT_EQ(options.gcodeFilter(), c.patterns);
}

const ExtCase kExtCases[] = {
    {"Default", nullptr, ".gcode", ".gco", ".gcode|.gco", "*.gcode *.gco"},
    {"Trimmed", " gco ;  nc", ".gco", ".nc", ".gco|.nc", "*.gco *.nc"},
    // Empty parts are dropped.
    {"DoubleSemicolon", "gcode;;gco", ".gcode", ".gco", ".gcode|.gco", "*.gcode *.gco"},
    // A dot written by the user is not doubled.
    {"DotGiven", ".g;gx", ".g", ".gx", ".g|.gx", "*.g *.gx"},
    // A blank entry stays empty and is left out of the lists, where it would match every file.
    {"BlankFirst", " ; gco", "", ".gco", ".gco", "*.gco"},
    {"Empty", "", "", "", "", ""},
};
INSTANTIATE_TEST_SUITE_P(
    Table, GCodeExtensions, ::testing::ValuesIn(kExtCases), [](const auto& info) { return caseName(info.param.name); });

TEST(ThreadPriority, HighOnlyWhenChosen)
{
    *ini.access() = QJsonObject();
    FrmOptions options;
    EXPECT_EQ(options.threadPriority(), QThread::NormalPriority);
    iniWrite("FrmOptions.cbThreadPriority", QString("High"));
    FrmOptions high;
    EXPECT_EQ(high.threadPriority(), QThread::HighPriority);
    high.setThreadPriorityIdx(0);
    EXPECT_EQ(high.threadPriority(), QThread::NormalPriority);
    *ini.access() = QJsonObject();
}

} // namespace
