/*
 * Computes crossings, closest points and distances for segments, lines and triangles, tests and
 * serialises point lists, and finds the view axes and handle rotations used for dragging. The
 * box-filtered crossing tests share one set of determinants and compare them without dividing,
 * while the general line versions divide first and then check the parameters. Distances rest on
 * the closest-point functions, where a clamp absorbs zero-length segments; the infinite-line
 * versions have no clamp and need two distinct points. Both rotation pickers run the same sampling
 * loop and differ only in the distance they hand to it.
 */
#include "slicer/geometry/SegGeom.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct Params
{
    float d, nA, nB;
};

// Leaves the parameters undivided, so that range tests need no division. For A (0,0) to (4,0) and
// B (1,-1) to (1,1) it gives d = -8, nA = -2 and nB = -4: a quarter along A, half along B, the
// point (1,0).
inline Params paramsOf(const Seg2f& A, const Seg2f& B)
{
    const V2f dA = A.b - A.a;
    Params r;
    r.d = dA.x * (B.a.y - B.b.y) - dA.y * (B.a.x - B.b.x);
    r.nA = (B.a.x - A.a.x) * (B.a.y - B.b.y) - (B.a.y - A.a.y) * (B.a.x - B.b.x);
    r.nB = (B.a.y - A.a.y) * dA.x - (B.a.x - A.a.x) * dA.y;
    return r;
}

// Boxes that only touch pass.
inline bool boxesApart(const Seg2f& A, const Seg2f& B)
{
    return std::max(B.a.y, B.b.y) < std::min(A.a.y, A.b.y) || std::max(A.a.x, A.b.x) < std::min(B.a.x, B.b.x)
        || std::max(B.a.x, B.b.x) < std::min(A.a.x, A.b.x) || std::max(A.a.y, A.b.y) < std::min(B.a.y, B.b.y);
}

// Clamps to 0..1 with an undefined value going to 0 (the zero-length segment case).
inline float clamp01(float t)
{
    // NaN fails this test and becomes 0. Testing t < 0 instead would let it through to the next
    // line, which would turn it into 1.
    t = t > 0 ? t : 0;
    return t < 1 ? t : 1;
}

} // namespace

bool intersectSegments(const Seg2f& a, const Seg2f& b) { return intersectSegments(a.a, a.b, b.a, b.b); }

bool intersectSegments(const V2f& p1, const V2f& p2, const V2f& p3, const V2f& p4, V2f& out)
{
    if (!intersectSegments(p1, p2, p3, p4))
        return false;
    const float t = (p3 - p1).cross(p4 - p3) / (p2 - p1).cross(p4 - p3);
    out = p1 + (p2 - p1) * t;
    return true;
}

bool intersectSegments(const Seg2f& a, const Seg2f& b, V2f& out) { return intersectSegments(a.a, a.b, b.a, b.b, out); }

bool intersectSegs_falseParallel_prec(const Seg2f& a, const Seg2f& b)
{
    if (boxesApart(a, b))
        return false;
    const Params k = paramsOf(a, b);
    // d is the cross product of the two directions apart from its sign, so it shrinks with the
    // lengths as well as the angle: perpendicular segments of 0.03 each give 0.0009 and count as
    // parallel.
    if (std::fabs(k.d) < 0.001f)
        return false;
    // Both numerators must lie between 0 and d, which is 0..1 after division; a negative d turns
    // the inequalities round, hence the second form below.
    if (k.d > 0)
        return 0 <= k.nA && k.nA <= k.d && 0 <= k.nB && k.nB <= k.d;
    return k.d <= k.nA && k.nA <= 0 && k.d <= k.nB && k.nB <= 0;
}

bool intersectSegs_noParallel_prec(const Seg2f& a, const Seg2f& b, V2f& out)
{
    if (boxesApart(a, b))
        return false;
    const Params k = paramsOf(a, b);
    // With d = 0 the range shrinks to 0 alone, which collinear segments would pass and then divide
    // 0 by 0; this is why the caller must rule out parallels.
    const float lo = std::min(0.0f, k.d), hi = std::max(0.0f, k.d);
    if (!(lo <= k.nA && k.nA <= hi && lo <= k.nB && k.nB <= hi))
        return false;
    out = a.a + (a.b - a.a) * (k.nA / k.d);
    return true;
}

