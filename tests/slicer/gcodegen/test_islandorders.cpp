#include "slicer/gcodegen/IslandOrders.h"
#include "slicer/gcodegen/LayerOrder.h"
#include "slicer/gcodegen/Perimeters.h"
#include "slicer/geometry/Island.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <gtest/gtest.h>

namespace {

constexpr float w = 3;

// Ids of the polylines of the test island.
enum Id { Outer = 1, Hole = 2, OuterL1 = 11, HoleL1 = 12, OuterL2 = 21, HoleL2 = 22, Infill0 = 100, Shell0 = 200 };

PolyLine ring(float lo, float hi, int id, SegType type, bool hole)
{
    PolyLine pl;
    const TarnDynamicArray<V2f> ccw = {V2f(lo, lo), V2f(hi, lo), V2f(hi, hi), V2f(lo, hi)};
    pl.p = ccw;
    if (hole)
        std::reverse(pl.p.begin(), pl.p.end());
    pl.closed = true;
    pl.hole = hole;
    pl.id = id;
    pl.segType = type;
    return pl;
}

PolyLine line(V2f a, V2f b, int id, SegType type)
{
    PolyLine pl;
    pl.p.push_back(a);
    pl.p.push_back(b);
    pl.id = id;
    pl.segType = type;
    return pl;
}

// A square island 0..200 with a square hole 90..110, two loop levels around both.
struct IslandFixture : ::testing::Test
{
    SlicerParams params;
    PolyLine outline = ring(0, 200, 0, SegType::Unknown, false);
    PolyLine holeOutline = ring(90, 110, 0, SegType::Unknown, true);
    QList<Island> islands;
    PolyLines fills;
    IslandDrawJob job;

    void SetUp() override
    {
        params.WarmupFillEnabled = false;
        job.params = &params;
        job.w = w;
        job.pixelSize = 0.1f;
        Island island;
        island.outline = &outline;
        island.holes.append(&holeOutline);
        island.loopLevels.resize(3);
        island.loopLevels[0].append(ring(1.5f, 198.5f, Outer, SegType::Perimeter, false));
        island.loopLevels[0].append(ring(88.5f, 111.5f, Hole, SegType::Perimeter, true));
        island.loopLevels[1].append(ring(4.5f, 195.5f, OuterL1, SegType::Loop, false));
        island.loopLevels[1].append(ring(85.5f, 114.5f, HoleL1, SegType::Loop, false));
        island.loopLevels[2].append(ring(7.5f, 192.5f, OuterL2, SegType::Loop, false));
        island.loopLevels[2].append(ring(82.5f, 117.5f, HoleL2, SegType::Loop, false));
        islands.append(island);
        for (int i = 0; i < 3; ++i) {
            fills.append(line(V2f(20, 20.0f + 10 * i), V2f(60, 20.0f + 10 * i), Infill0 + i, SegType::Infill));
            fills.append(line(V2f(20, 150.0f + 10 * i), V2f(60, 150.0f + 10 * i), Shell0 + i, SegType::HShell));
        }
        fills.append(line(V2f(300, 300), V2f(310, 300), 999, SegType::Infill)); // outside every island
        fills.append(line(V2f(30, 100), V2f(40, 100), 998, SegType::Support)); // inside, of another kind
    }

    std::vector<int> drawn() const
    {
        std::vector<int> r;
        for (const PolyLine& pl : islands[0].paths)
            if (pl.segType != SegType::Travel)
                r.push_back(pl.id);
        return r;
    }
    static int kind(int id) { return id >= Shell0 ? Shell0 : id >= Infill0 ? Infill0 : id; }
    std::vector<int> drawnKinds() const
    {
        std::vector<int> r;
        for (int id : drawn())
            r.push_back(kind(id));
        return r;
    }
};

} // namespace

