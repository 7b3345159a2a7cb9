// The main 3D view's mouse: what lies under the pointer, the camera moves and the hand-over to the
// editing of the edit mode.

#include "slicer/geometry/SegGeom.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"

#include <algorithm>
#include <cmath>

namespace {

float largestExtent(const TarnAABBox3& box)
{
    const V3f s = box.max - box.min;
    return std::max(s.x, std::max(s.y, s.z));
}

// Matrices here act on row vectors: the translation sits in elements 12 to 14, the axes in 0-2,
// 4-6 and 8-10, and a * b applies a first, which is why view times projection is written v * p.
V3f translationOf(const M44f& m) { return V3f(m.e[12], m.e[13], m.e[14]); }

void setTranslation(M44f& m, const V3f& t)
{
    m.e[12] = t.x;
    m.e[13] = t.y;
    m.e[14] = t.z;
}

} // namespace

// Compares two directions regardless of sign: the smaller of the Manhattan lengths of a - b and a
// + b. For (1, 0) and (-1, 0) these are 2 and 0, so the result is 0 and opposite directions count
// as the same.
float directionDistManh(const TarnVector2T<float, false>& a, const TarnVector2T<float, false>& b)
{
    const auto d = a - b;
    const auto s = a + b;
    return std::min(std::abs(d.x) + std::abs(d.y), std::abs(s.x) + std::abs(s.y));
}

// ---- Picking ----

RayIntersection nearestUnderMouse(
    const RayIntersection& object, const RayIntersection& bar, const RayIntersection& bed, bool supportEditor)
{
    // The comparisons are strict, so on equal distances the object keeps its place before the bar,
    // and both before the bed.
    RayIntersection winner = object;
    if (supportEditor && object.distance > bar.distance)
        winner = bar;
    if (winner.distance > bed.distance)
        winner = bed;
    return winner;
}

void GlViewer::pickAtMouse()
{
    const int w = std::max(1, viewWidth());
    const int h = std::max(1, viewHeight());
    const int x = mouse.current.x;
    // Mouse rows count from the top, clip space from the bottom: with h = 100, row 0 becomes 99.
    const int yb = h - 1 - mouse.current.y;
    const auto unproject = [&](const M44f& inv, float z) {
        return inv.transformProj(V3f(2.0f * float(x) / float(w) - 1, 2.0f * float(yb) / float(h) - 1, z));
    };
    // The depth was written by the frame's projection, whose far plane lies at 7500: read back through a
    // shorter one it would put the point under the pointer in front of the surface.
    camera.glSetupCamera_animated(w, h, 7500);
    mouseDepthPoint = unproject((glst.v * glst.p).inverted(), 2 * mouseDepth - 1);
    // From here on glst holds the view without animation and a far plane at 2500. The picking ray
    // runs from the near plane to that far plane, and the fallback normal below reads this same
    // view matrix.
    camera.glSetupCamera(w, h, 2500);
    const M44f inv = (glst.v * glst.p).inverted();
    mouseInView = x >= 0 && x <= w - 1 && yb >= 0 && yb < h;
    rayStart = unproject(inv, -1);
    rayEnd = unproject(inv, 1);
    if (!mouseInView)
        mouseDepthPoint = rayEnd;
    bedPlaneValid = intersectPlaneLine(V3f(0, 0, 0), 0, 1, rayStart, rayEnd, bedPlanePoint);

    // Cleared first, so that without a project no hit of an earlier mouse position lives on.
    objHit = supportHit = RayIntersection();
    if (project) {
        objHit = project->rayIntersect(mouseOp == 8 ? 'q' : 'o', rayStart, rayEnd);
        supportHit = project->rayIntersect('s', rayStart, rayEnd);
    }
    bedHit = rayIntersectBed(rayStart, rayEnd);

    underMouse = nearestUnderMouse(objHit, supportHit, bedHit, editMode == emSupport);
    // With nothing hit the index stays negative, yet point and normal still get usable values: the
    // far end of the ray and a unit vector taken from the view matrix.
    if (underMouse.index < 0) {
        underMouse.point = rayEnd;
        underMouse.normal = -V3f(glst.v.e[8], glst.v.e[9], glst.v.e[10]).normalized();
    }
}

