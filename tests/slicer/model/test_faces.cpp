/*
 * These tests pin down the geometry of a single face and the bookkeeping of a whole mesh: normals,
 * checksum, bounding box, moving, flipping, winding and ray hits. A mesh keeps its box and its
 * face tree as caches beside the public face list. Methods that move the mesh drop those caches,
 * but code that writes to the faces directly does not, and several tests depend on that
 * difference. Stored normals are also data of their own: some results follow them and not the
 * corners.
 */
#include "meshfixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Counter-clockwise seen from +z, so the normal is (0, 0, 1). The tests copy it before they change
// anything.
const Face unitTri = makeFace(V3f(0, 0, 0), V3f(1, 0, 0), V3f(0, 1, 0));

} // namespace

TEST(FaceNormal, FollowsTheCornerOrder)
{
    EXPECT_EQ(unitTri.normal, V3f(0, 0, 1));
    const Face back = makeFace(V3f(0, 0, 0), V3f(0, 1, 0), V3f(1, 0, 0));
    EXPECT_EQ(back.normal, V3f(0, 0, -1));
    // The edges are 10 long and their cross product is (-100, 0, 0), so this case shows that the
    // normal is scaled to length 1.
    const Face big = makeFace(V3f(0, 0, 0), V3f(0, 0, 10), V3f(0, 10, 0));
    EXPECT_EQ(big.normal, V3f(-1, 0, 0));
}

TEST(FaceNormal, ZeroAreaFacesGetTheZeroVector)
{
    struct Case
    {
        const char* what;
        V3f a, b, c;
    };
    const Case cases[] = {
        {"coincident corners", V3f(1, 2, 3), V3f(1, 2, 3), V3f(1, 2, 3)},
        {"collinear corners", V3f(0, 0, 0), V3f(1, 1, 1), V3f(2, 2, 2)},
        {"non-finite corner", V3f(0, 0, 0), V3f(INFINITY, 0, 0), V3f(0, 1, 0)},
    };
    for (const Case& c : cases) {
        // The zero vector has to come out of all three ways to get a normal: building the face,
        // calcFlatNormals, and transformed with recalculation. Dividing by a zero or infinite
        // length would give NaN instead.
        Faces m = meshOf({makeFace(c.a, c.b, c.c)});
        EXPECT_EQ(m.faces[0].normal, V3f()) << c.what;
        m.calcFlatNormals();
        EXPECT_EQ(m.faces[0].normal, V3f()) << c.what;
        EXPECT_EQ(m.faces[0].transformed(mTranslation(V3f(1, 1, 1)), true).normal, V3f()) << c.what;
    }
}

TEST(Faces, ConstructionDefaults)
{
    Faces m(3);
    EXPECT_EQ(m.faces.size(), 3);
    EXPECT_EQ(m.faces[2].p1, V3f());
    EXPECT_EQ(m.faces[2].normal, V3f());
    EXPECT_EQ(m.color, QColor(0, 128, 0));
    EXPECT_EQ(m.crc, 0u);
    EXPECT_FALSE(m.drawFlag);
    EXPECT_EQ(m.box, TarnAABBox3());
    EXPECT_EQ(m.otRoot, nullptr);
    // A negative count gives an empty mesh.
    EXPECT_EQ(Faces(-5).faces.size(), 0);
}

