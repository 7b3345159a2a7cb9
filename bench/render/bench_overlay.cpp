// One overlay frame of 2,000 short labels with colour codes: building the batch (colour decoding, layout,
// glyph quads) and drawing it in one call. Uses the context that the program's main makes current.

#include "slicer/render/GLState.h"
#include "slicer/render/GlFont.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFrameSize = 1024;
constexpr int kLabels = 2000;

void overlayFrame(benchmark::State& state, bool drawToGL)
{
    if (!QOpenGLContext::currentContext()) {
        state.SkipWithError("no GL context (run under an X server)");
        return;
    }
    QOpenGLFramebufferObject fbo(kFrameSize, kFrameSize);
    fbo.bind();
    GlFont& font = glst.font;
    QStringList labels;
    for (int i = 0; i < kLabels; ++i)
        labels << QString("#@3%1L%2#@4 mm").arg(i % 10).arg(i);
    font.beginDraw(kFrameSize, kFrameSize); // builds the atlas outside the measurement
    font.endDraw();
    for (auto _ : state) {
        font.beginDraw(kFrameSize, kFrameSize);
        for (int i = 0; i < kLabels; ++i)
            font.draw((i % 20) * 50, (i / 20) * 10, "TL", labels[i], true, false);
        if (drawToGL) {
            font.endDraw();
            glst.functions->glFinish();
        } else {
            font.vertexBatch.resize(0);
            font.colorBatch.resize(0);
            font.drawing = false;
        }
    }
    fbo.release();
}

// Time per iteration is the time per frame (reported in ms).
// Queuing only: decoding, layout and quads.
BENCHMARK_CAPTURE(overlayFrame, batchBuild, false)->Unit(benchmark::kMillisecond);
// The whole frame: the batch and its one draw call (GL_QUADS on the desktop context).
BENCHMARK_CAPTURE(overlayFrame, batchBuildAndDraw, true)->Unit(benchmark::kMillisecond);

} // namespace
