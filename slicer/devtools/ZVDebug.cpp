/*
 * Keeps named pieces of 2D geometry in one map per kind and paints the checked ones. The recording
 * hooks copy data into the entry of its name under the mutex. Showing the dialog turns the map
 * keys into checkable rows and the bounds into a size, and a paint then asks the static readers
 * for keys, check marks and copies of the entries. The maps are shared between threads, while the
 * list model and the current row belong to the GUI thread. The mutex is not recursive, so item
 * names are made, and the dialog is shown, while it is released.
 */
#include "slicer/devtools/ZVDebug.h"

#include "slicer/geometry/PolyLines.h"
#include "slicer/model/Faces.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/render/DebugDraw.h"
#include "slicer/render/GLList.h"
#include "slicer/render/GLState.h"
#include "ui_ZVDebug.h"

#include <QMutexLocker>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QThread>

#include <algorithm>

ZVDebug* ZVDebug::instance = nullptr;
bool ZVDebug::TURN_IT_OFF = true;

namespace {
// The drawing area's size for a box: its extent plus a margin of 10. A corrupt point far away must not
// ask the window system for a window of that size.
int extentOf(float lo, float hi)
{
    // Bounds from 0 to 50 give 60. The cap is applied while the value is still a float, because
    // converting a float beyond int's range is undefined; a NaN extent fails the comparison below
    // and gives 0.
    const float e = hi - lo + 10;
    return e > 0 ? int(std::min(e, 16384.0f)) : 0;
}

// Grows box by p; a NaN coordinate never enters it.
void take(TarnAABBox2& box, const V2f& p)
{
    if (p.x < box.min.x)
        box.min.x = p.x;
    if (p.y < box.min.y)
        box.min.y = p.y;
    if (p.x > box.max.x)
        box.max.x = p.x;
    if (p.y > box.max.y)
        box.max.y = p.y;
}

// The start of every boxOf: points between 20 and 30 give a box from 0 to 30, and an empty list
// gives the origin alone. The painting applies no transform, so the widget's corner at the origin
// has to be part of the size.
TarnAABBox2 originBox() { return TarnAABBox2(V2f(0, 0), V2f(0, 0)); }

TarnAABBox2 boxOf(const QVector<PolyLine>& lines)
{
    TarnAABBox2 box = originBox();
    for (const PolyLine& l : lines)
        for (const V2f& p : l.p)
            take(box, p);
    return box;
}

TarnAABBox2 boxOf(const Seg2fVect& segs)
{
    TarnAABBox2 box = originBox();
    for (const Seg2f& s : segs) {
        take(box, s.a);
        take(box, s.b);
    }
    return box;
}

TarnAABBox2 boxOf(const QVector<OffsRec>& recs)
{
    TarnAABBox2 box = originBox();
    for (const OffsRec& r : recs)
        take(box, r.pt);
    return box;
}

TarnAABBox2 boxOf(const QVector<LFPoint>& pts)
{
    TarnAABBox2 box = originBox();
    for (const LFPoint& p : pts)
        take(box, p.pt);
    return box;
}
} // namespace

ZVDebug::ZVDebug(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ZVDebug)
{
    ui->setupUi(this);
    // Lets the box show that only some rows are checked. A click can then reach the partial state
    // as well, which onAllStateChanged ignores.
    ui->checkBox->setTristate(true);
    instance = this;
    boundsMin = V2f(0, 0);
    boundsMax = V2f(0, 0);
    // The dialog is the model's parent and deletes it, so the destructor leaves it alone.
    model = new QStandardItemModel(this);
    ui->listView->setModel(model);
    connect(ui->listView, &QListView::clicked, this, &ZVDebug::onItemPressed);
    connect(ui->checkBox, &QCheckBox::stateChanged, this, &ZVDebug::onAllStateChanged);
    connect(ui->buttonStepBack, &QPushButton::clicked, this, &ZVDebug::onStepBackClicked);
    connect(ui->buttonStepForward, &QPushButton::clicked, this, &ZVDebug::onStepForwardClicked);
    connect(ui->buttonClear, &QPushButton::clicked, this, &ZVDebug::onClearClicked);
    // sliderMoved comes only from the user dragging the slider, so scrolling done by the program,
    // such as bringing the current row into view, does not change which row is checked.
    connect(ui->listView->verticalScrollBar(), &QScrollBar::sliderMoved, this, &ZVDebug::onSliderMoved);
}

