// The host's main window with real printers on pty emulators: its title and height, the hint with no
// printer, the terminals kept on top, the close rules with running prints, and the keep-awake step. The
// tests drive the 100 ms tick themselves: the window's timers are stopped.
#include "common/guihelpers.h"
#include "common/ipc.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "host/app/FrmMain.h"
#include "host/app/FrmPendList.h"
#include "host/app/FrmTerminal.h"
#include "host/app/FrmThermo.h"
#include "host/app/termsignals.h"
#include "host/app/usbprinterframe.h"
#include "host/app/wifiprinterframe.h"
#include "host/comm/slicerfiles.h"
#include "tests/host/app/hostwindow.h"
#include "tests/host/app/screens.h"
#include "tests/host/comm/printing.h"
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"
#include "tests/host/comm/wififake.h"
#include "tests/logcapture.h"
#include "tests/testutil.h"
#include "ui_FramePrinter.h"
#include "ui_FrameWifiPrinter.h"
#include "ui_FrmMain.h"
#include "ui_FrmTerminal.h"
#include "ui_FrmThermo.h"

#include <QAction>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <tuple>
#include <unistd.h>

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
    // The window system applies the new height between two ticks.
    QCoreApplication::processEvents();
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
    EXPECT_EQ(asked, "Closing Pellund|There is an ongoing print job. Are you sure you want to quit?");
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
    QStringList asked;
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        asked << box.text();
        // The printers answer the lines they held: the stops' lines go out and the host can go.
        for (PtyPrinter* emu : {&printing, &second}) {
            emu->setResponder({});
            emu->send("ok\n");
        }
        return box.button(QMessageBox::Yes);
    });
    for (QTimer* t : win->mTimers)
        t->start();
    win->close();
    ASSERT_TRUE(waitFor([&] { return !win->isVisible(); }));
    EXPECT_EQ(asked, QStringList {"There are 2 ongoing print jobs. Are you sure you want to quit?"});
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

// How the printer came to be hot: a print played from its frame, or by hand with no print (its head and bed
// set in the temperatures dialog, or the held line typed in its terminal).
enum class Heat { Print, Thermo, Terminal };

// What the printer is doing when the host lets go of it.
struct QuitCase
{
    const char* name;
    QByteArray held; // a line the printer holds for good (a heat-up); empty: it answers every line
    bool paused;
    // Why the printer held the stop's lines back, which then go past the line it holds; empty: it takes them.
    QString holding;
    bool endsWait; // the held line is a heat wait: M108 goes first, which many firmwares end it on
    Heat heat = Heat::Print;
};
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

const QuitCase kQuitCases[] = {
    // The printer takes every line: the stop's lines go out at once.
    {"printing", "", false, "", false},
    // Paused and parked: the print is ended all the same.
    {"paused", "", true, "", false},
    // A heat-up the printer holds for longer than the host waits: the lines reach it past its wait, which M108
    // ends where the firmware knows it; a firmware that does not runs them when the wait ends.
    {"held_heat_up", "M109 S210", false, "the printer is waiting (M109)", true},
    {"held_bed_heat_up", "M190 S60", false, "the printer is waiting (M190)", true},
    // Homing is no wait that M108 ends: the lines go past it alone.
    {"held_homing", "G28", false, "the printer is waiting (G28)", false},
    // No print, but heated by hand: nobody is asked, the lines go out all the same.
    {"heated_by_hand", "", false, "", false, Heat::Thermo},
    {"held_heat_up_by_hand", "M109 S210", false, "the printer is waiting (M109)", true, Heat::Terminal},
};

// Every way a print ends with the host: the window's close with Yes, the printer frame's close button with Yes,
// and a logout's signal.
enum class EndWay { Quit, FrameClose, Signal };
struct EndWayRow
{
    EndWay way;
    const char* name;
};
void PrintTo(const EndWayRow& w, std::ostream* os) { *os << w.name; }
const EndWayRow kEndWays[] = {{EndWay::Quit, "quit"}, {EndWay::FrameClose, "frame_close"}, {EndWay::Signal, "sigterm"}};

