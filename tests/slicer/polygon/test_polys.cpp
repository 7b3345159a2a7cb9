/*
 * Builds small arrangements from square contours and checks the polygons walked out of them:
 * signed areas, outlines as closed chains of references, and the outer polygon that each hole goes
 * to. Contours enter a graph as segments, buildArrangement() turns them into polygons, and the
 * tests then read g.polys, whose references point at the graph's stripes. Areas are twice the
 * geometric ones, negative for outers and positive for holes, so a clockwise square of side 10 has
 * -200. Containment and comparison queries follow, and at the end the hole search is run on random
 * shapes against a brute-force one.
 */
#include "ArrangementSteps.h"
#include "PolygonTestUtil.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {
// Chains the contours and builds the arrangement with its polygons.
void buildFrom(StripeGraph& g, const std::vector<std::vector<V2f>>& contours, bool samePoly = false)
{
    Seg2fVect segs;
    for (const auto& c : contours)
        segs += loopSegs(c);
    g.appendSegsAndHandleJoints(segs, true);
    ArrangementOptions o;
    // With this set, a hole may only go to an outer whose stripes carry the same originalPolyId.
    o.samePoly = samePoly;
    buildArrangement(g, o);
}

StripePoly* polyWithArea(StripeGraph& g, double area)
{
    // The first match wins, so where several polygons share an area the caller must be content
    // with whichever comes first. The pointer refers to the graph's own polygon.
    for (StripePoly& p : g.polys)
        if (std::fabs(p.area - area) < 1e-3)
            return &p;
    return nullptr;
}

// Every polygon's outline is a closed chain of references.
void expectChained(const StripeGraph& g)
{
    for (const StripePoly& p : g.polys) {
        // The index wraps, so the last reference must end where the first begins; a polygon of one
        // reference must start and end at the same joint.
        const int n = p.refs.count();
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(p.refs[size_t(i)]->farJoint(), p.refs[size_t((i + 1) % n)]->nearJoint());
    }
}
} // namespace

TEST(PolygonWalk, SingleClosedStripe)
{
    for (bool ccw : {false, true}) {
        StripeGraph g(kBox100);
        buildFrom(g, {square(10, 10, 10, ccw)});
        ASSERT_EQ(g.polys.count(), 1);
        const StripePoly& p = g.polys[0];
        ASSERT_EQ(p.refs.count(), 1);
        // A lone hole has no outer polygon and is turned round.
        EXPECT_DOUBLE_EQ(p.area, -200.0);
        // Turning a hole round flips its area and its reference but not this flag, so a reversed
        // hole can still be told from a real outer.
        EXPECT_EQ(p.isOutside, !ccw);
        EXPECT_EQ(p.refs[0]->rev, ccw);
        EXPECT_EQ(p.bounds, TarnAABBox2(V2f(10, 10), V2f(20, 20)));
        EXPECT_TRUE(p.refs[0]->inPoly);
        // A second walk finds nothing new.
        g.buildPolys();
        EXPECT_EQ(g.polys.count(), 1);
    }
}

TEST(PolygonWalk, HoleGoesToTheInnermostOuter)
{
    StripeGraph g(kBox100);
    // Doubled areas are 2 * 3600 = 7200, 2 * 1600 = 3200 and 2 * 400 = 800. Both outers enclose
    // the hole, and the smaller one must get it.
    buildFrom(g, {square(0, 0, 60, false), square(10, 10, 40, false), square(20, 20, 20, true)});
    ASSERT_EQ(g.polys.count(), 3);
    StripePoly* big = polyWithArea(g, -7200);
    StripePoly* inner = polyWithArea(g, -3200);
    StripePoly* hole = polyWithArea(g, 800);
    ASSERT_TRUE(big && inner && hole);
    EXPECT_TRUE(big->holes.isEmpty());
    ASSERT_EQ(inner->holes.count(), 1);
    EXPECT_EQ(inner->holes[0], hole);
    EXPECT_FALSE(hole->isOutside);
    EXPECT_TRUE(inner->isOutside);
    const JointStripeRef* r = hole->refs[0];
    // The stripe side facing the material names the outer that owns the hole, not the hole itself.
    // A reversed reference runs the stripe backwards, so the side index swaps.
    EXPECT_EQ(r->stripe->sidePoly[r->rev ? 0 : 1], inner);
    expectChained(g);
}

