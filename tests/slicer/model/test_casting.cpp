// Casting support bars against a project's objects and the bed, and generating them automatically.

#include "projectfixtures.h"
#include "tests/testutil.h"
#include "topofixtures.h"

#include "slicer/model/Project.h"

#include <gtest/gtest.h>

namespace {

// A bar record naming the given object as its owner, as the support editor prepares one.
SupportBar ownedBy(const Obj& o)
{
    SupportBar b;
    b.ownerId = o.uid;
    b.ownerMatrix = o.matrix;
    return b;
}

// A slab from x, z = -2 .. 2 / -5 .. 5 whose underside is the steep plane y = 30 + 10 x.
Obj& addSteepSlab(Project& p)
{
    Faces m = boxMesh(V3f(-2, 0, -5), V3f(2, 5, 5));
    Obj* o = p.addObj(m, "slab", false);
    M44f shear = identityM44f();
    shear.e[1] = 10; // y += 10 x
    shear.e[13] = 30;
    o->matrix = o->startMatrix = o->animMatrix = shear;
    return *o;
}

} // namespace

class VerticalCast : public testing::Test
{
protected:
    Project p;
    Obj* far = nullptr;
    void SetUp() override { far = &addCube(p, 10, "far", V3f(100, 0, 100)); }
};

TEST_F(VerticalCast, ToTheEmptyBed)
{
    SupportBar bar = ownedBy(*far);
    ASSERT_TRUE(p.castVerticalSupportBar(V3f(3, 10, 4), V3f(0, -1, 0), 1.8f, bar));
    EXPECT_EQ(bar.a, V3f(3, 0, 4));
    EXPECT_EQ(bar.b, V3f(3, 10, 4));
    EXPECT_FALSE(bar.footContact);
    EXPECT_TRUE(bar.headContact);
    EXPECT_FLOAT_EQ(bar.tipLength, 0.4f);
    EXPECT_EQ(bar.ownerId, far->uid);
    for (const V3f& c : bar.footQuad)
        EXPECT_EQ(c.y, 0);
}

struct RefusalRow
{
    const char* name;
    V3f point, dir;
    bool owned;
};

class VerticalCastRefusal : public VerticalCast, public testing::WithParamInterface<RefusalRow>
{
};

TEST_P(VerticalCastRefusal, LeavesTheBarAlone)
{
    const RefusalRow& r = GetParam();
    SupportBar bar = r.owned ? ownedBy(*far) : SupportBar();
    const qint32 owner = bar.ownerId;
    EXPECT_FALSE(p.castVerticalSupportBar(r.point, r.dir, 1.8f, bar));
    EXPECT_EQ(bar.ownerId, owner);
    EXPECT_TRUE(bar.shaftMesh.faces.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, VerticalCastRefusal,
    testing::Values(RefusalRow {"AlmostLevelDirection", V3f(3, 10, 4), V3f(1, 0.00005f, 0), true},
        // upwards into empty space
        RefusalRow {"UpIntoNothing", V3f(3, 10, 4), V3f(0, 1, 0), true},
        RefusalRow {"TooCloseToTheBed", V3f(3, 0.05f, 4), V3f(0, -1, 0), true},
        // a bar to the bed must name its owner
        RefusalRow {"NoOwner", V3f(3, 10, 4), V3f(0, -1, 0), false},
        // starting inside the model
        RefusalRow {"InsideTheModel", V3f(100, 5, 100), V3f(0, -1, 0), true}),
    [](const testing::TestParamInfo<RefusalRow>& i) { return std::string(i.param.name); });

TEST_F(VerticalCast, FromAnOverhangOntoTheModelBelow)
{
    Faces shelf = boxMesh(V3f(-5, 20, -5), V3f(5, 22, 5));
    p.addObj(shelf, "shelf", false);
    Obj& below = addCube(p, 10, "below");
    SupportBar bar;
    ASSERT_TRUE(p.castVerticalSupportBar(V3f(1, 20, 1), V3f(0, -1, 0), 1.8f, bar));
    EXPECT_NEAR((bar.a - V3f(1, 10, 1)).len(), 0, 1e-4);
    EXPECT_EQ(bar.b, V3f(1, 20, 1));
    EXPECT_TRUE(bar.footContact);
    EXPECT_TRUE(bar.headContact);
    EXPECT_EQ(bar.ownerId, below.uid);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(bar.footQuad[i].y, 10, 1e-4);
        EXPECT_FLOAT_EQ(bar.headQuad[i].y, 20);
    }
}

