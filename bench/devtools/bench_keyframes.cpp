// The camera path: interpolate sampled every 0.125 s along a whole timeline of keys one second apart,
// as the 3D view does while drawing the recorded path. Reported in samples per second.

#include "slicer/devtools/KeyFrames.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {
KeyFrames flight(int keys)
{
    KeyFrames k;
    for (int i = 0; i < keys; ++i) {
        KeyFrame f;
        f.duration = 1;
        f.camera = mRotationY(0.1f * float(i));
        f.camera.e[12] = 50 * std::cos(0.05f * float(i));
        f.camera.e[13] = 30;
        f.camera.e[14] = 50 * std::sin(0.05f * float(i));
        f.layer = i;
        f.linePos = (i * 7919) % 1000000;
        k.append(f);
    }
    return k;
}
} // namespace

static void BM_InterpolateAlongTimeline(benchmark::State& state)
{
    const KeyFrames k = flight(int(state.range(0)));
    const float end = k.duration();
    int64_t samples = 0;
    for (auto _ : state) {
        for (float w = 0; w < end; w += 0.125f) {
            KeyFrame f = k.interpolate(w);
            benchmark::DoNotOptimize(f);
            ++samples;
        }
    }
    state.counters["samples"] = benchmark::Counter(double(samples), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InterpolateAlongTimeline)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
