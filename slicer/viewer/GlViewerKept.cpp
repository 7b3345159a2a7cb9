// The G-code screen's kept scene: the image that holds its background, work area and moves (and one of the
// background alone), what decides whether that image still shows the scene, and the parts in which a large
// print is drawn into it.

#include "slicer/render/GL.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLWidget>

#include <algorithm>
#include <type_traits>

namespace {

// On a software renderer a move costs about a microsecond and a half of the GUI thread: a part of this
// many moves keeps a frame near the frame budget until the frames themselves tell better.
constexpr int64_t kSoftwareMovesStart = 32768;
constexpr int64_t kHardwareMovesStart = int64_t(1) << 22;
constexpr int64_t kMovesLeast = 16384; // one draw call
constexpr int64_t kMovesMost = int64_t(1) << 26;

class KeyWriter
{
public:
    template <class T> KeyWriter& operator<<(const T& value)
    {
        static_assert(std::is_trivially_copyable<T>::value, "raw bytes only");
        key.append(reinterpret_cast<const char*>(&value), int(sizeof value));
        return *this;
    }
    KeyWriter& operator<<(const QString& text)
    {
        *this << int(text.size());
        key.append(reinterpret_cast<const char*>(text.constData()), text.size() * int(sizeof(QChar)));
        return *this;
    }
    KeyWriter& operator<<(const QByteArray& bytes)
    {
        *this << int(bytes.size());
        key.append(bytes);
        return *this;
    }
    QByteArray key;
};

} // namespace

QByteArray GlViewer::gcodeSceneKey(const PrinterPreset& preset, const ViewerOptions& options, const GCodeDrawer* moves)
{
    KeyWriter k;
    const int w = viewWidth(), h = viewHeight();
    k << w << h;
    // The two projections the scene is drawn with, the view and the light.
    camera.glSetupCamera_animated(w, h, 25000);
    k << glst.v << glst.p << glst.lightPos;
    camera.glSetupCamera_animated(w, h, 7500);
    k << glst.p;
    k << noBackground << bedColor_animated() << mainWindow->printerIcon() << glst.envMapName;
    k << preset.width << preset.height << preset.depth << preset.originX << preset.originY << preset.widthDirection
      << preset.depthDirection << preset.xOfs << preset.yOfs << preset.circularPlatform << preset.dualExtruder
      << preset.headOffsetX << preset.headOffsetY << preset.dualMode << preset.parallelDistance;
    k << options.gcodeEnvMap << _GLST::hasShader4 << glst.selectedToolHead << glst.saturatedSegTypes;
    k << (moves != nullptr);
    if (!moves)
        return k.key;

    const GCodeDrawer& drawer = *moves;
    int first = 0, last = -1;
    if (mainWindow->gcodeLineShown())
        mainWindow->gcodeTopLineRange(first, last);
    k << &drawer << drawer.changeCount() << drawer.loaderState() << mainWindow->gcodeBottomLayer()
      << mainWindow->gcodeTopLayer() << first << last << mainWindow->gcodeViewFlags().showTravel;
    k << drawer.coloring << drawer.colorWeights << drawer.stripeAmount << drawer.highQuality << drawer.fadeToGrey
      << drawer.clipPlane.sectionShown << drawer.clipPlane.normal << drawer.clipPlane.point;
    k << drawer.makeGCodePaletteFunctions();
    // Stripes that run change every frame; a print drawn over several frames holds them still.
    if (drawer.stripeAmount > 0 && !kept.large)
        k << framesDrawn;
    return k.key;
}

