// The glide of objects across an undo or redo: each keeps its old placement as drawn and moves to the
// restored one. And the parking positions of the G-code preview's heads, from the printer in force.

#include "common/utils.h"
#include "slicer/app/FrmMain.h"
#include "slicer/viewer/GCodeDrawer.h"

void FrmMain::updateParkingX() { objectPanels.updateParkingX(m_gcodeDrawer->document().sim); }

void FrmMain::store_mTrans()
{
    savedTransforms.clear();
    for (const Obj& o : project.objects)
        savedTransforms << qMakePair(o.name, o.matrix);
}

void FrmMain::restore_mTrans()
{
    for (const auto& saved : savedTransforms)
        for (Obj& o : project.objects)
            if (sameText(o.name, saved.first)) {
                o.animMatrix = saved.second;
                break;
            }
}

void FrmMain::undo()
{
    store_mTrans();
    fileOps.undo();
    restore_mTrans();
}

void FrmMain::redo()
{
    store_mTrans();
    fileOps.redo();
    restore_mTrans();
}
