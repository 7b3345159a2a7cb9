// The background preview slicer on the shipped sample projects: its states, its results, its refusals, and
// how its jobs and the user's slicing share the one slicing gate. Workers are held at fixed points (the
// start signal, or inside the gate through its log hook) so that each order of events is forced, not hoped
// for.

#include "common/utils.h"
#include "slicer/engine/Slice.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/previews/ZVPreviewGLWidget.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "tests/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Polls on the calling thread until done() holds or the limit runs out. The condition is looked at
// before anything else, so one that already holds returns true without handling an event or
// sleeping.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Queued and blocking queued signals to objects of this thread are delivered here. With a
        // sleep alone, a worker inside a blocking emission would stay there and the condition
        // would run into its limit.
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// What a slicer reported, recorded on the worker thread.
struct Reports
{
    std::mutex mutex;
    int started = 0, gaveWay = 0;
    QVector<bool> finished;

    // The connections name no receiver object, so the lambdas run directly in the thread that
    // emits and need no event loop. This object must therefore stay alive until the slicer's last
    // emission.
    void watch(ZVPreviewSlicer& s)
    {
        QObject::connect(&s, &ZVPreviewSlicer::slicingStarted, [this] { add([this] { ++started; }); });
        QObject::connect(&s, &ZVPreviewSlicer::slicingGaveWay, [this] { add([this] { ++gaveWay; }); });
        QObject::connect(&s, &ZVPreviewSlicer::slicingFinished, [this](bool ok) { add([&] { finished << ok; }); });
    }
    // Runs f at once under the lock, which is why callers may capture by reference. f must not
    // call finishedCount(): the mutex is not recursive and would lock up.
    void add(const std::function<void()>& f)
    {
        std::lock_guard<std::mutex> lock(mutex);
        f();
    }
    int finishedCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return finished.count();
    }
    // n counts from watch(), not from this call. After one finished job, waiting for the next one
    // takes waitFinished(2); waitFinished() would return immediately.
    bool waitFinished(int n = 1)
    {
        return waitFor([&] { return finishedCount() >= n; });
    }
};

// A gate holding the thread that reaches it: released by release(), or once the job is asked to stop.
struct Latch
{
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    // Atomic, so that a test can poll without the mutex whether a thread has arrived.
    std::atomic<int> waiting {0};

    // Blocks the calling thread until release(). With untilCancelled it also returns once
    // currentSlicerState is 2, the value these tests read after a job was asked to stop (0 is
    // idle, 1 is running).
    void hold(bool untilCancelled = false)
    {
        ++waiting;
        // The gate's state changes without a notification here: looked at every millisecond.
        std::unique_lock<std::mutex> lock(mutex);
        // Bounds the stay, so a test that fails before release() ends after a minute instead of
        // hanging the whole run.
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (!open && !(untilCancelled && currentSlicerState.load() == 2) && std::chrono::steady_clock::now() < end)
            cv.wait_for(lock, 1ms);
        // Lowered only on the way out, so waiting == 0 means that no thread is held here any more.
        --waiting;
    }
    // The latch stays open afterwards: a thread that calls hold() later passes straight through.
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        cv.notify_all();
    }
};

// Holds the job of the given thread kind inside the gate, at its "SLICING STARTED" line, until the gate
// asks it to stop (or the latch opens). Counts the preview slicer's started jobs.
struct GateHold
{
    Latch latch;
    // Rises for each job that logs the line, whoever started it: a user's job run through slice()
    // counts as well as a preview's.
    std::atomic<int> started {0};
    // Read when a job arrives. Clearing it lets later jobs pass but does not free one that is
    // already held.
    std::atomic<bool> holdJobs {true};

    // The hook is called by the slicing job in its own thread, so blocking in it stops the job
    // while it occupies the gate. Other log lines pass untouched.
    GateHold()
    {
        setSliceLogHook([this](const QByteArray& line) {
            if (!line.startsWith("SLICING STARTED"))
                return;
            // Counted before holding, so the number is already right when a test sees
            // latch.waiting reach 1.
            ++started;
            if (holdJobs.load())
                latch.hold(true);
        });
    }
    ~GateHold()
    {
        // Opened before the hook is taken away, so that a job still held can go on instead of
        // sitting out the time limit.
        latch.release();
        setSliceLogHook({});
    }
};

