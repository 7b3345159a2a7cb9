// The boot-loader client against the monitor emulator: command texts, the applet's mailbox, raw and XMODEM
// transfers, and every refusal named.
#include "SambaEmulator.h"
#include "fwtestutil.h"

#include "host/applet/appletio.h"
#include "host/comm/FWUpdater.h"
#include "host/comm/SAM_BA.h"
#include "host/comm/cSerialPort.h"

#include <gtest/gtest.h>

#include <algorithm>

using fwtest::pattern;

namespace {

QByteArray applet() { return FWUpdater(QByteArray()).applet(); }

bool contains(const std::vector<QByteArray>& list, const QByteArray& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// One client on an open port to an emulator.
struct Session
{
    explicit Session(bool display, int hardwareId = -1)
        : emulator(display, true)
        , port(emulator.slavePath())
        , id(hardwareId)
    {
        port.open();
    }
    int program(tComMode mode, const QByteArray& a, const QByteArray& b = {}, int readRounds = 25)
    {
        SAM_BA client(port, applet(), &id, a, b, [this](const QString& t, int, int) { statuses << t; });
        client.setReadRounds(readRounds);
        return client.Program(mode);
    }
    SambaEmulator emulator;
    cSerialPort port;
    int id;
    QStringList statuses;
};

QString thrown(const std::function<void()>& f)
{
    try {
        f();
    } catch (const QString& t) {
        return t;
    }
    return "<no error>";
}

} // namespace

TEST(SamBa, CommandTextsHaveEightUpperCaseDigits)
{
    EXPECT_EQ(SAM_BA::commandText('W', 0x20001040u, 0x81u), "W20001040,00000081#");
    EXPECT_EQ(SAM_BA::commandText('G', 0x20001000u), "G20001000#");
    EXPECT_EQ(SAM_BA::commandText('S', 0xABCDEF01u, 300), "SABCDEF01,0000012C#");
    // The XMODEM-CRC check value of "123456789".
    EXPECT_EQ(SAM_BA::xmodemCrc("123456789", 9), 0x31C3);
}

TEST(SamBa, UnknownModeReturns8WithoutAnyIo)
{
    Session s(false);
    EXPECT_EQ(s.program(2, pattern(10, 1)), SAM_BA::ResultUnknownMode);
    EXPECT_FALSE(s.emulator.waitForBytes(1, 200));
}

TEST(SamBa, MainBoardWritesTheImageIntoFlashAndLearnsTheHardwareId)
{
    Session s(false);
    s.emulator.withChip([](AppletChip& c) { c.setStrapCode(4); }); // hardware id 7
    const QByteArray imageA = pattern(700, 1), imageB = pattern(600, 2);
    // A 512-byte buffer: the image goes as two buffers, the first as two 256-byte "S" transfers.
    s.emulator.setBufferSizeOverride(512);
    ASSERT_EQ(s.program(0, imageA, imageB), SAM_BA::ResultOk);
    EXPECT_EQ(s.id, 7);
    EXPECT_EQ(s.emulator.flash(0, imageB.size()), imageB);
    EXPECT_EQ(s.emulator.flash(imageB.size(), 4), QByteArray(4, char(0xFF)));

    const std::vector<QByteArray> commands = s.emulator.commands();
    EXPECT_EQ(commands.front(), "N#");
    EXPECT_TRUE(contains(commands, "W20001040,00000081#"));
    EXPECT_TRUE(contains(commands, "w20001058,4#")); // the id was unknown
    const std::vector<QByteArray> loads = s.emulator.rawLoads();
    const QByteArray app = applet();
    // The applet in 256-byte pieces, then the image: 256, 256 (first buffer), 88 (second).
    const int appletPieces = (app.size() + 255) / 256;
    ASSERT_EQ(int(loads.size()), appletPieces + 3);
    EXPECT_EQ(loads[appletPieces].size(), 256);
    EXPECT_EQ(loads[appletPieces + 1].size(), 256);
    EXPECT_EQ(loads[appletPieces + 2].size(), 88);
    EXPECT_TRUE(contains(commands, "W20001050,00000000#")); // flash offset of the first buffer
    EXPECT_TRUE(contains(commands, "W20001050,00000200#")); // and of the second
    EXPECT_TRUE(contains(commands, "W2000104C,00000058#")); // the second buffer's byte count
    EXPECT_TRUE(contains(commands, "W20001040,00000082#")); // closed
    s.emulator.withChip([](AppletChip& c) {
        EXPECT_EQ(c.resets, 1);
        EXPECT_EQ(c.gpnvm & 6u, 2u); // boots from flash
    });
    EXPECT_EQ(s.statuses.last(), " ");
}

TEST(SamBa, KnownHardwareIdIsNotReadAndChoosesImageA)
{
    Session s(false, 3);
    const QByteArray imageA = pattern(300, 5);
    ASSERT_EQ(s.program(0, imageA, pattern(300, 6)), SAM_BA::ResultOk);
    EXPECT_EQ(s.id, 3);
    EXPECT_FALSE(contains(s.emulator.commands(), "w20001058,4#"));
    EXPECT_EQ(s.emulator.flash(0, imageA.size()), imageA);
}

// Refusals without an exception: the board keeps its boot loader, nothing is reported as done.
struct Refusal
{
    const char* name;
    quint32 strapCode; // 0: not listed, hardware id 0
    qint64 bufferSize; // -1: the applet's answer
    int result;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class SamBaRefusal : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(SamBaRefusal, ReturnsItsCodeWithoutImageOrClose)
{
    const Refusal& r = GetParam();
    Session s(false);
    s.emulator.withChip([&](AppletChip& c) { c.setStrapCode(r.strapCode); });
    s.emulator.setBufferSizeOverride(r.bufferSize);
    EXPECT_EQ(s.program(0, pattern(300, 1)), r.result);
    const std::vector<QByteArray> commands = s.emulator.commands();
    EXPECT_TRUE(contains(commands, "W20001040,00000081#"));
    EXPECT_FALSE(contains(commands, "W20001040,00000002#"));
    EXPECT_FALSE(contains(commands, "W20001040,00000082#"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SamBaRefusal,
    ::testing::Values(
        // Strap code 0 is not in the applet's table: hardware id 0.
        Refusal {"HardwareId0", 0, -1, SAM_BA::ResultNoHardwareId},
        // A buffer of 0 bytes would never carry the image.
        Refusal {"BufferSize0", 31, 0, SAM_BA::ResultOpenFailed}),
    [](const ::testing::TestParamInfo<Refusal>& i) { return i.param.name; });

TEST(SamBa, FailedFlashWriteOnTheMainBoardThrows)
{
    Session s(false, 1);
    s.emulator.withChip([](AppletChip& c) { c.failPageWrites = true; });
    EXPECT_EQ(thrown([&] { s.program(0, pattern(300, 1)); }), "Failed to write flash");
}

// The applet acknowledges half of each write: on either board that is a failed write, and the board is not
// closed (a main board stays in its boot loader, to be programmed again).
TEST(SamBa, ShortAcknowledgedCountFailsTheWrite)
{
    for (const bool display : {false, true}) {
        Session s(display, 2);
        s.emulator.setShortWrites(true);
        const QString text = thrown([&] { s.program(display ? 1 : 0, pattern(300, 1)); });
        EXPECT_EQ(text, "Failed to write flash: 150 of 300 bytes at offset 0 stored") << display;
        EXPECT_FALSE(contains(s.emulator.commands(), "W20001040,00000082#")) << display;
    }
}

// The main board's flash is read back before the close: a byte stored wrong fails the run there.
TEST(SamBa, MainBoardFlashIsReadBackBeforeTheClose)
{
    Session s(false, 2);
    s.emulator.setFlashFault(299);
    const QString text = thrown([&] { s.program(0, pattern(300, 1)); });
    EXPECT_TRUE(text.startsWith("Flash verify failed at offset 299")) << text.toStdString();
    EXPECT_TRUE(contains(s.emulator.commands(), "R00080000,0000012C#"));
    EXPECT_FALSE(contains(s.emulator.commands(), "W20001040,00000082#"));
    EXPECT_TRUE(s.statuses.contains("Verifying flash..."));
}

TEST(SamBa, SilenceGivesReadTimeout)
{
    Session s(false, 1);
    s.emulator.setSilent(true);
    EXPECT_EQ(thrown([&] { s.program(0, pattern(300, 1), {}, 3); }), "Read timeout!");
}

TEST(SamBa, DisplayPieceGoesAsXmodemBlocksThenEot)
{
    Session s(true, 2);
    const QByteArray image = pattern(300, 7);
    ASSERT_EQ(s.program(1, image), SAM_BA::ResultOk);
    EXPECT_EQ(s.emulator.flash(0, image.size()), image);

    const std::vector<SambaEmulator::Transfer> transfers = s.emulator.transfers();
    ASSERT_EQ(transfers.size(), 2u); // the applet, then the image
    EXPECT_EQ(transfers[0].address, APPLET_LOAD_ADDRESS);
    const SambaEmulator::Transfer& t = transfers[1];
    ASSERT_EQ(t.blocks.size(), 3u);
    EXPECT_TRUE(t.endedByEot);
    for (int b = 0; b < 3; ++b) {
        const QByteArray& block = t.blocks[size_t(b)];
        EXPECT_EQ(block[0], 0x01);
        EXPECT_EQ(quint8(block[1]), b + 1);
        EXPECT_EQ(quint8(block[2]), quint8(~(b + 1)));
        EXPECT_EQ(block.mid(3, b < 2 ? 128 : 44), image.mid(128 * b, b < 2 ? 128 : 44));
        const quint16 crc = SAM_BA::xmodemCrc(block.constData() + 3, 128);
        EXPECT_EQ(quint8(block[131]), crc >> 8) << "high byte first";
        EXPECT_EQ(quint8(block[132]), crc & 0xFF);
    }
    EXPECT_EQ(t.blocks[2].mid(3 + 44, 84), QByteArray(84, '\0'));
    // The applet answered each returning command with 0x06 on its serial line; the client checked them.
    EXPECT_TRUE(contains(s.emulator.commands(), "W20001048,00000001#"));
}

TEST(SamBa, ReceiverEndingWithCSkipsEotAndGoesOn)
{
    Session s(true, 2);
    s.emulator.setXmodemReply([](int transfer, int block) { return transfer == 1 && block == 2 ? 'C' : 0x06; });
    ASSERT_EQ(s.program(1, pattern(300, 7)), SAM_BA::ResultOk);
    const std::vector<SambaEmulator::Transfer> transfers = s.emulator.transfers();
    ASSERT_EQ(transfers.size(), 2u);
    EXPECT_EQ(transfers[1].blocks.size(), 2u);
    EXPECT_FALSE(transfers[1].endedByEot);
    EXPECT_TRUE(contains(s.emulator.commands(), "W20001040,00000002#")); // the write goes on
}

TEST(SamBa, RefusedXmodemBlockFailsTheRun)
{
    for (const char reply : {char(0x15), char('x')}) {
        Session s(true, 2);
        s.emulator.setXmodemReply([&](int, int block) { return block == 1 ? reply : 0x06; });
        const QString text = thrown([&] { s.program(1, pattern(300, 7)); });
        EXPECT_TRUE(text.startsWith("XMODEM block 1 refused")) << text.toStdString();
        EXPECT_FALSE(contains(s.emulator.commands(), "W20001040,00000081#"));
    }
}