ZVDebug::~ZVDebug()
{
    // A dialog made later has taken over the pointer; destroying the older one must not switch
    // recording off for it.
    if (instance == this)
        instance = nullptr;
    delete ui;
}

// ---- Names ----

int ZVDebug::getUniqueID(const QString& name, bool increment)
{
    // Takes the mutex itself, so a caller must not hold it. Looking up a new name inserts it with
    // 0, even without increment, and the number returned is the one before the increment.
    QMutexLocker lock(&mutex);
    int& n = uniqueIds[name];
    const int id = n;
    if (increment)
        n = id + 1;
    return id;
}

QString ZVDebug::getUniqueName(const QString& name, int width)
{
    // The first call for "outline" with width 4 gives outline_0000, the next outline_0001. The
    // width is a minimum: number 12345 is written in full.
    return QString("%1_%2").arg(name).arg(getUniqueID(name, true), width, 10, QChar('0'));
}

QString ZVDebug::autoID(const QString& name, int width) { return instance ? instance->getUniqueName(name, width) : ""; }

int ZVDebug::getCurrentUniqueID(const QString& name, bool increment)
{
    // With 2 stored for the name this returns 3 whether or not it increments; a new name gives 1.
    // So -1 can only mean that there is no dialog.
    return instance ? instance->getUniqueID(name, increment) + 1 : -1;
}

QString ZVDebug::itemName(const QString& name, bool unique) { return unique ? getUniqueName(name, 4) : name; }

// ---- Recording hooks ----

void ZVDebug::unite(const TarnAABBox2& box)
{
    // The bounds only grow. Both corners start at the origin and the boxes passed in hold no NaN,
    // so min and max compare plain numbers here.
    boundsMin.x = std::min(boundsMin.x, box.min.x);
    boundsMin.y = std::min(boundsMin.y, box.min.y);
    boundsMax.x = std::max(boundsMax.x, box.max.x);
    boundsMax.y = std::max(boundsMax.y, box.max.y);
}

// The shared body of the addPolyLine overloads, which have checked instance before they call it.
// The append callback runs with the mutex held, so it must not call another hook or reader.
template <class Append> void ZVDebug::recordPolyLines(const QString& name, int color, bool unique, Append append)
{
    ZVDebug& d = *instance;
    // Before the lock, because a unique name goes through getUniqueID, which locks the same mutex;
    // the other way round the thread would wait for itself.
    const QString item = d.itemName(name, unique);
    QMutexLocker lock(&d.mutex);
    QVector<PolyLine>& entry = d.polyLines[item];
    append(entry);
    // Masking drops the top byte, so 0xFF112233 is stored as 0x112233. A repeated name keeps its
    // geometry and grows, but takes the colour of the latest call.
    d.colors[item] = color & 0xFFFFFF;
    // Measures the whole entry again, not just the part added, so many small additions under one
    // name cost more with each call.
    d.unite(boxOf(entry));
}

void ZVDebug::addPolyLine(const PolyLine* line, const QString& name, int color, bool unique)
{
    if (instance && !TURN_IT_OFF && line)
        recordPolyLines(name, color, unique, [line](QVector<PolyLine>& entry) { entry.append(*line); });
}

void ZVDebug::addPolyLine(const QVector<PolyLine*>& lines, const QString& name, int color, bool unique)
{
    // The empty list is turned away here so that it neither uses up a unique number nor leaves an
    // empty row. A list of null pointers alone still does both.
    if (instance && !TURN_IT_OFF && !lines.isEmpty())
        recordPolyLines(name, color, unique, [&lines](QVector<PolyLine>& entry) {
            for (const PolyLine* l : lines)
                if (l)
                    entry.append(*l);
        });
}

void ZVDebug::addPolyLine(const PolyLines& lines, const QString& name, int color, bool unique)
{
    // No test for emptiness in this overload: an empty set still makes an entry, and so a row in
    // the list.
    if (instance && !TURN_IT_OFF)
        recordPolyLines(name, color, unique, [&lines](QVector<PolyLine>& entry) {
            for (const PolyLine& l : lines)
                entry.append(l);
        });
}

