#pragma once
// Faults that meet the host where a real crash meets it, for the host as a child process: inside an allocation
// whose lock is held, or in a given thread. This test program wraps the allocator (malloc, calloc, realloc and
// free forward to glibc's own) with a lock that every allocation passes once a fault is armed; the faulting
// thread raises its signal holding that lock, as glibc's arena lock is held when it finds its heap damaged. Any
// allocation of any thread then waits for good, the fault handler's own included: a handler that allocates holds
// the process until its alarm. A second fault can follow while the handler is at work, and a printer's terminal
// can take nothing for a while, so that the second fault meets the handler at its write.
//
// Not in sanitizer builds, whose runtime owns the allocator: allocationFaultsAvailable() is false there.

#include <sys/types.h>

namespace faultpoints {

bool allocationFaultsAvailable();
// The thread of that system id raises the signal at its next allocation, inside the allocator's lock.
void faultAtNextAllocation(pid_t thread, int signal);
// The thread of that system id recurses without end at its next allocation, inside the allocator's lock, as a
// runaway recursion does: the fault meets it with no stack left to run a handler on.
void overflowAtNextAllocation(pid_t thread);
// The calling thread's system id.
pid_t currentThread();
// The first thread of this process whose name is `name` (Qt names a thread after its class); 0 when none.
pid_t threadNamed(const char* name);
// Sends the signal to that thread alone.
void faultThread(pid_t thread, int signal);
// Writes "fault at <monotonic ms>\n" to stdout with write() alone, for the parent's measure of what followed.
void markFault();

// Whether that thread of the process runs its handler of the signal now: it blocks the signal, as a handler does,
// and takes the alarm (a thread that blocks every signal does not: GLib's threads, and any thread for a moment
// while it starts another). Read with system calls alone, so a thread may ask while another holds the allocator.
bool inHandler(pid_t process, pid_t thread, int signal);
// How many threads of the process run their handler of the signal now.
int threadsInHandler(pid_t process, int signal);
// The terminal at that path takes nothing more from its writers, as a printer that takes no byte for a while, or
// takes again; system calls alone.
void holdOutput(const char* terminal, bool held);
// The terminal at that path takes nothing more, and this process's descriptors on it wait in their writes for
// good, as the writers of a device whose driver holds them.
void holdWritersForGood(const char* terminal);
// A second fault while a fault handler is at work: starts a thread that, once the thread `first` runs its handler
// of firstSignal, sends secondSignal to the thread `second`, and then lets the terminal heldTerminal (when not
// null) take its writers' bytes again once `second` runs its handler too. System calls alone after it has started.
void faultAgain(pid_t first, int firstSignal, pid_t second, int secondSignal, const char* heldTerminal);

} // namespace faultpoints
