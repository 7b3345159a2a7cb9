// The bed rule's verdicts over printed extents laid out by hand: which part of which head leaves the bed or its
// head's reach, and advice that can be followed.

#include "common/SegType.h"
#include "common/gcodestate.h"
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
    int dualMode = PrinterPreset::DualExtruderMode;
    float parallelDistance = 0; // mm, Parallel Mode's custom distance; 0: none
    bool round = false; // on roundTwoHeadPrinter() in place of the printer above
    float headOffset = -1; // mm between the heads; below 0: the printer's own
};

void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }

class Reason : public ::testing::TestWithParam<ReasonCase>
{
};

TEST_P(Reason, NamesWhatLeavesTheBedOrAHeadsReachWithAdviceThatCanBeFollowed)
{
    const ReasonCase& c = GetParam();
    PrinterPreset preset = c.round ? roundTwoHeadPrinter(c.dualMode)
        : c.vanta                  ? vantaPrinter()
                                   : defaultPrinterPreset();
    preset.dualExtruder = true;
    preset.dualMode = c.dualMode;
    preset.parallelDistance = c.parallelDistance;
    if (c.headOffset >= 0)
        preset.headOffsetX = c.headOffset;
    PrintedExtents e;
    for (const Printed& p : c.printed) {
        e.add(int(p.type), V3f(p.x0, 0.2f, p.y0), p.head);
        e.add(int(p.type), V3f(p.x1, 3, p.y1), p.head);
        // The other corners, for a round bed's outline.
        e.add(int(p.type), V3f(p.x0, 0.2f, p.y1), p.head);
        e.add(int(p.type), V3f(p.x1, 0.2f, p.y0), p.head);
        e.addPiece(int(p.type), p.x0, p.y0, p.x1, p.y1);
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
    // The pillar behind the models, 12 mm past the back edge, with room in front of them. The slicer places it
    // 13 mm from the models' outline (a line width beyond the printed edge at most) with two skirt loops at half
    // the skirt's offset around it, 26.7 mm in all, where it stands 22 mm out now: the models move that far.
    {"PillarBehindWithRoomInFront", false,
        {{T::Perimeter, 0, 100, 40, 150, 190}, {T::Pillar, 0, 115, 192, 135, 212}, {T::Pillar, 1, 115, 192, 135, 212}},
        {"the prime pillar lies off the bed: 12.0 mm beyond its back edge (move the models 16.7 mm away from the back "
         "edge, or switch the pillar off (HasPillar))"}},
    // A 99 mm pillar behind the models needs 52 mm more at the back, where the front has only 50: its left has room.
    {"LargePillarNamesTheSideWithRoom", false,
        {{T::Perimeter, 0, 100, 50, 150, 150}, {T::Pillar, 0, 76, 153, 175, 252}, {T::Pillar, 1, 76, 153, 175, 252}},
        {"the prime pillar lies off the bed: 52.0 mm beyond its back edge (move the models 7.0 mm away from the left "
         "edge, or switch the pillar off (HasPillar))"},
        {"52.0 mm away"}},
    // The modes where head 2 copies or takes over head 1's print on the Vanta (G-code X 8 to 382): head 1 prints in
    // a part of the bed, named as such.
    // Parallel Mode at a distance of 60: a 300 mm bar fits head 1's part (X 8 to 322), but its copy lies on it.
    {"ParallelCopyMeetsTheBar", true, {{T::Perimeter, 0, 15.2f, 100, 314.8f, 120}},
        {"the copy 60 mm to the right meets head 1's models (make the models smaller or fewer); on the 374 x 250 mm "
         "bed, where Parallel Mode lets head 1 print in X 8 to 322 and head 2 prints its copy 60 mm to the right"},
        {"off the bed", "Custom Parallel Distance"}, PrinterPreset::ParallelMode, 60},
    // Two cubes 80 mm apart: each copy stands between or beside them with room to spare.
    {"ParallelCopiesInterleave", true, {{T::Perimeter, 0, 20, 100, 50, 130}, {T::Perimeter, 0, 130, 100, 160, 130}}, {},
        {}, PrinterPreset::ParallelMode, 60},
    // The same cubes in one skirt: the copied skirt lies on the skirt, which a larger distance or no skirt mends.
    {"ParallelSkirtMeetsItsCopy", true,
        {{T::Perimeter, 0, 20, 100, 50, 130}, {T::Perimeter, 0, 130, 100, 160, 130}, {T::Skirt, 0, 15, 95, 165, 135}},
        {"the copy 60 mm to the right meets head 1's skirt (set a Custom Parallel Distance of at least 150.4 mm, or "
         "switch the skirt off (SkirtEnable))"},
        {"make the models"}, PrinterPreset::ParallelMode, 60},
    // Lines of the copy more than one extrusion width (0.4 mm) from the original's stand apart; closer they touch.
    {"ParallelCopyHalfAMillimetreAway", true, {{T::Perimeter, 0, 20, 100, 79.5f, 130}}, {}, {},
        PrinterPreset::ParallelMode, 60},
    {"ParallelCopyTouches", true, {{T::Perimeter, 0, 20, 100, 79.8f, 130}}, {"the copy 60 mm to the right meets"}, {},
        PrinterPreset::ParallelMode, 60},
    // Without a custom distance the copy stands half the bed away.
    {"ParallelHalfTheBedFits", true, {{T::Perimeter, 0, 20, 100, 190, 130}}, {}, {}, PrinterPreset::ParallelMode},
    // Mirror mode: head 2 mirrors head 1 about the bed's centre line (X 195); 26 mm short of it they would meet.
    {"MirrorHeadsWouldMeet", true, {{T::Perimeter, 0, 60, 100, 180, 130}},
        {"the models lie outside the part of the bed head 1 prints in: 11.0 mm beyond its right edge (move the "
         "models 11.0 mm away from the right edge); on the 374 x 250 mm bed, where Mirror mode lets head 1 print in "
         "X 8 to 169, so that head 2, printing the mirrored copy, stays at least 52 mm away"},
        {"off the bed"}, PrinterPreset::MirrorMode},
    {"MirrorFits", true, {{T::Perimeter, 0, 60, 100, 169, 130}}, {}, {}, PrinterPreset::MirrorMode},
    // Backup Mode: head 1 prints where head 2 reaches as well, X 52 to 338.
    {"BackupNamesItsPart", true, {{T::Perimeter, 0, 20, 100, 35, 115}},
        {"the models lie outside the part of the bed head 1 prints in: 32.0 mm beyond its left edge (move the models "
         "32.0 mm away from the left edge)",
            "where Backup Mode lets head 1 print in X 52 to 338, which head 2 reaches as well"},
        {"off the bed"}, PrinterPreset::BackupMode},
    // Support Mode has no head per model: only moving them helps head 1's supports out of head 2's strip.
    {"SupportModeGivesNoModelAHead", true, {{T::Support, 0, 340, 100, 350, 110}, {T::Perimeter, 1, 300, 90, 330, 120}},
        {"head 1's models lie beyond its reach: 12.0 mm beyond its right edge (move the models 12.0 mm away from the "
         "right edge)"},
        {"give them"}, PrinterPreset::SupportMode},
    // A 320 mm bar on head 1 and a cube on head 2 at the left: no one shift fits both, but each head's own does.
    {"EachHeadsModelsMoveApart", true, {{T::Perimeter, 0, 12, 100, 332, 120}, {T::Perimeter, 1, 30, 140, 45, 155}},
        {"head 2's models lie beyond its reach: 22.0 mm beyond its left edge (move head 2's models 22.0 mm away from "
         "the left edge, or give them to head 1)"},
        {"no shift", "head 1's models"}},
    // Head 1's raft under a cube of head 2 in head 2's strip: a smaller offset leaves it there.
    {"RaftUnderACubeOfHeadTwo", true, {{T::Raft, 0, 345, 100, 375, 130}, {T::Perimeter, 1, 350, 105, 370, 125}},
        {"head 1's raft lies beyond its reach: 37.0 mm beyond its right edge (move the models 37.0 mm away from the "
         "right edge, or let head 2 print it (RaftHead), or switch the raft off (RaftEnable))"},
        {"RaftOffset"}},
    // A raft 3 mm past the edge around models 2 mm inside it: the least offset (1 mm) brings it in.
    {"RaftThatASmallerOffsetBringsIn", false, {{T::Raft, 0, 2, 50, 100, 100}, {T::Perimeter, 0, 7, 55, 95, 95}},
        {"the raft lies off the bed: 3.0 mm beyond its left edge (move the models 3.0 mm away from the left edge, or "
         "switch the raft off (RaftEnable) or give it a smaller offset (RaftOffset))"}},
    // The round bed with heads 40 mm apart (G-code X -100 to 100 around its centre): the part of the bed a mode
    // leaves head 1 ends along its edges inside the circle, as on a square bed, and the circle is the bed's edge.
    // Parallel Mode at a distance of 120: head 1 prints in X -100 to -20.
    {"RoundParallelFits", false, {{T::Perimeter, 0, -70, -20, -30, 20}}, {}, {}, PrinterPreset::ParallelMode, 120,
        true},
    // A box at X -40 to 20, inside the circle: its copy reaches X 140 on the 200 mm bed.
    {"RoundParallelPastThePart", false, {{T::Perimeter, 0, -40, -30, 20, 30}},
        {"the models lie outside the part of the bed head 1 prints in: 40.0 mm beyond its right edge (move the models "
         "40.0 mm away from the right edge)",
            "the models' copy 120 mm to the right lies off the bed: 43.2 mm beyond its round edge (make the models "
            "smaller or fewer)",
            "; on the 200 x 200 mm bed, where Parallel Mode lets head 1 print in X -100 to -20 and head 2 prints its "
            "copy 120 mm to the right"},
        {}, PrinterPreset::ParallelMode, 120, true},
    // Inside its part and the circle, towards the back: the copy's far corner is 122.1 mm from the centre.
    {"RoundParallelCopyOffTheBed", false, {{T::Perimeter, 0, -60, 30, -20, 70}},
        {"the models' copy 120 mm to the right lies off the bed: 22.1 mm beyond its round edge (make the models "
         "smaller or fewer)"},
        {"outside the part", "meets", "the models lie off"}, PrinterPreset::ParallelMode, 120, true},
    // Heads 40 mm apart cannot print 30 mm apart, whatever is printed.
    {"RoundParallelCopyNearerThanTheHeads", false, {{T::Perimeter, 0, -50, -10, -30, 10}},
        {"head 2 cannot print its copy 30 mm to the right: the heads stand 40 mm apart (set a Custom Parallel Distance "
         "of at least 40.0 mm)"},
        {}, PrinterPreset::ParallelMode, 30, true},
    {"RoundParallelDistanceAsWideAsTheBed", false, {{T::Perimeter, 0, -50, -10, -30, 10}},
        {"Parallel Mode leaves head 1 no part of the bed to print in: head 2 prints its copy 200 mm to the right "
         "(set a Custom Parallel Distance below 200 mm); on the 200 x 200 mm bed"},
        {"where", "the models"}, PrinterPreset::ParallelMode, 200, true},
    // Mirror mode: head 1 prints in X -100 to -20.
    {"RoundMirrorFits", false, {{T::Perimeter, 0, -70, -20, -30, 20}}, {}, {}, PrinterPreset::MirrorMode, 0, true},
    {"RoundMirrorPastThePart", false, {{T::Perimeter, 0, -50, -20, -10, 20}},
        {"the models lie outside the part of the bed head 1 prints in: 10.0 mm beyond its right edge (move the models "
         "10.0 mm away from the right edge)",
            "where Mirror mode lets head 1 print in X -100 to -20, so that head 2, printing the mirrored copy, stays "
            "at least 40 mm away"},
        {"off the bed"}, PrinterPreset::MirrorMode, 0, true},
    // Backup Mode: head 1 prints in X -60 to 60, which head 2 reaches as well.
    {"RoundBackupFits", false, {{T::Perimeter, 0, -30, -30, 30, 30}}, {}, {}, PrinterPreset::BackupMode, 0, true},
    {"RoundBackupPastThePart", false, {{T::Perimeter, 0, -75, -10, -45, 10}},
        {"the models lie outside the part of the bed head 1 prints in: 15.0 mm beyond its left edge (move the models "
         "15.0 mm away from the left edge)",
            "where Backup Mode lets head 1 print in X -60 to 60"},
        {"off the bed"}, PrinterPreset::BackupMode, 0, true},
    // Heads 120 mm apart on a 200 mm bed reach nothing in common.
    {"RoundBackupOffsetLeavesNoPart", false, {{T::Perimeter, 0, -10, -10, 10, 10}},
        {"Backup Mode leaves head 1 no part of the bed to print in: the heads stand 120 mm apart (choose another "
         "dual-head mode); on the 200 x 200 mm bed"},
        {"where", "the models"}, PrinterPreset::BackupMode, 0, true, 120},
    // Dual Extruder Mode: head 1 reaches X -100 to 60.
    {"RoundReachPastItsEdge", false, {{T::Perimeter, 0, 40, -10, 80, 10}},
        {"head 1's models lie beyond its reach: 20.0 mm beyond its right edge (move the models 20.0 mm away from the "
         "right edge, or give them to head 2)",
            "where head 1 reaches X -100 to 60 and head 2 X -60 to 100"},
        {"off the bed"}, PrinterPreset::DualExtruderMode, 0, true},
    // The Vanta in Backup Mode with heads 200 mm apart on its 374 mm bed, and in Parallel Mode with a distance
    // below its heads' 52 mm.
    {"BackupOffsetLeavesNoPart", true, {{T::Perimeter, 0, 180, 100, 200, 120}},
        {"Backup Mode leaves head 1 no part of the bed to print in: the heads stand 200 mm apart (choose another "
         "dual-head mode); on the 374 x 250 mm bed"},
        {}, PrinterPreset::BackupMode, 0, false, 200},
    {"ParallelCopyNearerThanTheHeads", true, {{T::Perimeter, 0, 20, 100, 40, 120}},
        {"head 2 cannot print its copy 50 mm to the right: the heads stand 52 mm apart (set a Custom Parallel Distance "
         "of at least 52.0 mm); on the 374 x 250 mm bed, where Parallel Mode lets head 1 print in X 8 to 332"},
        {}, PrinterPreset::ParallelMode, 50},
};
INSTANTIATE_TEST_SUITE_P(
    Table, Reason, ::testing::ValuesIn(kReasonCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Moves that reach below the bed's surface on the default printer: a model printed on the bed from 0.2 mm up, the
// lowest move of the file (printed or not) at `lowest`, the model's printed moves down to `printedFrom`.
struct BelowCase
{
    const char* name;
    float lowest, printedFrom; // G-code Z, mm
    float zAdjust;
    QStringList says;
    QStringList never = {};
};

void PrintTo(const BelowCase& c, std::ostream* os) { *os << c.name; }

class BelowTheBed : public ::testing::TestWithParam<BelowCase>
{
};

TEST_P(BelowTheBed, EveryMoveIsJudgedTravelsIncluded)
{
    const BelowCase& c = GetParam();
    PrintedExtents e;
    for (const float z : {c.printedFrom, 3.0f}) {
        e.add(int(SegType::Perimeter), V3f(80, z, 80));
        e.add(int(SegType::Perimeter), V3f(120, z, 120));
        GCodeState s;
        s.z = z;
        e.reachTo(s);
    }
    GCodeState travel;
    travel.x = travel.y = 100;
    travel.z = c.lowest;
    e.reachTo(travel);
    SlicerParams params;
    params.ZAdjust = c.zAdjust;
    expectPieces(offTheBedReason(e, defaultPrinterPreset(), params), c.says, c.never);
}

INSTANTIATE_TEST_SUITE_P(Moves, BelowTheBed,
    ::testing::Values(
        // A travel on the bed's surface is fine.
        BelowCase {"TravelOnTheSurface", 0, 0.2f, 0, {}},
        // Travels below a print that lies on the bed: the loops of such a job laid no plastic.
        BelowCase {"TravelBelow", -0.3f, 0.2f, -0.5f,
            {"the head moves 0.3 mm below the bed's surface (raise ZAdjust, now -0.5 mm)", "; on the"}},
        BelowCase {"TravelBelowWithoutZAdjust", -0.1f, 0.2f, 0, {"the head moves 0.1 mm below the bed's surface"},
            {"ZAdjust"}},
        // Printed moves below the bed are named by their part; the travels add nothing.
        BelowCase {"PrintedBelow", -0.3f, -0.3f, -0.5f, {"the models lie off the bed: 0.3 mm below the bed's surface"},
            {"the head moves"}}),
    [](const ::testing::TestParamInfo<BelowCase>& info) { return std::string(info.param.name); });

} // namespace
