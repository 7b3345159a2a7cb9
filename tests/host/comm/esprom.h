#pragma once
// A fake of an ESP8266 network module in its ROM boot loader, for the module update's tests: it sits behind the pty
// printer's pass-through (PtyPrinter::setModule), reads the SLIP-framed commands of espslip.h, answers them as the
// ROM does and keeps what it was sent: the raw bytes, each command, and the flash it wrote.
//
// It checks what it is sent: a flash data block out of sequence, of the wrong size or with a wrong checksum is
// answered with a failure and not written. Faults: a module that never answers, one that stops answering from a
// given flash data block on, and one that refuses a given block as its flash would fail to take it; a hook sees
// each block as it arrives (e.g. to cut the link there).

#include "tests/host/comm/espslip.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <mutex>

class EspRomFake
{
public:
    static constexpr int kFlashBytes = 4 << 20;

    // The bytes from the host; returns the module's answer. On the pty printer's thread.
    QByteArray feed(const QByteArray& bytes);

    void setSilent(bool silent); // answers nothing, as a module that is not there
    void stopAnsweringAtBlock(int sequence); // that block and all after it go unanswered
    void refuseBlock(int sequence); // that block is answered with a failure and not written
    void onBlock(std::function<void(int sequence)> hook); // on the pty printer's thread, before the answer

    // The record.
    QByteArray received() const { return read(mReceived); } // every byte from the host
    QList<int> commands() const { return read(mCommands); } // the command of each well-formed request, in order
    int syncs() const { return read(mSyncs); }
    bool begun() const { return read(mBegun); }
    uint32_t beginSize() const { return read(mBeginSize); }
    uint32_t beginBlocks() const { return read(mBeginBlocks); }
    uint32_t beginBlockSize() const { return read(mBeginBlockSize); }
    uint32_t beginOffset() const { return read(mBeginOffset); }
    QList<int> blocks() const { return read(mBlocks); } // the sequence numbers written
    int refusedBlocks() const { return read(mRefused); }
    bool ended() const { return read(mEnded); }
    // The flash from offset 0, as long as the last block written reaches; 0xFF where nothing was written.
    QByteArray flash() const { return read(mFlash); }

private:
    template <class T> T read(const T& member) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return member;
    }
    QByteArray handle(const espslip::Bytes& packet); // under mMutex

    mutable std::mutex mMutex;
    espslip::Decoder mDecoder;
    bool mSilent = false;
    int mStopAt = -1;
    int mRefuseAt = -1;
    std::function<void(int)> mOnBlock;
    QByteArray mReceived;
    QList<int> mCommands;
    int mSyncs = 0;
    bool mBegun = false;
    uint32_t mBeginSize = 0, mBeginBlocks = 0, mBeginBlockSize = 0, mBeginOffset = 0;
    QList<int> mBlocks;
    int mRefused = 0;
    bool mEnded = false;
    QByteArray mFlash;
};
