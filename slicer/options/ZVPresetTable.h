#pragma once
// The typed preset table, for now a plain table view over a standard item model whose columns are named:
// enough for the object list and the tool-head colour table to hold rows and report edited ones. The
// typed column delegates and the header fitting come with the options dialog.

#include <QStandardItemModel>
#include <QStringList>
#include <QTableView>
#include <QVariant>

class ZVPresetTable : public QTableView
{
    Q_OBJECT
public:
    explicit ZVPresetTable(QWidget* parent = nullptr);

    // Columns by name, in order; replaces every column and row.
    void setColumns(const QStringList& names);
    QStringList columns() const { return columnNames; }
    void deleteAllRows();
    void onNewRow(); // appends a row of empty values
    int rowCount() const { return items.rowCount(); }
    // A column name that does not exist, or a row outside the table, is an internal error.
    void setValue(const QVariant& value, const QString& column, int row);
    QVariant getValue(const QString& column, int row) const;
    QString getValueOf(int row, const QString& column) const { return getValue(column, row).toString(); }
    void selectRow(int row) { QTableView::selectRow(row); }

Q_SIGNALS:
    void dataChanged(int row);

private:
    QModelIndex cell(const QString& column, int row) const;
    QStandardItemModel items;
    QStringList columnNames;
};
