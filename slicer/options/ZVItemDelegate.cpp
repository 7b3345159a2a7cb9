/*
 * Turns the cell texts of one table column into editors, painted cells and stored values.
 * createEditor builds the widget for the column type and tags it with its index and a kind name;
 * setEditorData, setModelData and eventFilter later rely on those tags. Spin box, combo and check
 * changes go to onValueChanged, whose commitData signal makes the view call setModelData at once,
 * while text waits until its editor is committed. Colours have no editor widget: createEditor runs
 * the dialog itself. The table's "editing" property is set when an editor is loaded and cleared by
 * each write to the model.
 */
#include "slicer/options/ZVItemDelegate.h"

#include "slicer/options/InputRunners.h"
#include "slicer/options/ZVPresetTable.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QSpinBox>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QToolTip>

#include <algorithm>
#include <cmath>

// Numbers in cells are written and read without the locale: stored texts must read back anywhere.
double ZVItemDelegate::toNumber(const QString& text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

namespace {

// Reads whole numbers directly and falls back to a double for the rest: "12.7" gives 12 and
// unreadable text 0. The bound comes before the cast because converting an out-of-range double to
// int is undefined; "3e9" gives 2147483647.
int toWhole(const QString& text)
{
    bool ok = false;
    const int v = QLocale::c().toInt(text, &ok);
    return ok ? v : int(qBound(-2147483647.0, ZVItemDelegate::toNumber(text), 2147483647.0));
}

// Six significant digits, no trailing zeros: 0.2 gives "0.2", 1234567 gives "1.23457e+06".
QString numberText(double v) { return QString::number(v, 'g', 6); }

// A number is not accepted as true: the integer 1 has the text "1" and counts as false.
bool isTrue(const QVariant& v)
{
    return v.type() == QVariant::Bool ? v.toBool() : v.toString().compare("true", Qt::CaseInsensitive) == 0;
}

} // namespace

ZVItemDelegate::ZVItemDelegate(ZVPresetTable* table, bool editable, ColumnType type, const QString& nameSpec,
    const QVariant& defaultValue, const QString& itemSpec, const QString& unit, const QVariant& step,
    const QVariant& minimum, const QVariant& maximum, int decimals)
    : QStyledItemDelegate(table)
    , readOnly(!editable)
    , dataType(type)
    , minimum(minimum)
    , maximum(maximum)
    , defaultValue(defaultValue)
    , step(step)
    , decimals(decimals)
    , unit(unit)
    , table(table)
{
    const QStringList parts = nameSpec.split('|');
    // More than two parts leave both name and label empty.
    if (parts.size() <= 2) {
        name = parts.value(0);
        label = parts.value(1);
    }
    if (type == dtCombo) {
        const QFontMetrics metrics(table ? table->font() : QFont());
        widestItem = 1;
        for (const QString& entry : itemSpec.split('|')) {
            // An entry without "=" is its own text: no column of the program has one.
            const int eq = entry.indexOf('=');
            items << (eq < 0 ? entry : entry.mid(eq + 1));
            widestItem = std::max(widestItem, metrics.horizontalAdvance(items.last()));
        }
    }
    if (type == dtCheck) {
        // A ticked cell holds the padded label, so the default is taken after the padding. The
        // parameter hides the member, hence this->.
        label = "   " + label;
        this->defaultValue = isTrue(defaultValue) ? label : QString();
    }
}

QString ZVItemDelegate::padColorText(const QString& text)
{
    if (text.size() >= 7 || text.isEmpty())
        return text;
    // Keeps QColor from reading three digits as its short form: "#123" would be "#112233", padded
    // it is "#000123".
    return text.left(1) + QString(7 - text.size(), '0') + text.mid(1);
}

QString ZVItemDelegate::withoutUnit(const QString& text) const
{
    QString t = text;
    if (!unit.isEmpty())
        t.remove(unit);
    // With the unit " mm" the cell "0.200  mm" is down to "0.200 " here, and the trim drops the
    // blank left over.
    return t.trimmed();
}

QString ZVItemDelegate::getFieldValueText(const QVariant& value, bool plain) const
{
    const QString t = value.toString();
    switch (dataType) {
    case dtColor: {
        bool ok = false;
        // Hexadecimal text is normalised through a number: "#FF" is 255, then "ff", then
        // "#0000ff". Unreadable text becomes "#000000".
        const uint argb = QString(t).remove('#').toUInt(&ok, 16);
        QString digits = QString::number(ok ? argb : 0u, 16);
        if (digits.size() < 6)
            digits = QString(6 - digits.size(), '0') + digits;
        return "#" + digits;
    }
    case dtCombo: {
        bool ok = false;
        // A number is taken as an index first, so an item whose text is itself a number is not
        // found by that text. Unknown text gives "-1", and an index out of range comes back as its
        // number, in both forms.
        int i = t.toInt(&ok);
        if (!ok)
            i = items.indexOf(t);
        if (plain || i < 0 || i >= items.size())
            return QString::number(i);
        return items[i];
    }
    default:
        break;
    }
    if (plain) {
        if (dataType == dtPercent) {
            // With the unit " %", "50  %" becomes 0.5. The float's rounding is hidden by the six
            // digits: 33 gives 0.330000013, written "0.33".
            const float fraction = float(toNumber(withoutUnit(t))) / 100.0f;
            // A percentage beyond the single-precision range would be written as "inf" and read back as 0.
            return numberText(std::isfinite(fraction) ? double(fraction) : 0.0);
        }
        return unit.isEmpty() ? t : QString(t).remove(unit);
    }
    // An empty unit is contained in every text, so such a column gets its text back without an
    // added blank.
    if (t.contains(unit))
        return t;
    return t + " " + unit;
}

QString ZVItemDelegate::convertValueToFriendlyText(QString text) const
{
    if (dataType != dtCombo)
        return text;
    bool ok = false;
    const int i = text.toInt(&ok);
    return ok && i >= 0 && i < items.size() ? items[i] : text;
}

QString ZVItemDelegate::toCellText(const QString& value) const
{
    switch (dataType) {
    case dtCombo:
        return convertValueToFriendlyText(value);
    case dtColor:
        return getFieldValueText(value, false);
    case dtText:
    case dtCheck:
        // Free text keeps its blanks; a unit, if any, stands once at its end.
        return unit.isEmpty() ? value : getFieldValueText(withoutUnit(value), false);
    default:
        // The unit is removed and added again, so "0.2" and "0.2  mm" both give "0.2  mm" for the
        // unit " mm".
        return getFieldValueText(withoutUnit(value), false);
    }
}

QString ZVItemDelegate::defaultCellText() const
{
    switch (dataType) {
    case dtCombo: {
        const int i = defaultValue.toInt();
        return i >= 0 && i < items.size() ? items[i] : QString();
    }
    case dtFloat:
        // 0.2 with two decimals and the unit " mm" gives "0.20  mm", whereas an edit writes "0.2
        // mm" through numberText; equal values can thus differ as texts.
        return QString::number(defaultValue.toDouble(), 'f', std::max(0, decimals)) + " " + unit;
    case dtInt:
    case dtPercent:
        return QString::number(qRound(defaultValue.toDouble())) + " " + unit;
    default:
        return defaultValue.toString();
    }
}

QStandardItem* ZVItemDelegate::getDefaultItem() const { return new QStandardItem(defaultCellText()); }

int ZVItemDelegate::getWidthNeeded() const { return dataType == dtCombo ? int(float(widestItem) * 1.4f) : 0; }

QWidget* ZVItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (readOnly)
        return nullptr;
    const QString cell = index.data(Qt::DisplayRole).toString();
    QWidget* editor = nullptr;
    const char* prefix = "";
    const char* kind = "";
    switch (dataType) {
    case dtCombo: {
        auto* combo = new QComboBox(parent);
        combo->addItems(items);
        // The default stays selected when the cell's text is none of the items.
        combo->setCurrentIndex(defaultValue.toInt());
        const int at = items.indexOf(cell);
        if (at >= 0)
            combo->setCurrentIndex(at);
        // Connected after the selection, so building the editor commits nothing.
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            QOverload<int>::of(&ZVItemDelegate::onValueChanged));
        editor = combo;
        prefix = "cb";
        kind = "combo";
        break;
    }
    case dtFloat: {
        auto* spin = new QDoubleSpinBox(parent);
        // Decimals, then range, then value: the box rounds a value to its decimals, 2 at first,
        // and clamps it to its range, 0 to 99.99 at first.
        spin->setDecimals(decimals);
        spin->setRange(minimum.toDouble(), maximum.toDouble());
        spin->setAlignment(Qt::AlignRight);
        spin->setSuffix(unit);
        spin->setValue(toNumber(withoutUnit(cell)));
        spin->setSingleStep(step.toDouble());
        connect(
            spin, &QDoubleSpinBox::textChanged, this, QOverload<const QString&>::of(&ZVItemDelegate::onValueChanged));
        editor = spin;
        prefix = "sf";
        kind = "float";
        break;
    }
    case dtInt:
    case dtPercent: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(minimum.toInt(), maximum.toInt());
        spin->setAlignment(Qt::AlignRight);
        spin->setSuffix(unit);
        spin->setSingleStep(step.toInt());
        spin->setValue(dataType == dtInt ? toWhole(withoutUnit(cell)) : int(toNumber(withoutUnit(cell))));
        connect(spin, &QSpinBox::textChanged, this, QOverload<const QString&>::of(&ZVItemDelegate::onValueChanged));
        editor = spin;
        prefix = "si";
        kind = dataType == dtInt ? "int" : "percent";
        break;
    }
    case dtText: {
        auto* edit = new QLineEdit(parent);
        edit->setToolTip(label);
        edit->setToolTipDuration(1000);
        edit->setAlignment(Qt::AlignRight);
        editor = edit;
        prefix = "te";
        kind = "text";
        break;
    }
    case dtCheck: {
        auto* check = new QCheckBox(parent);
        connect(check, &QCheckBox::stateChanged, this, QOverload<int>::of(&ZVItemDelegate::onValueChanged));
        editor = check;
        prefix = "cb";
        kind = "check";
        break;
    }
    // Returning null tells the view that no editor opened; the dialog's result has already been
    // written to the cell by then.
    case dtColor:
        editingRow = index.row();
        pickColor(index);
        return nullptr;
    default:
        return nullptr;
    }
    editingRow = index.row();
    editor->setObjectName(QString(prefix) + parent->objectName() + "Item");
    // Persistent, so the index follows its cell when rows are inserted or removed while the editor
    // is open.
    editor->setProperty("index", QVariant::fromValue(QPersistentModelIndex(index)));
    editor->setProperty("dataType", QString(kind));
    return editor;
}

