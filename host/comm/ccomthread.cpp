#include "host/comm/ccomthread.h"

#include "common/signalstack.h"
#include "host/comm/cSerialPort.h"
#include "host/comm/cabstractprinter.h"
#include "host/comm/faultletgo.h"
#include "host/comm/hostlog.h"
#include "host/comm/usbdevices.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QSerialPort>

#include <chrono>
#include <utility>

namespace {

constexpr int kCycleMs = 10;
// Bytes one read step takes at most before the step goes on: a flood is handled a piece at a time, so the
// port's own buffer never holds more than this.
constexpr qint64 kReadStepBytes = 1 << 20;

// The line sets a heater above 0.
bool heatsUp(const QByteArray& line)
{
    HeatTargets targets;
    targets.apply(line);
    return targets.head[0] > 0 || targets.head[1] > 0 || targets.bed > 0;
}

} // namespace

cComThread::cComThread(cAbstractPrinter* printer)
    : cAbstractCom(printer)
    , mUSBPrinter(printer)
    , mLetGoSlot(claimLetGoSlot())
{
    mMaxLine = kMaxReplyLine;
    start(QThread::InheritPriority);
}

cComThread::~cComThread()
{
    qCDebug(lcSerial) << "~cComThread";
    mStop = true;
    wait();
    releaseLetGoSlot(mLetGoSlot);
}

void cComThread::close() { mClose = true; }

void cComThread::reconnect() { mReconnect = true; }

void cComThread::reconnectUnlessPending()
{
    QMutexLocker lock(&mMutex);
    if (mComState != tComState::Online && !mReconnect)
        mReconnect = true;
}

void cComThread::reset(bool full)
{
    QMutexLocker lock(&mMutex);
    resetFrame();
    mClose = false;
    if (full) {
        mComState = tComState::Offline;
        clearBuffers();
    }
}

void cComThread::setPortName(const QString& name)
{
    QMutexLocker lock(&mMutex);
    mPortName = name;
}

QString cComThread::portName()
{
    QMutexLocker lock(&mMutex);
    return mPortName;
}

qint64 cComThread::mainSilenceMs() const
{
    if (mMainPending <= 0)
        return 0;
    return qMax<qint64>(0, steadyMs() - mLastHeardMs);
}

QByteArray cComThread::mainLineInFlight()
{
    QMutexLocker lock(&mMutex);
    return mMainPending > 0 ? mLineInFlight : QByteArray();
}

int cComThread::writePast(const QByteArray& lines)
{
    QMutexLocker lock(&mMutex);
    mPastLines += lines;
    return ++mPastRequests;
}

bool cComThread::writeAtExit(const QByteArray& lines)
{
    mLetGo = true;
    std::unique_lock<std::timed_mutex> lock(mPortLock, std::defer_lock);
    if (!lock.try_lock_for(std::chrono::milliseconds(kLetGoMs)) || mPortFd < 0)
        return false;
    return writeAndDrain(mPortFd, (mTailUnsent ? QByteArray("\n") : QByteArray()) + lines, kLetGoMs);
}

bool cComThread::writePastLines(QSerialPort& port)
{
    QByteArray lines;
    int request = 0;
    {
        QMutexLocker lock(&mMutex);
        lines = std::exchange(mPastLines, QByteArray());
        request = mPastRequests;
    }
    if (lines.isEmpty())
        return true;
    for (const QByteArray& line : lines.split('\n')) {
        if (line.isEmpty())
            continue;
        const QByteArray whole = line + '\n';
        mMainRx.append(transcriptOf(whole));
        mUSBPrinter->simProcess(whole);
        lineSent(whole);
        ++mMainPending;
    }
    qCDebug(lcSerial) << "written past the line in flight:" << lines;
    const bool ok = portWrite(port, lines);
    if (ok) {
        // Out of the port's own buffer first, then out of the terminal's.
        QElapsedTimer clock;
        clock.start();
        std::lock_guard<std::timed_mutex> lock(mPortLock);
        const PortStep step;
        while (!mLetGo && step && port.bytesToWrite() > 0 && clock.elapsed() < kLetGoMs)
            port.waitForBytesWritten(int(kLetGoMs - clock.elapsed()));
        mTailUnsent = port.bytesToWrite() > 0;
        // Bytes a printer has not taken within the bound stay queued in the system, which still sends them
        // before a close ends the port.
        if (port.bytesToWrite() > 0
            || !drainOutput(int(port.handle()), int(qMax<qint64>(0, kLetGoMs - clock.elapsed()))))
            qCDebug(lcSerial) << "the lines written past the line in flight have not all left yet";
    }
    mPastWrites = request;
    return ok;
}

