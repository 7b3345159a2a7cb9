#include "projectfixtures.h"

#include "common/utils.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

TEST(Obj, NewObjectDefaultsAndFreshUids)
{
    FacesCache cache;
    Obj a(&cache), b(&cache);
    EXPECT_EQ(a.faces, &nullFaces);
    EXPECT_TRUE(a.matrix.isIdentity());
    EXPECT_TRUE(a.animMatrix.isNull());
    EXPECT_EQ(a.color, 0x00CCCCCCu);
    EXPECT_EQ(a.selectedColor, 0x003FBEF2u);
    EXPECT_EQ(a.displayColor, 0xFFFFFFFFu);
    EXPECT_EQ(b.uid, a.uid + 1);
    Obj copy = a;
    EXPECT_EQ(copy.uid, a.uid);

    // assign makes a clone: same mesh and looks, own uid, a name to be fixed by the project.
    Faces m = cubeOnBed(10);
    a.faces = cache.insert(m);
    a.name = "part";
    a.color = 0x123456;
    a.toolHead = 1;
    b.assign(a);
    EXPECT_EQ(b.faces, a.faces);
    EXPECT_EQ(b.name, "part");
    EXPECT_EQ(b.color, 0x123456u);
    EXPECT_EQ(b.toolHead, 1);
    EXPECT_EQ(b.uid, a.uid + 1);
    EXPECT_EQ(b.displayName, "<must call Prj::updateNames>");
    EXPECT_EQ(b.box.max, V3f(5, 10, 5));
    EXPECT_EQ(b.boxMesh.faces.size(), 12);
}

TEST(Obj, TransformedFacesOfMirrorStayOutwardAndChunksClamp)
{
    Project p;
    Obj& o = addCube(p, 2, "c");
    M44f mirror = identityM44f();
    mirror.e[0] = -1;
    o.matrix = mirror;
    const Faces w = o.transformedFaces(true, 0, 12);
    ASSERT_EQ(w.faces.size(), 12);
    for (const Face& f : w.faces) {
        const V3f centre = (f.p0 + f.p1 + f.p2) / 3.0f - V3f(0, 1, 0);
        EXPECT_GT(f.normal.dot(centre), 0) << "normal points inwards";
        EXPECT_GT(faceNormal(f.p0, f.p1, f.p2).dot(centre), 0) << "corners run clockwise from outside";
    }

    struct Case
    {
        int chunk, size, expected;
    } cases[] = {
        {0, 5, 5}, // first chunk
        {2, 5, 2}, // the tail
        {3, 5, 0}, // beyond the end
        {0, -3, 0}, // negative size
        {-1, 5, 5}, // a negative chunk starts at 0
        {1, 1 << 30, 0}, // a start beyond any int range is clamped, not wrapped
    };
    for (const Case& c : cases)
        EXPECT_EQ(o.transformedFaces(false, c.chunk, c.size).faces.size(), c.expected) << c.chunk << " " << c.size;
}

TEST(Obj, WorldBoxShiftsForTranslationAndRecomputesForRotation)
{
    Project p;
    Obj& o = addCube(p, 2, "c");
    EXPECT_EQ(o.worldBB().min, V3f(-1, 0, -1));
    EXPECT_TRUE(o.worldBBvalid());
    o.matrix.e[12] = 10;
    EXPECT_FALSE(o.worldBBvalid());
    EXPECT_EQ(o.worldBB().min, V3f(9, 0, -1));

    // A stale box shifted by translation only: proves the vertices were not read again.
    o.worldBox = TarnAABBox3(V3f(100, 100, 100), V3f(101, 101, 101));
    o.matrix.e[14] = 1;
    EXPECT_EQ(o.worldBB().min, V3f(100, 100, 101));

    o.matrix = mRotationZ(float(M_PI / 2)) * mTranslation(V3f(10, 0, 0));
    const TarnAABBox3 b = o.worldBB();
    EXPECT_NEAR(b.min.x, 10 - 2, 1e-5);
    EXPECT_NEAR(b.max.x, 10, 1e-5);
}

