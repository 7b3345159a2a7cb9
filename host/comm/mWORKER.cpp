/*
 * Runs a firmware update over a serial port as a state machine. Init loads the images and resets
 * the state, Start picks the first state from idle, and Run creates the port object and calls step
 * until one returns false, a stop is requested or an exception is thrown. Most queries take a pair
 * of states, one writing a command and the next polling for its reply. Programming is handed to a
 * SAM_BA client, whose exceptions travel through Run to its caller. The port pointer is set only
 * during Run, so whatever uses the port must be called from within it.
 */
#include "host/comm/mWORKER.h"

#include "host/comm/FWGuardLines.h"
#include "host/comm/cSerialPort.h"
#include "host/comm/hostlog.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <cstring>

namespace {
// The leading line feed ends any text still pending, so that EXITSAMBA stands on a line of its
// own.
constexpr char kExitPassThrough[] = "\nEXITSAMBA\nM105\n";
constexpr int kVersionWaitMs = 30000; // a restarted printer's firmware answers well within this
// 16 bytes above and 9 in kClosing make 25; changing the length of either stops the build until
// this number follows.
static_assert(sizeof(kExitPassThrough) - 1 + sizeof(fwguard::kClosing) - 1 == 25, "the closing write is 25 bytes");
} // namespace

mWORKER::mWORKER() = default;
mWORKER::~mWORKER() = default;

void mWORKER::log(const char* text, int number) { qCDebug(lcFw) << text << number; }

// hardwareId is kept as a pointer, so its target must outlive the work done here. The callback may
// be empty.
void mWORKER::Init(const QByteArray& applet, int* hardwareId, const QByteArray& section0, const QByteArray& section1,
    const QByteArray& section2, const QByteArray& section3, tFWCallback callback)
{
    mApplet = applet;
    mHardwareId = hardwareId;
    mSection[0] = section0;
    mSection[1] = section1;
    mSection[2] = section2;
    mSection[3] = section3;
    mCallback = std::move(callback);
    mState = STAT_IDLE;
    mRemoved = false;
    // With -1, STAT_START_WORK ends Run without touching the port.
    mStage = -1;
    mReplyCount = 0;
    qCDebug(lcFw) << "phwid" << static_cast<void*>(hardwareId) << (hardwareId ? *hardwareId : 0);
}

// Refused unless idle. An exception leaves the state where it was thrown, so Init or Remove must
// bring it back to idle before the next start.
bool mWORKER::Start(int state, const QString& portName, bool displayPath)
{
    if (mState != STAT_IDLE)
        return false;
    mPortName = portName;
    mDisplayPath = displayPath;
    mLastResult = 0;
    SetState(state);
    mReplyCount = 0;
    return true;
}

void mWORKER::SetState(int state)
{
    mPreviousState = mState;
    mState = state;
}

void mWORKER::Remove()
{
    mState = STAT_IDLE;
    mRemoved = true;
}

bool mWORKER::OpenCom()
{
    qCDebug(lcFw) << "OpenCom";
    // An open port counts as success, so a state can call this whichever state came before it.
    if (mPort->isOpen())
        return true;
    return mPort->open();
}

void mWORKER::WriteStr(const QByteArray& text) { mPort->write(text.constData(), text.size()); }

// Gathers a reply over several calls: returns the total so far when new bytes came, 0 when none
// did. The buffer must hold 256 bytes.
int mWORKER::Read(char* reply)
{
    // A buffer other than the last one starts a new reply; the same one is appended to.
    if (reply != mReplyInUse) {
        mReplyInUse = reply;
        std::memset(reply, 0, 256);
        mReplyCount = 0;
    }
    if (mPort->bytesAvailable() <= 0)
        return 0;
    // At most 255 bytes in all, which leaves room for the closing zero.
    const qint64 n = mPort->read(reply + mReplyCount, 255 - mReplyCount);
    if (n <= 0)
        return 0;
    mReplyCount += int(n);
    reply[mReplyCount] = 0;
    qCDebug(lcFw) << "RE" << reply;
    return mReplyCount;
}

