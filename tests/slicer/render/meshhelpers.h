#pragma once
// Meshes and a camera built in code for the drawing tests and benchmarks.

#include "slicer/model/Faces.h"
#include "slicer/render/GLState.h"

#include <utility>

// A box from lo to hi, every face wound outwards, its CRC set.
inline Faces boxFaces(const V3f& lo, const V3f& hi)
{
    const V3f c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int quads[6][4] = {{4, 5, 6, 7}, {0, 3, 2, 1}, {1, 2, 6, 5}, {0, 4, 7, 3}, {3, 7, 6, 2}, {0, 1, 5, 4}};
    const V3f mid = (lo + hi) * 0.5f;
    Faces mesh;
    for (const auto& q : quads) {
        mesh.faces.append(makeFace(c[q[0]], c[q[1]], c[q[2]]));
        mesh.faces.append(makeFace(c[q[0]], c[q[2]], c[q[3]]));
    }
    for (Face& f : mesh.faces) {
        const V3f out = (f.p0 + f.p1 + f.p2) * (1.0f / 3) - mid;
        if (f.normal.x * out.x + f.normal.y * out.y + f.normal.z * out.z < 0) {
            std::swap(f.p1, f.p2);
            f.calcNormal();
        }
    }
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
