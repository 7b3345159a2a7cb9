// Travel routing around holes and between loops, the give-up rule, loop removal and termination.

#include "slicer/geometry/TravelRoute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The corner order matters to the tests that expect indices: 0 is lower left, 1 lower right, 2
// upper right and 3 upper left. The first point is not repeated; closed stands for the last edge.
PolyLine ccwSquare(float x0, float y0, float x1, float y1)
{
    PolyLine pl;
    pl.p = {V2f(x0, y0), V2f(x1, y0), V2f(x1, y1), V2f(x0, y1)};
    pl.closed = true;
    return pl;
}

// A clockwise regular polygon around c; rotated by half a step so that no vertex lies on the axes.
PolyLine holeLoop(V2f c, float r, int n = 16)
{
    PolyLine pl;
    for (int i = 0; i < n; ++i) {
        // The minus sign makes the loop clockwise. With 16 vertices the first lies at -11.25
        // degrees and the last at +11.25, so a travel along the middle meets an edge and not a
        // vertex.
        const float a = -float(M_PI) * 2 * (i + 0.5f) / n;
        pl.p.append(V2f(c.x + r * std::cos(a), c.y + r * std::sin(a)));
    }
    pl.closed = true;
    pl.hole = true;
    return pl;
}

// One island's loops: the outer perimeter of a 100 x 100 square with a round hole at (50, 50).
QVector<PolyLines> squareWithHole()
{
    // One level holding both loops, the hole at index 0 and the outline at index 1.
    QVector<PolyLines> levels(1);
    levels[0].append(holeLoop(V2f(50, 50), 10));
    levels[0].append(ccwSquare(0, 0, 100, 100));
    return levels;
}

// Length of the line as drawn, without a closing edge; 0 for fewer than two points.
float openLen(const PolyLine& pl)
{
    float s = 0;
    for (int i = 1; i < pl.count(); ++i)
        s += pl.p[i].dist(pl.p[i - 1]);
    return s;
}

} // namespace

// Each row must return just the two ends, whether nothing is in the way or routing is off. With
// avoid off, crossing still reports a hit. The row starting at (1, 20) stays inside the square,
// yet is flagged because its start lies only 1 from the outline at x = 0.
TEST(TravelRoute, StraightResults)
{
    const QVector<PolyLines> levels = squareWithHole();
    struct Case
    {
        const char* what;
        // A pointer, so that a row can pass no levels at all.
        const QVector<PolyLines>* levels;
        V2f a, b;
        bool avoid;
        bool crossing;
    };
    const Case cases[] = {
        {"no levels", nullptr, {20, 50}, {80, 50}, true, false},
        {"avoid off, crossing the hole", &levels, {20, 50}, {80, 50}, false, true},
        {"avoid off, the extension reaches the outline", &levels, {1, 20}, {10, 20}, false, true},
        {"avoid off, clear of every loop", &levels, {20, 20}, {30, 20}, false, false},
        {"inside the material, nothing crossed", &levels, {20, 20}, {30, 20}, true, false},
        {"a equal to b", &levels, {50, 50}, {50, 50}, true, false},
    };
    for (const Case& c : cases) {
        const PolyLine t = findPath(c.levels, c.a, c.b, 1, c.avoid, 1e7f, IslandHoppingEnum::Shortest);
        ASSERT_EQ(t.count(), 2) << c.what;
        EXPECT_EQ(t.p[0], c.a) << c.what;
        EXPECT_EQ(t.p[1], c.b) << c.what;
        EXPECT_EQ(t.segType, SegType::Travel) << c.what;
        EXPECT_FALSE(t.routed) << c.what;
        EXPECT_EQ(t.crossing, c.crossing) << c.what;
        EXPECT_FALSE(t.closed) << c.what;
    }
}

