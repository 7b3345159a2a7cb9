#include "host/app/cusbprinter.h"

#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "host/app/FrmTerminal.h"
#include "host/app/FrmThermo.h"
#include "host/app/FrmTweak.h"
#include "host/comm/slicerfiles.h"
#include "ui_FramePrinter.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPixmap>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// QByteArray's own limit, less room for its header: a larger program cannot be held at all.
constexpr qint64 kMaxProgramBytes = qint64(INT_MAX) - (1 << 20);
// The estimate simulates the document a piece at a time, so its per-line records stay small.
constexpr int kChunkBytes = 4 << 20;

// Where a piece of the program ends: after a line feed that no carriage return follows (so no line-end
// pair is cut), in the second half of the piece; the whole rest when there is none.
int chunkEnd(const QByteArray& text, int begin)
{
    const int size = text.size();
    if (size - begin <= kChunkBytes)
        return size;
    const char* d = text.constData();
    for (int i = begin + kChunkBytes - 1; i > begin + kChunkBytes / 2; --i) {
        if (d[i] == '\n' && d[i + 1] != '\r' && d[i + 1] != '\n')
            return i + 1;
    }
    return size;
}

// A line in flight this long without a word from the printer while it prints: the frame says so.
constexpr qint64 kNotAnsweringMs = 10000;
// How long play waits for the link a halted printer left closed to open again.
constexpr qint64 kReopenWaitMs = 3000;

// A time in tenths of a second as the progress bar counts, bounded to what the bar can hold.
int tenths(float seconds)
{
    const double t = std::floor(double(seconds) * 10);
    if (!std::isfinite(t) || t <= 0)
        return 0;
    return t >= INT_MAX ? INT_MAX : int(t);
}

} // namespace

QString connectionText(cAbstractCom& com)
{
    QMutexLocker lock(&com.mMutex);
    const tComState state = com.mComState;
    QString text = comStateNames[qBound(0, int(state), 2)];
    if (state == Error)
        text += ": " + com.mErrorText;
    else if (state == Online && com.mMainPending > 0)
        text += ", busy";
    return text;
}

QString frameTitle(cAbstractPrinter& printer, const QString& modelName)
{
    static const char* const kDefaultNames[] = {"Unknown printer", "Orvex", "Orvex (FW update mode)"};
    const int type = printer.mPrinterType;
    const QString name = !modelName.isEmpty() ? modelName : kDefaultNames[type >= 0 && type <= 2 ? type : 0];
    return "<b>" + name + "</b> on " + printer.portName();
}

QString shownModelName(const QLabel* label, const QString& name, const QString& after)
{
    QFont bold = label->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics metrics(label->font());
    const int room = label->contentsRect().width() - 2 * std::max(label->margin(), 0) - metrics.horizontalAdvance(after)
        - metrics.averageCharWidth();
    // At least one letter stays: an empty name would read as the default name.
    const int least = boldMetrics.horizontalAdvance(name.left(1) + QChar(0x2026));
    return boldMetrics.elidedText(name, Qt::ElideRight, std::max(room, least)).toHtmlEscaped();
}

void fitStateLabel(QLabel* label)
{
    const QFontMetrics fm(label->font());
    int width = 0;
    for (const char* text : {"Online, busy", "Disconnected", "Offline"})
        width = std::max(width, fm.horizontalAdvance(text));
    // The frame line and the margins the label draws around its text.
    label->setMinimumWidth(width + 2 * label->frameWidth() + 2 * std::max(label->margin(), 0) + fm.averageCharWidth());
}

QString fanText(int value)
{
    if (value >= 255)
        return "MAX";
    if (value <= 0)
        return "OFF";
    return QString::number(qBound(1, qRound(value * 100 / 255.0), 99)) + "%";
}

cUSBPrinter::cUSBPrinter(PrinterType type, const QString& portName, short vendorId, short productId,
    const QString& hwLocation, QObject* parent)
    : cAbstractPrinter(parent)
    , mComThread(this)
{
    mTickTimer.start();
    initialize(type, portName, vendorId, productId, hwLocation);
    mDataDir = removeTrailingPathDelimiter(appDataPath());
    if (!mDataDir.endsWith("Pellund"))
        mDataDir += "/Pellund";
    QDir().mkpath(mDataDir);
}

