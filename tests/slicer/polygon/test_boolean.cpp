// Unions, intersections (winding 2) and differences of shape pairs, checked against areas sampled
// from the input loops without the engine; and a seeded random cross-check of
// area(A u B) + area(A n B) against area(A) + area(B).

#include "GraphTestUtil.h"
#include "tests/testutil.h"

#include "slicer/geometry/PolyLines.h"

#include <gtest/gtest.h>

#include <random>

namespace {
// The pair cases below lie inside this box, so sampling over it loses no area. At a step of 1/8
// that is 512 by 512 cell centres, each evaluated against both shapes.
const TarnAABBox2 kBox(V2f(0, 0), V2f(64, 64));
constexpr float kEps = 0.5f;

struct PairCase
{
    const char* name;
    Shape a;
    Shape b;
};

// The first shape's outlines go into A and the second's into B. Outers are clockwise and holes
// counter-clockwise, so the winding inside a hole falls back to 1 - 1 = 0. "overlapping" has two
// areas of 400 sharing 10 x 14 = 140, so its union is 660. Pairs that only touch, or have nothing
// in common, expect an intersection of 0.
std::vector<PairCase> pairCases()
{
    return {
        {"overlapping", {rectCW(4, 4, 24, 24)}, {rectCW(14, 10, 34, 30)}},
        {"nested", {rectCW(4, 4, 40, 40)}, {rectCW(10, 12, 20, 30)}},
        {"disjoint", {rectCW(2, 2, 10, 10)}, {rectCW(20, 20, 30, 36)}},
        {"touchingEdge", {rectCW(4, 4, 20, 20)}, {rectCW(20, 8, 30, 16)}},
        {"touchingCorner", {rectCW(4, 4, 20, 20)}, {rectCW(20, 20, 30, 30)}},
        {"sharingEdgeInside", {rectCW(4, 4, 24, 24)}, {rectCW(4, 4, 14, 24)}},
        {"identical", {rectCW(6, 6, 26, 18)}, {rectCW(6, 6, 26, 18)}},
        {"ringAndSquareOverHole", {rectCW(4, 4, 40, 40), rectCCW(14, 14, 30, 30)}, {rectCW(20, 8, 50, 24)}},
        {"squareInsideHole", {rectCW(4, 4, 40, 40), rectCCW(14, 14, 30, 30)}, {rectCW(18, 18, 26, 26)}},
        {"twoRings", {rectCW(2, 2, 30, 30), rectCCW(10, 10, 22, 22)},
            {rectCW(16, 16, 44, 44), rectCCW(24, 24, 36, 36)}},
        {"triangleAndDiamond", {{V2f(4, 4), V2f(20, 40), V2f(36, 4)}},
            {{V2f(20, 2), V2f(6, 20), V2f(20, 38), V2f(34, 20)}}},
        {"comb", {rectCW(4, 4, 8, 40), rectCW(12, 4, 16, 40), rectCW(20, 4, 24, 40)}, {rectCW(2, 18, 30, 24)}},
    };
}

// The context is a fixture member while the graphs are locals of each test body, so the graphs are
// deleted before the context they were made through.
class BooleanTest : public ::testing::TestWithParam<PairCase>
{
protected:
    StripeGraphContext ctx;
    GraphPtr build(const Shape& s)
    {
        Seg2fVect segs = shapeSegs(s);
        return GraphPtr(ctx.StripeGraph_Create("t", segs, kBox, kEps, RepairLevel1, false, 0.0f, 0));
    }
    // The predicate is a plain function pointer, so the lambdas handed in must not capture
    // anything.
    static double sampled(const PairCase& c, bool (*pred)(int, int))
    {
        return sampledArea(c.a, c.b, pred, kBox, 0.125f);
    }
    // The tolerance is relative with a floor: an expected area of 400 allows 0.4, while an
    // expected 0 still allows 0.02. Integer edges fall between the cell centres, which sit at odd
    // multiples of 1/16.
    static void expectNear(double got, double want, const char* what)
    {
        // Sampling at 1/8 is exact for the axis-parallel shapes; slanted edges stay far below this.
        EXPECT_NEAR(got, want, std::max(0.02, 0.001 * want)) << what;
    }
};

// Both shapes go into one list of segments, so their windings add up in a single build. A
// threshold on the sum then picks the operation: at least 1 is the union, at least 2 the
// intersection. For "identical" both give 20 x 12 = 240.
TEST_P(BooleanTest, SegmentSoupUnionAndIntersection)
{
    const PairCase& c = GetParam();
    Seg2fVect segs = shapeSegs(c.a);
    segs += shapeSegs(c.b);
    GraphPtr g(ctx.StripeGraph_Create("t", segs, kBox, kEps, RepairLevel1, false, 0.0f, 0));
    // Each shape contributes 0 or 1 at a point, so the sum has to stay within 0 to 2.
    EXPECT_TRUE(g->checkPolyWindingRange(0, 2, kEps * kEps));
    expectNear(regionArea(g->extractPolys(1, false)), sampled(c, [](int a, int b) { return a + b >= 1; }), "union");
    expectNear(
        regionArea(g->extractPolys(2, false)), sampled(c, [](int a, int b) { return a + b >= 2; }), "intersection");
    // Every outline of a region runs clockwise round material; its holes run the other way.
    for (StripePoly* p : g->extractPolys(2, false))
        EXPECT_EQ(p->isOutside, p->area < 0);
}

// Here the operands are built first and their result polygons feed the combined graphs. The
// operand graphs stay alive to the end, as each of the three combinations reads their polygons
// again.
TEST_P(BooleanTest, PolygonSetsOfTwoGraphs)
{
    const PairCase& c = GetParam();
    GraphPtr ga = build(c.a), gb = build(c.b);
    const int before = ctx.graphCount;
    GraphPtr inter(ctx.StripeGraph_Create(
        "and", ga->resultPolys(), gb->resultPolys(), false, kBox, kEps, RepairLevel1, false, 0.0f, 0));
    expectNear(regionArea(inter->extractPolys(2, false)), sampled(c, [](int a, int b) { return a >= 1 && b >= 1; }),
        "intersection");
    // A minus B: B reversed and closed by the box outline, so that the box minus B has winding 1.
    GraphPtr diff(ctx.StripeGraph_Create(
        "sub", ga->resultPolys(), gb->resultPolys(), true, kBox, kEps, RepairLevel1, false, 0.0f, 0));
    // With B complemented the winding is a + (1 - b), which stays within 0 to 2. It is 2 only
    // where a = 1 and b = 0; a point in both or in neither gets 1, and a point in B alone gets 0.
    // That is why the difference is read at key 2.
    EXPECT_TRUE(diff->checkPolyWindingRange(0, 2, kEps * kEps));
    expectNear(regionArea(diff->extractPolys(2, false)), sampled(c, [](int a, int b) { return a >= 1 && b < 1; }),
        "difference");
    GraphPtr uni(ctx.StripeGraph_Create(
        "or", ga->resultPolys(), gb->resultPolys(), false, kBox, kEps, RepairLevel1, false, 0.0f, 0));
    expectNear(
        regionArea(uni->extractPolys(1, false)), sampled(c, [](int a, int b) { return a >= 1 || b >= 1; }), "union");
    // The two operands were already counted in before, so the three combined graphs account for
    // the rise.
    EXPECT_EQ(ctx.graphCount, before + 3);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, BooleanTest, ::testing::ValuesIn(pairCases()),
    [](const ::testing::TestParamInfo<PairCase>& i) { return std::string(i.param.name); });

TEST(Boolean, IntersectionOfTwoOverlappingSquaresIsTheirOverlap)
{
    StripeGraphContext ctx;
    Seg2fVect segs = loopSegs(rectCW(0, 0, 10, 10));
    segs += loopSegs(rectCW(5, 5, 15, 15));
    GraphPtr g(ctx.StripeGraph_Create("t", segs, kBox, kEps, RepairLevel1, false, 0.0f, 0));
    // From here resultPolys() yields the regions of winding 2 instead of the plain result.
    g->setResultPolys(2, false);
    QVector<StripePoly*>& r = g->resultPolys();
    ASSERT_EQ(r.count(), 1);
    // The overlap runs from 5 to 10 on both axes, area 25. The area field holds twice the signed
    // area and outers are negative, hence -50.
    EXPECT_DOUBLE_EQ(r[0]->area, -50.0);
    const TarnAABBox2 b = calcBounds(r);
    EXPECT_EQ(b.min, V2f(5, 5));
    EXPECT_EQ(b.max, V2f(10, 10));
    // The plain result (key 0) is untouched by the choice: the build's walked polygons.
    EXPECT_FALSE(g->extractPolys(0, false).isEmpty());
    // Reversed in place on request, and back again.
    QVector<StripePoly*> rev = g->extractPolys(2, true);
    // The list holds pointers to the graph's own polygons, so the second reversing call below
    // changes what rev[0] shows although its return value is dropped.
    ASSERT_EQ(rev.count(), 1);
    EXPECT_DOUBLE_EQ(rev[0]->area, 50.0);
    g->extractPolys(2, true);
    EXPECT_DOUBLE_EQ(rev[0]->area, -50.0);
}

TEST(Boolean, WindingRangeCheckAndCrop)
{
    StripeGraphContext ctx;
    // Three stacked copies of one square: winding 3 inside.
    Seg2fVect segs;
    // Each copy is shifted by 1 in x: 2 to 20, 3 to 21 and 4 to 22. The three overlap only for x
    // from 4 to 20, which gives the 16 x 18 region measured further down.
    for (int i = 0; i < 3; ++i)
        segs += loopSegs(rectCW(2 + float(i), 2, 20 + float(i), 20));
    GraphPtr g(ctx.StripeGraph_Create("t", segs, kBox, kEps, RepairLevel1, false, 0.0f, 0));
    EXPECT_FALSE(g->checkPolyWindingRange(0, 2, 1.0f));
    EXPECT_TRUE(g->checkPolyWindingRange(0, 3, 1.0f));
    // Polygons not above the minimum area are not looked at.
    EXPECT_TRUE(g->checkPolyWindingRange(0, 2, 1.0e6f));
    // Cropping keeps only the polygons with the given winding. The assertion on a non-empty list
    // matters, because the loop after it would pass on an empty one.
    g->cropPolys(3);
    ASSERT_FALSE(g->polys.isEmpty());
    for (const StripePoly& p : g->polys)
        EXPECT_EQ(p.winding, 3);
    EXPECT_NEAR(regionArea(g->extractPolys(3, false)), 18.0 * 16.0, 1e-6);
    // Relabelling every polygon shows that extraction goes by the stored winding: key 3 now finds
    // nothing and key 5 finds them all.
    g->setPolyWindings(5);
    EXPECT_EQ(g->extractPolys(3, false).count(), 0);
    EXPECT_EQ(g->extractPolys(5, false).count(), g->polys.count());
}

// Random convex polygons and rectangles: the sum identity holds whatever the overlap.
TEST(Boolean, RandomPairsKeepTheAreaSumIdentity)
{
    // The fixed seed makes the rounds repeatable with one standard library. The distributions may
    // map the same engine output differently in another, so a failing round number is not
    // portable.
    std::mt19937 rng(20261212);
    std::uniform_real_distribution<float> u(4, 60);
    std::uniform_int_distribution<int> corners(3, 9);
    auto convex = [&]() {
        // Centre coordinates fall in 10.4 to 44 and the radius in 4 to 18, so a polygon can reach
        // past the lower sides of the box.
        const V2f c(u(rng) * 0.6f + 8, u(rng) * 0.6f + 8);
        const float r = 3 + u(rng) * 0.25f;
        const int n = corners(rng);
        Loop l;
        // The jitter stays below 0.3 of a step, so the angles keep their order and the corners,
        // lying on one circle, form a convex loop. The widest gap, with three corners, is 1.3 / 3
        // of a turn, under a half, so the centre stays inside.
        for (int i = 0; i < n; ++i) {
            // Clockwise: decreasing angle.
            const float a
                = -6.2831853f * (float(i) + 0.3f * std::uniform_real_distribution<float>(0, 1)(rng)) / float(n);
            l.push_back(V2f(c.x + r * std::cos(a), c.y + r * std::sin(a)));
        }
        return l;
    };
    // Shoelace sum with the sign turned, so a clockwise loop gives its plain, positive area.
    auto area2 = [](const Loop& l) {
        double s = 0;
        for (size_t i = 0; i < l.size(); ++i)
            s += double(l[i].x) * l[(i + 1) % l.size()].y - double(l[(i + 1) % l.size()].x) * l[i].y;
        return -s / 2;
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        StripeGraphContext ctx;
        const Loop a = convex(), b = convex();
        // Snapping moves the input by at most 1/1024 per coordinate.
        double wantA = area2(a), wantB = area2(b);
        Seg2fVect sa = loopSegs(a), sb = loopSegs(b);
        GraphPtr ga(ctx.StripeGraph_Create("a", sa, kBox, kEps, RepairLevel1, false, 0.0f, 0));
        GraphPtr gb(ctx.StripeGraph_Create("b", sb, kBox, kEps, RepairLevel1, false, 0.0f, 0));
        // The expected areas are replaced by those of the built operands, so that the sum identity
        // is not charged with the movement from snapping.
        wantA = regionArea(ga->resultPolys());
        wantB = regionArea(gb->resultPolys());
        EXPECT_NEAR(wantA, area2(a), 0.01 + 0.001 * area2(a));
        GraphPtr g(ctx.StripeGraph_Create(
            "ab", ga->resultPolys(), gb->resultPolys(), false, kBox, kEps, RepairLevel1, false, 0.0f, 0));
        const double uni = regionArea(g->extractPolys(1, false));
        const double inter = regionArea(g->extractPolys(2, false));
        // A point covered once counts in the union only, and a point covered twice counts once in
        // the union and once in the intersection, just as it does in A plus B.
        EXPECT_NEAR(uni + inter, wantA + wantB, 0.001 * (wantA + wantB));
        EXPECT_GE(inter, -1e-9);
        EXPECT_LE(inter, std::min(wantA, wantB) + 1e-3);
        EXPECT_TRUE(g->checkPolyWindingRange(0, 2, kEps * kEps));
        // The operands go first, while the combined graph still exists, so its destruction must
        // not depend on their polygons.
        ga.reset();
        gb.reset();
        g.reset();
        EXPECT_EQ(ctx.graphCount, 0);
    }
}
} // namespace

