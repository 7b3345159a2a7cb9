/*
 * Checks helpers that work on plain values: rounding of numbers and addresses, packed colours,
 * duration and clock texts, records viewed as bytes, and the random sequence. Results are compared
 * exactly wherever they are fixed, with tables for the cases that differ only in their data; the
 * clock table becomes one named test per row. The random test works on the global randSeed, which
 * it sets to 0 for known states and restores at its end.
 */
#include "common/utils.h"
#include "tests/testutil.h"

#include <QTime>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(Values, AlignmentAndArithmetic)
{
    // The negative results fit adding step - 1 and dividing with truncation. For -16 that is (-16
    // + 7) / 8 = -1, times 8 = -8, so even an exact negative multiple moves up.
    struct
    {
        int value, step, expected;
    } aligns[] = {
        {10, 8, 16},
        {16, 8, 16},
        {0, 8, 0},
        {1, 1, 1},
        {-9, 8, 0}, // negative values move toward zero
        {-16, 8, -8},
        {17, 16, 32},
    };
    for (const auto& a : aligns)
        EXPECT_EQ(alignUp(a.value, a.step), a.expected) << a.value << "," << a.step;

    // The buffer itself has to be aligned, otherwise the expected buf and buf + 16 would not hold.
    alignas(16) unsigned char buf[64];
    EXPECT_EQ(alignUp16(buf), buf);
    EXPECT_EQ(alignUp16(buf + 1), buf + 16);
    EXPECT_EQ(alignUp16(buf + 16), buf + 16);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(alignUp16(reinterpret_cast<float*>(buf + 4))) % 16, 0u);

    // Small enough a range to test every 8-bit input.
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(modulo3_8bit(v), v % 3) << v;

    EXPECT_EQ(countBits(0), 0);
    EXPECT_EQ(countBits(-1), 32);
    EXPECT_EQ(countBits(int(0x80000000u)), 1);
    EXPECT_EQ(countBits(0x0F0F00F1), 13);
}

TEST(Values, TextComparisonIgnoresCase)
{
    EXPECT_EQ(cmp("abc", "ABC"), 0);
    EXPECT_LT(cmp("abc", "ABD"), 0);
    EXPECT_GT(cmp("b", "A"), 0);
    EXPECT_TRUE(sameText("Model.STL", "model.stl"));
    EXPECT_FALSE(sameText("a", "ab"));
}

TEST(Values, PackedColours)
{
    // The weight runs from 0 to 256, so 256 gives b exactly. Halves are rounded down: 255 * 128 /
    // 256 = 127.5 becomes 0x7F.
    const quint32 a = 0xFF102030u, b = 0x80F0E0D0u;
    EXPECT_EQ(rgbLerp(a, b, 0), 0x00102030u); // a with alpha cleared
    EXPECT_EQ(rgbLerp(a, b, 256), 0x00F0E0D0u);
    EXPECT_EQ(rgbLerp(0, 0xFFFFFF, 128), 0x7F7F7Fu);
    EXPECT_EQ(rgbaLerp(a, b, 0), a);
    EXPECT_EQ(rgbaLerp(a, b, 256), b);
    EXPECT_EQ(rgbaLerp(0xFF000000u, 0, 128), 0x7F000000u);
    EXPECT_EQ(rgbSAD(0x000000, 0xFFFFFF), 765);
    EXPECT_EQ(rgbSAD(int(0xFF123456u), 0x00123456), 0); // alpha is ignored
    // Sums the channels' absolute differences: 0x10 + 0x10 + 0x30.
    EXPECT_EQ(rgbSAD(0x102030, 0x201000), 16 + 16 + 48);
}

