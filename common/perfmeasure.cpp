/*
 * Accumulates the running time of named sections: _perfFindAdd finds or creates the entry, and its
 * begin and end bracket one measured run, while the perf* entry points have empty bodies.
 */
#include "common/perfmeasure.h"

#include "common/commonlog.h"

QString _perfTitle;
QVector<QMap<QString, PerfData>> _perfLists;

void PerfData::begin()
{
    if (running) {
        qCDebug(lcCommon).noquote() << QString("perfBegin() '%1' is already running.").arg(name);
        return;
    }
    running = true;
    ++count;
    timer.start();
}

void PerfData::end()
{
    if (!running)
        return;
    time += float(double(timer.nsecsElapsed()) * 1e-6);
    running = false;
    timer.invalidate();
}

PerfData& _perfFindAdd(int list, const QString& name)
{
    QMap<QString, PerfData>& map = _perfLists[list];
    PerfData& d = map[name];
    d.name = name;
    // The new entry is already in the map, so the size less one numbers it: the third name gets 2.
    if (d.index < 0)
        d.index = map.size() - 1;
    return d;
}

void perfReset(const QString&) { }
void perfBegin(const QString&) { }
void perfEnd(const QString&) { }
void perfMakeReport() { }
void perfShowReport() { }
