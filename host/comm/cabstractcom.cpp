#include "host/comm/cabstractcom.h"

#include "host/comm/cabstractprinter.h"
#include "host/comm/gcodeline.h"
#include "host/comm/hostlog.h"

#include <QMutexLocker>

#include <chrono>

const char* const comStateNames[3] = {"Offline", "Error", "Online"};

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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

QByteArray cComBuf::peek() const
{
    QMutexLocker lock(&mutex);
    return data;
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
    mComState = tComState::Error;
}

void cAbstractCom::processAck(QByteArray& lineBuf, const QByteArray& received, std::atomic<int>& pending)
{
    if (received.isEmpty())
        return;
    bool& dropping = &lineBuf == &mFrameLineBuf ? mFrameDropping : mMainDropping;
    const auto tooLong = [&](qint64 size) { return mMaxLine > 0 && size > mMaxLine; };
    const auto logDrop = [&](const QByteArray& start) {
        qCWarning(lcSerial) << "dropped a received line longer than" << mMaxLine << "bytes beginning" << start.left(32);
    };
    // Only the bytes just received are searched for line ends: a flood without one costs time linear in
    // its size, and the buffer of a long line is never searched again.
    int from = 0;
    for (;;) {
        const int eol = received.indexOf('\n', from);
        if (eol < 0) {
            if (dropping)
                return;
            if (tooLong(qint64(lineBuf.size()) + received.size() - from)) {
                logDrop(lineBuf.isEmpty() ? received.mid(from, 32) : lineBuf);
                lineBuf.clear();
                dropping = true;
            } else {
                lineBuf.append(received.constData() + from, received.size() - from);
            }
            return;
        }
        const int begin = from;
        from = eol + 1;
        if (dropping) {
            dropping = false;
            continue;
        }
        if (tooLong(qint64(lineBuf.size()) + eol - begin)) {
            logDrop(lineBuf.isEmpty() ? received.mid(begin, 32) : lineBuf);
            lineBuf.clear();
            continue;
        }
        QByteArray line;
        line.swap(lineBuf);
        line.append(received.constData() + begin, eol - begin);
        if (line == "start") {
            handleRestart();
            return;
        }
        const QByteArray head = line.left(6).toLower();
        if (head.startsWith("ok") && &pending == &mMainPending) {
            acknowledgeMain();
        } else if (head.startsWith("ok")) {
            int n = pending.load();
            while (n > 0 && !pending.compare_exchange_weak(n, n - 1)) { }
        } else if (head.startsWith("!!") || head == "error:") {
            const int nul = line.indexOf('\0');
            const QString text = "Hardware Error: \"" + QString::fromLatin1(nul < 0 ? line : line.left(nul)) + "\"";
            setError(text);
            setPrinterStop(text);
        }
    }
}

void cAbstractCom::acknowledgeMain()
{
    QMutexLocker lock(&mMutex);
    mAnswered = true;
    if (mProbes > 0) {
        // The printer answered something sent after the question, so it has every line sent before: all of
        // them count as answered. An answer that was only late, not lost, still comes and counts for the next
        // line, so the stream runs that many lines ahead of the printer, which its own buffer holds; asking
        // only after 10 s of silence keeps that rare and small.
        mProbes = 0;
        mMainPending = 0;
        if (mPrinter)
            mPrinter->prgLineAcknowledged();
        return;
    }
    int n = mMainPending.load();
    while (n > 0 && !mMainPending.compare_exchange_weak(n, n - 1)) { }
    if (n > 0 && mPrinter)
        mPrinter->prgLineAcknowledged();
}

void cAbstractCom::handleRestart()
{
    QMutexLocker lock(&mMutex);
    // Nothing sent before can be acknowledged any more, and what the printer said after the restart belongs
    // to no line of ours.
    mMainLineBuf.clear();
    mFrameLineBuf.clear();
    mMainDropping = mFrameDropping = false;
    mMainPending = 0;
    mFramePending = 0;
    mProbes = 0;
    // A move still queued (a pause's or a stop's park behind a line the printer held) would now run from
    // wherever the head stands. The rest goes out: heaters and fan off are safe on any printer.
    mUnhomedAxes = kHomeAll;
    mUnhomedByMotorsOff = false;
    if (mAnswered)
        mRestartUnhomed = kHomeAll;
    ++mHomeChanges;
    QByteArray kept;
    for (const QByteArray& queued : mMainTx.fetchAll().split('\n')) {
        if (queued.isEmpty())
            continue;
        if (isMoveCommand(queued))
            qCDebug(lcSerial) << "restart: dropped" << queued;
        else
            kept += queued + '\n';
    }
    mMainTx.append(kept);
    if (!mPrinter)
        return;
    // A restart at rest stops nothing (the printer's frame tells that it has not been homed since); one during a
    // print, playing or paused, has lost the printer's place in it, and one during a Stop has lost its park.
    const bool inPrint = mPrinter->playState() == tPlayState::Playing || mPrinter->programInProgress();
    if (inPrint) {
        mRestartUnhomed = kHomeAll;
        setPrinterStop(kRestartedInPrint);
    } else if (mPrinter->mStopping) {
        setPrinterStop("The printer restarted");
    }
    mPrinter->printerRestarted(inPrint);
}

namespace {

// The axes a motors-off line (M18, M84) switches off: those it names, all three when it names none. "M84 S<n>"
// alone sets the idle time-out and switches nothing off.
int motorsOffAxes(const QByteArray& line)
{
    const QByteArray word = commandWord(line);
    if (word != "M18" && word != "M84")
        return 0;
    const LineWords w(line);
    const int axes = (w.has('X') ? kHomeX : 0) | (w.has('Y') ? kHomeY : 0) | (w.has('Z') ? kHomeZ : 0);
    const bool timeout = w.has('S');
    return axes != 0 ? axes : timeout ? 0 : kHomeAll;
}

} // namespace