class EndingAPrint : public HostWindow, public ::testing::WithParamInterface<std::tuple<EndWayRow, QuitCase>>
{
protected:
    // The printer over the pty printer at the case's point: a long print played from the frame, or heated by hand.
    cUSBPrinter* printUntil(PtyPrinter& emu, const QuitCase& c)
    {
        emu.setResponder([c](const QByteArray& line) -> QByteArray {
            if (!c.held.isEmpty() && line == c.held)
                return QByteArray();
            if (line.startsWith("G1"))
                QThread::msleep(5); // a print that outlasts the case
            return "ok\n";
        });
        cUSBPrinter* p = addPrinter(emu, true);
        if (!p || !tickUntil([&] { return p->online(); }))
            return nullptr;
        if (c.heat == Heat::Thermo)
            return heatFromThermo(p, emu);
        if (c.heat == Heat::Terminal)
            return typeInTerminal(p, emu, c.held);
        QByteArray program = "M140 S60\nM104 S210\nG28\nM190 S60\nM109 S210\nG1 Z0.3 F600\n";
        for (int i = 1; i <= 3000; ++i)
            program += "G1 X" + QByteArray::number(i % 200) + " Y5 F1200\n";
        p->loadGCode(program, "");
        QTest::mouseClick(UsbPrinterFrame::of(p)->mUi->bPlayPause, Qt::LeftButton);
        if (!tickUntil([&] { return emu.lineTexts().contains(c.held.isEmpty() ? "G1 X10 Y5 F1200" : c.held); }))
            return nullptr;
        if (c.paused) {
            QTest::mouseClick(UsbPrinterFrame::of(p)->mUi->bPlayPause, Qt::LeftButton);
            if (!tickUntil([&] { return emu.lineTexts().contains("G0 X0 Y100 F9000"); }))
                return nullptr;
        }
        return p;
    }
    // The head to 210 and the bed to 60 in the temperatures dialog, opened from the frame and closed again.
    cUSBPrinter* heatFromThermo(cUSBPrinter* p, PtyPrinter& emu)
    {
        // The frame enables the button at its next refresh after the printer came online.
        QToolButton* button = UsbPrinterFrame::of(p)->mUi->bThermo;
        if (!tickUntil([&] { return button->isEnabled(); }))
            return nullptr;
        bool set = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FrmThermo*>(findWidget("FrmThermo"));
            if (!dialog)
                return;
            dialog->ui->eHead->setValue(210);
            QTest::mouseClick(dialog->ui->bHeadSet, Qt::LeftButton);
            dialog->ui->eBed->setValue(60);
            QTest::mouseClick(dialog->ui->bBedSet, Qt::LeftButton);
            saveScreen(*dialog, "heated-by-hand");
            set = true;
            dialog->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // The head's line names the head where the printer may have two.
        const bool received = set && tickUntil([&] {
            const QList<QByteArray> lines = emu.lineTexts();
            return lines.contains("M104 S210 T0") && lines.contains("M140 S60");
        });
        return received ? p : nullptr;
    }
    // A line typed in the printer's terminal and sent, which the printer then holds.
    cUSBPrinter* typeInTerminal(cUSBPrinter* p, PtyPrinter& emu, const QByteArray& line)
    {
        QTest::mouseClick(UsbPrinterFrame::of(p)->mUi->bTerminal, Qt::LeftButton);
        auto* term = qobject_cast<FrmTerminal*>(UsbPrinterFrame::of(p)->mTerminal.data());
        if (!term)
            return nullptr;
        term->ui->eCmd->setText(QString::fromLatin1(line));
        QTest::mouseClick(term->ui->bSend, Qt::LeftButton);
        return tickUntil([&] { return emu.lineTexts().contains(line); }) ? p : nullptr;
    }
    // The question that precedes the end and the box of a printer that cannot take its stop's lines.
    static QString question(EndWay way)
    {
        return way == EndWay::Quit ? "There is an ongoing print job. Are you sure you want to quit?"
                                   : "There's and ongoing print job. Do you want to close the connection now?";
    }
    static QString anyway(EndWay way)
    {
        return way == EndWay::Quit ? " Quit anyway?" : " Close the connection anyway?";
    }
};

