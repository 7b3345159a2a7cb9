/*
 * Exercises a stripe graph in its two early stages: chaining loose segments into stripes, then
 * recording where stripes meet themselves or each other. Chaining snaps the ends to a fine lattice
 * and joins equal ones, so a closed outline ends up as one stripe whose last point repeats the
 * first. Crossings are stored on each stripe as a position and a param, the segment index plus the
 * fraction along it. The full search expects runs and bounds to be built and stripes to be sorted
 * by their smallest x, which is why several tests prepare these by hand before calling it.
 */
#include "PolygonTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {
// An integral param stands for a vertex and can be used as an index into the stripe's points; any
// other lies inside a segment.
bool isIntegral(float f) { return std::floor(f) == f; }

// Chains with either rule, then compacts.
void chain(StripeGraph& g, Seg2fVect segs, bool joints)
{
    // segs is this function's own copy, as appending snaps the segments in place and callers reuse
    // theirs.
    if (joints)
        g.appendSegsAndHandleJoints(segs, true);
    else
        g.appendSegs(segs, true);
    g.compactIndividualStripes();
}
} // namespace

TEST(SegmentInput, SquareInAnyOrderGivesOneClosedStripe)
{
    const Seg2fVect sq = loopSegs(square(10, 10, 20, true));
    // Has to start in ascending order, or next_permutation would stop before reaching all 24
    // orders.
    std::vector<int> order {0, 1, 2, 3};
    int perms = 0;
    do {
        for (bool joints : {false, true}) {
            StripeGraph g(kBox100);
            Seg2fVect segs;
            for (int i : order)
                segs.append(sq[i]);
            chain(g, segs, joints);
            ASSERT_EQ(usedStripes(g), 1);
            // Joining stripes leaves emptied ones in the list, so the used one need not be at
            // index 0.
            const Stripe* s = nullptr;
            for (const Stripe& t : g.stripes)
                if (!t.points.isEmpty())
                    s = &t;
            // Four corners plus the first one repeated at the end.
            EXPECT_EQ(s->points.count(), 5);
            EXPECT_TRUE(s->isClosed());
            EXPECT_EQ(s->points.front(), s->points.back());
            // The grids hold the loose ends still waiting for a partner; a closed stripe has none.
            EXPECT_EQ(gridEntries(g.frontGrid) + gridEntries(g.backGrid), 0);
            EXPECT_TRUE(g.sgErrorCheck());
        }
        ++perms;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(perms, 24);
}

TEST(SegmentInput, SnappingAndDegenerateSegments)
{
    StripeGraph g(kBox100);
    Seg2fVect segs {Seg2f(V2f(10.0001f, 10), V2f(10.0002f, 10)), // snaps to one point
        Seg2f(V2f(20.3f, 20.7f), V2f(30, 30))};
    g.appendSegs(segs, false);
    // The first segment collapses, since 10.0001 * 512 and 10.0002 * 512 both round to 5120, and
    // it starts no stripe.
    EXPECT_EQ(usedStripes(g), 1);
    EXPECT_EQ(segs[0].a, segs[0].b);
    // Coordinates land on multiples of 1/512 here: 20.3 * 512 = 10393.6 becomes 10394. Scaling by
    // a power of two is exact, so the comparison can be too.
    EXPECT_EQ(segs[1].a.x * 512.0f, std::round(20.3f * 512.0f));
    Seg2fVect again = segs;
    snapSegs(g, again);
    EXPECT_EQ(again, segs); // snapping again changes nothing

    // A segment and its reverse close into a three-point spike.
    StripeGraph h(kBox100);
    chain(h, Seg2fVect {Seg2f(V2f(1, 1), V2f(5, 5)), Seg2f(V2f(5, 5), V2f(1, 1))}, true);
    ASSERT_EQ(usedStripes(h), 1);
    EXPECT_EQ(firstUsed(h)->points.count(), 3);
    EXPECT_TRUE(firstUsed(h)->isClosed());
}

TEST(SegmentInput, FreeStripesAreReused)
{
    StripeGraph g(kBox100);
    // The third segment joins the two stripes; the emptied one serves the fourth.
    const Seg2f segs[] = {Seg2f(V2f(1, 1), V2f(2, 2)), Seg2f(V2f(3, 3), V2f(4, 4)), Seg2f(V2f(2, 2), V2f(3, 3)),
        Seg2f(V2f(50, 50), V2f(60, 60))};
    // Appended one at a time, so that the third finds two separate stripes to bridge instead of
    // extending one.
    for (int i = 0; i < 3; ++i) {
        Seg2fVect one {segs[i]};
        g.appendSegs(one, false);
    }
    EXPECT_EQ(g.freeStripes.count(), 1);
    Seg2fVect last {segs[3]};
    g.appendSegs(last, false);
    EXPECT_EQ(g.freeStripes.count(), 0);
    // Still two: the fourth segment took the emptied slot and the list did not grow.
    EXPECT_EQ(g.stripes.count(), 2);
    EXPECT_TRUE(g.sgErrorCheck());
}

TEST(SegmentInput, TouchingSquaresChainThroughTheSharedCorner)
{
    for (bool swap : {false, true}) {
        StripeGraph g(kBox100);
        Seg2fVect segs = loopSegs(square(10, 10, 10, true));
        segs += loopSegs(square(20, 20, 10, true));
        // Reversing the list changes which square is met first; the result must not depend on it.
        if (swap)
            std::reverse(segs.begin(), segs.end());
        chain(g, segs, true);
        ASSERT_EQ(usedStripes(g), 1);
        Stripe& s = *firstUsed(g);
        // Eight sides in one closed walk, with the start repeated.
        EXPECT_EQ(s.points.count(), 9);
        EXPECT_TRUE(s.isClosed());
        // Two occurrences also mean the walk does not start at the shared corner, where the
        // repeated end would make three. Both visits are therefore reached by the loop below,
        // which skips the first and last point.
        EXPECT_EQ(std::count(s.points.begin(), s.points.end(), V2f(20, 20)), 2);
        // Each arriving side turns clockwise into the other square.
        for (int i = 1; i + 1 < s.points.count(); ++i)
            if (s.points[size_t(i)] == V2f(20, 20)) {
                EXPECT_LT((s.points[size_t(i)] - s.points[size_t(i - 1)])
                              .cross(s.points[size_t(i + 1)] - s.points[size_t(i)]),
                    0.0f);
            }
        // The points come fresh from chaining, so runs and bounds are built before the search for
        // crossings.
        s.buildSubStripes_calcBB();
        g.selfIntersect();
        std::vector<float> params;
        for (const auto& x : s.intersections)
            if (x.pos == V2f(20, 20))
                params.push_back(x.param);
        std::sort(params.begin(), params.end());
        // Several segment pairs meet at the corner and may record the same param; after removing
        // repeats, one vertex index is left for each of the two visits.
        params.erase(std::unique(params.begin(), params.end()), params.end());
        ASSERT_EQ(params.size(), 2u);
        EXPECT_TRUE(isIntegral(params[0]) && isIntegral(params[1]));
    }
}

TEST(Crossings, TJunctionAndCrossing)
{
    StripeGraph g(kBox100);
    Stripe& a = addStripe(g, {V2f(0, 10), V2f(20, 10)}); // bar
    Stripe& b = addStripe(g, {V2f(10, 20), V2f(10, 10), V2f(15, 5)}); // its vertex 1 on the bar
    // Both bounds of the range are inclusive. a starts at x = 0 and b at x = 10, so the sort
    // leaves them where they are and the two references still name the right stripes.
    _qsort_bounds_vMin_x(g.stripes, 0, 1);
    g.intersect();
    // Both segments of b touch the bar at b's vertex 1.
    ASSERT_EQ(a.intersections.count(), 2);
    ASSERT_EQ(b.intersections.count(), 2);
    for (const auto& x : a.intersections) {
        EXPECT_EQ(x.pos, V2f(10, 10));
        EXPECT_GT(x.param, 0.0f);
        EXPECT_LT(x.param, 1.0f);
    }
    for (const auto& x : b.intersections) {
        EXPECT_EQ(x.pos, V2f(10, 10));
        // The end of segment 0 (0 + 1) and the start of segment 1 (1 + 0) give the same param, so
        // a vertex has one value whichever segment was tested.
        EXPECT_EQ(x.param, 1.0f);
    }
}

// The param is seg + t, but a whole number is reserved for a position exactly on the vertex. When
// the sum comes out whole and the position is off the vertex, it moves by one float step back into
// its own segment: below 1 for the end of segment 0, above 1 for the start of segment 1.
TEST(Crossings, RecordingRules)
{
    Stripe s;
    s.points = {V2f(0, 0), V2f(1, 0), V2f(2, 0)};
    struct Case
    {
        int seg;
        float t;
        V2f x;
        float param;
    } cases[] = {
        {0, 0.5f, V2f(0.5f, 0), 0.5f},
        {0, 1.0f, V2f(1, 0), 1.0f}, // on a vertex: integral
        {1, 0.0f, V2f(1, 0), 1.0f},
        {0, 1.0f, V2f(0.9999f, 0), std::nextafter(1.0f, 0.0f)}, // not on the vertex: stays inside
        {1, 0.0f, V2f(1.0001f, 0), std::nextafter(1.0f, 2.0f)},
        {1, 1.0f, V2f(2, 0), 2.0f},
    };
    for (const Case& c : cases) {
        // Leaves the record of this case at index 0.
        s.intersections.clear();
        addIntersection(&s, c.seg, c.t, c.x);
        EXPECT_EQ(s.intersections[0].param, c.param) << c.seg << " " << c.t;
    }
}

TEST(Crossings, CollinearAndTouching)
{
    struct Case
    {
        const char* what;
        std::vector<V2f> a, b;
        // Each stripe records the ends of the other that lie on it, its own ends included. In the
        // overlap, a gets x = 5 and b gets x = 10; in the contained case a gets 2 and 8, while b
        // gets nothing because both ends of a lie outside it.
        int recordsA, recordsB;
    } cases[] = {
        {"overlap", {V2f(0, 0), V2f(10, 0)}, {V2f(5, 0), V2f(15, 0)}, 1, 1},
        {"contained", {V2f(0, 0), V2f(10, 0)}, {V2f(2, 0), V2f(8, 0)}, 2, 0},
        {"identical", {V2f(0, 0), V2f(10, 0)}, {V2f(0, 0), V2f(10, 0)}, 2, 2},
        {"end to end", {V2f(0, 0), V2f(10, 0)}, {V2f(10, 0), V2f(20, 0)}, 1, 1},
        {"vertical overlap", {V2f(3, 0), V2f(3, 10)}, {V2f(3, 20), V2f(3, 5)}, 1, 1},
        {"parallel apart", {V2f(0, 0), V2f(10, 0)}, {V2f(0, 1), V2f(10, 1)}, 0, 0},
        {"meeting at ends", {V2f(0, 0), V2f(10, 0)}, {V2f(10, 0), V2f(10, 10)}, 1, 1},
    };
    for (const Case& c : cases) {
        StripeGraph g(kBox100);
        Stripe& a = addStripe(g, c.a);
        Stripe& b = addStripe(g, c.b);
        g.intersectStripes(a, b);
        EXPECT_EQ(a.intersections.count(), c.recordsA) << c.what;
        EXPECT_EQ(b.intersections.count(), c.recordsB) << c.what;
    }
}

// Neighbouring segments share a vertex by construction and are not tested against each other. In a
// closed triangle or two joined segments all pairs are neighbours.
TEST(Crossings, SelfPairs)
{
    StripeGraph g(kBox100);
    // A closed triangle and an open three-point stripe have no pair to test.
    Stripe& tri = addStripe(g, {V2f(0, 0), V2f(10, 0), V2f(0, 10), V2f(0, 0)});
    Stripe& open3 = addStripe(g, {V2f(0, 0), V2f(10, 0), V2f(5, -5)});
    // A figure eight crosses itself once.
    Stripe& eight = addStripe(g, {V2f(40, 40), V2f(60, 60), V2f(60, 40), V2f(40, 60), V2f(40, 40)});
    g.selfIntersect();
    EXPECT_TRUE(tri.intersections.isEmpty());
    EXPECT_TRUE(open3.intersections.isEmpty());
    // One crossing yields two records on the same stripe, one for each segment through it: halfway
    // along segment 0 and halfway along segment 2.
    ASSERT_EQ(eight.intersections.count(), 2);
    EXPECT_EQ(eight.intersections[0].pos, V2f(50, 50));
    EXPECT_EQ(eight.intersections[1].pos, V2f(50, 50));
    EXPECT_EQ(eight.intersections[0].param, 0.5f);
    EXPECT_EQ(eight.intersections[1].param, 2.5f);
}

TEST(Crossings, NearVertexCrossingStaysInsideTheSegment)
{
    StripeGraph g(kBox100);
    // Crosses segment 0 of a at a point a hair before its vertex 1.
    Stripe& a = addStripe(g, {V2f(0, 0), V2f(10, 0), V2f(10, 10)});
    // The literal rounds to the last float below 10, so the crossing is as near to the vertex as
    // it can be without being on it.
    Stripe& b = addStripe(g, {V2f(9.9999995f, -1), V2f(9.9999995f, 1)});
    g.intersectStripes(a, b);
    for (const auto& x : a.intersections) {
        // A whole param is accepted only together with the exact position of that vertex.
        EXPECT_FALSE(isIntegral(x.param) && x.pos != a.points[size_t(x.param)]);
        if (!isIntegral(x.param)) {
            EXPECT_GT(x.param, 0.0f);
            EXPECT_LT(x.param, 1.0f);
        }
    }
}

TEST(SegmentInput, RemoveSmallClosedStripes)
{
    StripeGraph g(kBox100);
    addStripe(g, {V2f(0, 0), V2f(0.5f, 0), V2f(0.5f, 0.5f), V2f(0, 0)}); // twice area 0.25
    addStripe(g, {V2f(10, 10), V2f(40, 10), V2f(10, 10.01f), V2f(10, 10)}); // thin but long
    addStripe(g, {V2f(50, 50), V2f(60, 50), V2f(60, 60), V2f(50, 50)});
    // A limit of 0 removes nothing.
    g.removeSmallClosedStripes(0);
    EXPECT_EQ(g.stripes.count(), 3);
    g.removeSmallClosedStripes(1.0f);
    // The first two have twice areas of 0.25 and 30 * 0.01 = 0.3, both under the limit, yet just
    // one stripe goes: area alone does not decide.
    EXPECT_EQ(g.stripes.count(), 2);
    EXPECT_EQ(g.stripes[0].points.count(), 4);
}

// The crossing search skips pairs of runs whose boxes are apart when the arithmetic is exact; the
// plain scan over every segment pair must record the same crossings.
TEST(Crossings, PrunedSearchMatchesThePlainScan)
{
    // The order matters: runs and bounds describe the final points, and sorting needs the bounds.
    // segs is a copy, so both graphs start from the same unsnapped input.
    auto prepare = [](StripeGraph& g, Seg2fVect segs) {
        g.appendSegsAndHandleJoints(segs, true);
        g.compactIndividualStripes();
        g.buildSubStripes_calcBB();
        g.sortStripes();
    };
    auto records = [](StripeGraph& g) {
        std::vector<std::vector<std::pair<float, std::pair<float, float>>>> r;
        for (Stripe& s : g.stripes) {
            r.emplace_back();
            for (const auto& x : s.intersections)
                r.back().push_back({x.param, {x.pos.x, x.pos.y}});
            // The two searches may find crossings in a different order, so each stripe's records
            // are sorted before comparing.
            std::sort(r.back().begin(), r.back().end());
        }
        return r;
    };
    int total = 0;
    for (int seed = 0; seed < 60; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(0, 100);
        std::uniform_int_distribution<int> lat(0, 20);
        Seg2fVect segs;
        for (int c = 0; c < 4; ++c) {
            std::vector<V2f> pts;
            // Loops have 12 to 41 points. Even seeds use a lattice of step 5, where shared
            // vertices and collinear overlaps are likely; odd seeds use arbitrary positions.
            for (int i = 0; i < 12 + seed % 30; ++i)
                pts.push_back(seed % 2 ? V2f(u(rng), u(rng)) : V2f(float(lat(rng) * 5), float(lat(rng) * 5)));
            segs += loopSegs(pts);
        }
        StripeGraph fast(kBox100), plain(kBox100);
        prepare(fast, segs);
        prepare(plain, segs);
        fast.intersect();
        for (int p = 0; p < plain.stripes.count(); ++p) {
            Stripe& P = plain.stripes[p];
            plain.selfIntersectStripe(P);
            for (int q = p + 1; q < plain.stripes.count(); ++q) {
                Stripe& Q = plain.stripes[q];
                // Stripes are sorted by smallest x, so the later ones start even further right.
                // The y test below has no such order to rely on and skips just one pair.
                if (Q.bounds.min.x > P.bounds.max.x)
                    break;
                if (Q.bounds.min.y > P.bounds.max.y || P.bounds.min.y > Q.bounds.max.y)
                    continue;
                plain.intersectStripes(P, Q);
            }
        }
        const auto a = records(fast), b = records(plain);
        EXPECT_EQ(a, b) << "seed " << seed;
        for (const auto& s : b)
            total += int(s.size());
    }
    // Guards against the comparison passing because both searches recorded next to nothing.
    EXPECT_GT(total, 1000);
}

TEST(Crossings, StaleRunsFallBackToThePlainScan)
{
    StripeGraph g(kBox100);
    Stripe& a = addStripe(g, {V2f(0, 0), V2f(10, 0), V2f(20, 0)});
    Stripe& b = addStripe(g, {V2f(5, -5), V2f(5, 5)});
    // b's runs still describe its old place, far from a.
    b.points = {V2f(15, -5), V2f(15, 5)};
    b.first = b.points.front();
    b.last = b.points.back();
    // The box has to cover the new points, or the pair would be dropped before its segments are
    // looked at; here it spans the old and the new place.
    b.bounds = TarnAABBox2(V2f(5, -5), V2f(15, 5));
    g.sortStripes();
    g.intersect();
    ASSERT_EQ(a.intersections.count(), 1);
    EXPECT_EQ(a.intersections[0].pos, V2f(15, 0));
    // Segment 1 of a runs from x = 10 to 20, so 15 gives 1 + 5 / 10. A crossing at the old place,
    // x = 5, would give 0.5.
    EXPECT_EQ(a.intersections[0].param, 1.5f);
}
