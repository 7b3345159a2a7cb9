/*
 * Builds the session report, disguises it and posts it without blocking. assembleData joins times,
 * system details, GL lines and counters into form text; encode puts four time-dependent bytes in
 * front, scrambles the whole with a seed taken from date and hour, and wraps it for a form body.
 * post then sets postPending, which onFinished clears. Because the reply arrives through the event
 * loop, a caller about to quit has to run waitFor after post and before the object is destroyed.
 */
#include "slicer/app/SessionStats.h"

#include "common/utils.h"
#include "slicer/app/FileTypes.h"
#include "slicer/app/ServerAddresses.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QThread>
#include <QUrl>

#include <cmath>

namespace {

constexpr int kPostTimeoutMs = 10000;

// The scrambler's constants; the statistics server uses the same.
constexpr quint32 kMinuteFactor = 37;
constexpr quint32 kSecondFactor = 59;
constexpr quint32 kMillisecondFactor = 1031;
constexpr quint32 kYearWeight = 372, kMonthWeight = 31, kDayWeight = 24, kHourWeight = 1; // hours since year 0
constexpr quint32 kMultiplier = 1103515245u, kIncrement = 12345u, kShift = 16, kFeedback = 7919u;

quint32 seedOf(const QDateTime& t)
{
    // Months count as 31 days and years as 372, so a month step adds 31 * 24 = 744 and a year step
    // 12 * 744 = 8928. Different hours therefore get different seeds without any calendar
    // arithmetic.
    const QDate d = t.date();
    return ((quint32(d.year()) * kYearWeight + quint32(d.month()) * kMonthWeight + quint32(d.day())) * kDayWeight
               + quint32(t.time().hour()))
        * kHourWeight;
}

// XORs each byte with the generator's output; the generator is fed with the scrambled byte, so the same
// walk unscrambles.
void scramble(QByteArray& bytes, quint32 state, bool forward)
{
    for (char& c : bytes) {
        state = state * kMultiplier + kIncrement;
        const char before = c;
        c = char(uchar(c) ^ uchar(state >> kShift));
        // The feedback byte is the output when scrambling and the input when unscrambling, so both
        // directions walk through the same states. It is read as signed whatever char is on the
        // platform: 0xFF counts as -1 and lowers the state by 7919, modulo 2^32.
        const qint8 scrambled = qint8(forward ? c : before);
        state += quint32(qint32(scrambled)) * kFeedback;
    }
}

QByteArray field(const QString& key, const QString& value)
{
    // simplified also strips the carriage return that splitting glInfo at line feeds leaves on a
    // value.
    return QUrl::toPercentEncoding(key.simplified()) + "=" + QUrl::toPercentEncoding(value.simplified());
}

QString ceilText(float seconds) { return QString::number(qint64(std::ceil(double(seconds)))); }

} // namespace

QString _getCPUInfo() { return "Unknown/TODO"; }
QString _getGPUInfo() { return "Unknown/TODO"; }
int _getOSBits() { return -1; }

SessionStats::SessionStats() { sessionTimer.start(); }

SessionStats::~SessionStats()
{
    // Checked here rather than from the destroyed() signal, which arrives after this object's members are
    // gone; the pending reply is then aborted without calling back into it.
    networkManager.disconnect(this);
    onDestroyed(this);
}

