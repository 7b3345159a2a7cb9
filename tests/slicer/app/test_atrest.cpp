// The main window at rest draws nothing: once the animations of a state have ended, neither its 3D view nor
// any other widget of the window (each repaint composes the whole window again, the GL view included), nor
// an open dialog, draws a frame. An animation still draws while it runs. Real window, real GL under Xvfb;
// each checked state is saved in build/test-screens/. Each case runs in a child on an X server of its own: the
// suites share one display, where another suite's windows and pointer moves would make this window draw.

#include "scriptedboxes.h"
#include "slicer/app/FrmMain.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/viewer/GlViewer.h"
#include "slicingscene.h"
#include "tests/modaldialog.h"
#include "tests/testutil.h"
#include "tests/windowfit.h"
#include "windowtest.h"

#include "common/zvsettings.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

void saveScreen(QWidget& w, const QString& name)
{
    QDir().mkpath(TEST_SCREENS_DIR);
    w.grab().save(QString(TEST_SCREENS_DIR) + "/atrest_" + name + ".png");
}

// Counts what a window draws: the paints of its widgets (its frames) and the frames of its 3D view.
struct FrameCounter : QObject
{
    const GlViewer& view;
    int viewStart = 0;
    int windowPaints = 0; // paints of widgets of any window, the main window's and a dialog's alike

    explicit FrameCounter(const GlViewer& view)
        : view(view)
    {
        qApp->installEventFilter(this);
    }
    ~FrameCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            ++windowPaints;
        return false;
    }
    void restart()
    {
        viewStart = view.framesDrawn;
        windowPaints = 0;
    }
    int viewFrames() const { return view.framesDrawn - viewStart; }
    int frames() const { return viewFrames() + windowPaints; }
};

// Runs the event loop until nothing was drawn for a second (at most 20 s: a state whose animations never end).
void settle(FrameCounter& counter)
{
    QElapsedTimer clock;
    clock.start();
    do {
        counter.restart();
        QTest::qWait(1000);
    } while (counter.frames() > 0 && clock.elapsed() < 20000);
}

// The frames drawn in 2 s at rest, after the state's animations have ended.
void expectNothingDrawnAtRest(FrmMain& w, const QString& name, QWidget* dialog = nullptr)
{
    FrameCounter counter(*w.view());
    settle(counter);
    counter.restart();
    QTest::qWait(2000);
    EXPECT_EQ(counter.viewFrames(), 0) << "3D view frames in 2 s at rest";
    EXPECT_EQ(counter.windowPaints, 0) << "widget paints in 2 s at rest";
    saveScreen(w, name);
    if (dialog)
        saveScreen(*dialog, name + "_dialog");
}

// Runs a modal dialog through `exec` and checks the window while it is up; then closes it.
void whileModal(const std::function<void()>& exec, const std::function<void(QWidget*)>& check)
{
    whileModalDialog(exec, [&](QDialog* dialog) {
        check(dialog);
        dialog->reject();
    });
}

struct RestCase
{
    const char* name;
    std::function<void(FrmMain&)> run; // brings the window into the state and checks it
};

// The window of a case: a first start (the welcome project, the update question a second later, answered
// "No").
struct RestWindow
{
    RestWindow()
    {
        resetWindowTestState();
        *ini.access() = QJsonObject();
        startupNeeded = true;
    }
    ~RestWindow() { closeTestWindow(window); }
    FrmMain& open()
    {
        FrmMain& w = openTestWindow(window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 5000)) << "no update question";
        return w;
    }

    ScriptedBoxes boxes;
    std::unique_ptr<FrmMain> window;
};

// Runs the child case "ChildRole.DISABLED_<role>" on a full-HD X server of its own, with the extra
// environment entries.
void expectPassesOnItsOwnDisplay(const QString& role, const QStringList& env = {})
{
    QString output;
    EXPECT_TRUE(windowfit::runOnScreen(role, {1920, 1080}, env, &output)) << output.toStdString();
}

void welcome(FrmMain& w) { expectNothingDrawnAtRest(w, "welcome"); }

std::function<void(FrmMain&)> panel(EditMode mode, const char* name)
{
    return [mode, name](FrmMain& w) {
        w.setEditMode(mode, true);
        expectNothingDrawnAtRest(w, name);
    };
}

void gcodeAfterSlice(FrmMain& w)
{
    w.sliceBackground();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.view()->editMode == emGCode; }, 60000));
    expectNothingDrawnAtRest(w, "gcode_after_slice");
}

void optionsOpen(FrmMain& w)
{
    whileModal([&] { w.showOptions(); }, [&](QWidget* d) { expectNothingDrawnAtRest(w, "options_open", d); });
}

void expertOpen(FrmMain& w)
{
    whileModal([&] { w.showFrmSlicerAdvanced(); }, [&](QWidget* d) { expectNothingDrawnAtRest(w, "expert_open", d); });
}

// A click on an on-screen button at its centre, sent to the window as the window system would.
void clickButton(FrmMain& w, const char* label)
{
    Btn* b = w.btnSys.btn(label);
    ASSERT_NE(b, nullptr) << label;
    ASSERT_TRUE(b->isActive()) << label;
    QWidget* view = w.view()->paintBox;
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, view->mapTo(&w, b->rect().center()));
}

// The G-code screen, its slide ended (its buttons slide with it).
void toGCodeScreen(FrmMain& w)
{
    w.setEditMode(emGCode, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenId_animated == 2.0f && !w.slideInProgress; }, 20000));
}

