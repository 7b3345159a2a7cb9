#pragma once
// The frame of a network printer in the main window: it shows what the printer (cWifiPrinter) reports at
// every status tick, shows the printer's messages as boxes, and sends the user's actions back: the upload
// with its file dialog, the stick's file chooser, the temperature and print-mode dialogs and the terminal.
// It lives as a child of its QFrame, holds the form built in it, and goes with it; the printer may outlive
// it.

#include "host/comm/cwifiprinter.h"

#include <QObject>
#include <QPointer>
#include <QScopedPointer>
#include <QString>

class FrmPendList;
class QFrame;
namespace Ui {
class FrameWifiPrinter;
}

class cWifiPrinterFrame : public QObject
{
    Q_OBJECT
public:
    // Builds the form in `frame`, binds it (setUI) and watches the printer.
    cWifiPrinterFrame(cWifiPrinter* printer, QFrame* frame);
    ~cWifiPrinterFrame() override;

    // The frame of the printer whose frame widget this is; null when none.
    static cWifiPrinterFrame* of(const cWifiPrinter* printer);

    // The form's start: the title "<b>Orvex</b> on " and the address, the buttons wired to the printer and
    // to this frame. The printer's frame widget becomes `frame`.
    void setUI(QFrame* frame);

    void showTerminal();
    void hideTerminal();
    bool isTerminalVisible() const;
    void setLed(const QString& colour);
    void updateProgressBar(int minimum, int maximum, int value);
    void enableUI(bool on);
    void refreshFrame(); // the last step of every tick

    QScopedPointer<Ui::FrameWifiPrinter> ui;
    QPointer<cWifiPrinter> mPrinter;
    QPointer<QFrame> mFrame;
    QPointer<FrmPendList> mPendList; // the stick's file chooser while one is open
    bool mLedBlink = false;

public Q_SLOTS:
    void bTerminal();
    void bUpload();
    void bThermo();
    void bPrintMode();

private:
    void showMessage(WifiMessageLevel level, const QString& title, const QString& text);
    void newStickChooser();
    void chooseFromStick(const QString& line);
    void appendToTerminal(const QByteArray& bytes);
};
