/*
 * Lays out the preset list and its five buttons in one margin-free row; they are value members
 * that the layout makes children of the panel, so the panel must outlive its users' connections.
 */
#include "slicer/options/ZVPresetControlPanel.h"

#include <QHBoxLayout>

ZVPresetControlPanel::ZVPresetControlPanel(QWidget* parent)
    : QWidget(parent)
    , bStore(tr("Store"))
    , bLoad(tr("Load"))
    , bDelete(tr("Delete"))
    , bImport(tr("Import"))
    , bExport(tr("Export"))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(&cbPresets);
    row->addWidget(&bLoad);
    row->addWidget(&bStore);
    row->addWidget(&bDelete);
    row->addWidget(&bImport);
    row->addWidget(&bExport);
    setSizeIncrement(3, 3);
    setMinimumWidth(100);
}

void ZVPresetControlPanel::setNamesFor(const QString& name) { cbPresets.setObjectName("cbControl" + name); }
