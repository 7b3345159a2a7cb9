#pragma once
// A printer on a USB serial port: the printer's own serial interface (PrinterType 1) or the boot-loader port
// of a printer whose firmware is being updated (PrinterType 2). It owns its serial thread, drives its frame
// of the main window (Ui::FramePrinter) from update(), which the main window calls every 100 ms, loads
// G-code with a time estimate and answers the frame's buttons.
//
// Everything here runs on the GUI thread; the serial thread meets it only through the connection record,
// the program fields and the simulator lock of the printer base.

#include "host/app/printerframe.h"
#include "host/comm/cabstractprinter.h"
#include "host/comm/ccomthread.h"
#include "host/comm/usbreplies.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <utility>

class QFrame;
class QLabel;
class QMenu;
class QDialog;
class FrmSelectNetwork;
class FrmSetSSID;
namespace Ui {
class FramePrinter;
}

class cUSBPrinter : public cAbstractPrinter, public PrinterFrame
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
    void sendPrgStopCmd() override { }
    void setUI(Ui::FramePrinter* form, QFrame* frame);
    cAbstractCom* getCom() override { return &mComThread; }
    void update() override;
    void updateRapid() override { cAbstractPrinter::updateRapid(); }

    // Sends one command when the link is Online and no other command waits, then waits up to timeoutMs for
    // the transcript: (its size, its text), or (-1, empty) when nothing could be sent or nothing came.
    std::pair<int, QByteArray> sendRecv(const QByteArray& cmd, int timeoutMs);
    // Reads the whole file (a missing or unreadable one raises the common file error) and loads it.
    void loadGCodeFile(const QString& path);
    // Replaces the program and estimates its time; a hand-over file loaded before is deleted.
    void loadGCode(const QByteArray& text, const QString& path);
    void setLed(const QString& color);
    // Shows the frame panel of a firmware-update state (0 and any unknown state: the normal controls).
    void enableFrame(tFWUpdateState fwUpdateState);

    // The terminal is a window of its own, titled after the frame; hiding it deletes it.
    void showTerminal();
    void hideTerminal();
    bool isTerminalVisible() const;

    cComThread mComThread;
    QString mHWLocation;
    QPointer<FrmSelectNetwork> mNetworkDialog;
    QPointer<FrmSetSSID> mSSIDDialog;
    int mHWId = -1;
    int mToolHead = 0;
    Ui::FramePrinter* mUi = nullptr; // not owned
    QByteArray mFWContainer;
    QString mDataDir;

    // Status kept by update().
    int mTempHead1 = 0, mTempHead2 = 0, mTempBed = 0; // degrees; 0 unknown
    bool mTempSeen = false;
    QString mModelName;
    QElapsedTimer mTickTimer;
    float mStatusClock = 0; // seconds towards the next status query
    bool mWasOnline = false;
    int mSeenOpenCount = 0; // the link's open count when the printer was last seen online
    bool mLedBlink = false;
    int mTickCount = 0;
    int mBlinkPhase = 0;
    cReplyLines mReplyLines;

public Q_SLOTS:
    void updateExtrudeRetract();
    // The firmware update through the boot loader: a container from the firmware server ("/Brakkon.firmware")
    // or the one loaded; checked before anything is sent, then the printer is told to clear itself.
    void bUpdateOrvexFirmWare();
    // The network module's update: the image from the firmware server ("/ESP8266.firmware"), saved in
    // mDataDir as "ESP8266.firmware" and flashed by updateESP8266 through the printer's port.
    void bUpdateESP8266Firmware();
    void bClose();
    void bLoad();
    void bPlayPause();
    void bStop();
    void bMotorOff();
    void bHomeXY();
    void bHomeZ();
    void bToolHead();
    void bViewProgress();
    // The WiFi module's network: asks the module to scan ("M7002") and keeps a chooser for its list.
    void bSelectWifi();
    // The WiFi module's network name, from a pop-up that keeps the last name.
    void bSetSSID();
    // Programs one board with the loaded container: the display board for a printer on its own interface,
    // else the main board on the boot loader's port.
    void bInstallFW();
    void updateESP8266();
    // "Specify Orvex firmware file": a valid container becomes the loaded one; nothing is sent.
    void bLoadCustomFirmware();
    void onStateChanged(const QString& text, int maximum, int value);
    void onDownloadProgress(qlonglong received, qlonglong total);
    // Reconnecting and playing again also answer what the printer said when it stopped (its error or
    // restart): the frame stops showing it.
    void bReconnect();
    void bSetZ();
    void bFan();
    void bThermo();
    void bTweak();
    void bTerminal();

private:
    void handleReplyLine(const QString& line);
    QString stateText();
    void refreshFrame(bool isOnline, float total, float done);
    void buildFirmwareMenus();
    // The steps of the firmware-update states that need no user action, before and after the replies.
    void updateStepsBeforeReplies();
    void updateStepsAfterReplies();
    // The start of both updates: refused while a print runs, else the state back to 0 and, for a printer on
    // its own interface, up to 10 s for it to come online. False when refused or when the printer went.
    bool startUpdate();
    // Blocks while events run; empty on failure with the reason in *error.
    QByteArray downloadFirmware(const QString& path, QString* error);
    void wifiStatus(int status);
    void wifiList(const QString& list);
    // Queues a line for the network module whose transcript shows `shown`. A text of the user's with a line
    // break would start a second command: refused with a message, and nothing is sent.
    bool queueModuleLine(const QStringList& texts, const QString& line, const QString& shown);
    void showStateNow(const QString& text); // lState, repainted at once
    void runThermo(QWidget* anchor); // the temperatures and fans pop-up, unless one is open
};

// The module's join line: "M7001 \"<name>,<password>\"", the password masked ("********") when asked.
QString wifiJoinLine(const QString& name, const QString& password, bool masked = false);

// "Offline", "Error: <text>", "Online" or "Online, busy"; read under the connection's lock.
QString connectionText(cAbstractCom& com);
// "<b>" + the model name, or the default name of the printer type, + "</b> on " + the port name.
QString frameTitle(cAbstractPrinter& printer, const QString& modelName);
// A model name as the title label shows it, in bold before the plain text `after`: elided ("…") to the room
// the label has, escaped for rich text. The name comes from the printer: however long, it must not widen
// the window, so the label takes the width the frame gives it and the name fits into that.
QString shownModelName(const QLabel* label, const QString& name, const QString& after);
// The state label keeps the width its short texts need ("Online, busy", "Disconnected"); a longer text, an
// error message, is cut rather than widening the frame, and is read whole in its tool tip.
void fitStateLabel(QLabel* label);
// The fan button's text of a fan value 0..255: "OFF", "1%".."99%", "MAX".
QString fanText(int value);
