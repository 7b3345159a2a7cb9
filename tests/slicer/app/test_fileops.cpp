// The document: counting changes, the undo and redo lists, the save question, and the failures that must
// leave it as it was. The receiver of fileOp is a real project serialised the way the main window does it.

#include "answers.h"
#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "slicer/app/FileOps.h"
#include "slicer/model/Project.h"
#include "slicer/model/SimpleGeometry.h"
#include "tests/testutil.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A project and its document, wired as the main window wires them.
struct Document
{
    Project project;
    QStringList saveAsked; // suggestions given to the save-as callback
    QString saveAnswer; // what it answers
    FileOps ops {[] { return QString(); },
        [this](const QString& suggestion) {
            saveAsked << suggestion;
            return saveAnswer;
        }};
    Document()
    {
        QObject::connect(&ops, &FileOps::fileOp, [this](FileOpEnum op) { answerFileOp(project, ops.content, op); });
    }
    // One edit: a box more in the scene, recorded.
    void change()
    {
        const float x = 30.0f * project.objects.size();
        Faces mesh = SimpleGeometry::box(TarnAABBox3 {V3f(x, 0, 0), V3f(x + 20, 20, 20)});
        mesh.crc = mesh.calcCrc();
        project.addObj(mesh, "box", false);
        ops.chg("add");
    }
};

struct StepsCase
{
    const char* name;
    const char* steps; // c change, u undo, r redo, s save
    int changeCount;
    int undoCount, redoCount;
    int objects;
};

class Steps : public ::testing::TestWithParam<StepsCase>
{
};

TEST_P(Steps, CountAndListsFollowTheSteps)
{
    const StepsCase& c = GetParam();
    QTemporaryDir dir;
    Document doc;
    MessageBoxAnswers boxes;
    for (const char* p = c.steps; *p; ++p) {
        switch (*p) {
        case 'c':
            doc.change();
            break;
        case 'u':
            doc.ops.undo();
            break;
        case 'r':
            doc.ops.redo();
            break;
        case 's':
            ASSERT_TRUE(doc.ops.save(dir.path() + "/doc.zvprj"));
            break;
        }
    }
    EXPECT_EQ(doc.ops.changeCount, c.changeCount);
    EXPECT_EQ(doc.ops.undoList.size(), c.undoCount);
    EXPECT_EQ(doc.ops.redoList.size(), c.redoCount);
    EXPECT_EQ(doc.project.objects.size(), c.objects);
    // Closing asks only while the count is not 0.
    EXPECT_EQ(doc.ops.canCloseApp(), c.changeCount == 0 ? socDiscard : socCancel);
    EXPECT_EQ(boxes.texts.size(), c.changeCount == 0 ? 0 : 1);
    EXPECT_TRUE(boxes.texts.isEmpty() || boxes.texts.first() == "The project has been modified.");
}

