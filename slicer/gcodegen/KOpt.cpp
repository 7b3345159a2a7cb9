#include "slicer/gcodegen/KOpt.h"

#include "common/geomkernels.h"
#include "common/values.h"
#include "slicer/geometry/PolyLines.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <tuple>

namespace {

V2f firstPoint(const PolyLine& pl) { return pl.p.empty() ? V2f() : pl.p.front(); }
V2f lastPoint(const PolyLine& pl) { return pl.p.empty() ? V2f() : pl.p.back(); }

std::tuple<float, float, float, float> key(const Seg2f& s) { return std::make_tuple(s.a.x, s.a.y, s.b.x, s.b.y); }

} // namespace

void KOptVect::shuffle()
{
    const size_t m = points.size();
    for (size_t i = 0; i + 1 < m; i += 2) {
        randomState = nextRandom(randomState);
        const size_t t = randomState % m;
        std::swap(points[i], points[t]);
        std::swap(points[i + 1], points[t ^ 1]);
    }
}

void KOptVect::pass_fewElements(int count)
{
    const int sweeps = std::max(count / 2, 1);
    const qint64 b = qint64(points.size()) - 1; // without the sentinel
    if (b < 2)
        return;
    const qint64 quarter = b / 4;
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        for (qint64 j = 1; j < b; j += 2) {
            const quint32 s = randomState;
            randomState = nextRandom(randomState);
            // 64-bit: (s & 0xFFFF) * quarter passes 2^31 on tours above 131k points.
            const qint64 r = (qint64(s & 0xFFFF) * quarter) / 65536;
            qint64 index = j + 2 + 2 * r;
            if (index >= b)
                index -= b;
            if (!vDistButterfly_SYSV(&points[size_t(j)].x, &points[size_t(index)].x))
                continue;
            // The stretch j + 1 .. index turned round, across the tour's end: lo runs up from below b and hi
            // down from below b, each at most r <= b / 4 steps, so each wraps at most once (no division per
            // step).
            qint64 lo = j + 1;
            qint64 hi = index;
            for (qint64 k = 0; k <= r; ++k) {
                std::swap(points[size_t(lo >= b ? lo - b : lo)], points[size_t(hi < 0 ? hi + b : hi)]);
                ++lo;
                --hi;
            }
            points[size_t(b)] = points[0];
        }
    }
}

void KOptVect::pass(int count)
{
    if (points.empty())
        return;
    points.push_back(points[0]);
    pass_fewElements(count);
    points.pop_back();
}

double KOptVect::sumLen() const
{
    const size_t m = points.size();
    if (m < 2)
        return 0;
    double sum = 0;
    for (size_t i = 1; i + 1 < m; i += 2)
        sum += points[i].dist(points[i + 1]);
    sum += points[m - 1].dist(points[0]);
    return sum;
}

namespace {

// The randomised passes cost the square of the tour per pass. Above this many polylines (thousands of
// support bar rings in one layer) the tour is built in strips instead, and only exchanges between
// near neighbours in it are tried, so its cost grows with the count.
constexpr size_t kLargeTourPairs = 3000;
constexpr int kLargeTourWindow = 64; // pairs ahead of each travel edge that an exchange may reach
constexpr int kLargeTourSweeps = 16;

// The pairs sorted into horizontal strips some 2.5 times as tall as their mean spacing, run alternately
// left to right and right to left, each pair turned to enter nearer the previous one's exit.
void stripTour(KOptVect& tour)
{
    const size_t n = tour.points.size() / 2;
    std::vector<V2f> mid(n);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (size_t k = 0; k < n; ++k) {
        const V2f m = (tour.points[2 * k] + tour.points[2 * k + 1]) * 0.5f;
        // A pair off the plane (not finite) goes to the first strip's start.
        mid[k] = std::isfinite(m.x) && std::isfinite(m.y) ? m : V2f(-INFINITY, -INFINITY);
        if (!std::isfinite(mid[k].x))
            continue;
        x0 = any ? std::min(x0, m.x) : m.x;
        x1 = any ? std::max(x1, m.x) : m.x;
        y0 = any ? std::min(y0, m.y) : m.y;
        y1 = any ? std::max(y1, m.y) : m.y;
        any = true;
    }
    const double w = std::max(double(x1) - x0, 1e-9), h = double(y1) - y0;
    const int strips = int(std::clamp(std::round(std::sqrt(double(n) * h / (6 * w))), 1.0, double(n)));
    std::vector<std::pair<int, float>> key(n);
    for (size_t k = 0; k < n; ++k) {
        if (!std::isfinite(mid[k].x)) {
            key[k] = {0, -INFINITY};
            continue;
        }
        const int s = h > 0 ? std::min(strips - 1, int((double(mid[k].y) - y0) / h * strips)) : 0;
        key[k] = {s, s % 2 ? -mid[k].x : mid[k].x};
    }
    std::vector<int> order(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = int(k);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return key[size_t(a)] < key[size_t(b)] || (key[size_t(a)] == key[size_t(b)] && a < b);
    });
    TarnDynamicArray<V2f> points;
    points.reserve(2 * n);
    for (int k : order) {
        V2f e = tour.points[2 * size_t(k)], x = tour.points[2 * size_t(k) + 1];
        if (!points.empty() && points.back().dist(x) < points.back().dist(e))
            std::swap(e, x);
        points.push_back(e);
        points.push_back(x);
    }
    tour.points = std::move(points);
}

