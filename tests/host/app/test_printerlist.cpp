// The host's printer list on a small device tree whose ttys are pty printer emulators: plugging, unplugging,
// the boot loader on the same USB port, closed ports, prints through reconciliation passes, which printers
// can take a file, opening a file, and the add-printer dialog driven with QTest. The tests drive the 100 ms
// tick themselves: the window's timers are stopped.
#include "common/guihelpers.h"
#include "common/ipc.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "host/app/FrmAddPrinter.h"
#include "host/app/FrmMain.h"
#include "host/app/usbprinterframe.h"
#include "host/comm/cwifiprinter.h"
#include "host/comm/slicerfiles.h"
#include "tests/host/app/hostwindow.h"
#include "tests/host/app/screens.h"
#include "tests/host/comm/printing.h"
#include "tests/host/comm/usbtree.h"
#include "tests/testutil.h"
#include "ui_FramePrinter.h"
#include "ui_FrmAddPrinter.h"
#include "ui_FrmMain.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr uint16_t kOrvexVid = 0x04D8, kOrvexPid = 0x000A, kBootVid = 0x03EB, kBootPid = 0x6124;

QString writeFile(const QString& path, const QByteArray& text = "G28\nG1 X10\n")
{
    fileCreateDirFor(path);
    fileWrite(path, text);
    return path;
}

QStringList column0(QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

class PrinterList : public HostWindowTest
{
protected:
    void TearDown() override
    {
        HostWindowTest::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void SetUp() override
    {
        HostWindowTest::SetUp();
        // A question no case expects fails that case instead of waiting for an answer.
        setMessageBoxRunner([](QMessageBox& box) -> QAbstractButton* {
            ADD_FAILURE() << "unexpected message: " << box.text().toStdString();
            return nullptr;
        });
    }
    // Online for good: a reconnect asked for twice in the first ticks may reopen a port once more after it
    // first showed online, so the state is read again after that had time to pass.
    bool steadyOnline(const std::function<bool()>& online)
    {
        if (!tickUntil(online))
            return false;
        QTest::qWait(60);
        return tickUntil(online);
    }
    // A device event, then the tick that runs the reconciliation it asked for.
    void settle()
    {
        win->usbDeviceEvent();
        win->on_Timer_timeout();
    }
    cUSBPrinter* usb(int i) { return qobject_cast<cUSBPrinter*>(win->mPrinters.value(i)); }
    // A printer plugged in at a location, found and online.
    cUSBPrinter* plugOnline(PtyPrinter& emu, const QString& location, const QString& tty)
    {
        tree.plug(location, kOrvexVid, kOrvexPid, tty, emu.path());
        settle();
        cUSBPrinter* p = qobject_cast<cUSBPrinter*>(win->printer(tty));
        return p && steadyOnline([&] { return p->online(); }) ? p : nullptr;
    }
    int frameCount()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return win->mFramesLayout->count() - 1; // the hint for an empty list is the layout's first item
    }
    static QString errorText(cUSBPrinter* p)
    {
        QMutexLocker lock(&p->mComThread.mMutex);
        return p->mComThread.mErrorText;
    }

    UsbTree tree; // made before the window, which reads the tree when it is built
};

TEST_F(PrinterList, UnpluggedPrinterReadsDisconnectedAndComesBackOnTheSamePort)
{
    PtyPrinter emu;
    cUSBPrinter* p = plugOnline(emu, "1-1", "ttyACM0");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(win->mPrinters.size(), 1);
    EXPECT_EQ(p->mHWLocation, "1-1");
    EXPECT_EQ(frameCount(), 1);
    saveScreen(*win, "online");

    tree.unplug("1-1", "ttyACM0");
    settle();
    // Ticks while it is away try nothing: an attempt would replace the text with the missing device's error.
    for (int i = 0; i < 10; ++i) {
        win->on_Timer_timeout();
        QTest::qWait(15);
    }
    EXPECT_EQ(p->comState(), tComState::Error);
    EXPECT_EQ(errorText(p), "Disconnected");
    EXPECT_EQ(UsbPrinterFrame::of(p)->mUi->lState->text(), "Disconnected");
    EXPECT_FALSE(p->mPortPresent);
    EXPECT_EQ(frameCount(), 1);
    saveScreen(*win, "disconnected");

    tree.plug("1-1", kOrvexVid, kOrvexPid, "ttyACM0", emu.path());
    settle();
    EXPECT_TRUE(tickUntil([&] { return p->online(); }));
    ASSERT_EQ(win->mPrinters.size(), 1);
    EXPECT_EQ(win->mPrinters[0], p);
    EXPECT_EQ(frameCount(), 1);
}

TEST_F(PrinterList, BootLoaderOnTheSamePortRebindsTheSamePrinterAndFrame)
{
    PtyPrinter emu, boot;
    cUSBPrinter* p = plugOnline(emu, "1-1", "ttyACM0");
    ASSERT_NE(p, nullptr);

    tree.unplug("1-1", "ttyACM0");
    tree.plug("1-1", kBootVid, kBootPid, "ttyACM1", boot.path());
    settle();
    ASSERT_EQ(win->mPrinters.size(), 1);
    EXPECT_EQ(win->mPrinters[0], p);
    EXPECT_EQ(p->mPrinterType, 2);
    EXPECT_EQ(p->portName(), "ttyACM1");
    EXPECT_EQ(p->mComThread.mVendorId, kBootVid);
    EXPECT_EQ(p->mComThread.mProductId, kBootPid);
    EXPECT_EQ(frameCount(), 1);

    tree.unplug("1-1", "ttyACM1");
    tree.plug("1-1", kOrvexVid, kOrvexPid, "ttyACM0", emu.path());
    settle();
    ASSERT_EQ(win->mPrinters.size(), 1);
    EXPECT_EQ(win->mPrinters[0], p);
    EXPECT_EQ(p->mPrinterType, 1);
    EXPECT_EQ(p->portName(), "ttyACM0");
    EXPECT_EQ(p->mComThread.mVendorId, kOrvexVid);
    EXPECT_TRUE(tickUntil([&] { return p->online(); }));
    EXPECT_EQ(frameCount(), 1);
}

TEST_F(PrinterList, AnotherPortMakesANewPrinterAndTheOldOneStaysDisconnected)
{
    PtyPrinter emu, again;
    cUSBPrinter* p = plugOnline(emu, "1-1", "ttyACM0");
    ASSERT_NE(p, nullptr);
    tree.unplug("1-1", "ttyACM0");
    cUSBPrinter* q = plugOnline(again, "1-3", "ttyACM1");
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, p);
    EXPECT_EQ(q->mHWLocation, "1-3");
    EXPECT_EQ(errorText(p), "Disconnected");
    EXPECT_EQ(frameCount(), 2);
}

