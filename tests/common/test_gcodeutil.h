#pragma once
// Drives a simulator over a whole text the way the document's users do.

#include "common/gcodesim.h"

#include <QByteArray>

enum class SimPath { Fast, FullOnly };

// Simulates every line of text (which must stay alive: the simulator keeps a window into it) and
// returns one state per call, as the preview stores them.
inline GCodeStream simulateText(
    GCodeSim& sim, const QByteArray& text, SimPath path = SimPath::Fast, int64_t byteOffset = 0)
{
    const char* b = text.constData();
    sim.setTextWindow(b, b + text.size(), byteOffset);
    if (path == SimPath::FullOnly)
        sim.fastLimit = b; // no line starts before it: the full parser reads everything
    GCodeStream out;
    const char* c = b;
    while (*c) {
        sim.processGCodeLine(c);
        out.append(sim.state);
    }
    return out;
}

#include "common/gcode.h"

// Takes and simulates every unprocessed chunk of the document in order, storing each chunk's records,
// as the preview's feed does. Returns the number of states produced.
inline int64_t simulateDocument(GCode& doc, SimPath path = SimPath::Fast, GCodeStream* all = nullptr)
{
    int64_t states = 0;
    GCodeStream chunkStates;
    while (GCodeChunk* c = doc.getUnprocessedChunk_tsafe()) {
        GCodeSim start = doc.sim;
        c->setWindow(doc.sim);
        if (path == SimPath::FullOnly)
            doc.sim.fastLimit = c->text.constData();
        chunkStates.clear();
        const char* cur = c->text.constData();
        while (*cur) {
            doc.sim.processGCodeLine(cur);
            chunkStates.append(doc.sim.state);
        }
        states += chunkStates.size();
        if (all)
            *all += chunkStates;
        doc.setChunkStreamV2_tsafe(
            c, start, doc.sim.state.line - start.state.line, chunkStates.size(), doc.sim.state.time);
    }
    return states;
}