// The bed as two triangles that share a diagonal, at the lowest y of the preset's bounds. Both are
// wound the same way, so their normals agree. Without a main window the mesh is empty, and
// rayIntersectBed then reports no hit.
Faces GlViewer::bedFaces() const
{
    Faces mesh;
    if (!mainWindow)
        return mesh;
    const TarnAABBox3 box = printerPresetInForce(*mainWindow).getUnionBB();
    const float y = box.min.y;
    const auto add = [&](const V3f& a, const V3f& b, const V3f& c) {
        Face f {a, b, c, V3f()};
        f.calcNormal();
        mesh.faces.append(f);
    };
    add(V3f(box.min.x, y, box.max.z), V3f(box.max.x, y, box.min.z), V3f(box.min.x, y, box.min.z));
    add(V3f(box.min.x, y, box.max.z), V3f(box.max.x, y, box.max.z), V3f(box.max.x, y, box.min.z));
    return mesh;
}

RayIntersection GlViewer::rayIntersectBed(const V3f& from, const V3f& to) const
{
    RayIntersection r;
    Faces bed = bedFaces();
    if (bed.faces.isEmpty())
        return r;
    V3f hit, normal;
    const int face = bed.rayIntersect(from, to, hit, normal, -1);
    if (face < 0)
        return r;
    // The point is put on y = 0 before the distance is taken, so that r.distance, which
    // nearestUnderMouse compares, belongs to the point reported.
    hit.y = 0;
    r.index = face;
    r.point = hit;
    r.normal = normal;
    r.what = 'b';
    r.distance = (hit - from).len();
    return r;
}

// Places the handles on the selection's box: at its centre, in move mode on its top, in scale mode
// on its bottom. A box from (0, 0, 0) to (20, 10, 40) gives (10, 5, 20), (10, 10, 20) and (10, 0,
// 20). The default matrix stands for no handles, which callers test with isNull().
M44f GlViewer::selectionAxes() const
{
    if (!project || !project->hasSelection() || editMode < emMove || editMode > emScale)
        return M44f();
    // During these operations the bounds from the start of the drag are used; the current ones
    // could change with the operation and carry the origin away under the pointer.
    const bool opRotScale = mouseOp == 3 || mouseOp == 4 || mouseOp == 6 || mouseOp == 7;
    const TarnAABBox3 box = opRotScale ? opStartBounds : project->selectionBounds();
    V3f origin = (box.min + box.max) * 0.5f;
    if (editMode == emMove)
        origin.y = box.max.y;
    else if (editMode == emScale)
        origin.y = box.min.y;
    return mTranslation(origin);
}

// Handle length is 60 % of the selection's largest extent, at most 20, and rel is its ratio to 20:
// extent 10 gives 6 and 0.3, extent 50 gives 20 and 1. During mouseOp 7 the returned length is the
// one stored before, while rel still follows the present bounds.
float GlViewer::selectionAxisSize(float& rel)
{
    const float size = project ? std::min(20.0f, 0.6f * largestExtent(project->selectionBounds())) : 0.0f;
    rel = size / 20;
    if (mouseOp == 7)
        return selAxisSize;
    selAxisSize = size;
    return size;
}

