// Drawing a 5-million-move G-code preview on a desktop context (llvmpipe under Xvfb: compare the rows
// with each other, not with a GPU): the first draw, which uploads every block, then frames of all layers
// and of one layer.

#include "bench/render/benchcontext.h"
#include "tests/slicer/viewer/gcodedrawertest.h"

#include "slicer/params/PrinterPreset.h"
#include "slicer/render/GL.h"
#include "slicer/viewer/GCodeDrawer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

BenchContext* benchContext = nullptr;

namespace {

constexpr int kLayers = 500;
constexpr int kLoopsPerLayer = 2000; // 5 moves each: 5 million moves

// What both benchmarks share: the loaded drawer, the bed it is drawn on, and the time and move
// count of the one draw that did the uploads.
struct Preview
{
    GCodeDrawer drawer {"bench"};
    PrinterPreset preset;
    double firstDrawSeconds = 0;
    int moves = 0;
};

// Loaded once with no context current, so that the first draw does every upload.
Preview* preview()
{
    // If the file cannot be opened, that call returns null but p stays set, so a later call gets a
    // Preview that never loaded, with moves still 0. Callers therefore test for both.
    static std::unique_ptr<Preview> p;
    if (p)
        return p.get();
    p = std::make_unique<Preview>();
    QTemporaryDir dir;
    const QString path = dir.filePath("big.gcode");
    {
        // The end of this block closes the file, and so flushes it, before load reads it by name.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return nullptr;
        f.write(squarePrint(kLayers, kLoopsPerLayer));
    }
    benchContext->context.doneCurrent();
    p->drawer.load(path, [] {});
    benchContext->context.makeCurrent(&benchContext->surface);
    benchContext->fbo->bind();
    p->preset.width = p->preset.depth = p->preset.height = 200;
    p->preset.originX = p->preset.originY = 100;
    p->preset.widthDirection = p->preset.depthDirection = 1;
    glst.m = identityM44f();
    glst.v = identityM44f();
    glst.v.lookAt(V3f(100, 150, 250), V3f(100, 50, 100), V3f(0, 1, 0));
    glst.p = identityM44f();
    // A half-width of 0.1 at the near distance 0.2 is a slope of 0.5, a view of about 53 degrees.
    // At the target, some 180 units from the eye, it spans about 180 units.
    glst.p.frustum(-0.1f, 0.1f, -0.1f, 0.1f, 0.2f, 2000);
    QElapsedTimer t;
    t.start();
    p->drawer.draw(0, kLayers, 1, 0, p->preset, true);
    // Part of the timed span, since GL may still be working on the uploads when draw returns.
    glst.functions->glFinish();
    p->firstDrawSeconds = t.nsecsElapsed() * 1e-9;
    p->moves = p->drawer.primitives;
    return p.get();
}

void BM_FirstDrawUpload(benchmark::State& state)
{
    Preview* p = preview();
    if (!p || p->moves == 0) {
        state.SkipWithError("the preview did not load");
        return;
    }
    // The upload happens once per process, inside preview(), so this loop draws nothing and only
    // reports the time stored there; hence the single iteration and the manual time.
    for (auto _ : state)
        state.SetIterationTime(p->firstDrawSeconds);
    // 10 bytes of texture memory per move
    state.counters["upload_MB_per_s"] = double(p->moves) * 10 / 1e6 / p->firstDrawSeconds;
    state.counters["moves"] = p->moves;
}

BENCHMARK(BM_FirstDrawUpload)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DrawFrame(benchmark::State& state)
{
    Preview* p = preview();
    if (!p || p->moves == 0) {
        state.SkipWithError("the preview did not load");
        return;
    }
    const bool oneLayer = state.range(0) != 0;
    // For one layer first and last are both 250; otherwise they are 0 and 500.
    const int first = oneLayer ? kLayers / 2 : 0;
    const int last = oneLayer ? kLayers / 2 : kLayers;
    for (auto _ : state) {
        p->drawer.draw(first, last, 1, 0, p->preset, true);
        glst.functions->glFinish();
    }
    state.counters["moves"] = p->drawer.primitives;
    state.SetLabel(oneLayer ? "one layer" : "all layers");
}

BENCHMARK(BM_DrawFrame)->ArgName("oneLayer")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    // Qt needs the application object before a surface or context is made; declared after it, the
    // context is also destroyed before it.
    BenchContext context;
    if (!context.ok)
        return 1;
    benchContext = &context;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchContext = nullptr;
    return 0;
}
