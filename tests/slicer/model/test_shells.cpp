// Splitting meshes into shells.

#include "meshfixtures.h"
#include "tests/testutil.h"
#include "topofixtures.h"

#include "slicer/model/Shells.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

Faces joined(std::initializer_list<Faces> parts)
{
    Faces m;
    for (const Faces& p : parts)
        m.append(p);
    return m;
}

std::vector<int> sortedSizes(const QList<Faces>& l)
{
    std::vector<int> s;
    for (const Faces& f : l)
        s.push_back(f.faces.size());
    std::sort(s.begin(), s.end());
    return s;
}

// A box whose corner (1, 1, 1) sits at `at`.
Faces unitBoxTouching(const V3f& at) { return boxMesh(at, at + V3f(1, 1, 1)); }

} // namespace

struct ShellCase
{
    const char* name;
    Faces mesh;
    std::vector<int> sizes; // triangles per shell, ascending
};

class Shells : public testing::TestWithParam<ShellCase>
{
};

TEST_P(Shells, SplitsIntoBodies)
{
    const ShellCase& c = GetParam();
    int dropped = -1;
    const QList<Faces> out = decomposeMesh(c.mesh, identityM44f(), &dropped);
    EXPECT_EQ(sortedSizes(out), c.sizes);
    EXPECT_EQ(dropped, 0);
}

INSTANTIATE_TEST_SUITE_P(Meshes, Shells,
    testing::Values(
        // one body: one mesh with every triangle
        ShellCase {"OneBody", boxMesh(V3f(0, 0, 0), V3f(1, 1, 1)), {12}},
        ShellCase {"TwoDisjoint", joined({boxMesh(V3f(0, 0, 0), V3f(1, 1, 1)), boxMesh(V3f(3, 0, 0), V3f(5, 1, 1))}),
            {12, 12}},
        // sharing one exact vertex (1, 1, 1): one shell
        ShellCase {"SharedVertex", joined({boxMesh(V3f(0, 0, 0), V3f(1, 1, 1)), unitBoxTouching(V3f(1, 1, 1))}), {24}},
        // the touching corner one bit apart: two shells
        ShellCase {"AlmostTouching",
            joined({boxMesh(V3f(0, 0, 0), V3f(1, 1, 1)), unitBoxTouching(V3f(std::nextafter(1.0f, 2.0f), 1, 1))}),
            {12, 12}},
        // a third triangle on an edge is refused by the build yet comes out with its body
        ShellCase {"ThirdFaceOnEdge",
            joined({boxMesh(V3f(0, 0, 0), V3f(1, 1, 1)), joined({}),
                Faces(meshOf({makeFace(V3f(0, 0, 0), V3f(1, 0, 0), V3f(0.5f, -2, 0.5f))}))}),
            {13}},
        // nothing usable
        ShellCase {"OnlyDegenerate", meshOf({makeFace(V3f(0, 0, 0), V3f(0, 0, 0), V3f(1, 0, 0))}), {}},
        ShellCase {"Empty", Faces(), {}}),
    [](const testing::TestParamInfo<ShellCase>& i) { return std::string(i.param.name); });

TEST(ShellsTopology, NodeWithoutTrianglesIsDroppedNotLooped)
{
    const Faces box = boxMesh(V3f(0, 0, 0), V3f(1, 1, 1));
    TTopology t;
    t.buildFromFaces(&box, identityM44f());
    t.nodes.insert(new TNode(V3f(9, 9, 9))); // owned by the topology from here
    int dropped = 0;
    t.splitIntoShells(&dropped);
    EXPECT_EQ(dropped, 1);
    EXPECT_TRUE(t.children.isEmpty());
    EXPECT_EQ(t.tris.size(), 12u);
}

TEST(ShellsTopology, ShellsAreChildrenWithTheirEdges)
{
    const Faces m = joined({boxMesh(V3f(0, 0, 0), V3f(1, 1, 1)), boxMesh(V3f(3, 0, 0), V3f(5, 1, 1))});
    TTopology t;
    t.buildFromFaces(&m, identityM44f());
    t.splitIntoShells();
    ASSERT_EQ(t.children.size(), 2);
    EXPECT_TRUE(t.nodes.empty() && t.tris.empty() && t.edges.empty());
    for (int i = 0; i < 2; ++i) {
        const TTopology* c = t.children[i];
        EXPECT_EQ(c->index, i);
        EXPECT_EQ(c->parent, &t);
        EXPECT_EQ(c->nodes.size(), 8u);
        EXPECT_EQ(c->edges.size(), 18u);
        EXPECT_EQ(c->tris.size(), 12u);
    }
}

TEST(ShellsLarge, ClosedBodiesStayClosed)
{
    Faces m = sphereMesh(V3f(0, 0, 0), 20, 101, 250);
    m.append(sphereMesh(V3f(50, 0, 0), 20, 101, 250));
    ASSERT_EQ(m.faces.size(), 100000);
    const QList<Faces> out = decomposeMesh(m, identityM44f());
    ASSERT_EQ(out.size(), 2);
    for (const Faces& f : out) {
        EXPECT_EQ(f.faces.size(), 50000);
        EXPECT_TRUE(isClosedMesh(f));
    }
}

TEST(ShellsTopology, BodiesSharingAnEdgeAreOneShellWithEveryTriangle)
{
    // The build refuses two of the four faces on the shared edge; the split finds them anyway.
    const Faces m = joined({boxMesh(V3f(0, 0, 0), V3f(1, 1, 1)), boxMesh(V3f(1, 0, 1), V3f(2, 1, 2))});
    const QList<Faces> out = decomposeMesh(m, identityM44f());
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].faces.size(), 24);
}
