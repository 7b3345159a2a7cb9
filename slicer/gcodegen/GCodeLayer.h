#pragma once
// The G-code text of one layer: header and opening lines, the layer script's lines, and for every
// polyline the head change, the travel (near, or far with retraction, lift, lowering and prime) and the
// extrusion moves; then the minimum island and layer times (slower feeds in a second pass, and a dwell)
// and the closing lines.
//
// Path points are raster cells of the job; they are written in printer millimetres:
//   X = (p.x * pixelSize + origin.x - (originX - width / 2)) * widthDirection, Y likewise.
// Head indices are 0..9 (the per-head tables); a polyline with another head raises an internal error.
// Calls for one job must not overlap: the job's current head and head position pass from layer to layer.

#include "common/TarnVector.h"
#include "slicer/gcodegen/SpiralWalls.h"

#include <QByteArray>
#include <QVector>

class PolyLine;
class PolyLines;
class Scripter;
class SlicerParams;
struct PrinterPreset;

// What the layer writer reads and changes of its slicing job.
struct GCodeJob
{
    const PrinterPreset* printer = nullptr;
    int currentHead = -1; // -1: no head selected yet
    // The heads that print in the job. In parallel and mirror modes head 1 draws the copies beside head 0, so
    // its temperature lines name it.
    bool headUsed[2] = {true, false};
    float pixelSize = 1; // mm per path unit
    V2f rasterOrigin; // mm, where path point (0, 0) lies on the bed (bed centre at (0, 0))
    float slicingBaseHeight = 0; // mm, the height below layer 0
    // In vase mode: in, where each wall of the layer below ended; out, where this layer's end. Null: not kept,
    // and no spiral wall starts from the one below.
    std::vector<WallEnd>* wallEnds = nullptr;
};

// raftIndex -1 for an object layer, 0.. for raft layers (with layerIndex 0). headPos: in, where the
// previous layer ended in path units ((0, 0) unknown); out, the last point of this layer's last
// polyline. script may be null. extrusionFactor and raftSpeed (mm/s) apply to raft layers only.
QByteArray makeGCodeLayer(const SlicerParams& profile, int layerIndex, int layerCount, PolyLines& polylines,
    GCodeJob& job, float zBase, int raftIndex, int raftCount, float firstLayerRaise, int sizeHint, V2f* headPos,
    Scripter* script, float& zOut, const QVector<float>& layerHeights, TarnDynamicArray<V2f>& headPrepPoints,
    float extrusionFactor, float raftSpeed);

// True when the travel to the polyline retracts and lifts (a far travel). previous and next may be null.
bool decideFarTravel(const PolyLine* previous, const PolyLine* polyline, const PolyLine* next,
    const SlicerParams& profile, float pixelSize);
