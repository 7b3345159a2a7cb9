#include "slicer/geometry/RasterFill.h"

#include "slicer/geometry/Plane.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

unsigned char ms4x4NonZeroTable[4096];
unsigned char ms4x4PositiveTable[4096];
bool ms4x4TablesInitialized = false;
unsigned char ms4x4XorTable[16 * 65536];
bool ms4x4XorTableInitialized = false;

namespace {

std::once_flag counterTablesOnce;

// Clears a mark buffer (16-byte aligned, size a multiple of 16) with the fill kernel, in parallel
// slices: at 2048 x 2048 pixels the buffer is 16 MiB, too much for one thread ahead of the sweep.
void clearMarks(unsigned char* data, int size)
{
    constexpr int slice = 1 << 16;
    const int slices = (size + slice - 1) / slice;
#pragma omp parallel for schedule(static)
    for (int i = 0; i < slices; ++i)
        SSE_fastMemset16_SYSV(data + size_t(i) * slice, 0, std::min(slice, size - i * slice));
}
std::once_flag xorTableOnce;

// Sub-sample coordinates are computed in float and converted to int; anything beyond this is far outside
// every plane, and clamping keeps the conversion defined for any input.
constexpr float coordLimit = 1.0e9f;

inline int toSub(float v) { return int(std::roundf(std::min(std::max(v, -coordLimit), coordLimit))); }

// The sub-sample rows a segment marks, clipped to the plane, and the running x on each of them: x is
// accumulated step by step from the first end point exactly as the unclipped walk does, so a segment
// inside the plane gives the same marks either way.
template <class Mark>
void walkSegment(const Seg2f& s, const TarnAABBox2& box, float sx, float sy, int rows, Mark&& mark)
{
    const float fx0 = (s.a.x - box.min.x) * sx, fy0 = (s.a.y - box.min.y) * sy;
    const float fx1 = (s.b.x - box.min.x) * sx, fy1 = (s.b.y - box.min.y) * sy;
    if (!std::isfinite(fx0) || !std::isfinite(fy0) || !std::isfinite(fx1) || !std::isfinite(fy1))
        return;
    const int Y0 = toSub(fy0), Y1 = toSub(fy1);
    if (Y0 == Y1)
        return;
    const int X0 = toSub(fx0), X1 = toSub(fx1);
    const int n = std::abs(Y1 - Y0);
    const float dx = float(X1 - X0) / float(n);
    const int dir = Y1 > Y0 ? 1 : -1;
    const int sign = dir > 0 ? 0 : 1;
    // Upward the rows Y0+1 .. Y1 use x after 1 .. n steps; downward the rows Y0 .. Y1+1 after 0 .. n-1.
    int iFirst = dir > 0 ? 1 : 0, iLast = dir > 0 ? n : n - 1;
    if (dir > 0) {
        iFirst = std::max(iFirst, -Y0);
        iLast = std::min(iLast, rows - 1 - Y0);
    } else {
        iFirst = std::max(iFirst, Y0 - (rows - 1));
        iLast = std::min(iLast, Y0);
    }
    if (iFirst > iLast)
        return;
    float xf = float(X0);
    if (iFirst == 1)
        xf = xf + dx;
    else if (iFirst > 1)
        xf = xf + dx * float(iFirst);
    for (int i = iFirst; i <= iLast; ++i) {
        mark(toSub(xf), Y0 + dir * i, sign);
        xf = xf + dx;
    }
}

// Runs row(y) for rows 0..h-1 across the threads; row tells whether its scanline ended with its
// crossings unbalanced. With stopAfterBadRow a thread skips the rest of its rows after such a row.
// True when any row was unbalanced.
template <class Row> bool scanRows(int h, bool stopAfterBadRow, Row row)
{
    bool bad = false;
#pragma omp parallel reduction(|| : bad)
    {
        bool seen = false;
#pragma omp for schedule(static)
        for (int y = 0; y < h; ++y) {
            if (seen && stopAfterBadRow)
                continue;
            if (row(y))
                seen = true;
        }
        bad = bad || seen;
    }
    return bad;
}

} // namespace

void _initMs4x4Table(bool nonZero, unsigned char (&table)[4096])
{
    for (int i = -8; i <= 7; ++i)
        for (int m = 0; m < 256; ++m) {
            int r = i;
            int covered = 0;
            for (int c = 0; c < 4; ++c) {
                r += ((m >> (2 * c)) & 1) - ((m >> (2 * c + 1)) & 1);
                covered += nonZero ? (r != 0) : (r > 0);
            }
            table[(m << 4) | (i & 15)] = (unsigned char)((covered + (r - i) * 16) & 0xFF);
        }
}

void initMs4x4Tables()
{
    std::call_once(counterTablesOnce, [] {
        _initMs4x4Table(true, ms4x4NonZeroTable);
        _initMs4x4Table(false, ms4x4PositiveTable);
        std::atomic_thread_fence(std::memory_order_release);
        ms4x4TablesInitialized = true;
    });
}

void initMs4x4XorTable()
{
    std::call_once(xorTableOnce, [] {
        for (int s = 0; s < 16; ++s)
            for (int m = 0; m < 65536; ++m) {
                int state = 0, covered = 0;
                for (int k = 0; k < 4; ++k) {
                    int in = (s >> k) & 1;
                    for (int c = 0; c < 4; ++c) {
                        in ^= (m >> (4 * k + c)) & 1;
                        covered += in;
                    }
                    state |= in << k;
                }
                ms4x4XorTable[(s << 16) | m] = (unsigned char)(state | (std::min(covered, 15) << 4));
            }
        std::atomic_thread_fence(std::memory_order_release);
        ms4x4XorTableInitialized = true;
    });
}

