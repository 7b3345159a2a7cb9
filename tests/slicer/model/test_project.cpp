/*
 * Drives a Project through naming, import, selection, picking, cloning and bounds, and compares
 * the state it is left in. Every test builds its own Project, so no scene is shared between them.
 * Objects are addressed by their index in the list, so the order of the addCube and addObj calls
 * fixes what later expectations refer to. Imports work in a temporary folder, and saved images
 * serve to compare a scene before and after a refused import.
 */
#include "projectfixtures.h"

#include "common/utils.h"
#include "tests/testutil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Reads the names in list order without refreshing them, so a test sees what the preceding calls
// left.
QStringList displayNames(const Project& p)
{
    QStringList r;
    for (const Obj& o : p.objects)
        r << o.displayName;
    return r;
}

// An OBJ file of one box 0..size (a flat box in y, so x decides the largest side).
QString writeBoxObj(const QTemporaryDir& dir, const QString& name, const QByteArray& size)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    const QByteArray s = size;
    // The size goes into the text as given, so the parser meets "500.01" or "2e7" itself and not a
    // reformatted number. Six quads join the eight corners; y and z end at 1, which leaves x the
    // largest side for the sizes used here.
    f.write("v 0 0 0\nv " + s + " 0 0\nv " + s + " 1 0\nv 0 1 0\nv 0 0 1\nv " + s + " 0 1\nv " + s
        + " 1 1\nv 0 1 1\n"
          "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\n");
    return path;
}

} // namespace

TEST(Project, DisplayNamesAreMadeUnique)
{
    Project p;
    addCube(p, 1, "a");
    addCube(p, 1, "b");
    addCube(p, 1, "a");
    EXPECT_EQ(displayNames(p), QStringList({"a(1)", "b", "a(2)"}));
    addCube(p, 1, "a");
    EXPECT_EQ(displayNames(p), QStringList({"a(1)", "b", "a(2)", "a(3)"}));
    // The number goes into displayName only; name keeps what the caller gave.
    EXPECT_EQ(p.objects[0].name, "a");
    p.objects[0].selected = true;
    p.objects[2].selected = true;
    // Removing 0 and 2 leaves "b" and the former "a(3)". With no second "a" left, the number is
    // dropped altogether instead of staying 3 or restarting at 1.
    p.removeSelected();
    p.updateObjNames();
    EXPECT_EQ(displayNames(p), QStringList({"b", "a"}));
    addCube(p, 1, "A");
    EXPECT_EQ(displayNames(p), QStringList({"b", "a", "A"})) << "names compare case-sensitively";
}

// Both ends of the range are inside it: 5 and 500 raise no question, 4.99 and 500.01 do. The
// answer is an index into the units, so 2 scales by 10 and 5 by 304.8, while an index outside the
// table leaves the scale at 1.
TEST(Project, UnitQuestionOutsideFiveToFiveHundred)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* size;
        int answer;
        bool asked;
        float scale;
    } cases[] = {
        {"4.99", 2, true, 10}, // cm
        {"5", 2, false, 1}, {"500", 4, false, 1}, {"500.01", 0, true, 0.001f}, // micron
        {"12", 4, false, 1}, // inside the range: no question, inches not applied
        {"600", 5, true, 304.8f}, // foot
        {"2", -1, true, 1}, // cancelled
        {"2", 6, true, 1}, // beyond the table
    };
    for (const Case& c : cases) {
        Project p;
        int asked = 0;
        // The counter tells a question not asked from an answer without effect: "12" and the
        // cancelled "2" both end at scale 1, but only the second may get here.
        p.askLengthUnit = [&] {
            ++asked;
            return c.answer;
        };
        Obj* o = p.addObj(writeBoxObj(dir, QString("m%1.obj").arg(c.size), c.size), true, false);
        EXPECT_EQ(asked, c.asked ? 1 : 0) << c.size;
        // Elements 0 and 10 are the x and z scale on the diagonal: the unit has to stretch the
        // model evenly, not just along its largest side.
        EXPECT_FLOAT_EQ(o->matrix.e[0], c.scale) << c.size;
        EXPECT_FLOAT_EQ(o->matrix.e[10], c.scale) << c.size;
        EXPECT_TRUE(sameMatrix(o->animMatrix, o->matrix));
        // Only the last suffix is cut from the file name: "m4.99.obj" becomes "m4.99", not "m4".
        EXPECT_EQ(o->name, QString("m%1").arg(c.size));
        EXPECT_TRUE(o->selected);
    }
}

