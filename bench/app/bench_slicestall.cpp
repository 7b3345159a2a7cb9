// One slice of a large model in the real main window under Xvfb, as the user starts it (the job runs on the
// GUI thread): a sphere of a million triangles, 150 mm across, at 0.05 mm layers (3,000 layers) on a team
// of two threads, and the same sphere's automatic supports as the easy dialog makes them. Reports the wall
// time, the counter "stall_ms" (the longest time a 10 ms timer of the window was kept waiting: how long the
// window did not answer) and "peak_MiB" (the process's peak resident memory during the run).
// Then the end of a job and the G-code screen after it, in a window of a small laptop's size with its tick
// running: the sphere at the easy dialog's "Ultra" (0.1 mm, about 1,500 layers) on three threads until the view
// rests ("after_job_stall_ms": from the job's return on), and each step of the user on that screen until the
// view rests again.

#include "bench/peakmemory.h"
#include "common/guihelpers.h"
#include "bench/windowbench.h"
#include "slicer/app/FrmMain.h"
#include "slicer/app/Startup.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/viewer/GlViewer.h"
#include "tests/guistall.h"
#include "tests/slicer/app/largeprint.h"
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

void BM_UltraSliceToRest(benchmark::State& state)
{
    FrmMain& w = *window;
    w.tickTimer->start();
    largeprint::showAsMaximisedOnALaptop(w);
    largeprint::prepareUltraSphere(w);
    largeprint::waitUntilTheViewRests(w);
    GuiStallMeter meter, afterJob;
    for (auto _ : state) {
        QElapsedTimer wall;
        meter.start();
        wall.start();
        w.sliceBackground();
        afterJob.start();
        largeprint::waitUntilTheViewRests(w);
        state.SetIterationTime(double(wall.nsecsElapsed()) * 1e-9);
        afterJob.stop();
        meter.stop();
    }
    w.tickTimer->stop();
    state.counters["stall_ms"] = double(meter.longestStallMs());
    state.counters["after_job_stall_ms"] = double(afterJob.longestStallMs());
    state.SetLabel(QString("1M triangles, %1 layers, 3 threads, 1366 x 768").arg(w.gcodeDrawer()->layerCount()).toStdString());
}

// The user's steps on the G-code screen the case above leaves.
const char* const kSteps[] = {"layer slider drag", "turn", "hover over a button", "key Down", "key Page Up",
    "quit question (answered at once)"};

void BM_GCodeScreenStep(benchmark::State& state)
{
    FrmMain& w = *window;
    w.tickTimer->start();
    const int step = int(state.range(0));
    measure(state, [&] {
        switch (step) {
        case 0:
            largeprint::dragLayerSlider(w);
            break;
        case 1:
            largeprint::turnTheView(w);
            break;
        case 2:
            largeprint::hoverAButton(w);
            break;
        case 3:
            largeprint::pressKeyInTheView(w, Qt::Key_Down);
            break;
        case 4:
            largeprint::pressKeyInTheView(w, Qt::Key_PageUp);
            break;
        default:
            w.fileOps.changeCount = 1;
            QTest::keyClick(w.viewer->paintBox, Qt::Key_Q, Qt::ControlModifier);
            w.fileOps.changeCount = 0;
            break;
        }
        largeprint::waitUntilTheViewRests(w);
    });
    w.tickTimer->stop();
    state.SetLabel(kSteps[step]);
}

BENCHMARK(BM_SliceInWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_AutoSupports)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_UltraSliceToRest)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_GCodeScreenStep)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // A box after the job (the model's place on the bed) is answered at once: only the job is measured.
    setMessageBoxRunner([](QMessageBox& box) { return box.escapeButton() ? box.escapeButton() : box.button(QMessageBox::Ok); });
    // The view on the surface the program asks for.
    useProgramSurfaceFormat();
    return runWindowBenchmarks(argc, argv, window, [](FrmMain& w) { w.show(); });
}
