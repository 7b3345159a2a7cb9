#pragma once
// Single G-code lines of the layer text: fans, tool selection, the layer header and head preparation.
// Each result ends with CR LF, or is empty when nothing is to be written. Heads count from 0 in the
// G-code ("T0"), from 1 in comments; head -1 stands for a job without head selection.

#include <QByteArray>

class SlicerParams;

// Fan speed 0..255 of a fraction setting (1.0 = 100 %): clamped, then truncated.
int fanSpeedValue(float fraction);

// Written on layer 0, on the layer where the head's fan switches on, or when forced; empty for heads
// other than -1, 0 and 1 and when the head's fan is disabled.
QByteArray fanSpeedLine(const SlicerParams& profile, int layer, int head, bool force);
QByteArray fanOffLine(const SlicerParams& profile, int head);
QByteArray changeToolLine(int head);
// Three comment lines: "; Raft Layer #n" when raft is set, else "; Layer #n", between hyphen lines.
QByteArray layerHeader(int layer, int raftLayer, bool raft);
// The fan line of a layer: per head on a dual-head printer (empty for a negative head), else head -1.
QByteArray fanLine(const SlicerParams& profile, int layer, bool dual, int head);
QByteArray headPrepExtrusionLine(float amount);
