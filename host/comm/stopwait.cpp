#include "host/comm/stopwait.h"

#include <QTimer>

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
    mPrinters.clear();
    for (cUSBPrinter* p : printers)
        if (p->stopForClose() || p->mStopping)
            mPrinters << p;
    if (mPrinters.isEmpty()) {
        mTimer->stop();
        return false;
    }
    mClock.start();
    mTimer->start();
    return true;
}

bool StopWait::waiting() const { return mTimer->isActive(); }

void StopWait::cancel()
{
    mTimer->stop();
    mPrinters.clear();
}

QString StopWait::notTakenText(const QStringList& notTaken)
{
    return "The heaters and the fan could not be turned off; the commands were not sent:\n" + notTaken.join('\n')
        + (notTaken.size() == 1 ? "\nThe printer may stay hot." : "\nThese printers may stay hot.");
}

void StopWait::poll()
{
    QStringList notTaken;
    bool holding = false;
    for (const QPointer<cUSBPrinter>& p : qAsConst(mPrinters)) {
        if (!p)
            continue;
        const cUSBPrinter::StopLines lines = p->stopLines();
        if (lines == cUSBPrinter::StopLines::Taken)
            continue;
        holding = holding || lines == cUSBPrinter::StopLines::Waiting;
        notTaken << p->portName() + ": " + p->stopNotTakenText();
    }
    // Lines lost with a closed link never come; lines a printer holds back may still go out.
    if (!notTaken.isEmpty() && holding && mClock.elapsed() < kWaitMs)
        return;
    cancel();
    Q_EMIT finished(notTaken);
}
