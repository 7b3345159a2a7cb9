#pragma once
// The update of a printer's ESP8266 network module: the printer's serial thread lends its port, an external
// flasher writes the image through the printer to the module, and the port goes back to the thread.
//
// The flasher is started without a shell with a fixed argument list (verbose, no reset method, 115200 baud,
// the port's device, the image). Its standard output is the log and moves the progress one step per chunk
// towards 300; its standard error is shown as a busy status. A flasher still running after the time-out
// (10 minutes) is killed and reported as timed out.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

class cComThread;
class QTimer;

class ESP8266Updater : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 10 * 60 * 1000;
    // The ESP8266 image format's first byte: anything else is no image for the module.
    static constexpr char kImageMagic = char(0xE9);

    // Closes the thread's port and starts the flasher on its device once the thread has released it (polled,
    // up to 10 s; nothing waits here). finished() comes when the flasher has ended or could not start.
    ESP8266Updater(cComThread* thread, const QString& firmwareFile, const QString& flasher, int timeoutMs = kTimeoutMs);
    ~ESP8266Updater() override; // gives the port back unless that was done
    // Gives the port back to the thread (Offline, queues cleared, its close request lifted); once.
    void giveBackPort();

    static QStringList arguments(const QString& devicePath, const QString& firmwareFile);
    // Not empty, at most kMaxFirmwareBytes and beginning with kImageMagic.
    static bool isImage(const QByteArray& bytes);

    // From construction until the flasher has ended, the wait for the port included.
    bool running() const { return mWaitingForPort || mProcess->state() != QProcess::NotRunning; }
    // The text of the flasher's last process error ("Process failed to start!", ...).
    QString errorText() const;

    QProcess* mProcess = nullptr;
    QPointer<cComThread> mThread; // null once its printer has gone
    int mExitCode = -1;
    QString mFlasherLog;
    int mOutChunks = 0;
    bool mTimedOut = false;

Q_SIGNALS:
    void stateChanged(QString text, int maximum, int value);
    // The flasher has ended (mExitCode set) or failed to start; queued, once.
    void finished();

private Q_SLOTS:
    void onStarted();
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onReadyReadStdOut();
    void onReadyReadStdErr();

private:
    void end();

    QTimer* mTimeout = nullptr;
    QElapsedTimer mReleaseClock;
    bool mWaitingForPort = false;
    bool mEnded = false;
};

// The text for a process error of an external firmware tool.
QString processErrorText(QProcess::ProcessError error);
