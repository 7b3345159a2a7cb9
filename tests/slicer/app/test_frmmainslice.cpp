// Slicing from the main window: one job with its labels, count and name; cancel from the progress pump; an
// unusable profile; the two slicing dialogs and what the expert one reaches of the window; presets from
// profile files. The slicing screen's own behaviour is tested without the window in parts/test_slicescreen.cpp.

#include "../model/topofixtures.h"
#include "answers.h"
#include "slicer/app/Translator.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/engine/Slice.h"
#include "slicer/previews/ZVPreviewManager.h"
#include "slicingwindow.h"
#include "tests/guistall.h"
#include "tests/testutil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QTemporaryDir>

#include <cmath>

namespace {

const QStringList kSliceLabels {"Slice...", "Slice...", "Slice..."};
const QStringList kCancelLabels {"Cancel...", "Cancel...", "Cancel..."};

// What the window looked like while the job ran, seen from the job's own thread.
struct DuringJob
{
    QStringList labels;
    bool centralEnabled = true;
    bool seen = false;
};

class Slicing : public SlicingWindow
{
protected:
    // Records the window's state when the job starts; cleared at the end of the test.
    DuringJob watchJobStart()
    {
        setSliceLogHook([this](const QByteArray& line) {
            if (!line.startsWith("SLICING STARTED"))
                return;
            during.labels = sliceLabels();
            during.centralEnabled = window->ui->centralWidget->isEnabled();
            during.seen = true;
        });
        return during;
    }
    void TearDown() override
    {
        setSliceLogHook({});
        SlicingWindow::TearDown();
    }
    DuringJob during;
};

TEST_F(Slicing, ASavedProjectSlicesIntoAnUnsavedGCodeNamedAfterIt)
{
    FrmMain& w = open();
    addBox("cube", 10, 2);
    const QString project = dir.path() + "/box.zvprj";
    ASSERT_TRUE(w.fileOps.save(project));
    watchJobStart();
    const int slices = w.sessionStats.slices.count;
    w.sliceBackground();
    ASSERT_TRUE(during.seen);
    EXPECT_EQ(during.labels, kCancelLabels);
    EXPECT_FALSE(during.centralEnabled);
    EXPECT_EQ(sliceLabels(), kSliceLabels);
    EXPECT_TRUE(w.ui->centralWidget->isEnabled());
    EXPECT_EQ(label(), "Unsaved GCode: " + dir.path() + "/box.gcode");
    EXPECT_EQ(w.sliceScreen.suggestedGCodeFileName, "box");
    EXPECT_EQ(w.sessionStats.slices.count, slices + 1);
    EXPECT_EQ(w.sessionStats.slices.bytes, int(w.gcodeDrawer()->document().totalBytes));
    EXPECT_GT(w.gcodeDrawer()->layerCount(), 5);
    EXPECT_EQ(w.ui->seGCodeLayer->value(), w.gcodeDrawer()->layerCount() - 1);
    EXPECT_EQ(w.getEditMode(), emGCode);
    saveScreen("sliced_box");
}

TEST_F(Slicing, TheSlicedGCodeShowsInTheViewUntilCleared)
{
    FrmMain& w = open();
    addBox("plate", 60, 2);
    w.sliceBackground();
    QTest::qWait(1500); // the slide to the G-code screen
    auto frame = [&] {
        w.viewer->paintBox->repaint();
        return qobject_cast<QOpenGLWidget*>(w.viewer->paintBox)
            ->grabFramebuffer()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage sliced = frame();
    saveScreen("sliced_plate");
    w.clickClearGCode();
    QTest::qWait(100);
    const QImage cleared = frame();
    saveScreen("cleared_plate");
    ASSERT_EQ(sliced.size(), cleared.size());
    int changed = 0;
    for (int y = 0; y < sliced.height(); y += 2)
        for (int x = 0; x < sliced.width(); x += 2)
            changed += sliced.pixel(x, y) != cleared.pixel(x, y);
    EXPECT_GT(changed, 200);
}

TEST_F(Slicing, CancelFromTheProgressPumpEmptiesThePreviewAndCountsNothing)
{
    FrmMain& w = open();
    // Large enough that the job pumps events before it ends.
    addBox("slab", 120, 20);
    bool cancelledInsideJob = false;
    QTimer::singleShot(0, &w, [&] {
        cancelledInsideJob = w.sliceScreen.sliceRunning;
        EXPECT_EQ(sliceLabels(), kCancelLabels);
        w.cancelSliceBackground();
    });
    ScriptedBoxes boxes;
    w.sliceBackground();
    ASSERT_TRUE(cancelledInsideJob) << "the job ended before it pumped events";
    EXPECT_EQ(w.gcodeDrawer()->document().totalBytes, 0);
    EXPECT_EQ(w.gcodeDrawer()->layerCount(), 1);
    EXPECT_EQ(sliceLabels(), kSliceLabels);
    EXPECT_TRUE(w.ui->centralWidget->isEnabled());
    EXPECT_EQ(w.sessionStats.slices.count, 0);
    EXPECT_TRUE(boxes.texts.isEmpty());
    saveScreen("cancelled");

    // The next job runs to its end.
    w.project.objects.clear();
    addBox("cube", 10, 2);
    w.sliceBackground();
    EXPECT_EQ(w.sessionStats.slices.count, 1);
    EXPECT_GT(w.gcodeDrawer()->document().totalBytes, 0);
}

TEST_F(Slicing, AnUnusableProfileIsReportedAndLeavesAWorkingWindow)
{
    FrmMain& w = open();
    addBox("cube", 10, 2);
    currentParams().LayerHeight = std::nanf("");
    ScriptedBoxes boxes;
    w.sliceBackground();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("LayerHeight")) << boxes.texts[0].toStdString();
    EXPECT_EQ(sliceLabels(), kSliceLabels);
    EXPECT_TRUE(w.ui->centralWidget->isEnabled());
    EXPECT_FALSE(w.isJobRunning());
    EXPECT_EQ(w.gcodeDrawer()->document().totalBytes, 0);
    EXPECT_EQ(w.sessionStats.slices.count, 0);
    saveScreen("unusable_profile");

    currentParams().LayerHeight = 0.2f;
    w.sliceBackground();
    EXPECT_EQ(w.sessionStats.slices.count, 1);
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(Slicing, TheSliceKeyDuringAJobStartsNoSecondJob)
{
    FrmMain& w = open();
    addBox("slab", 120, 20);
    int starts = 0;
    setSliceLogHook([&](const QByteArray& line) { starts += line.startsWith("SLICING STARTED"); });
    QTimer::singleShot(0, &w, [&] {
        w.sliceBackground();
        w.cancelSliceBackground();
    });
    w.sliceBackground();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(w.ui->centralWidget->isEnabled());
}

// ---- A long job: the window answers throughout and a cancel is taken at once ----

// A sphere of a million triangles, 150 mm across, at 0.05 mm layers on a team of two threads: 3,000 layers,
// more than ten seconds of work on a machine of two cores or more, with every phase long enough to be seen.
class LongJob : public Slicing
{
protected:
    FrmMain& openWithSphere()
    {
        FrmMain& w = open();
        w.resize(1024, 700);
        QApplication::setActiveWindow(&w);
        w.options.setMaxCores(2);
        // The software renderer builds each shader on its first frame, for a second or more: a small job
        // and the way back to the objects draw them all once, as any earlier use of the window would have.
        addBox("warm-up", 10, 2);
        w.sliceBackground();
        w.setEditMode(emSelect, true);
        w.finishScreenSlide();
        w.viewer->paintBox->repaint();
        w.project.objects.clear();
        Faces sphere = sphereMesh(V3f(0, 75, 0), 75, 501, 1000);
        sphere.crc = sphere.calcCrc();
        w.project.addObj(sphere, "sphere", false);
        // The user sees the sphere before slicing it: its first frame builds shaders and buffers, the second
        // tells the view what a frame of it costs.
        const int frames = w.viewer->framesDrawn + 2;
        QTest::qWaitFor(
            [&] {
                w.viewer->paintBox->update();
                return w.viewer->framesDrawn >= frames;
            },
            30000);
        currentParams().LayerHeight = 0.05f;
        currentParams().FirstLayerHeight = 0.05f;
        // Counts the frames the view draws once the slice buttons read "Cancel...".
        paints.onPaint = [this] { cancelFrames += sliceLabels() == kCancelLabels; };
        w.viewer->paintBox->installEventFilter(&paints);
        setSliceLogHook([this](const QByteArray& line) {
            if (line.startsWith("SLICING STARTED")) {
                jobStarted = true;
                cancelFramesAtStart = cancelFrames;
            }
        });
        return w;
    }

    struct PaintCounter : QObject
    {
        std::function<void()> onPaint;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && onPaint)
                onPaint();
            return false;
        }
    } paints;
    int cancelFrames = 0;
    int cancelFramesAtStart = -1;
    bool jobStarted = false;
    GuiStallMeter meter;
};

