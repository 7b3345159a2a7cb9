// The project image (file save, undo snapshot, load) and automatic arrangement.

#include "bench/peakmemory.h"
#include "slicer/model/Project.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A closed grid sphere of about n faces, radius r, standing on the bed.
Faces sphere(int n, float r)
{
    const int rings = std::max(4, int(std::sqrt(n / 2.0)));
    const int segs = rings * 2;
    auto at = [&](int i, int j) {
        const float t = float(M_PI) * i / rings, p = 2 * float(M_PI) * j / segs;
        return V3f(r * std::sin(t) * std::cos(p), r + r * std::cos(t), r * std::sin(t) * std::sin(p));
    };
    Faces m;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segs; ++j) {
            const V3f a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            if (i > 0)
                m.faces.append(makeFace(a, d, c));
            if (i + 1 < rings)
                m.faces.append(makeFace(a, c, b));
        }
    return m;
}

// objects objects sharing meshes of about faces faces, four distinct meshes.
void fill(Project& p, int objects, int faces)
{
    for (int i = 0; i < objects; ++i) {
        Faces m = sphere(faces, 5 + i % 4);
        p.addObj(m, "part", false)->matrix = mTranslation(V3f(float(i % 10) * 3, 0, float(i / 10) * 3));
    }
}

void BM_SaveFull(benchmark::State& state)
{
    Project p;
    fill(p, 20, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(p.saveToStr(false));
    state.SetBytesProcessed(state.iterations() * p.saveToStr(false).size());
}
BENCHMARK(BM_SaveFull)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_UndoSnapshotRoundTrip(benchmark::State& state)
{
    Project p;
    fill(p, int(state.range(0)), 2000);
    for (auto _ : state)
        p.loadFromStr(p.saveToStr(true), true);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UndoSnapshotRoundTrip)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

// A file load: fresh meshes read, cached and prepared for drawing.
void BM_LoadFull(benchmark::State& state)
{
    Project src;
    fill(src, 20, int(state.range(0)));
    const QByteArray image = src.saveToStr(false);
    for (auto _ : state) {
        Project p;
        p.loadFromStr(image, false);
    }
    state.SetBytesProcessed(state.iterations() * image.size());
}
BENCHMARK(BM_LoadFull)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Every model is tried beside every one placed before it and checked against all of them, as when files are added
// one at a time: cubic in the count. 1000 is the most objects the window makes by multiplying.
// peak_MiB is the process's resident high-water mark while arranging (the meshes included).
void BM_RealignAll(benchmark::State& state)
{
    Project p;
    fill(p, int(state.range(0)), 500);
    resetPeak();
    for (auto _ : state)
        p.realignAll();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_MiB"] = double(statusKb("VmHWM:")) / 1024.0;
}
BENCHMARK(BM_RealignAll)->Arg(10)->Arg(50)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
