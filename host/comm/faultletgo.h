#pragma once
// What a fault handler sends the USB printers, made ready before any fault. A crash may meet a thread that holds
// any lock, the allocator's own among them, so the handler takes no lock, allocates nothing and calls no Qt: it
// reads a fixed table of slots, one per printer link, that the links and their printers keep current with atomics
// and fixed buffers, stops the serial threads' writes with a flag, and writes each hot printer's lines straight to
// its port's descriptor.
//
// A slot's writers: the serial thread sets the descriptor and the heat wait in flight, and raises the heat as its
// lines go out; the GUI thread sets the text and raises or lowers the heat by the printer's own check. The
// handler only reads.

#include <QByteArray>

#include <atomic>
#include <cstddef>

class LetGoSlot
{
public:
    // The port's descriptor; -1 while it is closed. Serial thread.
    void setPortFd(int fd) { mFd = fd; }
    // The main line in flight holds the printer in a heat wait (M109, M190), which M108 ends before the lines go
    // out. Serial thread.
    void setHeatWait(bool held) { mHeatWait = held; }
    // The printer may be hot: a program line or a line that sets a heater above 0 went out, or its own check
    // says so.
    void raiseHot();
    // The printer's own check found it cold (no print, no stop under way, no heater on): lowered unless something
    // raised it since hotTicket was read, so that a heater line going out meanwhile is never lost. GUI thread.
    unsigned hotTicket() const { return mHot; }
    void lowerHot(unsigned ticket);
    bool hot() const { return (mHot & 1u) != 0; }
    bool heatWait() const { return mHeatWait; }
    // The heater and fan lines and the port's name the handler's sentence shows; either is cut at its buffer's
    // size. Nothing is written when both are as set before. GUI thread only.
    void setText(const QByteArray& lines, const QByteArray& portName);

private:
    friend struct LetGoTable;
    friend LetGoSlot& claimLetGoSlot();
    friend void releaseLetGoSlot(LetGoSlot& slot);
    friend void letGoOnFault(int writeMs);
    static constexpr size_t kLinesBytes = 64;
    static constexpr size_t kPortBytes = 192;
    struct Text
    {
        char lines[kLinesBytes];
        char port[kPortBytes];
        size_t linesSize;
        size_t portSize;
    };

    std::atomic<bool> mUsed {false};
    std::atomic<int> mFd {-1};
    std::atomic<bool> mHeatWait {false};
    // Bit 0: hot; the rest counts the raises.
    std::atomic<unsigned> mHot {0};
    // Two texts: the writer fills the one not in use, then switches, so a handler that interrupts it, on its own
    // thread or another, reads a whole one. mTextWrites counts the switches: a read that saw it change may
    // have met the writer in its buffer and is read again.
    Text mText[2] {};
    std::atomic<int> mTextIndex {0};
    std::atomic<unsigned> mTextWrites {0};
};

// A slot of the table, from a link's creation to its end; the table is fixed, and a link beyond it gets a slot
// the handler does not read (a warning says so).
LetGoSlot& claimLetGoSlot();
void releaseLetGoSlot(LetGoSlot& slot);

// A serial thread's step on its port (a write, a flush, a close) runs as a PortStep: false when a fault has
// stopped the writes. The handler lets steps under way end (within kStepsEndMs) before it writes, so a program
// line can never follow its lines, and no descriptor it writes to is closed under it.
class PortStep
{
public:
    PortStep();
    ~PortStep();
    PortStep(const PortStep&) = delete;
    PortStep& operator=(const PortStep&) = delete;
    explicit operator bool() const { return mAllowed; }

    static constexpr int kStepsEndMs = 100;

private:
    bool mAllowed;
};

// The fault handler's part, async-signal-safe: stops every serial thread's writes, then writes to each printer
// that may be hot a line end (ending a line the crash cut), M108 when it holds a heat wait, and its heater and fan
// lines; each written within writeMs, then all drained within writeMs. A sentence per printer goes to stderr.
void letGoOnFault(int writeMs);
// For the alarm that ends a letGoOnFault held after all (a port whose write waits for good), async-signal-safe and
// writing with write() alone: the sentence that it may stay hot, for each printer whose lines the handler had not
// all sent and whose sentence it had not told.
void tellNotSentOnFault();
