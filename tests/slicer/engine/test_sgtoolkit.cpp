/*
 * Checks a slicing job's boolean operations on pixel regions, its graph cache and its circular
 * shells, with hand-made outlines in place of a sliced scene. Most tests turn closed segment lists
 * into stripe graphs, hand them to the job and compare the area or the bounds of the result, so
 * the order and splitting of result segments rarely matter. The graphs are raw pointers that the
 * tests delete themselves. Two tests then expect the job's graph counter at zero, which also
 * catches graphs left behind inside the operations.
 */
#include "jobfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A job over a 64 x 64 pixel plane, without sectioning.
struct PlaneJob : JobFixture
{
    PlaneJob()
    {
        job = std::make_unique<Slicer>(nullptr, scene, params, preset, std::function<void(int)>(), AccelSettings());
        job->planeSize = V2i(64, 64);
        job->widthInPixels = 3;
        job->topShellLayers = 2;
        job->bottomShellLayers = 2;
    }
    // Clockwise (y up): the polygon engine counts such an outline's inside as winding +1.
    static Seg2fVect rect(float x0, float y0, float x1, float y1)
    {
        return {
            Seg2f({x0, y0}, {x0, y1}), Seg2f({x0, y1}, {x1, y1}), Seg2f({x1, y1}, {x1, y0}), Seg2f({x1, y0}, {x0, y0})};
    }
    StripeGraph* region(const Seg2fVect& segs)
    {
        // The copy keeps the caller's outline unchanged whatever sgCreate does to its list. The
        // caller owns the returned graph.
        Seg2fVect copy = segs;
        return job->sgCreate("t", copy, RepairLevel1, 0);
    }
};

double area(const Seg2fVect& segs)
{
    // Shoelace sum over separate segments, so their order is free but the contours must be closed.
    // For rect(10, 10, 40, 40) the terms 300, -1200, -1200 and 300 give -1800, hence 900; fabs
    // drops the sign of the winding.
    double a = 0;
    for (const Seg2f& s : segs)
        a += double(s.a.x) * s.b.y - double(s.b.x) * s.a.y;
    return std::fabs(a) * 0.5;
}

TEST(SgToolkit, NegationOfNothingIsThePlaneOutline)
{
    PlaneJob j;
    const Seg2fVect box = TarnAABBox2(V2f(0, 0), V2f(64, 64)).toSegs(false);
    EXPECT_EQ(j.job->sgNEG({}), box);
    const Seg2fVect r = PlaneJob::rect(10, 10, 20, 20);
    const Seg2fVect neg = j.job->sgNEG(r);
    // Four segments of the plane outline plus the four of r. r's come reversed, which turns the
    // square into a hole, and the last one leads.
    ASSERT_EQ(neg.count(), 8);
    EXPECT_EQ(neg[0], Seg2f(r[3].b, r[3].a));
}

TEST(SgToolkit, IntersectionOfTwoRegions)
{
    PlaneJob j;
    StripeGraph* a = j.region(PlaneJob::rect(10, 10, 40, 40));
    StripeGraph* b = j.region(PlaneJob::rect(25, 10, 55, 40));
    QVector<StripeGraph*> both {a, b};
    // The squares share x 25 to 40 and y 10 to 40.
    EXPECT_NEAR(area(j.job->sgAnd("and", both)), 15 * 30, 1.0);
    QVector<StripeGraph*> one {a};
    EXPECT_NEAR(area(j.job->sgAnd("and", one)), 30 * 30, 1.0);
    QVector<StripeGraph*> none;
    EXPECT_TRUE(j.job->sgAnd("and", none).isEmpty());

    Seg2fVect segs = PlaneJob::rect(10, 10, 40, 40);
    // The result replaces segs: y 25 to 40 remains.
    j.job->sgAND("and", segs, PlaneJob::rect(10, 25, 40, 55));
    EXPECT_NEAR(area(segs), 30 * 15, 1.0);
    segs = PlaneJob::rect(0, 0, 20, 20);
    j.job->sgAND("and", segs, b, false);
    EXPECT_TRUE(segs.isEmpty()); // no overlap
    j.job->sgAND("and", segs, nullptr, false);
    EXPECT_TRUE(segs.isEmpty());

    // A region without polygons gives an empty graph, not null; a missing first graph gives null.
    Seg2fVect nothing;
    StripeGraph* empty = j.job->sgCreate("e", nothing, RepairLevel1, 0);
    StripeGraph* r = j.job->_sgAND("and", empty, a, false);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->resultPolys().isEmpty());
    EXPECT_EQ(j.job->_sgAND("and", nullptr, a, false), nullptr);
    // A missing second graph gives null too, even with a valid first one.
    EXPECT_EQ(j.job->_sgAND("and", a, nullptr, false), nullptr);
    delete r;
    delete empty;
    delete a;
    delete b;
    EXPECT_EQ(j.job->graphContext.graphCount.load(), 0);
}