TEST_F(VerticalCast, SamePointTwiceAppendsOneBar)
{
    const QList<Obj>::const_iterator owner = p.objects.cbegin();
    EXPECT_TRUE(p.addVerticalSupportBar(V3f(3, 10, 4), V3f(0, -1, 0), 1.8f, owner));
    EXPECT_FALSE(p.addVerticalSupportBar(V3f(3, 10, 4), V3f(0, -1, 0), 1.8f, owner));
    EXPECT_EQ(p.supportBars.size(), 1);
    EXPECT_FALSE(p.supportFacesValid);
}

TEST(FreeCast, LevelBarHasNoContacts)
{
    Project p;
    SupportBar bar;
    EXPECT_TRUE(p.castSupportBar(V3f(0, 5, 0), V3f(10, 5, 0), 1, bar, false));
    EXPECT_FALSE(bar.footContact);
    EXPECT_FALSE(bar.headContact);
    EXPECT_EQ(bar.b, V3f(10, 5, 0)); // q is the upper end when level
}

TEST(FreeCast, EndsAwayFromTheModelFloat)
{
    Project p;
    addCube(p, 10, "cube", V3f(50, 0, 0));
    SupportBar bar;
    EXPECT_TRUE(p.castSupportBar(V3f(0, 12, 0), V3f(1, 2, 0), 1, bar, false));
    EXPECT_EQ(bar.a, V3f(1, 2, 0));
    EXPECT_FLOAT_EQ(bar.tipLength, 0);
    EXPECT_FALSE(bar.footContact || bar.headContact);
    SupportBar forced;
    p.castSupportBar(V3f(0, 12, 0), V3f(1, 2, 0), 1, forced, true);
    EXPECT_TRUE(forced.headContact);
    EXPECT_TRUE(forced.footContact); // above the bed, so the rebuild keeps it
}

TEST(FreeCast, HeadTouchingTheModelTakesItsShape)
{
    Project p;
    Obj& slab = addSteepSlab(p);
    SupportBar bar;
    // the upper end lies on the steep underside; the head corners hit 20 apart
    EXPECT_FALSE(p.castSupportBar(V3f(0, 5, 0), V3f(0, 30, 0), 2, bar, false));
    EXPECT_TRUE(bar.headContact);
    EXPECT_EQ(bar.ownerId, slab.uid);
    EXPECT_FLOAT_EQ(bar.tipLength, 0.4f);
    // a gentle slab: the same bar is acceptable
    Project q;
    Faces m = boxMesh(V3f(-5, 30, -5), V3f(5, 32, 5));
    q.addObj(m, "flat", false);
    SupportBar ok;
    EXPECT_TRUE(q.castSupportBar(V3f(0, 5, 0), V3f(0, 30, 0), 2, ok, false));
    EXPECT_TRUE(ok.headContact);
}

TEST(AutoSupports, NoObjectsNoBars)
{
    Project p;
    p.supportBars.append(SupportBar(V3f(0, 0, 0), V3f(0, 5, 0), QList<Obj>::const_iterator(), 1, 0.4f));
    p.generateSupportBars(1.8f, 60, [] {});
    EXPECT_TRUE(p.supportBars.isEmpty());
}

