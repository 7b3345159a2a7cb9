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
#include "host/comm/esp8266image.h"
#include "host/comm/fwserver.h"
#include "host/comm/usbdevices.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>

#include <memory>

namespace {

constexpr int kReconnectWaitMs = 10000;
constexpr int kStepDelayMs = 500;
constexpr int kBackToMainMs = 1500;

constexpr int kReconnectPollMs = 15;
// After its main board, the printer restarts and comes back on its own interface; this long is a failure.
constexpr int kPrinterBackMs = 120000;
// The two lines that turn on the printer's pass-through to its network module go out within this, or the update
// ends before the flasher starts.
constexpr int kModuleLinesWaitMs = 10000;

const char kRetryLoaded[] = "choose \"Update Orvex firmware from loaded file...\" to program it again.";

// What a failed board leaves and what to do, for the user; the technical text and numbers go to the log.
QString failureText(bool display, const FWUpdater& updater, int expectedVersion)
{
    const QString board = display ? "display board" : "main board";
    switch (updater.failure()) {
    case FWUpdater::Failure::NotStored:
        return "The " + board + "'s flash does not hold the new program: it has no program now"
            + (display ? QString(". Switch the printer off and on, then ") : QString(" and stays in its boot loader. "))
            + (display ? kRetryLoaded : QString("From the menu here, ") + kRetryLoaded);
    case FWUpdater::Failure::NoHardwareId:
        return "The " + board
            + " did not report which model it is, so nothing was written; it has no program "
              "now. Switch the printer off and on, then "
            + kRetryLoaded;
    case FWUpdater::Failure::OldProgram:
        return QString("The main board still runs another program (version %1) than this update's (version %2); "
                       "the display board was not touched. Switch the printer off and on, then ")
                   .arg(updater.reportedVersion())
                   .arg(expectedVersion)
            + kRetryLoaded;
    case FWUpdater::Failure::NoAnswer:
        return "The printer did not answer after its main board was programmed; the display board was not "
               "touched. Switch the printer off and on, then "
            + QString(kRetryLoaded);
    default:
        break;
    }
    // The failures the user cannot read otherwise, in words; a system's error text stays as it is.
    const QString status = updater.status();
    const QString reason = status.startsWith("Programming failed") ? QString("the board refused to prepare its flash")
        : status == "Read timeout!"                                ? QString("the board stopped answering")
        : status == "No ACK"                                       ? QString("the board did not confirm a step")
        : status.startsWith("XMODEM block")                        ? QString("the board refused the data sent to it")
                                                                   : status.toHtmlEscaped();
    const QString left = display
        ? (updater.erased() ? "The display board has no program now." : "The display board was not changed.")
        : "The main board has no program now and stays in its boot loader.";
    return "The update stopped: " + reason + ". " + left + " Check the USB cable, switch the printer off and on, then "
        + kRetryLoaded;
}

} // namespace

void cUSBPrinter::endFWUpdate()
{
    mFWOwnsPort = false;
    mFWWaitTimer.invalidate();
    setFWUpdateState(tFWUpdateState::None);
    enableFrame(mFWUpdateState);
}

bool cUSBPrinter::refusedDuringUpdate()
{
    if (!fwOwnsPort())
        return false;
    Q_EMIT userMessage(PrinterMessageKind::Information, "",
        "This Orvex is updating its firmware: the update alone uses its port until it's finished. Please wait.");
    return true;
}

void cUSBPrinter::startUpdate(const std::function<void()>& then)
{
    // An update under way is not started over: its state would be lost and its board or module left half done.
    if (refusedDuringUpdate())
        return;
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
            // The download is over: the frame goes back to what it showed, with its menus and custom firmware.
            endFWUpdate();
            Q_EMIT userMessage(PrinterMessageKind::Critical, "Error",
                "Failed to download the latest firmware!\n" + error
                    + "\nNothing was sent to the printer. You can try again, or load a firmware file with \"Load "
                      "custom firmware from file...\".");
            return;
        }
        // The version the server publishes for its container: what the main board must run after the update.
        QString versionError;
        const QByteArray version = downloadFirmware("/version", &versionError);
        if (!self)
            return;
        const QRegularExpressionMatch digits = QRegularExpression("^\\d+").match(QString::fromLatin1(version));
        mFWContainerVersion = digits.hasMatch() ? digits.captured().toInt() : 0;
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
    if (mPrinterType == 1 && online()) {
        sendCmd(fwguard::kClearCommand);
        // From the clear on, the board is the update's; a printer that does not restart in its boot loader
        // gets it back after a while (updateStepsAfterReplies).
        mFWOwnsPort = true;
        mFWWaitTimer.start();
    } else if (mPrinterType == 2)
        setFWUpdateState(tFWUpdateState::ReadyMain);
}