TEST_F(PrinterList, ClosedPortStaysClosedUntilAddedByHand)
{
    PtyPrinter emu;
    cUSBPrinter* p = plugOnline(emu, "1-1", "ttyACM0");
    ASSERT_NE(p, nullptr);
    p->mCloseRequested = true;
    win->on_Timer_timeout();
    EXPECT_TRUE(win->mPrinters.isEmpty());
    EXPECT_EQ(win->mPrinters.mClosedPorts, QStringList {"ttyACM0"});

    tree.unplug("1-1", "ttyACM0");
    settle();
    tree.plug("1-1", kOrvexVid, kOrvexPid, "ttyACM0", emu.path());
    settle();
    settle();
    EXPECT_TRUE(win->mPrinters.isEmpty());
    EXPECT_EQ(frameCount(), 0);

    // By hand: the dialog offers the port, and changes while it runs ask for no reconciliation.
    PtyPrinter other;
    bool pendingWhileOpen = true;
    QStringList offered;
    onModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<FrmAddPrinter*>(modal);
        ASSERT_NE(dialog, nullptr);
        tree.plug("1-5", kOrvexVid, kOrvexPid, "ttyACM3", other.path());
        win->usbDeviceEvent();
        pendingWhileOpen = win->mUpdatePending;
        dialog->updateTree();
        offered = column0(dialog->ui->tree);
        dialog->ui->tree->setCurrentItem(dialog->ui->tree->findItems("ttyACM0", Qt::MatchExactly).value(0));
        saveScreen(*dialog, "adding");
        QTest::mouseClick(dialog->ui->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    win->on_actionAddPrinterManually_triggered();
    EXPECT_FALSE(pendingWhileOpen);
    EXPECT_EQ(offered, QStringList({"ttyACM0", "ttyACM3"}));
    EXPECT_TRUE(win->mPrinters.mClosedPorts.isEmpty());
    ASSERT_EQ(win->mPrinters.size(), 1);
    cUSBPrinter* back = usb(0);
    EXPECT_EQ(back->portName(), "ttyACM0");
    EXPECT_TRUE(tickUntil([&] { return back->online(); }));
}

TEST_F(PrinterList, PrintKeepsItsPlaceThroughReconciliationPasses)
{
    PtyPrinter emu;
    cUSBPrinter* p = plugOnline(emu, "1-1", "ttyACM0");
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(startStalledPrint(p, emu));
    const char* position = p->mReadPos;
    const int line = p->lineNo();
    for (int i = 0; i < 20; ++i) {
        win->usbDeviceEvent();
        win->updateOrvexs();
        win->on_Timer_timeout();
    }
    EXPECT_EQ(p->mReadPos, position);
    EXPECT_EQ(p->lineNo(), line);
    EXPECT_EQ(p->mPlayState, tPlayState::Playing);
    EXPECT_TRUE(p->online());
    // The print goes on where it stood once the printer answers.
    emu.send("ok\n");
    EXPECT_TRUE(waitFor([&] { return emu.lineTexts().contains("G1 X3"); }));
}

// Answers the printer gives once to a line instead of "ok"; every other line gets "ok". Read on the
// emulator's thread.
class OnceAnswers
{
public:
    void set(const QByteArray& line, const QByteArray& answer)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mAnswers[line] = answer;
    }
    QByteArray take(const QByteArray& line)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto it = mAnswers.find(line);
        if (it == mAnswers.end())
            return "ok\n";
        const QByteArray answer = it->second;
        mAnswers.erase(it);
        return answer;
    }

private:
    std::mutex mMutex;
    std::map<QByteArray, QByteArray> mAnswers;
};

QByteArray move(int n) { return "G1 X" + QByteArray::number(n); }

QByteArray movesProgram(int n)
{
    QByteArray text;
    for (int i = 1; i <= n; ++i)
        text += move(i) + "\n";
    return text;
}

// A print over USB on the host window: one printer on a pty emulator whose answers the test scripts.
class UsbPrint : public PrinterList
{
protected:
    void SetUp() override
    {
        PrinterList::SetUp();
        ASSERT_TRUE(emu.valid());
        emu.setResponder([answers = answers](const QByteArray& line) { return answers->take(line); });
        p = plugOnline(emu, "1-1", "ttyACM0");
        ASSERT_NE(p, nullptr);
        tty = "ttyACM0";
    }

