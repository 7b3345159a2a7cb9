#pragma once
// Learned line shapes: the fast path of the G-code simulator.
//
// A shape is a G0/G1 line with every decimal digit replaced by "0": same letters, blanks, signs, points
// and terminator at the same places, numbers of the same widths. A line is compared with a shape by one
// SSE2 comparison per 16 bytes, which also leaves the line's digit values in the work area, so decoding
// is digit arithmetic from fixed places.
//
// Only lines that the full parser reads with the same result are learned: X, Y, Z, E or A, F words
// each at most once (not both E and A), every number with at least one digit and at most 7 integer and
// 7 fraction digits, no comment, checksum or other letter; in the host's build no number directly
// followed by an exponent letter.

#include "common/gcodestate.h"

#include <cstdint>
#include <cstring>

struct GCodeNumField
{
    int32_t pos = -1; // offset of the first digit (or the point) from the line's start; -1 absent
    int32_t intDigits = 0; // 0..7
    int32_t fracDigits = 0; // 0..7
    bool negative = false;
};

class GCodePattern
{
public:
    // Work-area layout, read by the kernel at fixed offsets.
    enum : int {
        kBlocks = 0, // int32: 16-byte blocks of the learned line, 0 = nothing learned
        kTailMask = 4, // int32: bits of the last block's bytes that lie beyond len
        kLowNibble = 16, // 16 x 0x0F
        kBias = 32, // 16 x 0xC6
        kLimit = 48, // 16 x 0xF6
        kTemplate = 64, // 64 bytes: the line with digits replaced by "0"
        kDigits = 128, // 64 bytes: low nibbles of the line last compared
        kWorkAreaSize = 192,
    };

    GCodePattern();
    explicit GCodePattern(const char* line);
    GCodePattern(const GCodePattern& other);
    GCodePattern& operator=(const GCodePattern& other);

    uint8_t* initWorkArea();
    // Learns the shape of the line (zero-terminated text with at least 64 readable bytes or a zero byte
    // before); false when the line cannot become a shape, and then nothing matches.
    bool build(const char* line);
    // Writes the numbers of the line last matched into the state; line is that line, whose digits are
    // read at the shape's places.
    void decode(bool relativeXYZ, bool relativeE, bool inches, GCodeState& state, const char* line) const;

    int blocks() const
    {
        int32_t b;
        std::memcpy(&b, workArea + kBlocks, 4);
        return b;
    }
    const uint8_t* digits() const { return workArea + kDigits; }

    int32_t len = 0; // bytes of the learned line including its terminator (at most 64)
    int32_t contentLen = 0; // without the terminator
    uint8_t storage[kWorkAreaSize + 16];
    uint8_t* workArea = nullptr; // 16-byte aligned start inside storage
    GCodeNumField xNum, yNum, zNum, eNum, fNum;
    bool hasF = false;
};

// 0xFFFF when the line has the work area's shape. Reads up to 64 bytes from line, writes the digits row.
int SSE_GCodePatternDetect(const char* line, const void* workArea);
// The same with the platform's standard calling convention (the only entry the simulator calls).
int SSE_GCodePatternDetect_SYSV(const char* line, const void* workArea);
// Plain C++ reference of the kernel, for the tests.
int GCodePatternDetect_scalar(const char* line, const void* workArea);
