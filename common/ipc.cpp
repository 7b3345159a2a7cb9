#include "common/ipc.h"

#include "common/checksum.h"
#include "common/commonlog.h"
#include "common/utils.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

QLocalServer ipc_srv;

namespace {

QString storedAppName;

// How long a write may take, and how long a received connection may take to deliver its message.
constexpr int kIpcTimeoutMs = 500;

bool isKnownPayload(const QByteArray& m) { return m == "focus" || m.startsWith("open ") || m.startsWith("showline "); }

bool isHexText(const QByteArray& text)
{
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (char c : text) {
        const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit)
            return false;
    }
    return true;
}

// Reads one message: senders write it whole and close at once, so wait (bounded) for the close rather
// than take a connection whose bytes are still on their way.
QByteArray readWholeMessage(QLocalSocket* c)
{
    QDeadlineTimer deadline(kIpcTimeoutMs);
    QByteArray bytes = c->readAll();
    while (c->state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
        if (!c->waitForReadyRead(int(deadline.remainingTime())))
            break;
        bytes += c->readAll();
    }
    bytes += c->readAll();
    return bytes;
}

} // namespace

QString ipc_serverPath(const QString& name)
{
    return includeTrailingPathDelimiter(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)) + name;
}

bool ipc_startServer(const QString& name)
{
    if (ipc_srv.isListening())
        return true;
    const QString path = ipc_serverPath(name);
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        // Only a socket nobody answers on is left over from an instance that did not end cleanly; a live
        // instance keeps its name.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(0)) {
            probe.abort();
            qCWarning(lcCommon).noquote() << "ipc_startServer(): another instance listens on" << path;
            raiseError("ipc_startServer().listen failed");
        }
        QLocalServer::removeServer(path);
    }
    // Same user only; the runtime folder is the user's own, so nobody else can take the name first.
    ipc_srv.setSocketOptions(QLocalServer::UserAccessOption);
    if (ipc_srv.listen(path))
        return true;
    qCWarning(lcCommon).noquote() << "ipc_startServer():" << ipc_srv.errorString();
    raiseError("ipc_startServer().listen failed");
}

void ipc_stopServer() { ipc_srv.close(); }

bool ipc_getMessage(QByteArray& message)
{
    if (!ipc_srv.isListening())
        return false;
    while (QLocalSocket* connection = ipc_srv.nextPendingConnection()) {
        const QByteArray hex = readWholeMessage(connection);
        delete connection;
        if (!isHexText(hex))
            continue;
        const QByteArray payload = hexToBin(hex);
        if (!isKnownPayload(payload))
            continue;
        message = payload;
        return true;
    }
    return false;
}

bool ipc_sendMessage(const QString& name, const QByteArray& payload)
{
    QLocalSocket socket;
    socket.connectToServer(ipc_serverPath(name), QIODevice::ReadWrite);
    if (!socket.waitForConnected(0))
        return false;
    const QByteArray hex = binToHex(payload);
    socket.write(hex);
    QDeadlineTimer deadline(kIpcTimeoutMs);
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            break;
    }
    const bool written = !hex.isEmpty() && socket.bytesToWrite() == 0;
    socket.abort();
    return written;
}

bool ipc_handOverToRunningInstance(const QString& name, const QString& firstArgument)
{
    if (ipc_sendMessage(name, "focus")) {
        if (!firstArgument.isEmpty())
            ipc_sendMessage(name, "open " + QFileInfo(firstArgument).absoluteFilePath().toUtf8());
        return true;
    }
    ipc_startServer(name);
    return false;
}

void setAppName(const QString& name) { storedAppName = name; }

QString appName()
{
    if (storedAppName.isEmpty())
        storedAppName = QCoreApplication::applicationName();
    return storedAppName;
}
