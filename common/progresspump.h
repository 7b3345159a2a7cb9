#pragma once
// Long work on the GUI thread keeps its window answering by reporting by the clock, not per item: each phase
// ticks the pump every few items, as it would test for a cancel, and the pump runs the report (a round of the
// window's events) once the interval has passed since the last one. Only the thread that made the pump
// reports; the same tick on the other threads of a parallel loop is a clock-free no-op, so a loop body does
// not ask which thread it runs on. The stop test, when given, is how the same ticks tell the work to stop.

#include <QElapsedTimer>

#include <cstddef>
#include <functional>
#include <thread>

class ProgressPump
{
public:
    static constexpr int kIntervalMs = 50;

    // report runs on this thread only; both may be empty.
    explicit ProgressPump(std::function<void()> report = {}, std::function<bool()> stopRequested = {},
        int intervalMs = kIntervalMs);

    // Every few items, on any thread of the work: reports on the pump's own thread once the interval has
    // passed (the first tick reports at once). False once the work is to stop (also on the other threads).
    bool tick();
    // tick() on every 4096th item (i counting from 0), for loops whose items take well under a microsecond.
    bool tickEvery(size_t i) { return (i & 4095) != 0 || tick(); }
    // True once the work is to stop; no report.
    bool stopRequested() const { return stop && stop(); }
    // A report made some other way (a redraw of the work's own): the interval starts again.
    void reported() { sinceReport.start(); }
    bool onOwnThread() const { return std::this_thread::get_id() == owner; }

private:
    std::function<void()> report;
    std::function<bool()> stop;
    const int intervalMs;
    const std::thread::id owner;
    QElapsedTimer sinceReport; // invalid until the first report
};

// Runs the events queued on this thread up to now, input included, and returns once a round finds none (a few
// rounds at most): input of the window system reaches the queue in two steps, read from the display and then
// handed to the windows. So input made before the call is read before it returns.
void runQueuedEvents();
