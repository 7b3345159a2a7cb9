/*
 * Draws the live preview: the G-code of the current recipe, the moving head of the speed
 * visualisation, or a placeholder picture. A timer steps the animations and asks for a frame only
 * when something moves or the hash of the shown state has changed. paintGL borrows the shared GL
 * state for one frame, draws, and measures the cost; that cost lowers the sample count and finally
 * pauses the animations. With forcedGLES set, painting goes through QPainter instead. Textures
 * carry the "pvdc_" prefix, by which cleanup deletes them.
 */
#include "slicer/previews/ZVPreviewGLWidget.h"

#include "slicer/commands/ZVProgressIndicator.h"
#include "slicer/model/Project.h"
#include "slicer/render/GL.h"
#include "slicer/render/GLState.h"
#include "slicer/render/Scene.h"
#include "slicer/render/ShaderCache.h"
#include "slicer/viewer/GCodeDrawer.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QSurfaceFormat>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {
// fovy 60, centre (6.36, -0.61, -8.88): over the bed from the front, looking down on the stroke.
const char kSpeedCameraJson[] = "{\"center0\":6.3634295,\"center1\":-0.61159134,\"center2\":-8.8818512,"
                                "\"eye0\":-0.99996758,\"eye1\":3.9371662e-06,\"eye2\":-0.0080623096,\"eye3\":0,"
                                "\"eye4\":0.007352673,\"eye5\":0.41067803,\"eye6\":-0.91175079,\"eye7\":0,"
                                "\"eye8\":0.0033074236,\"eye9\":-0.91178048,\"eye10\":-0.41066471,\"eye11\":0,"
                                "\"eye12\":0.4682579,\"eye13\":63.447178,\"eye14\":32.196766,\"eye15\":1,"
                                "\"fovy\":60}";

} // namespace

const QByteArray speedVisualiseCamera = QByteArray(kSpeedCameraJson).toBase64();

// ---- The speed visualisation's head ----

void ZVPreviewGLWidget::SpeedVisualizeParams::start(float newSpeed)
{
    speed = newSpeed;
    // A head already running keeps its place and direction and only takes the new speed.
    if (active)
        return;
    position = 0;
    forward = false;
    active = true;
}

void ZVPreviewGLWidget::SpeedVisualizeParams::step(float dt)
{
    if (!active)
        return;
    const float d = speed * dt;
    if (forward) {
        position += d;
        if (position > length)
            forward = false;
    } else {
        position -= d;
        if (position < 0)
            forward = true;
    }
    // Only the far end is clamped; at the near end the head turns one step late. From position 0
    // with speed 100 and dt 0.015 the first step gives -1.5 and sets forward, and the next one
    // returns to 0.
    position = std::min(position, length);
}

// Centres the run on the origin: position 0 lies at -length / 2 and position length at +length /
// 2.
V3f ZVPreviewGLWidget::SpeedVisualizeParams::headPos() const { return V3f(position - length * 0.5f, 0.1f, 0); }

// ---- The view ----

ZVPreviewGLWidget::ZVPreviewGLWidget(QWidget* parent)
    : QOpenGLWidget(parent)
{
    frameClock.start();
    camera.reset(true);
    progress = new ZVProgressIndicator(this);
    if (QCoreApplication::instance())
        transparent = QCoreApplication::arguments().contains("--transparent");
    // The widget's own framebuffer has no samples: its resolve would run in every frame whatever the renderer
    // affords. The view draws into a multisampled buffer of its own instead (bindSampledTarget).
    QSurfaceFormat f = format();
    f.setSamples(0);
    if (transparent)
        f.setAlphaBufferSize(8);
    // The format has to be set before the widget's context is created, so it belongs in the
    // constructor.
    setFormat(f);
    // The view filters its own events, so eventFilter updates mouseState before the event handlers
    // run.
    installEventFilter(this);
    connect(&redrawTimer, &QTimer::timeout, this, &ZVPreviewGLWidget::onTimer);
    redrawTimer.start(15);
    tickClock.start();
    sinceFrame.start();
}

