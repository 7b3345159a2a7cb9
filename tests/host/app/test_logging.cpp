// The host's log at its default level stays quiet through what runs all the time: the 100 ms tick, USB device
// events, reconciliation passes and discovery reads. Enabled, the same debug lines carry the categories of
// their libraries.
#include "tests/host/app/hostwindow.h"
#include "tests/host/comm/usbtree.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

QMutex gLogMutex;
QStringList gLogged; // "<category>: <text>"

void keepMessage(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    // The offscreen platform of the test run says so on every resize; on a real display it is silent.
    if (text.startsWith("This plugin does not support"))
        return;
    QMutexLocker lock(&gLogMutex);
    gLogged << QString(context.category ? context.category : "") + ": " + text;
}

class HostLog : public HostWindowTest
{
protected:
    void SetUp() override
    {
        // Another maker's adapter: a port the passes look at, with no printer made for it.
        tree.plug("1-4", 0x0403, 0x6001, "ttyUSB0", "");
        HostWindowTest::SetUp();
    }
    void TearDown() override
    {
        QLoggingCategory::setFilterRules(QString());
        HostWindowTest::TearDown();
    }
    // What the window does without end while no printer is attached, with the lines it logs meanwhile.
    QStringList logOfBusyWindow()
    {
        {
            QMutexLocker lock(&gLogMutex);
            gLogged.clear();
        }
        const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
        for (int i = 0; i < 30; ++i) {
            if (i == 10)
                tree.plug("1-5", 0x0403, 0x6001, "ttyUSB1", "");
            win->usbDeviceEvent();
            win->on_Timer_timeout();
        }
        win->updateOrvexs();
        // A datagram that is no answer: it is read, judged and dropped.
        QUdpSocket peer;
        if (win->mUDPSocket->bind(QHostAddress(QHostAddress::LocalHost), quint16(0))
            && peer.writeDatagram("hello", QHostAddress::LocalHost, win->mUDPSocket->localPort()) == 5)
            waitFor([&] { return win->mUDPSocket->hasPendingDatagrams(); });
        win->on_mUDPSocketReadyRead();
        qInstallMessageHandler(previous);
        QMutexLocker lock(&gLogMutex);
        return gLogged;
    }

    UsbTree tree;
};

TEST_F(HostLog, DefaultLevelStaysQuiet)
{
    const QStringList logged = logOfBusyWindow();
    EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();
}

TEST_F(HostLog, DebugLinesCarryTheirLibrarysCategory)
{
    QLoggingCategory::setFilterRules("zv.host.*.debug=true");
    const QStringList logged = logOfBusyWindow();
    QStringList categories;
    for (const QString& line : logged)
        categories << line.section(": ", 0, 0);
    categories.removeDuplicates();
    categories.sort();
    EXPECT_EQ(categories.join(' ').toStdString(), "zv.host.app zv.host.serial") << logged.join('\n').toStdString();
}

} // namespace
