#include "slicer/engine/Tasks.h"

#include "common/utils.h"
#include "slicer/engine/LayerOutput.h"
#include "slicer/engine/Slicer.h"
#include "slicer/params/SlicerParams.h"

#include <QThread>

#include <algorithm>

TaskBase::TaskBase(Slicer& slicer_, TaskType type_, int lidxLo_, int lidxHi_)
    : lidxLo(lidxLo_)
    , lidxHi(lidxHi_ < 0 ? lidxLo_ : lidxHi_)
    , type(type_)
    , slicer(slicer_)
{
}

void TaskBase::addSrc(TaskBase* src)
{
    srcs.append(src);
    if (src)
        src->consumerCount.fetch_add(1);
}

bool TaskBase::canRun() const
{
    if (taskState() != TaskState::Pending)
        return false;
    for (const TaskBase* s : srcs)
        if (s && s->taskState() != TaskState::Done)
            return false;
    return true;
}

QByteArray TaskBase::dump() const
{
    QByteArray r = name() + "   (";
    for (int i = 0; i < srcs.count(); ++i) {
        if (i)
            r += ", ";
        r += srcs[i] ? srcs[i]->name() : QByteArray("nullptr");
    }
    return r + ")";
}

void TaskBase::insertHeadPrepPos(PolyLines& lines, TarnDynamicArray<V2f>& points) const
{
    ::insertHeadPrepPos(slicer, lines, points);
}

namespace {
QByteArray taskName(const char* letter, int layer) { return QByteArray(letter) + QByteArray::number(layer); }
} // namespace

QByteArray TaskLoop::name() const { return taskName("L", lidxLo); }
QByteArray TaskMask::name() const { return taskName("M", lidxLo); }
QByteArray TaskIsland::name() const { return taskName("I", lidxLo); }
QByteArray TaskGenerate::name() const { return taskName("G", lidxLo); }
QByteArray TaskOutput::name() const { return taskName("O", lidxLo); }
QByteArray TaskMergedOutput::name() const { return taskName("M", lidxLo); }

void TaskLoop::execute()
{
    if (slicer.hooks.loop)
        slicer.hooks.loop(slicer, lidxLo);
}

void TaskLoop::release()
{
    Slicer::LayerBuffers* lb = slicer.LB(lidxLo);
    delete lb->graph;
    lb->graph = nullptr;
    lb->loopsByDepth.clear();
    // The outline (which the layer's islands point into), the fill boundary and the inner hairs have no
    // reader left either; kept to the job's end they made up a tenth of its peak.
    lb->outline = PolyLines();
    lb->insideLines = PolyLines();
    lb->innerHairs = PolyLines();
}

void TaskMask::execute()
{
    if (slicer.hooks.mask)
        slicer.hooks.mask(slicer, lidxLo);
}

void TaskIsland::execute()
{
    if (slicer.hooks.island)
        slicer.hooks.island(slicer, lidxLo);
}

void TaskGenerate::execute()
{
    if (slicer.hooks.generate)
        slicer.hooks.generate(slicer, lidxLo);
}

namespace {
// The layer's text is handed over once its output task ends: the body writes LB(layer)->gcode (and may
// publish it itself); the frame publishes whatever is there, so the hand-over never waits for a layer
// whose body wrote nothing.
void publishLayer(Slicer& slicer, int layer)
{
    Slicer::LayerBuffers* lb = slicer.LB(layer);
    if (!lb->gcodeReady.load(std::memory_order_relaxed))
        lb->gcodeReady.store(true, std::memory_order_release);
}
} // namespace

void TaskOutput::execute()
{
    if (slicer.hooks.output)
        slicer.hooks.output(slicer, lidxLo);
    publishLayer(slicer, lidxLo);
}

void TaskMergedOutput::execute()
{
    if (slicer.hooks.mergedOutput)
        slicer.hooks.mergedOutput(slicer, stacks, lidxLo);
    publishLayer(slicer, lidxLo);
}

// ---- TaskScheduler ----

TaskScheduler::TaskScheduler(Slicer& slicer_)
    : slicer(slicer_)
{
}

TaskScheduler::~TaskScheduler() { qDeleteAll(tasks); }

TaskBase* TaskScheduler::newTask(TaskType type, int lidxLo, int)
{
    TaskBase* t = nullptr;
    switch (int(type)) {
    case 0:
        t = new TaskLoop(slicer, lidxLo);
        break;
    case 1:
        return nullptr;
    case 2:
        t = new TaskMask(slicer, lidxLo);
        break;
    case 3:
        t = new TaskIsland(slicer, lidxLo);
        break;
    case 4:
        t = new TaskGenerate(slicer, lidxLo);
        break;
    case 5:
        t = new TaskOutput(slicer, lidxLo);
        break;
    default:
        raiseError("Unknown task: " + QString::number(int(type)));
    }
    tasks.append(t);
    noteTask(t);
    return t;
}

void TaskScheduler::noteTask(TaskBase* t)
{
    if (t->lidxLo != t->lidxHi || t->lidxLo < 0)
        return;
    QVector<TaskBase*>& byLayer = firstOfLayer[int(t->type)];
    if (byLayer.count() <= t->lidxLo)
        byLayer.resize(t->lidxLo + 1);
    if (!byLayer[t->lidxLo])
        byLayer[t->lidxLo] = t;
}

