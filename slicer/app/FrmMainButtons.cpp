// The main window's on-screen command bars: the groups and buttons of the objects, supports and G-code
// screens, built once; and the dialogs the document asks through when it needs a project file name.
//
// Every predicate and selected callback is asked on each frame and tick, so they are plain reads of the
// window's state; the buttons follow the window without notifications.

#include "slicer/app/AppContext.h"
#include "slicer/app/FileDialog.h"
#include "slicer/app/FrmMain.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/engine/Slice.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicer/viewer/GlViewer.h"

namespace {

// Doubles as the default for add()'s visible argument, so a button that names no visibility test
// is shown whatever the window's state.
const auto always = [] { return true; };

// A tooltip that ends with the keys of the command named like its button.
QString keyed(const QString& text, const char* command) { return text + " <<" + QLatin1String(command) + ">>"; }

} // namespace

// The file dialog object is shared, so its fileName counts as an answer only when open() returned
// true. After a refusal the name is ignored and an empty string goes back, which the caller must
// take as "cancelled" and not as a path.
QString FrmMain::askProjectToOpen() { return fileDialog.open(ftProject, false) ? fileDialog.fileName : QString(); }

QString FrmMain::askProjectSaveName(const QString& suggestion)
{
    // Same contract as askProjectToOpen(): the dialog's fileName is read after a successful save()
    // and at no other time, since it may hold something unrelated to this question.
    return fileDialog.save(ftProject, suggestion, QString()) ? fileDialog.fileName : QString();
}

// Either sign is enough: a slicer published in the atomic currentSlicer, or the slicing screen's
// own running flag. Testing just one of them would let a slice button open the dialogs in a phase
// of the job that the other one covers.
bool FrmMain::sliceJobActive() const { return currentSlicer.load() != nullptr || sliceScreen.sliceRunning; }

