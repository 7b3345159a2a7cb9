/*
 * Works out how the walls of a vase print join and climb from layer to layer. vaseLayer decides
 * how a layer is treated; joinVaseWalls changes the wall paths and hands their ends on through the
 * ends list, so layers must come in rising order with the same list. spiralWallFronts matches
 * those ends to the walls above, and spiralClimb derives the heights along the paths from
 * LayerTops.
 */
#include "slicer/gcodegen/SpiralWalls.h"

#include "slicer/geometry/PolyLines.h"
#include "slicer/geometry/SegGeom.h"
#include "slicer/params/SlicerParams.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kFar = std::numeric_limits<float>::max();

bool isWall(const PolyLine& pl) { return pl.segType == SegType::Perimeter && !pl.p.empty(); }

// A wall's path and its bounding box, which spares the distance to walls nowhere near.
struct WallPath
{
    int index;
    const PolyLine* line;
    V2f min, max;

    // How far q lies from the bounding box: no point of the path is nearer.
    float boxDistance(const V2f& q) const
    {
        // The 0 wins when q lies between the sides: for a box from 0 to 10, q.x = 13 gives 3 and
        // q.x = 4 gives 0.
        const float dx = std::max({min.x - q.x, 0.0f, q.x - max.x});
        const float dy = std::max({min.y - q.y, 0.0f, q.y - max.y});
        return std::sqrt(dx * dx + dy * dy);
    }
    // The distance from q to the path, its closing segment included: a wall winds round to its start.
    float distance(const V2f& q) const
    {
        const auto& p = line->p;
        const int n = p.count();
        float best = p[0].dist(q);
        // The modulo leads from the last point back to the first, and the loop ends early once the
        // distance is 0. The path needs at least one point, which isWall ensures.
        for (int i = 0; i < n && best > 0; ++i)
            best = std::min(best, pointSegmentDistance(q, p[i], p[(i + 1) % n]));
        return best;
    }
    // Whether the straight way from a to b keeps within reach of the path all along.
    bool runsAlong(const V2f& a, const V2f& b, float reach) const
    {
        // Samples lie at most one reach apart: a way of 2.5 times reach takes 3 steps and so 4
        // tested points, both ends included. reach must be above 0.
        const int steps = std::max(1, int(std::ceil(a.dist(b) / reach)));
        for (int k = 0; k <= steps; ++k) {
            const float t = float(k) / float(steps);
            if (distance(a + (b - a) * t) > reach)
                return false;
        }
        return true;
    }
};

WallPath wallPath(int index, const PolyLine& pl)
{
    // The box starts at the first point, so pl must not be empty. The address of pl is kept, so
    // the polylines must stay in place while the WallPath is in use.
    WallPath w {index, &pl, pl.p[0], pl.p[0]};
    for (const V2f& q : pl.p) {
        w.min = V2f(std::min(w.min.x, q.x), std::min(w.min.y, q.y));
        w.max = V2f(std::max(w.max.x, q.x), std::max(w.max.y, q.y));
    }
    return w;
}

} // namespace

VaseLayer vaseLayer(const SlicerParams& profile, int layerIndex, bool raft)
{
    VaseLayer v;
    v.vase = profile.VaseMode && profile.Spiralize && !raft;
    // With 3 solid bottom layers, layer 3 is the first to drop travels and to climb. With none,
    // layer 0 drops its travels but stays flat, and the climb starts at layer 1.
    v.dropsTravels = v.vase && profile.HShellCntBottom <= layerIndex;
    v.spiral = v.dropsTravels && layerIndex != 0;
    return v;
}

float LayerTops::height(int i) const { return heights && i >= 0 && i < heights->size() ? (*heights)[i] : 0.0f; }

float LayerTops::z(int i) const
{
    const float zi = onRaft ? raftTop + height(i) + (i == 0 ? raise : 0) : height(i);
    return zi + adjust;
}

float LayerTops::flatZ(int i) const
{
    const float zi = onRaft ? raftTop + height(i) : height(i);
    return zi + adjust;
}

float SpiralClimb::at(float run, float total) const
{
    // With z 2.0 and layerHeight 0.2 the path runs from 1.9 to 2.1, where the layer at 2.2 starts.
    // total must be above 0, since it divides.
    if (!variable)
        return z + (run / total - 0.5f) * layerHeight;
    const float f = run / total;
    // Weighted this way, f = 1 gives exactly the value of to; from + f * (to - from) could miss it
    // by rounding.
    return (1 - f) * from + f * to;
}

float SpiralClimb::laidAt(float f) const { return std::max(0.0f, (1 - f) * (from - belowFrom) + f * (to - belowTo)); }

