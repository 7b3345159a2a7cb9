/*
 * A background thread polls the master side of the terminal and feeds each read to handle(), which
 * sorts the bytes into lines, frames and pass-through data, then sends the collected replies
 * through writeAll(). mMutex guards the record and the script settings, so tests can read and
 * change them from their own thread; mWriteMutex keeps writes whole and stops the terminal from
 * closing under one. Where both are needed, mWriteMutex is taken first; handle() releases mMutex
 * before it writes.
 */
#include "tests/host/comm/ptyprinter.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

PtyPrinter::PtyPrinter()
{
    if (openTerminal())
        mThread = std::thread([this] { loop(); });
}

PtyPrinter::~PtyPrinter() { hangUp(); }

qint64 PtyPrinter::monotonicMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // 12 s and 345678901 ns give 12345; the fraction of a millisecond is cut off.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool PtyPrinter::openTerminal()
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return false;
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        ::close(master);
        return false;
    }
    const QString path = QString::fromLocal8Bit(ptsname(master));
    const int slave = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio {};
    if (slave >= 0 && tcgetattr(slave, &tio) == 0) {
        // No echo and no line-end translation: the bytes arrive as the host wrote them.
        cfmakeraw(&tio);
        tcsetattr(slave, TCSANOW, &tio);
    }
    // Non-blocking, so a host that does not read makes write() return EAGAIN instead of blocking
    // inside it; writeAll() then waits and retries.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    std::lock_guard<std::mutex> lock(mMutex);
    mMaster = master;
    mSlave = slave;
    mPath = path;
    return true;
}

void PtyPrinter::closeTerminal()
{
    // Callers hold mWriteMutex as well, so no write is under way on the descriptors closed here.
    // mPath keeps its value.
    std::lock_guard<std::mutex> lock(mMutex);
    if (mSlave >= 0)
        ::close(mSlave);
    if (mMaster >= 0)
        ::close(mMaster);
    mSlave = mMaster = -1;
}

QString PtyPrinter::path() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPath;
}

void PtyPrinter::dropLinkAt(int lineIndex, int keepBytes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDropsDue.push_back({lineIndex, keepBytes});
}

// Only raises a flag, which loop() acts on at its next pass. With no lock and no join, a module
// running on the emulator's thread can call it.
void PtyPrinter::cutLink() { mCut = true; }

void PtyPrinter::setModule(std::function<QByteArray(const QByteArray&)> module)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mModule = std::move(module);
}

bool PtyPrinter::passingThrough() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPassing;
}

// Off also silences the frame acknowledgement, and lines that arrive meanwhile do not use up the
// skipAcks() count.
void PtyPrinter::setAutoAck(bool on)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mAutoAck = on;
}

void PtyPrinter::skipAcks(int n)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSkip = n;
}

// The responder runs with mMutex held, so it must not call back into methods that lock it, such as
// lines() or send a new script; it should only compute its answer.
void PtyPrinter::setResponder(std::function<QByteArray(const QByteArray&)> responder)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mResponder = std::move(responder);
}

void PtyPrinter::send(const QByteArray& bytes) { writeAll(bytes); }

void PtyPrinter::sendPieces(const QList<QByteArray>& pieces, int gapMs)
{
    for (const QByteArray& piece : pieces) {
        writeAll(piece);
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    }
}

// The thread is joined before the descriptors close, so loop() cannot poll a closed one. A second
// call, as from the destructor, finds nothing to join or close. Must not run on the emulator's
// thread, which would join itself.
void PtyPrinter::hangUp()
{
    mStop = true;
    if (mThread.joinable())
        mThread.join();
    std::lock_guard<std::mutex> lock(mWriteMutex);
    if (mMaster >= 0)
        mHungUp = true;
    closeTerminal();
}

int PtyPrinter::hostDescriptor() const
{
    int master, slave;
    QByteArray target;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        master = mMaster;
        slave = mSlave;
        target = mPath.toLocal8Bit();
    }
    // Each entry links to what its descriptor has open, so the host's is the one that leads to the
    // terminal's path and is not the emulator's own slave.
    for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System)) {
        const int n = fd.fileName().toInt();
        if (n != slave && n != master && fd.symLinkTarget().toLocal8Bit() == target)
            return n;
    }
    return -1;
}

bool PtyPrinter::breakHostWrites()
{
    const int host = hostDescriptor();
    const int readOnly = ::open(path().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    // dup2 puts the read-only opening under the host's own descriptor number, so the host goes on
    // using that number without noticing the change.
    const bool done = host >= 0 && readOnly >= 0 && ::dup2(readOnly, host) == host;
    if (readOnly >= 0)
        ::close(readOnly);
    return done;
}

std::vector<PtyPrinter::Line> PtyPrinter::lines() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
}

QList<QByteArray> PtyPrinter::lineTexts() const
{
    QList<QByteArray> out;
    for (const Line& l : lines())
        out << l.text;
    return out;
}

QList<QByteArray> PtyPrinter::frames() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFrames;
}

