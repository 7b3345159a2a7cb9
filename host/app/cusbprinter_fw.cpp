// The USB printer's firmware updates as its frame drives them: the printer's firmware through the boot
// loader (main board, then display board), and the firmware of its ESP8266 network module.
#include "host/app/cusbprinter.h"

#include "common/filedialogs.h"
#include "common/filedownloader.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "host/app/FrmTerminal.h"
#include "host/comm/FWGuardLines.h"
#include "host/comm/FWUpdater.h"
#include "host/comm/esp8266_fwupdater.h"
#include "host/comm/fwserver.h"
#include "host/comm/usbdevices.h"
#include "ui_FramePrinter.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// The limit is shared by both updates through startUpdate(). Running into it is no failure there:
// the update goes on with the printer still offline.
constexpr int kReconnectWaitMs = 10000;
// Gives update() time to return before bInstallFW() or updateESP8266() starts its own event loop.
constexpr int kStepDelayMs = 500;
// How long the success text of the display board stays up before the state falls back to None.
constexpr int kBackToMainMs = 1500;

void showBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    runMessageBox(box);
}

// Waits while events run, 15 ms a round, until done() or the printer is gone.
template <class Done> bool waitWhile(const QPointer<cUSBPrinter>& self, Done done)
{
    // The printer is tested before done() on each round, because processEvents() may delete it and
    // the callers' conditions reach into it or its locals.
    while (self && !done()) {
        QCoreApplication::processEvents();
        QThread::msleep(15);
    }
    // True says only that the printer still exists, not that the awaited thing succeeded. On false
    // the caller must return without touching a member.
    return !self.isNull();
}

} // namespace

// A result of true does not promise a connection: after the time limit it is true as well, so
// callers ask online() again before sending. A type 2 printer does not wait at all.
bool cUSBPrinter::startUpdate()
{
    if (programInProgress()) {
        QMessageBox box(QMessageBox::Information, "",
            "There's an ongoing print job. Stop it first If you want to update the firmware!", QMessageBox::Ok, mFrame);
        box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        runMessageBox(box);
        return false;
    }
    setFWUpdateState(tFWUpdateState::None);
    if (mPrinterType != 1)
        return true;
    QElapsedTimer waited;
    waited.start();
    return waitWhile(QPointer<cUSBPrinter>(this), [&] {
        qDebug() << "WAITING FOR UPDATE METHOD TO RECONNECT";
        return online() || waited.elapsed() >= kReconnectWaitMs;
    });
}

QByteArray cUSBPrinter::downloadFirmware(const QString& path, QString* error)
{
    const QString url = firmwareUrl(path);
    if (url.isEmpty()) {
        *error = noFirmwareServerText();
        return {};
    }
    // The downloader is a child of the printer, so it would stay until the printer goes if it were
    // not released below.
    auto* downloader = new FileDownloader(this);
    downloader->setMaxBytes(kMaxFirmwareBytes);
    connect(downloader, &FileDownloader::downloadProgress, this, &cUSBPrinter::onDownloadProgress);
    const QByteArray data = downloader->downloadFile(url);
    *error = downloader->errorText();
    downloader->deleteLater();
    return data;
}

// Only gets a valid container in place and sets the starting state. The programming itself follows
// from later update() calls, which move the state on and start bInstallFW().
void cUSBPrinter::bUpdateOrvexFirmWare()
{
    if (!startUpdate())
        return;
    QPointer<cUSBPrinter> self(this);
    QByteArray container = mFWContainer;
    // A container already held wins over the server, including one that an earlier run downloaded
    // and stored below.
    if (container.isEmpty()) {
        setFWUpdateState(tFWUpdateState::Downloading);
        enableFrame(mFWUpdateState);
        QString error;
        container = downloadFirmware("/Brakkon.firmware", &error);
        if (!self)
            return;
        // Checked before the printer is told anything: an invalid container would leave it cleared and
        // nothing to program.
        if (!container.isEmpty() && !FWUpdater(container).valid()) {
            // Emptying it sends a damaged download down the same exit as a failed one, with its
            // own reason.
            container.clear();
            error = "Crc error loading firmware";
        }
        if (container.isEmpty()) {
            showBox(QMessageBox::Critical, "Error", "Failed to download the latest firmware!\n" + error, nullptr);
            return;
        }
    } else if (!FWUpdater(container).valid()) {
        // Dropping the bad container makes the next attempt download one instead of failing on the
        // same bytes again.
        mFWContainer.clear();
        buildFirmwareMenus();
        showBox(QMessageBox::Critical, "", "This is not a valid Orvex firmware.", mFrame);
        return;
    }
    // Stored before the state advances, since bInstallFW() later programs from the member and not
    // from this local copy.
    mFWContainer = container;
    buildFirmwareMenus();
    setFWUpdateState(tFWUpdateState::ContainerReady);
    enableFrame(mFWUpdateState);
    // A type 2 printer is already at the boot loader's port, so it jumps to ReadyMain and skips
    // the switch-off and switch-on steps.
    if (mPrinterType == 1 && online())
        sendCmd(fwguard::kClearCommand);
    else if (mPrinterType == 2)
        setFWUpdateState(tFWUpdateState::ReadyMain);
}

