#pragma once
// The small blocking serial port of the firmware update: the POSIX device file used directly. `open` takes
// the port for exclusive use and puts the line in raw mode (no CR/LF translation, no line buffering, 8N1,
// no flow control; the speed stays as it was), so that binary data passes unchanged and input is readable
// as soon as it arrives. Every failing system call throws the system's text (strerror) as a QString.
//
// Not thread-safe: one thread uses a port object at a time.

#include <QByteArray>
#include <QString>

#include <cstddef>

class cSerialPort
{
public:
    cSerialPort() = default;
    // A name that is a path (begins with "/") is used as it is, any other is taken below "/dev/".
    explicit cSerialPort(const QString& name);
    ~cSerialPort(); // closes an open port
    cSerialPort(const cSerialPort&) = delete;
    cSerialPort& operator=(const cSerialPort&) = delete;

    bool open(); // true, or throws
    void initialize(); // exclusive use and raw mode; called by open
    bool isOpen() const { return mOpen; }
    void close();
    int bytesAvailable();
    // At most maxLength of the bytes waiting; -1 at once when none are waiting (callers poll).
    qint64 read(char* data, qint64 maxLength);
    QByteArray readAll(); // everything waiting, empty when nothing is
    int write(const char* data, qint64 length); // all bytes, or throws; 0 for a length of 0 or less
    void flush(); // waits until the written bytes have left; never throws
    int error() const { return mLastError; }
    QString portName() const { return mPortName; }
    QString devicePath() const { return mDevicePath; }

private:
    [[noreturn]] void fail(const char* call);

    QString mPortName;
    int mLastError = 0;
    int mFd = -1;
    bool mOpen = false;
    QString mDevicePath;
};

// Letting go of a printer: lines written to a serial device's descriptor without waiting for answers, then
// left to drain (the terminal's output queue empties as the device takes them). Plain system calls within a
// bound, so these also serve while the process ends, and a device that takes nothing costs timeoutMs at most.
// writeWithin and drainOutput take no lock and allocate nothing: a fault handler may call them.
// Writes every byte, waiting for room on a non-blocking descriptor; true when all were written in time.
bool writeWithin(int fd, const char* bytes, size_t size, int timeoutMs);
// writeWithin, then drainOutput, within one bound; true when all left in time.
bool writeAndDrain(int fd, const QByteArray& bytes, int timeoutMs);
// Waits until the descriptor's output queue is empty; true when it emptied within timeoutMs.
bool drainOutput(int fd, int timeoutMs);
