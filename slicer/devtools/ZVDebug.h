#pragma once
// The debug geometry view: a dialog that collects named pieces of 2D slicing geometry (polylines,
// single lines, segment lists, offset-vertex records, thin-wall reconstruction points), lists their
// names with check boxes and draws the checked ones on a black pixel grid, one unit to one pixel.
//
// Slicing code records through the static hooks; they do nothing while no dialog exists (instance is
// null) or while TURN_IT_OFF is set, which the program never clears. The main window makes the one dialog
// when it starts, and it lives as long as the G-code screen's layer slider. Every static operation does
// nothing (or returns its empty value) without an instance.
//
// Threads: the hooks may run on slicing threads and serialise on the dialog's mutex, which the readers
// take too. showIfNeeded may run on any thread: off the GUI thread it only posts the showing to it.
// Everything else (slots, showing, drawing) is GUI-thread work.

#include "common/TarnAABBox.h"
#include "common/TarnVector.h"
#include "slicer/geometry/PolyLine.h"
#include "slicer/polygon/PolySimplify.h"
#include "slicer/polygon/ThinWall.h"

#include <QDialog>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QStringList>
#include <QVector>

class PolyLines;
class QModelIndex;
class QStandardItemModel;

namespace Ui {
class ZVDebug;
}

class ZVDebug : public QDialog
{
    Q_OBJECT

public:
    static ZVDebug* instance;
    static bool TURN_IT_OFF; // true: every recording hook returns at once

    explicit ZVDebug(QWidget* parent = nullptr);
    ~ZVDebug() override;

    // ---- Recording hooks. With unique the item name is name + "_" + a per-name number of 4 digits
    // (outline_0000, outline_0001, ...). Polylines and lines store their colour (0xRRGGBB). Every hook
    // but addLine widens the bounds by the whole entry it appended to, and by the origin.
    static void addPolyLine(const PolyLine* line, const QString& name, int color, bool unique);
    static void addPolyLine(const QVector<PolyLine*>& lines, const QString& name, int color, bool unique);
    static void addPolyLine(const PolyLines& lines, const QString& name, int color, bool unique);
    static void addLine(const V2f& a, const V2f& b, const QString& name, int color, bool unique);
    static void addSegments(const Seg2fVect& segs, const QString& name, bool unique);
    static void addOffsRec(const QVector<OffsRec*>& recs, const QString& name, bool unique);
    static void addLFPoints(const QVector<LFPoint*>& pts, const QString& name, bool unique);

    // ---- Names ----
    int getUniqueID(const QString& name, bool increment); // the stored number (0 when new)
    QString getUniqueName(const QString& name, int width); // name_NNNN, the number zero-padded to width
    static QString autoID(const QString& name, int width); // "" without an instance
    static int getCurrentUniqueID(const QString& name, bool increment); // getUniqueID + 1; -1 without one

    // ---- Readers (a missing name gets an empty entry) ----
    static QStringList getPolyLineKeys();
    static QStringList getSegmentKeys();
    static QStringList getOffsRectKeys();
    static QStringList getLFPointKeys();
    static QStringList getLineKeys();
    static QVector<PolyLine> getPolyLine(const QString& name);
    static Seg2fVect getSegments(const QString& name);
    static QVector<OffsRec> getOffsRect(const QString& name);
    static QVector<LFPoint> getLFPoints(const QString& name);
    static QPair<V2f, V2f> getLine(const QString& name);
    static int getPolyLineColor(const QString& name); // 0 for a name without colour, -1 without an instance
    static bool canShowItem(const QString& name);
    // Whether the first row with exactly this text is checked; false when there is none.
    bool isItemChecked(const QString& name);

    // Opens the dialog when polylines, segment lists or offset records were recorded (lines and
    // reconstruction points alone do not). The slicing job calls it at its end, on its own thread.
    static void showIfNeeded();
    // Widen the bounds by the geometry and the origin; the box of both (the origin's without an instance).
    static TarnAABBox2 expandBounds(const QVector<PolyLine>& lines);
    static TarnAABBox2 expandBounds(const Seg2fVect& segs);
    static TarnAABBox2 expandBounds(const QVector<OffsRec>& recs);
    static TarnAABBox2 expandBounds(const QVector<LFPoint>& pts);
    // The lit box centre +- half into the current GL view, with polygon offset fill (2, 1).
    static void drawBox(const V3f& centre, float half, int color);

    // The box of all recorded geometry and the origin; "Clear" keeps it.
    V2f boundsMin, boundsMax;
    QStandardItemModel* model = nullptr;
    int currentRow = 0; // the row the step buttons and the slider select

public Q_SLOTS:
    void onClose();
    void onItemPressed(const QModelIndex& index);
    void onAllStateChanged(int state);
    void onStepBackClicked(bool checked);
    void onStepForwardClicked(bool checked);
    void onClearClicked(bool checked);
    void onSliderMoved(int value);
    // Showing rebuilds the list from the recorded items, every row checked, and sizes the drawing area
    // to the bounds.
    void setVisible(bool visible) override;

private:
    QString itemName(const QString& name, bool unique);
    void unite(const TarnAABBox2& box); // with mutex held
    static TarnAABBox2 widen(const TarnAABBox2& box);
    // Appends under the mutex to the entry of the item name, stores the colour and widens the bounds.
    template <class Append> static void recordPolyLines(const QString& name, int color, bool unique, Append append);
    template <class T>
    void recordCopies(QMap<QString, QVector<T>>& map, const QVector<T*>& items, const QString& name, bool unique);
    void updateCheckAllState();
    void checkCurrentOnly();

    Ui::ZVDebug* ui;
    QMap<QString, int> uniqueIds;
    QMap<QString, QVector<OffsRec>> offsRecs;
    QMap<QString, QVector<PolyLine>> polyLines;
    QMap<QString, int> colors;
    QMap<QString, Seg2fVect> segments;
    QMap<QString, QVector<LFPoint>> lfPoints;
    QMap<QString, QPair<V2f, V2f>> lines;
    QMutex mutex;
};
