#pragma once
// A job over a scene, prepared as far as its task graph (sectioned, plane fitted, buffers made), with the
// engine's own task bodies.

#include "enginetest.h"
#include "slicer/engine/Slicer.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <memory>

struct JobFixture
{
    SliceScene scene;
    SlicerParams params;
    PrinterPreset preset;
    std::unique_ptr<Slicer> job;

    JobFixture()
    {
        preset.width = 200;
        preset.depth = 200;
        preset.widthDirection = 1;
        preset.depthDirection = -1;
    }
    Slicer& start()
    {
        job = std::make_unique<Slicer>(nullptr, scene, params, preset, std::function<void(int)>(), AccelSettings());
        job->hooks = engineSlicerHooks();
        job->prepare();
        job->sliceFaces({});
        job->initBuffers();
        return *job;
    }
    // Plane pixels to mm.
    V2f mm(const V2f& px) const { return job->planeOrigin + px * job->planeScale; }
};

inline int countOf(const PolyLines& lines, SegType type)
{
    int n = 0;
    for (const PolyLine& pl : lines)
        n += pl.segType == type;
    return n;
}

inline float lengthOf(const PolyLines& lines, SegType type)
{
    float l = 0;
    for (const PolyLine& pl : lines)
        if (pl.segType == type)
            l += pl.len();
    return l;
}
