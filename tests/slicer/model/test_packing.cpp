#include "meshfixtures.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <array>
#include <random>

namespace {

using Tri = std::array<ComprVertex, 3>;

// The corners as the rotation of the triangle that starts at its smallest corner.
Tri canonical(Tri t)
{
    auto less
        = [](const ComprVertex& a, const ComprVertex& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); };
    int m = 0;
    for (int k = 1; k < 3; ++k)
        if (less(t[k], t[m]))
            m = k;
    return {t[m], t[(m + 1) % 3], t[(m + 2) % 3]};
}

bool triLess(const Tri& a, const Tri& b)
{
    for (int k = 0; k < 3; ++k) {
        if (std::tie(a[k].x, a[k].y, a[k].z) != std::tie(b[k].x, b[k].y, b[k].z))
            return std::tie(a[k].x, a[k].y, a[k].z) < std::tie(b[k].x, b[k].y, b[k].z);
    }
    return false;
}

ComprVertex quantised(const Faces& m, const V3f& p)
{
    ComprMeshBlock b;
    const V3f d = p - m.cmOrigin;
    b.findAddVertex(V3f(d.x * m.cmQuant.x, d.y * m.cmQuant.y, d.z * m.cmQuant.z));
    return b.vertices[0];
}

// Every packed triangle decoded against its block, compared with the quantised faces of the mesh.
void expectSameTriangles(const Faces& m)
{
    std::vector<Tri> packed, direct;
    for (const ComprMeshBlock& b : m.cmBlocks) {
        EXPECT_LE(b.vertices.size(), cmMaxVertices);
        EXPECT_LE(b.triangles.size(), cmMaxTriangles);
        for (quint32 t : b.triangles) {
            const int i0 = int(t & 0xffff), i1 = i0 + int((t >> 16) & 0xff), i2 = i0 + int(t >> 24);
            ASSERT_LT(i2, b.vertices.size());
            ASSERT_LT(i1, b.vertices.size());
            packed.push_back(canonical({b.vertices[i0], b.vertices[i1], b.vertices[i2]}));
        }
    }
    for (const Face& f : m.faces)
        direct.push_back(canonical({quantised(m, f.p0), quantised(m, f.p1), quantised(m, f.p2)}));
    std::sort(packed.begin(), packed.end(), triLess);
    std::sort(direct.begin(), direct.end(), triLess);
    ASSERT_EQ(packed.size(), direct.size());
    for (size_t i = 0; i < packed.size(); ++i)
        ASSERT_FALSE(triLess(packed[i], direct[i]) || triLess(direct[i], packed[i])) << i;
}

} // namespace

TEST(Packing, TriangleWords)
{
    EXPECT_EQ(packTriangle(7, 3, 5), 3u | (2u << 16) | (4u << 24));
    EXPECT_EQ(packTriangle(3, 5, 7), 3u | (2u << 16) | (4u << 24));
    EXPECT_EQ(packTriangle(5, 7, 3), 3u | (2u << 16) | (4u << 24));
    EXPECT_EQ(packTriangle(0, 255, 1), 0u | (255u << 16) | (1u << 24));
    EXPECT_EQ(packTriangle(65535, 65280, 65281), 65280u | (1u << 16) | (255u << 24));
}

TEST(Packing, VertexSearchLooksBack254)
{
    ComprMeshBlock b;
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(b.findAddVertex(V3f(float(i), 0.4f, 1.5f)), i);
    EXPECT_EQ(b.vertices[299], (ComprVertex {299, 0, 2})); // 0.4 rounds to 0, 1.5 away from zero to 2
    // Every one of the last 254 is found, whatever the alignment of its group of sixteen.
    for (int i = 299; i >= 300 - cmLookBack; --i)
        ASSERT_EQ(b.findAddVertex(V3f(float(i), 0, 2)), i);
    EXPECT_EQ(b.vertices.size(), 300);
    // Older ones are stored again.
    EXPECT_EQ(b.findAddVertex(V3f(0, 0, 2)), 300);
    // The newest duplicate wins.
    EXPECT_EQ(b.findAddVertex(V3f(299, 0, 2)), 299);
    // Coordinates keep their low 16 bits; rounding is half away from zero.
    ComprMeshBlock c;
    c.findAddVertex(V3f(65536 + 3, -0.5f, 2.5f));
    EXPECT_EQ(c.vertices[0], (ComprVertex {3, 0xffff, 3}));
    c.findAddVertex(V3f(NAN, INFINITY, -1e30f));
    EXPECT_EQ(c.vertices[1], (ComprVertex {0, 0, 0}));
}

