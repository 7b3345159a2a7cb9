// The main window's G-code screen: the layer depth, the head filter, the work-area message, "showline " from
// another process, saving G-code and handing it over to the printer host's local server.

#include "common/filedialogs.h"
#include "common/ipc.h"
#include "slicingwindow.h"
#include "tests/testchild.h"
#include "tests/testutil.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

class GCodeView : public SlicingWindow
{
};

// ---- Layer depth and head filter ----

struct DepthCase
{
    const char* name;
    int additional; // slGCodeAdditionalLayers, 0..100
    int top; // layer shown on top
    int bottom; // lowest layer drawn; may be below 0
};

class LayerDepth : public GCodeView, public ::testing::WithParamInterface<DepthCase>
{
};

// 41 layers: the top index T is 40.
TEST_P(LayerDepth, FollowsTheTwoPartScale)
{
    const DepthCase& c = GetParam();
    FrmMain& w = open();
    ASSERT_TRUE(w.loadGCode(writeGCode("depth.gcode", 41), true, -1));
    ASSERT_EQ(w.ui->slGCodeLayer->maximum(), 40);
    w.ui->seGCodeLayer->setValue(c.top);
    w.ui->slGCodeAdditionalLayers->setValue(c.additional);
    EXPECT_EQ(w.gcodeTopLayer(), c.top);
    EXPECT_EQ(w.gcodeBottomLayer(), c.bottom);
}

const DepthCase kDepthCases[] = {
    {"NoneBelow", 0, 40, 40},
    // The left half reaches 7 %: round(40 x 0.035) = 1.
    {"QuarterReachesHalfOfSevenPercent", 25, 40, 39},
    {"MiddleReachesSevenPercent", 50, 40, 37}, // round(2.8)
    {"ThreeQuarters", 75, 40, 19}, // round(40 x 0.535) = 21
    {"AllLayers", 100, 40, 0},
    // Below the bottom the value goes negative; the drawing takes it as it is.
    {"LowTopGoesBelowZero", 100, 10, -30},
};
INSTANTIATE_TEST_SUITE_P(
    Table, LayerDepth, ::testing::ValuesIn(kDepthCases), [](const auto& info) { return std::string(info.param.name); });

TEST_F(GCodeView, TwoHeadGCodeFillsTheHeadFilter)
{
    FrmMain& w = open();
    ASSERT_TRUE(w.loadGCode(writeGCode("one.gcode", 3), true, -1));
    EXPECT_TRUE(w.ui->cbShowToolHead->isHidden());
    const QString two = dir.path() + "/two.gcode";
    // Head 0 is where a print starts: only a change back to it names it.
    fileWrite(two, fileRead(writeGCode("t1.gcode", 2, "T1\n")) + "T0\nG1 X30 Y30 E20\nG1 Z0.8\nG1 X31 Y30 E21\n");
    ASSERT_TRUE(w.loadGCode(two, true, -1));
    EXPECT_FALSE(w.ui->cbShowToolHead->isHidden());
    QStringList items;
    for (int i = 0; i < w.ui->cbShowToolHead->count(); ++i)
        items << w.ui->cbShowToolHead->itemText(i);
    EXPECT_EQ(items, (QStringList {"All", "Head 1", "Head 2"}));
    saveScreen("two_heads");
}

TEST_F(GCodeView, AnEmptyPreviewLeavesTheLayerControlsAtZero)
{
    FrmMain& w = open();
    ASSERT_TRUE(w.loadGCode(writeGCode("some.gcode", 5), true, -1));
    w.clickClearGCode();
    EXPECT_EQ(label(), "Empty GCode ");
    EXPECT_EQ(w.ui->seGCodeLayer->maximum(), 0);
    EXPECT_EQ(w.ui->seGCodeLayer->value(), 0);
    EXPECT_EQ(w.ui->slGCodeLayer->value(), 0);
    EXPECT_TRUE(w.ui->cbShowToolHead->isHidden());
    int first = 7, last = 7;
    EXPECT_EQ(w.getGCodeTopLineRange(first, last), w.ui->seGCodeLine->isEnabled());
}

// ---- The work-area message ----

