// Files into and out of the main window on the test X server: drag and drop of models, folders, projects,
// profiles, G-code and web links (from a loopback server), the start's scene, saving and export. Dialogs
// and message boxes are answered through their runners; every checked state is saved as a PNG.

#include "answers.h"
#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "common/ipc.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "loopbackserver.h"
#include "savedialog.h"
#include "slicer/app/DownloadTarget.h"
#include "slicer/app/FatalError.h"
#include "slicer/app/FileDialog.h"
#include "slicer/app/FrmMain.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/model/meshexport.h"
#include "slicer/options/UnitSelectorDialog.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"
#include "tests/fulldisk.h"
#include "tests/slicer/model/projectfixtures.h"
#include "tests/testutil.h"
#include "ui_FrmMain.h"
#include "windowtest.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

namespace {

void saveScreen(QWidget& w, const QString& name)
{
    QDir().mkpath(TEST_SCREENS_DIR);
    w.grab().save(QString(TEST_SCREENS_DIR) + "/frmmainfiles_" + name + ".png");
}

class Files : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        *ini.access() = QJsonObject();
        iniWrite("askForCheckUpdates", 0);
        resetWindowTestState();
        QFile::remove(appDataPath() + "_lastUnsavedProject.zvprj");
    }
    void TearDown() override { closeTestWindow(window); }
    FrmMain& open()
    {
        window = std::make_unique<FrmMain>();
        window->resize(800, 600);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
    // A 20 mm box as a binary STL file in the test folder.
    QString model(const QString& name, float size = 20)
    {
        const Faces mesh = SimpleGeometry::box(TarnAABBox3 {V3f(0, 0, 0), V3f(size, size, size)});
        const QString path = dir.path() + "/" + name;
        QDir().mkpath(extractFilePath(path));
        fileWrite(path, exportSTL("box", STLBinary, mesh));
        return path;
    }
    // Sends the drag events of these URLs at the window position.
    bool dragEnter(const QList<QUrl>& urls, QPoint at = QPoint(400, 300))
    {
        mime.setUrls(urls);
        QDragEnterEvent e(at, Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &e);
        return e.isAccepted();
    }
    void dragMove(QPoint at)
    {
        QDragMoveEvent e(at, Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &e);
    }
    void dragLeave()
    {
        QDragLeaveEvent e;
        QApplication::sendEvent(window.get(), &e);
    }
    bool drop(QPoint at = QPoint(400, 300))
    {
        QDropEvent e(at, Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &e);
        return e.isAccepted();
    }
    static QList<QUrl> local(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        return urls;
    }
    V3f groupAnchor()
    {
        const TarnAABBox3 b = window->project.calcBounds(1);
        return V3f((b.min.x + b.max.x) / 2, b.min.y, (b.min.z + b.max.z) / 2);
    }
    QVector<int> heads() const
    {
        QVector<int> h;
        for (const Obj& o : window->project.objects)
            h << o.toolHead;
        return h;
    }

    QTemporaryDir dir;
    QMimeData mime;
    std::unique_ptr<FrmMain> window;
};

// ---- Drag and drop of local files ----

TEST_F(Files, ModelsEnterAsOneSelectedGroupFollowingTheMouseWithAlternatingHeads)
{
    FrmMain& w = open();
    const_cast<PrinterPreset&>(w.currentPrinterPreset()).dualExtruder = true;
    const QImage empty = w.grab().toImage();
    // Just above the mouse: where the models' bottom centre is put.
    const QPoint atEnter(300, 292), atDrop(500, 342);
    ASSERT_TRUE(dragEnter(local({model("a.stl"), model("b.stl"), model("c.stl")}), QPoint(300, 300)));
    ASSERT_EQ(w.project.objects.size(), 3);
    EXPECT_TRUE(w.document.dragAndDropMode);
    EXPECT_EQ(w.project.selectionIndices(), (QVector<int> {0, 1, 2}));
    EXPECT_EQ(heads(), (QVector<int> {0, 1, 0}));
    EXPECT_EQ(w.project.objects[1].color, clToolHead[1] & 0xFFFFFF);
    ASSERT_TRUE(w.viewer->bedPlaneValid);
    const V3f first = groupAnchor();
    EXPECT_NEAR(first.x, w.viewer->bedPlanePoint.x, 0.01);
    EXPECT_NEAR(first.z, w.viewer->bedPlanePoint.z, 0.01);
    saveScreen(w, "drag_entered");
    EXPECT_NE(w.grab().toImage().pixel(atEnter), empty.pixel(atEnter));

    dragMove(QPoint(500, 350));
    const V3f moved = groupAnchor();
    EXPECT_NEAR(moved.x, w.viewer->bedPlanePoint.x, 0.01);
    EXPECT_GT((moved - first).len(), 1.0f);
    EXPECT_EQ(w.fileOps.undoList.size(), 1); // moving records nothing

    EXPECT_TRUE(drop(QPoint(500, 350)));
    EXPECT_EQ(w.project.objects.size(), 3);
    EXPECT_EQ(w.fileOps.undoList.size(), 1);
    // Drawn where the drop put them once the animation caught up.
    for (Obj& o : w.project.objects)
        o.animMatrix = o.matrix;
    saveScreen(w, "drag_dropped");
    const QImage dropped = w.grab().toImage();
    EXPECT_NE(dropped.pixel(atDrop), empty.pixel(atDrop));
    EXPECT_EQ(dropped.pixel(atEnter), empty.pixel(atEnter));
}

TEST_F(Files, LeavingRemovesTheDraggedModelsAndLeavesTheSceneModified)
{
    FrmMain& w = open();
    ASSERT_TRUE(dragEnter(local({model("a.stl"), model("b.stl")})));
    ASSERT_EQ(w.project.objects.size(), 2);
    dragLeave();
    EXPECT_TRUE(w.project.objects.isEmpty());
    EXPECT_FALSE(w.project.hasSelection());
    EXPECT_NE(w.fileOps.changeCount, 0);
    // Undoing the enter's step gives the scene from before the drag.
    w.fileOps.undo();
    EXPECT_TRUE(w.project.objects.isEmpty());
    EXPECT_EQ(w.fileOps.changeCount, 0);
}

