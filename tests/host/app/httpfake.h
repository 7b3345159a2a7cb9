#pragma once
// A firmware server on 127.0.0.1 for the host's tests: a real QTcpServer on the test's thread that answers
// GET requests from a table of paths (404 for the rest). Requests can be held unanswered to play a slow
// server, and the server can go away. The host's downloads keep the test's events running (or run on the
// pool while the test processes events), so the server answers on the same thread.

#include "common/zvsettings.h"

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class FakeFirmwareServer : public QObject
{
public:
    FakeFirmwareServer()
    {
        mServer.listen(QHostAddress::LocalHost, 0);
        connect(&mServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = mServer.nextPendingConnection())
                accept(s);
        });
    }
    ~FakeFirmwareServer() override { theSettings.setValue("firmwareServer", QString()); }

    QString address() const { return QString("http://127.0.0.1:%1").arg(mServer.serverPort()); }
    // The host's setting points at this server.
    void install() { theSettings.setValue("firmwareServer", address()); }
    void serve(const QString& path, const QByteArray& body) { mBodies[path] = body; }
    int requests(const QString& path) const { return mRequests.value(path); }
    // While held, requests wait unanswered; releasing answers them.
    void hold() { mHeld = true; }
    void release()
    {
        mHeld = false;
        for (const auto& [socket, path] : qAsConst(mWaiting))
            if (socket)
                answer(socket, path);
        mWaiting.clear();
    }
    // The server is gone: waiting requests are dropped and new connections refused.
    void shutDown()
    {
        mServer.close();
        for (const auto& waiting : qAsConst(mWaiting))
            if (waiting.first)
                waiting.first->abort();
        mWaiting.clear();
    }

private:
    void accept(QTcpSocket* s)
    {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
            QByteArray& buffer = mBuffers[s];
            buffer += s->readAll();
            if (!buffer.contains("\r\n\r\n"))
                return;
            const QString path = QString::fromUtf8(buffer.split(' ').value(1));
            mBuffers.remove(s);
            ++mRequests[path];
            if (mHeld)
                mWaiting.append({s, path});
            else
                answer(s, path);
        });
    }
    void answer(QTcpSocket* s, const QString& path)
    {
        const bool known = mBodies.contains(path);
        const QByteArray body = known ? mBodies.value(path) : QByteArray("missing");
        s->write(QByteArray("HTTP/1.1 ") + (known ? "200 OK" : "404 Not Found")
            + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    QTcpServer mServer;
    QMap<QString, QByteArray> mBodies;
    QMap<QString, int> mRequests;
    QMap<QTcpSocket*, QByteArray> mBuffers;
    QList<QPair<QPointer<QTcpSocket>, QString>> mWaiting;
    bool mHeld = false;
};
