/*
 * Checks how SessionStats turns a run's counters and times into form text, scrambles it and posts
 * it to the address in the "statsServer" setting. The helpers split a form back into ordered
 * pairs, so field order and values can be checked apart. Timing matters: session time grows while
 * a case runs, the scrambling depends on the moment, and a post stays pending until its answer is
 * in.
 */
#include "slicer/app/SessionStats.h"

#include "common/utils.h"
#include "common/zvsettings.h"
#include "loopbackserver.h"
#include "slicer/app/FileTypes.h"

#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The form text as (key, value) pairs, values percent-decoded.
QList<QPair<QString, QString>> fieldsOf(const QByteArray& form)
{
    // Splitting comes before decoding, so an encoded "&" in a value can't end the field. The first
    // "=" divides a piece: "a=b%3Dc" gives ("a", "b=c").
    QList<QPair<QString, QString>> out;
    for (const QByteArray& f : form.split('&')) {
        const int eq = f.indexOf('=');
        out.append({QUrl::fromPercentEncoding(f.left(eq)), QUrl::fromPercentEncoding(f.mid(eq + 1))});
    }
    return out;
}

QStringList keysOf(const QList<QPair<QString, QString>>& fields)
{
    QStringList keys;
    for (const auto& f : fields)
        keys << f.first;
    return keys;
}

QString valueOf(const QList<QPair<QString, QString>>& fields, const QString& key)
{
    for (const auto& f : fields)
        if (f.first == key)
            return f.second;
    // The marker keeps an absent field apart from an empty one.
    return "<missing>";
}

// The body decoded with the hour it was made in (or the one before, when the hour turned meanwhile).
QByteArray decodeRecent(const QByteArray& body)
{
    const QDateTime now = QDateTime::currentDateTime();
    // A body made at 10:59:59 and read at 11:00:00 fails the first try and fits the second, at
    // 10:00:00. The "sessionTime=" start tells which try was right.
    for (const QDateTime& t : {now, now.addSecs(-3600)}) {
        const QByteArray data = SessionStats::decode(body, t);
        if (data.startsWith("sessionTime="))
            return data;
    }
    return {};
}

// Each case gets its own server with no requests recorded; the setting outlives it and so must be
// cleared.
class Stats : public ::testing::Test
{
protected:
    void SetUp() override { theSettings.setValue("statsServer", server.url()); }
    void TearDown() override { theSettings.setValue("statsServer", QString()); }
    LoopbackServer server;
};

TEST_F(Stats, UntouchedSessionListsEveryFieldInOrderWithZeroCounters)
{
    SessionStats stats;
    // The line without a colon must give no field. In the vendor line the first colon ends the
    // name, and the second is expected as "=" in the value.
    stats.glInfo = "GL ver: 4.5 (Compatibility Profile) Mesa\r\nno colon here\r\nGL vendor: A&B=C: D\r\n";
    const auto fields = fieldsOf(stats.assembleData());
    EXPECT_EQ(keysOf(fields),
        QStringList({"sessionTime", "idleTime", "ZV", "OS", "CPU", "GPU", "GL ver", "GL vendor", "slices", "prints",
            "gcodeLoads", "gcodeSaves", "objectLoads", "projectLoads"}));
    for (const char* counter : {"slices", "prints", "gcodeLoads", "gcodeSaves", "objectLoads", "projectLoads"})
        EXPECT_EQ(valueOf(fields, counter), "0;0") << counter;
    EXPECT_EQ(valueOf(fields, "ZV"), sProgramTitle().simplified());
    EXPECT_EQ(valueOf(fields, "CPU"), "Unknown/TODO");
    EXPECT_TRUE(valueOf(fields, "OS").endsWith(" -1bit"));
    EXPECT_EQ(valueOf(fields, "GL ver"), "4.5 (Compatibility Profile) Mesa");
    // an "&" or "=" inside a value stays inside it
    EXPECT_EQ(valueOf(fields, "GL vendor"), "A&B=C= D");
}

