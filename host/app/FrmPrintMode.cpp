#include "host/app/FrmPrintMode.h"

#include "common/guihelpers.h"
#include "ui_FrmPrintMode.h"

FrmPrintMode::FrmPrintMode(cAbstractPrinter* printer, QWidget* anchor)
    : QDialog(anchor, Qt::Popup)
    , ui(new Ui::FrmPrintMode)
    , mPrinter(printer)
{
    alignPopup(this, anchor);
    ui->setupUi(this);
}

FrmPrintMode::~FrmPrintMode()
{
    postMouseUp(parentWidget());
    delete ui;
}

void FrmPrintMode::selectPrintMode(PrintMode mode)
{
    mPrintMode = mode;
    ui->cbPrintMode->setCurrentIndex(mode);
}

void FrmPrintMode::on_bSet_clicked()
{
    // A mode the printer reported that the list does not hold stays as it was selected.
    if (ui->cbPrintMode->currentIndex() >= 0)
        mPrintMode = ui->cbPrintMode->currentIndex();
    accept();
}
