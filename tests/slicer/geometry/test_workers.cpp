// Worker pool: the cost-balanced split, the even split of Workers::work, pool sizing and shutdown.

#include "slicer/geometry/Workers.h"

#include "tests/testutil.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>

namespace {

RangeList ranges(std::initializer_list<QPair<int, int>> r) { return RangeList(r); }

std::mutex seenLock;
QVector<QVector<int>> seen; // (first, end, thread) per call
void recordRange(int first, int end, int thread)
{
    std::lock_guard<std::mutex> g(seenLock);
    seen.append({first, end, thread});
}

std::atomic<int> itemSum {0};
void addItem(int i) { itemSum += i + 1; }

int costOf(int i) { return i == 3 ? 0 : 1; }

} // namespace

TEST(Workers, ParallelDistributeTable)
{
    struct Case
    {
        const char* what;
        int parts;
        QVector<int> costs;
        RangeList expect;
    };
    const Case cases[] = {
        {"even", 4, {1, 1, 1, 1, 1, 1, 1, 1}, ranges({{0, 2}, {2, 4}, {4, 6}, {6, 8}})},
        {"first item passes the first target", 2, {5, 1, 1, 1}, ranges({{0, 1}, {1, 4}})},
        {"first target 0 makes an empty range", 3, {1, 1}, ranges({{0, 0}, {0, 1}, {1, 2}})},
        {"no parts", 0, {1, 2}, RangeList()},
        {"negative parts", -2, {1, 2}, RangeList()},
        {"no items", 2, {}, ranges({{0, 0}, {0, 0}})},
        {"large costs do not wrap", 4, {1 << 29, 1 << 29, 1 << 29, (1 << 29) - 4},
            ranges({{0, 1}, {1, 2}, {2, 3}, {3, 4}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parallelDistribute(c.parts, c.costs), c.expect) << c.what;
}

TEST(Workers, ParallelDistributeWithCostFunction)
{
    QVector<int> asked;
    auto cost = [&](int i) {
        asked.append(i);
        return i == 3 ? 0 : 1;
    };
    EXPECT_EQ(thrownText([&] { parallelDistribute(2, 6, cost); }),
        "parallel() invalid work cost (0) must be greater than 0.");
    EXPECT_EQ(asked, QVector<int>({0, 1, 2, 3}));
    EXPECT_EQ(parallelDistribute(2, 4, [](int) { return 2; }), ranges({{0, 2}, {2, 4}}));
    EXPECT_EQ(parallelDistribute(2, 0, std::function<int(int)>()), ranges({{0, 0}, {0, 0}}));
    EXPECT_THROW(parallelDistribute(2, 3, std::function<int(int)>()), std::bad_function_call);
    EXPECT_EQ(thrownText([] { parallelDistribute(2, 6, &costOf); }),
        "parallel() invalid work cost (0) must be greater than 0.");
}

TEST(Workers, WorkSplitsEvenlyOverPoolAndCaller)
{
    Workers pool(3);
    seen.clear();
    pool.work(10, nullptr, &recordRange, nullptr);
    std::sort(seen.begin(), seen.end(), [](const QVector<int>& a, const QVector<int>& b) { return a[2] < b[2]; });
    const QVector<QVector<int>> expect = {{0, 2, 0}, {2, 5, 1}, {5, 7, 2}, {7, 10, 3}};
    EXPECT_EQ(seen, expect);

    itemSum = 0;
    pool.work(100, &addItem, nullptr, nullptr);
    EXPECT_EQ(itemSum.load(), 5050);

    // a cost below 1 is reported before any thread starts
    seen.clear();
    EXPECT_EQ(thrownText([&] { pool.work(6, nullptr, &recordRange, &costOf); }),
        "parallel() invalid work cost (0) must be greater than 0.");
    EXPECT_TRUE(seen.isEmpty());
    pool.work(0, nullptr, &recordRange, nullptr);
    EXPECT_TRUE(seen.isEmpty());
}

TEST(Workers, SetupClampsAndSizesOpenMP)
{
    const int ideal = QThread::idealThreadCount();
    parallelSetup(1, QThread::NormalPriority);
    EXPECT_EQ(_workers.threads.size(), 0);
    EXPECT_EQ(parallelThreads(), 1);
    EXPECT_EQ(omp_get_max_threads(), 1);

    parallelSetup(ideal + 50, QThread::NormalPriority);
    EXPECT_EQ(parallelThreads(), ideal);
    EXPECT_EQ(omp_get_max_threads(), ideal);

    itemSum = 0;
    parallel(10, &addItem);
    EXPECT_EQ(itemSum.load(), 55);
    parallelSetup(0, QThread::NormalPriority);
    EXPECT_EQ(parallelThreads(), 1);
    parallelSetup(ideal, QThread::NormalPriority);
}

namespace {

QByteArray procFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(); // sizes of /proc files read as 0
}

// The ids of the process's pool threads.
QStringList poolThreadIds()
{
    QStringList ids;
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (procFile("/proc/self/task/" + task + "/comm").trimmed() == "zvworker")
            ids << task;
    return ids;
}

// The context switches of these threads so far; -1 while one of them is not asleep.
int switchesWhileAsleep(const QStringList& ids)
{
    int switches = 0;
    for (const QString& id : ids) {
        bool asleep = false;
        for (const QByteArray& line : procFile("/proc/self/task/" + id + "/status").split('\n')) {
            if (line.contains("ctxt_switches:"))
                switches += line.mid(line.indexOf(':') + 1).trimmed().toInt();
            if (line.startsWith("State:"))
                asleep = line.contains("(sleeping)");
        }
        if (!asleep)
            return -1;
    }
    return switches;
}

} // namespace

// An idle pool in a program at rest wakes none of its threads until work comes, however long it waits.
TEST(Workers, IdlePoolThreadsSleepUntilWorkComes)
{
    // The program's own pool first: threads it has just started take their name a moment later.
    for (int i = 0; i < 100 && poolThreadIds().size() != _workers.threads.size(); ++i)
        QThread::msleep(50);
    const QStringList others = poolThreadIds();
    ASSERT_EQ(others.size(), _workers.threads.size());
    Workers pool(3);
    // Started threads run until they first wait for work (they take their name on the way): asleep with a
    // count that has stopped moving.
    QStringList ids;
    int before = -1;
    for (int i = 0, still = 0; i < 100 && still < 3; ++i) {
        QThread::msleep(50);
        ids = poolThreadIds();
        for (const QString& id : others)
            ids.removeAll(id);
        const int now = ids.size() == 3 ? switchesWhileAsleep(ids) : -1;
        still = now >= 0 && now == before ? still + 1 : 0;
        before = now;
    }
    ASSERT_EQ(ids.size(), 3);
    ASSERT_GE(before, 0) << "the pool threads never stayed asleep";
    QThread::msleep(300);
    EXPECT_EQ(switchesWhileAsleep(ids), before) << "idle pool threads woke up";

    seen.clear();
    pool.work(10, nullptr, &recordRange, nullptr); // a sleeping thread still takes its range
    EXPECT_EQ(seen.size(), 4);
}

TEST(Workers, SleepingPoolStops)
{
    auto* pool = new Workers(4);
    QThread::msleep(300); // past the spin: the threads now sleep
    itemSum = 0;
    pool->work(8, &addItem, nullptr, nullptr); // a sleeping thread still takes its range
    EXPECT_EQ(itemSum.load(), 36);
    delete pool; // returns once every thread has left
    SUCCEED();
}

// Failures inside an OpenMP loop, an allocation among them, come out after the loop as the first one
// thrown; the other iterations still run and the program goes on.
TEST(Workers, ParallelFailureRethrowsAfterTheRegion)
{
    ParallelFailure failure;
    std::atomic<int> ran {0};
#pragma omp parallel for num_threads(4)
    for (int i = 0; i < 64; ++i)
        failure.capture([&] {
            ++ran;
            if (i % 16 == 3)
                throw std::bad_alloc();
        });
    EXPECT_EQ(ran.load(), 64);
    EXPECT_THROW(failure.rethrow(), std::bad_alloc);

    ParallelFailure none;
    none.capture([] {});
    EXPECT_NO_THROW(none.rethrow());
}
