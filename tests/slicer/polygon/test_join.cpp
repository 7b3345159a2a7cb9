// The contours of many objects of a layer joined in a tree of unions, against the one graph of all
// their crossings: the same filled region (areas, and points sampled away from the outlines), outlines
// that run clockwise round material with their holes inside, and the one graph itself wherever the
// contours are not many overlapping outer outlines.

#include "GraphTestUtil.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
const TarnAABBox2 kPlane(V2f(0, 0), V2f(120, 120));
constexpr float kEps = 3.0f; // extrusion width in pixels, as the layer's graph is made
constexpr float kSmoothing = 0.8f;

// A clockwise square of half side h about c, turned by angle a.
Loop turnedSquare(V2f c, float h, double a)
{
    Loop l;
    for (int k = 0; k < 4; ++k) {
        const double x = (k == 0 || k == 3) ? -h : h, y = (k < 2) ? h : -h;
        l.push_back(c + V2f(float(x * std::cos(a) - y * std::sin(a)), float(x * std::sin(a) + y * std::cos(a))));
    }
    return l;
}

Shape stacked(int count)
{
    Shape s;
    for (int i = 0; i < count; ++i)
        s.push_back(turnedSquare(V2f(60, 60), 22.5f, 0.37 * i));
    return s;
}

Shape shapeOf(const QVector<StripePoly*>& polys)
{
    Shape s;
    for (const StripePoly* p : polys) {
        const V2fArray pts = p->points(false, false);
        s.emplace_back(pts.begin(), pts.end());
    }
    return s;
}

double distanceToOutline(const Shape& s, const V2f& p)
{
    double best = 1e30;
    for (const Loop& l : s)
        for (size_t i = 0; i < l.size(); ++i) {
            const V2f a = l[i], b = l[(i + 1) % l.size()];
            const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
            const double len2 = dx * dx + dy * dy;
            double t = len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0;
            t = std::min(1.0, std::max(0.0, t));
            best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
        }
    return best;
}

struct JoinCase
{
    const char* name;
    Shape contours;
};

std::vector<JoinCase> joinCases()
{
    Shape mixed = stacked(12);
    for (int i = 0; i < 5; ++i)
        mixed.push_back(rectCW(4 + 20 * float(i), 100, 14 + 20 * float(i), 112)); // apart from the stack
    return {
        {"stacked2", stacked(2)},
        {"stacked3", stacked(3)},
        {"stacked10", stacked(10)},
        {"stacked50", stacked(50)},
        {"partlyOverlapping", {rectCW(10, 10, 50, 40), rectCW(30, 20, 80, 70), rectCW(60, 5, 100, 30)}},
        {"oneInsideAnother", {rectCW(10, 10, 90, 90), rectCW(30, 30, 50, 60)}},
        {"touchingEdges", {rectCW(10, 10, 40, 40), rectCW(40, 10, 70, 40), rectCW(10, 40, 40, 70)}},
        {"ringOfFourAroundAGap", // four bars that close round an empty middle: the union has a hole
            {rectCW(10, 10, 90, 30), rectCW(70, 10, 90, 90), rectCW(10, 70, 90, 90), rectCW(10, 10, 30, 90)}},
        {"stackAndSpread", mixed},
    };
}

class JoinTest : public ::testing::TestWithParam<JoinCase>
{
protected:
    StripeGraphContext ctx;
};

TEST_P(JoinTest, FillsWhatTheOneGraphFills)
{
    const Shape& in = GetParam().contours;
    Seg2fVect one = shapeSegs(in), joined = one;
    GraphPtr g(ctx.StripeGraph_Create("ML -1", one, kPlane, kEps, RepairLevel1, true, kSmoothing, 0));
    // Joined even for two contours, so that the table reaches the joins.
    GraphPtr j(ctx.StripeGraph_CreateJoined("ML -1", joined, kPlane, kEps, RepairLevel1, true, kSmoothing, 0, 1));

    const double oneArea = regionArea(g->extractPolys(1, false));
    const double joinedArea = regionArea(j->resultPolys());
    // The one graph smooths the outline pieces between its crossings, the joins only each contour.
    EXPECT_NEAR(joinedArea, oneArea, std::max(0.5, 0.003 * oneArea));

    for (StripePoly* p : j->resultPolys()) {
        EXPECT_EQ(p->isOutside, p->area < 0);
        for (StripePoly* h : p->holes)
            EXPECT_GT(h->area, 0);
    }

    const Shape result = shapeOf(j->resultPolys());
    int probed = 0;
    for (float y = 0.5f; y < 120; y += 1.0f)
        for (float x = 0.5f; x < 120; x += 1.0f) {
            const V2f p(x, y);
            if (distanceToOutline(in, p) < 0.25)
                continue;
            ++probed;
            const bool want = shapeWinding(in, p) >= 1;
            ASSERT_EQ(shapeWinding(result, p) >= 1, want) << "at " << x << ", " << y;
            // Filled once: no outline of the joined graph lies inside the union.
            ASSERT_LE(shapeWinding(result, p), 1) << "at " << x << ", " << y;
        }
    EXPECT_GT(probed, 10000);
}

