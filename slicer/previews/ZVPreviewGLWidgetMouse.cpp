// Mouse editing on the preview view: the view only tracks and reports the mouse; the pane turns each report
// into camera moves (in free-camera mode) and section-plane drags (while the preview editor edits the
// plane), and offers the fixed views and the keeping or dropping of a camera edit.
#include "slicer/previews/ZVPreviewGLWidget.h"
#include "slicer/previews/ZVPreviewManager.h"

#include "slicer/geometry/M44f.h"
#include "slicer/geometry/SegGeom.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kFarPlane = 2500; // of the picking projection, and the farthest the eye may go
constexpr float kTurn = 0.004f; // radians per pixel of a camera turn

// A pose keeps its axes in columns 0 to 2 and its position in column 3; the fourth element of a
// column is neither read here nor written by setColumn.
V3f column(const M44f& m, int c) { return V3f(m.e[c * 4], m.e[c * 4 + 1], m.e[c * 4 + 2]); }
void setColumn(M44f& m, int c, const V3f& v)
{
    m.e[c * 4] = v.x;
    m.e[c * 4 + 1] = v.y;
    m.e[c * 4 + 2] = v.z;
}
float length(const V3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
} // namespace

void ZVPreviewManager::connectView()
{
    if (!glView)
        return;
    // The unique connection lets this run again for the same view without each mouse report being
    // handled twice.
    connect(glView, &ZVPreviewGLWidget::onMouseChanged, this, &ZVPreviewManager::onMouseChanged, Qt::UniqueConnection);
    // The handle under the mouse is found while no button is held: moves must reach the view.
    glView->setMouseTracking(true);
}

MouseState& ZVPreviewManager::tracker() { return glView ? glView->ms() : ownMouseState; }

void ZVPreviewManager::updateView() const
{
    if (updatePreview)
        updatePreview();
    if (settingsDialog)
        settingsDialog->update();
}

void ZVPreviewManager::onMouseChanged(MouseState& ms)
{
    // Picking comes first: the zoom and the plane drag below both work from the point and ray it
    // stores.
    pickAtMouse();
    if (freeCamera)
        mouseWheelZoom();
    const bool left = ms.current.buttons & Qt::LeftButton;
    const QPoint pos(ms.current.x, ms.current.y);
    // A fresh press restarts the drag at the pointer, so its first delta is zero and the camera
    // doesn't jump.
    if (left && !(ms.previous.buttons & Qt::LeftButton))
        lastMousePos = pos;
    mouseDelta = pos - lastMousePos;
    const auto modifiers = Qt::KeyboardModifiers(ms.current.modifiers);
    // The modifiers are compared whole, here and below, so a combination such as Ctrl+Shift moves
    // nothing. Plane editing comes before the camera moves and doesn't need free-camera mode.
    if (modifiers == Qt::AltModifier && editor.editIntersect()) {
        planeEdited = true;
        handleClipPlaneEditingMouse();
    } else if (freeCamera && (ms.current.buttons & (Qt::LeftButton | Qt::MiddleButton))) {
        if (modifiers == Qt::ShiftModifier)
            mousePan();
        else if (modifiers == Qt::ControlModifier)
            mouseLookAround();
        else if (modifiers == Qt::NoModifier)
            mouseRotateAroundCenter();
    }
    lastMousePos = pos;
    if (glView) {
        // The eye never leaves the picking range: farther out nothing under the mouse could be found.
        M44f& eye = glView->camera.eye;
        const V3f p = column(eye, 3);
        const float d = length(p);
        // Only the position is scaled back, along its line from the origin: an eye at (0, 0, 5000)
        // ends at (0, 0, 2500), with its axes unchanged.
        if (d > kFarPlane)
            setColumn(eye, 3, p * (kFarPlane / d));
    }
    // With the mouse tracked, most reports are hovers that change nothing: the dialog is not redrawn for them.
    if (previewChanged)
        updateView();
}

void ZVPreviewManager::pickAtMouse()
{
    // At least 1, since both sizes are divisors below.
    const int w = glView ? std::max(1, glView->width()) : 1;
    const int h = glView ? std::max(1, glView->height()) : 1;
    M44f view, projection;
    if (glView)
        glView->camera.setupCameraMatrices(w, h, kFarPlane, false, 0, 0, 0, 0, view, projection);
    const M44f inverse = (view * projection).inverted();
    const MouseSample& m = tracker().current;
    const int x = m.x;
    // Mouse rows count from the top, the projection's from the bottom: in a view 400 high, row 0
    // becomes 399.
    const int y = h - 1 - m.y;
    mouseInView = x >= 0 && x <= w - 1 && y >= 0 && y <= h - 1;
    const float nx = 2.0f * float(x) / float(w) - 1.0f;
    const float ny = 2.0f * float(y) / float(h) - 1.0f;
    // Depth 0 to 1 is stretched to -1 to 1, as x and y are. The ray uses the two ends of that
    // range, the near and far planes.
    pointUnderMouse = inverse.transformProj(V3f(nx, ny, 2 * mouseDepth - 1));
    rayStart = inverse.transformProj(V3f(nx, ny, -1));
    rayEnd = inverse.transformProj(V3f(nx, ny, 1));
    if (!mouseInView)
        pointUnderMouse = rayEnd;
}

