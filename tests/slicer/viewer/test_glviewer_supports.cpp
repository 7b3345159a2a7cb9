// Editing the section plane and support bars with the left button in a real view: the plane's frame and
// arrows, the Alt-click onto a surface, the ghost bar, creating and removing bars, and the refusals.

#include "viewertest.h"

namespace {

constexpr float kPi = 3.14159265f;

// A box 40 x 20 x 40 floating with its underside at height 40, seen from below at 60 units.
Obj& floatingBoxFromBelow(ViewerTestWindow& w)
{
    Obj& o = w.addBox(V3f(40, 20, 40), V3f(0, 40, 0));
    w.viewer->camera.lookFrom(V3f(0, 40, 0), V3f(0, -0.5f, 1), 60);
    w.viewer->camera.animateNow();
    return o;
}

class SupportEditing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w = std::make_unique<ViewerTestWindow>(ViewPath::Desktop);
        ASSERT_TRUE(w->showAndWait());
        // Close enough for a pixel to be about one unit: the handles are picked within two.
        v().camera.lookFrom(V3f(0, 20, 0), V3f(0, 0.36f, 1), 120);
        v().camera.animateNow();
    }
    GlViewer& v() { return *w->viewer; }
    QPoint at(const V3f& p) const { return pixelOf(w->viewer->camera, p, w->width(), w->height()); }
    // A section plane facing the camera (normal +z, side +x), switched on.
    void facingPlane(const V3f& point)
    {
        w->plane.normal = V3f(0, 0, 1);
        w->plane.side = V3f(1, 0, 0);
        w->plane.point = point;
        w->plane.adjustOrientation();
        w->planeAnimated = w->plane;
        w->planeEnabled = true;
        w->flags.showLegend = false; // the G-code view's legend would cover the handle in the pictures
    }
    std::unique_ptr<ViewerTestWindow> w;
};

// ---- Section plane ----

TEST_F(SupportEditing, FrameDragMovesThePlaneAlongItsNormalOnly)
{
    v().setEditMode(emGCode);
    facingPlane(V3f(0, 126, 0));
    const QVector<V3f> c = w->plane.getClipPlanePoints(v().clipPlaneSize());
    const QPoint onFrame = at(c[0] * 0.35f + c[1] * 0.65f); // the lower edge, away from the arrows
    w->move(onFrame);
    ASSERT_EQ(v().clipHandleHover, 0);
    w->press(onFrame);
    EXPECT_EQ(v().mouseOp, 11);
    w->drag(onFrame + QPoint(15, -10));
    saveScreen(w->frame());
    EXPECT_EQ(w->plane.point.x, 0);
    EXPECT_EQ(w->plane.point.y, 126);
    EXPECT_GT(std::fabs(w->plane.point.z), 1);
    EXPECT_EQ(w->plane.normal, V3f(0, 0, 1));
    EXPECT_EQ(w->clipAdjustCalls, 0); // fitted only at the release
    w->release(onFrame + QPoint(15, -10));
    EXPECT_EQ(w->clipAdjustCalls, 1);
    EXPECT_EQ(v().mouseOp, 0);
    EXPECT_TRUE(w->undoCaptions.isEmpty());
}

