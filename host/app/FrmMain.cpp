#include "host/app/FrmMain.h"

#include "common/cmdline.h"
#include "common/filedownloader.h"
#include "common/guihelpers.h"
#include "common/ipc.h"
#include "common/signalstack.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "host/app/FrmAbout.h"
#include "host/app/FrmAddPrinter.h"
#include "host/app/FrmTweak.h"
#include "host/app/applog.h"
#include "host/app/usbprinterframe.h"
#include "host/app/wifiprinterframe.h"
#include "host/comm/fwserver.h"
#include "host/comm/slicerfiles.h"
#include "host/comm/usbdevices.h"
#include "host/comm/wifireplies.h"
#include "ui_FramePrinter.h"
#include "ui_FrameWifiPrinter.h"
#include "ui_FrmMain.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTimer>
#include <QUdpSocket>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <utility>

namespace {

constexpr uint16_t kOrvexVendor = 0x04D8, kOrvexProduct = 0x000A;
constexpr uint16_t kBootVendor = 0x03EB, kBootProduct = 0x6124;

// Whether the window was maximised when a tick last saw it not minimised: "focus" restores it so.
bool wasMaximized = false;

const char kNoPrintersText[]
    = "<font color=#EF0><b><br>No printers specified.</b><br><br><font color=white>You can plug in a "
      "<b>Orvex</b> or detect <b>WiFi enabled Orvex</b> by pressing <b>Ctrl+R</b><br /> or add printers "
      "manually by pressing <b>Ctrl+A</b>.<br>";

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
    if (auto* usb = UsbPrinterFrame::of(p)) {
        delete usb->mUi;
        usb->mUi = nullptr;
    } else if (auto* wifi = WifiPrinterFrame::of(p)) {
        delete wifi->ui;
        wifi->ui = nullptr;
    }
}

// Each printer kind binds its frame form its own way.
void bindForm(cUSBPrinter* printer, Ui::FramePrinter* form, QFrame* frame)
{
    new UsbPrinterFrame(printer, form, frame);
}
void bindForm(cWifiPrinter* printer, Ui::FrameWifiPrinter* form, QFrame* frame)
{
    new WifiPrinterFrame(printer, form, frame);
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

    // Never bound by hand: the first query binds it, and the answers come back to that port.
    mUDPSocket = new QUdpSocket(this);
    connect(mUDPSocket, &QUdpSocket::readyRead, this, &FrmMain::on_mUDPSocketReadyRead);

    mUsbWatch = new UsbDeviceWatch(this);
    connect(mUsbWatch, &UsbDeviceWatch::changed, this, &FrmMain::usbDeviceEvent);
    usbDeviceEvent();

    ui->statusBar->hide();
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    ui->centralWidget->layout()->setContentsMargins(0, 0, 0, 0);
    ui->centralWidget->layout()->setSpacing(0);
    iniReadFormPos(*this);
    ui->action_Always_on_top->setChecked(iniRead("AlwaysOnTop", 0) != 0);
    for (QTimer* t : mTimers)
        t->start();
    mQuitWait = new StopWait(this);
    connect(mQuitWait, &StopWait::finished, this, &FrmMain::quitStopsTaken);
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

void FrmMain::usbDeviceEvent()
{
    fwUSBDeviceEvent();
    if (!mUSBStarted) {
        mUSBStarted = true;
        mPrinters.mOrvexPorts = fwGetPorts(kOrvexVendor, kOrvexProduct);
        mPrinters.mUpdatePorts = fwGetPorts(kBootVendor, kBootProduct);
        mUpdatePending = true;
        for (const QString& name : iniRead("nonOrvexPortNames", QString()).split('\t'))
            findAddPrinter(name);
        QTimer::singleShot(500, this, &FrmMain::processCommandLine);
    }
    // While the add-printer dialog runs, its own list follows the ports; printers are made when it closes.
    auto follow = [this](QSet<QString>& ports, uint16_t vendor, uint16_t product) {
        const QSet<QString> now = fwGetPorts(vendor, product);
        if (now == ports)
            return;
        ports = now;
        if (!mAddDialogOpen)
            mUpdatePending = true;
    };
    follow(mPrinters.mOrvexPorts, kOrvexVendor, kOrvexProduct);
    follow(mPrinters.mUpdatePorts, kBootVendor, kBootProduct);
}

void FrmMain::processCommandLine()
{
    const QString path = paramStr(1, "");
    if (!path.isEmpty())
        openFile(path);
}

void FrmMain::initiateGetLatestFWVer()
{
    if (mFWVerFuture.isRunning())
        return;
    // Read here: the settings belong to this thread.
    const QString server = firmwareServerAddress();
    if (server.isEmpty()) {
        OXFWVerOnServer = 0;
        OXVFWVerOnServer = 0;
        return;
    }
    mFWVerFuture = QtConcurrent::run(&FrmMain::_getLatestFWVer, server);
}

void FrmMain::_getLatestFWVer(const QString& server)
{
    // On a pool thread, which has no signal stack of its own for the fault handler.
    const ThreadSignalStack signalStack;
    OXFWVerOnServer = downloadVersionFile(server + "/version").toInt();
    OXVFWVerOnServer = downloadVersionFile(server + "/version.oxv").toInt();
    qCDebug(lcApp) << "firmware versions on the server" << OXFWVerOnServer.load() << OXVFWVerOnServer.load();
}

QByteArray FrmMain::downloadVersionFile(const QString& url)
{
    qCDebug(lcApp) << "getting fw version from server";
    const QByteArray bytes = downloadFile(url, kMaxVersionFileBytes);
    int digits = 0;
    while (digits < bytes.size() && bytes[digits] >= '0' && bytes[digits] <= '9')
        ++digits;
    return bytes.left(digits);
}

void FrmMain::startup() { initiateGetLatestFWVer(); }

void FrmMain::refreshSizeNow() { resize(width(), 10); }

void FrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The user may change the width only: the height snaps back to what the frames need.
    refreshSizeNow();
}

