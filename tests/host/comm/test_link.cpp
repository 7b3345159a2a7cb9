// The serial thread against the pty printer emulator: ordering, acknowledgement, playback and failures.
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"
#include "tests/testutil.h"

#include <QMutexLocker>
#include <QSerialPort>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

QByteArray numberedProgram(int lines)
{
    QByteArray program;
    for (int i = 1; i <= lines; ++i)
        program += "G1 X" + QByteArray::number(i) + "\n";
    return program;
}

// The park of a pause or a stop: the head rises, then travels to the park point.
const QList<QByteArray> kParkLines {"G91", "G0 Z10 F600", "G90", "G0 X0 Y0 F5000"};

// A printer linked to a fresh emulator.
class Link : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(emu.valid());
        ASSERT_TRUE(connectPrinter(printer, emu.path()));
    }
    // Plays the program while the emulator answers every line but the first one equal to held, and waits
    // until that line has arrived; the test acknowledges it.
    bool playHeldAt(const QByteArray& held, const QByteArray& program)
    {
        auto done = std::make_shared<bool>(false);
        emu.setResponder([held, done](const QByteArray& line) {
            if (line == held && !*done) {
                *done = true;
                return QByteArray();
            }
            return QByteArray("ok\n");
        });
        printer.setProgram(program);
        printer.prgPlayPause();
        return waitFor([&] { return emu.lineTexts().contains(held); });
    }
    QList<QByteArray> linesFrom(int first) const { return emu.lineTexts().mid(first); }

    PtyPrinter emu;
    LinkedPrinter printer;
};

TEST_F(Link, ProgramLinesArriveInOrderEachAfterTheLastOk)
{
    printer.setProgram(numberedProgram(20));
    printer.prgPlayPause();
    ASSERT_TRUE(emu.waitForLines(21));
    emu.waitQuiet(100);
    const auto lines = emu.lines();
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0].text, "M110");
    for (int i = 0; i < 21; ++i) {
        if (i > 0) {
            EXPECT_EQ(lines[i].text, "G1 X" + QByteArray::number(i));
        }
        EXPECT_EQ(lines[i].acksBefore, i) << "line " << i << " did not wait for its predecessor's ok";
    }
    EXPECT_TRUE(waitFor([&] { return printer.playState() == tPlayState::Stopped; }));
    EXPECT_EQ(printer.lineNo(), 20);
    // The transcript holds every line as sent and every answer.
    const QByteArray transcript = printer.mLink.mMainRx.fetchAll();
    EXPECT_TRUE(transcript.startsWith("M110\n"));
    EXPECT_TRUE(transcript.contains("G1 X20\n"));
    EXPECT_EQ(transcript.count("ok\n"), 21);
}

TEST_F(Link, QueuedCommandGoesBeforeTheNextProgramLine)
{
    ASSERT_TRUE(playHeldAt("G1 X2", numberedProgram(4)));
    printer.sendCmd("M105");
    emu.waitQuiet(60);
    EXPECT_EQ(emu.lineTexts().size(), 3) << "a line went out before the previous one was acknowledged";
    emu.send("ok\n");
    ASSERT_TRUE(emu.waitForLines(6));
    EXPECT_EQ(emu.lineTexts(), (QList<QByteArray> {"M110", "G1 X1", "G1 X2", "M105", "G1 X3", "G1 X4"}));
}

TEST_F(Link, MaskedLineGoesOutWholeAndTheTranscriptShowsItsStandIn)
{
    printer.mLink.appendMaskedLine("M7001 \"Net,secret\"", "M7001 \"Net,********\"");
    printer.sendCmd("M7001 \"Net,secret\""); // the same text sent plainly is not masked
    ASSERT_TRUE(emu.waitForLines(2));
    EXPECT_EQ(emu.lineTexts(), (QList<QByteArray> {"M7001 \"Net,secret\"", "M7001 \"Net,secret\""}));
    ASSERT_TRUE(waitFor([&] { return printer.mLink.mMainPending == 0; }));
    EXPECT_EQ(printer.mLink.mMainRx.fetchAll(), "M7001 \"Net,********\"\nok\nM7001 \"Net,secret\"\nok\n");
}

