// Multisample polygon fill: coverage under both winding rules, the even-odd twin, unbalanced rows and
// outlines that leave the plane.

#include "slicer/geometry/Plane.h"
#include "slicer/geometry/RasterFill.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <cstring>
#include <random>

namespace {

// A closed polygon through the given corners, in sub-sample units of an 8x8 plane over (0,0)-(32,32).
Seg2fVect ring(std::initializer_list<V2f> pts)
{
    Seg2fVect s;
    const QVector<V2f> v(pts);
    for (int i = 0; i < v.size(); ++i)
        s.append(Seg2f(v[i], v[(i + 1) % v.size()]));
    return s;
}

// Clockwise in a y-up frame, so that the left edge runs upward.
Seg2fVect square(float a, float b) { return ring({{a, a - 1}, {a, b - 1}, {b, b - 1}, {b, a - 1}}); }
Seg2fVect squareAt(float x0, float y0, float x1, float y1) { return ring({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}); }

const TarnAABBox2 box8(V2f(0, 0), V2f(32, 32));

Plane8 filled(int w, int h, uint8_t v)
{
    Plane8 p(w, h);
    std::memset(p.data, v, size_t(p.size));
    return p;
}

} // namespace

TEST(RasterFill, SquareOnSubSamplesCoversWholePixels)
{
    for (bool nonZero : {true, false}) {
        Plane8 p = filled(8, 8, 9);
        Plane1 work;
        EXPECT_FALSE(p.fromSegs3(square(8, 24), box8, work, nonZero, false));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool in = x >= 2 && x <= 5 && y >= 2 && y <= 5;
                ASSERT_EQ(p.pix(x, y), in ? 255 : 0) << x << "," << y << " nonZero " << nonZero;
            }
        EXPECT_EQ(work.width, 32 * 8);
        EXPECT_EQ(work.height, 8);
    }
}

TEST(RasterFill, SquareShiftedBySubRow)
{
    Plane8 p = filled(8, 8, 9);
    Plane1 work;
    p.fromSegs3(squareAt(8, 8, 24, 24), box8, work, true, false);
    const int rowValue[8] = {0, 0, 192, 255, 255, 255, 64, 0};
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(p.pix(3, y), rowValue[y]) << y;
        EXPECT_EQ(p.pix(1, y), 0);
    }
}

TEST(RasterFill, WindingRulesOnReversedOutline)
{
    struct Case
    {
        bool nonZero;
        int inside;
    };
    for (Case c : {Case {true, 255}, Case {false, 0}}) {
        Plane8 p = filled(8, 8, 9);
        Plane1 work;
        p.fromSegs3(square(8, 24).reversed(), box8, work, c.nonZero, false);
        EXPECT_EQ(p.pix(3, 3), c.inside);
        EXPECT_EQ(p.pix(0, 0), 0);
    }
}

TEST(RasterFill, PartialCoverageAndSameSubRowSegments)
{
    // Left edge at sub-column 10, the middle of pixel 2: 8 of 16 sub-samples covered.
    Plane8 p = filled(8, 8, 9);
    Plane1 work;
    p.fromSegs3(squareAt(10, 7, 24, 23), box8, work, true, false);
    EXPECT_EQ(p.pix(2, 3), 128);
    EXPECT_EQ(p.pix(3, 3), 255);

    // A horizontal segment adds no mark at all.
    Seg2fVect flat;
    flat.append(Seg2f(V2f(1, 5), V2f(30, 5.2f)));
    EXPECT_FALSE(p.fromSegs3(flat, box8, work, true, false));
    for (int i = 0; i < work.size; ++i)
        ASSERT_EQ(work.data[i], 0);
}

TEST(RasterFill, CoincidentEdgesStackSideBySide)
{
    // Two identical squares: their edges round to the same sub-samples, the marks go side by side and the
    // counter reaches 2, so the positive rule still covers the inside.
    Seg2fVect twice = square(8, 24);
    twice += square(8, 24);
    Plane8 p = filled(8, 8, 9);
    Plane1 work;
    EXPECT_FALSE(p.fromSegs3(twice, box8, work, false, false));
    EXPECT_EQ(p.pix(3, 3), 255);
    EXPECT_EQ(p.pix(0, 3), 0);
}

TEST(RasterFill, OpenSegmentIsUnbalanced)
{
    Seg2fVect open;
    open.append(Seg2f(V2f(8, -1), V2f(8, 40)));
    for (bool stop : {false, true}) {
        Plane8 p = filled(8, 8, 9);
        Plane1 work;
        EXPECT_TRUE(p.fromSegs3(open, box8, work, true, stop));
        EXPECT_EQ(p.pix(5, 0), 255); // the first row is always filled
        if (!stop) {
            EXPECT_EQ(p.pix(5, 7), 255);
        }
    }
    // With one thread and the stop switch, the rows after the first bad one keep their old values.
    const int before = omp_get_max_threads();
    omp_set_num_threads(1);
    Plane8 p = filled(8, 8, 9);
    Plane1 work;
    EXPECT_TRUE(p.fromSegs3(open, box8, work, true, true));
    omp_set_num_threads(before);
    EXPECT_EQ(p.pix(5, 0), 255);
    EXPECT_EQ(p.pix(5, 4), 9);
}

