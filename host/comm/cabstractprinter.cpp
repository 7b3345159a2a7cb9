#include "host/comm/cabstractprinter.h"

#include "common/ipc.h"
#include "common/utils.h"
#include "host/comm/gcodeline.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QProcess>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cctype>
#include <cmath>

LineWords::LineWords(const QByteArray& line)
{
    const QByteArray text = line.trimmed();
    for (int i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ';' || c == '(')
            break;
        const char u = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        if (u < 'A' || u > 'Z')
            continue;
        int end = i + 1;
        while (end < text.size() && (std::isdigit(uchar(text[end])) || text[end] == '.' || text[end] == '-'))
            ++end;
        bool ok = false;
        const float v = text.mid(i + 1, end - i - 1).toFloat(&ok);
        mHas[u - 'A'] = true;
        mValue[u - 'A'] = ok && std::isfinite(v) ? v : 0;
        i = end - 1;
    }
}

void HeatTargets::apply(const QByteArray& line)
{
    const QByteArray text = line.trimmed();
    if (!text.isEmpty() && (text[0] == 'T' || text[0] == 't')) {
        bool ok = false;
        const int n = text.mid(1).split(' ').first().toInt(&ok);
        if (ok && n >= 0 && n < 2)
            tool = n;
        return;
    }
    const QByteArray word = commandWord(text);
    const bool headLine = word == "M104" || word == "M109";
    if (!headLine && word != "M140" && word != "M190")
        return;
    const LineWords w(text);
    if (!w.has('S'))
        return;
    const float target = w.value('S');
    if (!headLine) {
        bed = target;
        return;
    }
    const int head = w.has('T') ? int(w.value('T')) : tool;
    if (head >= 0 && head < 2)
        this->head[head] = target;
}

std::atomic<int> OXFWVerOnServer {0};
std::atomic<int> OXVFWVerOnServer {0};

cAbstractPrinter::cAbstractPrinter(QObject* parent)
    : QObject(parent)
{
    mReadPos = mProgram.constData();
}

cAbstractPrinter::~cAbstractPrinter() = default;

bool cAbstractPrinter::online() { return comState() == tComState::Online; }

void cAbstractPrinter::update() { }
void cAbstractPrinter::updateRapid() { }

void cAbstractPrinter::setFWUpdateState(tFWUpdateState state)
{
    if (mFWUpdateState == state)
        return;
    mFWUpdateState = state;
    Q_EMIT fwUpdateStateChanged(state);
}

void cAbstractPrinter::prgPauseBecauseDisconnected()
{
    rewindToUnacknowledged();
    tPlayState playing = tPlayState::Playing;
    if (mPlayState.compare_exchange_strong(playing, tPlayState::Stopped)) {
        clearHoldPosition();
        mInterruptedLine = lineNo() + 1;
    }
}

void cAbstractPrinter::printerRestarted(bool inPrint)
{
    prgPauseBecauseDisconnected();
    if (inPrint) {
        // A paused print ends here too: where it stood is told before the rewind forgets it.
        if (mInterruptedLine == 0)
            mInterruptedLine = lineNo() + 1;
        rewindProgram();
        mRestartedInPrint = true;
    }
    // A restarted printer no longer stands where a paused print left it, and its heaters start off.
    clearHoldPosition();
    QMutexLocker lock(&mSimMutex);
    mHeat = HeatTargets();
}

void cAbstractPrinter::setProgram(const QByteArray& text)
{
    mParkRefused = false;
    mReheating = false;
    mInterruptedLine = 0;
    QMutexLocker lock(&mPrgMutex);
    mProgram = text;
    rewindLocked();
}

void cAbstractPrinter::rewindProgram()
{
    QMutexLocker lock(&mPrgMutex);
    rewindLocked();
}

void cAbstractPrinter::rewindLocked()
{
    // The read position must point into this printer's own copy, never into a buffer the caller may free.
    mProgram.detach();
    mReadPos = mProgram.constData();
    mLineNo = 0;
    mUnackedPos = nullptr;
    mPrgHomedAxes = 0;
    mPlayState = tPlayState::Stopped;
    clearHoldPosition();
}

