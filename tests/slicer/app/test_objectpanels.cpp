// The main window's object panels on the test X server, where they meet the window: the typed edit with the
// 3D view's focus, the tick and the undo, the window's auto-drop, its refusal during a job, the view's
// camera and cut-face drop, the preview's parking positions. Real widgets and GL; each checked panel is
// saved as a PNG in build/test-screens/. The panels on their own are tested in parts/.

#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/FrmMain.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicer/viewer/GlViewer.h"
#include "tests/owndisplay.h"
#include "tests/slicer/app/objectscene.h"
#include "tests/slicer/app/scriptedboxes.h"
#include "tests/slicer/model/topofixtures.h"
#include "tests/testutil.h"
#include "ui_FrmMain.h"
#include "windowtest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The fixture waits for its window to be active, and the typed edit needs the focus.
const bool kOwnDisplay = owndisplay::mark({"ObjectPanels", "DuringAJob", "LockedScale", "CameraMenu", "MiddleCut"});

class ObjectPanels : public ::testing::Test, public ObjectScene
{
protected:
    void SetUp() override
    {
        resetWindowTestState();
        QFile::remove(appDataPath() + "_lastUnsavedProject.zvprj");
        *ini.access() = QJsonObject();
        iniWrite("askForCheckUpdates", 0);
        // The dual-head panel restores these; a test starts from the first mode.
        theSettings.setValue("dualExtruderMode", 0);
        theSettings.setValue("dualCustomParallel", false);
        window = std::make_unique<FrmMain>();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->fileOps.changeCount = 0;
    }
    void TearDown() override { closeTestWindow(window); }

    FrmMain& w() { return *window; }
    Ui::FrmMain& ui() { return *window->form(); }
    Project& project() override { return window->project; }
    int steps() const { return window->fileOps.changeCount; }
    // A two-head printer in the given mode, as the options dialog's acceptance would hand it over.
    void twoHeads(int mode)
    {
        auto& preset = const_cast<PrinterPreset&>(w().currentPrinterPreset());
        preset.dualExtruder = true;
        preset.headOffsetX = 50;
        preset.dualMode = mode;
    }
    void showMode(EditMode mode)
    {
        w().setEditMode(mode, false);
        for (int i = 0; i < 20; ++i)
            w().updateUIFrames();
        QApplication::processEvents();
    }

    std::unique_ptr<FrmMain> window;
};

// ---- Typed edit ----

TEST_F(ObjectPanels, EscapeRestoresEveryObjectAndRecordsNothing)
{
    Obj& selected = addCube("a", V3f(0, 0, 0), true);
    Obj& other = addCube("b", V3f(60, 0, 0), false);
    const M44f a0 = selected.matrix, b0 = other.matrix;
    showMode(emMove);
    focusField(ui().seMoveX);
    type(ui().seMoveX, "10");
    w().updateObjEditControls();
    EXPECT_NEAR(centreX(selected), 10, 1e-4);
    other.matrix.e[12] += 3; // changed behind the edit's back
    QTest::keyClick(ui().seMoveX, Qt::Key_Escape);
    EXPECT_EQ(selected.matrix, a0);
    EXPECT_EQ(other.matrix, b0);
    EXPECT_EQ(steps(), 0);
    EXPECT_TRUE(w().editFocusWidget.isNull());
    EXPECT_EQ(QApplication::focusWidget(), w().view()->paintBox);
}

TEST_F(ObjectPanels, HeightZeroWithAutoDropKeepsTheSelectionOnTheBed)
{
    Obj& box = addCube("box", V3f(0, 0, 0), true);
    w().autoDrop = true;
    showMode(emRotate);
    focusField(ui().seRotX);
    type(ui().seRotX, "45");
    w().updateObjEditControls();
    EXPECT_NEAR(minY(box), 0, 1e-3);
    // Auto-drop off: the turn about the centre sinks a corner below the bed.
    QTest::keyClick(ui().seRotX, Qt::Key_Escape);
    w().autoDrop = false;
    focusField(ui().seRotX);
    type(ui().seRotX, "45");
    w().updateObjEditControls();
    EXPECT_LT(minY(box), -1);
}

// ---- Commands ----

