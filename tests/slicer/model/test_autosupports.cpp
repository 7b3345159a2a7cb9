// Selecting the triangles that need support and the grid points under them.

#include "meshfixtures.h"
#include "tests/testutil.h"
#include "topofixtures.h"

#include "slicer/model/AutoSupports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// A 3 x 3 grid of 10 mm quads facing down, tilted by `degrees` about the x axis and starting at
// height 10: its middle quad touches no lowest point, no steep vertex and no steep crease.
Faces tiltedSheet(float degrees)
{
    const float t = std::tan(degrees * float(M_PI) / 180);
    auto p = [&](int i, int k) { return V3f(10.0f * i, 10 + 10.0f * k * t, 10.0f * k); };
    Faces m;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            m.faces.append(makeFace(p(i, k), p(i + 1, k), p(i + 1, k + 1)));
            m.faces.append(makeFace(p(i, k), p(i + 1, k + 1), p(i, k + 1)));
        }
    return m;
}

bool middleQuadKept(const Faces& sheet, float minSteepness)
{
    TTopology t;
    addFacesToMesh(t, sheet);
    selectSupportedTriangles(t, supportAngle(minSteepness), kSupportWideAngle);
    int middle = 0;
    for (const TTri* tri : t.tris) {
        V3f c = (*tri->N[0]->pos + *tri->N[1]->pos + *tri->N[2]->pos) * (1.0f / 3);
        if (c.x > 10 && c.x < 20 && c.z > 10 && c.z < 20)
            ++middle;
    }
    return middle == 2;
}

std::set<std::pair<float, float>> gridPoints(const std::vector<SupportSeed>& seeds)
{
    std::set<std::pair<float, float>> s;
    for (const SupportSeed& sd : seeds)
        s.insert({sd.point.x, sd.point.z});
    return s;
}

} // namespace

struct SteepCase
{
    const char* name;
    float tilt; // degrees from horizontal
    float minSteepness;
    bool supported;
};

class SupportSelection : public testing::TestWithParam<SteepCase>
{
};

TEST_P(SupportSelection, FaceWithinTheSupportAngle)
{
    const SteepCase& c = GetParam();
    const Faces sheet = tiltedSheet(c.tilt);
    for (const Face& f : sheet.faces)
        ASSERT_LT(f.normal.y, 0); // facing down
    EXPECT_EQ(middleQuadKept(sheet, c.minSteepness), c.supported);
}

INSTANTIATE_TEST_SUITE_P(Tilts, SupportSelection,
    testing::Values(SteepCase {"Tilt25At60", 25, 60, true}, SteepCase {"Tilt35At60", 35, 60, false},
        SteepCase {"Flat", 0, 60, true}, SteepCase {"Tilt35At50", 35, 50, true}),
    [](const testing::TestParamInfo<SteepCase>& i) { return std::string(i.param.name); });

TEST(SupportSeeds, LedgeGetsTheGridOfTwiceTheThickness)
{
    // A box hanging from 10 to 12: its bottom is the ledge.
    const Faces box = boxMesh(V3f(0, 10, 0), V3f(10, 12, 10));
    const std::vector<SupportSeed> seeds = supportSeeds(box, 1.8f, 60);
    const std::set<std::pair<float, float>> pts = gridPoints(seeds);
    std::set<std::pair<float, float>> expected;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            expected.insert({i * 3.6f, k * 3.6f});
    EXPECT_EQ(pts, expected);
    for (const SupportSeed& s : seeds) {
        EXPECT_FLOAT_EQ(s.point.y, 10);
        EXPECT_NEAR(s.normal.y, -1, 1e-6);
    }
}

TEST(SupportSeeds, BoxOnTheBedNeedsNothing)
{
    EXPECT_TRUE(supportSeeds(boxMesh(V3f(0, 0, 0), V3f(10, 5, 10)), 1.8f, 60).empty());
}

TEST(SupportSeeds, HangingConeApexIsSupported)
{
    // A downward cone: sides 60 degrees from down (too steep by the face rule at steepness 60),
    // apex at height 5 below every neighbour.
    const int n = 12;
    const V3f apex(0, 5, 0);
    const float r = 5, h = r * std::tan(60 * float(M_PI) / 180);
    Faces m;
    for (int i = 0; i < n; ++i) {
        const float a0 = 2 * float(M_PI) * i / n, a1 = 2 * float(M_PI) * ((i + 1) % n) / n;
        const V3f p0(r * std::cos(a0), 5 + h, r * std::sin(a0)), p1(r * std::cos(a1), 5 + h, r * std::sin(a1));
        m.faces.append(makeFace(apex, p0, p1));
        m.faces.append(makeFace(V3f(0, 5 + h, 0), p1, p0));
    }
    float v = 0;
    ASSERT_TRUE(isClosedMesh(m, &v));
    TTopology t;
    addFacesToMesh(t, m);
    selectSupportedTriangles(t, supportAngle(60), kSupportWideAngle);
    EXPECT_EQ(t.tris.size(), size_t(n)); // the sides around the apex, not the flat top
    for (const TTri* tri : t.tris)
        EXPECT_NE(std::find(std::begin(tri->N), std::end(tri->N),
                      *std::find_if(t.nodes.begin(), t.nodes.end(), [](const TNode* nd) { return nd->pos->y == 5; })),
            std::end(tri->N));
}

TEST(SupportTopology, RemovingTrianglesFreesEdgesAndNodes)
{
    const Faces box = boxMesh(V3f(0, 0, 0), V3f(1, 1, 1));
    TTopology t;
    addFacesToMesh(t, box);
    std::vector<TTri*> all(t.tris.begin(), t.tris.end());
    for (size_t i = 0; i + 1 < all.size(); ++i)
        removeTriangle(t, all[i]);
    EXPECT_EQ(t.tris.size(), 1u);
    EXPECT_EQ(t.edges.size(), 3u);
    EXPECT_EQ(t.nodes.size(), 3u);
    EXPECT_EQ(allEdges(t).size(), 3u);
    removeTriangle(t, all.back());
    EXPECT_TRUE(t.nodes.empty() && t.edges.empty() && t.tris.empty());
}
