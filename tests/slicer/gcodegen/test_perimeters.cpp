#include "slicer/gcodegen/FillPlan.h"
#include "slicer/gcodegen/Perimeters.h"
#include "slicer/gcodegen/ScanLineDir.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/geometry/SegGeom.h"
#include "slicer/params/SlicerParams.h"
#include "slicer/polygon/PolyOffset.h"
#include "slicer/polygon/ThinWall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr float w = 3;

PolyLine rect(float x0, float y0, float x1, float y1, bool clockwise = false)
{
    PolyLine pl;
    pl.p = {V2f(x0, y0), V2f(x1, y0), V2f(x1, y1), V2f(x0, y1)};
    if (clockwise)
        std::reverse(pl.p.begin(), pl.p.end());
    pl.closed = true;
    return pl;
}

PolyLines listOf(std::initializer_list<PolyLine> l)
{
    PolyLines r;
    for (const PolyLine& pl : l)
        r.append(pl);
    return r;
}

// Every point of every polyline of an entry, sorted: an order-free picture of the entry.
std::vector<std::pair<float, float>> pointSet(const PolyLines& list)
{
    std::vector<std::pair<float, float>> r;
    for (const PolyLine& pl : list)
        for (const V2f& q : pl.p)
            r.push_back({q.x, q.y});
    std::sort(r.begin(), r.end());
    return r;
}

struct Samples
{
    LFPointList list;
    ~Samples() { list.freeAll(); }
    std::vector<LFPoint> all() const
    {
        std::vector<LFPoint> r;
        if (const LFPoint* p = list.first)
            do {
                r.push_back(*p);
                p = p->next;
            } while (p != list.first);
        return r;
    }
};

} // namespace

TEST(MakeLoops, ThreeWallShellsGiveFiveEntriesWhateverTheWinding)
{
    SlicerParams params;
    PolyLines ccw = listOf({rect(0, 0, 60, 40), rect(20, 15, 35, 25, true)});
    PolyLines cw = listOf({rect(0, 0, 60, 40, true), rect(20, 15, 35, 25)});
    const TarnDynamicArray<PolyLines> a = makeLoops(&ccw, params, 3, w, 7, false);
    const TarnDynamicArray<PolyLines> b = makeLoops(&cw, params, 3, w, 7, false);
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), 5u);
    const SegType types[] = {SegType::Perimeter, SegType::Loop, SegType::Loop};
    for (int k = 0; k < 3; ++k) {
        ASSERT_FALSE(a[size_t(k)].isEmpty()) << k;
        for (const PolyLine& pl : a[size_t(k)])
            EXPECT_EQ(pl.segType, types[k]) << k;
    }
    EXPECT_FALSE(a[3].isEmpty()); // the fill boundary
    for (const PolyLine& pl : a[4])
        EXPECT_EQ(pl.segType, SegType::InnerHair);
    for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ(pointSet(a[k]), pointSet(b[k])) << k;
    // The perimeter's centre lies half a line width inside the outline.
    for (const PolyLine& pl : a[0])
        for (const V2f& q : pl.p) {
            const float inset = std::min({q.x, q.y, 60 - q.x, 40 - q.y});
            if (pl.area() > 0) {
                EXPECT_NEAR(inset, 0.5f * w, 0.3f);
            }
        }
}

TEST(MakeLoops, CountsAndEarlyEnd)
{
    SlicerParams params;
    {
        PolyLines o = listOf({rect(0, 0, 60, 40)});
        EXPECT_EQ(makeLoops(&o, params, -1, w, 0, false).size(), 1u);
        EXPECT_TRUE(makeLoops(&o, params, -1, w, 0, false)[0].isEmpty());
    }
    {
        PolyLines o = listOf({rect(0, 0, 60, 40)});
        const auto r = makeLoops(&o, params, 0, w, 0, false); // [boundary, hairs]
        ASSERT_EQ(r.size(), 2u);
        EXPECT_FALSE(r[0].isEmpty());
    }
    {
        // Nothing is left inside the perimeter of a wall just over one line wide.
        PolyLines o = listOf({rect(0, 0, 4, 60)});
        const auto r = makeLoops(&o, params, 3, w, 0, false);
        ASSERT_EQ(r.size(), 3u);
        EXPECT_FALSE(r[0].isEmpty());
        EXPECT_TRUE(r[1].isEmpty());
        EXPECT_TRUE(r[2].isEmpty());
    }
    {
        PolyLines o;
        const auto r = makeLoops(&o, params, 2, w, 0, false);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_TRUE(r[0].isEmpty() && r[1].isEmpty());
    }
    {
        // The single step shrinks by one line width.
        PolyLines o = listOf({rect(0, 0, 60, 40)});
        const auto r = makeLoops(&o, params, 1, w, 0, true);
        ASSERT_EQ(r.size(), 2u);
        ASSERT_FALSE(r[0].isEmpty());
        for (const V2f& q : r[0][0].p)
            EXPECT_NEAR(std::min({q.x, q.y, 60 - q.x, 40 - q.y}), w, 0.3f);
    }
}

