// The slicing settings dialog's hot paths: reading every setting back from the widgets, which runs on every
// edit the user makes, and the 16 ms tick that keeps locks, labels and the hint current.

#include "bench/guibench.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "ui_FrmSlicer.h"

#include <QApplication>
#include <QSpinBox>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<FrmSlicer> dialog;

void BM_GetParams(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(dialog->getParams());
}
BENCHMARK(BM_GetParams)->Unit(benchmark::kMicrosecond);

// A tick with the top shell count just typed, so the coupling and all labels run.
void BM_TimerTick(benchmark::State& state)
{
    dialog->ui->seHShellCnt->setFocus();
    for (auto _ : state) {
        dialog->ui->seHShellCnt->setValue(dialog->ui->seHShellCnt->value() == 4 ? 5 : 4);
        dialog->on_timer();
    }
}
BENCHMARK(BM_TimerTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    GuiBenchEnvironment environment("offscreen");
    QApplication app(argc, argv);
    dialog = std::make_unique<FrmSlicer>();
    dialog->show();
    dialog->setParams(SlicerParams());
    runGuiBenchmarks(argc, argv);
    dialog.reset();
    return 0;
}