bool FrmMain::nativeEvent(const QByteArray&, void*, long*) { return false; }

QString FrmMain::hwLocationOf(const QString& name) const { return fwGetPortLocation(name); }

bool FrmMain::validIP(const QString& text)
{
    const QStringList parts = text.split('.');
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        // Only digits make a number; anything else reads as 0. A number too long to convert is no byte
        // either, so it is refused rather than read as 0.
        bool digits = !part.isEmpty();
        for (const QChar c : part)
            digits = digits && c >= '0' && c <= '9';
        if (!digits)
            continue;
        bool ok = false;
        const qulonglong value = part.toULongLong(&ok, 10);
        if (!ok || value >= 256)
            return false;
    }
    return true;
}

QStringList FrmMain::getPortList(bool printers, bool bootLoaders, bool others, bool notBusyOnly) const
{
    QStringList names;
    for (const SerialPortEntry& port : listSerialPorts()) {
        if (notBusyOnly && serialPortBusy(port.portName))
            continue;
        const int kind = PrinterTypeOf(port.portName);
        if ((kind == 1 && printers) || (kind == 2 && bootLoaders) || (kind == 0 && others))
            names << port.portName;
    }
    QStringList addresses(mPrinters.mWifiOrvexs.begin(), mPrinters.mWifiOrvexs.end());
    addresses.sort();
    return names + addresses;
}

