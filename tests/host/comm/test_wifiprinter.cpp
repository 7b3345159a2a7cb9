// The network printer without a window, against a loopback fake printer: the handshake, the state poll,
// the command queue, the user's commands over a lost connection, the upload to the stick and printing from
// the stick. What the user must read arrives as userMessage and is recorded as "title / text".
#include "tests/host/comm/testprinter.h"
#include "tests/host/comm/wifisession.h"

#include <QLoggingCategory>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class WifiPrinter : public ::testing::Test, protected WifiSession
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fake.listening());
        QObject::connect(printer.get(), &cWifiPrinter::userMessage,
            [this](PrinterMessageKind, const QString& title, const QString& text) { boxes << title + " / " + text; });
        QObject::connect(printer.get(), &cWifiPrinter::progressChanged, [this](int minimum, int maximum, int value) {
            progress = {minimum, maximum, value};
        });
    }
    void TearDown() override { printer.reset(); }

    // Online and polled, then an upload of a file larger than a few blocks, until its first block arrived.
    void startLargeUpload(char fill)
    {
        ASSERT_TRUE(goOnline());
        ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
        printer->uploadFile(writeFile(QByteArray(200000, fill)));
        ASSERT_TRUE(tickUntilFirstBlock());
    }

    QStringList boxes;
    struct
    {
        int minimum = -1, maximum = -1, value = -1;
    } progress;
};

// ---- Handshake ----

struct HandshakeCase
{
    const char* name;
    QByteArray orvex; // the answer to "#ORVEX"
    QByteArray hwType; // the answer to "#HWTYPE"
    QString model;
    int hwKind;
};
void PrintTo(const HandshakeCase& c, std::ostream* os) { *os << c.name; }

class WifiHandshake : public WifiPrinter, public ::testing::WithParamInterface<HandshakeCase>
{
};

TEST_P(WifiHandshake, WaitsASecondThenAsksNameAndKind)
{
    const HandshakeCase& c = GetParam();
    fake.answer = [&](const QByteArray& line) -> QByteArray {
        if (line == "#ORVEX") {
            // The name's line arrives in two pieces; the second one comes later than a poll interval.
            QTimer::singleShot(250, &fake, [&] { fake.send(c.orvex.mid(3)); });
            return c.orvex.left(3);
        }
        if (line == "#HWTYPE")
            return c.hwType;
        return fake.defaultAnswer(line);
    };
    ASSERT_TRUE(goOnline());
    ASSERT_GE(fake.lines.size(), 2);
    EXPECT_EQ(fake.lines[0], "#ORVEX");
    EXPECT_EQ(fake.lines[1], "#HWTYPE");
    EXPECT_GE(fake.lineTimes[0], 950) << "the printer is given a second after the connection";
    EXPECT_EQ(printer->mModelName, c.model);
    EXPECT_EQ(printer->mHwKind, c.hwKind);
    EXPECT_EQ(progress.maximum, 100);
    EXPECT_EQ(progress.value, 0) << "the bar starts again at a new connection";
}

INSTANTIATE_TEST_SUITE_P(Answers, WifiHandshake,
    ::testing::Values(
        // The model's prefix is cut; kinds 1 and 2 are one head.
        HandshakeCase {"prefix_cut", "OX_Lab\n", "1\n", "Lab", 1},
        // The prefix in other letter case is part of the name; the first number decides the kind.
        HandshakeCase {"other_case_kept", "ox_Lab\n", "abc\n4\n", "ox_Lab", 2},
        // An unknown kind is 0; the name is kept as it came.
        HandshakeCase {"markup_kept", "OX_<i>Lab</i>\n", "5\n", "<i>Lab</i>", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WifiPrinter, NoTickRunsTheEventLoop)
{
    // The waits of a session (the pause after connecting, the handshake's questions, the error query) are
    // states that later ticks read: nothing posted to the event loop is delivered inside a tick, where the host's
    // timer would call the printers again or close one under its own tick.
    fake.stateRow = "200,0,0,0,60,0,0,0,1,0,1,0";
    fake.replies["#GETERROR"] = "3\n";
    bool inTick = false;
    int delivered = 0, insideTick = 0;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ++delivered;
        insideTick += inTick;
    });
    probe.start();
    for (int i = 0; i < 400 && printer->printerErrorCode() != 3; ++i) {
        inTick = true;
        printer->update();
        inTick = false;
        pump(20);
    }
    EXPECT_EQ(printer->mModelName, "Lab");
    EXPECT_EQ(printer->printerErrorCode(), 3);
    EXPECT_GT(delivered, 0);
    EXPECT_EQ(insideTick, 0);
}