// Must run here, while the base class still holds the context that the GL objects belong to.
ZVPreviewGLWidget::~ZVPreviewGLWidget() { cleanup(); }

PrinterPreset ZVPreviewGLWidget::previewPrinter()
{
    PrinterPreset p;
    p.width = p.height = p.depth = 200;
    p.originX = 0;
    p.originY = 200;
    p.widthDirection = 1;
    p.depthDirection = -1;
    return p;
}

GCodeDrawer* ZVPreviewGLWidget::gCodeDrawer()
{
    // Created on first use. Code that must not create a drawer, such as onTimer and paintGL, tests
    // the pointer itself and takes null as nothing to show.
    if (!drawer)
        drawer = new GCodeDrawer("pvdc_");
    return drawer;
}

bool ZVPreviewGLWidget::setCurrentPreview(const Preview& p)
{
    currentPreview = p;
    GCodeDrawer* model = gCodeDrawer();
    model->coloring = PathColoringEnum(p.gcodeStyle);
    model->accel = shell.accelSettings ? shell.accelSettings() : AccelSettings();
    model->highQuality = !_GLST::forcedGLES && _GLST::hasShader4;
    // Both flags are lowered first, so a recipe without a section does not inherit the one shown
    // before.
    model->clipPlane.sectionShown = false;
    clipPlane.sectionShown = false;
    if (!p.is.isEmpty()) {
        const int nul = p.is.indexOf('\0');
        clipPlane.fromJson(QString::fromUtf8(nul < 0 ? p.is : p.is.left(nul)));
        clipPlane.sectionShown = true;
        // The drawer gets its own copy, and only that copy is adapted to the printer; the view's
        // clipPlane keeps the recipe's values.
        model->clipPlane = clipPlane;
        model->clipPlane.applyWorkAreaConfig(printerPreset);
    }
    // Set after the copy, so it changes the view's own plane and not the drawer's.
    clipPlane.fillPlane = false;
    return true;
}

void ZVPreviewGLWidget::setDualMode(int dualHead)
{
    // Choice 1 becomes two extruders with mode 0, and choice 2 two extruders with mode 1. The
    // number stored here stays only for the other choices.
    printerPreset.dualMode = dualHead;
    if (dualHead == 1) {
        printerPreset.dualExtruder = true;
        printerPreset.dualMode = 0;
    } else if (dualHead == 2) {
        printerPreset.dualExtruder = true;
        printerPreset.dualMode = 1;
    } else {
        printerPreset.dualExtruder = false;
    }
}

void ZVPreviewGLWidget::setFadeToGrey(float f) { gCodeDrawer()->fadeToGrey = f; }

void ZVPreviewGLWidget::startSpeedVisualise(float speed)
{
    // Every call puts the camera back, even when the head is already running and only its speed
    // changes.
    camera.load(QByteArray::fromBase64(speedVisualiseCamera));
    speedVisualise = true;
    speedParams.start(speed);
}

// Only hides the head: speedParams stays active, so a later start goes on from where the head is
// by then.
void ZVPreviewGLWidget::stopSpeedVisualise() { speedVisualise = false; }

float ZVPreviewGLWidget::clipPlaneSize() const
{
    const TarnAABBox3 box = printerPreset.getUnionBB();
    // Two thirds of the box diagonal: a cube with side 200 has the diagonal 346.4 and gives about
    // 231.
    return (box.max - box.min).len() / 1.5f;
}

Project* ZVPreviewGLWidget::currentProject() const { return shell.mainProject ? shell.mainProject() : nullptr; }

// Turns the recipe's segment choice into a bit mask with one bit per type. 0 gives -1, all bits
// set; 17 to 22 each select a group of types. Bit 14 is set in every result.
int ZVPreviewGLWidget::toSaturetedSegtypesMask(int segTypes)
{
    switch (segTypes) {
    case 0:
        return -1;
    case 17:
        return 0x400C;
    case 18:
        return 0x401C;
    case 19:
        return 0x4600;
    case 20:
        return 0x44C0;
    case 21:
        return 0x403C;
    case 22:
        return 0x4440;
    default:
        // For example type 9 gives 0x4000 | 0x200 = 0x4200. The unsigned remainder keeps the shift
        // defined for odd input: -1 selects bit 31.
        return int(0x4000u | (1u << (unsigned(segTypes) % 32u)));
    }
}

