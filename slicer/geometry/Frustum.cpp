/*
 * Turns a clip matrix into six plane equations and tests spheres and boxes against them by signed
 * distance. The tests read nothing but these planes, and each returns as soon as one plane or
 * corner settles the answer.
 */
#include "slicer/geometry/Frustum.h"

#include <immintrin.h>

Frustum::Frustum(const M44f& clip)
{
    auto row = [&](int r, int c) { return clip.e[4 * c + r]; };
    // right, left, bottom, top, far, near: R3 -/+ R0, R3 +/- R1, R3 -/+ R2.
    static const int rowOf[6] = {0, 0, 1, 1, 2, 2};
    static const float signOf[6] = {-1, 1, 1, -1, -1, 1};
    for (int i = 0; i < 6; ++i) {
        for (int c = 0; c < 4; ++c)
            planes[i][c] = row(3, c) + signOf[i] * row(rowOf[i], c);
        // The length comes from the normal (a, b, c) alone, but d is scaled with it below, so that
        // distance() comes out in world units.
        const float n2 = planes[i][0] * planes[i][0] + planes[i][1] * planes[i][1] + planes[i][2] * planes[i][2];
        const float k = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(n2)));
        for (float& v : planes[i])
            v *= k;
    }
}

bool Frustum::sphereInside(const V3f& centre, float radius) const
{
    for (int i = 0; i < 6; ++i)
        if (distance(i, centre) <= -radius)
            return false;
    return true;
}

namespace {
inline V3f corner(const TarnAABBox3& b, int i)
{
    // Bits 0, 1 and 2 of i choose max over min in x, y and z: i = 5 gives (max, min, max).
    return {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
}
} // namespace

bool Frustum::isAABB_partiallyInside(const TarnAABBox3& box) const
{
    for (int i = 0; i < 6; ++i) {
        bool any = false;
        for (int c = 0; c < 8 && !any; ++c)
            any = distance(i, corner(box, c)) > 0;
        if (!any)
            return false;
    }
    return true;
}

bool Frustum::isAABB_outside(const TarnAABBox3& box) const
{
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 8; ++c)
            if (distance(i, corner(box, c)) < 0)
                return true;
    return false;
}
