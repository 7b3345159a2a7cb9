#include "slicer/model/SimpleGeometry.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

bool hasCorner(const Face& f, const V3f& p) { return f.p0 == p || f.p1 == p || f.p2 == p; }

// The face's normal points away from the point (the inside of a convex part).
bool facesAway(const Face& f, const V3f& inside)
{
    const V3f centroid = (f.p0 + f.p1 + f.p2) * (1.0f / 3);
    return f.normal.dot(centroid - inside) > 0;
}

bool sameFaces(const Faces& a, const Faces& b)
{
    if (a.faces.size() != b.faces.size())
        return false;
    for (int i = 0; i < a.faces.size(); ++i) {
        const Face &x = a.faces[i], &y = b.faces[i];
        if (x.p0 != y.p0 || x.p1 != y.p1 || x.p2 != y.p2 || x.normal != y.normal)
            return false;
    }
    return true;
}

} // namespace

TEST(SimpleGeometry, TriangleDropsRepeatedCornersAndKeepsCollinearOnesWithZeroNormal)
{
    Faces m;
    appendTriangle(m, V3f(0, 0, 0), V3f(1, 0, 0), V3f(0, 0, 0), true);
    appendTriangle(m, V3f(2, 2, 2), V3f(2, 2, 2), V3f(0, 1, 0), false);
    EXPECT_EQ(m.faces.size(), 0);

    appendTriangle(m, V3f(0, 0, 0), V3f(1, 0, 0), V3f(2, 0, 0), true);
    ASSERT_EQ(m.faces.size(), 1);
    EXPECT_EQ(m.faces[0].normal, V3f(0, 0, 0)); // no division by the zero length

    // Without keepOrder the first two corners swap: the other winding.
    appendTriangle(m, V3f(0, 0, 0), V3f(1, 0, 0), V3f(0, 1, 0), true);
    appendTriangle(m, V3f(0, 0, 0), V3f(1, 0, 0), V3f(0, 1, 0), false);
    ASSERT_EQ(m.faces.size(), 3);
    EXPECT_EQ(m.faces[1].normal, V3f(0, 0, 1));
    EXPECT_EQ(m.faces[2].normal, V3f(0, 0, -1));
    EXPECT_EQ(m.faces[2].p0, V3f(1, 0, 0));
}

TEST(SimpleGeometry, QuadSplitsAlongTheShorterDiagonalAndWindsByFlip)
{
    // A unit square in strip order a, b, c, d: outline a -> b -> d -> c. |a - b| = 1 < |c - b| = sqrt 2.
    const V3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(1, 1, 0);
    for (bool flip : {true, false}) {
        Faces m;
        SimpleGeometry::appendQuad(m, a, b, c, d, flip);
        ASSERT_EQ(m.faces.size(), 2);
        for (const Face& f : m.faces) {
            EXPECT_TRUE(hasCorner(f, a) && hasCorner(f, d)) << "split along a-d";
            EXPECT_EQ(f.normal, V3f(0, 0, flip ? 1.0f : -1.0f)) << "flip " << flip;
        }
    }
    // Stretched so that a-b is longer than c-b: the split runs along b-c.
    Faces m;
    SimpleGeometry::appendQuad(m, V3f(0, 0, 0), V3f(5, 0, 0), V3f(4, 1, 0), V3f(5, 1, 0), true);
    ASSERT_EQ(m.faces.size(), 2);
    for (const Face& f : m.faces)
        EXPECT_TRUE(hasCorner(f, V3f(5, 0, 0)) && hasCorner(f, V3f(4, 1, 0)));

    // Two equal corners: only the other triangle remains.
    Faces degenerate;
    SimpleGeometry::appendQuad(degenerate, a, a, c, d, true);
    EXPECT_EQ(degenerate.faces.size(), 1);
}