// The drawer and the reports are members, so they outlive the slicers, which the tests create as
// locals. A worker can thus still report while its slicer is being destroyed.
struct PreviewSlicerTest : ::testing::Test
{
    GCodeDrawer drawer {"pvdc_"};
    PrinterPreset preset = ZVPreviewGLWidget::previewPrinter();
    Reports reports;

    // Runs after the locals of the test body are gone, so it also covers what the slicer's
    // destructor leaves behind.
    void TearDown() override { EXPECT_EQ(currentSlicerState.load(), 0) << "the gate is left idle"; }

    // A completed job of the sample, uploaded into the drawer.
    void showSample(ZVPreviewSlicer& slicer, const char* sample = "circle")
    {
        slicer.slice(sample, drawer, preset);
        // Asks for one more than the jobs finished so far, which lets a test call this after
        // earlier jobs.
        ASSERT_TRUE(reports.waitFinished(reports.finishedCount() + 1));
        slicer.upload(drawer);
        ASSERT_GT(drawer.layerCount(), 0);
    }

    // Starts a preview of the sample and waits until its job is held inside the gate.
    void startHeldInGate(ZVPreviewSlicer& slicer, GateHold& gate, const char* sample = "testobj")
    {
        slicer.slice(sample, drawer, preset);
        // Expects exactly one held thread, so no other job may be in the latch. A failed ASSERT
        // only leaves this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(waitFor([&] { return gate.latch.waiting.load() == 1; })) << "the job runs in the gate";
    }

    // Looks at the chunks, the line total and the blocks together, so a drawer that dropped only
    // part of its content does not pass as empty.
    static bool isEmpty(GCodeDrawer& d)
    {
        return d.document().chunks.empty() && d.document().totalLines == 0 && d.blockCount() == 0;
    }

    // The first member of each chunk is its layer number; the order of the chunks is kept so that
    // a test can check it.
    static QVector<int> layersOf(const GCodeChunks& chunks)
    {
        QVector<int> r;
        for (int i = 0; i < chunks.count(); ++i)
            r << chunks[i].first;
        return r;
    }
};

TEST_F(PreviewSlicerTest, AJobOnASampleGivesOneChunkPerLayerAscendingAndUploadsTheSameTwice)
{
    ZVPreviewSlicer slicer;
    reports.watch(slicer);
    slicer.slice("testobj", drawer, preset);
    // Busy is expected as soon as slice() returns, without waiting for the worker's start signal.
    EXPECT_EQ(slicer.state.load(), ZVPreviewSlicer::Busy);
    ASSERT_TRUE(reports.waitFinished());
    EXPECT_EQ(slicer.state.load(), ZVPreviewSlicer::Idle);
    EXPECT_EQ(reports.finished, QVector<bool>({true}));
    EXPECT_EQ(reports.started, 1);

    const auto chunks = slicer.gcodeChunks();
    ASSERT_TRUE(chunks);
    ASSERT_GT(chunks->count(), 10) << "a 14 mm tall sample";
    const QVector<int> layers = layersOf(*chunks);
    // Each number must equal its index (0, 1, 2 and so on), which rules out gaps, doubled layers
    // and a wrong order in one check.
    for (int i = 0; i < layers.count(); ++i)
        EXPECT_EQ(layers[i], i);

    slicer.upload(drawer);
    const int layerCount = drawer.layerCount();
    const int lines = drawer.lineCount();
    EXPECT_GE(layerCount, chunks->count());
    // The second upload has to replace the first. If it appended, the layer or line count would
    // grow.
    slicer.upload(drawer);
    EXPECT_EQ(drawer.layerCount(), layerCount);
    EXPECT_EQ(drawer.lineCount(), lines);
    EXPECT_EQ(slicer.gcodeChunks(), chunks) << "the result stays for another upload";
}

