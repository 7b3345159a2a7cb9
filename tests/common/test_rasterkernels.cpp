// The raster kernels against their edge cases and against the scalar twins on random input.

#include "common/rasterkernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// A 16-byte aligned byte buffer with guard bytes around it, so that a kernel writing outside its range
// shows up as a changed guard.
struct Buf
{
    // p points into this storage, so a Buf must not be copied: the copy would own a raw of its own
    // while its p still pointed into the source's.
    std::vector<uint8_t> raw;
    uint8_t* p;
    int n;
    // The default fill differs from the guards' 0xCD, so payload and guard bytes can be told apart
    // in a dump.
    explicit Buf(int size, uint8_t fill = 0xAA)
        : raw(size_t(size) + 96, 0xCD)
        , n(size)
    {
        // Skipping 32 bytes and rounding up to 16 puts p 32 to 47 bytes into raw. Of the 96 extra
        // bytes at least 32 therefore lie before the payload and at least 49 behind it.
        uintptr_t a = (reinterpret_cast<uintptr_t>(raw.data()) + 32 + 15) & ~uintptr_t(15);
        p = reinterpret_cast<uint8_t*>(a);
        std::memset(p, fill, size_t(size));
    }
    // Compares values only, so a stray write of 0xCD itself, or one beyond raw, goes unnoticed.
    bool guardsIntact() const
    {
        for (const uint8_t* q = raw.data(); q < p; ++q)
            if (*q != 0xCD)
                return false;
        for (const uint8_t* q = p + n; q < raw.data() + raw.size(); ++q)
            if (*q != 0xCD)
                return false;
        return true;
    }
};

void randomFill(uint8_t* p, int n, std::mt19937& rng)
{
    // Takes one draw per byte and keeps its low 8 bits. The tests seed with constants, so a
    // failure repeats with the same bytes.
    for (int i = 0; i < n; ++i)
        p[i] = uint8_t(rng());
}

} // namespace

TEST(RasterKernels, NopsReturnForZeroAndSmallCounts)
{
    ASM_nops_SYSV(0);
    ASM_nops_SYSV(50);
    SUCCEED();
}

TEST(RasterKernels, FastMemsetRoundsAddressAndCount)
{
    Buf b(64, 0);
    SSE_fastMemset16_SYSV(b.p, 0x1FF, 15); // rounds to 0: nothing
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(b.p[i], 0);
    // The address rounds down from p + 5 to p and the count from 40 to 32. Of the value only the
    // low byte counts: 0x1FF writes 0xFF.
    SSE_fastMemset16_SYSV(b.p + 5, 0x1FF, 40); // starts at p, 32 bytes of 0xFF
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(b.p[i], i < 32 ? 0xFF : 0) << i;
    // A negative count must write nothing. Had it written, byte 0 would now be 7 or a guard would
    // have changed.
    SSE_fastMemset16_SYSV(b.p, 7, -16);
    EXPECT_EQ(b.p[0], 0xFF);
    EXPECT_TRUE(b.guardsIntact());

    Buf r(64, 0);
    rasterref::fastMemset16(r.p + 5, 0x1FF, 40);
    EXPECT_EQ(std::memcmp(b.p, r.p, 64), 0);
}

TEST(RasterKernels, SwapQWordsReversesAndMatchesReference)
{
    for (int len : {0, 1, 2, 3, 7, 8, 9, 16, 33}) {
        // One qword of offset moves the start by 8 bytes, so both positions relative to a 16-byte
        // boundary are covered.
        for (int misalign : {0, 1}) {
            // Two spare elements surround the range, both behind it for misalign 0 and one on each
            // side for misalign 1. The whole vectors are compared below, so a swap reaching too
            // far shows up.
            std::vector<uint64_t> v(size_t(len + 2)), r;
            for (int i = 0; i < len + 2; ++i)
                v[size_t(i)] = uint64_t(i) * 0x0101010101ull + 11;
            r = v;
            // With len 0 the pointer to the last element would lie before the first one, so that
            // length makes no call.
            if (len > 0) {
                // Takes pointers to the first and last qword and the number of pairs, not of
                // elements. For len 9 that is 4 pairs, and the middle element stays.
                sseSwapQWords_SYSV(v.data() + misalign, v.data() + misalign + len - 1, len / 2);
                rasterref::swapQWords(r.data() + misalign, r.data() + misalign + len - 1, len / 2);
            }
            EXPECT_EQ(v, r) << len << " " << misalign;
            for (int i = 0; i < len; ++i)
                ASSERT_EQ(v[size_t(misalign + i)], uint64_t(misalign + len - 1 - i) * 0x0101010101ull + 11);
        }
    }
    uint64_t x[2] = {1, 2};
    sseSwapQWords_SYSV(x, x + 1, 0);
    EXPECT_EQ(x[0], 1u);
    EXPECT_EQ(x[1], 2u);
}