// At y = 53 and 46 one way round the hole is clearly shorter; y = 50 is the tie, where either side
// will do.
TEST(TravelRoute, WalksAroundTheShorterSideOfAHole)
{
    const QVector<PolyLines> levels = squareWithHole();
    for (IslandHoppingEnum hop :
        {IslandHoppingEnum::Straight, IslandHoppingEnum::Shortest, IslandHoppingEnum::Balanced}) {
        for (float y : {50.f, 53.f, 46.f}) {
            const V2f a(20, y), b(80, y);
            const PolyLine t = findPath(&levels, a, b, 1, true, 10, hop);
            EXPECT_TRUE(t.routed);
            EXPECT_FALSE(t.crossing);
            // Guarantees that p[2], read below to find the side taken, comes before the last two
            // points.
            ASSERT_GT(t.count(), 4);
            EXPECT_EQ(t.p.first(), a);
            // p[1] is where the travel meets the hole and lies on the travel line itself, so p[2]
            // is the first point that shows a side.
            EXPECT_EQ(t.p.last(), b);
            // every point between the ends lies on the hole loop, all on one side of the travel line
            const float side = t.p[2].y - y;
            for (int i = 1; i + 1 < t.count(); ++i) {
                const float d = t.p[i].dist(V2f(50, 50));
                EXPECT_LE(d, 10.001f);
                // The vertices lie 10 from the centre and the middle of an edge 10 * cos(11.25°) =
                // 9.808, so 9.8 is just below the least distance a point on the loop can have.
                EXPECT_GE(d, 9.8f);
                // Leaves out the first and last point on the loop, whose offset from the travel
                // line is about 0 and has no sure sign.
                if (i > 1 && i + 2 < t.count()) {
                    EXPECT_GT((t.p[i].y - y) * side, 0) << "point " << i;
                }
            }
            // The limit is about 76.7. At y = 53 the short way is about 66 long and the long way
            // about 78, so going round the wrong side fails.
            EXPECT_LT(openLen(t), 60 + 10 * float(M_PI) * 0.5f + 1);
        }
    }
}

TEST(TravelRoute, LongDetoursAreGivenUp)
{
    const QVector<PolyLines> levels = squareWithHole();
    // The same travel as the y = 50 case above, except that the sixth argument is 1 instead of 10.
    // The way round is about 71 against 60 straight, so the straight line comes back, marked as
    // crossing.
    const PolyLine t = findPath(&levels, V2f(20, 50), V2f(80, 50), 1, true, 1, IslandHoppingEnum::Shortest);
    ASSERT_EQ(t.count(), 2);
    EXPECT_TRUE(t.crossing);
    EXPECT_FALSE(t.routed);
}

// Both ends lie inside the level 1 square, so only level 0 is crossed, and the route must equal
// the one found without level 1.
TEST(TravelRoute, PlansOnTheLevelCrossedMoreOften)
{
    QVector<PolyLines> two = squareWithHole();
    two.append(PolyLines());
    two[1].append(ccwSquare(2, 2, 98, 98)); // level 1: crossed by nothing
    // The bytes of both levels are kept to show that planning leaves its input unchanged.
    const QByteArray before0 = QByteArray(two[0]), before1 = QByteArray(two[1]);
    const QVector<PolyLines> one = squareWithHole();
    const PolyLine a = findPath(&two, V2f(20, 50), V2f(80, 50), 1, true, 10, IslandHoppingEnum::Shortest);
    const PolyLine b = findPath(&one, V2f(20, 50), V2f(80, 50), 1, true, 10, IslandHoppingEnum::Shortest);
    EXPECT_EQ(a.p, b.p);
    EXPECT_EQ(QByteArray(two[0]), before0);
    EXPECT_EQ(QByteArray(two[1]), before1);
}

TEST(TravelRoute, HopsBetweenTwoLoops)
{
    // Two islands' outlines in one level, the travel leaving one and entering the other: each hopping
    // rule ends with the same two ends, and the straight rule adds nothing between the crossings.
    QVector<PolyLines> levels(1);
    levels[0].append(ccwSquare(0, 0, 10, 10));
    levels[0].append(ccwSquare(20, 0, 30, 10));
    const V2f a(5, 5), b(25, 5);
    const PolyLine s = findPath(&levels, a, b, 1, true, 1e7f, IslandHoppingEnum::Straight);
    // The start, the exit at x = 10, the entry at x = 20 and the end.
    ASSERT_EQ(s.count(), 4);
    EXPECT_EQ(s.p[1], V2f(10, 5));
    EXPECT_EQ(s.p[2], V2f(20, 5));
    for (IslandHoppingEnum hop : {IslandHoppingEnum::Shortest, IslandHoppingEnum::Balanced}) {
        const PolyLine t = findPath(&levels, a, b, 1, true, 1e7f, hop);
        EXPECT_TRUE(t.routed);
        EXPECT_EQ(t.p.first(), a);
        EXPECT_EQ(t.p.last(), b);
        // Only a lower limit, because these rules may add loop points between the two crossings.
        EXPECT_GE(t.count(), 4);
    }
}

