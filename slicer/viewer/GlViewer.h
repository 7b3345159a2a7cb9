#pragma once
// The slicer's main 3D view: owns the GL widget (GlPaintBox, or PaintBox on the "Legacy" path, where each
// frame is an off-screen image), its mouse tracker, camera and edit mode. Every mouse change picks what
// lies under the pointer, moves the camera and hands over to the editing of the edit mode; every paint
// steps the animations, draws the scene with its overlay and reads back the depth under the pointer. It
// also renders itself into images (screen slides, captured frames, off-screen G-code images).
//
// It reads the window around it only through ViewerWindow. GUI thread only.

#include "common/TarnAABBox.h"
#include "common/TarnVector.h"
#include "slicer/geometry/M44f.h"
#include "slicer/model/Project.h"
#include "slicer/render/Camera.h"
#include "slicer/render/ClipPlane.h"
#include "slicer/viewer/GLRenderer.h"
#include "slicer/viewer/MouseState.h"
#include "slicer/viewer/ViewerWindow.h"

#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLWidget>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class PerfTable;
struct PerfTableRow;
class QOpenGLFramebufferObject;
class QPainter;

// The desktop GL widget: paintGL calls the callback. Its class name is what the key filter recognises the
// 3D view by, hence the meta-object.
class GlPaintBox : public QOpenGLWidget
{
    Q_OBJECT
public:
    GlPaintBox(QWidget* parent, std::function<void()> paint);

protected:
    void initializeGL() override; // records whether the context offers GL_EXT_gpu_shader4
    void paintGL() override;

private:
    std::function<void()> paint;
};

// The "Legacy" widget: paintEvent calls the callback, which blits an off-screen image. Named to the key
// filter like the GL widget.
class PaintBox : public QWidget
{
    Q_OBJECT
public:
    PaintBox(QWidget* parent, std::function<void()> paint);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<void()> paint;
};

// The texts of the mouse operations 0 to 8 (0 none, 1 "DragSelect", 2-4 free and 5-7 axis "Move",
// "Rotate", "Scale", 8 "DropPlane").
extern const QString mouseOpName[9];

EditMode toEditMode(int screen); // 0 -> 0, 1 -> 8, any other -> 9
// min(|a - b|, |a + b|) in the 1-norm: a screen direction and its opposite count as equal.
float directionDistManh(const TarnVector2T<float, false>& a, const TarnVector2T<float, false>& b);
// The overlay form of a tooltip: a line break at the first space 25 or more characters after the start or
// the previous break; parentheses in colour 36 and square brackets with their content in colour 39, the
// text after either back in colour 4 (the painter's "#@" codes).
QString tooltipOverlayText(const QString& text);
// The animation step of a frame that took that long: at least 0.001 s, at most 0.2 s, so a stalled frame
// never throws the animations past their targets.
float frameAnimationStep(float frameSeconds);
// Whether a slide between two screens is affordable: no screen on the way took more than twice the frame budget
// at its last frame (seconds each, 0: none drawn yet). The objects' two screens draw the same meshes: one not
// drawn yet costs what the other did.
bool slideAffordable(const float (&screenCost)[3], int from, int to);
// The winner under the pointer: the object, in the support editor a strictly nearer bar, then a strictly
// nearer bed hit; ties keep the earlier record.
RayIntersection nearestUnderMouse(
    const RayIntersection& object, const RayIntersection& bar, const RayIntersection& bed, bool supportEditor);
// Lines of the G-code listing shown on each side of the current one in a view that high: half of what
// fits beside the 240 (scaled) pixels of the other overlays, at least 1.
int listingLinesEachSide(int viewHeight, int lineHeight);

