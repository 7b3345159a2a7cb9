// The main window at rest: a first start (the welcome project, the update question answered "No"), the
// 15 ms tick running as in the program, the mouse still. Once the start's animations have ended (the view
// has drawn nothing for a second, or 30 s have passed), the process's CPU time (user + system, all threads:
// the GUI thread, the software GL's threads, the worker pool) is taken over 10 s of the event loop.
//
// Reported:
//   cpu_pct   CPU time over the 10 s, in % of one core (the aim: below 5)
//   frames    frames the 3D view drew in the 10 s (the aim: 0)
//   settle_s  seconds the start's animations took to end
// CPU time, not wall time: the machine running the benchmark may be busy with other work.

#include "bench/guibench.h"
#include "common/guihelpers.h"
#include "slicer/app/FrmMain.h"
#include "slicer/viewer/GlViewer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

std::unique_ptr<FrmMain> window;

double processCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the view has drawn nothing for quietMs, at most limitMs; the seconds it took.
double settle(const GlViewer& view, int quietMs, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    int seen = view.framesDrawn;
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < quietMs && clock.elapsed() < limitMs) {
        runEventLoop(50);
        if (view.framesDrawn != seen) {
            seen = view.framesDrawn;
            quiet.restart();
        }
    }
    return double(clock.elapsed()) * 1e-3;
}

void BM_WelcomeSceneAtRest(benchmark::State& state)
{
    const GlViewer& view = *window->view();
    const double settleSeconds = settle(view, 1000, 30000);
    double cpu = 0;
    int frames = 0;
    for (auto _ : state) {
        const int framesBefore = view.framesDrawn;
        const double before = processCpuSeconds();
        runEventLoop(10000);
        cpu = processCpuSeconds() - before;
        frames = view.framesDrawn - framesBefore;
        state.SetIterationTime(cpu);
    }
    state.counters["cpu_pct"] = cpu / 10.0 * 100.0;
    state.counters["frames"] = frames;
    state.counters["settle_s"] = settleSeconds;
    state.SetLabel("welcome project, 10 s at rest");
}

BENCHMARK(BM_WelcomeSceneAtRest)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    GuiBenchEnvironment environment("xcb");
    QApplication app(argc, argv);
    setMessageBoxRunner([](QMessageBox& box) { return box.button(QMessageBox::No); });
    startupNeeded = true; // a first start: the welcome project and the update question
    window = std::make_unique<FrmMain>();
    runEventLoop(1500); // the question comes a second after the start
    runGuiBenchmarks(argc, argv);
    window.reset();
    setMessageBoxRunner({});
    return 0;
}
