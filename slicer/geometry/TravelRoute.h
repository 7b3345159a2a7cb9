#pragma once
// Travel routing: turns a straight travel a -> b into a travel polyline that keeps inside an island's
// perimeter loops, walking along a crossed loop around a hole or hopping between two loops through
// their closest vertices. A detour of maxDetour times the straight length or more is given up for the
// straight move, flagged crossing when it crosses perimeters.
//
// Every search here is bounded (a vertex walk by the loop's vertex count, the balanced pair iteration
// by the two loops' counts), so routing ends for any input, a = b and equidistant vertices included.

#include "slicer/geometry/Island.h"

#include <QVector>

enum class IslandHoppingEnum : int {
    Straight = 0, // no hop: the straight part stays
    Shortest = 1, // the globally closest vertex pair
    Balanced = 2, // a closest pair found by alternating local descents
};

// levels may be null. Only reads the levels.
PolyLine findPath(
    const QVector<PolyLines>* levels, V2f a, V2f b, float ext, bool avoid, float maxDetour, IslandHoppingEnum hopping);
PolyLine findPath(Island* from, const QVector<PolyLine*>& others, Island* to, V2f a, V2f b, float ext, bool avoid,
    float maxDetour, IslandHoppingEnum hopping);

// (i, j): the closest vertex pair, i in P and j in Q; (0, 0) when either is empty.
QVector<int> findShortcut(const PolyLine& P, const PolyLine& Q);
// The vertex nearest q (first on ties); 0 for an empty polyline.
int findShortcut(const PolyLine& L, const V2f& q);
// Local descent from vertex k towards q along a closed polyline, forward and backward.
int findShortcut(const PolyLine& L, int k, V2f q);
// Appends the shorter of the two vertex runs of the closed L between the crossed segments from and to.
bool collectSegs(const PolyLine& L, PolyLine& out, int from, int to);
// For each point from the first on: when the same point occurs again later, everything from it up to
// its last later copy goes, so that the path skips the loop (P1 P2 P3 P2 P4 becomes P1 P2 P4).
void removePathLoops(TarnDynamicArray<V2f>& points);
bool segmentHitLessThan(const SegmentHit& a, const SegmentHit& b);
bool checkPerimHits(PolyLines lines, V2f a, V2f b);
bool checkPerimHits(const Island* island, V2f a, V2f b);
// width 0: a-b crosses line or a polyline of list; otherwise the two copies of a-b moved sideways by
// width are tested.
bool checkIntersection(V2f a, V2f b, const PolyLine* line, const QVector<PolyLine*>& list, float width);
