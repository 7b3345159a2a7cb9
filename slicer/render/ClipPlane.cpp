/*
 * Keeps a section plane as a point, a normal and a side, derives the third axis from those two on
 * demand, and turns the result into a handle on screen, a mouse pick or an axis-aligned clip box.
 * Rotating, snapping and taking over a plane end in adjustOrientation, which restores
 * perpendicular unit axes; loading from text does not. Drawing and picking share one routine and
 * one segment list, so what is hit matches what is seen. That routine leaves the blend mode,
 * colour and alpha of the shared glst changed and restores only its model matrix.
 */
#include "slicer/render/ClipPlane.h"

#include "common/utils.h"
#include "common/values.h"
#include "slicer/geometry/M44f.h"
#include "slicer/geometry/SegGeom.h"
#include "slicer/model/Project.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/render/GLList.h"
#include "slicer/render/GLState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Unit length, or the zero vector for a length too small to divide by.
V3f unitOrZero(const V3f& v)
{
    // A NaN length fails the first comparison and an infinite one the second, so neither spreads
    // into the frame.
    const float l = v.len();
    return l > 1e-30f && std::isfinite(l) ? v / l : V3f();
}

// The up fallback for a side parallel to the normal; a second choice for the one normal direction that the
// first maps onto itself.
V3f perpendicularTo(const V3f& n)
{
    // For n = (1, 0, 0) this is (0, 0, 1) x n = (0, 1, 0). For n along (1, -1, -1) the shuffled
    // vector is exactly -n and the product vanishes; |n.x| is then 0.577, so the x axis is crossed
    // with n instead.
    V3f p = V3f(n.y, -n.z, n.x).cross(n);
    if (p.len() < 1e-6f)
        p = (std::abs(n.x) < 0.9f ? V3f(1, 0, 0) : V3f(0, 1, 0)).cross(n);
    return unitOrZero(p);
}

V3f upOf(const V3f& side, const V3f& normal)
{
    // A zero side also gives a zero product and takes the fallback, so a plane without a side
    // still has an up axis.
    const V3f c = side.cross(normal);
    return c.len() < 1e-6f ? perpendicularTo(normal) : unitOrZero(c);
}

// The largest component (x over y over z on ties) snapped to its signed axis when above the threshold.
V3f snappedToAxis(const V3f& v, float threshold)
{
    int k = std::abs(v.x) >= std::abs(v.y) ? 0 : 1;
    if (std::abs(v.z) > std::abs(v[k]))
        k = 2;
    // Written negated so that a NaN component returns v unchanged. With threshold 0.95, (0.96,
    // 0.28, 0) becomes (1, 0, 0) while (0.94, 0.34, 0) stays; for a unit vector the limit is about
    // 18 degrees from the axis.
    if (!(std::abs(v[k]) > threshold))
        return v;
    V3f out;
    out[k] = v[k] > 0 ? 1.0f : -1.0f;
    return out;
}

void drawMesh(Faces mesh)
{
    GLList_Phong list;
    mesh.draw(list, false);
}

} // namespace

// ---- IntersectSettings ----

TarnAABBox3 IntersectSettings::bClip() const
{
    if (!enabled || (side[0] == 0 && side[1] == 0 && side[2] == 0))
        return TarnAABBox3();
    TarnAABBox3 box {V3f(-10000, -10000, -10000), V3f(10000, 10000, 10000)};
    for (int i = 0; i < 3; ++i) {
        // With side 1 and pos 30 the axis runs from -10000 to 30, with side -1 from 30 to 10000.
        if (side[i] > 0)
            box.max[i] = pos[i];
        else if (side[i] < 0)
            box.min[i] = pos[i];
    }
    return box;
}

QByteArray IntersectSettings::save() const
{
    QJsonObject o;
    o.insert("enabled", enabled);
    for (int i = 0; i < 3; ++i) {
        o.insert("pos" + QString::number(i), double(pos[i]));
        o.insert("side" + QString::number(i), side[i]);
    }
    return QJsonDocument(o).toJson();
}

void IntersectSettings::load(const QByteArray& bytes)
{
    *this = IntersectSettings();
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return;
    const QJsonObject o = doc.object();
    enabled = o.value("enabled").toBool(false);
    for (int i = 0; i < 3; ++i) {
        const double p = o.value("pos" + QString::number(i)).toDouble(0);
        const double s = o.value("side" + QString::number(i)).toDouble(0);
        pos[i] = std::isfinite(p) ? float(p) : 0;
        // Only the sign matters to the clip box; a huge value must not overflow the conversion.
        side[i] = std::isfinite(s) ? int(std::round(std::max(-2.0, std::min(2.0, s)))) : 0;
    }
}

