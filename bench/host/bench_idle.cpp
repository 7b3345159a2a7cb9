// The host's main window left alone with a USB printer (the pty printer emulator of the tests), its timers
// running as in the program: over an idle stretch with a short print loaded and not yet played, and over one
// after that print has finished. Each reports the GUI thread's CPU time over the stretch, the repaints of the
// window's widgets, and the resident set: its growth over the stretch and its high-water mark above the start.
#include "bench/guibench.h"
#include "bench/peakmemory.h"
#include "common/guihelpers.h"
#include "common/zvsettings.h"
#include "host/app/FrmMain.h"
#include "host/app/usbprinterframe.h"
#include "tests/host/app/paintcounter.h"
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"
#include "ui_FramePrinter.h"

#include <QApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace {

// The calling thread's CPU time, user and system, in seconds.
double threadCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A square walked 40 times: a print of some seconds by the estimate, which the emulator takes at once.
QByteArray shortPrint()
{
    QByteArray text = "G21\nG90\nM83\nG1 Z0.3 F600\n";
    for (int i = 0; i < 40; ++i)
        text += "G1 X20 Y0 E1 F1800\nG1 X20 Y20 E1\nG1 X0 Y20 E1\nG1 X0 Y0 E1\n";
    return text;
}

enum class Phase { Loaded, Finished };

void BM_HostIdle(benchmark::State& state, Phase phase)
{
    const int seconds = int(state.range(0));
    iniWrite("nonOrvexPortNames", QString());
    PtyPrinter emu;
    auto win = std::make_unique<FrmMain>();
    win->show();
    win->mPrinters.mOrvexPorts << emu.path();
    auto* printer = qobject_cast<cUSBPrinter*>(win->findAddPrinter(emu.path()));
    UsbPrinterFrame* frame = UsbPrinterFrame::of(printer);
    if (!emu.valid() || !frame || !waitFor([&] { return printer->online(); }, 10000)) {
        state.SkipWithError("no printer online on a pseudo-terminal");
        return;
    }
    printer->loadGCode(shortPrint(), "square.gcode");
    if (phase == Phase::Finished) {
        printer->prgPlayPause();
        if (!waitFor([&] { return frame->mUi->lTime->text() == "Finished"; }, 30000)) {
            state.SkipWithError("the print did not finish");
            return;
        }
    }
    const PaintCounter counter(win.get());
    // The start's one-off work stays out of the stretch.
    waitFor([] { return false; }, 1000);

    double cpu = 0;
    long paints = 0, growthKb = 0, peakKb = 0;
    for (auto _ : state) {
        const int paintsBefore = total(counter.counts);
        const long resident = statusKb("VmRSS:");
        resetPeak();
        const double cpuBefore = threadCpuSeconds();
        QEventLoop idle;
        QTimer::singleShot(seconds * 1000, &idle, &QEventLoop::quit);
        idle.exec();
        cpu = threadCpuSeconds() - cpuBefore;
        paints = total(counter.counts) - paintsBefore;
        growthKb = statusKb("VmRSS:") - resident;
        peakKb = statusKb("VmHWM:") - resident;
    }
    state.counters["gui_cpu_s"] = cpu;
    state.counters["gui_cpu_pct"] = 100 * cpu / seconds;
    state.counters["paints"] = double(paints);
    state.counters["rss_MiB"] = double(statusKb("VmRSS:")) / 1024;
    state.counters["rss_growth_MiB"] = double(growthKb) / 1024;
    state.counters["peak_MiB"] = double(peakKb) / 1024;
}

// The argument is the stretch in seconds.
BENCHMARK_CAPTURE(BM_HostIdle, loaded, Phase::Loaded)->Arg(20)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_HostIdle, finished, Phase::Finished)
    ->Arg(20)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Debug lines per tick and per line sent would be work of their own.
    QLoggingCategory::setFilterRules("*.debug=false");
    GuiBenchEnvironment environment("offscreen");
    theSettings.init("Pellund");
    QApplication app(argc, argv);
    setDarkTheme(app);
    runGuiBenchmarks(argc, argv);
    return 0;
}
