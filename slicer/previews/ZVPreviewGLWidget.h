#pragma once
// The small OpenGL view of a setting's live preview ("lPreview" in the slicing dialog's preview pane). It
// draws the sample the preview slicer sliced, coloured and highlighted as the shown recipe asks; a
// placeholder picture of the printer while nothing is loaded; a print head moving to and fro for the speed
// settings; and, while the preview editor edits it, the section plane's handles. It owns its context, camera,
// section plane, G-code preview model (textures under the prefix "pvdc_") and virtual printer. Mouse
// navigation and plane editing are the pane's: the view only tracks the mouse and reports it.
//
// GUI thread only. The main window's parts it reaches (project, options, printer picture) come through its
// shell, which whoever makes the view sets; unset, the view uses its own defaults.

#include "common/TarnVector.h"
#include "common/accel.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/previews/Preview.h"
#include "slicer/render/Camera.h"
#include "slicer/render/ClipPlane.h"
#include "slicer/render/GL.h"
#include "slicer/viewer/MouseState.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <memory>

class GCodeDrawer;
class QOpenGLFramebufferObject;
class Project;
class ZVProgressIndicator;

// The camera of the speed visualisation: Base64 of the Camera::save JSON form.
extern const QByteArray speedVisualiseCamera;

class ZVPreviewGLWidget : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    // The head of the speed visualisation, running back and forth over 0 to length mm.
    struct SpeedVisualizeParams
    {
        float position = 0; // mm along the stroke
        bool forward = false; // moving towards the stroke's end
        float speed = 0; // mm per second
        float length = 80; // the stroke
        bool active = false; // the head moves

        // Stores the speed; a head that is not active yet starts at 0, moving back.
        void start(float newSpeed);
        void step(float dt);
        V3f headPos() const; // the stroke centred on the bed origin
    };

    // What the view reaches of the main window; set before the view is first shown (its GL start keeps
    // the main window's project).
    struct Shell
    {
        std::function<Project*()> mainProject; // the user's scene; null or unset: none
        std::function<AccelSettings()> accelSettings; // unset: acceleration off
        std::function<bool()> gcodeEnvMap; // environment map on G-code; unset: off
        std::function<QString()> printerIcon; // file name of the printer's picture; unset: none
    };
    Shell shell;

    explicit ZVPreviewGLWidget(QWidget* parent = nullptr);
    ~ZVPreviewGLWidget() override; // cleanup()

    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override { return {400, 400}; }
    QSize minimumSizeHint() const override { return {50, 50}; }

    // The G-code preview model, made on first use; the const form may return null.
    GCodeDrawer* gCodeDrawer();
    const GCodeDrawer* gCodeDrawer() const { return drawer; }

    // Shows the recipe: colouring, shader variant and section plane of the model. The camera stays.
    bool setCurrentPreview(const Preview& p);
    Preview& getCurrentPreview() { return currentPreview; }
    // 1: two heads, mode 0; 2: two heads, mode 1; any other value: one head, the mode set to that value.
    void setDualMode(int dualHead);
    void setFadeToGrey(float f);
    void startSpeedVisualise(float speed);
    void stopSpeedVisualise();

    ClipPlaneSettings& clipPlaneSettings() { return clipPlane; }
    int hoveredClipPlaneAxis() const { return hoveredAxis; }
    void setHoveredClipPlaneAxis(int axis) { hoveredAxis = axis; }
    // Handle size for picking: the diagonal of the printer's reachable box over 1.5.
    float clipPlaneSize() const;
    MouseState& ms() { return mouseState; }
    Project* currentProject() const;

    // The view's own printer: a 200 mm cube, origin X 0 and Y 200, offsets 0, width +1, depth -1, one head.
    static PrinterPreset previewPrinter();
    // The "Legacy" picture (no GL): black, the printer's picture fitted in at a quarter opacity, the
    // spinner over it. paintEvent paints it on the view.
    void paintLegacy(QPaintDevice& device);
    // The saturated segment-type mask of a recipe's segTypes; the travel bit 14 is always set.
    static int toSaturetedSegtypesMask(int segTypes);

    // ---- What a frame costs ----
    // A frame holds the GUI thread; the view keeps it within frameBudget. It draws into a multisampled buffer
    // of its own, of kSamples where the renderer affords them: none on a software renderer (which computes
    // every sample on the processor: 16 took seconds a frame), fewer after a frame over budget. A frame that
    // still runs over budget without samples pauses the animations: the camera's and the model's jump to their
    // ends, the spinner's fades end, and what keeps going (the spinner's turn, the moving head, the owner's
    // animation, see holdAnimation) holds still. Paused, the view tries one frame after a wait that doubles
    // while frames stay over budget (nextProbeWait), so a slow machine spends a small share of its time on them;
    // the first frame back within budget, tried or drawn for a change, lets the animations play again. Frames
    // come no closer than the last one's cost apart, and a frame due meanwhile is dropped, not queued.
    static constexpr int kSamples = 16;
    static constexpr float kProbeWaitMin = 0.1f; // seconds before the first frame tried after a pause
    static constexpr float kProbeWaitMax = 2.0f; // the longest wait, or eight frames' cost where that is longer
    float frameBudget = kFrameBudget; // seconds
    int samples() const { return frameSamples; }
    // Seconds the last frame held the GUI thread, from the start of its paint until its pixels were done; a frame
    // that built a shader program is not counted.
    float frameCost() const { return lastFrameCost; }
    bool animationsPaused() const { return slowFrames; }
    // An animation the view's owner drives (the pane's blink) holds while the animations are paused and says
    // so at each of its ticks: the view then tries frames for it as for its own.
    void holdAnimation() { ownerHolds = true; }
    // After each frame: one over budget lowers the samples, or without samples pauses the animations; one
    // within it lets them play again. The next frame comes no sooner than this cost after the frame.
    void measureFrame(qint64 nanoseconds);
    struct FrameStep
    {
        int samples;
        bool paused;
    };
    // The rule of measureFrame: the samples and pause after a frame of that cost (seconds).
    static FrameStep afterFrame(int samples, float cost, float budget = kFrameBudget);
    // The wait before the next frame tried while paused, after a frame over budget of that cost (seconds):
    // wait is the one before, 0 when the frame began the pause.
    static float nextProbeWait(float wait, float cost);
    int framesDrawn = 0;

    // ---- State, in the order the view keeps it ----
    PrinterPreset printerPreset = previewPrinter(); // only setDualMode changes it
    bool speedVisualise = false;
    SpeedVisualizeParams speedParams;
    QTimer redrawTimer; // 15 ms; asks for a frame only while something moves or what a frame shows changed
    Preview currentPreview;
    MouseState mouseState;
    bool clipPlaneVisible = false;
    ClipPlaneSettings clipPlane;
    QByteArray storedProject; // the main window's project when GL was first initialised; null before
    QElapsedTimer frameClock;
    float frameTime = 0, runTime = 0; // seconds
    Camera camera;
    int hoveredAxis = -1;
    GCodeDrawer* drawer = nullptr; // owned
    QString printerImage;
    ZVProgressIndicator* progress = nullptr; // child
    int xRotation = 0, yRotation = 0, zRotation = 0; // sixteenths of a degree
    QPoint rotationMousePos;
    bool transparent = false; // "--transparent" on the command line

