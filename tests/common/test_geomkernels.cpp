/*
 * Checks the geometry kernels in two ways: against small cases worked out by hand, and against
 * their plain _ref counterparts on thousands of random inputs. The generators have fixed seeds, so
 * a failing round can be repeated. Most random tests place their floats at odd byte offsets
 * through Buffer, because a kernel must give the same answer wherever a record starts.
 */
#include "common/geomkernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Floats placed at a chosen byte offset, so that every kernel also sees misaligned records.
struct Buffer
{
    // The 64 spare bytes leave room for the offset, which is at most 12 in these tests.
    std::vector<char> bytes;
    size_t offset;
    Buffer(size_t floats, size_t off)
        : bytes(floats * 4 + 64)
        , offset(off)
    {
    }
    char* data() { return bytes.data() + offset; }
    // Goes through memcpy because the address need not be a multiple of 4. For the same reason the
    // tests pass f() on to the kernels and do not read through it themselves.
    void set(size_t i, float v) { std::memcpy(data() + 4 * i, &v, 4); }
    const float* f() { return reinterpret_cast<const float*>(data()); }
};

// Compares bits, so 0 and -0 differ while two identical NaNs are equal.
bool sameBits(const float* a, const float* b, int n) { return std::memcmp(a, b, size_t(n) * 4) == 0; }

} // namespace

// a and b are segments of two 2D points each. The result is -1 if joining start to start and end
// to end is shorter than the two segments together, else 0.
struct ButterflyCase
{
    const char* name;
    float a[4], b[4];
    int expect;
};

TEST(GeomKernels, ButterflyCases)
{
    // In the first row the segments add up to 20 and the exchange to 2. In the second b runs
    // backwards, so each new joint is the root of 101, about 10.05, and nothing is gained. In the
    // third both sums are 2, and a tie does not exchange.
    const ButterflyCase cases[] = {
        {"parallel pairs: exchange gives 1 + 1 against 10 + 10", {0, 0, 10, 0}, {0, 1, 10, 1}, -1},
        {"crossed already: about 20.1 against 20", {0, 0, 10, 0}, {10, 1, 0, 1}, 0},
        {"equal lengths do not exchange", {0, 0, 1, 0}, {1, 0, 0, 0}, 0},
    };
    for (const ButterflyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vDistButterfly_SYSV(c.a, c.b), c.expect);
        EXPECT_EQ(vDistButterfly_ref(c.a, c.b), c.expect);
    }
    // The double form tests a against two segments at once and names the one to exchange with: 0
    // for neither, 1 for the first, 2 for the second. When both qualify, the second is named.
    const float a[4] = {0, 0, 10, 0}, good[4] = {0, 1, 10, 1}, bad[4] = {10, 1, 0, 1};
    EXPECT_EQ(vDistButterfly_2x_b_SYSV(a, bad, bad), 0);
    EXPECT_EQ(vDistButterfly_2x_b_SYSV(a, good, bad), 1);
    EXPECT_EQ(vDistButterfly_2x_b_SYSV(a, bad, good), 2);
    EXPECT_EQ(vDistButterfly_2x_b_SYSV(a, good, good), 2);
    EXPECT_EQ(vDistButterfly_2x_b_ref(a, good, bad), 1);
}

TEST(GeomKernels, ButterflyMatchesReference)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-100, 100);
    for (size_t off = 0; off < 4; ++off) {
        Buffer buf(12, off);
        for (int k = 0; k < 5000; ++k) {
            for (int i = 0; i < 12; ++i)
                buf.set(size_t(i), k % 7 == 0 ? std::round(u(rng)) : u(rng)); // rounding makes ties
            // The twelve floats are three segments in a row: a, then the two candidates at 4 and
            // 8.
            const float* a = buf.f();
            ASSERT_EQ(vDistButterfly_SYSV(a, a + 4), vDistButterfly_ref(a, a + 4)) << k;
            ASSERT_EQ(vDistButterfly_2x_b_SYSV(a, a + 4, a + 8), vDistButterfly_2x_b_ref(a, a + 4, a + 8)) << k;
        }
    }
}

TEST(GeomKernels, FaceBoxEmptyAndSingle)
{
    const float face[12] = {1, 2, 3, -1, 5, 0, 4, -2, 7, 0, 0, 1};
    float out[7];
    // The filler makes sure that the zeros for an empty range are really written by the kernel and
    // were not there before.
    std::memset(out, 0x55, sizeof out);
    SSE_Face_BB_Normal_SYSV(face, face, 48, out);
    for (float v : out)
        EXPECT_EQ(v, 0.0f);
    // A face is three vertices and a normal, 12 floats or 48 bytes, and the end pointer lies one
    // stride past the last face. The x values 1, -1 and 4 give the bounds -1 and 4; the normal (0,
    // 0, 1) does not count.
    SSE_Face_BB_Normal_SYSV(face, face + 12, 48, out);
    const float expect[6] = {-1, -2, 0, 4, 5, 7};
    EXPECT_TRUE(sameBits(out, expect, 6));
}

