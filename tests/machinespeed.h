#pragma once
// How much slower this machine runs, now, than the one the window tests' time bounds were set on. A window test
// that bounds how long the GUI thread may be held multiplies its bound by this factor: a slow laptop or a busy
// machine alone then fails nothing, while a hold of the kind the test was written for (seconds) still fails,
// because the factor is capped.
//
// The speed is a short fixed workload timed the first time it is asked for in a test program: filling and
// sorting an array, which is the memory traffic and branching that a GUI thread's work (layout, painting,
// parsing, a software renderer's setup) is made of. The median of a few runs, so that one preemption does not
// count, while a machine shared with other work for the whole run (the share of a core a test gets) does.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace machinespeed {

// The workload's median time on the machine the bounds were set on (8 cores, unloaded).
constexpr double kReferenceMs = 16.0;
// Bounds grow at most this much: a 500 ms bound stays at two and a half seconds, so that a hold of seconds fails
// on any machine.
constexpr double kMaxFactor = 5.0;

inline double workloadMs()
{
    constexpr int kRuns = 7;
    constexpr std::size_t kCount = 1 << 18;
    std::vector<std::uint32_t> values(kCount);
    std::vector<double> times;
    std::uint32_t state = 1;
    std::uint64_t sink = 0;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (std::uint32_t& v : values) {
            state = state * 1664525u + 1013904223u; // a fixed sequence: every run sorts the same work
            v = state;
        }
        std::sort(values.begin(), values.end());
        sink += values[kCount / 2];
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    // Keeps the sorting from being optimised away.
    static volatile std::uint64_t keep;
    keep = sink;
    return times[kRuns / 2];
}

// At least 1, at most kMaxFactor; measured once per test program and said on the standard error stream, so that
// a failure's log tells on what kind of machine it ran.
inline double slowness()
{
    static const double factor = [] {
        const double ms = workloadMs();
        const double f = std::clamp(ms / kReferenceMs, 1.0, kMaxFactor);
        std::fprintf(stderr,
            "machine speed: the reference workload took %.1f ms (%.1f on the reference machine): "
            "time bounds x%.2f\n",
            ms, kReferenceMs, f);
        return f;
    }();
    return factor;
}

// A bound set on the reference machine, for this one.
inline std::int64_t boundMs(std::int64_t referenceMs) { return std::int64_t(double(referenceMs) * slowness()); }

} // namespace machinespeed
