// Raster line fill: scan lines over a mask, the segment grid and the chaining.

#include "MaskTestUtil.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/polygon/RasterLineFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

// A 32 x 32 grid of blocks in one allocation. ref() turns the pointer into the array reference
// that the fill functions take. Each segment is filed once per end, so ends() is twice the number
// of segments.
struct Grid
{
    std::unique_ptr<SegBlock[]> blocks {new SegBlock[1024]};
    SegBlock (&ref())[1024] { return *reinterpret_cast<SegBlock(*)[1024]>(blocks.get()); }
    int ends() const
    {
        int n = 0;
        for (int i = 0; i < 1024; ++i)
            n += blocks[size_t(i)].segs.size();
        return n;
    }
};

// Files one segment by hand, with the chaining cell scale of a w x h mask.
void fileSeg(Grid& g, int id, V2f a, V2f b, int w, int h)
{
    // Maps 0 .. w - 1 onto 0 .. 32, so w and h must be above 1. The far edge itself gives 32,
    // which the clamp in block() brings back to 31. For w = 100, x = 50 gives 50 * 32 / 99 = 16.2,
    // column 16.
    const V2f cs(32.0f / float(w - 1), 32.0f / float(h - 1));
    auto block = [&](V2f p) {
        return std::min(31, std::max(0, int(p.y * cs.y))) * 32 + std::min(31, std::max(0, int(p.x * cs.x)));
    };
    SegEnd ea;
    ea.id = id;
    ea.pt = a;
    // Each end records the block of its partner. Together with the shared id this lets code that
    // takes one end find and remove the other.
    ea.otherBlock = int16_t(block(b));
    ea.type = int16_t(SegType::Raft);
    SegEnd eb = ea;
    eb.pt = b;
    eb.otherBlock = int16_t(block(a));
    g.blocks[size_t(block(a))].segs.append(ea);
    g.blocks[size_t(block(b))].segs.append(eb);
}

TEST(LineFill, Constants)
{
    EXPECT_EQ(fixMul, 65536.0f);
    EXPECT_EQ(fixMulInv, 1.0f / 65536);
    EXPECT_EQ(blockSize, 16);
    // Masking with -16 clears the low four bits and so rounds down to the start of a block: 37 &
    // -16 = 32. The fixed-point forms do the same above 16 fraction bits, which makes the block
    // shift 16 + 4 = 20.
    EXPECT_EQ(blockMask, -16);
    EXPECT_EQ(fixBlockSh, 20);
    EXPECT_EQ(fixBlockMask, -16 * 65536);
}

TEST(LineFill, EmptyMaskGivesNothing)
{
    Plane1 m = makeMask(64, 64, [](int, int) { return false; });
    PolyLines out;
    lineFill_Infill(out, 2, m, SegType::Raft, 3, 30, 2, 1, 1, 1);
    EXPECT_TRUE(out.empty());
}

TEST(LineFill, FullMaskScanPositions)
{
    // 64 x 64, spacing 4, angle 0: c = (31, 31), R = 45.25, n = 12; the lines y = 31 + 4k inside
    // the box 1..63 are k = -7 .. 8 (the line at k = +n is never laid).
    Plane1 m = makeMask(64, 64, [](int, int) { return true; });
    Grid g;
    int id = 0;
    lineFill_Infill(g.ref(), id, m, SegType::Raft, 4, 0, 1, 0.5f, 1, 1);
    // The id is taken by reference and raised for each segment, so from 0 it ends as their number:
    // k = -7 gives y = 3, k = 8 gives y = 63, 16 lines in all.
    EXPECT_EQ(id, 16);
    EXPECT_EQ(g.ends(), 32);
    // Every run starts half a pixel before the clipped start and ends at the clipped end, both then
    // shifted by (-0.5, -0.5).
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 1024; ++i)
        for (const SegEnd& e : g.blocks[size_t(i)].segs) {
            minX = std::min(minX, e.pt.x);
            maxX = std::max(maxX, e.pt.x);
            EXPECT_EQ(e.type, int16_t(SegType::Raft));
        }
    // Start: 1 - 0.5 - 0.5 = 0. End: 63 - 0.5 = 62.5.
    EXPECT_FLOAT_EQ(minX, 0.0f);
    EXPECT_FLOAT_EQ(maxX, 62.5f);
}

TEST(LineFill, DirectionsAndLineCopies)
{
    Plane1 m = rectMask(128, 96, 10, 10, 118, 86);
    for (int dirs : {0, 1, 2, 3}) {
        for (int copies : {1, 3}) {
            Grid g;
            int id = 0;
            lineFill_Infill(g.ref(), id, m, SegType::Raft, 5, 15, dirs, 1, copies, 1.5f);
            if (dirs == 0)
                EXPECT_EQ(id, 0);
            else
                EXPECT_GT(id, 0);
            // Holds for all combinations: no segment may be filed with only one end, or chaining
            // would look for a partner that is not there.
            EXPECT_EQ(g.ends(), 2 * id);
        }
    }
}

