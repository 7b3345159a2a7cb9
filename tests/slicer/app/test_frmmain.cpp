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
#include "slicer/commands/KeyFilter.h"
#include "slicer/engine/Slice.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/render/FacesDraw.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"
#include "tests/testutil.h"
#include "ui_FrmMain.h"

#include <QDir>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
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
        startupNeeded = false;
        screenId = 0;
        screenId_animated = 0;
        QFile::remove(unsavedPath());
    }
    void TearDown() override { close(); }

    FrmMain& open()
    {
        window = std::make_unique<FrmMain>();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
    void close()
    {
        if (!window)
            return;
        window.reset();
        glst.reset();
        glst.functions = nullptr;
        glst.mainContext = nullptr;
        screenId = 0;
        screenId_animated = 0;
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
    // Runs the tick until the slide is over (at most 2 s).
    void finishSlide()
    {
        waitUntil([&] { return screenId_animated == float(screenId) && !window->slideInProgress; }, 2000);
    }
    KeyFilter* keyFilter() const { return window->findChild<KeyFilter*>(); }

    std::unique_ptr<FrmMain> window;
};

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
    EXPECT_EQ(w.windowTitle(), sProgramTitle());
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
    ASSERT_EQ(answers.texts, QStringList {"The edited file has been modified."});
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
    waitUntil([&] { return !answers.texts.isEmpty(); }, 3000);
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
    EXPECT_TRUE(waitUntil([&] { return w.isMaximized() && !w.isMinimized(); }, 3000));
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
    EXPECT_TRUE(waitUntil([&] { return w.project.objects.size() == 1; }, 2000));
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
    const bool shown = waitUntil([&] { return w.getEditMode() == emGCode; }, 1500);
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

TEST_F(Window, KeysReachNoFilterDuringASlide)
{
    storeFormState({{"askForCheckUpdates", 0}});
    FrmMain& w = open();
    KeyFilter* keys = keyFilter();
    ASSERT_NE(keys, nullptr);
    QWidget* box = w.viewer->paintBox;
    QTest::keyClick(box, Qt::Key_A);
    const int before = keys->keyPresses;
    EXPECT_GT(before, 0);

    w.nextScreen();
    ASSERT_EQ(screenId, 1);
    ASSERT_NE(screenId_animated, 1.0f);
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_EQ(keys->keyPresses, before);
    saveScreen(w, "during_slide");

    finishSlide();
    ASSERT_EQ(screenId_animated, 1.0f);
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_EQ(keys->keyPresses, before + 1);
    saveScreen(w, "support_screen");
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
    const QPoint at = c.inStrip ? panel->geometry().center() : QPoint(panel->geometry().center().x(), 20);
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

} // namespace
