#include "slicer/app/SliceScreen.h"

#include "common/guihelpers.h"
#include "common/ipc.h"
#include "common/progresspump.h"
#include "common/scopetimer.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/FileDialog.h"
#include "slicer/app/FileOps.h"
#include "slicer/app/FileTypes.h"
#include "slicer/app/SessionStats.h"
#include "slicer/dialogs/ForeignScript.h"
#include "slicer/engine/BedCheck.h"
#include "slicer/engine/Slice.h"
#include "slicer/geometry/Workers.h"
#include "slicer/model/Project.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/params/SlicerParams.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/viewer/ZVPausedLayerSlider.h"
#include "ui_FrmMain.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QWindow>

#include <cmath>

namespace {

// A profile larger than this is no slicing profile; reading it whole could exhaust the memory.
constexpr qint64 kMaxProfileBytes = 16 * 1024 * 1024;

void showIgnoredGCodeError(GCodeDrawer& drawer, const QString& name)
{
    const QString error = drawer.document().sim.firstError;
    if (!error.isEmpty())
        showMessage(QObject::tr("The G-code \"%1\" holds an error; the line was skipped:").arg(name) + "\n" + error);
}

// A hand-over file of its own: "temp_" + base (+ "(i)") + ".gco" in the data folder, created empty here, so
// no file the host may still be printing is ever replaced. Empty, with the reason, when none can be made.
QString createHandOverFile(const QString& base, QString* error)
{
    const QString folder = appDataPath();
    QDir().mkpath(folder);
    for (int i = 0; i < 100000; ++i) {
        const QString path = folder + "temp_" + base + (i > 0 ? "(" + QString::number(i) + ")" : QString()) + ".gco";
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            *error = file.errorString();
            return QString();
        }
    }
    *error = QObject::tr("too many hand-over files");
    return QString();
}

// The bed rule's words as a sentence of its own, beneath a box's text.
QString asSentence(QString said)
{
    said[0] = said[0].toUpper();
    return said + ".";
}

} // namespace

struct SliceScreen::ShownJob
{
    SlicerParams profile;
    PrinterPreset printer;
};

SliceScreen::SliceScreen(Project& project, const QString& projectFileName, const PrinterPreset& printer,
    FrmOptions& options, SessionStats& stats)
    : project(project)
    , projectFileName(projectFileName)
    , printer(printer)
    , options(options)
    , stats(stats)
    , editor(this)
{
}

SliceScreen::~SliceScreen()
{
    // The form's widgets outlive the window's members: the slider must not call back into a screen gone.
    if (layerSlider)
        layerSlider->setScreen(nullptr);
}

void SliceScreen::attach(Ui::FrmMain& form, GCodeDrawer& preview, std::unique_ptr<Window> owner)
{
    ui = &form;
    drawer = &preview;
    window = std::move(owner);
    editor.setTheGCodeDrawer(drawer);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    jobEndWatch.setInterval(10);
    connect(&jobEndWatch, &QTimer::timeout, this, &SliceScreen::watchJobEnd);
    layerSlider = ui->slGCodeLayer;
    layerSlider->setScreen(this);
    connect(ui->seGCodeLayer, qOverload<int>(&QSpinBox::valueChanged), this, &SliceScreen::onLayerSpinChanged);
    connect(ui->slGCodeLayer, &QSlider::valueChanged, this, &SliceScreen::onLayerSliderChanged);
    connect(ui->seGCodeLine, qOverload<int>(&QSpinBox::valueChanged), this, &SliceScreen::onLineSpinChanged);
    connect(ui->slGCodeLine, &QSlider::valueChanged, this, &SliceScreen::onLineSliderChanged);
    connect(ui->slGCodeAdditionalLayers, &QSlider::valueChanged, this, &SliceScreen::onAdditionalLayersChanged);
}

// ---- The window around ----

bool SliceScreen::refuseDuringJob(const char* what)
{
    // Without a window nothing else stops an entry that would empty the preview the job is feeding.
    return (window && window->refuseDuringJob(what)) || sliceRunning;
}

void SliceScreen::disableUI()
{
    if (window)
        window->disableUI();
}

void SliceScreen::enableUI()
{
    if (window)
        window->enableUI();
}