TEST(Project, FailedImportLeavesProjectAsItWas)
{
    QTemporaryDir dir;
    Project p;
    // The cube shares its name with the file below, so an object left over from the failed import
    // would also show as a number in this one's displayName.
    addCube(p, 1, "broken");
    const QByteArray before = p.saveToStr(true);
    // The file is not created, so the import has nothing to read.
    EXPECT_NE(thrownText([&] { p.addObj(dir.filePath("broken.stl"), true, true); }), "<no error>");
    EXPECT_EQ(p.objects.size(), 1);
    EXPECT_EQ(p.objects[0].displayName, "broken");
    EXPECT_EQ(p.saveToStr(true), before);
}

// A model is placed only where a project file may hold it, within ten kilometres once its length unit is
// applied, so that every scene saved opens again; the scene stays as it was.
TEST(Project, ModelsArePlacedOnlyWithinTenKilometres)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* size;
        int unit; // the answer to the length-unit question
        bool refused;
    } cases[] = {
        {"2e7", 0, false}, // twenty metres in micrometres
        {"9999999", 1, false}, // a millimetre within
        {"10000002", 1, true}, // two beyond
        {"40000", 5, true}, // 40000 feet: twelve kilometres
        {"1e30", 0, true}, // beyond even in micrometres
    };
    // Every size here is above 500, so the question is asked and the unit counts towards the limit
    // of 1e7 mm: 2e7 * 0.001 is 20000 and passes, 40000 * 304.8 is 12192000 and does not.
    for (const Case& c : cases) {
        Project p;
        addCube(p, 1, "kept");
        p.askLengthUnit = [&] { return c.unit; };
        const QByteArray before = p.saveToStr(false);
        const QString path = writeBoxObj(dir, QString("m%1.obj").arg(c.size), c.size);
        EXPECT_EQ(thrownText([&] { p.addObj(path, true, false); }),
            c.refused ? "The model reaches farther than 10 km: no printer holds it." : "<no error>")
            << c.size;
        if (c.refused) {
            EXPECT_EQ(p.saveToStr(false), before) << c.size;
            continue;
        }
        Project q;
        EXPECT_EQ(thrownText([&] { q.loadFromFileImage(p.saveToStr(false)); }), "<no error>") << c.size;
    }
}

// A corner nearer to 0 than any model holds (1e-30 mm) is read as 0, -0 and 2e-30 as they are: the file
// the scene is saved to opens again.
TEST(Project, CornersNearerToZeroThanAnyModelAreReadAsZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tiny.stl");
    const float subnormal = std::numeric_limits<float>::denorm_min();
    fileWrite(
        path, binaryStl("solid tiny", {makeFace(V3f(1e-35f, 0, 0), V3f(10, -0.0f, 2e-30f), V3f(0, 10, subnormal))}));
    Project p;
    const Face& f = p.addObj(path, false, false)->faces->faces[0];
    QVector<float> values(9); // the nine corner floats
    // Relies on the three corners of a Face lying one after another as nine floats without gaps.
    std::memcpy(values.data(), &f.p0.x, 9 * sizeof(float));
    int negativeZeros = 0;
    for (float v : values) {
        EXPECT_TRUE(v == 0 || std::fabs(v) >= 1e-30f) << v;
        // -0 equals 0, so only the sign bit tells them apart. One negative zero means the -0
        // survived and the two tiny positive values became plain 0.
        negativeZeros += v == 0 && std::signbit(v);
    }
    EXPECT_TRUE(values.contains(2e-30f));
    EXPECT_EQ(negativeZeros, 1);
    Project q;
    EXPECT_EQ(thrownText([&] { q.loadFromFileImage(p.saveToStr(false)); }), "<no error>");
}

