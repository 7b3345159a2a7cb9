#pragma once
// Mesh readers: binary and ASCII STL, Wavefront OBJ, 3MF (lib3mf, version 1 flat interface) and
// pictures read as reliefs. They only make triangles: no vertex sharing, colours, materials, units
// or transforms; every face gets the unit normal of its corners, normals stored in files are ignored.
//
// STL files are written with z up; a file's (x, y, z) becomes (x, z, -y) in the model frame, except
// for a binary STL whose trimmed header begins with "solid " and an ASCII STL whose text does not.
// OBJ and 3MF coordinates are taken unchanged.
//
// Every reader checks what it reads against the data it has (counts against sizes, indices against
// vertex counts) and raises a message through raiseError on bad input.

#include "slicer/model/Faces.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Binary or ASCII by the data: ASCII when shorter than 84 bytes or when byte 83 (the top byte of the
// triangle count) taken as signed is above 9.
void importSTL(Faces& mesh, const QByteArray& data);
void importBinarySTL(QVector<Face>& faces, const QByteArray& data);
void importTextSTL(QVector<Face>& faces, const QByteArray& data);
// One face from a 50-byte record laid out as in a binary STL; the record's normal is not read.
void addStlFace(QVector<Face>& faces, const char* record, bool toModelFrame);

// 0-based vertex index of an OBJ corner token ("7", "7/3/5", "-1"); values below 1 count back from
// vertexCount. A token that is not a number gives the minimum int.
int OBJgetId(const QString& token, int vertexCount);
// Lines "v x y z" and "f a b c ..." (cut into a fan); faces naming a vertex that is not read yet, or
// index 0, are skipped with their line.
void importOBJ(Faces& mesh, const QByteArray& data);

// Every mesh object of the file, in object order, untransformed. Each failing library call is
// raised as an error with the library's own reason, as is a triangle naming a vertex the object does
// not have; nothing is appended then. Nothing is printed on the standard output, which may be a
// program's result: only an unexpected library version is reported there (print3MFError).
void import3MF(Faces& mesh, const QString& path);
// True for every interface version 1.x of the library.
bool check3MFVersion();
// "ERROR: " + message + the code in lower-case hexadecimal, a line feed; flushed.
void print3MFError(int code, const QString& message);
// Handles of the library's flat interface (each a PLib3MFBase*).
namespace NMR {
typedef void* PLib3MFBase;
}
// Reads the file (through fileRead, which raises for a file that cannot be read) into the model;
// false with the library's reason in error when given, when the library refuses the data.
bool read3MFFile(NMR::PLib3MFBase* model, const QString& path, QString* error = nullptr);
void release3MFModel(NMR::PLib3MFBase* model);

// A picture as a closed relief: 0.125 mm per pixel in x (along a row) and z (down the picture),
// height grey * 1/32 mm. Pictures above 2^20 pixels are refused from their header, before decoding.
void importHeightMap(Faces& mesh, const QByteArray& data);

// The largest picture importHeightMap accepts, in pixels.
constexpr qint64 heightMapMaxPixels = 1 << 20;