// ---- ClipPlaneSettings: the frame ----

void ClipPlaneSettings::adjustOrientation()
{
    // The negated tests also catch NaN lengths. Both axes are replaced together, so a missing side
    // discards a good normal too.
    if (!(normal.len() >= 0.001f) || !(side.len() >= 0.001f)) {
        normal = V3f(1, 0, 0);
        side = V3f(0, 0, 1);
    }
    normal = unitOrZero(normal);
    side = unitOrZero(side);
    // normal x (side x normal) is the side without its part along the normal. Normal (1, 0, 0) and
    // side (0.6, 0, 0.8) give up (0, 1, 0) and side (0, 0, 1). Both inputs must be unit before
    // this, and the normal itself keeps its direction.
    side = unitOrZero(normal.cross(up()));
}

void ClipPlaneSettings::adjust(const V3f& centre)
{
    adjustOrientation();
    // Only the offset within the plane is dropped, so the cut stays where it is: with centre 0 and
    // normal +x, point (5, 7, 2) becomes (5, 0, 0). The normal has to be repaired first because
    // the projection uses it.
    point = centre + vProject(point - centre, normal);
}

void ClipPlaneSettings::fromTarnPlane(const TarnPlaneT<float>& plane)
{
    const V3f n = plane.normal();
    // up() is computed from side and normal, so it has to be read before either is overwritten.
    const V3f oldUp = up();
    point = n * plane.d;
    // point already lies on the new plane, so n.(point + v) - d is just n.v, and subtracting it
    // along n leaves the part of v inside the plane.
    auto projected = [&](const V3f& v) { return v - n * (n.dot(point + v) - plane.d); };
    V3f s = projected(side);
    // The old side vanishes when the new normal runs along it, as after a quarter turn; the old
    // up, perpendicular to it, then still has a usable projection.
    if (s.len() < 1e-6f)
        s = projected(oldUp);
    if (s.len() < 1e-6f)
        s = perpendicularTo(n);
    side = unitOrZero(s);
    normal = n;
    adjustOrientation();
}

V3f ClipPlaneSettings::up() const { return upOf(side, normal); }

V3f ClipPlaneSettings::getAxis(int i) const
{
    switch (i) {
    case 0:
        return normal;
    case 1:
        return side;
    case 2:
        return up();
    default:
        raiseError("getClipPlaneAxis(): Invalid idx");
    }
}

void ClipPlaneSettings::snapTo90Deg()
{
    static const V3f kAxes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Unit vectors are at most 2 apart, so the first axis always beats this start value. The
    // strict comparison below lets the earlier axis win a tie, and a NaN normal ends as +x.
    float best = 999;
    V3f chosen = kAxes[0];
    for (const V3f& a : kAxes) {
        const float d = a.dist(normal);
        if (d < best) {
            best = d;
            chosen = a;
        }
    }
    normal = chosen;
    adjustOrientation();
}

bool ClipPlaneSettings::follow(const ClipPlaneSettings& target, float t, float epsilon)
{
    bool moving = ::follow(point, target.point, t, epsilon);
    // The call stands left of || so that it runs even when the point is already moving; the other
    // way round the normal would wait for the point to arrive.
    moving = ::follow(normal, target.normal, t, epsilon) || moving;
    moving = ::follow(side, target.side, t, epsilon) || moving;
    const bool shownChanged = bisectShown != target.bisectShown;
    bisectShown = target.bisectShown;
    return moving || shownChanged;
}

bool follow(ClipPlaneSettings& plane, const ClipPlaneSettings& target, float t, float epsilon)
{
    return plane.follow(target, t, epsilon);
}

ClipPlaneSettings ClipPlaneSettings::translated(const V3f& v) const
{
    ClipPlaneSettings out = *this;
    out.point += v;
    return out;
}

ClipPlaneSettings ClipPlaneSettings::rotated(const V3f& axis, float angle) const
{
    ClipPlaneSettings out = *this;
    const M44f r = mRotation(axis, angle);
    // The point stays, so the plane turns about its own handle centre. A result within about 18
    // degrees of an axis snaps back at the default snapCos, so small turns applied one after
    // another would not leave the axis; turn the starting plane by the total angle instead.
    out.normal = snappedToAxis(r.transformNormal(normal), snapCos);
    out.side = snappedToAxis(r.transformNormal(side), snapCos);
    out.adjustOrientation();
    return out;
}

