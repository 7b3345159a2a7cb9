// Loading and simulating a large G-code file: the full line parser against the learned-shape fast path.
// The file (typical slicer output, over 200 MB) is generated once into a temporary folder.

#include "common/accel.h"
#include "common/gcode.h"
#include "common/strnum.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

// 210 * 2^20 is 220,200,960 bytes. The generator tests this once per layer, so the file ends with
// a whole layer and passes the target by less than one.
const int64_t kTargetBytes = 210ll << 20;

// Building the object writes the file, and the temporary folder it owns is removed with it, so the
// path is good only while the object lives.
struct GeneratedFile
{
    GeneratedFile()
    {
        QFile f(dir.path() + "/bench.gcode");
        // On failure the path stays empty, which loadAndSimulate takes as its sign to skip.
        if (!f.open(QIODevice::WriteOnly))
            return;
        // The fixed seed gives the same sequence on every run, so timings from different runs
        // cover the same moves.
        std::mt19937 rng(42);
        const char* types[] = {"Perimeter", "Loop", "Infill", "HShell", "Support", "Skirt"};
        QByteArray block;
        block.reserve(1 << 20);
        // M83 makes extrusion relative, so each move below can carry its own random E amount
        // without a running total.
        block += ";Generated for the G-code benchmark\r\nG21\r\nG90\r\nM83\r\nM104 S210\r\nG28\r\n";
        float x = 100, y = 100, z = 0;
        int layer = 0;
        while (size + block.size() < kTargetBytes) {
            z += 0.2f;
            block += ";LAYER:";
            appendInt(block, layer++);
            block += "\r\nG1 Z";
            appendFloat3(block, z);
            block += " F600\r\n";
            for (int path = 0; path < 40; ++path) {
                block += ";segType:";
                block += types[rng() % 6];
                block += "\r\nG0 X";
                // x and y still hold the last point of the previous path, so the travel names the
                // place where the head already is; the very first one goes to 100, 100.
                appendFloat3(block, x);
                block += " Y";
                appendFloat3(block, y);
                block += " F9000\r\nG1 F2400\r\n";
                for (int i = 0; i < 60; ++i) {
                    // Coordinates run from 20 to 179.999 in steps of 0.001: a remainder of 12345
                    // gives 20 + 12.345 = 32.345.
                    x = 20 + float(rng() % 160000) / 1000.0f;
                    y = 20 + float(rng() % 160000) / 1000.0f;
                    block += "G1 X";
                    appendFloat3(block, x);
                    block += " Y";
                    appendFloat3(block, y);
                    block += " E";
                    appendFloat5(block, float(rng() % 200000) / 100000.0f);
                    block += "\r\n";
                }
            }
            // A layer is 2,400 moves of roughly 30 bytes plus short headers, less than the 100,000
            // bytes kept free, so the block is written out before another layer could take it past
            // 1 MiB.
            if (block.size() > (1 << 20) - 100000) {
                f.write(block);
                size += block.size();
                block.clear();
            }
        }
        // Writes what is left since the last flush, which the loop's size test had already
        // counted.
        f.write(block);
        size += block.size();
        path = f.fileName();
    }
    QTemporaryDir dir;
    QString path;
    int64_t size = 0;
};

const GeneratedFile& file()
{
    // Generated at the first call and shared by all benchmarks here; callers fetch it before their
    // timed loop so that writing the file is not measured.
    static GeneratedFile f;
    return f;
}

// Loads the file chunk by chunk and simulates each chunk as the preview does (one state per line,
// then the acceleration model when asked), without keeping the streams.
void loadAndSimulate(benchmark::State& state, bool fastPath, bool accel)
{
    const GeneratedFile& g = file();
    if (g.path.isEmpty()) {
        state.SkipWithError("cannot write the G-code file");
        return;
    }
    AccelSettings acc;
    acc.enabled = accel;
    int64_t lines = 0;
    for (auto _ : state) {
        GCode doc;
        QFile f(g.path);
        f.open(QIODevice::ReadOnly);
        GCodeStream states;
        while (doc.loadChunk_tsafe(f, 262144)) {
            GCodeChunk* c = doc.getUnprocessedChunk_tsafe();
            // Copy of the simulator before the chunk, needed afterwards to get the chunk's line
            // count as a difference.
            GCodeSim start = doc.sim;
            c->setWindow(doc.sim);
            // A limit at the chunk's first character leaves no text before it, which keeps the
            // fast path off. It must be set again for each chunk, after setWindow.
            if (!fastPath)
                doc.sim.fastLimit = c->text.constData();
            states.resize(0); // keeps the capacity
            const char* cur = c->text.constData();
            // The text ends at a zero byte, and processGCodeLine moves cur forward itself.
            while (*cur) {
                doc.sim.processGCodeLine(cur);
                states.append(doc.sim.state);
            }
            // Needs the states of the whole chunk, so it runs after the line loop and before the
            // chunk's results are stored.
            if (accel)
                doc.sim.applyAccelTimes(states, acc);
            doc.setChunkStreamV2_tsafe(
                c, start, doc.sim.state.line - start.state.line, states.size(), doc.sim.state.time);
        }
        // Overwritten rather than summed, so the counter shows the lines of one load whatever the
        // iteration count.
        lines = doc.totalLines;
        benchmark::DoNotOptimize(doc.sim.totalTime);
    }
    state.SetBytesProcessed(state.iterations() * g.size);
    state.counters["MB"] = double(g.size) / 1e6;
    state.counters["lines"] = double(lines);
}

// Simulation alone, over chunks already in memory.
void simulateInMemory(benchmark::State& state, bool fastPath)
{
    const GeneratedFile& g = file();
    // Kept between calls: the first benchmark to run loads the file and the other reuses its
    // chunks, with loading outside the timed loop.
    static GCode doc;
    if (doc.chunks.empty())
        doc.load(g.path, 262144, true);
    GCodeStream states;
    for (auto _ : state) {
        // A fresh simulator per pass, so no position, time or learned shape carries over from the
        // pass before.
        GCodeSim sim;
        for (const auto& c : doc.chunks) {
            c->setWindow(sim);
            if (!fastPath)
                sim.fastLimit = c->text.constData();
            states.resize(0);
            const char* cur = c->text.constData();
            while (*cur) {
                sim.processGCodeLine(cur);
                states.append(sim.state);
            }
        }
        benchmark::DoNotOptimize(sim.totalTime);
    }
    state.SetBytesProcessed(state.iterations() * g.size);
}

void BM_Simulate_FullParser(benchmark::State& s) { simulateInMemory(s, false); }
void BM_Simulate_FastPath(benchmark::State& s) { simulateInMemory(s, true); }
BENCHMARK(BM_Simulate_FullParser)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Simulate_FastPath)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadSimulate_FullParser(benchmark::State& s) { loadAndSimulate(s, false, false); }
void BM_LoadSimulate_FastPath(benchmark::State& s) { loadAndSimulate(s, true, false); }
// Differs from the run above only in the acceleration model, so the gap between the two is that
// model's cost.
void BM_LoadSimulate_FastPath_Accel(benchmark::State& s) { loadAndSimulate(s, true, true); }

BENCHMARK(BM_LoadSimulate_FullParser)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadSimulate_FastPath)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadSimulate_FastPath_Accel)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
