#pragma once

#include <cstddef>

// Asks the system to back the whole 2 MiB pages inside [p, p + bytes) with huge pages. Worth it for a large
// buffer that is about to be written from its start: each 4 KiB page first touched costs a fault, and on a
// virtual machine a fault costs about as much as writing the page. Call it before the first write; the
// partial pages at either end stay ordinary. A system without huge pages ignores the advice.
void adviseHugePages(void* p, size_t bytes);

// Below this size a buffer gains nothing worth a system call.
constexpr size_t kHugePageAdviceMinBytes = size_t(4) << 20;