void SliceScreen::requestRepaint() const
{
    if (window)
        window->repaintView(false);
}

void SliceScreen::repaintNow() const
{
    if (window)
        window->repaintView(true);
}

QWidget* SliceScreen::dialogParent() const { return ui->centralWidget->window(); }

// ---- One job ----

std::function<void(int)> SliceScreen::progressFunction()
{
    // -1: the preview has more to show; 0: the job only lets the window answer.
    return [this](int what) {
        if (what < 0)
            repaintView();
        QCoreApplication::processEvents();
        // A cancel taken before the engine had started (while the job's first frame was drawn, say) found
        // nothing to stop: it is passed on now.
        if (sliceCancelled)
            cancelSlice(false);
    };
}

void SliceScreen::prepareGCodeViewerForSlicing()
{
    clearPausedLayersFromUI();
    if (window) {
        window->showGCodeScreen();
        // The job starts on the G-code screen at rest, so its "Cancel..." is drawn where the button is.
        window->finishScreenSlide();
    }
    TheGCodeDrawerClear();
    calcSuggestedGCodeFileName();
    ui->lGCodeFileName->setText(defaultUnsavedGCodeDisplayName());
    gcodeEdited = false;
    ui->slGCodeAdditionalLayers->setValue(ui->slGCodeAdditionalLayers->maximum());
    parallelSetup(options.maxCores(), options.threadPriority());
}

QString SliceScreen::sliceJob(const SlicerParams& profile, bool interactive)
{
    // The slice key command reaches here also while a job pumps events.
    if (sliceRunning || refuseDuringJob("sliceBackground"))
        return tr("Another slicing job is running");
    sliceCancelled = false;
    jobEndWatch.stop();
    jobEnding = false;
    ShownGCode before = takeShownGCode();
    prepareGCodeViewerForSlicing();
    disableUI();
    // The job runs from its first frame on: drawing that frame may run queued events (a timer, a message), and
    // "Cancel..." taken among them stops the job rather than asking for a new one.
    sliceRunning = true;
    if (window)
        window->labelSliceButtons(true);
    // The job's own reports ask for no frame until its preview has something to show: the job's first frame,
    // reading "Cancel...", is drawn here.
    repaintNow();
    ScopeTimer timer("slice");
    const PrinterPreset preset = printer;
    sliceScene.assignFrom(project);
    slicerScriptErrors.clear();
    QString error;
    bool complete = false;
    try {
        complete = slice(drawer, nullptr, sliceScene, profile, preset, progressFunction(), options.accelSettings(),
            &slicerScriptErrors);
    } catch (const QString& e) {
        error = e; // an unusable profile: the window stays usable and says why
    }
    // Input made while the job's last stretch held the thread (its last frame, the team's wind-down) is still
    // queued: it is read while the buttons read "Cancel...", and a cancel among it stops the job.
    if (!sliceCancelled)
        runQueuedEvents();
    sliceRunning = false;
    timer.report();
    if (window)
        window->labelSliceButtons(false);
    enableUI();
    // Only a job that ran to its end (a cancel can also be read at its end, and closing the window stops it
    // without one) leaves G-code, and only when that prints something; any other leaves the screen as it was
    // before it.
    const bool ran = complete && !sliceCancelled && error.isEmpty();
    const QString nothing = ran ? nothingToPrintReason(drawer->document()) : QString();
    const bool whole = ran && nothing.isEmpty();
    if (whole) {
        before.kept.reset();
        gcodeWhole = true;
        shownJob = std::make_unique<const ShownJob>(ShownJob {profile, preset});
        updateGCodeLayerSlider();
    }
    dropInputUntilTheEndIsShown();
    // The job's team may feed the preview until slice returned: only now can its part go.
    if (!whole)
        showAgain(before);
    if (!error.isEmpty() && interactive)
        showErrorMessage(error);
    if (!error.isEmpty())
        return error;
    if (!nothing.isEmpty()) {
        if (interactive)
            tellNothingToPrint(nothing);
        return nothing;
    }
    if (!whole)
        return tr("Slicing was cancelled");
    if (interactive) {
        showSlicerScriptErrors();
        showSlicerGcodeOutsideInfo();
    }
    stats.slices.count += 1;
    stats.slices.bytes += qint32(drawer->document().totalBytes);
    return QString();
}

