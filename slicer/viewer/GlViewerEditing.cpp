// The main 3D view's object editing with the left button: selecting by click, and moving, rotating, scaling
// and dropping the selection, freely or along one gizmo axis. A drag never piles transforms up: it builds one
// transform, mCurrent, applied on top of the start matrices the press copied, and the release records it as
// one undo step.

#include "slicer/geometry/SegGeom.h"
#include "slicer/model/SelectionTransform.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kAxisReach = 1000; // the gizmo axis line runs this far each way from its origin

bool held(int mods, Qt::KeyboardModifier m) { return (mods & m) != 0; }

// The index of the largest magnitude; ties go to the lower index.
int dominantAxis(const V3f& v)
{
    // For (3, 0, -7) this returns 2, the sign being ignored; a zero vector gives 0, so the result
    // can index a vector without a check.
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(v[i]) > std::fabs(v[best]))
            best = i;
    return best;
}

V3f unitAxis(int i)
{
    // An index outside 0 to 2 is clamped, so -1 for "no axis" gives X; rotateStep pairs that with
    // a zero angle when a free turn has no axis yet.
    V3f a;
    a[std::clamp(i, 0, 2)] = 1;
    return a;
}

// m about the pivot: the pivot goes to the origin first and back last.
M44f aboutPivot(const M44f& m, const V3f& pivot) { return mTranslation(-pivot) * m * mTranslation(pivot); }

M44f scaling(const V3f& s)
{
    M44f m = identityM44f();
    m.setScale(s);
    return m;
}

V3f boxCentre(const TarnAABBox3& b) { return (b.min + b.max) * 0.5f; }

// Rounds to the nearest multiple of step, which must not be 0; handleMouseObjEditing clamps the
// step for that reason.
float snapped(float angle, float step) { return std::round(angle / step) * step; }

// Screen direction (x right, y up) of world axis i in a getScreenAxes matrix.
TarnVector2T<float, false> screenDir(const M44f& axes, int i) { return {axes.e[i], axes.e[4 + i]}; }

} // namespace

float axisTurnAngle(const V3f& axis, const V3f& p, const V3f& q, const V3f& rayStart, float gain)
{
    const float away = (rayStart - q).len();
    // Written as a negated test so that a NaN distance also returns 0, as does an eye lying
    // exactly on the axis.
    if (!(away > 0))
        return 0;
    const float side = axis.dot((q - p).cross(rayStart - q));
    // Dividing by the eye's distance makes the turn depend on the angle seen, not on the zoom: a
    // ray passing 10 from the axis with the eye 100 away and gain 6 gives 0.6 rad.
    return float(signum(side)) * gain * (p - q).len() / away;
}

void GlViewer::setViewCursor(Qt::CursorShape shape)
{
    if (paintBox->cursor().shape() != shape)
        paintBox->setCursor(shape);
}

void GlViewer::setMCurrent(const M44f& m, bool onlyWhenDragged)
{
    // Below the threshold the identity is still applied, so the selection goes back to its start
    // matrices instead of keeping the last step.
    mCurrent = onlyWhenDragged && !mouseOpValid() ? identityM44f() : m;
    transformSelection(*project, mCurrent, false);
}

void GlViewer::setMCurrentAutoDrop(const M44f& m, bool onlyWhenDragged)
{
    setMCurrent(m, onlyWhenDragged);
    // A drag below its threshold must leave the selection exactly where it was, so it is not
    // dropped either.
    if (!mainWindow || !mainWindow->isAutoDropOn() || (onlyWhenDragged && !mouseOpValid()))
        return;
    // Measured after setMCurrent has applied m, so these are the bounds of the transformed
    // selection and not those at the press.
    const TarnAABBox3 b = project->selectionBounds();
    if (b.min.y == 0)
        return;
    // Replaces the first transform instead of adding to it: the start matrices get m and then the
    // shift. A lowest point at -2 gives a shift of +2, so a selection sunk into the bed is raised
    // as well.
    setMCurrent(m * mTranslation(V3f(0, -b.min.y, 0)), onlyWhenDragged);
}

