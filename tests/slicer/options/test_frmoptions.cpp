// The Options dialog as the user meets it: first-run defaults, stored options read back, the modal run
// with its restart notices, and the options reaching the settings file when the dialog closes.

#include "optionstest.h"
#include "tests/testutil.h"

#include "common/utils.h"
#include "slicer/options/FrmOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <omp.h>

namespace {

// The notices are compared whole and in order with answers.boxes, so the part before the bar, the
// capital in "You" and the full stop all count. Rewording a message in the dialog means changing
// it here too.
const char kFontNotice[] = "Zyvane|In order to use the selected Font Size, You must restart the application.";
const char kApiNotice[] = "Zyvane|In order to use the selected Rendering API, You must restart the application.";

// Worked out on the machine running the tests, so expected core counts differ between machines: 4
// threads and 4 processors give 16. Callers clip it with their own ceiling, 64 for the default and
// 99 for a stored zero.
int coreLimit() { return omp_get_max_threads() * omp_get_num_procs(); }

// Clearing on both sides isolates each test. The dialogs are locals of the test bodies, so they
// are destroyed before TearDown, and whatever they store on the way out is wiped as well.
class OptionsDialog : public ::testing::Test
{
protected:
    void SetUp() override { clearOptionStores(); }
    void TearDown() override { clearOptionStores(); }
};

TEST_F(OptionsDialog, AnEmptyStoreShowsGeneralAndTheFormDefaults)
{
    FrmOptions o;
    auto* tabs = childOf<QTabWidget>(o, "tabWidget");
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    // The order matters beyond this check, because other tests address tabs by index: 1 is
    // "Graphics", 3 is "Colors" and 4 is "Printer".
    EXPECT_EQ(titles, (QStringList {"General", "Graphics", "Keyboard", "Colors", "Printer", "About"}));
    // An empty store selects the first tab, which is not the tab the form itself has selected; the
    // out-of-range rows of kStoredCases show that one, index 4.
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(o.windowTitle(), "Options");

    EXPECT_EQ(o.filamentPrices(), "PLA=0.091; ABS=0.075; PVA=0.15");
    EXPECT_FALSE(o.checkForUpdatesOnStartup());
    EXPECT_TRUE(o.shareUsageStats());
    EXPECT_EQ(o.gcodeFilter(), "*.gcode *.gco");
    EXPECT_EQ(o.gcodeFileNamePrefix(), "");
    EXPECT_TRUE(o.useDifferentPaths());
    EXPECT_EQ(o.EditorPanelAlignment(), 1);
    EXPECT_FALSE(o.EditorPanelAutoHide());
    EXPECT_FALSE(o.EditorDisableGCodeWarning());
    EXPECT_FALSE(o.GCodeEnvMap());
    EXPECT_TRUE(o.EditorEnvMap());
    EXPECT_FALSE(o.TransparentObjects());
    EXPECT_TRUE(o.ShowBackFaces());
    EXPECT_FALSE(o.zuzorShader());
    EXPECT_FLOAT_EQ(o.OutsideMarkWidth(), 0.25f);
    EXPECT_FLOAT_EQ(o.RemainingAlpha(), 0.15f);
    // With 4 threads and 4 processors this expects 16; with 16 of each the product is 256 and the
    // default of 64 holds.
    EXPECT_EQ(o.maxCores(), std::min(64, coreLimit()));
    EXPECT_EQ(o.threadPriority(), QThread::NormalPriority);
    EXPECT_EQ(o.threadPriorityItems(), (QStringList {"Normal", "High"}));
    EXPECT_FALSE(o.ignoreUnknownGCode());
    const AccelSettings a = o.accelSettings();
    EXPECT_FALSE(a.enabled);
    // Comparing the four numbers as one vector makes a failure print them all together.
    EXPECT_EQ(
        std::vector<float>({a.maxAccel, a.cornerCoef, a.minSpeed, a.timeStep}), std::vector<float>({800, 4, 10, 40}));
    EXPECT_EQ(childOf<QComboBox>(o, "cbFontSize")->currentText(), "Extra Small");
    EXPECT_FALSE(childOf<QComboBox>(o, "cbRenderingApi")->isEnabled());
    // The total is pinned at 71, so adding or dropping an entry of iniWidgets() means adjusting
    // this sum.
    EXPECT_EQ(o.iniWidgets().size(), 26 + 45);

    // What the constructor leaves off: the languages not offered, the associations and the old import.
    for (const char* hidden : {"bLangES", "bLangNL", "bLangTR"})
        EXPECT_TRUE(childOf<QPushButton>(o, hidden)->isHidden()) << hidden;
    // isHidden() is asked rather than isVisible(), since the dialog is never shown here and every
    // child would count as not visible.
    EXPECT_FALSE(childOf<QPushButton>(o, "bLangRU")->isHidden());
    EXPECT_FALSE(childOf<QGroupBox>(o, "gbFileAssoc")->isEnabled());
    // A ticked box alone does not put its extension on the list: the group is disabled and the
    // list below stays empty.
    EXPECT_TRUE(childOf<QCheckBox>(o, "ch_zvprj")->isChecked());
    EXPECT_TRUE(o.getExtensionsToAssociate().isEmpty());
    EXPECT_FALSE(childOf<QPushButton>(o, "bImportSlicerPresetsOf114")->isEnabled());
    EXPECT_TRUE(childOf<QPushButton>(o, "bOk")->isDefault());
}

// ---- Stored options read at construction ----

struct StoredCase
{
    const char* name;
    const char* key; // after "FrmOptions."
    // A JSON value lets one table hold texts and numbers alike.
    QJsonValue stored;
    const char* widget;
    // Reading through Qt's property system lets a single test body serve combo boxes, sliders,
    // check boxes and tabs.
    const char* property;
    QVariant expected;
};

class StoredOption : public OptionsDialog, public ::testing::WithParamInterface<StoredCase>
{
};

TEST_P(StoredOption, IsReadIntoItsWidget)
{
    const StoredCase& c = GetParam();
    // The value must be in place before the dialog is built, because the test looks at what
    // construction reads.
    ini.access()->insert(QString("FrmOptions.") + c.key, c.stored);
    FrmOptions o;
    QObject* w = childOf<QObject>(o, c.widget);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->property(c.property), c.expected);
}

