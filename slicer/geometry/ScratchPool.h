#pragma once
// Working storage that hot routines reuse from call to call, shared by all threads instead of kept by each.
//
// Storage kept per thread lies idle on every thread that is busy elsewhere (a layer's output, another
// task), so a job's kept storage grew with its thread count. A pool holds at most maxIdle idle objects:
// what a job keeps beyond the calls in flight no longer depends on how many threads ever made one. A single
// thread still finds its object again on every call.
//
// Thread safety: take and give lock the pool; an object belongs to one lease at a time. The pools live as
// function-local objects that are never destroyed, so a thread still working at exit finds its pool.

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

template <typename T> class ScratchPool
{
public:
    explicit ScratchPool(size_t maxIdle_)
        : maxIdle(maxIdle_)
    {
    }
    ScratchPool(const ScratchPool&) = delete;
    ScratchPool& operator=(const ScratchPool&) = delete;

    // The most recently returned idle object, else a new one (value-initialised).
    std::unique_ptr<T> take()
    {
        std::unique_ptr<T> p = takeIdle();
        return p ? std::move(p) : std::make_unique<T>();
    }

    // The most recently returned idle object; null when none waits.
    std::unique_ptr<T> takeIdle()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (idle.empty())
            return nullptr;
        std::unique_ptr<T> p = std::move(idle.back());
        idle.pop_back();
        return p;
    }

    // Keeps the object for the next take while fewer than maxIdle wait; else frees it (outside the lock).
    void give(std::unique_ptr<T> p)
    {
        if (!p)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (idle.size() < maxIdle) {
                idle.push_back(std::move(p));
                return;
            }
        }
        p.reset();
    }

    size_t idleCount() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return idle.size();
    }

private:
    const size_t maxIdle;
    mutable std::mutex mutex;
    std::vector<std::unique_ptr<T>> idle;
};

// One object of a pool for a scope; given back (after recycle(T&), which empties or trims it) when the
// scope ends, also by an exception.
template <typename T> class ScratchLease
{
public:
    using Recycle = void (*)(T&);

    explicit ScratchLease(ScratchPool<T>& pool_, Recycle recycle_ = nullptr)
        : pool(pool_)
        , recycle(recycle_)
        , object(pool_.take())
    {
    }
    ~ScratchLease()
    {
        if (recycle)
            recycle(*object);
        pool.give(std::move(object));
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;

    T& operator*() const { return *object; }
    T* operator->() const { return object.get(); }

private:
    ScratchPool<T>& pool;
    Recycle recycle;
    std::unique_ptr<T> object;
};

// How many idle objects of each kind of working storage the slicing routines keep: one for a single
// thread's next call, one more so that two threads taking turns do not allocate afresh.
constexpr size_t keptScratchObjects = 2;