TEST_F(LongJob, TheWindowAnswersThroughoutAndReadsCancelFromTheFirstFrame)
{
    FrmMain& w = openWithSphere();
    ScriptedBoxes boxes;
    meter.start();
    w.sliceBackground();
    meter.stop();
    saveScreen("long_job_done");
    EXPECT_EQ(w.sessionStats.slices.count, 2);
    EXPECT_GT(w.gcodeDrawer()->layerCount(), 2900);
    // The job's first frame is drawn before its work starts.
    EXPECT_GE(cancelFramesAtStart, 1);
    EXPECT_LT(meter.longestStallMs(), 500)
        << "ending " << meter.longestStallEndMs() << " ms into " << meter.elapsedMs() << " ms";
}

struct CancelCase
{
    const char* name;
    bool key; // "Ctrl+Shift+L", else a click on the G-code screen's "Cancel..."
    bool once; // as soon as the job runs (its sectioning), else once its first layers are in the preview
};

class LongJobCancel : public LongJob, public ::testing::WithParamInterface<CancelCase>
{
};

// A cancel stops the job within a second, whatever the job is doing, and leaves no G-code and no box. The window
// answers throughout the job up to the cancel; after it, the way back to the sphere's screen does not slide (a
// frame of it costs more than the view's budget here), and one frame of the million triangles is what it costs.
TEST_P(LongJobCancel, StopsTheJobAtOnceWithoutGCodeOrBox)
{
    const CancelCase& c = GetParam();
    FrmMain& w = openWithSphere();
    ScriptedBoxes boxes;
    QElapsedTimer sinceCancel;
    int modeAtCancel = -1;
    qint64 stallBeforeCancel = -1;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (sinceCancel.isValid() || !jobStarted || (!c.once && w.gcodeDrawer()->document().totalBytes == 0))
            return;
        modeAtCancel = w.viewer->editMode;
        stallBeforeCancel = meter.longestStallMs();
        saveScreen(QString("long_job_before_cancel_") + c.name);
        sinceCancel.start();
        if (c.key) {
            QTest::keyClick(w.windowHandle(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            QWidget* box = w.viewer->paintBox;
            const QPoint at = box->mapTo(&w, w.btnSys.sliceButtons[2]->rect().center());
            QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        }
    });
    poll.start();
    meter.start();
    w.sliceBackground();
    const qint64 stoppedAfter = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
    meter.stop();
    poll.stop();
    saveScreen(QString("long_job_cancelled_") + c.name);
    ASSERT_GE(stoppedAfter, 0) << "the job ended before the cancel";
    EXPECT_LT(stoppedAfter, 1000);
    EXPECT_LT(stallBeforeCancel, 500) << "the job held the window; stopped " << stoppedAfter << " ms after";
    EXPECT_TRUE(w.sliceScreen.sliceCancelled);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
    EXPECT_EQ(w.gcodeDrawer()->document().totalBytes, 0);
    EXPECT_EQ(w.sessionStats.slices.count, 1); // the warm-up's
    EXPECT_EQ(modeAtCancel, emGCode);
    // The G-code screen's button returns to where the user was; the key leaves the empty G-code screen.
    EXPECT_EQ(w.viewer->editMode == emGCode, c.key);
}

