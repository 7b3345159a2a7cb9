/*
 * Converts between numbers and decimal text through lookup tables instead of digit-by-digit
 * arithmetic. Writing splits an integer into groups of three digits, and fixed-point output scales
 * and rounds the float to an integer first, then opens a place for the point. Text is read with
 * std::from_chars, while separated digit bytes are read by adding a few table entries. A static
 * object at the end runs the reader's test and fills both tables, which the writers and
 * parseFloatBCD need before their first use.
 */
#include "common/strnum.h"

#include "common/utils.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

// Entry v holds four bytes in memory order: a zero filler and three ASCII digits, so entry 7 is 0,
// '0', '0', '7'.
uint32_t _intToStrTable[1000];
bool _intToStrTableValid = false;
float bcdFloat_tables[19456];

namespace {

// Offsets of the fourteen digit tables inside bcdFloat_tables.
enum : int {
    // One- and two-digit tables span 256 entries and three-digit ones 4096, the full ranges of
    // idx2 and idx3, so even an invalid digit stays inside its own table.
    T1 = 0, // d
    T1x01 = 256, // d * 0.1
    T1x1e6 = 512, // d * 1,000,000
    T1x1e_7 = 768, // d * 0.0000001
    T2 = 1024, // nn
    T2x001 = 1280, // nn * 0.01
    T2x100 = 1536, // nn * 100
    T2x1e_4 = 1792, // nn * 0.0001
    T2x1000 = 2048, // nn * 1000
    T2x1e_5 = 2304, // nn * 0.00001
    T3 = 2560, // nnn
    T3x0001 = 6656, // nnn * 0.001
    T3x1000 = 10752, // nnn * 1000
    T3x1e_6 = 14848, // nnn * 0.000001
};

} // namespace

// These powers are exact in their types: 10^10 is the last exact one in a float, 10^22 in a
// double.
const float kStrNumPow10f[11] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
const double kStrNumPow10d[23] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

