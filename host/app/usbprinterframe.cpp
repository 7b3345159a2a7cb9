#include "host/app/usbprinterframe.h"

#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "host/app/FrmSelectNetwork.h"
#include "host/app/FrmTerminal.h"
#include "host/app/FrmThermo.h"
#include "host/app/FrmTweak.h"
#include "host/comm/FWUpdater.h"
#include "host/comm/fwserver.h"
#include "host/comm/gcodeline.h"
#include "ui_FramePrinter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// What the file label shows while no program is loaded.
const char kNoFile[] = "< No GCODE file loaded >";

// A time in tenths of a second as the progress bar counts, bounded to what the bar can hold.
int tenths(float seconds)
{
    const double t = std::floor(double(seconds) * 10);
    if (!std::isfinite(t) || t <= 0)
        return 0;
    return t >= INT_MAX ? INT_MAX : int(t);
}

// Shows a reading on a button that keeps the width of the widest reading of its kind, so that neither the
// button nor its neighbours move as the reading changes (to "?/?" while the temperatures are unknown, for
// one). Each form is a pattern in which every "0" stands for the font's widest digit.
void showReading(QToolButton* button, const QString& text, std::initializer_list<const char*> forms)
{
    button->setText(text);
    const QFontMetrics metrics(button->font());
    QChar digit = '0';
    for (char c = '1'; c <= '9'; ++c)
        if (metrics.horizontalAdvance(QChar(c)) > metrics.horizontalAdvance(digit))
            digit = QChar(c);
    int widest = 0;
    for (const char* form : forms)
        widest = std::max(widest, metrics.horizontalAdvance(QString(form).replace('0', digit)));
    // The button's own size for its text holds the icon, the margins and the style's frame.
    const int width = button->sizeHint().width() - metrics.horizontalAdvance(text) + widest;
    if (button->minimumWidth() != width)
        button->setMinimumWidth(width);
}

} // namespace