TEST_F(ObjectPanels, UndoGlideTakesTheFirstNameMatch)
{
    addCube("Box", V3f(0, 0, 0), false);
    addCube("box", V3f(0, 0, 0), false).matrix.e[12] = 40;
    const QByteArray before = project().saveToStr(true);
    project().objects[0].matrix.e[12] = 100;
    project().objects[1].matrix.e[12] = 70;
    w().store_mTrans();
    project().loadFromStr(before, true); // as an undo does
    for (Obj& o : project().objects)
        o.animMatrix = o.matrix;
    w().restore_mTrans();
    // Both records find the first object without regard to case; the later one is drawn there.
    EXPECT_EQ(project().objects[0].animMatrix.e[12], 70);
    EXPECT_EQ(project().objects[0].matrix.e[12], 0); // glides back to its restored place
    EXPECT_EQ(project().objects[1].animMatrix.e[12], 40); // no match of its own: it jumps
}

TEST_F(ObjectPanels, UndoAndRedoGlideFromWhereTheObjectWasDrawn)
{
    addCube("glider", V3f(0, 0, 0), true);
    w().fileOps.chg("add");
    project().objects[0].matrix.e[12] = 30;
    w().fileOps.chg("move");
    w().undo();
    ASSERT_EQ(project().objects.size(), 1);
    EXPECT_EQ(project().objects[0].matrix.e[12], 0); // the restored place
    EXPECT_EQ(project().objects[0].animMatrix.e[12], 30); // drawn where it was, gliding back
    w().redo();
    EXPECT_EQ(project().objects[0].matrix.e[12], 30);
    EXPECT_EQ(project().objects[0].animMatrix.e[12], 0);
}

struct RefusalCase
{
    const char* name;
    void (::ObjectPanels::*command)();
};

class DuringAJob : public ObjectPanels, public ::testing::WithParamInterface<RefusalCase>
{
};

// Support generation pumps events: a key command arriving meanwhile must not change the scene under it.
TEST_P(DuringAJob, SceneCommandsRefuse)
{
    const RefusalCase& c = GetParam();
    addCube("a", V3f(0, 0, 0), true).matrix.e[13] = 5;
    const QByteArray before = project().saveToStr(true);
    w().disableUI();
    (w().objectPanels.*c.command)();
    w().enableUI();
    EXPECT_EQ(project().saveToStr(true), before);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(w().refusedDuringJob.join(",").toStdString(), c.name);
}

