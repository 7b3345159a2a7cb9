// Editing objects with the left button in a real view: selection by click, the move's threshold, axis lock,
// auto-drop and 1000-unit limit, the rotate snap, dropping a face onto the bed, and the undo steps left behind.

#include "viewertest.h"

#include "slicer/model/SelectionTransform.h"

namespace {

constexpr float kDeg = 3.14159265f / 180;

V3f translationOf(const M44f& m) { return V3f(m.e[12], m.e[13], m.e[14]); }

// The turn of the object's y axis about world X, radians, unsigned.
float turnAboutX(const M44f& m) { return std::atan2(std::fabs(m.e[6]), m.e[5]); }

class Editing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w = std::make_unique<ViewerTestWindow>(ViewPath::Desktop);
        ASSERT_TRUE(w->showAndWait());
    }
    GlViewer& v() { return *w->viewer; }
    QPoint at(const V3f& p) const { return pixelOf(w->viewer->camera, p, w->width(), w->height()); }
    Obj& box(int i) { return w->project.objects[i]; }

    std::unique_ptr<ViewerTestWindow> w;
};

// ---- Selection by click ----

struct ClickCase
{
    const char* label;
    Qt::KeyboardModifiers mods;
    bool aBefore, bBefore; // selected before the click on b
    bool aAfter, bAfter;
};

const ClickCase kClickCases[] = {
    // a plain click selects the object alone
    {"plain", Qt::NoModifier, true, false, false, true},
    // Ctrl toggles: on and off
    {"ctrl on", Qt::ControlModifier, true, false, true, true},
    {"ctrl off", Qt::ControlModifier, true, true, true, false},
    // Shift adds
    {"shift", Qt::ShiftModifier, true, false, true, true},
    // Alt at the press counts as no modifier, also together with Ctrl
    {"alt", Qt::AltModifier, true, false, false, true},
    {"alt ctrl", Qt::AltModifier | Qt::ControlModifier, true, false, false, true},
};

using ClickSelect = ViewDesktopCaseTest<ClickCase>;

TEST_P(ClickSelect, SelectsWithoutAnUndoStep)
{
    const ClickCase& c = param();
    w->addBox(V3f(30, 30, 30), V3f(-40, 0, 0), c.aBefore);
    w->addBox(V3f(30, 30, 30), V3f(40, 0, 0), c.bBefore);
    w->project.updateObjNames();
    v().setEditMode(emMove); // a click also starts a move that must not count
    const QPoint onB = pixelOf(v().camera, V3f(40, 15, 15), w->width(), w->height());
    w->click(onB, c.mods);
    saveScreen(w->frame());
    EXPECT_EQ(w->project.objects[0].selected, c.aAfter);
    EXPECT_EQ(w->project.objects[1].selected, c.bAfter);
    EXPECT_TRUE(w->undoCaptions.isEmpty());
    EXPECT_EQ(v().mouseOp, 0);
    // The object list follows a click that selects an unselected object.
    const bool selecting = !c.bBefore && (c.mods == Qt::NoModifier || (c.mods & Qt::AltModifier));
    EXPECT_EQ(w->listSelections, selecting ? QStringList {"box(2)"} : QStringList());
}

INSTANTIATE_CASES(ClickSelect, kClickCases);

// ---- Move ----

TEST_F(Editing, ShiftMoveWaitsFivePixelsThenKeepsOneAxis)
{
    w->addBox(V3f(40, 40, 40), V3f(0, 0, 0), true);
    v().setEditMode(emMove);
    const QPoint p = at(V3f(-12, 40, 10)); // the top face, away from the gizmo
    w->press(p, Qt::ShiftModifier);
    ASSERT_EQ(v().mouseOp, 2);
    w->drag(p + QPoint(3, 1), Qt::ShiftModifier); // 4 pixels: no axis yet
    EXPECT_EQ(translationOf(box(0).matrix), V3f(0, 0, 0));
    EXPECT_EQ(v().opAxis, -1);
    w->drag(p + QPoint(25, 3), Qt::ShiftModifier); // mostly sideways: X
    EXPECT_EQ(v().opAxis, 0);
    w->drag(p + QPoint(25, 20), Qt::ShiftModifier); // the later pull towards the camera is ignored
    const V3f t = translationOf(box(0).matrix);
    saveScreen(w->frame());
    EXPECT_GT(std::fabs(t.x), 5);
    EXPECT_EQ(t.y, 0);
    EXPECT_EQ(t.z, 0);
    EXPECT_EQ(w->editMove, t);
    w->release(p + QPoint(25, 20), Qt::ShiftModifier);
    EXPECT_EQ(w->undoCaptions, QStringList {"Move"});
    EXPECT_EQ(w->clearEditsCalls, 1);
}