namespace {

inline bool isNumberRunChar(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

// Writes b as decimal digits ending at end, at least minDigits of them (leading zeros up to that count).
inline char* writeDigits(uint64_t b, char* end, int minDigits)
{
    // Works from the right: 1234567 writes 567, 234 and 001, then the leading zeros are skipped.
    // Zero with minDigits 4 gives 000 and is padded to 0000. The buffer needs room for whole
    // groups plus one filler byte in front.
    char* w = end;
    do {
        uint32_t g = uint32_t(b % 1000);
        b /= 1000;
        w -= 4;
        std::memcpy(w, &_intToStrTable[g], 4); // the filler byte lands before the group and is overwritten
        ++w;
    } while (b);
    while (end - w > minDigits && *w == '0')
        ++w;
    while (end - w < minDigits)
        *--w = '0';
    return w;
}

char* writeFixedText(char* dst, float x, float scale, int decimals)
{
    // scale must be 10 to the power of decimals. With 1000 and 3, 1.5 becomes 1500 and then 1.500.
    // Halves round away from zero.
    float p = std::round(x * scale);
    if (!std::isfinite(p)) {
        const char* t = std::isnan(p) ? "nan" : (p < 0 ? "-inf" : "inf");
        const size_t n = std::strlen(t);
        std::memcpy(dst, t, n);
        return dst + n;
    }
    // Beyond 10^15 the text is out of range anyway; clamping keeps the conversion defined.
    if (std::fabs(p) > 9.0e18f)
        p = p < 0 ? -9.0e18f : 9.0e18f;
    // The clamp at 9.0e18 stays below 2^63, about 9.22e18, so neither the cast nor the negation
    // can overflow.
    int64_t r = int64_t(p);
    uint64_t b = r < 0 ? uint64_t(-r) : uint64_t(r);
    char buf[40];
    char* end = buf + sizeof(buf);
    // At least decimals + 1 digits leave one before the point: 5 with three decimals is 0005 and
    // becomes 0.005.
    char* w = writeDigits(b, end, decimals + 1);
    // Open the point's place: the integer digits move one to the left.
    std::memmove(w - 1, w, size_t(end - decimals - w));
    --w;
    end[-decimals - 1] = '.';
    // Tests the rounded integer, so -0.0004 with three decimals is written as 0.000 without a
    // minus.
    if (r < 0)
        *--w = '-';
    std::memcpy(dst, w, size_t(end - w));
    return dst + (end - w);
}

void appendFixed(QByteArray& out, float x, float scale, int decimals)
{
    char buf[maxNumberText];
    out.append(buf, int(writeFixedText(buf, x, scale, decimals) - buf));
}

inline uint32_t read32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline uint32_t idx2(const uint8_t* p)
{
    // Joins the low nibbles of two digit bytes into first + 16 * second; bytes 4, 2 give 36. The
    // read takes four bytes, so two more after the digits must be readable. Assumes little-endian
    // order.
    uint32_t v = read32(p);
    return (v & 0x0F) | ((v >> 4) & 0xF0);
}
inline uint32_t idx3(const uint8_t* p)
{
    // The index is first + 256 * second + 16 * third: 1, 2, 3 give 561. This nibble order needs
    // just one shift, and init_bcdFloat_tables must fill the tables in the same order. One byte
    // past the digits is read.
    uint32_t v = read32(p);
    return (v & 0xF0F) | ((v >> 12) & 0xF0);
}

} // namespace

void init_intToStrTable()
{
    if (_intToStrTableValid)
        return;
    for (int v = 0; v < 1000; ++v) {
        uint8_t b[4] = {0, uint8_t('0' + v / 100), uint8_t('0' + (v / 10) % 10), uint8_t('0' + v % 10)};
        std::memcpy(&_intToStrTable[v], b, 4);
    }
    _intToStrTableValid = true;
}

char* writeInt(char* dst, int value)
{
    if (value == 0) {
        *dst = '0';
        return dst + 1;
    }
    // Widened first, because the smallest int has no positive counterpart in 32 bits.
    int64_t v = value;
    uint64_t m = uint64_t(v < 0 ? -v : v);
    char buf[24];
    char* end = buf + sizeof(buf);
    char* w = writeDigits(m, end, 1);
    if (value < 0)
        *--w = '-';
    std::memcpy(dst, w, size_t(end - w));
    return dst + (end - w);
}

void appendInt(QByteArray& out, int value)
{
    char buf[maxNumberText];
    out.append(buf, int(writeInt(buf, value) - buf));
}

char* writeFixed(char* dst, float x, float scale, int decimals) { return writeFixedText(dst, x, scale, decimals); }

void appendFloat3(QByteArray& out, float value) { appendFixed(out, value, 1000.0f, 3); }
void appendFloat4(QByteArray& out, float value) { appendFixed(out, value, 10000.0f, 4); }
void appendFloat5(QByteArray& out, float value) { appendFixed(out, value, 100000.0f, 5); }

// The two programs read numbers apart. The slicer reads G-code written by slicers, where a letter E after a
// number is the extruder's word (X1.5E2 is X 1.5 and E 2), so no exponent is read; the printer host reads as
// the C library's atof does, exponent included. decimalToFloat (strnum.h) and the learned line patterns
// (gcodepattern.cpp) follow the reader of their build.
#ifndef ZV_HOST

bool parseFloat(const char*& cursor, float& out)
{
    // On success the cursor moves behind the whole run of digits, signs and points; on failure it
    // stays at the first non-blank character and out is 0. From 1.5E2 this reads 1.5 and stops at
    // the E.
    const char* p = cursor;
    while (*p == ' ' || *p == '\t')
        ++p;
    cursor = p;
    out = 0;
    const char* runEnd = p;
    while (isNumberRunChar(*runEnd))
        ++runEnd;
    const char* s = p;
    // from_chars accepts no plus, so it is skipped here. Without the check after it, +-5 would
    // pass as -5.
    if (*s == '+') {
        ++s;
        if (*s == '-')
            return false;
    }
    // Only the digits, the point and a leading minus form the number: an exponent letter after it is
    // the next word, never part of this one.
    float v = 0;
    auto res = std::from_chars(s, runEnd, v, std::chars_format::fixed);
    if (res.ptr == s)
        return false;
    // from_chars leaves v untouched here. Reading as double and narrowing turns a value too small
    // for a float, such as 10^-50 written out in digits, into 0.
    if (res.ec == std::errc::result_out_of_range) {
        double d = 0;
        std::from_chars(s, runEnd, d, std::chars_format::fixed);
        v = float(d);
    }
    out = v;
    // Goes to the end of the run, not to where the number ended: 1.2.3 gives 1.2 and none of it is
    // left for the next read.
    cursor = runEnd;
    return true;
}

#endif

float decimalToFloatSlow(const char* text)
{
    // Takes digits and points only, so a sign ends the text at once and the result is 0.
    const char* end = text;
    while ((*end >= '0' && *end <= '9') || *end == '.')
        ++end;
    float v = 0;
    auto res = std::from_chars(text, end, v, std::chars_format::fixed);
    if (res.ec == std::errc::result_out_of_range) {
        double d = 0;
        std::from_chars(text, end, d, std::chars_format::fixed);
        v = float(d);
    }
    return v;
}

#ifdef ZV_HOST // the printer host's reader: exponents count

bool parseFloat(const char*& cursor, float& out)
{
    const char* p = cursor;
    while (*p == ' ' || *p == '\t')
        ++p;
    out = 0;
    // Only the end of the text counts as a failure; a run that is no number gives 0 and true.
    if (*p == 0)
        return false;
    cursor = p;
    const char* numEnd = p;
    while (isNumberRunChar(*numEnd) || *numEnd == 'e' || *numEnd == 'E')
        ++numEnd;
    const char* s = p;
    // A plus before a minus is left in place, so that from_chars rejects +-5 and the value becomes
    // 0.
    if (*s == '+' && s[1] != '-')
        ++s;
    double d = 0;
    auto res = std::from_chars(s, numEnd, d, std::chars_format::general);
    if (res.ptr == s || res.ec == std::errc::invalid_argument)
        d = 0;
    else if (res.ec == std::errc::result_out_of_range)
        d = (*s == '-') ? -HUGE_VAL : HUGE_VAL;
    out = float(d);
    while (isNumberRunChar(*cursor))
        ++cursor;
    return true;
}

#endif

float parseFloatBCD(const uint8_t* digits, int nInt, int nFrac)
{
    // Expects nInt digit bytes, one byte for the point, then nFrac digit bytes. Each case cuts its
    // digits into groups of one to three and adds one table value per group: 12345.678 is 12000 +
    // 345 + 0.678.
    if (nInt > 7 || nFrac > 7 || nInt < 0 || nFrac < 0)
        return std::numeric_limits<float>::quiet_NaN();
    const float* t = bcdFloat_tables;
    const uint8_t* d = digits;
    float sum = 0;
    switch (nInt) {
    case 1:
        // Single digits are looked up unmasked, so they must be values 0 to 9: the character '1'
        // is 49 and finds NaN.
        sum = t[T1 + (d[0] & 0xFF)];
        break;
    case 2:
        sum = t[T2 + idx2(d)];
        break;
    case 3:
        sum = t[T3 + idx3(d)];
        break;
    case 4:
        sum = t[T2x100 + idx2(d)] + t[T2 + idx2(d + 2)];
        break;
    case 5:
        sum = t[T2x1000 + idx2(d)] + t[T3 + idx3(d + 2)];
        break;
    case 6:
        sum = t[T3x1000 + idx3(d)] + t[T3 + idx3(d + 3)];
        break;
    case 7:
        sum = t[T1x1e6 + d[0]] + t[T3x1000 + idx3(d + 1)] + t[T3 + idx3(d + 4)];
        break;
    default:
        break;
    }
    // Skips the point's byte even when nInt is 0.
    const uint8_t* f = digits + nInt + 1;
    switch (nFrac) {
    case 1:
        sum += t[T1x01 + f[0]];
        break;
    case 2:
        sum += t[T2x001 + idx2(f)];
        break;
    case 3:
        sum += t[T3x0001 + idx3(f)];
        break;
    case 4:
        sum += t[T2x001 + idx2(f)];
        sum += t[T2x1e_4 + idx2(f + 2)];
        break;
    case 5:
        sum += t[T3x0001 + idx3(f)];
        sum += t[T2x1e_5 + idx2(f + 3)];
        break;
    case 6:
        sum += t[T3x0001 + idx3(f)];
        sum += t[T3x1e_6 + idx3(f + 3)];
        break;
    case 7:
        sum += t[T3x0001 + idx3(f)];
        sum += t[T3x1e_6 + idx3(f + 3)];
        sum += t[T1x1e_7 + f[6]];
        break;
    default:
        break;
    }
    return sum;
}

void init_bcdFloat_tables()
{
    float* t = bcdFloat_tables;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Entries not filled below stay NaN, so a digit value above 9 makes the whole sum NaN.
    for (float& v : bcdFloat_tables)
        v = nan;
    for (int d = 0; d < 10; ++d) {
        t[T1 + d] = float(d);
        t[T1x01 + d] = float(d * 0.1);
        t[T1x1e6 + d] = float(d * 1000000.0);
        t[T1x1e_7 + d] = float(d * 0.0000001);
    }
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) {
            double n = 10 * a + b;
            int i = a + 16 * b;
            t[T2 + i] = float(n);
            t[T2x001 + i] = float(n * 0.01);
            t[T2x100 + i] = float(n * 100);
            t[T2x1e_4 + i] = float(n * 0.0001);
            t[T2x1000 + i] = float(n * 1000);
            t[T2x1e_5 + i] = float(n * 0.00001);
        }
    for (int h = 0; h < 10; ++h)
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b) {
                double n = 100 * h + 10 * a + b;
                int i = h + 256 * a + 16 * b;
                t[T3 + i] = float(n);
                t[T3x0001 + i] = float(n * 0.001);
                t[T3x1000 + i] = float(n * 1000);
                t[T3x1e_6 + i] = float(n * 0.000001);
            }

    // Masking turns the characters into digit values. The integer runs start behind the point, the
    // fraction runs on it, and the spare bytes cover the four-byte reads.
    uint8_t buf[16] = {};
    const char* text = ".1234567    ";
    for (int i = 0; i < 12; ++i)
        buf[i] = uint8_t(text[i]) & 0x0F;
    QByteArray result;
    for (int n = 0; n <= 7; ++n)
        result += QByteArray::number(double(parseFloatBCD(buf + 1, n, 0)), 'f', 0) + ' ';
    for (int n = 0; n <= 7; ++n)
        result += QByteArray::number(double(parseFloatBCD(buf, 0, n)), 'f', n) + ' ';
    if (result != "0 1 12 123 1234 12345 123456 1234567 0 0.1 0.12 0.123 0.1234 0.12345 0.123456 0.1234567 ")
        raiseError("parseFloat() BCD self-test FAILED: " + QString::fromLatin1(result));
}

