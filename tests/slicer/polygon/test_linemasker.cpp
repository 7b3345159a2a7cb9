// Line masker: clipping and splitting tool paths against a 1-bit mask.

#include "MaskTestUtil.h"
#include "OffsetTestUtil.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/polygon/LineMasker.h"
#include "slicer/polygon/RasterLineFill.h"
#include "tests/testutil.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// One mask with both ways of clipping it: without a mini-map the path is sampled, with one it is
// walked in fixed point. Both maskers point at members of this object, so a copied or moved Masker
// would still refer to the old one.
struct Masker
{
    Plane1 mask;
    Plane8 mini;
    LineMasker2 sampled;
    LineMasker2 fixed;

    Masker(Plane1 m, float minLen)
        : mask(std::move(m))
    {
        mask.makeMinimap(mini);
        sampled = {&mask, nullptr, minLen};
        fixed = {&mask, &mini, minLen};
    }
};

// Runs each test body on both forms; the parameter true selects the fixed-point one. Expectations
// must therefore hold for both and cannot depend on exact sample positions.
class BothForms : public ::testing::TestWithParam<bool>
{
protected:
    PolyLines clip(Masker& m, const PolyLine& l) { return GetParam() ? m.fixed.clipPolyLine(l) : m.sampled.clipPolyLine(l); }
};

TEST_P(BothForms, EmptyMaskGivesNothing)
{
    Masker m(makeMask(64, 64, [](int, int) { return false; }), 1);
    EXPECT_TRUE(clip(m, openLine({V2f(2, 2), V2f(60, 2), V2f(60, 60)})).empty());
}

TEST_P(BothForms, PathOverSetPixelsIsOnePiece)
{
    Masker m(makeMask(64, 64, [](int, int) { return true; }), 1);
    PolyLine l = openLine({V2f(2.5f, 2.5f), V2f(40.5f, 2.5f), V2f(40.5f, 30.5f), V2f(10.5f, 50.5f)});
    l.segType = SegType::Loop;
    const PolyLines out = clip(m, l);
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(out[0].segType, SegType::Loop);
    EXPECT_FALSE(out[0].closed);
    EXPECT_EQ(out[0].count(), 4); // joined at the vertices
}

TEST_P(BothForms, NarrowGapJoinsWideGapSplits)
{
    // Set except a clear column band 30 <= x < 30 + gap.
    for (int gap : {2, 6}) {
        // The minimum length is 4, and both runs are far longer than that, so only the gap
        // decides: 2 clear pixels are bridged, 6 are not.
        Masker m(makeMask(64, 64, [gap](int x, int) { return x < 30 || x >= 30 + gap; }), 4);
        const PolyLines out = clip(m, openLine({V2f(2.5f, 10.5f), V2f(60.5f, 10.5f)}));
        EXPECT_EQ(out.count(), gap == 2 ? 1 : 2) << gap;
    }
}

TEST_P(BothForms, ShortRunIsDroppedEvenWhenItContinues)
{
    // Runs: x 0..29, then a 3-pixel run at 32..34 (inside the joining distance, but too short).
    Masker m(makeMask(64, 64, [](int x, int) { return x < 30 || (x >= 32 && x < 35); }), 4);
    const PolyLines out = clip(m, openLine({V2f(2.5f, 10.5f), V2f(60.5f, 10.5f)}));
    ASSERT_EQ(out.count(), 1);
    // Had the short run been joined across the gap, the last point would lie beyond x = 32.
    EXPECT_LT(out[0].p.last().x, 31);
}

TEST_P(BothForms, TinySegmentTakesNoSample)
{
    Masker m(makeMask(64, 64, [](int, int) { return true; }), 0);
    // The minimum length is 0 here, so nothing is dropped for being short. The 0.4 pixel segment
    // yields no run at all, and neither does a single point.
    EXPECT_TRUE(clip(m, openLine({V2f(10, 10), V2f(10.4f, 10)})).empty());
    EXPECT_TRUE(clip(m, openLine({V2f(10, 10)})).empty());
}

TEST_P(BothForms, PathsLeavingTheMaskReadNothingOutside)
{
    Masker m(makeMask(40, 40, [](int, int) { return true; }), 1);
    const float nan = std::nanf("");
    const PolyLine lines[] = {
        openLine({V2f(-100, 20.5f), V2f(140, 20.5f)}),
        openLine({V2f(20.5f, -1e30f), V2f(20.5f, 1e30f)}),
        openLine({V2f(-5, -5), V2f(45, 45), V2f(45, -5)}),
        openLine({V2f(nan, 3), V2f(10, 10), V2f(30, 10)}),
        openLine({V2f(1e20f, 1e20f), V2f(-1e20f, 3e19f)}),
    };
    // Coordinates such as 1e30 do not fit an int, so the path has to be limited to the mask before
    // any pixel index is formed.
    for (const PolyLine& l : lines)
        for (const PolyLine& piece : clip(m, l))
            for (const V2f& p : piece.p) {
                // Comparisons with NaN are false, so these bounds also fail if a NaN from the
                // input reaches the output.
                EXPECT_GE(p.x, -2.0f);
                EXPECT_LE(p.x, 42.0f);
                EXPECT_GE(p.y, -2.0f);
                EXPECT_LE(p.y, 42.0f);
            }
}

