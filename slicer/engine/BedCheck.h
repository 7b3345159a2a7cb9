#pragma once
// The one rule that a print lies on the printer's bed, shared by the window and the command-line slicer: every
// move that lays material, skirt, brim, raft and prime pillars included, must lie inside the bed of the printer
// preset (its size and where its G-code origin lies), and on a printer whose two heads work on their own (dual-head
// modes 0 and 1) every move of a head inside what that head can reach. In the modes where head 2 copies head 1's
// print (2 Parallel, 3 Mirror) or takes it over (4 Backup) head 1's moves lie in the part of the bed the mode leaves
// it, and in Parallel Mode head 2's copy, shifted by the parallel distance, keeps a gap from all of head 1's print. A
// print that breaks it is described by part (the skirt, the brim, the raft, the prime pillar or the models), head,
// region, edge and distance, with what to change.

#include "common/TarnAABBox.h"

#include <QString>

#include <cmath>
#include <functional>
#include <vector>

class GCode;
struct GCodeState;
struct PrinterPreset;
class SlicerParams;

// The convex outline seen from above of the points added (G-code X and Y): what a round bed is checked against, since
// the point farthest from any centre lies on it. Kept small as points come in: a point well inside the hull made last
// is dropped at once.
class PlanHull
{
public:
    void add(float x, float y)
    {
        // Most points lie well inside: a circle inside the hull tells them at little cost (a NaN is kept).
        const float dx = x - innerX, dy = y - innerY;
        if (!(dx * dx + dy * dy < inner2))
            keep(V2f(x, y));
    }
    // The hull's corners and the points added since it was last made (their hull is the points' hull).
    const std::vector<V2f>& points() const { return pts; }

private:
    void keep(const V2f& p);

    std::vector<V2f> pts;
    size_t hullSize = 0; // pts[0, hullSize) is a hull
    float innerX = 0, innerY = 0, inner2 = 0; // a circle inside it: centre and squared radius (none: 0)
};

// Where the printed moves of a document lie, per SegType (the type comment in force), in printer coordinates
// (G-code X, Z, Y, mm): every printed move (isPrintedMove) with both its ends; the same once more per head (the tool
// selected when the move ran).
struct PrintedExtents
{
    // Gathers everything: what any printer's bed rule reads (a view that may be judged for another printer later).
    PrintedExtents() = default;
    // Gathers only what the bed rule reads for this printer: the outline from above on a round bed, the pieces in
    // Parallel Mode. offTheBedReason must then be asked for the same printer.
    explicit PrintedExtents(const PrinterPreset& preset);

    static constexpr int typeCount = 16;
    static constexpr int headCount = 2;
    bool has[typeCount] = {};
    float box[typeCount][6] = {}; // min X, Z, Y, max X, Z, Y
    bool headHas[headCount][typeCount] = {};
    float headBox[headCount][typeCount][6] = {};
    // Whether plan and pieces are gathered (they cost the pass most).
    bool gathersPlan = true;
    bool gathersPieces = true;
    // The same moves' outline from above, for a round bed.
    PlanHull plan[typeCount];
    // The highest G-code Z that any move reaches, printed or not: travels, lifts and the printer's end block
    // included (reachTo).
    bool hasTop = false;
    float top = 0;
    // The lowest G-code Z that any move reaches, printed or not: a travel below the bed's surface drives the nozzle
    // into it as surely as a printed move.
    bool hasBottom = false;
    float bottom = 0;

    // Where the printed moves lie in the bed plane, as boxes of G-code X and Y (min X, min Y, max X, max Y) each
    // around moves that touch, per kind: 0 the models with their supports, 1 the skirt or brim, 2 the raft (prime
    // pillars have none). A copy of the print beside it may stand between the models where it meets none of them,
    // which one box per part cannot tell. A move joins a box it touches; beyond pieceLimit boxes of a kind, the one it
    // enlarges least: a box may cover more than its moves, never less.
    static constexpr int pieceKinds = 3;
    static constexpr int pieceLimit = 32;
    int pieceCount[pieceKinds] = {};
    float pieces[pieceKinds][pieceLimit][4] = {};

