/*
 * Checks two linked stores: ZVSettings, a key/value map kept as settings.json under the data
 * location, and the form-state store ini, whose JSON text lives inside theSettings under the key
 * iniData. Values written with iniWrite first mark ini as changed, then iniSaveIfChanged copies
 * the text into the settings map, and from there it goes to disk. The store tests use local
 * ZVSettings objects, while the form-state tests share the two globals and therefore reset them
 * before each test. Cases that need a process of their own run as child roles, and the parent
 * inspects the files they leave.
 */
#include "common/utils.h"
#include "common/zvsettings.h"
#include "tests/testchild.h"
#include "tests/testutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QString dataLocation() { return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation); }

// A program name whose settings folder does not exist yet.
QString freshName()
{
    // Numbers are unique within one process only, so a name is fresh as long as the data location
    // holds no folders from an earlier run.
    static int n = 0;
    return QString("Prog%1").arg(++n);
}

QString settingsFileOf(const QString& name) { return dataLocation() + "/" + name + "/settings.json"; }

// Text that is not a JSON object gives an empty object, so a later lookup fails its expectation
// instead of crashing.
QJsonObject readJsonFile(const QString& path) { return QJsonDocument::fromJson(fileRead(path, false)).object(); }

// theSettings on an empty map of its own file, and an unloaded form-state store.
void resetGlobalStores()
{
    // The file must exist before init reads it. Clearing loaded makes the next access to ini parse
    // iniData from the new map; without that, the form state of the previous test would carry
    // over.
    const QString name = freshName();
    fileWrite(settingsFileOf(name), "{}");
    theSettings.init(name);
    ini.loaded = false;
    ini.changed = false;
    ini.data = QJsonObject();
}

} // namespace

// ---- Settings store ----

TEST(SettingsStore, DefaultIsRecordedAndWrittenWhenTheStoreIsDestroyed)
{
    const QString name = freshName();
    {
        // The inner scope ends the store's life before the file is read, because the write happens
        // on destruction.
        ZVSettings s;
        s.init(name);
        EXPECT_EQ(s.value("k", 5).toInt(), 5);
        EXPECT_EQ(s.value("k", 7).toInt(), 5) << "the recorded default wins over a later one";
        EXPECT_FALSE(QFile::exists(settingsFileOf(name))) << "nothing is written before the end";
    }
    const QJsonObject o = readJsonFile(settingsFileOf(name));
    EXPECT_EQ(o.value("k").toDouble(), 5.0);

    ZVSettings again;
    again.init(name);
    // The default passed here is an int, so a Double type also shows that the value came from the
    // file.
    const QVariant v = again.value("k", 0);
    EXPECT_EQ(v.userType(), int(QMetaType::Double)) << "whole numbers come back as double values";
    EXPECT_EQ(v.toDouble(), 5.0);
}

TEST(SettingsStore, SaveNowWritesTheWholeMapAtOnce)
{
    const QString name = freshName();
    ZVSettings s;
    s.init(name);
    s.setValue("a", 1, false);
    EXPECT_FALSE(QFile::exists(settingsFileOf(name)));
    // The third argument asks for an immediate save, which also carries "a", set earlier without
    // one.
    s.setValue("b", "two", true);
    const QJsonObject o = readJsonFile(settingsFileOf(name));
    EXPECT_EQ(o.value("a").toDouble(), 1.0);
    EXPECT_EQ(o.value("b").toString(), "two");
}

TEST(SettingsStore, FileIsIndentedJsonWithTheToolkitsConversions)
{
    const QString name = freshName();
    {
        ZVSettings s;
        s.init(name);
        s.setValue("bytes", QByteArray("abc"));
        s.setValue("emptyBytes", QByteArray());
        s.setValue("flag", true);
        s.setValue("list", QVariantList {1, "x"});
    }
    const QByteArray text = fileRead(settingsFileOf(name));
    // JSON objects keep their keys sorted, so "bytes" comes first whatever the order of the
    // setValue calls.
    EXPECT_TRUE(text.startsWith("{\n    \"bytes\": \"abc\",\n")) << text.constData();
    const QJsonObject o = readJsonFile(settingsFileOf(name));
    // A missing key would be undefined, not null, so this also shows that the key was written.
    EXPECT_TRUE(o.value("emptyBytes").isNull());
    EXPECT_EQ(o.value("flag").toBool(), true);
    EXPECT_EQ(o.value("list").toArray(), (QJsonArray {1, "x"}));
}