SliceScreen::ShownGCode SliceScreen::takeShownGCode()
{
    ShownGCode shown;
    shown.label = ui->lGCodeFileName->text();
    shown.suggestedName = suggestedGCodeFileName;
    shown.edited = gcodeEdited;
    shown.layer = ui->slGCodeLayer->value() < ui->slGCodeLayer->maximum() ? ui->slGCodeLayer->value() : -1;
    shown.additionalLayers = ui->slGCodeAdditionalLayers->value();
    GCode& doc = drawer->document();
    if (gcodeEdited) {
        shown.file = ZVGCodeEditor::workingFilePath();
    } else if (shown.label != tr("Empty GCode ") && !shown.label.startsWith(tr("Unsaved GCode: "))) {
        shown.file = shown.label; // read from there, or saved there
    } else if (hasWholeGCode()) {
        // Moved aside, not copied: the job starts as soon, and a job that runs to its end frees it.
        shown.kept = std::make_unique<GCode>();
        shown.kept->chunks.swap(doc.chunks);
        shown.kept->totalBytes = doc.totalBytes;
    }
    return shown;
}

void SliceScreen::showAgain(ShownGCode& shown)
{
    QString path = shown.file;
    // A window closed meanwhile (closing it stopped the job) is on its way out: nothing is read again for it.
    if (window && !dialogParent()->isVisible()) {
        shown.kept.reset();
        path.clear();
    }
    if (shown.kept) {
        // Read back as the editor's reloads are: from its working file, which holds no edits now.
        path = ZVGCodeEditor::workingFilePath();
        QString error;
        if (!shown.kept->save(path, &error)) {
            showErrorMessage(tr("Cannot write file \"%1\": %2").arg(path, error));
            path.clear();
        }
        shown.kept.reset();
    }
    if (path.isEmpty()) {
        TheGCodeDrawerClear();
        ui->lGCodeFileName->setText(tr("Empty GCode "));
        gcodeEdited = false;
        return;
    }
    // Its unknown commands were told when it was first shown.
    drawer->document().sim.ignoreOnce = true;
    readGCode(path, false, shown.layer, false);
    ui->lGCodeFileName->setText(shown.label);
    gcodeEdited = shown.edited;
    suggestedGCodeFileName = shown.suggestedName;
    ui->slGCodeAdditionalLayers->setValue(shown.additionalLayers);
}

void SliceScreen::dropInputUntilTheEndIsShown()
{
    // Until the frame after the job is on the screen the user sees "Cancel...": what is pressed meanwhile was
    // meant for the job and is dropped, never taken as "Slice..." or as a command. Installed again, the filter
    // comes before the window's key filter.
    const int frames = window ? window->framesDrawn() : -1;
    if (frames < 0)
        return; // nothing shows the job
    jobEnding = true;
    framesAtJobEnd = frames;
    sinceJobEnd.start();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    requestRepaint();
    jobEndWatch.start();
}

void SliceScreen::watchJobEnd()
{
    // The timer runs only between frames: a frame counted is a frame drawn. A view that draws nothing for a
    // while (covered, or a dialog over it) lets the input through after a second.
    if (window && window->framesDrawn() == framesAtJobEnd && sinceJobEnd.elapsed() < 1000)
        return;
    jobEndWatch.stop();
    // What was pressed while that frame was drawn is queued: read and dropped now.
    runQueuedEvents();
    jobEnding = false;
}

bool SliceScreen::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!isJobWindowInput(watched))
            return false;
        pressedDuringJob = sliceRunning || jobEnding;
        return jobEnding;
    case QEvent::KeyPress:
    case QEvent::Wheel:
        return jobEnding && isJobWindowInput(watched);
    default:
        return false;
    }
}

bool SliceScreen::isJobWindowInput(QObject* receiver) const
{
    // Only the window that showed "Cancel..." had input meant for the job: a dialog opened since its end (a save
    // right after the job, say) takes its keys and clicks as they come.
    QWidget* main = ui ? ui->centralWidget->window() : nullptr;
    if (!main)
        return true;
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        return widget->window() == main;
    if (auto* window = qobject_cast<QWindow*>(receiver))
        return window == main->windowHandle();
    return false;
}

