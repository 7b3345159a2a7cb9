/*
 * Fills, swaps and combines raster memory in fixed SSE2 blocks, and turns byte rows into
 * sign-change masks, threshold bits and block summaries. The kernels share no state: each works
 * only from its arguments and goes through its data in one pass. The vector versions replace
 * branches per byte by compares and saturating adds whose all-ones or all-zeros results are then
 * packed into bits or bytes. The rasterref versions reach the same results one item at a time, so
 * a change to a kernel's rounding, bit order or tail must be made in both.
 */
#include "common/rasterkernels.h"

#include <emmintrin.h>

#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// Clears the low four address bits, so 0x1009 becomes 0x1000; an aligned address stays as it is.
inline uint8_t* alignDown16(void* p)
{
    return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(15));
}

} // namespace

// ---- Busy wait ----

void ASM_nops_SYSV(unsigned count)
{
    // The volatile asm keeps the compiler from dropping the loop, and the memory clobber keeps it
    // from moving memory accesses across a round or holding values in registers over it.
    for (unsigned i = 0; i < count; ++i)
        asm volatile("nop\n\tnop\n\tnop\n\tnop\n\tnop\n\tnop\n\tnop\n\tnop\n\t"
                     "nop\n\tnop\n\tnop\n\tnop\n\tnop\n\tnop\n\tnop\n\tnop" ::
                         : "memory");
}

// ---- Fill ----

void SSE_fastMemset16_SYSV(void* dst, int value, int byteCount)
{
    if (byteCount < 16)
        return;
    // Start and length are rounded down separately: dst 0x1009 with byteCount 40 fills 0x1000 to
    // 0x101F, so bytes before dst are written and the last ones of the range are not.
    uint8_t* d = alignDown16(dst);
    const __m128i v = _mm_set1_epi8(char(value));
    const int n = byteCount & ~15;
    for (int i = 0; i < n; i += 16)
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i), v);
}

void rasterref::fastMemset16(void* dst, int value, int byteCount)
{
    if (byteCount < 16)
        return;
    std::memset(alignDown16(dst), value & 0xFF, size_t(byteCount & ~15));
}

// ---- Word swap ----

void sseSwapQWords_SYSV(uint64_t* a, uint64_t* b, int count)
{
    // Counts the words still to swap. One single swap moves an a that is 8 past a 16-byte boundary
    // onto it, then rounds of four words follow, then up to three singles: 7 words from an aligned
    // a make one round and three singles.
    int left = count;
    if (left > 0 && (reinterpret_cast<uintptr_t>(a) & 15) != 0) {
        std::swap(*a, *b);
        ++a;
        --b;
        --left;
    }
    // Unaligned loads keep this correct even when the caller's a + b is not 8 mod 16.
    while (left >= 4) {
        // All four blocks are loaded before the first store, since each store overwrites words
        // that another block still has to deliver.
        __m128i a01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        __m128i a23 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2));
        __m128i b10 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b - 1)); // b[-1], b[0]
        __m128i b32 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b - 3)); // b[-3], b[-2]
        // 0x4E exchanges the two 8-byte halves. b runs downwards, so the loaded pair b[-1], b[0]
        // must become b[0], b[-1] to land on a[0], a[1].
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a), _mm_shuffle_epi32(b10, 0x4E));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a + 2), _mm_shuffle_epi32(b32, 0x4E));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b - 1), _mm_shuffle_epi32(a01, 0x4E));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b - 3), _mm_shuffle_epi32(a23, 0x4E));
        a += 4;
        b -= 4;
        left -= 4;
    }
    for (; left > 0; --left)
        std::swap(*a++, *b--);
}

void rasterref::swapQWords(uint64_t* a, uint64_t* b, int count)
{
    for (int i = 0; i < count; ++i)
        std::swap(a[i], *(b - i));
}

// ---- Sign changes ----

