// The face octree of a mesh: five levels over a box widened so that every corner lies strictly
// inside the 16 deepest cells of each axis.

#include "slicer/model/Faces.h"

#include "common/geomkernels.h"
#include "slicer/geometry/SegGeom.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Level 0 is the root and level 4 the deepest, with 16 cells along an axis. The 16 given to
// adjustForDivision and the starting level of the descent in buildOctTreeIfNeeded both follow from
// this count, so the three change together.
constexpr int otLevels = 5;
const float levelScale[8] = {1, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f, 0.0078125f};

// Each axis takes level bits, x lowest: at level 2 the cell (1, 2, 3) gets 1 + 8 + 48 = 57. A
// coordinate of 1 << level or more would spill into the bits of the next axis.
int cellIndex(int level, int x, int y, int z) { return x | (y << level) | (z << (2 * level)); }

// An axis whose distances are NaN bounds nothing: a ray without motion along it that starts on
// the box's side plane (0 times infinity) runs inside the closed slab, and a degenerate ray (start
// equal to end) rejects no node at all.
bool slabHit(const TarnAABBox3& box, const V3f& origin, const V3f& inv)
{
    float tnear = -INFINITY, tfar = INFINITY;
    for (int a = 0; a < 3; ++a) {
        const float t1 = (box.min[a] - origin[a]) * inv[a];
        const float t2 = (box.max[a] - origin[a]) * inv[a];
        if (std::isnan(t1) || std::isnan(t2))
            continue;
        const float lo = t1 < t2 ? t1 : t2;
        const float hi = t1 < t2 ? t2 : t1;
        if (lo > tnear)
            tnear = lo;
        if (hi < tfar)
            tfar = hi;
    }
    // A box that is only touched still counts, and one wholly behind the origin does not. Nothing
    // limits the far side, so boxes beyond the end point of the ray pass too.
    return !(tnear > tfar || tfar < 0);
}

// A negative side takes both orientations, 0 takes faces whose normal does not point along the
// ray, and other values take those whose normal does. A face perpendicular to that test (dot
// product 0) counts as side 0.
bool sideAccepts(int side, const V3f& dir, const Face& f) { return side < 0 || (dir.dot(f.normal) > 0) == (side != 0); }

} // namespace

bool _intersect_BB_Ray(const TarnAABBox3& box, const V3f& origin, const V3f& inverseDirection)
{
    return slabHit(box, origin, inverseDirection);
}

void Faces::OTDecodeIdx(int index, int level, int& x, int& y, int& z)
{
    if (level < 1) {
        x = y = z = 0;
        return;
    }
    // Undoes cellIndex: at level 2 the mask is 3, and 57 splits into 1, 2 and 3.
    const int mask = (1 << level) - 1;
    x = index & mask;
    y = (index >> level) & mask;
    z = (index >> (2 * level)) & mask;
}

// Valid only during a build, because otCells is emptied once the nodes have taken their lists.
QVector<int>& Faces::OTTempCell(int level, int x, int y, int z) { return otCells[level][cellIndex(level, x, y, z)]; }

TarnAABBox3 Faces::OTCellBounds(int level, int x, int y, int z) const
{
    const V3f s = (octBox.max - octBox.min) * levelScale[level];
    const V3f lo(octBox.min.x + float(x) * s.x, octBox.min.y + float(y) * s.y, octBox.min.z + float(z) * s.z);
    return TarnAABBox3(lo, lo + s);
}