TEST_F(Link, FourLineAutoRepeatGoesOneLinePerAcknowledgement)
{
    printer.mLink.setMainAutoRepeatCmd(printer.cmdExtrude(1.5f, 900));
    ASSERT_TRUE(emu.waitForLines(9));
    printer.mLink.setMainAutoRepeatCmd("");
    emu.waitQuiet(60);
    const auto lines = emu.lines();
    const QList<QByteArray> once {"G91", "G1 E1.500 F720", "G90", "G1 F0"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(lines[i].text, once[i % 4]) << i;
        EXPECT_EQ(lines[i].acksBefore, i) << i;
    }
    // Switched off, the round that was queued goes out whole and no new one starts.
    EXPECT_EQ(lines.size() % 4, 0u);
}

TEST_F(Link, OkSplitOverTwoReadsCountsOnce)
{
    emu.setAutoAck(false);
    printer.setProgram(numberedProgram(3));
    printer.prgPlayPause();
    ASSERT_TRUE(emu.waitForLines(1));
    emu.sendPieces({"o", "k\n"}, 40);
    ASSERT_TRUE(emu.waitForLines(2));
    emu.waitQuiet(80);
    EXPECT_EQ(emu.lineTexts(), (QList<QByteArray> {"M110", "G1 X1"}));
    EXPECT_EQ(printer.mLink.mMainPending, 1);
}

TEST_F(Link, FrameGoesOutEnclosedAndIsAcknowledged)
{
    printer.mLink.mFrameTx.append("abc");
    ASSERT_TRUE(waitFor([&] { return emu.frames().size() == 1; }));
    EXPECT_EQ(emu.frames().first(), "abc");
    EXPECT_TRUE(waitFor([&] { return printer.mLink.mFramePending == 0; }));
    EXPECT_TRUE(emu.lineTexts().isEmpty());
}

struct HoldCase
{
    const char* name;
    const char* modeLine; // the extrusion mode the program prints in
    QList<QByteArray> resumeLines; // what resume sends before the program goes on
    // What happens to the paused print before Play: nothing, a reopen of the link, the printer's restart, or
    // the link closed, Play pressed meanwhile, and the link opened again.
    enum Between { Nothing, Reopen, Restart, PlayWhileClosed } between = Nothing;
};

class Hold : public Link, public ::testing::WithParamInterface<HoldCase>
{
};

TEST_P(Hold, PauseParksAndResumeReturns)
{
    const HoldCase& c = GetParam();
    ASSERT_TRUE(
        playHeldAt("M400", QByteArray(c.modeLine) + "\nG1 Z0.3\nG1 X10 Y20 F1200\nG1 X15 E1.23456\nM400\nG1 X20 E2\n"));
    printer.prgPlayPause(); // pause while M400 waits for its "ok"
    EXPECT_EQ(printer.playState(), tPlayState::Stopped);
    emu.send("ok\n");
    ASSERT_TRUE(emu.waitForLines(10));
    emu.waitQuiet(60);
    EXPECT_EQ(linesFrom(6), kParkLines);
    if (c.between == HoldCase::PlayWhileClosed) {
        printer.mLink.close();
        ASSERT_TRUE(waitFor([&] { return printer.comState() == tComState::Offline; }));
        printer.prgPlayPause();
        EXPECT_EQ(printer.playState(), tPlayState::Stopped) << "the print stays paused";
        QThread::msleep(30); // cycles of the closed link
        EXPECT_TRUE(printer.mHoldValid);
    }
    if (c.between == HoldCase::Reopen || c.between == HoldCase::PlayWhileClosed) {
        const int opens = printer.mLink.mOpenCount;
        printer.reconnect();
        ASSERT_TRUE(waitFor([&] { return printer.mLink.mOpenCount > opens && printer.online(); }));
    } else if (c.between == HoldCase::Restart) {
        // Play then asks whether to start over; the answer here is the one that does.
        QObject::connect(&printer, &cAbstractPrinter::startOverAsked, &printer, [this] { printer.startOver(); });
        emu.send("start\n");
        ASSERT_TRUE(waitFor([&] { return printer.mLink.mMainRx.fetchAll().contains("start"); }));
    }

    printer.prgPlayPause(); // resume
    const int resumed = 10 + c.resumeLines.size();
    ASSERT_TRUE(emu.waitForLines(resumed + 1));
    emu.waitQuiet(60);
    EXPECT_EQ(linesFrom(10), c.resumeLines + QList<QByteArray> {"G1 X20 E2"});
    EXPECT_FALSE(printer.mHoldValid);
}

