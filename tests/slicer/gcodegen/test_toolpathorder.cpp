#include "slicer/gcodegen/ToolPathOrder.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/params/SlicerParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr float w = 3;

PolyLine line(std::initializer_list<V2f> pts, int id, SegType type = SegType::Infill)
{
    PolyLine pl;
    for (const V2f& q : pts)
        pl.p.push_back(q);
    pl.id = id;
    pl.segType = type;
    return pl;
}

PolyLine square(V2f c, float r, int id, SegType type, bool hole = false)
{
    PolyLine pl = line({c + V2f(-r, -r), c + V2f(r, -r), c + V2f(r, r), c + V2f(-r, r)}, id, type);
    pl.closed = true;
    pl.hole = hole;
    return pl;
}

std::vector<int> drawnIds(const PolyLines& out)
{
    std::vector<int> r;
    for (const PolyLine& pl : out)
        if (pl.segType != SegType::Travel)
            r.push_back(pl.id);
    return r;
}

struct ToolPathOrderTest : ::testing::Test
{
    SlicerParams params;
    PolyLines out;
    V2f head {0, 0};
};

} // namespace

TEST_F(ToolPathOrderTest, EmptySourceChangesNothing)
{
    PolyLines src;
    src.append(line({V2f(1, 1)}, 0)); // one point: cleaned away
    head = V2f(7, 7);
    EXPECT_FALSE(optimizeToolPath(params, w, out, src, true, lpAny, head));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(head, V2f(7, 7));
}

TEST_F(ToolPathOrderTest, FirstInListOrderWithinEarlyAcceptRadiusWins)
{
    PolyLines src;
    src.append(line({V2f(4, 0), V2f(40, 0)}, 0)); // 4 away: within 1.5 w
    src.append(line({V2f(1, 0), V2f(1, 40)}, 1)); // nearer, but later in the list
    ASSERT_TRUE(optimizeToolPath(params, w, out, src, false, lpAny, head, true));
    EXPECT_EQ(drawnIds(out), std::vector<int>({0}));
    ASSERT_EQ(out.count(), 2); // one travel, one polyline
    EXPECT_EQ(out[0].segType, SegType::Travel);
    EXPECT_EQ(head, V2f(40, 0));
}

TEST_F(ToolPathOrderTest, EndEntryNeedsFlagAndReversible)
{
    struct Case
    {
        bool allowEnd;
        bool reversible;
        V2f expectedFirst;
    } cases[] = {
        {true, true, V2f(1, 0)}, // entered at its last point: reversed
        {false, true, V2f(100, 0)},
        {true, false, V2f(100, 0)},
    };
    for (const Case& c : cases) {
        PolyLines src, o;
        PolyLine pl = line({V2f(100, 0), V2f(1, 0)}, 0);
        pl.reversible = c.reversible;
        src.append(pl);
        V2f h(0, 0);
        ASSERT_TRUE(optimizeToolPath(params, w, o, src, c.allowEnd, lpAny, h));
        EXPECT_EQ(o.back().p.front(), c.expectedFirst);
    }
}

TEST_F(ToolPathOrderTest, ClosedLoopOpensAtNearestVertexAndOnlyClosedPerimeterGetsLeads)
{
    {
        PolyLines src;
        src.append(square(V2f(50, 50), 20, 0, SegType::Loop));
        head = V2f(75, 75);
        ASSERT_TRUE(optimizeToolPath(params, w, out, src, false, lpAny, head));
        const PolyLine& loop = out.back();
        EXPECT_FALSE(loop.closed);
        ASSERT_EQ(loop.count(), 5);
        EXPECT_EQ(loop.p.front(), V2f(70, 70));
        EXPECT_EQ(loop.p.back(), V2f(70, 70));
    }
    {
        // A closed Perimeter gets a lead-in and lead-out: it no longer starts and ends on the vertex.
        PolyLines src, o;
        src.append(square(V2f(50, 50), 20, 0, SegType::Perimeter));
        V2f h(75, 75);
        ASSERT_TRUE(optimizeToolPath(params, w, o, src, false, lpAny, h));
        const PolyLine& per = o.back();
        EXPECT_FALSE(per.closed);
        EXPECT_NE(per.p.front(), V2f(70, 70));
    }
    {
        // An open Perimeter is drawn as it is.
        PolyLines src, o;
        PolyLine open = line({V2f(0, 0), V2f(30, 0), V2f(30, 30)}, 0, SegType::Perimeter);
        src.append(open);
        V2f h(0, 0);
        ASSERT_TRUE(optimizeToolPath(params, w, o, src, false, lpAny, h));
        EXPECT_EQ(o.back().p, open.p);
    }
}