// Puts each face into one cell, marks the cells that need a node, then links exactly that many
// nodes. The queries call this first, so the tree is built on demand after a change.
void Faces::buildOctTreeIfNeeded()
{
    // The root doubles as the "built" flag. A mesh without faces keeps a null root and passes
    // through here again at each query.
    if (otRoot)
        return;
    otCells = QVector<QVector<QVector<int>>>(otLevels);
    for (int l = 0; l < otLevels; ++l)
        otCells[l].resize(1 << (3 * l));

    V3f scale;
    octBox = AABB().adjustForDivision(16, 16, &scale);

    OctTreeParams params = {{-octBox.min.x, -octBox.min.y, -octBox.min.z, 0}, {scale.x, scale.y, scale.z, 0}, {}};
    for (int i = 0; i < faces.size(); ++i) {
        SSE_OctTreeNodeOfFace_SYSV(reinterpret_cast<const float*>(faces.constData() + i), &params);
        const int8_t* r = params.result;
        int x = r[0], y = r[1], z = r[2];
        int dx = r[4], dy = r[5], dz = r[6];
        int level = 4;
        // Halves the cell position and the spread of the corners together until no spread is left:
        // x = 13 with dx = 3 goes to 6 and 1, then to 3 and 0, and the face lands at level 2. The
        // level bound ends the loop for a negative spread, which shifting never brings to 0.
        while ((dx | dy | dz) != 0 && level > 0) {
            dx >>= 1;
            dy >>= 1;
            dz >>= 1;
            x >>= 1;
            y >>= 1;
            z >>= 1;
            --level;
        }
        // Corners outside the box (non-finite coordinates that the box kernel skipped) saturate;
        // they must not index past the level's grid.
        const int top = (1 << level) - 1;
        x = std::clamp(x, 0, top);
        y = std::clamp(y, 0, top);
        z = std::clamp(z, 0, top);
        // A face is listed in one cell only, so a ray query cannot report it twice.
        OTTempCell(level, x, y, z).append(i);
    }

    QVector<QVector<bool>> occupancy(otLevels);
    for (int l = 0; l < otLevels; ++l) {
        occupancy[l].resize(otCells[l].size());
        for (int c = 0; c < otCells[l].size(); ++c)
            occupancy[l][c] = !otCells[l][c].isEmpty();
    }
    // Works from the deepest level upwards, so that a parent marked here is itself passed on to
    // its own parent in the next round. Without these marks OT_buildNode would stop at an empty
    // inner cell and lose the faces below it.
    for (int l = otLevels - 1; l >= 1; --l) {
        for (int c = 0; c < occupancy[l].size(); ++c) {
            if (!occupancy[l][c])
                continue;
            int x, y, z;
            OTDecodeIdx(c, l, x, y, z);
            occupancy[l - 1][cellIndex(l - 1, x / 2, y / 2, z / 2)] = true;
        }
    }
    int count = 0;
    for (const QVector<bool>& lv : occupancy)
        count += int(std::count(lv.begin(), lv.end(), true));

    if (count > 0) {
        // Linked in a node array of its own, sized once, and only then made the mesh's: the node
        // pointers stay valid for every copy that shares the array.
        otNodes = QVector<FaceOctTreeNode>(count);
        int counter = 0;
        OT_buildNode(otRoot, 0, 0, 0, 0, counter, occupancy);
    } else {
        otNodes = QVector<FaceOctTreeNode>();
        otRoot = nullptr;
    }
    otCells = QVector<QVector<QVector<int>>>();
}

// Takes nodes in depth-first order; node is the parent's child slot (or otRoot), and counter is
// shared by the whole recursion. Its final value equals the number of occupied cells counted by
// the caller.
void Faces::OT_buildNode(
    FaceOctTreeNode*& node, int level, int x, int y, int z, int& counter, const QVector<QVector<bool>>& occupancy)
{
    if (!occupancy[level][cellIndex(level, x, y, z)]) {
        node = nullptr;
        return;
    }
    node = otNodes.data() + counter;
    ++counter;
    node->faceIdx = OTTempCell(level, x, y, z);
    node->box = OTCellBounds(level, x, y, z);
    // Bit 0 of k selects the upper half in x, bit 1 in y and bit 2 in z: k = 5 is upper x, lower
    // y, upper z.
    for (int k = 0; k < 8; ++k) {
        if (level == otLevels - 1)
            node->children[k] = nullptr;
        else
            OT_buildNode(node->children[k], level + 1, 2 * x + (k & 1), 2 * y + ((k >> 1) & 1), 2 * z + (k >> 2),
                counter, occupancy);
    }
}

// Returns the hit faces in tree order, not by distance. The ray is kept in members for the
// recursion, so queries on one object must not overlap.
QVector<int> Faces::rayFindFaces(const V3f& start, const V3f& end, int side)
{
    buildOctTreeIfNeeded();
    rayStart = start;
    rayEnd = end;
    const V3f d = end - start;
    const float len = d.len();
    // A zero component becomes an infinite inverse, and start equal to end gives NaN on each axis;
    // slabHit handles both.
    rayInvDir = V3f(1.0f / (d.x / len), 1.0f / (d.y / len), 1.0f / (d.z / len));
    raySide = side;
    rayHits.clear();
    if (otRoot)
        OT_rayFindFaces(otRoot);
    return rayHits;
}

