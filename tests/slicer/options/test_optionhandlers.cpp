// The options dialog's small handlers: change detection by its tick, the G-code extension defaults and
// the import of the former version's slicing presets.

#include "optionstest.h"
#include "tests/testutil.h"

#include "slicer/options/FrmOptions.h"
#include "slicer/params/SlicerPresets.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

class OptionHandlers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearOptionStores();
        former().clear();
    }
    void TearDown() override
    {
        former().clear();
        clearOptionStores();
    }
    // The platform settings the former version kept its form state in.
    static QSettings& former()
    {
        static QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Helmarin", "Zyvane");
        return s;
    }
    static void storeFormer(const QByteArray& iniData)
    {
        former().setValue("iniData", iniData);
        former().sync();
    }
    // Waits on the dialog's own timer until the flag rises, at most the time given.
    static bool raisedWithin(FrmOptions& o, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (!o.repaintRequested && clock.elapsed() < ms)
            QTest::qWait(5);
        return o.repaintRequested;
    }
};

TEST_F(OptionHandlers, AChangedStoredOptionRaisesTheFlagWithinAFrame)
{
    FrmOptions o;
    // The first check compares with nothing and raises the flag once.
    ASSERT_TRUE(raisedWithin(o, 500));
    o.repaintRequested = false;
    EXPECT_FALSE(raisedWithin(o, 150)) << "an untouched dialog keeps it down";
    const quint32 before = o.getConfigHash();
    o.findChild<QCheckBox*>("chTransparentObjects")->setChecked(true);
    EXPECT_NE(o.getConfigHash(), before);
    // 1/30 s between checks, with a margin for a loaded machine
    EXPECT_TRUE(raisedWithin(o, 200));
    // a widget that is no stored option changes nothing
    o.repaintRequested = false;
    o.findChild<QCheckBox*>("ch_stl")->setChecked(true);
    EXPECT_FALSE(raisedWithin(o, 150));
}

TEST_F(OptionHandlers, DefaultsRestoresTheExtensionList)
{
    FrmOptions o;
    o.findChild<QLineEdit*>("eGCodeFilter")->setText("nc");
    EXPECT_EQ(o.gcodeExt(0), ".nc");
    QTest::mouseClick(o.findChild<QPushButton*>("pGCodeExtDefaults"), Qt::LeftButton);
    EXPECT_EQ(o.findChild<QLineEdit*>("eGCodeFilter")->text(), "gcode; gco");
    EXPECT_EQ(o.gcodeExt(2), "");
}

struct LanguageCase
{
    const char* button;
    const char* id;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.button; }

class LanguageButton : public OptionHandlers, public ::testing::WithParamInterface<LanguageCase>
{
};

TEST_P(LanguageButton, AsksForItsLanguage)
{
    QStringList asked;
    FrmOptions o;
    o.languageHook = [&](const QString& id) { asked << id; };
    auto* button = o.findChild<QPushButton*>(GetParam().button);
    button->setEnabled(true); // the ones not offered yet are disabled in the form
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(asked, QStringList {GetParam().id});
}

const LanguageCase kLanguages[] = {
    {"bLangEN", "en"},
    {"bLangHU", "hu"},
    {"bLangRU", "ru"},
    {"bLangDE", "de"},
    {"bLangES", "es"},
    {"bLangTR", "tr"},
};
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageButton, ::testing::ValuesIn(kLanguages), [](const auto& i) { return caseName(i.param.button); });

// Each dialog answers to its own owner: hooks given to one are not another's.
TEST_F(OptionHandlers, TwoDialogsKeepTheirHooksApart)
{
    FrmOptions mine, other;
    for (FrmOptions* o : {&mine, &other})
        o->findChild<QPushButton*>("bLangDE")->setEnabled(true);
    QStringList calls;
    mine.execHook = [&](FrmOptions& d) {
        calls << "exec";
        d.accept();
    };
    mine.languageHook = [&](const QString& id) { calls << "language " + id; };
    mine.setColorTableHooks(
        [&] {
            calls << "labels";
            return QString("en");
        },
        [&] { calls << "repaint"; });
    other.execHook = [](FrmOptions& d) { d.accept(); };
    other.exec();
    QTest::mouseClick(other.findChild<QPushButton*>("bLangDE"), Qt::LeftButton);
    other.toolHeadColorEditTable()->updateBindBuffer();
    other.importColorsFromJSON(FrmOptions::defaultColors, false);
    other.retranslate();
    EXPECT_EQ(calls, QStringList());

    mine.exec();
    QTest::mouseClick(mine.findChild<QPushButton*>("bLangDE"), Qt::LeftButton);
    EXPECT_EQ(calls, QStringList({"exec", "language de"}));
    calls.clear();
    mine.toolHeadColorEditTable()->updateBindBuffer(); // what hiding the table does
    EXPECT_EQ(calls, QStringList {"repaint"});
    calls.clear();
    mine.importColorsFromJSON(FrmOptions::defaultColors, false);
    EXPECT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.count("repaint"), calls.size());
    calls.clear();
    mine.retranslate(); // each of the four colour tables labels its columns anew
    EXPECT_EQ(calls, QStringList({"labels", "labels", "labels", "labels"}));
}

