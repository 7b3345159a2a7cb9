#include "slicer/options/ZVPresetTable.h"

#include "common/utils.h"

#include <QHeaderView>

ZVPresetTable::ZVPresetTable(QWidget* parent)
    : QTableView(parent)
{
    setProperty("editing", false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setModel(&items);
    connect(&items, &QStandardItemModel::itemChanged, this,
        [this](QStandardItem* item) { Q_EMIT dataChanged(item->row()); });
}

void ZVPresetTable::setColumns(const QStringList& names)
{
    items.clear();
    columnNames = names;
    items.setColumnCount(names.size());
    items.setHorizontalHeaderLabels(names);
}

void ZVPresetTable::deleteAllRows() { items.removeRows(0, items.rowCount()); }

void ZVPresetTable::onNewRow()
{
    QList<QStandardItem*> row;
    for (int i = 0; i < columnNames.size(); ++i)
        row << new QStandardItem;
    items.appendRow(row);
}

QModelIndex ZVPresetTable::cell(const QString& column, int row) const
{
    const int c = columnNames.indexOf(column);
    if (c < 0 || row < 0 || row >= items.rowCount())
        raiseError(QString("ZVPresetTable: no cell %1 in row %2").arg(column).arg(row));
    return items.index(row, c);
}

void ZVPresetTable::setValue(const QVariant& value, const QString& column, int row)
{
    items.setData(cell(column, row), value);
}

QVariant ZVPresetTable::getValue(const QString& column, int row) const { return items.data(cell(column, row)); }
