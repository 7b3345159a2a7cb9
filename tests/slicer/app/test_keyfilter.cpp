// The application's key filter in the real main window: the key string each press forms, and which
// receivers let a press become a command.

#include "keywindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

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

TEST_F(Receivers, BoundKeyInASpinBoxRunsNothing)
{
    QSpinBox* box = w->ui->seSupportBarScale;
    QTest::keyClick(box, Qt::Key_M);
    QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(w->getEditMode(), emSelect);
    EXPECT_EQ(w->interfaceLevel, 0);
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