TEST_F(Files, UndoingTheChangeAfterADropPutsTheModelsWhereTheEnterArrangedThem)
{
    FrmMain& w = open();
    const QStringList files {model("a.stl"), model("b.stl")};
    ASSERT_TRUE(dragEnter(local(files), QPoint(200, 250)));
    dragMove(QPoint(600, 400));
    drop(QPoint(600, 400));
    const QByteArray dropped = w.project.saveToStr(true);
    w.fileOps.chg("moved by the mouse"); // the next edit records the dropped places
    w.fileOps.undo();
    // Back to the step of the enter: arranged, before following the mouse.
    ASSERT_EQ(w.project.objects.size(), 2);
    EXPECT_NE(w.project.saveToStr(true), dropped);
    Project arranged;
    arranged.setWorkareaCenter(w.project.workareaCenter);
    for (const QString& f : files)
        arranged.addObj(f, false, false)->selected = true;
    arranged.realignSelGrouped();
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(w.project.objects[i].matrix.e[k], arranged.objects[i].matrix.e[k], 1e-3) << i << " " << k;
}

TEST_F(Files, AFolderAddsTheModelsInsideItAndItsSubFolders)
{
    FrmMain& w = open();
    model("drop/one.stl");
    model("drop/deeper/two.stl");
    fileWrite(dir.path() + "/drop/readme.txt", "just text");
    ASSERT_TRUE(dragEnter(local({dir.path() + "/drop"})));
    EXPECT_EQ(w.project.objects.size(), 2);
    drop();
    EXPECT_EQ(w.project.objects.size(), 2);
}

struct OpenAtDropCase
{
    const char* name;
    const char* file;
    QByteArray content;
};

class OpenAtDrop : public Files, public ::testing::WithParamInterface<OpenAtDropCase>
{
};

// Projects, profiles and G-code change nothing while hovering; the drop opens them.
TEST_P(OpenAtDrop, NothingHappensBeforeTheDrop)
{
    const OpenAtDropCase& c = GetParam();
    FrmMain& w = open();
    QByteArray content = c.content;
    if (content.isEmpty()) { // a project with one box
        Project p;
        p.addObj(model("p.stl"), false, false);
        content = p.saveToStr(false);
    }
    const QString path = dir.path() + "/" + c.file;
    fileWrite(path, content);
    ASSERT_TRUE(dragEnter(local({path})));
    EXPECT_TRUE(w.project.objects.isEmpty());
    EXPECT_TRUE(w.fileOps.fileName.isEmpty());
    EXPECT_TRUE(w.settingsFileToImport.isEmpty());
    EXPECT_FALSE(w.document.dragAndDropMode);
    EXPECT_TRUE(drop());
    switch (fileTypeOf(path)) {
    case ftProject:
        EXPECT_EQ(w.fileOps.fileName, path);
        EXPECT_EQ(w.project.objects.size(), 1);
        break;
    case ftSlicerPreset:
        EXPECT_EQ(w.settingsFileToImport, path); // kept for the tick
        EXPECT_TRUE(w.project.objects.isEmpty());
        break;
    default:
        EXPECT_EQ(w.ui->lGCodeFileName->text(), path);
        EXPECT_EQ(screenId, 2);
        break;
    }
}

const OpenAtDropCase kOpenAtDropCases[] = {
    {"Project", "scene.zvprj", QByteArray()},
    {"SlicingProfile", "fine.zvsp", "{\"DisableOrvexAccel\": false}"},
    {"Gcode", "part.gcode", "G1 X10 Y10 E1\nG1 X20 Y10 E2\n"},
};

INSTANTIATE_TEST_SUITE_P(Files, OpenAtDrop, ::testing::ValuesIn(kOpenAtDropCases),
    [](const ::testing::TestParamInfo<OpenAtDropCase>& info) { return caseName(info.param.name); });

TEST_F(Files, DropsAreRefusedWhileAJobRunsOrAModalDialogIsOpen)
{
    FrmMain& w = open();
    w.disableUI();
    EXPECT_FALSE(dragEnter(local({model("a.stl")})));
    EXPECT_FALSE(drop());
    w.enableUI();
    QDialog modal(&w);
    modal.setModal(true);
    modal.show();
    ASSERT_TRUE(waitUntil([] { return QApplication::activeModalWidget() != nullptr; }, 20000));
    EXPECT_FALSE(dragEnter(local({model("a.stl")})));
    EXPECT_FALSE(drop());
    modal.hide();
    EXPECT_TRUE(w.project.objects.isEmpty());
}

TEST_F(Files, TheUnitQuestionOfADraggedModelEndsTheFollowingFirst)
{
    FrmMain& w = open();
    QList<bool> followingWhenAsked;
    w.document.lengthUnitQuestion = [&] {
        followingWhenAsked << w.document.dragAndDropMode;
        return 2; // cm
    };
    ASSERT_TRUE(dragEnter(local({model("tiny.stl", 2)})));
    EXPECT_EQ(followingWhenAsked, QList<bool> {false});
    EXPECT_FALSE(w.document.dragAndDropMode);
    ASSERT_EQ(w.project.objects.size(), 1);
    const TarnAABBox3 box = w.project.objects[0].worldBB();
    EXPECT_NEAR(box.max.x - box.min.x, 20.0f, 0.01f); // 2 cm
}

// Without an answer of its own the window asks with the unit dialog: a model 2 units across read as inches.
TEST_F(Files, TheUnitDialogResizesATinyModelAndClosingItKeepsMillimetres)
{
    FrmMain& w = open();
    for (const bool accept : {true, false}) {
        // Answered once it is open: the loading box before it lets queued calls run while it is drawn.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&poll, accept] {
            auto* question = qobject_cast<UnitSelectorDialog*>(QApplication::activeModalWidget());
            if (!question)
                return;
            poll.stop();
            EXPECT_EQ(question->windowTitle(), "Length unit of the model"); // not the class name
            question->findChild<QComboBox*>("comboBox")->setCurrentIndex(4); // inch
            accept ? question->accept() : question->reject();
        });
        poll.start();
        w.project.objects.clear();
        w.openOneFile(model(accept ? "inch.stl" : "mm.stl", 2));
        ASSERT_EQ(w.project.objects.size(), 1);
        const TarnAABBox3 box = w.project.objects[0].worldBB();
        EXPECT_NEAR(box.max.x - box.min.x, accept ? 50.8f : 2.0f, 0.01f) << (accept ? "accepted" : "closed");
    }
}