const CancelCase kCancelCases[] = {
    {"ClickWhileSectioning", false, true},
    {"ClickDuringLayers", false, false},
    {"KeyWhileSectioning", true, true},
    {"KeyDuringLayers", true, false},
};
INSTANTIATE_TEST_SUITE_P(
    Table, LongJobCancel, ::testing::ValuesIn(kCancelCases), [](const auto& info) { return std::string(info.param.name); });

// ---- The slicing dialogs ----

struct DialogCase
{
    const char* name;
    bool startSimple; // which dialog the last press used
    QStringList clicks; // in the dialogs as they open; "" closes one
    QStringList seen;
    int slicesOnReturn; // jobs run when showFrmSlicer returned
    int slicesAfterEvents; // and once the event loop ran
    bool simpleAfter; // the dialog the next press opens
};

class Dialogs : public Slicing, public ::testing::WithParamInterface<DialogCase>
{
};

TEST_P(Dialogs, RunInTurnAndStartTheJob)
{
    const DialogCase& c = GetParam();
    FrmMain& w = open();
    addBox("cube", 10, 2);
    w.frmSlicerIsSimple = c.startSimple;
    DialogDriver driver;
    driver.steps = c.clicks;
    w.showFrmSlicer();
    EXPECT_EQ(driver.seen, c.seen);
    EXPECT_EQ(w.sessionStats.slices.count, c.slicesOnReturn);
    EXPECT_EQ(FrmSlicer::instance, nullptr);
    waitUntil([&] { return w.sessionStats.slices.count == c.slicesAfterEvents; }, 5000);
    QTest::qWait(50);
    EXPECT_EQ(w.sessionStats.slices.count, c.slicesAfterEvents);
    EXPECT_EQ(w.frmSlicerIsSimple, c.simpleAfter);

    // The next press opens the dialog used last.
    driver.steps = QStringList {QString()};
    driver.seen.clear();
    w.showFrmSlicer();
    EXPECT_EQ(driver.seen.value(0), c.simpleAfter ? "FrmSlicerSimple" : "FrmSlicer");
}