QByteArray cAbstractPrinter::fetchPrgLine()
{
    QMutexLocker lock(&mPrgMutex);
    if (mPlayState == tPlayState::Stopped)
        return QByteArray();
    const char* begin = mReadPos;
    const int beginLineNo = mLineNo;
    QByteArray line = fitToLineBuffer(fetchGCodeLine(mReadPos, &mLineNo));
    if (line.isEmpty()) {
        mPlayState = tPlayState::Stopped;
        // Nothing more could be read before the text's end (a zero byte, which a load refuses): the print ends
        // here, and the user must hear of it.
        if (consumedLocked() < mProgram.size())
            mInterruptedLine = mLineNo + 1;
    } else {
        mPrgHomedAxes |= homedAxes(line);
        mUnackedPos = begin;
        mUnackedLineNo = beginLineNo;
    }
    return line;
}

void cAbstractPrinter::prgLineAcknowledged()
{
    QMutexLocker lock(&mPrgMutex);
    mUnackedPos = nullptr;
}

void cAbstractPrinter::rewindToUnacknowledged()
{
    QMutexLocker lock(&mPrgMutex);
    if (!mUnackedPos)
        return;
    mReadPos = mUnackedPos;
    mLineNo = mUnackedLineNo;
    mUnackedPos = nullptr;
}

int cAbstractPrinter::lineNo()
{
    QMutexLocker lock(&mPrgMutex);
    return mLineNo;
}

int cAbstractPrinter::consumedLocked() const
{
    const char* begin = mProgram.constData();
    if (mReadPos < begin || mReadPos > begin + mProgram.size())
        return 0;
    return int(mReadPos - begin);
}

bool cAbstractPrinter::programStarted()
{
    QMutexLocker lock(&mPrgMutex);
    return consumedLocked() > 0;
}

bool cAbstractPrinter::programInProgress()
{
    QMutexLocker lock(&mPrgMutex);
    const int consumed = consumedLocked();
    return consumed > 0 && consumed < mProgram.size();
}

void cAbstractPrinter::prgPlayPause()
{
    int size, consumed;
    {
        QMutexLocker lock(&mPrgMutex);
        size = mProgram.size();
        consumed = consumedLocked();
    }
    if (size == 0) {
        Q_EMIT userMessage(PrinterMessageKind::Information, "", "Please load a GCode first!");
        return;
    }
    if (consumed >= size) {
        // Played to the end. While the last line is still on its way the press pauses: park and rewind. A
        // finished print starts again from its first line in this same press.
        const bool playing = mPlayState == tPlayState::Playing;
        if (playing)
            storeHoldPosition();
        mPlayState = tPlayState::Stopped;
        if (consumed > 0)
            sendPrgStopCmd();
        rewindProgram();
        if (playing)
            return;
        consumed = 0;
    } else if (online() && mPlayState == tPlayState::Playing) {
        storeHoldPosition();
        mPlayState = tPlayState::Stopped;
        return;
    }
    if (mHoldValid && !online())
        return;
    if (mHoldValid && !holdReachable())
        return;
    if (consumed == 0 && restartNotHomed() && !programHomesFirst()) {
        // It would print from wherever the restart left the head, over whatever stands on the bed.
        Q_EMIT userMessage(PrinterMessageKind::Warning, "", unhomedPlayText());
        return;
    }
    if (consumed == 0 && (mRestartedInPrint || restartNotHomed()) && !mStartingOver) {
        // Its start block may home across the failed print, or across a finished one the restart left the head
        // over: the user decides, once the bed is clear.
        Q_EMIT startOverAsked(startOverQuestion());
        return;
    }
    if (consumed == 0)
        sendPrgStartCmd();
    if (consumed == 0 && mStartingOver)
        liftHead(kParkLift);
    resumeAtHoldPosition();
    mParkRefused = false;
    mInterruptedLine = 0;
    mPlayState = tPlayState::Playing;
}

void cAbstractPrinter::startOver()
{
    mRestartedInPrint = false;
    mStartingOver = true;
    prgPlayPause();
    mStartingOver = false;
}

QString cAbstractPrinter::startOverQuestion()
{
    if (!mRestartedInPrint)
        return "The printer restarted and has not been homed since: the head may stand over a print. Play raises the "
               "head "
            + holdNumber(kParkLift)
            + " mm first, then the program homes the printer. Make sure that the bed is clear before it starts."
              "\n\nStart the print?";
    return "The printer restarted during the print: the print cannot go on where it stopped. Play starts it again "
           "from its first line, with the head raised "
        + holdNumber(kParkLift)
        + " mm first. Take the failed print off the bed before it starts.\n\nStart the print again from its first "
          "line?";
}

