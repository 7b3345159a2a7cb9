#pragma once
// The host's main window: a column of printer frames whose height the window always follows, and the four
// timers that drive everything periodic in the host on the GUI thread (each printer's status step, closing
// printers, the reconciliation of the printer list with the ports present, the always-on-top choice,
// messages from other programs, keeping the computer awake).

#include "host/app/cprinters.h"
#include "host/app/sleepinhibitor.h"
#include "host/comm/cusbprinter.h"
#include "host/comm/stopwait.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QCloseEvent;
class QMessageBox;
class QFrame;
class QLabel;
class QTimer;
class QUdpSocket;
class UsbDeviceWatch;
class QVBoxLayout;
namespace Ui {
class FrmMain;
}

// "Pellund 1.13 x64 #<build number>  " (two trailing blanks).
QString sProgramTitle();

// Adds a tick's seconds to the keep-awake clock; true once per 5 s step. A clock that fell behind by
// more than one step starts over instead of firing a burst.
bool awakeStepDue(float& seconds, float dt);

class FrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit FrmMain(QWidget* parent = nullptr);
    ~FrmMain() override;

    static QTimer* newTimer(QObject* parent, const QString& name, int ms);

    bool anyPrinting();
    void preventSleep();
    void saveIni();
    void refreshSizeNow();
    void refreshSize() { mRefreshSize = true; }

    bool isOrvex(const QString& name) const { return mPrinters.isOrvex(name); }
    bool isTarnUpdate(const QString& name) const { return mPrinters.isTarnUpdate(name); }
    bool isTarn(const QString& name) const { return mPrinters.isTarn(name); }
    int PrinterTypeOf(const QString& name) const { return mPrinters.PrinterTypeOf(name); }
    QString hwLocationOf(const QString& name) const;
    // Four parts split at ".", each below 256; a part that is not a number reads as 0.
    static bool validIP(const QString& text);
    // The system's serial ports of the chosen kinds (printer, boot loader, any other), in enumeration order,
    // then every discovered network address.
    QStringList getPortList(bool printers, bool bootLoaders, bool others, bool notBusyOnly) const;

    cAbstractPrinter* printer(const QString& name) const { return mPrinters.byPortName(name); }
    cAbstractPrinter* printerByLocation(const QString& location) const { return mPrinters.printerByLocation(location); }
    QList<cAbstractPrinter*> availablePrinters() const { return mPrinters.availablePrinters(); }
    QStringList availablePrinterPortNames() const { return mPrinters.availablePrinterPortNames(); }
    bool closedByUser(const QString& name) const { return mPrinters.closedByUser(name); }

    // A USB device came or went: rebuilds the USB table and asks the tick for a reconciliation when the
    // printer or boot-loader ports changed. The first call also restores the hand-added ports and queues the
    // command line's file.
    void usbDeviceEvent();
    // The printer on a port or address, made with its frame when there is none; null for an empty name and
    // for a name that can have no printer.
    cAbstractPrinter* findAddPrinter(const QString& name);
    void closePrinter(cAbstractPrinter* printer);
    void clearTempGCodeFiles();
    // Gives a G-code file to the only available printer or to the one the user picks; a hand-over file
    // that no printer takes is deleted. Nothing waits in here: the boxes and the choice are answered later.
    void openFile(const QString& path);
    // Why no printer takes a file: none at all, or the ones that are busy printing or updating.
    QString noAvailablePrinterText() const;

    // The firmware versions the firmware server offers, into OXFWVerOnServer ("/version") and
    // OXVFWVerOnServer ("/version.oxv"): a task on the global pool, never two at a time. Without a server
    // both are 0 and nothing is asked.
    void initiateGetLatestFWVer();
    // The check's body, on a pool thread, against the server's address.
    static void _getLatestFWVer(const QString& server);
    // The leading decimal digits of the resource (at most 4 KiB are taken); empty on any failure.
    static QByteArray downloadVersionFile(const QString& url);

    Ui::FrmMain* ui;
    QList<QTimer*> mTimers;
    QVBoxLayout* mFramesLayout = nullptr;
    QLabel* mNoPrintersLabel = nullptr;
    bool mFirstTickDone = false;
    QFuture<void> mFWVerFuture;
    QElapsedTimer mAwakeClock;
    float mAwakeSeconds = 0;
    int mPreventSleepCount = 0; // keep-awake steps taken, for the log and the tests
    SleepInhibitor mSleepInhibitor;

    // The printers and their port bookkeeping, which the add-printer dialog reads too.
    cPrinters mPrinters;
    UsbDeviceWatch* mUsbWatch = nullptr;
    QUdpSocket* mUDPSocket = nullptr;
    bool mAddDialogOpen = false;
    bool mUpdatePending = false;
    bool mRefreshSize = false;
    bool mUSBStarted = false;

    // Quitting while USB printers print: their stops' lines go out before the program ends. A printer that
    // has not taken them within the wait (it holds a line) is named in a box that asks whether to quit all the
    // same; after a signal nobody may be there to answer, and the log names it instead.
    StopWait* mQuitWait = nullptr;
    QPointer<QMessageBox> mQuitBox;
    bool mQuitting = false; // waiting for the stops, or for the user's answer
    bool mQuitReady = false; // the next close ends the program
    bool mQuitBySignal = false;

    // SIGTERM, SIGINT or SIGHUP (a logout, a shutdown, Ctrl+C): the host ends as the quit's Yes ends it, with
    // no question and no box; endRequested follows once the printers took their stops' lines or the wait is
    // over. Further signals meanwhile change nothing: the wait is bounded. A firmware update under way (a board
    // being programmed, a module's flasher, the end of the module's pass-through) is let finish first, as a quit
    // waits for it; the log says so.
    void quitOnSignal(int signal);

