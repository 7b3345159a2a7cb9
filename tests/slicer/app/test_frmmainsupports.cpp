// "Auto-Generate Support" on the supports screen of the real window, over the welcome scene with a gear added:
// the spinner turns over the view while the bars are made and the window answers; a cancel (a click on the
// button beside the spinner, or Escape) stops the generator at once and leaves the scene as it was; without one,
// bars stand under the gear's overhangs, none under the welcome objects, and they are drawn. Each checked state
// is saved as a PNG in build/test-screens/.

#include "slicer/commands/ZVProgressIndicator.h"
#include "slicingwindow.h"
#include "tests/e2e/meshes.h"
#include "tests/guistall.h"
#include "tests/testutil.h"

#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QSet>

namespace {

class SupportsScreen : public SlicingWindow
{
protected:
    // The welcome scene as a first start opens it, and a helical gear added beside it: the gear's tooth flanks
    // face down steeply enough to need support, while the welcome objects (a cube with an upright hole, a
    // cylinder, a cone narrowing upwards) need none. 58,560 triangles and some 300 bars: seconds of work here.
    FrmMain& openScene()
    {
        FrmMain& w = open();
        w.resize(1366, 768);
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(w.fileOps.open(":/res/welcome.zvprj", false));
        const QString gear = dir.filePath("gear.stl");
        fileWrite(gear, twistedGear(24, 31, 35, 20, 20, 60, 180).stl());
        gearObject = w.project.addObj(gear, false, true)->uid;
        w.project.realignAll();
        w.setEditMode(emSupport, false);
        w.finishScreenSlide();
        for (int i = 0; i < 20; ++i)
            w.updateUIFrames(); // the supports panel comes in
        EXPECT_TRUE(w.ui->bGenSupport->isVisible());
        // The user sees the scene before the click: the first frames build the shaders and buffers.
        const int frames = w.viewer->framesDrawn + 2;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                w.viewer->paintBox->update();
                return w.viewer->framesDrawn >= frames;
            },
            30000));
        w.fileOps.changeCount = 0;
        stepsBefore = w.fileOps.undoList.size();
        return w;
    }
    bool generating() const { return !window->ui->centralWidget->isEnabled(); }
    ZVProgressIndicator* spinner() const { return window->viewer->paintBox->findChild<ZVProgressIndicator*>(); }
    QPushButton* cancelButton() const { return window->findChild<QPushButton*>("bCancelSupports"); }
    void clickGenerate()
    {
        stallBefore = 0;
        meter.start();
        QTest::mouseClick(window->ui->bGenSupport, Qt::LeftButton);
        meter.stop();
    }
    // The view's picture as it is drawn now.
    QImage viewFrame()
    {
        window->viewer->paintBox->repaint();
        return qobject_cast<QOpenGLWidget*>(window->viewer->paintBox)
            ->grabFramebuffer()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Pixels of the spinner's leading spoke in the view's bottom-right corner, where it turns.
    int spokePixels(const QImage& windowImage)
    {
        QWidget* view = window->viewer->paintBox;
        const QColor spoke = view->palette().color(QPalette::Active, QPalette::Highlight);
        const int size = int(float(std::min(view->width(), view->height())) * 0.06f);
        const QPoint corner = view->mapTo(window.get(), QPoint(view->width(), view->height()));
        int n = 0;
        for (int y = corner.y() - 2 * size; y < corner.y(); ++y)
            for (int x = corner.x() - 2 * size; x < corner.x(); ++x)
                n += QColor(windowImage.pixel(x, y)) == spoke ? 1 : 0;
        return n;
    }
    QImage screen(const QString& name)
    {
        QDir().mkpath(TEST_SCREENS_DIR);
        const QImage image = window->grab().toImage();
        image.save(QString(TEST_SCREENS_DIR) + "/supports_" + name + ".png");
        return image;
    }

    // A screenshot while the generator runs: the frame the test asks for is not the window's stall.
    QImage screenDuringWork(const QString& name)
    {
        meter.stop();
        stallBefore = std::max(stallBefore, meter.longestStallMs());
        const QImage image = screen(name);
        meter.start();
        return image;
    }
    qint64 longestStall() const { return std::max(stallBefore, meter.longestStallMs()); }

    qint32 gearObject = -1;
    qint64 stallBefore = 0;
    int stepsBefore = 0;
    GuiStallMeter meter;
};