struct DamagedCase
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* label;
    QByteArray content;
};

class SettingsDamaged : public ::testing::TestWithParam<DamagedCase>
{
};

TEST_P(SettingsDamaged, IsKeptAsBadAndTheStoreStartsEmpty)
{
    const QString name = freshName();
    const QString file = settingsFileOf(name);
    fileWrite(file, GetParam().content);
    {
        ZVSettings s;
        s.init(name);
        EXPECT_TRUE(s.values().isEmpty());
        EXPECT_EQ(s.value("k", 1).toInt(), 1);
    }
    // The damaged content must survive unchanged next to the new file, which by now holds only the
    // default recorded above.
    EXPECT_EQ(fileRead(file + ".bad"), GetParam().content);
    const QJsonDocument written = QJsonDocument::fromJson(fileRead(file));
    ASSERT_TRUE(written.isObject());
    EXPECT_EQ(written.object().value("k").toDouble(), 1.0);
}

// "[1, 2, 3]" is valid JSON, yet it counts as damaged because the top level must be an object.
INSTANTIATE_TEST_SUITE_P(Files, SettingsDamaged,
    ::testing::Values(DamagedCase {"NotJson", "this is not json"}, DamagedCase {"Array", "[1, 2, 3]"},
        DamagedCase {"Truncated", "{\n    \"k\": 4,\n    \"cam\": {\"x\""}, DamagedCase {"Empty", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SettingsStore, FolderIsNamedAfterTheProgramOnce)
{
    const QString app = QCoreApplication::applicationName();
    struct Case
    {
        QString name;
        QString expected;
    } cases[] = {
        // the data location already ends with the program's name: no second level
        {app, dataLocation() + "/settings.json"},
        // a name that differs in case only is another folder
        {app.toUpper(), dataLocation() + "/" + app.toUpper() + "/settings.json"},
        {"Zyvane", dataLocation() + "/Zyvane/settings.json"},
        {"Pellund", dataLocation() + "/Pellund/settings.json"},
    };
    for (const Case& c : cases) {
        ZVSettings s;
        s.init(c.name);
        EXPECT_EQ(s.filePath(), c.expected) << c.name.toStdString();
        // The folder exists right after init, before anything has been saved.
        EXPECT_TRUE(QDir(extractFilePath(c.expected)).exists());
        s.setValue("owner", c.name, true);
    }
    // Read back only after all the stores have written: if two names shared a file, the later
    // owner would have replaced the earlier one.
    for (const Case& c : cases)
        EXPECT_EQ(readJsonFile(c.expected).value("owner").toString(), c.name);
}

TEST(SettingsStore, SaveToDefaultLocationWritesThePlatformSettings)
{
    ZVSettings s;
    s.init("NativeProg");
    EXPECT_EQ(s.organizationName(), "Helmarin");
    s.saveToDefaultLocation("appPath", "/opt/prog");
    EXPECT_EQ(QSettings("Helmarin", "NativeProg").value("appPath").toString(), "/opt/prog");
}

TEST(SettingsStore, WriteInterruptedMidwayLeavesTheOldFile)
{
    const QString name = "Interrupted";
    const QByteArray old = "{\n    \"k\": 1\n}\n";
    fileWrite(settingsFileOf(name), old);
    // The save runs in a child because the file size limit it sets applies to its whole process
    // and would hamper later tests here.
    ASSERT_TRUE(testchild::run("InterruptedSave"));
    EXPECT_EQ(fileRead(settingsFileOf(name)), old);
    const QStringList left = QDir(dataLocation() + "/" + name).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList {"settings.json"}) << "no half-written file stays behind";
}

// The DISABLED_ prefix keeps an ordinary test run from executing this role, which would leave the
// limit in force.
TEST(ChildRole, DISABLED_InterruptedSave)
{
    // The child has to use the parent's data location, since the parent checks the file there
    // afterwards.
    testchild::adoptParentFolders();
    ZVSettings s;
    s.init("Interrupted");
    s.setValue("big", QString(200000, 'x'));
    // The file system refuses to let any file grow past 4 KiB: the write fails part way through.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the
    // process. The 200000 characters above are far beyond 4096 bytes, so the save cannot complete.
    rlimit limit {4096, 4096};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    s.save();
}

TEST(SettingsStore, FormStateReachesTheFileAtNormalProgramEnd)
{
    ASSERT_TRUE(testchild::run("ProgramEnd"));
    const QJsonObject o = readJsonFile(settingsFileOf("EndOfRun"));
    EXPECT_EQ(o.value("k").toDouble(), 5.0);
    // The form state is a JSON text stored as a string inside the settings JSON, hence the second
    // parse.
    const QJsonObject form = QJsonDocument::fromJson(o.value("iniData").toString().toUtf8()).object();
    EXPECT_EQ(form.value("FrmMain.seCount").toDouble(), 7.0);
}

TEST(ChildRole, DISABLED_ProgramEnd)
{
    // Nothing is saved explicitly: the exit steps of the two global stores do it, in their order.
    testchild::adoptParentFolders();
    theSettings.init("EndOfRun");
    theSettings.value("k", 5);
    // This value is only in ini so far. It must be copied into theSettings before that store
    // writes its file, or the file would hold k but not the count.
    iniWrite("FrmMain.seCount", 7);
}

// ---- Form-state store ----

class FormState : public ::testing::Test
{
protected:
    void SetUp() override { resetGlobalStores(); }
};

// Parents in between are left out of the key: gbLook does not appear in "FrmOptions.cbFontSize".
// Two widgets of the same name in one window would therefore share a key, even in different
// groups.
TEST_F(FormState, KeyIsTopmostAncestorAndOwnName)
{
    QDialog dialog;
    dialog.setObjectName("FrmOptions");
    auto* group = new QGroupBox(&dialog);
    group->setObjectName("gbLook");
    auto* inGroup = new QComboBox(group);
    inGroup->setObjectName("cbFontSize");
    auto* direct = new QLineEdit(&dialog);
    direct->setObjectName("eName");
    QLineEdit alone;
    alone.setObjectName("eAlone");

    EXPECT_EQ(fullObjName(inGroup), "FrmOptions.cbFontSize");
    EXPECT_EQ(fullObjName(direct), "FrmOptions.eName");
    EXPECT_EQ(fullObjName(&alone), "eAlone");
    EXPECT_EQ(fullObjName(nullptr), "");
    EXPECT_EQ(objRoot(inGroup), &dialog);
    // A widget without a parent has no root, so its key is the bare object name without a dot.
    EXPECT_EQ(objRoot(&alone), nullptr);
    EXPECT_EQ(objRoot(nullptr), nullptr);
}

TEST_F(FormState, EveryHandledWidgetRoundTrips)
{
    QDialog dialog;
    dialog.setObjectName("FrmTest");
    auto* line = new QLineEdit(&dialog);
    auto* combo = new QComboBox(&dialog);
    combo->addItems({"OpenGL", "Legacy"});
    auto* dspin = new QDoubleSpinBox(&dialog);
    auto* slider = new QSlider(&dialog);
    slider->setRange(0, 100);
    auto* spin = new QSpinBox(&dialog);
    // The default range starts at 0 and would clamp the -7 set below.
    spin->setRange(-50, 50);
    auto* check = new QCheckBox(&dialog);
    auto* radio = new QRadioButton(&dialog);
    // Qt refuses to uncheck the checked button of an exclusive group, so the reset before iniRead
    // would have no effect with auto-exclusion on.
    radio->setAutoExclusive(false);
    auto* group = new QGroupBox(&dialog);
    // A group box that is not checkable ignores setChecked.
    group->setCheckable(true);
    const QList<QWidget*> all {line, combo, dspin, slider, spin, check, radio, group};
    int i = 0;
    for (QWidget* w : all)
        w->setObjectName(QString("w%1").arg(i++));

    line->setText("hello");
    combo->setCurrentText("Legacy");
    dspin->setValue(2.25);
    slider->setValue(42);
    spin->setValue(-7);
    check->setChecked(true);
    radio->setChecked(true);
    group->setChecked(false);
    iniWrite(all);
    EXPECT_EQ(ini.access()->value("FrmTest.w0").toString(), "hello");
    EXPECT_EQ(ini.access()->value("FrmTest.w5").toDouble(), 1.0) << "check marks are stored as numbers";

    // Every widget is moved away from its stored value, so a read that did nothing would fail
    // below.
    line->clear();
    combo->setCurrentText("OpenGL");
    dspin->setValue(0);
    slider->setValue(0);
    spin->setValue(0);
    check->setChecked(false);
    radio->setChecked(false);
    group->setChecked(true);
    iniRead(all);
    EXPECT_EQ(line->text(), "hello");
    EXPECT_EQ(combo->currentText(), "Legacy");
    EXPECT_EQ(dspin->value(), 2.25);
    EXPECT_EQ(slider->value(), 42);
    EXPECT_EQ(spin->value(), -7);
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(radio->isChecked());
    EXPECT_FALSE(group->isChecked());
}

TEST_F(FormState, TypedReadsTakeTheDefaultOnMissingOrWrongType)
{
    iniWrite("half", 2.5);
    iniWrite("minusHalf", -2.5);
    iniWrite("below", 2.4);
    iniWrite("text", QString("abc"));
    iniWrite("bytes", QByteArray("\xc3\xa4"));
    iniWrite("noBytes", QByteArray());
    iniWrite("f", 1.5f);

    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, while 2.4 gives 2.
    EXPECT_EQ(iniRead("half", 0), 3);
    EXPECT_EQ(iniRead("minusHalf", 0), -3);
    EXPECT_EQ(iniRead("below", 0), 2);
    // Text is not converted to a number, nor a number to text: a stored value of the wrong type
    // counts as missing and the default is returned.
    EXPECT_EQ(iniRead("text", 9), 9);
    EXPECT_EQ(iniRead("text", 9.5), 9.5);
    EXPECT_EQ(iniRead("half", QString("d")), "d");
    EXPECT_EQ(iniRead("missing", 4.5f), 4.5f);
    EXPECT_EQ(iniRead("f", 0.0f), 1.5f);
    EXPECT_EQ(iniRead("text"), QByteArray("abc"));
    EXPECT_EQ(iniRead("bytes"), QByteArray("\xc3\xa4"));
    EXPECT_TRUE(ini.access()->value("noBytes").isNull());
    EXPECT_EQ(iniRead("missing"), QByteArray());
}

TEST_F(FormState, ReadingAMissingKeyChangesNothingWritingAlwaysMarksChanged)
{
    QSpinBox spin;
    spin.setObjectName("seX");
    spin.setValue(13);
    iniRead(&spin);
    EXPECT_EQ(spin.value(), 13);
    EXPECT_FALSE(ini.changed);
    iniWrite(&spin);
    // Cleared by hand so that only the second, identical write can set it again.
    ini.changed = false;
    iniWrite(&spin);
    EXPECT_TRUE(ini.changed) << "the same value written again still counts";
}

TEST_F(FormState, UnhandledWidgetClassIsAnInternalError)
{
    QLabel label;
    label.setObjectName("lInfo");
    EXPECT_EQ(thrownText([&] { iniWrite(&label); }), "unhandled type in INI operation: QLabel");
    EXPECT_EQ(thrownText([&] { iniRead(&label); }), "unhandled type in INI operation: QLabel");
    EXPECT_EQ(thrownText([&] { iniCrc(&label); }), "unhandled type in INI crc operation: QLabel");
    // A null widget is skipped quietly and never reaches the class check.
    EXPECT_EQ(thrownText([&] { iniReadWrite(nullptr, true); }), "<no error>");
}

TEST_F(FormState, CrcFollowsTheWidgetsValuesAndOrder)
{
    QCheckBox check;
    QLineEdit line;
    QSpinBox spin;
    QDoubleSpinBox dspin;
    EXPECT_EQ(iniCrc(&line), 0u) << "empty text";
    EXPECT_EQ(iniCrc(static_cast<QWidget*>(nullptr)), 0u);
    EXPECT_EQ(iniCrc(QList<QWidget*> {}), 0u);

    const quint32 unchecked = iniCrc(&check);
    check.setChecked(true);
    EXPECT_NE(iniCrc(&check), unchecked);
    EXPECT_EQ(iniCrc(&check), 0x99F8B879u) << "CRC-32 of the int 1, little-endian";

    line.setText("123456789");
    // "123456789" is the customary check input for CRC-32, and this is its well-known result.
    EXPECT_EQ(iniCrc(&line), 0xCBF43926u);
    dspin.setValue(1.0);
    EXPECT_EQ(iniCrc(&dspin), 0xC7F813E9u) << "CRC-32 of the double 1.0, little-endian";

    spin.setValue(3);
    // The two widgets hold different values here, 1 and 3; with equal ones, swapping them could
    // not change the sum.
    EXPECT_NE(iniCrc(QList<QWidget*> {&check, &spin}), iniCrc(QList<QWidget*> {&spin, &check}));
}

TEST_F(FormState, StoreCopiesTheTextOnlyWhenChanged)
{
    ini.access();
    EXPECT_EQ(theSettings.values().value("iniData"), QVariant(QString())) << "a missing text is recorded empty";
    iniSaveIfChanged();
    EXPECT_EQ(theSettings.values().value("iniData"), QVariant(QString()));

    iniWrite("FrmA.x", 1);
    iniSaveIfChanged();
    EXPECT_FALSE(ini.changed);
    const QByteArray text = theSettings.values().value("iniData").toByteArray();
    EXPECT_EQ(text, "{\n    \"FrmA.x\": 1\n}\n");

    // Stands in for the copied text: since ini is unchanged after the last save, another save must
    // leave it alone.
    theSettings.setValue("iniData", "sentinel");
    iniSaveIfChanged();
    EXPECT_EQ(theSettings.values().value("iniData").toString(), "sentinel");
}

TEST_F(FormState, LoadsTheStoredTextOnFirstUse)
{
    // Has to be set before the first iniRead, which loads the text once; the second setValue below
    // therefore has no effect on what is read.
    theSettings.setValue("iniData", "{ \"FrmB.cbMode\": \"Fast\" }");
    EXPECT_EQ(iniRead("FrmB.cbMode", QString()), "Fast");
    theSettings.setValue("iniData", "{ \"FrmB.cbMode\": \"Slow\" }");
    EXPECT_EQ(iniRead("FrmB.cbMode", QString()), "Fast") << "never reloaded";
}

TEST_F(FormState, BrokenStoredTextGivesAnEmptyStore)
{
    // Unreadable text raises no error: the store is just empty, and reads fall back to their
    // defaults.
    theSettings.setValue("iniData", "[1, 2");
    EXPECT_TRUE(ini.access()->isEmpty());
    EXPECT_EQ(iniRead("any", 3), 3);
}

TEST_F(FormState, WindowGeometry)
{
    QWidget never;
    never.setObjectName("FrmNever");
    never.resize(321, 123);
    never.move(5, 6);
    // With no geometry stored, the window goes to (100, 100) and keeps its size, and the lookup
    // records an empty default under its key.
    iniReadFormPos(never);
    EXPECT_EQ(never.pos(), QPoint(100, 100));
    EXPECT_EQ(never.size(), QSize(321, 123));
    EXPECT_EQ(theSettings.values().value("FrmNever.Geometry"), QVariant(QString()));

    QWidget window;
    window.setObjectName("FrmWin");
    window.setGeometry(40, 50, 300, 200);
    iniWriteFormPos(window);
    const QString stored = theSettings.values().value("FrmWin.Geometry").toString();
    // Geometry goes straight into theSettings as Base64 text, not through ini, because the bytes
    // of saveGeometry are binary.
    EXPECT_EQ(QByteArray::fromBase64(stored.toLatin1()), window.saveGeometry());

    QWidget restored;
    // The same object name gives the same key, which is how a new window finds the geometry of the
    // old one.
    restored.setObjectName("FrmWin");
    iniReadFormPos(restored);
    EXPECT_EQ(restored.size(), QSize(300, 200));
}