TEST_F(PreviewSlicerTest, EverySampleSlicesAndTheTwoHeadedOneUsesBothHeads)
{
    for (const char* name : {"testobj", "testobj_support", "testobj_pyramid", "circle", "bearing_dual"}) {
        SCOPED_TRACE(name);
        ZVPreviewSlicer slicer;
        // A fresh record for each sample, so that finished holds exactly one entry in every round.
        Reports r;
        r.watch(slicer);
        PrinterPreset p = preset;
        // Set on a copy of the preset, so the samples with one head keep the fixture's setting.
        p.dualExtruder = QByteArray(name) == "bearing_dual";
        slicer.slice(name, drawer, p);
        ASSERT_TRUE(r.waitFinished());
        EXPECT_EQ(r.finished, QVector<bool>({true}));
        ASSERT_TRUE(slicer.gcodeChunks());
        QByteArray all;
        for (int i = 0; i < slicer.gcodeChunks()->count(); ++i)
            all += (*slicer.gcodeChunks())[i].second;
        // The leading newline matches the command only at the start of a line, not inside a
        // comment or another word. The chunks are joined first because a head change may stand in
        // any layer.
        EXPECT_GT(all.count("\nG1 "), 100);
        if (p.dualExtruder) {
            EXPECT_TRUE(all.contains("\nT1") && all.contains("\nT0")) << "both heads print";
        }
        if (QByteArray(name) == "testobj_support") {
            EXPECT_TRUE(all.contains(";segType:Support")) << "the sample carries support bars";
        }
    }
}

// The first request after the start moves the slicer from Busy to CancelRequested and the gate
// from 1 to 2. Neither later sample is queued: once the job has stopped, the slicer is idle and a
// new request would be needed.
TEST_F(PreviewSlicerTest, ASecondRequestCancelsTheJobAndAThirdChangesNothing)
{
    GateHold hold;
    ZVPreviewSlicer slicer;
    reports.watch(slicer);
    ASSERT_NO_FATAL_FAILURE(startHeldInGate(slicer, hold));
    EXPECT_EQ(currentSlicerState.load(), 1);

    slicer.slice("circle", drawer, preset);
    EXPECT_EQ(slicer.state.load(), ZVPreviewSlicer::CancelRequested);
    EXPECT_EQ(currentSlicerState.load(), 2) << "the job was asked to stop through the gate";
    slicer.slice("testobj_pyramid", drawer, preset);
    EXPECT_EQ(slicer.state.load(), ZVPreviewSlicer::CancelRequested);

    // Nobody opens the latch here; the held job gets out because the gate's state became 2.
    ASSERT_TRUE(reports.waitFinished());
    EXPECT_EQ(reports.finished, QVector<bool>({false}));
    EXPECT_EQ(slicer.state.load(), ZVPreviewSlicer::Idle) << "never CancelRequested without a job";
    EXPECT_EQ(hold.started.load(), 1) << "no job was started for the later requests";
    EXPECT_FALSE(slicer.gcodeChunks()) << "a cancelled job leaves no result";
}

TEST_F(PreviewSlicerTest, NoneEmptiesTheDrawerInAnyStateAndLeavesTheJobAlone)
{
    ZVPreviewSlicer slicer;
    reports.watch(slicer);
    ASSERT_NO_FATAL_FAILURE(showSample(slicer));

    slicer.slice("none", drawer, preset);
    EXPECT_TRUE(isEmpty(drawer));

    // Created only now, since the hook would have held the job inside showSample() as well.
    GateHold hold;
    // Undoes the emptying above, so that the next check does not rest on the earlier "none".
    slicer.upload(drawer);
    ASSERT_NO_FATAL_FAILURE(startHeldInGate(slicer, hold, "circle"));
    slicer.slice("", drawer, preset);
    EXPECT_TRUE(isEmpty(drawer));
    EXPECT_EQ(slicer.state.load(), ZVPreviewSlicer::Busy);
    EXPECT_EQ(currentSlicerState.load(), 1) << "the job goes on";
    hold.latch.release();
    // Two, because the job of showSample() was the first.
    ASSERT_TRUE(reports.waitFinished(2));
    EXPECT_EQ(reports.finished.last(), true);
}

TEST_F(PreviewSlicerTest, DisabledNothingHappensNotEvenEmptying)
{
    ZVPreviewSlicer slicer;
    reports.watch(slicer);
    ASSERT_NO_FATAL_FAILURE(showSample(slicer));
    const int layers = drawer.layerCount();

    slicer.enabled = false;
    slicer.slice("testobj", drawer, preset);
    slicer.slice("none", drawer, preset);
    EXPECT_EQ(slicer.state.load(), ZVPreviewSlicer::Idle);
    EXPECT_EQ(drawer.layerCount(), layers);
    QCoreApplication::processEvents();
    // The one start is that of showSample(); the requests made while disabled add none.
    EXPECT_EQ(reports.started, 1);
}

