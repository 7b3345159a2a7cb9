#pragma once
// Editors for a raft-layer table whose columns are type, layer height, fill density and angle. The cells
// keep the shown text as display text and the number (or the type code) in the role Qt::UserRole + 1.

#include <QStyledItemDelegate>

class cCustomItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit cCustomItemDelegate(QObject* parent = nullptr);

    void setEnabled(bool enabled) { this->enabled = enabled; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    bool enabled = true;
};
