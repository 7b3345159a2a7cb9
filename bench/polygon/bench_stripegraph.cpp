// Builds stripe graphs from the contour segments of real layers: sections of a generated mesh of
// about 100k triangles (three interlocked tori, so that contours of different bodies cross), in
// raster units (1 = one pixel of 0.05 mm). Reports input segments per second.

#include "BenchLayers.h"
#include "bench/peakmemory.h"
#include "tests/slicer/polygon/ArrangementSteps.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
using namespace benchlayers;

void BM_BuildLayers(benchmark::State& state)
{
    const auto& ls = layers();
    int64_t segs = 0, polys = 0, outers = 0;
    for (auto _ : state) {
        for (const Seg2fVect& l : ls) {
            // As the per-layer task makes a layer's outline: extrusion width 8 pixels, repair mode 1.
            Seg2fVect copy = l;
            StripeGraphContext ctx;
            std::unique_ptr<StripeGraph> g(
                ctx.StripeGraph_Create("ML -1", copy, kRaster, 8.0f, RepairLevel1, true, 0.8f, 0));
            segs += l.count();
            polys += g->polys.count();
            for (const StripePoly& p : g->polys)
                outers += p.isOutside ? 1 : 0;
        }
    }
    state.counters["segments/s"] = benchmark::Counter(double(segs), benchmark::Counter::kIsRate);
    state.counters["segs/layer"] = double(segs) / double(state.iterations()) / double(ls.size());
    state.counters["polys/layer"] = double(polys) / double(state.iterations()) / double(ls.size());
    state.counters["outers/layer"] = double(outers) / double(state.iterations()) / double(ls.size());
}
BENCHMARK(BM_BuildLayers)->Unit(benchmark::kMillisecond);