struct DropCase
{
    const char* label;
    bool autoDrop;
    float startHeight; // of the box's bottom
};

const DropCase kDropCases[] = {
    // with auto-drop a floating box comes down onto the bed
    {"auto drop", true, 10},
    // without it the drag plane faces the camera: pulling up lifts the box off the bed
    {"free", false, 0},
};

using MoveDrop = ViewDesktopCaseTest<DropCase>;

TEST_P(MoveDrop, RestsOnTheBedOnlyWithAutoDrop)
{
    const DropCase& c = param();
    w->autoDropOn = c.autoDrop;
    w->addBox(V3f(40, 40, 40), V3f(0, c.startHeight, 0), true);
    v().setEditMode(emMove);
    const QPoint p = pixelOf(v().camera, V3f(0, c.startHeight + 20, 20), w->width(), w->height()); // the front
    w->press(p);
    w->drag(p + QPoint(10, -20));
    w->release(p + QPoint(10, -20));
    saveScreen(w->frame());
    const TarnAABBox3 b = w->project.selectionBounds();
    if (c.autoDrop) {
        EXPECT_NEAR(b.min.y, 0, 1e-4);
    } else {
        EXPECT_GT(b.min.y, 5);
        EXPECT_EQ(translationOf(w->project.objects[0].matrix).z, 0); // in the plane facing the camera
    }
    EXPECT_EQ(w->undoCaptions, QStringList {"Move"});
}

INSTANTIATE_CASES(MoveDrop, kDropCases);

TEST_F(Editing, MoveBeyond1000StaysAtTheStart)
{
    w->addBox(V3f(40, 40, 40), V3f(0, 0, 0), true);
    v().setEditMode(emMove);
    const QPoint p = at(V3f(-12, 40, 10));
    // Just below the top face's horizon: the drag plane is met about 1500 away.
    const QPoint far = at(V3f(0, 40, -1500));
    ASSERT_GE(far.y(), 0);
    w->press(p);
    w->drag(far);
    EXPECT_EQ(box(0).matrix, box(0).startMatrix);
    w->drag(at(V3f(0, 40, -30))); // a reachable place again
    EXPECT_LT(translationOf(box(0).matrix).z, -20);
    w->drag(far);
    EXPECT_LT(translationOf(box(0).matrix).z, -20); // left where it was, not flung away
    w->release(far);
    EXPECT_EQ(w->undoCaptions.size(), 1);
}

TEST_F(Editing, PointerAboveTheHorizonKeepsThisDragsLastOffset)
{
    w->addBox(V3f(40, 40, 40), V3f(0, 0, 0), true);
    v().setEditMode(emMove);
    const QPoint p = at(V3f(-12, 40, 10));
    w->press(p);
    w->drag(p + QPoint(12, 0));
    const V3f t = translationOf(box(0).matrix);
    ASSERT_GT(std::fabs(t.x), 5);
    w->drag(QPoint(p.x() + 12, 2)); // the sky: the ray never meets the drag plane
    EXPECT_EQ(translationOf(box(0).matrix), t);
    w->release(QPoint(p.x() + 12, 2));
    ASSERT_EQ(w->undoCaptions, QStringList {"Move"});

    // A new drag whose first update misses the plane starts from nothing, not from the old drag's offset.
    const QPoint q = at(t + V3f(-12, 40, 10));
    w->press(q);
    w->drag(QPoint(q.x(), 2));
    EXPECT_EQ(translationOf(box(0).matrix), t);
    w->release(QPoint(q.x(), 2));
    EXPECT_EQ(w->undoCaptions.size(), 1);
}

struct CloneCase
{
    const char* label;
    Qt::KeyboardModifiers atRelease;
    const char* caption;
    int objects;
};

const CloneCase kCloneCases[] = {
    // Alt still held at the release leaves a copy at the start
    {"alt held", Qt::AltModifier, "Clone", 2},
    // Alt let go before the button: a plain move
    {"alt let go", Qt::NoModifier, "Move", 1},
};

using MoveClone = ViewDesktopCaseTest<CloneCase>;

TEST_P(MoveClone, AltAtTheReleaseCopies)
{
    const CloneCase& c = param();
    w->addBox(V3f(40, 40, 40), V3f(0, 0, 0), true);
    v().setEditMode(emMove);
    const QPoint p = pixelOf(v().camera, V3f(-12, 40, 10), w->width(), w->height());
    w->press(p);
    w->drag(p + QPoint(25, 0), Qt::AltModifier);
    w->drag(p + QPoint(25, 0), c.atRelease);
    w->release(p + QPoint(25, 0), c.atRelease);
    saveScreen(w->frame());
    EXPECT_EQ(w->undoCaptions, QStringList {c.caption});
    ASSERT_EQ(w->project.objects.size(), c.objects);
    if (c.objects == 2) {
        EXPECT_EQ(translationOf(w->project.objects[0].matrix), V3f(0, 0, 0)); // the original stayed
        EXPECT_GT(std::fabs(translationOf(w->project.objects[1].matrix).x), 5);
    }
}

