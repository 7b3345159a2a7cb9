/*
 * Runs n items on a pool of resident threads plus the calling thread, each on one contiguous
 * range. Workers::work puts the functions and ranges into shared members, raises each pool
 * thread's flag to 1, runs range 0 itself and then waits until each flag is 0 again. A thread
 * clears its flag after its range is done, so one atomic carries both the order to start and the
 * news of the end. The cost-balanced split and the sizing of the OpenMP team do not use the flags.
 */
#include "slicer/geometry/Workers.h"

#include "common/rasterkernels.h"
#include "common/utils.h"

#include <omp.h>
#include <pthread.h>

#include <algorithm>

Workers _workers;

namespace {

constexpr int maxPoolThreads = 999;
constexpr int spinReads = 100000;
constexpr int spinNops = 50;

// The acquire read pairs with the release store that ends a job in run(), so what the thread wrote
// is visible once this returns. After signal(-1) the flag stays at -1 and this would spin for
// ever.
void waitIdle(const WorkerThread* t)
{
    while (t->startFlag.load(std::memory_order_acquire) != 0)
        ASM_nops_SYSV(spinNops);
}

[[noreturn]] void invalidCost(int cost)
{
    raiseError("parallel() invalid work cost (" + QString::number(cost) + ") must be greater than 0.");
}

QVector<int> askCosts(int count, const std::function<int(int)>& cost)
{
    QVector<int> costs;
    if (count < 1)
        return costs;
    // The count is tested first, so an empty function is an error only when there is an item to
    // ask about.
    if (!cost)
        throw std::bad_function_call();
    costs.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int c = cost(i);
        if (c < 1)
            invalidCost(c);
        costs.append(c);
    }
    return costs;
}

} // namespace

// ---- WorkerThread ----

WorkerThread::WorkerThread(Workers* owner_, int index_)
    : index(index_)
    , owner(owner_)
{
}

WorkerThread::~WorkerThread()
{
    // A -1 stored while a job runs would be overwritten by the 0 that ends the job, and wait()
    // would then block for ever.
    waitIdle(this);
    signal(-1);
    wait();
}

void WorkerThread::signal(int flag)
{
    {
        // Without the mutex, the store and the notify could both fall between the sleeper's test
        // of the flag and its sleep, and the wake-up would be lost.
        const std::lock_guard<std::mutex> lock(sleepMutex);
        startFlag.store(flag, std::memory_order_release);
    }
    wake.notify_one();
}

void WorkerThread::run()
{
    // The system's name of the thread, as tools list it. Set here rather than as the QThread's object name: Qt
    // names a thread from its object name through the locale's text codec, whose lock a program that ends
    // while the pool is still starting (a refused command line) has already torn down, and the start hangs.
    pthread_setname_np(pthread_self(), "zvworker");
    setPriority(QThread::HighPriority);
    // Spinning pays right after a job, when the next one tends to follow soon; a thread that has had
    // none yet (the whole pool while a program starts and loads its models) goes to sleep at once.
    bool afterJob = false;
    for (;;) {
        int flag = startFlag.load(std::memory_order_acquire);
        for (int i = 0; afterJob && flag == 0 && i < spinReads; ++i) {
            ASM_nops_SYSV(spinNops);
            flag = startFlag.load(std::memory_order_acquire);
        }
        if (flag == 0) {
            std::unique_lock<std::mutex> lock(sleepMutex);
            wake.wait(lock, [&] { return (flag = startFlag.load(std::memory_order_acquire)) != 0; });
        }
        if (flag < 0)
            return;
        owner->threadWork(index);
        startFlag.store(0, std::memory_order_release);
        afterJob = true;
    }
}

// ---- Workers ----

Workers::Workers()
    : Workers(std::min(std::max(1, QThread::idealThreadCount()) - 1, maxPoolThreads))
{
}

Workers::Workers(int threadCount)
{
    threadCount = std::min(std::max(threadCount, 0), maxPoolThreads);
    for (int i = 0; i < threadCount; ++i) {
        // Index 0 belongs to the caller. A started thread first uses its owner when it gets a job,
        // so it may run before the constructor has ended.
        auto* t = new WorkerThread(this, i + 1);
        t->start(QThread::InheritPriority);
        threads.append(t);
    }
}

