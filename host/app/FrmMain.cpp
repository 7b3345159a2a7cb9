#include "host/app/FrmMain.h"

#include "common/guihelpers.h"
#include "common/ipc.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "host/app/FrmAbout.h"
#include "host/app/FrmTweak.h"
#include "host/app/cusbprinter.h"
#include "host/comm/slicerfiles.h"
#include "ui_FramePrinter.h"
#include "ui_FrameWifiPrinter.h"
#include "ui_FrmMain.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Whether the window was maximised when a tick last saw it not minimised: "focus" restores it so.
bool wasMaximized = false;

const char kNoPrintersText[]
    = "<font color=#EF0><b><br>No printers specified.</b><br><br><font color=white>You can plug in a "
      "<b>Orvex</b> or detect <b>WiFi enabled Orvex</b> by pressing <b>Ctrl+R</b><br /> or add printers "
      "manually by pressing <b>Ctrl+A</b>.<br>";

bool endsWithAny(const QString& name, const QSet<QString>& ports)
{
    for (const QString& port : ports)
        if (name.endsWith(port))
            return true;
    return false;
}

// "open " messages carry a path up to a zero byte, if one comes.
QString openMessagePath(const QByteArray& message)
{
    QByteArray path = message.mid(5);
    const int zero = path.indexOf('\0');
    if (zero >= 0)
        path.truncate(zero);
    return QString::fromUtf8(path);
}

// The frame form is the window's: the printer only borrows it, and may outlive it by a deferred deletion.
void dropFrameForm(cAbstractPrinter* p)
{
    if (auto* usb = qobject_cast<cUSBPrinter*>(p)) {
        delete usb->mUi;
        usb->mUi = nullptr;
    }
}

} // namespace

QString sProgramTitle() { return "Pellund 1.13 x64 #" + QString::number(buildNo()) + "  "; }

bool awakeStepDue(float& seconds, float dt)
{
    seconds += dt;
    if (!(seconds >= 5.0f)) {
        // A clock that jumped backwards or read nonsense must not stall the steps for good.
        if (!(seconds >= 0.0f))
            seconds = 0;
        return false;
    }
    seconds -= 5.0f;
    if (seconds >= 5.0f)
        seconds = 0;
    return true;
}

FrmMain::FrmMain(QWidget* parent)
    : QMainWindow(parent)
{
    mAwakeClock.start();
    // The timers exist before the form, so that its by-name connection reaches their slots.
    mTimers << newTimer(this, "Timer", 100) << newTimer(this, "TimerRapid", 30) << newTimer(this, "TimerFiveSec", 2400)
            << newTimer(this, "TimerMinute", 60000);
    ui = new Ui::FrmMain;
    ui->setupUi(this);
    setObjectName("FrmMain_Pellund");
    setWindowTitle(sProgramTitle());

    auto* newline = new QActionGroup(this);
    newline->setExclusive(true);
    newline->addAction(ui->actionWindows_style_newline);
    newline->addAction(ui->actionLinux_style_newline_character);
    ui->actionWindows_style_newline->setChecked(true);

    theSettings.saveToDefaultLocation("appPath", QCoreApplication::applicationDirPath());

    mFramesLayout = new QVBoxLayout(ui->mCentralWidget);
    mFramesLayout->setSpacing(8);
    mFramesLayout->setContentsMargins(4, 4, 4, 4);
    mNoPrintersLabel = new QLabel(kNoPrintersText);
    mNoPrintersLabel->setTextFormat(Qt::RichText);
    mNoPrintersLabel->setAlignment(Qt::AlignHCenter);
    mNoPrintersLabel->hide();
    mFramesLayout->addWidget(mNoPrintersLabel);

    usbDeviceEvent();

    ui->statusBar->hide();
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    ui->centralWidget->layout()->setContentsMargins(0, 0, 0, 0);
    ui->centralWidget->layout()->setSpacing(0);
    iniReadFormPos(*this);
    ui->action_Always_on_top->setChecked(iniRead("AlwaysOnTop", 0) != 0);
    for (QTimer* t : mTimers)
        t->start();
}

