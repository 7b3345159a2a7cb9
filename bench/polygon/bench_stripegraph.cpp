// Builds stripe graphs from the contour segments of real layers: sections of a generated mesh of
// about 100k triangles (three interlocked tori, so that contours of different bodies cross), in
// raster units (1 = one pixel of 0.05 mm). Reports input segments per second.

#include "tests/slicer/polygon/ArrangementSteps.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
struct Tri
{
    V3f v[3];
};

// A torus of nu x nv quads (2 nu nv triangles), outward-facing, rotated about the x axis by tilt
// and moved to centre.
void addTorus(std::vector<Tri>& out, V3f centre, float R, float r, float tilt, int nu, int nv)
{
    auto at = [&](int i, int j) {
        const double u = 2 * M_PI * i / nu, v = 2 * M_PI * j / nv;
        const double x = (R + r * std::cos(v)) * std::cos(u);
        const double y = (R + r * std::cos(v)) * std::sin(u);
        const double z = r * std::sin(v);
        const double c = std::cos(tilt), s = std::sin(tilt);
        return V3f(float(x), float(y * c - z * s), float(y * s + z * c)) + centre;
    };
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const V3f a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            out.push_back({{a, b, c}});
            out.push_back({{a, c, d}});
        }
}

// Directed contour segments of the section at height z: material on the right of each segment, so
// outer contours run clockwise (y up) and holes counter-clockwise.
Seg2fVect section(const std::vector<Tri>& mesh, float z)
{
    Seg2fVect segs;
    for (const Tri& t : mesh) {
        V2f pts[2];
        int n = 0;
        for (int k = 0; k < 3 && n < 2; ++k) {
            const V3f& p = t.v[k];
            const V3f& q = t.v[(k + 1) % 3];
            if ((p.z < z) != (q.z < z)) {
                const float f = (z - p.z) / (q.z - p.z);
                pts[n++] = V2f(p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f);
            }
        }
        if (n != 2)
            continue;
        const V3f nrm = (t.v[1] - t.v[0]).cross(t.v[2] - t.v[0]);
        const V2f right(nrm.y, -nrm.x); // n x z: the clockwise tangent of an outer contour
        if ((pts[1] - pts[0]).dot(right) < 0)
            std::swap(pts[0], pts[1]);
        segs.append(Seg2f(pts[0], pts[1]));
    }
    return segs;
}

const std::vector<Seg2fVect>& layers()
{
    static const std::vector<Seg2fVect> all = [] {
        std::vector<Tri> mesh;
        // 3 x 2 x 210 x 80 = 100800 triangles.
        addTorus(mesh, V3f(350, 500, 300), 200, 60, 0.0f, 210, 80);
        addTorus(mesh, V3f(600, 500, 300), 200, 60, float(M_PI / 2), 210, 80);
        addTorus(mesh, V3f(500, 600, 300), 220, 50, 0.6f, 210, 80);
        std::vector<Seg2fVect> out;
        for (int i = 0; i < 24; ++i)
            out.push_back(section(mesh, 61.37f + float(i) * 20.0f));
        return out;
    }();
    return all;
}

const TarnAABBox2 kRaster(V2f(0, 0), V2f(1000, 1000));

void BM_BuildLayers(benchmark::State& state)
{
    const auto& ls = layers();
    int64_t segs = 0, polys = 0, outers = 0;
    for (auto _ : state) {
        for (const Seg2fVect& l : ls) {
            Seg2fVect copy = l;
            StripeGraph g(kRaster, 0.5f);
            g.appendSegsAndHandleJoints(copy, true);
            ArrangementOptions o;
            o.eps = 8.0f;
            buildArrangement(g, o);
            segs += l.count();
            polys += g.polys.count();
            for (const StripePoly& p : g.polys)
                outers += p.isOutside ? 1 : 0;
        }
    }
    state.counters["segments/s"] = benchmark::Counter(double(segs), benchmark::Counter::kIsRate);
    state.counters["segs/layer"] = double(segs) / double(state.iterations()) / double(ls.size());
    state.counters["polys/layer"] = double(polys) / double(state.iterations()) / double(ls.size());
    state.counters["outers/layer"] = double(outers) / double(state.iterations()) / double(ls.size());
}
BENCHMARK(BM_BuildLayers)->Unit(benchmark::kMillisecond);

// The chaining alone, the share of the build that every layer pays first.
void BM_ChainLayers(benchmark::State& state)
{
    const auto& ls = layers();
    int64_t segs = 0;
    for (auto _ : state) {
        for (const Seg2fVect& l : ls) {
            Seg2fVect copy = l;
            StripeGraph g(kRaster, 0.5f);
            g.appendSegsAndHandleJoints(copy, true);
            segs += l.count();
            benchmark::DoNotOptimize(g.stripes.count());
        }
    }
    state.counters["segments/s"] = benchmark::Counter(double(segs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainLayers)->Unit(benchmark::kMillisecond);

// A layer of many small overlapping rings (a lattice): thousands of crossing joints, the case the
// joint welding across cells has to stay fast on.
Seg2fVect latticeSegs(int side)
{
    Seg2fVect segs;
    const float step = 900.0f / float(side);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const V2f c(50 + (float(i) + 0.5f) * step, 50 + (float(j) + 0.5f) * step);
            const float rad = step * 0.7f;
            const int n = 24;
            for (int k = 0; k < n; ++k) {
                const double a0 = -2 * M_PI * k / n, a1 = -2 * M_PI * (k + 1) / n;
                segs.append(Seg2f(c + V2f(float(std::cos(a0)), float(std::sin(a0))) * rad,
                    c + V2f(float(std::cos(a1)), float(std::sin(a1))) * rad));
            }
        }
    return segs;
}

void BM_LatticeLayer(benchmark::State& state)
{
    const Seg2fVect segs = latticeSegs(int(state.range(0)));
    int64_t total = 0, joints = 0;
    for (auto _ : state) {
        Seg2fVect copy = segs;
        StripeGraph g(kRaster, 0.5f);
        g.appendSegsAndHandleJoints(copy, true);
        ArrangementOptions o;
        o.eps = 2.0f;
        buildArrangement(g, o);
        total += segs.count();
        joints += g.jointCount();
    }
    state.counters["segments/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
    state.counters["joints"] = double(joints) / double(state.iterations());
}
BENCHMARK(BM_LatticeLayer)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

// The joint welding alone on the lattice layer, every stripe cut and attached.
void BM_WeldLatticeJoints(benchmark::State& state)
{
    const Seg2fVect segs = latticeSegs(int(state.range(0)));
    int64_t joints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<StripeGraph>(kRaster, 0.5f);
        Seg2fVect copy = segs;
        g->appendSegsAndHandleJoints(copy, true);
        g->compactStripeList(false);
        g->compactIndividualStripes();
        g->buildSubStripes_calcBB();
        g->sortStripes();
        g->intersect();
        g->sortIntersections();
        const int n = g->stripes.count();
        for (int i = 0; i < n; ++i)
            g->jgAddStripe(g->stripes[i]);
        g->compactStripeList(false);
        joints += g->jointCount();
        state.ResumeTiming();
        g->weldJoints(g->weldDistance, false);
        state.PauseTiming();
        g.reset(); // destroyed outside the timing
        state.ResumeTiming();
    }
    state.counters["joints"] = double(joints) / double(state.iterations());
}
BENCHMARK(BM_WeldLatticeJoints)->Arg(50)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