TEST_F(Files, AMissingModelInTheListSaysWhyAndAddsNothing)
{
    FrmMain& w = open();
    MessageBoxAnswers boxes;
    w.openOneFile(model("keep.stl"));
    ASSERT_EQ(w.project.objects.size(), 1);
    const QByteArray before = w.project.saveToStr(true);
    const int steps = w.fileOps.undoList.size();
    // The second model of the list is missing: the first one must not stay either.
    EXPECT_TRUE(w.openFiles({model("good.stl"), dir.path() + "/missing.stl"}, false, false));
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(w.project.saveToStr(true), before);
    EXPECT_EQ(w.fileOps.undoList.size(), steps);
    EXPECT_TRUE(w.isVisible());
}

// A damaged mesh reads as no triangles or fails in the loader: the Add command and a drop both refuse it
// with the loader's reason and the file's name, before any unit question, and add nothing.
struct DamagedCase
{
    const char* name;
    const char* file;
    QByteArray bytes;
};

class DamagedMesh : public Files, public ::testing::WithParamInterface<DamagedCase>
{
};

QByteArray noise(int size, char byte83)
{
    QByteArray b(size, 0);
    quint32 x = 12345;
    for (char& c : b) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    b[83] = byte83; // above 9 the loader takes the bytes for text, else for a binary STL
    return b;
}

TEST_P(DamagedMesh, IsRefusedByNameWithoutTheUnitQuestion)
{
    const DamagedCase& c = GetParam();
    FrmMain& w = open();
    w.openOneFile(model("keep.stl"));
    ASSERT_EQ(w.project.objects.size(), 1);
    const QByteArray before = w.project.saveToStr(true);
    const int steps = w.fileOps.undoList.size();
    int asked = 0;
    w.document.lengthUnitQuestion = [&] {
        ++asked;
        return -1; // closed: what a user did who met the question for a damaged file
    };
    const QString path = dir.path() + "/" + c.file;
    fileWrite(path, c.bytes);
    for (const bool dropped : {false, true}) {
        MessageBoxAnswers boxes;
        if (dropped)
            EXPECT_FALSE(dragEnter(local({path})));
        else
            w.openOneFile(path);
        ASSERT_EQ(boxes.texts.size(), 1) << (dropped ? "drop" : "add");
        EXPECT_TRUE(boxes.texts.first().startsWith(QString("Cannot read \"%1\": ").arg(c.file)))
            << boxes.texts.first().toStdString();
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(w.project.saveToStr(true), before);
        EXPECT_EQ(w.fileOps.undoList.size(), steps);
    }
    saveScreen(w, QString("damaged_") + c.name);
}

const DamagedCase kDamagedCases[] = {
    {"RandomBytesReadAsText", "noise.stl", noise(4096, 'z')},
    {"RandomBytesReadAsBinary", "binary-noise.stl", noise(4096, 5)},
    // Cut off inside the first facet: no complete triangle.
    {"TruncatedAsciiStl", "cut.stl",
        "solid part\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 20 0 0\n   ver"},
    {"ObjWithoutFaces", "points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n"},
};
INSTANTIATE_TEST_SUITE_P(Files, DamagedMesh, ::testing::ValuesIn(kDamagedCases),
    [](const ::testing::TestParamInfo<DamagedCase>& i) { return std::string(i.param.name); });

// ---- Web links ----

TEST_F(Files, AWebModelIsFetchedAtTheDropIntoTheDownloadFolder)
{
    FrmMain& w = open();
    LoopbackServer server;
    const QByteArray stl = fileRead(model("web.stl"));
    server.route("/models/web.stl", {stl, 0, false});
    ASSERT_TRUE(dragEnter({QUrl(server.url() + "models/web.stl")}));
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(server.requests.isEmpty()); // hovering fetches nothing
    EXPECT_TRUE(w.project.objects.isEmpty());
    EXPECT_TRUE(drop());
    ASSERT_EQ(server.requests.size(), 1);
    const QString file = downloadsPath() + "ZyvaneDownloadedTemp_web.stl";
    EXPECT_EQ(fileRead(file, false), stl);
    ASSERT_EQ(w.project.objects.size(), 1);
    EXPECT_EQ(w.project.objects[0].name, QString("ZyvaneDownloadedTemp_web"));
    EXPECT_EQ(w.fileOps.undoList.size(), 1);
    saveScreen(w, "web_model_dropped");
}

TEST_F(Files, AThingPageOfTheSharingHostIsFetchedAsItsZip)
{
    FrmMain& w = open();
    LoopbackServer server;
    const QString host = QUrl(server.url()).authority();
    iniWrite("thingHost", host);
    server.route("/thing:42/zip", {QByteArray("PK\x03\x04 an archive", 20), 0, false});
    ASSERT_TRUE(dragEnter({QUrl("http://" + host + "/thing:42")}));
    drop();
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].path, QByteArray("/thing:42/zip"));
    EXPECT_TRUE(QFile::exists(downloadsPath() + "ZyvaneDownloadedTemp_zip.zip"));
    EXPECT_TRUE(w.project.objects.isEmpty()); // archives list no members here
}

TEST_F(Files, AWebBodyOverTheLimitIsRefusedAndAddsNothing)
{
    FrmMain& w = open();
    MessageBoxAnswers boxes;
    LoopbackServer server;
    server.route("/big.stl", {fileRead(model("big.stl")), 0, false});
    w.document.webDropMaxBytes = 100;
    ASSERT_TRUE(dragEnter({QUrl(server.url() + "big.stl")}));
    drop();
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(w.project.objects.isEmpty());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("Could not download")) << boxes.texts[0].toStdString();
    EXPECT_TRUE(w.fileOps.undoList.isEmpty());
}

