// Contour tracing gives the same outlines, start points and order for any thread count and timing,
// also when one contour runs through many separate regions of mixed blocks.

#include "slicer/geometry/ContourTrace.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <cstring>

namespace {

void fillRect(Plane8& p, int x0, int y0, int x1, int y1, unsigned char v) // inclusive
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            p.data[y * p.width + x] = v;
}

// A square whose edges lie on block borders, with small bumps out of every edge and notches into the
// edges of a square hole. Each bump or notch makes one block mixed, and the blocks between them are
// uniform, so every outline runs through many regions and, with several threads, many ranges.
Plane8 bumpySquare()
{
    Plane8 r(320, 320);
    std::memset(r.data, 0, size_t(r.size));
    fillRect(r, 32, 32, 287, 287, 255);
    fillRect(r, 128, 128, 191, 191, 0);
    for (int k = 0; k < 5; ++k) {
        const int a = 40 + 48 * k; // one bump per third block along each edge
        fillRect(r, a, 27, a + 5, 31, 255);
        fillRect(r, a, 288, a + 5, 292, 255);
        fillRect(r, 27, a + 3, 31, a + 7, 255);
        fillRect(r, 288, a + 3, 292, a + 7, 255);
    }
    for (int k = 0; k < 2; ++k) {
        const int a = 133 + 32 * k;
        fillRect(r, a, 128, a + 4, 131, 255);
        fillRect(r, 188, a, 191, a + 4, 255);
    }
    return r;
}

// 14 x 14 separate squares, so the block labels wrap after 127 and lists hold several regions, with a
// long bumpy bar whose outline links the regions of one row of blocks.
Plane8 manyRegions()
{
    Plane8 r(704, 720);
    std::memset(r.data, 0, size_t(r.size));
    for (int gy = 0; gy < 14; ++gy)
        for (int gx = 0; gx < 14; ++gx)
            fillRect(r, 20 + 48 * gx, 20 + 48 * gy, 27 + 48 * gx + gy % 3, 29 + 48 * gy, 255);
    fillRect(r, 32, 688, 671, 703, 255);
    for (int k = 0; k < 13; ++k)
        fillRect(r, 40 + 48 * k, 684, 45 + 48 * k, 687, 255);
    return r;
}

PolyLines traceWith(int threads, Plane8& raster, Plane8& minimap, Plane1& visited)
{
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    PolyLines out = contourDetect3(raster, minimap, visited, SegType::Raft, 0.01f);
    omp_set_num_threads(before);
    return out;
}

} // namespace

TEST(ContourTraceDeterminism, AnyThreadCountGivesTheOneThreadResult)
{
    struct Case
    {
        const char* name;
        Plane8 (*make)();
        int outlines;
    };
    const Case cases[] = {
        {"bumpy square with a notched hole", bumpySquare, 2},
        {"wrapped labels and a linked row", manyRegions, 14 * 14 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plane8 raster = c.make();
        Plane1 mask;
        mask.fromPlane8(raster, 128, false);
        Plane8 minimap = mask.makeMinimap();
        Plane1 visited1;
        const PolyLines one = traceWith(1, raster, minimap, visited1);
        ASSERT_EQ(one.count(), c.outlines); // every outline in one piece
        for (const PolyLine& pl : one)
            EXPECT_TRUE(pl.closed);
        const QByteArray visitedBits1(reinterpret_cast<const char*>(visited1.data), visited1.size);
        for (int threads : {2, 8}) {
            for (int run = 0; run < 25; ++run) {
                Plane1 visited;
                const PolyLines many = traceWith(threads, raster, minimap, visited);
                ASSERT_EQ(many.count(), one.count()) << threads << " threads, run " << run;
                for (int i = 0; i < one.count(); ++i) {
                    ASSERT_EQ(many[i].closed, one[i].closed) << threads << " threads, run " << run;
                    ASSERT_EQ(many[i].p, one[i].p) << threads << " threads, run " << run << ", outline " << i;
                }
                ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(visited.data), visited.size), visitedBits1)
                    << threads << " threads, run " << run;
            }
        }
    }
}