TEST(RasterKernels, Diff16ByteSignsCases)
{
    struct Case
    {
        const char* what;
        // The 16 bytes of a block and the first byte of the next one, which bit 15 may depend on.
        uint8_t bytes[17];
        int last;
        int mask;
    };
    // Bit i is set where bytes i and i + 1 lie on different sides of 128: 0,200,200,10 changes at
    // 0 and 2, giving 0x5. With last set, the byte after the block counts as low, so a high byte
    // 15 sets bit 15 although byte 16 is high too.
    const Case cases[] = {
        {"0,200,200,10 then zeros", {0, 200, 200, 10}, 0, 0x5},
        {"last with high final byte", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 200}, 1, 0xC000},
        {"next block's first byte counts", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 130}, 0, 0x8000},
        {"127 and 128 differ", {127, 128, 127, 127}, 0, 0x3},
    };
    for (const Case& c : cases) {
        Buf b(32, 0);
        std::memcpy(b.p, c.bytes, 17);
        EXPECT_EQ(SSE_Diff16ByteSigns_prefetch_SYSV(b.p, c.last, b.p), c.mask) << c.what;
        EXPECT_EQ(rasterref::diff16ByteSigns(b.p, c.last), c.mask) << c.what;
    }
}

TEST(RasterKernels, Diff16ByteSignsMatchesReferenceOnRandomInput)
{
    std::mt19937 rng(7);
    Buf b(4096);
    randomFill(b.p, b.n, rng);
    // The bound keeps a whole block behind the tested one, because its first byte takes part in
    // the result.
    for (int off = 0; off + 32 <= b.n; off += 16)
        for (int last : {0, 1})
            ASSERT_EQ(SSE_Diff16ByteSigns_prefetch_SYSV(b.p + off, last, b.p + off + 64),
                rasterref::diff16ByteSigns(b.p + off, last))
                << off;
}

TEST(RasterKernels, Plane1FromPlane8Thresholds)
{
    Buf src(64, 0);
    for (int i = 0; i < 64; ++i)
        src.p[i] = uint8_t(i * 4); // 0..252
    // Makes exactly one pixel reach 255, as the ramp ends at 252.
    src.p[63] = 255;
    Buf out(8, 0);
    // q = 0: threshold 255, only the 255 byte
    SSE_Plane1FromPlane8_SYSV(src.p, out.p, 64, 0, 0);
    // Pixel 63 lands in the top bit of byte 7, so the lowest bit of an output byte is its first
    // pixel.
    const uint8_t only255[8] = {0, 0, 0, 0, 0, 0, 0, 0x80};
    EXPECT_EQ(std::memcmp(out.p, only255, 8), 0);
    // q = 255: threshold 0, every bit
    SSE_Plane1FromPlane8_SYSV(src.p, out.p, 64, 0xFFFFFFFFu, 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out.p[i], 0xFF);
    SSE_Plane1FromPlane8_SYSV(src.p, out.p, 64, 0xFFFFFFFFu, 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out.p[i], 0);
    EXPECT_TRUE(out.guardsIntact());
}

TEST(RasterKernels, Plane1FromPlane8MatchesReference)
{
    std::mt19937 rng(3);
    Buf src(1024);
    randomFill(src.p, src.n, rng);
    for (int t : {0, 1, 127, 128, 200, 255})
        for (uint8_t inv : {0, 1}) {
            Buf a(128), b(128);
            // The kernel takes 255 minus the threshold, repeated in all four bytes: t = 200 gives
            // 55, that is 0x37373737.
            const uint32_t q = uint32_t(255 - t) * 0x01010101u;
            SSE_Plane1FromPlane8_SYSV(src.p, a.p, 1024, q, inv);
            rasterref::plane1FromPlane8(src.p, b.p, 1024, q, inv);
            ASSERT_EQ(std::memcmp(a.p, b.p, 128), 0) << t << " " << int(inv);
        }
}

