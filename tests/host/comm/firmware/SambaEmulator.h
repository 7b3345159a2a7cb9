#pragma once
// A printer's controller on a pseudo-terminal, for the firmware-update tests. The host opens the terminal's
// slave side (slavePath()) as its serial port; the emulator answers on the master side:
//
// - as the SAM-BA monitor: "N#", "V#", "W"/"H"/"O" (write a word, half-word, byte), "w"/"h"/"o" (read them,
//   binary little-endian), "S" (raw bytes on the main board, an XMODEM-CRC transfer on the display board), "R"
//   (memory read back, raw on the main board) and "G" (run the flashing applet), with the RAM and
//   flash of a simulated chip. "G" runs the applet's own command logic, built for the host, on the mailbox in
//   that RAM, so the mailbox contract is the applet's, not a second copy of it;
// - on the display path, as the printer's main firmware until "M1106\n" switches it to the pass-through to
//   the display controller's monitor, and again after "EXITSAMBA". As the main firmware it answers "M1003"
//   with its version line.
//
// Faults a board can have, set before the host talks: a flash byte that is stored wrong, an applet that
// acknowledges half the bytes of each write.
//
// The emulator keeps its own descriptor of the slave open, so that the host may close and reopen the port.

#include "host/applet/AppletChip.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A pseudo-terminal pair; the slave's name is a path under /dev/pts.
struct PtyPair
{
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
    int master = -1;
    int slaveKeeper = -1; // held open so that the master never sees a hang-up
    QString slavePath;
};

class SambaEmulator
{
public:
    // One XMODEM transfer as the emulator received it.
    struct Transfer
    {
        quint32 address = 0;
        quint32 length = 0;
        std::vector<QByteArray> blocks; // each the 133 bytes: SOH, number, complement, data, CRC
        bool endedByEot = false;
    };
    // The reply to block `block` (from 1) of transfer `transfer` (from 0); ACK when not set.
    using ReplyHook = std::function<char(int transfer, int block)>;

    // displayPath: the display board, reached through the main firmware, which the emulator plays first unless
    // inMonitor is set; otherwise the main board's monitor on the boot loader's port.
    explicit SambaEmulator(bool displayPath, bool inMonitor = false);
    ~SambaEmulator();

    QString slavePath() const { return mPty.slavePath; }

    // Settings, before the host talks.
    void setSilent(bool silent);
    void setXmodemReply(ReplyHook hook);
    void setBufferSizeOverride(qint64 size); // replaces the applet's answer after an open; -1 keeps it
    void withChip(const std::function<void(AppletChip&)>& f); // the simulated chip, under the lock
    void setFlashFault(qint64 offset); // the flash byte at this offset is stored with a bit flipped; -1 none
    void setShortWrites(bool shortWrites); // each write acknowledges half its bytes
    void setVersionLine(const QByteArray& line); // the main firmware's answer to "M1003"

    // What the host sent and did, read after the run.
    QByteArray received() const; // every byte, in order
    QByteArray firmwareBytes() const; // bytes received while playing the main firmware
    std::vector<QByteArray> commands() const; // monitor commands, with their "#"
    std::vector<Transfer> transfers() const;
    std::vector<QByteArray> rawLoads() const; // "S" data of the main board, in order
    QByteArray flash(quint32 offset, int length) const;
    bool waitForBytes(int count, int timeoutMs) const;

private:
    void loop();
    void feed(char c);
    void command(const QByteArray& text);
    void xmodemByte(char c);
    void reply(const QByteArray& bytes);
    void forwardUart();
    void loaded(); // a transfer has ended

    enum class Mode { Firmware, Monitor, Raw, Xmodem };

    PtyPair mPty;
    std::atomic<bool> mStop {false};
    mutable std::mutex mMutex;
    std::thread mThread;

    const bool mDisplayPath;
    Mode mMode;
    bool mSilent = false;
    ReplyHook mReplyHook;
    qint64 mBufferSizeOverride = -1;
    qint64 mFlashFault = -1;
    bool mShortWrites = false;
    QByteArray mVersionLine = "Brakkon version: 1.0.0/8\n";
    AppletChip mChip;

    QByteArray mReceived;
    QByteArray mFirmware;
    QByteArray mLine;
    std::vector<QByteArray> mCommands;
    std::vector<Transfer> mTransfers;
    std::vector<QByteArray> mRawLoads;
    quint32 mTarget = 0; // address of the running "S" transfer
    quint32 mTargetLength = 0;
    quint32 mTargetDone = 0;
    QByteArray mBlock;
    quint8 mExpectedBlock = 1;
};
