#include "slicer/options/UnitSelectorDialog.h"

#include "ui_UnitSelectorDialog.h"

UnitSelectorDialog::UnitSelectorDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint)
    , ui(new Ui::UnitSelectorDialog)
{
    ui->setupUi(this);
}

UnitSelectorDialog::~UnitSelectorDialog() = default;

int UnitSelectorDialog::unit() const { return ui->comboBox->currentIndex(); }
