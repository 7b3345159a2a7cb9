#pragma once
// A printer on a USB serial port: the printer's own serial interface (PrinterType 1) or the boot-loader port
// of a printer whose firmware is being updated (PrinterType 2). It owns its serial thread; update(), which the
// main window calls every 100 ms, polls the printer's status, reads its replies and takes the firmware-update
// steps that need no user action. It loads G-code with a time estimate and takes the frame's actions.
//
// It knows no widget: what changed and every message the user must see go out as signals, which the
// printer's frame (host/app) shows. Everything here runs on the GUI thread; the serial thread meets it only
// through the connection record, the program fields and the simulator lock of the printer base.

#include "host/comm/cabstractprinter.h"
#include "host/comm/ccomthread.h"
#include "host/comm/gcodeline.h"
#include "host/comm/usbreplies.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <functional>
#include <utility>

class ESP8266Updater;

class cUSBPrinter : public cAbstractPrinter
{
    Q_OBJECT
public:
    cUSBPrinter(PrinterType type, const QString& portName, short vendorId, short productId, const QString& hwLocation,
        QObject* parent = nullptr);
    ~cUSBPrinter() override;

    // Also rebinds the printer to its port under a new name; opens nothing.
    void initialize(
        PrinterType type, const QString& portName, short vendorId, short productId, const QString& hwLocation);

    tComState comState() override { return mComThread.mComState; }
    void setComState(tComState state) override { mComThread.mComState = state; }
    QString portName() override { return mComThread.mPortName; }
    void reconnect() override;
    void sendCmd(const QString& cmd) override; // dropped unless the port is the printer's own interface
    void sendPrgStartCmd() override { sendCmd("M110"); }
    // A stopped print must not leave the printer hot: the heaters and the fan go off as the program's own end
    // block turns them off. The lines queue behind whatever the printer holds now (a heat-up, a wait for the
    // user), so they go out once it takes commands again; until then the frame says the stop waits for it.
    void sendPrgStopCmd() override;
    cAbstractCom* getCom() override { return &mComThread; }
    void update() override;
    void updateRapid() override { cAbstractPrinter::updateRapid(); }
    // Also notes a link lost while the program played, for the frame (linkLostInPrint).
    void prgPauseBecauseDisconnected() override;
    bool restartNotHomed() override { return restartUnhomedAfterQueue() != 0; }
    // Of these axes, those that no home still queued for the printer names: a queued home goes out before what
    // is queued after it.
    int unhomedAfterQueue(int axes);
    // The axes not homed since the printer restarted (cAbstractCom::restartUnhomedAxes) that no queued home names.
    int restartUnhomedAfterQueue() { return unhomedAfterQueue(mComThread.restartUnhomedAxes()); }
    // That the program would print from wherever the head stands, and how to home the printer first.
    QString unhomedPlayText() override;
    // Which home buttons to press, in order, for the axes not homed: the whole advice (from "home it with", as
    // rich text) and the brief's words ("home XY, then Z"). The advice raises the head first while X and Y are
    // still to home.
    QString homeAdvice(QString& brief);

    // Queues one command when the link is Online and no other command waits, so that the printer's answer
    // follows it alone in the transcript, which update() reads; false when it was not queued. Nothing waits.
    bool sendAlone(const QByteArray& cmd);
    // Reads the whole file (a missing or unreadable one raises the common file error) and loads it.
    bool loadGCodeFile(const QString& path);
    // Replaces the program and estimates its time; a hand-over file loaded before is deleted. A leading
    // byte-order mark is dropped. A text that holds binary data or a command longer than a printer's line buffer
    // (checkProgramText) is refused with a message naming the file and the line (userMessage): false, and the
    // program loaded before stays, nothing sent.
    bool loadGCode(const QByteArray& file, const QString& path);
    void setLed(const QString& color); // ledChanged
    // Asks the frame for the panel of a firmware-update state (None and any unknown state: the normal
    // controls); panelRequested.
    void enableFrame(tFWUpdateState fwUpdateState);
    // The connection as the state label shows it: what the printer said when it stopped, a printer that has not
    // answered on this link since a module update ended without its answer (mModuleNoAnswer), a line the printer
    // has not answered for 10 s (in the normal colour when it is one the printer holds by design, such as M0
    // or M109; a Stop's lines waiting behind such a line say so at once), a link lost during the print, a
    // head that a Pause or Stop could not park because the printer has not been homed since it restarted
    // (with the home buttons that mend it), a paused print whose motors were switched off, a printer not homed
    // since it restarted (restartNotHomed), a heat-up that Play queued before the print goes on, a paused print,
    // else the link's state. A link that failed or whose device went during a print or a pause says that the print
    // was interrupted (or stays paused) and that the printer may still be hot; a port whose device is gone says so.
    // Rich text. *brief, when given, gets the same news in fewer words for a label too small for the whole, or an
    // empty text when the whole is short.
    QString stateText(QString* brief = nullptr);
    // The link went while the program played (a pulled cable, a port that vanished or failed): the program
    // keeps its place and the frame says so until the user plays, stops, reconnects or loads.
    bool linkLostInPrint() const { return mLinkLostInPrint; }

