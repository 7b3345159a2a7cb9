// Cutting meshes by a plane into closed halves.

#include "meshfixtures.h"
#include "projectfixtures.h"
#include "topofixtures.h"

#include "slicer/model/CutByPlane.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

TarnPlaneT<float> plane(const V3f& n, float d) { return TarnPlaneT<float>(d, n); }

// Faces lying in the plane (every corner within tol of it): the cap.
std::vector<Face> capFaces(const Faces& m, const TarnPlaneT<float>& p, float tol = 1e-4f)
{
    std::vector<Face> out;
    for (const Face& f : m.faces)
        if (std::fabs(p.signedDistance(f.p0)) < tol && std::fabs(p.signedDistance(f.p1)) < tol
            && std::fabs(p.signedDistance(f.p2)) < tol)
            out.push_back(f);
    return out;
}

// Exactly two pieces, both closed; their volumes go to a and b.
testing::AssertionResult closedHalves(const QList<Faces>& out, float& a, float& b)
{
    if (out.size() != 2)
        return testing::AssertionFailure() << out.size() << " pieces instead of 2";
    if (!isClosedMesh(out[0], &a))
        return testing::AssertionFailure() << "the first half is not closed";
    if (!isClosedMesh(out[1], &b))
        return testing::AssertionFailure() << "the second half is not closed";
    return testing::AssertionSuccess();
}

bool allAbove(const Faces& m, const TarnPlaneT<float>& p, float tol)
{
    for (const Face& f : m.faces)
        for (const V3f* v : {&f.p0, &f.p1, &f.p2})
            if (p.signedDistance(*v) < -tol)
                return false;
    return true;
}

} // namespace