TEST(Project, SelectionAndBounds)
{
    Project p;
    addCube(p, 2, "a", V3f(10, 0, 0));
    addCube(p, 2, "b", V3f(-10, 0, 0));
    // All three corners coincide, so this mesh has one triangle but no extent.
    Faces flat = meshOf({makeFace(V3f(1, 1, 1), V3f(1, 1, 1), V3f(1, 1, 1))});
    p.addObj(flat, "point", false);

    EXPECT_EQ(p.calcBounds(1), TarnAABBox3()) << "nothing selected";
    p.objects[2].selected = true;
    EXPECT_EQ(p.calcBounds(1), TarnAABBox3()) << "a single point is skipped";
    p.objects[0].selected = true;
    // Were the point at (1, 1, 1) counted, the box would begin at x = 1 instead of 9.
    EXPECT_EQ(p.selectionBounds(), TarnAABBox3(V3f(9, 0, -1), V3f(11, 2, 1)));
    EXPECT_EQ(p.calcBounds(0), TarnAABBox3(V3f(-11, 0, -1), V3f(-9, 2, 1)));
    EXPECT_EQ(p.calcBounds(2), TarnAABBox3(V3f(-11, 0, -1), V3f(11, 2, 1)));
    EXPECT_EQ(p.selectionIndices(), QVector<int>({0, 2}));
    // Twelve triangles for each of the two cubes and one for the point.
    EXPECT_EQ(p.triangleCount(), 25);

    p.saveSelection();
    p.objects[2].selected = false;
    p.objects[2].selected = true;
    p.removeSelected(); // removes 0 and 2
    ASSERT_EQ(p.objects.size(), 1);
    // The selection is kept as indices, not as objects: "b" was not selected when it was saved,
    // but it has moved up to index 0 and is selected now.
    p.restoreSelection();
    EXPECT_TRUE(p.objects[0].selected) << "index 0 is restored, index 2 is beyond the list";
    EXPECT_EQ(p.selection().size(), 1);
}

// The two points give the ray's start and a further point on it, not a direction.
TEST(Project, PickingPrefersNearestAndEarlierOnTies)
{
    Project p;
    V3f hit, normal;
    EXPECT_EQ(p.rayIntersect('o', V3f(0, 10, 0), V3f(0, -10, 0), hit, normal), -1);
    EXPECT_EQ(p.rayIntersect('s', V3f(0, 10, 0), V3f(0, -10, 0), hit, normal), -1) << "no bars";
    addCube(p, 2, "low");
    addCube(p, 2, "twin");
    addCube(p, 2, "high", V3f(0, 3, 0));
    EXPECT_EQ(p.rayIntersect('o', V3f(0, 10, 0), V3f(0, -10, 0), hit, normal), 2);
    EXPECT_EQ(p.rayIntersect('o', V3f(0, -10, 0), V3f(0, 10, 0), hit, normal), 0) << "tie: the earlier";
    p.objects[2].selected = true;
    // 'q' passes over selected objects: "high" is skipped although it is nearer, and the tie
    // between the other two goes to index 0.
    EXPECT_EQ(p.rayIntersect('q', V3f(0, 10, 0), V3f(0, -10, 0), hit, normal), 0);
    const RayIntersection r = p.rayIntersect('p', V3f(0, 10, 0), V3f(0, -10, 0));
    EXPECT_EQ(r.index, 2);
    EXPECT_EQ(r.what, 'o');
    // "high" stands on y = 3 and is 2 tall, so a ray from y = 10 meets its top at 5.
    EXPECT_NEAR(r.distance, 5, 1e-5);
    const RayIntersection none = p.rayIntersect('o', V3f(50, 10, 0), V3f(50, -10, 0));
    EXPECT_EQ(none.index, -1);
    EXPECT_EQ(none.what, 0);
    EXPECT_EQ(none.normal, V3f(1, 0, 0));

    p.supportBars.append(SupportBar(V3f(20, 0, 0), V3f(20, 5, 0), {}, 1, 0.4f));
    p.supportBars.append(SupportBar(V3f(30, 0, 0), V3f(30, 5, 0), {}, 1, 0.4f));
    // The bars went straight into the list after an 's' pick had run without them, so the flag is
    // cleared by hand.
    p.supportFacesValid = false;
    EXPECT_EQ(p.rayIntersect('s', V3f(30, 2, 10), V3f(30, 2, -10), hit, normal), 1);
    // The index counts bars, not objects, and the hit lies half the thickness of 1 from the axis.
    EXPECT_NEAR(hit.z, 0.5f, 1e-5);
}

