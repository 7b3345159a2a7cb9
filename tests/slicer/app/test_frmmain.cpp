// The main window on the test X server: construction from the stored state, the close protocol, the tick,
// screens and edit modes, and the floating panels. Real widgets, real GL, real files and sockets; every
// checked state is saved as a PNG in build/test-screens/.

#include "common/guihelpers.h"
#include "common/ipc.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "loopbackserver.h"
#include "slicer/app/FileTypes.h"
#include "slicer/app/FrmMain.h"
#include "slicer/app/KeyFrameRecorder.h"
#include "slicer/app/Translator.h"
#include "slicer/commands/KeyFilter.h"
#include "slicer/devtools/KeyFrames.h"
#include "slicer/engine/Slice.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/render/FacesDraw.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"
#include "tests/owndisplay.h"
#include "tests/testutil.h"
#include "ui_FrmMain.h"
#include "windowtest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

namespace {

void saveScreen(QWidget& w, const QString& name)
{
    QDir().mkpath(TEST_SCREENS_DIR);
    w.grab().save(QString(TEST_SCREENS_DIR) + "/frmmain_" + name + ".png");
}

// The form state of a fresh user, with these entries.
void storeFormState(const QList<QPair<QString, int>>& entries)
{
    *ini.access() = QJsonObject();
    for (const auto& e : entries)
        iniWrite(e.first, e.second);
}

// Answers every message box with the button of that role and counts the boxes by their text.
struct BoxAnswers
{
    QMessageBox::ButtonRole role = QMessageBox::RejectRole;
    QStringList texts;
    std::function<void()> onAsk;

    BoxAnswers()
    {
        setMessageBoxRunner([this](QMessageBox& box) -> QAbstractButton* {
            texts << box.text();
            if (onAsk)
                onAsk();
            for (QAbstractButton* b : box.buttons())
                if (box.buttonRole(b) == role)
                    return b;
            return nullptr;
        });
    }
    ~BoxAnswers() { setMessageBoxRunner({}); }
};

class Window : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetWindowTestState();
        QFile::remove(unsavedPath());
    }
    void TearDown() override { close(); }

    FrmMain& open() { return openTestWindow(window); }
    void close()
    {
        if (!window)
            return;
        window.reset();
        forgetWindowGlobals();
    }
    static QString unsavedPath() { return appDataPath() + "_lastUnsavedProject.zvprj"; }
    // A changed scene with one box.
    void addBox()
    {
        Faces mesh = SimpleGeometry::box(TarnAABBox3 {V3f(-10, 0, -10), V3f(10, 20, 10)});
        mesh.crc = mesh.calcCrc();
        window->project.addObj(mesh, "box", false);
        window->fileOps.chg("add");
    }
    // Runs the tick until the slide is over (at most 20 s, for a freeze).
    void finishSlide()
    {
        waitUntil([&] { return screenId_animated == float(screenId) && !window->slideInProgress; }, 20000);
    }
    KeyFilter* keyFilter() const { return window->keyFilter; }
    // The key filter reads keys only while the main window is the active window.
    void activate()
    {
        QApplication::setActiveWindow(window.get());
        EXPECT_EQ(QApplication::activeWindow(), window.get());
    }

    std::unique_ptr<FrmMain> window;
};

// The key filter reads keys only while the window is active.
const bool kOwnDisplay = owndisplay::mark({"Window.CommandsPressedDuringASlideRunWhenItHasEnded",
    "Window.ASlicingJobStartsOnTheFinishedGCodeScreen",
    "Window.AnimationStepAfterAnUnanimatedScreenChangeLeavesTheFiltersAlone"});

// ---- Construction and close ----

TEST_F(Window, StoredGCodeModeOpensOnTheGCodeScreenWithoutSlide)
{
    storeFormState({{"lastNonGCodeMode", 9}});
    FrmMain& w = open();
    EXPECT_EQ(w.getEditMode(), emGCode);
    EXPECT_EQ(screenId, 2);
    EXPECT_EQ(screenId_animated, 2.0f);
    EXPECT_FALSE(w.viewer->slideImagesWanted);
    EXPECT_FALSE(w.slideInProgress);
    // The animation steps of the start name the (empty) G-code view in the title.
    EXPECT_EQ(w.windowTitle(), sProgramTitle() + " GCode:[" + w.ui->lGCodeFileName->text() + "]");
    saveScreen(w, "gcode_screen_at_start");
}

TEST_F(Window, ClosingAnUnnamedChangedSceneWithDiscardStoresItAside)
{
    storeFormState({{"askForCheckUpdates", 0}});
    iniWrite("lastProject", QString("/somewhere/old.zvprj"));
    FrmMain& w = open();
    addBox();
    BoxAnswers answers;
    answers.role = QMessageBox::DestructiveRole;
    EXPECT_TRUE(w.close());
    ASSERT_EQ(answers.texts, QStringList {"The project has been modified."});
    EXPECT_EQ(iniRead("lastProject", QString("unset")), QString());
    ASSERT_TRUE(QFile::exists(unsavedPath()));
    Project back;
    back.loadFromFile(unsavedPath());
    EXPECT_EQ(back.objects.size(), 1);
    EXPECT_TRUE(w.fileOps.fileName.isEmpty());
}

TEST_F(Window, ClosingANamedSceneLeavesTheUnsavedFileAlone)
{
    storeFormState({{"askForCheckUpdates", 0}});
    QTemporaryDir dir;
    const QString named = dir.path() + "/named.zvprj";
    FrmMain& w = open();
    fileWrite(unsavedPath(), "earlier");
    addBox();
    w.fileOps.fileName = named;
    BoxAnswers answers;
    answers.role = QMessageBox::DestructiveRole;
    EXPECT_TRUE(w.close());
    EXPECT_EQ(iniRead("lastProject", QString()), named);
    EXPECT_EQ(fileRead(unsavedPath()), QByteArray("earlier"));
    EXPECT_FALSE(QFile::exists(named)); // discarded
}

