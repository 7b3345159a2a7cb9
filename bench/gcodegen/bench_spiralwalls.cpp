// Which wall below each wall of a spiral layer goes on from: a layer of n round islands in a grid (the many small
// vases of a spiral print of a whole plate), each wall a 64-point ring, with where each ended in the layer below.
// Reports the time per layer; the walls and ends are made once.

#include "slicer/gcodegen/SpiralWalls.h"
#include "slicer/geometry/PolyLines.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct SpiralLayer
{
    PolyLines walls;
    std::vector<WallEnd> below;
};

SpiralLayer gridOfVases(int side)
{
    SpiralLayer layer;
    constexpr int kPoints = 64;
    constexpr float kRadius = 10, kPitch = 30; // path units
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            PolyLine pl;
            pl.segType = SegType::Perimeter;
            const V2f c(i * kPitch, j * kPitch);
            for (int k = 0; k < kPoints; ++k) {
                const float a = 2 * 3.14159265f * float(k) / kPoints;
                pl.p.push_back(c + V2f(kRadius * std::cos(a), kRadius * std::sin(a)));
            }
            layer.below.push_back({0, pl.p.back() + V2f(0.3f, 0.3f)});
            layer.walls.append(std::move(pl));
        }
    return layer;
}

void BM_SpiralWallFronts(benchmark::State& state)
{
    const SpiralLayer layer = gridOfVases(int(state.range(0)));
    size_t joined = 0;
    for (auto _ : state) {
        const auto fronts = spiralWallFronts(layer.walls, layer.below, 6);
        joined = fronts.size();
        benchmark::DoNotOptimize(fronts.data());
    }
    state.counters["walls"] = double(layer.walls.count());
    state.counters["joined"] = double(joined);
}

} // namespace

BENCHMARK(BM_SpiralWallFronts)->Arg(1)->Arg(4)->Arg(12)->Arg(32)->Unit(benchmark::kMicrosecond);