struct OutsideCase
{
    const char* name;
    const char* moves; // G-code after the first layer's Z move
    bool told;
};

class WorkArea : public GCodeView, public ::testing::WithParamInterface<OutsideCase>
{
};

// The default printer: 250 x 200 x 200 mm with an X offset of 5, so G-code X 5..255 and Y 0..200 lie on the
// bed and X 0 (where the head homes) lies beside it.
TEST_P(WorkArea, OnlyGCodeLeavingTheWorkAreaIsReported)
{
    const OutsideCase& c = GetParam();
    FrmMain& w = open();
    ASSERT_EQ(w.currentPrinterPreset().xOfs, 5);
    const QString path = dir.path() + "/area.gcode";
    // From the homed corner the head travels to the print; one more printed line inside closes each case.
    fileWrite(
        path, QByteArray("G90\nM82\nG28 X Y\nG1 Z0.2 F600\nG0 X50 Y50\n") + c.moves + "G0 X40 Y40\nG1 X50 Y50 E9\n");
    ScriptedBoxes boxes;
    ASSERT_TRUE(w.loadGCode(path, true, -1));
    w.showSlicerGcodeOutsideInfo();
    EXPECT_EQ(boxes.texts, c.told ? QStringList {"The generated GCode is outside the work area"} : QStringList {});
}

const OutsideCase kOutsideCases[] = {
    {"Inside", "G1 X10 Y10 E1\nG1 X100 Y100 E2\n", false},
    // Moves that touch the bed's edges exactly are inside.
    {"TouchesTheBoundary", "G1 X5 Y0 E1\nG1 X255 Y200 E2\n", false},
    {"BeyondX", "G1 X10 Y10 E1\nG1 X260 Y10 E2\n", true},
    {"BelowY", "G1 X10 Y10 E1\nG1 X20 Y-5 E2\n", true},
    // A printed line counts from its start: this one begins beside the bed.
    {"StartsBesideTheBed", "G0 X0 Y10\nG1 X20 Y10 E1\n", true},
    // Nothing is printed beside the bed: homing, parking in a corner, retracting and priming in place there.
    {"HomingAndParkingBesideTheBed", "G1 X60 Y60 E1\nG1 E0.5\nG28 X Y\nG1 E3\nG0 X0 Y200\nG0 X300 Y-20\n", false},
    {"ZMovesOnly", "G1 X60 Y60 E1\nG1 Z300 E2\nG1 Z0.2\n", false},
};
INSTANTIATE_TEST_SUITE_P(
    Table, WorkArea, ::testing::ValuesIn(kOutsideCases), [](const auto& info) { return std::string(info.param.name); });

TEST_F(GCodeView, GCodeThatPrintsNothingIsNeverOutside)
{
    FrmMain& w = open();
    const QString path = dir.path() + "/travel.gcode";
    fileWrite(path, "G90\nM82\nG28 X Y\nG0 X-50 Y-50\nG1 E5\nG0 X999 Y999 Z999\n");
    ScriptedBoxes boxes;
    ASSERT_TRUE(w.loadGCode(path, true, -1));
    w.showSlicerGcodeOutsideInfo();
    EXPECT_TRUE(boxes.texts.isEmpty());
}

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
    FrmOptions::execHook = [](FrmOptions& o) { o.accept(); };
    w.showOptions();
    FrmOptions::execHook = nullptr;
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

TEST_F(GCodeView, DoNotShowAgainSilencesTheWorkAreaMessage)
{
    FrmMain& w = open();
    const QString path = dir.path() + "/wide.gcode";
    fileWrite(path, "G90\nM82\nG1 Z0.2 F600\nG1 X10 Y10 E1\nG1 X300 Y10 E2\nG1 X50 Y50 E3\n");
    ScriptedBoxes boxes;
    boxes.tickCheckBox = true;
    ASSERT_TRUE(w.loadGCode(path, true, -1));
    w.showSlicerGcodeOutsideInfo();
    w.showSlicerGcodeOutsideInfo();
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(w.options.EditorDisableGCodeWarning());
    w.options.setEditorDisableGCodeWarning(false);
    w.showSlicerGcodeOutsideInfo();
    EXPECT_EQ(boxes.texts.size(), 2);
}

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
    EXPECT_TRUE(waitUntil([&] { return w.ui->seGCodeLine->value() == line; }, 3000));
    EXPECT_EQ(w.ui->seGCodeLayer->value(), 2);
    EXPECT_EQ(w.gcodeDrawer()->document().totalBytes, loadedBytes);
    saveScreen("showline");
    ipc_stopServer();
}

