#include "host/comm/cwifiprinter.h"

#include "common/utils.h"
#include "host/comm/hostlog.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTcpSocket>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

quint64 nowSeconds() { return quint64(QDateTime::currentSecsSinceEpoch()); }

// QByteArray's own limit, less room for its header: a larger file cannot be held, nor its size sent as an int.
constexpr qint64 kMaxUploadBytes = qint64(INT_MAX) - (1 << 20);

// A reply line compared whole, letter case ignored.
bool lineIs(const QByteArray& line, const char* word) { return line.compare(word, Qt::CaseInsensitive) == 0; }

// Printers that end their lines with CR LF mean the same line as with LF alone.
QByteArray withoutCR(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool isPrinting(WifiPrinterState state)
{
    return state == WifiPrinterState::Printing || state == WifiPrinterState::Paused;
}

const char kNotConnected[] = "The printer is not connected!";

// The commands a user gave (buttons, dialogs), as against the host's own polls, handshake and upload.
bool isUserCommand(int command)
{
    switch (command) {
    case WC_GETSTATE:
    case WC_GETPFILE:
    case WC_UFILE:
    case WC_UBLOCK:
    case WC_ORVEX:
    case WC_HWTYPE:
        return false;
    default:
        return true;
    }
}

} // namespace

cWifiPrinter::cWifiPrinter(const QString& address, QObject* parent)
    : cAbstractPrinter(parent)
    , mConn(this)
{
    mCmdTable = {
        {WC_GETSTATE, "#GETSTATE"},
        {WC_HEADON, "#HEADON"},
        {WC_HEADOFF, "#HEADOFF"},
        {WC_HEADOFFTWO, "#HEADOFFTWO"},
        {WC_BEDON, "#BEDON"},
        {WC_BEDOFF, "#BEDOFF"},
        {WC_PENDLST, "#PENDLST"},
        {WC_CDIR, "#CDIR"},
        {WC_GDIR, "#GDIR"},
        {WC_UPRINT, "#UPRINT"},
        {WC_PAUSE, "#PAUSE"},
        {WC_RESUME, "#RESUME"},
        {WC_RESETPRINT, "#RESETPRINT"},
        {WC_GETPFILE, "#GETPFILE"},
        {WC_UFILE, "#UFILE"},
        {WC_UBLOCK, "#UBLOCK"},
        {WC_ORVEX, "#ORVEX"},
        {WC_HWTYPE, "#HWTYPE"},
        {WC_PRINTMODE, "#PRINTMODE"},
    };
    initialize(address);
}

cWifiPrinter::~cWifiPrinter()
{
    qCDebug(lcWifi) << "~cWifiPrinter" << portName();
    mConn.close();
}

void cWifiPrinter::initialize(const QString& address)
{
    mConn.setIPAddress(address);
    rewindProgram();
    mPrinterType = 1;
}

void cWifiPrinter::sendCmd(const QString& cmd)
{
    // The link drops what is queued while it is down: the user learns it now rather than never.
    if (!online() && !cmd.trimmed().isEmpty()) {
        tellNotSent({cmd.trimmed()}, "the printer is not connected");
        return;
    }
    if (!fileOnTheWire()) {
        sendLine(cmd);
        return;
    }
    const QByteArray line = cmd.toUtf8();
    if (line.isEmpty())
        return;
    qCDebug(lcWifi) << "held until the upload ends:" << line;
    mHeldLines += line.endsWith('\n') ? line : line + '\n';
}

void cWifiPrinter::sendLine(const QString& line) { mConn.mMainTx.appendLine(line.toUtf8()); }

void cWifiPrinter::releaseHeldLines()
{
    if (mHeldLines.isEmpty())
        return;
    const QByteArray lines = std::exchange(mHeldLines, {});
    if (online()) {
        mConn.mMainTx.append(lines);
        return;
    }
    QStringList commands;
    for (const QByteArray& line : lines.split('\n'))
        if (!line.isEmpty())
            commands << QString::fromUtf8(line);
    tellNotSent(commands, "the connection was lost during the upload");
}

