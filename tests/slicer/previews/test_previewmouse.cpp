// Mouse editing on the preview view of the real slicing dialog (Xvfb): camera moves in free-camera mode,
// the fixed views and the section-plane drag.
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/ZVPreviewGLWidget.h"
#include "slicer/previews/ZVPreviewManager.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Elements 12 to 14 of the eye matrix are its translation, which is the position of the eye.
V3f eyePos(const Camera& c) { return V3f(c.eye.e[12], c.eye.e[13], c.eye.e[14]); }
float dist(const V3f& a, const V3f& b)
{
    const V3f d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

class PaneMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The default preset keeps the result independent of whichever preset was selected before
        // the test.
        SlicerPresetsManager::instance().selectPreset(SlicerPresetsManager::defaultPresetName());
        // The static pointer refers to a member of the fixture, which is destroyed only after
        // TearDown(). TearDown() clears it first, so it never outlives the dialog.
        FrmSlicer::instance = &dlg;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        pane = dlg.findChild<ZVPreviewManager*>();
        view = pane->glView;
        ASSERT_NE(view, nullptr);
        // A collapsed pane would still have a view but leave no room for the drags, and the tests
        // would fail for an unrelated reason.
        ASSERT_GT(view->width(), 40);
        // Edits go to the recipe of the focused field, so the section-plane tests look for their
        // result under this key.
        pane->focusedFieldKey = "LayerHeight";
        // A known camera: 100 units from the centre at the origin, looking along -z.
        view->camera.lookFrom(V3f(0, 0, 0), V3f(0, 0, 1), 100);
        view->camera.center = V3f(0, 0, 0);
    }
    void TearDown() override { FrmSlicer::instance = nullptr; }

    // sendEvent() delivers at once, so the effect can be checked on return. As in real events, a
    // move names no button of its own, and buttons is the state after the event: the left one on a
    // press, none on a release.
    void send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {})
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, view->mapToGlobal(at), button, buttons, mods);
        QApplication::sendEvent(view, &e);
    }
    // Press at a point, move by the offset, release.
    void drag(QPoint by, Qt::KeyboardModifiers mods = {})
    {
        // Starting from the middle leaves equal room on all sides. The whole offset is sent as a
        // single move, so the expected distances need no summing over steps.
        const QPoint start(view->width() / 2, view->height() / 2);
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, mods);
        send(QEvent::MouseMove, start + by, Qt::LeftButton, mods);
        send(QEvent::MouseButtonRelease, start + by, Qt::NoButton, mods);
    }
    void wheel(int notches)
    {
        const QPoint at(view->width() / 2, view->height() / 2);
        // 120 is the angle of one notch in Qt's units; the pixel delta stays empty, as with an
        // ordinary mouse wheel.
        QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &e);
    }
    void dump(const char* name)
    {
        QDir().mkpath(TEST_SCREENS_DIR);
        view->grabFramebuffer().save(QString(TEST_SCREENS_DIR) + "/previewmouse-" + name + ".png");
    }

    FrmSlicer dlg;
    ZVPreviewManager* pane = nullptr;
    ZVPreviewGLWidget* view = nullptr;
};

TEST_F(PaneMouse, WithoutFreeCameraDragsAndWheelChangeNothing)
{
    // The matrix is compared exactly, without a tolerance: ignored input must not touch the camera
    // at all.
    const M44f before = view->camera.eye;
    drag(QPoint(30, 10));
    drag(QPoint(30, 10), Qt::ShiftModifier);
    wheel(1);
    EXPECT_EQ(view->camera.eye, before);
    EXPECT_FALSE(pane->freeCamera);
}

TEST_F(PaneMouse, FreeCameraDragOrbitsTheCentre)
{
    pane->onExtendsCamera();
    const V3f start = eyePos(view->camera);
    drag(QPoint(40, 0));
    const V3f end = eyePos(view->camera);
    EXPECT_GT(dist(start, end), 1.0f) << "the eye moved";
    // Orbiting changes the direction but not the radius, so the eye is still the 100 units away
    // that SetUp() gave it.
    EXPECT_NEAR(dist(end, view->camera.center), 100.0f, 0.01f) << "around the centre";
    dump("orbit");
}

// A pan moves by 0.003 of the distance per pixel, held between 0.01 and 0.5. At 1 the product
// 0.003 is raised to 0.01; at 1000 the product 3 is cut to 0.5.
struct PanCase
{
    const char* name;
    float distance; // eye to centre
    float perPixel; // expected movement
};