V2f intersectLines_noParallel_prec(const Seg2f& a, const Seg2f& b)
{
    const Params k = paramsOf(a, b);
    return a.a + (a.b - a.a) * (k.nA / k.d);
}

bool segmentSegmentIntersection(V2f p1, V2f p2, V2f p3, V2f p4, V2f& out, bool onSegments)
{
    const V2f dA = p2 - p1, dB = p4 - p3;
    const float den = dA.cross(dB);
    if (std::fabs(den) < 1e-30f)
        return false;
    const float u = (dA.x * (p1.y - p3.y) - dA.y * (p1.x - p3.x)) / den;
    if (onSegments) {
        const float t = ((p1.y - p3.y) * dB.x - (p1.x - p3.x) * dB.y) / den;
        if (!(t >= 0 && t <= 1 && u >= 0 && u <= 1))
            return false;
    }
    out = p3 + dB * u;
    return true;
}

bool segmentSegmentIntersectionD(V2f p1, V2f p2, V2f p3, V2f p4, V2f& out, bool onSegments)
{
    const V2d a1(p1.x, p1.y), a2(p2.x, p2.y), b1(p3.x, p3.y), b2(p4.x, p4.y);
    const V2d dA = a2 - a1, dB = b2 - b1;
    const double den = dA.cross(dB);
    if (std::fabs(den) < 1e-30)
        return false;
    const double t = ((a1.y - b1.y) * dB.x - (a1.x - b1.x) * dB.y) / den;
    if (onSegments) {
        const double u = (dA.x * (a1.y - b1.y) - dA.y * (a1.x - b1.x)) / den;
        if (!(t >= 0 && t <= 1 && u >= 0 && u <= 1))
            return false;
    }
    const V2d r = a1 + dA * t;
    out = V2f(float(r.x), float(r.y));
    return true;
}

V2f pointSegmentClosestPoint(const V2f& p, const V2f& a, const V2f& b)
{
    const V2f ab = b - a;
    // The projection parameter is held to the segment: for p = (3,4), a = (0,0), b = (2,0) it is 6
    // / 4 = 1.5, clamped to 1, so the answer is b.
    return a + ab * clamp01((p - a).dot(ab) / ab.dot(ab));
}

V3f pointSegmentClosestPoint(const V3f& p, const V3f& a, const V3f& b)
{
    const V3f ab = b - a;
    return a + ab * clamp01((p - a).dot(ab) / ab.dot(ab));
}

V2f pointLineClosestPoint(const V2f& p, const V2f& a, const V2f& b)
{
    const V2f ab = b - a;
    return a + ab * ((p - a).dot(ab) / ab.dot(ab));
}

V3f pointLineClosestPoint(const V3f& p, const V3f& a, const V3f& b)
{
    const V3f ab = b - a;
    return a + ab * ((p - a).dot(ab) / ab.dot(ab));
}

float pointSegmentDistance(const V2f& p, const V2f& a, const V2f& b)
{
    return p.dist(pointSegmentClosestPoint(p, a, b));
}

float pointSegmentDistance(const V3f& p, const V3f& a, const V3f& b)
{
    return p.dist(pointSegmentClosestPoint(p, a, b));
}

float segmentPointDistance2_prec(const V2f& a, const V2f& b, const V2f& p)
{
    if ((b - a).len2() == 0)
        return p.dist2(a);
    return p.dist2(pointSegmentClosestPoint(p, a, b));
}

float segmentPointDistance_prec(const V2f& a, const V2f& b, const V2f& p)
{
    if ((b - a).len2() == 0)
        return p.dist(a);
    return pointSegmentDistance(p, a, b);
}