const DialogCase kDialogCases[] = {
    // The expert dialog's job starts from the event loop, after the dialog closed.
    {"ExpertSlicesAfterClosing", false, {"bSlice"}, {"FrmSlicer"}, 0, 1, false},
    // The easy dialog's job runs before its function returns.
    {"EasySlicesAtOnce", true, {"bSlice"}, {"FrmSlicerSimple"}, 1, 1, true},
    {"ClosingEasySlicesNothing", true, {""}, {"FrmSlicerSimple"}, 0, 0, true},
    {"ClosingExpertSlicesNothing", false, {""}, {"FrmSlicer"}, 0, 0, false},
    {"SwitchingBackAndForthEndsInEasy", false, {"bBasicSettings", "bSwitchToExpert", "bBasicSettings", "bSlice"},
        {"FrmSlicer", "FrmSlicerSimple", "FrmSlicer", "FrmSlicerSimple"}, 1, 1, true},
    {"SwitchingEndsInExpert", true, {"bSwitchToExpert", "bBasicSettings", "bSwitchToExpert", "bSlice"},
        {"FrmSlicerSimple", "FrmSlicer", "FrmSlicerSimple", "FrmSlicer"}, 0, 1, false},
};
INSTANTIATE_TEST_SUITE_P(
    Table, Dialogs, ::testing::ValuesIn(kDialogCases), [](const auto& info) { return std::string(info.param.name); });

