// A USB printer whose link goes, as its frame tells it: a cable pulled during a print, a device node that
// vanished, the printer list's "Disconnected". The printer is the pty emulator; the emulator hanging up takes its
// device node with it, as an unplugged printer's does.
#include "host/app/usbprinterframe.h"
#include "host/comm/usbdevices.h"
#include "tests/host/app/screens.h"
#include "tests/host/app/usbprinterfixture.h"
#include "tests/host/comm/printing.h"
#include "tests/host/comm/testprinter.h"
#include "tests/testutil.h"
#include "ui_FramePrinter.h"

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct LostCase
{
    const char* name;
    bool printing; // a print was under way when the link went
    bool listedGone; // the printer list has marked the printer "Disconnected" (its port left the USB devices)
    QString shown; // the state label's whole text, its tool tip; %1 the port's device
    bool paused = false; // the print was paused when the link went
};

class LinkLost : public UsbPrinter, public ::testing::WithParamInterface<LostCase>
{
};

TEST_P(LinkLost, TheFrameSaysWhatWasLost)
{
    const LostCase& c = GetParam();
    ASSERT_TRUE(goOnline());
    if (c.printing) {
        ASSERT_TRUE(startStalledPrint(printer.get(), emu));
    }
    if (c.paused) {
        printer->bPlayPause();
        ASSERT_TRUE(printer->paused());
    }
    const QString device = serialDevicePath(printer->portName());
    emu.hangUp();
    ASSERT_TRUE(waitFor([&] { return !printer->online() && !QFileInfo::exists(device); }));
    if (c.listedGone) {
        // As the printer list's pass does when the port leaves the USB devices.
        printer->mPortPresent = false;
        printer->mComThread.setError("Disconnected");
    }
    const QString shown = QString(c.shown).arg(device.toHtmlEscaped());
    // The ticks while it is away (and the reopen they ask for, with its own error) all tell the same.
    waitFor([&] {
        printer->update();
        return ui.lState->toolTip() == shown;
    });
    for (int i = 0; i < 5; ++i) {
        printer->update();
        QTest::qWait(30);
    }
    EXPECT_EQ(ui.lState->toolTip(), shown);
    EXPECT_EQ(view->mLedColor, "red");
    if (c.printing) {
        EXPECT_TRUE(printer->programInProgress()) << "the print keeps its place";
    }
    saveScreen(frame, c.name);
}

const LostCase kLostCases[] = {
    // The cable pulled mid-print: the printer keeps its heaters at the print's targets.
    {"cable_pulled_in_print", true, false,
        "<font color=red><b>Disconnected: </b></font>the print was interrupted at line 2 and the printer's port is "
        "gone. The printer may still be hot."},
    // A paused print keeps its heaters on just the same.
    {"cable_pulled_while_paused", true, false,
        "<font color=red><b>Disconnected: </b></font>the print stays paused and the printer's port is gone. The "
        "printer may still be hot.",
        true},
    // The same once the printer list has seen the port go.
    {"listed_gone_in_print", true, true,
        "<font color=red><b>Disconnected: </b></font>the print was interrupted at line 2 and the printer's port is "
        "gone. The printer may still be hot."},
    // No print: the reopen's own error (no such file) is told as the port that is gone.
    {"node_vanished", false, false, "<font color=red><b>Error: </b></font>The printer's port is gone (%1)"},
    // The printer list's word for a port that left stays as it is.
    {"listed_gone", false, true, "Disconnected"},
};

INSTANTIATE_TEST_SUITE_P(Table, LinkLost, ::testing::ValuesIn(kLostCases),
    [](const ::testing::TestParamInfo<LostCase>& info) { return caseName(info.param.name); });

// A link lost during a print whose port is still there (it failed, or was closed under the printer) says that the
// print was interrupted, without a word on the port.
TEST_F(UsbPrinter, ALinkThatFailsMidPrintOnAPortStillThereSaysThePrintWasInterrupted)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(startStalledPrint(printer.get(), emu));
    printer->mPortPresent = false; // no reopen: the error stays as the link left it
    printer->mComThread.setError("Disconnected Input/output error");
    ASSERT_TRUE(waitFor([&] { return printer->linkLostInPrint(); }));
    printer->update();
    EXPECT_EQ(ui.lState->toolTip(),
        "<font color=red><b>Disconnected: </b></font>the print was interrupted at line 2. The printer may still be "
        "hot.");
    EXPECT_EQ(view->mLedColor, "red");
    saveScreen(frame);
}

} // namespace
