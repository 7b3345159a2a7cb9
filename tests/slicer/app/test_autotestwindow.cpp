// The automatic slicing test driving the real main window: its diagnostic command, runs whose cases slice
// with their own profiles through the window's slicing road, fatal cases, and the log opened through the
// desktop's URL handler.

#include "common/filedialogs.h"
#include "slicer/devtools/AutoTest.h"
#include "slicer/engine/Slicer.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicingwindow.h"
#include "tests/slicer/devtools/urlcatcher.h"
#include "tests/testutil.h"

#include <QFile>
#include <QSet>

namespace {

const QString kCommand = "Dev: automatic slicing test";

// The layer numbers the log checked for case n (from 1).
QList<int> checkedLayers(const QStringList& log, int n)
{
    QList<int> layers;
    int current = 0;
    for (const QString& line : log) {
        if (line.startsWith("Processing case "))
            current = line.mid(16).toInt();
        else if (current == n && line.startsWith("> Testing layer "))
            layers << line.mid(16).toInt();
    }
    std::sort(layers.begin(), layers.end());
    return layers;
}

// 0, 1, ..., count - 1: every layer once.
QList<int> everyLayer(int count)
{
    QList<int> r;
    for (int i = 0; i < count; ++i)
        r << i;
    return r;
}

bool hasRow(const FrmOptions& store, const QString& id)
{
    for (const auto& row : store.hidRows())
        if (row.id == id)
            return true;
    return false;
}

} // namespace

class AutoTestWindow : public SlicingWindow
{
protected:
    void SetUp() override
    {
        SlicingWindow::SetUp();
        // As the program does at start-up: every later job hands its layers to the test.
        static const bool hooked = [] {
            installDevToolHooks(defaultSlicerHooks());
            return true;
        }();
        (void)hooked;
        forgetTestObject();
    }
    void TearDown() override
    {
        setFileDialogRunner({});
        SlicingWindow::TearDown();
        forgetTestObject();
    }
    // The test object drives the window it was made for: each test's window gets its own.
    static void forgetTestObject()
    {
        delete AutoTest::mInstance;
        AutoTest::mInstance = nullptr;
    }

    QString path(const QString& name) const { return dir.path() + "/" + name; }
    // A project file of one cube of this side standing on the bed.
    QString writeProject(const QString& name, float side)
    {
        Project p;
        Faces mesh = SimpleGeometry::box(TarnAABBox3 {V3f(-side / 2, 0, -side / 2), V3f(side / 2, side, side / 2)});
        mesh.crc = mesh.calcCrc();
        p.addObj(mesh, "cube", false);
        fileWrite(path(name), p.saveToStr(false));
        return path(name);
    }
    QString writeLayerHeight(const QString& name, float layerHeight)
    {
        SlicerParams profile;
        profile.LayerHeight = layerHeight;
        return writeProfile(name, profile);
    }
    QString writeCases(const QStringList& cases)
    {
        fileWrite(path("cases.txt"), cases.join('\n').toLocal8Bit());
        return path("cases.txt");
    }
    QStringList readLog(const QString& logPath) const
    {
        QFile f(logPath);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QStringList run(FrmMain& w, const QStringList& cases)
    {
        AutoTest::start(w, writeCases(cases), path("run.log"));
        return readLog(path("run.log"));
    }
    // After a run the window is usable and the log was opened once, through the desktop's handler.
    void expectFinishedRun(FrmMain& w, const QString& logPath)
    {
        EXPECT_TRUE(w.ui->centralWidget->isEnabled());
        EXPECT_FALSE(w.isJobRunning());
        EXPECT_EQ(sliceLabels(), QStringList({"Slice...", "Slice...", "Slice..."}));
        ASSERT_EQ(catcher.opened.size(), 1);
        EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(logPath));
    }

    UrlCatcher catcher {"file"};
};

TEST_F(AutoTestWindow, TheDiagnosticCommandExistsOnlyWithTheSwitchAndRunsTheChosenList)
{
    FrmMain& w = open();
    const QString list = writeCases({writeProject("cube.zvprj", 3) + ";" + writeLayerHeight("p.json", 0.3f)});
    int asked = 0;
    setFileDialogRunner([&](const FileDialogRequest&) {
        ++asked;
        return QStringList {list};
    });

    FrmOptions plain;
    w.setupKeys(plain, {"zyvane"});
    EXPECT_FALSE(hasRow(plain, kCommand));
    EXPECT_FALSE(plain.processKeyCommands("Alt+Shift+T"));
    EXPECT_EQ(asked, 0);

    FrmOptions diagnostic;
    w.setupKeys(diagnostic, {"zyvane", "-dultamek"});
    EXPECT_TRUE(hasRow(diagnostic, kCommand));
    EXPECT_EQ(diagnostic.shortcuts(kCommand), "Alt+Shift+T");
    EXPECT_TRUE(diagnostic.processKeyCommands("Alt+Shift+T"));
    EXPECT_EQ(asked, 1);
    const QString log = path("cases.autotest.log");
    EXPECT_TRUE(readLog(log).contains("Tested 1 of 1 case(s)"));
    expectFinishedRun(w, log);
}