FrmMain::~FrmMain()
{
    for (QTimer* t : mTimers)
        t->stop();
    // Frames and forms go with the window; printers still listed are this window's to end.
    for (cAbstractPrinter* p : mPrinters) {
        dropFrameForm(p);
        delete p;
    }
    delete ui;
}

QTimer* FrmMain::newTimer(QObject* parent, const QString& name, int ms)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(ms);
    return timer;
}

// The first USB device event, as far as the host reads devices so far: the hand-added ports come back.
void FrmMain::usbDeviceEvent()
{
    if (mUSBStarted)
        return;
    mUSBStarted = true;
    mUpdatePending = true;
    for (const QString& name : iniRead("nonOrvexPortNames", QString()).split('\t'))
        findAddPrinter(name);
}

void FrmMain::initiateGetLatestFWVer() { qDebug() << "firmware version check not available"; }

void FrmMain::startup() { initiateGetLatestFWVer(); }

void FrmMain::refreshSizeNow() { resize(width(), 10); }

void FrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The user may change the width only: the height snaps back to what the frames need.
    refreshSizeNow();
}

bool FrmMain::nativeEvent(const QByteArray&, void*, long*) { return false; }

bool FrmMain::isOrvex(const QString& name) const { return endsWithAny(name, mOrvexPorts); }

bool FrmMain::isTarnUpdate(const QString& name) const { return endsWithAny(name, mUpdatePorts); }

int FrmMain::PrinterTypeOf(const QString& name) const { return isOrvex(name) ? 1 : isTarnUpdate(name) ? 2 : 0; }

cAbstractPrinter* FrmMain::findAddPrinter(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    if (cAbstractPrinter* existing = printer(name))
        return existing;
    static const QRegularExpression kAddress("\\d{1,3}\\.\\d{1,3}.\\d{1,3}.\\d{1,3}");
    if (kAddress.match(name).hasMatch())
        return nullptr;
    const QString location; // the USB registry that knows it comes with the printer list
    qDebug() << "adding new USB printer hw:" << location;
    const int type = PrinterTypeOf(name);
    const bool orvex = type == 1;
    auto* usb
        = new cUSBPrinter(type, name, short(orvex ? 0x04D8 : 0x03EB), short(orvex ? 0x000A : 0x6124), location, this);
    mPrinters << usb;
    auto* frame = new QFrame(ui->mCentralWidget);
    auto* form = new Ui::FramePrinter;
    form->setupUi(frame);
    frame->setGeometry(0, 10000, 1, 1);
    frame->adjustSize();
    mFramesLayout->addWidget(frame);
    usb->setUI(form, frame);
    mRefreshSize = true;
    return usb;
}

void FrmMain::closePrinter(cAbstractPrinter* p)
{
    if (!p || mPrinters.isEmpty())
        return;
    const QString name = p->portName();
    if (!mClosedPorts.contains(name)) {
        p->mCloseRequested = true;
        mClosedPorts << name;
    }
    dropFrameForm(p);
    if (p->mFrame)
        p->mFrame->deleteLater();
    p->mFrame = nullptr;
    mPrinters.removeAll(p);
    p->deleteLater();
    mRefreshSize = true;
}

void FrmMain::clearTempGCodeFiles()
{
    QDir dir(zyvaneDataPath());
    for (const QString& name : dir.entryList({"temp_*.gco"}, QDir::Files, QDir::Unsorted))
        QFile::remove(dir.filePath(name));
}

void FrmMain::openFile(const QString& path)
{
    // Handing a file to a printer comes with the printer list's choice of printer.
    qDebug() << "open" << path;
}

bool FrmMain::anyPrinting()
{
    for (cAbstractPrinter* p : mPrinters)
        if (p->online() && p->mPlayState != 0)
            return true;
    return false;
}

void FrmMain::preventSleep()
{
    qDebug() << "prevent sleep";
    ++mPreventSleepCount;
    mSleepInhibitor.hold();
}

