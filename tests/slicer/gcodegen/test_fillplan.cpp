#include "slicer/gcodegen/FillPlan.h"
#include "slicer/gcodegen/ScanLineDir.h"
#include "slicer/gcodegen/ShellFill.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/params/SlicerParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

constexpr float w = 3;

PolyLine rect(float x0, float y0, float x1, float y1)
{
    PolyLine pl;
    pl.p = {V2f(x0, y0), V2f(x1, y0), V2f(x1, y1), V2f(x0, y1)};
    pl.closed = true;
    return pl;
}

// A stack of layers whose fill boundary is the same 60 x 60 square (layers from `top` up are empty).
struct FillPlanTest : ::testing::Test
{
    SlicerParams params;
    PolyLines square;
    PolyLines none;
    PolyLines hairs;
    int top = 100;
    FillPlanJob job;

    void SetUp() override
    {
        square.append(rect(0, 0, 60, 60));
        PolyLine hair;
        hair.segType = SegType::InnerHair;
        hair.p = {V2f(5, 5), V2f(5, 50)};
        hairs.append(hair);
        job.params = &params;
        job.w = w;
        job.extrusionWidth = 0.4f;
        job.layerCount = 100;
        job.fillBoundary = [this](int layer) { return layer < top ? &square : &none; };
        job.innerHairs = [this](int) { return &hairs; };
        counts();
    }
    void counts()
    {
        job.topShellCount = params.HShellEnabled ? params.HShellCnt : 0;
        job.bottomShellCount = params.HShellEnabled ? params.HShellCntBottom : 0;
    }
    std::map<SegType, int> kinds(const PolyLines& list) const
    {
        std::map<SegType, int> r;
        for (const PolyLine& pl : list)
            ++r[pl.segType];
        return r;
    }
};

} // namespace

TEST(FillNeighbours, Order)
{
    EXPECT_EQ(fillNeighbourLayers(10, 3, 2, false), QVector<int>({10, 11, 12, 13, 9, 8}));
    EXPECT_EQ(fillNeighbourLayers(0, 1, 2, false), QVector<int>({0, 1, -1, -2}));
    // Vase mode: the bottom layers plan shells as usual, the rest compare with themselves only.
    EXPECT_EQ(fillNeighbourLayers(1, 3, 2, true), QVector<int>({1, 2, 3, 4, 0, -1}));
    EXPECT_EQ(fillNeighbourLayers(2, 3, 2, true), QVector<int>({2}));
}

TEST(CreateOffsRecPolys, EmptyFirstEntryGivesNothing)
{
    ArrayOfPolyLines lists(2);
    lists[1].append(rect(0, 0, 10, 10));
    EXPECT_TRUE(createOffsRecPolys(lists, 0.4f).empty());
    EXPECT_TRUE(createOffsRecPolys(ArrayOfPolyLines(), 0.4f).empty());
    lists[0].append(rect(0, 0, 10, 10));
    lists.push_back(PolyLines());
    const auto r = createOffsRecPolys(lists, 0.4f);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].count(), 1);
    EXPECT_TRUE(r[2].isEmpty());
}

TEST_F(FillPlanTest, InteriorLayerGetsInfillOnlyAndTopLayerShellOnly)
{
    const PolyLines middle = prepareFillPath(job, 50);
    auto k = kinds(middle);
    EXPECT_GT(k[SegType::Infill], 0);
    EXPECT_EQ(k[SegType::HShell], 0);
    EXPECT_EQ(k[SegType::InnerHair], 1); // the layer's own hairs, last
    EXPECT_EQ(middle.back().segType, SegType::InnerHair);
    for (const PolyLine& pl : middle)
        if (pl.segType == SegType::Infill) {
            EXPECT_FLOAT_EQ(pl.widthMult, params.InfillWidth);
            EXPECT_FLOAT_EQ(pl.speedMult, params.InfillSpeedMult);
        }

    // The job's top layer and the top layer of a shorter object: every upper neighbour is empty.
    for (int layer : {99, 39}) {
        top = layer == 39 ? 40 : 100;
        k = kinds(prepareFillPath(job, layer));
        EXPECT_EQ(k[SegType::Infill], 0) << layer;
        EXPECT_GT(k[SegType::HShell], 0) << layer;
    }
}

TEST_F(FillPlanTest, ShellsOffStillGiveInfill)
{
    params.HShellEnabled = false;
    counts();
    for (int layer : {0, 50, 99}) {
        auto k = kinds(prepareFillPath(job, layer));
        EXPECT_GT(k[SegType::Infill], 0) << layer;
        EXPECT_EQ(k[SegType::HShell], 0) << layer;
        EXPECT_EQ(k[SegType::InnerHair], 0) << layer; // hairs only come with shells
    }
}

TEST_F(FillPlanTest, InfillOffAndDirections)
{
    params.InfillEnabled = false;
    EXPECT_EQ(kinds(prepareFillPath(job, 50))[SegType::Infill], 0);
    params.HShellType = 1;
    EXPECT_EQ(kinds(prepareFillPath(job, 50))[SegType::Infill], 0);

    // Three directions: three families of lines, each chained on its own.
    params = SlicerParams();
    params.InfillType = 2;
    params.InfillAngle = 0;
    params.InfillDensity = 0.3f;
    const PolyLines three = prepareFillPath(job, 50);
    std::set<int> angles;
    for (const PolyLine& pl : three)
        if (pl.segType == SegType::Infill && pl.count() >= 2) {
            const V2f d = pl.p[1] - pl.p[0];
            angles.insert(int(std::lround(std::atan2(d.y, d.x) * 180 / 3.14159265 + 360)) % 180);
        }
    EXPECT_EQ(angles, std::set<int>({0, 60, 120}));
}

TEST_F(FillPlanTest, ConcentricShells)
{
    params.HShellType = 1;
    // The top layer: rings shrinking inwards until the region is gone, no infill.
    PolyLines topLayer = prepareFillPath(job, 99);
    auto k = kinds(topLayer);
    EXPECT_GT(k[SegType::HShell], 3);
    EXPECT_EQ(k[SegType::Infill], 0);
    for (const PolyLine& pl : topLayer)
        if (pl.segType == SegType::HShell) {
            EXPECT_TRUE(pl.closed);
            EXPECT_FLOAT_EQ(pl.widthMult, params.HShellWidth);
        }
    // An interior layer: no ring touches the shell region, everything is infill.
    k = kinds(prepareFillPath(job, 50));
    EXPECT_EQ(k[SegType::HShell], 0);
    EXPECT_GT(k[SegType::Infill], 0);
}

TEST_F(FillPlanTest, MinimumLineLength)
{
    // HShellMinLineLen applies only when it exceeds HShellZigZagOptimization.
    const PolyLine tiny = rect(100, 100, 100.5f, 103);
    square.append(tiny); // a sliver whose lines are 0.5 long
    struct Case
    {
        float minLen, zigzag;
        bool sliverLines;
    } cases[] = {{0.5f, 1.0f, true}, {1.5f, 1.0f, false}};
    for (const Case& c : cases) {
        params.HShellMinLineLen = c.minLen;
        params.HShellZigZagOptimization = c.zigzag;
        params.HShellAngle = 0;
        params.HShellAngleInc = 0;
        bool sliver = false;
        for (const PolyLine& pl : prepareFillPath(job, 99))
            for (const V2f& q : pl.p)
                sliver |= q.x >= 99;
        EXPECT_EQ(sliver, c.sliverLines) << c.minLen;
    }
}
