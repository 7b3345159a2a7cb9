// Ordering the paths of a dense layer: 10,000 short fill polylines scattered over a 2000 x 2000 path-unit
// layer, ordered by k-opt (as the island fills and layer items are) and, for comparison, by the greedy
// nearest-next orderer. Reports the time per ordering and the travel length before and after.

#include "slicer/gcodegen/KOpt.h"
#include "slicer/gcodegen/ToolPathOrder.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/params/SlicerParams.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kPolylines = 10'000;

const PolyLines& denseLayer()
{
    static const PolyLines layer = [] {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> pos(0, 2000);
        std::uniform_real_distribution<float> len(3, 30);
        PolyLines list;
        for (int i = 0; i < kPolylines; ++i) {
            PolyLine pl;
            pl.segType = SegType::Infill;
            const V2f a(pos(rng), pos(rng));
            pl.p.push_back(a);
            pl.p.push_back(a + V2f(len(rng), len(rng) * 0.2f));
            list.append(std::move(pl));
        }
        return list;
    }();
    return layer;
}

// Travel from the first polyline's end to the next one's start, and so on (the open tour).
double travelLength(const PolyLines& list)
{
    double sum = 0;
    for (int i = 1; i < list.count(); ++i)
        sum += list[i - 1].p.back().dist(list[i].p.front());
    return sum;
}

void BM_KOptDenseLayer(benchmark::State& state)
{
    const double before = travelLength(denseLayer());
    double after = 0;
    for (auto _ : state) {
        PolyLines list = denseLayer();
        kOpt(list, 32, 32, 0, V2f(), true);
        after = travelLength(list);
        benchmark::DoNotOptimize(list);
    }
    state.counters["travel_before"] = before;
    state.counters["travel_after"] = after;
    state.counters["polylines"] = kPolylines;
}
BENCHMARK(BM_KOptDenseLayer)->Unit(benchmark::kMillisecond);

void BM_GreedyOrderDenseLayer(benchmark::State& state)
{
    const SlicerParams params;
    const double before = travelLength(denseLayer());
    double after = 0;
    for (auto _ : state) {
        PolyLines src = denseLayer(), out;
        V2f head;
        optimizeToolPath(params, 3, out, src, true, lpAny, head);
        PolyLines drawn;
        for (PolyLine& pl : out)
            if (pl.segType != SegType::Travel)
                drawn.append(std::move(pl));
        after = travelLength(drawn);
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["travel_before"] = before;
    state.counters["travel_after"] = after;
}
BENCHMARK(BM_GreedyOrderDenseLayer)->Unit(benchmark::kMillisecond);

} // namespace
