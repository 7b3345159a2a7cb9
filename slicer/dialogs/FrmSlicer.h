#pragma once

#include "slicer/params/SlicerParams.h"
#include "slicer/previews/ZVPreviewGLWidget.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <vector>

class QSpinBox;
class QTimer;
class SliceScene;
class ZVPresetWidget;

namespace Ui {
class FrmSlicer;
}

// The expert slicing settings dialog: every slicing setting on six pages beside the preview-and-hint pane.
// The main window runs it modally; Accepted means "slice now", Rejected with basicSettingsRequested set means
// "open the easy dialog instead".
class FrmSlicer : public QDialog
{
    Q_OBJECT

public:
    // What the dialog asks of the window that runs it. An unset entry gives the fallback named with it.
    struct Window
    {
        std::function<bool()> printerIsDualHead; // the printer that applies has two heads; unset: one head
        std::function<const SliceScene*()> pillarProject; // the prime pillar is placed around it; unset: none
        std::function<QWidget*()> mainWindow; // the dialog is centred on it after its first sizing
        // The scene's default name, proposed for a preset stored from a reserved one; unset: "noname".
        std::function<QString()> defaultModelName;
        // The preset file dialogs: the chosen path, empty when cancelled. Unset, the common dialogs run.
        std::function<QString()> openPresetFile;
        std::function<QString(const QString& proposal)> savePresetFile;
        // Handed to the preview pane and its view when the dialog is made: the language id of the hint
        // files (unset: none, the pane treats the program as English) and what the view shows of the window.
        std::function<QString()> hintLanguage;
        ZVPreviewGLWidget::Shell preview;
    };

    // The window's entries are read from the constructor on (the head count and the pillar's scene by it).
    explicit FrmSlicer(QWidget* parent = nullptr, Window host = Window());
    ~FrmSlicer() override;

    // The dialog being run; the main window sets it just before exec(). Cleared when that dialog goes, so
    // the preview pane never reaches a destroyed dialog.
    static FrmSlicer* instance;

    Window services; // of the window that runs the dialog (QWidget::window is another thing)

    // Rescales the raft with the nozzle: the first layer, its raise and the built-in raft tables' layer
    // heights follow the extrusion width, always from the default values, so changes never compound.
    struct AutoRaftRaft
    {
        double baseNozzleWidth = 0.4;
        double baseFirstLayerHeight = 0.2;
        double baseRaiseFirstObjectLayer = 0.25;
        ZVPresetWidget* raftPresetWidget = nullptr;
        Ui::FrmSlicer* form = nullptr;

        void init(Ui::FrmSlicer* ui);
        void initBaseValues();
        void updateRaftSettingsForNewNozzleWidth(double width);
        void updateDefaults(double ratio, const QString& presetName, const QByteArray& tableText);
    };

    // The built-in raft tables as stored (no blanks).
    static QByteArray raftTablePLA();
    static QByteArray raftTableABS();

    Ui::FrmSlicer* ui = nullptr;
    AutoRaftRaft autoRaft;
    // Set when the user asked for the easy dialog; read by the main window after the dialog has closed.
    bool basicSettingsRequested = false;
    bool hShellLocked = true; // top and bottom shell counts move together
    bool handVShellsLocked = true; // horizontal and vertical shell thickness move together
    bool updatingThreadOptions = false;

    // ---- Binding ----
    // Shows a profile; no rule, store update or preview runs while the widgets take it.
    void setParams(const SlicerParams& params);
    // The shown settings over the profile last shown, so settings without a widget keep their values.
    SlicerParams getParams() const;
    // The keys carried by a widget, in profile order.
    static QStringList boundKeys();
    void fillRaftTable(const QByteArray& table);
    QByteArray readRaftTable() const;

    // ---- Dialog ----
    void setVisible(bool visible) override;
    void updateUI();
    void updatePresetListUI();
    void iniSave();
    void updatePreview() const;
    void setSize();
    void setLoadPresetEnabled(bool enabled);
    void turnOffVaseMode();
    void updatePillarLoopCount();
    // Each count's unit in the form its number asks for ("1 петля", "2 петли", "5 петель"). The counts' own
    // change signals do it for the user's edits; a profile shown, or a rule applied, with the signals
    // blocked calls it.
    void refreshCountUnits();

