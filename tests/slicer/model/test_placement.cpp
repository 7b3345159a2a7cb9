#include "projectfixtures.h"
#include "tools/meshshapes.h"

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

// ---- The margin between arranged neighbours ----

namespace {

// A model of a plate: a box of w by l (x by z) and h high, or an upright cylinder of diameter w (l = w).
struct Model
{
    float w, l, h;
    bool round;
};

struct Plate
{
    std::string name;
    std::vector<Model> models;
};

Obj& addModel(Project& p, const Model& m, const V3f& at)
{
    return addMeshAt(p,
        m.round ? meshshapes::roundSolid(m.w / 2, m.w / 2, m.h, 24)
                : boxMesh(V3f(-m.w / 2, 0, -m.l / 2), V3f(m.w / 2, m.h, m.l / 2)),
        "m", at);
}

// How far apart two boxes stand in the bed plane: the larger of the gaps along x and z (below 0: they overlap).
// The arrangement keeps the margin along one axis at least, and then every point of one box is that far from the
// other.
float gapInPlane(const TarnAABBox3& a, const TarnAABBox3& b)
{
    return std::max(std::max(a.min.x - b.max.x, b.min.x - a.max.x), std::max(a.min.z - b.max.z, b.min.z - a.max.z));
}

constexpr float keptMargin = 4.99f; // the 5 mm margin, less what rounding may take

// Three to six boxes and cylinders of mixed sizes, 5 to 60 mm across and 2 to 30 mm high, from a fixed seed.
std::vector<Plate> plates()
{
    std::vector<Plate> r {
        // Three models arranged by the command-line slicer: the flat box ended 0.1 mm beside the 25 mm box.
        {"BoxCubeAndFlatBox", {{25, 25, 25, false}, {15.2f, 15.2f, 15.2f, false}, {26, 26, 5, false}}},
    };
    quint32 seed = 143;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(n));
    };
    for (int i = 0; i < 40; ++i) {
        Plate p {"Seeded" + std::to_string(i), {}};
        const int n = 3 + next(4);
        for (int k = 0; k < n; ++k) {
            const bool round = next(3) == 0;
            const float w = 5 + next(551) / 10.0f;
            p.models.push_back({w, round ? w : 5 + next(551) / 10.0f, 2 + next(29) * 1.0f, round});
        }
        r.push_back(p);
    }
    return r;
}

// Every way the window, the command-line slicer and the tools arrange models.
enum class WayIn {
    All, // the Realign button with nothing selected; the command-line slicer with several models
    OneAtATime, // each file added on its own
    Multiply, // every model of an arranged plate made three times over
    AllSelected, // the Realign button with everything selected
    SomeSelected, // the pieces of a cut or a split, arranged around the rest
    Group, // several files opened or dropped at once, placed as in their files
};

struct WayCase
{
    const char* name;
    WayIn way;
};

void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

class Margin : public ::testing::TestWithParam<WayCase>
{
};