void cWifiPrinter::holdUserCommands()
{
    QStringList unanswered;
    for (const cWCQueueEntry& e : qAsConst(mCmdQueue)) {
        // The stick's list would open its chooser by itself once the printer is back.
        if (!isUserCommand(e.command) || e.command == WC_PENDLST)
            continue;
        if (e.status == 0)
            mHeldCommands.append(e);
        else if (e.status == 1)
            unanswered << e.text;
    }
    if (!mHeldCommands.isEmpty() && mHeldSince == 0)
        mHeldSince = nowSeconds();
    if (!unanswered.isEmpty())
        tellUnanswered(unanswered, "the connection was lost before the printer answered");
    if (!mHeldCommands.isEmpty() && nowSeconds() - mHeldSince >= quint64(kHoldUserCommandsS)) {
        QStringList texts;
        for (const cWCQueueEntry& e : qAsConst(mHeldCommands))
            texts << e.text;
        mHeldCommands.clear();
        mHeldSince = 0;
        tellNotSent(texts, "the printer is not connected");
    }
}

void cWifiPrinter::tellNotSent(const QStringList& commands, const QString& why)
{
    qCInfo(lcWifi) << "not sent:" << commands << why;
    tellUser(commands, "Not sent to the printer (" + why + "):");
}

void cWifiPrinter::tellUnanswered(const QStringList& commands, const QString& why)
{
    qCInfo(lcWifi) << "sent, not answered:" << commands << why;
    tellUser(commands, "Sent to the printer, but not answered (" + why + "): it may or may not have been carried out:");
}

void cWifiPrinter::tellUser(const QStringList& commands, const QString& text)
{
    warn(PrinterMessageKind::Warning, "Warning", text + "\n" + commands.join('\n'));
    // The box names the command; the printer, still in its state, stays with its frame.
    if (mCloseAfter != 0 && commands.contains(mCmdTable.value(mCloseAfter)))
        abandonClose({});
}

void cWifiPrinter::appendToQueueIfNotExists(int cmd)
{
    for (const cWCQueueEntry& e : qAsConst(mCmdQueue))
        if (e.command == cmd)
            return;
    appendToQueue(cmd, mCmdTable.value(cmd));
}

void cWifiPrinter::appendToQueue(int cmd, const QString& text) { insertIntoQueue(mCmdQueue.size(), cmd, text); }

void cWifiPrinter::insertIntoQueue(int at, int cmd, const QString& text)
{
    cWCQueueEntry e;
    e.command = cmd;
    e.text = text;
    e.time = nowSeconds();
    mCmdQueue.insert(at, e);
}

bool cWifiPrinter::startExchange(Exchange what, const QByteArray& cmd)
{
    if (!online() || mConn.mMainTx.size() > 0)
        return false;
    mConn.mMainTx.appendLine(cmd);
    mExchange = what;
    mExchangeReply.clear();
    mExchangeClock.start();
    return true;
}

void cWifiPrinter::update()
{
    // A message box or the stick chooser raised from this tick may run an event loop of its own, in which
    // the host's timer calls this again: that call does nothing, so no reply is read twice.
    if (mInUpdate)
        return;
    QScopedValueRollback<bool> inUpdate(mInUpdate, true);

    if (mConn.mSock)
        qCDebug(lcWifi) << "CURRSTATE:" << mConn.mSock->state();
    // A printer that takes nothing more would never read what waits, the next question included: the link
    // is dropped, since closing would wait for those bytes.
    if (online() && mConn.stalledMs() >= kStallTimeoutS * 1000) {
        qCInfo(lcWifi) << "the printer took no byte for" << kStallTimeoutS << "s, dropping the connection";
        if (uploadRunning())
            failUpload("the printer stopped taking the file");
        mConn.abort();
    }
    if (mPrinterType == 1 && !online()) {
        if (mUploadPhase != UploadPhase::None)
            failUpload("the connection was lost");
        reconnect();
        qCDebug(lcWifi) << "ending the command queue of" << mCmdQueue.size();
        holdUserCommands();
        mCmdQueue.clear();
        mReplyLines.clear();
        mExchange = Exchange::None;
        // What the printer reported last is no longer known; nor is the file it prints when it comes back.
        mTempHead1 = mTempHead2 = mTempBed = 0;
        mPrintFile.clear();
    }
    const bool wasOnline = mWasOnline;
    mWasOnline = online();
    if (!wasOnline && mWasOnline) {
        mExchange = Exchange::Settling;
        mExchangeClock.start();
    }
    if (online() && mExchange != Exchange::None)
        stepExchange();
    if (online() && mExchange == Exchange::None)
        queueStep();
    // A print under way is shown with its file's name, asked once the printer reports the print; an error
    // is shown before it (once the error query is answered), and then the name is not needed yet.
    if (online() && mExchange == Exchange::None && isPrinting(mPrinterState) && printerErrorCode() == 0
        && mPrintFile.isEmpty())
        appendToQueueIfNotExists(WC_GETPFILE);
    if (mCloseAfter != 0 && mCloseClock.elapsed() >= kCloseWaitS * 1000)
        abandonClose(mCloseAfter == WC_RESUME ? "The printer has not resumed the print"
                                              : "The printer has not stopped the print");
    Q_EMIT updated();
}