struct CutCase
{
    const char* name;
    V3f n;
    float d;
    M44f matrix;
    int meshes;
    float volA; // first result's volume
    float volB; // second's (when two)
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutBox : public testing::TestWithParam<CutCase>
{
};

// A 10 x 10 x 10 box at the origin unless the matrix moves it.
TEST_P(CutBox, HalvesAreClosedAndAddUp)
{
    const CutCase& c = GetParam();
    const Faces box = boxMesh(V3f(0, 0, 0), V3f(10, 10, 10));
    const TarnPlaneT<float> p = plane(c.n, c.d);
    QString error;
    const QList<Faces> out = cutMeshByPlane(box, c.matrix, p, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(out.size(), c.meshes);
    float v = 0;
    ASSERT_TRUE(isClosedMesh(out[0], &v));
    EXPECT_NEAR(v, c.volA, 0.01f);
    if (c.meshes == 2) {
        ASSERT_TRUE(isClosedMesh(out[1], &v));
        EXPECT_NEAR(v, c.volB, 0.01f);
        // A lies on the positive side, its cap faces -n; B's faces n.
        const TarnPlaneT<float> nn = plane(normalizedOrZero(c.n), c.d / c.n.len());
        EXPECT_TRUE(allAbove(out[0], nn, 1e-3f));
        const std::vector<Face> capA = capFaces(out[0], nn), capB = capFaces(out[1], nn);
        ASSERT_FALSE(capA.empty());
        ASSERT_FALSE(capB.empty());
        for (const Face& f : capA)
            EXPECT_LT(f.normal.dot(nn.normal()), -0.999f);
        for (const Face& f : capB)
            EXPECT_GT(f.normal.dot(nn.normal()), 0.999f);
    }
}

M44f mirrored()
{
    M44f m = identityM44f();
    m.e[10] = -1; // z -> -z
    return m;
}

INSTANTIATE_TEST_SUITE_P(Planes, CutBox,
    testing::Values(
        // through the middle: A (upper) first, then B
        CutCase {"Middle", V3f(0, 1, 0), 5, identityM44f(), 2, 500, 500},
        CutCase {"Tilted", V3f(1, 1, 0), 10, identityM44f(), 2, 500, 500},
        // a normal that is not unit: the plane is n.p = d all the same
        CutCase {"LongNormal", V3f(0, 2, 0), 6, identityM44f(), 2, 700, 300},
        // misses: the whole box comes back
        CutCase {"MissesAbove", V3f(0, 1, 0), 20, identityM44f(), 1, 1000, 0},
        CutCase {"MissesBelow", V3f(0, 1, 0), -5, identityM44f(), 1, 1000, 0},
        // through the top face: the coplanar face goes to A, which is empty; B is the box
        CutCase {"ThroughTopFace", V3f(0, 1, 0), 10, identityM44f(), 1, 1000, 0},
        // a sliver under 0.01 on one side: the other half alone
        CutCase {"Sliver", V3f(0, 1, 0), 0.00005f, identityM44f(), 1, 999.995f, 0},
        // the matrix applies before cutting; a mirror keeps both halves positive
        CutCase {"Mirrored", V3f(0, 0, 1), -3, mirrored(), 2, 300, 700},
        CutCase {"Moved", V3f(1, 0, 0), 102, mTranslation(V3f(100, 0, 0)), 2, 800, 200}),
    [](const testing::TestParamInfo<CutCase>& i) { return std::string(i.param.name); });

TEST(Cut, ObliquePlaneSplitsTheVolume)
{
    const Faces box = boxMesh(V3f(0, 0, 0), V3f(10, 10, 10));
    const QList<Faces> out = cutMeshByPlane(box, identityM44f(), plane(V3f(0.3f, 0.9f, 0.2f), 6), nullptr);
    float a = 0, b = 0;
    ASSERT_TRUE(closedHalves(out, a, b));
    EXPECT_NEAR(a + b, 1000, 0.01);
    EXPECT_GT(a, 1);
    EXPECT_GT(b, 1);
}

TEST(Cut, HollowBoxGivesRingCaps)
{
    Faces m = boxMesh(V3f(0, 0, 0), V3f(10, 10, 10));
    Faces inner = boxMesh(V3f(3, 3, 3), V3f(7, 7, 7));
    inner.flipFaces(); // the cavity faces inwards
    m.append(inner);
    QString error;
    const QList<Faces> out = cutMeshByPlane(m, identityM44f(), plane(V3f(0, 1, 0), 5), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    float a = 0, b = 0;
    ASSERT_TRUE(closedHalves(out, a, b));
    EXPECT_NEAR(a, 500 - 32, 0.01);
    EXPECT_NEAR(b, 500 - 32, 0.01);
}

TEST(Cut, VertexOnThePlaneBelongsToA)
{
    // An octahedron with its equator on the plane: the upper half gets the equator vertices.
    const V3f t(0, 1, 0), b(0, -1, 0), e[4] = {V3f(1, 0, 0), V3f(0, 0, -1), V3f(-1, 0, 0), V3f(0, 0, 1)};
    Faces m;
    for (int i = 0; i < 4; ++i) {
        m.faces.append(makeFace(t, e[i], e[(i + 1) % 4]));
        m.faces.append(makeFace(b, e[(i + 1) % 4], e[i]));
    }
    float whole = 0;
    ASSERT_TRUE(isClosedMesh(m, &whole));
    const QList<Faces> out = cutMeshByPlane(m, identityM44f(), plane(V3f(0, 1, 0), 0), nullptr);
    float a = 0, c = 0;
    ASSERT_TRUE(closedHalves(out, a, c));
    EXPECT_NEAR(a, whole / 2, 1e-3);
    EXPECT_NEAR(c, whole / 2, 1e-3);
}

TEST(Cut, OpenMeshKeepsItsOpening)
{
    // A box without its +x side: the contour runs from border to border and is not capped.
    Faces m = boxMesh(V3f(0, 0, 0), V3f(10, 10, 10));
    m.faces.remove(m.faces.size() - 2, 2);
    QString error;
    const QList<Faces> out = cutMeshByPlane(m, identityM44f(), plane(V3f(0, 1, 0), 5), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(out.size(), 2);
    EXPECT_FALSE(isClosedMesh(out[0]));
    EXPECT_FALSE(isClosedMesh(out[1]));
    EXPECT_TRUE(capFaces(out[0], plane(V3f(0, 1, 0), 5)).empty());
}

TEST(Cut, InsideOutMeshComesBackWhole)
{
    Faces m = boxMesh(V3f(0, 0, 0), V3f(10, 10, 10));
    m.flipFaces();
    QString error;
    const QList<Faces> out = cutMeshByPlane(m, identityM44f(), plane(V3f(0, 1, 0), 5), &error);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].faces.size(), 12);
}

TEST(Cut, FailureLeavesTheMeshAndSaysWhy)
{
    Faces m = boxMesh(V3f(0, 0, 0), V3f(10, 10, 10));
    m.faces[0].p0.y = std::numeric_limits<float>::quiet_NaN();
    QString error;
    const QList<Faces> out = cutMeshByPlane(m, identityM44f(), plane(V3f(0, 1, 0), 5), &error);
    EXPECT_FALSE(error.isEmpty());
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].faces.size(), 12);
}

