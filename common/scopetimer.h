#pragma once
// A named stopwatch for long operations: it reports its elapsed time to the debug log once, either when
// asked or when it goes out of scope. A second explicit report is an internal error, so that a timer
// accidentally shared by two operations shows up instead of logging a meaningless time.

#include <QByteArray>
#include <QElapsedTimer>

class ScopeTimer
{
public:
    explicit ScopeTimer(const QByteArray& name); // starts timing
    ~ScopeTimer(); // reports unless already reported
    ScopeTimer(const ScopeTimer&) = delete;
    ScopeTimer& operator=(const ScopeTimer&) = delete;

    // Logs name + " time: " + elapsed nanoseconds; a second call raises "Timer(" + name + ") already
    // reported.".
    void report();

    QElapsedTimer timer;
    QByteArray name;
    bool reported = false;
};
