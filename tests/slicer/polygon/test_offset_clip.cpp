// Offsets of graphs (areas of grown and shrunk shapes), the corner rule of the offset writer, and
// clips of polylines against graphs, also from many threads against one operand.

#include "GraphTestUtil.h"
#include "tests/testutil.h"

#include "slicer/geometry/PolyLines.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace {
const TarnAABBox2 kBox(V2f(-20, -20), V2f(80, 80));
constexpr float kEps = 0.5f;

struct OffsetCase
{
    const char* name;
    Shape shape;
    float dist;
    double area; // worked out by hand: mitered square corners, rectilinear shapes
    int outers;
    int holes;
};

std::vector<OffsetCase> offsetCases()
{
    const Shape sq = {rectCW(10, 10, 20, 20)};
    const Shape ring = {rectCW(0, 0, 20, 20), rectCCW(5, 5, 15, 15)};
    const Shape ell = {{V2f(0, 0), V2f(0, 20), V2f(10, 20), V2f(10, 10), V2f(20, 10), V2f(20, 0)}};
    const Shape twoNear = {rectCW(0, 0, 10, 10), rectCW(12, 0, 22, 10)};
    const float r2 = std::sqrt(2.0f);
    const Shape diamond = {{V2f(30, 20), V2f(20, 30), V2f(30, 40), V2f(40, 30)}};
    return {
        {"squareGrown", sq, 1, 144, 1, 0},
        {"squareShrunk", sq, -1, 64, 1, 0},
        {"squareShrunkAway", sq, -6, 0, 0, 0},
        {"ringGrown", ring, 1, 22 * 22 - 8 * 8, 1, 1},
        {"ringShrunk", ring, -1, 18 * 18 - 12 * 12, 1, 1},
        {"ringHoleClosed", ring, 6, 32 * 32, 1, 0},
        {"ellGrown", ell, 1, 384, 1, 0},
        {"ellShrunk", ell, -1, 224, 1, 0},
        {"twoSquaresMerge", twoNear, 2, 26 * 14, 1, 0},
        {"overlappingGrown", {rectCW(0, 0, 10, 10), rectCW(5, 5, 15, 15)}, 1, 2 * 12 * 12 - 7 * 7, 1, 0},
        {"twoSquaresApart", twoNear, 0.5f, 2 * 11 * 11, 2, 0},
        // Offset points are clamped into the polygons' box widened by |d|: the mitered corners of the
        // diamond would stick out by d * sqrt(2) and come back to d, leaving a diamond of half-diagonal 11.
        {"diamondGrown", diamond, 1, 2 * 11 * 11, 1, 0},
        {"diamondShrunk", diamond, -1, (10 * r2 - 2) * (10 * r2 - 2), 1, 0},
    };
}

class OffsetTest : public ::testing::TestWithParam<OffsetCase>
{
};

TEST_P(OffsetTest, AreaAndOutlines)
{
    const OffsetCase& c = GetParam();
    StripeGraphContext ctx;
    Seg2fVect segs = shapeSegs(c.shape);
    GraphPtr g(ctx.StripeGraph_Create("ML -1", segs, kBox, kEps, RepairLevel1, true, 1.0f, 0));
    GraphPtr o(ctx.StripeGraph_Offset("GS M", g.get(), c.dist, kEps));
    EXPECT_EQ(ctx.graphCount, 2);
    EXPECT_TRUE(o->resultCollected);
    QVector<StripePoly*>& r = o->resultPolys();
    EXPECT_NEAR(regionArea(r), c.area, std::max(0.02, 0.001 * c.area));
    int outers = 0, holes = 0;
    for (const StripePoly* p : r)
        (p->area < 0 ? outers : holes)++;
    EXPECT_EQ(outers, c.outers);
    EXPECT_EQ(holes, c.holes);
}

INSTANTIATE_TEST_SUITE_P(Shapes, OffsetTest, ::testing::ValuesIn(offsetCases()),
    [](const ::testing::TestParamInfo<OffsetCase>& i) { return std::string(i.param.name); });

