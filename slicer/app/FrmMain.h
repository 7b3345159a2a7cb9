#pragma once
// The slicer's main window: the owner of the scene, the options, the update check, the usage statistics,
// the on-screen buttons, the G-code preview and the 3D view, and of the parts below that do the work of
// its screens. Its form's panels float over the view; one panel per edit mode slides up from the bottom
// edge. A 15 ms tick drives the animation clock, the per-frame work, the start-up steps, the form-state
// saving and the messages of other programs. The view reads the window through ViewerWindow. GUI thread
// only.
//
// The parts, each with its own header and tests that need no GL: Document (files, drag and drop, saving,
// export, undo), SliceScreen (slicing, the G-code screen, G-code files and presets from files),
// ObjectPanels (object list, typed transforms, cut and split, camera menu, section, dual-head and support
// panels) and KeyFrameRecorder (the camera recorder). What the windows share (settings, the keyboard-command
// registry, the slicing gate, the preview slicer) comes in an AppContext made at start-up. The methods
// named on this window stay here and forward to the part that owns the work. A class of a lower library
// that needs something of the window (a question, a repaint, the scene, a file dialog) is handed it by its
// owner as members (Document::Window, SliceScreen::Window, FrmSlicer::Window, the options dialog's hooks),
// never through a program-wide hook.
//
// Where a change goes:
// - A keyboard command: a row in its section of setupKeys (FrmMainKeys.cpp: id, default keys, action,
//   enabled test), the action on the part that owns the work (or here); an on-screen button for it in
//   setupButtons (FrmMainButtons.cpp) named by the command id, "<<id>>" in its tooltip. The registry, the
//   key filter and the shortcut editor need no change.
// - A slicing setting: a row in slicer/params/SlicerParamsList.h (type, name, default, kind, range, unit,
//   widget) and its widget in slicer/dialogs/FrmSlicer.ui; its hint and preview in the resources' JSON.
// - A control on a screen's panel: the widget in FrmMain.ui, connected and handled in the part that owns
//   the panel (ObjectPanels::connectWidgets, SliceScreen::attach, KeyFrameRecorder's constructor), with a
//   forward here only when other window code calls it. Window-wide switches live in FrmMainScreens.cpp.
// - A dialog: its own class and form in slicer/dialogs/ (slicing) or slicer/options/ (program options);
//   opened by the part whose command shows it, or here (FrmMainSlice.cpp) when it needs the whole window.
//   A file question goes through Document; message boxes through common/'s message helpers.

#include "slicer/app/Document.h"
#include "slicer/app/FileOps.h"
#include "slicer/app/FileTypes.h"
#include "slicer/app/FrmUpdater.h"
#include "slicer/app/IniBinding.h"
#include "slicer/app/ObjectPanels.h"
#include "slicer/app/SessionStats.h"
#include "slicer/app/SliceScreen.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/devtools/AutoTest.h"
#include "slicer/devtools/KeyFrames.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/model/Project.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/render/ClipPlane.h"
#include "slicer/viewer/ViewerWindow.h"
#include "slicer/viewer/ZVGCodeEditor.h"

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QVector>

#include <functional>
#include <memory>

class AppContext;
class CommandRegistry;
class GlViewer;
class KeyFilter;
class KeyFrameRecorder;
class QDoubleSpinBox;
class SlicerParams;
class QScreen;
class QStandardItem;
class QTimer;

namespace Ui {
class FrmMain;
}

// The animation clock: fixed steps of `step` seconds that consume the real time since the last advance,
// at most 0.25 s of it, so a stalled tick never runs more than 25 steps.
class Animation : public QObject
{
    Q_OBJECT
public:
    double t = 0;
    double step = 0.01;
    double accumulator = 0;
    qint64 lastTime = 0; // steady-clock nanoseconds

    // Emits onAnimate once per whole step of the time since lastTime; returns the steps run.
    int advance(qint64 now);
    static qint64 steadyNow();

Q_SIGNALS:
    void onAnimate(double t, double dt);
};

class FrmMain : public QMainWindow, public ViewerWindow, public AutoTestTarget
{
    Q_OBJECT
public:
    explicit FrmMain(QWidget* parent = nullptr); // with a context of its own
    explicit FrmMain(AppContext& context, QWidget* parent = nullptr); // the context outlives the window
    ~FrmMain() override;

    // ---- Close ----
    void cleanup();
    // A termination request: closes without the save question; the state is stored as at every close.
    void closeWithoutQuestion();

    // ---- Tick and start-up ----
    void startup();

