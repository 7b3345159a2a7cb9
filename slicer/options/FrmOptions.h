#pragma once
// The options dialog as the main window and the 3D view read it. Until the dialog itself is built, every
// getter answers the value stored under "FrmOptions.<control>" in the form state, or the dialog's default
// for that control; the setters store there. The printer is the built-in default printer unless a caller
// sets another one. The dialog shows nothing yet: exec() accepts at once.

#include "common/accel.h"
#include "slicer/params/PrinterPreset.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class ZVPresetTable;

// ---- Keyboard commands: binding texts ----
// A key string is the portable text of one key sequence ("Ctrl+Shift+O", "Num7"), compared exactly. A
// list of them is shown joined by "; " and stored and exchanged joined by ",". Reading a binding text
// drops every blank and splits at ","; empty parts vanish, so an empty text is an empty list.
QStringList keyListFromText(const QString& text);
QString keyListDisplayText(const QStringList& keys); // "4; Ctrl+P"
QString keyListStoredText(const QStringList& keys); // "4,Ctrl+P"

// One registered keyboard command.
struct KeyCommand
{
    QString id;
    std::function<void()> action;
    std::function<bool()> enabled; // the command runs only while this holds
};

class FrmOptions : public QDialog
{
    Q_OBJECT
public:
    explicit FrmOptions(QWidget* parent = nullptr);
    ~FrmOptions() override;

    int exec() override; // always accepted, as the dialog's reject accepts too

    // ---- Printer ----
    PrinterPreset printerPreset() const { return printer; }
    // One variable of the current printer by name ("DualExtruder", "Width", ...); empty when unknown.
    QVariant printerPresetValue(const QString& name) const;
    QString printerIcon() const; // the large logo's file name
    void setPrinterPreset(const PrinterPreset& preset, const QString& icon = QString());

    // ---- Stored options ----
    AccelSettings accelSettings() const;
    int maxCores() const;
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
    float RemainingAlpha() const { return 0.15f; }
    QString filamentPrices() const;
    QString gcodeFileNamePrefix() const;
    QString gcodeFileNameSuffix() const;
    bool useDifferentPaths() const;

    void setGLInformation(const QString& text) { glInformation = text; }
    QString glInformationText() const { return glInformation; }
    ZVPresetTable* toolHeadColorEditTable() { return toolHeadColors; }

    // ---- Keyboard commands ----
    // The registry of commands in registration order (the order the shortcut editor shows them in), with
    // their bindings. Bindings are live: dispatch and shortcuts read them directly. Those loaded from the
    // settings store ("keyboardPresets") are written back when the dialog is destroyed.
    void addHidLabel(const QString& id, const QString& caption); // a section row; the id is not used
    // Registers a command bound to its default keys (a binding text, Latin-1). A second registration of
    // an id replaces its command and adds a second row.
    void addHidField(const QString& id, const QString& caption, const QByteArray& defaultKeys,
        std::function<void()> action, std::function<bool()> enabled);
    // Applies the stored bindings once; unreadable or empty stored text leaves the defaults in force.
    void loadHidSettings();
    // Runs the first-registered command bound to the key string when its enabled test passes; true when
    // it ran.
    bool processKeyCommands(const QString& keyString);
    // The keys of the first row with that id in stored form; empty when unbound or unknown.
    QString shortcuts(const QString& id) const;
    QString hidFieldText(const QString& id) const; // the same keys in display form
    // Rebinds a command from a binding text; false when no row has that id.
    bool setShortcut(const QString& id, const QString& keys);
    void resetHidDefaults(); // every command back to its default keys
    void storeHidSettings() const;

    struct HidRow
    {
        QString id; // empty for a section row
        QString caption;
        QStringList defaults;
        QStringList keys;
    };
    const QVector<HidRow>& hidRows() const { return hidRowList; }

    // Set by the dialog's "check for updates now" and by its change check; the main window's tick reads
    // and clears them.
    bool updateCheckRequested = false;
    bool repaintRequested = false;

private:
    PrinterPreset printer;
    QString icon = "zv_logo_small.png";
    QString glInformation;
    ZVPresetTable* toolHeadColors; // child of the dialog

    // ---- Keyboard commands ----
    const HidRow* hidRow(const QString& id) const; // the first command row with that id
    QVector<HidRow> hidRowList;
    QHash<QString, KeyCommand> keyCommands;
    bool hidLoaded = false; // loadHidSettings ran: only then are the bindings written back
};

// The built-in default printer: 250 x 200 x 200 mm, origin at the front left, X offset 5 mm, one head.
PrinterPreset defaultPrinterPreset();

extern FrmOptions* frmOptions; // the one dialog while it exists
