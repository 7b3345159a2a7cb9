/*
 * Builds triangle meshes of boxes, tubes, arrows and frames from a few numbers. superCylinder does
 * most of the work: it lays rings of points around an axis, joins neighbouring rings with
 * appendQuad and closes the ends with arch. The arrow and both frames are put together from such
 * tubes, while the box is written from a fixed corner table. Quads, arches and tubes pass their
 * triangles through appendTriangle, which drops collapsed ones, so solid tubes need no special
 * case for their inner wall.
 */
#include "slicer/model/SimpleGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

// The vector must not be zero, or the division by its length gives NaN components.
V3f unit(const V3f& v) { return v * (1.0f / v.len()); }

bool isZero(const V2f& v) { return v.x == 0 && v.y == 0; }

// The n + 1 points of the arc from p to q bulging along dir: a half circle over the chord, or a quarter
// circle centred on p that starts at p + R dir and ends at q.
std::vector<V3f> arcPoints(const V3f& p, const V3f& q, const V3f& dir, int n, bool quarter)
{
    const V3f mid = (p + q) * 0.5f;
    V3f centre = mid, chord = mid - p;
    float radius = (p - mid).len(), start = 0, span = kPi;
    if (quarter) {
        centre = p;
        chord = chord * 2.0f;
        radius *= 2;
        start = kPi / 2;
        span = kPi / 2;
    }
    std::vector<V3f> points(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const float angle = start + float(i) * span / float(n);
        // A half circle with n = 2 gives p, mid + R dir and q. A quarter runs from pi / 2 to pi,
        // so its cosine term grows from nothing to the whole chord.
        points[size_t(i)] = centre - chord * std::cos(angle) + dir * (radius * std::sin(angle));
    }
    return points;
}

} // namespace

void appendTriangle(Faces& mesh, const V3f& p0, const V3f& p1, const V3f& p2, bool keepOrder)
{
    if (p0 == p1 || p1 == p2 || p0 == p2)
        return;
    mesh.faces.append(keepOrder ? makeFace(p0, p1, p2) : makeFace(p1, p0, p2));
}

void SimpleGeometry::appendQuad(Faces& mesh, const V3f& a, const V3f& b, const V3f& c, const V3f& d, bool flip)
{
    // The triangles below are listed in their stored order.
    if ((a - b).len() > (c - b).len()) {
        if (flip) {
            appendTriangle(mesh, a, b, c, true);
            appendTriangle(mesh, c, b, d, true);
        } else {
            appendTriangle(mesh, b, a, c, true);
            appendTriangle(mesh, b, c, d, true);
        }
    } else if (flip) {
        appendTriangle(mesh, a, b, d, true);
        appendTriangle(mesh, a, d, c, true);
    } else {
        appendTriangle(mesh, b, a, d, true);
        appendTriangle(mesh, d, a, c, true);
    }
}

