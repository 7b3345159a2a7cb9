// The check of an ESP8266 module image before anything of it is sent: one table of good and broken images.
#include "host/comm/esp8266image.h"
#include "tests/host/comm/espimage.h"
#include "tests/testutil.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using esptest::fill;
using esptest::makeImage;
using esptest::moduleFirmware;

struct ImageCase
{
    const char* name;
    std::function<QByteArray()> make;
    const char* error; // empty: a good image; else the reason's text, in full or as its beginning
    int segments; // read before the verdict
};

class Esp8266Image : public ::testing::TestWithParam<ImageCase>
{
};

TEST_P(Esp8266Image, RefusesWithAReasonThatNamesWhatIsWrong)
{
    const ImageCase& c = GetParam();
    QString error = "unchanged";
    Esp8266ImageInfo info;
    const bool ok = checkEsp8266Image(c.make(), &error, &info);
    EXPECT_EQ(ok, QString(c.error).isEmpty()) << error.toStdString();
    if (ok)
        EXPECT_EQ(error, "unchanged");
    else
        EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
    EXPECT_EQ(info.segments, c.segments);
}

QByteArray withByte(QByteArray bytes, int at, char value)
{
    bytes[at] = value;
    return bytes;
}

QByteArray withLe32(QByteArray bytes, int at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
    return bytes;
}

const QByteArray kSmall = makeImage({{0x40100000, fill(100, 1)}, {0x3FFE8000, fill(36, 2)}});

