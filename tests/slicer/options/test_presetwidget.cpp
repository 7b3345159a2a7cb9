// The named-preset widget on a small printer form: loading stored settings (built-ins, upgrades,
// conflicts, damaged texts), change marks, the user operations with their name rules, import and export
// through real files, and table mode for colour tables.

#include "optionstest.h"
#include "tests/modaldialog.h"
#include "tests/testutil.h"

#include "common/filedialogs.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/options/ZVPresetWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The form, the settings and the file on disk are all addressed by this key. A damaged text is
// kept under the same key with ".bad" added.
const char kKey[] = "TestPrinterPresets";
// This is the text alone. The loading test puts "Zyvane|" in front, because the recorded boxes
// hold title and text joined by "|".
const char kConflict[] = "A conflicting printer preset 'Alpha' has been found, and is renamed to 'Alpha Modified'";
const char kReserved[] = "Zyvane|This preset name is reserved or contains invalid characters!";

// A dialog holding a printer-like preset widget. Built-ins: "Alpha" (Width 300, formerly 250), "Beta"
// (Width 200) and the retired "Orvex Vanta Grand". Offset is stored as its default whatever is shown.
struct PrinterForm
{
    // The dialog owns the widgets below through Qt's parent chain, so the plain pointers here are
    // valid as long as the form lives and must not be deleted.
    QWidget dialog;
    ZVPresetWidget* presets;
    QSpinBox* seMaxWidth; // named so that its name does not end with a variable's
    QSpinBox* seWidth;
    QDoubleSpinBox* seXOfs;
    QCheckBox* chCircular;
    QComboBox* cbOrigin;
    QPlainTextEdit* tbHeader;
    QSpinBox* seOffset;

    // The order matters: the child widgets must exist before addVariable looks for them by name,
    // and the variables, forced defaults and built-ins must be declared before init loads the
    // stored presets against them.
    PrinterForm()
    {
        auto* outer = new QVBoxLayout(&dialog);
        presets = new ZVPresetWidget(&dialog);
        presets->setObjectName("PrinterPreset");
        outer->addWidget(presets);
        auto* inner = new QVBoxLayout(presets);
        seMaxWidth = add<QSpinBox>(inner, "seMaxWidthLimit");
        seWidth = add<QSpinBox>(inner, "seWidth");
        seXOfs = add<QDoubleSpinBox>(inner, "seXOfs");
        chCircular = add<QCheckBox>(inner, "chCircular");
        cbOrigin = add<QComboBox>(inner, "cbOrigin");
        tbHeader = add<QPlainTextEdit>(inner, "tbHeader");
        seOffset = add<QSpinBox>(inner, "seOffset");
        presets->settingsKey = kKey;
        ZVPresetWidget::presetWidgets[kKey] = presets;
        // The null widget asks for a lookup by name, which finds "seWidth". The last three numbers
        // are the step and the range, here 1 and 0 to 10000.
        presets->addVariable(ZVPresetWidget::dtInt, "Width", 250, nullptr, "", " mm", 1, 0, 10000);
        presets->addVariable(ZVPresetWidget::dtFloat, "XOfs", 5, nullptr, "", " mm", 1, -100, 100);
        presets->addVariable(ZVPresetWidget::dtBool, "Circular", false);
        presets->addVariable(ZVPresetWidget::dtCombo, "Origin", 0, nullptr, "0=Left|1=Center|2=Right");
        presets->addVariable(ZVPresetWidget::dtText, "Header", "");
        presets->addVariable(ZVPresetWidget::dtInt, "Offset", 0, nullptr, "", " mm", 1, 0, 1000);
        presets->forceDefaultOnStore("Offset");
        // The first value is the current built-in one and the second the former default. A stored
        // 250 can thus be recognised as untouched and moved on to 300.
        presets->setInDefaultPreset("Alpha", "Width", 300, 250);
        // The built-in text has a carriage return, while a text edit gives back line feeds only.
        // Comparisons have to ignore the difference, or the preset would look edited right after
        // loading.
        presets->setInDefaultPreset("Alpha", "Header", "G28\r\nG1");
        presets->setInDefaultPreset("Beta", "Width", 200);
        presets->setInDefaultPreset("Orvex Vanta Grand", "Width", 100);
        presets->init("zvpp", "Default");
    }
    // The registry is static and would otherwise keep a pointer to a deleted widget. This body
    // runs before the dialog member destroys it.
    ~PrinterForm() { ZVPresetWidget::presetWidgets.remove(kKey); }

    template <class W> W* add(QVBoxLayout* layout, const char* name)
    {
        auto* w = new W(presets);
        w->setObjectName(name);
        layout->addWidget(w);
        return w;
    }
    QStringList names() const { return presets->presetNames(); }
    // The marker text separates a preset that does not exist from a preset without the variable,
    // which gives an invalid QVariant.
    QVariant stored(const QString& preset, const QString& variable)
    {
        const ZVPresetWidget::Values* v = presets->presetValues(preset);
        return v ? v->value(variable) : QVariant("<no preset>");
    }
    ZVPresetControlPanel* panel() { return presets->panel(); }
};

