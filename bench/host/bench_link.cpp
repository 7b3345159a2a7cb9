// Streaming a program to a printer that acknowledges at once: one line in flight at a time, so the pace is
// the round trip of each line and its "ok". Reading a reply line of many megabytes without a line end (it is
// dropped). And the line reader on a large generated program, in MB/s. Peak memory is the high-water mark of
// the resident set during the run, above what was resident before it.

#include "bench/peakmemory.h"
#include "common/strnum.h"
#include "host/comm/ccomthread.h"
#include "host/comm/gcodeline.h"
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <thread>

namespace {

// The link's debug lines (one per answer) would drown the report.
const bool kQuiet = [] {
    QLoggingCategory::setFilterRules("*.debug=false");
    return true;
}();

QByteArray generatedProgram(int lines)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(0, 200);
    QByteArray out;
    out.reserve(lines * 32);
    out += "; generated\nG21\nG90\nM83\n";
    for (int i = 0; i < lines; ++i) {
        if (i % 500 == 0) {
            out += "G1 Z";
            appendFloat3(out, 0.2f * float(i / 500 + 1));
            out += " F600 ; layer\n";
        }
        out += "G1 X";
        appendFloat3(out, coord(rng));
        out += " Y";
        appendFloat3(out, coord(rng));
        out += " E0.04321\n";
    }
    return out;
}

void BM_LinkStream(benchmark::State& state)
{
    const int lines = int(state.range(0));
    PtyPrinter emu;
    LinkedPrinter printer;
    if (!emu.valid() || !connectPrinter(printer, emu.path())) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    const QByteArray program = generatedProgram(lines);
    int sent = 0;
    long peakKb = 0;
    for (auto _ : state) {
        const int before = int(emu.lines().size());
        const long resident = statusKb("VmRSS:");
        resetPeak();
        printer.setProgram(program);
        printer.prgPlayPause();
        // The start command, the three set-up lines, a Z line every 500 moves and the moves.
        emu.waitForLines(before + 1 + 3 + (lines + 499) / 500 + lines, 3600000);
        sent += int(emu.lines().size()) - before;
        waitFor([&] { return printer.playState() == tPlayState::Stopped; });
        peakKb = std::max(peakKb, statusKb("VmHWM:") - resident);
        // Nobody reads the transcript here; a printer's status step would.
        printer.mLink.mMainRx.clear();
    }
    state.counters["lines_per_s"] = benchmark::Counter(sent, benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = double(peakKb) / 1024;
}
BENCHMARK(BM_LinkStream)->Arg(200)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A printer answers a line with megabytes of noise and no line end, then the line's "ok": the time until the
// link has read it all and counted the "ok", and the memory that cost.
void BM_ReadLongLine(benchmark::State& state)
{
    const int megabytes = int(state.range(0));
    PtyPrinter emu;
    LinkedPrinter printer;
    if (!emu.valid() || !connectPrinter(printer, emu.path())) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    const QByteArray flood = QByteArray(megabytes << 20, 'x') + "\nok\n";
    emu.setAutoAck(false);
    long peakKb = 0;
    for (auto _ : state) {
        printer.sendCmd("M105");
        waitFor([&] { return printer.mLink.mMainPending == 1; });
        const long resident = statusKb("VmRSS:");
        resetPeak();
        std::thread sender([&] { emu.send(flood); });
        waitFor([&] { return printer.mLink.mMainPending == 0; }, 3600000);
        sender.join();
        peakKb = std::max(peakKb, statusKb("VmHWM:") - resident);
        printer.mLink.mMainRx.clear();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * flood.size());
    state.counters["peak_MiB"] = double(peakKb) / 1024;
}
BENCHMARK(BM_ReadLongLine)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_FetchGCodeLine(benchmark::State& state)
{
    const QByteArray program = generatedProgram(2000000); // about 60 MB
    int64_t commands = 0;
    for (auto _ : state) {
        const char* cursor = program.constData();
        int lineNo = 0;
        while (!fetchGCodeLine(cursor, &lineNo).isEmpty())
            ++commands;
        benchmark::DoNotOptimize(lineNo);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * program.size());
    state.counters["commands"] = double(commands) / double(state.iterations());
}
BENCHMARK(BM_FetchGCodeLine)->Unit(benchmark::kMillisecond);

} // namespace
