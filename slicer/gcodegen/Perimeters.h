#pragma once
// Perimeters and loops of one layer: the outlines shrunk step by step into the perimeter, the inner
// loops, the boundary of the fill region and the centre lines of walls too thin for a ring; and the
// opening of an island's closed loop rings next to the ring outside them.

#include "common/TarnVector.h"

#include <QVector>

class PolyLines;

// levels[0] holds an island's perimeters, levels[k] its k-th loop ring level. For b = 1 .. size - 1,
// passes over levels[b - 1] open the closed ring of levels[b] nearest each polyline's point 2.5 w along
// it, until a pass opens nothing; levels of size 1 are left alone.
void openLoops(QVector<PolyLines>& levels, float w);

class SlicerParams;

// The rings of one layer's closed outlines (reversed in place when they are wound clockwise overall).
// With loopCount n >= 0: entries 0 .. n-1 the rings (entry 0 the Perimeter, the others Loop), entry n the
// fill boundary, entry n+1 the inner hairs of the last step. When the region runs out at step k, the k
// finished entries, an empty boundary and empty hairs. single: [the region shrunk by one line width,
// hairs]. A negative loopCount gives one empty list. tag is not read.
TarnDynamicArray<PolyLines> makeLoops(
    PolyLines* outlines, const SlicerParams& params, int loopCount, float w, int tag, bool single);
