#include "slicer/gcodegen/SpiralWalls.h"
#include "slicer/geometry/PolyLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr float kReach = 6; // two line widths of 3 path units

// A spiral wall round a square of half-size r about c: it starts at the front left corner, runs counter-clockwise
// and ends a seam's gap (two line widths) before its start.
PolyLine wall(V2f c, float r, int head = 0)
{
    PolyLine pl;
    pl.segType = SegType::Perimeter;
    pl.head = head;
    for (const V2f& q : {V2f(-r, -r), V2f(r, -r), V2f(r, r), V2f(-r, r), V2f(-r, -r + 6)})
        pl.p.push_back(c + q);
    return pl;
}

// Where that wall ended in the layer below, a little off as a sloped wall is.
WallEnd endOf(V2f c, float r, int head = 0) { return {head, c + V2f(-r + 0.5f, -r + 6.5f)}; }

const V2f A(0, 0), B(100, 0), C(200, 0);

struct FrontsCase
{
    const char* name;
    std::vector<PolyLine> layer;
    std::vector<WallEnd> below;
    std::vector<std::pair<int, V2f>> fronts; // by index in the layer
};

void PrintTo(const FrontsCase& c, std::ostream* os) { *os << c.name; }

PolyLine pillarRing()
{
    PolyLine pl = wall(V2f(50, 50), 5);
    pl.segType = SegType::Pillar;
    return pl;
}

const FrontsCase kFronts[] = {
    // Each island's wall goes on from its own end, not from the end of the wall drawn before it.
    {"TwoIslandsEachFromItsOwnEnd", {wall(A, 20), wall(B, 20)}, {endOf(B, 20), endOf(A, 20)},
        {{0, endOf(A, 20).point}, {1, endOf(B, 20).point}}},
    // A single wall winds on from where it ended, however far that lies.
    {"OneWallOverOneGoesOnFromItsEnd", {wall(A, 20)}, {{0, V2f(60, 0)}}, {{0, V2f(60, 0)}}},
    // The wall of an island that ended below joins nothing; a new island starts at its own first point.
    {"AnEndedIslandJoinsNothing", {wall(A, 20), wall(B, 20)}, {endOf(A, 20), endOf(C, 20)}, {{0, endOf(A, 20).point}}},
    // The wall's own end, but across the square from its start: a line over open air, not its seam.
    {"AnEndAcrossTheWallIsNoSeam", {wall(A, 20), wall(B, 20)}, {{0, A + V2f(20, 19)}, endOf(B, 20)},
        {{1, endOf(B, 20).point}}},
    // Two heads, one wall each: each goes on from its own head's wall, never from the other's.
    {"EachHeadFromItsOwnWall", {wall(A, 20, 0), wall(B, 20, 1)}, {endOf(B, 20, 1), endOf(A, 20, 0)},
        {{0, endOf(A, 20).point}, {1, endOf(B, 20).point}}},
    {"AHeadWithoutAWallBelowStartsAtItsOwnPoint", {wall(A, 20, 0), wall(B, 20, 1)}, {endOf(B, 20, 1), endOf(A, 20, 1)},
        {{1, endOf(B, 20).point}}},
    // A hole's wall and the outline's, one island: each from its own end.
    {"HoleAndOutline", {wall(A, 30), wall(A, 12)}, {endOf(A, 12), endOf(A, 30)},
        {{0, endOf(A, 30).point}, {1, endOf(A, 12).point}}},
    // The pillar before the wall is not a wall: nothing starts from it, and it starts from nothing.
    {"ThePillarIsNoWall", {pillarRing(), wall(A, 20)}, {endOf(A, 20)}, {{1, endOf(A, 20).point}}},
};

class SpiralWallFronts : public ::testing::TestWithParam<FrontsCase>
{
};

TEST_P(SpiralWallFronts, EachWallStartsOnlyFromItsOwnEndBelow)
{
    const FrontsCase& c = GetParam();
    PolyLines layer;
    for (const PolyLine& pl : c.layer)
        layer.append(pl);
    std::vector<std::pair<int, V2f>> fronts = spiralWallFronts(layer, c.below, kReach);
    std::sort(fronts.begin(), fronts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_EQ(fronts.size(), c.fronts.size());
    for (size_t i = 0; i < fronts.size(); ++i) {
        EXPECT_EQ(fronts[i].first, c.fronts[i].first);
        EXPECT_EQ(fronts[i].second, c.fronts[i].second) << "wall " << fronts[i].first;
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, SpiralWallFronts, ::testing::ValuesIn(kFronts),
    [](const ::testing::TestParamInfo<FrontsCase>& info) { return std::string(info.param.name); });

// Over a raft the first object layer is raised by the raft's air gap, which is no plastic: the first spiral layer
// lays its own thickness over the layer below as the flat print counts it, and never less than nothing.
TEST(SpiralClimbTest, FirstSpiralLayerOverARaftLaysItsThickness)
{
    const QVector<float> heights {0.3f, 0.35f, 0.4f};
    LayerTops tops;
    tops.heights = &heights;
    tops.onRaft = true;
    tops.raftTop = 1.0f;
    tops.raise = 0.25f;
    const SpiralClimb c = spiralClimb(tops, 1, 1, true, tops.z(1), 0.2f);
    // Half its 0.05 mm either side of its top, over layer 0's top without the raise.
    EXPECT_FLOAT_EQ(c.from, 1.325f);
    EXPECT_FLOAT_EQ(c.to, 1.375f);
    float sum = 0;
    for (int k = 0; k <= 10; ++k) {
        const float laid = c.laidAt(k / 10.0f);
        EXPECT_GE(laid, 0.0f) << k;
        sum += laid;
    }
    EXPECT_NEAR(sum / 11, 0.05f, 1e-5f);
    // The layer above goes on from where it ended, by its own 0.05 mm.
    const SpiralClimb next = spiralClimb(tops, 2, 1, true, tops.z(2), 0.2f);
    EXPECT_FLOAT_EQ(next.from, c.to);
    EXPECT_NEAR(next.laidAt(0.5f), 0.05f, 1e-5f);
}

} // namespace