TEST_F(Files, AWebNameThatClimbsUpStaysInTheDownloadFolder)
{
    FrmMain& w = open();
    LoopbackServer server;
    server.route("/..%2F..%2Fescape.stl", {fileRead(model("escape.stl")), 0, false});
    ASSERT_TRUE(dragEnter({QUrl(server.url() + "..%2F..%2Fescape.stl")}));
    drop();
    ASSERT_EQ(server.requests.size(), 1);
    ASSERT_EQ(w.project.objects.size(), 1);
    const QStringList files = QDir(downloadsPath()).entryList({"ZyvaneDownloadedTemp_*escape.stl"});
    EXPECT_EQ(files.size(), 1);
    EXPECT_FALSE(QFile::exists(downloadsPath() + "../../escape.stl"));
}

struct TargetCase
{
    const char* name;
    const char* url;
    const char* file; // expected name inside the folder
};

class DownloadTarget : public ::testing::TestWithParam<TargetCase>
{
};

TEST_P(DownloadTarget, StaysInTheFolder)
{
    const TargetCase& c = GetParam();
    EXPECT_EQ(downloadTargetPath("/dl/", c.url), QString("/dl/") + c.file);
}

const TargetCase kTargetCases[] = {
    {"Plain", "http://host/a/part.stl", "ZyvaneDownloadedTemp_part.stl"},
    // Encoded slashes are no delimiters: their percent sign becomes "_".
    {"EncodedClimb", "http://host/..%2F..%2Fx.stl", "ZyvaneDownloadedTemp_.._2F.._2Fx.stl"},
    {"DotDot", "http://host/a/..", "ZyvaneDownloadedTemp_.."},
    // Query and fragment are not part of the name.
    {"Query", "https://host/get/part.stl?token=../../x#frag", "ZyvaneDownloadedTemp_part.stl"},
    {"NoName", "http://host/", "ZyvaneDownloadedTemp_"},
    {"Backslash", "http://host/a\\..\\b.stl", "ZyvaneDownloadedTemp_a_.._b.stl"},
};

INSTANTIATE_TEST_SUITE_P(Files, DownloadTarget, ::testing::ValuesIn(kTargetCases),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return caseName(info.param.name); });

// ---- The start's scene ----

TEST_F(Files, AModelArgumentLeavesTheSceneUnmodifiedWithNothingToUndo)
{
    FrmMain& w = open();
    w.openInitialProject(model("start.stl"));
    ASSERT_EQ(w.project.objects.size(), 1);
    EXPECT_EQ(w.fileOps.changeCount, 0);
    EXPECT_TRUE(w.fileOps.undoList.isEmpty());
    w.fileOps.undo();
    EXPECT_EQ(w.project.objects.size(), 1);
    // A missing argument falls through to the stored state: here an untouched new scene.
    w.openInitialProject(dir.path() + "/missing.stl");
    EXPECT_EQ(w.project.objects.size(), 1);
}

TEST_F(Files, AnOpenMessageFromASecondStartAddsTheModel)
{
    ASSERT_TRUE(ipc_startServer("Zyvane"));
    FrmMain& w = open();
    const QString path = model("second.stl");
    QProcess second;
    second.start(ZYVANE_EXE, {path});
    EXPECT_TRUE(waitUntil([&] { return w.project.objects.size() == 1; }, 30000));
    second.waitForFinished(10000);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(w.fileOps.undoList.size(), 1);
    EXPECT_EQ(w.fileOps.changeCount, 1);
    ipc_stopServer();
}

// A model handed over lands clear of the scene already there, as the Add command places it: also when it
// arrives while another model's import waits for the unit question (a modal dialog, during which the tick
// runs on), or while the user drags the model in the middle.
enum class Meanwhile { Nothing, AddAsksTheUnit, DropAsksTheUnit, MiddleDragged };

struct HandOverCase
{
    const char* name;
    bool welcome; // the welcome project, else one box in the middle
    Meanwhile meanwhile; // what goes on in the window when the hand-over comes
};

class ModelHandOver : public Files, public ::testing::WithParamInterface<HandOverCase>
{
protected:
    void clickAdd()
    {
        for (BtnGrp* g : window->btnSys.grps)
            for (Btn* b : g->btns)
                if (g->screen == 0 && b->name == "Add object") {
                    QWidget* view = window->viewer->paintBox;
                    window->btnSys.width = view->width();
                    window->btnSys.height = view->height();
                    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                        view->mapTo(window.get(), b->rect().center()));
                    return;
                }
        ADD_FAILURE() << "no Add button";
    }
    // A point low on object 0 down the view's centre line (below the move gizmo at its middle), found as the
    // pointer finds it; (-1, -1) when the line misses it.
    QPoint overFirstObject()
    {
        QWidget* view = window->viewer->paintBox;
        int top = -1, bottom = -1;
        for (int y = view->height() / 4; y < view->height() * 3 / 4; y += 4) {
            QMouseEvent hover(
                QEvent::MouseMove, QPointF(view->width() / 2, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view, &hover);
            if (window->viewer->underMouse.index == 0) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        return top < 0 ? QPoint(-1, -1) : QPoint(view->width() / 2, bottom - (bottom - top) / 5);
    }
    void dragTo(const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window->viewer->paintBox, &move);
        QTest::qWait(10);
    }
};

