// The main window's G-code screen where it needs the window: the work-area message of a job sliced for the
// printer the options hand over, "showline " from another process, the options' printer taken over, the
// question before edited G-code is replaced, the save question painted over a long G-code, and the question
// before G-code that leaves the bed is saved or handed to the printer host.
// The screen's own behaviour is tested without the window in parts/test_slicescreen.cpp.

#include "common/checksum.h"
#include "common/filedialogs.h"
#include "common/ipc.h"
#include "savedialog.h"
#include "slicer/app/FileTypes.h"
#include "slicer/commands/BtnSys.h"
#include "slicingwindow.h"
#include "tests/bedjobs.h"
#include "tests/testchild.h"
#include "tests/testutil.h"

#include <QFile>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

namespace {

class GCodeView : public SlicingWindow
{
protected:
    // A left click at the centre of the named on-screen button of the screen, sent to the window as the window
    // system would.
    static void clickOnScreenButton(FrmMain& w, int screen, const QString& name)
    {
        Btn* button = nullptr;
        for (BtnGrp* g : w.btnSys.grps)
            for (Btn* b : g->btns)
                if (g->screen == screen && b->name == name)
                    button = b;
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isActive()) << name.toStdString();
        QWidget* view = w.view()->paintBox;
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, view->mapTo(&w, button->rect().center()));
    }
    // Once the tick has written the title: whether it marks the G-code as unsaved ("*") as expected.
    ::testing::AssertionResult titleMarksUnsaved(bool unsaved) const
    {
        if (waitUntil([&] { return window->windowTitle().endsWith("*") == unsaved; }, 5000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the title reads " << window->windowTitle().toStdString();
    }
};

// ---- The work-area message ----

// A sliced scene against the printer it was sliced for: the shipped printers' sizes and X offsets, the
// second head, raft, skirt and brim. The printer's start and end blocks home the head beside the bed.
struct SlicedCase
{
    const char* name;
    int width, height, depth;
    float xOfs, yOfs;
    int headOffset; // 0: one head
    int head; // of the object
    bool raft, skirt, brim;
    float shift; // mm the scene is moved along x from the bed's centre
    bool told;
};

class SlicedWorkArea : public GCodeView, public ::testing::WithParamInterface<SlicedCase>
{
};

TEST_P(SlicedWorkArea, OnlyAScenePrintedBesideTheBedIsReported)
{
    const SlicedCase& c = GetParam();
    FrmMain& w = open();
    PrinterPreset printer = defaultPrinterPreset();
    printer.width = float(c.width);
    printer.height = float(c.height);
    printer.depth = float(c.depth);
    printer.setOrigin(0, 0, 0, 0, c.xOfs, c.yOfs);
    printer.dualExtruder = c.headOffset != 0;
    printer.headOffsetX = float(c.headOffset);
    // Taken over as the options dialog hands it over, with the parking places that follow the printer.
    w.options.setPrinterPreset(printer);
    w.options.execHook = [](FrmOptions& o) { o.accept(); };
    w.showOptions();
    ASSERT_EQ(w.currentPrinterPreset().xOfs, c.xOfs);
    addBox("cube", 20, 20);
    Obj& cube = w.project.objects.first();
    cube.toolHead = c.head;
    cube.matrix.e[12] += c.shift;
    SlicerParams& p = currentParams();
    p.RaftEnable = c.raft;
    if (c.raft && p.RaftConfig.isEmpty())
        p.RaftConfig = "Type;LayerHeight\n5;0.3\n0;0.25\n-1;0.2\n1;0.3\n";
    p.SkirtEnable = c.skirt;
    p.BrimEnable = c.brim;
    ScriptedBoxes boxes;
    w.sliceBackground();
    ASSERT_GT(w.gcodeDrawer()->layerCount(), 50) << "the cube was sliced";
    EXPECT_EQ(boxes.texts, c.told ? QStringList {"The generated GCode is outside the work area"} : QStringList {});
    if (!c.told) {
        QTest::qWait(1200); // the slide to the G-code screen ends
        saveScreen(QString("no_notice_") + c.name);
    }
}

const SlicedCase kSlicedCases[] = {
    // name, width, height, depth, X and Y offset, head offset, head, raft, skirt, brim, shift, told
    {"Orvex", 250, 200, 200, 5, 0, 0, 0, false, true, false, 0, false},
    {"OrvexWithoutOffset", 250, 200, 200, 0, 0, 0, 0, false, true, false, 0, false},
    {"OrvexRaftBrimNoSkirt", 250, 200, 200, 5, 0, 0, 0, true, false, true, 0, false},
    {"OrvexGrand", 300, 440, 200, 12.5f, 0, 0, 0, false, true, false, 0, false},
    {"OrvexVantaFirstHead", 374, 250, 250, 8, 0, 52, 0, false, true, false, 0, false},
    {"OrvexVantaSecondHead", 374, 250, 250, 8, 0, 52, 1, true, true, true, 0, false},
    {"NegativeOffsets", 250, 200, 200, -20, -10, 0, 0, false, true, false, 0, false},
    {"MovedOffTheBed", 250, 200, 200, 5, 0, 0, 0, false, true, false, 400, true},
    {"VantaMovedOffTheBed", 374, 250, 250, 8, 0, 52, 1, false, true, false, 400, true},
};
INSTANTIATE_TEST_SUITE_P(Table, SlicedWorkArea, ::testing::ValuesIn(kSlicedCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- "showline " from another process ----

TEST(ChildRole, DISABLED_SendLocalMessage)
{
    testchild::adoptParentFolders();
    EXPECT_TRUE(ipc_sendMessage(qEnvironmentVariable("ZV_SERVER"), qgetenv("ZV_MESSAGE")));
}

TEST_F(GCodeView, ShowlineOfTheShownFileSetsLayerThenLineWithoutReload)
{
    const QString server = "zvshowline" + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(ipc_startServer(server));
    FrmMain& w = open();
    const QString path = writeGCode("shown.gcode", 6);
    ASSERT_TRUE(w.loadGCode(path, true, -1));
    const qint64 loadedBytes = w.gcodeDrawer()->document().totalBytes;
    fileWrite(path, fileRead(path) + "G1 Z9\nG1 X1 Y1 E99\n"); // a reload would show these
    int first = 0, last = 0;
    ASSERT_TRUE(w.gcodeDrawer()->layerLineRange(2, first, last));
    const int line = first + 1; // not the layer's last line, which a layer change would select
    ASSERT_LT(line, last);
    w.ui->seGCodeLayer->setValue(5);
    ASSERT_TRUE(testchild::run(
        "SendLocalMessage", {"ZV_SERVER=" + server, "ZV_MESSAGE=showline " + QString::number(line) + "\t" + path}));
    EXPECT_TRUE(waitUntil([&] { return w.ui->seGCodeLine->value() == line; }, 20000));
    EXPECT_EQ(w.ui->seGCodeLayer->value(), 2);
    EXPECT_EQ(w.gcodeDrawer()->document().totalBytes, loadedBytes);
    saveScreen("showline");
    ipc_stopServer();
}

// ---- Edited G-code before it is replaced ----

// SliceKey: the slice key; SliceDialog: the slicing dialog's "Slice" (the easy dialog, used last); ClearButton and
// ClearKey: "Clear GCode" by its on-screen button and by its key; Showline: another program asks to show a line of
// another file; AutoTestKey: the developers' automatic slicing test, whose run slices case after case.
enum class Replace {
    OpenDialog,
    OpenMessage,
    Quit,
    SliceKey,
    SliceDialog,
    ClearButton,
    ClearKey,
    Showline,
    AutoTestKey
};

struct EditedCase
{
    const char* name;
    bool edited; // a pause inserted after slicing (or loading)
    Replace by;
    const char* answer; // the button clicked in the question
    bool replaced; // the other G-code shown, or the window closed
    bool loaded = false; // the G-code was opened from a file, not sliced
};

class EditedGCode : public GCodeView, public ::testing::WithParamInterface<EditedCase>
{
};

// The title marks the G-code as unsaved ("*") whenever the program would ask before replacing it, also when it came
// from a file.
TEST_P(EditedGCode, IsReplacedOnlyAfterTheQuestion)
{
    const EditedCase& c = GetParam();
    FrmMain& w = open();
    addBox("cube", 10, 2);
    w.sliceBackground();
    ASSERT_GT(w.gcodeDrawer()->layerCount(), 5);
    // The user clicks what the screen shows after the job: its end is drawn first.
    QTRY_VERIFY(!w.sliceScreen.droppingJobInput());
    if (c.loaded) {
        // G-code the slicer wrote earlier, opened from its file.
        const QString part = dir.path() + "/part.gcode";
        QString error;
        ASSERT_TRUE(w.gcodeDrawer()->document().save(part, &error)) << error.toStdString();
        ASSERT_TRUE(w.loadGCode(part, true, -1));
        EXPECT_TRUE(waitUntil([&] { return w.windowTitle() == sProgramTitle() + " GCode:[" + part + "]"; }, 5000))
            << w.windowTitle().toStdString();
    }
    if (c.edited) {
        w.ui->seGCodeLayer->setValue(3);
        w.findChild<QLineEdit*>("editPauseText")->setText("swap");
        QTest::mouseClick(w.findChild<QPushButton*>("btnEditPause"), Qt::LeftButton);
        ASSERT_TRUE(w.sliceScreen.gcodeEdited);
    }
    w.fileOps.changeCount = 0; // only the G-code is unsaved
    EXPECT_TRUE(titleMarksUnsaved(c.edited || !c.loaded));
    saveScreen(QString("edited_gcode_before_") + c.name);
    const QString shown = label();
    const QString other = writeGCode("other.gcode", 4);
    const bool clearing = c.by == Replace::ClearButton || c.by == Replace::ClearKey;
    const QString replacement = clearing ? QString("Empty GCode ") : other;
    const QString server = "zvedited" + QString::number(QCoreApplication::applicationPid());
    if (c.by == Replace::Showline) {
        ASSERT_TRUE(ipc_startServer(server));
    }
    const QString saved = dir.path() + "/saved.gcode";
    setFileDialogRunner([&](const FileDialogRequest& r) {
        if (c.by == Replace::AutoTestKey && r.kind != FileDialogRequest::SaveFile)
            return QStringList(); // the case list's dialog, cancelled: no run starts here
        return QStringList {r.kind == FileDialogRequest::SaveFile ? saved : other};
    });
    ScriptedBoxes boxes(QStringList {c.answer});
    const bool slicing = c.by == Replace::SliceKey || c.by == Replace::SliceDialog;
    // The question comes before the job starts.
    const int slices = w.sessionStats.slices.count;
    bool jobAtTheQuestion = true;
    boxes.seen = [&] { jobAtTheQuestion = w.isJobRunning() || w.sessionStats.slices.count != slices; };
    DialogDriver dialogs;
    dialogs.steps = QStringList {"bSlice"};
    w.frmSlicerIsSimple = true;
    // No window manager on the test server: the activation the keys need is the application's own.
    QApplication::setActiveWindow(&w);
    switch (c.by) {
    case Replace::OpenDialog:
        QTest::keyClick(w.view()->paintBox, Qt::Key_G, Qt::ControlModifier);
        break;
    case Replace::OpenMessage:
        w.document.openOneFile(other);
        break;
    case Replace::Quit:
        QTest::keyClick(w.view()->paintBox, Qt::Key_Q, Qt::ControlModifier);
        break;
    case Replace::SliceKey:
        QTest::keyClick(w.view()->paintBox, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    case Replace::SliceDialog:
        QTest::keyClick(w.view()->paintBox, Qt::Key_L, Qt::ControlModifier);
        break;
    case Replace::ClearButton:
        clickOnScreenButton(w, 2, "Clear GCode");
        break;
    case Replace::ClearKey:
        QTest::keyClick(w.view()->paintBox, Qt::Key_Escape, Qt::ControlModifier);
        break;
    case Replace::Showline:
        ASSERT_TRUE(testchild::run("SendLocalMessage", {"ZV_SERVER=" + server, "ZV_MESSAGE=showline 5\t" + other}));
        break;
    case Replace::AutoTestKey: {
        FrmOptions diagnostic;
        w.setupKeys(diagnostic, {"zyvane", "-dultamek"});
        EXPECT_TRUE(diagnostic.processKeyCommands("Alt+Shift+T"));
        break;
    }
    }
    // The button and the message act from the window's own events.
    if (clearing || c.by == Replace::Showline) {
        EXPECT_TRUE(waitUntil([&] { return !boxes.texts.isEmpty() || label() != shown; }, 5000));
        QTest::qWait(100);
    }
    if (c.by == Replace::Showline)
        ipc_stopServer();
    setFileDialogRunner({});
    saveScreen(QString("edited_gcode_") + c.name);
    EXPECT_EQ(boxes.texts, c.edited ? QStringList {"The edited G-code has not been saved."} : QStringList {});
    if (c.by == Replace::Quit) {
        EXPECT_EQ(w.isVisible(), !c.replaced);
    } else if (slicing) {
        EXPECT_EQ(w.sessionStats.slices.count - slices, c.replaced ? 1 : 0);
        if (c.edited) {
            EXPECT_FALSE(jobAtTheQuestion);
        }
        EXPECT_EQ(dialogs.seen, c.by == Replace::SliceDialog ? QStringList {"FrmSlicerSimple"} : QStringList {});
        EXPECT_EQ(label(), c.replaced || QByteArray(c.answer) != "Yes" ? shown : saved);
    } else {
        EXPECT_EQ(label(), c.replaced ? replacement : shown);
    }
    if (clearing && c.replaced) {
        EXPECT_EQ(w.gcodeDrawer()->document().totalBytes, 0);
        EXPECT_FALSE(w.sliceScreen.gcodeEdited);
        EXPECT_TRUE(titleMarksUnsaved(false));
    }
    // A new job's G-code carries no pause of the edited one.
    if (slicing && c.replaced) {
        QString rest;
        EXPECT_LT(w.sliceScreen.gcodeEditor()->findCommand(0, "G197", &rest), 0);
        EXPECT_FALSE(w.sliceScreen.gcodeEdited);
    }
    // Kept, or saved with its pause before it went.
    if (!c.replaced) {
        QString rest;
        EXPECT_GE(w.sliceScreen.gcodeEditor()->findCommand(0, "G197", &rest), 0);
        EXPECT_TRUE(w.sliceScreen.gcodeEdited);
        EXPECT_TRUE(titleMarksUnsaved(true));
    }
    EXPECT_EQ(QFile::exists(saved), QByteArray(c.answer) == "Yes");
    if (QFile::exists(saved)) {
        EXPECT_TRUE(fileRead(saved).contains("G197 \"swap\""));
    }
}

const EditedCase kEditedCases[] = {
    // name, edited, by, answer, replaced
    {"OpenDialogCancelKeepsTheEdits", true, Replace::OpenDialog, "Cancel", false},
    {"OpenDialogDiscardLoadsTheFile", true, Replace::OpenDialog, "Discard", true},
    {"OpenDialogYesSavesThenLoads", true, Replace::OpenDialog, "Yes", true},
    {"OpenMessageCancelKeepsTheEdits", true, Replace::OpenMessage, "Cancel", false},
    {"QuitCancelKeepsTheWindow", true, Replace::Quit, "Cancel", false},
    {"QuitDiscardCloses", true, Replace::Quit, "Discard", true},
    {"QuitYesSavesAndCloses", true, Replace::Quit, "Yes", true},
    // A slice not edited is made again from the project: nothing is asked.
    {"UneditedIsReplacedWithoutAQuestion", false, Replace::OpenDialog, "", true},
    {"UneditedQuitsWithoutAQuestion", false, Replace::Quit, "", true},
    // Slicing again asks as loading does; Cancel starts no job.
    {"SliceKeyCancelKeepsTheEdits", true, Replace::SliceKey, "Cancel", false},
    {"SliceKeyDiscardSlicesWithoutThePause", true, Replace::SliceKey, "Discard", true},
    {"SliceKeyYesSavesThenSlices", true, Replace::SliceKey, "Yes", true},
    {"SliceDialogCancelKeepsTheEdits", true, Replace::SliceDialog, "Cancel", false},
    {"UneditedSlicesWithoutAQuestion", false, Replace::SliceKey, "", true},
    // A G-code opened from a file and given a pause is asked about as a job's.
    {"LoadedOpenDialogCancelKeepsTheEdits", true, Replace::OpenDialog, "Cancel", false, true},
    {"LoadedOpenDialogYesSavesThenLoads", true, Replace::OpenDialog, "Yes", true, true},
    {"LoadedQuitCancelKeepsTheWindow", true, Replace::Quit, "Cancel", false, true},
    {"LoadedUneditedIsReplacedWithoutAQuestion", false, Replace::OpenDialog, "", true, true},
    // "Clear GCode" asks as loading does, by its button and by its key.
    {"ClearButtonCancelKeepsTheEdits", true, Replace::ClearButton, "Cancel", false},
    {"ClearButtonDiscardEmptiesTheScreen", true, Replace::ClearButton, "Discard", true},
    {"ClearKeyCancelKeepsTheEdits", true, Replace::ClearKey, "Cancel", false},
    {"ClearKeyYesSavesThenEmpties", true, Replace::ClearKey, "Yes", true},
    {"UneditedIsClearedWithoutAQuestion", false, Replace::ClearButton, "", true},
    {"LoadedClearButtonCancelKeepsTheEdits", true, Replace::ClearButton, "Cancel", false, true},
    {"LoadedClearKeyDiscardEmptiesTheScreen", true, Replace::ClearKey, "Discard", true, true},
    // Another file's line asked for by another program replaces the G-code shown: asked as loading.
    {"ShowlineCancelKeepsTheEdits", true, Replace::Showline, "Cancel", false},
    {"ShowlineDiscardLoadsTheOtherFile", true, Replace::Showline, "Discard", true},
    {"LoadedUneditedShowlineLoadsWithoutAQuestion", false, Replace::Showline, "", true, true},
    // The automatic slicing test asks before its run replaces the G-code (its case list's dialog is cancelled).
    {"AutoTestKeyCancelKeepsTheEdits", true, Replace::AutoTestKey, "Cancel", false},
};
INSTANTIATE_TEST_SUITE_P(Table, EditedGCode, ::testing::ValuesIn(kEditedCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Closing with a G-code on screen ----

// Ctrl+Q with unsaved changes and a long G-code on screen: the question's box is painted before the view draws
// another frame (on a software renderer one frame of a long G-code holds the window for seconds).
TEST_F(GCodeView, TheUnsavedChangesBoxIsPaintedBeforeTheViewDrawsAgain)
{
    FrmMain& w = open();
    ASSERT_TRUE(w.loadGCode(writeGCode("long.gcode", 3000), true, -1));
    QTest::qWait(1500); // the slide to the G-code screen ends and the view comes to rest
    w.fileOps.changeCount = 1;
    int framesBeforeTheBox = -1;
    QImage box;
    FirstBoxPaint watch;
    const int framesAtTheKey = w.view()->framesDrawn;
    watch.seen = [&](QMessageBox* b) {
        framesBeforeTheBox = w.view()->framesDrawn - framesAtTheKey;
        QTimer::singleShot(0, b, [&, b] {
            box = b->grab().toImage();
            QTest::mouseClick(b->button(QMessageBox::Cancel), Qt::LeftButton);
        });
    };
    qApp->installEventFilter(&watch);
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.view()->paintBox, Qt::Key_Q, Qt::ControlModifier);
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(framesBeforeTheBox, 0) << "frames of the view drawn between the key and the box";
    ASSERT_FALSE(box.isNull());
    QDir().mkpath(TEST_SCREENS_DIR);
    box.save(QString(TEST_SCREENS_DIR) + "/slicing_unsaved_question_over_gcode.png");
    EXPECT_TRUE(w.isVisible()); // cancelled: the window stays
}

// ---- Options ----

TEST_F(GCodeView, AcceptedOptionsTakeThePrinterButKeepTheDualHeadMode)
{
    FrmMain& w = open();
    w.options.execHook = [](FrmOptions& o) { o.reject(); };
    PrinterPreset dual = defaultPrinterPreset();
    dual.dualExtruder = true;
    dual.dualMode = 3;
    w.options.setPrinterPreset(dual);
    const int modeBefore = w.currentPrinterPreset().dualMode;
    w.showOptions();
    EXPECT_TRUE(w.currentPrinterPreset().dualExtruder);
    EXPECT_EQ(w.currentPrinterPreset().dualMode, modeBefore);
    w.showDualMode();
    ASSERT_EQ(w.getEditMode(), emDual);
    w.options.setPrinterPreset(defaultPrinterPreset());
    w.showOptions();
    EXPECT_EQ(w.getEditMode(), emSelect);
    EXPECT_FALSE(w.currentPrinterPreset().dualExtruder);
}

// ---- Saving the G-code through the toolkit's dialog ----

// "Save GCode" with a name typed without its extension writes the name with the first of the options'
// extensions; a name with another type's extension gets it added. The title loses its "*" each time; a pause put
// into the saved G-code brings it back.
TEST_F(GCodeView, ATypedNameSavesTheGCodeUnderTheFirstExtension)
{
    FrmMain& w = open();
    addBox("cube", 10, 2);
    w.sliceBackground();
    ASSERT_GT(w.gcodeDrawer()->layerCount(), 5);
    const qint64 bytes = w.gcodeDrawer()->document().totalBytes;
    const QString first = w.options.gcodeExt(0);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(titleMarksUnsaved(true));
    SaveDialogSteps::startIn(dir.path());
    const QString base = dir.path() + "/walk6g";
    saveWithTypedName("slicing_save_gcode", "walk6g", [&] { w.clickSaveGCode(); });
    EXPECT_EQ(label(), base + first);
    EXPECT_EQ(fileRead(base + first).size(), bytes);
    EXPECT_FALSE(QFile::exists(base));
    EXPECT_TRUE(titleMarksUnsaved(false));
    saveScreen("gcode_saved_typed_name");

    w.ui->seGCodeLayer->setValue(3);
    QTest::mouseClick(w.findChild<QPushButton*>("btnEditPause"), Qt::LeftButton);
    ASSERT_TRUE(w.sliceScreen.gcodeEdited);
    EXPECT_EQ(label(), base + first);
    EXPECT_TRUE(titleMarksUnsaved(true));
    saveScreen("gcode_saved_then_paused");
    const qint64 paused = w.gcodeDrawer()->document().totalBytes;
    EXPECT_GT(paused, bytes);

    saveWithTypedName("slicing_save_gcode_foreign", "part.zvprj", [&] { w.clickSaveGCode(); });
    EXPECT_EQ(label(), dir.path() + "/part.zvprj" + first);
    EXPECT_EQ(fileRead(dir.path() + "/part.zvprj" + first).size(), paused);
    EXPECT_FALSE(QFile::exists(dir.path() + "/part.zvprj"));
    EXPECT_TRUE(titleMarksUnsaved(false));
}

// ---- G-code that leaves the bed, on its way out of the window ----

// The printer host's end of the hand-over, played on the host's own socket: each message that reaches it, decoded.
class PlayedHost
{
public:
    PlayedHost()
    {
        const QString path = ipc_serverPath("Pellund");
        QLocalServer::removeServer(path);
        listening = server.listen(path);
    }
    // What has come so far, after waiting (bounded) for at least n messages.
    QList<QByteArray> received(int n)
    {
        waitUntil(
            [&] {
                while (QLocalSocket* c = server.nextPendingConnection()) {
                    QByteArray hex = c->readAll();
                    while (c->state() == QLocalSocket::ConnectedState && c->waitForReadyRead(1000))
                        hex += c->readAll();
                    hex += c->readAll();
                    delete c;
                    messages << hexToBin(hex);
                }
                return messages.size() >= n;
            },
            n > 0 ? 20000 : 500);
        return messages;
    }

    bool listening = false;

private:
    QLocalServer server;
    QList<QByteArray> messages;
};

// The ways the user sends the G-code out of the window: the G-code screen's on-screen buttons and their keys.
enum class Out { SaveButton, SaveKey, PrintButton, PrintKey };

struct LeavingCase
{
    const char* name;
    Out by;
    bool offTheBed; // the cube placed past the bed's right edge
    bool silenced; // an earlier job's box had "Do not show this message again" ticked
    const char* answer; // to the question, a button or "Return" (its default); "": no question comes
};

class GCodeWayOut : public GCodeView
{
protected:
    void SetUp() override
    {
        GCodeView::SetUp();
        for (const QFileInfo& f : QDir(appDataPath()).entryInfoList({"temp_*.gco"}))
            QFile::remove(f.filePath());
    }
    static QStringList handOverFiles() { return QDir(appDataPath()).entryList({"temp_*.gco"}); }
    // The window open and active for the keys, its save dialogs in the test's folder.
    FrmMain& openActive()
    {
        FrmMain& w = open();
        QApplication::setActiveWindow(&w);
        SaveDialogSteps::startIn(dir.path());
        return w;
    }
    // A job as the user starts it, by its key, its boxes answered by the user's steps.
    void sliceByKey(FrmMain& w, SaveDialogSteps& user)
    {
        QTest::keyClick(w.view()->paintBox, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!w.sliceScreen.droppingJobInput(), 20000);
        EXPECT_TRUE(user.steps.isEmpty()) << user.steps.size() << " steps left";
    }
    // The G-code on screen sent out of the window by a button or key, the question (when answer is not "") answered
    // so. Cancel writes no file and sends the host nothing; otherwise the file written or handed over holds the
    // G-code shown. The words beneath the question's text back.
    QString sendOut(FrmMain& w, PlayedHost& host, const QString& name, Out by, const char* answer)
    {
        saveScreen("leaving_before_" + name);
        const QString labelBefore = label();
        const QByteArray shown = shownText(w);

        const bool saving = by == Out::SaveButton || by == Out::SaveKey;
        const bool asked = *answer != 0;
        const bool goesOn = !asked || QByteArray(answer).endsWith("anyway");
        const QString saved = dir.path() + "/out.gcode";
        SaveDialogSteps user("leaving_" + name);
        if (asked)
            user.answer(answer);
        if (saving && goesOn)
            user.type("out.gcode");
        // No window manager on the test server: the boxes closed gave the activation the keys need to none.
        QApplication::setActiveWindow(&w);
        switch (by) {
        case Out::SaveButton:
            clickOnScreenButton(w, 2, "Save GCode");
            break;
        case Out::SaveKey:
            QTest::keyClick(w.view()->paintBox, Qt::Key_F, Qt::ControlModifier);
            break;
        case Out::PrintButton:
            clickOnScreenButton(w, 2, "Start Pellund");
            break;
        case Out::PrintKey:
            QTest::keyClick(w.view()->paintBox, Qt::Key_P, Qt::ControlModifier);
            break;
        }
        // The on-screen buttons act from the window's own events.
        EXPECT_TRUE(waitUntil([&] { return user.steps.isEmpty() && !QApplication::activeModalWidget(); }, 20000));
        QStringList met;
        if (asked)
            met << "QMessageBox";
        if (saving && goesOn)
            met << "QFileDialog";
        EXPECT_EQ(user.seen, met);
        saveScreen("leaving_after_" + name);
        if (asked) {
            const QString question = saving ? "The GCode is outside the work area. Save it anyway?"
                                            : "The GCode is outside the work area. Print it anyway?";
            EXPECT_EQ(user.boxTexts, QStringList {question});
            EXPECT_EQ(user.boxDefaults, QStringList {"Cancel"});
        }
        if (saving) {
            EXPECT_EQ(QFile::exists(saved), goesOn);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), goesOn ? QStringList {"out.gcode"} : QStringList {});
            if (goesOn && QFile::exists(saved)) {
                EXPECT_TRUE(fileRead(saved) == shown) << fileRead(saved).size() << " bytes of " << shown.size();
            }
            EXPECT_EQ(label(), goesOn ? saved : labelBefore);
            EXPECT_EQ(w.sessionStats.gcodeSaves.count, goesOn ? 1 : 0);
            EXPECT_TRUE(host.received(0).isEmpty());
            return user.boxDetails.value(0);
        }
        const QString sent = appDataPath() + "temp_cube.gco";
        EXPECT_EQ(host.received(goesOn ? 2 : 0),
            goesOn ? (QList<QByteArray> {"focus", "open " + sent.toUtf8()}) : QList<QByteArray> {});
        EXPECT_EQ(handOverFiles(), goesOn ? QStringList {"temp_cube.gco"} : QStringList {});
        if (goesOn && QFile::exists(sent)) {
            EXPECT_TRUE(fileRead(sent) == shown) << fileRead(sent).size() << " bytes of " << shown.size();
        }
        EXPECT_EQ(w.sessionStats.prints.count, goesOn ? 1 : 0);
        EXPECT_EQ(label(), labelBefore);
        return user.boxDetails.value(0);
    }
};

class LeavingTheWindow : public GCodeWayOut, public ::testing::WithParamInterface<LeavingCase>
{
};

// After a job whose moves leave the bed the G-code stays on the screen, but Save GCode and Print (by their buttons
// and their keys) ask first with the words of the box after the job, Cancel the default: Cancel writes no file and
// sends the host nothing, also when that box was silenced; "... anyway" goes on as before. A job that fits goes out
// without a word.
TEST_P(LeavingTheWindow, AsksFirstWhenTheGCodeLeavesTheBed)
{
    const LeavingCase& c = GetParam();
    PlayedHost host;
    ASSERT_TRUE(host.listening);
    FrmMain& w = openActive();
    addBox("cube", 20, 2);
    // The cube's right side 10 mm beyond the right edge of the default printer's 250 mm bed.
    if (c.offTheBed)
        w.project.objects.first().matrix.e[12] += 125;
    const QString box = "The generated GCode is outside the work area";
    if (c.silenced) {
        SaveDialogSteps user(QString("leaving_silencing_") + c.name);
        user.answer("OK", true);
        sliceByKey(w, user);
        EXPECT_EQ(user.boxTexts, QStringList {box});
        ASSERT_TRUE(w.options.EditorDisableGCodeWarning());
    }
    {
        SaveDialogSteps user(QString("leaving_job_") + c.name);
        if (c.offTheBed && !c.silenced)
            user.answer("OK");
        sliceByKey(w, user);
        EXPECT_EQ(user.boxTexts, c.offTheBed && !c.silenced ? QStringList {box} : QStringList {});
    }
    ASSERT_TRUE(w.sliceScreen.hasWholeGCode());
    QTest::qWait(1200); // the slide to the G-code screen ends
    const QString words = sendOut(w, host, c.name, c.by, c.answer);
    if (*c.answer != 0) {
        EXPECT_TRUE(words.startsWith("The models lie off the bed: ")) << words.toStdString();
        EXPECT_TRUE(words.contains("beyond its right edge")) << words.toStdString();
    }
}

const LeavingCase kLeavingCases[] = {
    // name, by, off the bed, silenced, answer
    {"SaveButtonReturnTakesCancel", Out::SaveButton, true, false, "Return"},
    {"SaveButtonSilencedCancel", Out::SaveButton, true, true, "Cancel"},
    {"SaveKeyCancel", Out::SaveKey, true, false, "Cancel"},
    {"SaveKeySilencedReturnTakesCancel", Out::SaveKey, true, true, "Return"},
    {"SaveButtonSaveAnyway", Out::SaveButton, true, false, "Save anyway"},
    {"SaveKeySilencedSaveAnyway", Out::SaveKey, true, true, "Save anyway"},
    {"PrintButtonReturnTakesCancel", Out::PrintButton, true, false, "Return"},
    {"PrintButtonSilencedCancel", Out::PrintButton, true, true, "Cancel"},
    {"PrintKeyCancel", Out::PrintKey, true, false, "Cancel"},
    {"PrintKeySilencedReturnTakesCancel", Out::PrintKey, true, true, "Return"},
    {"PrintButtonPrintAnyway", Out::PrintButton, true, false, "Print anyway"},
    {"PrintKeySilencedPrintAnyway", Out::PrintKey, true, true, "Print anyway"},
    // A job that fits goes out without a question.
    {"FitsSaveButton", Out::SaveButton, false, false, ""},
    {"FitsSaveKey", Out::SaveKey, false, false, ""},
    {"FitsPrintButton", Out::PrintButton, false, false, ""},
    {"FitsPrintKey", Out::PrintKey, false, false, ""},
};
INSTANTIATE_TEST_SUITE_P(Table, LeavingTheWindow, ::testing::ValuesIn(kLeavingCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- G-code judged for the mode and printer it was sliced for ----

// What the user changes in the window between the job and the way out, without slicing again.
enum class Since { DualModeChosen, BackupModeChosen, OneHeadOrvexChosen };

struct SinceSlicingCase
{
    const char* name;
    int slicedMode; // of the two-head Vanta when the 15 mm cube was sliced
    float x; // world x of the cube's centre: -170 lies at G-code X 25, where head 2 (from X 52) cannot reach
    Since since;
    Out by;
    const char* answer; // to the question; "": no question comes
    const char* words; // beneath the question's text
};

class SlicedForItsMode : public GCodeWayOut, public ::testing::WithParamInterface<SinceSlicingCase>
{
};

// The question before Save GCode and Print judges the G-code on screen as it was sliced: for the printer and the
// dual-head mode of its job (its moves and its M9006 line were made for them), whatever mode the window shows now;
// and also on the printer chosen since.
TEST_P(SlicedForItsMode, AsksWhatItsJobWouldHaveAsked)
{
    const SinceSlicingCase& c = GetParam();
    PlayedHost host;
    ASSERT_TRUE(host.listening);
    FrmMain& w = openActive();
    w.options.setPrinterPreset(vantaPrinter());
    w.options.execHook = [](FrmOptions& o) { o.accept(); };
    w.showOptions();
    w.ui->cbDualMode->setCurrentIndex(c.slicedMode);
    ASSERT_EQ(w.currentPrinterPreset().dualMode, c.slicedMode);
    ASSERT_TRUE(w.currentPrinterPreset().dualExtruder);
    addBox("cube", 15, 2);
    Obj& cube = w.project.objects.first();
    cube.matrix.e[12] = c.x;
    const QString box = "The generated GCode is outside the work area";
    const bool boxAfterJob = c.slicedMode == PrinterPreset::BackupMode && c.x < -143;
    {
        SaveDialogSteps user(QString("sliced_for_job_") + c.name);
        if (boxAfterJob)
            user.answer("OK");
        sliceByKey(w, user);
        EXPECT_EQ(user.boxTexts, boxAfterJob ? QStringList {box} : QStringList {});
    }
    ASSERT_TRUE(w.sliceScreen.hasWholeGCode());
    switch (c.since) {
    case Since::DualModeChosen:
        w.ui->cbDualMode->setCurrentIndex(PrinterPreset::DualExtruderMode);
        break;
    case Since::BackupModeChosen:
        w.ui->cbDualMode->setCurrentIndex(PrinterPreset::BackupMode);
        break;
    case Since::OneHeadOrvexChosen:
        w.options.setPrinterPreset(defaultPrinterPreset());
        w.showOptions();
        ASSERT_FALSE(w.currentPrinterPreset().dualExtruder);
        break;
    }
    QTest::qWait(1200); // the slide to the G-code screen ends
    const QString words = sendOut(w, host, QString("sliced_for_") + c.name, c.by, c.answer);
    if (*c.answer != 0) {
        EXPECT_TRUE(words.contains(c.words)) << words.toStdString();
    }
}

const SinceSlicingCase kSinceSlicingCases[] = {
    // name, mode sliced in, x, what changed since, by, answer, words
    {"BackupBeyondHeadTwoDualChosenSaveButtonCancel", PrinterPreset::BackupMode, -170, Since::DualModeChosen,
        Out::SaveButton, "Cancel", "beyond its left edge"},
    {"BackupBeyondHeadTwoDualChosenSaveKeyReturnTakesCancel", PrinterPreset::BackupMode, -170, Since::DualModeChosen,
        Out::SaveKey, "Return", "beyond its left edge"},
    {"BackupBeyondHeadTwoDualChosenPrintButtonCancel", PrinterPreset::BackupMode, -170, Since::DualModeChosen,
        Out::PrintButton, "Cancel", "beyond its left edge"},
    {"BackupBeyondHeadTwoDualChosenPrintKeyCancel", PrinterPreset::BackupMode, -170, Since::DualModeChosen,
        Out::PrintKey, "Cancel", "beyond its left edge"},
    {"BackupBeyondHeadTwoDualChosenPrintKeyPrintAnyway", PrinterPreset::BackupMode, -170, Since::DualModeChosen,
        Out::PrintKey, "Print anyway", ""},
    // Sliced in Dual Extruder Mode, where head 1 alone prints the cube: Backup Mode chosen since does not make the
    // file's moves any less printable.
    {"DualAtTheFarLeftBackupChosenSaveKey", PrinterPreset::DualExtruderMode, -170, Since::BackupModeChosen,
        Out::SaveKey, "", ""},
    {"DualAtTheFarLeftBackupChosenPrintButton", PrinterPreset::DualExtruderMode, -170, Since::BackupModeChosen,
        Out::PrintButton, "", ""},
    // The cube at G-code X 315 fits the Vanta; the 250 mm Orvex chosen since ends at X 255.
    {"DualFitsOrvexChosenSaveButtonCancel", PrinterPreset::DualExtruderMode, 120, Since::OneHeadOrvexChosen,
        Out::SaveButton, "Cancel", "beyond its right edge"},
    {"DualFitsOrvexChosenPrintKeyCancel", PrinterPreset::DualExtruderMode, 120, Since::OneHeadOrvexChosen,
        Out::PrintKey, "Cancel", "beyond its right edge"},
};
INSTANTIATE_TEST_SUITE_P(Table, SlicedForItsMode, ::testing::ValuesIn(kSinceSlicingCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
