#include "slicer/gcodegen/ToolPathOrder.h"

#include "slicer/geometry/PolyLines.h"
#include "slicer/geometry/TravelRoute.h"
#include "slicer/params/SlicerParams.h"

namespace {

int findNearest(const PolyLines& src, float w, const V2f& q, bool allowEnd, LoopPreference pref, int& vertex)
{
    return src.findNearestPolyLine(w, q, allowEnd, vertex, pref == lpNonHolesFirst, pref == lpHolesFirst);
}

} // namespace

bool optimizeToolPath(const SlicerParams& params, float w, PolyLines& out, PolyLines& src, bool allowEnd,
    LoopPreference preference, V2f& headPos, bool takeOne, const QVector<PolyLines>* obstacles, const V2f* startPos)
{
    src.cleanTravels(true);
    if (src.isEmpty())
        return false;
    int vertex = 0;
    int index = findNearest(src, w, startPos ? *startPos : headPos, allowEnd, preference, vertex);
    if (index < 0)
        return false;
    const float threshold = params.AvoidThresholdEnabled ? params.AvoidThreshold : 10000000.0f;
    const auto hopping = IslandHoppingEnum(params.IslandHopping);
    while (index >= 0) {
        const PolyLine& found = src[index];
        PolyLine copy = found.rotatedCopy(vertex, !found.closed && vertex != 0);
        const bool wasClosed = copy.closed;
        copy.unClose();
        if (wasClosed && copy.segType == SegType::Perimeter) {
            const float wipe = params.LeadOutWipe ? 2 * params.LeadOutLen * w : 0.0f;
            copy.makeLeadInOut(params.PerimeterGap * w, params.LeadInLen * w, params.LeadOutLen * w, wipe,
                float(params.LeadInOutAngle), !copy.plainLead, nullptr, 0);
        }
        const V2f entry = copy.p.empty() ? headPos : copy.p.front();
        PolyLine travel = findPath(obstacles, headPos, entry, w, params.AvoidCrossingPerimeters, threshold, hopping);
        out.append(std::move(travel));
        if (!copy.p.empty())
            headPos = copy.p.back();
        out.append(std::move(copy));
        src.erase(src.begin() + index);
        if (takeOne)
            return true;
        index = findNearest(src, w, headPos, allowEnd, preference, vertex);
    }
    return true;
}

void optimizeHShellZigZag(PolyLines& list, float limit, bool microTravels)
{
    if (!(limit > 0))
        return;
    for (PolyLine& pl : list) {
        if (pl.segType != SegType::HShell || !pl.anyStart || pl.count() < 3)
            continue;
        const float threshold = limit * pl.widthMult;
        auto& P = pl.p;
        const int n = pl.count();
        // Segment l runs from point l to point l + 1; an odd last point has no partner and never joins a run.
        auto segLen = [&](int l) { return P[size_t(l)].dist(P[size_t(l + 1)]); };
        auto isShort = [&](int l) { return l + 1 < n && segLen(l) <= threshold; };
        auto mid = [&](int l) { return (P[size_t(l)] + P[size_t(l + 1)]) * 0.5f; };
        bool changed = false;
        for (int j = 0; j < n - 2;) {
            if (!isShort(j)) {
                j += 2;
                continue;
            }
            int k = j;
            while (k < n - 2 && isShort(k + 2))
                k += 2;
            if (k == j) {
                j += 2;
                continue;
            }
            if (pl.w.empty()) {
                pl.w.assign(size_t(n), 1.0f);
                if (microTravels)
                    for (int i = 0; i < n; i += 2)
                        pl.w[size_t(i)] = 0;
            }
            TarnDynamicArray<V2f> M;
            TarnDynamicArray<float> L;
            for (int l = j; l <= k; l += 2) {
                M.push_back(mid(l));
                L.push_back(segLen(l));
            }
            const int runs = int(M.size());
            for (int r = 0; r < runs; ++r)
                pl.w[size_t(j + 2 * r + 1)] = L[size_t(r)];
            for (int r = 0; r + 1 < runs; ++r) {
                // Coinciding mid-points leave the plain length instead of an infinite width.
                const float step = M[size_t(r)].dist(M[size_t(r + 1)]);
                if (step > 0)
                    pl.w[size_t(j + 2 * r + 1)] = L[size_t(r)] / step * 2.5f;
            }
            for (int r = 0; r < runs; ++r)
                P[size_t(j + 2 * r)] = M[size_t(r)];
            for (int r = 0; r + 1 < runs; ++r)
                P[size_t(j + 2 * r + 1)] = M[size_t(r + 1)];
            P[size_t(j)] = M[0] * 1.5f - M[1] * 0.5f;
            P[size_t(k)] = M[size_t(runs - 1)];
            P[size_t(k + 1)] = M[size_t(runs - 1)];
            changed = true;
            j = k + 2;
        }
        if (changed)
            pl.invalidateIntersectData();
    }
}
