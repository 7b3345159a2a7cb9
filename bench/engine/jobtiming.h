#pragma once
// Timing of whole slicing jobs for the job benchmarks.

#include "slicer/engine/Slice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

// Slices the scene once per iteration into chunks (the last job's G-code stays there); returns the mean
// wall time of one job in seconds. A cancelled job marks the benchmark as failed.
inline double timeSliceJobs(benchmark::State& state, SliceScene& scene, const SlicerParams& params,
    const PrinterPreset& preset, GCodeChunks& chunks)
{
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!slice(nullptr, &chunks, scene, params, preset, {}, AccelSettings()))
            state.SkipWithError("slice was cancelled");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    return seconds / std::max(runs, 1);
}