// The centre of the hole is equally far from all its vertices, so a search that needs a strictly
// nearer one gets no guidance. Reaching the end of the test is part of the check.
TEST(TravelRoute, EndsForDegenerateTargets)
{
    const QVector<PolyLines> levels = squareWithHole();
    const V2f centre(50, 50);
    for (IslandHoppingEnum hop :
        {IslandHoppingEnum::Straight, IslandHoppingEnum::Shortest, IslandHoppingEnum::Balanced}) {
        const PolyLine t = findPath(&levels, V2f(20, 50), centre, 1, true, 10, hop);
        EXPECT_EQ(t.p.first(), V2f(20, 50));
        EXPECT_EQ(t.p.last(), centre);
        const PolyLine u = findPath(&levels, centre, V2f(80, 50), 1, true, 10, hop);
        EXPECT_EQ(u.p.last(), V2f(80, 50));
        const PolyLine same = findPath(&levels, centre, centre, 1, true, 10, hop);
        EXPECT_EQ(same.count(), 2);
    }
    // all vertices equally far from q: the descents still stop
    const PolyLine hole = holeLoop(centre, 10);
    const int k = findShortcut(hole, 3, centre);
    // Only the range is checked, since rounding alone decides which vertex wins.
    EXPECT_GE(k, 0);
    EXPECT_LT(k, hole.count());
    // (50, 40) lies midway between vertices 3 and 4, so the search starting at 7 and the full
    // search must settle the same near tie alike.
    EXPECT_EQ(findShortcut(hole, 7, V2f(50, 40)), findShortcut(hole, V2f(50, 40)));
}

TEST(TravelRoute, Shortcuts)
{
    const PolyLine sq = ccwSquare(0, 0, 1, 1);
    const PolyLine far = ccwSquare(5, 0, 6, 1);
    // Vertices 1 and 0 are 4 apart, and so are 2 and 3; the first pair found is kept.
    EXPECT_EQ(findShortcut(sq, far), QVector<int>({1, 0}));
    // An empty line also yields 0, which is no valid index into it, so a caller has to check for
    // emptiness itself.
    EXPECT_EQ(findShortcut(PolyLine(), far), QVector<int>({0, 0}));
    EXPECT_EQ(findShortcut(sq, V2f(0.9f, 1.2f)), 2);
    EXPECT_EQ(findShortcut(sq, V2f(0.5f, -3)), 0); // first of equal distances
    // From vertex 0 the squared distance to (2, 2) falls from 8 over 5 to 2, so the walk ends at
    // vertex 2.
    EXPECT_EQ(findShortcut(sq, 0, V2f(2, 2)), 2);
}

// The start vertex is left out and the target is included: going from 0 to 2 appends vertices 1
// and 2.
TEST(TravelRoute, CollectSegsTakesTheShorterRun)
{
    struct Case
    {
        const char* what;
        int from, to;
        QVector<V2f> expect;
    };
    const PolyLine sq = ccwSquare(0, 0, 1, 1);
    const PolyLine wide = ccwSquare(0, 0, 4, 1);
    const Case cases[] = {
        {"equal runs take the forward one", 0, 2, {{1, 0}, {1, 1}}},
        {"from equal to to appends nothing", 1, 1, {}},
        {"wrapping forward run", 3, 0, {{0, 0}}},
    };
    for (const Case& c : cases) {
        PolyLine out;
        EXPECT_TRUE(collectSegs(sq, out, c.from, c.to));
        EXPECT_EQ(QVector<V2f>(out.p.begin(), out.p.end()), c.expect) << c.what;
    }
    PolyLine out;
    collectSegs(wide, out, 1, 3); // backward 1, 0 (length 4) against forward 2, 3 (length 4): forward
    EXPECT_EQ(QVector<V2f>(out.p.begin(), out.p.end()), QVector<V2f>({{4, 1}, {0, 1}}));
    // collectSegs appends, so the points of the previous call have to go first.
    out.p.clear();
    collectSegs(wide, out, 0, 1); // backward 0, 3, 2 (length 5) against forward 1 alone (length 0)
    EXPECT_EQ(QVector<V2f>(out.p.begin(), out.p.end()), QVector<V2f>({{4, 0}}));
}

// When a point comes up again, everything between the two visits goes and one copy stays. In the
// third row P1 occurs three times, so both detours, over P2 and over P3, are cut and only P1 and
// P4 remain.
TEST(TravelRoute, LoopRemoval)
{
    const V2f P1(0, 0), P2(1, 0), P3(1, 1), P4(2, 2);
    struct Case
    {
        TarnDynamicArray<V2f> in, out;
    };
    const Case cases[] = {
        {{P1, P2, P3, P2, P4}, {P1, P2, P4}},
        {{P1, P1}, {P1}},
        {{P1, P2, P1, P3, P1, P4}, {P1, P4}},
        {{P1, P2, P3}, {P1, P2, P3}},
    };
    for (const Case& c : cases) {
        TarnDynamicArray<V2f> pts = c.in;
        removePathLoops(pts);
        EXPECT_EQ(pts, c.out);
    }
}

