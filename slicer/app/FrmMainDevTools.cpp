// The developer tools' joins in the main window: the camera recorder's entry points, and the animation step
// that slides the screens.

#include "common/guihelpers.h"
#include "common/utils.h"
#include "slicer/app/FileTypes.h"
#include "slicer/app/FrmMain.h"
#include "slicer/app/KeyFrameRecorder.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"

#include <algorithm>

void FrmMain::kfLoad() { recorder->load(); }

void FrmMain::kfSave() { recorder->save(); }

void FrmMain::kfToggle() { recorder->toggle(); }

KeyFrame FrmMain::kfCurrentKeyFrame() const { return recorder->currentKeyFrame(); }

void FrmMain::kfInterpolate(float t, bool snap) { recorder->interpolate(t, snap); }

void FrmMain::kfUpdate(float dt) { recorder->update(dt); }

void FrmMain::drawCameraPath()
{
    if (recorder)
        recorder->drawPath();
}

void FrmMain::animate1(double, double dt)
{
    const float step = float(dt);
    if (follow(screenId_animated, float(screenId), animationT(step, 0.7f, 0.25f), 0.001f)) {
        repaintView();
        slideInProgress = true;
    } else if (slideInProgress) {
        viewer->enableMouseSignal();
        slideInProgress = false;
        runHeldKeys();
    }

    if (viewer->drawMode() == 2) {
        // Edited G-code is as unsaved as a job's: the file the label names no longer holds what is shown.
        const QString name = ui->lGCodeFileName->text();
        setWindowTitle(sProgramTitle() + " " + tr("GCode:") + "[" + name + "]"
            + (name.startsWith(tr("Unsaved GCode: ")) || sliceScreen.gcodeEdited ? "*" : ""));
    } else
        setWindowTitle(sProgramTitle() + " " + tr("Project:") + "[" + fileOps.fileName + "]"
            + (fileOps.changeCount != 0 ? "*" : ""));

    // Animate moves the picture by its stripes alone: over no moves, or a print drawn in parts (its stripes held),
    // a frame would repeat the last one.
    if (gcodeAnimate && viewer->editMode == emGCode && centralWidget()->isEnabled() && m_gcodeDrawer->stripesRunning)
        repaintView();
    if (m_gcodeDrawer->updateAnimation(step))
        repaintView();
    btnSys.setFadeTargets(interfaceLevel < 2 ? 1 : 0);
    if (btnSys.update(step))
        repaintView();

    bool recoloured = false;
    if (!canDrawDualHead) {
        const PrinterPreset& preset = printerPresetInForce(*this);
        if (preset.canDrawDualHead()) {
            canDrawDualHead = true;
            for (Obj& o : project.objects)
                o.color = clToolHead[std::clamp(int(o.toolHead), 0, 7)];
            recoloured = true;
        }
    }
    updateObjListView(recoloured, false);
}