// ---- Slots ----

bool ZVPreviewGLWidget::storeAngle(int& stored, int angle)
{
    // Wraps the angle into 0 to 5760, both ends included: -8 becomes 5752 and 5768 becomes 8. An
    // unchanged angle returns false, so the setters emit nothing and controls linked both ways do
    // not call each other for ever.
    while (angle < 0)
        angle += 5760;
    while (angle > 5760)
        angle -= 5760;
    if (angle == stored)
        return false;
    stored = angle;
    update();
    return true;
}

void ZVPreviewGLWidget::setXRotation(int angle)
{
    if (storeAngle(xRotation, angle))
        Q_EMIT xRotationChanged(xRotation);
}

void ZVPreviewGLWidget::setYRotation(int angle)
{
    if (storeAngle(yRotation, angle))
        Q_EMIT yRotationChanged(yRotation);
}

void ZVPreviewGLWidget::setZRotation(int angle)
{
    if (storeAngle(zRotation, angle))
        Q_EMIT zRotationChanged(zRotation);
}

void ZVPreviewGLWidget::cleanup()
{
    // The shared GL state goes back to the functions of the context it had (the main view's, usually).
    QOpenGLFunctions* const previous = glst.functions;
    // A widget that was never shown has no valid context, and then the GL calls below are skipped.
    const bool haveContext = context() && isValid();
    if (haveContext) {
        makeCurrent();
        glst.functions = context()->functions();
    }
    glst.deleteTexWithPrefix("pvdc_");
    delete drawer;
    drawer = nullptr;
    if (haveContext) {
        // The framebuffer object can only be released while its context is current, so this comes
        // before doneCurrent.
        sampledTarget.reset();
        // Errors left in the queue would otherwise be reported by the next checked call, which did
        // not cause them.
        while (glst.functions->glGetError() != GL_NO_ERROR) { }
        doneCurrent();
    }
    gl.firstError = 0;
    // If the shared state already pointed at this widget's own functions, putting them back would
    // leave a pointer that dies with the context, so it becomes null.
    glst.functions = haveContext && previous == context()->functions() ? nullptr : previous;
}

void ZVPreviewGLWidget::onTimer()
{
    // A late tick (the GUI thread was busy) moves the animations on by the time that passed, so they end in
    // their own time, not after a number of frames.
    const float dt = std::clamp(float(tickClock.restart()) * 0.001f, 0.015f, 0.25f);
    // A view at rest draws nothing: a frame only while something moves or when what it shows changed.
    bool wanted = moreFrames;
    if (slowFrames) {
        // Paused, nothing moves; a frame is tried now and then for what would, or the pause could never end.
        wanted = finishAnimations() || (animationHeld() && float(sinceFrame.elapsed()) * 0.001f >= pauseWait);
    } else if (drawer) {
        wanted |= drawer->updateAnimation(dt);
        speedParams.step(0.015f);
    }
    // The comparison catches fields that were changed directly, without a call to update().
    if (!wanted && drawnState() == shownState)
        return;
    // The GUI thread keeps at least as much time between frames as a frame takes: a frame due sooner is
    // dropped, and a later tick draws what is shown by then.
    if (float(sinceFrame.elapsed()) * 0.001f < lastFrameCost)
        return;
    update();
}

bool ZVPreviewGLWidget::animationHeld() const
{
    // Tells whether something would move if the view were not paused. frameDrawn lowers ownerHolds
    // after each frame, so an owner that still waits has to raise it again.
    return ownerHolds || progress->isAnimated() || (drawer && speedVisualise && speedParams.active);
}

