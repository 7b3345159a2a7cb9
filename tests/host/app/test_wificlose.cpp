// Closing the frame of a network printer in the host's main window while a print is paused or was started from
// here: what the box asks, what reaches the printer before its connection closes, and what keeps the frame; and
// quitting the host (the window's close, or a signal) with such a printer. The printer is the loopback fake
// printer, answering as a printer that prints, pauses, resumes and stops as told.
#include "common/guihelpers.h"
#include "common/zvsettings.h"
#include "host/app/FrmMain.h"
#include "host/app/FrmPendList.h"
#include "host/app/termsignals.h"
#include "host/app/wifiprinterframe.h"
#include "tests/host/app/hostwindow.h"
#include "tests/host/app/screens.h"
#include "tests/host/comm/wififake.h"
#include "tests/logcapture.h"
#include "tests/testutil.h"
#include "ui_FrameWifiPrinter.h"
#include "ui_FrmPendList.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

enum class Print {
    StartedHere, // chosen from the stick's list in the frame
    StartedAtPrinter, // already printing when the host connected
    // Chosen in the frame, answered "OK", and not yet shown by a state row: the printer holds the row it was asked
    // next while the print gets under way.
    StartedHereUnshown,
};
enum class Pause {
    None,
    Here, // the frame's pause, answered
    AtPrinter, // the printer reports itself paused
    JustPressed, // the frame's pause pressed right before the close, not yet sent
};

struct CloseCase
{
    const char* name;
    Print print;
    Pause pause;
    const char* answer; // the button of the box; nullptr: no box is expected
    QList<QByteArray> sent; // the print commands the printer received after the close was pressed
    bool closed; // the printer and its frame went
    // How the printer fails the command the close sends: it refuses it ("NO"), answers "OK" and stays as it is, or
    // drops the link instead of answering.
    enum Fault { None, Refuses, Ignores, DropsLink } fault = None;
    QString told = {}; // the box that says why the printer stays
    bool offline = false; // the link is gone when the close is pressed
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class NetworkClose : public HostWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fake.listening());
        iniWrite("WifiPrinterPort", int(fake.port()));
        HostWindowTest::SetUp();
        fake.replies["#PENDLST"] = "Fpart.gco\n";
        fake.replies["#GETPFILE"] = "part.gco\n";
        fake.answer = [this](const QByteArray& line) {
            if (line == "#RESUME" && fault != CloseCase::None) {
                if (fault == CloseCase::Refuses)
                    return QByteArray("NO\n");
                if (fault == CloseCase::Ignores)
                    return QByteArray("OK\n");
                QTimer::singleShot(0, &fake, [this] { fake.closePeer(); });
                return QByteArray();
            }
            if (startsLate && line.startsWith("#UPRINT&")) {
                rowHeld = true;
                return fake.defaultAnswer(line);
            }
            if (rowHeld && line == "#GETSTATE")
                return QByteArray();
            if (line.startsWith("#UPRINT&") || line == "#RESUME")
                setState(1);
            else if (line == "#PAUSE")
                setState(2);
            else if (line == "#RESETPRINT")
                setState(0);
            return fake.defaultAnswer(line);
        };
    }
    void TearDown() override
    {
        HostWindowTest::TearDown();
        iniWrite("WifiPrinterPort", 80);
    }

    void setState(int state) { fake.stateRow = "210,210,60,60,500," + QByteArray::number(state) + ",1,0,0"; }
    WifiPrinterFrame* view() const { return printer ? WifiPrinterFrame::of(printer) : nullptr; }

    // The printer online and polled, printing part.gco as the case starts it, paused as the case pauses it.
    void preparePrint(const CloseCase& c)
    {
        fault = c.fault;
        if (c.print == Print::StartedAtPrinter)
            setState(c.pause == Pause::AtPrinter ? 2 : 1);
        printer = qobject_cast<cWifiPrinter*>(win->findAddPrinter("127.0.0.1"));
        ASSERT_TRUE(printer);
        ASSERT_TRUE(tickUntil([&] { return printer->handshakeDone() && printer->mStickPresent != 0; }));
        startsLate = c.print == Print::StartedHereUnshown;
        if (c.print == Print::StartedHere || startsLate) {
            ASSERT_NO_FATAL_FAILURE(startFromTheStick());
        }
        if (startsLate) {
            // The host asks for the next row only once it has read the start's answer.
            ASSERT_TRUE(tickUntil([&] {
                const int start = fake.lines.lastIndexOf(fake.linesStartingWith("#UPRINT").last());
                return fake.lines.mid(start).contains("#GETSTATE");
            }));
            return;
        }
        if (c.pause == Pause::AtPrinter && c.print == Print::StartedHere)
            setState(2);
        const auto shows = [&](WifiPrinterState state) {
            return [=] { return printer->mPrinterState == state && !printer->mPrintFile.isEmpty(); };
        };
        ASSERT_TRUE(
            tickUntil(shows(c.pause == Pause::AtPrinter ? WifiPrinterState::Paused : WifiPrinterState::Printing)));
        if (c.pause == Pause::Here) {
            QTest::mouseClick(view()->ui->bPlayPause, Qt::LeftButton);
            ASSERT_TRUE(tickUntil(shows(WifiPrinterState::Paused)));
        }
        if (c.pause == Pause::JustPressed)
            QTest::mouseClick(view()->ui->bPlayPause, Qt::LeftButton);
        if (c.offline) {
            fake.stopListening();
            ASSERT_TRUE(tickUntil([&] { return !printer->online(); }));
        }
    }
    // Play in the idle frame, and part.gco chosen from the stick's list.
    void startFromTheStick()
    {
        QTest::mouseClick(view()->ui->bPlayPause, Qt::LeftButton);
        ASSERT_TRUE(tickUntil([&] { return view()->mPendList && view()->mPendList->isVisible(); }));
        FrmPendList* list = view()->mPendList;
        list->ui->treeView->setCurrentIndex(list->mItems->index(0, 0));
        QTest::mouseClick(list->ui->bPrint, Qt::LeftButton);
        ASSERT_TRUE(tickUntil([&] { return !fake.linesStartingWith("#UPRINT").isEmpty(); }));
    }
    // The print commands received since `from`.
    QList<QByteArray> printCommandsFrom(int from) const
    {
        QList<QByteArray> out;
        for (const QByteArray& line : fake.lines.mid(from))
            if (line.startsWith("#RESUME") || line.startsWith("#PAUSE") || line.startsWith("#RESETPRINT")
                || line.startsWith("#UPRINT"))
                out << line;
        return out;
    }

    FakeWifiPrinter fake;
    QPointer<cWifiPrinter> printer;
    CloseCase::Fault fault = CloseCase::None;
    bool startsLate = false; // the printer starts the print without showing it in its rows yet
    bool rowHeld = false;
};

