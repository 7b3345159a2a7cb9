#pragma once
// The base of every printer the host shows as one frame of its main window: the loaded program with its
// read position and play state, the hold position where a paused print resumes, the time estimate, the
// firmware versions and the flags the main window and the dialogs share.
//
// A printer lives on the GUI thread. A link's thread reads the program through fetchPrgLine (under
// mPrgMutex, the same lock that guards replacing and rewinding it) and feeds every line it sends to the
// printer's simulator (under mSimMutex, which the GUI side takes to read the hold position and which a
// load holds while it runs the simulator).

#include "common/TarnVector.h"
#include "common/gcode.h"
#include "host/comm/comstate.h"
#include "host/comm/gcodeline.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>

class cAbstractCom;

// The words of a command line after its command word, by letter (any case): whether each letter stands there and
// the number after it (0 when none can be read). Text after ";" or "(" is no word.
class LineWords
{
public:
    explicit LineWords(const QByteArray& line);
    bool has(char letter) const { return mHas[letter - 'A']; }
    float value(char letter) const { return mValue[letter - 'A']; }

private:
    bool mHas[26] = {};
    float mValue[26] = {};
};

// The heaters' targets as the lines sent set them, degrees C: each head's (M104 and M109 set the head their T
// word names, else the active one, which a "T<n>" line selects) and the bed's (M140, M190). The firmware's own
// targets, where the simulator keeps only one head's.
struct HeatTargets
{
    float head[2] = {0, 0};
    float bed = 0;
    int tool = 0;
    void apply(const QByteArray& line);
};

// How the host uses a port: 0 a serial port the user added by hand, 1 a printer's serial interface (also
// every network printer), 2 the boot-loader port of a printer whose firmware is being updated.
using PrinterType = int;

// A USB printer's firmware-update state; each value selects one panel of the printer frame. 1 to 9 the
// boot-loader update of the motion and display boards, 10 to 14 the network module's.
enum class tFWUpdateState : int {
    None = 0,
    Downloading = 1, // the firmware container
    ContainerReady = 2, // and the clear command sent to a running printer
    SwitchOff = 3, // the boot-loader port came after the clear: the user switches the printer off
    SwitchOn = 4, // the port went: the user switches the printer on again
    BootLoaderFound = 5, // a boot-loader port with no update running
    ReadyMain = 6, // to program the main board
    ProgrammingMain = 7,
    WaitingForPrinter = 8, // main board done; the printer returns on its own interface
    ProgrammingDisplay = 9, // or done
    DownloadingModule = 10, // the network module's image
    ModuleSaved = 11, // and the lines that precede flashing sent
    FlashingModule = 12, // the flasher runs
    ModuleFlashed = 13, // the flasher ended, however it ended: the printer's pass-through is ended once it answers
    ModuleFinished = 14, // the printer was told; waiting for it to restart
};

// Whether a loaded program is being sent: a paused or stopped program is Stopped.
enum class tPlayState : int { Stopped = 0, Playing = 1 };

// How a message the user must see is shown.
enum class PrinterMessageKind { Information, Warning, Critical };

// The firmware versions the server offers for the two hardware kinds; 0 until known.
extern std::atomic<int> OXFWVerOnServer;
extern std::atomic<int> OXVFWVerOnServer;

// The simulator's state as the GUI reads it.
struct PrinterSimView
{
    float x = 0, y = 0, z = 0, e = 0, f = 0; // mm, mm/min
    bool relPos = false, relE = false;
    uint8_t fan = 0; // 0..255
    float headTemp = 0, bedTemp = 0; // targets, degrees C
    float head2Temp = 0; // the second head's target, degrees C
};

class cAbstractPrinter : public QObject
{
    Q_OBJECT
public:
    explicit cAbstractPrinter(QObject* parent = nullptr);
    ~cAbstractPrinter() override;

