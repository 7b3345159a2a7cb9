/*
 * Backs the applet's register accesses with memory in the host process. While call() runs, a
 * thread-local pointer names the chip, and the C functions at the end pass each access to read32
 * or write32, which sort the address into RAM, flash, a modelled register or a plain map. A store
 * into flash only fills a latch; a command written to a controller's FCR changes the flash array,
 * and its result stays in mStatus for later reads of FSR.
 */
#include "host/applet/AppletChip.h"

#include "host/applet/appletio.h"

#include <cstring>
#include <stdexcept>

namespace {

constexpr uint32_t kRamBase = 0x20000000u;
constexpr uint32_t kRamSize = 0x10000u;
thread_local AppletChip* tCurrent = nullptr;

// Compares offsets, because a + n could wrap near the top of the address range. For a word, the
// last address accepted is 0x2000FFFC.
bool inRam(uint32_t a, uint32_t n) { return a >= kRamBase && a - kRamBase <= kRamSize - n; }
bool inFlash(uint32_t a, uint32_t n) { return a >= FLASH_BASE && a - FLASH_BASE <= FLASH_SIZE - n; }

} // namespace

AppletChip::AppletChip()
    : ram(kRamSize, 0)
    , flash(FLASH_SIZE, 0xFF)
{
    setStrapCode(31); // pins left open: the pull-ups read high
}

AppletChip* AppletChip::current() { return tCurrent; }

void AppletChip::call()
{
    // Put back afterwards, so that a call nested in another chip's call leaves the outer chip
    // current.
    AppletChip* before = tCurrent;
    tCurrent = this;
    applet_command();
    tCurrent = before;
}

// The state lies in statics of applet.c that all chips share, so this resets it for every
// instance; this chip's memory and registers stay.
void AppletChip::loadApplet() { applet_reset_state(); }

void AppletChip::setStrapCode(uint32_t code)
{
    // Mirrors strap_code() in the applet: code 6 raises PA19 and PA18, which it reads back as 2 +
    // 4.
    uint32_t a = 0, d = 0;
    a |= (code & 1u) << 20;
    a |= ((code >> 1) & 1u) << 19;
    a |= ((code >> 2) & 1u) << 18;
    d |= ((code >> 3) & 1u) << 7;
    d |= ((code >> 4) & 1u) << 6;
    mRegs[PIOA_BASE + PIO_PDSR] = a;
    mRegs[PIOD_BASE + PIO_PDSR] = d;
}

void AppletChip::setLockedRegion(uint32_t region, bool locked)
{
    locks = locked ? locks | (1u << region) : locks & ~(1u << region);
}

uint32_t AppletChip::latchBank(uint32_t address) const { return address - FLASH_BASE < FLASH_BANK_SIZE ? 0 : 1; }

uint32_t AppletChip::read32(uint32_t a) const
{
    if (inRam(a, 4)) {
        uint32_t v;
        std::memcpy(&v, &ram[a - kRamBase], 4);
        return v;
    }
    if (inFlash(a, 4)) {
        uint32_t v;
        // The flash array underneath is untouched and shows again after SPUI.
        if (mUniqueIdMode && a - FLASH_BASE < 16)
            std::memcpy(&v, &uniqueId[a - FLASH_BASE], 4);
        else
            std::memcpy(&v, &flash[a - FLASH_BASE], 4);
        return v;
    }
    if (a == EEFC0_BASE + EEFC_FSR)
        return mStatus[0];
    if (a == EEFC1_BASE + EEFC_FSR)
        return mStatus[1];
    if (a == UART_SR)
        return UART_SR_TXRDY;
    auto it = mRegs.find(a);
    return it == mRegs.end() ? 0 : it->second;
}

void AppletChip::write32(uint32_t a, uint32_t v)
{
    if (inRam(a, 4)) {
        std::memcpy(&ram[a - kRamBase], &v, 4);
        return;
    }
    if (inFlash(a, 4)) {
        // A second store to the same word replaces the first.
        mLatch[latchBank(a)][a & ~3u] = v;
        return;
    }
    if (a == EEFC0_BASE + EEFC_FCR) {
        // The command finishes within this write, so the applet's wait for FRDY ends at its first
        // poll, except after STUI.
        mStatus[0] = flashCommand(0, v);
        return;
    }
    if (a == EEFC1_BASE + EEFC_FCR) {
        mStatus[1] = flashCommand(1, v);
        return;
    }
    if (a == UART_THR) {
        uartOut.push_back(static_cast<uint8_t>(v));
        return;
    }
    // This check and the next only note the event and fall through, so the value still reaches the
    // map.
    if (a == WDT_MR && (v & WDT_MR_WDDIS))
        watchdogDisabled = true;
    if (a == RSTC_CR && (v & 0xFF000000u) == RSTC_KEY && (v & RSTC_PROCRST))
        ++resets;
    mRegs[a] = v;
}

