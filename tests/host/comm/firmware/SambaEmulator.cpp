/*
 * Plays a printer's serial side on a pseudo-terminal: a thread reads the master end and passes
 * each byte to a state machine. In firmware mode it watches for the G-code that enters the
 * monitor; in monitor mode it gathers a command up to '#' and runs it on the simulated chip. A
 * load command switches to raw or XMODEM reception, which falls back to the monitor when it ends,
 * and a go command runs the applet through its mailbox. One mutex guards the chip, the faults and
 * the records between this thread and the test's.
 */
#include "SambaEmulator.h"

#include "host/applet/appletio.h"
#include "host/comm/SAM_BA.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr char kSoh = 0x01;
constexpr char kEot = 0x04;
constexpr char kAck = 0x06;

// Text that is not a hexadecimal number gives 0, and so does a missing argument, which arrives
// here as an empty array.
quint32 hexValue(const QByteArray& text) { return text.toUInt(nullptr, 16); }

} // namespace

PtyPair::PtyPair()
{
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    slavePath = QString::fromLocal8Bit(::ptsname(master));
    // Held open but never used for data: with no slave descriptor left, the master would report a
    // hangup whenever the host closes the port.
    slaveKeeper = ::open(slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (slaveKeeper < 0)
        throw std::runtime_error("pseudo-terminal slave cannot be opened");
}

PtyPair::~PtyPair()
{
    if (slaveKeeper >= 0)
        ::close(slaveKeeper);
    if (master >= 0)
        ::close(master);
}

// Only the display path can start in firmware mode; the main board's path starts in the monitor
// whatever inMonitor says.
SambaEmulator::SambaEmulator(bool displayPath, bool inMonitor)
    : mDisplayPath(displayPath)
    , mMode(displayPath && !inMonitor ? Mode::Firmware : Mode::Monitor)
{
    // Started in the body, when all members are initialised, because the loop uses them at once.
    mThread = std::thread([this] { loop(); });
}

SambaEmulator::~SambaEmulator()
{
    mStop = true;
    // The loop has to be over before the members it uses are destroyed. Its poll wakes every 20
    // ms, so an idle thread sees the stop soon.
    mThread.join();
}

void SambaEmulator::setSilent(bool silent)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSilent = silent;
}

// The hook gets the transfer's index from 0 and the block's count from 1, and what it returns
// replaces the receiver's own answer. It runs on the emulator's thread with the mutex held, so it
// must not call the locking methods of this class.
void SambaEmulator::setXmodemReply(ReplyHook hook)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mReplyHook = std::move(hook);
}

void SambaEmulator::setBufferSizeOverride(qint64 size)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mBufferSizeOverride = size;
}

// The offset counts from the start of flash; a negative one matches no write.
void SambaEmulator::setFlashFault(qint64 offset)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFlashFault = offset;
}

void SambaEmulator::setShortWrites(bool shortWrites)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mShortWrites = shortWrites;
}

void SambaEmulator::setVersionLine(const QByteArray& line)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mVersionLine = line;
}

// The function runs on the caller's thread under the mutex, so it must not call back into the
// emulator's other locking methods.
void SambaEmulator::withChip(const std::function<void(AppletChip&)>& f)
{
    std::lock_guard<std::mutex> lock(mMutex);
    f(mChip);
}

QByteArray SambaEmulator::received() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived;
}

QByteArray SambaEmulator::firmwareBytes() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFirmware;
}

std::vector<QByteArray> SambaEmulator::commands() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCommands;
}

std::vector<SambaEmulator::Transfer> SambaEmulator::transfers() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mTransfers;
}

std::vector<QByteArray> SambaEmulator::rawLoads() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRawLoads;
}