TEST_F(AutoTestWindow, CasesSliceWithTheirOwnLayerHeightAndEveryLayerIsCheckedThePresetUntouched)
{
    FrmMain& w = open();
    ScriptedBoxes boxes;
    const QByteArray preset = currentParams().toJsonBytes();
    const QString presetName = SlicerPresetsManager::instance().mCurrent.name;
    const QString cube = writeProject("cube.zvprj", 4);
    const QStringList log = run(
        w, {cube + ";" + writeLayerHeight("fine.json", 0.1f), cube + ";" + writeLayerHeight("coarse.json", 0.4f)});
    const QList<int> fine = checkedLayers(log, 1);
    const QList<int> coarse = checkedLayers(log, 2);
    // The window shows the last case: each of its layers was checked once.
    const int shown = w.gcodeDrawer()->layerCount();
    EXPECT_GT(shown, 5);
    EXPECT_EQ(coarse, everyLayer(shown));
    EXPECT_EQ(fine, everyLayer(fine.size()));
    EXPECT_GT(fine.size(), 2 * coarse.size());
    EXPECT_TRUE(log.contains("Tested 2 of 2 case(s)"));
    EXPECT_TRUE(log.contains("FATAL ERRORS: 0"));
    EXPECT_EQ(w.project.objects.size(), 1);
    EXPECT_EQ(currentParams().toJsonBytes(), preset);
    EXPECT_EQ(SlicerPresetsManager::instance().mCurrent.name, presetName);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
    expectFinishedRun(w, path("run.log"));
    saveScreen("autotest_coarse_case");
}

TEST_F(AutoTestWindow, AProfileTheSlicerRefusesIsRaisedWithoutAMessageAndThePresetStillSlices)
{
    FrmMain& w = open();
    addBox("cube", 10, 2);
    ScriptedBoxes boxes;
    SlicerParams tall;
    tall.LayerHeight = 50;
    EXPECT_TRUE(thrownText([&] { w.sliceBackground(tall); }).contains("LayerHeight must lie between"));
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(w.ui->centralWidget->isEnabled());
    EXPECT_EQ(w.gcodeDrawer()->document().totalBytes, 0);

    SlicerParams coarse;
    coarse.LayerHeight = 0.5f;
    w.sliceBackground(coarse);
    const int coarseLayers = w.gcodeDrawer()->layerCount();
    currentParams().LayerHeight = 0.1f;
    w.sliceBackground();
    // 2 mm in layers of 0.5 mm, then the preset's 0.1 mm layers.
    EXPECT_EQ(coarseLayers, 4);
    EXPECT_GT(w.gcodeDrawer()->layerCount(), 4 * coarseLayers);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

struct FatalCase
{
    const char* name;
    const char* badCase; // "project;profile" of the bad case, from files in the test's folder
    const char* fatalLine;
};

class AutoTestWindowFatal : public AutoTestWindow, public ::testing::WithParamInterface<FatalCase>
{
};

TEST_P(AutoTestWindowFatal, CountsTheCaseAndGoesOnWithTheNext)
{
    const FatalCase& c = GetParam();
    FrmMain& w = open();
    ScriptedBoxes boxes;
    const QString good = writeProject("cube.zvprj", 3) + ";" + writeLayerHeight("good.json", 0.3f);
    writeLayerHeight("tall.json", 50);
    const QString bad = dir.path() + "/" + QString(c.badCase).replace(";", ";" + dir.path() + "/");
    const QStringList log = run(w, {good, bad, good});
    EXPECT_TRUE(log.contains("Tested 2 of 3 case(s)"));
    EXPECT_TRUE(log.contains("FATAL ERRORS: 1"));
    EXPECT_TRUE(log.contains(QString("FATAL ERROR: ") + c.fatalLine));
    EXPECT_EQ(checkedLayers(log, 3), checkedLayers(log, 1));
    EXPECT_FALSE(checkedLayers(log, 1).isEmpty());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
    expectFinishedRun(w, path("run.log"));
}

INSTANTIATE_TEST_SUITE_P(Window, AutoTestWindowFatal,
    ::testing::Values(
        // No such project file: the case is not loaded.
        FatalCase {"UnloadableProject", "missing.zvprj;good.json",
            "Unable to load project and/or slicer params, skipping this case..."},
        // A layer height beyond every printer: the window's job raises it.
        FatalCase {"ProfileTheSlicerRefuses", "cube.zvprj;tall.json",
            "Unhandled exception during slicing, skipping this case..."}),
    [](const auto& info) { return std::string(info.param.name); });