QVector<V3f> ClipPlaneSettings::getClipPlanePoints(float size) const
{
    const float h = size / 2;
    const V3f s = side * h, w = up() * h;
    // drawInternal relies on this order when it joins the corners into the frame.
    return {point + w + s, point + w - s, point - w + s, point - w - s};
}

// ---- The handle ----

bool ClipPlaneSettings::checkCylinder(
    const V3f& a, const V3f& b, float radius, RayIntersection& hit, const V3f& rayStart, const V3f& rayEnd, int id)
{
    V3f onHandle, onRay;
    segmentSegmentClosestPoint(a, b, rayStart, rayEnd, onHandle, onRay);
    // Both segments are finite, so a handle beyond rayEnd is measured from the ray's end point.
    if (!(onHandle.dist(onRay) <= radius))
        return false;
    const float distance = rayStart.dist(onRay);
    // hit.distance is the limit as well as the result: the caller sets it to the farthest distance
    // it accepts, and on a tie the earlier hit stays.
    if (!(distance < hit.distance))
        return false;
    hit.distance = distance;
    hit.index = id;
    hit.point = onRay;
    hit.what = 99;
    return true;
}

void ClipPlaneSettings::drawInternal(
    float size, int highlight, float fillAlpha, RayIntersection* hit, const V3f& rayStart, const V3f& rayEnd)
{
    // Thickness and arrow length scale with the handle: size 250 gives radius 1, arrows 20 long
    // and a pick radius of 2.
    const float t = size * 0.004f;
    const float length = 20 * t;
    const QVector<V3f> c = getClipPlanePoints(size);
    const V3f n = unitOrZero(normal), w = up(), h = side * (size / 2), hw = w * (size / 2);

    struct Segment
    {
        V3f from, to;
        bool arrow;
    };
    // Per handle id, in the order they are drawn and tested.
    const QVector<Segment> handles[3] = {
        {{c[0], c[1], false}, {c[1], c[3], false}, {c[3], c[2], false}, {c[2], c[0], false},
            {c[0], c[0] + n * length, true}, {c[1], c[1] + n * length, true}, {c[2], c[2] + n * length, true},
            {c[3], c[3] + n * length, true}},
        {{point + h, point + h + side * length, true}, {point - h, point - h - side * length, true}},
        {{point + hw, point + hw + w * length, true}, {point - hw, point - hw - w * length, true}},
    };
    glst.blendMode = 7;
    for (int id = 0; id < 3; ++id) {
        glst.color = rgbLerp(id == 0 ? 0xFFFF00 : 0xFF00FF, 0xFFFFFF, highlight == id ? 192 : 0);
        glst.alpha = 0.5f;
        if (hit) {
            for (const Segment& s : handles[id])
                checkCylinder(s.from, s.to, 2 * t, *hit, rayStart, rayEnd, id);
            continue;
        }
        // One mesh per handle id, since the colour is set per draw and a highlight covers the
        // whole handle.
        Faces mesh;
        for (const Segment& s : handles[id]) {
            mesh.append(s.arrow ? SimpleGeometry::arrow(s.from, s.to, t)
                                : SimpleGeometry::superCylinder(s.from, s.to, s.to - s.from, V2f(t, t), V2f(t, t),
                                    V2f(), V2f(), 16, 0, 15, 1, 0, 0, 0, 0, 0, 1));
        }
        drawMesh(mesh);
    }

    if (!glst.glUsed || !fillPlane || !(fillAlpha > 0))
        return;
    // A positive offset pushes the fill back in depth, so geometry lying in the plane itself wins
    // the depth test.
    GL_CHECKED(glEnable, GL_POLYGON_OFFSET_FILL);
    GL_CHECKED(glPolygonOffset, 2.0f, 1.0f);
    glst.blendMode = 2;
    glst.color = 0xFFFFFF;
    glst.alpha = fillAlpha;
    glst.pushMatrix('m');
    // Local q to point + R (-q / 2), R's columns side, up and normal: the box below becomes a square of edge
    // size on the plane.
    M44f m;
    // Side, up and normal form a left-handed set; negating all three makes the determinant
    // positive, so the box's triangles keep their winding. The factor 0.5 takes the local range
    // -size..size to half the size on either side of the point.
    const V3f axes[3] = {side * -0.5f, w * -0.5f, normal * -0.5f};
    for (int k = 0; k < 3; ++k) {
        m.e[4 * k] = axes[k].x;
        m.e[4 * k + 1] = axes[k].y;
        m.e[4 * k + 2] = axes[k].z;
    }
    m.e[12] = point.x;
    m.e[13] = point.y;
    m.e[14] = point.z;
    m.e[15] = 1;
    glst.m = m;
    drawMesh(SimpleGeometry::box(TarnAABBox3 {V3f(-size, -size, 0), V3f(size, size, 0)}));
    glst.popMatrix('m');
    GL_CHECKED(glDisable, GL_POLYGON_OFFSET_FILL);
}