TEST(ScanLineSampler, SpanBetweenParallelSides)
{
    // Vertical sides square to the scan lines of direction 0 (horizontal lines); v = 3.
    const float v = 3;
    struct Case
    {
        float width;
        int perLine; // samples on a line through the middle
        bool collapsed;
    } cases[] = {
        {12, 2, false}, // >= 4v
        {10, 2, false}, // between 3v and 4v
        {8, 2, true}, // between v and 3v: one collapsed pair at the centre
        {4, 2, true}, {2.5f, 0, false}, // below v
    };
    for (const Case& c : cases) {
        ArrayOfPolyLines lists;
        lists.push_back(listOf({rect(0, 0, c.width, 30)}));
        const auto rings = createOffsRecPolys(lists, 0.4f);
        ASSERT_EQ(rings.size(), 1u);
        TarnDynamicArray<ScanLineDir> dirs = makeScanLineDirs(4, 1.0f);
        Samples s;
        collectLFPoints(dirs[0], rings[0], true, s.list, v, 0.5f);
        std::vector<LFPoint> onLine;
        for (const LFPoint& p : s.all())
            if (std::fabs(p.pt.y - 15) < 0.01f)
                onLine.push_back(p);
        ASSERT_EQ(int(onLine.size()), c.perLine) << c.width;
        for (const LFPoint& p : onLine) {
            EXPECT_EQ(bool(p.hair), c.collapsed) << c.width;
            if (c.collapsed) {
                EXPECT_NEAR(p.pt.x, c.width / 2, 0.01f);
                EXPECT_NEAR(p.radius, c.width / 2, 0.01f);
            } else {
                EXPECT_FLOAT_EQ(p.radius, v);
                EXPECT_NEAR(std::min(p.pt.x, c.width - p.pt.x), v, 0.01f);
            }
        }
        if (c.collapsed && onLine.size() == 2) {
            EXPECT_NE(onLine[0].zeroWidth, onLine[1].zeroWidth); // both ends square: one is primary
        }
    }
}

namespace {
// A diamond whose left and right corners lie exactly on line 0.
PolygonArray diamondRings()
{
    OffsRec r[4];
    const V2f pts[4] = {V2f(0, -5), V2f(5, 0), V2f(0, 5), V2f(-5, 0)};
    for (int i = 0; i < 4; ++i) {
        r[i].pt = r[i].offsPt = pts[i];
        r[i].next = &r[(i + 1) % 4];
        r[i].prev = &r[(i + 3) % 4];
    }
    for (int i = 0; i < 4; ++i)
        r[i].dir = (r[i].next->pt - r[i].pt).normalized();
    PolygonArray rings;
    rings.appendCopy(&r[0]);
    return rings;
}
} // namespace

TEST(ScanLineSampler, VertexOnAScanLineCountsOnce)
{
    const PolygonArray rings = diamondRings();
    ScanLineDir dir(0, 0, 1, 0);
    dir.setLineRange(-5, 5);
    dir.addCrossings(rings);
    ASSERT_EQ(dir.firstLine, -6);
    EXPECT_EQ(dir.lineSize(0 - dir.firstLine), 2u);
    EXPECT_EQ(dir.lineSize(3 - dir.firstLine), 2u);
    // Crossings carry the winding of their edge and the contour length before them.
    for (const ScanCrossing* x = dir.lineBegin(3 - dir.firstLine); x != dir.lineEnd(3 - dir.firstLine); ++x) {
        const LFPoint p = dir.toSample(*x, 3 - dir.firstLine);
        EXPECT_EQ(p.pt.y, 3);
        EXPECT_EQ(p.crossing, p.pt.x > 0 ? 1 : -1);
        EXPECT_EQ(p.rec, p.pt.x > 0 ? rings[0]->next : rings[0]->next->next);
    }
}

