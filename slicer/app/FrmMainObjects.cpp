// The parking positions of the G-code preview's heads, from the printer in force.

#include "slicer/app/FrmMain.h"
#include "slicer/viewer/GCodeDrawer.h"

void FrmMain::updateParkingX() { objectPanels.updateParkingX(m_gcodeDrawer->document().sim); }
