#pragma once
// The layer stack of one sectioning run: Layer (one horizontal layer: its section height, the raw contour
// segments of objects and support bars, later its islands and tool path) and Layers (the stack with the
// plane parameters that map a world height to a section plane).
//
// Heights are world Y in mm; layer contours are 2D points (world X, world Z). A Layer holds no G-code
// text: a job keeps that in its own layer buffers. The stack carries no lock: it is built on the slicing
// thread before a job's tasks start, and each task changes only the layer of its own index.

#include "common/TarnAABBox.h"
#include "slicer/geometry/Island.h"
#include "slicer/geometry/PolyLines.h"

#include <QImage>
#include <QList>
#include <QVector>

class SliceScene;
class Slicer;

class Layer
{
public:
    SliceScene* scene = nullptr; // the scene whose layerStack holds the layer; not owned
    int index = 0; // position in the stack
    float z = 0; // mm, world Y of the layer's top
    float height = 0; // mm, nominal thickness: first-layer height for layer 0, the pitch for the others
    bool vlhIgnored = false; // variable layer height: marked for removal
    float steepness = 0; // variable layer height: steepest crossing normal, afterwards the layer's share
    Seg2fVect segs; // object contours
    Seg2fVect supportSegs; // support-bar bodies
    Seg2fVect supportTouchSegs; // support-bar ends
    QList<Island> islands;
    PolyLines polyLines; // the ordered tool path

    // Only what print head `head` draws: islands whose first path (else outline) has that head and that
    // have at least one path, then the own polylines of that head. The segment lists start empty.
    Layer getHeadLayer(int head) const;
    // Every island outline, every island path and every own polyline gets the head.
    void setHead(int head);
    // More than one head among the island paths and own polylines (outlines are not looked at).
    bool hasMoreHead() const;
    // The three segment lists drawn at 8 pixels per mm over the scene's footprint; a null image without
    // a scene.
    QImage toImage() const;
    // The top layer of its scene's stack; false without a scene.
    bool isLast() const;
    void debug() { }

    // Support paths (SupportPaths.cpp): chain the body or end segments (first rewritten from mm into the
    // job's plane pixels) into polylines; e is the join distance in pixels.
    PolyLines buildSupporPolyLines(float e, const Slicer& job);
    PolyLines buildSupporTouchPolyLines(float e, const Slicer& job);
};

class Layers
{
public:
    QVector<Layer> layers; // bottom layer first
    float bottom = 0; // mm, world Y of the bottom of layer 0
    float invLayerHeight = 0; // 1/mm
    float layerHeight = 0; // mm, pitch
    float firstLayerHeight = 0; // mm
    float firstPlaneOffset = 0; // mm, section plane 0 above bottom

    int count() const { return layers.count(); }
    // Drops every layer and makes count fresh ones; the parameters are stored even when count < 1.
    // Layer i gets z = i * layerHeight + (firstLayerHeight + bottom), in single precision.
    void initialize(SliceScene* scene, int count, float bottom, float firstLayerHeight, float layerHeight);
    // Removes the top layer (only that one) when its three segment lists are all empty.
    void removeLastEmptyLayer();
};