    // ---- Screens and edit modes ----
    void setEditMode(EditMode mode, bool animated);
    void setEditMode(int mode, bool animated) { setEditMode(EditMode(mode), animated); }
    void setScreenId(int id);
    void prevScreen();
    void nextScreen();
    void initiateScreenSlide(int id, bool animated);
    // The slide under way jumps to its end: a job about to start would pump events too rarely to move it.
    void finishScreenSlide();
    EditMode getEditMode() const;
    void addEventFilter(QObject* watched, QObject* filter);
    void disableInputEvents();
    void enableInputEvents();
    void updateControls();
    void disableUI();
    void enableUI();
    // Fits the section plane to the work area: through the centre of the build volume, as wide as it.
    void clipPlaneSettingsAdjust() override;

    // ---- Floating panels ----
    void updateUIFrames() const;
    void ccSetGeometry() const;
    // Places the widget at the central widget's edge 'b', 't', 'l' or 'r'; fraction 0 flush inside, 1 just
    // outside; offset added to x. Another edge is an internal error.
    void alignWidgetToEdge(QWidget* widget, char edge, float fraction, float offset) const;
    QWidget* editPanel(int mode) const; // the option panel of an edit mode, 0..9

    // ---- Files (completed by the document, G-code view and preset work) ----
    bool openOneFile(const QString& path);
    void importSettings(const QString& path);
    void loadInitialProject();
    void openInitialProject();

    // ---- Developer tools ----
    void kfLoad();
    void kfSave();
    void kfUpdate(float dt); // one tick of the recorder: playback, rendering, the panel's line
    void kfToggle(); // hiding the panel saves the flight
    KeyFrame kfCurrentKeyFrame() const;
    void kfInterpolate(float t, bool snap); // the flight at t shown in the view and the G-code sliders

    bool isJobRunning() const; // between disableUI and enableUI
    GlViewer* view() const { return viewer; }
    Ui::FrmMain* form() const { return ui; }

    // ---- ViewerWindow ----
    GCodeDrawer* gcodeDrawer() override { return m_gcodeDrawer; }
    ZVGCodeEditor* gcodeEditor() override { return sliceScreen.gcodeEditor(); }
    bool loadGCode(const QString& path, bool addToRecent, int layer) override;
    void repaintView() override;
    void updateGCodeLineSlider() override;
    const PrinterPreset& currentPrinterPreset() const override { return m_currentPrinterPreset; }
    PrinterPreset& overridePrinterPreset() override { return m_overridePrinterPreset; }
    QString printerIcon() const override { return options.printerIcon(); }
    ClipPlaneSettings& sectionPlane() override { return clipPlane; }
    ClipPlaneSettings& sectionPlaneAnimated() override { return clipPlaneAnimated; }
    bool sectionPlaneEnabled() const override;
    bool sectionPlaneHidden() const override { return false; }
    float& sectionGizmoOpacity() override { return gizmoOpacity; }
    int gcodeBottomLayer() const override;
    int gcodeTopLayer() const override;
    bool gcodeLineShown() const override { return sliceScreen.gcodeLinePicked; }
    int gcodeLine() const override;
    void gcodeTopLineRange(int& first, int& last) const override;
    HeadInfo headInfo() override;
    GCodeViewFlags gcodeViewFlags() const override;
    ViewerOptions viewerOptions() const override;
    float steepnessDeg() const override;
    QSize clientSize() const override;
    QString shortcut(const QString& command) const override { return options.shortcuts(command); }
    ZVPausedLayerSlider* pauseSlider() override;
    void changeEditMode(EditMode mode) override { setEditMode(mode, true); }
    void addIdleTime(double seconds) override { sessionStats.idleTime += float(seconds); }
    void setGLInformation(const QString& text) override { options.setGLInformation(text); }
    bool buttonsTakeMouse(MouseState& ms, QSize size) override;
    void drawButtons(QSize size) override;
    QPoint clearOfButtons(QSize size) override;
    QString tooltipText() const override { return btnSys.tooltip; }
    float tooltipOpacity() const override { return btnSys.tooltipAlpha; }
    bool isKeyFramesVisible() const override;
    void drawCameraPath() override;
    // Mouse editing shows its drag in the typed-edit fields and records through the document.
    void setEditMove(const V3f& offset) override { objectPanels.setEditMove(offset); }
    void setEditRot(const V3f& degrees) override { objectPanels.setEditRot(degrees); }
    void setEditScale(const V3f& percent) override { objectPanels.setEditScale(percent); }
    void clearEdits() override { objectPanels.clearEdits(); }
    void selectInObjListView(const QString& name) override { objectPanels.selectInObjListView(name); }
    float supportBarThickness() const override { return objectPanels.supportBarThickness(); }
    bool isAngleSnapOn() const override { return objectPanels.angleSnap; }
    float angleSnapDegrees() const override { return objectPanels.angleSnapStep; }
    bool isAutoDropOn() const override { return autoDrop; }
    void chg(const QString& caption) override { fileOps.chg(caption); }

