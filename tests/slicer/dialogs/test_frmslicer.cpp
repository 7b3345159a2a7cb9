#include "slicer/dialogs/FrmSlicer.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The two ways out that the main window reads: Slice accepts, the mode switch rejects with its request set.
TEST(FrmSlicerExits, SliceAccepts)
{
    FrmSlicer dlg;
    dlg.show();
    QTest::mouseClick(dlg.findChild<QPushButton*>("bSlice"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.basicSettingsRequested);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(FrmSlicerExits, SwitchToEasyRejectsWithRequest)
{
    FrmSlicer dlg;
    dlg.show();
    QTest::mouseClick(dlg.findChild<QPushButton*>("bBasicSettings"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(dlg.basicSettingsRequested);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(FrmSlicerExits, InstanceClearedWhenTheDialogGoes)
{
    {
        FrmSlicer dlg;
        FrmSlicer::instance = &dlg;
    }
    EXPECT_EQ(FrmSlicer::instance, nullptr);
}

} // namespace