TEST(Values, DurationText)
{
    // Fractions of a second are cut off, not rounded. Negative values wrap within one day: -90000
    // is one day and 3600 s before midnight, which reads 23:00:00.
    struct
    {
        float seconds;
        QString text;
    } cases[] = {
        {0, "0:00:00"},
        {3725, "1:02:05"},
        {59.9f, "0:00:59"},
        {86399.99f, "23:59:59"}, // no day part just below a day
        {86400, "1 days, 0:00:00"},
        {90061, "1 days, 1:01:01"}, // the word stays "days" for one day
        {3 * 86400 + 7, "3 days, 0:00:07"},
        {-5, "23:59:55"}, // wraps back from midnight, no day part
        {-90000, "23:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(secondsToStr(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(secondsToStr(std::numeric_limits<float>::quiet_NaN()), "0:00:00");
    // Only the end is checked, so the number of days shown for infinity is left open.
    EXPECT_TRUE(secondsToStr(std::numeric_limits<float>::infinity()).endsWith(" days, 0:00:00"));
    EXPECT_EQ(secondsToStr(1e12f), "11574074 days, 0:38:24"); // 999999995904 s: large durations stay defined
}

struct ClockCase
{
    const char* name;
    const char* language; // the interface language's id
    int hour, minute;
    const char* text;
};

// Empty: it only ties the table's row type to the TEST_P below.
class ClockTime : public ::testing::TestWithParam<ClockCase>
{
};

TEST_P(ClockTime, ReadsAsTheInterfaceLanguageWritesIt)
{
    const ClockCase& c = GetParam();
    EXPECT_EQ(clockTimeToStr(QTime(c.hour, c.minute), c.language), c.text);
}

const ClockCase kClockCases[] = {
    {"AfternoonMinuteBelowTen", "en", 15, 7, "3:07 pm"}, // not "15:7 pm"
    {"MorningMinuteZero", "en", 9, 0, "9:00 am"},
    {"Midnight", "en", 0, 5, "12:05 am"},
    {"Noon", "en", 12, 0, "12:00 pm"},
    {"LastMinute", "en", 23, 59, "11:59 pm"},
    {"NoLanguageReadsAsEnglish", "", 16, 47, "4:47 pm"},
    {"UnknownLanguageReadsAsEnglish", "xx", 16, 47, "4:47 pm"},
    // Languages with a 24-hour clock of their own: never "4:47 pm".
    {"GermanAfternoon", "de", 16, 47, "16:47"},
    {"GermanMorningHasALeadingZero", "de", 9, 5, "09:05"},
    {"RussianAfternoon", "ru", 16, 47, "16:47"},
    {"RussianMorning", "ru", 9, 5, "09:05"},
    {"HungarianAfternoon", "hu", 16, 47, "16:47"},
};
// The row's name becomes part of the test's name, so it must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, ClockTime, ::testing::ValuesIn(kClockCases),
    [](const ::testing::TestParamInfo<ClockCase>& i) { return std::string(i.param.name); });

TEST(Values, AnInvalidClockTimeIsEmpty) { EXPECT_EQ(clockTimeToStr(QTime()), QString()); }

TEST(Values, RecordsAsByteArrays)
{
    struct Rec
    {
        int a;
        float b;
    } rec {7, 2.5f}, copy {0, 0};
    // The end pointer is one past the last record. The result refers to rec's own memory, so rec
    // must outlive it.
    const QByteArray bytes = toByteArray(&rec, &rec + 1);
    EXPECT_EQ(bytes.size(), int(sizeof(Rec)));
    EXPECT_EQ(bytes.constData(), reinterpret_cast<const char*>(&rec)); // not copied
    strToData(bytes, &copy, &copy + 1);
    EXPECT_EQ(copy.a, 7);
    EXPECT_EQ(copy.b, 2.5f);

    EXPECT_TRUE(toByteArray(nullptr, &rec).isEmpty());
    EXPECT_TRUE(toByteArray(&rec, &rec).isEmpty());
    strToData(QByteArray(), &copy, &copy); // empty and begin == end: nothing to copy

    Rec untouched {1, 1};
    // Three bytes do not fill a Rec, and the size is checked before copying, so the target keeps
    // its values.
    EXPECT_EQ(thrownText([&] { strToData(QByteArray(3, 'x'), &untouched, &untouched + 1); }),
        "strToData() size mismatch error.");
    EXPECT_EQ(untouched.a, 1);
    EXPECT_EQ(fileRead(appPath() + "Zyvane.err", false), QByteArray("strToData() size mismatch error."));
}

TEST(Values, RandomSequenceIsTheSameInEveryRun)
{
    const quint32 saved = randSeed;
    randSeed = 0;
    // A draw is range * state / 2^32, rounded down: 100 * 134775814 / 2^32 is 3.1, hence 3 for the
    // second state.
    EXPECT_EQ(random(100), 0u); // state 1
    EXPECT_EQ(random(100), 3u); // state 134775814
    EXPECT_EQ(randSeed, 134775814u);
    EXPECT_EQ(random(0), 0u); // still advances
    EXPECT_EQ(randSeed, nextRandom(134775814u));
    for (int i = 0; i < 1000; ++i)
        ASSERT_LT(random(7), 7u);
    EXPECT_EQ(nextRandom(0xFFFFFFFFu), 0xFFFFFFFFu * 134775813u + 1u); // wraps modulo 2^32

    quint32 own = 0;
    const quint32 before = randSeed;
    EXPECT_EQ(randomize(own), own);
    EXPECT_EQ(randSeed, before); // a caller's own state leaves the global alone
    // EXPECT_EQ takes randSeed by reference, so it is compared as it stands after randomize() has
    // run, whichever argument is evaluated first.
    EXPECT_EQ(randomize(), randSeed);

    EXPECT_EQ(dayRandom(4), 0u); // dayRandomBase is never set
    randSeed = saved;
}

} // namespace
