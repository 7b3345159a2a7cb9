// Packing move records into the words the G-code shader decodes.

#include "gcodedrawertest.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

VTState rec(float x, float y, float z, float e, float f, int type = 5, int tool = 0)
{
    VTState s = motionState<VTState>(x, y, z, e, f);
    s.segType = uint8_t(type);
    s.tool = uint8_t(tool);
    return s;
}

// Packs the records as one block of fresh texture memory.
struct Packed
{
    ZVTexMemManager tm {"pack"};
    std::recursive_mutex mutex;
    VTSegBlock block;
    uint32_t counterBefore = 0;

    explicit Packed(const QVector<VTState>& records)
    {
        tm.reset();
        block.records = records;
        counterBefore = GCodeDrawer::timeCounter.load();
        GCodeDrawer::makeVT(block, tm, mutex);
    }
    const quint16* words() const { return tm.stagingOf(block.run.block) + size_t(block.run.offset) * 4; }
    unsigned short attribute(int i) const { return words()[4 * i + 3]; }
    int type(int i) const { return (attribute(i) >> 8) & 15; }
    int width(int i) const { return attribute(i) & 255; }
    unsigned short feedTime(int i) const { return words()[4 * (block.moveCount + 1) + i]; }
    float decoded(int i, int axis) const
    {
        return float(words()[4 * i + axis]) / 65535.0f * block.extent[axis] + block.origin[axis];
    }
};

TEST(GCodePacking, TwoRecordsTakeThreeUnits)
{
    Packed p({rec(0, 0, 0.2f, 0, 1000), rec(10, 0, 0.2f, 1, 1000)});
    ASSERT_TRUE(p.block.packed.load());
    EXPECT_EQ(p.block.run.length, 3);
    EXPECT_EQ(p.block.moveCount, 1);
    EXPECT_TRUE(p.block.records.isEmpty());
}

TEST(GCodePacking, OneRecordIsLeftUnpacked)
{
    Packed p({rec(0, 0, 0, 0, 0)});
    EXPECT_FALSE(p.block.packed.load());
    EXPECT_EQ(p.tm.totalAllocatedBytes(), 0);
}

struct MoveCase
{
    const char* name;
    VTState from, to;
    int type; // drawing type of the move
    int width; // width code
    int feed; // feed code
    bool timeAdvances;
};

class Moves : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(Moves, Encoded)
{
    const MoveCase& c = GetParam();
    // The feed rate moves back one record: the move carries the second record's.
    Packed p({c.from, c.to});
    EXPECT_EQ(p.type(0), c.type);
    EXPECT_EQ(p.width(0), c.width);
    EXPECT_EQ(p.feedTime(0) & 255, c.feed);
    EXPECT_EQ(p.feedTime(0) >> 8, p.counterBefore & 255);
    if (c.timeAdvances)
        EXPECT_NE(GCodeDrawer::timeCounter.load(), p.counterBefore);
    else
        EXPECT_EQ(GCodeDrawer::timeCounter.load(), p.counterBefore);
}