// Solves for the nearest points of the two infinite lines, then pulls s and after it t back into
// 0..1, recomputing the other parameter each time one is pinned. Numerators and denominators stay
// apart until the end. For P (0,0,0) to (1,0,0) and Q (2,1,0) to (2,3,0), s starts at 8/4 and is
// pinned to 1, t comes out at -2/4 and is pinned to 0, giving (1,0,0) and (2,1,0).
void segmentSegmentClosestPoint(const V3f& p0, const V3f& p1, const V3f& q0, const V3f& q1, V3f& onP, V3f& onQ)
{
    const V3f u = p1 - p0, v = q1 - q0, w = p0 - q0;
    const float a = u.dot(u), b = u.dot(v), c = v.dot(v), d = u.dot(w), e = v.dot(w);
    const float D = a * c - b * b;
    float sN, sD = D, tN, tD = D;
    // Nearly parallel lines have no unique nearest pair, so s is fixed at the start of P and t
    // follows from projecting that point onto Q.
    if (D < 1e-9f) {
        sN = 0;
        sD = 1;
        tN = e;
        tD = c;
    } else {
        sN = b * e - c * d;
        tN = a * e - b * d;
        if (sN < 0) {
            sN = 0;
            tN = e;
            tD = c;
        } else if (sN > sD) {
            sN = sD;
            tN = e + b;
            tD = c;
        }
    }
    if (tN < 0) {
        tN = 0;
        if (-d < 0) {
            sN = 0;
        } else if (-d > a) {
            sN = sD;
        } else {
            sN = -d;
            sD = a;
        }
    } else if (tN > tD) {
        tN = tD;
        if (b - d < 0) {
            sN = 0;
        } else if (b - d > a) {
            sN = sD;
        } else {
            sN = b - d;
            sD = a;
        }
    }
    const float s = std::fabs(sN) < 1e-9f ? 0 : sN / sD;
    const float t = std::fabs(tN) < 1e-9f ? 0 : tN / tD;
    onP = p0 + u * s;
    onQ = q0 + v * t;
}

float segmentSegmentDistance(const V3f& p0, const V3f& p1, const V3f& q0, const V3f& q1)
{
    V3f a, b;
    segmentSegmentClosestPoint(p0, p1, q0, q1, a, b);
    return a.dist(b);
}

V3f vProject(const V3f& a, const V3f& b) { return b * (a.dot(b) / b.dot(b)); }

bool intersectPlaneLine(const V3f& c, int side, int axis, const V3f& a, const V3f& b, V3f& out)
{
    const float diff = a[axis] - b[axis];
    const bool ok = side == 0 ? std::fabs(diff) > 1e-30f : (side > 0 ? diff > 1e-30f : diff < -1e-30f);
    if (!ok) {
        out = V3f();
        return false;
    }
    // t is the weight of a, not of b: with a at 3, b at 1 and the plane at 2.5 it is 1.5 / 2 =
    // 0.75. Pinning the coordinate afterwards removes the rounding of the blend.
    const float t = (c[axis] - b[axis]) / diff;
    out = a * t + b * (1 - t);
    out[axis] = c[axis];
    return true;
}

bool rayCastTriangleIntersect(const V3f& o, const V3f& dir, const V3f& t0, const V3f& t1, const V3f& t2, V3f& out)
{
    // Solves o + t·dir = t0 + u·e1 + v·e2 and leaves as soon as u or v falls outside the triangle.
    // A det near zero means that the ray runs parallel to the plane or the triangle has no area.
    const V3f e1 = t1 - t0, e2 = t2 - t0;
    const V3f p = dir.cross(e2);
    const float det = e1.dot(p);
    if (det > -1e-30f && det < 1e-30f)
        return false;
    const float inv = 1.0f / det;
    const V3f s = o - t0;
    const float u = s.dot(p) * inv;
    if (u < 0 || u > 1)
        return false;
    const V3f q = s.cross(e1);
    const float v = dir.dot(q) * inv;
    if (v < 0 || u + v > 1)
        return false;
    const float t = e2.dot(q) * inv;
    if (!(t >= 0))
        return false;
    out = o + dir * t;
    return true;
}

