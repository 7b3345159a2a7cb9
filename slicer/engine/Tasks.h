#pragma once
// The per-layer task graph of a slicing job and its scheduler.
//
// Every layer j gets Loop(j) (outline graph, outline, loops), Mask(j) (support paths), Island(j),
// Generate(j) (fill and island paths) and Output(j) (ordering and G-code text); a merging job instead
// holds a chain of MergedOutput tasks. A task runs once its sources are done; the scheduler always hands
// out the runnable task of the lowest layer, and starts Loop tasks only inside the ready-layer window
// above the next layer to hand over. A task's products are released when its last consumer completes.
//
// Thread safety: getNextTask takes the one mutex; taskCompleted publishes Done with a release store that
// canRun reads with acquire, so a consumer on another thread sees the complete product. While the team runs
// only the states and consumer counts change; the source lists are only read.

#include "slicer/geometry/PolyLines.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QVector>

#include <atomic>

class Slicer;
class Layers;

enum class TaskType : int { Loop = 0, Mask = 2, Island = 3, Generate = 4, Output = 5, MergedOutput = 6 };
enum class TaskState : int { Pending = 0, Running = 1, Done = 2 };

class TaskBase
{
public:
    std::atomic<int> consumerCount {0};
    int lidxLo = 0;
    int lidxHi = 0; // sort key of the schedule
    QVector<TaskBase*> srcs; // null entries (layers outside the stack) count as done
    TaskType type;
    std::atomic<int> state {int(TaskState::Pending)};
    Slicer& slicer;

    // A negative lidxHi takes lidxLo.
    TaskBase(Slicer& slicer, TaskType type, int lidxLo, int lidxHi = -1);
    virtual ~TaskBase() = default;
    TaskBase(const TaskBase&) = delete;
    TaskBase& operator=(const TaskBase&) = delete;

    virtual QByteArray name() const = 0; // type letter and lidxLo: "L0", "G12"
    virtual void execute() = 0;
    virtual void release() = 0; // frees what the task made for its consumers

    TaskState taskState() const { return TaskState(state.load(std::memory_order_acquire)); }
    void addSrc(TaskBase* src); // null too; the same source twice counts twice
    bool canRun() const;
    // "M5   (L5, L4, L6, L3, L7)": the name, three blanks, the sources' names ("nullptr" for none).
    QByteArray dump() const;
    // Head-preparation point of a layer's path (HeadPreparationEnabled), appended to points when found.
    void insertHeadPrepPos(PolyLines& lines, TarnDynamicArray<V2f>& points) const;
};

// The task kinds. Their bodies (outline and loops, support mask, islands, fill, layer output, merged
// two-head output) run through the job's hooks (SlicerHooks); without a hook a body does nothing. An
// output task publishes its layer's text (gcodeReady) when its body returns.
class TaskLoop : public TaskBase
{
public:
    TaskLoop(Slicer& s, int layer)
        : TaskBase(s, TaskType::Loop, layer)
    {
    }
    QByteArray name() const override;
    void execute() override;
    // Deletes the layer's outline graph and empties its loops, outline, fill boundary and inner hairs.
    void release() override;
};

class TaskMask : public TaskBase
{
public:
    TaskMask(Slicer& s, int layer)
        : TaskBase(s, TaskType::Mask, layer)
    {
    }
    QByteArray name() const override;
    void execute() override;
    void release() override { }
    // Developer aid: some polyline of the list is open.
    static bool hasNonClosedPoly(PolyLines lines);
};

class TaskIsland : public TaskBase
{
public:
    TaskIsland(Slicer& s, int layer)
        : TaskBase(s, TaskType::Island, layer)
    {
    }
    QByteArray name() const override;
    void execute() override;
    void release() override { }
    // Developer aid: the points' raw bytes (8 per point), sharing the vector's data; empty for none.
    QByteArray toQBA(const QVector<V2f>& points) const;
};