bool cAbstractPrinter::programHomesFirst()
{
    QMutexLocker lock(&mPrgMutex);
    const QByteArray text = mProgram; // zero-terminated, and the read position is not moved
    const char* cursor = text.constData();
    int homed = 0;
    for (QByteArray line = fetchGCodeLine(cursor, nullptr); !line.isEmpty(); line = fetchGCodeLine(cursor, nullptr)) {
        homed |= homedAxes(line);
        if ((homed & kHomeAll) == kHomeAll)
            return true;
        if (isMoveCommand(line))
            return false;
    }
    return false;
}

bool cAbstractPrinter::holdReachable()
{
    const bool motorsOff = motorsOffLines() != mHoldMotorsOff;
    const QString cannot = " it cannot go on where it stopped. Stop it, then play it again from its start.";
    const QString since = motorsOff ? "The printer's motors were switched off since this print was paused"
                                    : "The printer has been homed since this print was paused";
    if (mParkRefused) {
        // The print ran on where the restart left the printer's origin. A home of any axis moves that origin, and
        // motors switched off may have let the head be moved: the return and every line after it would land
        // beside what was printed, and could run into it.
        if (homeChanges() == mHoldHomeChanges)
            return true;
        Q_EMIT userMessage(PrinterMessageKind::Warning, "",
            since + ", and the print had run without a home since the printer restarted:" + cannot);
        return false;
    }
    if (!motorsOff)
        return true;
    if (!programHomed()) {
        // Its coordinates came from a home before it, which a home now need not give back.
        Q_EMIT userMessage(
            PrinterMessageKind::Warning, "", since + ", and the print never homed the printer:" + cannot);
        return false;
    }
    if (!homeLost())
        return true;
    Q_EMIT userMessage(PrinterMessageKind::Warning, "",
        since
            + ": it no longer knows where the head stands. Home it first: make sure that the head stands clear "
              "of the print (raise it with \"Z axis position\"), then use the buttons \"Home horizontal X, Y "
              "axes\", then \"Home vertical Z axis\". Play then returns to where the print stopped.");
    return false;
}

void cAbstractPrinter::prgStop()
{
    mReheating = false;
    mInterruptedLine = 0;
    if (mPlayState == tPlayState::Playing)
        storeHoldPosition();
    mPlayState = tPlayState::Stopped;
    if (programStarted())
        sendPrgStopCmd();
    rewindProgram();
}

void cAbstractPrinter::storeHoldPosition()
{
    holdHere();
    liftHead(kParkLift);
    mParkRefused = !sendHostMoves(travelCmd(mParkXY));
}

void cAbstractPrinter::holdHere()
{
    {
        QMutexLocker lock(&mSimMutex);
        const GCodeSim& sim = mGCode.sim;
        mHoldXY = {sim.state.x, sim.state.y};
        mHoldZ = sim.state.z;
        mHoldE = sim.state.e;
        mHoldF = sim.state.f;
        mHoldRelPos = sim.relativeXYZ;
        mHoldRelE = sim.relativeE;
        mHoldHeat = mHeat;
    }
    mReheating = false;
    mHoldHomeChanges = homeChanges();
    mHoldMotorsOff = motorsOffLines();
    mHoldValid = true;
}

void cAbstractPrinter::liftHead(float dz)
{
    if (dz > 0)
        sendCmd("G91\nG0 Z" + holdNumber(dz) + " F" + QString::number(kZFeed, 'f', 0) + "\nG90");
}

QStringList cAbstractPrinter::reheatLines(const HeatTargets& now)
{
    QStringList set, wait;
    if (mHoldHeat.bed > now.bed) {
        set << "M140 S" + holdNumber(mHoldHeat.bed);
        wait << "M190 S" + holdNumber(mHoldHeat.bed);
    }
    const bool named = twoHeads();
    for (int h = 0; h < 2; ++h) {
        if (mHoldHeat.head[h] <= now.head[h] || (!named && h != now.tool))
            continue;
        const QString tool = named ? QString(" T%1").arg(h) : QString();
        set << "M104" + tool + " S" + holdNumber(mHoldHeat.head[h]);
        wait << "M109" + tool + " S" + holdNumber(mHoldHeat.head[h]);
    }
    return set + wait;
}