// The expert dialog the window runs reaches the window through what the window lends it: the printer's head
// count, the scene's name proposed for an exported preset, the language of the hints, and the scene the
// preview view keeps while it shows its samples.
TEST_F(Slicing, TheExpertDialogSeesTheWindowsPrinterSceneAndLanguage)
{
    FrmMain& w = open();
    addBox("cube", 10, 2);
    ASSERT_TRUE(w.fileOps.save(dir.path() + "/lever.zvprj"));
    const QByteArray scene = w.project.saveToStr(false);
    const_cast<PrinterPreset&>(w.currentPrinterPreset()).dualExtruder = true;
    FileDialogAnswers files; // the export is cancelled
    struct Seen
    {
        bool dialog = false, secondHead = false;
        QString language;
        const Project* viewProject = nullptr;
        QByteArray viewKept;
    } seen;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        FrmSlicer* d = FrmSlicer::instance;
        if (!d || !d->isVisible() || seen.dialog)
            return;
        auto* view = d->findChild<ZVPreviewGLWidget*>("lPreview");
        auto* pane = d->findChild<ZVPreviewManager*>("previewAndHintManager");
        if (!view || !pane || (view->storedProject.isNull() && clock.elapsed() < 5000))
            return; // the view keeps the scene when its GL starts
        seen.dialog = true;
        seen.secondHead = !d->findChild<QWidget*>("seHead2Temp")->isHidden();
        seen.language = pane->hintLanguage ? pane->hintLanguage() : QString("<unset>");
        seen.viewProject = view->currentProject();
        seen.viewKept = view->storedProject;
        QDir().mkpath(TEST_SCREENS_DIR);
        d->grab().save(QString(TEST_SCREENS_DIR) + "/slicing_expert_dialog_of_the_window.png");
        QTest::mouseClick(d->findChild<QPushButton*>("bExportPreset"), Qt::LeftButton);
        d->reject();
    });
    poll.start();
    w.showFrmSlicerAdvanced();
    poll.stop();
    ASSERT_TRUE(seen.dialog);
    EXPECT_TRUE(seen.secondHead);
    EXPECT_EQ(seen.language.toStdString(), multilangCurrentLang().toStdString());
    EXPECT_EQ(seen.viewProject, &w.project);
    EXPECT_EQ(seen.viewKept, scene);
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_TRUE(files.asked[0].folder.contains("lever")) << files.asked[0].folder.toStdString();
}

// ---- Presets from files ----

struct ImportCase
{
    const char* name;
    const char* fileName; // of the profile file
    const char* existing; // a stored preset before the import, or ""
    const char* answer; // the button clicked when asked to overwrite, or ""
    bool asked;
    QStringList stored; // the store's names afterwards, in order
    const char* current; // "": nothing selected by the import (the default stays)
    bool dialogOpened;
};

class Import : public Slicing, public ::testing::WithParamInterface<ImportCase>
{
};

TEST_P(Import, StoresUnderTheFileNameAndOpensTheDialog)
{
    const ImportCase& c = GetParam();
    FrmMain& w = open();
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    if (*c.existing) {
        SlicerParams old;
        old.LayerHeight = 0.3f;
        w.storeSlicerPreset(c.existing, old, true, false);
    }
    SlicerParams profile;
    profile.LayerHeight = 0.15f;
    ScriptedBoxes boxes(*c.answer ? QStringList {c.answer} : QStringList());
    DialogDriver driver;
    w.importSettings(writeProfile(c.fileName, profile));
    EXPECT_EQ(!boxes.texts.isEmpty(), c.asked);
    if (c.asked) {
        EXPECT_EQ(boxes.texts.value(0), "There is already a preset with this name.\nDo you want to overwrite it?");
    }
    EXPECT_EQ(store.mPresets.keys(), c.stored);
    const QString current = *c.current ? c.current : SlicerPresetsManager::defaultPresetName();
    EXPECT_EQ(store.mCurrent.name, current);
    if (*c.current) {
        EXPECT_FLOAT_EQ(store.mPresets.value(current).params.LayerHeight, 0.15f);
    }
    EXPECT_EQ(!driver.seen.isEmpty(), c.dialogOpened);
}

const ImportCase kImportCases[] = {
    // The base name ends at the first dot.
    {"SeveralDots", "fast.v2.final.zvsp", "", "", false, {"Default Preset", "fast"}, "fast", true},
    {"ReservedName", "Default Preset.zvsp", "", "", false, {"Default Preset", "Imported Default Preset"},
        "Imported Default Preset", true},
    // The reserved name's import exists already: numbered, without a question.
    {"ReservedNameTaken", "Default Preset.zvsp", "Imported Default Preset", "", false,
        {"Default Preset", "Imported Default Preset", "Imported Default Preset (1)"}, "Imported Default Preset (1)",
        true},
    // Another letter case: Overwrite keeps the stored name's case.
    {"OverwriteKeepsStoredCase", "FAST.zvsp", "Fast", "Overwrite", true, {"Default Preset", "Fast"}, "Fast", true},
    {"AutoRenameNumbers", "FAST.zvsp", "Fast", "Auto Rename", true, {"Default Preset", "FAST (1)", "Fast"}, "FAST (1)",
        true},
    {"CancelStoresNothing", "FAST.zvsp", "Fast", "Cancel", true, {"Default Preset", "Fast"}, "", false},
};
INSTANTIATE_TEST_SUITE_P(
    Table, Import, ::testing::ValuesIn(kImportCases), [](const auto& info) { return std::string(info.param.name); });