    // The program lines the printer received, in order (the host's own queries left out).
    QList<QByteArray> printed() const
    {
        QList<QByteArray> out;
        for (const QByteArray& line : emu.lineTexts())
            if (line.startsWith("G1 X") || line == "M110")
                out << line;
        return out;
    }
    static QList<QByteArray> wholeProgram(int n)
    {
        QList<QByteArray> lines {"M110"};
        for (int i = 1; i <= n; ++i)
            lines << move(i);
        return lines;
    }
    bool tickUntilReceived(const QByteArray& line, int timeoutMs = 5000)
    {
        return waitFor(
            [&] {
                win->on_Timer_timeout();
                return emu.lineTexts().contains(line);
            },
            timeoutMs);
    }
    QString stateShown() const { return UsbPrinterFrame::of(p)->mUi->lState->text(); }
    // The whole state text, which a label too small for it shows in fewer words.
    QString stateWhole() const { return UsbPrinterFrame::of(p)->mUi->lState->toolTip(); }

    // The printer keeps the answer to move `held` back until the test gives it.
    void holdAnswer(int held) { answers->set(move(held), QByteArray()); }
    // The cable goes while the printer takes the line after `held` (a line whose answer is held with
    // holdAnswer), and the printer comes back on the same USB port under the next port name, or under the same
    // name; true once the host has it online there.
    bool pullAndReplug(int held, bool newName = true) { return pullAndReplugAfter(move(held), newName); }
    bool pullAndReplugAfter(const QByteArray& held, bool newName)
    {
        if (!tickUntilReceived(held))
            return false;
        emu.dropLinkAt(int(emu.lines().size()), 2);
        const int drops = emu.drops();
        emu.send("ok\n");
        // No tick meanwhile: the host would try the old name again before the device event comes.
        if (!waitFor([&] { return emu.drops() > drops && p->comState() == tComState::Error; }))
            return false;
        tree.unplug("1-1", tty);
        settle();
        if (newName)
            tty = "ttyACM" + QString::number(tty.right(1).toInt() + 1);
        tree.plug("1-1", kOrvexVid, kOrvexPid, tty, emu.path());
        settle();
        return steadyOnline([&] { return p->online() && p->portName() == tty; });
    }
    void clickPlay() { QTest::mouseClick(UsbPrinterFrame::of(p)->mUi->bPlayPause, Qt::LeftButton); }
    // The printer holds the answer to move `held` (held with holdAnswer) while a second file comes to the host
    // as a message from another program; the window's timers run, as in the program. Once the box that refuses
    // the file is up, the printer answers, and the box is closed after the print went on by several lines and
    // the window's tick read the printer's answers.
    void printUnderHandOverBox(int held)
    {
        ASSERT_TRUE(tickUntilReceived(move(held)));
        setMessageBoxRunner({});
        const QString name = "zv-handover-print-" + QString::number(QCoreApplication::applicationPid());
        ASSERT_TRUE(ipc_startServer(name));
        const QString file = writeFile(zyvaneDataPath() + "temp_second.gco");
        QString text;
        bool advanced = false, heard = false, done = false;
        QElapsedTimer open;
        // The printer's answers reach the host window through its tick alone.
        const QMetaObject::Connection reading
            = QObject::connect(p, &cUSBPrinter::transcriptReceived, [&](const QByteArray& transcript) {
                  heard = heard || (open.isValid() && !done && transcript.contains("ok"));
              });
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QMessageBox* box = win->findChild<QMessageBox*>();
            if (!box || !box->isVisible())
                return;
            if (!open.isValid()) {
                open.start();
                text = box->text();
                emu.send("ok\n");
                return;
            }
            advanced = advanced || emu.lineTexts().contains(move(held + 8));
            // Bounded: a box that held the tick would otherwise wait here for good.
            if ((advanced && heard) || open.elapsed() > 20000) {
                watch.stop();
                saveScreen(*win, "hand-over-box");
                saveScreen(*box, "hand-over-box-itself");
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                done = true;
            }
        });
        watch.start();
        for (QTimer* t : win->mTimers)
            t->start();
        const bool sent = ipc_sendMessage(name, "open " + file.toUtf8());
        const bool closed = sent && waitFor([&] { return done; }, 60000);
        for (QTimer* t : win->mTimers)
            t->stop();
        watch.stop();
        ipc_stopServer();
        QObject::disconnect(reading);
        setMessageBoxRunner([](QMessageBox& box) -> QAbstractButton* {
            ADD_FAILURE() << "unexpected message: " << box.text().toStdString();
            return nullptr;
        });
        ASSERT_TRUE(sent);
        ASSERT_TRUE(closed) << "the box opened and closed";
        EXPECT_EQ(text, "No printer can load that GCode now. The printer on " + tty + " is busy printing.");
        EXPECT_TRUE(advanced) << "program lines reached the printer while the box was open";
        EXPECT_TRUE(heard) << "the host read the printer's answers while the box was open";
        EXPECT_FALSE(QFile::exists(file)) << "nobody took the hand-over file";
        EXPECT_TRUE(waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !win->findChild<QMessageBox*>();
        }));
    }

    PtyPrinter emu;
    std::shared_ptr<OnceAnswers> answers = std::make_shared<OnceAnswers>();
    cUSBPrinter* p = nullptr;
    QString tty;
};

