// The USB printer's firmware updates as its frame drives them: the printer's firmware through the boot
// loader (main board, then display board), and the firmware of its ESP8266 network module.
#include "host/comm/cusbprinter.h"

#include "common/filedownloader.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "host/comm/FWGuardLines.h"
#include "host/comm/FWUpdater.h"
#include "host/comm/esp8266_fwupdater.h"
#include "host/comm/fwserver.h"
#include "host/comm/usbdevices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcFw, "zv.host.fw", QtWarningMsg)

constexpr int kReconnectWaitMs = 10000;
constexpr int kStepDelayMs = 500;
constexpr int kBackToMainMs = 1500;

// Waits while events run, 15 ms a round, until done() or the printer is gone.
template <class Done> bool waitWhile(const QPointer<cUSBPrinter>& self, Done done)
{
    while (self && !done()) {
        QCoreApplication::processEvents();
        QThread::msleep(15);
    }
    return !self.isNull();
}

} // namespace

bool cUSBPrinter::startUpdate()
{
    if (programInProgress()) {
        Q_EMIT userMessage(PrinterMessageKind::Information, "",
            "There's an ongoing print job. Stop it first If you want to update the firmware!");
        return false;
    }
    setFWUpdateState(tFWUpdateState::None);
    if (mPrinterType != 1)
        return true;
    QElapsedTimer waited;
    waited.start();
    return waitWhile(QPointer<cUSBPrinter>(this), [&] {
        qCDebug(lcFw) << "WAITING FOR UPDATE METHOD TO RECONNECT";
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
    auto* downloader = new FileDownloader(this);
    downloader->setMaxBytes(kMaxFirmwareBytes);
    connect(downloader, &FileDownloader::downloadProgress, this, &cUSBPrinter::downloadProgress);
    const QByteArray data = downloader->downloadFile(url);
    *error = downloader->errorText();
    downloader->deleteLater();
    return data;
}

void cUSBPrinter::bUpdateOrvexFirmWare()
{
    if (!startUpdate())
        return;
    QPointer<cUSBPrinter> self(this);
    QByteArray container = mFWContainer;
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
            container.clear();
            error = "Crc error loading firmware";
        }
        if (container.isEmpty()) {
            Q_EMIT userMessage(
                PrinterMessageKind::Critical, "Error", "Failed to download the latest firmware!\n" + error);
            return;
        }
    } else if (!FWUpdater(container).valid()) {
        mFWContainer.clear();
        Q_EMIT firmwareLoaded();
        Q_EMIT userMessage(PrinterMessageKind::Critical, "", "This is not a valid Orvex firmware.");
        return;
    }
    mFWContainer = container;
    Q_EMIT firmwareLoaded();
    setFWUpdateState(tFWUpdateState::ContainerReady);
    enableFrame(mFWUpdateState);
    if (mPrinterType == 1 && online())
        sendCmd(fwguard::kClearCommand);
    else if (mPrinterType == 2)
        setFWUpdateState(tFWUpdateState::ReadyMain);
}

bool cUSBPrinter::loadCustomFirmware(const QByteArray& container)
{
    if (container.isEmpty() || !FWUpdater(container).valid()) {
        Q_EMIT userMessage(PrinterMessageKind::Critical, "", "This is not a valid Orvex firmware.");
        return false;
    }
    mFWContainer = container;
    Q_EMIT firmwareLoaded();
    Q_EMIT userMessage(PrinterMessageKind::Information, "", "Firmware loaded successfuly.");
    return true;
}

void cUSBPrinter::bInstallFW()
{
    int hardwareId = mHWId;
    const bool display = mPrinterType == 1;
    const QString board = QString(display ? "LCD" : "Main") + " board";
    // The worker opens the port itself: the device the port name stands for.
    auto updater = std::make_unique<FWUpdater>(display, serialDevicePath(portName()), mFWContainer, &hardwareId);
    connect(updater.get(), &FWUpdater::stateChanged, this, &cUSBPrinter::fwProgress);
    Q_EMIT fwInstallStarted();
    QCoreApplication::processEvents();

    QPointer<cUSBPrinter> self(this);
    if (!waitWhile(self, [&] { return !updater->working(); }))
        return;
    // Progress signals queued by the task's last steps land before the result is written.
    QCoreApplication::sendPostedEvents(this);
    if (updater->done()) {
        if (mFWUpdateState == tFWUpdateState::ProgrammingDisplay) {
            QTimer::singleShot(kBackToMainMs, this, [this] { setFWUpdateState(tFWUpdateState::None); });
        } else if (mFWUpdateState == tFWUpdateState::ProgrammingMain) {
            mHWId = hardwareId;
            setFWUpdateState(tFWUpdateState::WaitingForPrinter);
        }
        Q_EMIT fwInstallFinished(true, "<b><font color=\"lime\">" + board + " updated successfully.</font></b>");
    } else {
        Q_EMIT fwInstallFinished(
            false, "<b><font color=red>Error updating " + board + " :</font></b> " + updater->status());
    }
}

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
        setFWUpdateState(tFWUpdateState::FlashingModule);
        QTimer::singleShot(kStepDelayMs, this, &cUSBPrinter::updateESP8266);
    }
    enableFrame(mFWUpdateState);
}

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
    if (!ESP8266Updater::isImage(image)) {
        Q_EMIT userMessage(
            PrinterMessageKind::Critical, "Error", "Failed to download the latest WiFi firmware!\n" + error);
        return;
    }
    fileWrite(includeTrailingPathDelimiter(mDataDir) + "ESP8266.firmware", image);
    Q_EMIT firmwareLoaded();
    setFWUpdateState(tFWUpdateState::ModuleSaved);
    enableFrame(mFWUpdateState);
    if (mPrinterType == 1 && online()) {
        sendCmd("M1106");
        sendCmd("-: redirect on");
    }
}

void cUSBPrinter::updateESP8266()
{
    Q_EMIT moduleFlashStarted();
    auto updater = std::make_unique<ESP8266Updater>(
        &mComThread, includeTrailingPathDelimiter(mDataDir) + "ESP8266.firmware", esp8266FlasherPath());
    connect(updater.get(), &ESP8266Updater::stateChanged, this, &cUSBPrinter::fwProgress);
    QPointer<cUSBPrinter> self(this);
    if (!waitWhile(self, [&] { return !updater->running(); }))
        return;
    // The last output chunk and the exit may still be queued.
    QCoreApplication::processEvents();
    if (!self)
        return;
    if (updater->mExitCode == 0) {
        setFWUpdateState(tFWUpdateState::ModuleFlashed);
        Q_EMIT moduleFlashFinished(
            true, "<b><font color=\"lime\">Update successful, please restart your printer.</font></b>", QString());
        return;
    }
    const QString support = theSettings.value("supportEmail", QString()).toString().trimmed();
    Q_EMIT moduleFlashFinished(false,
        "<b><font color=\"red\">Error updating WiFi module:</font></b> " + updater->errorText().toHtmlEscaped(),
        "Please send this error log to " + (support.isEmpty() ? QString("your printer's support") : support)
            + "\r\n\r\n" + updater->mFlasherLog);
}
