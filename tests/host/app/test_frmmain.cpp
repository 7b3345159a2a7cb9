// The host's main window with real printers on pty emulators: its title and height, the hint with no
// printer, the terminals kept on top, the close rules with running prints, and the keep-awake step. The
// tests drive the 100 ms tick themselves: the window's timers are stopped.
#include "common/guihelpers.h"
#include "common/zvsettings.h"
#include "host/app/FrmMain.h"
#include "host/app/FrmTerminal.h"
#include "host/app/usbprinterframe.h"
#include "tests/host/app/hostwindow.h"
#include "tests/host/comm/printing.h"
#include "tests/host/app/screens.h"
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"
#include "tests/testutil.h"
#include "ui_FramePrinter.h"
#include "ui_FrmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class HostWindow : public HostWindowTest
{
protected:
    cUSBPrinter* addPrinter(PtyPrinter& emu, bool orvex)
    {
        if (orvex)
            win->mPrinters.mOrvexPorts << emu.path();
        return qobject_cast<cUSBPrinter*>(win->findAddPrinter(emu.path()));
    }
    // Online, quiet, then a print that stalls on its second move.
    bool startPrint(cUSBPrinter* p, PtyPrinter& emu)
    {
        return tickUntil([&] { return p->online(); }) && startStalledPrint(p, emu);
    }
    bool timersActive() const
    {
        for (QTimer* t : win->mTimers)
            if (!t->isActive())
                return false;
        return true;
    }
};

TEST_F(HostWindow, TitleHintAndHeightThatFollowsTheContents)
{
    EXPECT_EQ(win->windowTitle(), "Pellund 1.13 x64 #12888  ");
    EXPECT_EQ(win->objectName(), "FrmMain_Pellund");
    EXPECT_FALSE(win->ui->statusBar->isVisible());
    win->on_Timer_timeout();
    ASSERT_TRUE(win->mNoPrintersLabel->isVisible());
    EXPECT_TRUE(win->mNoPrintersLabel->text().contains("No printers specified."));
    win->on_Timer_timeout();
    const int fitted = win->height();
    saveScreen(*win, "hint");

    // Dragged taller, the window snaps back at once; its width is the user's.
    win->resize(win->width() + 120, fitted + 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(win->height(), fitted);
    EXPECT_EQ(win->height(), win->minimumHeight());

    // A printer's frame replaces the hint and the window grows to it.
    PtyPrinter emu;
    ASSERT_TRUE(emu.valid());
    ASSERT_NE(addPrinter(emu, true), nullptr);
    win->on_Timer_timeout();
    win->on_Timer_timeout();
    EXPECT_FALSE(win->mNoPrintersLabel->isVisible());
    EXPECT_NE(win->height(), fitted);
    EXPECT_EQ(win->height(), win->minimumHeight());
    saveScreen(*win, "printer");
}

TEST_F(HostWindow, TerminalsFollowTheAlwaysOnTopChoiceWithinOneTick)
{
    RecordPrinter printer;
    win->ui->action_Always_on_top->setChecked(true);
    win->on_Timer_timeout();
    FrmTerminal* term = new FrmTerminal(&printer, nullptr);
    term->show();
    FrmTerminal* hidden = new FrmTerminal(&printer, nullptr);
    EXPECT_FALSE(getAlwaysOnTop(term));
    win->on_Timer_timeout();
    EXPECT_TRUE(getAlwaysOnTop(term));
    EXPECT_TRUE(getAlwaysOnTop(win.get()));
    EXPECT_FALSE(getAlwaysOnTop(hidden)); // only visible terminals

    // Unchecked: the window and its terminals go to the bottom of the stack instead.
    win->ui->action_Always_on_top->setChecked(false);
    win->on_Timer_timeout();
    EXPECT_FALSE(getAlwaysOnTop(term));
    EXPECT_TRUE(term->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    EXPECT_TRUE(term->isVisible());
    EXPECT_FALSE(getAlwaysOnTop(win.get()));
    delete term;
    delete hidden;
}

TEST_F(HostWindow, CloseWithARunningPrintAsksAndCancelKeepsEverything)
{
    PtyPrinter emu;
    cUSBPrinter* p = addPrinter(emu, true);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(startPrint(p, emu));
    QString asked;
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        asked = box.windowTitle() + "|" + box.text();
        return box.button(QMessageBox::Cancel);
    });
    for (QTimer* t : win->mTimers)
        t->start();
    EXPECT_FALSE(win->close());
    EXPECT_EQ(asked, "Closing Pellund|There is an ongoing print yob. Are you sure you want to quit?");
    EXPECT_TRUE(win->isVisible());
    EXPECT_TRUE(timersActive());
    ASSERT_EQ(win->mPrinters.size(), 1);
    EXPECT_EQ(p->mPlayState, tPlayState::Playing);
}

