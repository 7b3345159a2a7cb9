#include "dialoghost.h"
#include "formhost.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/params/SlicerPresets.h"
#include "ui_FrmSlicer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// The saved store of an unchanged "Default Preset", which the dialog loads when it is built: edits of an
// earlier case, saved when its dialog went, must not reach the next one.
struct DefaultStore
{
    DefaultStore()
    {
        SlicerPresetsManager& store = SlicerPresetsManager::instance();
        store.insertDefaultPreset();
        store.selectPreset(SlicerPresetsManager::defaultPresetName());
        store.save();
    }
};

// The dialog as the user meets it: shown with the default profile, both shell locks on.
class Rules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        dlg.activateWindow();
        u = dlg.ui;
        u->tabWidget->setCurrentWidget(u->tabBasic);
        dlg.hShellLocked = true;
        dlg.handVShellsLocked = true;
    }
    DefaultStore defaults; // before the dialog, which loads it
    FrmSlicer dlg;
    Ui::FrmSlicer* u = nullptr;
};

// Clicking one of skirt, brim and raft on clears the other two; clicking one off leaves them.
struct ExclusiveCase
{
    const char* name;
    QGroupBox* Ui::FrmSlicer::*clicked;
    bool skirt, brim, raft; // after the click, all three checked before
};

void PrintTo(const ExclusiveCase& c, std::ostream* os) { *os << c.name; }

const ExclusiveCase kExclusiveCases[] = {
    {"SkirtOn", &Ui::FrmSlicer::gbSkirtEnable, true, false, false},
    {"BrimOn", &Ui::FrmSlicer::gbBrimEnable, false, true, false},
};

class ExclusiveFoundations : public Rules, public ::testing::WithParamInterface<ExclusiveCase>
{
};

