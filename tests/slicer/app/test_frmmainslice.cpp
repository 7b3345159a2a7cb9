// Slicing from the main window: one job with its labels, count and name; cancel from the progress pump, and
// input made during a job that is read after it; an unusable profile; the two slicing dialogs and what the
// expert one reaches of the window; presets from profile files. The slicing screen's own behaviour is tested
// without the window in parts/test_slicescreen.cpp.

#include "../model/topofixtures.h"
#include "answers.h"
#include "savedialog.h"
#include "slicer/app/Translator.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/engine/Slice.h"
#include "slicer/previews/ZVPreviewManager.h"
#include "slicingwindow.h"
#include "tests/guistall.h"
#include "tests/owndisplay.h"
#include "tests/testutil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <qpa/qwindowsysteminterface.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

const QStringList kSliceLabels {"Slice...", "Slice...", "Slice..."};
const QStringList kCancelLabels {"Cancel...", "Cancel...", "Cancel..."};

// The cases of a user's screen run on a server with that screen; the keys need the window active.
const bool kOwnDisplay = owndisplay::mark({"LongJob", "LongJobCancel"}, "1366x768x24")
    && owndisplay::mark({"LateInput", "JobWithoutGCode"});

// Input as the window system hands it over: queued, and read when the window's thread next runs its events.
// Any thread may queue it, as the display's reader thread does while the window's thread is busy.
struct QueuedInput
{
    QWindow* window = nullptr;
    QPointF at, globalAt;

    // At the G-code screen's slice button, while that screen is shown (the buttons lie out the shown screen).
    void aim(FrmMain& w)
    {
        at = w.viewer->paintBox->mapTo(&w, w.btnSys.sliceButtons[2]->rect().center());
        globalAt = w.mapToGlobal(at.toPoint());
        window = w.windowHandle();
    }
    void press() const { mouse(Qt::LeftButton, QEvent::MouseButtonPress); }
    void release() const { mouse(Qt::NoButton, QEvent::MouseButtonRelease); }
    void click() const
    {
        press();
        release();
    }
    void sliceKey() const
    {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, type, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    }

private:
    void mouse(Qt::MouseButtons buttons, QEvent::Type type) const
    {
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, at, globalAt, buttons, Qt::LeftButton, type);
    }
};

// Calls back on each paint of the widget it filters.
struct PaintCounter : QObject
{
    std::function<void()> onPaint;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && onPaint)
            onPaint();
        return false;
    }
};

