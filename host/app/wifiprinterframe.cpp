#include "host/app/wifiprinterframe.h"

#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "host/app/FrmPendList.h"
#include "host/app/FrmPrintMode.h"
#include "host/app/FrmTerminal.h"
#include "host/app/FrmThermo.h"
#include "host/app/applog.h"
#include "ui_FrameWifiPrinter.h"

#include <QCoreApplication>
#include <QFrame>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

namespace {

const char* const kPrintModeIcons[]
    = {":/default.png", ":/mirror.png", ":/parallel.png", ":/support.png", ":/inverted.png", ":/backup.png"};

} // namespace

WifiPrinterFrame::WifiPrinterFrame(cWifiPrinter* printer, Ui::FrameWifiPrinter* form, QFrame* frame)
    : QObject(printer)
    , mPrinter(printer)
{
    setUI(form, frame);
    connect(printer, &cWifiPrinter::updated, this, &WifiPrinterFrame::refreshFrame);
    connect(printer, &cWifiPrinter::progressChanged, this, &WifiPrinterFrame::updateProgressBar);
    connect(printer, &cWifiPrinter::uploadStatusChanged, this, &WifiPrinterFrame::showUploadStatus);
    connect(printer, &cWifiPrinter::stickChooserRequested, this, &WifiPrinterFrame::newStickChooser);
    connect(printer, &cWifiPrinter::stickListReceived, this, &WifiPrinterFrame::chooseFromStick);
    connect(printer, &cWifiPrinter::replyReceived, this, &WifiPrinterFrame::appendToTerminal);
}

WifiPrinterFrame::~WifiPrinterFrame() = default;

