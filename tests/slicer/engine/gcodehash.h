#pragma once
// The SHA-1 of a whole job's G-code, sliced on the given number of threads: two jobs that must write the
// same bytes compare their hashes.

#include "slicer/engine/Slice.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/geometry/Workers.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QCryptographicHash>

// "cancelled" for a job that did not finish.
inline QByteArray gcodeSha1(
    SliceScene& scene, const SlicerParams& params, const PrinterPreset& preset, int threads)
{
    parallelSetup(threads, QThread::NormalPriority);
    GCodeChunks chunks;
    const bool done = slice(nullptr, &chunks, scene, params, preset, {}, AccelSettings());
    parallelSetup(0, QThread::NormalPriority);
    if (!done)
        return "cancelled";
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const auto& chunk : chunks)
        hash.addData(chunk.second);
    return hash.result().toHex();
}
