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
    // Setting either threshold stops the sliding ones; both are set to where those would end up. A
    // sanitizer's allocator takes the calls and refuses them.
    const bool set = mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1;
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    return set;
#else
    return false;
#endif
}