TEST(Cut, LargeClosedMeshGivesClosedHalves)
{
    // Two spheres of 50,000 triangles each: 100,000 triangles, every cut crossing both.
    Faces m = sphereMesh(V3f(0, 0, 0), 20, 101, 250);
    m.append(sphereMesh(V3f(50, 0, 0), 20, 101, 250));
    ASSERT_EQ(m.faces.size(), 100000);
    float whole = 0;
    ASSERT_TRUE(isClosedMesh(m, &whole));
    QString error;
    const QList<Faces> out
        = cutMeshByPlane(m, identityM44f(), plane(normalizedOrZero(V3f(0.1f, 1, 0.05f)), 3.3f), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    float a = 0, b = 0;
    ASSERT_TRUE(closedHalves(out, a, b));
    EXPECT_NEAR(a + b, whole, whole * 1e-4);
}

TEST(Cut, NonManifoldMeshEndsWithoutHanging)
{
    // Two boxes sharing one whole edge (x = 10, y = 0..10, z = 10): four faces on that edge, two of
    // them refused by the build; the walks must end all the same.
    Faces m = boxMesh(V3f(0, 0, 0), V3f(10, 10, 10));
    m.append(boxMesh(V3f(10, 0, 10), V3f(20, 10, 20)));
    QString error;
    const QList<Faces> out = cutMeshByPlane(m, identityM44f(), plane(V3f(0, 1, 0), 5), &error);
    // The refused faces are missing from the halves, as they were from the topology.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(out.size(), 2);
}

TEST(Cut, CapThatCannotCloseLeavesTheMeshAndSaysWhy)
{
    // A prism over a self-crossing (bow-tie) outline: closed and consistently oriented as a
    // surface, but its cut face turns both ways, so no cap can close it.
    const V2f q[4] = {{0, 0}, {4, 4}, {4, 0}, {0, 4}};
    auto at = [&](int i, float y) { return V3f(q[i % 4].x, y, q[i % 4].y); };
    Faces m;
    for (int i = 0; i < 4; ++i) {
        m.faces.append(makeFace(at(i, 0), at(i + 1, 0), at(i + 1, 10)));
        m.faces.append(makeFace(at(i, 0), at(i + 1, 10), at(i, 10)));
    }
    m.faces.append(makeFace(at(0, 0), at(2, 0), at(1, 0)));
    m.faces.append(makeFace(at(0, 0), at(3, 0), at(2, 0)));
    m.faces.append(makeFace(at(0, 10), at(1, 10), at(2, 10)));
    m.faces.append(makeFace(at(0, 10), at(2, 10), at(3, 10)));
    TTopology t;
    t.buildFromFaces(&m, identityM44f());
    ASSERT_TRUE(t.rejectedTris.empty());
    QString error;
    const QList<Faces> out = cutMeshByPlane(m, identityM44f(), plane(V3f(0, 1, 0), 5), &error);
    EXPECT_EQ(error, "The cut face could not be closed");
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].faces.size(), m.faces.size());
}

// ---- Planes through vertices and along edges ----

