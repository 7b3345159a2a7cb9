// The background preview slicer per shipped sample: the time from a request to the finished chunks (what
// the user waits for after focusing a setting), and the upload of a result into a G-code preview on the GUI
// thread (what the dialog is blocked for).

#include "slicer/engine/GCodeFeed.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/previews/ZVPreviewGLWidget.h"
#include "slicer/viewer/GCodeDrawer.h"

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

// A preview slicer with a drawer, whose jobs are waited for on its own finished signal.
struct SampleJobs
{
    ZVPreviewSlicer slicer;
    GCodeDrawer drawer {"pvdc_"};
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    bool ok = false;

    SampleJobs()
    {
        QObject::connect(&slicer, &ZVPreviewSlicer::slicingFinished, [this](bool success) {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
            ok = success;
            cv.notify_all();
        });
    }
    // One request of the sample, waited for; false when the job did not complete.
    bool run(const char* sample, const PrinterPreset& preset, benchmark::State& state)
    {
        slicer.slice(sample, drawer, preset);
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [this] { return done; });
        done = false;
        if (!ok)
            state.SkipWithError("the preview job did not complete");
        return ok;
    }
};

void BM_RequestToChunks(benchmark::State& state)
{
    const char* sample = kSamples[state.range(0)];
    state.SetLabel(sample);
    SampleJobs jobs;
    const PrinterPreset preset = printerFor(sample);
    for (auto _ : state)
        if (!jobs.run(sample, preset, state))
            break;
    if (jobs.slicer.gcodeChunks())
        state.counters["layers"] = double(jobs.slicer.gcodeChunks()->count());
}
BENCHMARK(BM_RequestToChunks)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Upload(benchmark::State& state)
{
    const char* sample = kSamples[state.range(0)];
    state.SetLabel(sample);
    SampleJobs jobs;
    if (!jobs.run(sample, printerFor(sample), state))
        return;
    const auto chunks = jobs.slicer.gcodeChunks();
    qint64 bytes = 0;
    for (int i = 0; i < chunks->count(); ++i)
        bytes += (*chunks)[i].second.size();
    for (auto _ : state)
        jobs.slicer.upload(jobs.drawer);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_Upload)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
