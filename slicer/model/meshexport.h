#pragma once
// Mesh writers: binary and ASCII STL, Wavefront OBJ. STL goes back from the model frame (y up) to
// z up: a model point (x, y, z) is written as (x, -z, y), the inverse of the readers' exchange, so a
// written file reads back to the same model coordinates. OBJ is written in the model frame.
// Numbers never depend on the locale.

#include "slicer/model/Faces.h"

#include <QByteArray>

enum STLFormat { STLBinary = 0, STLAscii = 1 };

// Binary: the header "STL export " + name padded with spaces to 80 bytes (a longer name is cut),
// the face count and 50-byte records. ASCII: "solid " + name, facets, "endsolid", LF line ends.
// Any other format gives an empty image.
QByteArray exportSTL(const char* name, STLFormat format, const Faces& mesh);
// "v x y z" lines with three decimals, then "f a b c" lines, CR LF line ends. A corner equal (as
// floats) to one of the last 1000 vertices written reuses that vertex.
QByteArray exportOBJ(const Faces& mesh);
// Appends " x y z", each as %.7g does.
void vToStr(QByteArray& out, const V3f& v);
