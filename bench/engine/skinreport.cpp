// Slices the skin report's meshes (a twisted gear, an 80 mm sphere, a torus and an organic body) with the
// bench profile, the short skin lines joined (the default setting) and not joined, through the zvslice
// driver named on the command line, and prints one table row per mesh: the skin's filament with joining on
// and off and their ratio, the widest bead, the unretracted travels that leave their layer's printed area,
// and the whole filament.
//
//   skin_report [--keep DIR] [--joining N] ZVSLICE [NAME...]   (names: gear, sphere80, torus, blob60; all by default)
//
// With --keep, the meshes, profiles and G-code are written to DIR and left there; --joining sets the joining
// length of the "on" slice (line widths, 2 by default).

#include "bench/engine/speedshapes.h"
#include "tests/e2e/meshes.h"
#include "tests/e2e/skinstats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

bool writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString keep;
    float joining = 2;
    while (args.size() >= 2 && (args[0] == "--keep" || args[0] == "--joining")) {
        if (args[0] == "--keep")
            keep = args[1];
        else
            joining = args[1].toFloat();
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: skin_report [--keep DIR] [--joining N] ZVSLICE [gear|sphere80|torus|blob60...]\n");
        return 2;
    }
    const QString slicer = args[0];
    const QStringList wanted = args.mid(1);
    const std::vector<std::pair<QString, std::function<TestMesh()>>> meshes = {
        {"gear", speedshapes::gear},
        {"sphere80", speedshapes::sphere},
        {"torus", [] { return torus(25, 10, 360, 180); }},
        {"blob60", [] { return lumpyBlob(30, 600, 300); }},
    };
    QTemporaryDir temporary;
    if (!temporary.isValid())
        return 1;
    const QDir dir(keep.isEmpty() ? temporary.path() : keep);
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        return 1;
    std::printf("| mesh | skin on (mm) | skin off (mm) | on/off | widest (mm) | open-air travels (mm, longest) "
                "| open-air travels, joining off | filament on (mm) |\n|---|---|---|---|---|---|---|---|\n");
    for (const auto& [name, make] : meshes) {
        if (!wanted.isEmpty() && !wanted.contains(name))
            continue;
        const QString stl = dir.filePath(name + ".stl");
        if (!writeAll(stl, make().stl()))
            return 1;
        SkinStats on, off;
        for (const bool joined : {true, false}) {
            SlicerParams p = speedshapes::profile();
            p.HShellZigZagOptimization = joined ? joining : 0.0f;
            const QString profile = dir.filePath(joined ? "on.zvsp" : "off.zvsp");
            const QString out = dir.filePath(name + (joined ? "-on.gcode" : "-off.gcode"));
            if (!writeAll(profile, p.toJsonBytes()))
                return 1;
            QProcess run;
            run.start(slicer, {"-q", "-o", out, "-p", profile, stl});
            if (!run.waitForFinished(-1) || run.exitCode() != 0) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(name), run.readAllStandardError().constData());
                return 1;
            }
            QFile f(out);
            if (!f.open(QIODevice::ReadOnly))
                return 1;
            (joined ? on : off) = measureSkin(f.readAll(), p.FilamentDiameter, p.LayerHeight, p.ExtrusionWidth);
        }
        std::printf("| %s | %.1f | %.1f | %.3f | %.2f | %d (%.1f, %.1f) | %d (%.1f, %.1f) | %.1f |\n", qPrintable(name),
            on.skinFilament, off.skinFilament, on.skinFilament / off.skinFilament, on.widestMm, on.openAirTravels,
            on.openAirMm, on.longestOpenAirMm, off.openAirTravels, off.openAirMm, off.longestOpenAirMm, on.filament);
        std::fflush(stdout);
    }
    return 0;
}
