// The background preview slicer per shipped sample: the time from a request to the finished chunks (what
// the user waits for after focusing a setting), and the upload of a result into a G-code preview on the GUI
// thread (what the dialog is blocked for).

#include "slicer/engine/GCodeFeed.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/previews/ZVPreviewGLWidget.h"
#include "slicer/viewer/GCodeDrawer.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>

namespace {

const char* const kSamples[] = {"testobj", "testobj_support", "testobj_pyramid", "circle", "bearing_dual"};

PrinterPreset printerFor(const char* sample)
{
    PrinterPreset p = ZVPreviewGLWidget::previewPrinter();
    p.dualExtruder = QByteArray(sample) == "bearing_dual";
    return p;
}

// One finished job: the slicer, waited for on its own finished signal.
struct Finished
{
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    bool ok = false;

    explicit Finished(ZVPreviewSlicer& s)
    {
        QObject::connect(&s, &ZVPreviewSlicer::slicingFinished, [this](bool success) {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
            ok = success;
            cv.notify_all();
        });
    }
    bool wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [this] { return done; });
        done = false;
        return ok;
    }
};

void BM_RequestToChunks(benchmark::State& state)
{
    const char* sample = kSamples[state.range(0)];
    state.SetLabel(sample);
    ZVPreviewSlicer slicer;
    Finished finished(slicer);
    GCodeDrawer drawer("pvdc_");
    const PrinterPreset preset = printerFor(sample);
    for (auto _ : state) {
        slicer.slice(sample, drawer, preset);
        if (!finished.wait()) {
            state.SkipWithError("the preview job did not complete");
            break;
        }
    }
    if (slicer.gcodeChunks())
        state.counters["layers"] = double(slicer.gcodeChunks()->count());
}
BENCHMARK(BM_RequestToChunks)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Upload(benchmark::State& state)
{
    const char* sample = kSamples[state.range(0)];
    state.SetLabel(sample);
    ZVPreviewSlicer slicer;
    Finished finished(slicer);
    GCodeDrawer drawer("pvdc_");
    slicer.slice(sample, drawer, printerFor(sample));
    if (!finished.wait()) {
        state.SkipWithError("the preview job did not complete");
        return;
    }
    qint64 bytes = 0;
    for (int i = 0; i < slicer.gcodeChunks()->count(); ++i)
        bytes += (*slicer.gcodeChunks())[i].second.size();
    for (auto _ : state)
        slicer.upload(drawer);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_Upload)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
