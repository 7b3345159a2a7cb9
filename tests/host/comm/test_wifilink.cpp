// The network printer's link and its reply reading without widgets: state rows, the stick's file list, upload
// blocks, error texts, and the TCP connection against a loopback server.
#include "common/zvsettings.h"
#include "host/comm/cconn.h"
#include "host/comm/usbreplies.h"
#include "host/comm/wifireplies.h"
#include "tests/host/comm/testprinter.h"
#include "tests/host/comm/wififake.h"
#include "tests/testutil.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

#include <vector>

namespace {

// ---- State rows ----

struct RowCase
{
    const char* name;
    QByteArray line;
    int fields;
    std::vector<int> values; // the first values read
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class StateRow : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(StateRow, ReadsNineOrTwelveFields)
{
    const RowCase& c = GetParam();
    const WifiStateRow row = readStateRow(c.line);
    EXPECT_EQ(row.fields, c.fields);
    for (size_t i = 0; i < c.values.size(); ++i)
        EXPECT_EQ(row.v[i], c.values[i]) << "field " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Rows, StateRow,
    ::testing::Values(
        // Idle, stick present, nothing heating.
        RowCase {"nine", "25,0,22,0,0,0,1,0,0", 9, {25, 0, 22, 0, 0, 0, 1, 0, 0}},
        // Two heads, an error pending, print mode Backup.
        RowCase {"twelve", "215,210,190,0,60,60,999,1,1,0,1,5", 12, {215, 210, 190, 0, 60, 60, 999, 1, 1, 0, 1, 5}},
        // One number short of a row.
        RowCase {"eight_numbers", "1,2,3,4,5,6,7,8", 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        // Empty runs read as 0.
        RowCase {"empty_runs", ",,22,,,,1,,", 9, {0, 0, 22, 0, 0, 0, 1, 0, 0}},
        // A row anywhere in the line; the text around it plays no part.
        RowCase {"inside_text", "state: 30,40,50,60,70,1,1,0,0 ok\r", 9, {30, 40, 50, 60, 70, 1, 1, 0, 0}},
        // Ten numbers hold a nine-field row at the left.
        RowCase {"ten_numbers", "1,2,3,4,5,6,7,8,9,10", 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // A run too long for an int reads as 0.
        RowCase {"oversized_run", "99999999999999999999,1,2,3,4,5,6,7,8", 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        // Signs are no digits: the row starts after the minus.
        RowCase {"minus", "-5,1,2,3,4,5,6,7,8", 9, {5, 1, 2, 3, 4, 5, 6, 7, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StateRowLimits, LongLinesWithoutARowAreReadInOnePass)
{
    // A megabyte of digits, and of digits broken by commas every eight runs: both must stay linear.
    const QByteArray digits(1 << 20, '7');
    EXPECT_EQ(readStateRow(digits).fields, 0);
    QByteArray almost;
    while (almost.size() < (1 << 20))
        almost += "123,45,6,7,8,9,10,11x";
    EXPECT_EQ(readStateRow(almost).fields, 0);
}

TEST(ReplyLines, ARowSplitOverTwoReadsIsReadOnce)
{
    cReplyLines reader;
    EXPECT_TRUE(reader.takeBytes("25,0,22,").isEmpty());
    const QVector<QByteArray> lines = reader.takeBytes("0,0,0,1,0,0\nF a.gco");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(readStateRow(lines[0]).fields, 9);
    EXPECT_EQ(reader.tail(), "F a.gco");
}

// ---- Stick list ----

TEST(StickList, KeepsFilesSkipsFoldersAndShortEntries)
{
    EXPECT_EQ(stickListFiles("F part1.gco, DPRINTS, Fbox.gcode,F,X"), QStringList({" part1.gco", "box.gcode"}));
    EXPECT_EQ(stickListFiles("DPRINTS,DOLD"), QStringList());
    EXPECT_EQ(stickListFiles(""), QStringList());
    EXPECT_EQ(stickListFiles("fsmall.gco,Fé.gco"), QStringList({"é.gco"})) << "only a capital F names a file";
}

// ---- Discovery ----

TEST(Discovery, TellsAnswersFromTheOwnQueryAndNoise)
{
    EXPECT_EQ(judgeDiscoveryDatagram(QByteArray(kDiscoveryQuery)), DiscoveryReply::OwnQuery);
    EXPECT_EQ(judgeDiscoveryDatagram(" Orvex_A\r\n"), DiscoveryReply::Printer);
    EXPECT_EQ(judgeDiscoveryDatagram("OX_Lab"), DiscoveryReply::Printer);
    EXPECT_EQ(judgeDiscoveryDatagram("orvex_A"), DiscoveryReply::Unknown) << "the prefix's case counts";
    EXPECT_EQ(judgeDiscoveryDatagram(""), DiscoveryReply::Unknown);
    EXPECT_EQ(judgeDiscoveryDatagram(QByteArray("Orvex_\0x", 8)), DiscoveryReply::Printer);
}

// ---- Upload blocks ----

struct BlockCase
{
    const char* name;
    int size;
    int blockSize;
    std::vector<int> blocks;
    int chunks;
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class UploadBlocks : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(UploadBlocks, CutTheFileAndEndAfterTheLast)
{
    const BlockCase& c = GetParam();
    cBuffer b;
    for (int i = 0; i < c.size; ++i)
        b.mData.append(char(i * 7));
    b.mBlockSize = c.blockSize;
    EXPECT_EQ(b.chunks(), c.chunks);
    std::vector<int> sizes;
    QByteArray back;
    while (b.nextBlockSize() > 0 && sizes.size() < 10) {
        EXPECT_FALSE(b.mEnd);
        const QByteArray block = b.nextBlock();
        sizes.push_back(block.size());
        back += block;
    }
    EXPECT_EQ(sizes, c.blocks);
    EXPECT_EQ(back, b.mData);
    EXPECT_EQ(b.mEnd, c.size > 0);
    EXPECT_EQ(b.nextBlockSize(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, UploadBlocks,
    ::testing::Values(
        // Two full blocks and the rest.
        BlockCase {"large", 70000, 32768, {32768, 32768, 4464}, 2},
        // Exactly one block: it is also the last.
        BlockCase {"one_block", 32768, 32768, {32768}, 1},
        // Exactly two blocks, no empty third.
        BlockCase {"two_blocks", 65536, 32768, {32768, 32768}, 2},
        // A small file is one block of its own size.
        BlockCase {"small", 10, 10, {10}, 1},
        // No block size yet: blocks of one byte.
        BlockCase {"no_block_size", 3, 0, {1, 1, 1}, 3},
        // Nothing to send.
        BlockCase {"empty", 0, 32768, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorString, NamesTheEightCodesAndNothingElse)
{
    EXPECT_EQ(wifiErrorString(1), "Error in G-code.");
    EXPECT_EQ(wifiErrorString(3), "Second toolhead clogged.");
    EXPECT_EQ(wifiErrorString(8), "Bed temp sensor error.");
    for (int code : {0, 9, -1, 1000})
        EXPECT_EQ(wifiErrorString(code), "No error.") << code;
}

// ---- The TCP link ----

class WifiLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fake.listening());
        iniWrite("WifiPrinterPort", int(fake.port()));
        conn.setIPAddress("127.0.0.1");
    }
    void TearDown() override { iniWrite("WifiPrinterPort", 80); }
    bool connect()
    {
        conn.connectToHost();
        return waitFor([&] { return conn.mComState == tComState::Online && fake.connected(); });
    }

    FakeWifiPrinter fake;
    RecordPrinter owner;
    cConn conn {&owner};
};

TEST_F(WifiLink, ConnectsSendsAndSortsTheTwoChannels)
{
    EXPECT_EQ(conn.mComState, tComState::Offline);
    EXPECT_EQ(conn.ipAddress(), "127.0.0.1");
    // Queued while no connection is made: dropped at the next send tick, never replayed.
    conn.mMainTx.appendLine("#LOST");
    waitFor([&] { return conn.mMainTx.size() == 0; });
    fake.answer = [](const QByteArray&) { return QByteArray(); };
    ASSERT_TRUE(connect());
    conn.mMainTx.appendLine("#GETSTATE");
    ASSERT_TRUE(waitFor([&] { return !fake.lines.isEmpty(); }));
    EXPECT_EQ(fake.lines, QList<QByteArray>({"#GETSTATE"}));

    // A frame opened in one read continues in the next; it is handed on when its "#" comes.
    fake.send("row\n@abc#def@gh");
    ASSERT_TRUE(waitFor([&] { return conn.mFrameRx.size() >= 3 && conn.mMainRx.size() >= 7; }));
    fake.send("i#jk\n");
    ASSERT_TRUE(waitFor([&] { return conn.mMainRx.size() >= 10 && conn.mFrameRx.size() >= 6; }));
    EXPECT_EQ(conn.mMainRx.fetchAll(), "row\ndefjk\n");
    EXPECT_EQ(conn.mFrameRx.fetchAll(), "abcghi");
    EXPECT_TRUE(conn.mActivity);
}

TEST_F(WifiLink, APeerThatClosesOrRefusesLeavesItOffline)
{
    ASSERT_TRUE(connect());
    fake.closePeer();
    EXPECT_TRUE(waitFor([&] { return conn.mComState == tComState::Offline; }));
    // Retried on a new attempt; a port where nothing listens is refused and stays Offline.
    ASSERT_TRUE(connect());
    EXPECT_EQ(fake.connections, 2);
    conn.close();
    EXPECT_TRUE(waitFor([&] { return conn.mComState == tComState::Offline; }));
    iniWrite("WifiPrinterPort", 1);
    conn.connectToHost();
    EXPECT_TRUE(waitFor([&] { return conn.mSock->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(conn.mComState, tComState::Offline);
    // Without a socket, close does nothing.
    conn.destroySock();
    conn.close();
    EXPECT_EQ(conn.mSock, nullptr);
}

TEST_F(WifiLink, ErrorLinesOfThePrinterSetTheErrorState)
{
    ASSERT_TRUE(connect());
    fake.send("!! thermal runaway\n");
    ASSERT_TRUE(waitFor([&] { return conn.mComState == tComState::Error; }));
    EXPECT_EQ(conn.errorText(), "Hardware Error: \"!! thermal runaway\"");
    // A new attempt on a connected socket ends the Error state.
    conn.connectToHost();
    EXPECT_EQ(conn.mComState, tComState::Online);
}

} // namespace