void testParseFloat()
{
    static const float expected[] = {1, -12, 123, 1234, 12345, 12345, 1234.5f, 123.45f, 12.345f, 1.2345f, 0.12345f,
        0.123456f, 0.123456f, -0.123456f, 9000000};
    const char* text
        = "1 -12\t123.   1234 12345 12345. 1234.5 123.45\t12.345 1.2345 .12345  0.123456 .123456  -0.123456 "
          "9000000.000000009";
    const char* c = text;
    QString log;
    int i = 0;
    while (*c) {
        float v = 0;
        bool ok = parseFloat(c, v);
        log += ok ? " " : "error";
        log += QString::number(double(v), 'g', 6);
        // The index is checked first, so a surplus number never reads past expected. The
        // comparison is exact because text and literal must round to the same float.
        if (i >= 15 || !(v == expected[i]))
            raiseError("_testParseFloat() FAILED");
        ++i;
        if (!ok)
            break;
    }
    if (i != 15 || log.contains("error"))
        raiseError("_testParseFloat() FAILED");
}

namespace {
// Tables and self-tests before any other code of the program can read a number.
struct StrNumInit
{
    StrNumInit()
    {
        // parseFloat uses neither table, so its test can run before they are filled.
        testParseFloat();
        init_intToStrTable();
        init_bcdFloat_tables();
    }
} strNumInit;
} // namespace
