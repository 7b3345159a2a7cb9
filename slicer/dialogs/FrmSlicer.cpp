#include "slicer/dialogs/FrmSlicer.h"

#include "ui_FrmSlicer.h"

FrmSlicer* FrmSlicer::instance = nullptr;

FrmSlicer::FrmSlicer(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ui(new Ui::FrmSlicer)
{
    ui->setupUi(this);
}

FrmSlicer::~FrmSlicer()
{
    if (instance == this)
        instance = nullptr;
    delete ui;
}

void FrmSlicer::on_bSlice_clicked() { accept(); }

void FrmSlicer::on_bBasicSettings_clicked()
{
    basicSettingsRequested = true;
    reject();
}
