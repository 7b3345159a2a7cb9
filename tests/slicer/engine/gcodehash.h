#pragma once
// The SHA-1 of a whole job's G-code, sliced on the given number of threads: two jobs that must write the
// same bytes compare their hashes.

#include "slicer/engine/GCodeFeed.h"
#include "slicer/engine/Slice.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/geometry/Workers.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QCryptographicHash>

#include <functional>

// "cancelled" for a job that did not finish. With feed the job hands its G-code to a preview, as the
// window's jobs do (progress then gets the job's reports), and the hash is of the text the preview got.
inline QByteArray gcodeSha1(SliceScene& scene, const SlicerParams& params, const PrinterPreset& preset,
    int threads, GCodeDocumentFeed* feed = nullptr, std::function<void(int)> progress = {})
{
    parallelSetup(threads, QThread::NormalPriority);
    GCodeChunks chunks;
    const bool done = slice(feed, feed ? nullptr : &chunks, scene, params, preset, std::move(progress),
        AccelSettings());
    parallelSetup(0, QThread::NormalPriority);
    if (!done)
        return "cancelled";
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (feed) {
        for (const auto& chunk : feed->gcode.chunks)
            hash.addData(chunk->text);
    } else {
        for (const auto& chunk : chunks)
            hash.addData(chunk.second);
    }
    return hash.result().toHex();
}