// Brings the animations of a paused view to their end in one go. True means the spinner was in the
// middle of a fade and one more frame has to show its end.
bool ZVPreviewGLWidget::finishAnimations()
{
    camera.animateNow();
    if (drawer)
        drawer->updateAnimation(60.0f);
    moreFrames = false;
    // The spinner fades by frames: a fade ends with the next one, which is then wanted.
    if (progress->fadeStep() > 0 && progress->fadeStep() < 1) {
        progress->show(1.0f);
        return true;
    }
    if (progress->fadeStep() < 0 && progress->fadeStep() > -1) {
        progress->hide(1.0f);
        return true;
    }
    return false;
}

uint ZVPreviewGLWidget::drawnState() const
{
    uint h = 0;
    // Hashes raw bytes, which is why the values are gathered in arrays of one type: padding bytes
    // in a struct could make equal states differ. A new field that affects the picture has to be
    // added here, or changing it alone brings no frame.
    const auto mix = [&h](const void* bytes, size_t n) { h = qHashBits(bytes, n, h); };
    mix(camera.eye.e, sizeof camera.eye.e);
    const float head = speedVisualise ? speedParams.position : 0; // a hidden head moves on unseen
    const float numbers[] = {camera.fovy, head, clipPlane.point.x, clipPlane.point.y, clipPlane.point.z,
        clipPlane.normal.x, clipPlane.normal.y, clipPlane.normal.z, clipPlane.side.x, clipPlane.side.y,
        clipPlane.side.z, drawer ? drawer->fadeToGrey : 0};
    mix(numbers, sizeof numbers);
    // Without a drawer the counts are -1, which keeps that state apart from a drawer that is
    // empty.
    const int flags[]
        = {speedVisualise, clipPlaneVisible, hoveredAxis, currentPreview.segTypes, currentPreview.topLayer,
            currentPreview.gcodeStyle, currentPreview.showTravels, shell.gcodeEnvMap && shell.gcodeEnvMap(),
            drawer ? int(drawer->coloring) : -1, drawer ? drawer->blockCount() : -1,
            drawer ? drawer->packedBlockCount() : -1, drawer ? int(drawer->document().chunks.size()) : -1,
            drawer ? drawer->clipPlane.sectionShown : 0, drawer ? drawer->highQuality : 0};
    mix(flags, sizeof flags);
    return h;
}

void ZVPreviewGLWidget::frameDrawn(bool moving)
{
    // While paused no follow-up frame is wanted; onTimer then decides by pauseWait when to try
    // one.
    moreFrames = !slowFrames && (moving || progress->isAnimated());
    ownerHolds = false;
    // Taken after drawing, so what the frame itself changed, such as a camera step, counts as
    // shown.
    shownState = drawnState();
    ++framesDrawn;
    sinceFrame.restart();
}

void ZVPreviewGLWidget::bindSampledTarget()
{
    // The buffer is sized in device pixels: a view of 300 x 200 at ratio 1.5 needs 450 x 300. The
    // lower limit of 1 avoids an empty buffer, which GL cannot complete.
    const qreal ratio = window() && window()->windowHandle() ? devicePixelRatioF() : 1.0;
    const QSize size(std::max(1, int(width() * ratio)), std::max(1, int(height() * ratio)));
    if (!sampledTarget || sampledTarget->size() != size || sampledTarget->format().samples() != frameSamples) {
        // The old buffer is released first, so the two are never in memory together.
        sampledTarget.reset();
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(frameSamples);
        sampledTarget = std::make_unique<QOpenGLFramebufferObject>(size, format);
    }
    sampledTarget->bind();
}

