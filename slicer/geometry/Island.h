#pragma once
// Islands: the printable regions of one layer (outer boundary, holes, loops by level, finished paths),
// the grouping of a layer's boundaries and loops into islands (prepareIslands), and the choice of where
// each outermost loop starts (prepareLeadInPosition).
//
// outline and holes point into the layer's boundary list, which must outlive the islands; loopLevels
// and paths own their polylines.

#include "slicer/geometry/PolyLines.h"

#include <QList>
#include <QVector>

class Island
{
public:
    PolyLine* outline = nullptr; // not owned
    QVector<PolyLine*> holes; // not owned, in assignment order
    QVector<PolyLines> loopLevels; // index 0 the outermost
    PolyLines paths;

    // Removes and returns the hole with the nearest vertex to p; null when there is none.
    PolyLine* getNearestHole(const V2f& p);
    // Box within the outline's box, first point (origin when empty) inside the outline and in no hole.
    bool polyInsideIsland(const PolyLine& polyline) const;
    bool pointInsideIsland(const V2f& p) const;
    // The crossings of a-b with the level-0 loops; the last hit lying exactly on a is dropped.
    TarnDeque<SegmentHit> intersectsPerimeter(const V2f& a, const V2f& b) const;
    // Shortens a-b so that it stops margin before the first crossing farther than 0.1 from a.
    void clipSegment(V2f a, V2f& b, float margin) const;
    // Stands for the island in island ordering: first point of the first path, last of the last.
    PolyLine pseudoPolyLine();
};

class Islands : public QList<Island>
{
public:
    using QList<Island>::QList;
    Islands() = default;
    int findNearest(const V2f& p) const; // island whose outline has the nearest vertex; -1 when empty
};

// A layer's loops by level; entry k holds the level-k loops of all islands.
using Loops = TarnDynamicArray<PolyLines>;

// Unit directions a (to the previous vertex) and b (to the next): convex corners of a counter-clockwise
// loop score 0..0.25, concave ones 0..0.5, sharper corners higher, a straight run 0.
float cornerGoodNess(TarnVector2T<float, true> a, TarnVector2T<float, true> b);
// 1 at a point of the list, falling to 0 at distance r; 1 for an empty list.
float nearestDistFromPoints(const V2f& p, const TarnDynamicArray<V2f>& points, float r);
// Unit vector from vertex i to the next (dir >= 1) or previous vertex, wrapping; zero for a zero length.
V2f calcDirVect(const PolyLine& polyline, int i, int dir);

// weights: facing towards dir, position along dir, corner angle, nearness to the previous start points.
// Rotates the closed loop to start at the best-scoring vertex (reversed when reverse is set) and
// appends that start point to startPoints.
void prepareLeadInPosition(PolyLine& polyline, bool unused, float dist, V2f dir, const float* weights,
    const TarnDynamicArray<V2f>& previousStartPoints, TarnDynamicArray<V2f>& startPoints, bool reverse);

// Groups boundaries (each gets its hole flag) and loops into islands, innermost outlines first. The
// loops taken move out of loops; startPoints is read as the previous layer's start points and replaced
// by this layer's. When no outline exists there is no island to receive leftovers: the holes then stay
// only in boundaries and the loops stay in loops.
Islands prepareIslands(PolyLines& boundaries, Loops& loops, int levels, bool winding, V2f dir, const float* weights,
    float dist, TarnDynamicArray<V2f>& startPoints, int layerIndex);