QStringList cAbstractPrinter::holdModeLines() const
{
    // A pause before the program's first feed holds none: "G1 F0" would stall or be refused.
    QStringList lines;
    if (mHoldF > 0)
        lines << "G1 F" + QString::number(mHoldF, 'f', 0);
    lines << "G92 E" + holdNumber(mHoldE);
    if (mHoldRelPos)
        lines << "G91";
    // Stated whatever G90 or G91 did to it: on several firmwares they leave the extruder's mode alone, so that an
    // M83 sent during the pause would turn every absolute E of the program into a length.
    lines << (mHoldRelE ? "M83" : "M82");
    return lines;
}

void cAbstractPrinter::resumeAtHoldPosition()
{
    if (!mHoldValid)
        return;
    // Where the head will stand and what the heaters will aim at once what is queued now has gone out: a park,
    // a home, a height or a heater switched off during the pause may still wait in the queue.
    float z = 0;
    HeatTargets now;
    predicted(z, now);
    const QStringList reheat = reheatLines(now);
    mReheating = !reheat.isEmpty();
    if (mReheating)
        sendCmd(reheat.join('\n'));
    const QString zFeed = " F" + QString::number(kZFeed, 'f', 0);
    if (mParkRefused) {
        // Only lifted, on a printer that counts from where it restarted: down by as much as it rose, relative as
        // the lift was, and the print goes on from there.
        QStringList lines;
        if (z > mHoldZ)
            lines << "G91"
                  << "G0 Z-" + holdNumber(z - mHoldZ) + zFeed;
        lines << "G90" << holdModeLines();
        sendCmd(lines.join('\n'));
    } else {
        // Up before across and down last: the head crosses over the print clear of it, whatever height the pause
        // left it at (a home of Z puts it on the bed). The return begins with "G90" and ends with the held modes,
        // taken from the hold rather than from the simulator, which may not have seen the queued park lines yet.
        const float clear = std::max(mHoldZ + kParkLift, z);
        QStringList lines {
            "G90", "G0 Z" + holdNumber(clear) + zFeed, travelCmd(mHoldXY), "G0 Z" + holdNumber(mHoldZ) + zFeed};
        // All or nothing: a printer that was not parked is not sent back either.
        sendHostMoves((lines + holdModeLines()).join('\n'));
    }
    mHoldValid = false;
}

QString cAbstractPrinter::gotoXYCmd(TarnVector2T<float> p) const { return "G90\n" + travelCmd(p); }

QString cAbstractPrinter::travelCmd(TarnVector2T<float> p) const
{
    return "G0 X" + QString::number(p.x, 'g', 6) + " Y" + QString::number(p.y, 'g', 6) + " F"
        + QString::number(mTravelFeed, 'f', 0);
}

void cAbstractPrinter::gotoXY(TarnVector2T<float> p) { sendHostMoves(gotoXYCmd(p)); }

bool cAbstractPrinter::sendHostMoves(const QString& lines)
{
    sendCmd(lines);
    return true;
}

QString cAbstractPrinter::cmdExtrude(float length, float feed)
{
    const QString f = QString::number(simView().f, 'f', 0);
    QString cmd;
    if (mPrinterType == 1) {
        cmd = "G91\nG1 E" + QString::number(length, 'f', 3) + " F" + QString::number(feed * 0.8f, 'f', 0)
            + "\nG90\nG1 F" + f;
        qdMultiline(cmd);
    } else {
        cmd = "G91\nG1E" + QString::number(length, 'f', 3) + "F" + QString::number(feed, 'f', 0) + "\nG90\nG1F" + f;
    }
    return cmd;
}

void cAbstractPrinter::simProcess(const QByteArray& line)
{
    QMutexLocker lock(&mSimMutex);
    mHeat.apply(line);
    try {
        mGCode.sim.processGCodeStr(line);
    } catch (...) {
        // A line the simulator cannot read is still sent; the printer's own answer decides.
    }
}