TEST(LineFill, ShortRunsAreDropped)
{
    // A 3 x 3 blob: along a row its runs span 3 pixels at most.
    Plane1 m = rectMask(64, 64, 30, 30, 33, 33);
    for (float minLen : {3.0f, 10.0f}) {
        PolyLines out;
        lineFill_Infill(out, 2, m, SegType::Raft, 1, 0, 1, minLen, 1, 1);
        EXPECT_TRUE(out.empty()) << minLen;
    }
    PolyLines out;
    // The same runs survive a minimum of 2.5, so it was their length that dropped them above, not
    // the small mask.
    lineFill_Infill(out, 2, m, SegType::Raft, 1, 0, 1, 2.5f, 1, 1);
    EXPECT_FALSE(out.empty());
}

TEST(LineFill, ChainsIntoZigZag)
{
    Plane1 m = rectMask(64, 64, 8, 8, 56, 56);
    PolyLines out;
    lineFill_Infill(out, 4, m, SegType::Raft, 2, 0, 1, 1, 1, 1);
    ASSERT_EQ(out.count(), 1); // neighbouring lines 2 apart, ends within reach 14
    const PolyLine& l = out[0];
    EXPECT_EQ(l.segType, SegType::Raft);
    EXPECT_FALSE(l.closed);
    // Rows 8 to 55 are 48 pixels high, which at spacing 2 gives 24 lines.
    EXPECT_EQ(l.count(), 48); // 24 lines, 2 points each
    // Starts at the end nearest the grid's origin corner.
    EXPECT_LT(l.p[0].x, 10);
    EXPECT_LT(l.p[0].y, 10);
}

TEST(LineFill, GapOfExactlyReachDoesNotJoin)
{
    // The reach is 3.5 times the first argument of optimizeSegGrid, and an end must lie strictly
    // closer. 3.5 and 23.5 are exact in float, so the first case sits right on the limit.
    for (float gap : {3.5f, 3.4f}) {
        Grid g;
        fileSeg(g, 0, V2f(5, 5), V2f(20, 5), 100, 100);
        fileSeg(g, 1, V2f(20 + gap, 5), V2f(40, 5), 100, 100);
        PolyLines out;
        optimizeSegGrid(1, out, g.ref(), V2i(100, 100));
        EXPECT_EQ(out.count(), gap == 3.5f ? 2 : 1) << gap;
        // Chaining empties the grid, whether or not the segments were joined.
        EXPECT_EQ(g.ends(), 0);
    }
}

TEST(LineFill, ReversesWhenOnlyTheStartHasANeighbour)
{
    Grid g;
    fileSeg(g, 0, V2f(10, 10), V2f(40, 10), 100, 100);
    fileSeg(g, 1, V2f(10, 12), V2f(30, 12), 100, 100);
    PolyLines out;
    // The chain starts with segment 0 at (10, 10), the end nearest the origin. Its far end (40,
    // 10) is about 10.2 from (30, 12), beyond the reach of 3.5, while (10, 10) is 2 from (10, 12).
    // The line is therefore turned round so that it can grow from there.
    optimizeSegGrid(1, out, g.ref(), V2i(100, 100));
    ASSERT_EQ(out.count(), 1);
    const std::vector<V2f> want = {V2f(40, 10), V2f(10, 10), V2f(10, 12), V2f(30, 12)};
    ASSERT_EQ(out[0].count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[0].p[i], want[size_t(i)]);
}

TEST(LineFill, NearestSegSearchesRingsWhenTheWindowIsEmpty)
{
    Grid g;
    fileSeg(g, 7, V2f(90, 90), V2f(95, 95), 100, 100);
    fileSeg(g, 8, V2f(60, 20), V2f(70, 20), 100, 100);
    // Cells are about 3.1 pixels wide, so both segments lie many cells away from (1, 1). The end
    // at (60, 20) is about 62 away and (90, 90) about 126. The result begins with the end that was
    // found, and both of its ends leave the grid.
    PolyLine s = findAndRemoveNearestSeg_test(g.ref(), V2f(1, 1), 100, 100, 1);
    ASSERT_EQ(s.count(), 2);
    EXPECT_EQ(s.p[0], V2f(60, 20));
    EXPECT_EQ(s.p[1], V2f(70, 20));
    EXPECT_EQ(s.segType, SegType::Raft);
    EXPECT_EQ(g.ends(), 2);
    // With a distance limit below the nearest end nothing is taken.
    const V2f cs(32.0f / 99, 32.0f / 99);
    EXPECT_EQ(findAndRemoveNearestSeg(g.ref(), V2f(1, 1), cs, 1, 10).count(), 0);
    EXPECT_EQ(g.ends(), 2);
}

