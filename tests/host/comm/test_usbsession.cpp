// The USB printer session without any window, over the pty printer emulator: the status poll, the reply
// rules, what the state label is told after each tick, and how a halted, restarted or silent printer stays
// in view until the user answers and the print then goes on. A frame shows what is recorded here: the text
// of the last offline tick (stateTextChanged) or the session's stateText after an online tick (changed).
#include "host/comm/faultletgo.h"
#include "host/comm/stopwait.h"
#include "tests/host/comm/printing.h"
#include "tests/host/comm/usbsession.h"
#include "tests/logcapture.h"
#include "tests/testutil.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

class UsbSession : public UsbSessionTest
{
protected:
    void SetUp() override
    {
        UsbSessionTest::SetUp();
        cUSBPrinter* p = printer.get();
        QObject::connect(p, &cUSBPrinter::stateTextChanged, [this](const QString& text) { shown = text; });
        QObject::connect(p, &cUSBPrinter::changed, [this, p] {
            shown = p->stateText();
            ++onlineTicks;
        });
        QObject::connect(p, &cUSBPrinter::userMessage,
            [this](PrinterMessageKind, const QString& title, const QString& text) { messages << title + "|" + text; });
        QObject::connect(p, &cUSBPrinter::panelRequested, [this](tFWUpdateState state) { panel = state; });
    }

    QString shown; // the state label's text after the last tick
    int onlineTicks = 0;
    QStringList messages; // "title|text"
    tFWUpdateState panel = tFWUpdateState::ModuleFinished; // none asked for yet
};

QString errorShown(const QString& text) { return "<font color=red><b>Error: </b></font>" + text.toHtmlEscaped(); }

TEST_F(UsbSession, OfflineTicksTellOnlyTheStateAndTheNormalPanel)
{
    printer->update();
    EXPECT_EQ(shown, "Offline");
    EXPECT_EQ(onlineTicks, 0);
    EXPECT_EQ(panel, tFWUpdateState::None);
    ASSERT_TRUE(goOnline());
    EXPECT_EQ(onlineTicks, 1);
    EXPECT_TRUE(shown.startsWith("Online")) << shown.toStdString();
}

TEST_F(UsbSession, ComingOnlineAsksForStatusAndIdentityThenPollsEveryFiveSeconds)
{
    ASSERT_TRUE(goOnline());
    EXPECT_EQ(sentLines(), QList<QByteArray>({"M105", "M1003", "M1004", "M1001"}));
    printer->update();
    EXPECT_EQ(sentLines().size(), 4) << "no second query before 5 s";
    printer->mStatusClock = 4.999f;
    QThread::msleep(5);
    printer->update();
    EXPECT_EQ(sentLines().size(), 5);
    EXPECT_EQ(sentLines().last(), "M105");
    // A long stall gives one query, and the clock starts over.
    printer->mStatusClock = 12;
    printer->update();
    EXPECT_EQ(sentLines().size(), 6);
    EXPECT_LT(printer->mStatusClock, 0.5f);
}

TEST_F(UsbSession, ReconnectingAsksForTheIdentityAgain)
{
    ASSERT_TRUE(goOnline());
    sentLines();
    printer->mFWVer = 300;
    printer->mHwKind = 2;
    printer->mComThread.setError("Disconnected");
    printer->update();
    EXPECT_EQ(shown, "Disconnected");
    ASSERT_TRUE(waitFor([&] { return printer->online(); }));
    printer->update();
    EXPECT_EQ(printer->mFWVer, 0);
    EXPECT_EQ(printer->mHwKind, 0) << "another printer may be on the port now";
    EXPECT_EQ(sentLines().count("M1003"), 2) << sentLines().join(",").toStdString();
}

TEST_F(UsbSession, ReopenRightAfterComingOnlineAsksTheLostQuestionsAgain)
{
    emu.skipAcks(1); // the first question waits for its answer, so the others are still queued
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(emu.waitForLines(1));
    printer->reconnect(); // a second open request right behind the first
    ASSERT_TRUE(waitFor([&] {
        QMutexLocker lock(&printer->mComThread.mMutex);
        return !printer->mComThread.mReconnect && printer->online();
    }));
    printer->update();
    EXPECT_EQ(sentLines(), QList<QByteArray>({"M105", "M105", "M1003", "M1004", "M1001"}));
}

