#pragma once
// A printer emulator on a pseudo-terminal, the peer of the host's serial links in tests. The host opens
// path() as its serial port; the emulator answers each line with "ok" (or what the test scripts), records
// everything that arrives, and lets the test write raw replies, in pieces, or hang up. Faults: silence
// (skipAcks, setAutoAck), noise and error lines (setResponder, send), a restart (send "start"), a flood
// (send), and a link that drops in the middle of a line and comes back on a new terminal (dropLinkAt).
//
// Lines are the bytes up to each line feed outside frames; frames are the bytes between "@" and "#", each
// answered with the frame acknowledgement "@ok\n#" while acknowledging is on.
//
// A printer with a network module (setModule) passes the host's bytes through to it after the line
// "-: redirect on", as the printer's firmware does for the module's flasher, until the line "FINISHEDWIFIUP" ends
// it; both lines are recorded and answered as any line.

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class PtyPrinter
{
public:
    struct Line
    {
        QByteArray text; // without its line feed
        int acksBefore = 0; // "ok" lines the emulator had written when this line arrived
        qint64 arrivedMs = 0; // when its line feed arrived: monotonic milliseconds (monotonicMs)
    };
    // Milliseconds of CLOCK_MONOTONIC, which every process shares: a child's record of a moment compares with
    // the arrival of lines.
    static qint64 monotonicMs();

    PtyPrinter();
    ~PtyPrinter();
    PtyPrinter(const PtyPrinter&) = delete;
    PtyPrinter& operator=(const PtyPrinter&) = delete;

    bool valid() const { return mMaster >= 0 || mHungUp; }
    QString path() const; // the serial device the host opens; a new one after each drop

    // Scripting.
    void setAutoAck(bool on); // "ok" after every line; on at creation
    void skipAcks(int n); // the next n lines get no "ok"
    // Replaces the answer to a line ("ok\n" by default); an empty answer sends nothing.
    void setResponder(std::function<QByteArray(const QByteArray& line)> responder);
    void send(const QByteArray& bytes); // raw bytes to the host, at once
    void sendPieces(const QList<QByteArray>& pieces, int gapMs); // each piece a write of its own
    void hangUp(); // closes the emulator's side of the terminal
    // When the line of this index (counted over the record, 0 the first line) has begun to arrive and
    // keepBytes of it are in, the link drops: the rest of that line is lost, the line is not recorded, and
    // the emulator hangs up and waits on a new terminal (path() changes) with its record kept. Drops queue
    // up in the order given.
    void dropLinkAt(int lineIndex, int keepBytes);
    int drops() const { return mDrops; }
    // Closes the emulator's side for good, as a pulled cable would, from any thread (a module's own included);
    // path() does not change.
    void cutLink();
    // The module behind the pass-through: given the bytes from the host, it returns its answer. Called on the
    // emulator's thread.
    void setModule(std::function<QByteArray(const QByteArray& bytes)> module);
    bool passingThrough() const;
    // The host's descriptor on the terminal (this process's, not the emulator's); -1 when the host has it
    // closed.
    int hostDescriptor() const;
    // From now on the host's writes fail (its descriptor turns read-only) while its reads go on.
    bool breakHostWrites();

    // The record.
    std::vector<Line> lines() const;
    QList<QByteArray> lineTexts() const;
    QList<QByteArray> frames() const;
    int acksSent() const { return mAcks; }
    // Waits until at least n lines have arrived; false after timeoutMs.
    bool waitForLines(int n, int timeoutMs = 5000) const;
    // Waits until no line has arrived for quietMs (at most timeoutMs in all).
    void waitQuiet(int quietMs, int timeoutMs = 5000) const;

private:
    bool openTerminal(); // a new pair: mMaster, mSlave and mPath
    void closeTerminal();
    void loop();
    void writeAll(const QByteArray& bytes);
    void handle(const char* data, int n);

    int mMaster = -1;
    int mSlave = -1; // held open so that the terminal lives while the host has it closed
    QString mPath;
    std::atomic<bool> mStop {false};
    bool mHungUp = false;
    std::thread mThread;
    mutable std::mutex mMutex;
    mutable std::condition_variable mArrived;
    std::mutex mWriteMutex;
    std::vector<Line> mLines;
    QList<QByteArray> mFrames;
    QByteArray mPartial;
    QByteArray mFrame;
    bool mInFrame = false;
    bool mAutoAck = true;
    int mSkip = 0;
    std::atomic<int> mAcks {0};
    std::function<QByteArray(const QByteArray&)> mResponder;
    std::vector<std::pair<int, int>> mDropsDue; // (line index, bytes kept), the next first
    std::atomic<int> mDrops {0};
    std::atomic<bool> mCut {false};
    std::function<QByteArray(const QByteArray&)> mModule;
    bool mPassing = false;
    QByteArray mPassTail; // the last bytes passed through, to see the line that ends it
};
