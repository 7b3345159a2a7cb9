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

    enum Stage : int {
        kNotHot, // or not read yet
        kRead, // the other fields of Sent are set, and stay so
        kWritten, // not drained yet
        kSent, // written and drained
        kNotSent,
    };
    // What the handler found and did for each slot. Static, so a handler's small stack need not hold it, and with
    // no constructor, so that nothing runs on its first use.
    struct Sent
    {
        int fd;
        bool heatWait;
        LetGoSlot::Text text;
        // Read by an alarm that may interrupt the handler, on its thread or another.
        std::atomic<int> stage;
        std::atomic<bool> told; // the printer's sentence is taken, by the handler or its alarm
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

namespace {

// One sentence per printer, whoever tells it first: the handler, or its alarm that ends it.
void tell(LetGoTable::Sent& s, bool sent)
{
    if (s.told.exchange(true))
        return;
    Sentence line;
    line.add(s.text.port, s.text.portSize);
    line.add(": the host is ending; the heaters and the fan ");
    line.add(
        sent ? "were sent their off commands without waiting for answers (" : "could not be sent their off commands (");
    if (s.heatWait)
        line.add("M108; ");
    line.addLines(s.text.lines, s.text.linesSize);
    line.add(
        sent ? "); they take effect once the printer has done the line it holds.\n" : "). The printer may stay hot.\n");
    tellStderr(line);
}

} // namespace

void letGoOnFault(int writeMs)
{
    writesStopped = true;
    // A step under way ends in a moment, unless the fault met its thread inside it.
    for (int waited = 0; stepsUnderWay > 0 && waited < PortStep::kStepsEndMs; ++waited)
        ::poll(nullptr, 0, 1);

    // Every printer is read before any is written to: an alarm that ends a handler held at one port then knows
    // those it never reached.
    for (int i = 0; i < kSlots; ++i) {
        const LetGoSlot& slot = LetGoTable::slots[i];
        LetGoTable::Sent& s = LetGoTable::sent[i];
        if (!(slot.mUsed && slot.hot() && LetGoTable::readText(slot, s.text) && s.text.linesSize > 0))
            continue;
        s.fd = slot.mFd;
        s.heatWait = slot.mHeatWait;
        s.stage = LetGoTable::kRead;
    }
    for (LetGoTable::Sent& s : LetGoTable::sent) {
        if (s.stage != LetGoTable::kRead)
            continue;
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
        s.stage = s.fd >= 0 && writeWithin(s.fd, bytes, n, writeMs) ? LetGoTable::kWritten : LetGoTable::kNotSent;
    }
    // Drained together: a device that takes nothing costs the one bound, however many printers there are.
    timespec start {};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (LetGoTable::Sent& s : LetGoTable::sent) {
        if (s.stage != LetGoTable::kWritten)
            continue;
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long elapsedMs = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        s.stage
            = drainOutput(s.fd, int(std::max<long>(0, writeMs - elapsedMs))) ? LetGoTable::kSent : LetGoTable::kNotSent;
    }

    for (LetGoTable::Sent& s : LetGoTable::sent) {
        if (s.stage != LetGoTable::kNotHot)
            tell(s, s.stage == LetGoTable::kSent);
    }
}

void tellNotSentOnFault()
{
    for (LetGoTable::Sent& s : LetGoTable::sent) {
        const int stage = s.stage;
        if (stage != LetGoTable::kNotHot && stage != LetGoTable::kSent)
            tell(s, false);
    }
}
