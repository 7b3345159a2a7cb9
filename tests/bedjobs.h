#pragma once
// Jobs whose skirt, brim, raft or prime pillar reach for the edges of the default printer's 250 x 200 mm bed (in its
// G-code, X 5 to 255 and Y 0 to 200), shared by the tests that run them through the command-line slicer and through
// the window's slicing job: each route must write the jobs that fit, with every printed move on the bed, and refuse
// the others with the same words.

#include "common/SegType.h"
#include "slicer/engine/BedCheck.h"
#include "slicer/params/SlicerParams.h"

#include <QString>

#include <functional>
#include <ostream>
#include <vector>

struct BedModel
{
    float width, depth, height; // mm, along the bed's X and Y and upwards
    int head;
};

struct BedJob
{
    const char* name;
    int dualMode; // -1: the printer has one head
    std::vector<BedModel> models;
    std::function<void(SlicerParams&)> profile; // changes to the default profile
    QString refusal; // the words of the refusal; empty: the job is written
    SegType mustPrint = SegType::Unknown; // a part the written G-code must hold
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
            "the prime pillar lies off the bed: 13.0 mm beyond its front edge (move the models 13.0 mm away from the "
            "front edge, or switch the pillar off (HasPillar))"},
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
    };
}
