#pragma once
// Ending a USB print for good (quitting the host, closing a printer's connection, a logout's signal) must not
// leave the printer hot: its print is stopped as Stop stops it (a printer heated by hand with no print gets the
// same heater and fan lines), and the port may close only once the printer has those lines. StopWait follows
// those lines on the GUI thread: it polls every printer given every 100 ms, for at most kWaitMs while any of
// them still holds them back. A printer that still holds them then (a heat-up, a wait for the user) gets them
// past the line it holds (cUSBPrinter::sendLetGoLines): its firmware keeps them and runs them when the wait
// ends. The answer says which printers got their lines so and which could not be sent them at all, and why.
// Nothing waits in here: the answer comes as a signal from a timer.
//
// A process that ends by exit() (the X server gone: Qt's display connection breaks and it exits) runs no event
// loop any more: every USB printer that may be hot then gets its lines straight from the exit handler
// (letGoAtExit, beside cUSBPrinter), written past anything in flight and drained within a bound, and the log
// says so.

#include "host/comm/cusbprinter.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QTimer;

// How a wait ended, "<port>: <why>" per printer that did not simply take its lines.
struct StopOutcome
{
    QStringList sentPast; // got the heater and fan lines past the line it holds
    QStringList notSent; // could not be sent them (a closed or lost link)

    bool allTaken() const { return sentPast.isEmpty() && notSent.isEmpty(); }
    // What a box or the log says: that the lines were sent and take effect when the printer's wait ends, that
    // they could not be sent and the printer may stay hot, or both.
    QString text() const;
};

class StopWait : public QObject
{
    Q_OBJECT
public:
    static constexpr int kWaitMs = 5000;
    static constexpr int kPollMs = 100;

    explicit StopWait(QObject* parent = nullptr);

    // Ends the print of each printer that has one (stopForClose), sends the heater and fan lines to each with
    // no print and a heater on (coolForClose, logged), and waits for the lines of those stops and of every Stop
    // still under way; false, and nothing to wait for, when there are none. A printer deleted meanwhile counts
    // as done.
    bool stopAndWait(const QList<cUSBPrinter*>& printers);
    bool waiting() const;
    void cancel(); // no `finished` for the wait under way

Q_SIGNALS:
    // Every printer took its lines (allTaken), or the wait is over.
    void finished(const StopOutcome& outcome);

private:
    void poll();
    // The printers that hold their lines back get them past the line they hold; false when there were none.
    bool letGo();
    StopOutcome outcome();

    QList<QPointer<cUSBPrinter>> mPrinters;
    QList<QPointer<cUSBPrinter>> mLetGo; // the printers whose lines went past the line they hold
    QStringList mLetGoWhy; // why each of them held them back
    bool mLettingGo = false;
    QTimer* mTimer = nullptr;
    QElapsedTimer mClock;
};