void ZVPreviewGLWidget::resolveSampledTarget()
{
    const QRect all(QPoint(0, 0), sampledTarget->size());
    // A null target means the widget's own framebuffer. Both rectangles are equal because GL does
    // not scale while resolving samples.
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, all, sampledTarget.get(), all, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // What is painted next, such as the spinner, has to land in the widget's buffer and not in the
    // sampled one.
    glst.functions->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

ZVPreviewGLWidget::FrameStep ZVPreviewGLWidget::afterFrame(int samples, float cost, float budget)
{
    // A frame within the budget keeps its sample count and ends a pause, but the count is not
    // raised again here. Slow frames lead from 16 samples to 4, then to 0, then to the pause.
    if (cost <= budget)
        return {samples, false};
    // Samples cost on every renderer in proportion; a quarter, then none, and then the animations pause.
    if (samples > 0)
        return {samples > 4 ? 4 : 0, false};
    return {0, true};
}

float ZVPreviewGLWidget::nextProbeWait(float wait, float cost)
{
    // One slow frame (the first of a new model uploads it) is tried again soon; frames that stay slow are
    // tried ever more rarely, at last no more often than takes an eighth of the GUI thread's time.
    if (wait <= 0)
        return std::max(kProbeWaitMin, cost);
    // The wait doubles with each slow try up to the cap. A frame that takes 2 s has a cap of at
    // least 16 s.
    return std::min(2 * wait, std::max(kProbeWaitMax, 8 * cost));
}

void ZVPreviewGLWidget::measureFrame(qint64 nanoseconds)
{
    // Seconds from here on: 20000000 ns become 0.02. onTimer uses the same value as the least gap
    // between frames.
    lastFrameCost = float(double(nanoseconds) * 1e-9);
    const bool wasPaused = slowFrames;
    const FrameStep next = afterFrame(frameSamples, lastFrameCost, frameBudget);
    frameSamples = next.samples;
    slowFrames = next.paused;
    // A pause that has just begun starts with a wait of 0, so nextProbeWait gives the short first
    // wait. Only a try that was slow again makes it grow, and a fast one clears it.
    pauseWait = slowFrames ? nextProbeWait(wasPaused ? pauseWait : 0, lastFrameCost) : 0;
}

void ZVPreviewGLWidget::onIntersectStateChanged(bool state)
{
    clipPlaneVisible = state;
    update();
}

void ZVPreviewGLWidget::onFinished()
{
    // These selections are shared with the other views, and renderToWindow leaves its segment mask
    // set after a frame, so they are cleared when the preview ends.
    glst.selectedToolHead = -1;
    glst.saturatedSegTypes = -1;
    Project* project = currentProject();
    // The snapshot is taken in initializeGL; a view that never got that far has nothing to put
    // back.
    if (!project || storedProject.isNull())
        return;
    project->loadFromStr(storedProject, false);
}

// ---- Events ----

bool ZVPreviewGLWidget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        mouseState.update(
            e->buttons(), e->modifiers(), int(std::lround(e->localPos().x())), int(std::lround(e->localPos().y())), 0);
        break;
    }
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        mouseState.update(e->buttons(), e->modifiers(), int(std::lround(e->position().x())),
            int(std::lround(e->position().y())), e->angleDelta().y());
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        const MouseSample& c = mouseState.current;
        // A key changes only the modifiers, so the last buttons and position are passed on again.
        // The return skips the signal: a key press alone reports no mouse change.
        mouseState.update(Qt::MouseButtons(c.buttons), e->modifiers(), c.x, c.y, 0);
        return false;
    }
    default:
        return false;
    }
    // mouseState follows every object this filter is installed on, but only the view's own events
    // are announced. The event itself is never swallowed.
    if (watched == this)
        Q_EMIT onMouseChanged(mouseState);
    return false;
}

void ZVPreviewGLWidget::mousePressEvent(QMouseEvent* event) { rotationMousePos = event->pos(); }

void ZVPreviewGLWidget::mouseMoveEvent(QMouseEvent* event)
{
    const int dx = event->x() - rotationMousePos.x();
    const int dy = event->y() - rotationMousePos.y();
    if (event->buttons() & Qt::LeftButton) {
        // Eight units per pixel: dragging 10 pixels down adds 80. The distance counts from the
        // previous event, so rotationMousePos has to be renewed at the end of each move.
        setXRotation(xRotation + 8 * dy);
        setYRotation(yRotation + 8 * dx);
    } else if (event->buttons() & Qt::RightButton) {
        setXRotation(xRotation + 8 * dy);
        setZRotation(zRotation + 8 * dx);
    }
    rotationMousePos = event->pos();
}

// ---- Drawing ----

