#pragma once
// A network printer in the test: a loopback TCP server that speaks the "#" protocol. Each command line it
// receives is recorded with its arrival time and answered through `answer`; after it accepts an upload
// ("#UFILE&name,size" answered "OK&..."), the next `size` bytes are the file, collected raw. Faults: an
// empty answer is silence, `crlf` ends every answer line with CR LF, `closePeer` drops the link,
// `stopListening` makes the printer gone and `listenAgain` brings it back on its port, `readSlowly` makes it
// read at a small module's pace or stop reading half-way. A new connection starts with nothing half-read: a
// printer drops an upload whose link went.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>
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
                mBuf.clear();
                mUploadLeft = 0;
                if (mRate > 0)
                    s->setReadBufferSize(mWindow);
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            }
        });
        answer = [this](const QByteArray& line) { return defaultAnswer(line); };
        QObject::connect(&mPace, &QTimer::timeout, this, [this] {
            if (mPeer)
                read(mPeer);
        });
    }

    // From the next connection on, the printer's stack takes at most about `window` bytes ahead of what it
    // has read (a small Wi-Fi module's receive buffer), and it reads `bytesPerSecond`; once it holds
    // `stopAfter` bytes of an upload it reads nothing more (-1: it reads on).
    void readSlowly(int bytesPerSecond, int window = 4096, qint64 stopAfter = -1)
    {
        mRate = bytesPerSecond;
        mWindow = window;
        mStopAfter = stopAfter;
        applyWindow();
        mPace.start(10);
    }

    // Once the printer holds `atUploadBytes` bytes of an upload it reads nothing for `ms` (a module writing its
    // card), then reads on at its pace. Pauses queue up in the order given.
    void pauseReading(qint64 atUploadBytes, int ms) { mPauses.append({atUploadBytes, ms}); }
    // Milliseconds since the last pause began; -1 before any.
    qint64 sincePaused() const { return mPaused.isValid() ? mPaused.elapsed() : -1; }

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
    bool listenAgain()
    {
        const bool ok = mServer.listen(QHostAddress::LocalHost, mPort);
        applyWindow();
        return ok;
    }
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
    // Accepted connections inherit the listener's receive buffer, which bounds the window from the start.
    void applyWindow()
    {
        if (mRate <= 0 || !mServer.isListening())
            return;
        const int size = mWindow;
        ::setsockopt(int(mServer.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    // What the printer may read now: its rate since the last read, never more than its buffer at once, and
    // nothing once it has stopped in an upload.
    qint64 readBudget()
    {
        if (mRate <= 0)
            return -1;
        qint64 ms = 0;
        if (mPaceClock.isValid())
            ms = mPaceClock.restart();
        else
            mPaceClock.start();
        if (mPauseMs == 0 && !mPauses.isEmpty() && upload.size() >= mPauses.first().first) {
            mPauseMs = mPauses.takeFirst().second;
            mPaused.start();
        }
        if (mPauseMs > 0 && mPaused.elapsed() < mPauseMs)
            return 0;
        mPauseMs = 0;
        mTokens = std::min<qint64>(mTokens + mRate * ms / 1000, mWindow);
        qint64 budget = mTokens;
        if (mStopAfter >= 0 && mUploadLeft > 0)
            budget = std::min(budget, std::max<qint64>(0, mStopAfter - upload.size()));
        return budget;
    }

    void read(QTcpSocket* s)
    {
        const qint64 budget = readBudget();
        if (budget == 0)
            return;
        const QByteArray in = budget < 0 ? s->readAll() : s->read(budget);
        if (budget > 0)
            mTokens -= in.size();
        mBuf += in;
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
    int mRate = 0; // bytes per second; 0 reads everything at once
    int mWindow = 0;
    qint64 mStopAfter = -1;
    qint64 mTokens = 0;
    QElapsedTimer mPaceClock;
    QTimer mPace;
    QList<QPair<qint64, int>> mPauses; // (upload bytes held, ms), the next first
    QElapsedTimer mPaused; // since the last pause began
    qint64 mPauseMs = 0; // of the pause under way; 0 once it is over
};