// The rows are built during static initialisation, so coreLimit() runs before main(). Combo rows
// store a text but expect an index: "Large" is item 3, counted from "Extra Small" at 0.
const StoredCase kStoredCases[] = {
    // a combo box is stored by its item text
    {"FontSizeLarge", "cbFontSize", "Large", "cbFontSize", "currentIndex", 3},
    // a text of no item (another language wrote it) keeps the form default
    {"UnknownAlignment", "cbEditorPanelAlignment", "Links", "cbEditorPanelAlignment", "currentIndex", 1},
    {"TabColors", "currentTab", 3, "tabWidget", "currentIndex", 3},
    // a tab index out of range leaves the form's tab, "Printer"
    {"TabNine", "currentTab", 9, "tabWidget", "currentIndex", 4},
    {"TabNegative", "currentTab", -1, "tabWidget", "currentIndex", 4},
    {"CheckBoxOne", "chZuzorShader", 1, "chZuzorShader", "checked", true},
    {"GroupBoxOne", "chAccelEnable", 1, "chAccelEnable", "checked", true},
    // numbers beyond a widget's range are clipped by the widget
    {"AccelClipped", "seAccelMax", 99999, "seAccelMax", "value", 4000.0},
    {"SliderFull", "slOutsideMarkWidth", 1000, "slOutsideMarkWidth", "value", 1000},
    // no cores means as many as the slicing threads can use
    {"CoresZero", "seMaxCores", 0, "seMaxCores", "value", std::min(99, coreLimit())},
    {"PrefixText", "eGCodeFileNamePrefix", "pre_", "eGCodeFileNamePrefix", "text", "pre_"},
};
INSTANTIATE_TEST_SUITE_P(
    Table, StoredOption, ::testing::ValuesIn(kStoredCases), [](const auto& i) { return caseName(i.param.name); });