TEST(GeomKernels, FaceBoxMatchesReference)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1000, 1000);
    for (size_t off : {0, 1, 4, 7, 8, 12}) {
        // A stride of 14 floats leaves two between faces, so the kernel must step by the stride it
        // is given and not by the size of a face.
        for (size_t strideFloats : {12, 14}) {
            for (int faces : {0, 1, 2, 3, 5, 16, 37}) {
                Buffer buf(strideFloats * size_t(faces) + 12, off);
                for (size_t i = 0; i < strideFloats * size_t(faces); ++i)
                    buf.set(i, u(rng));
                const char* begin = buf.data();
                const char* end = begin + strideFloats * 4 * size_t(faces);
                float a[7], b[7];
                SSE_Face_BB_Normal_SYSV(begin, end, strideFloats * 4, a);
                SSE_Face_BB_Normal_ref(begin, end, strideFloats * 4, b);
                EXPECT_TRUE(sameBits(a, b, 7)) << off << " " << strideFloats << " " << faces;
                // An empty range yields zeros and has no vertices to compare them with.
                if (faces > 0) {
                    // The box really bounds every vertex, and the normals play no part.
                    for (int f = 0; f < faces; ++f)
                        for (int v = 0; v < 3; ++v)
                            for (int k = 0; k < 3; ++k) {
                                float x;
                                // Float k of vertex v in face f: with a stride of 14, the x of
                                // vertex 2 in face 1 is float 14 + 6 = 20, at byte 80.
                                std::memcpy(&x, begin + (strideFloats * size_t(f) + size_t(3 * v + k)) * 4, 4);
                                EXPECT_LE(a[k], x);
                                EXPECT_GE(a[3 + k], x);
                            }
                }
            }
        }
    }
}

TEST(GeomKernels, OctreeCell)
{
    // One cell: all three vertices in cell (2, 3, 4) at scale 1 after the offset.
    const float face[12] = {1.1f, 2.2f, 3.3f, 1.9f, 2.1f, 3.9f, 1.5f, 2.5f, 3.5f, 0, 0, 1};
    // The first group is added to a vertex, the second scales the sum, and the whole part is the
    // cell: 1.1 + 1 gives 2, 2.2 + 1 gives 3 and 3.3 + 1 gives 4. Results 4 to 6 tell per axis how
    // the cells of the vertices differ, and are 0 when all share one.
    OctTreeParams prm = {{1, 1, 1, 0}, {1, 1, 1, 0}, {}};
    SSE_OctTreeNodeOfFace_SYSV(face, &prm);
    EXPECT_EQ(prm.result[0], 2);
    EXPECT_EQ(prm.result[1], 3);
    EXPECT_EQ(prm.result[2], 4);
    EXPECT_EQ(prm.result[4], 0);
    EXPECT_EQ(prm.result[5], 0);
    EXPECT_EQ(prm.result[6], 0);

    // Spread over cells 0 and 5 on x: d = 0 ^ 5 = 5.
    const float spread[12] = {0.5f, 0, 0, 5.5f, 0, 0, 0.2f, 0, 0, 0, 0, 1};
    OctTreeParams q = {{0, 0, 0, 0}, {1, 1, 1, 0}, {}};
    SSE_OctTreeNodeOfFace_SYSV(spread, &q);
    EXPECT_EQ(q.result[4], 5);

    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-300, 300);
    for (size_t off = 0; off < 4; ++off) {
        Buffer buf(13, off);
        for (int k = 0; k < 3000; ++k) {
            for (int i = 0; i < 12; ++i)
                buf.set(size_t(i), k % 50 == 0 ? u(rng) * 1e7f : u(rng)); // some beyond int range
            OctTreeParams a = {{u(rng), u(rng), u(rng), 0}, {0.5f, 0.1f, 0.25f, 0}, {}};
            // The copy is taken before the first call, so both versions start from the same
            // parameters.
            OctTreeParams b = a;
            SSE_OctTreeNodeOfFace_SYSV(buf.f(), &a);
            SSE_OctTreeNodeOfFace_ref(buf.f(), &b);
            ASSERT_EQ(std::memcmp(a.result, b.result, 8), 0) << k;
        }
    }
}

