// A whole slicing job (sectioning, task graph, layer output, G-code text) over generated meshes of 10k,
// 100k and 1M triangles, by OpenMP team size. Reports wall time; the counter "peak_MiB" is the process's
// peak resident memory after the run (it only grows, so read it in the order the sizes run), and
// "speedup" the one-thread time of the same mesh over this run's time.

#include "bench/engine/jobtiming.h"
#include "slicer/engine/Slice.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/geometry/Workers.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <benchmark/benchmark.h>

#include <QMap>

#include <sys/resource.h>

#include <cmath>

namespace {

// A closed wavy cup 40 mm tall: a side of stacks x sectors quads and two fan caps, wound outward.
Faces cup(int stacks, int sectors)
{
    Faces m;
    m.faces.reserve(2 * stacks * sectors + 2 * sectors);
    auto point = [&](int i, int j) {
        const float y = 40.0f * float(i) / float(stacks);
        const float a = 6.2831853f * float(j) / float(sectors);
        const float r = 25 + 3 * std::sin(y * 0.3f) + 1.5f * std::sin(a * 9);
        return V3f(std::cos(a) * r, y, -std::sin(a) * r);
    };
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < sectors; ++j)
            m.appendQuad(point(i, j), point(i, j + 1), point(i + 1, j + 1), point(i + 1, j), false);
    Faces caps;
    const V3f top(0, 40, 0), bottom(0, 0, 0);
    for (int j = 0; j < sectors; ++j) {
        Face t {point(stacks, j), point(stacks, j + 1), top, V3f(0, 1, 0)};
        Face b {point(0, j + 1), point(0, j), bottom, V3f(0, -1, 0)};
        m.faces.append(t);
        m.faces.append(b);
    }
    return m;
}

const Faces& meshOf(int triangles)
{
    static QMap<int, Faces> meshes;
    if (!meshes.contains(triangles)) {
        // 2 x stacks x sectors + 2 x sectors = triangles
        const int sectors = triangles == 10000 ? 100 : triangles == 100000 ? 250 : 1000;
        const int stacks = (triangles - 2 * sectors) / (2 * sectors);
        meshes.insert(triangles, cup(stacks, sectors));
    }
    return meshes[triangles];
}

double peakMiB()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

QMap<int, double>& oneThreadSeconds()
{
    static QMap<int, double> t;
    return t;
}

void BM_Slice(benchmark::State& state)
{
    const int triangles = int(state.range(0));
    const int threads = int(state.range(1));
    const Faces& mesh = meshOf(triangles);
    parallelSetup(threads, QThread::NormalPriority);
    SliceScene scene;
    SceneObject o;
    o.faces = &mesh;
    o.id = 1;
    scene.objects.append(o);
    SlicerParams params;
    PrinterPreset preset;
    preset.width = preset.depth = preset.height = 200;
    preset.setOrigin(0, 0, 0, 0, 0, 0);
    GCodeChunks chunks;
    const double perRun = timeSliceJobs(state, scene, params, preset, chunks);
    if (threads == 1)
        oneThreadSeconds()[triangles] = perRun;
    if (oneThreadSeconds().contains(triangles))
        state.counters["speedup"] = oneThreadSeconds()[triangles] / perRun;
    qint64 bytes = 0;
    for (const auto& c : chunks)
        bytes += c.second.size();
    state.counters["layers"] = double(chunks.count());
    state.counters["gcode_MiB"] = double(bytes) / (1 << 20);
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_Slice)
    ->ArgsProduct({{10000, 100000, 1000000}, {1, 2, 4, 8}})
    ->ArgNames({"triangles", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
