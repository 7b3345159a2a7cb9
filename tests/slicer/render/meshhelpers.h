#pragma once
// Meshes and a camera built in code for the drawing tests and benchmarks.

#include "slicer/model/Faces.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/render/GLState.h"

// A box from lo to hi, every face wound outwards, its CRC set.
inline Faces boxFaces(const V3f& lo, const V3f& hi)
{
    Faces mesh = SimpleGeometry::box(TarnAABBox3 {lo, hi});
    mesh.crc = mesh.calcCrc();
    return mesh;
}

// A cube of half size h around the origin.
inline Faces cube(float h) { return boxFaces(V3f(-h, -h, -h), V3f(h, h, h)); }

// A perspective camera at eye looking at centre, y up, 16 pixels per unit at a distance of 4 on a 64-pixel
// target; model matrix identity; the light above and in front.
inline void setLookAtCamera(const V3f& eye, const V3f& centre, float farPlane = 20)
{
    glst.m = identityM44f();
    glst.v = identityM44f();
    glst.v.lookAt(eye, centre, V3f(0, 1, 0));
    glst.p = identityM44f();
    glst.p.frustum(-0.1f, 0.1f, -0.1f, 0.1f, 0.2f, farPlane);
    glst.lightPos = V3f(2, 5, 6);
}