// ---- State poll ----

struct PollCase
{
    const char* name;
    QList<QByteArray> pieces; // the answer, sent a few ticks apart
    int head1, head2, bed, progressBar;
    WifiPrinterState state;
    int stick, printMode;
    float head1Target, head2Target, bedTarget;
};
void PrintTo(const PollCase& c, std::ostream* os) { *os << c.name; }

class WifiPoll : public WifiPrinter, public ::testing::WithParamInterface<PollCase>
{
};

TEST_P(WifiPoll, StoresTheRowAndCountsThePollDone)
{
    const PollCase& c = GetParam();
    ASSERT_TRUE(goOnline());
    fake.answer = [&](const QByteArray& line) -> QByteArray {
        if (line != "#GETSTATE")
            return fake.defaultAnswer(line);
        for (int i = 1; i < c.pieces.size(); ++i)
            QTimer::singleShot(300 * i, &fake, [&, i] { fake.send(c.pieces[i]); });
        return c.pieces[0];
    };
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    EXPECT_TRUE(printer->online()) << "the poll must not time out";
    EXPECT_EQ(printer->mTempHead1, c.head1);
    EXPECT_EQ(printer->mTempHead2, c.head2);
    EXPECT_EQ(printer->mTempBed, c.bed);
    EXPECT_EQ(printer->mPrinterState, c.state);
    EXPECT_EQ(printer->mStickPresent, c.stick);
    EXPECT_EQ(printer->mPrintMode, c.printMode);
    const PrinterSimView sim = printer->simView();
    EXPECT_EQ(sim.headTemp, c.head1Target);
    EXPECT_EQ(sim.head2Temp, c.head2Target);
    EXPECT_EQ(sim.bedTemp, c.bedTarget);
    EXPECT_EQ(progress.maximum, 100);
    EXPECT_EQ(progress.value, c.progressBar);
}

