#pragma once
// A thread's own stack for its signal handlers, so that a handler installed with SA_ONSTACK still runs when the
// thread's stack is used up, as a runaway recursion leaves it: the kernel has nowhere else to put the handler's
// frame and ends the process at once. A new thread starts without one, so every thread that may fault sets up its
// own.

#include <cstddef>

// For a thread that ends before the process (a worker, a pool task): the stack lives from the construction to the
// destruction, both on that thread. A thread that has a signal stack already keeps it, and this does nothing.
class ThreadSignalStack
{
public:
    ThreadSignalStack();
    // The kernel forgets the stack before it is freed; one a handler still runs on is kept.
    ~ThreadSignalStack();
    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

    // Room for the handler's frames and the kernel's signal frame, which holds the vector registers (several KiB
    // on the widest): max(SIGSTKSZ, 64 KiB), below it a guard page that a handler outgrowing it faults on.
    static size_t bytes();

private:
    void* mMapping = nullptr; // the guard page and the stack; null when this did nothing
    size_t mMappingBytes = 0;
};

// For a thread that ends only with the process (the GUI thread): its stack is never freed, since exit() may run on
// another thread, which cannot make the kernel forget this one's. Nothing when the thread has one already.
void keepSignalStackForProcess();