// Calls back once, when the widget it filters paints the first frame after frames whose slice buttons read
// "Cancel...": until that frame is on the screen the user sees the job's buttons.
struct FrameAfterTheJob : QObject
{
    std::function<QStringList()> labels;
    std::function<void()> onFrame; // as its paint starts
    bool cancelDrawn = false;
    bool seen = false;
    std::atomic<bool> shown {false}; // once it is drawn
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || seen)
            return false;
        const bool cancel = labels() == kCancelLabels;
        cancelDrawn = cancelDrawn || cancel;
        if (cancelDrawn && !cancel) {
            seen = true;
            if (onFrame)
                onFrame();
            QTimer::singleShot(0, this, [this] { shown = true; });
        }
        return false;
    }
};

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
    QString gcodeFigures() const
    {
        const ViewerOptions o = window->viewerOptions();
        return gcodeScreenFigures(*window->gcodeDrawer(), *window->ui, o.filamentPrices, o.languageId);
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

// "Clear GCode" leaves the G-code screen as a fresh window shows it: nothing of the cleared G-code in the view, its
// statistics, the Line box or the pause controls.
TEST_F(Slicing, TheSlicedGCodeShowsInTheViewUntilCleared)
{
    FrmMain& w = open();
    w.setEditMode(emGCode, true);
    // The pause controls are set up when first shown.
    ASSERT_TRUE(waitUntil([&] { return w.ui->slGCodeLayer->isVisible(); }, 5000));
    const QString fresh = gcodeFigures();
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
    EXPECT_NE(gcodeFigures(), fresh);
    w.clickClearGCode();
    QTest::qWait(100);
    const QImage cleared = frame();
    saveScreen("cleared_plate");
    EXPECT_EQ(gcodeFigures().toStdString(), fresh.toStdString());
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

// A cancel taken while the job's first frame is drawn, before the engine has started, stops the engine at its
// first report instead of letting it run to its end for a result that is thrown away.
TEST_F(Slicing, ACancelBeforeTheEngineStartsStopsItAtItsFirstReport)
{
    FrmMain& w = open();
    addBox("slab", 120, 20);
    QByteArrayList ends;
    setSliceLogHook([&](const QByteArray& line) {
        if (line.startsWith("SLICING CANCELED") || line.startsWith("SLICING FINISHED"))
            ends << line.left(line.indexOf(" ON "));
    });
    PaintCounter firstFrame;
    bool cancelled = false;
    firstFrame.onPaint = [&] {
        if (cancelled || sliceLabels() != kCancelLabels)
            return;
        cancelled = true;
        // The engine has not started, but the job counts as running: "Cancel..." cancels it.
        EXPECT_EQ(currentSlicer.load(), nullptr);
        EXPECT_TRUE(w.sliceJobActive());
        w.cancelSliceBackground();
    };
    w.viewer->paintBox->installEventFilter(&firstFrame);
    ScriptedBoxes boxes;
    w.sliceBackground();
    w.viewer->paintBox->removeEventFilter(&firstFrame);
    ASSERT_TRUE(cancelled) << "the job drew no first frame";
    EXPECT_EQ(ends.join(", ").toStdString(), "SLICING CANCELED");
    EXPECT_EQ(w.gcodeDrawer()->document().totalBytes, 0);
    EXPECT_EQ(w.sessionStats.slices.count, 0);
    EXPECT_EQ(sliceLabels(), kSliceLabels);
    EXPECT_TRUE(boxes.texts.isEmpty());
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

// ---- A job that leaves no G-code of its own ----

struct NoGCodeCase
{
    const char* name;
    enum { Nothing, Sliced, Loaded } before; // what the G-code screen showed when the job began
    // Key, Click: as soon as the job runs; ...OnceShown: once the preview shows some of its G-code (a user's cancel
    // halfway); KeyAtTheEnd: read only once the engine has returned; Failed: an unusable profile; NothingToPrint: a
    // plate thinner than a layer, whose job runs to its end without a model's extruding move.
    enum { Key, Click, KeyOnceShown, ClickOnceShown, KeyAtTheEnd, Failed, NothingToPrint } end;
    bool click() const { return end == Click || end == ClickOnceShown; }
};

class JobWithoutGCode : public Slicing, public ::testing::WithParamInterface<NoGCodeCase>
{
protected:
    // The screen slide ended: a key pressed during one would wait for its end.
    static void atRest(FrmMain& w)
    {
        w.finishScreenSlide();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.slideInProgress; }, 5000));
    }
    // The 3D view at rest on the G-code screen, the pointer away from the buttons.
    QImage gcodeScreen(FrmMain& w)
    {
        QApplication::setActiveWindow(&w);
        if (w.getEditMode() != emGCode)
            QTest::keyClick(w.viewer->paintBox, Qt::Key_3);
        atRest(w);
        // As the display moves it: the view's hover (a button's tooltip) follows.
        movePointerTo(w, w.viewer->paintBox->mapTo(&w, w.viewer->paintBox->rect().center()));
        QTest::qWait(500);
        w.viewer->paintBox->repaint();
        return qobject_cast<QOpenGLWidget*>(w.viewer->paintBox)
            ->grabFramebuffer()
            .convertToFormat(QImage::Format_RGB32);
    }
};