TEST_F(Window, ADamagedUnsavedProjectStartsAnEmptySceneAndSaysWhy)
{
    storeFormState({{"askForCheckUpdates", 0}});
    fileWrite(unsavedPath(), "not a project");
    BoxAnswers answers;
    FrmMain& w = open();
    EXPECT_TRUE(w.project.objects.isEmpty());
    EXPECT_TRUE(w.fileOps.fileName.isEmpty());
    EXPECT_EQ(w.fileOps.changeCount, 0);
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_EQ(fileRead(unsavedPath()), QByteArray("not a project")); // kept for the user to look at
}

TEST_F(Window, CancelAtTheSaveQuestionKeepsTheWindow)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    addBox();
    w.updater.updateContent = "downloaded";
    BoxAnswers answers;
    answers.role = QMessageBox::RejectRole;
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.updater.updateContent.isEmpty());
    EXPECT_FALSE(QFile::exists(unsavedPath()));
    w.fileOps.changeCount = 0;
}

TEST_F(Window, CloseDuringASliceCancelsItBeforeTheQuestion)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    addBox();
    currentSlicerState = 1; // a job is running
    int stateAtQuestion = -1;
    BoxAnswers answers;
    answers.role = QMessageBox::DestructiveRole;
    answers.onAsk = [&] { stateAtQuestion = currentSlicerState; };
    w.close();
    currentSlicerState = 0;
    EXPECT_EQ(stateAtQuestion, 2); // cancel requested
}

TEST_F(Window, FirstStartOpensTheWelcomeProjectAndAsksOnce)
{
    storeFormState({});
    startupNeeded = true;
    BoxAnswers answers;
    answers.role = QMessageBox::NoRole;
    // Checked before any event runs: the shown matrices settle on the bed from the first frame on.
    window = std::make_unique<FrmMain>();
    FrmMain& w = *window;
    EXPECT_GE(w.project.objects.size(), 2);
    EXPECT_TRUE(w.fileOps.fileName.isEmpty());
    for (int i = 0; i < w.project.objects.size(); ++i)
        EXPECT_FLOAT_EQ(w.project.objects[i].animMatrix.e[13], w.project.objects[i].matrix.e[13] + 300.0f * i);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    saveScreen(w, "welcome_project");
    waitUntil([&] { return !answers.texts.isEmpty(); }, 20000);
    QTest::qWait(1200);
    EXPECT_EQ(answers.texts.size(), 1);
    EXPECT_FALSE(w.askForCheckUpdates);
    EXPECT_FALSE(w.options.checkForUpdatesOnStartup());
}

TEST_F(Window, TheSampleModelShowsOnTheBed)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    w.setEditMode(emSelect, false);
    QTest::qWait(300);
    auto frame = [&] {
        return qobject_cast<QOpenGLWidget*>(w.viewer->paintBox)
            ->grabFramebuffer()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage empty = frame();
    ASSERT_TRUE(w.openOneFile(QDir::cleanPath(TEST_DATA_DIR "/../../resources/res/samples/calibration-cube-hole.stl")));
    ASSERT_EQ(w.project.objects.size(), 1);
    // Let the object settle on the bed.
    QTest::qWait(1500);
    const QImage withModel = frame();
    saveScreen(w, "sample_model");
    withModel.save(QString(TEST_SCREENS_DIR) + "/frmmain_sample_model_view.png");
    ASSERT_EQ(empty.size(), withModel.size());
    int differing = 0;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            differing += empty.pixel(x, y) != withModel.pixel(x, y);
    // A 20 mm cube covers a patch of the view, not all of it.
    EXPECT_GT(differing, 300);
    EXPECT_LT(differing, empty.width() * empty.height() / 4);
}

TEST_F(Window, MouseEditingShowsItsDragsInTheFieldsAndRecordsThroughTheDocument)
{
    FrmMain& w = open();
    ViewerWindow& view = w; // what the 3D view's mouse editing calls
    view.setEditMove(V3f(1.5f, -2, 3));
    view.setEditRot(V3f(15, 0, -30));
    view.setEditScale(V3f(50, 100, 200));
    EXPECT_EQ(QVector<double>({w.ui->seMoveX->value(), w.ui->seMoveY->value(), w.ui->seMoveZ->value()}),
        QVector<double>({1.5, -2, 3}));
    EXPECT_EQ(QVector<double>({w.ui->seRotX->value(), w.ui->seRotY->value(), w.ui->seRotZ->value()}),
        QVector<double>({15, 0, -30}));
    EXPECT_EQ(QVector<double>({w.ui->seScaleX->value(), w.ui->seScaleY->value(), w.ui->seScaleZ->value()}),
        QVector<double>({50, 100, 200}));
    saveScreen(w, "edit_fields_after_drag");

    view.clearEdits();
    EXPECT_EQ(QVector<double>({w.ui->seMoveX->value(), w.ui->seRotZ->value(), w.ui->seScaleY->value()}),
        QVector<double>({0, 0, 100}));

    // The scale field multiplies the base thickness of a new bar.
    w.ui->seSupportBarThickness->setValue(0.8);
    w.ui->seSupportBarScale->setValue(3);
    EXPECT_FLOAT_EQ(view.supportBarThickness(), 2.4f);

    EXPECT_TRUE(view.isAngleSnapOn());
    EXPECT_EQ(view.angleSnapDegrees(), 15.0f);
    const int changes = w.fileOps.changeCount;
    view.chg("Move");
    EXPECT_EQ(w.fileOps.changeCount, changes + 1);
}

// ---- Tick ----

