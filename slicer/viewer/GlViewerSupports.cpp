// The main 3D view's editing of the section plane (moved along its normal by its frame, turned by its arrows,
// laid onto a surface by an Alt-click) and of support bars (a ghost bar follows the pointer, a drag creates a
// bar, a Ctrl-click removes one). Section-plane changes are view state and record no undo step; each support
// change records one.

#include "slicer/geometry/SegGeom.h"
#include "slicer/viewer/GlViewer.h"

#include <cmath>

namespace {

constexpr float kLineReach = 1000; // the drag lines of the section plane's handles run this far each way
constexpr float kHalfPi = 1.57079632679f;

// The line through p along dir, kLineReach each way, and its point nearest the ray.
V3f nearestOnLine(const V3f& p, const V3f& dir, const V3f& rayStart, const V3f& rayEnd, V3f* onRay = nullptr)
{
    V3f r, q;
    // The line is handled as a segment 2000 long centred on p, so the result stops at its ends
    // when the ray points beyond them.
    segmentSegmentClosestPoint(rayStart, rayEnd, p - dir * kLineReach, p + dir * kLineReach, r, q);
    if (onRay)
        *onRay = r;
    return q;
}

} // namespace

// The hover index is cleared first, so each early return leaves no handle marked. Index 0 is the
// frame, 1 and 2 are the turning arrows and -1 is none. With force set, the plane is tested even
// while it is disabled.
void GlViewer::checkClipPlaneAxes(bool force)
{
    clipHandleHover = -1;
    if (!mainWindow || !(force || mainWindow->sectionPlaneEnabled()))
        return;
    clipHit = RayIntersection();
    mainWindow->sectionPlane().query(clipPlaneSize(), clipHit, rayStart, rayEnd, true);
    clipHandleHover = clipHit.index;
}

bool GlViewer::handleMouseClipPlaneEditing()
{
    if (!mainWindow)
        return false;
    ClipPlaneSettings& clip = mainWindow->sectionPlane();
    // The test stops while an operation runs. clipHit therefore keeps the point that was grabbed,
    // from which the drag below is measured.
    if (mouseOp == 0)
        checkClipPlaneAxes(false);
    if (!mainWindow->sectionPlaneEnabled())
        return false;

    if (mouse.justPressed && mouse.current.button == 1) {
        dragThreshold = 1;
        // Each drag step is computed from this copy and not from the last result, so rounding does
        // not add up and moving the pointer back brings the plane back.
        clipAtPress = clip;
        if (clipHandleHover == 0) {
            mouseOp = 11;
        } else if (clipHandleHover == 1 || clipHandleHover == 2) {
            // Handle 1 starts operation 12 and handle 2 operation 13; subtracting 11 further down
            // gives the axis number again.
            mouseOp = 11 + clipHandleHover;
            dragThreshold = 3; // a click turns by 90 degrees
        } else if (mouse.current.modifiers == Qt::AltModifier && underMouse.what == 'o') {
            const V3f n = underMouse.normal.normalized();
            // The plane is lifted 0.001 off the surface so that the two do not coincide. On a
            // level face at height 5 the distance n.dot(on) becomes 5.001.
            const V3f on = underMouse.point + n * 0.001f;
            clip.fromTarnPlane(TarnPlaneT<float>(n.dot(on), n));
        }
    }

    const bool released = !(mouse.current.buttons & Qt::LeftButton);
    if (mouseOp == 11) {
        const V3f q = nearestOnLine(clipHit.point, clipAtPress.normal, rayStart, rayEnd);
        // Until mouseOpValid() holds, the shift is zero and the plane stays where it was at the
        // press.
        clip = clipAtPress.translated(mouseOpValid() ? q - clipHit.point : V3f());
        if (released) {
            mainWindow->clipPlaneSettingsAdjust();
            mouseOp = 0;
        }
    } else if (mouseOp == 12 || mouseOp == 13) {
        const V3f a = clipAtPress.getAxis(mouseOp - 11);
        V3f p;
        // p is the point on the pointer's ray nearest to the turning axis and q its partner on the
        // axis; axisTurnAngle gets the angle from the two.
        const V3f q = nearestOnLine(clipAtPress.point, a, rayStart, rayEnd, &p);
        const float angle = mouseOpValid() ? axisTurnAngle(a, p, q, rayStart, 6) : 0.0f;
        clip = clipAtPress.rotated(a, angle);
        if (released) {
            // A release without a valid drag is a click: a quarter turn from the state at the
            // press, then snapped so that repeated clicks stay on right angles.
            if (!mouseOpValid()) {
                clip = clipAtPress.rotated(a, kHalfPi);
                clip.snapTo90Deg();
            }
            mainWindow->clipPlaneSettingsAdjust();
            mouseOp = 0;
        }
    }
    // The result tells whether a handle is under the pointer, not whether the plane changed. It
    // stays true through a drag, since the hover is not tested again then.
    return clipHandleHover >= 0;
}

