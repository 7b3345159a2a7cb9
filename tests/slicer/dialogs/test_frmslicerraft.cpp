#include "dialoghost.h"
#include "formhost.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/options/ZVPresetWidget.h"
#include "slicer/params/CSV.h"
#include "slicer/params/SlicerPresets.h"
#include "ui_FrmSlicer.h"

#include "common/zvsettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The layer heights of a raft table text, in row order.
QList<float> heights(const QString& table)
{
    const CSV csv(table, ";");
    QList<float> h;
    for (int i = 0; i < csv.rowCount(); ++i)
        h << csv.cellFloat(i, "LayerHeight", -1.0f);
    return h;
}

QList<float> shownHeights(const FrmSlicer& dlg) { return heights(QString::fromUtf8(dlg.readRaftTable())); }

QString defaultTable(FrmSlicer& dlg, const char* preset)
{
    return dlg.ui->gbRaftEnable->defaultValues(preset)->value("RaftPreset").toString();
}

// A new nozzle width rescales the first layer, its raise and the built-in tables, always from the defaults.
struct WidthCase
{
    const char* name;
    double width;
    double firstLayer, raise;
    QList<float> pla; // the built-in PLA table's heights, shown at once as PLA is the current raft preset
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

const WidthCase kWidthCases[] = {
    {"Wider", 0.6, 0.3, 0.375, {0.45f, 0.45f, 0.45f, 0.45f, 0.3f}},
    {"WiderStill", 1.0, 0.5, 0.625, {0.75f, 0.75f, 0.75f, 0.75f, 0.5f}},
    {"BackToDefault", 0.4, 0.2, 0.25, {0.3f, 0.3f, 0.3f, 0.3f, 0.2f}},
};

class RaftWidth : public ::testing::TestWithParam<WidthCase>
{
};

TEST_P(RaftWidth, RescalesFromTheDefaults)
{
    const WidthCase& c = GetParam();
    FrmSlicer dlg;
    dlg.setParams(SlicerParams());
    dlg.ui->seExtrusionWidth->setValue(0.8); // an earlier change must not compound
    dlg.ui->seExtrusionWidth->setValue(c.width);
    EXPECT_DOUBLE_EQ(dlg.ui->seFirstLayerHeight->value(), c.firstLayer);
    EXPECT_DOUBLE_EQ(dlg.ui->seRaiseFirstObjectLayer->value(), c.raise);
    EXPECT_EQ(heights(defaultTable(dlg, "PLA")), c.pla);
    EXPECT_EQ(shownHeights(dlg), c.pla);
    EXPECT_EQ(heights(dlg.ui->gbRaftEnable->presetValues("PLA")->value("RaftPreset").toString()), c.pla);
    // ABS keeps its first row's extrusion and scales like PLA
    EXPECT_EQ(heights(defaultTable(dlg, "ABS on PerfBoard")), c.pla);
    EXPECT_EQ(CSV(defaultTable(dlg, "ABS on PerfBoard"), ";").cellFloat(0, "ExtrusionAdjust", 0), 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Raft, RaftWidth, ::testing::ValuesIn(kWidthCases), paramName<WidthCase>);

TEST(Raft, HandEditedTableUnderAnotherPresetKeepsItsHeights)
{
    FrmSlicer dlg;
    dlg.ui->gbRaftEnable->currentPresetName = "Mine";
    const QByteArray mine = "Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed\n2;0.55;0.5;30;1.2;20\n";
    dlg.fillRaftTable(mine);
    dlg.ui->seExtrusionWidth->setValue(0.6);
    EXPECT_EQ(shownHeights(dlg), QList<float> {0.55f});
    EXPECT_DOUBLE_EQ(dlg.ui->seFirstLayerHeight->value(), 0.3);
    EXPECT_TRUE(SlicerParams::raftConfigEquals(dlg.readRaftTable(), mine));
}

// The PLA button over a slicing preset whose raft is another one marks that preset changed; over one
// holding the PLA table it changes nothing.
struct PlaCase
{
    const char* name;
    QByteArray storedRaft;
    bool changed;
};

void PrintTo(const PlaCase& c, std::ostream* os) { *os << c.name; }

const PlaCase kPlaCases[] = {
    {"OverAbsTable", FrmSlicer::raftTableABS(), true},
    {"OverPlaTable", FrmSlicer::raftTablePLA(), false},
};

class RaftPlaButton : public ::testing::TestWithParam<PlaCase>
{
};

TEST_P(RaftPlaButton, MarksADifferingPresetChanged)
{
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    SlicerParams p;
    p.RaftConfig = GetParam().storedRaft;
    p.RaftEnable = true; // the raft group's buttons work only while it is on
    store.mPresets.insert("Raft test", SlicerPreset("Raft test", p));
    store.selectPreset("Raft test");
    store.save(); // the dialog reloads the store as it opens
    FrmSlicer dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.ui->tabWidget->setCurrentWidget(dlg.ui->tabRaftBrimSkirt);
    QTest::mouseClick(dlg.ui->bLoadRaftPLA, Qt::LeftButton);
    EXPECT_EQ(store.mChanged, GetParam().changed);
    EXPECT_EQ(dlg.ui->cbPreset->currentText(), GetParam().changed ? "Raft test*" : "Raft test");
    EXPECT_TRUE(SlicerParams::raftConfigEquals(dlg.getParams().RaftConfig, FrmSlicer::raftTablePLA()));
    EXPECT_TRUE(SlicerParams::raftConfigEquals(store.mCurrent.params.RaftConfig, FrmSlicer::raftTablePLA()));
    dumpScreen(&dlg, QString("frmslicer-raft-pla-") + GetParam().name);
    store.remove("Raft test");
}

INSTANTIATE_TEST_SUITE_P(Raft, RaftPlaButton, ::testing::ValuesIn(kPlaCases), paramName<PlaCase>);

TEST(Raft, RowButtonsAndTableText)
{
    FrmSlicer dlg;
    dlg.fillRaftTable(FrmSlicer::raftTablePLA() + '\0' + "1;9;1;0;1;40\n");
    EXPECT_EQ(dlg.ui->tbRaftPreset->getRowCount(), 5) << "the text after a NUL byte is not read";
    dlg.ui->tbRaftPreset->selectRow(4);
    QTest::mouseClick(dlg.ui->bRaftInsertAfter, Qt::LeftButton);
    EXPECT_EQ(shownHeights(dlg).size(), 6);
    EXPECT_EQ(shownHeights(dlg).last(), 0.3f) << "a new row takes the column defaults";
    QTest::mouseClick(dlg.ui->bLoadExampleRaftTable, Qt::LeftButton);
    EXPECT_EQ(shownHeights(dlg).size(), 6);
    dlg.ui->tbRaftPreset->selectRow(0);
    QTest::mouseClick(dlg.ui->bRaftDelete, Qt::LeftButton);
    EXPECT_EQ(shownHeights(dlg).size(), 5);
    // a profile without a table leaves no rows behind
    dlg.fillRaftTable(QByteArray());
    EXPECT_EQ(dlg.ui->tbRaftPreset->getRowCount(), 0);
}

// A user opens the dialog on the current preset, edits, loads a raft preset, edits its rows, locks the
// shells and slices; opened again, the dialog keeps the page, the locks and every setting.
TEST(RaftUse, EditLoadRaftLockSliceAndReopen)
{
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    store.insertDefaultPreset();
    store.selectPreset(SlicerPresetsManager::defaultPresetName());
    store.save(); // the dialog loads the saved store: no edit of an earlier case may reach it
    theSettings.setValue("FrmSlicer.HandVShellsLocked", false);
    {
        FrmSlicer dlg;
        FrmSlicer::instance = &dlg;
        QTimer::singleShot(0, &dlg, [&] {
            dlg.activateWindow();
            typeInto(dlg.ui->seDrawSpeed, "55");
            dlg.ui->tabWidget->setCurrentWidget(dlg.ui->tabRaftBrimSkirt);
            clickGroupCheck(dlg.ui->gbRaftEnable);
            QTest::mouseClick(dlg.ui->bLoadRaftPbABS, Qt::LeftButton);
            dlg.ui->tbRaftPreset->selectRow(0);
            QTest::mouseClick(dlg.ui->bRaftDelete, Qt::LeftButton);
            dlg.ui->tabWidget->setCurrentWidget(dlg.ui->tabBasic);
            QTest::mouseClick(dlg.ui->bHandVShellsLock, Qt::LeftButton);
            dlg.ui->tabWidget->setCurrentWidget(dlg.ui->tabRaftBrimSkirt);
            dumpScreen(&dlg, "frmslicer-use-before-slice");
            QTest::mouseClick(dlg.ui->bSlice, Qt::LeftButton);
        });
        ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    }
    const SlicerParams sliced = store.mCurrent.params;
    EXPECT_EQ(sliced.DrawSpeed, 55.0f);
    EXPECT_TRUE(sliced.RaftEnable);
    EXPECT_FALSE(sliced.SkirtEnable);
    EXPECT_EQ(heights(QString::fromUtf8(sliced.RaftConfig)).size(), 4);
    FrmSlicer again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.ui->tabWidget->currentWidget(), again.ui->tabRaftBrimSkirt);
    EXPECT_TRUE(again.handVShellsLocked && again.hShellLocked);
    EXPECT_TRUE(SlicerParams::equals(again.getParams(), sliced));
}

} // namespace