const ImageCase kCases[] = {
    {"Good", [] { return kSmall; }, "", 2},
    // The SDK's layout: the image, then the code that runs from flash at a later offset.
    {"GoodWithASecondPart", [] { return moduleFirmware(); }, "", 3},
    // Segments that end on a block boundary: a whole block of padding before the checksum.
    {"GoodEndingOnABlock",
        [] {
            return makeImage({{0x40100000, fill(16, 3)}});
        },
        "", 1},
    // One byte changed inside the first segment.
    {"DamagedSegment", [] { return withByte(kSmall, 8 + 8 + 50, char(kSmall[8 + 8 + 50] ^ 0x04)); },
        "checksum mismatch: the image says 0x", 2},
    {"DamagedChecksum", [] { return withByte(kSmall, kSmall.size() - 1, char(kSmall.back() ^ 0x80)); },
        "checksum mismatch", 2},
    // The download broke off: in the second segment, in the padding, before the header's end.
    {"CutInASegment", [] { return kSmall.left(8 + 8 + 100 + 8 + 10); },
        "segment 2 of 2 (load address 0x3ffe8000, 36 bytes) runs past the end of the file", 1},
    {"CutBeforeTheChecksum", [] { return kSmall.left(kSmall.size() - 1); },
        "cut short: the checksum byte belongs at offset 175, the file has 175 bytes", 2},
    {"CutInASegmentHeader", [] { return kSmall.left(8 + 4); }, "cut short: segment 1 of 2 has no whole header", 0},
    {"CutInTheHeader", [] { return kSmall.left(5); }, "cut short: 5 bytes, less than the 8-byte header", 0},
    {"WrongMagic", [] { return withByte(kSmall, 0, char(0x7F)); },
        "bad magic: the first byte is 0x7f, an ESP8266 image begins with 0xe9", 0},
    {"Empty", [] { return QByteArray(); }, "the file is empty", 0},
    {"NoSegments", [] { return withByte(kSmall, 1, 0); }, "the header names 0 segments (1 to 16 make an image)", 0},
    {"AbsurdSegmentCount", [] { return withByte(kSmall, 1, char(255)); }, "the header names 255 segments", 0},
    // A length near 4 GB is checked against the file before anything is read.
    {"AbsurdSegmentLength", [] { return withLe32(kSmall, 8 + 4, 0xFFFFFFF0u); },
        "segment 1 of 2 (load address 0x40100000, 4294967280 bytes) runs past the end of the file", 0},
    {"UnknownFlashMode", [] { return withByte(kSmall, 2, 7); }, "unknown flash mode 7", 0},
    {"UnknownFlashSize", [] { return withByte(kSmall, 3, char(0xA0)); }, "unknown flash size code 10", 0},
    // A second part that would run past the 256 KB flash the header names.
    {"LargerThanItsFlash",
        [] {
            QByteArray b = withByte(kSmall, 3, 0x10);
            return b + QByteArray(300000 - b.size(), char(0xFF));
        },
        "the file has 300000 bytes, more than the 256 KB flash its header names", 2},
    // Sound files whose addresses the module cannot load: written whole, they would never start.
    {"SegmentInThePeripheralRegisters", [] { return makeImage({{0x40100000, fill(100, 1)}, {0x60000000, fill(36, 2)}}); },
        "segment 2 of 2 (load address 0x60000000, 36 bytes) does not lie in the module's memory (instruction RAM "
        "0x40100000 to 0x40108000, data RAM 0x3ffe8000 to 0x40000000)",
        2},
    {"SegmentPastTheInstructionRam", [] { return makeImage({{0x40100000, fill(40 << 10, 1)}}); },
        "segment 1 of 1 (load address 0x40100000, 40960 bytes) runs past the end of the instruction RAM", 1},
    {"SegmentPastTheDataRam", [] { return makeImage({{0x40100000, fill(100, 1)}, {0x3FFFFFF0, fill(32, 2)}}); },
        "segment 2 of 2 (load address 0x3ffffff0, 32 bytes) runs past the end of the data RAM", 2},
    // This format's code for the flash is its second part: the boot loader copies no segment there.
    {"SegmentInTheFlashMappedRegion", [] { return makeImage({{0x40100000, fill(100, 1)}, {0x40201010, fill(64, 2)}}); },
        "segment 2 of 2 (load address 0x40201010, 64 bytes) lies in the flash-mapped region", 2},
    // An address near the top with a length that would wrap past 4 GB into the data RAM.
    {"SegmentThatWouldWrap", [] { return makeImage({{0x40100000, fill(100, 1)}, {0xFFFFFFF0, fill(0x20, 2)}}); },
        "segment 2 of 2 (load address 0xfffffff0, 32 bytes) does not lie in the module's memory", 2},
    {"EntryPointInTheRom", [] { return makeImage({{0x40100000, fill(100, 1)}}, 0x40000080); },
        "the entry point 0x40000080 lies in no segment loaded into the module's instruction RAM", 1},
    // In the instruction RAM, but past the code loaded there; in a segment, but one of data.
    {"EntryPointPastItsSegment", [] { return makeImage({{0x40100000, fill(100, 1)}}, 0x40100064); },
        "the entry point 0x40100064 lies in no segment", 1},
    {"EntryPointInData", [] { return makeImage({{0x40100000, fill(100, 1)}, {0x3FFE8000, fill(36, 2)}}, 0x3FFE8004); },
        "the entry point 0x3ffe8004 lies in no segment loaded into the module's instruction RAM", 2},
    // The whole 32 KB of instruction RAM, the entry point in its second code segment.
    {"GoodFillingTheInstructionRam",
        [] {
            return makeImage({{0x40100000, fill(0x4000, 1)}, {0x40104000, fill(0x4000, 2)}, {0x3FFFFF00, fill(256, 3)}},
                0x40104010);
        },
        "", 3},
    // A damaged file is told as damaged before its addresses.
    {"DamagedWithABadAddress",
        [] {
            QByteArray b = makeImage({{0x60000000, fill(100, 1)}});
            return withByte(b, 8 + 8 + 5, char(b[8 + 8 + 5] ^ 0x01));
        },
        "checksum mismatch", 1},
};

INSTANTIATE_TEST_SUITE_P(Table, Esp8266Image, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<ImageCase>& info) { return caseName(info.param.name); });

TEST(Esp8266ImageInfo, TellsWhereTheImageEnds)
{
    Esp8266ImageInfo info;
    ASSERT_TRUE(checkEsp8266Image(moduleFirmware(), nullptr, &info));
    EXPECT_EQ(info.entry, 0x40100004u);
    EXPECT_EQ(info.flashBytes, 4 << 20);
    // 8 + (8 + 28000) + (8 + 2000) + (8 + 400) = 30432, a block boundary: a whole block of padding follows.
    EXPECT_EQ(info.imageBytes, 30448);
}

} // namespace