void cUSBPrinter::bLoadCustomFirmware()
{
    const QString path = getOpenFileName(mUi ? mUi->frMain : nullptr, "Specify Orvex firmware file", "", "*.firmware",
        "oxfw", [](const QString&) { return QString(); });
    if (path.isEmpty())
        return;
    // A file larger than any container is not read at all.
    const QFileInfo info(devPath(path));
    QByteArray container;
    try {
        // An oversized file leaves the container empty and so ends in the "not a valid" message
        // below.
        if (info.size() <= kMaxFirmwareBytes)
            container = fileRead(path, true);
    } catch (const QString& error) {
        showBox(QMessageBox::Critical, "", error, mFrame);
        return;
    }
    if (container.isEmpty() || !FWUpdater(container).valid()) {
        showBox(QMessageBox::Critical, "", "This is not a valid Orvex firmware.", mFrame);
        return;
    }
    // Reached only with a valid container; every earlier exit keeps the one loaded before.
    mFWContainer = container;
    buildFirmwareMenus();
    showBox(QMessageBox::Information, "", "Firmware loaded successfuly.", mFrame);
}

void cUSBPrinter::bInstallFW()
{
    if (!mUi)
        return;
    // The updater holds a pointer to this local, so it must be declared first and thus outlive the
    // updater. The value reaches mHWId only after the main board succeeded.
    int hardwareId = mHWId;
    const bool display = mPrinterType == 1;
    const QString board = QString(display ? "LCD" : "Main") + " board";
    // The worker opens the port itself: the device the port name stands for.
    auto updater = std::make_unique<FWUpdater>(display, serialDevicePath(portName()), mFWContainer, &hardwareId);
    connect(updater.get(), &FWUpdater::stateChanged, this, &cUSBPrinter::onStateChanged);
    // Events keep running during the wait below, so an enabled button could start a second updater
    // on the same port.
    mUi->bInstallFW->setEnabled(false);
    mUi->l_fw->setText("");
    QCoreApplication::processEvents();

    QPointer<cUSBPrinter> self(this);
    if (!waitWhile(self, [&] { return !updater->working(); }))
        return;
    // Progress signals queued by the task's last steps land before the result is written.
    QCoreApplication::sendPostedEvents(this);
    // Tested again because the frame may have been detached while events ran.
    if (!mUi)
        return;
    if (updater->done()) {
        // Only a success moves the state on. After a failure it stays as it was, so no step
        // restarts by itself, and a later successful run still continues the sequence.
        if (mFWUpdateState == tFWUpdateState::ProgrammingDisplay) {
            QTimer::singleShot(kBackToMainMs, this, [this] { setFWUpdateState(tFWUpdateState::None); });
        } else if (mFWUpdateState == tFWUpdateState::ProgrammingMain) {
            mHWId = hardwareId;
            setFWUpdateState(tFWUpdateState::WaitingForPrinter);
        }
        mUi->l_fw->setText("<b><font color=\"lime\">" + board + " updated successfully.</font></b>");
    } else {
        mUi->l_fw->setText("<b><font color=red>Error updating " + board + " :</font></b> " + updater->status());
    }
    mUi->bInstallFW->setEnabled(true);
}

// The chain takes at most one step per call, so a power cycle must really be seen: ContainerReady
// with the port present gives SwitchOff, a later call without the port gives SwitchOn, and one
// with the port back gives ReadyMain.
void cUSBPrinter::updateStepsBeforeReplies()
{
    if (mPrinterType == 2) {
        if (mFWUpdateState == tFWUpdateState::None)
            setFWUpdateState(tFWUpdateState::BootLoaderFound);
        else if (mFWUpdateState == tFWUpdateState::ContainerReady && mPortPresent)
            setFWUpdateState(tFWUpdateState::SwitchOff);
        else if (mFWUpdateState == tFWUpdateState::SwitchOff && !mPortPresent)
            setFWUpdateState(tFWUpdateState::SwitchOn);
        else if (mFWUpdateState == tFWUpdateState::SwitchOn && mPortPresent)
            setFWUpdateState(tFWUpdateState::ReadyMain);
    }
    if (mFWUpdateState == tFWUpdateState::ModuleSaved) {
        // The state changes before the timer is set. With update() every 100 ms, several calls
        // fall into the 500 ms delay, and each would otherwise start another flash.
        setFWUpdateState(tFWUpdateState::FlashingModule);
        QTimer::singleShot(kStepDelayMs, this, &cUSBPrinter::updateESP8266);
    }
    enableFrame(mFWUpdateState);
}