Q_SIGNALS:
    void xRotationChanged(int angle);
    void yRotationChanged(int angle);
    void zRotationChanged(int angle);
    void onMouseChanged(MouseState& ms);

public Q_SLOTS:
    void setXRotation(int angle);
    void setYRotation(int angle);
    void setZRotation(int angle);
    void cleanup();
    void onTimer();
    void onIntersectStateChanged(bool state);
    // Resets the shared highlight state and gives the main window back the project it had when the
    // view's GL was first initialised; without such a project the main window's stays as it is.
    void onFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    // The angle brought into 0 to 5760 (sixteenths of a degree) and stored; true when it changed.
    bool storeAngle(int& stored, int angle);
    bool renderToWindow(); // true when the model has blocks left to draw in a later frame
    void renderPlaceHolder();
    // A hash of what a frame shows: camera, recipe, head, section plane, the model's look and load. The pane
    // changes much of it directly, without asking for a frame.
    uint drawnState() const;
    void frameDrawn(bool moving); // after each frame: whether to draw another, and what it showed
    void bindSampledTarget(); // the frame draws into the multisampled buffer, made or resized as needed
    void resolveSampledTarget(); // into the widget's own framebuffer
    bool finishAnimations(); // true when that takes one more frame
    bool animationHeld() const; // paused, something would move if frames were drawn

    bool moreFrames = false; // the last frame left something moving (camera, model, spinner)
    uint shownState = 0; // drawnState() at the last frame
    int frameSamples = 0; // of the buffer the frames draw into; 0: straight into the widget's
    std::unique_ptr<QOpenGLFramebufferObject> sampledTarget;
    float lastFrameCost = 0;
    bool slowFrames = false; // the last frame ran over budget without samples: animations paused
    float pauseWait = 0; // paused: seconds after the last frame before one is tried
    bool ownerHolds = false; // the owner's animation held since the last frame
    QElapsedTimer tickClock; // time since the last tick: late ticks advance the animations further
    QElapsedTimer sinceFrame; // since the last frame ended
};
