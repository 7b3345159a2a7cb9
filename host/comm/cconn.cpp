#include "host/comm/cconn.h"

#include "common/zvsettings.h"
#include "host/comm/hostlog.h"

#include <QTcpSocket>
#include <QTimer>

cConn::cConn(cAbstractPrinter* printer, QObject* parent)
    : QObject(parent)
    , cAbstractCom(printer)
    , mOwner(printer)
{
    createSock();
    mTimer = new QTimer(this);
    mTimer->setObjectName("mTimer");
    mConnectTimer = new QTimer(this);
    mConnectTimer->setObjectName("mConnectTimer");
    mTimer->setInterval(kSendTickMs);
    mConnectTimer->setInterval(kConnectTimeoutMs);
    connect(mTimer, &QTimer::timeout, this, &cConn::on_mTimer_timeout);
    connect(mConnectTimer, &QTimer::timeout, this, &cConn::on_mConnectTimer_timeout);
    mTimer->start();
}

cConn::~cConn() { destroySock(); }

void cConn::createSock()
{
    if (mSock)
        return;
    qCDebug(lcWifi) << "creating mSock";
    mSock = new QTcpSocket(this);
    mSock->setObjectName("mSock");
    // Every socket, the first and each one after a failed attempt, reaches the same handlers.
    connect(mSock, &QTcpSocket::readyRead, this, &cConn::on_mSock_readyRead);
    connect(mSock, &QTcpSocket::stateChanged, this, &cConn::on_mSock_stateChanged);
}

void cConn::destroySock()
{
    if (!mSock)
        return;
    qCDebug(lcWifi) << "destroying mSock";
    // The socket's last state change must not reach a connection that no longer owns it.
    mSock->disconnect(this);
    mSock->close();
    mSock->deleteLater();
    mSock = nullptr;
    mComState = tComState::Offline;
}

void cConn::setIPAddress(const QString& address) { mAddress.setAddress(address); }

QString cConn::ipAddress() const { return mAddress.toString(); }

void cConn::connectToHost()
{
    createSock();
    qCDebug(lcWifi) << "cConn::connectToHost, socket state" << mSock->state();
    mComState = mSock->state() == QAbstractSocket::ConnectedState ? tComState::Online : tComState::Offline;
    if (mSock->state() != QAbstractSocket::UnconnectedState)
        return;
    // A frame the old connection left open would swallow every answer of the new one.
    resetFrame();
    const int port = iniRead("WifiPrinterPort", int(kDefaultPort));
    qCDebug(lcWifi) << "connecting to" << ipAddress() << port;
    mSock->connectToHost(mAddress, quint16(port > 0 && port < 65536 ? port : kDefaultPort), QIODevice::ReadWrite);
    mConnectTimer->start();
}

void cConn::close()
{
    qCDebug(lcWifi) << "CLOSING SOCKET!";
    if (mSock)
        mSock->close();
}

void cConn::on_mTimer_timeout()
{
    expireOpenFrame();
    const QByteArray data = mMainTx.fetchAll();
    if (data.isEmpty())
        return;
    if (!mSock || mSock->state() != QAbstractSocket::ConnectedState) {
        // Nothing queued for a printer that is not there is sent later: the printer could not know what
        // it belongs to.
        qCDebug(lcWifi) << "dropping" << data.size() << "bytes, not connected to" << ipAddress();
        return;
    }
    qCDebug(lcWifi) << "Sending data to" << ipAddress() << data.left(200) << mSock->state();
    // The socket keeps in its own buffer what the network does not take at once, so every byte taken from
    // the queue goes out while the connection lasts.
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 n = mSock->write(data.constData() + written, data.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    // Called outside the log line: a disabled category skips its arguments.
    const bool flushed = mSock->flush();
    qCDebug(lcWifi) << "written" << written << "flush" << flushed;
    if (written < data.size()) {
        ++mWriteFailures;
        qCWarning(lcWifi) << "alert, less byte went out!" << mSock->errorString();
        return;
    }
    if (mSock->bytesToWrite() > 0) {
        const bool drained = mSock->waitForBytesWritten(kWriteWaitMs);
        qCDebug(lcWifi) << "wait for written" << drained;
    }
}

void cConn::on_mSock_readyRead()
{
    if (!mSock)
        return;
    const QByteArray bytes = mSock->readAll();
    if (bytes.isEmpty())
        return;
    mActivity = true;
    dispatchReceived(bytes);
}

void cConn::on_mConnectTimer_timeout()
{
    mConnectTimer->stop();
    if (mSock && mSock->state() != QAbstractSocket::ConnectedState) {
        destroySock();
        qCDebug(lcWifi) << "timeout while connecting to" << ipAddress();
    }
}

void cConn::on_mSock_stateChanged(QAbstractSocket::SocketState s)
{
    if (s == QAbstractSocket::ConnectedState) {
        mConnectTimer->stop();
        mComState = tComState::Online;
    } else if (s == QAbstractSocket::UnconnectedState) {
        mComState = tComState::Offline;
    }
}