    // Quitting the host or closing the printer's connection ends a print under way (playing, paused, or held in
    // a wait such as a heat-up) as Stop ends it; false when there was none.
    bool stopForClose();
    // Quitting or closing with no print under way, a heater target above 0 (set by hand from the temperatures
    // dialog or the terminal): the heater and fan lines are sent as a stop sends them, and the stop counts as
    // under way until the printer has taken them; false when no heater is on or the link is not Online.
    bool coolForClose();
    // Refused while the printer has not been homed since its restart; checked under the link's lock, which
    // its restart takes too, so that no park slips in between.
    bool sendHostMoves(const QString& lines) override;
    bool homeLost() override { return mComThread.homeLost(); }
    int homeChanges() override { return mComThread.homeChanges(); }
    int motorsOffLines() override { return mComThread.motorsOffLines(); }
    QByteArray queuedLines() override { return mComThread.mMainTx.peek(); }
    // A printer may call itself one-headed in its version line and still report two heads' temperatures.
    bool twoHeads() override { return mHwKind == 2 || mSecondHeadSeen; }
    // The set-Z dialog's height. A printer not homed since it restarted or since its motors were off gets only
    // a relative move up to it (liftHead), never an absolute Z: a lower height is refused with a message.
    void setZ(float z);
    // Where the lines of the last Stop stand: all answered on the link they were queued on, still waiting
    // behind what the printer holds, or lost with a link that closed or reopened.
    enum class StopLines { Taken, Waiting, Lost };
    StopLines stopLines();
    // Why they have not been taken, for the user: "the printer is waiting (M109)" and the like.
    QString stopNotTakenText();
    // The heater and fan lines of a stop, one a line: every head's M104 S0, M140 S0, M107.
    QByteArray stopHeatLines();
    // Those lines as they go past a line the printer holds (cComThread::writePast): after M108 when that line
    // is a heat wait (M109, M190), which many firmwares end at once on M108; only these lines follow it, so
    // the ended wait lets nothing but them run.
    QByteArray letGoLines();
    // Letting go of a printer that holds its stop's lines back: they go out past the line it holds; false,
    // and nothing sent, while the link is not Online. letGoWritten: they have been written and drained.
    bool sendLetGoLines();
    bool letGoWritten() const { return mComThread.pastWritten(mLetGoRequest); }
    // A print or a stop under way, or a heater on: the printer may be hot.
    bool mayBeHot();
    // A heater target above 0, set by a line sent (the simulator's view).
    bool heaterOn();
    // Keeps what a fault handler sends this printer current (cComThread::letGoSlot): its letting-go lines and
    // port name, and the heat lowered once mayBeHot() no longer holds (the serial thread raises it as lines go
    // out). At every update() and on a new port.
    void publishLetGo();

    // The extruder buttons: +1 extrude, -1 retract, 0 neither, repeated while held.
    void setExtrudeDirection(int direction);
    // The network module joins a network, or takes a name; a text with a line break is refused with a
    // message, and nothing is sent.
    void joinNetwork(const QString& name, const QString& password);
    void setModuleName(const QString& name);

    cComThread mComThread;
    QString mHWLocation;
    int mHWId = -1;
    int mToolHead = 0;
    QByteArray mFWContainer;
    QString mDataDir;

