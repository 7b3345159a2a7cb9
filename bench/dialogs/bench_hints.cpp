// The hint files' lookup, asked once for every watched setting when the preview pane falls back to them:
// every key that the shipped general file names, and a key it does not name (both files scanned in full).

#include "common/utils.h"
#include "slicer/previews/HintFiles.h"

#include <benchmark/benchmark.h>

namespace {

QList<QByteArray> shippedKeys()
{
    QList<QByteArray> keys;
    for (const QByteArray& line : resRead("hints.htm").split('\n'))
        if (line.trimmed().startsWith('$'))
            for (const QByteArray& key : line.trimmed().mid(1).split(','))
                keys << key.trimmed();
    return keys;
}

void BM_GetPreviewHintEveryShippedKey(benchmark::State& state)
{
    const QList<QByteArray> keys = shippedKeys();
    for (auto _ : state)
        for (const QByteArray& key : keys)
            benchmark::DoNotOptimize(getPreviewHint(key));
    state.SetItemsProcessed(state.iterations() * keys.size());
}
BENCHMARK(BM_GetPreviewHintEveryShippedKey)->Unit(benchmark::kMicrosecond);

void BM_GetPreviewHintUnknownKey(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(getPreviewHint("NoSuchSetting"));
}
BENCHMARK(BM_GetPreviewHintUnknownKey)->Unit(benchmark::kMicrosecond);

} // namespace
