// The build pipeline's edge cases, the stripe clean-up steps, polygon input and extraction.

#include "GraphTestUtil.h"

#include "common/utils.h"
#include "tests/testutil.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {
constexpr float kEps = 0.5f;

// The segments are taken by value so that callers can pass a temporary. The caller owns the
// returned graph and wraps it in a GraphPtr.
StripeGraph* segGraph(StripeGraphContext& ctx, Seg2fVect segs, bool optimize = false, float smoothing = 0.0f)
{
    return ctx.StripeGraph_Create("t", segs, kBox100, kEps, RepairNone, optimize, smoothing, 0);
}

// ---- pipeline ----

TEST(Build, EmptyGraphPassesEveryStep)
{
    for (int mode = 0; mode < 3; ++mode) {
        StripeGraph g(kBox100, 1.0f, 0);
        g.build(kEps, StripeGraphRepairMode(mode), true);
        EXPECT_TRUE(g.stripes.isEmpty());
        EXPECT_TRUE(g.polys.isEmpty());
        EXPECT_EQ(g.jointCount(), 0);
    }
}

// The same square runs once in each direction, so every edge has one forward and one reverse pass
// and a net count of 0. A stripe still in use after the build must therefore have unequal counts.
TEST(Build, OppositeCoincidentEdgesCancel)
{
    StripeGraphContext ctx;
    Seg2fVect segs = loopSegs(square(10, 10, 20, false));
    segs += loopSegs(square(10, 10, 20, true));
    GraphPtr g(segGraph(ctx, segs));
    EXPECT_TRUE(g->polys.isEmpty());
    for (const Stripe& s : g->stripes)
        EXPECT_TRUE(s.points.isEmpty() || s.fwdCnt != s.revCnt);
    // A square with a spike of two opposite edges keeps the square only.
    Seg2fVect spiked = loopSegs(square(10, 10, 20, false));
    // The spike leaves the middle of the left side and returns along the same path, so its two
    // edges cancel. What remains is 20 x 20 = 400, stored as twice the signed area.
    spiked.append(Seg2f(V2f(10, 20), V2f(0, 20)));
    spiked.append(Seg2f(V2f(0, 20), V2f(10, 20)));
    GraphPtr h(segGraph(ctx, spiked));
    ASSERT_EQ(h->resultPolys().count(), 1);
    EXPECT_DOUBLE_EQ(h->resultPolys()[0]->area, -800.0);
}

TEST(Build, SmoothingZeroKeepsEveryVertex)
{
    StripeGraphContext ctx;
    // A square whose sides carry vertices 0.01 off the straight line.
    std::vector<V2f> pts;
    // The odd vertices are shifted by 0.01 in y, along the side x = 10, so the heights run 10,
    // 12.01, 14 and so on, and the points stay collinear. With the three corners below the loop
    // has 13 points.
    for (int i = 0; i < 10; ++i)
        pts.push_back(V2f(10, 10 + 2 * float(i) + (i % 2 ? 0.01f : 0.0f)));
    pts.push_back(V2f(10, 30));
    pts.push_back(V2f(30, 30));
    pts.push_back(V2f(30, 10));
    GraphPtr plain(segGraph(ctx, loopSegs(pts), true, 0.0f));
    GraphPtr smooth(segGraph(ctx, loopSegs(pts), true, 1.0f));
    ASSERT_EQ(plain->resultPolys().count(), 1);
    ASSERT_EQ(smooth->resultPolys().count(), 1);
    // Both graphs are built with optimize on, so the smoothing value alone makes the difference: 0
    // keeps the 13 points and 1 must drop at least one.
    EXPECT_EQ(plain->resultPolys()[0]->points(false, false).count(), int(pts.size()));
    EXPECT_LT(smooth->resultPolys()[0]->points(false, false).count(), int(pts.size()));
}