// Every case starts from settings of its own and puts the shared keys back afterwards.
class PresetSettings : public ::testing::Test
{
protected:
    // The settings object is shared by the whole test program, so it is given its file only if
    // nothing has done so before.
    static void SetUpTestSuite()
    {
        if (theSettings.filePath().isEmpty())
            theSettings.init("ZvOptionsTests");
    }
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // This runs before and after each test, so a failed test leaves nothing behind for the next
    // one. The file dialog runner is reset too, because PresetFiles installs one that refers to
    // the test object.
    static void clear()
    {
        for (const char* key : {kKey, "TestPrinterPresets.bad", "version", "SegTypeColors", "SegTypeColors.bad"})
            theSettings.setValue(key, QString());
        ini.access()->remove("FrmOptions.seWidth");
        setFileDialogRunner({});
    }
    static void store(const char* json) { theSettings.setValue(kKey, QByteArray(json)); }
    // The presets as the settings file on disk holds them.
    static QJsonObject onDisk()
    {
        // The file is read directly to prove that a change has reached the disk and not only the
        // settings in memory. It takes two parses, since the presets are a JSON text stored as a
        // string inside the settings' own JSON. An unreadable file gives an empty object.
        QFile file(theSettings.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        const QString text = QJsonDocument::fromJson(file.readAll()).object().value(kKey).toString();
        return QJsonDocument::fromJson(text.toUtf8()).object();
    }
};

// ---- Loading ----

struct LoadCase
{
    const char* name;
    const char* stored; // the settings text; null when nothing is stored
    const char* version; // the program version recorded in the settings
    const char* list; // the preset list, "|"-separated
    const char* current;
    const char* widths; // Width of each listed preset, "|"-separated
    const char* message; // the one message box expected, or null
};

class PresetLoading : public PresetSettings, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(PresetLoading, GivesTheListValuesAndMessages)
{
    const LoadCase& c = GetParam();
    if (c.stored)
        store(c.stored);
    // The stored text and the version must be in place before the form is built, because its
    // constructor loads them. The dialog answers come before the form as well, since loading can
    // already raise a message box.
    theSettings.setValue("version", QString(c.version));
    DialogAnswers answers;
    PrinterForm form;
    EXPECT_EQ(form.names().join('|'), c.list);
    EXPECT_EQ(form.presets->currentPresetName, c.current);
    EXPECT_EQ(form.presets->getSelectedPresetName(), c.current);
    const QStringList widths = QString(c.widths).split('|');
    // Widths are matched to presets by position, so the list and the widths of a case must be in
    // the same order.
    for (int i = 0; i < widths.size(); ++i)
        EXPECT_EQ(form.stored(form.names().value(i), "Width").toString(), widths[i])
            << form.names().value(i).toStdString();
    EXPECT_EQ(form.seWidth->value(), form.stored(c.current, "Width").toInt()) << "the current preset is shown";
    EXPECT_EQ(answers.boxes, c.message ? QStringList {QString("Zyvane|") + c.message} : QStringList());
    // Showing the loaded values sets the widgets, and this must not count as an edit by the user.
    for (const auto& v : form.presets->variableMap())
        EXPECT_FALSE(v.changed);
}

// In "ConflictKeepsACopy" 275 is neither the new 300 nor the former 250, so "Alpha" becomes 300
// and 275 moves to "Alpha Modified". In "CaseDuplicates" capitals sort first, so "Mine" keeps its
// name, "mine" becomes "mine (1)", and the current name follows the rename. Once something is
// stored, missing built-ins are not added: a lone "Alpha" loads without "Beta".
const LoadCase kLoadCases[] = {
    // first start: the built-ins in ascending order, the retired one left out, the first current
    {"NothingStored", nullptr, "", "Alpha|Beta", "Alpha", "300|200", nullptr},
    // a stored built-in value equal to the former default takes the new default silently
    {"PreviousDefaultUpgrades", R"({"Alpha": {"Width": 250}, "currentPreset": "Alpha"})", "", "Alpha", "Alpha", "300",
        nullptr},
    // a value differing from both, before any version was recorded: the user's value moves to a copy
    {"ConflictKeepsACopy", R"({"Alpha": {"Width": 275}, "currentPreset": "Alpha"})", "", "Alpha|Alpha Modified",
        "Alpha", "300|275", kConflict},
    // the same with a version recorded: the new default replaces it
    {"ConflictAfterVersionReplaced", R"({"Alpha": {"Width": 275}, "currentPreset": "Alpha"})", "2.0", "Alpha", "Alpha",
        "300", nullptr},
    // carriage returns do not make a difference
    {"CrLfIsNoConflict", R"({"Alpha": {"Width": 300, "Header": "G28\nG1"}})", "", "Alpha", "Alpha", "300", nullptr},
    // the retired printer is dropped
    {"RetiredDropped", R"({"Orvex Vanta Grand": {"Width": 1}, "Mine": {"Width": 2}, "currentPreset": "Mine"})", "",
        "Mine", "Mine", "2", nullptr},
    // names differing in letter case only: the second gets a number
    {"CaseDuplicates", R"({"mine": {"Width": 1}, "Mine": {"Width": 2}, "currentPreset": "mine"})", "", "Mine|mine (1)",
        "mine (1)", "2|1", nullptr},
    // an unsafe name is made safe, and the current name follows it
    {"UnsafeName", R"({"a/b": {"Width": 7}, "currentPreset": "a/b"})", "", "a_b", "a_b", "7", nullptr},
    // a " Modified" copy holding nothing but its original's values is a leftover
    {"RedundantCopyDropped", R"({"Alpha": {"Width": 300}, "Alpha Modified": {"Width": 300, "Header": "G28\r\nG1"}})",
        "", "Alpha", "Alpha", "300", nullptr},
    // members that are no preset objects load as presets of defaults; an unknown current name falls back
    {"OddMembers", R"({"Plain": 5, "currentPreset": "Gone"})", "", "Plain", "Plain", "250", nullptr},
    // an empty object: one preset "default"
    {"EmptyObject", "{}", "", "default", "default", "250", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, PresetLoading, ::testing::ValuesIn(kLoadCases),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return caseName(info.param.name); });

TEST_F(PresetSettings, DamagedTextIsKeptBesideTheKey)
{
    // The text breaks off in the middle of a number. It must be found again byte for byte under
    // the ".bad" key, so the user's data can still be recovered.
    store("{\"Mine\": {\"Width\": 12");
    {
        // The inner block ends the form's life before the settings are checked. Nothing calls save
        // here, so the new "default" preset on disk comes from loading itself.
        PrinterForm form;
        EXPECT_EQ(form.names(), QStringList {"default"});
    }
    EXPECT_EQ(theSettings.values().value("TestPrinterPresets.bad").toByteArray(), "{\"Mine\": {\"Width\": 12");
    EXPECT_TRUE(onDisk().contains("default")) << "the widget's own text is written only after the old one is kept";
}

TEST_F(PresetSettings, FirstStartTakesTheFormState)
{
    // The form state is keyed by the form's name and the widget's object name. On a first start it
    // goes into the current preset, so "Alpha" gets 123 in place of its built-in 300, and "Beta"
    // keeps 200.
    ini.access()->insert("FrmOptions.seWidth", 123);
    PrinterForm form;
    EXPECT_EQ(form.stored("Alpha", "Width").toInt(), 123);
    EXPECT_EQ(form.stored("Beta", "Width").toInt(), 200);
    EXPECT_EQ(form.seWidth->value(), 123);
}

TEST_F(PresetSettings, ForcedVariableNeverTakesAStoredValueAndSaveWritesWhatLoaded)
{
    // The stored 44 for "Offset" is dropped on loading, since the variable is forced to its
    // default of 0. "Origin" is stored as an index, and 2 selects the third entry, "Right".
    store(R"({"Mine": {"Width": 9, "Offset": 44, "Origin": 2, "Circular": true}, "currentPreset": "Mine"})");
    PrinterForm form;
    EXPECT_EQ(form.seOffset->value(), 0);
    EXPECT_EQ(form.cbOrigin->currentText(), "Right");
    EXPECT_TRUE(form.chCircular->isChecked());
    EXPECT_EQ(form.presets->get("Width").toInt(), 9);
    form.presets->save();
    const QJsonObject disk = onDisk();
    EXPECT_EQ(disk.value("currentPreset").toString(), "Mine");
    EXPECT_EQ(disk.value("Mine").toObject().value("Width").toDouble(), 9);
    EXPECT_EQ(disk.value("Mine").toObject().value("Offset").toDouble(), 0);
}

// ---- Marks and operations ----

TEST_F(PresetSettings, AnEditMarksTheWidgetAndUndoingItClearsTheMark)
{
    PrinterForm form;
    ASSERT_EQ(form.presets->currentPresetName, "Alpha");
    EXPECT_FALSE(form.panel()->bLoad.isEnabled());
    // Changing the widget marks it and enables the load button, but get still returns the preset's
    // 300 until the preset is stored.
    form.seWidth->setValue(301);
    EXPECT_EQ(form.seWidth->styleSheet(), "#seWidth:enabled{color:#CCFF00} :disabled{color:#608000}");
    EXPECT_TRUE(form.panel()->bLoad.isEnabled());
    EXPECT_EQ(form.presets->get("Width").toInt(), 300) << "an edit is not applied";
    EXPECT_EQ(form.seMaxWidth->styleSheet(), "") << "a widget that is no variable is left alone";
    // Going back to the stored value by hand clears the mark, so the mark depends on comparing
    // values and not on whether an edit took place.
    form.seWidth->setValue(300);
    EXPECT_EQ(form.seWidth->styleSheet(), "#seWidth:enabled{color:} :disabled{color:}");
    EXPECT_FALSE(form.panel()->bLoad.isEnabled());

    form.tbHeader->setPlainText("M84");
    EXPECT_TRUE(form.panel()->bLoad.isEnabled());
    // The load button puts the preset's values back into the widgets. The text edit then shows
    // "G28\nG1" for a stored "G28\r\nG1" and is still not marked as changed.
    form.panel()->bLoad.click();
    EXPECT_EQ(form.tbHeader->toPlainText(), "G28\nG1");
    EXPECT_FALSE(form.panel()->bLoad.isEnabled());
    EXPECT_FALSE(form.panel()->bDelete.isEnabled()) << "a built-in cannot be deleted";
}

struct StoreCase
{
    const char* name;
    // An empty part between separators means that an empty name is entered. "|-" is thus an empty
    // name confirmed first and then a cancelled dialog.
    const char* enter; // names typed, "|"-separated; a leading "-" cancels that dialog
    const char* buttons; // answers to questions, "|"-separated
    const char* list; // afterwards
    const char* suggestions; // the texts the name dialog offered
    int warnings;
};

class PresetStoring : public PresetSettings, public ::testing::WithParamInterface<StoreCase>
{
};

TEST_P(PresetStoring, FollowsTheNameRules)
{
    const StoreCase& c = GetParam();
    PrinterForm form;
    DialogAnswers answers;
    // Direct calls skip the name dialog. The preset stored last becomes the current one, which is
    // why the dialog offers "A (9)" first in each case.
    form.presets->storePreset("Mine", nullptr); // no clash: no question
    form.presets->storePreset("A (9)", nullptr);
    form.seWidth->setValue(222);
    // Each answer is a pair of the text and whether the dialog is accepted. "-x" becomes "x" with
    // false, which is a cancel.
    for (const QString& n : QString(c.enter).split('|'))
        answers.names << qMakePair(n.startsWith('-') ? n.mid(1) : n, !n.startsWith('-'));
    // Splitting an empty text gives a list with one empty entry, so without this check a case
    // without questions would prepare an answer that nobody asks for.
    if (*c.buttons)
        answers.buttonAnswers = QString(c.buttons).split('|');
    form.panel()->bStore.click();
    EXPECT_EQ(form.names().join('|'), c.list);
    EXPECT_EQ(answers.nameSuggestions.join('|'), c.suggestions);
    // Questions are recorded among the boxes too, so only the texts with "reserved" are counted as
    // warnings.
    EXPECT_EQ(answers.boxes.filter("reserved").size(), c.warnings);
    EXPECT_TRUE(answers.names.isEmpty()) << "every prepared answer was asked for";
}

// In "AutoRenameCounts" the typed "a (9)" clashes with "A (9)" regardless of case. The number
// counts on from 9 and the typed letters stay, which gives "a (10)". "Alpha" in its exact letters
// is refused at once, while "ALPHA" first raises the overwrite question and is refused after it.
const StoreCase kStoreCases[] = {
    {"NewName", "Other", "", "Alpha|Beta|Mine|A (9)|Other", "A (9)", 0},
    // a built-in name is refused and asked again with the text typed
    {"BuiltInAskedAgain", "Alpha|Beta2", "", "Alpha|Beta|Mine|A (9)|Beta2", "A (9)|Alpha", 1},
    {"InvalidThenCancel", "a/b|-x", "", "Alpha|Beta|Mine|A (9)", "A (9)|a/b", 1},
    {"EmptyThenCancel", "|-", "", "Alpha|Beta|Mine|A (9)", "A (9)|", 1},
    {"CancelAtOnce", "-Other", "", "Alpha|Beta|Mine|A (9)", "A (9)", 0},
    // a name in another letter case: overwrite keeps the existing entry's letters
    {"Overwrite", "MINE", "Overwrite", "Alpha|Beta|Mine|A (9)", "A (9)", 0},
    {"AutoRename", "MINE", "Auto Rename", "Alpha|Beta|Mine|A (9)|MINE (1)", "A (9)", 0},
    {"AutoRenameCounts", "a (9)", "Auto Rename", "Alpha|Beta|Mine|A (9)|a (10)", "A (9)", 0},
    {"QuestionCancelled", "MINE", "Cancel", "Alpha|Beta|Mine|A (9)", "A (9)", 0},
    // the stored form's own member name would lose the preset at the next save
    {"StoredFormName", "currentPreset|-", "", "Alpha|Beta|Mine|A (9)", "A (9)|currentPreset", 1},
    // overwriting a built-in in another letter case is refused after the question
    {"OverwriteBuiltIn", "ALPHA", "Overwrite", "Alpha|Beta|Mine|A (9)", "A (9)", 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, PresetStoring, ::testing::ValuesIn(kStoreCases),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return caseName(info.param.name); });

// The toolkit's own name dialog in German, as the user meets it: its buttons in the interface language (the
// toolkit's own catalogue need not be installed) and wide enough for its title whole in the title bar's bold
// font beside an icon and three title-bar buttons.
TEST_F(PresetSettings, TheStorePromptSpeaksTheInterfaceLanguageAndHasRoomForItsTitle)
{
    QTranslator german;
    ASSERT_TRUE(german.load(":/res/lang/zv_de.qm"));
    // The translator is installed before the form is built, so texts set during construction are
    // translated as well.
    QCoreApplication::installTranslator(&german);
    PrinterForm form;
    form.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.dialog));
    QString title;
    QStringList buttons;
    int width = 0;
    // The click does not return until the modal dialog closes. The second function runs while the
    // dialog is open, so it must copy out what is checked later and then press Cancel, or the test
    // would hang.
    whileModalDialog([&] { QTest::mouseClick(&form.panel()->bStore, Qt::LeftButton); },
        [&](QDialog* prompt) {
            title = prompt->windowTitle();
            width = prompt->width();
            // The "&" of keyboard shortcuts is removed before comparing. The texts are sorted
            // later, because the order of dialog buttons depends on the platform.
            for (const QPushButton* b : prompt->findChildren<QPushButton*>())
                buttons << b->text().remove('&');
            QDir().mkpath(TEST_SCREENS_DIR);
            prompt->grab().save(QString(TEST_SCREENS_DIR) + "/PresetWidget.store_prompt_de.png");
            QTest::mouseClick(prompt->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(title, "Profil speichern");
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList {"Abbrechen", "OK"}));
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const QFontMetrics fm(bold);
    // Six font heights on top of the bold title stand for the icon, the three title-bar buttons
    // and some room around them. They scale with the font, unlike a fixed number of pixels.
    EXPECT_GE(width, fm.horizontalAdvance(title) + 6 * fm.height()) << "too narrow for its title";
    EXPECT_EQ(form.names().join('|'), "Alpha|Beta");
}

