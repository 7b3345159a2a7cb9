/*
 * Holds the triangle list of a mesh together with the checks, edits and measurements made on it.
 * Corner positions are the source data, while normals are stored per face and the bounding box and
 * octree are derived on demand. Edits that move or add corners end in invalidate(), which drops
 * the box and the tree so that the next query rebuilds them. The free functions work on bare face
 * lists or floats and leave those caches alone, so a caller that changes corners directly has to
 * invalidate them itself.
 */
#include "slicer/model/Faces.h"

#include "common/geomkernels.h"
#include "common/utils.h"
#include "slicer/geometry/SegGeom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

Faces nullFaces;

// The direction follows the winding by the right-hand rule: (0,0,0), (1,0,0), (0,1,0) gives
// (0,0,1).
V3f faceNormal(const V3f& p0, const V3f& p1, const V3f& p2)
{
    const V3f n = (p1 - p0).cross(p2 - p0);
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Zero-area faces would otherwise carry NaN into every dot product that reads the normal.
    if (!(len > 0) || !std::isfinite(len))
        return V3f();
    const float inv = 1.0f / len;
    return V3f(n.x * inv, n.y * inv, n.z * inv);
}

Face makeFace(const V3f& p0, const V3f& p1, const V3f& p2)
{
    Face f;
    f.p0 = p0;
    f.p1 = p1;
    f.p2 = p2;
    f.normal = faceNormal(p0, p1, p2);
    return f;
}

void Face::calcNormal() { normal = faceNormal(p0, p1, p2); }

Face Face::transformed(const M44f& m, bool recalcNormal) const
{
    Face f;
    f.p0 = m.transformNoProj(p0);
    f.p1 = m.transformNoProj(p1);
    f.p2 = m.transformNoProj(p2);
    // Keeping the old normal suits only matrices that do not turn the face, such as a shift. A
    // recalculated normal follows the winding, so a mirroring matrix makes it point to the other
    // side of the surface.
    f.normal = recalcNormal ? faceNormal(f.p0, f.p1, f.p2) : normal;
    return f;
}

bool Face::rayIntersectPoint(const V3f& origin, const V3f& through, V3f& hit, int side) const
{
    const V3f dir = through - origin;
    if (side >= 0 && (dir.dot(normal) > 0) != (side != 0))
        return false;
    return rayCastTriangleIntersect(origin, dir, p0, p1, p2, hit);
}

