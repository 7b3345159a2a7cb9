/*
 * Computes small geometry tests four floats at a time: tour exchange, face bounds, octree cells,
 * ray-box overlap and vertex search. Results agree between the vector and scalar forms only while
 * operand order, rounding order and saturation steps match, so a change to one form has to be
 * mirrored in the other. The kernels keep no state between calls; the vertex search instead needs
 * its patterns built by the init function before either match function runs.
 */
#include "common/geomkernels.h"

#include <immintrin.h>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// The scalar twins follow the SSE operations exactly: minps/maxps return the second operand when
// either is NaN, cvttps gives INT_MIN for NaN and out-of-range values.
inline float mn(float a, float b) { return a < b ? a : b; }

inline float mx(float a, float b) { return a > b ? a : b; }

inline int32_t cvtt(float v)
{
    // The lower bound is the next float below -2^31, so -2^31 itself still converts. Writing the
    // range test negated also sends NaN to INT_MIN, since its comparisons are false.
    if (!(v > -2147483904.0f && v < 2147483648.0f))
        return INT_MIN;
    return int32_t(v);
}

inline int8_t sat8(int32_t v)
{
    // Clamps in two stages like the 32-to-16 and 16-to-8 bit packs: 40000 becomes 32767, then 127.
    const int32_t s16 = v < -32768 ? -32768 : (v > 32767 ? 32767 : v);
    return int8_t(s16 < -128 ? -128 : (s16 > 127 ? 127 : s16));
}

// Records may sit at any byte address: copy them out instead of dereferencing.
inline void load(float* dst, const void* src, int n) { std::memcpy(dst, src, size_t(n) * sizeof(float)); }

inline float len2d(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

// The four side lengths of the exchange test, in the SSE lane order.
__attribute__((target("sse3"))) inline __m128 butterflySides(const float* a, const float* b)
{
    const __m128 va = _mm_loadu_ps(a); // a0x a0y a1x a1y
    const __m128 vb = _mm_loadu_ps(b); // b0x b0y b1x b1y
    // (a0 − a1, b1 − b0) and (a0 − b0, b1 − a1)
    const __m128 d1
        = _mm_sub_ps(_mm_shuffle_ps(va, vb, _MM_SHUFFLE(3, 2, 1, 0)), _mm_shuffle_ps(va, vb, _MM_SHUFFLE(1, 0, 3, 2)));
    const __m128 d2
        = _mm_sub_ps(_mm_shuffle_ps(va, vb, _MM_SHUFFLE(3, 2, 1, 0)), _mm_shuffle_ps(vb, va, _MM_SHUFFLE(3, 2, 1, 0)));
    // The horizontal add joins neighbouring lanes, turning each squared x, y pair into one squared
    // length.
    const __m128 s = _mm_hadd_ps(_mm_mul_ps(d1, d1), _mm_mul_ps(d2, d2));
    return _mm_sqrt_ps(s); // |a0−a1|, |b1−b0|, |a0−b0|, |b1−a1|
}

// The attribute enables the SSE3 horizontal add for this function; nothing here checks the
// processor for it.
__attribute__((target("sse3"))) inline bool butterflyShorter(const float* a, const float* b)
{
    const __m128 l = butterflySides(a, b);
    // For a = (0,0),(10,0) and b = (0,1),(10,1) the current sum is 10 + 10 = 20 and the exchanged
    // one 1 + 1 = 2, so the exchange wins.
    const __m128 sums = _mm_hadd_ps(l, l); // current, exchanged, current, exchanged
    const __m128 exch = _mm_shuffle_ps(sums, sums, _MM_SHUFFLE(1, 1, 1, 1));
    // The comparison is strict, so equal lengths report no gain. Only bit 0 counts: the upper
    // lanes are copied from exch and their signs mean nothing.
    return (_mm_movemask_ps(_mm_cmplt_ss(exch, sums)) & 1) != 0; // NaN: false
}

} // namespace

int vDistButterfly_SYSV(const float* a, const float* b) { return butterflyShorter(a, b) ? -1 : 0; }