void ZVPreviewManager::mouseWheelZoom()
{
    const int wheel = tracker().delta.wheel;
    if (wheel == 0 || !mouseInView || !glView)
        return;
    Camera& camera = glView->camera;
    const V3f kept = camera.center;
    // Zooming aims at the point under the mouse, which also stays the centre for later turns and
    // pans.
    camera.center = pointUnderMouse;
    const V3f eyePos = column(camera.eye, 3);
    const V3f v = camera.center - eyePos;
    const float d = length(v);
    if (d > 0) {
        // The step grows with the distance: a wheel value of 120 at distance 20 moves the eye by
        // 6, while at distance 100 the computed 30 is cut to 16. A negative value moves it away.
        const float step = std::clamp(float(wheel) * d * 0.0025f, -16.0f, 16.0f);
        setColumn(camera.eye, 3, eyePos + v * (step / d));
    }
    // A depth this close to 1 is the far plane, with no model point to turn around, so the old
    // centre returns. The eye keeps its step.
    if (mouseDepth >= 0.999f)
        camera.center = kept;
    previewChanged = true;
    repaintView();
    previewChanged = freeCamera;
}

void ZVPreviewManager::mousePan()
{
    if (!glView)
        return;
    Camera& camera = glView->camera;
    const V3f eyePos = column(camera.eye, 3);
    // Movement per pixel follows the distance to the centre: 0.3 at distance 100, never under 0.01
    // close up nor over 0.5 far out.
    const float s = std::clamp(length(eyePos - camera.center) * 0.003f, 0.01f, 0.5f);
    const V3f m
        = column(camera.eye, 0) * (float(mouseDelta.x()) * s) + column(camera.eye, 1) * (float(mouseDelta.y()) * s);
    setColumn(camera.eye, 3, eyePos + m);
    // The centre shifts with the eye, which keeps their distance and the next turn's pivot in
    // step.
    camera.center = camera.center + m;
    previewChanged = freeCamera;
}

void ZVPreviewManager::mouseLookAround()
{
    if (!glView)
        return;
    M44f& eye = glView->camera.eye;
    const V3f eyePos = column(eye, 3);
    // The rotations below would also swing the position around the origin, so it is taken out and
    // put back afterwards; only the viewing direction changes.
    setColumn(eye, 3, V3f(0, 0, 0));
    eye = eye * mRotation(column(eye, 0), float(mouseDelta.y()) * -kTurn);
    eye = eye * mRotationY(float(mouseDelta.x()) * kTurn);
    setColumn(eye, 3, eyePos);
    eye.repairRotation(true);
    previewChanged = freeCamera;
}

void ZVPreviewManager::mouseRotateAroundCenter()
{
    if (!glView)
        return;
    Camera& camera = glView->camera;
    M44f& eye = camera.eye;
    // With the position taken relative to the centre, the same two rotations carry the eye around
    // it at a constant distance. A drag of 100 pixels turns by 0.4 radians, about 23 degrees.
    setColumn(eye, 3, column(eye, 3) - camera.center);
    eye = eye * mRotation(column(eye, 0), float(mouseDelta.y()) * -kTurn);
    eye = eye * mRotationY(float(mouseDelta.x()) * kTurn);
    setColumn(eye, 3, column(eye, 3) + camera.center);
    eye.repairRotation(true);
    previewChanged = freeCamera;
}

void ZVPreviewManager::checkClipPlaneAxes(bool force)
{
    if (!glView)
        return;
    // Cleared before the early return, so a hidden plane leaves no handle hovered. With force, the
    // handles are tested even when the plane isn't shown.
    glView->setHoveredClipPlaneAxis(-1);
    if (!force && !glView->clipPlaneVisible)
        return;
    gizmoHit = RayIntersection();
    glView->clipPlaneSettings().query(glView->clipPlaneSize(), gizmoHit, rayStart, rayEnd, true);
    glView->setHoveredClipPlaneAxis(gizmoHit.index);
}

void ZVPreviewManager::setFocusedSection(const ClipPlaneSettings& plane)
{
    previews[focusedFieldKey].preview.is = plane.toJson().toUtf8();
}

