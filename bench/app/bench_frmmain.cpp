// One tick of the main window (animation clock, preview settings, panel layout, form-state timer, message
// drain, object boxes) in a real window under Xvfb, with 200 objects of which 50 are selected. The view
// is not repainted inside the loop: this is the tick's own cost.

#include "bench/windowbench.h"
#include "slicer/app/FrmMain.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/viewer/GlViewer.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<FrmMain> window;

void BM_Tick(benchmark::State& state)
{
    FrmMain& w = *window;
    w.project.objects.clear();
    Faces mesh = SimpleGeometry::box(TarnAABBox3 {V3f(-4, 0, -4), V3f(4, 8, 4)});
    mesh.crc = mesh.calcCrc();
    for (int k = 0; k < 200; ++k) {
        Obj* o = w.project.addObj(mesh, "box", false);
        o->matrix = mTranslation(V3f(-95 + (k % 20) * 9.5f, 0, -95 + (k / 20) * 19.0f));
        o->animMatrix = o->startMatrix = o->matrix;
        o->selected = k % 4 == 0;
    }
    for (auto _ : state) {
        w.onTimer();
        w.viewer->animating = false; // no repaint requested for the next tick
    }
    state.SetLabel("200 objects, 50 selected");
}

BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runWindowBenchmarks(argc, argv, window); }