class GlViewer : public QObject
{
    Q_OBJECT
public:
    QWidget* paintBox = nullptr; // owned
    ViewerWindow* mainWindow = nullptr;
    Project* project = nullptr; // mouse handling and drawing do nothing while null
    MouseState mouse;
    Camera camera;
    int mouseOp = 0; // index into mouseOpName; 10 to 13 support and section-plane operations
    EditMode editMode = emSelect;
    bool captureFrame = false; // the next paint also renders into capturedFrame, without overlays
    QImage capturedFrame;
    float mouseDepth = 1; // depth-buffer value under the pointer after the last frame; 1 over nothing
    V3f mouseDepthPoint;
    int dragThreshold = 1; // pixels from which a started operation counts as a drag
    bool showFPS = false; // form state "showFPS"
    bool showPerfTable = false; // form state "showPerfTable"
    QString statusText; // the frame-statistics line
    bool noBackground = false;
    int backgroundMode = 0; // 0 normal, 2 without background
    bool slideImagesWanted = false;
    int slideFromScreen = 0;
    QImage slideImages[3];
    // Seconds the last whole frame of each screen held the GUI thread, up to its pixels (0 until one is drawn);
    // a frame that built a shader program does not count. A slide draws every screen it passes into an image
    // in its first frame and then composes them, so it runs only where those screens are cheap (slideAffordable):
    // elsewhere (a large mesh on a software renderer) the screen changes at once.
    float screenCost[3] = {0, 0, 0};
    EditMode prevEditMode = emSelect, lastNonGCodeMode = emSelect, lastObjEditMode = emSelect;
    QElapsedTimer frameTimer;
    float frameTime = 0; // seconds of the last frame
    float lastAnimationStep = 0; // the dt the last paint stepped the animations by
    bool animating = false; // something moved at the last animation step; the window's tick clears it
    int framesDrawn = 0; // paints run so far; a view at rest draws none
    GLRenderer renderer;
    float bedHighlight = 0; // 0..1, mixes the bed towards white
    // The G-code screen keeps its 3D scene (background, work area, moves) in an image of its own: a frame whose
    // scene did not change (a hover, a key that moves nothing in 3D, a box over the view) copies it and draws
    // only what lies over it. A print too large for one frame goes into it over several frames, returning to
    // the event loop between them, in the order one whole frame draws it (so the finished picture is that
    // frame's); while the scene changes from frame to frame (a turn, a drag of the layer slider) each frame
    // shows a lighter stand-in. Off: every frame draws the whole scene.
    bool keepGCodeScene = true;
    // Said over the G-code screen while its kept image is not whole yet, "Drawing... 45 %" (the share of the
    // range's moves the image holds): without it half a print drawn from the bed up looks cut. Empty otherwise.
    QString drawingText;

    // Picking.
    bool mouseInView = false;
    V3f rayStart, rayEnd;
    bool bedPlaneValid = false;
    V3f bedPlanePoint;
    RayIntersection objHit, supportHit, bedHit, underMouse;
    int selAxisHover = -1; // 0 X, 1 Y, 2 Z
    float selAxisSize = 20;
    TarnAABBox3 opStartBounds;
    int clipHandleHover = -1; // the section plane's handle under the pointer
    RayIntersection clipHit;

    // Editing state the drawing reads (set by the editing with the mouse).
    M44f mCurrent = identityM44f();
    int opAxis = -1;
    int activeAxis = -1;
    SupportBar ghostSupport;
    bool ghostValid = false;
    bool ghostRefused = false;

    // Object editing with the mouse.
    V3f pressPoint; // the grabbed surface point, or the point on the hovered gizmo axis
    bool dragStarted = false; // the running operation's pointer has left the 5-pixel zone
    bool nearPress = false; // the pointer was within 5 pixels (Manhattan) of the press at the last update
    V3f dropStartNormal, dropStartPoint; // the picked face of a drop
    float dropRoll = 0; // radians about the target normal
    RayIntersection dropTarget; // the surface the picked face is dropped onto; none: the bed
    bool dropDone = false;
    V3f lastMoveOffset; // the move's offset at its last update whose ray crossed the drag plane

    // Section-plane and support editing.
    ClipPlaneSettings clipAtPress; // the section plane at the press of the running operation
    V3f ghostAnchor; // the fixed far end while a new bar is dragged, when ghostAnchored
    bool ghostAnchored = false;
    bool ghostAcceptable = false; // the last cast's verdict on the ghost's contacts
    V3f supportLine[2]; // the vertical line along which Shift drags a new bar's start (lower, upper)

    // The G-code head and its caption.
    QString headInfoText;
    int headScreenPos[2] = {0, 0};
    bool headOnScreen = false;
    int overlayTime = 0; // microseconds of the last overlay
    int lastTimeBlt = 0;

    // Performance-table hover; kept across frames.
    bool perfHoverHasRef = true;
    QString perfHoverName;
    float perfHoverGain = 1;
    int perfHoverRow = 0;
    int perfHoverCore = 0;
    TarnVector2T<float, false> perfHoverPos;
    bool perfInfoBelow = false;

    explicit GlViewer(QWidget* parent);
    ~GlViewer() override; // writes "showFPS" and "showPerfTable" back

    // ---- Paint loop and images ----
    void updateAnimation(float dt);
    QImage renderToImage(QPainter& painter, bool overlays, int screen);
    void renderToWindowedScreen(QPainter& painter, int xOffset, bool overlays);
    // Fills slideImages when a slide has begun; answers which of them the framebuffer shows at offset 0 now
    // (drawn there last), or -1.
    int prepareSlidingImagesIfNeeded(QPainter& painter);
    void setMainContext() const;