int vDistButterfly_ref(const float* pa, const float* pb)
{
    float a[4], b[4];
    load(a, pa, 4);
    load(b, pb, 4);
    const float l0 = len2d(a[0] - a[2], a[1] - a[3]);
    const float l1 = len2d(b[2] - b[0], b[3] - b[1]);
    const float l2 = len2d(a[0] - b[0], a[1] - b[1]);
    const float l3 = len2d(b[2] - a[2], b[3] - a[3]);
    return (l2 + l3) < (l0 + l1) ? -1 : 0;
}

int vDistButterfly_2x_b_SYSV(const float* a, const float* b, const float* c)
{
    // c is tested first and returns at once, so b is not read when c already shortens, even if b
    // would shorten more.
    if (butterflyShorter(a, c))
        return 2;
    return butterflyShorter(a, b) ? 1 : 0;
}

int vDistButterfly_2x_b_ref(const float* a, const float* b, const float* c)
{
    if (vDistButterfly_ref(a, c))
        return 2;
    return vDistButterfly_ref(a, b) ? 1 : 0;
}

void SSE_Face_BB_Normal_SYSV(const void* begin, const void* end, size_t stride, float* out)
{
    const char* p = static_cast<const char*>(begin);
    const char* e = static_cast<const char*>(end);
    if (p >= e) {
        std::memset(out, 0, 7 * sizeof(float));
        return;
    }
    const float* f = reinterpret_cast<const float*>(p);
    // Each record is loaded whole, 48 bytes, so the last one below end must be complete. The
    // normal is reduced along with the vertices, which saves masking it out.
    __m128 mn0 = _mm_loadu_ps(f), mn1 = _mm_loadu_ps(f + 4), mn2 = _mm_loadu_ps(f + 8);
    __m128 mx0 = mn0, mx1 = mn1, mx2 = mn2;
    // The stride must not be zero, or the loop would never reach the end.
    for (p += stride; p < e; p += stride) {
        f = reinterpret_cast<const float*>(p);
        const __m128 r0 = _mm_loadu_ps(f), r1 = _mm_loadu_ps(f + 4), r2 = _mm_loadu_ps(f + 8);
        // The accumulator stays the first operand. A NaN in a record therefore replaces it, and
        // the next ordinary number replaces the NaN, dropping earlier minima; swapping the
        // operands would change that result.
        mn0 = _mm_min_ps(mn0, r0);
        mn1 = _mm_min_ps(mn1, r1);
        mn2 = _mm_min_ps(mn2, r2);
        mx0 = _mm_max_ps(mx0, r0);
        mx1 = _mm_max_ps(mx1, r1);
        mx2 = _mm_max_ps(mx2, r2);
    }
    // Lanes 0-2 hold vertex 0, lanes 3-5 vertex 1, lanes 6-8 vertex 2.
    auto gather = [](__m128 l0, __m128 l1, __m128 l2, __m128& v0, __m128& v1, __m128& v2) {
        v0 = l0; // f0 f1 f2 f3
        v1 = _mm_shuffle_ps(
            _mm_shuffle_ps(l0, l1, _MM_SHUFFLE(1, 0, 3, 3)), l1, _MM_SHUFFLE(2, 1, 2, 0)); // f3 f4 f5 f6
        v2 = _mm_shuffle_ps(l1, l2, _MM_SHUFFLE(1, 0, 3, 2)); // f6 f7 f8 f9
    };
    __m128 a0, a1, a2, b0, b1, b2;
    gather(mn0, mn1, mn2, a0, a1, a2);
    gather(mx0, mx1, mx2, b0, b1, b2);
    const __m128 lo = _mm_min_ps(_mm_min_ps(a0, a1), a2);
    const __m128 hi = _mm_max_ps(_mm_max_ps(b0, b1), b2);
    // This store must come first: its fourth lane lands in out[3], where max x belongs, and the
    // next store puts that right.
    _mm_storeu_ps(out, lo);
    _mm_storeu_ps(out + 3, hi); // overwrites the fourth float of the minimum
}

