// The application's key filter in the real main window: the key string each press forms, and which
// receivers let a press become a command.

#include "answers.h"
#include "keywindow.h"
#include "tests/owndisplay.h"
#include "tests/testutil.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace {

// The key filter reads keys only while its window is active; the fields' cases need the focus.
const bool kOwnDisplay = owndisplay::mark({"KeyStrings", "Receivers", "NumberFieldKeys"});

struct KeyStringCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* expected;
};

class KeyStrings : public KeyWindow, public ::testing::WithParamInterface<KeyStringCase>
{
};

// Each expected string is bound to "Show/Hide UI"; the press on the 3D view must run it, so the string the
// filter formed is exactly the expected one.
TEST_P(KeyStrings, PressOnTheViewRunsTheCommandBoundToItsString)
{
    const KeyStringCase& c = GetParam();
    for (const FrmOptions::HidRow& row : w->options.hidRows())
        if (!row.id.isEmpty())
            w->options.setShortcut(row.id, QString()); // the first bound command would run instead
    ASSERT_TRUE(w->options.setShortcut("Show/Hide UI", c.expected));
    QTest::keyClick(view(), c.key, c.modifiers);
    EXPECT_EQ(w->interfaceLevel, 1) << c.expected;
}

INSTANTIATE_TEST_SUITE_P(Table, KeyStrings,
    ::testing::Values(
        // The keypad marker joins its key without "+".
        KeyStringCase {"Keypad7", Qt::Key_7, Qt::KeypadModifier, "Num7"},
        KeyStringCase {"KeypadPlus", Qt::Key_Plus, Qt::KeypadModifier, "Num+"},
        KeyStringCase {"KeypadMinus", Qt::Key_Minus, Qt::KeypadModifier, "Num-"},
        // Modifiers come first, the keypad marker last.
        KeyStringCase {"CtrlKeypad0", Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier, "Ctrl+Num0"},
        KeyStringCase {"MainKeyboard8", Qt::Key_8, Qt::NoModifier, "8"},
        // The Super key reports Meta, which counts as Alt; with Alt as well it is still plain Alt.
        KeyStringCase {"MetaS", Qt::Key_S, Qt::MetaModifier, "Alt+S"},
        KeyStringCase {"MetaAltS", Qt::Key_S, Qt::MetaModifier | Qt::AltModifier, "Alt+S"},
        // NumLock off: the keypad's navigation keys stand for the digits at their places.
        KeyStringCase {"KeypadHome", Qt::Key_Home, Qt::KeypadModifier, "Num7"},
        KeyStringCase {"KeypadInsert", Qt::Key_Insert, Qt::KeypadModifier, "Num0"},
        KeyStringCase {"KeypadDelete", Qt::Key_Delete, Qt::KeypadModifier, "Num."},
        // The main keyboard's navigation keys stay as they are.
        KeyStringCase {"Home", Qt::Key_Home, Qt::NoModifier, "Home"},
        KeyStringCase {"CtrlShiftO", Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+O"},
        KeyStringCase {"AltShiftMetaB", Qt::Key_B, Qt::MetaModifier | Qt::ShiftModifier, "Alt+Shift+B"}),
    [](const ::testing::TestParamInfo<KeyStringCase>& i) { return std::string(i.param.name); });

using Receivers = KeyWindow;

TEST_F(Receivers, TextTypedIntoALineEditIsInsertedAndRunsNothing)
{
    QLineEdit* edit = w->ui->editPauseText;
    edit->clear();
    edit->show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_M);
    EXPECT_EQ(edit->text(), "m");
    EXPECT_EQ(w->getEditMode(), emSelect);
}

TEST_F(Receivers, PushButtonKeepsSpaceAndTabButLetsOtherKeysRunCommands)
{
    auto* button = new QPushButton("button", w->centralWidget());
    button->show();
    KeyRecorder reached(button);
    w->setEditMode(emMove, false);
    QTest::keyClick(button, Qt::Key_Space); // bound to "Mode: Select"
    QTest::keyClick(button, Qt::Key_Tab);
    EXPECT_EQ(w->getEditMode(), emMove);
    EXPECT_EQ(reached.keys, QStringList({"Space", "Tab"}));

    w->setEditMode(emSelect, false);
    QTest::keyClick(button, Qt::Key_M);
    EXPECT_EQ(w->getEditMode(), emMove);
    EXPECT_EQ(reached.keys.size(), 2); // consumed
}

TEST_F(Receivers, TabOnTheViewIsDispatched)
{
    ASSERT_TRUE(w->options.setShortcut("Show/Hide UI", "Tab"));
    KeyRecorder reached(view());
    QTest::keyClick(view(), Qt::Key_Tab);
    EXPECT_EQ(w->interfaceLevel, 1);
    EXPECT_TRUE(reached.keys.isEmpty());
}

// A panel's number field keeps the keys it uses itself; the window's other commands still act from it.
struct FieldKeyCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool reachesField;
    std::function<void(FrmMain&)> check;
};

class NumberFieldKeys : public KeyWindow, public ::testing::WithParamInterface<FieldKeyCase>
{
};

