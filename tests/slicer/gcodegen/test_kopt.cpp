#include "slicer/gcodegen/KOpt.h"
#include "slicer/geometry/PolyLines.h"

#include "common/geomkernels.h"
#include "common/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

PolyLine seg(V2f a, V2f b, int id, bool reversible = true)
{
    PolyLine pl;
    pl.p.push_back(a);
    pl.p.push_back(b);
    pl.id = id;
    pl.reversible = reversible;
    pl.segType = SegType::Infill;
    return pl;
}

// n short segments scattered with a fixed generator.
PolyLines randomSegments(int n, quint32 seed, bool reversible = true)
{
    PolyLines list;
    quint32 s = seed;
    auto next = [&s] {
        s = nextRandom(s);
        return float(s % 10000) / 10.0f;
    };
    for (int i = 0; i < n; ++i) {
        const V2f a(next(), next());
        list.append(seg(a, a + V2f(next() / 50, next() / 50), i, reversible));
    }
    return list;
}

// The closed tour length of a list as k-opt sees it: exit of each to entry of the next, last back to first.
double tourLen(const PolyLines& list)
{
    double sum = 0;
    for (int i = 0; i < list.count(); ++i)
        sum += list[i].p.back().dist(list[(i + 1) % list.count()].p.front());
    return sum;
}

std::vector<int> ids(const PolyLines& list)
{
    std::vector<int> r;
    for (const PolyLine& pl : list)
        r.push_back(pl.id);
    return r;
}

} // namespace

TEST(KOpt, SmallListsAndZeroCountsLeaveTheListAlone)
{
    PolyLines none;
    kOpt(none, 32, 32, 0, V2f(), true);
    EXPECT_TRUE(none.isEmpty());

    PolyLines one;
    one.append(seg(V2f(5, 5), V2f(1, 1), 7));
    kOpt(one, 32, 32, 0, V2f(3, 3), true);
    ASSERT_EQ(one.count(), 1);
    EXPECT_EQ(one[0].p.front(), V2f(5, 5));

    const PolyLines input = randomSegments(40, 3);
    for (auto counts : {std::make_pair(0, 32), std::make_pair(32, 0)}) {
        PolyLines list = input;
        kOpt(list, counts.first, counts.second, 0, V2f(), true);
        EXPECT_EQ(ids(list), ids(input));
    }
}

TEST(KOpt, NeverLengthensRandomToursAndIsDeterministic)
{
    for (quint32 seed : {1u, 2u, 77u, 1234u, 99999u}) {
        for (int n : {2, 3, 5, 17, 200}) {
            const PolyLines input = randomSegments(n, seed);
            PolyLines a = input, b = input;
            kOpt(a, 32, 32, 0, V2f(), true);
            kOpt(b, 32, 32, 0, V2f(), true);
            EXPECT_EQ(ids(a), ids(b)) << "seed " << seed << " n " << n;
            EXPECT_LE(tourLen(a), tourLen(input) + 1e-3) << "seed " << seed << " n " << n;
            const std::vector<int> got = ids(a);
            std::set<int> seen(got.begin(), got.end());
            EXPECT_EQ(int(seen.size()), n);
        }
    }
}

TEST(KOpt, ShortensAScrambledRow)
{
    // Segments along a line, listed in a scrambled order: the tour gets much shorter.
    PolyLines list;
    for (int i = 0; i < 60; ++i) {
        const int k = (i * 37) % 60;
        list.append(seg(V2f(k * 10.0f, 0), V2f(k * 10.0f + 5, 0), k));
    }
    const double before = tourLen(list);
    kOpt(list, 32, 32, 0, V2f(), true);
    EXPECT_LT(tourLen(list), before * 0.5);
}

TEST(KOpt, NeverReversesANonReversiblePolyline)
{
    const PolyLines input = randomSegments(80, 5, false);
    PolyLines list = input;
    kOpt(list, 32, 32, 0, V2f(), true);
    for (const PolyLine& pl : list)
        EXPECT_EQ(pl.p.front(), input[pl.id].p.front());
    // And with an anchor, where the result may be read backwards.
    list = input;
    kOpt(list, 32, 32, 0, V2f(500, 500), false);
    ASSERT_EQ(list.count(), input.count());
    for (const PolyLine& pl : list)
        EXPECT_EQ(pl.p.front(), input[pl.id].p.front());
}

TEST(KOpt, StartPointAnchorsTheResult)
{
    // A row of segments from x = 0 to x = 590; the start point lies at one end.
    PolyLines input;
    for (int i = 0; i < 60; ++i) {
        const int k = (i * 23) % 60;
        input.append(seg(V2f(k * 10.0f, 0), V2f(k * 10.0f + 5, 0), k));
    }
    const V2f start(-20, 0);
    PolyLines head = input;
    kOpt(head, 32, 32, 0, start, true);
    ASSERT_EQ(head.count(), 60); // the anchor is left out
    for (const PolyLine& pl : head)
        EXPECT_NE(pl.segType, SegType::Unknown);
    EXPECT_LT(head.front().p.front().dist(start), 30);

    PolyLines tail = input;
    kOpt(tail, 32, 32, 0, start, false);
    ASSERT_EQ(tail.count(), 60);
    EXPECT_LT(tail.back().p.back().dist(start), 30);
}

