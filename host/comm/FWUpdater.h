#pragma once
// One firmware update of one printer board: loads and checks the firmware container, then runs the worker
// as a task on the global thread pool and reports its progress as stateChanged(text, maximum, value).
//
// The container: a 512-byte header whose bytes 68 to 99 hold offset and length of four sections (main and
// display board, each for hardware ids 1 to 6 and 7 and up), the payload scrambled from offset 512, and a
// CRC-32 of the header and the unscrambled payload in the last four bytes. Anything the header claims beyond
// the file is refused before any work, so no input makes the loader grow or read past the end.

#include "host/comm/mWORKER.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>

class FWUpdater : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHeaderSize = 512;
    static constexpr int kSections = 4;

    // Checks a container (a local file the user picked): valid() tells the result. Nothing is started.
    explicit FWUpdater(const QByteArray& container, QObject* parent = nullptr);
    // Starts the update of one board: the display board through the printer's own port when displayPath is
    // set, else the main board on the boot loader's port. hardwareId is the printer's (-1 unknown); the
    // applet may fill it in. An invalid container starts nothing.
    // expectedVersion: the main program's version in the container when it is known (0 unknown); the display
    // path checks that the main board runs it before it touches the display board.
    FWUpdater(bool displayPath, const QString& portName, const QByteArray& container, int* hardwareId,
        QObject* parent = nullptr, int expectedVersion = 0);
    ~FWUpdater() override; // waits for a running task: the worker lives in this object

    bool loadFirmWare();
    bool working() const;
    void Run();

    // What a failed run left behind, for the user's message; status() keeps the technical text for the log.
    enum class Failure {
        None,
        Other,
        NotStored, // the flash does not hold what was sent (short acknowledged count, read back differs)
        NoHardwareId, // the applet reported no hardware id: nothing was written
        OldProgram, // the main board runs another version than the container's
        NoAnswer, // the main firmware did not report its version
    };
    Failure failure() const { return mFailure; }
    bool erased() const { return mWorker.boardErased(); }
    int reportedVersion() const { return mWorker.reportedVersion(); }

    bool valid() const { return mValid; }
    bool done() const { return mDone; }
    QString status() const { return mStatus; }
    int range() const { return mRange; }
    int value() const { return mValue; }
    const QByteArray& applet() const { return mApplet; }
    const QByteArray& section(int k) const { return mSection[k]; }
    mWORKER& worker() { return mWorker; }

    // The callback the worker reports through (called on the worker's thread).
    void report(const QString& text, int range, int value);

    // Both scrambling passes over the payload of a whole container (file offsets 512 to 512 + length - 1);
    // their own inverse. The container must hold at least 512 + length + 4 bytes.
    static void unscramble(QByteArray& container, int length);

Q_SIGNALS:
    void stateChanged(QString text, int range, int value);
    // The task has ended (on the worker's thread, after its last stateChanged): done() and status() hold the
    // outcome. Not emitted for an invalid container, which starts no task.
    void finished();

private:
    void setStatus(const QString& text);
    void runWorker();

    QByteArray mApplet;
    QByteArray mSection[kSections];
    QByteArray mContainer;
    mWORKER mWorker;
    QFuture<void> mTask;
    QString mStatus;
    int mRange = 1;
    int mValue = 0;
    bool mDone = false;
    bool mValid = false;
    Failure mFailure = Failure::None;
};