TEST_F(SupportEditing, GizmoAxisAndPlaneArrowTurnTheSameWay)
{
    // The box's X gizmo axis runs from its centre (0, 20, 0) to (20, 20, 0); the plane's side arrow lies on
    // the line through (-h - 5, 30, 0) along +x, from x = -5 to 12.
    w->addBox(V3f(40, 40, 40), V3f(0, 0, 0), true);
    const float h = v().clipPlaneSize() / 2;
    facingPlane(V3f(-h - 5, 30, 0));
    const QPoint drag(0, -20);

    v().setEditMode(emRotate);
    const QPoint onAxis = at(V3f(10, 20, 0));
    ASSERT_TRUE(pressOnGizmoAxis(*w, onAxis, 0));
    ASSERT_EQ(v().mouseOp, 6);
    w->drag(onAxis + drag);
    const V3f objectTurned = w->project.objects[0].matrix.transformNormal(V3f(0, 0, 1));
    saveScreen(w->frame(), "gizmo");
    w->release(onAxis + drag);
    EXPECT_EQ(w->undoCaptions, QStringList {"Rotate"});

    v().setEditMode(emGCode);
    const QPoint onArrow = at(V3f(3.5f, 30, 0));
    w->move(onArrow);
    ASSERT_EQ(v().clipHandleHover, 1);
    w->press(onArrow);
    w->drag(onArrow + drag);
    const V3f planeTurned = w->plane.normal;
    saveScreen(w->frame(), "plane");
    EXPECT_EQ(w->clipAdjustCalls, 0);
    w->release(onArrow + drag);
    EXPECT_EQ(w->clipAdjustCalls, 1);

    // Both turned about +x, the same way; the gizmo in 15-degree steps, the plane continuously.
    ASSERT_GT(std::fabs(objectTurned.y), 0.2f);
    ASSERT_GT(std::fabs(planeTurned.y), 0.2f);
    EXPECT_EQ(objectTurned.y > 0, planeTurned.y > 0);
    const float objectDeg = std::atan2(std::fabs(objectTurned.y), objectTurned.z) * 180 / kPi;
    EXPECT_NEAR(std::fmod(objectDeg + 0.01f, 15.0f), 0.01f, 1e-3);
    EXPECT_LT(std::fabs(planeTurned.y), 0.99f);
    EXPECT_EQ(w->undoCaptions.size(), 1); // the plane records nothing
}

TEST_F(SupportEditing, ArrowClickTurnsTheQuarterAndSnaps)
{
    v().setEditMode(emGCode);
    const float h = v().clipPlaneSize() / 2;
    facingPlane(V3f(-h - 5, 30, 0));
    w->plane.normal = V3f(0, 0.05f, 1).normalized(); // a little off the axis
    w->plane.adjustOrientation();
    const QPoint onArrow = at(V3f(3.5f, 30, 0));
    w->move(onArrow);
    ASSERT_EQ(v().clipHandleHover, 1);
    w->press(onArrow);
    w->drag(onArrow + QPoint(1, 1)); // below the click's 3 pixels
    w->release(onArrow + QPoint(1, 1));
    saveScreen(w->frame());
    EXPECT_EQ(std::fabs(w->plane.normal.y), 1.0f);
    EXPECT_EQ(w->clipAdjustCalls, 1);
}

struct PlaneClickCase
{
    const char* label;
    Qt::KeyboardModifiers mods;
    bool laid; // the plane was laid onto the box's front face
};

const PlaneClickCase kPlaneClickCases[] = {
    // a plain click away from the handle does nothing
    {"plain", Qt::NoModifier, false},
    // Alt lays the plane onto the surface under the pointer
    {"alt", Qt::AltModifier, true},
    // Alt together with Shift is not exactly Alt
    {"alt shift", Qt::AltModifier | Qt::ShiftModifier, false},
};

using PlaneClick = ViewDesktopCaseTest<PlaneClickCase>;

TEST_P(PlaneClick, OnAnObjectInTheGCodeView)
{
    const PlaneClickCase& c = param();
    w->addBox(V3f(40, 40, 40), V3f(0, 0, 0));
    v().setEditMode(emGCode);
    w->plane.normal = V3f(1, 0, 0);
    w->plane.side = V3f(0, 0, -1);
    w->plane.point = V3f(400, 0, 0); // its handle far off screen
    w->planeEnabled = true;
    const ClipPlaneSettings before = w->plane;
    w->click(pixelOf(v().camera, V3f(5, 20, 20), w->width(), w->height()), c.mods);
    if (c.laid) {
        EXPECT_LT((w->plane.normal - V3f(0, 0, 1)).len(), 1e-4f);
        EXPECT_NEAR(w->plane.point.z, 20.001f, 1e-4);
    } else {
        EXPECT_EQ(w->plane.normal, before.normal);
        EXPECT_EQ(w->plane.point, before.point);
    }
    EXPECT_TRUE(w->undoCaptions.isEmpty());
    EXPECT_EQ(v().mouseOp, 0);
}

