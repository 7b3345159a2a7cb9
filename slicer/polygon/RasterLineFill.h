#pragma once
// Raster line fill: covers the set pixels of a 1-bit mask with parallel straight lines and chains
// the pieces into tool paths.
//
// Scan lines are traced with a 16.16 fixed-point line walk that skips uniform 16 x 16 blocks with
// the help of the mask's mini-map; every run of set pixels becomes a segment whose ends are filed
// in a 32 x 32 grid of SegBlocks; the segments are then chained by nearest end (taxicab distance).
// Coordinates are mask pixels, x along a row.
//
// The walk reads a pixel or a mini-map byte only after checking it lies inside the raster:
// anything outside counts as clear (a mixed block for the mini-map). Lines handed to it by the
// fill are clipped to the mask; other callers clip their segments to the raster first.

#include "common/SegType.h"
#include "common/TarnAABBox.h"
#include "common/TarnVector.h"
#include "slicer/geometry/Plane.h"

#include <QString>
#include <QVector>

#include <cmath>
#include <cstdint>

class PolyLine;
class PolyLines;

// 16.16 fixed point of the line walk and the mini-map block geometry.
extern float fixMul; // 65536
extern float fixMulInv; // 1 / fixMul
extern int blockSh; // 4
extern int blockSize; // 16
extern int blockMask; // -blockSize
extern int fixBlockSh; // blockSh + 16
extern int fixBlockMask; // -blockSize << 16

struct SegEnd
{
    int id = 0; // the segment's number; both ends carry it
    V2f pt;
    int16_t otherBlock = 0; // block of the other end
    int16_t type = 0; // SegType in the low byte
};
static_assert(sizeof(SegEnd) == 16, "SegEnd is 16 bytes");

struct SegBlock
{
    QVector<SegEnd> segs; // insertion order until a removal swaps the last entry into a hole

    int findSegById(int id) const; // index or -1
    // Index of the entry nearest to pos (taxicab) strictly below best, which is lowered; -1 if none.
    int findNearestSeg(const V2f& pos, float& best) const;
    void removeSegById(int index); // by index: the last entry moves into its place
};

using SegGrid = SegBlock[1024]; // row * 32 + column

// An all-empty grid for the zig-zag fill, which never files into it.
extern SegBlock dummySegGrid[1024];

struct LineFillState
{
    SegBlock* grid = nullptr;
    int* idCounter = nullptr;
    Plane1* mask = nullptr;
    Plane8* miniMap = nullptr; // made on first use
    Plane8 miniMapData;
    SegType type = SegType::Unknown;
    float minLen = 0;
    V2f cellScale;
    Seg2fVect segs; // output of the list form

    void ensureMiniMap();
};

// Fills the mask and appends the chained polylines to out. Nothing happens with directions < 1
// or a spacing that is not a positive number, or one so small that the lines would not be
// countable (more than 10^8 per direction).
void lineFill_Infill(PolyLines& out, float joinDist, Plane1& mask, SegType type, float spacing, float angle,
    int directions, float minLen, int lineCount, float lineSpacing);
void lineFill_Infill(SegBlock (&grid)[1024], int& idCounter, Plane1& mask, SegType type, float spacing, float angle,
    int directions, float minLen, int lineCount, float lineSpacing);
// Chains every segment of the grid into polylines appended to out; empties the grid.
void optimizeSegGrid(float joinDist, PolyLines& out, SegBlock (&grid)[1024], const TarnVector2T<int, false>& size);
PolyLine findAndRemoveNearestSeg(
    SegBlock (&grid)[1024], const V2f& pos, const V2f& cellScale, float goodEnough, float maxDist);
PolyLine findAndRemoveNearestSeg_test(SegBlock (&grid)[1024], const V2f& pos, int width, int height, float goodEnough);
// The zig-zag shell fill (one direction).
void lineFill_HShell(PolyLines& out, Plane1& mask, SegType type, float spacing, float angle, float minLen, float joinDist);
QString dumpSegGrid(SegBlock (&grid)[1024]);

// Runs of set pixels of the segment p-q on the mask: onRun(start, end) for each, in walk order (from
// the end with the smaller major coordinate). Transition points are (i + f, m / 65536) with the major
// coordinate first; a run open at the end closes at the walk's end point. miniMap may be null.
// The caller passes a segment inside the raster or accepts that outside pixels read as clear.
template <class OnRun> void lineWalk(const Plane1& mask, const Plane8* miniMap, V2f p, V2f q, OnRun onRun);