    // Members, in construction order.
    std::unique_ptr<AppContext> ownContext; // when made without one
    AppContext& context;
    Animation animation;
    Ui::FrmMain* ui; // owned
    BtnSys btnSys;
    GlViewer* viewer = nullptr; // owned
    Project project;
    Document document; // files and undo
    FileOps& fileOps = document.fileOps;
    QElapsedTimer frameTimer;
    FrmOptions options; // no parent; frmOptions points to it
    FrmUpdater updater;
    SessionStats sessionStats;
    QTimer* tickTimer = nullptr; // child
    bool autoDrop = true, showLegend = true, showGCode = true, showTravel = true, gcodeHQ = true, gcodeAnimate = false,
         showStats = true, askForCheckUpdates = true, frmSlicerIsSimple = true;
    QList<QPair<QPointer<QObject>, QPointer<QObject>>> eventFilters;
    bool slideInProgress = false;
    int interfaceLevel = 0; // 0..2, cycled by "Show/Hide UI"; 2 hides the on-screen buttons
    QList<IniBinding> iniBindings;
    bool canDrawDualHead = false;
    QScreen* currentScreen = nullptr;
    ClipPlaneSettings clipPlane, clipPlaneAnimated;
    QString settingsFileToImport;
    float gizmoOpacity = 0;
    KeyFrameRecorder* recorder = nullptr; // child; the camera recorder, made once the form and the view exist

    // What the last tick measured, for the tests and the benchmark.
    int lastAnimationSteps = 0;
    double lastFrameDt = 0;
    // Entry points that change the scene, the preview or the presets refuse while a job pumps events.
    QStringList refusedDuringJob;

    // ---- Slicing, the G-code screen, G-code files and presets from files ----
    // The screen's state and work are the part's (SliceScreen.h); the window runs the slicing dialogs and
    // the options dialog, and these calls forward. Slicing runs on this thread: sliceBackground returns when
    // the job has ended, pumping events through the progress function meanwhile, so the slice buttons (then
    // "Cancel...") stay usable.
    bool showFrmSlicerAdvanced(); // true when the user asked for the easy dialog
    bool showFrmSlicerSimple(); // true when the user asked for the expert dialog
    // Asks first when it would replace edited G-code; the user's Cancel starts no job.
    void sliceBackground();
    void cancelSliceBackground();
    void prepareGCodeViewerForSlicing();
    void showOptions();
    std::function<void(int)> progressFunction(); // repaint request and one round of events
    // The G-code screen.
    void displayGCode();
    void clickClearGCode();
    void TheGCodeDrawerClear();
    void clearPausedLayersFromUI();
    void updateGCodeLayerSlider();
    bool getGCodeTopLineRange(int& first, int& last) const; // false with (0, -1) when no line can be picked
    HeadInfo getHeadInfo() const;
    void setLayerSlider(int layer) const;
    void setNumGcodeLines(int n) const;
    int getNumGcodeLines() const;
    void setPathColoring(PathColoringEnum coloring) const;
    int processAndRepaintGCode_V1(int);
    void showSlicerScriptErrors();
    void showSlicerGcodeOutsideInfo();
    // G-code files and the hand-over to the printer host.
    void calcSuggestedGCodeFileName();
    QString defaultUnsavedGCodeDisplayName() const;
    void clickSaveGCode();
    void print();
    // Presets from profile files and G-code trailers.
    void storeSlicerPreset(QString name, const SlicerParams& profile, bool overwrite, bool select);
    void loadGCodePreset(const QByteArray& bytes);
    void removeSlicerPreset(const QString& name);
    std::unique_ptr<SliceScreen::Window> sliceScreenWindow(); // the window as the slicing screen sees it

