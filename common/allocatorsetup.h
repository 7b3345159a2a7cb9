#pragma once
// The C library allocator's set-up for the slicing programs. Call it before any thread starts, i.e. ahead
// of the static objects (a constructor function of priority 101): a thread's first allocation picks its
// arena, and the limit holds only for arenas made after it is set.

// Caps the allocator arenas at allocatorArenaLimit and fixes its trim and mmap thresholds. A setting from
// the environment (GLIBC_TUNABLES or a MALLOC_* variable) wins: then nothing is changed. Does nothing
// outside glibc. Returns whether it changed the set-up.
bool setUpAllocator();

// Arenas the slicing programs allocate from. glibc gives every thread its own arena, and an arena keeps
// its high-water mark in scattered free pages: with eight slicing threads the process held about 90 MB
// more than its live heap, against 23 MB on one thread. Three arenas keep peak memory at eight threads
// within 1.2x the one-thread peak; two cost 10-15 % more CPU in lock waits.
constexpr int allocatorArenaLimit = 3;
