#pragma once
// The moves of a G-code file along X/Y, as the simulator reads them: which head, which layer, where they start and
// end and what they lay; among them the moves that lay the models' own paths (skirt, raft and pillar left out).

#include "common/SegType.h"
#include "common/gcodesim.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

struct ModelMove
{
    int head;
    int layer; // of the last "; Layer #" comment; -1 before the first
    int z0, z; // micrometres, where the move starts and ends
    SegType type;
    double length, extruded; // mm, mm of filament (below 0: pulled back)
    double x0, y0, x, y; // mm
    bool ownPath; // of a model: not skirt, raft, pillar or travel
};

// Every move along X/Y.
inline std::vector<ModelMove> xyMoves(const QByteArray& text)
{
    std::vector<ModelMove> out;
    GCodeSim sim;
    sim.setIgnoreUnknownGCode(true);
    QByteArray buf = text;
    const char* cursor = buf.constData();
    sim.setTextWindow(cursor, cursor + buf.size(), 0);
    int layer = -1;
    auto micrometres = [](float z) { return int(std::lround(double(z) * 1000)); };
    static const char kLayer[] = "; Layer #";
    while (*cursor) {
        const char* start = cursor;
        const GCodeState before = sim.state;
        sim.processGCodeLine(cursor);
        if (std::strncmp(start, kLayer, sizeof kLayer - 1) == 0)
            layer = std::atoi(start + sizeof kLayer - 1);
        const GCodeState& s = sim.state;
        const SegType t = SegType(s.segType);
        const bool ownPath = t != SegType::Skirt && t != SegType::Raft && t != SegType::Pillar && s.segType < 14;
        if (s.x != before.x || s.y != before.y)
            out.push_back({s.tool, layer, micrometres(before.z), micrometres(s.z), t,
                std::hypot(double(s.x) - before.x, double(s.y) - before.y), double(s.e) - before.e, before.x, before.y,
                s.x, s.y, ownPath});
    }
    return out;
}

// The moves that lay the models' own paths.
inline std::vector<ModelMove> modelMoves(const QByteArray& text)
{
    std::vector<ModelMove> out = xyMoves(text);
    out.erase(std::remove_if(out.begin(), out.end(), [](const ModelMove& m) { return !m.ownPath || m.extruded <= 0; }),
        out.end());
    return out;
}

// Each value lies within `tolerance` (a share) of the values' median: every layer lays filament in proportion to
// the thickness it lays. `what` names a value in a failure, with its number from 1.
inline void expectNearTheirMedian(const std::vector<double>& values, double tolerance, const char* what)
{
    ASSERT_GE(values.size(), 10u) << "too few " << what << "s to tell";
    std::vector<double> sorted = values;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(values[i] / median, 1.0, tolerance) << what << " " << i + 1;
}