namespace {
// Self-crossing, overlapping and repeated-point contours through every operation: no crash, no
// hang, no record read outside the graph; the error road is an acceptable outcome.
TEST(Boolean, RandomMessyInputThroughEveryOperation)
{
    for (int seed = 0; seed < 80; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(2, 62);
        std::uniform_int_distribution<int> pct(0, 99), cnt(3, 14);
        // Now and then far outside the box, or beyond any grid.
        const float scale = seed % 10 == 7 ? 1.0e4f : (seed % 10 == 9 ? 1.0e30f : 1.0f);
        auto contour = [&]() {
            Loop l;
            // About one point in ten repeats its predecessor, which gives zero-length segments.
            // Rounding x to halves makes vertices share an x coordinate.
            const int n = cnt(rng);
            for (int i = 0; i < n; ++i)
                l.push_back(pct(rng) < 10 && !l.empty() ? l.back() : V2f(std::round(u(rng) * 2) / 2, u(rng)) * scale);
            return l;
        };
        Shape a, b;
        for (int k = 0; k < 1 + seed % 4; ++k)
            a.push_back(contour());
        for (int k = 0; k < 1 + seed % 3; ++k)
            b.push_back(contour());
        StripeGraphContext ctx;
        try {
            Seg2fVect sa = shapeSegs(a), sb = shapeSegs(b);
            GraphPtr ga(
                ctx.StripeGraph_Create("a", sa, kBox, kEps, StripeGraphRepairMode(seed % 3), seed % 2, 1.0f, 0));
            GraphPtr gb(ctx.StripeGraph_Create("b", sb, kBox, kEps, RepairLevel1, false, 0.0f, seed % 8));
            for (bool invert : {false, true}) {
                GraphPtr g(ctx.StripeGraph_Create(
                    "ab", ga->resultPolys(), gb->resultPolys(), invert, kBox, kEps, RepairLevel1, false, 0.0f, 0));
                // The answer is ignored, because self-crossing input may well wind outside 0 to 2;
                // only completing the call matters.
                g->checkPolyWindingRange(0, 2, kEps * kEps);
                for (int key : {1, 2, -1})
                    for (StripePoly* p : g->extractPolys(key, false))
                        EXPECT_FALSE(p->refs.isEmpty());
                StripeGraph_ToSegs(g.get(), false, V2f(0, 0), V2f(1, 1));
            }
            for (float d : {1.5f, -1.0f}) {
                GraphPtr o(ctx.StripeGraph_Offset("o", ga.get(), d, kEps));
                // The area is checked only for unscaled input; elsewhere the offset merely has to
                // return or throw a QString.
                if (scale == 1.0f)
                    EXPECT_GE(regionArea(o->resultPolys()), -1e-3);
            }
            PolyLines lines;
            // These lines are not scaled, so they stay in the box even when the clip graph's
            // contours are huge.
            for (int i = 0; i < 20; ++i) {
                PolyLine l;
                l.p = {V2f(u(rng), u(rng)), V2f(u(rng), u(rng))};
                lines.push_back(l);
            }
            GraphPtr c(ctx.StripeGraph_Create("c", lines, kBox, kEps, RepairNone, false, 0.0f, 0));
            c->clip(gb.get(), ClipOperation(seed % 3));
        } catch (const QString&) {
        }
        // The graphs are locals of the try block, so unwinding has deleted them before the handler
        // runs. The count must be 0 whether or not a QString was thrown.
        EXPECT_EQ(ctx.graphCount, 0);
    }
}
} // namespace
