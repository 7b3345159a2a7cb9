#pragma once
// Numbers as G-code text, both ways, without the C locale and without temporary strings.
//
// Writers append to a QByteArray: appendInt in decimal, appendFloat3/4/5 with exactly 3, 4 or 5
// decimals (trailing zeros kept, "-" only when the rounded value is not zero). The scaled value is
// formed in single precision, so the text reproduces x only while |x * 10^k| < 2^24; |x * 10^k| must
// stay below 10^15. Non-finite values are written as "nan", "inf" or "-inf".
//
// Readers work on raw zero-terminated text. parseFloat of the slicer's build never reads an exponent:
// an "E" or "e" after a number starts the next word ("X1.5E2" is X 1.5 and E 2). The printer host's
// build applies an exponent ("1.5E2" is 150). Both produce the correctly rounded value of the text.

#include <QByteArray>

#include <cstdint>
#include <cstring>

// Digit tables: built once before main (the module's static initialiser), read-only afterwards.
extern uint32_t _intToStrTable[1000]; // byte 0 filler, bytes 1..3 the digits of v (000..999)
extern bool _intToStrTableValid;
extern float bcdFloat_tables[19456];

void init_intToStrTable();
// Builds bcdFloat_tables and runs the self-test of parseFloatBCD; a failure raises an internal error.
void init_bcdFloat_tables();
// The self-test of parseFloat; a failure raises "_testParseFloat() FAILED".
void testParseFloat();

void appendInt(QByteArray& out, int value);
void appendFloat3(QByteArray& out, float value);
// The text of appendInt and of appendFloat3/4/5 (scale 10^decimals) written at dst, for a caller that
// builds a whole line before appending it; returns the end. They write at most maxNumberText bytes.
constexpr int maxNumberText = 24;
char* writeInt(char* dst, int value);
char* writeFixed(char* dst, float x, float scale, int decimals);
void appendFloat4(QByteArray& out, float value);
void appendFloat5(QByteArray& out, float value);

// Skips blanks and tabs, reads a number and moves the cursor past the run of digits, signs and points
// that holds it. Slicer build: false (cursor on the first non-blank, out 0) when no number stands there.
// Host build: false only when the text ends before a non-blank; otherwise true, out 0 without a number.
bool parseFloat(const char*& cursor, float& out);

// digits holds digit values 0..9 (not characters): nInt integer digits, one skipped byte (the point's
// place), then nFrac fraction digits. Counts above 7 give NaN. Reads up to two bytes past the last digit.
float parseFloatBCD(const uint8_t* digits, int nInt, int nFrac);

// The exact decimal value m / 10^k (m < 10^15, 0 <= k <= 15) rounded as parseFloat of this build rounds
// the same text; text points at the number's first digit or point and is read only for mantissas
// above 2^24 in the slicer's build. Lets the learned line patterns agree with the full parser bit for bit.
float decimalToFloatSlow(const char* text);
extern const float kStrNumPow10f[11];
extern const double kStrNumPow10d[23];

#ifndef ZV_HOST
inline float decimalToFloat(uint64_t m, int k, const char* text)
{
    // Both operands are exact in single precision, so the quotient is the correctly rounded value that
    // the full parser reads from the same text.
    if (m <= (uint64_t(1) << 24) && k <= 10)
        return float(m) / kStrNumPow10f[k];
    // In double both are exact too, and the quotient q is the decimal correctly rounded to double. Every
    // halfway point between two floats is a double, so rounding q to float gives the decimal's correctly
    // rounded float unless q is such a point itself (its 29 bits below single precision read 1000...).
    if (m < (uint64_t(1) << 53) && k <= 22) {
        const double q = double(m) / kStrNumPow10d[k];
        uint64_t bits;
        std::memcpy(&bits, &q, sizeof bits);
        if ((bits & ((uint64_t(1) << 29) - 1)) != (uint64_t(1) << 28))
            return float(q);
    }
    return decimalToFloatSlow(text);
}
#else
inline float decimalToFloat(uint64_t m, int k, const char*)
{
    // m < 2^53 and 10^k exact: the double quotient is the value the host's reader rounds to float.
    return float(double(m) / kStrNumPow10d[k]);
}
#endif