void FrmMain::updateOrvexs()
{
    const QStringList printerPorts = getPortList(true, false, false, false);
    const QStringList bootPorts = getPortList(false, true, false, false);
    qCDebug(lcApp) << "updateOrvexs printers" << printerPorts << "boot loaders" << bootPorts << "closed"
                   << mPrinters.mClosedPorts;
    QList<cAbstractPrinter*> handled;

    // A printer that re-enumerated on the same physical USB port (into or out of its boot loader) keeps its
    // object, frame and state. Binding rewinds the program, so only a printer whose port changed is bound
    // again: a print in progress runs on through any number of passes.
    for (const QString& name : printerPorts + bootPorts) {
        if (closedByUser(name))
            continue;
        const QString location = hwLocationOf(name);
        auto* usb = qobject_cast<cUSBPrinter*>(printerByLocation(location));
        if (!usb || (usb->mPrinterType != 1 && usb->mPrinterType != 2))
            continue;
        qCDebug(lcApp) << "port" << name << "at" << location << "belongs to" << usb->portName();
        const bool orvex = isOrvex(name);
        const int type = orvex ? 1 : 2;
        if (usb->portName() != name || usb->mPrinterType != type) {
            usb->initialize(type, name, short(orvex ? kOrvexVendor : kBootVendor),
                short(orvex ? kOrvexProduct : kBootProduct), location);
            mRefreshSize = true;
        }
        handled << usb;
    }

    // The printer on each port that is not closed, made when there is none.
    auto forEachPrinter = [&](const QStringList& ports, const std::function<void(cAbstractPrinter*)>& step) {
        for (const QString& name : ports) {
            cAbstractPrinter* p = closedByUser(name) ? nullptr : findAddPrinter(name);
            if (!p)
                continue;
            handled << p;
            step(p);
        }
    };
    forEachPrinter(printerPorts, [](cAbstractPrinter* p) {
        const tComState state = p->comState();
        qCDebug(lcApp) << "printer" << p->portName() << "state" << int(state) << "update" << int(p->mFWUpdateState);
        if (!p->fwUpdating() && (state == tComState::Offline || state == tComState::Error))
            p->reconnect();
    });
    forEachPrinter(bootPorts, [](cAbstractPrinter* p) { p->mCloseRequested = false; });

    for (cAbstractPrinter* p : mPrinters) {
        if (handled.contains(p) || p->mPrinterType != 1)
            continue;
        cAbstractCom* com = p->getCom();
        QMutexLocker lock(&com->mMutex);
        com->mComState = tComState::Error;
        com->mErrorText = "Disconnected";
    }
}

cAbstractPrinter* FrmMain::findAddPrinter(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    if (cAbstractPrinter* existing = printer(name))
        return existing;
    // Four digit groups anywhere make an address; the second and third separators take any character.
    static const QRegularExpression kAddress("\\d{1,3}\\.\\d{1,3}.\\d{1,3}.\\d{1,3}");
    if (kAddress.match(name).hasMatch())
        return addNetworkPrinter(name);
    return addUSBPrinter(name);
}

cAbstractPrinter* FrmMain::addUSBPrinter(const QString& name)
{
    const QString location = hwLocationOf(name);
    qCDebug(lcApp) << "adding new USB printer hw:" << location;
    const int type = PrinterTypeOf(name);
    const bool orvex = type == 1;
    auto* usb = new cUSBPrinter(type, name, short(orvex ? kOrvexVendor : kBootVendor),
        short(orvex ? kOrvexProduct : kBootProduct), location, this);
    return addWithFrame<Ui::FramePrinter>(usb);
}

template <class Form, class Printer> Printer* FrmMain::addWithFrame(Printer* printer)
{
    mPrinters << printer;
    auto* frame = new QFrame(ui->mCentralWidget);
    auto* form = new Form;
    form->setupUi(frame);
    placeFrame(printer, frame);
    bindForm(printer, form, frame);
    mRefreshSize = true;
    return printer;
}

cAbstractPrinter* FrmMain::addNetworkPrinter(const QString& address)
{
    if (!validIP(address))
        return nullptr;
    return addWithFrame<Ui::FrameWifiPrinter>(new cWifiPrinter(address, this));
}

void FrmMain::placeFrame(cAbstractPrinter*, QFrame* frame)
{
    frame->setGeometry(0, 10000, 1, 1);
    frame->adjustSize();
    mFramesLayout->addWidget(frame);
}

void FrmMain::closePrinter(cAbstractPrinter* p)
{
    if (!p || mPrinters.isEmpty())
        return;
    mPrinters.forget(p);
    dropFrameForm(p);
    if (PrinterFrame* frame = printerFrameOf(p)) {
        if (frame->mFrame)
            frame->mFrame->deleteLater();
        frame->bindFrame(*p, nullptr);
    }
    p->deleteLater();
    mRefreshSize = true;
}

void FrmMain::clearTempGCodeFiles()
{
    QDir dir(zyvaneDataPath());
    for (const QString& name : dir.entryList({"temp_*.gco"}, QDir::Files, QDir::Unsorted))
        QFile::remove(dir.filePath(name));
}

