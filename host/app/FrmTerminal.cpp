#include "host/app/FrmTerminal.h"

#include "host/comm/cabstractprinter.h"
#include "ui_FrmTerminal.h"

#include <QDebug>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>

namespace {

// A machine without "Courier New" still shows columns that line up.
void preferFixedPitch(QWidget* w)
{
    QFont font = w->font();
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    w->setFont(font);
}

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
    qDebug() << "terminal constructor";
}

FrmTerminal::~FrmTerminal()
{
    qDebug() << "terminal destructor";
    delete ui;
}

void FrmTerminal::appendLog(QByteArray data)
{
    if (data.isEmpty())
        return;
    const int zero = data.indexOf('\0');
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
    if (mHistory.isEmpty() || mHistory.first() != text)
        mHistory.prepend(text);
    mHistoryIndex = -1;
}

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
        if (mHistoryIndex < mHistory.size() - 1)
            ui->eCmd->setText(mHistory[++mHistoryIndex]);
        return true;
    case Qt::Key_Down:
        if (mHistoryIndex > 0)
            ui->eCmd->setText(mHistory[--mHistoryIndex]);
        return true;
    default:
        return false;
    }
}