void ZVPreviewGLWidget::initializeGL()
{
    initializeOpenGLFunctions();
    _GLST::hasShader4 = context()->hasExtension("GL_EXT_gpu_shader4");
    // A software renderer starts without samples instead of finding out through slow frames.
    frameSamples = currentRendererIsSoftware() ? 0 : kSamples;
    // Multisampled buffers need desktop GL 3.0 or an extension of older ones: without them, none.
    if (!context()->isOpenGLES() && context()->format().majorVersion() < 3
        && !context()->hasExtension("GL_ARB_framebuffer_object"))
        frameSamples = 0;
    // This method runs again when the widget gets a new context, for instance after moving to
    // another window. The test keeps the first snapshot, which onFinished restores.
    if (storedProject.isNull())
        if (Project* project = currentProject())
            storedProject = project->saveToStr(false);
    printerImage = shell.printerIcon ? shell.printerIcon() : QString();
}

// Nothing to do on a resize, because each frame reads the current width and height.
void ZVPreviewGLWidget::resizeGL(int, int) { }

void ZVPreviewGLWidget::paintEvent(QPaintEvent* event)
{
    if (_GLST::forcedGLES) {
        paintLegacy(*this);
        // Without this the shown state would stay outdated, and onTimer would go on asking for
        // frames.
        frameDrawn(false);
    } else {
        QOpenGLWidget::paintEvent(event);
    }
}

void ZVPreviewGLWidget::paintLegacy(QPaintDevice& device)
{
    QPainter painter(&device);
    painter.fillRect(rect(), Qt::black);
    if (printerImage.isEmpty())
        printerImage = "logo.png";
    const QImage image(":/res/" + printerImage);
    if (!image.isNull()) {
        QImage scaled;
        int x = 0, y = 0;
        // The picture is scaled to the height of a wide view, else to the width, and centred the
        // other way. A 100 x 100 image in a 400 x 200 view becomes 200 x 200 at x = 100.
        if (width() > height()) {
            const double f = double(height()) / image.height();
            scaled = image.scaled(int(std::lround(image.width() * f)), int(std::lround(image.height() * f)),
                Qt::IgnoreAspectRatio, Qt::FastTransformation);
            x = (width() - scaled.width()) / 2;
        } else {
            const double f = double(width()) / image.width();
            scaled = image.scaled(int(std::lround(image.width() * f)), int(std::lround(image.height() * f)),
                Qt::IgnoreAspectRatio, Qt::FastTransformation);
            y = (height() - scaled.height()) / 2;
        }
        painter.setOpacity(0.25);
        painter.drawImage(x, y, scaled);
        painter.setOpacity(1);
    }
    // Ended before the spinner is painted, because a paint device takes only one active painter at
    // a time.
    painter.end();
    progress->setColor(Qt::gray);
    progress->paintOverGLWidget(&device);
}

void ZVPreviewGLWidget::paintGL()
{
    QElapsedTimer cost;
    cost.start();
    const int programsBefore = shaderProgramNames.size();
    // glst is shared with the other views, so the functions it had are put back after the frame.
    QOpenGLFunctions* const previous = glst.functions;
    glst.functions = context()->functions();
    // Clears errors raised before this frame, so the checked calls below report only their own.
    while (glst.functions->glGetError() != GL_NO_ERROR) { }
    const bool sampled = frameSamples > 0;
    if (sampled)
        bindSampledTarget();
    const bool hasGCode = drawer && !drawer->document().chunks.empty();
    bool moving = false;
    if (hasGCode || speedVisualise) {
        frameTime = float(frameClock.restart()) * 0.001f;
        runTime += frameTime;
        // frameClock restarts only in frames with a model or head, so after a rest the time can be
        // long; the clamp lets the camera move by 0.2 s at most instead of jumping to its end.
        moving = camera.updateAnimation(std::clamp(frameTime, 0.001f, 0.2f));
        // With |= the right side always runs. A short-circuiting || would skip the drawing
        // whenever the camera moves.
        moving |= renderToWindow();
        progress->setColor(Qt::blue);
    } else {
        renderPlaceHolder();
        progress->setColor(Qt::gray);
    }
    // Resolved before the spinner is painted, as the copy would otherwise cover it.
    if (sampled)
        resolveSampledTarget();
    drawResetState();
    progress->paintOverGLWidget(this);
    if (!_GLST::forcedGLES)
        GL_CHECKED(glDisable, GL_MULTISAMPLE);
    // The frame's pixels are made here, not in the window's composition afterwards, so that its cost is known.
    glst.functions->glFinish();
    glst.functions = previous;
    // A frame that built a shader program paid for it once (up to half a second on a software renderer): its
    // cost tells nothing of the frames to come.
    if (shaderProgramNames.size() == programsBefore)
        measureFrame(cost.nsecsElapsed());
    frameDrawn(moving);
}