void PrintTo(const PanCase& c, std::ostream* os) { *os << c.name; }

class PaneMousePan : public PaneMouse, public ::testing::WithParamInterface<PanCase>
{
};

TEST_P(PaneMousePan, ShiftPansEyeAndCentreTogether)
{
    // Replaces the fixture's camera, because the distance from eye to centre sets the speed of the
    // pan.
    view->camera.lookFrom(V3f(0, 0, 0), V3f(0, 0, 1), GetParam().distance);
    view->camera.center = V3f(0, 0, 0);
    pane->onExtendsCamera();
    const V3f eye0 = eyePos(view->camera);
    // Ten pixels give 3, 0.1 and 5 units in the three rows. The eye and the centre must each move
    // by that much.
    drag(QPoint(10, 0), Qt::ShiftModifier);
    EXPECT_NEAR(dist(eyePos(view->camera), eye0), 10 * GetParam().perPixel, 1e-3f);
    EXPECT_NEAR(dist(view->camera.center, V3f(0, 0, 0)), 10 * GetParam().perPixel, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Mouse, PaneMousePan,
    ::testing::Values(
        // 0.003 of the distance
        PanCase {"At100", 100, 0.3f},
        // the lower limit
        PanCase {"At1", 1, 0.01f},
        // the upper limit
        PanCase {"At1000", 1000, 0.5f}),
    [](const ::testing::TestParamInfo<PanCase>& i) { return std::string(i.param.name); });

TEST_F(PaneMouse, ShiftAndControlTogetherDoNothing)
{
    pane->onExtendsCamera();
    const M44f before = view->camera.eye;
    drag(QPoint(20, 20), Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(view->camera.eye, before);
}

TEST_F(PaneMouse, AWheelNotchMovesTheEyeAThirdOfTheWayToThePointUnderTheMouse)
{
    pane->onExtendsCamera();
    const V3f eye0 = eyePos(view->camera);
    wheel(1);
    // Read after the wheel event, since the pane works out the point for the mouse position of
    // that event.
    const V3f target = pane->pointUnderMouse;
    const float d = dist(target, eye0);
    ASSERT_GT(d, 0.0f);
    // The step is 0.3 of the distance but at most 16: from 40 away the eye moves 12, from 100 it
    // moves 16 instead of 30. The cap applies beyond about 53.
    const float expected = std::min(0.3f * d, 16.0f);
    EXPECT_NEAR(dist(eyePos(view->camera), eye0), expected, 1e-3f);
    // The remaining distance is d less the step only when the eye moves straight at the point; a
    // sideways part would leave more.
    EXPECT_NEAR(dist(eyePos(view->camera), target), d - expected, 1e-3f) << "towards the point";
}

TEST_F(PaneMouse, TheEyeIsHeldWithinRange)
{
    // The eye is put out of range directly, and a plain mouse move without button or free camera
    // is enough to bring it back. Scaling by 2500 / 3000 keeps the direction, so with y and z at 0
    // the whole length stays in x.
    view->camera.eye.e[12] = 3000;
    view->camera.eye.e[13] = 0;
    view->camera.eye.e[14] = 0;
    send(QEvent::MouseMove, QPoint(5, 5), Qt::NoButton);
    EXPECT_NEAR(dist(eyePos(view->camera), V3f(0, 0, 0)), 2500.0f, 0.01f);
    EXPECT_NEAR(view->camera.eye.e[12], 2500.0f, 0.01f) << "the direction kept";
}

// A slot of the pane and the eye position it must produce, 50 units from the origin along one
// axis.
struct ViewCase
{
    const char* name;
    void (ZVPreviewManager::*slot)();
    V3f eye;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class PaneFixedViews : public PaneMouse, public ::testing::WithParamInterface<ViewCase>
{
};

TEST_P(PaneFixedViews, PutTheEyeFiftyAwayAndEndFreeCamera)
{
    // Free camera is switched on first, so the last check shows that the slot ended it and not
    // that it was never on.
    pane->onExtendsCamera();
    (pane->*GetParam().slot)();
    EXPECT_NEAR(dist(eyePos(view->camera), GetParam().eye), 0.0f, 1e-3f);
    EXPECT_NEAR(dist(view->camera.center, V3f(0, 0, 0)), 0.0f, 1e-6f);
    EXPECT_FALSE(pane->freeCamera);
}

INSTANTIATE_TEST_SUITE_P(Mouse, PaneFixedViews,
    ::testing::Values(ViewCase {"Top", &ZVPreviewManager::onTopCamera, V3f(0, 50, 0)},
        ViewCase {"Bottom", &ZVPreviewManager::onBottomCamera, V3f(0, -50, 0)},
        ViewCase {"Left", &ZVPreviewManager::onLeftCamera, V3f(-50, 0, 0)},
        ViewCase {"Right", &ZVPreviewManager::onRightCamera, V3f(50, 0, 0)},
        ViewCase {"Front", &ZVPreviewManager::onFrontCamera, V3f(0, 0, 50)},
        ViewCase {"Back", &ZVPreviewManager::onBackCamera, V3f(0, 0, -50)}),
    [](const ::testing::TestParamInfo<ViewCase>& i) { return std::string(i.param.name); });

TEST_F(PaneMouse, ResetIntersectPlaneChangesOnlyTheRecipe)
{
    // A text that no plane produces, so the comparison below can only succeed if the reset
    // replaced it.
    pane->previews["LayerHeight"].preview.is = "x";
    const QString shown = view->clipPlaneSettings().toJson();
    pane->onResetIntersectPlane();
    ClipPlaneSettings reset;
    EXPECT_EQ(pane->previews["LayerHeight"].preview.is, reset.toJson().toUtf8());
    EXPECT_EQ(view->clipPlaneSettings().toJson(), shown);
}

TEST_F(PaneMouse, AltAndLeftOverTheFrameDragThePlaneIntoTheRecipe)
{
    // The plane through the origin facing the camera's right, shown and edited.
    pane->editor.checkBoxIntersect->setChecked(true);
    // The checkbox and the view's own state are both set, as the frame must be shown before the
    // mouse can find it.
    view->onIntersectStateChanged(true);
    pane->editedPlane = ClipPlaneSettings();
    // The pane edits one copy of the plane and the view draws another, so both start from the same
    // values.
    view->clipPlaneSettings() = pane->editedPlane;
    // The slanted direction shows a plane that faces sideways as an area rather than as a line.
    view->camera.lookFrom(V3f(0, 0, 0), V3f(0.3f, 0.4f, 1), 400);
    view->camera.animateNow();
    // A pixel over the frame (handle 0), found by moving the mouse over the view with Alt held.
    QPoint onFrame(-1, -1);
    // Scans in steps of 3 pixels; x stays at -1 until a hit, which ends both loops. Hovering sends
    // no button, so nothing is dragged during the search.
    for (int y = 0; y < view->height() && onFrame.x() < 0; y += 3)
        for (int x = 0; x < view->width() && onFrame.x() < 0; x += 3) {
            send(QEvent::MouseMove, QPoint(x, y), Qt::NoButton, Qt::AltModifier);
            if (view->hoveredClipPlaneAxis() == 0)
                onFrame = QPoint(x, y);
        }
    ASSERT_GE(onFrame.x(), 0) << "the frame is somewhere in the view";
    const V3f before = pane->editedPlane.point;
    send(QEvent::MouseButtonPress, onFrame, Qt::LeftButton, Qt::AltModifier);
    send(QEvent::MouseMove, onFrame + QPoint(15, 0), Qt::LeftButton, Qt::AltModifier);
    // The mode is checked before the release, while the drag is still running.
    EXPECT_EQ(pane->dragMode, 11);
    const V3f after = pane->editedPlane.point;
    EXPECT_GT(dist(after, before), 0.1f) << "the plane followed the mouse";
    // Along its normal only.
    const V3f moved = after - before;
    const V3f n = pane->editedPlane.normal;
    // With a unit normal the projection equals the full length only if the movement is parallel to
    // it. A movement of (0.6, 0.8, 0) along a normal (1, 0, 0) would give 0.6 against 1.
    EXPECT_NEAR(std::abs(moved.x * n.x + moved.y * n.y + moved.z * n.z), dist(after, before), 1e-3f);
    // The recipe is compared before the release, so it has to follow the plane during the drag and
    // not only at its end.
    EXPECT_EQ(pane->previews["LayerHeight"].preview.is, pane->editedPlane.toJson().toUtf8());
    send(QEvent::MouseButtonRelease, onFrame + QPoint(15, 0), Qt::NoButton, Qt::AltModifier);
    // The release alone does not yet show the end of the drag; this move without a button is the
    // next event, after which the mode is back at 0.
    send(QEvent::MouseMove, onFrame + QPoint(16, 0), Qt::NoButton, Qt::AltModifier);
    EXPECT_EQ(pane->dragMode, 0) << "the drag ends with the next event";
    dump("plane-drag");
}

} // namespace
