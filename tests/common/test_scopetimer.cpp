#include "common/scopetimer.h"
#include "common/utils.h"

#include "tests/testutil.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The debug log's lines while the guard lives.
class LogCapture
{
public:
    LogCapture()
    {
        lines().clear();
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { lines().append(text); });
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
    static QStringList& lines()
    {
        static QStringList list;
        return list;
    }
    int count(const QString& part) const { return lines().filter(part).size(); }

private:
    QtMessageHandler previous = nullptr;
};

// The slicer's build keeps the debug log silent: only the host's build shows the report lines.
#ifdef ZV_HOST
TEST(ScopeTimer, ReportedAtTheEndOfItsScope)
{
    LogCapture log;
    {
        ScopeTimer t("draw");
        EXPECT_FALSE(t.reported);
    }
    ASSERT_EQ(log.count("draw time: "), 1);
    // The elapsed time in nanoseconds follows the name.
    const QString line = log.lines().filter("draw time: ").first();
    bool ok = false;
    line.mid(line.indexOf("draw time: ") + 11).toLongLong(&ok);
    EXPECT_TRUE(ok) << line.toStdString();
}

TEST(ScopeTimer, ExplicitReportIsNotRepeatedAtScopeEnd)
{
    LogCapture log;
    {
        ScopeTimer t("preparing GlFont texture");
        t.report();
        EXPECT_TRUE(t.reported);
    }
    EXPECT_EQ(log.count("preparing GlFont texture time: "), 1);
}
#endif

TEST(ScopeTimer, SecondExplicitReportIsAnInternalError)
{
    ScopeTimer t("slice");
    t.report();
    EXPECT_EQ(thrownText([&] { t.report(); }), "Timer(slice) already reported.");
    EXPECT_EQ(fileRead(appPath() + "Zyvane.err", false), QByteArray("Timer(slice) already reported."));
}

} // namespace