    // ---- The preset row ----
    // Each returns false when the user cancelled; the action that called it then ends.
    bool enforcePresetSaveOrDiscard();
    bool sanitizePresetName(QString& name);
    bool storeCurrentPresetAs(bool select);
    void storeCurrentPreset();
    void storePresetAndSelect(QString name, const SlicerParams& params);
    void deleteCurrentPreset();
    void discardCurrentPresetChanges();
    void importPreset();
    void importPresetFile(const QString& path);
    void exportCurrentPreset();
    QString draggedPresetFile; // the one preset file being dragged over the dialog

public Q_SLOTS:
    void on_cbPreset_currentTextChanged(const QString& text);
    void on_bLoadPreset_clicked();
    void on_bSavePreset_clicked();
    void on_bDeletePreset_clicked();
    void on_bLoadDefaults_clicked();
    void on_bImportPreset_clicked();
    void on_bExportPreset_clicked();

    void on_timer();
    void deactivateExpansion();
    void on_bSlice_clicked();
    void on_bBasicSettings_clicked();
    void on_tabWidget_currentChanged(int index);
    void on_seMaxCores_valueChanged(int value);
    void on_cbThreadPriority_currentIndexChanged(int index);

    // Raft table and presets
    void on_bRaftInsertBefore_clicked();
    void on_bRaftInsertAfter_clicked();
    void on_bRaftDelete_clicked();
    void on_bLoadExampleRaftTable_clicked() { }
    void onLoadRaftPLA();
    void onLoadRaftPbABS();

    // Rules between settings
    void on_gbSkirtEnable_clicked(bool checked);
    void on_gbBrimEnable_clicked(bool checked);
    void on_gbRaftEnable_clicked(bool checked);
    void on_bHShellLock_clicked();
    void on_bHandVShellsLock_clicked();
    void on_seLayerHeight_valueChanged(double h);
    void on_seExtrusionWidth_valueChanged(double w);
    void on_gbVaseMode_toggled(bool on);
    void on_chSpiralize_toggled(bool on);
    void on_chAlternatingLoopDir_toggled(bool on);
    void on_seVShellCnt_valueChanged(int n);
    void on_seHShellCnt_valueChanged(int n);
    void on_seHShellCntBottom_valueChanged(int n);
    void on_gbInfillEnabled_clicked(bool checked);
    void on_seLeadInLen_valueChanged(double x);
    void on_seLeadOutLen_valueChanged(double x);
    void on_seWeightFacingTowardsSource_valueChanged(double x);
    void on_seWeightProperCornerAngle_valueChanged(double x);
    void on_seWeightNearToPreviousPoint_valueChanged(double x);
    void on_chAvoidThresholdEnabled_toggled(bool on);
    void on_cbInfillType_currentIndexChanged(int i);
    void on_sePillarFilamentLength_valueChanged(double) { updatePillarLoopCount(); }
    void on_sePillarSize_valueChanged(double) { updatePillarLoopCount(); }
    void on_sePillarExtrusionMult_valueChanged(double) { updatePillarLoopCount(); }
    void on_cbPillarShape_currentIndexChanged(int) { updatePillarLoopCount(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void loadRaftPreset(const QString& name);
    void selectRaftPreset(const QString& name);
    void shellLockTick();
    QString presetNameProposal() const; // for store as and export
    void leave(); // the one hand-back of the pane's state on every way out
    void withWatchedBlocked(const std::function<void()>& change);

    struct CountUnit
    {
        QSpinBox* spin;
        std::function<QString(int)> unit; // the unit after that count
        void refresh() const;
    };
    std::vector<CountUnit> countUnits;
    SlicerParams shown; // the profile last shown
    QTimer* timer = nullptr;
    bool paneStored = false;
    // A shell field drives the coupling only after the user changed it while it had the focus.
    QWidget* editedShellField = nullptr;
    bool couplePending = false; // the thickness lock was just clicked on
};
