#pragma once
// Layer fill planning: the top and bottom shells, the infill and the inner hairs of one layer, decided
// by comparing the layer's fill region with those of the layers above and below: what all of them
// cover is interior and gets infill, the rest gets shell (parallel lines, or concentric rings shrunk one
// line width at a time).

#include "common/TarnVector.h"

#include <QVector>

#include <functional>

class PolyLines;
class PolygonArray;
class SlicerParams;
using ArrayOfPolyLines = TarnDynamicArray<PolyLines>;

// What the planner reads of its slicing job. The per-layer lists are those the loop task left (the
// fill boundary and the inner hairs); a null answer counts as an empty list.
struct FillPlanJob
{
    const SlicerParams* params = nullptr;
    float w = 3; // line width, path units
    float extrusionWidth = 0.4f; // the job's ExtrusionWidth, mm (the offsetter scale of the fill regions)
    int layerCount = 0;
    int topShellCount = 0; // HShellCnt when HShellEnabled, else 0
    int bottomShellCount = 0; // HShellCntBottom when HShellEnabled, else 0
    std::function<const PolyLines*(int layer)> fillBoundary;
    std::function<const PolyLines*(int layer)> innerHairs;
};

// The layers whose fill regions a layer is compared with: the layer itself, those above (nearest
// first), those below (nearest first); indices outside the job stay in the list and stand for empty
// regions. In vase mode, layers from the bottom-shell count up compare with themselves only.
QVector<int> fillNeighbourLayers(int layer, int topCount, int bottomCount, bool vaseMode);

// One PolygonArray per entry (each ring offset by 0.001); nothing when the list is empty or its first
// entry holds no polyline.
TarnDynamicArray<PolygonArray> createOffsRecPolys(const ArrayOfPolyLines& lists, float scale);

// The fill polylines of one layer: parallel shells give the infill of each direction, then the shells;
// concentric shells give pass by pass the rings and the hairs of the shrink step, then the infill; the
// layer's inner hairs come last. Reads the job; changes nothing of it.
PolyLines prepareFillPath(const FillPlanJob& job, int layer);
