// The common library's log: its lines carry the category "zv.common"; failures show at the default level in
// both programs, debug lines only in the printer host's unless enabled.
#include "common/commonlog.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "tests/logcapture.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

#ifdef ZV_HOST
// One log line for each line of the two-line text passed in the first test.
const int kDebugLinesShown = 2;
#else
const int kDebugLinesShown = 0;
#endif

TEST(CommonLog, DebugLinesShowByDefaultOnlyInThePrinterHost)
{
    LogCapture log;
    qdMultiline("first\nsecond");
    const QStringList lines = log.lines();
    EXPECT_EQ(lines.size(), kDebugLinesShown) << lines.join('\n').toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith("zv.common debug: ")) << line.toStdString();
}

TEST(CommonLog, EnabledDebugLinesCarryTheCategory)
{
    LogCapture log;
    // The rule opens only the debug level of this one category, so the single line shows in both
    // programs.
    QLoggingCategory::setFilterRules("zv.common.debug=true");
    qdMultiline("shown");
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("zv.common debug: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(" shown")) << lines[0].toStdString();
}

TEST(CommonLog, DamagedSettingsFileIsAWarningAtTheDefaultLevel)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/LogProg";
    // Valid JSON, but an array: parsing succeeds and the check for an object is what has to
    // complain. The file must exist before init looks for it.
    fileWrite(folder + "/settings.json", "[1, 2]");
    LogCapture log;
    {
        // The inner block destroys the settings object before the lines are read, so a second
        // warning from its destructor would also be counted.
        ZVSettings settings;
        settings.init("LogProg");
    }
    const QStringList lines = log.lines();
    EXPECT_EQ(lines.filter("zv.common warning: Settings file does not hold a JSON object").size(), 1)
        << lines.join('\n').toStdString();
}

} // namespace
