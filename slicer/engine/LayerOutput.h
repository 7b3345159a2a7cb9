#pragma once
// The last step of every layer: its generated paths ordered into one tool path (head by head in support
// mode, with skirt or brim, prime pillars and head-preparation points), the G-code text written, the raft
// layers it has reached put in front, the start block before layer 0 and the end block after the last
// layer. The merged form joins the separately sliced stacks of a two-head print (dual-head mode 0).
//
// Output steps of one job run one at a time in layer order (the task graph chains them): they carry the
// job's head in use, path start, G-code position, pending raft layers and skirt from layer to layer
// without locks. The frame publishes the text (gcodeReady) once a step returns.

#include "slicer/geometry/PolyLines.h"

#include <QByteArray>
#include <QVector>

class Layers;
class Slicer;
struct GCodeJob;

// Layer `layer` of an ordinary job: reads the layer's buffers' paths, writes their gcode and the layer's
// polyLines, then frees the layer's islands, its contours (above layer 0) and the buffers' paths.
void outputLayer(Slicer& job, int layer);
// Layer `layer` of a merge job over the per-head stacks (index = head; a head without objects has an
// empty stack). Sets the head of the stacks' polylines; frees nothing.
void outputMergedLayer(Slicer& job, const QVector<Layers*>& stacks, int layer);

// The start and end blocks of the job for the heads used. The end block's trailer carries the profile as
// the request gave it (job-local changes such as a doubled skirt count left out), so slicing again from
// a file's embedded profile gives the same print. The end block switches off the heaters that the job's
// text has set (job.heated, gathered as each layer's text is finished).
QByteArray jobHeader(const Slicer& job, bool head0, bool head1);
QByteArray jobFooter(const Slicer& job, bool head0, bool head1);

// With head preparation on: the preparation point put into the layer's tool path, and appended to points
// unless there was none ((0, 0)).
void insertHeadPrepPos(const Slicer& job, PolyLines& lines, TarnDynamicArray<V2f>& points);

// The layer writer's view of the job (object and raft layers alike); the head the writer leaves in
// currentHead goes back to the job.
GCodeJob gcodeJobOf(const Slicer& job);
