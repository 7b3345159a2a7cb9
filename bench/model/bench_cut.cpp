// Cutting and splitting a closed mesh of 100,000 triangles (two spheres of 50,000 each) through
// the half-edge topology: build, classify, trace, rebuild, cap and convert back. The twisted gear of
// 385,000 triangles is cut beside its axis and through it, where the plane runs through a vertex of every
// slice; peak_MiB is the process's resident high-water mark during the cut (the mesh included).

#include "bench/peakmemory.h"
#include "slicer/model/CutByPlane.h"
#include "slicer/model/Shells.h"
#include "tests/slicer/model/topofixtures.h"

#include <benchmark/benchmark.h>

namespace {

const Faces& twoSpheres()
{
    static const Faces mesh = [] {
        Faces m = sphereMesh(V3f(0, 0, 0), 20, 101, 250);
        m.append(sphereMesh(V3f(50, 0, 0), 20, 101, 250));
        return m;
    }();
    return mesh;
}

void BM_CutByPlane(benchmark::State& state)
{
    const Faces& m = twoSpheres();
    const TarnPlaneT<float> plane(3.3f, normalizedOrZero(V3f(0.1f, 1, 0.05f)));
    for (auto _ : state) {
        QString error;
        QList<Faces> out = cutMeshByPlane(m, identityM44f(), plane, &error);
        if (out.size() != 2 || !error.isEmpty())
            state.SkipWithError("cut did not give two halves");
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * m.faces.size());
}
BENCHMARK(BM_CutByPlane)->Unit(benchmark::kMillisecond);

const Faces& gear()
{
    static const Faces mesh = facesOf(twistedGear(24, 31, 35, 20, 80, 400, 180));
    return mesh;
}

// Arg: the plane's distance from the gear's axis in tenths of a millimetre.
void BM_CutGear(benchmark::State& state)
{
    const Faces& m = gear();
    const TarnPlaneT<float> plane(float(state.range(0)) / 10, V3f(1, 0, 0));
    for (auto _ : state) {
        resetPeak();
        QString error;
        QList<Faces> out = cutMeshByPlane(m, identityM44f(), plane, &error);
        if (out.size() != 2 || !error.isEmpty())
            state.SkipWithError("cut did not give two halves");
        benchmark::DoNotOptimize(out);
    }
    state.counters["peak_MiB"] = double(statusKb("VmHWM:")) / 1024.0;
    state.SetItemsProcessed(state.iterations() * m.faces.size());
}
BENCHMARK(BM_CutGear)->Arg(33)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BuildTopology(benchmark::State& state)
{
    const Faces& m = twoSpheres();
    for (auto _ : state) {
        TTopology t;
        t.buildFromFaces(&m, identityM44f());
        benchmark::DoNotOptimize(t.tris.size());
    }
    state.SetItemsProcessed(state.iterations() * m.faces.size());
}
BENCHMARK(BM_BuildTopology)->Unit(benchmark::kMillisecond);

void BM_Decompose(benchmark::State& state)
{
    const Faces& m = twoSpheres();
    for (auto _ : state) {
        QList<Faces> out = decomposeMesh(m, identityM44f());
        if (out.size() != 2)
            state.SkipWithError("decompose did not give two shells");
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * m.faces.size());
}
BENCHMARK(BM_Decompose)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
