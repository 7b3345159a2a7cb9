#include "host/comm/cabstractprinter.h"

#include "common/ipc.h"
#include "common/utils.h"
#include "host/comm/gcodeline.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QProcess>
#include <QStringList>
#include <QTime>

#include <cmath>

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
    if (mPlayState.compare_exchange_strong(playing, tPlayState::Stopped))
        clearHoldPosition();
}

void cAbstractPrinter::printerRestarted(bool inPrint)
{
    prgPauseBecauseDisconnected();
    if (inPrint)
        rewindProgram();
    // A restarted printer no longer stands where a paused print left it.
    clearHoldPosition();
}

void cAbstractPrinter::setProgram(const QByteArray& text)
{
    mParkRefused = false;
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
    QByteArray line = fetchGCodeLine(mReadPos, &mLineNo);
    if (line.isEmpty()) {
        mPlayState = tPlayState::Stopped;
    } else {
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
    if (mHoldValid && mParkRefused && !homeLost()) {
        // The print ran on where the restart left the printer's origin; the homing since has moved that origin,
        // so the return and every line after it would land beside what was printed, and could run into it.
        Q_EMIT userMessage(PrinterMessageKind::Warning, "",
            "The printer has been homed since this print was paused, and the print had run without a home since "
            "the printer restarted: it cannot go on where it stopped. Stop it, then play it again from its start.");
        return;
    }
    if (consumed == 0)
        sendPrgStartCmd();
    resumeAtHoldPosition();
    mParkRefused = false;
    mPlayState = tPlayState::Playing;
}

void cAbstractPrinter::prgStop()
{
    if (mPlayState == tPlayState::Playing)
        storeHoldPosition();
    mPlayState = tPlayState::Stopped;
    if (programStarted())
        sendPrgStopCmd();
    rewindProgram();
}

void cAbstractPrinter::storeHoldPosition()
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
    }
    mHoldValid = true;
    mParkRefused = !sendHostMoves(
        "G91\nG0 Z" + holdNumber(kParkLift) + " F" + QString::number(kZFeed, 'f', 0) + "\n" + gotoXYCmd(mParkXY));
}

void cAbstractPrinter::resumeAtHoldPosition()
{
    if (!mHoldValid)
        return;
    // Down last: the head crosses over the print at the height it was parked at. The return begins with "G90",
    // which leaves positioning and extrusion absolute (G91 makes both relative). The modes are restored from
    // that known state rather than from the simulator, which may not have seen the queued park lines yet.
    QStringList lines {gotoXYCmd(mHoldXY), "G0 Z" + holdNumber(mHoldZ) + " F" + QString::number(kZFeed, 'f', 0),
        "G1 F" + QString::number(mHoldF, 'f', 0), "G92 E" + holdNumber(mHoldE)};
    bool relPos = false, relE = false;
    if (mHoldRelPos != relPos) {
        lines << (mHoldRelPos ? "G91" : "G90");
        relPos = relE = mHoldRelPos;
    }
    if (mHoldRelE != relE)
        lines << (mHoldRelE ? "M83" : "M82");
    // All or nothing: a printer that was not parked is not sent back either.
    sendHostMoves(lines.join('\n'));
    mHoldValid = false;
}

QString cAbstractPrinter::gotoXYCmd(TarnVector2T<float> p) const
{
    return "G90\nG0 X" + QString::number(p.x, 'g', 6) + " Y" + QString::number(p.y, 'g', 6) + " F"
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
    try {
        mGCode.sim.processGCodeStr(line);
    } catch (...) {
        // A line the simulator cannot read is still sent; the printer's own answer decides.
    }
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
