// The main window's keyboard command table: its sections, ids and default keys, the diagnostic switch,
// stored bindings, and what the commands do when their keys are handled.

#include "keywindow.h"
#include "tests/owndisplay.h"
#include "tests/testutil.h"

#include "slicer/app/AppContext.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/viewer/GCodeDrawer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QTranslator>

#include <functional>

namespace {

// The table as the shortcut editor lists it: a section as "[caption]", a command as "id=keys".
QStringList listing(const FrmOptions& store)
{
    // Takes the default keys and not the current ones, so stored or changed bindings do not alter
    // the listing. Row order is kept, so one comparison covers the sections, ids, keys and their
    // order.
    QStringList out;
    for (const FrmOptions::HidRow& row : store.hidRows())
        out << (row.id.isEmpty() ? "[" + row.caption + "]" : row.id + "=" + keyListStoredText(row.defaults));
    return out;
}

// A command with two default keys lists them with a comma, as in "2,U". The order matters beyond
// the display: when two commands share a key, the earlier row gets it.
const QStringList kTable = {
    "[General]",
    "Object editor=1",
    "Support editor=2,U",
    "GCode viewer=3,G",
    "Start Pellund=4,Ctrl+P",
    "Previous slide=Left",
    "Next slide=Right",
    "Options=Ctrl+Shift+O",
    "Close program=Ctrl+Q",
    "[Zyvane Project]",
    "New project=Ctrl+N",
    "Save project=Ctrl+S",
    "Save project as=Ctrl+Shift+S",
    "Open project=Ctrl+O",
    "Undo=Ctrl+Z",
    "Redo=Ctrl+Y",
    "[Object editor]",
    "Mode: Select=Space",
    "Mode: Move=M",
    "Mode: Rotate=R",
    "Mode: Scale=S",
    "Mode: Drop=D",
    "Mode: Bisect=B",
    "Mode: Split=Alt+S",
    "Split=Alt+Shift+S",
    "Select all=Ctrl+A",
    "Select none=Esc",
    "Add object=Ins",
    "Remove object=Del",
    "[Support]",
    "Increment SupportBar size=Num+",
    "Decrement SupportBar size=Num-",
    "[Slice]",
    "Show slicer settings=Ctrl+L",
    "Slice now!=Ctrl+Shift+L",
    "[GCode]",
    "Save GCode=Ctrl+F",
    "Open GCode=Ctrl+G",
    "Clear GCode=Ctrl+Esc",
    "[Camera]",
    "Reset camera=Home",
    "Show/Hide camera position menu=End",
    "Camera menu: Reset=Num7",
    "Camera menu: Top view=Num8",
    "Camera menu: Zoom extends=Num9",
    "Camera menu: Left view=Num4",
    "Camera menu: Front view=Num5",
    "Camera menu: Right view=Num6",
    "Camera menu: Bottom view=Num2",
    "Camera menu: Back view=Num3",
    "Toggle camera recorder window=Num0",
    "[Miscellaneous]",
    "Show/Hide UI=Ctrl+H",
    "Toggle background=Alt+Shift+B",
    "Invert selection=Ctrl+I",
};

// These rows follow the whole of kTable when the switch is given. "Alt+Shift+S" is also the
// default key of "Split" above, a clash that AltShiftSSplitsWithAndWithoutTheSwitch covers.
const QStringList kDiagnostics = {
    "[Special/Diagnostic]",
    "Export objects=Ctrl+E",
    "Export DXF=Ctrl+D",
    "Show FPS and stuff=Alt+Shift+X",
    "Dev: preview snapshot=Ctrl+Space",
    "Dev: automatic slicing test=Alt+Shift+T",
    "Show Performance=Alt+Shift+P",
    "Store Performance=Alt+Shift+R",
    "Disable/Enable Slicing in Preview=Alt+Shift+S",
};

using Registration = KeyWindow;

// The key filter reads keys only while its window is active.
const bool kOwnDisplay = owndisplay::mark({"Registration", "Commands", "KeyWindow"});

TEST_F(Registration, EightSectionsOf47CommandsInTableOrder)
{
    EXPECT_EQ(listing(w->options), kTable);
    // 55 rows less the 8 section headings leave 47 commands.
    EXPECT_EQ(kTable.size() - 8, 47);
}

TEST_F(Registration, TheSwitchAddsTheDiagnosticSectionOnlyAsAWholeArgumentInAnyCase)
{
    // A separate store is filled, so the table of the window's own options stays as it was.
    FrmOptions with;
    w->setupKeys(with, {"zyvane", "-DULTAMEK"});
    EXPECT_EQ(listing(with), kTable + kDiagnostics);
    EXPECT_EQ(with.hidRows().last().caption, "Disable/Enable Slicing in Preview");
    // The id and the caption of a row can differ: this one is listed as "Store Performance" but
    // shown with a longer caption.
    EXPECT_EQ(with.hidRows()[with.hidRows().size() - 2].caption, "Store Performance as reference");

    FrmOptions longer;
    // The switch with one more character: a test for a prefix or a substring would accept it and
    // add the section.
    w->setupKeys(longer, {"zyvane", "-dultamek2"});
    EXPECT_EQ(listing(longer), kTable);
}

// The program makes the context and hands it in: the window's table goes into its registry, the window's
// options dialog edits that registry, and the bindings stay in it when the window is gone.
TEST(WindowContext, TheWindowFillsTheRegistryOfTheContextItIsGiven)
{
    resetWindowTestState();
    *ini.access() = QJsonObject();
    iniWrite("askForCheckUpdates", 0);
    theSettings.setValue("keyboardPresets", QString());
    // Declared before the window, so the context is destroyed after it even when a failed
    // assertion leaves the test early; the window refers to this object and does not copy it.
    AppContext context;
    auto w = std::make_unique<FrmMain>(context);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(&w->context, &context);
    EXPECT_EQ(&w->options.commands(), &context.commands);
    // Section headings count as rows here, so the size is that of the whole table and not the 47
    // commands.
    EXPECT_EQ(context.commands.rows().size(), kTable.size());
    EXPECT_EQ(listing(w->options), kTable);

    // The key is set through the context and then read and pressed through the window, which works
    // only if both use one registry.
    ASSERT_TRUE(context.commands.setKeys("Show/Hide UI", "F5"));
    EXPECT_EQ(w->options.hidFieldText("Show/Hide UI"), "F5");
    EXPECT_TRUE(w->handleKeyPress("F5"));
    EXPECT_EQ(w->interfaceLevel, 1);
    closeTestWindow(w);

    EXPECT_EQ(context.commands.shortcuts("Show/Hide UI"), "F5");
    // The setting holds a JSON object from command id to key text. It must have the new key by
    // now, so the binding outlasts the context too.
    const QJsonObject stored = QJsonDocument::fromJson(theSettings.value("keyboardPresets", "").toByteArray()).object();
    EXPECT_EQ(stored.value("Show/Hide UI").toString(), "F5");
    // The setting is shared with the other tests; a leftover F5 would change the bindings their
    // tables start with.
    theSettings.setValue("keyboardPresets", QString());
}

TEST_F(Registration, StoredBindingsReachTheTableButNeverTheDiagnosticCommands)
{
    // One ordinary and one diagnostic command get a stored key. Only the first may take it; the
    // second keeps its default, Alt+Shift+X.
    QJsonObject stored {{"Show/Hide UI", "F5"}, {"Show FPS and stuff", "F6"}};
    theSettings.setValue("keyboardPresets", QJsonDocument(stored).toJson());
    FrmOptions store;
    // The switch is needed here: without it the diagnostic command would not be in the table, and
    // its key could not be checked.
    w->setupKeys(store, {"zyvane", "-dUlTaMeK"});
    EXPECT_EQ(store.shortcuts("Show/Hide UI"), "F5");
    EXPECT_EQ(store.shortcuts("Show FPS and stuff"), "Alt+Shift+X");
    theSettings.setValue("keyboardPresets", QString());
}

TEST_F(Registration, AltShiftSSplitsWithAndWithoutTheSwitch)
{
    // previewSlicer is global, and its flag shows whether the diagnostic command ran: that command
    // flips it, while "Split" leaves it alone.
    const bool previews = previewSlicer.enabled;
    for (const QStringList& arguments : {QStringList {"zyvane"}, QStringList {"zyvane", "-dultamek"}}) {
        FrmOptions store;
        w->setupKeys(store, arguments);
        // The scene is emptied in each round, so the count below comes from this round's boxes
        // alone.
        w->project.objects.clear();
        addTwoBoxes();
        EXPECT_TRUE(store.processKeyCommands("Alt+Shift+S"));
        EXPECT_EQ(w->project.objects.size(), 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(previewSlicer.enabled, previews);
    }
    // Once "Split" is rebound, the key reaches the diagnostic command.
    FrmOptions store;
    w->setupKeys(store, {"zyvane", "-dultamek"});
    ASSERT_TRUE(store.setShortcut("Split", "F9"));
    EXPECT_TRUE(store.processKeyCommands("Alt+Shift+S"));
    EXPECT_NE(previewSlicer.enabled, previews);
    // Puts the flag back, since the global outlives this test's window.
    previewSlicer.enabled = previews;
}

// ---- What the commands do ----

// Renders "Print" in another language, as a shipped catalogue would.
class PrintTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that this translator has no text, so every other label keeps its
        // source wording. The context must be "QObject" because the button's label is made with
        // QObject::tr.
        return qstrcmp(context, "QObject") == 0 && qstrcmp(source, "Print") == 0 ? "Drucken" : QString();
    }
    // The base class reports empty when no catalogue is loaded, and Qt then installs the
    // translator without announcing a language change.
    bool isEmpty() const override { return false; }
};

