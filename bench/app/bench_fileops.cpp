// The document's costs: recording a change and undoing it on a scene of 200 objects and 2,000 support bars
// (each step serialises the whole scene without its meshes; the label gives the bytes one step holds), and
// typing the files of a dropped folder of 10,000 files of unknown extension (each one is read).

#include "common/filelist.h"
#include "slicer/app/FileOps.h"
#include "slicer/app/FileTypes.h"
#include "slicer/model/Project.h"
#include "slicer/model/SimpleGeometry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Scene
{
    Project project;
    FileOps ops {nullptr, nullptr};
    Scene()
    {
        Faces mesh = SimpleGeometry::box(TarnAABBox3 {V3f(-4, 0, -4), V3f(4, 8, 4)});
        mesh.crc = mesh.calcCrc();
        for (int k = 0; k < 200; ++k) {
            Obj* o = project.addObj(mesh, "box", false);
            o->matrix = mTranslation(V3f(-95 + (k % 20) * 9.5f, 0, -95 + (k / 20) * 19.0f));
        }
        for (int k = 0; k < 2000; ++k) {
            SupportBar bar;
            bar.a = V3f(float(k % 50), 0, float(k / 50));
            bar.b = bar.a + V3f(0, 5, 0);
            bar.thickness = 0.8f;
            bar.ownerId = project.objects[k % 200].uid;
            bar.rebuild();
            project.supportBars.append(bar);
        }
        QObject::connect(&ops, &FileOps::fileOp, [this](FileOpEnum op) { answerFileOp(project, ops.content, op); });
        ops.snapshot = project.saveToStr(true); // the scene as the document's starting point
    }
};

void BM_Chg(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.ops.chg("move");
        if (scene.ops.undoList.size() >= 64) { // bounded memory: the cost is per step, not per list length
            state.PauseTiming();
            scene.ops.undoList.clear();
            state.ResumeTiming();
        }
    }
    state.SetLabel(QString("undoSize per step %1 bytes").arg(scene.ops.snapshot.size()).toStdString());
}

void BM_Undo(benchmark::State& state)
{
    Scene scene;
    scene.ops.chg("move");
    for (auto _ : state) {
        scene.ops.undo();
        scene.ops.redo();
    }
    state.SetLabel(QString("undo + redo, undoSize %1 bytes").arg(scene.ops.undoSize()).toStdString());
}

void BM_FileTypeOfDroppedFolder(benchmark::State& state)
{
    QTemporaryDir dir;
    const int count = 10000;
    for (int k = 0; k < count; ++k) {
        QFile f(dir.path() + QString("/sub%1/file%2.dat").arg(k % 10).arg(k));
        QDir().mkpath(dir.path() + QString("/sub%1").arg(k % 10));
        if (f.open(QIODevice::WriteOnly))
            f.write(k % 2 ? "solid part\nfacet normal 0 0 1\n" : "; text\nG1 X1 Y1\n");
    }
    for (auto _ : state) {
        QStringList list {dir.path()};
        fileList_lookInsideDirs(list, true);
        int models = 0;
        for (const QString& path : list)
            models += fileTypeOf(path) == ftModel;
        benchmark::DoNotOptimize(models);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel("files per second");
}

BENCHMARK(BM_Chg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Undo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileTypeOfDroppedFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