struct RefusedName
{
    // Used for the test's name and its printed form; only name goes to the slicer.
    const char* label;
    QString name;
};
// GoogleTest finds this by argument type and prints the label in failure messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.label; }

// Takes WithParamInterface rather than TestWithParam, which would bring in a second
// ::testing::Test base beside the fixture's.
class PreviewSlicerRefusal : public PreviewSlicerTest, public ::testing::WithParamInterface<RefusedName>
{
};

TEST_P(PreviewSlicerRefusal, EndsIdleWithoutAJobOrAnException)
{
    // A readable sample one folder above the program: a name that is a path must not reach it.
    const QString outside = QDir(QCoreApplication::applicationDirPath() + "/..").absoluteFilePath("x.zvprj");
    // QFile::copy() does not overwrite, so a file left by an earlier run would make the copy fail.
    QFile::remove(outside);
    ASSERT_TRUE(QFile::copy(":/res/circle.zvprj", outside));

    ZVPreviewSlicer slicer;
    reports.watch(slicer);
    // Fills the view first, so that finding it empty afterwards shows that the refused request
    // cleared it.
    ASSERT_NO_FATAL_FAILURE(showSample(slicer));

    EXPECT_NO_THROW(slicer.slice(GetParam().name, drawer, preset));
    EXPECT_EQ(slicer.state.load(), ZVPreviewSlicer::Idle);
    EXPECT_TRUE(isEmpty(drawer)) << "the view is left empty";
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.started, 1) << "no job";
    QFile::remove(outside);
}

INSTANTIATE_TEST_SUITE_P(Names, PreviewSlicerRefusal,
    ::testing::Values(
        // a relative path to a readable project
        RefusedName {"ParentPath", "../x"},
        // an absolute path
        RefusedName {"AbsolutePath", "/tmp/x"},
        // letters only, but no such sample
        RefusedName {"Unknown", "nosuchsample"},
        // the speed visualisation has no project
        RefusedName {"SpeedVisualise", "speedVisualise"},
        // a sample name with its extension
        RefusedName {"WithExtension", "circle.zvprj"},
        // a resource path
        RefusedName {"ResourcePath", ":/res/circle"},
        // a space
        RefusedName {"Space", "test obj"}),
    [](const auto& info) { return caseName(info.param.label); });

TEST_F(PreviewSlicerTest, AnUnloadableSampleIsLoggedAndLeavesIdle)
{
    // A file beside the program overrides the resource of that name.
    const QString path = QCoreApplication::applicationDirPath() + "/broken_sample.zvprj";
    fileWrite(path, "not a project");
    ZVPreviewSlicer slicer;
    reports.watch(slicer);
    EXPECT_NO_THROW(slicer.slice("broken_sample", drawer, preset));
    EXPECT_EQ(slicer.state.load(), ZVPreviewSlicer::Idle);
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.started, 0);
    // Taken away again so that the file does not stay beside the program for later runs.
    QFile::remove(path);

    // A failed load must not leave the slicer busy, or this request would start nothing and the
    // wait would run out.
    slicer.slice("circle", drawer, preset);
    ASSERT_TRUE(reports.waitFinished()) << "the next request works";
}

TEST_F(PreviewSlicerTest, DestroyingTheSlicerMidJobReturnsAfterTheJobStopped)
{
    GateHold hold;
    auto slicer = std::make_unique<ZVPreviewSlicer>();
    reports.watch(*slicer);
    ASSERT_NO_FATAL_FAILURE(startHeldInGate(*slicer, hold));
    // The latch is still closed, so the worker can leave in time only if the destructor asks the
    // job to stop. The checks below wait for nothing, so the destructor must also have waited for
    // the worker.
    slicer.reset();
    EXPECT_EQ(currentSlicerState.load(), 0) << "the job is over";
    EXPECT_EQ(reports.finishedCount(), 1);
    EXPECT_EQ(hold.latch.waiting.load(), 0);
}