TEST(LineFill, SegBlockOperations)
{
    SegBlock b;
    for (int i = 0; i < 4; ++i) {
        SegEnd e;
        e.id = 10 + i;
        e.pt = V2f(float(i), 0);
        b.segs.append(e);
    }
    EXPECT_EQ(b.findSegById(12), 2);
    EXPECT_EQ(b.findSegById(99), -1);
    float best = 1e30f;
    // The second argument goes both ways: it holds the distance to beat on entry and the distance
    // found on return. One variable can thus be carried through several blocks. With 0.1 on entry
    // the end 0.2 away is refused.
    EXPECT_EQ(b.findNearestSeg(V2f(2.2f, 0), best), 2);
    EXPECT_FLOAT_EQ(best, 0.2f);
    float tight = 0.1f;
    EXPECT_EQ(b.findNearestSeg(V2f(2.2f, 0), tight), -1);
    // The argument is an index, not an id, as the ids here run from 10 to 13. Indices found
    // earlier are no longer valid after the call.
    b.removeSegById(0);
    ASSERT_EQ(b.segs.size(), 3);
    EXPECT_EQ(b.segs[0].id, 13); // the last entry moved into the hole
}

TEST(LineFill, DumpSegGrid)
{
    Grid g;
    EXPECT_EQ(dumpSegGrid(g.ref()), "SegGrid\n");
    fileSeg(g, 3, V2f(1.5f, 2.25f), V2f(50, 4), 100, 100);
    // Blocks are listed as column, then row, and empty ones are left out. The point (50, 4) falls
    // in column 16, row 1.
    EXPECT_EQ(dumpSegGrid(g.ref()), "SegGrid\nblock: 0 0\n  3 1.50 2.25\nblock: 16 1\n  3 50.00 4.00\n");
}

TEST(LineFill, ZigZagShellFill)
{
    Plane1 m = rectMask(64, 64, 8, 8, 56, 56);
    PolyLines out;
    lineFill_HShell(out, m, SegType::HShell, 2, 0, 1, 3);
    ASSERT_EQ(out.count(), 1);
    EXPECT_TRUE(out[0].anyStart);
    EXPECT_EQ(out[0].count(), 48);
    // Consecutive lines run in opposite directions.
    EXPECT_LT((out[0].p[1].x - out[0].p[0].x) * (out[0].p[3].x - out[0].p[2].x), 0);
    PolyLines infill;
    lineFill_HShell(infill, m, SegType::Infill, 2, 0, 1, 0.5f); // too far apart to join
    EXPECT_EQ(infill.count(), 24);
    EXPECT_FALSE(infill[0].anyStart);
}

TEST(LineFill, TallFineShellFillRunsInALoop)
{
    // 40000 scan lines: a chained recursion per line would run out of stack.
    Plane1 m = rectMask(32, 40000, 2, 2, 30, 39998);
    PolyLines out;
    lineFill_HShell(out, m, SegType::HShell, 1, 0, 1, 3);
    ASSERT_EQ(out.count(), 1);
    // Nearly 40,000 rows with two points each give about 80,000 points; the bound leaves some room
    // below that.
    EXPECT_GT(out[0].count(), 70000);
}

TEST(LineFill, BadSpacingFillsNothing)
{
    Plane1 m = rectMask(64, 64, 0, 0, 64, 64);
    // The number of lines grows with size divided by spacing. A spacing of 1e-12 would ask for
    // more than 10^13 lines, far beyond an int, so it has to be refused just like zero, negative
    // and NaN.
    for (float s : {0.0f, -1.0f, std::nanf(""), 1e-12f}) {
        PolyLines out;
        lineFill_Infill(out, 2, m, SegType::Raft, s, 0, 1, 1, 1, 1);
        EXPECT_TRUE(out.empty()) << s;
    }
}

TEST(LineFill, RandomMasksStayInside)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 60; ++round) {
        const int w = 1 + int(rng() % 150), h = 1 + int(rng() % 150);
        const int cx = int(rng() % 150), cy = int(rng() % 150), r = 1 + int(rng() % 60);
        Plane1 m = makeMask(w, h, [&](int x, int y) {
            // A disc that may lie partly or wholly off the mask, plus about one pixel in 13 set at
            // random, which gives many very short runs.
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r || rng() % 13 == 0;
        });
        PolyLines out;
        const float spacing = 0.5f + float(rng() % 40) * 0.25f;
        lineFill_Infill(out, 1 + float(rng() % 4), m, SegType::Raft, spacing, float(rng() % 360), 1 + int(rng() % 4),
            float(rng() % 4), 1 + int(rng() % 3), 0.7f);
        for (const PolyLine& l : out)
            for (const V2f& p : l.p) {
                // Checks only the mask's rectangle with a margin for the half-pixel shifts, not
                // whether the points lie over set pixels.
                EXPECT_GE(p.x, -1.5f);
                EXPECT_GE(p.y, -1.5f);
                EXPECT_LE(p.x, float(w) + 0.5f);
                EXPECT_LE(p.y, float(h) + 0.5f);
            }
        PolyLines shell;
        // The result is not examined; the call only has to finish on the same mask.
        lineFill_HShell(shell, m, SegType::HShell, spacing, float(rng() % 360), 1, 2);
    }
}

} // namespace