class TaskGenerate : public TaskBase
{
public:
    TaskGenerate(Slicer& s, int layer)
        : TaskBase(s, TaskType::Generate, layer)
    {
    }
    QByteArray name() const override;
    void execute() override;
    void release() override { }
};

class TaskOutput : public TaskBase
{
public:
    TaskOutput(Slicer& s, int layer)
        : TaskBase(s, TaskType::Output, layer)
    {
    }
    QByteArray name() const override;
    void execute() override;
    void release() override { }
};

class TaskMergedOutput : public TaskBase
{
public:
    QVector<Layers*> stacks; // head 0's stack, head 1's stack
    // Moves source's polylines, front first, to the end of target with the given head; polylines of
    // fewer than two points are dropped. source ends empty.
    static void appendBrimSkirt(PolyLines& target, int head, PolyLines& source);
    // With half false as appendBrimSkirt; with half true only the first half (by length) of the skirt
    // moves, as Skirt polylines of the head, the polyline at the middle split; the rest stays in source.
    static void appendHalfSkirt(PolyLines& target, int head, bool half, PolyLines& source);
    TaskMergedOutput(Slicer& s, QVector<Layers*> stacks_, int layer)
        : TaskBase(s, TaskType::MergedOutput, layer)
        , stacks(std::move(stacks_))
    {
    }
    QByteArray name() const override;
    void execute() override;
    void release() override { }
};

class TaskScheduler
{
public:
    QList<TaskBase*> tasks; // creation order, owned
    QList<TaskBase*> sortedTasks; // by lidxHi
    QMutex mutex;
    Slicer& slicer;

    explicit TaskScheduler(Slicer& slicer);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The graph of a single job over the job's layerCount, shell counts read from the job.
    void init();
    // The merged-output chain over the job's layerCount.
    void initMerge(QVector<Layers*> stacks);

    // Types 0, 2 to 5 make a task (appended to tasks only); type 1 gives null; anything else raises
    // "Unknown task: <type>". lidxHi is not used.
    TaskBase* newTask(TaskType type, int lidxLo, int lidxHi);
    TaskBase* findTask(TaskType type, int lidxLo, int lidxHi = -1) const;
    TaskBase* findLoopTask(int layer) const;
    void pullStage3Sources(TaskMask& task, int j) const; // Loop(j), (j-1), (j+1), (j-2), (j+2)
    void pullShellSources(TaskGenerate& task, int first, int last) const;
    static bool taskLidxHiLessThan(const TaskBase* a, const TaskBase* b);

    bool hasAnyPendingTasks() const; // running tasks do not count
    bool allTaskCompleted() const;
    // The first runnable task in layer order, marked Running; null when none, or when it is a Loop task
    // above maxLoopLayer.
    TaskBase* getNextTask(int maxLoopLayer);
    // Marks the running task Done and releases each source whose last consumer this was. A task that is
    // not running raises "Slicer::taskCompleted() FATAL ERROR".
    void taskCompleted(TaskBase* task) const;
    static void stall(); // 1 ms
    // Developer aid: every task's dump line into a developer file.
    void dump() const;
    QByteArray dumpText() const;

private:
    // Every task of sortedTasks before this index has been handed out. States never return to Pending,
    // so the hint only grows, and the scans for pending and runnable tasks start there: a call costs the
    // tasks of the layers in work instead of the whole job, whose finished layers lie before the hint.
    mutable std::atomic<int> firstPending {0};
    // The first task of tasks per type and layer, for the lookups of tasks of one layer (lidxHi equal to
    // lidxLo, all a scheduler makes), which init does for every layer.
    QVector<TaskBase*> firstOfLayer[int(TaskType::MergedOutput) + 1];

    void noteTask(TaskBase* t);
    void sortTasks();
    int firstPendingIndex() const; // moves the hint on; sortedTasks.count() when none is pending
};
