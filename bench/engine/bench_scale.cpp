// Whole slicing jobs that grow in one direction: a plate on 100 to 10,000 support bars on a grid or at
// one spot (about 25 layers each), 100 to 1,000 small cubes side by side or all at one place, 100 and
// 1,000 copies of a 20 mm cube or 1,000 and 10,000 copies of one bar stacked exactly, and a 2 mm column of
// 1,000, 8,000 and 50,000 layers of 0.05 mm. The counters "us_per_bar", "us_per_object", "us_per_copy" and
// "us_per_layer" (wall time of a job over its bar, object, copy or layer count) stay flat where the job's cost
// grows linearly; a rise with the count shows a quadratic step. "peakMB" is the process's peak resident
// memory so far: run one case per process (--benchmark_filter) to read it per case. BM_TouchChains times the chaining
// of one layer's bar-end rings alone, the support step that does not end in a travel reordering.

#include "bench/engine/jobtiming.h"
#include "bench/engine/scalescenes.h"
#include "bench/peakmemory.h"
#include "slicer/engine/Slice.h"
#include "slicer/engine/Slicer.h"
#include "slicer/geometry/Workers.h"
#include "slicer/params/SlicerParams.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kThreads = 4;
constexpr int kManyThreads = 8; // the many-object and many-bar scenes, as users slice them
constexpr float kThinLayer = 0.05f; // mm, a fine but ordinary layer height

// scene names the case in the G-code file's name, apart from its counts.
double timeJobs(benchmark::State& state, const char* sceneName, SliceScene& scene, const SlicerParams& params,
    const PrinterPreset& preset, int& layers, int threads = kThreads)
{
    parallelSetup(threads, QThread::NormalPriority);
    GCodeChunks chunks;
    const double seconds = timeSliceJobs(state, scene, params, preset, chunks);
    layers = chunks.count();
    // For comparing the output of two builds: ZV_SCALE_GCODE_DIR names a folder for each job's G-code.
    if (const char* dir = std::getenv("ZV_SCALE_GCODE_DIR")) {
        QFile f(QString("%1/%2-%3-%4-%5.gcode")
                    .arg(QString::fromLocal8Bit(dir))
                    .arg(QLatin1String(sceneName))
                    .arg(layers)
                    .arg(state.range(0))
                    .arg(scene.objects.count() + scene.supportBars.count()));
        if (f.open(QIODevice::WriteOnly))
            for (const auto& c : chunks)
                f.write(c.second);
    }
    return seconds;
}

// The counters of a job over count things (bars, objects, copies): its layers, its time per thing under
// perThing, and the peak memory so far.
void setJobCounters(benchmark::State& state, int layers, double perJob, int count, const char* perThing)
{
    state.counters["layers"] = double(layers);
    state.counters[perThing] = perJob * 1e6 / double(count);
    state.counters["peakMB"] = statusKb("VmHWM:") / 1024.0;
}

