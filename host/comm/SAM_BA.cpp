/*
 * Talks to a chip's boot monitor over a serial port, loads the applet into RAM and has it program
 * the flash. Program() is the whole sequence: send the applet, open it, pass the image piece by
 * piece through the applet's buffer, read the flash back in mode 0, and close. Each applet call
 * fills the mailbox words first and then jumps to the applet. Mode 0 sends raw bytes, while mode 1
 * uses XMODEM and expects an ACK after each checked call. Timeouts and refused transfers are
 * thrown as QString; an unknown mode, a failed open or a missing hardware id is returned as a
 * result code.
 */
#include "host/comm/SAM_BA.h"

#include "host/comm/cSerialPort.h"
#include "host/comm/hostlog.h"

#include <QThread>

#include <algorithm>
#include <array>

namespace {

constexpr char kSoh = 0x01;
constexpr char kEot = 0x04;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr char kCrcRequest = 'C';
constexpr int kBlockSize = 128;
constexpr int kGoDelayMs = 1000;

void hex8(QByteArray& out, quint32 value)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int shift = 28; shift >= 0; shift -= 4)
        out += digits[(value >> shift) & 0xF];
}

} // namespace

// Without a pointer from the caller, the object's own field takes its place, so later code can
// dereference mHardwareId unchecked. A pointer that is passed must stay valid while the object is
// in use, because CMD_Open() may write through it.
SAM_BA::SAM_BA(cSerialPort& port, const QByteArray& applet, int* hardwareId, const QByteArray& imageA,
    const QByteArray& imageB, tFWCallback callback, QObject* parent)
    : QObject(parent)
    , mPort(port)
    , mApplet(applet)
    , mImageA(imageA)
    , mImageB(imageB)
    , mHardwareId(hardwareId ? hardwareId : &mOwnHardwareId)
    , mCallback(std::move(callback))
{
}

SAM_BA::~SAM_BA() = default;

QByteArray SAM_BA::commandText(char command, quint32 address)
{
    QByteArray out(1, command);
    hex8(out, address);
    out += '#';
    return out;
}

// Both numbers are written as eight uppercase hex digits: 'S', 0x20001000 and 256 give
// "S20001000,00000100#".
QByteArray SAM_BA::commandText(char command, quint32 address, quint32 value)
{
    QByteArray out(1, command);
    hex8(out, address);
    out += ',';
    hex8(out, value);
    out += '#';
    return out;
}

