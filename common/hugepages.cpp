#include "common/hugepages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

uintptr_t roundedDown(uintptr_t v) { return v & ~(uintptr_t(kHugePageBytes) - 1); }
uintptr_t roundedUp(uintptr_t v) { return roundedDown(v + kHugePageBytes - 1); }

} // namespace

void* allocateHugePageable(size_t bytes)
{
    if (bytes == 0 || bytes > SIZE_MAX / 2)
        return nullptr;
    const size_t size = roundedUp(bytes);
    // Mapped with a huge page of slack, then cut to an aligned start: the kernel places a huge page only
    // where the region covers an aligned 2 MiB.
    void* raw = ::mmap(nullptr, size + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = roundedUp(begin);
    if (aligned > begin)
        ::munmap(raw, aligned - begin);
    const size_t tail = kHugePageBytes - (aligned - begin);
    if (tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    // A kernel without huge pages ignores the advice.
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void releaseHugePageable(void* p, size_t bytes)
{
    if (p)
        ::munmap(p, roundedUp(bytes));
}

void adviseHugePages(void* p, size_t bytes)
{
    const uintptr_t begin = roundedUp(uintptr_t(p));
    const uintptr_t end = roundedDown(uintptr_t(p) + bytes);
    if (p && end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
