// Half-edge topology: welding, edge slots, refusals, orientation and conversion back to meshes.

#include "meshfixtures.h"
#include "tests/testutil.h"
#include "topofixtures.h"

#include "slicer/model/MeshTopology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

const V3f O(0, 0, 0), X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

// Moves x by one float step towards 2, the smallest difference a float can hold: 1 becomes 1 +
// 2^-23.
V3f nextUp(V3f v)
{
    v.x = std::nextafter(v.x, 2.0f);
    return v;
}

} // namespace

// Two triangles share the side O-X, so 3 + 3 corners give 4 nodes and 3 + 3 sides give 5 edges.
TEST(Topology, SharedEdgeWeldsIntoNeighbours)
{
    TTopology t;
    TTopology::PositionMap map;
    ASSERT_TRUE(t.addTriangle(map, O, X, Y));
    ASSERT_TRUE(t.addTriangle(map, X, O, Z)); // runs O-X the other way
    EXPECT_EQ(t.nodes.size(), 4u);
    EXPECT_EQ(t.edges.size(), 5u);
    // Nodes are looked up by position, so the test does not depend on the order in which the
    // topology holds them.
    TEdge* e = t.findEdge(*std::find_if(t.nodes.begin(), t.nodes.end(), [](TNode* n) { return *n->pos == O; }),
        *std::find_if(t.nodes.begin(), t.nodes.end(), [](TNode* n) { return *n->pos == X; }));
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->T0, nullptr);
    ASSERT_NE(e->T1, nullptr);
    // O-X joins the first two corners of either triangle, so slot 0 of T0 has to name the
    // neighbour. For T1 any of its three slots will do.
    EXPECT_EQ(e->T0->T[0], e->T1);
    EXPECT_NE(std::find(std::begin(e->T1->T), std::end(e->T1->T), e->T0), std::end(e->T1->T));
}

TEST(Topology, LastBitApartStaysSeparate)
{
    TTopology t;
    TTopology::PositionMap map;
    ASSERT_TRUE(t.addTriangle(map, O, X, Y));
    ASSERT_TRUE(t.addTriangle(map, nextUp(X), O, Z));
    // Welding compares positions exactly: only O is shared, which makes 3 + 3 - 1 = 5 nodes and
    // leaves the triangles without a common edge.
    EXPECT_EQ(t.nodes.size(), 5u);
    for (TTri* tri : t.tris)
        EXPECT_TRUE(!tri->T[0] && !tri->T[1] && !tri->T[2]);
}

TEST(Topology, DegenerateTriangleIsSkipped)
{
    TTopology t;
    TTopology::PositionMap map;
    // A repeated corner leaves nothing behind, not even a loose node, unlike a triangle refused
    // because of its edges.
    EXPECT_FALSE(t.addTriangle(map, O, X, O));
    EXPECT_TRUE(t.nodes.empty());
    EXPECT_TRUE(t.tris.empty());
    EXPECT_TRUE(t.looseNodes.empty());
}

// One triangle that cannot join the two already there. Its corners must all be among O, X, Y and Z
// or be new points whose node is then set aside.
struct RefusalCase
{
    const char* name;
    V3f a, b, c; // added after (O, X, Y) and (X, O, Z)
};

class TopologyRefusal : public testing::TestWithParam<RefusalCase>
{
};