INSTANTIATE_TEST_SUITE_P(Rows, WifiPoll,
    ::testing::Values(
        // Idle, stick present, nothing heating.
        PollCase {"nine", {"25,0,22,0,0,0,1,0,0\n"}, 25, 0, 22, 0, WifiPrinterState::Idle, 1, 0, 0, 0, 0},
        // A row split over two ticks is joined.
        PollCase {"split", {"25,0,22,", "0,0,0,1,0,0\n"}, 25, 0, 22, 0, WifiPrinterState::Idle, 1, 0, 0, 0, 0},
        // Two heads printing at 99.9 %: the bar shows 99; the targets reach the simulator.
        PollCase {"twelve", {"215,210,190,200,60,61,999,1,1,0,0,5\n"}, 215, 190, 60, 99, WifiPrinterState::Printing, 1,
            5, 210, 200, 61},
        // Done: 100 %.
        PollCase {"full", {"30,0,30,0,1000,0,1,0,0\n"}, 30, 0, 30, 100, WifiPrinterState::Idle, 1, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WifiPrinter, EightNumbersAreNoRowAndThePollTimesOutAfterSixSeconds)
{
    ASSERT_TRUE(goOnline());
    fake.stateRow = "1,2,3,4,5,6,7,8";
    QElapsedTimer sent;
    while (fake.linesStartingWith("#GETSTATE").isEmpty())
        tick();
    sent.start();
    while (printer->online() && sent.elapsed() < 9000)
        tick();
    EXPECT_FALSE(printer->online()) << "the connection is closed at the time-out";
    EXPECT_GE(sent.elapsed(), 4900);
    EXPECT_EQ(printer->mTempHead1, 0);
    // The next ticks reconnect and run the handshake again.
    EXPECT_TRUE(goOnline());
    EXPECT_EQ(fake.connections, 2);
}

// 2000 bytes of noise from a fixed seed without a line feed, whose last "@" has no "#" after it.
QByteArray noiseEndingInAnOpenFrame()
{
    QByteArray noise = seededNoise(2000, 8);
    noise[1900] = '@';
    for (int i = 1901; i < noise.size(); ++i)
        if (noise[i] == '#')
            noise[i] = '~';
    return noise;
}

// A long model name, then one state row after 2000 bytes of noise with an "@" that nothing closes: the
// printer goes on being polled on the same connection (it used to reconnect every 17 s for good, every
// answer lost in the frame the noise opened).
TEST_F(WifiPrinter, NoiseBeforeAStateRowLosesNeitherTheRowNorTheConnection)
{
    const QByteArray model(300, 'M');
    fake.replies["#ORVEX"] = "OX_" + model + "\n";
    int polls = 0;
    fake.answer = [&](const QByteArray& line) {
        if (line == "#GETSTATE" && ++polls == 2)
            return noiseEndingInAnOpenFrame() + "\n31,0,22,0,0,0,1,0,0\n";
        return fake.defaultAnswer(line);
    };
    ASSERT_TRUE(goOnline());
    EXPECT_EQ(printer->mModelName, QString(model));
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE", 2, 60)) << "the row after the noise is read";
    EXPECT_EQ(printer->mTempHead1, 31);
    fake.stateRow = "32,0,22,0,0,0,1,0,0";
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE", 3));
    EXPECT_EQ(printer->mTempHead1, 32);
    EXPECT_EQ(fake.connections, 1);
}

TEST_F(WifiPrinter, AnErrorFlagAsksForTheErrorAndTheNextRowClearsIt)
{
    ASSERT_TRUE(goOnline());
    fake.stateRow = "200,0,0,0,60,0,0,0,1,0,1,0";
    fake.replies["#GETERROR"] = "3\n";
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    EXPECT_EQ(fake.linesStartingWith("#GETERROR").size(), 1);
    EXPECT_EQ(printer->mPrinterError, "3");
    EXPECT_EQ(printer->printerErrorCode(), 3);
    fake.stateRow = "200,0,0,0,60,0,0,0,1,0,2,0";
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE", 2));
    EXPECT_EQ(fake.linesStartingWith("#GETERROR").size(), 1) << "flag 2 asks nothing";
    EXPECT_TRUE(printer->mPrinterError.isEmpty());
    EXPECT_EQ(printer->printerErrorCode(), 0);
}

TEST_F(WifiPrinter, APrintReportedAsksForItsFileOnceUnlessAnErrorIsShown)
{
    ASSERT_TRUE(goOnline());
    // Printing with an error pending: the error is what the user sees, the file is not asked.
    fake.stateRow = "210,210,0,0,60,60,500,1,1,0,1,0";
    fake.replies["#GETERROR"] = "2\n";
    fake.replies["#GETPFILE"] = "part.gco\n";
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE", 2));
    ASSERT_TRUE(tickUntil([&] { return printer->printerErrorCode() == 2; }));
    EXPECT_TRUE(fake.linesStartingWith("#GETPFILE").isEmpty());
    // The error is gone.
    fake.stateRow = "210,210,0,0,60,60,500,1,1,0,0,0";
    ASSERT_TRUE(tickUntilAnswered("#GETPFILE"));
    EXPECT_EQ(printer->mPrintFile, "part.gco");
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE", 5));
    EXPECT_EQ(fake.linesStartingWith("#GETPFILE").size(), 1) << "the name is asked once per print";
}

// ---- Queue ----

TEST_F(WifiPrinter, AQueuedCommandIsNotQueuedTwiceWhateverItsStatus)
{
    for (int status : {0, 1, 2}) {
        printer->mCmdQueue.clear();
        printer->appendToQueueIfNotExists(WC_PAUSE);
        printer->mCmdQueue[0].status = status;
        printer->appendToQueueIfNotExists(WC_PAUSE);
        EXPECT_EQ(printer->mCmdQueue.size(), 1) << "status " << status;
    }
    printer->appendToQueueIfNotExists(WC_RESUME);
    ASSERT_EQ(printer->mCmdQueue.size(), 2);
    EXPECT_EQ(printer->mCmdQueue[1].text, "#RESUME");
    // Offline: everything queued is gone at the next tick.
    fake.closePeer();
    printer->update();
    EXPECT_TRUE(printer->mCmdQueue.isEmpty());
}

TEST_F(WifiPrinter, RepliesEndedWithCrLfReadAsWithLfAlone)
{
    fake.crlf = true;
    fake.replies["#GETERROR"] = "3\n";
    fake.replies["#GETPFILE"] = "part.gco\n";
    ASSERT_TRUE(goOnline());
    EXPECT_EQ(printer->mModelName, "Lab");
    fake.stateRow = "200,0,0,0,60,0,0,1,1,0,1,0";
    ASSERT_TRUE(tickUntil([&] { return !printer->mPrinterError.isEmpty(); }));
    EXPECT_EQ(printer->mPrinterError, "3");
    fake.stateRow = "200,0,0,0,60,0,0,1,1,0,0,0";
    ASSERT_TRUE(tickUntilAnswered("#GETPFILE"));
    EXPECT_EQ(printer->mPrinterState, WifiPrinterState::Printing);
    EXPECT_EQ(printer->mPrintFile, "part.gco");
    printer->bPlayPause();
    printer->bPlayPause();
    int pauses = 0;
    for (const cWCQueueEntry& e : printer->mCmdQueue)
        pauses += e.command == WC_PAUSE;
    EXPECT_EQ(pauses, 1) << "pressing pause twice queues one";
    ASSERT_TRUE(tickUntilAnswered("#PAUSE"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(", ").toStdString();
    // A refusal is still one.
    fake.replies["#RESUME"] = "NO\n";
    printer->mPrinterState = WifiPrinterState::Paused;
    printer->bPlayPause();
    ASSERT_TRUE(tickUntilAnswered("#RESUME"));
    EXPECT_EQ(boxes, QStringList({"Refused by the printer / Cannot resume printing"}));
}

// ---- Commands the user gave, over a lost connection ----

TEST_F(WifiPrinter, ALineTypedWhileOfflineIsRefusedWithAMessage)
{
    printer->sendCmd("M105");
    EXPECT_EQ(boxes, QStringList({"Warning / Not sent to the printer (the printer is not connected):\nM105"}));
    ASSERT_TRUE(goOnline());
    printer->sendCmd("M105");
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(fake.linesStartingWith("M105").size(), 1);
    EXPECT_EQ(boxes.size(), 1);
}

struct ReconnectCase
{
    const char* name;
    QByteArray dropAt; // the command whose arrival makes the fake drop the link (first time only)
    bool printerGone; // the printer does not come back
    bool received; // the user's command reaches the printer after the reconnect
    QString box; // what the user is told; empty: nothing
};
void PrintTo(const ReconnectCase& c, std::ostream* os) { *os << c.name; }

class WifiReconnect : public WifiPrinter, public ::testing::WithParamInterface<ReconnectCase>
{
};

TEST_P(WifiReconnect, AUsersCommandIsSentAfterTheReconnectOrTheUserIsTold)
{
    const ReconnectCase& c = GetParam();
    ASSERT_TRUE(goOnline());
    bool dropped = false;
    fake.answer = [&](const QByteArray& line) -> QByteArray {
        if (dropped || line != c.dropAt)
            return fake.defaultAnswer(line);
        dropped = true;
        // The user set a target while the poll was on its way.
        if (line == "#GETSTATE")
            printer->appendToQueue(WC_BEDON, "#BEDON&60");
        if (c.printerGone)
            fake.stopListening();
        else
            fake.closePeer();
        return {};
    };
    if (c.dropAt != "#GETSTATE")
        printer->appendToQueue(WC_BEDON, "#BEDON&60");
    const auto settled
        = [&] { return !boxes.isEmpty() || (c.received && !fake.linesStartingWith("#BEDON").isEmpty()); };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 25000 && !settled())
        tick(50);
    EXPECT_TRUE(dropped);
    if (c.received) {
        ASSERT_TRUE(tickUntilAnswered("#BEDON"));
        EXPECT_EQ(fake.connections, 2);
    }
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(fake.linesStartingWith("#BEDON").size(), c.received || c.dropAt == "#BEDON&60" ? 1 : 0);
    EXPECT_EQ(boxes, c.box.isEmpty() ? QStringList() : QStringList({c.box}));
}

INSTANTIATE_TEST_SUITE_P(Faults, WifiReconnect,
    ::testing::Values(
        // A poll goes unanswered: the link is made again and the target set meanwhile follows.
        ReconnectCase {"poll_lost", "#GETSTATE", false, true, ""},
        // The printer stays away: the user learns the target was not sent.
        ReconnectCase {"printer_gone", "#GETSTATE", true, false,
            "Warning / Not sent to the printer (the printer is not connected):\n#BEDON&60"},
        // The link goes while the command waits for its answer: whether it was carried out is unknown.
        ReconnectCase {"command_unanswered", "#BEDON&60", false, false,
            "Warning / Sent to the printer, but not answered (the connection was lost before the printer "
            "answered): it may or may not have been carried out:\n#BEDON&60"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WifiPrinter, ACommandQueuedBehindOthersTimesOutFromWhenItWasSent)
{
    ASSERT_TRUE(goOnline());
    // An entry queued long ago, waiting behind another: its six seconds have not started.
    printer->mCmdQueue.clear();
    printer->appendToQueue(WC_PAUSE, "#PAUSE");
    printer->appendToQueue(WC_RESUME, "#RESUME");
    printer->mCmdQueue[1].time -= 60;
    ASSERT_TRUE(tickUntilAnswered("#RESUME"));
    EXPECT_TRUE(printer->online());
    EXPECT_EQ(fake.connections, 1);
}

TEST_F(WifiPrinter, AQuestionBehindBytesThePrinterHasYetToReadTimesOutOnlyAfterThem)
{
    // The printer reads 2.5 kB/s: the lines below take it about 8 s, longer than an answer may take.
    fake.readSlowly(2500);
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    const QByteArray line = "M117 " + QByteArray(94, 'w');
    for (int i = 0; i < 200; ++i)
        printer->sendCmd(line);
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE", 2, 200));
    EXPECT_EQ(fake.linesStartingWith("M117").size(), 200);
    EXPECT_TRUE(printer->online());
    EXPECT_EQ(fake.connections, 1) << "the poll behind the lines was given up while the printer read them";
}

// ---- Upload ----

TEST_F(WifiPrinter, UploadAsksThenSendsRawBlocksOnSeparateTicks)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    QByteArray data;
    for (int i = 0; i < 70000; ++i)
        data.append(char('a' + i % 26));
    data[100] = '\n'; // line ends inside the file are no commands
    QStringList statuses;
    QObject::connect(printer.get(), &cWifiPrinter::uploadStatusChanged, [&](const QString& s) { statuses << s; });
    const QString path = writeFile(data);
    ASSERT_TRUE(printer->uploadAllowed());
    printer->uploadFile(path);
    EXPECT_FALSE(printer->uploadAllowed());
    printer->uploadFile(path);
    EXPECT_EQ(boxes,
        QStringList({"Warning / An upload is already under way. Please wait until it's finished.",
            "Warning / An upload is already under way. Please wait until it's finished."}));
    QList<int> bursts;
    int seen = 0;
    for (int i = 0; i < 40 && printer->uploadRunning(); ++i) {
        tick();
        if (fake.upload.size() != seen)
            bursts << fake.upload.size() - seen;
        seen = fake.upload.size();
    }
    EXPECT_EQ(fake.linesStartingWith("#UFILE"), QList<QByteArray>({"#UFILE&part.gco,70000"}));
    EXPECT_EQ(bursts, QList<int>({32768, 32768, 4464}));
    EXPECT_EQ(fake.upload, data);
    EXPECT_EQ(statuses, QStringList({"Uploading file: part.gco", "File uploaded: part.gco"}));
    EXPECT_EQ(printer->uploadStatus(), "File uploaded: part.gco");
    // Polling resumes behind the file; its first row confirms the file and replaces the uploading state with
    // the printer's own.
    EXPECT_EQ(fake.linesStartingWith("#GETSTATE").size(), 2);
    EXPECT_EQ(printer->mPrinterState, WifiPrinterState::Idle);
}

struct UploadCase
{
    const char* name;
    int size;
    int stick;
    QByteArray ufileAnswer;
    QStringList boxes;
    QString status; // empty: none
    int blocks; // block bytes the fake receives
};
void PrintTo(const UploadCase& c, std::ostream* os) { *os << c.name; }

class WifiUpload : public WifiPrinter, public ::testing::WithParamInterface<UploadCase>
{
};

TEST_P(WifiUpload, EndsAsTheAnswerSays)
{
    const UploadCase& c = GetParam();
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    fake.stateRow = c.stick ? "25,0,22,0,0,0,1,0,0" : "25,0,22,0,0,0,0,0,0";
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE", 2));
    fake.replies["#UFILE&part.gco," + QByteArray::number(c.size)] = c.ufileAnswer;
    printer->uploadFile(writeFile(QByteArray(c.size, 'x')));
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(printer->uploadStatus(), c.status);
    EXPECT_EQ(fake.upload.size(), c.blocks);
    EXPECT_FALSE(printer->uploadRunning());
}

INSTANTIATE_TEST_SUITE_P(Answers, WifiUpload,
    ::testing::Values(
        // One block that is also the last.
        UploadCase {"one_block", 32768, 1, "OK&4096\n", {}, "File uploaded: part.gco", 32768},
        // An empty file asks nothing.
        UploadCase {"empty_file", 0, 1, "OK&4096\n", {}, "", 0},
        // No stick: refused.
        UploadCase {"no_stick", 100, 0, "OK&4096\n", {"Warning / Pendrive not present!"}, "", 0},
        // The printer is busy.
        UploadCase {"busy", 100, 1, "busy\n", {"Fatal / The printer is busy!"},
            "Upload failed: part.gco (the printer is busy)", 0},
        // The stick is gone.
        UploadCase {"invalid", 100, 1, "INVALID\n", {"Fatal / Cannot upload file, the pendrive may be removed?"},
            "Upload failed: part.gco (the printer refused it)", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WifiPrinter, AFileNameWithALineBreakIsRefusedAndNothingIsAsked)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    printer->uploadFile(writeFile("G28\n", "a\nb.gco"));
    printer->uploadFile(dir.path() + "/missing.gco");
    for (int i = 0; i < 5; ++i)
        tick();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], "Warning / Cannot upload a file whose name holds a line break or a control character.");
    EXPECT_TRUE(boxes[1].startsWith("Warning / ")) << boxes[1].toStdString();
    EXPECT_TRUE(fake.linesStartingWith("#UFILE").isEmpty());
    EXPECT_FALSE(printer->uploadRunning());
}

// The printer prints from its stick what it was given: a damaged file goes no further than the host.
TEST_F(WifiPrinter, AFileHoldingBinaryDataIsRefusedAndNothingIsAsked)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    fake.stateRow = "25,0,22,0,0,0,1,0,0";
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE", 2));
    const QString path = writeFile(QByteArray("G28\nG1 X1\n") + '\0' + "G1 X2\nM104 S0\n");
    printer->uploadFile(path);
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(boxes,
        QStringList {
            "Warning / \"" + path + "\" holds binary data from line 3: it may be damaged. It was not uploaded."});
    EXPECT_TRUE(fake.linesStartingWith("#UFILE").isEmpty());
    EXPECT_FALSE(printer->uploadRunning());
}

struct InterruptCase
{
    const char* name;
    bool terminal; // typed in the terminal, else queued by a dialog
    const char* command;
};
void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

class WifiUploadInterrupted : public WifiPrinter, public ::testing::WithParamInterface<InterruptCase>
{
};

TEST_P(WifiUploadInterrupted, ACommandGivenDuringTheUploadWaitsForItsEnd)
{
    const InterruptCase& c = GetParam();
    QByteArray data;
    for (int i = 0; i < 200000; ++i)
        data.append(char('A' + i % 61));
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    printer->uploadFile(writeFile(data));
    ASSERT_TRUE(tickUntilFirstBlock());
    if (c.terminal)
        printer->sendCmd(c.command);
    else
        printer->appendToQueue(WC_BEDON, c.command);
    for (int i = 0; i < 80 && printer->uploadRunning(); ++i)
        tick();
    EXPECT_EQ(printer->uploadStatus(), "File uploaded: part.gco");
    ASSERT_TRUE(tickUntilAnswered(c.command));
    EXPECT_EQ(fake.upload.size(), data.size());
    EXPECT_TRUE(fake.upload == data) << "the file on the stick differs from the source";
    // After the file, the command and nothing of the file read as a command.
    const QByteArray ufile = "#UFILE&part.gco," + QByteArray::number(data.size());
    const int at = fake.lines.indexOf(ufile);
    ASSERT_GE(at, 0);
    ASSERT_GT(fake.lines.size(), at + 1);
    EXPECT_EQ(fake.lines[at + 1], c.command);
    for (const QByteArray& line : fake.lines)
        EXPECT_TRUE(line.startsWith('#') || line == c.command) << line.left(40).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sources, WifiUploadInterrupted,
    ::testing::Values(
        // Typed in the terminal, outside the queue.
        InterruptCase {"terminal_line", true, "M105"},
        // Set in the temperature dialog, queued behind the block on its way.
        InterruptCase {"queued_command", false, "#BEDON&60"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WifiPrinter, APrinterThatClosesDuringTheUploadEndsItWithAnError)
{
    ASSERT_NO_FATAL_FAILURE(startLargeUpload('y'));
    fake.closePeer();
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_TRUE(printer->uploadStatus().startsWith("Upload failed: part.gco")) << printer->uploadStatus().toStdString();
    EXPECT_FALSE(printer->uploadRunning());
    EXPECT_NE(printer->mPrinterState, WifiPrinterState::Uploading) << "the buttons must not stay locked";
    EXPECT_LT(fake.upload.size(), 200000);
}

TEST_F(WifiPrinter, ABlockAnsweredBusyStopsTheUpload)
{
    ASSERT_NO_FATAL_FAILURE(startLargeUpload('z'));
    fake.send("BUSY\n");
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_EQ(boxes, QStringList({"Fatal / The printer is busy!"}));
    EXPECT_EQ(printer->uploadStatus(), "Upload failed: part.gco (the printer is busy)");
    EXPECT_LT(fake.upload.size(), 200000);
    EXPECT_TRUE(printer->online());
}

// ---- Log ----

// The lines of the network printer's log category, collected while it lives.
class WifiLogCapture
{
public:
    WifiLogCapture()
    {
        sLines = &lines;
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& m) {
            if (context.category && QByteArray(context.category) == "zv.host.wifi")
                sLines->append(m);
        });
    }
    ~WifiLogCapture()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules({});
    }
    QStringList lines;

private:
    static inline QStringList* sLines = nullptr;
    QtMessageHandler previous;
};

TEST_F(WifiPrinter, NothingIsLoggedPerTickUnlessDebugIsAsked)
{
    WifiLogCapture log;
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE", 3));
    printer->uploadFile(writeFile(QByteArray(40000, 'l')));
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE", 4));
    ASSERT_EQ(fake.upload.size(), 40000);
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
    // A command the printer may not have carried out is told at the default level.
    printer->mCmdQueue.clear();
    printer->appendToQueue(WC_BEDON, "#BEDON&60");
    fake.stopListening();
    for (int i = 0; i < 3; ++i)
        tick();
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith("sent, not answered: ")) << log.lines[0].toStdString();
    const int failures = log.lines.size();
    QLoggingCategory::setFilterRules("zv.host.wifi.debug=true");
    tick();
    EXPECT_GT(log.lines.size(), failures) << "debug shows every tick";
}

