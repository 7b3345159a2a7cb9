// Discovery of network printers on loopback: the host's query reaches the configured target, answers from
// loopback addresses make printers through the reconciliation, and an address entered by hand makes one too.
#include "host/app/FrmAddPrinter.h"
#include "host/comm/cwifiprinter.h"
#include "tests/host/app/hostwindow.h"
#include "tests/host/app/screens.h"
#include "ui_FrmAddPrinter.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

class Discovery : public HostWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(responder.bind(QHostAddress(QHostAddress::LocalHost), quint16(0)));
        iniWrite("DiscoveryAddress", QString("127.0.0.1"));
        iniWrite("DiscoveryPort", int(responder.localPort()));
        HostWindowTest::SetUp();
    }
    void TearDown() override
    {
        HostWindowTest::TearDown();
        iniWrite("DiscoveryAddress", QString("255.255.255.255"));
        iniWrite("DiscoveryPort", 80);
    }
    // The query the host sent to the target, and the port it came from.
    QByteArray receiveQuery()
    {
        if (!waitFor([&] { return responder.hasPendingDatagrams(); }))
            return {};
        QByteArray payload(int(responder.pendingDatagramSize()), '\0');
        responder.readDatagram(payload.data(), payload.size(), nullptr, &hostPort);
        return payload;
    }
    // A datagram to the host's discovery socket from a loopback address of its own.
    void answerFrom(const char* address, const QByteArray& payload)
    {
        QUdpSocket from;
        ASSERT_TRUE(from.bind(QHostAddress(address), quint16(0)));
        from.writeDatagram(payload, QHostAddress::LocalHost, hostPort);
        waitFor([] { return false; }, 150);
    }
    cWifiPrinter* printerAt(const QString& address)
    {
        return qobject_cast<cWifiPrinter*>(win->mPrinters.byPortName(address));
    }

    QUdpSocket responder;
    quint16 hostPort = 0;
};

TEST_F(Discovery, TheQueryReachesTheTargetAndEachAnsweringPrinterIsMadeOnce)
{
    win->on_actionDetectOrvexs_triggered();
    ASSERT_EQ(receiveQuery(), "#ORVEX?\n");
    ASSERT_NE(hostPort, 0);
    answerFrom("127.0.0.1", " Orvex_A\r\n");
    answerFrom("127.0.0.1", " Orvex_A\r\n");
    // Another letter case, and the host's own query heard back, make nothing.
    answerFrom("127.0.0.2", "orvex_A\n");
    answerFrom("127.0.0.3", "#ORVEX?\n");
    EXPECT_EQ(win->mPrinters.mWifiOrvexs, QSet<QString>({"127.0.0.1"}));
    ASSERT_EQ(win->mPrinters.size(), 1);
    ASSERT_TRUE(printerAt("127.0.0.1"));
    EXPECT_EQ(printerAt("127.0.0.1")->mPrinterType, 1);
    win->refreshSizeNow();
    saveScreen(*win);
}

TEST_F(Discovery, AClosedPrinterComesBackOnlyWithTheDetectAction)
{
    win->on_actionDetectOrvexs_triggered();
    ASSERT_FALSE(receiveQuery().isEmpty());
    answerFrom("127.0.0.1", "OX_Lab");
    ASSERT_TRUE(printerAt("127.0.0.1"));
    win->closePrinter(printerAt("127.0.0.1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(win->mPrinters.mWifiOrvexs.isEmpty());
    answerFrom("127.0.0.1", "OX_Lab");
    EXPECT_TRUE(win->mPrinters.mWifiOrvexs.contains("127.0.0.1"));
    EXPECT_TRUE(win->mPrinters.isEmpty()) << "closed by the user";
    win->on_actionDetectOrvexs_triggered();
    EXPECT_TRUE(printerAt("127.0.0.1"));
}

TEST_F(Discovery, AnAddressEnteredByHandMakesANetworkPrinter)
{
    onModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<FrmAddPrinter*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->ui->mIPLineEdit->setText("127.0.0.5");
        QTest::mouseClick(dialog->ui->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    win->on_actionAddPrinterManually_triggered();
    cWifiPrinter* p = printerAt("127.0.0.5");
    ASSERT_TRUE(p);
    EXPECT_FALSE(win->mPrinters.mWifiOrvexs.contains("127.0.0.5"));
    // Not found by discovery: the next reconciliation marks it gone until its connection reports anew.
    win->updateOrvexs();
    EXPECT_EQ(p->comState(), tComState::Error);
    EXPECT_EQ(p->mConn.errorText(), "Disconnected");
    // An address validIP refuses makes nothing.
    EXPECT_EQ(win->findAddPrinter("127.0.0.256"), nullptr);
}

} // namespace