cUSBPrinter::~cUSBPrinter()
{
    qDebug() << "~cUSBPrinter" << portName();
    deleteTempGCodeFile(mProgramFile);
    // The thread calls back into this printer; it ends before any member goes away.
    mComThread.mStop = true;
    mComThread.wait();
}

void cUSBPrinter::initialize(
    PrinterType type, const QString& portName, short vendorId, short productId, const QString& hwLocation)
{
    rewindProgram();
    mHWLocation = hwLocation;
    mPrinterType = type;
    mComThread.setPortName(portName);
    mComThread.mVendorId = uint16_t(vendorId);
    mComThread.mProductId = uint16_t(productId);
    mCloseRequested = false;
    if (mUi && type == 2)
        mUi->l_fw->setText(mClearedMsg);
}

void cUSBPrinter::reconnect()
{
    qDebug() << "cUSBPrinter::reconnect" << portName();
    mComThread.reconnect();
}

void cUSBPrinter::sendCmd(const QString& cmd)
{
    if (mPrinterType == 1)
        mComThread.mMainTx.appendLine(cmd.toUtf8());
}

void cUSBPrinter::setUI(Ui::FramePrinter* form, QFrame* frame)
{
    if (!mUi)
        form->l_fw->setText(mClearedMsg);
    mUi = form;
    bindFrame(*this, frame);
    fitStateLabel(form->lState);
    connect(form->bReconnect, &QToolButton::clicked, this, &cUSBPrinter::bReconnect);
    connect(form->bClose, &QToolButton::clicked, this, &cUSBPrinter::bClose);
    connect(form->bLoad, &QToolButton::clicked, this, &cUSBPrinter::bLoad);
    connect(form->bStop, &QToolButton::clicked, this, &cUSBPrinter::bStop);
    connect(form->bPlayPause, &QToolButton::clicked, this, &cUSBPrinter::bPlayPause);
    connect(form->bMotorOff, &QToolButton::clicked, this, &cUSBPrinter::bMotorOff);
    connect(form->bHomeXY, &QToolButton::clicked, this, &cUSBPrinter::bHomeXY);
    connect(form->bHomeZ, &QToolButton::clicked, this, &cUSBPrinter::bHomeZ);
    connect(form->bViewProgress, &QToolButton::clicked, this, &cUSBPrinter::bViewProgress);
    connect(form->bToolHead, &QToolButton::clicked, this, &cUSBPrinter::bToolHead);
    connect(form->bTerminal, &QToolButton::clicked, this, &cUSBPrinter::bTerminal);
    connect(form->bTweak, &QToolButton::clicked, this, &cUSBPrinter::bTweak);
    connect(form->bSetZ, &QToolButton::clicked, this, &cUSBPrinter::bSetZ);
    connect(form->bFan, &QToolButton::clicked, this, &cUSBPrinter::bFan);
    connect(form->bThermo, &QToolButton::clicked, this, &cUSBPrinter::bThermo);
    connect(form->bSelectWifi, &QToolButton::clicked, this, &cUSBPrinter::bSelectWifi);
    connect(form->bSetSSID, &QToolButton::clicked, this, &cUSBPrinter::bSetSSID);
    for (QToolButton* b : {form->bExtrude, form->bRetract}) {
        connect(b, &QToolButton::pressed, this, &cUSBPrinter::updateExtrudeRetract);
        connect(b, &QToolButton::released, this, &cUSBPrinter::updateExtrudeRetract);
    }
    buildFirmwareMenus();
}

void cUSBPrinter::buildFirmwareMenus()
{
    for (QToolButton* button : {mUi->bExtras, mUi->bInstallFW}) {
        QMenu* menu = new QMenu(mUi->bExtras);
        menu->setStyleSheet("QMenu::item:selected { background-color: rgb(42, 130, 218); }"
                            "QMenu::item:disabled { color: rgb(140, 140, 140); }");
        mActUpdateFW = menu->addAction(mFWContainer.isEmpty() ? "Update Orvex firmware from server..."
                                                              : "Update Orvex firmware from loaded file...");
        mActLoadFW = menu->addAction("Load custom firmware from file...");
        menu->addSeparator();
        mActUpdateESP = menu->addAction("Update WiFi (ESP8266) firmware from server...");
        connect(mActUpdateFW, &QAction::triggered, this, &cUSBPrinter::bUpdateOrvexFirmWare);
        connect(mActLoadFW, &QAction::triggered, this, &cUSBPrinter::bLoadCustomFirmware);
        connect(mActUpdateESP, &QAction::triggered, this, &cUSBPrinter::bUpdateESP8266Firmware);
        QMenu* old = button->menu();
        button->setMenu(menu);
        // The menus are rebuilt from their own actions' slots: the old one goes once they have returned.
        if (old)
            old->deleteLater();
    }
}

