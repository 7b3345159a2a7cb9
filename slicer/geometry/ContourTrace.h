#pragma once
// Contour tracing: the closed outlines of the regions of high pixels (>= 128) of an 8-bit raster, in
// raster pixel units (pixel (x, y) sits at (x, y)), counter-clockwise around high regions and clockwise
// around holes with y up.
//
// Only the 16x16 blocks that the minimap marks as mixed (128) are searched for seeds; the mixed blocks
// are grouped into 8-connected regions and the regions are balanced over the OpenMP threads by their
// block counts. Regions that one contour can link (through borders between full and clear blocks) stay
// on one thread, so the result is that of a single thread whatever the thread count and timing. Every
// walk marks the 2x2 cells it enters in the shared visited mask, so no contour is traced twice.
//
// A saddle cell (high pixels on one diagonal only) carries two contours, one per diagonal: entering an
// already visited saddle does not end a walk; a walk ends where it comes back to its seed crossing.
// High pixels that touch only at a corner therefore give separate closed outlines.
//
// The raster's width is a multiple of 16 and its outermost ring of pixels is below 128 (the slicer
// borders its masks with Plane1::inflate64). A raster that breaks the border rule is still read only
// inside its buffer: a walk that would leave it ends there, giving an open polyline.

#include "common/SegType.h"
#include "slicer/geometry/Plane.h"
#include "slicer/geometry/PolyLines.h"

#include <QVector>

using BlockLists = QVector<QVector<int>>; // list L - 1 holds the blocks labelled L, (by << 16) + bx

PolyLines contourDetect3(Plane8& raster, Plane8& minimap, Plane1& visited, SegType type, float tol);

// Labels the mixed blocks of the minimap in place (labels 1..127, repeating after 127; full blocks
// become 0) and returns their block lists.
BlockLists cd3_searchMacroBlocks(Plane8& minimap);
// Labels the 8-connected region of mixed blocks at (x, y) and appends its blocks to list label - 1, in
// the order of a scanline fill that visits the row above before the row below. Uses its own stack, so
// a region as large as the plane is fine.
void cd3_floodFill(BlockLists& lists, Plane8& minimap, int x, int y, int label);

// Follows one contour from the horizontal (or vertical) crossing at (x, y).
PolyLine contourRobot(Plane8& raster, Plane1& visited, int x, int y, bool horizontal, float tol);
// Sets the visited bit of the cell entered from the crossing in direction m; true when it was clear.
// Atomic with respect to the other bits of the same byte.
bool checkAndSetVisited(Plane1& visited, int x, int y, bool horizontal, int m);
void clearVisited(Plane1& visited, int x, int y, bool horizontal, int m);