void ZVDebug::addLine(const V2f& a, const V2f& b, const QString& name, int color, bool unique)
{
    if (!instance || TURN_IT_OFF)
        return;
    ZVDebug& d = *instance;
    const QString item = d.itemName(name, unique);
    QMutexLocker lock(&d.mutex);
    // Assigned, not appended: a second line under the same name replaces the first. The colour map
    // is shared with the polylines, so a polyline and a line of one name are drawn in the colour
    // recorded last.
    d.lines[item] = qMakePair(a, b);
    d.colors[item] = color & 0xFFFFFF;
}

void ZVDebug::addSegments(const Seg2fVect& segs, const QString& name, bool unique)
{
    if (!instance || TURN_IT_OFF)
        return;
    ZVDebug& d = *instance;
    const QString item = d.itemName(name, unique);
    QMutexLocker lock(&d.mutex);
    Seg2fVect& entry = d.segments[item];
    entry.append(segs);
    d.unite(boxOf(entry));
}

template <class T>
void ZVDebug::recordCopies(QMap<QString, QVector<T>>& map, const QVector<T*>& items, const QString& name, bool unique)
{
    // The name comes before the lock for the same reason as in recordPolyLines. The objects are
    // stored by value and null pointers are skipped, so the entry does not keep the caller's
    // pointers.
    const QString item = itemName(name, unique);
    QMutexLocker lock(&mutex);
    QVector<T>& entry = map[item];
    for (const T* t : items)
        if (t)
            entry.append(*t);
    unite(boxOf(entry));
}

void ZVDebug::addOffsRec(const QVector<OffsRec*>& recs, const QString& name, bool unique)
{
    if (instance && !TURN_IT_OFF && !recs.isEmpty())
        instance->recordCopies(instance->offsRecs, recs, name, unique);
}

void ZVDebug::addLFPoints(const QVector<LFPoint*>& pts, const QString& name, bool unique)
{
    if (instance && !TURN_IT_OFF && !pts.isEmpty())
        instance->recordCopies(instance->lfPoints, pts, name, unique);
}

// ---- Readers ----

#define ZV_DEBUG_READ(expr, empty)                                                                                     \
    if (!instance)                                                                                                     \
        return empty;                                                                                                  \
    QMutexLocker lock(&instance->mutex);                                                                               \
    return instance->expr;

// The readers return by value, and the result is built before the lock is released, so the caller
// works on its own copy while slicing threads go on recording. Indexing a missing name inserts it,
// and its key is then listed too.
QStringList ZVDebug::getPolyLineKeys() {ZV_DEBUG_READ(polyLines.keys(), {})} QStringList ZVDebug::getSegmentKeys() {
    ZV_DEBUG_READ(segments.keys(), {})} QStringList ZVDebug::getOffsRectKeys() {ZV_DEBUG_READ(offsRecs.keys(),
    {})} QStringList ZVDebug::getLFPointKeys() {ZV_DEBUG_READ(lfPoints.keys(), {})} QStringList ZVDebug::getLineKeys() {
    ZV_DEBUG_READ(lines.keys(), {})} QVector<PolyLine> ZVDebug::getPolyLine(const QString& name) {
    ZV_DEBUG_READ(polyLines[name], {})} Seg2fVect ZVDebug::getSegments(const QString& name) {
    ZV_DEBUG_READ(segments[name], {})} QVector<OffsRec> ZVDebug::getOffsRect(const QString& name) {
    ZV_DEBUG_READ(offsRecs[name], {})} QVector<LFPoint> ZVDebug::getLFPoints(const QString& name) {
    ZV_DEBUG_READ(lfPoints[name], {})} QPair<V2f, V2f> ZVDebug::getLine(const QString& name)
{
    ZV_DEBUG_READ(lines[name], {})
}
int ZVDebug::getPolyLineColor(const QString& name) { ZV_DEBUG_READ(colors[name], -1) }

#undef ZV_DEBUG_READ

bool ZVDebug::canShowItem(const QString& name) { return instance && instance->isItemChecked(name); }

bool ZVDebug::isItemChecked(const QString& name)
{
    // Every question about an item also brings the check-all box up to date, which is how that box
    // follows single rows the user ticks.
    updateCheckAllState();
    // Rows are found by text alone. If a polyline and a segment list share a name, the first of
    // the two rows decides for both. An item recorded since the list was built has no row and
    // stays undrawn until the next showing.
    const QList<QStandardItem*> rows = model->findItems(name, Qt::MatchExactly, 0);
    return !rows.isEmpty() && rows.first()->checkState() == Qt::Checked;
}

