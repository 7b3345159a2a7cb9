#pragma once
// k-opt travel improvement: reorders (and where allowed reverses) a list of polylines so that the travel
// moves between them get shorter. The list is seen as a closed tour through the polylines' end points
// (entry, exit, entry, exit, ...); the tour is improved by randomised 2-opt passes with restarts and then
// cut open again, at an anchor placed at a given start point or at the tour's first pair.
//
// Deterministic: the random state starts from the seed and a fixed base, so the same list and arguments
// always give the same order. A polyline whose reversible flag is clear is never reversed, and the
// result never has a longer closed tour than the input (the input order survives when no restart beats
// it). Index arithmetic is 64-bit where a product could pass 2^31, so tours of any size stay correct.

#include "common/TarnAABBox.h"
#include "common/TarnVector.h"

#include <QtGlobal>

class PolyLines;

// The tour: two points per polyline, entry then exit. The travel edges run from point 2k+1 to 2k+2 and
// from the last point back to point 0.
class KOptVect
{
public:
    TarnDynamicArray<V2f> points;
    quint32 randomState = 0;

    // Exchanges pairs at random; an odd partner also reverses both exchanged pairs.
    void shuffle();
    // One 2-opt pass over a tour whose last point is a copy of point 0 (the sentinel).
    void pass_fewElements(int count);
    // pass_fewElements with the sentinel added and removed around it.
    void pass(int count);
    // Length of all travel edges, the closing one included; 0 for fewer than two points.
    double sumLen() const;
};

// Improves the tour in place. Nothing happens when restarts or passes is 0 or the tour has fewer than
// four points. On success the tour's random state is the winning restart's. A tour of more than 3,000
// pairs is instead ordered in strips and improved by exchanges between near neighbours, in time that
// grows linearly with it (restarts, passes and seed then only switch it on); it, too, is kept only
// when shorter than the input.
void kOpt(KOptVect& tour, int restarts, int passes, quint32 seed);

// Reorders list in place. start (0, 0) means no start point; otherwise startAtPoint makes the result
// begin near start, and false end near it. Lists of fewer than two polylines are left alone.
void kOpt(PolyLines& list, int restarts, int passes, quint32 seed, V2f start, bool startAtPoint);

// One lookup record of the reorder: end points and code 2j (polyline j forward) or 2j+1 (reversed).
struct KOptReoredRec
{
    Seg2f seg;
    int code = 0;
    bool operator<(const KOptReoredRec& o) const;
};

// The polylines in tour order, starting at tour pair shift and wrapping around. Every polyline is
// taken exactly once even when several share both end points; a tour pair that reverses a polyline
// which may not be reversed gives it unchanged.
PolyLines kOptReorder_2(const PolyLines& list, const KOptVect& tour, int shift);