TEST_F(PresetSettings, StoreReachesTheFileAndOverwriteTakesTheWidgets)
{
    PrinterForm form;
    DialogAnswers answers;
    form.seWidth->setValue(222);
    // The widget shows 9, but a forced variable is stored with its default, so the file must hold
    // 0.
    form.seOffset->setValue(9);
    answers.names << qMakePair(QString("Mine"), true);
    form.panel()->bStore.click();
    EXPECT_EQ(form.presets->currentPresetName, "Mine");
    QJsonObject mine = onDisk().value("Mine").toObject();
    EXPECT_EQ(mine.value("Width").toDouble(), 222);
    EXPECT_EQ(mine.value("Offset").toDouble(), 0) << "stored as its default";
    EXPECT_EQ(onDisk().value("currentPreset").toString(), "Mine");

    form.seWidth->setValue(333);
    // "mine" meets the existing "Mine". After "Overwrite" the value 333 is stored under the old
    // spelling, and no second entry may appear.
    answers.names << qMakePair(QString("mine"), true);
    answers.buttonAnswers << "Overwrite";
    form.panel()->bStore.click();
    EXPECT_EQ(onDisk().value("Mine").toObject().value("Width").toDouble(), 333);
    EXPECT_FALSE(onDisk().contains("mine"));

    // choosing another preset is saved as well
    form.panel()->cbPresets.setCurrentText("Beta");
    EXPECT_EQ(onDisk().value("currentPreset").toString(), "Beta");
    EXPECT_EQ(form.seWidth->value(), 200);
}

