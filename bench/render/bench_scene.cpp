// One frame of the fixed scene on the current context (llvmpipe under Xvfb): the meshes built for it (the
// two-head work area's frame, floor regions and walls, the sky strip) and the whole frame drawn (sky, ground,
// work area, head), in milliseconds.

#include "slicer/model/SimpleGeometry.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/render/Camera.h"
#include "slicer/render/GLState.h"
#include "slicer/render/Scene.h"
#include "tests/slicer/params/printerfixtures.h"

#include <QOpenGLContext>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

PrinterPreset twoHeadPrinter() { return printerOf(230, 200, 190, true, PrinterPreset::DualExtruderMode, 35); }

void sceneMeshes(benchmark::State& state)
{
    const PrinterPreset preset = twoHeadPrinter();
    const TarnAABBox3 box = preset.getUnionBB();
    std::vector<float> positions, texCoords;
    for (auto _ : state) {
        Faces frame = SimpleGeometry::boxFrame(box, 0.25f, 4095);
        Faces floor = bedPlaneFaces(preset.getIntersectionBB(), false);
        floor.append(bedPlaneFaces(preset.getSubstractionBB(0), false));
        floor.append(bedPlaneFaces(preset.getSubstractionBB(1), false));
        skyDomeStrip(15000, positions, texCoords);
        benchmark::DoNotOptimize(frame.faces.data());
        benchmark::DoNotOptimize(floor.faces.data());
        benchmark::DoNotOptimize(positions.data());
    }
}
BENCHMARK(sceneMeshes)->Unit(benchmark::kMillisecond);

void sceneFrame(benchmark::State& state)
{
    if (!QOpenGLContext::currentContext()) {
        state.SkipWithError("no GL context (run under an X server)");
        return;
    }
    const PrinterPreset preset = twoHeadPrinter();
    Camera camera;
    camera.reset(true);
    glst.envMapName = "skydome.jpg";
    auto frame = [&] {
        glst.functions->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera.glSetupCamera_animated(512, 512, 25000);
        drawSkyDome(15000, "");
        drawGround(15000, 0xFFFFFF, "");
        drawWorkArea(preset, 0x808080, QString(), "");
        drawHead(V3f(20, 40, 0), 1, 0, QString());
        drawResetState();
        glst.functions->glFinish();
    };
    frame(); // loads the textures and the head model outside the measurement
    for (auto _ : state)
        frame();
}
BENCHMARK(sceneFrame)->Unit(benchmark::kMillisecond);

} // namespace
