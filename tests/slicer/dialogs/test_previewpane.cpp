// The preview pane inside the real slicing dialog: which widgets become fields, how changes reach the preset
// store and colour the dialog, the blink of a new result and the warnings on fields that cannot change.
#include "dialoghost.h"
#include "formhost.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/ZVPreviewManager.h"
#include "ui_FrmSlicer.h"

#include "common/guihelpers.h"
#include "common/zvsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// How many connections run from the widget's signal to the pane: the count of receivers that removing them
// takes away.
struct ReceiverProbe : QObject
{
    static int paneConnections(QObject* w, const char* signal, QObject* pane)
    {
        const int all = static_cast<const ReceiverProbe*>(w)->receivers(signal);
        QObject::disconnect(w, signal, pane, nullptr);
        return all - static_cast<const ReceiverProbe*>(w)->receivers(signal);
    }
};

using ShownDialog = ShownSlicerDialog;

// Answers every message box with OK and keeps its title and text.
struct AnswerLog
{
    AnswerLog()
    {
        setMessageBoxRunner([this](QMessageBox& box) {
            titles << box.windowTitle();
            texts << box.text();
            return box.button(QMessageBox::Ok);
        });
    }
    ~AnswerLog() { setMessageBoxRunner({}); }
    QStringList titles, texts;
};

// ---- Field keys ----

