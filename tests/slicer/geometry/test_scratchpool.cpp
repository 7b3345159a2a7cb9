#include "slicer/geometry/ScratchPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

struct Scratch
{
    std::vector<int> data;
    int uses = 0;
};

void emptyKeeping(Scratch& s) { s.data.clear(); }

// A single caller finds its object again, with the storage the last call grew and the recycle step applied.
TEST(ScratchPool, OneCallerReusesItsObject)
{
    ScratchPool<Scratch> pool(2);
    const Scratch* first = nullptr;
    for (int call = 0; call < 3; ++call) {
        ScratchLease<Scratch> lease(pool, emptyKeeping);
        if (!first)
            first = &*lease;
        EXPECT_EQ(&*lease, first);
        EXPECT_TRUE(lease->data.empty());
        EXPECT_EQ(lease->uses, call);
        if (call > 0) {
            EXPECT_GE(lease->data.capacity(), 1000u); // the grown storage came back
        }
        lease->data.resize(1000);
        ++lease->uses;
    }
    EXPECT_EQ(pool.idleCount(), 1u);
}

// Nested leases get different objects; of those given back, at most maxIdle stay.
TEST(ScratchPool, KeepsAtMostMaxIdle)
{
    ScratchPool<Scratch> pool(2);
    {
        ScratchLease<Scratch> a(pool), b(pool), c(pool);
        EXPECT_NE(&*a, &*b);
        EXPECT_NE(&*b, &*c);
        EXPECT_NE(&*a, &*c);
        EXPECT_EQ(pool.idleCount(), 0u);
    }
    EXPECT_EQ(pool.idleCount(), 2u);
    EXPECT_NE(pool.takeIdle(), nullptr);
    EXPECT_NE(pool.takeIdle(), nullptr);
    EXPECT_EQ(pool.takeIdle(), nullptr); // none waits: no object is made
    ScratchPool<Scratch> none(0);
    {
        ScratchLease<Scratch> l(none);
    }
    EXPECT_EQ(none.idleCount(), 0u);
    none.give(nullptr);
    EXPECT_EQ(none.idleCount(), 0u);
}

// A scope left by an exception still gives its object back, recycled.
TEST(ScratchPool, LeaseLeftByAnExceptionGivesItsObjectBack)
{
    ScratchPool<Scratch> pool(1);
    EXPECT_THROW(
        {
            ScratchLease<Scratch> lease(pool, emptyKeeping);
            lease->data.assign(10, 7);
            throw std::runtime_error("stop");
        },
        std::runtime_error);
    ASSERT_EQ(pool.idleCount(), 1u);
    ScratchLease<Scratch> again(pool);
    EXPECT_TRUE(again->data.empty());
}

// Threads taking turns never share an object, and the pool ends with no more than maxIdle.
TEST(ScratchPool, ThreadsNeverShareAnObject)
{
    ScratchPool<Scratch> pool(2);
    std::atomic<int> clashes {0};
    std::vector<std::thread> team;
    for (int t = 0; t < 8; ++t)
        team.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                ScratchLease<Scratch> lease(pool);
                if (++lease->uses != 1)
                    ++clashes;
                --lease->uses;
            }
        });
    for (std::thread& t : team)
        t.join();
    EXPECT_EQ(clashes.load(), 0);
    EXPECT_LE(pool.idleCount(), 2u);
}

} // namespace