// ---- Showing ----

void ZVDebug::showIfNeeded()
{
    ZVDebug* d = instance;
    if (!d)
        return;
    // A widget is touched on the GUI thread only; a dialog destroyed meanwhile drops the call.
    if (QThread::currentThread() != d->thread()) {
        QMetaObject::invokeMethod(
            d, [] { showIfNeeded(); }, Qt::QueuedConnection);
        return;
    }
    bool any;
    {
        // The lock ends with this block, because show() leads to setVisible, whose key readers
        // take the same mutex.
        QMutexLocker lock(&d->mutex);
        any = !d->polyLines.isEmpty() || !d->segments.isEmpty() || !d->offsRecs.isEmpty();
    }
    if (!any)
        return;
    d->show();
    d->update();
}

TarnAABBox2 ZVDebug::widen(const TarnAABBox2& box)
{
    if (!instance)
        return originBox();
    QMutexLocker lock(&instance->mutex);
    instance->unite(box);
    // The result is the box of the geometry passed in, with the origin, and not the widened
    // bounds.
    return box;
}

TarnAABBox2 ZVDebug::expandBounds(const QVector<PolyLine>& lines) { return widen(boxOf(lines)); }
TarnAABBox2 ZVDebug::expandBounds(const Seg2fVect& segs) { return widen(boxOf(segs)); }
TarnAABBox2 ZVDebug::expandBounds(const QVector<OffsRec>& recs) { return widen(boxOf(recs)); }
TarnAABBox2 ZVDebug::expandBounds(const QVector<LFPoint>& pts) { return widen(boxOf(pts)); }

void ZVDebug::drawBox(const V3f& centre, float half, int color)
{
    if (!instance)
        return;
    // The offset pushes the filled faces slightly back in depth, so that edges or surfaces at the
    // same place are not lost in them. Needs a current GL context.
    GL_CHECKED(glEnable, GL_POLYGON_OFFSET_FILL);
    GL_CHECKED(glPolygonOffset, 2.0f, 1.0f);
    Faces mesh = SimpleGeometry::box(TarnAABBox3(centre - V3f(half, half, half), centre + V3f(half, half, half)));
    // Nothing here puts the colour, alpha and blend mode back, so whoever draws next must set its
    // own.
    glst.color = quint32(color) & 0xFFFFFF;
    glst.alpha = 1;
    glst.blendMode = 1;
    GLList_Phong list;
    mesh.draw(list, false);
    GL_CHECKED(glDisable, GL_POLYGON_OFFSET_FILL);
}

void ZVDebug::setVisible(bool visible)
{
    if (!visible) {
        QDialog::setVisible(false);
        return;
    }
    activateWindow();
    // Bounds of 0 to 200 by 0 to 120 give an area of 210 by 130.
    const QSize size(extentOf(boundsMin.x, boundsMax.x), extentOf(boundsMin.y, boundsMax.y));
    ui->widget->setMinimumSize(size);
    resize(size);
    layout()->update();

    // Rows are made afresh at each showing, so check marks set earlier are lost and all items
    // start checked.
    model->removeRows(0, model->rowCount());
    auto addRows = [this](const QStringList& names) {
        for (const QString& name : names) {
            auto* item = new QStandardItem(name);
            item->setCheckable(true);
            item->setCheckState(Qt::Checked);
            item->setSelectable(true);
            item->setEditable(false);
            model->appendRow(item);
        }
    };
    addRows(getPolyLineKeys());
    addRows(getSegmentKeys());
    addRows(getOffsRectKeys());
    addRows(getLFPointKeys());
    addRows(getLineKeys());
    // currentRow survives hiding. If the new list is shorter, model->index gives an invalid index
    // and no row is current.
    ui->listView->setCurrentIndex(model->index(currentRow, 0));
    QDialog::setVisible(true);
}

// ---- Slots ----

void ZVDebug::onClose() { hide(); }

void ZVDebug::onItemPressed(const QModelIndex& index)
{
    currentRow = index.row();
    ui->listView->setCurrentIndex(index);
    update();
}