TEST_P(ModelHandOver, AModelFromASecondStartLandsClearOfTheOthers)
{
    const HandOverCase& c = GetParam();
    ASSERT_TRUE(ipc_startServer("Zyvane"));
    FrmMain& w = open();
    if (c.welcome)
        ASSERT_TRUE(w.fileOps.open(QDir::cleanPath(TEST_DATA_DIR "/../../resources/res/welcome.zvprj"), false));
    else
        ASSERT_TRUE(w.openOneFile(model("middle.stl")));
    const int before = w.project.objects.size();
    ASSERT_GT(before, 0);
    QProcess second;
    const auto handOver = [&] {
        second.start(ZYVANE_EXE, {model("second.stl", 30)});
        EXPECT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.exitCode(), 0);
    };
    const bool asked = c.meanwhile == Meanwhile::AddAsksTheUnit || c.meanwhile == Meanwhile::DropAsksTheUnit;
    const int expected = before + (asked ? 2 : 1);
    if (c.meanwhile == Meanwhile::Nothing) {
        handOver();
    } else if (c.meanwhile == Meanwhile::MiddleDragged) {
        // The middle model is dragged to the left, where the handed-over one would be put.
        w.setEditMode(emMove, false);
        QTest::qWait(100);
        const QPoint at = overFirstObject();
        ASSERT_NE(at, QPoint(-1, -1));
        const float startX = w.project.objects[0].matrix.e[12];
        QTest::mousePress(w.viewer->paintBox, Qt::LeftButton, Qt::NoModifier, at);
        dragTo(at - QPoint(3, 0));
        ASSERT_EQ(w.viewer->mouseOp, 2);
        handOver();
        waitUntil([&] { return w.project.objects.size() == expected; }, 1000);
        for (int dx = 8; dx <= 120; dx += 8)
            dragTo(at - QPoint(dx, 0));
        QTest::mouseRelease(w.viewer->paintBox, Qt::LeftButton, Qt::NoModifier, at - QPoint(120, 0));
        EXPECT_LT(w.project.objects[0].matrix.e[12], startX - 10) << "the drag went on with another model";
    } else {
        // The user answers the question (inches) only after the second start has sent its file.
        bool answered = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* question = qobject_cast<UnitSelectorDialog*>(QApplication::activeModalWidget());
            if (!question)
                return;
            poll.stop();
            handOver();
            waitUntil([&] { return w.project.objects.size() >= expected; }, 1000);
            // What the screen shows: the question stays in front of the window the second start raised.
            const QImage screen = w.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
            screen.copy(w.frameGeometry())
                .save(QString(TEST_SCREENS_DIR) + "/frmmainfiles_handed_over_during_question_" + c.name + ".png");
            const QImage shown = screen.copy(question->geometry());
            const QImage drawn = question->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int same = 0;
            for (int y = 0; y < drawn.height() && y < shown.height(); ++y)
                for (int x = 0; x < drawn.width() && x < shown.width(); ++x)
                    same += shown.pixel(x, y) == drawn.pixel(x, y);
            EXPECT_GT(same, drawn.width() * drawn.height() * 9 / 10) << "the question is hidden";
            question->findChild<QComboBox*>("comboBox")->setCurrentIndex(4);
            if (QPushButton* resize = question->findChild<QPushButton*>("pushButton")) {
                QTest::mouseClick(resize, Qt::LeftButton);
                answered = true;
            } else {
                question->reject();
            }
        });
        poll.start(20);
        if (c.meanwhile == Meanwhile::AddAsksTheUnit) {
            FileDialogAnswers files;
            files.files = QStringList {model("tiny.stl", 2)};
            clickAdd();
        } else {
            dragEnter(local({model("tiny.stl", 2)}));
            drop();
        }
        EXPECT_TRUE(answered);
    }
    EXPECT_TRUE(waitUntil([&] { return w.project.objects.size() == expected; }, 30000));
    ipc_stopServer();
    ASSERT_EQ(w.project.objects.size(), expected);
    EXPECT_EQ(w.project.objects.last().name, "second");
    for (int i = 0; i < expected; ++i)
        for (int j = i + 1; j < expected; ++j)
            EXPECT_FALSE(objCollision(w.project.objects[i], w.project.objects[j]))
                << w.project.objects[i].displayName.toStdString() << " overlaps "
                << w.project.objects[j].displayName.toStdString();
    QTest::qWait(500); // the glide in and the object list
    saveScreen(w, QString("handed_over_beside_") + c.name);
}

const HandOverCase kHandOverCases[] = {
    {"WelcomeProject", true, Meanwhile::Nothing},
    {"WhileTheUnitQuestionOfAnAddIsOpen", false, Meanwhile::AddAsksTheUnit},
    {"WhileTheUnitQuestionOfADropIsOpen", false, Meanwhile::DropAsksTheUnit},
    {"WhileTheMiddleModelIsDragged", false, Meanwhile::MiddleDragged},
};

INSTANTIATE_TEST_SUITE_P(Files, ModelHandOver, ::testing::ValuesIn(kHandOverCases),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return caseName(info.param.name); });

TEST_F(Files, TheLastUnnamedSceneReturnsWithoutAName)
{
    Project p;
    p.addObj(model("kept.stl"), false, false);
    QDir().mkpath(appDataPath());
    ASSERT_TRUE(p.saveToFile(appDataPath() + "_lastUnsavedProject.zvprj"));
    iniWrite("lastProject", QString());
    FrmMain& w = open();
    EXPECT_EQ(w.project.objects.size(), 1);
    EXPECT_TRUE(w.fileOps.fileName.isEmpty());
    EXPECT_EQ(w.fileOps.changeCount, 0);
    EXPECT_TRUE(w.fileOps.undoList.isEmpty());
}

TEST_F(Files, ALastProjectThatFailsToLoadStartsEmptyAndSaysWhy)
{
    const QString bad = dir.path() + "/bad.zvprj";
    fileWrite(bad, "not a project");
    iniWrite("lastProject", bad);
    MessageBoxAnswers boxes;
    FrmMain& w = open();
    EXPECT_TRUE(w.project.objects.isEmpty());
    EXPECT_TRUE(w.fileOps.fileName.isEmpty());
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(fileRead(bad), QByteArray("not a project"));
}

// A broken project is refused with a message that names the file and the fault in the user's words; the
// wait box shown meanwhile has a title of its own and is gone when the message opens, as on a failed save.
bool isWaitBox(const QObject* o)
{
    const auto* dialog = qobject_cast<const QDialog*>(o);
    return dialog && dialog->windowFlags().testFlag(Qt::FramelessWindowHint);
}

