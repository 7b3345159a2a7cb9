/*
 * A console for one printer: typed commands go out through the printer's sendCmd(), and text given
 * to appendLog() is added to the log. The dialog filters its own key events to provide sending,
 * clearing and a command history, newest first, in which mHistoryIndex marks the entry recalled
 * and -1 means none. Log and input get a fixed-pitch font where one can be found.
 */
#include "host/app/FrmTerminal.h"

#include "host/app/applog.h"
#include "host/comm/cabstractprinter.h"
#include "ui_FrmTerminal.h"

#include <QDebug>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>

namespace {

// Columns must line up: the family asked for when it resolves to a fixed-pitch font, else the system's
// fixed font (a machine may map "Courier New" to a proportional family). A platform without a fixed font of
// its own gets the generic "monospace", else the first fixed-pitch family installed.
QFont fixedPitchFont(QFont font)
{
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // QFontInfo tells of the font actually matched, while QFont would only repeat what was
    // requested.
    if (QFontInfo(font).fixedPitch())
        return font;
    QFont generic("monospace");
    generic.setStyleHint(QFont::TypeWriter);
    QList<QFont> candidates {QFontDatabase::systemFont(QFontDatabase::FixedFont), generic};
    const QFontDatabase fonts;
    for (const QString& family : fonts.families()) {
        if (fonts.isFixedPitch(family)) {
            candidates << QFont(family);
            break;
        }
    }
    for (QFont fixed : candidates) {
        // pointSizeF() is -1 for a font sized in pixels; the candidate then keeps its own size.
        if (font.pointSizeF() > 0)
            fixed.setPointSizeF(font.pointSizeF());
        if (QFontInfo(fixed).fixedPitch())
            return fixed;
    }
    return font;
}

void preferFixedPitch(QWidget* w) { w->setFont(fixedPitchFont(w->font())); }

} // namespace

FrmTerminal::FrmTerminal(cAbstractPrinter* printer, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::FrmTerminal)
    , mPrinter(printer)
{
    ui->setupUi(this);
    preferFixedPitch(ui->mLog);
    preferFixedPitch(ui->eCmd);
    installEventFilter(this);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinimizeButtonHint);
    qCDebug(lcApp) << "terminal constructor";
}

FrmTerminal::~FrmTerminal()
{
    qCDebug(lcApp) << "terminal destructor";
    delete ui;
}

void FrmTerminal::appendLog(QByteArray data)
{
    if (data.isEmpty())
        return;
    const int zero = data.indexOf('\0');
    // The text ends at the first zero byte: "ok", a zero and "xy" are logged as "ok".
    if (zero >= 0)
        data.truncate(zero);
    ui->mLog->moveCursor(QTextCursor::End);
    ui->mLog->appendPlainText(QString::fromUtf8(data));
    ui->mLog->verticalScrollBar()->setValue(ui->mLog->verticalScrollBar()->maximum());
}

void FrmTerminal::on_bSend_clicked()
{
    const QString text = ui->eCmd->text();
    if (text.isEmpty())
        return;
    mPrinter->sendCmd(text);
    ui->eCmd->clear();
    // Sending the same command twice in a row keeps one entry, but "A", "B", "A" makes three.
    if (mHistory.isEmpty() || mHistory.first() != text)
        mHistory.prepend(text);
    mHistoryIndex = -1;
}

// Keys that the input field passes on reach the dialog, and returning true stops them here, so
// that Escape clears the field instead of closing the dialog and Return sends instead of pressing
// a default button.
bool FrmTerminal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !ui->eCmd->hasFocus())
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Escape:
        ui->eCmd->clear();
        mHistoryIndex = -1;
        return true;
    case Qt::Key_Return:
        on_bSend_clicked();
        return true;
    case Qt::Key_Up:
        // With two entries Up moves the index from -1 to 0 to 1 and then stays on the oldest.
        if (mHistoryIndex < mHistory.size() - 1)
            ui->eCmd->setText(mHistory[++mHistoryIndex]);
        return true;
    case Qt::Key_Down:
        // Down stops at 0, the newest entry; at -1 it leaves the typed text alone.
        if (mHistoryIndex > 0)
            ui->eCmd->setText(mHistory[--mHistoryIndex]);
        return true;
    default:
        return false;
    }
}
