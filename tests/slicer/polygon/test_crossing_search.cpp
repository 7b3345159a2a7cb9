// The crossing search skips segment pairs it can prove record nothing; the plain scan over every pair is
// the reference. Both must hand every stripe the same records in the same order (the later sort is not
// stable), for any coordinates.

#include "PolygonTestUtil.h"

#include "slicer/polygon/SegmentCrossing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

namespace {
using Pts = std::vector<V2f>;
using Records = std::vector<std::vector<uint64_t>>;

uint32_t bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

void fill(StripeGraph& g, const std::vector<Pts>& stripes)
{
    for (const Pts& p : stripes)
        addStripe(g, p);
    g.sortStripes();
}

// The records of every stripe in the order they were made, bit for bit.
Records records(StripeGraph& g)
{
    Records r;
    for (Stripe& s : g.stripes) {
        r.emplace_back();
        for (const auto& x : s.intersections) {
            r.back().push_back((uint64_t(bits(x.pos.x)) << 32) | bits(x.pos.y));
            r.back().push_back(bits(x.param));
        }
    }
    return r;
}

void plainScan(StripeGraph& g)
{
    for (int p = 0; p < g.stripes.count(); ++p) {
        Stripe& P = g.stripes[p];
        g.selfIntersectStripe(P);
        for (int q = p + 1; q < g.stripes.count(); ++q) {
            Stripe& Q = g.stripes[q];
            if (Q.bounds.min.x > P.bounds.max.x)
                break;
            if (Q.bounds.min.y > P.bounds.max.y || P.bounds.min.y > Q.bounds.max.y)
                continue;
            g.intersectStripes(P, Q);
        }
    }
}

// Runs both searches on the stripes and compares; returns the number of records.
int crossCheck(const std::vector<Pts>& stripes, const std::string& what)
{
    StripeGraph fast(kBox100), plain(kBox100);
    fill(fast, stripes);
    fill(plain, stripes);
    fast.intersect();
    plainScan(plain);
    const Records a = records(fast), b = records(plain);
    EXPECT_EQ(a, b) << what;
    fast.sortIntersections();
    plain.sortIntersections();
    EXPECT_EQ(records(fast), records(plain)) << what;
    int n = 0;
    for (const auto& s : b)
        n += int(s.size() / 2);
    return n;
}

using Gen = std::function<V2f(std::mt19937&)>;

// A stripe of len points from gen; closed ones end on their first point.
Pts walk(std::mt19937& rng, const Gen& gen, int len, bool closed)
{
    Pts p;
    for (int i = 0; i < len; ++i)
        p.push_back(gen(rng));
    if (closed)
        p.push_back(p.front());
    return p;
}

float uni(std::mt19937& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
int pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
} // namespace

TEST(CrossingSearch, MatchesThePlainScanRecordForRecord)
{
    // Point sources: on and off the grid, on few lines (collinear overlaps and touching), a ring of
    // offset-like arcs, vertices repeated from other stripes, huge, tiny and mixed magnitudes.
    std::vector<V2f> shared;
    const std::vector<std::pair<const char*, Gen>> gens = {
        {"grid", [](std::mt19937& r) { return V2f(float(pick(r, 0, 40)) * 2.5f, float(pick(r, 0, 40)) * 2.5f); }},
        {"fine grid", [](std::mt19937& r) { return V2f(float(pick(r, 0, 51200)) / 512, float(pick(r, 0, 51200)) / 512); }},
        {"off grid", [](std::mt19937& r) { return V2f(uni(r, 0, 100), uni(r, 0, 100)); }},
        {"axis lines",
            [](std::mt19937& r) {
                const float c = float(pick(r, 0, 4)) * 25;
                return pick(r, 0, 1) ? V2f(c, uni(r, 0, 100)) : V2f(uni(r, 0, 100), c);
            }},
        {"slanted lines",
            [](std::mt19937& r) {
                // Points on y = kx + c computed in float: nearly but not exactly collinear.
                const float k[] = {1.0f, 0.5f, 0.3f, -2.0f / 3, 7.0f};
                const int l = pick(r, 0, 4);
                const float x = uni(r, 0, 10);
                return V2f(x, k[l] * x + float(l));
            }},
        {"exact lines, mixed magnitudes",
            [](std::mt19937& r) {
                // On y = kx exactly (t has few bits) but with rounding differences: far collinear records.
                const float scale[] = {1e-12f, 1e-3f, 1.0f, 4.0f};
                const float t = std::ldexp(float(pick(r, 1 << 19, (1 << 20) - 1)), -19) * scale[pick(r, 0, 3)];
                const int k = pick(r, 0, 2);
                return V2f(float(9 - k) * t, float(8 + k * 3) * t);
            }},
        {"near axis lines",
            [](std::mt19937& r) {
                // Horizontal and vertical runs with slanted segments a hair off them, coordinates of
                // mixed magnitudes.
                const float off = pick(r, 0, 2) ? 0.0f : uni(r, -1, 1) * (pick(r, 0, 1) ? 1e-6f : 1e-20f);
                const float a = uni(r, 0, 100) * (pick(r, 0, 3) ? 1.0f : 1e-9f);
                return pick(r, 0, 1) ? V2f(a, 25 + off) : V2f(50 + off, a);
            }},
        {"arcs",
            [](std::mt19937& r) {
                const float a = uni(r, 0, 6.2831853f), rad = 20 + float(pick(r, 0, 3)) * 0.3f;
                return V2f(50 + rad * std::cos(a), 50 + rad * std::sin(a));
            }},
        {"huge", [](std::mt19937& r) { return V2f(uni(r, -1e30f, 1e30f), uni(r, -1e30f, 1e30f)); }},
        {"tiny", [](std::mt19937& r) { return V2f(uni(r, -1e-30f, 1e-30f), uni(r, -1e-30f, 1e-30f)); }},
        {"mixed magnitudes",
            [](std::mt19937& r) {
                const float s[] = {1e-20f, 1e-3f, 1.0f, 1e4f, 1e20f};
                return V2f(uni(r, -1, 1) * s[pick(r, 0, 4)], uni(r, -1, 1) * s[pick(r, 0, 4)]);
            }},
        {"far from the origin", [](std::mt19937& r) { return V2f(1e6f + uni(r, 0, 2), -3e5f + uni(r, 0, 2)); }},
        {"shared vertices",
            [&shared](std::mt19937& r) {
                if (!shared.empty() && pick(r, 0, 2) == 0)
                    return shared[size_t(pick(r, 0, int(shared.size()) - 1))];
                const V2f p(float(pick(r, 0, 20)) * 5, uni(r, 0, 100));
                shared.push_back(p);
                return p;
            }},
    };
    int total = 0;
    for (size_t gi = 0; gi < gens.size(); ++gi) {
        for (int seed = 0; seed < 12; ++seed) {
            std::mt19937 rng(uint32_t(seed * 131 + gi));
            shared.clear();
            std::vector<Pts> stripes;
            const int count = pick(rng, 1, 5);
            for (int c = 0; c < count; ++c) {
                const Gen& g = pick(rng, 0, 3) ? gens[gi].second : gens[size_t(pick(rng, 0, int(gens.size()) - 1))].second;
                stripes.push_back(walk(rng, g, pick(rng, 2, 120), pick(rng, 0, 2) > 0));
            }
            total += crossCheck(stripes, std::string(gens[gi].first) + " seed " + std::to_string(seed));
        }
    }
    EXPECT_GT(total, 10000);
}

TEST(CrossingSearch, SpecialStripesKeepThePlainScan)
{
    std::mt19937 rng(7);
    Pts big;
    for (int i = 0; i < 60; ++i)
        big.push_back(V2f(uni(rng, 0, 100), uni(rng, 0, 100)));
    struct Case
    {
        const char* what;
        std::vector<Pts> stripes;
    };
    Pts zero = big;
    zero.insert(zero.begin() + 10, zero[10]); // a zero-length segment
    Pts inf = big;
    inf[5] = V2f(std::numeric_limits<float>::infinity(), 3);
    Pts nan = big;
    nan[7] = V2f(std::nanf(""), 3);
    Pts line; // long straight runs, horizontal and vertical, overlapping themselves
    for (int i = 0; i < 40; ++i)
        line.push_back(i % 2 ? V2f(float(i), 10) : V2f(float(i % 7), float(i % 5)));
    const std::vector<Case> cases = {
        {"zero-length segment", {zero, big}},
        {"infinite coordinate", {inf, big}},
        {"NaN coordinate", {nan, big}},
        {"closed stripe", {[&] { Pts c = big; c.push_back(c.front()); return c; }(), big}},
        {"axis runs", {line, big, line}},
    };
    for (const Case& c : cases) {
        StripeGraph fast(kBox100), plain(kBox100);
        fill(fast, c.stripes);
        fill(plain, c.stripes);
        fast.intersect();
        plainScan(plain);
        EXPECT_EQ(records(fast), records(plain)) << c.what;
    }
}

// Points on y = 8x/9 from parameters of very different magnitude: the differences round, so the
// determinant of two of these segments is a small nonzero rounding residue, and its parameters name a
// point far from one of the segments. No crossing is recorded for a pair 16 units apart, and the fast
// search still agrees with the plain scan around it.
TEST(CrossingSearch, FarCollinearPairRecordsNoCrossing)
{
    auto pt = [](float t) { return V2f(9 * t, 8 * t); };
    const float a0 = 0x1.60e25ap-42f, a1 = 0x1.b13cp+0f, b0 = 0x1.c252ep+1f, b1 = 0x1.e8444p+2f;
    {
        StripeGraph g(kBox100);
        Stripe& A = addStripe(g, {pt(a0), pt(a1)});
        Stripe& B = addStripe(g, {pt(b0), pt(b1)});
        g.intersectStripes(A, B);
        EXPECT_EQ(A.intersections.count() + B.intersections.count(), 0);
        EXPECT_GT(B.points[0].x - A.points[1].x, 16.0f);
    }
    // The same two segments inside long stripes, once as two stripes and once within one, with detours
    // far above the line in between.
    Pts a {pt(a0), pt(a1)}, b {pt(b0), pt(b1)}, one {pt(a0), pt(a1)};
    for (int i = 0; i < 16; ++i) {
        a.push_back(V2f(float(i) * 4, 60 + float(i % 2) * 3));
        b.push_back(V2f(70 - float(i) * 4, 70 + float(i % 3) * 2));
        one.push_back(V2f(20 + float(i) * 2, 50 + float(i % 2) * 5));
    }
    one.push_back(pt(b0));
    one.push_back(pt(b1));
    EXPECT_EQ(crossCheck({a, b}, "two stripes"), 0); // the detours cross nothing, and the far pair no more
    crossCheck({one}, "one stripe");
}

// ---- the pair test itself, which the crossing search and the clip share ----

namespace {
struct PairCase
{
    const char* name;
    V2f p, p1, q, q1;
    SegmentCrossing::Kind kind;
    double t, s; // expected for kPoint, exactly
    V2f x;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class PairTest : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(PairTest, KindFractionsAndPoint)
{
    const PairCase& c = GetParam();
    const SegmentCrossing r = crossSegments(c.p, c.p1, c.q, c.q1);
    ASSERT_EQ(r.kind, c.kind);
    if (c.kind != SegmentCrossing::kPoint)
        return;
    EXPECT_EQ(r.t, c.t);
    EXPECT_EQ(r.s, c.s);
    EXPECT_EQ(r.x, c.x);
    // Swapping the segments swaps the fractions and keeps the point.
    const SegmentCrossing w = crossSegments(c.q, c.q1, c.p, c.p1);
    ASSERT_EQ(w.kind, SegmentCrossing::kPoint);
    EXPECT_EQ(w.t, c.s);
    EXPECT_EQ(w.s, c.t);
    EXPECT_EQ(w.x, c.x);
}

const auto kPoint = SegmentCrossing::kPoint;
const auto kNone = SegmentCrossing::kNone;
const auto kCollinear = SegmentCrossing::kCollinear;
const auto onLine = [](float t) { return V2f(9 * t, 8 * t); };

INSTANTIATE_TEST_SUITE_P(Pairs, PairTest,
    ::testing::Values(PairCase {"diagonals", V2f(0, 0), V2f(2, 2), V2f(0, 2), V2f(2, 0), kPoint, 0.5, 0.5, V2f(1, 1)},
        // End points count, and a crossing at one is that end point exactly.
        PairCase {"tee", V2f(0, 0), V2f(1, 0), V2f(1, -1), V2f(1, 1), kPoint, 1, 0.5, V2f(1, 0)},
        PairCase {"cornersMeet", V2f(0, 0), V2f(4, 0), V2f(4, 0), V2f(4, 3), kPoint, 1, 0, V2f(4, 0)},
        PairCase {"apart", V2f(0, 0), V2f(1, 0), V2f(2, -1), V2f(2, 1), kNone, 0, 0, V2f()},
        PairCase {"parallel", V2f(0, 0), V2f(1, 0), V2f(0, 1), V2f(1, 1), kNone, 0, 0, V2f()},
        PairCase {"overlap", V2f(0, 0), V2f(2, 0), V2f(1, 0), V2f(3, 0), kCollinear, 0, 0, V2f()},
        PairCase {"collinearApart", V2f(0, 0), V2f(1, 0), V2f(2, 0), V2f(3, 0), kCollinear, 0, 0, V2f()},
        PairCase {"pointOnSegment", V2f(1, 0), V2f(1, 0), V2f(0, 0), V2f(2, 0), kCollinear, 0, 0, V2f()},
        // On y = 8x/9 from parameters of very different magnitude: the determinant is a rounding residue,
        // not 0, and its parameters lie in range, naming a point on the first segment 16 units away from
        // the second one.
        PairCase {"nearParallelFarApart", onLine(0x1.60e25ap-42f), onLine(0x1.b13cp+0f), onLine(0x1.c252ep+1f),
            onLine(0x1.e8444p+2f), kNone, 0, 0, V2f()},
        PairCase {"nonFinite", V2f(0, 0), V2f(NAN, 1), V2f(0, 1), V2f(1, 0), kNone, 0, 0, V2f()}),
    [](const ::testing::TestParamInfo<PairCase>& i) { return std::string(i.param.name); });
} // namespace