void SliceScreen::cancelSliceBackground()
{
    // The job's end shows again what was there before it.
    sliceCancelled = true;
    cancelSlice(false);
}

// ---- Loading and showing ----

bool SliceScreen::loadGCode(const QString& path, bool showName, int layer)
{
    if (refuseDuringJob("loadGCode"))
        return false;
    layerToShow = layer;
    if (path != tr("Empty GCode ") && window)
        window->showGCodeScreen();
    return readGCode(path, showName, layer, true);
}

bool SliceScreen::readGCode(const QString& path, bool showName, int layer, bool takePreset)
{
    layerToShow = layer;
    // A file opened by name replaces the job's G-code; the editor's reloads and the G-code a cancelled job shows
    // again stay what they were.
    if (showName) {
        ui->lGCodeFileName->setText(path);
        shownJob.reset();
    }
    // Only the editor reloads without the name: its working file then stands for the named one.
    gcodeEdited = !showName;
    TheGCodeDrawerClear();
    if (!fileExists(path))
        return false;
    disableUI();
    QString error;
    try {
        drawer->load(path, [progress = progressFunction()] { progress(-1); });
    } catch (const QString& e) {
        error = e; // what was read stays shown
    }
    enableUI();
    displayGCode();
    if (!error.isEmpty()) {
        showErrorMessage(error);
        return false;
    }
    gcodeWhole = true;
    if (takePreset)
        loadGCodePreset(drawer->document().sim.slicerParams());
    ui->slGCodeLayer->sync(false);
    return true;
}

void SliceScreen::displayGCode()
{
    ui->slGCodeAdditionalLayers->setValue(ui->slGCodeAdditionalLayers->maximum());
    disableUI();
    ScopeTimer timer("draw");
    updateGCodeLayerSlider();
    repaintNow();
    QCoreApplication::processEvents();
    timer.report();
    enableUI();
    updateGCodeLayerSlider();
    if (!options.ignoreUnknownGCode())
        showIgnoredGCodeError(*drawer, extractFileName(ui->lGCodeFileName->text()));
}

void SliceScreen::clickClearGCode() { loadGCode(tr("Empty GCode "), true, -1); }

void SliceScreen::TheGCodeDrawerClear()
{
    GCode& doc = drawer->document();
    // The editor's one-shot "ignore unknown commands" must outlive the emptying and reach the reload.
    const bool ignoreOnce = doc.sim.ignoreOnce;
    drawer->clear();
    doc.clear();
    gcodeWhole = false;
    doc.sim.reset();
    doc.sim.ignoreOnce = ignoreOnce;
    updateGCodeLayerSlider();
    repaintView();
}

void SliceScreen::clearPausedLayersFromUI()
{
    ui->slGCodeLayer->clear();
    ui->seGCodeLayer->setValue(ui->seGCodeLayer->maximum());
    layerToShow = -1;
}

// ---- Layer and line controls ----

void SliceScreen::updateGCodeLayerSlider()
{
    const int n = drawer->layerCount();
    const int v = layerToShow >= 0 ? layerToShow : n - 1;
    ui->slGCodeLayer->setRange(0, n - 1);
    ui->slGCodeLayer->setValue(v);
    ui->slGCodeLayer->setEnabled(v >= 0);
    ui->seGCodeLayer->setRange(0, n - 1);
    ui->seGCodeLayer->setValue(v);
    ui->seGCodeLayer->setEnabled(v >= 0);
    // The layer may stay where it was while the G-code under it came or went.
    ui->slGCodeLayer->updateUIForLayer(ui->slGCodeLayer->value());
    const int heads = drawer->document().toolheadsUsedCount();
    ui->cbShowToolHead->setVisible(heads > 1);
    if (heads > 1) {
        ui->cbShowToolHead->clear();
        ui->cbShowToolHead->addItem("All");
        for (int h = 1; h <= heads; ++h)
            ui->cbShowToolHead->addItem(QString("Head %1").arg(h));
    }
    updateGCodeLineSlider();
}