QByteArray SambaEmulator::flash(quint32 offset, int length) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const std::vector<uint8_t> bytes = mChip.readBytes(FLASH_BASE + offset, quint32(length));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// Counts all bytes since the emulator was made, not since this call. The lock is taken only for
// each look, so the thread can go on receiving; with a timeout of 0 it returns false without
// looking.
bool SambaEmulator::waitForBytes(int count, int timeoutMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (received().size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void SambaEmulator::loop()
{
    while (!mStop) {
        pollfd p {mPty.master, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
            continue;
        char buffer[4096];
        const ssize_t n = ::read(mPty.master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        // Held for the whole chunk, replies included, so a test never sees a command half carried
        // out.
        std::lock_guard<std::mutex> lock(mMutex);
        for (ssize_t i = 0; i < n; ++i) {
            mReceived += buffer[i];
            feed(buffer[i]);
        }
    }
}

void SambaEmulator::reply(const QByteArray& bytes)
{
    // Silence drops only the answers: bytes are still recorded and commands still run.
    if (mSilent)
        return;
    qint64 done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so it goes on from there; an interrupted one is
        // tried again, and another error drops the rest.
        const ssize_t n = ::write(mPty.master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            return;
        if (n > 0)
            done += n;
    }
}

void SambaEmulator::loaded()
{
    // Both kinds of load end here, but only one to the applet's address makes a new applet.
    if (mTarget != APPLET_LOAD_ADDRESS)
        return;
    // A fresh applet, whose data ends with its image (it has no uninitialised data).
    mChip.loadApplet();
    // Rounded up to a whole word: a length of 0x1235 counts as 0x1238.
    mChip.freeRam = (APPLET_LOAD_ADDRESS + mTargetLength + 3u) & ~3u;
}

void SambaEmulator::forwardUart()
{
    if (mChip.uartOut.empty())
        return;
    reply(QByteArray(reinterpret_cast<const char*>(mChip.uartOut.data()), int(mChip.uartOut.size())));
    // Emptied once sent, or the next go command would send the same acknowledgement again.
    mChip.uartOut.clear();
}

void SambaEmulator::feed(char c)
{
    switch (mMode) {
    case Mode::Firmware:
        mFirmware += c;
        if (mFirmware.endsWith("M1003\n"))
            reply(mVersionLine);
        if (mFirmware.endsWith("M1106\n")) {
            mMode = Mode::Monitor;
            mLine.clear();
        }
        return;
    case Mode::Raw: {
        const quint8 byte = quint8(c);
        mChip.writeBytes(mTarget + mTargetDone, &byte, 1);
        mRawLoads.back() += c;
        // Raw data has no framing and ends by count alone, so a '#' in it is plain data.
        if (++mTargetDone == mTargetLength) {
            loaded();
            mMode = Mode::Monitor;
        }
        return;
    }
    case Mode::Xmodem:
        xmodemByte(c);
        return;
    case Mode::Monitor:
        mLine += c;
        // This text has no closing '#', so it is looked for after every byte.
        if (mDisplayPath && mLine.endsWith("EXITSAMBA")) {
            mMode = Mode::Firmware;
            mFirmware += "EXITSAMBA";
            mLine.clear();
            return;
        }
        if (c == '#') {
            // Line ends and other bytes between commands are not part of the next one.
            int start = 0;
            while (start < mLine.size() && !QByteArray("NVWwHhOoSRG").contains(mLine[start]))
                ++start;
            // The text now starts with a command letter and still ends with '#', or is empty if no
            // letter was found: "\n\rw20001040,4#" becomes "w20001040,4#".
            const QByteArray text = mLine.mid(start);
            mLine.clear();
            if (!text.isEmpty())
                command(text);
        }
        return;
    }
}

void SambaEmulator::command(const QByteArray& text)
{
    mCommands.push_back(text);
    const char op = text[0];
    // Drops the letter and the '#', which leaves "20001040,4" of that example.
    const QByteArray body = text.mid(1, text.size() - 2);
    const QList<QByteArray> args = body.split(',');
    switch (op) {
    case 'N':
        reply("\n\r");
        return;
    case 'V':
        reply("v1.1 Dec 15 2010 19:25:04\n\r");
        return;
    case 'W':
        mChip.write32(hexValue(args.value(0)), hexValue(args.value(1)));
        return;
    case 'H':
    case 'O': {
        const quint32 v = hexValue(args.value(1));
        const quint8 bytes[2] = {quint8(v), quint8(v >> 8)};
        mChip.writeBytes(hexValue(args.value(0)), bytes, op == 'H' ? 2 : 1);
        return;
    }
    case 'w': {
        // Binary, least significant byte first, as the monitor answers in its non-terminal mode; a word may be
        // a register.
        const quint32 v = mChip.read32(hexValue(args.value(0)));
        reply(QByteArray(reinterpret_cast<const char*>(&v), 4));
        return;
    }
    case 'h':
    case 'o': {
        const std::vector<uint8_t> v = mChip.readBytes(hexValue(args.value(0)), op == 'h' ? 2 : 1);
        reply(QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size())));
        return;
    }
    case 'R': {
        // The main board's monitor sends the bytes as they are; the display board's would start an XMODEM
        // transfer, which the host never asks for.
        if (mDisplayPath)
            return;
        const std::vector<uint8_t> v = mChip.readBytes(hexValue(args.value(0)), hexValue(args.value(1)));
        reply(QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size())));
        return;
    }
    case 'S':
        mTarget = hexValue(args.value(0));
        mTargetLength = hexValue(args.value(1));
        mTargetDone = 0;
        // With no bytes to wait for, raw mode would never reach its end count, so the monitor
        // stays in charge.
        if (mTargetLength == 0)
            return;
        if (mDisplayPath) {
            mTransfers.push_back(Transfer {mTarget, mTargetLength, {}, false});
            mBlock.clear();
            mExpectedBlock = 1;
            mMode = Mode::Xmodem;
            // In XMODEM a 'C' from the receiver asks for blocks with a CRC instead of a one-byte
            // checksum.
            reply("C");
        } else {
            mRawLoads.emplace_back();
            mMode = Mode::Raw;
        }
        return;
    case 'G': {
        if (hexValue(args.value(0)) != APPLET_LOAD_ADDRESS)
            return;
        // Read before the call, because the applet puts its answers in the same words. For a write
        // the second argument is the byte count and the third the flash offset.
        const quint32 command = mChip.read32(MB_COMMAND);
        const quint32 count = mChip.read32(MB_ARG2);
        const quint32 offset = mChip.read32(MB_ARG3);
        mChip.call();
        if ((command == APPLET_CMD_OPEN || command == APPLET_CMD_OPEN_ALT) && mBufferSizeOverride >= 0)
            mChip.write32(MB_ARG3, quint32(mBufferSizeOverride));
        // The end is exclusive: a write of 0x200 bytes at 0x1000 is hit by faults from 0x1000 to
        // 0x11FF.
        if (command == APPLET_CMD_WRITE && mFlashFault >= offset && mFlashFault < qint64(offset) + count) {
            const quint32 at = FLASH_BASE + quint32(mFlashFault);
            // Flipping one bit makes the byte wrong whatever was written, while the applet's
            // status still reports success; only reading the flash back shows it.
            const uint8_t wrong = uint8_t(mChip.readBytes(at, 1)[0] ^ 0x08);
            mChip.writeBytes(at, &wrong, 1);
        }
        if (command == APPLET_CMD_WRITE && mShortWrites)
            mChip.write32(MB_ARG1, count / 2);
        forwardUart();
        return;
    }
    default:
        return;
    }
}

