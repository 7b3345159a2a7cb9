// The main window's three screens and ten edit modes, and the input switches around a screen slide and a
// long job.

#include "common/guihelpers.h"
#include "slicer/app/FrmMain.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"

// Picks the screen that belongs to the mode (G-code 2, support 1, the others 0), starts the slide
// there, and only then hands the mode to the viewer. Modes below emSelect or above emGCode are
// pulled back to those two.
void FrmMain::setEditMode(EditMode mode, bool animated)
{
    int screen = 0;
    if (mode == emGCode) {
        updateGCodeLineSlider();
        screen = 2;
    } else if (mode == emDual) {
        // Without a second extruder in the printer preset the request ends in selection, still on
        // screen 0.
        if (!options.printerPresetValue("DualExtruder").toBool())
            mode = emSelect;
    } else if (mode <= emSelect) {
        mode = emSelect;
    } else if (mode > emGCode) {
        mode = emGCode;
        screen = 2;
    } else if (mode == emSupport) {
        screen = 1;
    }
    initiateScreenSlide(screen, animated);

    const bool bisect = mode == emBisect;
    // Acts only on a change, so choosing bisect again while it is shown does not restart the
    // plane's approach from 1000 units behind its place, against the normal.
    if (bisect != clipPlane.bisectShown) {
        clipPlane.bisectShown = bisect;
        if (bisect) {
            clipPlaneSettingsAdjust();
            clipPlaneAnimated = clipPlane.translated(clipPlane.normal * -1000.0f);
        }
    }
    repaintView();
    viewer->setEditMode(mode);
    viewer->paintBox->setFocus(Qt::OtherFocusReason);
}

void FrmMain::clipPlaneSettingsAdjust() { objectPanels.clipPlaneSettingsAdjust(); }

void FrmMain::setScreenId(int id)
{
    // The clamp lets prevScreen and nextScreen step blindly: from screen 2, next asks for 3 and
    // gets 2 again.
    id = qBound(0, id, 2);
    if (id == 2) {
        setEditMode(emGCode, true);
    } else if (id == 1) {
        initiateScreenSlide(1, true);
        clipPlane.bisectShown = false;
        repaintView();
        viewer->setEditMode(emSupport);
        viewer->paintBox->setFocus(Qt::OtherFocusReason);
    } else {
        // Screen 0 has several modes, so the viewer's last object mode is taken up again.
        setEditMode(viewer->lastObjEditMode, true);
    }
}

void FrmMain::prevScreen() { setScreenId(screenId - 1); }
void FrmMain::nextScreen() { setScreenId(screenId + 1); }

void FrmMain::initiateScreenSlide(int id, bool animated)
{
    if (id == screenId)
        return;
    if (animated && slideAffordable(viewer->screenCost, screenId, id)) {
        viewer->slideImagesWanted = true;
        // Must be noted before screenId changes: from the next line on screenId is the target,
        // while screenId_animated keeps the old position for the slide to start from.
        viewer->slideFromScreen = screenId;
        screenId = id;
        // Keys still reach their widgets and the typed edit; commands are held until the slide is over. The
        // tick gives the mouse back when the slide has ended, also one turned back before it moved.
        viewer->disableMouseSignal();
        slideInProgress = true;
    } else {
        screenId = id;
        // Without a slide both values jump together, so nothing is left to animate.
        screenId_animated = float(id);
    }
    viewer->paintBox->setCursor(Qt::ArrowCursor);
    repaintView();
}

void FrmMain::finishScreenSlide()
{
    // The mouse comes back now; the tick still ends the slide, running the commands held meanwhile.
    if (slideInProgress)
        viewer->enableMouseSignal();
    screenId_animated = float(screenId);
    viewer->slideImagesWanted = false;
    for (QImage& image : viewer->slideImages)
        image = QImage();
    repaintView();
}

EditMode FrmMain::getEditMode() const { return viewer->editMode; }

void FrmMain::addEventFilter(QObject* watched, QObject* filter)
{
    watched->installEventFilter(filter);
    // Guarded pointers turn null when either object is destroyed, and the loops below skip such
    // pairs.
    eventFilters << qMakePair(QPointer<QObject>(watched), QPointer<QObject>(filter));
}

void FrmMain::disableInputEvents()
{
    viewer->disableMouseSignal();
    for (const auto& pair : eventFilters)
        if (pair.first && pair.second)
            pair.first->removeEventFilter(pair.second);
}

// Qt calls the filter installed last first, so reinstalling in the recorded order restores the
// precedence; a filter that is still installed is moved, not doubled.
void FrmMain::enableInputEvents()
{
    viewer->enableMouseSignal();
    for (const auto& pair : eventFilters)
        if (pair.first && pair.second)
            pair.first->installEventFilter(pair.second);
}

void FrmMain::updateControls()
{
    // This runs on every tick; setChecked emits nothing while the state stays the same.
    for (QCheckBox* box : {ui->chAngleSnap_1, ui->chAngleSnap_2})
        box->setChecked(objectPanels.angleSnap);
    for (QDoubleSpinBox* box : {ui->seAngleSnap_1, ui->seAngleSnap_2})
        refreshValue(box, objectPanels.angleSnapStep);
}

void FrmMain::disableUI()
{
    ui->centralWidget->setEnabled(false);
    btnSys.enable(false);
}

void FrmMain::enableUI()
{
    // A call without a preceding disableUI must not pull the keyboard focus into the view.
    if (ui->centralWidget->isEnabled())
        return;
    ui->centralWidget->setEnabled(true);
    btnSys.enable(true);
    viewer->paintBox->setFocus(Qt::OtherFocusReason);
}