// Notes the title of each wait box as it is shown.
struct ShownWaitBoxes : QObject
{
    QStringList& titles;
    explicit ShownWaitBoxes(QStringList& t)
        : titles(t)
    {
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && isWaitBox(o))
            titles << static_cast<QWidget*>(o)->windowTitle();
        return false;
    }
};

struct BrokenProjectCase
{
    const char* name;
    int keep; // bytes of a good project kept; -1 for foreign bytes, -2 for the whole project with damaged bytes
    const char* reason;
};

class BrokenProject : public Files, public ::testing::WithParamInterface<BrokenProjectCase>
{
};

TEST_P(BrokenProject, IsRefusedByNameInTheUsersWords)
{
    const BrokenProjectCase& c = GetParam();
    Project good;
    // A short name puts the object's mesh key where every 97th byte is damaged.
    good.addObj(model("ab.stl"), false, false);
    const QByteArray image = good.saveToStr(false);
    const QString path = dir.path() + "/broken.zvprj";
    QByteArray damaged = image;
    for (int i = 96; i < damaged.size(); i += 97)
        damaged[i] = char(0xFF);
    fileWrite(path, c.keep == -1 ? QByteArray("not a project at all") : c.keep == -2 ? damaged : image.left(c.keep));
    FrmMain& w = open();
    QStringList waitTitles, waitBoxesUp;
    ShownWaitBoxes shown(waitTitles);
    qApp->installEventFilter(&shown);
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && isWaitBox(top))
                waitBoxesUp << top->windowTitle();
        EXPECT_EQ(box.text(), QString("Cannot open the project \"%1\": %2").arg(path, c.reason));
        saveScreen(*window, QString("broken_project_") + c.name);
        return box.button(QMessageBox::Ok);
    });
    EXPECT_TRUE(w.openOneFile(path));
    setMessageBoxRunner({});
    qApp->removeEventFilter(&shown);
    EXPECT_EQ(waitTitles, QStringList {"Please wait"});
    EXPECT_EQ(waitBoxesUp, QStringList());
    EXPECT_TRUE(w.project.objects.isEmpty());
    EXPECT_TRUE(w.fileOps.fileName.isEmpty());
}

const BrokenProjectCase kBrokenProjects[] = {
    {"ForeignBytes", -1, "The file is not a Zyvane project, or one of a newer version."},
    {"Truncated", 60, "The file is truncated or damaged."},
    // Every 97th byte set to FF: the mesh reference of the object names no mesh of the file.
    {"EveryNinetySeventhByteFF", -2, "The file is truncated or damaged."},
};
INSTANTIATE_TEST_SUITE_P(Files, BrokenProject, ::testing::ValuesIn(kBrokenProjects),
    [](const ::testing::TestParamInfo<BrokenProjectCase>& i) { return std::string(i.param.name); });

// A project file damaged inside its meshes is refused in the words of a truncated one, opened through the
// window's own Ctrl+O over a scene with a name, a selection and an undo step, and the scene stays whole:
// its objects and list, its title, its file name and its undo list.
struct DamagedProjectCase
{
    const char* name;
    QByteArray (*damage)(const QByteArray& sound); // of a plate of three parts the program wrote
};

class DamagedProject : public Files, public ::testing::WithParamInterface<DamagedProjectCase>
{
protected:
    QStringList listedNames()
    {
        const ZVPresetTable* list = window->ui->objListView;
        QStringList names;
        for (int row = 0; row < list->itemModel()->rowCount(); ++row)
            names << list->itemModel()->item(row, list->getColumnIndex("Name"))->text();
        return names;
    }
};

QByteArray withProjectFloat(QByteArray b, int offset, float value)
{
    std::memcpy(b.data() + offset, &value, 4);
    return b;
}

TEST_P(DamagedProject, IsRefusedAndTheSceneStays)
{
    const DamagedProjectCase& c = GetParam();
    Project plate;
    addThreeParts(plate);
    const QString damaged = dir.path() + "/plate.zvprj";
    fileWrite(damaged, c.damage(plate.saveToStr(false)));

    // The user's scene: a project of their own, a model added since it was opened, one object selected.
    Project own;
    addCube(own, 20, "bracket", V3f(-30, 0, 0));
    const QString mine = dir.path() + "/mine.zvprj";
    ASSERT_TRUE(own.saveToFile(mine));
    FrmMain& w = open();
    ASSERT_TRUE(w.openOneFile(mine));
    ASSERT_TRUE(w.openOneFile(model("lever.stl")));
    w.project.selectNone();
    w.project.objects[0].selected = true;
    w.animate1(0, 0.01);
    const QByteArray scene = w.project.saveToStr(false);
    const QStringList names = listedNames();
    const QString title = w.windowTitle();
    ASSERT_EQ(names, QStringList({"bracket", "lever"}));
    ASSERT_EQ(title, sProgramTitle() + " Project:[" + mine + "]*");
    const int undoSteps = w.fileOps.undoList.size();
    ASSERT_EQ(undoSteps, 1);

    FileDialogAnswers dialogs;
    dialogs.files = QStringList {damaged};
    QStringList texts;
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        texts << box.text();
        // "The project has been modified.": the user lets the changes go for the file.
        if (QAbstractButton* discard = box.button(QMessageBox::Discard))
            return discard;
        saveScreen(*window, QString("damaged_project_") + c.name);
        return box.button(QMessageBox::Ok);
    });
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.viewer->paintBox, Qt::Key_O, Qt::ControlModifier);
    setMessageBoxRunner({});
    ASSERT_EQ(dialogs.asked.size(), 1);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], QString("Cannot open the project \"%1\": The file is truncated or damaged.").arg(damaged));

    w.animate1(0, 0.01);
    saveScreen(*window, QString("damaged_project_") + c.name + "_after");
    EXPECT_EQ(w.project.saveToStr(false), scene);
    EXPECT_EQ(listedNames(), names);
    EXPECT_EQ(w.windowTitle(), title);
    EXPECT_EQ(w.fileOps.fileName, mine);
    EXPECT_EQ(w.fileOps.undoList.size(), undoSteps);
    EXPECT_EQ(w.fileOps.changeCount, 1);
    EXPECT_TRUE(w.project.objects[0].selected);
    EXPECT_FALSE(w.project.objects[1].selected);
    // Undo still steps back to the project as it was opened.
    w.fileOps.undo();
    EXPECT_EQ(w.project.objects.size(), 1);
}

