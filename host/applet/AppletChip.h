#pragma once
// A simulated SAM3X-family chip for the host build of the flashing applet's command logic: 64 KB of RAM,
// 512 KB of flash behind two flash controllers (page latch, write page, erase all, lock regions, general-purpose
// NVM bits, unique identifier), the strap pins, the UART's transmitter, the watchdog and the reset controller.
// Registers the applet does not model read back what was written. Flash programming only clears bits, as on
// the chip, so a page written without an erase first reads wrong.
//
// One chip at a time is current on a thread (`call` makes it so); the applet's register access reaches it.

#include <cstdint>
#include <map>
#include <vector>

class AppletChip
{
public:
    AppletChip();

    // One go command on the applet: runs its handler on the mailbox in RAM.
    void call();

    uint32_t read32(uint32_t address) const;
    void write32(uint32_t address, uint32_t value);
    void writeBytes(uint32_t address, const uint8_t* data, uint32_t length); // RAM or flash contents, directly
    std::vector<uint8_t> readBytes(uint32_t address, uint32_t length) const;

    void setStrapCode(uint32_t code); // PA20 + 2 PA19 + 4 PA18 + 8 PD7 + 16 PD6
    void setLockedRegion(uint32_t region, bool locked);
    void loadApplet(); // a fresh applet: forgets what earlier calls kept

    std::vector<uint8_t> ram; // from 0x20000000
    std::vector<uint8_t> flash; // from 0x80000
    std::vector<uint8_t> uartOut; // bytes sent on the UART
    uint32_t freeRam = 0x20001600; // where the applet's data ends
    uint32_t gpnvm = 0; // general-purpose NVM bits
    uint32_t locks = 0; // one bit per 16 KB region
    bool watchdogDisabled = false;
    int resets = 0;
    int pageWrites = 0;
    int eraseAlls = 0;
    bool failPageWrites = false; // the controller reports a command error on every page write
    uint8_t uniqueId[16] = {};

    // The callback of the simulated bus (used by the applet's host build).
    static AppletChip* current();

private:
    uint32_t flashCommand(uint32_t base, uint32_t value);
    uint32_t latchBank(uint32_t address) const;

    std::map<uint32_t, uint32_t> mRegs;
    std::map<uint32_t, uint32_t> mLatch[2]; // word address in flash → latched value, per controller
    uint32_t mStatus[2] = {1, 1}; // FSR per controller
    bool mUniqueIdMode = false;
};