TEST(ScanLineSampler, BorrowedStorageKeepsEachDirectionsCrossings)
{
    const PolygonArray rings = diamondRings();
    auto crossingsOf = [&](ScanLineDir& dir) {
        std::vector<std::tuple<int, float, float, const OffsRec*, int>> r;
        for (int k = 0; k < dir.lineCount(); ++k)
            for (const ScanCrossing* x = dir.lineBegin(k); x != dir.lineEnd(k); ++x)
                r.emplace_back(k, x->lineS, x->lenSum, x->rec, x->crossing);
        return r;
    };
    ScanLineDir plain(0, 0, 1, 0), slanted(1, 0.5f, 1, 0);
    plain.setLineRange(-5, 5);
    plain.addCrossings(rings);
    slanted.setLineRange(-8, 8);
    slanted.addCrossings(rings);
    ASSERT_FALSE(crossingsOf(plain).empty());

    // A lease inside a lease (a nested sampling on the same thread) must not take the outer one's array.
    ScanLineDir outer(0, 0, 1, 0), inner(1, 0.5f, 1, 0);
    {
        CrossingStorageLease a(outer);
        outer.setLineRange(-5, 5);
        outer.addCrossings(rings);
        {
            CrossingStorageLease b(inner);
            inner.setLineRange(-8, 8);
            inner.addCrossings(rings);
            EXPECT_EQ(crossingsOf(inner), crossingsOf(slanted));
        }
        EXPECT_EQ(crossingsOf(outer), crossingsOf(plain));
    }
    // Handed back: the direction is left with its own (empty) arrays, and the next lease starts clean.
    EXPECT_TRUE(outer.crossings.empty());
    ScanLineDir again(0, 0, 1, 0);
    CrossingStorageLease c(again);
    again.setLineRange(-5, 5);
    again.addCrossings(rings);
    EXPECT_EQ(crossingsOf(again), crossingsOf(plain));
}

// Lengths left out change nothing else: the same crossings in the same places, lenSum as measured for every
// edge the sampler may take in the direction, NaN for the others (and for all without lengths).
TEST(ScanLineSampler, CrossingsWithoutLengthsAreTheSameCrossings)
{
    PolyLine ring;
    for (int i = 0; i < 13; ++i) {
        const float a = float(i) * 2 * float(M_PI) / 13;
        ring.p.append(V2f(20 * std::cos(a), 14 * std::sin(a)));
    }
    ring.closed = true;
    ArrayOfPolyLines lists;
    lists.push_back(listOf({ring}));
    const auto rings = createOffsRecPolys(lists, 0.4f);
    ASSERT_EQ(rings.size(), 1u);
    int measured = 0, unmeasured = 0;
    for (ScanLineDir& dir : makeScanLineDirs(4, 0.7f)) {
        int low = 0, high = 0;
        ASSERT_TRUE(scanLineRangeOf(dir, rings[0], low, high));
        auto crossings = [&](ScanLineDir::Lengths lengths) {
            dir.setLineRange(low, high);
            dir.addCrossings(rings[0], lengths);
            return std::vector<ScanCrossing>(dir.crossings.begin(), dir.crossings.end());
        };
        const std::vector<ScanCrossing> all = crossings(ScanLineDir::Lengths::All);
        const std::vector<ScanCrossing> sampled = crossings(ScanLineDir::Lengths::Sampled);
        const std::vector<ScanCrossing> none = crossings(ScanLineDir::Lengths::None);
        ASSERT_EQ(sampled.size(), all.size());
        ASSERT_EQ(none.size(), all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            for (const ScanCrossing* x : {&sampled[i], &none[i]}) {
                EXPECT_EQ(x->rec, all[i].rec);
                EXPECT_EQ(x->lineS, all[i].lineS);
                EXPECT_EQ(x->index, all[i].index);
                EXPECT_EQ(x->edge, all[i].edge);
                EXPECT_EQ(x->order, all[i].order);
                EXPECT_EQ(x->crossing, all[i].crossing);
            }
            EXPECT_TRUE(std::isnan(none[i].lenSum));
            const V2f e = all[i].rec->dir;
            if (dir.tolerance >= std::fabs(e.x * dir.c - e.y * dir.s)) {
                EXPECT_EQ(sampled[i].lenSum, all[i].lenSum);
                ++measured;
            } else {
                EXPECT_TRUE(std::isnan(sampled[i].lenSum));
                ++unmeasured;
            }
        }
    }
    EXPECT_GT(measured, 0);
    EXPECT_GT(unmeasured, 0);
}