TEST_F(Stats, TwoAssembliesAddUpTheirTimes)
{
    SessionStats stats;
    // 2.5 plus the moment since construction rounds up to 3, as long as that moment stays below
    // half a second.
    stats.sessionTime = 2.5f;
    stats.slices = {3, 1200};
    const auto first = fieldsOf(stats.assembleData());
    const float afterFirst = stats.sessionTime;
    EXPECT_EQ(valueOf(first, "sessionTime"), "3");
    EXPECT_EQ(valueOf(first, "slices"), "3;1200");
    QThread::msleep(600);
    const auto second = fieldsOf(stats.assembleData());
    EXPECT_GE(stats.sessionTime, afterFirst + 0.6f);
    EXPECT_EQ(valueOf(second, "sessionTime"), QString::number(qint64(std::ceil(stats.sessionTime))));
}

TEST_F(Stats, BodyIsPercentEncodedBase64ThatDecodesBack)
{
    const QByteArray data = "sessionTime=1&ZV=Zyvane%201.21.1&slices=0%3B0";
    // One second later is 23:59:59.999, the same hour, yet the body must differ; 3600 seconds
    // later is 00:59:58.999 on 1 July, where decoding must not give the data back.
    const QDateTime t(QDate(2025, 6, 30), QTime(23, 59, 58, 999));
    const QByteArray body = SessionStats::encode(data, t);
    EXPECT_TRUE(QRegularExpression("^data=([A-Za-z0-9]|%[0-9A-F]{2})*$").match(body).hasMatch()) << body.constData();
    EXPECT_FALSE(body.contains("sessionTime"));
    EXPECT_EQ(SessionStats::decode(body, t), data);
    // another moment scrambles differently
    EXPECT_NE(SessionStats::encode(data, t.addSecs(1)), body);
    EXPECT_NE(SessionStats::decode(body, t.addSecs(3600)), data);
    EXPECT_TRUE(SessionStats::decode("nonsense", t).isEmpty());
}

TEST_F(Stats, PostSendsOneScrambledFormToSessionStats)
{
    server.route("/sessionstats", {"ok"});
    SessionStats stats;
    stats.objectLoads = {1, 684};
    stats.post();
    EXPECT_TRUE(stats.postPending);
    EXPECT_TRUE(stats.waitFor(5000));
    ASSERT_EQ(server.requests.size(), 1);
    const LoopbackServer::Request& r = server.requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/sessionstats");
    EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    EXPECT_TRUE(QRegularExpression("^data=([A-Za-z0-9]|%[0-9A-F]{2})*$").match(r.body).hasMatch());
    const auto fields = fieldsOf(decodeRecent(r.body));
    EXPECT_EQ(valueOf(fields, "objectLoads"), "1;684");
    EXPECT_EQ(valueOf(fields, "slices"), "0;0");
}

TEST_F(Stats, NoAddressSendsNothing)
{
    theSettings.setValue("statsServer", QString());
    SessionStats stats;
    stats.post();
    EXPECT_FALSE(stats.postPending);
    EXPECT_TRUE(stats.waitFor(0));
    // The condition never holds, so the full 200 ms pass, time for a stray request to show.
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(Stats, SilentServerTimesOutAndTheEndLeavesARecord)
{
    server.route("/sessionstats", {"", 0, true});
    fileDelete(errorFilePath());
    {
        // Leaving this block destroys stats with its post still pending, which leaves the record
        // checked below.
        SessionStats stats;
        stats.post();
        EXPECT_FALSE(stats.waitFor(5000));
        EXPECT_TRUE(stats.postPending);
    }
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(
        fileRead(errorFilePath(), false), "SessionStats has not been sent properly. Use SessionStats::waitFor()!");
    fileDelete(errorFilePath());
}

} // namespace
