#pragma once
// A network printer in the test: a loopback TCP server that speaks the "#" protocol. Each command line it
// receives is recorded with its arrival time and answered through `answer`; after it accepts an upload
// ("#UFILE&name,size" answered "OK&..."), the next `size` bytes are the file, collected raw. Faults: an
// empty answer is silence, `crlf` ends every answer line with CR LF, `closePeer` drops the link,
// `stopListening` makes the printer gone and `listenAgain` brings it back on its port.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

class FakeWifiPrinter : public QObject
{
public:
    FakeWifiPrinter()
    {
        mServer.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&mServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = mServer.nextPendingConnection()) {
                if (mPeer)
                    mPeer->deleteLater();
                mPeer = s;
                ++connections;
                mClock.start();
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            }
        });
        answer = [this](const QByteArray& line) { return defaultAnswer(line); };
    }

    bool listening() const { return mServer.isListening(); }
    quint16 port() const { return mServer.serverPort(); }
    bool connected() const { return mPeer && mPeer->state() == QAbstractSocket::ConnectedState; }
    qint64 sinceConnected() const { return mClock.isValid() ? mClock.elapsed() : -1; }

    void send(const QByteArray& bytes)
    {
        if (mPeer) {
            mPeer->write(bytes);
            mPeer->flush();
        }
    }
    void closePeer()
    {
        if (mPeer)
            mPeer->abort();
    }
    void stopListening()
    {
        closePeer();
        mPort = mServer.serverPort();
        mServer.close();
    }
    // The printer back on the port it listened on before.
    bool listenAgain() { return mServer.listen(QHostAddress::LocalHost, mPort); }
    // The commands received that begin with the prefix.
    QList<QByteArray> linesStartingWith(const QByteArray& prefix) const
    {
        QList<QByteArray> out;
        for (const QByteArray& l : lines)
            if (l.startsWith(prefix))
                out << l;
        return out;
    }

    QByteArray defaultAnswer(const QByteArray& line)
    {
        if (replies.contains(line))
            return replies.value(line);
        if (line == "#ORVEX")
            return "OX_Lab\n";
        if (line == "#HWTYPE")
            return "3\n";
        if (line == "#GETSTATE")
            return stateRow + "\n";
        if (line.startsWith("#UFILE&"))
            return "OK&4096\n";
        return "OK\n";
    }

    std::function<QByteArray(const QByteArray&)> answer;
    QMap<QByteArray, QByteArray> replies; // whole command lines answered otherwise than by default
    QByteArray stateRow = "25,0,22,0,0,0,1,0,0";
    bool crlf = false;
    QList<QByteArray> lines; // without their line feeds
    QList<qint64> lineTimes; // ms since the connection was accepted
    QByteArray upload; // the raw bytes of accepted uploads
    int connections = 0;

private:
    void read(QTcpSocket* s)
    {
        mBuf += s->readAll();
        while (!mBuf.isEmpty()) {
            if (mUploadLeft > 0) {
                const QByteArray part = mBuf.left(int(qMin<qint64>(mUploadLeft, mBuf.size())));
                upload += part;
                mBuf.remove(0, part.size());
                mUploadLeft -= part.size();
                continue;
            }
            const int lf = mBuf.indexOf('\n');
            if (lf < 0)
                break;
            const QByteArray line = mBuf.left(lf);
            mBuf.remove(0, lf + 1);
            lines << line;
            lineTimes << sinceConnected();
            const QByteArray reply = answer(line);
            if (line.startsWith("#UFILE&") && reply.contains("OK&"))
                mUploadLeft = line.mid(line.lastIndexOf(',') + 1).toLongLong();
            send(crlf ? QByteArray(reply).replace("\n", "\r\n") : reply);
        }
    }

    QTcpServer mServer;
    QPointer<QTcpSocket> mPeer;
    QByteArray mBuf;
    qint64 mUploadLeft = 0;
    QElapsedTimer mClock;
    quint16 mPort = 0;
};
