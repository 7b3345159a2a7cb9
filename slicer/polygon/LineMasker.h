#pragma once
// Line masker: cuts tool paths against a 1-bit mask. Clipping keeps the pieces of a polyline over
// set pixels; splitting cuts a polyline wherever the mask under it changes and keeps every piece,
// giving the pieces over clear pixels another SegType. Coordinates are mask pixels.
//
// Every sample is bounds-checked: a point outside the mask reads as clear, whatever the input.
// Segments are taken between consecutive points (a closed polyline's closing segment is not
// walked), as the tool-path ordering passes them.

#include "common/SegType.h"
#include "common/TarnVector.h"
#include "slicer/geometry/Plane.h"

class PolyLine;
class PolyLines;
class QPainter;

struct LineMasker2
{
    Plane1* mask = nullptr; // not owned
    Plane8* miniMap = nullptr; // mini-map of mask or null; not owned
    float minLen = 0; // shortest piece kept; largest gap a piece continues across

    // Pieces over set pixels as new open polylines; uses clipPolyLine4 when miniMap is set.
    PolyLines clipPolyLine(const PolyLine& line);
    PolyLines clipPolyLine4(const PolyLine& line) const;
    PolyLines clipPolyLines(const PolyLines& lines);
    // All pieces; those over clear pixels get clearType. Raises "LineMasker2::splitPolyLines fatal
    // error" when no segment is long enough to take a sample (all shorter than 1.5 pixels).
    PolyLines splitPolyLine(const PolyLine& line, SegType clearType) const;
};

// The older record: a mask with a mini-map made on demand.
struct LineMasker
{
    Plane1* mask = nullptr;
    Plane8* miniMap = nullptr;
    Plane8 miniMapData;

    void makeMiniMap(); // once; keeps a mini-map already set
};

// Developer aid: draws the set runs of one segment in pure red.
void testDrawLineFast(QPainter& painter, Plane1* mask, Plane8* miniMap, float x0, float y0, float x1, float y1);
