/*
 * Keeps a feed's document, counters and redraw timer; slicerStart must come first, since it
 * empties the document and starts the timer that slicerWorker reads.
 */
#include "slicer/engine/GCodeFeed.h"

#include <omp.h>

void GCodeDocumentFeed::slicerStart(const AccelSettings& accel_, std::function<void()> redraw_)
{
    gcode.clear();
    accel = accel_;
    redraw = std::move(redraw_);
    eofCount = 0;
    finishCount = 0;
    ++startCount;
    sinceRedraw.start();
}

void GCodeDocumentFeed::slicerWorker()
{
    // Other threads leave here, so sinceRedraw needs no lock.
    if (omp_get_thread_num() != 0 || !redraw)
        return;
    if (sinceRedraw.elapsed() >= redrawIntervalMs) {
        sinceRedraw.restart();
        redraw();
    }
}

void GCodeDocumentFeed::slicerEOF() { ++eofCount; }

bool GCodeDocumentFeed::slicerIncomplete() const { return eofCount.load() == 0; }

void GCodeDocumentFeed::slicerFinish()
{
    if (redraw)
        redraw();
    ++finishCount;
}