// The heaters and the fan go off before the port closes or the host ends, or the user is told they could not: a
// box that asks, or, after a signal that nobody may be there to answer, the log.
TEST_P(EndingAPrint, TheHeatersGoOffBeforeThePortClosesOrTheUserIsTold)
{
    const EndWay way = std::get<0>(GetParam()).way;
    const QuitCase& c = std::get<1>(GetParam());
    PtyPrinter emu;
    cUSBPrinter* p = printUntil(emu, c);
    ASSERT_NE(p, nullptr);
    const int closedAt = emu.lineTexts().size();
    QStringList asked;
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        asked << box.text();
        if (box.text().endsWith("anyway?")) {
            EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(QMessageBox::Cancel))
                << "Enter keeps the printer safe";
        }
        return box.button(QMessageBox::Yes);
    });
    for (QTimer* t : win->mTimers)
        t->start();

    // What the printer had received when its port closed or the host was done.
    QList<QByteArray> received;
    bool ended = false;
    QObject scope; // the connections below end with the case
    QObject::connect(p, &QObject::destroyed, &scope, [&] {
        received = emu.lineTexts();
        ended = true;
    });
    LogCapture log;
    TermSignals termSignals;
    switch (way) {
    case EndWay::Quit:
        EXPECT_FALSE(win->close()) << "the window waits for the printer";
        saveScreen(*win, "quitting");
        break;
    case EndWay::FrameClose:
        QTest::mouseClick(UsbPrinterFrame::of(p)->mUi->bClose, Qt::LeftButton);
        EXPECT_FALSE(UsbPrinterFrame::of(p)->mUi->bPlayPause->isEnabled()) << "the frame waits for the printer";
        saveScreen(*win, "closing");
        break;
    case EndWay::Signal:
        ASSERT_TRUE(termSignals.installed());
        QObject::connect(&termSignals, &TermSignals::received, win.get(), &FrmMain::quitOnSignal);
        QObject::connect(win.get(), &FrmMain::endRequested, &scope, [&] {
            received = emu.lineTexts();
            ended = true;
        });
        ::kill(::getpid(), SIGTERM);
        break;
    }
    ASSERT_TRUE(waitFor([&] { return ended; }, 15000));
    // The port is closed (or, after the signal, the host writes nothing more): what comes now was written before.
    emu.waitQuiet(300);
    received = emu.lineTexts();

    const QList<QByteArray> after = received.mid(closedAt);
    QStringList expected;
    if (way != EndWay::Signal && c.heat == Heat::Print)
        expected << question(way);
    if (c.heat != Heat::Print) {
        const QString sent = "zv.host.serial info: " + emu.path()
            + ": heated with no print; the heaters and the fan are sent their off commands before its port closes "
              "(M104 S0; M140 S0; M107)";
        EXPECT_TRUE(log.lines().contains(sent)) << log.lines().join('\n').toStdString();
    }
    for (const char* line : {"M104 S0", "M140 S0", "M107"})
        EXPECT_EQ(after.count(line), 1) << line;
    EXPECT_EQ(after.count("M108"), c.endsWait ? 1 : 0);
    if (!c.holding.isEmpty()) {
        // Past the held line, in order, and nothing else after it.
        QList<QByteArray> lettingGo {"M104 S0", "M140 S0", "M107"};
        if (c.endsWait)
            lettingGo.prepend("M108");
        EXPECT_EQ(after.mid(after.size() - lettingGo.size()), lettingGo);
        const QString told = "The heaters and the fan were sent their off commands without waiting for the printer; "
                             "they take effect when its wait ends:\n"
            + emu.path() + ": " + c.holding + "\nUntil then the printer stays hot.";
        if (way == EndWay::Signal)
            EXPECT_TRUE(log.lines().contains("zv.host.app warning: " + told)) << log.lines().join('\n').toStdString();
        else
            expected << told + anyway(way);
    }
    EXPECT_EQ(asked, expected);
    if (way == EndWay::FrameClose) {
        EXPECT_TRUE(win->isVisible()) << "only the printer goes";
        EXPECT_TRUE(win->mPrinters.isEmpty());
    } else {
        EXPECT_FALSE(win->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EndingAPrint,
    ::testing::Combine(::testing::ValuesIn(kEndWays), ::testing::ValuesIn(kQuitCases)),
    [](const ::testing::TestParamInfo<EndingAPrint::ParamType>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + caseName(std::get<1>(info.param).name);
    });

// The box of a printer that cannot take its stop's lines, shown for real: Enter keeps the printer and its frame
// (Cancel), and the lines still queued go out once the printer takes them.
class HeldPrinterBox : public EndingAPrint
{
};

TEST_P(HeldPrinterBox, EnterKeepsThePrinter)
{
    const EndWay way = std::get<0>(GetParam()).way;
    PtyPrinter emu;
    cUSBPrinter* p = printUntil(emu, kQuitCases[2]);
    ASSERT_NE(p, nullptr);
    setMessageBoxRunner([&](QMessageBox& box) { return box.button(QMessageBox::Yes); });
    for (QTimer* t : win->mTimers)
        t->start();
    if (way == EndWay::Quit)
        win->close();
    else
        QTest::mouseClick(UsbPrinterFrame::of(p)->mUi->bClose, Qt::LeftButton);
    // The question was answered; the box after the wait is the real one.
    setMessageBoxRunner({});
    QMessageBox* box = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                    box = b;
            return box != nullptr;
        },
        15000));
    EXPECT_TRUE(box->text().endsWith(anyway(way)));
    saveScreen(*box, "held-printer-box");
    QPointer<QMessageBox> shown = box;
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !shown || !shown->isVisible(); }));
    win->on_Timer_timeout();
    EXPECT_TRUE(win->isVisible());
    ASSERT_EQ(win->mPrinters.size(), 1);
    EXPECT_TRUE(UsbPrinterFrame::of(p)->mFrame->isEnabled());

    // The printer lets go of its heat-up: the stop's lines still queued follow those it got past its wait.
    ASSERT_TRUE(waitFor([&] { return emu.lineTexts().count("M140 S0") == 1; }));
    emu.setResponder({});
    emu.send("ok\n");
    ASSERT_TRUE(tickUntil([&] { return emu.lineTexts().count("M140 S0") == 2; }, 15000));
    EXPECT_EQ(emu.lineTexts().count("M104 S0"), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, HeldPrinterBox,
    ::testing::Combine(::testing::ValuesIn(kEndWays, kEndWays + 2), ::testing::Values(kQuitCases[2])),
    [](const ::testing::TestParamInfo<HeldPrinterBox::ParamType>& info) {
        return std::string(std::get<0>(info.param).name);
    });