    virtual tComState comState() = 0;
    virtual void setComState(tComState state) = 0;
    virtual bool online();
    virtual QString portName() = 0;
    virtual void reconnect() = 0;
    virtual void sendCmd(const QString& cmd) = 0; // one or more lines
    virtual void sendPrgStartCmd() = 0;
    virtual void sendPrgStopCmd() = 0;
    virtual cAbstractCom* getCom() = 0;
    virtual void update();
    virtual void updateRapid();
    // Playback stops; the read position goes back to the program line that was sent and never acknowledged,
    // if any (rewindToUnacknowledged). A paused print keeps its hold position: the printer kept its place, and
    // Play after the link is back returns there first. A link's thread calls it on every cycle that is not
    // Online and on a restart line.
    virtual void prgPauseBecauseDisconnected();
    // The printer's board restarted (its "start" line): it has lost its homing, its heat and its place, so
    // nothing from the middle of the program may reach it. A print under way (inPrint) is stopped as Stop
    // stops it, read position back at the first line, whose start block homes and heats; the hold position
    // is forgotten in any case, and the heaters' targets count as off. A link's thread calls it.
    void printerRestarted(bool inPrint);
    // The source line (from 1) where a playing print ended before its file's last command, other than by Pause or
    // Stop: the link went or the printer restarted or halted, or the reader could go no further; 0 when none did.
    // Kept until the user plays, stops or reconnects, or another program is loaded. Set by a link's thread.
    int interruptedLine() const { return mInterruptedLine; }
    void forgetInterruption() { mInterruptedLine = 0; }
    // The printer restarted during a print (printerRestarted) and no program has been started over on it since:
    // the failed print may still stand on the bed, under the head. Set by a link's thread.
    bool restartedInPrint() const { return mRestartedInPrint; }

    // Program fields; each takes mPrgMutex.
    void setProgram(const QByteArray& text);
    void rewindProgram();
    // The next command of a playing program ended by a line feed, a display message cut to the printer's line
    // buffer (fitToLineBuffer); empty (and playback stopped) at its end, empty while not playing. Playback that
    // stops before the text's end counts as interrupted (interruptedLine). Called by a link's thread, which sends
    // the line; until its "ok" comes (prgLineAcknowledged) the line is in flight.
    QByteArray fetchPrgLine();
    // The program line in flight was answered: it is the printer's now.
    void prgLineAcknowledged();
    // A program line in flight when the link was lost or reopened never got its "ok": the read position and
    // line count go back to where it began, so that playing on sends it again and never skips it. The
    // protocol has no resend of its own.
    void rewindToUnacknowledged();
    int lineNo();
    tPlayState playState() const { return mPlayState; }
    bool programStarted(); // read position past the start
    bool programInProgress(); // past the start and before the end

    // The playback steps of the frame's play/pause and stop buttons. A paused print stays paused while the
    // link is not Online: its return moves would be lost with the link. A print paused where it stood (its park
    // refused) goes on from there; once any axis of the printer has been homed or its motors switched off since,
    // its place is lost: Play refuses, with a message, and only Stop ends it. Motors switched off during any
    // pause lose the place too: Play asks for a home first where the program homed at its start (the home
    // gives its coordinates back), and refuses as above where it never did.
    // Play that would start the program from its first line on a printer that restarted during a print
    // (restartedInPrint) or has not been homed since a restart (restartNotHomed) starts nothing: it asks
    // (startOverAsked), and startOver is the answer that starts. On a printer not homed since a restart, Play of a
    // program that does not home before its first move is refused, with the way to home (unhomedPlayText).
    void prgPlayPause();
    void prgStop();
    // The answer to startOverAsked that starts the program from its first line: the head is first raised by
    // the relative lift (liftHead), the one move a printer not homed since its restart may take. The printer
    // stays not homed until the program's own home goes out.
    void startOver();
    // The question startOverAsked carries: the print cannot go on where it stopped, Play starts it from its
    // first line, and the failed print must be taken off the bed; after a restart at rest, that the head is raised
    // first and the bed must be clear.
    virtual QString startOverQuestion();
    // The program homes every axis before its first move.
    bool programHomesFirst();