void BM_SupportBars(benchmark::State& state)
{
    const int bars = int(state.range(0));
    const int side = int(std::lround(std::sqrt(double(bars))));
    SliceScene scene;
    Faces plate;
    scalescenes::barPlate(scene, plate, side, true);
    SlicerParams params;
    int layers = 0;
    const double perJob = timeJobs(state, "grid-bars", scene, params, scalescenes::tallBed(200), layers);
    state.counters["bars"] = double(side * side);
    state.counters["layers"] = double(layers);
    state.counters["us_per_bar"] = perJob * 1e6 / double(side * side);
    state.counters["peakMB"] = statusKb("VmHWM:") / 1024.0;
}
BENCHMARK(BM_SupportBars)
    ->Arg(100)
    ->Arg(400)
    ->Arg(2500)
    ->Arg(10000)
    ->ArgName("bars")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_BarsAtOneSpot(benchmark::State& state)
{
    const int bars = int(state.range(0));
    SliceScene scene;
    Faces plate;
    scalescenes::barsAtOneSpot(scene, plate, bars);
    SlicerParams params;
    int layers = 0;
    const double perJob = timeJobs(state, "spot-bars", scene, params, scalescenes::tallBed(200), layers, kManyThreads);
    setJobCounters(state, layers, perJob, bars, "us_per_bar");
}
BENCHMARK(BM_BarsAtOneSpot)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("bars")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_ManyObjects(benchmark::State& state)
{
    const int count = int(state.range(0));
    SliceScene scene;
    Faces cube;
    scalescenes::manyCubes(scene, cube, count, state.range(1) != 0);
    SlicerParams params;
    int layers = 0;
    const double perJob = timeJobs(state, state.range(1) != 0 ? "stacked-objects" : "spread-objects", scene, params,
        scalescenes::tallBed(200), layers, kManyThreads);
    setJobCounters(state, layers, perJob, count, "us_per_object");
}
BENCHMARK(BM_ManyObjects)
    ->ArgNames({"objects", "stacked"})
    ->ArgsProduct({{100, 300, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Exact copies: count 20 mm cubes at one place, or count identical bars under a plate. The job's G-code is
// that of one cube or one bar; "us_per_copy" stays flat where the copies cost no more than reading them.
void BM_CoincidentCopies(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool bars = state.range(1) != 0;
    SliceScene scene;
    Faces mesh;
    if (bars)
        scalescenes::identicalBars(scene, mesh, count);
    else
        scalescenes::coincidentCubes(scene, mesh, count);
    SlicerParams params;
    int layers = 0;
    const double perJob = timeJobs(state, bars ? "identical-bars" : "coincident-cubes", scene, params,
        scalescenes::tallBed(200), layers, kManyThreads);
    setJobCounters(state, layers, perJob, count, "us_per_copy");
}
BENCHMARK(BM_CoincidentCopies)
    ->ArgNames({"copies", "bars"})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_ColumnLayers(benchmark::State& state)
{
    const int wanted = int(state.range(0));
    const float height = float(wanted) * kThinLayer;
    SliceScene scene;
    Faces mesh;
    scalescenes::column(scene, mesh, height);
    SlicerParams params;
    params.LayerHeight = kThinLayer;
    params.FirstLayerHeight = kThinLayer;
    int layers = 0;
    const double perJob = timeJobs(state, "column", scene, params, scalescenes::tallBed(height + 10), layers);
    if (layers == 0)
        state.SkipWithError("no layer was made");
    state.counters["layers"] = double(layers);
    state.counters["us_per_layer"] = perJob * 1e6 / double(std::max(layers, 1));
}
BENCHMARK(BM_ColumnLayers)
    ->Arg(1000)
    ->Arg(8000)
    ->Arg(50000)
    ->ArgName("layers")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// One layer holding the end rings of bars x bars... of a square grid, in list order ring after ring with
// each ring's sides shuffled, chained into closed rings.
void BM_TouchChains(benchmark::State& state)
{
    const int bars = int(state.range(0));
    const int side = int(std::lround(std::sqrt(double(bars))));
    SliceScene scene;
    scene.layerStack.initialize(&scene, 1, 0, 0.2f, 0.2f);
    SlicerParams params;
    const PrinterPreset preset = scalescenes::tallBed(10);
    Slicer job(nullptr, scene, params, preset, {}, AccelSettings());
    job.planeScale = 1; // pixels are millimetres
    job.planeOrigin = V2f(0, 0);
    job.minSupportBarThickness = 1;
    Seg2fVect rings;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const float x = 3 * float(i), y = 3 * float(j);
            const V2f c[4] = {V2f(x, y), V2f(x + 1, y), V2f(x + 1, y + 1), V2f(x, y + 1)};
            for (int k : {2, 0, 3, 1})
                rings.append(Seg2f(c[k], c[(k + 1) % 4]));
        }
    Layer& layer = scene.layerStack.layers[0];
    int closed = 0;
    for (auto _ : state) {
        layer.supportTouchSegs = rings;
        closed = 0;
        for (const PolyLine& pl : job.prepareTouchSupportPath(layer))
            closed += pl.closed;
    }
    if (closed != side * side)
        state.SkipWithError("the rings did not close");
    state.counters["bars"] = double(side * side);
    state.counters["per_bar"] = benchmark::Counter(double(side * side),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_TouchChains)->Arg(100)->Arg(400)->Arg(2500)->Arg(10000)->ArgName("bars")->Unit(benchmark::kMillisecond);

} // namespace