bool cUSBPrinter::loadCustomFirmware(const QByteArray& container)
{
    if (container.isEmpty() || !FWUpdater(container).valid()) {
        Q_EMIT userMessage(PrinterMessageKind::Critical, "", "This is not a valid Orvex firmware.");
        return false;
    }
    mFWContainer = container;
    mFWContainerVersion = 0;
    Q_EMIT firmwareLoaded();
    Q_EMIT userMessage(PrinterMessageKind::Information, "", "Firmware loaded successfully.");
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
    auto* updater = new FWUpdater(
        display, serialDevicePath(portName()), mFWContainer, hardwareId.get(), this, mFWContainerVersion);
    connect(updater, &FWUpdater::stateChanged, this, &cUSBPrinter::fwProgress);
    Q_EMIT fwInstallStarted();
    // Nothing waits for the programming: its end comes as a signal, queued after the task's last progress.
    auto finish = [this, updater, hardwareId, board] {
        updater->deleteLater();
        if (updater->done()) {
            if (mFWUpdateState == tFWUpdateState::ProgrammingDisplay) {
                mFWOwnsPort = false;
                QTimer::singleShot(kBackToMainMs, this, [this] { setFWUpdateState(tFWUpdateState::None); });
            } else if (mFWUpdateState == tFWUpdateState::ProgrammingMain) {
                mHWId = *hardwareId;
                mFWWaitTimer.start();
                setFWUpdateState(tFWUpdateState::WaitingForPrinter);
            }
            // The main board is updated once the printer runs its program: the display stage checks that first.
            Q_EMIT fwInstallFinished(true,
                mFWUpdateState == tFWUpdateState::WaitingForPrinter
                    ? QString("<b><font color=\"lime\">Main board written and verified.</font></b> Waiting for the "
                              "printer to restart with its new program...")
                    : "<b><font color=\"lime\">" + board + " updated successfully.</font></b>");
        } else {
            mFWOwnsPort = false;
            const FWUpdater::Failure f = updater->failure();
            const bool mainBoard = f == FWUpdater::Failure::OldProgram || f == FWUpdater::Failure::NoAnswer;
            Q_EMIT fwInstallFinished(false,
                "<b><font color=red>Error updating " + (mainBoard ? QString("Main board") : board) + ":</font></b> "
                    + failureText(board.startsWith("LCD"), *updater, mFWContainerVersion));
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
    if (mFWUpdateState == tFWUpdateState::ModuleSaved)
        moduleLinesStep();
    enableFrame(mFWUpdateState);
}

void cUSBPrinter::updateStepsAfterReplies()
{
    if (mFWUpdateState == tFWUpdateState::WaitingForPrinter && mFWWaitTimer.isValid()
        && mFWWaitTimer.hasExpired(kPrinterBackMs) && !(mPrinterType == 1 && mPortPresent)) {
        // The printer did not come back with its new program: the update ends, saying what to do.
        endFWUpdate();
        Q_EMIT fwInstallFinished(false,
            "<b><font color=red>Error updating Main board:</font></b> the printer did not come back after its "
            "main board was programmed. Switch the printer off and on, then "
                + QString(kRetryLoaded));
        return;
    }
    if (mFWUpdateState == tFWUpdateState::ContainerReady && mFWOwnsPort && mPrinterType == 1
        && mFWWaitTimer.hasExpired(mBootLoaderWaitMs)) {
        // The printer was told to clear its program but did not come back in its boot loader.
        endFWUpdate();
        Q_EMIT userMessage(PrinterMessageKind::Critical, "Error",
            "The printer did not restart in its boot loader after it was told to clear its program. If it still "
            "answers, it runs its old program, unchanged; if not, switch it off and on. Then choose the update again.");
        return;
    }
    if (mPrinterType == 2 && mFWUpdateState == tFWUpdateState::ReadyMain) {
        mFWOwnsPort = true;
        setFWUpdateState(tFWUpdateState::ProgrammingMain);
        QTimer::singleShot(kStepDelayMs, this, &cUSBPrinter::bInstallFW);
    } else if (mPrinterType == 1 && mFWUpdateState == tFWUpdateState::WaitingForPrinter) {
        mFWWaitTimer.invalidate();
        setFWUpdateState(tFWUpdateState::ProgrammingDisplay);
        QTimer::singleShot(kStepDelayMs, this, &cUSBPrinter::bInstallFW);
    }
}

// ---- The network module ----

const char kUpdateModuleText[] = "Update WiFi (ESP8266) firmware from server...";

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
    if (image.isEmpty()) {
        endFWUpdate();
        Q_EMIT userMessage(PrinterMessageKind::Critical, "Error",
            "Failed to download the latest WiFi firmware!\n" + error
                + "\nNothing was sent to the printer or its WiFi module.");
        return;
    }
    // Checked whole before the printer is told anything: a module sent a damaged or cut image, or one whose
    // addresses do not fit it, is left without a program that starts.
    QString imageError;
    if (!checkEsp8266Image(image, &imageError)) {
        endFWUpdate();
        Q_EMIT userMessage(PrinterMessageKind::Critical, "Error",
            "The downloaded WiFi firmware cannot be used!\nThis is not a valid ESP8266 firmware image: " + imageError
                + ".\nNothing was sent to the printer or its WiFi module.");
        return;
    }
    // The flasher reaches the module only through a printer that passes its bytes on.
    if (mPrinterType != 1 || !online()) {
        endFWUpdate();
        Q_EMIT userMessage(PrinterMessageKind::Critical, "Error",
            "The printer is not connected, so its WiFi module cannot be reached; nothing was sent. Connect the "
            "printer, then choose \""
                + QString(kUpdateModuleText) + "\" again.");
        return;
    }
    // Once the pass-through is on, the printer passes every byte to the module until it is ended: a flasher that
    // cannot start is found before then.
    QString flasherError;
    if (ESP8266Updater::startableFlasher(esp8266FlasherPath(), &flasherError).isEmpty()) {
        endFWUpdate();
        Q_EMIT userMessage(PrinterMessageKind::Critical, "Error",
            "The WiFi module's flasher cannot be started: " + flasherError
                + ". Nothing was sent to the printer or its WiFi module. Set the host setting \"esp8266Flasher\" to "
                  "the flasher's program, then choose \""
                + QString(kUpdateModuleText) + "\" again.");
        return;
    }
    const QString path = includeTrailingPathDelimiter(mDataDir) + "ESP8266.firmware";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size() || !file.commit()) {
        endFWUpdate();
        Q_EMIT userMessage(PrinterMessageKind::Critical, "Error",
            "The WiFi firmware could not be saved as " + path + " (" + file.errorString()
                + "); nothing was sent to the printer or its WiFi module.");
        return;
    }
    Q_EMIT firmwareLoaded();
    setFWUpdateState(tFWUpdateState::ModuleSaved);
    enableFrame(mFWUpdateState);
    sendCmd("M1106");
    sendCmd("-: redirect on");
    // From here until the printer's pass-through is ended, the update alone uses the port.
    mModuleOutcome = {};
    mFWOwnsPort = true;
    mFWWaitTimer.start();
}

