#include "host/comm/cusbprinter.h"
#include "host/comm/hostlog.h"

#include "common/signalstack.h"
#include "common/utils.h"
#include "host/comm/faultletgo.h"
#include "host/comm/gcodeline.h"
#include "host/comm/slicerfiles.h"
#include "host/comm/usbdevices.h"

#include <QByteArrayList>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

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

// A line in flight this long without a word from the printer: the frame says so (and the serial thread asks
// the printer whether it is there).
constexpr qint64 kNotAnsweringMs = cComThread::kProbeAfterMs;

// The command a line begins with (commandWord) when the printer is expected to hold that line for long before
// its "ok": it waits for the user (M0, M1), for a time (G4), for a temperature (M109, M190) or while it homes
// and probes (G28, G29). Else empty.
QString longWaitCommand(const QByteArray& line)
{
    static const QByteArrayList kLongWaits {"M0", "M1", "G4", "M109", "M190", "G28", "G29"};
    const QByteArray command = commandWord(line);
    return kLongWaits.contains(command) ? QString::fromLatin1(command) : QString();
}

} // namespace

cUSBPrinter::cUSBPrinter(PrinterType type, const QString& portName, short vendorId, short productId,
    const QString& hwLocation, QObject* parent)
    : cAbstractPrinter(parent)
    , mComThread(this)
{
    mTickTimer.start();
    connect(&mComThread, &cComThread::openFinished, this, &cUSBPrinter::onOpenFinished);
    initialize(type, portName, vendorId, productId, hwLocation);
    mDataDir = removeTrailingPathDelimiter(appDataPath());
    if (!mDataDir.endsWith("Pellund"))
        mDataDir += "/Pellund";
    QDir().mkpath(mDataDir);
    // A host that ends by exit() runs no close of its own: the printer must not stay hot then either.
    letGoAtExit(this);
}

cUSBPrinter::~cUSBPrinter()
{
    forgetAtExit(this);
    qCDebug(lcSerial) << "~cUSBPrinter" << portName();
    deleteTempGCodeFile(mProgramFile);
    // The thread calls back into this printer; it ends before any member goes away.
    mComThread.mStop = true;
    mComThread.wait();
}

void cUSBPrinter::initialize(
    PrinterType type, const QString& portName, short vendorId, short productId, const QString& hwLocation)
{
    // Found again under a new port name on the same USB port, the printer keeps its place in the program, as
    // it does when its port comes back under the same name: only the user starts a print over. Into its
    // boot loader or back out of it, the printer has lost its program anyway.
    if (type != mPrinterType)
        rewindProgram();
    mHWLocation = hwLocation;
    mPrinterType = type;
    mComThread.setPortName(portName);
    mComThread.mVendorId = uint16_t(vendorId);
    mComThread.mProductId = uint16_t(productId);
    mCloseRequested = false;
    publishLetGo();
    if (type == 2)
        Q_EMIT clearedShown();
}

void cUSBPrinter::reconnect()
{
    qCDebug(lcSerial) << "cUSBPrinter::reconnect" << portName();
    mComThread.reconnect();
}

void cUSBPrinter::sendCmd(const QString& cmd)
{
    if (fwOwnsPort()) {
        qCDebug(lcFw) << "not sent during the firmware update:" << cmd;
        Q_EMIT transcriptReceived("Not sent: " + cmd.toUtf8() + " (the firmware update uses the port)\n");
        return;
    }
    if (mPrinterType == 1)
        mComThread.mMainTx.appendLine(cmd.toUtf8());
}

void cUSBPrinter::setLed(const QString& color) { Q_EMIT ledChanged(color); }

bool cUSBPrinter::sendAlone(const QByteArray& cmd)
{
    QMutexLocker lock(&mComThread.mMutex);
    if (!online() || mComThread.mMainTx.size() > 0)
        return false;
    mComThread.mMainTx.appendLine(cmd);
    return true;
}

