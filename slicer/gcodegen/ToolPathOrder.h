#pragma once
// Tool-path ordering: the greedy nearest-next orderer that moves finished polylines into drawing order
// with a travel before each, and the rewrite of short zig-zag shell runs into one line along their
// mid-points. Coordinates are path units; w is the job's line width in path units.

#include "common/TarnVector.h"

#include <QVector>

class PolyLines;
class SlicerParams;

// Which kind of polyline the nearest-next search looks at first.
enum LoopPreference : int {
    lpAny = 0,
    lpNonHolesFirst = 1, // polylines without the hole flag; holes only when none is left
    lpHolesFirst = 2,
};

// Moves polylines from src to out, each after a travel from the head position (routed along obstacles
// when given). A closed polyline is entered at its nearest vertex and opened there; a closed Perimeter
// also gets its lead-in and lead-out. allowEnd lets reversible open polylines be entered at their last
// point. startPos, when given, replaces the head position for the first search only. With takeOne
// only one polyline is taken. headPos ends at the last point drawn. False when src is empty after its
// travel clean-up or nothing could be found (out and headPos then unchanged).
bool optimizeToolPath(const SlicerParams& params, float w, PolyLines& out, PolyLines& src, bool allowEnd,
    LoopPreference preference, V2f& headPos, bool takeOne = false, const QVector<PolyLines>* obstacles = nullptr,
    const V2f* startPos = nullptr);

// Runs of at least two neighbouring short scan segments (length <= limit x width multiplier) of HShell
// zig-zag chains become one line along their mid-points, from half a step before the first to half a step
// past the last, with per-point widths that lay the plastic of the segments they replace: each move as wide
// as the sliver it fills. The point count does not change, except where that line would be wider than 2.5
// line widths: such a run is laid as an odd number of lines side by side, their own width apart, with the
// same plastic, none wider. A travel next to a rewritten chain in the list is made to meet the chain's new
// ends. A limit of 0 or less does nothing. With microTravels the connectors of a chain that gets widths
// become travel moves.
void optimizeHShellZigZag(PolyLines& list, float limit, bool microTravels);