TEST(TravelRoute, IslandAwareForms)
{
    PolyLines boundaries;
    boundaries.append(ccwSquare(0, 0, 100, 100));
    Island island;
    // Points into boundaries, which therefore must not grow while the island is in use.
    island.outline = &boundaries[0];
    island.loopLevels = squareWithHole();
    const V2f a(20, 50), b(80, 50);

    // With the same island at both ends the result must match planning directly on its loop
    // levels.
    const PolyLine same = findPath(&island, {}, &island, a, b, 1, true, 10, IslandHoppingEnum::Shortest);
    const PolyLine direct = findPath(&island.loopLevels, a, b, 1, true, 10, IslandHoppingEnum::Shortest);
    EXPECT_EQ(same.p, direct.p);
    EXPECT_TRUE(same.routed);

    PolyLine wall = ccwSquare(40, 0, 60, 100);
    // Without an island there are no loops to walk along, so the wall between x = 40 and 60 is
    // only reported as crossing.
    const PolyLine none = findPath(nullptr, {&wall}, nullptr, a, b, 1, true, 10, IslandHoppingEnum::Shortest);
    EXPECT_EQ(none.count(), 2);
    EXPECT_TRUE(none.crossing);
    const PolyLine clear
        = findPath(nullptr, {&wall}, nullptr, V2f(0, 0), V2f(10, 0), 1, true, 10, IslandHoppingEnum::Shortest);
    EXPECT_FALSE(clear.crossing);

    // leaving an island for no island: the first part is routed, the rest straight
    const PolyLine out = findPath(&island, {}, nullptr, a, b, 1, true, 10, IslandHoppingEnum::Shortest);
    EXPECT_EQ(out.p.first(), a);
    EXPECT_EQ(out.p.last(), b);
    EXPECT_EQ(out.segType, SegType::Travel);
    // More than the two ends shows that the part inside the island really was routed round the
    // hole.
    EXPECT_GT(out.count(), 2);
}

TEST(TravelRoute, PerimeterChecks)
{
    PolyLines lines;
    lines.append(ccwSquare(0, 0, 10, 10));
    EXPECT_TRUE(checkPerimHits(lines, V2f(5, 5), V2f(15, 5)));
    EXPECT_FALSE(checkPerimHits(lines, V2f(5, 5), V2f(6, 5)));

    PolyLines boundaries;
    boundaries.append(ccwSquare(0, 0, 10, 10));
    // Reversed to run clockwise, as the hole loops above do.
    boundaries.append(ccwSquare(4, 4, 6, 6).reversed());
    Island island;
    island.outline = &boundaries[0];
    island.holes.append(&boundaries[1]);
    EXPECT_TRUE(checkPerimHits(&island, V2f(2, 5), V2f(5, 5))); // into the hole
    EXPECT_FALSE(checkPerimHits(&island, V2f(1, 1), V2f(2, 2)));
    // The cast selects the island form; without an island there is no perimeter to hit.
    EXPECT_FALSE(checkPerimHits(static_cast<const Island*>(nullptr), V2f(1, 1), V2f(20, 2)));

    PolyLine wall = ccwSquare(10, -5, 11, 5);
    // The wall ends at y = 5, so a travel at y = 6 passes it by 1. The next call tests a line
    // moved by 2 as well, and the one at y = 4 hits.
    EXPECT_FALSE(checkIntersection(V2f(0, 6), V2f(20, 6), &wall, {}, 0));
    EXPECT_TRUE(checkIntersection(V2f(0, 6), V2f(20, 6), nullptr, {&wall}, 2)); // moved sideways by 2
    EXPECT_TRUE(checkIntersection(V2f(0, 0), V2f(20, 0), &wall, {}, 0));
}

TEST(TravelRoute, RandomTravelsEnd)
{
    const QVector<PolyLines> levels = squareWithHole();
    // The fixed seed repeats the same travels on each run, so a failure can be reproduced.
    std::mt19937 rng(5);
    // The range reaches 20 beyond the square on each side, so ends fall outside the outline, in
    // the material and in the hole.
    std::uniform_real_distribution<float> coord(-20, 120);
    for (int i = 0; i < 300; ++i) {
        const V2f a(coord(rng), coord(rng)), b(coord(rng), coord(rng));
        const IslandHoppingEnum hop = IslandHoppingEnum(i % 3);
        const PolyLine t = findPath(&levels, a, b, 0.5f, true, 5, hop);
        ASSERT_GE(t.count(), 2);
        EXPECT_EQ(t.p.first(), a);
        EXPECT_EQ(t.p.last(), b);
        // The factor is the same 5 that is passed as the sixth argument; the small addend leaves
        // room for rounding when a and b nearly coincide.
        EXPECT_LT(openLen(t), 5 * b.dist(a) + 1e-3f);
    }
}