    // The hold position lives as long as the paused program: Stop, loading, rewinding, the printer's restart
    // and a change of the port's kind forget it; a reopened link does not.
    void clearHoldPosition() { mHoldValid = false; }
    // Paused where a hold position was stored: Play returns there first.
    bool paused() const { return mHoldValid && mPlayState == tPlayState::Stopped; }
    // Stores the hold position and the heaters' targets, and parks: the head first rises kParkLift (relative,
    // so whatever the printer's height, the firmware keeps it within; a printer not homed gets this lift too),
    // then travels to mParkXY, so that no park move runs at the bed or across the print. A refused park leaves
    // mParkRefused set.
    void storeHoldPosition();
    // The hold position and the heaters' targets as the lines sent so far left them; nothing is sent.
    void holdHere();
    // The targets lowered or switched off since the pause set again and waited for; then up to a height clear
    // of the print (the held Z plus kParkLift, or where the head is when that is higher, whatever was done
    // during the pause), over to the held X and Y, down to the held Z, then the held feed, extruder position and
    // modes. A head that was only lifted (its park refused) comes straight down again by as much as it rose.
    void resumeAtHoldPosition();
    // Motors switched off since the pause (they may have been moved by hand).
    bool motorsOffSincePause() { return paused() && motorsOffLines() != mHoldMotorsOff; }
    // Whether the program homed every axis since it started, so that a home gives its coordinates back.
    bool programHomed() const { return (mPrgHomedAxes & kHomeAll) == kHomeAll; }
    void gotoXY(TarnVector2T<float> p);
    // Lines of the host's own that move the head (a park, a return), queued all or none. A printer whose link
    // can tell that it has lost its home (cAbstractCom::homeLost) refuses them then: false.
    virtual bool sendHostMoves(const QString& lines);
    // The printer restarted and has not been homed since, as its link tells (cAbstractCom::homeLost).
    virtual bool homeLost() { return false; }
    // The printer restarted, other than as its port opened, and some axis has not been homed since
    // (cAbstractCom::restartUnhomedAxes): its head may stand over a print.
    virtual bool restartNotHomed() { return false; }
    // Why Play of a program that does not home before its first move is refused on such a printer, and how to home.
    virtual QString unhomedPlayText() { return QString(); }
    // The link's counts of lines that changed the printer's idea of its position (cAbstractCom::homeChanges,
    // motorsOffLines); 0 for a printer whose link does not count them.
    virtual int homeChanges() { return 0; }
    virtual int motorsOffLines() { return 0; }
    // The lines queued for the printer and not yet sent, in order.
    virtual QByteArray queuedLines() { return QByteArray(); }
    // Two heads, each named in heater lines.
    virtual bool twoHeads() { return mHwKind == 2; }
    // The relative lift "G91", "G0 Z<dz> F<kZFeed>", "G90": safe however the printer counts its position, so it
    // goes out unchecked. Nothing for dz <= 0.
    void liftHead(float dz);
    QString cmdExtrude(float length, float feed);

    // The simulator, shared with a link's thread.
    void simProcess(const QByteArray& line); // a sent line; malformed text is ignored
    PrinterSimView simView();
    // The head's Z and the heaters' targets once the lines still queued have gone out.
    void predicted(float& z, HeatTargets& heat);
    QMutex& simMutex() { return mSimMutex; }

    float maxTime() const;
    float actTime();
    bool IsNewFWAvailable() const;

    GCode mGCode;
    QByteArray mProgram;
    const char* mReadPos = nullptr;
    int mLineNo = 0;
    // Where the program line in flight began; null when none is in flight. Under mPrgMutex.
    const char* mUnackedPos = nullptr;
    int mUnackedLineNo = 0;
    std::atomic<tPlayState> mPlayState {tPlayState::Stopped};
    QMutex mPrgMutex;
    QMutex mSimMutex;
    QString mProgramFile;
    QByteArray mProgramText;
    QVector<float> mTimes;

    std::atomic<bool> mHoldValid {false};
    // The axes the program's own lines have homed since it started (kHomeX...); under mPrgMutex for writing.
    std::atomic<int> mPrgHomedAxes {0};
    // The last Pause or Stop could not lift and park the head (sendHostMoves refused it): the head stands on the
    // print where the program left it, and the printer's frame says so while the printer is not homed. Until the
    // program plays again or another is loaded, or, the pause ended, the printer has been homed. GUI thread.
    bool mParkRefused = false;
    TarnVector2T<float> mHoldXY;
    float mHoldZ = 0;
    float mHoldE = 0;
    float mHoldF = 0;
    bool mHoldRelPos = false;
    bool mHoldRelE = false;
    HeatTargets mHoldHeat;
    int mHoldHomeChanges = 0; // the link's counts when the hold was stored
    int mHoldMotorsOff = 0;
    // Play set heaters again and queued the waits for them: the printer heats before the print goes on.
    // Until the lines queued then have all gone out. GUI thread.
    bool mReheating = false;
    HeatTargets mHeat; // as sent; under mSimMutex

