/*
 * Keeps a list of serial ports in step with the machine while the user picks, and turns the pick
 * into one text. The constructor fills both lists, then a timer repeats the serial one alone,
 * since a second run of the network one would add its rows again. A row taken in either list drops
 * the current row of the other, and currentPortName reads the typed field before both lists.
 */
#include "host/app/FrmAddPrinter.h"

#include "host/app/cprinters.h"
#include "host/comm/usbdevices.h"
#include "ui_FrmAddPrinter.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

FrmAddPrinter::FrmAddPrinter(const cPrinters& printers, QWidget* parent, bool chooseMode)
    : QDialog(parent)
    , chooseMode(chooseMode)
    , ui(new Ui::FrmAddPrinter)
    , mPrinters(printers)
{
    ui->setupUi(this);
    updateTree();
    updateTree2();
    if (ui->tree->currentItem())
        ui->treeWifi->setCurrentIndex(QModelIndex());
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &FrmAddPrinter::onTimer);
    timer->start(500);
}

// Defined here because QScopedPointer needs the complete form type to delete it, and the header
// only declares that type.
FrmAddPrinter::~FrmAddPrinter() = default;

namespace {

// Each column at least as wide as its header and its rows' texts, in the list's font; a column never narrows,
// so a row that goes, or one the user widened, leaves the others in place.
void fitColumns(QTreeWidget* tree)
{
    for (int c = 0; c < tree->columnCount(); ++c) {
        // QTreeView makes this method protected while the base class has it public; the call is
        // virtual, so the tree's own version still runs.
        const int rows = static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(c);
        const int needs = std::max(rows, tree->header()->sectionSizeHint(c));
        if (tree->columnWidth(c) < needs)
            tree->setColumnWidth(c, needs);
    }
}

} // namespace

void FrmAddPrinter::onTimer() { updateTree(); }

void FrmAddPrinter::updateTree()
{
    const QVector<SerialPortEntry> ports = listSerialPorts();
    const QStringList available = chooseMode ? mPrinters.availablePrinterPortNames() : QStringList();
    QVector<SerialPortEntry> shown;
    QStringList shownNames;
    for (const SerialPortEntry& port : ports) {
        const bool show = chooseMode ? available.contains(port.portName) : !mPrinters.byPortName(port.portName);
        if (show) {
            shown << port;
            shownNames << port.portName;
        }
    }
    // A chosen port that goes leaves no choice behind: the view would hand its current row to a neighbour.
    bool choiceGone = false;
    // Backwards, because taking a row shifts those after it: with rows 0 and 1 both gone, a
    // forward walk would take 0 and step over the old 1.
    for (int i = ui->tree->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* row = ui->tree->topLevelItem(i);
        if (shownNames.contains(row->text(0)))
            continue;
        // Asked before the row is taken, while it can still be the current one.
        choiceGone = choiceGone || row == ui->tree->currentItem();
        delete ui->tree->takeTopLevelItem(i);
    }
    if (choiceGone) {
        ui->tree->setCurrentIndex(QModelIndex());
        ui->tree->clearSelection();
    }
    for (const SerialPortEntry& port : shown) {
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < ui->tree->topLevelItemCount() && !row; ++i)
            if (ui->tree->topLevelItem(i)->text(0) == port.portName)
                row = ui->tree->topLevelItem(i);
        // Known ports get their texts rewritten in place, so only a new port needs a row.
        if (!row)
            row = new QTreeWidgetItem(ui->tree);
        row->setText(0, port.portName);
        if (mPrinters.isOrvex(port.portName) || mPrinters.isTarnUpdate(port.portName)) {
            row->setText(1, QString("Orvex") + (mPrinters.isTarnUpdate(port.portName) ? "(FW opdate mode)" : ""));
            row->setText(2, "Helmarin Ltd.");
        } else {
            row->setText(1, port.description);
            row->setText(2, port.manufacturer);
        }
        row->setText(3, port.serialNumber);
    }
    fitColumns(ui->tree);
    // A row is picked for the user only if neither list has a current one and the network list has
    // rows.
    if (!ui->tree->currentItem() && ui->tree->topLevelItemCount() > 0 && !ui->treeWifi->currentItem()
        && ui->treeWifi->topLevelItemCount() > 0)
        ui->tree->setCurrentItem(ui->tree->topLevelItem(ui->tree->topLevelItemCount() - 1));
}

void FrmAddPrinter::updateTree2()
{
    static const QRegularExpression kAddress("\\d+\\.\\d+\\.\\d+\\.\\d+");
    // A closed serial port such as COM3 fails the address pattern and is left out.
    for (const QString& name : mPrinters.mClosedPorts) {
        if (mPrinters.byPortName(name) || !kAddress.match(name).hasMatch())
            continue;
        auto* row = new QTreeWidgetItem(ui->treeWifi);
        row->setText(0, name);
        row->setText(1, "Orvex Tessa");
        row->setText(2, "Helmarin Ltd.");
    }
    fitColumns(ui->treeWifi);
}

void FrmAddPrinter::on_tree_itemSelectionChanged()
{
    if (ui->tree->currentItem())
        ui->treeWifi->setCurrentIndex(QModelIndex());
}

void FrmAddPrinter::on_treeWifi_itemSelectionChanged()
{
    if (ui->treeWifi->currentItem())
        ui->tree->setCurrentIndex(QModelIndex());
}

QString FrmAddPrinter::currentPortName() const
{
    static const QRegularExpression kTyped("\\d+\\.\\d+\\.\\d+\\.");
    const QString typed = ui->mIPLineEdit->text();
    if (kTyped.match(typed).hasMatch())
        return QString(typed).remove(' ');
    if (QTreeWidgetItem* row = ui->tree->currentItem())
        return row->text(0);
    if (QTreeWidgetItem* row = ui->treeWifi->currentItem())
        return row->text(0);
    return {};
}