INSTANTIATE_CASES(MoveClone, kCloneCases);

TEST_F(Editing, AxisMoveLiftsAndAxisScaleStopsAtTenTimes)
{
    w->addBox(V3f(40, 40, 40), V3f(0, 0, 0), true); // axes 20 long, picked within 2
    v().camera.lookFrom(V3f(0, 20, 0), V3f(0, 0.36f, 1), 120); // about a unit per pixel
    v().camera.animateNow();
    v().setEditMode(emMove);
    // The Y handle rises from the top centre (0, 40, 0): grab it halfway and pull it up.
    const QPoint onY = at(V3f(0, 50, 0));
    ASSERT_TRUE(pressOnGizmoAxis(*w, onY, 1));
    ASSERT_EQ(v().mouseOp, 5);
    w->drag(onY + QPoint(0, -15));
    w->release(onY + QPoint(0, -15));
    const V3f t = translationOf(box(0).matrix);
    EXPECT_GT(t.y, 5); // no auto-drop along an axis
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.z, 0);

    // The X handle of the scale gizmo from the bottom centre; a long pull to the right hits the limit.
    v().setEditMode(emScale);
    const QPoint onX = at(t + V3f(10, 0, 0));
    ASSERT_TRUE(pressOnGizmoAxis(*w, onX, 0));
    ASSERT_EQ(v().mouseOp, 7);
    w->drag(onX + QPoint(2000, 0));
    saveScreen(w->frame(), "scaled");
    EXPECT_FLOAT_EQ(w->editScale.x, 1000);
    EXPECT_EQ(w->editScale.y, 100);
    w->release(onX + QPoint(2000, 0));
    EXPECT_EQ(w->undoCaptions, (QStringList {"Move", "Scale"}));
}

// ---- Rotate ----

struct RotateCase
{
    const char* label;
    bool snapOn;
    Qt::KeyboardModifiers mods; // held during the drag
    float degrees; // expected turn for a 30-pixel drag upwards (0.3 rad unsnapped)
};

const RotateCase kRotateCases[] = {
    // 17.19 degrees snapped to the 15-degree step
    {"snap", true, Qt::NoModifier, 15},
    // Shift flips the snap off: 1/16 degree steps
    {"snap shift", true, Qt::ShiftModifier, 17.1875f},
    // Ctrl turns at 1/8 speed, never snapped
    {"snap ctrl", true, Qt::ControlModifier, 0.0375f / kDeg},
    // with the snap off Shift switches it on
    {"no snap", false, Qt::NoModifier, 17.1875f},
    {"no snap shift", false, Qt::ShiftModifier, 15},
};

using RotateSnap = ViewDesktopCaseTest<RotateCase>;

TEST_P(RotateSnap, UpwardDragTurnsAboutX)
{
    const RotateCase& c = param();
    w->snapOn = c.snapOn;
    w->addBox(V3f(40, 40, 40), V3f(0, 0, 0), true);
    v().setEditMode(emRotate);
    const QPoint p = pixelOf(v().camera, V3f(-10, 10, 20), w->width(), w->height()); // away from the gizmo
    w->press(p);
    ASSERT_EQ(v().mouseOp, 3);
    w->drag(p + QPoint(0, -30), c.mods);
    saveScreen(w->frame());
    EXPECT_EQ(v().activeAxis, 0);
    EXPECT_NEAR(turnAboutX(w->project.objects[0].matrix) / kDeg, c.degrees, 1e-3);
    EXPECT_NEAR(std::fabs(w->editRot.x), c.degrees, 1e-3);
    w->release(p + QPoint(0, -30), c.mods);
    EXPECT_EQ(w->undoCaptions, QStringList {"Rotate"});
}

INSTANTIATE_CASES(RotateSnap, kRotateCases);

// ---- Drop ----

struct FaceCase
{
    const char* label;
    V3f pick; // a point on the clicked face of the box (40 wide, standing at the origin)
    V3f faceNormal;
};

const FaceCase kFaceCases[] = {
    // the front face turns a quarter down
    {"front", V3f(5, 20, 20), V3f(0, 0, 1)},
    // the top face turns upside down
    {"top", V3f(5, 40, 0), V3f(0, 1, 0)},
};

using DropFace = ViewDesktopCaseTest<FaceCase>;

