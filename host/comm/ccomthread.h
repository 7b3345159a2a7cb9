#pragma once
// The serial thread of a USB printer: opens the printer's port, streams G-code to it with at most one
// unacknowledged line at a time, reads the answers into the connection record and moves the connection
// state. One cycle is one exchange step and a pause of 10 ms, so a stream runs at most one line per cycle;
// while a line waits for its answer the pause ends when the answer comes, so a stream keeps the printer's
// pace instead of the clock's.
//
// The GUI thread talks to it only through the connection record (queues under mMutex, atomics) and the
// request flags, which the thread polls once per cycle; a process's exit handler, which no cycle may
// outlast, takes the port itself (writeAtExit), and a fault handler writes to its descriptor without any lock
// (faultletgo.h), having stopped the thread's writes. Nothing here retries by itself: Error and Offline
// last until the next reconnect request. A main line left without its "ok" for kProbeAfterMs of silence
// makes the thread ask the printer for its temperatures, and again after every further kProbeAfterMs,
// until the printer answers (cAbstractCom::probeLine).
//
// The thread runs no event loop and dispatches no events: the port moves bytes only when the cycle asks it
// to (its waits with a zero or short time-out), so nothing can call into the thread's step while it runs.

#include "host/comm/cabstractcom.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <mutex>

class LetGoSlot;
class QSerialPort;
class cAbstractPrinter;

class cComThread : public QThread, public cAbstractCom
{
    Q_OBJECT
public:
    // Starts the thread at once; no port is opened until a reconnect request.
    explicit cComThread(cAbstractPrinter* printer);
    ~cComThread() override; // stops the thread and waits for it

    void close(); // closes the port at the next cycle; it stays closed until the next reconnect
    void reconnect(); // (re)opens the port at the next cycle, discarding everything queued or half received
    // Asks for a reconnect only while the link is not Online and none is pending. Checked under the lock
    // the opening holds, so a request can never land while the port is being opened and open it twice,
    // dropping what was queued in between.
    void reconnectUnlessPending();
    // Clears the close request and the frame state; full also goes Offline and empties every queue, buffer
    // and count. A paused print keeps its hold position, as over every reopen.
    void reset(bool full);
    void setPortName(const QString& name);
    QString portName();
    // While a main line waits for its "ok": milliseconds since the printer last sent anything or was sent
    // that line, whichever is later. 0 while no main line waits.
    qint64 mainSilenceMs() const;
    // The main line that waits for its "ok" (a question asked meanwhile aside); empty while none waits.
    QByteArray mainLineInFlight();

    // How long a main line waits in silence before the printer is asked whether it is still there.
    static constexpr qint64 kProbeAfterMs = 10000;

    // Letting go of a printer that holds a line (a heat-up, a wait for the user): firmware keeps what arrives
    // meanwhile and runs it when its wait ends, so lines that must reach it go out past the line it holds,
    // without waiting for answers, and are left to drain before anything closes the port. Each still counts
    // as a line that waits for its "ok", so a link that stays up keeps its one-line pace once the printer
    // answers them; the transcript and the simulator see them as sent lines.
    // Bound of one letting go: the write and the drain together.
    static constexpr int kLetGoMs = 2000;
    // Queues lines for the next cycle, which writes them past the line in flight; returns the request's
    // number for pastWritten. On the GUI thread.
    int writePast(const QByteArray& lines);
    // The request of that number was written and drained (or the time ran out: the port then failed).
    bool pastWritten(int request) const { return mPastWrites >= request; }
    // For a process that ends under the link (its exit handlers): from now on the thread writes nothing, and
    // the lines go straight to the port's descriptor, past anything in flight, and are drained. A line the
    // thread had only half written is ended first, so that the printer reads these whole. Waits for a write
    // of the thread's under way, within kLetGoMs; false when the port is not open or the bytes did not leave.
    bool writeAtExit(const QByteArray& lines);
    // What a fault handler sends this link's printer (faultletgo.h): the thread keeps the port's descriptor, the
    // heat wait in flight and the heat raised by the lines it sends; the printer lowers the heat and sets the text.
    LetGoSlot& letGoSlot() { return mLetGoSlot; }
    // Held by every step on the port; a test holds it to meet a fault while a write is under way.
    std::timed_mutex& portLock() { return mPortLock; }

    // Counts the opens that succeeded: a printer tells a reopen from a link that stayed up, however
    // quickly the reopen went.
    std::atomic<int> mOpenCount {0};
    // Monotonic milliseconds (steadyMs) of the last main line written or bytes received.
    std::atomic<qint64> mLastHeardMs {0};
    // steadyMs of the last question whether the printer is there; 0 for none since the port opened.
    std::atomic<qint64> mLastProbeMs {0};

    uint16_t mVendorId = 0, mProductId = 0; // stored only
    QString mPortName; // under mMutex; opened as serialDevicePath (usbdevices.h)
    std::atomic<bool> mReconnect {false};
    std::atomic<bool> mClose {false};
    std::atomic<bool> mStop {false};
    cAbstractPrinter* mUSBPrinter = nullptr; // not owned

Q_SIGNALS:
    // A reconnect request was carried out: the port is open (online) or the state is Error. Emitted on the
    // serial thread.
    void openFinished(bool online);

protected:
    void run() override;
    // One exchange step: read, send at most one main line and one frame, read again.
    virtual void comHandler(QSerialPort& port);
    void portRead(QSerialPort& port);
    QByteArray fetchPrgLine();

private:
    LetGoSlot& mLetGoSlot;
    QByteArray mLineInFlight; // the last main line written; under mMutex
    QByteArray mPastLines; // for writePast; under mMutex
    int mPastRequests = 0; // under mMutex
    std::atomic<int> mPastWrites {0};
    // Held by every write, open and close of the port, so that writeAtExit meets the port between two of them.
    std::timed_mutex mPortLock;
    std::atomic<int> mPortFd {-1}; // the open port's descriptor, -1 while closed; under mPortLock
    std::atomic<bool> mLetGo {false}; // the process ends: the thread writes nothing more
    std::atomic<bool> mTailUnsent {false}; // the port holds the end of a line the device has not taken yet

    // The lines of writePast, written and drained in this cycle; false when the port failed.
    bool writePastLines(QSerialPort& port);
    void closePort(QSerialPort& port);

    void openPort(QSerialPort& port);
    // The cycle's pause: 10 ms, cut short by the answer to a line that waits for one.
    void pause(QSerialPort& port);
    // False when the port failed; the state is then Error with "Write error. " and the port's text.
    bool portWrite(QSerialPort& port, const QByteArray& text);
    // Asks the printer whether it is there when a main line has waited kProbeAfterMs in silence, and again
    // after each further kProbeAfterMs. False when the write failed.
    bool probeIfSilent(QSerialPort& port);
};
