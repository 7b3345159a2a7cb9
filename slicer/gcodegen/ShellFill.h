#pragma once
// Shell and infill line fill: regions built from polygon rings along the scan directions of a fill
// style (even-odd rule), the part of a region that every layer of a neighbour list covers, and the
// parallel top and bottom shells and infill of a layer.

#include "common/SegType.h"
#include "slicer/gcodegen/ScanLineRange.h"

class PolygonArray;
class ScanLineDir;

// How a region is filled.
struct FillStyle
{
    SegType segType = SegType::Unknown;
    bool enabled = false;
    float spacing = 1; // path units between neighbouring scan lines of one direction
    float angle = 0; // radians, the first scan direction
    int directions = 1; // spread evenly over half a turn
    float widthMult = 1;
    float speedMult = 1;
};

// The range of the rings in dir's direction; an odd last crossing of a line is dropped.
void scanRings(ScanLineRange& out, ScanLineDir& dir, const PolygonArray& rings);
// The range of the rings in scan direction d of the style.
ScanLineRange scanPolygonArray(const PolygonArray& rings, int d, const FillStyle& style);
// What every array covers, in direction d; an empty list gives a range without lines.
ScanLineRange createAndMask(const TarnDynamicArray<PolygonArray>& arrays, const FillStyle& style, int d);

// arrays: the layer's own region first, then its neighbours. Infill covers the own region within what
// every neighbour covers; shells (when enabled) the own region less that. minLenFactor x w is the
// shortest line kept. The last argument is not read.
PolyLines fillShell(const TarnDynamicArray<PolygonArray>& arrays, const FillStyle& shell, const FillStyle& infill,
    float w, float minLenFactor, int = 0);
