// The G-code screen of a large print on a software renderer: the end of its slice and every step of the user
// there keep the window answering, and its picture, once finished, is the one a single whole frame draws.

#include "largeprint.h"
#include "slicingwindow.h"
#include "tests/guistall.h"

#include <QMessageBox>
#include <QOpenGLWidget>

namespace {

enum class Step {
    SliceToRest,
    DragLayerSlider,
    TurnTheView,
    HoverAButton,
    KeyDown,
    KeyPageUp,
    QuitQuestion,
    SliceAgain
};

struct StepCase
{
    const char* name;
    Step step;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// One window for all rows: the slice takes most of a minute on three cores.
class LargeGCodeScreen : public SlicingWindow, public ::testing::WithParamInterface<StepCase>
{
protected:
    static std::unique_ptr<FrmMain>& shared()
    {
        static std::unique_ptr<FrmMain> w;
        return w;
    }
    static bool& sliced()
    {
        static bool done = false;
        return done;
    }
    static void TearDownTestSuite()
    {
        closeTestWindow(shared());
        sliced() = false;
    }
    void SetUp() override
    {
        if (!shared())
            SlicingWindow::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { } // the window stays for the next row

    FrmMain& sharedWindow()
    {
        if (!shared()) {
            largeprint::openOnTheProgramsSurface([this] { openTestWindow(shared()); });
            FrmMain& w = *shared();
            largeprint::showAsMaximisedOnALaptop(w);
            // The statistics show the finish time of day, which changes between two frames a minute apart.
            w.showStats = false;
            // The software renderer builds each shader on its first frame: a small job and the way back to the
            // objects draw them all once, as any earlier use of the window would have.
            addTestBox(w.project, "warm-up", 10, 2);
            w.sliceBackground();
            w.setEditMode(emSelect, true);
            w.finishScreenSlide();
            w.viewer->paintBox->repaint();
            largeprint::prepareUltraSphere(w);
            // The user sees the sphere before slicing it.
            largeprint::waitUntilTheViewRests(w);
        }
        return *shared();
    }
    // The sphere sliced and its G-code screen at rest; the longest stall from the job's start to that rest.
    qint64 sliceToRest()
    {
        FrmMain& w = sharedWindow();
        ScriptedBoxes boxes;
        GuiStallMeter meter;
        meter.start();
        w.sliceBackground();
        jobReturnedMs = meter.elapsedMs();
        const bool rested = largeprint::waitUntilTheViewRests(w);
        meter.stop();
        stallEndMs = meter.longestStallEndMs();
        sliced() = true;
        EXPECT_TRUE(rested);
        EXPECT_EQ(w.getEditMode(), emGCode);
        EXPECT_GT(w.gcodeDrawer()->layerCount(), 1400);
        EXPECT_GT(w.gcodeDrawer()->lineCount(), 2000000);
        return meter.longestStallMs();
    }
    qint64 jobReturnedMs = 0, stallEndMs = 0;
    QImage frame()
    {
        auto* box = qobject_cast<QOpenGLWidget*>(shared()->viewer->paintBox);
        return box->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    }
    void save(const QImage& image, const QString& name)
    {
        QDir().mkpath(TEST_SCREENS_DIR);
        image.save(QString(TEST_SCREENS_DIR) + "/gcodestall_" + name + ".png");
    }
};

// The quit question over the screen: the time from Ctrl+Q to the box's first paint; the box is then cancelled.
qint64 quitQuestionShownAfter(FrmMain& w)
{
    w.fileOps.changeCount = 1;
    FirstBoxPaint watch;
    QElapsedTimer clock;
    qint64 shownAfter = -1;
    watch.seen = [&](QMessageBox* b) {
        shownAfter = clock.elapsed();
        QTimer::singleShot(0, b, [b] { QTest::mouseClick(b->button(QMessageBox::Cancel), Qt::LeftButton); });
    };
    qApp->installEventFilter(&watch);
    QApplication::setActiveWindow(&w);
    clock.start();
    QTest::keyClick(w.viewer->paintBox, Qt::Key_Q, Qt::ControlModifier);
    qApp->removeEventFilter(&watch);
    w.fileOps.changeCount = 0;
    return shownAfter;
}

// From Slice! to the G-code screen at rest, each step there until the view rests again, and a slice started over
// that screen, the window waits less than half a second at a time (on a slower machine as much longer, see
// allowedStallMs); the finished picture is the one a whole frame draws at once.
TEST_P(LargeGCodeScreen, KeepsTheWindowAnsweringAndFinishesTheWholePicture)
{
    const StepCase& c = GetParam();
    // Slicing again starts over the G-code screen of the print before.
    if (c.step == Step::SliceToRest || c.step == Step::SliceAgain) {
        if (c.step == Step::SliceAgain && !sliced())
            sliceToRest();
        const qint64 stall = sliceToRest();
        EXPECT_LT(stall, allowedStallMs())
            << "ending " << stallEndMs << " ms after Slice!; the job returned after " << jobReturnedMs << " ms";
    } else {
        if (!sliced())
            sliceToRest();
        FrmMain& w = *shared();
        GuiStallMeter meter;
        meter.start();
        qint64 boxAfter = 0;
        switch (c.step) {
        case Step::DragLayerSlider:
            largeprint::dragLayerSlider(w);
            break;
        case Step::TurnTheView:
            largeprint::turnTheView(w);
            break;
        case Step::HoverAButton:
            largeprint::hoverAButton(w);
            break;
        case Step::KeyDown:
            largeprint::pressKeyInTheView(w, Qt::Key_Down);
            break;
        case Step::KeyPageUp:
            largeprint::pressKeyInTheView(w, Qt::Key_PageUp);
            break;
        case Step::QuitQuestion:
            boxAfter = quitQuestionShownAfter(w);
            break;
        case Step::SliceToRest:
        case Step::SliceAgain:
            break;
        }
        EXPECT_TRUE(largeprint::waitUntilTheViewRests(w));
        meter.stop();
        EXPECT_LT(meter.longestStallMs(), allowedStallMs())
            << "ending " << meter.longestStallEndMs() << " ms into " << meter.elapsedMs() << " ms";
        EXPECT_GE(boxAfter, 0) << "the quit question was not shown";
        EXPECT_LT(boxAfter, allowedStallMs());
        EXPECT_TRUE(w.isVisible());
    }

    // The finished picture against one whole frame of the same scene.
    FrmMain& w = *shared();
    const QImage kept = frame();
    w.viewer->keepGCodeScene = false;
    const QImage whole = frame();
    w.viewer->keepGCodeScene = true;
    save(kept, c.name);
    ASSERT_EQ(kept.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x)
            differing += kept.pixel(x, y) != whole.pixel(x, y);
    if (differing != 0)
        save(whole, QString(c.name) + "_whole_frame");
    EXPECT_EQ(differing, 0) << "pixels that differ from one whole frame";
}

const StepCase kSteps[] = {
    {"SliceToRest", Step::SliceToRest},
    {"DragLayerSlider", Step::DragLayerSlider},
    {"TurnTheView", Step::TurnTheView},
    {"HoverAButton", Step::HoverAButton},
    {"KeyDown", Step::KeyDown},
    {"KeyPageUp", Step::KeyPageUp},
    {"QuitQuestion", Step::QuitQuestion},
    {"SliceAgain", Step::SliceAgain},
};
INSTANTIATE_TEST_SUITE_P(Steps, LargeGCodeScreen, ::testing::ValuesIn(kSteps),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
