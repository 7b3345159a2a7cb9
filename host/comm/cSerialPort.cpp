/*
 * Drives a serial device through plain POSIX calls: a port object that owns one descriptor, and
 * free functions that push bytes out of a given descriptor within a time limit. Opening stores the
 * descriptor and then configures it; reading, writing and flushing use it until closing resets it.
 * The object's failures mostly pass through one helper that records errno and throws its text,
 * while flushing and destruction only log. The free functions share no state with the object and
 * report by bool.
 */
#include "host/comm/cSerialPort.h"

#include "host/comm/hostlog.h"

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

cSerialPort::cSerialPort(const QString& name)
    : mPortName(name)
    , mDevicePath(name.startsWith('/') ? name : "/dev/" + name)
{
}

cSerialPort::~cSerialPort()
{
    // No throwing here: a destructor that throws ends the program, and the update's failure is already told.
    if (mOpen && ::close(mFd) != 0)
        qCDebug(lcFw) << "serial close" << mDevicePath << "failed:" << std::strerror(errno);
}

void cSerialPort::fail(const char* call)
{
    // Saved first, because the text conversion and logging below may change errno.
    mLastError = errno;
    const QString text = QString::fromLocal8Bit(std::strerror(mLastError));
    qCDebug(lcFw) << "serial" << call << mDevicePath << "failed:" << text;
    throw text;
}

bool cSerialPort::open()
{
    mLastError = 0;
    qCDebug(lcFw) << "trying to open" << mDevicePath;
    const int fd = ::open(mDevicePath.toUtf8().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        fail("open");
    mFd = fd;
    // Set before initialize, so that the destructor still closes the descriptor when initialize
    // throws.
    mOpen = true;
    initialize();
    qCDebug(lcFw) << "Serial port" << mDevicePath << "opened";
    return true;
}

void cSerialPort::initialize()
{
    if (::ioctl(mFd, TIOCEXCL) != 0)
        fail("TIOCEXCL");
    // TIOCEXCL does not hold back root; an advisory lock does, for every program that asks for it as we do.
    if (::flock(mFd, LOCK_EX | LOCK_NB) != 0)
        fail("flock");
    termios tio;
    if (::tcgetattr(mFd, &tio) != 0)
        fail("tcgetattr");
    const speed_t in = cfgetispeed(&tio);
    const speed_t out = cfgetospeed(&tio);
    // Left as the system set it, a line feed would leave as CR LF and input would wait for a line end.
    cfmakeraw(&tio);
    tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS | CSIZE);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // A bare read would block until one byte arrives, with no timer; read() avoids that wait by
    // asking for the waiting count first.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, in);
    cfsetospeed(&tio, out);
    if (::tcsetattr(mFd, TCSANOW, &tio) != 0)
        fail("tcsetattr");
}

void cSerialPort::close()
{
    // The members are reset before the system call, so a throw below leaves the port marked closed
    // and the destructor does not close the descriptor again.
    const int fd = mFd;
    mFd = -1;
    mOpen = false;
    if (::close(fd) != 0)
        fail("close");
}

int cSerialPort::bytesAvailable()
{
    int n = 0;
    if (::ioctl(mFd, FIONREAD, &n) != 0)
        fail("FIONREAD");
    return n;
}

qint64 cSerialPort::read(char* data, qint64 maxLength)
{
    const int waiting = bytesAvailable();
    if (waiting <= 0 || maxLength <= 0)
        return -1;
    // Takes the smaller of both limits: with 10 bytes waiting and room for 4 it reads 4, and the
    // other 6 stay queued.
    const ssize_t n = ::read(mFd, data, static_cast<size_t>(std::min<qint64>(maxLength, waiting)));
    if (n < 0)
        fail("read");
    return n == 0 ? -1 : n;
}

QByteArray cSerialPort::readAll()
{
    // Bytes that arrive after this count stay queued for the next call, since read is capped at
    // the array's size.
    QByteArray bytes(bytesAvailable(), Qt::Uninitialized);
    if (bytes.isEmpty())
        return bytes;
    const qint64 n = read(bytes.data(), bytes.size());
    bytes.resize(n < 0 ? 0 : int(n));
    return bytes;
}

int cSerialPort::write(const char* data, qint64 length)
{
    if (length <= 0)
        return 0;
    qint64 total = 0;
    // The device may take only part: if 6 of 10 bytes go out, the next round starts at offset 6
    // with 4 left.
    while (total < length) {
        const ssize_t n = ::write(mFd, data + total, static_cast<size_t>(length - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("write");
        }
        qCDebug(lcFw).nospace() << "serial write, n:" << QByteArray(data + total, int(n)) << ",total:" << total
                                << ",len:" << length;
        total += n;
    }
    return int(total);
}

void cSerialPort::flush()
{
    const int result = ::tcdrain(mFd);
    qCDebug(lcFw) << "flush" << result;
}

namespace {

qint64 monotonicMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Clamped at 0, because poll takes a negative timeout as waiting without limit.
int msLeft(qint64 deadline) { return int(std::max<qint64>(0, deadline - monotonicMs())); }

} // namespace

bool writeWithin(int fd, const char* bytes, size_t size, int timeoutMs)
{
    const qint64 deadline = monotonicMs() + timeoutMs;
    size_t total = 0;
    while (total < size) {
        const ssize_t n = ::write(fd, bytes + total, size - total);
        if (n > 0) {
            total += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        // Reached only when nothing was written, so even a timeout of 0 gets one attempt. Waits
        // last at most 50 ms each, then the write is tried again.
        pollfd room {fd, POLLOUT, 0};
        if (msLeft(deadline) == 0 || (::poll(&room, 1, std::min(msLeft(deadline), 50)) < 0 && errno != EINTR))
            return false;
    }
    return true;
}

bool writeAndDrain(int fd, const QByteArray& bytes, int timeoutMs)
{
    // One deadline covers both steps: of 1000 ms, a write that takes 300 leaves 700 for draining.
    const qint64 deadline = monotonicMs() + timeoutMs;
    return writeWithin(fd, bytes.constData(), size_t(bytes.size()), timeoutMs) && drainOutput(fd, msLeft(deadline));
}

bool drainOutput(int fd, int timeoutMs)
{
    // tcdrain waits without a bound for a device that takes nothing: the queue is watched instead.
    const qint64 deadline = monotonicMs() + timeoutMs;
    for (;;) {
        int queued = 0;
        if (::ioctl(fd, TIOCOUTQ, &queued) != 0)
            return false;
        // Tested before the deadline, so an already empty queue succeeds even with a timeout of 0.
        if (queued <= 0)
            return true;
        if (msLeft(deadline) == 0)
            return false;
        ::poll(nullptr, 0, std::min(msLeft(deadline), 5));
    }
}
