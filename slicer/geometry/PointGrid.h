#pragma once
// A coarse spatial hash of 2D points with widths, and the chaining of those points into
// polylines by always jumping to the nearest unused point within a radius. Every point is used at
// most once. Changed by every query: one thread at a time.

#include "common/SegType.h"
#include "common/TarnVector.h"
#include "slicer/geometry/PolyLines.h"

#include <vector>

struct PointRec
{
    float x = 0;
    float y = 0;
    float w = 0; // width, copied into the polyline's per-point widths
};

class PointGrid
{
public:
    static const int kCellShift = 5; // cells of 32 x 32 units

    int cellsPerRow = 0;
    std::vector<std::vector<PointRec>> cells; // column + row * cellsPerRow, insertion order within

    // Sizes the grid: rows x cellsPerRow cells, all empty.
    void setup(int cellsPerRow, int rows);
    // Files a point in its cell (the index clamped into the grid) unless a point of that cell lies
    // closer than 1 in both coordinates. False when it was dropped (or the grid has no cells).
    bool add(const PointRec& rec);

    // The nearest record within Chebyshev distance r (ties: earlier row, column, then record),
    // removed from its cell.
    bool takeNearest(const TarnVector2T<float>& p, float r, PointRec& out);
    // Chains all points into polylines of the given type; keeps those of at least 3 points.
    PolyLines buildPolyLines(SegType type, float r);

    static int cellOf(float v);
};
