#include "enginetest.h"
#include "slicer/engine/Slicer.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A job whose layer count and shell counts are set by hand, without sectioning.
struct GraphJob
{
    SliceScene scene;
    SlicerParams params;
    PrinterPreset preset;
    Slicer job {nullptr, scene, params, preset, {}, AccelSettings()};

    GraphJob(int layers, int top, int bottom)
    {
        job.hooks = SlicerHooks(); // the graph alone, without task bodies
        job.layerCount = layers;
        job.topShellLayers = top;
        job.bottomShellLayers = bottom;
        job.initBuffers();
        job.scheduler.init();
    }
    TaskScheduler& s() { return job.scheduler; }
    TaskBase* find(TaskType t, int layer) { return s().findTask(t, layer); }
    QByteArray dump(TaskType t, int layer) { return find(t, layer)->dump(); }
    // Runs a task handed out by the scheduler (asserting it is the expected one) to completion.
    void run(const QByteArray& name, int maxLoopLayer = 1 << 20)
    {
        TaskBase* t = s().getNextTask(maxLoopLayer);
        ASSERT_NE(t, nullptr) << name.constData();
        ASSERT_EQ(t->name(), name);
        t->execute();
        s().taskCompleted(t);
    }
};

struct DumpCase
{
    int layers, top, bottom;
    TaskType type;
    int layer;
    const char* expected;
};
void PrintTo(const DumpCase& c, std::ostream* os) { *os << c.expected; }

class TaskDumps : public ::testing::TestWithParam<DumpCase>
{
};

TEST_P(TaskDumps, ListSourcesInOrder)
{
    const DumpCase& c = GetParam();
    GraphJob g(c.layers, c.top, c.bottom);
    EXPECT_EQ(g.dump(c.type, c.layer), QByteArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, TaskDumps,
    ::testing::Values(DumpCase {10, 3, 3, TaskType::Mask, 5, "M5   (L5, L4, L6, L3, L7)"},
        DumpCase {10, 3, 3, TaskType::Island, 0, "I0   (L0, M0, nullptr)"},
        DumpCase {10, 3, 3, TaskType::Loop, 3, "L3   ()"},
        DumpCase {10, 3, 3, TaskType::Output, 4, "O4   (L4, G4, O3)"},
        // one layer: missing neighbours are null sources
        DumpCase {1, 3, 3, TaskType::Mask, 0, "M0   (L0, nullptr, nullptr, nullptr, nullptr)"},
        DumpCase {1, 3, 3, TaskType::Generate, 0, "G0   (L0, M0, I0)"},
        DumpCase {1, 3, 3, TaskType::Output, 0, "O0   (L0, G0, nullptr)"},
        // shell ranges clamp to the stack: top 3, bottom 2
        DumpCase {10, 3, 2, TaskType::Generate, 0, "G0   (L0, L1, L2, L3, M0, I0)"},
        DumpCase {10, 3, 2, TaskType::Generate, 5, "G5   (L3, L4, L5, L6, L7, L8, M5, I5)"},
        DumpCase {10, 3, 2, TaskType::Generate, 9, "G9   (L7, L8, L9, M9, I9)"},
        // shells off: the layer's own outline only
        DumpCase {10, 0, 0, TaskType::Generate, 4, "G4   (L4, M4, I4)"}));

TEST(TaskScheduler, EmptyJobHasNothingToDo)
{
    GraphJob g(0, 3, 3);
    EXPECT_TRUE(g.s().tasks.isEmpty());
    EXPECT_FALSE(g.s().hasAnyPendingTasks());
    EXPECT_TRUE(g.s().allTaskCompleted());
    EXPECT_EQ(g.s().getNextTask(100), nullptr);
}

TEST(TaskScheduler, NewTaskKinds)
{
    GraphJob g(2, 0, 0);
    const int before = g.s().tasks.count();
    EXPECT_EQ(g.s().newTask(TaskType(1), 0, 0), nullptr);
    EXPECT_EQ(g.s().tasks.count(), before);
    EXPECT_EQ(thrownText([&] { g.s().newTask(TaskType(6), 0, 0); }), "Unknown task: 6");
    EXPECT_EQ(thrownText([&] { g.s().newTask(TaskType(-3), 0, 0); }), "Unknown task: -3");
    EXPECT_EQ(g.s().tasks.count(), before);
    EXPECT_EQ(g.s().findLoopTask(-1), nullptr);
    EXPECT_EQ(g.s().findLoopTask(2), nullptr);
}

TEST(TaskScheduler, SecondCompletionIsAFatalError)
{
    GraphJob g(3, 0, 0);
    TaskBase* t = g.s().getNextTask(10);
    ASSERT_NE(t, nullptr);
    g.s().taskCompleted(t);
    EXPECT_EQ(thrownText([&] { g.s().taskCompleted(t); }), "Slicer::taskCompleted() FATAL ERROR");
    EXPECT_EQ(t->taskState(), TaskState::Done);
    TaskBase* never = g.find(TaskType::Output, 2);
    EXPECT_EQ(thrownText([&] { g.s().taskCompleted(never); }), "Slicer::taskCompleted() FATAL ERROR");
    EXPECT_EQ(never->taskState(), TaskState::Pending);
}

TEST(TaskScheduler, WindowHoldsBackOutlineTasks)
{
    GraphJob g(20, 0, 0);
    ASSERT_EQ(g.job.window(), 5);
    QVector<TaskBase*> loops;
    for (int i = 0; i <= 5; ++i) {
        TaskBase* t = g.s().getNextTask(0 + g.job.window());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->name(), "L" + QByteArray::number(i));
        loops.append(t);
    }
    EXPECT_EQ(g.s().getNextTask(5), nullptr); // L6 lies outside the window
    g.s().taskCompleted(loops[0]);
    g.s().taskCompleted(loops[1]);
    EXPECT_EQ(g.s().getNextTask(5), nullptr); // Mask(0) still waits for L2
    g.s().taskCompleted(loops[2]);
    TaskBase* mask = g.s().getNextTask(5);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->name(), "M0");
    EXPECT_EQ(mask->taskState(), TaskState::Running);
    EXPECT_TRUE(g.s().hasAnyPendingTasks());
}

