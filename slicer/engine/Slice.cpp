#include "slicer/engine/Slice.h"

#include "common/gcode.h"
#include "common/perfmeasure.h"
#include "slicer/engine/GCodeFeed.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/engine/enginelog.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QCoreApplication>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

std::atomic<int> currentSlicerState {0};
std::atomic<quint64> currentSlicerId {0};
std::atomic<Slicer*> currentSlicer {nullptr};

namespace {
thread_local int jobThreadDepth = 0;

struct Gate
{
    std::mutex mutex;
    std::condition_variable cv;
    // Under the mutex: what a preview must give way to, and the preview job that runs (null otherwise).
    int usersWaiting = 0;
    quint64 lastUserRequest = 0;
    const PreviewTicket* runningPreview = nullptr;
};

Gate& gate()
{
    static Gate* g = new Gate; // lives until the program ends, past static destruction
    return *g;
}

std::function<void(const QByteArray&)>& logHook()
{
    static std::function<void(const QByteArray&)> hook;
    return hook;
}

void logLine(const char* text)
{
    const QByteArray line = QByteArray(text) + " "
        + QByteArray::number(quint64(std::hash<std::thread::id>()(std::this_thread::get_id())));
    qCDebug(lcEngine).noquote() << line;
    if (logHook())
        logHook()(line);
}

// Ends an admitted request: the gate goes back to idle, the end is logged and the waiters re-test.
// Returns the state read.
int finishRequest(bool log)
{
    int was;
    {
        std::lock_guard<std::mutex> lock(gate().mutex);
        was = currentSlicerState.exchange(0);
        gate().runningPreview = nullptr;
    }
    if (log)
        logLine(was == 2 ? "SLICING CANCELED ON THREAD" : "SLICING FINISHED ON THREAD");
    gate().cv.notify_all();
    return was;
}

QVector<int> objectsOfHead(const SliceScene& scene, int head, bool& cancelled)
{
    QVector<int> r;
    for (int i = 0; i < scene.objects.count(); ++i) {
        if (currentSlicerState.load() == 2) {
            cancelled = true;
            return {};
        }
        if (scene.objects[i].head == head)
            r.append(i);
    }
    return r;
}

// Dual-head mode 0: head 1's objects, then head 0's, each by its own job without first-layer aids, then
// the merged output with skirt, brim and raft back on. False when a cancel stopped the sequence.
bool sliceDualHeads(GCodeFeed* drawer, GCodeChunks* chunks, SliceScene& scene, const SlicerParams& userParams,
    SlicerParams& copy, const PrinterPreset& preset, const std::function<void(int)>& progress,
    const AccelSettings& accel, QStringList* scriptErrors)
{
    const bool skirt = copy.SkirtEnable;
    const bool brim = copy.BrimEnable;
    const bool raft = copy.RaftEnable;
    copy.SkirtEnable = copy.BrimEnable = copy.RaftEnable = false;

    auto a = std::make_unique<Slicer>(drawer, scene, copy, preset, progress, accel);
    auto b = std::make_unique<Slicer>(drawer, scene, copy, preset, progress, accel);
    a->userParams = b->userParams = &userParams;
    if (raft && a->hooks.calcZBase) {
        a->zBase = a->hooks.calcZBase(*a);
        b->zBase = b->hooks.calcZBase(*b);
    }
    a->currentHead = 0;
    b->currentHead = 1;
    a->keepsFirstPrintedLayer = b->keepsFirstPrintedLayer = raft;

    // The per-head runs hand their text over like any job (the preview shows progress), but it is only
    // one head's part of the print: a sequence stopped before the merge leaves no such document behind.
    auto stopped = [&] {
        if (scriptErrors)
            *scriptErrors << b->scripter.errors() << a->scripter.errors();
        if (drawer)
            drawer->document().clear();
        else if (chunks)
            chunks->clear();
        return false;
    };
    bool cancelled = false;
    const QVector<int> head1 = objectsOfHead(scene, 1, cancelled);
    const QVector<int> head0 = cancelled ? QVector<int>() : objectsOfHead(scene, 0, cancelled);
    if (cancelled)
        return stopped();
    // The merge joins the two stacks layer by layer: with variable layer height both jobs take their layers from
    // the surfaces of the whole print, so that layer i lies at one height and thickness in both.
    a->heightsAlsoOf = head1;
    b->heightsAlsoOf = head0;
    if (!head1.isEmpty())
        b->slice(head1, chunks);
    if (currentSlicerState.load() == 2)
        return stopped();
    Layers stack1 = scene.layerStack;

    if (!head0.isEmpty())
        a->slice(head0, chunks);
    if (currentSlicerState.load() == 2)
        return stopped();
    Layers stack0 = scene.layerStack;

    copy.SkirtEnable = skirt;
    copy.BrimEnable = brim;
    copy.RaftEnable = raft;
    copy.SkirtMinCount *= 2;
    copy.SkirtMinLength *= 2.0f;

    Layers empty;
    if (!head0.isEmpty() && !head1.isEmpty()) {
        a->zBase = 0;
        if (scene.layerStack.count() > 0 && stack1.count() > 0) {
            // The raft is cut from the first layer that prints, of either head (layer 0 unless it is empty).
            const int kept = std::min({b->firstPrintedLayer, scene.layerStack.count() - 1, stack1.count() - 1});
            for (int i = 0; i <= kept; ++i)
                scene.layerStack.layers[i].segs += stack1.layers[i].segs;
            Layer& l0 = scene.layerStack.layers[0];
            const Layer& o0 = stack1.layers[0];
            // Head 1's layer-0 supports are in head 1's plane pixels; the merge turns layer 0 back into
            // millimetres once, through head 0's plane.
            l0.supportSegs += b->pixelsToPlaneOf(*a, o0.supportSegs);
            l0.supportTouchSegs += b->pixelsToPlaneOf(*a, o0.supportTouchSegs);
        }
        // Head 1's models may stand taller than head 0's: the merge goes on up to their top.
        a->reachTopOf(*b, stack1);
        a->merge({&stack0, &stack1}, chunks);
    } else if (!head0.isEmpty()) {
        a->zBase = 0;
        a->merge({&stack0, &empty}, chunks);
    } else if (!head1.isEmpty()) {
        b->zBase = 0;
        b->merge({&empty, &stack1}, chunks);
    }
    if (scriptErrors)
        *scriptErrors << b->scripter.errors() << a->scripter.errors();
    b.reset();
    a.reset();
    perfShowReport();
    return true;
}
} // namespace