UsbPrinterFrame::UsbPrinterFrame(cUSBPrinter* printer, Ui::FramePrinter* form, QFrame* frame)
    : QObject(printer)
    , mUi(form)
    , mPrinter(printer)
{
    form->l_fw->setText(mClearedMsg);
    bindFrame(*printer, frame);
    // Its buttons stay where the user's pointer remembers them, however many lines the state takes.
    fitStateLabel(form->lState, StateRoom::Fixed, {"Online, paused"});
    // File names come from the user's disk: never read as markup, and never so long that the window widens.
    fitOneLineLabel(form->lFileName, kNoFile);
    connect(form->bReconnect, &QToolButton::clicked, this, &UsbPrinterFrame::bReconnect);
    connect(form->bClose, &QToolButton::clicked, this, &UsbPrinterFrame::bClose);
    connect(&mCloseWait, &StopWait::finished, this, &UsbPrinterFrame::closeStopTaken);
    connect(form->bLoad, &QToolButton::clicked, this, &UsbPrinterFrame::bLoad);
    connect(form->bStop, &QToolButton::clicked, printer, &cUSBPrinter::bStop);
    connect(form->bPlayPause, &QToolButton::clicked, printer, &cUSBPrinter::bPlayPause);
    connect(form->bMotorOff, &QToolButton::clicked, printer, &cUSBPrinter::bMotorOff);
    connect(form->bHomeXY, &QToolButton::clicked, this, &UsbPrinterFrame::bHomeXY);
    connect(form->bHomeZ, &QToolButton::clicked, this, &UsbPrinterFrame::bHomeZ);
    connect(form->bViewProgress, &QToolButton::clicked, printer, &cUSBPrinter::bViewProgress);
    connect(form->bToolHead, &QToolButton::clicked, this, &UsbPrinterFrame::bToolHead);
    connect(form->bTerminal, &QToolButton::clicked, this, &UsbPrinterFrame::bTerminal);
    connect(form->bTweak, &QToolButton::clicked, this, &UsbPrinterFrame::bTweak);
    connect(form->bSetZ, &QToolButton::clicked, this, &UsbPrinterFrame::bSetZ);
    connect(form->bFan, &QToolButton::clicked, this, &UsbPrinterFrame::bFan);
    connect(form->bThermo, &QToolButton::clicked, this, &UsbPrinterFrame::bThermo);
    connect(form->bSelectWifi, &QToolButton::clicked, this, &UsbPrinterFrame::bSelectWifi);
    connect(form->bSetSSID, &QToolButton::clicked, this, &UsbPrinterFrame::bSetSSID);
    for (QToolButton* b : {form->bExtrude, form->bRetract}) {
        connect(b, &QToolButton::pressed, this, &UsbPrinterFrame::updateExtrudeRetract);
        connect(b, &QToolButton::released, this, &UsbPrinterFrame::updateExtrudeRetract);
    }

    connect(printer, &cUSBPrinter::startOverAsked, this, &UsbPrinterFrame::askStartOver);
    connect(printer, &cUSBPrinter::changed, this, &UsbPrinterFrame::refreshFrame);
    connect(printer, &cUSBPrinter::stateTextChanged, this, &UsbPrinterFrame::showState);
    connect(printer, &cUSBPrinter::stateMessage, this, &UsbPrinterFrame::showStateNow);
    connect(printer, &cUSBPrinter::ledChanged, this, &UsbPrinterFrame::setLed);
    connect(printer, &cUSBPrinter::panelRequested, this, &UsbPrinterFrame::enableFrame);
    connect(printer, &cUSBPrinter::transcriptReceived, this, &UsbPrinterFrame::showTranscript);
    connect(printer, &cUSBPrinter::networkListReceived, this, &UsbPrinterFrame::runNetworkChooser);
    connect(printer, &cUSBPrinter::firmwareLoaded, this, &UsbPrinterFrame::buildFirmwareMenus);
    connect(printer, &cUSBPrinter::downloadProgress, this, &UsbPrinterFrame::showDownloadProgress);
    connect(printer, &cUSBPrinter::fwProgress, this, &UsbPrinterFrame::showProgress);
    connect(printer, &cUSBPrinter::fwInstallStarted, this, [this] {
        if (!mUi)
            return;
        mUi->bInstallFW->setEnabled(false);
        mUi->l_fw->setText("");
    });
    connect(printer, &cUSBPrinter::fwInstallFinished, this, [this](bool, const QString& text) {
        if (!mUi)
            return;
        mUi->l_fw->setText(text);
        // A failure says what to do in more words than a narrow frame shows on its line: read whole here.
        mUi->l_fw->setToolTip(text);
        mUi->bInstallFW->setEnabled(true);
    });
    connect(printer, &cUSBPrinter::moduleFlashStarted, this, [this] {
        if (!mUi)
            return;
        mUi->l_fw_esp->setText("Updating WiFi firmware...");
        // As while a board is programmed: closing the printer or the host waits for the flasher.
        mUi->bInstallFW->setEnabled(false);
    });
    connect(printer, &cUSBPrinter::moduleFlashFinished, this, &UsbPrinterFrame::showModuleResult);
    connect(printer, &cUSBPrinter::clearedShown, this, [this] {
        if (mUi)
            mUi->l_fw->setText(mClearedMsg);
    });
    buildFirmwareMenus();
}

UsbPrinterFrame::~UsbPrinterFrame()
{
    // Its answer would reach a frame that is gone.
    delete mCloseBox;
}