void cComThread::closePort(QSerialPort& port)
{
    std::lock_guard<std::timed_mutex> lock(mPortLock);
    // A fault handler may be writing to the descriptor: it stays open until the process ends.
    const PortStep step;
    if (!step)
        return;
    mLetGoSlot.setPortFd(-1);
    mLetGoSlot.setHeatWait(false);
    mPortFd = -1;
    mTailUnsent = false;
    port.close();
}

void cComThread::run()
{
    // The fault handler then runs on it when a runaway recursion leaves this thread no stack.
    const ThreadSignalStack signalStack;
    setPriority(QThread::TimeCriticalPriority);
    if (mStop)
        return;
    QSerialPort port;
    do {
        if (mReconnect)
            openPort(port);
        if (mClose && port.isOpen()) {
            closePort(port);
            mComState = tComState::Offline;
            mReconnect = false;
            mUSBPrinter->prgPauseBecauseDisconnected();
        } else {
            if (mComState == tComState::Online) {
                if (!port.isOpen())
                    setError("Disconnected " + port.errorString());
                else if (writePastLines(port))
                    comHandler(port);
            }
            if (mComState == tComState::Error && port.isOpen())
                closePort(port);
            if (mComState != tComState::Online)
                mUSBPrinter->prgPauseBecauseDisconnected();
        }
        pause(port);
    } while (!mStop);
    closePort(port);
}

void cComThread::pause(QSerialPort& port)
{
    QElapsedTimer slept;
    slept.start();
    // Only an answer to a waiting line lets the next one go; anything else waits for the next cycle anyway.
    if (port.isOpen() && mComState == tComState::Online && mMainPending > 0 && port.waitForReadyRead(kCycleMs))
        return;
    const qint64 left = kCycleMs - slept.elapsed();
    if (left > 0)
        msleep(static_cast<unsigned long>(left));
}

void cComThread::openPort(QSerialPort& port)
{
    // Held from the first line to the end of the open, so the GUI never sees half-cleared queues.
    QMutexLocker lock(&mMutex);
    qCDebug(lcSerial) << "reconnecting to" << mPortName;
    mReconnect = false;
    closePort(port);
    mClose = false;
    mComState = tComState::Offline;
    clearBuffers();
    // Lines meant for the old link never reach the printer: their request is done.
    mPastLines.clear();
    mPastWrites = mPastRequests;
    // A paused print keeps its hold position: the printer kept its place, and Play returns there first.
    // The answer to a program line in flight is lost with the old link: the line goes out again.
    mUSBPrinter->rewindToUnacknowledged();
    port.setPortName(serialDevicePath(mPortName));
    std::unique_lock<std::timed_mutex> portLock(mPortLock);
    if (port.open(QIODevice::ReadWrite)) {
        mPortFd = int(port.handle());
        mLetGoSlot.setPortFd(mPortFd);
        ++mOpenCount;
        mComState = tComState::Online;
        port.setBaudRate(250000);
        port.setDataBits(QSerialPort::Data8);
        port.setStopBits(QSerialPort::OneStop);
        port.setParity(QSerialPort::NoParity);
        port.setFlowControl(QSerialPort::NoFlowControl);
        portLock.unlock();
    } else {
        portLock.unlock();
        qCDebug(lcSerial) << "port error" << port.errorString();
        setError(port.errorString());
        closePort(port);
        qCDebug(lcSerial) << "port closed";
    }
    mLastProbeMs = 0;
    Q_EMIT openFinished(mComState == tComState::Online);
}

bool cComThread::probeIfSilent(QSerialPort& port)
{
    if (mMainPending <= 0)
        return true;
    const qint64 now = steadyMs();
    if (now - qMax<qint64>(mLastHeardMs, mLastProbeMs) < kProbeAfterMs)
        return true;
    // The question is not counted as heard: the frame goes on telling how long the printer has been silent.
    mLastProbeMs = now;
    const QByteArray probe = probeLine();
    qCDebug(lcSerial) << "no answer for" << now - mLastHeardMs << "ms, asking" << probe;
    mMainRx.append(probe);
    probeSent();
    return portWrite(port, probe);
}