int cWifiPrinter::printerErrorCode() const
{
    bool ok = false;
    const int error = mPrinterError.trimmed().toInt(&ok);
    return ok ? error : 0;
}

void cWifiPrinter::stepExchange()
{
    if (mExchange == Exchange::Settling) {
        if (mExchangeClock.elapsed() < kSettleMs)
            return;
        Q_EMIT progressChanged(0, 100, 0);
        mConn.mMainRx.clear();
        mReplyLines.clear();
        askNext(Exchange::Settling);
        return;
    }
    // The question may wait behind bytes the printer has yet to take.
    if (mConn.bytesWaiting() > 0)
        mExchangeClock.start();
    mExchangeReply += mConn.mMainRx.fetchAll();
    // The first bytes may be half a line: the answer is read once its line is whole.
    if (mExchangeReply.contains('\n')) {
        finishExchange(mExchange, std::exchange(mExchangeReply, {}));
        return;
    }
    // A stream that never ends a line is no answer.
    if (mExchangeReply.size() > cReplyLines::kMaxTail || mExchangeClock.elapsed() >= kHandshakeTimeoutMs) {
        mExchangeReply.clear();
        finishExchange(mExchange, {});
    }
}

void cWifiPrinter::askNext(Exchange after)
{
    mExchange = Exchange::None;
    // A question that cannot be sent now is skipped, as an unanswered one is.
    if (after == Exchange::Settling && startExchange(Exchange::Model, "#ORVEX"))
        return;
    if (after != Exchange::HwKind && startExchange(Exchange::HwKind, "#HWTYPE"))
        return;
    // The user's commands kept over the reconnect go first, in the order given.
    if (!mHeldCommands.isEmpty()) {
        mCmdQueue = std::exchange(mHeldCommands, {}) + mCmdQueue;
        mHeldSince = 0;
    }
}

void cWifiPrinter::finishExchange(Exchange what, const QByteArray& reply)
{
    mExchange = Exchange::None;
    switch (what) {
    case Exchange::Model:
        for (QByteArray line : reply.split('\n')) {
            const int zero = line.indexOf('\0');
            if (zero >= 0)
                line.truncate(zero);
            line = withoutCR(line);
            if (line.isEmpty())
                continue;
            mModelName = QString::fromUtf8(line.startsWith("OX_") ? line.mid(3) : line);
            break;
        }
        askNext(what);
        break;
    case Exchange::HwKind:
        for (const QByteArray& line : reply.split('\n')) {
            bool ok = false;
            const int v = line.trimmed().toInt(&ok);
            if (!ok)
                continue;
            mHwKind = v == 1 || v == 2 ? 1 : v == 3 || v == 4 ? 2 : 0;
            break;
        }
        askNext(what);
        break;
    case Exchange::Error:
        // No answer leaves the error shown before.
        if (!reply.isEmpty())
            mPrinterError = withoutCR(reply.left(reply.indexOf('\n')));
        break;
    case Exchange::None:
    case Exchange::Settling:
        break;
    }
}