class NetworkFrameClose : public NetworkClose, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(NetworkFrameClose, ThePrintIsResumedStoppedOrLeftAsTheUserSaysBeforeTheConnectionCloses)
{
    const CloseCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(preparePrint(c));
    QStringList boxes;
    QStringList offered; // the buttons of the close's box
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        boxes << box.windowTitle() + " / " + box.text();
        if (box.windowTitle() != "Closing connection" || !offered.isEmpty())
            return box.button(QMessageBox::Ok);
        for (QAbstractButton* b : box.buttons())
            offered << b->text();
        EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(QMessageBox::Cancel))
            << "Enter keeps the printer as it is";
        EXPECT_EQ(box.escapeButton(), box.button(QMessageBox::Cancel));
        for (QAbstractButton* b : box.buttons())
            if (b->text() == c.answer)
                return b;
        ADD_FAILURE() << "no button " << c.answer;
        return box.button(QMessageBox::Cancel);
    });
    const int closedAt = fake.lines.size();
    QTest::mouseClick(view()->ui->bClose, Qt::LeftButton);
    if (!c.sent.isEmpty() && c.closed) {
        EXPECT_FALSE(view()->mFrame->isEnabled()) << "the frame waits for the printer";
        EXPECT_TRUE(printer->online());
        EXPECT_EQ(view()->ui->lState->toolTip(),
            c.sent.last() == "#RESUME" ? "Resuming, then closing" : "Stopping, then closing");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        saveScreen(*win, "closing");
    }
    // Once the window has let go of the printer, nothing more is sent to it; what the printer had received then.
    // A printer that does not do as told is given up on after the close's own wait (under 30 s).
    const int waitMs = c.fault == CloseCase::Ignores ? 45000 : c.closed ? 10000 : 1500;
    const bool gone = tickUntil(
        [&] { return !win->mPrinters.contains(printer) || (!c.told.isEmpty() && boxes.contains(c.told)); }, waitMs);
    const QList<QByteArray> receivedAtClose = printCommandsFrom(closedAt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (c.answer) {
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes[0].startsWith("Closing connection / ")) << boxes[0].toStdString();
        const bool paused = c.pause != Pause::None;
        offered.sort();
        // Nothing can reach a printer that is not connected: only leaving it as it is, or keeping the frame.
        QStringList expected = paused ? QStringList({"Cancel", "Leave paused", "Resume", "Stop"})
                                      : QStringList({"Cancel", "Keep printing", "Stop"});
        if (c.offline)
            expected = QStringList({"Cancel", paused ? "Leave paused" : "Keep printing"});
        EXPECT_EQ(offered, expected);
        if (c.offline) {
            EXPECT_TRUE(boxes[0].contains("The printer is not connected now")) << boxes[0].toStdString();
        } else if (c.print != Print::StartedHereUnshown) { // the printer has not named its print yet
            EXPECT_TRUE(boxes[0].contains("(part.gco)")) << boxes[0].toStdString();
        }
        if (paused) {
            EXPECT_TRUE(boxes[0].contains("it may stay hot")) << boxes[0].toStdString();
        }
    } else {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    }
    EXPECT_EQ(gone && !win->mPrinters.contains(printer), c.closed);
    EXPECT_EQ(!printer, c.closed) << "the printer goes with its frame";
    EXPECT_EQ(receivedAtClose, c.sent) << "what the printer had taken when the host let go of it";
    if (!c.closed) {
        // The frame is back in the user's hands, showing the print as it is.
        tickUntil([&] { return view()->mFrame->isEnabled(); }, 2000);
        EXPECT_TRUE(view()->mFrame->isEnabled());
        saveScreen(*win, "kept");
    }
    if (!c.told.isEmpty()) {
        EXPECT_TRUE(boxes.contains(c.told)) << boxes.join('\n').toStdString();
    }
}

