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
//
// Then the G-code screen with Animate switched on, as one click on its button leaves it: first with no G-code
// (the screen's default view, a still picture), then over the sliced welcome project (its stripes run unless the
// print is drawn in parts, which holds them still). Also reported there:
//   rss_mb    resident memory at the end of the 10 s
//   grew_mb   how much the resident set grew over the 10 s

#include "bench/guibench.h"
#include "bench/peakmemory.h"
#include "common/guihelpers.h"
#include "slicer/app/FrmMain.h"
#include "slicer/viewer/GCodeDrawer.h"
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

// 10 s of the event loop with Animate on, once the G-code screen has settled (at most 20 s).
void measureAnimate(benchmark::State& state, const char* label)
{
    window->gcodeAnimate = true; // what a click on Animate sets
    const GlViewer& view = *window->view();
    const double settleSeconds = settle(view, 1000, 20000);
    double cpu = 0;
    int frames = 0;
    long rssBefore = 0, rssAfter = 0;
    for (auto _ : state) {
        const int framesBefore = view.framesDrawn;
        rssBefore = statusKb("VmRSS:");
        const double before = processCpuSeconds();
        runEventLoop(10000);
        cpu = processCpuSeconds() - before;
        rssAfter = statusKb("VmRSS:");
        frames = view.framesDrawn - framesBefore;
        state.SetIterationTime(cpu);
    }
    window->gcodeAnimate = false;
    state.counters["cpu_pct"] = cpu / 10.0 * 100.0;
    state.counters["frames"] = frames;
    state.counters["settle_s"] = settleSeconds;
    state.counters["rss_mb"] = double(rssAfter) / 1024.0;
    state.counters["grew_mb"] = double(rssAfter - rssBefore) / 1024.0;
    state.SetLabel(label);
}

void BM_AnimateOnTheEmptyGCodeScreen(benchmark::State& state)
{
    window->setEditMode(emGCode, true);
    measureAnimate(state, "G-code screen without G-code, Animate on, 10 s");
}

BENCHMARK(BM_AnimateOnTheEmptyGCodeScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_AnimateOverTheSlicedWelcomeProject(benchmark::State& state)
{
    window->setEditMode(emSelect, false);
    window->sliceBackground();
    QElapsedTimer clock;
    clock.start();
    const GCodeDrawer& drawer = *window->gcodeDrawer();
    while ((drawer.blockCount() == 0 || drawer.loaderState() == 1) && clock.elapsed() < 120000)
        runEventLoop(100);
    measureAnimate(state,
        drawer.blockCount() == 0 ? "the slice gave no G-code"
                                 : "G-code screen over the sliced welcome project, Animate on, 10 s");
}

BENCHMARK(BM_AnimateOverTheSlicedWelcomeProject)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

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
