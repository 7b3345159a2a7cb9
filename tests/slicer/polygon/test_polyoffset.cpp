// Vertex offsetter: offset vectors, turned-over edges and their repair.

#include "OffsetTestUtil.h"
#include "slicer/polygon/PolyOffset.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Counter-clockwise with y up, so the inside lies left of travel and a positive distance shrinks
// the square.
const std::vector<V2f> kSquare10 = {V2f(0, 0), V2f(10, 0), V2f(10, 10), V2f(0, 10)};

TEST(PolyOffsetter, SetUpFromWidth)
{
    PolyOffsetter o(1);
    // Compared exactly: this is the float just below 0.05f, so arithmetic that rounds in another
    // order shows up here.
    EXPECT_EQ(o.minArea, 0.049999997f);
    EXPECT_FLOAT_EQ(o.eps, 0.01f);
    EXPECT_FLOAT_EQ(o.simplify.minLen, 0.5f);
    EXPECT_FLOAT_EQ(o.simplify.tol, 0.0625f);
    EXPECT_FLOAT_EQ(o.simplify.tinyLen, 0.125f);
    EXPECT_FLOAT_EQ(o.simplify.tinyMove, 0.125f);
    // A negative width counts by its magnitude: -2 gives 2 * 0.01 = 0.02.
    EXPECT_FLOAT_EQ(PolyOffsetter(-2).eps, 0.02f);
}

TEST(PolyOffsetter, SquareOffsetByOne)
{
    PolyOffsetter o(1);
    o.add(closedLine(kSquare10), false);
    ASSERT_EQ(o.rings.count(), 1);
    o.offset(1);
    ASSERT_EQ(o.rings.count(), 1);
    const PolygonData& r = o.rings[0];
    EXPECT_EQ(r.count(), 4);
    const OffsRec* v = r.first;
    do {
        EXPECT_EQ(v->turn, 0);
        EXPECT_EQ(v->bad, 0);
        // Both edges at a right-angled corner move by 1, so the corner moves by 1 along each axis,
        // a length of sqrt(2).
        EXPECT_NEAR(v->offsVec.len(), std::sqrt(2.0f), 1e-5f);
        v = v->next;
    } while (v != r.first);
    const auto off = ringPoints(r, true);
    const std::vector<V2f> want = {V2f(1, 1), V2f(9, 1), V2f(9, 9), V2f(1, 9)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(off[size_t(i)].x, want[size_t(i)].x, 1e-5f);
        EXPECT_NEAR(off[size_t(i)].y, want[size_t(i)].y, 1e-5f);
    }
    // The result is kept beside the source vertices: without the second argument ringPoints()
    // still gives the input positions.
    EXPECT_EQ(ringPoints(r), kSquare10);
}

TEST(PolyOffsetter, ReversedSquareGrowsOutwards)
{
    PolyOffsetter o(1);
    o.add(closedLine(kSquare10), true); // clockwise: left of travel is outside
    o.offset(1);
    ASSERT_EQ(o.rings.count(), 1);
    for (const V2f& p : ringPoints(o.rings[0], true))
        EXPECT_TRUE(std::fabs(p.x + 1) < 1e-5f || std::fabs(p.x - 11) < 1e-5f) << p.x;
}

struct CollapseCase
{
    const char* name;
    std::vector<V2f> pts;
    float D;
};

// gtest finds this by argument-dependent lookup when it prints a parameter; without it the case
// would be shown as raw bytes.
void PrintTo(const CollapseCase& c, std::ostream* os) { *os << c.name; }

class OffsetCollapse : public ::testing::TestWithParam<CollapseCase>
{
};

TEST_P(OffsetCollapse, RingIsRemoved)
{
    PolyOffsetter o(1);
    o.add(closedLine(GetParam().pts), false);
    // Checked before offsetting, so that an empty list afterwards is the work of offset() and not
    // of a ring that add() refused.
    ASSERT_EQ(o.rings.count(), 1);
    o.offset(GetParam().D);
    EXPECT_EQ(o.rings.count(), 0);
}

// An edge turns over when its offset length goes negative. For the square that is 10 - 2 * 6 = -2
// on every side; for the rectangle the short sides give 1 - 2 * 0.6 = -0.2 while the long ones
// keep 10 - 1.2 = 8.8.
const CollapseCase kCollapse[] = {
    // All four offset edges turn over: one repair moves an edge onto the opposite one.
    {"Square10By6", kSquare10, 6},
    // Both short edges turn over; the repair moves one onto the other and the rest falls away.
    {"Rectangle10x1By06", {V2f(0, 0), V2f(10, 0), V2f(10, 1), V2f(0, 1)}, 0.6f},
};

INSTANTIATE_TEST_SUITE_P(PolyOffsetter, OffsetCollapse, ::testing::ValuesIn(kCollapse),
    [](const ::testing::TestParamInfo<CollapseCase>& i) { return std::string(i.param.name); });

TEST(PolyOffsetter, OpenOrTwoPointLinesAddNoRing)
{
    PolyOffsetter o(1);
    o.add(openLine(kSquare10), false);
    o.add(closedLine({V2f(0, 0), V2f(5, 0)}), false);
    o.add(PolyLine(), false);
    EXPECT_EQ(o.rings.count(), 0);
    o.offset(1);
    EXPECT_EQ(o.rings.count(), 0);
}

