// The "Printer" tab: the printer presets and the record the main window prints for.

#include "slicer/options/FrmOptions.h"

#include "slicer/options/ZVPresetWidget.h"
#include "ui_FrmOptions.h"

#include <cmath>

namespace {

using DT = ZVPresetWidget::VariableType;

const char kOldHeader[] = "G28 X0 Y0\r\nG28 Z0";

// The preset widget keeps the start and end G-code with CR LF line ends, as the stored presets hold them.
QString storedText(QString text) { return text.replace('\n', "\r\n"); }

struct BuiltInPrinter
{
    const char* name;
    int width, height, depth; // 0: the default printer's
    float xOfs; // 0: the declared default
    float oldXOfs;
    bool dual;
    int offset;
    const char* icon;
    const char* oldFooter;
};

const BuiltInPrinter kBuiltIns[] = {
    {"Orvex", 0, 0, 0, 0, 0, false, 0, "ox_logo_small.png", "G0 X0 Y0 F7200"},
    {"Orvex Mira", 250, 200, 200, 0, 0, false, 0, "oxm_logo_small.png", "G0 X0 Y0 F7200"},
    {"Orvex Tessa", 250, 200, 200, 0, 0, false, 0, "oxt_logo_small.png", "G0 X0 Y0 F7200"},
    {"Orvex Grand", 300, 440, 200, 12.5f, 5, false, 0, "oxg_logo_small.png", "G0 X0 Y0 F7200"},
    {"Orvex Vanta", 374, 250, 250, 8, 5, true, 52, "oxv_logo_small.png", "G28 X0 Y0"},
};

} // namespace

void FrmOptions::setUpPrinterPresets()
{
    ZVPresetWidget* w = ui->PrinterPreset;
    w->settingsKey = "PrinterPresets";
    ZVPresetWidget::presetWidgets[w->settingsKey] = w;
    w->addVariable(DT::dtCombo, "WidthOrigin", 0, nullptr, "0=Left|1=Center|2=Right");
    w->addVariable(DT::dtCombo, "DepthOrigin", 0, nullptr, "0=Front|1=Center|2=Back");
    w->addVariable(DT::dtCombo, "WidthDirection", 0, nullptr, "0=Left to Right|1=Right to Left");
    w->addVariable(DT::dtCombo, "DepthDirection", 0, nullptr, "0=Front to Back|1=Back to Front");
    // The declared values are the default printer's: the "Orvex" and the command-line slicer print for it.
    w->addVariable(DT::dtInt, "Width", DefaultPrinter::width, nullptr, "", " mm", 1, 0, 10000);
    w->addVariable(DT::dtInt, "Depth", DefaultPrinter::depth, nullptr, "", " mm", 1, 0, 10000);
    w->addVariable(DT::dtInt, "Height", DefaultPrinter::height, nullptr, "", " mm", 1, 0, 10000);
    w->addVariable(DT::dtInt, "XOfs", DefaultPrinter::xOfs, nullptr, "", " mm", 1, -100, 100);
    w->addVariable(DT::dtInt, "YOfs", DefaultPrinter::yOfs, nullptr, "", " mm", 1, -100, 100);
    w->addVariable(DT::dtBool, "CircularPlatform", false);
    w->addVariable(DT::dtBool, "DualExtruder", false);
    w->addVariable(DT::dtInt, "Offset", 0, nullptr, "", " mm", 1, 0, 1000);
    w->addVariable(DT::dtText, "Icon", "zv_logo_small.png");
    // A printer the dialog makes without stored texts (none readable, or an older store without them) homes
    // and lifts as every built-in printer does.
    const QString header = storedText(PrinterPreset::defaultHeader());
    const QString footer = storedText(PrinterPreset::defaultFooter());
    w->addVariable(DT::dtText, "PrinterHeader", header);
    w->addVariable(DT::dtText, "PrinterFooter", footer);
    // So does an imported file without them: the blocks shown (an empty pair of another printer) are no part of it.
    w->defaultWhenImportLacks("PrinterHeader");
    w->defaultWhenImportLacks("PrinterFooter");
    w->forceDefaultOnStore("Icon");
    for (const BuiltInPrinter& p : kBuiltIns) {
        w->setInDefaultPreset(p.name, "Width", p.width != 0 ? p.width : DefaultPrinter::width);
        w->setInDefaultPreset(p.name, "Height", p.height != 0 ? p.height : DefaultPrinter::height);
        w->setInDefaultPreset(p.name, "Depth", p.depth != 0 ? p.depth : DefaultPrinter::depth);
        if (p.xOfs != 0) {
            // 12.5 is kept as the single-precision value stored presets were written with.
            const QVariant x = p.xOfs == std::floor(p.xOfs) ? QVariant(int(p.xOfs)) : QVariant(p.xOfs);
            w->setInDefaultPreset(p.name, "XOfs", x, int(p.oldXOfs));
        }
        if (p.dual) {
            w->setInDefaultPreset(p.name, "DualExtruder", true);
            w->setInDefaultPreset(p.name, "Offset", p.offset);
        }
        w->setInDefaultPreset(p.name, "Icon", p.icon);
        w->setInDefaultPreset(p.name, "PrinterHeader", header, kOldHeader);
        w->setInDefaultPreset(p.name, "PrinterFooter", footer, p.oldFooter);
    }
    w->init("zvpp", "Default", QString(), QString());
}

