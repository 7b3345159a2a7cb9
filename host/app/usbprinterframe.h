#pragma once
// The frame of a USB printer in the main window: it watches the printer's session (cUSBPrinter), shows its
// state, panels and messages on the form Ui::FramePrinter, and sends the user's actions back. The dialogs and
// message boxes of a USB printer live here.
//
// The frame is the printer's child, so it goes with the printer; the form and its frame widget belong to the
// main window, which drops the form (mUi null) before it deletes them.

#include "host/app/printerframe.h"
#include "host/comm/cusbprinter.h"
#include "host/comm/stopwait.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QFrame;
class QMessageBox;
class QWidget;
class FrmSelectNetwork;
class FrmSetSSID;
namespace Ui {
class FramePrinter;
}

class UsbPrinterFrame : public QObject, public PrinterFrame
{
    Q_OBJECT
public:
    // Binds the form: its buttons act on the printer, and the printer's changes show on it.
    UsbPrinterFrame(cUSBPrinter* printer, Ui::FramePrinter* form, QFrame* frame);
    ~UsbPrinterFrame() override;

    // The frame of a USB printer; null when it has none.
    static UsbPrinterFrame* of(cAbstractPrinter* printer);
    // The printers, as their frames name them ("Tessa on ttyACM0"), whose update a quit waits for: a board being
    // programmed or a module's flasher running (the firmware button is off meanwhile); with moduleEnd a module
    // update from its download until the printer's pass-through has been ended or given up (each step bounded: the
    // download, the pass-through lines, the flasher's time-out, cUSBPrinter::mModuleBackWaitMs).
    static QStringList updatingNames(const QList<cAbstractPrinter*>& printers, bool moduleEnd);

    cUSBPrinter* printer() const { return mPrinter; }
    // Everything an online tick shows: title, state, load and play, time, Z, temperatures, fan, buttons.
    void refreshFrame();
    // Shows the panel of a firmware-update state (None and any unknown state: the normal controls).
    void enableFrame(tFWUpdateState fwUpdateState);
    void setLed(const QString& color);

    // The terminal is a window of its own, titled after the frame; hiding it deletes it.
    void showTerminal();
    void hideTerminal();
    bool isTerminalVisible() const;

    Ui::FramePrinter* mUi = nullptr; // not owned
    QPointer<FrmSelectNetwork> mNetworkDialog;
    QPointer<FrmSetSSID> mSSIDDialog;
    int mTickCount = 0;
    int mBlinkPhase = 0;

public Q_SLOTS:
    void updateExtrudeRetract();
    void bClose();
    // During a print (playing or paused) it asks first, Cancel the default, and says what becomes of the print.
    void bReconnect();
    void bLoad();
    // Over a printer whose X or Y has not been homed since it restarted it asks first, Cancel the default: the head
    // is raised before the home.
    void bHomeXY();
    void bHomeZ();
    void bToolHead();
    void bSetZ();
    void bFan();
    void bThermo();
    void bTweak();
    void bTerminal();
    // The WiFi module's network: asks the module to scan and keeps a chooser for its list.
    void bSelectWifi();
    // The WiFi module's network name, from a pop-up that keeps the last name.
    void bSetSSID();
    // "Specify Orvex firmware file": the chosen file goes to the printer, which checks it.
    void bLoadCustomFirmware();

private:
    void buildFirmwareMenus();
    // Play over a printer that restarted during a print: the question, Cancel the default; its other answer
    // starts the program from its first line.
    void askStartOver(const QString& question);
    void showState(const QString& text, const QString& brief); // text and tool tip
    void showStateNow(const QString& text); // repainted at once
    void showTranscript(const QByteArray& text);
    void showProgress(const QString& text, int maximum, int value);
    void showDownloadProgress(qlonglong received, qlonglong total);
    void showModuleResult(bool ok, const QString& text, const QString& log);
    void runNetworkChooser(const QString& list);
    void runThermo(QWidget* anchor); // the temperatures and fans pop-up, unless one is open
    // The stop that closing a printing printer sent was taken, or the wait is over (the printers named).
    void closeStopTaken(const StopOutcome& outcome);

    StopWait mCloseWait;
    QPointer<QMessageBox> mCloseBox;

    cUSBPrinter* mPrinter; // the parent
};