TEST(Build, DeveloperDumpWritesTablesAndReturns)
{
    // Files left by an earlier run would satisfy the existence checks, so the folder is cleared
    // first.
    QDir(stripeGraphDumpFolder()).removeRecursively();
    StripeGraphContext ctx;
    // A count of 2 lets the first build pass and dumps on the second.
    StripeGraph_DumpNext(2);
    GraphPtr a(segGraph(ctx, loopSegs(square(10, 10, 10, false))));
    EXPECT_FALSE(fileExists(stripeGraphDumpFolder() + "stripe.txt"));
    GraphPtr b(segGraph(ctx, loopSegs(square(10, 10, 10, false))));
    for (const char* f : {"stripe.txt", "joint.txt", "jointstripe.txt", "poly.txt"})
        EXPECT_TRUE(fileExists(stripeGraphDumpFolder() + f)) << f;
    EXPECT_TRUE(fileRead(stripeGraphDumpFolder() + "poly.txt").startsWith("Az%\tIdx%\tParentAz%"));
    // The countdown went below zero: no later build dumps.
    QDir(stripeGraphDumpFolder()).removeRecursively();
    GraphPtr c(segGraph(ctx, loopSegs(square(10, 10, 10, false))));
    EXPECT_FALSE(fileExists(stripeGraphDumpFolder() + "stripe.txt"));
    EXPECT_LT(StripeGraph_DumpNextCnt, 0);
    // The counter is global and outlives the context, so it is put back to 0 instead of being left
    // negative for later tests.
    StripeGraph_DumpNext(0);
}

TEST(Build, ShortFirstSegmentsAndStandAloneQueries)
{
    StripeGraph g(kBox100);
    // The reference is used after another stripe is appended, so the list must keep its records in
    // place as it grows.
    Stripe& three = addStripe(g, {V2f(10, 10), V2f(10.001f, 10), V2f(20, 20)});
    Stripe& two = addStripe(g, {V2f(10, 10), V2f(10, 10.001f)});
    g.jgAddStripe(three);
    g.jgAddStripe(two);
    // Both first segments are 0.001 long, below the limit of 0.01. The three-point stripe loses
    // its middle point and keeps its end at the joint; the two-point stripe is left alone, since
    // losing a point would leave it no segment.
    g.weldSmallFirstSegs_mustRecalcAfterThis(0.01f);
    EXPECT_EQ(three.points.count(), 2);
    EXPECT_EQ(three.first, V2f(10, 10));
    EXPECT_EQ(two.points.count(), 2);
    // The lookup accepts the end points in either order, so a stripe is found whichever way it
    // runs.
    EXPECT_EQ(g.stripeByPoints(V2f(20, 20), V2f(10, 10)), &three);
    EXPECT_EQ(g.stripeByPoints(V2f(10, 10), V2f(20, 20)), &three);
    EXPECT_EQ(g.stripeByPoints(V2f(1, 1), V2f(2, 2)), nullptr);
    EXPECT_FALSE(g.checkBadPolys());
    // The flags are set by hand because no polygon walk has run here; otherwise the reset would
    // have nothing to clear.
    for (auto& cell : g.jointGrid)
        for (Joint& j : cell)
            for (JointStripeRef& r : j.refs)
                r.inPoly = true;
    g.resetProcessedFlags();
    for (auto& cell : g.jointGrid)
        for (Joint& j : cell)
            for (JointStripeRef& r : j.refs)
                EXPECT_FALSE(r.inPoly);
}

TEST(Build, AngleOrder)
{
    struct Row
    {
        V2f a, b, c;
        bool between;
    };
    // The middle argument has to lie in the angular range between the other two, bounds included
    // and in either order. The angles start at the positive y axis, so (0, 1) is 0 and (1, 0) is a
    // quarter turn.
    const Row rows[] = {
        {V2f(0, 1), V2f(1, 1), V2f(1, 0), true}, // 0 <= pi/4 <= pi/2
        {V2f(1, 0), V2f(1, 1), V2f(0, 1), true}, // reversed bounds
        {V2f(0, 1), V2f(-1, 0), V2f(1, 0), false}, {V2f(0, 1), V2f(0, 1), V2f(1, 0), true}, // on a bound
    };
    for (const Row& r : rows)
        EXPECT_EQ(angleOrder(r.a, r.b, r.c), r.between);
}

