// The shortcut editor of the "Keyboard" tab driven by key presses: what a press binds, conflicts between
// commands, the stored form and the reset.

#include "optionstest.h"
#include "tests/testutil.h"

#include "slicer/options/FrmOptions.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTest>

namespace {

class ShortcutEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearOptionStores();
        add("Save", "Ctrl+S");
        add("Undo", "Ctrl+Z");
        add("Print", "4, Ctrl+P");
        options.loadHidSettings();
    }
    void TearDown() override { clearOptionStores(); }

    void add(const QString& id, const char* keys, const bool* enabled = nullptr)
    {
        options.addHidField(
            id, id, keys, [this, id] { ran << id; }, [enabled] { return !enabled || *enabled; });
    }
    ZVHidField* field(const QString& id) { return options.hidEditor()->findById(id); }

    FrmOptions options;
    QStringList ran;
};

struct PressCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* undoKeys; // the keys of "Undo" (bound to Ctrl+Z) after the press, stored form
};

class KeyPress : public ShortcutEditor, public ::testing::WithParamInterface<PressCase>
{
};

TEST_P(KeyPress, InAFieldBindsWhatItMay)
{
    const PressCase& c = GetParam();
    QTest::keyClick(field("Undo"), c.key, c.modifiers);
    EXPECT_EQ(options.shortcuts("Undo"), c.undoKeys);
    EXPECT_EQ(options.shortcuts("Save"), "Ctrl+S");
}