TEST_F(Window, FirstTickAndAStalledTick)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    // The constructor's own tick is the first.
    FrmMain* fresh = nullptr;
    {
        close();
        window = std::make_unique<FrmMain>();
        fresh = window.get();
        EXPECT_EQ(fresh->lastFrameDt, 0.015);
    }
    Q_UNUSED(w)
    fresh->onTimer();
    QTest::qSleep(600);
    fresh->onTimer();
    EXPECT_EQ(fresh->lastAnimationSteps, 25);
    EXPECT_DOUBLE_EQ(fresh->lastFrameDt, 0.5);
}

TEST_F(Window, FocusReturnsAMinimisedWindowMaximised)
{
    storeFormState({{"askForCheckUpdates", 0}});
    const QString server = "zvfocus" + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(ipc_startServer(server));
    FrmMain& w = open();
    w.showMaximized();
    QTest::qWait(100);
    w.onTimer();
    w.showMinimized();
    QTest::qWait(100);
    w.onTimer();
    ASSERT_TRUE(w.isMinimized());
    ASSERT_TRUE(ipc_sendMessage(server, "focus"));
    EXPECT_TRUE(waitUntil([&] { return w.isMaximized() && !w.isMinimized(); }, 20000));
    saveScreen(w, "focus_maximised");
    ipc_stopServer();
}

TEST_F(Window, AnOpenMessageWaitsForTheRunningJob)
{
    storeFormState({{"askForCheckUpdates", 0}});
    const QString server = "zvopen" + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(ipc_startServer(server));
    FrmMain& w = open();
    const QString sample = QDir::cleanPath(TEST_DATA_DIR "/../../resources/res/samples/calibration-cube-hole.stl");
    w.disableUI(); // a job pumps events and reads the scene
    ASSERT_TRUE(ipc_sendMessage(server, "open " + sample.toUtf8()));
    waitUntil([] { return false; }, 400);
    EXPECT_TRUE(w.project.objects.isEmpty());
    w.enableUI();
    EXPECT_TRUE(waitUntil([&] { return w.project.objects.size() == 1; }, 20000));
    ipc_stopServer();
}

struct ShowlineCase
{
    const char* name;
    bool fileExists;
    QByteArray rest; // after "showline "; %1 stands for the file's path
    bool shown;
};

class Showline : public Window, public ::testing::WithParamInterface<ShowlineCase>
{
};

TEST_P(Showline, OnlyTwoPartsNamingAFileAreShown)
{
    const ShowlineCase& c = GetParam();
    storeFormState({{"askForCheckUpdates", 0}});
    QTemporaryDir dir;
    const QString path = dir.path() + "/part.gcode";
    if (c.fileExists)
        fileWrite(path, "G1 X10 Y10 E1\nG1 X20 Y10 E2\n");
    const QString server = "zvshow" + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(ipc_startServer(server));
    FrmMain& w = open();
    QByteArray rest = c.rest;
    rest.replace("%1", path.toUtf8());
    ASSERT_TRUE(ipc_sendMessage(server, "showline " + rest));
    // A request that shows the file is waited for as long as a freeze takes; one that shows nothing, a moment.
    const bool shown = waitUntil([&] { return w.getEditMode() == emGCode; }, c.shown ? 20000 : 1500);
    EXPECT_EQ(shown, c.shown);
    if (c.shown) {
        EXPECT_EQ(w.ui->lGCodeFileName->text(), path);
    }
    ipc_stopServer();
}

const ShowlineCase kShowlineCases[] = {
    {"LineAndExistingFile", true, "1\t%1", true},
    // The file is gone by the time the message arrives.
    {"MissingFile", false, "1\t%1", false},
    {"NoTab", true, "1 %1", false},
    {"ThreeParts", true, "1\t%1\textra", false},
};
INSTANTIATE_TEST_SUITE_P(Table, Showline, ::testing::ValuesIn(kShowlineCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Screens and edit modes ----

struct ModeCase
{
    const char* name;
    int asked;
    EditMode mode;
    int screen;
};

class Modes : public Window, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(Modes, NormalisedWithTheirScreen)
{
    const ModeCase& c = GetParam();
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    w.setEditMode(c.asked, false);
    EXPECT_EQ(w.getEditMode(), c.mode);
    EXPECT_EQ(screenId, c.screen);
    EXPECT_EQ(screenId_animated, float(c.screen));
}

const ModeCase kModeCases[] = {
    // The default printer has one head: Dual falls back to Select on the objects screen.
    {"DualOnOneHead", 7, emSelect, 0},
    {"Negative", -3, emSelect, 0},
    {"Scale", 3, emScale, 0},
    {"Support", 8, emSupport, 1},
    {"GCode", 9, emGCode, 2},
    {"AboveRange", 12, emGCode, 2},
};
INSTANTIATE_TEST_SUITE_P(
    Table, Modes, ::testing::ValuesIn(kModeCases), [](const auto& info) { return std::string(info.param.name); });

TEST_F(Window, BisectFitsAndSlidesThePlaneInOnce)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    w.clipPlane.point = V3f(500, 500, 500);
    w.setEditMode(emBisect, true);
    ASSERT_TRUE(w.clipPlane.bisectShown);
    // The plane keeps its place and its point moves to the plane's point nearest the work area's centre.
    const V3f fitted = w.clipPlane.point;
    EXPECT_NEAR(fitted.x, 500, 1e-3);
    EXPECT_NEAR(fitted.y, w.options.printerPreset().height / 2, 1e-3);
    EXPECT_NEAR(fitted.z, 0, 1e-3);
    const V3f back = fitted - w.clipPlane.normal * 1000.0f;
    EXPECT_NEAR(w.clipPlaneAnimated.point.x, back.x, 1e-3);
    EXPECT_NEAR(w.clipPlaneAnimated.point.y, back.y, 1e-3);
    EXPECT_NEAR(w.clipPlaneAnimated.point.z, back.z, 1e-3);

    w.clipPlaneAnimated.point = fitted; // as if it had glided in
    w.setEditMode(emBisect, true);
    EXPECT_NEAR(w.clipPlaneAnimated.point.x, fitted.x, 1e-3);

    w.setEditMode(emMove, true);
    EXPECT_FALSE(w.clipPlane.bisectShown);
}

TEST_F(Window, PrevScreenOnTheObjectsScreenReappliesTheLastObjectMode)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    w.setEditMode(emRotate, false);
    w.prevScreen();
    EXPECT_EQ(w.getEditMode(), emRotate);
    EXPECT_EQ(screenId, 0);
    EXPECT_FALSE(w.viewer->slideImagesWanted);
    EXPECT_FALSE(w.slideInProgress);
}