const RefusalCase refusalCases[] = {
    {"removeObj", &::ObjectPanels::removeObj},
    {"on_bDrop_clicked", &::ObjectPanels::on_bDrop_clicked},
    {"on_bRealign_clicked", &::ObjectPanels::on_bRealign_clicked},
    {"on_bMultiply_clicked", &::ObjectPanels::on_bMultiply_clicked},
    {"mirrorAllX", &::ObjectPanels::mirrorAllX},
    {"on_bCutByPlane_clicked", &::ObjectPanels::on_bCutByPlane_clicked},
    {"on_bDecompose_clicked", &::ObjectPanels::on_bDecompose_clicked},
    {"on_bGenSupport_clicked", &::ObjectPanels::on_bGenSupport_clicked},
    {"on_bClearSupport_clicked", &::ObjectPanels::on_bClearSupport_clicked},
};
INSTANTIATE_TEST_SUITE_P(Commands, DuringAJob, ::testing::ValuesIn(refusalCases),
    [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

// ---- Typed scale with the uniform lock ----

// When the window's tick runs during the typing.
enum class Tick {
    Stopped, // a tick longer than the typing: Return or the focus change comes first
    AfterFirstKey, // one tick between the first and the second key
    AfterEveryKey, // a tick after each key
    Running, // the real 15 ms timer, with the event loop running between the keys
};

struct LockedScaleCase
{
    const char* name;
    bool heavy; // a mesh of 180 000 triangles instead of a 20 mm cube
    const char* field;
    const char* text;
    Tick tick;
    bool byFocusChange; // committed by leaving the field instead of Return
    bool locked;
    V3f factor; // the selection's size afterwards over its size before, user X, Y, Z
};

const LockedScaleCase lockedScaleCases[] = {
    // the reported 184 x 1.6 x 1.6 mm: the tick had spread the first key "2" only
    {"PercentAfterOneTick", false, "seScaleX", "230", Tick::AfterFirstKey, false, true, V3f(2.3f, 2.3f, 2.3f)},
    // the reported "scaled X only": no tick between the typing and Return
    {"PercentTickStopped", false, "seScaleX", "50", Tick::Stopped, false, true, V3f(0.5f, 0.5f, 0.5f)},
    {"PercentEveryKey", false, "seScaleZ", "230", Tick::AfterEveryKey, false, true, V3f(2.3f, 2.3f, 2.3f)},
    // a size in millimetres: 40 of 20 doubles every axis
    {"SizeTickStopped", false, "seScaleXmm", "40", Tick::Stopped, false, true, V3f(2, 2, 2)},
    {"SizeEveryKey", false, "seScaleYmm", "40", Tick::AfterEveryKey, false, true, V3f(2, 2, 2)},
    // leaving the field commits what it shows as Return does
    {"PercentByFocusChange", false, "seScaleX", "50", Tick::Stopped, true, true, V3f(0.5f, 0.5f, 0.5f)},
    {"HeavyTickStopped", true, "seScaleX", "230", Tick::Stopped, false, true, V3f(2.3f, 2.3f, 2.3f)},
    {"HeavyAfterOneTick", true, "seScaleX", "230", Tick::AfterFirstKey, false, true, V3f(2.3f, 2.3f, 2.3f)},
    {"HeavyTickRunning", true, "seScaleX", "230", Tick::Running, false, true, V3f(2.3f, 2.3f, 2.3f)},
    // without the lock only the typed axis scales
    {"Unlocked", false, "seScaleX", "50", Tick::AfterEveryKey, false, false, V3f(0.5f, 1, 1)},
};

class LockedScale : public ObjectPanels, public ::testing::WithParamInterface<LockedScaleCase>
{
protected:
    // A wavy plate of 300 x 300 quads: 30 x 1.5 x 30 mm.
    Obj& addHeavy()
    {
        Faces mesh;
        const auto at = [](int i, int j) { return V3f(i * 0.1f, 1 + 0.5f * std::sin(i * 0.3f + j * 0.2f), j * 0.1f); };
        for (int i = 0; i < 300; ++i)
            for (int j = 0; j < 300; ++j) {
                appendTriangle(mesh, at(i, j), at(i, j + 1), at(i + 1, j), true);
                appendTriangle(mesh, at(i + 1, j), at(i, j + 1), at(i + 1, j + 1), true);
            }
        mesh.crc = mesh.calcCrc();
        Obj* o = project().addObj(mesh, "plate", true);
        o->selected = true;
        return *o;
    }
    static V3f size(Obj& o)
    {
        const TarnAABBox3 b = o.worldBB();
        return b.max - b.min;
    }
};

TEST_P(LockedScale, EveryLockedAxisTakesTheTypedValueInOneStep)
{
    const LockedScaleCase& c = GetParam();
    Obj& o = c.heavy ? addHeavy() : addCube("box", V3f(0, 0, 0), true);
    const V3f before = size(o);
    w().chg("add"); // the step an undo goes back to
    const int added = steps();
    if (c.tick != Tick::Running)
        w().tickTimer->stop();
    ui().chUniformScale->setChecked(c.locked);
    showMode(emScale);
    w().onTimer(); // the fields open for the selection
    auto* field = w().findChild<QDoubleSpinBox*>(c.field);
    ASSERT_TRUE(field);
    focusField(field);
    field->findChild<QLineEdit*>()->selectAll();
    const QString text = c.text;
    for (int k = 0; k < text.size(); ++k) {
        QTest::keyClick(field, text[k].toLatin1());
        if (c.tick == Tick::AfterEveryKey || (c.tick == Tick::AfterFirstKey && k == 0))
            w().onTimer();
        else if (c.tick == Tick::Running)
            QTest::qWait(40);
        // Never distorted on the way: with the lock every axis has the same factor.
        if (c.locked) {
            const V3f now = size(o);
            EXPECT_NEAR(now.x / before.x, now.y / before.y, 1e-3) << "after key " << k;
            EXPECT_NEAR(now.x / before.x, now.z / before.z, 1e-3) << "after key " << k;
        }
    }
    if (c.byFocusChange)
        w().view()->paintBox->setFocus(Qt::OtherFocusReason);
    else
        QTest::keyClick(field, Qt::Key_Return);
    saveScreen(w().view()->paintBox, QString("locked_scale_") + c.name);
    // The user's Y is the internal z.
    const V3f after = size(o);
    EXPECT_NEAR(after.x / before.x, c.factor.x, 1e-3);
    EXPECT_NEAR(after.z / before.z, c.factor.y, 1e-3);
    EXPECT_NEAR(after.y / before.y, c.factor.z, 1e-3);
    EXPECT_EQ(steps(), added + 1);
    // Later ticks and leaving the field add nothing; one undo takes the whole typed value back.
    w().onTimer();
    w().view()->paintBox->setFocus(Qt::OtherFocusReason);
    w().onTimer();
    EXPECT_EQ(steps(), added + 1);
    const V3f settled = size(o);
    EXPECT_NEAR(settled.x, after.x, 1e-3);
    EXPECT_NEAR(settled.y, after.y, 1e-3);
    w().undo();
    ASSERT_EQ(project().objects.size(), 1);
    const V3f undone = size(project().objects[0]);
    EXPECT_NEAR(undone.x, before.x, 1e-3);
    EXPECT_NEAR(undone.y, before.y, 1e-3);
    EXPECT_NEAR(undone.z, before.z, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Typing, LockedScale, ::testing::ValuesIn(lockedScaleCases),
    [](const ::testing::TestParamInfo<LockedScaleCase>& i) { return std::string(i.param.name); });

// ---- Cut and split ----

TEST_F(ObjectPanels, CutWithoutSelectionCutsEveryCrossedObjectAndRealigned)
{
    addCube("A", V3f(0, 0, 0), false);
    addCube("B", V3f(0, 0, 60), false);
    addCube("C", V3f(80, 0, 0), false);
    showMode(emBisect);
    w().sectionPlane().point = V3f(0, 10, 0);
    w().sectionPlane().normal = V3f(1, 0, 0);
    ui().cbRealignAfterCut->setChecked(true);
    w().objectPanels.on_bCutByPlane_clicked();
    ASSERT_EQ(project().objects.size(), 5);
    EXPECT_EQ(project().objects[0].name, "C");
    for (int i = 1; i < 5; ++i) {
        Obj& part = project().objects[i];
        // Laid on the cut face: the 10 mm side now stands up.
        EXPECT_NEAR(part.worldBB().max.y - part.worldBB().min.y, 10, 1e-3) << part.name.toStdString();
        EXPECT_NEAR(part.worldBB().min.y, 0, 1e-3);
        for (int j = 1; j < i; ++j)
            EXPECT_FALSE(objCollision(part, project().objects[j])) << "arranged apart";
    }
}

namespace {

// The catalogue's meshes as files of their own, read as a user opens them.
struct MiddleCutCase
{
    const char* name; // also the file's name
    TestMesh (*mesh)();
};

void PrintTo(const MiddleCutCase& c, std::ostream* os) { *os << c.name; }

class MiddleCut : public ObjectPanels, public ::testing::WithParamInterface<MiddleCutCase>
{
};

// The faces of the object in world coordinates.
Faces worldFaces(const Obj& o) { return o.transformedFaces(true, 0, o.faces->faces.size()); }

} // namespace

// The Bisect tool opens with its plane upright through the middle of the bed, where an opened model stands: it
// runs through vertices and along edges of a sphere's meridians, a gear's slices and a screw's flanks. Chosen
// by its key and clicked as a user does, it cuts each into two parts, closed (the sphere is open only where
// its file is: the slits of its pole of separate points and of its seam) and adding up to the whole.
TEST_P(MiddleCut, TheBisectPanelCutsThroughVerticesInThePlane)
{
    const MiddleCutCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString(c.name) + ".stl");
    fileWrite(path, c.mesh().stl());
    Obj* loaded = project().addObj(path, true, true);
    ASSERT_TRUE(loaded);
    const Faces whole = worldFaces(*loaded);
    const double opening = borderLength(whole);
    ScriptedBoxes boxes;
    QTest::keyClick(w().view()->paintBox, Qt::Key_B);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            w().updateUIFrames();
            return ui().pCutByPlane->isVisible();
        },
        10000));
    ASSERT_EQ(w().view()->editMode, emBisect);
    // The premise: the plane where the tool opens runs through vertices of the mesh.
    const ClipPlaneSettings& plane = w().sectionPlane();
    int inPlane = 0;
    for (const Face& f : whole.faces)
        inPlane += std::fabs(normalizedOrZero(plane.normal).dot(f.p0 - plane.point)) < 1e-4f;
    EXPECT_GT(inPlane, 20);
    saveScreen(w().view()->paintBox, QString("middle_cut_before_") + c.name);
    QTest::mouseClick(ui().bCutByPlane, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
    ASSERT_EQ(project().objects.size(), 2);
    EXPECT_EQ(project().objects[0].name, QString(c.name) + " up");
    EXPECT_EQ(project().objects[1].name, QString(c.name) + " down");
    float sum = 0;
    for (const Obj& part : project().objects) {
        const Faces faces = worldFaces(part);
        EXPECT_LE(borderLength(faces), opening) << part.name.toStdString();
        if (opening == 0) {
            EXPECT_TRUE(isClosedMesh(faces)) << part.name.toStdString();
        }
        sum += meshVolume(faces);
        EXPECT_TRUE(part.selected);
    }
    EXPECT_NEAR(sum, meshVolume(whole), meshVolume(whole) * 1e-4f);
    EXPECT_EQ(steps(), 1);
    for (int i = 0; i < 5; ++i)
        w().updateUIFrames();
    saveScreen(w().view()->paintBox, QString("middle_cut_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Meshes, MiddleCut,
    ::testing::Values(
        // 80 mm across, 16,128 triangles
        MiddleCutCase {"sphere80", [] { return uvSphere(40, 128, 64); }},
        // 24 teeth, 58,560 triangles
        MiddleCutCase {"gear", [] { return twistedGear(24, 31, 35, 20, 20, 60, 180); }},
        // one lobe turned four times: a thread round a core, 19,280 triangles
        MiddleCutCase {"screw", [] { return twistedGear(1, 4, 6, 40, 30, 240, 1440); }}),
    [](const ::testing::TestParamInfo<MiddleCutCase>& i) { return std::string(i.param.name); });

// A cut that leaves its objects whole says which and why, and that the support bars it removed (every cut
// does) come back with Undo.
TEST_F(ObjectPanels, ACutThatDividesNothingSaysWhyAndUndoBringsTheBarsBack)
{
    addCube("Box", V3f(0, 0, 0), true); // 20 mm from the bed up
    addBar(0, V3f(0, 0.5f, 0));
    w().chg("Add"); // as the user made them
    w().fileOps.changeCount = 0;
    showMode(emBisect);
    // Level with the box's top face: nothing of it lies above.
    w().sectionPlane().point = V3f(0, 20, 0);
    w().sectionPlane().normal = V3f(0, 1, 0);
    ScriptedBoxes boxes;
    QTest::mouseClick(ui().bCutByPlane, Qt::LeftButton);
    ASSERT_EQ(boxes.texts.size(), 1);
    const QString text = boxes.texts[0];
    EXPECT_TRUE(text.contains("These objects were not cut and stay as they were:")) << text.toStdString();
    EXPECT_TRUE(text.contains("Box: the plane does not divide it into two parts")) << text.toStdString();
    EXPECT_TRUE(text.contains("Undo (Ctrl+Z) brings them back")) << text.toStdString();
    ASSERT_EQ(project().objects.size(), 1);
    EXPECT_EQ(project().objects[0].name, "Box");
    EXPECT_TRUE(project().supportBars.isEmpty());
    EXPECT_EQ(steps(), 1);
    saveScreen(ui().pCutByPlane, "cut_divides_nothing");
    QTest::keyClick(w().view()->paintBox, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(project().supportBars.size(), 1);
    ASSERT_EQ(project().objects.size(), 1);
}

// With nothing selected the cut takes every object; when it divides none, it names them all. Without bars,
// nothing is said of bars.
TEST_F(ObjectPanels, ACutOfEveryObjectThatDividesNoneNamesThem)
{
    addCube("Left", V3f(-40, 0, 0), false);
    addCube("Right", V3f(40, 0, 0), false);
    showMode(emBisect);
    w().sectionPlane().point = V3f(0, 10, 0);
    w().sectionPlane().normal = V3f(1, 0, 0); // between the two
    ScriptedBoxes boxes;
    QTest::mouseClick(ui().bCutByPlane, Qt::LeftButton);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("Left: the plane does not divide it")) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains("Right: the plane does not divide it")) << boxes.texts[0].toStdString();
    EXPECT_FALSE(boxes.texts[0].contains("support bars")) << boxes.texts[0].toStdString();
    EXPECT_EQ(project().objects.size(), 2);
}

// ---- Camera menu and section plane ----

struct ViewCase
{
    const char* name;
    void (FrmMain::*slot)();
    V3f side; // where the eye ends up, seen from the work area's centre
};

class CameraMenu : public ObjectPanels, public ::testing::WithParamInterface<ViewCase>
{
};

TEST_P(CameraMenu, StandardViewsLookFromTheirSideAndCloseTheMenu)
{
    const ViewCase& c = GetParam();
    ui().pCameraControls->show();
    (w().*c.slot)();
    const M44f& eye = w().view()->camera.eye;
    const TarnAABBox3 area = w().workAreaBounds();
    const V3f fromCentre = V3f(eye.e[12], eye.e[13], eye.e[14]) - V3f(0, area.max.y / 2, 0);
    EXPECT_GT(fromCentre.dot(c.side), 0.99f * fromCentre.len());
    EXPECT_FALSE(ui().pCameraControls->isVisible());
}

const ViewCase viewCases[] = {
    {"Top", &FrmMain::on_bccTop_clicked, V3f(0, 1, 0)}, // tilted a hair so "up" stays defined
    {"Bottom", &FrmMain::on_bccBottom_clicked, V3f(0, -1, 0)}, // from below the bed
    {"Left", &FrmMain::on_bccLeft_clicked, V3f(-1, 0, 0)}, // the printer's left side
    {"Right", &FrmMain::on_bccRight_clicked, V3f(1, 0, 0)}, // its right side
    {"Front", &FrmMain::on_bccFront_clicked, V3f(0, 0, 1)}, // where the user stands
    {"Back", &FrmMain::on_bccBack_clicked, V3f(0, 0, -1)}, // behind the printer
};
INSTANTIATE_TEST_SUITE_P(Buttons, CameraMenu, ::testing::ValuesIn(viewCases),
    [](const ::testing::TestParamInfo<ViewCase>& i) { return std::string(i.param.name); });

TEST_F(ObjectPanels, ZoomToFitFramesTheObjectsTheWorkAreaOrTheDefaultView)
{
    Camera home;
    home.reset(false);
    ui().pCameraControls->show();
    w().view()->camera.lookFrom(V3f(0, 0, 0), V3f(1, 0, 0), 500);
    w().on_bccExtends_clicked();
    EXPECT_EQ(w().view()->camera.eye, home.eye); // empty scene
    EXPECT_FALSE(ui().pCameraControls->isVisible());

    addCube("a", V3f(0, 0, 0), false);
    w().on_bccExtends_clicked();
    const M44f onObjects = w().view()->camera.eye;
    EXPECT_NE(onObjects, home.eye);
    w().view()->editMode = emGCode;
    w().on_bccExtends_clicked();
    Camera expected = w().view()->camera;
    const TarnAABBox3 area = w().workAreaBounds();
    const M44f& eye = onObjects;
    expected.lookFrom((area.min + area.max) * 0.5f, V3f(-eye.e[8], -eye.e[9], -eye.e[10]), area,
        w().view()->paintBox->width(), w().view()->paintBox->height(), 1, 1.15f);
    EXPECT_EQ(w().view()->camera.eye, expected.eye);
    w().view()->editMode = emSelect;
    ui().pCameraControls->show();
    w().updateUIFrames();
    w().ccSetGeometry();
    saveScreen(ui().pCameraControls, "camera");
}

// ---- Dual head and supports ----

TEST_F(ObjectPanels, ParkingPositionsComeFromThePrinter)
{
    w().updateParkingX();
    const PrinterPreset& p = w().currentPrinterPreset();
    for (int head = 0; head < GCodeSim::kParkingHeads; ++head)
        EXPECT_EQ(w().gcodeDrawer()->document().sim.parkingX[head], p.getParkingGcodeX(head));
}

TEST_F(ObjectPanels, ClearingRecordsAStepAlsoWithoutBars)
{
    w().objectPanels.on_bClearSupport_clicked();
    EXPECT_EQ(steps(), 1);
    EXPECT_TRUE(ui().centralWidget->isEnabled());
}

} // namespace
