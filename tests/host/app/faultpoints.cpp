#include "tests/host/app/faultpoints.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZV_WRAPPED_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZV_WRAPPED_ALLOCATOR 0
#endif
#endif
#ifndef ZV_WRAPPED_ALLOCATOR
#define ZV_WRAPPED_ALLOCATOR 1
#endif

namespace {

std::atomic<bool> armed {false};
std::atomic<pid_t> faultingThread {0};
std::atomic<int> faultSignal {0};
pthread_mutex_t allocatorLock = PTHREAD_MUTEX_INITIALIZER;

// Every allocation passes the lock once a fault is armed; the faulting thread keeps it.
void passAllocatorLock()
{
    if (!armed.load(std::memory_order_acquire))
        return;
    ::pthread_mutex_lock(&allocatorLock);
    if (faultpoints::currentThread() == faultingThread) {
        faultpoints::markFault();
        ::raise(faultSignal);
    }
    ::pthread_mutex_unlock(&allocatorLock);
}

} // namespace

#if ZV_WRAPPED_ALLOCATOR
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);

void* malloc(size_t size)
{
    passAllocatorLock();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    passAllocatorLock();
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size)
{
    passAllocatorLock();
    return __libc_realloc(p, size);
}

void free(void* p)
{
    passAllocatorLock();
    __libc_free(p);
}
}
#endif

namespace faultpoints {

bool allocationFaultsAvailable() { return ZV_WRAPPED_ALLOCATOR != 0; }

void faultAtNextAllocation(pid_t thread, int signal)
{
    faultingThread = thread;
    faultSignal = signal;
    armed.store(true, std::memory_order_release);
}

pid_t currentThread() { return pid_t(::syscall(SYS_gettid)); }

pid_t threadNamed(const char* name)
{
    const QString tasks = "/proc/" + QString::number(::getpid()) + "/task";
    for (const QString& id : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + "/" + id + "/comm");
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            return pid_t(id.toInt());
    }
    return 0;
}

void faultThread(pid_t thread, int signal) { ::syscall(SYS_tgkill, ::getpid(), thread, signal); }

void markFault()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long ms = (unsigned long long)now.tv_sec * 1000 + (unsigned long long)now.tv_nsec / 1000000;
    char text[48] = "fault at ";
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + ms % 10);
        ms /= 10;
    } while (ms > 0);
    size_t size = 9;
    while (n > 0)
        text[size++] = digits[--n];
    text[size++] = '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text, size);
}

} // namespace faultpoints
