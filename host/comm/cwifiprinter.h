#pragma once
// A printer on the local network, reached over one TCP connection (cConn). It keeps a queue of "#"
// commands, sends one at a time, takes the printer's reply to the head entry, gives up on an entry 6 s after
// it has left for the printer (closing the connection, which the next tick reopens), and polls "#GETSTATE"
// whenever nothing else is queued. A link whose bytes have not moved for kStallTimeoutS is dropped. Files reach the
// printer by upload to its USB stick and are printed from there. The user's commands not yet sent when the
// connection goes wait for it to come back (kHoldUserCommandsS), all but the request for the stick's list; one
// that cannot reach the printer, or whose answer never came, is named to the user in a message. Play, stop and
// upload are refused while the printer is not connected.
//
// No widget: a frame watches the printer through its signals (updated at the end of every tick, and
// userMessage for every message the user must see) and sends the user's actions back. Everything runs on the GUI
// thread, in update(), which the main window calls every 100 ms, and in the frame's slots. Nothing here waits
// inside a tick: the handshake and the error query are exchanges whose answers later ticks read.

#include "host/comm/cabstractprinter.h"
#include "host/comm/cconn.h"
#include "host/comm/usbreplies.h"
#include "host/comm/wifireplies.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QVector>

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
    // Seconds since 1970: when queued; once sent, renewed while bytes wait in the link, so that the answer is
    // awaited from when the printer's side has taken the entry and everything ahead of it.
    quint64 time = 0;
};

// The printer's state as its state rows report it; the host itself sets Uploading while its blocks go out.
// A row may carry another number: it is kept as it came.
enum class WifiPrinterState : int { Idle = 0, Printing = 1, Paused = 2, Uploading = 3 };

class cWifiPrinter : public cAbstractPrinter
{
    Q_OBJECT
public:
    static constexpr int kReplyTimeoutS = 6;
    // How long the link's bytes may stand still. A small Wi-Fi module stops reading for many seconds while it
    // writes its card; where its stack does not announce the reopened window, this side's network stack
    // learns that it reads again only at its next probe of the closed window, and the probes come ever later
    // (0.2, 0.6, 1.4, 3, 6.2, 12.6, 25.4 s into the stall with a 200 ms retransmission time-out). A pause of
    // up to 20 s must not count as a printer that has gone.
    static constexpr int kStallTimeoutS = 30;
    static constexpr int kHandshakeTimeoutMs = 5000; // also the error query's
    static constexpr int kSettleMs = 1000; // the printer is given this long after the connection is made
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
    // Outside the queue, at the next send tick; while an upload's file is on its way the line waits for its
    // last block, since the printer would take it for file bytes.
    void sendCmd(const QString& cmd) override;
    void sendPrgStartCmd() override { sendCmd("M110 S1"); }
    void sendPrgStopCmd() override { sendCmd("M110 S2"); }
    cConn* getCom() override { return &mConn; }
    void update() override;
    void updateRapid() override { cAbstractPrinter::updateRapid(); }

    // Queued unless an entry of that command is anywhere in the queue, whatever its status.
    void appendToQueueIfNotExists(int cmd);
    // Queued without that test, with its own text.
    void appendToQueue(int cmd, const QString& text);
    // Online, and the handshake of this connection (name and kind) answered or given up.
    bool handshakeDone() const
    {
        return mWasOnline && mExchange != Exchange::Settling && mExchange != Exchange::Model
            && mExchange != Exchange::HwKind;
    }
    QString errorString(int code) const { return wifiErrorString(code); }
    // The code of the error the printer reported last; 0 when none.
    int printerErrorCode() const;
    void close() { mConn.close(); }

    // The upload to the stick, in two steps around the user's choice of a file. The first tells the user
    // (userMessage) why no upload can start now (not connected, no stick, an upload under way) and returns
    // false; the second reads the file and asks the printer to take it, or tells the user why it cannot be
    // sent. An empty file is not sent. The blocks go out no faster than the link takes them, and the upload
    // has succeeded once every byte has reached the printer and the printer has answered the next poll over
    // the same connection, which it reads only after the file.
    bool uploadAllowed();
    void uploadFile(const QString& path);
    bool uploadRunning() const { return mUploadPhase != UploadPhase::None; }
    // From the upload's question to its last block: a line sent now would land in the file.
    bool fileOnTheWire() const { return mUploadPhase == UploadPhase::Asked || mUploadPhase == UploadPhase::Sending; }
    // What the frame shows about the last upload: "Uploading file: ", "File uploaded: " or "Upload failed: "
    // and the file's name; empty before the first.
    QString uploadStatus() const { return mUploadStatus; }

    // The stick's file the user chose from the list that stickListReceived brought: printed, and its name
    // asked again at the next poll that reports a print.
    void printFromStick(const QString& file);
    void setPrintMode(int mode); // queued; mPrintMode follows only with a later row