struct UniqueCase
{
    const char* name;
    const char* existing; // stored presets, "|"-separated
    const char* given;
    const char* expected;
};

class UniqueNames : public PresetSettings, public ::testing::WithParamInterface<UniqueCase>
{
};

TEST_P(UniqueNames, CountOn)
{
    PrinterForm form;
    // The presets are stored by direct calls, so names can be set up without going through the
    // dialog and its rules.
    for (const QString& n : QString(GetParam().existing).split('|'))
        form.presets->storePreset(n, nullptr);
    EXPECT_EQ(form.presets->getUniquePresetName(GetParam().given), GetParam().expected);
}

// A clash ignores letter case but the result keeps the letters given, so "a" beside "A" becomes "a
// (1)". An existing number is raised: "A (9)" gives "A (10)". The number 99999999999 does not fit
// a 32-bit integer, so it is treated as part of the name and a new " (1)" is added.
const UniqueCase kUniqueCases[] = {
    {"Free", "A", "B", "B"},
    {"First", "A", "a", "a (1)"},
    {"Next", "A|A (1)", "A", "A (2)"},
    {"NineToTen", "A (9)", "A (9)", "A (10)"},
    // digits in parentheses without the blank are part of the name
    {"NoBlank", "A(3)", "A(3)", "A(3) (1)"},
    // a number too large to count on stays in the name
    {"HugeNumber", "A (99999999999)", "A (99999999999)", "A (99999999999) (1)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, UniqueNames, ::testing::ValuesIn(kUniqueCases),
    [](const ::testing::TestParamInfo<UniqueCase>& info) { return caseName(info.param.name); });

TEST_F(PresetSettings, DeleteAsksFirstAndIsFinal)
{
    PrinterForm form;
    DialogAnswers answers;
    form.presets->storePreset("Mine", nullptr);
    ASSERT_TRUE(form.panel()->bDelete.isEnabled());
    // Answers are given as the button's text, including its "&". After "No" the preset must still
    // be there, and the same click with "Yes" removes it both from the list and from the file.
    answers.buttonAnswers << "&No";
    form.panel()->bDelete.click();
    EXPECT_EQ(answers.boxes, QStringList {"Zyvane|Delete the preset 'Mine'?"});
    EXPECT_TRUE(form.names().contains("Mine"));
    answers.buttonAnswers << "&Yes";
    form.panel()->bDelete.click();
    EXPECT_FALSE(form.names().contains("Mine"));
    EXPECT_FALSE(onDisk().contains("Mine"));
    // The deleted preset was the current one, so another has to take its place.
    EXPECT_FALSE(form.presets->currentPresetName.isEmpty());
}

// ---- Binding ----

struct ItemsCase
{
    const char* name;
    const char* itemSpec;
    const char* entries; // "|"-separated
};

class ComboBinding : public PresetSettings, public ::testing::WithParamInterface<ItemsCase>
{
};

TEST_P(ComboBinding, EntriesArePositionsNotNumbers)
{
    ZVPresetWidget group;
    auto* combo = new QComboBox(&group);
    combo->setObjectName("cbSide");
    // This entry must not appear in any expected list, because binding the variable replaces the
    // entries the form came with.
    combo->addItem("from the form");
    // The entries are filled in by addVariable itself, so the test needs neither a settings key
    // nor init.
    group.addVariable(ZVPresetWidget::dtCombo, "Side", 0, nullptr, GetParam().itemSpec);
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    EXPECT_EQ(entries.join('|'), GetParam().entries);
}

// The stored value of a combo is the position of its entry. Reordering an item text therefore
// changes what saved presets mean, even if the numbers in it are kept.
const ItemsCase kItemsCases[] = {
    {"Numbered", "0=Left|1=Center|2=Right", "Left|Center|Right"},
    // the numbers are not read: 2 and 0 give the entries at 0 and 1
    {"OutOfOrder", "2=a|0=b", "a|b"},
    // an item with two "=" gives no entry
    {"TwoEquals", "0=a=b|1=c", "c"},
    // an empty item text gives one empty entry
    {"Empty", "", ""},
    {"NoNumbers", " x | y ", "x|y"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ComboBinding, ::testing::ValuesIn(kItemsCases),
    [](const ::testing::TestParamInfo<ItemsCase>& info) { return caseName(info.param.name); });

TEST_F(PresetSettings, BindingTakesTheFirstMatchAndClampsTheDefaultByTheFormFirst)
{
    ZVPresetWidget group;
    // This widget is created first and its name also ends in "Width", so it is bound although
    // "seWidth" would match better. Object names on a real form must avoid such endings.
    auto* widest = new QSpinBox(&group);
    widest->setObjectName("seMaxWidth");
    auto* width = new QSpinBox(&group);
    width->setObjectName("seWidth");
    width->setRange(10, 20);
    EXPECT_EQ(group.addVariable(ZVPresetWidget::dtInt, "Width", 250, nullptr, "", "", 1, 0, 10000), widest)
        << "a name ending in the variable's, met earlier, is bound";
    // A widget passed in is used as it is, without a lookup by name. The default 5 is raised to 10
    // by the range 10 to 20, and widening the range to 0 to 10000 afterwards does not bring the 5
    // back.
    EXPECT_EQ(group.addVariable(ZVPresetWidget::dtInt, "Height", 5, width, "", "", 1, 0, 10000), width);
    EXPECT_EQ(width->value(), 10) << "the default is clamped by the form's range before the declared one applies";
    EXPECT_EQ(width->maximum(), 10000);
    // No widget matches "Depth", so null is returned. The variable stays without a widget and
    // later stores an invalid value.
    EXPECT_EQ(group.addVariable(ZVPresetWidget::dtInt, "Depth", 1), nullptr);
    group.init("zvpp", "Default");
    group.storePreset("Mine", nullptr);
    EXPECT_FALSE(group.presetValues("Mine")->value("Depth").isValid()) << "an unbound variable stores no value";
}

TEST_F(PresetSettings, RaftPresetsStoreTheirForcedTablesAndPlaceTheirPanel)
{
    QWidget dialog;
    auto* outer = new QVBoxLayout(&dialog);
    auto* raft = new ZVPresetWidget(&dialog);
    raft->setObjectName("gbRaftEnable");
    outer->addWidget(raft);
    auto* inner = new QVBoxLayout(raft);
    ZVPresetTable* table = makeRaftTable(raft);
    // The name ends in "RaftPreset", and that is how the table variable declared below finds this
    // table.
    table->setObjectName("tbRaftPreset");
    inner->addWidget(table);
    auto* example = new QPushButton("Example", raft);
    example->setObjectName("bLoadExampleRaftTable");
    inner->addWidget(example);
    auto* offset = new QDoubleSpinBox(raft);
    offset->setObjectName("seRaftOffset");
    inner->addWidget(offset);
    raft->settingsKey = "RaftPresetsTest";
    raft->addVariable(ZVPresetWidget::dtFloat, "RaftOffset", 5.0, nullptr, "", "mm", 1.0, 1, 100);
    raft->addVariable(ZVPresetWidget::dtTable, "RaftPreset", 0);
    raft->forceDefaultOnStore("RaftOffset");
    raft->forceDefaultOnStore("RaftPreset");
    // Both texts are written just as toCSV formats them, with heights such as 0.300, so a table
    // that has loaded one must give back the identical text.
    const QString pla = "Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed\n1;0.300;0.5;0;1;30\n";
    const QString abs = "Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed\n2;0.200;0.25;45;1;20\n";
    raft->setInDefaultPreset("PLA", "RaftOffset", 5.0);
    raft->setInDefaultPreset("PLA", "RaftPreset", pla);
    raft->setInDefaultPreset("ABS on PerfBoard", "RaftOffset", 5.0);
    raft->setInDefaultPreset("ABS on PerfBoard", "RaftPreset", abs);
    raft->init("rfpp", "Default");
    // The built-ins are listed in ascending order whatever the order of entry. "ABS on PerfBoard"
    // comes first and is therefore the preset shown at the start.
    EXPECT_EQ(raft->presetNames().join('|'), "ABS on PerfBoard|PLA");
    EXPECT_EQ(table->toCSV(), abs);
    raft->panel()->cbPresets.setCurrentText("PLA");
    EXPECT_EQ(table->toCSV(), pla);

    dialog.show();
    EXPECT_EQ(inner->itemAt(0)->widget(), raft->panel()) << "the preset row goes on top of the widget's own layout";
    EXPECT_FALSE(example->isVisible());

    offset->setValue(9);
    // At this point the table shows the "PLA" rows and the offset shows 9, yet neither is stored.
    // The offset falls back to 5, and the table to the text given in the last setInDefaultPreset
    // call for that variable, which is the one for "ABS on PerfBoard".
    raft->storePreset("Mine", nullptr);
    EXPECT_EQ(raft->presetValues("Mine")->value("RaftPreset").toString(), abs)
        << "a forced table stores the built-in table entered last";
    EXPECT_EQ(raft->presetValues("Mine")->value("RaftOffset").toDouble(), 5.0);
    // With a row given, get looks for a column named after the variable. The raft table has no
    // "RaftPreset" column, so the result is empty.
    EXPECT_EQ(raft->get("RaftPreset", "0").toString(), "") << "a row of a table variable reads its own column";
    // The shared cleanup does not know this key, so the test resets it itself.
    theSettings.setValue("RaftPresetsTest", QString());
}

// ---- Import and export ----

class PresetFiles : public PresetSettings
{
protected:
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    // The file dialogs answer with this path; the request is kept.
    void answerDialogsWith(const QString& chosen)
    {
        // The runner stays installed and refers to this test object, so it must be replaced before
        // the object goes away, which the cleanup in TearDown does.
        setFileDialogRunner([this, chosen](const FileDialogRequest& r) {
            requests << r.caption + "|" + r.filters;
            return QStringList {chosen};
        });
    }
    // The folder and the files in it are removed when the test object is destroyed, so each test
    // starts with an empty folder.
    QTemporaryDir dir;
    QStringList requests;
};

TEST_F(PresetFiles, ExportWritesDeclaredDefaultsForForcedVariables)
{
    PrinterForm form;
    DialogAnswers answers;
    // Export writes what the widgets show, so the unsaved 321 ends up in the file. The forced
    // offset is written as 0 although the widget shows 17.
    form.seWidth->setValue(321);
    form.seOffset->setValue(17);
    const QString out = path("out.zvpp");
    answerDialogsWith(out);
    form.panel()->bExport.click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].contains("*.zvpp"));
    const QJsonObject file = QJsonDocument::fromJson(fileRead(out, false)).object();
    EXPECT_EQ(file.value("Width").toDouble(), 321);
    EXPECT_EQ(file.value("Offset").toDouble(), 0);
    // The file has one member for each of the six declared variables and nothing else. The
    // preset's name is not in it, which is why an import has to take it from the file name.
    EXPECT_EQ(file.size(), 6);
    EXPECT_TRUE(answers.boxes.isEmpty());
}