TEST_F(UsbSession, RepliesSetKindTemperaturesNameAndModule)
{
    ASSERT_TRUE(goOnline());
    sentLines();
    reply("Brakkon version: 1.0.345/7\n");
    EXPECT_EQ(printer->mHwKind, 2);
    EXPECT_EQ(printer->mFWVer2, 345);
    reply("T0:200 T1:190 B:60\n");
    EXPECT_EQ((QList<int> {printer->mTempHead1, printer->mTempHead2, printer->mTempBed}), (QList<int> {200, 190, 60}));
    // A line cut between two ticks is read once, whole.
    reply("T:21");
    EXPECT_EQ(printer->mTempHead1, 200);
    reply("5 B:70\n");
    EXPECT_EQ(printer->mTempHead1, 215);
    EXPECT_EQ(printer->mTempBed, 70);
    reply("model: <i>Orvex</i> & Co\n");
    EXPECT_EQ(printer->mModelName, "<i>Orvex</i> & Co");
    EXPECT_FALSE(printer->mModuleSeen);
    reply("HMI version: 2.1.9/W\n");
    EXPECT_TRUE(printer->mModuleSeen);
}

TEST_F(UsbSession, TranscriptGoesToTheTerminalAsItComes)
{
    QByteArray transcript;
    QObject::connect(
        printer.get(), &cUSBPrinter::transcriptReceived, [&](const QByteArray& text) { transcript += text; });
    ASSERT_TRUE(goOnline());
    sentLines();
    reply("T:215 B:70\n");
    EXPECT_TRUE(transcript.contains("M1003\n")) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains("T:215 B:70\n")) << transcript.toStdString();
}

struct ErrorCase
{
    const char* name;
    const char* error;
    const char* shown;
};

class ErrorText : public UsbSession, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(ErrorText, StateText)
{
    printer->mComThread.setError(GetParam().error);
    printer->update();
    EXPECT_EQ(shown, GetParam().shown);
}

const ErrorCase kErrorCases[] = {
    // The text the main window sets when the device vanishes, in any letter case, is shown as it is.
    {"disconnected", "Disconnected", "Disconnected"},
    {"disconnected_lower_case", "dISCONNECTED", "dISCONNECTED"},
    // With a reason it is an error like any other.
    {"disconnected_with_reason", "Disconnected x", "<font color=red><b>Error: </b></font>Disconnected x"},
    // The printer's own text is never read as markup.
    {"markup_in_error", "Hardware Error: \"<b>!!</b>\"",
        "<font color=red><b>Error: </b></font>Hardware Error: &quot;&lt;b&gt;!!&lt;/b&gt;&quot;"},
};

INSTANTIATE_TEST_SUITE_P(Table, ErrorText, ::testing::ValuesIn(kErrorCases),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return caseName(info.param.name); });

struct HaltCase
{
    const char* name;
    const char* line; // what the printer says as it halts
    bool answerWithPlay; // else with Reconnect
};

class Halted : public UsbSession, public ::testing::WithParamInterface<HaltCase>
{
};

TEST_P(Halted, ErrorStaysUntilTheUserAnswersAndThePrintStaysStopped)
{
    const HaltCase& c = GetParam();
    ASSERT_TRUE(goOnline());
    sentLines();
    ASSERT_TRUE(startStalledPrint(printer.get(), emu));
    emu.send(QByteArray(c.line) + "\n");
    ASSERT_TRUE(waitFor(
        [&] { return printer->comState() == tComState::Error && printer->playState() == tPlayState::Stopped; }));
    // Tick after tick, for longer than a reopen takes: the link stays closed and the error in view.
    // It halted on the second move, which it never answered: the print stopped there.
    const QString expected = errorShown("Hardware Error: \"" + QString(c.line)
        + "\": the print was interrupted at line 2. The printer may still be hot.");
    for (int i = 0; i < 4; ++i) {
        printer->update();
        QThread::msleep(40);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown, expected) << "tick " << i;
    }
    EXPECT_EQ(printer->comState(), tComState::Error);
    EXPECT_EQ(emu.hostDescriptor(), -1);

    emu.setResponder({});
    const int before = emu.lineTexts().size();
    c.answerWithPlay ? printer->bPlayPause() : printer->bReconnect();
    ASSERT_TRUE(waitFor([&] { return printer->online(); }));
    if (c.answerWithPlay) {
        // The print goes on from the line the printer never answered, once the link is open again.
        ASSERT_TRUE(waitFor([&] { return emu.lineTexts().size() >= before + 49; }));
        EXPECT_EQ(emu.lineTexts().mid(before).first(), "G1 X2");
        EXPECT_EQ(emu.lineTexts().last(), "G1 X50");
    } else {
        emu.waitQuiet(60);
        EXPECT_EQ(printer->playState(), tPlayState::Stopped) << "reconnecting does not play on";
    }
    printer->update();
    EXPECT_TRUE(shown.startsWith("Online")) << shown.toStdString();
}

