// Islands: grouping of boundaries and loops, start-point choice and the island queries.

#include "slicer/geometry/Island.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

PolyLine poly(std::initializer_list<V2f> pts, bool closed = true)
{
    PolyLine pl;
    for (const V2f& v : pts)
        pl.p.append(v);
    pl.closed = closed;
    return pl;
}

// Counter-clockwise (y up) square from (x0, y0) to (x1, y1), starting at the lower left.
PolyLine ccw(float x0, float y0, float x1, float y1) { return poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }
// Clockwise winding is what makes prepareIslands flag a boundary as a hole.
PolyLine cw(float x0, float y0, float x1, float y1) { return ccw(x0, y0, x1, y1).reversed(); }

// Zero weights switch off the direction, position and nearness scores, but not the score for
// nominal width.
const float noWeights[4] = {0, 0, 0, 0};

} // namespace

// The hole from 2 to 8 separates the outlines, so the square from 4 to 6 becomes an island of its
// own. The hole loop at 1.5 lies just outside that hole and stays with the outer island; the loop
// at 4.5 goes to the inner one.
TEST(Islands, NestedSquaresWithAHoleBetween)
{
    PolyLines boundaries;
    boundaries.append(ccw(0, 0, 10, 10));
    boundaries.append(cw(2, 2, 8, 8));
    boundaries.append(ccw(4, 4, 6, 6));
    Loops loops(1);
    loops[0].append(ccw(0.5f, 0.5f, 9.5f, 9.5f));
    loops[0].append(cw(1.5f, 1.5f, 8.5f, 8.5f));
    loops[0].append(ccw(4.5f, 4.5f, 5.5f, 5.5f));
    TarnDynamicArray<V2f> starts;
    starts.append(V2f(100, 100)); // the previous layer's, replaced
    Islands isl = prepareIslands(boundaries, loops, 1, true, V2f(0, -1), noWeights, 1, starts, 0);

    ASSERT_EQ(isl.size(), 2);
    // Islands hold pointers into boundaries, not copies, so that list must outlive them and must
    // not be reallocated while they are in use.
    EXPECT_EQ(isl[0].outline, &boundaries[2]); // the innermost outline first
    EXPECT_TRUE(isl[0].holes.isEmpty());
    EXPECT_EQ(isl[1].outline, &boundaries[0]);
    ASSERT_EQ(isl[1].holes.size(), 1);
    EXPECT_EQ(isl[1].holes[0], &boundaries[1]);
    EXPECT_EQ(boundaries[1].id, 1);
    EXPECT_EQ(boundaries[0].id, 0);
    EXPECT_TRUE(boundaries[1].hole);
    EXPECT_FALSE(boundaries[0].hole);

    ASSERT_EQ(isl[0].loopLevels.size(), 1);
    EXPECT_EQ(isl[0].loopLevels[0].count(), 1);
    ASSERT_EQ(isl[1].loopLevels[0].count(), 2);
    EXPECT_TRUE(isl[1].loopLevels[0][0].hole); // hole loops first
    EXPECT_FALSE(isl[1].loopLevels[0][1].hole);
    // Placed loops are moved out of the caller's lists, which leaves the level empty.
    EXPECT_TRUE(loops[0].isEmpty());
    EXPECT_EQ(starts.count(), 3); // one per level-0 loop placed
    EXPECT_TRUE(isl[0].paths.isEmpty());
}