TEST_F(HostWindow, AcceptedCloseStoresTheFormStateAndStopsTheTimers)
{
    PtyPrinter printing, second, handA, handB;
    cUSBPrinter* p = addPrinter(printing, true);
    cUSBPrinter* q = addPrinter(second, true);
    ASSERT_NE(addPrinter(handA, false), nullptr);
    ASSERT_NE(addPrinter(handB, false), nullptr);
    ASSERT_TRUE(startPrint(p, printing));
    ASSERT_TRUE(startPrint(q, second));
    win->ui->action_Always_on_top->setChecked(true);
    QString asked;
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        asked = box.text();
        return box.button(QMessageBox::Yes);
    });
    for (QTimer* t : win->mTimers)
        t->start();
    EXPECT_TRUE(win->close());
    EXPECT_EQ(asked, "There are 2 ongoing print jobs. Are you sure you want to quit?");
    for (QTimer* t : win->mTimers)
        EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
    EXPECT_TRUE(win->mPrinters.isEmpty());
    EXPECT_EQ(iniRead("AlwaysOnTop", 0), 1);
    // Only the ports added by hand come back at the next start.
    EXPECT_EQ(iniRead("nonOrvexPortNames", QString()), handA.path() + "\t" + handB.path());

    // The next window re-adds them, in that order.
    QCoreApplication::processEvents();
    FrmMain next;
    ASSERT_EQ(next.mPrinters.size(), 2);
    EXPECT_EQ(next.mPrinters[0]->portName(), handA.path());
    EXPECT_EQ(next.mPrinters[1]->portName(), handB.path());
    EXPECT_TRUE(next.ui->action_Always_on_top->isChecked());
}

TEST_F(HostWindow, CloseIsRefusedWhileAFirmwareUpdateRuns)
{
    PtyPrinter updating, printing;
    cUSBPrinter* u = addPrinter(updating, true);
    cUSBPrinter* p = addPrinter(printing, true);
    ASSERT_TRUE(startPrint(p, printing));
    UsbPrinterFrame::of(u)->mUi->bInstallFW->setEnabled(false); // how a running update shows
    QStringList asked;
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        asked << box.text();
        return box.button(QMessageBox::Ok);
    });
    EXPECT_FALSE(win->close());
    EXPECT_EQ(asked, QStringList {"There is a Orvex updating its firmware. Please wait until it's finished."});
    EXPECT_EQ(win->mPrinters.size(), 2);
}

TEST_F(HostWindow, ClosedPrinterLeavesTheListAndItsPortIsRemembered)
{
    PtyPrinter emu;
    cUSBPrinter* p = addPrinter(emu, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(win->findAddPrinter(emu.path().toUpper()), p); // the same port, whatever the case
    EXPECT_EQ(win->findAddPrinter(""), nullptr);
    p->mCloseRequested = true;
    win->on_Timer_timeout();
    EXPECT_TRUE(win->mPrinters.isEmpty());
    EXPECT_EQ(win->mPrinters.mClosedPorts, QStringList {emu.path()});
    win->on_Timer_timeout();
    EXPECT_TRUE(win->mNoPrintersLabel->isVisible());
}

struct AwakeCase
{
    const char* name;
    enum { Playing, Paused, Offline, NoPrinter } state;
    int steps; // keep-awake steps of one due tick
};

class KeepAwake : public HostWindow, public ::testing::WithParamInterface<AwakeCase>
{
};

TEST_P(KeepAwake, StepOnlyWhileAPrinterPrints)
{
    PtyPrinter emu;
    if (GetParam().state != AwakeCase::NoPrinter) {
        cUSBPrinter* p = addPrinter(emu, true);
        ASSERT_TRUE(startPrint(p, emu));
        if (GetParam().state == AwakeCase::Paused)
            p->prgPlayPause();
        if (GetParam().state == AwakeCase::Offline) {
            emu.hangUp();
            ASSERT_TRUE(waitFor([&] { return !p->online(); }));
        }
    }
    // Just short of the 5 s step: the next tick takes it.
    win->mAwakeSeconds = 4.999f;
    win->on_Timer_timeout();
    EXPECT_EQ(win->mPreventSleepCount, GetParam().steps);
    // The very next tick is far from the next step.
    win->on_Timer_timeout();
    EXPECT_EQ(win->mPreventSleepCount, GetParam().steps);
    // There is no bus here: the lock cannot be had, which is no failure.
    EXPECT_FALSE(win->mSleepInhibitor.held());
    EXPECT_TRUE(win->isVisible());
}

const AwakeCase kAwakeCases[] = {
    {"Playing", AwakeCase::Playing, 1}, // online and playing
    {"Paused", AwakeCase::Paused, 0}, // online, the print paused
    {"Offline", AwakeCase::Offline, 0}, // the printer went away mid-print
    {"NoPrinter", AwakeCase::NoPrinter, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, KeepAwake, ::testing::ValuesIn(kAwakeCases),
    [](const ::testing::TestParamInfo<AwakeCase>& info) { return caseName(info.param.name); });

TEST(SleepLock, WithoutABusHoldFailsOnceAndQuietly)
{
    SleepInhibitor lock(QDBusConnection::connectToBus("unix:path=/nonexistent/zv-test-no-bus", "zv-no-bus"));
    EXPECT_FALSE(lock.hold());
    EXPECT_TRUE(lock.unavailable());
    EXPECT_FALSE(lock.lastError().isEmpty());
    EXPECT_FALSE(lock.hold());
    lock.release();
    EXPECT_FALSE(lock.held());
}

} // namespace