TEST_F(IslandFixture, PerimetersOutwardFirstSweepThenFillsInfillBeforeShells)
{
    params.OrderId = 0; // "110xw"
    const PolyLines pseudo = generateIslandPaths(job, islands, fills);
    ASSERT_EQ(pseudo.count(), 1);
    EXPECT_EQ(pseudo[0].island, &islands[0]);
    EXPECT_FALSE(pseudo[0].reversible);
    const std::vector<int> expected
        = {Outer, OuterL1, OuterL2, Hole, HoleL1, HoleL2, Infill0, Infill0, Infill0, Shell0, Shell0, Shell0};
    EXPECT_EQ(drawnKinds(), expected);
    // The fills leave the fill list, except the one outside and the one of another kind (dropped).
    ASSERT_EQ(fills.count(), 1);
    EXPECT_EQ(fills[0].id, 999);
    // The island's own levels are untouched; the path list begins and ends with a drawn polyline.
    EXPECT_TRUE(islands[0].loopLevels[1][0].closed);
    EXPECT_NE(islands[0].paths.front().segType, SegType::Travel);
    EXPECT_NE(islands[0].paths.back().segType, SegType::Travel);
    for (const PolyLine& pl : islands[0].paths)
        EXPECT_EQ(pl.island, &islands[0]);
}

TEST_F(IslandFixture, WarmupDrawsFillJustBeforeEachOuterPerimeter)
{
    params.OrderId = 0;
    params.WarmupFillEnabled = true;
    params.WarmupFillLen = 1; // 10 path units: one fill line is enough
    // A fill line that starts right next to the outer perimeter's start.
    fills.append(line(V2f(5, 1.5f), V2f(5, 12), Infill0 + 50, SegType::Infill));
    generateIslandPaths(job, islands, fills);
    const std::vector<int> d = drawn();
    ASSERT_GE(d.size(), 3u);
    EXPECT_EQ(d[0], Infill0 + 50);
    EXPECT_EQ(d[1], Outer);
}

TEST_F(IslandFixture, ShortWarmupDrawsTheHoleBeforeTheOutline)
{
    params.OrderId = 0;
    params.WarmupFillEnabled = true;
    params.WarmupFillLen = 1000; // far more than the fills and loops nearby
    generateIslandPaths(job, islands, fills);
    int firstPerimeter = 0;
    for (int id : drawn())
        if (id == Outer || id == Hole) {
            firstPerimeter = id;
            break;
        }
    EXPECT_EQ(firstPerimeter, Hole);
    // Nothing is lost: every perimeter, loop and fill of the island is drawn once.
    EXPECT_EQ(drawn().size(), 12u);
}

TEST_F(IslandFixture, OrderTable)
{
    struct Case
    {
        int orderId;
        std::vector<int> expected;
    } cases[] = {
        // "000x ": fills first, then each sweep from the innermost level out; the shells end nearest the
        // hole's loops, so the first sweep starts there, and its perimeter level takes the outline first.
        {3, {Infill0, Infill0, Infill0, Shell0, Shell0, Shell0, HoleL2, HoleL1, Outer, OuterL2, OuterL1, Hole}},
        // "0x11 ": loops and the hole drawn among the fills; the perimeter pass draws only the outline.
        {6, {}},
    };
    for (const Case& c : cases) {
        islands.clear();
        fills.clear();
        SetUp();
        params.OrderId = c.orderId;
        generateIslandPaths(job, islands, fills);
        const std::vector<int> got = drawnKinds();
        if (!c.expected.empty()) {
            EXPECT_EQ(got, c.expected) << c.orderId;
        } else {
            ASSERT_EQ(got.size(), 12u);
            EXPECT_EQ(got.back(), Outer);
        }
    }
}

TEST_F(IslandFixture, IslandWithoutPerimeterIsNotDrawn)
{
    islands[0].loopLevels[0].clear();
    const PolyLines pseudo = generateIslandPaths(job, islands, fills);
    EXPECT_TRUE(pseudo.isEmpty());
    EXPECT_EQ(fills.count(), 8);
}

TEST_F(IslandFixture, SupportHeadModeGivesTheOtherHead)
{
    PrinterPreset printer;
    printer.dualExtruder = true;
    printer.dualMode = PrinterPreset::SupportMode;
    job.printer = &printer;
    params.DualHeadSupportHead = 0;
    const PolyLines pseudo = generateIslandPaths(job, islands, fills);
    ASSERT_EQ(pseudo.count(), 1);
    EXPECT_EQ(pseudo[0].head, 1);
    for (const PolyLine& pl : islands[0].paths)
        EXPECT_EQ(pl.head, 1);
}