void GlViewer::doDropPlane(float roll, const V3f* targetPoint, const V3f* targetNormal)
{
    // Rounding to three decimals makes an almost axis-aligned normal exact: (0.0004, -1, 0)
    // becomes (0, -1, 0), and dropping it on the bed adds no slight tilt.
    V3f n;
    for (int i = 0; i < 3; ++i)
        n[i] = std::round(dropStartNormal[i] * 1000) / 1000;
    // The picked face has to look against the target's normal for the two to touch; on the bed
    // that means straight down.
    const V3f t = targetNormal ? -*targetNormal : V3f(0, -1, 0);
    // Rounding can leave n slightly longer than 1, and acos of a value beyond 1 would be NaN.
    const float c = std::clamp(n.dot(t), -1.0f, 1.0f);
    const float angle = std::acos(c);
    // For nearly parallel directions the cross product is too short to give an axis, so X is used.
    // A face looking up and dropped on the bed has c = -1 and makes a half turn about X.
    const V3f axis = std::fabs(c) > 0.999f ? V3f(1, 0, 0) : n.cross(t).normalized();
    const V3f destination = targetPoint ? *targetPoint : V3f(dropStartPoint.x, 0, dropStartPoint.z);
    // mRotation turns against the right hand: the negative angle turns n towards t.
    mCurrent = mTranslation(-dropStartPoint) * mRotation(axis, -angle) * mRotation(t, roll) * mTranslation(destination);
    transformSelection(*project, mCurrent, false);
}

void GlViewer::startObjOperation()
{
    // In the other modes, selecting among them, a press on an object changes the selection but
    // leaves mouseOp at 0, so no drag follows.
    if (editMode < emMove || editMode > emDrop)
        return;
    opAxis = -1;
    nearPress = true;
    opStartBounds = project->selectionBounds();
    mCurrent = identityM44f();
    // Each later step applies mCurrent to these copies, so they must be taken before the first
    // step changes the selection.
    copyStartMatrices(*project);
    // Free operations are the mode plus 1 and axis operations the mode plus 4 (see
    // objEditingPress), so moving is 2 when free and 5 along an axis.
    mouseOp = editMode == emDrop ? 8 : int(editMode) + 1;
    if (mouseOp == 8) {
        dropStartNormal = objHit.normal;
        dropStartPoint = objHit.point;
        dropRoll = 0;
        dropDone = false;
        dropTarget = RayIntersection();
    }
}

void GlViewer::objEditingPress()
{
    dragThreshold = 1;
    pressPoint = objHit.point;
    lastMoveOffset = V3f();
    dragStarted = false;
    // An object under the pointer takes precedence over a hovered gizmo axis. With neither, the
    // press begins a selection rectangle.
    if (objHit.index < 0) {
        if (selAxisHover < 0) {
            mouseOp = 1;
        } else if (editMode >= emMove && editMode <= emScale) {
            opAxis = selAxisHover;
            opStartBounds = project->selectionBounds();
            mCurrent = identityM44f();
            copyStartMatrices(*project);
            mouseOp = int(editMode) + 4;
        }
        return;
    }
    Obj& o = project->objects[objHit.index];
    const int m = mouse.current.modifiers;
    const bool shiftOrCtrl = held(m, Qt::ShiftModifier) || held(m, Qt::ControlModifier);
    bool start = false;
    if (shiftOrCtrl && !held(m, Qt::AltModifier)) {
        // A modifier click edits the selection; only Shift on a selected object also drags it.
        start = m == Qt::ShiftModifier && o.selected;
    } else {
        // Pressing an object that is already selected keeps the whole selection, so several
        // objects can be dragged together.
        if (!o.selected) {
            project->selectNone();
            o.selected = true;
            dragThreshold = 3; // a selecting click may wobble without becoming a drag
            if (mainWindow)
                mainWindow->selectInObjListView(o.displayName.isEmpty() ? o.name : o.displayName);
        }
        start = true;
    }
    // The selection must be final for a drag by now, because the bounds and start matrices are
    // taken here. The Control toggle below can come later, as Control alone never starts an
    // operation.
    if (start)
        startObjOperation();
    if (m == Qt::ControlModifier)
        o.selected = !o.selected;
    else if (m == Qt::ShiftModifier)
        o.selected = true;
}