TEST(Obj, RayAndPointTests)
{
    Project p;
    Obj& o = addCube(p, 2, "c", V3f(10, 0, 0));
    V3f hit(7, 7, 7), normal(7, 7, 7);
    // 'p' wants a selected object: no geometry is touched, outputs stay.
    EXPECT_FALSE(o.rayIntersect('p', V3f(10, 5, 0), V3f(10, -5, 0), hit, normal));
    EXPECT_EQ(hit, V3f(7, 7, 7));
    ASSERT_TRUE(o.rayIntersect('q', V3f(10, 5, 0), V3f(10, -5, 0), hit, normal));
    EXPECT_NEAR(hit.y, 2, 1e-5);
    EXPECT_NEAR(normal.y, 1, 1e-5);
    ASSERT_TRUE(o.rayIntersect('a', V3f(15, 1, 0), V3f(5, 1, 0), hit, normal));
    EXPECT_NEAR(hit.x, 11, 1e-5);
    EXPECT_NEAR(normal.x, 1, 1e-5);
    EXPECT_FALSE(o.rayIntersect('o', V3f(0, 5, 0), V3f(0, -5, 0), hit, normal)) << "misses the box";
    EXPECT_EQ(thrownText([&] { o.rayIntersect('x', V3f(10, 5, 0), V3f(10, -5, 0), hit, normal); }),
        "Obj::rayIntersect() invalid 'what' parameter");
    EXPECT_EQ(thrownText([&] { o.rayIntersect('x', V3f(0, 5, 0), V3f(0, -5, 0), hit, normal); }), "<no error>");

    // Off the diagonal of the top quad: a ray through the shared edge would cross both triangles.
    EXPECT_TRUE(o.pointInside(V3f(10.3f, 1, 0.6f)));
    EXPECT_FALSE(o.pointInside(V3f(10.3f, 2.001f, 0.6f)));
    EXPECT_FALSE(o.pointInside(V3f(0, 1, 0)));
}

TEST(Obj, FrustumNeedsEveryVertexInside)
{
    Project p;
    Obj& o = addCube(p, 2, "c", V3f(3, 0, 0));
    M44f view = identityM44f();
    view.ortho(-10, 10, -10, 10, -10, 10);
    EXPECT_TRUE(o.frustumCheck_allPointsInside(view));
    o.matrix = mTranslation(V3f(9.5f, 0, 0));
    EXPECT_FALSE(o.frustumCheck_allPointsInside(view)) << "partly outside";
    o.matrix = mTranslation(V3f(50, 0, 0));
    EXPECT_FALSE(o.frustumCheck_allPointsInside(view)) << "wholly outside";
}

TEST(Obj, Colours)
{
    FacesCache cache;
    Obj o(&cache);
    struct Contrast
    {
        quint32 color, expected;
    } contrast[] = {
        {0x007000, 0x00FF00}, // dark, green byte 0x70: green marks
        {0x007100, 0xFF0000}, // dark, green byte 0x71: red marks
        {0xCCCCCC, 0x000000}, // light: black marks
        {0x000000, 0x00FF00},
    };
    for (const Contrast& c : contrast) {
        o.color = c.color;
        EXPECT_EQ(o.contrastColor(), c.expected) << std::hex << c.color;
    }

    o.color = 0x102030;
    o.selectedColor = 0x405060;
    struct Target
    {
        bool highlighted, selected, ignoreSel, ignoreHl;
        int style;
        quint32 expected;
    } target[] = {
        {false, false, false, false, 0, 0x102030}, {false, true, false, false, 0, 0x405060},
        {false, true, true, false, 0, 0x102030}, // selection ignored
        {true, false, false, false, 0, rgbLerp(0x102030, 0xFFFFFF, 128)},
        {true, false, false, false, 1, 0x102030}, // a highlight style keeps the colour
        {true, true, false, false, 0, rgbLerp(0x405060, 0xFFFFFF, 128)},
        {true, true, false, true, 0, 0x405060}, // highlight ignored
    };
    for (const Target& t : target) {
        o.highlighted = t.highlighted;
        o.selected = t.selected;
        Obj::highLightStyle = t.style;
        EXPECT_EQ(o.targetColor(t.ignoreSel, t.ignoreHl), t.expected);
    }
    Obj::highLightStyle = 0;
}