// ---- clean-up ----

TEST(Clean, FlipAndRemove)
{
    StripeGraph g(kBox100);
    Stripe& s = addStripe(g, {V2f(10, 10), V2f(20, 10), V2f(20, 20)});
    s.fwdCnt = 2;
    g.jgAddStripe(s);
    Joint* j0 = s.joints[0];
    Joint* j1 = s.joints[1];
    // A flip must change everything that depends on direction together: the points, both end
    // points, the two counts, the joint order and the rev flag of each joint's reference.
    // Otherwise the joints would read the stripe from the wrong end.
    StripeGraph::flipStripe(s);
    EXPECT_EQ(s.first, V2f(20, 20));
    EXPECT_EQ(s.points.front(), V2f(20, 20));
    EXPECT_EQ(s.fwdCnt, 0);
    EXPECT_EQ(s.revCnt, 2);
    EXPECT_EQ(s.joints[0], j1);
    EXPECT_FALSE(j1->refs[0].rev);
    EXPECT_TRUE(j0->refs[0].rev);

    Stripe& c = addStripe(g, {V2f(50, 50), V2f(60, 50), V2f(60, 60), V2f(50, 50)});
    g.jgAddStripe(c);
    StripeGraph::flipStripe(c); // one joint at both ends: nothing happens
    EXPECT_EQ(c.points[1], V2f(60, 50));
    EXPECT_EQ(c.fwdCnt, 1);

    // Removal has to unhook the stripe from both joints as well. The record gets nullPoint as its
    // first point and goes on the free list.
    g.removeStripe(s);
    EXPECT_TRUE(j0->refs.isEmpty());
    EXPECT_TRUE(j1->refs.isEmpty());
    EXPECT_EQ(s.first, Stripe::nullPoint);
    EXPECT_EQ(g.freeStripes.count(), 1);
}

// One joint between two stripes, and what is expected of it. For a joint that stays, points is not
// looked at.
struct TrivialCase
{
    const char* name;
    V2f mid; // the joint between the two stripes
    int secondFwd; // fwdCnt of the second stripe
    float tol;
    bool dissolved;
    int points; // points of the joined stripe
};

TEST(Clean, RemoveTrivialJoints)
{
    // Dissolving the joint and dropping its point are separate decisions. A right-angle corner
    // joins into one stripe but keeps its 3 points, whereas a middle only 0.0001 off the line goes
    // too, leaving 2. Counts of 1 and 2 prevent the join, since one stripe can carry only one pair
    // of counts.
    const TrivialCase cases[] = {
        {"corner", V2f(20, 10), 1, 0.5f, true, 3},
        {"nearlyStraight", V2f(20, 10.0001f), 1, 0.5f, true, 2},
        {"toleranceZero", V2f(20, 10), 1, 0.0f, true, 3},
        {"differentCounts", V2f(20, 10), 2, 0.5f, false, 0},
    };
    for (const TrivialCase& c : cases) {
        SCOPED_TRACE(c.name);
        StripeGraph g(kBox100);
        // The corner cases turn upwards to (20, 20); the nearly straight one carries on to (30,
        // 10).
        const V2f end = c.mid == V2f(20, 10) ? V2f(20, 20) : V2f(30, 10);
        Stripe& e = addStripe(g, {V2f(10, 10), c.mid});
        Stripe& t = addStripe(g, {c.mid, end});
        t.fwdCnt = c.secondFwd;
        g.jgAddStripe(e);
        g.jgAddStripe(t);
        EXPECT_EQ(g.removeTrivialJoints(c.tol), c.dissolved);
        if (!c.dissolved) {
            EXPECT_EQ(g.jointCount(), 3);
            continue;
        }
        EXPECT_EQ(g.jointCount(), 2);
        ASSERT_EQ(usedStripes(g), 1);
        Stripe* j = firstUsed(g);
        EXPECT_EQ(j->points.count(), c.points);
        EXPECT_EQ(j->last, end);
        // The far joint referred to one of the two original stripes; it must now refer to the one
        // that survived.
        EXPECT_EQ(j->joints[1]->refs[0].stripe, j);
    }
}

