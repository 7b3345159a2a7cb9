#pragma once
// Jobs whose skirt, brim, raft or prime pillar reach for the edges of the default printer's 250 x 200 mm bed (in its
// G-code, X 5 to 255 and Y 0 to 200), shared by the tests that run them through the command-line slicer and through
// the window's slicing job: each route must write the jobs that fit, with every printed move on the bed, and refuse
// the others with the same words.

#include "common/SegType.h"
#include "common/gcodestate.h"
#include "slicer/engine/BedCheck.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

struct BedModel
{
    float width, depth, height; // mm, along the bed's X and Y and upwards
    int head;
    float x = NAN, y = NAN; // G-code X and Y of its centre; none: where the project arranges it
};

struct BedJob
{
    const char* name;
    int dualMode; // -1: the printer has one head
    std::vector<BedModel> models;
    std::function<void(SlicerParams&)> profile; // changes to the default profile
    QString refusal; // the words of the refusal; empty: the job is written
    SegType mustPrint = SegType::Unknown; // a part the written G-code must hold
    bool vanta = false; // on vantaPrinter() in dualMode, which the command-line slicer cannot print for
    float parallelDistance = 0; // mm, Parallel Mode's custom distance; 0: none
    QStringList never = {}; // words the refusal must not hold
    bool welcome = false; // the welcome project where it lies, in place of the models
    bool round = false; // on roundPrinter() (with a second head in dualMode), which the command-line slicer cannot set
    float headOffset = 0; // mm between the round printer's heads
};

inline void PrintTo(const BedJob& j, std::ostream* os) { *os << j.name; }

// Where the pillars stand in a written job, in G-code X and Y: "none" without any.
inline QString pillarPlace(const PrintedExtents& e)
{
    const int t = int(SegType::Pillar);
    if (!e.has[t])
        return "none";
    const float* b = e.box[t];
    return QString("X %1..%2, Y %3..%4").arg(b[0], 0, 'f', 1).arg(b[3], 0, 'f', 1).arg(b[2], 0, 'f', 1).arg(b[5], 0, 'f', 1);
}

// The maker's two-head "Orvex Vanta" in dual-head mode 0: a 374 x 250 mm bed from G-code X 8, heads 52 mm apart, so
// that head 1 reaches G-code X 8 to 338 and head 2 X 52 to 382, and both X 52 to 338.
inline PrinterPreset vantaPrinter()
{
    PrinterPreset p = defaultPrinterPreset(374, 250, 250);
    p.setOrigin(0, 0, 0, 0, 8, 0);
    p.dualExtruder = true;
    p.headOffsetX = 52;
    p.dualMode = PrinterPreset::DualExtruderMode;
    return p;
}

inline std::vector<BedJob> bedJobs()
{
    auto noSkirt = [](SlicerParams& p) { p.SkirtEnable = false; };
    return {
        // Two heads: the shared pillar would stand in front of (or behind) a block nearly as deep as the bed.
        {"PillarInFront", 0, {{20, 185, 3, 0}, {5, 5, 3, 1}}, nullptr, QString(), SegType::Pillar},
        // A pillar left and one right of a block nearly as wide as the bed.
        {"PillarsAtTheSide", 0, {{210, 20, 3, 0}, {5, 5, 3, 1}}, [](SlicerParams& p) { p.HeadChangeStrategy = 0; },
            QString(), SegType::Pillar},
        // A block that leaves no room for the pillar beside it on any side.
        {"PillarFitsNowhere", 0, {{230, 170, 3, 0}, {5, 5, 3, 1}}, nullptr,
            "the prime pillar lies off the bed: 13.0 mm beyond its front edge (no side of the models has room for it, "
            "so make them smaller or fewer, or switch the pillar off (HasPillar))"},
        // One head: the block fits, its skirt does not, at both edges.
        {"SkirtPastAnEdge", -1, {{20, 195, 3, 0}}, nullptr,
            "the skirt lies off the bed: 2.5 mm beyond its back edge, 2.5 mm beyond its front edge (switch the skirt "
            "off (SkirtEnable), or give it fewer loops (SkirtMinCount, SkirtMinLength) or a smaller offset "
            "(SkirtOffset)); on the 250 x 200 mm bed"},
        {"BrimOfTwentyLoops", -1, {{240, 20, 3, 0}},
            [noSkirt](SlicerParams& p) {
                noSkirt(p);
                p.BrimEnable = true;
                p.BrimCount = 20;
            },
            "the brim lies off the bed"},
        {"RaftWithA20mmOffset", -1, {{240, 20, 3, 0}},
            [noSkirt](SlicerParams& p) {
                noSkirt(p);
                p.RaftEnable = true;
                p.RaftOffset = 20;
            },
            "the raft lies off the bed"},
        // Prints that fit as they are.
        {"FitsOneHead", -1, {{20, 20, 3, 0}}, nullptr, QString(), SegType::Skirt},
        {"FitsTwoHeads", 0, {{20, 20, 3, 0}, {20, 20, 3, 1}}, nullptr, QString(), SegType::Pillar},
        // Support Mode with every model on the second head and the default skirt on the first: the skirt is
        // printed all the same.
        {"SupportModeDefaultSkirt", 1, {{20, 20, 3, 1}}, nullptr, QString(), SegType::Skirt},
        // Four models that fit only with two of them nearer than the arrangement's 5 mm: kept apart, they reach
        // from edge to edge and their skirt does not fit.
        {"ArrangedApartPastTheEdges", -1, {{117, 19, 3, 0}, {32, 31, 3, 0}, {69, 63, 3, 0}, {53, 67, 3, 0}}, nullptr,
            "the skirt lies off the bed: 2.6 mm beyond its back edge"},
    };
}

