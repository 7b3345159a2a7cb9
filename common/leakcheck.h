#pragma once
// Leak checking of address-sanitizer builds, run early on purpose.
//
// A process that used OpenGL through Mesa unloads the driver at exit before the leak checker runs: what only
// the driver's static data held then reads as leaked, from an unknown module. Checking while the driver is
// still loaded (and its worker threads idle) reports only real leaks. Does nothing in other builds.

#if defined(__SANITIZE_ADDRESS__)
#define ZV_ASAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_ASAN_BUILD 1
#endif
#endif
#ifdef ZV_ASAN_BUILD
#include <sanitizer/lsan_interface.h>
#endif

// Runs the leak check now; later allocations are no longer checked.
inline void checkLeaksWhileDriversLoaded()
{
#ifdef ZV_ASAN_BUILD
    __lsan_do_leak_check();
#endif
}