const HaltCase kHaltCases[] = {
    {"heater_error_then_reconnect", "Error: Heater decoupled, printer halted", false},
    {"bang_line_then_play", "!! Heater failure", true},
};

INSTANTIATE_TEST_SUITE_P(Table, Halted, ::testing::ValuesIn(kHaltCases),
    [](const ::testing::TestParamInfo<HaltCase>& info) { return caseName(info.param.name); });

// Where the print stands when the printer restarts: playing, or paused with its hold position.
struct RestartCase
{
    const char* name;
    bool paused;
};

class Restart : public UsbSession, public ::testing::WithParamInterface<RestartCase>
{
};

TEST_P(Restart, IsShownUntilPlayedAndPlayStartsTheProgramFromItsFirstLine)
{
    const RestartCase& c = GetParam();
    printer->update();
    ASSERT_TRUE(waitFor([&] { return printer->online(); }));
    // Many boards restart when their port opens, before they answer anything: that is nothing to tell.
    emu.send("start\n");
    ASSERT_TRUE(waitFor([&] { return printer->mComThread.homeLost(); }));
    ASSERT_TRUE(goOnline());
    sentLines();
    printer->update();
    EXPECT_EQ(shown, "Online");

    ASSERT_TRUE(startStalledPrint(printer.get(), emu));
    if (c.paused) {
        printer->bPlayPause();
        ASSERT_TRUE(printer->paused());
    }
    const int restartedAt = emu.lineTexts().size();
    emu.send("start\n");
    ASSERT_TRUE(waitFor([&] { return printer->playState() == tPlayState::Stopped && !printer->programStarted(); }));
    EXPECT_FALSE(printer->paused()) << "a restarted printer stands nowhere the print left it";
    for (int i = 0; i < 3; ++i) {
        printer->update();
        QThread::msleep(40);
        EXPECT_EQ(shown,
            errorShown("The printer restarted, the print was stopped: the print was interrupted at line 2. The "
                       "printer may still be hot."))
            << "tick " << i;
    }

    // The printer has lost its homing and its heat. The program never homes: Play refuses it until the printer has
    // been homed by hand; then it starts the program again, and nothing from where the print stopped goes out
    // before its first lines.
    emu.setResponder({});
    printer->bPlayPause();
    emu.waitQuiet(100);
    EXPECT_EQ(printer->playState(), tPlayState::Stopped) << "it would print from wherever the head stands";
    printer->bHomeXY();
    printer->bHomeZ();
    // Play asks whether to start over; the answer here is the one that does.
    QObject::connect(printer.get(), &cAbstractPrinter::startOverAsked, printer.get(), [this] { printer->startOver(); });
    printer->bPlayPause();
    ASSERT_TRUE(waitFor([&] { return emu.lineTexts().contains("G1 X50"); }));
    const QList<QByteArray> after = emu.lineTexts().mid(restartedAt);
    QList<QByteArray> moves, expected;
    for (const QByteArray& line : after)
        if (line.startsWith("G1 X"))
            moves << line;
    for (int i = 1; i <= 50; ++i)
        expected << "G1 X" + QByteArray::number(i);
    EXPECT_EQ(moves, expected) << "the program again from its first line, every line once";
    EXPECT_LT(after.indexOf("M110"), after.indexOf("G1 X1"));
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const QByteArray& l) { return l.startsWith("G0 X2"); }))
        << "no return to where the print was paused";
    printer->update();
    EXPECT_TRUE(shown.startsWith("Online")) << shown.toStdString();
}

const RestartCase kRestartCases[] = {
    {"while_printing", false},
    {"while_paused", true},
};

INSTANTIATE_TEST_SUITE_P(Table, Restart, ::testing::ValuesIn(kRestartCases),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return caseName(info.param.name); });

// What was under way when the printer restarted: a Pause whose park waits behind a move the printer has not
// answered, or a Stop whose lines wait behind a heat-up.
struct RestartUnderWayCase
{
    const char* name;
    QByteArray held; // the program line the printer never answers before it restarts
    bool stop; // Stop pressed while it is held, else Pause
    QString shown; // the state label after the restart
};
void PrintTo(const RestartUnderWayCase& c, std::ostream* os) { *os << c.name; }

class RestartUnderWay : public UsbSession, public ::testing::WithParamInterface<RestartUnderWayCase>
{
};