void cUSBPrinter::moduleLinesStep()
{
    // The flasher starts once both lines have gone out (the second goes only after the printer took the first).
    if (online() && mComThread.mMainTx.size() == 0) {
        setFWUpdateState(tFWUpdateState::FlashingModule);
        QTimer::singleShot(kStepDelayMs, this, &cUSBPrinter::updateESP8266);
        return;
    }
    if (online() && !mFWWaitTimer.hasExpired(kModuleLinesWaitMs))
        return;
    // Nothing reached the module; the pass-through may be on all the same: it is ended as after a flash.
    mComThread.mMainTx.clear();
    mModuleOutcome.failure = "the printer did not take the command that connects its WiFi module";
    setFWUpdateState(tFWUpdateState::ModuleFlashed);
    mFWWaitTimer.start();
}

void cUSBPrinter::updateESP8266()
{
    if (mFWUpdateState != tFWUpdateState::FlashingModule)
        return;
    Q_EMIT moduleFlashStarted();
    auto* updater = new ESP8266Updater(
        &mComThread, includeTrailingPathDelimiter(mDataDir) + "ESP8266.firmware", esp8266FlasherPath());
    updater->setParent(this);
    connect(updater, &ESP8266Updater::stateChanged, this, &cUSBPrinter::fwProgress);
    // Nothing waits for the flasher: its end comes as a signal, after its last output.
    connect(updater, &ESP8266Updater::finished, this, [this, updater] {
        moduleFlashEnded(*updater);
        updater->deleteLater();
    });
}

