#pragma once
// The host's main window: a column of printer frames whose height the window always follows, and the four
// timers that drive everything periodic in the host on the GUI thread (each printer's status step, closing
// printers, the always-on-top choice, messages from other programs, keeping the computer awake).

#include "host/app/cprinters.h"
#include "host/app/sleepinhibitor.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QList>
#include <QMainWindow>
#include <QSet>
#include <QStringList>

class QLabel;
class QTimer;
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

    // Port names of present printers (serial interface) and boot loaders are matched by their ending.
    bool isOrvex(const QString& name) const;
    bool isTarnUpdate(const QString& name) const;
    bool isTarn(const QString& name) const { return isOrvex(name) || isTarnUpdate(name); }
    int PrinterTypeOf(const QString& name) const;

    cAbstractPrinter* printer(const QString& name) const { return mPrinters.byPortName(name); }
    // The printer on a serial port, made with its frame when there is none; null for an empty name or an
    // address (network printers come with their own discovery).
    cAbstractPrinter* findAddPrinter(const QString& name);
    void closePrinter(cAbstractPrinter* printer);
    void clearTempGCodeFiles();
    void openFile(const QString& path);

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

    cPrinters mPrinters;
    QStringList mClosedPorts;
    QSet<QString> mOrvexPorts;
    QSet<QString> mUpdatePorts;
    bool mUpdatePending = false;
    bool mRefreshSize = false;
    bool mUSBStarted = false;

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

private:
    void usbDeviceEvent();
    void initiateGetLatestFWVer();
    void handleMessages();
};