const HoldCase kHoldCases[] = {
    // The held extrusion mode is stated, whatever the return's G90 did to it: M83 for a relative program.
    {"relative_E", "M83",
        {"G90", "G0 Z10.3 F600", "G0 X15 Y20 F5000", "G0 Z0.3 F600", "G1 F1200", "G92 E1.23456", "M83"}},
    // And M82 for an absolute one: firmware whose G90 leaves the extruder alone keeps an M83 sent meanwhile.
    {"absolute_E", "M82",
        {"G90", "G0 Z10.3 F600", "G0 X15 Y20 F5000", "G0 Z0.3 F600", "G1 F1200", "G92 E1.23456", "M82"}},
    // The printer kept its place while the link was opened again: the print returns there all the same.
    {"relative_E_after_reopen", "M83",
        {"G90", "G0 Z10.3 F600", "G0 X15 Y20 F5000", "G0 Z0.3 F600", "G1 F1200", "G92 E1.23456", "M83"},
        HoldCase::Reopen},
    // A printer that restarted stands nowhere the print left it and has lost its homing and heat: nothing is
    // returned to, and the program starts again from its first line, the head raised first.
    {"after_printer_restart", "M82",
        {"M110", "G91", "G0 Z10 F600", "G90", "M82", "G1 Z0.3", "G1 X10 Y20 F1200", "G1 X15 E1.23456", "M400"},
        HoldCase::Restart},
    // Play while the link is down would lose the return moves with the link: the print waits for the link.
    {"play_while_the_link_is_down", "M82",
        {"G90", "G0 Z10.3 F600", "G0 X15 Y20 F5000", "G0 Z0.3 F600", "G1 F1200", "G92 E1.23456", "M82"},
        HoldCase::PlayWhileClosed},
};

INSTANTIATE_TEST_SUITE_P(Table, Hold, ::testing::ValuesIn(kHoldCases),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return caseName(info.param.name); });

TEST_F(Link, StopWhilePlayingParksRewindsAndForgetsTheHold)
{
    ASSERT_TRUE(playHeldAt("G1 X2", numberedProgram(4)));
    printer.prgStop();
    EXPECT_EQ(printer.playState(), tPlayState::Stopped);
    EXPECT_EQ(printer.lineNo(), 0);
    EXPECT_FALSE(printer.mHoldValid);
    emu.send("ok\n");
    ASSERT_TRUE(emu.waitForLines(7));
    emu.waitQuiet(60);
    EXPECT_EQ(linesFrom(3), kParkLines);

    printer.prgPlayPause(); // starts again from the first line, with no return move
    ASSERT_TRUE(emu.waitForLines(12));
    EXPECT_EQ(linesFrom(7), (QList<QByteArray> {"M110", "G1 X1", "G1 X2", "G1 X3", "G1 X4"}));
}

TEST_F(Link, PlayAfterTheEndStartsAgainInOnePress)
{
    printer.setProgram(numberedProgram(2));
    printer.prgPlayPause();
    ASSERT_TRUE(emu.waitForLines(3));
    ASSERT_TRUE(waitFor([&] { return printer.playState() == tPlayState::Stopped; }));
    printer.prgPlayPause();
    ASSERT_TRUE(emu.waitForLines(6));
    emu.waitQuiet(60);
    EXPECT_EQ(linesFrom(3), (QList<QByteArray> {"M110", "G1 X1", "G1 X2"}));
}