// Animate moves the stripes of the moves shown; with no G-code there is nothing to move.
void animateOnTheEmptyGCodeScreen(FrmMain& w)
{
    toGCodeScreen(w);
    clickButton(w, "Animate");
    ASSERT_TRUE(w.gcodeAnimate);
    expectNothingDrawnAtRest(w, "animate_empty_gcode");
}

const RestCase kRestCases[] = {
    {"WelcomeScene", welcome},
    // The panels of these modes hold fields the tick refreshes.
    {"RotatePanel", panel(emRotate, "rotate_panel")},
    {"ScalePanel", panel(emScale, "scale_panel")},
    {"DropPanel", panel(emDrop, "drop_panel")},
    {"GCodeScreenAfterASlice", gcodeAfterSlice},
    {"AnimateOnTheEmptyGCodeScreen", animateOnTheEmptyGCodeScreen},
    {"OptionsDialogOpen", optionsOpen},
    // Its preview view and its shell locks.
    {"ExpertSlicingDialogOpen", expertOpen},
};

TEST(ChildRole, DISABLED_AtRest)
{
    const QByteArray name = qgetenv("ZV_ATREST_CASE");
    const auto c
        = std::find_if(std::begin(kRestCases), std::end(kRestCases), [&](const RestCase& r) { return name == r.name; });
    ASSERT_NE(c, std::end(kRestCases)) << name.constData();
    RestWindow rest;
    FrmMain& w = rest.open();
    ASSERT_FALSE(w.project.objects.isEmpty()) << "no welcome project";
    c->run(w);
}

class AtRest : public ::testing::TestWithParam<RestCase>
{
};

TEST_P(AtRest, NothingIsDrawnOnceTheAnimationsHaveEnded)
{
    expectPassesOnItsOwnDisplay("AtRest", {QString("ZV_ATREST_CASE=") + GetParam().name});
}

INSTANTIATE_TEST_SUITE_P(
    States, AtRest, ::testing::ValuesIn(kRestCases), [](const auto& info) { return std::string(info.param.name); });

// A button's hover fade and its tooltip draw while they run; the view falls quiet again once they end, with
// the button shown hovered, and again after the pointer has left it.
TEST(AtRestAnimation, AHoveredButtonFadesThenTheViewFallsQuiet) { expectPassesOnItsOwnDisplay("HoverFade"); }

TEST(ChildRole, DISABLED_HoverFade)
{
    resetWindowTestState();
    *ini.access() = QJsonObject();
    iniWrite("askForCheckUpdates", 0);
    std::unique_ptr<FrmMain> window;
    FrmMain& w = openTestWindow(window);
    QWidget* box = w.view()->paintBox;
    FrameCounter counter(*w.view());
    settle(counter);
    Btn* options = w.btnSys.btn("Options");
    ASSERT_NE(options, nullptr);

    counter.restart();
    QTest::mouseMove(box, options->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.viewFrames() > 1; }, 5000)) << "the hover draws no fade";
    settle(counter);
    EXPECT_EQ(options->hoverFade, 0.0f);
    EXPECT_EQ(w.btnSys.tooltipAlpha, 1.0f);
    counter.restart();
    QTest::qWait(2000);
    EXPECT_EQ(counter.frames(), 0) << "frames with the pointer resting on the button";
    saveScreen(w, "button_hovered");

    counter.restart();
    QTest::mouseMove(box, QPoint(box->width() / 2, box->height() / 3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.viewFrames() > 1; }, 5000)) << "leaving draws no fade";
    settle(counter);
    EXPECT_EQ(options->hoverFade, 1.0f);
    EXPECT_EQ(w.btnSys.tooltipAlpha, 0.0f);
    counter.restart();
    QTest::qWait(2000);
    EXPECT_EQ(counter.frames(), 0) << "frames after the pointer left the button";
    closeTestWindow(window);
}

// Once the animations have ended, the view draws nothing in 2 s.
void expectQuietView(FrameCounter& counter, const char* when)
{
    settle(counter);
    counter.restart();
    QTest::qWait(2000);
    EXPECT_EQ(counter.viewFrames(), 0) << "3D view frames in 2 s " << when;
}

// Animate over a G-code runs its stripes: the view draws on while they run, and falls quiet once Animate is
// clicked off. On before any G-code is loaded, it draws nothing until a G-code shows moves to run along.
TEST(AtRestAnimation, AnimateDrawsOnlyWhileStripesRun) { expectPassesOnItsOwnDisplay("AnimateStripes"); }

TEST(ChildRole, DISABLED_AnimateStripes)
{
    resetWindowTestState();
    *ini.access() = QJsonObject();
    iniWrite("askForCheckUpdates", 0);
    QTemporaryDir dir;
    std::unique_ptr<FrmMain> window;
    FrmMain& w = openTestWindow(window);
    FrameCounter counter(*w.view());
    toGCodeScreen(w);
    clickButton(w, "Animate");
    ASSERT_TRUE(w.gcodeAnimate);
    expectQuietView(counter, "with Animate on over no G-code");
    saveScreen(w, "animate_on_no_gcode");

    ASSERT_TRUE(w.loadGCode(writeTestGCode(dir.filePath("square.gcode"), 10), false, -1));
    counter.restart();
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.viewFrames() >= 30; }, 30000))
        << "the stripes do not run: " << counter.viewFrames() << " frames";
    EXPECT_TRUE(w.gcodeDrawer()->stripesRunning);
    saveScreen(w, "animate_stripes_running");

    clickButton(w, "Animate");
    ASSERT_FALSE(w.gcodeAnimate);
    expectQuietView(counter, "after Animate was clicked off");
    saveScreen(w, "animate_off_gcode");
    closeTestWindow(window);
}

} // namespace