TEST(Offset, GraphWithoutPolygons)
{
    StripeGraphContext ctx;
    GraphPtr g(ctx.StripeGraph_Create("e", kBox, 0.0f, 0));
    GraphPtr o(ctx.StripeGraph_Offset("GS M", g.get(), 2.0f, kEps));
    EXPECT_EQ(ctx.graphCount, 2);
    EXPECT_TRUE(o->resultCollected);
    EXPECT_TRUE(o->resultList.isEmpty());
    EXPECT_TRUE(o->polys.isEmpty());
}

TEST(Offset, SupportStepTakesAllPolygonsOfKeyZero)
{
    StripeGraphContext ctx;
    Seg2fVect segs = loopSegs(rectCW(10, 10, 20, 20));
    GraphPtr g(ctx.StripeGraph_Create("ML -1", segs, kBox, kEps, RepairLevel2, true, 1.0f, 0));
    GraphPtr o(ctx.StripeGraph_Offset("GS M", g.get(), 1.0f, kEps));
    o->setResultPolys(0, false);
    EXPECT_NEAR(regionArea(o->resultPolys()), 144.0, 0.02);
}

// ---- the corner rule ----

struct CornerCase
{
    const char* name;
    float turnDeg; // signed turn from the incoming to the outgoing direction, left positive
    float dist;
    int points; // points emitted
};

TEST(OffsetCorner, CasesOfTheRule)
{
    const CornerCase cases[] = {
        {"rightAngleParting", -90, 1, 1}, // meeting point X, a square corner
        {"rightAngleOverlapping", -90, -1, 2}, // A and B
        {"sharp150Parting", -150, 1, 3}, // bevel A, K, B
        {"sharp150Overlapping", -150, -1, 2}, {"shallow10", -10, 1, 1}, // X
        {"nearlyStraight", -0.3f, 1, 1}, // midpoint of A and B
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        V2fArray pts;
        Stripe s;
        OffsetedPolyWriter w;
        w.stripe = &s;
        w.points = &pts;
        w.box = TarnAABBox2(V2f(-100, -100), V2f(100, 100));
        w.dist = c.dist;
        const float t = c.turnDeg * 3.14159265f / 180.0f;
        const V2f a(1, 0), b(std::cos(t), std::sin(t));
        w.addCorner(a * 3.0f, b * 2.0f, V2f(0, 0));
        ASSERT_EQ(pts.count(), c.points);
        if (std::string(c.name) == "rightAngleParting") {
            EXPECT_EQ(pts[0], V2f(1, 1)); // moved left of both edges by d
        }
        if (std::string(c.name) == "sharp150Parting") {
            // K lies 0.8 d |nb - na| from the corner.
            const float k = pts[1].len();
            EXPECT_NEAR(k, 0.8f * (b - a).len(), 2.0f / 512);
        }
        if (std::string(c.name) == "nearlyStraight") {
            EXPECT_NEAR(pts[0].y, 1.0f, 2.0f / 512);
        }
    }
}

TEST(OffsetCorner, PointsAreSnappedAndClamped)
{
    V2fArray pts;
    Stripe s;
    OffsetedPolyWriter w;
    w.stripe = &s;
    w.points = &pts;
    w.box = TarnAABBox2(V2f(0, 0), V2f(0.5f, 0.5f));
    w.dist = 1;
    w.addCorner(V2f(1, 0), V2f(0, -1), V2f(0.3333f, 0.1234f));
    ASSERT_EQ(pts.count(), 1);
    EXPECT_EQ(pts[0], V2f(0.5f, 0.5f));
    pts.clear();
    w.box = TarnAABBox2(V2f(-10, -10), V2f(10, 10));
    w.addCorner(V2f(1, 0), V2f(0, -1), V2f(0.3333f, 0.1234f));
    EXPECT_EQ(pts[0].x * 512, std::round(pts[0].x * 512));
    EXPECT_EQ(pts[0].y * 512, std::round(pts[0].y * 512));
}

