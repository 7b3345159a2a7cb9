#pragma once
// The firmware update's worker: a small state machine over a serial port that sends the printer's firmware
// the service lines around an update and hands each board to a SAM_BA client. It runs on one thread-pool
// thread (FWUpdater starts it); the port exists only inside Run.
//
// The runs the host uses: main board 15 → 23 on the boot loader's port; display board 18 → 19 → 20 → 21 → 23
// on the printer's own port. States 1 to 14 are an information query that ends in state 2.

#include "host/comm/SAM_BA.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

class cSerialPort;

class mWORKER
{
public:
    enum STAT {
        STAT_IDLE = 0,
        STAT_CONNECT = 1,
        STAT_CLOSEPORT = 2,
        STAT_ASK_VERSION = 4,
        STAT_READ_VERSION = 5,
        STAT_ASK_VERSION2 = 6,
        STAT_READ_VERSION2 = 7,
        STAT_ASK_VERSION3 = 8,
        STAT_READ_VERSION3 = 9,
        STAT_ASK_KIND = 10,
        STAT_READ_KIND = 11,
        STAT_ASK_MONITOR = 13,
        STAT_READ_MONITOR = 14,
        STAT_START_WORK = 15,
        STAT_ERASE = 16,
        STAT_NOT_COMPLETED = 17,
        STAT_DISPLAY_GUARD = 18,
        STAT_PASS_THROUGH = 19,
        STAT_PROGRAM_DISPLAY = 20,
        STAT_EXIT_PASS_THROUGH = 21,
        STAT_CLOSE_WAIT = 22,
        STAT_CLOSE_END = 23,
    };

    mWORKER();
    ~mWORKER();
    mWORKER(const mWORKER&) = delete;
    mWORKER& operator=(const mWORKER&) = delete;

    void Init(const QByteArray& applet, int* hardwareId, const QByteArray& section0, const QByteArray& section1,
        const QByteArray& section2, const QByteArray& section3, tFWCallback callback);
    void SetMode(int stage) { mStage = stage; }
    bool Start(int state, const QString& portName, bool displayPath);
    int Run();
    void SetState(int state);
    void Stop() { mStopRequest = true; }
    void Remove();

    bool OpenCom();
    void WriteStr(const QByteArray& text);
    int Read(char* reply);

    int state() const { return mState; }
    int previousState() const { return mPreviousState; }
    int stage() const { return mStage; }
    int lastResult() const { return mLastResult; }
    int hardwareKind() const { return mHardwareKind; }
    // Tests shorten the clients' wait for an answer that never comes.
    void setReadRounds(int rounds) { mReadRounds = rounds; }
    // The display path first asks the main firmware its version ("M1003"): a program other than this one
    // (0: any) or no answer within the wait ends the run before the display board is touched.
    void setExpectedVersion(int version) { mExpectedVersion = version; }
    int reportedVersion() const { return mReportedVersion; } // -1 none
    bool boardErased() const { return mErased; } // the board's flash was opened (erased) in this run

    // "M1889 D" + yyyyMMdd + "S" + HHmm: the date stamp of the display update, without line end.
    static QByteArray dateStamp(const QDateTime& when);

private:
    bool step(); // performs the current state; false when the run ends
    int program(tComMode mode, const QByteArray& imageA, const QByteArray& imageB);
    void log(const char* text, int number = 0);

    tFWCallback mCallback;
    QString mPortName;
    cSerialPort* mPort = nullptr;
    bool mRunning = false;
    bool mStopRequest = false;
    int mState = STAT_IDLE;
    bool mRemoved = false;
    char mReply[5][256] = {};
    int mHardwareKind = 0;
    char* mReplyInUse = nullptr;
    int mReplyCount = 0;
    SAM_BA* mClient = nullptr;
    int mLastResult = 0;
    int* mHardwareId = nullptr;
    QByteArray mApplet;
    QByteArray mSection[4];
    int mPreviousState = STAT_IDLE;
    int mStage = -1;
    bool mDisplayPath = false;
    int mReadRounds = SAM_BA::kReadRounds;
    int mExpectedVersion = 0;
    int mReportedVersion = -1;
    bool mErased = false;

    void checkMainVersion();
    // Ends the main firmware's pass-through to the display controller, with the closing guard.
    void exitPassThrough();
};