// 2-opt exchanges of each travel edge with the next kLargeTourWindow ones (the closing edge left out),
// in sweeps until one gains less than 1%.
void windowPasses(KOptVect& tour)
{
    auto& P = tour.points;
    const qint64 m = qint64(P.size());
    double L = tour.sumLen();
    for (int sweep = 0; sweep < kLargeTourSweeps; ++sweep) {
        for (qint64 j = 1; j + 3 < m; j += 2)
            for (qint64 r = 0; r < kLargeTourWindow; ++r) {
                const qint64 index = j + 2 + 2 * r;
                if (index + 1 >= m)
                    break;
                if (vDistButterfly_SYSV(&P[size_t(j)].x, &P[size_t(index)].x))
                    std::reverse(P.begin() + j + 1, P.begin() + index + 1);
            }
        const double before = L;
        L = tour.sumLen();
        if (before <= 0 || L / before > 0.99)
            break;
    }
}

void improveLargeTour(KOptVect& tour)
{
    KOptVect copy = tour;
    stripTour(copy);
    windowPasses(copy);
    if (copy.sumLen() < tour.sumLen())
        tour.points = std::move(copy.points);
}

} // namespace

void kOpt(KOptVect& tour, int restarts, int passes, quint32 seed)
{
    if (restarts <= 0 || passes <= 0 || tour.points.size() < 4)
        return;
    if (tour.points.size() / 2 > kLargeTourPairs && tour.points.size() % 2 == 0) {
        improveLargeTour(tour);
        return;
    }
    double best = tour.sumLen();
    const int passArg = int(tour.points.size() / 4);
    const quint32 base = seed + 39542013u;
    double previous = best;
    // An improvement below 1% ends the passes and the restarts; a zero length cannot improve.
    auto smallGain = [](double now, double before) { return before <= 0 || now / before > 0.99; };
    for (int i = 0; i < restarts; ++i) {
        KOptVect copy = tour;
        copy.randomState = base + quint32(i);
        copy.shuffle();
        double L = copy.sumLen();
        for (int p = 0; p < passes; ++p) {
            const double before = L;
            copy.pass(passArg);
            L = copy.sumLen();
            if (smallGain(L, before))
                break;
        }
        if (L < best) {
            tour = std::move(copy);
            best = L;
        }
        if (smallGain(L, previous))
            break;
        previous = L;
    }
}

bool KOptReoredRec::operator<(const KOptReoredRec& o) const { return key(seg) < key(o.seg); }

PolyLines kOptReorder_2(const PolyLines& list, const KOptVect& tour, int shift)
{
    const int n = list.count();
    TarnDynamicArray<KOptReoredRec> recs;
    recs.reserve(size_t(2 * n));
    for (int j = 0; j < n; ++j) {
        const V2f e = firstPoint(list[j]);
        const V2f x = lastPoint(list[j]);
        recs.push_back({Seg2f(e, x), 2 * j});
        recs.push_back({Seg2f(x, e), 2 * j + 1});
    }
    std::sort(recs.begin(), recs.end());

    TarnDynamicArray<char> taken(size_t(n), 0);
    PolyLines out;
    const int pairs = std::min(n, int(tour.points.size() / 2));
    for (int i = 0; i < pairs; ++i) {
        int k = shift + i;
        if (k >= pairs)
            k -= pairs;
        KOptReoredRec probe;
        probe.seg = Seg2f(tour.points[size_t(2 * k)], tour.points[size_t(2 * k + 1)]);
        auto it = std::lower_bound(recs.begin(), recs.end(), probe);
        // Polylines with equal end points give equal records: take the first whose polyline is free.
        while (it != recs.end() && !(probe < *it) && taken[size_t(it->code / 2)])
            ++it;
        if (it == recs.end() || probe < *it)
            continue;
        const int j = it->code / 2;
        taken[size_t(j)] = 1;
        if ((it->code & 1) && list[j].reversible)
            out.append(list[j].reversed());
        else
            out.append(list[j]);
    }
    // A tour that does not describe the list (never from kOpt) must still not lose polylines.
    for (int j = 0; j < n; ++j)
        if (!taken[size_t(j)])
            out.append(list[j]);
    return out;
}

void kOpt(PolyLines& list, int restarts, int passes, quint32 seed, V2f start, bool startAtPoint)
{
    if (restarts <= 0 || passes <= 0 || list.count() < 2)
        return;
    const bool anchored = start != V2f();
    if (anchored) {
        PolyLine anchor;
        anchor.segType = SegType::Unknown;
        anchor.p.push_back(start);
        anchor.p.push_back(start);
        list.append(std::move(anchor));
    }
    KOptVect tour;
    tour.points.reserve(size_t(2 * list.count()));
    for (const PolyLine& pl : list) {
        tour.points.push_back(firstPoint(pl));
        tour.points.push_back(lastPoint(pl));
    }
    kOpt(tour, restarts, passes, seed);
    PolyLines R = kOptReorder_2(list, tour, 0);
    if (!anchored) {
        list = std::move(R);
        return;
    }
    const int n = R.count();
    int a = 0;
    for (int i = 0; i < n; ++i) {
        const PolyLine& pl = R[i];
        if (pl.segType == SegType::Unknown && pl.count() > 0 && pl.p.front() == start && pl.p.back() == start) {
            a = i;
            break;
        }
    }
    const int next = (a + 1) % n;
    const int previous = (a + n - 1) % n;
    const float dNext = start.dist(firstPoint(R[next]));
    const float dPrevious = start.dist(lastPoint(R[previous]));
    PolyLines out;
    if ((dPrevious > dNext) == startAtPoint) {
        for (int i = next; i != a; i = (i + 1) % n)
            out.append(std::move(R[i]));
    } else {
        for (int i = previous; i != a; i = (i + n - 1) % n)
            out.append(R[i].reversible ? R[i].reversed() : std::move(R[i]));
    }
    list = std::move(out);
}