TEST(SgToolkit, CombineTopBottomHandsBackAnInputWhenOneShellIsOff)
{
    PlaneJob j;
    StripeGraph* top = j.region(PlaneJob::rect(10, 10, 40, 40));
    StripeGraph* bottom = j.region(PlaneJob::rect(20, 10, 50, 40));
    j.job->topShellLayers = 0;
    j.job->bottomShellLayers = 0;
    // With both counts at zero top comes back, so the top count decides first. As the result may
    // be an input itself, compare pointers before deleting it.
    EXPECT_EQ(j.job->sgCombineTopBottom("c", top, bottom), top);
    j.job->topShellLayers = 2;
    EXPECT_EQ(j.job->sgCombineTopBottom("c", top, bottom), bottom);
    j.job->bottomShellLayers = 2;
    StripeGraph* both = j.job->sgCombineTopBottom("c", top, bottom);
    ASSERT_NE(both, top);
    ASSERT_NE(both, bottom);
    EXPECT_NEAR(area(StripeGraph_ToSegs(both, false, V2f(0, 0), V2f(1, 1))), 20 * 30, 1.0);
    delete both;
    delete top;
    delete bottom;
}

TEST(SgToolkit, CacheFindsTheFirstGraphMatchingEitherKey)
{
    PlaneJob j;
    EXPECT_EQ(j.job->sgCacheFindExact(1, 2), nullptr);
    StripeGraph g1, g2;
    j.job->sgCachePut(&g1, 1, 10);
    j.job->sgCachePut(&g2, 2, 20);
    // Key 2 fits g2 and key 10 fits g1; g1 wins because it was put in first.
    EXPECT_EQ(j.job->sgCacheFindExact(2, 10), &g1);
    EXPECT_EQ(j.job->sgCacheFindExact(2, 99), &g2);
    EXPECT_EQ(j.job->sgCacheFindExact(3, 99), nullptr);
    EXPECT_EQ(g2.cacheKeyB, 20);
    // g1 and g2 are locals destroyed before j, so the cache must let go of their addresses first.
    j.job->graphCache.clear();
}

TEST(CircularShells, RingsOneSpacingApartWithTheirWidthFactor)
{
    PlaneJob j;
    Layer layer;
    PolyLines out;
    j.job->makeCircularHShell_vector(layer, out, nullptr, 0.5f, 1.0f);
    EXPECT_TRUE(out.isEmpty());

    // Two copies of the outline: winding 2 is the region.
    Seg2fVect twice = PlaneJob::rect(10, 10, 50, 50);
    twice += PlaneJob::rect(10, 10, 50, 50);
    StripeGraph* region = j.region(twice);
    j.job->makeCircularHShell_vector(layer, out, region, 0.5f, 0.7f);
    // Spacing is 3 px / 0.5 = 6 px, and the width factor 1 / 0.5 = 2. Insets of 3, 9 and 15 px fit
    // within the 20 px to the centre; 21 would not.
    ASSERT_GE(out.count(), 3); // 40 px wide, rings 6 px apart starting 3 px in
    for (int i = 0; i < out.count(); ++i) {
        EXPECT_EQ(out[i].segType, SegType::HShell);
        EXPECT_FLOAT_EQ(out[i].widthMult, 2.0f);
        EXPECT_FLOAT_EQ(out[i].speedMult, 0.7f);
        EXPECT_EQ(out[i].id, i);
        EXPECT_TRUE(out[i].closed);
    }
    const TarnAABBox2 b0 = out[0].p.empty() ? TarnAABBox2() : PolyLines({out[0]}).unionBox();
    const TarnAABBox2 b1 = PolyLines({out[1]}).unionBox();
    EXPECT_NEAR(b0.min.x, 13, 0.5);
    EXPECT_NEAR(b1.min.x - b0.min.x, 6, 0.5);
    delete region;

    // A region narrower than half a spacing gives no ring.
    Seg2fVect thin = PlaneJob::rect(10, 10, 12, 50);
    thin += PlaneJob::rect(10, 10, 12, 50);
    StripeGraph* narrow = j.region(thin);
    PolyLines none;
    j.job->makeCircularHShell_vector(layer, none, narrow, 0.5f, 1.0f);
    EXPECT_TRUE(none.isEmpty());
    delete narrow;
    EXPECT_EQ(j.job->graphContext.graphCount.load(), 0);
}

TEST(CircularShells, NearestLoopReportsTheDistanceAlsoBeyondTheLimit)
{
    PlaneJob j;
    PolyLines lines;
    PolyLine pl;
    pl.p = {V2f(0, 0), V2f(10, 0), V2f(10, 10)};
    pl.close();
    lines.append(pl);
    int point = -1;
    float distance = -1;
    // Point 2 is (10, 10), at offsets 3 and 4 from the query, hence distance 5: within the limit
    // of 10, beyond that of 4.
    EXPECT_EQ(j.job->findNearestLoop(lines, V2f(13, 14), 10, point, distance), 0);
    EXPECT_EQ(point, 2);
    EXPECT_FLOAT_EQ(distance, 5);
    EXPECT_EQ(j.job->findNearestLoop(lines, V2f(13, 14), 4, point, distance), -1);
    EXPECT_FLOAT_EQ(distance, 5);
    PolyLines empty;
    distance = -1;
    EXPECT_EQ(j.job->findNearestLoop(empty, V2f(1, 1), 4, point, distance), -1);
    // Without any loop the distance is left as it was, so a caller has to preset it.
    EXPECT_EQ(distance, -1);
}

} // namespace