void put4x4Pix(unsigned int* marks, int w, int x, int y, int sign)
{
    for (; x >= 0; --x) {
        unsigned int& word = marks[(y >> 2) * w + (x >> 2)];
        const unsigned int bit = 1u << ((x & 3) * 2 + (y & 3) * 8 + sign);
        if (!(word & bit)) {
            word |= bit;
            return;
        }
    }
}

bool Plane8::fromSegs3(const Seg2fVect& segs, TarnAABBox2 box, Plane1& work, bool nonZero, bool stopAfterBadRow) const
{
    initMs4x4Tables();
    const int w = width, h = height;
    work.alloc({32 * w, h});
    clearMarks(work.data, work.size);
    if (w <= 0 || h <= 0)
        return false;
    unsigned int* marks = reinterpret_cast<unsigned int*>(work.data);
    const float sx = float(4 * w) / (box.max.x - box.min.x);
    const float sy = float(4 * h) / (box.max.y - box.min.y);
    const int subRows = 4 * h, subCols = 4 * w;
    // Crossings left of the plane start a sub-row's counter; those right of it only settle its balance.
    std::vector<int> leftCarry(size_t(subRows), 0), rightCarry(size_t(subRows), 0);
    for (const Seg2f& s : segs)
        walkSegment(s, box, sx, sy, subRows, [&](int X, int Y, int sign) {
            if (X < 0)
                leftCarry[size_t(Y)] += sign ? -1 : 1;
            else if (X >= subCols)
                rightCarry[size_t(Y)] += sign ? -1 : 1;
            else
                put4x4Pix(marks, w, X, Y, sign);
        });

    const unsigned char* table = nonZero ? ms4x4NonZeroTable : ms4x4PositiveTable;
    unsigned char* out = data;
    return scanRows(h, stopAfterBadRow, [&](int y) {
        int ctr[4];
        for (int k = 0; k < 4; ++k)
            ctr[k] = leftCarry[size_t(4 * y + k)];
        const unsigned int* row = marks + size_t(y) * w;
        unsigned char* pix = out + size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            const unsigned int M = row[x];
            int covered = 0;
            for (int k = 0; k < 4; ++k) {
                const int idx = int(((M >> (8 * k)) & 0xFF) << 4) | (std::min(std::max(ctr[k], -8), 7) & 15);
                const signed char v = static_cast<signed char>(table[idx]);
                covered += v & 15;
                ctr[k] += v >> 4;
            }
            pix[x] = (unsigned char)std::min(16 * covered, 255);
        }
        for (int k = 0; k < 4; ++k)
            if (ctr[k] + rightCarry[size_t(4 * y + k)] != 0)
                return true;
        return false;
    });
}

bool Plane8::fromSegs2(const Seg2fVect& segs, TarnAABBox2 box, Plane1& work, bool stopAfterBadRow) const
{
    initMs4x4XorTable();
    const int w = width, h = height;
    work.alloc({16 * w, h});
    clearMarks(work.data, work.size);
    if (w <= 0 || h <= 0)
        return false;
    uint16_t* marks = reinterpret_cast<uint16_t*>(work.data);
    const float sx = float(4 * w) / (box.max.x - box.min.x);
    const float sy = float(4 * h) / (box.max.y - box.min.y);
    const int subRows = 4 * h, subCols = 4 * w;
    // Parity of the crossings left (starting state) and right (end balance) of the plane per sub-row.
    std::vector<uint8_t> leftToggle(size_t(subRows), 0), rightToggle(size_t(subRows), 0);
    for (const Seg2f& s : segs)
        walkSegment(s, box, sx, sy, subRows, [&](int X, int Y, int) {
            if (X < 0)
                leftToggle[size_t(Y)] ^= 1;
            else if (X >= subCols)
                rightToggle[size_t(Y)] ^= 1;
            else
                marks[size_t(Y >> 2) * w + (X >> 2)] ^= uint16_t(1u << ((X & 3) + 4 * (Y & 3)));
        });

    static const unsigned char emptyValue[16]
        = {0, 64, 64, 128, 64, 128, 128, 192, 64, 128, 128, 192, 128, 192, 192, 255};
    unsigned char* out = data;
    return scanRows(h, stopAfterBadRow, [&](int y) {
        int state = 0;
        for (int k = 0; k < 4; ++k)
            state |= leftToggle[size_t(4 * y + k)] << k;
        const uint16_t* row = marks + size_t(y) * w;
        unsigned char* pix = out + size_t(y) * w;
        int x = 0;
        for (; x + 4 <= w; x += 4) {
            uint64_t four;
            std::memcpy(&four, row + x, 8);
            if (four == 0) {
                const uint32_t v = emptyValue[state] * 0x01010101u;
                std::memcpy(pix + x, &v, 4);
                continue;
            }
            for (int j = 0; j < 4; ++j) {
                const unsigned char e = ms4x4XorTable[(state << 16) | row[x + j]];
                pix[x + j] = e & 0xF0;
                state = e & 15;
            }
        }
        for (; x < w; ++x) { // a width that is not a multiple of 4
            const unsigned char e = ms4x4XorTable[(state << 16) | row[x]];
            pix[x] = e & 0xF0;
            state = e & 15;
        }
        int endState = state;
        for (int k = 0; k < 4; ++k)
            endState ^= rightToggle[size_t(4 * y + k)] << k;
        return endState != 0;
    });
}
