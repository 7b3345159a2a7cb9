// The main window's G-code screen as the view, the commands and the tick reach it: the slicing screen
// does the work.

#include "slicer/app/FrmMain.h"

bool FrmMain::loadGCode(const QString& path, bool showName, int layer)
{
    return sliceScreen.loadGCode(path, showName, layer);
}

void FrmMain::displayGCode() { sliceScreen.displayGCode(); }
void FrmMain::clickClearGCode()
{
    // Its button and its key alike: refused before the question (a job under way has replaced any edited
    // G-code), and edited G-code goes only once the user lets it.
    if (refuseDuringJob("clickClearGCode") || keepEditedGCode())
        return;
    sliceScreen.clickClearGCode();
}
void FrmMain::TheGCodeDrawerClear() { sliceScreen.TheGCodeDrawerClear(); }
void FrmMain::clearPausedLayersFromUI() { sliceScreen.clearPausedLayersFromUI(); }
void FrmMain::updateGCodeLayerSlider() { sliceScreen.updateGCodeLayerSlider(); }
void FrmMain::updateGCodeLineSlider() { sliceScreen.updateGCodeLineSlider(); }
int FrmMain::gcodeTopLayer() const { return sliceScreen.gcodeTopLayer(); }
int FrmMain::gcodeBottomLayer() const { return sliceScreen.gcodeBottomLayer(); }
bool FrmMain::getGCodeTopLineRange(int& first, int& last) const
{
    return sliceScreen.getGCodeTopLineRange(first, last);
}
void FrmMain::gcodeTopLineRange(int& first, int& last) const { sliceScreen.getGCodeTopLineRange(first, last); }
int FrmMain::gcodeLine() const { return sliceScreen.gcodeLine(); }
HeadInfo FrmMain::getHeadInfo() const { return sliceScreen.getHeadInfo(); }
HeadInfo FrmMain::headInfo() { return sliceScreen.getHeadInfo(); }
void FrmMain::setLayerSlider(int layer) const { sliceScreen.setLayerSlider(layer); }
void FrmMain::setNumGcodeLines(int n) const { sliceScreen.setNumGcodeLines(n); }
int FrmMain::getNumGcodeLines() const { return sliceScreen.getNumGcodeLines(); }
void FrmMain::setPathColoring(PathColoringEnum coloring) const { sliceScreen.setPathColoring(coloring); }
int FrmMain::processAndRepaintGCode_V1(int n) { return sliceScreen.processAndRepaintGCode_V1(n); }
void FrmMain::showSlicerScriptErrors() { sliceScreen.showSlicerScriptErrors(); }
void FrmMain::showSlicerGcodeOutsideInfo() { sliceScreen.showSlicerGcodeOutsideInfo(); }
void FrmMain::calcSuggestedGCodeFileName() { sliceScreen.calcSuggestedGCodeFileName(); }
QString FrmMain::defaultUnsavedGCodeDisplayName() const { return sliceScreen.defaultUnsavedGCodeDisplayName(); }
void FrmMain::clickSaveGCode() { sliceScreen.clickSaveGCode(); }
void FrmMain::print() { sliceScreen.print(); }