void GlViewer::objEditingRelease()
{
    QString label = mouseOp < 9 ? mouseOpName[mouseOp] : QString();
    // Takes label by reference, so the change to "Clone" below reaches the undo step. An operation
    // that left every matrix as it was records nothing.
    const auto record = [&] {
        if (!selectionTransformChanged(*project))
            return;
        copyStartMatrices(*project);
        if (mainWindow)
            mainWindow->chg(label);
    };
    // The transform is not computed again here: what the last step applied is what gets recorded.
    // A press that never became a drag falls through and is only reset.
    if (mouseOpTransforming() && mouseOpValid()) {
        if (mainWindow)
            mainWindow->clearEdits();
        if ((mouseOp == 2 || mouseOp == 5) && held(mouse.current.modifiers, Qt::AltModifier)) {
            label = "Clone";
            project->cloneSelectedForMove();
        }
        record();
    } else if (mouseOp == 8) {
        // A plain click on a face, without a drag onto a target or a roll, lays that face flat on
        // the bed.
        if (!dropDone)
            doDropPlane(0, nullptr, nullptr);
        record();
    }
    mCurrent = identityM44f();
    mouseOp = 0;
}

void GlViewer::moveStep(float dx, float dy, int mods, float manh)
{
    const bool autoDrop = mainWindow && mainWindow->isAutoDropOn();
    int k = 1;
    V3f crossing;
    bool crossed;
    if (autoDrop) {
        // Only crossings from the camera's side: a ray that meets the plane behind the eye would fling the
        // selection to the far side.
        const int side = signum(camera.eye.e[13] - pressPoint.y);
        crossed = intersectPlaneLine(pressPoint, side, 1, rayStart, rayEnd, crossing);
    } else {
        // With auto-drop off, the drag plane is perpendicular to one world axis chosen from the
        // current view, so the selection can also move vertically.
        k = getSmallestScreenAxe(glst.v, -1);
        if (k < 0)
            k = 1;
        crossed = intersectPlaneLine(pressPoint, 0, k, rayStart, rayEnd, crossing);
    }
    // A pointer ray that misses the plane, for instance above the horizon, keeps the last offset
    // instead of jumping back to the start.
    V3f v = lastMoveOffset;
    if (crossed) {
        v = crossing - pressPoint;
        lastMoveOffset = v;
    }
    v[k] = 0;
    // Bringing the pointer back to the press pixel restores the start position exactly.
    if ((dx == 0 && dy == 0) || !mouseOpValid())
        v = V3f();
    if (held(mods, Qt::ShiftModifier)) {
        // The axis is chosen once the drag has reached 5 pixels and then stays until Shift is
        // released; before that, Shift holds the selection at its start.
        if (manh >= 5 && opAxis < 0)
            opAxis = dominantAxis(v);
        V3f locked;
        if (opAxis >= 0)
            locked[opAxis] = v[opAxis];
        v = locked;
    } else {
        opAxis = -1;
    }
    if (held(mods, Qt::ControlModifier))
        v = v * 0.125f;
    if (mainWindow)
        mainWindow->setEditMove(v);
    setMCurrentAutoDrop(mTranslation(v), true);
}

void GlViewer::rotateStep(float dx, float dy, int mods, float manh, bool nearPressBefore, float snapRad)
{
    const M44f axes = getScreenAxes(7, glst.v, -1);
    const TarnVector2T<float, false> drag(dx, -dy);
    if (drag.x != 0 || drag.y != 0) {
        const auto d = drag.normalized();
        int candidate = 0;
        // The axis whose screen direction differs most from the drag wins: a drag to the right,
        // (1, 0), is at distance 0 from an axis lying along it and 2 from one pointing up, so it
        // turns about the latter.
        float far = -1;
        for (int i = 0; i < 3; ++i) {
            const auto s = screenDir(axes, i);
            const float dist = directionDistManh(s.normalized(), d);
            if (dist > far) {
                far = dist;
                candidate = i;
            }
        }
        // The first pixels give only a rough direction, so the axis is chosen again at the update
        // where the pointer leaves the 5-pixel zone, and then kept.
        if (opAxis < 0 || (manh > 4 && nearPressBefore))
            opAxis = candidate;
    }
    int a;
    float l;
    if (held(mods, Qt::AltModifier)) {
        a = getSmallestScreenAxe(glst.v, -1);
        l = -dy * 0.01f;
        setViewCursor(Qt::SizeVerCursor);
    } else {
        a = opAxis;
        l = 0;
        if (a >= 0) {
            const auto s = screenDir(axes, a).normalized();
            // The cross product of axis and drag counts only motion across the axis. With the axis
            // upright, 100 pixels to the right give -1 rad, about -57 degrees, which a 15-degree
            // snap makes -60.
            l = 0.01f * (s.x * -dy - s.y * dx);
        }
    }
    float angle = l * (held(mods, Qt::ControlModifier) ? 0.125f : 1.0f);
    if (!held(mods, Qt::ControlModifier))
        angle = snapped(angle, snapRad);
    if ((dx == 0 && dy == 0) || !mouseOpValid())
        angle = 0;
    activeAxis = a;
    V3f shown;
    // The angle shown about Y has the opposite sign to the one applied; axisStep does the same, so
    // both ways of turning show alike.
    if (a >= 0)
        shown[a] = (a == 1 ? -angle : angle) * 180 / kPi;
    if (mainWindow)
        mainWindow->setEditRot(shown);
    // The pivot comes from the bounds at the press. Bounds of the turned selection would change
    // with every step and make it wander.
    setMCurrentAutoDrop(aboutPivot(mRotation(unitAxis(std::max(a, 0)), angle), boxCentre(opStartBounds)), true);
}

