// The flashing applet: the cross-built image's layout, and its command logic run on a simulated chip.
#include "host/applet/AppletChip.h"
#include "host/applet/appletio.h"
#include "host/comm/FWUpdater.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies the bytes rather than casting the pointer, so the offset need not be aligned. It takes
// the host's byte order and checks no bounds: the image has to be long enough before this is
// called.
quint32 word(const QByteArray& bytes, int offset)
{
    quint32 v;
    std::memcpy(&v, bytes.constData() + offset, 4);
    return v;
}

// A chip with the applet just loaded, a command and its arguments in the mailbox, called once.
void call(AppletChip& chip, uint32_t command, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0)
{
    // The applet answers in the same argument words it is called with. All three are rewritten for
    // each call, so an earlier answer never passes as an argument, and a test has to read an
    // answer before it calls again.
    chip.write32(MB_COMMAND, command);
    chip.write32(MB_ARG1, a1);
    chip.write32(MB_ARG2, a2);
    chip.write32(MB_ARG3, a3);
    chip.call();
}

} // namespace

TEST(Applet, ImageStartsWithStackEntryAndAZeroMailbox)
{
    const QByteArray image = FWUpdater(QByteArray()).applet();
    // An assertion that ends the test, because the reads below would run past the end of a shorter
    // image.
    ASSERT_GT(image.size(), 0x60);
    EXPECT_EQ(word(image, 0), 0x2000FFFCu);
    const quint32 entry = word(image, 4);
    EXPECT_EQ(entry & 1u, 1u) << "Thumb entry";
    // The image loads at 0x20001000 and its first 0x60 bytes are vectors and mailbox, so code can
    // start at 0x20001060 at the earliest.
    EXPECT_GE(entry, 0x20001060u);
    EXPECT_LT(entry, 0x20001000u + quint32(image.size()));
    EXPECT_EQ(image.mid(0x40, 0x20), QByteArray(0x20, '\0'));
    // The room is 0xEC00 bytes. What lies above 0x2000FC00 is left to the stack, which starts at
    // 0x2000FFFC and grows down.
    EXPECT_LT(image.size(), 0x2000FC00 - 0x20001000);
}

