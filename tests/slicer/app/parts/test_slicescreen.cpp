// The slicing and G-code screen on its own: the real form on a plain main window, a real project, options,
// statistics and G-code preview, and no 3D view. Real jobs slice small scenes through it, G-code files load
// into it, its files go to a temporary folder and its hand-over to a local server that the test plays.

#include "common/filedialogs.h"
#include "common/ipc.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/SessionStats.h"
#include "slicer/app/SliceScreen.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/viewer/ZVPausedLayerSlider.h"
#include "tests/bedjobs.h"
#include "tests/modaldialog.h"
#include "tests/slicer/app/loopbackserver.h"
#include "tests/slicer/app/scriptedboxes.h"
#include "tests/slicer/app/slicingscene.h"
#include "ui_FrmMain.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>

#include <cmath>
#include <ostream>
#include <vector>

namespace {

// The picture of a box the test answers: shown for the moment, so that it lays out its whole text as the user sees it.
void saveBox(QMessageBox& box, const QString& name)
{
    QDir().mkpath(TEST_SCREENS_DIR);
    box.show();
    box.grab().save(QString(TEST_SCREENS_DIR) + "/" + name + ".png");
    box.hide();
}

// Table rows print as their case name.
template <class Case> auto operator<<(std::ostream& os, const Case& c) -> decltype(c.name, os) { return os << c.name; }

// The form-state store and the preset store as a fresh start leaves them, before the parts read them.
struct FreshStores
{
    FreshStores()
    {
        *ini.access() = QJsonObject();
        SlicerPresetsManager& store = SlicerPresetsManager::instance();
        store.mPresets.clear();
        store.insertDefaultPreset();
        store.selectPreset(SlicerPresetsManager::defaultPresetName());
    }
};

class SliceScreenTest : public ::testing::Test, private FreshStores
{
protected:
    SliceScreenTest()
        : printer(options.printerPreset())
    {
        form.setupUi(&host);
        screen.attach(form, drawer, nullptr);
        screen.clickClearGCode(); // as the window starts
    }
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { setFileDialogRunner({}); }

    void addBox(const QString& name, float width, float height) { addTestBox(project, name, width, height); }
    QString writeGCode(const QString& name, int layers, const QByteArray& extra = {})
    {
        return writeTestGCode(dir.path() + "/" + name, layers, extra);
    }
    SlicerParams& currentParams() { return SlicerPresetsManager::instance().mCurrent.params; }
    // A job with the current preset, as the slice buttons start it.
    QString slice() { return screen.sliceJob(currentParams(), true); }
    QString label() const { return form.lGCodeFileName->text(); }
    void saveScreen(const QString& name)
    {
        QDir().mkpath(TEST_SCREENS_DIR);
        form.pGCode->grab().save(QString(TEST_SCREENS_DIR) + "/slicescreen_" + name + ".png");
    }
    // The pause controls are set up once the host is shown.
    QString figures() const { return gcodeScreenFigures(drawer, form, "PLA=1", QString()); }