void ZVPreviewManager::handleClipPlaneEditingMouse()
{
    if (!glView)
        return;
    // Handles are picked only between drags; during one the hovered axis stays as it was, even if
    // the mouse slides off the handle.
    if (dragMode == 0)
        checkClipPlaneAxes(true);
    const int a = glView->hoveredClipPlaneAxis();
    if (!planeEdited)
        return;
    const bool left = tracker().current.buttons & Qt::LeftButton;
    // Handles 0, 1 and 2 become modes 11, 12 and 13: 11 slides the plane along its normal, the
    // other two turn it.
    if (left && a >= 0 && a <= 2)
        dragMode = 11 + a;
    if (dragMode == 11) {
        const V3f p = editedPlane.point;
        const V3f n = editedPlane.normal;
        V3f onPlaneLine, onRay;
        // The plane moves to the point on its normal line nearest the mouse ray. With the plane at
        // the origin, normal (0, 0, 1) and nearest point (0, 0, 5), it shifts by (0, 0, 5).
        segmentSegmentClosestPoint(p - n * 1000, p + n * 1000, rayStart, rayEnd, onPlaneLine, onRay);
        const ClipPlaneSettings moved = editedPlane.translated(onPlaneLine - p);
        glView->clipPlaneSettings() = moved;
        previewChanged = true;
        repaintView();
        // The moved plane is the starting point for the next report, so the drag advances step by
        // step.
        editedPlane = moved;
        setFocusedSection(moved);
        updateView();
        previewChanged = true;
        if (!left)
            dragMode = 0;
    } else if (dragMode == 12 || dragMode == 13) {
        // A turn doesn't follow the mouse: one report applies a full 90 degrees and ends the mode.
        // Mode 12 turns about axis 1, mode 13 about axis 2.
        const ClipPlaneSettings turned = editedPlane.rotated(editedPlane.getAxis(dragMode == 13 ? 2 : 1), 1.5707964f);
        glView->clipPlaneSettings() = turned;
        previewChanged = true;
        repaintView();
        dragMode = 0;
        editedPlane = turned;
        setFocusedSection(turned);
    }
    if (dragMode == 0 && previewChanged)
        updateView();
}

// ---------------------------------------------------------------------------------------------------------
// Fixed views and camera edits

void ZVPreviewManager::fixedView(const V3f& direction, const V3f& offset)
{
    if (glView) {
        Camera& camera = glView->camera;
        camera.lookFrom(V3f(0, 0, 0), direction, 0);
        setColumn(camera.eye, 3, column(camera.eye, 3) + offset);
        camera.center = V3f(0, 0, 0);
    }
    // Choosing a fixed view ends free-camera mode, so the mouse no longer moves the camera.
    freeCamera = false;
    previewChanged = true;
    repaintView();
}

// A direction exactly along Y has no heading about that axis; the small z gives the top and bottom
// views one.
void ZVPreviewManager::onTopCamera() { fixedView(V3f(0, 1, 0.02f), V3f(0, 50, 0)); }
void ZVPreviewManager::onBottomCamera() { fixedView(V3f(0, -1, 0.01f), V3f(0, -50, 0)); }
void ZVPreviewManager::onLeftCamera() { fixedView(V3f(-1, 0, 0), V3f(-50, 0, 0)); }
void ZVPreviewManager::onRightCamera() { fixedView(V3f(1, 0, 0), V3f(50, 0, 0)); }
void ZVPreviewManager::onFrontCamera() { fixedView(V3f(0, 0, 1), V3f(0, 0, 50)); }
void ZVPreviewManager::onBackCamera() { fixedView(V3f(0, 0, -1), V3f(0, 0, -50)); }

void ZVPreviewManager::onExtendsCamera()
{
    freeCamera = true;
    previewChanged = true;
    repaintView();
}

void ZVPreviewManager::onResetIntersectPlane()
{
    setFocusedSection(ClipPlaneSettings());
    previewChanged = true;
    repaintView();
}

void ZVPreviewManager::onStoreChanges()
{
    editMode = ZVPreviewEditor::EditForm;
    freeCamera = false;
    // Passing true copies the view's section plane, as well as its camera, into the recipe before
    // the editor shows it.
    updateEditor(true);
    editor.open();
}

void ZVPreviewManager::onIgnoreChanges()
{
    editMode = ZVPreviewEditor::EditForm;
    previews[focusedFieldKey].preview = previewBeforeEdit;
    freeCamera = false;
    // The view must get its old camera back before updateEditor, which copies the view's camera
    // into the recipe and would otherwise store the discarded one. Passing false there likewise
    // keeps the restored section plane.
    setViewCamera(previewBeforeEdit.cam);
    previewChanged = true;
    repaintView();
    updateEditor(false);
    editor.open();
}

void ZVPreviewManager::updateEditor(bool storePlane)
{
    Preview& recipe = previews[focusedFieldKey].preview;
    if (glView) {
        recipe.cam = viewCamera();
        if (storePlane && editor.editIntersect())
            recipe.is = glView->clipPlaneSettings().toJson().toUtf8();
    }
    editor.setData(focusedFieldKey, recipe, false);
    // Set before open(), because Qt applies a changed modality only when the window is next shown.
    editor.setWindowModality(Qt::WindowModal);
    editor.open();
}