// A restarted printer takes wherever its head stands for its origin: no move of the host's own may reach it
// until the program's start block has homed it again.
TEST_P(RestartUnderWay, NoMoveReachesThePrinterBeforeItIsHomedAgain)
{
    const RestartUnderWayCase& c = GetParam();
    static const QRegularExpression move("^[Gg]0*[0-3](?![0-9])");
    ASSERT_TRUE(goOnline());
    sentLines();
    QByteArray program = "M140 S60\nM104 S210\nG28\nM109 S210\nG1 Z0.3 F600\n";
    for (int i = 1; i <= 20; ++i)
        program += "G1 X" + QByteArray::number(i) + " Y5 E" + QByteArray::number(i) + "\n";
    emu.setResponder([&](const QByteArray& line) { return line == c.held ? QByteArray() : QByteArray("ok\n"); });
    printer->loadGCode(program, "");
    printer->bPlayPause();
    ASSERT_TRUE(waitFor([&] { return emu.lineTexts().contains(c.held); }));
    if (c.stop)
        printer->bStop();
    else
        printer->bPlayPause();

    const int restartedAt = emu.lineTexts().size();
    emu.send("start\n");
    ASSERT_TRUE(waitFor([&] { return !printer->mComThread.printerStop().isEmpty(); }));
    sentLines();
    printer->update();
    EXPECT_EQ(shown, errorShown(c.shown));
    EXPECT_FALSE(printer->paused());

    // Play: the program from its first line, whose G28 homes before any move.
    emu.setResponder({});
    // Play asks whether to start over; the answer here is the one that does.
    QObject::connect(printer.get(), &cAbstractPrinter::startOverAsked, printer.get(), [this] { printer->startOver(); });
    printer->bPlayPause();
    ASSERT_TRUE(waitFor([&] { return emu.lineTexts().contains("G1 X20 Y5 E20"); }));
    const QList<QByteArray> after = emu.lineTexts().mid(restartedAt);
    const int homed = after.indexOf("G28");
    ASSERT_GE(homed, 0);
    // The relative lift aside, the one move a printer not homed since its restart may take.
    const QList<QByteArray> lift {"G91", "G0 Z10 F600", "G90"};
    for (int i = 0; i < homed; ++i) {
        if (after.mid(i, lift.size()) == lift) {
            i += lift.size() - 1;
            continue;
        }
        EXPECT_FALSE(move.match(QString::fromLatin1(after[i])).hasMatch())
            << "before the G28: " << after[i].constData();
    }
    if (c.stop) {
        // Heaters and fan off are safe on any printer: the stop's other lines still go out.
        for (const char* line : {"M104 S0", "M140 S0", "M107"})
            EXPECT_TRUE(after.mid(0, homed).contains(line)) << line;
    }
    printer->update();
    EXPECT_TRUE(shown.startsWith("Online")) << shown.toStdString();
}

const RestartUnderWayCase kRestartUnderWayCases[] = {
    {"pause_waiting_for_its_answer", "G1 X3 Y5 E3", false,
        "The printer restarted, the print was stopped: the print was interrupted at line 8. The printer may still be "
        "hot."},
    {"stop_held_by_M109", "M109 S210", true, "The printer restarted"},
};

INSTANTIATE_TEST_SUITE_P(Table, RestartUnderWay, ::testing::ValuesIn(kRestartUnderWayCases),
    [](const ::testing::TestParamInfo<RestartUnderWayCase>& info) { return caseName(info.param.name); });

// Ten seconds and more without a word: the serial thread's clocks are set back rather than waited out.
void ageSilence(cUSBPrinter& p, qint64 ms)
{
    p.mComThread.mLastHeardMs -= ms;
    p.mComThread.mLastProbeMs -= ms;
}

// 20 moves; the program lines of the record, in order.
QByteArray twentyMoves()
{
    QByteArray text;
    for (int i = 1; i <= 20; ++i)
        text += "G1 X" + QByteArray::number(i) + "\n";
    return text;
}
QList<QByteArray> programLines(const QList<QByteArray>& record)
{
    QList<QByteArray> out;
    for (const QByteArray& line : record)
        if (line.startsWith("G1 X") || line == "M110")
            out << line;
    return out;
}
QList<QByteArray> twentyMovesSent()
{
    QList<QByteArray> lines {"M110"};
    for (int i = 1; i <= 20; ++i)
        lines << "G1 X" + QByteArray::number(i);
    return lines;
}