    QTemporaryDir dir;
    QMainWindow host;
    Ui::FrmMain form;
    Project project;
    QString projectFileName; // the document's name
    FrmOptions options;
    PrinterPreset printer;
    SessionStats stats;
    GCodeDrawer drawer {QString()};
    SliceScreen screen {project, projectFileName, printer, options, stats};
};

// ---- Slicing ----

TEST_F(SliceScreenTest, ASliceFillsThePreviewAndTheControlsUnderTheProjectsName)
{
    addBox("cube", 10, 2);
    projectFileName = dir.path() + "/box.zvprj";
    EXPECT_EQ(slice(), QString());
    EXPECT_EQ(label(), "Unsaved GCode: " + dir.path() + "/box.gcode");
    EXPECT_EQ(screen.suggestedGCodeFileName, "box");
    EXPECT_EQ(stats.slices.count, 1);
    EXPECT_EQ(stats.slices.bytes, int(drawer.document().totalBytes));
    const int layers = drawer.layerCount();
    ASSERT_GT(layers, 5);
    EXPECT_EQ(form.seGCodeLayer->maximum(), layers - 1);
    EXPECT_EQ(form.seGCodeLayer->value(), layers - 1);
    EXPECT_EQ(form.slGCodeLayer->value(), layers - 1);
    int first = 0, last = 0;
    ASSERT_TRUE(drawer.layerLineRange(layers - 1, first, last));
    EXPECT_EQ(form.seGCodeLine->minimum(), first);
    EXPECT_EQ(form.seGCodeLine->value(), last);
    EXPECT_TRUE(form.seGCodeLine->isEnabled());
    EXPECT_FALSE(screen.sliceRunning);
    saveScreen("sliced");
}

TEST_F(SliceScreenTest, JobsAndLoadsAreRefusedDuringAJobAndACancelEmptiesThePreview)
{
    // Large enough that the job pumps events before it ends.
    addBox("slab", 120, 20);
    const QString gcode = writeGCode("other.gcode", 3);
    bool insideJob = false, loaded = true;
    QString second;
    QTimer::singleShot(0, &host, [&] {
        insideJob = screen.sliceRunning;
        second = screen.sliceJob(currentParams(), false);
        loaded = screen.loadGCode(gcode, true, -1);
        screen.cancelSliceBackground();
    });
    ScriptedBoxes boxes;
    EXPECT_EQ(screen.sliceJob(currentParams(), false), "Slicing was cancelled");
    ASSERT_TRUE(insideJob) << "the job ended before it pumped events";
    EXPECT_EQ(second, "Another slicing job is running");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(drawer.document().totalBytes, 0);
    EXPECT_EQ(drawer.layerCount(), 1);
    EXPECT_EQ(stats.slices.count, 0);
    EXPECT_TRUE(boxes.texts.isEmpty());

    // The next job runs to its end.
    project.objects.clear();
    addBox("cube", 10, 2);
    EXPECT_EQ(slice(), QString());
    EXPECT_EQ(stats.slices.count, 1);
    EXPECT_GT(drawer.document().totalBytes, 0);
}

// What the screen showed when a job began, and how the job ended without G-code of its own.
struct ShownBeforeCase
{
    const char* name;
    enum { Nothing, Sliced, Loaded, Edited } before;
    // CancelledOnceShown: once the preview shows some of the job; NothingToPrint: a plate thinner than a layer, which
    // runs to its end without a model's extruding move.
    enum { Cancelled, CancelledOnceShown, Failed, NothingToPrint } end;
};

class ShownBefore : public SliceScreenTest, public ::testing::WithParamInterface<ShownBeforeCase>
{
};

// A job that is cancelled, fails or has nothing to print leaves nothing of its own: the screen shows again what it
// showed before the job, under the same name, at the same layer, with the same text (edits and pauses included) and
// the same figures (statistics, Line box, pause controls), or nothing. A failure and nothing to print say why.
TEST_P(ShownBefore, ComesBackAfterAJobThatLeftNoGCode)
{
    const ShownBeforeCase& c = GetParam();
    host.show();
    const QString file = writeGCode("shown.gcode", 12, "; a comment in the user's file\n");
    if (c.before == ShownBeforeCase::Sliced || c.before == ShownBeforeCase::Edited) {
        addBox("cube", 10, 2);
        ASSERT_EQ(slice(), QString());
    } else if (c.before == ShownBeforeCase::Loaded) {
        ASSERT_TRUE(screen.loadGCode(file, true, 7));
    }
    if (c.before == ShownBeforeCase::Edited) {
        ASSERT_EQ(screen.gcodeEditor()->insertGcodeLinesAt(8, "G197 \"swap\"", "\n", false, 0), 1);
        ASSERT_TRUE(screen.gcodeEditor()->rebuildGCode(-1, 0, 2));
    }
    QByteArray text;
    for (const auto& chunk : drawer.document().chunks)
        text += chunk->text;
    const QString labelBefore = label();
    const int layers = drawer.layerCount();
    const int layer = screen.gcodeTopLayer();
    const bool whole = screen.hasWholeGCode();
    const int slices = stats.slices.count;
    const QList<int> pauses = form.slGCodeLayer->markers().keys();
    ASSERT_EQ(pauses.isEmpty(), c.before != ShownBeforeCase::Edited);
    const QString figuresBefore = figures();

    project.objects.clear();
    if (c.end == ShownBeforeCase::NothingToPrint)
        addBox("thin", 20, 0.05f);
    else
        addBox("slab", 120, 20); // large enough that the job pumps events
    ScriptedBoxes boxes;
    QTimer onceShown; // runs in the job's rounds of events
    onceShown.setInterval(10);
    QObject::connect(&onceShown, &QTimer::timeout, [&] {
        if (!screen.sliceRunning || drawer.stateCount() == 0)
            return;
        onceShown.stop();
        screen.cancelSliceBackground();
    });
    if (c.end == ShownBeforeCase::Failed)
        currentParams().LayerHeight = std::nanf("");
    else if (c.end == ShownBeforeCase::CancelledOnceShown)
        onceShown.start();
    else if (c.end != ShownBeforeCase::NothingToPrint)
        QTimer::singleShot(0, &host, [&] { screen.cancelSliceBackground(); });
    const QString why = slice();
    EXPECT_NE(why, QString());
    EXPECT_FALSE(onceShown.isActive()) << "the job ended before it showed G-code";
    saveScreen(QString("shown_again_") + c.name);

    if (c.end == ShownBeforeCase::NothingToPrint) {
        const QString reason = "nothing to print: the models give no extruding move (too thin, open or inside out?)";
        EXPECT_EQ(why, reason);
        EXPECT_EQ(boxes.texts, QStringList {"N" + reason.mid(1)});
    } else {
        EXPECT_EQ(boxes.texts.size(), c.end == ShownBeforeCase::Failed ? 1 : 0);
    }
    EXPECT_EQ(label(), c.before == ShownBeforeCase::Nothing ? QString("Empty GCode ") : labelBefore);
    QByteArray after;
    for (const auto& chunk : drawer.document().chunks)
        after += chunk->text;
    EXPECT_EQ(after.size(), text.size());
    EXPECT_TRUE(after == text);
    EXPECT_EQ(drawer.layerCount(), layers);
    EXPECT_EQ(screen.gcodeTopLayer(), layer);
    EXPECT_EQ(screen.hasWholeGCode(), whole);
    EXPECT_EQ(screen.gcodeEdited, c.before == ShownBeforeCase::Edited);
    EXPECT_EQ(form.slGCodeLayer->markers().keys(), pauses);
    EXPECT_EQ(figures().toStdString(), figuresBefore.toStdString());
    EXPECT_EQ(stats.slices.count, slices);
}

const ShownBeforeCase kShownBeforeCases[] = {
    {"NothingCancelled", ShownBeforeCase::Nothing, ShownBeforeCase::Cancelled},
    {"NothingFailed", ShownBeforeCase::Nothing, ShownBeforeCase::Failed},
    {"NothingCancelledOnceShown", ShownBeforeCase::Nothing, ShownBeforeCase::CancelledOnceShown},
    // A job's G-code that no file holds yet.
    {"SlicedCancelled", ShownBeforeCase::Sliced, ShownBeforeCase::Cancelled},
    {"SlicedFailed", ShownBeforeCase::Sliced, ShownBeforeCase::Failed},
    // A file shown at a layer below its top.
    {"LoadedCancelled", ShownBeforeCase::Loaded, ShownBeforeCase::Cancelled},
    {"LoadedCancelledOnceShown", ShownBeforeCase::Loaded, ShownBeforeCase::CancelledOnceShown},
    {"EditedCancelled", ShownBeforeCase::Edited, ShownBeforeCase::Cancelled},
    {"NothingNothingToPrint", ShownBeforeCase::Nothing, ShownBeforeCase::NothingToPrint},
    {"SlicedNothingToPrint", ShownBeforeCase::Sliced, ShownBeforeCase::NothingToPrint},
    {"EditedNothingToPrint", ShownBeforeCase::Edited, ShownBeforeCase::NothingToPrint},
};
INSTANTIATE_TEST_SUITE_P(Table, ShownBefore, ::testing::ValuesIn(kShownBeforeCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliceScreenTest, AnUnusableProfileIsReportedAndLeavesAnEmptyPreview)
{
    addBox("cube", 10, 2);
    currentParams().LayerHeight = std::nanf("");
    ScriptedBoxes boxes;
    const QString why = slice();
    EXPECT_TRUE(why.contains("LayerHeight")) << why.toStdString();
    EXPECT_EQ(boxes.texts, QStringList {why});
    EXPECT_EQ(drawer.document().totalBytes, 0);
    EXPECT_EQ(stats.slices.count, 0);
    EXPECT_FALSE(screen.sliceRunning);
}

TEST_F(SliceScreenTest, OnlyTheFirstLayerScriptErrorIsShown)
{
    addBox("cube", 10, 1);
    currentParams().LayerScript = "noSuchFunction(layerIdx);";
    ScriptedBoxes boxes;
    EXPECT_EQ(slice(), QString());
    ASSERT_GT(screen.slicerScriptErrors.size(), 1);
    EXPECT_EQ(boxes.texts, QStringList {"There were scripting error(s):\r\n" + screen.slicerScriptErrors.first()});
    EXPECT_EQ(stats.slices.count, 1);
}

// ---- Layer and line controls ----

// What the user moves, and where the other controls must then stand. 41 layers of 5 lines after 3 header
// lines: layer k spans lines 3 + 5k (its Z move) to 7 + 5k.
struct StepCase
{
    const char* name;
    const char* control; // the widget the user moves
    int value;
    int layer; // both layer controls afterwards
    int lineMin, line; // both line controls afterwards
};

class ControlsInStep : public SliceScreenTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(ControlsInStep, FollowTheMovedControl)
{
    const StepCase& c = GetParam();
    ASSERT_TRUE(screen.loadGCode(writeGCode("step.gcode", 41), true, -1));
    screen.gcodeLinePicked = true;
    auto* moved = host.findChild<QAbstractSlider*>(c.control);
    auto* spin = host.findChild<QSpinBox*>(c.control);
    ASSERT_TRUE(moved || spin) << c.control;
    if (moved)
        moved->setValue(c.value);
    else
        spin->setValue(c.value);
    EXPECT_EQ(form.seGCodeLayer->value(), c.layer);
    EXPECT_EQ(form.slGCodeLayer->value(), c.layer);
    EXPECT_EQ(form.seGCodeLine->minimum(), c.lineMin);
    EXPECT_EQ(form.slGCodeLine->minimum(), c.lineMin);
    EXPECT_EQ(form.seGCodeLine->value(), c.line);
    EXPECT_EQ(form.slGCodeLine->value(), c.line);
    EXPECT_EQ(screen.gcodeLine(), c.line);
    // Only a new layer ends the inspection of a line.
    EXPECT_EQ(screen.gcodeLinePicked, c.layer == 40);
}

const StepCase kStepCases[] = {
    {"LayerSpinBox", "seGCodeLayer", 10, 10, 53, 57},
    {"LayerSlider", "slGCodeLayer", 3, 3, 18, 22},
    {"LineSpinBox", "seGCodeLine", 205, 40, 203, 205},
    {"LineSlider", "slGCodeLine", 204, 40, 203, 204},
    // Beyond the last layer: the controls stop there and nothing changes.
    {"LayerBeyondTheTop", "seGCodeLayer", 99, 40, 203, 207},
};
INSTANTIATE_TEST_SUITE_P(Table, ControlsInStep, ::testing::ValuesIn(kStepCases),
    [](const auto& info) { return std::string(info.param.name); });

struct DepthCase
{
    const char* name;
    int additional; // slGCodeAdditionalLayers, 0..100
    int top; // layer shown on top
    int bottom; // lowest layer drawn; may be below 0
};

class LayerDepth : public SliceScreenTest, public ::testing::WithParamInterface<DepthCase>
{
};

// 41 layers: the top index T is 40.
TEST_P(LayerDepth, FollowsTheTwoPartScale)
{
    const DepthCase& c = GetParam();
    ASSERT_TRUE(screen.loadGCode(writeGCode("depth.gcode", 41), true, -1));
    ASSERT_EQ(form.slGCodeLayer->maximum(), 40);
    form.seGCodeLayer->setValue(c.top);
    form.slGCodeAdditionalLayers->setValue(c.additional);
    EXPECT_EQ(screen.gcodeTopLayer(), c.top);
    EXPECT_EQ(screen.gcodeBottomLayer(), c.bottom);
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

TEST_F(SliceScreenTest, TwoHeadGCodeFillsTheHeadFilter)
{
    ASSERT_TRUE(screen.loadGCode(writeGCode("one.gcode", 3), true, -1));
    EXPECT_TRUE(form.cbShowToolHead->isHidden());
    const QString two = dir.path() + "/two.gcode";
    // Head 0 is where a print starts: only a change back to it names it.
    fileWrite(two, fileRead(writeGCode("t1.gcode", 2, "T1\n")) + "T0\nG1 X30 Y30 E20\nG1 Z0.8\nG1 X31 Y30 E21\n");
    ASSERT_TRUE(screen.loadGCode(two, true, -1));
    EXPECT_FALSE(form.cbShowToolHead->isHidden());
    QStringList items;
    for (int i = 0; i < form.cbShowToolHead->count(); ++i)
        items << form.cbShowToolHead->itemText(i);
    EXPECT_EQ(items, (QStringList {"All", "Head 1", "Head 2"}));
    saveScreen("two_heads");
}

// Emptied, the screen is as it starts: its layer controls at 0, and nothing of the G-code it showed (no statistics,
// no line of it, no pause offered).
TEST_F(SliceScreenTest, AnEmptyPreviewLeavesTheLayerControlsAtZero)
{
    host.show();
    const QString fresh = figures();
    EXPECT_TRUE(fresh.endsWith("Insert not offered")) << fresh.toStdString();
    ASSERT_TRUE(screen.loadGCode(writeGCode("some.gcode", 5), true, -1));
    EXPECT_NE(figures(), fresh);
    screen.clickClearGCode();
    saveScreen("cleared");
    EXPECT_EQ(figures().toStdString(), fresh.toStdString());
    EXPECT_EQ(label(), "Empty GCode ");
    EXPECT_EQ(form.seGCodeLayer->maximum(), 0);
    EXPECT_EQ(form.seGCodeLayer->value(), 0);
    EXPECT_EQ(form.slGCodeLayer->value(), 0);
    EXPECT_TRUE(form.cbShowToolHead->isHidden());
    int first = 7, last = 7;
    EXPECT_EQ(screen.getGCodeTopLineRange(first, last), form.seGCodeLine->isEnabled());
}

// ---- Loading ----

TEST_F(SliceScreenTest, AMissingFileLeavesAnEmptyPreviewUnderItsName)
{
    host.show();
    const QString fresh = figures();
    ASSERT_TRUE(screen.loadGCode(writeGCode("some.gcode", 5), true, -1));
    ScriptedBoxes boxes;
    const QString missing = dir.path() + "/gone.gcode";
    EXPECT_FALSE(screen.loadGCode(missing, true, -1));
    EXPECT_EQ(label(), missing);
    EXPECT_EQ(drawer.document().totalBytes, 0);
    EXPECT_EQ(figures().toStdString(), fresh.toStdString());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(SliceScreenTest, AnUnknownCommandIsReportedOnceAfterLoading)
{
    ScriptedBoxes boxes;
    ASSERT_TRUE(screen.loadGCode(writeGCode("odd.gcode", 3, "G1234 X1\n"), true, -1));
    ASSERT_EQ(boxes.texts.size(), 1);
    // The file by name, the line counted from 1 as an editor shows it, no parser's jargon.
    EXPECT_EQ(boxes.texts[0],
        "The G-code \"odd.gcode\" holds an error; the line was skipped:\n"
        "Line 4: unknown command G1234.");
}

// The editor's reload ignores unknown commands once; a later load of the same text reports them.
TEST_F(SliceScreenTest, TheEditorsReloadIgnoresUnknownCommandsOnce)
{
    ASSERT_TRUE(screen.loadGCode(writeGCode("edit.gcode", 4), true, -1));
    ScriptedBoxes boxes;
    ASSERT_EQ(screen.gcodeEditor()->insertGcodeLinesAt(8, "G1234 X1", "\n", false, 0), 1);
    ASSERT_TRUE(screen.gcodeEditor()->rebuildGCode(-1, 0, 2));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.value(0).toStdString();
    EXPECT_EQ(screen.gcodeTopLayer(), 2);
    EXPECT_TRUE(screen.gcodeEdited);
    ASSERT_TRUE(screen.loadGCode(ZVGCodeEditor::workingFilePath(), true, -1));
    EXPECT_EQ(boxes.texts.size(), 1);
}

// The pause slider edits through the screen's editor, which reloads through the screen.
TEST_F(SliceScreenTest, APauseInsertedOnTheSliderComesBackThroughTheReload)
{
    addBox("cube", 10, 2);
    ASSERT_EQ(slice(), QString());
    host.show(); // the slider finds its buttons and text field when shown
    form.seGCodeLayer->setValue(3);
    host.findChild<QLineEdit*>("editPauseText")->setText("swap");
    ScriptedBoxes boxes;
    QTest::mouseClick(host.findChild<QPushButton*>("btnEditPause"), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.value(0).toStdString();
    EXPECT_EQ(form.slGCodeLayer->markers().keys(), QList<int> {3});
    QString rest;
    EXPECT_GE(screen.gcodeEditor()->findCommand(0, "G197", &rest), 0);
    EXPECT_EQ(rest, "\"swap\"");
    EXPECT_TRUE(screen.gcodeEdited);
    EXPECT_EQ(form.seGCodeLayer->value(), 3);
    saveScreen("pause_inserted");
    screen.clearPausedLayersFromUI();
    EXPECT_TRUE(form.slGCodeLayer->markers().isEmpty());
    EXPECT_EQ(form.seGCodeLayer->value(), form.seGCodeLayer->maximum());
}

// ---- The work-area message ----

struct OutsideCase
{
    const char* name;
    const char* moves; // G-code after the first layer's Z move
    bool told;
};

class WorkArea : public SliceScreenTest, public ::testing::WithParamInterface<OutsideCase>
{
};

// The default printer: 250 x 200 x 200 mm with an X offset of 5, so G-code X 5..255 and Y 0..200 lie on the
// bed and X 0 (where the head homes) lies beside it.
TEST_P(WorkArea, OnlyGCodeLeavingTheWorkAreaIsReported)
{
    const OutsideCase& c = GetParam();
    ASSERT_EQ(printer.xOfs, 5);
    const QString path = dir.path() + "/area.gcode";
    // From the homed corner the head travels to the print; one more printed line inside closes each case.
    fileWrite(
        path, QByteArray("G90\nM82\nG28 X Y\nG1 Z0.2 F600\nG0 X50 Y50\n") + c.moves + "G0 X40 Y40\nG1 X50 Y50 E9\n");
    ScriptedBoxes boxes;
    ASSERT_TRUE(screen.loadGCode(path, true, -1));
    screen.showSlicerGcodeOutsideInfo();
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
    {"ZMovesOnly", "G1 X60 Y60 E1\nG1 Z150 E2\nG1 Z0.2\n", false},
    // No move may rise above the 200 mm printer, printed or not.
    {"ZMoveAboveThePrinter", "G1 X60 Y60 E1\nG1 Z300 E2\nG1 Z0.2\n", true},
};
INSTANTIATE_TEST_SUITE_P(
    Table, WorkArea, ::testing::ValuesIn(kOutsideCases), [](const auto& info) { return std::string(info.param.name); });

// ---- The bed rule over whole jobs ----

// Sets the job's printer and places its models (or the welcome project) as the window would; gives its profile.
class BedRuleFixture : public SliceScreenTest
{
protected:
    SlicerParams placeJob(const BedJob& job)
    {
        if (job.vanta) {
            printer = vantaPrinter();
            printer.dualMode = job.dualMode;
            printer.parallelDistance = job.parallelDistance;
        } else if (job.round) {
            printer = job.dualMode >= 0 ? roundTwoHeadPrinter(job.dualMode, job.parallelDistance) : roundPrinter();
            printer.headOffsetX = job.headOffset;
        } else if (job.dualMode >= 0) {
            printer.dualExtruder = true;
            printer.dualMode = job.dualMode;
            printer.headOffsetX = 0;
        }
        QVector<Obj*> placed;
        for (const BedModel& m : job.models) {
            Faces mesh = SimpleGeometry::box(
                TarnAABBox3 {V3f(-m.width / 2, 0, -m.depth / 2), V3f(m.width / 2, m.height, m.depth / 2)});
            mesh.crc = mesh.calcCrc();
            Obj* o = project.addObj(mesh, "block", false);
            o->toolHead = m.head;
            placed.append(o);
        }
        if (job.welcome) {
            project.loadFromFile(":/res/welcome.zvprj");
        } else {
            // Where the window puts them: in Parallel and Mirror mode head 2 prints the copy beside them.
            project.setWorkareaCenter(V2f(printer.workareaCenterX(), 0));
            project.realignAll();
        }
        for (int i = 0; i < placed.size(); ++i) {
            const BedModel& m = job.models[size_t(i)];
            if (std::isnan(m.x))
                continue;
            const V3f at = printer.getMatrix(0).transformProj(V3f(m.x, 0, m.y));
            placed[i]->startMatrix = placed[i]->matrix; // a move from where the arrangement left it
            placed[i]->placeAt(at.x, at.z);
        }
        SlicerParams params;
        if (job.profile)
            job.profile(params);
        return params;
    }
};

class BedRuleInTheWindow : public BedRuleFixture, public ::testing::WithParamInterface<BedJob>
{
};

// The jobs the command-line slicer refuses leave their G-code here, with the work-area box naming what leaves
// the bed beneath its text; the jobs it writes come out with every printed move on the bed and no box.
TEST_P(BedRuleInTheWindow, TellsWhichPartLeavesTheBedBeneathTheWorkAreaText)
{
    const BedJob& job = GetParam();
    const SlicerParams params = placeJob(job);
    ScriptedBoxes boxes;
    boxes.look = [&job](QMessageBox& box) { saveBox(box, QString("slicescreen_bedrule_box_") + job.name); };
    ASSERT_EQ(screen.sliceJob(params, true), QString());
    saveScreen(QString("bedrule_") + job.name);
    const PrintedExtents parts = drawer.printedParts();
    std::cout << job.name << ": pillar at " << pillarPlace(parts).toStdString() << "; "
              << boxes.details.value(0).toStdString() << "\n";
    if (!job.refusal.isEmpty()) {
        EXPECT_EQ(boxes.texts, QStringList {"The generated GCode is outside the work area"});
        EXPECT_TRUE(boxes.details.value(0).contains(job.refusal.mid(1))) << boxes.details.value(0).toStdString();
        EXPECT_TRUE(boxes.details.value(0).startsWith(job.refusal.left(1).toUpper()));
        for (const QString& words : job.never)
            EXPECT_FALSE(boxes.details.value(0).contains(words)) << boxes.details.value(0).toStdString();
        return;
    }
    EXPECT_EQ(boxes.texts, QStringList {});
    EXPECT_EQ(offTheBedReason(parts, printer, params), QString());
    if (parts.has[int(SegType::Pillar)]) {
        // Every head primes on the pillar: it stands where both heads reach.
        const float* b = parts.box[int(SegType::Pillar)];
        const M44f m = printer.getMatrix(0);
        const V3f u = m.transformProj(V3f(b[0], b[1], b[2])), v = m.transformProj(V3f(b[3], b[4], b[5]));
        const TarnAABBox3 both = printer.getIntersectionBB();
        EXPECT_GE(std::min(u.x, v.x), both.min.x - 1e-3f);
        EXPECT_LE(std::max(u.x, v.x), both.max.x + 1e-3f);
        EXPECT_GE(std::min(u.z, v.z), both.min.z - 1e-3f);
        EXPECT_LE(std::max(u.z, v.z), both.max.z + 1e-3f);
    }
    if (job.mustPrint != SegType::Unknown) {
        EXPECT_TRUE(parts.has[int(job.mustPrint)]) << "no moves of type " << int(job.mustPrint);
    }
    if (job.round)
        EXPECT_LE(farthestPrinted(drawer.document(), SegType::Pillar), printer.width / 2)
            << "a pillar off the round bed";
}

INSTANTIATE_TEST_SUITE_P(Jobs, BedRuleInTheWindow, ::testing::ValuesIn(bedJobs()),
    [](const ::testing::TestParamInfo<BedJob>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(HeadReach, BedRuleInTheWindow, ::testing::ValuesIn(reachJobs()),
    [](const ::testing::TestParamInfo<BedJob>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(VantaModes, BedRuleInTheWindow, ::testing::ValuesIn(vantaModeJobs()),
    [](const ::testing::TestParamInfo<BedJob>& info) { return std::string(info.param.name); });

class PillarAdvice : public BedRuleFixture, public ::testing::WithParamInterface<BedJob>
{
};

// A pillar with no room beside the models: the box says how far to move them; moved so, the next slice finds the
// pillar a place.
TEST_P(PillarAdvice, FollowedOnceMakesRoomForThePillar)
{
    const BedJob& job = GetParam();
    const SlicerParams params = placeJob(job);
    ScriptedBoxes boxes;
    ASSERT_EQ(screen.sliceJob(params, true), QString());
    const QString first = boxes.details.value(0);
    std::cout << job.name << ": first: " << first.toStdString() << "\n";
    const QRegularExpressionMatch advice
        = QRegularExpression("move the models ([0-9.]+) mm away from the (left|right|back|front) edge").match(first);
    ASSERT_TRUE(advice.hasMatch()) << first.toStdString();
    ASSERT_TRUE(first.contains(job.refusal)) << first.toStdString();
    // Away from an edge in G-code X and Y, turned into the bed's frame.
    const float by = advice.captured(1).toFloat();
    const QString edge = advice.captured(2);
    const float signedBy = edge == "left" || edge == "front" ? by : -by;
    const V3f gcodeMove = edge == "left" || edge == "right" ? V3f(signedBy, 0, 0) : V3f(0, 0, signedBy);
    const M44f m = printer.getMatrix(0);
    const V3f world = m.transformProj(gcodeMove) - m.transformProj(V3f(0, 0, 0));
    project.setWorkareaCenter(V2f(project.workareaCenter.x + world.x, project.workareaCenter.y + world.z));
    boxes.details.clear();
    boxes.texts.clear();
    ASSERT_EQ(screen.sliceJob(params, true), QString());
    saveScreen(QString("pillaradvice_") + job.name);
    const QString second = boxes.details.value(0);
    std::cout << job.name << ": pillar at " << pillarPlace(drawer.printedParts()).toStdString()
              << "; then: " << second.toStdString() << "\n";
    EXPECT_FALSE(second.contains("prime pillar")) << second.toStdString();
    EXPECT_EQ(boxes.texts, QStringList {});
}

// Plates on head 1 of the Vanta beside a cube of head 2, all where both heads reach (G-code X 52 to 338), with the
// pillar (and its skirt) a few millimetres short of room on every side.
const BedJob kPillarAdviceJobs[] = {
    // The pillar in front has no room there; the models move back.
    {"PlateAndCubeAtTheRight", 0, {{240, 215, 2, 0, 180, 125}, {20, 20, 2, 1, 315, 125}}, nullptr, "prime pillar lies",
        SegType::Pillar, true},
    // A plate nearly as deep as the bed: the pillar goes to the right of the cube once the models move left, far
    // enough for the skirt the slicer reckons around it.
    {"DeepPlateAndCubeAtTheRight", 0, {{240, 230, 2, 0, 180, 125}, {20, 20, 2, 1, 315, 125}}, nullptr,
        "prime pillar lies", SegType::Pillar, true},
};
INSTANTIATE_TEST_SUITE_P(Vanta, PillarAdvice, ::testing::ValuesIn(kPillarAdviceJobs),
    [](const ::testing::TestParamInfo<BedJob>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(RoundBed, BedRuleInTheWindow, ::testing::ValuesIn(roundJobs()),
    [](const ::testing::TestParamInfo<BedJob>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Height, BedRuleInTheWindow, ::testing::ValuesIn(heightJobs()),
    [](const ::testing::TestParamInfo<BedJob>& info) { return std::string(info.param.name); });

TEST_F(SliceScreenTest, GCodeThatPrintsNothingIsNeverOutside)
{
    const QString path = dir.path() + "/travel.gcode";
    fileWrite(path, "G90\nM82\nG28 X Y\nG0 X-50 Y-50\nG1 E5\nG0 X999 Y999 Z999\n");
    ScriptedBoxes boxes;
    ASSERT_TRUE(screen.loadGCode(path, true, -1));
    screen.showSlicerGcodeOutsideInfo();
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(SliceScreenTest, DoNotShowAgainSilencesTheWorkAreaMessage)
{
    const QString path = dir.path() + "/wide.gcode";
    fileWrite(path, "G90\nM82\nG1 Z0.2 F600\nG1 X10 Y10 E1\nG1 X300 Y10 E2\nG1 X50 Y50 E3\n");
    ScriptedBoxes boxes;
    boxes.tickCheckBox = true;
    ASSERT_TRUE(screen.loadGCode(path, true, -1));
    screen.showSlicerGcodeOutsideInfo();
    screen.showSlicerGcodeOutsideInfo();
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(options.EditorDisableGCodeWarning());
    options.setEditorDisableGCodeWarning(false);
    screen.showSlicerGcodeOutsideInfo();
    EXPECT_EQ(boxes.texts.size(), 2);
}

// ---- Saving ----

class Saving : public SliceScreenTest
{
protected:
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
    addBox("cube", 10, 2);
    projectFileName = dir.path() + "/box.zvprj";
    ASSERT_EQ(slice(), QString());
    const QString target = dir.path() + "/out/box.gcode";
    answerSaveWith(target);
    screen.clickSaveGCode();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(QFileInfo(requests[0].folder).fileName(), "box.gcode");
    EXPECT_EQ(label(), target);
    EXPECT_EQ(fileRead(target).size(), drawer.document().totalBytes);
    EXPECT_EQ(stats.gcodeSaves.count, 1);
}

TEST_F(Saving, AFailedWriteIsReportedAndKeepsTheGCodeAndTheLabel)
{
    addBox("cube", 10, 2);
    ASSERT_EQ(slice(), QString());
    const QString before = label();
    const qint64 bytes = drawer.document().totalBytes;
    fileWrite(dir.path() + "/plainfile", "x");
    answerSaveWith(dir.path() + "/plainfile/box.gcode"); // a file where a folder must be
    ScriptedBoxes boxes;
    screen.clickSaveGCode();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("Cannot write file \"" + dir.path() + "/plainfile/box.gcode\": "))
        << boxes.texts[0].toStdString();
    EXPECT_EQ(label(), before);
    EXPECT_EQ(stats.gcodeSaves.count, 0);
    EXPECT_EQ(fileRead(dir.path() + "/plainfile"), QByteArray("x"));

    // Nothing is lost: the same G-code saves to a good place afterwards.
    EXPECT_EQ(drawer.document().totalBytes, bytes);
    answerSaveWith(dir.path() + "/box.gcode");
    screen.clickSaveGCode();
    EXPECT_EQ(fileRead(dir.path() + "/box.gcode").size(), bytes);
    EXPECT_EQ(stats.gcodeSaves.count, 1);
}

// The G-code save writes only G-code that is all there: with nothing, or only the part of a cancelled job, it
// says so and asks for no name; no file is written and nothing counts as saved.
struct NothingToSaveCase
{
    const char* name;
    enum { Cleared, CancelledJob, NamedButEmpty } state;
};

class NothingToSave : public Saving, public ::testing::WithParamInterface<NothingToSaveCase>
{
};

TEST_P(NothingToSave, IsToldAndWritesNoFile)
{
    const NothingToSaveCase& c = GetParam();
    addBox("slab", 120, 20);
    if (c.state == NothingToSaveCase::CancelledJob) {
        QTimer::singleShot(0, &host, [&] { screen.cancelSliceBackground(); });
        ASSERT_EQ(slice(), "Slicing was cancelled");
    } else if (c.state == NothingToSaveCase::NamedButEmpty) {
        screen.prepareGCodeViewerForSlicing(); // the name of a job's G-code, none of its text
    }
    const QString before = label();
    const QString target = dir.path() + "/empty.gcode";
    answerSaveWith(target);
    ScriptedBoxes boxes;
    screen.clickSaveGCode();
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(boxes.texts, QStringList {"There is no complete G-code to save."});
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(label(), before);
    EXPECT_EQ(stats.gcodeSaves.count, 0);
}

const NothingToSaveCase kNothingToSaveCases[] = {
    {"Cleared", NothingToSaveCase::Cleared},
    {"CancelledJob", NothingToSaveCase::CancelledJob},
    {"NamedButEmpty", NothingToSaveCase::NamedButEmpty},
};
INSTANTIATE_TEST_SUITE_P(Table, NothingToSave, ::testing::ValuesIn(kNothingToSaveCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Saving, ACancelledDialogChangesNothing)
{
    addBox("cube", 10, 2);
    ASSERT_EQ(slice(), QString());
    const QString before = label();
    answerSaveWith(QString());
    screen.clickSaveGCode();
    EXPECT_EQ(label(), before);
    EXPECT_EQ(stats.gcodeSaves.count, 0);
}

// The toolkit's own save dialog, as the user meets it: the name it proposes follows the first extension of the
// options' list, which the label shows too.
struct ProposalCase
{
    const char* name;
    const char* extensions; // the options' list
    const char* proposed;
};

class SaveProposal : public Saving, public ::testing::WithParamInterface<ProposalCase>
{
};

TEST_P(SaveProposal, IsTheLabelsNameWithTheFirstListedExtension)
{
    const ProposalCase& c = GetParam();
    options.findChild<QLineEdit*>("eGCodeFilter")->setText(c.extensions);
    addBox("cube", 10, 2);
    projectFileName = dir.path() + "/box.zvprj";
    ASSERT_EQ(slice(), QString());
    ASSERT_TRUE(label().endsWith(QString("/") + c.proposed)) << label().toStdString();
    setFileDialogRunner({});
    QString proposed;
    whileModalDialog([&] { screen.clickSaveGCode(); },
        [&](QDialog* dialog) {
            proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            QDir().mkpath(TEST_SCREENS_DIR);
            dialog->grab().save(QString(TEST_SCREENS_DIR) + "/slicescreen_save_proposal_" + c.name + ".png");
            dialog->reject();
        });
    EXPECT_EQ(proposed, QString(c.proposed));
    EXPECT_TRUE(label().startsWith("Unsaved GCode: ")); // cancelled: nothing saved
}

const ProposalCase kProposalCases[] = {
    {"DefaultList", "gcode; gco", "box.gcode"},
    {"GcoFirst", "gco; gcode", "box.gco"},
    // An extension of the user's own, not among the defaults.
    {"OwnExtension", "nc; gcode", "box.nc"},
};
INSTANTIATE_TEST_SUITE_P(Table, SaveProposal, ::testing::ValuesIn(kProposalCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Hand-over to the printer host ----

class HandOver : public SliceScreenTest
{
protected:
    void SetUp() override
    {
        SliceScreenTest::SetUp();
        for (const QFileInfo& f : QDir(appDataPath()).entryInfoList({"temp_*.gco"}))
            QFile::remove(f.filePath());
    }
    void TearDown() override
    {
        ipc_stopServer();
        SliceScreenTest::TearDown();
    }
    // The test plays the host.
    void startHost() { ASSERT_TRUE(ipc_startServer("Pellund")); }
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
    startHost();
    addBox("cube", 10, 2);
    ASSERT_EQ(slice(), QString());
    screen.print();
    screen.print();
    const QString first = handOverFile("temp_cube.gco"), second = handOverFile("temp_cube(1).gco");
    EXPECT_EQ(
        hostMessages(4), (QList<QByteArray> {"focus", "open " + first.toUtf8(), "focus", "open " + second.toUtf8()}));
    EXPECT_EQ(fileRead(first).size(), drawer.document().totalBytes);
    EXPECT_EQ(fileRead(second), fileRead(first));
    EXPECT_EQ(stats.prints.count, 2);
}

TEST_F(HandOver, AHandOverNameNeverReusesAFileEvenPastTheThousandth)
{
    startHost();
    addBox("cube", 10, 2);
    ASSERT_EQ(slice(), QString());
    fileWrite(handOverFile("temp_cube.gco"), "printing");
    for (int i = 1; i <= 999; ++i)
        fileWrite(handOverFile(QString("temp_cube(%1).gco").arg(i)), "printing");
    screen.print();
    const QString sent = handOverFile("temp_cube(1000).gco");
    EXPECT_EQ(hostMessages(2), (QList<QByteArray> {"focus", "open " + sent.toUtf8()}));
    EXPECT_EQ(fileRead(handOverFile("temp_cube(999).gco")), QByteArray("printing"));
    EXPECT_EQ(fileRead(sent).size(), drawer.document().totalBytes);
}

TEST_F(HandOver, SavedGCodeGoesByItsPath)
{
    startHost();
    const QString path = writeGCode("saved.gcode", 3);
    ASSERT_TRUE(screen.loadGCode(path, true, -1));
    screen.print();
    EXPECT_EQ(hostMessages(2), (QList<QByteArray> {"focus", "open " + path.toUtf8()}));
    // A file gone since is the host's to report: its path goes unchanged.
    QFile::remove(path);
    screen.print();
    EXPECT_EQ(hostMessages(2), (QList<QByteArray> {"focus", "open " + path.toUtf8()}));
    EXPECT_TRUE(QDir(appDataPath()).entryList({"temp_*.gco"}).isEmpty());
}

TEST_F(HandOver, EditedGCodeGoesWithItsEdits)
{
    startHost();
    const QString path = writeGCode("edited.gcode", 3);
    ASSERT_TRUE(screen.loadGCode(path, true, -1));
    ASSERT_EQ(screen.gcodeEditor()->insertGcodeLinesAt(4, "M117 edited", "\n", false, 0), 1);
    ASSERT_TRUE(screen.gcodeEditor()->rebuildGCode(-1, 0, 1));
    EXPECT_EQ(label(), path); // the editor's reload shows no name
    screen.print();
    const QString sent = handOverFile("temp_edited.gco");
    EXPECT_EQ(hostMessages(2), (QList<QByteArray> {"focus", "open " + sent.toUtf8()}));
    EXPECT_TRUE(fileRead(sent).contains("M117 edited"));
    EXPECT_FALSE(fileRead(path).contains("M117 edited"));

    // A named load ends it: the file goes by its path again.
    ASSERT_TRUE(screen.loadGCode(path, true, -1));
    screen.print();
    EXPECT_EQ(hostMessages(2), (QList<QByteArray> {"focus", "open " + path.toUtf8()}));
}

TEST_F(HandOver, EmptyGCodeOnlyAsksForFocus)
{
    startHost();
    addBox("cube", 10, 2);
    // Nothing shown, and the name of a job's G-code without its text: no hand-over file either time.
    for (const bool named : {false, true}) {
        if (named)
            screen.prepareGCodeViewerForSlicing();
        else
            screen.clickClearGCode();
        screen.print();
        EXPECT_EQ(hostMessages(1), QList<QByteArray> {"focus"});
        waitUntil([] { return false; }, 200);
        EXPECT_TRUE(hostMessages(0).isEmpty());
    }
    EXPECT_EQ(stats.prints.count, 0);
    EXPECT_TRUE(QDir(appDataPath()).entryList({"temp_*.gco"}).isEmpty());
}

TEST_F(HandOver, AFailedHandOverWriteIsReportedAndSendsNothing)
{
    startHost();
    addBox("no/folder", 10, 2); // the name leads into a folder that does not exist
    ASSERT_EQ(slice(), QString());
    ScriptedBoxes boxes;
    screen.print();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("temp_no/folder")) << boxes.texts[0].toStdString();
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(hostMessages(0).isEmpty());
    EXPECT_EQ(stats.prints.count, 0);
}

TEST_F(HandOver, NoHostAndNoProgramIsReported)
{
    ASSERT_FALSE(QFile::exists(appPath() + "Pellund"));
    addBox("cube", 10, 2);
    ASSERT_EQ(slice(), QString());
    ScriptedBoxes boxes;
    screen.print();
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
    startHost();
    options.findChild<QLineEdit*>("eGCodeFileNamePrefix")->setText(c.prefix);
    options.findChild<QLineEdit*>("eGCodeFileNameSuffix")->setText(c.suffix);
    if (*c.object)
        addBox(c.object, 10, 2);
    if (c.projectFile)
        projectFileName = dir.path() + "/box.zvprj";
    screen.prepareGCodeViewerForSlicing();
    EXPECT_EQ(label(), "Unsaved GCode: " + QString(c.label).arg(dir.path()));
    // The G-code a job would leave under that name.
    drawer.document().append("G1 X20 Y20 E1\n", 0);
    screen.gcodeWhole = true;
    screen.print();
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

// ---- The shown G-code on its way out ----

// What brings G-code to the screen.
enum class Step {
    JobOffTheBed, // a 20 mm cube whose right side lies 10 mm beyond the bed's right edge
    JobThatFits, // the same cube in the middle of the bed
    CancelledJob, // a job cancelled: the G-code before it shows again
    FileOpened, // a G-code file opened by name, off the bed too
    EditOffTheBed, // the editor inserts a line drawn past the right edge and reloads
    // On the two-head Vanta: a 15 mm cube at the bed's far left, on head 1, which head 2 cannot reach.
    BackupJobAtTheFarLeft, // sliced in Backup Mode, where both heads print every part
    DualJobAtTheFarLeft, // sliced in Dual Extruder Mode, where head 1 alone prints it
    DualModeChosen, // the window's dual-head mode switched to Dual Extruder Mode, no new job
    BackupModeChosen, // ... to Backup Mode
    CancelledDualJob, // Dual Extruder Mode chosen and a job in it cancelled: the G-code before it shows again
    NarrowerPrinterChosen, // a printer 100 mm wide chosen (from 250): the cube of JobThatFits lies beyond its right
};

class WayOut : public HandOver
{
protected:
    // The save dialog answers with a file in the test's folder and counts that it was asked.
    void answerSave()
    {
        setFileDialogRunner([this](const FileDialogRequest&) {
            ++saveDialogs;
            return QStringList {target};
        });
    }

    void show(Step step)
    {
        switch (step) {
        case Step::JobOffTheBed:
        case Step::JobThatFits:
            project.objects.clear();
            addBox("cube", 20, 2);
            if (step == Step::JobOffTheBed)
                project.objects.first().matrix.e[12] += 125;
            ASSERT_EQ(slice(), QString());
            break;
        case Step::CancelledJob:
            project.objects.clear();
            addBox("slab", 120, 20);
            QTimer::singleShot(0, &host, [this] { screen.cancelSliceBackground(); });
            ASSERT_EQ(slice(), "Slicing was cancelled");
            break;
        case Step::FileOpened:
            ASSERT_TRUE(screen.loadGCode(writeGCode("opened.gcode", 3, "G1 X300 Y10 E1\n"), true, -1));
            break;
        case Step::EditOffTheBed:
            ASSERT_EQ(screen.gcodeEditor()->insertGcodeLinesAt(5, "G1 X280 Y20 E50", "\n", false, 0), 1);
            ASSERT_TRUE(screen.gcodeEditor()->rebuildGCode(-1, 0, 1));
            break;
        case Step::BackupJobAtTheFarLeft:
        case Step::DualJobAtTheFarLeft:
            printer = vantaPrinter();
            printer.dualMode
                = step == Step::BackupJobAtTheFarLeft ? PrinterPreset::BackupMode : PrinterPreset::DualExtruderMode;
            project.objects.clear();
            addBox("cube", 15, 2);
            // World x -170: G-code X 25; head 2 reaches from X 52.
            project.objects.first().matrix.e[12] = -170;
            ASSERT_EQ(slice(), QString());
            break;
        case Step::DualModeChosen:
            printer.dualMode = PrinterPreset::DualExtruderMode;
            break;
        case Step::BackupModeChosen:
            printer.dualMode = PrinterPreset::BackupMode;
            break;
        case Step::CancelledDualJob:
            printer.dualMode = PrinterPreset::DualExtruderMode;
            show(Step::CancelledJob);
            break;
        case Step::NarrowerPrinterChosen:
            ASSERT_EQ(printer.width, 250);
            printer = defaultPrinterPreset(100, 200, 200);
            break;
        }
    }

    QString target = dir.path() + "/out.gcode";
    int saveDialogs = 0;
};

// A job's G-code is judged as the screen shows it when it leaves: Save and Print ask exactly when its printed moves
// leave the bed, also after an edit or a cancelled job that showed it again; a file the user opened goes as before.
// Cancel (what closing the question answers too) asks for no file name, writes nothing and sends the host nothing,
// not even its focus.
struct WayOutCase
{
    const char* name;
    std::vector<Step> steps; // in turn
    bool asks;
    const char* words = "beyond its right edge"; // in the question's detail
};

class ShownGCodeOut : public WayOut, public ::testing::WithParamInterface<WayOutCase>
{
};

TEST_P(ShownGCodeOut, AsksWhenItsMovesLeaveTheBed)
{
    const WayOutCase& c = GetParam();
    startHost();
    {
        ScriptedBoxes shown; // the box after a job off the bed
        for (const Step step : c.steps) {
            show(step);
            if (HasFatalFailure())
                return;
        }
    }
    ASSERT_TRUE(screen.hasWholeGCode());
    saveScreen(QString("way_out_") + c.name);
    EXPECT_EQ(screen.offTheBedVerdict().isEmpty(), !c.asks) << screen.offTheBedVerdict().toStdString();
    answerSave();
    ScriptedBoxes boxes;
    boxes.look = [&c](QMessageBox& box) {
        saveBox(box, QString("slicescreen_way_out_question_") + c.name);
        EXPECT_EQ(box.defaultButton(), box.escapeButton());
    };
    screen.clickSaveGCode();
    screen.print();
    if (!c.asks) {
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        EXPECT_EQ(saveDialogs, 1);
        EXPECT_TRUE(QFile::exists(target));
        EXPECT_EQ(hostMessages(2).value(0), QByteArray("focus"));
        return;
    }
    EXPECT_EQ(boxes.texts,
        (QStringList {"The GCode is outside the work area. Save it anyway?",
            "The GCode is outside the work area. Print it anyway?"}));
    EXPECT_EQ(boxes.details.value(0), boxes.details.value(1));
    EXPECT_TRUE(boxes.details.value(0).contains(c.words)) << boxes.details.value(0).toStdString();
    EXPECT_EQ(saveDialogs, 0);
    EXPECT_FALSE(QFile::exists(target));
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(hostMessages(0).isEmpty());
    EXPECT_TRUE(QDir(appDataPath()).entryList({"temp_*.gco"}).isEmpty());
    EXPECT_EQ(stats.prints.count, 0);
    EXPECT_EQ(stats.gcodeSaves.count, 0);
}

const WayOutCase kWayOutCases[] = {
    {"JobOffTheBed", {Step::JobOffTheBed}, true},
    {"JobThatFits", {Step::JobThatFits}, false},
    // The verdict is the shown G-code's, not the last job's.
    {"JobOffTheBedThenOneThatFits", {Step::JobOffTheBed, Step::JobThatFits}, false},
    {"JobOffTheBedThenAFileOpened", {Step::JobOffTheBed, Step::FileOpened}, false},
    {"FileOpenedThenAJobOffTheBed", {Step::FileOpened, Step::JobOffTheBed}, true},
    {"JobThatFitsEditedOffTheBed", {Step::JobThatFits, Step::EditOffTheBed}, true},
    {"JobOffTheBedThenACancelledJob", {Step::JobOffTheBed, Step::CancelledJob}, true},
    // The G-code is judged for the printer and dual-head mode it was sliced for: its moves and its mode line were
    // made for them, whatever the window has switched to since.
    {"BackupJobBeyondHeadTwoThenDualModeChosen", {Step::BackupJobAtTheFarLeft, Step::DualModeChosen}, true,
        "beyond its left edge"},
    {"BackupJobBeyondHeadTwoThenADualJobCancelled", {Step::BackupJobAtTheFarLeft, Step::CancelledDualJob}, true,
        "beyond its left edge"},
    {"BackupJobBeyondHeadTwoThenADualJob", {Step::BackupJobAtTheFarLeft, Step::DualJobAtTheFarLeft}, false},
    {"DualJobAtTheFarLeftThenBackupModeChosen", {Step::DualJobAtTheFarLeft, Step::BackupModeChosen}, false},
    // A printer chosen since is judged too.
    {"JobThatFitsThenANarrowerPrinterChosen", {Step::JobThatFits, Step::NarrowerPrinterChosen}, true},
};
INSTANTIATE_TEST_SUITE_P(Table, ShownGCodeOut, ::testing::ValuesIn(kWayOutCases),
    [](const auto& info) { return std::string(info.param.name); });

// The question before edited G-code is dropped saves through Save GCode: off the bed, that save asks too, and its
// Cancel keeps the edits and what was to replace them waits.
TEST_F(WayOut, EditedGCodeSavedBeforeItIsReplacedAsksToo)
{
    {
        ScriptedBoxes shown; // the box after the job
        show(Step::JobOffTheBed);
    }
    ASSERT_EQ(screen.gcodeEditor()->insertGcodeLinesAt(4, "M117 edited", "\n", false, 0), 1);
    ASSERT_TRUE(screen.gcodeEditor()->rebuildGCode(-1, 0, 1));
    ASSERT_TRUE(screen.gcodeEdited);
    answerSave();
    ScriptedBoxes boxes(QStringList {"Yes", "Cancel"});
    EXPECT_EQ(screen.trySaveEditedGCode(), socCancel);
    EXPECT_EQ(boxes.texts,
        (QStringList {"The edited G-code has not been saved.", "The GCode is outside the work area. Save it anyway?"}));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(screen.gcodeEdited);

    ScriptedBoxes again(QStringList {"Yes", "Save anyway"});
    EXPECT_EQ(screen.trySaveEditedGCode(), socSaved);
    EXPECT_TRUE(fileRead(target).contains("M117 edited"));
    EXPECT_FALSE(screen.gcodeEdited);
}

// ---- Presets from G-code trailers ----

TEST_F(SliceScreenTest, GCodeWithoutTrailerMakesTheLoadedPresetCurrentOnce)
{
    const QString path = writeGCode("other.gcode", 3);
    currentParams().LayerHeight = 0.3f; // an edit of the current preset
    ASSERT_TRUE(screen.loadGCode(path, true, -1));
    ASSERT_TRUE(screen.loadGCode(path, true, -1));
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    EXPECT_EQ(store.mPresets.keys(), (QStringList {"Default Preset", "Loaded GCode Preset"}));
    EXPECT_EQ(store.mCurrent.name, "Loaded GCode Preset");
    EXPECT_FLOAT_EQ(store.mCurrent.params.LayerHeight, SlicerParams().LayerHeight);
}

TEST_F(SliceScreenTest, SlicedGCodeCarriesItsProfileBackAsThePreset)
{
    addBox("cube", 10, 2);
    currentParams().LayerHeight = 0.25f;
    ASSERT_EQ(slice(), QString());
    const QString path = dir.path() + "/cube.gcode";
    ASSERT_TRUE(drawer.document().save(path));
    currentParams().LayerHeight = 0.2f;
    ASSERT_TRUE(screen.loadGCode(path, true, -1));
    EXPECT_EQ(SlicerPresetsManager::instance().mCurrent.name, "Loaded GCode Preset");
    EXPECT_FLOAT_EQ(SlicerPresetsManager::instance().mCurrent.params.LayerHeight, 0.25f);
}

// A trailer that is not what the slicer writes gives the default settings, and the G-code still shows.
struct TrailerCase
{
    const char* name;
    QByteArray trailer; // the last line
};

class BrokenTrailer : public SliceScreenTest, public ::testing::WithParamInterface<TrailerCase>
{
};

TEST_P(BrokenTrailer, GivesTheDefaultPreset)
{
    const TrailerCase& c = GetParam();
    const QString path = writeGCode("broken.gcode", 4);
    fileWrite(path, fileRead(path) + c.trailer + "\n");
    currentParams().LayerHeight = 0.3f;
    ASSERT_TRUE(screen.loadGCode(path, true, -1));
    EXPECT_EQ(form.seGCodeLayer->maximum(), 3);
    const SlicerPresetsManager& store = SlicerPresetsManager::instance();
    EXPECT_EQ(store.mCurrent.name, "Loaded GCode Preset");
    EXPECT_FLOAT_EQ(store.mCurrent.params.LayerHeight, SlicerParams().LayerHeight);
}

const TrailerCase kTrailerCases[] = {
    {"NotBase64", ";Zyvane_Settings=%%%not base64%%%"},
    {"Empty", ";Zyvane_Settings="},
    // Base64 of bytes that no decompression reads.
    {"NotCompressed", ";Zyvane_Settings=" + QByteArray("\x00\x00\x01\x00garbage garbage", 19).toBase64()},
    // Compressed text that is not a JSON object.
    {"NotJson", ";Zyvane_Settings=" + qCompress("[1, 2, {").toBase64()},
};
INSTANTIATE_TEST_SUITE_P(Table, BrokenTrailer, ::testing::ValuesIn(kTrailerCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
