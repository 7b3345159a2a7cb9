// One frame of the preview view after an edit, in a real window on this machine's renderer (llvmpipe under Xvfb:
// what a virtual machine or a laptop without a GPU driver gives). The view, as big as in the slicing dialog,
// shows Loop Count's shipped recipe on the sliced test object; each iteration changes what it shows (the blink's
// grey fade, as after an edit) and draws it until its pixels are done (the paint, the composition of the window
// and a glFinish).
//
// Reported: the wall time of a frame, and peak_kb, the process's peak resident set over the run (kB).

#include "bench/guibench.h"
#include "bench/peakmemory.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/previews/Preview.h"
#include "slicer/previews/ZVPreviewGLWidget.h"
#include "slicer/viewer/GCodeDrawer.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<ZVPreviewGLWidget> view;

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Loop Count's recipe as shipped.
Preview loopCountRecipe()
{
    QFile f(":/res/DefaultPreviews.json");
    f.open(QIODevice::ReadOnly);
    const QJsonObject entry = QJsonDocument::fromJson(f.readAll()).object().value("VShellCnt").toObject();
    Preview p;
    p.objName = entry.value("objName").toString().toUtf8();
    p.gcodeStyle = entry.value("gcodeStyle").toInt();
    p.segTypes = 17; // "stPerimeterAndLoop"
    p.topLayer = entry.value("topLayer").toInt();
    p.cam = entry.value("cam").toString().toUtf8();
    p.is = entry.value("is").toString().toUtf8();
    return p;
}

bool showSlicedSample()
{
    const Preview recipe = loopCountRecipe();
    ZVPreviewSlicer slicer;
    bool done = false, ok = false;
    QObject::connect(&slicer, &ZVPreviewSlicer::slicingFinished, view.get(), [&](bool success) {
        done = true;
        ok = success;
    });
    slicer.slice(QString::fromUtf8(recipe.objName), *view->gCodeDrawer(), view->printerPreset);
    for (int i = 0; i < 1200 && !done; ++i)
        runEventLoop(50);
    if (!ok)
        return false;
    slicer.upload(*view->gCodeDrawer());
    view->setCurrentPreview(recipe);
    view->camera.fromJson(QString::fromUtf8(recipe.cam));
    view->camera.animateNow();
    return true;
}

void BM_PreviewFrameAfterAnEdit(benchmark::State& state)
{
    resetPeak();
    int i = 0;
    for (auto _ : state) {
        view->setFadeToGrey(float(++i % 13) / 13.0f); // a blink tick: what the frame shows changed
        view->repaint();
        view->makeCurrent();
        view->context()->functions()->glFinish();
        view->doneCurrent();
    }
    state.counters["peak_kb"] = double(statusKb("VmHWM:"));
}
BENCHMARK(BM_PreviewFrameAfterAnEdit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

} // namespace

int main(int argc, char** argv)
{
    GuiBenchEnvironment environment("xcb");
    QApplication app(argc, argv);
    view = std::make_unique<ZVPreviewGLWidget>();
    view->resize(480, 480);
    view->show();
    runEventLoop(500);
    if (!showSlicedSample())
        return 1;
    runEventLoop(200);
    {
        view->makeCurrent();
        const char* renderer = reinterpret_cast<const char*>(view->context()->functions()->glGetString(GL_RENDERER));
        benchmark::AddCustomContext("renderer", renderer ? renderer : "none");
        view->doneCurrent();
    }
    runGuiBenchmarks(argc, argv);
    view.reset();
    return 0;
}