const DamagedProjectCase kDamagedProjects[] = {
    // One byte in a thousand inverted from byte 200 on, as a failing disk leaves a file.
    {"OneByteInAThousandFlipped", [](const QByteArray& b) { return flipOneByteInAThousand(b); }},
    {"NanCorner",
        [](const QByteArray& b) {
            return withProjectFloat(b, threePartsCorner0 + 4, std::numeric_limits<float>::quiet_NaN());
        }},
    {"CornerAt1e30", [](const QByteArray& b) { return withProjectFloat(b, threePartsCorner0, 1e30f); }},
    // A face count larger than the file: refused before anything of its size is made.
    {"FaceCountBeyondTheFile",
        [](const QByteArray& b) {
            QByteArray d = b;
            const qint32 count = 0x7FFFFFFF;
            std::memcpy(d.data() + threePartsFaceCount0, &count, 4);
            return d;
        }},
};
INSTANTIATE_TEST_SUITE_P(Files, DamagedProject, ::testing::ValuesIn(kDamagedProjects),
    [](const ::testing::TestParamInfo<DamagedProjectCase>& i) { return std::string(i.param.name); });

// ---- Saving and export ----
// ---- Saving and export ----

TEST_F(Files, TheSaveSuggestionComesFromTheFirstObject)
{
    FrmMain& w = open();
    FileDialogAnswers dialogs;
    EXPECT_EQ(w.defaultSaveFileName(false), QString("noname.zvprj"));
    EXPECT_EQ(w.defaultModelName(), QString("noname"));
    w.openOneFile(model("bracket.stl"));
    w.openOneFile(model("lever.v2.stl"));
    EXPECT_EQ(w.defaultSaveFileName(false), QString("bracket.zvprj"));
    EXPECT_EQ(w.defaultModelName(), QString("lever"));
    w.Save(); // unnamed: the dialog asks, starting from the suggestion
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked[0].folder.endsWith("/bracket.zvprj"));
    EXPECT_EQ(dialogs.asked[0].caption, QString("Save Zyvane Project"));

    const QString named = dir.path() + "/part.v3.zvprj";
    dialogs.files = QStringList {named};
    w.SaveAs();
    EXPECT_EQ(w.fileOps.fileName, named);
    EXPECT_EQ(w.fileOps.changeCount, 0);
    EXPECT_EQ(w.defaultModelName(), QString("part"));
    fileDelete(named);
    w.Save(); // named: no dialog
    EXPECT_EQ(dialogs.asked.size(), 2);
    EXPECT_TRUE(QFile::exists(named));
}

TEST_F(Files, ExportNamesAndTitlesByTheSelection)
{
    FrmMain& w = open();
    FileDialogAnswers dialogs;
    MessageBoxAnswers boxes;
    EXPECT_FALSE(w.exportSelected()); // empty scene
    EXPECT_EQ(boxes.texts, QStringList {"Nothing to export."});
    EXPECT_TRUE(dialogs.asked.isEmpty());

    w.openOneFile(model("bracket.stl"));
    w.openOneFile(model("lever.stl"));
    w.project.selectNone();
    w.project.objects[0].selected = true;
    const QString out = dir.path() + "/out.stl";
    dialogs.files = QStringList {out};
    EXPECT_TRUE(w.exportSelected());
    EXPECT_EQ(dialogs.asked[0].caption, QString("Export object: bracket"));
    EXPECT_TRUE(dialogs.asked[0].folder.endsWith("/bracket"));
    EXPECT_EQ(fileSize(out), 84 + 50 * 12); // one box, binary

    w.project.selectAll();
    dialogs.files = QStringList {dir.path() + "/both.obj"};
    EXPECT_TRUE(w.exportSelected());
    EXPECT_EQ(dialogs.asked[1].caption, QString("Export selected objects"));
    EXPECT_TRUE(fileRead(dir.path() + "/both.obj").startsWith("#") || fileSize(dir.path() + "/both.obj") > 0);

    // A format the export cannot write is no extension of the dialog: the preselected filter's is added, the
    // OBJ of the export before.
    w.project.selectNone();
    dialogs.files = QStringList {dir.path() + "/scene.3mf"};
    EXPECT_TRUE(w.exportSelected());
    EXPECT_EQ(dialogs.asked[2].caption, QString("Export scene"));
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_FALSE(QFile::exists(dir.path() + "/scene.3mf"));
    EXPECT_EQ(fileRead(dir.path() + "/scene.3mf.obj"), fileRead(dir.path() + "/both.obj"));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(Files, TheDxfOfOneObjectNumbersItsLinesFrom73)
{
    FrmMain& w = open();
    FileDialogAnswers dialogs;
    w.openOneFile(model("bracket.stl"));
    w.openOneFile(model("lever.stl", 40));
    w.project.selectNone();
    w.project.objects[0].selected = true;
    const QString out = dir.path() + "/out.dxf";
    dialogs.files = QStringList {out};
    ASSERT_TRUE(w.exportSelectedDxf());
    const QByteArray text = fileRead(out);
    EXPECT_TRUE(text.startsWith(dxfHeader()));
    EXPECT_TRUE(text.endsWith(dxfFooter()));
    const QByteArray body = text.mid(dxfHeader().size(), text.size() - dxfHeader().size() - dxfFooter().size());
    // Handles count up from 73 hexadecimal across all layers; every point lies on the selected 20 mm box.
    const QList<QByteArray> entities = body.split('\n');
    int expected = 0x73;
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i + 1 < entities.size(); ++i) {
        const QByteArray code = entities[i].trimmed();
        const QByteArray value = entities[i + 1].trimmed();
        if (code == "5") {
            EXPECT_EQ(value, QByteArray::number(expected, 16).toUpper());
            ++expected;
        } else if (code == "10" || code == "11") {
            minX = std::min(minX, value.toFloat());
            maxX = std::max(maxX, value.toFloat());
        }
    }
    EXPECT_GT(expected, 0x73 + 8);
    EXPECT_NEAR(maxX - minX, 20.0f, 0.5f);
    const TarnAABBox3 box = w.project.objects[0].worldBB();
    EXPECT_NEAR(minX, box.min.x, 0.5f);
}

