#pragma once
// Fixtures of the engine suite: box meshes built in code and scenes of them.

#include "slicer/engine/SliceScene.h"
#include "slicer/engine/Slicer.h"
#include "slicer/model/Faces.h"
#include "slicer/model/SupportBar.h"

#include <cmath>

// Axis-aligned box, triangles counter-clockwise seen from outside.
inline Faces boxMesh(const V3f& lo, const V3f& hi)
{
    Faces m;
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    m.appendQuad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, false); // bottom
    m.appendQuad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, false); // top
    m.appendQuad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, false); // front
    m.appendQuad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, false); // back
    m.appendQuad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, false); // right
    m.appendQuad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, false); // left
    return m;
}

inline SceneObject sceneObject(const Faces* mesh, quint32 id, int head = 0)
{
    SceneObject o;
    o.faces = mesh;
    o.id = id;
    o.head = head;
    return o;
}

// Twice the signed area in (X, Z) of a segment soup of closed contours.
inline double signedArea2(const Seg2fVect& segs)
{
    double a = 0;
    for (const Seg2f& s : segs)
        a += double(s.a.x) * s.b.y - double(s.b.x) * s.a.y;
    return a;
}

inline double totalLength(const Seg2fVect& segs)
{
    double l = 0;
    for (const Seg2f& s : segs)
        l += std::hypot(double(s.b.x) - s.a.x, double(s.b.y) - s.a.y);
    return l;
}

// A test that gives the jobs other bodies puts the engine's own back when it ends, so that the cases after
// it in the same process slice as the program does.
struct SavedSlicerHooks
{
    SlicerHooks saved = defaultSlicerHooks();
    SavedSlicerHooks() = default;
    SavedSlicerHooks(const SavedSlicerHooks&) = delete;
    SavedSlicerHooks& operator=(const SavedSlicerHooks&) = delete;
    ~SavedSlicerHooks() { defaultSlicerHooks() = saved; }
};