TEST_F(PresetFiles, ImportNamesThePresetAfterTheFile)
{
    PrinterForm form;
    DialogAnswers answers;
    // The name ends at the first dot, so "my.fast.zvpp" gives "my" and not "my.fast".
    const QString fast = path("my.fast.zvpp");
    // The four members cover a normal value, a null, a name that is no variable and a value of the
    // wrong type. One odd member does not make the import fail.
    fileWrite(fast, R"({"Width": 410, "XOfs": null, "Nothing": 1, "Origin": "x"})");
    answerDialogsWith(fast);
    form.panel()->bImport.click();
    EXPECT_EQ(form.presets->currentPresetName, "my");
    EXPECT_EQ(form.stored("my", "Width").toInt(), 410);
    EXPECT_EQ(form.stored("my", "XOfs").toDouble(), 5) << "null takes the declared default";
    EXPECT_EQ(form.stored("my", "Origin").toInt(), 0) << "a text where an index belongs is read as the widget took it";
    EXPECT_FALSE(form.stored("my", "Nothing").isValid());
    EXPECT_EQ(onDisk().value("my").toObject().value("Width").toDouble(), 410);

    // A file named after a built-in must not replace it, so the preset is called "Imported Alpha".
    // Importing it again clashes with that name and gives "Imported Alpha (1)".
    const QString builtIn = path("Alpha.zvpp");
    fileWrite(builtIn, R"({"Width": 1})");
    answerDialogsWith(builtIn);
    form.panel()->bImport.click();
    EXPECT_EQ(form.presets->currentPresetName, "Imported Alpha");
    form.panel()->bImport.click();
    EXPECT_EQ(form.presets->currentPresetName, "Imported Alpha (1)");
    // "currentPreset" is the member that records the current name in the stored form. A preset of
    // that name would collide with it, so the prefix is used here too.
    const QString reserved = path("currentPreset.zvpp");
    fileWrite(reserved, R"({"Width": 2})");
    answerDialogsWith(reserved);
    form.panel()->bImport.click();
    EXPECT_EQ(form.presets->currentPresetName, "Imported currentPreset");
    EXPECT_TRUE(answers.boxes.isEmpty());
}

