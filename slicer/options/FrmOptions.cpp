#include "slicer/options/FrmOptions.h"

#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/options/ZVPresetTable.h"

#include <QJsonDocument>
#include <QJsonObject>

FrmOptions* frmOptions = nullptr;

namespace {

QString key(const char* control) { return QStringLiteral("FrmOptions.") + QLatin1String(control); }
bool checked(const char* control, bool defaultValue) { return iniRead(key(control), defaultValue ? 1 : 0) != 0; }
QString text(const char* control, const QString& defaultValue) { return iniRead(key(control), defaultValue); }

} // namespace

PrinterPreset defaultPrinterPreset()
{
    PrinterPreset p;
    p.width = 250;
    p.height = 200;
    p.depth = 200;
    p.setOrigin(0, 0, 0, 0, 5, 0);
    p.printerHeader = "G28 X Y ; home horizontally\nG28 Z ; home vertically";
    p.printerFooter = "G91\nG0 E-1 F2400 ; retract 1mm\nG0 Z1 F2400 ; lift Z 1mm\nG90\nG28 X Y ; home horizontally";
    return p;
}

FrmOptions::FrmOptions(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint)
    , printer(defaultPrinterPreset())
    , toolHeadColors(new ZVPresetTable(this))
{
    setObjectName("FrmOptions");
    setWindowTitle(tr("Options"));
    frmOptions = this;
}

FrmOptions::~FrmOptions()
{
    if (hidLoaded)
        storeHidSettings();
    if (frmOptions == this)
        frmOptions = nullptr;
}

int FrmOptions::exec() { return QDialog::Accepted; }

QVariant FrmOptions::printerPresetValue(const QString& name) const
{
    if (name == "DualExtruder")
        return printer.dualExtruder;
    if (name == "CircularPlatform")
        return printer.circularPlatform;
    if (name == "Width")
        return printer.width;
    if (name == "Depth")
        return printer.depth;
    if (name == "Height")
        return printer.height;
    if (name == "XOfs")
        return printer.xOfs;
    if (name == "YOfs")
        return printer.yOfs;
    if (name == "Offset")
        return printer.headOffsetX;
    if (name == "Icon")
        return icon;
    if (name == "PrinterHeader")
        return printer.printerHeader;
    if (name == "PrinterFooter")
        return printer.printerFooter;
    return QVariant();
}

QString FrmOptions::printerIcon() const
{
    // Without the printer's picture among the resources the view shows its own logo.
    const QString large = QString(icon).remove("_small");
    return fileExists(resFileName(large)) ? large : QString();
}

void FrmOptions::setPrinterPreset(const PrinterPreset& preset, const QString& iconName)
{
    printer = preset;
    if (!iconName.isEmpty())
        icon = iconName;
}

AccelSettings FrmOptions::accelSettings() const
{
    AccelSettings a;
    a.enabled = checked("chAccelEnable", false);
    a.maxAccel = float(iniRead(key("seAccelMax"), 800.0));
    a.cornerCoef = float(iniRead(key("seAccelCornerCoef"), 4.0));
    a.minSpeed = float(iniRead(key("seAccelMinSpeed"), 10.0));
    a.timeStep = float(iniRead(key("seAccelTimeStep"), 40.0));
    return a;
}

int FrmOptions::maxCores() const { return qBound(1, iniRead(key("seMaxCores"), 64), 99); }
bool FrmOptions::ignoreUnknownGCode() const { return checked("chIgnoreUnknownGCode", false); }
bool FrmOptions::checkForUpdatesOnStartup() const { return checked("chCheckForUpdatesOnStartup", false); }
void FrmOptions::setCheckForUpdatesOnStartup(bool on) const { iniWrite(key("chCheckForUpdatesOnStartup"), on ? 1 : 0); }
bool FrmOptions::shareUsageStats() const { return checked("chShareUsageStats", true); }
bool FrmOptions::EditorDisableGCodeWarning() const { return checked("chDisableGCodeWarning", false); }
void FrmOptions::setEditorDisableGCodeWarning(bool on) const { iniWrite(key("chDisableGCodeWarning"), on ? 1 : 0); }

int FrmOptions::EditorPanelAlignment() const
{
    const QString item = text("cbEditorPanelAlignment", "Center");
    return item == "Left" ? 0 : item == "Right" ? 2 : 1;
}