TEST_F(UsbPrint, ReplugUnderANewNameKeepsThePlaceAndPlayResumesThere)
{
    p->loadGCode(movesProgram(40), "");
    holdAnswer(12);
    clickPlay();
    ASSERT_TRUE(pullAndReplug(12));
    ASSERT_EQ(win->mPrinters.size(), 1);
    EXPECT_EQ(win->mPrinters[0], p);
    EXPECT_EQ(frameCount(), 1);
    EXPECT_TRUE(UsbPrinterFrame::of(p)->mUi->lDeviceName->text().endsWith(" on ttyACM1"));
    // The printer was asked who it is; the print waits where it stood, and the frame says why.
    for (int i = 0; i < 5; ++i) {
        win->on_Timer_timeout();
        QTest::qWait(20);
    }
    EXPECT_TRUE(emu.lineTexts().mid(emu.lineTexts().lastIndexOf(move(12))).contains("M1001"));
    EXPECT_EQ(p->mPlayState, tPlayState::Stopped);
    EXPECT_TRUE(p->programInProgress());
    EXPECT_EQ(p->lineNo(), 12);
    EXPECT_EQ(stateWhole(),
        "<font color=red><b>Error: </b></font>The link was lost during the print: the print was interrupted at line "
        "13. The printer may still be hot.");
    saveScreen(*win, "link-lost");

    clickPlay();
    ASSERT_TRUE(tickUntilReceived(move(40)));
    EXPECT_EQ(printed(), wholeProgram(40)) << "Play goes on at the first line the printer never had";
    win->on_Timer_timeout();
    EXPECT_TRUE(stateShown().startsWith("Online")) << stateShown().toStdString();
    saveScreen(*win, "resumed");
}

// How the link of a paused print is opened again.
struct ReopenCase
{
    const char* name;
    enum Way { ReconnectButton, SameName, NewName } way;
};

class PausedPrint : public UsbPrint, public ::testing::WithParamInterface<ReopenCase>
{
};

// A print paused over USB, its link opened again (the frame's Reconnect, or the cable pulled and plugged back
// under the same or another port name). The printer kept its place: the frame says the print is paused, and
// Play returns the head to where the print stopped, at the program's own feed rate and extruder position,
// before the next program line. Every program line reaches the printer once, in order.
TEST_P(PausedPrint, PlayAfterTheLinkIsBackReturnsToTheHoldPosition)
{
    const ReopenCase& c = GetParam();
    QByteArray program = "G1 F1800\n";
    for (int i = 1; i <= 30; ++i)
        program
            += "G1 X" + QByteArray::number(i) + " Y" + QByteArray::number(i + 20) + " E" + QByteArray::number(i) + "\n";
    const auto moves = [](const QList<QByteArray>& lines) {
        QList<QByteArray> out;
        for (const QByteArray& line : lines)
            if (line.startsWith("G1 X"))
                out << line;
        return out;
    };
    p->loadGCode(program, "");
    answers->set("G1 X12 Y32 E12", QByteArray());
    clickPlay();
    ASSERT_TRUE(tickUntilReceived("G1 X12 Y32 E12"));
    clickPlay(); // pause while the move waits for its answer
    ASSERT_EQ(p->mPlayState, tPlayState::Stopped);
    if (c.way == ReopenCase::ReconnectButton) {
        emu.send("ok\n");
        ASSERT_TRUE(tickUntilReceived("G0 X0 Y100 F9000")) << "the head parks";
        const int opens = p->mComThread.mOpenCount;
        // Reconnect asks during a print; the answer here is the one that reconnects.
        setMessageBoxRunner([](QMessageBox& box) {
            EXPECT_TRUE(box.text().contains("keeps it paused")) << box.text().toStdString();
            return box.button(QMessageBox::Yes);
        });
        QTest::mouseClick(UsbPrinterFrame::of(p)->mUi->bReconnect, Qt::LeftButton);
        ASSERT_TRUE(steadyOnline([&] { return p->online() && p->mComThread.mOpenCount > opens; }));
    } else {
        // The cable goes as the park's first line goes out.
        ASSERT_TRUE(pullAndReplugAfter("G1 X12 Y32 E12", c.way == ReopenCase::NewName));
    }
    for (int i = 0; i < 5; ++i) {
        win->on_Timer_timeout();
        QTest::qWait(20);
    }
    EXPECT_EQ(stateShown(), "Online, paused");
    EXPECT_EQ(p->mPlayState, tPlayState::Stopped);
    saveScreen(*win, "paused");

    emu.waitQuiet(60);
    const int before = emu.lineTexts().size();
    clickPlay();
    ASSERT_TRUE(tickUntilReceived("G1 X30 Y50 E30"));
    QList<QByteArray> resumed;
    for (const QByteArray& line : emu.lineTexts().mid(before))
        if (!line.startsWith("M10")) // the host's own status and identity questions
            resumed << line;
    EXPECT_EQ(resumed.mid(0, 8),
        (QList<QByteArray> {
            "G90", "G0 Z10 F600", "G0 X12 Y32 F9000", "G0 Z0 F600", "G1 F1800", "G92 E12", "M82", "G1 X13 Y33 E13"}));
    EXPECT_EQ(moves(emu.lineTexts()), moves(QList<QByteArray>(program.split('\n')))) << "every move once, in order";
    win->on_Timer_timeout();
    EXPECT_TRUE(stateShown().startsWith("Online")) << stateShown().toStdString();
    EXPECT_NE(stateShown(), "Online, paused");
}