TEST(RasterKernels, MinimapSummaryAndGroupsZero)
{
    const int rowBytes = 32; // two groups of 8 words
    Buf src(16 * rowBytes, 0);
    // word 0 of group 0 full in all rows, word 1 one bit set, rest empty; group 1 all full
    for (int r = 0; r < 16; ++r) {
        src.p[r * rowBytes + 0] = 0xFF;
        src.p[r * rowBytes + 1] = 0xFF;
        std::memset(src.p + r * rowBytes + 16, 0xFF, 16);
    }
    // Byte 2 belongs to word 1, so that cell has one set bit among its 16 x 16.
    src.p[5 * rowBytes + 2] = 0x10;
    Buf out(16, 0x77);
    SSE_Plane1MakeMinimap_8x1_SYSV(src.p, out.p, rowBytes, 0);
    EXPECT_EQ(out.p[0], 0x77);
    SSE_Plane1MakeMinimap_8x1_SYSV(src.p, out.p, rowBytes, 2);
    // Each output byte sums up one 16-bit word over 16 rows: all 256 bits set give 255, a single
    // one already gives 128, none gives 0.
    const uint8_t expect[16] = {255, 128, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(std::memcmp(out.p, expect, 16), 0);
    EXPECT_TRUE(out.guardsIntact());
}

TEST(RasterKernels, MinimapMatchesReference)
{
    std::mt19937 rng(5);
    const int rowBytes = 80; // unaligned groups: 5 groups at 16-byte steps from an odd start
    // Sixteen rows from offset 1 need 1281 bytes; the seventeenth row is slack.
    Buf src(17 * rowBytes + 1);
    // Mixes in more 0 and 0xFF bytes than uniform random input would have.
    for (int i = 0; i < src.n; ++i) {
        uint32_t r = rng() % 4;
        src.p[i] = r == 0 ? 0 : (r == 1 ? 0xFF : uint8_t(rng()));
    }
    Buf a(40), b(40);
    SSE_Plane1MakeMinimap_8x1_SYSV(src.p + 1, a.p, rowBytes, 5);
    rasterref::plane1MakeMinimap8x1(src.p + 1, b.p, rowBytes, 5);
    EXPECT_EQ(std::memcmp(a.p, b.p, 40), 0);
}

TEST(RasterKernels, BitwiseOpCodesAndRounding)
{
    struct Case
    {
        int op;
        uint8_t expect; // with a = 0xCC, b = 0xAA, c = 0xF0
    };
    // The bits of 0xCC, 0xAA and 0xF0 run through all eight combinations of a, b and c, so each
    // expected byte is the operation's full truth table. Op 5, for example, is c & ~(a & b) = 0xF0
    // & 0x77 = 0x70. Ops 0 and 9 leave a as it was.
    const Case cases[] = {
        {0, 0xCC},
        {1, 0xAA},
        {2, 0x88},
        {3, 0x66},
        {4, 0xA0},
        {5, 0x70},
        {6, 0xEE},
        {7, 0xDD},
        {8, 0x55},
        {9, 0xCC},
    };
    for (const Case& c : cases) {
        Buf a(64, 0xCC), b(64, 0xAA), cc(64, 0xF0), r(64, 0xCC);
        SSE_Plane1BitwiseOp_SYSV(c.op, a.p, b.p, cc.p, 40); // 40 rounds up to 64
        rasterref::plane1BitwiseOp(c.op, r.p, b.p, cc.p, 40);
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(a.p[i], c.expect) << "op " << c.op << " byte " << i;
        EXPECT_EQ(std::memcmp(a.p, r.p, 64), 0) << c.op;
        EXPECT_TRUE(a.guardsIntact());
    }
}

TEST(RasterKernels, BitwiseOpMatchesReferenceOnRandomInput)
{
    std::mt19937 rng(11);
    for (int op = 1; op <= 8; ++op) {
        Buf a(256), b(256), c(256);
        randomFill(a.p, 256, rng);
        randomFill(b.p, 256, rng);
        randomFill(c.p, 256, rng);
        Buf r(256);
        // The operation overwrites a, so the reference needs its copy before the kernel runs.
        std::memcpy(r.p, a.p, 256);
        SSE_Plane1BitwiseOp_SYSV(op, a.p, b.p, c.p, 256);
        rasterref::plane1BitwiseOp(op, r.p, b.p, c.p, 256);
        EXPECT_EQ(std::memcmp(a.p, r.p, 256), 0) << op;
    }
}