struct BadFileCase
{
    const char* name;
    const char* content; // null: the file does not exist
    const char* reason; // part of the message
};

class BadImport : public PresetFiles, public ::testing::WithParamInterface<BadFileCase>
{
};

TEST_P(BadImport, ReportsAndStoresNothing)
{
    PrinterForm form;
    DialogAnswers answers;
    const QString file = path("bad.zvpp");
    if (GetParam().content)
        fileWrite(file, GetParam().content);
    answerDialogsWith(file);
    // The list is taken after the form has loaded and before the import, so the comparison shows
    // only what the failed import did.
    const QStringList before = form.names();
    form.panel()->bImport.click();
    EXPECT_EQ(form.names(), before);
    ASSERT_EQ(answers.boxes.size(), 1);
    // The message has to name the file and give the reason, so the user can tell which file was
    // refused and why.
    EXPECT_TRUE(answers.boxes[0].contains(file)) << answers.boxes[0].toStdString();
    EXPECT_TRUE(answers.boxes[0].contains(GetParam().reason)) << answers.boxes[0].toStdString();
    if (GetParam().content)
        EXPECT_EQ(fileRead(file, false), GetParam().content) << "the file stays whole";
}

// "Array" is valid JSON but not an object, so it gets a reason of its own. The truncated and the
// empty file fail in parsing and share the general message.
const BadFileCase kBadFiles[] = {
    {"Vanished", nullptr, "no such file"},
    {"Truncated", "{\"Width\": 4", "Cannot import"},
    {"Array", "[1, 2]", "no JSON object"},
    {"Empty", "", "Cannot import"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadImport, ::testing::ValuesIn(kBadFiles),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return caseName(info.param.name); });

