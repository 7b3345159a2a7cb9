/*
 * Integer, colour, text and time helpers that compute their results from their arguments, followed
 * by a small pseudo-random generator that keeps global state. The colour blends are all built on
 * one per-channel helper, and the two byte-array functions are counterparts that view memory and
 * fill it. Callers of the generator share one sequence through randSeed, so each draw changes what
 * the next caller gets.
 */
#include "common/values.h"

#include "common/utils.h"

#include <QLocale>
#include <QObject>
#include <QTime>

#include <cmath>
#include <cstring>

int alignUp(int value, int step)
{
    // For step 8, 17 becomes 24 and stays 24, while 16 becomes 23 and drops back to 16. The sum
    // must fit in an int.
    int s = value + step - 1;
    return s - s % step;
}

// 341 * 3 is 1023, so modulo 1024 three more in value lowers the masked number by just 1, and each
// remainder stays within its own third of the range. For 5: 2004 & 1023 is 980, and 980 * 192 >>
// 16 is 2.
int modulo3_8bit(int value) { return (((value * 341 + 299) & 1023) * 192) >> 16; }

int cmp(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }

bool sameText(const QString& a, const QString& b) { return cmp(a, b) == 0; }

namespace {

quint32 lerpChannel(quint32 a, quint32 b, unsigned t, int shift)
{
    quint32 ca = (a >> shift) & 0xFF;
    quint32 cb = (b >> shift) & 0xFF;
    // The weights add up to 256, so a channel peaks at 255 and cannot spill into its neighbour.
    // Blending 100 and 200 with t = 64 gives 32000 >> 8 = 125.
    return ((ca * (256 - t) + cb * t) >> 8) << shift;
}

} // namespace

quint32 rgbLerp(quint32 a, quint32 b, unsigned t)
{
    return lerpChannel(a, b, t, 0) | lerpChannel(a, b, t, 8) | lerpChannel(a, b, t, 16);
}

quint32 rgbaLerp(quint32 a, quint32 b, unsigned t) { return rgbLerp(a, b, t) | lerpChannel(a, b, t, 24); }

int rgbSAD(int a, int b)
{
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        sum += std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF));
    return sum;
}

int countBits(int value)
{
    // Per nibble, then per byte, then per half word.
    quint32 v = quint32(value);
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0Fu;
    v = v + (v >> 8);
    v = v + (v >> 16);
    // The higher bytes still hold partial sums; six bits are enough for the largest count, 32.
    return int(v & 0x3F);
}

QString secondsToStr(float seconds)
{
    if (std::isnan(seconds))
        seconds = 0;
    const float days = std::floor(seconds / 86400.0f);
    // The clock part wraps at 24 hours; taking the remainder first keeps large durations defined.
    double whole = std::trunc(double(seconds));
    const double rem = std::fmod(whole, 86400.0);
    // An infinite duration has a NaN remainder, which must not be converted to int. For 90061
    // seconds the remainder is 3661, giving "1 days, 1:01:01".
    const int secs = std::isfinite(rem) ? int(rem) : 0;
    const QTime time = QTime(0, 0, 0, 0).addSecs(secs);
    QString s;
    if (days >= 1)
        s = QString::number(double(days), 'f', 0) + " " + QObject::tr("days") + ", ";
    s += QString::number(time.hour()) + ":" + QString::number(time.minute()).rightJustified(2, '0') + ":"
        + QString::number(time.second()).rightJustified(2, '0');
    return s;
}

QString clockTimeToStr(const QTime& time, const QString& languageId)
{
    if (!time.isValid())
        return QString();
    // The language the user reads, never the system's own locale: a German interface on an English system
    // still reads "16:47".
    const QLocale language(languageId);
    // QLocale falls back to the C locale for an id it does not recognise, so such ids also get the
    // 12-hour form.
    if (languageId.isEmpty() || language.language() == QLocale::English || language.language() == QLocale::C)
        return QLocale::c().toString(time, QStringLiteral("h:mm ap"));
    return language.toString(time, QLocale::ShortFormat);
}

QByteArray toByteArray(const void* begin, const void* end)
{
    if (!begin || begin == end)
        return {};
    const char* b = static_cast<const char*>(begin);
    return QByteArray::fromRawData(b, int(static_cast<const char*>(end) - b));
}

void strToData(const QByteArray& bytes, void* begin, void* end)
{
    if (bytes.size() != static_cast<char*>(end) - static_cast<char*>(begin))
        raiseError("strToData() size mismatch error.");
    // memcpy must not be given null pointers, even for zero bytes.
    if (!bytes.isEmpty())
        std::memcpy(begin, bytes.constData(), size_t(bytes.size()));
}

quint32 randSeed = 0;
quint32 dayRandomBase = 0;

quint32 nextRandom(quint32 state) { return state * 134775813u + 1u; }

quint32 random(quint32 n)
{
    randSeed = nextRandom(randSeed);
    // Scaling by the high bits needs the 64-bit product. From seed 0 the second state is
    // 134775814, so random(100) then gives 3.
    return quint32((quint64(n) * randSeed) >> 32);
}

quint32 randomize(quint32& state)
{
    const QTime t = QTime::currentTime();
    // The date plays no part, and the sums wrap modulo 2^32.
    state = dayRandomBase + quint32(t.hour()) * 47832321u + quint32(t.minute()) * 64321943u
        + quint32(t.second()) * 5438823u + quint32(t.msec()) * 3928141u;
    return state;
}

quint32 randomize() { return randomize(randSeed); }

quint32 dayRandom(quint32 n) { return dayRandomBase % n; }