// Jobs on the two-head Vanta, whose heads each reach only part of the bed: every move of each head must lie where
// that head reaches, the prime pillar where both do.
inline std::vector<BedJob> reachJobs()
{
    return {
        // Pillars left and right of a plate on head 1 and a cube on head 2: the right one would stand in head 2's
        // strip, which head 1 cannot reach; it goes where both heads reach.
        {"VantaPillarMovesOutOfTheStrip", 0, {{200, 170, 3, 0, 220, 125}, {20, 20, 3, 1, 95, 125}},
            [](SlicerParams& p) { p.HeadChangeStrategy = 0; }, QString(), SegType::Pillar, true},
        // A plate on head 1 wider than both heads reach together, and a cube on head 2 in its own strip: the pillar
        // stood beside the cube, where head 1 cannot reach; it fits nowhere.
        {"VantaPillarFitsNowhere", 0, {{290, 230, 3, 0, 165, 125}, {20, 20, 3, 1, 330, 125}}, nullptr,
            "the prime pillar lies off the bed: 13.0 mm beyond its front edge (no side of the models has room for it, so make "
            "them smaller or fewer, or switch the pillar off (HasPillar))",
            SegType::Unknown, true},
        // One box on head 1 whose right side stands at head 1's limit, X 338: its skirt runs into head 2's strip.
        {"VantaSkirtIntoTheStrip", 0, {{40, 40, 3, 0, 318, 125}}, nullptr,
            "head 1's skirt lies beyond its reach: 5.8 mm beyond its right edge (move the models 5.8 mm away from the right "
            "edge, or let head 2 print it (SkirtHead)",
            SegType::Unknown, true},
        // A plate wider than head 1 reaches.
        {"VantaPlateBeyondHeadOnesReach", 0, {{360, 230, 2, 0, 195, 125}}, nullptr,
            "head 1's models lie beyond its reach: 36.8 mm beyond its right edge (no shift of the models helps",
            SegType::Unknown, true},
        {"VantaFits", 0, {{20, 20, 3, 0}, {20, 20, 3, 1}}, nullptr, QString(), SegType::Pillar, true},
    };
}