TEST_F(PreviewSlicerTest, ShutDownRefusesLaterRequests)
{
    ZVPreviewSlicer slicer;
    reports.watch(slicer);
    slicer.shutDown();
    slicer.slice("circle", drawer, preset);
    EXPECT_EQ(slicer.state.load(), ZVPreviewSlicer::Idle);
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.started, 0);
}

// ---- The shared gate ----

struct UserJob
{
    Project project;
    SliceScene scene;
    SlicerParams params;
    PrinterPreset preset = ZVPreviewGLWidget::previewPrinter();
    GCodeChunks chunks;

    UserJob()
    {
        project.loadFromStr(fileRead(":/res/circle.zvprj"), false);
        scene.assignFrom(project);
    }
    // Slices on the calling thread and returns when the job is over. A test that needs to act
    // while this job runs has to call it from a thread of its own.
    bool run()
    {
        return slice(
            nullptr, &chunks, scene, params, preset, [](int) {}, AccelSettings());
    }
};

TEST_F(PreviewSlicerTest, AUserJobWhileThePreviewIsHeldAtItsStartWinsAndThePreviewGivesWay)
{
    Latch atStart;
    GateHold gate;
    // The hook only counts here. The user's job runs on this very thread, so nobody could open the
    // latch for it.
    gate.holdJobs = false;
    ZVPreviewSlicer slicer;
    reports.watch(slicer);
    // The direct connection runs the slot in the worker, holding it between its start signal and
    // the gate. The default connection type would queue the slot to this thread and block the test
    // itself.
    QObject::connect(
        &slicer, &ZVPreviewSlicer::slicingStarted, &slicer, [&] { atStart.hold(); }, Qt::DirectConnection);
    slicer.slice("testobj", drawer, preset);
    ASSERT_TRUE(waitFor([&] { return atStart.waiting.load() == 1; }));

    UserJob user;
    EXPECT_TRUE(user.run());
    EXPECT_GT(user.chunks.count(), 0);
    EXPECT_EQ(gate.started.load(), 1) << "only the user's job";

    // The user's job is over by now, so the preview must give way because one ran since its start,
    // not because the gate is occupied.
    atStart.release();
    ASSERT_TRUE(reports.waitFinished());
    EXPECT_EQ(reports.gaveWay, 1);
    EXPECT_EQ(reports.finished, QVector<bool>({false}));
    EXPECT_EQ(gate.started.load(), 1) << "no preview job follows";
    EXPECT_EQ(slicer.state.load(), ZVPreviewSlicer::Idle);
}

TEST_F(PreviewSlicerTest, APreviewNeverCancelsARunningUserJob)
{
    GateHold gate;
    UserJob user;
    bool userResult = false;
    // Needs its own thread: run() does not return while the latch holds the job.
    std::thread t([&] { userResult = user.run(); });
    ASSERT_TRUE(waitFor([&] { return gate.latch.waiting.load() == 1; })) << "the user's job runs";

    ZVPreviewSlicer slicer;
    reports.watch(slicer);
    slicer.slice("testobj", drawer, preset);
    ASSERT_TRUE(reports.waitFinished());
    EXPECT_EQ(reports.gaveWay, 1);
    // A cancelled job would show 2 here, and the latch would have let it go.
    EXPECT_EQ(currentSlicerState.load(), 1) << "the user's job was not asked to stop";

    gate.latch.release();
    t.join();
    EXPECT_TRUE(userResult);
}

TEST_F(PreviewSlicerTest, AUserRequestCancelsARunningPreviewAndRuns)
{
    GateHold gate;
    ZVPreviewSlicer slicer;
    reports.watch(slicer);
    ASSERT_NO_FATAL_FAILURE(startHeldInGate(slicer, gate));
    // The preview stays held, while the user's job, which runs on this thread, passes the hook.
    gate.holdJobs = false;

    UserJob user;
    EXPECT_TRUE(user.run());
    ASSERT_TRUE(reports.waitFinished());
    EXPECT_EQ(reports.finished, QVector<bool>({false}));
    EXPECT_EQ(reports.gaveWay, 0) << "it was cancelled, not refused";
}