struct KeyCase
{
    const char* name;
    QString objectName;
    QString key;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class FieldKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(FieldKeys, DropTheLeadingLowercaseRun)
{
    EXPECT_EQ(ZVPreviewManager::fieldNameToFieldKey(GetParam().objectName), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Pane, FieldKeys,
    ::testing::Values(
        // the usual two-letter prefix
        KeyCase {"SpinBox", "seHShellCnt", "HShellCnt"},
        // a group box switch
        KeyCase {"GroupBox", "gbRaftEnable", "RaftEnable"},
        // only lowercase letters: the empty key
        KeyCase {"AllLower", "groupbox", ""},
        // Unicode lowercase letters count too
        KeyCase {"UnicodeLower",
            QString::fromUtf8("\xc3\xa9\xc3\x9f"
                              "Abc"),
            "Abc"},
        // a digit stops the prefix
        KeyCase {"Digit", "se2Head", "2Head"}),
    paramName<KeyCase>);

// ---- Registration in the real dialog ----

struct RegistrationCase
{
    const char* name;
    const char* widget; // object name in the dialog
    const char* signal; // the change signal the pane listens to
    QStringList keys; // keys the widget is registered under; empty: not a field
    int connections; // from the signal to the pane
};

void PrintTo(const RegistrationCase& c, std::ostream* os) { *os << c.name; }

class Registration : public ::testing::TestWithParam<RegistrationCase>
{
};

TEST_P(Registration, FieldsAndConnectionsSurviveASecondShow)
{
    const RegistrationCase& c = GetParam();
    FrmSlicer dlg;
    ZVPreviewManager* pane = dlg.ui->previewAndHintManager;
    QWidget* w
        = QLatin1String(c.widget) == QLatin1String("previewAndHintManager") ? pane : dlg.findChild<QWidget*>(c.widget);
    ASSERT_NE(w, nullptr);
    dlg.show();
    pane->setVisible(true); // shown again: registered again, connected no more
    for (const QString& key : c.keys)
        EXPECT_EQ(pane->previews.value(key).widget, w) << qPrintable(key);
    int registered = 0;
    for (const auto& item : qAsConst(pane->previews))
        registered += item.widget == w;
    EXPECT_EQ(registered, c.keys.size());
    EXPECT_EQ(ReceiverProbe::paneConnections(w, c.signal, pane), c.connections);
}

INSTANTIATE_TEST_SUITE_P(Dialog, Registration,
    ::testing::Values(
        // a plain setting: the name without its prefix
        RegistrationCase {"SpinBox", "seHShellCnt", SIGNAL(valueChanged(int)), {"HShellCnt"}, 1},
        // the preset chooser is watched, never a field
        RegistrationCase {"PresetCombo", "cbPreset", SIGNAL(currentIndexChanged(int)), {}, 1},
        // a group box without a proper name
        RegistrationCase {"UnnamedGroup", "groupBox_10", SIGNAL(toggled(bool)), {}, 1},
        // the pane is a group box of the dialog too
        RegistrationCase {"Pane", "previewAndHintManager", SIGNAL(toggled(bool)), {}, 1},
        // the raft table carries the raft settings and is a table of its own
        RegistrationCase {"RaftTable", "tbRaftPreset", SIGNAL(dataChanged(int)), {"RaftConfig", "RaftPreset"}, 1},
        // a text setting
        RegistrationCase {"TextEdit", "mGCodeHeader", SIGNAL(textChanged()), {"GCodeHeader"}, 1},
        // the preview editor's own widgets are neither fields nor watched
        RegistrationCase {"EditorSpinBox", "spinBoxTopLayer", SIGNAL(valueChanged(int)), {}, 0},
        RegistrationCase {"EditorCombo", "comboBoxObjectName", SIGNAL(currentIndexChanged(int)), {}, 0}),
    paramName<RegistrationCase>);

TEST(PreviewPane, OneChangeReachesTheStoreOnceAfterASecondShow)
{
    ShownDialog d;
    d.pane->setVisible(true);
    int refreshes = 0;
    d.pane->presetListChanged = [&] { ++refreshes; };
    d.dlg.ui->seDrawSpeed->setValue(d.dlg.ui->seDrawSpeed->value() + 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(SlicerPresetsManager::instance().mChanged);
}

TEST(PreviewPane, FindsTheViewAndTheTabs)
{
    ShownDialog d;
    EXPECT_EQ(d.pane->settingsDialog, &d.dlg);
    EXPECT_EQ(d.pane->tabWidget, d.dlg.ui->tabWidget);
    EXPECT_EQ(static_cast<QWidget*>(d.pane->glView), static_cast<QWidget*>(d.dlg.ui->lPreview));
    EXPECT_EQ(d.pane->spinBoxes.size(), d.dlg.findChildren<QSpinBox*>().size());
}

TEST(PreviewPane, WithoutItsDialogFindsNothing)
{
    QWidget host;
    ZVPreviewManager pane(&host);
    pane.build();
    EXPECT_EQ(pane.settingsDialog, nullptr);
    EXPECT_EQ(pane.tabWidget, nullptr);
    EXPECT_TRUE(pane.previews.isEmpty());
    pane.colorizeChanges(); // no tabs: nothing to colour, nothing to fail
}

// ---- Setting a field ----

struct FieldValueCase
{
    const char* name;
    const char* key;
    QVariant value;
    std::function<QVariant(const Ui::FrmSlicer&)> read;
    QVariant expected;
};

void PrintTo(const FieldValueCase& c, std::ostream* os) { *os << c.name; }

class FieldValues : public ::testing::TestWithParam<FieldValueCase>
{
};

TEST_P(FieldValues, SetTheWidgetByItsKind)
{
    ShownDialog d;
    d.pane->setFieldValue(GetParam().key, GetParam().value);
    EXPECT_EQ(GetParam().read(*d.dlg.ui), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Dialog, FieldValues,
    ::testing::Values(
        // a percent box takes hundredths
        FieldValueCase {"PercentBox", "InfillDensity", 0.25,
            [](const Ui::FrmSlicer& u) { return QVariant(u.seInfillDensity->value()); }, 25.0},
        // a box without "%" takes the value
        FieldValueCase {"PlainBox", "LayerHeight", 0.25,
            [](const Ui::FrmSlicer& u) { return QVariant(u.seLayerHeight->value()); }, 0.25},
        FieldValueCase {
            "SpinBox", "HShellCnt", 7, [](const Ui::FrmSlicer& u) { return QVariant(u.seHShellCnt->value()); }, 7},
        FieldValueCase {"CheckBox", "Spiralize", true,
            [](const Ui::FrmSlicer& u) { return QVariant(u.chSpiralize->isChecked()); }, true},
        FieldValueCase {"ComboBox", "InfillType", 1,
            [](const Ui::FrmSlicer& u) { return QVariant(u.cbInfillType->currentIndex()); }, 1},
        // a key without a widget changes nothing
        FieldValueCase {"NoWidget", "NoSuchField", 3,
            [](const Ui::FrmSlicer& u) { return QVariant(u.seHShellCnt->value()); },
            SlicerPresetsManager::instance().mCurrent.params.HShellCnt}),
    paramName<FieldValueCase>);

// ---- Colouring ----

const QString kDrawSpeedSheet = "#seDrawSpeed:enabled{color:#CCFF00} :disabled{color:#608000}";

int tabOfDrawSpeed(const Ui::FrmSlicer& u)
{
    for (QWidget* w = u.seDrawSpeed; w; w = w->parentWidget())
        if (const int i = u.tabWidget->indexOf(w); i >= 0)
            return i;
    return -1;
}

TEST(PreviewPane, ColoursTheChangedSettingAndItsTab)
{
    ShownDialog d;
    const Ui::FrmSlicer& u = *d.dlg.ui;
    EXPECT_FALSE(u.bLoadPreset->isEnabled());
    u.seDrawSpeed->setValue(u.seDrawSpeed->value() + 5);
    EXPECT_EQ(u.seDrawSpeed->styleSheet(), kDrawSpeedSheet);
    const int tab = tabOfDrawSpeed(u);
    ASSERT_GE(tab, 0);
    for (int i = 0; i < u.tabWidget->count(); ++i)
        EXPECT_EQ(u.tabWidget->tabBar()->tabTextColor(i), i == tab ? QColor(0xCC, 0xFF, 0x00) : QColor(Qt::white)) << i;
    EXPECT_TRUE(u.bLoadPreset->isEnabled());
    int coloured = 0;
    for (const auto& item : qAsConst(d.pane->previews))
        coloured += item.widget && !item.widget->styleSheet().isEmpty();
    EXPECT_EQ(coloured, 1);
    dumpScreen(&d.dlg, "previewpane-one-change");

    u.seDrawSpeed->setValue(u.seDrawSpeed->value() - 5); // back to the preset's value
    for (const auto& item : qAsConst(d.pane->previews)) {
        if (item.widget) {
            EXPECT_TRUE(item.widget->styleSheet().isEmpty()) << qPrintable(item.widget->objectName());
        }
    }
    for (int i = 0; i < u.tabWidget->count(); ++i)
        EXPECT_EQ(u.tabWidget->tabBar()->tabTextColor(i), QColor(Qt::white)) << i;
    EXPECT_FALSE(u.bLoadPreset->isEnabled());
}

TEST(PreviewPane, BlockedChangesNeitherSliceNorColourNorMark)
{
    ShownDialog d;
    const Ui::FrmSlicer& u = *d.dlg.ui;
    d.pane->settingsChanged = false;
    d.pane->blockSignals(true);
    u.seDrawSpeed->setValue(u.seDrawSpeed->value() + 5);
    u.seHShellCnt->setValue(u.seHShellCnt->value() + 1);
    u.chSpiralize->toggle();
    u.mGCodeHeader->appendPlainText("; more");
    d.pane->blockSignals(false);
    EXPECT_FALSE(d.pane->settingsChanged);
    EXPECT_FALSE(SlicerPresetsManager::instance().mChanged);
    EXPECT_TRUE(u.seDrawSpeed->styleSheet().isEmpty());
    EXPECT_FALSE(u.bLoadPreset->isEnabled());
    // Colouring afterwards shows the new state once the store has it.
    SlicerPresetsManager::instance().setCurrentParams(d.dlg.getParams());
    d.pane->colorizeChanges();
    EXPECT_EQ(u.seDrawSpeed->styleSheet(), kDrawSpeedSheet);
    EXPECT_TRUE(u.bLoadPreset->isEnabled());
}

TEST(PreviewPane, TextEditsRecolourWithoutSlicing)
{
    ShownDialog d;
    d.pane->settingsChanged = false;
    d.dlg.ui->mGCodeHeader->appendPlainText("; more");
    EXPECT_FALSE(d.pane->settingsChanged);
    EXPECT_TRUE(SlicerPresetsManager::instance().mChanged);
    EXPECT_FALSE(d.dlg.ui->mGCodeHeader->styleSheet().isEmpty());
}

TEST(PreviewPane, PresetChooserIsIgnored)
{
    ShownDialog d;
    AnswerLog log; // the dialog itself may report on a preset it cannot load
    d.pane->settingsChanged = false;
    int refreshes = 0;
    d.pane->presetListChanged = [&] { ++refreshes; };
    QComboBox* presets = d.dlg.ui->cbPreset;
    presets->addItem("another");
    presets->setCurrentIndex(presets->count() - 1);
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(d.pane->settingsChanged);
}

// ---- Blink ----

TEST(PreviewPane, BlinkGreysTwiceInThirteenTicks)
{
    ShownDialog d;
    d.pane->startBlink(400);
    ASSERT_TRUE(d.pane->blinkTimer.isActive());
    EXPECT_EQ(d.pane->blinkTimer.interval(), 33);
    std::vector<float> values;
    while (d.pane->blinkTimer.isActive() && values.size() < 20) {
        d.pane->onBlinkTimer();
        if (d.pane->blinkTimer.isActive())
            values.push_back(d.pane->blinkValue);
    }
    ASSERT_EQ(values.size(), 13u) << "the 14th tick stops the timer";
    EXPECT_NEAR(values[0], 1.0f, 1e-6); // starts bright
    EXPECT_LT(values[3], 0.01f); // 99 ms: fully grey
    EXPECT_GT(values[6], 0.99f); // 198 ms: bright again
    EXPECT_LT(values[9], 0.01f); // 297 ms: grey again
    // Floating-point division: an integer one would freeze the value at 1 until the end.
    EXPECT_NEAR(values[12], (std::cos((1.0 - 4.0 / 400.0) * 12.56) + 1.0) * 0.5, 1e-5);
}

TEST(PreviewPane, BlinkRestartsFromZero)
{
    ShownDialog d;
    d.pane->startBlink(400);
    for (int i = 0; i < 5; ++i)
        d.pane->onBlinkTimer();
    d.pane->startBlink(400);
    EXPECT_EQ(d.pane->blinkElapsed, 0);
    d.pane->startBlink(0); // no length: nothing to divide by, nothing changes
    EXPECT_EQ(d.pane->blinkDuration, 400);
}

// ---- Showing and hiding ----

TEST(PreviewPane, HidingStoresThePositionsAndHidesThePane)
{
    ShownDialog d;
    theSettings.setValue("FrmSlicer.SplitterPreview", QString());
    d.pane->setVisible(false);
    EXPECT_TRUE(d.pane->isHidden());
    EXPECT_FALSE(theSettings.value("FrmSlicer.SplitterPreview", QString()).toString().isEmpty());
}

TEST(PreviewPane, StoresEditedPreviewsOnce)
{
    ShownDialog d;
    theSettings.setValue("Previews", "EMPTY");
    d.pane->set(false);
    EXPECT_EQ(theSettings.value("Previews", "EMPTY").toString(), "EMPTY") << "nothing edited, nothing stored";
    d.pane->previews["LayerHeight"].preview.topLayer = 4321;
    d.pane->previewsModified = true;
    d.pane->set(false);
    const QString stored = theSettings.value("Previews", "EMPTY").toString();
    EXPECT_TRUE(stored.contains("4321"));
    EXPECT_FALSE(d.pane->previewsModified);
    theSettings.setValue("Previews", "EMPTY");
}

// ---- Fields that cannot change ----

TEST(PreviewPane, ReleaseOverAFieldHeldByTheEditorNamesTheEditedField)
{
    ShownDialog d;
    AnswerLog log;
    d.pane->focusedFieldKey = "LayerHeight";
    d.pane->disableAllFieldsExcept("LayerHeight");
    EXPECT_TRUE(d.dlg.ui->seLayerHeight->isEnabled());
    ASSERT_FALSE(d.dlg.ui->seDrawSpeed->isEnabled());
    QTest::mouseRelease(d.dlg.ui->seDrawSpeed, Qt::LeftButton);
    ASSERT_EQ(log.titles.size(), 1);
    EXPECT_EQ(log.titles[0], "Warning!");
    EXPECT_EQ(log.texts[0], "This Field can not be modified because \nLayerHeight is still edited.");
    d.pane->restoreAllDisabledFields();
    EXPECT_TRUE(d.dlg.ui->seDrawSpeed->isEnabled());
    EXPECT_TRUE(d.pane->disabledFields.isEmpty());
}

TEST(PreviewPane, SwitchedOffFieldFlashesItsSwitchWithoutStoppingTheLoop)
{
    ShownDialog d;
    QGroupBox* infill = d.dlg.ui->gbInfillEnabled;
    infill->setStyleSheet("#gbInfillEnabled{}");
    infill->setChecked(false);
    QDoubleSpinBox* density = d.dlg.ui->seInfillDensity;
    ASSERT_FALSE(density->isEnabled());
    QTest::mouseRelease(density, Qt::LeftButton);
    EXPECT_EQ(infill->styleSheet(), "#gbInfillEnabled::indicator {image: url(:/res/Warning_Triangle2.png)}");
    dumpScreen(infill, "previewpane-flash");
    // A second release within the flash must not make the warning the sheet to return to.
    QTest::mouseRelease(density, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(infill->styleSheet(), QString("#gbInfillEnabled{}"), 2000);
}

struct LockCase
{
    const char* name;
    bool locked;
    int boxes;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LockedItems : public ::testing::TestWithParam<LockCase>
{
};

TEST_P(LockedItems, ExplainOnlyWhenLocked)
{
    ShownDialog d;
    AnswerLog log;
    QPushButton* lock = d.dlg.ui->bHShellLock;
    lock->setProperty("locked", GetParam().locked);
    d.pane->fieldControllers["seVShellCnt"] = "bHShellLock";
    QTest::mouseRelease(d.dlg.ui->seVShellCnt, Qt::LeftButton);
    EXPECT_EQ(log.titles.size(), GetParam().boxes);
    if (GetParam().boxes) {
        EXPECT_EQ(log.titles[0], "Item locked!");
        EXPECT_EQ(log.texts[0], "This Field can not be modified because\nthe indicated item is locked.");
    }
    EXPECT_FALSE(lock->property("warning").toBool());
}

INSTANTIATE_TEST_SUITE_P(Pane, LockedItems,
    ::testing::Values(
        // a locked switch says why
        LockCase {"Locked", true, 1},
        // an unlocked one says nothing
        LockCase {"Unlocked", false, 0}),
    paramName<LockCase>);

} // namespace