TEST_F(OptionHandlers, CheckForUpdatesNowAsksTheWindowAndCloses)
{
    FrmOptions o;
    o.execHook
        = [](FrmOptions& d) { QTest::mouseClick(d.findChild<QPushButton*>("bCheckForUpdates"), Qt::LeftButton); };
    EXPECT_EQ(o.exec(), QDialog::Accepted);
    EXPECT_TRUE(o.updateCheckRequested);
    EXPECT_FALSE(o.isVisible());
}

TEST_F(OptionHandlers, AssociationsStayOffOnThisPlatform)
{
    FrmOptions o;
    o.findChild<QCheckBox*>("ch_stl")->setChecked(true);
    o.on_timer();
    EXPECT_TRUE(o.getExtensionsToAssociate().isEmpty());
    EXPECT_FALSE(o.findChild<QPushButton*>("bAssociate")->isEnabled());
}

// The former version's "Presets": a JSON text of {"Key": name, "Value": settings text} records.
QByteArray formerState(const QStringList& names)
{
    QJsonArray presets;
    for (const QString& name : names) {
        SlicerParams params;
        presets.append(SlicerPreset(name, params).toJsonObject());
    }
    const QJsonObject state {{"Presets", QString::fromUtf8(QJsonDocument(presets).toJson())}, {"Other", 1}};
    return QJsonDocument(state).toJson();
}

TEST_F(OptionHandlers, ThePresetsOf114AreMergedUnderFreeNames)
{
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    store.mPresets.clear();
    store.mPresets.insert("Fine", SlicerPreset("Fine", SlicerParams()));
    storeFormer(formerState({"Fine", "Draft"}));
    DialogAnswers answers;
    FrmOptions o;
    auto* button = o.findChild<QPushButton*>("bImportSlicerPresetsOf114");
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(store.mPresets.keys(), (QStringList {"Draft", "Fine", "Fine (1)"}));
    EXPECT_EQ(answers.boxes, QStringList {"Zyvane|2 slicer preset(s) of version 1.14 imported."});
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(slicerPresetsStateRead("Presets").contains("Fine (1)")) << "the store is saved";
    store.mPresets.clear();
}

struct FormerCase
{
    const char* name;
    QByteArray iniData; // empty: none stored
    bool enabled; // the button after construction
};

class FormerState : public OptionHandlers, public ::testing::WithParamInterface<FormerCase>
{
};

TEST_P(FormerState, WithoutPresetsImportsNothing)
{
    const FormerCase& c = GetParam();
    if (!c.iniData.isEmpty())
        storeFormer(c.iniData);
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    store.mPresets.clear();
    DialogAnswers answers;
    FrmOptions o;
    auto* button = o.findChild<QPushButton*>("bImportSlicerPresetsOf114");
    EXPECT_EQ(button->isEnabled(), c.enabled);
    QString error;
    EXPECT_EQ(o.importSlicerPresetsOf114(&error), -1);
    EXPECT_EQ(error, "No slicer presets of version 1.14 could be read.");
    EXPECT_TRUE(store.mPresets.isEmpty());
    // the button, pressed anyway, says so instead of looking successful
    button->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(answers.boxes, QStringList {"Zyvane|No slicer presets of version 1.14 could be read."});
}

const FormerCase kFormerCases[] = {
    {"Nothing", "", false},
    {"NotJson", "\x01\x02 not json", false},
    {"NoPresets", "{\"Other\": 1}", false},
    {"ArrayState", "[1, 2]", false},
    // the member is there, but its text holds no preset
    {"PresetsUnreadable", "{\"Presets\": \"[truncated\"}", true},
    {"PresetsNumber", "{\"Presets\": 5}", true},
};
INSTANTIATE_TEST_SUITE_P(
    Table, FormerState, ::testing::ValuesIn(kFormerCases), [](const auto& i) { return caseName(i.param.name); });

} // namespace