TEST_F(Window, CommandsPressedDuringASlideRunWhenItHasEnded)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    activate();
    ASSERT_NE(keyFilter(), nullptr);
    // "Show/Hide UI" counts the presses that ran.
    QWidget* box = w.viewer->paintBox;
    QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(w.interfaceLevel, 1);

    // The slide is under test: what the frames so far cost on a busy machine must not turn it off.
    std::fill(std::begin(w.viewer->screenCost), std::end(w.viewer->screenCost), 0.0f);
    w.nextScreen();
    ASSERT_EQ(screenId, 1);
    ASSERT_NE(screenId_animated, 1.0f);
    QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Right); // "Next slide": held too, so it starts from the supports screen
    EXPECT_EQ(w.interfaceLevel, 1);
    EXPECT_EQ(screenId, 1);
    saveScreen(w, "during_slide");

    finishSlide();
    EXPECT_EQ(w.interfaceLevel, 2);
    EXPECT_EQ(screenId, 2);
    finishSlide();
    ASSERT_EQ(screenId_animated, 2.0f);
    QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(w.interfaceLevel, 0);
    saveScreen(w, "gcode_screen_after_held_keys");
}

// Mean difference of the view's left half during a slide from the objects screen half-way to the supports
// screen, against the right half of the objects screen at rest: upright, and mirrored top to bottom.
struct HalfDifference
{
    double upright = 0, mirrored = 0;
};

HalfDifference leftHalfAgainstRestingRightHalf(const QImage& mid, const QImage& rest)
{
    HalfDifference d;
    const int half = rest.width() / 2, h = rest.height();
    int n = 0;
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < half; x += 3) {
            const QRgb m = mid.pixel(x, y);
            const QRgb up = rest.pixel(x + half, y);
            const QRgb down = rest.pixel(x + half, h - 1 - y);
            d.upright += std::abs(qGray(m) - qGray(up));
            d.mirrored += std::abs(qGray(m) - qGray(down));
            ++n;
        }
    d.upright /= n;
    d.mirrored /= n;
    return d;
}

TEST_F(Window, ASlideShowsTheScreenItLeavesUpright)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    w.tickTimer->stop();
    addBox();
    auto* view = qobject_cast<QOpenGLWidget*>(w.viewer->paintBox);
    ASSERT_TRUE(view);
    for (int i = 0; i < 40; ++i) // the buttons slide in
        w.animate1(0, 0.01);
    view->grabFramebuffer();
    const QImage rest = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    std::fill(std::begin(w.viewer->screenCost), std::end(w.viewer->screenCost), 0.0f); // the slide, not the speed
    w.nextScreen();
    ASSERT_EQ(screenId, 1);
    view->grabFramebuffer(); // the first frame of the slide renders the objects screen's image
    ASSERT_FALSE(w.viewer->slideImages[0].isNull());
    screenId_animated = 0.5f;
    const QImage mid = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    rest.save(QString(TEST_SCREENS_DIR) + "/frmmain_slide_start_screen.png");
    mid.save(QString(TEST_SCREENS_DIR) + "/frmmain_slide_midway.png");
    ASSERT_EQ(mid.size(), rest.size());
    const HalfDifference d = leftHalfAgainstRestingRightHalf(mid, rest);
    // The slide draws the grabbed image as a filtered texture, so the bed's fine grid lines differ a little from
    // the screen at rest; a window capped to a smaller screen shows more grid and so a larger mean. A mirrored
    // image differs by several times as much.
    EXPECT_LT(d.upright, 8) << "mirrored: " << d.mirrored;
    EXPECT_GT(d.mirrored, 3 * d.upright + 4);
}

// A job begun on the objects screen runs on the G-code screen at rest: the first events it pumps find the
// slide over, and a click on "Cancel..." where the G-code screen draws it cancels the job.
TEST_F(Window, ASlicingJobStartsOnTheFinishedGCodeScreen)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    activate();
    Faces slab = SimpleGeometry::box(TarnAABBox3 {V3f(-60, 0, -60), V3f(60, 20, 60)});
    slab.crc = slab.calcCrc();
    w.project.addObj(slab, "slab", false);
    ASSERT_EQ(screenId, 0);
    float shownScreen = -1;
    bool clicked = false;
    QTimer::singleShot(0, &w, [&] {
        shownScreen = screenId_animated;
        Btn* cancel = w.btnSys.sliceButtons[2];
        QWidget* box = w.viewer->paintBox;
        w.btnSys.width = box->width();
        w.btnSys.height = box->height();
        saveScreen(w, "slicing_job_screen");
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, box->mapTo(&w, cancel->rect().center()));
        clicked = true;
    });
    BoxAnswers answers;
    w.sliceBackground();
    ASSERT_TRUE(clicked) << "the job ended before it pumped events";
    EXPECT_EQ(shownScreen, 2.0f);
    EXPECT_TRUE(w.sliceScreen.sliceCancelled);
    EXPECT_EQ(w.sessionStats.slices.count, 0);
}

TEST_F(Window, EnableUIOnAnEnabledWindowKeepsTheFocus)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    w.ui->seMoveX->setFocus();
    w.enableUI();
    EXPECT_TRUE(w.ui->seMoveX->hasFocus() || !w.isActiveWindow());
    w.disableUI();
    EXPECT_TRUE(w.isJobRunning());
    EXPECT_FALSE(w.openOneFile(QString(TEST_DATA_DIR) + "/none.stl"));
    EXPECT_EQ(w.refusedDuringJob, QStringList {"openOneFile"});
    w.enableUI();
    EXPECT_FALSE(w.isJobRunning());
}

