#pragma once
// Printers built in code for the tests and benchmarks that need a bed.

#include "slicer/params/PrinterPreset.h"

// A width x depth x height bed with the G-code origin at its front left corner, axes left to right and front
// to back; with dual a second head headOffset to the right working in the given dual-head mode.
inline PrinterPreset printerOf(
    float width, float depth, float height, bool dual = false, int mode = 0, float headOffset = 0)
{
    PrinterPreset p;
    p.width = width;
    p.height = height;
    p.depth = depth;
    p.setOrigin(0, 0, 0, 0, 0, 0);
    p.dualExtruder = dual;
    p.headOffsetX = headOffset;
    p.dualMode = mode;
    return p;
}