    TarnVector2T<float> mParkXY {0, 0};
    float mTravelFeed = 5000; // mm/min
    static constexpr float kParkLift = 10; // mm; the host knows no printer's height
    static constexpr float kZFeed = 600; // mm/min, of the lift and the way back down
    float mExtrudeLen = 1.5f; // mm
    float mExtrudeFeed = 900; // mm/min

    // The update state changes through setFWUpdateState, which tells the frame.
    void setFWUpdateState(tFWUpdateState state);
    bool fwUpdating() const { return mFWUpdateState != tFWUpdateState::None; }

    PrinterType mPrinterType = 0;
    bool mCloseRequested = false;
    tFWUpdateState mFWUpdateState = tFWUpdateState::None;
    int mHwKind = 0;
    int mFWVer = 0;
    int mFWVer2 = 0;
    bool mSetZOpen = false;
    bool mThermoOpen = false;
    bool mTweakOpen = false;
    int mSpeedFactor = 100; // percent
    int mFlowFactor = 100; // percent
    bool mPortPresent = false;
    // Stop queued its lines, which the printer has not all answered yet. Set and cleared on the GUI thread; a
    // link's thread reads it when the printer restarts.
    std::atomic<bool> mStopping {false};

Q_SIGNALS:
    // A message the user must see now (the frame shows it as a box with an OK button); emitted on the GUI
    // thread, and the operation that emitted it goes on when it has been seen.
    void userMessage(PrinterMessageKind kind, const QString& title, const QString& text);
    // Play would start the program over a printer that restarted during a print: the frame asks the user, Cancel
    // the default, and calls startOver on the answer that starts it. Emitted on the GUI thread.
    void startOverAsked(const QString& question);
    void fwUpdateStateChanged(tFWUpdateState state);

private:
    QString gotoXYCmd(TarnVector2T<float> p) const; // "G90" and the travel move to p
    QString travelCmd(TarnVector2T<float> p) const; // the travel move to p
    // Play may go back to the hold position; else the user is told why not. See prgPlayPause.
    bool holdReachable();
    // The lines that set again the targets lowered since the pause and wait for them.
    QStringList reheatLines(const HeatTargets& now);
    // The held feed, extruder position and modes, from the absolute modes a return leaves.
    QStringList holdModeLines() const;
    std::atomic<bool> mRestartedInPrint {false};
    std::atomic<int> mInterruptedLine {0};
    bool mStartingOver = false; // within startOver
    void rewindLocked(); // read position to the start, play state 0, hold forgotten; under mPrgMutex
    // Offset of the read position when it lies inside the program (end included), else 0. Under mPrgMutex.
    int consumedLocked() const;
};

// "<b>" + the model name, or the default name of the printer type, + "</b> on " + the port name.
QString frameTitle(cAbstractPrinter& printer, const QString& modelName);

// Why a file is refused for a printer, for the user: the file, what is wrong and on which line.
QString programFaultText(const QString& path, const ProgramFault& fault);

// How every print that ended before its file's last command is told: where (no line when 0), `also` what else
// happened, and that the printer may still be hot (its heaters at the print's targets).
QString interruptedText(int line, const QString& also = {});

// "HH:mm:ss", with "<d> days, " before it from one day on; fractions of a second are dropped.
QString timeToStr(float seconds);
QString toStr_zero_qmarq(int v); // "?" for 0
// The held extruder position as "G92 E" writes it: up to five decimals, no trailing zeros.
QString holdNumber(float v);

// Sends a message to the slicer's local server; when none listens, starts the slicer from this program's
// folder and retries until it answers or timeout seconds have passed.
bool ipc_sendToZyvane(const QByteArray& msg, float timeout);