// ---- Floating panels ----

class Panels : public Window
{
protected:
    FrmMain& openSettled(int mode)
    {
        FrmMain& w = open();
        w.setEditMode(mode, false);
        settle();
        return w;
    }
    void settle()
    {
        for (int i = 0; i < 12; ++i)
            window->updateUIFrames();
    }
    bool restsOnBottom(QWidget* panel) const
    {
        return panel->isVisible() && panel->geometry().bottom() == window->ui->centralWidget->height() - 1;
    }
    void drag(Qt::MouseButton button, QPoint at)
    {
        QWidget* box = window->viewer->paintBox;
        QTest::mousePress(box, button, Qt::NoModifier, at);
        QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(3, 0)), button, button, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
    }
};

TEST_F(Panels, OnlyTheCurrentPanelRestsOnTheBottomEdge)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = openSettled(emMove);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(restsOnBottom(w.editPanel(i)), i == emMove) << "panel " << i;
    saveScreen(w, "move_panel");
    const QImage shot = w.grab().toImage();
    const QRect r = w.ui->pMove->geometry().translated(w.ui->centralWidget->pos());
    EXPECT_EQ(QColor(shot.pixel(r.left() + 2, r.bottom() - 2)), w.ui->pMove->palette().color(QPalette::Window));
}

struct HideCase
{
    const char* name;
    bool autoHide;
    Qt::MouseButton button;
    bool inStrip; // the pointer over the panel's strip, else in the upper part of the view
    bool hidden;
};

class PanelHiding : public Panels, public ::testing::WithParamInterface<HideCase>
{
};

TEST_P(PanelHiding, DragHidesThePanel)
{
    const HideCase& c = GetParam();
    storeFormState({{"askForCheckUpdates", 0}, {"FrmOptions.chEditorPanelAutoHide", c.autoHide ? 1 : 0}});
    FrmMain& w = openSettled(emScale);
    QWidget* panel = w.ui->pScale;
    // Above: clear of the command bar along the top edge.
    const QPoint at = c.inStrip ? panel->geometry().center()
                                : QPoint(panel->geometry().center().x(), w.viewer->paintBox->height() / 4);
    drag(c.button, at);
    settle();
    EXPECT_EQ(!panel->isVisible(), c.hidden);
    saveScreen(w, QString("drag_") + c.name);
    QTest::mouseRelease(w.viewer->paintBox, c.button, Qt::NoModifier, at);
    settle();
    EXPECT_TRUE(restsOnBottom(panel));
}

const HideCase kHideCases[] = {
    {"StripNoAutoHide", false, Qt::LeftButton, true, true},
    {"AboveNoAutoHide", false, Qt::LeftButton, false, false},
    {"LeftAutoHide", true, Qt::LeftButton, false, true},
    {"RightAutoHide", true, Qt::RightButton, false, true},
    // The middle button pans the camera: the panel stays.
    {"MiddleAutoHide", true, Qt::MiddleButton, true, false},
};
INSTANTIATE_TEST_SUITE_P(
    Table, PanelHiding, ::testing::ValuesIn(kHideCases), [](const auto& info) { return std::string(info.param.name); });

TEST_F(Panels, ResizingKeepsTheCameraMenuCentredAndThePanelDown)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = openSettled(emSelect);
    w.ui->pCameraControls->show();
    for (const QSize size : {QSize(1100, 760), QSize(1240, 900)}) {
        w.resize(size);
        QTest::qWait(50);
        settle();
        const QPoint centre = w.ui->centralWidget->geometry().center();
        EXPECT_LE((w.ui->pCameraControls->geometry().center() - centre).manhattanLength(), 1);
        EXPECT_EQ(w.viewer->paintBox->size(), w.ui->centralWidget->size());
        EXPECT_TRUE(restsOnBottom(w.ui->pSelect));
    }
    saveScreen(w, "camera_menu_centred");
}

struct EdgeCase
{
    const char* name;
    char edge;
    float fraction;
    QPoint at; // for a 100 x 50 widget in a central widget of cw x ch, offset 10
};

TEST_F(Panels, AlignWidgetToEdge)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    QWidget* widget = w.ui->pCameraControls;
    widget->resize(100, 50);
    const int cw = w.ui->centralWidget->width();
    const int ch = w.ui->centralWidget->height();
    const EdgeCase cases[] = {
        {"BottomInside", 'b', 0, {(cw - 100) / 2 + 10, ch - 50}},
        {"BottomOutside", 'b', 1, {(cw - 100) / 2 + 10, ch}},
        {"TopHalf", 't', 0.5f, {(cw - 100) / 2 + 10, -25}},
        {"Left", 'l', 0, {10, (ch - 50) / 2}},
        {"RightOutside", 'r', 1, {cw + 10, (ch - 50) / 2}},
    };
    for (const EdgeCase& c : cases) {
        w.alignWidgetToEdge(widget, c.edge, c.fraction, 10);
        EXPECT_EQ(widget->pos(), c.at) << c.name;
        EXPECT_EQ(widget->size(), QSize(100, 50)) << c.name;
    }
    EXPECT_EQ(thrownText([&] { w.alignWidgetToEdge(widget, 'x', 0, 0); }),
        "FrmMain::alignWidgetToEdge() Invalid edge parameter");
}

// ---- The animation step ----

struct TitleCase
{
    const char* name;
    bool gcodeView;
    QString shown; // the G-code name label, or the project's file name
    int changeCount;
    bool star;
};