void cUSBPrinter::prgPauseBecauseDisconnected()
{
    const bool wasPlaying = mPlayState == tPlayState::Playing;
    cAbstractPrinter::prgPauseBecauseDisconnected();
    // A restart or an error of the printer's own is told as what the printer said; this is the link's.
    if (wasPlaying && comState() != tComState::Online && mComThread.printerStop().isEmpty())
        mLinkLostInPrint = true;
}

void cUSBPrinter::sendPrgStopCmd() { sendCmd(QString::fromLatin1(stopHeatLines())); }

QByteArray cUSBPrinter::stopHeatLines()
{
    // On two heads a bare M104 would reach only the active one: every head the printer has named goes off.
    return QByteArray(twoHeads() ? "M104 T0 S0\nM104 T1 S0" : "M104 S0") + "\nM140 S0\nM107\n";
}

QByteArray cUSBPrinter::letGoLines()
{
    return (isHeatWait(mComThread.mainLineInFlight()) ? QByteArray("M108\n") : QByteArray()) + stopHeatLines();
}

bool cUSBPrinter::sendLetGoLines()
{
    if (mPrinterType != 1 || !online())
        return false;
    mLetGoRequest = mComThread.writePast(letGoLines());
    return true;
}

bool cUSBPrinter::mayBeHot()
{
    if (mPrinterType != 1)
        return false;
    return programInProgress() || mPlayState == tPlayState::Playing || mStopping || heaterOn();
}

void cUSBPrinter::publishLetGo()
{
    LetGoSlot& slot = mComThread.letGoSlot();
    slot.setText(stopHeatLines(), portName().toUtf8());
    // Taken before the check: a heater line that goes out meanwhile raises the heat again and fails this lowering.
    const unsigned ticket = slot.hotTicket();
    if (mayBeHot())
        slot.raiseHot();
    else
        slot.lowerHot(ticket);
}

bool cUSBPrinter::heaterOn()
{
    const PrinterSimView sim = simView();
    return sim.headTemp > 0 || sim.head2Temp > 0 || sim.bedTemp > 0;
}

bool cUSBPrinter::sendHostMoves(const QString& lines)
{
    QMutexLocker lock(&mComThread.mMutex);
    if (mComThread.homeLost()) {
        qCDebug(lcSerial) << "not homed since its restart, not sent:" << lines;
        return false;
    }
    sendCmd(lines);
    return true;
}

bool cUSBPrinter::stopForClose()
{
    if (!programInProgress() && mPlayState != tPlayState::Playing)
        return false;
    bStop();
    return true;
}

bool cUSBPrinter::coolForClose()
{
    if (mPrinterType != 1 || !online() || !heaterOn())
        return false;
    mStopOpenCount = mComThread.mOpenCount;
    sendPrgStopCmd();
    mStopping = true;
    return true;
}

cUSBPrinter::StopLines cUSBPrinter::stopLines()
{
    // A reopened link has emptied its queue: what was queued before never went out.
    if (!online() || mComThread.mOpenCount != mStopOpenCount)
        return StopLines::Lost;
    if (mComThread.mMainTx.size() == 0 && mComThread.mMainPending <= 0)
        return StopLines::Taken;
    return StopLines::Waiting;
}

QString cUSBPrinter::stopNotTakenText()
{
    if (!online())
        return "the printer is not connected";
    if (mComThread.mOpenCount != mStopOpenCount)
        return "the link to the printer was lost";
    const QString command = longWaitCommand(mComThread.mainLineInFlight());
    return command.isEmpty() ? QString("the printer has not answered")
                             : QString("the printer is waiting (%1)").arg(command);
}

void cUSBPrinter::onOpenFinished(bool online)
{
    mReopenAwaited = false;
    if (std::exchange(mPauseOnOpen, false) && programInProgress()) {
        // Held only now: the old link's thread has fed every line it sent to the simulator.
        if (online) {
            storeHoldPosition();
            parkQueued();
        } else {
            holdHere();
        }
    }
    if (!std::exchange(mPlayOnOpen, false))
        return;
    // An open that failed shows its error; playing would only be stopped again by the closed link.
    if (online)
        prgPlayPause();
}