Faces SimpleGeometry::box(const TarnAABBox3& b)
{
    const float x[2] = {std::min(b.min.x, b.max.x), std::max(b.min.x, b.max.x)};
    const float y[2] = {std::min(b.min.y, b.max.y), std::max(b.min.y, b.max.y)};
    const float z[2] = {std::min(b.min.z, b.max.z), std::max(b.min.z, b.max.z)};
    // Corners as (x, y, z) indices into the sorted pairs, three per face, then the face's axis normal.
    static const int kFaces[12][3][3]
        = {{{1, 1, 0}, {0, 1, 0}, {1, 1, 1}}, {{1, 1, 1}, {0, 1, 0}, {0, 1, 1}}, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
            {{0, 0, 1}, {1, 0, 0}, {1, 0, 1}}, {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}}, {{1, 0, 1}, {1, 1, 0}, {1, 1, 1}},
            {{0, 1, 0}, {0, 0, 0}, {0, 1, 1}}, {{0, 1, 1}, {0, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
            {{0, 1, 1}, {1, 0, 1}, {1, 1, 1}}, {{1, 0, 0}, {0, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {0, 0, 0}, {0, 1, 0}}};
    static const V3f kNormals[6] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    Faces mesh;
    mesh.faces.resize(12);
    for (int i = 0; i < 12; ++i) {
        Face& f = mesh.faces[i];
        V3f* corners[3] = {&f.p0, &f.p1, &f.p2};
        for (int k = 0; k < 3; ++k)
            *corners[k] = V3f(x[kFaces[i][k][0]], y[kFaces[i][k][1]], z[kFaces[i][k][2]]);
        // Two triangles in a row share a face: 0 and 1 take +y, 10 and 11 take -z. Taken from the
        // table, the normal stays valid even where a flat box gives triangles without area.
        f.normal = kNormals[i / 2];
    }
    return mesh;
}

void SimpleGeometry::arch(Faces& mesh, const V3f& p0, const V3f& p1, const V3f& p2, const V3f& p3, const V3f& dir,
    float bulge, int segments, bool quarter, int fanSide, bool keepOrder)
{
    // With 12 segments a half circle takes 6 steps and a quarter circle 3. A flat strip returns
    // before the fans, as it has no sector to fill.
    const int n = bulge == 0 ? 1 : (quarter ? segments / 4 : segments / 2);
    if (n <= 1) {
        appendTriangle(mesh, p0, p1, p2, keepOrder);
        appendTriangle(mesh, p2, p1, p3, keepOrder);
        return;
    }
    const std::vector<V3f> first = arcPoints(p0, p1, dir, n, quarter);
    const std::vector<V3f> second = arcPoints(p2, p3, dir, n, quarter);
    for (size_t i = 0; i < size_t(n); ++i) {
        appendTriangle(mesh, first[i], first[i + 1], second[i], keepOrder);
        appendTriangle(mesh, second[i], first[i + 1], second[i + 1], keepOrder);
    }
    for (size_t i = 0; i < size_t(n); ++i) {
        if (fanSide < 0)
            appendTriangle(mesh, first[i + 1], first[i], p0, keepOrder);
        else if (fanSide > 0)
            appendTriangle(mesh, second[i], second[i + 1], p2, keepOrder);
    }
}

Faces SimpleGeometry::superCylinder(const V3f& a, const V3f& b, const V3f& c, const V2f& outerStart,
    const V2f& outerEnd, const V2f& innerStart, const V2f& innerEnd, int segments, int firstSegment, int lastSegment,
    int rings, float outerOffset, float innerOffset, float twist, float startCap, float endCap, int capSegments)
{
    segments = std::max(segments, 3);
    rings = std::max(rings, 0);
    capSegments = std::max(capSegments, 1);
    const bool closed = firstSegment == 0 && lastSegment == segments - 1;

    V3f n(0, 1, 0);
    if (c != V3f())
        n = unit(c);
    else if (a != b)
        n = unit(b - a);
    // An axis along x makes this product zero, hence the second try with z. For n = +y the frame
    // is u = -z and v = +x, so the x of a radius pair lies along world x and its y along world z.
    V3f u = n.cross(V3f(1, 0, 0));
    if (u == V3f())
        u = n.cross(V3f(0, 0, 1));
    V3f v = u.cross(n);
    u = unit(u);
    v = unit(v);

    Faces mesh;
    const int points = lastSegment + 2 - firstSegment; // a closed tube repeats its first point at 2 pi
    if (points <= 0)
        return mesh;
    const float step = 2 * kPi / float(segments);
    std::vector<std::vector<V3f>> outer(size_t(rings) + 1), inner(size_t(rings) + 1);
    for (int i = 0; i <= rings; ++i) {
        // Setting t to 1 for the last ring also avoids 0 / 0 when rings is 0.
        const float t = i == rings ? 1.0f : float(i) / float(rings);
        const V3f o = a * (1 - t) + b * t;
        // The twist, in radians per ring, turns only the direction of the offsets; the
        // cross-section itself keeps its orientation.
        const V3f m = u * std::sin(float(i) * twist) + v * std::cos(float(i) * twist);
        const V2f ro = outerStart * (1 - t) + outerEnd * t;
        const V2f ri = innerStart * (1 - t) + innerEnd * t;
        for (int j = firstSegment; j <= lastSegment + 1; ++j) {
            const float phi = float(j) * step;
            const V3f cv = v * std::cos(phi), su = u * std::sin(phi);
            outer[size_t(i)].push_back(o + m * outerOffset + cv * ro.x + su * ro.y);
            inner[size_t(i)].push_back(o + m * innerOffset + cv * ri.x + su * ri.y);
        }
    }

    const size_t last = size_t(points - 1); // index of the end point of the last segment
    for (size_t i = 0; i < size_t(rings); ++i) {
        const auto &A = outer[i], &A1 = outer[i + 1], &B = inner[i], &B1 = inner[i + 1];
        for (size_t k = 0; k < last; ++k) {
            appendQuad(mesh, A[k], A1[k], A[k + 1], A1[k + 1], false);
            // The inner wall faces the hole, so it is wound the opposite way to the outer one.
            appendQuad(mesh, B[k], B1[k], B[k + 1], B1[k + 1], true);
        }
        if (!closed) {
            appendQuad(mesh, B[0], B1[0], A[0], A1[0], false);
            appendQuad(mesh, A[last], A1[last], B[last], B1[last], false);
        }
    }

    // Without a hole the inner points sit at the centre, so a rounded cap is a dome of quarter
    // arcs around it. With a hole it is a half-round rim from the inner to the outer edge.
    const bool quarterStart = isZero(innerStart), quarterEnd = isZero(innerEnd);
    const auto &A0 = outer.front(), &B0 = inner.front(), &An = outer.back(), &Bn = inner.back();
    for (size_t k = 0; k < last; ++k) {
        // Only a partial tube has cut sides where a rounded cap leaves a sector open; the fans
        // fill them at its first and last segments.
        int fan = 0;
        if (!closed)
            fan = k + 1 == last ? 1 : (k == 0 ? -1 : 0);
        arch(mesh, B0[k], A0[k], B0[k + 1], A0[k + 1], -n, startCap, capSegments, quarterStart, fan, false);
        arch(mesh, Bn[k], An[k], Bn[k + 1], An[k + 1], n, endCap, capSegments, quarterEnd, fan, true);
    }
    mesh.invalidate();
    return mesh;
}

namespace {

// A solid 16-sided bar of radius w from p to q with flat ends.
Faces bar(const V3f& p, const V3f& q, const V3f& axis, float w)
{
    // Segments 0 to 15 of 16 close the tube. The inner wall collapses and is dropped, which leaves
    // 32 wall triangles and 16 for each flat cap, 64 in all.
    return SimpleGeometry::superCylinder(
        p, q, axis, V2f(w, w), V2f(w, w), V2f(), V2f(), 16, 0, 15, 1, 0, 0, 0, 0, 0, 1);
}

} // namespace

Faces SimpleGeometry::arrow(const V3f& from, const V3f& to, float w)
{
    const V3f d = unit(to - from);
    // With w = 2 the head starts 10 before the tip and is 5 wide in radius at its base. If the
    // arrow is shorter than that, the base lies behind from and the shaft runs backwards to it.
    const V3f head = to - d * (5 * w);
    float tip = 0.001f * 2.5f * w;
    if (tip < 0)
        tip = 2.5f * w;
    Faces mesh = bar(from, head, head - from, w);
    mesh.append(superCylinder(
        head, to, to - head, V2f(2.5f * w, 2.5f * w), V2f(tip, tip), V2f(), V2f(), 16, 0, 15, 1, 0, 0, 0, 0, 0, 1));
    return mesh;
}

Faces SimpleGeometry::boxFrame(const TarnAABBox3& box, float w, int mask)
{
    Faces mesh;
    for (int i = 0; i < 12; ++i) {
        if (!(mask & (1 << i)))
            continue;
        // The edge keeps two coordinates fixed (c1 and c2) and runs along the third.
        const int c1 = i <= 7 ? 0 : 1, c2 = i <= 3 ? 1 : 2;
        V3f p = box.min, q = box.max;
        // Bit 0 of the index picks the side for c1, bit 1 the side for c2. Edge 6 keeps x at its
        // minimum and z at its maximum and runs along y.
        p[c1] = q[c1] = (i & 1) ? box.max[c1] : box.min[c1];
        p[c2] = q[c2] = (i & 2) ? box.max[c2] : box.min[c2];
        mesh.append(bar(p, q, q - p, w));
    }
    return mesh;
}

Faces SimpleGeometry::cylindricalFrame(const TarnAABBox3& box, float w)
{
    const float cx = (box.min.x + box.max.x) / 2, cz = (box.min.z + box.max.z) / 2;
    const float hx = (box.max.x - box.min.x) / 2, hz = (box.max.z - box.min.z) / 2;
    // The axis is +y, so the radius pairs read as (x, z). Each cap is a half circle of 6 steps
    // between the inner and outer ellipse, and the two together give a section of 12 sides.
    auto rim = [&](float y) {
        const V3f c(cx, y, cz);
        // Zero rings: only the two half-round caps, both at the same point, which make a rim of round section.
        return superCylinder(c, c, V3f(0, 1, 0), V2f(hx + w, hz + w), V2f(hx + w, hz + w), V2f(hx - w, hz - w),
            V2f(hx - w, hz - w), 60, 0, 59, 0, 0, 0, 0, 1, 1, 12);
    };
    Faces mesh = rim(box.min.y);
    mesh.append(rim(box.max.y));
    // The factor is 1 / sqrt(2): a point at 0.7071 of both half extents lies on the inscribed
    // ellipse, as 0.5 + 0.5 = 1.
    mesh.append(boxFrame(box.scaled(V3f(0.7071068f, 1, 0.7071068f)), w, 240));
    return mesh;
}
