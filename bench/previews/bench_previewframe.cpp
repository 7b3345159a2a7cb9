// One frame of the slicing dialog's preview view after an edit, on this machine's renderer (llvmpipe under
// Xvfb: what a virtual machine or a laptop without a GPU driver gives). The real expert dialog is opened and
// driven as the user does: a click into Loop Count slices its test object in the background and shows it, then
// a Down key (2 -> 1) slices it again and the view shows the new result. Set-up, the slices and the frames until
// the new result is on screen (the first builds the shaders) are not timed. Each iteration is then one frame of
// the view as it stands after the edit: what it shows changes (the blink's grey fade), the view is drawn in
// its window and its context finishes (the paint, the composition of the window and a glFinish).
//
// Reported: the wall time of a frame, and peak_kb, the process's peak resident set over the frames (kB).
// Run it on an X server with GL of its own, one at a time: scripts/xvfb.sh build/bench/previews/previewframe_bench

#include "bench/guibench.h"
#include "bench/peakmemory.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/previews/ZVPreviewGLWidget.h"
#include "slicer/previews/ZVPreviewManager.h"
#include "slicer/viewer/GCodeDrawer.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSpinBox>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<FrmSlicer> dialog;
ZVPreviewGLWidget* view = nullptr;

// A frame once took minutes on a software renderer, and the steps take several: the waits allow for that.
constexpr int kWaitMs = 60 * 60 * 1000;

bool fail(const char* what)
{
    std::fprintf(stderr, "previewframe_bench: %s\n", what);
    return false;
}

bool sliced() { return previewSlicer.state.load() == ZVPreviewSlicer::Idle && !view->gCodeDrawer()->document().chunks.empty(); }

// Opens the dialog and takes the user's steps up to the edited preview on screen.
bool showEditedLoopCount()
{
    SlicerPresetsManager::instance().selectPreset(SlicerPresetsManager::defaultPresetName());
    dialog = std::make_unique<FrmSlicer>();
    FrmSlicer& dlg = *dialog;
    FrmSlicer::instance = &dlg;
    previewSlicer.currentProfile = [&dlg] { return dlg.getParams(); };
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg))
        return fail("the dialog was not shown");
    dlg.activateWindow();
    if (!QTest::qWaitForWindowActive(&dlg))
        return fail("the dialog did not become active");
    auto* pane = dlg.findChild<ZVPreviewManager*>();
    view = pane ? pane->glView : nullptr;
    auto* loops = dlg.findChild<QSpinBox*>("seVShellCnt");
    if (!view || !loops || loops->value() != 2)
        return fail("no preview view, or no Loop Count at 2");

    QTest::mouseClick(loops, Qt::LeftButton);
    if (pane->focusedFieldKey != "VShellCnt")
        return fail("the click did not reach Loop Count");
    if (!QTest::qWaitFor(sliced, kWaitMs) || !QTest::qWaitFor([] { return view->gCodeDrawer()->primitives > 0; }, kWaitMs))
        return fail("Loop Count's preview was not sliced and drawn");

    int finished = 0;
    QObject::connect(&previewSlicer, &ZVPreviewSlicer::slicingFinished, view, [&finished](bool ok) { finished += ok ? 1 : 0; });
    QTest::keyClick(loops, Qt::Key_Down);
    if (loops->value() != 1)
        return fail("the Down key did not change Loop Count");
    if (!QTest::qWaitFor([&finished] { return finished > 0 && sliced(); }, kWaitMs))
        return fail("the edited preview was not sliced");
    const int framesBefore = view->framesDrawn;
    if (!QTest::qWaitFor([framesBefore] { return view->framesDrawn > framesBefore; }, kWaitMs))
        return fail("the edited preview was not drawn");
    return true;
}

void BM_PreviewFrameAfterAnEdit(benchmark::State& state)
{
    resetPeak();
    const int framesBefore = view->framesDrawn;
    int i = 0;
    for (auto _ : state) {
        view->setFadeToGrey(float(++i % 13) / 13.0f); // a blink tick: what the frame shows changed
        // Not repaint(): the window turns one within a screen refresh of its last composition into a later
        // update, so back-to-back repaints draw nothing. The update request is what the event loop would deliver.
        view->update();
        QCoreApplication::sendPostedEvents(dialog.get(), QEvent::UpdateRequest);
        view->makeCurrent();
        view->context()->functions()->glFinish();
        view->doneCurrent();
    }
    if (view->framesDrawn - framesBefore != i)
        state.SkipWithError("an iteration drew no frame of the view");
    state.counters["peak_kb"] = double(statusKb("VmHWM:"));
    state.SetLabel(QStringLiteral("view %1x%2").arg(view->width()).arg(view->height()).toStdString());
}
// Small enough that a frame of a minute is a single iteration, long enough for a few hundred-millisecond frames.
BENCHMARK(BM_PreviewFrameAfterAnEdit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    GuiBenchEnvironment environment("xcb");
    QApplication app(argc, argv);
    const bool ready = showEditedLoopCount();
    if (ready) {
        view->makeCurrent();
        const char* renderer = reinterpret_cast<const char*>(view->context()->functions()->glGetString(GL_RENDERER));
        benchmark::AddCustomContext("renderer", renderer ? renderer : "none");
        view->doneCurrent();
        runGuiBenchmarks(argc, argv);
    }
    FrmSlicer::instance = nullptr;
    previewSlicer.currentProfile = nullptr;
    dialog.reset();
    return ready ? 0 : 1;
}