void FrmMain::on_Timer_timeout()
{
    refreshSizeNow();
    if (!mFirstTickDone) {
        mFirstTickDone = true;
        initiateGetLatestFWVer();
    }
    if (mRefreshSize) {
        mRefreshSize = false;
        refreshSizeNow();
    }
    if (mUpdatePending)
        mUpdatePending = false; // the reconciliation comes with the USB device registry

    // From the last to the first: closing one must not skip another.
    for (int i = mPrinters.size() - 1; i >= 0; --i) {
        if (i >= mPrinters.size())
            continue;
        cAbstractPrinter* p = mPrinters[i];
        try {
            p->mPortPresent = isTarn(p->portName());
            p->update();
            if (p->mCloseRequested)
                closePrinter(p);
        } catch (...) {
            qDebug() << __FILE__ << __LINE__ << "printer step failed" << i;
        }
    }

    if (mUSBStarted) {
        const bool show = mPrinters.isEmpty();
        if (mNoPrintersLabel->isVisibleTo(this) != show) {
            mNoPrintersLabel->setVisible(show);
            mRefreshSize = true;
        }
    }

    const bool onTop = ui->action_Always_on_top->isChecked();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->objectName().startsWith("FrmTerminal"))
            setAlwaysOnTop(w, onTop);
    setAlwaysOnTop(this, onTop);

    if (!isMinimized())
        wasMaximized = isMaximized();
    handleMessages();

    const float dt = float(double(mAwakeClock.nsecsElapsed()) * 1e-9);
    mAwakeClock.restart();
    const bool printing = anyPrinting();
    if (awakeStepDue(mAwakeSeconds, dt) && printing)
        preventSleep();
    if (!printing)
        mSleepInhibitor.release();
}

void FrmMain::handleMessages()
{
    QByteArray message;
    while (ipc_getMessage(message)) {
        if ((message == "focus" || message == "open") && isMinimized()) {
            if (wasMaximized)
                showMaximized();
            else
                showNormal();
        }
        if (message.startsWith("open "))
            openFile(openMessagePath(message));
    }
}

void FrmMain::on_TimerRapid_timeout()
{
    const cPrinters printers = mPrinters;
    for (cAbstractPrinter* p : printers)
        p->updateRapid();
}

void FrmMain::on_TimerFiveSec_timeout() { }

void FrmMain::on_TimerMinute_timeout() { initiateGetLatestFWVer(); }

void FrmMain::on_actionAbout_triggered()
{
    FrmAbout about(sProgramTitle(), this);
    about.exec();
}

void FrmMain::saveIni()
{
    iniWriteFormPos(*this);
    iniWrite("AlwaysOnTop", ui->action_Always_on_top->isChecked() ? 1 : 0);
    QStringList handAdded;
    for (cAbstractPrinter* p : mPrinters)
        if (p->mPrinterType != 1 && p->mPrinterType != 2)
            handAdded << p->portName();
    iniWrite("nonOrvexPortNames", handAdded.join('\t'));
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    if (mPrinters.updatingCount() > 0) {
        QMessageBox box(QMessageBox::Information, "Closing Pellund",
            "There is a Orvex updating its firmware. Please wait until it's finished.", QMessageBox::Ok, this);
        runMessageBox(box);
        event->ignore();
        return;
    }
    const int n = mPrinters.ongoingPrintCount();
    if (n > 0) {
        const QString what = n == 1 ? QString("There is an ongoing print yob.")
                                    : "There are " + QString::number(n) + " ongoing print jobs.";
        QMessageBox box(QMessageBox::Warning, "Closing Pellund", what + " Are you sure you want to quit?",
            QMessageBox::Yes | QMessageBox::Cancel, this);
        if (runMessageBox(box) != box.button(QMessageBox::Yes)) {
            event->ignore();
            return;
        }
    }
    saveIni();
    for (QTimer* t : mTimers) {
        qDebug() << "stopping" << t->objectName();
        t->stop();
        qDebug() << "stopped" << t->objectName();
    }
    const cPrinters printers = mPrinters;
    for (cAbstractPrinter* p : printers) {
        dropFrameForm(p);
        p->deleteLater();
    }
    mPrinters.clear();
    mSleepInhibitor.release();
    clearTempGCodeFiles();
    event->accept();
}
