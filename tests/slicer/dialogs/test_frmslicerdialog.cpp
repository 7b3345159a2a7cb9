/*
 * Drives the real settings dialog and checks what it shows and what it passes on to the settings,
 * the options and the preset store. These stores are shared by the whole process, so most tests
 * that depend on a stored page, lock or preset write or select it before building a dialog. Two
 * tests close a dialog in an inner scope and then look at what outlived it. The variants of a rule
 * sit in tables of cases that feed parameterised tests.
 */
#include "dialoghost.h"
#include "formhost.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/params/IslandOrderOptions.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/ZVPreviewManager.h"
#include "ui_FrmSlicer.h"

#include "common/zvsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(FrmSlicerDialog, LayerHeightRangeFollowsTheWidthRange)
{
    FrmSlicer dlg;
    // The form itself allows 0.05 to 10 here, so these limits come from the dialog. With a width
    // range of 0.1 to 10 mm they are 0.25 * 0.1 = 0.025 and 0.8 * 10 = 8.
    EXPECT_DOUBLE_EQ(dlg.ui->seLayerHeight->minimum(), 0.025);
    EXPECT_DOUBLE_EQ(dlg.ui->seLayerHeight->maximum(), 8.0);
    // isHidden() reports an explicit hide, so it works on a dialog that is not shown; isVisible()
    // would be false for every widget here.
    EXPECT_TRUE(dlg.ui->gbGcodePostProcessing->isHidden());
    EXPECT_TRUE(dlg.ui->seWeightCloseToSource->isHidden());
}