const PressCase kPresses[] = {
    {"Keypad7", Qt::Key_7, Qt::KeypadModifier, "Ctrl+Z,Num7"},
    {"KeypadPlus", Qt::Key_Plus, Qt::KeypadModifier, "Ctrl+Z,Num+"},
    // the Super key counts as Alt, as in the key filter
    {"MetaS", Qt::Key_S, Qt::MetaModifier, "Ctrl+Z,Alt+S"},
    {"Letter", Qt::Key_U, Qt::NoModifier, "Ctrl+Z,U"},
    // AltGr on many layouts: never bound
    {"CtrlAltX", Qt::Key_X, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Z"},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, "Ctrl+Z"},
    {"BackspaceRemovesTheLast", Qt::Key_Backspace, Qt::NoModifier, ""},
    {"AlreadyBound", Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
    {"ModifierAlone", Qt::Key_Shift, Qt::ShiftModifier, "Ctrl+Z"},
    // keys without text are bound too: the default keys include "Left", "Del" and "Esc"
    {"FunctionKey", Qt::Key_F5, Qt::NoModifier, "Ctrl+Z,F5"},
    {"Arrow", Qt::Key_Left, Qt::NoModifier, "Ctrl+Z,Left"},
};
INSTANTIATE_TEST_SUITE_P(
    Table, KeyPress, ::testing::ValuesIn(kPresses), [](const auto& i) { return caseName(i.param.name); });

TEST_F(ShortcutEditor, RepeatsBindNothingAndBackspaceTakesKeysFromTheEnd)
{
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, "f", true);
    QApplication::sendEvent(field("Undo"), &repeat);
    EXPECT_EQ(options.shortcuts("Undo"), "Ctrl+Z");
    QTest::keyClick(field("Undo"), Qt::Key_F);
    QTest::keyClick(field("Undo"), Qt::Key_G);
    EXPECT_EQ(options.hidFieldText("Undo"), "Ctrl+Z; F; G");
    QTest::keyClick(field("Undo"), Qt::Key_Backspace);
    EXPECT_EQ(options.shortcuts("Undo"), "Ctrl+Z,F");
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(field("Undo"), Qt::Key_Backspace);
    EXPECT_EQ(options.shortcuts("Undo"), "");
}

TEST_F(ShortcutEditor, TabMovesToTheNextField)
{
    options.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(2); // "Keyboard"
    options.show();
    QApplication::setActiveWindow(&options);
    field("Save")->setFocus();
    ASSERT_TRUE(field("Save")->hasFocus());
    QTest::keyClick(field("Save"), Qt::Key_Tab);
    EXPECT_TRUE(field("Undo")->hasFocus());
    EXPECT_EQ(options.shortcuts("Save"), "Ctrl+S");
    options.hide();
}

TEST_F(ShortcutEditor, TakingAnotherCommandsOnlyKeyUnbindsItWithANotice)
{
    DialogAnswers answers;
    QTest::keyClick(field("Undo"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(options.shortcuts("Undo"), "Ctrl+Z,Ctrl+S");
    EXPECT_EQ(options.shortcuts("Save"), "");
    EXPECT_EQ(answers.boxes, QStringList {"Zyvane|Shortcut for 'Save' is unbound now!"});
    EXPECT_EQ(field("Save")->placeholderText(), "<Unbound>");
    EXPECT_EQ(field("Save")->text(), "");

    // A command that keeps another key loses this one quietly.
    QTest::keyClick(field("Undo"), Qt::Key_4);
    EXPECT_EQ(options.shortcuts("Print"), "Ctrl+P");
    EXPECT_EQ(answers.boxes.size(), 1);
    EXPECT_TRUE(options.processKeyCommands("4"));
    EXPECT_EQ(ran, QStringList {"Undo"});
}

TEST_F(ShortcutEditor, ASharedDefaultKeyRunsTheFirstRegisteredCommand)
{
    bool enabled = true;
    add("Reload", "F5", &enabled);
    add("Refresh", "F5");
    add("Slice", "F9");
    EXPECT_TRUE(options.processKeyCommands("F5"));
    EXPECT_EQ(ran, QStringList {"Reload"});
    // a false enabled test runs nothing, and the key is not handed on to the second holder
    enabled = false;
    EXPECT_FALSE(options.processKeyCommands("F5"));
    EXPECT_EQ(ran.size(), 1);
    // taking the key for a third command clears it from the first holder only
    DialogAnswers answers;
    QTest::keyClick(field("Slice"), Qt::Key_F5);
    EXPECT_EQ(answers.boxes, QStringList {"Zyvane|Shortcut for 'Reload' is unbound now!"});
    EXPECT_EQ(options.shortcuts("Reload"), "");
    EXPECT_EQ(options.shortcuts("Refresh"), "F5");
    EXPECT_FALSE(options.processKeyCommands("Ctrl+Q"));
}

TEST_F(ShortcutEditor, BindingsAreStoredByIdAndShownJoined)
{
    EXPECT_EQ(options.hidFieldText("Print"), "4; Ctrl+P");
    QTest::keyClick(field("Save"), Qt::Key_Backspace);
    options.hidEditor()->store();
    const QJsonObject stored = QJsonDocument::fromJson(theSettings.value("keyboardPresets", "").toByteArray()).object();
    EXPECT_EQ(stored, (QJsonObject {{"Save", ""}, {"Undo", "Ctrl+Z"}, {"Print", "4,Ctrl+P"}}));

    // The next run shows the unbound command as such; a key bound afterwards shows alone.
    FrmOptions next;
    next.addHidField(
        "Save", "Save", "Ctrl+S", [] {}, [] { return true; });
    next.loadHidSettings();
    ZVHidField* save = next.hidEditor()->findById("Save");
    EXPECT_EQ(save->text(), "");
    EXPECT_EQ(save->placeholderText(), "<Unbound>");
    QTest::keyClick(save, Qt::Key_F2);
    EXPECT_EQ(save->text(), "F2");
}

TEST_F(ShortcutEditor, ResetToFactoryDefaultsTwiceResetsOnce)
{
    QPushButton& reset = options.hidEditor()->resetButton;
    EXPECT_EQ(reset.text(), "Reset to Factory Defaults");
    QTest::keyClick(field("Undo"), Qt::Key_Backspace);
    reset.click();
    EXPECT_EQ(options.shortcuts("Undo"), "Ctrl+Z");
    EXPECT_TRUE(options.hidEditor()->defaultsInEffect);
    reset.click();
    EXPECT_TRUE(options.hidEditor()->defaultsInEffect);
    // any change in between makes the next press reset again
    QTest::keyClick(field("Print"), Qt::Key_F3);
    EXPECT_FALSE(options.hidEditor()->defaultsInEffect);
    reset.click();
    EXPECT_EQ(options.shortcuts("Print"), "4,Ctrl+P");
}

// The window's registry outlives the dialog: the editor shows the rows registered before and after it was
// made, follows rebinding done elsewhere, and its captures land in the registry the key handler reads.
TEST_F(ShortcutEditor, AnEditorOfASharedRegistryShowsAndEditsItsRows)
{
    CommandRegistry commands(theSettings);
    commands.addSection("General", "General");
    commands.addCommand(
        "Options", "Options", "Ctrl+Shift+O", [] {}, [] { return true; });
    commands.load();
    {
        FrmOptions dialog(commands);
        EXPECT_EQ(&dialog.commands(), &commands);
        commands.addCommand(
            "Close program", "Close program", "Ctrl+Q", [] {}, [] { return true; });
        const QVector<FrmOptions::HidRow> rows = dialog.hidRows();
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0].caption, "General");
        EXPECT_EQ(rows[2].id, "Close program");
        EXPECT_TRUE(dialog.hidEditor()->resetButton.isVisibleTo(dialog.hidEditor()));

        commands.setKeys("Options", "F10, F11");
        EXPECT_EQ(dialog.hidFieldText("Options"), "F10; F11");
        QTest::keyClick(dialog.hidEditor()->findById("Close program"), Qt::Key_F12);
        EXPECT_EQ(commands.shortcuts("Close program"), "Ctrl+Q,F12");
    }
    // The dialog stored the bindings as it went and left the registry whole.
    EXPECT_EQ(commands.rows().size(), 3);
    const QJsonObject stored = QJsonDocument::fromJson(theSettings.value("keyboardPresets", "").toByteArray()).object();
    EXPECT_EQ(stored.value("Options").toString(), "F10,F11");
    EXPECT_EQ(stored.value("Close program").toString(), "Ctrl+Q,F12");
}

} // namespace