TEST_P(ExclusiveFoundations, ClickingOneOnClearsTheOthers)
{
    const ExclusiveCase& c = GetParam();
    u->tabWidget->setCurrentWidget(u->tabRaftBrimSkirt);
    for (QGroupBox* g : {u->gbSkirtEnable, u->gbBrimEnable, static_cast<QGroupBox*>(u->gbRaftEnable)})
        g->setChecked(g != u->*c.clicked);
    clickGroupCheck(u->*c.clicked);
    EXPECT_EQ(u->gbSkirtEnable->isChecked(), c.skirt);
    EXPECT_EQ(u->gbBrimEnable->isChecked(), c.brim);
    EXPECT_EQ(u->gbRaftEnable->isChecked(), c.raft);
    // clicking it off leaves the others off
    clickGroupCheck(u->*c.clicked);
    EXPECT_FALSE(u->gbSkirtEnable->isChecked() || u->gbBrimEnable->isChecked() || u->gbRaftEnable->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Rules, ExclusiveFoundations, ::testing::ValuesIn(kExclusiveCases), paramName<ExclusiveCase>);

// With both locks at layer 0.2 and width 0.4, what typing into one shell field does after a tick.
struct LockCase
{
    const char* name;
    QSpinBox* Ui::FrmSlicer::*field;
    const char* typed;
    int top, bottom, vertical;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

const LockCase kLockCases[] = {
    // 5 x 0.2 = 1.0 mm of top shell needs 2.5 -> 3 perimeters
    {"TopFiveGivesBottomFiveVerticalThree", &Ui::FrmSlicer::seHShellCnt, "5", 5, 5, 3},
    // 1 x 0.4 = 0.4 mm of wall gives 2 top and bottom layers
    {"VerticalOneGivesTwoAndTwo", &Ui::FrmSlicer::seVShellCnt, "1", 2, 2, 1},
    {"BottomFourGivesTopFourVerticalTwo", &Ui::FrmSlicer::seHShellCntBottom, "4", 4, 4, 2},
};

class ShellLocks : public Rules, public ::testing::WithParamInterface<LockCase>
{
};

TEST_P(ShellLocks, TypedCountCouplesTheOthers)
{
    const LockCase& c = GetParam();
    u->seLayerHeight->setValue(0.2);
    u->seExtrusionWidth->setValue(0.4);
    typeInto(u->*c.field, c.typed);
    dlg.on_timer();
    dlg.on_timer(); // the bottom field's change settles the top on the next tick
    EXPECT_EQ(u->seHShellCnt->value(), c.top);
    EXPECT_EQ(u->seHShellCntBottom->value(), c.bottom);
    EXPECT_EQ(u->seVShellCnt->value(), c.vertical);
    EXPECT_EQ(u->lHShellThickness->text(),
        QString("%1 mm, %2 mm").arg(c.top * 0.2, 0, 'f', 3).arg(c.bottom * 0.2, 0, 'f', 3));
}

INSTANTIATE_TEST_SUITE_P(Rules, ShellLocks, ::testing::ValuesIn(kLockCases), paramName<LockCase>);

TEST_F(Rules, FocusAloneCouplesNothing)
{
    u->seHShellCnt->setValue(5);
    u->seHShellCntBottom->setValue(2);
    u->seVShellCnt->setValue(7);
    u->seHShellCnt->setFocus();
    for (int i = 0; i < 3; ++i) {
        dlg.on_timer();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        dlg.on_timer();
    }
    EXPECT_EQ(u->seHShellCnt->value(), 5);
    EXPECT_EQ(u->seHShellCntBottom->value(), 2);
    EXPECT_EQ(u->seVShellCnt->value(), 7);
}

TEST_F(Rules, UnlockingTopBottomStopsAllCoupling)
{
    QTest::mouseClick(u->bHShellLock, Qt::LeftButton);
    EXPECT_FALSE(dlg.hShellLocked);
    EXPECT_FALSE(u->bHShellLock->property("locked").toBool());
    typeInto(u->seHShellCnt, "6");
    dlg.on_timer();
    EXPECT_EQ(u->seHShellCntBottom->value(), 3);
    EXPECT_EQ(u->seVShellCnt->value(), 2);
}

TEST_F(Rules, LockingThicknessCouplesOnceAtTheClick)
{
    QTest::mouseClick(u->bHandVShellsLock, Qt::LeftButton); // off
    u->seHShellCnt->setValue(10); // 2.0 mm against 0.8 mm of wall
    u->seHShellCntBottom->setValue(10);
    QTest::mouseClick(u->bHandVShellsLock, Qt::LeftButton); // on: the wall follows
    EXPECT_TRUE(dlg.handVShellsLocked);
    EXPECT_EQ(u->seVShellCnt->value(), 5);
    u->seVShellCnt->setValue(2); // set by something else while the button keeps the focus
    for (int i = 0; i < 3; ++i)
        dlg.on_timer();
    EXPECT_EQ(u->seVShellCnt->value(), 2);
}

TEST_F(Rules, VaseModeForcesAndRestores)
{
    u->seHShellCnt->setValue(3);
    u->gbInfillEnabled->setChecked(true);
    u->seLeadInLen->setValue(2);
    clickGroupCheck(u->gbVaseMode);
    ASSERT_TRUE(u->gbVaseMode->isChecked());
    EXPECT_EQ(u->seHShellCnt->value(), 0);
    EXPECT_FALSE(u->gbInfillEnabled->isChecked());
    EXPECT_EQ(u->seLeadInLen->value(), 0.0);
    EXPECT_FALSE(dlg.hShellLocked || dlg.handVShellsLocked);
    clickGroupCheck(u->gbVaseMode);
    EXPECT_EQ(u->seHShellCnt->value(), 3);
    EXPECT_TRUE(u->gbInfillEnabled->isChecked());
    EXPECT_EQ(u->seLeadInLen->value(), 2.0);
    EXPECT_TRUE(dlg.hShellLocked && dlg.handVShellsLocked);
}

TEST_F(Rules, EditingAForcedValueEndsVaseModeAndKeepsTheRest)
{
    u->seHShellCnt->setValue(3);
    clickGroupCheck(u->gbVaseMode);
    ASSERT_TRUE(u->gbVaseMode->isChecked());
    u->tabWidget->setCurrentWidget(u->tabToolpath);
    typeInto(u->seLeadOutLen, "1");
    EXPECT_FALSE(u->gbVaseMode->isChecked());
    EXPECT_EQ(u->seLeadOutLen->value(), 1.0);
    EXPECT_EQ(u->seHShellCnt->value(), 0);
    EXPECT_FALSE(u->gbInfillEnabled->isChecked());
}

TEST_F(Rules, SpiralizeSavesAndRestores)
{
    u->seVShellCnt->setValue(4);
    u->sePerimeterGap->setValue(0.7);
    u->chSpiralize->setChecked(true);
    EXPECT_EQ(u->seVShellCnt->value(), 1);
    EXPECT_EQ(u->sePerimeterGap->value(), 2.0);
    u->chSpiralize->setChecked(false);
    EXPECT_EQ(u->seVShellCnt->value(), 4);
    EXPECT_DOUBLE_EQ(u->sePerimeterGap->value(), 0.7);
}

TEST_F(Rules, SpiralizeOffAfterASavedGapOfTwoGivesTheUsualGap)
{
    u->sePerimeterGap->setValue(2.0);
    u->chSpiralize->setChecked(true);
    u->chSpiralize->setChecked(false);
    EXPECT_DOUBLE_EQ(u->sePerimeterGap->value(), 0.5);
    // off without an earlier on in this dialog only resets the gap
    SlicerParams p;
    p.Spiralize = true;
    p.VShellCnt = 3;
    dlg.setParams(p);
    u->chSpiralize->setChecked(false);
    EXPECT_DOUBLE_EQ(u->sePerimeterGap->value(), 0.5);
    EXPECT_EQ(u->seVShellCnt->value(), 3);
}

TEST_F(Rules, LayerHeightCarriesFirstLayerAndRaise)
{
    typeInto(u->seLayerHeight, "0.25");
    EXPECT_DOUBLE_EQ(u->seFirstLayerHeight->value(), 0.25);
    EXPECT_DOUBLE_EQ(u->seFirstLayerHeight->minimum(), 0.25);
    EXPECT_DOUBLE_EQ(u->seRaiseFirstObjectLayer->value(), 0.3);
}

// Choosing an infill type with the keyboard sets its angle and increment.
struct InfillCase
{
    const char* name;
    int index;
    double angle, increment;
};

void PrintTo(const InfillCase& c, std::ostream* os) { *os << c.name; }

const InfillCase kInfillCases[] = {
    {"SquareGrid", 1, 45, 0},
    {"TriangleGrid", 2, 0, 0},
    {"ParallelLines", 0, 45, 90},
};

class InfillTypes : public Rules, public ::testing::WithParamInterface<InfillCase>
{
};

TEST_P(InfillTypes, SetAngleAndIncrement)
{
    const InfillCase& c = GetParam();
    u->cbInfillType->setCurrentIndex(c.index == 0 ? 3 : 0);
    u->seInfillAngle->setValue(17);
    u->seInfillAngleInc->setValue(17);
    u->cbInfillType->setFocus();
    const int from = u->cbInfillType->currentIndex();
    for (int i = from; i < c.index; ++i)
        QTest::keyClick(u->cbInfillType, Qt::Key_Down);
    for (int i = from; i > c.index; --i)
        QTest::keyClick(u->cbInfillType, Qt::Key_Up);
    ASSERT_EQ(u->cbInfillType->currentIndex(), c.index);
    EXPECT_EQ(u->seInfillAngle->value(), c.angle);
    EXPECT_EQ(u->seInfillAngleInc->value(), c.increment);
}

INSTANTIATE_TEST_SUITE_P(Rules, InfillTypes, ::testing::ValuesIn(kInfillCases), paramName<InfillCase>);

TEST_F(Rules, PillarLoopCount)
{
    SlicerParams p;
    p.HasPillar = false;
    dlg.setParams(p);
    EXPECT_EQ(u->lbPillarLoopCount->text(), "0 loops");
    p.HasPillar = true;
    p.PillarSize = 10.0f;
    p.ExtrusionWidth = 0.5f;
    p.PillarExtrusionMult = 1.0f;
    p.PillarDensity = 1.0f;
    dlg.setParams(p);
    EXPECT_EQ(u->lbPillarLoopCount->text(), "10 loops"); // (10 / 2) / 0.5
    dumpScreen(&dlg, "frmslicer-rules-pillar");
}

} // namespace
