// Loading large binary STL files: triangles per second and the peak memory of the process.

#include "common/utils.h"
#include "slicer/model/Faces.h"
#include "slicer/model/meshimport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstring>
#include <random>

namespace {

// A binary STL of n random triangles in a 200 mm cube.
QByteArray generatedStl(int n)
{
    QByteArray b = QByteArray("generated").leftJustified(80, ' ');
    const quint32 count = quint32(n); // little-endian on x86-64
    b.append(reinterpret_cast<const char*>(&count), 4);
    b.append(QByteArray(50 * n, '\0'));
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(0, 200);
    char* rec = b.data() + 84;
    for (int i = 0; i < n; ++i, rec += 50) {
        float v[12] = {0, 0, 1};
        for (int k = 3; k < 12; ++k)
            v[k] = u(rng);
        std::memcpy(rec, v, 48);
    }
    return b;
}

double peakMiB()
{
    rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0; // kilobytes on Linux
}

const QByteArray& millionTriangles()
{
    static const QByteArray data = generatedStl(1000000);
    return data;
}

void BM_ImportBinarySTL(benchmark::State& state)
{
    const QByteArray& data = millionTriangles();
    for (auto _ : state) {
        Faces m;
        importSTL(m, data);
        benchmark::DoNotOptimize(m.faces.constData());
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
    state.counters["triangles/s"] = benchmark::Counter(double(state.iterations()) * 1e6, benchmark::Counter::kIsRate);
    state.counters["peak MiB"] = peakMiB();
}
BENCHMARK(BM_ImportBinarySTL)->Unit(benchmark::kMillisecond);

// The whole road of opening a model: reading the file, the faces, centring and the orientation test.
void BM_ImportFileSTL(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/million.stl";
    fileWrite(path, millionTriangles());
    for (auto _ : state) {
        Faces m;
        m.importFile(path, true);
        benchmark::DoNotOptimize(m.faces.constData());
    }
    state.counters["triangles/s"] = benchmark::Counter(double(state.iterations()) * 1e6, benchmark::Counter::kIsRate);
    state.counters["peak MiB"] = peakMiB();
}
BENCHMARK(BM_ImportFileSTL)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
