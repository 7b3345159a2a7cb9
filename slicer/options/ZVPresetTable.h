#pragma once
// The typed preset table: a table view whose columns its owner adds. For now only the view itself, as the
// main window's form embeds it as the object list; the typed columns come with the options dialog.

#include <QHeaderView>
#include <QTableView>

class ZVPresetTable : public QTableView
{
    Q_OBJECT
public:
    explicit ZVPresetTable(QWidget* parent = nullptr)
        : QTableView(parent)
    {
        setProperty("editing", false);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    }
};