// ---- Printing from the stick ----

TEST_F(WifiPrinter, PlayListsTheStickAndPrintsTheChosenFile)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    fake.replies["#PENDLST"] = "F part1.gco,DPRINTS,Fbox.gcode\n";
    int choosers = 0;
    QStringList lists;
    QObject::connect(printer.get(), &cWifiPrinter::stickChooserRequested, [&] { ++choosers; });
    QObject::connect(printer.get(), &cWifiPrinter::stickListReceived, [&](const QString& line) {
        lists << line;
        printer->printFromStick(stickListFiles(line).value(1));
    });
    printer->bPlayPause();
    printer->bPlayPause();
    EXPECT_EQ(choosers, 2) << "each press makes a chooser";
    ASSERT_TRUE(tickUntilAnswered("#UPRINT"));
    EXPECT_EQ(lists, QStringList({"F part1.gco,DPRINTS,Fbox.gcode"}));
    EXPECT_EQ(fake.linesStartingWith("#PENDLST").size(), 1) << "one list is asked";
    EXPECT_EQ(fake.linesStartingWith("#UPRINT"), QList<QByteArray>({"#UPRINT&box.gcode"}));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(WifiPrinter, ABlankStickListTellsTheUser)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    fake.replies["#PENDLST"] = " \n";
    printer->bPlayPause();
    ASSERT_TRUE(tickUntilAnswered("#PENDLST"));
    EXPECT_EQ(boxes, QStringList({"Warning / Thumb drive may not contain any gcode!"}));
    // Without a stick nothing is asked.
    printer->mStickPresent = 0;
    printer->bPlayPause();
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], "Warning / Pendrive not present!");
}

TEST_F(WifiPrinter, PrintModeIsQueuedAndFollowsOnlyTheNextRow)
{
    ASSERT_TRUE(goOnline());
    printer->setPrintMode(5);
    ASSERT_TRUE(tickUntilAnswered("#PRINTMODE"));
    EXPECT_EQ(fake.linesStartingWith("#PRINTMODE"), QList<QByteArray>({"#PRINTMODE&5"}));
    EXPECT_EQ(printer->mPrintMode, 0) << "the mode changes only with a later row";
}

TEST_F(WifiPrinter, StopResetsAPrintAndDoesNothingWhenIdle)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    printer->bStop();
    EXPECT_TRUE(printer->mCmdQueue.isEmpty());
    fake.stateRow = "210,210,60,60,500,1,1,0,0";
    fake.replies["#GETPFILE"] = "part.gco\n";
    ASSERT_TRUE(tickUntilAnswered("#GETPFILE"));
    printer->bStop();
    ASSERT_TRUE(tickUntilAnswered("#RESETPRINT"));
}

} // namespace