TarnAABBox2 boundsOf(const TarnDynamicArray<V2f>& pts)
{
    if (pts.empty())
        return {};
    // Starting from the first point keeps the origin out of the box when the points do not
    // surround it.
    TarnAABBox2 b(pts[0], pts[0]);
    for (const V2f& p : pts)
        b.extend(p);
    return b;
}

bool pointInside(const TarnDynamicArray<V2f>& pts, const V2f& P)
{
    const int n = pts.count();
    if (n < 3)
        return false;
    bool inside = false;
    // The first edge is the closing one from last to first, so the ring need not repeat its start;
    // a repeated point only adds an edge without height, which is skipped.
    V2f q = pts[n - 1];
    for (int i = 0; i < n; q = pts[i], ++i) {
        const V2f& p = pts[i];
        if (q.x > P.x && p.x > P.x)
            continue;
        const float dy = p.y - q.y;
        if (dy == 0)
            continue;
        // Excluding the lower end and including the upper one counts a vertex shared by two rising
        // edges once. In the square 0..4 the border points (0,2) and (2,4) come out inside, (4,2)
        // and (2,0) outside.
        if (!(std::min(q.y, p.y) < P.y && P.y <= std::max(q.y, p.y)))
            continue;
        if (q.x < P.x && p.x < P.x) {
            inside = !inside;
            continue;
        }
        const float x = q.x + (p.x - q.x) * (P.y - q.y) / dy;
        if (!(x > P.x))
            inside = !inside;
    }
    return inside;
}

QByteArray toStr(TarnDynamicArray<V2f> pts)
{
    // QByteArray::number is locale-free.
    QByteArray r;
    for (const V2f& p : pts) {
        if (!r.isEmpty())
            r += ';';
        r += QByteArray::number(double(p.x), 'f', 8);
        r += ';';
        r += QByteArray::number(double(p.y), 'f', 8);
    }
    return r;
}

QByteArray toData(TarnDynamicArray<V2f> pts)
{
    QByteArray r(pts.count() * 8, Qt::Uninitialized);
    char* o = r.data();
    for (const V2f& p : pts) {
        qToLittleEndian(p.x, o);
        qToLittleEndian(p.y, o + 4);
        o += 8;
    }
    return r;
}

M44f getScreenAxes(int flags, const M44f& view, const M44f& model, int excludedAxis)
{
    M44f R = view;
    R.e[12] = R.e[13] = R.e[14] = 0;
    R.e[3] = R.e[7] = R.e[11] = 0;
    R.e[15] = 1;
    V3f a[3];
    float s[3];
    for (int i = 0; i < 3; ++i) {
        if (i == excludedAxis) {
            a[i] = V3f();
        } else {
            a[i] = R.transformNoProj(V3f(model.e[4 * i], model.e[4 * i + 1], model.e[4 * i + 2]));
            a[i] = a[i] / a[i].len();
        }
        // Squared length of the unit axis within the screen plane: 0 for an axis pointing straight
        // at the viewer, 1 for one lying flat in the screen. Normalising before this keeps the
        // model's scale out of the ranking.
        s[i] = a[i].x * a[i].x + a[i].y * a[i].y;
    }
    int idx[3] = {0, 1, 2};
    // Three swaps sort the indices by rising s: 0.9, 0.1, 0.5 gives the order 1, 2, 0, so flag bit
    // 0 keeps axis 1 and bit 2 keeps axis 0.
    if (s[idx[0]] > s[idx[1]])
        std::swap(idx[0], idx[1]);
    if (s[idx[0]] > s[idx[2]])
        std::swap(idx[0], idx[2]);
    if (s[idx[1]] > s[idx[2]])
        std::swap(idx[1], idx[2]);
    for (int k = 0; k < 3; ++k)
        if (!(flags & (1 << k)))
            a[idx[k]] = V3f();
    M44f r = identityM44f();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r.e[4 * col + row] = a[row][col];
    return r;
}