int SSE_Diff16ByteSigns_prefetch_SYSV(const uint8_t* p, int last, const void* prefetch)
{
    _mm_prefetch(static_cast<const char*>(prefetch), _MM_HINT_T0);
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // The shifted copy must not read past the row's last block: that byte may lie past the buffer.
    const __m128i shifted = last ? _mm_srli_si128(v, 1) : _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    // The XOR has its top bit set where two neighbours differ in theirs, and movemask collects
    // those bits: 127 beside 128 gives 0xFF and a set bit, 128 beside 200 gives 0x48 and a clear
    // one. With last set, the shift brings in a zero byte, so bit 15 is then the top bit of p[15]
    // itself.
    return _mm_movemask_epi8(_mm_xor_si128(v, shifted));
}

int rasterref::diff16ByteSigns(const uint8_t* p, int last)
{
    int mask = 0;
    for (int k = 0; k < 16; ++k) {
        const uint8_t next = k < 15 ? p[k + 1] : (last ? 0 : p[16]);
        if ((p[k] ^ next) & 0x80)
            mask |= 1 << k;
    }
    return mask;
}

// ---- Threshold to bits ----

void SSE_Plane1FromPlane8_SYSV(const uint8_t* src, uint8_t* dst, int byteCount, uint32_t pattern, uint8_t inverted)
{
    const __m128i q = _mm_set1_epi32(int(pattern));
    const __m128i full = _mm_set1_epi8(char(0xFF));
    // Only the low 16 bits are flipped, as movemask yields 16 bits per block.
    const uint32_t flip = inverted ? 0xFFFFu : 0u;
    // 32 source bytes become 4 result bytes, hence the offset i / 8. src must be 16-byte aligned
    // for the loads; dst need not be, as it is written with memcpy.
    for (int i = 0; i + 32 <= byteCount; i += 32) {
        __m128i lo = _mm_load_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i hi = _mm_load_si128(reinterpret_cast<const __m128i*>(src + i + 16));
        uint16_t w[2];
        // The saturating add stops at 255 instead of wrapping, so comparing with 255 is the
        // threshold test: with q = 127, byte 128 gives 255 and sets its bit, byte 127 gives 254
        // and does not.
        w[0] = uint16_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_adds_epu8(lo, q), full))) ^ flip);
        w[1] = uint16_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_adds_epu8(hi, q), full))) ^ flip);
        std::memcpy(dst + i / 8, w, 4);
    }
}

void rasterref::plane1FromPlane8(const uint8_t* src, uint8_t* dst, int byteCount, uint32_t pattern, uint8_t inverted)
{
    const int q = int(pattern & 0xFF);
    for (int i = 0; i + 32 <= byteCount; i += 32) {
        for (int j = 0; j < 32; j += 8) {
            uint8_t bits = 0;
            for (int k = 0; k < 8; ++k) {
                // The sum is an int and cannot wrap, which makes >= 255 match the saturating add
                // of the vector version.
                bool set = src[i + j + k] + q >= 255;
                if (set != (inverted != 0))
                    bits |= uint8_t(1 << k);
            }
            dst[(i + j) / 8] = bits;
        }
    }
}

// ---- Block summary ----

void SSE_Plane1MakeMinimap_8x1_SYSV(const uint8_t* src, uint8_t* dst, int rowBytes, unsigned groups)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi8(char(0xFF));
    const __m128i mid = _mm_set1_epi8(char(0x80));
    for (unsigned g = 0; g < groups; ++g) {
        const uint8_t* s = src + 16 * size_t(g);
        // OR starts from all zeros and AND from all ones, the values that leave the first row
        // unchanged.
        __m128i orv = zero;
        __m128i andv = ones;
        for (int r = 0; r < 16; ++r) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + ptrdiff_t(r) * rowBytes));
            orv = _mm_or_si128(orv, v);
            andv = _mm_and_si128(andv, v);
        }
        // The compares give 0xFFFF or 0 per word. Read as signed, these are -1 and 0, which the
        // saturating pack keeps as 0xFF and 0, one byte per word in the low half.
        __m128i empty = _mm_packs_epi16(_mm_cmpeq_epi16(orv, zero), zero);
        __m128i full = _mm_packs_epi16(_mm_cmpeq_epi16(andv, ones), zero);
        // Words that are not empty get 0x80, and full ones are ORed with 0xFF on top. A column
        // whose only set bit is in one row has a non-zero OR and an AND of 0, so it gives 128.
        __m128i out = _mm_or_si128(full, _mm_andnot_si128(empty, mid));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 8 * size_t(g)), out);
    }
}