TEST_F(UsbSession, PrinterSilentForTenSecondsIsAskedAndShownAndReconnectPausesThenPlayResumes)
{
    ASSERT_TRUE(goOnline());
    sentLines();
    // Noise glued before the answer to one line: the "ok" is lost in it, and the printer says no more.
    emu.setResponder(
        [](const QByteArray& line) { return line == "G1 X3" ? QByteArray(64, '~') + "ok\n" : QByteArray("ok\n"); });
    const int before = emu.lineTexts().size();
    printer->loadGCode(stallingProgram(), "");
    printer->bPlayPause();
    ASSERT_TRUE(emu.waitForLines(before + 4));
    emu.waitQuiet(60);
    printer->update();
    EXPECT_EQ(shown, "Online, busy");
    emu.setAutoAck(false); // and nothing more at all
    ageSilence(*printer, 11500);
    ASSERT_TRUE(emu.waitForLines(before + 5));
    printer->update();
    EXPECT_EQ(shown, errorShown("The printer has not answered for 11 s"));
    EXPECT_EQ(emu.lineTexts().last(), "M105") << "the printer is asked whether it is there";

    // Reconnect pauses the print: the printer has the unanswered line, which is not sent again. Play returns to
    // where the print stopped and goes on with the next line.
    emu.setAutoAck(true);
    emu.setResponder({});
    const int opens = printer->mComThread.mOpenCount;
    printer->bReconnect();
    ASSERT_TRUE(waitFor([&] { return printer->mComThread.mOpenCount > opens && printer->paused(); }));
    printer->update();
    EXPECT_EQ(shown, "Online, paused");
    printer->bPlayPause();
    ASSERT_TRUE(waitFor([&] { return emu.lineTexts().contains("G1 X50"); }));
    emu.waitQuiet(60);
    QList<QByteArray> expected {"M110"};
    for (int i = 1; i <= 50; ++i)
        expected << "G1 X" + QByteArray::number(i);
    EXPECT_EQ(programLines(emu.lineTexts().mid(before)), expected) << "every line once";
    printer->update();
    EXPECT_TRUE(shown.startsWith("Online")) << shown.toStdString();
}

struct LostAnswerCase
{
    const char* name;
    QByteArray answer; // what the printer says to the third move instead of "ok"
    bool stop; // the user stops the print while the answer is missing
};

class LostAnswer : public UsbSession, public ::testing::WithParamInterface<LostAnswerCase>
{
};

// The answer to one move is lost in noise. The host asks for the temperatures; the first question goes
// unanswered, so the notice stays and the host asks again; the printer answers the second, which counts for
// the lost answer too, and the stream goes on. Nothing is sent twice; after a stop the link polls again and
// the frame tells what is true.
TEST_P(LostAnswer, TheHostAsksUntilThePrinterAnswersAndGoesOn)
{
    const LostAnswerCase& c = GetParam();
    ASSERT_TRUE(goOnline());
    sentLines();
    auto questions = std::make_shared<std::atomic<int>>(0);
    auto thirdMoves = std::make_shared<std::atomic<int>>(0);
    const QByteArray lost = c.answer;
    emu.setResponder([lost, questions, thirdMoves](const QByteArray& line) {
        if (line == "G1 X3" && ++*thirdMoves == 1)
            return lost;
        if (line == "M105" && ++*questions == 1)
            return QByteArray(); // the first question goes unanswered too
        return QByteArray(line == "M105" ? "ok T:215 B:60\n" : "ok\n");
    });
    const int before = emu.lineTexts().size();
    printer->loadGCode(twentyMoves(), "");
    printer->bPlayPause();
    ASSERT_TRUE(emu.waitForLines(before + 4));
    emu.waitQuiet(60);
    if (c.stop) {
        printer->bStop();
        emu.waitQuiet(60);
    }
    printer->update();
    EXPECT_EQ(shown, "Online, busy");

    ageSilence(*printer, 10500);
    ASSERT_TRUE(emu.waitForLines(before + 5));
    emu.waitQuiet(60);
    printer->update();
    EXPECT_EQ(shown, errorShown("The printer has not answered for 10 s")) << "no answer: the notice stays";
    EXPECT_EQ(emu.lineTexts().size(), before + 5);
    ageSilence(*printer, 10500);

    if (!c.stop) {
        ASSERT_TRUE(emu.waitForLines(before + 23));
        EXPECT_EQ(programLines(emu.lineTexts().mid(before)), twentyMovesSent());
        EXPECT_EQ(emu.lineTexts().mid(before + 4, 2), (QList<QByteArray> {"M105", "M105"}));
        EXPECT_TRUE(waitFor([&] { return printer->playState() == tPlayState::Stopped; }));
    } else {
        // The park, the heaters and the fan off, and the temperature poll go out once the printer has answered.
        ASSERT_TRUE(emu.waitForLines(before + 13));
        EXPECT_EQ(emu.lineTexts().mid(before + 6, 7),
            (QList<QByteArray> {"G91", "G0 Z10 F600", "G90", "G0 X0 Y100 F9000", "M104 S0", "M140 S0", "M107"}));
        printer->mStatusClock = 5;
        printer->update();
        ASSERT_TRUE(waitFor([&] { return emu.lineTexts().size() >= before + 14; }));
        EXPECT_EQ(emu.lineTexts().last(), "M105");
        // Play starts the print again, from its first line.
        printer->bPlayPause();
        ASSERT_TRUE(emu.waitForLines(before + 35)) << emu.lineTexts().mid(before).join(",").toStdString();
        EXPECT_EQ(programLines(emu.lineTexts().mid(before + 14)), twentyMovesSent());
    }
    sentLines();
    printer->update();
    EXPECT_EQ(printer->mTempHead1, 215) << "the answer to the question was read";
    EXPECT_EQ(shown, "Online");
}