void cUSBPrinter::showStateNow(const QString& text)
{
    if (!mUi)
        return;
    mUi->lState->setText(text);
    mUi->lState->repaint();
}

void cUSBPrinter::setLed(const QString& color) { setFrameLed(*this, mUi ? mUi->lLed : nullptr, color); }

std::pair<int, QByteArray> cUSBPrinter::sendRecv(const QByteArray& cmd, int timeoutMs)
{
    if (!online() || mComThread.mMainTx.size() > 0)
        return {-1, {}};
    mComThread.mMainTx.appendLine(cmd);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (mComThread.mMainRx.size() > 0) {
            const QByteArray text = mComThread.mMainRx.fetchAll();
            return {text.size(), text};
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(100);
    }
    return {-1, {}};
}

void cUSBPrinter::loadGCodeFile(const QString& path)
{
    showStateNow("Loading...");
    const QFileInfo info(devPath(path));
    if (info.isFile() && info.size() > kMaxProgramBytes)
        raiseError("File too large \"" + path + "\"");
    loadGCode(fileRead(path, true), path);
}

void cUSBPrinter::loadGCode(const QByteArray& text, const QString& path)
{
    // Loading the same hand-over file again must not delete what is now the program's own file.
    if (mProgramFile != path)
        deleteTempGCodeFile(mProgramFile);
    showStateNow("Parsing...");
    mProgramFile = path;
    mProgramText = text;
    setProgram(text);
    mTimes.clear();
    mTimes << 0;
    {
        // The serial thread feeds the live simulator with every line it sends: it only sees the reset here.
        QMutexLocker lock(&mSimMutex);
        mGCode.clear();
    }
    if (text.isEmpty())
        return;

    for (int begin = 0; begin < text.size();) {
        const int end = chunkEnd(text, begin);
        mGCode.append_tsafe(text.mid(begin, end - begin), 0);
        begin = end;
    }
    // The estimate runs on a simulator of its own, so the serial thread is never held up by a long load.
    GCodeSim sim;
    const AccelSettings accel = readSlicerAccelSettings();
    GCodeStream stream;
    while (GCodeChunk* chunk = mGCode.getUnprocessedChunk_tsafe()) {
        // Each piece starts at the time reached so far: a 0 here would make the elapsed time of a running
        // print drop to nothing whenever its read position crossed into the next piece.
        mTimes << sim.state.time;
        chunk->setWindow(sim);
        stream.clear();
        const char* cursor = chunk->text.constData();
        while (*cursor) {
            sim.processGCodeLine(cursor);
            stream << sim.state;
        }
        sim.applyAccelTimes(stream, accel);
        for (const GCodeState& s : stream)
            mTimes << s.time;
    }
}

void cUSBPrinter::enableFrame(tFWUpdateState fwUpdateState)
{
    if (!mUi)
        return;
    const int state = int(fwUpdateState);
    QWidget* shown = mUi->frMain;
    if (fwUpdateState == tFWUpdateState::Downloading || fwUpdateState == tFWUpdateState::DownloadingModule)
        shown = mUi->frDownloadFW;
    else if (fwUpdateState == tFWUpdateState::SwitchOff)
        shown = mUi->frTurnOffOX;
    else if (fwUpdateState == tFWUpdateState::SwitchOn)
        shown = mUi->frTurnOnOX;
    else if (state >= int(tFWUpdateState::BootLoaderFound) && state <= int(tFWUpdateState::ProgrammingDisplay))
        shown = mUi->frInstallFW;
    else if (state >= int(tFWUpdateState::ModuleSaved) && state <= int(tFWUpdateState::ModuleFinished))
        shown = mUi->frInstallESP8266FW;
    for (QWidget* panel : {static_cast<QWidget*>(mUi->frMain), static_cast<QWidget*>(mUi->frDownloadFW),
             static_cast<QWidget*>(mUi->frTurnOffOX), static_cast<QWidget*>(mUi->frTurnOnOX),
             static_cast<QWidget*>(mUi->frInstallFW), static_cast<QWidget*>(mUi->frInstallESP8266FW)})
        panel->setVisible(panel == shown);
    QCoreApplication::processEvents();
}