    // ---- Edit modes ----
    void setEditMode(EditMode mode);
    int drawMode() const; // 1 support editor, 2 G-code view, 0 the object modes
    void switchToModelFromGCode() const;
    void noBackGroundToggle();
    void enableMouseSignal() const;
    void disableMouseSignal() const;
    quint32 bedColor_animated() const;
    float calcOutsideMarkWidth() const;
    float clipPlaneSize() const;
    bool supportDeleting() const;
    static float linearizeDepth(float d);
    static QPaintDevice* paintDevice() { return nullptr; }

    // ---- Picking ----
    void pickAtMouse();
    void checkSelectionAxes();
    void handleDragSelectRect();
    void highlightObjUnderMouse() const;
    M44f selectionAxes() const; // all zero without a gizmo
    float selectionAxisSize(float& rel);
    Faces bedFaces() const;
    RayIntersection rayIntersectBed(const V3f& from, const V3f& to) const;
    bool mouseOpValid() const { return mouse.dragDistance >= dragThreshold; }
    bool mouseOpTransforming() const { return mouseOp >= 2 && mouseOp <= 7; }

    // ---- Camera navigation ----
    void mousePan();
    void mouseLookAround();
    void mouseRotateAroundCenter();
    void mouseWheelZoom();

    // ---- Editing by edit mode ----
    void handleMouseObjEditing();
    void handleMouseSupportEditing();
    void handleMouseGCodeViewing();
    // The section plane's handle: true while a handle is hovered or an operation of it runs.
    bool handleMouseClipPlaneEditing();
    void checkClipPlaneAxes(bool force);
    // mCurrent = m (identity while the drag is below its threshold) applied to the selection; with
    // "autoDrop" the selection is then lowered onto the bed.
    void setMCurrentAutoDrop(const M44f& m, bool onlyWhenDragged);
    void setMCurrent(const M44f& m, bool onlyWhenDragged);
    // Turns the selection so that the face picked at the press lies on the target surface (null: flat on the
    // bed below the picked point), turned by roll about the target normal.
    void doDropPlane(float roll, const V3f* targetPoint, const V3f* targetNormal);
    // A fresh ghost bar from p, or (fresh false) one whose near end follows p while its far end stays.
    void updateGhostSupport(const V3f& p, bool fresh);
    void updateGhostSupportParent(); // the ghost's owner from the hovered object or bar

    // ---- Drawing ----
    void drawScene(bool offscreen, bool overlays);
    void drawOverlay();
    void drawPerfTable(PerfTable& table);
    void drawTableHeader(PerfTable& table, int x, int y, int titleWidth, int columnWidth, int rowHeight) const;
    void drawRow(PerfTable& table, const PerfTableRow* row, int rowIndex, int x, int y, int columnWidth, int rowHeight,
        int& hoverRow, int& hoverCore, TarnVector2T<float, false>& hoverPos, bool& hoverIsTotal, int& coreEnd,
        bool drawBars);
    void drawPercentBar(
        TarnVector2T<float, false> p1, TarnVector2T<float, false> p2, float refShare, float share, int colour) const;
    void drawPerfInfo(PerfTable& table, const QString& name, int row, int core, TarnVector2T<float, false> pos,
        float gain, bool isTotal);

