// Making graphs through a context (counting, repair modes, retry), and the conversions of polygons
// and stripes into segments and polylines.

#include "GraphTestUtil.h"

#include "common/utils.h"
#include "slicer/geometry/PolyLines.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

namespace {
// Builds graphs from segments, polylines, polygon sets or nothing but a box, then checks their
// state and what comes back out. Each test uses its own StripeGraphContext, whose graphCount rises
// with a successful creation and falls when that graph is deleted. Input travels through
// StripeGraph_Create into stripes and, except for polyline input, polygons, which resultPolys()
// hands to StripeGraph_ToSegs and StripeGraph_ToPolyLines. Refused arguments surface as exception
// text caught by thrownText.
constexpr float kEps = 0.5f;

struct BadModeCase
{
    // Used as the test's name suffix, where GoogleTest accepts no minus sign, hence "minusOne" for
    // -1.
    const char* name;
    int mode;
};

class BadRepairMode : public ::testing::TestWithParam<BadModeCase>
{
};

TEST_P(BadRepairMode, IsRefusedAndCountsNothing)
{
    StripeGraphContext ctx;
    // Removes text left by an earlier case; all cases expect the same message, so a stale file
    // would satisfy the check below.
    fileDelete(appPath() + "Zyvane.err");
    Seg2fVect segs = loopSegs(square(10, 10, 10, false));
    const QString text = thrownText([&] {
        ctx.StripeGraph_Create("ML -1", segs, kBox100, kEps, StripeGraphRepairMode(GetParam().mode), true, 1.0f, 0);
    });
    EXPECT_EQ(text, "decodeRepairMode() invalid value");
    EXPECT_EQ(QString::fromUtf8(fileRead(appPath() + "Zyvane.err", false)), "decodeRepairMode() invalid value");
    // A creation that throws must leave the count unchanged, or it would no longer match the live
    // graphs.
    EXPECT_EQ(ctx.graphCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, BadRepairMode,
    ::testing::Values(BadModeCase {"three", 3}, BadModeCase {"minusOne", -1}, BadModeCase {"large", 1000}),
    [](const ::testing::TestParamInfo<BadModeCase>& i) { return std::string(i.param.name); });

TEST(Create, RepairModeFlagSets)
{
    StripeGraph g;
    EXPECT_EQ(g.decodeRepairMode(RepairNone), 0x00);
    // Level 2 is level 1 plus one more flag: 0x06 | 0x80 = 0x86.
    EXPECT_EQ(g.decodeRepairMode(RepairLevel1), 0x06);
    EXPECT_EQ(g.decodeRepairMode(RepairLevel2), 0x86);
}

struct RetryCase
{
    int retry;
    float invResolution; // 0: refused
};

TEST(Create, RetryGivesTheGridOrIsRefused)
{
    // The grid shrinks by 13 per retry, 512 - 13 * retry: 7 gives 512 - 91 = 421 and 39 gives 5.
    // At 40 the result would be -8, so 39 is the last accepted value; negative retries are refused
    // too.
    const RetryCase cases[] = {{0, 512}, {1, 499}, {7, 421}, {39, 5}, {40, 0}, {100, 0}, {-1, 0}};
    for (const RetryCase& c : cases) {
        SCOPED_TRACE(c.retry);
        // A new context per case, so the expected count is 0 or 1 whatever ran before.
        StripeGraphContext ctx;
        if (c.invResolution == 0) {
            EXPECT_EQ(thrownText([&] { ctx.StripeGraph_Create("x", kBox100, 0.0f, c.retry); }),
                "StripeGraph() invalid retry value");
            EXPECT_EQ(ctx.graphCount, 0);
            continue;
        }
        GraphPtr g(ctx.StripeGraph_Create("x", kBox100, 0.0f, c.retry));
        EXPECT_EQ(g->invResolution, c.invResolution);
        EXPECT_EQ(g->resolution, 1.0f / c.invResolution);
        EXPECT_EQ(g->weldDistance, g->resolution);
        EXPECT_EQ(ctx.graphCount, 1);
    }
}

TEST(Create, CountFollowsCreationDeletionAndOffset)
{
    StripeGraphContext ctx;
    Seg2fVect segs = loopSegs(square(10, 10, 10, false));
    StripeGraph* a = ctx.StripeGraph_Create("ML -1", segs, kBox100, kEps, RepairLevel2, true, 1.0f, 0);
    EXPECT_EQ(ctx.graphCount, 1);
    EXPECT_EQ(a->context, &ctx);
    EXPECT_EQ(a->cacheKeyA, -1);
    EXPECT_EQ(a->cacheKeyB, -1);
    EXPECT_TRUE(a->name.isEmpty());
    EXPECT_FLOAT_EQ(a->pathQuality, 0.625f);
    // An offset result is a separate graph that is counted and must be deleted on its own.
    StripeGraph* o = ctx.StripeGraph_Offset("GS M", a, 1.0f, kEps);
    EXPECT_EQ(ctx.graphCount, 2);
    StripeGraph* e = ctx.StripeGraph_Create("e", kBox100, 0.0f, 0);
    EXPECT_EQ(ctx.graphCount, 3);
    // Raw pointers are deleted by hand so the count can be checked between deletions: 3 - 2 = 1,
    // then 0. The EXPECT checks above don't return early, so these lines are still reached after a
    // failure.
    delete o;
    delete a;
    EXPECT_EQ(ctx.graphCount, 1);
    delete e;
    EXPECT_EQ(ctx.graphCount, 0);
}

TEST(Create, ClockwiseSquareIsOneOuterPolygon)
{
    // Declared before the graph pointer so that it is destroyed after it: the graph keeps a
    // pointer to its context and lowers the count when deleted.
    StripeGraphContext ctx;
    Seg2fVect segs = loopSegs(square(10, 10, 10, false));
    GraphPtr g(ctx.StripeGraph_Create("ML -1", segs, kBox100, kEps, RepairLevel1, true, 1.0f, 0));
    QVector<StripePoly*>& r = g->resultPolys();
    ASSERT_EQ(r.count(), 1);
    // The area is the signed shoelace sum, twice the geometric area: 2 * 10 * 10 = 200, negative
    // for a clockwise outline.
    EXPECT_DOUBLE_EQ(r[0]->area, -200.0);
    EXPECT_TRUE(r[0]->isOutside);
    EXPECT_EQ(r[0]->winding, 0);
    const Seg2fVect out = StripeGraph_ToSegs(g.get(), false, V2f(0, 0), V2f(1, 1));
    ASSERT_EQ(out.count(), 4);
    // Each segment must end exactly where the next starts; the modulo links the last one back to
    // the first.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i].b, out[(i + 1) % 4].a);
    const PolyLines pl = StripeGraph_ToPolyLines(r, SegType::Perimeter);
    ASSERT_EQ(pl.size(), 1u);
    // Four points, not five: closure is carried by the flag, not by repeating the first point.
    EXPECT_EQ(pl[0].count(), 4);
    EXPECT_TRUE(pl[0].closed);
    EXPECT_EQ(pl[0].segType, SegType::Perimeter);
}

TEST(Create, EmptyInputsAndPolylines)
{
    StripeGraphContext ctx;
    Seg2fVect none;
    GraphPtr g(ctx.StripeGraph_Create("e", none, kBox100, kEps, RepairLevel1, true, 1.0f, 0));
    EXPECT_EQ(ctx.graphCount, 1);
    EXPECT_TRUE(g->stripes.isEmpty());
    EXPECT_TRUE(g->polys.isEmpty());
    EXPECT_TRUE(g->resultPolys().isEmpty());
    EXPECT_TRUE(StripeGraph_ToSegs(g.get(), false, V2f(0, 0), V2f(1, 1)).isEmpty());
    EXPECT_TRUE(StripeGraph_ToPolyLines(g->resultPolys(), SegType::Perimeter).empty());
    // A null graph is accepted and converts to no segments.
    EXPECT_TRUE(StripeGraph_ToSegs(nullptr, false, V2f(0, 0), V2f(1, 1)).isEmpty());

    PolyLines lines;
    PolyLine open;
    open.p = {V2f(1, 1), V2f(5, 1), V2f(5, 4)};
    PolyLine closed;
    closed.p = {V2f(10, 10), V2f(20, 10), V2f(20, 20)};
    closed.closed = true;
    lines.push_back(open);
    lines.push_back(closed);
    GraphPtr p(ctx.StripeGraph_Create("GS S", lines, kBox100, kEps, RepairNone, false, 0.0f, 0));
    ASSERT_EQ(p->stripes.count(), 2);
    EXPECT_EQ(p->stripes[0].points.count(), 3);
    // Closing repeats the first point, so three points become four, and the stripe starts and ends
    // at the same joint.
    EXPECT_EQ(p->stripes[1].points.count(), 4);
    EXPECT_EQ(p->stripes[1].first, p->stripes[1].last);
    EXPECT_TRUE(p->polys.isEmpty());
    EXPECT_TRUE(p->resultPolys().isEmpty());
    // Back as polylines: one per stripe, the closed one closed without its repeated point; an
    // emptied stripe gives an empty polyline.
    p->stripes[0].makeEmpty();
    const PolyLines back = StripeGraph_ToPolyLines(p.get());
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].count(), 0);
    EXPECT_EQ(back[1].count(), 3);
    EXPECT_TRUE(back[1].closed);
    // This overload takes no segment type, so the lines carry Unknown.
    EXPECT_EQ(back[1].segType, SegType::Unknown);
    EXPECT_EQ(ctx.graphCount, 2);
}