// Bool() supplies false and true. The names show up in the test list and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(LineMasker, BothForms, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "FixedPoint" : "Sampled"); });

TEST(LineMasker, ClipPolyLinesAppendsInOrder)
{
    Masker m(makeMask(64, 64, [](int x, int) { return x < 30; }), 1);
    PolyLines in;
    in.append(openLine({V2f(2.5f, 5.5f), V2f(60.5f, 5.5f)}));
    // Runs right to left, so the path enters the set area halfway; the output must still follow
    // the input order.
    in.append(openLine({V2f(60.5f, 20.5f), V2f(2.5f, 20.5f)}));
    const PolyLines out = m.sampled.clipPolyLines(in);
    ASSERT_EQ(out.count(), 2);
    EXPECT_FLOAT_EQ(out[0].p[0].y, 5.5f);
    EXPECT_FLOAT_EQ(out[1].p[0].y, 20.5f);
}

TEST(LineMasker, MiniMapWalkMatchesPixelWalk)
{
    // Blocky masks (uniform 16 x 16 blocks beside mixed ones): skipping uniform blocks through the
    // mini-map must find exactly the runs that reading every pixel finds.
    std::mt19937 rng(9);
    for (int round = 0; round < 40; ++round) {
        // The width may exceed a multiple of 16 by 5 or 10, which leaves a partial block column at
        // the right edge. The + 1 in the size of kind makes room for it.
        const int w = 16 * (1 + int(rng() % 12)) + int(rng() % 3) * 5, h = 16 * (1 + int(rng() % 12));
        std::vector<int> kind(size_t((w / 16 + 1) * (h / 16 + 1)));
        for (int& k : kind)
            k = int(rng() % 3);
        Plane1 mask = makeMask(w, h, [&](int x, int y) {
            // Kind 0 is a clear block, 2 a set one and 1 a random mixture. The first two can be
            // skipped whole, the third has to be read pixel by pixel.
            const int k = kind[size_t((y / 16) * (w / 16 + 1) + x / 16)];
            return k == 2 || (k == 1 && rng() % 2 == 0);
        });
        Plane8 mini;
        mask.makeMinimap(mini);
        std::uniform_real_distribution<float> cx(0, float(w)), cy(0, float(h));
        for (int s = 0; s < 50; ++s) {
            const V2f a(cx(rng), cy(rng)), b(cx(rng), cy(rng));
            std::vector<Seg2f> withMap, plain;
            lineWalk(mask, &mini, a, b, [&](const V2f& p, const V2f& q) { withMap.push_back(Seg2f(p, q)); });
            lineWalk(mask, nullptr, a, b, [&](const V2f& p, const V2f& q) { plain.push_back(Seg2f(p, q)); });
            // Compared exactly, without a tolerance: skipping a block must not change how the end
            // points of a run are computed.
            ASSERT_EQ(withMap, plain) << round << " " << s;
        }
    }
}

TEST(LineMasker, SplitAlternatesTypes)
{
    // Clear for x < 20, set from 20 on; the path starts over clear pixels.
    Plane1 mask = makeMask(64, 64, [](int x, int) { return x >= 20; });
    LineMasker2 lm {&mask, nullptr, 1};
    PolyLine l = openLine({V2f(2.5f, 5.5f), V2f(60.5f, 5.5f), V2f(60.5f, 40.5f), V2f(2.5f, 40.5f)});
    l.segType = SegType::Support;
    // Parts over set pixels keep the line's own type and parts over clear pixels get the type
    // passed in. The path starts at x = 2.5, crosses x = 20 on the way out and again on the way
    // back, hence three pieces.
    const PolyLines out = lm.splitPolyLine(l, SegType::SoftSupport);
    ASSERT_EQ(out.count(), 3);
    EXPECT_EQ(out[0].segType, SegType::SoftSupport);
    EXPECT_EQ(out[1].segType, SegType::Support);
    EXPECT_EQ(out[2].segType, SegType::SoftSupport);
    EXPECT_EQ(out[0].p.first(), V2f(2.5f, 5.5f));
    EXPECT_EQ(out[2].p.last(), V2f(2.5f, 40.5f));
    // The middle piece carries the corners it passes.
    bool corner = false;
    for (const V2f& p : out[1].p)
        corner = corner || p == V2f(60.5f, 5.5f);
    EXPECT_TRUE(corner);
    // Pieces meet where the state changed.
    EXPECT_EQ(out[0].p.last(), out[1].p.first());
    EXPECT_EQ(out[1].p.last(), out[2].p.first());
}

