#pragma once
// The slicer's Options dialog: six tabs holding every preference that is not a slicing setting. It exists
// once per run (the main window owns it); the rest of the slicer asks its widgets through the getters, so
// a change is in force at the next query. There is no cancel: Escape and the close button accept too.
//
// The stored options are kept in the form state under "FrmOptions.<object name>" (a combo box as its item
// text, a check box as 1 or 0). They, the current tab, the keyboard bindings and the preset widgets are
// written and the settings file saved after each run of the dialog, so a later crash loses nothing, and
// once more when the dialog is destroyed.
//
// The dialog also holds the shortcut editor of the "Keyboard" tab, which edits the keyboard-command registry
// it is given (a dialog made without one keeps its own), the printer presets and the four G-code colour
// tables (clSegType, clToolHead, clExtrusionRate, clFeedRate). GUI thread only.

#include "common/accel.h"
#include "slicer/options/ZVHidContentWidget.h"
#include "slicer/params/PrinterPreset.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QScopedPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <QVector>

#include <functional>

namespace Ui {
class FrmOptions;
}
class QLineEdit;
class ZVPresetTable;
class ZVPresetWidget;

// The text of row index of a colour scale of count rows from min to max (count at least 2), in fixed
// notation: linear steps, or steps of equal ratio when logarithmic.
QString rateLabel(int index, bool logarithmic, float min, float max, int count, int decimals);

class FrmOptions : public QDialog
{
    Q_OBJECT
public:
    explicit FrmOptions(QWidget* parent = nullptr); // with a registry of its own on theSettings
    // The shortcut editor edits commands, which must outlive the dialog.
    explicit FrmOptions(CommandRegistry& commands, QWidget* parent = nullptr);
    ~FrmOptions() override; // writes the stored options once more

    // The stored-option widgets in the order they are read, written and hashed.
    QList<QWidget*> iniWidgets() const;
    // Writes the stored options, the current tab, the bindings and the preset widgets, and saves the file.
    void storeOptions();

    // Runs the modal dialog, then stores; shows the restart notices of a changed rendering API or font size.
    int exec() override;
    void reject() override; // accepts: closing never undoes a change
    void retranslate();
    void setProgramTitle(const QString& title); // shown on the "About" tab
    void queryFileAssociations() const { }

    // ---- Set by the owner ----
    // Answers the dialog while it runs modally (tests); unset leaves it to the user.
    std::function<void(FrmOptions&)> execHook;
    // Switches the interface language ("en", "hu", ...); unset, the language buttons do nothing.
    std::function<void(const QString&)> languageHook;
    // Gives each colour table these as its ZVPresetTable::languageHook and repaintHook; a colour import
    // repaints through the same hook. The tables drop them when the dialog goes.
    void setColorTableHooks(const std::function<QString()>& language, const std::function<void()>& repaint);

    // ---- Printer ----
    PrinterPreset printerPreset() const; // the widgets' values, unsaved edits included
    // One variable as the preset widget last applied it ("DualExtruder", "Width", ...); empty when unknown.
    QVariant printerPresetValue(const QString& name) const;
    QString printerIcon() const; // the large logo's file name: the "Icon" value without "_small"
    // Shows a printer record in the widgets (origin and directions from its origin and offsets).
    void setPrinterPreset(const PrinterPreset& preset, const QString& icon = QString());
    // Origin code: 4096 * width direction + 256 * width origin + 16 * depth direction + depth origin.
    void setOrigin(int code) const;
    int getOrigin() const;
    void updateOriginOnBed() const;
    ZVPresetWidget* printerPresets() const;

    // ---- Stored options ----
    AccelSettings accelSettings() const;
    int maxCores() const;
    void setMaxCores(int cores) const;
    bool ignoreUnknownGCode() const;
    bool checkForUpdatesOnStartup() const;
    void setCheckForUpdatesOnStartup(bool on) const;
    bool shareUsageStats() const;
    bool EditorDisableGCodeWarning() const;
    void setEditorDisableGCodeWarning(bool on) const;
    int EditorPanelAlignment() const; // 0 left, 1 centre, 2 right
    bool EditorPanelAutoHide() const;
    bool ShowBackFaces() const;
    bool EditorEnvMap() const;
    bool GCodeEnvMap() const;
    bool zuzorShader() const;
    bool TransparentObjects() const;
    float OutsideMarkWidth() const; // 0..1
    float RemainingAlpha() const { return remainingAlpha; }
    QString filamentPrices() const;
    QString gcodeFileNamePrefix() const;
    QString gcodeFileNameSuffix() const;
    bool useDifferentPaths() const;
    QThread::Priority threadPriority() const; // High only for "High"
    QStringList threadPriorityItems() const;
    int threadPriorityIdx() const;
    void setThreadPriorityIdx(int index) const;
    // The bytes up to the first zero byte, as UTF-8.
    void setGLInformation(const QByteArray& text);
    void setGLInformation(const QString& text) { setGLInformation(text.toUtf8()); }
    QString glInformationText() const;
    ZVPresetTable* toolHeadColorEditTable();

