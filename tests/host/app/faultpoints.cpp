/*
 * Makes a chosen thread fault at a chosen moment, and tells from /proc when it has reached its
 * signal handler. The allocator is replaced by one that passes a shared lock once a fault is
 * armed, so the faulting thread keeps every other allocating thread waiting. What may run while
 * that lock is held works with fixed buffers and plain system calls. The terminal's output can be
 * stopped as well, and a second fault sent while the first is being handled.
 */
#include "tests/host/app/faultpoints.h"
#include "tests/runaway.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <termios.h>
#include <thread>
#include <time.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizers bring their own allocator, which these wrappers would displace.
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

// Stored last with release and loaded with acquire, so a thread that sees it true also sees the
// thread, signal and overflow choice.
std::atomic<bool> armed {false};
std::atomic<pid_t> faultingThread {0};
std::atomic<int> faultSignal {0};
std::atomic<bool> overflows {false};
// Initialised statically because allocations can come before any constructor has run.
pthread_mutex_t allocatorLock = PTHREAD_MUTEX_INITIALIZER;

// Every allocation passes the lock once a fault is armed; the faulting thread keeps it.
void passAllocatorLock()
{
    if (!armed.load(std::memory_order_acquire))
        return;
    ::pthread_mutex_lock(&allocatorLock);
    // The mutex is not recursive: an allocation by this thread from here on, in its signal handler
    // too, waits for itself.
    if (faultpoints::currentThread() == faultingThread) {
        faultpoints::markFault();
        if (overflows)
            runaway::recurseWithoutEnd();
        ::raise(faultSignal);
    }
    ::pthread_mutex_unlock(&allocatorLock);
}

// Text put together in a fixed buffer, for threads that may not allocate; whatever does not fit is left out.
template <size_t N> struct FixedText
{
    // Zero-filled, and the last byte is never written, so the text is always terminated.
    char text[N] {};
    size_t size = 0;

    void add(const char* literal)
    {
        for (; *literal != '\0' && size + 1 < N; ++literal)
            text[size++] = *literal;
    }
    void add(unsigned long long n)
    {
        char digits[24];
        int count = 0;
        // Digits come out last first (305 gives 5, 0, 3) and are copied back in reverse; the do
        // loop makes 0 one digit.
        do {
            digits[count++] = char('0' + n % 10);
            n /= 10;
        } while (n > 0);
        while (count > 0 && size + 1 < N)
            text[size++] = digits[--count];
    }
};

QStringList threadIds(pid_t process)
{
    return QDir("/proc/" + QString::number(process) + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// Every millisecond until the condition holds, for 10 s at most: only a freeze takes that long.
template <class Condition> void waitUntil(Condition condition)
{
    for (int waited = 0; !condition() && waited < 10000; ++waited) {
        timespec ms {0, 1000000};
        ::nanosleep(&ms, nullptr);
    }
}

} // namespace

#if ZV_WRAPPED_ALLOCATOR
extern "C" {
// The C library's own entry points; calling malloc from its replacement would recurse.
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

void overflowAtNextAllocation(pid_t thread)
{
    overflows = true;
    faultAtNextAllocation(thread, SIGSEGV);
}

pid_t currentThread() { return pid_t(::syscall(SYS_gettid)); }

// The kernel keeps 15 characters of a thread's name, so a longer one finds nothing and gives 0.
pid_t threadNamed(const char* name)
{
    const QString tasks = "/proc/" + QString::number(::getpid()) + "/task";
    for (const QString& id : threadIds(::getpid())) {
        QFile comm(tasks + "/" + id + "/comm");
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            return pid_t(id.toInt());
    }
    return 0;
}

// Aimed at one thread; a signal to the process could be taken by any thread that does not block
// it.
void faultThread(pid_t thread, int signal) { ::syscall(SYS_tgkill, ::getpid(), thread, signal); }

void markFault()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    FixedText<48> line;
    line.add("fault at ");
    // Milliseconds of the monotonic clock: 12 s and 345678901 ns give 12345.
    line.add((unsigned long long)now.tv_sec * 1000 + (unsigned long long)now.tv_nsec / 1000000);
    line.add("\n");
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line.text, line.size);
}

// A handler runs with its own signal blocked; SIGALRM must be open, which rules out a thread that
// blocks everything. For SIGSEGV (11) the mask 0x400 gives true, 0x2400 (SIGALRM, 14, too) false.
bool inHandler(pid_t process, pid_t thread, int signal)
{
    FixedText<64> path;
    path.add("/proc/");
    path.add((unsigned long long)process);
    path.add("/task/");
    path.add((unsigned long long)thread);
    path.add("/status");
    const int fd = ::open(path.text, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char status[4096];
    size_t size = 0;
    ssize_t n = 0;
    while (size + 1 < sizeof status && (n = ::read(fd, status + size, sizeof status - 1 - size)) > 0)
        size += size_t(n);
    ::close(fd);
    status[size] = '\0';
    const char* line = std::strstr(status, "\nSigBlk:");
    if (!line)
        return false;
    // Eight characters skip the newline, the name and the colon; strtoull passes over the tab.
    const unsigned long long blocked = std::strtoull(line + 8, nullptr, 16);
    auto blocks = [blocked](int s) { return ((blocked >> (s - 1)) & 1u) != 0; };
    return blocks(signal) && !blocks(SIGALRM);
}

// Listing the threads allocates, so this must not be called where the allocator is held.
int threadsInHandler(pid_t process, int signal)
{
    int n = 0;
    for (const QString& id : threadIds(process))
        n += int(inHandler(process, pid_t(id.toInt()), signal));
    return n;
}

void holdOutput(const char* terminal, bool held)
{
    // The terminal's own flow: its writers get no room until it is let go, whoever holds it open.
    const int fd = ::open(terminal, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    ::tcflow(fd, held ? TCOOFF : TCOON);
    ::close(fd);
}

void holdWritersForGood(const char* terminal)
{
    holdOutput(terminal, true);
    const QString target = QString::fromLocal8Bit(terminal);
    // A terminal is a device, which QDir lists only with System.
    for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System)) {
        if (fd.symLinkTarget() != target)
            continue;
        // Without O_NONBLOCK a write to the stopped terminal waits instead of failing with EAGAIN.
        const int n = fd.fileName().toInt();
        ::fcntl(n, F_SETFL, ::fcntl(n, F_GETFL) & ~O_NONBLOCK);
    }
}

// Call this before the first fault: starting the thread allocates. The path is copied into the
// thread, so the caller's string need not outlive the call.
void faultAgain(pid_t first, int firstSignal, pid_t second, int secondSignal, const char* heldTerminal)
{
    FixedText<256> held;
    if (heldTerminal)
        held.add(heldTerminal);
    std::thread([=] {
        const pid_t process = ::getpid();
        // The wait also ends after its time limit, and the second signal is then sent regardless.
        waitUntil([&] { return inHandler(process, first, firstSignal); });
        faultThread(second, secondSignal);
        if (held.size > 0) {
            waitUntil([&] { return inHandler(process, second, secondSignal); });
            holdOutput(held.text, false);
        }
        // The process ends under it; nothing of this thread's may be freed on the way, the allocator may be held.
        for (;;)
            ::pause();
    }).detach();
}

} // namespace faultpoints
