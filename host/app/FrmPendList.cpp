/*
 * Turns answer lines into rows of a one-column model and hands the picked row's text back through
 * mSelectedFile. Both ways of showing the dialog first check the latest line for a refusal.
 */
#include "host/app/FrmPendList.h"

#include "host/comm/wifireplies.h"
#include "ui_FrmPendList.h"

#include <QStandardItemModel>

FrmPendList::FrmPendList(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::FrmPendList)
    , mItems(new QStandardItemModel(this))
{
    ui->setupUi(this);
    ui->treeView->setModel(mItems);
}

FrmPendList::~FrmPendList() { delete ui; }

void FrmPendList::createList(const QString& text)
{
    mListText = text;
    for (const QString& name : stickListFiles(text))
        mItems->appendRow(new QStandardItem(name));
}

namespace {

bool invalidList(const QString& text) { return text.trimmed().compare("INVALID", Qt::CaseInsensitive) == 0; }

} // namespace

int FrmPendList::exec()
{
    if (invalidList(mListText))
        return QDialog::Rejected;
    return QDialog::exec();
}

void FrmPendList::open()
{
    if (invalidList(mListText)) {
        // done() emits finished(), so a caller of open() gets its answer even though nothing was
        // shown.
        done(QDialog::Rejected);
        return;
    }
    QDialog::open();
}

void FrmPendList::on_bPrint_clicked()
{
    const QModelIndex current = ui->treeView->currentIndex();
    // Without a current row nothing is taken and the dialog stays open.
    if (!current.isValid())
        return;
    mSelectedFile = mItems->item(current.row(), 0)->text();
    accept();
}

void FrmPendList::on_bCancel_clicked() { reject(); }
