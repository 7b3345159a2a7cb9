#include "slicer/previews/PreviewSlicer.h"

#include "common/utils.h"
#include "slicer/engine/GCodeFeed.h"
#include "slicer/engine/Slice.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/previewlog.h"
#include "slicer/viewer/GCodeDrawer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QOpenGLContext>
#include <QThread>

#include <chrono>
#include <exception>
#include <thread>

ZVPreviewSlicer previewSlicer;

namespace {
// A job builds a script engine and reports through queued calls, both of which need the application
// object: the program's preview job ends before it goes, whoever started it and however the program ends.
void endPreviewsWithTheApplication() { previewSlicer.shutDown(); }
const bool previewsEndWithTheApplication = (qAddPostRoutine(endPreviewsWithTheApplication), true);
} // namespace

struct ZVPreviewSlicer::Job
{
    PreviewTicket ticket; // taken when the preview is asked for
    SliceScene scene; // references the meshes of project, which stays until the job ended
    SlicerParams params;
    PrinterPreset preset;
    AccelSettings accel;
    std::shared_ptr<GCodeChunks> chunks = std::make_shared<GCodeChunks>();
};

bool isPreviewSampleName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'))
            return false;
    }
    return true;
}

ZVPreviewSlicer::ZVPreviewSlicer() = default;

ZVPreviewSlicer::~ZVPreviewSlicer() { shutDown(); }

void ZVPreviewSlicer::emptyDrawer(GCodeDrawer& drawer)
{
    drawer.clear();
    drawer.document().clear();
}

void ZVPreviewSlicer::slice(const QString& projName, GCodeDrawer& drawer, const PrinterPreset& preset)
{
    if (!enabled.load() || shuttingDown.load())
        return;
    if (!isPreviewSampleName(projName) || projName == "none") {
        emptyDrawer(drawer);
        return;
    }
    for (;;) {
        int s = state.load();
        if (s == CancelRequested)
            return;
        if (s == Busy) {
            std::shared_ptr<Job> running;
            {
                std::lock_guard<std::mutex> lock(mutex);
                running = job;
            }
            if (running)
                withdrawPreview(running->ticket);
            // The worker may have ended meanwhile; then this request starts a job of its own.
            if (state.compare_exchange_strong(s, CancelRequested) || s == CancelRequested)
                return;
            continue;
        }
        break;
    }

    // Idle: no worker reads project, params or printerPreset.
    auto next = std::make_shared<Job>();
    try {
        const QByteArray image = fileRead(resFileName(projName + ".zvprj"), true);
        // A fresh cache would empty every mesh's render list, the main scene's too.
        project.loadFromFileImage(image, false);
    } catch (const QString& error) {
        qCWarning(lcPreviews).noquote() << "Preview sample" << projName << "not loaded:" << error;
        emptyDrawer(drawer);
        return;
    } catch (const std::exception& error) {
        qCWarning(lcPreviews).noquote() << "Preview sample" << projName << "not loaded:" << error.what();
        emptyDrawer(drawer);
        return;
    }
    if (currentProfile)
        params = currentProfile();
    // A layer script runs as a program: a preview runs only one the user kept in a stored preset.
    if (!SlicerPresetsManager::instance().holdsLayerScript(params.LayerScript))
        params.LayerScript.clear();
    printerPreset = preset;

    next->scene.assignFrom(project);
    next->params = params;
    next->preset = printerPreset;
    next->accel = accel;
    {
        std::lock_guard<std::mutex> lock(mutex);
        job = next;
        ++live;
    }
    state.store(Busy);
    try {
        std::thread([this, next] { run(next); }).detach();
    } catch (const std::system_error& error) {
        qCWarning(lcPreviews).noquote() << "Preview worker not started:" << error.what();
        std::lock_guard<std::mutex> lock(mutex);
        job.reset();
        --live;
        state.store(Idle);
    }
}

void ZVPreviewSlicer::run(const std::shared_ptr<Job>& current)
{
    Q_EMIT slicingStarted();
    PreviewOutcome outcome = PreviewOutcome::Cancelled;
    try {
        outcome = slicePreview(
            current->ticket, *current->chunks, current->scene, current->params, current->preset, current->accel);
    } catch (const QString& error) {
        qCWarning(lcPreviews).noquote() << "Preview slicing failed:" << error;
    } catch (const std::exception& error) {
        qCWarning(lcPreviews).noquote() << "Preview slicing failed:" << error.what();
    } catch (...) {
        qCWarning(lcPreviews) << "Preview slicing failed";
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (outcome == PreviewOutcome::Completed)
            result = current->chunks;
        if (job == current)
            job.reset();
    }
    state.store(Idle);
    if (outcome == PreviewOutcome::GaveWay)
        Q_EMIT slicingGaveWay();
    Q_EMIT slicingFinished(outcome == PreviewOutcome::Completed);
    std::lock_guard<std::mutex> lock(mutex); // notified under the lock: the object may go right after
    --live;
    workerEnded.notify_all();
}

void ZVPreviewSlicer::cancel(bool wait) { cancelSlice(wait); }

void ZVPreviewSlicer::upload(GCodeFeed& feed)
{
    const std::shared_ptr<const GCodeChunks> chunks = gcodeChunks();
    // Textures made while a context is current belong to that context, which need not be the preview
    // view's: without one, each part goes up at its first draw, in the view that draws it.
    QOpenGLContext* context = QOpenGLContext::currentContext();
    QSurface* surface = context ? context->surface() : nullptr;
    if (context)
        context->doneCurrent();
    feed.slicerStart(accel, [] {});
    if (chunks)
        for (int i = 0; i < chunks->count(); ++i) {
            feed.slicerWorker();
            feed.document().append_tsafe((*chunks)[i].second, (*chunks)[i].first);
        }
    feed.slicerEOF();
    while (feed.slicerIncomplete())
        feed.slicerWorker();
    feed.slicerFinish();
    if (context)
        context->makeCurrent(surface);
}

void ZVPreviewSlicer::init() { params = SlicerParams(); }

void ZVPreviewSlicer::shutDown()
{
    shuttingDown.store(true);
    std::unique_lock<std::mutex> lock(mutex);
    if (job)
        withdrawPreview(job->ticket);
    // A worker may wait in a blocking queued emission for this thread: serve those calls while waiting.
    const bool serve = QCoreApplication::instance() && QThread::currentThread() == thread();
    while (live > 0) {
        if (!serve) {
            workerEnded.wait(lock);
            continue;
        }
        workerEnded.wait_for(lock, std::chrono::milliseconds(5));
        lock.unlock();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        lock.lock();
    }
}

std::shared_ptr<const GCodeChunks> ZVPreviewSlicer::gcodeChunks() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return result;
}