TEST(KOpt, ReorderTakesPolylinesWithEqualEndsOnce)
{
    // Three polylines share both ends, one has coinciding ends.
    PolyLines list;
    list.append(seg(V2f(0, 0), V2f(10, 0), 0));
    list.append(seg(V2f(0, 0), V2f(10, 0), 1));
    list.append(seg(V2f(10, 0), V2f(0, 0), 2));
    list.append(seg(V2f(4, 4), V2f(4, 4), 3));
    KOptVect tour;
    for (const PolyLine& pl : list) {
        tour.points.push_back(pl.p.front());
        tour.points.push_back(pl.p.back());
    }
    for (int shift = 0; shift < 4; ++shift) {
        const PolyLines r = kOptReorder_2(list, tour, shift);
        ASSERT_EQ(r.count(), 4);
        std::set<int> seen;
        for (const PolyLine& pl : r)
            seen.insert(pl.id);
        EXPECT_EQ(seen.size(), 4u);
    }
}

TEST(KOpt, TourPassHandlesToursAbove131kPoints)
{
    // (s & 0xFFFF) * (b / 4) passes 2^31 here; every partner edge must stay inside the tour. The points
    // run out and back along a line, a tour no exchange shortens, so the pass only reads.
    KOptVect tour;
    const int n = 140000;
    for (int i = 0; i < n / 2; ++i)
        tour.points.push_back(V2f(float(i), 0));
    for (int i = n / 2 - 1; i >= 0; --i)
        tour.points.push_back(V2f(float(i), 1));
    const auto before = tour.points;
    tour.pass(4);
    EXPECT_EQ(tour.points, before);
}

// A pass turns stretches round across the tour's end: the same exchanges as index arithmetic taken modulo the
// tour, on scrambled tours of every small size (where the stretches wrap most often) and a larger one.
TEST(KOpt, PassWrapsStretchesAsTheModuloTourDoes)
{
    auto moduloPass = [](KOptVect& t, int count) {
        t.points.push_back(t.points[0]);
        const qint64 b = qint64(t.points.size()) - 1;
        const qint64 quarter = b / 4;
        for (int sweep = 0; sweep < std::max(count / 2, 1) && b >= 2; ++sweep)
            for (qint64 j = 1; j < b; j += 2) {
                const quint32 s = t.randomState;
                t.randomState = nextRandom(t.randomState);
                const qint64 r = (qint64(s & 0xFFFF) * quarter) / 65536;
                qint64 index = j + 2 + 2 * r;
                if (index >= b)
                    index -= b;
                if (!vDistButterfly_SYSV(&t.points[size_t(j)].x, &t.points[size_t(index)].x))
                    continue;
                for (qint64 k = 0, lo = j + 1, hi = index; k <= r; ++k, ++lo, --hi)
                    std::swap(t.points[size_t(lo % b)], t.points[size_t(((hi % b) + b) % b)]);
                t.points[size_t(b)] = t.points[0];
            }
        t.points.pop_back();
    };
    for (int pairs : {1, 2, 3, 4, 5, 6, 7, 9, 12, 17, 64, 301}) {
        KOptVect tour;
        quint32 r = 777u + quint32(pairs);
        for (int i = 0; i < 2 * pairs; ++i) {
            r = nextRandom(r);
            const float x = float(r % 1000);
            r = nextRandom(r);
            tour.points.push_back(V2f(x, float(r % 1000)));
        }
        tour.randomState = 99;
        KOptVect expected = tour;
        tour.pass(6);
        moduloPass(expected, 6);
        EXPECT_EQ(tour.points, expected.points) << pairs << " pairs";
        EXPECT_EQ(tour.randomState, expected.randomState) << pairs << " pairs";
    }
}

// Above 3,000 polylines (thousands of support bar rings in a layer) the order is built in strips and
// improved between near neighbours only. It must still keep every polyline once, never reverse one
// that may not be, never lengthen the tour, give the same order every time, and order a scrambled
// grid nearly as well as a row-by-row walk.
TEST(KOpt, LargeListsAreOrderedInStrips)
{
    struct Case
    {
        const char* name;
        int columns, rows;
        bool withNaN; // one polyline off the plane
        float pitch = 3;
    } cases[] = {
        {"square grid", 80, 80, false},
        {"wide grid", 400, 10, false},
        {"one column", 1, 3500, false},
        {"with a NaN polyline", 60, 60, true},
        {"near the float limit", 60, 60, true, 1e36f},
    };
    for (const Case& c : cases) {
        const float pitch = c.pitch;
        PolyLines grid;
        for (int r = 0; r < c.rows; ++r)
            for (int k = 0; k < c.columns; ++k) {
                const V2f a(pitch * float(k), pitch * float(r));
                grid.append(seg(a, a + V2f(1, 0.5f), int(grid.count()), (k + r) % 3 != 0));
            }
        if (c.withNaN)
            grid.append(seg(V2f(NAN, 1), V2f(2, NAN), grid.count()));
        PolyLines input;
        quint32 s = 17;
        std::vector<int> order(size_t(grid.count()));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        for (size_t i = order.size() - 1; i > 0; --i) {
            s = nextRandom(s);
            std::swap(order[i], order[s % (i + 1)]);
        }
        for (int i : order)
            input.append(grid[i]);

        PolyLines a = input, b = input;
        kOpt(a, 32, 32, 0, V2f(), true);
        kOpt(b, 32, 32, 0, V2f(), true);
        EXPECT_EQ(ids(a), ids(b)) << c.name;
        std::vector<int> sorted = ids(a);
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> all(size_t(grid.count()));
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        ASSERT_EQ(sorted, all) << c.name;
        for (const PolyLine& pl : a)
            EXPECT_TRUE(pl.reversible || pl.p == grid[pl.id].p) << c.name;
        if (c.withNaN)
            continue;
        // A row-by-row walk with some slack, and the way back to its start that closes the tour.
        const double walk = (double(c.columns * c.rows) * 1.2 + std::hypot(c.columns, c.rows)) * pitch;
        EXPECT_LE(tourLen(a), walk) << c.name;
        EXPECT_LT(tourLen(a), tourLen(input)) << c.name;
    }
}
