// The main window's keyboard commands: the table registered with the context's command registry, and the
// handler the key filter hands each key string to.

#include "common/perftable.h"
#include "slicer/app/AppContext.h"
#include "slicer/app/FrmMain.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/devtools/AutoTest.h"
#include "slicer/engine/Slice.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/viewer/GlViewer.h"

#include <QCoreApplication>

#include <functional>

namespace {

// One row of the table: the untranslated name (the id, and the source of its caption in the QObject
// context), the default keys, the action and the enabled test. A row without keys opens a section.
struct KeyRow
{
    const char* id;
    const char* keys;
    std::function<void()> action;
    std::function<bool()> enabled;
    const char* caption = nullptr; // when it differs from the id
};

void registerRows(CommandRegistry& commands, const std::vector<KeyRow>& rows)
{
    for (const KeyRow& row : rows) {
        const QString caption = QObject::tr(row.caption ? row.caption : row.id);
        if (!row.action)
            commands.addSection(QString::fromLatin1(row.id), caption);
        else
            commands.addCommand(
                QString::fromLatin1(row.id), caption, QString::fromLatin1(row.keys), row.action, row.enabled);
    }
}

} // namespace

bool FrmMain::hasDiagnosticSwitch(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("-dultamek"), Qt::CaseInsensitive);
}

void FrmMain::setupKeys() { setupKeys(context.commands, QCoreApplication::arguments()); }