TEST(TaskScheduler, OutlinesAreReleasedAfterTheirLastReader)
{
    GraphJob g(6, 1, 1);
    PolyLine square;
    square.p = {V2f(0, 0), V2f(4, 0), V2f(4, 4), V2f(0, 4)};
    for (int j = 0; j < 6; ++j) {
        Slicer::LayerBuffers& b = *g.job.LB(j);
        b.graph = new StripeGraph();
        b.outline.append(square);
        b.insideLines.append(square);
        b.innerHairs.append(square);
        b.loopsByDepth.resize(1);
        b.loopsByDepth[0].append(square);
    }
    // The graph and everything the loop task made for its readers go together.
    auto released = [&](int j) {
        const Slicer::LayerBuffers& b = *g.job.LB(j);
        const bool none = b.graph == nullptr;
        EXPECT_EQ(
            b.outline.isEmpty() && b.insideLines.isEmpty() && b.innerHairs.isEmpty() && b.loopsByDepth.empty(), none)
            << j;
        return none;
    };
    // Drain in scheduler order; Loop(2) stays until Output(2), Mask(0..4), Island(2), Generate(1..3) are done.
    int guard = 0;
    while (g.s().hasAnyPendingTasks() && guard++ < 1000) {
        TaskBase* t = g.s().getNextTask(100);
        ASSERT_NE(t, nullptr);
        const bool readersLeft = t->type == TaskType::Output && t->lidxLo < 2;
        t->execute();
        g.s().taskCompleted(t);
        if (readersLeft) {
            EXPECT_FALSE(released(2));
        }
    }
    EXPECT_TRUE(g.s().allTaskCompleted());
    for (int j = 0; j < 6; ++j)
        EXPECT_TRUE(released(j)) << j;
    EXPECT_EQ(g.find(TaskType::Output, 5)->consumerCount.load(), 0);
}

TEST(TaskScheduler, MergedChainRunsOneAfterTheOther)
{
    GraphJob g(3, 0, 0);
    Layers a, b;
    g.s().initMerge({&a, &b});
    ASSERT_EQ(g.s().tasks.count(), 3);
    EXPECT_EQ(g.s().tasks[0]->dump(), "M0   (nullptr)");
    EXPECT_EQ(g.s().tasks[2]->dump(), "M2   (M1)");
    TaskBase* first = g.s().getNextTask(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(g.s().getNextTask(0), nullptr); // only one is ever runnable
    g.s().taskCompleted(first);
    EXPECT_EQ(g.s().getNextTask(0)->name(), "M1");
}

} // namespace

namespace {

TEST(TaskBase, HeadPreparationPointOfALayer)
{
    GraphJob g(1, 0, 0);
    PolyLine line;
    line.segType = SegType::Perimeter;
    line.p = {V2f(0, 0), V2f(100, 0)};
    PolyLines lines;
    lines.push_back(line);
    TarnDynamicArray<V2f> points;
    TaskBase* out = g.find(TaskType::Output, 0);

    g.params.HeadPreparationEnabled = false;
    out->insertHeadPrepPos(lines, points);
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(lines.front().p.size(), 2u);

    // Lead time 3.0 / 10 s at 60 mm/s, twice over: 36 mm before the end.
    g.params.HeadPreparationEnabled = true;
    g.params.HeadPreparationExtrusion = 3.0f;
    g.params.DrawSpeed = 60;
    out->insertHeadPrepPos(lines, points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].x, 64.0f, 1e-3);
    EXPECT_EQ(lines.front().p.size(), 3u);
}

} // namespace