TEST(PolyOffsetter, StraightVertexIsRemoved)
{
    PolyOffsetter o(1);
    o.add(closedLine({V2f(0, 0), V2f(5, 0), V2f(10, 0), V2f(10, 10), V2f(0, 10)}), false);
    ASSERT_EQ(o.rings.count(), 1);
    // (5, 0) lies on the line from (0, 0) to (10, 0), so its corner triangle has no area. add()
    // keeps such a vertex and only marks it with turn 2; offset() is what drops it.
    const OffsRec* mid = o.rings[0].first->next;
    EXPECT_EQ(mid->turn, 2);
    EXPECT_EQ(mid->area, 0);
    o.offset(1);
    ASSERT_EQ(o.rings.count(), 1);
    EXPECT_EQ(o.rings[0].count(), 4);
}

TEST(PolyOffsetter, RemovingAVertexMergesCoincidentNeighbours)
{
    PolyOffsetter o(1);
    o.add(closedLine({V2f(0, 0), V2f(10, 0), V2f(0, 0), V2f(0, 10), V2f(-10, 5)}), false);
    ASSERT_EQ(o.rings.count(), 1);
    ASSERT_EQ(o.rings[0].count(), 5);
    // Taking out (10, 0) makes the two vertices at (0, 0) neighbours. One of them has to go as
    // well, or a zero-length edge would stay, so five vertices become three.
    o.removePoint(o.rings[0].first->next);
    ASSERT_EQ(o.rings.count(), 1);
    EXPECT_EQ(ringPoints(o.rings[0]), (std::vector<V2f> {V2f(0, 0), V2f(0, 10), V2f(-10, 5)}));
}

TEST(PolyOffsetter, EdgeBetweenRightTurnsOnlyLosesItsMark)
{
    PolyOffsetter o(1);
    // Clockwise square: every vertex a right turn.
    o.add(closedLine(kSquare10), true);
    OffsRec* r = o.rings[0].first;
    // The mark is set by hand and the repair called directly, so the case is reached without
    // offset() having to produce it.
    r->bad = 1;
    r->small = 0;
    const V2f before = r->pt;
    o.repairBadPoint(r);
    EXPECT_EQ(r->bad, 0);
    EXPECT_EQ(r->pt, before);
    EXPECT_EQ(o.rings[0].count(), 4);
}

TEST(PolyOffsetter, RingsStaySoundOnStarShapes)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> rad(2, 20), dist(0.05f, 8), width(0.2f, 3);
    for (int round = 0; round < 300; ++round) {
        // 3 to 62 vertices at rising angles with radii of at least 2: the outline never crosses
        // itself, however jagged it is. Odd rounds add it reversed.
        const int n = 3 + int(rng() % 60);
        std::vector<V2f> pts;
        for (int i = 0; i < n; ++i) {
            const float a = float(i) * 2 * float(M_PI) / float(n);
            const float rr = rad(rng);
            pts.push_back(V2f(rr * std::cos(a), rr * std::sin(a)));
        }
        PolyOffsetter o(width(rng));
        o.add(closedLine(pts), (round & 1) != 0);
        o.offset(dist(rng));
        for (const PolygonData& r : o.rings) {
            EXPECT_TRUE(ringLinksSound(r));
            const OffsRec* v = r.first;
            // A ring still holding more than three vertices must have no bad mark left; triangles
            // are exempt from this check.
            if (r.count() > 3)
                do {
                    EXPECT_EQ(v->bad, 0);
                    v = v->next;
                } while (v != r.first);
        }
    }
}

TEST(PolyOffsetter, RandomAndNonFiniteInputEnds)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-5, 5);
    int thrown = 0;
    for (int round = 0; round < 400; ++round) {
        PolyOffsetter o(round % 7 == 0 ? 0.0f : 0.5f + float(round % 5));
        for (int k = 0; k < 3; ++k) {
            std::vector<V2f> pts;
            const int n = 1 + int(rng() % 25);
            for (int i = 0; i < n; ++i) {
                V2f p(coord(rng), coord(rng));
                if (rng() % 50 == 0)
                    p.x = std::nanf("");
                // Finite, but its square overflows a float, so lengths worked out from it can
                // become infinite.
                if (rng() % 50 == 0)
                    p.y = 1e30f;
                if (rng() % 8 == 0 && !pts.empty())
                    p = pts.back(); // zero-length edges
                pts.push_back(p);
            }
            o.add(closedLine(pts), rng() % 2 == 0);
        }
        // Distances run from -2 to 7.75 in steps of 0.25. Two endings are accepted: a normal
        // return or the one error about convergence.
        const QString t = thrownText([&] { o.offset(float(rng() % 40) * 0.25f - 2); });
        if (t != QString("<no error>")) {
            EXPECT_EQ(t, "PolyOffsetter::offset() repair does not converge");
            ++thrown;
        }
        // Checked after a throw too: giving up on the repair must still leave every ring properly
        // linked.
        for (const PolygonData& r : o.rings)
            EXPECT_TRUE(ringLinksSound(r));
    }
    RecordProperty("thrown", thrown);
}

} // namespace
