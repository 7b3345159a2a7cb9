#include "slicer/app/FrmMain.h"
#include "slicer/app/FileDialog.h"

#include "common/cmdline.h"
#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "common/ipc.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/AppContext.h"
#include "slicer/app/FileTypes.h"
#include "slicer/app/KeyFrameRecorder.h"
#include "slicer/app/Translator.h"
#include "slicer/commands/KeyFilter.h"
#include "slicer/engine/Slice.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/render/GL.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicer/viewer/GlViewer.h"
#include "slicer/viewer/ZVPausedLayerSlider.h"
#include "ui_FrmMain.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>

FrmMain* frmMain = nullptr;
bool startupNeeded = true;

// ---- Animation clock ----

qint64 Animation::steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int Animation::advance(qint64 now)
{
    const double elapsed = std::min(double(now - lastTime) * 1e-9, 0.25);
    lastTime = now;
    accumulator += elapsed;
    int steps = 0;
    // Counted in whole steps: summing 0.01 twenty-five times lands a hair below 0.25 and would lose the
    // last step of a capped tick.
    const int due = int(accumulator / step + 1e-9);
    for (; steps < due; ++steps) {
        Q_EMIT onAnimate(t, step);
        t += step;
    }
    accumulator = std::max(0.0, accumulator - due * step);
    return steps;
}

// ---- Construction and shut-down ----

FrmMain::FrmMain(QWidget* parent)
    : FrmMain(static_cast<AppContext*>(nullptr), parent)
{
}

FrmMain::FrmMain(AppContext& context, QWidget* parent)
    : FrmMain(&context, parent)
{
}

FrmMain::FrmMain(AppContext* shared, QWidget* parent)
    : QMainWindow(parent)
    , ownContext(shared ? nullptr : std::make_unique<AppContext>())
    , context(shared ? *shared : *ownContext)
    , ui(new Ui::FrmMain)
    , document(project, askProjectToOpen, askProjectSaveName, this)
    , options(context.commands)
{
    try {
        construct();
    } catch (...) {
        // The view's mouse tracker lives in the view but is a child of its paint box: the view must go
        // before the widgets do.
        releaseOwned();
        throw;
    }
}

namespace {

// While a save question is open over the window the view keeps the frame it shows. The key that asked (or the
// pointer leaving the view for the box) has just requested a frame, which the box's event loop would draw before
// painting the box: seconds for a long G-code on a software renderer. The view draws again once the box is gone.
class HeldView
{
public:
    explicit HeldView(QWidget* view)
        : view(view)
    {
        if (view)
            view->setUpdatesEnabled(false);
    }
    ~HeldView()
    {
        if (view)
            view->setUpdatesEnabled(true);
    }
    HeldView(const HeldView&) = delete;
    HeldView& operator=(const HeldView&) = delete;

private:
    QPointer<QWidget> view;
};

} // namespace

