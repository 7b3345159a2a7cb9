// Developer aids: the debug G-code drawing and the tab-separated tables.

#include "GraphTestUtil.h"

#include "tests/testutil.h"

#include <gtest/gtest.h>

namespace {
// The text the body appended to the debug G-code.
template <typename F> QByteArray drawn(F f)
{
    const int before = StripeGraph::debug_gcode().size();
    f();
    return StripeGraph::debug_gcode().mid(before);
}

TEST(Diag, TableHeadersAndRows)
{
    StripeGraphContext ctx;
    Seg2fVect segs = loopSegs(square(10, 10, 10, false));
    segs += loopSegs(square(13, 13, 4, true));
    GraphPtr g(ctx.StripeGraph_Create("t", segs, kBox100, 0.5f, RepairNone, false, 0.0f, 0));
    const QByteArray st = g->exportStripes();
    EXPECT_TRUE(st.startsWith("Az%\tFwdCnt%\tRevCnt%\tpCnt%\tLen!\tArea!\tIntersections\tData\r\n"));
    EXPECT_EQ(st.count("\r\n"), 1 + g->stripes.count());
    EXPECT_TRUE(st.contains("\t40\t200\t\t")); // the outer square: length 40, |shoelace| 200
    const QByteArray jt = g->exportJoints();
    EXPECT_TRUE(jt.startsWith("Az%\tW%\tSCnt%\tProblematic%\tPosX!\tPosY!\r\n"));
    EXPECT_EQ(jt.count("\r\n"), 1 + g->jointCount());
    EXPECT_TRUE(g->exportJointStripes().startsWith(
        "Az%\tJointAz%\tStripeAz%\tIdx%\tAngle!\tRev%\tProblematic%\tDirX!\tDirY!\r\n"));
    const QByteArray pt = g->exportPolys();
    EXPECT_TRUE(pt.startsWith("Az%\tIdx%\tParentAz%\tSCnt%\tW%\tArea!\tHasBadJoint%\toutlineDirMask%\tisOutside%"
                              "\tHoleCnt%\tDebugVal%\tData\r\n"));
    EXPECT_EQ(pt.count("\r\n"), 1 + g->polys.count());
    // The hole's row names its outer polygon as parent.
    ASSERT_EQ(g->polys.count(), 2);
    StripePoly* hole = g->polys[0].area > 0 ? g->polys.ptr(0) : g->polys.ptr(1);
    StripePoly* outer = hole == g->polys.ptr(0) ? g->polys.ptr(1) : g->polys.ptr(0);
    EXPECT_EQ(g->parentOf(hole), outer);
    EXPECT_EQ(g->parentOf(outer), nullptr);
    EXPECT_TRUE(pt.contains("\t" + QByteArray::number(qulonglong(reinterpret_cast<uintptr_t>(outer))) + "\t"));
    EXPECT_EQ(outer->exportPoints().count(';'), 2 * 5 - 1);
}

TEST(Diag, IntersectionsText)
{
    Stripe s(V2f(0, 0), V2f(4, 0));
    s.intersections.append(StripeIntersection {V2f(2, 0), 0.5f});
    EXPECT_EQ(s.dumpIntersections(), "(0.50000000, 2.00000000, 0.00000000) ");
}

TEST(Diag, Drawing)
{
    // A move to the current point writes nothing.
    const QByteArray moves = drawn([] {
        _gmove(V2f(3, 4), 0, false);
        _gmove(V2f(3, 4), 0, false);
    });
    EXPECT_EQ(moves.count('\n'), moves.isEmpty() ? 0 : 1);
    EXPECT_TRUE(drawn([] { _gmove(V2f(3, 4), 0.1f, false); }).isEmpty());
    EXPECT_EQ(drawn([] { _gmove(V2f(10, 10), 0, false); }), "G0X145.000000Y80.000000\n");
    EXPECT_EQ(drawn([] { _gline(V2f(10, 11), 0.5f, false); }), "G1X145.000000Y78.000000E1.00000000\n");
    EXPECT_EQ(drawn([] { _gsegtype(-3); }), ";segType:Unknown\n");
    EXPECT_EQ(drawn([] { _gsegtype(99); }), ";segType:Travel\n");
    EXPECT_EQ(drawn([] { _gcomment("hello"); }), ";hello\n");
    // A marked line is drawn in at least two pieces.
    EXPECT_GE(drawn([] { _gline(V2f(30, 11), 0.5f, true); }).count("G1"), 2);

    StripePoly outer;
    outer.area = -4;
    StripePoly hole;
    hole.area = 4;
    EXPECT_TRUE(drawn([&] { outer._draw(false, false, false); }).startsWith("GZ0.07\n"));
    EXPECT_TRUE(drawn([&] { hole._draw(false, false, false); }).startsWith("GZ0.18\n"));

    // One more input edge along the stripe: one more arrowhead (two strokes) at its last point.
    Stripe s(V2f(0, 0), V2f(4, 0));
    const int one = drawn([&] { s._draw(V2f(0, 0)); }).count("G1");
    s.fwdCnt = 2;
    const int two = drawn([&] { s._draw(V2f(0, 0)); }).count("G1");
    EXPECT_EQ(two, one + 2);
}

TEST(Diag, PolygonsWithTheirHoleArrows)
{
    StripeGraphContext ctx;
    Seg2fVect segs = loopSegs(square(10, 10, 10, false));
    segs += loopSegs(square(13, 13, 4, true));
    GraphPtr g(ctx.StripeGraph_Create("t", segs, kBox100, 0.5f, RepairNone, false, 0.0f, 0));
    const QByteArray text = drawn([&] { g->drawPolys(); });
    // The outer polygon first, then the hole, then the arrow from the outer to its hole.
    EXPECT_LT(text.indexOf("GZ0.07\n"), text.indexOf("GZ0.18\n"));
    EXPECT_GT(text.indexOf("GZ0.24\n;segType:SoftSupport\n"), text.indexOf("GZ0.18\n"));
    EXPECT_GT(drawn([&] { g->drawStripes(); }).count("G1"), 8);
}

TEST(Diag, JointDrawingRefusesAJointWithoutStripes)
{
    StripeGraph g(kBox100);
    Stripe& s = addStripe(g, {V2f(10, 10), V2f(20, 10)});
    g.jgAddStripe(s);
    EXPECT_EQ(thrownText([&] { g.visualizeJoints(); }), "<no error>");
    g.findAddJoint(V2f(50, 50));
    EXPECT_TRUE(thrownText([&] { g.visualizeJoints(); }).startsWith("StripeGraph::visualizeJoints()"));
}
} // namespace