TEST_F(ToolPathOrderTest, HolePreference)
{
    PolyLines base;
    base.append(square(V2f(10, 10), 5, 0, SegType::Perimeter, true)); // near hole
    base.append(square(V2f(300, 300), 5, 1, SegType::Perimeter)); // far outline
    struct Case
    {
        LoopPreference pref;
        int first;
    } cases[] = {{lpNonHolesFirst, 1}, {lpHolesFirst, 0}, {lpAny, 0}};
    for (const Case& c : cases) {
        PolyLines src = base, o;
        V2f h(0, 0);
        ASSERT_TRUE(optimizeToolPath(params, w, o, src, false, c.pref, h, true));
        EXPECT_EQ(drawnIds(o), std::vector<int>({c.first}));
        EXPECT_EQ(src.count(), 1);
    }
}

TEST_F(ToolPathOrderTest, WithoutTakeOneEverythingIsDrawnNearestNext)
{
    PolyLines src;
    src.append(line({V2f(100, 0), V2f(110, 0)}, 0));
    src.append(line({V2f(50, 0), V2f(60, 0)}, 1));
    src.append(line({V2f(10, 0), V2f(20, 0)}, 2));
    ASSERT_TRUE(optimizeToolPath(params, w, out, src, false, lpAny, head));
    EXPECT_EQ(drawnIds(out), std::vector<int>({2, 1, 0}));
    EXPECT_EQ(out.count(), 6);
    EXPECT_TRUE(src.isEmpty());
    // The start position is used for the first search only.
    PolyLines src2, o2;
    src2.append(line({V2f(0, 0), V2f(10, 0)}, 0));
    src2.append(line({V2f(200, 0), V2f(210, 0)}, 1));
    V2f h(0, 0);
    const V2f start(205, 0);
    ASSERT_TRUE(optimizeToolPath(params, w, o2, src2, false, lpAny, h, false, nullptr, &start));
    EXPECT_EQ(drawnIds(o2), std::vector<int>({1, 0}));
    EXPECT_EQ(o2[0].p.front(), V2f(0, 0)); // the travel still starts at the head
}

namespace {

// A zig-zag shell chain of vertical scan segments at x = 0, 3, 6, ... with the given lengths.
PolyLine zigzag(const std::vector<float>& lengths)
{
    PolyLine pl;
    pl.segType = SegType::HShell;
    pl.anyStart = true;
    float x = 0;
    bool up = true;
    for (float len : lengths) {
        pl.p.push_back(V2f(x, up ? 0 : len));
        pl.p.push_back(V2f(x, up ? len : 0));
        up = !up;
        x += 3;
    }
    return pl;
}

} // namespace

TEST(HShellZigZag, UnchangedCases)
{
    struct Case
    {
        const char* name;
        PolyLine pl;
        float limit;
    } cases[] = {
        {"limit 0", zigzag({1, 1, 1, 1}), 0},
        {"one short between long", zigzag({20, 1, 20, 20}), 6},
        {"not a shell",
            [] {
                PolyLine p = zigzag({1, 1, 1, 1});
                p.segType = SegType::Infill;
                return p;
            }(),
            6},
        {"no zig-zag flag",
            [] {
                PolyLine p = zigzag({1, 1, 1, 1});
                p.anyStart = false;
                return p;
            }(),
            6},
    };
    for (const Case& c : cases) {
        PolyLines list;
        list.append(c.pl);
        optimizeHShellZigZag(list, c.limit, true);
        EXPECT_EQ(list[0].p, c.pl.p) << c.name;
        EXPECT_EQ(list[0].w, c.pl.w) << c.name;
    }
}