// Carries out one flash command; returns the new status register.
uint32_t AppletChip::flashCommand(uint32_t bank, uint32_t value)
{
    if ((value & 0xFF000000u) != EEFC_FKEY)
        return EEFC_FSR_FRDY | EEFC_FSR_FCMDE;
    const uint32_t command = value & 0xFFu;
    const uint32_t argument = (value >> 8) & 0xFFFFu;
    const uint32_t pagesPerRegion = FLASH_LOCK_REGION_SIZE / FLASH_PAGE_SIZE;
    // Bank 1's regions follow bank 0's in `locks`: with 32 regions, its first is bit 16.
    const uint32_t bankRegion = bank * (FLASH_LOCK_REGIONS / 2);
    switch (command) {
    case EEFC_CMD_WP: {
        const uint32_t page = argument;
        if (page >= FLASH_BANK_SIZE / FLASH_PAGE_SIZE || failPageWrites)
            return EEFC_FSR_FRDY | EEFC_FSR_FCMDE;
        // A refused write returns before the latch is cleared, so the latched words remain for the
        // next attempt.
        if (locks & (1u << (bankRegion + page / pagesPerRegion)))
            return EEFC_FSR_FRDY | EEFC_FSR_FLOCKE;
        const uint32_t start = FLASH_BASE + bank * FLASH_BANK_SIZE + page * FLASH_PAGE_SIZE;
        for (auto it = mLatch[bank].begin(); it != mLatch[bank].end(); ++it) {
            if (it->first < start || it->first >= start + FLASH_PAGE_SIZE)
                continue;
            // Lowest byte first. Writing 0xC3 over 0x3C leaves 0x00, since no bit can return to 1.
            for (int b = 0; b < 4; ++b)
                flash[it->first - FLASH_BASE + b] &= static_cast<uint8_t>(it->second >> (8 * b));
        }
        // Drops words latched for other pages of the bank too, so each page must be filled and
        // written before the next.
        mLatch[bank].clear();
        ++pageWrites;
        return EEFC_FSR_FRDY;
    }
    case EEFC_CMD_EA: {
        // One locked region refuses the whole erase, which is why command_open unlocks before
        // erasing.
        for (uint32_t r = 0; r < FLASH_LOCK_REGIONS / 2; ++r)
            if (locks & (1u << (bankRegion + r)))
                return EEFC_FSR_FRDY | EEFC_FSR_FLOCKE;
        std::memset(&flash[bank * FLASH_BANK_SIZE], 0xFF, FLASH_BANK_SIZE);
        ++eraseAlls;
        return EEFC_FSR_FRDY;
    }
    case EEFC_CMD_SLB:
    case EEFC_CMD_CLB:
        // The argument is a page number within the bank and must be the first page of its region.
        if (argument % pagesPerRegion || argument >= FLASH_BANK_SIZE / FLASH_PAGE_SIZE)
            return EEFC_FSR_FRDY | EEFC_FSR_FCMDE;
        setLockedRegion(bankRegion + argument / pagesPerRegion, command == EEFC_CMD_SLB);
        return EEFC_FSR_FRDY;
    case EEFC_CMD_SGPB:
    case EEFC_CMD_CGPB:
        if (bank != 0 || argument > 2)
            return EEFC_FSR_FRDY | EEFC_FSR_FCMDE;
        gpnvm = command == EEFC_CMD_SGPB ? gpnvm | (1u << argument) : gpnvm & ~(1u << argument);
        return EEFC_FSR_FRDY;
    case EEFC_CMD_STUI:
        mUniqueIdMode = true;
        // Without FRDY, flash_command() would wait forever, so SPUI must come first.
        return 0; // busy while the identifier is mapped
    case EEFC_CMD_SPUI:
        mUniqueIdMode = false;
        return EEFC_FSR_FRDY;
    default:
        return EEFC_FSR_FRDY | EEFC_FSR_FCMDE;
    }
}

// Bypasses latch, locks and counters, and can turn cleared flash bits back to 1.
void AppletChip::writeBytes(uint32_t address, const uint8_t* data, uint32_t length)
{
    if (inRam(address, length))
        std::memcpy(&ram[address - kRamBase], data, length);
    else if (inFlash(address, length))
        std::memcpy(&flash[address - FLASH_BASE], data, length);
    else
        throw std::out_of_range("AppletChip: bytes outside RAM and flash");
}

std::vector<uint8_t> AppletChip::readBytes(uint32_t address, uint32_t length) const
{
    if (inRam(address, length))
        return {ram.begin() + (address - kRamBase), ram.begin() + (address - kRamBase + length)};
    if (inFlash(address, length))
        return {flash.begin() + (address - FLASH_BASE), flash.begin() + (address - FLASH_BASE + length)};
    throw std::out_of_range("AppletChip: bytes outside RAM and flash");
}

// current() is null outside call(), so these work only while a call runs on the same thread.
extern "C" uint32_t applet_io_read(uint32_t address) { return AppletChip::current()->read32(address); }
extern "C" void applet_io_write(uint32_t address, uint32_t value) { AppletChip::current()->write32(address, value); }
extern "C" uint32_t applet_free_ram(void) { return AppletChip::current()->freeRam; }