void cWifiPrinter::queueStep()
{
    if (mCmdQueue.isEmpty()) {
        appendToQueueIfNotExists(WC_GETSTATE);
        return;
    }
    qCDebug(lcWifi) << "CMD NAME" << mCmdQueue[0].text;
    switch (mCmdQueue[0].status) {
    case 0:
        mCmdQueue[0].status = 1;
        // The time-out counts from here: an entry queued behind a long upload has not waited for its answer.
        mCmdQueue[0].time = nowSeconds();
        if (mCmdQueue[0].command == WC_UBLOCK)
            sendBlock();
        else
            sendLine(mCmdQueue[0].text);
        break;
    case 1:
        // The printer cannot answer what it has not read: while the entry, or anything ahead of it, waits in
        // the link, its time-out has not begun. A link that stands still is dropped in update().
        if (mConn.bytesWaiting() > 0)
            mCmdQueue[0].time = nowSeconds();
        // Unsigned: a clock set back counts as expired rather than as waiting for ever.
        if (nowSeconds() - mCmdQueue[0].time >= quint64(kReplyTimeoutS)) {
            qCInfo(lcWifi) << "no answer to" << mCmdQueue[0].text << ", closing the connection";
            const cWCQueueEntry head = mCmdQueue.takeFirst();
            if (uploadRunning())
                failUpload("the printer did not answer");
            mConn.close();
            if (isUserCommand(head.command))
                tellUnanswered({head.text}, "the printer did not answer");
        } else {
            handleReply(mConn.mMainRx.fetchAll());
        }
        break;
    default:
        mCmdQueue.removeFirst();
        break;
    }
}

void cWifiPrinter::handleReply(const QByteArray& bytes)
{
    const int command = mCmdQueue[0].command;
    if (bytes.isEmpty()) {
        if (command == WC_UBLOCK)
            continueUpload();
        return;
    }
    if (bytes.trimmed().isEmpty() && mReplyLines.tail().isEmpty()) {
        if (command == WC_PENDLST) {
            warn(PrinterMessageKind::Information, "Warning", "Thumb drive may not contain any gcode!");
            ++mCmdQueue[0].status;
        } else if (command == WC_UBLOCK) {
            continueUpload();
        }
    } else {
        for (const QByteArray& piece : mReplyLines.takeBytes(bytes)) {
            const QByteArray line = withoutCR(piece);
            qCDebug(lcWifi) << "LINE" << line;
            if (line.isEmpty())
                continue;
            // A failed upload marks its head entry done but keeps it at the head until the next tick.
            if (mCmdQueue.isEmpty())
                break;
            handleLine(mCmdQueue[0].command, line);
        }
    }
    Q_EMIT replyReceived(bytes);
}

void cWifiPrinter::handleLine(int command, const QByteArray& line)
{
    switch (command) {
    case WC_GETSTATE:
        applyStateRow(line);
        Q_EMIT progressChanged(0, 100, mProgress / 10);
        break;
    case WC_PENDLST:
        ++mCmdQueue[0].status;
        Q_EMIT stickListReceived(QString::fromUtf8(line));
        break;
    case WC_UPRINT:
    case WC_PAUSE:
    case WC_RESUME:
        judgeControlAnswer(command, line);
        break;
    case WC_GETPFILE:
        ++mCmdQueue[0].status;
        mPrintFile = QString::fromUtf8(line);
        break;
    case WC_UFILE:
    case WC_UBLOCK:
        answerUpload(line);
        break;
    default:
        ++mCmdQueue[0].status;
        qCDebug(lcWifi) << "Unhandled cmd:" << mCmdQueue[0].text;
        break;
    }
}

