/*
 * Holds two small pop-ups and the helpers around them. FrmTweak sends a factor as soon as its Set
 * or Reset button is clicked and stays open; FrmSetZ sends nothing itself, but ends with accept
 * and leaves its caller to read getZ.
 */
#include "host/app/FrmTweak.h"

#include "common/guihelpers.h"
#include "host/comm/cabstractprinter.h"
#include "ui_FrmSetZ.h"
#include "ui_FrmTweak.h"

#include <QKeyEvent>
#include <QKeySequence>

int buildNo() { return 12888; }

// The modifiers are joined to the key before the comparison, so a held one changes the text, and
// the portable form does not vary with the user's language. The event type must be checked before
// the cast, which holds only for key events.
bool isReturnPress(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return QKeySequence(int(key->modifiers()) | key->key()).toString(QKeySequence::PortableText) == "Return";
}

void applySpeedFactor(cAbstractPrinter& printer, int v)
{
    // toControls reads this back the next time the dialog opens.
    printer.mSpeedFactor = v;
    printer.sendCmd("M220 S" + QString::number(v));
}

void applyExtrudeFactor(cAbstractPrinter& printer, int v)
{
    printer.mFlowFactor = v;
    printer.sendCmd("M221 S" + QString::number(v));
}

FrmTweak::FrmTweak(QWidget* anchor, cAbstractPrinter& printer)
    : QDialog(anchor, Qt::Popup)
    , ui(new Ui::FrmTweak)
    , mPrinter(printer)
{
    ui->setupUi(this);
    installEventFilter(this);
    alignPopup(this, anchor);
    toControls();
}

FrmTweak::~FrmTweak()
{
    postMouseUp(parentWidget());
    delete ui;
}

void FrmTweak::toControls()
{
    ui->eSpeedFactor->setValue(mPrinter.mSpeedFactor);
    ui->eExtrudeFactor->setValue(mPrinter.mFlowFactor);
}

bool FrmTweak::eventFilter(QObject* watched, QEvent* event)
{
    if (!isReturnPress(event))
        return false;
    if (ui->eSpeedFactor->hasFocus())
        ui->bSpeedFactorSet->click();
    else if (ui->eExtrudeFactor->hasFocus())
        ui->bExtrudeFactorSet->click();
    // Consumed even when neither box has the focus, so that Return does not reach QDialog and
    // click a default button.
    return true;
}

void FrmTweak::on_bSpeedFactorSet_clicked() { applySpeedFactor(mPrinter, ui->eSpeedFactor->value()); }

void FrmTweak::on_bSpeedFactorReset_clicked()
{
    // The Set slot reads the box, so 100 must be in it first.
    ui->eSpeedFactor->setValue(100);
    on_bSpeedFactorSet_clicked();
}

void FrmTweak::on_bExtrudeFactorSet_clicked() { applyExtrudeFactor(mPrinter, ui->eExtrudeFactor->value()); }

void FrmTweak::on_bExtrudeFactorReset_clicked()
{
    ui->eExtrudeFactor->setValue(100);
    on_bExtrudeFactorSet_clicked();
}

FrmSetZ::FrmSetZ(QWidget* anchor, float z)
    : QDialog(anchor, Qt::Popup)
    , ui(new Ui::FrmSetZ)
{
    ui->setupUi(this);
    alignPopup(this, anchor);
    ui->eZ->setValue(double(z));
    ui->eZ->setFocus();
}

FrmSetZ::~FrmSetZ()
{
    postMouseUp(parentWidget());
    delete ui;
}

float FrmSetZ::getZ() const { return float(ui->eZ->value()); }

void FrmSetZ::on_bGo_clicked() { accept(); }