void ZVDebug::updateCheckAllState()
{
    // Two checked rows of three give the partial state. An empty list counts as fully checked,
    // since 0 equals 0.
    int checked = 0;
    const int rows = model->rowCount();
    for (int r = 0; r < rows; ++r)
        checked += model->item(r)->checkState() == Qt::Checked;
    const Qt::CheckState state = checked == rows ? Qt::Checked : checked > 0 ? Qt::PartiallyChecked : Qt::Unchecked;
    // Called while painting: the box's own handler would only check again what is checked already.
    const QSignalBlocker block(ui->checkBox);
    ui->checkBox->setCheckState(state);
}

void ZVDebug::onAllStateChanged(int state)
{
    if (state == Qt::PartiallyChecked)
        return;
    for (int r = 0; r < model->rowCount(); ++r)
        model->item(r)->setCheckState(state == Qt::Checked ? Qt::Checked : Qt::Unchecked);
    update();
}

void ZVDebug::checkCurrentOnly()
{
    // Shared by the step buttons and the slider, which set currentRow first; a row outside the
    // list leaves everything unchecked.
    for (int r = 0; r < model->rowCount(); ++r)
        model->item(r)->setCheckState(r == currentRow ? Qt::Checked : Qt::Unchecked);
    ui->listView->setCurrentIndex(model->index(currentRow, 0));
    update();
}

void ZVDebug::onStepBackClicked(bool)
{
    // From row 0 this wraps to the last row. With an empty list it stays at -1, and the next step
    // forward returns to 0.
    --currentRow;
    if (currentRow < 0)
        currentRow = model->rowCount() - 1;
    checkCurrentOnly();
}

void ZVDebug::onStepForwardClicked(bool)
{
    ++currentRow;
    if (currentRow >= model->rowCount())
        currentRow = 0;
    checkCurrentOnly();
}

void ZVDebug::onSliderMoved(int value)
{
    const int maximum = ui->listView->verticalScrollBar()->maximum();
    const int rows = model->rowCount();
    // With a maximum of 40 and 11 rows, slider position 20 gives row 5. The fraction is cut off,
    // so the last row is reached only at the very end. A maximum of 0 means nothing to scroll, and
    // would otherwise divide by zero.
    currentRow = maximum > 0 ? int(float(value) / float(maximum) * float(rows - 1)) : 0;
    checkCurrentOnly();
}

void ZVDebug::onClearClicked(bool)
{
    {
        // Only the maps need the lock; the model and currentRow below are used on the GUI thread
        // alone. Clearing uniqueIds makes numbering start at 0000 again.
        QMutexLocker lock(&mutex);
        polyLines.clear();
        segments.clear();
        offsRecs.clear();
        uniqueIds.clear();
        colors.clear();
        lfPoints.clear();
        lines.clear();
    }
    model->removeRows(0, model->rowCount());
    currentRow = 0;
    update();
}

// ---- Drawing ----

ZVDebugWidget::ZVDebugWidget(QWidget* parent)
    : QWidget(parent)
{
}

void ZVDebugWidget::paintEvent(QPaintEvent*)
{
    // Later kinds cover earlier ones: polylines lie at the bottom, single lines on top. Each
    // reader locks for itself, so an entry may have grown between listing its key and fetching it,
    // and the newer content is drawn.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    drawGrid(painter, width(), height(), 16);
    for (const QString& name : ZVDebug::getPolyLineKeys())
        if (ZVDebug::canShowItem(name))
            drawPolyLines(painter, ZVDebug::getPolyLine(name), ZVDebug::getPolyLineColor(name));
    for (const QString& name : ZVDebug::getSegmentKeys())
        if (ZVDebug::canShowItem(name))
            drawSegments(painter, ZVDebug::getSegments(name));
    for (const QString& name : ZVDebug::getOffsRectKeys())
        if (ZVDebug::canShowItem(name))
            drawOffsRects(painter, ZVDebug::getOffsRect(name));
    for (const QString& name : ZVDebug::getLFPointKeys())
        if (ZVDebug::canShowItem(name))
            drawLFPoints(painter, ZVDebug::getLFPoints(name));
    for (const QString& name : ZVDebug::getLineKeys())
        if (ZVDebug::canShowItem(name)) {
            const QPair<V2f, V2f> line = ZVDebug::getLine(name);
            drawLine(painter, line.first, line.second, ZVDebug::getPolyLineColor(name));
        }
}