Workers::~Workers()
{
    for (WorkerThread* t : threads)
        delete t;
    threads.clear();
}

void Workers::setup(int n, QThread::Priority priority)
{
    n = std::max(1, std::min(n, QThread::idealThreadCount()));
    n = std::min(n, maxPoolThreads + 1);
    while (threads.size() < n - 1) {
        auto* t = new WorkerThread(this, threads.size() + 1);
        t->start(QThread::InheritPriority);
        threads.append(t);
    }
    // Removing from the end keeps the indexes free of gaps, so each one still has its entry in
    // rangeStart. With n = 1 the pool becomes empty.
    while (threads.size() >= n) {
        delete threads.last();
        threads.removeLast();
    }
    for (WorkerThread* t : threads)
        t->setPriority(priority);
}

void Workers::work(int n, ItemFn item, RangeFn range, CostFn cost)
{
    itemFn = item;
    rangeFn = range;
    if (n < 1)
        return;
    count = n;
    const int parts = threads.size() + 1;
    rangeStart.resize(parts);
    rangeEnd.resize(parts);
    if (!cost) {
        for (int i = 0; i < parts; ++i) {
            // With n = 10 and 4 parts the bounds are 0, 2, 5, 7, 10.
            rangeStart[i] = int(qint64(n) * i / parts);
            rangeEnd[i] = int(qint64(n) * (i + 1) / parts);
        }
    } else {
        const RangeList r = parallelDistribute(parts, n, cost);
        for (int i = 0; i < parts; ++i) {
            rangeStart[i] = r[i].first;
            rangeEnd[i] = r[i].second;
        }
    }
    for (WorkerThread* t : threads) {
        waitIdle(t);
        t->signal(1);
    }
    threadWork(0);
    for (WorkerThread* t : threads)
        waitIdle(t);
}

void Workers::threadWork(int t)
{
    if (t < 0 || t >= rangeStart.size())
        return;
    const int s = rangeStart[t], e = rangeEnd[t];
    // A range function is called for an empty range too: 2 items on 4 threads leave threads 0 and
    // 2 with (0, 0) and (1, 1).
    if (rangeFn) {
        rangeFn(s, e, t);
    } else if (itemFn) {
        for (int i = s; i < e; ++i)
            itemFn(i);
    }
}

// ---- Free functions ----

void parallel(int n, ItemFn item, CostFn cost) { _workers.work(n, item, nullptr, cost); }

void parallel(int n, RangeFn range, CostFn cost) { _workers.work(n, nullptr, range, cost); }

int parallelThreads() { return _workers.threads.size() + 1; }

void parallelSetup(int n, QThread::Priority priority)
{
    _workers.setup(n, priority);
    // The pool is sized first because parallelThreads() reads it: n = 16 with 8 ideal threads
    // gives 7 pool threads and a team of 8.
    omp_set_num_threads(std::max(1, std::min(n, parallelThreads())));
#pragma omp parallel
    QThread::currentThread()->setPriority(priority);
}

RangeList parallelDistribute(int parts, QVector<int> costs)
{
    int total = 0;
    for (int c : costs)
        total += c;
    RangeList r;
    if (parts <= 0)
        return r;
    r.fill(qMakePair(0, 0), parts);
    int start = 0, sum = 0;
    const int n = costs.size();
    // Costs 5, 1 in 3 parts have the targets 2, 4, 6 and give (0, 1), (1, 1), (1, 2): an item is
    // taken whole, so a heavy one can leave later parts empty. The last target is the total, so
    // with positive costs the last part takes all that remains.
    for (int i = 0; i < parts; ++i) {
        // 64-bit product: a large total times many parts must not wrap.
        const int target = int(qint64(total) * (i + 1) / parts);
        int end = start;
        while (end < n && sum < target)
            sum += costs[end++];
        r[i] = qMakePair(start, end);
        start = end;
    }
    return r;
}

RangeList parallelDistribute(int parts, int count, const std::function<int(int)>& cost)
{
    return parallelDistribute(parts, askCosts(count, cost));
}

RangeList parallelDistribute(int parts, int count, CostFn cost)
{
    std::function<int(int)> f;
    if (cost)
        f = cost;
    return parallelDistribute(parts, count, f);
}
