#include "projectfixtures.h"

#include <gtest/gtest.h>

namespace {

V3f translationOf(const Obj& o) { return V3f(o.matrix.e[12], o.matrix.e[13], o.matrix.e[14]); }

} // namespace

TEST(Placement, CollisionCountsTouching)
{
    Project p;
    Obj& a = addCube(p, 2, "a");
    Obj& b = addCube(p, 2, "b", V3f(2, 0, 0));
    EXPECT_TRUE(objCollision(a, b)) << "face to face";
    b.matrix = mTranslation(V3f(2.001f, 0, 0));
    EXPECT_FALSE(objCollision(a, b));
    EXPECT_FALSE(p.hasCollision(0, 1));
    b.matrix = mTranslation(V3f(2, 0, 0));
    EXPECT_TRUE(p.hasCollision(0, 5)) << "a last index beyond the list";
    EXPECT_FALSE(p.hasCollision(0, 0)) << "only itself";
    EXPECT_FALSE(p.hasCollision(7, 1)) << "no such object";
    EXPECT_FALSE(p.hasCollision(p.objects.begin(), {p.objects.begin()})) << "not with itself";
}

TEST(Placement, RestrictedMovesAndReposition)
{
    Project p;
    Obj& o = addCube(p, 2, "a", V3f(0, 5, 0));
    o.transformWithRestriction(mTranslation(V3f(995, 0, 0)));
    EXPECT_EQ(translationOf(o), V3f(995, 5, 0)) << "bottom centre at about 995.01";
    o.startMatrix = o.matrix;
    o.transformWithRestriction(mTranslation(V3f(0, 0, 200)));
    EXPECT_EQ(translationOf(o), V3f(995, 5, 0)) << "1000 or more from the origin: ignored";
    o.transformWithRestriction(mTranslation(V3f(-1995, 0, 0)));
    EXPECT_EQ(translationOf(o), V3f(995, 5, 0)) << "exactly 1000 is ignored too";

    o.matrix = mTranslation(V3f(0, 5, 0));
    o.startMatrix = mTranslation(V3f(1, 1, 1)); // must stay: nothing moves
    o.reposition(V3f(0, 5, 0));
    EXPECT_TRUE(sameMatrix(o.startMatrix, mTranslation(V3f(1, 1, 1))));

    o.startMatrix = o.matrix;
    o.reposition(V3f(3, 0, 4));
    EXPECT_EQ(o.bottomCenter(), V3f(3, 0, 4));
    EXPECT_TRUE(sameMatrix(o.startMatrix, o.matrix));
}

TEST(Placement, RealignAllPutsCubesSideBySideCentred)
{
    Project p;
    p.workareaCenter = V2f(100, 50);
    addCube(p, 20, "a", V3f(-300, 7, 20));
    addCube(p, 20, "b", V3f(0, 0, 0));
    p.realignAll();
    const TarnAABBox3 a = p.objects[0].worldBB(), b = p.objects[1].worldBB();
    EXPECT_FLOAT_EQ(b.min.x - a.max.x, 5) << "5 mm apart, side by side in x";
    EXPECT_EQ(a.min.z, b.min.z);
    EXPECT_EQ(a.min.y, 0);
    EXPECT_EQ(b.min.y, 0);
    EXPECT_FLOAT_EQ((a.min.x + b.max.x) / 2, 100);
    EXPECT_FLOAT_EQ((a.min.z + a.max.z) / 2, 50);
}

TEST(Placement, RealignEdgeCases)
{
    {
        Project p; // one object goes to the bed centre
        p.workareaCenter = V2f(10, -10);
        addCube(p, 4, "a", V3f(50, 3, 50));
        p.realignLast();
        EXPECT_EQ(p.objects[0].bottomCenter(), V3f(10, 0, -10));
    }
    {
        // No free spot: every candidate beside the other cube lies 1000 or more from the origin, so
        // the move there is refused and the object still overlaps; it ends at the bed centre.
        Project p;
        addCube(p, 10, "small");
        addCube(p, 2000, "huge", V3f(30, 0, 0));
        p.realignLast();
        EXPECT_EQ(p.objects[1].bottomCenter(), V3f(0, 0, 0));
        EXPECT_TRUE(objCollision(p.objects[0], p.objects[1]));
    }
    {
        Project p; // only the selected are placed around the others
        addCube(p, 10, "a");
        addCube(p, 10, "b", V3f(3, 0, 0)).selected = true;
        p.realignSel();
        EXPECT_EQ(translationOf(p.objects[0]), V3f(0, 0, 0));
        EXPECT_EQ(p.objects[1].bottomCenter(), V3f(15, 0, 0));
        p.selectAll();
        p.workareaCenter = V2f(40, 0);
        p.realignSel();
        const TarnAABBox3 all = p.calcBounds(2);
        EXPECT_FLOAT_EQ((all.min.x + all.max.x) / 2, 40) << "everything selected: also centred";
    }
}

TEST(Placement, GroupedKeepsRelativePositionsAndLandsOnBed)
{
    Project p;
    addCube(p, 10, "placed");
    addCube(p, 2, "g1", V3f(100, 4, 100)).selected = true;
    addCube(p, 2, "g2", V3f(104, 6, 101)).selected = true;
    const M44f start1 = p.objects[1].startMatrix;
    p.realignSelGrouped();
    const V3f d1 = translationOf(p.objects[1]), d2 = translationOf(p.objects[2]);
    EXPECT_EQ(d2 - d1, V3f(4, 2, 1));
    EXPECT_EQ(p.objects[1].worldBB().min.y, 0) << "the group's lowest point on the bed";
    EXPECT_FALSE(objCollision(p.objects[0], p.objects[1]));
    EXPECT_FALSE(objCollision(p.objects[0], p.objects[2]));
    EXPECT_TRUE(sameMatrix(p.objects[1].startMatrix, start1)) << "direct moves leave startMatrix";
}

TEST(Placement, CentringAndBedCentreCarryBars)
{
    Project p;
    addCube(p, 2, "a", V3f(10, 0, 0));
    auto owner = p.objects.cbegin();
    p.addSupportBar(V3f(10, 0, 0), V3f(10, 1, 0), 1, owner);
    p.centerAll();
    EXPECT_EQ(translationOf(p.objects[0]), V3f(0, 0, 0));
    EXPECT_EQ(p.supportBars[0].a, V3f(0, 0, 0));

    const M44f before = p.objects[0].matrix;
    p.setWorkareaCenter(V2f(0, 0));
    EXPECT_TRUE(sameMatrix(p.objects[0].matrix, before));
    p.setWorkareaCenter(V2f(5, -5));
    EXPECT_EQ(translationOf(p.objects[0]), V3f(5, 0, -5));
    EXPECT_EQ(p.supportBars[0].a, V3f(5, 0, -5));
    EXPECT_EQ(p.workareaCenter, V2f(5, -5));

    addCube(p, 2, "b", V3f(20, 3, 0)).selected = true;
    p.centerSel();
    EXPECT_EQ(translationOf(p.objects[1]), V3f(5, 3, -5)) << "heights stay";
    EXPECT_EQ(translationOf(p.objects[0]), V3f(5, 0, -5));
}
