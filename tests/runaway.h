#pragma once
// A runaway recursion, as a real one crashes: every call takes stack until there is none, and the fault then meets
// the thread with no stack left to run a handler on.

namespace runaway {

// Never set: a recursion that plainly never ended would let the compiler call it a fault of the program.
inline volatile bool deepEnough = false;

// Each call reads its caller's frame and uses its own after the call: the compiler can make it neither a tail call
// nor a loop.
[[gnu::noinline]] inline int recurseDeeper(const volatile char* caller)
{
    volatile char frame[256];
    frame[0] = char(caller[0] + 1);
    frame[sizeof frame - 1] = frame[0];
    if (deepEnough)
        return frame[0];
    return recurseDeeper(frame) + frame[sizeof frame - 1];
}

// Does not come back.
inline int recurseWithoutEnd()
{
    const volatile char start[1] = {0};
    return recurseDeeper(start);
}

} // namespace runaway
