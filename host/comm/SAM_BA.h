#pragma once
// Programs one controller board of a printer through the SAM-BA monitor of its chip: loads the flashing
// applet into RAM, drives it through its mailbox and streams one program image into flash through the
// applet's buffer. The main board is reached on the boot loader's own port and takes raw data; the display
// board is reached through the main board's firmware and takes XMODEM-CRC blocks.
//
// Failures are thrown as QString texts ("Read timeout!", "No ACK", "Failed to write flash", "Flash verify
// failed", a refused XMODEM block, any serial-port error); result codes of `Program` report the refusals that
// need no exception.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class cSerialPort;

using tComMode = int; // 0 main board, 1 display board
// Progress sink (text, range, value): -1 leaves a number unchanged; the text "NULL" changes only the numbers.
using tFWCallback = std::function<void(const QString&, int, int)>;

class SAM_BA : public QObject
{
public:
    enum Result {
        ResultOk = 0,
        ResultOpenFailed = 6, // the open command reported an error, or no buffer
        ResultCloseFailed = 7,
        ResultUnknownMode = 8,
        ResultNoHardwareId = 9,
    };
    // Chip addresses the client uses.
    static constexpr quint32 kAppletAddress = 0x20001000u;
    static constexpr quint32 kMailboxCommand = 0x20001040u;
    static constexpr quint32 kMailboxStatus = 0x20001044u;
    static constexpr quint32 kMailboxArg1 = 0x20001048u;
    static constexpr quint32 kMailboxArg2 = 0x2000104Cu;
    static constexpr quint32 kMailboxArg3 = 0x20001050u;
    static constexpr quint32 kMailboxHardwareId = 0x20001058u;
    static constexpr quint32 kChipIdRegister = 0x400E0940u;
    static constexpr quint32 kCmdOpen = 0x81u;
    static constexpr quint32 kCmdWrite = 0x02u;
    static constexpr quint32 kCmdClose = 0x82u;
    static constexpr int kReadRounds = 2500; // 100 ms each: about four minutes
    static constexpr quint32 kFlashBase = 0x00080000u;
    static constexpr int kVerifyChunk = 4096; // bytes read back per "R" command

    SAM_BA(cSerialPort& port, const QByteArray& applet, int* hardwareId, const QByteArray& imageA,
        const QByteArray& imageB, tFWCallback callback, QObject* parent = nullptr);
    ~SAM_BA() override;

    // The whole programming run of one board; 0 done, or one of the result codes above.
    int Program(tComMode mode);

    // Monitor primitives, each a complete command with its waits.
    void WriteInt(quint32 address, quint32 value);
    quint32 ReadInt(quint32 address);
    quint32 Go(quint32 address, int delayMs, bool checked);
    int SendBuffer(quint32 address, const QByteArray& bytes);
    int xModemUp(const char* data, int length);
    void SendBootLoader();
    int CMD_Open();
    // Throws "Failed to write flash" also when the applet acknowledges fewer bytes than it was handed.
    void SendBinary(const QByteArray& image);
    // Reads the flash back through the monitor ("R", raw bytes on the main board's port) and throws "Flash
    // verify failed" at the first byte that differs from the image.
    void VerifyFlash(const QByteArray& image);
    int CMD_Close();
    quint32 ReadChipId() { return ReadInt(kChipIdRegister); }

    void Send(const char* bytes, int count);
    int Read(char* buffer, int count); // exactly count bytes, or throws "Read timeout!"
    int consume();
    void SetRange(int range);
    void SetStatus(const QString& text, bool = false);

    // Tests shorten the wait for an answer that never comes.
    void setReadRounds(int rounds) { mReadRounds = rounds; }
    quint32 bufferAddress() const { return mBufferAddress; }
    quint32 bufferSize() const { return mBufferSize; }
    int lastStatus() const { return mLastStatus; }
    bool opened() const { return mOpened; } // the open command went out: the flash is erased from then on

    // The monitor's command texts: eight upper-case hex digits per number, "#" at the end, no line end.
    static QByteArray commandText(char command, quint32 address);
    static QByteArray commandText(char command, quint32 address, quint32 value);
    static quint16 xmodemCrc(const char* data, int length);

private:
    void settle();
    void sendCommand(const QByteArray& command);

    cSerialPort& mPort;
    char mReadBuffer[4] = {};
    QByteArray mApplet;
    QByteArray mImageA;
    QByteArray mImageB;
    int* mHardwareId;
    quint32 mBufferAddress = 0;
    quint32 mBufferSize = 0;
    int mLastStatus = 0;
    bool mOpened = false;
    bool mUnbounded = false;
    int mRemaining = 0;
    int mPacket = 1;
    int mStatusCounter = 0;
    tComMode mMode = 0;
    int mChunkSize = 128;
    tFWCallback mCallback;
    int mReadRounds = kReadRounds;
    int mOwnHardwareId = -1; // stands in when no hardware id was handed over
};
