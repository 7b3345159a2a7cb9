// The main 3D view's mouse in a real window: what lies under the pointer, the camera moves by button and
// modifiers, the eye's distance limit, the selection gizmo's hover tolerance and the rubber band.

#include "viewertest.h"

namespace {

V3f eyePos(const Camera& c) { return V3f(c.eye.e[12], c.eye.e[13], c.eye.e[14]); }

V3f eyeAxis(const Camera& c, int i) { return V3f(c.eye.e[i * 4], c.eye.e[i * 4 + 1], c.eye.e[i * 4 + 2]); }

// ---- Wheel zoom ----

struct WheelCase
{
    const char* label;
    bool overBox; // the pointer over the box, else over the sky
};

const WheelCase kWheelCases[] = {
    // over nothing the eye moves along the ray and the centre stays
    {"over background", false},
    // over the box the centre jumps to the surface point under the pointer
    {"over the box", true},
};

// Desktop GL: the "Legacy" path reads the depth under the pointer from a one-pixel pass whose digits
// llvmpipe garbles at close range, so the zoom point there is checked only at the frame distance.
using WheelZoom = ViewDesktopCaseTest<WheelCase>;

TEST_P(WheelZoom, TowardsThePointer)
{
    w->addBox(V3f(60, 60, 60), V3f(0, 0, 0));
    const QPoint at = param().overBox ? QPoint(w->width() / 2, w->height() / 2) : QPoint(3, 3);
    w->move(at);
    w->paint(); // reads the depth under the pointer
    const V3f centreBefore = v().camera.center;
    const V3f eyeBefore = eyePos(v().camera);
    const float depth = v().mouseDepth;
    w->wheel(at, 120);
    const V3f eyeAfter = eyePos(v().camera);
    saveScreen(w->frame());
    // 7.5 % of the 300 to the point would be 22.5: one event moves at most 16.
    EXPECT_NEAR((eyeAfter - eyeBefore).len(), 16, 0.01);
    if (param().overBox) {
        EXPECT_LT(depth, 0.999f);
        EXPECT_NEAR(v().camera.center.z, 30, 1.0); // the box's front face
        EXPECT_NEAR(v().camera.center.x, 0, 1.0);
    } else {
        EXPECT_EQ(depth, 1.0f);
        EXPECT_EQ(v().camera.center, centreBefore);
    }
}

INSTANTIATE_CASES(WheelZoom, kWheelCases);

// ---- Right and middle drags ----

enum class Expect { Rotate, Pan, Look };

struct DragCase
{
    const char* label;
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
    Expect expect;
};

const DragCase kDragCases[] = {
    // right drag alone turns about the centre
    {"right plain", Qt::RightButton, Qt::NoModifier, Expect::Rotate},
    // exactly Shift pans
    {"right shift", Qt::RightButton, Qt::ShiftModifier, Expect::Pan},
    // exactly Ctrl looks around from where the eye stands
    {"right ctrl", Qt::RightButton, Qt::ControlModifier, Expect::Look},
    // Shift plus Ctrl is neither exact match: rotate
    {"right shift ctrl", Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, Expect::Rotate},
    // the middle button pans whatever the modifiers
    {"middle ctrl", Qt::MiddleButton, Qt::ControlModifier, Expect::Pan},
};

using Navigation = ViewDesktopCaseTest<DragCase>;

TEST_P(Navigation, DragByButtonAndModifiers)
{
    const DragCase& c = param();
    const QPoint start(80, 60);
    w->send(QEvent::MouseButtonPress, start, c.button, c.button, c.mods);
    const V3f C0 = v().camera.center;
    const V3f T0 = eyePos(v().camera);
    const V3f X0 = eyeAxis(v().camera, 0);
    w->move(start + QPoint(20, 10), c.button, c.mods);
    const V3f C1 = v().camera.center;
    const V3f T1 = eyePos(v().camera);
    const V3f X1 = eyeAxis(v().camera, 0);
    switch (c.expect) {
    case Expect::Rotate:
        EXPECT_EQ(C1, C0);
        EXPECT_GT((T1 - T0).len(), 1);
        EXPECT_NEAR((T1 - C1).len(), (T0 - C0).len(), 0.01);
        break;
    case Expect::Pan:
        EXPECT_GT((C1 - C0).len(), 1);
        EXPECT_LT(((T1 - T0) - (C1 - C0)).len(), 1e-3f);
        EXPECT_EQ(X1, X0);
        break;
    case Expect::Look:
        EXPECT_EQ(C1, C0);
        EXPECT_LT((T1 - T0).len(), 1e-3f);
        EXPECT_GT((X1 - X0).len(), 0.01f);
        break;
    }
}

INSTANTIATE_CASES(Navigation, kDragCases);

TEST(NavigationSteps, PanSpeedFollowsTheEyeDistance)
{
    ViewerTestWindow w(ViewPath::Desktop);
    ASSERT_TRUE(w.showAndWait());
    GlViewer& v = *w.viewer;
    // 0.003 per unit of distance, at most 0.5 units per pixel.
    for (const float distance : {100.0f, 500.0f}) {
        v.camera.lookFrom(V3f(0, 0, 0), V3f(0, 0, 1), distance);
        v.camera.center = V3f(0, 0, 0);
        w.move(QPoint(50, 50)); // no button: no pan
        w.send(QEvent::MouseButtonPress, QPoint(50, 50), Qt::MiddleButton, Qt::MiddleButton);
        w.move(QPoint(60, 50), Qt::MiddleButton);
        w.send(QEvent::MouseButtonRelease, QPoint(60, 50), Qt::MiddleButton, Qt::NoButton);
        EXPECT_NEAR(v.camera.center.len(), 10 * std::min(0.5f, 0.003f * distance), 1e-3) << distance;
    }
}

TEST(NavigationSteps, EyeStaysWithin2500)
{
    ViewerTestWindow w(ViewPath::Desktop);
    ASSERT_TRUE(w.showAndWait());
    GlViewer& v = *w.viewer;
    v.camera.eye.e[12] = 0;
    v.camera.eye.e[13] = 1800;
    v.camera.eye.e[14] = 2400; // 3000 from the origin
    w.move(QPoint(40, 40));
    EXPECT_NEAR(eyePos(v.camera).len(), 2500, 0.01);
    EXPECT_NEAR(eyePos(v.camera).y / eyePos(v.camera).z, 0.75, 1e-4); // the direction is kept
}

// ---- Picking ----

struct InViewCase
{
    const char* label;
    int dx; // pointer x relative to the view width
    bool inView;
};

const InViewCase kInViewCases[] = {
    // the last column is inside
    {"last column", -1, true},
    // one past it is outside, and the zoom point is the far end of the ray
    {"one past", 0, false},
};

using PointerInView = ViewDesktopCaseTest<InViewCase>;

TEST_P(PointerInView, AtTheRightEdge)
{
    const int x = w->width() + param().dx;
    w->move(QPoint(x, 30));
    EXPECT_EQ(v().mouseInView, param().inView);
    if (!param().inView) {
        EXPECT_EQ(v().mouseDepthPoint, v().rayEnd);
    }
}

INSTANTIATE_CASES(PointerInView, kInViewCases);

struct WinnerCase
{
    const char* label;
    float object, bar, bed; // distances; 1e30 for no hit
    bool supportEditor;
    char winner;
};

const WinnerCase kWinnerCases[] = {
    // an equally near bar loses to the object in the support editor
    {"bar as near as object", 50, 50, 1e30f, true, 'o'},
    // a strictly nearer bar wins there
    {"bar nearer", 50, 49, 1e30f, true, 's'},
    // outside the support editor bars never win
    {"bar nearer in object mode", 50, 10, 1e30f, false, 'o'},
    // the bed wins only when strictly nearer
    {"bed as near", 50, 1e30f, 50, false, 'o'},
    {"bed nearer", 50, 1e30f, 40, true, 'b'},
    // nothing hit at all
    {"nothing", 1e30f, 1e30f, 1e30f, true, 0},
};

class PickWinner : public ::testing::TestWithParam<WinnerCase>
{
};

TEST_P(PickWinner, NearestWithTiesToTheEarlier)
{
    const WinnerCase& c = GetParam();
    const auto hit = [](float d, char what) {
        RayIntersection r;
        if (d < 1e29f) {
            r.index = 0;
            r.what = what;
            r.distance = d;
        }
        return r;
    };
    EXPECT_EQ(nearestUnderMouse(hit(c.object, 'o'), hit(c.bar, 's'), hit(c.bed, 'b'), c.supportEditor).what, c.winner);
}

INSTANTIATE_CASES(PickWinner, kWinnerCases);

TEST(Picking, ObjectBedAndSky)
{
    ViewerTestWindow w(ViewPath::Desktop);
    ASSERT_TRUE(w.showAndWait());
    GlViewer& v = *w.viewer;
    w.addBox(V3f(40, 40, 40), V3f(0, 0, 0));
    w.move(QPoint(80, 60));
    EXPECT_EQ(v.objHit.what, 'o');
    EXPECT_EQ(v.underMouse.what, 'o');
    EXPECT_TRUE(v.project->objects[0].highlighted);
    EXPECT_NEAR(v.objHit.point.z, 20, 0.01); // the front face
    const QPoint bedPixel = pixelOf(v.camera, V3f(0, 0, 80), w.width(), w.height());
    w.move(bedPixel);
    EXPECT_EQ(v.objHit.what, 0);
    EXPECT_EQ(v.underMouse.what, 'b');
    EXPECT_FALSE(v.project->objects[0].highlighted);
    EXPECT_NEAR(v.bedHit.point.z, 80, 5.0); // a whole pixel at a grazing angle
    EXPECT_EQ(v.bedHit.point.y, 0);
    EXPECT_TRUE(v.bedPlaneValid);
    w.move(QPoint(2, 2)); // the sky
    EXPECT_EQ(v.underMouse.index, -1);
    EXPECT_EQ(v.underMouse.point, v.rayEnd);
}

struct AxisCase
{
    const char* label;
    float offset; // of the ray from the X axis
    EditMode mode;
    bool selected;
    int hover;
};

const AxisCase kAxisCases[] = {
    // within 2 units of a 20-unit axis (tolerance 2 x 20 / 20)
    {"1.9 from the axis", 1.9f, emMove, true, 0},
    {"2.1 from the axis", 2.1f, emMove, true, -1},
    // no gizmo in the Select mode or without a selection
    {"select mode", 0.5f, emSelect, true, -1},
    {"nothing selected", 0.5f, emMove, false, -1},
};

using SelectionAxes = ViewDesktopCaseTest<AxisCase>;

TEST_P(SelectionAxes, HoverTolerance)
{
    const AxisCase& c = param();
    w->addBox(V3f(40, 40, 40), V3f(0, 0, 0), c.selected); // largest extent 40: axes 20 long
    v().setEditMode(c.mode);
    v().objHit.index = 0;
    // Straight down, crossing over the X axis (from the top centre (0, 40, 0) to (20, 40, 0)).
    v().rayStart = V3f(10, 200, c.offset);
    v().rayEnd = V3f(10, -200, c.offset);
    v().checkSelectionAxes();
    EXPECT_EQ(v().selAxisHover, c.hover);
    EXPECT_EQ(v().objHit.index, c.hover >= 0 ? -1 : 0);
    EXPECT_EQ(v().selectionAxes().isNull(), c.mode == emSelect || !c.selected);
}

INSTANTIATE_CASES(SelectionAxes, kAxisCases);

// ---- Rubber band ----

struct BandCase
{
    const char* label;
    Qt::KeyboardModifiers mods;
    bool inner, outer; // selected afterwards; before: inner no, outer yes
};

const BandCase kBandCases[] = {
    // none replaces: only the box wholly inside
    {"plain", Qt::NoModifier, true, false},
    // Shift adds
    {"shift", Qt::ShiftModifier, true, true},
    // Ctrl toggles what is inside
    {"ctrl", Qt::ControlModifier, true, true},
    // Shift plus Ctrl changes nothing
    {"shift ctrl", Qt::ShiftModifier | Qt::ControlModifier, false, true},
};

using RubberBand = ViewDesktopCaseTest<BandCase>;

TEST_P(RubberBand, SelectsWhatIsWhollyInside)
{
    const BandCase& c = param();
    Obj& inner = w->addBox(V3f(10, 10, 10), V3f(-30, 0, 0));
    Obj& outer = w->addBox(V3f(10, 10, 10), V3f(30, 0, 0), true);
    const int width = w->width(), height = w->height();
    // The band: from the left of the inner box to one pixel short of the outer box's rightmost corner.
    int right = 0;
    for (float x : {25.0f, 35.0f})
        for (float y : {0.0f, 10.0f})
            for (float z : {-5.0f, 5.0f})
                right = std::max(right, pixelOf(v().camera, V3f(x, y, z), width, height).x());
    const QPoint a = pixelOf(v().camera, V3f(-45, 30, 0), width, height);
    const QPoint b(right - 1, pixelOf(v().camera, V3f(0, -5, 20), width, height).y());
    w->send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(v().mouseOp, 1);
    w->move(b, Qt::LeftButton, c.mods);
    EXPECT_TRUE(inner.highlighted);
    EXPECT_FALSE(outer.highlighted); // one corner sticks out
    const QImage band = w->frame();
    saveScreen(band, "band");
    w->send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, c.mods);
    EXPECT_EQ(v().mouseOp, 0);
    EXPECT_EQ(inner.selected, c.inner);
    EXPECT_EQ(outer.selected, c.outer);
}

