#pragma once
// The link to one network printer: a TCP connection to the printer's address. It carries the connection
// record every printer link has, writes what the printer queues on the main channel at a 100 ms send tick
// and sorts what comes back into the main and the frame channel. It paces nothing and parses no reply:
// that is the owning printer's business, for which it tells how many bytes still wait to reach the printer
// and how long none of them has moved. Everything runs on the GUI thread, driven by the socket's signals
// and the two timers; no write waits for the network.

#include "host/comm/cabstractcom.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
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

    explicit cConn(cAbstractPrinter* printer, QObject* parent = nullptr);
    ~cConn() override;

    void createSock(); // a socket exists afterwards; an existing one is kept
    void destroySock(); // closed, scheduled for deletion, Offline

    void setIPAddress(const QString& address);
    QString ipAddress() const; // also the printer's port name

    // Starts a connection attempt unless one is under way; the TCP port is the host setting
    // "WifiPrinterPort" (80 by default), read at every attempt.
    void connectToHost();
    void close(); // the bytes still waiting go out first
    void abort(); // at once: what still waits is dropped

    // Bytes queued for the printer that its side has not yet taken: the send queue, the socket's buffer and
    // what the system's network stack holds unacknowledged (where the system tells; a stack may hold
    // megabytes for a peer that reads slowly). 0 when nothing waits.
    qint64 bytesWaiting() const;
    // Milliseconds for which bytes have waited without one of them reaching the printer; 0 while nothing
    // waits or they move. Measured at the send tick.
    qint64 stalledMs() const;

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
    void send(const QByteArray& data);
    qint64 bytesInSocket() const; // the socket's buffer and the network stack's queue
    void watchDrain();

    int mWriteFailures = 0;
    qint64 mBytesGiven = 0; // to the socket since the connection attempt
    qint64 mBytesGone = 0; // of those, taken by the printer's side at the last send tick
    QElapsedTimer mDrainClock; // since bytes last moved, or nothing waited
};