TEST_F(Link, PlayWhileTheLastLineIsOnItsWayParksAndRewinds)
{
    ASSERT_TRUE(playHeldAt("G1 X2", numberedProgram(2)));
    printer.prgPlayPause();
    EXPECT_EQ(printer.playState(), tPlayState::Stopped);
    EXPECT_FALSE(printer.programStarted());
    emu.send("ok\n");
    ASSERT_TRUE(emu.waitForLines(7));
    emu.waitQuiet(60);
    EXPECT_EQ(linesFrom(3), kParkLines);
}

TEST_F(Link, PlayWithoutAProgramOnlyTells)
{
    QStringList shown;
    QObject::connect(&printer, &cAbstractPrinter::userMessage,
        [&](PrinterMessageKind kind, const QString& title, const QString& text) {
            EXPECT_EQ(kind, PrinterMessageKind::Information);
            shown << title + "|" + text;
        });
    printer.prgPlayPause();
    EXPECT_EQ(shown, QStringList {"|Please load a GCode first!"});
    EXPECT_EQ(printer.playState(), tPlayState::Stopped);
    emu.waitQuiet(60);
    EXPECT_TRUE(emu.lineTexts().isEmpty());
}

TEST_F(Link, ReconnectWithALineUnacknowledgedClearsTheCountAndSendsTheLineAgain)
{
    ASSERT_TRUE(playHeldAt("G1 X1", numberedProgram(3)));
    emu.waitQuiet(60);
    EXPECT_EQ(printer.mLink.mMainPending, 1);
    printer.reconnect();
    ASSERT_TRUE(emu.waitForLines(5));
    // Its "ok" never came: the line goes out again at once, and the print plays on past it.
    EXPECT_EQ(linesFrom(1), (QList<QByteArray> {"G1 X1", "G1 X1", "G1 X2", "G1 X3"}));
}

// How the printer loses the line in flight, and what the user does before playing again.
struct LostLineCase
{
    const char* name;
    enum Fault { DropMidLine, Restart, ErrorLine } fault;
    bool reconnect; // the link is opened again (it was lost or closed)
    bool stopShown; // the printer's stop is held for the frame until the user plays again
    bool fromTheStart = false; // the print is stopped: playing again starts the program over
};

class LostLine : public Link, public ::testing::WithParamInterface<LostLineCase>
{
};

TEST_P(LostLine, PlayingAgainResumesAtTheFirstLineNotAcknowledged)
{
    const LostLineCase& c = GetParam();
    const QByteArray program = numberedProgram(10);
    if (c.fault == LostLineCase::DropMidLine) {
        emu.dropLinkAt(4, 3); // "G1 X4": three bytes of it reach the printer
        printer.setProgram(program);
        printer.prgPlayPause();
    } else {
        ASSERT_TRUE(playHeldAt("G1 X4", program));
        // Play after a restart asks whether to start over; the answer here is the one that does.
        QObject::connect(&printer, &cAbstractPrinter::startOverAsked, &printer, [this] { printer.startOver(); });
        emu.send(c.fault == LostLineCase::Restart ? "start\n" : "Error: Heater decoupled, printer halted\n");
    }
    ASSERT_TRUE(waitFor([&] {
        return printer.playState() == tPlayState::Stopped && (!c.reconnect || printer.comState() == tComState::Error);
    }));
    EXPECT_EQ(!printer.mLink.printerStop().isEmpty(), c.stopShown) << printer.mLink.printerStop().toStdString();
    EXPECT_EQ(printer.lineNo(), c.fromTheStart ? 0 : 3) << "the line count goes back with the read position";
    if (c.reconnect) {
        ASSERT_TRUE(connectPrinter(printer, emu.path()));
    }
    printer.prgPlayPause();
    ASSERT_TRUE(waitFor([&] { return printer.playState() == tPlayState::Stopped && printer.mLink.mMainPending == 0; }));
    emu.waitQuiet(50);

    QList<QByteArray> expected {"M110"};
    if (c.fromTheStart)
        expected += QList<QByteArray> {"G1 X1", "G1 X2", "G1 X3", "G1 X4", "M110", "G91", "G0 Z10 F600", "G90"};
    for (int i = 1; i <= 10; ++i) {
        expected << "G1 X" + QByteArray::number(i);
        // A line that arrived whole but was never answered is sent again: the protocol cannot tell whether
        // the printer ran it.
        if (i == 4 && c.fault == LostLineCase::ErrorLine)
            expected << "G1 X4";
    }
    EXPECT_EQ(emu.lineTexts(), expected);
    EXPECT_EQ(printer.lineNo(), 10);
}

