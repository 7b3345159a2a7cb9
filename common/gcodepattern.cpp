#include "common/gcodepattern.h"

#include "common/strnum.h"

#include <emmintrin.h>

#include <cstring>

GCodePattern::GCodePattern() { initWorkArea(); }

GCodePattern::GCodePattern(const char* line)
{
    initWorkArea();
    build(line);
}

GCodePattern::GCodePattern(const GCodePattern& other) { *this = other; }

GCodePattern& GCodePattern::operator=(const GCodePattern& other)
{
    if (this == &other)
        return *this;
    initWorkArea();
    std::memcpy(workArea, other.workArea, kWorkAreaSize);
    len = other.len;
    contentLen = other.contentLen;
    xNum = other.xNum;
    yNum = other.yNum;
    zNum = other.zNum;
    eNum = other.eNum;
    fNum = other.fNum;
    hasF = other.hasF;
    return *this;
}

uint8_t* GCodePattern::initWorkArea()
{
    uintptr_t p = reinterpret_cast<uintptr_t>(storage);
    workArea = storage + ((16 - (p & 15)) & 15);
    std::memset(workArea, 0, kWorkAreaSize);
    std::memset(workArea + kLowNibble, 0x0F, 16);
    std::memset(workArea + kBias, 0xC6, 16);
    std::memset(workArea + kLimit, 0xF6, 16);
    return workArea;
}

namespace {

inline bool isDigitChar(char c) { return c >= '0' && c <= '9'; }

inline int32_t readField(const uint8_t* wa, int at)
{
    int32_t v;
    std::memcpy(&v, wa + at, 4);
    return v;
}

} // namespace

bool GCodePattern::build(const char* line)
{
    auto setField = [this](int at, int32_t v) { std::memcpy(workArea + at, &v, 4); };
    len = 0;
    setField(kBlocks, 0);
    const char* c = line;
    while (*c == ' ')
        ++c;
    if ((*c != 'G' && *c != 'g') || (c[1] != '0' && c[1] != '1'))
        return false;
    c += 2;
#ifdef ZV_HOST
    if (*c == 'e' || *c == 'E') // the host's reader would take "G1E5" as G 100000
        return false;
#endif
    GCodeNumField fields[5];
    bool seen[5] = {};
    while (c - line <= 64) {
        while (*c == ' ')
            ++c;
        int which;
        switch (*c) {
        case 'X':
        case 'x':
            which = 0;
            break;
        case 'Y':
        case 'y':
            which = 1;
            break;
        case 'Z':
        case 'z':
            which = 2;
            break;
        case 'E':
        case 'e':
        case 'A':
        case 'a':
            which = 3;
            break;
        case 'F':
        case 'f':
            which = 4;
            break;
        default:
            which = -1;
            break;
        }
        if (which < 0)
            break;
        // A repeated word (or E beside A) is an error or a second value for the full parser.
        if (seen[which])
            return false;
        seen[which] = true;
        GCodeNumField& fld = fields[which];
        ++c;
        bool marked = false;
        fld.negative = *c == '-';
        if (*c == '-' || *c == '+') {
            ++c;
            marked = true;
        }
        fld.pos = int32_t(c - line);
        int n = 0;
        while (isDigitChar(*c)) {
            if (++n > 7)
                return false;
            ++c;
        }
        fld.intDigits = n;
        int f = 0;
        if (*c == '.') {
            ++c;
            marked = true;
            while (isDigitChar(*c)) {
                if (++f > 7)
                    return false;
                ++c;
            }
        }
        fld.fracDigits = f;
        // A lone sign or point is no number for the full parser.
        if (marked && n == 0 && f == 0)
            return false;
#ifdef ZV_HOST
        if (*c == 'e' || *c == 'E')
            return false;
#endif
    }
    int termLen;
    if (*c == '\r')
        termLen = c[1] == '\n' ? 2 : 1;
    else if (*c == '\n')
        termLen = c[1] == '\r' ? 2 : 1;
    else
        return false;
    int total = int(c - line) + termLen;
    if (total > 64)
        return false;
    len = total;
    contentLen = total - termLen;
    xNum = fields[0];
    yNum = fields[1];
    zNum = fields[2];
    eNum = fields[3];
    fNum = fields[4];
    hasF = fNum.pos >= 0;
    int blocks = (len + 15) / 16;
    int inLast = len - 16 * (blocks - 1);
    setField(kTailMask, int32_t((0xFFFF << inLast) & 0xFFFF));
    uint8_t* tmpl = workArea + kTemplate;
    uint8_t* dig = workArea + kDigits;
    std::memset(tmpl, 0, 64);
    for (int i = 0; i < len; ++i) {
        char b = line[i];
        dig[i] = uint8_t(b) & 0x0F;
        tmpl[i] = isDigitChar(b) ? '0' : uint8_t(b);
    }
    setField(kBlocks, blocks);
    return true;
}