// The stored page is opened only when it exists.
struct TabCase
{
    const char* name;
    int stored;
    int expected; // -2: the form's own page
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

// The form has six pages, 0 to 5, so 5 is the last index to accept and 6 the first to refuse.
const TabCase kTabCases[] = {
    {"Negative", -1, -2},
    {"PastTheLastPage", 6, -2},
    {"LastPage", 5, 5},
    {"ThirdPage", 2, 2},
};

class StoredTab : public ::testing::TestWithParam<TabCase>
{
};

TEST_P(StoredTab, OpensOnlyAnExistingPage)
{
    iniWrite("FrmSlicer.currentTab", 0);
    // The temporary dialog is gone at the end of this statement, before the stored value of the
    // case is written, so nothing it might save on closing can replace that value.
    const int formPage = FrmSlicer().ui->tabWidget->currentIndex();
    iniWrite("FrmSlicer.currentTab", GetParam().stored);
    FrmSlicer dlg;
    EXPECT_EQ(dlg.ui->tabWidget->currentIndex(), GetParam().expected == -2 ? formPage : GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Dialog, StoredTab, ::testing::ValuesIn(kTabCases), paramName<TabCase>);

// One head hides the second head's widgets and the stand-by ones; two show them with numbered captions.
struct HeadCase
{
    const char* name;
    bool dual;
    const char* headCaption;
    const char* fanTitle;
};

void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

const HeadCase kHeadCases[] = {
    {"OneHead", false, "Head Temperature", "Fan Speed"},
    {"TwoHeads", true, "Head 1 Temperature", "Enable Fan 1 Speed"},
};

class Heads : public ::testing::TestWithParam<HeadCase>
{
};

TEST_P(Heads, DualHeadWidgets)
{
    const HeadCase& c = GetParam();
    FrmSlicer::Window window;
    // The dialog learns the number of heads from this callback, so the test needs no printer. The
    // case it refers to outlives the dialog.
    window.printerIsDualHead = [&] { return c.dual; };
    FrmSlicer dlg(nullptr, window);
    const char* dualWidgets[] = {"chFan2Enable", "chHead2TempEnabled", "chHead2StandbyEnabled", "chHeadStandbyEnabled",
        "chHead2TempWait", "seHead2Temp", "seHead2Standby", "seHeadStandby"};
    for (const char* name : dualWidgets)
        EXPECT_EQ(dlg.findChild<QWidget*>(name)->isHidden(), !c.dual) << name;
    EXPECT_EQ(dlg.ui->chHeadTempEnabled->text(), c.headCaption);
    EXPECT_EQ(dlg.ui->chFanEnable->title(), c.fanTitle);
    // hidden or not, their settings go through the binding
    SlicerParams p;
    p.Head2Temp = 240;
    dlg.setParams(p);
    EXPECT_EQ(dlg.getParams().Head2Temp, 240);
}

INSTANTIATE_TEST_SUITE_P(Dialog, Heads, ::testing::ValuesIn(kHeadCases), paramName<HeadCase>);

TEST(FrmSlicerDialog, DrawingOrderTitlesAndToolTip)
{
    FrmSlicer dlg;
    ASSERT_EQ(dlg.ui->cbOrderId->count(), islandOrderOptionCount);
    for (int i = 0; i < islandOrderOptionCount; ++i)
        EXPECT_EQ(dlg.ui->cbOrderId->itemText(i), islandOrderOptions[i].shortForm);
    dlg.ui->cbOrderId->setCurrentIndex(3);
    // Called directly, so the tool tip is up to date without waiting for an event loop.
    dlg.on_timer();
    EXPECT_EQ(dlg.ui->cbOrderId->toolTip(), findIslandOrderOption(3).description);
    dlg.ui->cbOrderId->setCurrentIndex(-1); // no id matches: the first order's description
    dlg.on_timer();
    EXPECT_EQ(dlg.ui->cbOrderId->toolTip(), islandOrderOptions[0].description);
}

// The core limit and the thread priority belong to the options: the dialog shows them and hands edits back.
TEST(FrmSlicerDialog, ThreadSettingsMirrorTheOptions)
{
    FrmOptions options;
    options.setMaxCores(6);
    options.setThreadPriorityIdx(1);
    {
        FrmSlicer dlg;
        EXPECT_EQ(dlg.ui->seMaxCores->value(), 6);
        ASSERT_EQ(dlg.ui->cbThreadPriority->count(), 2);
        EXPECT_EQ(dlg.ui->cbThreadPriority->currentIndex(), 1);
        EXPECT_EQ(options.maxCores(), 6); // filling the fields wrote nothing back
        dlg.ui->seMaxCores->setValue(3);
        dlg.ui->cbThreadPriority->setCurrentIndex(0);
    }
    EXPECT_EQ(options.maxCores(), 3);
    EXPECT_EQ(options.threadPriority(), QThread::NormalPriority);
    options.setThreadPriorityIdx(7); // no such item: the choice stays
    // The 0 is the dialog's edit from above; the refused 7 must not disturb it.
    EXPECT_EQ(options.threadPriorityIdx(), 0);
}

TEST(FrmSlicerDialog, LocksPersist)
{
    theSettings.setValue("FrmSlicer.HShellLocked", true);
    theSettings.setValue("FrmSlicer.HandVShellsLocked", true);
    {
        FrmSlicer dlg;
        EXPECT_TRUE(dlg.hShellLocked && dlg.handVShellsLocked);
        dlg.on_bHandVShellsLock_clicked();
        dlg.on_bHShellLock_clicked();
    }
    // The first dialog is destroyed by now, so this one can know the unlocked state only from what
    // was stored.
    FrmSlicer again;
    EXPECT_FALSE(again.hShellLocked);
    EXPECT_FALSE(again.handVShellsLocked);
    again.on_bHandVShellsLock_clicked(); // locking the thickness locks top and bottom too
    EXPECT_TRUE(again.hShellLocked && again.handVShellsLocked);
}

// Every way out of a running dialog: its result, the easy-mode request, what the store takes, and the pane
// handing back its state once.
struct ExitRun
{
    const char* name;
    std::function<void(FrmSlicer&)> leave;
    QDialog::DialogCode result;
    bool easyRequested;
    bool storeTakesEdit;
};

void PrintTo(const ExitRun& c, std::ostream* os) { *os << c.name; }

// The last three rows all reject and keep the edit out of the store; only the easy-mode request
// tells the first of them apart.
const ExitRun kExitRuns[] = {
    {"Slice", [](FrmSlicer& d) { QTest::mouseClick(d.ui->bSlice, Qt::LeftButton); }, QDialog::Accepted, false, true},
    {"SwitchToEasy", [](FrmSlicer& d) { QTest::mouseClick(d.ui->bBasicSettings, Qt::LeftButton); }, QDialog::Rejected,
        true, false},
    {"Escape", [](FrmSlicer& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected, false, false},
    {"CloseButton", [](FrmSlicer& d) { d.close(); }, QDialog::Rejected, false, false},
};

class ExitRuns : public ::testing::TestWithParam<ExitRun>
{
};

TEST_P(ExitRuns, ResultRequestStoreAndPaneState)
{
    const ExitRun& c = GetParam();
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    store.selectPreset(SlicerPresetsManager::defaultPresetName());
    store.save(); // unchanged, so the switch to the easy dialog has nothing to ask
    // Emptied first, so that a non-empty value at the end proves that this run stored the state.
    theSettings.setValue("FrmSlicer.SplitterTab", QString());
    FrmSlicer dlg;
    FrmSlicer::instance = &dlg;
    // exec() blocks until the dialog closes, so the edit and the exit are queued beforehand and
    // run once its event loop starts. The captured references stay valid because exec() returns
    // within this function.
    QTimer::singleShot(0, &dlg, [&] {
        // an edit that bypasses the pane's tracking: only Slice may hand it to the store
        dlg.ui->previewAndHintManager->blockSignals(true);
        dlg.ui->seDrawSpeed->setValue(77);
        dlg.ui->previewAndHintManager->blockSignals(false);
        c.leave(dlg);
    });
    EXPECT_EQ(dlg.exec(), c.result);
    EXPECT_EQ(dlg.basicSettingsRequested, c.easyRequested);
    // Comparing two bools covers both outcomes: after Slice the store must hold 77, after the
    // other exits it must not.
    EXPECT_EQ(store.mCurrent.params.DrawSpeed == 77.0f, c.storeTakesEdit);
    EXPECT_FALSE(theSettings.value("FrmSlicer.SplitterTab", QString()).toString().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Dialog, ExitRuns, ::testing::ValuesIn(kExitRuns), paramName<ExitRun>);

TEST(FrmSlicerDialog, EditsReachTheStoreAndMarkThePreset)
{
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    store.selectPreset(SlicerPresetsManager::defaultPresetName());
    FrmSlicer dlg;
    dlg.show();
    // Keyboard focus belongs to the active window, so the dialog is exposed and activated before
    // text is typed into a field.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.activateWindow();
    typeInto(dlg.ui->seDrawSpeed, "66");
    EXPECT_EQ(store.mCurrent.params.DrawSpeed, 66.0f);
    EXPECT_TRUE(store.mChanged);
    EXPECT_TRUE(dlg.ui->cbPreset->currentText().endsWith("*"));
    // Showing the edited profile again must not make it count as the stored one: the field stays
    // marked and the preset can still be reloaded.
    dlg.setParams(store.mCurrent.params);
    EXPECT_TRUE(dlg.ui->bLoadPreset->isEnabled()) << "a value differs from the stored preset";
    EXPECT_FALSE(dlg.ui->seDrawSpeed->styleSheet().isEmpty());
    dumpScreen(&dlg, "frmslicer-dialog-changed");
}

} // namespace
