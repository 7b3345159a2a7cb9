#pragma once
// The type of one column of a ZVPresetTable: its name, default, unit, range and items, the editor that
// fits the type, and the conversions between cell texts, plain stored values and shown texts.
//
// Cells hold their presentation: a number followed by a blank and the unit ("0.200  mm" for the unit
// " mm"), a combo item's text, "#" and hexadecimal digits for a colour, or a check label. The plain form,
// used by the table's text form and by getValue/setValue, has no unit: a combo index, a bare number, a
// percentage as a fraction ("0.5" for 50 per cent), a colour as "#" and at least six lowercase digits.

#include <QStyledItemDelegate>
#include <QVariant>

class QStandardItem;
class ZVPresetTable;

class ZVItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // What a column's cells hold, which picks their editor and shown text; the numbers are fixed codes.
    enum ColumnType {
        dtCombo = 0,
        dtFloat = 1,
        dtInt = 2,
        dtText = 3,
        dtPercent = 4,
        dtColor = 5,
        dtCheck = 6,
    };

    // nameSpec is "name" or "name|label". A combo column's items are "0=First|1=Second": the numbers are
    // not read, an item's index is its position. A check column's default is its label when defaultValue
    // is true, else empty.
    ZVItemDelegate(ZVPresetTable* table, bool editable, ColumnType type, const QString& nameSpec,
        const QVariant& defaultValue = QVariant(), const QString& itemSpec = QString(), const QString& unit = QString(),
        const QVariant& step = 1, const QVariant& minimum = 0, const QVariant& maximum = 100, int decimals = 2);

    // plain: the stored form; otherwise the shown form (with the unit, a combo's item text).
    QString getFieldValueText(const QVariant& value, bool plain) const;
    // A combo index in range becomes its item's text; everything else is returned unchanged.
    QString convertValueToFriendlyText(QString text) const;
    // Any stored or shown value as the cell text of this column (the unit kept once).
    QString toCellText(const QString& value) const;
    QStandardItem* getDefaultItem() const; // owned by the caller
    QString defaultCellText() const;
    int getWidthNeeded() const; // combo columns only; 0 for the others

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // A number of a stored or shown text, read without the locale; 0 when it does not parse or is not finite.
    static double toNumber(const QString& text);
    // "#ff" is "#0000ff": a short colour text is padded with zeros right after its first character.
    static QString padColorText(const QString& text);

    // Read directly by the table.
    bool readOnly;
    QStringList items;
    ColumnType dataType;
    QVariant minimum;
    QVariant maximum;
    QVariant defaultValue;
    QVariant step;
    int decimals;
    QString unit;
    QString name;
    QString label;

Q_SIGNALS:
    void rowDataChanged(int rowIndex);

private Q_SLOTS:
    void onValueChanged(const QString& data);
    void onValueChanged(int data);

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    QString withoutUnit(const QString& text) const; // every occurrence removed, trimmed
    void pickColor(const QModelIndex& index) const;

    ZVPresetTable* table;
    mutable int editingRow = -1;
    int widestItem = 0;
};
