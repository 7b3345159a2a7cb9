#pragma once
// The six clipping planes of a view volume and three conservative visibility tests.
//
// Planes (a, b, c, d) in the order right, left, bottom, top, far, near; a point p is on the inner
// side when a·x + b·y + c·z + d > 0. The planes are normalised with the processor's fast
// reciprocal square root estimate, so plane distances are true distances within about 2^-12.

#include "common/TarnAABBox.h"
#include "slicer/geometry/M44f.h"

struct Frustum
{
    float planes[6][4] = {};

    Frustum() = default;
    // clip maps world points to clip coordinates (a camera passes view * projection).
    explicit Frustum(const M44f& clip);

    // False once the centre lies at or beyond -radius from some plane (a sphere only touching a
    // plane from outside is outside).
    bool sphereInside(const V3f& centre, float radius) const;
    // False when the box lies wholly on the outer side of one plane (corners on a plane count as
    // outside). Conservative: a box near an edge of the volume may be reported partly inside.
    bool isAABB_partiallyInside(const TarnAABBox3& box) const;
    // True when some corner lies outside some plane: the box is not wholly in view.
    bool isAABB_outside(const TarnAABBox3& box) const;

    float distance(int plane, const V3f& p) const
    {
        const float* q = planes[plane];
        return q[0] * p.x + q[1] * p.y + q[2] * p.z + q[3];
    }
};