void SliceScreen::updateGCodeLineSlider()
{
    int first = 0, last = 0;
    const bool ok = drawer->layerLineRange(ui->slGCodeLayer->value(), first, last);
    ui->seGCodeLine->setRange(first, last);
    ui->seGCodeLine->setValue(last);
    ui->seGCodeLine->setEnabled(ok);
    ui->slGCodeLine->setRange(first, last);
    ui->slGCodeLine->setValue(last);
    ui->slGCodeLine->setEnabled(ok);
}

int SliceScreen::gcodeTopLayer() const { return ui->slGCodeLayer->value(); }

int SliceScreen::gcodeBottomLayer() const
{
    const float a = float(ui->slGCodeAdditionalLayers->value()) / float(ui->slGCodeAdditionalLayers->maximum());
    const float f = a < 0.5f ? 2 * a * 0.07f : 0.07f + 2 * (a - 0.5f) * 0.93f;
    return ui->slGCodeLayer->value() - int(std::round(float(ui->slGCodeLayer->maximum()) * f));
}

bool SliceScreen::getGCodeTopLineRange(int& first, int& last) const
{
    if (!ui->seGCodeLine->isEnabled()) {
        first = 0;
        last = -1;
        return false;
    }
    first = ui->seGCodeLine->minimum();
    last = ui->seGCodeLine->value();
    return true;
}

int SliceScreen::gcodeLine() const { return ui->seGCodeLine->isEnabled() ? ui->seGCodeLine->value() : -1; }

HeadInfo SliceScreen::getHeadInfo() const { return drawer->headInfoAtLine(ui->seGCodeLine->value()); }

void SliceScreen::setLayerSlider(int layer) const
{
    ui->slGCodeLayer->setValue(layer);
    requestRepaint();
}

void SliceScreen::setNumGcodeLines(int n) const
{
    ui->seGCodeLine->setMaximum(n);
    ui->seGCodeLine->setValue(n);
}

int SliceScreen::getNumGcodeLines() const { return ui->seGCodeLine->maximum(); }

void SliceScreen::setPathColoring(PathColoringEnum coloring) const
{
    drawer->coloring = coloring;
    requestRepaint();
}

int SliceScreen::processAndRepaintGCode_V1(int)
{
    updateGCodeLayerSlider();
    repaintNow();
    QCoreApplication::processEvents();
    return 0;
}

void SliceScreen::onLayerSpinChanged(int value)
{
    ui->slGCodeLayer->setValue(value);
    gcodeLinePicked = false;
    updateGCodeLineSlider();
    repaintView();
}

void SliceScreen::onLayerSliderChanged(int value) { ui->seGCodeLayer->setValue(value); }

void SliceScreen::onLineSpinChanged(int value)
{
    ui->slGCodeLine->setValue(value);
    repaintView();
}

void SliceScreen::onLineSliderChanged(int value) { ui->seGCodeLine->setValue(value); }

void SliceScreen::onAdditionalLayersChanged(int) { repaintView(); }

// ---- Messages after a job ----

void SliceScreen::showSlicerScriptErrors()
{
    if (!slicerScriptErrors.isEmpty())
        showMessage(tr("There were scripting error(s):\r\n") + slicerScriptErrors.first());
}

void SliceScreen::showSlicerGcodeOutsideInfo()
{
    if (options.EditorDisableGCodeWarning())
        return;
    // The command-line slicer's rule: which part leaves the bed, beyond which edge, how far, and what to change. A
    // job's G-code is judged as it will be on its way out, so the box and the question before Save and Print agree.
    const QString detail
        = shownJob ? offTheBedVerdict() : offTheBedReason(drawer->printedParts(), printer, SlicerParams());
    if (detail.isEmpty())
        return;
    QMessageBox box(
        QMessageBox::Information, "Zyvane", tr("The generated GCode is outside the work area"), QMessageBox::Ok);
    box.setInformativeText(asSentence(detail));
    auto* check = new QCheckBox(tr("Do not show this message again"));
    box.setCheckBox(check);
    connect(check, &QCheckBox::stateChanged, this,
        [this](int state) { options.setEditorDisableGCodeWarning(state == Qt::Checked); });
    runMessageBox(box);
}

void SliceScreen::tellNothingToPrint(QString reason)
{
    // Opened without waiting: the job may have been started from the window's tick.
    reason[0] = reason[0].toUpper();
    openMessageBox(new QMessageBox(QMessageBox::Warning, "Zyvane", reason, QMessageBox::Ok, dialogParent()));
}