    SliceScreen sliceScreen {project, fileOps.fileName, m_currentPrinterPreset, options, sessionStats};

public Q_SLOTS:
    void onTimer();
    void delayedStartup();
    void animate1(double t, double dt);
    void onAboutToQuit();
    void onOnScreenChanged(QScreen* screen);
    // Slicing and the G-code screen.
    void showFrmSlicer();
    void showDualMode();

public:
    // Not slots: the slicing screen connects the G-code panel's controls itself.
    void on_seGCodeLayer_valueChanged(int value) { sliceScreen.onLayerSpinChanged(value); }
    void on_slGCodeLayer_valueChanged(int value) { sliceScreen.onLayerSliderChanged(value); }
    void on_seGCodeLine_valueChanged(int value) { sliceScreen.onLineSpinChanged(value); }
    void on_slGCodeLine_valueChanged(int value) { sliceScreen.onLineSliderChanged(value); }
    void on_slGCodeAdditionalLayers_valueChanged(int value) { sliceScreen.onAdditionalLayersChanged(value); }
    // Not a slot: the form's name binding would look for an object "fileOp".
    void on_fileOp(int op);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // ---- Object panels: the object list, the typed transforms and one-click commands, cut and split, the
    // camera menu and section plane, the dual-head and support panels (ObjectPanels; the undo glide in
    // FrmMainObjects.cpp). The panels connect their own widgets; these forward for the window's callers ----
public:
    ObjectPanels objectPanels {
        *ui, project, options, m_currentPrinterPreset, clipPlane, clipPlaneAnimated}; // wired by construct()
    void initObjListView() { objectPanels.initObjListView(); }
    // Rebuilds the table when the project's list checksum moved (or force); recolor gives every object its
    // head's colour first.
    void updateObjListView(bool recolor, bool force)
    {
        lastObjListForced = recolor;
        objectPanels.updateObjListView(recolor, force);
    }
    void updateObjectListViewForDualExtruderMode() { objectPanels.updateObjectListViewForDualExtruderMode(); }
    void updateObjEditControls() { objectPanels.updateObjEditControls(); } // once per tick
    V3f getEditMove() const { return objectPanels.getEditMove(); }
    V3f getEditRot() const { return objectPanels.getEditRot(); }
    V3f getEditScale() const { return objectPanels.getEditScale(); }
    void removeObj() { objectPanels.removeObj(); }
    void mirror(int axisId) { objectPanels.mirror(axisId); } // 0 x, 1 y (up), 2 z; another is an internal error
    void mirrorAllX() { objectPanels.mirrorAllX(); }
    // Around an undo or redo: objects keep their old placement as drawn and glide to the restored one.
    void store_mTrans();
    void restore_mTrans();
    void undo();
    void redo();
    bool doAutoRealignAfterTool() const { return objectPanels.doAutoRealignAfterTool(); }
    void on_bDecompose_clicked() { objectPanels.on_bDecompose_clicked(); }
    void showClipPlane(bool show, bool gcodeScreen) { objectPanels.showClipPlane(show, gcodeScreen); }
    IntersectSettings intersectSettings() { return objectPanels.intersectSettings(); }
    TarnAABBox3 workAreaBounds() const { return objectPanels.workAreaBounds(); }
    void ccToggle() const { objectPanels.ccToggle(); }
    void ccOff() const { objectPanels.ccOff(); }
    void ccLookFrom(const V3f& direction) const { objectPanels.ccLookFrom(direction); }
    void on_bccTop_clicked() { ccLookFrom(V3f(0, 1, 0.002f)); }
    void on_bccBottom_clicked() { ccLookFrom(V3f(0, -1, 0.002f)); }
    void on_bccLeft_clicked() { ccLookFrom(V3f(-1, 0, 0)); }
    void on_bccRight_clicked() { ccLookFrom(V3f(1, 0, 0)); }
    void on_bccFront_clicked() { ccLookFrom(V3f(0, 0, 1)); }
    void on_bccBack_clicked() { ccLookFrom(V3f(0, 0, -1)); }
    void on_bccHome_clicked() { objectPanels.on_bccHome_clicked(); }
    void on_bccExtends_clicked() { objectPanels.on_bccExtends_clicked(); }
    void updateWorkareaCenter() { objectPanels.updateWorkareaCenter(); }
    void updateParkingX();
    void incSupportBarScale(int step) const { objectPanels.incSupportBarScale(step); }

    bool lastObjListForced = false; // the recolour the last rebuild request asked for
    QPointer<QWidget>& editFocusWidget = objectPanels.editFocusWidget; // the typed edit is open while set

private:
    void typedEditEvent(QObject* watched, QEvent* event) { objectPanels.typedEditEvent(watched, event); }
    void commitTypedEdit(QObject* watched) { objectPanels.commitTypedEdit(watched); }
    void restartTypedEdit() { objectPanels.restartTypedEdit(); }
    // ---- end of the object panels ----