TEST_F(HostWindow, CloseIsRefusedWhileAFirmwareUpdateRuns)
{
    PtyPrinter updating, printing;
    cUSBPrinter* u = addPrinter(updating, true);
    cUSBPrinter* p = addPrinter(printing, true);
    ASSERT_TRUE(startPrint(p, printing));
    UsbPrinterFrame::of(u)->mUi->bInstallFW->setEnabled(false); // how a running update shows
    u->mModelName = "Tessa"; // as the frame names it
    QStringList asked;
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        asked << box.text();
        return box.button(QMessageBox::Ok);
    });
    EXPECT_FALSE(win->close());
    EXPECT_EQ(asked, QStringList {"Tessa on " + u->portName() + " is updating its firmware. Please wait until it's "
                                                               "finished."});
    EXPECT_EQ(win->mPrinters.size(), 2);
}

// A signal during a board's programming is held as the quit is: the host ends once the programming has ended, and
// the log says why it waited. The real handler takes the signal.
TEST_F(HostWindow, SignalDuringAFirmwareUpdateEndsTheHostOnceItHasFinished)
{
    PtyPrinter emu;
    cUSBPrinter* u = addPrinter(emu, true);
    UsbPrinterFrame::of(u)->mUi->bInstallFW->setEnabled(false); // how a running update shows
    LogCapture log;
    TermSignals termSignals;
    ASSERT_TRUE(termSignals.installed());
    bool ended = false;
    QObject scope;
    QObject::connect(&termSignals, &TermSignals::received, win.get(), &FrmMain::quitOnSignal);
    QObject::connect(win.get(), &FrmMain::endRequested, &scope, [&] { ended = true; });
    ::kill(::getpid(), SIGTERM);
    const QString held = "zv.host.app warning: Signal 15 received during the firmware update of Orvex on "
        + u->portName() + ": the host ends once the update has finished.";
    ASSERT_TRUE(waitFor([&] { return log.lines().contains(held); })) << log.lines().join('\n').toStdString();
    waitFor([] { return false; }, 500);
    EXPECT_FALSE(ended) << "not while the board is programmed";
    EXPECT_TRUE(win->isVisible());
    UsbPrinterFrame::of(u)->mUi->bInstallFW->setEnabled(true); // the programming has ended
    ASSERT_TRUE(waitFor([&] { return ended; }, 15000));
    EXPECT_TRUE(log.lines().contains("zv.host.app warning: The firmware update has finished: ending."))
        << log.lines().join('\n').toStdString();
}