bool cUSBPrinter::loadGCodeFile(const QString& path)
{
    Q_EMIT stateMessage("Loading...");
    const QFileInfo info(devPath(path));
    if (info.isFile() && info.size() > kMaxProgramBytes)
        raiseError("File too large \"" + path + "\"");
    return loadGCode(fileRead(path, true), path);
}

bool cUSBPrinter::loadGCode(const QByteArray& file, const QString& path)
{
    // Checked before anything changes: a refused file leaves the program loaded before as it was.
    const QByteArray text = withoutByteOrderMark(file);
    const ProgramFault fault = checkProgramText(text);
    if (fault.kind != ProgramFault::Kind::None) {
        qCDebug(lcSerial) << "not loaded:" << path << int(fault.kind) << fault.line;
        Q_EMIT userMessage(PrinterMessageKind::Warning, "", programFaultText(path, fault) + " It was not loaded.");
        Q_EMIT changed();
        return false;
    }
    // Loading the same hand-over file again must not delete what is now the program's own file.
    if (mProgramFile != path)
        deleteTempGCodeFile(mProgramFile);
    Q_EMIT stateMessage("Parsing...");
    mLinkLostInPrint = false;
    mParkCut = false;
    mStopping = false;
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
        return true;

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
    return true;
}

void cUSBPrinter::enableFrame(tFWUpdateState fwUpdateState) { Q_EMIT panelRequested(fwUpdateState); }