INSTANTIATE_TEST_SUITE_P(GCodeDrawer, Moves,
    ::testing::Values(
        // no extrusion: travel, width code 59 (16 x log2f(12.8) = 58.52)
        MoveCase {"TravelFromInfill", rec(0, 0, 0, 1, 0), rec(10, 0, 0, 1, 1000), 14, 59, 111, true},
        // the hidden part of a tool change stays hidden whatever it extrudes
        MoveCase {"HiddenStaysHidden", rec(0, 0, 0, 0, 0, 15), rec(10, 0, 0, 1, 6000, 14), 15, 99, 227, true},
        // extruding: its own type; width of a 0.9 mm bead radius scaled by sqrt(dE / length)
        MoveCase {"ExtrudingPerimeter", rec(0, 0, 0, 0, 0, 2), rec(10, 0, 0, 10, 1000), 2, 126, 111, true},
        // F = 0: feed code 0 and no time
        MoveCase {"ZeroFeed", rec(0, 0, 0, 0, 0), rec(10, 0, 0, 0, 0), 14, 59, 0, false},
        // a negative feed rate is no feed either
        MoveCase {"NegativeFeed", rec(0, 0, 0, 0, 0), rec(10, 0, 0, 0, -5), 14, 59, 0, false},
        // a zero-length extrusion has no finite width
        MoveCase {"InPlaceExtrusion", rec(3, 3, 3, 0, 0), rec(3, 3, 3, 1, 1000), 5, 0, 111, false}),
    [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

TEST(GCodePacking, FeedCodes)
{
    EXPECT_EQ(GCodeDrawer::feedCode(1000), 111);
    EXPECT_EQ(GCodeDrawer::feedCode(6000), 227);
    EXPECT_EQ(GCodeDrawer::feedCode(150), 0);
    EXPECT_EQ(GCodeDrawer::feedCode(1e9f), 255);
    EXPECT_EQ(GCodeDrawer::widthCode(std::nanf("")), 0);
}

// An absurd move adds a bounded step: the counter never jumps by more than an int.
TEST(GCodePacking, HugeMoveStepIsBounded)
{
    Packed p({rec(-1e30f, 0, 0, 0, 0), rec(1e30f, 0, 0, 0, 0.001f)});
    EXPECT_LE(GCodeDrawer::timeCounter.load() - p.counterBefore, uint32_t(INT_MAX));
    ASSERT_TRUE(p.block.packed.load());
}

struct RoundingCase
{
    const char* name;
    float value; // a coordinate over origin 0 and scale 1, and a move's length
};

class Rounding : public ::testing::TestWithParam<RoundingCase>
{
};

// Coordinates and time steps round half away from zero, as std::round does, also at the ties and next to
// them, and with coordinates clamped to +-2e9 before their low 16 bits are taken.
TEST_P(Rounding, AsTheLibraryRounds)
{
    const float v = GetParam().value;
    const float origin[3] = {0, 0, 0};
    const float scale[3] = {1, 1, 1};
    unsigned short words[5];
    // At 15360 mm/min a move takes length / 256 s: its time step is its length, rounded.
    const VTState recs[2] = {rec(v, 0, 0, 0, 15360), rec(0, 0, 0, 0, 15360)};
    const uint32_t before = GCodeDrawer::timeCounter.load();
    GCodeDrawer::encodeVTStateArray(
        recs, words, words + 4, 1, origin, scale, GCodeDrawer::kFeedAdd, GCodeDrawer::kFeedMul);
    const double clamped = std::min(2.0e9, std::max(-2.0e9, double(v)));
    EXPECT_EQ(words[0], static_cast<unsigned short>(static_cast<int64_t>(std::round(clamped)) & 0xFFFF));
    const float length = std::sqrt(v * v);
    const double t = std::round(double(length) / (double(15360.0f) / 60.0) * 256.0);
    const uint32_t step = !(t > 0) ? 0 : t >= double(INT_MAX) ? uint32_t(INT_MAX) : uint32_t(t);
    EXPECT_EQ(GCodeDrawer::timeCounter.load() - before, step);
}

INSTANTIATE_TEST_SUITE_P(GCodeDrawer, Rounding,
    ::testing::Values(RoundingCase {"Half", 0.5f}, RoundingCase {"OneAndAHalf", 1.5f},
        RoundingCase {"TwoAndAHalf", 2.5f}, RoundingCase {"MinusHalf", -0.5f}, RoundingCase {"MinusTwoAndAHalf", -2.5f},
        RoundingCase {"JustBelowAHalf", 0.49999997f}, RoundingCase {"JustBelowATie", 2.4999998f},
        RoundingCase {"JustAboveATie", 2.5000002f}, RoundingCase {"WrapsAt16Bits", 65535.5f},
        RoundingCase {"NegativeWraps", -65536.5f}, RoundingCase {"LargestOddHalf", 8388607.5f},
        RoundingCase {"ClampedHigh", 1e10f}, RoundingCase {"ClampedLow", -1e10f}, RoundingCase {"Zero", 0.0f}),
    [](const ::testing::TestParamInfo<RoundingCase>& i) { return std::string(i.param.name); });

struct ExtentCase
{
    const char* name;
    QVector<VTState> records;
};

class Positions : public ::testing::TestWithParam<ExtentCase>
{
};

// Decoded as the shader does, every position lies within half a quantum of the record.
TEST_P(Positions, DecodeWithinHalfAQuantum)
{
    Packed p(GetParam().records);
    ASSERT_TRUE(p.block.packed.load());
    const QVector<VTState>& r = GetParam().records;
    for (int i = 0; i < r.size(); ++i) {
        const float want[3] = {r[i].x, r[i].z, r[i].y};
        for (int a = 0; a < 3; ++a) {
            const float quantum = p.block.extent[a] / 65535.0f;
            EXPECT_LE(std::fabs(p.decoded(i, a) - want[a]), quantum * 0.5f + 1e-6f * std::fabs(want[a]))
                << "record " << i << " axis " << a;
            EXPECT_GT(p.block.extent[a], 0.0f);
        }
    }
}

QVector<VTState> span300()
{
    QVector<VTState> r;
    for (int i = 0; i <= 300; ++i)
        r.append(rec(-150 + i * 1.0013f, 20 + std::sin(i * 0.1f) * 40, 0.2f + i * 0.05f, float(i), 1800));
    return r;
}

INSTANTIATE_TEST_SUITE_P(GCodeDrawer, Positions,
    ::testing::Values(
        // all records at one point: each extent becomes at least 0.0001
        ExtentCase {
            "OnePoint", {rec(12.5f, 7, 0.3f, 1, 1000), rec(12.5f, 7, 0.3f, 1, 1000), rec(12.5f, 7, 0.3f, 1, 0)}},
        // 300 mm in x, 80 in y, 15 in z
        ExtentCase {"ThreeHundredMillimetres", span300()}),
    [](const ::testing::TestParamInfo<ExtentCase>& i) { return std::string(i.param.name); });

} // namespace
