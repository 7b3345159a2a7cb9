/*
 * Shows typed rows in a table view and carries them to and from text, JSON and an array of
 * colours. Columns come first: AddField hands in one delegate per column, then FinalizeHeader
 * builds a model of that width; before that there is no model and no row. Rows arrive through
 * fromCSV, fromJSON or the row slots, and the delegates turn cells into shown text or plain
 * values. An edit comes back through onRowChanged, which refits the columns, writes the bound
 * array, asks for a repaint, stores the text under the object name and then emits dataChanged.
 */
#include "slicer/options/ZVPresetTable.h"

#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/options/ZVItemDelegate.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>
#include <cmath>

QStringList ZVPresetTable::toTranslate;

namespace {

QString storedLanguage() { return iniRead("Language", QString("en")); }

// Reads the text as hexadecimal once its '#' is gone: "#80FF0000" gives 0x80FF0000. Text that is
// empty, not hexadecimal or too big for 32 bits gives 0.
uint colorOf(const QString& text)
{
    bool ok = false;
    const uint v = QString(text).remove('#').toUInt(&ok, 16);
    return ok ? v : 0u;
}

} // namespace

ZVPresetTable::ZVPresetTable(QWidget* parent)
    : QTableView(parent)
{
    QTableView::setVisible(true);
    setProperty("editing", false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

ZVPresetTable::~ZVPresetTable()
{
    // The bound array must outlive the table, since the last cell texts are written into it here.
    // repaintHook runs as well, so whatever it uses must still exist. The delegates are children
    // and are still alive at this point, which toCSV needs.
    if (bindArray) {
        updateBindBuffer();
        if (!objectName().isEmpty())
            theSettings.setValue(objectName(), toCSV(), false);
    }
    // The model is also a child of the table; deleting it here takes it off the child list, so it
    // is not deleted a second time.
    delete model;
}

// ---- Building ----

void ZVPresetTable::AddField(ZVItemDelegate* field)
{
    // The order of the calls is the column order. The view does not take ownership of a delegate,
    // so the delegate has to live as long as the table.
    setItemDelegateForColumn(columnCount++, field);
    connect(field, &ZVItemDelegate::rowDataChanged, this, &ZVPresetTable::onRowChanged);
}

// The cast holds because AddField accepts nothing but ZVItemDelegate objects. Loops that stay
// below columnCount use the result without a null test.
ZVItemDelegate* ZVPresetTable::field(int column) const
{
    if (column < 0 || column >= columnCount)
        return nullptr;
    return static_cast<ZVItemDelegate*>(itemDelegateForColumn(column));
}

void ZVPresetTable::FinalizeHeader(int rowHeight, bool fit)
{
    rowHeightPx = rowHeight;
    this->fit = fit;
    QStandardItemModel* old = model;
    // The new model has as many columns as were added so far, so AddField calls belong before
    // this. The old model is deleted after setModel, so the view does not point at a deleted one
    // in between.
    model = new QStandardItemModel(0, columnCount, this);
    fillTranslatedHeader();
    setModel(model);
    delete old;
    selectRow(0);
}

void ZVPresetTable::fillTranslatedHeader()
{
    // The labels are kept in headerLabels too, because isLastColumn compares against the last of
    // them.
    const QString language = languageHook ? languageHook() : storedLanguage();
    headerLabels.clear();
    for (int c = 0; c < columnCount; ++c)
        headerLabels << beautifyText(field(c)->name, language);
    if (model)
        model->setHorizontalHeaderLabels(headerLabels);
}

QString ZVPresetTable::beautifyText(const QString& name) { return beautifyText(name, storedLanguage()); }

QString ZVPresetTable::beautifyText(const QString& name, const QString& language)
{
    QString label;
    for (const QChar ch : name) {
        // A space goes before each capital except at the start: "HShell" becomes "H Shell" and is
        // shown as "H\nShell". Characters beyond ASCII are judged by their Unicode category.
        const bool upper = ch.unicode() < 128 ? (ch >= 'A' && ch <= 'Z') : ch.category() == QChar::Letter_Uppercase;
        if (upper && !label.isEmpty())
            label += ' ';
        label += ch;
    }
    // The list takes the label with its spaces, before translation and line breaks, as this is the
    // very text that is looked up below.
    if (language == "en" && !toTranslate.contains(label))
        toTranslate << label;
    // translate takes a plain pointer, so the UTF-8 bytes need a variable that lives through the
    // call.
    const QByteArray source = label.toUtf8();
    QString shown = QCoreApplication::translate("QObject", source.constData());
    if (shown.isEmpty())
        shown = label;
    return shown.replace(' ', '\n');
}

void ZVPresetTable::storeToTranslate()
{
    // With nothing collected, a list written by an earlier run stays as it is.
    if (toTranslate.isEmpty())
        return;
    QString text;
    for (const QString& entry : toTranslate)
        text += QString("QT_TRANSLATE_NOOP(\"QObject\", \"%1\");\r").arg(entry);
    // A developer file: below the per-user data folder, not wherever the program was started from.
    const QString path = devPath("c:/Zyvane_dx/toTranslate.list");
    fileCreateDirFor(path);
    fileWrite(path, text.toUtf8());
}

// ---- Text and JSON ----

QString ZVPresetTable::toCSV() const
{
    QString text = columns().join(';') + "\n";
    for (int r = 0; r < getRowCount(); ++r) {
        // A missing item still adds a cell, so the line keeps the cell count of the header;
        // fromCSV skips a line whose count differs.
        QStringList cells;
        for (int c = 0; c < columnCount; ++c)
            cells << field(c)->getFieldValueText(model->item(r, c) ? model->item(r, c)->text() : QString(), true);
        text += cells.join(';') + "\n";
    }
    // This also strips spaces inside names and values: "Outer Hair" is stored as "OuterHair".
    text.remove(' ');
    text.remove('\t');
    return text;
}

void ZVPresetTable::fromCSV(const QString& text)
{
    const QStringList lines = text.split('\n');
    if (lines.size() < 2 || !model)
        return;
    deleteAllRows();
    // Cells are matched by the column names of this header, not by position, so the text may hold
    // its columns in another order, lack some or have extra ones.
    QStringList header = lines[0].split(';');
    for (QString& h : header)
        h = h.trimmed();
    int row = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(';');
        if (parts.size() != header.size())
            continue;
        QMap<QString, QString> values;
        for (int j = 0; j < parts.size(); ++j) {
            const QString v = parts[j].trimmed();
            // An empty cell is left out of the map and so gets the default of its column below.
            if (!v.isEmpty())
                values[header[j]] = v;
        }
        for (int c = 0; c < columnCount; ++c) {
            const ZVItemDelegate* f = field(c);
            // The default goes to the formatter as it stands; the unit, decimals, percent and
            // colour steps apply to values from the text alone.
            QString v = f->defaultValue.toString().trimmed();
            if (values.contains(f->name)) {
                v = values[f->name];
                if (!f->unit.isEmpty())
                    v.remove(f->unit);
                v = v.trimmed();
                if (f->dataType == ZVItemDelegate::dtFloat)
                    v = QString::number(ZVItemDelegate::toNumber(v), 'f', std::max(0, f->decimals));
                else if (f->dataType == ZVItemDelegate::dtPercent)
                    v = QString::number(ZVItemDelegate::toNumber(v) * 100.0, 'f', 0);
                else if (f->dataType == ZVItemDelegate::dtColor)
                    v = ZVItemDelegate::padColorText(v);
            }
            auto* item = new QStandardItem(f->getFieldValueText(v, false));
            if (isLastColumn(f->name))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            model->setItem(row, c, item);
        }
        // The height can be set now because setItem has extended the model to this row. row
        // advances for accepted lines alone, so a skipped line leaves no gap.
        setRowHeight(row, rowHeightPx);
        ++row;
    }
    fitColumns();
    // The bound array follows the new rows at once, and a repaint is asked for.
    updateBindBuffer();
}

QString ZVPresetTable::toJSON() const
{
    QJsonObject root;
    QJsonObject info;
    info["ver"] = 16;
    info["rows"] = getRowCount();
    info["columns"] = columnCount;
    root["fileInfo"] = info;
    // Rows are keyed by their number as text, "0", "1" and so on, next to "fileInfo", whose "rows"
    // fromJSON reads back.
    for (int r = 0; r < getRowCount(); ++r) {
        QJsonObject cells;
        for (int c = 0; c < columnCount; ++c)
            cells[field(c)->name] = model->item(r, c) ? model->item(r, c)->text() : QString();
        root[QString::number(r)] = cells;
    }
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

void ZVPresetTable::fromJSON(const QString& text)
{
    if (!model)
        return;
    const QJsonObject root = QJsonDocument::fromJson(text.toUtf8()).object();
    // The row count comes from the text: a huge or negative one must not allocate or loop without end,
    // so only rows that the text actually holds are made.
    const double wanted = root.value("fileInfo").toObject().value("rows").toDouble(0);
    const int rows = int(std::min(wanted > 0 ? wanted : 0.0, double(root.size())));
    deleteAllRows();
    for (int r = 0; r < rows; ++r) {
        const QJsonObject cells = root.value(QString::number(r)).toObject();
        for (int c = 0; c < columnCount; ++c) {
            const ZVItemDelegate* f = field(c);
            const QJsonValue v = cells.value(f->name);
            // A cell that is missing or not a string gets the column's default; an empty string
            // counts as given.
            model->setItem(r, c, new QStandardItem(v.isString() ? f->toCellText(v.toString()) : f->defaultCellText()));
        }
    }
    fitColumns();
}

// ---- Cells ----

int ZVPresetTable::getColumnIndex(const QString& name) const
{
    for (int c = 0; c < columnCount; ++c)
        if (field(c)->name == name)
            return c;
    return -1;
}

QStringList ZVPresetTable::columns() const
{
    QStringList names;
    for (int c = 0; c < columnCount; ++c)
        names << field(c)->name;
    return names;
}

bool ZVPresetTable::isLastColumn(const QString& name)
{
    return !headerLabels.isEmpty() && name == headerLabels.last().trimmed();
}

QVariant ZVPresetTable::getValue(const QString& column, int row) const
{
    const int c = getColumnIndex(column);
    if (c < 0 || !model || !model->item(row, c))
        return QVariant();
    return field(c)->getFieldValueText(model->item(row, c)->text(), true);
}

void ZVPresetTable::setValue(const QVariant& value, const QString& column, int row)
{
    const int c = getColumnIndex(column);
    // Column 1 is treated as the colour column here, and its row number as an element index, so
    // that callers can write in array order. Other columns keep the row as given.
    if (c == 1 && bindArray && bindCount < 0)
        row = elementIndexOf(row);
    if (c < 0 || !model || !model->item(row, c))
        return;
    const ZVItemDelegate* f = field(c);
    QString text;
    // A combo value is an index into the items; an index with no item gives an empty text. A
    // colour given as a number is written in hexadecimal: 4278190335 becomes "#ff0000ff".
    if (f->dataType == ZVItemDelegate::dtCombo)
        text = f->items.value(value.toInt());
    else if (f->dataType == ZVItemDelegate::dtColor)
        text = value.toString().contains('#') ? value.toString() : "#" + QString::number(value.toUInt(), 16);
    else
        text = f->getFieldValueText(value, true);
    model->item(row, c)->setText(text);
    if (isLastColumn(column))
        model->item(row, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fitColumns();
}

QString ZVPresetTable::getValueOf(int row, const QString& column) const
{
    const int c = getColumnIndex(column);
    if (c < 0 || !model || !model->item(row, c))
        return QString();
    return model->item(row, c)->text();
}

// Uses the first row whose "Name" cell shows exactly this text; without one the result is empty.
QString ZVPresetTable::getValueOf(const QString& name, const QString& column)
{
    return findRowByColumnValue("Name", name, 0).value(column).toString();
}

// Compares shown texts and stops at the first match at or after startRow. A negative start counts
// as 0, and no match gives an empty map.
QMap<QString, QVariant> ZVPresetTable::findRowByColumnValue(const QString& column, const QString& value, int startRow)
{
    QMap<QString, QVariant> cells;
    const int c = getColumnIndex(column);
    if (c < 0 || !model)
        return cells;
    for (int r = std::max(0, startRow); r < getRowCount(); ++r) {
        if (!model->item(r, c) || model->item(r, c)->text() != value)
            continue;
        for (int i = 0; i < columnCount; ++i)
            cells[field(i)->name] = model->item(r, i) ? model->item(r, i)->text() : QString();
        break;
    }
    return cells;
}

QList<QStandardItem*> ZVPresetTable::getRow(int row)
{
    QList<QStandardItem*> cells;
    // The items still belong to the model, and an unset cell appears as null.
    if (model && row >= 0 && row < getRowCount())
        for (int c = 0; c < columnCount; ++c)
            cells << model->item(row, c);
    return cells;
}

int ZVPresetTable::getRowCount() const { return model ? model->rowCount() : 0; }

QList<QStandardItem*> ZVPresetTable::getDefaultRow() const
{
    QList<QStandardItem*> cells;
    for (int c = 0; c < columnCount; ++c)
        cells << field(c)->getDefaultItem();
    return cells;
}

// ---- Rows and selection ----

void ZVPresetTable::selectRow(int row)
{
    if (!model || !model->index(row, 0).isValid())
        return;
    const QModelIndex cell = model->index(row, 0);
    selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(cell);
}

int ZVPresetTable::firstSelectedRowIndex() const
{
    if (!selectionModel())
        return 0;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // Looks at the two ends of the selection list, as a range may have been drawn upwards. With
    // nothing selected the answer is 0, so onInsertRowBefore then inserts at the top.
    return selected.isEmpty() ? 0 : std::min(selected.first().row(), selected.last().row());
}

int ZVPresetTable::lastSelectedRowIndex() const
{
    if (!selectionModel())
        return 0;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? 0 : std::max(selected.first().row(), selected.last().row());
}

void ZVPresetTable::deleteAllRows() const
{
    if (model && model->rowCount() > 0)
        model->removeRows(0, model->rowCount());
}

void ZVPresetTable::onNewRow()
{
    if (!model)
        return;
    // The model takes over the new items, so nothing is left for the caller to free.
    model->appendRow(getDefaultRow());
    setRowHeight(getRowCount() - 1, rowHeightPx);
    fitColumns();
}

void ZVPresetTable::onInsertRowBefore()
{
    if (!model)
        return;
    model->insertRow(firstSelectedRowIndex(), getDefaultRow());
    fitColumns();
}

void ZVPresetTable::onInsertRowAfter()
{
    // An empty table would give 0 + 1 = 1 as the position, which lies past its end.
    if (!model || getRowCount() == 0)
        return;
    model->insertRow(lastSelectedRowIndex() + 1, getDefaultRow());
    fitColumns();
}

void ZVPresetTable::onDeleteRow()
{
    if (!model || !selectionModel())
        return;
    QList<int> rows;
    // selectedIndexes lists cells, so a row comes up once per selected column. The numbers are
    // collected first because removing rows changes the selection.
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        if (!rows.contains(i.row()))
            rows << i.row();
    // Removing from the bottom up keeps the remaining numbers valid: with rows 2 and 5, taking out
    // 2 first would turn 5 into 4.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int r : rows)
        model->removeRow(r);
}

// ---- Layout ----

void ZVPresetTable::fitColumns()
{
    resizeColumnsToContents();
    horizontalHeader()->setStretchLastSection(true);
    if (!fit)
        return;
    for (int c = 0; c < columnCount; ++c) {
        const int needed = field(c)->getWidthNeeded();
        // A column gets 80 percent of the width its delegate asks for, or of its content width
        // when the delegate gives 0: 100 becomes 80.
        setColumnWidth(c, int((needed != 0 ? needed : columnWidth(c)) * 0.8));
    }
    // This replaces the right alignment that fromCSV and setValue give to cells when fit is on.
    setTextAlignmentOfCells(Qt::AlignCenter);
    // Goes through the override, which also lays out the fixed colour column again after the
    // widths set above. It shows a hidden table as a side effect.
    setVisible(true);
}

void ZVPresetTable::setTextAlignmentOfCells(Qt::Alignment a) const
{
    for (int c = 0; c < columnCount; ++c)
        setAlignmentForColumn(c, a);
}

void ZVPresetTable::setAlignmentForColumn(int column, Qt::Alignment a) const
{
    if (!model)
        return;
    for (int r = 0; r < getRowCount(); ++r)
        if (QStandardItem* item = model->item(r, column))
            item->setTextAlignment(a);
}

void ZVPresetTable::setFixedColorColumn() const
{
    horizontalHeader()->setStretchLastSection(false);
    const_cast<ZVPresetTable*>(this)->setColumnWidth(1, 80);
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
}

void ZVPresetTable::setVisible(bool visible)
{
    QTableView::setVisible(visible);
    if (fixedColorColumn)
        setFixedColorColumn();
}

void ZVPresetTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void ZVPresetTable::hideEvent(QHideEvent* event)
{
    // Hiding the table, for instance by closing its dialog, brings the bound array up to date.
    QTableView::hideEvent(event);
    updateBindBuffer();
}

// ---- Binding ----

void ZVPresetTable::bindUintArray(unsigned int* array, int count, const QString& column)
{
    // Keeps the pointer alone: the caller owns the array, which needs at least |count| elements.
    // Nothing is written until updateBindBuffer runs or a row changes.
    bindArray = array;
    bindCount = count;
    bindColumn = column;
}

// With a count of -16, row 0 maps to element 14 and row 14 to element 0. Row 15 gives -1, which
// writeElement refuses, and element 15 is fed by no row.
int ZVPresetTable::elementIndexOf(int row) const { return bindCount < 0 ? -bindCount - 2 - row : row; }

bool ZVPresetTable::writeElement(int row) const
{
    const int c = getColumnIndex(bindColumn);
    // Column 0 is refused along with an unknown name, and so is a column that holds no colours.
    // Rows beyond the array fail the range test below, so a longer table does no harm.
    if (!bindArray || c <= 0 || field(c)->dataType != ZVItemDelegate::dtColor)
        return false;
    const int element = elementIndexOf(row);
    if (element < 0 || element >= std::abs(bindCount) || !model->item(row, c))
        return false;
    bindArray[element] = colorOf(model->item(row, c)->text());
    return true;
}

void ZVPresetTable::updateBindBuffer() const
{
    if (!bindArray)
        return;
    for (int r = 0; r < getRowCount(); ++r)
        writeElement(r);
    requestRepaint();
}

void ZVPresetTable::requestRepaint() const
{
    if (repaintHook)
        repaintHook();
}

void ZVPresetTable::onRowChanged(int rowIndex)
{
    fitColumns();
    if (writeElement(rowIndex))
        requestRepaint();
    // Users keep their colours here: the edit reaches the settings file at once, not only at a clean exit.
    if (bindArray && !objectName().isEmpty())
        theSettings.setValue(objectName(), toCSV(), true);
    // Sent last, so a receiver already finds the array and the stored text up to date.
    Q_EMIT dataChanged(rowIndex);
}
