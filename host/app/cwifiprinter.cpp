#include "host/app/cwifiprinter.h"

#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "host/app/FrmPendList.h"
#include "host/app/FrmPrintMode.h"
#include "host/app/FrmTerminal.h"
#include "host/app/FrmThermo.h"
#include "ui_FrameWifiPrinter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPixmap>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <climits>

namespace {

quint64 nowSeconds() { return quint64(QDateTime::currentSecsSinceEpoch()); }

// QByteArray's own limit, less room for its header: a larger file cannot be held, nor its size sent as an int.
constexpr qint64 kMaxUploadBytes = qint64(INT_MAX) - (1 << 20);

const char* const kPrintModeIcons[]
    = {":/default.png", ":/mirror.png", ":/parallel.png", ":/support.png", ":/inverted.png", ":/backup.png"};

// A reply line compared whole, letter case ignored.
bool lineIs(const QByteArray& line, const char* word) { return line.compare(word, Qt::CaseInsensitive) == 0; }

// Printers that end their lines with CR LF mean the same line as with LF alone.
QByteArray withoutCR(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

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
    qDebug() << "~cWifiPrinter" << portName();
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
    if (mUploadPhase == 0) {
        sendLine(cmd);
        return;
    }
    const QByteArray line = cmd.toUtf8();
    if (line.isEmpty())
        return;
    qDebug() << "held until the upload ends:" << line;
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
        if (!isUserCommand(e.command))
            continue;
        if (e.status == 0)
            mHeldCommands.append(e);
        else if (e.status == 1)
            unanswered << e.text;
    }
    if (!mHeldCommands.isEmpty() && mHeldSince == 0)
        mHeldSince = nowSeconds();
    if (!unanswered.isEmpty())
        tellNotSent(
            unanswered, "the connection was lost before the printer answered; it may not have been carried out");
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
    qDebug() << "not sent:" << commands << why;
    warn("Warning", "Not sent to the printer (" + why + "):\n" + commands.join('\n'), QMessageBox::Warning);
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

void cWifiPrinter::waitProcessingEvents(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(10);
    }
}

std::pair<int, QByteArray> cWifiPrinter::sendRecv(const QByteArray& cmd, int timeoutMs)
{
    if (!online() || mConn.mMainTx.size() > 0)
        return {-1, {}};
    mConn.mMainTx.appendLine(cmd);
    QElapsedTimer timer;
    timer.start();
    QByteArray reply;
    while (timer.elapsed() < timeoutMs) {
        reply += mConn.mMainRx.fetchAll();
        // The first bytes may be half a line: the answer is read once its line is whole.
        if (reply.contains('\n'))
            return {reply.size(), reply};
        // A stream that never ends a line is no answer.
        if (reply.size() > cReplyLines::kMaxTail)
            break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(10);
    }
    return {-1, {}};
}

void cWifiPrinter::update()
{
    // Waits inside this tick (the handshake, a reply box, the stick chooser) process events, so the host's
    // timer can call it again; that call does nothing, so no second handshake or reply reading starts.
    if (mInUpdate)
        return;
    QScopedValueRollback<bool> inUpdate(mInUpdate, true);

    if (mConn.mSock)
        qDebug() << "CURRSTATE:" << mConn.mSock->state();
    if (mPrinterType == 1 && !online()) {
        if (mUploadPhase != 0)
            failUpload("the connection was lost");
        reconnect();
        qDebug() << "ending the command queue of" << mCmdQueue.size();
        holdUserCommands();
        mCmdQueue.clear();
        mReplyLines.clear();
        // What the printer reported last is no longer known.
        mTempHead1 = mTempHead2 = mTempBed = 0;
    }
    const bool wasOnline = mWasOnline;
    mWasOnline = online();
    if (!wasOnline && mWasOnline) {
        handshake();
        // The user's commands kept over the reconnect go first, in the order given.
        if (online() && !mHeldCommands.isEmpty()) {
            mCmdQueue = std::exchange(mHeldCommands, {}) + mCmdQueue;
            mHeldSince = 0;
        }
    }
    if (online())
        queueStep();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    refreshFrame();
}