// An invalid result keeps the starting colour, yet the cell is rewritten and the row reported all
// the same. rgba() puts alpha first: opaque red is stored as "#ffff0000".
void ZVItemDelegate::pickColor(const QModelIndex& index) const
{
    QAbstractItemModel* model = const_cast<QAbstractItemModel*>(index.model());
    const QColor start(padColorText(index.data(Qt::DisplayRole).toString()));
    QColor chosen = runColorDialog(start, table, tr("Pick a color!"));
    if (!chosen.isValid())
        chosen = start;
    model->setData(index, "#" + QString::number(chosen.rgba(), 16), Qt::DisplayRole);
    Q_EMIT const_cast<ZVItemDelegate*>(this)->rowDataChanged(index.row());
}

void ZVItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString cell = index.data(Qt::DisplayRole).toString();
    const QString kind = editor->property("dataType").toString();
    // Loading the editor must not write back through its change signal.
    const QSignalBlocker quiet(editor);
    if (kind == "combo") {
        auto* combo = static_cast<QComboBox*>(editor);
        const int at = combo->findText(cell, Qt::MatchExactly);
        if (at >= 0)
            combo->setCurrentIndex(at);
    } else if (kind == "int" || kind == "percent") {
        auto* spin = static_cast<QSpinBox*>(editor);
        spin->setValue(kind == "int" ? toWhole(withoutUnit(cell)) : int(toNumber(withoutUnit(cell))));
        spin->setAlignment(Qt::AlignLeft);
    } else if (kind == "float") {
        auto* spin = static_cast<QDoubleSpinBox*>(editor);
        spin->setValue(toNumber(withoutUnit(cell)));
        spin->setAlignment(Qt::AlignLeft);
    } else if (kind == "text") {
        static_cast<QLineEdit*>(editor)->setText(unit.isEmpty() ? cell : withoutUnit(cell));
    } else if (kind == "check") {
        // Any other text ticks the box, including the label, which is what setModelData writes for
        // a ticked one.
        const bool on = !cell.isEmpty() && cell != "0" && cell.compare("false", Qt::CaseInsensitive) != 0;
        static_cast<QCheckBox*>(editor)->setChecked(on);
    }
    if (table)
        table->setProperty("editing", true);
}

void ZVItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString kind = editor->property("dataType").toString();
    QString text;
    if (kind == "combo")
        text = static_cast<QComboBox*>(editor)->currentText();
    else if (kind == "int" || kind == "percent")
        text = QString::number(static_cast<QSpinBox*>(editor)->value()) + " " + unit;
    else if (kind == "float")
        text = numberText(static_cast<QDoubleSpinBox*>(editor)->value()) + " " + unit;
    else if (kind == "text")
        text = toCellText(static_cast<QLineEdit*>(editor)->text());
    else if (kind == "check")
        text = static_cast<QCheckBox*>(editor)->isChecked() ? label : QString();
    else
        return;
    model->setData(index, text, Qt::EditRole);
    // Emitted after setData, so a listener already reads the new cell text.
    Q_EMIT const_cast<ZVItemDelegate*>(this)->rowDataChanged(index.row());
    if (table)
        table->setProperty("editing", false);
}

void ZVItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void ZVItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (dataType != dtColor) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QColor colour(padColorText(index.data(Qt::DisplayRole).toString()));
    // An empty or unreadable colour paints black; neither text nor selection is drawn over the
    // fill.
    painter->fillRect(option.rect, colour.isValid() ? colour : QColor(Qt::black));
}

// commitData has already led to setModelData and its own rowDataChanged when the second signal
// goes out, so listeners hear of one spin box change twice. The row here comes from editingRow,
// set when the editor was created.
void ZVItemDelegate::onValueChanged(const QString&)
{
    auto* editor = qobject_cast<QWidget*>(sender());
    if (!editor)
        return;
    Q_EMIT commitData(editor);
    Q_EMIT rowDataChanged(editingRow);
}

void ZVItemDelegate::onValueChanged(int)
{
    if (auto* editor = qobject_cast<QWidget*>(sender()))
        Q_EMIT commitData(editor);
}

bool ZVItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Copied out before closeEditor, since closing lets the view dispose of the editor. Enter
        // in row 4 commits, closes and opens row 5 of the same column; in the last row it just
        // closes.
        const QPersistentModelIndex index = editor->property("index").value<QPersistentModelIndex>();
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (table && index.isValid()) {
            const QModelIndex below = index.sibling(index.row() + 1, index.column());
            if (below.isValid()) {
                table->setCurrentIndex(below);
                table->edit(below);
            }
        }
        return true;
    }
    // The hint makes the view move on and open the neighbouring cell; the commit has to come
    // first, while the editor still exists.
    if (key == Qt::Key_Tab) {
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::EditNextItem);
        return true;
    }
    if (key == Qt::Key_Backtab) {
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::EditPreviousItem);
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