QString FrmMain::noAvailablePrinterText() const
{
    QStringList printing, updating;
    for (cAbstractPrinter* p : mPrinters) {
        if (closedByUser(p->portName()))
            continue;
        if (p->fwUpdating())
            updating << p->portName();
        else if (p->programInProgress())
            printing << p->portName();
    }
    if (printing.isEmpty() && updating.isEmpty())
        return "No available printer to load that GCode.";
    // Printers there are: the user is told why none takes the file, so as not to look for a fault.
    auto which = [](const QStringList& names, const QString& one, const QString& several) {
        return names.size() == 1 ? "The printer on " + names.first() + " " + one
                                 : "The printers on " + names.join(", ") + " " + several;
    };
    QStringList why;
    if (!printing.isEmpty())
        why << which(printing, "is busy printing.", "are busy printing.");
    if (!updating.isEmpty())
        why << which(updating, "is updating its firmware.", "are updating their firmware.");
    return "No printer can load that GCode now. " + why.join(' ');
}

void FrmMain::openFile(const QString& path)
{
    if (path.isEmpty())
        return;
    qCDebug(lcApp) << "open" << path;
    // Reached from the tick: nothing here waits for the user, or every printer's status step would wait with it.
    const QList<cAbstractPrinter*> list = availablePrinters();
    if (list.isEmpty()) {
        refuseFile(path);
        return;
    }
    if (list.size() == 1) {
        giveFile(list.first(), path);
        return;
    }
    auto* dialog = new FrmAddPrinter(mPrinters, this, true);
    connect(dialog, &QDialog::finished, this, [this, dialog, path](int result) {
        dialog->deleteLater();
        cAbstractPrinter* chosen = result == QDialog::Accepted ? printer(dialog->currentPortName()) : nullptr;
        if (!chosen) {
            deleteTempGCodeFile(path);
            return;
        }
        // The printers went on while the user chose: the one chosen may have started a print meanwhile.
        if (!availablePrinters().contains(chosen)) {
            refuseFile(path);
            return;
        }
        giveFile(chosen, path);
    });
    dialog->open();
}

void FrmMain::refuseFile(const QString& path)
{
    openMessageBox(new QMessageBox(QMessageBox::Warning, "", noAvailablePrinterText(), QMessageBox::Ok, this));
    deleteTempGCodeFile(path);
}

void FrmMain::giveFile(cAbstractPrinter* p, const QString& path)
{
    // The printer owns the file from now on; a hand-over file it refused (it told why) is taken by nobody.
    if (auto* usb = qobject_cast<cUSBPrinter*>(p)) {
        bool loaded = false;
        try {
            loaded = usb->loadGCodeFile(path);
        } catch (const QString& error) {
            // A file gone or unreadable since it was named: said as the Load button says it, and the program
            // loaded before stays. Reached from the tick, so the box is left open and the tick goes on.
            openMessageBox(new QMessageBox(QMessageBox::Critical, "", error, QMessageBox::Ok, this));
        }
        if (!loaded && path != usb->mProgramFile)
            deleteTempGCodeFile(path);
        return;
    }
    // A network printer takes files through the upload button of its frame; the file stays for that (closing
    // the host deletes a hand-over file).
    openMessageBox(new QMessageBox(QMessageBox::Information, "",
        "The GCode was not sent to the network printer " + p->portName()
            + ". To print it, upload it with the upload button of the printer's frame and choose the file:\n"
            + QDir::toNativeSeparators(path),
        QMessageBox::Ok, this));
}

bool FrmMain::anyPrinting()
{
    for (cAbstractPrinter* p : mPrinters)
        if (p->online() && p->mPlayState != tPlayState::Stopped)
            return true;
    return false;
}

