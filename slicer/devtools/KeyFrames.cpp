/*
 * Maps a time on the flight to a camera, layer and line, and stores the key list as fixed-size
 * binary records. interpolate turns one clamped time into two positions: a virtual-frame index
 * that drives the B-spline for the camera, and a fractional key index that drives the linear blend
 * of layer and line. Both walks accumulate the same durations, so they agree on which segment
 * holds a time. The helpers at namespace level know nothing of key frames and reach their inputs
 * through a getter or a vector. Loading checks every record before the caller's list is replaced.
 */
#include "slicer/devtools/KeyFrames.h"

#include "common/utils.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {
// Float to int toward zero, saturating: a blend of corrupt layer numbers must not overflow.
int truncated(float v)
{
    // Only NaN differs from itself; it becomes 0, since converting it to int is undefined.
    if (!(v == v))
        return 0;
    // 2147483520 is the largest float below 2^31; the next one no longer fits an int.
    if (v >= 2147483520.0f)
        return INT_MAX;
    if (v <= -2147483648.0f)
        return INT_MIN;
    return int(v);
}

int rounded(float v) { return truncated(std::round(v)); }
} // namespace

float KeyFrames::duration() const
{
    float sum = 0;
    for (int i = 0; i + 1 < count(); ++i)
        sum += at(i).duration;
    return sum;
}

int KeyFrames::virtualSegSize(int i) const
{
    const float d = at(i).duration;
    // Written as a negated comparison so that NaN lands here too: NaN gives 1, a huge or infinite
    // duration the maximum.
    if (!(d < float(maxVirtualSegSize)))
        return d == d ? maxVirtualSegSize : 1;
    // 2.5 gives 3 frames; 0.2 rounds to 0 and is lifted to 1, which keeps the division by this
    // size in virtualKeyFrame valid.
    return std::max(1, int(std::round(d)));
}

int KeyFrames::virtualCount() const
{
    if (isEmpty())
        return 0;
    // Summed in 64 bits: 24856 segments of the maximum size already exceed an int.
    long long n = 1;
    for (int i = 0; i + 1 < count(); ++i)
        n += virtualSegSize(i);
    return int(std::min<long long>(n, INT_MAX));
}

KeyFrame KeyFrames::lerpKeyFrame(const KeyFrame& a, const KeyFrame& b, float t)
{
    KeyFrame r;
    r.camera = mLerp(a.camera, b.camera, t, true);
    r.layer = truncated(float(b.layer) * t + float(a.layer) * (1 - t));
    r.linePos = truncated(float(b.linePos) * t + float(a.linePos) * (1 - t));
    return r;
}

KeyFrame KeyFrames::virtualKeyFrame(int v) const
{
    if (isEmpty())
        raiseError("KeyFrames::virtualKeyFrame(): no keyframes");
    if (v < 0)
        return last();
    // Peels whole segments off v. With sizes 2 and 3, v = 3 leaves 1 in the second segment, a
    // third of the way to the last key; v = 5 runs out and gives the last key.
    for (int i = 0; i + 1 < count(); ++i) {
        const int f = virtualSegSize(i);
        if (v < f)
            return lerpKeyFrame(at(i), at(i + 1), float(v) / float(f));
        v -= f;
    }
    return last();
}

float KeyFrames::virtualIndexFromTime(float t) const
{
    if (!(t > 0) || count() < 2)
        return 0;
    float start = 0;
    float virtualStart = 0;
    for (int i = 0; i + 1 < count(); ++i) {
        const float d = at(i).duration;
        // A segment of zero duration can never satisfy both comparisons, so the division by d is
        // not reached for it. With durations 2.4 and 3 (sizes 2 and 3), t = 3.9 gives 2 + 3 * 1.5
        // / 3 = 3.5.
        if (start <= t && t < start + d)
            return virtualStart + float(virtualSegSize(i)) * (t - start) / d;
        start += d;
        virtualStart += float(virtualSegSize(i));
    }
    return float(virtualCount() - 1);
}

float KeyFrames::keyIndexFromTime(float t) const
{
    if (t < 0 || isEmpty() || t != t)
        return 0;
    // Also answers for a single key, whose timeline has length 0, with index 0.
    if (t >= duration())
        return float(count() - 1);
    float start = 0;
    for (int i = 0; i + 1 < count(); ++i) {
        const float d = at(i).duration;
        if (start <= t && t < start + d)
            return float(i) + (t - start) / d;
        start += d;
    }
    // Reached when no segment claims t, for instance after a NaN duration.
    return 0;
}

float KeyFrames::timeAtKey(int k) const
{
    if (isEmpty())
        return 0;
    k = std::clamp(k, 0, count() - 1);
    float sum = 0;
    for (int i = 0; i < k; ++i)
        sum += at(i).duration;
    return sum;
}

int KeyFrames::nearestKeyIndex(float t) const
{
    if (isEmpty())
        return -1;
    return std::clamp(rounded(keyIndexFromTime(t)), 0, count() - 1);
}

KeyFrame KeyFrames::interpolate(float t) const
{
    if (isEmpty())
        raiseError("KeyFrames::interpolate(): no keyframes");
    const float c = t > 0 ? std::min(t, duration()) : 0.0f;
    const float vi = virtualIndexFromTime(c);
    const float ki = keyIndexFromTime(c);
    KeyFrame r;
    r.camera = mInterpBSP([this](int i) { return virtualKeyFrame(i).camera; }, virtualCount(), vi);
    r.layer = iInterpLinear([this](int i) { return int(at(i).layer); }, count(), ki);
    r.linePos = iInterpLinear([this](int i) { return int(at(i).linePos); }, count(), ki);
    return r;
}