const LostLineCase kLostLineCases[] = {
    // The link goes while the line is on its way: the lost line.
    {"link_dropped_mid_line", LostLineCase::DropMidLine, true, false},
    // The printer restarts while the line waits for its "ok": it has lost its place, homing and heat, so the
    // print starts over rather than going on from the lost line.
    {"printer_restarted", LostLineCase::Restart, false, true, true},
    // The printer halts with an error line; the link closes.
    {"printer_halted", LostLineCase::ErrorLine, true, true},
};

INSTANTIATE_TEST_SUITE_P(Table, LostLine, ::testing::ValuesIn(kLostLineCases),
    [](const ::testing::TestParamInfo<LostLineCase>& info) { return caseName(info.param.name); });

TEST_F(Link, HundredThousandLinesThroughThreeDropsArriveOnceAndInOrder)
{
    constexpr int kLines = 100000;
    for (const int at : {20011, 50023, 80039})
        emu.dropLinkAt(at, at % 7);
    printer.setProgram(numberedProgram(kLines));
    printer.prgPlayPause();
    for (int drop = 1; drop <= 3; ++drop) {
        ASSERT_TRUE(waitFor(
            [&] { return printer.comState() == tComState::Error && printer.playState() == tPlayState::Stopped; },
            120000))
            << "drop " << drop;
        ASSERT_EQ(emu.drops(), drop);
        ASSERT_TRUE(connectPrinter(printer, emu.path()));
        printer.prgPlayPause();
    }
    ASSERT_TRUE(emu.waitForLines(kLines + 1, 120000));
    ASSERT_TRUE(waitFor([&] { return printer.playState() == tPlayState::Stopped; }));
    emu.waitQuiet(50);
    const QList<QByteArray> lines = emu.lineTexts();
    ASSERT_EQ(lines.size(), kLines + 1);
    EXPECT_EQ(lines.first(), "M110");
    int wrong = 0;
    for (int i = 1; i <= kLines; ++i) {
        if (lines[i] != "G1 X" + QByteArray::number(i) && ++wrong <= 3) {
            ADD_FAILURE() << "line " << i << " is " << lines[i].toStdString();
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Link, FiftyMegabyteLineIsDroppedInBoundedMemoryAndTheNextOkCounts)
{
    QStringList logged;
    static QStringList* sink;
    sink = &logged;
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
              if (type == QtWarningMsg)
                  sink->append(m);
          });
    ASSERT_TRUE(playHeldAt("G1 X1", numberedProgram(3)));
    // Starts like an acknowledgement, yet it is no line the printer would send: it must not count.
    QByteArray flood(50 << 20, 'x');
    flood[0] = 'o';
    flood[1] = 'k';
    std::thread sender([&] { emu.send(flood + "\nok\n"); });
    int largestBuffer = 0, largestTranscript = 0;
    const bool done = waitFor(
        [&] {
            {
                QMutexLocker lock(&printer.mLink.mMutex);
                largestBuffer = std::max(largestBuffer, printer.mLink.mMainLineBuf.size());
            }
            largestTranscript = std::max(largestTranscript, printer.mLink.mMainRx.size());
            return printer.lineNo() == 3 && printer.playState() == tPlayState::Stopped;
        },
        120000);
    sender.join();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(done);
    ASSERT_TRUE(emu.waitForLines(4));
    EXPECT_EQ(linesFrom(1), (QList<QByteArray> {"G1 X1", "G1 X2", "G1 X3"})) << "one line per real ok";
    EXPECT_LE(largestBuffer, kMaxReplyLine);
    EXPECT_LE(largestTranscript, kMaxReplyLine + 1024);
    const QStringList drops = logged.filter("dropped a received line longer than 65536 bytes");
    EXPECT_EQ(drops.size(), 1) << logged.join("\n").toStdString();
}