void cWifiPrinter::applyStateRow(const QByteArray& line)
{
    const WifiStateRow row = readStateRow(line);
    if (row.fields == 0)
        return;
    const int* v = row.v;
    const bool twelve = row.fields == 12;
    // Field positions of the nine- and the twelve-field form.
    const int head1 = 0, head1Target = 1, bed = twelve ? 4 : 2, bedTarget = twelve ? 5 : 3;
    const int progress = twelve ? 6 : 4, state = twelve ? 7 : 5, stick = twelve ? 8 : 6;
    const bool wasPrinting = isPrinting(mPrinterState);
    const int progressBefore = mProgress;
    mTempHead1 = v[head1];
    mTempBed = v[bed];
    mProgress = v[progress];
    mPrinterState = WifiPrinterState(v[state]);
    mStartUnshown = false;
    if (wasPrinting && !isPrinting(mPrinterState))
        mHostStarted = false;
    // The name asked belongs to one print: a print that begins (or a progress that starts again, a print
    // begun between two polls) asks anew.
    if (!isPrinting(mPrinterState) || !wasPrinting || mProgress < progressBefore)
        mPrintFile.clear();
    mStickPresent = v[stick];
    {
        QMutexLocker lock(&mSimMutex);
        mGCode.sim.headTemp = float(v[head1Target]);
        mGCode.sim.bedTemp = float(v[bedTarget]);
        if (twelve)
            mGCode.sim.head2Temp = float(v[3]);
    }
    ++mCmdQueue[0].status;
    confirmClose();
    // A row asked after the file's last byte, answered over the connection that carried the file: the
    // printer has read the whole file.
    if (mUploadPhase == UploadPhase::Confirming) {
        mUploadPhase = UploadPhase::None;
        setUploadStatus("File uploaded: " + mUpload.mName);
    }
    if (!twelve)
        return;
    mTempHead2 = v[2];
    mPrintMode = v[11];
    if (v[10] != 1) {
        mPrinterError.clear();
        return;
    }
    // Answered at the next ticks; the queue waits for it.
    startExchange(Exchange::Error, "#GETERROR");
}

void cWifiPrinter::judgeControlAnswer(int command, const QByteArray& line)
{
    ++mCmdQueue[0].status;
    if (lineIs(line, "OK")) {
        qCDebug(lcWifi) << (command == WC_UPRINT ? "YEAH, printing"
                : command == WC_PAUSE            ? "YEAH, paused"
                                                 : "YEAH, resumed");
        if (command == WC_UPRINT)
            mHostStarted = mStartUnshown = true;
        return;
    }
    // The box below says why the printer stays.
    if (command == mCloseAfter)
        abandonClose({});
    // The printer answered and said no: nothing more is known to have gone wrong.
    warn(PrinterMessageKind::Critical, "Refused by the printer",
        command == WC_UPRINT      ? "Cannot start printing process"
            : command == WC_PAUSE ? "Cannot pause printing"
                                  : "Cannot resume printing");
}

void cWifiPrinter::answerUpload(const QByteArray& line)
{
    const bool block = mCmdQueue[0].command == WC_UBLOCK;
    if (lineIs(line, "BUSY") || lineIs(line, "INVALID")) {
        const bool busy = lineIs(line, "BUSY");
        if (mUploadPhase != UploadPhase::None)
            failUpload(busy ? "the printer is busy" : "the printer refused it");
        ++mCmdQueue[0].status;
        warn(PrinterMessageKind::Warning, "Fatal",
            busy ? "The printer is busy!" : "Cannot upload file, the pendrive may be removed?");
        return;
    }
    if (block) {
        continueUpload();
        return;
    }
    static const QRegularExpression accepted(R"(OK&(\d*))");
    if (!accepted.match(QString::fromLatin1(line)).hasMatch())
        return; // not an answer to the upload: the entry times out
    ++mCmdQueue[0].status;
    // Only the first acceptance starts the blocks; a repeated one in the same reply changes nothing.
    if (mUploadPhase != UploadPhase::Asked)
        return;
    mUploadPhase = UploadPhase::Sending;
    mUploadWriteFailures = mConn.writeFailures();
    mUpload.mBlockSize = std::min(mUpload.mData.size(), cBuffer::kMaxBlock);
    mUpload.mChunk = 0;
    mUpload.mEnd = false;
    Q_EMIT progressChanged(0, mUpload.chunks(), 0);
    setUploadStatus("Uploading file: " + mUpload.mName);
    queueNextBlock("#UBLOCK&" + QString::number(mUpload.nextBlockSize()));
}

void cWifiPrinter::queueNextBlock(const QString& text)
{
    // Right behind the head: a command queued meanwhile would otherwise travel between two blocks, and the
    // printer would write it into the file.
    insertIntoQueue(std::min(1, int(mCmdQueue.size())), WC_UBLOCK, text);
}

void cWifiPrinter::sendBlock()
{
    if (mUploadPhase != UploadPhase::Sending || mUpload.nextBlockSize() <= 0)
        return;
    mPrinterState = WifiPrinterState::Uploading;
    mConn.mMainTx.append(mUpload.nextBlock());
    if (mUpload.mEnd)
        queueNextBlock("#UBLOCK&0");
}