TEST(OpenLoops, OpensEachLoopNearTheLevelOutside)
{
    QVector<PolyLines> single(1);
    single[0].append(ring(0, 10, 1, SegType::Perimeter, false));
    openLoops(single, w);
    EXPECT_TRUE(single[0][0].closed);

    QVector<PolyLines> levels(2);
    levels[0].append(ring(0, 100, 1, SegType::Perimeter, false));
    levels[1].append(ring(3, 97, 2, SegType::Loop, false));
    levels[1].append(ring(40, 60, 3, SegType::Loop, false)); // far from every opening point: still opened
    openLoops(levels, w);
    EXPECT_FALSE(levels[1][0].closed);
    EXPECT_FALSE(levels[1][1].closed);
    // The first loop opens near (7.5, 0) + inwards, the point 2.5 w along the perimeter.
    EXPECT_LT(levels[1][0].p.front().dist(V2f(7.5f, 3)), 2 * w);
}

// ---- Layer ordering ----

namespace {

struct LayerOrderTest : ::testing::Test
{
    SlicerParams params;
    QList<Island> islands;
};

} // namespace

TEST_F(LayerOrderTest, EmptyLayerKeepsTheHead)
{
    PolyLines items;
    V2f head(5, 6);
    EXPECT_TRUE(optimizeLayer(params, w, islands, items, head, 10).isEmpty());
    EXPECT_EQ(head, V2f(5, 6));
}

TEST_F(LayerOrderTest, SupportsJoinBelowTheJoinLength)
{
    struct Case
    {
        float join;
        int polylines; // in the result, travels included
    } cases[] = {{5.01f, 2}, {5.0f, 4}};
    for (const Case& c : cases) {
        PolyLines items;
        items.append(line(V2f(0, 0), V2f(10, 0), 1, SegType::Support));
        items.append(line(V2f(10, 5), V2f(0, 5), 2, SegType::Support));
        V2f head(0, 0);
        const PolyLines out = optimizeLayer(params, w, islands, items, head, c.join);
        EXPECT_EQ(out.count(), c.polylines) << c.join;
        EXPECT_EQ(out.back().segType, SegType::Support);
        EXPECT_EQ(head, out.back().p.back());
        if (c.polylines == 2) {
            EXPECT_EQ(out.back().count(), 2 + 2 + 2); // support, travel, support
        }
    }
}

TEST_F(LayerOrderTest, IslandItemsAreReplacedByTheirPathsAfterATravel)
{
    PolyLine outlineA = ring(0, 50, 0, SegType::Unknown, false);
    PolyLine outlineB = ring(100, 150, 0, SegType::Unknown, false);
    for (PolyLine* o : {&outlineA, &outlineB}) {
        Island island;
        island.outline = o;
        const float lo = o->p[0].x;
        island.paths.append(line(V2f(lo + 5, lo + 5), V2f(lo + 40, lo + 5), 1, SegType::Perimeter));
        island.paths.append(line(V2f(lo + 40, lo + 10), V2f(lo + 5, lo + 10), 2, SegType::Infill));
        islands.append(island);
    }
    Island empty; // an island whose path list came out empty contributes nothing
    empty.outline = &outlineA;
    PolyLines items;
    items.append(islands[0].pseudoPolyLine());
    items.append(empty.pseudoPolyLine());
    items.append(islands[1].pseudoPolyLine());
    V2f head(1, 1);
    const PolyLines out = optimizeLayer(params, w, islands, items, head, 100);
    int travels = 0, drawn = 0;
    for (const PolyLine& pl : out)
        (pl.segType == SegType::Travel ? travels : drawn)++;
    EXPECT_EQ(drawn, 4);
    EXPECT_EQ(travels, 2);
    EXPECT_EQ(out.front().segType, SegType::Travel);
    EXPECT_EQ(head, out.back().p.back());
}

TEST_F(LayerOrderTest, OrderDoesNotDependOnTheHead)
{
    PolyLines items;
    for (int i = 0; i < 12; ++i) {
        const float x = float((i * 7) % 12) * 20;
        items.append(line(V2f(x, 0), V2f(x + 10, 5), i, SegType::Support));
    }
    std::vector<int> first;
    for (V2f head : {V2f(0, 0), V2f(500, 500), V2f(-80, 30)}) {
        PolyLines copy = items;
        const V2f start = head;
        const PolyLines out = optimizeLayer(params, w, islands, copy, head, 0);
        std::vector<int> order;
        for (const PolyLine& pl : out)
            if (pl.segType != SegType::Travel)
                order.push_back(pl.id);
        ASSERT_EQ(order.size(), 12u);
        EXPECT_EQ(out.front().segType, SegType::Travel);
        EXPECT_EQ(out.front().p.front(), start); // only the first travel starts from the head
        if (first.empty())
            first = order;
        EXPECT_EQ(order, first);
    }
}