// One row of the table below: before prepares the window and may be null, the keys are handled in
// order, and check is called without a test, so it must be set. The keys may be empty when check
// presses them itself to see whether they are consumed.
struct CommandCase
{
    // Also names the test and its screenshot, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::function<void(FrmMain&)> before;
    QStringList keys; // handled one after the other
    std::function<void(FrmMain&)> check;
};

class Commands : public KeyWindow, public ::testing::WithParamInterface<CommandCase>
{
};

TEST_P(Commands, KeysDoWhatTheTableSays)
{
    const CommandCase& c = GetParam();
    if (c.before)
        c.before(*w);
    // The result is dropped here; a row that cares whether a key was consumed calls handleKeyPress
    // in its check.
    for (const QString& key : c.keys)
        w->handleKeyPress(key);
    c.check(*w);
    saveScreen(QString("command_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Table, Commands,
    ::testing::Values(
        // The bar factor is held in its range 1 to 10.
        CommandCase {"NumPlusAtTenStaysTen",
            [](FrmMain& w) {
                // The support editor must be open, or the disabled key would leave the value at 10
                // without the limit being tested.
                w.setEditMode(emSupport, false);
                w.ui->seSupportBarScale->setValue(10);
            },
            {"Num+"}, [](FrmMain& w) { EXPECT_EQ(w.ui->seSupportBarScale->value(), 10); }},
        CommandCase {"NumMinusAtOneStaysOne",
            [](FrmMain& w) {
                w.setEditMode(emSupport, false);
                w.ui->seSupportBarScale->setValue(1);
            },
            {"Num-"}, [](FrmMain& w) { EXPECT_EQ(w.ui->seSupportBarScale->value(), 1); }},
        // Outside the support editor the bar keys are disabled.
        CommandCase {"NumPlusOutsideTheSupportEditorDoesNothing",
            [](FrmMain& w) { w.ui->seSupportBarScale->setValue(3); }, {"Num+"},
            [](FrmMain& w) { EXPECT_EQ(w.ui->seSupportBarScale->value(), 3); }},
        CommandCase {"CtrlHThreeTimesShowsEverythingAgain", nullptr, {"Ctrl+H", "Ctrl+H", "Ctrl+H"},
            [](FrmMain& w) { EXPECT_EQ(w.interfaceLevel, 0); }},
        CommandCase {"CtrlHAfterBackgroundOffShowsAllAndKeepsTheBackgroundOff", nullptr, {"Alt+Shift+B", "Ctrl+H"},
            [](FrmMain& w) {
                // Alt+Shift+B leaves the interface at level 2, and Ctrl+H steps from there round
                // to 0. The background is a state of its own that Ctrl+H does not touch.
                EXPECT_EQ(w.interfaceLevel, 0);
                EXPECT_TRUE(w.viewer->noBackground);
            }},
        CommandCase {"BackgroundOffHidesTheButtonsAndOnShowsThem", nullptr, {"Alt+Shift+B"},
            [](FrmMain& w) {
                EXPECT_EQ(w.interfaceLevel, 2);
                EXPECT_FALSE(w.viewer->showFPS);
                // The second press undoes both effects of the first, the hidden buttons and the
                // missing background.
                EXPECT_TRUE(w.handleKeyPress("Alt+Shift+B"));
                EXPECT_EQ(w.interfaceLevel, 0);
                EXPECT_FALSE(w.viewer->noBackground);
            }},
        CommandCase {"UOpensTheSupportEditorFromTheGCodeScreen", [](FrmMain& w) { w.setEditMode(emGCode, false); },
            {"U"}, [](FrmMain&) { EXPECT_EQ(screenId, 1); }},
        CommandCase {
            "TwoOpensTheSupportEditorFromTheObjectsScreen", nullptr, {"2"}, [](FrmMain&) { EXPECT_EQ(screenId, 1); }},
        // Screens are clamped; the objects screen comes back in its last object mode.
        CommandCase {"PreviousSlideOnTheObjectsScreenStaysInTheLastObjectMode",
            [](FrmMain& w) { w.setEditMode(emRotate, false); }, {"Left"},
            [](FrmMain& w) {
                EXPECT_EQ(screenId, 0);
                // Select would show here if going to the objects screen again reset its mode.
                EXPECT_EQ(w.getEditMode(), emRotate);
            }},
        CommandCase {"NextSlideOnTheGCodeScreenStaysThere", [](FrmMain& w) { w.setEditMode(emGCode, false); },
            {"Right"}, [](FrmMain& w) { EXPECT_EQ(w.getEditMode(), emGCode); }},
        CommandCase {"CtrlLOnAnEmptySceneIsNotConsumed", nullptr, {},
            [](FrmMain& w) { EXPECT_FALSE(w.handleKeyPress("Ctrl+L")); }},
        // The G-code view disables the project commands: their keys reach the focused widget.
        CommandCase {"ProjectKeysInTheGCodeViewAreNotConsumed", [](FrmMain& w) { w.setEditMode(emGCode, false); }, {},
            [](FrmMain& w) {
                for (const char* key : {"Ctrl+S", "Ctrl+Z", "Ctrl+N", "Ctrl+O", "Ins", "Del", "Ctrl+A"})
                    EXPECT_FALSE(w.handleKeyPress(key)) << key;
                // Esc is consumed here although "Select none" is off in this view; it has other
                // work, such as closing the performance table.
                EXPECT_TRUE(w.handleKeyPress("Esc"));
            }},
        CommandCase {"SelectAllNoneAndInvert",
            [](FrmMain& w) {
                Faces a = SimpleGeometry::box(TarnAABBox3 {V3f(0, 0, 0), V3f(10, 10, 10)});
                Faces b = SimpleGeometry::box(TarnAABBox3 {V3f(20, 0, 0), V3f(30, 10, 10)});
                w.project.addObj(a, "a", true);
                w.project.addObj(b, "b", true);
                w.project.selectNone();
                // With one box selected and one not, inverting gives a result that neither
                // selecting all nor none could give: true, false becomes false, true.
                w.project.objects[0].selected = true;
            },
            {"Ctrl+I"},
            [](FrmMain& w) {
                EXPECT_FALSE(w.project.objects[0].selected);
                EXPECT_TRUE(w.project.objects[1].selected);
                w.handleKeyPress("Ctrl+A");
                EXPECT_TRUE(w.project.objects[0].selected && w.project.objects[1].selected);
                w.handleKeyPress("Esc");
                EXPECT_FALSE(w.project.objects[0].selected || w.project.objects[1].selected);
            }},
        CommandCase {"EndOpensTheCameraMenuAndHomeClosesIt", nullptr, {"End"},
            [](FrmMain& w) {
                EXPECT_TRUE(w.ui->pCameraControls->isVisible());
                // Num7 is "Camera menu: Reset"; running a command of the menu closes it.
                w.handleKeyPress("Num7");
                EXPECT_FALSE(w.ui->pCameraControls->isVisible());
            }},
        CommandCase {"EscClosesThePerformanceTable", [](FrmMain& w) { w.viewer->showPerfTable = true; }, {"Esc"},
            [](FrmMain& w) { EXPECT_FALSE(w.viewer->showPerfTable); }},
        // The button is found by its label in the interface language.
        CommandCase {"StartPellundClicksTheTranslatedPrintButton", nullptr, {},
            [](FrmMain& w) {
                PrintTranslator german;
                // Installed before the button is made, because tr("Print") is evaluated there and
                // gives "Drucken"; a search for the English word would then miss the label.
                QCoreApplication::installTranslator(&german);
                int clicks = 0;
                auto* group = new BtnGrp(w.btnSys, 2, 'R', 0, false);
                new Btn(
                    *group, "Print", QObject::tr("Print"), 0x17, 0xBE0093, [&clicks] { ++clicks; }, [] { return true; },
                    [] { return true; }, QString());
                EXPECT_TRUE(w.handleKeyPress("Ctrl+P"));
                EXPECT_TRUE(w.handleKeyPress("4"));
                QCoreApplication::removeTranslator(&german);
                // Ctrl+P and 4 are both default keys of "Start Pellund", so each press adds one
                // click.
                EXPECT_EQ(clicks, 2);
            }}),
    [](const ::testing::TestParamInfo<CommandCase>& i) { return std::string(i.param.name); });

// The command "Slice now!" run while a job pumps events, anywhere in the job, cancels it: the preview stays
// empty and nothing is counted.
TEST_F(KeyWindow, SliceNowDuringAJobCancelsIt)
{
    Faces slab = SimpleGeometry::box(TarnAABBox3 {V3f(-60, 0, -60), V3f(60, 20, 60)});
    slab.crc = slab.calcCrc();
    w->project.addObj(slab, "slab", false);
    bool ranDuringJob = false;
    // A timer of zero delay fires at the first chance to handle events, which comes inside the job
    // because the test itself does not return to an event loop before starting it. If the job is
    // already over, the && stops the command from starting a second one.
    QTimer::singleShot(0, w.get(),
        [&] { ranDuringJob = w->sliceScreen.sliceRunning && w->options.processKeyCommands("Ctrl+Shift+L"); });
    // Returns only when the job has ended or been cancelled, so the checks can follow directly. A
    // cancelled job still counts as a command that was run.
    ASSERT_TRUE(w->options.processKeyCommands("Ctrl+Shift+L"));
    ASSERT_TRUE(ranDuringJob) << "the job ended before it pumped events";
    EXPECT_FALSE(w->sliceScreen.sliceRunning);
    // No bytes means that no G-code of the cancelled job reached the preview.
    EXPECT_EQ(w->gcodeDrawer()->document().totalBytes, 0);
    EXPECT_EQ(w->sessionStats.slices.count, 0);
}

// The same command pressed on the keyboard during a job: the central widget is disabled then and nothing in
// the window has the focus, so the press reaches the window itself, and still cancels the job.
TEST_F(KeyWindow, SliceKeyPressedDuringAJobCancelsIt)
{
    Faces slab = SimpleGeometry::box(TarnAABBox3 {V3f(-60, 0, -60), V3f(60, 20, 60)});
    slab.crc = slab.calcCrc();
    w->project.addObj(slab, "slab", false);
    bool pressedDuringJob = false;
    QTimer::singleShot(0, w.get(), [&] {
        // Noted before the key press, because the press itself may change the state.
        pressedDuringJob = w->sliceScreen.sliceRunning;
        // Sent to the native window and not to a widget, so that Qt picks the receiver as it does
        // for a real press.
        QTest::keyClick(w->windowHandle(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    });
    // Started directly, so the only key command in this test is the one pressed during the job.
    w->sliceBackground();
    ASSERT_TRUE(pressedDuringJob) << "the job ended before it pumped events";
    // Tells a cancelled job from one that merely ended after the key was pressed.
    EXPECT_TRUE(w->sliceScreen.sliceCancelled);
    EXPECT_EQ(w->gcodeDrawer()->document().totalBytes, 0);
    EXPECT_EQ(w->sessionStats.slices.count, 0);
}

} // namespace