TEST(Project, CloningAndCopyDrag)
{
    Project p;
    Obj& a = addCube(p, 2, "a");
    p.supportBars.append(SupportBar(V3f(0, 0, 0), V3f(0, 1, 0), p.objects.cbegin(), 1, 0.4f));
    const int c = p.cloneObj(0, true);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(p.objects[1].faces, a.faces);
    // The mesh is shared but the uid is not, since bars name their owner by uid.
    EXPECT_NE(p.objects[1].uid, a.uid);
    EXPECT_EQ(displayNames(p), QStringList({"a(1)", "a(2)"}));
    EXPECT_EQ(p.supportBars.size(), 1) << "bars are not cloned";

    // Not moved: nothing but the names changes.
    p.selectAll();
    p.cloneSelectedForMove();
    EXPECT_EQ(p.objects.size(), 2);

    // Object 0 dragged by 10 in x, its bar updated along.
    Obj& src = p.objects[0];
    src.matrix = mTranslation(V3f(10, 0, 0));
    p.updateSupportBars(src);
    // selectAll took in both objects; without this line object 1 would still be part of the copy.
    p.objects[1].selected = false;
    p.cloneSelectedForMove();
    ASSERT_EQ(p.objects.size(), 3);
    EXPECT_FALSE(p.objects[0].selected);
    EXPECT_TRUE(p.objects[0].matrix.isIdentity()) << "the source goes back";
    EXPECT_TRUE(p.objects[2].selected);
    EXPECT_EQ(p.objects[2].matrix.e[12], 10) << "the clone stays where it was dragged";
    // Unlike cloneObj, a copy drag duplicates the bars: the old one returns to x = 0 with the
    // source, the new one stays at 10 with the clone.
    ASSERT_EQ(p.supportBars.size(), 2);
    EXPECT_EQ(p.supportBars[0].ownerId, p.objects[0].uid);
    EXPECT_EQ(p.supportBars[0].a, V3f(0, 0, 0));
    EXPECT_EQ(p.supportBars[1].ownerId, p.objects[2].uid);
    EXPECT_EQ(p.supportBars[1].a, V3f(10, 0, 0));
    EXPECT_EQ(displayNames(p), QStringList({"a(1)", "a(2)", "a(3)"}));
}

TEST(Project, ObjListViewCrcFollowsWhatTheListShows)
{
    Project p;
    EXPECT_EQ(p.objListViewCrc(), 0u);
    addCube(p, 2, "a");
    quint32 last = p.objListViewCrc();
    // The changes pile up on one object, so each checksum is compared with the one just before it,
    // not with that of the untouched cube.
    const std::function<void(Obj&)> changes[] = {
        [](Obj& o) { o.selected = true; },
        [](Obj& o) { o.color = 0x112233; },
        [](Obj& o) { o.toolHead = 1; },
        [](Obj& o) { o.hidden = true; },
        [](Obj& o) { o.displayName = "other"; },
    };
    for (const auto& change : changes) {
        change(p.objects[0]);
        const quint32 now = p.objListViewCrc();
        EXPECT_NE(now, last);
        last = now;
    }
    p.objects[0].matrix = mTranslation(V3f(5, 0, 0));
    EXPECT_EQ(p.objListViewCrc(), last) << "moving is not shown in the list";
}

TEST(Project, WorldFacesAndBoxRefresh)
{
    Project p;
    addCube(p, 2, "a", V3f(5, 0, 0));
    addCube(p, 2, "b", V3f(-5, 0, 0)).selected = true;
    p.objects[1].hidden = true;
    const Faces all = p.transformedFaces(true, false);
    ASSERT_EQ(all.faces.size(), 24) << "hidden objects are included";
    EXPECT_EQ(all.calcAABB(), TarnAABBox3(V3f(-6, 0, -1), V3f(6, 2, 1)));
    // The second flag limits the faces to selected objects, here the hidden "b" at x = -5.
    EXPECT_EQ(p.transformedFaces(true, true).calcAABB(), TarnAABBox3(V3f(-6, 0, -1), V3f(-4, 2, 1)));

    p.objects[0].matrix.e[12] = 50;
    p.objects[1].matrix.e[12] = 50;
    // Even with no time to spend one box is done, so repeated calls get through the list.
    p.refreshWorldBBs(0); // the time is spent after the first box
    EXPECT_TRUE(p.objects[0].worldBBvalid());
    EXPECT_FALSE(p.objects[1].worldBBvalid());
    p.refreshWorldBBs(10);
    EXPECT_TRUE(p.objects[1].worldBBvalid());
}