namespace {

// The equator and the quarter meridians of this sphere lie exactly in the planes through its centre.
Faces exactSphere() { return sphereMesh(V3f(0, 0, 0), 20, 32, 64, true); }
// As a generator with std::cos writes it: the quarter meridians 1e-15 off those planes.
Faces roundedSphere() { return sphereMesh(V3f(0, 0, 0), 20, 32, 64); }
Faces movedSphere() { return sphereMesh(V3f(37.5f, 40, -12.25f), 20, 32, 64, true); }
// 80 mm across, 64 x 32: the catalogue's sphere, whose top pole is a ring of points 1e-15 apart, a tiny
// opening of the mesh in the planes through its axis.
Faces catalogueSphere() { return facesOf(uvSphere(40, 64, 32)); }
// 24 teeth, 20 mm tall in 60 slices with half a turn: each slice's outline meets the planes through the
// axis at its points and along its tooth flanks.
Faces gear() { return facesOf(twistedGear(24, 31, 35, 20, 20, 60, 180)); }
// 12 teeth, 10 mm tall in 20 slices with a quarter turn.
Faces smallGear() { return facesOf(twistedGear(12, 10, 12, 8, 10, 20, 90)); }
// One lobe turned four times along 30 mm: a single thread round a core.
Faces screw() { return facesOf(twistedGear(1, 4, 6, 40, 30, 240, 1440)); }
Faces box() { return boxMesh(V3f(-5, -5, -5), V3f(5, 5, 5)); }
// Every side cut into 8 x 8 squares: grid lines, and whole faces' edges, lie in the planes x = 0 and y = 0.
Faces gridBox() { return finelyCutBox(V3f(-10, -10, -10), V3f(10, 10, 10), 8); }

} // namespace

struct OnPlaneCase
{
    const char* name;
    Faces (*mesh)();
    V3f n;
    V3f through; // a point of the plane
    float minShare = 0.2f; // of the whole, in each half
};

void PrintTo(const OnPlaneCase& c, std::ostream* os) { *os << c.name; }

class CutOnPlane : public testing::TestWithParam<OnPlaneCase>
{
};