void FrmMain::setupKeys(CommandRegistry& commands, const QStringList& arguments)
{
    const auto always = [] { return true; };
    const auto notGCodeView = [this] { return viewer->drawMode() != 2; };
    const auto objectEditing = [this] { return viewer->drawMode() == 0; };
    const auto supportEditor = [this] { return viewer->drawMode() == 1; };
    const auto gcodeView = [this] { return viewer->drawMode() == 2; };
    const auto sceneNotEmpty = [this] { return !project.objects.isEmpty(); };
    const auto mode = [this](EditMode m) { return [this, m] { setEditMode(m, true); }; };
    const auto section = [](const char* id) { return KeyRow {id, "", {}, {}}; };

    // Registration order is the shortcut editor's order and the tie-break between two commands bound to one
    // key: the earlier runs.
    const std::vector<KeyRow> rows = {
        section(QT_TRANSLATE_NOOP("QObject", "General")),
        {QT_TRANSLATE_NOOP("QObject", "Object editor"), "1", [this] { setScreenId(0); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Support editor"), "2, U", [this] { setScreenId(1); }, always},
        {QT_TRANSLATE_NOOP("QObject", "GCode viewer"), "3, G", [this] { setScreenId(2); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Start Pellund"), "4, Ctrl+P", [this] { startPellund(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Previous slide"), "Left", [this] { prevScreen(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Next slide"), "Right", [this] { nextScreen(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Options"), "Ctrl+Shift+O", [this] { showOptions(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Close program"), "Ctrl+Q", [this] { close(); }, always},

        section(QT_TRANSLATE_NOOP("QObject", "Zyvane Project")),
        {QT_TRANSLATE_NOOP("QObject", "New project"), "Ctrl+N", [this] { newProject(); }, notGCodeView},
        {QT_TRANSLATE_NOOP("QObject", "Save project"), "Ctrl+S", [this] { Save(); }, notGCodeView},
        {QT_TRANSLATE_NOOP("QObject", "Save project as"), "Ctrl+Shift+S", [this] { SaveAs(); }, notGCodeView},
        {QT_TRANSLATE_NOOP("QObject", "Open project"), "Ctrl+O", [this] { openDialog(ftProject); }, notGCodeView},
        {QT_TRANSLATE_NOOP("QObject", "Undo"), "Ctrl+Z", [this] { undo(); }, notGCodeView},
        {QT_TRANSLATE_NOOP("QObject", "Redo"), "Ctrl+Y", [this] { redo(); }, notGCodeView},

        section(QT_TRANSLATE_NOOP("QObject", "Object editor")),
        {QT_TRANSLATE_NOOP("QObject", "Mode: Select"), "Space", mode(emSelect), always},
        {QT_TRANSLATE_NOOP("QObject", "Mode: Move"), "M", mode(emMove), always},
        {QT_TRANSLATE_NOOP("QObject", "Mode: Rotate"), "R", mode(emRotate), always},
        {QT_TRANSLATE_NOOP("QObject", "Mode: Scale"), "S", mode(emScale), always},
        {QT_TRANSLATE_NOOP("QObject", "Mode: Drop"), "D", mode(emDrop), always},
        {QT_TRANSLATE_NOOP("QObject", "Mode: Bisect"), "B", mode(emBisect), always},
        {QT_TRANSLATE_NOOP("QObject", "Mode: Split"), "Alt+S", mode(emSplit), always},
        {QT_TRANSLATE_NOOP("QObject", "Split"), "Alt+Shift+S", [this] { on_bDecompose_clicked(); }, objectEditing},
        {QT_TRANSLATE_NOOP("QObject", "Select all"), "Ctrl+A", [this] { project.selectAll(); }, objectEditing},
        {QT_TRANSLATE_NOOP("QObject", "Select none"), "Esc", [this] { project.selectNone(); }, objectEditing},
        {QT_TRANSLATE_NOOP("QObject", "Add object"), "Ins", [this] { openDialog(ftModel); }, objectEditing},
        {QT_TRANSLATE_NOOP("QObject", "Remove object"), "Del", [this] { removeObj(); }, objectEditing},

        section(QT_TRANSLATE_NOOP("QObject", "Support")),
        {QT_TRANSLATE_NOOP("QObject", "Increment SupportBar size"), "Num+", [this] { incSupportBarScale(1); },
            supportEditor},
        {QT_TRANSLATE_NOOP("QObject", "Decrement SupportBar size"), "Num-", [this] { incSupportBarScale(-1); },
            supportEditor},

        section(QT_TRANSLATE_NOOP("QObject", "Slice")),
        {QT_TRANSLATE_NOOP("QObject", "Show slicer settings"), "Ctrl+L", [this] { showFrmSlicer(); }, sceneNotEmpty},
        {QT_TRANSLATE_NOOP("QObject", "Slice now!"), "Ctrl+Shift+L", [this] { sliceNowKey(); }, sceneNotEmpty},

        section(QT_TRANSLATE_NOOP("QObject", "GCode")),
        {QT_TRANSLATE_NOOP("QObject", "Save GCode"), "Ctrl+F", [this] { clickSaveGCode(); }, gcodeView},
        {QT_TRANSLATE_NOOP("QObject", "Open GCode"), "Ctrl+G", [this] { openDialog(ftGCode); }, gcodeView},
        {QT_TRANSLATE_NOOP("QObject", "Clear GCode"), "Ctrl+Esc", [this] { clickClearGCode(); }, gcodeView},

        section(QT_TRANSLATE_NOOP("QObject", "Camera")),
        {QT_TRANSLATE_NOOP("QObject", "Reset camera"), "Home", [this] { on_bccHome_clicked(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Show/Hide camera position menu"), "End", [this] { ccToggle(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Camera menu: Reset"), "Num7", [this] { on_bccHome_clicked(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Camera menu: Top view"), "Num8", [this] { on_bccTop_clicked(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Camera menu: Zoom extends"), "Num9", [this] { on_bccExtends_clicked(); },
            always},
        {QT_TRANSLATE_NOOP("QObject", "Camera menu: Left view"), "Num4", [this] { on_bccLeft_clicked(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Camera menu: Front view"), "Num5", [this] { on_bccFront_clicked(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Camera menu: Right view"), "Num6", [this] { on_bccRight_clicked(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Camera menu: Bottom view"), "Num2", [this] { on_bccBottom_clicked(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Camera menu: Back view"), "Num3", [this] { on_bccBack_clicked(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Toggle camera recorder window"), "Num0", [this] { kfToggle(); }, always},

        section(QT_TRANSLATE_NOOP("QObject", "Miscellaneous")),
        {QT_TRANSLATE_NOOP("QObject", "Show/Hide UI"), "Ctrl+H", [this] { interfaceLevel = (interfaceLevel + 1) % 3; },
            always},
        {QT_TRANSLATE_NOOP("QObject", "Toggle background"), "Alt+Shift+B",
            [this] {
                viewer->noBackGroundToggle();
                interfaceLevel = viewer->noBackground ? 2 : 0;
            },
            always},
        {QT_TRANSLATE_NOOP("QObject", "Invert selection"), "Ctrl+I", [this] { invertSelection(); }, always},
    };
    registerRows(commands, rows);
    commands.load();

    // After the stored bindings: the diagnostic commands start with their default keys in every run.
    if (!hasDiagnosticSwitch(arguments))
        return;
    const std::vector<KeyRow> diagnostics = {
        section(QT_TRANSLATE_NOOP("QObject", "Special/Diagnostic")),
        {QT_TRANSLATE_NOOP("QObject", "Export objects"), "Ctrl+E", [this] { exportSelected(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Export DXF"), "Ctrl+D", [this] { exportSelectedDxf(); }, always},
        {QT_TRANSLATE_NOOP("QObject", "Show FPS and stuff"), "Alt+Shift+X",
            [this] { viewer->showFPS = !viewer->showFPS; }, always},
        {QT_TRANSLATE_NOOP("QObject", "Dev: preview snapshot"), "Ctrl+Space", [] {}, always},
        // A run replaces the project and slices: never inside a running job, and edited G-code goes only once
        // the user lets it.
        {QT_TRANSLATE_NOOP("QObject", "Dev: automatic slicing test"), "Alt+Shift+T",
            [this] {
                if (!refuseDuringJob("runAutoTestCommand") && !keepEditedGCode())
                    runAutoTestCommand(this, *this);
            },
            always},
        {QT_TRANSLATE_NOOP("QObject", "Show Performance"), "Alt+Shift+P",
            [this] { viewer->showPerfTable = !viewer->showPerfTable; }, always},
        {"Store Performance", "Alt+Shift+R", [] { perfTable.store(); }, always,
            QT_TRANSLATE_NOOP("QObject", "Store Performance as reference")},
        {QT_TRANSLATE_NOOP("QObject", "Disable/Enable Slicing in Preview"), "Alt+Shift+S",
            [this] { context.previewSlicer.enabled = !context.previewSlicer.enabled; }, always},
    };
    registerRows(commands, diagnostics);
}

bool FrmMain::handleKeyPress(QString key)
{
    // A command pressed during a screen slide runs when the slide has come to rest, on the screen the user
    // then sees.
    if (slideInProgress && (context.commands.commandFor(key, false) != nullptr || key == QLatin1String("Esc"))) {
        heldKeys << key;
        return true;
    }
    const bool esc = key == QLatin1String("Esc");
    if (esc)
        viewer->showPerfTable = false;
    // A command from a number field acts on the scene the fields show: the typed value is committed first,
    // as its own step, and the edit goes on afterwards from the scene the command left.
    const bool typedEditOpen = editFocusWidget && context.commands.commandFor(key, true) != nullptr;
    if (typedEditOpen)
        commitTypedEdit(editFocusWidget);
    const bool consumed = context.commands.run(key) || esc;
    if (typedEditOpen && editFocusWidget && viewer)
        restartTypedEdit();
    // "Close program" may have released the view.
    if (consumed && viewer)
        viewer->paintBox->update();
    return consumed;
}

void FrmMain::runHeldKeys()
{
    // A held key that slides again holds the rest until that slide is over; "Close program" ends the run.
    while (!heldKeys.isEmpty() && !slideInProgress && viewer)
        handleKeyPress(heldKeys.takeFirst());
}

void FrmMain::startPellund()
{
    // The label as the buttons show it, so the command finds the button in every interface language.
    if (Btn* print = btnSys.btn(QObject::tr("Print")))
        print->click();
}

void FrmMain::sliceNowKey()
{
    // The engine's run is only part of a job (the scene is prepared before it and the preview fed after
    // it, pumping events too): a press anywhere in the job cancels it.
    if (sliceJobActive())
        cancelSliceBackground();
    else
        sliceBackground();
}

void FrmMain::invertSelection()
{
    for (Obj& o : project.objects)
        o.selected = !o.selected;
}
