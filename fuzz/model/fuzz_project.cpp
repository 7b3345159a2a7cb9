// Project images: any input is either refused with an error, leaving the project as it was, or
// loaded; a loaded image written out and read back writes the same image again.

#include "slicer/model/Project.h"
#include "slicer/model/ProjectFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Two objects sharing a cube, one bar with an owner and one without, extra data.
QByteArray seedScene()
{
    Project p;
    Faces cube;
    const V3f c[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int q[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    for (const auto& k : q) {
        cube.faces.append(makeFace(c[k[0]], c[k[1]], c[k[2]]));
        cube.faces.append(makeFace(c[k[0]], c[k[2]], c[k[3]]));
    }
    p.addObj(cube, "a", true);
    p.addObj(cube, "a", false)->matrix = mTranslation(V3f(3, 0, 0));
    p.supportBars.append(SupportBar(V3f(0.5f, 0, 0.5f), V3f(0.5f, 2, 0.5f), p.objects.cbegin(), 0.8f, 0.4f));
    p.supportBars.append(SupportBar(V3f(9, 1, 0), V3f(9, 3, 0), {}, 1, 0));
    p.extraData.insert("key", "value");
    return p.saveToStr(false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static int n = *argc;
    static QCoreApplication app(n, *argv);
    // Give an empty corpus folder a whole scene to start from.
    for (int i = 1; i < *argc; ++i) {
        const QString arg = QString::fromLocal8Bit((*argv)[i]);
        if (!arg.startsWith('-') && QFileInfo(arg).isDir() && QDir(arg).isEmpty()) {
            QFile f(QDir(arg).filePath("seed_scene"));
            if (f.open(QIODevice::WriteOnly))
                f.write(seedScene());
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    for (bool crcOnly : {false, true}) {
        Project p;
        Faces triangle;
        triangle.faces.append(makeFace(V3f(0, 0, 0), V3f(1, 0, 0), V3f(0, 0, 1)));
        p.addObj(triangle, "before", false);
        const QByteArray before = p.saveToStr(false);
        try {
            p.loadFromStr(bytes, crcOnly);
        } catch (const QString&) {
            if (p.saveToStr(false) != before)
                abort(); // a refused image changed the project
            continue;
        }
        const QByteArray first = p.saveToStr(false);
        Project again;
        again.loadFromStr(first, false);
        if (again.saveToStr(false) != first)
            abort(); // what was written does not read back
        try {
            p.makeSupportFacesIfNeeded();
            V3f hit, normal;
            p.rayIntersect('o', V3f(0, 10, 0), V3f(0, -10, 0), hit, normal);
            p.rayIntersect('s', V3f(0, 10, 0), V3f(0, -10, 0), hit, normal);
            p.realignAll();
        } catch (const QString&) {
            // Bars of non-finite geometry make no picking tree: an error, not a crash.
        }
    }
    return 0;
}