TEST(Clean, RemoveWinding0Stripes)
{
    StripeGraph g(kBox100);
    Stripe& a = addStripe(g, {V2f(10, 10), V2f(20, 10)});
    Stripe& b = addStripe(g, {V2f(20, 10), V2f(20, 20)});
    // One pass each way gives the second stripe a net winding of 0, while the first keeps its
    // single forward pass.
    b.revCnt = 1;
    g.jgAddStripe(a);
    g.jgAddStripe(b);
    g.removeWinding0Stripes();
    ASSERT_EQ(g.stripes.count(), 1);
    // The survivor keeps its address, so pointers held by the joints stay valid after the removal.
    EXPECT_EQ(g.stripes.ptr(0), &a);
    EXPECT_EQ(a.joints[1]->refs.count(), 1);
}

TEST(Clean, RemoveTooSmallClosedStripes)
{
    StripeGraph g(kBox100);
    addStripe(g, {V2f(10, 10), V2f(30, 10), V2f(30, 10.1f), V2f(10, 10)}); // a sliver
    addStripe(g, {V2f(50, 50), V2f(50, 60), V2f(60, 60), V2f(50, 50)});
    for (Stripe& s : g.stripes)
        g.jgAddStripe(s);
    // The sliver's area is 20 x 0.1 / 2 = 1, yet it goes at a limit of 0.25, so the limit is not a
    // bound on the absolute area itself.
    g.removeTooSmallClosedStripes(0.25f);
    ASSERT_EQ(g.stripes.count(), 1);
    EXPECT_EQ(g.stripes[0].first, V2f(50, 50));
}

TEST(Clean, MergeSimilarStripes)
{
    StripeGraph g(kBox100);
    Stripe& a = addStripe(g, {V2f(10, 10), V2f(15, 10.01f), V2f(20, 10)});
    Stripe& b = addStripe(g, {V2f(20, 10), V2f(15, 9.99f), V2f(10, 10)});
    g.jgAddStripe(a);
    g.jgAddStripe(b);
    // The angles must be current and sorted before the merge, which works on the order of the
    // stripes at a joint.
    g.recalculateAndSortStripeAngles();
    EXPECT_TRUE(g.mergeSimilarStripes(1.0f));
    ASSERT_EQ(usedStripes(g), 1);
    Stripe* s = firstUsed(g);
    // The two stripes run in opposite directions, so the merged one counts the absorbed forward
    // pass as a reverse pass: 1 and 1, not 2 and 0.
    EXPECT_EQ(s->fwdCnt, 1);
    EXPECT_EQ(s->revCnt, 1);
    EXPECT_FALSE(g.mergeSimilarStripes(1.0f));
}