namespace {

// The value of the n (0..7) digits at line[at, at + n), by SWAR on one 8-byte load of the line that ends
// with the last digit: the digit bytes become their values, the bytes before the number are cleared, then
// pairs, quads and octets are combined. The line itself is read, not the digits row the kernel has just
// stored: a load that straddles two of those 16-byte stores waits for both to retire (no store
// forwarding), which cost more than the rest of the decoding. A number that ends fewer than 8 bytes into
// the line is loaded from the line's start and shifted into place; a matched line has 16 readable bytes.
inline uint64_t digitsValue(const char* line, int at, int n)
{
    if (n == 0)
        return 0;
    uint64_t x;
    const int start = at + n - 8;
    if (start >= 0) {
        std::memcpy(&x, line + start, 8);
    } else {
        std::memcpy(&x, line, 8);
        x <<= 8 * -start;
    }
    x &= 0x0F0F0F0F0F0F0F0Full;
    x &= ~uint64_t(0) << (8 * (8 - n)); // leading zeros in place of the bytes before the number
    x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFull;
    x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFull;
    x = (x * 10000 + (x >> 32)) & 0xFFFFFFFFull;
    return x;
}

const uint64_t kPow10u[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

inline float fieldValue(const GCodeNumField& fld, const char* line)
{
    const int at = fld.pos;
    const uint64_t m = digitsValue(line, at, fld.intDigits) * kPow10u[fld.fracDigits]
        + digitsValue(line, at + fld.intDigits + 1, fld.fracDigits);
    float v = decimalToFloat(m, fld.fracDigits, line + at);
    return fld.negative ? -v : v;
}

} // namespace

void GCodePattern::decode(bool relativeXYZ, bool relativeE, bool inches, GCodeState& state, const char* line) const
{
    // The same float operations as the full parser, so both paths agree bit for bit.
    const float k = inches ? 25.4f : 1.0f;
    const auto axis = [&](const GCodeNumField& fld, float& target, bool relative) {
        if (fld.pos >= 0) {
            float v = fieldValue(fld, line) * k;
            target = relative ? target + v : v;
        }
    };
    axis(xNum, state.x, relativeXYZ);
    axis(yNum, state.y, relativeXYZ);
    axis(zNum, state.z, relativeXYZ);
    axis(eNum, state.e, relativeE);
    if (hasF)
        state.f = fieldValue(fNum, line) * k;
}

int SSE_GCodePatternDetect(const char* line, const void* workAreaPtr)
{
    const uint8_t* wa = static_cast<const uint8_t*>(workAreaPtr);
    int blocks = readField(wa, GCodePattern::kBlocks);
    if (blocks < 1 || blocks > 4)
        return 0;
    int tail = readField(wa, GCodePattern::kTailMask);
    const __m128i lowNibble = _mm_load_si128(reinterpret_cast<const __m128i*>(wa + GCodePattern::kLowNibble));
    const __m128i bias = _mm_load_si128(reinterpret_cast<const __m128i*>(wa + GCodePattern::kBias));
    const __m128i limit = _mm_load_si128(reinterpret_cast<const __m128i*>(wa + GCodePattern::kLimit));
    __m128i* digits = reinterpret_cast<__m128i*>(const_cast<uint8_t*>(wa) + GCodePattern::kDigits);
    const __m128i* tmpl = reinterpret_cast<const __m128i*>(wa + GCodePattern::kTemplate);
    int result = 0xFFFF;
    for (int b = 0; b < blocks; ++b) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 16 * b));
        _mm_store_si128(digits + b, _mm_and_si128(v, lowNibble));
        // Digits fold onto "0"; every other byte comes back unchanged.
        __m128i folded = _mm_sub_epi8(_mm_min_epu8(_mm_add_epi8(v, bias), limit), bias);
        int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(folded, _mm_load_si128(tmpl + b)));
        if (b == blocks - 1)
            mask |= tail;
        result &= mask;
    }
    return result;
}

int SSE_GCodePatternDetect_SYSV(const char* line, const void* workArea)
{
    return SSE_GCodePatternDetect(line, workArea);
}

int GCodePatternDetect_scalar(const char* line, const void* workAreaPtr)
{
    const uint8_t* wa = static_cast<const uint8_t*>(workAreaPtr);
    int blocks = readField(wa, GCodePattern::kBlocks);
    if (blocks < 1 || blocks > 4)
        return 0;
    int tail = readField(wa, GCodePattern::kTailMask);
    uint8_t* digits = const_cast<uint8_t*>(wa) + GCodePattern::kDigits;
    const uint8_t* tmpl = wa + GCodePattern::kTemplate;
    int result = 0xFFFF;
    for (int b = 0; b < blocks; ++b) {
        int mask = 0;
        for (int i = 0; i < 16; ++i) {
            uint8_t c = uint8_t(line[16 * b + i]);
            digits[16 * b + i] = c & 0x0F;
            uint8_t folded = (c >= '0' && c <= '9') ? uint8_t('0') : c;
            if (folded == tmpl[16 * b + i])
                mask |= 1 << i;
        }
        if (b == blocks - 1)
            mask |= tail;
        result &= mask;
    }
    return result;
}
