#pragma once
// The connection record that every printer link carries: the queues through which the GUI thread and the
// link's thread exchange commands and replies, the acknowledgement bookkeeping of the line protocol, the
// connection state and the text of the last failure.
//
// The wire protocol: G-code lines ended by a line feed, at most one unacknowledged at a time; the printer
// answers each with a line beginning "ok", reports a restart with "start" and a hardware failure with a
// line beginning "!!" or "error:". A second channel shares the link: data between "@" and "#". Nothing in
// this system sends or reads frames, so an "@" from the printer is mostly plain text ("support@example") or
// noise: a frame that stays open too long or grows too large was none, and its bytes go back to the main
// channel as they came.

#include "host/comm/comstate.h"
#include "host/comm/gcodeline.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>

class cAbstractPrinter;

// The longest reply line a USB printer's link takes (bytes, without the line feed). A longer one is noise:
// it is dropped whole, so a flood without line ends costs bounded memory and time linear in its bytes.
constexpr int kMaxReplyLine = 64 * 1024;
// An open frame that has not seen its "#" after this many bytes or milliseconds was no frame.
constexpr int kMaxFrameBytes = 4 * 1024;
constexpr qint64 kFrameTimeoutMs = 2000;

// Milliseconds of a monotonic clock.
qint64 steadyMs();

// A byte queue shared between threads; every operation holds the owner's (recursive) mutex throughout.
class cComBuf
{
public:
    explicit cComBuf(QRecursiveMutex& mutex);

    void append(const QByteArray& s); // nothing for an empty text
    void appendLine(const QByteArray& s); // adds one line feed unless s already ends with one
    QByteArray fetchAll();
    // n <= 0: a null array and nothing taken; else the first n bytes (fewer when fewer are queued).
    QByteArray fetch(int n);
    // Everything up to and including the first separator. Without a separator: an empty, non-null array
    // and nothing taken. A line of white space only is taken but returned empty.
    QByteArray fetchLine(char separator);
    void clear();
    QByteArray peek() const; // everything queued, nothing taken
    int size() const;

private:
    QRecursiveMutex& mutex;
    QByteArray data;
};

// Shared by the link's thread and the GUI thread. The queues guard themselves; mAutoRepeatCmd and
// mErrorText are written under mMutex; the state, the pending counts, mInFrame and mActivity are atomics.
// The line buffers belong to the link's thread, which holds mMutex while it applies a batch, so a reset
// from the GUI thread never meets a half-read line.
class cAbstractCom
{
public:
    explicit cAbstractCom(cAbstractPrinter* printer);
    cAbstractCom(const cAbstractCom&) = delete;
    cAbstractCom& operator=(const cAbstractCom&) = delete;

    // An empty text switches auto-repeat off.
    void setMainAutoRepeatCmd(const QString& cmd);
    QByteArray autoRepeatCmd();
    QString errorText();
    void setError(const QString& text); // mErrorText and the state Error, under mMutex

    // The acknowledgement rules, on one channel: every complete line of lineBuf + received is read; "ok"
    // (any case) releases one pending line, never below 0, and tells the printer when that was its program
    // line; "!!" or "error:" (any case) sets the state Error with "Hardware Error: \"line\"" and holds that
    // text as the printer's stop; exactly "start" clears both channels' buffers and counts, stops playback
    // (held as the printer's stop when a print or a Stop was in progress), forgets a paused print's hold
    // position, drops every queued move (homeLost) and drops the rest of the batch. A line longer than mMaxLine is
    // dropped whole, with a log entry. Linear in the bytes received.
    void processAck(QByteArray& lineBuf, const QByteArray& received, std::atomic<int>& pending);

    // Splits a batch read from the link into main and frame text ("@" opens, "#" closes a frame; both
    // dropped; a frame may span batches and is handed on whole when its "#" comes), writes both to the debug
    // log and applies the four steps below. A frame still open after kMaxFrameBytes or kFrameTimeoutMs goes
    // to the main channel instead, "@" and all, ahead of what follows it.
    void dispatchReceived(const QByteArray& bytes);
    // The time bound of an open frame, for a link that hears nothing more: called once per cycle or tick.
    void expireOpenFrame();
    // The receiver back on the main channel, an open frame forgotten: a new connection starts there.
    void resetFrame();
    void ackMain(const QByteArray& main);
    void ackFrame(const QByteArray& frame);
    void logMain(const QByteArray& main);
    void logFrame(const QByteArray& frame);

    // The queues, both line buffers, an open frame and both pending counts emptied; no question is out.
    void clearBuffers();

    // A main line waits for an "ok" that may have been lost in noise: the link asks the printer something it
    // always answers (probeLine) and counts it as one more pending line. The first "ok" after that means the
    // printer has taken every line sent before the question, so all of them count as answered and the stream
    // goes on. Nothing is sent twice.
    static QByteArray probeLine() { return "M105\n"; }
    void probeSent(); // one more question out, and one more pending line