TEST(GeomKernels, RayBox)
{
    // The box is its minimum and then its maximum. A ray is an origin, an ignored float and the
    // inverse of its direction. The result is 0 for a hit and -1 for a miss.
    const float box[7] = {0, 0, 0, 1, 1, 1, 0};
    const float inside[8] = {0.5f, 0.5f, 0.5f, 0, 1 / 0.3f, 1 / 0.2f, 1 / -0.5f, 0};
    EXPECT_EQ(SSE_intersect_BB_Ray_SYSV(box, inside), 0);
    // The inverse of a zero component is infinite. Along x the ray is in the box from 2 to 3;
    // along y and z the range is unbounded because 0.5 lies between the sides. With y = 3 in the
    // last ray, both sides lie on the same side of the origin and no range is left.
    const float toward[8] = {-2, 0.5f, 0.5f, 0, 1, INFINITY, INFINITY, 0};
    EXPECT_EQ(SSE_intersect_BB_Ray_SYSV(box, toward), 0);
    const float away[8] = {-2, 0.5f, 0.5f, 0, -1, INFINITY, INFINITY, 0}; // box behind the origin
    EXPECT_EQ(SSE_intersect_BB_Ray_SYSV(box, away), -1);
    const float beside[8] = {-2, 3, 0.5f, 0, 1, INFINITY, INFINITY, 0};
    EXPECT_EQ(SSE_intersect_BB_Ray_SYSV(box, beside), -1);
    for (const float* r : {inside, toward, away, beside})
        EXPECT_EQ(SSE_intersect_BB_Ray_ref(box, r), SSE_intersect_BB_Ray_SYSV(box, r));

    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-10, 10);
    for (size_t off = 0; off < 4; ++off) {
        Buffer buf(16, off);
        for (int k = 0; k < 5000; ++k) {
            // Box (floats 0-5, float 6 read and ignored), then the ray at float 7.
            float v[15];
            for (float& x : v)
                x = u(rng);
            // Sorts each axis, since a box must have its minimum first.
            for (int a = 0; a < 3; ++a) {
                const float lo = std::min(v[a], v[3 + a]), hi = std::max(v[a], v[3 + a]);
                v[a] = lo;
                v[3 + a] = hi;
            }
            if (k % 10 == 0)
                v[11 + k % 3] = 1 / 0.0f; // axis-parallel rays
            // A NaN has no geometric answer; the point is that kernel and reference still decide
            // alike.
            if (k % 97 == 0)
                v[11] = NAN;
            for (int i = 0; i < 15; ++i)
                buf.set(size_t(i), v[i]);
            ASSERT_EQ(SSE_intersect_BB_Ray_SYSV(buf.f(), buf.f() + 7), SSE_intersect_BB_Ray_ref(buf.f(), buf.f() + 7))
                << k;
        }
    }
}

TEST(GeomKernels, MatchQuantisedVertices)
{
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> u(0, 7); // few values: many partial matches
    // Sixteen vertices of three values each; the mask has one bit for each vertex.
    alignas(16) uint16_t block[48];
    const uint16_t v[3] = {3, 5, 7};
    MatchV3DsPatterns pat;
    SSE_matchV3Ds_init_SYSV(pat, v);
    for (int k = 0; k < 20000; ++k) {
        for (uint16_t& x : block)
            x = uint16_t(u(rng));
        // A random vertex equals v once in 8 * 8 * 8 = 512 times, so every third round plants one,
        // moving through the slots, to make real matches common.
        if (k % 3 == 0)
            std::memcpy(block + 3 * (k % 16), v, 6);
        const unsigned m = SSE_matchV3Ds2_SYSV(pat, block);
        ASSERT_EQ(m, SSE_matchV3Ds2_ref(pat, block)) << k;
        bool present = false;
        for (int i = 0; i < 16; ++i)
            present = present || std::memcmp(block + 3 * i, v, 6) == 0;
        // Only this direction is demanded beyond agreement with the reference: a set bit alone is
        // not taken as proof that the vertex is present.
        if (present) {
            ASSERT_NE(m, 0u) << k; // a zero mask must prove absence
        }
    }
    // Distinct patterns of two threads do not interfere.
    MatchV3DsPatterns other;
    const uint16_t w[3] = {60000, 1, 2};
    SSE_matchV3Ds_init_SYSV(other, w);
    for (int i = 0; i < 16; ++i)
        std::memcpy(block + 3 * i, v, 6);
    // pat is used again after other was set up, so a pattern kept in shared storage would show
    // here. All 16 vertices equal v, which sets all 16 bits, and w has no value in common with v.
    EXPECT_EQ(SSE_matchV3Ds2_SYSV(pat, block), 0xFFFFu);
    EXPECT_EQ(SSE_matchV3Ds2_SYSV(other, block), 0u);
}