// Finds the axis handle nearest to the viewer among those the picking ray passes within the
// tolerance. It needs the ray from pickAtMouse and has to run before highlightObjUnderMouse,
// because a handle found takes the hit away from the object behind it.
void GlViewer::checkSelectionAxes()
{
    selAxisHover = -1;
    const M44f A = selectionAxes();
    if (A.isNull())
        return;
    const V3f origin = translationOf(A);
    float rel = 0;
    const float segmentSize = selectionAxisSize(rel);
    const float tolerance = 2 * rel; // from the fresh size, also during an axis scale
    float best = 1e30f;
    for (int i = 0; i < 3; ++i) {
        const V3f axis(A.e[i * 4], A.e[i * 4 + 1], A.e[i * 4 + 2]);
        V3f p, q;
        segmentSegmentClosestPoint(rayStart, rayEnd, origin, origin + axis * segmentSize, p, q);
        const float depth = (q - rayStart).len();
        if (depth < best && (q - p).len() <= tolerance) {
            selAxisHover = i;
            objHit.point = p;
            best = depth;
        }
    }
    // A handle wins over the object: objHit keeps the point on the handle but loses its index, so
    // no object is highlighted through it.
    if (selAxisHover >= 0)
        objHit.index = -1;
}

// An index of -1 matches nothing, so the two loops also clear marks left from the previous
// position. While an operation runs nothing is touched, which leaves the highlights of the rubber
// band in place.
void GlViewer::highlightObjUnderMouse() const
{
    if (mouseOp != 0 || !project)
        return;
    int o = -1, b = -1;
    if (editMode <= emDual) {
        o = objHit.index;
    } else if (editMode == emSupport) {
        if (underMouse.what == 's')
            b = underMouse.index;
        else if (underMouse.what == 'o')
            o = underMouse.index;
    }
    for (int i = 0; i < project->objects.size(); ++i)
        project->objects[i].highlighted = i == o;
    for (int i = 0; i < project->supportBars.size(); ++i)
        project->supportBars[i].selected = i == b;
}

void GlViewer::handleDragSelectRect()
{
    if (mouseOp != 1 || !project)
        return;
    const int x1 = std::min(mouse.dragStart.x, mouse.current.x), x2 = std::max(mouse.dragStart.x, mouse.current.x);
    const int y1 = std::min(mouse.dragStart.y, mouse.current.y), y2 = std::max(mouse.dragStart.y, mouse.current.y);
    // A release without movement ends here too: nothing is highlighted, so without modifiers the
    // selection is cleared below.
    if (x1 == x2 || y1 == y2) {
        // Nothing lies inside a band without area (and its projection would divide by zero).
        for (Obj& o : project->objects)
            o.highlighted = false;
    } else {
        // The projection is narrowed to the rectangle, so the test against the whole frustum
        // becomes a test against the band. An object has to lie inside with all its points.
        camera.glSetupCamera(viewWidth(), viewHeight(), 5000, true, x1, y1, x2, y2);
        const M44f PV = glst.v * glst.p;
        for (Obj& o : project->objects)
            o.highlighted = o.frustumCheck_allPointsInside(PV);
    }
    if (!mouse.justReleased)
        return;
    mouseOp = 0;
    const int m = mouse.current.modifiers;
    for (Obj& o : project->objects) {
        // Control toggles what lies in the band, Shift adds to the selection, no modifier replaces
        // it. Other combinations, such as both keys together, match no branch and leave the
        // selection as it was.
        if (m == Qt::ControlModifier)
            o.selected = o.selected != o.highlighted;
        else if (m == Qt::ShiftModifier)
            o.selected = o.selected || o.highlighted;
        else if (m == Qt::NoModifier)
            o.selected = o.highlighted;
    }
}

// ---- Dispatch and navigation ----

