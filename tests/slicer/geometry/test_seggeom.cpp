/*
 * Compares the free geometry functions for segments, lines, planes, rays, point lists and screen
 * axes with results worked out by hand. Where several functions answer a similar question, the
 * same input goes through each of them, so that their different rules for touching, parallel and
 * zero-length input stand side by side. Results are compared exactly where the arithmetic gives
 * round numbers, and with a small tolerance where angles, roots or divisions come in. The tests
 * share no changing state and can run in any order.
 */
#include "slicer/geometry/SegGeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Rounded to float, so angles derived from it are compared with a tolerance.
const float kPi = 3.14159265f;

// One pair of segments with the answers of two predicates that disagree on purpose: proper is
// false when the segments merely touch, falseParallel is true there but false for pairs that are
// nearly parallel.
struct SegPairCase
{
    const char* name;
    V2f a0, a1, b0, b1;
    bool proper; // intersectSegments
    bool falseParallel; // intersectSegs_falseParallel_prec
};

} // namespace

// In the nearly parallel row the directions are (1, 0.0004) and (1, -0.0001), whose cross product
// is -0.0005. The segments still meet at x = 0.4, so the strict test says yes while the one with
// the parallel threshold says no.
TEST(SegGeom, SegmentCrossingPredicates)
{
    const SegPairCase cases[] = {
        {"X crossing", V2f(0, 0), V2f(2, 2), V2f(0, 2), V2f(2, 0), true, true},
        {"shared end point", V2f(0, 0), V2f(1, 1), V2f(1, 1), V2f(2, 0), false, true},
        {"T touch", V2f(0, 0), V2f(2, 0), V2f(1, 0), V2f(1, 1), false, true},
        {"collinear overlap", V2f(0, 0), V2f(2, 0), V2f(1, 0), V2f(3, 0), false, false},
        {"apart", V2f(0, 0), V2f(1, 0), V2f(0, 1), V2f(1, 1), false, false},
        // Cross product below 0.001 although the segments do cross.
        {"nearly parallel", V2f(0, 0), V2f(1, 0.0004f), V2f(0, 0.0002f), V2f(1, 0.0001f), true, false},
    };
    for (const SegPairCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Seg2f a(c.a0, c.a1), b(c.b0, c.b1);
        EXPECT_EQ(intersectSegments(c.a0, c.a1, c.b0, c.b1), c.proper);
        EXPECT_EQ(intersectSegments(a, b), c.proper);
        EXPECT_EQ(intersectSegs_falseParallel_prec(a, b), c.falseParallel);
        // A value that none of the crossings yields, to show that out is left untouched when the
        // answer is false.
        V2f out(-7, -7);
        EXPECT_EQ(intersectSegments(a, b, out), c.proper);
        if (!c.proper) {
            EXPECT_EQ(out, V2f(-7, -7));
        }
    }
    V2f x;
    ASSERT_TRUE(intersectSegments(V2f(0, 0), V2f(4, 4), V2f(0, 2), V2f(4, 2), x));
    EXPECT_EQ(x, V2f(2, 2));
    ASSERT_TRUE(intersectSegs_noParallel_prec(Seg2f(V2f(0, 0), V2f(4, 4)), Seg2f(V2f(4, 2), V2f(0, 2)), x));
    EXPECT_EQ(x, V2f(2, 2));
    // A shared end point counts as a hit here, unlike in intersectSegments.
    EXPECT_TRUE(intersectSegs_noParallel_prec(Seg2f(V2f(0, 0), V2f(4, 0)), Seg2f(V2f(4, 0), V2f(4, 3)), x));
    EXPECT_EQ(x, V2f(4, 0));
    // The lines meet at (5, 0), but the first segment ends at x = 4.
    EXPECT_FALSE(intersectSegs_noParallel_prec(Seg2f(V2f(0, 0), V2f(4, 0)), Seg2f(V2f(5, -1), V2f(5, 1)), x));
    // The line form ignores the ends: (5, 0) lies on neither of the two segments.
    EXPECT_EQ(intersectLines_noParallel_prec(Seg2f(V2f(0, 0), V2f(1, 0)), Seg2f(V2f(5, 1), V2f(5, 2))), V2f(5, 0));
}

TEST(SegGeom, LineIntersection)
{
    // Both functions have the same signature and must agree on each call below. The last argument
    // decides whether the crossing must lie on both segments or just on the lines through them.
    for (auto fn : {&segmentSegmentIntersection, &segmentSegmentIntersectionD}) {
        V2f out;
        // Lines cross at (10, 0), far outside both segments.
        EXPECT_TRUE(fn(V2f(0, 0), V2f(1, 0), V2f(10, 1), V2f(10, 2), out, false));
        EXPECT_EQ(out, V2f(10, 0));
        EXPECT_FALSE(fn(V2f(0, 0), V2f(1, 0), V2f(10, 1), V2f(10, 2), out, true));
        EXPECT_TRUE(fn(V2f(0, 0), V2f(2, 0), V2f(1, -1), V2f(1, 1), out, true));
        EXPECT_EQ(out, V2f(1, 0));
        EXPECT_FALSE(fn(V2f(0, 0), V2f(2, 0), V2f(0, 1), V2f(2, 1), out, false)); // parallel
    }
}