INSTANTIATE_CASES(RubberBand, kBandCases);

TEST(ClickSelection, PlainCtrlAndShift)
{
    ViewerTestWindow w(ViewPath::Desktop);
    ASSERT_TRUE(w.showAndWait());
    GlViewer& v = *w.viewer;
    Obj& a = w.addBox(V3f(30, 30, 30), V3f(-40, 0, 0), true);
    Obj& b = w.addBox(V3f(30, 30, 30), V3f(40, 0, 0));
    const QPoint onB = pixelOf(v.camera, V3f(40, 15, 15), w.width(), w.height());
    const auto click = [&](Qt::KeyboardModifiers mods) {
        w.send(QEvent::MouseButtonPress, onB, Qt::LeftButton, Qt::LeftButton, mods);
        w.send(QEvent::MouseButtonRelease, onB, Qt::LeftButton, Qt::NoButton, mods);
    };
    click(Qt::ShiftModifier); // adds
    EXPECT_TRUE(a.selected);
    EXPECT_TRUE(b.selected);
    click(Qt::ControlModifier); // toggles off
    EXPECT_FALSE(b.selected);
    click(Qt::NoModifier); // alone
    EXPECT_FALSE(a.selected);
    EXPECT_TRUE(b.selected);
    EXPECT_EQ(v.mouseOp, 0);
}

TEST(ScreenDirections, OppositeCountsAsEqual)
{
    using V2 = TarnVector2T<float, false>;
    EXPECT_EQ(directionDistManh(V2(1, 0), V2(-1, 0)), 0);
    EXPECT_EQ(directionDistManh(V2(1, 0), V2(0, 1)), 2);
    EXPECT_FLOAT_EQ(directionDistManh(V2(1, 0.5f), V2(1, 0)), 0.5f);
}

} // namespace
