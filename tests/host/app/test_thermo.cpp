// The temperatures and fans pop-up of both printer kinds, driven with QTest: the G-code lines a USB printer
// is sent, the "#" commands a network printer queues, the rows each kind shows and the values it opens with.
#include "host/app/FrmThermo.h"
#include "host/comm/cwifiprinter.h"
#include "tests/host/app/screens.h"
#include "tests/host/comm/testprinter.h"
#include "ui_FrmThermo.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the button table. The test runs act on the dialog once it is shown, then compares
// lines with everything the printer has queued, so an empty list means that the action must queue
// nothing.
struct UsbCase
{
    const char* name;
    // The expected lines depend on this: with 2 the head and fan commands end in T0 or T1, with 1
    // they name no tool.
    int hwKind;
    std::function<void(Ui_FrmThermo&)> act;
    QList<QByteArray> lines;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the name in a failure,
// instead of the raw bytes of the struct.
void PrintTo(const UsbCase& c, std::ostream* os) { *os << c.name; }

class ThermoUsb : public ::testing::TestWithParam<UsbCase>
{
};

TEST_P(ThermoUsb, SendsTheLineOfTheButton)
{
    const UsbCase& c = GetParam();
    // Declared before the dialog, as the printer is: locals are destroyed in reverse order, so
    // both outlive the dialog that holds pointers to them.
    QToolButton anchor;
    anchor.show();
    RecordPrinter printer;
    // Set before the dialog is built, so that its constructor already sees the kind of this case.
    printer.mHwKind = c.hwKind;
    FrmThermo dialog(&printer, &anchor);
    dialog.show();
    c.act(*dialog.ui);
    // The whole list is compared, so an extra line or a different order fails as well as a missing
    // one.
    EXPECT_EQ(queuedLines(printer), c.lines);
    saveScreen(dialog);
}

// Enters a value as a user does: the box alone is not expected to send, the click is. click()
// emits its signal at once, so the caller can check the queue directly afterwards.
void set(QSpinBox* box, int v, QPushButton* button)
{
    box->setValue(v);
    button->click();
}

INSTANTIATE_TEST_SUITE_P(Buttons, ThermoUsb,
    ::testing::Values(
        // Two heads: the second head is named.
        UsbCase {"head1_two_heads", 2, [](Ui_FrmThermo& u) { set(u.eHead1, 210, u.bHead1Set); }, {"M104 S210 T1"}},
        UsbCase {"head0_two_heads", 2, [](Ui_FrmThermo& u) { set(u.eHead, 200, u.bHeadSet); }, {"M104 S200 T0"}},
        // One head: no tool named.
        UsbCase {"head0_one_head", 1, [](Ui_FrmThermo& u) { set(u.eHead, 200, u.bHeadSet); }, {"M104 S200"}},
        UsbCase {"bed", 2, [](Ui_FrmThermo& u) { set(u.eBed, 60, u.bBedSet); }, {"M140 S60"}},
        UsbCase {"bed_off", 2, [](Ui_FrmThermo& u) { u.bBedOff->click(); }, {"M140 S0"}},
        // 50 % rounds half away from zero to 128.
        UsbCase {"fan_half_two_heads", 2, [](Ui_FrmThermo& u) { set(u.eFan, 50, u.bFanSet); }, {"M106 S128 T0"}},
        UsbCase {"fan_half_one_head", 1, [](Ui_FrmThermo& u) { set(u.eFan, 50, u.bFanSet); }, {"M106 S128"}},
        // 0 % is a speed, never M107.
        UsbCase {"fan_zero", 2, [](Ui_FrmThermo& u) { set(u.eFan, 0, u.bFanSet); }, {"M106 S0 T0"}},
        // The fan button reads "On" at 0 %: full speed.
        UsbCase {"fan_on", 2, [](Ui_FrmThermo& u) { u.bFanOff->click(); }, {"M106 S255 T0"}},
        UsbCase {"fan1_on", 0, [](Ui_FrmThermo& u) { u.bFan1Off->click(); }, {"M106 S255 T1"}},
        // Return in a box with a Set button of its own sets it; in eHead1 it does nothing.
        UsbCase {"return_in_bed", 2,
            [](Ui_FrmThermo& u) {
                // No Set button is clicked here, so M140 S55 can only come from the Return key.
                u.eBed->setValue(55);
                u.eBed->setFocus();
                QTest::keyClick(u.eBed, Qt::Key_Return);
            },
            {"M140 S55"}},
        UsbCase {"return_in_head1", 2,
            [](Ui_FrmThermo& u) {
                // Same steps as for the bed, but 180 must stay in the box: for this head only
                // bHead1Set sends.
                u.eHead1->setValue(180);
                u.eHead1->setFocus();
                QTest::keyClick(u.eHead1, Qt::Key_Return);
            },
            {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Thermo, OpensWithTheTargetsTruncatedAndTheRowsOfTheKind)
{
    QToolButton anchor;
    anchor.show();
    RecordPrinter printer;
    printer.mHwKind = 1;
    // Fractions that tell truncation from rounding: 59.9 must show as 59, not 60, and 205.5 as
    // 205, not 206.
    printer.mGCode.sim.bedTemp = 59.9f;
    printer.mGCode.sim.headTemp = 205.5f;
    // The fan is held as 0 to 255 but shown in percent: 128 / 255 is 50.2 %, shown as 50.
    printer.mGCode.sim.state.fan = 128;
    FrmThermo dialog(&printer, &anchor);
    dialog.show();
    EXPECT_EQ(dialog.ui->eBed->value(), 59);
    EXPECT_EQ(dialog.ui->eHead->value(), 205);
    EXPECT_EQ(dialog.ui->eFan->value(), 50);
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(dialog.ui->T1TempFrame->isHidden());
    EXPECT_TRUE(dialog.ui->fan1Frame->isHidden());
    EXPECT_TRUE(dialog.ui->bypassGroupBox->isHidden());
    EXPECT_EQ(dialog.ui->bFanOff->text(), "Off");
    dialog.ui->eFan->setValue(0);
    // Runs the event loop so that the dialog's timer can fire; without it the label would still
    // read "Off".
    QTest::qWait(150);
    EXPECT_EQ(dialog.ui->bFanOff->text(), "On") << "the timer follows the box";
    saveScreen(dialog);
}

TEST(Thermo, ANetworkPrinterQueuesCommandsAndHasNoFans)
{
    QToolButton anchor;
    anchor.show();
    cWifiPrinter printer("127.0.0.1");
    printer.mHwKind = 2;
    {
        // The lock ends with this block, before the dialog is built, so code there that takes the
        // same mutex cannot block on this thread.
        QMutexLocker lock(&printer.mSimMutex);
        printer.mGCode.sim.head2Temp = 190.7f;
    }
    FrmThermo dialog(&printer, &anchor);
    dialog.show();
    EXPECT_EQ(dialog.ui->eHead1->value(), 190);
    EXPECT_TRUE(dialog.ui->fanFrame->isHidden());
    EXPECT_TRUE(dialog.ui->fan1Frame->isHidden());
    EXPECT_FALSE(dialog.ui->T1TempFrame->isHidden());
    saveScreen(dialog);
    // Off once while it waits: one entry; a set value twice: two entries.
    dialog.ui->bBedOff->click();
    dialog.ui->bBedOff->click();
    set(dialog.ui->eBed, 60, dialog.ui->bBedSet);
    set(dialog.ui->eBed, 60, dialog.ui->bBedSet);
    set(dialog.ui->eHead1, 200, dialog.ui->bHead1Set);
    set(dialog.ui->eHead, 0, dialog.ui->bHeadSet);
    // Six clicks leave five entries in click order, as the second bed-off is dropped. A head
    // target of 0 becomes #HEADOFF without a value, where 200 for the second head is carried in
    // the text.
    QList<std::pair<int, QString>> queued;
    for (const cWCQueueEntry& e : printer.mCmdQueue) {
        queued << std::make_pair(e.command, e.text);
        EXPECT_EQ(e.status, 0);
    }
    EXPECT_EQ(queued,
        (QList<std::pair<int, QString>>({{WC_BEDOFF, "#BEDOFF"}, {WC_BEDON, "#BEDON&60"}, {WC_BEDON, "#BEDON&60"},
            {WC_HEADONTWO, "#HEADONTWO&200"}, {WC_HEADOFF, "#HEADOFF"}})));
    EXPECT_TRUE(printer.mConn.mMainTx.size() == 0) << "nothing is sent outside the queue";
}

TEST(Thermo, ANetworkPrinterWithOneHeadHidesTheSecond)
{
    QToolButton anchor;
    anchor.show();
    cWifiPrinter printer("127.0.0.1");
    printer.mHwKind = 1;
    FrmThermo dialog(&printer, &anchor);
    dialog.show();
    // Only the second head's row goes; the bed row checked next must stay.
    EXPECT_TRUE(dialog.ui->T1TempFrame->isHidden());
    EXPECT_FALSE(dialog.ui->BedTempFrame->isHidden());
}

} // namespace