// Each outline starts inside the other, so neither passes as innermost. The untested pass takes
// one anyway, and its island then receives the hole and the loops without a containment test, even
// the loop at 30 that lies far outside.
TEST(Islands, OverlappingOutlinesTakenWithoutTests)
{
    PolyLines boundaries;
    boundaries.append(poly({{10, 10}, {0, 10}, {0, 0}, {10, 0}})); // first point inside the other
    boundaries.append(ccw(5, 5, 15, 15)); // first point (5, 5) inside the first
    boundaries.append(cw(1, 1, 2, 2));
    Loops loops(2);
    loops[0].append(ccw(30, 30, 31, 31)); // lies in no island
    loops[1].append(ccw(12, 12, 13, 13));
    TarnDynamicArray<V2f> starts;
    Islands isl = prepareIslands(boundaries, loops, 2, true, V2f(0, -1), noWeights, 1, starts, 0);
    ASSERT_EQ(isl.size(), 2);
    EXPECT_EQ(isl[0].outline, &boundaries[1]); // the last candidate of the untested pass
    EXPECT_EQ(isl[0].holes.size(), 1);
    EXPECT_EQ(isl[0].loopLevels[0].count(), 1);
    EXPECT_EQ(isl[0].loopLevels[1].count(), 1);
    EXPECT_TRUE(isl[1].holes.isEmpty());
    EXPECT_TRUE(isl[1].loopLevels[0].isEmpty());
}

// Nothing is dropped when no island contains it: the stray hole and the loops of both levels are
// appended to the last island.
TEST(Islands, LeftoversGoToTheLastIsland)
{
    PolyLines boundaries;
    boundaries.append(ccw(0, 0, 10, 10));
    boundaries.append(cw(20, 20, 22, 22)); // outside every outline
    Loops loops(2);
    loops[0].append(ccw(40, 40, 41, 41));
    loops[1].append(ccw(50, 50, 51, 51));
    TarnDynamicArray<V2f> starts;
    Islands isl = prepareIslands(boundaries, loops, 2, true, V2f(0, -1), noWeights, 1, starts, 0);
    ASSERT_EQ(isl.size(), 1);
    ASSERT_EQ(isl[0].holes.size(), 1);
    EXPECT_EQ(boundaries[1].id, -1); // appended without an id
    EXPECT_EQ(isl[0].loopLevels[0].count(), 1);
    EXPECT_EQ(isl[0].loopLevels[1].count(), 1);
    EXPECT_TRUE(starts.isEmpty()); // a leftover level-0 loop gets no start point
    EXPECT_TRUE(loops[0].isEmpty());
    EXPECT_TRUE(loops[1].isEmpty());
}

// A clockwise boundary alone gives no island, so the loops stay with the caller. The hole flag is
// still set and the previous start points are still cleared.
TEST(Islands, NoOutlineKeepsHolesAndLoops)
{
    PolyLines boundaries;
    boundaries.append(cw(0, 0, 10, 10));
    Loops loops(1);
    loops[0].append(ccw(1, 1, 2, 2));
    TarnDynamicArray<V2f> starts;
    starts.append(V2f(1, 1));
    Islands isl = prepareIslands(boundaries, loops, 1, true, V2f(0, -1), noWeights, 1, starts, 0);
    EXPECT_TRUE(isl.isEmpty());
    EXPECT_TRUE(boundaries[0].hole);
    EXPECT_EQ(loops[0].count(), 1);
    EXPECT_TRUE(starts.isEmpty());
}

