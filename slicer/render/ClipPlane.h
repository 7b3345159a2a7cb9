#pragma once
// How a 3D view cuts the scene open: the free section plane with its on-screen handle (a yellow frame with
// normal arrows, purple side and up arrows and a translucent fill), and the older per-axis form that the
// G-code views and off-screen rendering take. Both are plain values. Coordinates are those of the 3D views
// (mm, y up); the per-axis form uses printer axes (X, Y on the bed, Z up).

#include "common/TarnAABBox.h"
#include "common/TarnVector.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVector>

struct PrinterPreset;
struct RayIntersection;

struct IntersectSettings
{
    bool enabled = false;
    float pos[3] = {0, 0, 0}; // section position on printer X, Y, Z, mm
    int side[3] = {0, 0, 0}; // +1 bounds the clip box from above at pos, -1 from below, 0 not at all

    // The clip box: from -10000 to 10000 on every axis, bounded by each axis with a side; the all-zero
    // box when disabled or no axis has a side.
    TarnAABBox3 bClip() const;
    QByteArray save() const; // "enabled", "pos0".."pos2", "side0".."side2"
    // Anything that is not a JSON object leaves everything off and zero; sides round half away from zero.
    void load(const QByteArray& bytes);
};

struct ClipPlaneSettings
{
    bool bisectShown = false; // shown as the bisecting plane of cut-by-plane editing
    bool sectionShown = false; // shown as the section plane of the G-code view
    V3f point; // on the plane; the handle's centre
    V3f normal = V3f(1, 0, 0); // unit after adjustOrientation
    V3f side = V3f(0, 0, -1); // unit, in the plane, after adjustOrientation
    bool fillPlane = true;
    float snapCos = 0.95f; // rotated() snaps an axis component above this to the axis

    // Repairs the frame: a normal or side shorter than 0.001 gives normal +x, side +z; both are made unit
    // and the side is made perpendicular to the normal.
    void adjustOrientation();
    // adjustOrientation, then point becomes the plane's point nearest the centre.
    void adjust(const V3f& centre);
    // Takes a plane {p : n.p = d}; the side is the old side (or old up) projected into it.
    void fromTarnPlane(const TarnPlaneT<float>& plane);
    // normalise(side x normal); when side is parallel to the normal another direction stands in.
    V3f up() const;
    V3f getAxis(int i) const; // 0 normal, 1 side, 2 up; else "getClipPlaneAxis(): Invalid idx"
    void snapTo90Deg(); // normal to the nearest axis direction (+x, -x, +y, -y, +z, -z wins ties in order)
    // One smoothing step towards target; bisectShown is copied. True while anything still moves.
    bool follow(const ClipPlaneSettings& target, float t, float epsilon);
    ClipPlaneSettings translated(const V3f& v) const;
    // Rotated about the axis (radians); a normal or side component above snapCos snaps to its axis.
    ClipPlaneSettings rotated(const V3f& axis, float angle) const;
    // Corners of the handle's square of edge size: c0 = P + h up + h side, c1 = P + h up - h side,
    // c2 = P - h up + h side, c3 = P - h up - h side (h = size / 2). The frame runs c0-c1-c3-c2.
    QVector<V3f> getClipPlanePoints(float size) const;

    // Draws the handle; highlight is the handle id under the mouse (-1 none), fillAlpha the fill's opacity.
    void draw(float size, int highlight, float fillAlpha);
    // Picks the handle along the ray segment: handles within twice their thickness of the ray are hit; the
    // record keeps the nearer hit (id 0 frame, 1 side arrows, 2 up arrows; kind 99).
    void query(float size, RayIntersection& hit, const V3f& rayStart, const V3f& rayEnd, bool pickOnly);
    // The pick of one handle segment; true when it became the record's hit.
    static bool checkCylinder(
        const V3f& a, const V3f& b, float radius, RayIntersection& hit, const V3f& rayStart, const V3f& rayEnd, int id);

    // {"normal", "point", "side"}: arrays of three-decimal strings.
    QString toJson() const;
    // Without all three keys: point 0, normal -z, side 0, not shown. Otherwise each vector from a
    // three-element array of finite numbers (else its default) and sectionShown set; no frame repair.
    void fromJson(const QString& text);

    // Moves point into the bed frame of the printer.
    void applyWorkAreaConfig(const PrinterPreset& preset);
    // The per-axis form of the axis-snapped plane.
    IntersectSettings toIntersectSettings(const PrinterPreset& preset) const;

private:
    void drawInternal(
        float size, int highlight, float fillAlpha, RayIntersection* hit, const V3f& rayStart, const V3f& rayEnd);
};

bool follow(ClipPlaneSettings& plane, const ClipPlaneSettings& target, float t, float epsilon);
QVariantList toJsonArray(const V3f& v);
// The three values as a vector; the default unless there are exactly three finite numbers.
V3f fromJsonArray(const QVariantList& list, const V3f& defaultValue);
