// Packing of move records into texture memory, in the format the G-code shader decodes: per record one
// 8-byte move word (x, height, y quantised over the block's box, then head, drawing type and width code),
// then one 16-bit feed/time word per record.

#include "common/TarnAABBox.h"
#include "slicer/viewer/GCodeDrawer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

std::atomic<uint32_t> GCodeDrawer::timeCounter {0};

namespace {

// The logarithm the shader's codes are made with: the float's bit pattern read as a number.
inline float fastLog2(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return float(bits) * (1.0f / 8388608.0f) - 126.942696f;
}

// Rounded half away from zero into 0..255; 0 for a non-finite value. In double, v + 0.5 is exact for
// every float of 0..255, so truncating it rounds as std::round does, without the library call.
inline int byteCode(float v)
{
    if (!std::isfinite(v))
        return 0;
    return int(double(std::min(255.0f, std::max(0.0f, v))) + 0.5);
}

// std::round for a finite |v| below 2^62, without the library call (x86-64 has no rounding instruction
// before SSE4.1): the truncation and the part it drops are both exact in double.
inline int64_t roundHalfAway(double v)
{
    int64_t i = static_cast<int64_t>(v);
    const double dropped = v - double(i);
    if (dropped >= 0.5)
        ++i;
    else if (dropped <= -0.5)
        --i;
    return i;
}

// The low 16 bits of the rounded quantised coordinate; 0 where the value is not finite.
inline unsigned short quantise(float v, float origin, float scale)
{
    const double q = (double(v) - double(origin)) * double(scale);
    if (!std::isfinite(q))
        return 0;
    return static_cast<unsigned short>(roundHalfAway(std::min(2.0e9, std::max(-2.0e9, q))) & 0xFFFF);
}

// The counter advance of a move in 1/256 s; nothing at a feed rate of 0 or less.
inline uint32_t timeStep(float length, float f)
{
    if (!(f > 0))
        return 0;
    const double t = double(length) / (double(f) / 60.0) * 256.0;
    if (!(t > 0))
        return 0;
    // Compared before rounding: what lies just below INT_MAX rounds to it, the same result.
    return t >= double(INT_MAX) ? uint32_t(INT_MAX) : uint32_t(roundHalfAway(t));
}

// Inline for the packing loop, which calls them for every record.
inline int widthCodeOf(float w)
{
    if (!std::isfinite(w))
        return 0;
    return byteCode(16.0f * fastLog2(256.0f * w));
}

inline int feedCodeOf(float f, float feedAdd, float feedMul)
{
    if (!(f > 0))
        return 0;
    return byteCode(256.0f * feedMul * (fastLog2(f) + feedAdd));
}

} // namespace

int GCodeDrawer::widthCode(float w) { return widthCodeOf(w); }

int GCodeDrawer::feedCode(float f, float feedAdd, float feedMul) { return feedCodeOf(f, feedAdd, feedMul); }

void GCodeDrawer::encodeVTStateArray(const VTState* rec, unsigned short* moveWords, unsigned short* feedTimeWords,
    int n, const float origin[3], const float scale[3], float feedAdd, float feedMul)
{
    uint32_t counter = timeCounter.load(std::memory_order_relaxed);
    uint32_t advanced = 0;
    for (int i = 0; i < n; ++i) {
        const VTState& p = rec[i];
        const VTState& q = rec[i + 1];
        const float dE = std::max(q.e, 0.0f) - std::max(p.e, 0.0f);
        const int type = p.segType == 15 ? 15 : (dE > 0 ? (p.segType & 15) : 14);
        const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float w = type == 14 ? 0.05f : 0.9f * std::sqrt(dE / length);
        unsigned short* word = moveWords + 4 * i;
        word[0] = quantise(p.x, origin[0], scale[0]);
        word[1] = quantise(p.z, origin[1], scale[1]);
        word[2] = quantise(p.y, origin[2], scale[2]);
        word[3] = static_cast<unsigned short>(p.tool * 4096 + type * 256 + widthCodeOf(w));
        feedTimeWords[i]
            = static_cast<unsigned short>(((counter & 0xFF) << 8) | unsigned(feedCodeOf(p.f, feedAdd, feedMul)));
        const uint32_t step = timeStep(length, p.f);
        counter += step;
        advanced += step;
    }
    // Blocks packed at the same time overlap in their cycle positions, but no advance is lost.
    timeCounter.fetch_add(advanced, std::memory_order_relaxed);
}

void GCodeDrawer::makeVT(
    VTSegBlock& block, ZVTexMemManager& tm, std::recursive_mutex& allocMutex, QVector<VTState>* spent)
{
    QVector<VTState>& rec = block.records;
    const int n = rec.size();
    if (n < 2)
        return;
    TexMemPtr run;
    quint16* mem;
    {
        std::lock_guard<std::recursive_mutex> lock(allocMutex);
        mem = tm.alloc(n + (2 * n + 7) / 8, run);
    }
    VTState* r = rec.data();
    // Each move carries the feed rate of the line that made it.
    for (int i = 0; i + 1 < n; ++i)
        r[i].f = r[i + 1].f;

    TarnAABBox3 box(V3f(r[0].x, r[0].y, r[0].z), V3f(r[0].x, r[0].y, r[0].z));
    for (int i = 1; i < n; ++i) {
        const float p[3] = {r[i].x, r[i].y, r[i].z};
        for (int a = 0; a < 3; ++a) {
            box.min[a] = std::min(box.min[a], p[a]);
            box.max[a] = std::max(box.max[a], p[a]);
        }
    }
    r[n - 1].segType = 0;
    box.adjustSize(0.0001f, 0.0001f);
    const int axis[3] = {0, 2, 1}; // (x, height, y) from the machine's (x, y, z)
    float scale[3];
    for (int a = 0; a < 3; ++a) {
        block.origin[a] = box.min[axis[a]];
        float ext = box.max[axis[a]] - box.min[axis[a]];
        // Far from the origin the widening can vanish in float: such an axis keeps one value.
        if (!(ext > 0) || !std::isfinite(ext))
            ext = 0.0001f;
        block.extent[a] = ext;
        // The shader decodes value / 65535 x extent + origin.
        const float s = 65535.0f / ext;
        scale[a] = std::isfinite(s) ? s : 0.0f;
    }
    rec.append(rec.last());
    encodeVTStateArray(rec.constData(), mem, mem + 4 * n, n, block.origin, scale, kFeedAdd, kFeedMul);

    block.records.clear();
    // Before the packed flag: from then on the drawing thread may empty the block's records.
    if (spent)
        *spent = std::move(block.records);
    block.run = run;
    block.moveCount = n - 1;
    block.packed.store(true, std::memory_order_release);
}
