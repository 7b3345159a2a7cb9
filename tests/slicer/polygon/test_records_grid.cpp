/*
 * Checks the parts of the stripe graph one at a time: the stripe, joint and polygon records, the
 * grids that look stripes up by their end points, the thinning of stripe points, and the repair
 * that bridges open ends. A stripe is filed in frontGrid under its last point and in backGrid
 * under its first, and sgErrorCheck fails when an open stripe is not registered. Tests that append
 * to g.stripes directly therefore call sgAddBothp themselves, while appendSegs does the filing on
 * its own. Repair and compaction both work on these grids, so their tests check the entries as
 * well as the stripes.
 */
#include "PolygonTestUtil.h"
#include "slicer/geometry/PolyLines.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(StripeRecords, DefaultsAndNullPoint)
{
    EXPECT_EQ(Stripe::nullPoint, V2f(-999999.0f, -999998.0f));
    const Stripe s;
    EXPECT_TRUE(s.points.isEmpty());
    EXPECT_EQ(s.fwdCnt, 1);
    EXPECT_EQ(s.revCnt, 0);
    EXPECT_EQ(s.originalPolyId, 0);
    EXPECT_EQ(s.joints[0], nullptr);
    EXPECT_EQ(s.sidePoly[1], nullptr);
    const Stripe t(V2f(1, 2), V2f(3, 4));
    EXPECT_EQ(t.points.count(), 2);
    EXPECT_EQ(t.first, V2f(1, 2));
    EXPECT_EQ(t.last, V2f(3, 4));

    const StripeGraph g(kBox100, 1.6f, 1);
    EXPECT_EQ(g.invResolution, 499.0f);
    // Compared exactly, not within a tolerance: resolution is the float quotient 1 / 499, and
    // weldDistance starts at the same value.
    EXPECT_EQ(g.resolution, 1.0f / 499.0f);
    EXPECT_EQ(g.weldDistance, g.resolution);
    EXPECT_FLOAT_EQ(g.pathQuality, 1.0f);
    EXPECT_EQ(g.cacheKeyA, -1);
    EXPECT_EQ(int(g.frontGrid.size()), 4096);
    EXPECT_EQ(int(g.jointGrid.size()), 4096);
}

TEST(StripeRecords, EmptyPolygonQueries)
{
    StripePoly p;
    // With no edges neither direction is ruled out, so both bits stay set and the outline does not
    // count as bad.
    EXPECT_EQ(p.outlineDirMask(), 3);
    EXPECT_FALSE(p.badOutline());
    EXPECT_EQ(p.calcBounds(), TarnAABBox2());
    EXPECT_EQ(calcBounds(QVector<StripePoly*>()), TarnAABBox2());
    EXPECT_EQ(p.longestStripeRef(), nullptr);
    EXPECT_FALSE(p.hasRedundantStripes());
}

TEST(StripeRecords, OutlineDirMaskAndBadJoint)
{
    // Two stripes there and back form a closed walk: a runs from j0 to j1 and b from j1 to j0.
    // joints[0] belongs to the start of a stripe and joints[1] to its end.
    Stripe a(V2f(0, 0), V2f(1, 0)), b(V2f(1, 0), V2f(0, 0));
    Joint j0, j1;
    a.joints[0] = b.joints[1] = &j0;
    a.joints[1] = b.joints[0] = &j1;
    JointStripeRef ra(&a, false), rb(&b, false);
    StripePoly p;
    p.refs = {&ra, &rb};
    EXPECT_EQ(p.outlineDirMask(), 2); // edges along the walk only
    EXPECT_TRUE(p.badOutline() == false);
    // Now a allows only the direction against the walk and b only the one along it. The two have
    // no bit in common, so the mask is 0, which is what makes an outline bad.
    a.fwdCnt = 0;
    a.revCnt = 1;
    EXPECT_EQ(p.outlineDirMask(), 0);
    EXPECT_TRUE(p.badOutline());
    EXPECT_FALSE(p.hasBadJoint());
    j1.w = 1;
    EXPECT_TRUE(p.hasBadJoint());
    p.refs.append(&ra);
    EXPECT_TRUE(p.hasRedundantStripes());
}

