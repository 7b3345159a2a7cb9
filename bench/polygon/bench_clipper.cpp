// Union, intersection and offset of real layer outlines with the stripe graph and with Clipper 6
// (libpolyclipping), on the same input. Each benchmark times both engines in every iteration and
// reports ours_ms, clipper_ms and ratio = ours / clipper per pass over the 24 layers, and the
// relative difference of the result areas.
//
// Input forms differ: the stripe graph takes the unordered contour segments (its build chains
// them), Clipper takes the closed loops chained beforehand outside the timing. Coordinates go to
// Clipper as integers in units of 1/512 pixel, the stripe graph's own grid.

#include "BenchLayers.h"

#include <polyclipping/clipper.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {
using namespace benchlayers;
using Clock = std::chrono::steady_clock;
constexpr double kScale = 512.0;
constexpr float kEps = 8.0f; // one extrusion width in pixels

ClipperLib::IntPoint toInt(const V2f& p)
{
    return ClipperLib::IntPoint(
        ClipperLib::cInt(std::llround(p.x * kScale)), ClipperLib::cInt(std::llround(p.y * kScale)));
}

// Chains the directed segments into closed loops: each segment continues with an unused segment
// that starts within 1/128 pixel of its end (the sections of two triangles that share an edge meet
// at points that may differ in the last bits).
ClipperLib::Paths chainLoops(const Seg2fVect& segs)
{
    constexpr long long kCell = 4; // grid units of 1/512
    std::multimap<std::pair<long long, long long>, int> byCell;
    auto cellOf = [](const ClipperLib::IntPoint& p) {
        auto fl = [](long long v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); };
        return std::make_pair(fl(p.X), fl(p.Y));
    };
    for (int i = 0; i < segs.count(); ++i)
        byCell.emplace(cellOf(toInt(segs[i].a)), i);
    std::vector<char> used(size_t(segs.count()), 0);
    auto next = [&](const ClipperLib::IntPoint& b) {
        const auto c = cellOf(b);
        int best = -1;
        long long bestD = kCell * kCell + 1;
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                auto range = byCell.equal_range(std::make_pair(c.first + dx, c.second + dy));
                for (auto it = range.first; it != range.second; ++it) {
                    if (used[size_t(it->second)])
                        continue;
                    const ClipperLib::IntPoint a = toInt(segs[it->second].a);
                    const long long d = (a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y);
                    if (d < bestD) {
                        bestD = d;
                        best = it->second;
                    }
                }
            }
        return best;
    };
    ClipperLib::Paths out;
    for (int i = 0; i < segs.count(); ++i) {
        if (used[size_t(i)])
            continue;
        ClipperLib::Path path;
        int k = i;
        for (int guard = 0; guard <= segs.count() && k >= 0; ++guard) {
            used[size_t(k)] = 1;
            path.push_back(toInt(segs[k].a));
            k = next(toInt(segs[k].b));
        }
        if (path.size() >= 3)
            out.push_back(path);
    }
    return out;
}

double clipperArea(const ClipperLib::Paths& p)
{
    double a = 0;
    for (const ClipperLib::Path& q : p)
        a += ClipperLib::Area(q);
    return std::fabs(a) / (kScale * kScale);
}

double graphArea(const QVector<StripePoly*>& polys)
{
    double s = 0;
    for (const StripePoly* p : polys)
        s += p->area;
    return std::fabs(s) / 2;
}

