#include "host/comm/esp8266_fwupdater.h"

#include "host/comm/ccomthread.h"
#include "host/comm/fwserver.h"
#include "host/comm/hostlog.h"
#include "host/comm/usbdevices.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace {

// The serial thread closes the port within a cycle (10 ms); a thread that never does must not stall the update: the
// flasher is then not started.
constexpr int kReleaseWaitMs = 10000;
constexpr int kReleasePollMs = 5;

QString upToZero(const QByteArray& bytes, QString (*decode)(const QByteArray&))
{
    const int zero = bytes.indexOf('\0');
    return decode(zero < 0 ? bytes : bytes.left(zero));
}

} // namespace

QString processErrorText(QProcess::ProcessError error)
{
    switch (error) {
    case QProcess::FailedToStart:
        return "Process failed to start!";
    case QProcess::Crashed:
        return "Process crashed!";
    case QProcess::Timedout:
        return "Process timed out!";
    case QProcess::ReadError:
        return "Process read error!";
    case QProcess::WriteError:
        return "Process write error!";
    default:
        return "Process unknown error!";
    }
}

QStringList ESP8266Updater::arguments(const QString& devicePath, const QString& firmwareFile)
{
    return {"-vv", "-cd", "none", "-cb", "115200", "-cp", devicePath, "-cf", firmwareFile};
}

QString ESP8266Updater::startableFlasher(const QString& program, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return QString();
    };
    if (program.trimmed().isEmpty())
        return fail("no program is set");
    QString path = program;
    if (!program.contains('/')) {
        path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            return fail(program + " is not found in PATH");
    }
    const QFileInfo info(path);
    if (!info.exists())
        return fail(path + " does not exist");
    if (!info.isFile())
        return fail(path + " is not a program file");
    if (!info.isExecutable())
        return fail(path + " is not executable");
    return info.absoluteFilePath();
}

ESP8266Updater::ESP8266Updater(cComThread* thread, const QString& firmwareFile, const QString& flasher, int timeoutMs)
    : mThread(thread)
    , mProgram(flasher)
    , mTimeoutMs(timeoutMs)
{
    mProcess = new QProcess(this);
    connect(mProcess, &QProcess::started, this, &ESP8266Updater::onStarted);
    connect(mProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, &ESP8266Updater::onFinished);
    connect(mProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A flasher that never started has no exit to report.
        if (error == QProcess::FailedToStart)
            end();
    });
    connect(mProcess, &QProcess::readyReadStandardError, this, &ESP8266Updater::onReadyReadStdErr);
    connect(mProcess, &QProcess::readyReadStandardOutput, this, &ESP8266Updater::onReadyReadStdOut);
    mTimeout = new QTimer(this);
    mTimeout->setSingleShot(true);
    connect(mTimeout, &QTimer::timeout, this, [this] {
        if (!running())
            return;
        qCDebug(lcFw) << "flasher timed out";
        mTimedOut = true;
        mProcess->kill();
    });

    // The serial thread lets go of the port within a cycle; the flasher starts once it has. Nothing waits for
    // that here: the GUI thread goes on, and a poll starts the flasher.
    mThread->close();
    mWaitingForPort = true;
    auto* poll = new QTimer(this);
    poll->setInterval(kReleasePollMs);
    mReleaseClock.start();
    connect(poll, &QTimer::timeout, this, [this, poll, flasher, firmwareFile, timeoutMs] {
        const bool held = mThread && mThread->mComState == tComState::Online;
        if (held && mReleaseClock.elapsed() < kReleaseWaitMs)
            return;
        poll->stop();
        poll->deleteLater();
        mWaitingForPort = false;
        // Two programs on one port would mix their bytes: a flasher never starts beside the link.
        mPortHeld = held;
        mPrinterGone = !mThread;
        if (held || !mThread) {
            qCDebug(lcFw) << "the flasher is not started:" << (held ? "the serial thread kept the port" : "no printer");
            end();
            return;
        }
        mTimeout->start(timeoutMs);
        mProcess->start(flasher, arguments(serialDevicePath(mThread->portName()), firmwareFile), QIODevice::ReadWrite);
    });
    poll->start();
}

ESP8266Updater::~ESP8266Updater()
{
    if (mProcess->state() != QProcess::NotRunning) {
        mProcess->kill();
        // Not an event loop: the process's own pipes only, for at most 5 s.
        mProcess->waitForFinished(5000);
    }
    giveBackPort();
}

void ESP8266Updater::giveBackPort()
{
    // The printer may be going too: its thread is then gone before this.
    if (mThread)
        mThread->reset(true);
    mThread = nullptr;
}

void ESP8266Updater::end()
{
    if (mEnded)
        return;
    mEnded = true;
    mTimeout->stop();
    // After the slots of the process's own signals, whichever comes last: the exit code is set by then.
    QMetaObject::invokeMethod(this, &ESP8266Updater::finished, Qt::QueuedConnection);
}

QString ESP8266Updater::errorText() const
{
    return mTimedOut ? processErrorText(QProcess::Timedout) : processErrorText(mProcess->error());
}

QString ESP8266Updater::failureText() const
{
    if (mPrinterGone)
        return "the printer went before the flasher could start";
    if (mPortHeld)
        return "the host's link to the printer did not let go of its port, so the flasher was not started";
    if (mTimedOut)
        return "the flasher did not finish within "
            + (mTimeoutMs % 60000 == 0 ? QString("%1 minutes").arg(mTimeoutMs / 60000)
                                       : QString("%1 ms").arg(mTimeoutMs))
            + " and was stopped";
    if (!mStarted)
        return "the flasher could not be started (" + mProgram + ": " + errorText() + ")";
    if (mCrashed)
        return "the flasher crashed";
    return QString("the flasher ended with code %1").arg(mRawExitCode)
        + (mLastErrorLine.isEmpty() ? QString() : ": " + mLastErrorLine);
}

void ESP8266Updater::onStarted()
{
    mStarted = true;
    qCDebug(lcFw) << "started";
}

void ESP8266Updater::onFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    qCDebug(lcFw) << "finished, exitCode:" << exitCode;
    // The rest of what it wrote, which may come after the exit.
    onReadyReadStdOut();
    onReadyReadStdErr();
    // A killed or crashed flasher has no exit code of its own: it counts as failed.
    mCrashed = exitStatus != QProcess::NormalExit;
    mRawExitCode = exitCode;
    mExitCode = mCrashed ? -1 : exitCode;
    end();
}

void ESP8266Updater::onReadyReadStdOut()
{
    const QByteArray bytes = mProcess->readAllStandardOutput();
    if (bytes.isEmpty())
        return;
    mFlasherLog += upToZero(bytes, &QString::fromUtf8);
    Q_EMIT stateChanged(".", 300, mOutChunks);
    ++mOutChunks;
    qCDebug(lcFw) << "out" << bytes;
}

void ESP8266Updater::onReadyReadStdErr()
{
    const QByteArray bytes = mProcess->readAllStandardError();
    if (bytes.isEmpty())
        return;
    const QString text = upToZero(bytes, &QString::fromLatin1);
    // Why a flasher stops is told here: it belongs in the log the user sends, beside the output.
    mFlasherLog += text;
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (!line->trimmed().isEmpty()) {
            mLastErrorLine = line->trimmed();
            break;
        }
    }
    Q_EMIT stateChanged(text, 0, 0);
    qCDebug(lcFw) << "err" << bytes;
}