TEST(PolygonWalk, UnenclosedHoleIsReversed)
{
    for (bool samePoly : {false, true}) {
        StripeGraph g(kBox100);
        // With the origin restriction the hole's only enclosing outer is of another polygon.
        Seg2fVect outer = loopSegs(square(0, 0, 60, false));
        g.appendSegsAndHandleJoints(outer, true);
        // Only the outer's stripes exist at this point, so only they get this id; the holes are
        // appended afterwards.
        for (Stripe& s : g.stripes)
            s.originalPolyId = 1;
        Seg2fVect segs = loopSegs(square(70, 70, 10, true));
        segs += loopSegs(square(20, 20, 10, true));
        g.appendSegsAndHandleJoints(segs, true);
        ArrangementOptions o;
        o.samePoly = samePoly;
        buildArrangement(g, o);
        // With samePoly both holes end up at -200 and this may find either one. The checks below
        // hold for both.
        StripePoly* far = polyWithArea(g, -200);
        ASSERT_NE(far, nullptr);
        EXPECT_FALSE(far->isOutside);
        EXPECT_TRUE(far->refs[0]->rev);
        // The hole at (20, 20) lies in the big square. Without the restriction it keeps +200 and
        // is attached; with it no outer qualifies and it is reversed like the far one.
        StripePoly* inside = polyWithArea(g, samePoly ? -200 : 200);
        if (samePoly) {
            int reversed = 0;
            for (StripePoly& p : g.polys)
                reversed += (!p.isOutside && p.area < 0) ? 1 : 0;
            EXPECT_EQ(reversed, 2);
        } else {
            ASSERT_NE(inside, nullptr);
            EXPECT_FALSE(inside->isOutside);
            EXPECT_EQ(polyWithArea(g, -7200)->holes.count(), 1);
        }
    }
}

TEST(PolygonWalk, OutersTouchingAtAJointSplit)
{
    StripeGraph g(kBox100);
    // The squares meet only at (20, 20). The walk must come out of that joint on the same square,
    // or it would yield one figure of eight with area -400.
    buildFrom(g, {square(10, 10, 10, false), square(20, 20, 10, false)});
    ASSERT_EQ(g.polys.count(), 2);
    for (const StripePoly& p : g.polys) {
        EXPECT_TRUE(p.isOutside);
        EXPECT_DOUBLE_EQ(p.area, -200.0);
        double sum = 0;
        for (const JointStripeRef* r : p.refs)
            sum += r->stripe->shoelaceSum();
        EXPECT_DOUBLE_EQ(sum, -200.0);
    }
    expectChained(g);
}

TEST(PolygonWalk, HoleTouchingItsOuterStaysInTheOutline)
{
    StripeGraph g(kBox100);
    // The hole shares the corner (10, 10) and part of two sides with the outer, so the outline
    // simply runs round it: -2 * 1600 + 2 * 100 = -3000, with nothing left to list as a hole.
    buildFrom(g, {square(10, 10, 40, false), square(10, 10, 10, true)});
    int outers = 0;
    for (const StripePoly& p : g.polys) {
        EXPECT_TRUE(p.holes.isEmpty());
        if (p.isOutside) {
            ++outers;
            EXPECT_DOUBLE_EQ(p.area, -3200.0 + 200.0);
        }
    }
    EXPECT_EQ(outers, 1);
    EXPECT_EQ(g.polys.count(), 1);
    expectChained(g);
}

TEST(PolygonWalk, InconsistentJointIsReported)
{
    StripeGraph g(kBox100);
    Stripe& s = addStripe(g, {V2f(10, 10), V2f(20, 10), V2f(20, 20)});
    g.jgAddStripe(s);
    // The end joint forgets even the stripe that arrives there, so the walk has no reference to go
    // on with and must raise an error.
    s.joints[1]->refs.clear();
    EXPECT_EQ(thrownText([&] { g.buildPolys(); }), "StripePoly::build() FATAL ERROR");
}

