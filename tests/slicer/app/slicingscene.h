#pragma once
// Small scenes and G-code files for the tests of slicing and the G-code screen.

#include "common/utils.h"
#include "slicer/model/Project.h"
#include "slicer/model/SimpleGeometry.h"

#include <QByteArray>
#include <QString>

// A box of the given size standing on the bed at the origin.
inline void addTestBox(Project& project, const QString& name, float width, float height)
{
    Faces mesh = SimpleGeometry::box(TarnAABBox3 {V3f(-width / 2, 0, -width / 2), V3f(width / 2, height, width / 2)});
    mesh.crc = mesh.calcCrc();
    project.addObj(mesh, name, false);
}

// The G-code file of a few layers at the given heights, one square of moves per layer; the path back.
inline QString writeTestGCode(const QString& path, int layers, const QByteArray& extra = {})
{
    QByteArray text = "G90\nM82\nG1 F1200\n" + extra;
    float e = 0;
    for (int i = 0; i < layers; ++i) {
        text += "G1 Z" + QByteArray::number(0.2 * (i + 1), 'f', 2) + "\n";
        for (const char* xy : {"X20 Y20", "X40 Y20", "X40 Y40", "X20 Y40"})
            text += "G1 " + QByteArray(xy) + " E" + QByteArray::number(e += 1, 'f', 1) + "\n";
    }
    fileWrite(path, text);
    return path;
}
