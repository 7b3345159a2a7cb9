// The job's own bounds on one layer's work: scan lines per fill direction and acceleration steps per move.
// Whatever spacing, angle, coordinate or time step reaches them, a layer's work stays bounded: an error
// that says so, or a coarser result, never a runaway allocation.

#include "slicer/gcodegen/FillPlan.h"
#include "slicer/gcodegen/MotionTiming.h"
#include "slicer/gcodegen/ScanLineDir.h"
#include "slicer/gcodegen/ShellFill.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/polygon/PolyOffset.h"
#include "slicer/polygon/ThinWall.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

PolyLines square(float size)
{
    PolyLine pl;
    pl.p = {V2f(0, 0), V2f(size, 0), V2f(size, size), V2f(0, size)};
    pl.closed = true;
    PolyLines l;
    l.append(pl);
    return l;
}

PolygonArray ringsOf(const PolyLines& lines)
{
    ArrayOfPolyLines lists;
    lists.push_back(lines);
    const TarnDynamicArray<PolygonArray> arrays = createOffsRecPolys(lists, 0.4f);
    return arrays.empty() ? PolygonArray() : arrays[0];
}

const char* const kTooManyLines = "scan lines in one direction, more than the 1048576 a layer may have";

struct LineRangeCase
{
    const char* name;
    int low, high;
    qint64 lines; // stored lines; -1: refused
};

class ScanLineLimit : public ::testing::TestWithParam<LineRangeCase>
{
};

TEST_P(ScanLineLimit, StoresOrRefuses)
{
    const LineRangeCase& c = GetParam();
    ScanLineDir dir(0, 0, 1, 0);
    dir.setLineRange(0, 2); // lines from before must not survive a refusal
    const QString error = thrownText([&] { dir.setLineRange(c.low, c.high); });
    if (c.lines < 0) {
        EXPECT_TRUE(error.contains(kTooManyLines)) << error.toStdString();
        EXPECT_EQ(dir.lineCount(), 0);
    } else {
        EXPECT_EQ(error, "<no error>");
        EXPECT_EQ(qint64(dir.lineCount()), c.lines);
        if (c.lines > 0) {
            EXPECT_EQ(dir.firstLine, c.low - 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanLineLimit,
    ::testing::Values(LineRangeCase {"ordinary", -5, 5, 13}, LineRangeCase {"empty", 5, 4, 0},
        // One spare line on each side: high - low + 3 lines.
        LineRangeCase {"at_the_limit", 0, int(maxScanLines) - 3, maxScanLines},
        LineRangeCase {"one_beyond_the_limit", 0, int(maxScanLines) - 2, -1},
        // The range of a fill whose coordinates were NaN, clamped to the int range: the spare line below
        // line INT_MIN wrapped around.
        LineRangeCase {"at_INT_MIN", INT_MIN, INT_MIN, -1}, LineRangeCase {"at_INT_MAX", INT_MAX, INT_MAX, -1},
        LineRangeCase {"whole_int_range", INT_MIN, INT_MAX, -1}),
    [](const ::testing::TestParamInfo<LineRangeCase>& info) { return std::string(info.param.name); });

// Hostile fill styles on an ordinary 60-unit square: the fill is refused with the scan-line error, or
// comes out bounded, but never allocates by the spacing or the angle.
TEST(ScanLineLimit, HostileFillStyles)
{
    const PolygonArray rings = ringsOf(square(60));
    ASSERT_FALSE(rings.isEmpty());
    FillStyle style;
    style.enabled = true;

    style.spacing = 1e-9f; // InfillWidth 1e-9 or InfillDensity 1e9
    EXPECT_TRUE(thrownText([&] { scanPolygonArray(rings, 0, style); }).contains(kTooManyLines));

    style.spacing = 1;
    for (const float angle : {1e30f, -1e30f, 1e30f * 1e30f, std::nanf("")}) {
        ScanLineRange r;
        const QString error = thrownText([&] { r = scanPolygonArray(rings, 0, style); });
        EXPECT_EQ(error, "<no error>") << angle;
        EXPECT_LE(r.lineCount(), 100) << angle; // 60 units across, or nothing where the direction is NaN
    }
}

TEST(ScanLineLimit, PointsThatAreNowhereAreLeftOut)
{
    // A 10-unit square with a fifth corner at NaN.
    const V2f pts[5] = {V2f(0, 0), V2f(10, 0), V2f(10, 10), V2f(std::nanf(""), 5), V2f(0, 10)};
    OffsRec r[5];
    for (int i = 0; i < 5; ++i) {
        r[i].pt = r[i].offsPt = pts[i];
        r[i].next = &r[(i + 1) % 5];
        r[i].prev = &r[(i + 4) % 5];
    }
    PolygonArray rings;
    rings.appendCopy(&r[0]);
    ScanLineDir dir(0, 0, 1, 0);
    int low = 0, high = 0;
    ASSERT_TRUE(scanLineRangeOf(dir, rings, low, high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 10);
    dir.setLineRange(low, high);
    dir.addCrossings(rings); // the edges to and from the NaN corner cross nothing
    EXPECT_EQ(dir.crossings.size(), 20u); // the two sides cross ten lines each
}

// The time step stretches where a ramp would take more than maxRampSteps steps; the output of one move is
// bounded by the ramps, the ramps still rise and fall, and the move ends where it did.
TEST(AccelerationLimit, TinyTimeStepsAndAccelerationsStayBounded)
{
    const std::vector<State> in = {motionState<State>(0, 0, 0, 0, 600), motionState<State>(200, 0, 0, 0, 30000),
        motionState<State>(400, 0, 0, 0, 30000)};
    struct Case
    {
        float accel, timeStepMs;
    } cases[] = {{800, 1e-30f}, {800, 1e-6f}, {1, 1}, {1e-30f, 20}, {4000, 1}};
    for (const Case& c : cases) {
        const QVector<State> out = applyAcceleration(in.data(), int(in.size()), c.accel, 4, 10, c.timeStepMs);
        ASSERT_GE(out.size(), 3) << c.accel << " " << c.timeStepMs;
        EXPECT_LE(out.size(), 1 + 2 * (2 * (maxRampSteps + 1) + 1)) << c.accel << " " << c.timeStepMs;
        EXPECT_EQ(out.last().x, 400);
        for (int i = 1; i < out.size(); ++i)
            EXPECT_GE(out[i].x, out[i - 1].x) << i;
    }
    // An ordinary step is not touched: 16 mm/s per 20 ms step from 10 to 500 mm/s.
    const QVector<State> plain = applyAcceleration(in.data(), 2, 800, 4, 10, 20);
    EXPECT_EQ(plain[1].f, (10 + 16) * 60);
}

} // namespace