TEST_P(DropFace, ClickLaysTheFaceFlatOnTheBed)
{
    const FaceCase& c = param();
    w->addBox(V3f(40, 40, 40), V3f(0, 0, 0));
    v().setEditMode(emDrop);
    w->click(pixelOf(v().camera, c.pick, w->width(), w->height()));
    saveScreen(w->frame());
    const M44f& m = w->project.objects[0].matrix;
    const V3f n = m.transformNormal(c.faceNormal);
    EXPECT_LT((n - V3f(0, -1, 0)).len(), 1e-3f);
    EXPECT_NEAR(w->project.selectionBounds().min.y, 0, 1e-3);
    EXPECT_EQ(w->undoCaptions, QStringList {"DropPlane"});
}

INSTANTIATE_CASES(DropFace, kFaceCases);

TEST_F(Editing, DropOfADownwardFaceDoesNotTurn)
{
    w->addBox(V3f(40, 40, 40), V3f(0, 10, 0), true);
    copyStartMatrices(w->project);
    // Picked on the underside, a hair off straight down: the normal's rounding takes it as straight down.
    v().dropStartNormal = V3f(0.0004f, -1, 0);
    v().dropStartPoint = V3f(3, 10, 4);
    v().doDropPlane(0, nullptr, nullptr);
    const M44f& m = box(0).matrix;
    EXPECT_EQ(m.transformNormal(V3f(0, 1, 0)), V3f(0, 1, 0));
    EXPECT_EQ(translationOf(m), V3f(0, 0, 0)); // only lowered
}

// ---- As a new user would ----

TEST_F(Editing, EachActionLeavesOneUndoStep)
{
    w->addBox(V3f(40, 40, 40), V3f(0, 0, 0));
    const QPoint centre = at(V3f(-10, 10, 20)); // on the front, away from the gizmo
    QStringList expected;
    // A pixel on the box away from the gizmo's handles, near the box's centre.
    const auto grabPoint = [&] {
        const TarnAABBox3 b = w->project.selectionBounds();
        const QPoint c = at((b.min + b.max) * 0.5f);
        for (int r = 3; r < 30; r += 3)
            for (const QPoint d : {QPoint(-r, r), QPoint(r, r), QPoint(-r, 0), QPoint(r, 0)}) {
                w->move(c + d);
                if (v().objHit.index >= 0 && v().selAxisHover < 0)
                    return c + d;
            }
        ADD_FAILURE() << "no free point on the box";
        return c;
    };
    const auto dragBox = [&](EditMode mode, QPoint from, QPoint to) {
        v().setEditMode(mode);
        w->press(from);
        w->drag(to);
        w->release(to);
    };

    v().setEditMode(emSelect);
    w->click(centre);
    EXPECT_TRUE(box(0).selected);
    EXPECT_EQ(w->undoCaptions, expected);

    dragBox(emMove, centre, centre + QPoint(20, 0));
    expected << "Move";
    EXPECT_EQ(w->undoCaptions, expected);
    saveScreen(w->frame(), "moved");

    // There and back again: nothing changed, nothing recorded.
    const QPoint moved = at(translationOf(box(0).matrix) + V3f(-10, 10, 20));
    v().setEditMode(emMove);
    w->press(moved);
    w->drag(moved + QPoint(15, 10));
    w->drag(moved);
    w->release(moved);
    EXPECT_EQ(w->undoCaptions, expected);

    v().setEditMode(emRotate);
    const QPoint onFront = grabPoint();
    dragBox(emRotate, onFront, onFront + QPoint(0, -30));
    expected << "Rotate";
    EXPECT_EQ(w->undoCaptions, expected);

    // Scaling: 100 pixels up is 1.004^100.
    v().setEditMode(emScale);
    const QPoint onBox = grabPoint();
    w->press(onBox);
    w->drag(onBox + QPoint(0, -100));
    EXPECT_NEAR(w->editScale.x, 149.1f, 0.05f);
    w->release(onBox + QPoint(0, -100));
    expected << "Scale";
    EXPECT_EQ(w->undoCaptions, expected);
    saveScreen(w->frame(), "scaled");

    v().setEditMode(emDrop);
    w->click(grabPoint());
    expected << "DropPlane";
    EXPECT_EQ(w->undoCaptions, expected);
    EXPECT_EQ(w->undoImages.size(), expected.size());

    // The images are real snapshots: the first is the scene after the move, the last the scene now.
    const M44f now = box(0).matrix;
    w->project.loadFromStr(w->undoImages.first(), true);
    EXPECT_NE(box(0).matrix, now);
    w->project.loadFromStr(w->undoImages.last(), true);
    EXPECT_EQ(box(0).matrix, now);
}

} // namespace