void ClipPlaneSettings::draw(float size, int highlight, float fillAlpha)
{
    drawInternal(size, highlight, fillAlpha, nullptr, V3f(), V3f());
}

void ClipPlaneSettings::query(float size, RayIntersection& hit, const V3f& rayStart, const V3f& rayEnd, bool pickOnly)
{
    // With pickOnly false the fill is also painted at half opacity, although the handles are only
    // tested.
    drawInternal(size, -1, pickOnly ? 0.0f : 0.5f, &hit, rayStart, rayEnd);
}

// ---- Text forms and the printer frame ----

QVariantList toJsonArray(const V3f& v)
{
    // Three decimals turn 0.70711 into 0.707, so a unit vector read back is only nearly unit until
    // adjustOrientation runs.
    return {QString::number(v.x, 'f', 3), QString::number(v.y, 'f', 3), QString::number(v.z, 'f', 3)};
}

V3f fromJsonArray(const QVariantList& list, const V3f& defaultValue)
{
    if (list.size() != 3)
        return defaultValue;
    V3f out;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        out[i] = list[i].toFloat(&ok);
        if (!ok || !std::isfinite(out[i]))
            return defaultValue;
    }
    return out;
}

QString ClipPlaneSettings::toJson() const
{
    QVariantMap map;
    map.insert("point", toJsonArray(point));
    map.insert("normal", toJsonArray(normal));
    map.insert("side", toJsonArray(side));
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson());
}

void ClipPlaneSettings::fromJson(const QString& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    const QVariantMap map = doc.isObject() ? doc.object().toVariantMap() : QVariantMap();
    // Text that does not parse gives an empty map and ends here too. The zero side falls under the
    // limit in adjustOrientation, so a later repair replaces this -z normal as well.
    if (!map.contains("point") || !map.contains("normal") || !map.contains("side")) {
        point = V3f(0, 0, 0);
        normal = V3f(0, 0, -1);
        side = V3f(0, 0, 0);
        bisectShown = sectionShown = false;
        return;
    }
    point = fromJsonArray(map.value("point").toList(), V3f(0, 0, 0));
    normal = fromJsonArray(map.value("normal").toList(), V3f(1, 0, 0));
    side = fromJsonArray(map.value("side").toList(), V3f(0, 0, -1));
    sectionShown = true;
}

void ClipPlaneSettings::applyWorkAreaConfig(const PrinterPreset& preset)
{
    // With width 220, originX 0 and widthDirection 1, x = 10 becomes 120. The shift is added on
    // each call, so apply it once; normal and side are not touched.
    point.x = (preset.width / 2 - preset.originX + point.x) * preset.widthDirection;
    point.z = (preset.depth / 2 - preset.originY + point.z) * preset.depthDirection;
}

IntersectSettings ClipPlaneSettings::toIntersectSettings(const PrinterPreset& preset) const
{
    ClipPlaneSettings snapped = *this;
    snapped.snapTo90Deg();
    IntersectSettings out;
    out.enabled = bisectShown || sectionShown;
    // The bed offset is added here, so the plane must still be in view coordinates and not have
    // gone through applyWorkAreaConfig.
    out.pos[0] = preset.width / 2 + snapped.point.x - preset.originX;
    // Printer Y runs against view z: with originY and depth both 200, z = 30 gives 70 and z = 40
    // gives 60.
    out.pos[1] = preset.originY - (preset.depth / 2 + snapped.point.z);
    out.pos[2] = snapped.point.y;
    // After the snap one normal component is 1 or -1 and the others are 0, so at most one axis
    // gets a side; bClip ignores pos on the rest.
    out.side[0] = int(std::round(snapped.normal.x) * preset.widthDirection);
    out.side[1] = int(std::round(snapped.normal.z) * preset.depthDirection);
    out.side[2] = int(std::round(snapped.normal.y));
    return out;
}
