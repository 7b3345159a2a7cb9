#include "common/allocatorsetup.h"

#include <cstdlib>
#include <initializer_list>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool setUpAllocator()
{
#if defined(__GLIBC__)
    for (const char* name : {"GLIBC_TUNABLES", "MALLOC_ARENA_MAX", "MALLOC_ARENA_TEST", "MALLOC_TRIM_THRESHOLD_",
             "MALLOC_MMAP_THRESHOLD_", "MALLOC_TOP_PAD_"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return false;
    }
    // Free memory above 1 MB at the top of an arena goes back to the system. Setting a threshold stops
    // glibc's sliding thresholds, which let a thread's arena keep up to 64 MB of free top after a large
    // block was freed; the mmap threshold is fixed at the sliding one's ceiling, so that blocks below it
    // keep coming from the arenas rather than from fresh, zero-filled pages on every call.
    // A sanitizer's allocator takes the calls and refuses them.
    const bool set = mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1;
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    mallopt(M_ARENA_MAX, allocatorArenaLimit);
    return set;
#else
    return false;
#endif
}