bool FrmOptions::EditorPanelAutoHide() const { return checked("chEditorPanelAutoHide", false); }
bool FrmOptions::ShowBackFaces() const { return checked("chShowBackFaces", true); }
bool FrmOptions::EditorEnvMap() const { return checked("chEditorEnvMap", true); }
bool FrmOptions::GCodeEnvMap() const { return checked("chGCodeEnvMap", false); }
bool FrmOptions::zuzorShader() const { return checked("chZuzorShader", false); }
bool FrmOptions::TransparentObjects() const { return checked("chTransparentObjects", false); }

float FrmOptions::OutsideMarkWidth() const
{
    return float(qBound(0, iniRead(key("slOutsideMarkWidth"), 250), 1000)) / 1000.0f;
}

QString FrmOptions::filamentPrices() const { return text("eFilamentPrices", "PLA=0.091; ABS=0.075; PVA=0.15"); }
QString FrmOptions::gcodeFileNamePrefix() const { return text("eGCodeFileNamePrefix", QString()); }
QString FrmOptions::gcodeFileNameSuffix() const { return text("eGCodeFileNameSuffix", QString()); }
bool FrmOptions::useDifferentPaths() const { return checked("chUseDifferentPaths", true); }

// ---- Keyboard commands ----

QStringList keyListFromText(const QString& text) { return QString(text).remove(' ').split(',', Qt::SkipEmptyParts); }

QString keyListDisplayText(const QStringList& keys) { return keys.join("; "); }
QString keyListStoredText(const QStringList& keys) { return keys.join(','); }

void FrmOptions::addHidLabel(const QString&, const QString& caption)
{
    hidRowList.append({QString(), caption, {}, {}});
}

void FrmOptions::addHidField(const QString& id, const QString& caption, const QByteArray& defaultKeys,
    std::function<void()> action, std::function<bool()> enabled)
{
    const QStringList keys = keyListFromText(QString::fromLatin1(defaultKeys));
    hidRowList.append({id, caption, keys, keys});
    keyCommands.insert(id, KeyCommand {id, std::move(action), std::move(enabled)});
}

const FrmOptions::HidRow* FrmOptions::hidRow(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    for (const HidRow& row : hidRowList)
        if (row.id == id)
            return &row;
    return nullptr;
}

void FrmOptions::loadHidSettings()
{
    if (hidLoaded)
        return;
    hidLoaded = true;
    const QByteArray stored = theSettings.value("keyboardPresets", "").toByteArray();
    if (stored.isEmpty())
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(stored);
    if (!doc.isObject())
        return;
    const QJsonObject presets = doc.object();
    for (HidRow& row : hidRowList) {
        if (row.id.isEmpty() || !presets.contains(row.id))
            continue;
        // A value that is no text (hand-edited) reads as its text where it has one and is skipped
        // otherwise, so that it cannot silently unbind the command.
        const QJsonValue v = presets.value(row.id);
        if (v.isString())
            row.keys = keyListFromText(v.toString());
        else if (v.isDouble())
            row.keys = keyListFromText(v.toVariant().toString());
    }
}

void FrmOptions::storeHidSettings() const
{
    QJsonObject presets;
    for (const HidRow& row : hidRowList)
        if (!row.id.isEmpty())
            presets.insert(row.id, keyListStoredText(row.keys));
    theSettings.setValue("keyboardPresets", QJsonDocument(presets).toJson(), false);
}

bool FrmOptions::processKeyCommands(const QString& keyString)
{
    if (keyString.isEmpty())
        return false;
    for (const HidRow& row : hidRowList) {
        if (row.id.isEmpty() || !row.keys.contains(keyString))
            continue;
        const auto it = keyCommands.constFind(row.id);
        if (it == keyCommands.constEnd() || (it->enabled && !it->enabled()))
            return false;
        if (it->action)
            it->action();
        return true;
    }
    return false;
}

QString FrmOptions::shortcuts(const QString& id) const
{
    const HidRow* row = hidRow(id);
    return row ? keyListStoredText(row->keys) : QString();
}

QString FrmOptions::hidFieldText(const QString& id) const
{
    const HidRow* row = hidRow(id);
    return row ? keyListDisplayText(row->keys) : QString();
}

bool FrmOptions::setShortcut(const QString& id, const QString& keys)
{
    for (HidRow& row : hidRowList) {
        if (!id.isEmpty() && row.id == id) {
            row.keys = keyListFromText(keys);
            return true;
        }
    }
    return false;
}

void FrmOptions::resetHidDefaults()
{
    for (HidRow& row : hidRowList)
        row.keys = row.defaults;
}
