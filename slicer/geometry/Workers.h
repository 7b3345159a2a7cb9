#pragma once
// The slicer's parallel set-up: a pool of resident worker threads (one instance, _workers), the sizing of
// that pool and of the OpenMP team before a slicing job (parallelSetup), and the cost-balanced split of
// n items into one contiguous range per thread (parallelDistribute).
//
// All parallel work of slicing runs on the OpenMP team; the pool's threads only wait. They spin for a
// bounded while after each job and otherwise sleep until they are given work or told to leave, so an idle
// pool costs nothing: a program at rest must not wake its threads hundreds of times a second.
// Workers::work, setup, parallel and parallelSetup are for one controlling thread at a time.

#include <QPair>
#include <QThread>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>

class Workers;

class WorkerThread : public QThread
{
public:
    std::atomic<int> startFlag {0}; // 0 idle, 1 run your range, -1 leave
    int index = 0; // 1 for the first pool thread; 0 is the calling thread
    Workers* owner = nullptr;

    WorkerThread(Workers* owner, int index);
    ~WorkerThread() override;

    // Stores the flag (1 or -1) and wakes the thread when it sleeps.
    void signal(int flag);

protected:
    void run() override;

private:
    std::mutex sleepMutex; // guards the flag's change from 0 against a thread going to sleep
    std::condition_variable wake;
};

using ItemFn = void (*)(int item);
using RangeFn = void (*)(int first, int end, int thread);
using CostFn = int (*)(int item);

class Workers
{
public:
    ItemFn itemFn = nullptr;
    RangeFn rangeFn = nullptr;
    int count = 0;
    QVector<int> rangeStart;
    QVector<int> rangeEnd;
    QVector<WorkerThread*> threads;

    // max(1, ideal thread count) - 1 threads, at most 999.
    Workers();
    // Exactly threadCount pool threads (0 to 999).
    explicit Workers(int threadCount);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Resizes the pool to m - 1 threads, m = n limited to the ideal thread count and then to at least 1.
    void setup(int n, QThread::Priority priority);
    // Splits [0, n) into threads + 1 ranges (evenly, or by cost when costFn is given) and runs them,
    // range 0 on the calling thread. Raises "parallel() invalid work cost (<c>) must be greater than 0."
    // for a cost below 1, before any thread starts.
    void work(int n, ItemFn item, RangeFn range, CostFn cost);
    void threadWork(int t);
};

extern Workers _workers;

void parallel(int n, ItemFn item, CostFn cost = nullptr);
void parallel(int n, RangeFn range, CostFn cost = nullptr);
int parallelThreads();
// Sizes the pool and the OpenMP team (the smaller of n and the pool's threads + 1) and gives every team
// thread, the caller included, the priority.
void parallelSetup(int n, QThread::Priority priority);

using RangeList = QVector<QPair<int, int>>;
// parts ranges (start, end), end exclusive, touching, each ending where the running cost reaches its share
// of the total. Empty for parts < 1.
RangeList parallelDistribute(int parts, QVector<int> costs);
// Asks cost(i) for i = 0 .. count - 1 in order; a cost below 1 raises the error of Workers::work.
RangeList parallelDistribute(int parts, int count, const std::function<int(int)>& cost);
RangeList parallelDistribute(int parts, int count, CostFn cost);
// Any other callable (a lambda, say) goes through the std::function form.
template <class F, class = decltype(int(std::declval<F&>()(0)))>
RangeList parallelDistribute(int parts, int count, F&& cost)
{
    const std::function<int(int)> f(std::forward<F>(cost));
    return parallelDistribute(parts, count, f);
}

// No exception may leave an OpenMP region (the runtime would terminate the program): each thread runs its
// share through capture(), and after the region rethrow() raises the first failure, an allocation that
// failed or an internal error alike.
class ParallelFailure
{
public:
    template <class F> void capture(F&& f) noexcept
    {
        try {
            f();
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex);
            if (!first)
                first = std::current_exception();
        }
    }
    void rethrow() const
    {
        if (first)
            std::rethrow_exception(first);
    }

private:
    std::mutex mutex;
    std::exception_ptr first;
};