TEST(MakeLoops, LoopInfillOverlapMovesTheFillBoundary)
{
    // One ring: the boundary lies (1.5 - overlap) w inside the outline.
    for (float overlap : {-0.5f, 0.1f, 0.4f}) {
        SlicerParams params;
        params.LoopInfillOverlap = overlap;
        PolyLines o = listOf({rect(0, 0, 60, 40)});
        const auto r = makeLoops(&o, params, 1, w, 0, false);
        ASSERT_EQ(r.size(), 3u);
        ASSERT_FALSE(r[1].isEmpty()) << overlap;
        for (const V2f& q : r[1][0].p)
            EXPECT_NEAR(std::min({q.x, q.y, 60 - q.x, 40 - q.y}), (1.5f - overlap) * w, 0.3f) << overlap;
    }
}

namespace {

// A circle with a notch in every tooth, as the union of many squares turned about one centre comes out
// of the outline graph: each tooth an arc chord, then a notch down by depth over notchShare of the tooth.
struct Serration
{
    const char* name;
    float radius;
    int teeth;
    float depth;
    float notchShare;
};

PolyLine serrated(const Serration& c)
{
    PolyLine pl;
    const float step = 2 * float(M_PI) / float(c.teeth);
    auto at = [](float r, float a) { return V2f(r * std::cos(a), r * std::sin(a)); };
    for (int i = 0; i < c.teeth; ++i) {
        const float a0 = step * float(i), notch0 = a0 + step * (1 - c.notchShare);
        pl.p.push_back(at(c.radius, a0));
        pl.p.push_back(at(c.radius, notch0));
        pl.p.push_back(at(c.radius - c.depth, 0.5f * (notch0 + a0 + step)));
    }
    pl.closed = true;
    return pl;
}

void PrintTo(const Serration& c, std::ostream* os) { *os << c.name; }

class SerratedOutline : public ::testing::TestWithParam<Serration>
{
};

// The perimeter of a serrated outline is one closed loop inside it, about half a line width in: its
// points keep between a quarter and one and a half line widths from the outline (notches included),
// and it encloses the circle that lies half a notch and half a line width in.
TEST_P(SerratedOutline, PerimeterIsOneLoopAtItsOffset)
{
    const Serration& c = GetParam();
    constexpr float lineW = 3.66f;
    SlicerParams params;
    const PolyLine outline = serrated(c);
    PolyLines outlines = listOf({outline});
    const TarnDynamicArray<PolyLines> loops = makeLoops(&outlines, params, 1, lineW, 0, false);
    ASSERT_GE(loops.size(), 1u);
    ASSERT_EQ(loops[0].count(), 1);
    const PolyLine& perimeter = loops[0][0];
    EXPECT_TRUE(perimeter.closed);
    const float r = c.radius - 0.5f * c.depth - 0.5f * lineW;
    EXPECT_NEAR(std::fabs(perimeter.area()) * 0.5f, float(M_PI) * r * r, 0.03f * float(M_PI) * r * r);
    for (const V2f& q : perimeter.p) {
        float d = FLT_MAX;
        for (int k = 0; k < outline.count(); ++k)
            d = std::min(d, segmentPointDistance_prec(outline.p[k], outline.p[(k + 1) % outline.count()], q));
        EXPECT_GT(d, 0.25f * lineW) << q.x << " " << q.y;
        EXPECT_LT(d, 1.5f * lineW) << q.x << " " << q.y;
        EXPECT_LT(q.len(), c.radius) << q.x << " " << q.y;
    }
}

INSTANTIATE_TEST_SUITE_P(MakeLoops, SerratedOutline,
    ::testing::Values(Serration {"SixtyWideNotches", 38, 60, 1, 0.5f}, Serration {"FortyEightNotches", 38, 48, 1, 0.6f},
        Serration {"SmallCircle", 20, 24, 1, 0.6f}, Serration {"FortySparseNotches", 38, 40, 1, 0.6f},
        Serration {"ShallowNotches", 38, 48, 0.5f, 0.6f}),
    [](const ::testing::TestParamInfo<Serration>& i) { return std::string(i.param.name); });

// Sample lists sorted by u, against std::stable_sort of the same keys: ties keep the list's order, -0 and 0
// tie, NaN keys sort as < orders them. A list that holds its points in the order it made them has them
// moved into the sorted order; any other list is only relinked.
struct SortCase
{
    const char* name;
    std::vector<float> u;
    bool madeOrder; // false: the points are linked in the reverse of the order they were made
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SampleSort : public ::testing::TestWithParam<SortCase>
{
};

TEST_P(SampleSort, MatchesStableSortByU)
{
    const SortCase& c = GetParam();
    const int n = int(c.u.size());
    Samples s;
    std::vector<LFPoint*> made;
    for (int i = 0; i < n; ++i) {
        LFPoint x;
        x.u = c.u[size_t(i)];
        x.pt = V2f(float(i), -float(i));
        x.index0 = i;
        made.push_back(s.list.make(x));
    }
    std::vector<int> linked(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        linked[size_t(i)] = c.madeOrder ? i : n - 1 - i;
    for (int i : linked)
        s.list.append(made[size_t(i)]);
    std::vector<int> expected = linked;
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return c.u[size_t(a)] < c.u[size_t(b)]; });