INSTANTIATE_TEST_SUITE_P(Contours, JoinTest, ::testing::ValuesIn(joinCases()),
    [](const ::testing::TestParamInfo<JoinCase>& i) { return std::string(i.param.name); });

// Where joining would have to guess which object a contour belongs to, or there is nothing to gain, the
// joined creation is the one graph, stripe for stripe.
struct SameCase
{
    const char* name;
    Shape contours;
    int minOverlaps;
    bool open = false; // the last contour's closing side left out
};

std::vector<SameCase> sameCases()
{
    Shape spread;
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < 10; ++k)
            spread.push_back(rectCW(2 + 11 * float(i), 2 + 11 * float(k), 10 + 11 * float(i), 10 + 11 * float(k)));
    return {
        {"fewOverlaps", stacked(10), StripeGraphContext::JoinMinOverlaps},
        {"spreadObjects", spread, StripeGraphContext::JoinMinOverlaps},
        {"holeInOverlaps", {rectCW(10, 10, 60, 60), rectCCW(20, 20, 30, 30), rectCW(40, 40, 90, 90)}, 1},
        {"reversedContour", {rectCW(10, 10, 60, 60), rectCCW(40, 40, 90, 90)}, 1},
        {"openContour", {rectCW(10, 10, 60, 60), rectCW(40, 40, 90, 90)}, 1, true},
        // One object stacked twice beside a single one: not the whole layer comes in copies.
        {"copiesOfOneObjectOnly", {rectCW(10, 10, 40, 40), rectCW(10, 10, 40, 40), rectCW(60, 60, 90, 90)}, 1},
    };
}

// The graph's tables without the record addresses (the first column, and a hole's parent), which differ
// from graph to graph.
QByteArray tables(StripeGraph& g)
{
    QByteArray r;
    for (const QByteArray& table : {g.exportStripes(), g.exportJoints(), g.exportPolys()})
        for (const QByteArray& line : table.split('\n')) {
            QList<QByteArray> fields = line.split('\t');
            fields[0].clear();
            if (table.startsWith("Az%\tIdx%\tParentAz%") && fields.count() > 2)
                fields[2] = fields[2] == "0" ? "none" : "parent";
            r += fields.join('\t') + '\n';
        }
    return r;
}

class JoinSameTest : public ::testing::TestWithParam<SameCase>
{
protected:
    StripeGraphContext ctx;
};

TEST_P(JoinSameTest, IsTheOneGraph)
{
    const SameCase& c = GetParam();
    Seg2fVect one = shapeSegs(c.contours);
    if (c.open)
        one.removeLast();
    Seg2fVect joined = one;
    GraphPtr g(ctx.StripeGraph_Create("ML -1", one, kPlane, kEps, RepairLevel1, true, kSmoothing, 0));
    GraphPtr j(
        ctx.StripeGraph_CreateJoined("ML -1", joined, kPlane, kEps, RepairLevel1, true, kSmoothing, 0, c.minOverlaps));
    EXPECT_EQ(tables(*j), tables(*g));
    EXPECT_EQ(ctx.graphCount.load(), 2);
}

INSTANTIATE_TEST_SUITE_P(Contours, JoinSameTest, ::testing::ValuesIn(sameCases()),
    [](const ::testing::TestParamInfo<SameCase>& i) { return std::string(i.param.name); });

// Copies of a layer stacked exactly at one place (objects copied without moving them): the graph is the
// graph of one copy, record for record, however many copies there are. The one graph of the copies cut
// every copy at every vertex of every other: its crossings grew with the square of the count.
struct CopiesCase
{
    const char* name;
    Shape layer;
    int copies;
    bool interleaved = false; // copy by copy segment after segment, rather than one whole copy after another
};

std::vector<CopiesCase> copiesCases()
{
    const Shape square = {rectCW(20, 20, 80, 80)};
    const Shape holed = {rectCW(20, 20, 80, 80), rectCCW(40, 40, 60, 60)};
    const Shape pair = {rectCW(10, 10, 60, 50), rectCW(40, 30, 100, 90)}; // overlapping: a union
    return {
        {"squareTwice", square, 2},
        {"squareSevenTimes", square, 7},
        {"square300Times", square, 300},
        {"squareInterleaved", square, 5, true},
        {"holedSquare50Times", holed, 50},
        {"overlappingPair50Times", pair, 50},
        {"turnedStack40Times", stacked(6), 40},
    };
}

class StackedCopiesTest : public ::testing::TestWithParam<CopiesCase>
{
protected:
    StripeGraphContext ctx;
};

