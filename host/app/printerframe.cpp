#include "host/app/printerframe.h"

#include "common/guihelpers.h"
#include "host/app/FrmTerminal.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QRegularExpression>

#include <algorithm>

PrinterFrame::~PrinterFrame()
{
    QObject::disconnect(mMessages);
    if (mTerminal) {
        mTerminal->reject();
        mTerminal->deleteLater();
    }
}

PrinterFrame* printerFrameOf(cAbstractPrinter* printer)
{
    if (!printer)
        return nullptr;
    if (auto* frame = dynamic_cast<PrinterFrame*>(printer))
        return frame;
    for (QObject* child : printer->children())
        if (auto* frame = dynamic_cast<PrinterFrame*>(child))
            return frame;
    return nullptr;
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
    // Printers ask for their messages from within their status step: the box is left open and the step goes on.
    openMessageBox(new QMessageBox(icon, title, text, QMessageBox::Ok, parent));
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

QString shownModelName(const QLabel* label, const QString& name, const QString& after)
{
    QFont bold = label->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics metrics(label->font());
    const int room = label->contentsRect().width() - 2 * std::max(label->margin(), 0) - metrics.horizontalAdvance(after)
        - metrics.averageCharWidth();
    // At least one letter stays: an empty name would read as the default name.
    const int least = boldMetrics.horizontalAdvance(name.left(1) + QChar(0x2026));
    return boldMetrics.elidedText(name, Qt::ElideRight, std::max(room, least)).toHtmlEscaped();
}

void fitStateLabel(QLabel* label)
{
    const QFontMetrics fm(label->font());
    int width = 0;
    for (const char* text : {"Online, busy", "Disconnected", "Offline"})
        width = std::max(width, fm.horizontalAdvance(text));
    // The frame line and the margins the label draws around its text.
    label->setMinimumWidth(width + 2 * label->frameWidth() + 2 * std::max(label->margin(), 0) + fm.averageCharWidth());
}

QString fanText(int value)
{
    if (value >= 255)
        return "MAX";
    if (value <= 0)
        return "OFF";
    return QString::number(qBound(1, qRound(value * 100 / 255.0), 99)) + "%";
}
