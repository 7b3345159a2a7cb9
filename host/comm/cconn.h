#pragma once
// The link to one network printer: a TCP connection to the printer's address. It carries the connection
// record every printer link has, writes what the printer queues on the main channel at a 100 ms send tick
// and sorts what comes back into the main and the frame channel. It paces nothing and parses no reply:
// that is the owning printer's business. Everything runs on the GUI thread, driven by the socket's signals
// and the two timers.

#include "host/comm/cabstractcom.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;

class cConn : public QObject, public cAbstractCom
{
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 80;
    static constexpr int kSendTickMs = 100;
    static constexpr int kConnectTimeoutMs = 4000;
    static constexpr int kWriteWaitMs = 30000;

    explicit cConn(cAbstractPrinter* printer, QObject* parent = nullptr);
    ~cConn() override;

    void createSock(); // a socket exists afterwards; an existing one is kept
    void destroySock(); // closed, scheduled for deletion, Offline

    void setIPAddress(const QString& address);
    QString ipAddress() const; // also the printer's port name

    // Starts a connection attempt unless one is under way; the TCP port is the host setting
    // "WifiPrinterPort" (80 by default), read at every attempt.
    void connectToHost();
    void close();

    // Writes that failed since construction; an upload compares the count before and after its blocks.
    int writeFailures() const { return mWriteFailures; }

    QTcpSocket* mSock = nullptr;
    cAbstractPrinter* mOwner = nullptr; // not owned
    QHostAddress mAddress;
    QTimer* mTimer = nullptr;
    QTimer* mConnectTimer = nullptr;

private Q_SLOTS:
    void on_mTimer_timeout();
    void on_mSock_readyRead();
    void on_mConnectTimer_timeout();
    void on_mSock_stateChanged(QAbstractSocket::SocketState s);

private:
    int mWriteFailures = 0;
};
