#pragma once
// The move writer of one layer: turns Z moves, travels, retractions, primes, extrusions, tool changes
// and segment-type changes into G-code move lines.
//
// Direct mode appends each finished line at once. Collected mode (acceleration or early extrusion on)
// records motion states instead and writes them, after the motion-timing passes, whenever other text
// must follow the moves (append, dwell, toolChange, resetExtruder) and at flush. Every other line thus
// keeps its place among the moves, and both modes describe the same path, extrusion and head changes.
//
// Coordinates are printer millimetres; feeds mm/min. A value of kUnknown is not known yet; a move
// towards a known value from an unknown one always writes it.

#include "slicer/gcodegen/MotionTiming.h"

#include <QByteArray>
#include <QVector>

class SlicerParams;

// The segment-type name written after ";segType:"; "Unknown" for values out of range.
const char* segTypeName(int type);

class MoveWriter
{
public:
    static constexpr float kUnknown = -99999.0f;

    MoveWriter(const SlicerParams& profile, int sizeHint);

    // Starts the layer (or a pass over it) afresh: empty text, unknown position, fresh-layer flag set.
    void reset();
    void setCollected(bool on) { collected = on; }
    bool isCollected() const { return collected; }

    void moveZ(int feed, float z);
    void travelXY(float x, float y, int feed);
    void travelXYNoFeed(float x, float y);
    void travelXYZ(float x, float y, float z, int feed);
    void extrudeXY(float x, float y, int feed, float e);
    void extrudeXYZ(float x, float y, float z, int feed, float e);
    void moveE(int feed, float e);
    // "T" + head with the move to the new head's start; S (a temperature) only when not 0.
    void toolChange(int head, float x, float y, float z, float feed, float s);
    void setSegType(int type);
    void dwell(int seconds);
    // "G92 E0 ;reset extr": the extruder axis restarts at 0 (layer start, head change).
    void resetExtruder();
    // Any other finished text (ending with CR LF), in its place among the moves.
    void append(const QByteArray& lines);
    // Writes the moves still recorded and leaves collected mode.
    void flush();

    // The extruder position the next extrusion continues from (the current head's), without a line.
    void setE(float e) { cur.e = e; }
    // Makes the next line that carries a feed write it.
    void forgetFeed() { cur.f = 0; }

    const QByteArray& text() const { return txt; }
    const State& current() const { return cur; }
    float z() const { return cur.z; }
    int verticalFeed() const { return vFeed; }
    int retractFeed() const { return rFeed; }

    bool freshLayer = true;

private:
    // The values a move sets (the others keep theirs): kXY both coordinates, kF the feed.
    enum Words : unsigned { kXY = 1, kZ = 2, kE = 4, kF = 8 };
    // The step every move takes: recorded in collected mode, else written at once. A line with X and Y
    // names them first, then Z, E when it changed and F when it changed; a line without them leads
    // with a changed F, then Z or E.
    template <unsigned words>
    void step(const char* command, int length, float x, float y, float z, float e, float feed);
    void record() { recorded.append(cur); }
    // Writes the recorded run through the motion-timing passes; the current state starts the next run.
    void writeRecorded();

    const SlicerParams* profile;
    QByteArray travelCmd;
    int vFeed;
    int rFeed;
    State cur;
    QVector<State> recorded;
    QByteArray txt;
    bool collected = false;
    int lastWrittenType = 0;
};
