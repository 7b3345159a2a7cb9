// First-layer aids on an 80 x 80 mm block: the default skirt (one 250 mm budget of rings 5 mm out) and
// the default five-layer raft, each on a freshly prepared job.

#include "slicer/engine/SliceScene.h"
#include "slicer/engine/Slicer.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Closed box centred on the origin in x and z, standing on y = 0 with y as height. The corners of
// each quad are ordered so that its normal points outwards; keep that order when changing a face.
// A half of 40 gives the 80 mm sides.
Faces block(float half, float height)
{
    Faces m;
    const float x0 = -half, x1 = half, z0 = -half, z1 = half, y0 = 0, y1 = height;
    m.appendQuad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, false);
    m.appendQuad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, false);
    m.appendQuad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, false);
    m.appendQuad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, false);
    m.appendQuad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, false);
    m.appendQuad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, false);
    return m;
}

// The job's layer-script engine needs an application object.
void ensureApp()
{
    // Static because QCoreApplication keeps referring to argc and argv for as long as it exists.
    static int argc = 1;
    static char name[] = "engine_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// Times only the step: slicing the block and setting up the buffers happen with the clock paused,
// on a new job each iteration, so no step meets lines left by an earlier one.
template <class Step> void runAid(benchmark::State& state, bool raft, Step step)
{
    ensureApp();
    const Faces mesh = block(40, 2);
    SliceScene scene;
    SceneObject o;
    // The scene object holds only a pointer, so the mesh must outlive every job made from the
    // scene.
    o.faces = &mesh;
    o.id = 1;
    scene.objects.append(o);
    SlicerParams params;
    // Exactly one of the two aids is on, so each benchmark measures its own.
    params.SkirtEnable = !raft;
    params.RaftEnable = raft;
    PrinterPreset preset;
    preset.width = preset.depth = 200;
    preset.widthDirection = 1;
    preset.depthDirection = -1;
    for (auto _ : state) {
        state.PauseTiming();
        Slicer job(nullptr, scene, params, preset, {}, AccelSettings());
        job.prepare();
        job.sliceFaces({});
        job.initBuffers();
        state.ResumeTiming();
        step(job);
        // Using both counts keeps the result observable to the optimizer, whichever aid was built.
        benchmark::DoNotOptimize(job.skirtLines.count() + job.raftGCode.count());
    }
}

void BM_DefaultSkirt(benchmark::State& state)
{
    runAid(state, false, [](Slicer& job) { job.makeBrimSkirtRaft({}); });
}
BENCHMARK(BM_DefaultSkirt)->Unit(benchmark::kMillisecond);

void BM_DefaultRaft(benchmark::State& state)
{
    // The same call as for the skirt; the raft flag passed to runAid selects the work done.
    runAid(state, true, [](Slicer& job) { job.makeBrimSkirtRaft({}); });
}
BENCHMARK(BM_DefaultRaft)->Unit(benchmark::kMillisecond);

} // namespace