TEST_F(Window, AnimationStepTitleMarksUnsavedGCodeAndChangedProjectsOnly)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    QTranslator german;
    ASSERT_TRUE(german.load(QString(TEST_LANG_DIR) + "zv_de.qm"));
    QCoreApplication::installTranslator(&german);
    const QString unsaved = FrmMain::tr("Unsaved GCode: ");
    ASSERT_NE(unsaved, "Unsaved GCode: ");
    const TitleCase cases[] = {
        // A preview sliced in this run carries the translated prefix.
        {"UnsavedGCode", true, unsaved + "box", 0, true},
        // A G-code read from a file is saved by definition, whatever the project's changes.
        {"GCodeFromFile", true, "/tmp/box.gcode", 3, false},
        // The untranslated prefix under another language is a file name like any other.
        {"EnglishPrefixUnderGerman", true, "Unsaved GCode: box", 0, false},
        // The prefix must start the name.
        {"PrefixInside", true, "x" + unsaved, 0, false},
        {"ChangedProject", false, "/tmp/a.zvprj", 1, true},
        {"SavedProject", false, "/tmp/a.zvprj", 0, false},
        {"NewEmptyProject", false, "", 0, false},
    };
    for (const TitleCase& c : cases) {
        w.viewer->editMode = c.gcodeView ? emGCode : emSelect;
        if (c.gcodeView)
            w.ui->lGCodeFileName->setText(c.shown);
        else
            w.fileOps.fileName = c.shown;
        w.fileOps.changeCount = c.changeCount;
        w.animate1(0, 0.01);
        const QString expected
            = sProgramTitle() + (c.gcodeView ? " GCode:[" : " Project:[") + c.shown + "]" + (c.star ? "*" : "");
        EXPECT_EQ(w.windowTitle(), expected) << c.name;
    }
    QCoreApplication::removeTranslator(&german);
    w.fileOps.changeCount = 0;
}

TEST_F(Window, AnimationStepAfterAnUnanimatedScreenChangeLeavesTheFiltersAlone)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    activate();
    ASSERT_NE(keyFilter(), nullptr);
    QWidget* box = w.viewer->paintBox;
    w.disableInputEvents(); // as a job does
    screenId = 1;
    screenId_animated = 1;
    w.animate1(0, 0.01);
    EXPECT_FALSE(w.slideInProgress);
    EXPECT_EQ(screenId_animated, 1.0f);
    QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier); // "Show/Hide UI" when the filter is installed
    EXPECT_EQ(w.interfaceLevel, 0);
    w.enableInputEvents();
}

TEST_F(Window, InterfaceLevelTwoFadesTheButtonsOutAndKeepsThemOut)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    w.interfaceLevel = 1;
    for (int i = 0; i < 31; ++i) // the groups slide in after the start
        w.animate1(0, 0.01);
    EXPECT_EQ(w.btnSys.grps[0]->fade, 1.0f);
    EXPECT_FALSE(w.btnSys.update(0.01));

    w.interfaceLevel = 2;
    w.animate1(0, 0.01);
    EXPECT_GT(w.btnSys.grps[0]->fade, 0.0f);
    EXPECT_LT(w.btnSys.grps[0]->fade, 1.0f);
    for (int i = 0; i < 300; ++i)
        w.animate1(0, 0.01);
    EXPECT_EQ(w.btnSys.grps[0]->fade, 0.0f);
    w.animate1(0, 0.01);
    EXPECT_EQ(w.btnSys.grps[0]->fade, 0.0f);
    EXPECT_FALSE(w.btnSys.update(0.01));
    saveScreen(w, "interface_level_2");
}

TEST_F(Window, ATwoHeadPrinterMadeCurrentRecoloursTheObjectsOnce)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    ASSERT_FALSE(w.canDrawDualHead);
    addBox();
    addBox();
    w.project.objects[1].toolHead = 1;
    w.animate1(0, 0.01);
    EXPECT_FALSE(w.lastObjListForced);
    EXPECT_EQ(w.project.objects[0].color, 0x00CCCCCCu); // one head: untouched

    PrinterPreset& two = w.overridePrinterPreset();
    two.width = two.depth = two.height = 200;
    two.dualExtruder = true;
    two.dualMode = 0;
    w.animate1(0, 0.01);
    EXPECT_TRUE(w.canDrawDualHead);
    EXPECT_TRUE(w.lastObjListForced);
    EXPECT_EQ(w.project.objects[0].color, clToolHead[0]);
    EXPECT_EQ(w.project.objects[1].color, clToolHead[1]);

    w.project.objects[0].color = 0x123456;
    w.animate1(0, 0.01);
    EXPECT_FALSE(w.lastObjListForced);
    EXPECT_EQ(w.project.objects[0].color, 0x123456u);
    w.overridePrinterPreset() = PrinterPreset();
    w.fileOps.changeCount = 0;
}

// ---- The options dialog and the object list ----

// Counts the paint events of a widget.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A run started in English whose user has picked German for the next start.
class RunLanguage : public Window
{
protected:
    void SetUp() override
    {
        Window::SetUp();
        storeFormState({{"askForCheckUpdates", 0}});
        iniWrite("Language", QString("de"));
        translator.langId = "en";
        multilangCurrent = "en";
        ZVPresetTable::toTranslate.clear();
    }
    void TearDown() override
    {
        Window::TearDown();
        translator.langId.clear();
        multilangCurrent.clear();
        ini.access()->remove("Language");
        ZVPresetTable::toTranslate.clear();
    }
};

