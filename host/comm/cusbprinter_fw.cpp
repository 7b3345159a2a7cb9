// The USB printer's firmware updates as its frame drives them: the printer's firmware through the boot
// loader (main board, then display board), and the firmware of its ESP8266 network module.
#include "host/comm/cusbprinter.h"
#include "host/comm/hostlog.h"

#include "common/filedownloader.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "host/comm/FWGuardLines.h"
#include "host/comm/FWUpdater.h"
#include "host/comm/esp8266_fwupdater.h"
#include "host/comm/fwserver.h"
#include "host/comm/usbdevices.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

constexpr int kReconnectWaitMs = 10000;
constexpr int kStepDelayMs = 500;
constexpr int kBackToMainMs = 1500;

constexpr int kReconnectPollMs = 15;

} // namespace

void cUSBPrinter::startUpdate(const std::function<void()>& then)
{
    if (programInProgress()) {
        Q_EMIT userMessage(PrinterMessageKind::Information, "",
            "There's an ongoing print job. Stop it first If you want to update the firmware!");
        return;
    }
    setFWUpdateState(tFWUpdateState::None);
    if (mPrinterType != 1 || online()) {
        then();
        return;
    }
    // Up to 10 s for the printer to come back online, polled: the host's tick and every other printer go on
    // meanwhile. The update goes on either way; a printer that goes takes the poll with it.
    auto* poll = new QTimer(this);
    poll->setInterval(kReconnectPollMs);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    connect(poll, &QTimer::timeout, this, [this, poll, waited, then] {
        qCDebug(lcFw) << "WAITING FOR UPDATE METHOD TO RECONNECT";
        if (!online() && waited->elapsed() < kReconnectWaitMs)
            return;
        poll->stop();
        poll->deleteLater();
        then();
    });
    poll->start();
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
    startUpdate([this] { updateOrvexFirmWare(); });
}

void cUSBPrinter::updateOrvexFirmWare()
{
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
    // The worker fills in the hardware id the applet reports; the number lives as long as the updater.
    auto hardwareId = std::make_shared<int>(mHWId);
    const bool display = mPrinterType == 1;
    const QString board = QString(display ? "LCD" : "Main") + " board";
    // The worker opens the port itself: the device the port name stands for. The updater is the printer's
    // child, so a printer that goes waits for its task on the way.
    auto* updater = new FWUpdater(display, serialDevicePath(portName()), mFWContainer, hardwareId.get(), this);
    connect(updater, &FWUpdater::stateChanged, this, &cUSBPrinter::fwProgress);
    Q_EMIT fwInstallStarted();
    // Nothing waits for the programming: its end comes as a signal, queued after the task's last progress.
    auto finish = [this, updater, hardwareId, board] {
        updater->deleteLater();
        if (updater->done()) {
            if (mFWUpdateState == tFWUpdateState::ProgrammingDisplay) {
                QTimer::singleShot(kBackToMainMs, this, [this] { setFWUpdateState(tFWUpdateState::None); });
            } else if (mFWUpdateState == tFWUpdateState::ProgrammingMain) {
                mHWId = *hardwareId;
                setFWUpdateState(tFWUpdateState::WaitingForPrinter);
            }
            Q_EMIT fwInstallFinished(true, "<b><font color=\"lime\">" + board + " updated successfully.</font></b>");
        } else {
            Q_EMIT fwInstallFinished(
                false, "<b><font color=red>Error updating " + board + " :</font></b> " + updater->status());
        }
    };
    if (!updater->valid()) {
        // No task was started: the outcome is known now.
        finish();
        return;
    }
    connect(updater, &FWUpdater::finished, this, finish, Qt::QueuedConnection);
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
    startUpdate([this] { updateESP8266Firmware(); });
}

void cUSBPrinter::updateESP8266Firmware()
{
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
    auto* updater = new ESP8266Updater(
        &mComThread, includeTrailingPathDelimiter(mDataDir) + "ESP8266.firmware", esp8266FlasherPath());
    updater->setParent(this);
    connect(updater, &ESP8266Updater::stateChanged, this, &cUSBPrinter::fwProgress);
    // Nothing waits for the flasher: its end comes as a signal, after its last output.
    connect(updater, &ESP8266Updater::finished, this, [this, updater] {
        moduleFlashEnded(*updater);
        updater->giveBackPort();
        updater->deleteLater();
    });
}

void cUSBPrinter::moduleFlashEnded(ESP8266Updater& updater)
{
    if (updater.mExitCode == 0) {
        setFWUpdateState(tFWUpdateState::ModuleFlashed);
        Q_EMIT moduleFlashFinished(
            true, "<b><font color=\"lime\">Update successful, please restart your printer.</font></b>", QString());
        return;
    }
    const QString support = theSettings.value("supportEmail", QString()).toString().trimmed();
    Q_EMIT moduleFlashFinished(false,
        "<b><font color=\"red\">Error updating WiFi module:</font></b> " + updater.errorText().toHtmlEscaped(),
        "Please send this error log to " + (support.isEmpty() ? QString("your printer's support") : support)
            + "\r\n\r\n" + updater.mFlasherLog);
}