TEST_F(PresetFiles, UnwritableExportReportsAndLeavesTheOldFileWhole)
{
    PrinterForm form;
    DialogAnswers answers;
    // A plain file stands where the path needs a folder, so the export cannot be opened on any
    // platform, whatever rights the user has.
    const QString blocker = path("plain");
    fileWrite(blocker, "not a folder");
    const QString out = blocker + "/out.zvpp";
    answerDialogsWith(out);
    form.panel()->bExport.click();
    ASSERT_EQ(answers.boxes.size(), 1);
    EXPECT_TRUE(answers.boxes[0].contains(out));
    EXPECT_EQ(fileRead(blocker, false), "not a folder");
}

// ---- Table mode ----

TEST_F(PresetSettings, ColourTableModeBuildsItsTableFromTheFormAndLegacyColours)
{
    // The group writes colours through this pointer, so the array is declared before the dialog
    // that owns the group and outlives it.
    unsigned int colours[16] = {};
    QWidget dialog;
    dialog.resize(300, 600);
    auto* outer = new QVBoxLayout(&dialog);
    auto* group = new ZVPresetWidget(&dialog);
    group->setObjectName("grSegTypeColors");
    outer->addWidget(group);
    auto* form = new QFormLayout(group);
    // The table's rows are built from this form: each label becomes a name and the text of its
    // line edit the colour. Six rows feed the first six of the sixteen bound elements.
    const char* rows[] = {"Unknown", "Grayed", "Perimeter", "Loop", "HShell", "Infill"};
    for (const char* row : rows) {
        auto* label = new QLabel(row, group);
        auto* edit = new QLineEdit("#ff808080", group);
        form->addRow(label, edit);
    }
    ZVPresetTable* table = makeColorTable(group);
    // The table, the array, its count, the bound column and the key are all set before init, which
    // works with them.
    group->presetTable = table;
    group->boundArray = colours;
    group->boundCount = 16;
    group->boundColumn = "Color";
    group->settingsKey = "SegTypeColor";
    // Old settings name a colour by "e", the settings key, "_" and the row's name, and have no
    // "#". "Infill" takes the old colour, and "Nope" matches no row and is ignored.
    group->init("zvstc", "default", R"({"eSegTypeColor_Infill": "00ff00", "eSegTypeColor_Nope": "ff"})");
    dialog.show();
    group->updateBindedBuffer();
    // The title and the table's name are the settings key with an "s" added, and the table text is
    // stored under that longer name.
    EXPECT_EQ(group->title(), "SegTypeColors");
    EXPECT_EQ(table->objectName(), "SegTypeColors");
    ASSERT_EQ(table->getRowCount(), 6);
    EXPECT_EQ(table->getValueOf(5, "Color"), "#00ff00");
    // The old colour has six digits and so arrives without alpha bits, while "#ff808080" from the
    // form keeps its ff.
    EXPECT_EQ(colours[5], 0x00ff00u);
    EXPECT_EQ(colours[0], 0xff808080u);
    EXPECT_FALSE(group->panel()->isVisible()) << "table mode shows no preset row";

    // an edit is stored under the table's name at once, and read back by the next build
    DialogAnswers answers;
    answers.colors << QColor(1, 2, 3);
    table->edit(table->itemModel()->index(0, 1));
    EXPECT_EQ(colours[0], 0xff010203u);
    EXPECT_TRUE(theSettings.values().value("SegTypeColors").toString().contains("Unknown;#ff010203"));
    // The second build must take the stored text. Building from the line edits again would bring
    // back "#ff808080" in row 0.
    group->updateBindedBuffer();
    EXPECT_EQ(table->getValueOf(0, "Color"), "#ff010203");
    EXPECT_EQ(table->getValueOf(5, "Color"), "#00ff00");

    // The row at index 5 is the last of six, so its line has no comma behind it.
    EXPECT_EQ(group->toLegacyJSON(false, "").split('\n').value(5), "  \"eSegTypeColor_Infill\": \"00ff00\"");
}

