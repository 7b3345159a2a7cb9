// Contour tracing: outlines of squares, corner contacts, holes, block labelling and large planes.

#include "slicer/geometry/ContourTrace.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

// The pixels are cleared here, so a test draws just its high areas and can expect exact counts.
Plane8 blank(int w, int h)
{
    Plane8 p(w, h);
    std::memset(p.data, 0, size_t(p.size));
    return p;
}

// Coordinates are not checked, so a rectangle must lie inside the plane. Later calls overwrite
// earlier ones, which is how holes are cut: fill with 255 first, then fill a smaller rectangle
// with 0.
void fillRect(Plane8& p, int x0, int y0, int x1, int y1, unsigned char v = 255) // inclusive
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            p.data[y * p.width + x] = v;
}

// The slicer's route: threshold into a mask, then the block map of the mask.
Plane8 minimapOf(const Plane8& raster)
{
    Plane1 mask;
    mask.fromPlane8(raster, 128, false);
    return mask.makeMinimap();
}

// The block map has one entry per 16 x 16 pixels, so the tests use rasters whose sides are
// multiples of 16.
PolyLines trace(Plane8& raster, float tol = 0.01f)
{
    Plane8 mm = minimapOf(raster);
    Plane1 visited;
    return contourDetect3(raster, mm, visited, SegType::Skirt, tol);
}

TarnAABBox2 boxOf(const PolyLine& pl)
{
    // Starting from the first point keeps the origin out of the box; the polyline must not be
    // empty.
    TarnAABBox2 b(pl.p[0], pl.p[0]);
    for (const V2f& v : pl.p) {
        b.min = V2f(std::min(b.min.x, v.x), std::min(b.min.y, v.y));
        b.max = V2f(std::max(b.max.x, v.x), std::max(b.max.y, v.y));
    }
    return b;
}

} // namespace

TEST(ContourTrace, SquareGivesOneCounterClockwiseOutline)
{
    Plane8 r = blank(32, 32);
    fillRect(r, 8, 8, 11, 11);
    PolyLines out = trace(r);
    ASSERT_EQ(out.count(), 1);
    const PolyLine& pl = out[0];
    EXPECT_TRUE(pl.closed);
    EXPECT_EQ(pl.segType, SegType::Skirt);
    EXPECT_GT(pl.area(), 0.f);
    EXPECT_GE(pl.p.count(), 4);
    const TarnAABBox2 b = boxOf(pl);
    // Points lie where the value interpolated between two pixel centres reaches 128. From 0 at x =
    // 7 to 255 at x = 8 that is 7 + 128/255; from 255 at x = 11 down to 0 at x = 12 it is 11 +
    // 127/255.
    EXPECT_NEAR(b.min.x, 7 + 128.f / 255.f, 1e-4);
    EXPECT_NEAR(b.max.x, 11 + 127.f / 255.f, 1e-4);
    EXPECT_NEAR(b.min.y, 7 + 128.f / 255.f, 1e-4);
    EXPECT_NEAR(b.max.y, 11 + 127.f / 255.f, 1e-4);
}

TEST(ContourTrace, ShapesAndCounts)
{
    struct Rect
    {
        int x0, y0, x1, y1;
        unsigned char v;
    };
    struct Case
    {
        const char* what;
        QVector<Rect> rects;
        int outlines;
        int holes; // outlines with negative area
    };
    // Squares that meet diagonally at (9, 9) and (10, 10) must stay two outlines, and one high
    // pixel must yield none.
    const Case cases[] = {
        {"empty raster", {}, 0, 0},
        {"single high pixel", {{10, 10, 10, 10, 255}}, 0, 0},
        {"two squares touching at a corner", {{8, 8, 9, 9, 255}, {10, 10, 11, 11, 255}}, 2, 0},
        {"square with a hole", {{6, 6, 13, 13, 255}, {9, 9, 10, 10, 0}}, 2, 1},
        {"square across block borders", {{12, 12, 40, 20, 255}}, 1, 0},
        {"values below 128 are low", {{8, 8, 11, 11, 127}}, 0, 0},
        {"two separate regions", {{4, 4, 8, 8, 255}, {40, 40, 50, 50, 255}}, 2, 0},
    };
    for (const Case& c : cases) {
        Plane8 r = blank(64, 64);
        for (const Rect& q : c.rects)
            fillRect(r, q.x0, q.y0, q.x1, q.y1, q.v);
        PolyLines out = trace(r);
        EXPECT_EQ(out.count(), c.outlines) << c.what;
        int holes = 0;
        for (const PolyLine& pl : out) {
            EXPECT_TRUE(pl.closed) << c.what;
            holes += pl.area() < 0;
        }
        EXPECT_EQ(holes, c.holes) << c.what;
    }
}

