#include "common/progresspump.h"

#include <QAbstractEventDispatcher>

ProgressPump::ProgressPump(std::function<void()> report_, std::function<bool()> stopRequested, int intervalMs_)
    : report(std::move(report_))
    , stop(std::move(stopRequested))
    , intervalMs(intervalMs_)
    , owner(std::this_thread::get_id())
{
}

bool ProgressPump::tick()
{
    if (report && onOwnThread() && (!sinceReport.isValid() || sinceReport.elapsed() >= intervalMs)) {
        // The interval counts from the report's end: a report that takes longer than the interval (a slow
        // paint) does not take the thread for good. Started before it too, for a report that throws.
        sinceReport.start();
        report();
        sinceReport.start();
    }
    return !stopRequested();
}

void runQueuedEvents()
{
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    for (int round = 0; events && round < 4 && events->processEvents(QEventLoop::AllEvents); ++round) { }
}