JobThreadMark::JobThreadMark() { ++jobThreadDepth; }

JobThreadMark::~JobThreadMark() { --jobThreadDepth; }

void setSliceLogHook(std::function<void(const QByteArray&)> hook) { logHook() = std::move(hook); }

namespace {
// Runs an admitted request (the gate shows it running) and returns the gate to idle.
bool runAdmitted(GCodeFeed* drawer, GCodeChunks* chunks, SliceScene& project, const SlicerParams& params,
    const PrinterPreset& preset, const std::function<void(int)>& progress, const AccelSettings& accel,
    QStringList* scriptErrors)
{
    try {
        JobThreadMark mark;
        SlicerParams copy = params;
        logLine("SLICING STARTED ON THREAD");
        perfReset("Slice");
        if (preset.dualExtruder && preset.dualMode == 0) {
            sliceDualHeads(drawer, chunks, project, params, copy, preset, progress, accel, scriptErrors);
        } else {
            if (preset.dualExtruder && preset.dualMode == 1) {
                copy.SkirtMinCount *= 2;
                copy.SkirtMinLength *= 2.0f;
            }
            {
                Slicer job(drawer, project, copy, preset, progress, accel);
                job.userParams = &params;
                job.slice({}, chunks);
                if (scriptErrors)
                    *scriptErrors << job.scripter.errors();
            }
            perfShowReport();
        }
    } catch (...) {
        finishRequest(false);
        throw;
    }
    return finishRequest(true) != 2;
}
} // namespace

bool slice(GCodeFeed* drawer, GCodeChunks* chunks, SliceScene& project, const SlicerParams& params,
    const PrinterPreset& preset, std::function<void(int)> progress, const AccelSettings& accel,
    QStringList* scriptErrors)
{
    Gate& g = gate();
    {
        std::unique_lock<std::mutex> lock(g.mutex);
        const quint64 me = ++currentSlicerId;
        g.lastUserRequest = me;
        g.cv.notify_all(); // older waiting requests give up
        if (currentSlicerState.load() != 0) {
            logLine("WAITING ON THREAD");
            int running = 1;
            currentSlicerState.compare_exchange_strong(running, 2);
            ++g.usersWaiting;
            g.cv.wait(lock, [me] { return currentSlicerState.load() == 0 || currentSlicerId.load() != me; });
            --g.usersWaiting;
        }
        if (currentSlicerId.load() != me) {
            lock.unlock();
            logLine("DEPRECATION ON THREAD");
            return false;
        }
        currentSlicerState.store(1);
    }
    return runAdmitted(drawer, chunks, project, params, preset, progress, accel, scriptErrors);
}

PreviewTicket::PreviewTicket()
    : askedAt(currentSlicerId.load())
{
}

PreviewOutcome slicePreview(PreviewTicket& ticket, GCodeChunks& chunks, SliceScene& scene, const SlicerParams& params,
    const PrinterPreset& preset, const AccelSettings& accel)
{
    Gate& g = gate();
    bool giveWay;
    {
        std::lock_guard<std::mutex> lock(g.mutex);
        if (ticket.withdrawn.load())
            return PreviewOutcome::Cancelled;
        giveWay = currentSlicerState.load() != 0 || g.usersWaiting > 0 || g.lastUserRequest > ticket.askedAt;
        if (!giveWay) {
            ++currentSlicerId;
            currentSlicerState.store(1);
            g.runningPreview = &ticket;
        }
    }
    if (giveWay) {
        logLine("PREVIEW GAVE WAY ON THREAD");
        return PreviewOutcome::GaveWay;
    }
    const bool completed = runAdmitted(
        nullptr, &chunks, scene, params, preset, [](int) {}, accel, nullptr);
    return completed ? PreviewOutcome::Completed : PreviewOutcome::Cancelled;
}

void withdrawPreview(PreviewTicket& ticket)
{
    std::lock_guard<std::mutex> lock(gate().mutex);
    ticket.withdrawn.store(true);
    int running = 1;
    if (gate().runningPreview == &ticket)
        currentSlicerState.compare_exchange_strong(running, 2);
}

void cancelSlice(bool wait)
{
    if (currentSlicerState.load() == 0)
        return;
    int running = 1;
    currentSlicerState.compare_exchange_strong(running, 2);
    if (!wait || jobThreadDepth > 0)
        return;
    while (currentSlicerState.load() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

QString nothingToPrintReason(const GCode& gcode)
{
    if (!gcode.chunks.empty() && gcode.hasModelExtrusion())
        return QString();
    // Without a translator (the command-line slicer) the words stand as written.
    return QCoreApplication::translate(
        "Slice", "nothing to print: the models give no extruding move (too thin, open or inside out?)");
}