// A refused triangle is in no triangle set and no edge slot, yet its corners list it; the topology
// keeps it (and any node made only for it) so that nothing leaks.
TEST_P(TopologyRefusal, RefusedTriangleIsKeptAside)
{
    const RefusalCase& rc = GetParam();
    TTopology t;
    TTopology::PositionMap map;
    ASSERT_TRUE(t.addTriangle(map, O, X, Y));
    ASSERT_TRUE(t.addTriangle(map, X, O, Z));
    const size_t nodesBefore = t.nodes.size();
    EXPECT_FALSE(t.addTriangle(map, rc.a, rc.b, rc.c));
    EXPECT_EQ(t.tris.size(), 2u);
    // A node made only for the refused triangle must not count as part of the surface.
    EXPECT_EQ(t.nodes.size(), nodesBefore);
    ASSERT_EQ(t.rejectedTris.size(), 1u);
    TTri* r = *t.rejectedTris.begin();
    // Code that walks a node's tris can therefore meet a triangle that is not in t.tris.
    for (TNode* n : r->N)
        EXPECT_NE(std::find(n->tris.begin(), n->tris.end(), r), n->tris.end());
    for (const auto& e : t.edges)
        EXPECT_TRUE(e.second->T0 != r && e.second->T1 != r);
    // A new corner must not stay in the map either, or a later triangle at that point would weld
    // to a node outside t.nodes.
    EXPECT_EQ(map.size(), nodesBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, TopologyRefusal,
    testing::Values(
        // both slots of O-X are full
        RefusalCase {"ThirdFaceOnFullEdge", O, X, V3f(0, -1, 0)},
        // runs O-Y the way (O, X, Y) runs it already (Y -> O)
        RefusalCase {"SameDirectionAsNeighbour", Y, O, V3f(-1, 0, 0)}),
    [](const testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

TEST(Topology, RefusedTriangleWithNewCornerKeepsTheNodeAside)
{
    TTopology t;
    TTopology::PositionMap map;
    ASSERT_TRUE(t.addTriangle(map, O, X, Y));
    ASSERT_TRUE(t.addTriangle(map, X, O, Z));
    // O-X already has a triangle on each side, so the third is refused, and the node made for (5,
    // 5, 5) ends up in looseNodes.
    EXPECT_FALSE(t.addTriangle(map, O, X, V3f(5, 5, 5)));
    EXPECT_EQ(t.looseNodes.size(), 1u);
    EXPECT_EQ(t.nodes.size(), 4u);
}

struct VolumeCase
{
    const char* name;
    M44f matrix;
};

class TopologyVolume : public testing::TestWithParam<VolumeCase>
{
};

TEST_P(TopologyVolume, ClosedBoxEnclosesItsVolume)
{
    const Faces box = boxMesh(V3f(0, 0, 0), V3f(2, 3, 4));
    const M44f& m = GetParam().matrix;
    TTopology t;
    t.buildFromFaces(&box, m);
    EXPECT_TRUE(t.rejectedTris.empty());
    // The box measures 2 * 3 * 4 = 24 and the matrix scales that by its determinant. The mirrored
    // case has determinant -1, hence the absolute value.
    const float expected = 24 * std::fabs(m.determinant());
    EXPECT_NEAR(t.volume(), expected, expected * 1e-5);
    // In a closed surface both slots of an edge are taken; a single empty one would mean a hole.
    for (const auto& e : t.edges)
        EXPECT_TRUE(e.second->T0 && e.second->T1);
}

M44f mirrorX()
{
    M44f m = identityM44f();
    m.e[0] = -1;
    return m;
}

// Coordinates in the thousands around a box a few units wide show up rounding loss in a volume
// summed from the origin.
M44f farAway() { return mTranslation(V3f(1000, -200, 5000)); }

INSTANTIATE_TEST_SUITE_P(Cases, TopologyVolume,
    testing::Values(VolumeCase {"Identity", identityM44f()},
        // the box centre enters every term, so position does not matter
        VolumeCase {"Translated", farAway()},
        // a mirroring matrix swaps corner order: still outward, still positive
        VolumeCase {"Mirrored", mirrorX()}),
    [](const testing::TestParamInfo<VolumeCase>& i) { return std::string(i.param.name); });

TEST(Topology, EmptyTopologyHasNoVolumeAndNoMeshes)
{
    TTopology t;
    EXPECT_EQ(t.volume(), 0.0f);
    EXPECT_TRUE(t.toFacesList().isEmpty());
}

// Three children give two meshes, as the one without triangles is passed over. The volumes 1 and 2
// tell the boxes apart and so prove the order.
TEST(Topology, ToFacesListTakesChildrenInOrderAndIgnoresOwnTriangles)
{
    const Faces a = boxMesh(V3f(0, 0, 0), V3f(1, 1, 1));
    const Faces b = boxMesh(V3f(5, 0, 0), V3f(6, 2, 1));
    TTopology root;
    root.buildFromFaces(&a, identityM44f());
    auto* c1 = new TTopology;
    c1->buildFromFaces(&a, identityM44f());
    auto* c2 = new TTopology; // no triangles: no mesh
    auto* c3 = new TTopology;
    c3->buildFromFaces(&b, identityM44f());
    root.attachChild(c1);
    root.attachChild(c2);
    root.attachChild(c3);
    // The index counts the empty child as well, so c3 has index 2 although its mesh comes out as
    // out[1].
    EXPECT_EQ(c3->index, 2);
    EXPECT_EQ(c3->parent, &root);
    const QList<Faces> out = root.toFacesList();
    ASSERT_EQ(out.size(), 2);
    EXPECT_NEAR(meshVolume(out[0]), 1, 1e-5);
    EXPECT_NEAR(meshVolume(out[1]), 2, 1e-5);
    EXPECT_TRUE(c1->tris.empty()); // converted topologies are cleared
    EXPECT_FALSE(root.tris.empty());
}

TEST(Topology, NextNodesFollowEachTriangle)
{
    TTopology t;
    TTopology::PositionMap map;
    const V3f c(0, 0, 0);
    // The points go round the centre counter-clockwise, and (i + 1) % 3 joins the last back to the
    // first, which closes the fan.
    const V3f p[3] = {V3f(1, 0, 0), V3f(0, 1, 0), V3f(-1, -1, 0)};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(t.addTriangle(map, c, p[i], p[(i + 1) % 3]));
    TNode* centre = map.at(c);
    const std::vector<TNode*> next = centre->nextNodes();
    // Each triangle contributes the corner that follows the centre in its own order, so three
    // triangles give p[0], p[1] and p[2] in the order they were added.
    ASSERT_EQ(next.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(*next[size_t(i)]->pos, p[i]);
    // the fan is flat and counter-clockwise seen from +z
    const V3f n = centre->vertexNormal();
    EXPECT_NEAR(n.z, 1, 1e-6);
}

// The texts are compared whole, so their spelling is part of what is checked and cannot be
// corrected on one side only.
TEST(Topology, ChecksThrowTheirText)
{
    TTopology t;
    TTopology::PositionMap map;
    ASSERT_TRUE(t.addTriangle(map, O, X, Y));
    TTri* tri = *t.tris.begin();
    // Never handed to the topology, so the test deletes it itself, after the last check that uses
    // it.
    TNode* stranger = new TNode(Z);
    EXPECT_EQ(thrownText([&] { tri->angleAt(stranger); }), "This tri does not contains the node");
    EXPECT_EQ(thrownText([&] { tri->nextEdgeKey(stranger, tri->N[0]); }), "This tri does not contains the edge");
    // A triangle has edges 0 to 2, so 3 is the first index out of range.
    EXPECT_EQ(thrownText([&] { tri->edgeKey(3); }), "indexOutOfRange");
    EXPECT_EQ(thrownText([&] { stranger->removeTri(tri); }), "This node does not contains the triangle");
    EXPECT_EQ(thrownText([&] { TEdge e(stranger, stranger, tri); }), "Degenerated Edge!!!");
    EXPECT_EQ(thrownText([&] { TTri d(stranger, stranger, tri->N[0]); }), "Degenerated Triangle!!!");
    // The other two nodes are valid and distinct, so only the null can cause this throw.
    EXPECT_EQ(thrownText([&] { TTri d(nullptr, stranger, tri->N[0]); }), "Node cant't be null");
    delete stranger;
}