// A printer cleared for its update, waiting for the user's power cycle, has no program: quitting asks first.
TEST_F(HostWindow, QuitWhileAPrinterWaitsForItsPowerCycleAsksFirst)
{
    PtyPrinter emu;
    cUSBPrinter* u = addPrinter(emu, true);
    u->setFWUpdateState(tFWUpdateState::SwitchOn);
    QStringList asked;
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        asked << box.windowTitle() + "|" + box.text();
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Cancel));
        return box.button(QMessageBox::Cancel);
    });
    EXPECT_FALSE(win->close());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(
        asked[0].startsWith("Closing Pellund|An Orvex is in the middle of its firmware update: it has no program now."))
        << asked[0].toStdString();
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->mPrinters.size(), 1);
    u->setFWUpdateState(tFWUpdateState::None);
}

// ---- Boxes raised from the tick ----

// The visible message box, if one is up.
QMessageBox* shownMessageBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// A file handed to the running host while both its USB printers print (one slowly, one hanging on a line) and a
// network printer's link is down: the box that says why nobody takes the file stays open while, under it, the
// printing printer is polled and its frame follows the print, the hanging one's frame says it has not answered,
// and the network printer reconnects, loses its link and reconnects again. The window's own timers run, as in
// the program; the file comes as a message from another program.
TEST_F(HostWindow, HandOverBoxLeavesEveryPrinterRunningAndSaysThePrinterIsBusy)
{
    std::atomic<int> head {21};
    PtyPrinter emu; // after `head`, which its thread reads
    emu.setResponder([&head](const QByteArray& line) -> QByteArray {
        if (line.startsWith("M105"))
            return "ok T:" + QByteArray::number(head.load()) + " B:20\n";
        // A slow printer: the print outlasts the case.
        if (line.startsWith("G1"))
            QThread::msleep(20);
        return "ok\n";
    });
    cUSBPrinter* usb = addPrinter(emu, true);
    ASSERT_NE(usb, nullptr);
    ASSERT_TRUE(tickUntil([&] { return usb->online(); }));
    QByteArray program;
    for (int i = 1; i <= 5000; ++i)
        program += "G1 X" + QByteArray::number(i % 200) + " F6000\n";
    usb->loadGCode(program, "");
    usb->prgPlayPause();
    ASSERT_TRUE(tickUntil([&] { return usb->programInProgress(); }));
    // A second printer whose print hangs on an unanswered line.
    PtyPrinter quiet;
    cUSBPrinter* stalled = addPrinter(quiet, true);
    ASSERT_NE(stalled, nullptr);
    ASSERT_TRUE(startPrint(stalled, quiet));
    // From now on it hangs for good: not even the host's question for its temperatures gets an answer.
    quiet.setResponder([](const QByteArray&) { return QByteArray(); });

    // The network printer came online, then its printer went away.
    auto first = std::make_unique<FakeWifiPrinter>();
    iniWrite("WifiPrinterPort", int(first->port()));
    auto* wifi = qobject_cast<cWifiPrinter*>(win->findAddPrinter("127.0.0.1"));
    ASSERT_NE(wifi, nullptr);
    ASSERT_TRUE(tickUntil([&] { return wifi->online() && wifi->mWasOnline; }));
    first->stopListening();
    ASSERT_TRUE(tickUntil([&] { return !wifi->online(); }));
    FakeWifiPrinter back; // where the printer is found again

    Ui::FramePrinter& usbUi = *UsbPrinterFrame::of(usb)->mUi;
    Ui::FrameWifiPrinter& wifiUi = *WifiPrinterFrame::of(wifi)->ui;
    Ui::FramePrinter& stalledUi = *UsbPrinterFrame::of(stalled)->mUi;
    QString text;
    int progressAtOpen = 0;
    bool polled = false, followed = false, reconnected = false, again = false, noticed = false, done = false;
    QElapsedTimer open;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMessageBox* box = shownMessageBox();
        if (!open.isValid()) {
            if (!box)
                return;
            open.start();
            text = box->text();
            progressAtOpen = usbUi.pb->value();
            head = 87;
            iniWrite("WifiPrinterPort", int(back.port()));
            saveScreen(*box, "box");
            return;
        }
        polled = polled || usbUi.bThermo->text() == "87/20";
        followed = followed || usbUi.pb->value() > progressAtOpen;
        const bool online = wifi->online() && wifiUi.lState->text().startsWith("Online");
        if (!reconnected && online && back.connections == 1) {
            reconnected = true;
            back.closePeer();
        }
        again = again || (reconnected && online && back.connections >= 2);
        noticed = noticed || stalledUi.lState->toolTip().contains("has not answered for");
        // Bounded: a box that held the printers would otherwise be open for good.
        if ((polled && followed && again && noticed) || open.elapsed() > 60000) {
            watch.stop();
            saveScreen(*win, "under-the-box");
            if (box)
                box->button(QMessageBox::Ok)->click();
            done = true;
        }
    });
    watch.start();

    const QString name = "zv-handover-" + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(ipc_startServer(name));
    const QString file = zyvaneDataPath() + "temp_second.gco";
    fileCreateDirFor(file);
    fileWrite(file, "G28\n");
    for (QTimer* t : win->mTimers)
        t->start();
    ASSERT_TRUE(ipc_sendMessage(name, "open " + file.toUtf8()));
    EXPECT_TRUE(waitFor([&] { return done; }, 120000));
    ipc_stopServer();
    iniWrite("WifiPrinterPort", 80);

    EXPECT_EQ(text.toStdString(),
        ("No printer can load that GCode now. The printers on " + emu.path() + ", " + quiet.path()
            + " are busy printing.")
            .toStdString());
    EXPECT_TRUE(polled) << "the printer's temperature reached its frame while the box was open";
    EXPECT_TRUE(followed) << "the frame followed the print while the box was open";
    EXPECT_TRUE(reconnected) << "the network printer came back while the box was open";
    EXPECT_TRUE(again) << "and reconnected again after its link dropped";
    EXPECT_TRUE(noticed) << "the frame of the printer that stopped answering said so while the box was open";
    EXPECT_FALSE(QFile::exists(file)) << "nobody took the hand-over file";
    EXPECT_TRUE(usb->programInProgress());
    EXPECT_EQ(usb->mProgramText, program) << "the print is not replaced";
}

