// Crossing queries against long outlines and the nearest-polyline search of tool-path ordering.

#include "common/geomkernels.h"
#include "slicer/geometry/PolyLines.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// A wavy closed outline of n points around a 100-unit circle.
PolyLine outline(int n)
{
    PolyLine pl;
    pl.closed = true;
    pl.p.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * float(i) / float(n);
        // The radius swings between 92 and 108 in 23 waves, so the query ranges further down can
        // be judged against it.
        const float r = 100 + 8 * std::sin(a * 23);
        pl.p.push_back(V2f(std::cos(a) * r, std::sin(a) * r));
    }
    return pl;
}

// Both ends are drawn independently from the square of half-side reach, so a segment can be
// anything from tiny to nearly the square's diagonal. The fixed seed repeats the same queries on
// every run.
std::vector<std::pair<V2f, V2f>> querySegments(int n, float reach, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-reach, reach);
    std::vector<std::pair<V2f, V2f>> q;
    for (int i = 0; i < n; ++i)
        q.push_back({V2f(u(rng), u(rng)), V2f(u(rng), u(rng))});
    return q;
}

// Cycles through the 1024 queries q, one collectSegmentHits per iteration.
void collectHits(benchmark::State& state, const PolyLine& pl, const std::vector<std::pair<V2f, V2f>>& q)
{
    // Done ahead of the loop to keep this preparation out of the measured time.
    pl.makeIntersectData();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        TarnDeque<SegmentHit> h;
        pl.collectSegmentHits(h, q[i].first, q[i].second);
        hits += h.size();
        // The mask wraps 1023 back to 0, so q must hold at least 1024 entries; a shorter list
        // would be read past its end.
        i = (i + 1) & 1023;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// Travel-length queries (about 20 units) so that most blocks are pruned, as in routing.
void BM_CollectSegmentHits10k(benchmark::State& state)
{
    const PolyLine pl = outline(10000);
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-120, 120), d(-20, 20);
    std::vector<std::pair<V2f, V2f>> q;
    for (int i = 0; i < 1024; ++i) {
        const V2f a(u(rng), u(rng));
        q.push_back({a, a + V2f(d(rng), d(rng))});
    }
    collectHits(state, pl, q);
}
BENCHMARK(BM_CollectSegmentHits10k);

// Long queries across the whole outline: every block is visited.
void BM_CollectSegmentHits10kAcross(benchmark::State& state)
{
    const PolyLine pl = outline(10000);
    const auto q = querySegments(1024, 130, 2);
    collectHits(state, pl, q);
}
BENCHMARK(BM_CollectSegmentHits10kAcross);

void BM_PointInside10k(benchmark::State& state)
{
    const PolyLine pl = outline(10000);
    // Only the first point of each pair is used. A reach of 120 goes beyond the outline's largest
    // radius of 108, so the points fall on both sides of it.
    const auto q = querySegments(1024, 120, 3);
    size_t i = 0, inside = 0;
    for (auto _ : state) {
        inside += pl.pointInside(q[i].first) ? 1 : 0;
        i = (i + 1) & 1023;
    }
    benchmark::DoNotOptimize(inside);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PointInside10k);

// A layer's worth of paths: range(0) short open infill lines plus closed loops, drawn in the
// greedy nearest-first order of the tool-path step (one search per drawn polyline).
PolyLines layer(int n)
{
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> u(0, 200), d(-5, 5);
    PolyLines l;
    for (int i = 0; i < n; ++i) {
        const V2f a(u(rng), u(rng));
        // Every tenth path is a 24-point loop of radius 3: with n = 1000 that makes 100 loops and
        // 900 lines.
        if (i % 10 == 0) {
            PolyLine loop;
            loop.closed = true;
            for (int k = 0; k < 24; ++k) {
                const float t = 6.2831853f * float(k) / 24;
                loop.p.push_back(a + V2f(std::cos(t), std::sin(t)) * 3.0f);
            }
            l.push_back(std::move(loop));
        } else {
            PolyLine ln;
            ln.p.push_back(a);
            ln.p.push_back(a + V2f(d(rng), d(rng)));
            l.push_back(std::move(ln));
        }
    }
    return l;
}

void BM_NearestPolyLineOrdering(benchmark::State& state)
{
    const PolyLines src = layer(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // The ordering below empties the list, so each iteration needs a fresh copy, made while
        // the clock is stopped.
        PolyLines l = src;
        state.ResumeTiming();
        V2f at(0, 0);
        while (!l.empty()) {
            int start = 0;
            const int idx = l.findNearestPolyLine(0.4f, at, true, start, false, false);
            const PolyLine& pl = l[size_t(idx)];
            // A loop is left at the point where it was entered, an open line at the end opposite
            // its start: entered at index 0, it leaves the head at its back point. The position
            // must be copied before the erase, because pl refers to an element of l.
            at = pl.closed ? pl.p[size_t(start)] : (start == 0 ? pl.p.back() : pl.p.front());
            l.erase(l.begin() + idx);
        }
        benchmark::DoNotOptimize(at);
    }
    // One item is one drawn polyline, since each search removes exactly one from the list.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_NearestPolyLineOrdering)->Arg(1000)->Arg(5000);

void BM_Butterfly(benchmark::State& state)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-100, 100);
    // The eight spare floats cover reads past the wrap: i is at most 4094, so the second pointer
    // starts at 4098 at the latest, with six floats still behind it.
    std::vector<float> pts(4096 + 8);
    for (float& v : pts)
        v = u(rng);
    // Argument 1 selects the reference kernel and 0 the other one, both over the same numbers.
    const bool ref = state.range(0) != 0;
    size_t i = 0;
    int acc = 0;
    for (auto _ : state) {
        acc += ref ? vDistButterfly_ref(&pts[i], &pts[i + 4]) : vDistButterfly_SYSV(&pts[i], &pts[i + 4]);
        // Steps by two floats and wraps from 4094 to 0, so i stays even.
        i = (i + 2) & 4095;
    }
    benchmark::DoNotOptimize(acc);
}
BENCHMARK(BM_Butterfly)->ArgName("ref")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