TEST_F(RunLanguage, TheWindowsOptionsDialogAndObjectListServeThisRunAndThisView)
{
    FrmMain& w = open();
    // The object list labels its columns in the run's language; the options dialog's colour tables were
    // labelled before it had an owner, under the stored choice.
    EXPECT_EQ(ZVPresetTable::toTranslate, QStringList({"Name", "Color", "Head"}));

    // A colour edit in the options repaints this window's view (the tick, which repaints too, stopped).
    w.tickTimer->stop();
    PaintCounter counter;
    w.view()->paintBox->installEventFilter(&counter);
    // What the tick asked for before it stopped, and any paint the window system asks for under load, ends
    // first: the view must have been quiet for a while.
    QElapsedTimer settling;
    settling.start();
    do {
        counter.paints = 0;
        QTest::qWait(150);
    } while (counter.paints > 0 && settling.elapsed() < 5000);
    ASSERT_EQ(counter.paints, 0);
    w.options.toolHeadColorEditTable()->updateBindBuffer();
    EXPECT_TRUE(waitUntil([&] { return counter.paints > 0; }, 20000));
    counter.paints = 0;
    w.options.importColorsFromJSON(FrmOptions::defaultColors, true);
    EXPECT_TRUE(waitUntil([&] { return counter.paints > 0; }, 20000));
    saveScreen(w, "options_colours_repainted");

    // Its language buttons pick the program's language for the next start.
    BoxAnswers answers;
    auto* hungarian = w.options.findChild<QPushButton*>("bLangHU");
    hungarian->setEnabled(true);
    QTest::mouseClick(hungarian, Qt::LeftButton);
    EXPECT_EQ(answers.texts, QStringList {"The selected language will be activated at the next program startup."});
    EXPECT_EQ(iniRead("Language", QString()), "hu");
    EXPECT_EQ(translator.langId, "en");
}

// ---- The camera recorder ----

// Keys of 1 s each, told apart by the camera's x position (the key's index).
KeyFrames numberedKeys(int count)
{
    KeyFrames keys;
    for (int i = 0; i < count; ++i) {
        KeyFrame k;
        k.duration = 1;
        k.camera = identityM44f();
        k.camera.e[12] = float(i);
        k.camera.e[14] = 100;
        keys << k;
    }
    return keys;
}

QList<int> keyNumbers(const KeyFrames& keys)
{
    QList<int> numbers;
    for (const KeyFrame& k : keys)
        numbers << int(k.camera.e[12]);
    return numbers;
}

class Recorder : public Window
{
protected:
    void SetUp() override
    {
        Window::SetUp();
        QFile::remove(keyFramesFilePath());
        QFile::remove(keyFramesFilePath() + ".bad");
        QDir(devPath("c:/!capture/")).removeRecursively();
        storeFormState({{"askForCheckUpdates", 0}});
    }
    void TearDown() override
    {
        Window::TearDown();
        QFile::remove(keyFramesFilePath());
        QFile::remove(keyFramesFilePath() + ".bad");
    }
    // The window with its panel shown and these keys; the camera stands at x = 99.
    FrmMain& openWith(const KeyFrames& keys)
    {
        FrmMain& w = open();
        w.recorder->keyFrames = keys;
        w.kfToggle();
        w.viewer->camera.eye = identityM44f();
        w.viewer->camera.eye.e[12] = 99;
        return w;
    }
};

// The panel's buttons, the duration box and playback are tested on the recorder alone; here the keys take
// the view's camera.
TEST_F(Recorder, SetAndInsertTakeTheViewsCamera)
{
    FrmMain& w = openWith(numberedKeys(3));
    w.recorder->kfTime = 1;
    w.ui->bkfSet->click();
    w.ui->bkfInsertAfter->click();
    EXPECT_EQ(keyNumbers(w.recorder->keyFrames), QList<int>({0, 99, 99, 2}));
}

TEST_F(Recorder, PrevAndNextShowTheKeyAndItsDurationWithoutWritingIt)
{
    KeyFrames keys = numberedKeys(4);
    keys[1].duration = 2.5f;
    keys[1].layer = 7;
    FrmMain& w = openWith(keys);
    w.recorder->kfTime = 2.7f; // inside key 1's segment
    w.ui->bkfPrev->click();
    EXPECT_FLOAT_EQ(w.recorder->kfTime, 0);
    w.ui->bkfNext->click();
    EXPECT_FLOAT_EQ(w.recorder->kfTime, 1);
    EXPECT_EQ(w.viewer->camera.eye.e[12], 1.0f);
    EXPECT_EQ(w.viewer->camera.eyeAnimated.e[12], 1.0f);
    w.kfUpdate(0.015f);
    EXPECT_DOUBLE_EQ(w.ui->seKeyDuration->value(), 2.5);
    EXPECT_FLOAT_EQ(w.recorder->keyFrames[1].duration, 2.5f);
    EXPECT_FLOAT_EQ(w.recorder->keyFrames[0].duration, 1);
    EXPECT_FLOAT_EQ(w.recorder->kfDuration, 2.5f);
    EXPECT_EQ(w.ui->lKeyFrame->text(), "Pos: 1 Count:4 stopped");
}

struct RenderCase
{
    const char* name;
    int keys; // 1 s apart
    int images;
};

class RecorderRender : public Recorder, public ::testing::WithParamInterface<RenderCase>
{
};

TEST_P(RecorderRender, WritesOneNumberedImagePerFrame)
{
    const RenderCase& c = GetParam();
    FrmMain& w = openWith(numberedKeys(c.keys));
    w.ui->bkfRender->click();
    EXPECT_EQ(w.recorder->kfState, 2);
    EXPECT_FALSE(w.isKeyFramesVisible()); // the path stays out of the frames
    int ticks = 0;
    while (w.recorder->kfState != 0 && ticks < 1000) {
        w.kfUpdate(0.3f); // the tick's length does not matter
        ++ticks;
    }
    EXPECT_EQ(ticks, c.images);
    const QString folder = devPath("c:/!capture/");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), c.images);
    const QImage last(folder + QString::asprintf("%.4d.bmp", c.images - 1));
    ASSERT_FALSE(last.isNull());
    EXPECT_EQ(last.size(), w.viewer->paintBox->size() * w.viewer->paintBox->devicePixelRatioF());
    EXPECT_TRUE(w.isKeyFramesVisible());
}

