#pragma once
// The update of a printer's ESP8266 network module: the printer's serial thread lends its port, an external
// flasher writes the image through the printer to the module, and the port goes back to the thread.
//
// The flasher is started without a shell with a fixed argument list (verbose, no reset method, 115200 baud,
// the port's device, the image); the image is checked before (checkEsp8266Image), for nothing here reads it.
// Its standard output moves the progress one step per chunk towards 300; its standard error, where a flasher
// says why it stopped, is shown as a busy status. Both go to the log, in the order they came. A flasher still
// running after the time-out (10 minutes) is killed and reported as timed out.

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

    // Closes the thread's port and starts the flasher on its device once the thread has released it (polled,
    // up to 10 s, after which the flasher is not started; nothing waits here). finished() comes when the flasher
    // has ended or could not start.
    ESP8266Updater(cComThread* thread, const QString& firmwareFile, const QString& flasher, int timeoutMs = kTimeoutMs);
    ~ESP8266Updater() override; // gives the port back unless that was done
    // Gives the port back to the thread (Offline, queues cleared, its close request lifted); once.
    void giveBackPort();

    static QStringList arguments(const QString& devicePath, const QString& firmwareFile);
    // The program file a flasher setting names, when it can be started: a path as it stands, a bare name looked up
    // in PATH as the process start would. Empty when not, with the reason in *error ("/opt/esptool does not
    // exist", "... is not executable").
    static QString startableFlasher(const QString& program, QString* error = nullptr);

    // From construction until the flasher has ended, the wait for the port included.
    bool running() const { return mWaitingForPort || mProcess->state() != QProcess::NotRunning; }
    // The text of the flasher's last process error ("Process failed to start!", ...).
    QString errorText() const;
    // How a flasher that did not succeed ended, for the user: "the flasher ended with code 5: <its last line on
    // standard error>", "the flasher crashed", "the flasher could not be started (<program>: ...)", ...
    QString failureText() const;
    // The flasher ran: it may have written part of the module's flash.
    bool started() const { return mStarted; }

    QProcess* mProcess = nullptr;
    QPointer<cComThread> mThread; // null once its printer has gone
    int mExitCode = -1;
    QString mFlasherLog; // standard output and error
    int mOutChunks = 0;
    bool mTimedOut = false;
    QString mLastErrorLine; // the last line the flasher wrote on standard error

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
    bool mStarted = false;
    bool mCrashed = false;
    bool mPrinterGone = false; // before the flasher could start
    bool mPortHeld = false; // the serial thread did not let go of the port: the flasher was not started
    int mRawExitCode = 0;
    QString mProgram;
    int mTimeoutMs;
};

// The text for a process error of an external firmware tool.
QString processErrorText(QProcess::ProcessError error);
