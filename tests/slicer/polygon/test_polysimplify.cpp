// Ring clean-up before offsetting: short runs, chord thinning, tiny edges.

#include "OffsetTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

PolySimplify simplifierFor(float w)
{
    PolySimplify s;
    s.minLen = 0.5f * w;
    s.tol = 0.0625f * w;
    s.tinyLen = 0.125f * w;
    s.tinyMove = 0.125f * w;
    return s;
}

TEST(PolySimplify, SquareWithoutShortEdgesIsUnchanged)
{
    const std::vector<V2f> sq = {V2f(0, 0), V2f(10, 0), V2f(10, 10), V2f(0, 10)};
    PolygonData r = makeRing(sq);
    EXPECT_TRUE(PolySimplify::collectSmallIntervals(r, 0.5f).isEmpty());
    simplifierFor(1).simplify(r);
    EXPECT_EQ(ringPoints(r), sq);
    r.freeAll();
}

TEST(PolySimplify, AllShortRingIsFreed)
{
    // A circle of radius 0.03 in 24 steps: every edge short, no vertex farther than tol from a chord.
    std::vector<V2f> pts;
    for (int i = 0; i < 24; ++i) {
        const float a = float(i) * 2 * float(M_PI) / 24;
        pts.push_back(V2f(5 + 0.03f * std::cos(a), 5 + 0.03f * std::sin(a)));
    }
    PolygonData r = makeRing(pts);
    const auto iv = PolySimplify::collectSmallIntervals(r, 0.5f);
    ASSERT_EQ(iv.count(), 1);
    EXPECT_EQ(iv[0].first, iv[0].last);
    EXPECT_EQ(iv[0].first, PolySimplify::findLeftmostPoint(r.first)); // the vertex at angle pi
    EXPECT_FLOAT_EQ(iv[0].first->pt.x, 4.97f);
    PolySimplify s = simplifierFor(1);
    auto ivs = iv;
    EXPECT_TRUE(s.collectTinySegs(r, ivs).isEmpty());
    EXPECT_EQ(r.first, nullptr);
}

TEST(PolySimplify, AllShortRingKeepsShapeBeyondTol)
{
    // Radius 0.3: every edge short, but the thinning keeps the vertices that bulge beyond tol.
    std::vector<V2f> pts;
    for (int i = 0; i < 24; ++i) {
        const float a = float(i) * 2 * float(M_PI) / 24;
        pts.push_back(V2f(5 + 0.3f * std::cos(a), 5 + 0.3f * std::sin(a)));
    }
    PolygonData r = makeRing(pts);
    simplifierFor(1).simplify(r);
    EXPECT_GE(r.count(), 3);
    EXPECT_LT(r.count(), 24);
    EXPECT_TRUE(ringLinksSound(r));
    r.freeAll();
}

TEST(PolySimplify, RunAcrossTheHeadIsOneInterval)
{
    // Head in the middle of a run of three short edges.
    const std::vector<V2f> pts = {V2f(0, 0), V2f(0.2f, 0.05f), V2f(0.4f, 0), V2f(10, 0), V2f(10, 10),
        V2f(-0.4f, 10), V2f(-0.4f, 0.05f), V2f(-0.2f, 0)};
    PolygonData r = makeRing(pts);
    const auto iv = PolySimplify::collectSmallIntervals(r, 0.5f);
    ASSERT_EQ(iv.count(), 1);
    EXPECT_EQ(iv[0].first->pt, V2f(-0.4f, 0.05f));
    EXPECT_EQ(iv[0].last->pt, V2f(0.4f, 0));
    r.freeAll();
}

TEST(PolySimplify, CollinearShortRunCollapsesToOneTinyEdge)
{
    // Five short steps along y = 0 within tol of their chord, 0.1 long in all.
    const std::vector<V2f> pts = {V2f(0, 0), V2f(10, 0), V2f(10.02f, 0.001f), V2f(10.04f, 0), V2f(10.06f, 0.001f),
        V2f(10.08f, 0), V2f(10.1f, 0), V2f(20, 0), V2f(20, 10), V2f(0, 10)};
    PolygonData r = makeRing(pts);
    PolySimplify s = simplifierFor(1);
    auto iv = PolySimplify::collectSmallIntervals(r, s.minLen);
    ASSERT_EQ(iv.count(), 1);
    const auto tiny = s.collectTinySegs(r, iv);
    ASSERT_EQ(tiny.count(), 1);
    EXPECT_EQ(tiny[0]->pt, V2f(10, 0));
    EXPECT_EQ(tiny[0]->next->pt, V2f(10.1f, 0));
    EXPECT_EQ(r.count(), 6);
    r.freeAll();
}

