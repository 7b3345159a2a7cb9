// The preview pane's change colouring on the full slicing dialog: it runs on every edit the user makes,
// over every setting of the profile.

#include "bench/guibench.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/ZVPreviewManager.h"

#include <QApplication>
#include <QDoubleSpinBox>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<FrmSlicer> dialog;

ZVPreviewManager* pane() { return dialog->findChild<ZVPreviewManager*>(); }

// Shows the profile with the given draw speed as the store's current settings, without the pane seeing it.
void showDrawSpeed(double speed)
{
    auto* field = dialog->findChild<QDoubleSpinBox*>("seDrawSpeed");
    pane()->blockSignals(true);
    field->setValue(speed);
    pane()->blockSignals(false);
    SlicerPresetsManager::instance().setCurrentParams(dialog->getParams());
}

// Nothing differs from the preset: every setting is compared, no style sheet changes.
void BM_ColorizeUnchanged(benchmark::State& state)
{
    showDrawSpeed(SlicerPresetsManager::instance().mStoredValues.value("DrawSpeed").toDouble());
    for (auto _ : state)
        pane()->colorizeChanges();
}
BENCHMARK(BM_ColorizeUnchanged)->Unit(benchmark::kMicrosecond);

// One setting changed and changed back in turn: one style sheet and one tab colour change per call.
void BM_ColorizeOneToggling(benchmark::State& state)
{
    const double stored = SlicerPresetsManager::instance().mStoredValues.value("DrawSpeed").toDouble();
    bool changed = false;
    for (auto _ : state) {
        state.PauseTiming();
        changed = !changed;
        showDrawSpeed(changed ? stored + 7 : stored);
        state.ResumeTiming();
        pane()->colorizeChanges();
    }
}
BENCHMARK(BM_ColorizeOneToggling)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    GuiBenchEnvironment environment("offscreen");
    QApplication app(argc, argv);
    SlicerPresetsManager::instance().selectPreset(SlicerPresetsManager::defaultPresetName());
    dialog = std::make_unique<FrmSlicer>();
    dialog->show();
    runGuiBenchmarks(argc, argv);
    dialog.reset();
    return 0;
}
