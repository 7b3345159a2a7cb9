// Frames of the main 3D view in a real window on desktop GL (llvmpipe under Xvfb: compare the rows with
// each other, not with a GPU): 100 objects of 10 000 triangles each (1 million), and the G-code view of a
// 5-million-move print; and the mouse updates per second of a move drag and of the support editor's hover. A frame is
// painted by grabbing the widget's framebuffer, so it includes one read-back of the window's pixels.

#include "bench/viewer/wavyplate.h"
#include "tests/slicer/viewer/gcodedrawertest.h"
#include "tests/slicer/viewer/viewerwindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kObjects = 100;
constexpr int kLayers = 500;
constexpr int kLoopsPerLayer = 2000; // 5 moves each: 5 million moves

std::unique_ptr<ViewerTestWindow> window;

void paintFrame() { static_cast<QOpenGLWidget*>(window->viewer->paintBox)->grabFramebuffer(); }

void BM_ObjectsFrame(benchmark::State& state)
{
    ViewerTestWindow& w = *window;
    w.project.objects.clear();
    Faces mesh = wavyPlate(50, 100, 0.4f, 0.2f);
    for (int k = 0; k < kObjects; ++k) {
        Obj* o = w.project.addObj(mesh, "plate", false);
        o->matrix = mTranslation(V3f(-95 + (k % 10) * 19.5f, 0, -95 + (k / 10) * 19.5f));
        o->animMatrix = o->startMatrix = o->matrix;
    }
    w.viewer->setEditMode(emSelect);
    paintFrame(); // uploads the mesh
    for (auto _ : state)
        paintFrame();
    state.counters["triangles"] = w.project.triangleCount();
    state.SetLabel("100 objects");
}

BENCHMARK(BM_ObjectsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GCodeFrame(benchmark::State& state)
{
    ViewerTestWindow& w = *window;
    if (w.drawer.stateCount() == 0) {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.gcode");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("no temporary file");
            return;
        }
        f.write(squarePrint(kLayers, kLoopsPerLayer));
        f.close();
        w.drawer.load(path, [] {});
    }
    w.project.objects.clear();
    w.viewer->setEditMode(emGCode);
    w.topLayer = kLayers;
    paintFrame(); // uploads every block
    for (auto _ : state)
        paintFrame();
    state.counters["moves"] = w.drawer.primitives;
    state.SetLabel("5M moves");
}

BENCHMARK(BM_GCodeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Mouse updates per second of the editing: each update is one real mouse event (picking, the edit and the
// hand-over to the window); no frame is painted.

constexpr int kEditObjects = 200;

// 200 objects of 5 000 triangles each (1 million).
void fillEditScene(ViewerTestWindow& w)
{
    if (w.project.objects.size() == kEditObjects)
        return;
    w.project.objects.clear();
    Faces mesh = wavyPlate(25, 100, 0.4f, 0.1f); // 10 x 10 units
    for (int k = 0; k < kEditObjects; ++k) {
        Obj* o = w.project.addObj(mesh, "plate", false);
        o->matrix = mTranslation(V3f(-105 + (k % 20) * 10.5f, 0, -55 + (k / 20) * 10.5f));
        o->animMatrix = o->startMatrix = o->matrix;
    }
}

void BM_MoveDragUpdates(benchmark::State& state)
{
    ViewerTestWindow& w = *window;
    fillEditScene(w);
    w.project.selectAll();
    w.viewer->setEditMode(emMove);
    // A plate near the bed centre, away from the gizmo over the selection's middle.
    QPoint p(200, 240);
    for (int x = 200; x < 440; x += 8) {
        p = QPoint(x, 240);
        w.move(p);
        if (w.viewer->objHit.index >= 0 && w.viewer->selAxisHover < 0)
            break;
    }
    w.press(p);
    if (w.viewer->mouseOp != 2) {
        state.SkipWithError("the press did not start a move");
        return;
    }
    int k = 0;
    for (auto _ : state)
        w.drag(p + QPoint(20 + (k++ % 40), 5));
    w.release(p);
    state.counters["updates/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = w.project.triangleCount();
}

BENCHMARK(BM_MoveDragUpdates)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SupportHoverUpdates(benchmark::State& state)
{
    ViewerTestWindow& w = *window;
    fillEditScene(w);
    w.viewer->setEditMode(emSupport);
    int k = 0;
    for (auto _ : state)
        w.move(QPoint(200 + (k++ % 240), 240));
    state.counters["updates/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = w.project.triangleCount();
}

BENCHMARK(BM_SupportHoverUpdates)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    window = std::make_unique<ViewerTestWindow>(ViewPath::Desktop, QSize(640, 480));
    if (!window->showAndWait())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.reset();
    return 0;
}