TEST(StripeRecords, ResultPolysAreCollectedOnce)
{
    StripeGraph g(kBox100);
    g.polys.appendNew();
    g.polys.appendNew().winding = 1;
    g.polys.appendNew();
    // The polygon with winding 1 is left out; the two with the default winding are collected. The
    // list is built on the first call and then reused, so the polygon appended below is missing
    // from it: all polygons have to exist before the first call.
    QVector<StripePoly*>& r = g.resultPolys();
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r[0], g.polys.ptr(0));
    EXPECT_EQ(r[1], g.polys.ptr(2));
    g.polys.appendNew();
    EXPECT_EQ(g.resultPolys().count(), 2);
    EXPECT_EQ(&g.resultPolys(), &r);
}

TEST(StripeRecords, FillAddsNothing)
{
    StripeGraph g(kBox100);
    g.polys.appendNew();
    PolyLines out;
    g.fill(out, SegType::Infill, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    g.polys[0].fill(out, SegType::Infill, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    // The only argument that differs from the later call is the sixth, 0 here and 1 there. With 0
    // the result list is not even collected; with 1 it is, though no lines are added in either
    // case.
    g.fill_infill(out, SegType::Infill, 1, 1, 1, 0, 1, 1, 1, 1, 1);
    EXPECT_FALSE(g.resultCollected);
    g.fill_infill(out, SegType::Infill, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_TRUE(g.resultCollected);
    EXPECT_EQ(g.resultList.count(), 1);
    EXPECT_TRUE(out.isEmpty());
}

TEST(StripeRecords, PointRecordSort)
{
    std::vector<YPoint> pts {{3, 1, 0}, {1, 2, 1}, {1, 1, 2}, {2, 0, 3}, {1, 2, 4}};
    // The upper bound is inclusive, hence size - 1. Points order by their first value, then by
    // their second. The payloads tell where each came from; only the first and last are compared,
    // since the two equal points {1, 2} may end in either order.
    _qsort(pts.data(), 0, int(pts.size()) - 1);
    for (size_t i = 1; i < pts.size(); ++i)
        EXPECT_FALSE(isGreater(pts[i - 1], pts[i]));
    EXPECT_EQ(pts[0].payload, 2u);
    EXPECT_EQ(pts[4].payload, 0u);
    EXPECT_TRUE(isLess(YPoint {1, 1, 0}, YPoint {1, 2, 0}));
}

TEST(StripeRecords, SortIntersectionsByParam)
{
    Stripe s;
    s.intersections = {{V2f(), 2.5f}, {V2f(), 0.25f}, {V2f(), 1.0f}};
    s.sortIntersections();
    EXPECT_EQ(s.intersections[0].param, 0.25f);
    EXPECT_EQ(s.intersections[2].param, 2.5f);
}

// ---- end-point grid ----

TEST(EndPointGrid, CellMappingStaysInsideForAnyPoint)
{
    // Converting a NaN or an out-of-range float to int is undefined in C++, so these cases need
    // the position bounded before it becomes a cell index.
    struct Case
    {
        const char* what;
        TarnAABBox2 box;
        V2f p;
    } cases[] = {
        {"minimum corner", kBox100, V2f(0, 0)},
        {"maximum corner", kBox100, V2f(100, 100)},
        {"far outside", kBox100, V2f(-1e30f, 1e30f)},
        {"infinite", kBox100, V2f(INFINITY, -INFINITY)},
        {"not a number", kBox100, V2f(NAN, NAN)},
        {"zero-size box", TarnAABBox2(V2f(5, 5), V2f(5, 5)), V2f(7, 3)},
        {"huge box", TarnAABBox2(V2f(-3e38f, -3e38f), V2f(3e38f, 3e38f)), V2f(1, 1)},
        {"inverted box", TarnAABBox2(V2f(10, 10), V2f(0, 0)), V2f(5, 5)},
    };
    for (const Case& c : cases) {
        StripeGraph g(c.box);
        const int id = g.sgId(c.p);
        EXPECT_GE(id, 0) << c.what;
        EXPECT_LT(id, 4096) << c.what;
    }
    StripeGraph g(kBox100);
    EXPECT_EQ(g.sgId(V2f(0, 0)), 0);
    // The index is the x cell plus 64 times the y cell, so the far corner gives 63 + 4032 = 4095,
    // the last of the 4096 cells. The middle of the x range gives 31, not 32: the scale is a
    // little under 64 cells per box width.
    EXPECT_EQ(g.sgId(V2f(100, 100)), 63 + 64 * 63);
    EXPECT_EQ(g.sgId(V2f(50, 0)), 31);
}

TEST(EndPointGrid, AddFindUpdateRemove)
{
    StripeGraph g(kBox100);
    Stripe& s = g.stripes.append(Stripe(V2f(10, 10), V2f(20, 10)));
    g.sgAddBothp(s);
    EXPECT_EQ(g.findStripeFront(V2f(20, 10)), &s);
    EXPECT_EQ(g.findStripeBack(V2f(10, 10)), &s);
    EXPECT_EQ(g.findStripeFront(V2f(10, 10)), nullptr);
    EXPECT_TRUE(g.sgErrorCheck());

    // A new end in the same cell leaves the cell lists alone.
    const auto before = g.frontGrid;
    g.sgUpdateFrontp(s, V2f(20.1f, 10));
    EXPECT_EQ(g.frontGrid, before);
    // Another cell moves the entry.
    g.sgUpdateFrontp(s, V2f(60, 60));
    // sgUpdateFrontp is given the new end while the stripe still holds the old one; it changes
    // only the grid. The caller then has to bring points and last into line with it.
    s.points.append(V2f(60, 60));
    s.last = V2f(60, 60);
    EXPECT_EQ(g.findStripeFront(V2f(60, 60)), &s);
    EXPECT_EQ(g.frontGrid[size_t(g.sgId(V2f(20, 10)))].size(), 0u);
    EXPECT_TRUE(g.sgErrorCheck());

    g.sgRemoveBothp(s);
    EXPECT_EQ(gridEntries(g.frontGrid) + gridEntries(g.backGrid), 0);
    EXPECT_FALSE(g.sgErrorCheck()); // an open stripe that is not registered
}

TEST(EndPointGrid, CompactStripeList)
{
    StripeGraph g(kBox100);
    g.stripes.append(Stripe(V2f(1, 1), V2f(2, 2)));
    g.stripes.appendNew(); // emptied, not on the free list
    g.stripes.append(Stripe(V2f(3, 3), V2f(4, 4)));
    // Without the flag, an emptied stripe that never went on the free list keeps its place; with
    // it, such stripes are dropped too.
    g.compactStripeList(false);
    EXPECT_EQ(g.stripes.count(), 3);
    g.compactStripeList(true);
    ASSERT_EQ(g.stripes.count(), 2);
    EXPECT_EQ(usedStripes(g), 2);

    Stripe& s = g.stripes.appendNew();
    // prependedPoints is stored backwards, the point nearest to the stripe first, so that adding
    // in front is a cheap append. compact reverses it ahead of points: (2, 0), (1, 0) and then (3,
    // 0) become 1, 2, 3.
    s.prependedPoints = {V2f(2, 0), V2f(1, 0)};
    s.points = {V2f(3, 0)};
    s.compact();
    EXPECT_EQ(s.points, (V2fArray {V2f(1, 0), V2f(2, 0), V2f(3, 0)}));
    EXPECT_TRUE(s.prependedPoints.isEmpty());
}

TEST(EndPointGrid, SubStripeFlags)
{
    // Runs cover up to four segments: 10 points make 9 segments and runs of 4, 4 and 1, starting
    // at 0, 4 and 8. In these cases 0x1 marks a run of four segments, 0x2 the first run, 0x4 the
    // last, and 0x8 a run at either end.
    struct Case
    {
        int points;
        std::vector<int> flags; // in index order of the runs
    } cases[] = {
        {2, {0xF ^ 0x1}}, // one run of one segment
        {5, {0xF}}, // exactly four segments
        {6, {0x1 | 0x2 | 0x8, 0xC}},
        {9, {0x1 | 0x2 | 0x8, 0x1 | 0xC}},
        {10, {0x1 | 0x2 | 0x8, 0x1, 0xC}},
    };
    for (const Case& c : cases) {
        Stripe s;
        for (int i = 0; i < c.points; ++i)
            s.points.append(V2f(float(i), float(i % 2)));
        s.buildSubStripes_calcBB();
        ASSERT_EQ(s.subStripes.count(), int(c.flags.size())) << c.points;
        // The flags are looked up by firstIdx, not by position, so the test does not depend on the
        // order in which the runs are stored.
        for (const StripeRange& r : s.subStripes)
            EXPECT_EQ(r.flags, c.flags[size_t(r.firstIdx / 4)]) << c.points << " run " << r.firstIdx;
        EXPECT_EQ(s.bounds, TarnAABBox2(V2f(0, 0), V2f(float(c.points - 1), 1)));
    }
    Stripe one;
    one.points = {V2f(1, 1)};
    one.buildSubStripes_calcBB();
    EXPECT_TRUE(one.subStripes.isEmpty());
}

TEST(EndPointGrid, Optimize)
{
    Stripe two(V2f(0, 0), V2f(1, 0));
    two.optimize(1, 1);
    EXPECT_EQ(two.points.count(), 2);

    Stripe tri;
    // A closed stripe of three entries is not reduced further, even with tolerances far larger
    // than its size.
    tri.points = {V2f(0, 0), V2f(5, 0), V2f(0, 0)};
    tri.first = tri.last = V2f(0, 0);
    tri.optimize(1000, 1000);
    EXPECT_EQ(tri.points.count(), 3);

    Stripe line;
    line.points = {V2f(0, 0), V2f(1, 0), V2f(2, 0)};
    line.first = V2f(0, 0);
    line.last = V2f(2, 0);
    line.optimize(1e-6f, 0);
    EXPECT_EQ(line.points, (V2fArray {V2f(0, 0), V2f(2, 0)}));

    Stripe kink;
    kink.points = {V2f(0, 0), V2f(1, 1), V2f(2, 0)};
    kink.first = V2f(0, 0);
    kink.last = V2f(2, 0);
    kink.optimize(0, 0);
    EXPECT_EQ(kink.points.count(), 3); // no area tolerance: nothing happens
    kink.optimize(1.9f, 0);
    EXPECT_EQ(kink.points.count(), 3); // twice the area is 2
    kink.optimize(2.1f, 0);
    EXPECT_EQ(kink.points.count(), 2);

    // A closed stripe whose start lies on a straight side loses that corner and moves its ends.
    Stripe sq;
    sq.points = {V2f(5, 0), V2f(10, 0), V2f(10, 10), V2f(0, 10), V2f(0, 0), V2f(5, 0)};
    sq.first = sq.last = V2f(5, 0);
    sq.optimize(0.5f, 0);
    EXPECT_EQ(sq.points.count(), 5);
    // first and last are separate copies of the end points, so removing the old start has to
    // update them together with the array. Six entries become five: four corners and the repeated
    // (0, 0).
    EXPECT_EQ(sq.first, sq.points.front());
    EXPECT_EQ(sq.last, sq.points.back());
    EXPECT_EQ(sq.first, V2f(0, 0));
}

// ---- end-point repair ----

TEST(EndPointRepair, BridgesDanglingEnds)
{
    // In the last case the ends give 0x3f000000 ^ 0x3f400000 = 0x00400000 and the starts
    // 0x3f200000 ^ 0x3f600000 = 0x00400000, so an exclusive-or over all four x values is zero
    // although no two points match.
    struct Case
    {
        const char* what;
        std::vector<std::vector<V2f>> chains; // open polylines
        int bridges;
    } cases[] = {
        {"closed chain", {{V2f(10, 10), V2f(20, 10), V2f(20, 20), V2f(10, 10)}}, 0},
        {"one open polyline", {{V2f(10, 10), V2f(20, 10), V2f(20, 20)}}, 1},
        {"two ends at one point cancel", {{V2f(10, 10), V2f(20, 10)}, {V2f(30, 10), V2f(20, 10)}}, 2},
        {"two open segments", {{V2f(10, 10), V2f(20, 10)}, {V2f(30, 10), V2f(40, 40)}}, 2},
        // Ends at x = 0.5 and 0.75, starts at x = 0.625 and 0.875, all in one cell: the bit patterns
        // cancel in the quick test, so that cell counts as balanced and only the far ends are bridged.
        {"cancelling cell skipped",
            {{V2f(50, 50), V2f(0.5f, 1)}, {V2f(60, 60), V2f(0.75f, 1)}, {V2f(0.625f, 1), V2f(70, 70)},
                {V2f(0.875f, 1), V2f(80, 80)}},
            2},
    };
    for (const Case& c : cases) {
        StripeGraph g(kBox100);
        for (const auto& ch : c.chains) {
            Seg2fVect segs;
            // No closing edge is added, so a chain is closed only if it repeats its first point.
            for (size_t i = 0; i + 1 < ch.size(); ++i)
                segs.append(Seg2f(ch[i], ch[i + 1]));
            g.appendSegs(segs, false);
        }
        const int before = g.stripes.count();
        g.sgRepair();
        EXPECT_EQ(g.stripes.count() - before, c.bridges) << c.what;
    }
}

TEST(EndPointRepair, BridgeDirections)
{
    // One open polyline: its end E0 is bridged to its start S0.
    {
        StripeGraph g(kBox100);
        Seg2fVect segs {Seg2f(V2f(10, 10), V2f(20, 10)), Seg2f(V2f(20, 10), V2f(20, 20))};
        g.appendSegs(segs, false);
        g.sgRepair();
        ASSERT_EQ(g.stripes.count(), 2);
        EXPECT_EQ(g.stripes[1].first, V2f(20, 20));
        EXPECT_EQ(g.stripes[1].last, V2f(10, 10));
        EXPECT_TRUE(g.sgErrorCheck());
    }
    // Two stripes ending at (20, 10) cancel there; their starts are two dangling starts only and
    // get two bridges, one each way.
    {
        StripeGraph g(kBox100);
        Seg2fVect segs {Seg2f(V2f(10, 10), V2f(20, 10)), Seg2f(V2f(30, 10), V2f(20, 10))};
        g.appendSegs(segs, false);
        g.sgRepair();
        ASSERT_EQ(g.stripes.count(), 4);
        const Stripe& b1 = g.stripes[2];
        const Stripe& b2 = g.stripes[3];
        // Which start is served first is left open; the two bridges only have to be each other's
        // reverse.
        EXPECT_EQ(b1.first, b2.last);
        EXPECT_EQ(b1.last, b2.first);
        EXPECT_NE(b1.first, b1.last);
    }
}

TEST(EndPointRepair, FarEndsAreReportedNotLooped)
{
    // Gaps between these ends are at least 0.5e38, and their squares lie far beyond the float
    // range, so no nearest partner can be told by squared float distance. An error with any text
    // will do.
    StripeGraph g(TarnAABBox2(V2f(-3e38f, -3e38f), V2f(3e38f, 3e38f)));
    g.stripes.append(Stripe(V2f(-3e38f, 0), V2f(-2e38f, 0)));
    g.stripes.append(Stripe(V2f(3e38f, 5), V2f(2.5e38f, 1)));
    for (Stripe& s : g.stripes)
        g.sgAddBothp(s);
    EXPECT_NE(thrownText([&] { g.sgRepair(); }), "<no error>");
}

TEST(EndPointRepair, AssignToJoint)
{
    Joint a, b;
    Stripe open(V2f(0, 0), V2f(1, 0));
    open.assignToJoint(a, V2f(1, 0));
    open.assignToJoint(b, V2f(0, 0));
    EXPECT_EQ(open.joints[0], &b);
    EXPECT_EQ(open.joints[1], &a);
    Stripe closed;
    closed.first = closed.last = V2f(0, 0);
    // Both ends match the point here, so the slot depends on the order of the calls: the first
    // joint takes slot 0 and the second slot 1.
    closed.assignToJoint(a, V2f(0, 0));
    closed.assignToJoint(b, V2f(0, 0));
    EXPECT_EQ(closed.joints[0], &a);
    EXPECT_EQ(closed.joints[1], &b);
}

TEST(EndPointGrid, CompactionLeavesNoEntryOfADeletedStripe)
{
    StripeGraph g(kBox100);
    Seg2fVect segs{Seg2f(V2f(10, 10), V2f(20, 10)), Seg2f(V2f(50, 50), V2f(60, 50))};
    g.appendSegs(segs, false);
    ASSERT_EQ(gridEntries(g.frontGrid), 2);
    // Emptied behind the grid's back, as cutting and merging do once joints took over.
    firstUsed(g)->makeEmpty();
    g.compactStripeList(true);
    EXPECT_EQ(g.stripes.count(), 1);
    // The one entry left in each grid must be the surviving stripe's, which the sgErrorCheck below
    // confirms.
    EXPECT_EQ(gridEntries(g.frontGrid), 1);
    EXPECT_EQ(gridEntries(g.backGrid), 1);
    EXPECT_TRUE(g.sgErrorCheck());
}