TEST_P(NumberFieldKeys, TheFieldKeepsItsOwnKeysAndCommandsAct)
{
    const FieldKeyCase& c = GetParam();
    w->tickTimer->stop();
    // The fields open only for a selection: "a" is selected, "b" is not.
    for (const char* name : {"a", "b"}) {
        Faces cube = SimpleGeometry::box(TarnAABBox3 {V3f(-10, 0, -10), V3f(10, 20, 10)});
        cube.crc = cube.calcCrc();
        w->project.addObj(cube, name, true);
    }
    w->project.selectNone();
    w->project.objects[0].selected = true;
    w->setEditMode(emMove, false);
    w->onTimer(); // the fields open for the selection
    QDoubleSpinBox* field = w->ui->seMoveX;
    field->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);
    KeyRecorder reached(field);
    MessageBoxAnswers notices; // after a slice
    QTest::keyClick(field, c.key, c.modifiers);
    // QTest presses the modifier keys on their own first: only the key itself counts.
    const QString pressed = QKeySequence(int(c.key) | int(c.modifiers)).toString(QKeySequence::PortableText);
    EXPECT_EQ(reached.keys.contains(pressed), c.reachesField) << reached.keys.join(" ").toStdString();
    c.check(*w);
    saveScreen(QString("field_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Table, NumberFieldKeys,
    ::testing::Values(
        // typing: "M" is "Mode: Move" elsewhere
        FieldKeyCase {"LetterIsTyped", Qt::Key_S, Qt::NoModifier, true,
            [](FrmMain& w) { EXPECT_EQ(w.getEditMode(), emMove); }},
        // moving in the text: "Left" is "Previous slide" elsewhere
        FieldKeyCase {"LeftMovesInTheText", Qt::Key_Left, Qt::NoModifier, true,
            [](FrmMain& w) { EXPECT_EQ(w.getEditMode(), emMove); }},
        // selecting the text: "Select all" elsewhere
        FieldKeyCase {"CtrlASelectsTheText", Qt::Key_A, Qt::ControlModifier, true,
            [](FrmMain& w) { EXPECT_FALSE(w.project.objects[1].selected); }},
        FieldKeyCase {"CtrlHShowsAndHides", Qt::Key_H, Qt::ControlModifier, false,
            [](FrmMain& w) { EXPECT_EQ(w.interfaceLevel, 1); }},
        FieldKeyCase {"CtrlIInvertsTheSelection", Qt::Key_I, Qt::ControlModifier, false,
            [](FrmMain& w) { EXPECT_TRUE(w.project.objects[1].selected && !w.project.objects[0].selected); }},
        FieldKeyCase {"CtrlShiftLSlices", Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, false,
            [](FrmMain& w) { EXPECT_EQ(w.sessionStats.slices.count, 1); }},
        // no command is bound to it: the field has it
        FieldKeyCase {"UnboundCtrlKeyReachesTheField", Qt::Key_J, Qt::ControlModifier, true,
            [](FrmMain& w) { EXPECT_EQ(w.interfaceLevel, 0); }}),
    [](const ::testing::TestParamInfo<FieldKeyCase>& i) { return std::string(i.param.name); });

// Undo and redo from the field a value was typed into: the typed value becomes a step of its own, which the
// undo takes back; the edit then goes on from the scene as it is.
TEST_F(Receivers, UndoAndRedoActFromATypedField)
{
    w->tickTimer->stop();
    Faces cube = SimpleGeometry::box(TarnAABBox3 {V3f(-10, 0, -10), V3f(10, 20, 10)});
    cube.crc = cube.calcCrc();
    w->project.addObj(cube, "cube", true);
    w->project.objects[0].selected = true;
    w->chg("add");
    w->setEditMode(emMove, false);
    w->onTimer(); // the fields open for the selection
    QDoubleSpinBox* field = w->ui->seMoveX;
    field->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);
    const auto centreX = [this] {
        const TarnAABBox3 b = w->project.objects[0].worldBB();
        return (b.min.x + b.max.x) / 2;
    };
    field->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(field, "10");
    w->onTimer();
    EXPECT_NEAR(centreX(), 10, 1e-4);

    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(centreX(), 0, 1e-4);
    EXPECT_EQ(w->fileOps.redoList.size(), 1);
    QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_NEAR(centreX(), 10, 1e-4);
    saveScreen("field_after_redo");

    // Still in the field, a new value moves on from the redone placement.
    EXPECT_EQ(QApplication::focusWidget(), field);
    field->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(field, "5");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_NEAR(centreX(), 15, 1e-4);
}

TEST_F(Receivers, NothingRunsWhileTheOptionsDialogIsActive)
{
    w->options.show();
    QApplication::setActiveWindow(&w->options);
    ASSERT_EQ(QApplication::activeWindow(), &w->options);
    KeyRecorder reached(view());
    QTest::keyClick(view(), Qt::Key_M);
    w->options.hide();
    EXPECT_EQ(w->getEditMode(), emSelect);
    EXPECT_EQ(reached.keys, QStringList({"M"}));
}

TEST_F(Receivers, EscInTheGCodeViewIsConsumedButCtrlSReachesTheWidget)
{
    addTwoBoxes();
    w->setEditMode(emGCode, false);
    w->viewer->showPerfTable = true;
    KeyRecorder reached(view());
    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_FALSE(w->viewer->showPerfTable);
    EXPECT_TRUE(w->project.objects.last().selected); // "Select none" is off in the G-code view
    EXPECT_TRUE(reached.keys.isEmpty());
    saveScreen("gcode_after_esc");

    QTest::keyClick(view(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(reached.keys.contains("Ctrl+S")) << reached.keys.join(' ').toStdString();
}

} // namespace