void rasterref::plane1MakeMinimap8x1(const uint8_t* src, uint8_t* dst, int rowBytes, unsigned groups)
{
    for (unsigned g = 0; g < groups; ++g) {
        for (int j = 0; j < 8; ++j) {
            uint16_t orw = 0, andw = 0xFFFF;
            for (int r = 0; r < 16; ++r) {
                uint16_t w;
                std::memcpy(&w, src + 16 * size_t(g) + ptrdiff_t(r) * rowBytes + 2 * j, 2);
                orw |= w;
                andw &= w;
            }
            dst[8 * g + j] = orw == 0 ? 0 : (andw == 0xFFFF ? 255 : 128);
        }
    }
}

// ---- Bitwise combination ----

void SSE_Plane1BitwiseOp_SYSV(int op, uint8_t* a, const uint8_t* b, const uint8_t* c, unsigned byteCount)
{
    if (op < BitwiseCopy || op > BitwiseNot)
        return;
    const __m128i ones = _mm_set1_epi8(char(0xFF));
    // A byteCount of 40 processes 64 bytes, so the buffers must reach up to the next multiple of
    // 32.
    for (unsigned i = 0; i < byteCount; i += 32) {
        for (unsigned h = 0; h < 32; h += 16) {
            __m128i* pa = reinterpret_cast<__m128i*>(a + i + h);
            // Codes 1 to 8 all use b, so it is loaded up front; c is touched only inside the two
            // cases that need it.
            const __m128i vb = _mm_load_si128(reinterpret_cast<const __m128i*>(b + i + h));
            __m128i r;
            switch (op) {
            case BitwiseCopy:
                r = vb;
                break;
            case BitwiseAnd:
                r = _mm_and_si128(_mm_load_si128(pa), vb);
                break;
            case BitwiseXor:
                r = _mm_xor_si128(_mm_load_si128(pa), vb);
                break;
            case BitwiseAndBC:
                r = _mm_and_si128(vb, _mm_load_si128(reinterpret_cast<const __m128i*>(c + i + h)));
                break;
            case BitwiseCAndNotAB:
                // andnot complements its first operand, so a AND b goes first and c second;
                // swapping them would give a different operation.
                r = _mm_andnot_si128(
                    _mm_and_si128(_mm_load_si128(pa), vb), _mm_load_si128(reinterpret_cast<const __m128i*>(c + i + h)));
                break;
            case BitwiseOr:
                r = _mm_or_si128(_mm_load_si128(pa), vb);
                break;
            case BitwiseOrNot:
                r = _mm_or_si128(_mm_load_si128(pa), _mm_xor_si128(vb, ones));
                break;
            default:
                r = _mm_xor_si128(vb, ones);
                break; // BitwiseNot
            }
            _mm_store_si128(pa, r);
        }
    }
}

void rasterref::plane1BitwiseOp(int op, uint8_t* a, const uint8_t* b, const uint8_t* c, unsigned byteCount)
{
    if (op < BitwiseCopy || op > BitwiseNot)
        return;
    // Rounds up as the vector loop does, 40 to 64, so both versions change the same bytes.
    const unsigned n = (byteCount + 31) & ~31u;
    for (unsigned i = 0; i < n; ++i)
        a[i] = bitwiseByte(op, a[i], b[i], (op == BitwiseAndBC || op == BitwiseCAndNotAB) ? c[i] : 0);
}