TEST(PolygonQueries, ContainmentAndComparisons)
{
    StripeGraph g(kBox100);
    buildFrom(g, {{V2f(0, 0), V2f(0, 10), V2f(10, 10), V2f(10, 0)}, square(30, 30, 10, false)});
    ASSERT_EQ(g.polys.count(), 2);
    StripePoly& a = *g.polys.ptr(0);
    StripePoly& b = *g.polys.ptr(1);
    // The order of the polygons in the list is not relied on; the square at the origin is picked
    // by its box.
    StripePoly& sq = a.bounds.min.x == 0 ? a : b;
    StripePoly& other = &sq == &a ? b : a;
    struct Case
    {
        V2f p;
        bool inside;
    } cases[] = {
        {V2f(5, 5), true},
        {V2f(-1, 5), false},
        {V2f(11, 5), false},
        {V2f(5, 10.5f), false},
        {V2f(9.999f, 0.001f), true},
        // Half-open in y: level with the bottom side nothing toggles, level with the top side the
        // left side does.
        {V2f(5, 0), false},
        {V2f(5, 10), true},
    };
    for (const Case& c : cases) {
        // The variants with and without the box test must agree, also for points level with a
        // side, where the box alone settles nothing.
        EXPECT_EQ(sq.checkInside(c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(sq.checkInside_noBB(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    // The queries above filled this with the closed outline: four corners and the first one
    // repeated.
    EXPECT_EQ(sq.insidePts.count(), 5);
    EXPECT_FALSE(sq.checkInside(other));
    EXPECT_FALSE(hasSharedStripes(sq, other));
    EXPECT_TRUE(hasSharedStripes(sq, sq));
    EXPECT_EQ(sq.longestStripeRef(), sq.refs[0]);

    QVector<StripePoly*> list {&a, &b};
    EXPECT_EQ(calcBounds(list), TarnAABBox2(V2f(0, 0), V2f(40, 40)));

    // Reversal negates the area, reverses the order and toggles rev; twice restores.
    StripePoly copy = sq;
    sq.reverse();
    EXPECT_DOUBLE_EQ(sq.area, -copy.area);
    EXPECT_TRUE(sq.refs[0]->rev);
    sq.reverse();
    EXPECT_DOUBLE_EQ(sq.area, copy.area);
    EXPECT_FALSE(sq.refs[0]->rev);

    // A two-stripe polygon and its inverse.
    Stripe s1, s2;
    JointStripeRef r1(&s1, false), r2(&s2, false), q1(&s1, true), q2(&s2, true);
    StripePoly f, r, bad;
    // An inverse has the opposite order and every reference flipped, so s1, s2 becomes s2, s1
    // reversed. The third polygon is flipped but keeps the order; being a rotation of the true
    // inverse does not help it, as positions are matched from fixed ends.
    f.refs = {&r1, &r2};
    r.refs = {&q2, &q1};
    bad.refs = {&q1, &q2};
    EXPECT_TRUE(isInverseOf(f, r));
    EXPECT_FALSE(isInverseOf(f, bad));
    EXPECT_TRUE(isInverseOf(StripePoly(), StripePoly()));
    EXPECT_FALSE(isInverseOf(f, StripePoly()));
}

// The hole search visits only polygons whose boxes can overlap the hole's; the plain search over
// the whole list, written out here, must give the same polygons, holes and splices.
namespace {
int originOf(const StripePoly& p) { return p.refs.isEmpty() ? 0 : p.refs[0]->stripe->originalPolyId; }

// Mirrors the rules of the real search with a full scan per hole. Holes are handled in list order,
// and this matters: a hole that was reversed has a negative area from then on and can itself
// become the outer of a later hole.
void plainResolveHoles(StripeGraph& g, bool sameOrigin)
{
    for (int i = 0; i < g.polys.count();) {
        StripePoly& P = g.polys[i];
        if (!(P.area > 0)) {
            ++i;
            continue;
        }
        StripePoly* best = nullptr;
        float bestArea = -3.4028235e38f;
        for (int k = 0; k < g.polys.count(); ++k) {
            StripePoly& N = g.polys[k];
            // Outer areas are negative, so the greater value is the smaller outer: -3200 beats
            // -7200. The second condition demands an outer strictly larger than the hole and also
            // rules out other holes. Among equal areas the first in the list stays.
            if (!(N.area > double(bestArea) && -N.area > P.area))
                continue;
            if (sameOrigin && originOf(N) != originOf(P))
                continue;
            // Boxes that merely touch count as overlapping.
            if (!(N.bounds.max.x >= P.bounds.min.x && P.bounds.max.x >= N.bounds.min.x
                    && N.bounds.max.y >= P.bounds.min.y && P.bounds.max.y >= N.bounds.min.y))
                continue;
            if (!N.checkInside_noBB(P) || hasSharedStripes(N, P))
                continue;
            best = &N;
            bestArea = float(N.area);
        }
        if (!best) {
            P.reverse();
            ++i;
            continue;
        }
        bool spliced = false;
        // Looks for a joint where both outlines start a reference. The hole's references are
        // rotated to begin there and inserted before position k: the outline arrives at the joint,
        // goes round the hole back to it, and continues with its old reference k. Adding the
        // hole's sums shrinks the outer, as in -3200 + 200 = -3000.
        for (int k = 0; k < best->refs.count() && !spliced; ++k)
            for (int l = 0; l < P.refs.count(); ++l) {
                if (P.refs[size_t(l)]->nearJoint() != best->refs[size_t(k)]->nearJoint())
                    continue;
                std::vector<JointStripeRef*> loop;
                for (int q = 0; q < P.refs.count(); ++q) {
                    loop.push_back(P.refs[size_t((l + q) % P.refs.count())]);
                    best->area += double(loop.back()->stripe->shoelaceSum());
                }
                best->refs.insert(best->refs.begin() + k, loop.begin(), loop.end());
                P.refs.clear();
                spliced = true;
                break;
            }
        if (spliced) {
            // The next polygon slides into position i, so the index must not advance here.
            g.polys.removeAt(i);
            continue;
        }
        // An attached hole stays in the graph's list; the outer only points at it.
        best->holes.append(&P);
        P.isOutside = false;
        ++i;
    }
}

// Pointers differ between two graphs, so stripes and holes are recorded by their index. Areas are
// compared exactly, which means both searches must also add the sums of a splice in the same
// order.
struct PolyImage
{
    double area;
    bool outside;
    std::vector<std::pair<int, bool>> refs; // stripe index, rev
    std::vector<int> holes; // polygon indices
    bool operator==(const PolyImage& o) const
    {
        return area == o.area && outside == o.outside && refs == o.refs && holes == o.holes;
    }
};

std::vector<PolyImage> image(StripeGraph& g)
{
    std::vector<PolyImage> r;
    for (int i = 0; i < g.polys.count(); ++i) {
        const StripePoly& p = g.polys[i];
        PolyImage im {p.area, p.isOutside, {}, {}};
        for (const JointStripeRef* ref : p.refs)
            im.refs.push_back({g.stripes.indexOf(ref->stripe), ref->rev});
        for (const StripePoly* h : p.holes) {
            int k = 0;
            while (k < g.polys.count() && g.polys.ptr(k) != h)
                ++k;
            im.holes.push_back(k);
        }
        r.push_back(im);
    }
    return r;
}
} // namespace

TEST(PolygonWalk, BucketedHoleSearchMatchesThePlainSearch)
{
    int holes = 0, shortLists = 0, longLists = 0;
    for (int seed = 0; seed < 80; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> c(0, 18), sz(1, 6), pct(0, 99);
        Seg2fVect segs;
        // Frames (an outer square with a square hole) and islands, overlapping one another: a few (a list
        // short enough to be scanned whole) or many (bucketed).
        const int shapes = seed % 2 ? 14 : 40;
        for (int k = 0; k < shapes; ++k) {
            // Sides run from 15 to 40 and the inner square is inset by 5, so its side, a - 10, is
            // at least 5.
            const float x = float(c(rng) * 4), y = float(c(rng) * 4), a = float(sz(rng) * 5 + 10);
            segs += loopSegs(square(x, y, a, false));
            if (pct(rng) < 70)
                segs += loopSegs(square(x + 5, y + 5, a - 10, true));
            else
                segs += loopSegs(square(x + 5, y + 5, a - 10, false));
        }
        const bool sameOrigin = seed % 3 == 0;
        ArrangementOptions o;
        // Holds back the hole step, so both graphs stop after the walk and the two searches start
        // from equal lists.
        o.holes = false;
        o.samePoly = sameOrigin;
        StripeGraph bucketed(kBox100), plain(kBox100);
        for (StripeGraph* g : {&bucketed, &plain}) {
            // Each graph gets its own copy, so both see the same input whatever the call does to
            // the vector.
            Seg2fVect copy = segs;
            g->appendSegsAndHandleJoints(copy, true);
            buildArrangement(*g, o);
        }
        // Stops the test here if the walks already differ, since a later mismatch would then say
        // nothing about the hole search.
        ASSERT_TRUE(image(bucketed) == image(plain)) << "walk differs, seed " << seed;
        (bucketed.polys.count() > 32 ? longLists : shortLists) += 1;
        bucketed.resolveHoles_setPolyFlags(sameOrigin);
        plainResolveHoles(plain, sameOrigin);
        EXPECT_TRUE(image(bucketed) == image(plain)) << "seed " << seed;
        for (const StripePoly& p : bucketed.polys)
            holes += p.holes.count();
    }
    // These guard against an empty success: the shapes must really have produced attached holes,
    // and both short and long lists must have occurred among the 80 seeds.
    EXPECT_GT(holes, 20);
    EXPECT_GT(shortLists, 10);
    EXPECT_GT(longLists, 10);
}
