#include "common/strnum.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

struct WriteCase
{
    int decimals; // 0 = appendInt
    double value;
    const char* expected;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.decimals << " " << c.value; }

const WriteCase kWriteCases[] = {
    {0, 0, "0"},
    {0, 7, "7"},
    {0, 1000, "1000"},
    {0, -45, "-45"},
    {0, 2147483647, "2147483647"},
    {0, 1000000, "1000000"}, // inner groups keep their zeros
    {0, -2147483647, "-2147483647"},
    {3, 0, "0.000"},
    {3, 12.3456, "12.346"},
    {3, 0.0005, "0.001"},
    {3, -0.0004, "0.000"}, // rounds to zero: no sign
    {3, -0.0005, "-0.001"},
    {3, -1.5, "-1.500"},
    {3, 1234567, "1234567.040"}, // the scaled product is single precision
    {3, 1000.0005, "1000.001"}, // the float product 1000000.5 rounds up
    {3, 0.5, "0.500"},
    {3, 0.999, "0.999"},
    {4, 0.05, "0.0500"},
    {4, 12.3456, "12.3456"},
    {4, -0.0004, "-0.0004"},
    {5, 0.05, "0.05000"},
    {5, 10, "10.00000"},
    {5, 100.12345, "100.12345"},
};

class NumberWriting : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(NumberWriting, AppendsExactText)
{
    const WriteCase& c = GetParam();
    QByteArray out = "G1 X"; // appends, never replaces
    switch (c.decimals) {
    case 0:
        appendInt(out, int(c.value));
        break;
    case 3:
        appendFloat3(out, float(c.value));
        break;
    case 4:
        appendFloat4(out, float(c.value));
        break;
    case 5:
        appendFloat5(out, float(c.value));
        break;
    }
    EXPECT_EQ(out, QByteArray("G1 X") + c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, NumberWriting, ::testing::ValuesIn(kWriteCases));

TEST(NumberWriting, NonFiniteValuesAreVisible)
{
    QByteArray out;
    appendFloat3(out, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(out, "nan");
}

struct ParseCase
{
    const char* text;
    bool ok;
    float value;
    int cursorAfter; // offset of the cursor afterwards
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << caseName(c.text); }

#ifndef ZV_HOST
const ParseCase kParseCases[] = {
    {"  12.5 X", true, 12.5f, 6}, {"X", false, 0, 0}, {"1.5E2", true, 1.5f, 3}, // E starts the next word
    {"1.5e-3", true, 1.5f, 3}, {"-.5", true, -0.5f, 3}, {"", false, 0, 0}, {"+5 ", true, 5, 2},
    {"1.2.3Y", true, 1.2f, 5}, // the whole run is consumed
    {"1-2", true, 1, 3}, {"-", false, 0, 0}, {"\t.", false, 0, 1}, {"0.1", true, 0.1f, 3},
    {"16777217", true, 16777216.0f, 8}, // correctly rounded
};
#else
const ParseCase kParseCases[] = {
    {"  12.5 X", true, 12.5f, 6},
    {"X", true, 0, 0},
    {"1.5E2", true, 150, 3}, // the host applies exponents; the cursor stays on the E
    {"-.5", true, -0.5f, 3},
    {"", false, 0, 0},
    {"  ", false, 0, 0},
    {"+5 ", true, 5, 2},
    {"1.2.3Y", true, 1.2f, 5},
    {"-", true, 0, 1},
};
#endif

class NumberReading : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(NumberReading, ValueAndCursor)
{
    const ParseCase& c = GetParam();
    const char* cur = c.text;
    float v = -99;
    EXPECT_EQ(parseFloat(cur, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(cur - c.text, c.cursorAfter) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, NumberReading, ::testing::ValuesIn(kParseCases));

TEST(NumberReading, BcdDigits)
{
    const uint8_t d[] = {1, 2, 3, 14, 4, 5, 0, 0, 0, 0};
    EXPECT_EQ(parseFloatBCD(d, 3, 2), 123.0f + 0.45f);
    EXPECT_TRUE(std::isnan(parseFloatBCD(d, 8, 0)));
    EXPECT_TRUE(std::isnan(parseFloatBCD(d, 0, 8)));
    EXPECT_EQ(parseFloatBCD(d, 0, 0), 0.0f);
    const uint8_t big[] = {9, 8, 7, 6, 5, 4, 3, 14, 1, 2, 3, 4, 5, 6, 7, 0, 0};
    EXPECT_NEAR(parseFloatBCD(big, 7, 7), 9876543.1234567, 1.0);
    const uint8_t bad[] = {12, 1, 0, 0}; // a digit byte above 9 reads an unused entry
    EXPECT_TRUE(std::isnan(parseFloatBCD(bad, 1, 0)));
}

// The digits of a decimal text as one integer m, and the number k of them after the point.
void digitsOf(const char* t, uint64_t& m, int& k)
{
    m = 0;
    k = 0;
    bool frac = false;
    for (const char* p = t; *p; ++p) {
        if (*p == '.') {
            frac = true;
            continue;
        }
        m = m * 10 + uint64_t(*p - '0');
        k += frac ? 1 : 0;
    }
}

TEST(NumberReading, DecimalConversionMatchesParser)
{
    // The fast path's conversion rounds exactly as parseFloat does for the same text.
    const char* texts[] = {"0.1", "12.345", "1234567.125", "16777.215", "9999999.9999999", "0.0000001", "3"};
    for (const char* t : texts) {
        const char* c = t;
        float parsed = 0;
        ASSERT_TRUE(parseFloat(c, parsed));
        uint64_t m = 0;
        int k = 0;
        digitsOf(t, m, k);
        EXPECT_EQ(decimalToFloat(m, k, t), parsed) << t;
    }
}

#ifndef ZV_HOST
// Numbers too long for single precision go through double: they must still round as the full text
// conversion does, also where the double quotient lands exactly halfway between two floats.
TEST(NumberReading, LongDecimalsRoundAsTheTextConversion)
{
    const char* halfway[] = {"16777217", "33554434", "1048576.0625", "1048576.1875", "8388609.5", "9999999.5"};
    for (const char* t : halfway) {
        uint64_t m = 0;
        int k = 0;
        digitsOf(t, m, k);
        EXPECT_EQ(decimalToFloat(m, k, t), decimalToFloatSlow(t)) << t;
    }
    std::mt19937_64 rng(7);
    for (int i = 0; i < 200000; ++i) {
        const int intDigits = int(rng() % 8);
        const int fracDigits = int(rng() % 8);
        QByteArray t;
        for (int d = 0; d < intDigits; ++d)
            t += char('0' + rng() % 10);
        if (t.isEmpty())
            t = "0";
        t += '.';
        for (int d = 0; d < fracDigits; ++d)
            t += char('0' + rng() % 10);
        uint64_t m = 0;
        int k = 0;
        digitsOf(t.constData(), m, k);
        const float fast = decimalToFloat(m, k, t.constData());
        const float slow = decimalToFloatSlow(t.constData());
        ASSERT_EQ(std::memcmp(&fast, &slow, sizeof fast), 0) << t.constData();
    }
}
#endif

TEST(NumberText, StartUpSelfTestsPass)
{
    EXPECT_EQ(thrownText([] { testParseFloat(); }), "<no error>");
    EXPECT_EQ(thrownText([] { init_bcdFloat_tables(); }), "<no error>");
    init_intToStrTable(); // a second call changes nothing
    EXPECT_TRUE(_intToStrTableValid);
    QByteArray out;
    appendInt(out, 907);
    EXPECT_EQ(out, "907");
}

} // namespace