INSTANTIATE_TEST_SUITE_P(Table, PausedPrint,
    ::testing::Values(ReopenCase {"reconnect_button", ReopenCase::ReconnectButton},
        ReopenCase {"pulled_and_back_under_the_same_name", ReopenCase::SameName},
        ReopenCase {"pulled_and_back_under_a_new_name", ReopenCase::NewName}),
    [](const ::testing::TestParamInfo<ReopenCase>& info) { return caseName(info.param.name); });

// What disturbs a print over USB at a move of the program, and what brings the print back.
struct Disturbance
{
    const char* name;
    std::function<void(int at)> arm; // before the print starts: the printer's scripted answers
    std::function<void(int at)> strike; // waits for the fault at the move, then what the user or the host does
};

// A print through every disturbance in turn; the printer's record holds each program line once, in order.
// A disturbance is one more row of `steps`: its moves are 30 apart, each armed before the print starts.
TEST_F(UsbPrint, PrintThroughEveryDisturbanceSendsEachLineOnceInOrder)
{
    const auto none = [](int) {};
    const std::vector<Disturbance> steps = {
        // The cable goes mid-line; the printer comes back under the next port name; the user plays on.
        {"replug_under_a_new_name", [&](int at) { holdAnswer(at); },
            [&](int at) {
                ASSERT_TRUE(pullAndReplug(at));
                win->on_Timer_timeout();
                EXPECT_EQ(stateWhole(),
                    QString("<font color=red><b>Error: </b></font>The link was lost during the print: the print was "
                            "interrupted at line %1. The printer may still be hot.")
                        .arg(p->lineNo() + 1));
                clickPlay();
            }},
        // Noise glued before an "ok": the host asks for the temperatures after 10 s of silence (the clocks
        // are set back here) and goes on when the printer answers.
        {"garbled_answer", [&](int at) { answers->set(move(at), QByteArray(64, '~') + "ok\n"); },
            [&](int at) {
                ASSERT_TRUE(tickUntilReceived(move(at)));
                emu.waitQuiet(60);
                EXPECT_FALSE(emu.lineTexts().contains(move(at + 1)));
                p->mComThread.mLastHeardMs -= 10500;
                p->mComThread.mLastProbeMs -= 10500;
            }},
        // An "@" in a text line opens a frame that never closes: it ends after 2 s and the print goes on.
        {"unfinished_frame", [&](int at) { answers->set(move(at), "echo:firmware by support@example.invalid\nok\n"); },
            none},
        // A second file handed to the running host: the box saying the printer is busy opens from the window's
        // own tick and stays open while the print goes on under it; the user then presses OK.
        {"hand_over_box", [&](int at) { holdAnswer(at); }, [&](int at) { printUnderHandOverBox(at); }},
    };
    const int moves = 30 * int(steps.size()) + 30;
    for (size_t i = 0; i < steps.size(); ++i)
        steps[i].arm(30 * int(i) + 20);

    p->loadGCode(movesProgram(moves), "");
    clickPlay();
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        const int at = 30 * int(i) + 20;
        steps[i].strike(at);
        ASSERT_TRUE(tickUntilReceived(move(at + 5)));
    }
    ASSERT_TRUE(tickUntilReceived(move(moves)));
    ASSERT_TRUE(waitFor([&] { return p->mPlayState == tPlayState::Stopped; }));
    emu.waitQuiet(60);
    EXPECT_EQ(printed(), wholeProgram(moves));
}

struct AvailableCase
{
    const char* name;
    std::function<void(FrmMain&, cUSBPrinter&, PtyPrinter&)> arrange;
    bool available;
};

class Available : public PrinterList, public ::testing::WithParamInterface<AvailableCase>
{
};

TEST_P(Available, OnlyIdleOnlinePrintersTakeAFile)
{
    PtyPrinter emu;
    cUSBPrinter* p = plugOnline(emu, "1-1", "ttyACM0");
    ASSERT_NE(p, nullptr);
    GetParam().arrange(*win, *p, emu);
    EXPECT_EQ(win->availablePrinters().contains(p), GetParam().available);
    EXPECT_EQ(win->availablePrinterPortNames(), GetParam().available ? QStringList {"ttyACM0"} : QStringList());
}

const AvailableCase kAvailableCases[] = {
    // Online with nothing to print.
    {"idle", [](FrmMain&, cUSBPrinter&, PtyPrinter&) {}, true},
    // In its boot loader.
    {"boot_loader", [](FrmMain&, cUSBPrinter& p, PtyPrinter&) { p.mPrinterType = 2; }, false},
    // Its firmware is being updated.
    {"updating", [](FrmMain&, cUSBPrinter& p, PtyPrinter&) { p.mFWUpdateState = tFWUpdateState::SwitchOff; }, false},
    // The user closed its port.
    {"closed", [](FrmMain& w, cUSBPrinter&, PtyPrinter&) { w.mPrinters.mClosedPorts << "ttyACM0"; }, false},
    // Its link is down.
    {"offline",
        [](FrmMain&, cUSBPrinter& p, PtyPrinter&) {
            p.mComThread.close();
            waitFor([&] { return !p.online(); });
        },
        false},
    // In the middle of a print.
    {"mid_print", [](FrmMain&, cUSBPrinter& p, PtyPrinter& emu) { startStalledPrint(&p, emu); }, false},
    // A print played to its end leaves the printer free again.
    {"played_to_end",
        [](FrmMain&, cUSBPrinter& p, PtyPrinter&) {
            p.loadGCode("G28\nG1 X10\n", "");
            p.prgPlayPause();
            waitFor(
                [&] { return p.programStarted() && !p.programInProgress() && p.mPlayState == tPlayState::Stopped; });
        },
        true},
};

