#pragma once
// Developer aids: vector logs (coloured 2D segments saved as ".vlv" files for an outside viewer) and text
// dumps of intermediate geometry of the slicing steps.
//
// ".vlv": the 20-byte records one after another, nothing before or after: x1, y1, x2, y2 as 32-bit floats,
// then the colour as a 32-bit signed integer, all little-endian.
//
// The saveDebug functions write nothing unless the developer switch is on (off by default). Their fixed
// files live in debugDumpFolder(), below the program's data folder.

#include "common/TarnAABBox.h"
#include "common/TarnVector.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

class PolyLine;
class PolyLines;
class PolygonArray;
class ScanLineRange;
struct LFPoint;
struct LFPointList;
struct OffsRec;

struct VectorLogRecord
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t colour = 0;
};

class VectorLogger
{
public:
    int defaultColour = 7; // taken for a negative colour
    QVector<VectorLogRecord> records;

    void draw(const V2f& a, const V2f& b, int colour);
    void draw(const Seg2f& s, int colour);
    // 16 segments through the 17 points centre + radius (sin(k pi/8), cos(k pi/8)), k = 0..16.
    void draw(const V2f& centre, float radius, int colour);
    // The polyline as a band: circles at the points (radius factor x point width, or factor without widths),
    // the two band edges (colour + 1 where the widths differ from factor) and an arrow at each segment end.
    void draw(const PolyLine& line, float factor, int colour);
    QByteArray toBytes() const;
    void save(const QString& path) const; // the whole content of the file, replaced
};

// The process-wide logger for ad-hoc logging.
extern VectorLogger vLog;

bool debugDumpsEnabled();
void setDebugDumpsEnabled(bool on);
QString debugDumpFolder(); // appDataPath() + "debug/"

void saveDebug(const QString& path, const QString& text); // appended as UTF-8
void saveDebug(const OffsRec* rec);
void saveDebug(const LFPoint& point);
void saveDebug(const LFPointList& list, const QString& name); // name.vlv and name.csv in the debug folder
void saveDebug(const QString& path, const ScanLineRange& range);
void saveDebug(const QString& path, const ScanLineRange& a, const ScanLineRange& b);
void saveDebug(const QString& path, const PolyLines& lines);
void saveDebug(const QString& path, const TarnDynamicArray<PolyLines>& lists);
void saveDebug(const QString& path, const PolyLine& line);
void saveDebug(const QString& path, const PolygonArray& polygons);

// Text forms of the dump lines (fixed four decimals, C locale).
QByteArray offsRecDumpLine(const OffsRec& rec);
QByteArray lfPointDumpLine(const LFPoint& point);