void FrmMain::preventSleep()
{
    qCDebug(lcApp) << "prevent sleep";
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
    if (mUpdatePending) {
        mUpdatePending = false;
        updateOrvexs();
    }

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
            qCDebug(lcApp) << __FILE__ << __LINE__ << "printer step failed" << i;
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

void FrmMain::on_actionDetectOrvexs_triggered()
{
    mPrinters.mClosedPorts.clear();
    updateOrvexs();
    detectWifiOrvexs();
}

void FrmMain::detectWifiOrvexs()
{
    const QHostAddress target(iniRead("DiscoveryAddress", QString("255.255.255.255")));
    const int port = iniRead("DiscoveryPort", 80);
    // No retry and no time-out: answers are taken whenever they come.
    mUDPSocket->writeDatagram(
        kDiscoveryQuery, qint64(qstrlen(kDiscoveryQuery)), target, quint16(port > 0 && port < 65536 ? port : 80));
}

void FrmMain::on_mUDPSocketReadyRead()
{
    qCDebug(lcApp) << "udp socket ready read";
    auto* socket = qobject_cast<QUdpSocket*>(sender());
    if (!socket)
        socket = mUDPSocket;
    if (!socket) {
        logWrite("udplog.txt", "NO SOCKET!!!");
    } else {
        while (socket->hasPendingDatagrams()) {
            QHostAddress from;
            QByteArray payload(int(qMax<qint64>(socket->pendingDatagramSize(), 0)), '\0');
            const qint64 n = socket->readDatagram(payload.data(), payload.size(), &from);
            payload.truncate(int(qMax<qint64>(n, 0)));
            payload = payload.trimmed();
            // The socket takes IPv4 and IPv6 alike: an IPv4 sender arrives mapped into IPv6.
            bool v4 = false;
            const quint32 ipv4 = from.toIPv4Address(&v4);
            const QString address = v4 ? QHostAddress(ipv4).toString() : from.toString();
            qCDebug(lcApp) << "got datagram:" << payload;
            logWrite("udplog.txt", "Got " + payload + " from " + address.toUtf8() + "\r\n");
            switch (judgeDiscoveryDatagram(payload)) {
            case DiscoveryReply::OwnQuery:
                qCDebug(lcApp) << "ignoring #ORVEX?";
                break;
            case DiscoveryReply::Printer:
                qCDebug(lcApp) << "got response from Orvex!" << address;
                mPrinters.mWifiOrvexs.insert(address);
                qCDebug(lcApp) << "items" << mPrinters.mWifiOrvexs;
                break;
            case DiscoveryReply::Unknown:
                qCDebug(lcApp) << "Unknown response!";
                break;
            }
        }
    }
    updateOrvexs();
}

void FrmMain::logWrite(const QString&, const QByteArray&) { }

void FrmMain::on_actionAddPrinterManually_triggered()
{
    auto* dialog = new FrmAddPrinter(mPrinters, this, false);
    mAddDialogOpen = true;
    const int result = dialog->exec();
    mAddDialogOpen = false;
    if (result == QDialog::Accepted) {
        const QString name = dialog->currentPortName();
        mPrinters.mClosedPorts.removeAll(name);
        findAddPrinter(name);
    }
    dialog->deleteLater();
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
    if (mQuitReady) {
        finishClose(event);
        return;
    }
    // The stops of a quit already asked for are under way; the quit ends by itself.
    if (mQuitting) {
        event->ignore();
        return;
    }
    if (const QStringList updating = UsbPrinterFrame::updatingNames(mPrinters, false); !updating.isEmpty()) {
        QMessageBox box(QMessageBox::Information, "Closing Pellund",
            updating.size() == 1 ? updating[0] + " is updating its firmware. Please wait until it's finished."
                                 : updating.join(", ") + " are updating their firmware. Please wait until they're "
                                                         "finished.",
            QMessageBox::Ok, this);
        runMessageBox(box);
        event->ignore();
        return;
    }
    // A printer cleared for its update and waiting for its power cycle (or its restart) has no program: quitting
    // leaves it so, and the user must know how to finish.
    int cleared = 0;
    for (cAbstractPrinter* p : mPrinters)
        cleared += p->mFWUpdateState == tFWUpdateState::SwitchOff || p->mFWUpdateState == tFWUpdateState::SwitchOn
            || p->mFWUpdateState == tFWUpdateState::WaitingForPrinter;
    if (cleared > 0) {
        QMessageBox box(QMessageBox::Warning, "Closing Pellund",
            "An Orvex is in the middle of its firmware update: it has no program now. To finish, start Pellund "
            "again, load the firmware if you loaded it from a file, and choose the update from the printer's "
            "panel.\n\nQuit anyway?",
            QMessageBox::Yes | QMessageBox::Cancel, this);
        box.setDefaultButton(QMessageBox::Cancel);
        if (runMessageBox(box) != box.button(QMessageBox::Yes)) {
            event->ignore();
            return;
        }
    }
    if (!WifiPrinterFrame::quitMayLeave(mPrinters, this)) {
        event->ignore();
        return;
    }
    const int n = mPrinters.ongoingPrintCount();
    if (n > 0) {
        const QString what = n == 1 ? QString("There is an ongoing print job.")
                                    : "There are " + QString::number(n) + " ongoing print jobs.";
        QMessageBox box(QMessageBox::Warning, "Closing Pellund", what + " Are you sure you want to quit?",
            QMessageBox::Yes | QMessageBox::Cancel, this);
        if (runMessageBox(box) != box.button(QMessageBox::Yes)) {
            event->ignore();
            return;
        }
    }
    // A USB printer prints only while the host streams to it: quitting ends its print as Stop does, and the
    // heaters and the fan go off before the host goes, or the printer would stay hot with no one to watch it.
    // A printer heated by hand with no print gets the same heater and fan lines. A network printer prints from
    // its own stick and goes on without the host. Stops the user pressed before are waited for too.
    if (!stopUsbPrints()) {
        finishClose(event);
        return;
    }
    event->ignore();
}

bool FrmMain::stopUsbPrints()
{
    QList<cUSBPrinter*> usb;
    for (cAbstractPrinter* p : mPrinters)
        if (auto* u = qobject_cast<cUSBPrinter*>(p))
            usb << u;
    if (!mQuitWait->stopAndWait(usb))
        return false;
    mQuitting = true;
    // Nothing may start a print while its host is going.
    ui->centralWidget->setEnabled(false);
    return true;
}

void FrmMain::quitOnSignal(int signal)
{
    qCInfo(lcApp) << "signal" << signal << "received";
    if (std::exchange(mQuitBySignal, true))
        return;
    // A quit that asks the user is answered by the signal: the host goes.
    delete mQuitBox;
    // As a quit waits for it: a board or module left half written, a printer left passing its bytes to its module.
    // Each update ends by itself within its own time-out.
    if (const QStringList updating = UsbPrinterFrame::updatingNames(mPrinters, true); !updating.isEmpty()) {
        qCWarning(lcApp).noquote() << QString("Signal %1 received during the firmware update of %2: the host ends once "
                                              "the update has finished.")
                                          .arg(signal)
                                          .arg(updating.join(", "));
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            if (!UsbPrinterFrame::updatingNames(mPrinters, true).isEmpty())
                return;
            poll->deleteLater();
            qCWarning(lcApp) << "The firmware update has finished: ending.";
            endOnSignal();
        });
        poll->start(100);
        return;
    }
    endOnSignal();
}

