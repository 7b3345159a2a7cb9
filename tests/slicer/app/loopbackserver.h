/*
 * Bytes arriving on a connection gather in a buffer of that socket until a whole request is there;
 * it is then recorded, looked up by its path and answered from a timer, after which the connection
 * closes. All of this happens in the test's thread, so nothing is accepted or answered while the
 * test blocks: it has to wait with waitUntil or another loop that runs events. A route must be set
 * before its request is complete, or the answer is a 404.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 that runs on the test's own event loop: each path answers with a
// fixed body, optionally after a delay, or never (a silent server). Every request is recorded.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

class LoopbackServer : public QObject
{
public:
    struct Route
    {
        QByteArray body;
        int delayMs = 0;
        bool silent = false;
    };
    struct Request
    {
        QByteArray method, path, contentType, body;
    };

    LoopbackServer()
    {
        // Port 0 lets the system pick a free port, which url() then reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { readFrom(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    QString url() const { return QString("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    // The path is compared exactly as it stands in the request line, with its leading slash: "/a"
    // is reached at url() + "a".
    void route(const QByteArray& path, const Route& r) { m_routes[path] = r; }

    // An address where nothing listens: connecting is refused at once.
    static QString deadUrl()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QString("http://127.0.0.1:%1/").arg(port);
    }

    QList<Request> requests;

private:
    void readFrom(QTcpSocket* s)
    {
        // A request may come in several pieces; each call adds its piece and parses again from the
        // start.
        QByteArray& buffer = m_buffers[s];
        buffer += s->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request r;
        int length = 0;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        r.method = lines.value(0).split(' ').value(0);
        r.path = lines.value(0).split(' ').value(1);
        for (const QByteArray& line : lines) {
            const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
            const QByteArray value = line.mid(line.indexOf(':') + 1).trimmed();
            if (name == "content-length")
                length = value.toInt();
            else if (name == "content-type")
                r.contentType = value;
        }
        // The 4 is the blank line's "\r\n\r\n": with end at 80 and a Content-Length of 10, 94
        // bytes are needed.
        if (buffer.size() < end + 4 + length)
            return;
        r.body = buffer.mid(end + 4, length);
        // Ends the life of the reference buffer, so the body is copied out before.
        m_buffers.remove(s);
        requests.append(r);
        const auto it = m_routes.find(r.path);
        const Route route = it == m_routes.end() ? Route {"missing", 0, false} : *it;
        if (route.silent)
            return;
        const QByteArray status = it == m_routes.end() ? "404 Not Found" : "200 OK";
        // The socket deletes itself once disconnected, which can happen during the delay.
        QPointer<QTcpSocket> socket(s);
        QTimer::singleShot(route.delayMs, this, [socket, status, route] {
            if (!socket)
                return;
            socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(route.body.size())
                + "\r\nConnection: close\r\n\r\n" + route.body);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QMap<QByteArray, Route> m_routes;
    QMap<QTcpSocket*, QByteArray> m_buffers;
};

// Keeps the events running until pred holds or ms passed; the result of pred.
template <class Pred> bool waitUntil(Pred pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    // Asked once more, so a condition met in the last round still counts.
    return pred();
}
