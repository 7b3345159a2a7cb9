#pragma once
// The raster and memory kernels: the tight inner loops of the raster planes, the contour tracer and
// the worker pool's busy wait. Each works 16 or 32 bytes at a time with no tail handling; callers size
// and align their buffers for them (the planes keep 16-byte aligned data and 16-byte rounded sizes).
//
// Only the *_SYSV entries are called by the program. Every SIMD kernel has a plain scalar twin in the
// namespace rasterref with the same contract, used by the tests to check the vector code.

#include <cstdint>

// The operation code of Plane1::bitwiseOp and of its kernel; a is the result, b and c the operands.
enum BitwiseOp : int {
    BitwiseNone = 0,
    BitwiseCopy = 1, // a = b
    BitwiseAnd = 2, // a = a AND b
    BitwiseXor = 3, // a = a XOR b
    BitwiseAndBC = 4, // a = b AND c
    BitwiseCAndNotAB = 5, // a = c AND NOT (a AND b)
    BitwiseOr = 6, // a = a OR b
    BitwiseOrNot = 7, // a = a OR NOT b
    BitwiseNot = 8, // a = NOT b
};

// One byte of a mask operation; c is the third operand of the three-operand forms.
inline uint8_t bitwiseByte(int op, uint8_t a, uint8_t b, uint8_t c)
{
    switch (op) {
    case BitwiseCopy:
        return b;
    case BitwiseAnd:
        return a & b;
    case BitwiseXor:
        return a ^ b;
    case BitwiseAndBC:
        return b & c;
    case BitwiseCAndNotAB:
        return c & uint8_t(~(a & b));
    case BitwiseOr:
        return a | b;
    case BitwiseOrNot:
        return a | uint8_t(~b);
    case BitwiseNot:
        return uint8_t(~b);
    default:
        return a;
    }
}

// count rounds of 16 no-operation instructions; touches no memory. A negative int passed here counts as a
// large unsigned number.
void ASM_nops_SYSV(unsigned count);

// Sets bytes to the low 8 bits of value with 16-byte stores. dst is first rounded down to a multiple of
// 16 and byteCount down to a multiple of 16; nothing happens when that leaves 0 (or less).
void SSE_fastMemset16_SYSV(void* dst, int value, int byteCount);

// Swaps the 8-byte word at a + 8i with the one at b - 8i for i = 0 .. count - 1. With a the first and b
// the last element of an array of 8-byte items and count half its length, it reverses the array.
void sseSwapQWords_SYSV(uint64_t* a, uint64_t* b, int count);

// Bit k of the result is set when p[k] and p[k + 1] lie on different sides of 128, k = 0 .. 15; p[16] is
// the next block's first byte, or 0 when last is non-zero (p[16] is then not read). p is 16-byte
// aligned. prefetch is only a hint and may be any address.
int SSE_Diff16ByteSigns_prefetch_SYSV(const uint8_t* p, int last, const void* prefetch);

// One bit per source byte, set when byte + q saturates at 255 (byte >= 255 - q), complemented when
// inverted; written as 16-bit little-endian words, least significant bit first. pattern holds q in each
// of its four bytes. byteCount is a positive multiple of 32 (a remainder below 32 is not converted).
void SSE_Plane1FromPlane8_SYSV(const uint8_t* src, uint8_t* dst, int byteCount, uint32_t pattern, uint8_t inverted);

// For each group g: the 16-byte columns at src + 16g + r * rowBytes, r = 0 .. 15, summarised word by
// word into 8 bytes at dst + 8g: 0 when the OR of the 16 words is 0, 255 when their AND is 0xFFFF, 128
// otherwise. No alignment needed.
void SSE_Plane1MakeMinimap_8x1_SYSV(const uint8_t* src, uint8_t* dst, int rowBytes, unsigned groups);

// a = op(a, b, c) byte by byte in 32-byte steps, so byteCount is rounded up to 32. a, b and c are
// 16-byte aligned; c is read only by codes 4 and 5; other codes than 1..8 change nothing.
void SSE_Plane1BitwiseOp_SYSV(int op, uint8_t* a, const uint8_t* b, const uint8_t* c, unsigned byteCount);

namespace rasterref {
void fastMemset16(void* dst, int value, int byteCount);
void swapQWords(uint64_t* a, uint64_t* b, int count);
int diff16ByteSigns(const uint8_t* p, int last);
void plane1FromPlane8(const uint8_t* src, uint8_t* dst, int byteCount, uint32_t pattern, uint8_t inverted);
void plane1MakeMinimap8x1(const uint8_t* src, uint8_t* dst, int rowBytes, unsigned groups);
void plane1BitwiseOp(int op, uint8_t* a, const uint8_t* b, const uint8_t* c, unsigned byteCount);
} // namespace rasterref