void cWifiPrinter::continueUpload()
{
    cWCQueueEntry& head = mCmdQueue[0];
    // One entry moves the upload on once, however many lines answer it.
    if (head.status >= 2)
        return;
    if (mUploadPhase != UploadPhase::Sending) {
        ++head.status;
        return;
    }
    mPrinterState = WifiPrinterState::Uploading;
    if (!mUpload.mEnd) {
        // Paced by what the link has taken: at most the block on its way and the next one wait in it, so that
        // a slow printer is not buried under the file and a question after it is not stuck behind megabytes.
        if (mConn.bytesWaiting() > cBuffer::kMaxBlock)
            return;
        ++head.status;
        Q_EMIT progressChanged(0, mUpload.chunks(), mUpload.currentChunk());
        queueNextBlock("#UBLOCK&" + QString::number(mUpload.nextBlockSize()));
        return;
    }
    if (head.text != "#UBLOCK&0") {
        ++head.status; // the last block's entry; the end entry follows it
        return;
    }
    // The end entry: every byte must have reached the printer's side, in writes that did not fail; then the
    // next poll, behind the file, confirms it.
    if (mConn.bytesWaiting() > 0)
        return;
    ++head.status;
    if (!online() || mConn.writeFailures() != mUploadWriteFailures) {
        failUpload("a block could not be sent");
        return;
    }
    mUploadPhase = UploadPhase::Confirming;
    releaseHeldLines();
}

void cWifiPrinter::failUpload(const QString& reason)
{
    qCInfo(lcWifi) << "upload of" << mUpload.mName << "failed:" << reason;
    mUploadPhase = UploadPhase::None;
    // The head entry stays until the next tick, counted done; the blocks still queued behind it go.
    for (int i = mCmdQueue.size() - 1; i >= 0; --i) {
        const bool upload = mCmdQueue[i].command == WC_UFILE || mCmdQueue[i].command == WC_UBLOCK;
        if (!upload)
            continue;
        if (i == 0)
            mCmdQueue[0].status = std::max(mCmdQueue[0].status, 2);
        else
            mCmdQueue.remove(i);
    }
    // The printer's own state is unknown until its next row; the buttons must not stay locked meanwhile.
    if (mPrinterState == WifiPrinterState::Uploading)
        mPrinterState = WifiPrinterState::Idle;
    setUploadStatus("Upload failed: " + mUpload.mName + " (" + reason + ")");
    releaseHeldLines();
}

void cWifiPrinter::setUploadStatus(const QString& text)
{
    mUploadStatus = text;
    Q_EMIT uploadStatusChanged(text);
}

void cWifiPrinter::warn(PrinterMessageKind kind, const QString& title, const QString& text)
{
    Q_EMIT userMessage(kind, title, text);
}

// ---- The user's actions ----

bool cWifiPrinter::refusedOffline()
{
    // Nothing asked while the printer is away is kept for later: its answer would pop up long after the
    // press (the stick's chooser, a print started or stopped).
    if (online())
        return false;
    warn(PrinterMessageKind::Warning, "Warning", kNotConnected);
    return true;
}

bool cWifiPrinter::uploadAllowed()
{
    if (refusedOffline())
        return false;
    if (mStickPresent == 0) {
        warn(PrinterMessageKind::Warning, "Warning", "Pendrive not present!");
        return false;
    }
    // The blocks on their way are cut from the buffer: replacing it would mix two files on the stick.
    if (mUploadPhase != UploadPhase::None) {
        warn(
            PrinterMessageKind::Warning, "Warning", "An upload is already under way. Please wait until it's finished.");
        return false;
    }
    return true;
}

