/*
 * Pins down the geometry of 2D and 3D axis-aligned boxes and of segment lists with small,
 * hand-checkable numbers. The tests share no state and can run in any order. Results that come out
 * exact in float are compared with equality, while clipped ends and a fractional growth get a
 * tolerance of 1e-5.
 */
#include "common/TarnAABBox.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

TEST(Boxes, OutCodes)
{
    const TarnAABBox2 b(V2f(0, 0), V2f(2, 1));
    // Below both minimums gives 5 and beyond both maximums 10: the two share no bit, so opposite
    // sides stay distinguishable. A point on the border, such as the corner (2, 1), counts as
    // inside.
    EXPECT_EQ(b.computeOutCode(V2f(-1, -1)), 5);
    EXPECT_EQ(b.computeOutCode(V2f(2, 1)), 0);
    EXPECT_EQ(b.computeOutCode(V2f(3, 2)), 10);
    EXPECT_EQ(b.computeOutCode(V2f(1, 0.5f)), 0);
}

struct ClipCase
{
    const char* name;
    V2f p0, p1;
    bool result;
    V2f q0, q1; // clipped ends when result
};

TEST(Boxes, LineClip)
{
    const TarnAABBox2 b(V2f(0, 0), V2f(10, 10));
    const ClipCase cases[] = {
        {"inside", V2f(1, 1), V2f(9, 9), true, V2f(1, 1), V2f(9, 9)},
        {"left of the box", V2f(-5, 1), V2f(-1, 9), false, {}, {}},
        {"crossing left to right", V2f(-5, 5), V2f(15, 5), true, V2f(0, 5), V2f(10, 5)},
        {"diagonal through corners", V2f(-1, -1), V2f(11, 11), true, V2f(0, 0), V2f(10, 10)},
        {"one end out at the top", V2f(5, 5), V2f(5, 20), true, V2f(5, 5), V2f(5, 10)},
        {"past a corner", V2f(-1, 10), V2f(1, 12), false, {}, {}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        V2f p0 = c.p0, p1 = c.p1;
        EXPECT_EQ(b.lineClip(p0, p1), c.result);
        // A miss has no expected ends in the table. "past a corner" is the hard miss: its ends lie
        // beyond different sides, and at x = 0 the line is already at y = 11.
        if (c.result) {
            EXPECT_NEAR(p0.x, c.q0.x, 1e-5f);
            EXPECT_NEAR(p0.y, c.q0.y, 1e-5f);
            EXPECT_NEAR(p1.x, c.q1.x, 1e-5f);
            EXPECT_NEAR(p1.y, c.q1.y, 1e-5f);
        }
    }
    V2f a(-5, 1), e(-1, 9);
    b.lineClip(a, e);
    EXPECT_EQ(a, V2f(-5, 1)); // rejected at once, nothing moved
}

TEST(Boxes, SnapCornersSides)
{
    const TarnAABBox2 b(V2f(0, 0), V2f(2, 1));
    EXPECT_EQ(b.snapInside(V2f(1, 0.5f)), V2f(1, 0.5f));
    // Each axis is clamped on its own: x -3 becomes 0, y 4 becomes 1.
    EXPECT_EQ(b.snapInside(V2f(-3, 4)), V2f(0, 1));
    EXPECT_EQ(b.toVects(true), (TarnDynamicArray<V2f> {V2f(0, 0), V2f(2, 0), V2f(2, 1), V2f(0, 1)}));
    EXPECT_EQ(b.toVects(false), (TarnDynamicArray<V2f> {V2f(0, 1), V2f(2, 1), V2f(2, 0), V2f(0, 0)}));
    // The fourth segment closes the loop back to its start (0, 1).
    const Seg2fVect s = b.toSegs(false);
    const Seg2fVect expect {Seg2f(V2f(0, 1), V2f(2, 1)), Seg2f(V2f(2, 1), V2f(2, 0)), Seg2f(V2f(2, 0), V2f(0, 0)),
        Seg2f(V2f(0, 0), V2f(0, 1))};
    EXPECT_EQ(s, expect);
}

TEST(Boxes, SegmentListReversed)
{
    const V2f a(0, 0), b(1, 0), c(0, 1);
    const Seg2fVect tri {Seg2f(a, b), Seg2f(b, c), Seg2f(c, a)};
    // Both the order of the segments and the ends of each are swapped, so the chain stays
    // connected: the last, c to a, becomes the first, a to c.
    const Seg2fVect expect {Seg2f(a, c), Seg2f(c, b), Seg2f(b, a)};
    EXPECT_EQ(tri.reversed(), expect);
    EXPECT_TRUE(Seg2fVect().reversed().isEmpty());
}

TEST(Boxes, Box3Grow)
{
    TarnAABBox3 b(V3f(0, 0, 0), V3f(0.5f, 3, 0));
    // The 1 is added to the thin axes, not used as a minimum: 0.5 becomes 1.5 and 0 becomes 1,
    // while 3 stays.
    b.adjustSize(1, 0);
    EXPECT_EQ(b.max - b.min, V3f(1.5f, 3, 1));
    TarnAABBox3 c(V3f(0, 0, 0), V3f(10, 10, 10));
    c.adjustSize(0, 0.1f);
    EXPECT_EQ(c.min, V3f(0, 0, 0));
    EXPECT_NEAR(c.max.x, 11, 1e-5f);
    EXPECT_NEAR(c.max.z, 11, 1e-5f);

    const TarnAABBox3 d(V3f(0, 0, 0), V3f(2, 2, 2));
    // Scaling keeps the centre (1, 1, 1): the half size 1 doubles to 2, giving -1 to 3.
    EXPECT_EQ(d.scaled(V3f(2, 2, 2)), TarnAABBox3(V3f(-1, -1, -1), V3f(3, 3, 3)));
    EXPECT_EQ(d.translated(V3f(1, 0, -1)), TarnAABBox3(V3f(1, 0, -1), V3f(3, 2, 1)));
    const TarnAABBox3 neg = d.scaled(V3f(-1, 1, 1));
    // A negative factor leaves the box inverted on that axis; the ends are not sorted again.
    EXPECT_GT(neg.min.x, neg.max.x);
}

TEST(Boxes, AdjustForDivision)
{
    const TarnAABBox3 cube(V3f(0, 0, 0), V3f(256, 256, 256));
    V3f scale;
    const TarnAABBox3 r = cube.adjustForDivision(16, 16, &scale);
    EXPECT_EQ(r, TarnAABBox3(V3f(-0.5f, -0.5f, -0.5f), V3f(256.5f, 256.5f, 256.5f)));
    // With the box widened to 257, the full extent maps to 256 * 16 / 257, about 15.94, so even
    // the far face falls in cell 15, not 16.
    EXPECT_EQ(scale, V3f(16.0f / 257, 16.0f / 257, 16.0f / 257));

    const TarnAABBox3 flat(V3f(0, 0, 5), V3f(256, 256, 5));
    const TarnAABBox3 f = flat.adjustForDivision(16, 16);
    EXPECT_EQ(f.min.z, 4.5f);
    EXPECT_EQ(f.max.z, 5.5f);

    // Large coordinates with small extents, where float rounding bites: the strict test still
    // holds on the result.
    const TarnAABBox3 far(V3f(1e6f, 1e6f, 1e6f), V3f(1e6f + 0.0625f, 1e6f + 1, 1e6f + 2));
    V3f s2;
    const TarnAABBox3 g = far.adjustForDivision(16, 16, &s2);
    EXPECT_LT((far.max.x - far.min.x) * s2.x, 16.0f);
    EXPECT_LE(g.min.x, far.min.x);

    // A count of zero or less must throw before the scale is written.
    for (int n : {0, -3}) {
        V3f untouched(7, 7, 7);
        EXPECT_EQ(
            thrownText([&] { cube.adjustForDivision(n, 16, &untouched); }), "TarnAABBox3::adjustForDivision() failed");
        EXPECT_EQ(untouched, V3f(7, 7, 7));
    }
}
