// The document on its own: files into a real project and out of it, the undo steps with their glide, drag
// and drop events sent straight to it, and the bad files that must leave everything as it was. No window,
// no view: the window's services are recorded.

#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/Document.h"
#include "slicer/model/Project.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/model/meshexport.h"
#include "tests/slicer/app/answers.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The document under test works on a real project, while its questions and window services end in
// the recorders below. A test sets saveAnswer or jobRunning beforehand, calls the document and
// then compares project, undo steps and recorders. The project is declared before doc, so it
// exists when doc is built and outlives it.
class DocumentPart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        *ini.access() = QJsonObject();
        // openInitialProject() reads this file when it gets no argument; one left by an earlier
        // test would turn up as a scene.
        QFile::remove(appDataPath() + "_lastUnsavedProject.zvprj");
        // Reads the member at each call, so a test can start a "job" at any time by setting it.
        doc.window.jobRunning = [this] { return jobRunning; };
        doc.window.refused = [this](const char* what) { refused << what; };
        doc.window.showScreen = [this](int id) { screens << id; };
        doc.window.importSettings = [this](const QString& path) { imported << path; };
    }
    // A box of this size as a binary STL file in the test folder.
    QString model(const QString& name, float size = 20)
    {
        const Faces mesh = SimpleGeometry::box(TarnAABBox3 {V3f(0, 0, 0), V3f(size, size, size)});
        const QString path = dir.path() + "/" + name;
        fileWrite(path, exportSTL("box", STLBinary, mesh));
        return path;
    }
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    QStringList names() const
    {
        QStringList n;
        for (const Obj& o : project.objects)
            n << o.name;
        return n;
    }
    static QList<QUrl> local(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        return urls;
    }
    // Leaves the paths in mime, which drop() sends again: a drop carries the files of the last
    // dragEnter().
    bool dragEnter(const QStringList& paths)
    {
        mime.setUrls(local(paths));
        QDragEnterEvent e(QPoint(10, 10), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
        doc.dragEnter(&e);
        return e.isAccepted();
    }
    bool drop()
    {
        QDropEvent e(QPoint(10, 10), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
        doc.drop(&e);
        return e.isAccepted();
    }

    QTemporaryDir dir;
    Project project;
    QStringList saveAsked; // the suggestions the save-as question got
    QString saveAnswer; // what it answers; empty: cancelled
    // The second function stands for the save-as dialog: it notes the suggested name and returns
    // the prepared answer.
    Document doc {project, [] { return QString(); },
        [this](const QString& suggestion) {
            saveAsked << suggestion;
            return saveAnswer;
        }};
    bool jobRunning = false;
    QStringList refused, imported;
    QList<int> screens;
    QMimeData mime;
};

// ---- Opening, saving and opening again ----

TEST_F(DocumentPart, ModelsSavedAsAProjectOpenAgainWholeAndUnmodified)
{
    ASSERT_TRUE(doc.openFiles({model("bracket.stl"), model("lever.stl", 30)}, false, false));
    EXPECT_EQ(names(), QStringList({"bracket", "lever"}));
    EXPECT_TRUE(project.objects[0].selected && project.objects[1].selected);
    // Two files opened together are one undo step and one change.
    EXPECT_EQ(doc.fileOps.undoList.size(), 1);
    EXPECT_EQ(doc.fileOps.changeCount, 1);
    EXPECT_EQ(screens, QList<int>({0}));

    saveAnswer = path("scene.zvprj");
    doc.save(); // unnamed: asks, starting from the first object
    EXPECT_EQ(saveAsked, QStringList({"bracket.zvprj"}));
    EXPECT_EQ(doc.fileOps.fileName, saveAnswer);
    EXPECT_EQ(doc.fileOps.changeCount, 0);
    // The name now follows the file; before the save it came from the first object, "bracket".
    EXPECT_EQ(doc.defaultModelName(), QString("scene"));

    // A project first in the list opens alone: the model after it is not added.
    Project again;
    // A second document on an empty project: what it shows can only have come from the file.
    Document other(
        again, [] { return QString(); }, [](const QString&) { return QString(); });
    ASSERT_TRUE(other.openFiles({saveAnswer, model("extra.stl")}, false, false));
    ASSERT_EQ(again.objects.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(again.objects[i].name, project.objects[i].name);
        // Compared exactly, so saving must not round the position.
        EXPECT_EQ(again.objects[i].matrix.e[12], project.objects[i].matrix.e[12]);
        EXPECT_EQ(again.objects[i].worldBB().max.y, project.objects[i].worldBB().max.y);
    }
    EXPECT_EQ(other.fileOps.fileName, saveAnswer);
    EXPECT_EQ(other.fileOps.changeCount, 0);
    EXPECT_TRUE(other.fileOps.undoList.isEmpty());
}

TEST_F(DocumentPart, AProfileGoesToTheImportAndLeavesTheSceneAlone)
{
    const QString profile = path("fine.zvsp");
    fileWrite(profile, "{}");
    EXPECT_TRUE(doc.openFiles({profile}, false, false));
    EXPECT_EQ(imported, QStringList({profile}));
    EXPECT_TRUE(project.objects.isEmpty());
    EXPECT_TRUE(doc.fileOps.undoList.isEmpty());
}

TEST_F(DocumentPart, NothingOpensWhileAJobRuns)
{
    jobRunning = true;
    EXPECT_FALSE(doc.openFiles({model("a.stl")}, false, false));
    EXPECT_FALSE(doc.addObj(model("b.stl")));
    EXPECT_FALSE(doc.openOneFile(model("c.stl")));
    EXPECT_FALSE(dragEnter({model("d.stl")}));
    EXPECT_FALSE(drop());
    // Four names for five calls: the drag enter is turned down without a report, since the drop
    // that follows makes one.
    EXPECT_EQ(refused, QStringList({"openFiles", "addObj", "openOneFile", "drop"}));
    EXPECT_TRUE(project.objects.isEmpty());
}

// ---- Undo and redo ----

TEST_F(DocumentPart, UndoRestoresTheStepAndTheObjectGlidesFromWhereItIsDrawn)
{
    ASSERT_TRUE(doc.addObj(model("a.stl")));
    ASSERT_TRUE(doc.addObj(model("b.stl")));
    Obj& a = project.objects[0];
    // Kept as a number, because the checks after the undo look the object up anew instead of going
    // through the reference a.
    const float placed = a.matrix.e[12];
    a.matrix.e[12] = placed + 50;
    // Drawn position and target are made equal, as after a finished glide; the undo then has to
    // start its glide at placed + 50.
    a.animMatrix = a.matrix;
    doc.fileOps.chg("move");
    EXPECT_EQ(doc.fileOps.changeCount, 3);

    doc.undo();
    ASSERT_EQ(project.objects.size(), 2);
    EXPECT_EQ(project.objects[0].matrix.e[12], placed);
    EXPECT_EQ(project.objects[0].animMatrix.e[12], placed + 50); // drawn where it was, gliding back
    EXPECT_EQ(doc.fileOps.changeCount, 2);
    doc.redo();
    EXPECT_EQ(project.objects[0].matrix.e[12], placed + 50);
    // No frame was drawn since the undo, so animMatrix still held placed + 50; the redo
    // nevertheless starts from placed, the position of the step it leaves.
    EXPECT_EQ(project.objects[0].animMatrix.e[12], placed);
    EXPECT_EQ(doc.fileOps.changeCount, 3);

    // The three steps go back one by one: the move, then b, then a, with the change count falling
    // from 3 to 0.
    doc.undo();
    doc.undo();
    doc.undo();
    EXPECT_TRUE(project.objects.isEmpty());
    EXPECT_EQ(doc.fileOps.changeCount, 0);
    doc.undo(); // nothing left: nothing changes
    EXPECT_EQ(doc.fileOps.changeCount, 0);
    EXPECT_EQ(doc.fileOps.redoList.size(), 3);
    doc.redo();
    EXPECT_EQ(names(), QStringList({"a"}));
}

// ---- Bad files lose nothing ----

struct BrokenCase
{
    const char* name;
    // Must be smaller than the saved project to cut anything off, since left() returns the whole
    // array for a larger number.
    int keep; // bytes of a good project kept; -1 for foreign bytes
    const char* message; // the start of the message
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of BrokenCase;
// failures then show the case's name instead of its raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenProjectFile : public DocumentPart, public ::testing::WithParamInterface<BrokenCase>
{
};

TEST_P(BrokenProjectFile, IsRefusedWithTheSceneNameAndStepsKept)
{
    const BrokenCase& c = GetParam();
    Project good;
    good.addObj(model("part.stl"), false, false);
    const QByteArray image = good.saveToStr(false);
    const QString broken = path("broken.zvprj");
    fileWrite(broken, c.keep < 0 ? QByteArray("not a project at all") : image.left(c.keep));

    const QString named = path("named.zvprj");
    fileWrite(named, image);
    // Gives the document a file name that the failed opening could lose; the model added next
    // gives it an undo step and the unsaved change that brings up the save question.
    ASSERT_TRUE(doc.openFiles({named}, false, false));
    ASSERT_TRUE(doc.addObj(model("extra.stl")));
    MessageBoxAnswers boxes;
    boxes.role = QMessageBox::DestructiveRole; // the save question: discard
    // True although nothing was loaded: the result does not tell whether the file could be read,
    // the message box does.
    EXPECT_TRUE(doc.openFiles({broken}, false, false));
    // The first box is the save question, the second the error.
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts[1].startsWith(QString(c.message).arg(broken))) << boxes.texts[1].toStdString();
    EXPECT_EQ(names(), QStringList({"part", "extra"}));
    EXPECT_EQ(doc.fileOps.fileName, named);
    // Only the added model is a step, as opening a project starts with an empty undo list.
    EXPECT_EQ(doc.fileOps.undoList.size(), 1);
    EXPECT_EQ(doc.fileOps.changeCount, 1);
    doc.undo(); // the steps still lead back to the project as opened
    EXPECT_EQ(names(), QStringList({"part"}));
}

const BrokenCase kBroken[] = {
    {"ForeignBytes", -1, "Cannot open the project \"%1\": "},
    {"Truncated", 60, "Cannot open the project \"%1\": "},
    {"Empty", 0, "The project file \"%1\" is empty."},
};
// The name becomes part of the test's name, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Document, BrokenProjectFile, ::testing::ValuesIn(kBroken),
    [](const ::testing::TestParamInfo<BrokenCase>& i) { return std::string(i.param.name); });