void cAbstractCom::lineSent(const QByteArray& line)
{
    if (const int homed = homedAxes(line)) {
        mUnhomedAxes &= ~homed;
        mRestartUnhomed &= ~homed;
        ++mHomeChanges;
    } else if (const int off = motorsOffAxes(line)) {
        mUnhomedAxes |= off;
        mUnhomedByMotorsOff = true;
        ++mMotorsOffLines;
        ++mHomeChanges;
    }
}

void cAbstractCom::probeSent()
{
    QMutexLocker lock(&mMutex);
    ++mProbes;
    ++mMainPending;
}

void cAbstractCom::abandonOpenFrame(QByteArray& main, const char* why)
{
    qCWarning(lcSerial).nospace() << "a frame without its \"#\" " << why << ", back to the main channel: "
                                  << mOpenFrame.left(64) << " (" << mOpenFrame.size() << " bytes)";
    main.append(mOpenFrame);
    mOpenFrame.clear();
    mInFrame = false;
}

void cAbstractCom::expireOpenFrame()
{
    QMutexLocker lock(&mMutex);
    if (!mInFrame || steadyMs() - mFrameOpenedMs < kFrameTimeoutMs)
        return;
    QByteArray main;
    abandonOpenFrame(main, "for too long");
    ackMain(main);
    logMain(main);
}

void cAbstractCom::resetFrame()
{
    QMutexLocker lock(&mMutex);
    mOpenFrame.clear();
    mInFrame = false;
}

void cAbstractCom::dispatchReceived(const QByteArray& bytes)
{
    QMutexLocker lock(&mMutex);
    QByteArray main, frame;
    main.reserve(bytes.size());
    // A frame that outlived its time ends before these bytes: they follow it on the main channel.
    if (mInFrame && steadyMs() - mFrameOpenedMs >= kFrameTimeoutMs)
        abandonOpenFrame(main, "for too long");
    bool inFrame = mInFrame;
    for (const char c : bytes) {
        if (!inFrame) {
            if (c == '@') {
                inFrame = true;
                mOpenFrame = "@";
                mFrameOpenedMs = steadyMs();
            } else if (c != '#') {
                main.append(c);
            }
        } else if (c == '#') {
            for (const char f : qAsConst(mOpenFrame))
                if (f != '@')
                    frame.append(f);
            mOpenFrame.clear();
            inFrame = false;
        } else {
            mOpenFrame.append(c);
            if (mOpenFrame.size() > 1 + kMaxFrameBytes) {
                abandonOpenFrame(main, "too long");
                inFrame = false;
            }
        }
    }
    mInFrame = inFrame;
    if (!main.isEmpty() || !frame.isEmpty()) {
        // A flood is logged by its start and size, not copied into the log whole.
        const auto shown = [](const QByteArray& s) {
            return s.size() <= 1024 ? s : s.left(1024) + "... (" + QByteArray::number(s.size()) + " bytes)";
        };
        qCDebug(lcSerial) << "received" << shown(main) << "frame" << shown(frame);
    }
    ackMain(main);
    ackFrame(frame);
    logMain(main);
    logFrame(frame);
}

void cAbstractCom::ackMain(const QByteArray& main) { processAck(mMainLineBuf, main, mMainPending); }

void cAbstractCom::ackFrame(const QByteArray& frame) { processAck(mFrameLineBuf, frame, mFramePending); }

void cAbstractCom::logMain(const QByteArray& main)
{
    if (mMaxLine <= 0) {
        mMainRx.append(main);
        return;
    }
    // The transcript keeps a line's first mMaxLine + 1 bytes: enough for its readers to know it is too
    // long, and a flood costs them no memory.
    const int keep = mMaxLine + 1;
    QByteArray kept;
    kept.reserve(qMin(main.size(), keep + 1));
    int from = 0;
    while (from < main.size()) {
        const int eol = main.indexOf('\n', from);
        const int end = eol < 0 ? main.size() : eol;
        const int room = qMax(0, keep - mMainRxLineLen);
        const int take = qMin(room, end - from);
        kept.append(main.constData() + from, take);
        if (eol < 0) {
            mMainRxLineLen += take;
            break;
        }
        kept.append('\n');
        mMainRxLineLen = 0;
        from = eol + 1;
    }
    mMainRx.append(kept);
}

void cAbstractCom::logFrame(const QByteArray& frame)
{
    // Nothing in this system reads frames: the queue keeps what a reader could use and no more.
    if (mFrameRx.size() + qint64(frame.size()) > kMaxReplyLine) {
        qCWarning(lcSerial) << "frame channel full, dropped" << frame.size() << "bytes";
        return;
    }
    mFrameRx.append(frame);
}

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
    mMainDropping = mFrameDropping = false;
    mMainRxLineLen = 0;
    mMaskedLines.clear();
    mOpenFrame.clear();
    mInFrame = false;
    mProbes = 0;
    mAnswered = false;
}

QString cAbstractCom::printerStop()
{
    QMutexLocker lock(&mMutex);
    return mPrinterStop;
}

void cAbstractCom::setPrinterStop(const QString& text)
{
    QMutexLocker lock(&mMutex);
    mPrinterStop = text;
}

void cAbstractCom::clearPrinterStop() { setPrinterStop(QString()); }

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

QString connectionText(cAbstractCom& com)
{
    QMutexLocker lock(&com.mMutex);
    const tComState state = com.mComState;
    QString text = comStateNames[qBound(0, int(state), 2)];
    if (state == tComState::Error)
        text += ": " + com.mErrorText;
    else if (state == tComState::Online && com.mMainPending > 0)
        text += ", busy";
    return text;
}