TEST(HShellZigZag, FourShortSegmentsBecomeOneLine)
{
    PolyLines list;
    list.append(zigzag({2, 2, 2, 2}));
    optimizeHShellZigZag(list, 3, true);
    const PolyLine& pl = list[0];
    const V2f M0(0, 1), M2(3, 1), M4(6, 1), M6(9, 1);
    // From half a step before the first mid-point to half a step past the last one.
    const TarnDynamicArray<V2f> expected = {M0 * 1.5f - M2 * 0.5f, M2, M2, M4, M4, M6, M6, M6 * 1.5f - M4 * 0.5f};
    EXPECT_EQ(pl.p, expected);
    ASSERT_EQ(pl.w.size(), 8u);
    // Micro travels: even positions 0; the strokes at odd ones are as wide as the segments are long, in
    // line widths spaced 3 apart: 2 / 3, the plastic of the four short lines.
    for (int k : {0, 2, 4, 6})
        EXPECT_FLOAT_EQ(pl.w[size_t(k)], 0) << k;
    for (int k : {1, 3, 5, 7})
        EXPECT_FLOAT_EQ(pl.w[size_t(k)], 2.0f / 3.0f) << k;

    // The threshold scales with the width multiplier.
    PolyLines wide;
    wide.append(zigzag({5, 5, 5}));
    wide[0].widthMult = 2;
    const auto before = wide[0].p;
    optimizeHShellZigZag(wide, 3, false);
    EXPECT_NE(wide[0].p, before);
    EXPECT_FLOAT_EQ(wide[0].w[0], 1.0f); // no micro travels
}

TEST(HShellZigZag, OddPointCountNeverLooksPastTheEnd)
{
    PolyLines list;
    PolyLine pl = zigzag({2, 2, 2});
    pl.p.push_back(V2f(9, 0.5f)); // a last point without partner
    list.append(pl);
    optimizeHShellZigZag(list, 3, true);
    EXPECT_EQ(list[0].count(), 7);
    EXPECT_EQ(list[0].p[6], V2f(9, 0.5f));
}

namespace {

// What the layer writer lays of a shell chain: a move to a point of width 0, or with micro travels to an
// even point, is a travel; a move of length 0 is passed over. Widths are in line widths (w path units).
struct Laid
{
    struct Move
    {
        V2f a, b;
        float width;
    };
    std::vector<Move> moves; // extruding moves
    float widest = 0;
    float plastic = 0; // sum of length x width

    float reach(const V2f& q) const // how far inside the nearest bead q lies (negative: outside every bead)
    {
        float best = -1e30f;
        for (const Move& m : moves) {
            const V2f d = m.b - m.a;
            const float t = std::clamp((q - m.a).dot(d) / d.dot(d), 0.0f, 1.0f);
            best = std::max(best, m.width * w / 2 - q.dist(m.a + d * t));
        }
        return best;
    }
};

Laid laid(const PolyLine& pl, bool microTravels)
{
    Laid r;
    for (int k = 1; k < pl.count(); ++k) {
        const float len = pl.p[size_t(k)].dist(pl.p[size_t(k - 1)]);
        const float width = pl.hasWidths() ? pl.w[size_t(k)] : 1.0f;
        if (len == 0 || width == 0 || (microTravels && k % 2 == 0))
            continue;
        r.moves.push_back({pl.p[size_t(k - 1)], pl.p[size_t(k)], width});
        r.widest = std::max(r.widest, width);
        r.plastic += len * width;
    }
    return r;
}

struct WideRunCase
{
    const char* name;
    std::vector<float> lengths; // of the scan segments, w apart; those up to the limit are short
    bool microTravels;
    float limit; // in line widths
};

class HShellZigZagWidth : public ::testing::TestWithParam<WideRunCase>
{
};

void PrintTo(const WideRunCase& c, std::ostream* os) { *os << c.name; }

// What the chain lays before the joining: its scan segments at the line's width, and its connectors too
// without micro travels.
float plainPlastic(const PolyLine& pl, bool microTravels)
{
    float plastic = 0;
    for (int k = 1; k < pl.count(); ++k)
        if (!microTravels || k % 2 == 1)
            plastic += pl.p[size_t(k)].dist(pl.p[size_t(k - 1)]);
    return plastic;
}

// Segment-to-segment distance of two bead centre lines.
float centreDistance(const Laid::Move& m, const Laid::Move& n)
{
    auto toSeg = [](const V2f& q, const V2f& a, const V2f& b) {
        const V2f d = b - a;
        const float t = d.dot(d) > 0 ? std::clamp((q - a).dot(d) / d.dot(d), 0.0f, 1.0f) : 0.0f;
        return q.dist(a + d * t);
    };
    return std::min({toSeg(m.a, n.a, n.b), toSeg(m.b, n.a, n.b), toSeg(n.a, m.a, m.b), toSeg(n.b, m.a, m.b)});
}

} // namespace