// The Vanta in the modes where head 2 copies head 1's print (Parallel, Mirror) or takes it over (Backup), and advice
// that can be followed in the modes where the heads print on their own.
inline std::vector<BedJob> vantaModeJobs()
{
    using P = PrinterPreset;
    auto raft = [](SlicerParams& p) {
        p.SkirtEnable = false;
        p.RaftEnable = true;
    };
    return {
        // Parallel Mode at a distance of 60: a 300 mm bar fits the part of the bed head 1 prints in, X 8 to 322, but
        // head 2's copy lies on it.
        {"VantaParallelCopyMeetsTheBar", P::ParallelMode, {{300, 20, 10, 0}}, nullptr,
            "the copy 60 mm to the right meets head 1's models (make the models smaller or fewer); on the 374 x 250 "
            "mm bed, where Parallel Mode lets head 1 print in X 8 to 322 and head 2 prints its copy 60 mm to the "
            "right",
            SegType::Unknown, true, 60},
        // Heads 52 mm apart cannot print copies 50 mm apart; a distance as wide as the bed leaves head 1 nothing.
        {"VantaParallelCopyNearerThanTheHeads", P::ParallelMode, {{20, 20, 3, 0}}, nullptr,
            "head 2 cannot print its copy 50 mm to the right: the heads stand 52 mm apart (set a Custom Parallel "
            "Distance of at least 52.0 mm)",
            SegType::Unknown, true, 50},
        {"VantaParallelDistanceAsWideAsTheBed", P::ParallelMode, {{20, 20, 3, 0}}, nullptr,
            "Parallel Mode leaves head 1 no part of the bed to print in: head 2 prints its copy 374 mm to the right",
            SegType::Unknown, true, 374},
        // Mirror mode: head 1 stays 26 mm short of the centre line (X 195), so that head 2 keeps the offset away.
        {"VantaMirrorHeadsWouldMeet", P::MirrorMode, {{114, 30, 3, 0, 150, 125}}, nullptr,
            "the models lie outside the part of the bed head 1 prints in: ", SegType::Unknown, true, 0,
            {"off the bed"}},
        // Backup Mode: a cube beyond head 2's reach lies outside what head 1 may print in, not off the bed.
        {"VantaBackupCubeAtTheFarLeft", P::BackupMode, {{15, 15, 3, 0, 20, 125}}, nullptr,
            "the models lie outside the part of the bed head 1 prints in: ", SegType::Unknown, true, 0,
            {"off the bed"}},
        // Support Mode gives the models no head: only moving them helps.
        {"VantaSupportModeModelInTheStrip", P::SupportMode, {{20, 20, 3, 0, 30, 125}}, nullptr,
            "head 2's models lie beyond its reach: ", SegType::Unknown, true, 0, {"give them"}},
        // A 300 mm bar on head 1 and a cube on head 2 at the left: no one shift fits both, each head's own does.
        {"VantaEachHeadsModelsMoveApart", P::DualExtruderMode, {{300, 20, 3, 0, 175, 125}, {15, 15, 3, 1, 40, 60}},
            nullptr,
            "head 2's models lie beyond its reach: 19.3 mm beyond its left edge (move head 2's models 19.3 mm away "
            "from the left edge, or give them to head 1)",
            SegType::Unknown, true, 0, {"no shift"}},
        // Head 1's raft under a cube of head 2 in head 2's strip: a smaller offset leaves it there.
        {"VantaRaftUnderACubeOfHeadTwo", P::DualExtruderMode, {{20, 20, 3, 0, 100, 125}, {20, 20, 3, 1, 360, 125}},
            raft, "head 1's raft lies beyond its reach: ", SegType::Unknown, true, 0, {"RaftOffset"}},
        // Prints that fit.
        {"VantaParallelLargeDistanceFits", P::ParallelMode, {{20, 20, 3, 0}, {30, 10, 3, 0}}, nullptr, QString(),
            SegType::Skirt, true, 150},
        {"VantaParallelNoDistanceFits", P::ParallelMode, {{150, 20, 3, 0}}, nullptr, QString(), SegType::Skirt, true},
        {"VantaMirrorFits", P::MirrorMode, {{90, 20, 3, 0}}, nullptr, QString(), SegType::Skirt, true},
        {"VantaBackupFits", P::BackupMode, {{20, 20, 3, 0}}, nullptr, QString(), SegType::Skirt, true},
        {"VantaWelcomeScene", P::DualExtruderMode, {}, nullptr, QString(), SegType::Skirt, true, 0, {}, true},
    };
}

// A round bed of 200 mm ("CircularPlatform"), 200 mm tall, its G-code origin at the centre as on a delta printer.
inline PrinterPreset roundPrinter()
{
    PrinterPreset p = defaultPrinterPreset(200, 200, 200);
    p.setOrigin(1, 1, 0, 0, 0, 0);
    p.circularPlatform = true;
    return p;
}

// The round printer with a second head 40 mm from the first, in a dual-head mode: in G-code X (the bed's centre at 0)
// Parallel Mode at a distance of 120 lets head 1 print in X -100 to -20, Mirror mode in X -100 to -20 too, Backup
// Mode in X -60 to 60; in modes 0 and 1 head 1 reaches X -100 to 60 and head 2 X -60 to 100.
inline PrinterPreset roundTwoHeadPrinter(int dualMode, float parallelDistance = 0)
{
    PrinterPreset p = roundPrinter();
    p.dualExtruder = true;
    p.headOffsetX = 40;
    p.dualMode = dualMode;
    p.parallelDistance = parallelDistance;
    return p;
}

// How far from G-code X 0, Y 0 (the round printer's centre) the printed moves of a type reach: the bed rule's own
// outline left aside.
inline float farthestPrinted(const GCode& gcode, SegType type)
{
    float far = 0;
    forEachLine(gcode, [&](const GCodeState& before, const GCodeState& after) {
        if (SegType(after.segType) == type && isPrintedMove(before, after))
            far = std::max({far, std::hypot(before.x, before.y), std::hypot(after.x, after.y)});
    });
    return far;
}