TEST_F(DocumentPart, AModelListWithAMissingFileAddsNothingAndKeepsTheSelection)
{
    ASSERT_TRUE(doc.addObj(model("kept.stl")));
    MessageBoxAnswers boxes;
    // The good file comes first on purpose: it must not stay in the scene when the second one
    // fails.
    EXPECT_TRUE(doc.openFiles({model("good.stl"), path("missing.stl")}, false, false));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("missing.stl")) << boxes.texts[0].toStdString();
    EXPECT_EQ(names(), QStringList({"kept"}));
    EXPECT_TRUE(project.objects[0].selected);
    EXPECT_EQ(doc.fileOps.undoList.size(), 1);
}

// ---- Drag and drop ----

TEST_F(DocumentPart, DraggedModelsEnterAsOneStepAndLeavingTakesThemOut)
{
    doc.window.dualHead = [] { return true; };
    EXPECT_TRUE(dragEnter({model("a.stl"), model("b.stl"), model("c.stl")}));
    EXPECT_TRUE(doc.dragAndDropMode);
    ASSERT_EQ(project.objects.size(), 3);
    QList<int> heads;
    for (const Obj& o : project.objects)
        heads << o.toolHead;
    // With two heads the models take them in turn, so the third is back on head 0.
    EXPECT_EQ(heads, QList<int>({0, 1, 0}));
    EXPECT_EQ(doc.fileOps.undoList.size(), 1);

    QDragLeaveEvent leave;
    doc.dragLeave(&leave);
    EXPECT_TRUE(project.objects.isEmpty());
    // Taking the models out does not bring the count back to 0, and the undo below must not bring
    // them back either.
    EXPECT_NE(doc.fileOps.changeCount, 0); // the scene is marked modified
    doc.undo();
    EXPECT_TRUE(project.objects.isEmpty());
}