    sortLFPointList(s.list);

    ASSERT_EQ(s.list.count, uint64_t(n));
    const std::vector<LFPoint> got = s.all();
    ASSERT_EQ(got.size(), size_t(n));
    const LFPoint* p = s.list.first;
    for (int k = 0; k < n; ++k, p = p->next) {
        const int id = got[size_t(k)].index0;
        ASSERT_EQ(id, expected[size_t(k)]) << "place " << k;
        // The point travels whole.
        EXPECT_EQ(got[size_t(k)].pt, V2f(float(id), -float(id)));
        EXPECT_EQ(p->next->prev, p);
        if (c.madeOrder)
            EXPECT_EQ(p, made[size_t(k)]) << "place " << k; // stored in the sorted order
        else
            EXPECT_EQ(p, made[size_t(id)]) << "place " << k; // points stay where they are
    }
}

std::vector<float> manyKeys(int n, int distinct)
{
    std::vector<float> u;
    uint32_t r = 12345;
    for (int i = 0; i < n; ++i) {
        r = r * 1103515245u + 12345u;
        u.push_back(float(int(r >> 8) % distinct) * 0.37f - 40.0f);
    }
    return u;
}

const float inf = std::numeric_limits<float>::infinity();
const float nan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(ScanLineSampler, SampleSort,
    ::testing::Values(SortCase {"Ties", {3, 1, 3, 2, 1, 3}, true}, //
        SortCase {"SignedZeros", {0.0f, -0.0f, 1, -0.0f, 0.0f, -1}, true},
        SortCase {"TinyHugeAndInfinite", {5, -inf, inf, -1e-40f, 1e-40f, -2, 1e30f, -1e30f}, true},
        SortCase {"NaNKeys", {2, nan, 1, nan, 0, 3}, true}, //
        SortCase {"OnePoint", {7}, true},
        // Past the growing blocks of the list, with many ties.
        SortCase {"ThousandsOfPoints", manyKeys(5000, 700), true},
        SortCase {"ThousandsRelinked", manyKeys(3000, 500), false},
        SortCase {"TiesRelinked", {3, 1, 3, 2, 1, 3}, false}),
    [](const ::testing::TestParamInfo<SortCase>& i) { return std::string(i.param.name); });

} // namespace

