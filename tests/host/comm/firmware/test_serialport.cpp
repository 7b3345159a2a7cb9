// The raw serial port on a pseudo-terminal: bytes pass unchanged, input is readable at once, and a port in
// use cannot be opened a second time, not even by root.
#include "SambaEmulator.h"

#include "host/comm/cSerialPort.h"

#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

QByteArray readMaster(int fd, int want, int timeoutMs = 2000)
{
    QByteArray out;
    while (out.size() < want) {
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            break;
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, int(n));
    }
    return out;
}

// Polls the port for up to two seconds.
QByteArray readPort(cSerialPort& port, int want)
{
    QByteArray out;
    for (int i = 0; i < 400 && out.size() < want; ++i) {
        out += port.readAll();
        if (out.size() < want)
            QThread::msleep(5);
    }
    return out;
}

} // namespace

TEST(SerialPort, BinaryBytesPassUnchangedBothWays)
{
    PtyPair pty;
    cSerialPort port(pty.slavePath);
    ASSERT_TRUE(port.open());
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.devicePath(), pty.slavePath); // a path is taken as it is

    // Out: a line feed stays a line feed, carriage returns and control bytes stay themselves.
    const QByteArray out("\n\r\x00\x03\x11\x13\xff\nX", 9);
    EXPECT_EQ(port.write(out.constData(), out.size()), out.size());
    port.flush();
    EXPECT_EQ(readMaster(pty.master, out.size()), out);

    // In: bytes without a line end are there at once, and a carriage return is not turned into a line feed.
    const QByteArray in("abc\r\x03\x04", 6);
    ASSERT_EQ(::write(pty.master, in.constData(), in.size()), in.size());
    EXPECT_EQ(readPort(port, in.size()), in);
}

TEST(SerialPort, ReadWithNothingWaitingReturnsAtOnce)
{
    PtyPair pty;
    cSerialPort port(pty.slavePath);
    port.open();
    char c = 0;
    EXPECT_EQ(port.bytesAvailable(), 0);
    EXPECT_EQ(port.read(&c, 1), -1);
    EXPECT_TRUE(port.readAll().isEmpty());
    EXPECT_EQ(port.write("x", 0), 0);
    EXPECT_EQ(readMaster(pty.master, 1, 50), QByteArray());
}

TEST(SerialPort, SecondOpenThrowsTheSystemsText)
{
    PtyPair pty;
    cSerialPort first(pty.slavePath);
    first.open();
    cSerialPort second(pty.slavePath);
    QString text;
    try {
        second.open();
    } catch (const QString& t) {
        text = t;
    }
    // Without root TIOCEXCL refuses the open itself; root passes it and meets the lock.
    EXPECT_TRUE(text == QString::fromLocal8Bit(std::strerror(EBUSY))
        || text == QString::fromLocal8Bit(std::strerror(EWOULDBLOCK)))
        << text.toStdString();
    EXPECT_NE(second.error(), 0);

    // Closed, the port can be taken again.
    first.close();
    cSerialPort third(pty.slavePath);
    EXPECT_TRUE(third.open());
}

TEST(SerialPort, MissingDeviceThrowsTheSystemsText)
{
    cSerialPort port("zv-no-such-port");
    EXPECT_EQ(port.devicePath(), "/dev/zv-no-such-port");
    QString text;
    try {
        port.open();
    } catch (const QString& t) {
        text = t;
    }
    EXPECT_EQ(text, QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_EQ(port.error(), ENOENT);
    EXPECT_FALSE(port.isOpen());
}
