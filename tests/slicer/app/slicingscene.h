#pragma once
// Small scenes and G-code files for the tests of slicing and the G-code screen, and what that screen tells of the
// G-code it shows.

#include "common/utils.h"
#include "slicer/model/Project.h"
#include "slicer/model/SimpleGeometry.h"
#include "tests/slicer/viewer/gcodedrawertest.h"
#include "ui_FrmMain.h"

#include <QByteArray>
#include <QString>

// A box of the given size standing on the bed at the origin.
inline void addTestBox(Project& project, const QString& name, float width, float height)
{
    Faces mesh = SimpleGeometry::box(TarnAABBox3 {V3f(-width / 2, 0, -width / 2), V3f(width / 2, height, width / 2)});
    mesh.crc = mesh.calcCrc();
    project.addObj(mesh, name, false);
}

// What the G-code screen tells of its G-code besides its name and picture, as one text: the statistics the view
// draws, the counts its G-code listing and layer queries answer from, the Line box, and the pause controls (set up
// once the screen's panel was shown).
inline QString gcodeScreenFigures(
    const GCodeDrawer& drawer, const Ui::FrmMain& form, const QString& prices, const QString& languageId)
{
    const QSpinBox* line = form.seGCodeLine;
    const QPushButton* pause = form.btnEditPause;
    return statisticsWithoutTheClock(drawer, prices, languageId)
        + QString("\nstates %1, lines %2").arg(drawer.stateCount()).arg(drawer.lineCount())
        + QString("\nLine %1..%2 at %3%4")
              .arg(line->minimum())
              .arg(line->maximum())
              .arg(line->value())
              .arg(line->isEnabled() ? "" : " (off)")
        + "\n" + pause->text() + (pause->isEnabled() ? " offered" : " not offered");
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
