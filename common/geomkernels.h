#pragma once
// Hand-written SSE kernels for geometry code: the 2-opt exchange test of tool-path ordering, the
// bounding box of a face array, the octree cell of a triangle, a ray-box slab test and the search
// for an equal quantised vertex in a GPU mesh block.
//
// Callers use the _SYSV entries. Each kernel also has a plain scalar twin (suffix _ref) that gives
// the same results bit for bit; the tests use it as the oracle.
//
// Records (32-bit floats unless said otherwise, none needs alignment unless said so):
// - point pair: x0, y0, x1, y1;
// - face record: vertex 0, 1, 2 (x, y, z each), then the flat normal: twelve floats, the in-memory
//   layout of the mesh's Face, one right after the other in a face array;
// - box: min x, y, z, max x, y, z (the slab test reads one float more and ignores it);
// - ray: origin x, y, z, w, then 1/dx, 1/dy, 1/dz, w (w unused);
// - octree parameters: offset (4 floats), scale (4 floats), 8 result bytes;
// - quantised vertex: three 16-bit coordinates (6 bytes), packed one after another.

#include <cstddef>
#include <cstdint>

// -1 (all bits) when exchanging the pairs shortens the tour:
// |a0 − b0| + |a1 − b1| < |a0 − a1| + |b0 − b1| (two square roots per side, then the sums), else 0.
int vDistButterfly_SYSV(const float* a, const float* b);
int vDistButterfly_ref(const float* a, const float* b);
// 2 when the exchange of a with c shortens (whatever b gives), 1 when only that with b does, else 0.
int vDistButterfly_2x_b_SYSV(const float* a, const float* b, const float* c);
int vDistButterfly_2x_b_ref(const float* a, const float* b, const float* c);

// Box of the vertices of the face records at begin, begin + stride, ... below end. Writes seven
// floats: min x, y, z, max x, y, z and one of no meaning. begin >= end writes seven zeros.
void SSE_Face_BB_Normal_SYSV(const void* begin, const void* end, size_t stride, float* out);
void SSE_Face_BB_Normal_ref(const void* begin, const void* end, size_t stride, float* out);

struct OctTreeParams
{
    float offset[4]; // the fourth is 0
    float scale[4]; // the fourth is 0
    int8_t result[8]; // cell of vertex 0 (x, y, z, -), then the per-axis disagreement (x, y, z, -)
};
static_assert(sizeof(OctTreeParams) == 40, "octree parameter block is 40 bytes");

// Cell c = truncate((v + offset) · scale) per vertex; the result holds c of vertex 0 and
// (c0 XOR c1) OR (c1 XOR c2), both narrowed to bytes with signed saturation.
void SSE_OctTreeNodeOfFace_SYSV(const float* face, OctTreeParams* params);
void SSE_OctTreeNodeOfFace_ref(const float* face, OctTreeParams* params);

// 0 when the half-line from the origin meets the box (an origin inside counts), -1 when it misses.
// Comparisons with NaN count as false and so give a hit.
int SSE_intersect_BB_Ray_SYSV(const float* box, const float* ray);
int SSE_intersect_BB_Ray_ref(const float* box, const float* ray);

// The comparison patterns of one quantised vertex, carried explicitly from init to the matches so
// that several threads can search at once.
struct alignas(16) MatchV3DsPatterns
{
    uint8_t p0[16]; // the vertex repeated, from byte 0
    uint8_t p4[16]; // from byte 4
    uint8_t p2[16]; // from byte 2
};
void SSE_matchV3Ds_init_SYSV(MatchV3DsPatterns& patterns, const uint16_t* v);
// p: a 16-byte aligned address of 16 packed vertices (96 bytes). Bits 4j..4j+3 of the result are
// set when 32-bit word j of any of the six 16-byte blocks equals the pattern for that block. A zero
// result proves that none of the 16 vertices equals v; a non-zero one only names candidates.
// Prefetches the 96 bytes before p, which the caller searching backwards tests next.
unsigned SSE_matchV3Ds2_SYSV(const MatchV3DsPatterns& patterns, const void* p);
unsigned SSE_matchV3Ds2_ref(const MatchV3DsPatterns& patterns, const void* p);
