#pragma once
// What a G-code program lays as top and bottom skin, how wide its beads are and where it travels without a
// retraction: the measures the joining of short skin lines is checked with, in tests and in the skin report.

#include "common/SegType.h"
#include "common/gcodesim.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

struct SkinStats
{
    double filament = 0; // mm of filament on moves that go somewhere
    double skinFilament = 0; // the part of it in top and bottom skin
    double widestMm = 0; // the widest bead above the first layer (moves of at least a tenth of a millimetre)
    // Travels without a retraction that leave the printed area of their layer: some point of theirs lies more
    // than 2.5 lines (1 mm at 0.4 mm) outside every bead of that layer, so that the gaps of a sparse infill
    // (1.6 mm at 20 %) and those between the ends of its lines and the inner wall count as printed, and a gap
    // of open air more than 2 mm wide does not.
    int openAirTravels = 0;
    double openAirMm = 0; // their length
    double longestOpenAirMm = 0;
    QString error; // the simulator's first complaint
};

namespace skinstats_detail {

struct Move
{
    float x0, y0, x1, y1;
    float half; // a bead's half width, mm; unused for travels
};

inline double distToSegment(double px, double py, const Move& m)
{
    const double dx = m.x1 - m.x0, dy = m.y1 - m.y0, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - m.x0) * dx + (py - m.y0) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (m.x0 + t * dx), py - (m.y0 + t * dy));
}

} // namespace skinstats_detail

// Widths follow from the filament a move lays over its length: filament cross-section x length of filament
// = layer height x width x length of the move.
inline SkinStats measureSkin(const QByteArray& text, float filamentDiameter, float layerHeight, float lineWidth)
{
    using namespace skinstats_detail;
    SkinStats r;
    const double area = 3.14159265358979 * filamentDiameter * filamentDiameter / 4;
    std::map<int, std::vector<Move>> beads, travels; // by height in micrometres
    GCodeSim sim;
    sim.setIgnoreUnknownGCode(true);
    QByteArray buf = text;
    const char* cursor = buf.constData();
    sim.setTextWindow(cursor, cursor + buf.size(), 0);
    bool retracted = false;
    int firstZ = -1;
    while (*cursor) {
        const char* start = cursor;
        const GCodeState before = sim.state;
        sim.processGCodeLine(cursor);
        const GCodeState& s = sim.state;
        const bool moved = s.x != before.x || s.y != before.y;
        if (!moved) {
            const bool reset = QByteArray(start, int(cursor - start)).trimmed().toUpper().startsWith("G92");
            if (!reset && s.e < before.e)
                retracted = true;
            else if (!reset && s.e > before.e)
                retracted = false;
            continue;
        }
        const int z = int(std::lround(double(s.z) * 1000));
        const double len = std::hypot(double(s.x) - before.x, double(s.y) - before.y);
        if (s.e > before.e + 1e-6f) {
            retracted = false;
            const double de = double(s.e) - before.e;
            r.filament += de;
            if (SegType(s.segType) == SegType::HShell)
                r.skinFilament += de;
            if (firstZ < 0)
                firstZ = z;
            const double width = de * area / (layerHeight * len);
            if (z > firstZ && len >= 0.1)
                r.widestMm = std::max(r.widestMm, width);
            beads[z].push_back({before.x, before.y, s.x, s.y, float(width / 2)});
        } else if (!retracted && len > lineWidth) {
            travels[z].push_back({before.x, before.y, s.x, s.y, 0});
        }
    }
    r.error = sim.firstError;

    // Each layer's beads in a grid of cells a few lines wide, each bead filed in every cell its reach touches.
    const double cell = 2.0, margin = 2.5 * lineWidth;
    for (auto& [z, moves] : travels) {
        // A travel lifted above its layer belongs to the highest layer at or below it.
        auto layer = beads.upper_bound(z);
        if (layer == beads.begin())
            continue;
        --layer;
        const std::vector<Move>& laid = layer->second;
        QHash<qint64, std::vector<int>> grid;
        auto key = [](long cx, long cy) { return (qint64(cx) << 32) ^ qint64(uint32_t(cy)); };
        for (int i = 0; i < int(laid.size()); ++i) {
            const Move& b = laid[size_t(i)];
            const double reach = b.half + margin;
            const long cx0 = long(std::floor((std::min(b.x0, b.x1) - reach) / cell));
            const long cx1 = long(std::floor((std::max(b.x0, b.x1) + reach) / cell));
            const long cy0 = long(std::floor((std::min(b.y0, b.y1) - reach) / cell));
            const long cy1 = long(std::floor((std::max(b.y0, b.y1) + reach) / cell));
            for (long cx = cx0; cx <= cx1; ++cx)
                for (long cy = cy0; cy <= cy1; ++cy)
                    grid[key(cx, cy)].push_back(i);
        }
        auto printed = [&](double px, double py) {
            const auto it = grid.constFind(key(long(std::floor(px / cell)), long(std::floor(py / cell))));
            if (it == grid.constEnd())
                return false;
            for (int i : *it) {
                const Move& b = laid[size_t(i)];
                if (distToSegment(px, py, b) <= b.half + margin)
                    return true;
            }
            return false;
        };
        for (const Move& t : moves) {
            const double len = std::hypot(double(t.x1) - t.x0, double(t.y1) - t.y0);
            const int steps = std::max(1, int(std::ceil(len / 0.1)));
            bool open = false;
            for (int i = 1; i < steps && !open; ++i) {
                const double f = double(i) / steps;
                open = !printed(t.x0 + (t.x1 - t.x0) * f, t.y0 + (t.y1 - t.y0) * f);
            }
            if (open) {
                ++r.openAirTravels;
                r.openAirMm += len;
                r.longestOpenAirMm = std::max(r.longestOpenAirMm, len);
            }
        }
    }
    return r;
}