const LostAnswerCase kLostAnswerCases[] = {
    // 64 bytes of noise glued before the "ok".
    {"noise_before_ok", QByteArray(64, '~') + "ok\n", false},
    // 200 random bytes and no "ok" at all.
    {"random_bytes", seededNoise(200, 73) + "\n", false},
    // Stopped while the answer is missing: the frame must not read "Online" with nothing going out.
    {"noise_then_stop", QByteArray(64, '~') + "ok\n", true},
};

INSTANTIATE_TEST_SUITE_P(Table, LostAnswer, ::testing::ValuesIn(kLostAnswerCases),
    [](const ::testing::TestParamInfo<LostAnswerCase>& info) { return caseName(info.param.name); });

struct OpenFrameCase
{
    const char* name;
    QByteArray line; // a line from the printer with an "@" and no "#" after it
    QByteArray shown; // what the terminal shows of it
};

class OpenFrame : public UsbSession, public ::testing::WithParamInterface<OpenFrameCase>
{
};

// An "@" without its "#" opens a frame that nothing closes. Bounded in time or length, the frame goes back
// to the main channel as it came: the "ok" inside it and every later answer count, and the terminal shows
// the text.
TEST_P(OpenFrame, LaterAnswersStillCount)
{
    const OpenFrameCase& c = GetParam();
    QByteArray transcript;
    QObject::connect(
        printer.get(), &cUSBPrinter::transcriptReceived, [&](const QByteArray& text) { transcript += text; });
    ASSERT_TRUE(goOnline());
    sentLines();
    const QByteArray text = c.line;
    emu.setResponder([text](const QByteArray& line) {
        if (line == "G1 X3")
            return text + "ok\n";
        return QByteArray(line == "M105" ? "ok T:215 B:60\n" : "ok\n");
    });
    const int before = emu.lineTexts().size();
    printer->loadGCode(twentyMoves(), "");
    printer->bPlayPause();
    ASSERT_TRUE(waitFor([&] { return emu.lineTexts().size() >= before + 21; }, 10000));
    EXPECT_EQ(programLines(emu.lineTexts().mid(before)), twentyMovesSent());
    printer->sendCmd("M105");
    sentLines();
    ASSERT_TRUE(waitFor([&] {
        printer->update();
        return printer->mTempHead1 == 215;
    }));
    EXPECT_TRUE(transcript.contains(c.shown)) << transcript.left(300).toStdString();
    EXPECT_TRUE(transcript.contains("M105\nok T:215 B:60\n"));
}