TEST_F(PresetSettings, LegacyJsonOfAReverseBoundTableStartsWithTheLastRow)
{
    unsigned int colours[12] = {};
    ZVPresetWidget group;
    group.settingsKey = "ExtrusionRateColor";
    std::unique_ptr<ZVPresetTable> table(makeColorTable());
    QString text = "Name;Color\n";
    // Row i has the colour i + 1, so row 10 holds hexadecimal 0b and row 0 holds 01. This makes
    // the reversed order visible in the lines below.
    for (int i = 0; i < 11; ++i)
        text += QString("s%1;#%2\n").arg(i).arg(i + 1, 0, 16);
    table->fromCSV(text);
    table->bindUintArray(colours, -12, "Color");
    group.presetTable = table.get();
    // With true as the first argument the lines are numbered by array element instead of named by
    // row. Element 0 is row 10, so the first line carries "00000b".
    const QStringList lines = group.toLegacyJSON(true, "\n").split('\n');
    EXPECT_EQ(lines.value(0), "  \"eExtrusionRateColor_0\": \"00000b\",");
    EXPECT_EQ(lines.value(10), "  \"eExtrusionRateColor_10\": \"000001\"");

    // reading it back addresses array elements, so every colour returns to its row
    table->fromCSV("Name;Color\n" + QString("x;#0\n").repeated(11));
    // toLegacyJSON gives only the member lines, so the braces are added here to make a complete
    // object.
    group.fromLegacyJSON("{" + lines.join('\n') + "}");
    EXPECT_EQ(table->getValueOf(10, "Color"), "#00000b");
    EXPECT_EQ(table->getValueOf(0, "Color"), "#000001");
    EXPECT_EQ(table->getValueOf(0, "Name"), "x") << "names of a reverse-bound table are not touched";
    // The table is declared after the group and destroyed before it, so the pointer is cleared to
    // keep the group from holding a deleted table.
    group.presetTable = nullptr;
}

} // namespace