void FrmMain::endOnSignal()
{
    WifiPrinterFrame::logLeftByQuit(mPrinters);
    if (!stopUsbPrints())
        quitStopsTaken(StopOutcome());
}

void FrmMain::quitStopsTaken(const StopOutcome& outcome)
{
    if (mQuitBySignal) {
        if (!outcome.allTaken())
            qCWarning(lcApp).noquote() << outcome.text();
        // Deleting the printers waits for the end of the event loop: a signal may arrive under a box that
        // runs a loop of its own while a frame or a printer is on the stack.
        shutDown();
        hide();
        Q_EMIT endRequested();
        return;
    }
    if (outcome.allTaken()) {
        mQuitReady = true;
        close();
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, "Closing Pellund", outcome.text() + " Quit anyway?",
        QMessageBox::Yes | QMessageBox::Cancel, this);
    // Enter must not leave a printer hot.
    box->setDefaultButton(QMessageBox::Cancel);
    mQuitBox = box;
    openMessageBox(box, [this, box](QAbstractButton* clicked) {
        if (clicked == box->button(QMessageBox::Yes)) {
            mQuitReady = true;
            close();
            return;
        }
        // The host stays: the lines still queued go out once the printer takes them.
        mQuitting = false;
        ui->centralWidget->setEnabled(true);
    });
}

void FrmMain::shutDown()
{
    mQuitWait->cancel();
    saveIni();
    for (QTimer* t : mTimers) {
        qCDebug(lcApp) << "stopping" << t->objectName();
        t->stop();
        qCDebug(lcApp) << "stopped" << t->objectName();
    }
    mSleepInhibitor.release();
    clearTempGCodeFiles();
}

void FrmMain::finishClose(QCloseEvent* event)
{
    shutDown();
    const cPrinters printers = mPrinters;
    for (cAbstractPrinter* p : printers) {
        dropFrameForm(p);
        p->deleteLater();
    }
    mPrinters.clear();
    event->accept();
}