// ---- The toolkit's save dialog, as the user meets it ----

// A name typed without its extension saves the project under the name with it, whether "Save" asks for a
// name (untitled) or "Save as" does; a name with another type's extension gets the project's added, and an
// existing file under the completed name is asked about with the dialog still open.
TEST_F(Files, ATypedNameSavesTheProjectUnderItsExtension)
{
    FrmMain& w = open();
    w.openOneFile(model("bracket.stl"));
    ASSERT_NE(w.fileOps.changeCount, 0);
    QTRY_VERIFY(w.windowTitle().endsWith("*"));
    SaveDialogSteps::startIn(dir.path());
    const QString base = dir.path() + "/walk6";
    saveWithTypedName("frmmainfiles_save_untitled", "walk6", [&] { w.Save(); });
    EXPECT_EQ(w.fileOps.fileName, base + ".zvprj");
    EXPECT_FALSE(QFile::exists(base));
    Project saved;
    saved.loadFromFile(base + ".zvprj");
    EXPECT_EQ(saved.objects.size(), 1);
    QTRY_VERIFY(!w.windowTitle().endsWith("*"));
    saveScreen(w, "saved_untitled");

    w.fileOps.chg();
    QTRY_VERIFY(w.windowTitle().endsWith("*"));
    {
        SaveDialogSteps user("frmmainfiles_save_as");
        user.type("walk6"); // walk6.zvprj exists now
        user.answer(QMessageBox::No); // the dialog stays for another name
        user.type("part.STL");
        w.SaveAs();
        EXPECT_EQ(user.seen, (QStringList {"QFileDialog", "QMessageBox", "QFileDialog"}));
        EXPECT_EQ(user.boxTexts, QStringList {"walk6.zvprj already exists.\nDo you want to replace it?"});
        EXPECT_TRUE(user.steps.isEmpty());
    }
    EXPECT_EQ(w.fileOps.fileName, dir.path() + "/part.STL.zvprj");
    EXPECT_TRUE(QFile::exists(dir.path() + "/part.STL.zvprj"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/part.STL"));
    QTRY_VERIFY(!w.windowTitle().endsWith("*"));

    // Replacing is asked about once, for the name that is written; the right extension in upper case stays.
    w.fileOps.chg();
    fileWrite(dir.path() + "/walk7.ZVPRJ", "old");
    {
        SaveDialogSteps user("frmmainfiles_save_as_replace");
        user.type("walk7.ZVPRJ");
        user.answer(QMessageBox::Yes);
        w.SaveAs();
        EXPECT_EQ(user.seen, (QStringList {"QFileDialog", "QMessageBox"}));
    }
    EXPECT_EQ(w.fileOps.fileName, dir.path() + "/walk7.ZVPRJ");
    EXPECT_NE(fileRead(dir.path() + "/walk7.ZVPRJ"), QByteArray("old"));
    QTRY_VERIFY(!w.windowTitle().endsWith("*"));
}

// A name longer than the file system takes is refused with the reason while the dialog stays open.
TEST_F(Files, ANameTooLongForTheSystemIsExplainedAndTheDialogStays)
{
    FrmMain& w = open();
    w.openOneFile(model("bracket.stl"));
    SaveDialogSteps::startIn(dir.path());
    {
        SaveDialogSteps user("frmmainfiles_save_too_long");
        user.type(QString(130, QChar(0x00FC)) + ".zvprj"); // 266 bytes
        user.answer(QMessageBox::Ok);
        user.cancel();
        w.SaveAs();
        EXPECT_EQ(user.seen, (QStringList {"QFileDialog", "QMessageBox", "QFileDialog"}));
        ASSERT_EQ(user.boxTexts.size(), 1);
        EXPECT_TRUE(user.boxTexts[0].startsWith("The file name is too long: it has 266 bytes"))
            << user.boxTexts[0].toStdString();
    }
    EXPECT_TRUE(w.fileOps.fileName.isEmpty());
    EXPECT_NE(w.fileOps.changeCount, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QStringList {"*.zvprj"}), QStringList());
}

// A save that fails on a full disk names the cause; the wait box has gone before the message shows, and the
// message stands over the window.
TEST_F(Files, AFullDiskIsNamedAfterTheWaitBoxHasGone)
{
    FrmMain& w = open();
    w.openOneFile(model("bracket.stl"));
    const QString folder = dir.path() + "/small";
    FullDisk disk(folder);
    disk.fill();
    const QString path = folder + "/walk6.zvprj";
    w.fileOps.fileName = path; // named: "Save" writes at once, behind the wait box
    QStringList texts;
    QStringList waitBoxesUp;
    QRect boxFrame;
    {
        SaveDialogSteps user("frmmainfiles_save_full_disk");
        user.steps << [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            texts << box->text().remove(QChar(0x200B));
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->windowTitle() == "Please wait")
                    waitBoxesUp << top->windowTitle();
            boxFrame = box->frameGeometry();
            saveScreen(w, "save_full_disk");
            box->button(QMessageBox::Ok)->click();
        };
        w.Save();
    }
    EXPECT_EQ(texts, QStringList {"Could not save " + path + ": the disk is full"});
    EXPECT_EQ(waitBoxesUp, QStringList());
    const QPoint windowCentre = w.frameGeometry().center();
    EXPECT_LE((boxFrame.center() - windowCentre).manhattanLength(), 40)
        << "box at " << boxFrame.x() << "," << boxFrame.y() << " " << boxFrame.width() << "x" << boxFrame.height()
        << ", window centre " << windowCentre.x() << "," << windowCentre.y();
    EXPECT_NE(w.fileOps.changeCount, 0);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
