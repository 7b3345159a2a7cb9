// One off-screen render with image read-back, with and without a depth request, on a desktop context
// (llvmpipe under Xvfb: compare the rows with each other, not with a GPU).

#include "tests/slicer/viewer/trianglescene.h"

#include "slicer/viewer/GLRenderer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

void BM_RenderWithReadBack(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    const bool depthRequest = state.range(2) != 0;
    GLRenderer renderer;
    TriangleScene scene;
    scene.width = width;
    scene.height = height;
    scene.x = width / 4;
    scene.y = height / 4;
    float depth = 0;
    const auto render = [&] {
        return renderer.render(width, height, std::ref(scene), scene.x, scene.y, depthRequest ? &depth : nullptr);
    };
    if (render().size() != QSize(width, height) || renderer.fboMain == 0) {
        state.SkipWithError("the renderer gave an error image");
        return;
    }
    qint64 readMicroseconds = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(render().constBits());
        readMicroseconds += renderer.timeRead;
    }
    state.counters["read_us"] = benchmark::Counter(double(readMicroseconds), benchmark::Counter::kAvgIterations);
    state.SetLabel(depthRequest ? "with depth" : "image only");
}

BENCHMARK(BM_RenderWithReadBack)
    ->ArgNames({"width", "height", "depth"})
    ->Args({640, 480, 0})
    ->Args({640, 480, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime(); // llvmpipe draws on threads of its own: the CPU time of this one says little

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
