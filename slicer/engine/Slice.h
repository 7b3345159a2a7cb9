#pragma once
// The one entry into slicing and its cancellation. At most one job runs at a time across the program: a
// new request asks the running job to stop, the newest request wins, and a request that a newer one
// overtakes while it waits gives up (returns false).
//
// currentSlicerState: 0 idle, 1 running, 2 cancel requested. currentSlicerId: requests made so far.
// currentSlicer: the job inside Slicer::slice or Slicer::merge, null otherwise.

#include "slicer/engine/Slicer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class GCode;

extern std::atomic<int> currentSlicerState;
extern std::atomic<quint64> currentSlicerId;
extern std::atomic<Slicer*> currentSlicer;

// Runs one request on the calling thread and returns when it is over: true when it ran to the end, false
// when it was cancelled or overtaken. The job slices a copy of params (checked first: an unusable profile
// raises an error naming the setting); the caller's params are never changed. With drawer the G-code goes
// to the preview and chunks is not touched; with both null the request is admitted but slices nothing.
// progress(-1) is called on this thread for each redraw the preview asks for, and progress(0) at least every
// 50 ms in between, from every phase of the job, to keep the caller's window answering (nothing new to
// draw): a cancel made there stops the job within a task's time. An exception of the job
// returns the gate to idle and is rethrown. scriptErrors, when given, receives the layer script's errors of
// the job (also of a cancelled one), in the order they happened.
bool slice(GCodeFeed* drawer, GCodeChunks* chunks, SliceScene& project, const SlicerParams& params,
    const PrinterPreset& preset, std::function<void(int)> progress, const AccelSettings& accel,
    QStringList* scriptErrors = nullptr);

// Why a job's G-code is nothing to print, in the words of the run's language; empty when it prints a model. A job can
// run to its end and leave only the start and end blocks, or a skirt, raft or supports around nothing: the models
// were too thin for a layer, open or inside out. Reads the text from the start up to the first extruding move of a
// model.
QString nothingToPrintReason(const GCode& gcode);

// ---- Preview requests ----
// The setting previews slice in the background through the same gate, but never at a user's expense: a
// preview is asked for on the GUI thread (the ticket records when) and runs later on a worker. It gives
// way, without starting, when any job runs, when a user request waits, or when a user request was made
// after it was asked for; it never cancels or overtakes another request. A user request cancels a running
// preview like any job.
struct PreviewTicket
{
    PreviewTicket(); // asked for now
    PreviewTicket(const PreviewTicket&) = delete;
    PreviewTicket& operator=(const PreviewTicket&) = delete;

    const quint64 askedAt; // currentSlicerId when the preview was asked for
    std::atomic<bool> withdrawn {false};
};

enum class PreviewOutcome { Completed, Cancelled, GaveWay };

// Runs the ticket's job on the calling thread into chunks (emptied first when the job starts; left alone
// when it gives way or was withdrawn before starting), without a preview and without progress calls.
// An exception of the job returns the gate to idle and is rethrown.
PreviewOutcome slicePreview(PreviewTicket& ticket, GCodeChunks& chunks, SliceScene& scene, const SlicerParams& params,
    const PrinterPreset& preset, const AccelSettings& accel);

// Asks the ticket's job to stop, or not to start; whatever else runs is left alone. Any thread.
void withdrawPreview(PreviewTicket& ticket);

// Asks the running job to stop; with wait, polls every 10 ms until the gate is idle. Called on the job's
// own thread (from its progress function) or one of its team threads, it does not wait for itself.
void cancelSlice(bool wait);

// Marks the calling thread as a thread of the running job while it lives (cancelSlice(true) must not
// wait for the job on one of the job's own threads).
struct JobThreadMark
{
    JobThreadMark();
    ~JobThreadMark();
    JobThreadMark(const JobThreadMark&) = delete;
    JobThreadMark& operator=(const JobThreadMark&) = delete;
};

// Receives each log line of the gate ("SLICING STARTED ON THREAD 1234"...), which also goes to the debug
// log. For diagnostics and tests; set it while no request runs.
void setSliceLogHook(std::function<void(const QByteArray&)> hook);
