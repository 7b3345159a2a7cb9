/*
 * Turns heater targets and fan speeds picked in a pop-up into commands for the printer. The
 * constructor hides the rows this printer lacks and fills the boxes from the printer's current
 * values; after that the slots read the boxes when a button is clicked. Heater slots go through
 * sendTemp and fan slots through sendFan, which word the command by printer type and hardware
 * kind. An Off slot writes its box first and then runs the matching Set slot.
 */
#include "host/app/FrmThermo.h"

#include "common/guihelpers.h"
#include "host/app/FrmTweak.h"
#include "host/comm/cabstractprinter.h"
#include "host/comm/cwifiprinter.h"
#include "ui_FrmThermo.h"

#include <QTimer>

#include <cmath>

namespace {

// A target as the box shows it: truncated toward zero; a value that is no number shows 0.
int truncated(float v) { return std::isfinite(v) ? int(std::trunc(std::clamp(v, -1e6f, 1e6f))) : 0; }

} // namespace

// 50 % gives 127.5 and so 128, which fanPercentOfByte turns back into 50. The range is not checked
// here: the caller keeps percent within 0 to 100.
int fanByteOfPercent(int percent) { return int(std::lround(percent * 255.0 / 100.0)); }

int fanPercentOfByte(int value) { return int(std::lround(value * 100.0 / 255.0)); }

FrmThermo::FrmThermo(cAbstractPrinter* printer, QWidget* anchor)
    : QDialog(anchor, Qt::Popup)
    , ui(new Ui_FrmThermo)
    , mPrinter(printer)
    , mTimer(new QTimer(this))
{
    ui->setupUi(this);
    // A network printer loses both fan rows whatever its hardware kind, since sendFan sends it
    // nothing.
    if (qobject_cast<cWifiPrinter*>(printer)) {
        ui->fanFrame->hide();
        ui->fan1Frame->hide();
        ui->bypassGroupBox->hide();
        if (printer->mHwKind == 1)
            ui->T1TempFrame->hide();
        setGeometry(QRect(pos(), QSize(10, 10)));
    } else if (printer->mHwKind == 1) {
        ui->T1TempFrame->hide();
        ui->fan1Frame->hide();
        ui->bypassGroupBox->hide();
        setGeometry(QRect(pos(), QSize(10, 10)));
    }
    alignPopup(this, anchor);
    toControls();
    mTimer->setInterval(100);
    connect(mTimer, &QTimer::timeout, this, &FrmThermo::onTimer);
    mTimer->start();
    // Labels the fan buttons at once: their slots act on the label, and the first tick is 100 ms
    // away.
    onTimer();
    // The dialog filters its own events, so it sees Return before QDialog could click a default
    // button.
    installEventFilter(this);
}

FrmThermo::~FrmThermo()
{
    postMouseUp(parentWidget());
    delete ui;
}

void FrmThermo::toControls()
{
    const PrinterSimView sim = mPrinter->simView();
    ui->eBed->setValue(truncated(sim.bedTemp));
    ui->eHead->setValue(truncated(sim.headTemp));
    ui->eHead1->setValue(truncated(sim.head2Temp));
    ui->eFan->setValue(fanPercentOfByte(sim.fan));
}

void FrmThermo::onTimer()
{
    ui->bFanOff->setText(ui->eFan->value() > 0 ? "Off" : "On");
    ui->bFan1Off->setText(ui->eFan1->value() > 0 ? "Off" : "On");
}

bool FrmThermo::eventFilter(QObject* watched, QEvent* event)
{
    if (!isReturnPress(event))
        return false;
    if (ui->eBed->hasFocus())
        ui->bBedSet->click();
    else if (ui->eHead->hasFocus())
        ui->bHeadSet->click();
    else if (ui->eFan->hasFocus())
        ui->bFanSet->click();
    else
        return false;
    return true;
}

// A head of -1 stands for the bed and adds no T. Head 0 at 210 becomes "M104 S210 T0", or "M104
// S210" on hardware kind 1; a network printer gets WC_HEADON with "#HEADON&210".
void FrmThermo::sendTemp(const char* gcode, int head, int value, int offCmd, int onCmd, const char* onText)
{
    if (auto* wifi = qobject_cast<cWifiPrinter*>(mPrinter)) {
        // Below 1 means off, which is queued only if not already waiting; a target is queued each
        // time.
        if (value < 1)
            wifi->appendToQueueIfNotExists(offCmd);
        else
            wifi->appendToQueue(onCmd, onText + QString::number(value));
        return;
    }
    QString line = gcode + QString::number(value);
    if (head >= 0 && mPrinter->mHwKind != 1)
        line += " T" + QString::number(head);
    mPrinter->sendCmd(line);
}

void FrmThermo::sendFan(int head, int percent)
{
    if (qobject_cast<cWifiPrinter*>(mPrinter))
        return;
    // 40 % is sent as S102.
    QString line = "M106 S" + QString::number(fanByteOfPercent(percent));
    if (mPrinter->mHwKind != 1)
        line += " T" + QString::number(head);
    mPrinter->sendCmd(line);
}

void FrmThermo::on_bBedSet_clicked() { sendTemp("M140 S", -1, ui->eBed->value(), WC_BEDOFF, WC_BEDON, "#BEDON&"); }

void FrmThermo::on_bBedOff_clicked()
{
    ui->eBed->setValue(0);
    on_bBedSet_clicked();
}

void FrmThermo::on_bHeadSet_clicked() { sendTemp("M104 S", 0, ui->eHead->value(), WC_HEADOFF, WC_HEADON, "#HEADON&"); }

void FrmThermo::on_bHeadOff_clicked()
{
    ui->eHead->setValue(0);
    on_bHeadSet_clicked();
}

void FrmThermo::on_bHead1Set_clicked()
{
    sendTemp("M104 S", 1, ui->eHead1->value(), WC_HEADOFFTWO, WC_HEADONTWO, "#HEADONTWO&");
}

void FrmThermo::on_bHead1Off_clicked()
{
    ui->eHead1->setValue(0);
    on_bHead1Set_clicked();
}

void FrmThermo::on_bFanSet_clicked() { sendFan(0, ui->eFan->value()); }

void FrmThermo::on_bFanOff_clicked()
{
    // The label decides, not the box: "Off" sends 0, "On" sends full speed, 100 % or S255.
    ui->eFan->setValue(ui->bFanOff->text() == "Off" ? 0 : 100);
    on_bFanSet_clicked();
}

void FrmThermo::on_bFan1Set_clicked() { sendFan(1, ui->eFan1->value()); }

void FrmThermo::on_bFan1Off_clicked()
{
    ui->eFan1->setValue(ui->bFan1Off->text() == "Off" ? 0 : 100);
    on_bFan1Set_clicked();
}

// The bypass boxes only toggle: nothing reads them yet.
void FrmThermo::on_chBypassHeatCommands_clicked() { }
void FrmThermo::on_chBypassFanCommands_clicked() { }