TaskBase* TaskScheduler::findTask(TaskType type, int lidxLo, int lidxHi) const
{
    const int hi = lidxHi < 0 ? lidxLo : lidxHi;
    if (hi == lidxLo && lidxLo >= 0 && int(type) >= 0 && int(type) <= int(TaskType::MergedOutput)) {
        const QVector<TaskBase*>& byLayer = firstOfLayer[int(type)];
        return lidxLo < byLayer.count() ? byLayer[lidxLo] : nullptr;
    }
    for (TaskBase* t : tasks)
        if (t->type == type && t->lidxLo == lidxLo && t->lidxHi == hi)
            return t;
    return nullptr;
}

TaskBase* TaskScheduler::findLoopTask(int layer) const { return findTask(TaskType::Loop, layer); }

void TaskScheduler::pullStage3Sources(TaskMask& task, int j) const
{
    for (int d : {0, -1, 1, -2, 2})
        task.addSrc(findLoopTask(j + d));
}

void TaskScheduler::pullShellSources(TaskGenerate& task, int first, int last) const
{
    for (int k = first; k <= last; ++k)
        task.addSrc(findLoopTask(k));
}

bool TaskScheduler::taskLidxHiLessThan(const TaskBase* a, const TaskBase* b) { return a->lidxHi < b->lidxHi; }

void TaskScheduler::init()
{
    const int n = slicer.layerCount;
    const int top = slicer.topShellLayers;
    const int bottom = slicer.bottomShellLayers;
    tasks.reserve(n * 5);
    for (QVector<TaskBase*>& byLayer : firstOfLayer)
        byLayer.reserve(n);
    for (int i = 0; i < n; ++i)
        newTask(TaskType::Loop, i, -1);
    TaskBase* prevIsland = nullptr;
    TaskBase* prevOutput = nullptr;
    for (int j = 0; j < n; ++j) {
        TaskBase* loop = findLoopTask(j);
        auto* mask = static_cast<TaskMask*>(newTask(TaskType::Mask, j, -1));
        pullStage3Sources(*mask, j);
        TaskBase* island = newTask(TaskType::Island, j, -1);
        island->addSrc(loop);
        island->addSrc(mask);
        island->addSrc(prevIsland);
        auto* gen = static_cast<TaskGenerate*>(newTask(TaskType::Generate, j, -1));
        pullShellSources(*gen, std::max(0, j - bottom), std::min(n - 1, j + top));
        gen->addSrc(mask);
        gen->addSrc(island);
        TaskBase* out = newTask(TaskType::Output, j, -1);
        out->addSrc(loop);
        out->addSrc(gen);
        out->addSrc(prevOutput);
        prevIsland = island;
        prevOutput = out;
    }
    sortTasks();
}

void TaskScheduler::sortTasks()
{
    sortedTasks = tasks;
    std::stable_sort(sortedTasks.begin(), sortedTasks.end(), taskLidxHiLessThan);
    firstPending.store(0, std::memory_order_relaxed);
}

void TaskScheduler::initMerge(QVector<Layers*> stacks)
{
    // A merge follows the job's own run on the same scheduler: its finished graph goes first.
    qDeleteAll(tasks);
    tasks.clear();
    sortedTasks.clear();
    for (QVector<TaskBase*>& byLayer : firstOfLayer)
        byLayer.clear();
    const int n = slicer.layerCount;
    TaskBase* prev = nullptr;
    for (int i = 0; i < n; ++i) {
        TaskBase* t = new TaskMergedOutput(slicer, stacks, i);
        tasks.append(t);
        noteTask(t);
        t->addSrc(prev);
        prev = t;
    }
    sortTasks();
}

int TaskScheduler::firstPendingIndex() const
{
    // Several threads may move the hint at once; each stores a value it has seen to be valid, so a
    // lost race only leaves the hint lower than it could be.
    int i = firstPending.load(std::memory_order_relaxed);
    const int n = sortedTasks.count();
    while (i < n && sortedTasks.at(i)->taskState() != TaskState::Pending)
        ++i;
    firstPending.store(i, std::memory_order_relaxed);
    return i;
}

bool TaskScheduler::hasAnyPendingTasks() const { return firstPendingIndex() < sortedTasks.count(); }

bool TaskScheduler::allTaskCompleted() const
{
    for (const TaskBase* t : sortedTasks)
        if (t->taskState() != TaskState::Done)
            return false;
    return true;
}

TaskBase* TaskScheduler::getNextTask(int maxLoopLayer)
{
    QMutexLocker lock(&mutex);
    // The tasks before the first pending one cannot run: the walk from there finds the same task as a
    // walk from the start.
    const int n = sortedTasks.count();
    for (int i = firstPendingIndex(); i < n; ++i) {
        TaskBase* t = sortedTasks.at(i);
        if (!t->canRun())
            continue;
        if (t->type == TaskType::Loop && t->lidxHi > maxLoopLayer)
            return nullptr;
        t->state.store(int(TaskState::Running), std::memory_order_relaxed);
        return t;
    }
    return nullptr;
}

void TaskScheduler::taskCompleted(TaskBase* task) const
{
    if (task->taskState() != TaskState::Running)
        raiseError("Slicer::taskCompleted() FATAL ERROR");
    task->state.store(int(TaskState::Done), std::memory_order_release);
    // Through a const reference: a non-const walk of the vector may detach it, a write that races with
    // canRun reading the same list on the thread that hands out tasks.
    const QVector<TaskBase*>& srcs = task->srcs;
    for (TaskBase* s : srcs)
        if (s && s->consumerCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            s->release();
}

void TaskScheduler::stall() { QThread::msleep(1); }

QByteArray TaskScheduler::dumpText() const
{
    QByteArray r;
    for (const TaskBase* t : sortedTasks)
        r += t->dump() + "\n";
    return r;
}

void TaskScheduler::dump() const { fileWrite("c:/dl/tasks.txt", dumpText()); }