TEST(Clean, WeldedIntersectionPairs)
{
    StripeGraph g(kBox100);
    // Two stripes leave (10, 10) almost together; the shorter one's second segment crosses the
    // longer one's first segment: they change places.
    Stripe& longer = addStripe(g, {V2f(10, 10), V2f(30, 11), V2f(40, 40)});
    Stripe& shorter = addStripe(g, {V2f(10, 10), V2f(12, 10.05f), V2f(20, 20)});
    g.jgAddStripe(longer);
    g.jgAddStripe(shorter);
    Joint* J = longer.joints[0];
    // The order at the joint means something only after this sort. At x = 12 the longer stripe is
    // at 10.1 and the shorter at 10.05, but the shorter then climbs to (20, 20) and crosses over,
    // so the order by first segment is the wrong way round.
    J->recalculateAndSortStripeAngles(false);
    const Stripe* firstBefore = J->refs[0].stripe;
    g.resolveWeldedIntersectionsAtJoints(J->refs[0], J->refs[1]);
    EXPECT_NE(J->refs[0].stripe, firstBefore);
    // Far apart in angle: left alone.
    StripeGraph h(kBox100);
    Stripe& p = addStripe(h, {V2f(10, 10), V2f(20, 10), V2f(30, 30)});
    Stripe& q = addStripe(h, {V2f(10, 10), V2f(10, 20), V2f(30, 30)});
    h.jgAddStripe(p);
    h.jgAddStripe(q);
    Joint* K = p.joints[0];
    K->recalculateAndSortStripeAngles(false);
    const Stripe* k0 = K->refs[0].stripe;
    h.resolveWeldedIntersectionsAtJoints();
    EXPECT_EQ(K->refs[0].stripe, k0);
    EXPECT_TRUE(h.weldSegs.isEmpty());
}

TEST(Clean, SmallHelpers)
{
    // The tolerance is relative: 10 and 10.5 differ by about 5 percent and pass at 0.1, while 12
    // is too far off. Two zeros do not count as similar.
    EXPECT_TRUE(similarNum(10, 10.5f, 0.1f));
    EXPECT_FALSE(similarNum(10, 12, 0.1f));
    EXPECT_FALSE(similarNum(0, 0, 0.1f));
    StripeGraph g(kBox100);
    Stripe& s = addStripe(g, {V2f(1, 1), V2f(2, 2), V2f(3, 3)});
    // Two references to one stripe read it from opposite ends, so index 0 is (1, 1) for one and
    // (3, 3) for the other. Indices out of range are clamped when reading, but ignored when
    // removing.
    JointStripeRef fwd(&s, false), back(&s, true);
    EXPECT_EQ(fwd.p(0), V2f(1, 1));
    EXPECT_EQ(back.p(0), V2f(3, 3));
    EXPECT_EQ(back.p(99), V2f(1, 1));
    EXPECT_EQ(fwd.p(-5), V2f(1, 1));
    back.pRemove(7);
    EXPECT_EQ(s.points.count(), 3);
    back.pRemove(1);
    EXPECT_EQ(s.points.count(), 2);
    EXPECT_EQ(fwd.pCount(), 2);
    Stripe empty;
    // With no points to clamp to, the reader falls back to the origin.
    EXPECT_EQ(JointStripeRef(&empty, false).p(3), V2f(0, 0));
    Joint j;
    JointStripeRef r;
    for (auto f : std::vector<std::function<void()>> {[&] { g.weldJointAngle(j); },
             [] { StripeGraph::weldJointAngles_notImpl(); }, [&] { g.resolveSimilarAngles_notImpl(r, r); },
             [&] { g.resolveSimilarAngles_notImpl(); }})
        EXPECT_EQ(thrownText(f), "NOT IMPL");
}

// ---- input and extraction ----

TEST(Input, OffsetOutlinesOfDistanceZeroCopyTheOutline)
{
    StripeGraphContext ctx;
    Seg2fVect segs = loopSegs(square(10, 10, 20, false));
    // A lone hole: reversed by the hole search, yet its copy runs as its input edges ran.
    segs += loopSegs(square(60, 60, 10, true));
    GraphPtr g(segGraph(ctx, segs));
    ASSERT_EQ(g->polys.count(), 2);
    StripeGraph t(g->extractPolys_Winding0(0), 0, 0.0f, 0.0f);
    ASSERT_EQ(t.stripes.count(), 2);
    for (const Stripe& s : t.stripes) {
        EXPECT_TRUE(s.isClosed());
        // Four corners plus the first point repeated at the end to close the stripe.
        EXPECT_EQ(s.points.count(), 5);
        // Twice the signed area: the square of side 20 clockwise, the lone hole counter-clockwise.
        EXPECT_EQ(s.shoelaceSum(), s.first.x < 50 ? -800.0f : 200.0f);
    }
    EXPECT_NE(t.stripes[0].originalPolyId, t.stripes[1].originalPolyId);
}

