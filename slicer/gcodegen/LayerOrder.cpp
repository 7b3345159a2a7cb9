/*
 * Walks the reordered items once, carrying the head position and the island the head is in from
 * each item to the next, because every travel is planned from where the previous item ended. The
 * islands' path lists must be filled by then: their first point is the travel's target and their
 * polylines are copied into the result.
 */
#include "slicer/gcodegen/LayerOrder.h"

#include "slicer/gcodegen/KOpt.h"
#include "slicer/geometry/TravelRoute.h"
#include "slicer/params/SlicerParams.h"

namespace {

// Appends every point of src to dst, keeping the width array parallel to the points (a side without
// widths counts as width 1 throughout).
void appendAllPoints(PolyLine& dst, const PolyLine& src)
{
    if (src.p.empty())
        return;
    // Must run before the points are inserted, while dst.p.size() still counts only the old ones:
    // three points without widths joined by two of width 0.5 give 1, 1, 1, 0.5, 0.5.
    if (dst.w.empty() && !src.w.empty())
        dst.w.assign(dst.p.size(), 1.0f);
    dst.p.insert(dst.p.end(), src.p.begin(), src.p.end());
    if (!dst.w.empty()) {
        if (src.w.size() == src.p.size())
            dst.w.insert(dst.w.end(), src.w.begin(), src.w.end());
        else
            dst.w.resize(dst.p.size(), 1.0f);
    }
    dst.invalidateIntersectData();
}

} // namespace

QVector<PolyLine*> layerIslandOutlines(QList<Island>& islands)
{
    QVector<PolyLine*> outlines;
    outlines.reserve(islands.size());
    for (Island& island : islands)
        outlines.append(island.outline);
    return outlines;
}

PolyLines optimizeLayer(
    const SlicerParams& params, float w, QList<Island>& islands, PolyLines& items, V2f& headPos, float supportJoinLen)
{
    items.cleanTravels(true);
    // The zero start point means no anchor, so the head position has no influence on the order.
    kOpt(items, 32, 32, 0, V2f(), true);
    const QVector<PolyLine*> outlines = layerIslandOutlines(islands);

    Island* current = nullptr;
    for (Island& island : islands)
        if (island.pointInsideIsland(headPos)) {
            current = &island;
            break;
        }

    const float threshold = params.AvoidThresholdEnabled ? params.AvoidThreshold : 10000000.0f;
    const auto hopping = IslandHoppingEnum(params.IslandHopping);
    PolyLines result;
    for (const PolyLine& item : items) {
        Island* target = item.island;
        V2f targetPoint;
        if (target) {
            if (!target->paths.isEmpty() && !target->paths.front().p.empty())
                targetPoint = target->paths.front().p.front();
        } else if (!item.p.empty()) {
            targetPoint = item.p.front();
        }
        PolyLine travel = findPath(
            current, outlines, target, headPos, targetPoint, w, params.AvoidCrossingPerimeters, threshold, hopping);
        travel.head = item.head;
        if (target) {
            result.append(std::move(travel));
            for (const PolyLine& pl : target->paths)
                result.append(pl);
        } else if (item.segType == SegType::Support && !result.isEmpty() && result.back().segType == SegType::Support
            && travel.len() < supportJoinLen) {
            // The travel's points go in first, so the way between the two becomes part of the
            // support polyline, which keeps the head and type of its first piece.
            appendAllPoints(result.back(), travel);
            appendAllPoints(result.back(), item);
        } else {
            result.append(std::move(travel));
            result.append(item);
        }
        headPos = result.back().p.empty() ? V2f() : result.back().p.back();
        // Null after an item of no island, and findPath then gets no start island for the next
        // travel.
        current = target;
    }
    result.cleanTravels(true);
    return result;
}