SpiralClimb spiralClimb(const LayerTops& tops, int layer, int first, bool variable, float z, float layerHeight)
{
    SpiralClimb c;
    c.variable = variable;
    c.z = z;
    c.layerHeight = layerHeight;
    if (!variable) {
        c.from = z - layerHeight / 2;
        c.to = z + layerHeight / 2;
        c.belowTo = c.from;
        c.belowFrom = c.from - layerHeight;
        return c;
    }
    // Half the first spiral layer's thickness serves all later layers too, so that each starts
    // where the one below ended. For tops 0.6, 0.8 and 0.9 with the first spiral layer at 0.8,
    // half is 0.1: that layer climbs from 0.7 to 0.9 and the next from 0.9 to 1.0, laying 0.2 at
    // its start and 0.1 at its end.
    const float half = (tops.height(first) - tops.height(first - 1)) / 2;
    auto from = [&](int i) { return i == first ? tops.z(i) - half : tops.z(i - 1) + half; };
    auto to = [&](int i) { return tops.z(i) + half; };
    c.from = from(layer);
    c.to = to(layer);
    const float flatBelow = tops.flatZ(layer - 1);
    c.belowFrom = layer == first ? flatBelow : from(layer - 1);
    c.belowTo = layer == first ? flatBelow : to(layer - 1);
    return c;
}

std::vector<std::pair<int, V2f>> spiralWallFronts(
    const PolyLines& layer, const std::vector<WallEnd>& below, float reach)
{
    std::vector<std::pair<int, V2f>> fronts;
    int lastHead = -1;
    for (const PolyLine& pl : layer)
        if (isWall(pl))
            lastHead = std::max(lastHead, pl.head);
    std::vector<WallPath> walls;
    std::vector<WallEnd> ends;
    for (int head = 0; head <= lastHead; ++head) {
        walls.clear();
        ends.clear();
        for (int i = 0; i < layer.count(); ++i)
            if (isWall(layer[i]) && layer[i].head == head)
                walls.push_back(wallPath(i, layer[i]));
        for (const WallEnd& e : below)
            if (e.head == head)
                ends.push_back(e);
        // A lone pair is joined whatever its distance; reach is not consulted.
        if (walls.size() == 1 && ends.size() == 1) {
            fronts.emplace_back(walls[0].index, ends[0].point);
        } else if (!walls.empty()) {
            // Each end below belongs to the wall whose path passes nearest it; a wall starts from one of its own.
            std::vector<float> taken(walls.size(), kFar);
            std::vector<V2f> front(walls.size());
            for (const WallEnd& e : ends) {
                int nearest = -1;
                // Starting at reach leaves out walls farther away. The box distance is a lower
                // bound, so a wall whose box lies beyond best is skipped without measuring its
                // path.
                float best = reach;
                for (size_t j = 0; j < walls.size(); ++j) {
                    if (walls[j].boxDistance(e.point) > best)
                        continue;
                    const float d = walls[j].distance(e.point);
                    if (d <= best) {
                        best = d;
                        nearest = int(j);
                    }
                }
                if (nearest < 0)
                    continue;
                const WallPath& w = walls[size_t(nearest)];
                const V2f start = w.line->p[0];
                const float way = e.point.dist(start);
                // Of two ends 5 and 3 away from the start, the one at 3 wins. An end that fails
                // the path test is dropped, not offered to another wall.
                if (way < taken[size_t(nearest)] && w.runsAlong(e.point, start, reach)) {
                    taken[size_t(nearest)] = way;
                    front[size_t(nearest)] = e.point;
                }
            }
            for (size_t j = 0; j < walls.size(); ++j)
                if (taken[j] != kFar)
                    fronts.emplace_back(walls[j].index, front[j]);
        }
    }
    return fronts;
}

void joinVaseWalls(const SlicerParams& profile, int layerIndex, bool spiral, PolyLines& polylines,
    std::vector<WallEnd>* ends, float reach)
{
    if (profile.HShellCntBottom > layerIndex) {
        // Closed perimeters below the spiral.
        for (PolyLine& pl : polylines) {
            if (!isWall(pl))
                continue;
            // Copied first, since inserting can move the points. A, B, C becomes C, A, B, C, and a
            // width goes in likewise so that widths and points stay in step.
            const V2f last = pl.p.back();
            pl.p.insert(pl.p.begin(), last);
            if (pl.hasWidths()) {
                const float lastWidth = pl.w.back();
                pl.w.insert(pl.w.begin(), lastWidth);
            }
        }
    } else if (spiral && profile.HShellCntBottom < layerIndex && ends) {
        // The fronts are complete before a point is inserted, and inserting points leaves the
        // polylines' order alone, so the indexes stay valid. The layer equal to HShellCntBottom
        // takes neither branch and keeps its walls as they are.
        for (const auto& [index, point] : spiralWallFronts(polylines, *ends, reach)) {
            PolyLine& pl = polylines[index];
            pl.p.insert(pl.p.begin(), point);
            if (pl.hasWidths())
                pl.w.insert(pl.w.begin(), 1.0f);
        }
    }
    if (!ends)
        return;
    // Emptied after the ends below have been used. The joins insert in front, so back() is still
    // the wall's own last point.
    ends->clear();
    for (const PolyLine& pl : polylines)
        if (isWall(pl))
            ends->push_back({pl.head, pl.p.back()});
}