TEST(SimpleGeometry, BoxIsOutwardWithAxisNormalsWhateverTheCornerOrder)
{
    const TarnAABBox3 box {V3f(-1, 2, 3), V3f(4, 6, 5)};
    const Faces m = SimpleGeometry::box(box);
    ASSERT_EQ(m.faces.size(), 12);
    const V3f centre = (box.min + box.max) * 0.5f;
    for (const Face& f : m.faces) {
        EXPECT_TRUE(facesAway(f, centre));
        EXPECT_EQ(faceNormal(f.p0, f.p1, f.p2), f.normal) << "counter-clockwise seen from outside";
    }
    EXPECT_EQ(m.calcAABB().min, box.min);
    EXPECT_EQ(m.calcAABB().max, box.max);

    // Corners swapped on every axis, and on one axis only: the same mesh.
    EXPECT_TRUE(sameFaces(SimpleGeometry::box(TarnAABBox3 {box.max, box.min}), m));
    EXPECT_TRUE(sameFaces(SimpleGeometry::box(TarnAABBox3 {V3f(4, 2, 3), V3f(-1, 6, 5)}), m));

    // A flat box keeps all 12 faces and its fixed normals (its side faces have no area).
    const Faces flat = SimpleGeometry::box(TarnAABBox3 {V3f(-1, 0, -1), V3f(1, 0, 1)});
    ASSERT_EQ(flat.faces.size(), 12);
    EXPECT_EQ(flat.faces[0].normal, V3f(0, 1, 0));
    EXPECT_EQ(flat.faces[11].normal, V3f(0, 0, -1));
}

struct CylinderCase
{
    const char* label;
    int segments, first, last, rings;
    V2f innerStart, innerEnd;
    float startCap, endCap;
    int capSegments;
    int faces; // expected face count; -1: same as the reference with 3 segments
};

const V2f kOuter(2, 2);

Faces cylinderOf(const CylinderCase& c)
{
    return SimpleGeometry::superCylinder(V3f(0, 0, 0), V3f(0, 10, 0), V3f(), kOuter, kOuter, c.innerStart, c.innerEnd,
        c.segments, c.first, c.last, c.rings, 0, 0, 0, c.startCap, c.endCap, c.capSegments);
}

class SuperCylinder : public ::testing::TestWithParam<CylinderCase>
{
};

const CylinderCase kCylinders[] = {
    // Solid, flat ends: 16 quads of wall, then 16 triangles per disc (inner and half the cap triangles
    // have two equal corners).
    {"solid_16_sides", 16, 0, 15, 1, {}, {}, 0, 0, 1, 16 * 2 + 16 + 16},
    // A hollow closed tube: outer and inner walls, flat annuli of two triangles per segment at each end.
    {"hollow_8_sides", 8, 0, 7, 2, {1, 1}, {1, 1}, 0, 0, 1, 2 * (8 * 2 * 2) + 8 * 2 * 2},
    // Too few segments count as three.
    {"one_segment", 1, 0, 2, 1, {}, {}, 0, 0, 1, -1},
    {"two_segments", 2, 0, 2, 1, {}, {}, 0, 0, 1, -1},
    // No points at all.
    {"first_beyond_last", 16, 5, 2, 1, {}, {}, 0, 0, 1, 0},
    // An open arc of 4 of 16 hollow segments: walls, two side walls, flat annuli.
    {"open_arc_flat", 16, 0, 3, 1, {1, 1}, {1, 1}, 0, 0, 1, 4 * 2 * 2 + 2 * 2 + 4 * 2 * 2},
    // Curved caps of 8 segments: 4 strip steps per cap segment, and fans at the open ends (the fan
    // triangle at the arc's own start has two equal corners: 3 of 4 remain).
    {"open_arc_round_caps", 16, 0, 3, 1, {1, 1}, {1, 1}, 1, 1, 8, 4 * 2 * 2 + 2 * 2 + 2 * (4 * 4 * 2 + 2 * 3)},
};

