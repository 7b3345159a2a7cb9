/*
 * Keeps the computer from idling or sleeping through a logind inhibitor lock, which lasts as long
 * as its file descriptor stays open. hold() asks for the lock over the bus and keeps the
 * descriptor in mFd; release(), which the destructor also calls, closes it. A failed request
 * leaves its reason in mError.
 */
#include "host/app/sleepinhibitor.h"

#include "host/app/applog.h"

#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDebug>

#include <unistd.h>

namespace {

// A logind that does not answer must not freeze the window for the bus's default 25 s.
constexpr int kCallTimeoutMs = 2000;

} // namespace

SleepInhibitor::SleepInhibitor(QDBusConnection bus)
    : mBus(std::move(bus))
{
}

SleepInhibitor::~SleepInhibitor() { release(); }

bool SleepInhibitor::hold()
{
    if (held())
        return true;
    if (mUnavailable)
        return false;
    if (!mBus.isConnected()) {
        mError = "no system bus";
    } else {
        QDBusMessage call = QDBusMessage::createMethodCall(
            "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "Inhibit");
        call << QString("idle:sleep") << QString("Pellund") << QString("A print is running") << QString("block");
        const QDBusMessage reply = mBus.call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            const auto fd = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().first());
            // The message's descriptor closes with the message: keep a duplicate of our own.
            if (fd.isValid())
                mFd = ::dup(fd.fileDescriptor());
            if (held())
                return true;
            mError = "no lock in logind's answer";
        } else {
            mError = reply.errorName() + ": " + reply.errorMessage();
        }
    }
    // One failure is remembered, so later calls return false at once instead of blocking up to 2 s
    // each; release() does not clear it.
    mUnavailable = true;
    qCInfo(lcApp).noquote() << "keep-awake unavailable:" << mError;
    return false;
}

void SleepInhibitor::release()
{
    // A repeated release, such as the destructor's after an explicit one, must not close a
    // descriptor number since reused elsewhere.
    if (mFd < 0)
        return;
    ::close(mFd);
    mFd = -1;
}