ZVPresetWidget* FrmOptions::printerPresets() const { return ui->PrinterPreset; }

PrinterPreset FrmOptions::printerPreset() const
{
    PrinterPreset p;
    p.width = float(ui->seWidth->value());
    p.height = float(ui->seHeight->value());
    p.depth = float(ui->seDepth->value());
    p.setOrigin(ui->cbWidthOrigin->currentIndex(), ui->cbDepthOrigin->currentIndex(),
        ui->cbWidthDirection->currentIndex(), ui->cbDepthDirection->currentIndex(), ui->seXOfs->value(),
        ui->seYOfs->value());
    p.circularPlatform = ui->chCircularPlatform->isChecked();
    p.dualExtruder = ui->chDualExtruder->isChecked();
    p.headOffsetX = float(ui->seOffset->value());
    p.headOffsetY = 0;
    p.dualMode = 0;
    p.parallelDistance = 0;
    p.printerHeader = ui->tbPrinterHeader->toPlainText();
    p.printerFooter = ui->tbPrinterFooter->toPlainText();
    return p;
}

QVariant FrmOptions::printerPresetValue(const QString& name) const { return ui->PrinterPreset->get(name); }

QString FrmOptions::printerIcon() const { return printerPresetValue("Icon").toString().remove("_small"); }

void FrmOptions::setPrinterPreset(const PrinterPreset& preset, const QString& icon)
{
    // The origin indexes and offsets that give the record's origin back: the offsets are relative to the
    // front-left corner with the record's directions.
    const int widthDirection = preset.widthDirection < 0 ? 1 : 0;
    const int depthDirection = preset.depthDirection > 0 ? 1 : 0;
    const double xOfs = -double(preset.originX) / double(preset.widthDirection == 0 ? 1 : preset.widthDirection);
    const double yOfs = -(double(preset.originY) - double(preset.depth))
        / double(preset.depthDirection == 0 ? -1 : preset.depthDirection);
    ZVPresetWidget* w = ui->PrinterPreset;
    const QVariantMap values {{"WidthOrigin", 0}, {"DepthOrigin", 0}, {"WidthDirection", widthDirection},
        {"DepthDirection", depthDirection}, {"Width", int(preset.width)}, {"Depth", int(preset.depth)},
        {"Height", int(preset.height)}, {"XOfs", xOfs}, {"YOfs", yOfs}, {"CircularPlatform", preset.circularPlatform},
        {"DualExtruder", preset.dualExtruder}, {"Offset", int(preset.headOffsetX)},
        {"PrinterHeader", preset.printerHeader}, {"PrinterFooter", preset.printerFooter}};
    for (auto v = values.cbegin(); v != values.cend(); ++v)
        w->set(v.key(), v.value(), true, false);
    if (!icon.isEmpty())
        w->set("Icon", icon, true, false);
}

// ---- Origin ----

void FrmOptions::setOrigin(int code) const
{
    ZVPresetWidget* w = ui->PrinterPreset;
    w->updateVariable("WidthDirection", (code >> 12) & 15);
    w->updateVariable("WidthOrigin", (code >> 8) & 15);
    w->updateVariable("DepthDirection", (code >> 4) & 15);
    w->updateVariable("DepthOrigin", code & 15);
}

int FrmOptions::getOrigin() const
{
    return 4096 * ui->cbWidthDirection->currentIndex() + 256 * ui->cbWidthOrigin->currentIndex()
        + 16 * ui->cbDepthDirection->currentIndex() + ui->cbDepthOrigin->currentIndex();
}

void FrmOptions::on_bOriginFrontLeft_clicked() { setOrigin(0); }
void FrmOptions::on_bOriginCenter_clicked() { setOrigin(257); }

void FrmOptions::updateOriginOnBed() const
{
    // The label halves in whole numbers, so an odd width shows the lower half.
    const double x = ui->seXOfs->value() + (ui->seWidth->value() * ui->cbWidthOrigin->currentIndex()) / 2;
    const double y = ui->seYOfs->value() + (ui->seDepth->value() * ui->cbDepthOrigin->currentIndex()) / 2;
    ui->lbOrigoOnBed->setText(tr("0,0 position on bed is at ") + "[X" + QString::number(float(x), 'g', 6) + " Y"
        + QString::number(float(y), 'g', 6) + "]");
}
