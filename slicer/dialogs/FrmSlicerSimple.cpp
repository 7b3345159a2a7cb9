#include "slicer/dialogs/FrmSlicerSimple.h"

#include <QHBoxLayout>
#include <QPushButton>

FrmSlicerSimple::FrmSlicerSimple(bool dualHead_, QWidget* parent)
    : QDialog(parent)
    , dualHead(dualHead_)
    , bSlice(new QPushButton(tr("Slice"), this))
    , bSwitchToExpert(new QPushButton(tr("Expert settings"), this))
{
    setObjectName("FrmSlicerSimple");
    setWindowTitle(tr("Slicer settings"));
    bSlice->setObjectName("bSlice");
    bSwitchToExpert->setObjectName("bSwitchToExpert");
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(bSwitchToExpert);
    layout->addStretch();
    layout->addWidget(bSlice);
    bSlice->setDefault(true);
    connect(bSlice, &QPushButton::clicked, this, &FrmSlicerSimple::on_bSlice_clicked);
    connect(bSwitchToExpert, &QPushButton::clicked, this, &FrmSlicerSimple::on_bSwitchToExpert_clicked);
}

FrmSlicerSimple::~FrmSlicerSimple() = default;

void FrmSlicerSimple::on_bSlice_clicked() { accept(); }

void FrmSlicerSimple::on_bSwitchToExpert_clicked()
{
    switchToExpert = true;
    reject();
}