// A joined run lays the plastic of the short lines it replaces, each stroke as wide as the sliver it fills,
// none wider than a nozzle flattens (2.5 line widths), and every short segment stays under a bead (within a
// tenth of a line where a straight stroke follows a tapering sliver).
TEST_P(HShellZigZagWidth, RunLaysThePlasticOfTheLinesItReplaces)
{
    const WideRunCase& c = GetParam();
    PolyLines list;
    list.append(zigzag(c.lengths));
    const PolyLine before = list[0];
    optimizeHShellZigZag(list, c.limit * w, c.microTravels);
    const Laid after = laid(list[0], c.microTravels);

    EXPECT_LE(after.widest, 2.5f + 1e-5f);
    if (c.microTravels) {
        EXPECT_NEAR(after.plastic, plainPlastic(before, true), 1e-4f * after.plastic);
    }
    float shortPlastic = 0;
    for (size_t s = 0; s < c.lengths.size(); ++s) {
        if (c.lengths[s] > c.limit * w)
            continue;
        shortPlastic += c.lengths[s];
        const V2f a = before.p[2 * s], b = before.p[2 * s + 1];
        for (int i = 0; i <= 10; ++i)
            EXPECT_GE(after.reach(a + (b - a) * (float(i) / 10)), -0.1f * w) << "segment " << s << " at " << i;
    }
    // The run's own plastic: what the chain lays less its long segments.
    float longPlastic = 0;
    for (float len : c.lengths)
        if (len > c.limit * w)
            longPlastic += len;
    if (c.microTravels) {
        EXPECT_NEAR(after.plastic - longPlastic, shortPlastic, 1e-4f * shortPlastic);
    }
}

// Where a run must be laid as several strokes, they lie side by side their own width apart: two strokes
// of one run overlap no more than two neighbouring plain lines do (not at all, a line's width apart; a
// hundredth of a line for rounding, a tenth where the strokes follow a tapering band). A stroke is a
// sequence of extruding moves each starting where the one before ended; the plain lines of long segments
// are left out.
TEST_P(HShellZigZagWidth, StrokesNeverLieOnTopOfEachOther)
{
    const WideRunCase& c = GetParam();
    PolyLines list;
    list.append(zigzag(c.lengths));
    optimizeHShellZigZag(list, c.limit * w, c.microTravels);
    const Laid after = laid(list[0], c.microTravels);
    std::vector<std::vector<Laid::Move>> strokes;
    for (size_t i = 0; i < after.moves.size(); ++i) {
        if (i == 0 || after.moves[i].a != after.moves[i - 1].b)
            strokes.emplace_back();
        strokes.back().push_back(after.moves[i]);
    }
    strokes.erase(std::remove_if(strokes.begin(), strokes.end(),
                      [&](const std::vector<Laid::Move>& s) {
                          return s.size() == 1 && s[0].width == 1 && s[0].a.dist(s[0].b) > c.limit * w;
                      }),
        strokes.end());
    bool tapering = false;
    for (size_t s = 1; s < c.lengths.size(); ++s)
        tapering = tapering || (c.lengths[s] != c.lengths[s - 1] && c.lengths[s] <= c.limit * w);
    const float allowed = (tapering ? 0.1f : 0.01f) * w;
    for (size_t i = 0; i < strokes.size(); ++i)
        for (size_t k = i + 1; k < strokes.size(); ++k)
            for (const Laid::Move& m : strokes[i])
                for (const Laid::Move& n : strokes[k])
                    EXPECT_LE((m.width + n.width) * w / 2 - centreDistance(m, n), allowed) << "strokes " << i << ", " << k;
}

