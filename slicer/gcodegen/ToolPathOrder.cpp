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
constexpr int kMaxSideBySide = 17;

// The widths, in line widths, of the moves of one stroke through the points S[0..R-1] (R >= 2), one per
// segment of a run, that lays share[r] (a length at one line width: a segment's own plastic, or a part
// of it) around S[r]. The stroke starts half a step before S[0] and ends half a step after S[R-1], so
// that each point has its step's band: the first move (to S[1]) carries all of the first share and half
// of the second, the move from S[r] to S[r + 1] half of either, the last move (to the end) half of the
// last. W[r] is the width of the move that ends at the stroke's point 2r + 1. Moves of no length keep
// the plain share and lay nothing. Returns the widest move that has a length.
float strokeWidths(const V2f* S, const float* share, int R, float* W)
{
    float widest = 0;
    auto put = [&](int r, float plastic, float length) {
        W[r] = length > 0 ? plastic / length : share[r];
        if (length > 0)
            widest = std::max(widest, W[r]);
    };
    put(0, share[0] + share[1] / 2, 1.5f * S[0].dist(S[1]));
    for (int r = 1; r + 1 < R; ++r)
        put(r, (share[r] + share[r + 1]) / 2, S[r].dist(S[r + 1]));
    put(R - 1, share[R - 1] / 2, S[R - 2].dist(S[R - 1]) / 2);
    return widest;
}

// The 2R points of one stroke through S[0..R-1], in the layout of a zig-zag run: the start half a step
// before S[0], then S[1], S[1], S[2], S[2], ..., S[R-1], S[R-1], and the end half a step after S[R-1].
void strokePoints(const V2f* S, int R, V2f* out)
{
    out[0] = S[0] * 1.5f - S[1] * 0.5f;
    for (int r = 1; r < R; ++r)
        out[2 * r - 1] = out[2 * r] = S[r];
    out[2 * R - 1] = S[R - 1] * 1.5f - S[R - 2] * 0.5f;
}

// A rewritten run that replaces the points from..to (inclusive) of its chain.
struct RunStrokes
{
    int from = 0, to = 0;
    TarnDynamicArray<V2f> p;
    TarnDynamicArray<float> w;
};

// Lays the run of short segments j, j + 2, ..., j + 2 * (runs - 1) of P as an odd number m of strokes
// side by side instead of one too wide: stroke i runs through the points at (i + 0.5) / m across every
// segment and carries 1/m of each segment's plastic, so the strokes lie their own width apart within the
// run's band. Each stroke keeps the point pairs of a joined run, so micro travels still fall on the even
// points; every other stroke runs back, the moves between strokes are travels, and the last stroke ends
// where one joined stroke would have, on the run's far side.
RunStrokes sideBySide(const TarnDynamicArray<V2f>& P, int j, int runs, float widest, float entryWidth)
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
    TarnDynamicArray<float> share(count);
    for (int r = 0; r < runs; ++r) {
        V2f a = P[size_t(j + 2 * r)], b = P[size_t(j + 2 * r + 1)];
        if ((b - a).dot(way) < 0)
            std::swap(a, b);
        A[size_t(r)] = a;
        D[size_t(r)] = b - a;
    }
    int m = widest < kMaxJoinedWidth * kMaxSideBySide ? int(std::ceil(widest / kMaxJoinedWidth)) : kMaxSideBySide;
    TarnDynamicArray<V2f> S; // m rows of runs points
    TarnDynamicArray<float> W; // m rows of runs widths
    for (;; ++m) {
        if (m % 2 == 0)
            ++m;
        S.assign(size_t(m * runs), V2f());
        W.assign(size_t(m * runs), 0.0f);
        for (int r = 0; r < runs; ++r)
            share[size_t(r)] = D[size_t(r)].len() / float(m);
        float widestNow = 0;
        for (int i = 0; i < m; ++i) {
            const float t = (float(i) + 0.5f) / float(m);
            V2f* s = &S[size_t(i * runs)];
            for (int r = 0; r < runs; ++r)
                s[r] = A[size_t(r)] + D[size_t(r)] * t;
            widestNow = std::max(widestNow, strokeWidths(s, share.data(), runs, &W[size_t(i * runs)]));
        }
        if (widestNow <= kMaxJoinedWidth || m >= kMaxSideBySide)
            break;
    }
    RunStrokes out;
    out.from = j;
    out.to = j + 2 * runs - 1;
    const size_t pts = size_t(2 * runs);
    out.p.assign(size_t(m) * pts, V2f());
    out.w.assign(out.p.size(), 0.0f);
    TarnDynamicArray<V2f> q(pts);
    for (int i = 0; i < m; ++i) {
        strokePoints(&S[size_t(i * runs)], runs, q.data());
        const float* w = &W[size_t(i * runs)];
        V2f* p = &out.p[size_t(i) * pts];
        float* pw = &out.w[size_t(i) * pts];
        // Point 2r + 1 of a stroke is reached by its move r; the even points by moves of no length, or
        // from the stroke before by a travel.
        for (size_t t = 0; t < pts; ++t) {
            const size_t f = i % 2 == 0 ? t : pts - 1 - t;
            p[t] = q[f];
            // Run back, point t is reached by the move that ended at point f + 1 on the way there.
            const size_t by = i % 2 == 0 ? t : f + 1;
            pw[t] = by % 2 == 1 && by < pts ? std::min(w[by / 2], kMaxJoinedWidth) : 0.0f;
        }
    }
    out.w[0] = entryWidth;
    return out;
}

} // namespace

void optimizeHShellZigZag(PolyLines& list, float limit, bool microTravels)
{
    if (!(limit > 0))
        return;
    TarnDynamicArray<RunStrokes> split;
    TarnDynamicArray<V2f> M;
    TarnDynamicArray<float> L, widths;
    for (int index = 0; index < list.count(); ++index) {
        PolyLine& pl = list[index];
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
            M.clear();
            L.clear();
            for (int l = j; l <= k; l += 2) {
                M.push_back(mid(l));
                L.push_back(segLen(l));
            }
            // One stroke along the mid-points lays the plastic of the segments it replaces: each move is as
            // wide as the sliver it fills.
            const int runs = int(M.size());
            widths.assign(size_t(runs), 0.0f);
            const float widest = strokeWidths(M.data(), L.data(), runs, widths.data());
            changed = true;
            if (widest > kMaxJoinedWidth) {
                split.push_back(sideBySide(P, j, runs, widest, pl.w[size_t(j)]));
                j = k + 2;
                continue;
            }
            for (int r = 0; r < runs; ++r)
                pl.w[size_t(j + 2 * r + 1)] = widths[size_t(r)];
            strokePoints(M.data(), runs, &P[size_t(j)]);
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
        if (!changed)
            continue;
        pl.invalidateIntersectData();
        // The travels on either side leave from and lead to where the chain now ends and begins, so that
        // the layer writer weighs the move the head really makes.
        auto travel = [&](int at) -> PolyLine* {
            if (at < 0 || at >= list.count() || list[at].segType != SegType::Travel || list[at].p.empty())
                return nullptr;
            list[at].invalidateIntersectData();
            return &list[at];
        };
        if (PolyLine* before = travel(index - 1))
            before->p.back() = P.front();
        if (PolyLine* after = travel(index + 1))
            after->p.front() = P.back();
    }
}