TEST(Create, ConversionsShiftScaleAndReverse)
{
    StripeGraphContext ctx;
    Seg2fVect segs = loopSegs(square(10, 10, 10, false));
    GraphPtr g(ctx.StripeGraph_Create("x", segs, kBox100, kEps, RepairNone, false, 0.0f, 0));
    QVector<StripePoly*>& r = g->resultPolys();
    const Seg2fVect plain = StripeGraph_ToSegs(r, false, V2f(0, 0), V2f(1, 1));
    const Seg2fVect moved = StripeGraph_ToSegs(r, false, V2f(-10, 5), V2f(2, 0.5f));
    const Seg2fVect rev = StripeGraph_ToSegs(r, true, V2f(0, 0), V2f(1, 1));
    ASSERT_EQ(moved.count(), plain.count());
    ASSERT_EQ(rev.count(), plain.count());
    for (int i = 0; i < plain.count(); ++i) {
        // The shift is applied before the scale: x = 10 gives 2 * (10 - 10) = 0, whereas scaling
        // first would give 10.
        EXPECT_EQ(moved[i].a, V2f(2 * (plain[i].a.x - 10), 0.5f * (plain[i].a.y + 5)));
        // Reversing flips both the order of the segments and their ends, so the first reversed
        // segment starts at the end of the last plain one.
        EXPECT_EQ(rev[i].a, plain[plain.count() - 1 - i].b);
    }
    const PolyLines pl = StripeGraph_ToPolyLines(r, SegType::Support, V2f(1, 1), V2f(3, 3));
    ASSERT_EQ(pl.size(), 1u);
    EXPECT_EQ(pl[0].p[0], V2f(3 * (plain[0].a.x + 1), 3 * (plain[0].a.y + 1)));
}

TEST(Create, TwoPolygonSetsWithTheBoxComplement)
{
    StripeGraphContext ctx;
    Seg2fVect segs = loopSegs(square(10, 10, 10, false));
    GraphPtr a(ctx.StripeGraph_Create("a", segs, kBox100, kEps, RepairLevel1, false, 0.0f, 0));
    // The box minus the square: one outer outline (the box) holding the square as a hole.
    QVector<StripePoly*> none;
    GraphPtr neg(
        ctx.StripeGraph_Create("neg", none, a->resultPolys(), true, kBox100, kEps, RepairLevel1, false, 0.0f, 3));
    // regionArea gives the true area, not the doubled shoelace sum: 10000 - 100 = 9900.
    EXPECT_NEAR(regionArea(neg->extractPolys(1, false)), 100.0 * 100.0 - 100.0, 1e-3);
    // Retry 3 applies to this kind of creation as well: 512 - 3 * 13 = 473.
    EXPECT_EQ(neg->resolution, 1.0f / 473.0f);
}
} // namespace
