#pragma once
// Drives a simulator over a whole text the way the document's users do.

#include "common/gcodesim.h"

#include <QByteArray>

enum class SimPath { Fast, FullOnly };

// Simulates every line of text (which must stay alive: the simulator keeps a window into it) and
// returns one state per call, as the preview stores them.
inline GCodeStream simulateText(GCodeSim& sim, const QByteArray& text, SimPath path = SimPath::Fast,
                                int64_t byteOffset = 0)
{
    const char* b = text.constData();
    sim.setTextWindow(b, b + text.size(), byteOffset);
    if (path == SimPath::FullOnly)
        sim.fastLimit = b;  // no line starts before it: the full parser reads everything
    GCodeStream out;
    const char* c = b;
    while (*c) {
        sim.processGCodeLine(c);
        out.append(sim.state);
    }
    return out;
}