const CloseCase kCloseCases[] = {
    // Paused from here: resumed, and the connection closes once the printer prints again.
    {"paused_here_resume", Print::StartedHere, Pause::Here, "Resume", {"#RESUME"}, true},
    // Stopped: the printer ends the print (and its heat) before the connection closes.
    {"paused_here_stop", Print::StartedHere, Pause::Here, "Stop", {"#RESETPRINT"}, true},
    // Left paused, the user told that it may stay hot.
    {"paused_here_leave", Print::StartedHere, Pause::Here, "Leave paused", {}, true},
    // Cancel keeps the frame and the printer as they were.
    {"paused_here_cancel", Print::StartedHere, Pause::Here, "Cancel", {}, false},
    // Paused at the printer: just as hot.
    {"paused_at_printer_resume", Print::StartedAtPrinter, Pause::AtPrinter, "Resume", {"#RESUME"}, true},
    // A pause pressed and not yet sent, then the close: the pause goes out, then the resume.
    {"pause_just_pressed_resume", Print::StartedHere, Pause::JustPressed, "Resume", {"#PAUSE", "#RESUME"}, true},
    // A print started here, printing: stopped before the connection closes, or left to print.
    {"printing_stop", Print::StartedHere, Pause::None, "Stop", {"#RESETPRINT"}, true},
    {"printing_keep", Print::StartedHere, Pause::None, "Keep printing", {}, true},
    // The link gone: the printer is left as it was, the user told that it may stay hot.
    {"paused_offline_leave", Print::StartedHere, Pause::Here, "Leave paused", {}, true, CloseCase::None, {}, true},
    {"printing_offline_keep", Print::StartedHere, Pause::None, "Keep printing", {}, true, CloseCase::None, {}, true},
    // A print started here that the printer has not shown yet prints on all the same: asked as one that it shows.
    {"printing_unshown_keep", Print::StartedHereUnshown, Pause::None, "Keep printing", {}, true},
    // A print started at the printer is the printer's own: closing asks nothing.
    {"printing_started_at_printer", Print::StartedAtPrinter, Pause::None, nullptr, {}, true},
    // The printer refuses to resume: it is said, and the frame stays.
    {"resume_refused", Print::StartedHere, Pause::Here, "Resume", {"#RESUME"}, false, CloseCase::Refuses,
        "Refused by the printer / Cannot resume printing"},
    // The printer answers and stays paused: after the close's wait the user is told.
    {"resume_not_taken", Print::StartedHere, Pause::Here, "Resume", {"#RESUME"}, false, CloseCase::Ignores,
        "Closing connection / The printer has not resumed the print: the connection stays open."},
    // The link goes before the answer: the resume may not have been carried out, and the printer stays.
    {"link_lost_at_resume", Print::StartedHere, Pause::Here, "Resume", {"#RESUME"}, false, CloseCase::DropsLink,
        "Warning / Sent to the printer, but not answered (the connection was lost before the printer answered): it "
        "may or may not have been carried out:\n#RESUME"},
};

