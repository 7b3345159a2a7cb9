// The options dialog's tick: its change check hashes every stored option (71 widgets, 45 of them colour
// edits) each 1/30 s for the whole run, also while the dialog is closed. Measured over the built dialog,
// alone and as the full tick (origin buttons, origin label, association state and the check).

#include "bench/guibench.h"
#include "common/zvsettings.h"
#include "slicer/options/FrmOptions.h"

#include <QApplication>

#include <memory>

namespace {

FrmOptions* theDialog = nullptr; // built by main, inside the application's lifetime

FrmOptions& dialog() { return *theDialog; }

void BM_ConfigHash(benchmark::State& state)
{
    FrmOptions& o = dialog();
    for (auto _ : state)
        benchmark::DoNotOptimize(o.getConfigHash());
    state.counters["widgets"] = double(o.iniWidgets().size());
}
BENCHMARK(BM_ConfigHash)->Unit(benchmark::kMicrosecond);

void BM_Tick(benchmark::State& state)
{
    FrmOptions& o = dialog();
    for (auto _ : state)
        o.on_timer();
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

// A key press that no command holds: the dispatch scans every row.
void BM_KeyDispatchMiss(benchmark::State& state)
{
    FrmOptions& o = dialog();
    for (auto _ : state)
        benchmark::DoNotOptimize(o.processKeyCommands("Ctrl+Alt+Shift+F12"));
}
BENCHMARK(BM_KeyDispatchMiss)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    GuiBenchEnvironment environment("offscreen");
    QApplication app(argc, argv);
    theSettings.init("ZvOptionsBench");
    auto options = std::make_unique<FrmOptions>();
    // About as many commands as the main window registers.
    for (int i = 0; i < 50; ++i)
        options->addHidField(
            QString("Command %1").arg(i), "", QByteArray::number(i % 10), [] {}, [] { return true; });
    options->loadHidSettings();
    theDialog = options.get();
    runGuiBenchmarks(argc, argv);
    return 0;
}
