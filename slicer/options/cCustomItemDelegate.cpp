/*
 * Gives each table column its own input widget and carries values between that widget and the
 * model. The column number matters only while the widget is created. Loading and storing go by the
 * widget's type, so columns 2 and 3 share one path. Each of these editors writes a cell twice, as
 * text to show and as a plain value under kValueRole, and loads only the plain value.
 */
#include "slicer/options/cCustomItemDelegate.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

namespace {
constexpr int kValueRole = Qt::UserRole + 1;
}

cCustomItemDelegate::cCustomItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QWidget* cCustomItemDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // With a null editor the view opens nothing, so the cell cannot be edited by hand. The flag is
    // tested when an editor is requested; one that is already open stays open.
    if (!enabled)
        return nullptr;
    switch (index.column()) {
    case 0: {
        auto* combo = new QComboBox(parent);
        const char* types[] = {"nothing", "lines", "square grid", "triangle grid"};
        for (int i = 0; i < 4; ++i)
            combo->addItem(types[i], i);
        // addItem has put the code under Qt::UserRole, but loading and storing look under
        // kValueRole, so it has to be there as well.
        for (int i = 0; i < 4; ++i)
            combo->setItemData(i, i, kValueRole);
        return combo;
    }
    case 1: {
        auto* spin = new QDoubleSpinBox(parent);
        spin->setRange(0, 20);
        spin->setDecimals(3);
        spin->setSingleStep(0.01);
        spin->setSuffix(" mm");
        return spin;
    }
    case 2: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(0, 100);
        spin->setSingleStep(10);
        spin->setSuffix("%");
        return spin;
    }
    case 3: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(0, 100);
        spin->setSuffix(QString::fromUtf8("\xC2\xB0"));
        return spin;
    }
    default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void cCustomItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // findData gives -1 for a code that is not in the list, which leaves the combo box without a
    // selection. The spin boxes clamp a value to their range instead.
    const QVariant value = index.data(kValueRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(combo->findData(value, kValueRole));
    else if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(value.toInt());
    else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(editor))
        dspin->setValue(value.toDouble());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void cCustomItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentText(), Qt::DisplayRole);
        model->setData(index, combo->currentData(kValueRole), kValueRole);
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // text() includes the suffix: a density of 30 is stored as "30%" for display and as the
        // number 30 under kValueRole.
        model->setData(index, spin->text(), Qt::DisplayRole);
        model->setData(index, spin->value(), kValueRole);
    } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(editor)) {
        model->setData(index, dspin->text(), Qt::DisplayRole);
        model->setData(index, dspin->value(), kValueRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}
