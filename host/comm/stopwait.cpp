/*
 * Stops a set of printers and follows them from one timer until their heater and fan lines are
 * taken or time runs out. stopAndWait collects the printers and starts the timer. poll then works
 * in up to two phases: it waits for the lines to be taken normally, then sends them past the held
 * line for printers still holding them and waits for that write. Either way outcome sorts the
 * printers, cancel empties the shared lists and finished carries the result. The lists hold
 * QPointers, so a printer deleted during the wait reads as null and is skipped.
 */
#include "host/comm/stopwait.h"

#include "host/comm/hostlog.h"

#include <QTimer>

QString StopOutcome::text() const
{
    QStringList parts;
    if (!sentPast.isEmpty()) {
        const bool one = sentPast.size() == 1;
        parts << "The heaters and the fan were sent their off commands without waiting for the printer; they take "
                 "effect when "
                + QString(one ? "its wait ends:\n" : "each printer's wait ends:\n") + sentPast.join('\n')
                + (one ? "\nUntil then the printer stays hot." : "\nUntil then these printers stay hot.");
    }
    if (!notSent.isEmpty()) {
        parts << "The heaters and the fan could not be turned off; the commands were not sent:\n" + notSent.join('\n')
                + (notSent.size() == 1 ? "\nThe printer may stay hot." : "\nThese printers may stay hot.");
    }
    return parts.join('\n');
}

StopWait::StopWait(QObject* parent)
    : QObject(parent)
    , mTimer(new QTimer(this))
{
    mTimer->setObjectName("StopWait");
    mTimer->setInterval(kPollMs);
    connect(mTimer, &QTimer::timeout, this, &StopWait::poll);
}

bool StopWait::stopAndWait(const QList<cUSBPrinter*>& printers)
{
    // A second call replaces the wait under way, whose finished signal is then not sent.
    cancel();
    for (cUSBPrinter* p : printers) {
        // A stop already under way is followed too, even when stopForClose returns false;
        // coolForClose is tried only when neither holds.
        if (p->stopForClose() || p->mStopping) {
            mPrinters << p;
        } else if (p->coolForClose()) {
            // Nobody may be left to watch a printer heated by hand either.
            qCInfo(lcSerial).noquote() << p->portName()
                    + ": heated with no print; the heaters and the fan are sent their off commands before its port "
                      "closes ("
                    + linesText(p->stopHeatLines()) + ")";
            mPrinters << p;
        }
    }
    if (mPrinters.isEmpty())
        return false;
    mClock.start();
    mTimer->start();
    return true;
}

bool StopWait::waiting() const { return mTimer->isActive(); }

void StopWait::cancel()
{
    mTimer->stop();
    mPrinters.clear();
    mLetGo.clear();
    mLetGoWhy.clear();
    mLettingGo = false;
}

bool StopWait::letGo()
{
    for (const QPointer<cUSBPrinter>& p : qAsConst(mPrinters)) {
        if (!p || p->stopLines() != cUSBPrinter::StopLines::Waiting)
            continue;
        const QString why = p->stopNotTakenText();
        if (p->sendLetGoLines()) {
            qCInfo(lcSerial).noquote() << p->portName() + ": the heater and fan lines go past the line it holds (" + why
                    + ")";
            // Appended in step with mLetGoWhy, so that outcome can use one index for both lists.
            mLetGo << p;
            mLetGoWhy << why;
        }
    }
    return !mLetGo.isEmpty();
}

StopOutcome StopWait::outcome()
{
    StopOutcome result;
    for (const QPointer<cUSBPrinter>& p : qAsConst(mPrinters)) {
        if (!p)
            continue;
        const cUSBPrinter::StopLines lines = p->stopLines();
        if (lines == cUSBPrinter::StopLines::Taken)
            continue;
        const int i = mLetGo.indexOf(p);
        // A printer that was let go but whose write is not finished, or whose lines no longer
        // count as waiting, goes to notSent instead.
        if (i >= 0 && lines == cUSBPrinter::StopLines::Waiting && p->letGoWritten())
            result.sentPast << p->portName() + ": " + mLetGoWhy[i];
        else
            result.notSent << p->portName() + ": " + p->stopNotTakenText();
    }
    return result;
}

void StopWait::poll()
{
    if (mLettingGo) {
        // The serial threads write and drain within their own bound; a link that went meanwhile is done too.
        bool writing = false;
        for (const QPointer<cUSBPrinter>& p : qAsConst(mLetGo))
            writing = writing || (p && p->online() && !p->letGoWritten());
        // The clock was restarted when the lines were let go, so this bound counts from then and
        // not from stopAndWait.
        if (writing && mClock.elapsed() < cComThread::kLetGoMs + kWaitMs)
            return;
    } else {
        bool holding = false, untaken = false;
        for (const QPointer<cUSBPrinter>& p : qAsConst(mPrinters)) {
            if (!p)
                continue;
            const cUSBPrinter::StopLines lines = p->stopLines();
            // With one printer Taken and one Waiting both flags are set and polling goes on; with
            // one Taken and one in neither state only untaken is set, and the result goes out at
            // once.
            untaken = untaken || lines != cUSBPrinter::StopLines::Taken;
            holding = holding || lines == cUSBPrinter::StopLines::Waiting;
        }
        // Lines lost with a closed link never come; lines a printer holds back may still go out.
        if (untaken && holding && mClock.elapsed() < kWaitMs)
            return;
        if (untaken && holding && letGo()) {
            mLettingGo = true;
            mClock.restart();
            return;
        }
    }
    // The result is built before cancel empties the lists it reads. The signal goes last, so a
    // slot may start a new wait without it being cleared here.
    const StopOutcome result = outcome();
    cancel();
    Q_EMIT finished(result);
}