INSTANTIATE_TEST_SUITE_P(Table, Available, ::testing::ValuesIn(kAvailableCases),
    [](const ::testing::TestParamInfo<AvailableCase>& info) { return caseName(info.param.name); });

struct AddressCase
{
    const char* name;
    const char* text;
    bool valid;
};

class Addresses : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(Addresses, ValidIPReadsFourByteParts) { EXPECT_EQ(FrmMain::validIP(GetParam().text), GetParam().valid); }

INSTANTIATE_TEST_SUITE_P(Table, Addresses,
    ::testing::Values(
        // Four parts below 256.
        AddressCase {"plain", "192.168.1.5", true},
        // A part of 256 is no byte.
        AddressCase {"part_of_256", "192.168.1.256", false},
        // Three or five parts.
        AddressCase {"three_parts", "10.0.1", false}, AddressCase {"five_parts", "10.0.0.1.2", false},
        // A part that is not a number reads as 0, an empty one too.
        AddressCase {"letters_part", "ab.1.2.3", true}, AddressCase {"empty_part", "1..2.3", true},
        // Digits too many to convert are no byte either, rather than a 0.
        AddressCase {"overlong_part", "1.2.3.184467440737095516160", false}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return caseName(info.param.name); });

TEST_F(PrinterList, AddressesMakeNoUSBPrinter)
{
    // An address makes a network printer (nothing connects before the first tick).
    cAbstractPrinter* wifi = win->findAddPrinter("127.0.0.9");
    EXPECT_NE(qobject_cast<cWifiPrinter*>(wifi), nullptr);
    EXPECT_EQ(win->findAddPrinter("127.0.0.256"), nullptr);
    // The second and third separators of an address take any character.
    EXPECT_EQ(win->findAddPrinter("port 10.1x2y3"), nullptr);
    ASSERT_EQ(win->mPrinters.size(), 1);
    EXPECT_EQ(win->mPrinters[0], wifi);
}

// ---- Opening a file ----

TEST_F(PrinterList, OneUsbPrinterLoadsTheFileWithoutAQuestion)
{
    PtyPrinter emu;
    cUSBPrinter* p = plugOnline(emu, "1-1", "ttyACM0");
    ASSERT_NE(p, nullptr);
    int asked = 0;
    setMessageBoxRunner([&](QMessageBox&) -> QAbstractButton* {
        ++asked;
        return nullptr;
    });
    const QString file = writeFile(zyvaneDataPath() + "temp_cube.gco");
    win->openFile(file);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(p->mProgramFile, file);
    EXPECT_TRUE(QFile::exists(file)); // the printer owns it now
}

// The command line's file and the slicer's "open " message come here: a damaged file is refused as the Load button
// refuses it, a file gone since it was named is said as the Load button says it (nothing escapes to the application's
// last resort), and the program loaded before stays.
TEST_F(PrinterList, AHandedOverFileThatCannotBeLoadedIsSaidAndTheProgramStays)
{
    PtyPrinter emu;
    cUSBPrinter* p = plugOnline(emu, "1-1", "ttyACM0");
    ASSERT_NE(p, nullptr);
    QStringList told;
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        told << box.text();
        return box.button(QMessageBox::Ok);
    });
    const QString kept = writeFile(zyvaneDataPath() + "temp_kept.gco", "G28\nG1 X42\n");
    win->openFile(kept);
    const QString damaged = writeFile(zyvaneDataPath() + "temp_cut.gco", QByteArray("G28\n\0\0\0", 7));
    const QString gone = zyvaneDataPath() + "temp_gone.gco";
    QFile::remove(gone);
    const struct
    {
        const char* name;
        QString path;
        QString said;
    } rows[] = {
        {"binary data", damaged,
            "\"" + damaged + "\" holds binary data from line 2: it may be damaged. It was not loaded."},
        {"gone", gone, "File not found \"" + gone + "\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        told.clear();
        EXPECT_NO_THROW(win->openFile(row.path));
        EXPECT_EQ(told, QStringList {row.said});
        EXPECT_EQ(p->mProgramFile, kept);
        EXPECT_EQ(p->mProgram, QByteArray("G28\nG1 X42\n"));
        EXPECT_FALSE(QFile::exists(row.path)) << "a hand-over file nobody took goes, as when no printer is free";
    }
    EXPECT_TRUE(QFile::exists(kept));
    QFile::remove(kept);
}

TEST_F(PrinterList, TwoPrintersAskWhichAndACancelDeletesTheHandOverFileSilently)
{
    PtyPrinter a, b;
    cUSBPrinter* p = plugOnline(a, "1-1", "ttyACM0");
    cUSBPrinter* q = plugOnline(b, "1-2", "ttyACM1");
    ASSERT_TRUE(p && q);
    int asked = 0;
    setMessageBoxRunner([&](QMessageBox&) -> QAbstractButton* {
        ++asked;
        return nullptr;
    });
    QStringList offered;
    const QString cancelled = writeFile(zyvaneDataPath() + "temp_a.gco");
    onModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<FrmAddPrinter*>(modal);
        ASSERT_NE(dialog, nullptr);
        offered = column0(dialog->ui->tree);
        saveScreen(*dialog, "choose");
        QTest::mouseClick(dialog->ui->buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    win->openFile(cancelled);
    // The choice is left open (the window's tick goes on under it) and answered later.
    ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(offered, QStringList({"ttyACM0", "ttyACM1"}));
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(p->mProgramFile.isEmpty() && q->mProgramFile.isEmpty());

    // Chosen by a double click on its row.
    const QString chosen = writeFile(zyvaneDataPath() + "temp_b.gco");
    onModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<FrmAddPrinter*>(modal);
        ASSERT_NE(dialog, nullptr);
        QTreeWidgetItem* row = dialog->ui->tree->topLevelItem(1);
        ASSERT_NE(row, nullptr);
        const QPoint at = dialog->ui->tree->visualItemRect(row).center();
        // A double click is the second click of a pair.
        QTest::mouseClick(dialog->ui->tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(dialog->ui->tree->viewport(), Qt::LeftButton, {}, at);
    });
    win->openFile(chosen);
    ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(q->mProgramFile, chosen);
    EXPECT_TRUE(p->mProgramFile.isEmpty());
    EXPECT_TRUE(QFile::exists(chosen));
}

