/*
 * Checks set operations on scan lines and the chaining of their intervals into polylines. Bounds
 * are written as flat lists in which successive numbers pair up as the start and end of one
 * interval, and a range finds its lines by offset from firstLine. The tests build on each other:
 * two single lines are combined first, then whole ranges line by line, then ranges become zig-zag
 * paths. Results are compared exactly, so nearly all bounds are small whole numbers that a float
 * holds without rounding.
 */
#include "slicer/gcodegen/ScanLineRange.h"
#include "slicer/geometry/PolyLines.h"

#include <gtest/gtest.h>

namespace {

ScanLine L(std::initializer_list<float> v) { return ScanLine(v); }

// A range over lines first.. with the given bounds per line, direction 0 (c = 1, s = 0), spacing 1.
ScanLineRange range(int first, std::initializer_list<ScanLine> lines)
{
    ScanLineRange r;
    // The line count must be set before the loop below writes by index. An empty list gives a
    // range without lines, which is not the same as a range whose lines are empty.
    r.reset(first, int(lines.size()), 0, 1, 0);
    int k = 0;
    for (const ScanLine& l : lines)
        r.lines[size_t(k++)] = l;
    return r;
}

} // namespace

TEST(ScanLineIntervals, IntersectAndUnite)
{
    struct Case
    {
        const char* name;
        ScanLine a, b, intersection, unionOf;
    } cases[] = {
        {"touching", L({0, 2}), L({2, 4}), L({}), L({0, 4})},
        {"pieces join", L({0, 2, 2, 4}), L({1, 3}), L({1, 3}), L({0, 4})},
        {"apart", L({0, 1}), L({2, 3}), L({}), L({0, 1, 2, 3})},
        {"meeting at 1", L({0, 1}), L({1, 2}), L({}), L({0, 2})},
        {"nested", L({0, 10}), L({2, 3, 5, 6}), L({2, 3, 5, 6}), L({0, 10})},
        {"one empty", L({}), L({1, 2}), L({}), L({1, 2})},
    };
    for (const Case& c : cases) {
        // Intersecting empties both inputs, as checked below, so it gets copies and the table's
        // own lines stay intact for the union.
        ScanLine a = c.a, b = c.b, out;
        intersectLineIntervals(a, b, out);
        EXPECT_EQ(out, c.intersection) << c.name;
        EXPECT_TRUE(a.empty() && b.empty()) << c.name;
        ScanLine u;
        uniteLineIntervals(c.a, c.b, u);
        EXPECT_EQ(u, c.unionOf) << c.name;
    }
}

TEST(ScanLineRanges, Algebra)
{
    const ScanLineRange A = range(3, {L({0, 5}), L({1, 4, 6, 8}), L({})});
    const ScanLineRange empty = range(0, {});
    const ScanLineRange noIntervals = range(3, {L({}), L({})});

    EXPECT_FALSE(subtractScanLineRanges(A, A).hasIntervals());
    const ScanLineRange copy = subtractScanLineRanges(A, noIntervals);
    EXPECT_EQ(copy.firstLine, 3);
    EXPECT_EQ(copy.lines, A.lines);

    const ScanLineRange B = range(4, {L({3, 7}), L({0, 1}), L({2, 9})});
    const ScanLineRange andAB = andScanLineRanges(A, B);
    EXPECT_EQ(andAB.firstLine, 4);
    ASSERT_EQ(andAB.lineCount(), 2);
    EXPECT_EQ(andAB.lines[0], L({3, 4, 6, 7}));
    EXPECT_EQ(andAB.lines[1], L({}));

    const ScanLineRange diff = subtractScanLineRanges(A, B);
    EXPECT_EQ(diff.firstLine, 3);
    ASSERT_EQ(diff.lineCount(), 3);
    EXPECT_EQ(diff.lines[0], L({0, 5}));
    EXPECT_EQ(diff.lines[1], L({1, 3, 7, 8}));

    const ScanLineRange orAB = orScanLineRanges(A, B);
    EXPECT_EQ(orAB.firstLine, 3);
    ASSERT_EQ(orAB.lineCount(), 4);
    EXPECT_EQ(orAB.lines[1], L({1, 8}));
    EXPECT_EQ(orAB.lines[3], L({2, 9}));

    EXPECT_FALSE(andScanLineRanges(A, empty).hasLines());
    EXPECT_EQ(orScanLineRanges(empty, A).lines, A.lines);
    EXPECT_FALSE(andScanLineRanges(A, range(10, {L({0, 1})})).hasLines());
}

