#include "host/comm/faultletgo.h"

#include "host/comm/cSerialPort.h"
#include "host/comm/hostlog.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <poll.h>
#include <time.h>
#include <unistd.h>

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free
        && std::atomic<unsigned>::is_always_lock_free,
    "the fault handler reads these without a lock");

namespace {

// More links than a desk holds printers; the table is static, so nothing is allocated for it at any time.
constexpr int kSlots = 32;

std::atomic<bool> writesStopped {false};
std::atomic<int> stepsUnderWay {0};

size_t copyCut(char* to, size_t room, const QByteArray& from)
{
    const size_t n = std::min(room, size_t(from.size()));
    std::memcpy(to, from.constData(), n);
    return n;
}

// A sentence put together in a fixed buffer; whatever does not fit is left out.
struct Sentence
{
    char text[512];
    size_t size = 0;

    void add(const char* bytes, size_t n)
    {
        n = std::min(n, sizeof text - size);
        std::memcpy(text + size, bytes, n);
        size += n;
    }
    void add(const char* literal) { add(literal, std::strlen(literal)); }
    // The lines as one line: "M104 S0; M140 S0; M107".
    void addLines(const char* lines, size_t n)
    {
        while (n > 0 && lines[n - 1] == '\n')
            --n;
        for (size_t i = 0; i < n; ++i) {
            if (lines[i] == '\n')
                add("; ");
            else
                add(lines + i, 1);
        }
    }
};

void tellStderr(const Sentence& s)
{
    // A stderr that nobody reads must not hold the handler.
    pollfd room {STDERR_FILENO, POLLOUT, 0};
    if (::poll(&room, 1, 100) <= 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, s.text, s.size);
}

} // namespace

struct LetGoTable
{
    static LetGoSlot slots[kSlots];
    // The slot of a link beyond the table: written as any, read by no handler.
    static LetGoSlot unlisted;

    // What the handler found and did for each slot. Static, so a handler's small stack need not hold it, and with
    // no constructor, so that nothing runs on its first use.
    struct Sent
    {
        bool tried; // the printer may be hot
        int fd;
        bool written;
        bool heatWait;
        LetGoSlot::Text text;
    };
    static Sent sent[kSlots];

    // A whole text of the slot, copied; false when the writer kept switching under the copy.
    static bool readText(const LetGoSlot& slot, LetGoSlot::Text& text)
    {
        for (int attempt = 0; attempt < 4; ++attempt) {
            const unsigned writes = slot.mTextWrites.load();
            std::memcpy(&text, &slot.mText[slot.mTextIndex.load()], sizeof text);
            // The copy is done before the count is read again.
            std::atomic_thread_fence(std::memory_order_acquire);
            if (slot.mTextWrites.load() == writes)
                return true;
        }
        return false;
    }
};

LetGoSlot LetGoTable::slots[kSlots];
LetGoSlot LetGoTable::unlisted;
LetGoTable::Sent LetGoTable::sent[kSlots];

void LetGoSlot::raiseHot()
{
    // The count first: a lowering that read the slot before this raise then fails.
    mHot += 2u;
    mHot |= 1u;
}

void LetGoSlot::lowerHot(unsigned ticket) { mHot.compare_exchange_strong(ticket, ticket & ~1u); }

void LetGoSlot::setText(const QByteArray& lines, const QByteArray& portName)
{
    const Text& now = mText[mTextIndex];
    if (QByteArray::fromRawData(now.lines, int(now.linesSize)) == lines.left(int(kLinesBytes))
        && QByteArray::fromRawData(now.port, int(now.portSize)) == portName.left(int(kPortBytes)))
        return;
    const int next = 1 - mTextIndex;
    Text& text = mText[next];
    text.linesSize = copyCut(text.lines, kLinesBytes, lines);
    text.portSize = copyCut(text.port, kPortBytes, portName);
    mTextIndex = next;
    ++mTextWrites;
}

LetGoSlot& claimLetGoSlot()
{
    for (LetGoSlot& slot : LetGoTable::slots) {
        bool used = false;
        if (slot.mUsed.compare_exchange_strong(used, true))
            return slot;
    }
    qCWarning(lcSerial) << "more than" << kSlots << "printer links: a crash of the host may leave the newest hot";
    return LetGoTable::unlisted;
}

void releaseLetGoSlot(LetGoSlot& slot)
{
    slot.mFd = -1;
    slot.mHeatWait = false;
    slot.mHot = 0;
    slot.setText({}, {});
    slot.mUsed = false;
}

PortStep::PortStep()
{
    // Counted before the flag is read, and the handler sets the flag before it counts: either this step sees
    // the flag, or the handler sees this step.
    ++stepsUnderWay;
    mAllowed = !writesStopped;
}

PortStep::~PortStep() { --stepsUnderWay; }

void letGoOnFault(int writeMs)
{
    writesStopped = true;
    // A step under way ends in a moment, unless the fault met its thread inside it.
    for (int waited = 0; stepsUnderWay > 0 && waited < PortStep::kStepsEndMs; ++waited)
        ::poll(nullptr, 0, 1);

    for (int i = 0; i < kSlots; ++i) {
        const LetGoSlot& slot = LetGoTable::slots[i];
        LetGoTable::Sent& s = LetGoTable::sent[i];
        s.tried = slot.mUsed && slot.hot() && LetGoTable::readText(slot, s.text) && s.text.linesSize > 0;
        if (!s.tried)
            continue;
        s.fd = slot.mFd;
        s.heatWait = slot.mHeatWait;
        // The line end first: a line the crash cut would swallow the first of these lines.
        char bytes[1 + 5 + LetGoSlot::kLinesBytes];
        size_t n = 0;
        bytes[n++] = '\n';
        if (s.heatWait) {
            std::memcpy(bytes + n, "M108\n", 5);
            n += 5;
        }
        std::memcpy(bytes + n, s.text.lines, s.text.linesSize);
        n += s.text.linesSize;
        s.written = s.fd >= 0 && writeWithin(s.fd, bytes, n, writeMs);
    }
    // Drained together: a device that takes nothing costs the one bound, however many printers there are.
    timespec start {};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (LetGoTable::Sent& s : LetGoTable::sent) {
        if (!s.tried || !s.written)
            continue;
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long elapsedMs = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        s.written = drainOutput(s.fd, int(std::max<long>(0, writeMs - elapsedMs)));
    }

    for (const LetGoTable::Sent& s : LetGoTable::sent) {
        if (!s.tried)
            continue;
        Sentence line;
        line.add(s.text.port, s.text.portSize);
        line.add(": the host is ending; the heaters and the fan ");
        line.add(s.written ? "were sent their off commands without waiting for answers ("
                           : "could not be sent their off commands (");
        if (s.heatWait)
            line.add("M108; ");
        line.addLines(s.text.lines, s.text.linesSize);
        line.add(s.written ? "); they take effect once the printer has done the line it holds.\n"
                           : "). The printer may stay hot.\n");
        tellStderr(line);
    }
}
