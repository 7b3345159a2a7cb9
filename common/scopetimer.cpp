/*
 * Measures from construction to the report, which the destructor makes if nobody asked for one
 * earlier.
 */
#include "common/scopetimer.h"

#include "common/utils.h"

ScopeTimer::ScopeTimer(const QByteArray& name)
    : name(name)
{
    timer.start();
}

ScopeTimer::~ScopeTimer()
{
    if (!reported)
        report();
}

void ScopeTimer::report()
{
    if (reported)
        raiseError("Timer(" + QString::fromUtf8(name) + ") already reported.");
    // Set before logging, so the destructor stays silent.
    reported = true;
    qdMultiline(QString::fromUtf8(name) + " time: " + QString::number(timer.nsecsElapsed()));
}