// ---- Saving ----

class Saving : public GCodeView
{
protected:
    void TearDown() override
    {
        setFileDialogRunner({});
        GCodeView::TearDown();
    }
    // Save dialogs answer with this path and record what they were asked.
    void answerSaveWith(const QString& path)
    {
        setFileDialogRunner([this, path](const FileDialogRequest& r) {
            requests << r;
            return path.isEmpty() ? QStringList() : QStringList {path};
        });
    }
    QList<FileDialogRequest> requests;
};

TEST_F(Saving, SlicedGCodeIsSuggestedUnderTheProjectsNameAndSaved)
{
    FrmMain& w = open();
    addBox("cube", 10, 2);
    ASSERT_TRUE(w.fileOps.save(dir.path() + "/box.zvprj"));
    w.sliceBackground();
    const QString target = dir.path() + "/out/box.gcode";
    answerSaveWith(target);
    w.clickSaveGCode();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(QFileInfo(requests[0].folder).fileName(), "box.gcode");
    EXPECT_EQ(label(), target);
    EXPECT_EQ(fileRead(target).size(), w.gcodeDrawer()->document().totalBytes);
    EXPECT_EQ(w.sessionStats.gcodeSaves.count, 1);
}

TEST_F(Saving, AFailedWriteKeepsTheLabelAndCountsNothing)
{
    FrmMain& w = open();
    addBox("cube", 10, 2);
    w.sliceBackground();
    const QString before = label();
    fileWrite(dir.path() + "/plainfile", "x");
    answerSaveWith(dir.path() + "/plainfile/box.gcode"); // a file where a folder must be
    ScriptedBoxes boxes;
    w.clickSaveGCode();
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(label(), before);
    EXPECT_EQ(w.sessionStats.gcodeSaves.count, 0);
    saveScreen("save_failed");
}

TEST_F(Saving, ACancelledDialogChangesNothing)
{
    FrmMain& w = open();
    addBox("cube", 10, 2);
    w.sliceBackground();
    const QString before = label();
    answerSaveWith(QString());
    w.clickSaveGCode();
    EXPECT_EQ(label(), before);
    EXPECT_EQ(w.sessionStats.gcodeSaves.count, 0);
}

// ---- Hand-over to the printer host ----

class HandOver : public GCodeView
{
protected:
    void SetUp() override
    {
        GCodeView::SetUp();
        for (const QFileInfo& f : QDir(appDataPath()).entryInfoList({"temp_*.gco"}))
            QFile::remove(f.filePath());
    }
    void TearDown() override
    {
        ipc_stopServer();
        GCodeView::TearDown();
    }
    // The test plays the host: its messages are read here, not by the window's tick.
    FrmMain& openWithHost()
    {
        FrmMain& w = open();
        w.tickTimer->stop();
        EXPECT_TRUE(ipc_startServer("Pellund"));
        return w;
    }
    QList<QByteArray> hostMessages(int n)
    {
        QList<QByteArray> got;
        waitUntil(
            [&] {
                QByteArray m;
                while (ipc_getMessage(m))
                    got << m;
                return got.size() >= n;
            },
            3000);
        return got;
    }
    QString handOverFile(const QString& name) const { return appDataPath() + name; }
};

TEST_F(HandOver, UnsavedGCodePrintedTwiceGoesAsTwoFiles)
{
    FrmMain& w = openWithHost();
    addBox("cube", 10, 2);
    w.sliceBackground();
    w.print();
    w.print();
    const QString first = handOverFile("temp_cube.gco"), second = handOverFile("temp_cube(1).gco");
    EXPECT_EQ(
        hostMessages(4), (QList<QByteArray> {"focus", "open " + first.toUtf8(), "focus", "open " + second.toUtf8()}));
    EXPECT_EQ(fileRead(first).size(), w.gcodeDrawer()->document().totalBytes);
    EXPECT_EQ(fileRead(second), fileRead(first));
    EXPECT_EQ(w.sessionStats.prints.count, 2);
}