Seg2fVect copiesOf(const Shape& layer, int copies, bool interleaved)
{
    const Seg2fVect one = shapeSegs(layer);
    Seg2fVect all;
    if (interleaved) {
        for (const Seg2f& s : one)
            for (int k = 0; k < copies; ++k)
                all.append(s);
    } else {
        for (int k = 0; k < copies; ++k)
            all += one;
    }
    return all;
}

TEST_P(StackedCopiesTest, GraphIsTheGraphOfOneCopy)
{
    const CopiesCase& c = GetParam();
    Seg2fVect one = shapeSegs(c.layer), all = copiesOf(c.layer, c.copies, c.interleaved);
    GraphPtr g(ctx.StripeGraph_CreateJoined("ML -1", one, kPlane, kEps, RepairLevel1, true, kSmoothing, 0));
    GraphPtr j(ctx.StripeGraph_CreateJoined("ML -1", all, kPlane, kEps, RepairLevel1, true, kSmoothing, 0));
    EXPECT_EQ(j->stripes.count(), g->stripes.count());
    EXPECT_EQ(j->polys.count(), g->polys.count());
    EXPECT_EQ(tables(*j), tables(*g));
    EXPECT_EQ(ctx.graphCount.load(), 2);
}

INSTANTIATE_TEST_SUITE_P(Layers, StackedCopiesTest, ::testing::ValuesIn(copiesCases()),
    [](const ::testing::TestParamInfo<CopiesCase>& i) { return std::string(i.param.name); });

// The reduction itself: which inputs it takes as copies, and what it keeps of them.
struct ReduceCase
{
    const char* name;
    Seg2fVect in;
    Seg2fVect kept; // equal to in when nothing is taken as copies
};

std::vector<ReduceCase> reduceCases()
{
    const Seg2f a(V2f(1, 1), V2f(5, 1)), b(V2f(5, 1), V2f(5, 4)), c(V2f(5, 4), V2f(1, 1));
    const Seg2f rev(V2f(5, 1), V2f(1, 1)), minusZero(V2f(-0.0f, 2), V2f(3, -0.0f)), zero(V2f(0, 2), V2f(3, 0));
    return {
        {"empty", {}, {}},
        {"oneTriangle", {a, b, c}, {a, b, c}},
        {"oneSegmentSingle", {a, a, b, b, c}, {a, a, b, b, c}},
        {"segmentAndReverseTwice", {a, rev, a, rev}, {a, rev}}, // two kinds, each twice
        {"segmentAndItsReverseOnce", {a, rev}, {a, rev}},
        // Counts 2 and 4 share the divisor 2: half of each kind, the first ones in list order.
        {"countsWithCommonDivisor", {b, a, b, a, b, b}, {b, a, b}},
        {"countsThreeAndTwo", {a, a, a, b, b}, {a, a, a, b, b}},
        {"negativeZeroIsZero", {minusZero, zero}, {minusZero}},
    };
}

class StackedCopiesReduceTest : public ::testing::TestWithParam<ReduceCase>
{
};

TEST_P(StackedCopiesReduceTest, KeepsTheFirstShareOfEachKind)
{
    const ReduceCase& c = GetParam();
    Seg2fVect segs = c.in;
    const bool reduced = keepOneCopyOfStackedOutlines(segs);
    EXPECT_EQ(reduced, c.kept.count() != c.in.count());
    ASSERT_EQ(segs.count(), c.kept.count());
    for (int i = 0; i < segs.count(); ++i)
        EXPECT_TRUE(segs[i].a == c.kept[i].a && segs[i].b == c.kept[i].b) << "segment " << i;
}

INSTANTIATE_TEST_SUITE_P(Segments, StackedCopiesReduceTest, ::testing::ValuesIn(reduceCases()),
    [](const ::testing::TestParamInfo<ReduceCase>& i) { return std::string(i.param.name); });

TEST(JoinStackTest, ManyStackedObjectsKeepOneOutline)
{
    // The stack the one graph cannot make in reasonable memory: the union of a thousand turned squares
    // is the disc-like star their corners span, one outline with no hole.
    Seg2fVect segs = shapeSegs(stacked(1000));
    StripeGraphContext ctx;
    GraphPtr j(ctx.StripeGraph_CreateJoined("ML -1", segs, kPlane, kEps, RepairLevel1, true, kSmoothing, 0));
    ASSERT_EQ(j->resultPolys().count(), 1);
    const double area = regionArea(j->resultPolys());
    // Between the inscribed and the circumscribed circle of the squares' corners.
    EXPECT_GT(area, M_PI * 22.5 * 22.5);
    EXPECT_LT(area, M_PI * 2 * 22.5 * 22.5);
    EXPECT_EQ(ctx.graphCount.load(), 1);
}
} // namespace