QString cUSBPrinter::stateText()
{
    // What the printer said when it stopped outlasts the link's own state; a print that hangs on an
    // unanswered line says so, for there is no resend to wait for.
    QString error = mComThread.printerStop();
    const qint64 silentMs = mComThread.mainSilenceMs();
    if (error.isEmpty() && mPlayState == 1 && online() && silentMs >= kNotAnsweringMs)
        error = QString("The printer has not answered for %1 s").arg(silentMs / 1000);
    if (error.isEmpty()) {
        if (comState() != Error)
            return connectionText(mComThread);
        error = mComThread.errorText();
        if (sameText(error, "Disconnected"))
            return error;
    }
    // The text may come from the printer's own error line: shown as written, never read as markup.
    return "<font color=red><b>Error: </b></font>" + error.toHtmlEscaped();
}

void cUSBPrinter::handleReplyLine(const QString& line)
{
    const ReplyMatch m = matchReplyLine(line);
    switch (m.rule) {
    case 1:
        mTempSeen = true;
        mTempHead1 = m.n[0];
        mTempBed = m.n[1];
        break;
    case 2:
        mTempSeen = true;
        mTempHead1 = m.n[0];
        mTempHead2 = m.n[1];
        mTempBed = m.n[2];
        break;
    case 3: {
        // A number too long to read tells nothing: the kind stays unknown rather than read as a 0.
        if (m.overflow) {
            qDebug() << "version line not read:" << line;
            break;
        }
        const int variant = m.n[3];
        const bool dual = variant >= 7;
        mHwKind = dual ? 2 : 1;
        (dual ? mFWVer2 : mFWVer) = m.n[2];
        if (mUi)
            mUi->bToolHead->setVisible(dual);
        qDebug() << "hw variant" << variant << "fw version" << mFWVer << "oxv fw version" << mFWVer2;
        break;
    }
    case 4:
        if (mUi)
            mUi->bSelectWifi->setEnabled(true);
        break;
    case 5:
        mModelName = m.text;
        break;
    case 6:
        wifiStatus(m.n[0]);
        break;
    case 7:
        wifiList(m.text);
        break;
    default:
        break;
    }
}

