// The main window's slicing: the two slicing dialogs in turn, one job on the GUI thread with its progress
// pump and cancel, the options dialog's printer taken over, and slicing profiles from files and G-code
// trailers stored as presets.

#include "common/dxf.h"
#include "common/guihelpers.h"
#include "common/scopetimer.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/FileDialog.h"
#include "slicer/app/FrmMain.h"
#include "slicer/app/Translator.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/dialogs/ForeignScript.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/dialogs/FrmSlicerSimple.h"
#include "slicer/engine/Slice.h"
#include "slicer/geometry/Workers.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/HintFiles.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <memory>

namespace {

// During a job the slice buttons are the only on-screen buttons that work: they cancel it.
void setSliceButtonLabels(bool slicing)
{
    for (Btn* b : sliceButtons)
        if (b) {
            b->label = slicing ? QObject::tr("Cancel...") : QObject::tr("Slice...");
            b->enabled = true;
        }
}

// A profile larger than this is no slicing profile; reading it whole could exhaust the memory.
constexpr qint64 kMaxProfileBytes = 16 * 1024 * 1024;

} // namespace

// ---- The slicing dialogs ----

void FrmMain::showFrmSlicer()
{
    if (refuseDuringJob("showFrmSlicer"))
        return;
    if (!frmSlicerIsSimple && !showFrmSlicerAdvanced())
        return;
    while (showFrmSlicerSimple() && showFrmSlicerAdvanced()) { }
}

bool FrmMain::showFrmSlicerAdvanced()
{
    frmSlicerIsSimple = false;
    // The dialog sees the printer and the scene as they are now: the pillar's loop count is worked out on
    // the objects the next job will slice.
    SliceScene pillarScene;
    pillarScene.assignFrom(project);
    FrmSlicer::printerIsDualHead = [this] { return m_currentPrinterPreset.dualExtruder; };
    FrmSlicer::pillarProject = [&pillarScene] { return &pillarScene; };
    FrmSlicer::mainWindow = [this] { return static_cast<QWidget*>(this); };
    // The hint files follow the language of the run.
    previewHintLanguage = multilangCurrentLang;
    // Preset row: the scene's name and the shared file dialogs of slicer presets.
    FrmSlicer::defaultModelName = [this] { return defaultModelName(); };
    FrmSlicer::openPresetFile = [] { return fileDialog.open(ftSlicerPreset, false) ? fileDialog.fileName : QString(); };
    FrmSlicer::savePresetFile = [](const QString& proposal) {
        return fileDialog.save(ftSlicerPreset, proposal) ? fileDialog.fileName : QString();
    };
    const auto unhook = qScopeGuard([] {
        FrmSlicer::instance = nullptr;
        FrmSlicer::printerIsDualHead = nullptr;
        FrmSlicer::pillarProject = nullptr;
        FrmSlicer::mainWindow = nullptr;
        FrmSlicer::defaultModelName = nullptr;
        FrmSlicer::openPresetFile = nullptr;
        FrmSlicer::savePresetFile = nullptr;
    });
    FrmSlicer dialog(nullptr);
    FrmSlicer::instance = &dialog;
    const int result = dialog.exec();
    if (result == QDialog::Accepted) {
        QCoreApplication::processEvents();
        // The job starts from the event loop, once the dialog is gone.
        QTimer::singleShot(0, this, qOverload<>(&FrmMain::sliceBackground));
        return false;
    }
    return result == QDialog::Rejected && dialog.basicSettingsRequested;
}

bool FrmMain::showFrmSlicerSimple()
{
    frmSlicerIsSimple = true;
    auto dialog = std::make_unique<FrmSlicerSimple>(m_currentPrinterPreset.dualExtruder, nullptr);
    dialog->project = &project;
    dialog->recordChange = [this](const QString& caption) { fileOps.chg(caption); };
    const int result = dialog->exec();
    const bool switchRequested = dialog->switchToExpert;
    dialog.reset();
    if (result == QDialog::Accepted) {
        sliceBackground();
        return false;
    }
    return result == QDialog::Rejected && switchRequested;
}

// ---- One job ----

std::function<void(int)> FrmMain::progressFunction()
{
    return [this](int) {
        repaintView();
        QCoreApplication::processEvents();
    };
}

void FrmMain::prepareGCodeViewerForSlicing()
{
    clearPausedLayersFromUI();
    setEditMode(emGCode, true);
    // The job starts on the G-code screen at rest, so its "Cancel..." is drawn where the button is.
    finishScreenSlide();
    TheGCodeDrawerClear();
    calcSuggestedGCodeFileName();
    ui->lGCodeFileName->setText(defaultUnsavedGCodeDisplayName());
    gcodeEdited = false;
    ui->slGCodeAdditionalLayers->setValue(ui->slGCodeAdditionalLayers->maximum());
    parallelSetup(options.maxCores(), options.threadPriority());
}