// ---- Names, saving and the hand-over ----

void SliceScreen::calcSuggestedGCodeFileName()
{
    QString name = changeFileExt(extractFileName(projectFileName), QString());
    if (name.isEmpty() && !project.objects.isEmpty())
        name = project.objects.first().name;
    suggestedGCodeFileName = name;
}

QString SliceScreen::defaultUnsavedGCodeDisplayName() const
{
    QString base = projectFileName;
    if (base.isEmpty())
        base = project.objects.isEmpty() ? QString("noname.zvprj") : project.objects.first().name + ".zvprj";
    return tr("Unsaved GCode: ") + options.gcodeFileNamePrefix() + changeFileExt(base, QString())
        + options.gcodeFileNameSuffix() + options.gcodeExt(0);
}

QString SliceScreen::offTheBedVerdict() const
{
    if (!shownJob || !drawer || drawer->document().totalBytes == 0)
        return QString();
    const PrintedExtents parts = drawer->printedParts();
    const QString sliced = offTheBedReason(parts, shownJob->printer, shownJob->profile);
    if (!sliced.isEmpty())
        return sliced;
    // A printer chosen since runs the file in the mode the file announces (its M9006 line), not in the window's.
    PrinterPreset now = printer;
    now.dualMode = shownJob->printer.dualMode;
    now.parallelDistance = shownJob->printer.parallelDistance;
    return offTheBedReason(parts, now, shownJob->profile);
}