bool allFinite(const float* values, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

namespace {

// NaN fails the comparison: it is never within reach.
bool inReach(float v) { return std::fabs(v) <= kFarthestCoordinate; }
// Exact zero is exempt, so a value cleared by flushNearZero is no longer flagged. NaN compares
// false here and has to be caught by a separate test.
bool nearZero(float v) { return v != 0 && std::fabs(v) < kNearestCoordinate; }

} // namespace

bool allPlausible(const float* values, int n)
{
    for (int i = 0; i < n; ++i)
        if (!inReach(values[i]) || nearZero(values[i]))
            return false;
    return true;
}

bool plausibleCorners(const QVector<Face>& faces)
{
    // Walks the nine corner floats as one run, which needs p0, p1 and p2 to lie end to end at the
    // start of Face. Unlike allPlausible it sets no limit on large finite values.
    for (const Face& f : faces)
        for (const float* v = &f.p0.x; v != &f.p0.x + 9; ++v)
            if (!std::isfinite(*v) || nearZero(*v))
                return false;
    return true;
}

void flushNearZero(QVector<Face>& faces)
{
    for (Face& f : faces)
        for (float* v = &f.p0.x; v != &f.p0.x + 9; ++v)
            if (nearZero(*v))
                *v = 0;
}

// An affine map takes its extremes at the corners of a box, so eight points stand for all the
// contents. The bits of k choose them: k = 5 is max x, min y, max z.
bool withinReach(const TarnAABBox3& box, const M44f& m)
{
    for (int k = 0; k < 8; ++k) {
        const V3f corner = m.transformNoProj(
            V3f(k & 1 ? box.max.x : box.min.x, k & 2 ? box.max.y : box.min.y, k & 4 ? box.max.z : box.min.z));
        if (!inReach(corner.x) || !inReach(corner.y) || !inReach(corner.z))
            return false;
    }
    return true;
}

int firstNonFiniteFace(const QVector<Face>& faces)
{
    static_assert(offsetof(Face, p0) == 0 && offsetof(Face, p2) == 24, "the nine corner floats lead a face");
    for (int i = 0; i < faces.size(); ++i)
        if (!allFinite(&faces[i].p0.x, 9))
            return i;
    return -1;
}

void checkFiniteCorners(const QVector<Face>& faces, const QString& what)
{
    const int i = firstNonFiniteFace(faces);
    if (i < 0)
        return;
    const Face& f = faces[i];
    // At least one corner is known to be bad, so when p0 and p1 are finite it must be p2.
    const V3f& p = allFinite(&f.p0.x, 3) ? (allFinite(&f.p1.x, 3) ? f.p2 : f.p1) : f.p0;
    raiseError((what.isEmpty() ? QString() : what + ": ")
        + QString("corner (%1, %2, %3) of face %4 is not a finite number")
              .arg(double(p.x))
              .arg(double(p.y))
              .arg(double(p.z))
              .arg(i + 1));
}

// Sorting with this needs finite corners: NaN would break the strict ordering that std::sort
// relies on.
bool sortFacesByX(const Face& a, const Face& b)
{
    return std::min(a.p0.x, std::min(a.p1.x, a.p2.x)) < std::min(b.p0.x, std::min(b.p1.x, b.p2.x));
}

Faces::Faces(int n)
    : faces(std::max(n, 0))
{
}

// otRoot points into otNodes, so the two are dropped together. The default box is what AABB()
// reads as "not computed".
void Faces::invalidate()
{
    box = TarnAABBox3();
    octBox = TarnAABBox3();
    otRoot = nullptr;
    otNodes = QVector<FaceOctTreeNode>();
    otCells = QVector<QVector<QVector<int>>>();
}

void Faces::append(const Faces& other)
{
    // Copying first makes appending a mesh to itself double it.
    const QVector<Face> add = other.faces;
    faces.reserve(faces.size() + add.size());
    for (const Face& f : add)
        faces.append(f);
    invalidate();
}

Faces& operator<<(Faces& a, const Faces& b)
{
    a.append(b);
    return a;
}

// The corners run around the quad, which is split along b-d. Both triangles use that diagonal in
// opposite directions, so their windings agree; flip reverses both.
void Faces::appendQuad(const V3f& a, const V3f& b, const V3f& c, const V3f& d, bool flip)
{
    if (flip) {
        faces.append(makeFace(d, b, a));
        faces.append(makeFace(c, b, d));
    } else {
        faces.append(makeFace(a, b, d));
        faces.append(makeFace(d, b, c));
    }
    invalidate();
}

// Swapping two corners reverses the winding, and negating the normal keeps it in step. No corner
// moves, so the cached box and octree remain valid.
void Faces::flipFaces()
{
    for (Face& f : faces) {
        std::swap(f.p1, f.p2);
        f.normal = -f.normal;
    }
}

TarnAABBox3 Faces::calcAABB() const
{
    if (faces.isEmpty())
        return TarnAABBox3();
    float out[7];
    const char* begin = reinterpret_cast<const char*>(faces.constData());
    SSE_Face_BB_Normal_SYSV(begin, begin + sizeof(Face) * size_t(faces.size()), sizeof(Face), out);
    return TarnAABBox3(V3f(out[0], out[1], out[2]), V3f(out[3], out[4], out[5]));
}

TarnAABBox3 Faces::AABB()
{
    // A box without extent on all three axes means "not computed yet". An empty mesh or one shrunk
    // to a point is therefore measured again at each call.
    if (box.min.x == box.max.x && box.min.y == box.max.y && box.min.z == box.max.z)
        box = calcAABB();
    return box;
}

TarnAABBox3 Faces::calcTransformedBB(const M44f& m) const
{
    if (faces.isEmpty())
        return TarnAABBox3();
    const V3f first = m.transformNoProj(faces.first().p0);
    TarnAABBox3 b(first, first);
    // Every part starts from the same first corner, so the parts join to exactly the one-pass box.
    const Face* f = faces.constData();
    const int n = faces.size();
#pragma omp parallel if (n >= 65536)
    {
        TarnAABBox3 part(first, first);
#pragma omp for schedule(static) nowait
        for (int i = 0; i < n; ++i) {
            for (const V3f* p : {&f[i].p0, &f[i].p1, &f[i].p2}) {
                const V3f q = m.transformNoProj(*p);
                for (int a = 0; a < 3; ++a) {
                    part.min[a] = std::min(part.min[a], q[a]);
                    part.max[a] = std::max(part.max[a], q[a]);
                }
            }
        }
#pragma omp critical(zvTransformedBox)
        // The joined box is shared, so threads merge one at a time. With nowait a thread merges as
        // soon as its share is done, and the end of the parallel region waits for all of them
        // before b is returned.
        for (int a = 0; a < 3; ++a) {
            b.min[a] = std::min(b.min[a], part.min[a]);
            b.max[a] = std::max(b.max[a], part.max[a]);
        }
    }
    return b;
}

// k places the origin relative to the box on each axis: 0 centres it, 1 brings the maximum to 0,
// -1 the minimum. For a range of 2 to 6 the shifts are -4, -6 and -2.
void Faces::centerize(const V3f& k)
{
    const TarnAABBox3 b = AABB();
    V3f t;
    for (int a = 0; a < 3; ++a)
        t[a] = -(b.min[a] + b.max[a]) / 2 - (b.max[a] - b.min[a]) / 2 * k[a];
    translate(t);
}

void Faces::translate(const V3f& d)
{
    // A zero shift returns early and so keeps the box and octree.
    if (d.x == 0 && d.y == 0 && d.z == 0)
        return;
    for (Face& f : faces) {
        f.p0 += d;
        f.p1 += d;
        f.p2 += d;
    }
    invalidate();
}

quint32 Faces::calcCrc() const
{
    // The corners of each face, in order. A large mesh is checked in parts side by side and the parts'
    // values joined: one thread took a tenth of the loading time of a million faces.
    const int n = faces.size();
    // The split depends on the face count alone, not on the threads: 65536 faces give 4 parts,
    // 100000 give 6, and 64 is the most.
    const int parts = n >= 65536 ? std::min(64, n / 16384) : 1;
    auto firstOf = [&](int p) { return int(qint64(n) * p / parts); };
    QVector<quint32> partCrc(parts, 0);
    quint32* out = partCrc.data();
    const Face* f = faces.constData();
#pragma omp parallel for schedule(static) if (parts > 1)
    for (int p = 0; p < parts; ++p) {
        quint32 running = 0;
        // 36 bytes are the nine corner floats; the normal is left out, so recalculating normals
        // does not change the checksum.
        for (int i = firstOf(p); i < firstOf(p + 1); ++i)
            crc32(running, &f[i], 36);
        out[p] = running;
    }
    quint32 crc = partCrc[0];
    // Joining needs the byte length of the part being appended and must go in face order, or the
    // value would differ from that of a single pass.
    for (int p = 1; p < parts; ++p)
        crc = crc32Combine(crc, partCrc[p], 36 * qint64(firstOf(p + 1) - firstOf(p)));
    return crc;
}

void Faces::calcFlatNormals()
{
    for (Face& f : faces)
        f.calcNormal();
}

// Corners that nearly coincide share the normalised sum of their face normals, each face counting
// equally whatever its area. Entry 3 * face + corner belongs to that corner. Each corner is
// compared with the groups found so far, so time grows steeply with mesh size.
QVector<V3f> Faces::calcSmoothNormals(float) const
{
    const int n = faces.size() * 3;
    QVector<V3f> result(n);
    QVector<V3f> groupPos;
    QVector<V3f> groupSum;
    QVector<int> groupOf(n);
    for (int i = 0; i < n; ++i) {
        const Face& f = faces[i / 3];
        const V3f& p = (i % 3 == 0) ? f.p0 : (i % 3 == 1) ? f.p1 : f.p2;
        int g = 0;
        for (; g < groupPos.size(); ++g) {
            // The distance is taken to the group's first corner, which never moves. With corners
            // at x = 0, 0.008 and 0.016 the second joins the first, but the third opens its own
            // group.
            const V3f& q = groupPos[g];
            if (p.manhattan(q) < 0.01f)
                break;
        }
        if (g == groupPos.size()) {
            groupPos.append(p);
            groupSum.append(V3f());
        }
        groupSum[g] += f.normal;
        groupOf[i] = g;
    }
    for (V3f& s : groupSum) {
        const float len = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
        // Normals that cancel out leave a zero vector instead of a division by zero.
        if (len > 0)
            s = V3f(s.x / len, s.y / len, s.z / len);
    }
    for (int i = 0; i < n; ++i)
        result[i] = groupSum[groupOf[i]];
    return result;
}

// On a closed mesh with outward normals, the face reaching furthest towards -x must point that
// way. The stored normals are read, so they have to be current.
bool Faces::winding() const
{
    if (faces.isEmpty())
        return true;
    int best = 0;
    float bestX = std::min(faces[0].p0.x, std::min(faces[0].p1.x, faces[0].p2.x));
    for (int i = 1; i < faces.size(); ++i) {
        const Face& f = faces[i];
        const float x = std::min(f.p0.x, std::min(f.p1.x, f.p2.x));
        // Among faces sharing the smallest x the one turned most towards the axis decides: on a
        // cube the top and bottom touch that edge too, but their normal.x of 0 says nothing.
        if (x < bestX || (x == bestX && std::fabs(f.normal.x) > std::fabs(faces[best].normal.x))) {
            best = i;
            bestX = x;
        }
    }
    return faces[best].normal.x < 0;
}

void Faces::importData(const QByteArray&, const QString&, bool) { }