void GlViewer::handleMouseGCodeViewing() { handleMouseClipPlaneEditing(); }

// ---- Support bars ----

V3f GlViewer::supportHoverPoint() const
{
    // Over an existing bar the new one starts from its centre line instead of its surface. The
    // index is compared with the current list, which shrinks when a bar is removed.
    if (underMouse.what == 's' && underMouse.index >= 0 && underMouse.index < project->supportBars.size()) {
        const SupportBar& bar = project->supportBars[underMouse.index];
        return pointSegmentClosestPoint(underMouse.point, bar.a, bar.b);
    }
    return underMouse.point;
}

// Start and target are the same point, so the cast is free to choose the direction. Clearing
// ghostAnchored makes the next updateGhostSupport pick its fixed end from this new bar.
void GlViewer::castGhostFrom(const V3f& p)
{
    const float thickness = mainWindow ? mainWindow->supportBarThickness() : 1;
    // The general cast always yields a bar; its verdict says whether the contacts can be printed.
    ghostAcceptable = project->castSupportBar(p, p, thickness, ghostSupport, false);
    ghostValid = true;
    ghostAnchored = false;
}

void GlViewer::updateGhostSupport(const V3f& p, bool fresh)
{
    if (fresh) {
        castGhostFrom(p);
        return;
    }
    if (!ghostAnchored) {
        // The end farther from the pointer becomes the fixed one. For a ghost from height 0 to 30
        // with the pointer at 30, the end at 0 stays. It is chosen once per cast, as choosing it
        // at each move could make the bar flip over.
        ghostAnchor = (ghostSupport.a - p).len() > (ghostSupport.b - p).len() ? ghostSupport.a : ghostSupport.b;
        ghostAnchored = true;
    }
    const float thickness = mainWindow ? mainWindow->supportBarThickness() : 1;
    ghostAcceptable = project->castSupportBar(p, ghostAnchor, thickness, ghostSupport, true);
    ghostValid = true;
}

void GlViewer::updateGhostSupportParent()
{
    // An id of -1 means no owner, and such a bar is refused on release. Over the bed or empty
    // space neither branch below runs, and the ghost's owner is left as it is.
    const auto own = [&](const Obj* o) {
        ghostSupport.ownerId = o ? o->uid : -1;
        ghostSupport.ownerMatrix = o ? o->matrix : identityM44f();
    };
    if (underMouse.what == 's' && underMouse.index >= 0 && underMouse.index < project->supportBars.size()) {
        const qint32 owner = project->supportBars[underMouse.index].ownerId;
        const Obj* found = nullptr;
        for (const Obj& o : project->objects)
            if (o.uid == owner) {
                found = &o;
                break;
            }
        own(found);
    } else if (underMouse.what == 'o' && underMouse.index >= 0 && underMouse.index < project->objects.size()) {
        own(&project->objects[underMouse.index]);
    }
}