TEST(Packing, OneTriangle)
{
    Faces m = meshOf({makeFace(V3f(0, 0, 0), V3f(1, 0, 0), V3f(0, 1, 0))});
    m.crc = 0xab;
    m.makeCmbListIfNeeded();
    ASSERT_EQ(m.cmBlocks.size(), 1);
    const ComprMeshBlock& b = m.cmBlocks[0];
    EXPECT_EQ(b.vertices.size(), 3);
    ASSERT_EQ(b.triangles.size(), 1);
    EXPECT_EQ(b.triangles[0], packTriangle(0, 1, 2));
    EXPECT_EQ(m.cmOrigin, m.octBox.min);
    EXPECT_EQ(m.cmQuant.x, 65535.0f / (m.octBox.max.x - m.octBox.min.x));
    EXPECT_EQ(m.cmDequant.y, (m.octBox.max.y - m.octBox.min.y) / 65535.0f);
    expectSameTriangles(m);
    EXPECT_EQ(m.comprMeshTextureName(2), "$CM000000ab$2");
    // Packed once: a second call keeps the blocks.
    m.cmBlocks[0].triangles.clear();
    m.makeCmbListIfNeeded();
    EXPECT_TRUE(m.cmBlocks[0].triangles.isEmpty());
    Faces empty;
    empty.makeCmbListIfNeeded();
    EXPECT_TRUE(empty.cmBlocks.isEmpty());
}

TEST(Packing, LargeMeshesSplitIntoBlocks)
{
    // A grid of 2 x 300 x 300 faces plus scattered triangles: several blocks, each within limits,
    // and the same triangles as the mesh.
    Faces m;
    for (int i = 0; i < 300; ++i)
        for (int j = 0; j < 300; ++j)
            m.appendQuad(V3f(float(i), 0, float(j)), V3f(float(i + 1), 0, float(j)),
                V3f(float(i + 1), 0.5f, float(j + 1)), V3f(float(i), 0, float(j + 1)), false);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0, 300);
    for (int k = 0; k < 20000; ++k) {
        const V3f p(u(rng), u(rng), u(rng));
        m.faces.append(makeFace(p, p + V3f(u(rng), 0, 0), p + V3f(0, u(rng), 0)));
    }
    m.invalidate();
    m.makeCmbListIfNeeded();
    EXPECT_GE(m.cmBlocks.size(), 2);
    expectSameTriangles(m);
}

TEST(Packing, TheSameBlocksOnAnyTeamSize)
{
    // The cells are packed in parallel: the blocks must not depend on the team (the renderer's texture
    // names and the upload order follow them).
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0, 200);
    Faces mesh;
    for (int k = 0; k < 60000; ++k) {
        const V3f p(u(rng), u(rng), u(rng));
        mesh.faces.append(makeFace(p, p + V3f(u(rng) * 0.05f, 0, 0), p + V3f(0, 0, u(rng) * 0.05f)));
    }
    auto blocksOn = [&](int threads) {
        const int was = omp_get_max_threads();
        omp_set_num_threads(threads);
        Faces m;
        m.faces = mesh.faces;
        m.invalidate();
        m.makeCmbListIfNeeded();
        omp_set_num_threads(was);
        return m.cmBlocks;
    };
    const QVector<ComprMeshBlock> one = blocksOn(1), four = blocksOn(4);
    ASSERT_EQ(one.size(), four.size());
    ASSERT_GE(one.size(), 2);
    for (int i = 0; i < one.size(); ++i) {
        EXPECT_TRUE(one[i].vertices == four[i].vertices) << "block " << i;
        EXPECT_TRUE(one[i].triangles == four[i].triangles) << "block " << i;
    }
}

TEST(Packing, SortByX)
{
    const Face a = makeFace(V3f(3, 0, 0), V3f(1, 0, 0), V3f(2, 1, 0));
    const Face b = makeFace(V3f(2, 0, 0), V3f(5, 0, 0), V3f(2, 1, 0));
    EXPECT_TRUE(sortFacesByX(a, b));
    EXPECT_FALSE(sortFacesByX(b, a));
    EXPECT_FALSE(sortFacesByX(a, a));
}