QString cUSBPrinter::stateText(QString* brief)
{
    QString none;
    QString& shortText = brief ? *brief : none;
    shortText.clear();
    static const QString kErrorPrefix = "<font color=red><b>Error: </b></font>";
    // What the printer said when it stopped outlasts the link's own state; a print that hangs on an
    // unanswered line says so, for there is no resend to wait for.
    QString error = mComThread.printerStop();
    const qint64 silentMs = mComThread.mainSilenceMs();
    // Playing or not: a stopped print can leave a line unanswered too, and nothing else goes out meanwhile.
    if (error.isEmpty() && online() && mStopping) {
        // The stop's lines wait behind a line the printer holds: the user learns why nothing happens yet.
        const QString command = longWaitCommand(mComThread.mainLineInFlight());
        if (!command.isEmpty())
            return QString("Stopping: waiting for the printer (%1)").arg(command);
    }
    // Play set the heaters lowered during the pause again and waits for them: a wait by design, said at once.
    if (error.isEmpty() && online() && mReheating)
        return "Heating again before the print goes on";
    // A printer left passing its bytes to its network module takes every line and answers none: an open port
    // with questions pending would read as a busy, working printer.
    if (error.isEmpty() && online() && mModuleNoAnswer && !mComThread.mAnswered) {
        shortText = kErrorPrefix + "Not answering";
        return kErrorPrefix
            + "The printer has not answered since its WiFi module's update. Switch the printer off and on.";
    }
    if (error.isEmpty() && online() && silentMs >= kNotAnsweringMs) {
        // A line the printer holds by design (a wait for the user, a heat-up) is no fault: said so plainly.
        const QString command = longWaitCommand(mComThread.mainLineInFlight());
        if (!command.isEmpty())
            return QString("Waiting for the printer (%1) for %2 s").arg(command).arg(silentMs / 1000);
        error = QString("The printer has not answered for %1 s").arg(silentMs / 1000);
    }
    const int interrupted = interruptedLine();
    if (error.isEmpty() && online() && mLinkLostInPrint) {
        error = "The link was lost during the print: " + interruptedText(interrupted);
        shortText = kErrorPrefix + "Link lost mid-print, may be hot";
    }
    if (error.isEmpty() && online() && interrupted > 0 && !paused()) {
        // Playback ended before the file's end with no fault of the link's or the printer's own.
        static const QString kHead = "<font color=red><b>Interrupted: </b></font>";
        shortText = kHead + QString("at line %1, may be hot").arg(interrupted);
        return kHead + interruptedText(interrupted);
    }
    if (error.isEmpty() && online() && mParkRefused && mComThread.homeLost())
        return notParkedText(shortText);
    if (error.isEmpty() && online() && !mParkRefused && motorsOffSincePause()
        && (mComThread.homeLost() || !programHomed()))
        return notHomedText(shortText);
    if (error.isEmpty() && online() && !paused() && restartNotHomed())
        return restartedText(shortText);
    static const QString kParkCut = " the link was lost while the head was being parked: it may stand over the print, "
                                    "and the printer may still count moves as relative. Play returns to the print from "
                                    "where the head stands.";
    if (error.isEmpty() && online() && paused() && mParkCut) {
        shortText = "<font color=red><b>Paused, park not finished</b></font>";
        return "<font color=red><b>Paused, park not finished:</b></font>" + kParkCut;
    }
    // Until Play or Stop: Play returns to where the print was paused, over any reopen of the link.
    if (error.isEmpty() && online() && paused())
        return "Online, paused";
    // A device node that vanished (a pulled cable, a printer switched off) leaves only the system's words for a
    // missing file.
    const bool portGone = !online() && !QFileInfo::exists(serialDevicePath(portName()));
    // The link failed or its device went (the user's own reopen passes through Offline, not Error) during a print
    // or a pause: the printer keeps its heaters at the print's targets, and nobody may walk away from it thinking
    // it done.
    const bool lostInPrint = mLinkLostInPrint;
    if (error.isEmpty() && comState() == tComState::Error && (lostInPrint || paused())) {
        static const QString kLost = "<font color=red><b>Disconnected";
        shortText = kLost + " </b></font>" + (lostInPrint ? "mid-print" : "in a pause") + ", may be hot";
        const QString gone = portGone ? " and the printer's port is gone" : "";
        return kLost + ": </b></font>"
            + (lostInPrint ? interruptedText(interrupted, gone)
                           : "the print stays paused" + gone + ". The printer may still be hot.")
            + (mParkCut && !lostInPrint ? " The park did not finish:" + kParkCut : QString());
    }
    if (error.isEmpty()) {
        if (comState() != tComState::Error)
            return connectionText(mComThread);
        error = mComThread.errorText();
        if (sameText(error, "Disconnected"))
            return error;
        if (portGone) {
            shortText = kErrorPrefix + "Port gone";
            return kErrorPrefix + "The printer's port is gone (" + serialDevicePath(portName()).toHtmlEscaped() + ")";
        }
    }
    if (error == cAbstractCom::kRestartedInPrint)
        shortText = kErrorPrefix + "Printer restarted, print stopped";
    // What the printer said ended the print: where, as every interrupted print says.
    const QString where = interrupted > 0 && !mLinkLostInPrint ? ": " + interruptedText(interrupted) : QString();
    // The text may come from the printer's own error line: shown as written, never read as markup.
    return kErrorPrefix + error.toHtmlEscaped() + where;
}

QString cUSBPrinter::homeAdvice(QString& brief)
{
    // The home buttons as the frame's tool tips name them, for the axes still to home; X and Y go first, so
    // that the head leaves the print before Z homes. A home of X and Y drives the head across the bed at the
    // height it stands: it must stand clear of the print first, and only a move up may reach such a printer.
    const int axes = mComThread.unhomedAxes();
    QStringList buttons, shortNames;
    QString advice;
    if (axes & (kHomeX | kHomeY)) {
        buttons << "&quot;Home horizontal X, Y axes&quot;";
        shortNames << "XY";
        advice = "make sure that the head stands clear of the print (raise it with &quot;Z axis position&quot;), "
                 "then ";
    }
    if (axes & kHomeZ) {
        buttons << "&quot;Home vertical Z axis&quot;";
        shortNames << "Z";
    }
    brief = "home " + shortNames.join(", then ");
    return advice + "home it " + (buttons.size() > 1 ? "with the buttons " : "with the button ")
        + buttons.join(", then ");
}

QString cUSBPrinter::unhomedPlayText()
{
    QString brief;
    const QString advice = homeAdvice(brief).replace("&quot;", "\"");
    return "This program does not home the printer before it moves, and the printer has not been homed since it "
           "restarted: it would print from wherever the head stands. Home it first: "
        + advice + ". Then play the program.";
}