void SambaEmulator::xmodemByte(char c)
{
    Transfer& t = mTransfers.back();
    // The end byte counts only between blocks; inside one, 0x04 is data or part of the check
    // fields.
    if (mBlock.isEmpty() && c == kEot) {
        t.endedByEot = true;
        loaded();
        mMode = Mode::Monitor;
        reply(QByteArray(1, kAck));
        return;
    }
    mBlock += c;
    // A block is 133 bytes: start byte, number, its complement, 128 data bytes and the CRC, high
    // byte first.
    if (mBlock.size() < 133)
        return;
    const QByteArray block = mBlock;
    mBlock.clear();
    // Recorded before it is checked, so a damaged block and its repeat are two entries, and the
    // number given to the hook counts attempts.
    t.blocks.push_back(block);
    const int number = int(t.blocks.size());
    const quint16 crc = SAM_BA::xmodemCrc(block.constData() + 3, 128);
    // The first block has to carry 0x01 and its complement 0xFE.
    const bool intact = block[0] == kSoh && quint8(block[1]) == mExpectedBlock
        && quint8(block[2]) == quint8(~mExpectedBlock) && quint8(block[131]) == (crc >> 8)
        && quint8(block[132]) == (crc & 0xFF);
    char answer = intact ? kAck : 0x15;
    if (mReplyHook)
        answer = mReplyHook(int(mTransfers.size()) - 1, number);
    // The final answer decides: a block the hook acknowledges is stored even if damaged, and one
    // it refuses is not stored and stays the expected one.
    if (answer == kAck) {
        // Data beyond the announced length is padding: it does not reach memory.
        const quint32 take = std::min<quint32>(128, t.length - std::min(t.length, mTargetDone));
        // Of an announced 200 bytes the first block gives 128, the second 72 and a further one 0.
        mChip.writeBytes(mTarget + mTargetDone, reinterpret_cast<const uint8_t*>(block.constData() + 3), take);
        mTargetDone += take;
        ++mExpectedBlock;
    }
    if (answer == 'C')
        mMode = Mode::Monitor; // the receiver ends the transfer
    reply(QByteArray(1, answer));
}