void cUSBPrinter::update()
{
    qDebug() << "update...";
    if (mPrinterType == 1 && mFWUpdateState == tFWUpdateState::None && !online()) {
        const QString text = stateText();
        if (mUi) {
            mUi->lState->setText(text);
            mUi->lState->setToolTip(text);
        }
        // The LED tells the same as the text: red for a failure, gray for a closed port.
        setLed(comState() == Error ? "red" : "gray");
        // A frame whose printer never comes online still shows its normal panel only.
        enableFrame(mFWUpdateState);
        // Coming back online must count as new: the identity is asked for again.
        mWasOnline = false;
        // A port that is gone is not retried: the frame reads "Disconnected" until the printer list sees
        // the port again and reconnects it. Nor is a printer that halted itself: its error stays in view
        // until the user answers it. A request already made is not made twice: a second reopen right after
        // the first would drop what the first one's printer was asked.
        if (mPortPresent && mComThread.printerStop().isEmpty())
            mComThread.reconnectUnlessPending();
        return;
    }
    if (mPrinterType == 1 && mFWUpdateState == tFWUpdateState::ModuleFlashed) {
        // The module was written: once the printer is back it is told so.
        if (!online()) {
            mComThread.reconnectUnlessPending();
            return;
        }
        const QByteArray reply = sendRecv("FINISHEDWIFIUP", 5).second;
        qDebug() << "FINISHEDWIFIUP" << reply;
        if (auto* terminal = qobject_cast<FrmTerminal*>(mTerminal.data()))
            terminal->appendLog(reply);
        setFWUpdateState(tFWUpdateState::ModuleFinished);
    }
    qDebug() << "FW UPDATE STATE" << int(mFWUpdateState) << (online() ? "true" : "false");
    updateStepsBeforeReplies();
    if (mPrinterType == 1 && mFWUpdateState == tFWUpdateState::ModuleFinished) {
        // The panel stays until the printer goes offline, that is until the user restarts it.
        if (online())
            return;
        setFWUpdateState(tFWUpdateState::None);
    }

    setLed(mPortPresent ? "aqua" : "");
    const bool isOnline = online();
    // A reopen between two ticks empties the command queue as well: it counts as coming online anew.
    const int openCount = mComThread.mOpenCount;
    const bool newlyOnline = isOnline && (!mWasOnline || openCount != mSeenOpenCount);
    mWasOnline = isOnline;
    if (isOnline)
        mSeenOpenCount = openCount;

    mStatusClock += float(double(mTickTimer.nsecsElapsed()) * 1e-9);
    mTickTimer.restart();
    bool statusTick = newlyOnline;
    if (mStatusClock >= 5) {
        mStatusClock -= 5;
        if (mStatusClock >= 5)
            mStatusClock = 0;
        statusTick = true;
    }
    if (statusTick) {
        if (!mTempSeen)
            mTempBed = mTempHead1 = mTempHead2 = 0;
        if (isOnline && mFWUpdateState == tFWUpdateState::None)
            sendCmd("M105");
        mTempSeen = false;
    }

    const QByteArray transcript = mComThread.mMainRx.fetchAll();
    if (!transcript.isEmpty()) {
        for (const QString& line : mReplyLines.take(transcript))
            handleReplyLine(line);
        if (auto* terminal = qobject_cast<FrmTerminal*>(mTerminal.data()))
            terminal->appendLog(transcript);
    }

    updateStepsAfterReplies();
    if (mPrinterType == 1) {
        mParkXY = {0, 100};
        mTravelFeed = 9000;
    }
    if (isOnline) {
        QString color = mComThread.mMainPending <= 0 ? "green" : "yellow";
        if (mComThread.mActivity.exchange(false)) {
            const bool before = mLedBlink;
            mLedBlink = !mLedBlink;
            if (!before)
                color.clear();
        } else {
            mLedBlink = false;
        }
        setLed(color);
    }

    if (mTickCount++ > 2)
        mBlinkPhase ^= 1;
    if (mIconLoad.isNull()) {
        mIconLoad = QIcon(":/load.png");
        mIconLoadHi = QIcon(":/load_highlight.png");
        mIconPlay = QIcon(":/playpause.png");
        mIconPlayHi = QIcon(":/playpause_highlight.png");
    }
    const float total = maxTime();
    const float done = actTime();

    if (mPrinterType == 1 && newlyOnline) {
        mFWVer = mFWVer2 = 0;
        mModelName = QString();
        // Another printer may have been on this port: its kind and head button are not this one's.
        mHwKind = 0;
        if (mUi)
            mUi->bToolHead->setVisible(false);
        sendCmd("M1003");
        sendCmd("M1004");
        sendCmd("M1001");
    }
    mSetZOpen = findWidget("FrmSetZ") != nullptr;
    mThermoOpen = findWidget("FrmThermo") != nullptr;
    mTweakOpen = findWidget("FrmTweak") != nullptr;
    if (mUi)
        refreshFrame(isOnline, total, done);
}

