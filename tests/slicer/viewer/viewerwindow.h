#pragma once
// A small real main window for the 3D view's tests and benchmarks: a QWidget that holds a GlViewer over its whole
// client area, a project, a G-code preview and a printer preset, and answers everything the view asks of the window
// from plain fields. The view runs on desktop GL (GlPaintBox) or on an OpenGL ES 2 context through the "Legacy" path
// (PaintBox with an off-screen image per frame).

#include "slicer/model/Project.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/render/FacesDraw.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"
#include "tests/slicer/render/glformat.h"

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QStringList>
#include <QSurfaceFormat>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>

enum class ViewPath { Desktop, Legacy };

inline std::string kindName(ViewPath p) { return p == ViewPath::Legacy ? "Legacy" : "Desktop"; }
inline void PrintTo(ViewPath p, std::ostream* os) { *os << kindName(p); }

class ViewerTestWindow : public QWidget, public ViewerWindow
{
public:
    explicit ViewerTestWindow(ViewPath path, QSize size = QSize(160, 120))
        : drawer("view")
    {
        const QSurfaceFormat format = testSurfaceFormat(path == ViewPath::Legacy ? GLKind::ES : GLKind::Desktop);
        savedFormat = QSurfaceFormat::defaultFormat();
        QSurfaceFormat::setDefaultFormat(format);
        _GLST::forcedGLES = path == ViewPath::Legacy;
        preset.width = 200;
        preset.depth = 200;
        preset.height = 150;
        preset.originX = preset.originY = 100;
        preset.widthDirection = 1;
        preset.depthDirection = -1;
        resize(size);
        viewer = std::make_unique<GlViewer>(this);
        viewer->mainWindow = this;
        viewer->project = &project;
        // The form state of an earlier case must not switch overlays on.
        viewer->showFPS = false;
        viewer->showPerfTable = false;
        viewer->paintBox->setMouseTracking(true);
        viewer->paintBox->setFocusPolicy(Qt::WheelFocus);
        viewer->paintBox->move(0, 0);
        viewer->paintBox->resize(size);
        // A camera in front of the bed, looking at its centre from 300 away, 20 degrees above.
        viewer->camera.lookFrom(V3f(0, 0, 0), V3f(0, 0.36f, 1), 300);
        viewer->camera.animateNow();
    }

    ~ViewerTestWindow() override
    {
        // The registry's textures, the mesh lists and the atlas belong to the view's context.
        if (auto* box = qobject_cast<QOpenGLWidget*>(viewer->paintBox)) {
            if (box->context())
                box->makeCurrent();
        } else if (viewer->renderer.context) {
            viewer->renderer.context->makeCurrent(viewer->renderer.surface);
        }
        if (QOpenGLContext::currentContext()) {
            glst.functions = QOpenGLContext::currentContext()->functions();
            glst.deleteTexWithPrefix("");
            updateFacesListCache({});
            dropModelDrawLists();
        }
        glst.font.texturePrepared = false;
        viewer.reset();
        glst.reset();
        glst.functions = nullptr;
        glst.mainContext = nullptr;
        _GLST::forcedGLES = false;
        QSurfaceFormat::setDefaultFormat(savedFormat);
        screenId = 0;
        screenId_animated = 0;
    }

    // Shows the window and waits until it can be painted.
    bool showAndWait()
    {
        show();
        return QTest::qWaitForWindowExposed(this);
    }