// Child cells lie inside their parent's box, so one miss discards the whole subtree. Faces too
// spread out for a child cell are tested at the inner node that holds them.
void Faces::OT_rayFindFaces(const FaceOctTreeNode* node)
{
    if (!slabHit(node->box, rayStart, rayInvDir))
        return;
    const V3f d = rayEnd - rayStart;
    for (int i : node->faceIdx) {
        const Face& f = faces[i];
        if (!sideAccepts(raySide, d, f))
            continue;
        V3f hit;
        if (rayCastTriangleIntersect(rayStart, d, f.p0, f.p1, f.p2, hit))
            rayHits.append(i);
    }
    for (const FaceOctTreeNode* c : node->children)
        if (c)
            OT_rayFindFaces(c);
}

int Faces::rayIntersect(const V3f& start, const V3f& end, V3f& hitPoint, V3f& hitNormal, int side)
{
    const QVector<int> list = rayFindFaces(start, end, side);
    const V3f d = end - start;
    float best = 1e30f;
    int result = -1;
    for (int i : list) {
        const Face& f = faces[i];
        if (side >= 0 && !sideAccepts(side, d, f))
            continue;
        V3f hit;
        if (!rayCastTriangleIntersect(start, d, f.p0, f.p1, f.p2, hit))
            continue;
        // Along one ray the Manhattan distance grows in proportion to the true one (7t against 5t
        // for direction (3, 4, 0)), so it picks the same nearest hit without a square root. With
        // no hit the result is -1 and hitPoint and hitNormal stay untouched.
        const float dist = hit.manhattan(start);
        if (dist < best) {
            best = dist;
            hitPoint = hit;
            hitNormal = f.normal;
            result = i;
        }
    }
    return result;
}

int Faces::rayIntersectCount(const V3f& start, const V3f& end, int skipFace)
{
    const QVector<int> list = rayFindFaces(start, end, -1);
    // Subtracting one is enough because an index occurs at most once. A skipFace of -1 matches
    // nothing and leaves the full count.
    return list.size() - (list.contains(skipFace) ? 1 : 0);
}

bool Faces::frustumCheck_allPointsInside(const Frustum& frustum)
{
    buildOctTreeIfNeeded();
    if (!otRoot)
        return false;
    return OT_frustumCheck_allPointsInside(otRoot, frustum);
}

bool Faces::OT_frustumCheck_allPointsInside(const FaceOctTreeNode* node, const Frustum& frustum) const
{
    if (!frustum.isAABB_outside(node->box))
        return true;
    if (!frustum.isAABB_partiallyInside(node->box))
        return false;
    // A radius of zero tests the corners themselves, and a single failing corner settles the
    // answer for the whole mesh.
    for (int i : node->faceIdx) {
        const Face& f = faces[i];
        if (!frustum.sphereInside(f.p0, 0) || !frustum.sphereInside(f.p1, 0) || !frustum.sphereInside(f.p2, 0))
            return false;
    }
    for (const FaceOctTreeNode* c : node->children)
        if (c && !OT_frustumCheck_allPointsInside(c, frustum))
            return false;
    return true;
}

// Gives the boxes of cells that hold faces of their own at this level; cells that exist only for
// their descendants are left out, and a level out of range gives an empty list.
QVector<TarnAABBox3> Faces::OTDebugBounds(int level)
{
    buildOctTreeIfNeeded();
    QVector<QPair<int, TarnAABBox3>> cells;
    if (otRoot && level >= 0 && level < otLevels) {
        struct Walk
        {
            static void run(
                const FaceOctTreeNode* n, int l, int x, int y, int z, int want, QVector<QPair<int, TarnAABBox3>>& out)
            {
                if (l == want) {
                    if (!n->faceIdx.isEmpty())
                        out.append({cellIndex(l, x, y, z), n->box});
                    return;
                }
                for (int k = 0; k < 8; ++k)
                    if (n->children[k])
                        run(n->children[k], l + 1, 2 * x + (k & 1), 2 * y + ((k >> 1) & 1), 2 * z + (k >> 2), want,
                            out);
            }
        };
        Walk::run(otRoot, 0, 0, 0, 0, level, cells);
    }
    // The walk visits octant by octant, which is not index order: at level 2 it meets (0, 1, 0)
    // with index 4 before (2, 0, 0) with index 2.
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QVector<TarnAABBox3> result;
    for (const auto& c : cells)
        result.append(c.second);
    return result;
}