void GlViewer::scaleStep(float dx, float dy, int mods, bool nearPressBefore)
{
    const TarnAABBox3& b = opStartBounds;
    // The pivot is the centre of the underside, so scaling leaves the bottom at its height.
    const V3f pivot((b.min.x + b.max.x) / 2, b.min.y, (b.min.z + b.max.z) / 2);
    const V3f j = getScreenAxes(7, glst.v, -1).transformProj(V3f(dx, -dy, 0));
    // Until this first sets opAxis, the scale stays at 100 percent, so the first few pixels change
    // nothing.
    if (mouse.dragMaxAbs.x + mouse.dragMaxAbs.y > 4 && nearPressBefore)
        opAxis = dominantAxis(j);
    V3f p(100, 100, 100);
    if (opAxis >= 0 && mouseOpValid() && !(dx == 0 && dy == 0)) {
        if (held(mods, Qt::ShiftModifier)) {
            // Shift scales along one axis only, linearly in percent: a drag component of 50 gives
            // 150, limited to 10 to 1000.
            p[opAxis] = std::clamp(j[opAxis] + 100, 10.0f, 1000.0f);
        } else {
            // A power keeps the factor above 0 and lets equal drags up and down cancel: 100 pixels
            // up give about 149 percent, with Control about 105.
            const float f = 100 * std::pow(1.004f, -dy * (held(mods, Qt::ControlModifier) ? 0.125f : 1.0f));
            p = V3f(f, f, f);
            setViewCursor(Qt::SizeVerCursor);
        }
    }
    if (mainWindow)
        mainWindow->setEditScale(p);
    setMCurrentAutoDrop(aboutPivot(scaling(p * 0.01f), pivot), true);
}

void GlViewer::axisStep(int mods, float snapRad)
{
    const M44f A = selectionAxes();
    const V3f origin(A.e[12], A.e[13], A.e[14]);
    const V3f axis = unitAxis(opAxis);
    const V3f l0 = origin - axis * kAxisReach, l1 = origin + axis * kAxisReach;
    V3f onRay, onLine;
    segmentSegmentClosestPoint(rayStart, rayEnd, l0, l1, onRay, onLine);
    // The press is projected onto the axis too, so grabbing the axis off its centre does not make
    // the selection jump.
    const V3f q0 = pointSegmentClosestPoint(pressPoint, l0, l1);
    const bool ctrl = held(mods, Qt::ControlModifier);
    const bool neutral = !mouseOpValid() || (mouse.dragOffset.x == 0 && mouse.dragOffset.y == 0);
    if (mouseOp == 5) {
        V3f v = neutral ? V3f() : (onLine - q0) * (ctrl ? 0.125f : 1.0f);
        if (mainWindow)
            mainWindow->setEditMove(v);
        setMCurrent(mTranslation(v), true); // no auto-drop: an axis move may lift the selection
    } else if (mouseOp == 6) {
        // The Control gain is an eighth of the normal one, like the 0.125 used for moves.
        float angle = axisTurnAngle(axis, onRay, onLine, rayStart, ctrl ? 0.75f : 6.0f);
        if (!ctrl)
            angle = snapped(angle, snapRad);
        if (neutral)
            angle = 0;
        activeAxis = opAxis;
        V3f shown;
        shown[opAxis] = (opAxis == 1 ? -angle : angle) * 180 / kPi;
        if (mainWindow)
            mainWindow->setEditRot(shown);
        setMCurrentAutoDrop(aboutPivot(mRotation(axis, angle), boxCentre(opStartBounds)), true);
    } else {
        const V3f t = onLine - q0;
        const float D = (rayStart - origin).len();
        V3f f(1, 1, 1);
        // Dividing by the eye's distance D gives the same feel at any zoom: 50 along the axis seen
        // from 200 gives exp(0.5), about 165 percent. Pulling the other way shrinks, down to a
        // tenth.
        if (!neutral && D > 0)
            f[opAxis] = std::clamp(std::exp(t[opAxis] * (ctrl ? 0.25f : 2.0f) / D), 0.1f, 10.0f);
        if (mainWindow)
            mainWindow->setEditScale(f * 100);
        setMCurrentAutoDrop(aboutPivot(scaling(f), origin), true);
    }
}