INSTANTIATE_TEST_SUITE_P(Window, RecorderRender,
    ::testing::Values(
        // A timeline of length 0 still gives one image.
        RenderCase {"OneKey", 1, 1}, RenderCase {"OneSecond", 2, 24},
        // Counted frames: adding 1/24 in float would give 49.
        RenderCase {"TwoSeconds", 3, 48}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recorder, HidingThePanelSavesTheFlightAndTheNextWindowReadsIt)
{
    KeyFrames keys = numberedKeys(3);
    keys[2].layer = -5;
    keys[1].linePos = 1000000;
    FrmMain& w = openWith(keys);
    saveScreen(w, "recorder_panel");
    EXPECT_FALSE(QFile::exists(keyFramesFilePath()));
    w.kfToggle();
    EXPECT_FALSE(w.ui->pKeyFrames->isVisible());
    EXPECT_EQ(QFileInfo(keyFramesFilePath()).size(), 3 * 76);
    close();
    FrmMain& again = open();
    EXPECT_EQ(keyNumbers(again.recorder->keyFrames), QList<int>({0, 1, 2}));
    EXPECT_EQ(again.recorder->keyFrames[2].layer, -5);
    EXPECT_EQ(again.recorder->keyFrames[1].linePos, 1000000);
    EXPECT_TRUE(again.recorder->kfLoadError.isEmpty());
}

TEST_F(Recorder, ClosingSavesOnlyWithThePanelShown)
{
    for (const bool shown : {false, true}) {
        QFile::remove(keyFramesFilePath());
        FrmMain& w = openWith(numberedKeys(2));
        if (!shown)
            w.kfToggle();
        QFile::remove(keyFramesFilePath());
        BoxAnswers answers;
        answers.role = QMessageBox::DestructiveRole;
        EXPECT_TRUE(w.close());
        EXPECT_EQ(QFile::exists(keyFramesFilePath()), shown) << (shown ? "shown" : "hidden");
        close();
    }
}

TEST_F(Recorder, ACorruptKeyFrameFileIsKeptAsideWithAClearError)
{
    QByteArray bytes = keyFramesToBytes(numberedKeys(2));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    bytes.replace(76 + 4, 4, QByteArray(reinterpret_cast<const char*>(&nan), 4)); // key 2's first matrix element
    fileWrite(keyFramesFilePath(), bytes);
    FrmMain& w = open();
    EXPECT_TRUE(w.recorder->keyFrames.isEmpty());
    EXPECT_TRUE(w.recorder->kfLoadError.contains("Key frame 2 of 2")) << w.recorder->kfLoadError.toStdString();
    EXPECT_FALSE(QFile::exists(keyFramesFilePath()));
    EXPECT_EQ(fileRead(keyFramesFilePath() + ".bad"), bytes);
    // Trailing bytes of a partly written record are ignored: 100 bytes hold one key.
    close();
    fileWrite(keyFramesFilePath(), keyFramesToBytes(numberedKeys(2)).left(100));
    EXPECT_EQ(open().recorder->keyFrames.size(), 1);
}

TEST_F(Recorder, ThePanelShowsEveryLabelWholeAndItsStatusFromTheStart)
{
    for (const int count : {0, 3}) {
        FrmMain& w = openWith(numberedKeys(count));
        // No tick has run yet.
        EXPECT_EQ(w.ui->lKeyFrame->text(), count == 0 ? "No frames" : "Pos: 0 Count:3 stopped");
        QWidget* panel = w.ui->pKeyFrames;
        const QList<QWidget*> controls = panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QMap<QWidget*, QRect> fitted;
        for (QWidget* c : controls) {
            const std::string name = c->objectName().toStdString();
            EXPECT_GE(c->width(), c->sizeHint().width()) << name;
            EXPECT_TRUE(panel->rect().contains(c->geometry())) << name;
            for (QWidget* other : controls)
                EXPECT_TRUE(c == other || !c->geometry().intersects(other->geometry()))
                    << name << " overlaps " << other->objectName().toStdString();
            fitted[c] = c->geometry();
        }
        // Showing it again moves nothing.
        w.kfToggle();
        w.kfToggle();
        for (QWidget* c : controls)
            EXPECT_EQ(c->geometry(), fitted[c]) << c->objectName().toStdString();
        if (count > 0)
            saveScreen(*panel, "recorder_panel_fitted");
        close();
    }
}

TEST_F(Recorder, ThePathIsDrawnWhileThePanelIsShown)
{
    // The keys arch over the bed's centre, in the open middle of the default view: the form's panels cover
    // the view's edges, so the saved window grab shows the path the read-back finds.
    KeyFrames keys = numberedKeys(3);
    const V3f positions[3] = {V3f(-60, 40, 0), V3f(0, 90, 0), V3f(60, 40, 0)};
    for (int i = 0; i < 3; ++i) {
        keys[i].camera.e[12] = positions[i].x;
        keys[i].camera.e[13] = positions[i].y;
        keys[i].camera.e[14] = positions[i].z;
    }
    FrmMain& w = openWith(keys);
    w.viewer->camera.reset(true);
    w.viewer->paintBox->repaint();
    const QImage with = static_cast<QOpenGLWidget*>(w.viewer->paintBox)->grabFramebuffer();
    saveScreen(w, "recorder_path");
    w.kfToggle();
    w.viewer->paintBox->repaint();
    const QImage without = static_cast<QOpenGLWidget*>(w.viewer->paintBox)->grabFramebuffer();
    ASSERT_EQ(with.size(), without.size());
    // The path's markers and tubes change pixels in the middle third of the view, where no panel lies.
    const QRect middle(with.width() / 3, with.height() / 3, with.width() / 3, with.height() / 3);
    int changed = 0;
    for (int y = middle.top(); y <= middle.bottom(); y += 2)
        for (int x = middle.left(); x <= middle.right(); x += 2)
            changed += with.pixel(x, y) != without.pixel(x, y);
    EXPECT_GT(changed, 100);
}

} // namespace