// With no operation running, each call casts a new ghost under the pointer. A press turns it into
// operation 10, whose first step runs in the same call, and the release either stores the bar or
// drops it.
void GlViewer::handleMouseSupportEditing()
{
    if (!project)
        return;
    const char t = underMouse.what;
    const int m = mouse.current.modifiers;
    const float thickness = mainWindow ? mainWindow->supportBarThickness() : 1;
    ghostRefused = false;
    updateGhostSupportParent();

    if (mouseOp == 0) {
        ghostValid = false;
        bool general = (m == Qt::NoModifier && t == 's') || m == Qt::ShiftModifier;
        if (t != 0 && m == Qt::NoModifier && (t == 'o' || t == 'b')) {
            // Over an object or the bed a vertical bar is tried first, and the general cast takes
            // over only when that fails. Over a bar, or with Shift held, the general cast is used
            // at once.
            ghostValid = project->castVerticalSupportBar(underMouse.point, underMouse.normal, thickness, ghostSupport);
            ghostAcceptable = ghostValid;
            ghostAnchored = false;
            general = !ghostValid;
        }
        if (t != 0 && general)
            castGhostFrom(supportHoverPoint());
        setViewCursor(m == Qt::ControlModifier && t == 's' ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    if (mouse.justPressed && mouse.current.button == 1) {
        if ((m == Qt::NoModifier || m == Qt::ShiftModifier) && t != 0 && ghostValid) {
            mouseOp = 10;
            const V3f p = underMouse.point;
            // This vertical line guides the free end while Shift is held during the drag. Faces
            // with a normal y between -0.3 and 0.3 are steep enough to leave both directions open.
            supportLine[0] = p - V3f(0, 10000, 0);
            supportLine[1] = p + V3f(0, 10000, 0);
            // From an upward face the line only rises; from a downward face it only hangs.
            if (underMouse.normal.y > 0.3f)
                supportLine[0] = p;
            else if (underMouse.normal.y < -0.3f)
                supportLine[1] = p;
        } else if (m == Qt::ControlModifier && t == 's' && underMouse.index >= 0
            && underMouse.index < project->supportBars.size()) {
            project->supportBars.removeAt(underMouse.index);
            // The stored faces no longer match the list, so they are marked for rebuilding
            // whenever a bar is added or removed. chg comes after the change so that the undo step
            // covers it.
            project->supportFacesValid = false;
            if (mainWindow)
                mainWindow->chg("SupportBar remove");
        }
    }

    if (mouseOp != 10)
        return;
    ghostSupport.thickness = thickness;
    if (!(m & Qt::ShiftModifier)) {
        // This is the farthest the pointer has strayed since the press: 1 and 1 make 2 and still
        // count as shaking, while 2 and 1 make 3 and start a real drag.
        const int wobble = mouse.dragMaxAbs.x + mouse.dragMaxAbs.y;
        updateGhostSupportParent();
        if (wobble == 0 || wobble > 2) {
            // Over empty space the last ghost stays in place, and the test below marks it as
            // refused.
            if (t != 0)
                updateGhostSupport(supportHoverPoint(), false);
        } else {
            // Right after the press the pointer may shake: the bar starts afresh instead of anchoring there.
            castGhostFrom(supportHoverPoint());
        }
        ghostRefused = !ghostAcceptable || ghostSupport.ownerId == -1 || t == 0;
        setViewCursor(ghostRefused ? Qt::ForbiddenCursor : Qt::ArrowCursor);
    } else {
        V3f onRay, q;
        segmentSegmentClosestPoint(rayStart, rayEnd, supportLine[0], supportLine[1], onRay, q);
        updateGhostSupport(q, false);
        setViewCursor(Qt::SizeVerCursor);
    }
    if (!(mouse.current.buttons & Qt::LeftButton)) {
        // These are the conditions that ghostRefused reverses above; keep the two in step, or the
        // colour and cursor will promise something else than the release does.
        if (ghostAcceptable && ghostSupport.ownerId != -1 && t != 0) {
            project->supportBars.append(ghostSupport);
            project->supportFacesValid = false;
            if (mainWindow)
                mainWindow->chg("SupportBar create");
        }
        mouseOp = 0;
        ghostValid = false;
        setViewCursor(Qt::ArrowCursor);
    }
}
