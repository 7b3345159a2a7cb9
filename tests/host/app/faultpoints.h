#pragma once
// Faults that meet the host where a real crash meets it, for the host as a child process: inside an allocation
// whose lock is held, or in a given thread. This test program wraps the allocator (malloc, calloc, realloc and
// free forward to glibc's own) with a lock that every allocation passes once a fault is armed; the faulting
// thread raises its signal holding that lock, as glibc's arena lock is held when it finds its heap damaged. Any
// allocation of any thread then waits for good, the fault handler's own included: a handler that allocates holds
// the process until its alarm.
//
// Not in sanitizer builds, whose runtime owns the allocator: allocationFaultsAvailable() is false there.

#include <sys/types.h>

namespace faultpoints {

bool allocationFaultsAvailable();
// The thread of that system id raises the signal at its next allocation, inside the allocator's lock.
void faultAtNextAllocation(pid_t thread, int signal);
// The calling thread's system id.
pid_t currentThread();
// The first thread of this process whose name is `name` (Qt names a thread after its class); 0 when none.
pid_t threadNamed(const char* name);
// Sends the signal to that thread alone.
void faultThread(pid_t thread, int signal);
// Writes "fault at <monotonic ms>\n" to stdout with write() alone, for the parent's measure of what followed.
void markFault();

} // namespace faultpoints
