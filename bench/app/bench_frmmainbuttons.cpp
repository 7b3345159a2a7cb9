// One frame of the main window's own command bars (49 buttons in 26 groups, with their real predicates and
// callbacks reading the window) in a real window under Xvfb: the animation step, the overlay drawing in the
// view's GL context and a mouse pass, each alone and together. A scene of 50 objects, 10 selected, gives
// the one looping predicate ("Remove object") its work.

#include "bench/windowbench.h"
#include "slicer/app/FrmMain.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/render/GL.h"
#include "slicer/render/GLState.h"
#include "slicer/render/GlFont.h"
#include "slicer/viewer/GlViewer.h"
#include "slicer/viewer/MouseState.h"

#include <QApplication>
#include <QOpenGLWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<FrmMain> window;

struct Frame
{
    FrmMain& w = *window;
    QOpenGLWidget* view = qobject_cast<QOpenGLWidget*>(window->viewer->paintBox);
    MouseState ms;
    int frame = 0;

    Frame()
    {
        w.project.objects.clear();
        Faces mesh = SimpleGeometry::box(TarnAABBox3 {V3f(-4, 0, -4), V3f(4, 8, 4)});
        mesh.crc = mesh.calcCrc();
        for (int k = 0; k < 50; ++k)
            w.project.addObj(mesh, "box", false)->selected = k % 5 == 0;
        for (int i = 0; i < 100; ++i) // the groups slide in
            w.btnSys.update(0.01f);
    }
    // The mouse sweeps along the mode row and back, with a press now and then that never completes a
    // click: a click would open dialogs.
    void mouse()
    {
        const int x = 300 + (frame * 7) % 500;
        const bool down = frame % 40 >= 30;
        ms.update(down ? Qt::RightButton : Qt::NoButton, Qt::NoModifier, x, 30, 0);
        w.buttonsTakeMouse(ms, view->size());
        ++frame;
    }
    void draw()
    {
        view->makeCurrent();
        glst.font.beginDraw(view->width(), view->height());
        w.drawButtons(view->size());
        glst.font.endDraw();
        glst.functions->glFinish();
        view->doneCurrent();
    }
};

void BM_ButtonsUpdate(benchmark::State& state)
{
    Frame f;
    for (auto _ : state) {
        f.mouse(); // keeps hover and tooltip moving, so the step has work
        benchmark::DoNotOptimize(f.w.btnSys.update(0.01f));
    }
}
BENCHMARK(BM_ButtonsUpdate);

void BM_ButtonsProcessMouse(benchmark::State& state)
{
    Frame f;
    for (auto _ : state)
        f.mouse();
}
BENCHMARK(BM_ButtonsProcessMouse);

void BM_ButtonsDraw(benchmark::State& state)
{
    Frame f;
    f.draw(); // the atlas is built outside the measurement
    for (auto _ : state)
        f.draw();
}
BENCHMARK(BM_ButtonsDraw);

// Everything the window and the view do with the buttons in one frame.
void BM_ButtonsFrame(benchmark::State& state)
{
    Frame f;
    f.draw();
    for (auto _ : state) {
        f.mouse();
        f.w.btnSys.update(0.01f);
        f.draw();
    }
    state.SetLabel("49 buttons, 50 objects");
}
BENCHMARK(BM_ButtonsFrame);

} // namespace

int main(int argc, char** argv)
{
    return runWindowBenchmarks(argc, argv, window, [](FrmMain& w) {
        w.resize(w.size() + QSize(1000, 700) - w.viewer->paintBox->size());
        QApplication::processEvents();
    });
}