TEST(SegGeom, Distances)
{
    // A segment of zero length has no direction to project on; its single point is the answer.
    EXPECT_EQ(pointSegmentClosestPoint(V2f(5, 5), V2f(1, 1), V2f(1, 1)), V2f(1, 1));
    // The projection falls at x = 5, past the end, and is held at (2, 0). The line form two lines
    // below keeps (5, 0).
    EXPECT_EQ(pointSegmentClosestPoint(V2f(5, 5), V2f(0, 0), V2f(2, 0)), V2f(2, 0));
    EXPECT_EQ(pointSegmentClosestPoint(V2f(-5, 5), V2f(0, 0), V2f(2, 0)), V2f(0, 0));
    EXPECT_EQ(pointLineClosestPoint(V2f(5, 5), V2f(0, 0), V2f(2, 0)), V2f(5, 0));
    EXPECT_EQ(pointSegmentClosestPoint(V3f(1, 5, 3), V3f(0, 0, 0), V3f(2, 0, 0)), V3f(1, 0, 0));
    EXPECT_EQ(pointLineClosestPoint(V3f(7, 5, 3), V3f(0, 0, 0), V3f(2, 0, 0)), V3f(7, 0, 0));
    EXPECT_EQ(pointSegmentDistance(V2f(1, 3), V2f(0, 0), V2f(2, 0)), 3.0f);
    // The nearest point is (1, 0, 0), which leaves (0, 3, 4) with length 5.
    EXPECT_EQ(pointSegmentDistance(V3f(1, 3, 4), V3f(0, 0, 0), V3f(2, 0, 0)), 5.0f);
    // Mind the argument order: the _prec functions take the segment first and the point last,
    // while pointSegmentDistance takes the point first.
    EXPECT_EQ(segmentPointDistance_prec(V2f(1, 1), V2f(1, 1), V2f(4, 5)), 5.0f);
    EXPECT_EQ(segmentPointDistance_prec(V2f(0, 0), V2f(2, 0), V2f(1, 3)), 3.0f);
    EXPECT_EQ(segmentPointDistance2_prec(V2f(0, 0), V2f(2, 0), V2f(1, 3)), 9.0f);
    EXPECT_EQ(segmentPointDistance2_prec(V2f(1, 1), V2f(1, 1), V2f(4, 5)), 25.0f);
    // The length of the second vector cancels out: 6 / 4 times (2, 0, 0) is (3, 0, 0).
    EXPECT_EQ(vProject(V3f(3, 4, 0), V3f(2, 0, 0)), V3f(3, 0, 0));
}

struct Seg3Case
{
    const char* name;
    V3f p0, p1, q0, q1;
    V3f onP, onQ;
};

// For parallel segments each facing pair of points is equally near, here 1 apart; the expected
// pair is the one at the two start points. The zero-length row checks that a segment shrunk to a
// point still finds the nearest point of the other.
TEST(SegGeom, SegmentSegmentClosestPoints)
{
    const Seg3Case cases[] = {
        {"skew cross", V3f(-1, 0, 0), V3f(1, 0, 0), V3f(0, -1, 1), V3f(0, 1, 1), V3f(0, 0, 0), V3f(0, 0, 1)},
        {"parallel", V3f(0, 0, 0), V3f(1, 0, 0), V3f(0, 1, 0), V3f(1, 1, 0), V3f(0, 0, 0), V3f(0, 1, 0)},
        {"ends apart", V3f(0, 0, 0), V3f(1, 0, 0), V3f(3, 1, 0), V3f(3, 2, 0), V3f(1, 0, 0), V3f(3, 1, 0)},
        {"point segment", V3f(0, 0, 0), V3f(0, 0, 0), V3f(-1, 2, 0), V3f(1, 2, 0), V3f(0, 0, 0), V3f(0, 2, 0)},
    };
    for (const Seg3Case& c : cases) {
        SCOPED_TRACE(c.name);
        V3f a, b;
        segmentSegmentClosestPoint(c.p0, c.p1, c.q0, c.q1, a, b);
        EXPECT_NEAR(a.dist(c.onP), 0, 1e-6f);
        EXPECT_NEAR(b.dist(c.onQ), 0, 1e-6f);
        // The distance is checked against the expected points, not against a and b, so an error in
        // one function cannot hide in the other.
        EXPECT_NEAR(segmentSegmentDistance(c.p0, c.p1, c.q0, c.q1), c.onP.dist(c.onQ), 1e-6f);
    }
}

