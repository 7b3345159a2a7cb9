// zvwelcome: writes the welcome project "welcome.zvprj" that a first start opens: the sample calibration
// cube with a cylinder and a cone beside it, arranged around the bed centre. The same inputs always give
// the same bytes, so the resource can be made again and compared:
//   zvwelcome resources/res/samples/calibration-cube-hole.stl resources/res/welcome.zvprj

#include "common/TarnVector.h"
#include "slicer/model/Project.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace {

// A closed round solid standing on y = 0: `sides` wall quads from radius r0 at the floor to r1 at height
// h (r1 = 0: a cone with its tip on the axis), with the floor and, when r1 > 0, the top as fans.
Faces roundSolid(float r0, float r1, float h, int sides)
{
    Faces mesh;
    const V3f bottom(0, 0, 0), top(0, h, 0);
    auto at = [&](float r, float y, int i) {
        const double a = 2 * M_PI * (i % sides) / sides;
        return V3f(float(r * std::cos(a)), y, float(-r * std::sin(a)));
    };
    for (int i = 0; i < sides; ++i) {
        const V3f b0 = at(r0, 0, i), b1 = at(r0, 0, i + 1);
        mesh.faces << makeFace(bottom, b1, b0);
        if (r1 > 0) {
            const V3f t0 = at(r1, h, i), t1 = at(r1, h, i + 1);
            mesh.faces << makeFace(b0, b1, t1) << makeFace(b0, t1, t0) << makeFace(top, t0, t1);
        } else {
            mesh.faces << makeFace(b0, b1, top);
        }
    }
    return mesh;
}

} // namespace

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
