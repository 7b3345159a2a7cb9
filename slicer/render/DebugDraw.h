#pragma once
// 2D debug drawing with a QPainter for the developer tools' debug view: grids, polylines, segments,
// offset records, reconstruction points, and image dumps of polylines and of the segment grid of the
// raster line fill. Pens are cosmetic (width 0), solid, square-capped and bevel-joined unless said.

#include "common/TarnVector.h"

#include <QVector>

class QPainter;
class PolyLine;
class PolyLines;
class Plane8;
class Seg2fVect;
struct OffsRec;
struct LFPoint;
struct SegBlock;

// Dashed 0x303030 lines at every x in 0..width - 1 and every y in 0..height - 1 divisible by step (>= 1).
void drawGrid(QPainter& painter, int width, int height, int step);
// Consecutive points joined; a closed polyline of three or more points also gets its closing line.
void drawPolyLine(QPainter& painter, const PolyLine& line, int color);
void drawPolyLines(QPainter& painter, const QVector<PolyLine>& lines, int color);
void drawPolyLines(QPainter& painter, const PolyLines& lines, int color);
void drawSegments(QPainter& painter, const Seg2fVect& segments);
void drawOffsRects(QPainter& painter, const QVector<OffsRec>& records);
void drawLFPoints(QPainter& painter, const QVector<LFPoint>& points);
void drawLine(QPainter& painter, TarnVector2T<float, false> a, TarnVector2T<float, false> b, int color);
// Image dumps through the debug image dump: polylines at three times the size over an optional plane, and
// the segment grid with the chains that the nearest-segment search takes out of it (which empties it).
void drawPolyLines(const PolyLines& lines, TarnVector2T<int, false> size, const char* name, int number,
    const Plane8* plane, int color);
void drawSegGrid(SegBlock (&blocks)[1024], int width, int height);