TEST_F(HandOver, AHandOverNameNeverReusesAFileEvenPastTheThousandth)
{
    FrmMain& w = openWithHost();
    addBox("cube", 10, 2);
    w.sliceBackground();
    fileWrite(handOverFile("temp_cube.gco"), "printing");
    for (int i = 1; i <= 999; ++i)
        fileWrite(handOverFile(QString("temp_cube(%1).gco").arg(i)), "printing");
    w.print();
    const QString sent = handOverFile("temp_cube(1000).gco");
    EXPECT_EQ(hostMessages(2), (QList<QByteArray> {"focus", "open " + sent.toUtf8()}));
    EXPECT_EQ(fileRead(handOverFile("temp_cube(999).gco")), QByteArray("printing"));
    EXPECT_EQ(fileRead(sent).size(), w.gcodeDrawer()->document().totalBytes);
}

TEST_F(HandOver, SavedGCodeGoesByItsPath)
{
    FrmMain& w = openWithHost();
    const QString path = writeGCode("saved.gcode", 3);
    ASSERT_TRUE(w.loadGCode(path, true, -1));
    w.print();
    EXPECT_EQ(hostMessages(2), (QList<QByteArray> {"focus", "open " + path.toUtf8()}));
    // A file gone since is the host's to report: its path goes unchanged.
    QFile::remove(path);
    w.print();
    EXPECT_EQ(hostMessages(2), (QList<QByteArray> {"focus", "open " + path.toUtf8()}));
    EXPECT_TRUE(QDir(appDataPath()).entryList({"temp_*.gco"}).isEmpty());
}

TEST_F(HandOver, EditedGCodeGoesWithItsEdits)
{
    FrmMain& w = openWithHost();
    const QString path = writeGCode("edited.gcode", 3);
    ASSERT_TRUE(w.loadGCode(path, true, -1));
    ASSERT_EQ(w.gcodeEditor()->insertGcodeLinesAt(4, "M117 edited", "\n", false, 0), 1);
    ASSERT_TRUE(w.gcodeEditor()->rebuildGCode(-1, 0, 1));
    EXPECT_EQ(label(), path); // the editor's reload shows no name
    w.print();
    const QString sent = handOverFile("temp_edited.gco");
    EXPECT_EQ(hostMessages(2), (QList<QByteArray> {"focus", "open " + sent.toUtf8()}));
    EXPECT_TRUE(fileRead(sent).contains("M117 edited"));
    EXPECT_FALSE(fileRead(path).contains("M117 edited"));

    // A named load ends it: the file goes by its path again.
    ASSERT_TRUE(w.loadGCode(path, true, -1));
    w.print();
    EXPECT_EQ(hostMessages(2), (QList<QByteArray> {"focus", "open " + path.toUtf8()}));
}

TEST_F(HandOver, EmptyGCodeOnlyAsksForFocus)
{
    FrmMain& w = openWithHost();
    w.clickClearGCode();
    w.print();
    EXPECT_EQ(hostMessages(1), QList<QByteArray> {"focus"});
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(hostMessages(0).isEmpty());
    EXPECT_EQ(w.sessionStats.prints.count, 0);
}

TEST_F(HandOver, AFailedHandOverWriteIsReportedAndSendsNothing)
{
    FrmMain& w = openWithHost();
    addBox("no/folder", 10, 2); // the name leads into a folder that does not exist
    w.sliceBackground();
    ScriptedBoxes boxes;
    w.print();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("temp_no/folder")) << boxes.texts[0].toStdString();
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(hostMessages(0).isEmpty());
    EXPECT_EQ(w.sessionStats.prints.count, 0);
}

