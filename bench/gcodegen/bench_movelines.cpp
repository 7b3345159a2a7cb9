// Writing move lines: 10 million lines of a typical mix (extrusions with changing feeds, travels, Z
// moves, retractions) through the layer move writer, directly and through the acceleration pass.
// Reports the G-code text written per second.

#include "slicer/gcodegen/MoveWriter.h"
#include "slicer/params/SlicerParams.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kLines = 10'000'000;
constexpr int kLinesPerLayer = 20'000;

struct Point
{
    float x, y;
};

// One layer's worth of points on a random walk over a 200 mm bed, reused for every layer.
const std::vector<Point>& walk()
{
    static const std::vector<Point> pts = [] {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> step(-3, 3);
        std::vector<Point> v(kLinesPerLayer);
        float x = 100, y = 100;
        for (Point& p : v) {
            x = std::min(190.0f, std::max(10.0f, x + step(rng)));
            y = std::min(190.0f, std::max(10.0f, y + step(rng)));
            p = {x, y};
        }
        return v;
    }();
    return pts;
}

// Writes one layer of kLinesPerLayer lines and returns its byte count.
int64_t writeLayer(MoveWriter& w, int layer)
{
    const std::vector<Point>& pts = walk();
    w.reset();
    w.resetExtruder();
    w.moveZ(w.verticalFeed(), 0.2f * (layer + 1));
    float e = 0;
    int lines = 2;
    for (int i = 0; lines < kLinesPerLayer; ++i) {
        const Point& p = pts[i];
        if (i % 50 == 0) {
            w.moveE(w.retractFeed(), e - 1);
            w.travelXY(p.x, p.y, 7200);
            w.moveE(w.retractFeed(), e);
            w.setSegType(2 + i % 4);
            lines += 3;
        } else {
            e += 0.033f;
            w.extrudeXY(p.x, p.y, i % 7 == 0 ? 2160 : 3600, e);
            ++lines;
        }
    }
    w.flush();
    return w.text().size();
}

void runMoveLines(benchmark::State& state, bool accel)
{
    SlicerParams profile;
    profile.AccelEnable = accel;
    MoveWriter w(profile, 1 << 20);
    w.setCollected(accel);
    int64_t bytes = 0;
    for (auto _ : state) {
        for (int layer = 0; layer < kLines / kLinesPerLayer; ++layer) {
            w.setCollected(accel);
            bytes += writeLayer(w, layer);
        }
        benchmark::DoNotOptimize(w.text().constData());
    }
    state.SetBytesProcessed(bytes);
    state.counters["MB/s"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsRate);
    state.counters["lines"] = double(kLines);
}

void BM_MoveLinesDirect(benchmark::State& state) { runMoveLines(state, false); }
// The input lines before the acceleration pass; it writes several lines for each long move.
void BM_MoveLinesAccelerated(benchmark::State& state) { runMoveLines(state, true); }

} // namespace

BENCHMARK(BM_MoveLinesDirect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MoveLinesAccelerated)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
