/*
 * Gives the calling thread an alternate signal stack in its own memory mapping, unless it already
 * has one. The class undoes this in its destructor, while the process-wide function drops the
 * pointer and leaves the mapping in place.
 */
#include "common/signalstack.h"

#include <algorithm>
#include <csignal>
#include <sys/mman.h>
#include <unistd.h>

namespace {

size_t pageBytes() { return size_t(::sysconf(_SC_PAGESIZE)); }

bool hasSignalStack()
{
    stack_t now {};
    return ::sigaltstack(nullptr, &now) == 0 && (now.ss_flags & SS_DISABLE) == 0;
}

// The mapping, its guard page first, with the rest registered as the calling thread's signal stack; null when
// either step failed.
void* mapSignalStack(size_t& mappingBytes)
{
    const size_t page = pageBytes();
    // Rounded up to whole pages: with 4096-byte pages, 65537 bytes would take 17.
    const size_t stackBytes = (ThreadSignalStack::bytes() + page - 1) / page * page;
    mappingBytes = page + stackBytes;
    void* mapping
        = ::mmap(nullptr, mappingBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    stack_t stack {};
    // Stacks grow downwards on the usual platforms, so the guard page lies at the low end.
    stack.ss_sp = static_cast<char*>(mapping) + page;
    stack.ss_size = stackBytes;
    if (::mprotect(mapping, page, PROT_NONE) != 0 || ::sigaltstack(&stack, nullptr) != 0) {
        ::munmap(mapping, mappingBytes);
        return nullptr;
    }
    return mapping;
}

} // namespace

size_t ThreadSignalStack::bytes() { return std::max<size_t>(SIGSTKSZ, 64 * 1024); }

ThreadSignalStack::ThreadSignalStack()
{
    if (!hasSignalStack())
        mMapping = mapSignalStack(mMappingBytes);
}

ThreadSignalStack::~ThreadSignalStack()
{
    if (!mMapping)
        return;
    stack_t now {};
    if (::sigaltstack(nullptr, &now) != 0)
        return;
    // Switches the signal stack off only if it is still this object's; one registered since by
    // other code stays active.
    if ((now.ss_flags & SS_DISABLE) == 0 && now.ss_sp == static_cast<char*>(mMapping) + pageBytes()) {
        stack_t off {};
        off.ss_flags = SS_DISABLE;
        // Refused while a handler runs on it.
        if (::sigaltstack(&off, nullptr) != 0)
            return;
    }
    ::munmap(mMapping, mMappingBytes);
}

void keepSignalStackForProcess()
{
    size_t mappingBytes = 0;
    if (!hasSignalStack())
        mapSignalStack(mappingBytes);
}
