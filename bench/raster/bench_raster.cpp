// Multisample fill and contour tracing of a 2048 x 2048 plane at 1, 2, 4 and 8 OpenMP threads.

#include "slicer/geometry/ContourTrace.h"
#include "slicer/geometry/Plane.h"

#include <benchmark/benchmark.h>

#include <omp.h>

#include <cmath>

namespace {

// Both benchmarks work from the same generated outlines: one rasterises them in its timed loop,
// the other fills the plane once beforehand and times the contour detection alone. Each takes its
// OpenMP thread count from the benchmark argument and puts the previous one back afterwards.
constexpr int planeSize = 2048;

// A layer-like outline set: a 20 x 20 grid of wavy blobs, each with a round hole, in a 2048-unit box.
Seg2fVect layerSegments()
{
    Seg2fVect segs;
    auto ring = [&segs](float cx, float cy, float r, float wave, int n, bool ccw) {
        for (int i = 0; i < n; ++i) {
            // The wrap to 0 makes the last segment end on exactly the coordinates where the first
            // began, so the ring closes without a rounding gap.
            const int j = (i + 1) % n;
            auto at = [&](int k) {
                // Counting down from n reverses the direction, so holes wind opposite to the blobs
                // around them.
                const float a = 6.2831853f * float(ccw ? k : n - k) / float(n);
                const float rr = r + wave * std::sin(a * 7);
                return V2f(cx + rr * std::cos(a), cy + rr * std::sin(a));
            };
            segs.append(Seg2f(at(i), at(j)));
        }
    };
    for (int gy = 0; gy < 20; ++gy)
        for (int gx = 0; gx < 20; ++gx) {
            const float cx = 64 + 96 * gx + 8, cy = 64 + 96 * gy + 8;
            // Radius is 22 to 28 plus a wave of 4, so at most 32: with centres 96 apart,
            // neighbours stay at least 32 units apart.
            ring(cx, cy, 22 + (gx * 7 + gy * 3) % 7, 4, 180, true); // blobs apart by more than a block
            ring(cx, cy, 9, 0, 60, false);
        }
    return segs;
}

const TarnAABBox2 box(V2f(0, 0), V2f(planeSize, planeSize));

void BM_Fill2048(benchmark::State& state)
{
    const int before = omp_get_max_threads();
    omp_set_num_threads(int(state.range(0)));
    const Seg2fVect segs = layerSegments();
    Plane8 plane(planeSize, planeSize);
    Plane1 work;
    for (auto _ : state) {
        bool bad = plane.fromSegs3(segs, box, work, true, false);
        benchmark::DoNotOptimize(bad);
    }
    omp_set_num_threads(before);
    // The 64-bit iteration count comes first, which keeps the product from overflowing int.
    state.SetItemsProcessed(state.iterations() * planeSize * planeSize);
}

void BM_Trace2048(benchmark::State& state)
{
    const int before = omp_get_max_threads();
    omp_set_num_threads(int(state.range(0)));
    Plane8 plane(planeSize, planeSize);
    Plane1 work;
    plane.fromSegs3(layerSegments(), box, work, true, false);
    Plane1 mask;
    mask.fromPlane8(plane, 128, false);
    Plane8 minimap = mask.makeMinimap();
    Plane1 visited;
    size_t outlines = 0;
    for (auto _ : state) {
        // The result is destroyed within the iteration, so freeing it is timed too.
        PolyLines out = contourDetect3(plane, minimap, visited, SegType::Skirt, 0.05f);
        outlines = out.size();
        benchmark::DoNotOptimize(outlines);
    }
    omp_set_num_threads(before);
    state.counters["outlines"] = double(outlines);
}

} // namespace

// Wall time is what shows the scaling, as the main thread's CPU time leaves out the other OpenMP
// threads.
BENCHMARK(BM_Fill2048)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Trace2048)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