// The helper lambdas below capture locals by reference and live for this call alone. The callbacks
// handed to buttons and groups are stored and run long afterwards, so they capture the window
// pointer and plain values by copy. Keep it that way: a stored callback that captured a local such
// as g or screen by reference would read a dead stack frame. The order of add() calls matters too,
// because in the mode and colouring groups a button's position is its value.
void FrmMain::setupButtons()
{
    // The label goes through the translator; the name stays the untranslated command name.
    const auto add
        = [](BtnGrp* group, const char* name, const char* label, int icon, unsigned rgb, std::function<void()> action,
              std::function<bool()> enabled, const QString& tooltip, std::function<bool()> visible = always) {
              // QT_TRANSLATE_NOOP at the call sites merely marks the literal for the translation
              // tools, and the lookup happens here. Its context "QObject" has to match the class
              // whose tr() is called, or the label stays untranslated. The name must stay the
              // command id, as keyed() puts the same id into the tooltip.
              return new Btn(*group, QString::fromLatin1(name), QObject::tr(label), icon, rgb, std::move(action),
                  std::move(enabled), std::move(visible), tooltip);
          };
    // Groups of independent commands pass false and no callbacks; the groups that show a selection
    // pass true together with a getter and a setter.
    const auto plain
        = [this](int screen, char edge, float offset) { return new BtnGrp(btnSys, screen, edge, offset, false); };
    // A one-button selection group over one of the window's view flags.
    const auto toggle = [this](int screen, char edge, float offset, bool FrmMain::*flag) {
        // One-button groups report 1 for on and 0 for off, unlike the mode and colouring groups,
        // whose value is a zero-based button position. The member pointer is copied and
        // dereferenced on each call, so a flag changed elsewhere, for example by loading settings,
        // shows on the button without further work.
        return new BtnGrp(
            btnSys, screen, edge, offset, true, [this, flag] { return this->*flag ? 1 : 0; },
            [this, flag](int v) { this->*flag = v != 0; });
    };
    // Used as the action of the G-code screen's switches: the group's setter merely stores the new
    // value, and this asks for the redraw that makes it visible.
    const auto repaint = [this] { repaintView(); };
    // Any chunk counts, including those of a cancelled job, so a partial preview can be cleared
    // although it cannot be saved. The drawer is dereferenced without a test and must exist before
    // the buttons are first asked.
    const auto hasGCode = [this] { return !m_gcodeDrawer->document().chunks.empty(); };
    // Only G-code that is all there is saved or printed: never a cancelled job's part.
    const auto hasWholeGCode = [this] { return sliceScreen.hasWholeGCode(); };
    const auto hasObjects = [this] { return !project.objects.isEmpty(); };

    // Screens 0 and 1 each get their own pair of buttons, but both pairs work on the same two
    // lists in fileOps, so a step made on one screen can be undone on the other.
    const auto undoRedo = [&](BtnGrp* g) {
        add(
            g, "Undo", QT_TRANSLATE_NOOP("QObject", "Undo"), 0x10, 0xA82020, [this] { undo(); },
            [this] { return !fileOps.undoList.isEmpty(); }, keyed(QObject::tr("Undo last operation."), "Undo"));
        add(
            g, "Redo", QT_TRANSLATE_NOOP("QObject", "Redo"), 0x11, 0xBD9F00, [this] { redo(); },
            [this] { return !fileOps.redoList.isEmpty(); }, keyed(QObject::tr("Redo last undo'ed operation."), "Redo"));
    };
    const auto supportEditor = [&](BtnGrp* g, int icon) {
        add(
            g, "Support editor", QT_TRANSLATE_NOOP("QObject", "Support"), icon, 0xA700BF,
            [this] { setEditMode(emSupport, true); }, always,
            keyed(QObject::tr("Support mode: Here you can manipulate support structures manually or automatically."),
                "Support editor"));
    };
    const auto objectEditor = [&](BtnGrp* g) {
        add(
            g, "Object editor", QT_TRANSLATE_NOOP("QObject", "Objects"), 0x26, 0x006FBC,
            [this] { setEditMode(viewer->lastObjEditMode, true); }, always,
            keyed(QObject::tr("Object mode: Return to the view where you can manipulate objects."), "Object editor"));
    };
    // While a job runs the button reads "Cancel..." and cancels it, after taking the view where the screen
    // wants it; otherwise it opens the slicing dialogs. A click pressed during the job and let go after it
    // was meant for "Cancel...": it opens nothing.
    const auto slice = [&](BtnGrp* g, int screen, int icon, const QString& opens, const QString& starts) {
        // Kept by screen number, 0 to 2, so that the button can be found again when its label has
        // to change between "Slice..." and "Cancel...". The tooltip carries two command markers:
        // the one for the settings dialog in the middle, and the one for "Slice now!" that keyed()
        // appends at the end.
        btnSys.sliceButtons[screen] = add(
            g, "Slice now!", QT_TRANSLATE_NOOP("QObject", "Slice..."), icon, 0xBE0093,
            [this, screen] {
                // Slicing runs on the GUI thread and pumps events, so this callback can be entered
                // from inside a running sliceBackground(). That is why the job is tested at the
                // click.
                if (!sliceJobActive()) {
                    if (!sliceScreen.clickPressedDuringJob())
                        showFrmSlicer();
                    return;
                }
                // Screen 0 has no branch: a job cancelled from there leaves the current object
                // mode alone. From the G-code screen the view goes back to the mode the viewer
                // recorded as the previous one.
                if (screen == 1)
                    setEditMode(emSupport, true);
                else if (screen == 2)
                    setEditMode(viewer->prevEditMode, true);
                // The job's own call is still further up the stack here, so it cannot have
                // returned when this handler ends. Code added after this line must not assume that
                // the job is over.
                cancelSliceBackground();
            },
            hasObjects, keyed(opens + " <<Show slicer settings>> " + starts, "Slice now!"));
    };
    // Each of the two buttons gets a group of its own, because a group has a single edge and these
    // sit on opposite ones.
    const auto cameraAndOptions = [&](int screen) {
        add(
            plain(screen, 'L', 3), "Show/Hide camera position menu", QT_TRANSLATE_NOOP("QObject", "Camera"), 0x45,
            0x303030, [this] { ccToggle(); }, always,
            keyed(QObject::tr("Camera controls: Click to bring up various camera controls."),
                "Show/Hide camera position menu"));
        add(
            plain(screen, 'R', 3), "Options", QT_TRANSLATE_NOOP("QObject", "Options"), 0x36, 0xAE843F,
            [this] { showOptions(); }, always, keyed(QObject::tr("Options: Set application options here."), "Options"));
    };

    // ---- Screen 0: objects ----
    BtnGrp* g = plain(0, 'L', 0);
    // Disabled just for a new project without changes. A new project with one change has isNew
    // true and changeCount 1, and an opened, untouched file has isNew false and changeCount 0;
    // both enable the button.
    add(
        g, "New project", QT_TRANSLATE_NOOP("QObject", "New Proj"), 0x14, 0x3C5D9F, [this] { newProject(); },
        [this] { return !fileOps.isNew || fileOps.changeCount != 0; },
        keyed(QObject::tr("Create a new empty project."), "New project"));
    add(
        g, "Open project", QT_TRANSLATE_NOOP("QObject", "Open"), 0x13, 0x61BB00, [this] { openDialog(ftProject); },
        always, keyed(QObject::tr("Open an existing Zyvane project."), "Open project"));
    add(
        g, "Save project", QT_TRANSLATE_NOOP("QObject", "Save"), 0x12, 0xBC2300, [this] { Save(); }, always,
        keyed(QObject::tr("Save the project."), "Save project"));
    add(
        g, "Save project as", QT_TRANSLATE_NOOP("QObject", "SaveAs"), 0x15, 0xBFAE00, [this] { SaveAs(); }, always,
        keyed(QObject::tr("Save the project to a new file."), "Save project as"));

    // Read as group centres in button widths, the top offsets fit without overlap: two buttons at
    // -5.75 cover -6.75 to -4.75, three at -3.25 reach -1.75, seven at 1.75 reach 5.25, and
    // Autodrop at 6.25 starts at 5.75. Adding a button to one of these groups therefore means
    // moving its neighbours.
    undoRedo(plain(0, 'T', -5.75f));

    g = plain(0, 'T', -3.25f);
    // Reads the current preset each time it is asked, so changing to another printer updates the
    // buttons that use it without rebuilding them.
    const auto dualHead = [this] { return m_currentPrinterPreset.dualExtruder; };
    add(
        g, "Add object", QT_TRANSLATE_NOOP("QObject", "Add"), 0x05, 0x50A520, [this] { openObjectDialog(false); },
        always,
        keyed(QObject::tr("Add model(s) to the scene and realign them. You can drag files into this window as well."),
            "Add object"));
    // The test is passed twice, as enabled and as visible, so on a one-head printer the button
    // disappears. "Dual Mode" passes it as enabled alone and stays in view, greyed.
    add(
        g, "Attach object", QT_TRANSLATE_NOOP("QObject", "Attach"), 0x07, 0x50A520, [this] { openObjectDialog(true); },
        dualHead,
        keyed(QObject::tr("Add model(s) to the scene and align them to the coordinate-system of the selected object."),
            "Attach object"),
        dualHead);
    add(
        g, "Remove object", QT_TRANSLATE_NOOP("QObject", "Remove"), 0x06, 0x00BD6F, [this] { removeObj(); },
        [this] { return project.hasSelection(); }, keyed(QObject::tr("Remove selected objects."), "Remove object"));

    // A button's position in the group is the edit mode it stands for; modes 7 to 9 highlight none.
    g = new BtnGrp(
        btnSys, 0, 'T', 1.75f, true, [this] { return int(viewer->editMode); }, [this](int v) { setEditMode(v, true); });
    // The seven modes are added in the order of their EditMode values, Select 0 to Split 6. Their
    // action is null because the group's setter does the work: clicking the third button, Rotate,
    // passes 2 to setEditMode(). Inserting or reordering a button here shifts the mode of those
    // after it.
    add(g, "Mode: Select", QT_TRANSLATE_NOOP("QObject", "Select"), 0x01, 0x0046BA, nullptr, always,
        keyed(QObject::tr("Select mode: You can select objects and read informations about the selected objects in "
                          "the bottom bar."),
            "Mode: Select"));
    add(g, "Mode: Move", QT_TRANSLATE_NOOP("QObject", "Move"), 0x02, 0x006FBC, nullptr, always,
        keyed(QObject::tr("Move mode: Used to reposition/clone the selected objects. You can auto-rearrange them too."),
            "Mode: Move"));
    add(g, "Mode: Rotate", QT_TRANSLATE_NOOP("QObject", "Rotate"), 0x03, 0x008ABD, nullptr, always,
        keyed(QObject::tr("Rotate mode: Rotate selected objects with or without angle-snap."), "Mode: Rotate"));
    add(g, "Mode: Scale", QT_TRANSLATE_NOOP("QObject", "Scale"), 0x04, 0x008EBD, nullptr, always,
        keyed(QObject::tr("Scale mode: Scale the selected objects. You can specify the amount of scaling by "
                          "percentages or by size."),
            "Mode: Scale"));
    add(g, "Mode: Drop", QT_TRANSLATE_NOOP("QObject", "Drop"), 0x35, 0x0090B0, nullptr, always,
        QObject::tr("Drop mode: Align and stick the selected object onto the bed surface or onto the surface of an "
                    "another object.")
            + "<<Mode: Drop>>");
    // The tooltip is joined from separately translated pieces, and the marker stays outside tr()
    // so that a translation cannot alter the command id. The line break at the end of the text
    // puts the keys on a line of their own.
    add(g, "Mode: Bisect", QT_TRANSLATE_NOOP("QObject", "Bisect"), 0x42, 0x0090A0, nullptr, always,
        QObject::tr("Bisect mode: ")
            + QObject::tr("Specify a plane to cut an object into two individual one. You can drag the yellow frame to "
                          "move the bisection plane. Drag the purple arrows to rotate! Click on the purple arrows to "
                          "rotate and snap by 90 degrees! You can drop the cutting plane onto the surface of an "
                          "object by clicking the mouse button and the Alt key.\n")
            + "<<Mode: Bisect>>");
    add(g, "Mode: Split", QT_TRANSLATE_NOOP("QObject", "Split"), 0x46, 0x009080, nullptr, always,
        QObject::tr("Split mode: ")
            + QObject::tr("Models than contain multiple disjoint surfaces can be decomposed, i.e. split into "
                          "individual objects.\n")
            + "<<Mode: Split>>");

    // No action is needed: the setter has already changed autoDrop, and the view asks for it
    // through isAutoDropOn().
    add(toggle(0, 'T', 6.25f, &FrmMain::autoDrop), "Autodrop", QT_TRANSLATE_NOOP("QObject", "Autodrop"), 0x16, 0x8200BE,
        nullptr, always,
        QObject::tr("Autodrop: When enabled, objects during manipulation will tend to fall down to the bed surface."));

    g = plain(0, 'R', 0);
    supportEditor(g, 0x22);
    slice(g, 0, 0x27, QObject::tr("Slice: Opens up the slice settings dialog."),
        QObject::tr("You can start slicing by pressing"));
    cameraAndOptions(0);

    // Entering dual mode falls back to select mode on a one-head printer; clicking it again keeps mode 7.
    g = new BtnGrp(
        btnSys, 0, 'R', 4, true, [this] { return viewer->editMode == emDual ? 1 : 0; },
        [this](int) { setEditMode(emDual, true); });
    add(g, "Dual Mode", QT_TRANSLATE_NOOP("QObject", "Dual Mode"), 0x36, 0xA4856F, nullptr, dualHead,
        QObject::tr("Dual Mode: You can select the desired dual extruder mode.") + " <<Dual Mode>>)");

    // ---- Screen 1: supports ----
    undoRedo(plain(1, 'T', -5));
    objectEditor(plain(1, 'L', 0));
    g = plain(1, 'R', 0);
    // Enabled even without G-code, since the button that loads a G-code file is on the screen it
    // leads to.
    add(
        g, "GCode viewer", QT_TRANSLATE_NOOP("QObject", "GCode"), 0x23, 0xBE0093,
        [this] { setEditMode(emGCode, true); }, always,
        keyed(QObject::tr("GCode mode: Here you can see/load/save/print GCode."), "GCode viewer"));
    slice(g, 1, 0x27, QObject::tr("Slice: Opens up the slicing settings dialog."),
        QObject::tr("You can start slicing immediately by pressing"));
    cameraAndOptions(1);

    // ---- Screen 2: G-code ----
    g = plain(2, 'L', 0);
    supportEditor(g, 0x25);
    objectEditor(g);

    add(toggle(2, 'T', -6, &FrmMain::showLegend), "Legend", QT_TRANSLATE_NOOP("QObject", "Legend"), 0x41, 0x8200BE,
        repaint, always,
        QObject::tr("Show Legend: Toggles the information panel of the current GCode coloring style."));
    add(toggle(2, 'T', -4.8f, &FrmMain::showGCode), "GCode", QT_TRANSLATE_NOOP("QObject", "GCode"), 0x37, 0x8200BE,
        repaint, always,
        QObject::tr("Show GCode: Displays or hides the GCode text. You can navigate through the GCode file using the "
                    "layer/line sliders at the bottom bar."));

    // A button's position is the colouring minus one; no button returns to no colouring.
    g = new BtnGrp(
        btnSys, 2, 'T', -1.8f, true, [this] { return int(m_gcodeDrawer->coloring) - 1; },
        [this](int v) { setPathColoring(PathColoringEnum(v + 1)); });
    // Here too the order is the contract. Clicking Extrusion, at position 2, sets
    // PathColoringEnum(3), and the getter turns 3 back into 2. A colouring value of 0 gives -1,
    // which matches no button.
    add(g, "Type", QT_TRANSLATE_NOOP("QObject", "Type"), 0x50, 0x506070, nullptr, always,
        QObject::tr("Coloring by type. Turn on [Legend] for additional information."));
    add(g, "ToolHead", QT_TRANSLATE_NOOP("QObject", "ToolHead"), 0x51, 0x506070, nullptr, always,
        QObject::tr("Coloring by ToolHead identifier, used for dual extruders. You can change the color palette in "
                    "the [Options] dialog."));
    add(g, "Extrusion", QT_TRANSLATE_NOOP("QObject", "Extrusion"), 0x52, 0x506070, nullptr, always,
        QObject::tr("Coloring by Extrusion amount."));
    add(g, "Feed Rate", QT_TRANSLATE_NOOP("QObject", "Feed rate"), 0x53, 0x506070, nullptr, always,
        QObject::tr("Coloring by Feed rate."));

    add(toggle(2, 'T', 0.9f, &FrmMain::showTravel), "Travel", QT_TRANSLATE_NOOP("QObject", "Travel"), 0x54, 0x506070,
        repaint, always, QObject::tr("Show Travel: Toggle to show or hide travel paths."));
    // The test greys the button but leaves gcodeAnimate as it is.
    add(
        toggle(2, 'T', 2.1f, &FrmMain::gcodeAnimate), "Animate", QT_TRANSLATE_NOOP("QObject", "Animate"), 0x43,
        0x506070, repaint, [] { return !_GLST::forcedGLES; },
        QObject::tr("Toggle animation to help visualize the speed along the toolpath."));
    // As with Animate, just the button depends on the graphics support; gcodeHQ, which starts out
    // true, keeps its value when the button is disabled.
    add(
        toggle(2, 'T', 3.3f, &FrmMain::gcodeHQ), "Quality", QT_TRANSLATE_NOOP("QObject", "Quality"), 0x44, 0x506070,
        repaint, [] { return _GLST::hasShader4; },
        QObject::tr("High-quality rendering looks better but it's about 2x slower and only works in OpenGL rendering "
                    "mode."));

    // Switching the section on fits it to the work area and lets it glide in from behind its place.
    g = new BtnGrp(
        btnSys, 2, 'T', 4.5f, true, [this] { return clipPlane.sectionShown ? 1 : 0; },
        [this](int v) { showClipPlane(v != 0, true); });
    // The group's getter reads clipPlane and not clipPlaneAnimated, so the button follows the
    // requested state and not the progress of the glide.
    add(g, "Section", QT_TRANSLATE_NOOP("QObject", "Section"), 0x42, 0x506070, repaint, always,
        QObject::tr("Section view: Specify a plane to clip the GCode with. You can drag the yellow frame to move the "
                    "clipping plane. Drag the purple arrows to rotate! Click on purple arrows to rotate and snap by 90 "
                    "degrees!"));
    add(toggle(2, 'T', 6, &FrmMain::showStats), "Stats", QT_TRANSLATE_NOOP("QObject", "Stats"), 0x40, 0x8200BE, repaint,
        always,
        QObject::tr("Show Statistics. To get accurate printing time, acceleration settings can be set in the "
                    "[Options]. Also, there is an option to set material names and prices in the [Options]."));

    g = plain(2, 'R', 0);
    slice(g, 2, 0x17, QObject::tr("Slice: Opens up the slicing settings dialog."),
        QObject::tr("You can start slicing by pressing"));
    add(
        g, "Clear GCode", QT_TRANSLATE_NOOP("QObject", "Clear"), 0x32, 0x3C5D9F, [this] { clickClearGCode(); },
        hasGCode, keyed(QObject::tr("Clears the GCode viewer, unloads the current GCode file."), "Clear GCode"));
    add(
        g, "Open GCode", QT_TRANSLATE_NOOP("QObject", "Load"), 0x31, 0x61BB00, [this] { openDialog(ftGCode); }, always,
        keyed(QObject::tr("Load a GCode file"), "Open GCode"));
    add(
        g, "Save GCode", QT_TRANSLATE_NOOP("QObject", "Save"), 0x30, 0xBC2300, [this] { clickSaveGCode(); },
        hasWholeGCode,
        keyed(QObject::tr("Save the current GCode. Note: There are various path and file prefix/suffix settings in "
                          "the [Options]."),
            "Save GCode"));
    // "Start Pellund" finds this button by its label.
    add(
        g, "Start Pellund", QT_TRANSLATE_NOOP("QObject", "Print"), 0x33, 0xBFAE00, [this] { print(); }, hasWholeGCode,
        keyed(QObject::tr("Print: Start Pellund and load it up with the current GCode."), "Start Pellund"));
    cameraAndOptions(2);

    // Must stay last: it works on the buttons that exist by now, putting the bindings from the
    // command registry in place of their markers. The registry has to be filled by setupKeys()
    // before this, or there are no keys to show.
    btnSys.updateTooltips(context.commands);
}