TEST(Islands, LeadInPositionChoices)
{
    struct Case
    {
        const char* what;
        float weights[4];
        bool reverse;
        TarnDynamicArray<V2f> previous;
        V2f expectStart;
        V2f expectSecond;
    };
    // Counter-clockwise rectangle starting at its upper right corner.
    const PolyLine rect = poly({{4, 2}, {0, 2}, {0, 0}, {4, 0}});
    // The vertices are 0 (4, 2), 1 (0, 2), 2 (0, 0) and 3 (4, 0). With dir (0, -1), vertices 2 and
    // 3 tie and the first of them wins. The previous start (4.2, 0.1) is closest to vertex 3.
    const Case cases[] = {
        {"no weights: vertex 0", {0, 0, 0, 0}, false, {}, {4, 2}, {0, 2}},
        {"no weights, reversed", {0, 0, 0, 0}, true, {}, {4, 2}, {4, 0}},
        {"facing down: first lower corner", {1, 0, 0, 0}, false, {}, {0, 0}, {4, 0}},
        {"position along dir", {0, 1, 0, 0}, false, {}, {0, 0}, {4, 0}},
        {"near the previous start", {0, 0, 0, 1}, false, {V2f(4.2f, 0.1f)}, {4, 0}, {4, 2}},
        {"empty previous list changes nothing", {0, 0, 0, 1}, false, {}, {4, 2}, {0, 2}},
    };
    for (const Case& c : cases) {
        PolyLine pl = rect;
        // Each width equals the nominal 1.0, so the width score is the same at every vertex and
        // the weights alone decide.
        pl.w.assign(4, 1.0f);
        TarnDynamicArray<V2f> out;
        prepareLeadInPosition(pl, false, 1.0f, V2f(0, -1), c.weights, c.previous, out, c.reverse);
        ASSERT_EQ(out.count(), 1) << c.what;
        EXPECT_EQ(out[0], c.expectStart) << c.what;
        EXPECT_EQ(pl.p[0], c.expectStart) << c.what;
        EXPECT_EQ(pl.p[1], c.expectSecond) << c.what;
        EXPECT_TRUE(pl.closed);
    }
    // A nominal width next to a vertex adds to its score: only vertex 2's neighbourhood is nominal.
    PolyLine pl = rect;
    pl.w = {0.5f, 0.5f, 1.0f, 0.5f};
    TarnDynamicArray<V2f> out;
    prepareLeadInPosition(pl, false, 1.0f, V2f(0, -1), noWeights, {}, out, false);
    EXPECT_EQ(out[0], V2f(0, 2)); // vertices 1, 2 and 3 each see the one nominal width; 1 comes first
}

TEST(Islands, ScoringHelpers)
{
    using U = TarnVector2T<float, true>;
    // Argument order matters: the same right angle scores 0.25 one way and 0.125 the other.
    // Opposite vectors score 0 and equal ones 0.5.
    EXPECT_FLOAT_EQ(cornerGoodNess(U(1, 0), U(0, 1)), 0.25f);
    EXPECT_FLOAT_EQ(cornerGoodNess(U(0, 1), U(1, 0)), 0.125f);
    EXPECT_FLOAT_EQ(cornerGoodNess(U(1, 0), U(-1, 0)), 0.0f);
    EXPECT_FLOAT_EQ(cornerGoodNess(U(1, 0), U(1, 0)), 0.5f);

    TarnDynamicArray<V2f> pts = {V2f(0, 0), V2f(10, 0)};
    // The score falls from 1 on a point to 0 at the range of 3: at distance 1.5 it is 1 - 1.5 / 3
    // = 0.5. An empty list gives 1 everywhere, which favours no vertex.
    EXPECT_FLOAT_EQ(nearestDistFromPoints(V2f(0, 0), {}, 3), 1.0f);
    EXPECT_FLOAT_EQ(nearestDistFromPoints(V2f(10, 0), pts, 3), 1.0f);
    EXPECT_FLOAT_EQ(nearestDistFromPoints(V2f(5, 0), pts, 3), 0.0f);
    EXPECT_FLOAT_EQ(nearestDistFromPoints(V2f(1.5f, 0), pts, 3), 0.5f);

    const PolyLine sq = ccw(0, 0, 2, 2);
    // The last argument picks the neighbour: 1 is the next vertex, 0 the previous, here wrapping
    // to vertex 3 at (0, 2). Both vectors point away from the vertex. Coinciding points give a
    // zero vector.
    EXPECT_EQ(calcDirVect(sq, 0, 1), V2f(1, 0));
    EXPECT_EQ(calcDirVect(sq, 0, 0), V2f(0, 1));
    EXPECT_EQ(calcDirVect(poly({{1, 1}, {1, 1}}), 0, 1), V2f(0, 0));
}