// ---- clip ----

PolyLine line(std::vector<V2f> pts)
{
    PolyLine l;
    l.p.assign(pts.begin(), pts.end());
    return l;
}

struct ClipCase
{
    const char* name;
    ClipOperation op;
    std::vector<V2f> path;
    int pieces;
    double length;
    int marked;
};

class ClipTest : public ::testing::TestWithParam<ClipCase>
{
};

TEST_P(ClipTest, PiecesAndMarks)
{
    const ClipCase& c = GetParam();
    StripeGraphContext ctx;
    // A ring: material between the squares of side 40 and 20.
    Seg2fVect segs = loopSegs(rectCW(0, 0, 40, 40));
    segs += loopSegs(rectCCW(10, 10, 30, 30));
    GraphPtr operand(ctx.StripeGraph_Create("ML", segs, kBox, kEps, RepairLevel1, true, 1.0f, 0));
    PolyLines lines;
    lines.push_back(line(c.path));
    GraphPtr g(ctx.StripeGraph_Create("GS S", lines, kBox, kEps, RepairNone, false, 0.0f, 0));
    g->clip(operand.get(), c.op);
    int pieces = 0, marked = 0;
    double len = 0;
    for (const Stripe& s : g->stripes) {
        if (s.points.isEmpty())
            continue;
        ++pieces;
        len += s.polyLength();
        marked += s.originalPolyId != 0;
        for (size_t i = 1; i < s.points.size(); ++i)
            EXPECT_NE(s.points[i], s.points[i - 1]); // no vertex repeated at a crossing
    }
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_NEAR(len, c.length, 1e-4);
    EXPECT_EQ(marked, c.marked);
    EXPECT_TRUE(operand->clipPrepared);
}

INSTANTIATE_TEST_SUITE_P(Ops, ClipTest,
    ::testing::Values(
        // Across the ring: outside 5, material 10, hole 20, material 10, outside 5.
        ClipCase {"removeInside", ClipRemoveInside, {V2f(-5, 20), V2f(45, 20)}, 3, 30, 0},
        ClipCase {"keepInside", ClipKeepInside, {V2f(-5, 20), V2f(45, 20)}, 2, 20, 0},
        ClipCase {"markInside", ClipMarkInside, {V2f(-5, 20), V2f(45, 20)}, 5, 50, 2},
        // Inside the hole: not inside material.
        ClipCase {"inHoleRemoveInside", ClipRemoveInside, {V2f(15, 20), V2f(25, 20)}, 1, 10, 0},
        ClipCase {"inHoleKeepInside", ClipKeepInside, {V2f(15, 20), V2f(25, 20)}, 0, 0, 0},
        // Vertices exactly on the operand's outline end one piece and start the next.
        ClipCase {"vertexOnOutline", ClipMarkInside, {V2f(-5, 20), V2f(0, 20), V2f(5, 20), V2f(10, 20), V2f(15, 20)}, 3,
            20, 1}),
    [](const ::testing::TestParamInfo<ClipCase>& i) { return std::string(i.param.name); });

TEST(Clip, EmptyGraphLeavesTheOperandUnprepared)
{
    StripeGraphContext ctx;
    Seg2fVect segs = loopSegs(rectCW(0, 0, 40, 40));
    GraphPtr operand(ctx.StripeGraph_Create("ML", segs, kBox, kEps, RepairLevel1, true, 1.0f, 0));
    GraphPtr g(ctx.StripeGraph_Create("GS S", PolyLines(), kBox, kEps, RepairNone, false, 0.0f, 0));
    g->clip(operand.get(), ClipRemoveInside);
    EXPECT_FALSE(operand->clipPrepared);
}