    // What closing the connection would leave behind unwatched. Paused: a paused print (paused from here, at the
    // printer, or by a pause still on its way), which keeps its heaters on until someone resumes or stops it.
    // Printing: a print started from this host, which nobody here would see pause or end.
    enum class CloseQuestion { None, Paused, Printing };
    CloseQuestion closeQuestion() const;
    // Resumes or stops the print, and asks for the close (mCloseRequested) once a state row shows that the
    // printer did it. The user is told, and the printer kept, when the command cannot be sent, the printer
    // refuses it, or no row shows it done within kCloseWaitS.
    void closeResuming() { closeAfter(WC_RESUME); }
    void closeStopping() { closeAfter(WC_RESETPRINT); }
    // The command a close waits for (WC_RESUME or WC_RESETPRINT); 0 when none.
    int closeWaitingFor() const { return mCloseAfter; }
    // Long enough for a command held over a lost connection and the answers to it and to the next poll.
    static constexpr int kCloseWaitS = kHoldUserCommandsS + 2 * kReplyTimeoutS;

    QMap<int, QString> mCmdTable;
    cConn mConn;
    int mProgress = 0; // tenths of a percent
    WifiPrinterState mPrinterState = WifiPrinterState::Idle;
    int mStickPresent = 0;
    int mPrintMode = 0;
    QString mPrintFile;
    QByteArray mPrinterError;
    QVector<cWCQueueEntry> mCmdQueue;
    cBuffer mUpload;

    int mTempHead1 = 0, mTempHead2 = 0, mTempBed = 0; // degrees; 0 unknown
    QString mModelName;
    bool mWasOnline = false;

public Q_SLOTS:
    void bReconnect() { reconnect(); }
    void bClose() { mCloseRequested = true; }
    // Idle: asks for the stick's list and for a chooser to show it in (stickChooserRequested); printing or
    // paused: pauses or resumes. Both refuse with a message while the printer is not connected.
    void bPlayPause();
    void bStop();

Q_SIGNALS:
    // The end of every status tick: whatever the frame shows may have changed.
    void updated();
    void progressChanged(int minimum, int maximum, int value);
    void uploadStatusChanged(const QString& text);
    // Play pressed while idle: a chooser should be ready when the stick's list comes.
    void stickChooserRequested();
    // One line of the stick's list; the chooser shows it and may answer with printFromStick.
    void stickListReceived(const QString& line);
    // Every reply read from the printer, for a terminal.
    void replyReceived(const QByteArray& bytes);

private:
    // Confirming: every byte has reached the printer's side; its next state row tells that it has read them.
    enum class UploadPhase { None, Asked, Sending, Confirming };
    // A question outside the queue, answered by one whole line: the handshake's pause and its two
    // questions, and the error query a state row asks for. While one runs the queue waits.
    enum class Exchange { None, Settling, Model, HwKind, Error };

    bool startExchange(Exchange what, const QByteArray& cmd); // false: it cannot be sent now
    void stepExchange();
    void finishExchange(Exchange what, const QByteArray& reply); // reply empty: no answer
    void askNext(Exchange after); // the handshake's next step after `after`
    void queueStep();
    void handleReply(const QByteArray& bytes);
    void handleLine(int command, const QByteArray& line);
    void applyStateRow(const QByteArray& line);
    void judgeControlAnswer(int command, const QByteArray& line);
    void answerUpload(const QByteArray& line);
    void sendBlock();
    void queueNextBlock(const QString& text);
    void insertIntoQueue(int at, int cmd, const QString& text);
    void continueUpload(); // one block entry answered or not: the next one, or the end of the upload
    void failUpload(const QString& reason);
    void setUploadStatus(const QString& text);
    void sendLine(const QString& line); // straight to the link
    void releaseHeldLines(); // the terminal lines that waited for an upload
    void holdUserCommands(); // the connection is lost: the user's commands wait for it to come back
    void tellNotSent(const QStringList& commands, const QString& why);
    // Commands that went out and got no answer: the printer may have carried them out, or not.
    void tellUnanswered(const QStringList& commands, const QString& why);
    void tellUser(const QStringList& commands, const QString& text);
    void warn(PrinterMessageKind kind, const QString& title, const QString& text);
    bool refusedOffline(); // the user is told when the printer is not connected
    void closeAfter(int command);
    void confirmClose(); // a state row came: the close goes once it shows the command done
    void abandonClose(const QString& why); // the printer stays; why, when not empty, is told
    bool pendingCommand(int command) const; // queued, or held over a lost connection

    cReplyLines mReplyLines; // a reply's unended tail waits for the next tick
    UploadPhase mUploadPhase = UploadPhase::None;
    int mUploadWriteFailures = 0; // the link's count when the blocks began
    QString mUploadStatus;
    QByteArray mHeldLines; // terminal lines typed during an upload
    QVector<cWCQueueEntry> mHeldCommands; // the user's commands waiting for the connection to come back
    quint64 mHeldSince = 0; // seconds since 1970
    bool mInUpdate = false;
    Exchange mExchange = Exchange::None;
    QElapsedTimer mExchangeClock; // since the exchange began
    QByteArray mExchangeReply;
    bool mHostStarted = false; // the print under way was started from here
    bool mStartUnshown = false; // a start the printer answered "OK" and no state row has answered since
    int mCloseAfter = 0; // the command a close waits for
    QElapsedTimer mCloseClock; // since the close's command was queued
};