void cWifiPrinter::uploadFile(const QString& path)
{
    if (!uploadAllowed())
        return;
    const QString name = path.mid(path.lastIndexOf('/') + 1);
    // The name travels inside a command line: a line break in it would end the command early.
    if (name.contains(QRegularExpression("[\\x00-\\x1f]"))) {
        warn(PrinterMessageKind::Warning, "Warning",
            "Cannot upload a file whose name holds a line break or a control character.");
        return;
    }
    if (QFileInfo(devPath(path)).size() > kMaxUploadBytes) {
        warn(PrinterMessageKind::Warning, "Warning", "File too large \"" + path + "\"");
        return;
    }
    QByteArray data;
    try {
        data = fileRead(path, true);
    } catch (const QString& error) {
        warn(PrinterMessageKind::Warning, "Warning", error);
        return;
    }
    // The printer prints the file from its stick as it stands: a damaged one would end its print where the damage
    // begins, the heaters left on.
    const ProgramFault fault = checkProgramText(withoutByteOrderMark(data));
    if (fault.kind == ProgramFault::Kind::Binary) {
        warn(PrinterMessageKind::Warning, "Warning", programFaultText(path, fault) + " It was not uploaded.");
        return;
    }
    mUpload = cBuffer();
    mUpload.mName = name;
    mUpload.mData = data;
    if (data.isEmpty())
        return;
    mUploadPhase = UploadPhase::Asked;
    appendToQueue(WC_UFILE, "#UFILE&" + name + "," + QString::number(data.size()));
}

void cWifiPrinter::bPlayPause()
{
    if (refusedOffline())
        return;
    if (mStickPresent == 0) {
        warn(PrinterMessageKind::Warning, "Warning", "Pendrive not present!");
        return;
    }
    switch (mPrinterState) {
    case WifiPrinterState::Paused:
        appendToQueueIfNotExists(WC_RESUME);
        break;
    case WifiPrinterState::Printing:
        appendToQueueIfNotExists(WC_PAUSE);
        break;
    case WifiPrinterState::Idle:
        appendToQueueIfNotExists(WC_PENDLST);
        Q_EMIT stickChooserRequested();
        break;
    default:
        break;
    }
}

void cWifiPrinter::bStop()
{
    if (refusedOffline())
        return;
    if (mPrinterState != WifiPrinterState::Idle)
        appendToQueueIfNotExists(WC_RESETPRINT);
}

void cWifiPrinter::printFromStick(const QString& file)
{
    appendToQueue(WC_UPRINT, "#UPRINT&" + file);
    mPrintFile.clear();
}

void cWifiPrinter::setPrintMode(int mode) { appendToQueue(WC_PRINTMODE, "#PRINTMODE&" + QString::number(mode)); }

// ---- Closing ----

bool cWifiPrinter::pendingCommand(int command) const
{
    for (const QVector<cWCQueueEntry>* queue : {&mCmdQueue, &mHeldCommands})
        for (const cWCQueueEntry& e : *queue)
            if (e.command == command && e.status < 2)
                return true;
    return false;
}

cWifiPrinter::CloseQuestion cWifiPrinter::closeQuestion() const
{
    // A pause sent and not yet answered takes effect after the connection is gone.
    if (mPrinterState == WifiPrinterState::Paused || pendingCommand(WC_PAUSE))
        return CloseQuestion::Paused;
    // A print started from here goes on unwatched: also one whose start is still on its way, or was answered and
    // has not yet shown in a state row.
    if ((mPrinterState == WifiPrinterState::Printing && mHostStarted) || mStartUnshown || pendingCommand(WC_UPRINT))
        return CloseQuestion::Printing;
    return CloseQuestion::None;
}

void cWifiPrinter::closeAfter(int command)
{
    if (refusedOffline())
        return;
    qCInfo(lcWifi) << "closing" << portName() << "after" << mCmdTable.value(command);
    mCloseAfter = command;
    mCloseClock.start();
    appendToQueueIfNotExists(command);
}

void cWifiPrinter::confirmClose()
{
    // Only a row asked after the command was answered tells what the printer made of it.
    if (mCloseAfter == 0 || pendingCommand(mCloseAfter))
        return;
    const bool done
        = mCloseAfter == WC_RESUME ? mPrinterState == WifiPrinterState::Printing : !isPrinting(mPrinterState);
    if (!done)
        return;
    qCInfo(lcWifi) << "the printer took" << mCmdTable.value(mCloseAfter) << ", closing";
    mCloseAfter = 0;
    mCloseRequested = true;
}

void cWifiPrinter::abandonClose(const QString& why)
{
    qCInfo(lcWifi) << "close abandoned:" << why;
    mCloseAfter = 0;
    if (!why.isEmpty())
        warn(PrinterMessageKind::Warning, "Closing connection", why + ": the connection stays open.");
}