TEST_F(Link, WriteErrorClosesThePortInThatCycleAndStopsPlayback)
{
    ASSERT_TRUE(playHeldAt("G1 X1", numberedProgram(3)));
    ASSERT_TRUE(emu.breakHostWrites());
    emu.send("ok\n");
    ASSERT_TRUE(waitFor([&] { return printer.comState() == tComState::Error; }));
    EXPECT_TRUE(printer.mLink.errorText().startsWith("Write error. ")) << printer.mLink.errorText().toStdString();
    EXPECT_GT(printer.mLink.errorText().size(), 13);
    // The rest of the cycle that found the failure closes the port and stops playback.
    EXPECT_TRUE(waitFor([&] { return emu.hostDescriptor() < 0 && printer.playState() == tPlayState::Stopped; }));
    EXPECT_FALSE(printer.mHoldValid);
}

TEST_F(Link, PrinterHangingUpEndsInErrorWithThePortClosed)
{
    ASSERT_TRUE(playHeldAt("G1 X1", numberedProgram(3)));
    emu.hangUp();
    ASSERT_TRUE(waitFor([&] { return printer.comState() == tComState::Error; }));
    EXPECT_TRUE(printer.mLink.errorText().startsWith("Disconnected ")) << printer.mLink.errorText().toStdString();
    // The rest of the cycle that found the failure closes the port and stops playback.
    EXPECT_TRUE(waitFor([&] { return emu.hostDescriptor() < 0 && printer.playState() == tPlayState::Stopped; }));
    // Nothing retries by itself.
    QThread::msleep(50);
    EXPECT_EQ(printer.comState(), tComState::Error);

    // The old connection's failure does not follow the printer onto the next one.
    PtyPrinter next;
    ASSERT_TRUE(connectPrinter(printer, next.path()));
    printer.sendCmd("M105");
    ASSERT_TRUE(next.waitForLines(1));
    QThread::msleep(50);
    EXPECT_EQ(printer.comState(), tComState::Online);
}

TEST(LinkOpen, FailureShowsThePortsText)
{
    const QString missing = "/nonexistent-zv-port/ttyX";
    QSerialPort probe(missing);
    ASSERT_FALSE(probe.open(QIODevice::ReadWrite));
    LinkedPrinter printer;
    printer.mLink.setPortName(missing);
    printer.reconnect();
    ASSERT_TRUE(waitFor([&] { return printer.comState() == tComState::Error; }));
    EXPECT_EQ(printer.mLink.errorText(), probe.errorString());
    EXPECT_FALSE(probe.errorString().isEmpty());
}

TEST(LinkOpen, CloseRequestGoesOfflineUntilTheNextReconnect)
{
    PtyPrinter emu;
    LinkedPrinter printer;
    ASSERT_TRUE(connectPrinter(printer, emu.path()));
    printer.mLink.close();
    ASSERT_TRUE(waitFor([&] { return printer.comState() == tComState::Offline && emu.hostDescriptor() < 0; }));
    QThread::msleep(50);
    EXPECT_EQ(printer.comState(), tComState::Offline);
    ASSERT_TRUE(connectPrinter(printer, emu.path()));
    printer.sendCmd("M105");
    ASSERT_TRUE(emu.waitForLines(1));
    EXPECT_EQ(emu.lineTexts().first(), "M105");
}

} // namespace