    // Status kept by update().
    int mTempHead1 = 0, mTempHead2 = 0, mTempBed = 0; // degrees; 0 unknown
    bool mTempSeen = false;
    bool mSecondHeadSeen = false; // a report carried two heads' temperatures since the printer came online
    QString mModelName;
    bool mModuleSeen = false; // the printer said it has a network module
    QElapsedTimer mTickTimer;
    float mStatusClock = 0; // seconds towards the next status query
    bool mWasOnline = false;
    int mSeenOpenCount = 0; // the link's open count when the printer was last seen online
    bool mLedBlink = false;
    cReplyLines mReplyLines;
    std::atomic<bool> mLinkLostInPrint {false}; // set by the serial thread
    bool mPlayOnOpen = false; // play once the link a halted printer left closed is open again
    bool mPauseOnOpen = false; // hold and park the print that Reconnect stopped once the port is open again
    bool mReopenAwaited = false; // Reconnect was answered during a print and the port is not open again yet
    // The link's open count when the park a Reconnect makes once the port is open was queued, until the printer
    // has taken all of it; -1 when none is on its way.
    int mParkOpenCount = -1;
    // The link went before the printer had taken the whole park: the head may stand over the print, the printer
    // counting moves as relative. Until the pause ends or a park is queued again.
    bool mParkCut = false;
    int mStopOpenCount = -1; // the link's open count when Stop was pressed last
    int mLetGoRequest = 0; // the serial thread's number of the last sendLetGoLines
    // From the clear command to the display board's end, and from the network module's pass-through lines until
    // the pass-through is ended, the update alone uses the port and the board: Reconnect, Play, another update and
    // every line (terminal, temperatures, status queries) are refused. An update that has ended, however it ended,
    // owns nothing.
    bool fwOwnsPort() const { return mFWOwnsPort && mFWUpdateState != tFWUpdateState::None; }
    bool mFWOwnsPort = false;
    int mFWContainerVersion = 0; // the server's version of the downloaded container; 0 unknown (a loaded file)
    // Since the clear command, or since the main board was done: the printer has a bounded time to come back in
    // its boot loader (mBootLoaderWaitMs), or with its new program.
    QElapsedTimer mFWWaitTimer;
    int mBootLoaderWaitMs = 60000;
    // After the module's flasher, however it ended: the printer has this long to come online again, so that its
    // pass-through to the module is ended, and after a failed flash as long again to answer that end, before the
    // update ends without it.
    int mModuleBackWaitMs = 20000;
    // How the module's update went, for the message at its end.
    struct ModuleOutcome
    {
        bool written = false; // the flasher ended with 0 on a checked image
        bool touched = false; // the flasher ran: it may have written part of the module's flash
        QString failure; // why not, in words
        // The link's open count when the printer was told that the pass-through ends; -1 before (or after the link
        // that carried it went). A failed update ends once the printer has answered that line, or after
        // mModuleBackWaitMs without an answer.
        int toldOpenCount = -1;
    };
    ModuleOutcome mModuleOutcome;
    // An update of the module that failed after its flasher ran left it with part of an image: what a later
    // failed update says the module holds. Cleared by an update that writes it whole.
    bool mModuleHalfWritten = false;
    // The last module update ended without an answer from the printer (which may still pass its bytes to the
    // module): until the printer answers on a link, its frame does not read as a working printer.
    bool mModuleNoAnswer = false;

public Q_SLOTS:
    // The firmware update through the boot loader: a container from the firmware server ("/Brakkon.firmware")
    // or the one loaded; checked before anything is sent, then the printer is told to clear itself.
    void bUpdateOrvexFirmWare();
    // The network module's update: the image from the firmware server ("/ESP8266.firmware"), checked
    // (checkEsp8266Image) and the flasher found startable (ESP8266Updater::startableFlasher) before anything is
    // sent, saved in mDataDir as "ESP8266.firmware" and flashed by
    // updateESP8266 through the printer's pass-through. Success is said only for a checked image that the flasher
    // wrote with exit code 0; any other end gives the frame back with what the module is left with and the next
    // step.
    void bUpdateESP8266Firmware();
    // A container read by the frame: a valid one becomes the loaded one (firmwareLoaded), nothing is sent.
    // False, with a message, for an invalid one.
    bool loadCustomFirmware(const QByteArray& container);
    void bPlayPause();
    void bStop();
    void bMotorOff();
    // On a printer whose X or Y has not been homed since it restarted, the head is raised by the relative lift
    // first: it may stand over a print, which the home would drag the nozzle across (the frame asks first).
    void bHomeXY();
    void bHomeZ(); // the frame asks first while a program is loaded
    void bToolHead();
    void bViewProgress();
    // Asks the WiFi module to scan ("M7002"); its list comes as networkListReceived.
    void bSelectWifi();
    // Programs one board with the loaded container: the display board for a printer on its own interface,
    // else the main board on the boot loader's port.
    void bInstallFW();
    void updateESP8266();
    // Reconnecting and playing again also answer what the printer said when it stopped (its error or
    // restart): the frame stops showing it. On a link that is up, a print under way pauses (the frame asks
    // first): the line in flight went out whole and is the printer's, so it is never sent again; once the port
    // is open again the print is held and parked as Pause holds it, and Play returns to it.
    void bReconnect();

Q_SIGNALS:
    // update() went through a whole online tick: the frame refreshes everything it shows.
    void changed();
    // An offline tick: only the state label changes (stateText and its brief).
    void stateTextChanged(const QString& text, const QString& brief);
    // A step that blocks shows what it does at once ("Loading...", "Parsing...").
    void stateMessage(const QString& text);
    void ledChanged(const QString& colour);
    void panelRequested(tFWUpdateState state);
    // Text for the terminal: what was sent and what came back.
    void transcriptReceived(const QByteArray& text);
    void networkListReceived(const QString& list);
    void firmwareLoaded(); // mFWContainer changed
    void downloadProgress(qlonglong received, qlonglong total);
    // A board's or the module's programming: the step's text and progress.
    void fwProgress(const QString& text, int maximum, int value);
    void fwInstallStarted();
    // The board programming ended; a rich text that says how.
    void fwInstallFinished(bool ok, const QString& text);
    void moduleFlashStarted();
    // The module's flashing ended: on failure the error (rich text) and the flasher's log for the user.
    void moduleFlashFinished(bool ok, const QString& text, const QString& log);
    void clearedShown(); // the printer came back on its boot loader: its program was cleared

private:
    void onOpenFinished(bool online);
    // While the update owns the port: says why the action is refused and returns true.
    bool refusedDuringUpdate();
    // The update is over, however it ended: the port and the frame's normal panel are the printer's again.
    void endFWUpdate();
    void handleReplyLine(const QString& line);
    // The steps of the firmware-update states that need no user action, before and after the replies.
    void updateStepsBeforeReplies();
    void updateStepsAfterReplies();
    // The start of both updates: refused while a print runs, else the state back to 0 and `then`, for a printer
    // on its own interface once it is online or 10 s have passed (polled; nothing waits). A printer that goes
    // meanwhile never gets to `then`.
    void startUpdate(const std::function<void()>& then);
    void updateOrvexFirmWare();
    void updateESP8266Firmware();
    // The module's steps: the pass-through lines go out (state 11), the flasher ends (12), the printer is told
    // that the pass-through ends once it is online again and the update waits for its answer to that (13; true
    // when update() is to return), and a failed update ends with what the module is left with, this run's and any
    // earlier failed run's, whether the printer answered, and the next step.
    void moduleLinesStep();
    void moduleFlashEnded(ESP8266Updater& updater);
    bool moduleEndStep();
    void endModuleUpdate(bool printerAnswered);
    // Blocks while events run; empty on failure with the reason in *error.
    QByteArray downloadFirmware(const QString& path, QString* error);
    void wifiStatus(int status);
    // The state text of a head that a Pause or Stop could not park, and its brief: see stateText.
    QString notParkedText(QString& brief);
    // The state text of a paused print whose motors were switched off since, and its brief: see stateText.
    QString notHomedText(QString& brief);
    // The state text of a printer not homed since it restarted, and its brief: see stateText.
    QString restartedText(QString& brief);
    // The Reconnect's park was just queued: update() watches it until the printer has taken it, or notes it cut
    // (mParkCut).
    void parkQueued();
    // Queues a line for the network module whose transcript shows `shown`; see joinNetwork.
    bool queueModuleLine(const QStringList& texts, const QString& line, const QString& shown);
};

// The firmware menu's action that updates the network module, as the frame shows it and messages name it.
extern const char kUpdateModuleText[];

// The module's join line: "M7001 \"<name>,<password>\"", the password masked ("********") when asked.
QString wifiJoinLine(const QString& name, const QString& password, bool masked = false);

// The lines as one line of text for a box or the log: "M104 S0; M140 S0; M107".
QString linesText(const QByteArray& lines);

// The printers the exit handler looks after, from their construction to their destruction (GUI thread). The
// first enrolment installs the handler, for exit(), and the one for the faults that end the process without it
// (a crash, abort()). The fault handler takes no lock and allocates nothing: it sends what each printer prepared
// (faultletgo.h, cUSBPrinter::publishLetGo), then the process ends by the fault's signal.
void letGoAtExit(cUSBPrinter* printer);
void forgetAtExit(cUSBPrinter* printer);
// What the exit handler does, for every printer enrolled: the heater and fan lines to each that may be hot
// (cUSBPrinter::mayBeHot), straight to its port (cComThread::writeAtExit), and a log line for each. The serial
// threads write nothing more afterwards.
void letGoOfAllNow();