void mWORKER::checkMainVersion()
{
    static const QRegularExpression versionLine(R"(Brakkon version: (\d+)\.(\d+)\.(\d+))");
    WriteStr("M1003\n");
    QByteArray replies;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kVersionWaitMs) {
        QThread::msleep(50);
        char buffer[256];
        const qint64 n = mPort->bytesAvailable() > 0 ? mPort->read(buffer, sizeof buffer) : 0;
        if (n > 0)
            replies.append(buffer, int(n));
        const QRegularExpressionMatch m = versionLine.match(QString::fromLatin1(replies));
        // The line end must be in as well: a reply cut at "1.2.1" may still become "1.2.15".
        if (m.hasMatch() && replies.indexOf('\n', int(m.capturedEnd())) >= 0) {
            mReportedVersion = m.captured(3).toInt();
            break;
        }
    }
    qCDebug(lcFw) << "main firmware version" << mReportedVersion << "expected" << mExpectedVersion << replies;
    if (mReportedVersion < 0)
        throw QString("No version answer from the main firmware");
    // An expected version of 0 or less accepts whatever number is reported.
    if (mExpectedVersion > 0 && mReportedVersion != mExpectedVersion)
        throw QString("The main firmware reports version %1, not %2").arg(mReportedVersion).arg(mExpectedVersion);
    if (mCallback)
        mCallback("Main board updated successfully.", -1, -1);
}

void mWORKER::exitPassThrough()
{
    QThread::msleep(300);
    OpenCom();
    log("i_CONNECT");
    if (mDisplayPath)
        WriteStr(QByteArray(kExitPassThrough) + fwguard::kClosing);
}

// Fields are zero-padded to fixed widths: 9:07 gives "S0907".
QByteArray mWORKER::dateStamp(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return QString::asprintf("M1889 D%04d%02d%02dS%02d%02d", d.year(), d.month(), d.day(), t.hour(), t.minute())
        .toLatin1();
}

int mWORKER::program(tComMode mode, const QByteArray& imageA, const QByteArray& imageB)
{
    SAM_BA client(*mPort, mApplet, mHardwareId, imageA, imageB, mCallback);
    client.setReadRounds(mReadRounds);
    // The client lives in this call only, so both ways out clear the pointer, or it would dangle.
    mClient = &client;
    try {
        mLastResult = client.Program(mode);
    } catch (...) {
        // Recorded on failure too, and never lowered here: a later call that does not open its
        // client leaves it set.
        mErased = mErased || client.opened();
        mClient = nullptr;
        throw;
    }
    mErased = mErased || client.opened();
    mClient = nullptr;
    return mLastResult;
}

// Returns 0 however the loop ends; a failure shows only as an exception.
int mWORKER::Run()
{
    std::unique_ptr<cSerialPort> port(new cSerialPort(mPortName));
    mPort = port.get();
    mRunning = true;
    try {
        while (mRunning) {
            if (!step())
                break;
            // Looked at between steps only, so this flag does not interrupt a step under way.
            if (mStopRequest) {
                mRunning = false;
                break;
            }
        }
    } catch (...) {
        mRunning = false;
        // The port is destroyed as the exception leaves, so the pointer must not outlast it.
        mPort = nullptr;
        throw;
    }
    mRunning = false;
    mPort = nullptr;
    return 0;
}

