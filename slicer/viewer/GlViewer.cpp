/*
 * Runs the paint loop of the 3D view and the edit-mode state behind it. A paint event of either
 * widget ends in onPaint, which advances the animations by a bounded step and then draws the scene
 * straight into the widget's framebuffer or, when _GLST::forcedGLES is set, through the off-screen
 * renderer into an image. Three screens lie side by side, and the gap between the globals screenId
 * and screenId_animated shifts what is drawn while one slides to the next. The screens being left
 * are shown as images, which must be taken before the frame draws over the framebuffer that may
 * still hold one of them. For this reason holdFrame records after each frame what the framebuffer
 * contains, and heldScreen checks that record before it is used.
 */
#include "slicer/viewer/GlViewer.h"

#include "common/guihelpers.h"
#include "common/values.h"
#include "common/zvsettings.h"
#include "slicer/render/FacesDraw.h"
#include "slicer/render/GL.h"
#include "slicer/render/GLState.h"
#include "slicer/render/ShaderCache.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cmath>

int screenId = 0;
// Fractional position on the row of screens. It equals screenId when the view is at rest.
float screenId_animated = 0;

// Index 0, no operation, has an empty name. Indices 2 to 4 and 5 to 7 carry the same three words,
// so a name does not lead back to one index.
const QString mouseOpName[9]
    = {QString(), "DragSelect", "Move", "Rotate", "Scale", "Move", "Rotate", "Scale", "DropPlane"};

// One nonzero dimension is enough for the override to win, and it then counts as a whole: its zero
// dimensions are not filled in from the current preset.
const PrinterPreset& printerPresetInForce(ViewerWindow& window)
{
    const PrinterPreset& o = window.overridePrinterPreset();
    if (o.width != 0 || o.height != 0 || o.depth != 0)
        return o;
    return window.currentPrinterPreset();
}

// Keeps the step within 0.001 to 0.2 seconds, so that a view that was idle for 3 seconds animates
// on by 0.2 instead of jumping to the end.
float frameAnimationStep(float frameSeconds)
{
    if (!(frameSeconds >= 0.001f)) // NaN too
        return 0.001f;
    return std::min(frameSeconds, 0.2f);
}

// Tests every screen from one end of the slide to the other, in either direction, because the ones
// in between are drawn as images too. A slide from 2 to 0 therefore checks all three costs.
bool slideAffordable(const float (&screenCost)[3], int from, int to)
{
    // A cost of 0 means not measured yet. Screens 0 and 1 then stand in for each other, while an
    // unmeasured screen 2 counts as 0 and does not prevent the slide.
    const auto cost = [&screenCost](int k) { return k < 2 && screenCost[k] == 0 ? screenCost[1 - k] : screenCost[k]; };
    for (int k = std::max(0, std::min(from, to)); k <= std::min(2, std::max(from, to)); ++k)
        if (cost(k) > 2 * kFrameBudget)
            return false;
    return true;
}

// Counterpart of GlViewer::drawMode, but not an exact inverse: several modes share screen 0, which
// comes back as emSelect. Code that switches modes through this must save the old mode itself, as
// renderToImage does.
EditMode toEditMode(int screen)
{
    if (screen == 0)
        return emSelect;
    return screen == 1 ? emSupport : emGCode;
}

// ---- The two widgets ----

