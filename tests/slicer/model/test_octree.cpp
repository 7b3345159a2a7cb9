#include "meshfixtures.h"

#include <gtest/gtest.h>

namespace {

// Finds the level of the node holding face i by walking the tree.
int levelOf(const FaceOctTreeNode* n, int face, int level = 0)
{
    if (n->faceIdx.contains(face))
        return level;
    for (const FaceOctTreeNode* c : n->children)
        if (c) {
            const int l = levelOf(c, face, level + 1);
            if (l >= 0)
                return l;
        }
    return -1;
}

int nodeCount(const FaceOctTreeNode* n)
{
    int k = 1;
    for (const FaceOctTreeNode* c : n->children)
        if (c)
            k += nodeCount(c);
    return k;
}

} // namespace

TEST(FaceOctTree, EmptyMeshAnswersNothing)
{
    Faces m;
    V3f hit(7, 7, 7), normal(7, 7, 7);
    EXPECT_TRUE(m.rayFindFaces(V3f(0, 0, 0), V3f(1, 0, 0), -1).isEmpty());
    EXPECT_EQ(m.rayIntersect(V3f(0, 0, 0), V3f(1, 0, 0), hit, normal, -1), -1);
    EXPECT_EQ(hit, V3f(7, 7, 7));
    EXPECT_EQ(m.rayIntersectCount(V3f(0, 0, 0), V3f(1, 0, 0), -1), 0);
    EXPECT_FALSE(m.frustumCheck_allPointsInside(Frustum(identityM44f())));
    EXPECT_EQ(m.otRoot, nullptr);
}

TEST(FaceOctTree, FacesLandInTheDeepestCellHoldingThemAll)
{
    // A big box sets the octree's extent; a tiny face near one corner stays at level 4, a face
    // across the middle goes to the root.
    Faces m = boxMesh(V3f(0, 0, 0), V3f(16, 16, 16));
    m.faces.append(makeFace(V3f(1.1f, 1.1f, 1.1f), V3f(1.2f, 1.1f, 1.1f), V3f(1.1f, 1.2f, 1.1f)));
    m.faces.append(makeFace(V3f(7, 1, 1), V3f(9, 1, 1), V3f(8, 2, 1)));
    m.faces.append(makeFace(V3f(2.1f, 1.1f, 1.1f), V3f(3.9f, 1.1f, 1.1f), V3f(2.1f, 1.2f, 1.1f)));
    m.buildOctTreeIfNeeded();
    ASSERT_NE(m.otRoot, nullptr);
    EXPECT_EQ(m.otRoot, m.otNodes.constData());
    EXPECT_EQ(nodeCount(m.otRoot), m.otNodes.size());
    EXPECT_TRUE(m.otCells.isEmpty());
    EXPECT_EQ(levelOf(m.otRoot, 12), 4);
    EXPECT_EQ(levelOf(m.otRoot, 13), 0);
    EXPECT_EQ(levelOf(m.otRoot, 14), 3); // spans two level-4 cells of one level-3 cell
    // octBox is the mesh box widened by half a deepest sub-cell on each side.
    EXPECT_LT(m.octBox.min.x, 0);
    EXPECT_GT(m.octBox.max.x, 16);
    EXPECT_EQ(m.OTDebugBounds(4).size(), 1);
    EXPECT_EQ(m.OTDebugBounds(0).size(), 1);
}

TEST(FaceOctTree, CellIndexing)
{
    int x, y, z;
    Faces::OTDecodeIdx(1 | (2 << 2) | (3 << 4), 2, x, y, z);
    EXPECT_EQ(V3f(float(x), float(y), float(z)), V3f(1, 2, 3));
    Faces::OTDecodeIdx(5, 0, x, y, z);
    EXPECT_EQ(x + y + z, 0);
    Faces m = boxMesh(V3f(0, 0, 0), V3f(16, 16, 16));
    m.buildOctTreeIfNeeded();
    const TarnAABBox3 c = m.OTCellBounds(1, 1, 0, 1);
    const V3f half = (m.octBox.max - m.octBox.min) * 0.5f;
    EXPECT_EQ(c.min, V3f(m.octBox.min.x + half.x, m.octBox.min.y, m.octBox.min.z + half.z));
}

TEST(FaceOctTree, RaysThroughAClosedBox)
{
    Faces m = boxMesh(V3f(0, 0, 0), V3f(2, 2, 2));
    const V3f inside(0.5f, 0.7f, 1.3f);
    // The point-inside test of placed objects: a short step along +x, hits beyond the end count.
    const int n = m.rayIntersectCount(inside, inside + V3f(1.0f / 128, 0, 0), -1);
    EXPECT_EQ(n % 2, 1);
    const int outside = m.rayIntersectCount(V3f(-1, 0.7f, 1.3f), V3f(-1 + 1.0f / 128, 0.7f, 1.3f), -1);
    EXPECT_EQ(outside % 2, 0);
    const QVector<int> hits = m.rayFindFaces(inside, inside + V3f(1, 0, 0), -1);
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(m.rayIntersectCount(inside, inside + V3f(1, 0, 0), hits[0]), n - 1);

    // Side filter: the +x wall seen from inside is seen from behind.
    EXPECT_EQ(m.rayFindFaces(inside, inside + V3f(1, 0, 0), 1).size(), 1);
    EXPECT_EQ(m.rayFindFaces(inside, inside + V3f(1, 0, 0), 0).size(), 0);
    EXPECT_EQ(m.rayFindFaces(V3f(5, 0.7f, 1.3f), V3f(4, 0.7f, 1.3f), 0).size(), 1); // front of +x wall
}

