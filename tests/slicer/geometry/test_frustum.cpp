/*
 * Checks the planes taken from a matrix and the sphere and box queries built on them. Distances
 * are positive towards the inside, so a sphere is still inside when its centre is beyond a plane
 * by less than its radius. Most cases use the identity matrix, whose volume is the cube from -1 to
 * 1; the last one combines a camera view with a projection.
 */
#include "slicer/geometry/Frustum.h"

#include <gtest/gtest.h>

TEST(Frustum, IdentityPlanesAreTheUnitCube)
{
    const Frustum f(identityM44f());
    // Right plane (-1, 0, 0, 1) scaled by the estimate of 1/sqrt(1).
    EXPECT_NEAR(f.planes[0][0], -1.0f, 1.5f / 4096);
    // The distance scales with the plane, so its tolerance is the plane's times 0.5.
    EXPECT_NEAR(f.distance(0, V3f(0.5f, 0, 0)), 0.5f, 0.5f * 1.5f / 4096);
    EXPECT_NEAR(f.planes[5][2], 1.0f, 1.5f / 4096); // near: z >= -1
}

struct SphereCase
{
    V3f c;
    float r;
    bool inside;
};

TEST(Frustum, SpheresUnderIdentity)
{
    const Frustum f(identityM44f());
    const SphereCase cases[] = {
        {V3f(0, 0, 0), 0.1f, true},
        {V3f(2, 0, 0), 0.5f, false},
        {V3f(1.2f, 0, 0), 0.5f, true}, // reaches into the volume
        {V3f(0, 0, -3), 1.0f, false},
    };
    for (const SphereCase& c : cases)
        EXPECT_EQ(f.sphereInside(c.c, c.r), c.inside) << c.c.x << "," << c.c.z;
}

struct BoxCase
{
    const char* name;
    TarnAABBox3 box;
    bool partly, outside;
};

TEST(Frustum, BoxesUnderIdentity)
{
    const Frustum f(identityM44f());
    // The two queries are not opposites: a straddling box satisfies both, and a flat box at
    // distance 0 satisfies neither.
    const BoxCase cases[] = {
        {"inside", {V3f(-0.5f, -0.5f, -0.5f), V3f(0.5f, 0.5f, 0.5f)}, true, false},
        {"straddling", {V3f(0.5f, 0.5f, 0.5f), V3f(2, 2, 2)}, true, true},
        {"beyond", {V3f(2, 2, 2), V3f(3, 3, 3)}, false, true},
        {"flat on the right plane", {V3f(1, -0.5f, -0.5f), V3f(1, 0.5f, 0.5f)}, false, false},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.isAABB_partiallyInside(c.box), c.partly);
        EXPECT_EQ(f.isAABB_outside(c.box), c.outside);
    }
}

TEST(Frustum, FromCameraTransform)
{
    // view first, then projection: a camera at z = 10 looking at the origin.
    M44f view = identityM44f();
    view.lookAt(V3f(0, 0, 10), V3f(0, 0, 0), V3f(0, 1, 0));
    M44f proj = identityM44f();
    proj.frustum(-1, 1, -1, 1, 1, 100);
    // The near plane spans -1 to 1 at depth 1, so at the origin, 10 from the eye, the view reaches
    // x = -10.
    const Frustum f(view * proj);
    EXPECT_TRUE(f.sphereInside(V3f(0, 0, 0), 1));
    EXPECT_FALSE(f.sphereInside(V3f(0, 0, 20), 1)); // behind the eye
    EXPECT_FALSE(f.isAABB_outside({V3f(-1, -1, -1), V3f(1, 1, 1)}));
    EXPECT_TRUE(f.isAABB_outside({V3f(-50, -1, -1), V3f(1, 1, 1)}));
}
