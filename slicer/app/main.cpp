// Zyvane, the slicer.
#include "common/allocatorsetup.h"
#include "slicer/app/Startup.h"

// Ahead of the static objects: the worker pool starts its threads while they are made, and the allocator
// limits arenas only when set up before the first thread allocates.
[[gnu::constructor(101)]] static void setUpAllocatorFirst() { setUpAllocator(); }

int main(int argc, char** argv) { return zyvaneMain(argc, argv); }