void GlViewer::dropStep(int mods, float manh, float snapRad)
{
    if (held(mods, Qt::AltModifier)) {
        // The roll is summed unsnapped and only the applied value is snapped, so slow movements
        // add up: with a 15-degree step the first jump comes at 14 pixels.
        dropRoll += float(mouse.delta.x) * 0.01f;
        setViewCursor(Qt::SizeHorCursor);
        const bool onSurface = dropTarget.index >= 0;
        doDropPlane(snapped(dropRoll, snapRad), onSurface ? &dropTarget.point : nullptr,
            onSurface ? &dropTarget.normal : nullptr);
        // Marks the drop as made, so the release keeps this roll instead of laying the face flat
        // again.
        dropDone = true;
        return;
    }
    // Over nothing, the selection stays where the last target put it.
    if (!(dragStarted || manh > 4) || underMouse.index < 0)
        return;
    // The picking skips the selection during a drop: this is another object's surface or the bed.
    dropTarget = underMouse;
    doDropPlane(snapped(dropRoll, snapRad), &dropTarget.point, &dropTarget.normal);
    dropDone = true;
    setViewCursor(Qt::PointingHandCursor);
}

void GlViewer::handleMouseObjEditing()
{
    if (!project)
        return;
    const int mods = mouse.current.modifiers;
    // Shift flips the angle snap; unsnapped turns still go in 1/16 degree steps.
    const bool snapOn = mainWindow ? mainWindow->isAngleSnapOn() : true;
    // With snapping on, Shift gives the fine step; with it off, Shift gives the window's step.
    const float snapDeg
        = held(mods, Qt::ShiftModifier) == snapOn ? 0.0625f : (mainWindow ? mainWindow->angleSnapDegrees() : 15);
    const float snapRad = std::clamp(snapDeg, 0.01f, 180.0f) * kPi / 180;

    // While the section plane's handle is hovered or dragged, it takes the mouse and no object may
    // be selected or moved.
    if (editMode == emBisect && handleMouseClipPlaneEditing())
        return;
    if (mouse.justPressed && mouse.current.button == 1)
        objEditingPress();
    // Tests the button's state and not a release event, so an operation also ends at the next
    // mouse change if the release itself never arrived. mouseOp is then 0 and no step runs below.
    if (mouseOp != 0 && !(mouse.current.buttons & Qt::LeftButton))
        objEditingRelease();

    // Read after the press, which sets nearPress, and before the update below: the steps need both
    // values to notice the pointer leaving the zone.
    const bool nearPressBefore = nearPress;
    const float manh = float(mouse.dragMaxAbs.x + mouse.dragMaxAbs.y);
    nearPress = manh < 5;
    dragStarted = mouseOp != 0 && (dragStarted || manh > 4);
    activeAxis = -1;

    Qt::CursorShape cursor = Qt::ArrowCursor;
    if (mouseOp >= 2)
        cursor = Qt::ClosedHandCursor;
    else if (objHit.index >= 0 || selAxisHover >= 0)
        cursor = editMode > emSelect ? Qt::OpenHandCursor : Qt::PointingHandCursor;
    // Set before the steps, so that they can replace it with a resize or pointing cursor.
    setViewCursor(cursor);

    const float dx = float(mouse.dragOffset.x), dy = float(mouse.dragOffset.y);
    switch (mouseOp) {
    case 2:
        moveStep(dx, dy, mods, manh);
        break;
    case 3:
        rotateStep(dx, dy, mods, manh, nearPressBefore, snapRad);
        break;
    case 4:
        scaleStep(dx, dy, mods, nearPressBefore);
        break;
    case 5:
    case 6:
    case 7:
        axisStep(mods, snapRad);
        break;
    case 8:
        dropStep(mods, manh, snapRad);
        break;
    default:
        break;
    }
}
