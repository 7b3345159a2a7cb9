// The typed-edit fields of the move, rotate and scale panels as the 3D view's mouse editing shows its
// drags in them, and the support bar size it asks for.

#include "slicer/app/FrmMain.h"
#include "slicer/options/ZVPresetTable.h"
#include "ui_FrmMain.h"

namespace {

void showInFields(const V3f& v, QDoubleSpinBox* x, QDoubleSpinBox* y, QDoubleSpinBox* z)
{
    x->setValue(v.x);
    y->setValue(v.y);
    z->setValue(v.z);
}

} // namespace

void FrmMain::setEditMove(const V3f& offset) { showInFields(offset, ui->seMoveX, ui->seMoveY, ui->seMoveZ); }

void FrmMain::setEditRot(const V3f& degrees) { showInFields(degrees, ui->seRotX, ui->seRotY, ui->seRotZ); }

void FrmMain::setEditScale(const V3f& percent) { showInFields(percent, ui->seScaleX, ui->seScaleY, ui->seScaleZ); }

void FrmMain::clearEdits()
{
    // The size fields in millimetres are left alone.
    setEditMove(V3f(0, 0, 0));
    setEditRot(V3f(0, 0, 0));
    setEditScale(V3f(100, 100, 100));
}

void FrmMain::selectInObjListView(const QString& name)
{
    ZVPresetTable* list = ui->objListView;
    if (!list->columns().contains("Name"))
        return; // the list has no rows before it is set up
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->getValueOf(row, "Name") == name)
            list->selectRow(row);
}

float FrmMain::supportBarThickness() const
{
    // The scale (1 to 10) multiplies the base thickness.
    return float(ui->seSupportBarThickness->value() * ui->seSupportBarScale->value());
}
