#pragma once
// Perimeters and loops of one layer: the outlines shrunk step by step into the perimeter, the inner
// loops, the boundary of the fill region and the centre lines of walls too thin for a ring; and the
// opening of an island's closed loop rings next to the ring outside them.

#include <QVector>

class PolyLines;

// levels[0] holds an island's perimeters, levels[k] its k-th loop ring level. For b = 1 .. size - 1,
// passes over levels[b - 1] open the closed ring of levels[b] nearest each polyline's point 2.5 w along
// it, until a pass opens nothing; levels of size 1 are left alone.
void openLoops(QVector<PolyLines>& levels, float w);