INSTANTIATE_CASES(PlaneClick, kPlaneClickCases);

// ---- Support bars ----

TEST_F(SupportEditing, DragFromADownwardFaceCreatesOneBar)
{
    floatingBoxFromBelow(*w);
    v().setEditMode(emSupport);
    const QPoint p = at(V3f(0, 40, 0));
    w->move(p);
    ASSERT_EQ(v().underMouse.what, 'o');
    EXPECT_TRUE(v().ghostValid); // straight down to the bed
    EXPECT_NEAR(v().ghostSupport.b.y, 40, 1e-3);
    EXPECT_EQ(v().ghostSupport.a.y, 0);
    const QImage before = w->frame();
    w->press(p);
    ASSERT_EQ(v().mouseOp, 10);
    const QPoint end = at(V3f(5, 40, -5));
    w->drag(end);
    EXPECT_FALSE(v().ghostRefused);
    EXPECT_EQ(w->cursor(), Qt::ArrowCursor);
    w->release(end);
    ASSERT_EQ(w->project.supportBars.size(), 1);
    const SupportBar& bar = w->project.supportBars[0];
    EXPECT_EQ(bar.ownerId, w->project.objects[0].uid);
    EXPECT_NEAR(bar.b.y, 40, 1e-3); // the near end followed the pointer along the underside
    EXPECT_NEAR(bar.b.x, 5, 1.0);
    EXPECT_EQ(bar.a.y, 0); // the far end stayed on the bed
    EXPECT_EQ(w->undoCaptions, QStringList {"SupportBar create"});
    const QImage after = w->frame();
    saveScreen(after);
    const QPoint mid = at((bar.a + bar.b) * 0.5f);
    EXPECT_NE(after.pixel(mid), before.pixel(mid)); // the bar is drawn
}

enum class RefusedScene { ThickBarUnderASlope, BedWithoutObjects };

struct RefusalCase
{
    const char* label;
    RefusedScene scene;
};

const RefusalCase kRefusalCases[] = {
    // a 20-wide bar meets a 45-degree face: its contacts spread 20 in height
    {"thick bar under a slope", RefusedScene::ThickBarUnderASlope},
    // nothing was ever hovered: the ghost has no owner
    {"no owner", RefusedScene::BedWithoutObjects},
};

using SupportRefusal = ViewDesktopCaseTest<RefusalCase>;

TEST_P(SupportRefusal, ShowsTheForbiddenCursorAndCreatesNothing)
{
    const RefusalCase& c = param();
    v().setEditMode(emSupport);
    QPoint from, to;
    if (c.scene == RefusedScene::ThickBarUnderASlope) {
        w->barThickness = 20;
        Obj& o = w->addBox(V3f(40, 40, 40), V3f(0, 0, 0));
        o.matrix = mTranslation(V3f(0, -20, 0)) * mRotationX(kPi / 4) * mTranslation(V3f(0, 50, 0));
        o.startMatrix = o.animMatrix = o.matrix;
        v().camera.lookFrom(V3f(0, 25, 0), V3f(0, 0.36f, 1), 120);
        v().camera.animateNow();
        // The lower face turned towards the camera.
        V3f centre;
        for (const V3f n : {V3f(0, 1, 0), V3f(0, -1, 0), V3f(0, 0, 1), V3f(0, 0, -1)}) {
            const V3f wn = o.matrix.transformNormal(n);
            if (wn.y < -0.5f && wn.z > 0.5f)
                centre = o.matrix.transformNoProj(V3f(0, 20, 0) + n * 20);
        }
        from = pixelOf(v().camera, centre, w->width(), w->height());
        to = pixelOf(v().camera, V3f(centre.x, 0, centre.z), w->width(), w->height());
    } else {
        from = pixelOf(v().camera, V3f(0, 0, 30), w->width(), w->height());
        to = pixelOf(v().camera, V3f(10, 0, 30), w->width(), w->height());
    }
    const QRect view(QPoint(0, 0), w->size());
    ASSERT_TRUE(view.contains(from) && view.contains(to));
    w->press(from);
    ASSERT_NE(v().underMouse.what, 0);
    ASSERT_EQ(v().mouseOp, 10);
    w->drag(to);
    saveScreen(w->frame());
    EXPECT_TRUE(v().ghostRefused);
    EXPECT_EQ(w->cursor(), Qt::ForbiddenCursor);
    w->release(to);
    EXPECT_TRUE(w->project.supportBars.isEmpty());
    EXPECT_TRUE(w->undoCaptions.isEmpty());
    EXPECT_EQ(v().mouseOp, 0);
}

