#pragma once
// The frame of a network printer in the main window: it shows what the printer (cWifiPrinter) reports at
// every status tick and the printer's messages as boxes over the frame, and sends the user's actions back:
// the upload with its file dialog, the stick's file chooser, the temperature and print-mode dialogs and the
// terminal. It is a child of its printer; the form is the window's, which drops it (ui null) before the
// frame widget goes.

#include "host/app/printerframe.h"
#include "host/comm/cwifiprinter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class FrmPendList;
class QFrame;
class QWidget;
namespace Ui {
class FrameWifiPrinter;
}

class WifiPrinterFrame : public QObject, public PrinterFrame
{
    Q_OBJECT
public:
    // Binds the form (setUI) and watches the printer.
    WifiPrinterFrame(cWifiPrinter* printer, Ui::FrameWifiPrinter* form, QFrame* frame);
    ~WifiPrinterFrame() override;

    // The frame of a network printer; null when it has none.
    static WifiPrinterFrame* of(cAbstractPrinter* printer);

    // Keeps the form, makes `frame` the parent of the printer's message boxes, titles the frame
    // "<b>Orvex</b> on " and the address, and wires the buttons to the printer and to this frame.
    void setUI(Ui::FrameWifiPrinter* form, QFrame* frame);

    void showTerminal();
    void hideTerminal();
    bool isTerminalVisible() const;
    void setLed(const QString& colour);
    void updateProgressBar(int minimum, int maximum, int value);
    void enableUI(bool on);
    void refreshFrame(); // the last step of every tick

    // Why closing the connection would leave the printer unwatched (cWifiPrinter::closeQuestion): its print
    // paused, which may keep it hot, or started from here and running; `printer` names it. Plain text; empty
    // when nothing is left behind.
    static QString leftBehindText(cWifiPrinter& p, const QString& printer);
    // Quitting closes every network printer's connection and leaves its print as it is: one box names the
    // printers that it would leave unwatched and asks whether to quit (Cancel, the default, keeps the host). True
    // when the quit may go on.
    static bool quitMayLeave(const QList<cAbstractPrinter*>& printers, QWidget* parent);
    // A quit that nobody may be there to answer (a signal): the log names them instead.
    static void logLeftByQuit(const QList<cAbstractPrinter*>& printers);

    Ui::FrameWifiPrinter* ui = nullptr; // not owned
    cWifiPrinter* mPrinter; // the parent
    QPointer<FrmPendList> mPendList; // the stick's file chooser while one is open
    bool mLedBlink = false;
    int mPrintModeShown = -1; // the print mode whose icon the button shows; -1 the form's own

public Q_SLOTS:
    // A print that closing would leave unwatched (a paused one, hot, or one started from here) is asked about
    // first: resume or stop it before the connection closes, or leave it as it is. Cancel keeps the frame.
    void bClose();
    void bTerminal();
    void bUpload();
    void bThermo();
    void bPrintMode();

private:
    static QStringList leftBehindByQuit(const QList<cAbstractPrinter*>& printers);
    void showUploadStatus(const QString& text);
    void newStickChooser();
    void chooseFromStick(const QString& line);
    void appendToTerminal(const QByteArray& bytes);
};