Q_SIGNALS:
    // The host is done after a signal: the event loop may end (the program's entry point connects it).
    void endRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

public Q_SLOTS:
    void resizeEvent(QResizeEvent* event) override;
    void startup();
    void on_Timer_timeout();
    void on_TimerRapid_timeout();
    void on_TimerFiveSec_timeout();
    void on_TimerMinute_timeout();
    void on_actionAbout_triggered();
    void on_actionAddPrinterManually_triggered();
    // Discovery of network printers: the query goes to the host settings "DiscoveryAddress" (255.255.255.255)
    // and "DiscoveryPort" (80); every answer that names a printer enters its sender's address in
    // mWifiOrvexs, and the reconciliation makes its printer unless the user closed it.
    void on_actionDetectOrvexs_triggered();
    void detectWifiOrvexs();
    void on_mUDPSocketReadyRead();
    // The reconciliation pass: printers for present ports, rebinding on the same USB location, reconnecting,
    // and "Disconnected" for printers whose port is gone. It never closes a printer.
    void updateOrvexs();
    void processCommandLine();

private:
    // Every USB print ended as Stop ends it, every USB printer heated by hand sent the same heater and fan lines,
    // and the wait for their lines started; false when there is none to wait for.
    bool stopUsbPrints();
    // The end after a signal, once no update holds it: the printers' stops, then endRequested.
    void endOnSignal();
    void quitStopsTaken(const StopOutcome& outcome); // the stops a quit waited for are taken, or the wait is over
    void shutDown(); // the form state stored, the timers stopped, the hand-over files gone
    void finishClose(QCloseEvent* event); // shutDown and the printers gone
    void logWrite(const QString& fileName, const QByteArray& data); // discovery's log hook: writes nothing
    cAbstractPrinter* addUSBPrinter(const QString& name);
    cAbstractPrinter* addNetworkPrinter(const QString& address);
    void placeFrame(cAbstractPrinter* printer, QFrame* frame);
    // The printer joins the list with a frame of the given form, bound by the printer's setUI.
    template <class Form, class Printer> Printer* addWithFrame(Printer* printer);
    void handleMessages();
    void refuseFile(const QString& path);
    void giveFile(cAbstractPrinter* printer, const QString& path);
};