// The slicing dialog waits in cancelSlice(true) on the GUI thread when it closes; a receiver there connected
// with blocking queued connections must not hang it.
TEST_F(PreviewSlicerTest, WaitingForTheGateOnTheGuiThreadWithBlockingReceiversDoesNotHang)
{
    GateHold gate;
    ZVPreviewSlicer slicer;
    // Lives on this thread, so each blocking emission keeps the worker waiting until this thread
    // handles events. The wait in startHeldInGate() does that for slicingStarted.
    QObject receiver;
    int delivered = 0;
    QObject::connect(
        &slicer, &ZVPreviewSlicer::slicingStarted, &receiver, [&] { ++delivered; }, Qt::BlockingQueuedConnection);
    QObject::connect(
        &slicer, &ZVPreviewSlicer::slicingFinished, &receiver, [&](bool) { ++delivered; },
        Qt::BlockingQueuedConnection);
    ASSERT_NO_FATAL_FAILURE(startHeldInGate(slicer, gate));

    // This thread is now inside the wait. A worker that emitted slicingFinished before leaving the
    // gate could leave the two waiting for each other.
    cancelSlice(true);
    EXPECT_EQ(currentSlicerState.load(), 0);
    ASSERT_TRUE(waitFor([&] { return delivered == 2; }));
    // The slot counts while the worker is still inside its emission, so Idle is waited for rather
    // than read at once.
    EXPECT_TRUE(waitFor([&] { return slicer.state.load() == ZVPreviewSlicer::Idle; }));
}

TEST_F(PreviewSlicerTest, ShutDownServesAWorkerWaitingInABlockingEmission)
{
    ZVPreviewSlicer slicer;
    QObject receiver;
    int finished = 0;
    QObject::connect(
        &slicer, &ZVPreviewSlicer::slicingFinished, &receiver, [&](bool) { ++finished; }, Qt::BlockingQueuedConnection);
    slicer.slice("circle", drawer, preset);
    slicer.shutDown(); // no event loop runs meanwhile
    // Read with no event handling in between, so the blocked call must have been delivered inside
    // shutDown().
    EXPECT_EQ(finished, 1);
}

TEST_F(PreviewSlicerTest, InitRestoresTheDefaultProfileAndKeepsTheRest)
{
    ZVPreviewSlicer slicer;
    reports.watch(slicer);
    slicer.slice("circle", drawer, preset);
    ASSERT_TRUE(reports.waitFinished());
    const auto result = slicer.gcodeChunks();
    const int objects = slicer.project.objects.count();
    // Moved off its default so that the reset by init() can be seen.
    slicer.params.LayerHeight = 0.3f;
    slicer.init();
    EXPECT_EQ(slicer.params.LayerHeight, SlicerParams().LayerHeight);
    EXPECT_EQ(slicer.gcodeChunks(), result);
    EXPECT_EQ(slicer.project.objects.count(), objects);
}

// A preview slices in the background while the user edits: a layer script runs there only when the user
// kept it in a stored preset.
TEST_F(PreviewSlicerTest, APreviewRunsOnlyALayerScriptAStoredPresetHolds)
{
    const QByteArray script = "gcode = 'M999 ; from the script'";
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    // The manager is shared by the whole program, so its presets are saved here and put back at
    // the end.
    const auto savedPresets = store.mPresets;
    const auto scripted = [script] {
        SlicerParams p;
        p.LayerScript = script;
        return p;
    };
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "held by a stored preset" : "held by none");
        store.mPresets.clear();
        if (stored) {
            SlicerParams kept;
            kept.LayerScript = script;
            store.mPresets.insert("Scripted", SlicerPreset("Scripted", kept));
        }
        Reports r;
        ZVPreviewSlicer slicer;
        // Supplies the profile that the preview starts from. Both rounds use the same script; only
        // the content of the store differs.
        slicer.currentProfile = scripted;
        r.watch(slicer);
        slicer.slice("circle", drawer, preset);
        ASSERT_TRUE(r.waitFinished());
        // Without a stored preset holding it, the script is emptied in the slicer's own
        // parameters. The job still runs and succeeds; only the script is dropped.
        EXPECT_EQ(slicer.params.LayerScript, stored ? script : QByteArray());
        EXPECT_EQ(r.finished, QVector<bool>({true}));
    }
    store.mPresets = savedPresets;
}

} // namespace