// Layer outlines both ways, prepared once: the stripe graphs of the layers and Clipper's unions.
struct Prepared
{
    StripeGraphContext ctx;
    std::vector<std::unique_ptr<StripeGraph>> graphs;
    std::vector<ClipperLib::Paths> loops;
    std::vector<ClipperLib::Paths> unions;
    Prepared()
    {
        for (const Seg2fVect& l : layers()) {
            Seg2fVect copy = l;
            graphs.emplace_back(ctx.StripeGraph_Create("ML", copy, kRaster, kEps, RepairLevel1, false, 0.0f, 0));
            graphs.back()->setResultPolys(1, false);
            loops.push_back(chainLoops(l));
            ClipperLib::Clipper c;
            c.AddPaths(loops.back(), ClipperLib::ptSubject, true);
            ClipperLib::Paths u;
            c.Execute(ClipperLib::ctUnion, u, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            unions.push_back(u);
        }
    }
};

Prepared& prepared()
{
    static Prepared p;
    return p;
}

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Our engine ran from t0 to t1, Clipper from t1 to t2; the manual iteration time is ours alone.
struct Totals
{
    double ours = 0, clipper = 0, areaOurs = 0, areaClipper = 0;
    double iterOurs = 0;
    void addLayer(Clock::time_point t0, Clock::time_point t1, Clock::time_point t2, double area,
        const ClipperLib::Paths& theirs)
    {
        iterOurs += seconds(t0, t1);
        clipper += seconds(t1, t2);
        areaOurs += area;
        areaClipper += clipperArea(theirs);
    }
    void endIteration(benchmark::State& state)
    {
        ours += iterOurs;
        state.SetIterationTime(iterOurs);
        iterOurs = 0;
    }
    void report(benchmark::State& state) const
    {
        const double n = double(state.iterations());
        state.counters["ours_ms"] = ours * 1000 / n;
        state.counters["clipper_ms"] = clipper * 1000 / n;
        state.counters["ratio"] = clipper > 0 ? ours / clipper : 0;
        state.counters["areaDiff%"] = areaClipper > 0 ? 100 * std::fabs(areaOurs - areaClipper) / areaClipper : 0;
    }
};

void BM_Union(benchmark::State& state)
{
    Prepared& p = prepared();
    Totals t;
    for (auto _ : state) {
        for (size_t i = 0; i < layers().size(); ++i) {
            Seg2fVect copy = layers()[i];
            const auto t0 = Clock::now();
            std::unique_ptr<StripeGraph> g(
                p.ctx.StripeGraph_Create("ML", copy, kRaster, kEps, RepairLevel1, false, 0.0f, 0));
            const double a = graphArea(g->extractPolys(1, false));
            const auto t1 = Clock::now();
            ClipperLib::Clipper c;
            c.AddPaths(p.loops[i], ClipperLib::ptSubject, true);
            ClipperLib::Paths u;
            c.Execute(ClipperLib::ctUnion, u, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            const auto t2 = Clock::now();
            t.addLayer(t0, t1, t2, a, u);
            g.reset();
        }
        t.endIteration(state);
    }
    t.report(state);
}
BENCHMARK(BM_Union)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each layer's outline with the next layer's: the region that both layers cover.
void BM_Intersection(benchmark::State& state)
{
    Prepared& p = prepared();
    Totals t;
    for (auto _ : state) {
        for (size_t i = 0; i + 1 < p.graphs.size(); ++i) {
            const auto t0 = Clock::now();
            std::unique_ptr<StripeGraph> g(p.ctx.StripeGraph_Create("and", p.graphs[i]->resultPolys(),
                p.graphs[i + 1]->resultPolys(), false, kRaster, kEps, RepairLevel1, false, 0.0f, 0));
            const double a = graphArea(g->extractPolys(2, false));
            const auto t1 = Clock::now();
            ClipperLib::Clipper c;
            c.AddPaths(p.unions[i], ClipperLib::ptSubject, true);
            c.AddPaths(p.unions[i + 1], ClipperLib::ptClip, true);
            ClipperLib::Paths r;
            c.Execute(ClipperLib::ctIntersection, r, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            const auto t2 = Clock::now();
            t.addLayer(t0, t1, t2, a, r);
            g.reset();
        }
        t.endIteration(state);
    }
    t.report(state);
}
BENCHMARK(BM_Intersection)->UseManualTime()->Unit(benchmark::kMillisecond);

// Growth by one extrusion width, square (mitered) corners on both sides.
void BM_Offset(benchmark::State& state)
{
    Prepared& p = prepared();
    Totals t;
    for (auto _ : state) {
        for (size_t i = 0; i < p.graphs.size(); ++i) {
            const auto t0 = Clock::now();
            std::unique_ptr<StripeGraph> g(p.ctx.StripeGraph_Offset("GS M", p.graphs[i].get(), kEps, kEps));
            const double a = graphArea(g->resultPolys());
            const auto t1 = Clock::now();
            ClipperLib::ClipperOffset co(2.0);
            co.AddPaths(p.unions[i], ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
            ClipperLib::Paths r;
            co.Execute(r, kEps * kScale);
            const auto t2 = Clock::now();
            t.addLayer(t0, t1, t2, a, r);
            g.reset();
        }
        t.endIteration(state);
    }
    t.report(state);
}
BENCHMARK(BM_Offset)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