TEST(ScanLineRanges, TouchingIsByIntervalEnds)
{
    const ScanLineRange outer = range(0, {L({0, 10}), L({0, 10})});
    const ScanLineRange inner = range(0, {L({2, 3}), L({})});
    const ScanLineRange around = range(0, {L({-5, 15}), L({-5, 15})});
    // The order of arguments matters: the ends of the second range are looked up in the intervals
    // of the first.
    EXPECT_TRUE(scanLineRangesTouch(outer, inner));
    // outer lies wholly inside around: none of around's ends is within outer's intervals.
    EXPECT_FALSE(scanLineRangesTouch(outer, around));
    EXPECT_TRUE(scanLineRangesTouch(around, outer));
    EXPECT_FALSE(scanLineRangesTouch(outer, range(5, {L({0, 1})})));
}

TEST(ScanLineRanges, ToPolyLineMinimumLength)
{
    // Line 0 holds a 2-long and a 0-long interval.
    struct Case
    {
        float minLen;
        int points;
    } cases[] = {{0, 4}, {2, 2}, {2.01f, 0}};
    // An interval exactly as long as the minimum is kept. With 0 both intervals give two points
    // each, with 2 only the longer one remains, and with 2.01 neither does.
    for (const Case& c : cases) {
        ScanLineRange r = range(0, {L({0, 2, 5, 5})});
        const PolyLines out = r.toPolyLine(SegType::HShell, c.minLen);
        int points = 0;
        for (const PolyLine& pl : out) {
            points += pl.count();
            EXPECT_TRUE(pl.anyStart);
            EXPECT_EQ(pl.segType, SegType::HShell);
        }
        EXPECT_EQ(points, c.points) << c.minLen;
    }
}

TEST(ScanLineRanges, ChainsZigZagAndBreakAtTenUnits)
{
    // Spacing 3, angle 0: line L lies at y = 3 L, u runs along x.
    ScanLineRange r;
    r.reset(0, 4, 0, 3, 0);
    r.lines[0] = L({0, 20});
    r.lines[1] = L({0, 20});
    r.lines[2] = L({0, 20, 40, 60});
    r.lines[3] = L({49, 60}); // its start lies 11 from the chain's end at (0, 6)... but 9 from (40..60)
    const PolyLines out = r.toPolyLine(SegType::Infill, 0);
    ASSERT_EQ(out.count(), 2);
    const TarnDynamicArray<V2f> first = {V2f(0, 0), V2f(20, 0), V2f(20, 3), V2f(0, 3), V2f(0, 6), V2f(20, 6)};
    EXPECT_EQ(out[0].p, first);
    // The chain stops at line 3 (its nearest free entry is 29 away); the rest start a new chain in line order.
    const TarnDynamicArray<V2f> second = {V2f(40, 6), V2f(60, 6), V2f(60, 9), V2f(49, 9)};
    EXPECT_EQ(out[1].p, second);
}

TEST(ScanLineRanges, LongChainDoesNotRecurse)
{
    ScanLineRange r;
    // At this length, one nested call per scan line could exhaust an ordinary stack, so the chain
    // has to be followed in a loop.
    const int n = 200000;
    r.reset(0, n, 0, 1, 0);
    for (int k = 0; k < n; ++k)
        r.lines[size_t(k)] = L({0, 5});
    const PolyLines out = r.toPolyLine(SegType::Infill, 0);
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(out[0].count(), 2 * n);
}
