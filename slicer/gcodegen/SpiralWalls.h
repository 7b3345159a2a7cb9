#pragma once
// Spiral (vase) layers: every path of a spiral layer climbs as it goes, and each wall (perimeter) starts where the
// same wall ended in the layer below, so that it winds up as one strand. A wall is joined to nothing else: between
// the paths of a layer the head travels.

#include "common/TarnVector.h"

#include <QVector>

#include <vector>

class PolyLine;
class PolyLines;
class SlicerParams;

// Where a wall of a layer ended, in path units, for the same wall of the same head in the layer above.
struct WallEnd
{
    int head = 0;
    V2f point;
};

// How vase mode (VaseMode with Spiralize) takes a layer. Only object layers: a raft holds to the bed and gives the
// model a flat floor, so its layers are written as in the same print without spiral.
struct VaseLayer
{
    bool vase = false; // an object layer of a vase print: its walls are closed below the spiral, joined above
    bool spiral = false; // its paths climb (SpiralClimb): above object layer 0 and the solid bottom layers
    bool dropsTravels = false; // its travel polylines are left out: from layer HShellCntBottom on
};

VaseLayer vaseLayer(const SlicerParams& profile, int layerIndex, bool raft);

// The nozzle height of an object layer's top: its layer height entry, over a raft (unless the raft is only under
// the supports) the raft's top beneath it and for layer 0 the raise above the raft, then the Z adjustment.
struct LayerTops
{
    const QVector<float>* heights = nullptr; // top of every object layer, by index
    bool onRaft = false;
    float raftTop = 0; // mm
    float raise = 0; // mm, layer 0 above the raft
    float adjust = 0; // mm

    // The layer height entry; 0 outside the table.
    float height(int i) const;
    float z(int i) const;
    // The same without the raise: the top the layer above lays its thickness over. The raise is the raft's air
    // gap, no plastic of the layer.
    float flatZ(int i) const;
};

// The nozzle heights of a spiral layer's paths, from where they start to where they end, and how thick they lie on
// the wall below.
//
// Layers of one height climb one layer height, from half of it below the layer's top to half of it above: each
// starts where the one below ended and lays the layer's thickness throughout. With variable layer height each
// layer climbs by its own thickness from where the same wall ended in the layer below (the first spiral layer half
// its thickness either side of its top), so a thinner layer never starts inside the wall just laid; what it lays
// over the wall below grows along the way from the thickness the layer below climbed to its own.
struct SpiralClimb
{
    bool variable = false;
    float from = 0, to = 0; // where the layer's paths start and end
    float belowTo = 0; // where the same wall ended in the layer below (over the flat layer below: its top)
    float belowFrom = 0; // where it started there
    float z = 0, layerHeight = 0; // one height: the layer's top and the profile's layer height

    // The height after `run` of a path of length `total`: exact at both ends, so that a layer ends where the next
    // one starts.
    float at(float run, float total) const;
    // Variable layer height: how thick the layer lies on the wall below at share f of the way; never below 0.
    float laidAt(float f) const;
};

// The climb of spiral layer `layer`; `first` is the first spiral layer (above the solid bottom layers), `z` the
// layer's own top.
SpiralClimb spiralClimb(const LayerTops& tops, int layer, int first, bool variable, float z, float layerHeight);

// Vase mode's walls, before a layer is written, for the walls of the layer it is given in `ends` (none when
// null): below the spiral each perimeter is closed by a copy of its last point in front; above the first spiral
// layer each gets in front the point where the same wall ended below (spiralWallFronts). `ends` then holds where
// this layer's walls end. `reach`: path units, as for spiralWallFronts.
void joinVaseWalls(const SlicerParams& profile, int layerIndex, bool spiral, PolyLines& polylines,
    std::vector<WallEnd>* ends, float reach);

// For each wall (Perimeter polyline) of a spiral layer, by its index in `layer`: the end of the same head's wall
// below whose path passes nearest and from which the straight way to the wall's first point keeps within `reach`
// of the wall (its own seam, not a line across open air or another path); the nearest to that first point when
// several do. A head that has one wall here and one below goes on from that wall's end, as a single wall winds on.
// A wall left without is absent: it starts at its own first point.
std::vector<std::pair<int, V2f>> spiralWallFronts(
    const PolyLines& layer, const std::vector<WallEnd>& below, float reach);
