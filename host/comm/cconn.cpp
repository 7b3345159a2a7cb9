#include "host/comm/cconn.h"

#include "common/zvsettings.h"
#include "host/comm/hostlog.h"

#include <QTcpSocket>
#include <QTimer>

#if defined(Q_OS_LINUX)
#include <linux/sockios.h>
#include <sys/ioctl.h>
#elif defined(Q_OS_MACOS)
#include <sys/socket.h>
#endif

namespace {

// Bytes the system's network stack holds for the peer, sent or not, that the peer's stack has not yet
// acknowledged; 0 where the system cannot tell.
qint64 stackQueued(qintptr fd)
{
    int n = 0;
#if defined(Q_OS_LINUX)
    if (fd >= 0 && ::ioctl(int(fd), SIOCOUTQ, &n) == 0)
        return n;
#elif defined(Q_OS_MACOS)
    socklen_t len = sizeof n;
    if (fd >= 0 && ::getsockopt(int(fd), SOL_SOCKET, SO_NWRITE, &n, &len) == 0)
        return n;
#else
    Q_UNUSED(fd);
#endif
    Q_UNUSED(n);
    return 0;
}

} // namespace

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
    mBytesGiven = mBytesGone = 0;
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

void cConn::abort()
{
    qCDebug(lcWifi) << "ABORTING SOCKET!";
    if (mSock)
        mSock->abort();
}

qint64 cConn::bytesInSocket() const
{
    if (!mSock || mSock->state() != QAbstractSocket::ConnectedState)
        return 0;
    return mSock->bytesToWrite() + stackQueued(mSock->socketDescriptor());
}

qint64 cConn::bytesWaiting() const { return mMainTx.size() + bytesInSocket(); }

qint64 cConn::stalledMs() const { return bytesWaiting() > 0 && mDrainClock.isValid() ? mDrainClock.elapsed() : 0; }

void cConn::watchDrain()
{
    const qint64 gone = mBytesGiven - bytesInSocket();
    if (gone != mBytesGone || bytesWaiting() == 0 || !mDrainClock.isValid()) {
        mBytesGone = gone;
        mDrainClock.start();
    }
}

void cConn::on_mTimer_timeout()
{
    expireOpenFrame();
    send(mMainTx.fetchAll());
    watchDrain();
}

void cConn::send(const QByteArray& data)
{
    if (data.isEmpty())
        return;
    if (!mSock || mSock->state() != QAbstractSocket::ConnectedState) {
        // Nothing queued for a printer that is not there is sent later: the printer could not know what
        // it belongs to.
        qCDebug(lcWifi) << "dropping" << data.size() << "bytes, not connected to" << ipAddress();
        return;
    }
    qCDebug(lcWifi) << "Sending data to" << ipAddress() << data.left(200) << mSock->state();
    // The socket keeps in its own buffer what the network does not take at once and writes it as the
    // network takes it, so every byte taken from the queue goes out while the connection lasts; nothing here
    // waits for that (a printer that reads slowly would hold the GUI thread). The owner paces its writes by
    // bytesWaiting.
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 n = mSock->write(data.constData() + written, data.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    mBytesGiven += written;
    // Called outside the log line: a disabled category skips its arguments.
    const bool flushed = mSock->flush();
    qCDebug(lcWifi) << "written" << written << "flush" << flushed;
    if (written < data.size()) {
        ++mWriteFailures;
        qCWarning(lcWifi) << "alert, less byte went out!" << mSock->errorString();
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
