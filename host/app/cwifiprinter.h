#pragma once
// A printer on the local network, reached over one TCP connection (cConn). It keeps a queue of "#"
// commands, sends one at a time, takes the printer's reply to the head entry, gives up on an entry 6 s after
// sending it (closing the connection, which the next tick reopens), and polls "#GETSTATE" whenever nothing
// else is queued. Files reach the printer by upload to its USB stick and are printed from there. Its frame
// (Ui::FrameWifiPrinter) is refreshed at every status tick. The user's commands not yet sent when the
// connection goes wait for it to come back (kHoldUserCommandsS); one that cannot reach the printer, or whose
// answer never came, is named to the user in a message.
//
// Everything runs on the GUI thread, in update(), which the main window calls every 100 ms, and in the
// frame's button slots.

#include "host/app/printerframe.h"
#include "host/comm/cabstractprinter.h"
#include "host/comm/cconn.h"
#include "host/comm/usbreplies.h"
#include "host/comm/wifireplies.h"

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVector>

#include <utility>

class FrmPendList;
class QFrame;
namespace Ui {
class FrameWifiPrinter;
}

// The commands of a network printer; the id selects how the reply is read.
enum tWCCmd : int {
    WC_GETSTATE = 0,
    WC_HEADON = 1,
    WC_HEADONTWO = 2, // no table text: the sender builds it
    WC_HEADOFF = 3,
    WC_HEADOFFTWO = 4,
    WC_BEDON = 5,
    WC_BEDOFF = 6,
    WC_PENDLST = 7,
    WC_CDIR = 8,
    WC_GDIR = 9,
    WC_UPRINT = 10,
    WC_PAUSE = 11,
    WC_RESUME = 12,
    WC_RESETPRINT = 13,
    WC_GETPFILE = 14,
    WC_UFILE = 15,
    WC_UBLOCK = 16,
    WC_ORVEX = 17,
    WC_HWTYPE = 18,
    WC_PRINTMODE = 19,
};

struct cWCQueueEntry
{
    int status = 0; // 0 waiting, 1 sent, 2 or more done
    int command = 0; // tWCCmd
    QString text; // the line to send, without its line end
    quint64 time = 0; // seconds since 1970: when queued, and again when sent
};

class cWifiPrinter : public cAbstractPrinter, public PrinterFrame
{
    Q_OBJECT
public:
    static constexpr int kReplyTimeoutS = 6;
    static constexpr int kHandshakeTimeoutMs = 5000;
    // How long the user's commands wait for a lost connection to come back before the user is told they
    // were not sent.
    static constexpr int kHoldUserCommandsS = 15;

    cWifiPrinter(const QString& address, QObject* parent = nullptr);
    ~cWifiPrinter() override;

    void initialize(const QString& address); // also re-addresses an existing printer

    tComState comState() override { return mConn.mComState; }
    void setComState(tComState state) override { mConn.mComState = state; }
    QString portName() override { return mConn.ipAddress(); }
    void reconnect() override { mConn.connectToHost(); }
    // Outside the queue, at the next send tick; while an upload runs the line waits for its end, since the
    // printer would take it for file bytes.
    void sendCmd(const QString& cmd) override;
    void sendPrgStartCmd() override { sendCmd("M110 S1"); }
    void sendPrgStopCmd() override { sendCmd("M110 S2"); }
    cConn* getCom() override { return &mConn; }
    void update() override;
    void updateRapid() override { cAbstractPrinter::updateRapid(); }

    void setUI(Ui::FrameWifiPrinter* form, QFrame* frame);

    // Queued unless an entry of that command is anywhere in the queue, whatever its status.
    void appendToQueueIfNotExists(int cmd);
    // Queued without that test, with its own text.
    void appendToQueue(int cmd, const QString& text);
    // One exchange outside the queue: the command as a line, then the bytes received until one whole line
    // has arrived or timeoutMs passed: (their count, the bytes), or (-1, empty) when nothing could be sent
    // or no whole line came. Events are processed meanwhile, user input excluded.
    std::pair<int, QByteArray> sendRecv(const QByteArray& cmd, int timeoutMs);
    QString errorString(int code) const { return wifiErrorString(code); }
    void close() { mConn.close(); }

    // The frame.
    void showTerminal();
    void hideTerminal();
    bool isTerminalVisible() const;
    void setLed(const QString& colour);
    void updateProgressBar(int minimum, int maximum, int value);
    void enableUI(bool on);
    bool uploadRunning() const { return mUploadPhase != 0; }
    void refreshFrame(); // the last step of every tick

    QMap<int, QString> mCmdTable;
    Ui::FrameWifiPrinter* ui = nullptr; // not owned
    cConn mConn;
    QPointer<FrmPendList> mPendList;
    int mProgress = 0; // tenths of a percent
    int mPrinterState = 0; // 0 idle, 1 printing, 2 paused; 3 while this host uploads
    int mStickPresent = 0;
    int mPrintMode = 0;
    QString mPrintFile;
    QByteArray mPrinterError;
    QVector<cWCQueueEntry> mCmdQueue;
    cBuffer mUpload;

    int mTempHead1 = 0, mTempHead2 = 0, mTempBed = 0; // degrees; 0 unknown
    QString mModelName;
    bool mWasOnline = false;
    bool mLedBlink = false;

public Q_SLOTS:
    void bReconnect() { reconnect(); }
    void bTerminal();
    void bClose() { mCloseRequested = true; }
    void bUpload();
    void bPlayPause();
    void bStop();
    void bThermo();
    void bPrintMode();

private:
    void handshake();
    void queueStep();
    void handleReply(const QByteArray& bytes);
    void handleLine(int command, const QByteArray& line);
    void applyStateRow(const QByteArray& line);
    void judgeControlAnswer(int command, const QByteArray& line);
    void answerPendList(const QByteArray& line);
    void answerUpload(const QByteArray& line);
    void sendBlock();
    void queueNextBlock(const QString& text);
    void insertIntoQueue(int at, int cmd, const QString& text);
    void continueUpload(); // one block entry answered or not: the next one, or the end of the upload
    void failUpload(const QString& reason);
    void sendLine(const QString& line); // straight to the link
    void releaseHeldLines(); // the terminal lines that waited for an upload
    void holdUserCommands(); // the connection is lost: the user's commands wait for it to come back
    void tellNotSent(const QStringList& commands, const QString& why);
    void warn(const char* title, const QString& text, int icon);
    void waitProcessingEvents(int ms);

    cReplyLines mReplyLines; // a reply's unended tail waits for the next tick
    int mUploadPhase = 0; // 0 none, 1 "#UFILE" asked, 2 blocks going out
    int mUploadWriteFailures = 0; // the link's count when the blocks began
    QByteArray mHeldLines; // terminal lines typed during an upload
    QVector<cWCQueueEntry> mHeldCommands; // the user's commands waiting for the connection to come back
    quint64 mHeldSince = 0; // seconds since 1970
    bool mInUpdate = false;
};
