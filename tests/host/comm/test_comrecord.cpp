// The connection record: its byte queues, the acknowledgement rules and the frame split.
#include "tests/host/comm/testprinter.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

namespace {

TEST(ComBuf, AppendLineAndFetch)
{
    RecordPrinter printer;
    cComBuf& q = printer.mLink.mMainTx;
    q.appendLine("G28");
    q.appendLine("G1 X1\n");
    q.appendLine("");
    EXPECT_EQ(q.fetchAll(), "G28\nG1 X1\n");
    EXPECT_TRUE(q.fetch(0).isNull());
    q.append("0123456789");
    EXPECT_EQ(q.fetch(1024), "0123456789");
    EXPECT_EQ(q.size(), 0);
}

TEST(ComBuf, FetchLineTakesWholeLinesOnly)
{
    RecordPrinter printer;
    cComBuf& q = printer.mLink.mMainTx;
    q.append("M105\nG1 X1\n");
    EXPECT_EQ(q.fetchLine('\n'), "M105\n");
    EXPECT_EQ(q.fetchAll(), "G1 X1\n");

    // A line of blanks is taken but comes back empty; the next line stays.
    q.append("   \nM105\n");
    const QByteArray blank = q.fetchLine('\n');
    EXPECT_TRUE(blank.isEmpty());
    EXPECT_FALSE(blank.isNull());
    EXPECT_EQ(q.fetchAll(), "M105\n");

    // No line end yet: nothing is taken.
    q.append("M105");
    EXPECT_TRUE(q.fetchLine('\n').isEmpty());
    EXPECT_EQ(q.fetchAll(), "M105");
}

struct AckCase
{
    const char* name;
    int pendingBefore;
    QList<QByteArray> reads; // each one batch as the link reads it
    int pendingAfter;
    tComState state;
    const char* errorText;
    const char* frameText;
    bool playbackStopped;
    const char* stop = ""; // what the printer's stop holds for the frame
};

// A line of n bytes beginning with head, without its line feed.
QByteArray longLine(const QByteArray& head, int n) { return head + QByteArray(n - head.size(), 'x'); }

class ProcessAck : public ::testing::TestWithParam<AckCase>
{
};

TEST_P(ProcessAck, Rules)
{
    const AckCase& c = GetParam();
    RecordPrinter printer;
    cAbstractCom& com = printer.mLink;
    printer.setProgram("G1 X1\nG1 X2\n");
    printer.mPlayState = tPlayState::Playing;
    com.mComState = tComState::Online;
    com.mMainPending = c.pendingBefore;
    com.mMaxLine = kMaxReplyLine; // as a USB printer's link has it
    for (const QByteArray& read : c.reads)
        com.dispatchReceived(read);
    EXPECT_EQ(com.mMainPending, c.pendingAfter);
    EXPECT_EQ(com.mComState, c.state);
    EXPECT_EQ(com.errorText(), c.errorText);
    EXPECT_EQ(com.mFrameRx.fetchAll(), c.frameText);
    EXPECT_EQ(printer.playState(), c.playbackStopped ? tPlayState::Stopped : tPlayState::Playing);
    EXPECT_EQ(com.printerStop(), c.stop);
    // The main transcript never holds frame bytes.
    EXPECT_FALSE(com.mMainRx.fetchAll().contains(c.frameText[0] ? c.frameText : "@"));
}

const AckCase kAckCases[] = {
    // Each of the three spellings releases one line.
    {"ok_OK_okay", 3, {"ok\nOK\nokay\n"}, 0, tComState::Online, "", "", false},
    // Acknowledgements beyond the lines sent never go below zero.
    {"two_oks_one_pending", 1, {"ok\nok\n"}, 0, tComState::Online, "", "", false},
    // An acknowledgement followed by text still counts.
    {"ok_with_text", 1, {"ok T:200.0 /200.0\n"}, 0, tComState::Online, "", "", false},
    // A hardware error: state Error with the whole line quoted, the count unchanged.
    // It stays held for the frame as the printer's stop.
    {"error_heater", 1, {"error: heater\n"}, 1, tComState::Error, "Hardware Error: \"error: heater\"", "", false,
        "Hardware Error: \"error: heater\""},
    {"ERROR_caps", 1, {"ERROR: Thermal runaway\n"}, 1, tComState::Error, "Hardware Error: \"ERROR: Thermal runaway\"", "", false,
        "Hardware Error: \"ERROR: Thermal runaway\""},
    {"bang_bang", 0, {"!! kill\n"}, 0, tComState::Error, "Hardware Error: \"!! kill\"", "", false, "Hardware Error: \"!! kill\""},
    // A restart clears both counts, stops playback and drops the rest of its batch; stopping a print, it
    // is held for the frame.
    {"ok_start_ok", 2, {"ok\nstart\nok\n"}, 0, tComState::Online, "", "", true, "The printer restarted, the print was stopped"},
    // "start" followed by a carriage return is no restart.
    {"start_cr", 1, {"start\r\n"}, 1, tComState::Online, "", "", false},
    // An "ok" split over two reads counts once.
    {"ok_split", 2, {"o", "k\n"}, 1, tComState::Online, "", "", false},
    // A line without its line feed waits.
    {"no_line_feed", 1, {"ok"}, 1, tComState::Online, "", "", false},
    // An acknowledgement followed by a frame in the same read.
    {"ok_then_frame", 1, {"ok\n@xy#"}, 0, tComState::Online, "", "xy", false},
    // A frame spanning two reads; nothing reaches the main channel.
    {"frame_split", 1, {"@ab", "c#"}, 1, tComState::Online, "", "abc", false},
    // A line of the longest length is read; a longer one is dropped whole, in one read or in pieces,
    // whatever it begins with, and the line after it counts.
    {"longest_ok_counts", 1, {longLine("ok", kMaxReplyLine) + "\n"}, 0, tComState::Online, "", "", false},
    {"overlong_ok_dropped", 1, {longLine("ok", kMaxReplyLine + 1) + "\n"}, 1, tComState::Online, "", "", false},
    {"overlong_in_pieces_then_ok", 2, {longLine("ok", 40000), longLine("", 40000), "x\nok\n"}, 1, tComState::Online, "", "",
        false},
    {"overlong_error_dropped", 1, {longLine("error:", 70000) + "\nstar", "t\n"}, 0, tComState::Online, "", "", true,
        "The printer restarted, the print was stopped"},
};

INSTANTIATE_TEST_SUITE_P(Table, ProcessAck, ::testing::ValuesIn(kAckCases),
    [](const ::testing::TestParamInfo<AckCase>& info) { return caseName(info.param.name); });

TEST(ProcessAck, FrameAcknowledgementReleasesAFrame)
{
    RecordPrinter printer;
    cAbstractCom& com = printer.mLink;
    com.mFramePending = 1;
    com.mMainPending = 1;
    com.dispatchReceived("@ok\n#");
    EXPECT_EQ(com.mFramePending, 0);
    EXPECT_EQ(com.mMainPending, 1);
    EXPECT_EQ(com.mFrameRx.fetchAll(), "ok\n");
    EXPECT_TRUE(com.mMainRx.fetchAll().isEmpty());
}

TEST(ProcessAck, ErrorTextStopsAtNul)
{
    RecordPrinter printer;
    cAbstractCom& com = printer.mLink;
    com.dispatchReceived(QByteArray("error: a\0b\n", 11));
    EXPECT_EQ(com.errorText(), "Hardware Error: \"error: a\"");
}

// Nothing in this system sends frames: an "@" the printer sends opens one that may never close. Up to
// kMaxFrameBytes it is held as a frame; one byte more and it goes to the main channel as it came, "@"
// included, and the "ok" after it counts.
TEST(ProcessAck, OpenFrameReturnsToTheMainChannelPastItsLongestLength)
{
    RecordPrinter printer;
    cAbstractCom& com = printer.mLink;
    com.mMaxLine = kMaxReplyLine;
    com.mMainPending = 2;
    const QByteArray longest(kMaxFrameBytes - 1, 'a');
    com.dispatchReceived("@" + longest);
    com.dispatchReceived("b#");
    EXPECT_EQ(com.mFrameRx.fetchAll(), longest + "b") << "a frame of the longest length is a frame";
    com.dispatchReceived("echo: support@" + longest);
    EXPECT_EQ(com.mMainRx.fetchAll(), "echo: support");
    com.dispatchReceived("bc\nok\n");
    EXPECT_EQ(com.mMainRx.fetchAll(), "@" + longest + "bc\nok\n");
    EXPECT_TRUE(com.mFrameRx.fetchAll().isEmpty());
    EXPECT_EQ(com.mMainPending, 1);
    com.dispatchReceived("ok\n");
    EXPECT_EQ(com.mMainPending, 0) << "the receiver is on the main channel again";
}

} // namespace
