// The bed rule's pass over a written job, as the command-line slicer runs it before the file is written: the
// document simulated once for where its printed moves lie, then the verdict for the printer. The documents are the
// twisted gear's and the sphere's of the speed shapes (bench/engine/speedshapes.h), sliced once per run on the
// default printer where the window places models; the pass runs for that square bed, for the same bed made round and
// for a two-head printer in Parallel Mode. Reports the time of one pass; "pass_kB" is how far the process's peak
// resident memory rose above its resident memory before the pass (the document already held), "extents_kB" what the
// gathered extents hold (outlines included), "peak_MiB" the process's peak.

#include "bench/engine/meshfaces.h"
#include "bench/engine/speedshapes.h"
#include "bench/peakmemory.h"
#include "common/gcode.h"
#include "slicer/engine/BedCheck.h"
#include "slicer/engine/Slice.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/params/PrinterPreset.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

enum class Bed { Square, Round, Parallel };

PrinterPreset printer(Bed bed)
{
    PrinterPreset p = defaultPrinterPreset();
    p.circularPlatform = bed == Bed::Round;
    if (bed == Bed::Parallel) {
        p.dualExtruder = true;
        p.dualMode = PrinterPreset::ParallelMode;
        p.headOffsetX = DefaultPrinter::dualHeadOffset;
    }
    return p;
}

// The shape's G-code for the printer, sliced at the first use, where the window places models on it.
const GCode& documentOf(const std::string& name, const std::function<TestMesh()>& make, const PrinterPreset& preset)
{
    static std::map<std::pair<std::string, float>, std::unique_ptr<GCode>> made;
    std::unique_ptr<GCode>& doc = made[{name, preset.workareaCenterX()}];
    if (doc)
        return *doc;
    doc = std::make_unique<GCode>();
    const TarnAABBox3 bed = preset.getClippingBB(0);
    const std::unique_ptr<Faces> mesh = modelFaces(make(), preset.workareaCenterX(), (bed.min.z + bed.max.z) / 2);
    SliceScene scene;
    SceneObject o;
    o.faces = mesh.get();
    o.id = 1;
    scene.objects.append(o);
    GCodeChunks chunks;
    if (slice(nullptr, &chunks, scene, speedshapes::profile(), preset, {}, AccelSettings()))
        for (const auto& c : chunks)
            doc->append(c.second, c.first);
    return *doc;
}

void bedPass(benchmark::State& state, const std::string& name, const std::function<TestMesh()>& make, Bed bed)
{
    const PrinterPreset preset = printer(bed);
    const GCode& gcode = documentOf(name, make, preset);
    if (gcode.chunks.empty()) {
        state.SkipWithError("the job was not sliced");
        return;
    }
    const SlicerParams params = speedshapes::profile();
    const long before = statusKb("VmRSS:");
    resetPeak();
    bool fits = true;
    size_t held = 0;
    for (auto _ : state) {
        const PrintedExtents extents = printedExtents(gcode, preset);
        const QString verdict = offTheBedReason(extents, preset, params);
        fits = fits && verdict.isEmpty();
        held = sizeof extents;
        for (const PlanHull& h : extents.plan)
            held += h.points().capacity() * sizeof(V2f);
    }
    if (!fits)
        state.SkipWithError("the job is not on the bed");
    state.counters["pass_kB"] = double(statusKb("VmHWM:") - before);
    state.counters["extents_kB"] = double(held) / 1024;
    state.counters["peak_MiB"] = double(statusKb("VmHWM:")) / 1024;
}

void BM_BedPassGear(benchmark::State& state) { bedPass(state, "gear", speedshapes::gear, Bed(state.range(0))); }
void BM_BedPassSphere(benchmark::State& state) { bedPass(state, "sphere", speedshapes::sphere, Bed(state.range(0))); }

// bed: 0 square, 1 round, 2 Parallel Mode
BENCHMARK(BM_BedPassGear)->DenseRange(0, 2)->ArgName("bed")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BedPassSphere)->DenseRange(0, 2)->ArgName("bed")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