float BSP_B0(float t) { return (1 - t) * (1 - t) * (1 - t) / 6; }
float BSP_B1(float t) { return (3 * t * t * t - 6 * t * t + 4) / 6; }
float BSP_B2(float t) { return (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6; }
float BSP_B3(float t) { return t * t * t / 6; }

M44f mInterpBSP(const std::function<M44f(int)>& get, int n, float t)
{
    if (n <= 0)
        return identityM44f();
    // Stretches t from [0, n - 1] to [-2, n]. At u = -2 the indices -2, -1, 0 clamp to the first
    // matrix and the fourth weight is 0, so the curve starts exactly there; at u = n all four
    // clamp to the last. A single matrix skips the division by zero.
    float u = n >= 2 ? float(n + 2) * (t / float(n - 1)) - 2 : t;
    // Beyond these the clamped indices no longer change; a NaN parameter stands at the start.
    u = u == u ? std::clamp(u, -3.0f, float(n) + 1) : -2.0f;
    // Floor, not truncation, because u starts negative: -1.5 must split into -2 and 0.5 to keep
    // the fraction in [0, 1).
    const float d = std::floor(u);
    const float f = u - d;
    const int di = int(d);
    auto at = [&](int i) { return get(std::clamp(i, 0, n - 1)); };
    // The four weights sum to 1; at f = 0.5 they are 1/48, 23/48, 23/48 and 1/48.
    M44f m = at(di) * BSP_B0(f);
    m = m + at(di + 1) * BSP_B1(f);
    m = m + at(di + 2) * BSP_B2(f);
    m = m + at(di + 3) * BSP_B3(f);
    // A weighted sum of rotations is in general no rotation, so the axes must be repaired after
    // the last term.
    m.repairRotation(false);
    return m;
}

M44f mInterpLinear(const QVector<M44f>& ms, float t)
{
    const int n = ms.size();
    if (n == 0)
        return identityM44f();
    const int d = std::clamp(truncated(t), 0, n - 1);
    const int e = std::clamp(d + 1, 0, n - 1);
    M44f m = mLerp(ms[d], ms[e], t - float(d), true);
    m.repairRotation(false);
    return m;
}

int iInterpLinear(const std::function<int(int)>& get, int n, float t)
{
    if (n <= 0)
        return 0;
    // Only the index is clamped, not the fraction, so t is expected within [0, n - 1], as
    // interpolate supplies it.
    const int c = std::clamp(truncated(t), 0, n - 1);
    const float a = float(get(c));
    const float b = float(get(std::clamp(c + 1, 0, n - 1)));
    const float f = t - float(c);
    // Rounds where lerpKeyFrame truncates: halfway between 10 and 13 gives 12, not 11.
    return rounded(b * f + (1 - f) * a);
}

namespace {
constexpr int recordSize = int(sizeof(KeyFrame));

void putFloat(char*& out, float v)
{
    // The bits are copied rather than cast, which avoids aliasing trouble, and then stored in a
    // byte order independent of the machine.
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian(bits, out);
    out += 4;
}

float takeFloat(const char*& in)
{
    const quint32 bits = qFromLittleEndian<quint32>(in);
    in += 4;
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}
} // namespace

QByteArray keyFramesToBytes(const KeyFrames& frames)
{
    QByteArray out(frames.size() * recordSize, '\0');
    char* p = out.data();
    // The field order here must match keyFramesFromBytes, and the bytes written per key must add
    // up to recordSize.
    for (const KeyFrame& k : frames) {
        putFloat(p, k.duration);
        for (float e : k.camera.e)
            putFloat(p, e);
        qToLittleEndian(k.layer, p);
        qToLittleEndian(k.linePos, p + 4);
        p += 8;
    }
    return out;
}

bool keyFramesFromBytes(const QByteArray& bytes, KeyFrames& frames, QString* error)
{
    const int n = bytes.size() / recordSize;
    KeyFrames read;
    read.resize(n);
    const char* p = bytes.constData();
    for (int i = 0; i < n; ++i) {
        KeyFrame& k = read[i];
        k.duration = takeFloat(p);
        bool finite = std::isfinite(k.duration);
        for (float& e : k.camera.e) {
            e = takeFloat(p);
            finite = finite && std::isfinite(e);
        }
        k.layer = qFromLittleEndian<qint32>(p);
        k.linePos = qFromLittleEndian<qint32>(p + 4);
        p += 8;
        if (!finite || k.duration < 0) {
            if (error)
                *error = QString("Key frame %1 of %2 holds %3")
                             .arg(i + 1)
                             .arg(n)
                             .arg(finite ? "a negative duration" : "a number that is not finite");
            return false;
        }
    }
    // Assigned only once every record has passed, so a bad record late in the file cannot leave a
    // half-read list.
    frames = read;
    return true;
}

QString keyFramesFilePath() { return appDataPath() + "keyframes.dat"; }

bool loadKeyFramesFile(KeyFrames& frames, QString* error)
{
    QFile file(keyFramesFilePath());
    if (!file.exists()) {
        frames.clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return keyFramesFromBytes(file.readAll(), frames, error);
}

bool saveKeyFramesFile(const KeyFrames& frames, QString* error)
{
    // QSaveFile does not create folders, so the folder must exist before open.
    fileCreateDirFor(keyFramesFilePath());
    QSaveFile file(keyFramesFilePath());
    const QByteArray bytes = keyFramesToBytes(frames);
    // The old file is replaced only by commit; after a short or failed write the new data is
    // discarded and the previous flight stays.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