TEST(PolySimplify, BendOutsideTolIsKept)
{
    // The middle vertex of the short run lies 0.2 off the chord (tol 0.0625): it stays.
    const std::vector<V2f> pts = {V2f(0, 0), V2f(10, 0), V2f(10.2f, 0.2f), V2f(10.4f, 0), V2f(20, 0), V2f(20, 10),
        V2f(0, 10)};
    PolygonData r = makeRing(pts);
    simplifierFor(1).simplify(r);
    EXPECT_EQ(r.count(), 7);
    r.freeAll();
}

struct TinyCase
{
    const char* name;
    std::vector<V2f> pts;
    int expectCount; // vertices after simplification
    V2f corner; // expected position of vertex 1 after simplification
};

void PrintTo(const TinyCase& c, std::ostream* os) { *os << c.name; }

class TinyEdge : public ::testing::TestWithParam<TinyCase>
{
};

TEST_P(TinyEdge, Resolve)
{
    const TinyCase& c = GetParam();
    PolygonData r = makeRing(c.pts);
    simplifierFor(1).simplify(r);
    const auto out = ringPoints(r);
    ASSERT_EQ(int(out.size()), c.expectCount);
    EXPECT_NEAR(out[1].x, c.corner.x, 1e-4f);
    EXPECT_NEAR(out[1].y, c.corner.y, 1e-4f);
    r.freeAll();
}

const TinyCase kTinyCases[] = {
        // A 0.1 bevel between a horizontal edge and one at 45 degrees: the lines meet 0.05 from the
        // bevel's middle, so the bevel becomes one sharp corner.
        TinyCase {"Bevel45BecomesCorner",
            {V2f(0, 0), V2f(10, 0), V2f(10.092388f, 0.0382683f), V2f(10.092388f + 7.071068f, 0.0382683f + 7.071068f),
                V2f(0, 10)},
            4, V2f(10.092388f - 0.0382683f, 0.0f)},
        // A bevel between perpendicular edges (|sin| = 1 > 0.99) stays as it is.
        TinyCase {"PerpendicularBevelStays",
            {V2f(0, 0), V2f(10, 0), V2f(10.07f, 0.07f), V2f(10.07f, 10), V2f(0, 10)}, 5, V2f(10, 0)},
        // A straight backward step of 0.1 between two edges running +x: both ends move 0.07 along their
        // neighbours and the step becomes 0.04 forward.
        TinyCase {"BackwardStepPulledApart",
            {V2f(0, 0), V2f(10, 0), V2f(9.9f, 0), V2f(20, 0), V2f(20, 10), V2f(0, 10)}, 6, V2f(9.93f, 0)}};

INSTANTIATE_TEST_SUITE_P(PolySimplify, TinyEdge, ::testing::ValuesIn(kTinyCases),
    [](const ::testing::TestParamInfo<TinyCase>& i) { return std::string(i.param.name); });

TEST(PolySimplify, PullApartNeedsLongNeighbours)
{
    // The incoming edge is only 0.12 long (not above 1.4 x 0.1): nothing moves.
    PolygonData r = makeRing({V2f(9.88f, 0), V2f(10, 0), V2f(9.9f, 0), V2f(20, 0), V2f(20, 10), V2f(9.88f, 10)});
    OffsRec* t = r.first->next;
    PolySimplify s = simplifierFor(1);
    TarnDynamicArray<OffsRec*> tiny;
    tiny.append(t);
    s.resolveTinySegs(r, tiny, s.tinyMove);
    EXPECT_EQ(t->pt, V2f(10, 0));
    EXPECT_EQ(t->next->pt, V2f(9.9f, 0));
    r.freeAll();
}

TEST(PolySimplify, LeftmostTieGoesToFirstMet)
{
    PolygonData r = makeRing({V2f(1, 0), V2f(0, 1), V2f(0, 2), V2f(3, 3)});
    EXPECT_EQ(PolySimplify::findLeftmostPoint(r.first)->pt, V2f(0, 1));
    EXPECT_EQ(PolySimplify::findLeftmostPoint(r.first->next->next)->pt, V2f(0, 2)); // the start wins a tie
    r.freeAll();
}

TEST(PolySimplify, LongFineRunIsThinnedSoundly)
{
    // 20000 short edges along a zig-zag whose vertices lie far outside tol: the chord thinning
    // splits once per vertex.
    std::vector<V2f> pts;
    const int n = 20000;
    for (int i = 0; i < n; ++i)
        pts.push_back(V2f(0.3f * float(i), (i & 1) ? 0.2f : 0.0f));
    pts.push_back(V2f(0.3f * float(n), -50));
    pts.push_back(V2f(0, -50));
    PolygonData r = makeRing(pts);
    simplifierFor(1).simplify(r);
    EXPECT_TRUE(ringLinksSound(r));
    EXPECT_GT(r.count(), n / 2);
    r.freeAll();
}

} // namespace