void cUSBPrinter::moduleFlashEnded(ESP8266Updater& updater)
{
    updater.giveBackPort();
    // However the flasher ended, the printer is asked back and its pass-through ended (moduleEndStep).
    mModuleOutcome.written = updater.mExitCode == 0;
    mModuleOutcome.touched = updater.started();
    mModuleOutcome.failure = mModuleOutcome.written ? QString() : updater.failureText();
    setFWUpdateState(tFWUpdateState::ModuleFlashed);
    mFWWaitTimer.start();
    if (mModuleOutcome.written) {
        Q_EMIT moduleFlashFinished(
            true, "<b><font color=\"lime\">Update successful, please restart your printer.</font></b>", QString());
        return;
    }
    qCWarning(lcFw).noquote() << "the WiFi module's update failed:" << mModuleOutcome.failure << "\n"
                              << updater.mFlasherLog;
    const QString support = theSettings.value("supportEmail", QString()).toString().trimmed();
    Q_EMIT moduleFlashFinished(false,
        "<b><font color=\"red\">Error updating WiFi module:</font></b> " + mModuleOutcome.failure.toHtmlEscaped(),
        "Please send this error log to " + (support.isEmpty() ? QString("your printer's support") : support)
            + "\r\n\r\n" + updater.mFlasherLog);
}

bool cUSBPrinter::moduleEndStep()
{
    if (!online()) {
        // A reopen loses a line not yet answered: the end of the pass-through is told again on the next link.
        mModuleOutcome.toldOpenCount = -1;
        // A port whose device went (a pulled cable, a printer switched off) does not come back by waiting.
        const bool gone
            = !mPortPresent || (comState() == tComState::Error && !QFileInfo::exists(serialDevicePath(portName())));
        if (gone || mFWWaitTimer.hasExpired(mModuleBackWaitMs))
            endModuleUpdate(false);
        else
            mComThread.reconnectUnlessPending();
        return true;
    }
    if (mModuleOutcome.toldOpenCount != mComThread.mOpenCount) {
        // Told once no other command waits; its answer comes with the transcript of the next ticks.
        if (!sendAlone("FINISHEDWIFIUP"))
            return false;
        mModuleOutcome.toldOpenCount = mComThread.mOpenCount;
        mFWWaitTimer.start();
        return false;
    }
    // An open port is no answer: a printer still passing its bytes to the module takes the line and says nothing.
    const bool answered = mComThread.mAnswered && mComThread.mMainTx.size() == 0 && mComThread.mMainPending <= 0;
    if (!answered && !mFWWaitTimer.hasExpired(mModuleBackWaitMs))
        return false;
    if (mModuleOutcome.written) {
        // The panel stays until the printer restarts; the port is the printer's again.
        mFWOwnsPort = false;
        setFWUpdateState(tFWUpdateState::ModuleFinished);
        return false;
    }
    endModuleUpdate(answered);
    return false;
}

void cUSBPrinter::endModuleUpdate(bool printerAnswered)
{
    const ModuleOutcome outcome = mModuleOutcome;
    const bool halfWrittenBefore = mModuleHalfWritten;
    if (outcome.written)
        mModuleHalfWritten = false;
    else if (outcome.touched)
        mModuleHalfWritten = true;
    mModuleNoAnswer = !printerAnswered;
    endFWUpdate();
    const QString again = " Switch the printer off and on, then choose \"" + QString(kUpdateModuleText) + "\" again.";
    if (outcome.written) {
        Q_EMIT userMessage(PrinterMessageKind::Warning, "",
            "The WiFi module was updated, but the printer did not answer afterwards. Switch the printer off and on: "
            "the module starts its new firmware then.");
        return;
    }
    static const QString kNoProgram = " no program that starts: the printer's WiFi may not work until an update "
                                      "succeeds. Its boot loader is built in, so the update can be repeated.";
    const QString left = outcome.touched ? "The module may hold part of the new firmware and" + kNoProgram
        : halfWrittenBefore
        ? "Nothing was written to the module this time, but an earlier update that failed left it with part of the "
          "new firmware and"
            + kNoProgram
        : "Nothing was written to the module: it keeps its old firmware.";
    const QString printer = printerAnswered
        ? QString(" The printer itself works as before.")
        : QString(" The printer does not answer: it may still pass everything it is sent to its WiFi module.");
    Q_EMIT userMessage(PrinterMessageKind::Critical, "Error",
        "Updating the WiFi module failed: " + outcome.failure + ". " + left + printer + again);
}
