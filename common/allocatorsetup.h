#pragma once
// The C library allocator's set-up for the slicing programs. Call it before any thread starts, i.e. ahead
// of the static objects (a constructor function of priority 101): the first large blocks are placed by the
// thresholds in force when they are made.

// Fixes the allocator's mmap threshold at 32 MB and its trim threshold at 64 MB, the ceilings that glibc's
// sliding thresholds climb to anyway once a few large blocks were freed: from the start of a job, blocks
// below 32 MB come from the arenas rather than from fresh, zero-filled pages on every call, and a thread's
// arena keeps its free top for the next layer instead of giving it back and faulting it in again. Every
// thread keeps an arena of its own (glibc's default): capping them at three made slicing on eight threads
// 1.4-1.7 times slower for at most a tenth less peak memory.
//
// A setting from the environment (GLIBC_TUNABLES or a MALLOC_* variable) wins: then nothing is changed.
// Does nothing outside glibc. Returns whether it changed the set-up.
bool setUpAllocator();