namespace {

// Loop and shell settings at the ends of the slicing dialog's ranges.
struct LoopEndsCase
{
    const char* name;
    float density, width, overlap; // InnerLoopDensity, InnerLoopWidth, LoopInfillOverlap
    int loops; // VShellCnt
    bool concentric; // HShellType 1
};

void PrintTo(const LoopEndsCase& c, std::ostream* os) { *os << c.name; }

class LoopEnds : public ::testing::TestWithParam<LoopEndsCase>
{
};

// Every ring a 60 x 40 layer's loop task makes, and the concentric shell rings of that layer when it is a top layer,
// lays plastic (a width above zero at every point) and lies inside the ring around it.
TEST_P(LoopEnds, EveryRingLaysPlasticInsideTheRingAroundIt)
{
    const LoopEndsCase& c = GetParam();
    SlicerParams params;
    params.InnerLoopDensity = c.density;
    params.InnerLoopWidth = c.width;
    params.LoopInfillOverlap = c.overlap;
    params.HShellType = c.concentric ? 1 : 0;
    PolyLines outline = listOf({rect(0, 0, 60, 40)});
    const TarnDynamicArray<PolyLines> lists = makeLoops(&outline, params, c.loops, w, 0, false);
    ASSERT_EQ(lists.size(), size_t(c.loops) + 2);
    TarnAABBox2 around(V2f(0, 0), V2f(60, 40));
    for (int k = 0; k < c.loops; ++k) {
        SCOPED_TRACE(k);
        ASSERT_FALSE(lists[size_t(k)].isEmpty());
        for (const PolyLine& pl : lists[size_t(k)])
            for (const float width : pl.w)
                EXPECT_GT(width, 0);
        const TarnAABBox2 b = lists[size_t(k)].unionBox();
        EXPECT_GT(b.min.x, around.min.x);
        EXPECT_LT(b.max.x, around.max.x);
        around = b;
    }

    FillPlanJob job;
    job.params = &params;
    job.w = w;
    job.layerCount = 1; // a top and bottom layer: shell everywhere
    job.topShellCount = params.HShellCnt;
    job.bottomShellCount = params.HShellCntBottom;
    const PolyLines& boundary = lists[size_t(c.loops)];
    job.fillBoundary = [&boundary](int) { return &boundary; };
    const PolyLines fills = prepareFillPath(job, 0);
    int rings = 0;
    for (const PolyLine& pl : fills) {
        if (pl.segType != SegType::HShell)
            continue;
        ++rings;
        EXPECT_GT(pl.widthMult, 0);
        for (const float width : pl.w)
            EXPECT_GT(width, 0);
        const TarnAABBox2 b = listOf({pl}).unionBox();
        EXPECT_GE(b.min.x, around.min.x);
        EXPECT_LE(b.max.x, around.max.x);
    }
    EXPECT_GT(rings, 0);
}

INSTANTIATE_TEST_SUITE_P(DialogEnds, LoopEnds,
    ::testing::Values(
        // The perimeter sampled at no depth: no ring, no boundary, nothing to print.
        LoopEndsCase {"Density50", 0.5f, 1, 0.1f, 1, false},
        // The perimeter sampled outside the outline, two loops after it.
        LoopEndsCase {"Density50_Width150", 0.5f, 1.5f, 0.1f, 2, false},
        LoopEndsCase {"Density51_Width120", 0.51f, 1.2f, 0.1f, 2, false},
        // Concentric shells whose first ring is the fill boundary, on or beyond the last loop.
        LoopEndsCase {"Concentric_Overlap06", 1, 1, 0.6f, 2, true},
        LoopEndsCase {"Concentric_Overlap2", 1, 1, 2, 1, true},
        LoopEndsCase {"Concentric_Density50_Width150_Overlap1", 0.5f, 1.5f, 1, 2, true},
        // The other ends.
        LoopEndsCase {"Concentric_Density120_Width50_OverlapMinus2", 1.2f, 0.5f, -2, 3, true},
        LoopEndsCase {"Density51_Width100", 0.51f, 1, 0.5f, 2, false}),
    [](const ::testing::TestParamInfo<LoopEndsCase>& info) { return std::string(info.param.name); });

} // namespace