    // A head outside 0 and 1 counts for the whole print only.
    void add(int segType, const V3f& printerPoint, int head = -1);
    // A printed move in the bed plane (G-code X and Y); one with a NaN end lies nowhere.
    void addPiece(int segType, float x0, float y0, float x1, float y1);
    // Both ends of a printed move, under the move's type and tool; State is the simulator's or the G-code view's.
    template <class State>
    void addMove(const State& from, const State& to)
    {
        add(to.segType, V3f(from.x, from.z, from.y), to.tool);
        add(to.segType, V3f(to.x, to.z, to.y), to.tool);
        if (gathersPieces)
            addPiece(to.segType, from.x, from.y, to.x, to.y);
    }
    // A state any move of the document leads to.
    template <class State>
    void reachTo(const State& s)
    {
        if (!std::isfinite(s.z))
            return;
        if (!hasTop || s.z > top) {
            top = s.z;
            hasTop = true;
        }
        if (!hasBottom || s.z < bottom) {
            bottom = s.z;
            hasBottom = true;
        }
    }
};

// Whether the move between two simulated states lays material: it extrudes while it goes somewhere in X or Y, and
// neither end is a travel or the hidden part of a tool change (types 14 and 15).
template <class State>
bool isPrintedMove(const State& from, const State& to)
{
    return from.segType < 14 && to.segType < 14 && to.e > from.e && (from.x != to.x || from.y != to.y);
}

// Every line of the document through a simulator of its own: the state before the line and after it.
void forEachLine(const GCode& gcode, const std::function<void(const GCodeState& before, const GCodeState& after)>& f);

// Simulates the whole document with a simulator of its own: every printed move (addMove) and every move (reachTo).
PrintedExtents printedExtents(const GCode& gcode);
// The same, gathering only what the bed rule reads for the preset (PrintedExtents(preset)).
PrintedExtents printedExtents(const GCode& gcode, const PrinterPreset& preset);

// The region of the world frame where the preset's G-code may print: the whole bed with a second head in dual-head
// modes 0 and 1, else the region of head 0 under its mode.
TarnAABBox3 printableBox(const PrinterPreset& preset);
// Whether the preset's two heads print on their own (dual-head modes 0 and 1), each within its own reach.
bool headsWorkApart(const PrinterPreset& preset);
// What a head's moves may reach in the world frame: its own reach when the heads work apart, else printableBox.
TarnAABBox3 headReach(const PrinterPreset& preset, int head);
// Where a prime pillar may stand with what surrounds it: every head primes on it, so what all heads reach.
TarnAABBox3 pillarRegion(const PrinterPreset& preset);

// The shift of head 2's copy in Parallel Mode along the world x axis (to the right): the parallel distance, or half
// the bed's width without one; 0 in the other modes.
float parallelShift(const PrinterPreset& preset);

// Empty when every printed move lies on the bed (inside a round bed's circle) and each head's within its reach or its
// mode's part of the bed, in Parallel Mode head 2's copy meets no part of head 1's print (a gap of one extrusion width
// between their lines) and lies inside a round bed's circle too, and no move, printed or not, rises above the printer's
// height or goes below the bed's surface; else which parts leave it (of which head), beyond which edges and how far,
// or what the copy meets, or how high the head rises or how far below the surface it goes, and what to change, in the
// words of the run's language. On a round bed its circle is the bed's edge, and a head's reach or a mode's part is
// checked along its edges that cross the circle. A mode that leaves head 1 nothing to print in, or a copy nearer than
// the heads stand (PrinterPreset::headOneHasNoPart, parallelCopyTooNear), is named whatever is printed, over no moves
// too. The profile names the first-layer aid (skirt or brim) and its settings.
QString offTheBedReason(const PrintedExtents& extents, const PrinterPreset& preset, const SlicerParams& params);