TEST(Input, DegenerateOutlinesMakeNoStripe)
{
    StripeGraph g(kBox100);
    // Out and back along one line makes a closed stripe with no area. The polygon is put together
    // by hand from its joint reference, and no stripe may come out of it.
    Stripe& s = addStripe(g, {V2f(10, 10), V2f(20, 10), V2f(10, 10)});
    g.jgAddStripe(s);
    StripePoly p;
    p.refs.append(&s.joints[0]->refs[0]);
    QVector<StripePoly*> list {&p};
    StripeGraph t(list, 0, 0.0f, 0.0f);
    EXPECT_TRUE(t.stripes.isEmpty());
}

TEST(Input, PolysSnappedAndComplemented)
{
    StripeGraphContext ctx;
    GraphPtr g(segGraph(ctx, loopSegs({V2f(10.3f, 10.3f), V2f(10.3f, 20.3f), V2f(20.3f, 20.3f), V2f(20.3f, 10.3f)})));
    StripeGraph h(kBox100, 0.0f, 1);
    h.appendPolys(g->resultPolys(), true, true);
    // At least two stripes are needed: the reversed square and the outline of the box.
    ASSERT_GE(h.stripes.count(), 2);
    const Stripe& s = h.stripes[0];
    EXPECT_GT(s.shoelaceSum(), 0); // reversed
    // Coordinates must land on multiples of 1/499. For example, 10.3 x 499 = 5139.7 rounds to
    // 5140, which gives about 10.3006.
    for (const V2f& p : s.points) {
        EXPECT_EQ(p.x, std::round(p.x * 499) / 499);
        EXPECT_EQ(p.y, std::round(p.y * 499) / 499);
    }
    h.build(kEps, RepairNone, false);
    // The box has winding 1 and the reversed square takes 1 away, so the region is 10000 - 100 =
    // 9900.
    EXPECT_NEAR(regionArea(h.extractPolys(1, false)), 100 * 100 - 100, 0.1);
}

TEST(Extract, MinimumAreasAndReversal)
{
    StripeGraphContext ctx;
    Seg2fVect segs = loopSegs(square(10, 10, 20, false));
    segs += loopSegs(square(50, 50, 2, false));
    GraphPtr g(segGraph(ctx, segs));
    EXPECT_EQ(g->extractPolys_Winding0(0).count(), 2);
    EXPECT_EQ(g->extractPolys_Winding0(8).count(), 2); // |area| 8 is not below 8
    // The minimum applies to the stored, doubled area: 800 for the large square and 8 for the
    // small one. So 8.5 drops the small one, and a minimum of 1000 drops both.
    EXPECT_EQ(g->extractPolys_Winding0(8.5f).count(), 1);
    EXPECT_EQ(g->extractPolysAfterOffset(1000).count(), 0);
    EXPECT_EQ(g->extractPolysAfterRebuild(100).count(), 1);
    QVector<StripePoly*> r = g->extractPolys(0, true);
    ASSERT_EQ(r.count(), 2);
    EXPECT_GT(r[0]->area, 0);
    // The polygons in r are shared with the graph, so this second reversal turns them back and the
    // sign changes in the list already held.
    g->extractPolys(0, true);
    EXPECT_LT(r[0]->area, 0);
    g->setResultPolys(0, false);
    EXPECT_TRUE(g->resultCollected);
    EXPECT_EQ(g->resultPolys().count(), 2);
}
} // namespace