INSTANTIATE_TEST_SUITE_P(Table, NetworkFrameClose, ::testing::ValuesIn(kCloseCases),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return caseName(info.param.name); });

// The box itself, shown for real, the frame's close's and the quit's: Escape and Enter keep the frame (and the
// host) and send nothing.
struct KeyCase
{
    const char* name;
    Qt::Key key;
    bool quit = false; // the window's close instead of the frame's
};

class NetworkFrameCloseBox : public NetworkClose, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(NetworkFrameCloseBox, KeepsThePausedPrinter)
{
    ASSERT_NO_FATAL_FAILURE(preparePrint(kCloseCases[0]));
    const int closedAt = fake.lines.size();
    bool shown = false;
    onModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_TRUE(box);
        shown = true;
        EXPECT_EQ(box->windowTitle(), GetParam().quit ? "Closing Pellund" : "Closing connection");
        saveScreen(*box, GetParam().name);
        QTest::keyClick(box, GetParam().key);
    });
    if (GetParam().quit)
        EXPECT_FALSE(win->close());
    else
        QTest::mouseClick(view()->ui->bClose, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(win->isVisible());
    for (int i = 0; i < 20; ++i)
        win->on_Timer_timeout();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(printer);
    EXPECT_EQ(win->mPrinters.size(), 1);
    EXPECT_TRUE(view()->mFrame->isEnabled());
    EXPECT_TRUE(printCommandsFrom(closedAt).isEmpty());
    EXPECT_EQ(printer->mPrinterState, WifiPrinterState::Paused);
}

INSTANTIATE_TEST_SUITE_P(Keys, NetworkFrameCloseBox,
    ::testing::Values(KeyCase {"escape", Qt::Key_Escape}, KeyCase {"enter", Qt::Key_Return},
        KeyCase {"quit_escape", Qt::Key_Escape, true}, KeyCase {"quit_enter", Qt::Key_Return, true}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return caseName(info.param.name); });

// Quitting the host closes every network printer's connection: a print paused there (hot) or started from here is
// named before the host goes, in the quit's box or, after a signal that nobody may be there to answer, in the log.
// Nothing is sent to the printer either way.
struct QuitCase
{
    const char* name;
    bool bySignal; // SIGTERM instead of the window's close
    Print print;
    Pause pause;
    QMessageBox::StandardButton answer; // to the quit's box; NoButton: no box (or no line in the log) is expected
    QString named = {}; // what the box or the log says of the printer
    bool offline = false;
};
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

const QString kPausedNamed = "The print on 127.0.0.1 is paused (part.gco). A paused printer keeps its heaters on: left "
                             "paused, it may stay hot until someone resumes or stops it at the printer.";

class NetworkQuit : public NetworkClose, public ::testing::WithParamInterface<QuitCase>
{
};

