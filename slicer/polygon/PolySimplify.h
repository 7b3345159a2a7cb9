#pragma once
// Vertex rings of the offsetter and their clean-up before any offset vector is computed.
//
// A ring is a circular doubly linked list of OffsRec records, allocated one by one or (the offsetter's
// rings) in one block per ring; PolygonData holds its head. Short edges make per-vertex offset vectors unstable, so a
// fresh ring is thinned: runs of short edges by a chord-distance test, a lone tiny edge by meeting its neighbours'
// lines or by pulling its ends apart along them. A ring left with two vertices or fewer is freed and its head set to
// null.
//
// Simplification changes only pt, len, dir, the links and the head; everything else is the
// offsetter's. Every walk is bounded by the ring's vertex count, and the chord thinning runs on
// an explicit stack, so rings of any size and shape neither hang nor overflow the call stack.

#include "common/TarnVector.h"

#include <cmath>
#include <cstdint>

struct OffsRec
{
    V2f pt; // vertex; moved by repairs
    V2f dir; // unit direction of the edge to next (zero for a zero-length edge)
    V2f offsVec; // offset vector: points left of travel, length 1 / cos(half the turn)
    V2f offsPt; // pt + D * offsVec after offsetting
    float len = 0; // length of the edge to next
    OffsRec* prev = nullptr;
    OffsRec* next = nullptr;
    uint8_t turn = 0; // 0 left, 1 right, 2 straight
    uint8_t small = 0; // vertex triangle below the offsetter's area threshold
    uint8_t bad = 0; // offset image of the edge to next: 0 valid, 1 or 2 turned over
    float cross = 0; // prev.dir x dir
    float absCross = 0;
    float area = 0; // twice the area of the triangle (prev, this, next)

    // Edge data (len, dir) of the edge to next.
    void recalcEdge();
};

struct PolygonData
{
    OffsRec* first = nullptr; // head; null for an empty ring
    // The records sit in a block that whoever made the ring owns: they are unlinked, never freed one by one.
    bool inBlock = false;

    int count() const; // vertices, by walking the ring
    // Frees every vertex (unless inBlock) and sets first to null.
    void freeAll();
    // Unlinks and frees v (unless inBlock); the head moves on when v is the head and becomes null when v
    // was alone. Returns v's predecessor, or null when the ring is now empty. Recomputes nothing.
    OffsRec* unlinkAndFree(OffsRec* v);
};

// The unit vector of a, or zero when a is too short to have a direction. Inline: the path walks call it
// twice per point.
inline V2f unitOrZero(const V2f& a)
{
    const float l = a.len();
    const float r = 1.0f / l;
    // A zero-length edge would give an infinite reciprocal and a NaN direction: it has none.
    if (l > 0 && r > 1.1920929e-7f && std::isfinite(r))
        return a * r;
    return V2f(0, 0);
}

class PolySimplify
{
public:
    struct OffsRecInterval
    {
        OffsRec* first = nullptr; // outgoing edge short, incoming long (or the anchor of an all-short ring)
        OffsRec* last = nullptr; // first vertex after the run whose outgoing edge is long
    };

    float minLen = 0; // an edge of length <= minLen is short
    float tol = 0; // chord-distance tolerance of the run thinning
    float tinyLen = 0; // a lone edge left of a run of length <= tinyLen is tiny
    float tinyMove = 0; // how far a tiny edge's corner may move to meet its neighbours' lines

    void simplify(PolygonData& ring) const;

    // Runs of short edges in walk order; a run that wraps around the head comes out whole. An
    // all-short ring gives one interval anchored at its leftmost vertex.
    static TarnDynamicArray<OffsRecInterval> collectSmallIntervals(PolygonData& ring, float minLen);
    // Thins every run (vertices are freed) and returns the start vertices of the tiny edges left;
    // frees a ring that drops to two vertices or fewer and then returns nothing.
    TarnDynamicArray<OffsRec*> collectTinySegs(PolygonData& ring, TarnDynamicArray<OffsRecInterval>& intervals) const;
    void resolveTinySegs(PolygonData& ring, const TarnDynamicArray<OffsRec*>& tiny, float maxMove) const;
    // Smallest x of start's ring; ties go to the vertex met first from start (start itself first).
    static OffsRec* findLeftmostPoint(OffsRec* start);
    // Douglas-Peucker thinning of the vertices strictly between s and e (following next).
    void simplifyChain(PolygonData& ring, OffsRec* s, OffsRec* e) const;
};
