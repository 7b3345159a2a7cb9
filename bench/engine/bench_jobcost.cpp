// What one slicing job costs as a user meets it: the zvslice driver run in its own process on the three
// speed shapes (bench/engine/speedshapes.h) at 1 and 8 threads. Each run reports its wall time, its CPU time
// (user + system, all threads) and its peak resident memory, read from the child's resource usage, so
// that neither the benchmark's own memory nor earlier runs count. On a shared machine compare the CPU
// times: they move far less than wall times with what else runs. With ZV_JOBCOST_DIR set, the meshes and
// the G-code stay in that folder (one file per shape and thread count), to compare outputs across builds.

#include "bench/engine/speedshapes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

QDir workDir()
{
    const QByteArray kept = qgetenv("ZV_JOBCOST_DIR");
    if (!kept.isEmpty() && QDir().mkpath(QString::fromLocal8Bit(kept)))
        return QDir(QString::fromLocal8Bit(kept));
    return QDir(tempDir().isValid() ? tempDir().path() : QString());
}

// The shape's STL in the work folder, written once per benchmark run.
QString meshFile(const std::string& name, const std::function<TestMesh()>& make)
{
    static std::map<std::string, QString> written;
    auto it = written.find(name);
    if (it != written.end())
        return it->second;
    const QString path = workDir().filePath(QString::fromStdString(name) + ".stl");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(make().stl());
    return written[name] = path;
}

struct ChildCost
{
    bool ok = false;
    double wall = 0, cpu = 0; // s
    double peakMB = 0;
};

ChildCost runZvslice(const QStringList& args)
{
    std::vector<QByteArray> bytes {QByteArray(ZVSLICE_PATH)};
    for (const QString& a : args)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    ChildCost c;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, ZVSLICE_PATH, nullptr, nullptr, argv.data(), environ) != 0)
        return c;
    int status = 0;
    rusage use {};
    if (wait4(pid, &status, 0, &use) != pid)
        return c;
    c.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    c.cpu = seconds(use.ru_utime) + seconds(use.ru_stime);
    c.peakMB = double(use.ru_maxrss) / 1024; // kB on Linux
    c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return c;
}

// One job per iteration: the driver with the profile over the model arguments, its G-code kept as name.
void sliceJob(benchmark::State& state, const std::string& name, const QStringList& models, const SlicerParams& params)
{
    const int threads = int(state.range(0));
    const QString profile = workDir().filePath(QString::fromStdString(name) + ".zvsp");
    {
        QFile f(profile);
        if (f.open(QIODevice::WriteOnly))
            f.write(params.toJsonBytes());
    }
    const QString out = workDir().filePath(QString("%1-j%2.gcode").arg(QString::fromStdString(name)).arg(threads));
    ChildCost total;
    int runs = 0;
    for (auto _ : state) {
        const ChildCost c
            = runZvslice(QStringList {"-q", "-j", QString::number(threads), "-p", profile, "-o", out} + models);
        if (!c.ok) {
            state.SkipWithError("zvslice failed");
            return;
        }
        state.SetIterationTime(c.wall);
        total.wall += c.wall;
        total.cpu += c.cpu;
        total.peakMB = std::max(total.peakMB, c.peakMB);
        ++runs;
    }
    state.counters["threads"] = threads;
    state.counters["wall_s"] = total.wall / runs;
    state.counters["cpu_s"] = total.cpu / runs;
    state.counters["peak_MB"] = total.peakMB;
}

bool haveWorkDir(benchmark::State& state)
{
    if (workDir().path().isEmpty() || !workDir().exists()) {
        state.SkipWithError("no work folder");
        return false;
    }
    return true;
}

void sliceShape(benchmark::State& state, const std::string& name, const std::function<TestMesh()>& make)
{
    if (haveWorkDir(state))
        sliceJob(state, name, {meshFile(name, make)}, speedshapes::profile());
}

// Two heads in Dual Extruder Mode with variable layer height: the gear on head 1, the sphere on head 2, each head's
// job steered by the other's surfaces too.
void BM_TwoHeadsVariable(benchmark::State& state)
{
    if (!haveWorkDir(state))
        return;
    SlicerParams params = speedshapes::profile();
    params.VLHEnabled = true;
    params.VLHResolution = 8;
    params.VLHMinLayerHeight = 0.05f;
    sliceJob(state, "twoHeadsVariable",
        {"--dual-mode", "0", "--head", "0", meshFile("gear", speedshapes::gear), "--head", "1",
            meshFile("sphere", speedshapes::sphere)},
        params);
}

void BM_HoleBlock(benchmark::State& state) { sliceShape(state, "holeBlock", speedshapes::holeBlock); }
void BM_TwistedGear(benchmark::State& state) { sliceShape(state, "gear", speedshapes::gear); }
void BM_MillionSphere(benchmark::State& state) { sliceShape(state, "sphere", speedshapes::sphere); }

// One run of each job at 1 and 8 threads, timed by the child's own clock.
void jobRuns(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Arg(8)->ArgName("threads")->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
}

BENCHMARK(BM_HoleBlock)->Apply(jobRuns);
BENCHMARK(BM_TwistedGear)->Apply(jobRuns);
BENCHMARK(BM_TwoHeadsVariable)->Apply(jobRuns);
BENCHMARK(BM_MillionSphere)->Apply(jobRuns);

} // namespace
