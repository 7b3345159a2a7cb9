// The bed rule's verdicts over printed extents laid out by hand: which part of which head leaves the bed or its
// head's reach, and advice that can be followed.

#include "common/SegType.h"
#include "slicer/engine/BedCheck.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"
#include "tests/bedjobs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A printed rectangle in G-code X and Y, by one head.
struct Printed
{
    SegType type;
    int head;
    float x0, y0, x1, y1;
};

struct ReasonCase
{
    const char* name;
    bool vanta; // else the default printer with a second head at no offset (as the command-line slicer has it)
    std::vector<Printed> printed;
    QStringList says; // pieces of the verdict, in order; none: every move fits
    QStringList never = {}; // pieces it must not hold
};

void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }

class Reason : public ::testing::TestWithParam<ReasonCase>
{
};

TEST_P(Reason, NamesWhatLeavesTheBedOrAHeadsReachWithAdviceThatCanBeFollowed)
{
    const ReasonCase& c = GetParam();
    PrinterPreset preset = c.vanta ? vantaPrinter() : defaultPrinterPreset();
    if (!c.vanta) {
        preset.dualExtruder = true;
        preset.dualMode = PrinterPreset::DualExtruderMode;
    }
    PrintedExtents e;
    for (const Printed& p : c.printed) {
        e.add(int(p.type), V3f(p.x0, 0.2f, p.y0), p.head);
        e.add(int(p.type), V3f(p.x1, 3, p.y1), p.head);
    }
    expectPieces(offTheBedReason(e, preset, SlicerParams()), c.says, c.never);
}

using T = SegType;
const ReasonCase kReasonCases[] = {
    {"EachHeadWithinItsReach", true,
        {{T::Perimeter, 0, 10, 10, 330, 240}, {T::Perimeter, 1, 60, 10, 380, 240}, {T::Pillar, 0, 100, 5, 120, 25},
            {T::Pillar, 1, 100, 5, 120, 25}},
        {}},
    // Head 1's models end at its limit; its skirt runs 6 mm into the strip that only head 2 reaches.
    {"SkirtIntoTheStrip", true, {{T::Perimeter, 0, 280, 100, 338, 150}, {T::Skirt, 0, 274, 94, 344, 156}},
        {"head 1's skirt lies beyond its reach: 6.0 mm beyond its right edge (move the models 6.0 mm away from the "
         "right edge, or let head 2 print it (SkirtHead), or switch the skirt off",
            "; on the 374 x 250 mm bed, where head 1 reaches X 8 to 338 and head 2 X 52 to 382"},
        {"off the bed"}},
    // The pillar beside head 1's wide models stands in head 2's strip, and no side has room for it.
    {"PillarInTheStripWithNoRoomBeside", true,
        {{T::Perimeter, 0, 20, 10, 320, 240}, {T::Perimeter, 1, 300, 100, 320, 120}, {T::Pillar, 0, 332, 115, 352, 135},
            {T::Pillar, 1, 332, 115, 352, 135}},
        {"head 1's moves on the prime pillar lie beyond its reach: 14.0 mm beyond its right edge (no side of the "
         "models has room for it, so make them smaller or fewer, or switch the pillar off (HasPillar))"},
        {"head 2's", "move the models"}},
    // A plate wider than head 1 reaches: no shift helps, and head 2 does not reach it either.
    {"PlateWiderThanHeadOneReaches", true, {{T::Perimeter, 0, 10, 4, 352.7f, 246}},
        {"head 1's models lie beyond its reach: 14.7 mm beyond its right edge (no shift of the models helps: scale "
         "them down, print fewer copies or use a printer with a larger bed)"},
        {"give them to head 2", "move the models"}},
    // A model of head 1 dragged into the strip: moving it back, or giving it to head 2, helps.
    {"ModelOfHeadOneInTheStrip", true, {{T::Perimeter, 0, 300, 100, 350, 150}},
        {"head 1's models lie beyond its reach: 12.0 mm beyond its right edge (move the models 12.0 mm away from the "
         "right edge, or give them to head 2)"}},
    // Where a head's reach ends at the bed's edge, the bed rule alone speaks.
    {"ReachEdgeOnTheBedEdge", true, {{T::Perimeter, 0, 5, 100, 100, 150}},
        {"the models lie off the bed: 3.0 mm beyond its left edge (move the models 3.0 mm away from the left edge)"},
        {"head 1's", "where head 1 reaches"}},
    // Models past the left edge and a skirt past the right: no one shift helps, and the advice says so.
    {"ContraryEdges", false, {{T::Perimeter, 0, 2.7f, 50, 200, 100}, {T::Skirt, 0, 150, 50, 258, 100}},
        {"the models lie off the bed: 2.3 mm beyond its left edge (no shift of the models helps: scale them down, "
         "print fewer copies or use a printer with a larger bed)",
            "the skirt lies off the bed: 3.0 mm beyond its right edge (switch the skirt off"},
        {"move the models"}},
    {"WiderThanTheBed", false, {{T::Perimeter, 0, 0, 50, 258, 100}},
        {"the models lie off the bed: 5.0 mm beyond its left edge, 3.0 mm beyond its right edge (no shift of the "
         "models helps"}},
    // One shift for everything: the farthest part sets it.
    {"OneShiftForAll", false, {{T::Perimeter, 0, 2, 50, 100, 100}, {T::Skirt, 0, 0, 47, 103, 103}},
        {"the models lie off the bed: 3.0 mm beyond its left edge (move the models 5.0 mm away from the left edge)",
            "the skirt lies off the bed: 5.0 mm beyond its left edge (move the models 5.0 mm away from the left edge"}},
    // The pillar behind the models, 12 mm past the back edge, with room in front of them.
    {"PillarBehindWithRoomInFront", false,
        {{T::Perimeter, 0, 100, 40, 150, 190}, {T::Pillar, 0, 115, 192, 135, 212}, {T::Pillar, 1, 115, 192, 135, 212}},
        {"the prime pillar lies off the bed: 12.0 mm beyond its back edge (move the models 12.0 mm away from the back "
         "edge, or switch the pillar off (HasPillar))"}},
    // A 99 mm pillar behind the models needs 52 mm more at the back, where the front has only 50: its left has room.
    {"LargePillarNamesTheSideWithRoom", false,
        {{T::Perimeter, 0, 100, 50, 150, 150}, {T::Pillar, 0, 76, 153, 175, 252}, {T::Pillar, 1, 76, 153, 175, 252}},
        {"the prime pillar lies off the bed: 52.0 mm beyond its back edge (move the models 7.0 mm away from the left "
         "edge, or switch the pillar off (HasPillar))"},
        {"52.0 mm away"}},
};
INSTANTIATE_TEST_SUITE_P(
    Table, Reason, ::testing::ValuesIn(kReasonCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
