// zvwelcome: writes the welcome project "welcome.zvprj" that a first start opens: the sample calibration
// cube with a cylinder and a cone beside it, arranged around the bed centre. The same inputs always give
// the same bytes, so the resource can be made again and compared:
//   zvwelcome resources/res/samples/calibration-cube-hole.stl resources/res/welcome.zvprj

#include "common/TarnVector.h"
#include "slicer/model/Project.h"
#include "tools/meshshapes.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using meshshapes::roundSolid;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: zvwelcome <calibration cube .stl> <output .zvprj>\n");
        return 2;
    }
    try {
        Project project;
        project.addObj(args[1], false, true);
        Faces cylinder = roundSolid(10, 10, 20, 64);
        Faces cone = roundSolid(11, 0, 24, 64);
        project.addObj(cylinder, "cylinder", false)->color = 0x3FA0E0;
        project.addObj(cone, "cone", false)->color = 0xF0A030;
        project.setWorkareaCenter(V2f(0, 0));
        project.realignAll();
        project.selectNone();
        QString error;
        if (!project.saveToFile(args[2], &error)) {
            std::fprintf(stderr, "zvwelcome: %s\n", qPrintable(error));
            return 1;
        }
    } catch (const QString& e) {
        std::fprintf(stderr, "zvwelcome: %s\n", qPrintable(e));
        return 1;
    }
    return 0;
}