    // The printer restarted, or its motors were switched off, and some axis of it has been sent no G28 since:
    // it takes wherever its head stands for that axis' origin (a head moved by hand while the motors were off
    // stands anywhere), so a move of the host's own (a park, a return to a paused print) could drive the axis
    // into its end or the head through the print. A restart drops the moves still queued, which were meant for
    // a printer that knew its place; the host's own moves are refused (cUSBPrinter::sendHostMoves, under mMutex
    // as the restart is) until every axis has been homed again, by the program's start block or by the frame's
    // home buttons. A relative move up in Z alone stays safe however the printer counts: it is let through.
    bool homeLost() const { return unhomedAxes() != 0; }
    // The axes not homed since the restart or the motors-off line, as homedAxes (gcodeline.h) counts them.
    int unhomedAxes() const { return mUnhomedAxes; }
    // Why the axes count as not homed: the motors were switched off (else the printer restarted).
    bool unhomedByMotorsOff() const { return mUnhomedByMotorsOff; }
    // The axes not homed since the printer restarted, other than as its port opened (a restart before the printer
    // answered anything on the link is the one many boards make then): its head may stand over a print. Only a home
    // of each axis clears them; switching the motors off, a reopen or an answer to a question does not.
    int restartUnhomedAxes() const { return mRestartUnhomed; }
    // A line that goes out: a G28 homes the axes it names; M18 or M84 loses the place of the axes it switches off.
    void lineSent(const QByteArray& line);
    // Counts, from the link's creation, of the lines sent that changed what the printer takes for its position
    // (every G28 and every motors-off line) and of the motors-off lines alone: a paused print compares them with
    // those of its pause.
    int homeChanges() const { return mHomeChanges; }
    int motorsOffLines() const { return mMotorsOffLines; }

    // What a restart during a print is held as (printerStop).
    static constexpr char kRestartedInPrint[] = "The printer restarted, the print was stopped";
    // What the printer itself said when it stopped: its error line, or its restart during a print. Unlike
    // the link's state it outlasts a reopen: the frame shows it until the user answers it (reconnecting or
    // playing again), and nothing reopens a link the printer halted meanwhile.
    QString printerStop();
    void setPrinterStop(const QString& text);
    void clearPrinterStop();

    // Queues a main-channel line whose transcript shows `shown` instead (a password masked); the wire gets
    // the line unchanged. The stand-in is used once and forgotten with the queues.
    void appendMaskedLine(const QByteArray& line, const QByteArray& shown);
    // What the transcript records for a line that is being sent.
    QByteArray transcriptOf(const QByteArray& line);

    QRecursiveMutex mMutex;
    cComBuf mMainTx {mMutex};
    cComBuf mMainRx {mMutex};
    cComBuf mFrameTx {mMutex};
    cComBuf mFrameRx {mMutex};
    QByteArray mAutoRepeatCmd;
    std::atomic<bool> mInFrame {false};
    QString mErrorText;
    QByteArray mMainLineBuf;
    std::atomic<int> mMainPending {0};
    QByteArray mFrameLineBuf;
    std::atomic<int> mFramePending {0};
    cAbstractPrinter* mPrinter = nullptr;
    std::atomic<tComState> mComState {tComState::Offline};
    std::atomic<bool> mActivity {false};
    QList<QPair<QByteArray, QByteArray>> mMaskedLines; // (line, shown), each with its line feed; under mMutex
    // Bytes of the longest received line acted on and kept in the transcript; 0 keeps every line whole. Of a
    // longer line the transcript keeps the first mMaxLine + 1 bytes (so its readers see it overflow) and its
    // line feed.
    int mMaxLine = 0;
    QString mPrinterStop; // under mMutex
    std::atomic<int> mUnhomedAxes {0};
    std::atomic<bool> mUnhomedByMotorsOff {false};
    std::atomic<int> mRestartUnhomed {0};
    std::atomic<bool> mAnswered {false}; // an "ok" came on the main channel since the link was opened
    std::atomic<int> mHomeChanges {0};
    std::atomic<int> mMotorsOffLines {0};

private:
    // The main channel's "ok": one pending line less, or every line when questions are out.
    void acknowledgeMain();
    // The printer's "start" line: see processAck.
    void handleRestart();
    // The open frame goes to the main text; the receiver is on the main channel again. Under mMutex.
    void abandonOpenFrame(QByteArray& main, const char* why);

    QByteArray mOpenFrame; // the open frame as received, "@" included; under mMutex
    qint64 mFrameOpenedMs = 0;
    std::atomic<int> mProbes {0}; // questions sent since the last "ok"

    // The link's thread's place in the received text, per channel: a line being dropped, and how much of
    // the current line the transcript has.
    bool mMainDropping = false;
    bool mFrameDropping = false;
    int mMainRxLineLen = 0;
};

// "Offline", "Error: <text>", "Online" or "Online, busy"; read under the connection's lock.
QString connectionText(cAbstractCom& com);