// The third argument picks the axis the plane is perpendicular to, 2 for z. The second limits the
// direction of the line: +1 rejects a line rising from a to b, -1 accepts it and 0 takes either.
// For the plane z = 3 the fraction is (3 - 1) / (5 - 1) = 0.5, which gives x = 1.
TEST(SegGeom, PlaneLine)
{
    V3f out(9, 9, 9);
    const V3f a(0, 0, 1), b(2, 2, 5); // a below b on z
    EXPECT_FALSE(intersectPlaneLine(V3f(0, 0, 3), +1, 2, a, b, out));
    // A rejected line resets out, whereas intersectSegments keeps the old value.
    EXPECT_EQ(out, V3f());
    EXPECT_TRUE(intersectPlaneLine(V3f(0, 0, 3), 0, 2, a, b, out));
    EXPECT_EQ(out.z, 3.0f);
    EXPECT_NEAR(out.x, 1, 1e-6f);
    EXPECT_TRUE(intersectPlaneLine(V3f(0, 0, 3), -1, 2, a, b, out));
    EXPECT_TRUE(intersectPlaneLine(V3f(0, 0, 9), +1, 2, b, a, out)); // beyond the segment
    EXPECT_EQ(out.z, 9.0f);
    // At z = 9 the fraction counted from a is (9 - 1) / 4 = 2, so x = 4.
    EXPECT_NEAR(out.x, 4, 1e-5f);
    // Both points have x = 1, so the line runs parallel to the plane and has no crossing, even
    // with either direction allowed.
    EXPECT_FALSE(intersectPlaneLine(V3f(0, 0, 3), 0, 0, V3f(1, 0, 0), V3f(1, 5, 5), out));
}

TEST(SegGeom, RayTriangle)
{
    const V3f t0(0, 0, 0), t1(1, 0, 0), t2(0, 1, 0);
    V3f hit;
    EXPECT_TRUE(rayCastTriangleIntersect(V3f(0.2f, 0.2f, 5), V3f(0, 0, -1), t0, t1, t2, hit));
    EXPECT_EQ(hit, V3f(0.2f, 0.2f, 0));
    EXPECT_TRUE(rayCastTriangleIntersect(V3f(0.2f, 0.2f, -5), V3f(0, 0, 1), t0, t1, t2, hit)); // from behind
    EXPECT_TRUE(rayCastTriangleIntersect(V3f(0.2f, 0.2f, 0), V3f(0, 0, 1), t0, t1, t2, hit)); // t = 0
    EXPECT_EQ(hit, V3f(0.2f, 0.2f, 0));
    EXPECT_FALSE(rayCastTriangleIntersect(V3f(0.2f, 0.2f, 5), V3f(0, 0, 1), t0, t1, t2, hit)); // behind origin
    // x + y = 1.6 lies beyond the slanted edge, where x + y = 1.
    EXPECT_FALSE(rayCastTriangleIntersect(V3f(0.8f, 0.8f, 5), V3f(0, 0, -1), t0, t1, t2, hit));
    EXPECT_FALSE(rayCastTriangleIntersect(V3f(0, 0, 5), V3f(1, 0, 0), t0, t1, t2, hit)); // parallel
}

TEST(SegGeom, PointLists)
{
    // The ring is not closed by a repeated point; the edge from the last point to the first is
    // implied.
    const TarnDynamicArray<V2f> sq {V2f(0, 0), V2f(1, 0), V2f(1, 1), V2f(0, 1)};
    // Points on the border are split: the left and top edges count as inside, the right and bottom
    // ones as outside.
    struct
    {
        V2f p;
        bool in;
    } cases[] = {{V2f(0.5f, 0.5f), true}, {V2f(0, 0.5f), true}, {V2f(0.5f, 1), true}, {V2f(1, 0.5f), false},
        {V2f(0.5f, 0), false}, {V2f(2, 0.5f), false}};
    for (const auto& c : cases)
        EXPECT_EQ(pointInside(sq, c.p), c.in) << c.p.x << "," << c.p.y;
    // Two points enclose nothing, so even their midpoint is outside.
    EXPECT_FALSE(pointInside(TarnDynamicArray<V2f> {V2f(0, 0), V2f(1, 1)}, V2f(0.5f, 0.5f)));

    EXPECT_EQ(boundsOf({}), TarnAABBox2());
    EXPECT_EQ(boundsOf({V2f(3, -1), V2f(-2, 4)}), TarnAABBox2(V2f(-2, -1), V2f(3, 4)));

    EXPECT_EQ(toStr({V2f(1, 2), V2f(0.5f, -3)}), QByteArray("1.00000000;2.00000000;0.50000000;-3.00000000"));
    EXPECT_EQ(toStr({}), QByteArray());
    const QByteArray d = toData({V2f(1, 2), V2f(0.5f, -3)});
    // Two points of two 4-byte floats each, without any header.
    ASSERT_EQ(d.size(), 16);
    float f[4];
    std::memcpy(f, d.constData(), 16);
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(f[3], -3.0f);
    EXPECT_EQ(static_cast<unsigned char>(d[3]), 0x3F); // 1.0f little-endian: 00 00 80 3F
}