struct NoPrinterCase
{
    const char* name;
    QString where; // "@" the slicer's folder, "~" a folder elsewhere
    bool deleted;
};

class NoPrinter : public PrinterList, public ::testing::WithParamInterface<NoPrinterCase>
{
};

TEST_P(NoPrinter, WarnsAndDeletesOnlyAHandOverFile)
{
    QTemporaryDir elsewhere;
    QString path = GetParam().where;
    path.replace("@", removeTrailingPathDelimiter(zyvaneDataPath())).replace("~", elsewhere.path());
    QDir().mkpath(zyvaneDataPath()); // a ".." needs the folder it climbs from
    writeFile(path);
    ASSERT_TRUE(QFile::exists(path));
    QString warning;
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        warning = box.text();
        return box.button(QMessageBox::Ok);
    });
    win->openFile(path);
    EXPECT_EQ(warning, "No available printer to load that GCode.");
    EXPECT_EQ(!QFile::exists(path), GetParam().deleted);
    QFile::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Table, NoPrinter,
    ::testing::Values(
        // What the slicer handed over.
        NoPrinterCase {"hand_over_file", "@/temp_cube.gco", true},
        // The extension in capitals still counts.
        NoPrinterCase {"capital_extension", "@/temp_cube.GCO", true},
        // A user's file of the same name elsewhere stays.
        NoPrinterCase {"same_name_elsewhere", "~/temp_cube.gco", false},
        // Reached through "..", even when that lands in the slicer's folder.
        NoPrinterCase {"through_dot_dot", "@/../Zyvane/temp_cube.gco", false},
        NoPrinterCase {"climbing_out", "@/../temp_cube.gco", false},
        // The folder in other letter case is another folder.
        NoPrinterCase {"folder_other_case", "@/../ZYVANE/temp_cube.gco", false}),
    [](const ::testing::TestParamInfo<NoPrinterCase>& info) { return caseName(info.param.name); });

TEST_F(PrinterList, ClosingTheHostDeletesEveryHandOverFileOfTheSlicer)
{
    const QString folder = zyvaneDataPath();
    const QStringList handOver = {writeFile(folder + "temp_a.gco"), writeFile(folder + "temp_b(2).GCO")};
    const QStringList kept = {writeFile(folder + "cube.gco"), writeFile(folder + "sub/temp_c.gco")};
    EXPECT_TRUE(win->close());
    for (const QString& f : handOver)
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    for (const QString& f : kept)
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    QDir(folder).removeRecursively();
}

TEST_F(PrinterList, RelativePathOpensInTheWorkingFolder)
{
    PtyPrinter emu;
    cUSBPrinter* p = plugOnline(emu, "1-1", "ttyACM0");
    ASSERT_NE(p, nullptr);
    QTemporaryDir work;
    writeFile(work.path() + "/parts/cube.gcode", "G28\nG1 X42\n");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    win->openFile("parts/cube.gcode");
    QDir::setCurrent(before);
    EXPECT_EQ(p->mProgramFile, "parts/cube.gcode");
    EXPECT_EQ(p->mProgram, QByteArray("G28\nG1 X42\n"));
}

// ---- The add-printer dialog ----

class AddDialog : public PrinterList
{
protected:
    // A printer with its frame at 1-1, a second printer port and a boot loader without one, and another
    // maker's adapter.
    void SetUp() override
    {
        PrinterList::SetUp();
        tree.plug("1-1", kOrvexVid, kOrvexPid, "ttyACM0", a.path());
        tree.plug("1-2", kOrvexVid, kOrvexPid, "ttyACM1", b.path());
        tree.plug("1-3", kBootVid, kBootPid, "ttyACM2", "");
        tree.plug("1-4", 0x0403, 0x6001, "ttyUSB0", "", {"FT232R USB UART", "FTDI", "A50285BI"});
        win->usbDeviceEvent();
        ASSERT_NE(win->findAddPrinter("ttyACM0"), nullptr);
    }
    QTreeWidgetItem* row(FrmAddPrinter& d, const QString& port)
    {
        return d.ui->tree->findItems(port, Qt::MatchExactly).value(0);
    }
    PtyPrinter a, b;
};