// n counts the whole record since creation, not lines after the call, so it returns at once if
// they are already in.
bool PtyPrinter::waitForLines(int n, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(mMutex);
    return mArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return int(mLines.size()) >= n; });
}

void PtyPrinter::waitQuiet(int quietMs, int timeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        const size_t before = mLines.size();
        // Each new line restarts the quiet period: with quietMs 50, a line after 30 ms moves the
        // earliest return to 80 ms. The deadline caps it. Frames do not count as activity.
        const auto until = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(quietMs));
        mArrived.wait_until(lock, until, [&] { return mLines.size() != before; });
        if (mLines.size() == before || std::chrono::steady_clock::now() >= deadline)
            return;
    }
}

void PtyPrinter::writeAll(const QByteArray& bytes)
{
    std::lock_guard<std::mutex> lock(mWriteMutex);
    const char* p = bytes.constData();
    int left = bytes.size();
    // After a hang-up mMaster is -1 and the bytes are dropped silently.
    while (left > 0 && mMaster >= 0) {
        const ssize_t n = ::write(mMaster, p, size_t(left));
        if (n > 0) {
            p += n;
            left -= int(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd pfd {mMaster, POLLOUT, 0};
            ::poll(&pfd, 1, 5);
        }
    }
}

void PtyPrinter::loop()
{
    char buf[4096];
    while (!mStop) {
        if (mCut) {
            std::lock_guard<std::mutex> lock(mWriteMutex);
            closeTerminal();
            mHungUp = true;
            return;
        }
        pollfd pfd {mMaster, POLLIN, 0};
        // The 5 ms timeout bounds how long a stop or cut request waits to be seen.
        if (::poll(&pfd, 1, 5) <= 0 || !(pfd.revents & POLLIN))
            continue;
        const ssize_t n = ::read(mMaster, buf, sizeof buf);
        if (n > 0)
            handle(buf, int(n));
    }
}

void PtyPrinter::handle(const char* data, int n)
{
    static const QByteArray kPassStart = "-: redirect on", kPassEnd = "FINISHEDWIFIUP\n";
    QByteArray replies;
    QByteArray passed; // for the module
    std::function<QByteArray(const QByteArray&)> module;
    bool drop = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        module = mModule;
        for (int i = 0; i < n && !drop; ++i) {
            const char c = data[i];
            if (mPassing) {
                passed += c;
                // A sliding window as long as the end marker, kept in a member so that a marker
                // split over two reads is still found.
                mPassTail = (mPassTail + c).right(kPassEnd.size());
                if (mPassTail != kPassEnd)
                    continue;
                // The printer takes the line back: it is recorded and answered as any line, and is not the module's.
                passed.chop(std::min(passed.size(), kPassEnd.size()));
                mPassing = false;
                mPassTail.clear();
                // c is the marker's line feed here, so with the text restored the code below
                // completes it as an ordinary line.
                mPartial = kPassEnd.left(kPassEnd.size() - 1);
            }
            // With {2, 3} queued and two lines recorded, "G1 X3" drops at the "X", once "G1 " is
            // held; a shorter line drops at its line feed. The index must match exactly, so drops
            // need ascending indices.
            if (!mInFrame && c != '@' && !mDropsDue.empty() && int(mLines.size()) == mDropsDue.front().first
                && (c == '\n' || mPartial.size() >= mDropsDue.front().second)) {
                // The link goes in the middle of this line: the printer never has it whole.
                mDropsDue.erase(mDropsDue.begin());
                mPartial.clear();
                drop = true;
            } else if (c == '@') {
                // mPartial is left alone: a line interrupted by a frame continues after it.
                mInFrame = true;
                mFrame.clear();
            } else if (c == '#' && mInFrame) {
                mInFrame = false;
                mFrames << mFrame;
                if (mAutoAck)
                    replies += "@ok\n#";
            } else if (mInFrame) {
                mFrame += c;
            } else if (c == '\n') {
                // mAcks is taken before this line's own answer is counted.
                mLines.push_back({mPartial, mAcks, monotonicMs()});
                const QByteArray line = mPartial;
                mPartial.clear();
                if (line == kPassStart && module)
                    mPassing = true;
                if (!mAutoAck)
                    continue;
                if (mSkip > 0) {
                    --mSkip;
                    continue;
                }
                const QByteArray reply = mResponder ? mResponder(line) : QByteArray("ok\n");
                // Any non-empty answer counts as an acknowledgement, whatever its text.
                if (!reply.isEmpty()) {
                    // Counted before the write: the host cannot send its next line before reading it.
                    ++mAcks;
                    replies += reply;
                }
            } else {
                mPartial += c;
            }
        }
    }
    mArrived.notify_all();
    // Called without mMutex, so a module may use the emulator's locking methods.
    if (!passed.isEmpty())
        replies += module(passed);
    if (!replies.isEmpty())
        writeAll(replies);
    if (drop) {
        // Held across both steps, so a concurrent send() reaches the old or the new terminal,
        // never a gap between. mDrops rises last, when path() is already the new one.
        std::lock_guard<std::mutex> lock(mWriteMutex);
        closeTerminal();
        openTerminal();
        ++mDrops;
    }
}
