#pragma once
// The measuring side of the performance tables: named sections timed into numbered lists. It is switched
// off: the perf* entry points are called at their fixed points and do nothing. GUI thread only.

#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QVector>

struct PerfData
{
    QString name;
    QElapsedTimer timer; // invalid while not running
    bool running = false;
    float time = 0; // accumulated milliseconds
    int count = 0; // number of starts
    int index = -1; // order of first use within its list

    void begin();
    void end();
};

extern QString _perfTitle;
extern QVector<QMap<QString, PerfData>> _perfLists;

PerfData& _perfFindAdd(int list, const QString& name);
void perfReset(const QString& name);
void perfBegin(const QString& name);
void perfEnd(const QString& name);
void perfMakeReport();
void perfShowReport();
