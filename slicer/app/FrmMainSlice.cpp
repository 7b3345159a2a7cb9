// The main window's slicing: the two slicing dialogs in turn, the options dialog's printer taken over, and
// the window lent to the slicing screen, which runs the jobs and stores the presets from files.

#include "common/utils.h"
#include "slicer/app/FileDialog.h"
#include "slicer/app/FrmMain.h"
#include "slicer/app/Translator.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/dialogs/FrmSlicerSimple.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/viewer/GlViewer.h"

#include <QScopeGuard>
#include <QTimer>

#include <memory>
#include <utility>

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
    FrmSlicer::Window services;
    services.printerIsDualHead = [this] { return m_currentPrinterPreset.dualExtruder; };
    services.pillarProject = [&pillarScene] { return &pillarScene; };
    services.mainWindow = [this] { return static_cast<QWidget*>(this); };
    // The hint files follow the language of the run.
    services.hintLanguage = multilangCurrentLang;
    // The preview view shows the scene, acceleration, environment map and printer picture of this window.
    services.preview = {[this] { return &project; }, [this] { return options.accelSettings(); },
        [this] { return options.GCodeEnvMap(); }, [this] { return printerIcon(); }};
    // Preset row: the scene's name and the shared file dialogs of slicer presets.
    services.defaultModelName = [this] { return defaultModelName(); };
    services.openPresetFile = [] { return fileDialog.open(ftSlicerPreset, false) ? fileDialog.fileName : QString(); };
    services.savePresetFile = [](const QString& proposal) {
        return fileDialog.save(ftSlicerPreset, proposal) ? fileDialog.fileName : QString();
    };
    const auto unhook = qScopeGuard([] { FrmSlicer::instance = nullptr; });
    FrmSlicer dialog(nullptr, std::move(services));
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
    dialog->dualMode = m_currentPrinterPreset.dualMode;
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

// ---- Options ----

void FrmMain::showDualMode() { setEditMode(emDual, true); }

void FrmMain::showOptions()
{
    if (options.exec() == QDialog::Accepted) {
        objectPanels.takePrinter(options.printerPreset());
        btnSys.updateTooltips(options);
        updateParkingX();
    }
    if (!options.printerPresetValue("DualExtruder").toBool() && viewer->editMode == emDual)
        setEditMode(emSelect, true);
    clipPlaneSettingsAdjust();
}

// ---- One job and the presets: the slicing screen's ----

std::function<void(int)> FrmMain::progressFunction() { return sliceScreen.progressFunction(); }
void FrmMain::prepareGCodeViewerForSlicing() { sliceScreen.prepareGCodeViewerForSlicing(); }
void FrmMain::sliceBackground()
{
    // Refused before the question: a job under way has nothing edited to ask about.
    if (refuseDuringJob("sliceBackground") || keepEditedGCode())
        return;
    sliceScreen.sliceJob(SlicerPresetsManager::instance().mCurrent.params, true);
}

void FrmMain::sliceBackground(const SlicerParams& profile)
{
    const QString why = sliceScreen.sliceJob(profile, false);
    if (!why.isEmpty())
        raiseError(why);
}

void FrmMain::cancelSliceBackground() { sliceScreen.cancelSliceBackground(); }

void FrmMain::storeSlicerPreset(QString name, const SlicerParams& profile, bool overwrite, bool select)
{
    sliceScreen.storeSlicerPreset(std::move(name), profile, overwrite, select);
}

void FrmMain::importSettings(const QString& path)
{
    // The user sees the imported preset at once, in the dialog used last.
    if (sliceScreen.importSettings(path))
        showFrmSlicer();
}

void FrmMain::loadGCodePreset(const QByteArray& bytes) { sliceScreen.loadGCodePreset(bytes); }
void FrmMain::removeSlicerPreset(const QString& name) { sliceScreen.removeSlicerPreset(name); }

std::unique_ptr<SliceScreen::Window> FrmMain::sliceScreenWindow()
{
    class Lent : public SliceScreen::Window
    {
    public:
        explicit Lent(FrmMain& w)
            : w(w)
        {
        }
        bool refuseDuringJob(const char* what) override { return w.refuseDuringJob(what); }
        void showGCodeScreen() override { w.setEditMode(emGCode, true); }
        void finishScreenSlide() override { w.finishScreenSlide(); }
        void disableUI() override { w.disableUI(); }
        void enableUI() override { w.enableUI(); }
        void repaintView(bool now) override
        {
            if (!w.viewer || !w.viewer->paintBox)
                return;
            if (now) {
                // Qt may pass over a repaint of the view (its last frame's composition still pending) and leave
                // it queued: the queue's paint then comes now, before the work that asked for the frame.
                const int before = w.viewer->framesDrawn;
                w.viewer->paintBox->repaint();
                if (w.viewer->framesDrawn == before)
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            } else {
                w.viewer->paintBox->update();
            }
        }
        int framesDrawn() const override
        {
            return w.viewer && w.viewer->paintBox && w.viewer->paintBox->isVisible() ? w.viewer->framesDrawn : -1;
        }
        void labelSliceButtons(bool slicing) override
        {
            for (Btn* b : w.btnSys.sliceButtons)
                if (b) {
                    b->label = slicing ? QObject::tr("Cancel...") : QObject::tr("Slice...");
                    b->enabled = true;
                }
        }

    private:
        FrmMain& w;
    };
    return std::make_unique<Lent>(*this);
}
