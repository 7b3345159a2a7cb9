#pragma once
// Island drawing orders: turns every island of a layer into its ordered path list following the
// drawing order that the profile's OrderId selects (perimeters or fills first, the direction in which
// the loop levels are walked, loops and holes drawn among the fills, a warm-up of fill before the outer
// perimeter). The islands' own loop levels stay untouched; they are the obstacles of every travel.

#include "common/TarnVector.h"

#include <QList>
#include <QVector>

#include <functional>

class Island;
class PolyLines;
class SlicerParams;
struct PrinterPreset;

// What the island drawing reads of its slicing job.
struct IslandDrawJob
{
    const SlicerParams* params = nullptr;
    const PrinterPreset* printer = nullptr; // may be null: one head
    float w = 3; // line width, path units
    float pixelSize = 1; // mm per path unit (converts WarmupFillLen)
    // Gives every polyline of the layer a print head; when empty, the islands' outlines and path lists
    // get it (the layer's own polylines are the caller's).
    std::function<void(int head)> setLayerHead;
};

// True when the code of the drawing order selected by OrderId has ch at pos; false past the code's end.
bool islandOrderCodeIs(const SlicerParams& params, int pos, char ch);

// Draws every island whose loop level 0 holds a polyline, in list order, each planned from its own
// perimeter start; returns one pseudo polyline per drawn island. Fill polylines that lie in a drawn
// island leave fills (those of other kinds than HShell, InnerHair and Infill are dropped).
PolyLines generateIslandPaths(const IslandDrawJob& job, QList<Island>& islands, PolyLines& fills);

// Appends the island's ordered tool paths to paths; headPos ends at the end of the last path.
void drawIsland(const IslandDrawJob& job, PolyLines& paths, Island& island, PolyLines& fills, V2f& headPos);
