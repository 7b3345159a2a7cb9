// Sectioning of a 1,000,000-triangle mesh into 0.2 mm layers, by OpenMP team size.

#include "slicer/engine/SliceScene.h"
#include "slicer/params/SlicerParams.h"

#include <benchmark/benchmark.h>

#include <omp.h>

#include <cmath>

namespace {

// A closed wavy vase 100 mm tall: stacks x sectors quads, two triangles each, wound outward.
Faces vase(int stacks, int sectors)
{
    Faces m;
    m.faces.reserve(stacks * sectors * 2);
    auto point = [&](int i, int j) {
        const float y = 100.0f * float(i) / float(stacks);
        const float a = 6.2831853f * float(j) / float(sectors);
        const float r = 30 + 8 * std::sin(y * 0.1f) + 2 * std::sin(a * 12);
        // The minus on z makes the ring turn so that the corner order used below faces outward: at
        // angle 0 the next sector lies towards -z, and -z cross +y is +x.
        return V3f(std::cos(a) * r, y, -std::sin(a) * r);
    };
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < sectors; ++j)
            m.appendQuad(point(i, j), point(i, j + 1), point(i + 1, j + 1), point(i + 1, j), false);
    return m;
}

const Faces& millionTriangles()
{
    // Built on the first call, which the benchmark makes before its timed loop, and kept until the
    // program ends, so the pointer held by the scene object stays valid.
    static const Faces mesh = vase(500, 1000);
    return mesh;
}

void BM_SectionMillionTriangles(benchmark::State& state)
{
    const int threads = int(state.range(0));
    // The team size is a setting that outlives this function, so it is put back at the end for
    // whatever runs next.
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    SliceScene scene;
    SceneObject o;
    o.faces = &millionTriangles();
    o.id = 1;
    scene.objects.append(o);
    SlicerParams params;
    params.LayerHeight = 0.2f;
    params.FirstLayerHeight = 0.2f;
    for (auto _ : state) {
        scene.sliceFaces(params, {});
        benchmark::DoNotOptimize(scene.layerStack.layers.data());
    }
    state.counters["layers"] = scene.layerStack.count();
    state.counters["triangles"] = millionTriangles().faces.count();
    omp_set_num_threads(saved);
}
// Wall time is what shows the gain from a larger team; CPU time is by default that of the main
// thread alone.
BENCHMARK(BM_SectionMillionTriangles)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