// ---- implementation of the walk ----
namespace linewalk_detail {
inline int miniByte(const Plane8* mm, int bx, int by)
{
    if (!mm || bx < 0 || by < 0 || bx >= mm->width || by >= mm->height)
        return 128;
    return mm->data[size_t(by) * mm->width + bx];
}
inline bool maskPix(const Plane1& mask, int x, int y)
{
    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
        return false;
    return mask.getPix(y * mask.width + x) != 0;
}
} // namespace linewalk_detail

template <class OnRun> void lineWalk(const Plane1& mask, const Plane8* miniMap, V2f p, V2f q, OnRun onRun)
{
    using namespace linewalk_detail;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y))
        return;
    // Coordinates far outside any raster would overflow the fixed-point walk.
    const float lim = 1e8f;
    if (std::fabs(p.x) > lim || std::fabs(p.y) > lim || std::fabs(q.x) > lim || std::fabs(q.y) > lim)
        return;
    const bool xMajor = std::fabs(q.x - p.x) >= std::fabs(q.y - p.y);
    auto major = [xMajor](const V2f& v) { return xMajor ? v.x : v.y; };
    auto minor = [xMajor](const V2f& v) { return xMajor ? v.y : v.x; };
    if (major(q) < major(p))
        std::swap(p, q);
    const float s = major(p), e = major(q);
    int i = int(s + 0.5f);
    const int stop = int(e + 0.5f);
    const float f = s - float(int(s + 0.5f)) - 0.5f;
    const float dMajor = std::fabs(e - s);
    // 64-bit carrier of the 16.16 minor coordinate: the same values, no overflow on wide rasters.
    int64_t m = int64_t(minor(p) * fixMul);
    const int64_t slope = dMajor > 0 ? int64_t((1.0f / dMajor) * (minor(q) - minor(p)) * fixMul) : 0;
    auto point = [&](int at, int64_t mm) {
        const float a = float(at) + f, b = float(mm) * fixMulInv;
        return xMajor ? V2f(a, b) : V2f(b, a);
    };
    auto pixel = [&](int at, int64_t mm) {
        const int64_t mi = mm >> 16;
        if (mi < INT32_MIN || mi > INT32_MAX)
            return false;
        return xMajor ? maskPix(mask, at, int(mi)) : maskPix(mask, int(mi), at);
    };
    auto block = [&](int at, int64_t mm) {
        const int64_t mb = (mm >> 16) >> blockSh;
        if (mb < INT32_MIN || mb > INT32_MAX)
            return 128;
        const int ab = at >> blockSh;
        return xMajor ? miniByte(miniMap, ab, int(mb)) : miniByte(miniMap, int(mb), ab);
    };
    bool on = false;
    V2f runStart;
    auto change = [&](bool v, int at, int64_t mm) {
        if (v == on)
            return;
        on = v;
        if (v)
            runStart = point(at, mm);
        else
            onRun(runStart, point(at, mm));
    };
    while (i < stop) {
        const int spanEnd = std::min(stop, (i & blockMask) + blockSize);
        const int len = spanEnd - i;
        const int v = block(i, m);
        bool uniform = false;
        if (v != 128) {
            const int64_t mEnd = m + slope * (len - 1);
            if (((mEnd >> fixBlockSh) == (m >> fixBlockSh)))
                uniform = true;
            else {
                const int64_t nb = ((m >> 16) + (slope > 0 ? blockSize : -blockSize));
                const int64_t nbb = nb >> blockSh;
                const int ab = i >> blockSh;
                const int nv = (nbb < INT32_MIN || nbb > INT32_MAX)
                    ? 128
                    : (xMajor ? miniByte(miniMap, ab, int(nbb)) : miniByte(miniMap, int(nbb), ab));
                uniform = nv == v;
            }
        }
        if (uniform) {
            change(v == 255, i, m);
            m += slope * len;
            i = spanEnd;
            continue;
        }
        for (; i < spanEnd; ++i, m += slope)
            change(pixel(i, m), i, m);
    }
    if (on)
        onRun(runStart, q);
}