    // A frame painted now, as the window shows it.
    QImage frame()
    {
        if (auto* box = qobject_cast<QOpenGLWidget*>(viewer->paintBox))
            return box->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        return viewer->paintBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // A box of the given size standing on the bed at `at`, its drawn matrix settled.
    Obj& addBox(const V3f& size, const V3f& at, bool selected = false)
    {
        Faces mesh
            = SimpleGeometry::box(TarnAABBox3 {V3f(-size.x / 2, 0, -size.z / 2), V3f(size.x / 2, size.y, size.z / 2)});
        mesh.crc = mesh.calcCrc();
        Obj* o = project.addObj(mesh, "box", false);
        o->matrix = mTranslation(at);
        o->startMatrix = o->matrix;
        o->animMatrix = o->matrix;
        o->selected = selected;
        o->displayColor = 0xC08040;
        return *o;
    }

    // Real events on the view's widget.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(at), QPointF(viewer->paintBox->mapToGlobal(at)), button, buttons, mods);
        QApplication::sendEvent(viewer->paintBox, &e);
    }
    void move(QPoint at, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(QEvent::MouseMove, at, Qt::NoButton, buttons, mods);
    }
    // The left button: a hover to the point first, so the press sees what lies under it.
    void press(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        move(at, Qt::NoButton, mods);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, mods);
    }
    void drag(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) { move(at, Qt::LeftButton, mods); }
    void release(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, mods);
    }
    void click(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        press(at, mods);
        release(at, mods);
    }
    Qt::CursorShape cursor() const { return viewer->paintBox->cursor().shape(); }
    void wheel(QPoint at, int notch, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWheelEvent e(QPointF(at), QPointF(viewer->paintBox->mapToGlobal(at)), QPoint(), QPoint(0, notch), Qt::NoButton,
            mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer->paintBox, &e);
    }
    // Paints one frame now, so that the depth under the pointer is read back. A QOpenGLWidget paints
    // through the window's composition, which repaint() may defer; grabbing its framebuffer paints at once.
    void paint()
    {
        if (auto* box = qobject_cast<QOpenGLWidget*>(viewer->paintBox))
            box->grabFramebuffer();
        else
            viewer->paintBox->repaint();
    }

    // ---- ViewerWindow ----
    GCodeDrawer* gcodeDrawer() override { return &drawer; }
    ZVGCodeEditor* gcodeEditor() override { return nullptr; }
    bool loadGCode(const QString&, bool, int) override { return false; }
    void repaintView() override { viewer->paintBox->update(); }
    void updateGCodeLineSlider() override { }
    const PrinterPreset& currentPrinterPreset() const override { return preset; }
    PrinterPreset& overridePrinterPreset() override { return overridePreset; }
    QString printerIcon() const override { return QString(); }
    ClipPlaneSettings& sectionPlane() override { return plane; }
    ClipPlaneSettings& sectionPlaneAnimated() override { return planeAnimated; }
    bool sectionPlaneEnabled() const override { return planeEnabled; }
    bool sectionPlaneHidden() const override { return false; }
    float& sectionGizmoOpacity() override { return gizmoOpacity; }
    int gcodeBottomLayer() const override { return 0; }
    int gcodeTopLayer() const override { return topLayer; }
    bool gcodeLineShown() const override { return lineShown; }
    int gcodeLine() const override { return line; }
    void gcodeTopLineRange(int& first, int& last) const override
    {
        first = 0;
        last = line;
    }
    HeadInfo headInfo() override { return head; }
    GCodeViewFlags gcodeViewFlags() const override { return flags; }
    ViewerOptions viewerOptions() const override { return options; }
    float steepnessDeg() const override { return 0; }
    QSize clientSize() const override { return size(); }
    QString shortcut(const QString&) const override { return "Alt+Shift+R"; }
    ZVPausedLayerSlider* pauseSlider() override { return nullptr; }
    void changeEditMode(EditMode mode) override
    {
        ++modeChanges;
        viewer->setEditMode(mode);
    }
    void addIdleTime(double seconds) override { idle += seconds; }
    void setGLInformation(const QString& text) override
    {
        ++glInformationCalls;
        glInformation = text;
    }
    void setEditMove(const V3f& v) override { editMove = v; }
    void setEditRot(const V3f& v) override { editRot = v; }
    void setEditScale(const V3f& v) override { editScale = v; }
    void clearEdits() override
    {
        ++clearEditsCalls;
        editMove = editRot = V3f();
        editScale = V3f(100, 100, 100);
    }
    void selectInObjListView(const QString& name) override { listSelections << name; }
    void clipPlaneSettingsAdjust() override { ++clipAdjustCalls; }
    float supportBarThickness() const override { return barThickness; }
    bool isAngleSnapOn() const override { return snapOn; }
    float angleSnapDegrees() const override { return snapStep; }
    bool isAutoDropOn() const override { return autoDropOn; }
    // The undo hand-over keeps a real undo list: the project image after each step, with its caption.
    void chg(const QString& caption) override
    {
        undoCaptions << caption;
        undoImages << project.saveToStr(true);
    }

    GCodeDrawer drawer;
    Project project;
    PrinterPreset preset;
    PrinterPreset overridePreset;
    ClipPlaneSettings plane, planeAnimated;
    bool planeEnabled = false;
    float gizmoOpacity = 0.4f;
    int topLayer = 1000;
    bool lineShown = false;
    int line = 0;
    HeadInfo head;
    GCodeViewFlags flags;
    ViewerOptions options;
    int modeChanges = 0;
    double idle = 0;
    int glInformationCalls = 0;
    QString glInformation;
    V3f editMove, editRot, editScale = V3f(100, 100, 100);
    int clearEditsCalls = 0;
    QStringList listSelections;
    int clipAdjustCalls = 0;
    float barThickness = 1.8f;
    bool snapOn = true;
    float snapStep = 15;
    bool autoDropOn = true;
    QStringList undoCaptions;
    QList<QByteArray> undoImages;
    QSurfaceFormat savedFormat;
    std::unique_ptr<GlViewer> viewer; // last: destroyed first, before the fields it reads
};