TEST(SegGeom, ScreenAxes)
{
    const M44f view = mTranslation(V3f(0, 0, -10)); // looking straight down z
    // The z axis points along the view and has no length on the screen, so it is the smallest. The
    // -1 excludes no axis.
    EXPECT_EQ(getSmallestScreenAxe(view, -1), 2);
    const M44f m = getScreenAxes(6, view, -1);
    for (int c = 0; c < 3; ++c) {
        // The elements are stored column by column, so 4 * c + 2 is row 2 of column c.
        EXPECT_EQ(m.e[4 * c + 2], 0.0f) << "row 2 zeroed";
    }
    EXPECT_EQ(m.e[0], 1.0f);
    EXPECT_EQ(m.e[5], 1.0f);
    // The excluded axis is zero and so ranks as the most perpendicular one: nothing is left.
    EXPECT_EQ(getSmallestScreenAxe(view, 2), -1);
    M44f zero;
    zero.e[15] = 1;
    EXPECT_EQ(getSmallestScreenAxe(view, zero, -1), 0); // undefined axes count as non-zero
    // Turned so that y points into the screen.
    EXPECT_EQ(getSmallestScreenAxe(mRotationX(kPi / 2), -1), 1);
}

TEST(SegGeom, RotationPickers)
{
    // A quarter turn, which leaves just four samples to try.
    const float step = 6.2831855f / 4;
    float dist = 0, angle = 0;
    // Samples at -π, -π/2, 0, π/2 about +z; mRotation turns left-handed, so π/2 takes (1,0,0)
    // to (0,-1,0), where the ray passes.
    const M44f m = findClosestRotation3D(
        V3f(), V3f(1, 0, 0), V3f(0, 0, 1), V3f(0, -1, 5), V3f(0, -1, -5), false, &dist, &angle, step);
    EXPECT_NEAR(angle, kPi / 2, 1e-5f);
    EXPECT_NEAR(dist, 0, 1e-5f);
    // Applies the returned matrix itself, so that it cannot disagree with the reported angle.
    const V3f q = m.transformProj(V3f(1, 0, 0));
    EXPECT_NEAR(q.x, 0, 1e-5f);
    EXPECT_NEAR(q.y, -1, 1e-5f);

    // With the ray's direction pointing away from the sample, front-only rejects it.
    findClosestRotation3D(V3f(), V3f(1, 0, 0), V3f(0, 0, 1), V3f(0, -1, 5), V3f(0, -1, -5), true, &dist, &angle, step);
    // The three other samples are at least √2 from the ray, so a distance above 0.5 means that the
    // exact match was dropped.
    EXPECT_GT(dist, 0.5f);

    // About a centre away from the origin.
    findClosestRotation3D(
        V3f(10, 0, 0), V3f(11, 0, 0), V3f(0, 0, 1), V3f(10, 1, 5), V3f(10, 1, -5), false, &dist, &angle, step);
    EXPECT_NEAR(angle, -kPi / 2, 1e-5f);

    // 2D: identity projection-view, 100x100 viewport; the mouse at the top centre is y = +1.
    findClosestRotation2D(
        V3f(), V3f(0.5f, 0, 0), V3f(0, 0, 1), V2i(50, 25), identityM44f(), 100, 100, false, &dist, &angle, step);
    // Pixel rows count downwards: row 25 of 100 is y = 1 - 2 * 0.25 = 0.5, and column 50 is x = 0.
    EXPECT_NEAR(angle, -kPi / 2, 1e-5f); // (0.5,0) -> (0,0.5)
    EXPECT_NEAR(dist, 0, 1e-5f);

    // NAN is listed separately because every ordered comparison with it is false, so a check for
    // step <= 0 alone would let it through.
    for (float bad : {0.0f, -1.0f, NAN}) {
        // Preset to 5 so that the values checked below must have been written by the call.
        dist = angle = 5;
        EXPECT_TRUE(
            findClosestRotation3D(V3f(), V3f(1, 0, 0), V3f(0, 0, 1), V3f(), V3f(0, 0, 1), false, &dist, &angle, bad)
                .isIdentity());
        EXPECT_EQ(dist, 1e30f);
        EXPECT_EQ(angle, 0.0f);
    }
}