TEST_P(NetworkQuit, TheUnwatchedPrinterIsNamedAndGetsNothing)
{
    const QuitCase& c = GetParam();
    CloseCase prepared {c.name, c.print, c.pause, nullptr, {}, false};
    prepared.offline = c.offline;
    ASSERT_NO_FATAL_FAILURE(preparePrint(prepared));
    QStringList boxes;
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        boxes << box.windowTitle() + " / " + box.text();
        EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(QMessageBox::Cancel))
            << "Enter keeps the host";
        EXPECT_EQ(box.escapeButton(), box.button(QMessageBox::Cancel));
        return box.button(c.answer);
    });
    const int quitAt = fake.lines.size();
    LogCapture log;
    bool ended = false;
    TermSignals termSignals;
    if (c.bySignal) {
        ASSERT_TRUE(termSignals.installed());
        QObject::connect(&termSignals, &TermSignals::received, win.get(), &FrmMain::quitOnSignal);
        QObject::connect(win.get(), &FrmMain::endRequested, win.get(), [&] { ended = true; });
        ::kill(::getpid(), SIGTERM);
        ASSERT_TRUE(waitFor([&] { return ended; }, 15000));
    } else {
        ended = win->close();
    }
    // Whatever the host still had to say to the printer is out.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    const QList<QByteArray> sent = printCommandsFrom(quitAt);

    const bool named = c.answer != QMessageBox::NoButton;
    const QString told = "zv.host.app warning: Ending with a network printer left as it is: " + c.named;
    if (c.bySignal) {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
        EXPECT_EQ(log.lines().contains(told), named) << log.lines().join('\n').toStdString();
    } else if (named) {
        ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
        EXPECT_EQ(boxes[0].toStdString(),
            ("Closing Pellund / Quitting closes the connection to every network printer and leaves its print as it "
             "is.\n\n"
                + c.named + "\n\nQuit anyway?")
                .toStdString());
    } else {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    }
    EXPECT_TRUE(sent.isEmpty()) << sent.join(' ').toStdString();
    const bool ends = c.answer != QMessageBox::Cancel;
    EXPECT_EQ(ended, ends);
    EXPECT_EQ(win->isVisible(), !ends);
    if (!ends) {
        // The host and the frame stay as they were, the printer still paused and polled.
        ASSERT_TRUE(printer);
        EXPECT_EQ(win->mPrinters.size(), 1);
        const int polledAt = fake.lines.size();
        EXPECT_TRUE(tickUntil([&] { return fake.lines.size() > polledAt; }));
        EXPECT_EQ(printer->mPrinterState, WifiPrinterState::Paused);
        EXPECT_TRUE(view()->mFrame->isEnabled());
        saveScreen(*win, "kept");
    }
}

const QuitCase kQuitCases[] = {
    {"paused_here_cancel", false, Print::StartedHere, Pause::Here, QMessageBox::Cancel, kPausedNamed},
    {"paused_here_yes", false, Print::StartedHere, Pause::Here, QMessageBox::Yes, kPausedNamed},
    {"paused_at_printer_yes", false, Print::StartedAtPrinter, Pause::AtPrinter, QMessageBox::Yes, kPausedNamed},
    // A print started here that nobody will watch any more.
    {"printing_here_yes", false, Print::StartedHere, Pause::None, QMessageBox::Yes,
        "The print on 127.0.0.1 is running (part.gco), started from here. Once the connection is closed, nobody "
        "here sees the print pause or end (a paused printer keeps its heaters on)."},
    // The link already gone (the file's name went with it): named all the same.
    {"paused_offline_yes", false, Print::StartedHere, Pause::Here, QMessageBox::Yes,
        "The print on 127.0.0.1 is paused. A paused printer keeps its heaters on: left paused, it may stay hot until "
        "someone resumes or stops it at the printer. The printer is not connected now: it cannot be resumed or "
        "stopped from here.",
        true},
    // The printer's own print: the quit asks nothing.
    {"printing_at_printer", false, Print::StartedAtPrinter, Pause::None, QMessageBox::NoButton},
    {"sigterm_paused_here", true, Print::StartedHere, Pause::Here, QMessageBox::Yes, kPausedNamed},
    {"sigterm_printing_at_printer", true, Print::StartedAtPrinter, Pause::None, QMessageBox::NoButton},
};

INSTANTIATE_TEST_SUITE_P(Table, NetworkQuit, ::testing::ValuesIn(kQuitCases),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return caseName(info.param.name); });

} // namespace