TEST(AutoSupports, LedgeGetsBarsOnTheGrid)
{
    Project p;
    Faces ledge = boxMesh(V3f(0, 10, 0), V3f(10, 12, 10));
    Obj* o = p.addObj(ledge, "ledge", false);
    addCube(p, 6, "onBed", V3f(40, 0, 40)); // flat bottom on the bed: nothing under it
    p.generateSupportBars(1.8f, 60, [] {});
    ASSERT_EQ(p.supportBars.size(), 9);
    for (const SupportBar& b : p.supportBars) {
        EXPECT_EQ(b.ownerId, o->uid);
        EXPECT_EQ(b.a.y, 0);
        EXPECT_FLOAT_EQ(b.b.y, 10);
        const float i = b.a.x / 3.6f, k = b.a.z / 3.6f;
        EXPECT_NEAR(i, std::round(i), 1e-5);
        EXPECT_NEAR(k, std::round(k), 1e-5);
    }
}

// A stop asked for at some point of the work: where in it, as a share of the stop tests a whole run makes.
struct StopCase
{
    const char* name;
    double at;
};

class AutoSupportsStop : public testing::TestWithParam<StopCase>
{
};

// The generator gives up at the next of its stop tests, reports false, and the bars are the ones from before it.
TEST_P(AutoSupportsStop, LeavesTheBarsAsTheyWere)
{
    Project p;
    // A ball hanging in the air: the bottom of it needs some 200 bars.
    Faces ball = sphereMesh(V3f(0, 100, 0), 60, 60, 120);
    p.addObj(ball, "ball", false);
    const SupportBar byHand(V3f(50, 0, 50), V3f(50, 5, 50), QList<Obj>::const_iterator(), 1, 0.4f);
    p.supportBars << byHand;
    int tests = 0;
    ASSERT_TRUE(p.generateSupportBars(
        1.8f, 60, [] {}, [&] { return ++tests < 0; }));
    ASSERT_GT(p.supportBars.size(), 100);
    ASSERT_GT(tests, 100);

    p.supportBars.clear();
    p.supportBars << byHand;
    const int stopAt = std::max(1, int(tests * GetParam().at));
    int made = 0;
    EXPECT_FALSE(p.generateSupportBars(
        1.8f, 60, [] {}, [&] { return ++made >= stopAt; }));
    EXPECT_EQ(made, stopAt) << "the work went on after the stop";
    ASSERT_EQ(p.supportBars.size(), 1);
    EXPECT_EQ(p.supportBars[0].b, byHand.b);
    EXPECT_FALSE(p.supportFacesValid);
}

INSTANTIATE_TEST_SUITE_P(Table, AutoSupportsStop,
    testing::Values(StopCase {"AtTheStart", 0}, StopCase {"WhileFindingTheFacesDown", 0.02},
        StopCase {"WhileCastingBars", 0.6}, StopCase {"AtTheLastBar", 0.999}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjOperations, CutAndDecomposeWorkInWorldCoordinates)
{
    Project p;
    Faces two = boxMesh(V3f(0, 0, 0), V3f(2, 2, 2));
    two.append(boxMesh(V3f(5, 0, 0), V3f(7, 2, 2)));
    Obj* o = p.addObj(two, "two", false);
    o->matrix = mTranslation(V3f(0, 100, 0));
    const QList<Faces> shells = o->decompose();
    ASSERT_EQ(shells.size(), 2);
    for (const Faces& s : shells)
        EXPECT_GE(s.calcAABB().min.y, 100);
    QString error;
    const QList<Faces> halves = o->cutByPlane(TarnPlaneT<float>(101, V3f(0, 1, 0)), &error);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(halves.size(), 2);
    float a = 0, b = 0;
    ASSERT_TRUE(isClosedMesh(halves[0], &a));
    ASSERT_TRUE(isClosedMesh(halves[1], &b));
    EXPECT_NEAR(a, 8, 1e-3);
    EXPECT_NEAR(b, 8, 1e-3);
    EXPECT_EQ(o->faces->faces.size(), 24); // the object itself is unchanged
}
