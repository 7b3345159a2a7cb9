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
#include <QThread>
#include <QVariant>

class ZVPresetTable;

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

    // ---- G-code files and slicing threads ----
    // The i-th entry of the G-code extension list ("gcode; gco": ";" separated, trimmed) with a leading
    // "."; empty when missing or blank. The first one names saved and handed-over G-code.
    QString gcodeExt(int i) const;
    QString gcodeExts() const; // every extension with its dot, "|" separated
    QThread::Priority threadPriority() const; // High when the priority option is "High"

    // The key text bound to a command; empty when the command has none.
    QString shortcuts(const QString& command) const { return keys.value(command); }
    void setShortcut(const QString& command, const QString& key) { keys[command] = key; }
    void setGLInformation(const QString& text) { glInformation = text; }
    QString glInformationText() const { return glInformation; }
    ZVPresetTable* toolHeadColorEditTable() { return toolHeadColors; }

    // Set by the dialog's "check for updates now" and by its change check; the main window's tick reads
    // and clears them.
    bool updateCheckRequested = false;
    bool repaintRequested = false;

private:
    PrinterPreset printer;
    QString icon = "zv_logo_small.png";
    QHash<QString, QString> keys;
    QString glInformation;
    ZVPresetTable* toolHeadColors; // child of the dialog
};

// The built-in default printer: 250 x 200 x 200 mm, origin at the front left, X offset 5 mm, one head.
PrinterPreset defaultPrinterPreset();

extern FrmOptions* frmOptions; // the one dialog while it exists