// Without a cancel: the spinner turns and the window answers all the while; the bars stand under the gear only,
// each reaching up to it, one undo step records them, and the view draws them.
TEST_F(SupportsScreen, GeneratingShowsProgressKeepsTheWindowAnsweringAndMakesTheBarsTheSceneNeeds)
{
    FrmMain& w = openScene();
    QSet<int> angles;
    bool cancelShown = false;
    int spokesDuring = -1;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ZVProgressIndicator* s = spinner();
        if (!generating() || !s)
            return;
        angles.insert(s->currentAngle());
        cancelShown |= cancelButton() && cancelButton()->isVisible() && cancelButton()->isEnabled();
        if (spokesDuring < 0 && s->currentOpacity() >= 1)
            spokesDuring = spokePixels(screenDuringWork("progress"));
    });
    watch.start();
    clickGenerate();
    watch.stop();

    EXPECT_GE(angles.size(), 3) << "the spinner did not turn";
    EXPECT_TRUE(cancelShown) << "no cancel beside the spinner";
    EXPECT_GT(spokesDuring, 4) << "the spinner is not drawn over the view";
    EXPECT_LT(longestStall(), allowedStallMs());
    EXPECT_TRUE(w.ui->centralWidget->isEnabled());
    EXPECT_EQ(spokePixels(screen("done")), 0);

    Project& p = w.project;
    ASSERT_GT(p.supportBars.size(), 50);
    TarnAABBox3 gear;
    for (Obj& o : p.objects)
        if (o.uid == gearObject)
            gear = o.worldBB();
    const auto within = [](float v, float lo, float hi) { return v >= lo - 0.01f && v <= hi + 0.01f; };
    for (const SupportBar& bar : p.supportBars) {
        const V3f& top = bar.b;
        ASSERT_EQ(bar.ownerId, gearObject) << "a bar under a welcome object, at " << top.x << ", " << top.z;
        ASSERT_TRUE(within(top.x, gear.min.x, gear.max.x) && within(top.y, gear.min.y, gear.max.y)
            && within(top.z, gear.min.z, gear.max.z) && top.y > bar.a.y)
            << "a bar that does not stand under the gear, at " << top.x << ", " << top.y << ", " << top.z;
    }
    EXPECT_EQ(w.fileOps.undoList.size(), stepsBefore + 1);
    EXPECT_EQ(w.fileOps.undoList.last().caption, "Supports generated");

    // The bars are drawn: the view's picture with them and without them differs in many pixels.
    const QImage with = viewFrame();
    QList<SupportBar> bars;
    bars.swap(w.project.supportBars);
    w.project.supportFacesValid = false;
    const QImage without = viewFrame();
    bars.swap(w.project.supportBars);
    w.project.supportFacesValid = false;
    with.save(QString(TEST_SCREENS_DIR) + "/supports_view_with_bars.png");
    without.save(QString(TEST_SCREENS_DIR) + "/supports_view_without_bars.png");
    ASSERT_EQ(with.size(), without.size());
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            changed += with.pixel(x, y) != without.pixel(x, y);
    EXPECT_GT(changed, 500) << "the bars are not to be seen";
}

struct CancelCase
{
    const char* name;
    bool key; // Escape, else a click on the button beside the spinner
};

class SupportsCancel : public SupportsScreen, public ::testing::WithParamInterface<CancelCase>
{
};

// A cancel a moment into the work stops it within a second: the bars are the ones the scene had (here one made
// by hand), nothing is recorded, the spinner and the button go, and the window answers throughout.
TEST_P(SupportsCancel, StopsTheGeneratorAtOnceAndLeavesTheSceneAsItWas)
{
    const CancelCase& c = GetParam();
    FrmMain& w = openScene();
    w.project.supportBars << SupportBar(V3f(40, 0, 40), V3f(40, 15, 40), w.project.objects.cbegin(), 1.8f, 0.4f);
    w.project.supportFacesValid = false;
    const QByteArray before = w.project.saveToStr(true);
    QElapsedTimer running;
    QElapsedTimer sinceCancel;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!generating() || sinceCancel.isValid())
            return;
        if (!running.isValid())
            running.start();
        if (running.elapsed() < 300)
            return;
        screenDuringWork(QString("before_cancel_") + c.name);
        sinceCancel.start();
        if (c.key) {
            QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
        } else if (QPushButton* cancel = cancelButton()) {
            const QPoint at = cancel->mapTo(&w, cancel->rect().center());
            QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        }
    });
    poll.start();
    clickGenerate();
    const qint64 stoppedAfter = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
    poll.stop();
    screen(QString("cancelled_") + c.name);

    ASSERT_GE(stoppedAfter, 0) << "the generator ended before the cancel";
    EXPECT_LT(stoppedAfter, machinespeed::boundMs(1000));
    EXPECT_LT(longestStall(), allowedStallMs());
    EXPECT_EQ(w.project.saveToStr(true), before);
    EXPECT_EQ(w.project.supportBars.size(), 1);
    EXPECT_EQ(w.fileOps.undoList.size(), stepsBefore);
    EXPECT_EQ(w.fileOps.changeCount, 0);
    EXPECT_TRUE(w.ui->centralWidget->isEnabled());
    ASSERT_TRUE(cancelButton() && spinner());
    EXPECT_FALSE(cancelButton()->isVisible());
    EXPECT_FALSE(spinner()->isAnimated()) << "its timer would turn on for nothing";

    // The next generation runs to its end.
    clickGenerate();
    EXPECT_GT(w.project.supportBars.size(), 50);
}

const CancelCase kCancelCases[] = {
    {"ClickOnCancel", false},
    {"Escape", true},
};
INSTANTIATE_TEST_SUITE_P(Table, SupportsCancel, ::testing::ValuesIn(kCancelCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
