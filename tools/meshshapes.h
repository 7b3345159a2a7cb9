#pragma once
// Closed procedural solids for the generated sample projects, standing on y = 0 around the y axis, with
// outward normals. The same arguments always give the same faces.

#include "common/TarnVector.h"
#include "slicer/model/Faces.h"

#include <cmath>

namespace meshshapes {

inline V3f onCircle(float r, float y, int i, int sides)
{
    const double a = 2 * M_PI * (i % sides) / sides;
    return V3f(float(r * std::cos(a)), y, float(-r * std::sin(a)));
}

// `sides` wall quads from radius r0 at the floor to r1 at height h (r1 = 0: a cone with its tip on the
// axis), with the floor and, when r1 > 0, the top as fans.
inline Faces roundSolid(float r0, float r1, float h, int sides)
{
    Faces mesh;
    const V3f bottom(0, 0, 0), top(0, h, 0);
    for (int i = 0; i < sides; ++i) {
        const V3f b0 = onCircle(r0, 0, i, sides), b1 = onCircle(r0, 0, i + 1, sides);
        mesh.faces << makeFace(bottom, b1, b0);
        if (r1 > 0) {
            const V3f t0 = onCircle(r1, h, i, sides), t1 = onCircle(r1, h, i + 1, sides);
            mesh.faces << makeFace(b0, b1, t1) << makeFace(b0, t1, t0) << makeFace(top, t0, t1);
        } else {
            mesh.faces << makeFace(b0, b1, top);
        }
    }
    return mesh;
}

// A tube of height h between the radii inner < outer: outer and inner walls, floor and top rings.
inline Faces ring(float outer, float inner, float h, int sides)
{
    Faces mesh;
    for (int i = 0; i < sides; ++i) {
        const V3f o0 = onCircle(outer, 0, i, sides), o1 = onCircle(outer, 0, i + 1, sides);
        const V3f O0 = onCircle(outer, h, i, sides), O1 = onCircle(outer, h, i + 1, sides);
        const V3f i0 = onCircle(inner, 0, i, sides), i1 = onCircle(inner, 0, i + 1, sides);
        const V3f I0 = onCircle(inner, h, i, sides), I1 = onCircle(inner, h, i + 1, sides);
        mesh.faces << makeFace(o0, o1, O1) << makeFace(o0, O1, O0); // outer wall, facing out
        mesh.faces << makeFace(i0, I1, i1) << makeFace(i0, I0, I1); // inner wall, facing the axis
        mesh.faces << makeFace(o0, i1, o1) << makeFace(o0, i0, i1); // floor, facing down
        mesh.faces << makeFace(O0, O1, I1) << makeFace(O0, I1, I0); // top, facing up
    }
    return mesh;
}

} // namespace meshshapes
