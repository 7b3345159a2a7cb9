// Streaming a program to a printer that acknowledges at once: the serial thread sends at most one line per
// 10 ms cycle, so this measures how close it comes to that ceiling. And the line reader on a large
// generated program, in MB/s.

#include "common/strnum.h"
#include "host/comm/ccomthread.h"
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <random>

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
    for (auto _ : state) {
        const int before = int(emu.lines().size());
        printer.setProgram(program);
        printer.prgPlayPause();
        // The start command and the program's lines.
        emu.waitForLines(before + lines + 1 + 4 + lines / 500, 60000);
        sent += int(emu.lines().size()) - before;
        waitFor([&] { return printer.playState() == 0; });
    }
    state.counters["lines_per_s"] = benchmark::Counter(sent, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LinkStream)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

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