TEST_F(HandOver, NoHostAndNoProgramIsReported)
{
    FrmMain& w = open();
    ASSERT_FALSE(QFile::exists(appPath() + "Pellund"));
    addBox("cube", 10, 2);
    w.sliceBackground();
    ScriptedBoxes boxes;
    w.print();
    EXPECT_EQ(boxes.texts, QStringList {"Failed to start Pellund.app"});
    EXPECT_TRUE(QFile::exists(handOverFile("temp_cube.gco"))); // kept for a later try
}

struct NameCase
{
    const char* name;
    bool projectFile; // the scene was saved as box.zvprj
    const char* object; // the first object's name, or "" for an empty scene
    const char* prefix;
    const char* suffix;
    const char* label; // after "Unsaved GCode: "; %1 stands for the project's folder
    const char* handOver; // the hand-over file in the data folder
};

class Names : public HandOver, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(Names, FollowTheProjectOrTheFirstObject)
{
    const NameCase& c = GetParam();
    FrmMain& w = openWithHost();
    w.options.findChild<QLineEdit*>("eGCodeFileNamePrefix")->setText(c.prefix);
    w.options.findChild<QLineEdit*>("eGCodeFileNameSuffix")->setText(c.suffix);
    if (*c.object)
        addBox(c.object, 10, 2);
    if (c.projectFile) {
        ASSERT_TRUE(w.fileOps.save(dir.path() + "/box.zvprj"));
    }
    w.prepareGCodeViewerForSlicing();
    EXPECT_EQ(label(), "Unsaved GCode: " + QString(c.label).arg(dir.path()));
    w.print();
    const QString sent = handOverFile(c.handOver);
    EXPECT_EQ(hostMessages(2), (QList<QByteArray> {"focus", "open " + sent.toUtf8()}));
    EXPECT_TRUE(QFile::exists(sent));
}

const NameCase kNameCases[] = {
    // The label keeps the project's folder, after the prefix.
    {"SavedProject", true, "cube", "", "", "%1/box.gcode", "temp_box.gco"},
    {"FirstObject", false, "cube", "pre_", "_suf", "pre_cube_suf.gcode", "temp_cube.gco"},
    {"EmptyScene", false, "", "", "", "noname.gcode", "temp_.gco"},
};
INSTANTIATE_TEST_SUITE_P(
    Table, Names, ::testing::ValuesIn(kNameCases), [](const auto& info) { return std::string(info.param.name); });

// ---- Options and the editor ----

TEST_F(GCodeView, AcceptedOptionsTakeThePrinterButKeepTheDualHeadMode)
{
    FrmMain& w = open();
    FrmOptions::execHook = [](FrmOptions& o) { o.reject(); };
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
    FrmOptions::execHook = nullptr;
    EXPECT_FALSE(w.currentPrinterPreset().dualExtruder);
}

TEST_F(GCodeView, AnUnknownCommandIsReportedOnceAfterLoading)
{
    FrmMain& w = open();
    ScriptedBoxes boxes;
    ASSERT_TRUE(w.loadGCode(writeGCode("odd.gcode", 3, "G1234 X1\n"), true, -1));
    ASSERT_EQ(boxes.texts.size(), 1);
    // The file by name, the line counted from 1 as an editor shows it, no parser's jargon.
    EXPECT_EQ(boxes.texts[0],
        "The G-code \"odd.gcode\" holds an error; the line was skipped:\n"
        "Line 4: unknown command G1234.");
}

// The editor's reload ignores unknown commands once; a later load of the same text reports them.
TEST_F(GCodeView, TheEditorsReloadIgnoresUnknownCommandsOnce)
{
    FrmMain& w = open();
    ASSERT_TRUE(w.loadGCode(writeGCode("edit.gcode", 4), true, -1));
    ScriptedBoxes boxes;
    ASSERT_EQ(w.gcodeEditor()->insertGcodeLinesAt(8, "G1234 X1", "\n", false, 0), 1);
    ASSERT_TRUE(w.gcodeEditor()->rebuildGCode(-1, 0, 2));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.value(0).toStdString();
    EXPECT_EQ(w.gcodeTopLayer(), 2);
    EXPECT_TRUE(w.gcodeEdited);
    ASSERT_TRUE(w.loadGCode(ZVGCodeEditor::workingFilePath(), true, -1));
    EXPECT_EQ(boxes.texts.size(), 1);
}

} // namespace
