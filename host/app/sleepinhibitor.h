#pragma once
// Keeps the computer from idle sleep while a print runs: a logind inhibitor lock ("idle:sleep", mode
// "block") taken over D-Bus and held as the file descriptor logind hands back; closing it releases the lock.
//
// Without a bus or without logind the lock cannot be had: that is logged once and every later hold() is a
// no-op, so a machine without them costs one failed call, not one per step. GUI thread only.

#include <QDBusConnection>
#include <QString>

class SleepInhibitor
{
public:
    explicit SleepInhibitor(QDBusConnection bus = QDBusConnection::systemBus());
    ~SleepInhibitor(); // releases
    SleepInhibitor(const SleepInhibitor&) = delete;
    SleepInhibitor& operator=(const SleepInhibitor&) = delete;

    bool hold(); // true when the lock is held afterwards
    void release();
    bool held() const { return mFd >= 0; }
    bool unavailable() const { return mUnavailable; }
    QString lastError() const { return mError; }

private:
    QDBusConnection mBus;
    int mFd = -1;
    bool mUnavailable = false;
    QString mError;
};