    // ---- G-code file names ----
    // The ";" separated extension list, each entry trimmed and empty parts dropped: "*.gcode *.gco".
    QString gcodeFilter() const;
    QString gcodeExts() const; // ".gcode|.gco"
    QString gcodeExt(int i) const; // ".gcode" for 0; empty when there is no entry i or it is blank
    QStringList getExtensionsToAssociate() const;
    void queryFileAssociations_gcode() const { }

    // ---- Change detection ----
    quint32 getConfigHash() const;
    void on_timer(); // every 15 ms: origin buttons, association button, change check every 1/30 s

    // ---- Colour tables ----
    void initSegTypeColorControls();
    void updateColorBuffers();
    void fillSegTypeColorEdits();
    void fillSegTypeColorEdit(QLineEdit* edit);
    // Colours along heat-palette row 3 or 5 (other rows write nothing); the flag has no effect.
    void fillPaletteBuffer(int row, quint32* values, int count, bool flag) const;
    // Colours of a legacy JSON object ("eSegTypeColor_Grayed": "505050", ...); text that is no JSON
    // object changes nothing.
    void importColorsFromJSON(const QByteArray& text, bool segTypesOnly);
    void updateSegTypeColorsFromControls();
    QString exportColorsText(); // the text "Save to Clipboard" puts there
    static const char* const defaultColors;

    // ---- Older version's presets ----
    // Merges the slicing presets of the former version's platform settings into the preset store under
    // unique names, saves it and returns how many arrived; -1 with the reason when nothing was readable.
    int importSlicerPresetsOf114(QString* error);
    QString presets114; // the text of the former version's "Presets"

    // ---- Keyboard commands: forwards to the registry the editor edits ----
    CommandRegistry& commands() const { return keyCommands; }
    // Registration order is the editor's row order. Bindings are live: dispatch and shortcuts read the rows.
    void addHidLabel(const QString& id, const QString& caption); // a section row; the id is not used
    // Registers a command bound to its default keys (a binding text, Latin-1). A second registration of
    // an id replaces its command and adds a second row.
    void addHidField(const QString& id, const QString& caption, const QByteArray& defaultKeys,
        std::function<void()> action, std::function<bool()> enabled);
    void loadHidSettings(); // once, after registration
    // Runs the first-registered command bound to the key string when its enabled test passes; true when
    // it ran.
    bool processKeyCommands(const QString& keyString);
    // Whether a command is bound to the key string (and, with enabledOnly, its enabled test passes now).
    bool hasKeyCommand(const QString& keyString, bool enabledOnly) const;
    QString shortcuts(const QString& id) const; // "4,Ctrl+P"; empty when unbound or unknown
    QString hidFieldText(const QString& id) const; // the field's text, "4; Ctrl+P"
    bool setShortcut(const QString& id, const QString& keys); // false when no row has that id
    void resetHidDefaults(); // "Reset to Factory Defaults"
    void storeHidSettings() const;
    ZVHidContentWidget* hidEditor() const { return hidContent; }

    struct HidRow
    {
        QString id; // empty for a section row
        QString caption;
        QStringList defaults;
        QStringList keys;
    };
    QVector<HidRow> hidRows() const;

    // Raised by "Check for updates now" and by the change check; the main window's tick reads and clears.
    bool updateCheckRequested = false;
    bool repaintRequested = false;

public Q_SLOTS:
    void setVisible(bool visible) override;

private Q_SLOTS:
    void on_bOk_clicked();
    void on_bCheckForUpdates_clicked();
    void on_bOriginFrontLeft_clicked();
    void on_bOriginCenter_clicked();
    void on_bAssociate_clicked();
    void on_pGCodeExtDefaults_clicked();
    void on_bSegTypeColorsExport_clicked();
    void on_bSegTypeColorsImport_clicked();
    void on_bSegTypeColorsDefaults_clicked();
    void on_eGCodeFilter_textChanged(const QString& text);
    void on_bImportSlicerPresetsOf114_clicked();
    void on_chIgnoreUnknownGCode_stateChanged(int state);
    void on_bLangEN_clicked();
    void on_bLangHU_clicked();
    void on_bLangES_clicked();
    void on_bLangTR_clicked();
    void on_bLangRU_clicked();
    void on_bLangDE_clicked();
    void on_lbIcon_clicked() { }

private:
    FrmOptions(CommandRegistry* commands, QWidget* parent);
    void setUpPrinterPresets();
    void setUpColorPresets();
    QString gcodeFilter_internal(bool withStar, QChar separator) const;
    QList<ZVPresetWidget*> presetWidgetList() const;
    void selectLanguage(const char* id) const;
    void fitPagesToContent();

    const float remainingAlpha = 0.15f;
    quint32 configHash = 0;
    QScopedPointer<CommandRegistry> ownKeyCommands; // when made without a registry
    CommandRegistry& keyCommands;
    QScopedPointer<Ui::FrmOptions> ui;
    ZVHidContentWidget* hidContent = nullptr;
    QElapsedTimer tickClock;
    float tickSeconds = 0;
    struct ColorEdit
    {
        QLineEdit* edit;
        quint32* entry;
    };
    QVector<ColorEdit> colorEdits;
    QVector<ZVPresetTable*> colorTables; // owned by their group boxes
    std::function<void()> repaintHook; // given to the colour tables; a colour import repaints through it too
};

extern FrmOptions* frmOptions; // the one dialog while it exists