WifiPrinterFrame* WifiPrinterFrame::of(cAbstractPrinter* printer)
{
    return printer ? printer->findChild<WifiPrinterFrame*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void WifiPrinterFrame::setUI(Ui::FrameWifiPrinter* form, QFrame* frame)
{
    ui = form;
    bindFrame(*mPrinter, frame);
    // File names come from the user's disk: never read as markup, and never so long that the window widens.
    fitOneLineLabel(ui->lFileName, ui->lFileName->text());
    fitStateLabel(ui->lState);
    // Room for three temperatures of three digits, whatever the button shows now.
    fitToolButtonText(ui->bThermo, "888/888/888");
    ui->lDeviceName->setText("<b>Orvex</b> on " + mPrinter->portName().toHtmlEscaped());
    // setLed changes only what differs from the colour held: the form starts showing that colour.
    ui->lLed->setPixmap(QPixmap(":/led_" + (mLedColor.isEmpty() ? QString("gray") : mLedColor) + "_on.png"));
    connect(ui->bTerminal, &QToolButton::clicked, this, &WifiPrinterFrame::bTerminal);
    connect(ui->bReconnect, &QToolButton::clicked, mPrinter, &cWifiPrinter::bReconnect);
    connect(ui->bClose, &QToolButton::clicked, this, &WifiPrinterFrame::bClose);
    connect(ui->bThermo, &QToolButton::clicked, this, &WifiPrinterFrame::bThermo);
    connect(ui->bUpload, &QToolButton::clicked, this, &WifiPrinterFrame::bUpload);
    connect(ui->bPlayPause, &QToolButton::clicked, mPrinter, &cWifiPrinter::bPlayPause);
    connect(ui->bStop, &QToolButton::clicked, mPrinter, &cWifiPrinter::bStop);
    connect(ui->bPrintMode, &QToolButton::clicked, this, &WifiPrinterFrame::bPrintMode);
}

void WifiPrinterFrame::showUploadStatus(const QString& text)
{
    if (ui)
        showOneLine(ui->lFileName, text);
}

void WifiPrinterFrame::updateProgressBar(int minimum, int maximum, int value)
{
    if (!ui)
        return;
    ui->progressBar->setRange(minimum, maximum);
    ui->progressBar->setValue(value);
}

void WifiPrinterFrame::enableUI(bool on)
{
    if (!ui)
        return;
    for (QWidget* w : {ui->bUpload, ui->bPlayPause, ui->bStop, ui->bTerminal, ui->bThermo, ui->bPrintMode})
        w->setEnabled(on);
}

void WifiPrinterFrame::setLed(const QString& colour) { setFrameLed(*this, ui ? ui->lLed : nullptr, colour); }

void WifiPrinterFrame::refreshFrame()
{
    if (!ui)
        return;
    cWifiPrinter& p = *mPrinter;
    // Every button follows the state just reported: one left disabled by an upload must not stay so when
    // the printer starts printing within one poll of its end.
    const bool printing = p.mPrinterState == WifiPrinterState::Printing || p.mPrinterState == WifiPrinterState::Paused;
    enableUI(p.mPrinterState != WifiPrinterState::Uploading);
    if (printing || p.mStickPresent == 0)
        ui->bUpload->setEnabled(false);
    if (!printing && p.mStickPresent == 0)
        ui->bPlayPause->setEnabled(false);
    // What the printer reported before it went away is no ground for a press: nothing could be sent.
    if (!p.online())
        for (QWidget* w : {ui->bUpload, ui->bPlayPause, ui->bStop})
            w->setEnabled(false);
    // A close waits for the printer to resume or stop: nothing else may be asked of it meanwhile.
    const int closingAfter = p.closeWaitingFor();
    if (mFrame)
        mFrame->setEnabled(closingAfter == 0);

    ui->bThermo->setText(p.mTempHead2 != 0
            ? toStr_zero_qmarq(p.mTempHead1) + "/" + toStr_zero_qmarq(p.mTempHead2) + "/" + toStr_zero_qmarq(p.mTempBed)
            : toStr_zero_qmarq(p.mTempHead1) + "/" + toStr_zero_qmarq(p.mTempBed));
    // The model name is whatever the network answered: shown as text, never read as markup.
    ui->lDeviceName->setText(frameTitle(p, shownModelName(ui->lDeviceName, p.mModelName, " on " + p.portName())));
    ui->lDeviceName->setToolTip(p.mModelName);

    QString colour;
    switch (p.comState()) {
    case tComState::Offline:
        colour = "gray";
        break;
    case tComState::Error:
        colour = "red";
        break;
    case tComState::Online:
        colour = p.mConn.mMainPending <= 0 ? "green" : "yellow";
        break;
    }
    if (p.mConn.mActivity.exchange(false)) {
        mLedBlink = !mLedBlink;
        if (mLedBlink)
            colour.clear();
    } else {
        mLedBlink = false;
    }
    setLed(colour);

    ui->bPrintMode->setVisible(p.mHwKind != 1);
    // Set only when the mode changes: setting even the same icon redraws the button, and every drawing of a
    // button under the frame's style sheet adds an image to the style's cache.
    if (p.mPrintMode >= 0 && p.mPrintMode < 6 && p.mPrintMode != mPrintModeShown) {
        ui->bPrintMode->setIcon(QIcon(kPrintModeIcons[p.mPrintMode]));
        mPrintModeShown = p.mPrintMode;
    }

    auto show = [this](const QString& text) { showFrameState(*this, ui->lState, ui->lLed, text); };
    if (closingAfter != 0) {
        show(closingAfter == WC_RESUME ? "Resuming, then closing" : "Stopping, then closing");
    } else if (const int error = p.printerErrorCode()) {
        // Translated where the printer's error texts are.
        const QString word = QCoreApplication::translate("cWifiPrinter", "Error");
        show("<font color=red><b>" + word + ": </b></font>" + p.errorString(error).toHtmlEscaped());
    } else if (printing) {
        // Until the printer has named its file, the label keeps what it showed.
        if (!p.mPrintFile.isEmpty())
            show((p.mPrinterState == WifiPrinterState::Printing ? "Printing: " : "Paused: ")
                + p.mPrintFile.toHtmlEscaped());
    } else if (p.comState() == tComState::Error) {
        show("<font color=red><b>Error:</b></font> " + p.mConn.errorText().toHtmlEscaped());
    } else {
        show(connectionText(p.mConn));
    }
}

void WifiPrinterFrame::showTerminal()
{
    showPrinterTerminal(*this, *mPrinter, ui ? ui->lDeviceName->text() : mPrinter->portName());
}
void WifiPrinterFrame::hideTerminal() { hidePrinterTerminal(*this); }
bool WifiPrinterFrame::isTerminalVisible() const { return printerTerminalVisible(*this); }

void WifiPrinterFrame::bTerminal() { isTerminalVisible() ? hideTerminal() : showTerminal(); }

void WifiPrinterFrame::appendToTerminal(const QByteArray& bytes)
{
    if (auto* terminal = qobject_cast<FrmTerminal*>(mTerminal.data()))
        terminal->appendLog(bytes);
}

// ---- Buttons ----

void WifiPrinterFrame::bClose()
{
    if (mPrinter->closeWaitingFor() != 0)
        return;
    const cWifiPrinter::CloseQuestion question = mPrinter->closeQuestion();
    if (question == cWifiPrinter::CloseQuestion::None) {
        mPrinter->bClose();
        return;
    }
    const bool paused = question == cWifiPrinter::CloseQuestion::Paused;
    const bool online = mPrinter->online();
    const QString text = leftBehindText(*mPrinter, "this printer");
    QMessageBox box(QMessageBox::Warning, "Closing connection", text, QMessageBox::NoButton, mFrame);
    box.setTextFormat(Qt::PlainText); // the file's name is the printer's
    QPushButton* resume = paused && online ? box.addButton("Resume", QMessageBox::AcceptRole) : nullptr;
    QPushButton* stop = online ? box.addButton("Stop", QMessageBox::DestructiveRole) : nullptr;
    QPushButton* leave = box.addButton(paused ? "Leave paused" : "Keep printing", QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Enter and Escape keep the frame and the printer as they are.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    QPointer<WifiPrinterFrame> self(this);
    QAbstractButton* const answer = runMessageBox(box);
    // The printer may have gone while the box ran.
    if (!self || !answer || answer == cancel)
        return;
    if (answer == resume)
        mPrinter->closeResuming();
    else if (answer == stop)
        mPrinter->closeStopping();
    else if (answer == leave)
        mPrinter->bClose();
    refreshFrame();
}

QString WifiPrinterFrame::leftBehindText(cWifiPrinter& p, const QString& printer)
{
    const cWifiPrinter::CloseQuestion question = p.closeQuestion();
    if (question == cWifiPrinter::CloseQuestion::None)
        return {};
    const bool online = p.online();
    const QString file = p.mPrintFile.isEmpty() ? QString() : " (" + p.mPrintFile + ")";
    if (question == cWifiPrinter::CloseQuestion::Paused)
        return "The print on " + printer + " is paused" + file
            + ". A paused printer keeps its heaters on: left paused, it may stay hot until someone resumes or stops "
              "it at the printer."
            + (online ? "" : " The printer is not connected now: it cannot be resumed or stopped from here.");
    return "The print on " + printer + " is running" + file
        + ", started from here. Once the connection is closed, nobody here sees the print pause or end (a paused "
          "printer keeps its heaters on)."
        + (online ? "" : " The printer is not connected now: it cannot be stopped from here.");
}

QStringList WifiPrinterFrame::leftBehindByQuit(const QList<cAbstractPrinter*>& printers)
{
    QStringList texts;
    for (cAbstractPrinter* p : printers)
        if (auto* wifi = qobject_cast<cWifiPrinter*>(p))
            if (const QString text = leftBehindText(*wifi, wifi->portName()); !text.isEmpty())
                texts << text;
    return texts;
}

bool WifiPrinterFrame::quitMayLeave(const QList<cAbstractPrinter*>& printers, QWidget* parent)
{
    const QStringList texts = leftBehindByQuit(printers);
    if (texts.isEmpty())
        return true;
    QMessageBox box(QMessageBox::Warning, "Closing Pellund",
        "Quitting closes the connection to every network printer and leaves its print as it is.\n\n"
            + texts.join("\n\n") + "\n\nQuit anyway?",
        QMessageBox::Yes | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText); // the files' names are the printers'
    // Enter and Escape keep the host and the printers' frames.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return runMessageBox(box) == box.button(QMessageBox::Yes);
}

void WifiPrinterFrame::logLeftByQuit(const QList<cAbstractPrinter*>& printers)
{
    for (const QString& text : leftBehindByQuit(printers))
        qCWarning(lcApp).noquote() << "Ending with a network printer left as it is: " + text;
}

void WifiPrinterFrame::bUpload()
{
    if (!mPrinter->uploadAllowed())
        return;
    QPointer<WifiPrinterFrame> self(this);
    const QString path = getOpenFileName(
        mFrame, "Open GCode", "", "GCode files(*.gcode *.gco)", "gcode", [](const QString&) { return QString(); });
    // The frame may have gone while the dialog ran.
    if (!self || path.isEmpty() || !path.contains('/'))
        return;
    mPrinter->uploadFile(path);
}

void WifiPrinterFrame::newStickChooser()
{
    if (!ui)
        return;
    if (mPendList)
        mPendList->deleteLater();
    FrmPendList* dialog = new FrmPendList(mFrame);
    mPendList = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        // A rejected chooser stays for the answer's next line, which shows it again.
        if (result != QDialog::Accepted)
            return;
        mPrinter->printFromStick(dialog->mSelectedFile);
        dialog->deleteLater();
        if (mPendList == dialog)
            mPendList = nullptr;
    });
}

