#pragma once
// What a slicing job needs of a G-code preview that it feeds while it slices: a document to append the
// finished layers to (in layer order, from the job's thread 0), one step of the preview's loader that any
// team thread may run, and the start, end-of-text and finish of a feed. The preview's redraw function
// runs on thread 0 only; the job's redraw calls its progress function with -1.
//
// GCodeDocumentFeed is the feed over a plain GCode document: its loader has nothing to parse, so the feed
// is complete once the end of the text was announced.

#include "common/accel.h"
#include "common/gcode.h"

#include <QElapsedTimer>

#include <atomic>
#include <functional>

class GCodeFeed
{
public:
    virtual ~GCodeFeed() = default;
    // The document the job appends to (GCode::append_tsafe).
    virtual GCode& document() = 0;
    // Empties the preview, keeps accel and redraw, starts a feed.
    virtual void slicerStart(const AccelSettings& accel, std::function<void()> redraw) = 0;
    // One pass of the loader over the text appended so far; on thread 0 it may call the redraw function.
    virtual void slicerWorker() = 0;
    // The last text of the feed has been appended.
    virtual void slicerEOF() = 0;
    // True while the loader has not consumed the end of the fed text.
    virtual bool slicerIncomplete() const = 0;
    // Ends the feed with a final redraw.
    virtual void slicerFinish() = 0;
};

class GCodeDocumentFeed : public GCodeFeed
{
public:
    GCode gcode;
    AccelSettings accel;
    std::function<void()> redraw;
    int redrawIntervalMs = 100; // between redraws from slicerWorker on thread 0
    std::atomic<int> eofCount {0};
    std::atomic<int> startCount {0};
    std::atomic<int> finishCount {0};

    GCode& document() override { return gcode; }
    void slicerStart(const AccelSettings& accel, std::function<void()> redraw) override;
    void slicerWorker() override;
    void slicerEOF() override;
    bool slicerIncomplete() const override;
    void slicerFinish() override;

private:
    QElapsedTimer sinceRedraw;
};