bool GlViewer::drawKeptGCodeScene(const PrinterPreset& preset, const ViewerOptions& options)
{
    auto* box = qobject_cast<QOpenGLWidget*>(paintBox);
    GCodeDrawer* drawer = mainWindow->gcodeDrawer();
    QOpenGLContext* ctx = QOpenGLContext::currentContext();
    if (!keepGCodeScene || !box || !drawer || !ctx || ctx != box->context()) {
        kept.key.clear();
        if (drawer)
            drawer->holdStripes = false;
        return false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    GL_CHECKED(glGetIntegerv, GL_VIEWPORT, viewport);
    GLint samples = 0;
    GL_CHECKED(glGetIntegerv, GL_SAMPLES, &samples);
    const QSize size(viewport[2], viewport[3]);
    if (size.isEmpty())
        return false;
    if (!kept.image || kept.image->size() != size || kept.samples != samples) {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(samples);
        kept.image = std::make_unique<QOpenGLFramebufferObject>(size, format);
        kept.background = std::make_unique<QOpenGLFramebufferObject>(size, format);
        kept.samples = samples;
        kept.key.clear();
        kept.backgroundKey.clear();
        if (!kept.image->isValid() || !kept.background->isValid()) {
            kept.image.reset();
            kept.background.reset();
            return false;
        }
    }
    if (kept.moveBudget == 0)
        kept.moveBudget = currentRendererIsSoftware() ? kSoftwareMovesStart : kHardwareMovesStart;

    // A print still arriving is drawn from its newest moves within a budget of its own, over the kept background;
    // so is an empty one, as at the start of a job.
    const bool arriving = drawer->loaderState() == 1 || drawer->blockCount() == 0;
    drawer->holdStripes = kept.large && !arriving;
    const QByteArray key = gcodeSceneKey(preset, options, arriving ? nullptr : drawer);
    const bool changed = key != kept.key;
    kept.movesThisFrame = 0;
    if (arriving) {
        // The kept image shows no print now: the background image is all that is kept.
        kept.key.clear();
        kept.nextCall = -1;
        kept.standIn = kept.large = false;
        keepGCodeBackground(preset, options, key);
        kept.changedLastFrame = false;
        blitKeptScene(*kept.background, viewport);
        camera.glSetupCamera_animated(viewWidth(), viewHeight(), 7500);
        drawGCodeMoves(preset, options, false);
        kept.arrivingMoves = drawer->primitives;
        return true;
    }
    if (changed || kept.standIn || kept.nextCall >= 0) {
        const int w = viewWidth(), h = viewHeight();
        const bool fresh = changed || kept.standIn;
        // A scene that changes again while large (a turn, a drag) shows every nth block of its range, its top
        // block among them; the whole is drawn once it holds still.
        const bool standIn = changed && kept.changedLastFrame && kept.large;
        if (fresh) {
            keepGCodeBackground(preset, options, gcodeSceneKey(preset, options, nullptr));
            QOpenGLFramebufferObject::blitFramebuffer(kept.image.get(), kept.background.get(),
                GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
            gl.chkError("glBlitFramebuffer");
        }
        kept.image->bind();
        GL_CHECKED(glViewport, 0, 0, size.width(), size.height());
        camera.glSetupCamera_animated(w, h, 7500);
        GCodeDrawer::Part part;
        if (standIn) {
            part.stride = int(std::max<int64_t>(2, (kept.rangeMoves + kept.moveBudget - 1) / kept.moveBudget));
            part.moveBudget = 2 * kept.moveBudget;
        } else {
            part.firstCall = fresh ? 0 : kept.nextCall;
            part.moveBudget = kept.moveBudget;
        }
        drawer->part = part;
        drawGCodeMoves(preset, options, false);
        drawer->part = GCodeDrawer::Part();
        kept.movesThisFrame = drawer->primitives;
        kept.imageMoves = (fresh ? 0 : kept.imageMoves) + drawer->primitives;
        kept.imageRange = drawer->rangeMoves;
        kept.nextCall = standIn ? -1 : drawer->nextCall;
        kept.standIn = standIn;
        if (fresh && !standIn) {
            kept.rangeMoves = drawer->rangeMoves;
            kept.large = drawer->nextCall >= 0;
        }
        kept.key = key;
        kept.image->release();
        GL_CHECKED(glViewport, viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    kept.changedLastFrame = changed;
    blitKeptScene(*kept.image, viewport);
    // What lies over the moves is drawn with the matrices and the state the moves leave.
    camera.glSetupCamera_animated(viewWidth(), viewHeight(), 7500);
    glst.color = 0xFFFFFF;
    GCodeDrawer::enterDrawState();
    if (kept.nextCall >= 0 || kept.standIn) {
        // Rounded down: 100 % would say whole of a picture that is not.
        const int64_t percent = 100 * kept.imageMoves / std::max<int64_t>(1, kept.imageRange);
        drawingText = tr("Drawing... %1 %").arg(std::clamp<int64_t>(percent, 0, 99));
        paintBox->update();
    }
    return true;
}

void GlViewer::keepGCodeBackground(const PrinterPreset& preset, const ViewerOptions& options, const QByteArray& key)
{
    // Its own image, so that a scene whose camera holds still (a layer range dragged, a print arriving) starts
    // from a copy instead of drawing sky, ground and work area again at every sample.
    if (key == kept.backgroundKey)
        return;
    GLint viewport[4] = {0, 0, 0, 0};
    GL_CHECKED(glGetIntegerv, GL_VIEWPORT, viewport);
    kept.background->bind();
    GL_CHECKED(glViewport, 0, 0, kept.background->width(), kept.background->height());
    drawGCodeBackground(preset, viewWidth(), viewHeight());
    drawGCodeMoves(preset, options, true, false);
    kept.background->release();
    GL_CHECKED(glViewport, viewport[0], viewport[1], viewport[2], viewport[3]);
    kept.backgroundKey = key;
}

void GlViewer::blitKeptScene(QOpenGLFramebufferObject& image, const GLint (&viewport)[4])
{
    // The image into the view's framebuffer at the slide's offset; what it leaves free is cleared.
    const int x = viewport[0];
    const int width = viewport[2] - std::abs(x);
    if (x != 0)
        GL_CHECKED(glClear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (width > 0)
        QOpenGLFramebufferObject::blitFramebuffer(nullptr, QRect(std::max(0, x), 0, width, viewport[3]), &image,
            QRect(std::max(0, -x), 0, width, viewport[3]),
            GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    gl.chkError("glBlitFramebuffer");
}

void GlViewer::keptSceneFrameCost(float seconds)
{
    if (kept.arrivingMoves >= 0 && mainWindow && mainWindow->gcodeDrawer())
        mainWindow->gcodeDrawer()->arrivingFrameCost(seconds, kept.arrivingMoves);
    kept.arrivingMoves = -1;
    if (kept.movesThisFrame <= 0)
        return;
    if (seconds > 1.5f * kFrameBudget)
        kept.moveBudget = std::max(kMovesLeast, kept.moveBudget / 2);
    else if (seconds < 0.6f * kFrameBudget)
        kept.moveBudget = std::min(kMovesMost, kept.moveBudget * 3 / 2);
    kept.movesThisFrame = 0;
}
