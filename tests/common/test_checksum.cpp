/*
 * Pins the CRC-32 and hexadecimal helpers to fixed results. The checksum cases start from known
 * values, then check that a running value fed block by block, and two separate sums joined by
 * crc32Combine, equal the sum over the whole buffer. A slow bitwise reference inside the test
 * judges the long-buffer path. The hex cases check conversion both ways, the message of each
 * rejection, and the formatting and byte-reversal helpers.
 */
#include "common/utils.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

namespace {

TEST(Crc32, KnownValues)
{
    struct
    {
        QByteArray data;
        quint32 crc;
    } cases[] = {
        {"123456789", 0xCBF43926u}, // the published check value
        {"abc", 0x352441C2u},
        {"1234", 0x9BE3E0A3u},
        {"", 0u},
        {QByteArray(1, '\0'), 0xD202EF8Du},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crc32(c.data), c.crc) << c.data.toStdString();
        EXPECT_EQ(crc32(c.data.constData(), c.data.size()), c.crc);
    }
    // A negative length counts as empty and gives 0, like the empty row of the table.
    EXPECT_EQ(crc32("x", -3), 0u);
}

TEST(Crc32, RunningValueContinuesOverBlocks)
{
    quint32 running = 0;
    EXPECT_EQ(crc32(running, QByteArray("1234")), 0x9BE3E0A3u);
    EXPECT_EQ(running, 0x9BE3E0A3u);
    EXPECT_EQ(crc32(running, "56789", 5), 0xCBF43926u);
    EXPECT_EQ(running, 0xCBF43926u);
    // Empty and negative lengths leave the value alone.
    EXPECT_EQ(crc32(running, "zz", 0), 0xCBF43926u);
    EXPECT_EQ(crc32(running, "zz", -1), 0xCBF43926u);
    EXPECT_EQ(crc32(running, QByteArray()), 0xCBF43926u);
    EXPECT_EQ(running, 0xCBF43926u);
}

// Every length and start within a word, and every split of a running value, against the textbook
// bit-at-a-time form: the eight-bytes-a-step path and its byte-wise tail must agree with it everywhere.
TEST(Crc32, LongBuffersMatchTheBitwiseFormAtEveryLengthAndAlignment)
{
    // The register starts with all bits set, takes each byte in at its low end, shifts right once
    // per bit and is inverted at the end.
    auto bitwise = [](const char* p, int n) {
        quint32 reg = 0xFFFFFFFFu;
        for (int i = 0; i < n; ++i) {
            reg ^= quint8(p[i]);
            for (int k = 0; k < 8; ++k)
                reg = (reg & 1) ? 0xEDB88320u ^ (reg >> 1) : reg >> 1;
        }
        return ~reg;
    };
    EXPECT_EQ(crc32(QByteArray("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
    QByteArray bytes(300, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131 + 7) ^ (i >> 3));
    // Eight starts cover each offset within an eight-byte word, and 80 bytes allow ten full steps
    // with all tail lengths between. The furthest read ends at 7 + 80 = 87, inside the 300 bytes.
    for (int start = 0; start < 8; ++start)
        for (int n = 0; n <= 80; ++n)
            ASSERT_EQ(crc32(bytes.constData() + start, n), n ? bitwise(bytes.constData() + start, n) : 0u)
                << "start " << start << " length " << n;
    const quint32 whole = crc32(bytes);
    // Steps of 13 run from 0, where the first part is empty, to 299, where one byte is left for
    // the second.
    for (int split = 0; split <= bytes.size(); split += 13) {
        quint32 running = 0;
        crc32(running, bytes.constData(), split);
        EXPECT_EQ(crc32(running, bytes.constData() + split, bytes.size() - split), whole) << "split " << split;
        // Checked apart and joined, as a large mesh is.
        EXPECT_EQ(crc32Combine(crc32(bytes.constData(), split), crc32(bytes.constData() + split, bytes.size() - split),
                      bytes.size() - split),
            whole)
            << "split " << split;
    }
    EXPECT_EQ(crc32Combine(0x12345678u, 0, 0), 0x12345678u);
}

TEST(Hex, BinToHexAndBack)
{
    // The length is given because the leading zero byte would otherwise end the literal and leave
    // an empty array.
    const QByteArray bytes("\x00\xab\x7f", 3);
    EXPECT_EQ(binToHex(bytes), QByteArray("00ab7f"));
    EXPECT_EQ(binToHex(bytes.constData(), 0), QByteArray());
    EXPECT_EQ(hexToBin("4A6b"), QByteArray("\x4a\x6b"));
    EXPECT_EQ(hexToBin(""), QByteArray());

    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(hexToBin(binToHex(all)), all);
    EXPECT_EQ(hexToBin(binToHex(all).toUpper()), all);
}

TEST(Hex, HexToBinRejectsWhatIsNotHex)
{
    struct
    {
        QByteArray in;
        QString error;
    } cases[] = {
        {"abc", "hexToBin() input hex length is odd."}, {"zz", "hexToBin() invalid hex input"},
        {"-1", "hexToBin() invalid hex input"}, // a sign is not a digit
        {" f", "hexToBin() invalid hex input"}, // nor is a blank
        {"+f", "hexToBin() invalid hex input"}, {"0x", "hexToBin() invalid hex input"},
        {"00g0", "hexToBin() invalid hex input"}, // the bad pair need not be the first
        {"-1a", "hexToBin() input hex length is odd."}, // length is tested before any digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(thrownText([&] { hexToBin(c.in); }), c.error) << c.in.toStdString();
    // The file holds a single message although eight inputs failed. The first and the last row
    // both raise this text, so reordering the table can change what belongs here.
    EXPECT_EQ(fileRead(appPath() + "Zyvane.err", false), QByteArray("hexToBin() input hex length is odd."));
}

TEST(Hex, NumbersBlocksAndByteOrder)
{
    EXPECT_EQ(toHex(255, 4), "00ff");
    // The second argument is a minimum width, so -1 shows all eight digits of its 32-bit pattern.
    EXPECT_EQ(toHex(-1, 2), "ffffffff");
    EXPECT_EQ(toHex(0, 0), "0");
    EXPECT_EQ(toHex(0x12345, 2), "12345"); // never cut
    const unsigned char block[] = {0x01, 0xFE};
    EXPECT_EQ(toHex(block, 2), "[01 fe]");
    EXPECT_EQ(toHex(block, 0), "[]");
    // A null block gives empty text, unlike an empty block, which still gets its brackets.
    EXPECT_EQ(toHex(nullptr, 2), "");
    EXPECT_EQ(bswap32(0x11223344u), 0x44332211u);
    EXPECT_EQ(reverse("abc"), QByteArray("cba"));
    EXPECT_EQ(reverse(QByteArray()), QByteArray());
}

} // namespace