// The pieces a verdict must hold, in order, and those it must not; without any it must be empty: the print fits.
inline void expectPieces(const QString& said, const QStringList& says, const QStringList& never)
{
    if (says.isEmpty()) {
        EXPECT_EQ(said, QString());
        return;
    }
    int from = 0;
    for (const QString& piece : says) {
        const int at = said.indexOf(piece, from);
        EXPECT_GE(at, 0) << "missing [" << piece.toStdString() << "] in: " << said.toStdString();
        from = at < 0 ? from : at + piece.size();
    }
    for (const QString& piece : never)
        EXPECT_FALSE(said.contains(piece)) << said.toStdString();
}

// Jobs on the round bed: every printed move must lie inside its circle, which the corners of a square block leave
// long before the bed's box.
inline std::vector<BedJob> roundJobs()
{
    std::vector<BedJob> jobs = {
        // The block's corners lie 127 mm from the centre, inside the box around the circle; its skirt's 132 mm.
        {"RoundBedBlockCornersOutside", -1, {{180, 180, 2, 0}}, nullptr,
            "the models lie off the bed: 27.0 mm beyond its round edge", SegType::Unknown},
        // The block's corners stay inside (97.6 mm), its skirt's do not (102.2 mm).
        {"RoundBedSkirtOutside", -1, {{138, 138, 2, 0}}, nullptr,
            "the skirt lies off the bed: 2.2 mm beyond its round edge (switch the skirt off (SkirtEnable)",
            SegType::Unknown},
        {"RoundBedBrimOutside", -1, {{136, 136, 2, 0}},
            [](SlicerParams& p) {
                p.SkirtEnable = false;
                p.BrimEnable = true;
                p.BrimCount = 20;
            },
            "the brim lies off the bed", SegType::Unknown},
        {"RoundBedRaftOutside", -1, {{136, 136, 2, 0}},
            [](SlicerParams& p) {
                p.SkirtEnable = false;
                p.RaftEnable = true;
                p.RaftOffset = 10;
            },
            "the raft lies off the bed", SegType::Unknown},
        // Square corners and skirt inside the circle.
        {"RoundBedFits", -1, {{130, 130, 2, 0}}, nullptr, QString(), SegType::Skirt},
        // Two heads: left of the wide block, towards the back, the pillar would stand inside the bed's box where the
        // circle has left it; it goes where it fits.
        {"RoundBedPillarInside", 0, {{136, 20, 2, 0, 0, 50}, {5, 5, 2, 1, 0, 30}},
            [](SlicerParams& p) { p.HeadChangeStrategy = 0; }, QString(), SegType::Pillar},
        // Heads 40 mm apart in Parallel Mode at a distance of 120 (roundTwoHeadPrinter): head 1 prints in X -100 to
        // -20. A box placed where the window centres it fits with its copy; one moved across the part's edge,
        // inside the circle, does not.
        {"RoundParallelFits", 2, {{40, 40, 2, 0}}, nullptr, QString(), SegType::Skirt, false, 120, {}, false, false,
            40},
        {"RoundParallelPastThePart", 2, {{60, 60, 5, 0, -10, 0}}, nullptr,
            "the models lie outside the part of the bed head 1 prints in: ", SegType::Unknown, false, 120, {}, false,
            false, 40},
        // Backup Mode: head 1 prints in X -60 to 60.
        {"RoundBackupPastThePart", 4, {{30, 20, 2, 0, -60, 0}}, nullptr,
            "the models lie outside the part of the bed head 1 prints in: ", SegType::Unknown, false, 0,
            {"off the bed"}, false, false, 40},
    };
    for (BedJob& j : jobs)
        j.round = true;
    return jobs;
}

// Jobs as tall as the default printer's 200 mm: no move, the lifts and the printer's end block included, may rise
// above it.
inline std::vector<BedJob> heightJobs()
{
    auto raft = [](SlicerParams& p) {
        p.SkirtEnable = false;
        p.RaftEnable = true;
    };
    return {
        // The end block lifts the head 1 mm above the model's top.
        {"ModelAsTallAsThePrinter", -1, {{20, 20, 200, 0}}, nullptr,
            "the top of the models leaves 0 mm above it for the lift at the end: the printer is 200 mm tall"},
        {"TallestModelThatFits", -1, {{20, 20, 199, 0}}, nullptr, QString(), SegType::Skirt},
        // The raft lifts a model that would fit on its own above the printer's height, or too close to it.
        {"RaftUnderATallModel", -1, {{20, 20, 199, 0}}, raft,
            "the raft lifts the models 0.4 mm above the printer's height (switch the raft off (RaftEnable)"},
        {"RaftLeavesNoRoomForTheLift", -1, {{20, 20, 198, 0}}, raft,
            "the top of the models on the raft leaves 0.6 mm above it for the lift at the end: the printer is 200 mm "
            "tall"},
    };
}
