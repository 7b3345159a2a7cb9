// Loading a G-code file into a USB printer: the whole read and the time estimate, for generated files of
// 1,000,000 and 5,000,000 lines. Peak memory is the high-water mark of the resident set during the load,
// above what was resident before it.
#include "bench/peakmemory.h"
#include "common/utils.h"
#include "host/comm/cusbprinter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// A print's typical mix: layer changes, perimeter moves with extrusion, travels and fan changes.
QString writeProgram(const QString& path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray block;
    float e = 0;
    for (int i = 0; i < lines; ++i) {
        if (i % 1000 == 0) {
            block += "G1 Z" + QByteArray::number(0.2 + 0.2 * (i / 1000), 'f', 2) + " F1200\n";
        } else if (i % 97 == 0) {
            block += "G0 X" + QByteArray::number(i % 180) + " Y" + QByteArray::number((i * 7) % 180) + " F9000\n";
        } else if (i % 5003 == 0) {
            block += "M106 S" + QByteArray::number(i % 256) + "\n";
        } else {
            e += 0.0312f;
            block += "G1 X" + QByteArray::number(20 + (i % 160) * 0.917, 'f', 3) + " Y"
                + QByteArray::number(20 + ((i / 160) % 160) * 0.917, 'f', 3) + " E" + QByteArray::number(e, 'f', 5)
                + " F1800\n";
        }
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
    return path;
}

void BM_LoadGCodeFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeProgram(dir.path() + "/bench.gcode", int(state.range(0)));
    cUSBPrinter printer(1, dir.path() + "/no-port", 0x04D8, 0x000A, "bench");
    long peakKb = 0;
    for (auto _ : state) {
        printer.loadGCode({}, {});
        const long before = statusKb("VmRSS:");
        resetPeak();
        printer.loadGCodeFile(path);
        peakKb = std::max(peakKb, statusKb("VmHWM:") - before);
        benchmark::DoNotOptimize(printer.maxTime());
    }
    state.counters["file_MiB"] = double(fileSize(path)) / (1 << 20);
    state.counters["peak_MiB"] = double(peakKb) / 1024;
    state.counters["estimate_h"] = printer.maxTime() / 3600;
}

BENCHMARK(BM_LoadGCodeFile)->Arg(1000000)->Arg(5000000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