TEST(Clip, PreparationKeepsOnlyResultStripes)
{
    StripeGraphContext ctx;
    Seg2fVect segs = loopSegs(rectCW(0, 0, 10, 10));
    segs += loopSegs(rectCW(5, 5, 15, 15));
    GraphPtr g(ctx.StripeGraph_Create("ML", segs, kBox, kEps, RepairLevel1, true, 1.0f, 0));
    g->setResultPolys(1, false);
    g->clipPrepareIfNeeded();
    // Each square is cut into its piece outside the other and its piece inside; the inside pieces
    // are not on the union's outline and are emptied.
    int used = 0;
    for (const Stripe& s : g->stripes)
        used += !s.points.isEmpty();
    EXPECT_EQ(g->stripes.count(), 4);
    EXPECT_EQ(used, 2);
    for (int i = 1; i < g->stripes.count(); ++i)
        EXPECT_LE(g->stripes[i - 1].bounds.min.x, g->stripes[i].bounds.min.x);
}

// Clips on other threads copy the operand's list of result polygons while one of them prepares the operand:
// preparing must read that list, never write it (a write detaches it from the copies, and a copy taken
// meanwhile can hold storage that is being freed).
TEST(Clip, PreparingTheOperandLeavesItsSharedPolygonListAsItIs)
{
    StripeGraphContext ctx;
    Seg2fVect segs = loopSegs(rectCW(0, 0, 10, 10));
    segs += loopSegs(rectCW(20, 0, 30, 10));
    GraphPtr g(ctx.StripeGraph_Create("ML", segs, kBox, kEps, RepairLevel1, true, 1.0f, 0));
    g->clipPrepareIfNeeded();
    const QVector<StripePoly*> held = g->resultPolys(); // as a clip on another thread holds it
    ASSERT_EQ(held.count(), 2);
    g->checkInsidePrepareIfNeeded();
    EXPECT_EQ(g->resultPolys().constData(), held.constData());
    for (const StripePoly* p : held)
        EXPECT_EQ(p->insidePts.size(), 5u); // the closed square
}

// Many threads clip their own line sets against one operand that nobody prepared: every result
// equals the result of the same clip on one thread.
TEST(Clip, ConcurrentClipsAgainstOneOperand)
{
    StripeGraphContext ctx;
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> u(0, 60);
    Seg2fVect segs;
    for (int i = 0; i < 12; ++i) {
        const float x = u(rng), y = u(rng);
        segs += loopSegs(rectCW(x, y, x + 4 + u(rng) / 4, y + 4 + u(rng) / 4));
    }
    GraphPtr operand(ctx.StripeGraph_Create("ML", segs, kBox, kEps, RepairLevel1, true, 1.0f, 0));
    constexpr int kThreads = 8;
    std::vector<PolyLines> inputs(kThreads);
    for (PolyLines& in : inputs)
        for (int i = 0; i < 150; ++i)
            in.push_back(line({V2f(u(rng), u(rng)), V2f(u(rng), u(rng)), V2f(u(rng), u(rng))}));

    auto run = [&](const PolyLines& in, ClipOperation op) {
        StripeGraphContext local;
        GraphPtr g(local.StripeGraph_Create("GS S", in, kBox, kEps, RepairNone, false, 0.0f, 0));
        g->clip(operand.get(), op);
        std::vector<std::vector<V2f>> out;
        for (const Stripe& s : g->stripes)
            if (!s.points.isEmpty())
                out.emplace_back(s.points.begin(), s.points.end());
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                [](const V2f& p, const V2f& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
        });
        return out;
    };
    std::vector<std::vector<std::vector<V2f>>> parallel(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] { parallel[size_t(t)] = run(inputs[size_t(t)], ClipOperation(t % 3)); });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        const auto single = run(inputs[size_t(t)], ClipOperation(t % 3));
        EXPECT_FALSE(single.empty());
        EXPECT_EQ(parallel[size_t(t)], single);
    }
    // The operand holds no crossing records afterwards.
    for (const Stripe& s : operand->stripes)
        EXPECT_TRUE(s.intersections.isEmpty());
}
} // namespace