TEST_F(DocumentPart, ADroppedProfileWaitsForTheDropAndTouchesNoScene)
{
    const QString profile = path("fine.zvsp");
    fileWrite(profile, "{}");
    EXPECT_TRUE(dragEnter({profile}));
    // Unlike models, which enter the scene while still being dragged, a profile is only accepted
    // here; the import starts with the drop.
    EXPECT_FALSE(doc.dragAndDropMode);
    EXPECT_TRUE(imported.isEmpty());
    EXPECT_TRUE(drop());
    EXPECT_EQ(imported, QStringList({profile}));
    EXPECT_TRUE(project.objects.isEmpty());
}

// ---- The start's scene ----

TEST_F(DocumentPart, AModelArgumentStartsUnmodifiedWithNothingToUndo)
{
    doc.openInitialProject(model("start.stl"));
    EXPECT_EQ(names(), QStringList({"start"}));
    // The same model added with addObj() would count as a change and leave an undo step.
    EXPECT_EQ(doc.fileOps.changeCount, 0);
    EXPECT_TRUE(doc.fileOps.undoList.isEmpty());
}

TEST_F(DocumentPart, TheLastUnnamedSceneReturnsWithoutAName)
{
    Project last;
    last.addObj(model("left.stl"), false, false);
    // Put where SetUp() cleared the file, so the document finds exactly this scene.
    fileWrite(appDataPath() + "_lastUnsavedProject.zvprj", last.saveToStr(false));
    doc.openInitialProject(QString());
    EXPECT_EQ(names(), QStringList({"left"}));
    // With no name the next save asks for one, instead of writing over the file the scene was read
    // from.
    EXPECT_TRUE(doc.fileOps.fileName.isEmpty());
    EXPECT_EQ(doc.fileOps.changeCount, 0);
}