void WifiPrinterFrame::chooseFromStick(const QString& line)
{
    FrmPendList* dialog = mPendList;
    if (!dialog)
        return;
    dialog->createList(line);
    // The answer's lines come within the printer's status step: the chooser is left open and answered later, so
    // that neither the step nor the host's tick waits for the user (and a printer closed meanwhile is not
    // deleted under a running step). A line that comes while it is open only adds its files.
    if (!dialog->isVisible())
        dialog->open();
}

void WifiPrinterFrame::bThermo()
{
    if (!ui || findWidget("FrmThermo"))
        return;
    // Held weakly: closing the frame while the dialog runs takes the dialog with it.
    QPointer<FrmThermo> dialog = new FrmThermo(mPrinter, ui->bThermo);
    dialog->exec();
    delete dialog;
}

void WifiPrinterFrame::bPrintMode()
{
    if (!ui)
        return;
    QPointer<WifiPrinterFrame> self(this);
    QPointer<FrmPrintMode> dialog = new FrmPrintMode(mPrinter, ui->bPrintMode);
    dialog->selectPrintMode(mPrinter->mPrintMode);
    const int result = dialog->exec();
    if (!self || !dialog)
        return;
    const PrintMode mode = dialog->printMode();
    delete dialog;
    if (result == QDialog::Accepted)
        mPrinter->setPrintMode(mode);
}