// How a network printer is closed while its stick's file chooser is open.
struct ChooserCase
{
    const char* name;
    bool window; // the whole window closes, else the printer's close button
};

class StickChooser : public HostWindow, public ::testing::WithParamInterface<ChooserCase>
{
};

// The chooser is left open by the printer's status step: the step goes on under it (the printer is still
// polled), and a printer closed meanwhile goes, with its frame and the chooser, after no step is running.
TEST_P(StickChooser, APrinterClosedWhileItsChooserIsOpenGoesCleanly)
{
    FakeWifiPrinter fake;
    fake.replies["#PENDLST"] = "Fpart1.gco,Fbox.gcode\n";
    iniWrite("WifiPrinterPort", int(fake.port()));
    QPointer<cAbstractPrinter> wifi = win->findAddPrinter("127.0.0.1");
    ASSERT_TRUE(wifi);
    WifiPrinterFrame* view = WifiPrinterFrame::of(wifi);
    // Polled, with a stick: play lists the stick.
    ASSERT_TRUE(tickUntil([&] { return view->mPrinter->mStickPresent != 0 && view->ui->bPlayPause->isEnabled(); }));
    QPointer<QWidget> frame = view->mFrame;
    for (QTimer* t : win->mTimers)
        t->start();
    QTest::mouseClick(view->ui->bPlayPause, Qt::LeftButton);
    QPointer<FrmPendList> chooser = view->mPendList;
    ASSERT_TRUE(chooser);

    int pollsAtOpen = -1;
    bool polledUnder = false, closed = false, done = false;
    QElapsedTimer open;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!open.isValid()) {
            if (!chooser || !chooser->isVisible())
                return;
            open.start();
            pollsAtOpen = fake.linesStartingWith("#GETSTATE").size();
            saveScreen(*chooser, GetParam().name);
            return;
        }
        polledUnder = polledUnder || fake.linesStartingWith("#GETSTATE").size() >= pollsAtOpen + 2;
        const bool bounded = open.elapsed() > 20000; // a chooser that held the step would be open for good
        if (!closed && (polledUnder || bounded)) {
            closed = true;
            if (GetParam().window)
                win->close();
            else if (wifi)
                QTest::mouseClick(WifiPrinterFrame::of(wifi)->ui->bClose, Qt::LeftButton);
            return;
        }
        if (closed && (!wifi || !win->mPrinters.contains(wifi) || bounded)) {
            watch.stop();
            if (chooser && chooser->isVisible())
                chooser->reject();
            done = true;
        }
    });
    watch.start();
    ASSERT_TRUE(waitFor([&] { return done; }, 60000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(polledUnder) << "the printer was polled while its chooser was open";
    EXPECT_TRUE(win->mPrinters.isEmpty());
    EXPECT_FALSE(wifi) << "the printer went";
    if (GetParam().window) {
        // The frames go with the window itself.
        EXPECT_FALSE(chooser && chooser->isVisible());
    } else {
        EXPECT_FALSE(frame) << "with its frame";
        EXPECT_FALSE(chooser) << "and its chooser";
    }
    EXPECT_TRUE(fake.linesStartingWith("#UPRINT").isEmpty());
    iniWrite("WifiPrinterPort", 80);
}

INSTANTIATE_TEST_SUITE_P(Table, StickChooser,
    ::testing::Values(ChooserCase {"close_button", false}, ChooserCase {"window_closed", true}),
    [](const ::testing::TestParamInfo<ChooserCase>& info) { return caseName(info.param.name); });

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