TEST(ContourTrace, OutlineAlongBlockBordersIsNotFound)
{
    Plane8 r = blank(64, 64);
    fillRect(r, 16, 16, 31, 31); // exactly one full block: no mixed block
    EXPECT_EQ(trace(r).count(), 0);
}

TEST(ContourTrace, BlockLabelsRestartAfter127)
{
    Plane8 mm = blank(32, 32);
    // Row i / 16 and column i % 16 are both doubled, so entry 127 lands at x = 30, y = 14. The
    // gaps keep the blocks apart even at corners, which matters because the fill also joins
    // diagonal neighbours.
    for (int i = 0; i < 130; ++i) // 130 separate mixed blocks on every other pixel
        mm.data[(i / 16) * 2 * 32 + (i % 16) * 2] = 128;
    mm.data[31 * 32 + 31] = 255;
    BlockLists lists = cd3_searchMacroBlocks(mm);
    // Label n fills list n - 1. The 130 regions take labels 1 to 127 and then 1, 2 and 3 again, so
    // the first three lists hold two blocks each and the fourth holds one.
    ASSERT_EQ(lists.size(), 127);
    EXPECT_EQ(lists[0].size(), 2); // regions 1 and 128
    EXPECT_EQ(lists[2].size(), 2);
    EXPECT_EQ(lists[3].size(), 1);
    EXPECT_EQ(mm.data[0], 1);
    EXPECT_EQ(mm.data[31 * 32 + 31], 0);
    EXPECT_EQ(lists[0][1], (14 << 16) + 30); // the 128th region, at (30, 14), shares label 1
}

TEST(ContourTrace, FloodFillOrderAndConnectivity)
{
    // Rows: a span in row 1, a diagonal neighbour in row 0 and one below.
    Plane8 mm = blank(8, 3);
    mm.data[1 * 8 + 2] = 128;
    mm.data[1 * 8 + 3] = 128;
    mm.data[0 * 8 + 4] = 128; // touches (3, 1) only at a corner
    mm.data[2 * 8 + 1] = 128;
    BlockLists lists;
    // The seed is x = 2, y = 1 and the label is 5, so the empty list array grows to five entries
    // and the blocks go into the last.
    cd3_floodFill(lists, mm, 2, 1, 5);
    ASSERT_EQ(lists.size(), 5);
    // An entry packs y above the lower 16 bits and x into them. The seed's row comes first, then
    // the row above, then the row below.
    const QVector<int> expect = {(1 << 16) + 2, (1 << 16) + 3, (0 << 16) + 4, (2 << 16) + 1};
    EXPECT_EQ(lists[4], expect);
}

TEST(ContourTrace, LargePlaneWithOneHugeRegion)
{
    // 4096 x 4096, high everywhere inside a low border, with a 2x2 low hole in every block: every block
    // is mixed and all of them form one region.
    const int n = 4096;
    Plane8 r = blank(n, n);
    fillRect(r, 1, 1, n - 2, n - 2);
    for (int by = 0; by < n / 16; ++by)
        for (int bx = 0; bx < n / 16; ++bx)
            fillRect(r, 16 * bx + 6, 16 * by + 6, 16 * bx + 7, 16 * by + 7, 0);
    Plane8 mm = minimapOf(r);
    // The search writes labels into the map it is given, so it gets a copy and mm keeps its 128
    // marks for the full trace.
    Plane8 copy(mm);
    EXPECT_EQ(cd3_searchMacroBlocks(copy).size(), 1);
    Plane1 visited;
    PolyLines out = contourDetect3(r, mm, visited, SegType::Raft, 0.01f);
    EXPECT_EQ(out.count(), 1 + (n / 16) * (n / 16));
    int holes = 0;
    for (const PolyLine& pl : out)
        holes += pl.area() < 0;
    EXPECT_EQ(holes, (n / 16) * (n / 16));
    EXPECT_EQ(mm.data[0], 128); // the caller's minimap is unchanged
}