TEST_F(AddDialog, AddingModeListsPortsWithoutPrinterWithTheirTexts)
{
    FrmAddPrinter dialog(win->mPrinters, win.get(), false);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Add a printer");
    EXPECT_EQ(column0(dialog.ui->tree), QStringList({"ttyACM1", "ttyACM2", "ttyUSB0"}));
    auto texts = [&](const QString& port) {
        QTreeWidgetItem* r = row(dialog, port);
        return r ? QStringList({r->text(1), r->text(2), r->text(3)}) : QStringList();
    };
    EXPECT_EQ(texts("ttyACM1"), QStringList({"Orvex", "Helmarin Ltd.", "0001"}));
    EXPECT_EQ(texts("ttyACM2"), QStringList({"Orvex(FW opdate mode)", "Helmarin Ltd.", "0001"}));
    EXPECT_EQ(texts("ttyUSB0"), QStringList({"FT232R USB UART", "FTDI", "A50285BI"}));
    // No network rows: nothing is chosen for the user.
    EXPECT_EQ(dialog.ui->tree->currentItem(), nullptr);
    EXPECT_EQ(dialog.currentPortName(), "");
    saveScreen(dialog);
}

TEST_F(AddDialog, UnpluggedPortsRowGoesWithinItsRefreshAndStayingRowsKeepTheirSelection)
{
    FrmAddPrinter dialog(win->mPrinters, win.get(), false);
    dialog.show();
    QTreeWidgetItem* chosen = row(dialog, "ttyUSB0");
    ASSERT_NE(chosen, nullptr);
    dialog.ui->tree->setCurrentItem(chosen);
    tree.unplug("1-2", "ttyACM1");
    tree.plug("1-6", 0x0403, 0x6001, "ttyUSB1", "");
    // The list refreshes every 500 ms; the bound leaves room for a loaded machine's late timer.
    EXPECT_TRUE(waitFor([&] { return !row(dialog, "ttyACM1"); }, 5000));
    EXPECT_EQ(column0(dialog.ui->tree), QStringList({"ttyACM2", "ttyUSB0", "ttyUSB1"}));
    EXPECT_EQ(dialog.ui->tree->currentItem(), chosen);
    EXPECT_EQ(dialog.currentPortName(), "ttyUSB0");
    saveScreen(dialog, "after-unplug");

    // The chosen port itself going leaves no choice, not its neighbour's.
    tree.unplug("1-4", "ttyUSB0");
    EXPECT_TRUE(waitFor([&] { return !row(dialog, "ttyUSB0"); }, 5000));
    EXPECT_EQ(dialog.currentPortName(), "");
}

struct TypedCase
{
    const char* name;
    const char* typed;
    const char* selected; // a serial row, or none
    const char* result;
};

class TypedAddress : public AddDialog, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(TypedAddress, AFullAddressWinsOverTheSelectedRow)
{
    FrmAddPrinter dialog(win->mPrinters, win.get(), false);
    dialog.show();
    if (*GetParam().selected)
        dialog.ui->tree->setCurrentItem(row(dialog, GetParam().selected));
    dialog.ui->mIPLineEdit->setFocus();
    dialog.ui->mIPLineEdit->home(false);
    QTest::keyClicks(dialog.ui->mIPLineEdit, GetParam().typed);
    EXPECT_EQ(dialog.currentPortName(), GetParam().result) << dialog.ui->mIPLineEdit->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, TypedAddress,
    ::testing::Values(
        // Each group filled: the mask's blanks are not part of the result.
        TypedCase {"full_address", "192168001005", "ttyACM1", "192.168.001.005"},
        // Short groups leave blanks in the mask, which go.
        TypedCase {"short_groups", "10.0.0.7", "ttyACM1", "10.0.0.7"},
        // Fewer than three dot-terminated groups: the row stays the choice.
        TypedCase {"partial_address", "192168", "ttyACM1", "ttyACM1"},
        // Nothing typed, nothing chosen.
        TypedCase {"nothing", "", "", ""}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return caseName(info.param.name); });

TEST_F(AddDialog, ChooseModeListsTheAvailablePrintersPorts)
{
    // ttyACM1 gets its printer too; only printers online and idle are offered.
    ASSERT_NE(win->findAddPrinter("ttyACM1"), nullptr);
    cUSBPrinter* first = usb(0);
    auto bothOnline = [&] { return first->online() && usb(1)->online(); };
    ASSERT_TRUE(steadyOnline(bothOnline));
    FrmAddPrinter both(win->mPrinters, win.get(), true);
    EXPECT_EQ(column0(both.ui->tree), QStringList({"ttyACM0", "ttyACM1"}));
    first->mFWUpdateState = tFWUpdateState::SwitchOff;
    FrmAddPrinter one(win->mPrinters, win.get(), true);
    EXPECT_EQ(column0(one.ui->tree), QStringList({"ttyACM1"}));
    first->mFWUpdateState = tFWUpdateState::None;
}

TEST_F(AddDialog, ClosedNetworkPrintersAreListedAndPreselectTheLastPort)
{
    win->mPrinters.mClosedPorts << "192.168.1.20"
                                << "ttyACM1";
    FrmAddPrinter dialog(win->mPrinters, win.get(), false);
    EXPECT_EQ(column0(dialog.ui->treeWifi), QStringList({"192.168.1.20"}));
    EXPECT_EQ(dialog.ui->treeWifi->topLevelItem(0)->text(1), "Orvex Tessa");
    // With a network row and no choice anywhere, the refresh makes the last serial row current.
    dialog.updateTree();
    ASSERT_NE(dialog.ui->tree->currentItem(), nullptr);
    EXPECT_EQ(dialog.currentPortName(), "ttyUSB0");
    // Choosing the network row takes the choice from the serial list.
    dialog.ui->treeWifi->setCurrentItem(dialog.ui->treeWifi->topLevelItem(0));
    EXPECT_EQ(dialog.ui->tree->currentItem(), nullptr);
    EXPECT_EQ(dialog.currentPortName(), "192.168.1.20");
}

} // namespace