void SSE_Face_BB_Normal_ref(const void* begin, const void* end, size_t stride, float* out)
{
    const char* p = static_cast<const char*>(begin);
    const char* e = static_cast<const char*>(end);
    if (p >= e) {
        std::memset(out, 0, 7 * sizeof(float));
        return;
    }
    float lo[12], hi[12];
    std::memcpy(lo, p, sizeof lo);
    std::memcpy(hi, p, sizeof hi);
    for (p += stride; p < e; p += stride) {
        float r[12];
        std::memcpy(r, p, sizeof r);
        for (int k = 0; k < 12; ++k) {
            lo[k] = mn(lo[k], r[k]);
            hi[k] = mx(hi[k], r[k]);
        }
    }
    for (int k = 0; k < 3; ++k) {
        out[k] = mn(mn(lo[k], lo[3 + k]), lo[6 + k]);
        out[3 + k] = mx(mx(hi[k], hi[3 + k]), hi[6 + k]);
    }
    out[6] = mx(mx(hi[3], hi[6]), hi[9]); // the fourth lane of the maximum, as the SSE form leaves it
}

void SSE_OctTreeNodeOfFace_SYSV(const float* face, OctTreeParams* params)
{
    const __m128 off = _mm_loadu_ps(params->offset);
    const __m128 sc = _mm_loadu_ps(params->scale);
    // Loading four floats per vertex takes in one float beyond it, so the record must hold at
    // least ten. The zero fourth scale turns that extra lane into 0 for finite input.
    const __m128i c0 = _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_loadu_ps(face), off), sc));
    const __m128i c1 = _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_loadu_ps(face + 3), off), sc));
    const __m128i c2 = _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_loadu_ps(face + 6), off), sc));
    // A bit is set where the vertices' cells differ; zero means all three share the cell on that
    // axis. Cells 5, 5, 4 give (5^5)|(5^4) = 1.
    const __m128i d = _mm_or_si128(_mm_xor_si128(c0, c1), _mm_xor_si128(c1, c2));
    // Saturation keeps a non-zero disagreement non-zero: 256 becomes 127, whereas cutting to the
    // low byte would give 0.
    const __m128i w16 = _mm_packs_epi32(c0, d);
    const __m128i b8 = _mm_packs_epi16(w16, w16);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(params->result), b8);
}

void SSE_OctTreeNodeOfFace_ref(const float* record, OctTreeParams* params)
{
    float face[10];
    load(face, record, 10);
    int32_t c[3][4];
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 4; ++k)
            c[v][k] = cvtt((face[3 * v + k] + params->offset[k]) * params->scale[k]);
    for (int k = 0; k < 4; ++k) {
        params->result[k] = sat8(c[0][k]);
        params->result[4 + k] = sat8((c[0][k] ^ c[1][k]) | (c[1][k] ^ c[2][k]));
    }
}

int SSE_intersect_BB_Ray_SYSV(const float* box, const float* ray)
{
    const __m128 bmin = _mm_loadu_ps(box);
    const __m128 bmax = _mm_loadu_ps(box + 3);
    const __m128 o = _mm_loadu_ps(ray);
    const __m128 inv = _mm_loadu_ps(ray + 4);
    // A negative direction makes the far plane come first, so the minimum and maximum below sort
    // each pair. For a slab 1..2, origin 0 and inverse -1, the distances -1 and -2 sort to -2..-1,
    // and the negative far end is a miss.
    const __m128 t0 = _mm_mul_ps(_mm_sub_ps(bmin, o), inv);
    const __m128 t1 = _mm_mul_ps(_mm_sub_ps(bmax, o), inv);
    const __m128 tmin = _mm_min_ps(t0, t1);
    const __m128 tmax = _mm_max_ps(t0, t1);
    const __m128 nearV = _mm_max_ss(_mm_max_ss(tmin, _mm_shuffle_ps(tmin, tmin, _MM_SHUFFLE(1, 1, 1, 1))),
        _mm_shuffle_ps(tmin, tmin, _MM_SHUFFLE(2, 2, 2, 2)));
    const __m128 farV = _mm_min_ss(_mm_min_ss(tmax, _mm_shuffle_ps(tmax, tmax, _MM_SHUFFLE(1, 1, 1, 1))),
        _mm_shuffle_ps(tmax, tmax, _MM_SHUFFLE(2, 2, 2, 2)));
    // cmplt is false for NaN, so undefined slabs count as a hit.
    const __m128 missV = _mm_or_ps(_mm_cmplt_ss(farV, _mm_setzero_ps()), _mm_cmplt_ss(farV, nearV));
    const bool miss = (_mm_movemask_ps(missV) & 1) != 0;
    return miss ? -1 : 0;
}