void cUSBPrinter::refreshFrame(bool isOnline, float total, float done)
{
    Ui::FramePrinter& ui = *mUi;
    const PrinterSimView sim = simView();
    ui.bFan->setText(fanText(sim.fan));
    const QString note
        = mFWUpdateState == tFWUpdateState::None && IsNewFWAvailable() ? "*New firmware is available." : "";
    QString title = frameTitle(*this, shownModelName(ui.lDeviceName, mModelName, " on " + portName() + " " + note));
    if (!note.isEmpty())
        title += " <font color=\"#FE1\">" + note + "</font>";
    ui.lDeviceName->setToolTip(mModelName);
    ui.lDeviceName->setText(title);

    const QString state = stateText();
    ui.lState->setText(state);
    ui.lState->setToolTip(state);

    const bool loaded = !mProgramText.isEmpty();
    ui.bLoad->setIcon(mBlinkPhase == 1 && !loaded && isOnline ? mIconLoadHi : mIconLoad);
    const bool waitingToStart = loaded && mPlayState == 0 && done == 0 && mBlinkPhase == 1;
    ui.bPlayPause->setIcon(mPlayState == 1 || waitingToStart ? mIconPlayHi : mIconPlay);

    ui.lFileName->setText(mProgramFile.isEmpty() ? QString("&lt; No GCODE file loaded &gt;")
                                                 : changeFileExt(extractFileName(mProgramFile), ""));

    if (total == 0) {
        ui.lTime->setText("");
        ui.pb->setMaximum(1);
        ui.pb->setValue(0);
    } else if (done > 0 && done == total) {
        ui.lTime->setText("Finished");
        ui.pb->setMaximum(0);
    } else {
        ui.lTime->setText(done <= 0 ? timeToStr(total) : "T- " + timeToStr(total - done));
        ui.pb->setMaximum(tenths(total));
        const int value = tenths(done);
        if (ui.pb->value() != value) {
            ui.pb->setValue(value);
            ui.pb->repaint();
        }
    }

    ui.bSetZ->setText("Z: " + QString::number(double(sim.z), 'f', 3));
    ui.bThermo->setText(mTempHead2 == 0
            ? toStr_zero_qmarq(mTempHead1) + "/" + toStr_zero_qmarq(mTempBed)
            : toStr_zero_qmarq(mTempHead1) + "/" + toStr_zero_qmarq(mTempHead2) + "/" + toStr_zero_qmarq(mTempBed));

    const bool idle = isOnline && mPlayState == 0;
    for (QWidget* w : {ui.bExtrude, ui.bRetract, ui.bMotorOff, ui.bHomeXY, ui.bHomeZ, ui.bSetZ})
        w->setEnabled(idle);
    for (QWidget* w : {ui.bThermo, ui.bFan, ui.bTweak})
        w->setEnabled(isOnline);
    ui.bViewProgress->setEnabled(!mProgramFile.isEmpty());
}

void cUSBPrinter::showTerminal() { showPrinterTerminal(*this, *this, mUi ? mUi->lDeviceName->text() : portName()); }
void cUSBPrinter::hideTerminal() { hidePrinterTerminal(*this); }
bool cUSBPrinter::isTerminalVisible() const { return printerTerminalVisible(*this); }

// ---- Buttons ----

void cUSBPrinter::updateExtrudeRetract()
{
    if (!mUi)
        return;
    const int extrude = mUi->bExtrude->isDown() ? 1 : 0;
    const int retract = mUi->bRetract->isDown() ? 1 : 0;
    mComThread.setMainAutoRepeatCmd(
        extrude == retract ? QString() : cmdExtrude(float(extrude - retract) * mExtrudeLen, mExtrudeFeed));
}

void cUSBPrinter::bClose()
{
    if (programInProgress()) {
        QMessageBox ask(QMessageBox::Warning, "Closing connection",
            "There's and ongoing print job. Do you want to close the connection now?",
            QMessageBox::Yes | QMessageBox::Cancel, mFrame);
        if (runMessageBox(ask) != ask.button(QMessageBox::Yes))
            return;
    }
    if (!mUi || mUi->bInstallFW->isEnabled()) {
        mCloseRequested = true;
        return;
    }
    QMessageBox box(QMessageBox::Information, "Closing connection",
        "This Orvex is updating its firmware. Please wait until it's finished.", QMessageBox::Ok, mFrame);
    runMessageBox(box);
}

void cUSBPrinter::bLoad()
{
    if (programInProgress()) {
        QMessageBox box(QMessageBox::Information, "",
            "There's an ongoing print job. Stop it first If you want to load another file!", QMessageBox::Ok, mFrame);
        runMessageBox(box);
        return;
    }
    const QString path = getOpenFileName(
        mFrame, "Open GCode", "", "GCode files(*.gcode *.gco)", "gcode", [](const QString&) { return QString(); });
    if (path.isEmpty())
        return;
    try {
        loadGCodeFile(path);
    } catch (const QString& error) {
        // A slot must not let the error through the event loop; the program loaded before stays.
        QMessageBox box(QMessageBox::Critical, "", error, QMessageBox::Ok, mFrame);
        runMessageBox(box);
    }
}

void cUSBPrinter::bReconnect()
{
    mComThread.clearPrinterStop();
    reconnect();
}