// True asks Run for another step; false ends Run.
bool mWORKER::step()
{
    switch (mState) {
    case STAT_IDLE:
        QThread::msleep(100);
        return true;
    case STAT_CONNECT:
        OpenCom();
        log("i_CONNECT");
        SetState(mDisplayPath ? STAT_ASK_VERSION : STAT_ASK_MONITOR);
        return true;
    case STAT_CLOSEPORT:
        if (mPort->isOpen())
            mPort->close();
        log("i_CLOSEPORT");
        SetState(STAT_IDLE);
        log("i_INFOREADY");
        return true;
    case STAT_ASK_VERSION:
        WriteStr("M1002\n");
        SetState(STAT_READ_VERSION);
        return true;
    case STAT_READ_VERSION:
        if (Read(mReply[1]) > 0)
            SetState(STAT_ASK_VERSION2);
        return true;
    case STAT_ASK_VERSION2:
        WriteStr("M1003\n");
        SetState(STAT_READ_VERSION2);
        return true;
    case STAT_READ_VERSION2:
        if (Read(mReply[2]) > 0)
            SetState(STAT_ASK_KIND);
        return true;
    case STAT_ASK_VERSION3:
        WriteStr("M1004\n");
        SetState(STAT_READ_VERSION3);
        return true;
    case STAT_READ_VERSION3:
        if (Read(mReply[3]) > 0)
            SetState(STAT_CLOSEPORT);
        return true;
    case STAT_ASK_KIND:
        WriteStr("M1105\n");
        SetState(STAT_READ_KIND);
        return true;
    case STAT_READ_KIND:
        if (Read(mReply[4]) > 0) {
            // Index 12 holds received data only from 13 bytes on; a shorter reply gives kind 0, as
            // does a character other than 1 or 2.
            const char kind = mReplyCount > 12 ? mReply[4][12] : 0;
            mHardwareKind = kind == '1' ? 1 : kind == '2' ? 2 : 0;
            // Only kind 2 is asked the third version question.
            SetState(mHardwareKind == 2 ? STAT_ASK_VERSION3 : STAT_CLOSEPORT);
        }
        return true;
    case STAT_ASK_MONITOR:
        WriteStr("V#");
        SetState(STAT_READ_MONITOR);
        return true;
    case STAT_READ_MONITOR:
        // Read returns the running total, so 20 bytes and then 10 more pass on the second read,
        // with 30.
        if (Read(mReply[0]) > 25)
            SetState(STAT_CLOSEPORT);
        return true;
    case STAT_START_WORK:
        if (mStage == -1) {
            mPreviousState = STAT_START_WORK;
            mState = STAT_IDLE;
            return false;
        }
        OpenCom();
        log("i_CONNECT");
        if (!mDisplayPath) {
            log("i_PROGRAMBRK");
            log("i_STARTWORK");
            mStage = 1;
            program(0, mSection[0], mSection[2]);
            SetState(STAT_CLOSE_END);
        } else if (mStage == 1) {
            // Kind 2 takes the version check first and then joins kind 1 at the pass-through; an
            // unknown kind programs nothing.
            SetState(mHardwareKind == 1  ? STAT_PASS_THROUGH
                    : mHardwareKind == 2 ? STAT_DISPLAY_GUARD
                                         : STAT_NOT_COMPLETED);
        } else {
            SetState(STAT_ERASE);
        }
        return true;
    case STAT_ERASE:
        log("i_ERASEBRK");
        WriteStr(fwguard::kErase);
        SetState(STAT_CLOSE_END);
        return true;
    case STAT_NOT_COMPLETED:
        log("i_NOTCOMPLETED", mPreviousState);
        mStage = -1;
        SetState(STAT_CLOSE_END);
        return true;
    case STAT_DISPLAY_GUARD:
        QThread::msleep(300);
        OpenCom();
        // Throws on a missing or wrong version, so the display update line below goes out only
        // after a match.
        checkMainVersion();
        WriteStr(fwguard::kDisplayUpdate);
        SetState(STAT_PASS_THROUGH);
        return true;
    case STAT_PASS_THROUGH:
        QThread::msleep(300);
        WriteStr(dateStamp(QDateTime::currentDateTime()));
        QThread::msleep(300);
        WriteStr("M1106\n");
        SetState(STAT_PROGRAM_DISPLAY);
        return true;
    case STAT_PROGRAM_DISPLAY:
        log("i_PROGRAMHMI");
        log("i_STARTWORK");
        QThread::msleep(300);
        // Cleared before programming, so that even after a failure another STAT_START_WORK ends at
        // once unless the stage is set again.
        mStage = -1;
        try {
            program(1, mSection[1], mSection[3]);
        } catch (...) {
            // The main firmware would go on passing every byte to the display controller: the printer would
            // answer nothing, and a second try would talk to that controller's monitor. Whatever the port
            // says now, the failure stands.
            try {
                // Has its own try, so that an error on the port here cannot replace the
                // programming error rethrown below.
                exitPassThrough();
            } catch (...) {
                qCDebug(lcFw) << "the pass-through could not be ended";
            }
            throw;
        }
        SetState(STAT_EXIT_PASS_THROUGH);
        return true;
    case STAT_EXIT_PASS_THROUGH:
        exitPassThrough();
        SetState(STAT_CLOSE_END);
        return true;
    case STAT_CLOSE_WAIT:
        if (mPort->isOpen())
            mPort->close();
        log("i_CLOSEPORT");
        QThread::msleep(2000);
        SetState(STAT_IDLE);
        return false;
    case STAT_CLOSE_END:
        // Unlike STAT_CLOSEPORT, which leaves Run idling for further work, this close ends Run.
        if (mPort->isOpen())
            mPort->close();
        log("i_CLOSEPORT");
        SetState(STAT_IDLE);
        return false;
    default:
        QThread::msleep(100);
        return false;
    }
}