TEST(LineMasker, SplitWithoutSamplesFails)
{
    Plane1 mask = makeMask(64, 64, [](int, int) { return true; });
    LineMasker2 lm {&mask, nullptr, 1};
    // An empty path is not an error and gives an empty result.
    EXPECT_TRUE(lm.splitPolyLine(PolyLine(), SegType::SoftSupport).empty());
    // The segments are 1.4 and 1.2 long. Neither gets a sample of its own, and the lengths do not
    // add up across the corner, so no state is known and the call throws. The single segment of
    // 1.6 below is long enough.
    EXPECT_EQ(thrownText([&] { lm.splitPolyLine(openLine({V2f(5, 5), V2f(6.4f, 5), V2f(6.4f, 6.2f)}), SegType::SoftSupport); }),
        "LineMasker2::splitPolyLines fatal error");
    EXPECT_EQ(lm.splitPolyLine(openLine({V2f(5, 5), V2f(6.6f, 5)}), SegType::SoftSupport).count(), 1);
}

TEST(LineMasker, SplitOfFarAwayPathEnds)
{
    Plane1 mask = makeMask(32, 32, [](int x, int) { return x >= 10; });
    LineMasker2 lm {&mask, nullptr, 1};
    const PolyLines out = lm.splitPolyLine(openLine({V2f(-1e5f, 16.5f), V2f(1e5f, 16.5f)}), SegType::SoftSupport);
    // Pixels outside the mask count as clear, so the set part ends at the right edge, x = 32.
    ASSERT_EQ(out.count(), 3); // clear, set over the mask, clear again
    EXPECT_EQ(out[1].segType, SegType::Unknown);
    // With samples 3 apart, the first one over set pixels lies between x = 10 and 13, which is
    // 11.5 give or take 1.5.
    EXPECT_NEAR(out[1].p.first().x, 11.5f, 1.51f); // samples about 3 pixels apart
}

TEST(LineMasker, OlderRecordMakesItsMiniMapOnce)
{
    Plane1 mask = makeMask(64, 32, [](int x, int) { return x < 16; });
    LineMasker lm;
    lm.mask = &mask;
    lm.makeMiniMap();
    // The record owns the map and points at its own member. Blocks are 16 pixels wide, so 64
    // pixels give 4 columns; the first is fully set (255) and the second clear (0).
    ASSERT_EQ(lm.miniMap, &lm.miniMapData);
    EXPECT_EQ(lm.miniMap->width, 4);
    EXPECT_EQ(lm.miniMap->pix(0, 0), 255);
    EXPECT_EQ(lm.miniMap->pix(1, 0), 0);
    Plane8 other;
    lm.miniMap = &other;
    // A mini-map that is already assigned is kept, so a caller can supply its own.
    lm.makeMiniMap();
    EXPECT_EQ(lm.miniMap, &other);
}

TEST(LineMasker, DrawingAidPaintsSetRuns)
{
    Plane1 mask = makeMask(64, 64, [](int x, int) { return x >= 32; });
    Plane8 mini;
    mask.makeMinimap(mini);
    QImage img(64, 64, QImage::Format_RGB32);
    // A new QImage has undefined contents, and the check at x = 10 relies on a black background.
    img.fill(0);
    {
        // The inner scope ends the painter before the pixels are read back.
        QPainter p(&img);
        testDrawLineFast(p, &mask, &mini, 2, 10.5f, 60, 10.5f);
    }
    // Format_RGB32 keeps 0xff in the top byte, so it is masked off before comparing.
    EXPECT_EQ(img.pixel(45, 10) & 0xffffff, 0xff0000u);
    EXPECT_EQ(img.pixel(10, 10) & 0xffffff, 0u);
}

TEST(LineMasker, RandomPathsNeverReadOutside)
{
    std::mt19937 rng(21);
    for (int round = 0; round < 80; ++round) {
        const int w = 1 + int(rng() % 100), h = 1 + int(rng() % 100);
        Masker m(makeMask(w, h, [&](int, int) { return rng() % 3 != 0; }), float(rng() % 5));
        // Wider than the largest mask, 100 pixels, so paths start, end and turn outside it.
        std::uniform_real_distribution<float> c(-30, 130);
        PolyLine l;
        const int n = 1 + int(rng() % 12);
        for (int i = 0; i < n; ++i)
            l.p.append(V2f(c(rng), c(rng)));
        // The results are discarded: both forms only have to return for any path and mask size,
        // down to one pixel.
        m.sampled.clipPolyLine(l);
        m.fixed.clipPolyLine(l);
        const QString t = thrownText([&] { m.sampled.splitPolyLine(l, SegType::SoftSupport); });
        // A path may be too short to take a sample, so this one error is allowed; any other text
        // fails the test.
        if (t != QString("<no error>")) {
            EXPECT_EQ(t, "LineMasker2::splitPolyLines fatal error");
        }
    }
}

} // namespace