TEST(RasterFill, EvenOddTwin)
{
    // 16x16 pixels, square over sub-samples 8..56: pixels 2..13. Groups of four pixels that hold a
    // crossing are resolved pixel by pixel (a full pixel then gives 240), crossing-free groups at once.
    const TarnAABBox2 box16(V2f(0, 0), V2f(64, 64));
    Plane8 p = filled(16, 16, 9);
    Plane1 work;
    EXPECT_FALSE(p.fromSegs2(square(8, 56), box16, work, false));
    EXPECT_EQ(work.width, 16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool in = x >= 2 && x <= 13 && y >= 2 && y <= 13;
            const bool groupWithCrossing = x < 4 || x >= 12;
            ASSERT_EQ(p.pix(x, y), in ? (groupWithCrossing ? 240 : 255) : 0) << x << "," << y;
        }
    Seg2fVect open;
    open.append(Seg2f(V2f(8, -1), V2f(8, 40)));
    EXPECT_TRUE(p.fromSegs2(open, box8, work, false));
}

TEST(RasterFill, OutlinesLeavingThePlaneAreClipped)
{
    struct Case
    {
        const char* what;
        Seg2fVect segs;
        int x, y, value; // one probe
        bool unbalanced;
    };
    const Case cases[] = {
        {"square around the whole plane", squareAt(-40, -40, 80, 80), 4, 4, 255, false},
        {"square over the left edge", squareAt(-20, 8, 12, 24), 0, 3, 255, false},
        {"square over the right edge", squareAt(20, 8, 60, 24), 7, 3, 255, false},
        {"square far to the right", squareAt(100, 8, 120, 24), 7, 3, 0, false},
        {"square far below", squareAt(8, -100, 24, -60), 3, 0, 0, false},
        {"huge coordinates", squareAt(-1e30f, -1e30f, 1e30f, 1e30f), 4, 4, 255, false},
        {"non-finite corner", squareAt(8, 8, NAN, 24), 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        for (bool nonZero : {true, false}) {
            Plane8 p = filled(8, 8, 9);
            Plane1 work;
            EXPECT_EQ(p.fromSegs3(c.segs, box8, work, nonZero, false), c.unbalanced) << c.what;
            EXPECT_EQ(p.pix(c.x, c.y), c.value) << c.what;
        }
        Plane8 p = filled(8, 8, 9);
        Plane1 work;
        EXPECT_EQ(p.fromSegs2(c.segs, box8, work, false), c.unbalanced) << c.what;
        if (c.value == 255)
            EXPECT_GE(p.pix(c.x, c.y), 240) << c.what;
        else
            EXPECT_EQ(p.pix(c.x, c.y), c.value) << c.what;
    }
}

TEST(RasterFill, SameResultForAnyThreadCount)
{
    Seg2fVect segs;
    for (int i = 0; i < 12; ++i) {
        const float c = 40.f + 20.f * i;
        segs += ring({{c, 10}, {c + 15, 300}, {c - 30, 500}, {c + 5, 20}});
    }
    const TarnAABBox2 box(V2f(0, 0), V2f(512, 512));
    const int before = omp_get_max_threads();
    Plane8 ref(128, 128), other(128, 128);
    Plane1 w1, w2;
    omp_set_num_threads(1);
    bool r1 = ref.fromSegs3(segs, box, w1, true, false);
    omp_set_num_threads(8);
    bool r2 = other.fromSegs3(segs, box, w2, true, false);
    omp_set_num_threads(before);
    EXPECT_EQ(r1, r2);
    EXPECT_EQ(std::memcmp(ref.data, other.data, size_t(ref.size)), 0);
}

TEST(RasterFill, CounterTableEntries)
{
    initMs4x4Tables();
    ASSERT_TRUE(ms4x4TablesInitialized);
    // +1 mark at sub-column 1 from counter 0: sub-samples 1, 2, 3 covered, net +1
    EXPECT_EQ(ms4x4NonZeroTable[(0x04 << 4) | 0], 3 | (1 << 4));
    // -1 at sub-column 0 from counter 0: non-zero covers all four, positive none
    EXPECT_EQ(ms4x4NonZeroTable[(0x02 << 4) | 0], 4 | (0xF << 4));
    EXPECT_EQ(ms4x4PositiveTable[(0x02 << 4) | 0], 0 | (0xF << 4));
    initMs4x4XorTable();
    ASSERT_TRUE(ms4x4XorTableInitialized);
    EXPECT_EQ(ms4x4XorTable[(0xF << 16) | 0], 0xF | (15 << 4));
    EXPECT_EQ(ms4x4XorTable[(0 << 16) | 0x1], 0x1 | (4 << 4));

    unsigned int marks[2] = {0, 0};
    put4x4Pix(marks, 2, 4, 0, 0); // pixel 1, sub-column 0
    put4x4Pix(marks, 2, 4, 0, 0); // taken: moves into pixel 0, sub-column 3
    put4x4Pix(marks, 2, 0, 0, 1);
    EXPECT_EQ(marks[1], 1u);
    EXPECT_EQ(marks[0], (1u << 6) | (1u << 1));
}

TEST(RasterFill, RandomOutlinesStayInsideTheBuffers)
{
    // Seeded random segments, many far outside the box: guard bytes around the plane's pixels stay intact
    // (and sanitizer builds watch every access).
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> coord(-80, 112);
    for (int round = 0; round < 20; ++round) {
        const int w = 4 + int(rng() % 40), h = 1 + int(rng() % 40);
        Plane8 p(w, h);
        std::memset(p.data, 9, size_t(p.size));
        const unsigned char pad = p.size > w * h ? p.data[w * h] : 0;
        Seg2fVect segs;
        for (int i = 0; i < 60; ++i)
            segs.append(Seg2f(V2f(coord(rng), coord(rng)), V2f(coord(rng), coord(rng))));
        Plane1 work;
        p.fromSegs3(segs, box8, work, round % 2 == 0, round % 3 == 0);
        p.fromSegs2(segs, box8, work, false);
        if (p.size > w * h) {
            EXPECT_EQ(p.data[w * h], pad);
        }
    }
}
