// Loading a large G-code file into the preview: MB/s and the peak resident memory above the file size, at
// 1, 2, 4 and 8 threads, each load in a process of its own (a fresh heap and a fresh peak). The file is
// generated once into the system's temporary folder: ZV_BENCH_GCODE_MB megabytes (500 by default), one
// head, or two heads with a tool change per layer; the files are removed when the benchmarks are done
// unless ZV_BENCH_GCODE_KEEP is set (to profile a child load on its own).
//
//   bench/viewer/gcodeload_bench --benchmark_filter=Load
//
// ZV_BENCH_GCODE_BASELINE may name the gcodeload_bench of another build (the code before a change): each
// load then also runs in that program, just before, and its figures come as the baseline* counters, so
// that before and after are measured in the same spell of machine load.

#include "bench/peakmemory.h"
#include "slicer/viewer/GCodeDrawer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int64_t fileMegabytes()
{
    const char* v = std::getenv("ZV_BENCH_GCODE_MB");
    const int64_t mb = v ? std::atoll(v) : 500;
    return mb > 0 ? mb : 500;
}

// The generated files, removed at the end of the run: half a gigabyte each must not stay behind.
QStringList& generatedPaths()
{
    static QStringList paths;
    return paths;
}

// Square loops of 0.2 mm layers on a 200 mm bed, 40 mm loops, as a slicer writes them.
QString generatedFile(bool twoHeads)
{
    const int64_t target = fileMegabytes() * 1000000;
    const QString path = QDir::temp().filePath(
        QString("zv-bench-gcode-%1-%2.gcode").arg(twoHeads ? "two" : "one").arg(fileMegabytes()));
    if (!generatedPaths().contains(path))
        generatedPaths().append(path);
    if (QFileInfo(path).size() >= target)
        return path;
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return QString();
    std::vector<char> buf(1 << 20);
    std::setvbuf(f, buf.data(), _IOFBF, buf.size());
    int64_t written = std::fprintf(f, "G21\nG90\nM82\nG92 E0\n");
    double e = 0;
    for (int layer = 0; written < target; ++layer) {
        if (twoHeads)
            written += std::fprintf(f, "T%d\n", layer % 2);
        written += std::fprintf(f, "G1 Z%.2f F600\n;TYPE:Perimeter\n", 0.2 * (layer % 1000 + 1));
        for (int loop = 0; loop < 200 && written < target; ++loop) {
            const double s = 20 - (loop % 40) * 0.45;
            written += std::fprintf(f, "G0 X%.3f Y%.3f F6000\n", 100 - s, 100 - s);
            const double cx[4] = {100 + s, 100 + s, 100 - s, 100 - s};
            const double cy[4] = {100 - s, 100 + s, 100 + s, 100 - s};
            for (int c = 0; c < 4; ++c) {
                // Segments of 2 mm along each side, as curved outlines give.
                const double x0 = c == 0 ? 100 - s : cx[c - 1], y0 = c == 0 ? 100 - s : cy[c - 1];
                for (int k = 1; k <= 10; ++k) {
                    e += s * 0.0066;
                    written += std::fprintf(
                        f, "G1 X%.3f Y%.3f E%.5f\n", x0 + (cx[c] - x0) * k / 10, y0 + (cy[c] - y0) * k / 10, e);
                }
            }
        }
    }
    std::fclose(f);
    return path;
}

// The child: one load, then "bytes seconds peak" on standard output.
int childLoad(const QString& path, int threads)
{
    const int64_t before = int64_t(statusKb("VmHWM:")) * 1024;
    GCodeDrawer d("bench");
    d.threadCount = threads;
    QElapsedTimer t;
    t.start();
    d.load(path, [] {});
    const double seconds = double(t.nsecsElapsed()) * 1e-9;
    std::printf("%lld %.6f %lld %lld %d\n", (long long)QFileInfo(path).size(), seconds, (long long)before,
        (long long)statusKb("VmHWM:") * 1024, d.layerCount());
    return 0;
}

void BM_Load(benchmark::State& state)
{
    const bool twoHeads = state.range(1) != 0;
    const int threads = int(state.range(0));
    const QString path = generatedFile(twoHeads);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the generated file");
        return;
    }
    const QString baseline = QString::fromLocal8Bit(qgetenv("ZV_BENCH_GCODE_BASELINE"));
    // One load in a child process: false (and the benchmark skipped) when it failed.
    auto run = [&](const QString& program, double& bytes, double& seconds, double& peak, double& above) {
        QProcess p;
        p.start(program, {"--child-load", path, QString::number(threads)});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            state.SkipWithError("the loading process failed");
            return false;
        }
        const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
        if (v.size() < 4) {
            state.SkipWithError("the loading process said nothing");
            return false;
        }
        bytes = v[0].toDouble();
        seconds = v[1].toDouble();
        peak = v[3].toDouble();
        above = peak - v[2].toDouble() - bytes;
        return true;
    };
    double bytes = 0, seconds = 0, above = 0, peak = 0;
    double baseBytes = 0, baseSeconds = 0, baseAbove = 0, basePeak = 0;
    for (auto _ : state) {
        if (!baseline.isEmpty() && !run(baseline, baseBytes, baseSeconds, basePeak, baseAbove))
            return;
        if (!run(QCoreApplication::applicationFilePath(), bytes, seconds, peak, above))
            return;
        state.SetIterationTime(seconds);
    }
    state.counters["MB/s"] = bytes / seconds / 1e6;
    state.counters["peakMB"] = peak / 1e6;
    state.counters["aboveFileMB"] = above / 1e6;
    if (!baseline.isEmpty()) {
        state.counters["baselineMB/s"] = baseBytes / baseSeconds / 1e6;
        state.counters["baselinePeakMB"] = basePeak / 1e6;
    }
}

BENCHMARK(BM_Load)
    ->ArgNames({"threads", "twoHeads"})
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--child-load") == 0)
        return childLoad(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (qEnvironmentVariableIsEmpty("ZV_BENCH_GCODE_KEEP")) {
        for (const QString& path : generatedPaths())
            QFile::remove(path);
    }
    return 0;
}