INSTANTIATE_CASES(SupportRefusal, kRefusalCases);

struct CtrlClickCase
{
    const char* label;
    V3f target; // world point under the click; the origin for the sky
    int barsAfter;
};

const CtrlClickCase kCtrlClickCases[] = {
    // empty space: nothing
    {"sky", V3f(), 1},
    // an object: nothing
    {"object", V3f(-12, 40, 0), 1},
    // the bar: removed, one undo step
    {"bar", V3f(10, 20, 10), 0},
};

using SupportCtrlClick = ViewDesktopCaseTest<CtrlClickCase>;

TEST_P(SupportCtrlClick, RemovesOnlyABar)
{
    const CtrlClickCase& c = param();
    floatingBoxFromBelow(*w);
    ASSERT_TRUE(w->project.addVerticalSupportBar(V3f(10, 40, 10), V3f(0, -1, 0), 4, w->project.objects.cbegin()));
    v().setEditMode(emSupport);
    QPoint p = pixelOf(v().camera, c.target, w->width(), w->height());
    if (c.target == V3f()) { // the first view corner where the ray meets nothing
        p = QPoint(-1, -1);
        for (const QPoint corner : {QPoint(2, 2), QPoint(w->width() - 3, 2), QPoint(2, w->height() - 3),
                 QPoint(w->width() - 3, w->height() - 3)}) {
            w->move(corner);
            if (v().underMouse.what == 0) {
                p = corner;
                break;
            }
        }
        ASSERT_NE(p, QPoint(-1, -1));
    }
    w->move(p, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(w->cursor(), c.barsAfter == 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    w->click(p, Qt::ControlModifier);
    saveScreen(w->frame());
    EXPECT_EQ(w->project.supportBars.size(), c.barsAfter);
    EXPECT_EQ(w->undoCaptions, c.barsAfter == 0 ? QStringList {"SupportBar remove"} : QStringList());
}

INSTANTIATE_CASES(SupportCtrlClick, kCtrlClickCases);

TEST_F(SupportEditing, ShiftStretchesABarFromAnUpwardFaceOnlyUpwards)
{
    w->addBox(V3f(40, 40, 40), V3f(0, 0, 0));
    v().setEditMode(emSupport);
    const QPoint p = at(V3f(0, 40, 0));
    w->press(p, Qt::ShiftModifier);
    ASSERT_EQ(v().mouseOp, 10);
    EXPECT_NEAR(v().supportLine[0].y, 40, 1e-3);
    const auto ends = [&] {
        const SupportBar& g = v().ghostSupport;
        return std::make_pair(std::min(g.a.y, g.b.y), std::max(g.a.y, g.b.y));
    };
    w->drag(p + QPoint(0, -20), Qt::ShiftModifier);
    saveScreen(w->frame(), "up");
    EXPECT_EQ(w->cursor(), Qt::SizeVerCursor);
    EXPECT_NEAR(ends().first, 40, 1e-3);
    EXPECT_GT(ends().second, 45);
    w->drag(p + QPoint(0, 20), Qt::ShiftModifier); // below the face: held at it
    EXPECT_NEAR(ends().first, 40, 1e-3);
    EXPECT_NEAR(ends().second, 40, 1e-3);
    EXPECT_EQ(v().ghostSupport.a.x, v().ghostSupport.b.x); // straight up, never sideways
}

} // namespace