TEST(ContourTrace, SameOutlinesForOneAndEightThreads)
{
    Plane8 r = blank(256, 256);
    // The bars have values from 130 to 240, so their crossings fall at different fractions between
    // pixels, and the comparison below is exact.
    for (int i = 0; i < 12; ++i)
        fillRect(r, 5 + 19 * i, 7 + 13 * i, 20 + 19 * i, 30 + 13 * i, (unsigned char)(130 + 10 * i));
    fillRect(r, 30, 200, 220, 240);
    fillRect(r, 60, 210, 70, 230, 0);
    const int before = omp_get_max_threads();
    omp_set_num_threads(1);
    PolyLines a = trace(r);
    omp_set_num_threads(8);
    PolyLines b = trace(r);
    // Restored before the first ASSERT, which returns from the test on failure and would otherwise
    // leave later tests at eight threads.
    omp_set_num_threads(before);
    ASSERT_EQ(a.count(), b.count());
    for (int i = 0; i < a.count(); ++i) {
        EXPECT_EQ(a[i].p.count(), b[i].p.count());
        EXPECT_EQ(a[i].p, b[i].p);
    }
}

TEST(ContourTrace, HighBorderStaysInsideTheRaster)
{
    Plane8 r = blank(32, 32);
    fillRect(r, 0, 0, 31, 31);
    fillRect(r, 10, 10, 20, 20, 0);
    fillRect(r, 0, 5, 3, 8, 0);
    PolyLines out = trace(r); // must not read or write outside the buffers
    EXPECT_GE(out.count(), 1);
    Plane1 visited(32, 32);
    std::memset(visited.data, 0, size_t(visited.size));
    PolyLine pl = contourRobot(r, visited, 31, 0, true, 0.01f); // its cell lies past the last column
    EXPECT_TRUE(pl.p.isEmpty());
}

TEST(ContourTrace, RobotOnNonCrossingSeedLeavesNoMark)
{
    Plane8 r = blank(32, 32);
    Plane1 visited(32, 32);
    std::memset(visited.data, 0, size_t(visited.size));
    PolyLine pl = contourRobot(r, visited, 5, 5, true, 0.01f);
    EXPECT_TRUE(pl.p.isEmpty());
    // The whole mask is checked, not just the seed, so a mark left on a neighbouring pixel is
    // caught too.
    for (int i = 0; i < 32 * 32; ++i)
        ASSERT_EQ(visited.getPix(i), 0);
}

TEST(ContourTrace, RandomRastersStayInsideTheBuffers)
{
    std::mt19937 rng(23);
    for (int round = 0; round < 20; ++round) {
        const int w = 16 * (1 + int(rng() % 4)), h = 16 * (1 + int(rng() % 4));
        Plane8 r(w, h);
        // A third of the pixels are forced to 255 and about half of the rest reach 128, so roughly
        // two thirds are high and crossings are dense.
        for (int i = 0; i < w * h; ++i)
            r.data[i] = (rng() % 3 == 0) ? 255 : (unsigned char)(rng() % 256);
        Plane8 mm(w / 16, h / 16);
        std::memset(mm.data, 128, size_t(mm.size)); // every block searched, the border included
        Plane1 visited;
        PolyLines out = contourDetect3(r, mm, visited, SegType::Raft, 0.01f);
        for (const PolyLine& pl : out)
            for (const V2f& v : pl.p) {
                EXPECT_GE(v.x, 0);
                // Points are interpolated between pixel centres, so the largest valid coordinate
                // is w - 1, not w.
                EXPECT_LE(v.x, w - 1);
                EXPECT_GE(v.y, 0);
                EXPECT_LE(v.y, h - 1);
            }
    }
}