TEST_P(SuperCylinder, FaceCountsOfTheTable)
{
    const CylinderCase& c = GetParam();
    const Faces m = cylinderOf(c);
    if (c.faces >= 0) {
        EXPECT_EQ(m.faces.size(), c.faces);
    } else {
        CylinderCase three = c;
        three.segments = 3;
        EXPECT_TRUE(sameFaces(m, cylinderOf(three)));
        EXPECT_GT(m.faces.size(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SuperCylinder, ::testing::ValuesIn(kCylinders),
    [](const ::testing::TestParamInfo<CylinderCase>& i) { return caseName(i.param.label); });

TEST(SimpleGeometry, SuperCylinderWallsFaceOutwardAndZeroRingsMakeCapsAtTheEnd)
{
    const Faces tube = SimpleGeometry::superCylinder(
        V3f(1, 0, 1), V3f(1, 10, 1), V3f(), V2f(2, 2), V2f(2, 2), V2f(1, 1), V2f(1, 1), 16, 0, 15, 1, 0, 0, 0, 0, 0, 1);
    int outer = 0, inner = 0;
    for (const Face& f : tube.faces) {
        const V3f centroid = (f.p0 + f.p1 + f.p2) * (1.0f / 3);
        if (std::abs(centroid.y - 5) > 4.9f)
            continue; // caps
        const V3f radial = V3f(centroid.x - 1, 0, centroid.z - 1);
        // Outer walls face away from the axis, inner walls towards it.
        if (radial.len() > 1.5f) {
            EXPECT_GT(f.normal.dot(radial), 0);
            ++outer;
        } else {
            EXPECT_LT(f.normal.dot(radial), 0);
            ++inner;
        }
    }
    EXPECT_EQ(outer, 32);
    EXPECT_EQ(inner, 32);
    // The start cap faces -y, the end cap +y.
    for (const Face& f : tube.faces) {
        if (f.p0.y == 0 && f.p1.y == 0 && f.p2.y == 0) {
            EXPECT_NEAR(f.normal.y, -1, 1e-6);
        }
        if (f.p0.y == 10 && f.p1.y == 10 && f.p2.y == 10) {
            EXPECT_NEAR(f.normal.y, 1, 1e-6);
        }
    }

    const Faces caps = SimpleGeometry::superCylinder(
        V3f(0, 0, 0), V3f(0, 7, 0), V3f(), V2f(2, 2), V2f(2, 2), V2f(1, 1), V2f(1, 1), 16, 0, 15, 0, 0, 0, 0, 0, 0, 1);
    ASSERT_EQ(caps.faces.size(), 2 * 16 * 2);
    for (const Face& f : caps.faces)
        EXPECT_TRUE(f.p0.y == 7 && f.p1.y == 7 && f.p2.y == 7);
}

TEST(SimpleGeometry, ArrowReachesItsTipWithAConeHead)
{
    const Faces m = SimpleGeometry::arrow(V3f(0, 0, 0), V3f(0, 0, 20), 0.5f);
    const TarnAABBox3 b = m.calcAABB();
    EXPECT_NEAR(b.min.z, 0, 1e-5);
    EXPECT_NEAR(b.max.z, 20, 1e-5);
    EXPECT_NEAR(b.max.x, 1.25f, 1e-5); // the head's radius, 2.5 w
    // Shaft and head: each 32 wall and 2 x 16 disc triangles (the tip disc is tiny but not degenerate).
    EXPECT_EQ(m.faces.size(), 2 * (32 + 32));
}

TEST(SimpleGeometry, BoxFrameMasksSelectEdgesAndCylindricalFrameRingsTheEllipse)
{
    const TarnAABBox3 box {V3f(-10, 0, -5), V3f(10, 8, 5)};
    const float w = 0.25f;
    const Faces all = SimpleGeometry::boxFrame(box, w, 4095);
    const Faces vertical = SimpleGeometry::boxFrame(box, w, 240);
    const int perBar = 16 * 2 + 16 + 16;
    EXPECT_EQ(all.faces.size(), 12 * perBar);
    ASSERT_EQ(vertical.faces.size(), 4 * perBar);
    // Mask 240: four bars standing on the floor corners from the floor to the top.
    for (const Face& f : vertical.faces) {
        for (const V3f& p : {f.p0, f.p1, f.p2}) {
            EXPECT_TRUE(std::abs(std::abs(p.x) - 10) <= w + 1e-4f) << p.x;
            EXPECT_TRUE(std::abs(std::abs(p.z) - 5) <= w + 1e-4f) << p.z;
            EXPECT_TRUE(p.y >= 0 && p.y <= 8);
        }
    }
    const TarnAABBox3 ab = all.calcAABB();
    EXPECT_NEAR(ab.min.x, -10 - w, 1e-4);
    EXPECT_NEAR(ab.max.y, 8 + w, 1e-4);

    const Faces round = SimpleGeometry::cylindricalFrame(box, w);
    const TarnAABBox3 rb = round.calcAABB();
    EXPECT_NEAR(rb.min.x, -10 - w, 1e-3);
    EXPECT_NEAR(rb.max.z, 5 + w, 1e-3);
    EXPECT_NEAR(rb.min.y, -w, 1e-3);
    EXPECT_NEAR(rb.max.y, 8 + w, 1e-3);
    for (const Face& f : round.faces)
        EXPECT_TRUE(std::isfinite(f.normal.x) && std::isfinite(f.normal.y) && std::isfinite(f.normal.z));
}