// The chaining alone, the share of the build that every layer pays first.
void BM_ChainLayers(benchmark::State& state)
{
    const auto& ls = layers();
    int64_t segs = 0;
    for (auto _ : state) {
        for (const Seg2fVect& l : ls) {
            Seg2fVect copy = l;
            StripeGraph g(kRaster, 0.5f);
            g.appendSegsAndHandleJoints(copy, true);
            segs += l.count();
            benchmark::DoNotOptimize(g.stripes.count());
        }
    }
    state.counters["segments/s"] = benchmark::Counter(double(segs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainLayers)->Unit(benchmark::kMillisecond);

// A layer of many small overlapping rings (a lattice): thousands of crossing joints, the case the
// joint welding across cells has to stay fast on.
Seg2fVect latticeSegs(int side)
{
    Seg2fVect segs;
    const float step = 900.0f / float(side);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const V2f c(50 + (float(i) + 0.5f) * step, 50 + (float(j) + 0.5f) * step);
            const float rad = step * 0.7f;
            const int n = 24;
            for (int k = 0; k < n; ++k) {
                const double a0 = -2 * M_PI * k / n, a1 = -2 * M_PI * (k + 1) / n;
                segs.append(Seg2f(c + V2f(float(std::cos(a0)), float(std::sin(a0))) * rad,
                    c + V2f(float(std::cos(a1)), float(std::sin(a1))) * rad));
            }
        }
    return segs;
}

void BM_LatticeLayer(benchmark::State& state)
{
    const Seg2fVect segs = latticeSegs(int(state.range(0)));
    int64_t total = 0, joints = 0;
    for (auto _ : state) {
        Seg2fVect copy = segs;
        StripeGraph g(kRaster, 0.5f);
        g.appendSegsAndHandleJoints(copy, true);
        ArrangementOptions o;
        o.eps = 2.0f;
        buildArrangement(g, o);
        total += segs.count();
        joints += g.jointCount();
    }
    state.counters["segments/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
    state.counters["joints"] = double(joints) / double(state.iterations());
}
BENCHMARK(BM_LatticeLayer)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

// The joint welding alone on the lattice layer, every stripe cut and attached.
void BM_WeldLatticeJoints(benchmark::State& state)
{
    const Seg2fVect segs = latticeSegs(int(state.range(0)));
    int64_t joints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<StripeGraph>(kRaster, 0.5f);
        Seg2fVect copy = segs;
        g->appendSegsAndHandleJoints(copy, true);
        g->compactStripeList(false);
        g->compactIndividualStripes();
        g->buildSubStripes_calcBB();
        g->sortStripes();
        g->intersect();
        g->sortIntersections();
        const int n = g->stripes.count();
        for (int i = 0; i < n; ++i)
            g->jgAddStripe(g->stripes[i]);
        g->compactStripeList(false);
        joints += g->jointCount();
        state.ResumeTiming();
        g->weldJoints(g->weldDistance, false);
        state.PauseTiming();
        g.reset(); // destroyed outside the timing
        state.ResumeTiming();
    }
    state.counters["joints"] = double(joints) / double(state.iterations());
}
BENCHMARK(BM_WeldLatticeJoints)->Arg(50)->Unit(benchmark::kMicrosecond);
// One layer of count squares of 45 pixels (6 mm at 0.133 mm) turned about one centre, each by its own
// angle, as a layer of many stacked turned cubes: every pair of outlines crosses eight times, so the
// crossings grow with the square of the count and "us_per_crossing" stays flat where the build grows
// linearly in them.
Seg2fVect stackedSquares(int count)
{
    Seg2fVect segs;
    const V2f c(60, 60);
    for (int i = 0; i < count; ++i) {
        const double a = 0.37 * i, h = 22.5;
        V2f q[4];
        for (int k = 0; k < 4; ++k) {
            // Clockwise corners (y up): material on the right of each side.
            const double x = (k == 0 || k == 3) ? -h : h, y = (k < 2) ? h : -h;
            q[k] = c + V2f(float(x * std::cos(a) - y * std::sin(a)), float(x * std::sin(a) + y * std::cos(a)));
        }
        for (int k = 0; k < 4; ++k)
            segs.append(Seg2f(q[k], q[(k + 1) % 4]));
    }
    return segs;
}

void BM_StackedSquares(benchmark::State& state)
{
    const int count = int(state.range(0));
    const Seg2fVect segs = stackedSquares(count);
    const TarnAABBox2 box(V2f(0, 0), V2f(120, 120));
    int64_t polys = 0, stripes = 0, joints = 0;
    for (auto _ : state) {
        Seg2fVect copy = segs;
        StripeGraphContext ctx;
        std::unique_ptr<StripeGraph> g(ctx.StripeGraph_Create("ML -1", copy, box, 3.0f, RepairLevel1, true, 0.8f, 0));
        polys = g->polys.count();
        stripes = g->stripes.count();
        joints = g->jointCount();
    }
    const double crossings = 8.0 * count * (count - 1) / 2;
    state.counters["polys"] = double(polys);
    state.counters["stripes"] = double(stripes);
    state.counters["joints"] = double(joints);
    state.counters["us_per_crossing"] = benchmark::Counter(crossings,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_StackedSquares)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// The same layer made as the layer task makes it, joining the squares in a tree of unions: the
// crossings grow with n log n, so "us_per_square" stays nearly flat.
void BM_StackedSquaresJoined(benchmark::State& state)
{
    const int count = int(state.range(0));
    const Seg2fVect segs = stackedSquares(count);
    const TarnAABBox2 box(V2f(0, 0), V2f(120, 120));
    int64_t polys = 0;
    for (auto _ : state) {
        Seg2fVect copy = segs;
        StripeGraphContext ctx;
        std::unique_ptr<StripeGraph> g(
            ctx.StripeGraph_CreateJoined("ML -1", copy, box, 3.0f, RepairLevel1, true, 0.8f, 0));
        polys = g->resultPolys().count();
    }
    state.counters["polys"] = double(polys);
    state.counters["us_per_square"] = benchmark::Counter(double(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["peakMB"] = statusKb("VmHWM:") / 1024.0;
}
BENCHMARK(BM_StackedSquaresJoined)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