bool ZVPreviewGLWidget::renderToWindow()
{
    glst.invertY = false;
    glst.swapRB = false;
    GL_CHECKED(glFrontFace, GL_CCW);
    glst.useEnvMap = false;
    glst.envMapName = "skydome.jpg";

    camera.glSetupCamera_animated(width(), height(), 25000, false, 0, 0, 0, 0);
    GL_CHECKED(glClear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    drawSkyDome(15000, "pvdc_");
    drawGround(15000, 0xFFFFFF, "pvdc_");
    camera.glSetupCamera_animated(width(), height(), 7500, false, 0, 0, 0, 0);

    // The environment map flag and the selected tool head are shared state, so both are saved here
    // and restored after the model is drawn.
    const bool savedEnv = glst.useEnvMap;
    glst.useEnvMap = shell.gcodeEnvMap && shell.gcodeEnvMap();
    const int savedHead = glst.selectedToolHead;
    glst.selectedToolHead = -1;
    glst.saturatedSegTypes = toSaturetedSegtypesMask(currentPreview.segTypes);
    // The drawer's return value travels through paintGL into frameDrawn, where true asks for a
    // further frame. The speed head leaves it false, as its motion shows up in drawnState.
    bool drawLater = false;
    if (speedVisualise)
        drawHead(speedParams.headPos(), 0.5f, 0, "");
    else
        drawLater
            = gCodeDrawer()->draw(0, currentPreview.topLayer, 0, -1, printerPreset, currentPreview.showTravels, false);
    glst.selectedToolHead = savedHead;
    glst.useEnvMap = savedEnv;

    if (clipPlaneVisible) {
        const float size = V3f(printerPreset.width, printerPreset.height, printerPreset.depth).len() / 1.5f;
        clipPlane.draw(size, hoveredAxis, 0);
    }
    return drawLater;
}

void ZVPreviewGLWidget::renderPlaceHolder()
{
    glst.invertY = false;
    glst.swapRB = false;
    const qreal ratio = window() && window()->windowHandle() ? devicePixelRatioF() : 1.0;
    // Set in device pixels, with the same rounding as in bindSampledTarget, so the picture fills
    // the buffer.
    GL_CHECKED(glViewport, 0, 0, int(width() * ratio), int(height() * ratio));
    if (!_GLST::forcedGLES) {
        GL_CHECKED(glEnable, GL_MULTISAMPLE);
        GL_CHECKED(glFrontFace, GL_CCW);
    }
    glst.useEnvMap = false;
    glst.envMapName = "skydome.jpg";
    GL_CHECKED(glClear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // This moves the view's own camera, so a camera meant for a model has to be loaded after the
    // last placeholder frame.
    camera.lookFrom(V3f(0, 0, 0), V3f(0, 1, 0.02f), 0);
    // In a tall view the offset grows with the aspect: 300 x 600 gives 70, while a wide or square
    // view keeps 35. The limit of 1 avoids a division by zero at width 0.
    const float s = height() > width() ? 35.0f * float(height()) / float(std::max(1, width())) : 35.0f;
    camera.eye.e[12] += 25;
    camera.eye.e[13] += s;
    camera.eye.e[14] += 25;
    camera.glSetupCamera(width(), height(), 25000, false, 0, 0, 0, 0);
    if (printerImage.isEmpty())
        printerImage = "logo.png";
    drawBackgroundImage(printerImage, "pvdc_", 500);
}