INSTANTIATE_TEST_SUITE_P(Runs, HShellZigZagWidth,
    ::testing::Values(
        // Five segments twice the line long at the default setting: one stroke twice the line wide.
        WideRunCase {"TwoLinesAcross", {6, 6, 6, 6, 6}, true, 2},
        // A tooth flank: long lines, a run that tapers from twice the line to a third of it, long lines again.
        WideRunCase {"ToothFlank", {20, 6, 5, 4, 3, 2, 1, 20}, true, 2},
        // The same without micro travels: the connectors are drawn at the line's width.
        WideRunCase {"ToothFlankDrawnConnectors", {20, 6, 5, 4, 3, 2, 1, 20}, false, 2},
        // A run that ends the chain, and one that starts it.
        WideRunCase {"RunAtTheEnd", {20, 6, 6, 5.5f, 6}, true, 2},
        WideRunCase {"RunAtTheStart", {6, 5.5f, 6, 20}, true, 2},
        // The largest setting: lines three times the line long joined into three strokes side by side.
        WideRunCase {"ThreeLinesAcross", {9, 9, 9, 9}, true, 3},
        WideRunCase {"ThreeLinesAcrossDrawnConnectors", {9, 9, 9, 9}, false, 3},
        // A tooth flank at the largest setting, from three lines down to two and a half.
        WideRunCase {"WideToothFlank", {20, 9, 8.75f, 8.5f, 8.25f, 8, 7.75f, 20}, true, 3}),
    [](const ::testing::TestParamInfo<WideRunCase>& info) { return std::string(info.param.name); });

// Two short segments side by side a hair apart would ask for a stroke thousands of lines wide: the strokes
// that replace it stay few and within the bound.
TEST(HShellZigZag, NearlyCoincidingSegmentsGiveFewStrokes)
{
    PolyLines list;
    PolyLine pl = zigzag({6, 6, 20});
    pl.p[2].x = pl.p[3].x = 1e-4f;
    list.append(pl);
    optimizeHShellZigZag(list, 2 * w, true);
    EXPECT_LE(laid(list[0], true).widest, 2.5f);
    EXPECT_LE(list[0].count(), 17 * 4 + 2);
}

// A chain laid as strokes side by side ends on the run's far side, where one stroke would have, and the
// travels around it leave from and lead to where it really ends and begins: the layer writer retracts by
// the move the head makes.
TEST(HShellZigZag, TravelsMeetTheRewrittenChain)
{
    for (const std::vector<float>& lengths : {std::vector<float> {20, 9, 9}, std::vector<float> {9, 9, 20},
             std::vector<float> {6, 6, 6}}) {
        PolyLines list;
        PolyLine in, out;
        in.segType = out.segType = SegType::Travel;
        const PolyLine chain = zigzag(lengths);
        in.p = {V2f(-50, -50), chain.p.front()};
        out.p = {chain.p.back(), V2f(50, 50)};
        list.append(in);
        list.append(chain);
        list.append(out);
        optimizeHShellZigZag(list, 3 * w, true);
        EXPECT_EQ(list[0].p.back(), list[1].p.front());
        EXPECT_EQ(list[2].p.front(), list[1].p.back());
        // The chain ends on the last scan line's far side, within half a step past it.
        EXPECT_LE(std::abs(list[1].p.back().x - chain.p.back().x), 0.5f * w + 1e-4f) << lengths.size();
        EXPECT_EQ(list[2].p.back(), V2f(50, 50));
    }
}
