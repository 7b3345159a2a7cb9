// The select panel's object table: one row per object with its name, colour and tool head, rebuilt
// whenever the project's list checksum moves. Selecting rows selects objects; editing a colour recolours
// its object as one undo step; choosing a head on a two-head printer gives the object that head and its
// colour, without an undo step.

#include "common/utils.h"
#include "common/values.h"
#include "slicer/app/ObjectPanels.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/options/ZVItemDelegate.h"
#include "slicer/options/ZVPresetTable.h"
#include "ui_FrmMain.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardItemModel>

namespace {

quint32 headColor(int head) { return clToolHead[std::clamp(head, 0, 7)]; }

// "#00ff00" and "ff00ff00" read as hexadecimal, any other text as a decimal number; false when it does not
// parse.
bool parseColor(QString text, quint32& color)
{
    text.remove('#');
    bool ok = false;
    if (text.size() == 8 || text.size() == 6)
        color = text.toUInt(&ok, 16);
    else
        color = quint32(text.toInt(&ok, 10));
    return ok;
}

// Objects keep their colour's top byte at 0, which a colour cell would read as transparent: the cell shows
// it opaque, and edits change the red, green and blue bytes only.
constexpr quint32 kRgb = 0xffffff;
QString colorText(quint32 color) { return "#" + QString::number(color | ~kRgb, 16); }

} // namespace

void ObjectPanels::initObjListView()
{
    ZVPresetTable* list = ui.objListView;
    objListCrc = 0;
    list->deleteAllRows();
    const auto column
        = [list](ZVItemDelegate::ColumnType type, const char* name, const QVariant& defaultValue, const char* items) {
              list->AddField(new ZVItemDelegate(list, true, type, name, defaultValue, items, QString(), 1, 0, 100, 1));
          };
    column(ZVItemDelegate::dtText, "Name", "Object", "");
    column(ZVItemDelegate::dtColor, "Color", "#ffff00ff", "");
    column(ZVItemDelegate::dtCombo, "Head", 0, "0=Head 1|1=Head 2");
    list->FinalizeHeader(20, true);
    list->horizontalHeader()->resizeSection(1, 65);
    list->horizontalHeader()->resizeSection(0, 165);
    if (!objListItemConnection)
        objListItemConnection
            = connect(list->itemModel(), &QStandardItemModel::itemChanged, this, &ObjectPanels::on_itemChanged);
    if (!objListSelectionConnection)
        objListSelectionConnection = connect(
            list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { on_ObjListViewChanged(); });
}

void ObjectPanels::updateObjListView(bool recolor, bool force)
{
    const int crc = int(project.objListViewCrc());
    if (crc == objListCrc && !force)
        return;
    ZVPresetTable* list = ui.objListView;
    objListCrc = crc;
    objListUpdating = true;
    try {
        list->deleteAllRows();
        for (int i = 0; i < project.objects.size(); ++i) {
            Obj& o = project.objects[i];
            if (recolor)
                o.color = headColor(o.toolHead);
            list->onNewRow();
            list->setValue(o.displayName.isEmpty() ? o.name : o.displayName, "Name", i);
            list->setValue(int(o.toolHead), "Head", i);
            list->setValue(colorText(o.color), "Color", i);
            o.toolHead = list->getValue("Head", i).toInt();
        }
        QItemSelectionModel* selection = list->selectionModel();
        for (int j = 0; j < project.objects.size(); ++j)
            selection->select(list->itemModel()->index(j, 0),
                project.objects[j].selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
        list->viewport()->update();
        repaintView();
    } catch (...) {
        // A table that cannot be filled shows what it has; the scene is not touched further.
    }
    objListUpdating = false;
}

void ObjectPanels::on_ObjListViewChanged()
{
    if (objListUpdating)
        return;
    QItemSelectionModel* selection = ui.objListView->selectionModel();
    for (int i = 0; i < project.objects.size(); ++i)
        project.objects[i].selected = selection->isSelected(ui.objListView->itemModel()->index(i, 0));
    objListCrc = int(project.objListViewCrc());
    repaintView();
}

void ObjectPanels::onOnObjListViewChanged(int row)
{
    ZVPresetTable* list = qobject_cast<ZVPresetTable*>(sender());
    if (!list || objListUpdating || row < 0 || row >= list->rowCount())
        return;
    const QString name = list->getValueOf(row, "Name");
    Obj* obj = nullptr;
    for (Obj& o : project.objects)
        if (sameText(o.displayName.isEmpty() ? o.name : o.displayName, name)) {
            obj = &o;
            break;
        }
    if (obj) {
        const int head = int(list->getValue("Head", row).toUInt());
        quint32 color = 0;
        if (head != obj->toolHead && currentPrinterPreset.dualExtruder) {
            obj->color = headColor(head);
            obj->toolHead = head;
            list->setValue(colorText(obj->color), "Color", row);
        } else if (parseColor(list->getValueOf(row, "Color"), color) && (color & kRgb) != (obj->color & kRgb)) {
            obj->color = (obj->color & ~kRgb) | (color & kRgb);
            record("objColor");
        }
    }
    repaintView();
}

void ObjectPanels::on_bSelectAll_clicked()
{
    project.selectAll();
    repaintView();
}

void ObjectPanels::on_bSelectNone_clicked()
{
    project.selectNone();
    repaintView();
}

void ObjectPanels::updateObjectListViewForDualExtruderMode()
{
    ZVPresetTable* list = ui.objListView;
    const PrinterPreset& preset = presetInForce();
    if (preset.dualExtruder && preset.dualMode == PrinterPreset::DualExtruderMode) {
        list->resizeColumnToContents(0);
        list->showColumn(2);
        list->resizeColumnToContents(2);
    } else {
        list->hideColumn(2);
        list->resizeColumnToContents(0);
    }
    list->viewport()->update();
    repaintView();
}

void ObjectPanels::onToolHeadColorChanged(int row)
{
    if (row == 0 || row == 1)
        updateObjListView(currentPrinterPreset.dualExtruder, true);
}