namespace {

// The scheduler as first written: every call walks sortedTasks, and findTask searches tasks, from the
// start. The faster walks must give the same answers at every call.
TaskBase* referencePick(const TaskScheduler& s, int maxLoopLayer)
{
    for (TaskBase* t : s.sortedTasks) {
        if (!t->canRun())
            continue;
        return t->type == TaskType::Loop && t->lidxHi > maxLoopLayer ? nullptr : t;
    }
    return nullptr;
}

bool referencePending(const TaskScheduler& s)
{
    for (const TaskBase* t : s.sortedTasks)
        if (t->taskState() == TaskState::Pending)
            return true;
    return false;
}

TaskBase* referenceFind(const TaskScheduler& s, TaskType type, int lo, int hi)
{
    for (TaskBase* t : s.tasks)
        if (t->type == type && t->lidxLo == lo && t->lidxHi == (hi < 0 ? lo : hi))
            return t;
    return nullptr;
}

struct PickCase
{
    const char* name;
    int layers, top, bottom;
    int threads; // tasks held at once
    quint32 seed;
};

class SchedulerCrossCheck : public ::testing::TestWithParam<PickCase>
{
};

// A job's team played out with a seeded random completion order: each "thread" asks for a task while it
// holds fewer than its share, and a random held task completes. The next layer to hand over follows the
// completed Output tasks, as in the job, so the ready-layer window moves.
TEST_P(SchedulerCrossCheck, HandsOutTasksInTheOrderOfAFullWalk)
{
    const PickCase& c = GetParam();
    GraphJob g(c.layers, c.top, c.bottom);
    std::mt19937 rng(c.seed);
    for (TaskBase* t : g.s().tasks)
        ASSERT_EQ(g.s().findTask(t->type, t->lidxLo), t);
    for (TaskType type : {TaskType::Loop, TaskType::Mask, TaskType::Output})
        for (int lo : {-2, -1, c.layers, c.layers + 1})
            EXPECT_EQ(g.s().findTask(type, lo), referenceFind(g.s(), type, lo, -1));
    EXPECT_EQ(g.s().findTask(TaskType::Mask, 0, 1), nullptr);

    QVector<TaskBase*> held;
    int nextOutput = 0, handed = 0, steps = 0;
    const int total = g.s().tasks.count();
    while ((handed < total || !held.isEmpty()) && steps++ < 20 * total + 100) {
        ASSERT_EQ(g.s().hasAnyPendingTasks(), referencePending(g.s()));
        const bool ask = held.count() < c.threads && (held.isEmpty() || rng() % 3 != 0);
        if (ask) {
            const int maxLoopLayer = nextOutput + g.job.window();
            TaskBase* expected = referencePick(g.s(), maxLoopLayer);
            TaskBase* t = g.s().getNextTask(maxLoopLayer);
            ASSERT_EQ(t, expected) << "call " << steps;
            if (t) {
                held.append(t);
                ++handed;
                continue;
            }
        }
        ASSERT_FALSE(held.isEmpty()) << "stuck at layer " << nextOutput;
        TaskBase* done = held.takeAt(int(rng() % quint32(held.count())));
        done->execute();
        g.s().taskCompleted(done);
        while (nextOutput < c.layers && g.find(TaskType::Output, nextOutput)->taskState() == TaskState::Done)
            ++nextOutput;
    }
    EXPECT_EQ(handed, total);
    EXPECT_FALSE(g.s().hasAnyPendingTasks());
    EXPECT_TRUE(g.s().allTaskCompleted());
    EXPECT_EQ(nextOutput, c.layers);
}

INSTANTIATE_TEST_SUITE_P(Teams, SchedulerCrossCheck,
    ::testing::Values(
        // one thread: strictly the lowest runnable task each time
        PickCase {"oneLayerOneThread", 1, 3, 3, 1, 1}, PickCase {"shellsOffOneThread", 30, 0, 0, 1, 2},
        // teams that hold several tasks, shells wider than the window's minimum
        PickCase {"fourThreads", 60, 3, 3, 4, 3}, PickCase {"eightThreadsUnevenShells", 120, 5, 2, 8, 4},
        PickCase {"manyThreadsThickShells", 80, 12, 9, 16, 5},
        // many layers: the walks start far into the list
        PickCase {"manyLayers", 2500, 3, 3, 8, 6}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST(SchedulerCrossCheck, LookupsFindTheFirstTaskInCreationOrder)
{
    GraphJob g(4, 1, 1);
    TaskBase* original = g.find(TaskType::Mask, 2);
    TaskBase* again = g.s().newTask(TaskType::Mask, 2, -1); // a second Mask(2): the first still answers
    EXPECT_EQ(g.s().findTask(TaskType::Mask, 2), original);
    EXPECT_NE(again, original);
    TaskBase* below = g.s().newTask(TaskType::Loop, -1, -1); // a layer below the stack, found by search
    EXPECT_EQ(g.s().findLoopTask(-1), below);
    TaskBase* above = g.s().newTask(TaskType::Island, 9, -1); // past the layers the graph was built for
    EXPECT_EQ(g.s().findTask(TaskType::Island, 9), above);
    EXPECT_EQ(g.s().findTask(TaskType::Island, 8), nullptr);
    Layers a, b;
    g.s().initMerge({&a, &b});
    EXPECT_EQ(g.s().findTask(TaskType::Mask, 2), nullptr); // the single-job graph is gone
    EXPECT_EQ(g.s().findTask(TaskType::MergedOutput, 3), g.s().tasks[3]);
    EXPECT_EQ(g.s().findTask(TaskType::MergedOutput, 4), nullptr);
}

} // namespace
