/*
 * Keeps the data derived from a placed mesh (local box, box mesh, cached world box) in step with
 * mesh and matrix, and answers picking, containment, view and colour queries. A change of mesh has
 * to go through invalidate(); a change of matrix needs no call, since worldBB() compares it with
 * the matrix it last used. The geometric queries carry the ray, point or view volume into object
 * coordinates, so the shared mesh need not be transformed for them.
 */
#include "slicer/model/Obj.h"

#include "common/utils.h"
#include "slicer/geometry/Frustum.h"
#include "slicer/model/FacesCache.h"
#include "slicer/model/SimpleGeometry.h"

#include <cstring>

int Obj::highLightStyle = 0;
qint32 Obj::actUid = 0;

namespace {

// Unit length, or the zero vector when the length is too small to invert safely.
V3f safeNormalized(const V3f& v)
{
    const float l = v.len();
    const float inv = l > 0 ? 1.0f / l : 0.0f;
    // The inverse must exceed 2^-23, so a length of 2^23 = 8388608 or more gives zero too, as does
    // one so tiny that its inverse overflows to infinity.
    return inv > 1.1920929e-7f && std::isfinite(inv) ? v * inv : V3f();
}

bool sameElements(const M44f& a, const M44f& b, int count)
{
    for (int i = 0; i < count; ++i)
        if (!(a.e[i] == b.e[i])) // a NaN never equals
            return false;
    return true;
}

} // namespace

Obj::Obj(FacesCache* cache_)
    : cache(cache_)
    , uid(++actUid)
{
}

void Obj::assign(const Obj& o)
{
    faces = o.faces;
    name = o.name;
    selected = o.selected;
    hidden = o.hidden;
    matrix = o.matrix;
    startMatrix = o.startMatrix;
    animMatrix = o.animMatrix;
    highlighted = o.highlighted;
    toolHead = o.toolHead;
    displayColor = o.displayColor;
    color = o.color;
    selectedColor = o.selectedColor;
    displayName = "<must call Prj::updateNames>";
    invalidate();
}

void Obj::makeAABB()
{
    box = faces->AABB();
    boxMesh = SimpleGeometry::box(box);
}

void Obj::invalidate()
{
    makeAABB();
    // An unchanged matrix would otherwise still match, and worldBB() would return the box of the
    // former mesh.
    worldBoxMatrix = M44f();
    faces->makeCmbListIfNeeded();
}

bool Obj::worldBBvalid() const { return sameElements(worldBoxMatrix, matrix, 16); }

TarnAABBox3 Obj::worldBB()
{
    if (worldBBvalid())
        return worldBox;
    // Elements 0 to 11 hold everything but the translation, so when they agree the cached box is
    // only shifted: e[12] going from 10 to 15 moves it by 5 in x.
    if (sameElements(worldBoxMatrix, matrix, 12)) {
        const V3f d(matrix.e[12] - worldBoxMatrix.e[12], matrix.e[13] - worldBoxMatrix.e[13],
            matrix.e[14] - worldBoxMatrix.e[14]);
        worldBox = worldBox.translated(d);
    } else {
        worldBox = faces->calcTransformedBB(matrix);
    }
    worldBoxMatrix = matrix;
    return worldBox;
}

void Obj::importFile(const QString& path, bool centre)
{
    Faces mesh;
    mesh.importFile(path, centre);
    Faces* cached = cache->insert(mesh);
    Faces* old = faces;
    faces = cached;
    try {
        invalidate();
    } catch (...) {
        // invalidate() may throw after box and boxMesh were remade for the new mesh, so both are
        // rebuilt from the old one.
        faces = old;
        makeAABB();
        worldBoxMatrix = M44f();
        throw;
    }
}

quint32 Obj::contrastColor() const
{
    if (grayLevel(int(color)) < 145)
        return ((color >> 8) & 0xFF) < 0x71 ? 0x00FF00u : 0xFF0000u;
    return 0;
}