TEST(FaceOctTree, NearestHit)
{
    Faces m = boxMesh(V3f(0, 0, 0), V3f(2, 2, 2));
    V3f hit, normal;
    const int f = m.rayIntersect(V3f(5, 0.5f, 0.75f), V3f(4, 0.5f, 0.75f), hit, normal, -1);
    ASSERT_GE(f, 0);
    EXPECT_EQ(hit, V3f(2, 0.5f, 0.75f));
    EXPECT_EQ(normal, V3f(1, 0, 0));
    EXPECT_EQ(normal, m.faces[f].normal);
    // Behind the start: nothing.
    EXPECT_EQ(m.rayIntersect(V3f(5, 0.5f, 0.75f), V3f(6, 0.5f, 0.75f), hit, normal, -1), -1);
    // Degenerate ray: start equal to end finds nothing.
    EXPECT_TRUE(m.rayFindFaces(V3f(1, 1, 1), V3f(1, 1, 1), -1).isEmpty());

    // Two faces at the same distance: the earlier in the hit list wins.
    Faces twins = meshOf(
        {makeFace(V3f(0, 0, 0), V3f(1, 0, 0), V3f(0, 1, 0)), makeFace(V3f(0, 0, 0), V3f(1, 0, 0), V3f(0, 1, 0))});
    const QVector<int> list = twins.rayFindFaces(V3f(0.2f, 0.2f, 1), V3f(0.2f, 0.2f, 0), -1);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(twins.rayIntersect(V3f(0.2f, 0.2f, 1), V3f(0.2f, 0.2f, 0), hit, normal, -1), list[0]);
}

TEST(FaceOctTree, RebuiltAfterMovingNotAfterFlipping)
{
    Faces m = boxMesh(V3f(0, 0, 0), V3f(2, 2, 2));
    m.buildOctTreeIfNeeded();
    const FaceOctTreeNode* root = m.otRoot;
    m.flipFaces();
    V3f hit, normal;
    m.rayIntersect(V3f(5, 0.5f, 0.75f), V3f(4, 0.5f, 0.75f), hit, normal, -1);
    EXPECT_EQ(m.otRoot, root);
    EXPECT_EQ(normal, V3f(-1, 0, 0));
    m.translate(V3f(10, 0, 0));
    EXPECT_EQ(m.rayIntersect(V3f(5, 0.5f, 0.75f), V3f(4, 0.5f, 0.75f), hit, normal, -1), -1); // now at x 10..12
    EXPECT_GE(m.rayIntersect(V3f(15, 0.5f, 0.75f), V3f(14, 0.5f, 0.75f), hit, normal, -1), 0);
}

TEST(FaceOctTree, CopiesKeepTheirTree)
{
    Faces a = boxMesh(V3f(0, 0, 0), V3f(2, 2, 2));
    a.buildOctTreeIfNeeded();
    Faces b = a;
    EXPECT_EQ(b.otRoot, a.otRoot);
    a.translate(V3f(100, 0, 0)); // drops a's tree; b's nodes must stay alive
    a.buildOctTreeIfNeeded();
    EXPECT_NE(b.otRoot, a.otRoot);
    EXPECT_EQ(b.rayIntersectCount(V3f(1, 0.7f, 1.3f), V3f(1.5f, 0.7f, 1.3f), -1), 1);
    {
        Faces c = b;
        c.faces.append(c.faces[0]);
        c.invalidate();
    }
    EXPECT_EQ(b.rayIntersectCount(V3f(1, 0.7f, 1.3f), V3f(1.5f, 0.7f, 1.3f), -1), 1);
}

TEST(FaceOctTree, FrustumCheck)
{
    // The identity view volume is the cube -1..1.
    const Frustum f(identityM44f());
    Faces small = boxMesh(V3f(-0.5f, -0.5f, -0.5f), V3f(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(small.frustumCheck_allPointsInside(f));
    Faces poking = small;
    poking.faces.append(makeFace(V3f(0, 0, 0), V3f(1.5f, 0, 0), V3f(0, 0.1f, 0)));
    poking.invalidate();
    EXPECT_FALSE(poking.frustumCheck_allPointsInside(f));
    Faces away = boxMesh(V3f(5, 5, 5), V3f(6, 6, 6));
    EXPECT_FALSE(away.frustumCheck_allPointsInside(f));
}

TEST(FaceOctTree, SlabTest)
{
    const TarnAABBox3 b(V3f(0, 0, 0), V3f(1, 1, 1));
    EXPECT_TRUE(_intersect_BB_Ray(b, V3f(0.5f, 0.5f, 0.5f), V3f(1, INFINITY, INFINITY)));
    EXPECT_TRUE(_intersect_BB_Ray(b, V3f(-1, 0.5f, 0.5f), V3f(1, INFINITY, INFINITY)));
    EXPECT_FALSE(_intersect_BB_Ray(b, V3f(2, 0.5f, 0.5f), V3f(1, INFINITY, INFINITY)));
    EXPECT_FALSE(_intersect_BB_Ray(b, V3f(-1, 5, 0.5f), V3f(1, INFINITY, INFINITY)));
    // Starting on a side plane without motion across it: the ray runs in the closed box.
    EXPECT_TRUE(_intersect_BB_Ray(b, V3f(-1, 0, 0.5f), V3f(1, INFINITY, INFINITY)));
    EXPECT_TRUE(_intersect_BB_Ray(b, V3f(-1, 1, 1), V3f(1, INFINITY, INFINITY)));
}