// CRC-16 with polynomial 0x1021, start value 0 and the highest bit first. Each byte enters in the
// upper half: a single 0x01 is shifted up to 0x8000, and the eighth step then leaves 0x1021.
quint16 SAM_BA::xmodemCrc(const char* data, int length)
{
    quint16 crc = 0;
    for (int i = 0; i < length; ++i) {
        crc ^= quint16(quint8(data[i]) << 8);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

void SAM_BA::SetRange(int range)
{
    if (mCallback)
        mCallback("NULL", range, -1);
}

// The counter is passed on before it is raised, so the first status after Program() resets it
// reports 0. Each status moves the progress by one step, and the range set in Program() is
// estimated on that basis.
void SAM_BA::SetStatus(const QString& text, bool)
{
    qCDebug(lcFw) << "SAM_BA status:" << text;
    if (mCallback)
        mCallback(text, -1, mStatusCounter);
    ++mStatusCounter;
}

void SAM_BA::settle()
{
    QThread::msleep(2);
    mPort.flush();
}

void SAM_BA::Send(const char* bytes, int count)
{
    mPort.write(bytes, count);
    settle();
}

// Send() has already settled once; the second call doubles the pause before the next bytes follow.
void SAM_BA::sendCommand(const QByteArray& command)
{
    Send(command.constData(), command.size());
    settle();
}

// Returns only when exactly count bytes have arrived, joining partial reads, and throws otherwise.
// Each round sleeps before it looks, so even an answer that is already waiting costs 100 ms, and
// the limit is roughly mReadRounds times 101 ms. The buffer must have room for count bytes.
int SAM_BA::Read(char* buffer, int count)
{
    if (count <= 0)
        return 0;
    int received = 0;
    for (int round = 0; round < mReadRounds; ++round) {
        QThread::msleep(100);
        const qint64 n = mPort.read(buffer + received, count - received);
        if (n > 0)
            received += int(n);
        if (received == count)
            return received;
        QThread::msleep(1);
    }
    throw QString("Read timeout!");
}

// Runs through all 1000 rounds even when the line is quiet, so it takes at least a second.
// Leftover bytes that trickle in during that time are dropped and cannot be mistaken for an answer
// to the first command.
int SAM_BA::consume()
{
    QByteArray all;
    for (int round = 0; round < 1000; ++round) {
        const QByteArray got = mPort.readAll();
        if (!got.isEmpty())
            qCDebug(lcFw) << "in consume:" << got;
        all += got;
        QThread::msleep(1);
    }
    qCDebug(lcFw) << "consumed:" << all;
    return all.size();
}

void SAM_BA::WriteInt(quint32 address, quint32 value) { sendCommand(commandText('W', address, value)); }

// The answer is four raw bytes, lowest first: 00 10 00 20 gives 0x20001000.
quint32 SAM_BA::ReadInt(quint32 address)
{
    QByteArray command(1, 'w');
    hex8(command, address);
    command += ",4#";
    sendCommand(command);
    Read(mReadBuffer, 4);
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(mReadBuffer[i]);
    return value;
}

quint32 SAM_BA::Go(quint32 address, int delayMs, bool checked)
{
    sendCommand(commandText('G', address));
    QThread::msleep(delayMs);
    // An unchecked call reads nothing back, so its 0 does not mean that the applet succeeded.
    if (!checked)
        return 0;
    // The ACK comes ahead of the status. Left on the line, it would be taken as the first byte of
    // the word that ReadInt() fetches.
    if (mMode == 1) {
        char ack = 0;
        Read(&ack, 1);
        if (ack != kAck)
            throw QString("No ACK");
    }
    return ReadInt(kMailboxStatus);
}

int SAM_BA::SendBuffer(quint32 address, const QByteArray& bytes)
{
    int offset = 0;
    while (offset < bytes.size()) {
        SetStatus("Sending packet: " + QString::number(mPacket));
        ++mPacket;
        // Each piece has its own command and address: 600 bytes in chunks of 256 go out as 256,
        // 256 and 88.
        const int piece = std::min(mChunkSize, bytes.size() - offset);
        sendCommand(commandText('S', address + quint32(offset), quint32(piece)));
        const int written = mPort.write(bytes.constData() + offset, piece);
        settle();
        offset += written;
    }
    return offset;
}

int SAM_BA::xModemUp(const char* data, int length)
{
    if (length != 0) {
        mRemaining = length;
        mUnbounded = false;
    } else {
        mUnbounded = true;
    }
    // The receiver opens the transfer. Other bytes are skipped, and if nothing comes, Read()
    // throws and ends the wait.
    for (;;) {
        char start = 0;
        Read(&start, 1);
        if (start == kCrcRequest || start == kNak)
            break;
    }
    // Rounded up to whole blocks: 300 bytes become 384, so the third block carries 44 data bytes
    // and 84 zeros.
    const int total = (length + kBlockSize - 1) / kBlockSize * kBlockSize;
    quint8 blockNumber = 1;
    int position = 0;
    for (int sent = 0; sent < total; sent += kBlockSize) {
        SetStatus("Sending packet: " + QString::number(mPacket));
        ++mPacket;
        // The number is followed by its complement, so block 1 starts with 01 01 FE. Numbering
        // begins at 1 and wraps from 255 to 0.
        const char header[3] = {kSoh, char(blockNumber), char(~blockNumber)};
        Send(header, 3);
        // Data while there is some (always when unbounded), then zeros.
        std::array<char, kBlockSize> block {};
        const int take = mUnbounded ? kBlockSize : std::clamp(mRemaining, 0, kBlockSize);
        std::copy_n(data + position, take, block.begin());
        position += take;
        mRemaining -= take;
        Send(block.data(), kBlockSize);
        const quint16 crc = xmodemCrc(block.data(), kBlockSize);
        const char crcBytes[2] = {char(crc >> 8), char(crc & 0xFF)};
        Send(crcBytes, 2);
        settle();
        char reply = 0;
        Read(&reply, 1);
        if (reply == kCrcRequest) {
            // The receiver has all it wants: the transfer ends here, without end-of-transmission.
            mUnbounded = false;
            return 0;
        }
        // No block is sent twice: any other reply, a NAK included, aborts the transfer.
        if (reply != kAck)
            throw QString("XMODEM block %1 refused (0x%2)")
                .arg(int(blockNumber))
                .arg(int(quint8(reply)), 2, 16, QChar('0'));
        ++blockNumber;
    }
    const char eot = kEot;
    Send(&eot, 1);
    // The reply to the end-of-transmission is taken off the line so that it is not read as part of
    // the next answer. Silence here throws.
    char reply = 0;
    Read(&reply, 1);
    return 0;
}

void SAM_BA::SendBootLoader()
{
    if (mMode == 0) {
        SendBuffer(kAppletAddress, mApplet);
        return;
    }
    // In mode 1 the whole size is announced once and a single XMODEM transfer follows, whereas
    // SendBuffer() issues a command for each chunk.
    sendCommand(commandText('S', kAppletAddress, quint32(mApplet.size())));
    QThread::msleep(500);
    settle();
    xModemUp(mApplet.constData(), mApplet.size());
    settle();
}

int SAM_BA::CMD_Open()
{
    // The mailbox lies 0x40 bytes after the applet's load address, so it may be filled only once
    // the applet is loaded; loading later could overwrite it.
    WriteInt(kMailboxCommand, kCmdOpen);
    WriteInt(kMailboxArg1, quint32(mMode));
    mOpened = true;
    mLastStatus = int(Go(kAppletAddress, kGoDelayMs, true));
    qCDebug(lcFw) << "result of go:" << mLastStatus;
    // The applet answers in the argument words. Its buffer address and size must be fetched now,
    // because SendBinary() reuses the same words for its write commands.
    mBufferAddress = ReadInt(kMailboxArg2);
    mBufferSize = ReadInt(kMailboxArg3);
    // Only -1 asks the applet; an id the caller already knows is kept.
    if (*mHardwareId == -1)
        *mHardwareId = int(ReadInt(kMailboxHardwareId));
    qCDebug(lcFw) << "hardware id:" << *mHardwareId;
    return mLastStatus;
}

void SAM_BA::SendBinary(const QByteArray& image)
{
    qCDebug(lcFw) << "SEND PUFFER SIZE:" << mBufferSize << "bin size" << image.size();
    // A buffer size of 0 is refused by Program before it gets here; the guard keeps the loop finite.
    if (mBufferSize == 0)
        throw QString("No buffer for the image");
    int byteOffset = 0;
    quint32 flashOffset = 0;
    while (byteOffset < image.size()) {
        // With a 4096-byte buffer, an image of 10000 bytes goes out as 4096, 4096 and 1808 bytes,
        // at flash offsets 0, 4096 and 8192.
        const int piece = int(std::min<qint64>(mBufferSize, image.size() - byteOffset));
        int advanced = piece;
        if (mMode == 1) {
            sendCommand(commandText('S', mBufferAddress, quint32(piece)));
            xModemUp(image.constData() + byteOffset, piece);
        } else {
            qCDebug(lcFw) << "remaining to send_1:" << image.size() - byteOffset;
            advanced = SendBuffer(mBufferAddress, image.mid(byteOffset, piece));
            qCDebug(lcFw) << "remaining to send_2:" << image.size() - byteOffset - advanced;
        }
        SetStatus("Writing data into flash...");
        // All the words are written again for each piece, since the applet returns its byte count
        // in the first argument. The jump has to come last, when the buffer and the mailbox are
        // complete.
        WriteInt(kMailboxCommand, kCmdWrite);
        WriteInt(kMailboxArg1, mBufferAddress);
        WriteInt(kMailboxArg2, quint32(piece));
        WriteInt(kMailboxArg3, flashOffset);
        qCDebug(lcFw) << "avail before go" << mPort.bytesAvailable();
        mLastStatus = int(Go(kAppletAddress, kGoDelayMs, true));
        // In mode 1 the status is only logged, and the byte count read next decides whether the
        // piece was stored.
        if (mMode == 1)
            qCDebug(lcFw) << "STATUS OF WRITE FLASH" << mLastStatus;
        else if (mLastStatus != 0)
            throw QString("Failed to write flash");
        // The applet acknowledges the bytes it stored: fewer than were handed over leaves a gap in the program.
        const quint32 written = ReadInt(kMailboxArg1);
        qCDebug(lcFw) << "bytes written" << written << "of" << piece << "at" << flashOffset;
        if (written != quint32(piece))
            throw QString("Failed to write flash: %1 of %2 bytes at offset %3 stored")
                .arg(written)
                .arg(piece)
                .arg(flashOffset);
        flashOffset += quint32(piece);
        byteOffset += advanced;
    }
}

// Reads the flash through the monitor at its mapped address, without the applet, and throws at the
// first byte that differs. Only the image's own length is compared, not the flash beyond it.
void SAM_BA::VerifyFlash(const QByteArray& image)
{
    SetStatus("Verifying flash...");
    QByteArray stored(kVerifyChunk, '\0');
    for (int offset = 0; offset < image.size(); offset += kVerifyChunk) {
        const int piece = std::min(kVerifyChunk, image.size() - offset);
        sendCommand(commandText('R', kFlashBase + quint32(offset), quint32(piece)));
        Read(stored.data(), piece);
        for (int i = 0; i < piece; ++i)
            if (stored[i] != image[offset + i])
                throw QString("Flash verify failed at offset %1: 0x%2 stored, 0x%3 sent")
                    .arg(offset + i)
                    .arg(int(quint8(stored[i])), 2, 16, QChar('0'))
                    .arg(int(quint8(image[offset + i])), 2, 16, QChar('0'));
    }
}

// Clears the arguments left from the last write, then jumps without reading a status, so ResultOk
// says only that the commands went out.
int SAM_BA::CMD_Close()
{
    WriteInt(kMailboxCommand, kCmdClose);
    for (quint32 arg : {kMailboxArg1, kMailboxArg2, kMailboxArg3})
        WriteInt(arg, 0);
    sendCommand(commandText('G', kAppletAddress));
    QThread::msleep(kGoDelayMs);
    return ResultOk;
}

int SAM_BA::Program(tComMode mode)
{
    if (mode != 0 && mode != 1)
        return ResultUnknownMode;
    mMode = mode;
    mChunkSize = mode == 0 ? 256 : 128;
    mStatusCounter = 0;
    // An estimate of the status messages to come: one per packet of applet and image, plus 8 for
    // the fixed steps. It uses mImageA because the hardware id may not be known until CMD_Open().
    SetRange(mApplet.size() / mChunkSize + mImageA.size() / mChunkSize + 8);
    consume();

    SetStatus("Setting terminal mode");
    // N selects the monitor's binary mode, in which words arrive as the raw bytes ReadInt()
    // expects. Its two-byte answer must be taken before anything else is read.
    Send("N#", 2);
    char answer[2];
    Read(answer, 2);
    qCDebug(lcFw) << "read ok:" << QByteArray(answer, 2);

    SetStatus("Sending boot loader...");
    SendBootLoader();

    SetStatus("Initializing boot loader...");
    // No buffer would leave the image without a way into flash: the open has failed as surely as with an error.
    if (CMD_Open() != 0 || mBufferSize == 0)
        return ResultOpenFailed;

    SetStatus("Sending binary...");
    // Read only after the open, which may have filled it in. Still unknown (-1) or not listed (0)
    // stops here, before any write command. An id of 6 selects mImageA, 7 selects mImageB.
    const int id = *mHardwareId;
    if (id <= 0)
        return ResultNoHardwareId;
    const QByteArray& image = id <= 6 ? mImageA : mImageB;
    SendBinary(image);
    // The main board's flash is read back before the program is started: a board that stored anything else
    // stays in its boot loader, where it can be programmed again. The display board is out of the monitor's
    // raw reach (XMODEM only); its acknowledged counts are checked as it is written.
    if (mode == 0)
        VerifyFlash(image);

    qCDebug(lcFw) << "CMD_Close";
    CMD_Close();
    SetStatus(" ");
    return ResultOk;
}
