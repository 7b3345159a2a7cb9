// zvsamples: writes the sample projects the setting previews slice, into the given folder:
//   testobj          a square block with a round tower: perimeters, loops, shells and infill
//   testobj_support  a cone standing on its tip, with support bars under its overhang
//   testobj_pyramid  a four-sided pyramid: shrinking layers and top shells
//   circle           a flat disc: one small round island per layer
//   bearing_dual     a two-headed bearing: the ring on head 0, the shaft inside it on head 1
// Each object stands centred on the bed origin. The same run always gives the same bytes, so the
// resources can be made again and compared:
//   zvsamples resources/res

#include "slicer/geometry/M44f.h"
#include "slicer/model/Project.h"
#include "tools/meshshapes.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace {

using namespace meshshapes;

Obj* place(Project& project, Faces mesh, const QString& name, const V3f& at, int head = 0)
{
    Obj* o = project.addObj(mesh, name, false);
    o->matrix = mTranslation(at);
    o->toolHead = head;
    o->invalidate();
    return o;
}

void testobj(Project& p)
{
    place(p, roundSolid(12, 12, 6, 4), "block", V3f(0, 0, 0));
    place(p, roundSolid(5, 5, 8, 48), "tower", V3f(0, 6, 0));
}

void testobjSupport(Project& p)
{
    Obj* cone = place(p, roundSolid(3, 11, 10, 48), "cone", V3f(0, 0, 0));
    cone->selected = true;
    p.generateSupportBars(1.0f, 30.0f, [] {});
    p.selectNone();
}

void testobjPyramid(Project& p) { place(p, roundSolid(14, 0, 12, 4), "pyramid", V3f(0, 0, 0)); }

void circle(Project& p) { place(p, roundSolid(10, 10, 3, 64), "circle", V3f(0, 0, 0)); }

void bearingDual(Project& p)
{
    place(p, ring(14, 8, 6, 64), "ring", V3f(0, 0, 0), 0);
    place(p, roundSolid(7, 7, 6, 64), "shaft", V3f(0, 0, 0), 1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zvsamples <output folder>\n");
        return 2;
    }
    const struct
    {
        const char* name;
        std::function<void(Project&)> build;
    } samples[] = {{"testobj", testobj}, {"testobj_support", testobjSupport}, {"testobj_pyramid", testobjPyramid},
        {"circle", circle}, {"bearing_dual", bearingDual}};
    try {
        for (const auto& s : samples) {
            Project project;
            s.build(project);
            project.setWorkareaCenter(V2f(0, 0));
            QString error;
            if (!project.saveToFile(QDir(args[1]).filePath(QString(s.name) + ".zvprj"), &error)) {
                std::fprintf(stderr, "zvsamples: %s\n", qPrintable(error));
                return 1;
            }
        }
    } catch (const QString& e) {
        std::fprintf(stderr, "zvsamples: %s\n", qPrintable(e));
        return 1;
    }
    return 0;
}