TEST_P(Margin, ArrangedModelsKeepItFromEveryOther)
{
    for (const Plate& plate : plates()) {
        SCOPED_TRACE(plate.name);
        Project p;
        p.workareaCenter = V2f(125, -3);
        const int n = int(plate.models.size());
        const int half = (n + 1) / 2;
        // Objects that the way in arranged; the others were arranged before it.
        int firstMoved = 0;
        switch (GetParam().way) {
        case WayIn::All:
            for (const Model& m : plate.models)
                addModel(p, m, V3f(0, 3, 0));
            p.realignAll();
            break;
        case WayIn::OneAtATime:
            for (const Model& m : plate.models) {
                addModel(p, m, V3f(0, 0, 0));
                p.realignLast();
            }
            break;
        case WayIn::Multiply:
            // As the window's Multiply: a copy of each selected model, then the next round.
            for (const Model& m : plate.models)
                addModel(p, m, V3f()).selected = true;
            p.realignAll();
            for (int round = 1; round < 3; ++round)
                for (int i = 0; i < n; ++i) {
                    const int copy = p.cloneObj(i, true);
                    p.realignLast();
                    p.objects[copy].selected = true;
                }
            break;
        case WayIn::AllSelected:
            for (const Model& m : plate.models)
                addModel(p, m, V3f(7, 0, 7)).selected = true;
            p.realignSel();
            break;
        case WayIn::SomeSelected:
            for (int i = 0; i < half; ++i)
                addModel(p, plate.models[size_t(i)], V3f());
            p.realignAll();
            for (int i = half; i < n; ++i)
                addModel(p, plate.models[size_t(i)], V3f(125, 0, -3)).selected = true;
            p.realignSel();
            firstMoved = half;
            break;
        case WayIn::Group: {
            for (int i = 0; i < half; ++i)
                addModel(p, plate.models[size_t(i)], V3f());
            p.realignAll();
            // The group's members stand 1 mm apart in a row, as a user exported them: they keep that.
            float x = 300;
            for (int i = half; i < n; ++i) {
                const Model& m = plate.models[size_t(i)];
                addModel(p, m, V3f(x + m.w / 2, 2, 40)).selected = true;
                x += m.w + 1;
            }
            const V3f first = translationOf(p.objects[half]);
            p.realignSelGrouped();
            const V3f moved = translationOf(p.objects[half]) - first;
            EXPECT_NE(moved, V3f());
            x = 300;
            for (int i = half; i < n; ++i) {
                const Model& m = plate.models[size_t(i)];
                EXPECT_LT((translationOf(p.objects[i]) - (V3f(x + m.w / 2, 2, 40) + moved)).len(), 1e-3f)
                    << "member " << i;
                x += m.w + 1;
            }
            TarnAABBox3 group = p.objects[half].worldBB();
            for (int i = half; i < n; ++i)
                group = group.united(p.objects[i].worldBB());
            for (int j = 0; j < half; ++j)
                EXPECT_GE(gapInPlane(group, p.objects[j].worldBB()), keptMargin) << "the group and model " << j;
            continue;
        }
        }
        for (int i = firstMoved; i < p.objects.size(); ++i)
            for (int j = 0; j < p.objects.size(); ++j)
                if (j != i && (j < firstMoved || j > i)) {
                    EXPECT_GE(gapInPlane(p.objects[i].worldBB(), p.objects[j].worldBB()), keptMargin)
                        << "models " << i << " and " << j;
                }
    }
}

const WayCase wayCases[] = {
    {"RealignAll", WayIn::All},
    {"AddedOneAtATime", WayIn::OneAtATime},
    {"Multiplied", WayIn::Multiply},
    {"RealignAllSelected", WayIn::AllSelected},
    {"PiecesAroundTheRest", WayIn::SomeSelected},
    {"GroupOfFiles", WayIn::Group},
};
INSTANTIATE_TEST_SUITE_P(WaysIn, Margin, ::testing::ValuesIn(wayCases),
    [](const ::testing::TestParamInfo<WayCase>& i) { return std::string(i.param.name); });

// A plate whose nearest free spots kept the margin already stands where it stood.
TEST(Placement, PlateThatKeptTheMarginStaysPut)
{
    Project p;
    addCube(p, 20, "a", V3f(0, 4, 9));
    addCube(p, 10, "b", V3f(3, 0, 0));
    addCube(p, 30, "c", V3f(-8, 0, 1));
    p.realignAll();
    // b right of a, c left of it (the first of the spots as near as the one in front), the row centred.
    EXPECT_EQ(p.objects[0].bottomCenter(), V3f(10, 0, 0));
    EXPECT_EQ(p.objects[1].bottomCenter(), V3f(30, 0, 0));
    EXPECT_EQ(p.objects[2].bottomCenter(), V3f(-20, 0, 0));
}

} // namespace