// However a job ends without G-code of its own (its key or a click on "Cancel...", at its start or once some of its
// G-code is shown, its key read only at its end, an unusable profile, nothing to print), the window is as it was
// before it: the G-code shown then comes back under its name, in the title, in the view and in its figures
// (statistics, Line box, pause controls), and "Save GCode" writes it whole; with none before, the title names none,
// the screen shows the figures of a fresh window (no pause offered, no finish time), "Print" is not offered and "Save
// GCode" writes no file but says why. A failure says why, and a job with nothing to print says so in the command-line
// slicer's words.
TEST_P(JobWithoutGCode, LeavesTheWindowAsItWasBefore)
{
    const NoGCodeCase& c = GetParam();
    FrmMain& w = open();
    QApplication::setActiveWindow(&w);
    SaveDialogSteps::startIn(dir.path());
    if (c.before == NoGCodeCase::Sliced) {
        addBox("cube", 10, 2);
        w.sliceBackground();
        ASSERT_TRUE(w.sliceScreen.hasWholeGCode());
    } else if (c.before == NoGCodeCase::Loaded) {
        ASSERT_TRUE(w.loadGCode(writeGCode("shown.gcode", 30), true, -1));
    }
    QTRY_VERIFY(!w.sliceScreen.droppingJobInput());
    const QString labelBefore = label();
    const QByteArray textBefore = shownText(w);
    const QImage before = gcodeScreen(w);
    QTRY_VERIFY(w.windowTitle().contains("GCode:["));
    const QString titleBefore = w.windowTitle();
    const QString figuresBefore = gcodeFigures();
    saveScreen(QString("no_gcode_before_") + c.name);
    if (c.before == NoGCodeCase::Nothing) {
        EXPECT_TRUE(figuresBefore.endsWith("Insert not offered")) << figuresBefore.toStdString();
    }
    if (c.click()) {
        QTest::keyClick(w.viewer->paintBox, Qt::Key_1); // where the user sliced from: the objects
        atRest(w);
    }

    w.project.objects.clear();
    if (c.end == NoGCodeCase::NothingToPrint)
        addBox("thin", 20, 0.05f);
    else
        addBox("slab", 120, 20); // the job pumps events before it ends
    QueuedInput input;
    bool aimed = false;
    setSliceLogHook([&](const QByteArray& line) {
        const bool started = line.startsWith("SLICING STARTED");
        if (started) {
            input.aim(w);
            aimed = true;
        }
        if (started && (c.end == NoGCodeCase::Key || c.end == NoGCodeCase::Click))
            c.click() ? input.click() : input.sliceKey();
        else if (line.startsWith("SLICING FINISHED") && c.end == NoGCodeCase::KeyAtTheEnd)
            input.sliceKey(); // read only once the engine has returned
    });
    // Runs in the job's rounds of events.
    bool sentOnceShown = false;
    QTimer onceShown;
    onceShown.setInterval(20);
    QObject::connect(&onceShown, &QTimer::timeout, [&] {
        if (sentOnceShown || !aimed || !w.sliceScreen.sliceRunning || w.gcodeDrawer()->stateCount() == 0)
            return;
        sentOnceShown = true;
        saveScreen(QString("no_gcode_shown_") + c.name);
        c.click() ? input.click() : input.sliceKey();
    });
    const bool cancelOnceShown = c.end == NoGCodeCase::KeyOnceShown || c.end == NoGCodeCase::ClickOnceShown;
    if (cancelOnceShown)
        onceShown.start();
    if (c.end == NoGCodeCase::Failed)
        currentParams().LayerHeight = std::nanf("");
    ScriptedBoxes boxes;
    const int slices = w.sessionStats.slices.count;
    QTest::keyClick(w.viewer->paintBox, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    setSliceLogHook({});
    onceShown.stop();
    QTRY_VERIFY(!w.sliceScreen.droppingJobInput());
    EXPECT_EQ(sentOnceShown, cancelOnceShown) << "the job ended before it showed G-code";
    EXPECT_EQ(w.sessionStats.slices.count, slices);
    if (c.end == NoGCodeCase::NothingToPrint) {
        EXPECT_EQ(boxes.texts,
            QStringList {"Nothing to print: the models give no extruding move (too thin, open or inside out?)"});
    } else {
        EXPECT_EQ(boxes.texts.size(), c.end == NoGCodeCase::Failed ? 1 : 0) << boxes.texts.join(" | ").toStdString();
    }
    EXPECT_EQ(w.getEditMode() == emGCode, !c.click());

    // Key "3" shows the G-code screen: what it showed before the job, or nothing.
    const QImage after = gcodeScreen(w);
    saveScreen(QString("no_gcode_after_") + c.name);
    EXPECT_EQ(label(), c.before == NoGCodeCase::Nothing ? QString("Empty GCode ") : labelBefore);
    EXPECT_TRUE(shownText(w) == textBefore);
    EXPECT_EQ(gcodeFigures().toStdString(), figuresBefore.toStdString());
    // The tick writes the title: it names what the G-code screen showed before the job ("Empty GCode " for none).
    QTest::qWaitFor([&] { return w.windowTitle() == titleBefore; }, 20000);
    EXPECT_EQ(w.windowTitle(), titleBefore);
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (int y = 0; y < after.height(); y += 2)
        for (int x = 0; x < after.width(); x += 2)
            changed += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_LT(changed, after.width() * after.height() / 400) << "of the picture before the job";
    const Btn* print = w.btnSys.btn(QObject::tr("Print"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->isActive(), c.before != NoGCodeCase::Nothing);

    // "Save GCode" by its key, a name typed if a dialog asks for one.
    const QString saved = dir.path() + "/after.gcode";
    boxes.texts.clear();
    {
        SaveDialogSteps user(QString("slicing_no_gcode_save_") + c.name);
        user.type("after.gcode");
        QTest::keyClick(w.viewer->paintBox, Qt::Key_F, Qt::ControlModifier);
    }
    if (c.before == NoGCodeCase::Nothing) {
        const ViewerOptions o = w.viewerOptions();
        const QString statistics = w.gcodeDrawer()->statistics(false, o.filamentPrices, o.languageId);
        EXPECT_FALSE(statistics.contains("Finish")) << statistics.toStdString();
        EXPECT_FALSE(QFile::exists(saved)) << "a file of " << QFileInfo(saved).size() << " bytes";
        EXPECT_EQ(boxes.texts, QStringList {"There is no complete G-code to save."});
        EXPECT_EQ(label(), "Empty GCode ");
    } else {
        EXPECT_TRUE(fileRead(saved) == textBefore) << fileRead(saved).size() << " bytes of " << textBefore.size();
    }
}

const NoGCodeCase kNoGCodeCases[] = {
    {"KeyOverNothing", NoGCodeCase::Nothing, NoGCodeCase::Key},
    {"ClickOverNothing", NoGCodeCase::Nothing, NoGCodeCase::Click},
    {"KeyOnceShownOverNothing", NoGCodeCase::Nothing, NoGCodeCase::KeyOnceShown},
    {"ClickOnceShownOverNothing", NoGCodeCase::Nothing, NoGCodeCase::ClickOnceShown},
    {"KeyAtTheEndOverNothing", NoGCodeCase::Nothing, NoGCodeCase::KeyAtTheEnd},
    {"FailedOverNothing", NoGCodeCase::Nothing, NoGCodeCase::Failed},
    {"KeyOverASlice", NoGCodeCase::Sliced, NoGCodeCase::Key},
    {"ClickOverASlice", NoGCodeCase::Sliced, NoGCodeCase::Click},
    {"KeyOnceShownOverASlice", NoGCodeCase::Sliced, NoGCodeCase::KeyOnceShown},
    {"ClickOnceShownOverAFile", NoGCodeCase::Loaded, NoGCodeCase::ClickOnceShown},
    {"KeyAtTheEndOverAFile", NoGCodeCase::Loaded, NoGCodeCase::KeyAtTheEnd},
    {"FailedOverAFile", NoGCodeCase::Loaded, NoGCodeCase::Failed},
    {"NothingToPrintOverNothing", NoGCodeCase::Nothing, NoGCodeCase::NothingToPrint},
    {"NothingToPrintOverASlice", NoGCodeCase::Sliced, NoGCodeCase::NothingToPrint},
    {"NothingToPrintOverAFile", NoGCodeCase::Loaded, NoGCodeCase::NothingToPrint},
};
INSTANTIATE_TEST_SUITE_P(Table, JobWithoutGCode, ::testing::ValuesIn(kNoGCodeCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Input made while "Cancel..." was shown, read after the job ----

struct LateCase
{
    const char* name;
    enum { Click, Key, PressedInTheJob } input;
};

class LateInput : public Slicing, public ::testing::WithParamInterface<LateCase>
{
};

// A click or the slice key made while the window still showed "Cancel..." (queued while the frame after the job
// was drawn), or a click pressed during the job and let go after it, was meant for the job: after the job it
// opens no dialog and starts no job, and the job's G-code stays.
TEST_P(LateInput, OpensNothingAfterTheJob)
{
    const LateCase& c = GetParam();
    FrmMain& w = open();
    QApplication::setActiveWindow(&w);
    addBox("slab", 120, 20);
    w.viewer->paintBox->repaint();
    QueuedInput input;
    DialogDriver dialogs; // closes and names any dialog that opens
    ScriptedBoxes boxes;
    int starts = 0;
    setSliceLogHook([&](const QByteArray& line) {
        if (!line.startsWith("SLICING STARTED") || ++starts > 1)
            return;
        input.aim(w);
        if (c.input == LateCase::PressedInTheJob)
            input.press();
    });
    FrameAfterTheJob after;
    after.labels = [this] { return sliceLabels(); };
    after.onFrame = [&] {
        if (c.input != LateCase::PressedInTheJob)
            c.input == LateCase::Key ? input.sliceKey() : input.click();
    };
    w.viewer->paintBox->installEventFilter(&after);
    w.sliceBackground();
    if (c.input == LateCase::PressedInTheJob)
        input.release();
    QTest::qWait(1000);
    w.viewer->paintBox->removeEventFilter(&after);
    setSliceLogHook({});
    saveScreen(QString("late_input_") + c.name);
    EXPECT_TRUE(after.seen) << "no frame after the job";
    EXPECT_TRUE(dialogs.seen.isEmpty()) << dialogs.seen.join(", ").toStdString();
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(w.sliceScreen.sliceCancelled);
    EXPECT_EQ(w.sessionStats.slices.count, 1);
    EXPECT_GT(w.gcodeDrawer()->document().totalBytes, 0);
    EXPECT_EQ(sliceLabels(), kSliceLabels);
}

const LateCase kLateCases[] = {
    {"ClickWhileTheLastFrameIsDrawn", LateCase::Click},
    {"KeyWhileTheLastFrameIsDrawn", LateCase::Key},
    {"ClickPressedInTheJobLetGoAfterIt", LateCase::PressedInTheJob},
};
INSTANTIATE_TEST_SUITE_P(
    Table, LateInput, ::testing::ValuesIn(kLateCases), [](const auto& info) { return std::string(info.param.name); });

// ---- A long job: the window answers throughout and a cancel is taken at once ----

// A sphere of a million triangles, 150 mm across, at 0.05 mm layers on a team of two threads: 3,000 layers,
// more than ten seconds of work on a machine of two cores or more, with every phase long enough to be seen.
// The user's machine of a case: the window's size, the job's team and layers.
struct Machine
{
    bool maximised = false; // else 1024 x 700
    int cores = 2;
    float layerMm = 0.05f;
};

// A small laptop: the window maximised (on the case's 1366 x 768 screen), three cores, the 0.1 mm layers of the
// easy dialog's finest quality (1,500 layers of the sphere).
constexpr Machine kLaptop {true, 3, 0.1f};

// The whole program on the first few cores it may use, as "taskset" would start it; given back at the end.
class PinnedCores
{
public:
    explicit PinnedCores(int count)
    {
        sched_getaffinity(0, sizeof(before), &before);
        cpu_set_t few;
        CPU_ZERO(&few);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
            if (CPU_ISSET(cpu, &before)) {
                CPU_SET(cpu, &few);
                ++taken;
            }
        applyToAllThreads(few);
    }
    ~PinnedCores() { applyToAllThreads(before); }
    PinnedCores(const PinnedCores&) = delete;
    PinnedCores& operator=(const PinnedCores&) = delete;

private:
    // Threads made later take their maker's set; the ones already running (the renderer's, the team's) get it here.
    static void applyToAllThreads(const cpu_set_t& set)
    {
        for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            sched_setaffinity(pid_t(task.toInt()), sizeof(set), &set);
    }
    cpu_set_t before;
};

class LongJob : public Slicing
{
protected:
    FrmMain& openWithSphere(const Machine& machine = Machine())
    {
        FrmMain& w = open();
        if (machine.maximised) {
            // Without a window manager the state alone moves nothing: the window takes what maximising gives.
            w.setGeometry(w.screen()->availableGeometry());
            w.showMaximized();
        } else {
            w.resize(1024, 700);
        }
        QApplication::setActiveWindow(&w);
        w.options.setMaxCores(machine.cores);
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
        currentParams().LayerHeight = machine.layerMm;
        currentParams().FirstLayerHeight = machine.layerMm;
        // Counts the frames the view draws once the slice buttons read "Cancel...".
        paints.onPaint = [this] { cancelFrames += sliceLabels() == kCancelLabels; };
        w.viewer->paintBox->installEventFilter(&paints);
        setSliceLogHook([this](const QByteArray& line) {
            if (line.startsWith("SLICING STARTED")) {
                ++jobStarts;
                jobStarted = true;
                cancelFramesAtStart = cancelFrames;
                if (atJobStart)
                    atJobStart();
            } else if ((line.startsWith("SLICING CANCELED") || line.startsWith("SLICING FINISHED")) && atEngineEnd) {
                atEngineEnd();
            }
        });
        return w;
    }

    PaintCounter paints;
    int cancelFrames = 0;
    int cancelFramesAtStart = -1;
    bool jobStarted = false;
    int jobStarts = 0;
    std::function<void()> atJobStart; // on the window's thread, the G-code screen shown
    std::function<void()> atEngineEnd; // the slicer's work is over (what the window does after it follows)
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
    EXPECT_LT(meter.longestStallMs(), allowedStallMs())
        << "ending " << meter.longestStallEndMs() << " ms into " << meter.elapsedMs() << " ms";
}

struct CancelCase
{
    const char* name;
    bool key; // "Ctrl+Shift+L", else a click on the G-code screen's "Cancel..."
    bool once; // (without a share) as soon as the job runs (its sectioning), else once its first layers are shown
    int percent = 0; // of the time of the same job run to its end on the laptop; 0: by the job's own steps
};

class LongJobCancel : public LongJob, public ::testing::WithParamInterface<CancelCase>
{
protected:
    // The sphere back on its screen with no G-code, as before a job.
    void backToTheSphere(FrmMain& w)
    {
        w.clickClearGCode();
        w.setEditMode(emSelect, true);
        w.finishScreenSlide();
        w.viewer->paintBox->repaint();
    }
    // The time of the sphere's job run to its end as the user sees it, from the slice command to the frame that
    // no longer reads "Cancel...", in the window of the case (the machine's load changes from case to case). The
    // quicker of two runs: the window's first large job also sets up its buffers and the budget of its frames,
    // and takes longer than the jobs after it.
    qint64 timeOfTheWholeJob(FrmMain& w)
    {
        qint64 quickest = -1;
        for (int run = 0; run < 2; ++run) {
            QElapsedTimer clock;
            FrameAfterTheJob after;
            after.labels = [this] { return sliceLabels(); };
            w.viewer->paintBox->installEventFilter(&after);
            clock.start();
            w.sliceBackground();
            QTest::qWaitFor([&] { return after.shown.load(); }, 30000);
            const qint64 shownAt = clock.elapsed();
            w.viewer->paintBox->removeEventFilter(&after);
            backToTheSphere(w);
            quickest = quickest < 0 ? shownAt : std::min(quickest, shownAt);
        }
        return quickest;
    }

    struct CancelledJob
    {
        qint64 cancelAt = -1; // ms into the job; -1: its end was shown first and nothing was sent
        qint64 returnedAt = -1;
        // The slicer's work over: the G-code shown before the job, read again after it, is not the job's time.
        qint64 stoppedAt = -1;
        qint64 shownAt = -1; // the frame after the job drawn
        bool afterTheWork = false; // made once the slicer had returned
        int modeAtCancel = -1;
        qint64 stallBeforeCancel = -1;
    };
    // One job of the sphere with the case's cancel, its queued input read afterwards.
    CancelledJob sliceAndCancel(FrmMain& w, const CancelCase& c, qint64 wholeJobMs)
    {
        CancelledJob r;
        jobStarted = false;
        QueuedInput input;
        std::atomic<bool> aimed {false};
        FrameAfterTheJob after;
        after.labels = [this] { return sliceLabels(); };
        w.viewer->paintBox->installEventFilter(&after);
        atJobStart = [&] {
            input.aim(w);
            aimed = true;
        };
        QElapsedTimer clock;
        std::atomic<qint64> cancelAt {-1};
        const auto cancel = [&] {
            if (after.shown || !aimed)
                return;
            cancelAt = clock.elapsed();
            r.afterTheWork = currentSlicer.load() == nullptr;
            c.key ? input.sliceKey() : input.click();
        };
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (cancelAt >= 0 || !jobStarted || (!c.once && w.gcodeDrawer()->document().totalBytes == 0))
                return;
            r.modeAtCancel = w.viewer->editMode;
            r.stallBeforeCancel = meter.longestStallMs();
            saveScreen(QString("long_job_before_cancel_") + c.name);
            cancel();
        });
        std::atomic<qint64> engineEnd {-1};
        atEngineEnd = [&] { engineEnd = clock.elapsed(); };
        clock.start();
        std::thread user;
        if (c.percent > 0)
            user = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(wholeJobMs * c.percent / 100));
                cancel();
            });
        else
            poll.start();
        meter.start();
        w.sliceBackground();
        r.returnedAt = clock.elapsed();
        r.stoppedAt = engineEnd >= 0 ? engineEnd.load() : r.returnedAt;
        atJobStart = nullptr;
        atEngineEnd = nullptr;
        meter.stop();
        poll.stop();
        QTest::qWaitFor([&] { return after.shown.load(); }, 30000);
        r.shownAt = clock.elapsed();
        if (user.joinable())
            user.join();
        r.cancelAt = cancelAt;
        // What the job left queued is read now, if ever.
        QTest::qWait(1000);
        w.viewer->paintBox->removeEventFilter(&after);
        return r;
    }
};