const OpenFrameCase kOpenFrameCases[] = {
    // An address in the firmware's greeting: the frame ends after 2 s without its "#".
    {"address_in_text", "echo:firmware by support@example.invalid\n", "echo:firmware by support@example.invalid\nok\n"},
    // 5000 bytes after an "@": the frame ends at 4 KiB, at once.
    {"long_open_frame", "@" + QByteArray(5000, 'x') + "\n", "@" + QByteArray(5000, 'x') + "\nok\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, OpenFrame, ::testing::ValuesIn(kOpenFrameCases),
    [](const ::testing::TestParamInfo<OpenFrameCase>& info) { return caseName(info.param.name); });

TEST_F(UsbSession, FirmwareUpdateDuringAPrintIsRefusedWithAMessage)
{
    ASSERT_TRUE(goOnline());
    sentLines();
    ASSERT_TRUE(startStalledPrint(printer.get(), emu));
    const int before = emu.lineTexts().size();
    printer->bUpdateOrvexFirmWare();
    printer->bUpdateESP8266Firmware();
    const QString refusal = "|There's an ongoing print job. Stop it first If you want to update the firmware!";
    EXPECT_EQ(messages, QStringList({refusal, refusal}));
    EXPECT_EQ(printer->mFWUpdateState, tFWUpdateState::None);
    emu.waitQuiet(60);
    EXPECT_EQ(emu.lineTexts().size(), before) << "nothing is sent to the printer";
}

TEST_F(UsbSession, ModuleLinesWithALineBreakAreRefusedWithAMessage)
{
    ASSERT_TRUE(goOnline());
    const int before = sentLines().size();
    printer->joinNetwork("home\nM18", "secret");
    printer->setModuleName("a\rb");
    const QString refusal = "WiFi|The network name and the password cannot contain a line break. Nothing was sent.";
    EXPECT_EQ(messages, QStringList({refusal, refusal}));
    printer->joinNetwork("home", "secret");
    ASSERT_TRUE(emu.waitForLines(before + 1));
    EXPECT_EQ(sentLines().mid(before), QList<QByteArray>({"M7001 \"home,secret\""}));
}

TEST_F(UsbSession, BootLoaderPortQueuesNothing)
{
    printer->initialize(2, emu.path(), 0x03EB, 0x6124, "1-2");
    printer->sendCmd("G28");
    printer->sendPrgStartCmd();
    EXPECT_EQ(printer->mComThread.mMainTx.size(), 0);
    EXPECT_EQ(frameTitle(*printer, ""), "<b>Orvex (FW update mode)</b> on " + emu.path());
}

TEST_F(UsbSession, SendAloneNeedsAnIdleOnlineLink)
{
    EXPECT_FALSE(printer->sendAlone("M115")) << "offline";
    ASSERT_TRUE(goOnline());
    sentLines();
    printer->mComThread.mMainRx.fetchAll();
    printer->sendCmd("M105"); // waiting in the queue
    EXPECT_FALSE(printer->sendAlone("M115"));
    sentLines();
    printer->mComThread.mMainRx.fetchAll();
    ASSERT_TRUE(printer->sendAlone("M115"));
    EXPECT_EQ(sentLines().last(), "M115");
    EXPECT_TRUE(printer->mComThread.mMainRx.fetchAll().startsWith("M115\nok\n"));
}

// A process that ends by exit() runs its exit handler: every printer that may be hot gets its heater and fan
// lines straight to its port, past anything in flight, and the serial thread writes nothing after them.
struct ExitCase
{
    const char* name;
    QByteArray program; // played, with the line `held` left unanswered; empty: no print
    QByteArray held;
    QByteArray byHand; // a line sent from the frame, answered; empty: none
    bool closed; // the link closed before the end
    QList<QByteArray> expected; // what the printer gets at the end
    QString logged; // the log line after "<port>: the host is ending; "; empty: none
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

const QByteArray kHeatingProgram = "M140 S60\nM104 S210\nM109 S210\nG1 X1\nG1 X2\nG1 X3\n";
const QString kSentAtEnd = "the heaters and the fan were sent their off commands without waiting for answers (%1); "
                           "they take effect once the printer has done the line it holds.";

const ExitCase kExitCases[] = {
    // Nothing heats and nothing prints: the printer is left alone.
    {"idle", "", "", "", false, {}, ""},
    // A heat-up from the frame, no print.
    {"heated_by_hand", "", "", "M104 S200", false, {"M104 S0", "M140 S0", "M107"},
        kSentAtEnd.arg("M104 S0; M140 S0; M107")},
    // A print that waits for its head: M108 ends the wait first.
    {"held_heat_up", kHeatingProgram, "M109 S210", "", false, {"M108", "M104 S0", "M140 S0", "M107"},
        kSentAtEnd.arg("M108; M104 S0; M140 S0; M107")},
    // A print on a move the printer has not answered yet: no wait to end.
    {"mid_print", kHeatingProgram, "G1 X2", "", false, {"M104 S0", "M140 S0", "M107"},
        kSentAtEnd.arg("M104 S0; M140 S0; M107")},
    // A print whose link closed: nothing can reach the printer, and the log says so.
    {"link_closed", kHeatingProgram, "G1 X2", "", true, {},
        "the heaters and the fan could not be sent their off commands (M104 S0; M140 S0; M107). The printer may "
        "stay hot."},
};

class EndOfProcess : public UsbSessionTest, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(EndOfProcess, ThePrinterThatMayBeHotGetsItsHeaterAndFanLines)
{
    const ExitCase& c = GetParam();
    emu.setResponder([held = c.held](const QByteArray& line) { return line == held ? QByteArray() : "ok\n"; });
    ASSERT_TRUE(goOnline());
    if (!c.byHand.isEmpty()) {
        printer->sendCmd(QString::fromLatin1(c.byHand));
        ASSERT_TRUE(emu.waitForLines(emu.lineTexts().size() + 1));
    }
    if (!c.program.isEmpty()) {
        printer->loadGCode(c.program, "");
        printer->prgPlayPause();
        ASSERT_TRUE(waitFor([&] { return emu.lineTexts().contains(c.held); }));
    }
    if (c.closed) {
        printer->mComThread.close();
        ASSERT_TRUE(waitFor([&] { return printer->comState() == tComState::Offline; }));
    }
    emu.waitQuiet(100);
    const int before = emu.lineTexts().size();

    LogCapture log;
    letGoOfAllNow();
    emu.waitQuiet(200);
    EXPECT_EQ(emu.lineTexts().mid(before), c.expected);
    const QStringList told = log.lines().filter("the host is ending");
    if (c.logged.isEmpty())
        EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    else
        EXPECT_EQ(told, QStringList {"zv.host.serial warning: " + emu.path() + ": the host is ending; " + c.logged});

    if (c.expected.isEmpty())
        return;
    // Whatever the printer answers now, the link sends nothing after those lines.
    emu.send("ok\nok\nok\nok\nok\n");
    printer->sendCmd("M105");
    emu.waitQuiet(300);
    EXPECT_EQ(emu.lineTexts().mid(before), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, EndOfProcess, ::testing::ValuesIn(kExitCases),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// What a fault handler would send the printer follows the lines as they go out: a heater line raises the heat
// before the printer can act on it, a held heat wait asks for M108 first, and the printer's tick lowers the heat
// once nothing may be hot any more.
struct FaultSlotCase
{
    const char* name;
    QList<QByteArray> byHand; // sent one after the other, each answered unless it is `held`
    QByteArray held;
    bool hot;
    bool heatWait;
};
const FaultSlotCase kFaultSlotCases[] = {
    {"idle", {"M105"}, "", false, false},
    {"heater_on", {"M104 S200"}, "", true, false},
    {"heater_on_then_off", {"M140 S60", "M140 S0"}, "", false, false},
    {"held_heat_wait", {"M190 S60"}, "M190 S60", true, true},
    // A line the printer holds that is no heat wait: no M108.
    {"held_dwell_after_heat", {"M104 S200", "G4 S60"}, "G4 S60", true, false},
};

class FaultSlot : public UsbSessionTest, public ::testing::WithParamInterface<FaultSlotCase>
{
};

TEST_P(FaultSlot, FollowsTheHeatAndTheHeatWaitAsTheLinesGoOut)
{
    const FaultSlotCase& c = GetParam();
    emu.setResponder([held = c.held](const QByteArray& line) { return line == held ? QByteArray() : "ok\n"; });
    ASSERT_TRUE(goOnline());
    for (const QByteArray& line : c.byHand) {
        printer->sendCmd(QString::fromLatin1(line));
        ASSERT_TRUE(waitFor([&] { return emu.lineTexts().contains(line); }));
    }
    if (c.held.isEmpty())
        sentLines();
    ASSERT_TRUE(waitFor([&] { return printer->mComThread.mMainPending == (c.held.isEmpty() ? 0 : 1); }));
    // The serial thread has cleared a heat wait once its answer came, within a cycle.
    waitFor([&] { return printer->mComThread.letGoSlot().heatWait() == c.heatWait; });
    printer->update();
    EXPECT_EQ(printer->mComThread.letGoSlot().hot(), c.hot);
    EXPECT_EQ(printer->mComThread.letGoSlot().heatWait(), c.heatWait);
}

INSTANTIATE_TEST_SUITE_P(Table, FaultSlot, ::testing::ValuesIn(kFaultSlotCases),
    [](const ::testing::TestParamInfo<FaultSlotCase>& info) { return std::string(info.param.name); });

TEST(FaultSlotHeat, AHeaterLineGoingOutWhileThePrinterIsFoundColdKeepsItHot)
{
    LetGoSlot& slot = claimLetGoSlot();
    const unsigned ticket = slot.hotTicket(); // the printer's check begins: cold
    slot.raiseHot(); // meanwhile the serial thread sends a heater line
    slot.lowerHot(ticket); // the check ends: cold, as it found
    EXPECT_TRUE(slot.hot());
    slot.lowerHot(slot.hotTicket());
    EXPECT_FALSE(slot.hot());
    releaseLetGoSlot(slot);
}

} // namespace
