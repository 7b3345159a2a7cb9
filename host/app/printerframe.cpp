#include "host/app/printerframe.h"

#include "common/guihelpers.h"
#include "host/app/FrmTerminal.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QRegularExpression>

PrinterFrame::~PrinterFrame()
{
    QObject::disconnect(mMessages);
    if (mTerminal) {
        mTerminal->reject();
        mTerminal->deleteLater();
    }
}

void PrinterFrame::bindFrame(cAbstractPrinter& printer, QWidget* frame)
{
    QObject::disconnect(mMessages);
    mFrame = frame;
    if (!frame)
        return;
    // The frame is the context: a message asked for after it went is not shown over nothing.
    mMessages = QObject::connect(&printer, &cAbstractPrinter::userMessage, frame,
        [frame](PrinterMessageKind kind, const QString& title, const QString& text) {
            showPrinterMessage(frame, kind, title, text);
        });
}

void showPrinterMessage(QWidget* parent, PrinterMessageKind kind, const QString& title, const QString& text)
{
    const QMessageBox::Icon icon = kind == PrinterMessageKind::Critical ? QMessageBox::Critical
        : kind == PrinterMessageKind::Warning                           ? QMessageBox::Warning
                                                                        : QMessageBox::Information;
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    runMessageBox(box);
}

void setFrameLed(PrinterFrame& frame, QLabel* led, const QString& colour)
{
    if (colour.compare(frame.mLedColor, Qt::CaseInsensitive) == 0)
        return;
    const QString name
        = !colour.isEmpty() ? colour + "_on" : (frame.mLedColor.isEmpty() ? QString("gray") : frame.mLedColor) + "_off";
    if (led)
        led->setPixmap(QPixmap(":/led_" + name + ".png"));
    frame.mLedColor = colour;
}

void showPrinterTerminal(PrinterFrame& frame, cAbstractPrinter& printer, const QString& frameTitleText)
{
    if (!frame.mTerminal) {
        auto* terminal = new FrmTerminal(&printer, nullptr);
        frame.mTerminal = terminal;
        terminal->setWindowTitle("Terminal: " + QString(frameTitleText).remove(QRegularExpression("<[^>]*>")));
    }
    frame.mTerminal->show();
    frame.mTerminal->activateWindow();
}

void hidePrinterTerminal(PrinterFrame& frame)
{
    if (frame.mTerminal) {
        frame.mTerminal->deleteLater();
        frame.mTerminal = nullptr;
    }
}

bool printerTerminalVisible(const PrinterFrame& frame) { return frame.mTerminal && frame.mTerminal->isVisible(); }
