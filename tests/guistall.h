#pragma once
// How long the GUI thread kept the window from answering while something ran on it: a fine timer's longest
// lateness. The timer fires only when the thread runs its events, so a gap between two timeouts beyond the
// interval is time in which no click, key or paint could have been handled either.

#include "tests/machinespeed.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The longest hold a window test allows: half a second on the machine the bounds were set on, as much longer as
// this machine is slower (a hold of seconds fails everywhere).
inline qint64 allowedStallMs() { return machinespeed::boundMs(500); }

class GuiStallMeter
{
public:
    explicit GuiStallMeter(int intervalMs = 10)
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(intervalMs);
        QObject::connect(&timer, &QTimer::timeout, [this] { mark(); });
    }
    void start()
    {
        // The machine's speed is timed before the work, not in the middle of it.
        machinespeed::slowness();
        longest = 0;
        longestEnd = 0;
        ticks = 0;
        clock.start();
        last = 0;
        timer.start();
    }
    // The stretch up to now counts too: stop it on the GUI thread right after the work returned.
    void stop()
    {
        mark();
        timer.stop();
    }
    qint64 longestStallMs() const { return longest; }
    qint64 longestStallEndMs() const { return longestEnd; } // since start()
    int tickCount() const { return ticks; }
    qint64 elapsedMs() const { return clock.elapsed(); }

private:
    void mark()
    {
        const qint64 now = clock.elapsed();
        if (now - last - timer.interval() > longest) {
            longest = now - last - timer.interval();
            longestEnd = now;
        }
        last = now;
        ++ticks;
    }

    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    qint64 longestEnd = 0;
    int ticks = 0;
};