QByteArray SessionStats::assembleData()
{
    sessionTime += float(sessionTimer.nsecsElapsed() / 1e9);
    // Without the restart a second assembly would count the same stretch again.
    sessionTimer.restart();

    QList<QByteArray> fields;
    fields << field("sessionTime", ceilText(sessionTime)) << field("idleTime", ceilText(idleTime))
           << field("ZV", sProgramTitle())
           << field("OS", QSysInfo::prettyProductName() + " " + QString::number(_getOSBits()) + "bit")
           << field("CPU", _getCPUInfo()) << field("GPU", _getGPUInfo());
    for (QString line : QString::fromUtf8(glInfo).split('\n')) {
        if (!line.contains(':'))
            continue;
        // This changes the colons inside the value too, but the split is at the first sign: "name:
        // a:b" gives the key name and the value a=b, sent as name=a%3Db.
        line.replace(':', '=');
        const int eq = line.indexOf('=');
        fields << field(line.left(eq), line.mid(eq + 1));
    }
    const std::pair<const char*, const Counter*> counters[]
        = {{"slices", &slices}, {"prints", &prints}, {"gcodeLoads", &gcodeLoads}, {"gcodeSaves", &gcodeSaves},
            {"objectLoads", &objectLoads}, {"projectLoads", &projectLoads}};
    for (const auto& [key, c] : counters)
        fields << field(key, QString::number(c->count) + ";" + QString::number(c->bytes));

    QByteArray out;
    for (const QByteArray& f : fields) {
        if (!out.isEmpty())
            out += '&';
        out += f;
    }
    return out;
}

QByteArray SessionStats::encode(const QByteArray& data, const QDateTime& now)
{
    const QTime t = now.time();
    // The factors spread the stamp and the casts keep the low bits: minute 7 gives 259, stored as
    // 3, and millisecond 2 gives 2062, stored as 8 and 14. Through the feedback these bytes alter
    // the scrambling of all that follows, so equal data sent at another moment of the hour looks
    // different.
    const quint32 ms = quint32(t.msec()) * kMillisecondFactor;
    QByteArray bytes;
    bytes += char(quint32(t.minute()) * kMinuteFactor);
    bytes += char(quint32(t.second()) * kSecondFactor);
    bytes += char(ms >> 8);
    bytes += char(ms);
    bytes += data;
    scramble(bytes, seedOf(now), true);
    // Base64 can hold plus, slash and equals signs, and a form reader would take a bare plus for a
    // space.
    return "data=" + QUrl::toPercentEncoding(QString::fromLatin1(bytes.toBase64()));
}

QByteArray SessionStats::decode(const QByteArray& body, const QDateTime& when)
{
    if (!body.startsWith("data="))
        return {};
    QByteArray bytes = QByteArray::fromBase64(QByteArray::fromPercentEncoding(body.mid(5)));
    if (bytes.size() < 4)
        return {};
    // A time from another hour is not detected here; the bytes returned are then meaningless.
    scramble(bytes, seedOf(when), false);
    return bytes.mid(4);
}

void SessionStats::post()
{
    const QString server = statsServerAddress();
    if (server.isEmpty())
        return;
    connect(&networkManager, &QNetworkAccessManager::finished, this, &SessionStats::onFinished, Qt::UniqueConnection);
    // The leading slash replaces any path in the configured address and keeps its scheme, host and
    // port.
    QNetworkRequest request(QUrl(server).resolved(QUrl("/sessionstats")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // A transfer that stalls this long is aborted, which also emits finished, so postPending does
    // not stay set when the server is silent.
    request.setTransferTimeout(kPostTimeoutMs);
    if (networkManager.post(request, encode(assembleData())))
        postPending = true;
}

bool SessionStats::waitFor(int ms) const
{
    QElapsedTimer waited;
    waited.start();
    while (postPending) {
        if (waited.elapsed() > ms)
            return false;
        // onFinished runs from here; sleeping without processing events would leave postPending
        // set until the time is up.
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return true;
}

void SessionStats::onFinished(QNetworkReply* reply)
{
    // The reply is still emitting its signal's delivery chain, so it is deleted later, from the
    // event loop. Failed posts arrive here as well and also count as finished.
    reply->deleteLater();
    postPending = false;
}

void SessionStats::onDestroyed(QObject*) const
{
    if (!postPending)
        return;
    const QString text = "SessionStats has not been sent properly. Use SessionStats::waitFor()!";
    qdMultiline(text);
    fileWrite(errorFilePath(), text.toUtf8());
}
