#pragma once
// Segment, line, ray, plane and triangle geometry, point-list helpers and the axis and rotation
// pickers of the 3D view's handles. Every function is pure.
//
// Conventions: cross(u, v) = u.x·v.y − u.y·v.x. For 2D segments A (A0→A1) and B (B0→B1):
//   dA = A1 − A0, d = dA.x·(B0.y − B1.y) − dA.y·(B0.x − B1.x),
//   nA = (B0.x − A0.x)·(B0.y − B1.y) − (B0.y − A0.y)·(B0.x − B1.x), nB = (B0.y − A0.y)·dA.x − (B0.x − A0.x)·dA.y;
// the crossing is A0 + (nA/d)·dA, nA/d the parameter on A and nB/d that on B.
// Failure results are the zero vector and the zero box.

#include "common/TarnAABBox.h"
#include "common/TarnVector.h"
#include "slicer/geometry/M44f.h"

#include <QByteArray>

// -1, 0 or 1 by the sign of v (0 for NaN).
inline int signum(float v) { return (v > 0) - (v < 0); }

// ---- 2D segment and line intersection ----

// Proper crossing only: touching, an end point on the other segment and collinear overlap are false.
// Inline, and done as soon as one segment's ends lie on one side of the other: pair searches call it for
// many pairs that share a grid cell and few that cross.
inline bool intersectSegments(const V2f& p1, const V2f& p2, const V2f& p3, const V2f& p4)
{
    // The sign of (q − p) × (r − p), as all the orientation tests of this file take it.
    auto orientation = [](const V2f& p, const V2f& q, const V2f& r) { return signum((q - p).cross(r - p)); };
    const int o1 = orientation(p3, p1, p2), o2 = orientation(p4, p1, p2);
    if (o1 == 0 || o2 == 0 || o1 == o2)
        return false;
    const int o3 = orientation(p1, p3, p4), o4 = orientation(p2, p3, p4);
    return o3 != 0 && o4 != 0 && o3 != o4;
}
bool intersectSegments(const Seg2f& a, const Seg2f& b);
// As above; on success out is the crossing, on failure it is untouched.
bool intersectSegments(const V2f& p1, const V2f& p2, const V2f& p3, const V2f& p4, V2f& out);
bool intersectSegments(const Seg2f& a, const Seg2f& b, V2f& out);
// End points included; collinear or nearly parallel segments (|d| < 0.001, absolute) are false.
bool intersectSegs_falseParallel_prec(const Seg2f& a, const Seg2f& b);
// End points included, no parallel check: the caller passes segments that are not parallel.
bool intersectSegs_noParallel_prec(const Seg2f& a, const Seg2f& b, V2f& out);
// Crossing of the two infinite lines; the caller guarantees d != 0.
V2f intersectLines_noParallel_prec(const Seg2f& a, const Seg2f& b);
// Lines p1–p2 and p3–p4 (|cross| < 1e-30 counts as parallel: false). With onSegments both
// parameters must lie in 0..1. out = p3 + u·(p4 − p3).
bool segmentSegmentIntersection(V2f p1, V2f p2, V2f p3, V2f p4, V2f& out, bool onSegments);
// The same computed in double; out = p1 + t·(p2 − p1) narrowed to float.
bool segmentSegmentIntersectionD(V2f p1, V2f p2, V2f p3, V2f p4, V2f& out, bool onSegments);

// ---- Distances ----

// A zero-length segment yields a.
V2f pointSegmentClosestPoint(const V2f& p, const V2f& a, const V2f& b);
V3f pointSegmentClosestPoint(const V3f& p, const V3f& a, const V3f& b);
V2f pointLineClosestPoint(const V2f& p, const V2f& a, const V2f& b);
V3f pointLineClosestPoint(const V3f& p, const V3f& a, const V3f& b);
float pointSegmentDistance(const V2f& p, const V2f& a, const V2f& b);
float pointSegmentDistance(const V3f& p, const V3f& a, const V3f& b);
// Segment first, then the point.
float segmentPointDistance_prec(const V2f& a, const V2f& b, const V2f& p);
float segmentPointDistance2_prec(const V2f& a, const V2f& b, const V2f& p);
void segmentSegmentClosestPoint(const V3f& p0, const V3f& p1, const V3f& q0, const V3f& q1, V3f& onP, V3f& onQ);
float segmentSegmentDistance(const V3f& p0, const V3f& p1, const V3f& q0, const V3f& q1);
// Projection of a onto b (b must not be zero).
V3f vProject(const V3f& a, const V3f& b);

// ---- Planes, rays, triangles ----

// The infinite line a–b against the plane {coordinate axis = c[axis]}. side > 0 only accepts a
// above b on that axis, side < 0 only below, 0 either. Rejected: out = zero vector, false.
bool intersectPlaneLine(const V3f& c, int side, int axis, const V3f& a, const V3f& b, V3f& out);
// Two-sided; a hit at t >= 0 along dir (t = 0 included) writes the hit point.
bool rayCastTriangleIntersect(const V3f& o, const V3f& dir, const V3f& t0, const V3f& t1, const V3f& t2, V3f& out);

// ---- Point lists ----

TarnAABBox2 boundsOf(const TarnDynamicArray<V2f>& pts); // zero box when empty
// Even-odd test of P against the closed ring pts; fewer than 3 points is outside.
bool pointInside(const TarnDynamicArray<V2f>& pts, const V2f& P);
// "x1;y1;x2;y2;..." with 8 decimals each, locale-free.
QByteArray toStr(TarnDynamicArray<V2f> pts);
// Raw little-endian floats, x then y.
QByteArray toData(TarnDynamicArray<V2f> pts);

// ---- Axis and rotation pickers of the 3D view ----

// Rows 0..2 hold the model axes as seen in view space (rotation part only), each kept when its
// bit in flags is set for its rank: bit 0 the axis most perpendicular to the screen, bit 2 the
// one lying most in it. excludedAxis (0..2, or -1 for none) is always zero.
M44f getScreenAxes(int flags, const M44f& view, const M44f& model, int excludedAxis);
M44f getScreenAxes(int flags, const M44f& view, int excludedAxis);
// Index of the model axis most perpendicular to the screen, or -1.
int getSmallestScreenAxe(const M44f& view, const M44f& model, int excludedAxis);
int getSmallestScreenAxe(const M44f& view, int excludedAxis);
// Sample rotations of the handle about axis through centre every step radians from -π and return
// the one whose handle lies closest to the mouse (2D, in normalised screen space) or the mouse
// ray (3D). With no sample (step not positive and finite, or absurdly small) the identity is
// returned and the outputs are 1e30 and 0.
M44f findClosestRotation2D(const V3f& centre, const V3f& handle, const V3f& axis, const V2i& mouse,
    const M44f& projView, int width, int height, bool frontOnly, float* outDist, float* outAngle, float step);
M44f findClosestRotation3D(const V3f& centre, const V3f& handle, const V3f& axis, const V3f& rayStart,
    const V3f& rayEnd, bool frontOnly, float* outDist, float* outAngle, float step);