TEST(Faces, CrcOfCornerBytes)
{
    Faces negZero = meshOf({unitTri});
    // -0.0 equals 0.0 as a number but has another sign bit, and the checksum is taken over bytes,
    // so the value changes.
    negZero.faces[0].p0.x = -0.0f;
    Faces otherNormal = meshOf({unitTri});
    otherNormal.faces[0].normal = V3f(5, 5, 5);
    struct Case
    {
        const char* what;
        Faces mesh;
        quint32 crc;
    };
    const Case cases[] = {
        {"unit triangle", meshOf({unitTri}), 0x88a3708fu},
        {"-0.0 as first x", negZero, 0xf04e725au},
        {"normals do not count", otherNormal, 0x88a3708fu},
        {"empty mesh", Faces(), 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mesh.calcCrc(), c.crc) << c.what;
    // Chained face after face: the CRC of the whole 72-byte run.
    Faces two = meshOf({unitTri, unitTri});
    // The first 36 bytes of a Face are its nine corner floats. The checksum relies on this layout,
    // so a member placed before the corners or between them would change every mesh's value.
    QByteArray bytes(reinterpret_cast<const char*>(&unitTri), 36);
    EXPECT_EQ(two.calcCrc(), crc32(bytes + bytes));
}

TEST(Faces, BoundingBox)
{
    Faces m = meshOf(
        {makeFace(V3f(-1, 2, 3), V3f(1, 4, 5), V3f(0, 3, 4)), makeFace(V3f(0, 0, 9), V3f(1, 1, 1), V3f(2, 2, 2))});
    // Each axis is taken on its own: x starts at -1 from the first face, while y = 0 and z = 1
    // come from the second.
    const TarnAABBox3 expect(V3f(-1, 0, 1), V3f(2, 4, 9));
    EXPECT_EQ(m.calcAABB(), expect);
    EXPECT_EQ(m.AABB(), expect);
    // AABB() leaves its result in the box member, where later calls find it.
    EXPECT_EQ(m.box, expect);
    EXPECT_EQ(Faces().calcAABB(), TarnAABBox3());
    Faces empty;
    EXPECT_EQ(empty.AABB(), TarnAABBox3());
}

TEST(Faces, BoxCacheKeepsFlatButNotPointBoxes)
{
    // A mesh in the plane y = 0 keeps its cached box even when its corners change behind its back.
    Faces flat = meshOf({makeFace(V3f(0, 0, 0), V3f(1, 0, 0), V3f(0, 0, 1))});
    flat.AABB();
    flat.faces[0].p1.x = 7;
    // The corner now lies at x = 7, yet the old 1 is returned. Code that edits faces directly has
    // to reset the box itself.
    EXPECT_EQ(flat.AABB().max.x, 1);
    // A single-point box counts as not computed and is recomputed on every call.
    Faces point = meshOf({makeFace(V3f(2, 2, 2), V3f(2, 2, 2), V3f(2, 2, 2))});
    EXPECT_EQ(point.AABB(), TarnAABBox3(V3f(2, 2, 2), V3f(2, 2, 2)));
    point.faces[0].p1 = V3f(3, 3, 3);
    EXPECT_EQ(point.AABB().max, V3f(3, 3, 3));
}

TEST(Faces, TransformedBox)
{
    Faces m = boxMesh(V3f(0, 0, 0), V3f(1, 2, 3));
    const TarnAABBox3 b = m.calcTransformedBB(mTranslation(V3f(10, 0, 0)));
    EXPECT_EQ(b, TarnAABBox3(V3f(10, 0, 0), V3f(11, 2, 3)));
    EXPECT_EQ(Faces().calcTransformedBB(identityM44f()), TarnAABBox3());
}

TEST(Faces, TranslateAndCenterize)
{
    Faces m = boxMesh(V3f(-1, 2, 3), V3f(1, 4, 5));
    const Faces before = m;
    // On each axis an anchor of -1 puts the lower side at the origin, 0 the middle and 1 the upper
    // side. Here y runs from 2 to 4 and moves by -2, and z runs from 3 to 5 and moves by -4.
    m.centerize(V3f(0, -1, 0));
    for (int i = 0; i < m.faces.size(); ++i)
        EXPECT_EQ(m.faces[i].p0 - before.faces[i].p0, V3f(0, -2, -4));
    EXPECT_EQ(m.AABB(), TarnAABBox3(V3f(-1, 0, -1), V3f(1, 2, 1)));

    struct Case
    {
        V3f anchor, min;
    };
    const Case cases[]
        = {{V3f(-1, -1, -1), V3f(0, 0, 0)}, {V3f(1, 1, 1), V3f(-2, -2, -2)}, {V3f(0, 0, 0), V3f(-1, -1, -1)}};
    for (const Case& c : cases) {
        Faces b = boxMesh(V3f(5, 5, 5), V3f(7, 7, 7));
        // With a box from 5 to 7, anchor -1 gives a minimum of 0, anchor 1 gives -2 and anchor 0
        // gives -1.
        b.centerize(c.anchor);
        EXPECT_EQ(b.AABB().min, c.min);
    }
}

TEST(Faces, ZeroTranslationKeepsTheCaches)
{
    // -0.0 compares equal to zero, so it too counts as no movement.
    for (const V3f& d : {V3f(0, 0, 0), V3f(-0.0f, 0, 0)}) {
        Faces m = boxMesh(V3f(0, 0, 0), V3f(1, 1, 1));
        m.AABB();
        m.buildOctTreeIfNeeded();
        const FaceOctTreeNode* root = m.otRoot;
        m.translate(d);
        // The same pointer means that the tree was neither dropped nor built again.
        EXPECT_EQ(m.otRoot, root);
        EXPECT_EQ(m.box.max, V3f(1, 1, 1));
    }
    Faces m = boxMesh(V3f(0, 0, 0), V3f(1, 1, 1));
    m.buildOctTreeIfNeeded();
    m.translate(V3f(1, 0, 0));
    // A real move makes the tree and both boxes out of date, so all three are reset together. A
    // root pointer fetched before translate must not be used after it.
    EXPECT_EQ(m.otRoot, nullptr);
    EXPECT_EQ(m.box, TarnAABBox3());
    EXPECT_EQ(m.octBox, TarnAABBox3());
}

TEST(Faces, AppendFlipAndQuads)
{
    Faces m = meshOf({unitTri});
    // Source and target are the same mesh here, so the append must cope with its source growing
    // while it is copied.
    m.append(m);
    EXPECT_EQ(m.faces.size(), 2);
    Faces n;
    n << m << meshOf({unitTri});
    EXPECT_EQ(n.faces.size(), 3);

    Faces f = boxMesh(V3f(0, 0, 0), V3f(1, 2, 3));
    const Faces orig = f;
    f.flipFaces();
    // Flipping swaps p1 and p2 and negates the normal, while p0 stays where it is.
    EXPECT_EQ(f.faces[0].p1, orig.faces[0].p2);
    EXPECT_EQ(f.faces[0].normal, -orig.faces[0].normal);
    f.flipFaces();
    // Comparing bytes also catches a zero that came back with the other sign.
    EXPECT_EQ(std::memcmp(f.faces.constData(), orig.faces.constData(), sizeof(Face) * size_t(orig.faces.size())), 0);

    Faces q;
    const V3f a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    // The quad is cut along the diagonal from b to d. The plain form ends its first face in d and
    // runs the second from d to c; the flipped form starts its faces at d and c, which turns the
    // normals to -z.
    q.appendQuad(a, b, c, d, false);
    q.appendQuad(a, b, c, d, true);
    ASSERT_EQ(q.faces.size(), 4);
    EXPECT_EQ(q.faces[0].p2, d);
    EXPECT_EQ(q.faces[1].p0, d);
    EXPECT_EQ(q.faces[1].p2, c);
    EXPECT_EQ(q.faces[2].p0, d);
    EXPECT_EQ(q.faces[3].p0, c);
    EXPECT_EQ(q.faces[0].normal, V3f(0, 0, 1));
    EXPECT_EQ(q.faces[2].normal, V3f(0, 0, -1));
}

TEST(Faces, Winding)
{
    // An empty mesh counts as wound outwards, so a caller has nothing to flip.
    EXPECT_TRUE(Faces().winding());
    Faces box = boxMesh(V3f(0, 0, 0), V3f(1, 1, 1));
    EXPECT_TRUE(box.winding());
    box.flipFaces();
    EXPECT_FALSE(box.winding());
    // Two faces share the leftmost x: the one with the larger |normal.x| decides.
    Faces tie = meshOf({makeFace(V3f(0, 0, 0), V3f(1, 0, 0), V3f(0, 1, 0)), // normal +z
        makeFace(V3f(0, 0, 0), V3f(0, 0, 1), V3f(0, 1, 0))}); // normal -x
    // At x = 0 the first face has normal.x 0 and the second -1. The second decides, and a normal
    // pointing to -x on the leftmost side points outwards.
    EXPECT_TRUE(tie.winding());
    // Only the stored normal changes, not the corners, and the answer turns round. Normals
    // therefore have to be up to date before winding() is asked.
    tie.faces[1].normal.x = 1;
    EXPECT_FALSE(tie.winding());
}

TEST(Faces, TransformedFaces)
{
    const M44f rot = mRotationZ(float(M_PI / 2));
    // With false the corners turn but the old normal is kept, so it no longer fits the face.
    const Face kept = unitTri.transformed(mRotationX(float(M_PI / 2)), false);
    EXPECT_EQ(kept.normal, unitTri.normal);
    const Face t = unitTri.transformed(rot, true);
    // The float nearest to pi / 2 is not exact, hence the tolerance.
    EXPECT_NEAR(t.normal.z, 1, 1e-6);
    const Face moved = unitTri.transformed(mTranslation(V3f(0, 0, 5)), true);
    EXPECT_EQ(moved.p1, V3f(1, 0, 5));
}

TEST(Faces, SmoothNormals)
{
    EXPECT_TRUE(Faces().calcSmoothNormals(0).isEmpty());
    // Two faces of a roof meeting along x = 0; the ridge corners average both normals.
    Faces m = meshOf(
        {makeFace(V3f(-1, 0, 0), V3f(0, 1, 1), V3f(0, 1, 0)), makeFace(V3f(0, 1, 0), V3f(0, 1.001f, 1), V3f(1, 0, 0))});
    const QVector<V3f> n = m.calcSmoothNormals(45);
    // There is one normal per corner, at 3 * face + corner: n[2] is p2 of the first face and n[4]
    // is p1 of the second.
    ASSERT_EQ(n.size(), 6);
    EXPECT_NEAR(n[2].x, 0, 1e-6); // ridge corner (0, 1, 0)
    // The face normals are about (-0.707, 0.707, 0) and (0.707, 0.707, 0). Their x parts cancel,
    // and the sum scaled to length 1 points along y.
    EXPECT_NEAR(n[2].y, 1, 1e-6);
    EXPECT_EQ(n[1], n[4]); // within 0.01 of each other: one group
    EXPECT_NEAR((n[0] - m.faces[0].normal).len(), 0, 1e-6); // alone in its group
}

TEST(Faces, RayThroughOneFace)
{
    V3f hit;
    // From the front (+z side looking down -z) and from behind.
    EXPECT_TRUE(unitTri.rayIntersectPoint(V3f(0.2f, 0.2f, 1), V3f(0.2f, 0.2f, 0.5f), hit, -1));
    // The two points only give a direction: z falls by 0.5 from 1 to the second point, so the
    // plane z = 0 is met after twice that distance.
    EXPECT_EQ(hit, V3f(0.2f, 0.2f, 0));
    EXPECT_TRUE(unitTri.rayIntersectPoint(V3f(0.2f, 0.2f, 1), V3f(0.2f, 0.2f, 0.5f), hit, 0));
    // From the side the normal points to, -1 and 0 accept the hit and 1 refuses it; 1 accepts the
    // ray that comes from behind.
    EXPECT_FALSE(unitTri.rayIntersectPoint(V3f(0.2f, 0.2f, 1), V3f(0.2f, 0.2f, 0.5f), hit, 1));
    EXPECT_TRUE(unitTri.rayIntersectPoint(V3f(0.2f, 0.2f, -1), V3f(0.2f, 0.2f, 0), hit, 1));
    // Beyond the second point still counts; behind the origin does not.
    EXPECT_FALSE(unitTri.rayIntersectPoint(V3f(0.2f, 0.2f, 1), V3f(0.2f, 0.2f, 2), hit, -1));
}