void FrmMain::sliceBackground() { sliceJob(SlicerPresetsManager::instance().mCurrent.params, true); }

void FrmMain::sliceBackground(const SlicerParams& profile)
{
    const QString why = sliceJob(profile, false);
    if (!why.isEmpty())
        raiseError(why);
}

QString FrmMain::sliceJob(const SlicerParams& profile, bool interactive)
{
    // The slice key command reaches here also while a job pumps events.
    if (sliceRunning || refuseDuringJob("sliceBackground"))
        return tr("Another slicing job is running");
    sliceCancelled = false;
    prepareGCodeViewerForSlicing();
    disableUI();
    setSliceButtonLabels(true);
    ScopeTimer timer("slice");
    const PrinterPreset preset = m_currentPrinterPreset;
    sliceScene.assignFrom(project);
    slicerScriptErrors.clear();
    QString error;
    bool complete = false;
    sliceRunning = true;
    try {
        complete = slice(m_gcodeDrawer, nullptr, sliceScene, profile, preset, progressFunction(),
            options.accelSettings(), &slicerScriptErrors);
    } catch (const QString& e) {
        error = e; // an unusable profile: the window stays usable and says why
    }
    sliceRunning = false;
    timer.report();
    setSliceButtonLabels(false);
    enableUI();
    // The job's team may feed the preview until slice returned: only now can it be emptied.
    if (sliceCancelled || !error.isEmpty())
        TheGCodeDrawerClear();
    if (!error.isEmpty() && interactive)
        showErrorMessage(error);
    if (!error.isEmpty())
        return error;
    if (sliceCancelled)
        return tr("Slicing was cancelled");
    updateGCodeLayerSlider();
    if (interactive) {
        showSlicerScriptErrors();
        showSlicerGcodeOutsideInfo();
    }
    sessionStats.slices.count += 1;
    sessionStats.slices.bytes += qint32(m_gcodeDrawer->document().totalBytes);
    return complete ? QString() : tr("Slicing was cancelled");
}

void FrmMain::cancelSliceBackground()
{
    sliceCancelled = true;
    cancelSlice(false);
    if (!sliceRunning)
        TheGCodeDrawerClear();
}

// ---- Options ----

void FrmMain::showDualMode() { setEditMode(emDual, true); }

void FrmMain::showOptions()
{
    if (options.exec() == QDialog::Accepted) {
        const int dualMode = m_currentPrinterPreset.dualMode;
        m_currentPrinterPreset = options.printerPreset();
        m_currentPrinterPreset.dualMode = dualMode;
        btnSys.updateTooltips(options);
        updateParkingX();
    }
    if (!options.printerPresetValue("DualExtruder").toBool() && viewer->editMode == emDual)
        setEditMode(emSelect, true);
    clipPlaneSettingsAdjust();
}

// ---- Presets from files ----

void FrmMain::storeSlicerPreset(QString name, const SlicerParams& profile, bool overwrite, bool select)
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

void FrmMain::importSettings(const QString& path)
{
    if (refuseDuringJob("importSettings"))
        return;
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    QString name = QFileInfo(path).baseName();
    if (SlicerPresetsManager::isReservedName(name))
        name = store.makeUniqueName("Imported " + name);
    bool overwrite = false;
    if (presetMapContains(store.mPresets, name, false)) {
        QMessageBox box(QMessageBox::Question, "Zyvane",
            "There is already a preset with this name.\nDo you want to overwrite it?", QMessageBox::NoButton, this);
        QPushButton* overwriteButton = box.addButton("Overwrite", QMessageBox::AcceptRole);
        QPushButton* renameButton = box.addButton("Auto Rename", QMessageBox::ActionRole);
        box.addButton("Cancel", QMessageBox::RejectRole);
        box.setDefaultButton(overwriteButton);
        QAbstractButton* answer = runMessageBox(box);
        if (answer != overwriteButton && answer != renameButton)
            return;
        overwrite = answer == overwriteButton;
    }
    if (QFileInfo(path).size() > kMaxProfileBytes) {
        showErrorMessage(tr("The file \"%1\" is too large for a slicing profile.").arg(path));
        return;
    }
    QByteArray bytes;
    try {
        bytes = fileRead(path, true);
    } catch (const QString& error) {
        showErrorMessage(error);
        return;
    }
    SlicerParams profile(bytes);
    confirmForeignScript(profile, name);
    storeSlicerPreset(name, profile, overwrite, true);
    showFrmSlicer();
}

void FrmMain::loadGCodePreset(const QByteArray& bytes)
{
    SlicerParams profile(bytes);
    const QString name = tr("Loaded GCode Preset");
    confirmForeignScript(profile, name);
    storeSlicerPreset(name, profile, true, true);
}

void FrmMain::removeSlicerPreset(const QString& name)
{
    SlicerPresetsManager::instance().remove(name);
    SlicerPresetsManager::instance().save();
    iniSaveIfChanged();
}
