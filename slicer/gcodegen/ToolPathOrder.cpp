#include "slicer/gcodegen/ToolPathOrder.h"

#include "slicer/geometry/PolyLines.h"
#include "slicer/geometry/TravelRoute.h"
#include "slicer/params/SlicerParams.h"

#include <algorithm>
#include <cmath>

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

namespace {

// The widest stroke, in the line's own widths, that a nozzle still flattens into the layer, and at most
// two and a half times the line's flow: a joined stroke that would be wider is laid as several side by
// side instead.
constexpr float kMaxJoinedWidth = 2.5f;
// Only degenerate chains (neighbouring segments on one scan line) need more strokes; their widths are cut.
constexpr int kMaxSideBySide = 16;

// A rewritten run that replaces the points from..to (inclusive) of its chain.
struct RunStrokes
{
    int from = 0, to = 0;
    TarnDynamicArray<V2f> p;
    TarnDynamicArray<float> w;
};

// Lays the run of short segments j, j + 2, ..., j + 2 * (runs - 1) of P as m strokes side by side instead
// of one too wide: stroke i runs through the points at (i + 0.5) / m across every segment and carries
// 1/m of each segment's plastic, with the joining rule's widths, its half step before the first segment
// and its point pairs, so micro travels still fall on the even points. Every other stroke runs back, and
// the moves between strokes are travels. With followed (the chain goes on after the run) m is odd, so
// the last stroke ends where one joined stroke would have.
RunStrokes sideBySide(const TarnDynamicArray<V2f>& P, int j, int runs, float widest, float entryWidth, bool followed)
{
    // The segments run alternately: each is taken the way of the longest so that a stroke keeps to its side.
    V2f way;
    for (int r = 0; r < runs; ++r) {
        const V2f d = P[size_t(j + 2 * r + 1)] - P[size_t(j + 2 * r)];
        if (d.len2() > way.len2())
            way = d;
    }
    const size_t count = size_t(runs);
    TarnDynamicArray<V2f> A(count), D(count);
    for (int r = 0; r < runs; ++r) {
        V2f a = P[size_t(j + 2 * r)], b = P[size_t(j + 2 * r + 1)];
        if ((b - a).dot(way) < 0)
            std::swap(a, b);
        A[size_t(r)] = a;
        D[size_t(r)] = b - a;
    }
    int m = widest < kMaxJoinedWidth * kMaxSideBySide ? int(std::ceil(widest / kMaxJoinedWidth)) : kMaxSideBySide;
    TarnDynamicArray<V2f> S; // m rows of runs points
    TarnDynamicArray<float> W; // m rows of runs - 1 widths
    for (;; ++m) {
        if (followed && m % 2 == 0)
            ++m;
        S.assign(size_t(m * runs), V2f());
        W.assign(size_t(m * (runs - 1)), 0.0f);
        float widestNow = 0;
        for (int i = 0; i < m; ++i) {
            const float t = (float(i) + 0.5f) / float(m);
            for (int r = 0; r < runs; ++r)
                S[size_t(i * runs + r)] = A[size_t(r)] + D[size_t(r)] * t;
            for (int r = 0; r + 1 < runs; ++r) {
                const float share = D[size_t(r)].len() / float(m);
                const float step = S[size_t(i * runs + r)].dist(S[size_t(i * runs + r + 1)]);
                float& width = W[size_t(i * (runs - 1) + r)];
                width = step > 0 ? share / step * 2.5f : share;
                if (step > 0)
                    widestNow = std::max(widestNow, width);
            }
        }
        if (widestNow <= kMaxJoinedWidth || m >= kMaxSideBySide)
            break;
    }
    RunStrokes out;
    out.from = j;
    out.to = j + 2 * runs - 1;
    out.p.reserve(size_t(m * (2 * runs - 2)));
    out.w.reserve(out.p.capacity());
    auto put = [&out](const V2f& q, float width) {
        out.p.push_back(q);
        out.w.push_back(std::min(width, kMaxJoinedWidth));
    };
    for (int i = 0; i < m; ++i) {
        const V2f* s = &S[size_t(i * runs)];
        const float* w = &W[size_t(i * (runs - 1))];
        const V2f entry = s[0] * 1.5f - s[1] * 0.5f;
        if (i % 2 == 0) {
            put(entry, i == 0 ? entryWidth : 0.0f);
            for (int r = 1; r < runs; ++r) {
                if (r > 1)
                    put(s[r - 1], 0);
                put(s[r], w[r - 1]);
            }
        } else {
            put(s[runs - 1], 0);
            for (int r = runs - 2; r >= 0; --r) {
                if (r < runs - 2)
                    put(s[r + 1], 0);
                put(r == 0 ? entry : s[r], w[r]);
            }
        }
    }
    return out;
}

} // namespace

void optimizeHShellZigZag(PolyLines& list, float limit, bool microTravels)
{
    if (!(limit > 0))
        return;
    TarnDynamicArray<RunStrokes> split;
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
        split.clear();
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
            TarnDynamicArray<float> widths(L);
            float widest = 0;
            for (int r = 0; r + 1 < runs; ++r) {
                // Coinciding mid-points leave the plain length instead of an infinite width.
                const float step = M[size_t(r)].dist(M[size_t(r + 1)]);
                if (step > 0) {
                    widths[size_t(r)] = L[size_t(r)] / step * 2.5f;
                    widest = std::max(widest, widths[size_t(r)]);
                }
            }
            changed = true;
            if (widest > kMaxJoinedWidth) {
                split.push_back(sideBySide(P, j, runs, widest, pl.w[size_t(j)], k + 2 < n));
                j = k + 2;
                continue;
            }
            for (int r = 0; r < runs; ++r)
                pl.w[size_t(j + 2 * r + 1)] = widths[size_t(r)];
            for (int r = 0; r < runs; ++r)
                P[size_t(j + 2 * r)] = M[size_t(r)];
            for (int r = 0; r + 1 < runs; ++r)
                P[size_t(j + 2 * r + 1)] = M[size_t(r + 1)];
            P[size_t(j)] = M[0] * 1.5f - M[1] * 0.5f;
            P[size_t(k)] = M[size_t(runs - 1)];
            P[size_t(k + 1)] = M[size_t(runs - 1)];
            j = k + 2;
        }
        if (!split.empty()) {
            TarnDynamicArray<V2f> p;
            TarnDynamicArray<float> w;
            int at = 0;
            for (const RunStrokes& s : split) {
                p.insert(p.end(), P.begin() + at, P.begin() + s.from);
                w.insert(w.end(), pl.w.begin() + at, pl.w.begin() + s.from);
                p.insert(p.end(), s.p.begin(), s.p.end());
                w.insert(w.end(), s.w.begin(), s.w.end());
                at = s.to + 1;
            }
            p.insert(p.end(), P.begin() + at, P.end());
            w.insert(w.end(), pl.w.begin() + at, pl.w.end());
            P = std::move(p);
            pl.w = std::move(w);
        }
        if (changed)
            pl.invalidateIntersectData();
    }
}