UsbPrinterFrame* UsbPrinterFrame::of(cAbstractPrinter* printer)
{
    return printer ? printer->findChild<UsbPrinterFrame*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QStringList UsbPrinterFrame::updatingNames(const QList<cAbstractPrinter*>& printers, bool moduleEnd)
{
    QStringList names;
    for (cAbstractPrinter* p : printers) {
        const UsbPrinterFrame* frame = of(p);
        if (!frame || !frame->mUi)
            continue;
        // From the download on: an update that goes on under a quit would turn the printer's pass-through on with
        // nobody left to end it.
        const int s = int(p->mFWUpdateState);
        const bool moduleRun = s >= int(tFWUpdateState::DownloadingModule) && s <= int(tFWUpdateState::ModuleFlashed);
        if (!frame->mUi->bInstallFW->isEnabled() || (moduleEnd && moduleRun))
            names << frameTitle(*p, frame->mPrinter->mModelName).remove(QRegularExpression("<[^>]*>"));
    }
    return names;
}

void UsbPrinterFrame::buildFirmwareMenus()
{
    if (!mUi)
        return;
    for (QToolButton* button : {mUi->bExtras, mUi->bInstallFW}) {
        QMenu* menu = new QMenu(mUi->bExtras);
        menu->setStyleSheet("QMenu::item:selected { background-color: rgb(42, 130, 218); }"
                            "QMenu::item:disabled { color: rgb(140, 140, 140); }");
        mActUpdateFW = menu->addAction(mPrinter->mFWContainer.isEmpty() ? "Update Orvex firmware from server..."
                                                                        : "Update Orvex firmware from loaded file...");
        mActLoadFW = menu->addAction("Load custom firmware from file...");
        menu->addSeparator();
        mActUpdateESP = menu->addAction(kUpdateModuleText);
        connect(mActUpdateFW, &QAction::triggered, mPrinter, &cUSBPrinter::bUpdateOrvexFirmWare);
        connect(mActLoadFW, &QAction::triggered, this, &UsbPrinterFrame::bLoadCustomFirmware);
        connect(mActUpdateESP, &QAction::triggered, mPrinter, &cUSBPrinter::bUpdateESP8266Firmware);
        QMenu* old = button->menu();
        button->setMenu(menu);
        // The menus are rebuilt from their own actions' slots: the old one goes once they have returned.
        if (old)
            old->deleteLater();
    }
}

void UsbPrinterFrame::showState(const QString& text, const QString& brief)
{
    if (mUi)
        showFrameState(*this, mUi->lState, mUi->lLed, text, brief);
}

void UsbPrinterFrame::showStateNow(const QString& text)
{
    if (!mUi)
        return;
    mUi->lState->setText(text);
    mUi->lState->repaint();
}

void UsbPrinterFrame::setLed(const QString& color) { setFrameLed(*this, mUi ? mUi->lLed : nullptr, color); }

void UsbPrinterFrame::showTranscript(const QByteArray& text)
{
    if (auto* terminal = qobject_cast<FrmTerminal*>(mTerminal.data()))
        terminal->appendLog(text);
}

void UsbPrinterFrame::enableFrame(tFWUpdateState fwUpdateState)
{
    if (!mUi)
        return;
    const int state = int(fwUpdateState);
    QWidget* shown = mUi->frMain;
    if (fwUpdateState == tFWUpdateState::Downloading || fwUpdateState == tFWUpdateState::DownloadingModule)
        shown = mUi->frDownloadFW;
    else if (fwUpdateState == tFWUpdateState::SwitchOff)
        shown = mUi->frTurnOffOX;
    else if (fwUpdateState == tFWUpdateState::SwitchOn)
        shown = mUi->frTurnOnOX;
    else if (state >= int(tFWUpdateState::BootLoaderFound) && state <= int(tFWUpdateState::ProgrammingDisplay))
        shown = mUi->frInstallFW;
    else if (state >= int(tFWUpdateState::ModuleSaved) && state <= int(tFWUpdateState::ModuleFinished))
        shown = mUi->frInstallESP8266FW;
    if (fwUpdateState == tFWUpdateState::DownloadingModule) {
        // A new run: the module's panel no longer tells how the last one ended.
        mUi->l_fw_esp->setText("Updating WiFi firmware...");
        mUi->pb_esp8266_fw->setMaximum(0);
        mUi->pb_esp8266_fw->setValue(0);
    }
    for (QWidget* panel : {static_cast<QWidget*>(mUi->frMain), static_cast<QWidget*>(mUi->frDownloadFW),
             static_cast<QWidget*>(mUi->frTurnOffOX), static_cast<QWidget*>(mUi->frTurnOnOX),
             static_cast<QWidget*>(mUi->frInstallFW), static_cast<QWidget*>(mUi->frInstallESP8266FW)})
        panel->setVisible(panel == shown);
    // The update alone uses the port while it programs a board: the printer refuses Reconnect then as well.
    mUi->bReconnect->setEnabled(!mPrinter->fwOwnsPort());
    // The frame's size follows the panel and the texts of the last tick at once (the window fits its height to
    // it in the same tick). Only layout requests are delivered: this runs within the printer's status step,
    // which must not run events (timers, sockets, input), or a step could start inside itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void UsbPrinterFrame::refreshFrame()
{
    cUSBPrinter& p = *mPrinter;
    p.mSetZOpen = findWidget("FrmSetZ") != nullptr;
    p.mThermoOpen = findWidget("FrmThermo") != nullptr;
    p.mTweakOpen = findWidget("FrmTweak") != nullptr;
    if (mTickCount++ > 2)
        mBlinkPhase ^= 1;
    if (mIconLoad.isNull()) {
        mIconLoad = QIcon(":/load.png");
        mIconLoadHi = QIcon(":/load_highlight.png");
        mIconPlay = QIcon(":/playpause.png");
        mIconPlayHi = QIcon(":/playpause_highlight.png");
    }
    if (!mUi)
        return;
    Ui::FramePrinter& ui = *mUi;
    const bool isOnline = p.online();
    const float total = p.maxTime();
    const float done = p.actTime();
    // The head button belongs to a printer with two heads; the module's network to one with a module.
    ui.bToolHead->setVisible(p.mHwKind == 2);
    if (p.mModuleSeen)
        ui.bSelectWifi->setEnabled(true);
    const PrinterSimView sim = p.simView();
    showReading(ui.bFan, fanText(sim.fan), {"OFF", "MAX", "00%"});
    const QString note
        = p.mFWUpdateState == tFWUpdateState::None && p.IsNewFWAvailable() ? "*New firmware is available." : "";
    QString title = frameTitle(p, shownModelName(ui.lDeviceName, p.mModelName, " on " + p.portName() + " " + note));
    if (!note.isEmpty())
        title += " <font color=\"#FE1\">" + note + "</font>";
    ui.lDeviceName->setToolTip(p.mModelName);
    ui.lDeviceName->setText(title);

    QString brief;
    const QString state = p.stateText(&brief);
    showFrameState(*this, ui.lState, ui.lLed, state, brief);

    // Set only when it changes: setting even the same icon redraws the button, and every drawing of a button
    // under the frame's style sheet adds an image to the style's cache.
    const bool loaded = !p.mProgramText.isEmpty();
    refreshIcon(ui.bLoad, mBlinkPhase == 1 && !loaded && isOnline ? mIconLoadHi : mIconLoad);
    const bool waitingToStart = loaded && p.mPlayState == tPlayState::Stopped && done == 0 && mBlinkPhase == 1;
    refreshIcon(ui.bPlayPause, p.mPlayState == tPlayState::Playing || waitingToStart ? mIconPlayHi : mIconPlay);

    showOneLine(
        ui.lFileName, p.mProgramFile.isEmpty() ? QString(kNoFile) : changeFileExt(extractFileName(p.mProgramFile), ""));

    if (total == 0) {
        ui.lTime->setText("");
        ui.pb->setMaximum(1);
        ui.pb->setValue(0);
    } else {
        // A finished print shows a full bar: a bar of no range would be a busy bar, which the style animates for
        // as long as it is shown.
        if (done > 0 && done == total)
            ui.lTime->setText("Finished");
        else
            ui.lTime->setText(done <= 0 ? timeToStr(total) : "T- " + timeToStr(total - done));
        ui.pb->setMaximum(tenths(total));
        const int value = tenths(done);
        if (ui.pb->value() != value) {
            ui.pb->setValue(value);
            ui.pb->repaint();
        }
    }

    showReading(ui.bSetZ, "Z: " + QString::number(double(sim.z), 'f', 3), {"Z: 000.000"});
    const bool twoHeads = p.mTempHead2 != 0;
    QString temperatures = toStr_zero_qmarq(p.mTempHead1) + "/";
    if (twoHeads)
        temperatures += toStr_zero_qmarq(p.mTempHead2) + "/";
    showReading(ui.bThermo, temperatures + toStr_zero_qmarq(p.mTempBed), {twoHeads ? "000/000/000" : "000/000"});

    const bool idle = isOnline && p.mPlayState == tPlayState::Stopped;
    for (QWidget* w : {ui.bExtrude, ui.bRetract, ui.bMotorOff, ui.bHomeXY, ui.bHomeZ, ui.bSetZ})
        w->setEnabled(idle);
    for (QWidget* w : {ui.bThermo, ui.bFan, ui.bTweak})
        w->setEnabled(isOnline);
    ui.bViewProgress->setEnabled(!p.mProgramFile.isEmpty());
}

void UsbPrinterFrame::showTerminal()
{
    showPrinterTerminal(*this, *mPrinter, mUi ? mUi->lDeviceName->text() : mPrinter->portName());
}
void UsbPrinterFrame::hideTerminal() { hidePrinterTerminal(*this); }
bool UsbPrinterFrame::isTerminalVisible() const { return printerTerminalVisible(*this); }

// ---- Buttons ----

void UsbPrinterFrame::updateExtrudeRetract()
{
    if (!mUi)
        return;
    const int extrude = mUi->bExtrude->isDown() ? 1 : 0;
    const int retract = mUi->bRetract->isDown() ? 1 : 0;
    mPrinter->setExtrudeDirection(extrude - retract);
}

void UsbPrinterFrame::bClose()
{
    // A close already waits for the printer to take its stop.
    if (mCloseWait.waiting() || mCloseBox)
        return;
    if (mPrinter->programInProgress()) {
        QMessageBox ask(QMessageBox::Warning, "Closing connection",
            "There's and ongoing print job. Do you want to close the connection now?",
            QMessageBox::Yes | QMessageBox::Cancel, mFrame);
        if (runMessageBox(ask) != ask.button(QMessageBox::Yes))
            return;
    }
    if (mUi && !mUi->bInstallFW->isEnabled()) {
        QMessageBox box(QMessageBox::Information, "Closing connection",
            "This Orvex is updating its firmware. Please wait until it's finished.", QMessageBox::Ok, mFrame);
        runMessageBox(box);
        return;
    }
    // The printer prints only while the host streams to it: closing its port ends the print as Stop does (one
    // heated by hand gets the same heater and fan lines), and the port closes only once the printer has those
    // lines (past a wait it holds), or the user knows that it has not.
    if (!mCloseWait.stopAndWait({mPrinter})) {
        mPrinter->mCloseRequested = true;
        return;
    }
    if (mFrame)
        mFrame->setEnabled(false);
}

void UsbPrinterFrame::closeStopTaken(const StopOutcome& outcome)
{
    if (outcome.allTaken()) {
        mPrinter->mCloseRequested = true;
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, "Closing connection",
        outcome.text() + " Close the connection anyway?", QMessageBox::Yes | QMessageBox::Cancel, mFrame);
    // Enter must not leave a printer hot.
    box->setDefaultButton(QMessageBox::Cancel);
    mCloseBox = box;
    openMessageBox(box, [this, box](QAbstractButton* clicked) {
        if (clicked == box->button(QMessageBox::Yes)) {
            mPrinter->mCloseRequested = true;
            return;
        }
        // The printer stays: the lines still queued go out once it takes them.
        if (mFrame)
            mFrame->setEnabled(true);
    });
}

void UsbPrinterFrame::bReconnect()
{
    cUSBPrinter& p = *mPrinter;
    if (!p.online() || (p.mPlayState != tPlayState::Playing && !p.programInProgress())) {
        p.bReconnect();
        return;
    }
    const QString what = p.mPlayState == tPlayState::Playing
        ? "A print is under way. Reconnecting pauses it: the printer finishes the line it has, and once the port is "
          "open again the head is lifted and parked as a pause parks it. Play then returns to where the print "
          "stopped and goes on with the next line; no line is sent twice."
        : "A print is paused. Reconnecting keeps it paused: Play returns to where it stopped once the port is open "
          "again.";
    QMessageBox ask(QMessageBox::Warning, "Reconnect",
        what + " A printer that restarts when its port opens stops the print.\n\nReconnect the COM port now?",
        QMessageBox::Yes | QMessageBox::Cancel, mFrame);
    ask.setDefaultButton(QMessageBox::Cancel);
    if (runMessageBox(ask) == ask.button(QMessageBox::Yes))
        p.bReconnect();
}

void UsbPrinterFrame::askStartOver(const QString& question)
{
    auto* box = new QMessageBox(
        QMessageBox::Warning, "Start the print again", question, QMessageBox::Yes | QMessageBox::Cancel, mFrame);
    // Enter must not start a print over a failed one still on the bed.
    box->setDefaultButton(QMessageBox::Cancel);
    openMessageBox(box, [this, box](QAbstractButton* clicked) {
        if (clicked == box->button(QMessageBox::Yes))
            mPrinter->startOver();
    });
}

void UsbPrinterFrame::bLoad()
{
    if (mPrinter->programInProgress()) {
        QMessageBox box(QMessageBox::Information, "",
            "There's an ongoing print job. Stop it first If you want to load another file!", QMessageBox::Ok, mFrame);
        runMessageBox(box);
        return;
    }
    const QString path = getOpenFileName(
        mFrame, "Open GCode", "", "GCode files(*.gcode *.gco)", "gcode", [](const QString&) { return QString(); });
    if (path.isEmpty())
        return;
    try {
        mPrinter->loadGCodeFile(path);
    } catch (const QString& error) {
        // A slot must not let the error through the event loop; the program loaded before stays.
        QMessageBox box(QMessageBox::Critical, "", error, QMessageBox::Ok, mFrame);
        runMessageBox(box);
    }
}

void UsbPrinterFrame::bHomeXY()
{
    if (mPrinter->restartUnhomedAfterQueue() & (kHomeX | kHomeY)) {
        // The head may stand over a print: homing X and Y at its height would drag the nozzle across it.
        QMessageBox ask(QMessageBox::Warning, "Homing X, Y",
            "The printer restarted and X and Y have not been homed since: the head may stand over a print, and "
            "homing X and Y at its height drags the nozzle across it. The head is raised "
                + holdNumber(cAbstractPrinter::kParkLift)
                + " mm first, then X and Y home.\n\nRaise the head and home the X and Y axes?",
            QMessageBox::Yes | QMessageBox::Cancel, mFrame);
        ask.setDefaultButton(QMessageBox::Cancel);
        if (runMessageBox(ask) != ask.button(QMessageBox::Yes))
            return;
    }
    mPrinter->bHomeXY();
}

void UsbPrinterFrame::bHomeZ()
{
    // A home of X and Y already queued counts as done: it goes out before this one.
    const bool inPrint = mPrinter->restartedInPrint();
    const int unhomed = inPrint ? mPrinter->unhomedAfterQueue(mPrinter->mComThread.unhomedAxes())
                                : mPrinter->restartUnhomedAfterQueue();
    if (unhomed & (kHomeX | kHomeY)) {
        // Many printers home Z where the head stands: after a restart that may be over a print, or is over the
        // failed one.
        QString brief;
        const QString advice = mPrinter->homeAdvice(brief).replace("&quot;", "\"");
        QMessageBox ask(QMessageBox::Warning, "Homing Z",
            QString("The printer restarted%1 and X and Y have not been homed since: the head %2, and homing Z there "
                    "can drive the nozzle into it. Home X and Y first: ")
                    .arg(inPrint ? " during a print" : "", inPrint ? "stands over the print" : "may stand over a print")
                + advice + ".\n\nHome the Z axis where the head stands anyway?",
            QMessageBox::Yes | QMessageBox::Cancel, mFrame);
        ask.setDefaultButton(QMessageBox::Cancel);
        if (runMessageBox(ask) != ask.button(QMessageBox::Yes))
            return;
    } else if (mPrinter->maxTime() > 0 && mPrinter->actTime() > 0) {
        QMessageBox ask(QMessageBox::Warning, "Homing Z",
            "Are you sure you want to Home the Z axis?\n(Make sure that there is nothing in the way!)",
            QMessageBox::Yes | QMessageBox::Cancel, mFrame);
        if (runMessageBox(ask) != ask.button(QMessageBox::Yes))
            return;
    }
    mPrinter->bHomeZ();
}

void UsbPrinterFrame::bToolHead()
{
    mPrinter->bToolHead();
    if (mUi)
        mUi->bToolHead->setText(QString("T%1").arg(mPrinter->mToolHead));
}

void UsbPrinterFrame::bSetZ()
{
    // The dialog is modal, yet a click that was queued before it opened must not stack a second one.
    if (mPrinter->mSetZOpen || findWidget("FrmSetZ") || !mUi)
        return;
    // Held weakly: closing the frame while the dialog runs takes the dialog with it.
    QPointer<FrmSetZ> dialog = new FrmSetZ(mUi->bSetZ, 11.0f);
    const int result = dialog->exec();
    if (!dialog)
        return;
    const float z = dialog->getZ();
    delete dialog;
    if (result == QDialog::Accepted)
        mPrinter->setZ(z);
}

void UsbPrinterFrame::bFan()
{
    if (mUi)
        runThermo(mUi->bFan);
}

void UsbPrinterFrame::bThermo()
{
    if (mUi)
        runThermo(mUi->bThermo);
}

void UsbPrinterFrame::runThermo(QWidget* anchor)
{
    if (mPrinter->mThermoOpen || findWidget("FrmThermo"))
        return;
    QPointer<FrmThermo> dialog = new FrmThermo(mPrinter, anchor);
    dialog->exec();
    delete dialog;
}

void UsbPrinterFrame::bTweak()
{
    if (mPrinter->mTweakOpen || findWidget("FrmTweak") || !mUi)
        return;
    QPointer<FrmTweak> dialog = new FrmTweak(mUi->bTweak, *mPrinter);
    dialog->exec();
    delete dialog;
}

void UsbPrinterFrame::bTerminal() { isTerminalVisible() ? hideTerminal() : showTerminal(); }

void UsbPrinterFrame::showProgress(const QString& text, int maximum, int value)
{
    if (!mUi)
        return;
    mUi->l_fw->setText(text);
    for (QProgressBar* bar : {mUi->pb_fw, mUi->pb_esp8266_fw}) {
        bar->setMaximum(maximum);
        bar->setValue(value);
    }
}

void UsbPrinterFrame::showDownloadProgress(qlonglong received, qlonglong total)
{
    if (!mUi)
        return;
    // The bar counts in int: large downloads are shown in kilobytes.
    const int shift = total > INT_MAX ? 10 : 0;
    mUi->progressBar->setMaximum(int(total >> shift));
    mUi->progressBar->setValue(int(received >> shift));
}

// ---- Firmware ----

void UsbPrinterFrame::bLoadCustomFirmware()
{
    const QString path = getOpenFileName(mUi ? mUi->frMain : nullptr, "Specify Orvex firmware file", "", "*.firmware",
        "oxfw", [](const QString&) { return QString(); });
    if (path.isEmpty())
        return;
    // A file larger than any container is not read at all.
    const QFileInfo info(devPath(path));
    QByteArray container;
    try {
        if (info.size() <= kMaxFirmwareBytes)
            container = fileRead(path, true);
    } catch (const QString& error) {
        showPrinterMessage(mFrame, PrinterMessageKind::Critical, "", error);
        return;
    }
    mPrinter->loadCustomFirmware(container);
}

void UsbPrinterFrame::showModuleResult(bool ok, const QString& text, const QString& log)
{
    if (!mUi)
        return;
    mUi->bInstallFW->setEnabled(true);
    if (ok) {
        mUi->pb_esp8266_fw->setMaximum(100);
        mUi->pb_esp8266_fw->setValue(100);
        mUi->l_fw_esp->setText(text);
        return;
    }
    mUi->l_fw_esp->setText(text);
    auto* window = new QPlainTextEdit;
    window->setObjectName("FlasherLog");
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle("WiFi module update");
    window->setPlainText(log);
    window->show();
}

// ---- The network module ----

void UsbPrinterFrame::bSelectWifi()
{
    mPrinter->bSelectWifi();
    if (!mNetworkDialog)
        mNetworkDialog = new FrmSelectNetwork(mPrinter, mFrame);
}

void UsbPrinterFrame::runNetworkChooser(const QString& list)
{
    // A list that comes while the chooser is open is ignored.
    if (!mNetworkDialog || mNetworkDialog->isVisible())
        return;
    FrmSelectNetwork* chooser = mNetworkDialog;
    chooser->createList(list);
    // The list comes within the printer's status step: the chooser is answered later, never inside the step.
    connect(chooser, &QDialog::finished, this, [this, chooser](int result) {
        if (result == QDialog::Accepted)
            mPrinter->joinNetwork(chooser->mSSID, chooser->mPassword);
        chooser->deleteLater();
        if (mNetworkDialog == chooser)
            mNetworkDialog = nullptr;
    });
    chooser->open();
}

void UsbPrinterFrame::bSetSSID()
{
    if (!mUi)
        return;
    if (!mSSIDDialog)
        mSSIDDialog = new FrmSetSSID(mUi->bSetSSID);
    else
        alignPopup(mSSIDDialog, mUi->bSetSSID); // the window may have moved since
    const int result = mSSIDDialog->exec();
    // Closing the frame meanwhile takes the dialog with its button.
    if (!mSSIDDialog || result != QDialog::Accepted || mSSIDDialog->ssid().isEmpty())
        return;
    mPrinter->setModuleName(mSSIDDialog->ssid());
}
