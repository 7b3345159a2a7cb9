// Program-cache hits: render lists ask for their program by name on every draw pass, so a hit must stay a
// canonicalisation and two lookups. Run under an X server with GL: xvfb-run -a bench/render/render_bench

#include "benchcontext.h"
#include "slicer/render/GLState.h"
#include "slicer/render/ShaderCache.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <benchmark/benchmark.h>

#include <memory>

BenchContext* benchContext = nullptr;

namespace {

void cacheHit(benchmark::State& state, const char* name)
{
    if (!benchContext || !benchContext->ok) {
        state.SkipWithError("no GL context (run under an X server)");
        return;
    }
    getShaderProgram(name); // built once, outside the measurement
    for (auto _ : state)
        benchmark::DoNotOptimize(getShaderProgram(name));
}

// Three flags as GLList_Phong composes them: already in order, so canonicalisation copies nothing.
BENCHMARK_CAPTURE(cacheHit, threeFlagsSorted, "Phong/depth/env/zuzor");
// The same program asked for with the flags out of order: the name is split, sorted and joined.
BENCHMARK_CAPTURE(cacheHit, threeFlagsUnsorted, "Phong/zuzor/env/depth");
// The shortest path: no flags.
BENCHMARK_CAPTURE(cacheHit, noFlags, "Color2D");

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    auto context = std::make_unique<BenchContext>();
    benchContext = context.get();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchContext = nullptr;
    return 0;
}
