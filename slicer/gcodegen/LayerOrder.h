#pragma once
// Layer ordering and travel planning: orders a layer's top-level items (pseudo polylines standing for
// islands, and polylines of no island such as supports) with k-opt, plans a travel from the head position
// to each that routes around the island outlines, replaces every island item by a copy of the island's
// path list and joins a support polyline to the support before it when the travel between them is short.

#include "common/TarnVector.h"

#include <QList>
#include <QVector>

class Island;
class PolyLine;
class PolyLines;
class SlicerParams;

// The outline polylines of the islands, in island order; the obstacles of every travel of the layer.
QVector<PolyLine*> layerIslandOutlines(QList<Island>& islands);

// items are cleaned and reordered in place. headPos: in, where the previous layer ended; out, the last
// point of the result (unchanged for a layer without items). Two Support polylines whose connecting
// travel is strictly shorter than supportJoinLen become one. w: line width in path units.
PolyLines optimizeLayer(
    const SlicerParams& params, float w, QList<Island>& islands, PolyLines& items, V2f& headPos, float supportJoinLen);