GlPaintBox::GlPaintBox(QWidget* parent, std::function<void()> paint)
    : QOpenGLWidget(parent)
    , paint(std::move(paint))
{
    // Every frame draws the whole view, so Qt's clear before each frame is wasted; and a slide that starts
    // reads the screen it leaves from the pixels the last frame left instead of drawing that screen again.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

// Qt calls this with the widget's context current and before the first paintGL, so the flag is set
// by the time a frame is drawn.
void GlPaintBox::initializeGL() { _GLST::hasShader4 = context()->hasExtension("GL_EXT_gpu_shader4"); }

void GlPaintBox::paintGL() { paint(); }

PaintBox::PaintBox(QWidget* parent, std::function<void()> paint)
    : QWidget(parent)
    , paint(std::move(paint))
{
}

// onPaint opens a QPainter on this widget, which Qt allows only during a paint event, so the
// callback must not be run from elsewhere.
void PaintBox::paintEvent(QPaintEvent*) { paint(); }

namespace {

// The widget that a viewer is destroyed after (the main window deletes the view first; a test may not).
QHash<const GlViewer*, QPointer<QWidget>> paintBoxGuards;

// Looks for the word anywhere in an argument and in any letter case, so leading dashes or a suffix
// make no difference.
bool devicePixelRatioDisabled()
{
    for (const QString& a : QCoreApplication::arguments())
        if (a.toLower().contains("disabledevicepixelratio"))
            return true;
    return false;
}

// The widget's framebuffer as an upright image (GL keeps the bottom row first). QOpenGLWidget::grabFramebuffer
// would paint the widget again from inside its own paint; a blit into a plain framebuffer object reads what
// was just drawn.
QImage grabDefaultFramebuffer(int width, int height)
{
    QOpenGLFramebufferObject target(width, height);
    // A null source means the context's default framebuffer, which is the widget's own while it
    // paints. The blit also resolves multisampling, which a direct read of the pixels could not
    // do.
    QOpenGLFramebufferObject::blitFramebuffer(
        &target, QRect(0, 0, width, height), nullptr, QRect(0, 0, width, height), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    QImage image = target.toImage(true);
    // Binds the widget's framebuffer again, so that whatever the caller draws next lands in the
    // widget and not in the temporary object.
    if (auto* ctx = QOpenGLContext::currentContext())
        ctx->functions()->glBindFramebuffer(GL_FRAMEBUFFER, ctx->defaultFramebufferObject());
    return image;
}

// The depth-buffer value of the scene's projection (near 0.8, far 7500) for a depth read as 1 - 1/distance.
float depthBufferValue(float digits)
{
    // Written as a negated comparison so that NaN also ends up at the far plane. It also keeps the
    // division below away from zero.
    if (!(digits < 0.999999f))
        return 1.0f;
    const double n = 0.8, f = 7500;
    // Undoes 1 - 1/distance and then applies the projection. For digits of 0.5 the distance is 2,
    // ndc is about 0.2001 and the result about 0.6001. Negative digits are treated as 0, a
    // distance of 1.
    const double z = 1 / (1 - std::max(0.0, double(digits)));
    const double ndc = (f + n) / (f - n) - 2 * f * n / ((f - n) * z);
    return float(std::clamp(ndc * 0.5 + 0.5, 0.0, 1.0));
}

} // namespace

// ---- Construction ----

GlViewer::GlViewer(QWidget* parent)
{
    camera.reset(true);
    objHit = supportHit = bedHit = underMouse = clipHit = RayIntersection();
    ghostSupport.color = 0xC0FF30;
    ghostSupport.ownerId = -1;
    frameTimer.start();
    // The kind of widget is fixed here for the viewer's lifetime, so _GLST::forcedGLES has to be
    // settled before a viewer is constructed.
    if (_GLST::forcedGLES)
        paintBox = new PaintBox(parent, [this] { onPaint(); });
    else
        paintBox = new GlPaintBox(parent, [this] { onPaint(); });
    // The QPointer turns null when the widget is deleted by its parent, which is how the
    // destructor knows whether it may still touch it.
    paintBoxGuards.insert(this, paintBox);
    paintBox->setAttribute(Qt::WA_NoSystemBackground, true);
    paintBox->setAttribute(Qt::WA_OpaquePaintEvent, false);
    showFPS = iniRead("showFPS", 0) != 0;
    backgroundMode = 0;
    showPerfTable = iniRead("showPerfTable", 0) != 0;
    mouse.setParent(paintBox);
    paintBox->installEventFilter(&mouse);
    connect(&mouse, &MouseState::mouseChanged, this, &GlViewer::onMouseChanged);
}

// Tears down in a fixed order: GL-backed images first, while the widget and its context still
// exist, then the links between the mouse state and the widget, and the widget itself last.
GlViewer::~GlViewer()
{
    iniWrite("showFPS", showFPS ? 1 : 0);
    iniWrite("showPerfTable", showPerfTable ? 1 : 0);
    const QPointer<QWidget> guard = paintBoxGuards.take(this);
    if (kept.image) {
        // Releasing GL objects acts on the current context, so the widget's context is made
        // current before the kept images go.
        auto* box = guard ? qobject_cast<QOpenGLWidget*>(guard.data()) : nullptr;
        if (box && box->context())
            box->makeCurrent();
        kept.image.reset();
        kept.background.reset();
    }
    if (guard) {
        guard->removeEventFilter(&mouse);
        // The mouse state belongs to the viewer but is a child of the widget. Without this the
        // widget's destructor would delete it as well.
        mouse.setParent(nullptr);
        if (auto* box = qobject_cast<QOpenGLWidget*>(guard.data()))
            if (glst.mainContext == box->context())
                glst.mainContext = nullptr;
        delete guard.data();
    } else {
        mouse.setParent(nullptr);
    }
    paintBox = nullptr;
}

// Width in logical pixels. renderToWindowedScreen multiplies by the device pixel ratio to get
// framebuffer pixels.
int GlViewer::viewWidth() const { return paintBox ? paintBox->width() : 0; }

int GlViewer::viewHeight() const { return paintBox ? paintBox->height() : 0; }

// ---- Paint loop ----

void GlViewer::onPaint()
{
    ++framesDrawn;
    Obj::highLightStyle = 0;
    QElapsedTimer drawTimer;
    drawTimer.start();
    frameTime = float(frameTimer.nsecsElapsed() * 1e-9);
    frameTimer.restart();
    lastAnimationStep = frameAnimationStep(frameTime);
    updateAnimation(lastAnimationStep);
    if (!glst.mainContext)
        setMainContext();

    // Remembered so that a frame that had to build shader programs can be left out of the cost
    // measurement below.
    const int shadersBefore = shaderProgramNames.size();
    QPainter painter(paintBox);
    // Has to come before any drawing of this frame, because it may read the previous frame's
    // pixels out of the framebuffer.
    int inFramebuffer = prepareSlidingImagesIfNeeded(painter);
    QImage frame;
    // captureFrame is cleared below, but the forcedGLES path still needs to know that this frame
    // was captured.
    const bool wasCapture = captureFrame;
    if (_GLST::forcedGLES || captureFrame) {
        // A captured frame has no overlays on either path. Without a capture only the forcedGLES
        // path gets here, and it wants them.
        const bool overlays = _GLST::forcedGLES ? !captureFrame : false;
        frame = renderToImage(painter, overlays, -1);
        if (captureFrame) {
            captureFrame = false;
            capturedFrame = frame;
        }
        inFramebuffer = -1; // the frame just rendered covers it
    }
    const int w = viewWidth();
    // Horizontal offset of the destination screen. With w = 800, screenId = 1 and
    // screenId_animated = 0.25 it is 600, so the destination shows in the rightmost 200 pixels. At
    // rest it is 0.
    const int s = int(std::round(float(w) * (float(screenId) - screenId_animated)));
    lastTimeBlt = 0;
    bool sceneDrawn = false;
    if (_GLST::forcedGLES) {
        QElapsedTimer blt;
        blt.start();
        if (wasCapture) // the captured frame had no overlays: the window shows a frame with them
            frame = renderToImage(painter, true, -1);
        painter.drawImage(s, 0, frame);
        lastTimeBlt = int(blt.nsecsElapsed() / 1000);
    } else if (std::abs(s) < w || std::all_of(std::begin(slideImages), std::end(slideImages),
                                             [](const QImage& image) { return image.isNull(); })) {
        // Also reached with the destination fully out of view when there are no slide images,
        // since nothing else would fill the window then.
        renderToWindowedScreen(painter, s, true);
        sceneDrawn = true;
    }
    // Otherwise the slide has not yet brought the destination into view: the frame right after the click
    // that began the slide shows the screen images alone, without drawing the scene once more. An image
    // out of view is not drawn, nor one that the framebuffer already shows where it belongs.
    if (s != 0)
        for (int k = 0; k < 3; ++k) {
            // Places image k by its distance from the destination. In the example above (s = 600,
            // screenId = 1) image 0 goes to -200, so its right edge meets the scene at 600.
            const int x = s - w * (screenId - k);
            if (slideImages[k].isNull() || std::abs(x) >= w || (x == 0 && k == inFramebuffer && !sceneDrawn))
                continue;
            painter.drawImage(x, 0, slideImages[k]);
        }
    painter.end();
    // Only a frame at rest with the scene drawn into the widget counts as holding a screen. A
    // frame in mid-slide mixes several and is recorded as -1.
    holdFrame(!_GLST::forcedGLES && s == 0 && sceneDrawn ? screenId : -1);
    if (!_GLST::forcedGLES && s == 0 && sceneDrawn && glst.functions) {
        // GL queues its work, so without waiting here the timer would measure the issuing of
        // commands and not the drawing.
        glst.functions->glFinish();
        if (shaderProgramNames.size() == shadersBefore) {
            const float cost = float(drawTimer.nsecsElapsed() * 1e-9);
            screenCost[std::clamp(screenId, 0, 2)] = cost;
            keptSceneFrameCost(cost);
        }
    }

    // Static, so it is shared by all viewers and measures the time since any of them last finished
    // painting.
    static QElapsedTimer fpsTimer;
    if (!fpsTimer.isValid())
        fpsTimer.start();
    if (showFPS) {
        QString vendor;
        if (glst.functions) {
            const auto* v = reinterpret_cast<const char*>(glst.functions->glGetString(GL_VENDOR));
            gl.chkError("glGetString");
            vendor = QString::fromLatin1(v ? v : "");
        }
        const int polys = editMode == emGCode && mainWindow && mainWindow->gcodeDrawer()
            ? mainWindow->gcodeDrawer()->primitives
            : (project ? project->triangleCount() : 0);
        // The lower bounds here and on the next line keep the rates in the status text from
        // dividing by zero.
        const qint64 ns = std::max<qint64>(1, drawTimer.nsecsElapsed());
        const double sinceLast = std::max(1e-9, fpsTimer.nsecsElapsed() * 1e-9);
        statusText = "  GlVendor:" + vendor + "  Objs:" + QString::number(project ? project->objects.size() : 0)
            + "  Polys:" + QString::number(polys) + "  WinSize:" + QString::number(w) + "x"
            + QString::number(viewHeight()) + "  ES:" + QString::number(_GLST::forcedGLES ? 1 : 0)
            + "  [timeRender:" + QString::number(renderer.timeRender * 0.001) + "ms" + "  timeRead:"
            + QString::number(renderer.timeRead * 0.001) + "ms" + "  timeBlt:" + QString::number(lastTimeBlt * 0.001)
            + "ms" + "  timeOverlay:" + QString::number(overlayTime * 0.001) + "ms]"
            + "  DrawFPS:" + QString::number(1e9 / double(ns)) + "  FPS:" + QString::number(1 / sinceLast);
    } else {
        statusText.clear();
    }
    fpsTimer.restart();
}

void GlViewer::setMainContext() const
{
    auto* box = qobject_cast<QOpenGLWidget*>(paintBox);
    if (!box || !box->context())
        return; // the "Legacy" path draws only in the off-screen renderer's context
    if (QOpenGLContext::currentContext() != box->context())
        box->makeCurrent();
    glst.mainContext = box->context();
}

void GlViewer::renderToWindowedScreen(QPainter& painter, int xOffset, bool overlays)
{
    QElapsedTimer timer;
    timer.start();
    QOpenGLContext* ctx = QOpenGLContext::currentContext();
    if (!ctx)
        return;
    glst.functions = ctx->functions();
    // Stays at 1 if the query fails, which leaves maxLineWidth usable.
    GLfloat range[2] = {1, 1};
    glst.functions->glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
    gl.chkError("glGetFloatv");
    glst.maxLineWidth = range[1];

    // Raw GL calls between a QPainter's begin and end must be bracketed by this pair, or the
    // painter's own state gets mixed up with the scene's.
    painter.beginNativePainting();
    // Drains errors left over from earlier GL calls, so that what the checks record from here on
    // stems from this frame.
    while (glst.functions->glGetError() != GL_NO_ERROR) { }
    gl.firstError = 0;
    const qreal ratio
        = devicePixelRatioDisabled() ? 1.0 : (paintBox->window()->windowHandle() ? paintBox->devicePixelRatioF() : 1.0);
    const int w = int(viewWidth() * ratio);
    const int h = int(viewHeight() * ratio);
    GL_CHECKED(glViewport, xOffset, 0, w, h);
    // GL_MULTISAMPLE is a switch of desktop GL. Core OpenGL ES does not have it and would raise an
    // error.
    if (!ctx->isOpenGLES())
        GL_CHECKED(glEnable, GL_MULTISAMPLE);
    drawScene(false, overlays);
    painter.endNativePainting();

    // The depth under the pointer, for zooming towards it and for the point under it.
    mouseDepth = 1.0f;
    const int px = int(mouse.current.x * ratio);
    // GL counts rows from the bottom. In a view 600 high with a ratio of 1, mouse row 0 becomes GL
    // row 599.
    const int py = int((viewHeight() - 1 - mouse.current.y) * ratio);
    if (px >= 0 && px < w && py >= 0 && py < h) {
        // The depth goes through a one-pixel framebuffer because glReadPixels cannot read a
        // multisampled one. A depth blit needs matching depth formats on both sides, hence the
        // combined depth and stencil attachment.
        QOpenGLFramebufferObject probe(1, 1, QOpenGLFramebufferObject::CombinedDepthStencil);
        QOpenGLFramebufferObject::blitFramebuffer(
            &probe, QRect(0, 0, 1, 1), nullptr, QRect(px, py, 1, 1), GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        gl.chkError("glBlitFramebuffer");
        probe.bind();
        float depth = 1.0f;
        glst.functions->glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        gl.chkError("glReadPixels");
        if (std::isfinite(depth))
            mouseDepth = std::clamp(depth, 0.0f, 1.0f);
        probe.release();
        glst.functions->glBindFramebuffer(GL_FRAMEBUFFER, ctx->defaultFramebufferObject());
    }
    renderer.timeRender = int(timer.nsecsElapsed() / 1000);
    renderer.timeRead = 0;
}

// Draws one screen and returns its picture. A screen of 0 or more is put into the globals and
// editMode as if the view rested there, and all three are restored before returning; -1 draws the
// current state. On the widget path this overwrites the widget's framebuffer, so callers must keep
// track of what it shows.
QImage GlViewer::renderToImage(QPainter& painter, bool overlays, int screen)
{
    const EditMode savedMode = editMode;
    const int savedScreen = screenId;
    const float savedAnimated = screenId_animated;
    if (screen >= 0) {
        screenId = screen;
        screenId_animated = float(screen);
        editMode = toEditMode(screen);
    }
    QImage image;
    if (_GLST::forcedGLES) {
        image = renderer.render(
            viewWidth(), viewHeight(), [&] { drawScene(true, overlays); }, mouse.current.x, mouse.current.y,
            &mouseDepth);
        // Without a depth texture the renderer reads 1 - 1/distance from the one-pixel pass; the view reads
        // every depth as the depth buffer of its frame's projection holds it.
        if (!renderer.depthTexture)
            mouseDepth = depthBufferValue(mouseDepth);
    } else {
        renderToWindowedScreen(painter, 0, overlays);
        image = grabDefaultFramebuffer(viewWidth(), viewHeight());
    }
    editMode = savedMode;
    screenId = savedScreen;
    screenId_animated = savedAnimated;
    return image;
}

void GlViewer::holdFrame(int screen)
{
    auto* box = qobject_cast<QOpenGLWidget*>(paintBox);
    // Stores the framebuffer's name and the widget's size along with the screen, so that
    // heldScreen can notice a replaced framebuffer. Without a GL widget the screen is recorded as
    // -1.
    heldFrame = {box && screen >= 0 ? screen : -1, box ? box->defaultFramebufferObject() : 0u,
        paintBox ? paintBox->size() : QSize()};
}

int GlViewer::heldScreen() const
{
    // A resized or re-created widget has a new framebuffer: what it holds is undefined.
    auto* box = qobject_cast<QOpenGLWidget*>(paintBox);
    if (!box || heldFrame.screen < 0 || box->defaultFramebufferObject() != heldFrame.framebuffer
        || box->size() != heldFrame.size)
        return -1;
    return heldFrame.screen;
}

// Takes pictures of the screens a slide passes over, once per request. Returns the screen that the
// framebuffer shows afterwards, or -1 when it shows none that was pictured here.
int GlViewer::prepareSlidingImagesIfNeeded(QPainter& painter)
{
    if (!slideImagesWanted)
        return -1;
    slideImagesWanted = false;
    // Read before the next line wipes the record, which is needed because the drawing below
    // replaces the framebuffer's contents.
    const int held = heldScreen();
    holdFrame(-1);
    // A full second's step, beyond the 0.2 cap of ordinary frames, takes the animated values
    // further towards their targets before they are frozen into the pictures.
    updateAnimation(1);
    const int target = screenId;
    const int lo = std::min(slideFromScreen, target);
    const int hi = std::max(slideFromScreen, target);
    // The destination is left out because it is drawn live. A slide from 0 to 2 wants 0 and 1. A
    // held value of -1 falls below the range and is refused.
    const auto wanted = [&](int k) { return k != target && lo <= k && k <= hi; };
    for (QImage& image : slideImages)
        image = QImage();
    // The screen the view showed until now is still in the framebuffer: read it before anything is drawn
    // over it. The screen left is drawn last, so that the framebuffer shows it where the slide begins.
    int inFramebuffer = -1;
    if (wanted(held)) {
        slideImages[held] = grabDefaultFramebuffer(viewWidth(), viewHeight());
        inFramebuffer = held;
    }
    const auto render = [&](int k) {
        if (!wanted(k) || !slideImages[k].isNull())
            return;
        slideImages[k] = renderToImage(painter, true, k);
        inFramebuffer = k;
    };
    // For a slide from 0 to 2 with screen 0 still held, 0 was grabbed above, so only 1 is drawn
    // and 1 is returned. With nothing held, 1 is drawn, then 0, and 0 is returned.
    for (int k = 0; k < 3; ++k)
        if (k != slideFromScreen)
            render(k);
    render(slideFromScreen);
    return inFramebuffer;
}

// Moves every animated value by dt seconds and sets animating when at least one of them changed.
void GlViewer::updateAnimation(float dt)
{
    float changes = 0;
    changes += camera.updateAnimation(dt) ? 1 : 0;
    const bool ctrl = (mouse.current.modifiers & Qt::ControlModifier) != 0;
    if (project) {
        const bool f = editMode == emSupport && ctrl;
        changes += project->animate_colors(dt, editMode == emSupport || editMode == emGCode, f, f) ? 1 : 0;
    }
    // Holding Ctrl in support mode means deleting, as in supportDeleting, so the bed does not
    // light up then.
    const bool bedLit = editMode == emSupport && underMouse.what == 'b' && !ctrl;
    changes += follow(bedHighlight, bedLit ? 1.0f : 0.0f, animationT(dt, 0.2f, 0.25f), 0.01f) ? 1 : 0;
    if (mainWindow) {
        const bool moved = follow(
            mainWindow->sectionPlaneAnimated(), mainWindow->sectionPlane(), animationT(dt, 0.35f, 0.25f), 0.001f);
        changes += moved ? 1 : 0;
        const bool hovered = clipHandleHover >= 0;
        const bool gcode = editMode == emGCode;
        // The gizmo fades out completely in G-code mode unless hovered, and stays faintly visible
        // in the other modes.
        const float target = gcode ? (hovered ? 0.5f : 0.0f) : (hovered ? 0.6f : 0.4f);
        changes += follow(mainWindow->sectionGizmoOpacity(), target, animationT(dt, 0.9f, 0.25f), gcode ? 0.01f : 0.02f)
            ? 1
            : 0;
        // The plane can move under a pointer that stands still, so the hit is worked out again
        // from the stored ray. During a mouse operation the hit is left as it is.
        if (moved && mainWindow->sectionPlaneEnabled() && mouseOp == 0) {
            clipHit = RayIntersection();
            mainWindow->sectionPlaneAnimated().query(clipPlaneSize(), clipHit, rayStart, rayEnd, true);
            clipHandleHover = clipHit.index;
        }
    }
    animating = changes > 0;
}

// ---- Edit modes ----

void GlViewer::setEditMode(EditMode mode)
{
    // Setting the same mode again must not overwrite prevEditMode with the current mode.
    if (mode == editMode)
        return;
    prevEditMode = editMode;
    editMode = mode;
    if (mode != emGCode) {
        lastNonGCodeMode = mode;
        // Relies on the order of the enum: modes up to emDual count as object editing.
        if (mode <= emDual)
            lastObjEditMode = mode;
    }
    if (paintBox)
        paintBox->update();
}

// Screen number for the current mode, the same numbering toEditMode reads. Every mode other than
// support and G-code is screen 0.
int GlViewer::drawMode() const
{
    if (editMode == emSupport)
        return 1;
    return editMode == emGCode ? 2 : 0;
}

void GlViewer::switchToModelFromGCode() const
{
    if (editMode == emGCode && mainWindow)
        mainWindow->changeEditMode(lastNonGCodeMode);
}

// Switching on also hides the FPS text. Switching off returns to background mode 0 but does not
// bring the text back.
void GlViewer::noBackGroundToggle()
{
    noBackground = !noBackground;
    if (noBackground) {
        backgroundMode = 2;
        showFPS = false;
    } else {
        backgroundMode = 0;
    }
}

void GlViewer::enableMouseSignal() const
{
    // The constructor has already made this connection. The unique flag keeps a second call from
    // having each mouse event handled twice.
    connect(&mouse, &MouseState::mouseChanged, this, &GlViewer::onMouseChanged, Qt::UniqueConnection);
}

void GlViewer::disableMouseSignal() const
{
    disconnect(&mouse, &MouseState::mouseChanged, this, &GlViewer::onMouseChanged);
}

quint32 GlViewer::bedColor_animated() const
{
    const quint32 base = editMode == emGCode ? 0x506070 : editMode == emSupport ? 0xA700BF : 0x008ABD;
    // The highlight becomes a whole number of steps towards white, at most 63: a value of 0.5
    // gives 32.
    return rgbLerp(base, 0xFFFFFF, unsigned(std::lround(bedHighlight * 63)));
}

float GlViewer::calcOutsideMarkWidth() const
{
    const float w = mainWindow ? mainWindow->viewerOptions().outsideMarkWidth : 0;
    // Each unit of the option divides the width by ten: 0 gives 10, 1 gives 1 and 2 gives 0.1.
    // Without a main window the result is 10.
    return std::pow(10.0f, 1 - w);
}

float GlViewer::clipPlaneSize() const
{
    if (!mainWindow)
        return 0;
    const TarnAABBox3 box = printerPresetInForce(*mainWindow).getUnionBB();
    // Two thirds of the diagonal of the preset's box, so it follows an override. A box of 300 x
    // 400 x 1200 has a diagonal of 1300 and gives about 867.
    return (box.max - box.min).len() / 1.5f;
}

bool GlViewer::supportDeleting() const
{
    return editMode == emSupport && (mouse.current.modifiers & Qt::ControlModifier) != 0;
}

float GlViewer::linearizeDepth(float d) { return 1.6f / (1000.8f - 999.2f * d); }

// Drops the GL resources of the view and the shared drawing caches, with the context the viewer
// draws in made current first: the widget's, or else the renderer's if it has been created.
void releaseViewerGL(GlViewer& viewer)
{
    if (auto* box = qobject_cast<QOpenGLWidget*>(viewer.paintBox)) {
        if (box->context())
            box->makeCurrent();
    } else if (viewer.renderer.context) {
        viewer.renderer.context->makeCurrent(viewer.renderer.surface);
    }
    viewer.kept.image.reset();
    viewer.kept.background.reset();
    // The keys go together with the pictures, so that no later comparison can match a picture that
    // is gone.
    viewer.kept.key.clear();
    viewer.kept.backgroundKey.clear();
    if (QOpenGLContext* current = QOpenGLContext::currentContext()) {
        // Points the shared function table at the context just made current before the caches are
        // emptied.
        glst.functions = current->functions();
        glst.deleteTexWithPrefix("");
        updateFacesListCache({});
        dropModelDrawLists();
    }
    glst.font.texturePrepared = false;
}
