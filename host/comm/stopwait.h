#pragma once
// Ending a USB print for good (quitting the host, closing a printer's connection, a logout's signal) must not
// leave the printer hot: its print is stopped as Stop stops it, and the port may close only once the printer
// has taken the heater and fan lines. StopWait follows those lines on the GUI thread: it polls every printer
// given every 100 ms, for at most kWaitMs while any of them still holds them back, then says which printers
// did not take them and why. Nothing waits in here: the answer comes as a signal from a timer.

#include "host/comm/cusbprinter.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QTimer;

class StopWait : public QObject
{
    Q_OBJECT
public:
    static constexpr int kWaitMs = 5000;
    static constexpr int kPollMs = 100;

    explicit StopWait(QObject* parent = nullptr);

    // Ends the print of each printer that has one (stopForClose) and waits for the lines of those stops and
    // of every Stop still under way; false, and nothing to wait for, when there are none. A printer deleted
    // meanwhile counts as done.
    bool stopAndWait(const QList<cUSBPrinter*>& printers);
    bool waiting() const;
    void cancel(); // no `finished` for the wait under way

    // "The heaters and the fan could not be turned off; the commands were not sent:", a line per printer, and
    // that it may stay hot: what a box or the log says when `finished` named printers.
    static QString notTakenText(const QStringList& notTaken);

Q_SIGNALS:
    // Every printer took its lines (an empty list), or the wait is over: "<port>: <why>" per printer that did not.
    void finished(const QStringList& notTaken);

private:
    void poll();

    QList<QPointer<cUSBPrinter>> mPrinters;
    QTimer* mTimer = nullptr;
    QElapsedTimer mClock;
};
