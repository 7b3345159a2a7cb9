/*
 * Passes three process signals to Qt code as single bytes through a non-blocking socket pair in
 * file-wide state, because a signal handler may call only async-signal-safe functions such as
 * write().
 */
#include "host/app/termsignals.h"

#include "host/app/applog.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};

// [0] written by the handler, [1] read on the GUI thread; -1 while no instance is installed.
int pipeEnds[2] = {-1, -1};

void onSignal(int signal)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full socket already holds a signal that will be read: this one may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &number, 1);
    errno = saved;
}

} // namespace

TermSignals::TermSignals(QObject* parent)
    : QObject(parent)
{
    // A second instance stops here without a notifier, so its destructor leaves the first one's
    // handlers and descriptors alone.
    if (pipeEnds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0) {
        qCWarning(lcApp) << "signal handlers not installed";
        return;
    }
    ::fcntl(pipeEnds[0], F_SETFL, ::fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(pipeEnds[1], F_SETFL, ::fcntl(pipeEnds[1], F_GETFL) | O_NONBLOCK);
    mNotifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &TermSignals::readSignals);
    struct sigaction action
    {
    };
    // Handlers go in last, once the pair and its reader exist.
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &action, &mPrevious[i]);
}

TermSignals::~TermSignals()
{
    if (!mNotifier)
        return;
    // Handlers are put back before the ends close, or onSignal could write to a closed descriptor.
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &mPrevious[i], nullptr);
    delete mNotifier;
    for (int& end : pipeEnds) {
        ::close(end);
        end = -1;
    }
}

void TermSignals::readSignals()
{
    unsigned char number = 0;
    // One activation may cover several signals; the non-blocking read ends the loop once the
    // socket is empty.
    while (::read(pipeEnds[1], &number, 1) == 1)
        Q_EMIT received(number);
}
