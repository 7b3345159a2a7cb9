#pragma once
// The background preview slicer: slices a small sample project with the settings being edited, on a
// worker thread of its own, for the live preview beside each slicing setting.
//
// Requests come from the GUI thread. A request while a job runs only asks that job to stop; the pane
// starts the newest preview when the stopped job reports. Jobs pass the program's slicing gate as
// previews: a preview never cancels or delays the user's slicing, and gives way (slicingGaveWay, then
// slicingFinished(false)) when a user's job runs or was asked for after it. Each job fills its own chunk
// array, which becomes the result (gcodeChunks) only when the job completed, so upload never reads an
// array being filled. No worker outlives the object: shutDown (also run by the destructor) stops the job
// and waits for the worker.
//
// The signals are emitted on the worker thread: slicingStarted before the job passes the gate, the other
// two after the gate is idle again (state is Idle by then). A receiver may use blocking queued
// connections: the worker never waits on the GUI thread while the gate shows its job running, so a GUI
// thread waiting in cancelSlice(true) cannot hang.

#include "common/accel.h"
#include "slicer/engine/Slicer.h"
#include "slicer/model/Project.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class GCodeFeed;
class GCodeDrawer;

class ZVPreviewSlicer : public QObject
{
    Q_OBJECT

public:
    enum State { Idle = 0, Busy = 1, CancelRequested = 2 };

    ZVPreviewSlicer();
    ~ZVPreviewSlicer() override; // shutDown()

    std::atomic<bool> enabled {true}; // previews are sliced only while set
    Project project; // the sample of the current or last job; changed only while Idle
    SlicerParams params; // the profile of the current or last job (without its layer script, see below)
    PrinterPreset printerPreset; // the printer of the current or last job
    AccelSettings accel; // acceleration off, all values 0
    std::atomic<int> state {Idle};

    // The slicing dialog's current profile, set where the program starts; unset, a job slices the defaults. A
    // preview never runs the profile's layer script: nothing records the user's consent to run a script
    // from the settings being edited, and a preview runs on every focus change.
    std::function<SlicerParams()> currentProfile;

    // Requests a preview of the sample projName for drawer (GUI thread). Disabled or shut down: nothing.
    // Empty, "none", or a name with anything but letters, digits and "_": the drawer is emptied, the
    // state stays. Idle: the sample projName + ".zvprj" (through resFileName) is loaded and a job starts
    // (Busy); a sample that is missing or cannot be loaded is logged, empties the drawer and leaves the
    // state Idle. Busy: the job is asked to stop (CancelRequested). CancelRequested: nothing.
    void slice(const QString& projName, GCodeDrawer& drawer, const PrinterPreset& preset);
    // The global cancelSlice(wait): asks the running job, whichever it is, to stop.
    void cancel(bool wait);
    // Feeds the last completed job's layers into the feed (GUI thread); the result stays for another
    // upload. Without a result the feed is started and finished empty. No GL context is current during
    // the feed (the one current before is made current again).
    void upload(GCodeFeed& feed);
    // params back to the defaults; the other members stay.
    void init();
    // Refuses further requests, stops the job and waits for the worker to end. On the GUI thread with an
    // application object, blocking queued calls of the worker are served while waiting. Idempotent.
    void shutDown();

    // The result of the last completed job: one (layer index, G-code text) pair per layer in layer order.
    std::shared_ptr<const GCodeChunks> gcodeChunks() const;

Q_SIGNALS:
    void slicingStarted();
    void slicingFinished(bool success);
    void slicingGaveWay(); // the job did not start for a user's slicing; not worth retrying

private:
    struct Job;
    void run(const std::shared_ptr<Job>& job);
    static void emptyDrawer(GCodeDrawer& drawer);

    std::atomic<bool> shuttingDown {false};
    mutable std::mutex mutex; // guards job, result and live
    std::condition_variable workerEnded;
    std::shared_ptr<Job> job; // the job of the worker that runs, null when none
    std::shared_ptr<const GCodeChunks> result;
    int live = 0; // workers that have not ended yet
};

// True for a sample name that may be looked up: letters, digits and "_" only, not empty.
bool isPreviewSampleName(const QString& name);

extern ZVPreviewSlicer previewSlicer;
