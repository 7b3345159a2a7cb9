#pragma once
// The small typed table of the dialogs: a table view whose columns are typed by one ZVItemDelegate each
// and whose rows hold one text per cell. It serves the colour tables of the options dialog, the main
// window's object list and the raft table of the slicing dialog.
//
// Text form (toCSV/fromCSV): a header line of column names, then one line per row of plain values, every
// line ending in "\n", all on ";" with every space and tab removed and no quoting. Stored presets rely on
// exactly this form. The JSON form (toJSON/fromJSON) keeps the shown cell texts.
//
// A table can mirror one colour column into an array of 0xAARRGGBB values: with a negative count in
// reverse row order, row r feeding element |count| - 2 - r.

#include <QList>
#include <QMap>
#include <QStringList>
#include <QTableView>
#include <QVariant>

#include <functional>

class QStandardItem;
class QStandardItemModel;
class ZVItemDelegate;

class ZVPresetTable : public QTableView
{
    Q_OBJECT
public:
    explicit ZVPresetTable(QWidget* parent = nullptr);
    ~ZVPresetTable() override; // a bound table writes its array and stores its text under its object name

    // ---- Building ----
    void AddField(ZVItemDelegate* field); // the next column; the delegate is a child of the table
    // Drops every row and makes the model and header anew.
    void FinalizeHeader(int rowHeight, bool fit);
    void fillTranslatedHeader();
    // "LayerHeight" shows as "Layer\nHeight" (translated in the context "QObject"); met under the form-state
    // "Language" "en" (its default), the label joins toTranslate.
    static QString beautifyText(const QString& name);
    // Writes the header labels met under English as translation stubs to the developer folder.
    static void storeToTranslate();
    void retranslate() { }
    static QStringList toTranslate;

    // ---- Set by the owner ----
    // The language the labels are shown in; the options library cannot see the program's translator, so
    // the table's owner tells it the run's. Unset: the form-state "Language" (default "en").
    std::function<QString()> languageHook;
    // Asked to repaint the 3D view after a bound array changed; unset, nothing is repainted.
    std::function<void()> repaintHook;

    // ---- Text and JSON ----
    QString toCSV() const;
    // Fewer than two lines leaves the rows as they are; lines of the wrong cell count are skipped.
    void fromCSV(const QString& text);
    QString toJSON() const;
    void fromJSON(const QString& text); // text that does not parse leaves an empty table

    // ---- Cells ----
    int getColumnIndex(const QString& name) const; // -1 when unknown
    ZVItemDelegate* field(int column) const; // null outside the columns
    QStringList columns() const; // the column names in order
    bool isLastColumn(const QString& name);
    QVariant getValue(const QString& column, int row) const; // the plain value; invalid outside the table
    // A colour column with a negative bound count takes row as an element index of the bound array.
    void setValue(const QVariant& value, const QString& column, int row);
    QString getValueOf(int row, const QString& column) const; // the shown text; empty when unknown
    // Keeps getValueOf(0, "Name") from reading the 0 as a name.
    QString getValueOf(int row, const char* column) const { return getValueOf(row, QString(column)); }
    QString getValueOf(const QString& name, const QString& column);
    QMap<QString, QVariant> findRowByColumnValue(const QString& column, const QString& value, int startRow);
    QList<QStandardItem*> getRow(int row);
    int getRowCount() const;
    int rowCount() const { return getRowCount(); }
    QList<QStandardItem*> getDefaultRow() const; // owned by the caller
    QStandardItemModel* itemModel() const { return model; }

    // ---- Rows and selection ----
    void selectRow(int row);
    int firstSelectedRowIndex() const;
    int lastSelectedRowIndex() const;
    void deleteAllRows() const;

    // ---- Layout ----
    void fitColumns();
    void setTextAlignmentOfCells(Qt::Alignment a) const;
    void setAlignmentForColumn(int column, Qt::Alignment a) const;
    void setFixedColorColumn() const;
    bool fixedColorColumn = false; // set by the owner: every setVisible lays out the colour column

    // ---- Binding ----
    void bindUintArray(unsigned int* array, int count, const QString& column);
    void updateBindBuffer() const;
    unsigned int* boundArray() const { return bindArray; }
    int boundCount() const { return bindCount; }
    // The array element of a row, or the row of an element (the mapping is its own inverse).
    int elementIndexOf(int row) const;

Q_SIGNALS:
    void dataChanged(int row);

public Q_SLOTS:
    void onRowChanged(int rowIndex);
    void onInsertRowBefore();
    void onInsertRowAfter();
    void onNewRow();
    void onDeleteRow();
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static QString beautifyText(const QString& name, const QString& language);
    bool writeElement(int row) const; // false when nothing was written
    void requestRepaint() const;

    unsigned int* bindArray = nullptr;
    int bindCount = 0;
    QString bindColumn;
    int columnCount = 0;
    QStringList headerLabels;
    QStandardItemModel* model = nullptr;
    int rowHeightPx = 20;
    bool fit = false;
};