int SSE_intersect_BB_Ray_ref(const float* pbox, const float* pray)
{
    float box[6], ray[8];
    load(box, pbox, 6);
    load(ray, pray, 8);
    float tmin[3], tmax[3];
    for (int k = 0; k < 3; ++k) {
        const float t0 = (box[k] - ray[k]) * ray[4 + k];
        const float t1 = (box[3 + k] - ray[k]) * ray[4 + k];
        tmin[k] = mn(t0, t1);
        tmax[k] = mx(t0, t1);
    }
    // The nesting follows the vector form, because with a NaN the outcome depends on operand
    // order.
    const float nearT = mx(mx(tmin[0], tmin[1]), tmin[2]);
    const float farT = mn(mn(tmax[0], tmax[1]), tmax[2]);
    return (farT < 0 || farT < nearT) ? -1 : 0;
}

void SSE_matchV3Ds_init_SYSV(MatchV3DsPatterns& patterns, const uint16_t* v)
{
    uint8_t rep[24];
    for (int i = 0; i < 4; ++i)
        std::memcpy(rep + 6 * i, v, 6);
    // Blocks start at bytes 0, 16, 32, 48 and so on, which modulo the 6-byte vertex is 0, 4, 2 and
    // then repeats. Three phases thus serve all six blocks.
    std::memcpy(patterns.p0, rep, 16);
    std::memcpy(patterns.p4, rep + 4, 16);
    std::memcpy(patterns.p2, rep + 2, 16);
}

unsigned SSE_matchV3Ds2_SYSV(const MatchV3DsPatterns& patterns, const void* p)
{
    const __m128i* b = static_cast<const __m128i*>(p);
    // Address arithmetic only: a prefetch never faults.
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) - 96), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) - 32), _MM_HINT_T0);
    // These are aligned loads, so both the patterns and p must lie on 16-byte boundaries or the
    // load faults.
    const __m128i q0 = _mm_load_si128(reinterpret_cast<const __m128i*>(patterns.p0));
    const __m128i q4 = _mm_load_si128(reinterpret_cast<const __m128i*>(patterns.p4));
    const __m128i q2 = _mm_load_si128(reinterpret_cast<const __m128i*>(patterns.p2));
    // Every 6-byte vertex wholly contains one aligned 32-bit word: x, y for even positions, y, z
    // for odd ones. An equal vertex therefore always sets bits, but a hit may prove only two
    // coordinates, so candidates need a full comparison.
    __m128i m = _mm_cmpeq_epi32(_mm_load_si128(b), q0);
    m = _mm_or_si128(m, _mm_cmpeq_epi32(_mm_load_si128(b + 1), q4));
    m = _mm_or_si128(m, _mm_cmpeq_epi32(_mm_load_si128(b + 2), q2));
    m = _mm_or_si128(m, _mm_cmpeq_epi32(_mm_load_si128(b + 3), q0));
    m = _mm_or_si128(m, _mm_cmpeq_epi32(_mm_load_si128(b + 4), q4));
    m = _mm_or_si128(m, _mm_cmpeq_epi32(_mm_load_si128(b + 5), q2));
    // The blocks were merged with OR, so the mask tells the word column but not the block: a match
    // in word 2 of any block gives 0x0F00.
    return unsigned(_mm_movemask_epi8(m));
}

unsigned SSE_matchV3Ds2_ref(const MatchV3DsPatterns& patterns, const void* p)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(p);
    const uint8_t* pattern[6] = {patterns.p0, patterns.p4, patterns.p2, patterns.p0, patterns.p4, patterns.p2};
    unsigned mask = 0;
    for (int k = 0; k < 6; ++k)
        for (int j = 0; j < 4; ++j)
            if (std::memcmp(bytes + 16 * k + 4 * j, pattern[k] + 4 * j, 4) == 0)
                mask |= 0xFu << (4 * j);
    return mask;
}