struct BadProfileCase
{
    const char* name;
    std::function<void(const QString&)> make; // makes what the path names
    bool reported; // a message, nothing stored, no dialog
};

class BadProfile : public Slicing, public ::testing::WithParamInterface<BadProfileCase>
{
};

TEST_P(BadProfile, IsReportedOrReadAsDefaults)
{
    const BadProfileCase& c = GetParam();
    FrmMain& w = open();
    const QString path = dir.path() + "/bad.zvsp";
    c.make(path);
    ScriptedBoxes boxes;
    DialogDriver driver;
    w.importSettings(path);
    const QStringList stored = SlicerPresetsManager::instance().mPresets.keys();
    if (c.reported) {
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains("bad.zvsp")) << boxes.texts[0].toStdString();
        EXPECT_EQ(stored, QStringList {"Default Preset"});
        EXPECT_TRUE(driver.seen.isEmpty());
    } else {
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_EQ(stored, (QStringList {"Default Preset", "bad"}));
        EXPECT_FLOAT_EQ(
            SlicerPresetsManager::instance().mPresets.value("bad").params.LayerHeight, SlicerParams().LayerHeight);
    }
}

const BadProfileCase kBadProfileCases[] = {
    {"Missing", [](const QString&) {}, true},
    {"Folder", [](const QString& p) { QDir().mkpath(p); }, true},
    // Far beyond any profile: not read at all.
    {"Huge", [](const QString& p) { fileWrite(p, QByteArray(17 * 1024 * 1024, ' ')); }, true},
    // Not a JSON object: the defaults.
    {"NotJson", [](const QString& p) { fileWrite(p, "\x01garbage{"); }, false},
    {"JsonArray", [](const QString& p) { fileWrite(p, "[1, 2]"); }, false},
};
INSTANTIATE_TEST_SUITE_P(Table, BadProfile, ::testing::ValuesIn(kBadProfileCases),
    [](const auto& info) { return std::string(info.param.name); });

struct ScriptCase
{
    const char* name;
    const char* answer; // to the question about the script; "" when none may come
    bool storedBefore; // a stored preset holds the same script
    bool kept;
};

class ForeignScript : public Slicing, public ::testing::WithParamInterface<ScriptCase>
{
};

TEST_P(ForeignScript, RunsOnlyWhenTheUserKeepsIt)
{
    const ScriptCase& c = GetParam();
    FrmMain& w = open();
    const QByteArray script = "if (layerIdx == 1) addGCode('M117 hi');";
    if (c.storedBefore) {
        SlicerParams mine;
        mine.LayerScript = script;
        w.storeSlicerPreset("mine", mine, true, false);
    }
    SlicerParams profile;
    profile.LayerScript = script;
    ScriptedBoxes boxes(*c.answer ? QStringList {c.answer} : QStringList());
    DialogDriver driver;
    w.importSettings(writeProfile("scripted.zvsp", profile));
    EXPECT_EQ(boxes.texts.size(), *c.answer ? 1 : 0);
    if (*c.answer) {
        EXPECT_TRUE(boxes.texts.value(0).contains("\"scripted\""));
    }
    const SlicerPreset stored = SlicerPresetsManager::instance().mPresets.value("scripted");
    EXPECT_EQ(stored.params.LayerScript, c.kept ? script : QByteArray());
    EXPECT_EQ(SlicerPresetsManager::instance().mCurrent.name, "scripted");
}

const ScriptCase kScriptCases[] = {
    {"AnsweredNoStoredEmpty", "No", false, false},
    {"AnsweredYesKept", "Yes", false, true},
    // The user's own script, already in a stored preset: no question.
    {"KnownScriptKept", "", true, true},
};
INSTANTIATE_TEST_SUITE_P(Table, ForeignScript, ::testing::ValuesIn(kScriptCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