// A cancel stops the job within a second, whatever the job is doing, and leaves no G-code of its own, no box, no dialog
// and no second job, also once the input it left queued has been read. The rows by the job's own steps check that the
// window answered up to the cancel; the rows by a share of the job's time make the click or key when the user
// would, from another thread, as the display hands input over while the window's thread may be busy. One made
// once the slicer has returned may also be read only while the frame that shows the job's end is drawn (a frame
// of the whole print, on the software renderer here): then it opens nothing and the job's G-code stays.
// After the cancel the way back to the sphere's screen does not slide (a frame of it costs more than the view's
// budget here), and one frame of the million triangles is what it costs.
TEST_P(LongJobCancel, StopsTheJobAtOnceWithoutGCodeOrBox)
{
    const CancelCase& c = GetParam();
    const bool timed = c.percent > 0;
    std::unique_ptr<PinnedCores> pinned;
    if (timed)
        pinned = std::make_unique<PinnedCores>(kLaptop.cores);
    FrmMain& w = openWithSphere(timed ? kLaptop : Machine());
    qint64 wholeJobMs = timed ? timeOfTheWholeJob(w) : 0;
    ScriptedBoxes boxes;
    DialogDriver dialogs; // closes and names any dialog that opens
    int slices = w.sessionStats.slices.count;
    int starts = jobStarts;
    // The warm-up's G-code, or (after a timing run) none.
    QString labelBefore = label();
    qint64 bytesBefore = w.gcodeDrawer()->document().totalBytes;
    CancelledJob job = sliceAndCancel(w, c, wholeJobMs);
    // A job quicker than the one timed can end before its share of the time: it ran whole, and its time is the
    // next try's.
    for (int retry = 0; timed && job.cancelAt < 0 && retry < 2; ++retry) {
        wholeJobMs = job.shownAt;
        backToTheSphere(w);
        slices = w.sessionStats.slices.count;
        starts = jobStarts;
        labelBefore = label();
        bytesBefore = 0;
        job = sliceAndCancel(w, c, wholeJobMs);
    }
    saveScreen(QString("long_job_cancelled_") + c.name);
    ASSERT_GE(job.cancelAt, 0) << "the job's end was shown before the cancel: " << job.shownAt << " ms, the whole job "
                               << wholeJobMs << " ms";
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
    EXPECT_TRUE(dialogs.seen.isEmpty()) << dialogs.seen.join(", ").toStdString();
    EXPECT_EQ(jobStarts, starts + 1);
    const qint64 stoppedAfter = job.stoppedAt - job.cancelAt;
    const bool taken = w.sliceScreen.sliceCancelled;
    if (timed && job.afterTheWork && !taken) {
        // Made once the slicer had returned, and read only while the job's end was being drawn (a frame of the
        // whole print): the job ran whole and the click or key opens nothing.
        EXPECT_GT(w.gcodeDrawer()->document().totalBytes, 0);
        EXPECT_EQ(w.sessionStats.slices.count, slices + 1);
        return;
    }
    EXPECT_TRUE(taken) << "cancelled " << job.cancelAt << " ms into the job, which returned at " << job.returnedAt
                       << " ms";
    EXPECT_LT(stoppedAfter, machinespeed::boundMs(1000))
        << "cancelled " << job.cancelAt << " ms into the job (whole: " << wholeJobMs << " ms)";
    if (!timed) {
        EXPECT_LT(job.stallBeforeCancel, allowedStallMs())
            << "the job held the window; stopped " << stoppedAfter << " ms after";
        EXPECT_EQ(job.modeAtCancel, emGCode);
    }
    // What the G-code screen showed before the job, under its name: nothing of the job.
    EXPECT_EQ(w.gcodeDrawer()->document().totalBytes, bytesBefore);
    EXPECT_EQ(label(), labelBefore);
    EXPECT_EQ(w.sliceScreen.hasWholeGCode(), bytesBefore > 0);
    EXPECT_EQ(w.sessionStats.slices.count, slices);
    // The G-code screen's button returns to where the user was; the key leaves the G-code screen.
    EXPECT_EQ(w.viewer->editMode == emGCode, c.key);
}

const CancelCase kCancelCases[] = {
    {"ClickWhileSectioning", false, true},
    {"ClickDuringLayers", false, false},
    {"KeyWhileSectioning", true, true},
    {"KeyDuringLayers", true, false},
    {"ClickAt20Percent", false, false, 20},
    {"ClickAt50Percent", false, false, 50},
    {"ClickAt90Percent", false, false, 90},
    {"KeyAt20Percent", true, false, 20},
    {"KeyAt50Percent", true, false, 50},
    {"KeyAt90Percent", true, false, 90},
};
INSTANTIATE_TEST_SUITE_P(Table, LongJobCancel, ::testing::ValuesIn(kCancelCases),
    [](const auto& info) { return std::string(info.param.name); });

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
