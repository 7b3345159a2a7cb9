#pragma once
// Large buffers of our own in transparent huge pages. On a virtual machine the first write to every fresh
// 4 KiB page costs a fault of many microseconds; a 2 MiB page takes one fault for 512 of them. Where the
// system offers huge pages only on request (madvise mode), these buffers ask; elsewhere they are plain
// zeroed memory.

#include <cstddef>

constexpr size_t kHugePageBytes = size_t(2) << 20;

// bytes (rounded up to whole huge pages) of zeroed memory aligned to a huge page, or nullptr when the
// system refuses. Pages stay unused until written.
void* allocateHugePageable(size_t bytes);
// Gives back a buffer of allocateHugePageable with the byte count it was asked for.
void releaseHugePageable(void* p, size_t bytes);

// For a buffer allocated elsewhere (a vector's, say) that is about to be written from its start: asks for
// huge pages for the whole 2 MiB pages inside [p, p + bytes). Call it before the first write; the partial
// pages at either end stay ordinary.
void adviseHugePages(void* p, size_t bytes);

// Below this size a buffer gains nothing worth a system call.
constexpr size_t kHugePageAdviceMinBytes = size_t(4) << 20;