TEST_F(OptionsDialog, GettersFollowTheirWidgets)
{
    FrmOptions o;
    // The slider holds whole numbers and the getter scales them, so 1000 reads as 1.0.
    childOf<QSlider>(o, "slOutsideMarkWidth")->setValue(1000);
    EXPECT_FLOAT_EQ(o.OutsideMarkWidth(), 1.0f);
    o.setThreadPriorityIdx(1);
    EXPECT_EQ(o.threadPriority(), QThread::HighPriority);
    o.setThreadPriorityIdx(7); // no such item: the choice stays
    EXPECT_EQ(o.threadPriorityIdx(), 1);
    o.setProgramTitle("Zyvane 9.9");
    EXPECT_EQ(childOf<QLabel>(o, "lVersion")->text(), "Current version: Zyvane 9.9");
    o.setMaxCores(3);
    EXPECT_EQ(o.maxCores(), 3);
    o.setEditorDisableGCodeWarning(true);
    EXPECT_TRUE(childOf<QCheckBox>(o, "chDisableGCodeWarning")->isChecked());
    // The explicit length keeps the bytes after the NUL in the array; without it the array itself
    // would end at "ab" and the check would prove nothing about the dialog.
    o.setGLInformation(QByteArray("ab\0cd", 5));
    EXPECT_EQ(childOf<QPlainTextEdit>(o, "mGLInformation")->toPlainText(), "ab");
    o.setGLInformation(QByteArray("abcd"));
    EXPECT_EQ(o.glInformationText(), "abcd");
}

// ---- The modal run ----

struct RunCase
{
    const char* name;
    std::function<void(FrmOptions&)> edit; // while the dialog runs
    bool closeWithOk; // else Escape
    // Expected boxes in the order they appear; an empty list demands that none appears.
    QStringList notices;
};

class ModalRun : public OptionsDialog, public ::testing::WithParamInterface<RunCase>
{
};

QComboBox* fontSize(FrmOptions& o) { return o.findChild<QComboBox*>("cbFontSize"); }

TEST_P(ModalRun, AcceptsAndNoticesWhatNeedsARestart)
{
    const RunCase& c = GetParam();
    DialogAnswers answers;
    FrmOptions o;
    bool shown = false;
    // The hook runs inside exec(), so visibility has to be noted here, before the click or key
    // press closes the dialog.
    o.execHook = [&](FrmOptions& d) {
        shown = d.isVisible();
        c.edit(d);
        if (c.closeWithOk)
            QTest::mouseClick(d.findChild<QPushButton*>("bOk"), Qt::LeftButton);
        else
            QTest::keyClick(&d, Qt::Key_Escape);
    };
    // Escape is no cancel in this dialog: both ways of closing must give Accepted, where a plain
    // QDialog would reject on Escape.
    EXPECT_EQ(o.exec(), QDialog::Accepted);
    EXPECT_TRUE(shown);
    EXPECT_EQ(answers.boxes, c.notices);
}

// Every row starts from the empty store, so the font size begins at index 0, which is why
// "FontUndone" goes back to 0.
const RunCase kRunCases[] = {
    {"FontChangedEscape", [](FrmOptions& o) { fontSize(o)->setCurrentIndex(2); }, false, {kFontNotice}},
    {"FontChangedOk", [](FrmOptions& o) { fontSize(o)->setCurrentIndex(4); }, true, {kFontNotice}},
    // a change undone before closing is no change
    {"FontUndone",
        [](FrmOptions& o) {
            fontSize(o)->setCurrentIndex(2);
            fontSize(o)->setCurrentIndex(0);
        },
        false, {}},
    // both notices, the rendering API first
    {"ApiAndFont",
        [](FrmOptions& o) {
            // The font is changed first on purpose: the API notice still leads, so the order comes
            // from the dialog and not from the edits. Setting an index from code works although
            // the API box is disabled.
            fontSize(o)->setCurrentIndex(1);
            o.findChild<QComboBox*>("cbRenderingApi")->setCurrentIndex(1);
        },
        false, {kApiNotice, kFontNotice}},
    {"Nothing", [](FrmOptions&) {}, true, {}},
};
INSTANTIATE_TEST_SUITE_P(
    Table, ModalRun, ::testing::ValuesIn(kRunCases), [](const auto& i) { return caseName(i.param.name); });

// The settings file's form state, as the next run would read it.
QJsonObject formStateOnDisk()
{
    // Two parses are needed because "iniData" is a string that itself holds JSON text. A missing
    // or unreadable file yields an empty object, so the callers' checks fail instead of crashing.
    const QJsonObject file = QJsonDocument::fromJson(fileRead(theSettings.filePath(), false)).object();
    return QJsonDocument::fromJson(file.value("iniData").toString().toUtf8()).object();
}