TEST(Islands, Queries)
{
    PolyLines boundaries;
    boundaries.append(ccw(-5, -5, 15, 15));
    boundaries.append(cw(2, 2, 4, 4));
    Island island;
    island.outline = &boundaries[0];
    island.holes.append(&boundaries[1]);
    island.loopLevels.resize(1);
    // Going towards +x along y = 5, the perimeters are crossed at x = 10 and x = 15; the cases
    // below depend on both.
    island.loopLevels[0].append(ccw(0, 0, 10, 10));
    island.loopLevels[0].append(ccw(-5, -5, 15, 15));

    EXPECT_TRUE(island.pointInsideIsland(V2f(1, 1)));
    EXPECT_FALSE(island.pointInsideIsland(V2f(3, 3)));
    EXPECT_FALSE(island.pointInsideIsland(V2f(20, 3)));
    EXPECT_TRUE(island.polyInsideIsland(ccw(5, 5, 6, 6)));
    EXPECT_FALSE(island.polyInsideIsland(ccw(3, 3, 3.5f, 3.5f))); // starts in the hole
    EXPECT_FALSE(island.polyInsideIsland(ccw(5, 5, 16, 6))); // box leaves the outline's box

    // the hit lying exactly on a is dropped
    EXPECT_EQ(island.intersectsPerimeter(V2f(10, 5), V2f(20, 5)).size(), 1u);

    struct Case
    {
        const char* what;
        V2f a, b;
        float margin;
        V2f expect;
    };
    const Case cases[] = {
        {"stops before the first crossing", {5, 5}, {20, 5}, 1, {9, 5}},
        {"a crossing within 0.1 of a is ignored", {9.95f, 5}, {20, 5}, 0.05f, {14.95f, 5}},
        {"margin beyond the crossing gives a", {5, 5}, {20, 5}, 6, {5, 5}},
        {"no crossing leaves b", {5, 5}, {6, 6}, 1, {6, 6}},
    };
    for (const Case& c : cases) {
        // clipSegment moves b in place, so it gets a copy. The crossing at 10 less margin 1 gives
        // 9; margin 6 exceeds the 5 units from a to the crossing, so b collapses onto a.
        V2f b = c.b;
        island.clipSegment(c.a, b, c.margin);
        EXPECT_NEAR(b.x, c.expect.x, 1e-4) << c.what;
        EXPECT_NEAR(b.y, c.expect.y, 1e-4) << c.what;
    }

    PolyLine pseudo = island.pseudoPolyLine();
    EXPECT_TRUE(pseudo.p.isEmpty());
    EXPECT_EQ(pseudo.island, nullptr);
    EXPECT_TRUE(pseudo.reversible);
    island.paths.append(poly({{1, 2}, {3, 4}}, false));
    // With this empty path last, the second point comes out as (0, 0), not as the first path's end
    // (3, 4).
    island.paths.append(PolyLine());
    pseudo = island.pseudoPolyLine();
    ASSERT_EQ(pseudo.count(), 2);
    EXPECT_EQ(pseudo.p[0], V2f(1, 2));
    EXPECT_EQ(pseudo.p[1], V2f(0, 0));
    EXPECT_EQ(pseudo.island, &island);
    EXPECT_FALSE(pseudo.reversible);

    // The hole is removed from the island's list as it is returned, however far away it is, so
    // repeated calls use up the holes until nullptr comes back.
    EXPECT_EQ(island.getNearestHole(V2f(100, 100)), &boundaries[1]);
    EXPECT_TRUE(island.holes.isEmpty());
    EXPECT_EQ(island.getNearestHole(V2f(0, 0)), nullptr);

    Islands list;
    EXPECT_EQ(list.findNearest(V2f(0, 0)), -1);
    Island far;
    far.outline = &boundaries[1];
    list.append(island);
    list.append(far);
    // (3, 3) lies within both outlines, so the nearer border decides: it is 1 from the small
    // square and 8 from the large one.
    EXPECT_EQ(list.findNearest(V2f(3, 3)), 1);
    EXPECT_EQ(list.findNearest(V2f(-6, -6)), 0);
}