QString cUSBPrinter::notParkedText(QString& brief)
{
    const QString head = QString("<font color=red><b>%1, not parked: </b></font>").arg(paused() ? "Paused" : "Stopped");
    const QString advice = homeAdvice(brief);
    brief = head + brief;
    const QString why = mComThread.unhomedByMotorsOff() ? "since its motors were switched off" : "since it restarted";
    QString text = head + "the head was lifted " + holdNumber(kParkLift)
        + " mm but not parked, for the printer has not been homed " + why + ". To home it, " + advice + ".";
    if (paused())
        text += " Play goes on where the print stopped until any axis has been homed; after that only Stop ends it.";
    return text;
}

QString cUSBPrinter::restartedText(QString& brief)
{
    const QString head = "<font color=red><b>Printer restarted, not homed: </b></font>";
    const QString advice = homeAdvice(brief);
    brief = head + brief;
    return head + "the printer does not know where the head stands, which may be over a print. To home it, " + advice
        + ".";
}

QString cUSBPrinter::notHomedText(QString& brief)
{
    if (!programHomed()) {
        const QString head = "<font color=red><b>Paused, place lost: </b></font>";
        brief = head + "stop, then play again";
        return head
            + "the motors were switched off, and this print never homed the printer: it cannot go on where "
              "it stopped. Stop it, then play it again from its start.";
    }
    const QString head = "<font color=red><b>Paused, not homed: </b></font>";
    const QString advice = homeAdvice(brief);
    brief = head + brief;
    return head + "the motors were switched off, so the printer no longer knows where the head stands. First " + advice
        + "; Play then returns to the print.";
}

void cUSBPrinter::setZ(float z)
{
    if (!mComThread.homeLost()) {
        sendCmd("G1 F1200 Z" + QString::number(double(z), 'g', 6));
        return;
    }
    float now = 0;
    HeatTargets heat;
    predicted(now, heat);
    if (z > now) {
        liftHead(z - now);
        return;
    }
    Q_EMIT userMessage(PrinterMessageKind::Warning, "",
        QString("The printer has not been homed %1: until it has been, the head can only be raised, above the height "
                "of %2 mm that the printer was last sent.")
            .arg(mComThread.unhomedByMotorsOff() ? "since its motors were switched off" : "since it restarted")
            .arg(holdNumber(now)));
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
        mSecondHeadSeen = true;
        mTempHead1 = m.n[0];
        mTempHead2 = m.n[1];
        mTempBed = m.n[2];
        break;
    case 3: {
        // A number too long to read tells nothing: the kind stays unknown rather than read as a 0.
        if (m.overflow) {
            qCDebug(lcSerial) << "version line not read:" << line;
            break;
        }
        const int variant = m.n[3];
        const bool dual = variant >= 7;
        mHwKind = dual ? 2 : 1;
        (dual ? mFWVer2 : mFWVer) = m.n[2];
        qCDebug(lcSerial) << "hw variant" << variant << "fw version" << mFWVer << "oxv fw version" << mFWVer2;
        break;
    }
    case 4:
        mModuleSeen = true;
        break;
    case 5:
        mModelName = m.text;
        break;
    case 6:
        wifiStatus(m.n[0]);
        break;
    case 7:
        Q_EMIT networkListReceived(m.text);
        break;
    default:
        break;
    }
}

