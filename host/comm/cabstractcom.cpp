#include "host/comm/cabstractcom.h"

#include "host/comm/cabstractprinter.h"

#include <QDebug>
#include <QMutexLocker>

const char* const comStateNames[3] = {"Offline", "Error", "Online"};

cComBuf::cComBuf(QRecursiveMutex& mutex)
    : mutex(mutex)
{
}

void cComBuf::append(const QByteArray& s)
{
    if (s.isEmpty())
        return;
    QMutexLocker lock(&mutex);
    data.append(s);
}

void cComBuf::appendLine(const QByteArray& s)
{
    if (s.isEmpty())
        return;
    QMutexLocker lock(&mutex);
    data.append(s);
    if (!s.endsWith('\n'))
        data.append('\n');
}

QByteArray cComBuf::fetchAll()
{
    QMutexLocker lock(&mutex);
    QByteArray out;
    out.swap(data);
    return out;
}

QByteArray cComBuf::fetch(int n)
{
    if (n <= 0)
        return QByteArray();
    QMutexLocker lock(&mutex);
    QByteArray out = data.left(n);
    data.remove(0, out.size());
    return out;
}

QByteArray cComBuf::fetchLine(char separator)
{
    QMutexLocker lock(&mutex);
    const int at = data.indexOf(separator);
    if (at < 0)
        return QByteArray("");
    QByteArray line = fetch(at + 1);
    if (line.trimmed().isEmpty())
        return QByteArray("");
    return line;
}

void cComBuf::clear()
{
    QMutexLocker lock(&mutex);
    data.clear();
}

int cComBuf::size() const
{
    QMutexLocker lock(&mutex);
    return data.size();
}

cAbstractCom::cAbstractCom(cAbstractPrinter* printer)
    : mPrinter(printer)
{
}

void cAbstractCom::setMainAutoRepeatCmd(const QString& cmd)
{
    QMutexLocker lock(&mMutex);
    mAutoRepeatCmd = cmd.toUtf8();
}

QByteArray cAbstractCom::autoRepeatCmd()
{
    QMutexLocker lock(&mMutex);
    return mAutoRepeatCmd;
}

QString cAbstractCom::errorText()
{
    QMutexLocker lock(&mMutex);
    return mErrorText;
}

void cAbstractCom::setError(const QString& text)
{
    QMutexLocker lock(&mMutex);
    mErrorText = text;
    mComState = Error;
}

void cAbstractCom::processAck(QByteArray& lineBuf, const QByteArray& received, std::atomic<int>& pending)
{
    if (received.isEmpty())
        return;
    lineBuf.append(received);
    for (int eol = lineBuf.indexOf('\n'); eol >= 0; eol = lineBuf.indexOf('\n')) {
        const QByteArray line = lineBuf.left(eol);
        lineBuf.remove(0, eol + 1);
        if (line == "start") {
            // The printer rebooted: nothing sent before can be acknowledged any more, and what it said
            // after the restart belongs to no line of ours.
            mMainLineBuf.clear();
            mFrameLineBuf.clear();
            mMainPending = 0;
            mFramePending = 0;
            if (mPrinter)
                mPrinter->prgPauseBecauseDisconnected();
            return;
        }
        const QByteArray head = line.left(6).toLower();
        if (head.startsWith("ok")) {
            int n = pending.load();
            while (n > 0 && !pending.compare_exchange_weak(n, n - 1)) { }
        } else if (head.startsWith("!!") || head == "error:") {
            const int nul = line.indexOf('\0');
            setError("Hardware Error: \"" + QString::fromLatin1(nul < 0 ? line : line.left(nul)) + "\"");
        }
    }
}

void cAbstractCom::dispatchReceived(const QByteArray& bytes)
{
    QMutexLocker lock(&mMutex);
    QByteArray main, frame;
    main.reserve(bytes.size());
    bool inFrame = mInFrame;
    for (const char c : bytes) {
        if (c == '@')
            inFrame = true;
        else if (c == '#')
            inFrame = false;
        else if (inFrame)
            frame.append(c);
        else
            main.append(c);
    }
    mInFrame = inFrame;
    if (!main.isEmpty() || !frame.isEmpty())
        qDebug() << "received" << main << "frame" << frame;
    ackMain(main);
    ackFrame(frame);
    logMain(main);
    logFrame(frame);
}

void cAbstractCom::ackMain(const QByteArray& main) { processAck(mMainLineBuf, main, mMainPending); }

void cAbstractCom::ackFrame(const QByteArray& frame) { processAck(mFrameLineBuf, frame, mFramePending); }

void cAbstractCom::logMain(const QByteArray& main) { mMainRx.append(main); }

void cAbstractCom::logFrame(const QByteArray& frame) { mFrameRx.append(frame); }

void cAbstractCom::clearBuffers()
{
    QMutexLocker lock(&mMutex);
    mMainTx.clear();
    mMainRx.clear();
    mFrameTx.clear();
    mFrameRx.clear();
    mMainLineBuf.clear();
    mFrameLineBuf.clear();
    mMainPending = 0;
    mFramePending = 0;
    mMaskedLines.clear();
}

void cAbstractCom::appendMaskedLine(const QByteArray& line, const QByteArray& shown)
{
    const auto ended = [](QByteArray s) { return s.endsWith('\n') ? s : s + '\n'; };
    QMutexLocker lock(&mMutex);
    mMaskedLines.append({ended(line), ended(shown)});
    mMainTx.appendLine(line);
}

QByteArray cAbstractCom::transcriptOf(const QByteArray& line)
{
    QMutexLocker lock(&mMutex);
    for (int i = 0; i < mMaskedLines.size(); ++i)
        if (mMaskedLines[i].first == line)
            return mMaskedLines.takeAt(i).second;
    return line;
}