void FrmMain::construct()
{
    connect(&animation, &Animation::onAnimate, this, &FrmMain::animate1);
    frmMain = this;
    ui->setupUi(this);
    setWindowTitle(sProgramTitle());
    m_currentPrinterPreset = options.printerPreset();
    // Options dialog: its language buttons switch the program's language, its colour edits repaint this
    // window's view; "About" names the program. Preset tables label their columns in the run's language,
    // which stays when the user picks another for the next start.
    const auto runLanguage = [] { return translator.langId; };
    options.languageHook = multilangSelect;
    options.setColorTableHooks(runLanguage, [this] { repaintView(); });
    ui->objListView->languageHook = runLanguage;
    options.setProgramTitle(sProgramTitle());
    setAcceptDrops(true);

    // The slicing and G-code screen: the preview stays the window's, drawn by its view.
    m_gcodeDrawer = new GCodeDrawer(QString());
    sliceScreen.attach(*ui, *m_gcodeDrawer, sliceScreenWindow());

    viewer = new GlViewer(ui->centralWidget);
    viewer->paintBox->setMouseTracking(true);
    viewer->paintBox->setFocusPolicy(Qt::WheelFocus);
    viewer->paintBox->lower();
    viewer->paintBox->move(0, 0);

    project.loadedCallback = [] {};
    ui->chUniformScale->hide();
    ui->pCameraControls->hide();
    ui->pKeyFrames->hide();
    recorder = new KeyFrameRecorder(*ui, viewer, this);
    kfLoad();
    // The document: the window's services for opening, drag and drop and the start's scene.
    document.viewer = viewer;
    document.sessionStats = &sessionStats;
    document.window.jobRunning = [this] { return isJobRunning(); };
    document.window.refused = [this](const char* what) { refusedDuringJob << QString::fromLatin1(what); };
    document.window.showScreen = [this](int id) { setScreenId(id); };
    document.window.loadGCode = [this](const QString& path) { loadGCode(path, true, -1); };
    document.window.importSettings = [this](const QString& path) { settingsFileToImport = path; };
    document.window.dualHead = [this] { return m_currentPrinterPreset.dualExtruder; };
    document.window.clearLayerMarks = [this] { ui->slGCodeLayer->clear(); };
    document.window.keepEditedGCode = [this] { return keepEditedGCode(); };
    viewer->camera.load(iniRead("cam", QString()).toUtf8());
    viewer->mainWindow = this;
    viewer->project = &project;

    // ---- Keyboard commands and buttons ----
    // The key filter first, then the command table, then the buttons whose tooltips show its bindings.
    keyFilter = new KeyFilter(this, [this](const QString& key) { return handleKeyPress(key); });
    addEventFilter(qApp, keyFilter);
    setupKeys();

    setupButtons();

    ui->centralWidget->installEventFilter(this);
    // The object panels: the 3D view, the job and undo roads, and this window's filter on the typed fields.
    objectPanels.view = viewer;
    objectPanels.overridePrinterPreset = &m_overridePrinterPreset;
    objectPanels.autoDrop = &autoDrop;
    objectPanels.hooks = {[this] { repaintView(); }, [this](const QString& caption) { fileOps.chg(caption); },
        [this](const char* command) { return refuseDuringJob(command); },
        [this](bool enabled) { enabled ? enableUI() : disableUI(); }};
    objectPanels.setup();
    for (QDoubleSpinBox* w : objectPanels.editWidgets)
        addEventFilter(w, this);
    clickClearGCode();

    viewer->lastNonGCodeMode = EditMode(iniRead("lastNonGCodeMode", int(viewer->lastNonGCodeMode)));
    viewer->lastObjEditMode = EditMode(iniRead("lastObjEditMode", int(viewer->lastObjEditMode)));
    setEditMode(viewer->lastNonGCodeMode, false);
    updateControls();
    show();

    initIniValues();
    syncIniBindings(iniBindings, false);
    m_gcodeDrawer->coloring = PathColoringEnum(iniRead("GCodePathColoring", int(m_gcodeDrawer->coloring)));
    repaintView();
    iniReadFormPos(*this);
    previewSlicer.enabled = iniRead("enablePreview", 1) != 0;

    // The key keeps the distance shown without a custom one too (half the bed): the box says whether it counts.
    const bool customParallel = theSettings.value("dualCustomParallel", false).toBool();
    objectPanels.setDualMode(theSettings.value("dualExtruderMode", 0).toInt(),
        customParallel ? theSettings.value("dualParallelDistance", 0.0).toFloat() : 0.0f);

    tickTimer = new QTimer(this);
    connect(tickTimer, &QTimer::timeout, this, &FrmMain::onTimer);
    tickTimer->start(15);
    viewer->paintBox->setFocus(Qt::OtherFocusReason);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &FrmMain::onAboutToQuit);
    if (QWindow* handle = windowHandle())
        connect(handle, &QWindow::screenChanged, this, &FrmMain::onOnScreenChanged);
    canDrawDualHead = m_currentPrinterPreset.canDrawDualHead();
    if (_GLST::forcedGLES || !_GLST::hasShader4)
        gcodeHQ = false;
    loadInitialProject();
    onTimer();
    theSettings.saveToDefaultLocation("appPath", appPath());
}

FrmMain::~FrmMain()
{
    iniWrite("enablePreview", previewSlicer.enabled ? 1 : 0);
    theSettings.setValue("dualExtruderMode", ui->cbDualMode->currentIndex());
    theSettings.setValue("dualCustomParallel", ui->chParallel->isChecked());
    theSettings.setValue("dualParallelDistance", ui->seParallelDistance->value());
    theSettings.setValue("version", QString(kProgramVersion));
    releaseOwned();
}

void FrmMain::releaseOwned()
{
    if (tickTimer)
        tickTimer->stop();
    // The filters live as long as their watched objects; the application outlives the window.
    for (const auto& pair : eventFilters)
        if (pair.first && pair.second)
            pair.first->removeEventFilter(pair.second);
    eventFilters.clear();
    if (viewer)
        releaseViewerGL(*viewer);
    delete viewer;
    viewer = nullptr;
    delete m_gcodeDrawer;
    m_gcodeDrawer = nullptr;
    if (ui)
        objectPanels.release();
    delete ui;
    ui = nullptr;
    if (frmMain == this)
        frmMain = nullptr;
}

void FrmMain::initIniValues()
{
    iniBindings.clear();
    addIniBindings(iniBindings,
        {ui->seMinSteepness, ui->seSupportBarScale, ui->seSupportBarThickness, ui->chAngleSnap_1, ui->seAngleSnap_1});
    addIniBinding(iniBindings, "autoDrop", autoDrop);
    addIniBinding(iniBindings, "showLegend", showLegend);
    addIniBinding(iniBindings, "showGCode", showGCode);
    addIniBinding(iniBindings, "showTravel", showTravel);
    addIniBinding(iniBindings, "gcodeHQ", gcodeHQ);
    addIniBinding(iniBindings, "gcodeAnimate", gcodeAnimate);
    addIniBinding(iniBindings, "showStats", showStats);
    addIniBinding(iniBindings, "askForCheckUpdates", askForCheckUpdates);
    addIniBinding(iniBindings, "frmSlicerIsSimple", frmSlicerIsSimple);
}