void cWifiPrinter::handshake()
{
    waitProcessingEvents(1000);
    updateProgressBar(0, 100, 0);
    mConn.mMainRx.clear();
    mReplyLines.clear();
    const auto [n, model] = sendRecv("#ORVEX", kHandshakeTimeoutMs);
    if (n >= 0) {
        for (QByteArray line : model.split('\n')) {
            const int zero = line.indexOf('\0');
            if (zero >= 0)
                line.truncate(zero);
            line = withoutCR(line);
            if (line.isEmpty())
                continue;
            mModelName = QString::fromUtf8(line.startsWith("OX_") ? line.mid(3) : line);
            break;
        }
    }
    const auto [m, hwType] = sendRecv("#HWTYPE", kHandshakeTimeoutMs);
    if (m >= 0) {
        for (const QByteArray& line : hwType.split('\n')) {
            bool ok = false;
            const int v = line.trimmed().toInt(&ok);
            if (!ok)
                continue;
            mHwKind = v == 1 || v == 2 ? 1 : v == 3 || v == 4 ? 2 : 0;
            break;
        }
    }
}

void cWifiPrinter::queueStep()
{
    if (mCmdQueue.isEmpty()) {
        appendToQueueIfNotExists(WC_GETSTATE);
        return;
    }
    qDebug() << "CMD NAME" << mCmdQueue[0].text;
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
        // Unsigned: a clock set back counts as expired rather than as waiting for ever.
        if (nowSeconds() - mCmdQueue[0].time >= quint64(kReplyTimeoutS)) {
            qDebug() << "no answer to" << mCmdQueue[0].text << ", closing the connection";
            const cWCQueueEntry head = mCmdQueue.takeFirst();
            if (head.command == WC_UFILE || head.command == WC_UBLOCK)
                failUpload("the printer did not answer");
            mConn.close();
            if (isUserCommand(head.command))
                tellNotSent({head.text}, "the printer did not answer; it may not have been carried out");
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
            warn("Warning", "Thumb drive may not contain any gcode!", QMessageBox::Information);
            ++mCmdQueue[0].status;
        } else if (command == WC_UBLOCK) {
            continueUpload();
        }
    } else {
        for (const QByteArray& piece : mReplyLines.takeBytes(bytes)) {
            const QByteArray line = withoutCR(piece);
            qDebug() << "LINE" << line;
            if (line.isEmpty())
                continue;
            // A failed upload marks its head entry done but keeps it at the head until the next tick.
            if (mCmdQueue.isEmpty())
                break;
            handleLine(mCmdQueue[0].command, line);
        }
    }
    if (auto* terminal = qobject_cast<FrmTerminal*>(mTerminal.data()))
        terminal->appendLog(bytes);
}

