/*
 * Plays the ROM boot loader for whatever bytes the host sends: feed cuts them into packets, handle
 * judges each one, and the framed answers go back joined in one array. A frame may be spread over
 * several calls, since the decoder keeps the unfinished part. The commands build on each other:
 * flash begin needs an earlier sync, and flash data and flash end need an accepted begin. One
 * mutex guards the faults, the record and the flash, because a test sets and reads them while
 * another thread feeds.
 */
#include "tests/host/comm/esprom.h"

using namespace espslip;

namespace {

QByteArray bytes(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size())); }

} // namespace

QByteArray EspRomFake::feed(const QByteArray& in)
{
    std::function<void(int)> hook;
    QByteArray out;
    std::vector<Bytes> packets;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReceived += in;
        packets = mDecoder.feed(reinterpret_cast<const uint8_t*>(in.constData()), size_t(in.size()));
        hook = mOnBlock;
    }
    for (const Bytes& p : packets) {
        // The hook runs unlocked: it may cut the link, which waits for nothing here.
        if (hook && p.size() >= size_t(kHeaderBytes + kDataHeaderBytes) && p[0] == kRequest && p[1] == kFlashData)
            hook(int(le32(p.data() + kHeaderBytes + 4)));
        // Locked anew for each packet, after the hook: the mutex is not recursive, so a hook that
        // read the record under the lock would deadlock.
        std::lock_guard<std::mutex> lock(mMutex);
        out += handle(p);
    }
    return out;
}

QByteArray EspRomFake::handle(const Bytes& p)
{
    // Not a request, or a length that does not match: the ROM ignores what it cannot read.
    if (p.size() < size_t(kHeaderBytes) || p[0] != kRequest || size_t(p[2] | p[3] << 8) != p.size() - kHeaderBytes)
        return {};
    const uint8_t command = p[1];
    const uint8_t* data = p.data() + kHeaderBytes;
    const size_t size = p.size() - kHeaderBytes;
    // Noted before the silent check, so a test can see what was asked of a module that never
    // answers.
    mCommands << command;
    if (mSilent)
        return {};
    switch (command) {
    case kSync: {
        if (Bytes(data, data + size) != syncData())
            return bytes(response(command, 1, kBadMessage));
        ++mSyncs;
        // The ROM answers a sync several times over.
        QByteArray out;
        for (int i = 0; i < 8; ++i)
            out += bytes(response(command, 0));
        return out;
    }
    case kFlashBegin: {
        if (mSyncs == 0 || size != 16)
            return bytes(response(command, 1, kBadMessage));
        mBeginSize = le32(data);
        mBeginBlocks = le32(data + 4);
        mBeginBlockSize = le32(data + 8);
        mBeginOffset = le32(data + 12);
        // In 32 bits, 0x10000 blocks of 0x10000 bytes would multiply to 0 and pass.
        if (mBeginBlockSize == 0 || qint64(mBeginOffset) + qint64(mBeginBlocks) * mBeginBlockSize > kFlashBytes)
            return bytes(response(command, 1, kFailed));
        mBegun = true;
        mBlocks.clear();
        return bytes(response(command, 0));
    }
    case kFlashData: {
        if (size < size_t(kDataHeaderBytes))
            return bytes(response(command, 1, kBadMessage));
        const uint32_t length = le32(data);
        const int sequence = int(le32(data + 4));
        if (mStopAt >= 0 && sequence >= mStopAt)
            return {};
        const uint8_t* block = data + kDataHeaderBytes;
        const size_t blockSize = size - kDataHeaderBytes;
        // The count of written blocks is the next number due: after 0, 1 and 2 only 3 is taken. A
        // refused block does not count, so it can be sent again, while a repeat of a written one
        // is refused.
        const bool inOrder = mBegun && sequence == mBlocks.size() && uint32_t(sequence) < mBeginBlocks;
        if (!inOrder || length != blockSize || length != mBeginBlockSize) {
            ++mRefused;
            return bytes(response(command, 1, kBadMessage));
        }
        if (sequence == mRefuseAt) {
            ++mRefused;
            return bytes(response(command, 1, kFailed));
        }
        if (checksum(block, blockSize) != le32(p.data() + 4)) {
            ++mRefused;
            return bytes(response(command, 1, kBadChecksum));
        }
        const int at = int(mBeginOffset + uint32_t(sequence) * mBeginBlockSize);
        // A first block of 0x400 bytes at offset 0x1000 grows the flash to 0x1400 bytes of 0xFF
        // before its data goes in.
        if (mFlash.size() < at + int(length))
            mFlash.append(QByteArray(at + int(length) - mFlash.size(), char(0xFF)));
        mFlash.replace(at, int(length), reinterpret_cast<const char*>(block), int(length));
        mBlocks << sequence;
        return bytes(response(command, 0));
    }
    case kFlashEnd:
        // Blocks still outstanding do not matter here; whether all arrived shows in blocks().
        if (!mBegun)
            return bytes(response(command, 1, kFailed));
        mEnded = true;
        return bytes(response(command, 0));
    default:
        return bytes(response(command, 1, kBadMessage));
    }
}

void EspRomFake::setSilent(bool silent)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSilent = silent;
}

// A negative number turns the fault off.
void EspRomFake::stopAnsweringAtBlock(int sequence)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mStopAt = sequence;
}

void EspRomFake::refuseBlock(int sequence)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mRefuseAt = sequence;
}

void EspRomFake::onBlock(std::function<void(int)> hook)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mOnBlock = std::move(hook);
}