// ---- Export ----

TEST_F(DocumentPart, AnEmptySceneHasNothingToExport)
{
    MessageBoxAnswers boxes;
    FileDialogAnswers dialogs;
    EXPECT_FALSE(doc.exportSelected());
    EXPECT_FALSE(doc.exportSelectedDxf());
    EXPECT_EQ(boxes.texts, QStringList({"Nothing to export.", "Nothing to export."}));
    // The message comes before any file dialog is opened.
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(DocumentPart, TheSelectedObjectIsExportedUnderItsName)
{
    ASSERT_TRUE(doc.addObj(model("a.stl")));
    // Added last, so this is the selected one; its size of 40 tells it from a, which has 20.
    ASSERT_TRUE(doc.addObj(model("b.stl", 40)));
    FileDialogAnswers dialogs;
    dialogs.files = QStringList {path("out.stl")};
    ASSERT_TRUE(doc.exportSelected());
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked[0].folder.endsWith("/b")) << dialogs.asked[0].folder.toStdString();
    Project back;
    back.addObj(path("out.stl"), false, false);
    ASSERT_EQ(back.objects.size(), 1);
    // A difference of two edges, so it holds wherever the import places the object.
    EXPECT_EQ(back.objects[0].worldBB().max.y - back.objects[0].worldBB().min.y, 40.0f);
}

} // namespace