void cWifiPrinter::handleLine(int command, const QByteArray& line)
{
    switch (command) {
    case WC_GETSTATE:
        applyStateRow(line);
        updateProgressBar(0, 100, mProgress / 10);
        break;
    case WC_PENDLST:
        answerPendList(line);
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
        qDebug() << "Unhandled cmd:" << mCmdQueue[0].text;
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
    mTempHead1 = v[head1];
    mTempBed = v[bed];
    mProgress = v[progress];
    mPrinterState = v[state];
    mStickPresent = v[stick];
    {
        QMutexLocker lock(&mSimMutex);
        mGCode.sim.headTemp = float(v[head1Target]);
        mGCode.sim.bedTemp = float(v[bedTarget]);
        if (twelve)
            mGCode.sim.head2Temp = float(v[3]);
    }
    ++mCmdQueue[0].status;
    if (!twelve)
        return;
    mTempHead2 = v[2];
    mPrintMode = v[11];
    if (v[10] != 1) {
        mPrinterError.clear();
        return;
    }
    const auto [n, reply] = sendRecv("#GETERROR", kHandshakeTimeoutMs);
    if (n >= 0)
        mPrinterError = withoutCR(reply.left(reply.indexOf('\n')));
}

void cWifiPrinter::judgeControlAnswer(int command, const QByteArray& line)
{
    ++mCmdQueue[0].status;
    if (lineIs(line, "OK")) {
        qDebug() << (command == WC_UPRINT ? "YEAH, printing" : command == WC_PAUSE ? "YEAH, paused" : "YEAH, resumed");
        return;
    }
    warn("Fatal",
        command == WC_UPRINT      ? "Cannot start printing process"
            : command == WC_PAUSE ? "Cannot pause printing"
                                  : "Cannot resume printing",
        QMessageBox::Critical);
}

void cWifiPrinter::answerPendList(const QByteArray& line)
{
    ++mCmdQueue[0].status;
    QPointer<FrmPendList> dialog = mPendList;
    if (!dialog)
        return;
    dialog->createList(QString::fromUtf8(line));
    const int result = dialog->exec();
    // The frame and the chooser with it may have gone while the chooser ran.
    if (!dialog || result != QDialog::Accepted)
        return;
    appendToQueue(WC_UPRINT, "#UPRINT&" + dialog->mSelectedFile);
    mPrintFile.clear();
    dialog->deleteLater();
    mPendList = nullptr;
}

void cWifiPrinter::answerUpload(const QByteArray& line)
{
    const bool block = mCmdQueue[0].command == WC_UBLOCK;
    if (lineIs(line, "BUSY") || lineIs(line, "INVALID")) {
        const bool busy = lineIs(line, "BUSY");
        if (mUploadPhase != 0)
            failUpload(busy ? "the printer is busy" : "the printer refused it");
        ++mCmdQueue[0].status;
        warn("Fatal", busy ? "The printer is busy!" : "Cannot upload file, the pendrive may be removed?",
            QMessageBox::Warning);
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
    if (mUploadPhase != 1)
        return;
    mUploadPhase = 2;
    mUploadWriteFailures = mConn.writeFailures();
    mUpload.mBlockSize = std::min(mUpload.mData.size(), cBuffer::kMaxBlock);
    mUpload.mChunk = 0;
    mUpload.mEnd = false;
    updateProgressBar(0, mUpload.chunks(), 0);
    if (ui)
        ui->lFileName->setText("Uploading file: " + mUpload.mName);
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
    if (mUploadPhase != 2 || mUpload.nextBlockSize() <= 0)
        return;
    mPrinterState = 3;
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
    if (mUploadPhase != 2) {
        ++head.status;
        return;
    }
    mPrinterState = 3;
    if (!mUpload.mEnd) {
        ++head.status;
        updateProgressBar(0, mUpload.chunks(), mUpload.currentChunk());
        queueNextBlock("#UBLOCK&" + QString::number(mUpload.nextBlockSize()));
        return;
    }
    if (head.text != "#UBLOCK&0") {
        ++head.status; // the last block's entry; the end entry follows it
        return;
    }
    // The end entry: the upload is over once the last block has left in a write that did not fail.
    if (mConn.mMainTx.size() > 0)
        return;
    ++head.status;
    if (!online() || mConn.writeFailures() != mUploadWriteFailures) {
        failUpload("a block could not be sent");
        return;
    }
    mUploadPhase = 0;
    if (ui)
        ui->lFileName->setText("File uploaded: " + mUpload.mName);
    releaseHeldLines();
}

void cWifiPrinter::failUpload(const QString& reason)
{
    qDebug() << "upload of" << mUpload.mName << "failed:" << reason;
    mUploadPhase = 0;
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
    if (mPrinterState == 3)
        mPrinterState = 0;
    if (ui)
        ui->lFileName->setText("Upload failed: " + mUpload.mName + " (" + reason + ")");
    releaseHeldLines();
}

void cWifiPrinter::warn(const char* title, const QString& text, int icon)
{
    QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::Ok, mFrame);
    runMessageBox(box);
}

// ---- Frame ----

void cWifiPrinter::setUI(Ui::FrameWifiPrinter* form, QFrame* frame)
{
    ui = form;
    bindFrame(*this, frame);
    // File names come from the user's disk: never read as markup.
    ui->lFileName->setTextFormat(Qt::PlainText);
    fitStateLabel(ui->lState);
    ui->lDeviceName->setText("<b>Orvex</b> on " + portName().toHtmlEscaped());
    // setLed changes only what differs from the colour held: the form starts showing that colour.
    ui->lLed->setPixmap(QPixmap(":/led_" + (mLedColor.isEmpty() ? QString("gray") : mLedColor) + "_on.png"));
    connect(ui->bTerminal, &QToolButton::clicked, this, &cWifiPrinter::bTerminal);
    connect(ui->bReconnect, &QToolButton::clicked, this, &cWifiPrinter::bReconnect);
    connect(ui->bClose, &QToolButton::clicked, this, &cWifiPrinter::bClose);
    connect(ui->bThermo, &QToolButton::clicked, this, &cWifiPrinter::bThermo);
    connect(ui->bUpload, &QToolButton::clicked, this, &cWifiPrinter::bUpload);
    connect(ui->bPlayPause, &QToolButton::clicked, this, &cWifiPrinter::bPlayPause);
    connect(ui->bStop, &QToolButton::clicked, this, &cWifiPrinter::bStop);
    connect(ui->bPrintMode, &QToolButton::clicked, this, &cWifiPrinter::bPrintMode);
}

void cWifiPrinter::updateProgressBar(int minimum, int maximum, int value)
{
    if (!ui)
        return;
    ui->progressBar->setRange(minimum, maximum);
    ui->progressBar->setValue(value);
}

void cWifiPrinter::enableUI(bool on)
{
    if (!ui)
        return;
    for (QWidget* w : {ui->bUpload, ui->bPlayPause, ui->bStop, ui->bTerminal, ui->bThermo, ui->bPrintMode})
        w->setEnabled(on);
}

void cWifiPrinter::setLed(const QString& colour) { setFrameLed(*this, ui ? ui->lLed : nullptr, colour); }

void cWifiPrinter::refreshFrame()
{
    if (!ui)
        return;
    // Every button follows the state just reported: one left disabled by an upload must not stay so when
    // the printer starts printing within one poll of its end.
    const bool printing = mPrinterState == 1 || mPrinterState == 2;
    enableUI(mPrinterState != 3);
    if (printing || mStickPresent == 0)
        ui->bUpload->setEnabled(false);
    if (!printing && mStickPresent == 0)
        ui->bPlayPause->setEnabled(false);

    ui->bThermo->setText(mTempHead2 != 0
            ? toStr_zero_qmarq(mTempHead1) + "/" + toStr_zero_qmarq(mTempHead2) + "/" + toStr_zero_qmarq(mTempBed)
            : toStr_zero_qmarq(mTempHead1) + "/" + toStr_zero_qmarq(mTempBed));
    // The model name is whatever the network answered: shown as text, never read as markup.
    ui->lDeviceName->setText(frameTitle(*this, shownModelName(ui->lDeviceName, mModelName, " on " + portName())));
    ui->lDeviceName->setToolTip(mModelName);

    QString colour;
    switch (comState()) {
    case Offline:
        colour = "gray";
        break;
    case Error:
        colour = "red";
        break;
    case Online:
        colour = mConn.mMainPending <= 0 ? "green" : "yellow";
        break;
    }
    if (mConn.mActivity.exchange(false)) {
        mLedBlink = !mLedBlink;
        if (mLedBlink)
            colour.clear();
    } else {
        mLedBlink = false;
    }
    setLed(colour);

    ui->bPrintMode->setVisible(mHwKind != 1);
    if (mPrintMode >= 0 && mPrintMode < 6)
        ui->bPrintMode->setIcon(QIcon(kPrintModeIcons[mPrintMode]));

    bool ok = false;
    const int error = mPrinterError.trimmed().toInt(&ok);
    if (!mPrinterError.isEmpty() && ok && error != 0) {
        ui->lState->setText("<font color=red><b>" + tr("Error") + ": </b></font>" + errorString(error).toHtmlEscaped());
    } else if (mPrinterState == 1 || mPrinterState == 2) {
        if (mPrintFile.isEmpty()) {
            appendToQueueIfNotExists(WC_GETPFILE);
        } else {
            const QString text = (mPrinterState == 1 ? "Printing: " : "Paused: ") + mPrintFile.toHtmlEscaped();
            ui->lState->setText(text);
            ui->lState->setToolTip(text);
        }
    } else if (comState() == Error) {
        const QString text = "<font color=red><b>Error:</b></font> " + mConn.errorText().toHtmlEscaped();
        ui->lState->setText(text);
        ui->lState->setToolTip(text);
    } else {
        const QString text = connectionText(mConn);
        ui->lState->setText(text);
        ui->lState->setToolTip(text);
    }
}

void cWifiPrinter::showTerminal() { showPrinterTerminal(*this, *this, ui ? ui->lDeviceName->text() : portName()); }
void cWifiPrinter::hideTerminal() { hidePrinterTerminal(*this); }
bool cWifiPrinter::isTerminalVisible() const { return printerTerminalVisible(*this); }

void cWifiPrinter::bTerminal() { isTerminalVisible() ? hideTerminal() : showTerminal(); }

// ---- Buttons ----

void cWifiPrinter::bUpload()
{
    if (mStickPresent == 0) {
        warn("Warning", "Pendrive not present!", QMessageBox::Warning);
        return;
    }
    // The blocks on their way are cut from the buffer: replacing it would mix two files on the stick.
    if (mUploadPhase != 0) {
        warn("Warning", "An upload is already under way. Please wait until it's finished.", QMessageBox::Warning);
        return;
    }
    const QString path = getOpenFileName(
        mFrame, "Open GCode", "", "GCode files(*.gcode *.gco)", "gcode", [](const QString&) { return QString(); });
    if (path.isEmpty() || !path.contains('/'))
        return;
    const QString name = path.mid(path.lastIndexOf('/') + 1);
    // The name travels inside a command line: a line break in it would end the command early.
    if (name.contains(QRegularExpression("[\\x00-\\x1f]"))) {
        warn("Warning", "Cannot upload a file whose name holds a line break or a control character.",
            QMessageBox::Warning);
        return;
    }
    if (QFileInfo(devPath(path)).size() > kMaxUploadBytes) {
        warn("Warning", "File too large \"" + path + "\"", QMessageBox::Warning);
        return;
    }
    QByteArray data;
    try {
        data = fileRead(path, true);
    } catch (const QString& error) {
        warn("Warning", error, QMessageBox::Warning);
        return;
    }
    mUpload = cBuffer();
    mUpload.mName = name;
    mUpload.mData = data;
    if (data.isEmpty())
        return;
    mUploadPhase = 1;
    appendToQueue(WC_UFILE, "#UFILE&" + name + "," + QString::number(data.size()));
}

void cWifiPrinter::bPlayPause()
{
    if (mStickPresent == 0) {
        warn("Warning", "Pendrive not present!", QMessageBox::Warning);
        return;
    }
    switch (mPrinterState) {
    case 2:
        appendToQueueIfNotExists(WC_RESUME);
        break;
    case 1:
        appendToQueueIfNotExists(WC_PAUSE);
        break;
    case 0:
        appendToQueueIfNotExists(WC_PENDLST);
        if (mPendList)
            mPendList->deleteLater();
        mPendList = new FrmPendList(mFrame);
        break;
    default:
        break;
    }
}

void cWifiPrinter::bStop()
{
    if (mPrinterState != 0)
        appendToQueueIfNotExists(WC_RESETPRINT);
}

void cWifiPrinter::bThermo()
{
    if (!ui || findWidget("FrmThermo"))
        return;
    // Held weakly: closing the frame while the dialog runs takes the dialog with it.
    QPointer<FrmThermo> dialog = new FrmThermo(this, ui->bThermo);
    dialog->exec();
    delete dialog;
}

void cWifiPrinter::bPrintMode()
{
    if (!ui)
        return;
    QPointer<FrmPrintMode> dialog = new FrmPrintMode(this, ui->bPrintMode);
    dialog->selectPrintMode(mPrintMode);
    const int result = dialog->exec();
    if (!dialog)
        return;
    const PrintMode mode = dialog->printMode();
    delete dialog;
    if (result == QDialog::Accepted)
        appendToQueue(WC_PRINTMODE, "#PRINTMODE&" + QString::number(mode));
}