// The main board is programmed as type 2 and ends in WaitingForPrinter, which is acted on only
// once the printer is type 1. The display board therefore always comes second.
void cUSBPrinter::updateStepsAfterReplies()
{
    if (mPrinterType == 2 && mFWUpdateState == tFWUpdateState::ReadyMain) {
        setFWUpdateState(tFWUpdateState::ProgrammingMain);
        QTimer::singleShot(kStepDelayMs, this, &cUSBPrinter::bInstallFW);
    } else if (mPrinterType == 1 && mFWUpdateState == tFWUpdateState::WaitingForPrinter) {
        setFWUpdateState(tFWUpdateState::ProgrammingDisplay);
        QTimer::singleShot(kStepDelayMs, this, &cUSBPrinter::bInstallFW);
    }
}

// ---- The network module ----

void cUSBPrinter::bUpdateESP8266Firmware()
{
    if (!startUpdate())
        return;
    QPointer<cUSBPrinter> self(this);
    setFWUpdateState(tFWUpdateState::DownloadingModule);
    enableFrame(mFWUpdateState);
    QString error;
    const QByteArray image = downloadFirmware("/ESP8266.firmware", &error);
    if (!self)
        return;
    // Only an ESP8266 image is saved and flashed: anything else written to the module would leave it dead.
    if (!image.isEmpty() && !ESP8266Updater::isImage(image))
        error = "This is not an ESP8266 firmware image.";
    // One exit for both failures: a wrong file has just been given its message, while an empty
    // download still carries the reason from downloadFirmware().
    if (!ESP8266Updater::isImage(image)) {
        showBox(QMessageBox::Critical, "Error", "Failed to download the latest WiFi firmware!\n" + error, nullptr);
        return;
    }
    // Must be written before ModuleSaved is set, because that state leads update() to flash from
    // this path.
    fileWrite(includeTrailingPathDelimiter(mDataDir) + "ESP8266.firmware", image);
    buildFirmwareMenus();
    setFWUpdateState(tFWUpdateState::ModuleSaved);
    enableFrame(mFWUpdateState);
    if (mPrinterType == 1 && online()) {
        // Both commands are handed over well before the flasher uses the link, which happens 500
        // ms after update() sees ModuleSaved at the earliest.
        sendCmd("M1106");
        sendCmd("-: redirect on");
    }
}

// Unlike bInstallFW(), which lets its worker open the port, this hands the updater the printer's
// own serial thread, so the flashing goes through the existing link.
void cUSBPrinter::updateESP8266()
{
    if (!mUi)
        return;
    mUi->l_fw_esp->setText("Updating WiFi firmware...");
    auto updater = std::make_unique<ESP8266Updater>(
        &mComThread, includeTrailingPathDelimiter(mDataDir) + "ESP8266.firmware", esp8266FlasherPath());
    connect(updater.get(), &ESP8266Updater::stateChanged, this, &cUSBPrinter::onStateChanged);
    QPointer<cUSBPrinter> self(this);
    if (!waitWhile(self, [&] { return !updater->running(); }))
        return;
    // The last output chunk and the exit may still be queued.
    QCoreApplication::processEvents();
    if (!mUi)
        return;
    if (updater->mExitCode == 0) {
        // Fills the bar whatever range and value the last progress report left in it.
        mUi->pb_esp8266_fw->setMaximum(100);
        mUi->pb_esp8266_fw->setValue(100);
        mUi->l_fw_esp->setText("<b><font color=\"lime\">Update successful, please restart your printer.</font></b>");
        setFWUpdateState(tFWUpdateState::ModuleFlashed);
        return;
    }
    // The error text is escaped because the label shows rich text, where a "<" in it would be read
    // as markup.
    mUi->l_fw_esp->setText(
        "<b><font color=\"red\">Error updating WiFi module:</font></b> " + updater->errorText().toHtmlEscaped());
    const QString support = theSettings.value("supportEmail", QString()).toString().trimmed();
    // Without a parent the log is a window of its own that outlives this call and frees itself
    // when closed.
    auto* log = new QPlainTextEdit;
    log->setObjectName("FlasherLog");
    log->setAttribute(Qt::WA_DeleteOnClose);
    log->setWindowTitle("WiFi module update");
    log->setPlainText("Please send this error log to "
        + (support.isEmpty() ? QString("your printer's support") : support) + "\r\n\r\n" + updater->mFlasherLog);
    log->show();
}