void cUSBPrinter::bPlayPause()
{
    if (!mComThread.printerStop().isEmpty()) {
        // Playing again answers what the printer said; a link it halted opens again first, so that the
        // print can go on at all.
        mComThread.clearPrinterStop();
        if (!online() && mPortPresent) {
            mComThread.reconnectUnlessPending();
            QPointer<cUSBPrinter> self(this);
            QElapsedTimer waited;
            waited.start();
            while (self && (mComThread.mReconnect || comState() == Offline) && waited.elapsed() < kReopenWaitMs) {
                QCoreApplication::processEvents();
                QThread::msleep(5);
            }
            if (!self)
                return;
        }
    }
    prgPlayPause();
}
void cUSBPrinter::bStop() { prgStop(); }
void cUSBPrinter::bMotorOff() { sendCmd("M18"); }
void cUSBPrinter::bHomeXY() { sendCmd("G28X0Y0"); }

void cUSBPrinter::bHomeZ()
{
    if (maxTime() > 0 && actTime() > 0) {
        QMessageBox ask(QMessageBox::Warning, "Homing Z",
            "Are you sure you want to Home the Z axis?\n(Make sure that there is nothing in the way!)",
            QMessageBox::Yes | QMessageBox::Cancel, mFrame);
        if (runMessageBox(ask) != ask.button(QMessageBox::Yes))
            return;
    }
    sendCmd("G28Z0");
}

void cUSBPrinter::bToolHead()
{
    mToolHead = (mToolHead + 1) % 2;
    const QString text = QString("T%1").arg(mToolHead);
    if (mUi)
        mUi->bToolHead->setText(text);
    sendCmd(text);
}

void cUSBPrinter::bSetZ()
{
    // The dialog is modal, yet a click that was queued before it opened must not stack a second one.
    if (mSetZOpen || findWidget("FrmSetZ") || !mUi)
        return;
    // Held weakly: closing the frame while the dialog runs takes the dialog with it.
    QPointer<FrmSetZ> dialog = new FrmSetZ(mUi->bSetZ, 11.0f);
    const int result = dialog->exec();
    if (!dialog)
        return;
    const float z = dialog->getZ();
    delete dialog;
    if (result == QDialog::Accepted)
        sendCmd("G1 F1200 Z" + QString::number(double(z), 'g', 6));
}

void cUSBPrinter::bFan()
{
    if (mUi)
        runThermo(mUi->bFan);
}

void cUSBPrinter::bThermo()
{
    if (mUi)
        runThermo(mUi->bThermo);
}

void cUSBPrinter::runThermo(QWidget* anchor)
{
    if (mThermoOpen || findWidget("FrmThermo"))
        return;
    QPointer<FrmThermo> dialog = new FrmThermo(this, anchor);
    dialog->exec();
    delete dialog;
}

void cUSBPrinter::bTweak()
{
    if (mTweakOpen || findWidget("FrmTweak") || !mUi)
        return;
    QPointer<FrmTweak> dialog = new FrmTweak(mUi->bTweak, *this);
    dialog->exec();
    delete dialog;
}

void cUSBPrinter::bTerminal() { isTerminalVisible() ? hideTerminal() : showTerminal(); }

void cUSBPrinter::bViewProgress()
{
    if (!fileExists(mProgramFile))
        return;
    const QByteArray msg = "showline " + QByteArray::number(lineNo()) + '\t' + mProgramFile.toUtf8();
    if (!ipc_sendToZyvane(msg, 1.0f))
        showStateNow("Failed to send IPC command!");
}

void cUSBPrinter::onStateChanged(const QString& text, int maximum, int value)
{
    if (!mUi)
        return;
    mUi->l_fw->setText(text);
    for (QProgressBar* bar : {mUi->pb_fw, mUi->pb_esp8266_fw}) {
        bar->setMaximum(maximum);
        bar->setValue(value);
    }
}

void cUSBPrinter::onDownloadProgress(qlonglong received, qlonglong total)
{
    if (!mUi)
        return;
    // The bar counts in int: large downloads are shown in kilobytes.
    const int shift = total > INT_MAX ? 10 : 0;
    mUi->progressBar->setMaximum(int(total >> shift));
    mUi->progressBar->setValue(int(received >> shift));
}