    // ---- Keyboard commands: the command table and the key handler (FrmMainKeys.cpp) ----
public:
    void setupKeys(); // once, by the constructor, into the context's command registry
    // The whole table into a registry; the diagnostic section only when the arguments carry the switch.
    void setupKeys(CommandRegistry& commands, const QStringList& arguments);
    void setupKeys(FrmOptions& store, const QStringList& arguments) { setupKeys(store.commands(), arguments); }
    static bool hasDiagnosticSwitch(const QStringList& arguments); // "-dultamek" as a whole argument, any case
    bool handleKeyPress(QString key); // from the key filter only; true when the press is consumed
    void runHeldKeys(); // the commands pressed during the slide that has come to rest, in order
    void startPellund(); // clicks the on-screen "Print" button, in whatever language it is labelled
    void sliceNowKey(); // cancels the running job, or slices
    void invertSelection();

    KeyFilter* keyFilter = nullptr; // child; installed on the application
    QStringList heldKeys; // commands pressed during a screen slide

    // ---- end of the keyboard commands ----

    // ---- On-screen buttons: the command bars of the three screens (FrmMainButtons.cpp) ----
public:
    void setupButtons(); // once, by the constructor, after setupKeys: the tooltips show the bindings
    // The document's file-name questions for projects; empty when the user cancelled.
    static QString askProjectToOpen();
    static QString askProjectSaveName(const QString& suggestion);
    // A job runs, anywhere from preparing its scene to feeding the preview: the slice buttons cancel it.
    bool sliceJobActive() const;
    // ---- end of the on-screen buttons ----

private:
    FrmMain(AppContext* context, QWidget* parent);
    void construct();
    void releaseOwned(); // viewer, G-code preview and form, in this order
    void initIniValues();
    void handleMessage(const QByteArray& message);
    bool messagesWait() const; // a job runs, a modal dialog is open or a drag in the view goes on
    void bringToFront();
    void runConnectivityProbe();
    bool refuseDuringJob(const char* what);
    // The save question over edited G-code that is about to be replaced: true when the user keeps it.
    bool keepEditedGCode();

    GCodeDrawer* m_gcodeDrawer = nullptr; // owned
    PrinterPreset m_currentPrinterPreset;
    PrinterPreset m_overridePrinterPreset;
    bool wasMaximized = false;
    float saveTimer = 0;
    bool skipSaveQuestion = false;
    QList<QByteArray> heldMessages; // "open " and "showline " kept while messagesWait()

    // ---- Documents and files: opening, drag and drop, start, saving and export ----
public:
    // Each is answered by the document (Document.h), which owns the state of these commands.
    // Opens by the type of the first file: a project, a slicing profile (for the tick), G-code, or every
    // model of the list. False for an empty list and other types.
    bool openFiles(QStringList fns, bool afterDrop, bool attachObjects);
    void openDialog(FileType type);
    void openObjectDialog(bool attachObjects);
    bool addObj(const QString& fn); // one model, selected alone, placed, recorded as a step
    // The models of the list as the new selection; the caller arranges and records. Import errors pass on.
    bool addObj(QStringList fns, bool attachObjects = false);
    void newProject();
    // The start's scene: the file named by argument when it exists (unmodified, nothing to undo), else the
    // last project, else the last unnamed scene, else a new one.
    void openInitialProject(const QString& argument);
    void ExitDragAndDropMode() { document.exitDragAndDropMode(); }
    void loadProjectExtData() { }
    void storeProjectExtData() { }
    void Save();
    void SaveAs();
    QString defaultSaveFileName(bool last) const; // the document's name, else from the first (last) object
    QString defaultModelName() const;
    bool exportSelected(); // true when a file was written
    bool exportSelectedDxf();
    QString pathKey(const QString& key) const;

protected:
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;

    // ---- Developer tools: the automatic slicing test's target and the recorder panel (FrmMainSlice.cpp,
    // FrmMainDevTools.cpp) ----
public:
    Project& testProject() override { return project; }
    // Slices the project with this profile along the same road as sliceBackground(), the current preset
    // untouched, and returns when the job is over. Nothing is asked or shown: a refused, failed or
    // cancelled job is raised as its message.
    void sliceBackground(const SlicerParams& profile) override;
    void testRepaint() override { repaintView(); }
    // ---- end of the developer tools ----
};

extern FrmMain* frmMain; // the one main window while it exists
extern bool startupNeeded; // true until the first tick ran startup()