bool Obj::rayIntersect(char what, const V3f& from, const V3f& to, V3f& hit, V3f& normal)
{
    if ((what == 'p' && !selected) || (what == 'q' && selected))
        return false;
    const M44f inv = matrix.inverted();
    const V3f lf = inv.transformProj(from);
    const V3f lt = inv.transformProj(to);
    V3f boxHit, boxNormal;
    if (boxMesh.rayIntersect(lf, lt, boxHit, boxNormal, -1) < 0)
        return false;
    V3f localHit;
    V3f n;
    if (what == 'o' || what == 'p' || what == 'q') {
        V3f meshNormal;
        const int fi = faces->rayIntersect(lf, lt, localHit, meshNormal, -1);
        if (fi < 0)
            return false;
        const Face& f = faces->faces[fi];
        // Taken from the mapped corners, so uneven scaling cannot tilt it off the face; a
        // mirroring matrix reverses their winding, which the sign change below undoes.
        n = faceNormal(matrix.transformNoProj(f.p0), matrix.transformNoProj(f.p1), matrix.transformNoProj(f.p2));
    } else if (what == 'a') {
        localHit = boxHit;
        n = safeNormalized(matrix.transformNormal(boxNormal));
    } else {
        raiseError("Obj::rayIntersect() invalid 'what' parameter");
    }
    hit = matrix.transformNoProj(localHit);
    normal = matrix.determinant() < 0 ? -n : n;
    return true;
}

bool Obj::pointInside(const V3f& p) const
{
    const V3f l = matrix.inverted().transformProj(p);
    if (l.x < box.min.x || l.y < box.min.y || l.z < box.min.z || l.x > box.max.x || l.y > box.max.y || l.z > box.max.z)
        return false;
    // The ray follows the object's own y axis, not the world's; for a closed mesh the parity does
    // not depend on the direction.
    return faces->rayIntersectCount(l, l + V3f(0, 1, 0), -1) % 2 == 1;
}

bool Obj::frustumCheck_allPointsInside(const M44f& m) const
{
    const Frustum f(matrix * m);
    if (!f.isAABB_partiallyInside(box))
        return false;
    return faces->frustumCheck_allPointsInside(f);
}

Faces Obj::transformedFaces(bool recomputeNormals, int chunk, int chunkSize) const
{
    const qint64 n = faces->faces.size();
    // Multiplied in 64 bits so that a large chunk number cannot overflow. With 10 faces and
    // chunkSize 4, chunk 2 yields faces 8 and 9, and chunk 3 has start = end = 10 and yields none.
    const qint64 start = std::min(n, std::max<qint64>(0, qint64(chunk) * chunkSize));
    const qint64 end = std::min(n, std::max<qint64>(0, start + chunkSize));
    Faces out;
    if (start >= end)
        return out;
    const bool mirror = matrix.determinant() < 0;
    out.faces.resize(int(end - start));
    const Face* src = faces->faces.constData();
    Face* dst = out.faces.data();
    for (qint64 i = start; i < end; ++i) {
        Face f = src[i].transformed(matrix, recomputeNormals);
        if (mirror) {
            std::swap(f.p1, f.p2);
            f.normal = -f.normal;
        }
        dst[i - start] = f;
    }
    return out;
}

quint32 Obj::targetColor(bool ignoreSelection, bool ignoreHighlight) const
{
    const bool hl = highlighted && !ignoreHighlight;
    const bool sel = selected && !ignoreSelection;
    if (!hl)
        return sel ? selectedColor : color;
    if (sel)
        return rgbLerp(selectedColor, 0xFFFFFF, 128);
    // With a style set the colour is blended with itself and so stays unchanged; the selected case
    // above lightens whatever the style.
    return rgbLerp(color, highLightStyle != 0 ? color : 0xFFFFFFu, 128);
}