void FrmMain::closeWithoutQuestion()
{
    skipSaveQuestion = true;
    close();
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    cancelSlice(false);
    SaveOnClose answer = socDiscard;
    if (!skipSaveQuestion) {
        const HeldView held(viewer ? viewer->paintBox : nullptr);
        answer = fileOps.canCloseApp();
        if (answer != socCancel && sliceScreen.trySaveEditedGCode() == socCancel)
            answer = socCancel;
    }
    skipSaveQuestion = false;
    if (answer == socCancel) {
        updater.updateContent.clear();
        event->ignore();
        return;
    }
    cleanup();
    updater.applyUpdate();
    event->accept();
}

void FrmMain::cleanup()
{
    syncIniBindings(iniBindings, true);
    iniWrite("cam", QString::fromUtf8(viewer->camera.save()));
    iniWrite("lastProject", fileOps.fileName);
    iniWrite("lastNonGCodeMode", int(viewer->lastNonGCodeMode));
    iniWrite("lastObjEditMode", int(viewer->lastObjEditMode));
    iniWrite("lastEditMode", int(viewer->editMode));
    iniWrite("GCodePathColoring", int(m_gcodeDrawer->coloring));
    iniWriteFormPos(*this);
    if (fileOps.fileName.isEmpty()) {
        fileOps.save(appDataPath() + "_lastUnsavedProject.zvprj");
        fileOps.fileName.clear();
    }
    if (ui->pKeyFrames->isVisible())
        kfSave();
}

void FrmMain::onAboutToQuit()
{
    if (options.shareUsageStats())
        sessionStats.post();
    iniSaveIfChanged();
    sessionStats.waitFor(5000);
}

void FrmMain::setVisible(bool visible)
{
    if (visible)
        updateObjectListViewForDualExtruderMode();
    QMainWindow::setVisible(visible);
}

void FrmMain::onOnScreenChanged(QScreen* screen)
{
    currentScreen = screen;
    if (screen)
        UI_scale_multiplier = float(screen->logicalDotsPerInch() / 96.0);
    glst.font.texturePrepared = false;
    repaintView();
}

// ---- Files ----

bool FrmMain::refuseDuringJob(const char* what)
{
    if (!isJobRunning())
        return false;
    refusedDuringJob << QString::fromLatin1(what);
    return true;
}

bool FrmMain::keepEditedGCode()
{
    const HeldView held(viewer ? viewer->paintBox : nullptr);
    return sliceScreen.trySaveEditedGCode() == socCancel;
}

bool FrmMain::isJobRunning() const { return ui && !ui->centralWidget->isEnabled(); }

// ---- ViewerWindow ----

void FrmMain::repaintView()
{
    if (viewer && viewer->paintBox)
        viewer->paintBox->update();
}

bool FrmMain::sectionPlaneEnabled() const
{
    return viewer && viewer->editMode == emGCode ? clipPlane.sectionShown : clipPlane.bisectShown;
}

GCodeViewFlags FrmMain::gcodeViewFlags() const { return GCodeViewFlags {showTravel, showLegend, showGCode, showStats}; }

ViewerOptions FrmMain::viewerOptions() const
{
    ViewerOptions o;
    o.showBackFaces = options.ShowBackFaces();
    o.editorEnvMap = options.EditorEnvMap();
    o.gcodeEnvMap = options.GCodeEnvMap();
    o.zuzorShader = options.zuzorShader();
    o.transparentObjects = options.TransparentObjects();
    o.outsideMarkWidth = options.OutsideMarkWidth();
    o.remainingAlpha = options.RemainingAlpha();
    o.filamentPrices = options.filamentPrices();
    o.languageId = translator.langId;
    return o;
}

float FrmMain::steepnessDeg() const { return float(ui->seMinSteepness->value()); }
QSize FrmMain::clientSize() const { return ui->centralWidget->size(); }
ZVPausedLayerSlider* FrmMain::pauseSlider() { return ui->slGCodeLayer; }

bool FrmMain::buttonsTakeMouse(MouseState& ms, QSize size)
{
    btnSys.width = size.width();
    btnSys.height = size.height();
    // While a job runs the buttons (then only "Cancel...") take the whole mouse: the view's own work waits.
    return btnSys.processMouse(ms) || isJobRunning();
}

void FrmMain::drawButtons(QSize size)
{
    btnSys.width = size.width();
    btnSys.height = size.height();
    btnSys.draw();
}

QPoint FrmMain::clearOfButtons(QSize size)
{
    btnSys.width = size.width();
    btnSys.height = size.height();
    QPoint corner;
    for (const BtnGrp* g : btnSys.grps) {
        if (g->screen != screenId
            || std::none_of(g->btns.begin(), g->btns.end(), [](Btn* b) { return b->isVisible(); }))
            continue;
        if (g->edge == 't')
            corner.setY(std::max(corner.y(), g->rect().bottom() + 1));
        else if (g->edge == 'l')
            corner.setX(std::max(corner.x(), g->rect().right() + 1));
    }
    return corner;
}

bool FrmMain::isKeyFramesVisible() const { return recorder && recorder->isPathVisible(); }