void cUSBPrinter::update()
{
    publishLetGo();
    if (mModuleNoAnswer && online() && mComThread.mAnswered)
        mModuleNoAnswer = false;
    if (mParkOpenCount >= 0 && (!online() || mComThread.mOpenCount != mParkOpenCount)) {
        // The lines of the park still queued or unanswered went with the link.
        mParkCut = paused();
        mParkOpenCount = -1;
    } else if (mParkOpenCount >= 0 && mComThread.mMainTx.size() == 0 && mComThread.mMainPending <= 0) {
        mParkOpenCount = -1;
    }
    // A head left on the print is news until the printer has been homed again; a print paused there keeps the
    // note, for Play must not return to it then.
    if (mParkRefused && !mComThread.homeLost() && !paused())
        mParkRefused = false;
    if (mPrinterType == 1 && mFWUpdateState == tFWUpdateState::None && !online()) {
        QString brief;
        const QString text = stateText(&brief);
        Q_EMIT stateTextChanged(text, brief);
        // The LED tells the same as the text: red for a failure, gray for a closed port.
        setLed(comState() == tComState::Error ? "red" : "gray");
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
    if (mPrinterType == 1 && mFWUpdateState == tFWUpdateState::ModuleFlashed && moduleEndStep())
        return;
    qCDebug(lcSerial) << "FW UPDATE STATE" << int(mFWUpdateState) << (online() ? "true" : "false");
    updateStepsBeforeReplies();
    if (mPrinterType == 1 && mFWUpdateState == tFWUpdateState::ModuleFinished) {
        // The panel stays until the printer goes offline, that is until the user restarts it. What the
        // printer answers meanwhile goes to the log and the terminal.
        if (online()) {
            const QByteArray reply = mComThread.mMainRx.fetchAll();
            if (!reply.isEmpty()) {
                qCDebug(lcSerial) << "FINISHEDWIFIUP" << reply;
                Q_EMIT transcriptReceived(reply);
            }
            return;
        }
        setFWUpdateState(tFWUpdateState::None);
    }

    setLed(mPortPresent ? "aqua" : "");
    const bool isOnline = online();
    // The stop is over once its lines are out and answered (or went with a reopened link).
    if (mStopping && (!isOnline || (mComThread.mMainTx.size() == 0 && mComThread.mMainPending <= 0)))
        mStopping = false;
    // The heat-up before the print goes on is over once the return behind its waits has gone out.
    if (mReheating && (!isOnline || mComThread.mMainTx.size() == 0))
        mReheating = false;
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
        Q_EMIT transcriptReceived(transcript);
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

    if (mPrinterType == 1 && newlyOnline) {
        mFWVer = mFWVer2 = 0;
        mModelName = QString();
        // Another printer may have been on this port: its kind, heads and head button are not this one's.
        mHwKind = 0;
        mSecondHeadSeen = false;
        sendCmd("M1003");
        sendCmd("M1004");
        sendCmd("M1001");
    }
    Q_EMIT changed();
}

// ---- Actions ----

void cUSBPrinter::setExtrudeDirection(int direction)
{
    mComThread.setMainAutoRepeatCmd(
        direction == 0 ? QString() : cmdExtrude(float(direction > 0 ? 1 : -1) * mExtrudeLen, mExtrudeFeed));
}

void cUSBPrinter::bReconnect()
{
    if (refusedDuringUpdate())
        return;
    mComThread.clearPrinterStop();
    mLinkLostInPrint = false;
    forgetInterruption();
    mPlayOnOpen = false;
    if (online() && (mPlayState == tPlayState::Playing || programInProgress())) {
        // The reopen loses the answer to the line in flight, not the line: a port that works delivered it. The
        // play state goes first, so that the link's thread fetches no line after the one forgotten here.
        mPauseOnOpen = mPauseOnOpen || mPlayState == tPlayState::Playing;
        mPlayState = tPlayState::Stopped;
        mReheating = false;
        prgLineAcknowledged();
        mReopenAwaited = true;
    }
    reconnect();
}

void cUSBPrinter::bPlayPause()
{
    if (refusedDuringUpdate())
        return;
    // The print Reconnect stopped is held once the port is open again, and a paused one stays paused: until then
    // there is nothing to return to, and what Play sent would go with the old link.
    if (mPauseOnOpen || mReopenAwaited)
        return;
    // Pressing Play answers the news of an interrupted print, as it answers what the printer said.
    mLinkLostInPrint = false;
    forgetInterruption();
    if (!mComThread.printerStop().isEmpty()) {
        // Playing again answers what the printer said; a link it halted opens again first, so that the
        // print can go on at all: play follows when the open is done (onOpenFinished).
        mComThread.clearPrinterStop();
        if (!online() && mPortPresent) {
            mPlayOnOpen = true;
            mComThread.reconnectUnlessPending();
            return;
        }
    }
    mPlayOnOpen = false;
    mStopping = false;
    prgPlayPause();
    if (!paused())
        mParkCut = false;
}

void cUSBPrinter::parkQueued()
{
    mParkOpenCount = mComThread.mOpenCount;
    mParkCut = false;
}

void cUSBPrinter::bStop()
{
    mLinkLostInPrint = false;
    mParkCut = false;
    mPlayOnOpen = false;
    mPauseOnOpen = false;
    const bool started = programStarted();
    mStopOpenCount = mComThread.mOpenCount;
    prgStop();
    mStopping = started && mPrinterType == 1 && online();
}
void cUSBPrinter::bMotorOff() { sendCmd("M18"); }

int cUSBPrinter::unhomedAfterQueue(int axes)
{
    if (axes == 0)
        return 0;
    for (const QByteArray& line : queuedLines().split('\n'))
        axes &= ~homedAxes(line);
    return axes;
}

void cUSBPrinter::bHomeXY()
{
    if (restartUnhomedAfterQueue() & (kHomeX | kHomeY))
        liftHead(kParkLift);
    sendCmd("G28X0Y0");
}
void cUSBPrinter::bHomeZ() { sendCmd("G28Z0"); }

void cUSBPrinter::bToolHead()
{
    mToolHead = (mToolHead + 1) % 2;
    sendCmd(QString("T%1").arg(mToolHead));
}

void cUSBPrinter::bViewProgress()
{
    if (!fileExists(mProgramFile))
        return;
    const QByteArray msg = "showline " + QByteArray::number(lineNo()) + '\t' + mProgramFile.toUtf8();
    if (!ipc_sendToZyvane(msg, 1.0f))
        Q_EMIT stateMessage("Failed to send IPC command!");
}

QString linesText(const QByteArray& lines) { return QString::fromLatin1(lines.trimmed()).replace('\n', "; "); }

// ---- The end of the process ----

namespace {

std::mutex& enrolledMutex()
{
    static std::mutex m;
    return m;
}

std::vector<cUSBPrinter*>& enrolled()
{
    static std::vector<cUSBPrinter*> printers;
    return printers;
}

// How many printers are enrolled, read by the fault handler without the list's lock.
std::atomic<unsigned> enrolledCount {0};

void atExit() { letGoOfAllNow(); }

// The faults that end the process without exit(): a crash, and abort() (a failed assertion, qFatal, an exception
// nothing caught).
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousFault[std::size(kFaults)] {};
std::atomic<int> faultSignal {0};

// The system id of the thread whose fault handler lets go of the printers; 0 before any fault.
std::atomic<pid_t> faultHandlerThread {0};

pid_t currentThreadId() { return pid_t(::syscall(SYS_gettid)); }

// Ends the process by the first fault's signal, with its core, whatever thread this is and whatever it blocks.
void endByFirstFault()
{
    const int signal = faultSignal;
    struct sigaction byDefault
    {
    };
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    // This may be a thread inside a fault handler, which blocks the fault signals.
    sigset_t faultOnly;
    sigemptyset(&faultOnly);
    sigaddset(&faultOnly, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &faultOnly, nullptr);
    ::raise(signal);
}

// The fault handler held after all (a device that blocks every write): the user still learns which printers may
// stay hot, and the process still ends by the fault's own signal, with its core, not by the alarm's. The alarm is
// the process's, so any thread may take it, a thread waiting for the handler among them.
void onFaultAlarm(int)
{
    tellNotSentOnFault();
    endByFirstFault();
}

// Async-signal-safe throughout: the fault may have met any thread holding any lock, the allocator's among them,
// so this takes none, allocates nothing and calls no Qt (letGoOnFault).
void onFault(int signal)
{
    // The first fault lets go of the printers. A damaged heap often brings down a second thread at once: its fault
    // waits here for the first handler, which ends the process once its lines are out, or its alarm does.
    const pid_t self = currentThreadId();
    pid_t handler = 0;
    if (faultHandlerThread.compare_exchange_strong(handler, self)) {
        faultSignal = signal;
        struct sigaction alarmAction
        {
        };
        alarmAction.sa_handler = onFaultAlarm;
        sigemptyset(&alarmAction.sa_mask);
        alarmAction.sa_flags = SA_ONSTACK;
        ::sigaction(SIGALRM, &alarmAction, nullptr);
        // Bounded as it is, the handler could still be held (a fault in it): each printer's write and the drain
        // take kLetGoMs at most.
        const unsigned perPrinterS = 2 * cComThread::kLetGoMs / 1000;
        ::alarm(5 + perPrinterS * enrolledCount.load());
        letGoOnFault(cComThread::kLetGoMs);
    } else if (handler != self) {
        // No lock to wait on: the alarm still reaches this thread, whose handler blocks only the fault signals.
        for (;;)
            ::pause();
    } else {
        // The handler's own thread in it again (abort() unblocks its signal), or a fault signal it blocked while
        // the handler ran: the process ends at once, by the first fault's signal.
        endByFirstFault();
    }
    // The fault then takes its course: the handler found before (the system's: a core, the signal's exit status),
    // raised again once this one returns (the signal stays blocked until then), or met again at the faulting
    // instruction.
    for (size_t i = 0; i < std::size(kFaults); ++i)
        if (kFaults[i] == signal)
            ::sigaction(signal, &previousFault[i], nullptr);
    ::raise(signal);
}

bool installFaultHandlers()
{
    struct sigaction action
    {
    };
    action.sa_handler = onFault;
    // A second fault signal for the handler's thread waits until the handler is done; a real fault of its own inside
    // the handler ends the process at once, as the system does with a fault it may not deliver.
    sigemptyset(&action.sa_mask);
    for (const int fault : kFaults)
        sigaddset(&action.sa_mask, fault);
    // On the thread's signal stack, where it has one: a runaway recursion leaves the thread's own stack no room.
    action.sa_flags = SA_ONSTACK;
    bool all = true;
    for (size_t i = 0; i < std::size(kFaults); ++i)
        all = ::sigaction(kFaults[i], &action, &previousFault[i]) == 0 && all;
    return all;
}

} // namespace

void letGoAtExit(cUSBPrinter* printer)
{
    static const bool installed = [] {
        // The exit handler logs: the category and the list exist before it is installed, so they outlive it.
        lcSerial();
        enrolled();
        const bool fault = installFaultHandlers();
        return std::atexit(atExit) == 0 && fault;
    }();
    if (!installed)
        qCWarning(lcSerial) << "no exit or fault handler: a printer may stay hot when the host ends by exit() or a "
                               "crash";
    // The thread that makes the printers, the GUI thread, runs until the process ends; a serial thread sets up its
    // own stack.
    keepSignalStackForProcess();
    std::lock_guard<std::mutex> lock(enrolledMutex());
    enrolled().push_back(printer);
    enrolledCount = unsigned(enrolled().size());
}

void forgetAtExit(cUSBPrinter* printer)
{
    std::lock_guard<std::mutex> lock(enrolledMutex());
    auto& printers = enrolled();
    printers.erase(std::remove(printers.begin(), printers.end(), printer), printers.end());
    enrolledCount = unsigned(printers.size());
}

void letGoOfAllNow()
{
    std::lock_guard<std::mutex> lock(enrolledMutex());
    for (cUSBPrinter* p : enrolled()) {
        if (!p->mayBeHot())
            continue;
        const QByteArray lines = p->letGoLines();
        const QString shown = linesText(lines);
        if (p->mComThread.writeAtExit(lines)) {
            qCWarning(lcSerial).noquote() << p->portName()
                    + ": the host is ending; the heaters and the fan were "
                      "sent their off commands without waiting for answers ("
                    + shown + "); they take effect once the printer has done the line it holds.";
        } else {
            qCWarning(lcSerial).noquote() << p->portName()
                    + ": the host is ending; the heaters and the fan could "
                      "not be sent their off commands ("
                    + shown + "). The printer may stay hot.";
        }
    }
}