const StepsCase kStepsCases[] = {
    // A change undone is no change: closing asks nothing.
    {"ChangeUndo", "cu", 0, 0, 1, 0},
    // Undo past a save, then change: the saved state is out of reach and the count stays negative.
    {"ChangeSaveUndoChange", "csuc", -1, 1, 0, 1},
    {"ChangeSaveUndoChangeUndo", "csucu", -2, 0, 1, 0},
    {"ChangeSaveUndoChangeUndoRedo", "csucur", -1, 1, 0, 1},
    // Empty lists: nothing changes, the count included.
    {"UndoOnEmptyList", "u", 0, 0, 0, 0},
    {"RedoOnEmptyList", "cr", 1, 1, 0, 1},
    // A change after an undo empties the redo list.
    {"ChangeAfterUndo", "ccuc", 2, 2, 0, 2},
    {"RedoAfterTwoUndos", "ccuur", 1, 1, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(FileOps, Steps, ::testing::ValuesIn(kStepsCases),
    [](const ::testing::TestParamInfo<StepsCase>& info) { return caseName(info.param.name); });

TEST(FileOpsQuestion, NewAsksOnlyAfterAChangeInOneWordingNamedOrNot)
{
    Document doc;
    MessageBoxAnswers boxes;
    EXPECT_TRUE(doc.ops.clickNew()); // a fresh document: nothing asked, nothing done
    EXPECT_TRUE(boxes.texts.isEmpty());
    doc.change();
    boxes.role = QMessageBox::RejectRole;
    EXPECT_FALSE(doc.ops.clickNew());
    EXPECT_EQ(doc.project.objects.size(), 1);
    doc.ops.fileName = "/somewhere/named.zvprj";
    EXPECT_FALSE(doc.ops.clickNew());
    // The same box whether the scene has a file or not: "Discard", not "Close" for an unnamed one.
    EXPECT_EQ(boxes.discardLabels, (QStringList {"Discard", "Discard"}));
    EXPECT_EQ(boxes.texts, (QStringList {"The project has been modified.", "The project has been modified."}));
    // new_(false) replaces the modified scene without asking.
    EXPECT_TRUE(doc.ops.new_(false));
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(doc.project.objects.isEmpty());
    EXPECT_TRUE(doc.ops.fileName.isEmpty());
    EXPECT_TRUE(doc.ops.isNew);
}

TEST(FileOpsQuestion, SaveForAnUnnamedSceneWithTheDialogCancelledAbandonsTheNew)
{
    Document doc;
    MessageBoxAnswers boxes;
    boxes.role = QMessageBox::AcceptRole; // "Yes"
    doc.change();
    EXPECT_EQ(doc.ops.trySaveBeforeNewOrOpen(), socCancel);
    EXPECT_EQ(doc.saveAsked, QStringList {QString()});
    EXPECT_FALSE(doc.ops.clickNew());
    EXPECT_EQ(doc.project.objects.size(), 1);
    EXPECT_EQ(doc.ops.changeCount, 1);
}

TEST(FileOpsStats, TellsListsCountAndName)
{
    Document doc;
    doc.change();
    doc.change();
    doc.ops.undo();
    doc.ops.fileName = "a.zvprj";
    EXPECT_EQ(doc.ops.stats(),
        QString("undoCnt:1 redoCnt:1 isChanged:1 isNew:0 undoSize:%1 savedCnt:1 fileName:a.zvprj")
            .arg(doc.ops.undoSize()));
    EXPECT_EQ(doc.ops.undoSize(), doc.ops.undoList.first().snapshot.size());
}

// ---- Failures: a message, the document as it was ----

struct OpenFailureCase
{
    const char* name;
    const char* file; // "" for a file that does not exist
    QByteArray (*content)(const QByteArray& good);
};

class OpenFailure : public ::testing::TestWithParam<OpenFailureCase>
{
};

TEST_P(OpenFailure, KeepsSceneNameAndLists)
{
    const OpenFailureCase& c = GetParam();
    QTemporaryDir dir;
    Document doc;
    MessageBoxAnswers boxes;
    doc.change();
    doc.change();
    doc.ops.undo();
    const QString named = dir.path() + "/current.zvprj";
    doc.ops.fileName = named;
    const QByteArray scene = doc.project.saveToStr(false);
    const QString path = dir.path() + "/" + c.file;
    if (c.content)
        fileWrite(path, c.content(scene));
    boxes.role = QMessageBox::DestructiveRole; // discard the change at the question

    EXPECT_FALSE(doc.ops.open(path, true));
    ASSERT_EQ(boxes.texts.size(), 2); // the question, then the error
    EXPECT_FALSE(boxes.texts.last().isEmpty());
    EXPECT_EQ(doc.project.saveToStr(false), scene);
    EXPECT_EQ(doc.ops.fileName, named);
    EXPECT_EQ(doc.ops.undoList.size(), 1);
    EXPECT_EQ(doc.ops.redoList.size(), 1);
    EXPECT_EQ(doc.ops.changeCount, 1);
    // The next save writes the scene that is shown, not over the file that failed.
    EXPECT_TRUE(doc.ops.save(doc.ops.fileName));
    EXPECT_EQ(fileRead(named), scene);
}

const OpenFailureCase kOpenFailureCases[] = {
    {"MissingFile", "gone.zvprj", nullptr},
    // Not a project at all: its first word is no project signature.
    {"BadSignature", "bad.zvprj", [](const QByteArray&) { return QByteArray("this is not a project file"); }},
    // A good project cut in the middle of its mesh.
    {"TruncatedProject", "cut.zvprj", [](const QByteArray& good) { return good.left(good.size() / 2); }},
    {"EmptyFile", "empty.zvprj", [](const QByteArray&) { return QByteArray(); }},
};

INSTANTIATE_TEST_SUITE_P(FileOps, OpenFailure, ::testing::ValuesIn(kOpenFailureCases),
    [](const ::testing::TestParamInfo<OpenFailureCase>& info) { return caseName(info.param.name); });

TEST(FileOpsOpen, AGoodFileTakesNameSnapshotAndEmptyLists)
{
    QTemporaryDir dir;
    Document source;
    source.change();
    const QString path = dir.path() + "/one.zvprj";
    ASSERT_TRUE(source.ops.save(path));

    Document doc;
    doc.change();
    doc.change();
    doc.ops.undo();
    EXPECT_TRUE(doc.ops.open(path, false));
    EXPECT_EQ(doc.ops.fileName, path);
    EXPECT_FALSE(doc.ops.isNew);
    EXPECT_EQ(doc.ops.changeCount, 0);
    EXPECT_TRUE(doc.ops.undoList.isEmpty());
    EXPECT_TRUE(doc.ops.redoList.isEmpty());
    EXPECT_EQ(doc.project.objects.size(), 1);
    doc.ops.undo(); // nothing to undo after an open
    EXPECT_EQ(doc.project.objects.size(), 1);
    EXPECT_EQ(doc.ops.snapshot, doc.project.saveToStr(true));
}

TEST(FileOpsSave, AFolderThatCannotBeWrittenKeepsCountNameAndOldFile)
{
    QTemporaryDir dir;
    Document doc;
    MessageBoxAnswers boxes;
    doc.change();
    doc.ops.fileName = dir.path() + "/kept.zvprj";
    fileWrite(dir.path() + "/notafolder", "plain file");
    // Root may write anywhere it has permission bits for; these two refuse even root.
    for (const QString& target : {QString("/proc/zv_cannot_write.zvprj"), dir.path() + "/notafolder/x.zvprj"}) {
        EXPECT_FALSE(doc.ops.save(target)) << target.toStdString();
        EXPECT_EQ(doc.ops.changeCount, 1);
        EXPECT_EQ(doc.ops.fileName, dir.path() + "/kept.zvprj");
        EXPECT_FALSE(QFile::exists(target));
    }
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts.first().startsWith("Could not save /proc/zv_cannot_write.zvprj"));
}

TEST(FileOpsUndo, ASnapshotTheSceneRefusesKeepsListsAndCount)
{
    Document doc;
    MessageBoxAnswers boxes;
    doc.change();
    doc.change();
    doc.ops.undoList.last().snapshot = "damaged";
    doc.ops.undo();
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(doc.ops.undoList.size(), 2);
    EXPECT_TRUE(doc.ops.redoList.isEmpty());
    EXPECT_EQ(doc.ops.changeCount, 2);
    EXPECT_EQ(doc.project.objects.size(), 2);
    doc.ops.undoList.removeLast();
    doc.ops.undo(); // the step below still works
    EXPECT_TRUE(doc.project.objects.isEmpty());
}

TEST(FileOpsCallbacks, MissingCallbacksAreInternalErrors)
{
    FileOps ops(nullptr, nullptr);
    EXPECT_EQ(thrownText([&] { ops.open(QString(), false); }), QString("FileOps::onLoad is nullptr"));
    EXPECT_EQ(thrownText([&] { ops.save(QString()); }), QString("FileOps::onSave is nullptr"));
    EXPECT_EQ(thrownText([&] { ops.clickSaveAs(); }), QString("FileOps::onSaveAs is nullptr"));
}

TEST(FileOpsHistory, NewestFirstWithoutRepeatsAtMostTwenty)
{
    FileOps ops(nullptr, nullptr);
    for (int i = 0; i < 25; ++i) {
        ops.fileName = QString("f%1").arg(i % 22);
        ops.updateHistory();
    }
    ASSERT_EQ(ops.history.size(), 20);
    EXPECT_EQ(ops.history.first(), QString("f2"));
    EXPECT_EQ(ops.history.count("f2"), 1);
}

} // namespace
