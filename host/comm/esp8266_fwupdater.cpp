#include "host/comm/esp8266_fwupdater.h"

#include "host/comm/ccomthread.h"
#include "host/comm/fwserver.h"
#include "host/comm/hostlog.h"
#include "host/comm/usbdevices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace {

// The serial thread closes the port within a cycle (10 ms); a thread that never does must not hang the host.
constexpr int kReleaseWaitMs = 10000;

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

bool ESP8266Updater::isImage(const QByteArray& bytes)
{
    return !bytes.isEmpty() && bytes.size() <= kMaxFirmwareBytes && bytes[0] == kImageMagic;
}

ESP8266Updater::ESP8266Updater(cComThread* thread, const QString& firmwareFile, const QString& flasher, int timeoutMs)
    : mThread(thread)
{
    mThread->close();
    QElapsedTimer waited;
    waited.start();
    while (mThread->mComState == tComState::Online && waited.elapsed() < kReleaseWaitMs) {
        QCoreApplication::processEvents();
        QThread::yieldCurrentThread();
    }
    if (mThread->mComState == tComState::Online)
        qCDebug(lcFw) << "the serial thread kept the port; the flasher is started all the same";

    mProcess = new QProcess(this);
    connect(mProcess, &QProcess::started, this, &ESP8266Updater::onStarted);
    connect(mProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, &ESP8266Updater::onFinished);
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
    mTimeout->start(timeoutMs);
    mProcess->start(flasher, arguments(serialDevicePath(mThread->portName()), firmwareFile), QIODevice::ReadWrite);
}

ESP8266Updater::~ESP8266Updater()
{
    if (running()) {
        mProcess->kill();
        mProcess->waitForFinished(5000);
    }
    mThread->reset(true);
    QCoreApplication::processEvents();
}

QString ESP8266Updater::errorText() const
{
    return mTimedOut ? processErrorText(QProcess::Timedout) : processErrorText(mProcess->error());
}

void ESP8266Updater::onStarted() { qCDebug(lcFw) << "started"; }

void ESP8266Updater::onFinished(int exitCode, QProcess::ExitStatus)
{
    qCDebug(lcFw) << "finished, exitCode:" << exitCode;
    // A killed or crashed flasher has no exit code of its own: it counts as failed.
    mExitCode = mProcess->exitStatus() == QProcess::NormalExit ? exitCode : -1;
    mTimeout->stop();
}

void ESP8266Updater::onReadyReadStdOut()
{
    const QByteArray bytes = mProcess->readAllStandardOutput();
    mFlasherLog += upToZero(bytes, &QString::fromUtf8);
    Q_EMIT stateChanged(".", 300, mOutChunks);
    ++mOutChunks;
    qCDebug(lcFw) << "out" << bytes;
}

void ESP8266Updater::onReadyReadStdErr()
{
    const QByteArray bytes = mProcess->readAllStandardError();
    Q_EMIT stateChanged(upToZero(bytes, &QString::fromLatin1), 0, 0);
    qCDebug(lcFw) << "err" << bytes;
}