void cAbstractPrinter::predicted(float& z, HeatTargets& heat)
{
    const QByteArray queued = queuedLines();
    GCodeSim sim;
    {
        QMutexLocker lock(&mSimMutex);
        sim.copyMachineState(mGCode.sim);
        sim.clearTextWindow();
        heat = mHeat;
    }
    for (const QByteArray& line : queued.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        heat.apply(line);
        try {
            sim.processGCodeStr(line + '\n');
        } catch (...) {
        }
    }
    z = sim.state.z;
}

PrinterSimView cAbstractPrinter::simView()
{
    QMutexLocker lock(&mSimMutex);
    const GCodeSim& sim = mGCode.sim;
    PrinterSimView v;
    v.x = sim.state.x;
    v.y = sim.state.y;
    v.z = sim.state.z;
    v.e = sim.state.e;
    v.f = sim.state.f;
    v.relPos = sim.relativeXYZ;
    v.relE = sim.relativeE;
    v.fan = sim.state.fan;
    v.headTemp = sim.headTemp;
    v.bedTemp = sim.bedTemp;
    v.head2Temp = sim.head2Temp;
    return v;
}

float cAbstractPrinter::maxTime() const { return mTimes.isEmpty() ? 0.0f : mTimes.last(); }

float cAbstractPrinter::actTime()
{
    const int n = mTimes.size();
    if (n == 0)
        return 0;
    double fraction = 0;
    {
        QMutexLocker lock(&mPrgMutex);
        if (!mProgram.isEmpty())
            fraction = double(consumedLocked()) / mProgram.size();
    }
    const int index = qBound(0, int(n * fraction), n - 1);
    return mTimes[index];
}

bool cAbstractPrinter::IsNewFWAvailable() const
{
    const int server1 = OXFWVerOnServer, server2 = OXVFWVerOnServer;
    return (mFWVer != 0 && server1 != 0 && mFWVer < server1) || (mFWVer2 != 0 && server2 != 0 && mFWVer2 < server2);
}

QString frameTitle(cAbstractPrinter& printer, const QString& modelName)
{
    static const char* const kDefaultNames[] = {"Unknown printer", "Orvex", "Orvex (FW update mode)"};
    const int type = printer.mPrinterType;
    const QString name = !modelName.isEmpty() ? modelName : kDefaultNames[type >= 0 && type <= 2 ? type : 0];
    return "<b>" + name + "</b> on " + printer.portName();
}

QString timeToStr(float seconds)
{
    // Non-finite or negative estimates show as zero time rather than as garbage.
    const double s = std::isfinite(seconds) && seconds > 0 ? double(seconds) : 0.0;
    const double days = std::floor(s / 86400);
    const QString clock = QTime(0, 0).addSecs(int(std::fmod(std::floor(s), 86400.0))).toString("HH:mm:ss");
    if (days <= 0)
        return clock;
    return QString::number(days, 'f', 0) + " days, " + clock;
}

QString programFaultText(const QString& path, const ProgramFault& fault)
{
    const QString file = "\"" + path + "\" ";
    if (fault.kind == ProgramFault::Kind::Binary)
        return file + QString("holds binary data from line %1: it may be damaged.").arg(fault.line);
    return file
        + QString("has a command of %1 characters on line %2, longer than the %3 that a printer's line buffer holds.")
              .arg(fault.length)
              .arg(fault.line)
              .arg(kPrinterLineMax);
}

QString interruptedText(int line, const QString& also)
{
    const QString where = line > 0 ? QString(" at line %1").arg(line) : QString();
    return "the print was interrupted" + where + also + ". The printer may still be hot.";
}

QString toStr_zero_qmarq(int v) { return v == 0 ? QStringLiteral("?") : QString::number(v); }

QString holdNumber(float v)
{
    QString s = QString::number(double(v), 'f', 5);
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    return s == "-0" ? QStringLiteral("0") : s;
}

bool ipc_sendToZyvane(const QByteArray& msg, float timeout)
{
    if (ipc_sendMessage("Zyvane", msg))
        return true;
    // Both programs are built into one folder; an argument list, never a shell, so the path needs no quoting.
    if (!QProcess::startDetached(appPath() + "Zyvane", {}, appPath()))
        return false;
    QElapsedTimer timer;
    timer.start();
    do {
        if (ipc_sendMessage("Zyvane", msg))
            return true;
    } while (timer.elapsed() <= qint64(timeout * 1000));
    return false;
}
