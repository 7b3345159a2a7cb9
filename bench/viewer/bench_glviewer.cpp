// Frames of the main 3D view in a real window on desktop GL (llvmpipe under Xvfb: compare the rows with
// each other, not with a GPU): 100 objects of 10 000 triangles each (1 million), and the G-code view of a
// 5-million-move print. A frame is painted by grabbing the widget's framebuffer, so it includes one
// read-back of the window's pixels.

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

// A wavy plate of 50 x 100 quads: 10 000 triangles.
Faces plate()
{
    Faces mesh;
    const auto at = [](int i, int j) { return V3f(i * 0.4f, 1 + 0.5f * std::sin(i * 0.3f + j * 0.2f), j * 0.2f); };
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 100; ++j) {
            appendTriangle(mesh, at(i, j), at(i, j + 1), at(i + 1, j), true);
            appendTriangle(mesh, at(i + 1, j), at(i, j + 1), at(i + 1, j + 1), true);
        }
    mesh.crc = mesh.calcCrc();
    return mesh;
}

std::unique_ptr<ViewerTestWindow> window;

void paintFrame() { static_cast<QOpenGLWidget*>(window->viewer->paintBox)->grabFramebuffer(); }

void BM_ObjectsFrame(benchmark::State& state)
{
    ViewerTestWindow& w = *window;
    w.project.objects.clear();
    Faces mesh = plate();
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