void GlViewer::onMouseChanged(MouseState& ms)
{
    if (!project)
        return;
    // Buttons come first: an event they take must neither pick nor move the camera, but still
    // needs a repaint.
    if (mainWindow && mainWindow->buttonsTakeMouse(ms, QSize(viewWidth(), viewHeight()))) {
        paintBox->update();
        return;
    }
    // The order matters: the ray is built first, the handles may then withdraw the object hit, and
    // a rubber band released here sets mouseOp to 0, so the hover highlight replaces the band's in
    // the same event.
    pickAtMouse();
    checkSelectionAxes();
    handleDragSelectRect();
    highlightObjUnderMouse();

    const int buttons = mouse.current.buttons;
    const int mods = mouse.current.modifiers;
    if (buttons & Qt::MiddleButton) {
        mousePan();
    } else {
        if (mouse.delta.wheel != 0 && mouseInView)
            mouseWheelZoom();
        if (buttons & Qt::RightButton) {
            if (mods == Qt::ControlModifier)
                mouseLookAround();
            else if (mods == Qt::ShiftModifier)
                mousePan();
            else
                mouseRotateAroundCenter();
        }
    }
    // The eye is held within 2500 of the world origin by shortening its position vector: (3000,
    // 4000, 0) has length 5000 and becomes (1500, 2000, 0).
    V3f T = translationOf(camera.eye);
    const float d = T.len();
    if (d > 2500) {
        T = T * (2500 / d);
        setTranslation(camera.eye, T);
    }

    switch (drawMode()) {
    case 2:
        handleMouseGCodeViewing();
        break;
    case 1:
        handleMouseSupportEditing();
        break;
    default:
        handleMouseObjEditing();
        break;
    }
    paintBox->update();
}

// Moves the eye along the line to the point under the pointer, by a step that grows with the
// distance: a wheel delta of 120 gives 7.5 at distance 100, and at 400 the computed 30 is cut to
// 16.
void GlViewer::mouseWheelZoom()
{
    const V3f saved = camera.center;
    camera.center = mouseDepthPoint;
    V3f T = translationOf(camera.eye);
    const V3f toC = camera.center - T;
    const float d = toC.len();
    // At distance 0 the division below would fail, and a non-finite point would spoil the eye
    // matrix for good.
    if (d > 0 && std::isfinite(d)) {
        const float step = std::clamp(float(mouse.delta.wheel) * d * 0.000625f, -16.0f, 16.0f);
        T = T + toC / d * step;
        setTranslation(camera.eye, T);
    }
    // A depth this close to 1 is taken as no surface under the pointer: the step stays, but later
    // turns keep the old centre.
    if (mouseDepth >= 0.999f)
        camera.center = saved;
}

void GlViewer::mousePan()
{
    const V3f T = translationOf(camera.eye);
    // Pan speed follows the distance to the centre: 0.3 units a pixel at distance 100, capped at
    // 0.5 from about 167 on.
    const float k = std::clamp(0.003f * (camera.center - T).len(), 0.0f, 0.5f);
    const V3f X(camera.eye.e[0], camera.eye.e[1], camera.eye.e[2]);
    const V3f Y(camera.eye.e[4], camera.eye.e[5], camera.eye.e[6]);
    const V3f m = X * (float(mouse.delta.x) * k) + Y * (float(mouse.delta.y) * k);
    setTranslation(camera.eye, T + m);
    // Eye and centre shift by the same vector, so the distance between them and the later orbit
    // stay unchanged.
    camera.center = camera.center + m;
}

void GlViewer::rotateEye(bool inPlace)
{
    const V3f C = camera.center;
    const V3f T = translationOf(camera.eye);
    // Rotations act about the origin, so the eye is first expressed relative to the pivot: its own
    // position for looking around, camera.center for orbiting. The offset is added back
    // afterwards.
    setTranslation(camera.eye, inPlace ? V3f(0, 0, 0) : T - C);
    const V3f X(camera.eye.e[0], camera.eye.e[1], camera.eye.e[2]);
    // Pitch turns about the eye's own X axis, yaw about the world's Y axis, so that sideways drags
    // do not tilt the horizon.
    camera.eye = camera.eye * mRotation(X, -0.004f * float(mouse.delta.y));
    camera.eye = camera.eye * mRotationY(0.004f * float(mouse.delta.x));
    if (inPlace)
        setTranslation(camera.eye, T);
    else
        setTranslation(camera.eye, translationOf(camera.eye) + C);
    // The matrix is multiplied again on each mouse move, so rounding errors would otherwise build
    // up in its rotation.
    camera.eye.repairRotation(true);
}

void GlViewer::mouseRotateAroundCenter() { rotateEye(false); }

void GlViewer::mouseLookAround() { rotateEye(true); }