bool SliceScreen::letGCodeOut(Exit exit)
{
    const QString verdict = offTheBedVerdict();
    if (verdict.isEmpty())
        return true;
    // Asked as the question before unsaved work is dropped is: the answer decides before anything is written.
    const bool save = exit == Exit::Save;
    QMessageBox box(QMessageBox::Warning, "Zyvane",
        save ? tr("The GCode is outside the work area. Save it anyway?")
             : tr("The GCode is outside the work area. Print it anyway?"),
        QMessageBox::Cancel, dialogParent());
    box.setInformativeText(asSentence(verdict));
    QPushButton* anyway = box.addButton(save ? tr("Save anyway") : tr("Print anyway"), QMessageBox::AcceptRole);
    QAbstractButton* cancel = box.button(QMessageBox::Cancel);
    cancel->setText(tr("Cancel"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(cancel);
    return runMessageBox(box) == anyway;
}

void SliceScreen::clickSaveGCode()
{
    if (refuseDuringJob("clickSaveGCode"))
        return;
    if (!hasWholeGCode()) {
        showMessage(tr("There is no complete G-code to save."));
        return;
    }
    if (!letGCodeOut(Exit::Save))
        return;
    const QString label = ui->lGCodeFileName->text();
    const QString unsaved = tr("Unsaved GCode: ");
    const QString suggestion = label.startsWith(unsaved)
        ? changeFileExt(extractFileName(label.mid(unsaved.size())), options.gcodeExt(0))
        : label;
    if (!fileDialog.save(ftGCode, suggestion))
        return;
    const QString path = fileDialog.fileName;
    QString error;
    const GCode& doc = drawer->document();
    bool saved = false;
    {
        ScopedWaitPopup popup(tr("Saving GCode file..."), dialogParent());
        saved = doc.save(path, &error);
    }
    if (!saved) {
        showErrorMessage(tr("Cannot write file \"%1\": %2").arg(path, error));
        return;
    }
    ui->lGCodeFileName->setText(path);
    gcodeEdited = false;
    stats.gcodeSaves.count += 1;
    stats.gcodeSaves.bytes += qint32(doc.totalBytes);
}

bool SliceScreen::hasWholeGCode() const
{
    return gcodeWhole && !sliceRunning && drawer && drawer->document().totalBytes > 0;
}

SaveOnClose SliceScreen::trySaveEditedGCode()
{
    // A job under way has already replaced the edited G-code.
    if (!gcodeEdited || sliceRunning)
        return socDiscard;
    // A save saves the edits only when it took: clickSaveGCode clears the mark then.
    return askToSaveChanges(tr("The edited G-code has not been saved."), [this] {
        clickSaveGCode();
        return !gcodeEdited;
    });
}

void SliceScreen::print()
{
    if (refuseDuringJob("print"))
        return;
    const QString label = ui->lGCodeFileName->text();
    const GCode& doc = drawer->document();
    QString path;
    const bool unsaved = label.startsWith(tr("Unsaved GCode: "));
    // Text that is only in the preview goes over only when it is whole; else there is nothing to hand over.
    if (label != tr("Empty GCode ") && (hasWholeGCode() || !(unsaved || gcodeEdited))) {
        // Cancel hands over nothing, not even the host's focus.
        if (!letGCodeOut(Exit::Print))
            return;
        if (unsaved || gcodeEdited) {
            const QString base = unsaved ? suggestedGCodeFileName : changeFileExt(extractFileName(label), QString());
            QString error;
            path = createHandOverFile(base, &error);
            if (path.isEmpty() || !doc.save(path, &error)) {
                if (!path.isEmpty())
                    QFile::remove(path);
                showErrorMessage(tr("Cannot write file \"%1\": %2")
                                     .arg(path.isEmpty() ? appDataPath() + "temp_" + base + ".gco" : path, error));
                return;
            }
        } else {
            path = label;
        }
        stats.prints.count += 1;
        stats.prints.bytes += qint32(doc.totalBytes);
    }
    if (ipc_sendMessage("Pellund", "focus")) {
        if (!path.isEmpty())
            ipc_sendMessage("Pellund", "open " + path.toUtf8());
        return;
    }
    if (!QProcess::startDetached(appPath() + "Pellund", {path}, appPath())) {
        QMessageBox box(
            QMessageBox::Warning, "Zyvane", tr("Failed to start Pellund.app"), QMessageBox::Ok, dialogParent());
        runMessageBox(box);
    }
}

// ---- Presets from files ----

void SliceScreen::storeSlicerPreset(QString name, const SlicerParams& profile, bool overwrite, bool select)
{
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    name = overwrite ? store.canonicalNameIn(name) : store.makeUniqueName(name);
    const SlicerPreset record(name, profile);
    if (!record.name.isEmpty() && !record.name.endsWith('*') && isValidFilename(record.name))
        store.mPresets[record.name] = record;
    if (select)
        store.selectPreset(name);
    store.save();
    iniSaveIfChanged();
}

bool SliceScreen::importSettings(const QString& path)
{
    if (refuseDuringJob("importSettings"))
        return false;
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    QString name = QFileInfo(path).baseName();
    if (SlicerPresetsManager::isReservedName(name))
        name = store.makeUniqueName("Imported " + name);
    bool overwrite = false;
    if (presetMapContains(store.mPresets, name, false)) {
        QMessageBox box(QMessageBox::Question, "Zyvane",
            "There is already a preset with this name.\nDo you want to overwrite it?", QMessageBox::NoButton,
            dialogParent());
        QPushButton* overwriteButton = box.addButton("Overwrite", QMessageBox::AcceptRole);
        QPushButton* renameButton = box.addButton("Auto Rename", QMessageBox::ActionRole);
        box.addButton("Cancel", QMessageBox::RejectRole);
        box.setDefaultButton(overwriteButton);
        QAbstractButton* answer = runMessageBox(box);
        if (answer != overwriteButton && answer != renameButton)
            return false;
        overwrite = answer == overwriteButton;
    }
    if (QFileInfo(path).size() > kMaxProfileBytes) {
        showErrorMessage(tr("The file \"%1\" is too large for a slicing profile.").arg(path));
        return false;
    }
    QByteArray bytes;
    try {
        bytes = fileRead(path, true);
    } catch (const QString& error) {
        showErrorMessage(error);
        return false;
    }
    SlicerParams profile(bytes);
    confirmForeignScript(profile, name);
    storeSlicerPreset(name, profile, overwrite, true);
    return true;
}

void SliceScreen::loadGCodePreset(const QByteArray& bytes)
{
    SlicerParams profile(bytes);
    const QString name = tr("Loaded GCode Preset");
    confirmForeignScript(profile, name);
    storeSlicerPreset(name, profile, true, true);
}

void SliceScreen::removeSlicerPreset(const QString& name)
{
    SlicerPresetsManager::instance().remove(name);
    SlicerPresetsManager::instance().save();
    iniSaveIfChanged();
}