    // ---- Off-screen G-code images ----
    // The lean G-code scene: work area, section plane, layers 0 to topLayer and, unless headPos is exactly
    // the origin, a head there. sections is accepted and not used.
    void drawSceneGCode(bool offscreen, int width, int height, GCodeDrawer& drawer, const IntersectSettings& sections,
        int topLayer, V3f headPos);
    // The G-code seen by camera with the preset's work area; the view's camera and the window's override
    // preset are as before afterwards. highlight is accepted and does not change the image.
    QImage offlineRenderGCode(GCodeDrawer& drawer, int width, int height, const Camera& camera,
        const IntersectSettings& sections, int topLayer, int highlight, V3f headPos, PrinterPreset preset);

public Q_SLOTS:
    void onMouseChanged(MouseState& ms);
    void onPaint();

private:
    friend void releaseViewerGL(GlViewer& viewer);
    void drawSceneDepthPass(int width, int height);
    void drawObjectModes(const PrinterPreset& preset, const ViewerOptions& options);
    void drawSupportEditor(const ViewerOptions& options);
    void drawSelection();
    void drawGCodeView(const PrinterPreset& preset, const ViewerOptions& options);
    void drawGCodeBackground(const PrinterPreset& preset, int width, int height);
    void drawGCodeMoves(const PrinterPreset& preset, const ViewerOptions& options, bool marker, bool moves = true);
    void drawOverGCodeMoves(const PrinterPreset& preset);
    // The G-code screen's scene up to its moves, from the kept image (drawing the next part of it first; of a
    // print still arriving only the background is kept and its newest moves are drawn over it); false where
    // there is none to keep: nothing is drawn then.
    bool drawKeptGCodeScene(const PrinterPreset& preset, const ViewerOptions& options);
    // Of everything the kept image shows; without a drawer, of the background alone.
    QByteArray gcodeSceneKey(const PrinterPreset& preset, const ViewerOptions& options, const GCodeDrawer* drawer);
    // Draws the background image again where its key (the scene's key without moves) changed.
    void keepGCodeBackground(const PrinterPreset& preset, const ViewerOptions& options, const QByteArray& key);
    void blitKeptScene(QOpenGLFramebufferObject& image, const GLint (&viewport)[4]);
    void keptSceneFrameCost(float seconds);
    void drawHeads(const PrinterPreset& preset, const HeadInfo& info, int width, int height);
    void drawSectionPlane();
    void drawPausePlanes(const PrinterPreset& preset);
    void drawOutsideMarks(const PrinterPreset& preset, const ViewerOptions& options);
    void rotateEye(bool inPlace);
    void startObjOperation();
    void objEditingPress();
    void objEditingRelease();
    void moveStep(float dx, float dy, int mods, float manh);
    void rotateStep(float dx, float dy, int mods, float manh, bool nearPressBefore, float snapRad);
    void scaleStep(float dx, float dy, int mods, bool nearPressBefore);
    void axisStep(int mods, float snapRad);
    void dropStep(int mods, float manh, float snapRad);
    void castGhostFrom(const V3f& p);
    V3f supportHoverPoint() const;
    void setViewCursor(Qt::CursorShape shape);
    int viewWidth() const;
    int viewHeight() const;
    // What the last frame left in the GL widget's framebuffer: a screen at rest (-1 for anything else), in
    // the framebuffer object of that size.
    struct HeldFrame
    {
        int screen = -1;
        GLuint framebuffer = 0;
        QSize size;
    };
    void holdFrame(int screen);
    int heldScreen() const; // -1 unless the framebuffer still holds that frame
    bool glInfoBuilt = false;
    QElapsedTimer sceneTimer;
    HeldFrame heldFrame;
    struct KeptScene
    {
        std::unique_ptr<QOpenGLFramebufferObject> image;
        std::unique_ptr<QOpenGLFramebufferObject> background; // the background and origin marker alone
        int samples = 0;
        QByteArray key; // of what the image shows or is being drawn towards; empty: nothing
        QByteArray backgroundKey; // of what the background image shows
        int nextCall = -1; // the moves' draw call the next part starts at; -1: the image is whole
        bool standIn = false; // the image holds a stand-in, not a part of the whole
        bool changedLastFrame = false;
        bool large = false; // the scene took more than one frame when last drawn from its start
        int64_t rangeMoves = 0; // the moves of the scene when last drawn
        int64_t imageMoves = 0; // of the moves of the scene's range, those the image holds
        int64_t imageRange = 0; // the moves of the range the image is drawn towards
        int64_t moveBudget = 0; // moves of one part, adjusted to the frame budget; 0 until the first frame
        int64_t movesThisFrame = 0;
        int64_t arrivingMoves = -1; // the newest moves of a print still arriving this frame drew; -1: none
    } kept;
};

// The signed angle of a drag about an axis line: gain x |p - q| / |rayStart - q| for the pointer ray's point p
// and the line's point q nearest each other. Positive (the rotation helpers' positive sense about axis) when
// the ray passes the axis on the side where axis . ((q - p) x (rayStart - q)) > 0. The gizmo's axes and the
// section plane's arrows share it, so both turn the same way under the same drag.
float axisTurnAngle(const V3f& axis, const V3f& p, const V3f& q, const V3f& rayStart, float gain);

// The caption of the print head: position, height, move length, speed and extrusion, with the overlay's
// colour codes; lines joined by LF.
QString headCaption(const HeadInfo& info);

// Releases what the shared GL state holds in the view's context (textures, mesh lists, the glyph atlas is
// marked for rebuilding), in that context, before the view goes; the view itself stays.
void releaseViewerGL(GlViewer& viewer);