M44f getScreenAxes(int flags, const M44f& view, int excludedAxis)
{
    return getScreenAxes(flags, view, identityM44f(), excludedAxis);
}

int getSmallestScreenAxe(const M44f& view, const M44f& model, int excludedAxis)
{
    const M44f m = getScreenAxes(1, view, model, excludedAxis);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            if (!(m.e[4 * col + row] == 0)) // NaN counts as non-zero
                return row;
    return -1;
}

int getSmallestScreenAxe(const M44f& view, int excludedAxis)
{
    return getSmallestScreenAxe(view, identityM44f(), excludedAxis);
}

namespace {

const float kFullTurn = 6.2831855f;
const float kStartAngle = -3.1415927f;

// Number of samples, 0 when the step gives none; bounded so that the count stays an int.
int sampleCount(float step)
{
    // A step of 0.1 gives 62.83, so 63 samples. The negated tests below also catch NaN, and a zero
    // step fails the upper bound because the quotient is infinite.
    const double n = std::ceil(double(kFullTurn / step));
    if (!(n >= 1) || !(n <= 1e8))
        return 0;
    return int(n);
}

template <typename Distance>
M44f pickRotation(const V3f& centre, const V3f& handle, const V3f& axis, float step, float* outDist, float* outAngle,
    Distance distance)
{
    const int n = sampleCount(step);
    float best = 1e30f, bestAngle = 0;
    M44f bestM = identityM44f();
    const M44f toOrigin = mTranslation(-centre), back = mTranslation(centre);
    for (int i = 0; i < n; ++i) {
        // Computed from the index rather than summed up, so rounding errors do not build up over
        // the turn.
        const float angle = float(i) * step + kStartAngle;
        const M44f m = toOrigin * mRotation(axis, angle) * back;
        float d;
        if (!distance(m.transformProj(handle), d))
            continue;
        if (d < best) {
            best = d;
            bestAngle = angle;
            bestM = m;
        }
    }
    if (outDist)
        *outDist = best;
    if (outAngle)
        *outAngle = bestAngle;
    return bestM;
}

} // namespace

M44f findClosestRotation2D(const V3f& centre, const V3f& handle, const V3f& axis, const V2i& mouse,
    const M44f& projView, int width, int height, bool frontOnly, float* outDist, float* outAngle, float step)
{
    // The point of the axis nearest the handle is the middle of the circle the handle travels on;
    // its depth separates the front half of that circle from the back.
    const V3f foot = pointSegmentClosestPoint(handle, centre - axis * 1000.0f, centre + axis * 1000.0f);
    const float footDepth = projView.transformProj(foot).z;
    // Pixels become -1..1: x = 600 of 800 gives 0.5, and y = 150 of 600 gives -0.5, which the sum
    // s.y + my matches with a projected y of 0.5.
    const float mx = 2.0f * float(mouse.x) / float(width) - 1;
    const float my = 2.0f * float(mouse.y) / float(height) - 1;
    return pickRotation(centre, handle, axis, step, outDist, outAngle, [&](const V3f& q, float& d) {
        const V3f s = projView.transformProj(q);
        if (frontOnly && s.z > footDepth)
            return false;
        d = std::sqrt((s.x - mx) * (s.x - mx) + (s.y + my) * (s.y + my)); // screen y grows downwards
        return true;
    });
}

M44f findClosestRotation3D(const V3f& centre, const V3f& handle, const V3f& axis, const V3f& rayStart,
    const V3f& rayEnd, bool frontOnly, float* outDist, float* outAngle, float step)
{
    return pickRotation(centre, handle, axis, step, outDist, outAngle, [&](const V3f& q, float& d) {
        // Only samples on the side of centre that faces the start of the ray count as front.
        if (frontOnly && !((q - centre).dot(rayEnd - rayStart) < 0))
            return false;
        d = pointSegmentDistance(q, rayStart, rayEnd);
        return true;
    });
}