// Strap codes and the hardware ids the applet reports for them.
struct Strap
{
    uint32_t code;
    uint32_t id;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Strap;
// without it a failure would print the raw bytes of the parameter.
void PrintTo(const Strap& s, std::ostream* os) { *os << "code " << s.code << " id " << s.id; }

class AppletStraps : public ::testing::TestWithParam<Strap>
{
};

TEST_P(AppletStraps, OpenReportsTheHardwareId)
{
    AppletChip chip;
    chip.loadApplet();
    chip.setStrapCode(GetParam().code);
    call(chip, APPLET_CMD_OPEN);
    EXPECT_EQ(chip.read32(MB_HARDWARE_ID), GetParam().id);
}

// The code names the test, as in Code24, so a code may be listed only once.
INSTANTIATE_TEST_SUITE_P(Table, AppletStraps,
    ::testing::Values(Strap {4, 7}, Strap {5, 8}, Strap {6, 9}, Strap {24, 4}, Strap {26, 5}, Strap {28, 3},
        Strap {29, 6}, Strap {30, 2}, Strap {31, 1},
        // Codes not in the table give 0, which the host refuses.
        Strap {0, 0}, Strap {7, 0}, Strap {25, 0}),
    [](const ::testing::TestParamInfo<Strap>& i) { return "Code" + std::to_string(i.param.code); });

TEST(Applet, OpenAnswersTheBufferAndErasesForTheBootLoader)
{
    // A page-aligned end of data, an unaligned one, and one that leaves a single byte below
    // 0x2000FC00. In the last case no page fits, so the checks below only hold for a size of 0.
    for (const uint32_t freeRam : {0x20001500u, 0x20001533u, 0x2000FBFFu}) {
        AppletChip chip;
        chip.loadApplet();
        chip.freeRam = freeRam;
        // The flash, a boot bit and a region lock are set beforehand, so that the checks after the
        // call show that Open cleared them.
        chip.flash[10] = 0x12;
        chip.gpnvm = 0x2;
        chip.setLockedRegion(5, true);
        call(chip, APPLET_CMD_OPEN, 0);
        EXPECT_EQ(chip.read32(MB_STATUS), 0u);
        EXPECT_EQ(chip.read32(MB_COMMAND), ~APPLET_CMD_OPEN);
        EXPECT_EQ(chip.read32(MB_ARG1), FLASH_SIZE);
        const uint32_t buffer = chip.read32(MB_ARG2), size = chip.read32(MB_ARG3);
        EXPECT_GE(buffer, freeRam);
        EXPECT_EQ(size % 256u, 0u);
        // Added in 64 bits, so a size that went below zero and wrapped to a huge number fails here
        // instead of wrapping back into range.
        EXPECT_LE(uint64_t(buffer) + size, 0x2000FC00u);
        EXPECT_GT(uint64_t(buffer) + size + 256u, 0x2000FC00u) << "the whole room, in pages";
        EXPECT_EQ(chip.read32(MB_LOCK_INFO), 0x4000u | (32u << 16));
        EXPECT_EQ(chip.flash[10], 0xFF);
        EXPECT_EQ(chip.eraseAlls, 2);
        EXPECT_EQ(chip.locks, 0u);
        EXPECT_EQ(chip.gpnvm, 0u);
        EXPECT_TRUE(chip.watchdogDisabled);
        EXPECT_TRUE(chip.uartOut.empty()) << "nothing on the main board's path";
    }
}

TEST(Applet, WriteProgramsPagesAtTheOffset)
{
    AppletChip chip;
    chip.loadApplet();
    call(chip, APPLET_CMD_OPEN, 0);
    const uint32_t buffer = chip.read32(MB_ARG2);
    std::vector<uint8_t> data(600);
    // 13 is odd, so 256 bytes in a row all differ and data shifted by less than a page is noticed.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 13 + 1);
    chip.writeBytes(buffer, data.data(), uint32_t(data.size()));
    // A second bank offset: the second flash controller writes it.
    for (const uint32_t offset : {0u, 0x40000u}) {
        call(chip, APPLET_CMD_WRITE, buffer, uint32_t(data.size()), offset);
        EXPECT_EQ(chip.read32(MB_STATUS), 0u);
        EXPECT_EQ(chip.read32(MB_ARG1), data.size());
        EXPECT_EQ(chip.readBytes(FLASH_BASE + offset, uint32_t(data.size())), data);
        // 600 bytes fill two pages and 88 bytes of a third; the other 168 bytes of that page have
        // to stay erased.
        EXPECT_EQ(chip.readBytes(FLASH_BASE + offset + 600, 168), std::vector<uint8_t>(168, 0xFF));
    }
    // Three pages at each of the two offsets.
    EXPECT_EQ(chip.pageWrites, 6);

    // Past the end of flash, or a controller error: status 2, nothing counted.
    call(chip, APPLET_CMD_WRITE, buffer, 512, FLASH_SIZE - 256);
    // The first 256 of the 512 bytes would still fit, yet none are reported as written.
    EXPECT_EQ(chip.read32(MB_STATUS), 2u);
    EXPECT_EQ(chip.read32(MB_ARG1), 0u);
    chip.failPageWrites = true;
    call(chip, APPLET_CMD_WRITE, buffer, 16, 0x1000);
    EXPECT_EQ(chip.read32(MB_STATUS), 2u);
    EXPECT_EQ(chip.read32(MB_ARG1), 0u);
}

TEST(Applet, AcknowledgesOnlyOnTheDisplayPath)
{
    AppletChip chip;
    chip.loadApplet();
    call(chip, APPLET_CMD_OPEN, 1);
    EXPECT_EQ(chip.uartOut, std::vector<uint8_t>({0x06}));
    const uint32_t buffer = chip.read32(MB_ARG2);
    // Only Open was told the path. This call passes the buffer in the first argument, so the
    // second acknowledgement shows that the applet remembered it.
    call(chip, APPLET_CMD_WRITE, buffer, 256, 0);
    EXPECT_EQ(chip.uartOut, std::vector<uint8_t>({0x06, 0x06}));
    call(chip, 4); // does nothing but answer
    EXPECT_EQ(chip.read32(MB_STATUS), 0u);
    EXPECT_EQ(chip.uartOut.size(), 3u);
    // Close resets the chip: nothing more is answered.
    call(chip, APPLET_CMD_CLOSE);
    EXPECT_EQ(chip.uartOut.size(), 3u);
    // An answered command is left as its complement (see the Open test); the unchanged word shows
    // that Close never came back to answer.
    EXPECT_EQ(chip.read32(MB_COMMAND), APPLET_CMD_CLOSE);
}

TEST(Applet, OpenThenCloseLeavesAnErasedFlashBootingFromFlash)
{
    AppletChip chip;
    chip.loadApplet();
    call(chip, APPLET_CMD_OPEN, 0);
    call(chip, APPLET_CMD_CLOSE);
    EXPECT_EQ(chip.resets, 1);
    // Open cleared the boot bits and the locks, so the values here and below were set by Close.
    EXPECT_EQ(chip.gpnvm, 1u << GPNVM_BOOT_FROM_FLASH);
    EXPECT_EQ(chip.locks, 0xFFFFFFFFu);
    EXPECT_EQ(chip.readBytes(FLASH_BASE, 64), std::vector<uint8_t>(64, 0xFF));
}

TEST(Applet, UniqueIdIsCopiedToTheArgument)
{
    AppletChip chip;
    chip.loadApplet();
    for (int i = 0; i < 16; ++i)
        chip.uniqueId[i] = uint8_t(0xC0 + i);
    call(chip, APPLET_CMD_UNIQUE_ID, 0x20008000u);
    EXPECT_EQ(chip.readBytes(0x20008000u, 16), std::vector<uint8_t>(chip.uniqueId, chip.uniqueId + 16));
    EXPECT_EQ(chip.read32(FLASH_BASE), 0xFFFFFFFFu) << "the flash reads as flash again";
}