TEST_F(OptionsDialog, ClosingWritesTheOptionsToTheSettingsFile)
{
    DialogAnswers answers;
    FrmOptions o;
    o.addHidField(
        "Undo", "Undo", "Ctrl+Z", [] {}, [] { return true; });
    // Called after the registration and before the shortcut is changed, since loading applies
    // stored bindings, and a dialog that never loaded does not write its own.
    o.loadHidSettings();
    o.execHook = [](FrmOptions& d) {
        d.findChild<QComboBox*>("cbFontSize")->setCurrentIndex(2);
        d.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(1);
        d.findChild<QLineEdit*>("eFilamentPrices")->setText("PLA=0.1");
        d.setShortcut("Undo", "Ctrl+U");
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    o.exec();
    // Read while the dialog still exists, so the file must have been written by closing it and not
    // by its destructor.
    const QJsonObject state = formStateOnDisk();
    EXPECT_EQ(state.value("FrmOptions.cbFontSize").toString(), "Medium");
    EXPECT_EQ(state.value("FrmOptions.currentTab").toInt(), 1);
    EXPECT_EQ(state.value("FrmOptions.eFilamentPrices").toString(), "PLA=0.1");
    // Options nobody touched are written too, and a ticked box is stored as the number 1.
    EXPECT_EQ(state.value("FrmOptions.chShareUsageStats").toInt(), 1);
    EXPECT_EQ(state.value("FrmOptions.eSegTypeColor_Grayed").toString(), "505050");
    // the printer host reads the acceleration keys as numbers
    EXPECT_EQ(state.value("FrmOptions.chAccelEnable"), QJsonValue(0));
    // Comparing JSON values also checks the type: a stored text "800" would fail here.
    EXPECT_EQ(state.value("FrmOptions.seAccelMax"), QJsonValue(800));
    const QJsonObject file = QJsonDocument::fromJson(fileRead(theSettings.filePath(), false)).object();
    // Shortcuts lie beside "iniData" as their own member, so the outer object is searched instead
    // of the form state.
    EXPECT_TRUE(file.value("keyboardPresets").toString().contains("Ctrl+U"));
    EXPECT_TRUE(file.contains("PrinterPresets"));

    // The next run reads them back.
    FrmOptions next;
    // The stored text "Medium" has to lead back to item 2.
    EXPECT_EQ(fontSize(next)->currentIndex(), 2);
    EXPECT_EQ(next.filamentPrices(), "PLA=0.1");
}

TEST_F(OptionsDialog, EveryTabIsDrawn)
{
    FrmOptions o;
    // The section and the command give the "Keyboard" tab rows to draw.
    o.addHidLabel("General", "General");
    o.addHidField(
        "Undo", "Undo", "Ctrl+Z", [] {}, [] { return true; });
    o.loadHidSettings();
    o.resize(900, 760);
    o.show();
    auto* tabs = childOf<QTabWidget>(o, "tabWidget");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Lets the page change and its painting take effect before the picture is taken.
        QCoreApplication::processEvents();
        const QImage shot = saveScreen(o, "tab" + QString::number(i) + "_" + tabs->tabText(i));
        ASSERT_FALSE(shot.isNull()) << i;
        // The picture is measured in device pixels: at a ratio of 2, a 900 by 760 dialog gives
        // 1800 by 1520.
        EXPECT_EQ(shot.size(), o.size() * o.devicePixelRatio());
        // The page is drawn: its pixels are not all one colour.
        const QRect page = tabs->currentWidget()->geometry().translated(tabs->mapTo(&o, QPoint()));
        const QRgb first = shot.pixel(page.topLeft() + QPoint(5, 5));
        bool varied = false;
        // Every seventh pixel in both directions is compared with the reference pixel near the
        // corner, and the first difference ends both loops.
        for (int y = page.top(); y < page.bottom() && !varied; y += 7)
            for (int x = page.left(); x < page.right() && !varied; x += 7)
                varied = shot.pixel(x, y) != first;
        EXPECT_TRUE(varied) << tabs->tabText(i).toStdString();
    }
}

} // namespace
