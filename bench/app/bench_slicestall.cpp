// One slice of a large model in the real main window under Xvfb, as the user starts it (the job runs on the
// GUI thread): a sphere of a million triangles, 150 mm across, at 0.05 mm layers (3,000 layers) on a team
// of two threads, and the same sphere's automatic supports as the easy dialog makes them. Reports the wall
// time, the counter "stall_ms" (the longest time a 10 ms timer of the window was kept waiting: how long the
// window did not answer) and "peak_MiB" (the process's peak resident memory during the run).

#include "bench/peakmemory.h"
#include "common/guihelpers.h"
#include "bench/windowbench.h"
#include "slicer/app/FrmMain.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/viewer/GlViewer.h"
#include "tests/guistall.h"
#include "tests/slicer/model/topofixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<FrmMain> window;

void addSphere(Project& project)
{
    Faces sphere = sphereMesh(V3f(0, 75, 0), 75, 501, 1000);
    sphere.crc = sphere.calcCrc();
    project.addObj(sphere, "sphere", false);
}

template <class Work> void measure(benchmark::State& state, const Work& work)
{
    GuiStallMeter meter;
    for (auto _ : state) {
        resetPeak();
        QElapsedTimer wall;
        meter.start();
        wall.start();
        work();
        state.SetIterationTime(double(wall.nsecsElapsed()) * 1e-9);
        meter.stop();
    }
    state.counters["stall_ms"] = double(meter.longestStallMs());
    state.counters["peak_MiB"] = double(statusKb("VmHWM:")) / 1024.0;
}

void BM_SliceInWindow(benchmark::State& state)
{
    FrmMain& w = *window;
    w.project.objects.clear();
    w.project.supportBars.clear();
    addSphere(w.project);
    SlicerParams& p = SlicerPresetsManager::instance().mCurrent.params;
    p.LayerHeight = p.FirstLayerHeight = 0.05f;
    w.options.setMaxCores(2);
    measure(state, [&] { w.sliceBackground(); });
    state.SetLabel("1M triangles, 3,000 layers, 2 threads");
}

void BM_AutoSupports(benchmark::State& state)
{
    Project project;
    addSphere(project);
    measure(state, [&] {
        project.generateSupportBars(1.8f, 60.0f, [] { QCoreApplication::processEvents(); });
    });
    state.SetLabel("1M triangles");
}

BENCHMARK(BM_SliceInWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_AutoSupports)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // A box after the job (the model's place on the bed) is answered at once: only the job is measured.
    setMessageBoxRunner([](QMessageBox& box) { return box.escapeButton() ? box.escapeButton() : box.button(QMessageBox::Ok); });
    return runWindowBenchmarks(argc, argv, window, [](FrmMain& w) { w.show(); });
}