void cComThread::comHandler(QSerialPort& port)
{
    // What the port could not take at once goes out as it makes room.
    if (port.bytesToWrite() > 0) {
        std::lock_guard<std::timed_mutex> lock(mPortLock);
        const PortStep step;
        if (!mLetGo && step)
            port.flush();
        mTailUnsent = port.bytesToWrite() > 0;
    }
    portRead(port);
    // An answer ended the heat wait: a fault sends no M108 then.
    if (mMainPending <= 0)
        mLetGoSlot.setHeatWait(false);
    expireOpenFrame();
    if (mComState != tComState::Online || !probeIfSilent(port))
        return;
    QByteArray line;
    if (mMainPending <= 0) {
        // The play state is read before the command queue: play queues its start command first and
        // sets the state after, so a program seen playing here always has that command in the queue.
        const bool playing = mUSBPrinter->playState() == tPlayState::Playing;
        line = mMainTx.fetchLine('\n');
        if (line.isEmpty()) {
            const QByteArray repeat = autoRepeatCmd();
            if (!repeat.isEmpty()) {
                mMainTx.appendLine(repeat);
                line = mMainTx.fetchLine('\n');
            }
        }
        bool programLine = false;
        if (line.isEmpty() && playing) {
            line = fetchPrgLine();
            if (line.trimmed().isEmpty())
                line.clear();
            programLine = !line.isEmpty();
        }
        if (!line.isEmpty()) {
            mMainRx.append(transcriptOf(line));
            mUSBPrinter->simProcess(line);
            lineSent(line);
            // Known to a fault handler before the printer can act on it.
            if (programLine || heatsUp(line))
                mLetGoSlot.raiseHot();
            mLetGoSlot.setHeatWait(isHeatWait(line));
        }
    }
    QByteArray frame;
    if (mFramePending <= 0) {
        const QByteArray data = mFrameTx.fetch(1024);
        if (!data.isEmpty())
            frame = '@' + data + '#';
    }
    if (!line.isEmpty()) {
        mLastHeardMs = steadyMs();
        {
            QMutexLocker lock(&mMutex);
            mLineInFlight = line;
        }
        ++mMainPending;
        if (!portWrite(port, line))
            return;
    }
    if (!frame.isEmpty()) {
        ++mFramePending;
        if (!portWrite(port, frame))
            return;
    }
    portRead(port);
}

bool cComThread::portWrite(QSerialPort& port, const QByteArray& text)
{
    mActivity = true;
    std::lock_guard<std::timed_mutex> lock(mPortLock);
    // The process ends and its exit or fault handler has the port: nothing may come between the lines it wrote.
    const PortStep step;
    if (mLetGo || !step)
        return true;
    // The port keeps in its own buffer whatever the device does not take now, and the next steps flush it;
    // flushing now surfaces a failed write in this step.
    const qint64 n = port.write(text);
    if (n >= 0)
        port.flush();
    mTailUnsent = port.bytesToWrite() > 0;
    const QSerialPort::SerialPortError e = port.error();
    if (n < 0 || e == QSerialPort::WriteError || e == QSerialPort::ResourceError) {
        setError("Write error. " + port.errorString());
        return false;
    }
    return true;
}

void cComThread::portRead(QSerialPort& port)
{
    const auto checkGone = [&] {
        if (port.error() == QSerialPort::ResourceError || port.error() == QSerialPort::ReadError) {
            // The device is gone (a pulled cable, a hung-up peer): the port is closed in this same cycle.
            setError("Disconnected " + port.errorString());
        }
    };
    // Everything the device has, a read at a time: the port takes one buffer's worth from the device each
    // time it is asked (no event loop asks it here), and a flood read once per cycle would take minutes.
    qint64 taken = 0;
    for (;;) {
        if (port.bytesAvailable() == 0 && !port.waitForReadyRead(0)) {
            checkGone();
            return;
        }
        const QByteArray bytes = port.readAll();
        checkGone();
        if (bytes.isEmpty())
            return;
        mActivity = true;
        mLastHeardMs = steadyMs();
        dispatchReceived(bytes);
        taken += bytes.size();
        if (taken >= kReadStepBytes || mComState != tComState::Online)
            return;
    }
}

QByteArray cComThread::fetchPrgLine() { return mUSBPrinter->fetchPrgLine(); }