TEST_P(CutOnPlane, GivesTwoClosedHalvesThatAddUp)
{
    const OnPlaneCase& c = GetParam();
    const Faces m = c.mesh();
    const double opening = borderLength(m);
    const float whole = meshVolume(m);
    const V3f n = normalizedOrZero(c.n);
    const TarnPlaneT<float> p = plane(n, n.dot(c.through));
    QString error;
    const QList<Faces> out = cutMeshByPlane(m, identityM44f(), p, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    float a = 0, b = 0;
    if (opening == 0) {
        ASSERT_TRUE(closedHalves(out, a, b));
    } else {
        // Open only where the mesh itself is.
        ASSERT_EQ(out.size(), 2);
        EXPECT_LE(borderLength(out[0]), opening);
        EXPECT_LE(borderLength(out[1]), opening);
        a = meshVolume(out[0]);
        b = meshVolume(out[1]);
    }
    EXPECT_NEAR(a + b, whole, whole * 1e-4);
    EXPECT_GT(a, whole * c.minShare);
    EXPECT_GT(b, whole * c.minShare);
    EXPECT_TRUE(allAbove(out[0], p, 1e-3f));
    EXPECT_FALSE(capFaces(out[0], p).empty());
    EXPECT_FALSE(capFaces(out[1], p).empty());
}

INSTANTIATE_TEST_SUITE_P(Meshes, CutOnPlane,
    testing::Values(
        // the upright plane through the centre runs along two meridians, through both poles
        OnPlaneCase {"SphereMeridians", exactSphere, V3f(1, 0, 0), V3f(0, 0, 0)},
        OnPlaneCase {"SphereOtherMeridians", exactSphere, V3f(0, 0, 1), V3f(0, 0, 0)},
        // the equator ring lies in the plane
        OnPlaneCase {"SphereEquator", exactSphere, V3f(0, 1, 0), V3f(0, 0, 0)},
        // the meridians a rounding error off the plane, on either side of it
        OnPlaneCase {"SphereRoundedMeridians", roundedSphere, V3f(1, 0, 0), V3f(0, 0, 0)},
        OnPlaneCase {"SphereRoundedOtherMeridians", roundedSphere, V3f(0, 0, -1), V3f(0, 0, 0)},
        // away from the origin the plane's distance carries its own rounding
        OnPlaneCase {"MovedSphereMeridians", movedSphere, V3f(1, 0, 0), V3f(37.5f, 40, -12.25f)},
        // the eighth meridians, a rounding error off a diagonal plane
        OnPlaneCase {"SphereDiagonal", exactSphere, V3f(1, 0, -1), V3f(0, 0, 0)},
        OnPlaneCase {"CatalogueSphereMeridians", catalogueSphere, V3f(1, 0, 0), V3f(0, 0, 40)},
        OnPlaneCase {"CatalogueSphereOtherMeridians", catalogueSphere, V3f(0, 1, 0), V3f(0, 0, 40)},
        OnPlaneCase {"GearThroughAxisX", gear, V3f(1, 0, 0), V3f(0, 0, 10)},
        OnPlaneCase {"GearThroughAxisY", gear, V3f(0, 1, 0), V3f(0, 0, 10)},
        // across the axis, through the points of slice 30
        OnPlaneCase {"GearThroughSlice", gear, V3f(0, 0, 1), V3f(0, 0, 10)},
        OnPlaneCase {"ScrewThroughAxis", screw, V3f(1, 0, 0), V3f(0, 0, 15)},
        // through two opposite edges of the box and the diagonals of two of its sides
        OnPlaneCase {"BoxDiagonal", box, V3f(1, 0, -1), V3f(0, 0, 0)},
        OnPlaneCase {"BoxOtherDiagonal", box, V3f(1, 1, 0), V3f(0, 0, 0)},
        // along grid lines: rows of vertices and edges in the plane on four sides
        OnPlaneCase {"GridBoxMiddle", gridBox, V3f(1, 0, 0), V3f(0, 0, 0)},
        OnPlaneCase {"GridBoxOffCentre", gridBox, V3f(0, 1, 0), V3f(0, 5, 0)},
        // off the vertices: the common case stays as it was
        // oblique through a vertex: the cut face's last three points so nearly in line that rounding turns
        // their triangle over
        OnPlaneCase {"SphereLastThreeInLine", exactSphere, V3f(0.591516912f, 0.352517933f, -0.725147367f),
            V3f(16.309864f, 3.90180635f, 10.8979025f), 0.01f},
        OnPlaneCase {"GearLastThreeInLine", smallGear, V3f(-0.105941392f, -0.77820766f, -0.619006753f),
            V3f(9.52023983f, 7.30513716f, 2.5f), 0.01f},
        OnPlaneCase {"ScrewLastThreeInLine", screw, V3f(0.753830373f, -0.608492494f, 0.247944832f),
            V3f(-6, 1.10255351e-13f, 15.375f), 0.01f},
        OnPlaneCase {"GearOffCentre", gear, V3f(1, 0, 0), V3f(3.3f, 0, 0)},
        OnPlaneCase {"SphereOffCentre", exactSphere, V3f(0.2f, 1, 0.1f), V3f(0, 2.7f, 0)}),
    [](const testing::TestParamInfo<OnPlaneCase>& i) { return std::string(i.param.name); });

namespace {

// The polygon (counter-clockwise in x-y) extruded from z = 0 to h, its ends fanned from the first point
// (the polygon must be star-shaped from it).
Faces prism(const std::vector<V2f>& poly, float h)
{
    Faces m;
    const size_t n = poly.size();
    auto at = [&](size_t i, float z) { return V3f(poly[i % n].x, poly[i % n].y, z); };
    for (size_t i = 0; i < n; ++i) {
        m.faces.append(makeFace(at(i, 0), at(i + 1, 0), at(i + 1, h)));
        m.faces.append(makeFace(at(i, 0), at(i + 1, h), at(i, h)));
    }
    for (size_t i = 1; i + 1 < n; ++i) {
        m.faces.append(makeFace(at(0, h), at(i, h), at(i + 1, h)));
        m.faces.append(makeFace(at(0, 0), at(i + 1, 0), at(i, 0)));
    }
    return m;
}

// A step: a 20 wide, 10 high base with a 10 wide block on its left half up to 20, all 10 deep. Its step
// face (x 10..20) lies in the plane y = 10 and faces up.
Faces stepBlock() { return prism({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 10); }

} // namespace

struct FlushCase
{
    const char* name;
    Faces (*mesh)();
    M44f matrix;
    V3f n;
    float d;
    std::vector<float> volumes; // of the pieces, in order; one piece is the whole mesh
};

void PrintTo(const FlushCase& c, std::ostream* os) { *os << c.name; }

class CutFlush : public testing::TestWithParam<FlushCase>
{
};

// Planes that touch the mesh or lie in one of its faces: what lies on each side comes back closed, and a
// side that holds nothing gives no piece.
TEST_P(CutFlush, PiecesAreClosed)
{
    const FlushCase& c = GetParam();
    const Faces m = c.mesh();
    QString error;
    const QList<Faces> out = cutMeshByPlane(m, c.matrix, plane(c.n, c.d), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(size_t(out.size()), c.volumes.size());
    for (int i = 0; i < out.size(); ++i) {
        float v = 0;
        ASSERT_TRUE(isClosedMesh(out[i], &v)) << "piece " << i;
        EXPECT_NEAR(v, c.volumes[size_t(i)], c.volumes[size_t(i)] * 1e-4) << "piece " << i;
    }
}

M44f turnedAboutZ(float degrees) { return mRotationZ(degrees * float(M_PI) / 180); }

INSTANTIATE_TEST_SUITE_P(Planes, CutFlush,
    testing::Values(
        // the plane touches the sphere's top pole only
        FlushCase {"TouchesSpherePole", exactSphere, identityM44f(), V3f(0, 1, 0), 20, {meshVolume(exactSphere())}},
        // a box turned 45 degrees stands on an edge; the plane runs along its top edge
        FlushCase {"TouchesBoxAlongEdge", box, turnedAboutZ(45), V3f(0, 1, 0), 5 * std::sqrt(2.0f), {1000}},
        // in the bottom face and in the top face: nothing below, nothing above
        FlushCase {"InBottomFace", box, identityM44f(), V3f(0, 1, 0), -5, {1000}},
        FlushCase {"InTopFace", box, identityM44f(), V3f(0, -1, 0), -5, {1000}},
        // through the step face: the block above, the base below (the step face stays with the block)
        FlushCase {"StepFaceUp", stepBlock, identityM44f(), V3f(0, 1, 0), 10, {1000, 2000}},
        FlushCase {"StepFaceDown", stepBlock, identityM44f(), V3f(0, -1, 0), -10, {2000, 1000}}),
    [](const testing::TestParamInfo<FlushCase>& i) { return std::string(i.param.name); });

// Planes through a vertex in every direction, seeded: each cut gives two closed halves that add up, or,
// where the plane only touches, the whole mesh.
TEST(Cut, RandomPlanesThroughVerticesGiveClosedHalves)
{
    const Faces meshes[] = {exactSphere(), smallGear(), screw(), roundedSphere(), stepBlock()};
    std::mt19937 random(98);
    for (const Faces& m : meshes) {
        const float whole = meshVolume(m);
        for (int k = 0; k < 25; ++k) {
            std::uniform_int_distribution<int> face(0, m.faces.size() - 1);
            const V3f through = m.faces[face(random)].p1;
            std::normal_distribution<float> g;
            V3f n(g(random), g(random), g(random));
            if (k % 3 == 0)
                n = V3f(k % 2, (k + 1) % 2, 0); // upright or level
            n = normalizedOrZero(n);
            SCOPED_TRACE(testing::Message() << "faces " << m.faces.size() << " cut " << k);
            QString error;
            const QList<Faces> out = cutMeshByPlane(m, identityM44f(), plane(n, n.dot(through)), &error);
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            if (out.size() == 1) {
                // Touched, or a sliver under 0.01 mm^3 cut off.
                float v = 0;
                ASSERT_TRUE(isClosedMesh(out[0], &v));
                EXPECT_NEAR(v, whole, 0.02f + whole * 1e-4f);
                continue;
            }
            float a = 0, b = 0;
            ASSERT_TRUE(closedHalves(out, a, b));
            EXPECT_NEAR(a + b, whole, whole * 1e-4);
        }
    }
}
