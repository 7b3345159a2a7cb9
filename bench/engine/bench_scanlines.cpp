// The scan-line crossings of one loop of a layer of the twisted gear (24 teeth, 480 outline points, a
// 10 mm bore): the four directions of the loop builder at its line spacing, as makeLoops samples them.

#include "slicer/gcodegen/ScanLineDir.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/polygon/PolyOffset.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Measures how fast four scan-line directions collect their crossings with the rings of a gear
// that has a round bore. Both outlines are built and offset by half the line width w once, ahead
// of the timed loop, so a timed pass holds only the range search, the range setting and the
// collecting. The same direction objects serve every pass, and the summed crossing counts become
// the reported items.
constexpr float w = 0.4f;

PolyLine gearOutline(int teeth, float root, float tip, int perTooth)
{
    PolyLine pl;
    const int n = teeth * perTooth;
    for (int i = 0; i < n; ++i) {
        const double u = double(i % perTooth) / perTooth;
        // Tooth height by quarters of the pitch: rise, tip, fall, root. With 20 points per tooth,
        // point 2 has u = 0.1 and k = 0.4, so r = 32.6 between 31 and 35.
        const double k = u < 0.25 ? u * 4 : u < 0.5 ? 1 : u < 0.75 ? (0.75 - u) * 4 : 0;
        const double r = root + (tip - root) * k, a = 2 * 3.14159265358979 * i / n;
        pl.p.push_back(V2f(float(r * std::cos(a)), float(r * std::sin(a))));
    }
    pl.closed = true;
    return pl;
}

PolyLine bore(float r, int n)
{
    PolyLine pl;
    // Counts down from n - 1 to 0, which gives the bore the opposite turning sense to the gear
    // outline.
    for (int i = n; i-- > 0;) {
        const double a = 2 * 3.14159265358979 * i / n;
        pl.p.push_back(V2f(float(r * std::cos(a)), float(r * std::sin(a))));
    }
    pl.closed = true;
    return pl;
}

void BM_GearLoopCrossings(benchmark::State& state)
{
    PolyOffsetter offsetter(w);
    offsetter.add(gearOutline(24, 31, 35, 20), false);
    offsetter.add(bore(5, 96), false);
    offsetter.offset(0.5f * w);
    const PolygonArray rings = PolygonArray::takeFrom(offsetter);
    TarnDynamicArray<ScanLineDir> dirs = makeScanLineDirs(4, 0.2857143f * w);
    size_t crossings = 0;
    for (auto _ : state) {
        for (ScanLineDir& dir : dirs) {
            int low = 0, high = -1;
            scanLineRangeOf(dir, rings, low, high);
            dir.setLineRange(low, high);
            dir.addCrossings(rings);
            crossings += dir.crossings.size();
            benchmark::DoNotOptimize(dir.crossings.data());
        }
    }
    state.SetItemsProcessed(int64_t(crossings));
}
BENCHMARK(BM_GearLoopCrossings)->Unit(benchmark::kMicrosecond);

} // namespace
