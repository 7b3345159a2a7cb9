/*
 * Lists networks in a three-column model and collects what is needed to join one. createList()
 * stores quality, lock and name as text, and two delegates turn the first two columns back into
 * numbers to paint them. Join takes the name from the current row, whichever cell was clicked,
 * then runs the password window and accepts only when that was accepted. A separate pop-up takes a
 * typed network name.
 */
#include "host/app/FrmSelectNetwork.h"

#include "common/guihelpers.h"
#include "host/comm/usbreplies.h"
#include "ui_FrmPassword.h"
#include "ui_FrmSelectNetwork.h"
#include "ui_FrmSetSSID.h"

#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>

namespace {

// The delegates' paint() replaces the base class's drawing, so the highlight of a selected cell
// has to be filled here, in the palette's shade for an active, inactive or disabled view.
void fillSelected(QPainter* painter, const QStyleOptionViewItem& option)
{
    if (!(option.state & QStyle::State_Selected))
        return;
    const QPalette::ColorGroup group = option.state & QStyle::State_Enabled
        ? (option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive)
        : QPalette::Disabled;
    painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
}

} // namespace

void cQualityDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    fillSelected(painter, option);
    const int q = index.data(Qt::DisplayRole).toString().toInt();
    const QRect& r = option.rect;
    const int h = r.height() - 2;
    const float step = float(h) / 5;
    // The bars share one bottom line. In a row 22 high, h is 20 and step is 4: the leftmost bar
    // starts 13 below the row's top and is 8 high, the rightmost starts at 1 and is 20 high.
    for (int bar = 0; bar < 4; ++bar) {
        const int i = 3 - bar; // the leftmost bar is the shortest
        const int top = r.top() + 1 + int(float(i) * step);
        const QRect shape(r.left() + 1 + bar * 3, top, 2, r.top() + h - top + 1);
        // With q = 1 the bars with i of 0 and 1 are gray; those with i of 3 and 2, the two on the
        // left, are white.
        painter->fillRect(shape, i < 3 - q ? Qt::gray : Qt::white);
    }
}

QSize cQualityDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The last bar starts at 1 + 3 * 3 = 10 and is 2 wide; one more pixel makes the right margin.
    size.setWidth(13);
    return size;
}

QImage cLockDelegate::iconImage(const QModelIndex& index) const
{
    const int lock = index.data(Qt::DisplayRole).toString().toInt();
    return QImage(":/" + QString(lock != 0 ? "locked" : "unlocked") + ".png");
}

void cLockDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    fillSelected(painter, option);
    const QImage image = iconImage(index);
    if (!image.isNull())
        painter->drawImage(option.rect.topLeft() + QPoint(1, 1), image);
}

QSize cLockDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // An image that did not load has size 0 x 0, which leaves a hint of 2 x 2.
    return iconImage(index).size() + QSize(2, 2);
}

FrmSelectNetwork::FrmSelectNetwork(cUSBPrinter* printer, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::FrmSelectNetwork)
    , printer(printer)
{
    ui->setupUi(this);
    mModel = new QStandardItemModel(0, 3, this);
    ui->treeView->setModel(mModel);
    // The view does not take ownership of its delegates, so the dialog is their parent and deletes
    // them.
    ui->treeView->setItemDelegateForColumn(0, new cQualityDelegate(this));
    ui->treeView->setItemDelegateForColumn(1, new cLockDelegate(this));
    ui->treeView->header()->resizeSections(QHeaderView::ResizeToContents);
}

FrmSelectNetwork::~FrmSelectNetwork() { delete ui; }

// The leading :: picks the free function; without it the method would call itself.
int FrmSelectNetwork::dBMtoQuality(int dBm) { return ::dBMtoQuality(dBm); }

void FrmSelectNetwork::createList(const QString& list)
{
    for (const NetworkEntry& e : parseNetworkList(list)) {
        mModel->appendRow({new QStandardItem(QString::number(dBMtoQuality(e.level))),
            new QStandardItem(QString::number(e.lock)), new QStandardItem(e.name)});
    }
    for (int column = 0; column < 3; ++column)
        ui->treeView->resizeColumnToContents(column);
}

void FrmSelectNetwork::on_bJoin_clicked()
{
    const QModelIndex current = ui->treeView->currentIndex();
    if (!current.isValid())
        return;
    mSSID = mModel->index(current.row(), 2).data().toString();
    FrmPassword password(this);
    password.setWindowTitle("Enter password for " + mSSID);
    if (password.exec() != QDialog::Accepted) {
        // A cancelled password leaves the chooser open with no name taken, ready for another
        // choice.
        mSSID = QString();
        return;
    }
    mPassword = password.password();
    accept();
}

void FrmSelectNetwork::on_bCancel_clicked() { reject(); }

FrmPassword::FrmPassword(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::FrmPassword)
{
    ui->setupUi(this);
}

FrmPassword::~FrmPassword() { delete ui; }

QString FrmPassword::password() const { return ui->lePassword->text(); }

void FrmPassword::on_bJoin_clicked() { accept(); }

void FrmPassword::on_bCancel_clicked() { reject(); }

FrmSetSSID::FrmSetSSID(QWidget* parent)
    : QDialog(parent, Qt::Popup)
    , ui(new Ui::FrmSetSSID)
{
    ui->setupUi(this);
    alignPopup(this, parent);
}

FrmSetSSID::~FrmSetSSID() { delete ui; }

void FrmSetSSID::on_pushButton_clicked()
{
    mEnteredSSID = ui->leSSID->text();
    accept();
}
