// The main window's object panels on the test X server: the typed transform fields, the one-click commands,
// cut and split of real meshes, the camera menu and section plane, the dual-head and support panels. Real
// widgets and GL; each checked panel is saved as a PNG in build/test-screens/.

#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/FrmMain.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicer/viewer/GlViewer.h"
#include "tests/testutil.h"
#include "ui_FrmMain.h"
#include "windowtest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

Faces boxMesh(const TarnAABBox3& box)
{
    Faces mesh = SimpleGeometry::box(box);
    mesh.crc = mesh.calcCrc();
    return mesh;
}

// Collects the texts of the message boxes shown meanwhile and closes them.
struct Messages
{
    QStringList texts;
    Messages()
    {
        setMessageBoxRunner([this](QMessageBox& box) -> QAbstractButton* {
            texts << box.text();
            return box.buttons().value(0);
        });
    }
    ~Messages() { setMessageBoxRunner({}); }
};

// Types the answer into the input dialogs shown while it lives, and accepts them.
struct InputAnswer
{
    QTimer poll;
    explicit InputAnswer(const QString& answer)
    {
        QObject::connect(&poll, &QTimer::timeout, [answer] {
            if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                dialog->setTextValue(answer);
                dialog->accept();
            }
        });
        poll.start(5);
    }
};

class ObjectPanels : public ::testing::Test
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
    Project& project() { return window->project; }
    int steps() const { return window->fileOps.changeCount; }
    Obj& add(const QString& name, const TarnAABBox3& box, bool select)
    {
        Faces mesh = boxMesh(box);
        Obj* o = project().addObj(mesh, name, select);
        if (!select)
            o->selected = false;
        return *o;
    }
    Obj& addCube(const QString& name, const V3f& at, bool select)
    {
        return add(name, TarnAABBox3 {at + V3f(-10, 0, -10), at + V3f(10, 20, 10)}, select);
    }
    // A bar from the bed straight up to top, owned by object owner.
    void addBar(int owner, const V3f& top)
    {
        project().supportBars << SupportBar(V3f(top.x, 0, top.z), top, project().objects.cbegin() + owner, 1, 0.4f);
    }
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
    void saveScreen(QWidget* widget, const QString& name)
    {
        QDir().mkpath(TEST_SCREENS_DIR);
        const QImage image = widget->grab().toImage();
        image.save(QString(TEST_SCREENS_DIR) + "/objectpanels_" + name + ".png");
        // A drawn panel: its pixels are not all one colour.
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 2)
            for (int x = 0; x < image.width() && !varied; x += 2)
                varied = image.pixel(x, y) != image.pixel(0, 0);
        EXPECT_TRUE(varied) << name.toStdString();
    }
    void focusField(QDoubleSpinBox* field)
    {
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), field);
    }
    void type(QDoubleSpinBox* field, const QString& text)
    {
        field->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(field, text);
    }

    std::unique_ptr<FrmMain> window;
};

float minY(Obj& o) { return o.worldBB().min.y; }
float centreX(Obj& o) { return (o.worldBB().min.x + o.worldBB().max.x) / 2; }

// ---- Object list ----

// What the table's editor does when the user commits a cell: the text goes in (a combo's item by its
// index), the row is reported.
void editCell(ZVPresetTable* table, const char* column, int row, const QVariant& value)
{
    if (QString(column) == "Head")
        table->setValue(value, column, row);
    else
        table->itemModel()->item(row, table->getColumnIndex(column))->setText(value.toString());
    Q_EMIT table->dataChanged(row);
}

struct ColorCase
{
    const char* name;
    const char* text;
    quint32 color; // afterwards
    int steps;
};

class ObjListColor : public ObjectPanels, public ::testing::WithParamInterface<ColorCase>
{
};

TEST_P(ObjListColor, AColourCellRecolours)
{
    const ColorCase& c = GetParam();
    addCube("Box", V3f(0, 0, 0), false).color = 0x123456;
    w().updateObjListView(false, true);
    editCell(ui().objListView, "Color", 0, c.text);
    EXPECT_EQ(project().objects[0].color, c.color);
    EXPECT_EQ(steps(), c.steps);
}

const ColorCase colorCases[] = {
    {"HashAndSixHexDigits", "#00ff00", 0x00ff00, 1}, // as the colour editor writes
    {"EightHexDigits", "ff00ff00", 0x0000ff00, 1}, // read as hex; the object keeps its top byte
    {"OtherLengthIsDecimal", "255", 255, 1}, // neither 6 nor 8 characters
    {"Unparsable", "#zz", 0x123456, 0}, // nothing changes, nothing recorded
    {"Unchanged", "#00123456", 0x123456, 0}, // the same colour records nothing
    {"AsShown", "#ff123456", 0x123456, 0}, // the cell shows colours opaque: still the same colour
};
INSTANTIATE_TEST_SUITE_P(Texts, ObjListColor, ::testing::ValuesIn(colorCases),
    [](const ::testing::TestParamInfo<ColorCase>& i) { return std::string(i.param.name); });

TEST_F(ObjectPanels, AHeadChangeRecoloursOnlyOnATwoHeadPrinterAndRecordsNothing)
{
    Obj& box = addCube("Box", V3f(0, 0, 0), false);
    box.color = 0x123456;
    w().updateObjListView(false, true);
    editCell(ui().objListView, "Head", 0, 1);
    EXPECT_EQ(box.color, 0x123456u); // one head: the colour stays
    EXPECT_EQ(box.toolHead, 0);

    twoHeads(0);
    w().updateObjectListViewForDualExtruderMode();
    w().updateObjListView(false, true);
    // Through the column's own editor this time.
    ZVPresetTable* list = ui().objListView;
    list->edit(list->itemModel()->index(0, 2));
    auto* combo = list->findChild<QComboBox*>();
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(1);
    EXPECT_EQ(box.toolHead, 1);
    EXPECT_EQ(box.color, clToolHead[1]);
    EXPECT_EQ(steps(), 0);
    saveScreen(ui().pSelect, "objectlist");
}

TEST_F(ObjectPanels, AnEditOfOneOfTwoNamesDifferingInCaseChangesTheFirst)
{
    addCube("Box", V3f(0, 0, 0), false).color = 1;
    addCube("box", V3f(40, 0, 0), false).color = 2;
    w().updateObjListView(false, true);
    editCell(ui().objListView, "Color", 1, "#00ff00");
    EXPECT_EQ(project().objects[0].color, 0x00ff00u);
    EXPECT_EQ(project().objects[1].color, 2u);
    // Selecting goes by row.
    ui().objListView->selectRow(1);
    EXPECT_FALSE(project().objects[0].selected);
    EXPECT_TRUE(project().objects[1].selected);
}

TEST_F(ObjectPanels, RowsSelectObjectsButNotDuringARebuild)
{
    addCube("a", V3f(0, 0, 0), false);
    addCube("b", V3f(40, 0, 0), false);
    w().updateObjListView(false, true);
    w().objListUpdating = true;
    ui().objListView->selectRow(0);
    EXPECT_FALSE(project().objects[0].selected);
    w().objListUpdating = false;
    ui().objListView->selectRow(1);
    EXPECT_FALSE(project().objects[0].selected);
    EXPECT_TRUE(project().objects[1].selected);
    const int crc = w().objListCrc;
    EXPECT_EQ(crc, int(project().objListViewCrc())); // the selection change needs no rebuild
    // Selected elsewhere: the next rebuild shows it.
    project().selectAll();
    w().updateObjListView(false, false);
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE(ui().objListView->selectionModel()->isSelected(ui().objListView->itemModel()->index(row, 0)));
}

TEST_F(ObjectPanels, HeadColoursChangedInTheOptionsRecolourOnlyForTwoHeads)
{
    Obj& box = addCube("Box", V3f(0, 0, 0), false);
    box.toolHead = 1;
    box.color = 0x123456;
    ZVPresetTable* headColours = w().options.toolHeadColorEditTable();
    Q_EMIT headColours->dataChanged(1);
    EXPECT_EQ(box.color, 0x123456u);
    EXPECT_EQ(ui().objListView->rowCount(), 1); // rebuilt all the same
    Q_EMIT headColours->dataChanged(2); // beyond the two heads: ignored
    twoHeads(0);
    Q_EMIT headColours->dataChanged(2);
    EXPECT_EQ(box.color, 0x123456u);
    Q_EMIT headColours->dataChanged(0);
    EXPECT_EQ(box.color, clToolHead[1]);
}

struct HeadColumnCase
{
    const char* name;
    bool twoHeads;
    int mode;
    bool shown;
};

class HeadColumn : public ObjectPanels, public ::testing::WithParamInterface<HeadColumnCase>
{
};

TEST_P(HeadColumn, ShowsOnlyForTwoIndependentHeads)
{
    const HeadColumnCase& c = GetParam();
    if (c.twoHeads)
        twoHeads(c.mode);
    w().updateObjectListViewForDualExtruderMode();
    EXPECT_EQ(!ui().objListView->isColumnHidden(2), c.shown);
}

const HeadColumnCase headColumnCases[] = {
    {"OneHead", false, 0, false}, // nothing to choose
    {"TwoHeadsDualMode", true, 0, true}, // each object picks its head
    {"TwoHeadsSupportMode", true, 1, false}, // the second head prints the supports
    {"TwoHeadsParallel", true, 2, false}, // both heads print every object
};
INSTANTIATE_TEST_SUITE_P(Printers, HeadColumn, ::testing::ValuesIn(headColumnCases),
    [](const ::testing::TestParamInfo<HeadColumnCase>& i) { return std::string(i.param.name); });

// ---- Typed edit ----

TEST_F(ObjectPanels, ReturnCommitsOneStepAndKeepsTheFieldOpen)
{
    Obj& box = addCube("box", V3f(0, 0, 0), true);
    showMode(emMove);
    focusField(ui().seMoveX);
    ASSERT_EQ(w().editFocusWidget, ui().seMoveX);
    type(ui().seMoveX, "10");
    QTest::keyClick(ui().seMoveX, Qt::Key_Return);
    EXPECT_NEAR(centreX(box), 10, 1e-4);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(ui().seMoveX->value(), 0);
    EXPECT_EQ(w().editFocusWidget, ui().seMoveX);
    saveScreen(ui().pMove, "move");

    // The edit goes on from the committed placement.
    type(ui().seMoveX, "5");
    QTest::keyClick(ui().seMoveX, Qt::Key_Return);
    EXPECT_NEAR(centreX(box), 15, 1e-4);
    EXPECT_EQ(steps(), 2);
}

TEST_F(ObjectPanels, KeypadEnterCommitsNothing)
{
    addCube("box", V3f(0, 0, 0), true);
    showMode(emMove);
    focusField(ui().seMoveX);
    type(ui().seMoveX, "10");
    QTest::keyClick(ui().seMoveX, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(ui().seMoveX->value(), 10);
}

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

TEST_F(ObjectPanels, AFlatSelectionsSizeFieldDividesByAHundredth)
{
    add("flat", TarnAABBox3 {V3f(-10, 0, -10), V3f(10, 0, 10)}, true);
    w().updateObjEditControls();
    EXPECT_EQ(w().shownSize.y, 0);
    showMode(emScale);
    focusField(ui().seScaleYmm);
    ui().seScaleYmm->setValue(0.05);
    w().updateObjEditControls();
    EXPECT_NEAR(ui().seScaleY->value(), 500, 1e-3);
    saveScreen(ui().pScale, "scale");
}

struct BarCase
{
    const char* name;
    const char* field;
    const char* text;
    bool barsKept;
};

class TypedEditBars : public ObjectPanels, public ::testing::WithParamInterface<BarCase>
{
};

TEST_P(TypedEditBars, OnlyASidewaysMoveKeepsTheBars)
{
    const BarCase& c = GetParam();
    Obj& box = add("box", TarnAABBox3 {V3f(-10, 10, -10), V3f(10, 30, 10)}, true);
    w().autoDrop = false;
    addBar(0, V3f(0, 10, 0));
    const float barX = project().supportBars[0].a.x;
    auto* field = w().findChild<QDoubleSpinBox*>(c.field);
    ASSERT_TRUE(field);
    showMode(field->parentWidget() == ui().pMove || ui().pMove->isAncestorOf(field) ? emMove
            : ui().pRotate->isAncestorOf(field)                                     ? emRotate
                                                                                    : emScale);
    focusField(field);
    type(field, c.text);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(project().supportBars.size(), c.barsKept ? 1 : 0);
    if (c.barsKept && !project().supportBars.isEmpty())
        EXPECT_NEAR(project().supportBars[0].a.x - barX, centreX(box), 1e-3); // re-cast under the object
}

const BarCase barCases[] = {
    {"MoveX", "seMoveX", "10", true}, // sideways: the bars follow
    {"MoveAcrossTheBed", "seMoveZ", "-7", true}, // the user's Y is the internal z: still sideways
    {"Lift", "seMoveY", "5", false}, // a height change leaves bars hanging
    {"Rotate", "seRotY", "90", false}, // the bars would no longer meet the turned surface
    {"Scale", "seScaleX", "150", false}, // nor the stretched one
};
INSTANTIATE_TEST_SUITE_P(Fields, TypedEditBars, ::testing::ValuesIn(barCases),
    [](const ::testing::TestParamInfo<BarCase>& i) { return std::string(i.param.name); });

// ---- Commands ----

struct MultiplyCase
{
    const char* name;
    int selected; // of three cubes, the first this many
    const char* answer;
    int objects; // afterwards
    int steps;
    const char* message; // "" for none
};

class Multiply : public ObjectPanels, public ::testing::WithParamInterface<MultiplyCase>
{
};

TEST_P(Multiply, CopiesRecordsOrExplains)
{
    const MultiplyCase& c = GetParam();
    for (int i = 0; i < 3; ++i)
        addCube(QString("c%1").arg(i), V3f(i * 40, 0, 0), false);
    for (int i = 0; i < c.selected; ++i)
        project().objects[i].selected = true;
    Messages messages;
    InputAnswer answer(c.answer);
    w().on_bMultiply_clicked();
    EXPECT_EQ(project().objects.size(), c.objects);
    EXPECT_EQ(steps(), c.steps);
    EXPECT_EQ(messages.texts.join("|").toStdString(), c.message);
    if (c.steps && c.objects > 3) {
        int selected = 0;
        for (const Obj& o : project().objects)
            selected += o.selected;
        EXPECT_EQ(selected, c.selected + c.objects - 3); // every instance is selected
    }
}

const MultiplyCase multiplyCases[] = {
    {"ZeroRemoves", 1, "0", 2, 1, ""}, // no instance left
    {"OneOnlyRecords", 1, "1", 3, 1, ""}, // the one there is
    {"ThreeOfTwoAddsFour", 2, "3", 7, 1, ""}, // two more of each
    {"NothingSelected", 0, "3", 3, 0, "Select some objects first!"},
    {"NotANumber", 1, "abc", 3, 0, "Invalid number format."},
    {"Negative", 1, "-2", 3, 0, "Can not multiply by negative numbers."},
    {"AbsurdCount", 2, "2000000000", 3, 0, "Can not make more than 1000 objects."}, // bounded time and memory
};
INSTANTIATE_TEST_SUITE_P(Answers, Multiply, ::testing::ValuesIn(multiplyCases),
    [](const ::testing::TestParamInfo<MultiplyCase>& i) { return std::string(i.param.name); });

TEST_F(ObjectPanels, RealignAlwaysRecords)
{
    w().on_bRealign_clicked();
    EXPECT_EQ(steps(), 1);
    addCube("a", V3f(0, 0, 0), true);
    w().on_bRealign_clicked();
    EXPECT_EQ(steps(), 2);
}

TEST_F(ObjectPanels, DropAndResetsRecordOnlyWhatChanged)
{
    Obj& box = add("box", TarnAABBox3 {V3f(-10, 10, -10), V3f(10, 30, 10)}, true);
    w().on_bRotReset_clicked();
    w().on_bScaleReset_clicked();
    EXPECT_EQ(steps(), 0);
    w().on_bDrop_clicked();
    EXPECT_EQ(steps(), 1);
    EXPECT_NEAR(minY(box), 0, 1e-4);
    box.matrix = mRotationY(0.5f) * box.matrix;
    w().on_bRotReset_clicked();
    EXPECT_EQ(steps(), 2);
    EXPECT_NEAR(box.matrix.e[0], 1, 1e-5);
}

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

TEST_F(ObjectPanels, MirrorKeepsOtherObjectsBarsAndRefusesABadAxis)
{
    Obj& mirrored = add("m", TarnAABBox3 {V3f(-10, 10, -10), V3f(10, 30, 10)}, true);
    add("o", TarnAABBox3 {V3f(40, 10, -10), V3f(60, 30, 10)}, false);
    addBar(0, V3f(0, 10, 0));
    addBar(1, V3f(50, 10, 0));
    const V3f otherBar = project().supportBars[1].a;
    w().mirror(0);
    EXPECT_EQ(steps(), 1);
    EXPECT_LT(mirrored.matrix.e[0], 0);
    ASSERT_EQ(project().supportBars.size(), 1);
    EXPECT_EQ(project().supportBars[0].a, otherBar);
    EXPECT_EQ(thrownText([&] { w().mirror(3); }), "FrmMain::mirror() invalid axisId 3");
    EXPECT_EQ(steps(), 1);
}

TEST_F(ObjectPanels, MirroringTheSceneTurnsObjectsAndLooseBarsAboutTheCentreLine)
{
    addCube("a", V3f(40, 0, 0), false);
    addBar(0, V3f(40, 10, 0));
    project().supportBars << SupportBar(V3f(70, 0, 5), V3f(70, 12, 5), QList<Obj>::const_iterator(), 1, 0.4f);
    w().mirrorAllX();
    EXPECT_EQ(steps(), 1);
    EXPECT_NEAR(centreX(project().objects[0]), -40, 1e-3);
    ASSERT_EQ(project().supportBars.size(), 1); // the object's bar went with the turn
    EXPECT_EQ(project().supportBars[0].a, V3f(-70, 0, 5));
    EXPECT_EQ(project().supportBars[0].b, V3f(-70, 12, 5));
}

TEST_F(ObjectPanels, RemoveNeedsASelection)
{
    addCube("a", V3f(0, 0, 0), false);
    w().removeObj();
    EXPECT_EQ(steps(), 0);
    project().objects[0].selected = true;
    w().removeObj();
    EXPECT_EQ(steps(), 1);
    EXPECT_TRUE(project().objects.isEmpty());
}

struct RefusalCase
{
    const char* name;
    void (FrmMain::*command)();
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
    (w().*c.command)();
    w().enableUI();
    EXPECT_EQ(project().saveToStr(true), before);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(w().refusedDuringJob.join(",").toStdString(), c.name);
}

const RefusalCase refusalCases[] = {
    {"removeObj", &FrmMain::removeObj},
    {"on_bDrop_clicked", &FrmMain::on_bDrop_clicked},
    {"on_bRealign_clicked", &FrmMain::on_bRealign_clicked},
    {"on_bMultiply_clicked", &FrmMain::on_bMultiply_clicked},
    {"mirrorAllX", &FrmMain::mirrorAllX},
    {"on_bCutByPlane_clicked", &FrmMain::on_bCutByPlane_clicked},
    {"on_bDecompose_clicked", &FrmMain::on_bDecompose_clicked},
    {"on_bGenSupport_clicked", &FrmMain::on_bGenSupport_clicked},
    {"on_bClearSupport_clicked", &FrmMain::on_bClearSupport_clicked},
};
INSTANTIATE_TEST_SUITE_P(Commands, DuringAJob, ::testing::ValuesIn(refusalCases),
    [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

TEST_F(ObjectPanels, UniformScaleSpreadsTheTypedPercentage)
{
    Obj& box = addCube("box", V3f(0, 0, 0), true);
    ui().chUniformScale->setChecked(true);
    showMode(emScale);
    focusField(ui().seScaleX);
    type(ui().seScaleX, "200");
    w().updateObjEditControls();
    EXPECT_EQ(ui().seScaleY->value(), 200);
    EXPECT_EQ(ui().seScaleZ->value(), 200);
    const TarnAABBox3 b = box.worldBB();
    EXPECT_NEAR(b.max.y - b.min.y, 40, 1e-3);
    EXPECT_NEAR(b.max.z - b.min.z, 40, 1e-3);
    EXPECT_NEAR(b.min.y, 0, 1e-3); // scaled about the middle of its bottom
}

// ---- Typed scale with the uniform lock ----

// When the window's tick runs during the typing.
enum class Tick
{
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

TEST_F(ObjectPanels, CutKeepsTheHeadAndDeletesEveryBar)
{
    Obj& box = addCube("Box", V3f(0, 0, 0), true);
    box.toolHead = 1;
    add("Far", TarnAABBox3 {V3f(40, 10, -10), V3f(60, 30, 10)}, false);
    addBar(1, V3f(50, 10, 0));
    w().sectionPlane().point = V3f(0, 10, 0);
    w().sectionPlane().normal = V3f(1, 0, 0);
    showMode(emBisect);
    w().sectionPlane().point = V3f(0, 10, 0);
    w().sectionPlane().normal = V3f(1, 0, 0);
    ui().cbRealignAfterCut->setChecked(false);
    saveScreen(ui().pCutByPlane, "cut");
    w().on_bCutByPlane_clicked();
    EXPECT_EQ(steps(), 1);
    EXPECT_TRUE(project().supportBars.isEmpty());
    ASSERT_EQ(project().objects.size(), 3);
    EXPECT_EQ(project().objects[0].name, "Far");
    EXPECT_EQ(project().objects[1].name, "Box up");
    EXPECT_EQ(project().objects[2].name, "Box down");
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(project().objects[i].toolHead, 1);
        EXPECT_TRUE(project().objects[i].selected);
        EXPECT_NEAR(project().objects[i].worldBB().max.x - project().objects[i].worldBB().min.x, 10, 1e-3);
    }
    EXPECT_FALSE(project().objects[0].selected);
}

TEST_F(ObjectPanels, CutWithoutSelectionCutsEveryCrossedObjectAndRealigned)
{
    addCube("A", V3f(0, 0, 0), false);
    addCube("B", V3f(0, 0, 60), false);
    addCube("C", V3f(80, 0, 0), false);
    showMode(emBisect);
    w().sectionPlane().point = V3f(0, 10, 0);
    w().sectionPlane().normal = V3f(1, 0, 0);
    ui().cbRealignAfterCut->setChecked(true);
    w().on_bCutByPlane_clicked();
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

TEST_F(ObjectPanels, SplitNamesThePartsAndGivesThemTheDefaultHead)
{
    Faces two = boxMesh(TarnAABBox3 {V3f(-30, 0, -10), V3f(-10, 20, 10)});
    two.append(boxMesh(TarnAABBox3 {V3f(10, 0, -10), V3f(30, 20, 10)}));
    two.crc = two.calcCrc();
    Obj* box = project().addObj(two, "Box", true);
    box->toolHead = 1;
    addCube("Single", V3f(0, 0, 60), false);
    addBar(1, V3f(0, 0.5f, 60));
    project().objects[1].selected = true; // one shell: stays
    showMode(emSplit);
    saveScreen(ui().pDecompose, "split");
    w().on_bDecompose_clicked();
    EXPECT_EQ(steps(), 1);
    EXPECT_TRUE(project().supportBars.isEmpty());
    QStringList names;
    for (const Obj& o : project().objects) {
        names << o.name;
        if (o.name.startsWith("Box part"))
            EXPECT_EQ(o.toolHead, 0);
    }
    names.sort();
    EXPECT_EQ(names.join(","), "Box part 0,Box part 1,Single");
}

TEST_F(ObjectPanels, AnObjectThatCannotBeSplitStaysAndTheOthersAreSplit)
{
    Faces two = boxMesh(TarnAABBox3 {V3f(-30, 0, -10), V3f(-10, 20, 10)});
    two.append(boxMesh(TarnAABBox3 {V3f(10, 0, -10), V3f(30, 20, 10)}));
    two.crc = two.calcCrc();
    Obj* huge = project().addObj(two, "Huge", true);
    huge->matrix.e[0] = 1e38f; // its shells would reach beyond the float range
    const M44f hugeMatrix = huge->matrix;
    project().addObj(two, "Box", true);
    for (Obj& o : project().objects)
        o.selected = true;
    Messages messages;
    w().on_bDecompose_clicked();
    EXPECT_EQ(steps(), 1);
    QStringList names;
    for (const Obj& o : project().objects)
        names << o.name;
    names.sort();
    EXPECT_EQ(names.join(",").toStdString(), "Box part 0,Box part 1,Huge");
    EXPECT_EQ(project().objects[0].matrix, hugeMatrix);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("Huge")) << messages.texts[0].toStdString();
}

TEST_F(ObjectPanels, SplitWithoutSelectionStillDeletesBarsAndRecords)
{
    addCube("A", V3f(0, 0, 0), false);
    addBar(0, V3f(0, 0.5f, 0));
    w().on_bDecompose_clicked();
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(project().objects.size(), 1);
    EXPECT_TRUE(project().supportBars.isEmpty());
}

// ---- Camera menu and section plane ----

struct SnapCase
{
    const char* name;
    float degrees; // of the normal from +x towards +y
    int side[3];
};

class SectionSnap : public ObjectPanels, public ::testing::WithParamInterface<SnapCase>
{
};

TEST_P(SectionSnap, ANormalSnapsToTheNearestAxis)
{
    const SnapCase& c = GetParam();
    const float r = c.degrees * 3.14159265f / 180;
    w().sectionPlane().normal = V3f(std::cos(r), std::sin(r), 0);
    w().sectionPlane().bisectShown = true;
    const IntersectSettings s = w().intersectSettings();
    EXPECT_TRUE(s.enabled);
    const int sideX = int(w().currentPrinterPreset().widthDirection) * c.side[0];
    EXPECT_EQ(s.side[0], sideX);
    EXPECT_EQ(s.side[1], c.side[1]);
    EXPECT_EQ(s.side[2], c.side[2]);
}

const SnapCase snapCases[] = {
    {"FortyDegreesIsX", 40, {1, 0, 0}},
    {"FiftyDegreesIsY", 50, {0, 0, 1}}, // the height is the printer's third axis
    {"StraightDown", -90, {0, 0, -1}},
};
INSTANTIATE_TEST_SUITE_P(Normals, SectionSnap, ::testing::ValuesIn(snapCases),
    [](const ::testing::TestParamInfo<SnapCase>& i) { return std::string(i.param.name); });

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

TEST_F(ObjectPanels, SwitchingAnOnPlaneOnAgainOnlyRepaints)
{
    w().showClipPlane(true, false);
    EXPECT_TRUE(w().sectionPlane().bisectShown);
    const V3f glideStart = w().sectionPlaneAnimated().point;
    w().sectionPlaneAnimated().point = V3f(1, 2, 3);
    w().showClipPlane(true, false);
    EXPECT_EQ(w().sectionPlaneAnimated().point, V3f(1, 2, 3));
    // The G-code screen's flag is another: it fits the plane again and restarts the glide.
    w().showClipPlane(true, true);
    EXPECT_TRUE(w().sectionPlane().sectionShown);
    EXPECT_EQ(w().sectionPlaneAnimated().point, glideStart);
}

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

TEST_F(ObjectPanels, OneHeadPrinterModeChangeLeavesTableAndColours)
{
    Obj& box = addCube("a", V3f(0, 0, 0), false);
    box.color = 0x123456;
    w().updateObjListView(false, true);
    const int crc = w().objListCrc;
    ui().cbDualMode->setCurrentIndex(2);
    EXPECT_EQ(w().currentPrinterPreset().dualMode, 2);
    EXPECT_EQ(box.color, 0x123456u);
    EXPECT_EQ(w().objListCrc, crc);
}

TEST_F(ObjectPanels, ParallelWithoutCustomDistanceShiftsAQuarterBed)
{
    addCube("a", V3f(0, 0, 0), false);
    addCube("b", V3f(40, 0, 0), false);
    const float x0 = centreX(project().objects[0]);
    const float x1 = centreX(project().objects[1]);
    twoHeads(0);
    ui().chParallel->setChecked(false);
    ui().cbDualMode->setCurrentIndex(2);
    const PrinterPreset& p = w().currentPrinterPreset();
    const TarnAABBox3 united = p.getUnionBB();
    EXPECT_NEAR(ui().seParallelDistance->value(), (united.max.x - united.min.x) / 2, 0.01);
    EXPECT_EQ(p.parallelDistance, 0);
    EXPECT_NEAR(centreX(project().objects[0]), x0 - p.width / 4, 1e-3);
    EXPECT_NEAR(centreX(project().objects[1]), x1 - p.width / 4, 1e-3);
    EXPECT_TRUE(ui().chParallel->isEnabled());
    showMode(emDual);
    saveScreen(ui().pDualMode, "dual");
}

TEST_F(ObjectPanels, TheCustomDistanceBoxOnlyInParallelMode)
{
    twoHeads(0);
    for (int mode = 0; mode < 5; ++mode) {
        ui().cbDualMode->setCurrentIndex(mode);
        EXPECT_EQ(ui().chParallel->isEnabled(), mode == 2) << mode;
    }
    ui().cbDualMode->setCurrentIndex(2);
    ui().chParallel->setChecked(true);
    ui().seParallelDistance->setValue(120);
    EXPECT_EQ(w().currentPrinterPreset().parallelDistance, 120);
    EXPECT_EQ(project().workareaCenter.x, -60);
}

TEST_F(ObjectPanels, TheHeadFilterPicksOneHead)
{
    ui().cbShowToolHead->setCurrentIndex(2); // "Head 2"
    EXPECT_EQ(glst.selectedToolHead, 1);
    ui().cbShowToolHead->setCurrentIndex(0); // "All"
    EXPECT_EQ(glst.selectedToolHead, -1);
}

TEST_F(ObjectPanels, ParkingPositionsComeFromThePrinter)
{
    w().updateParkingX();
    const PrinterPreset& p = w().currentPrinterPreset();
    for (int head = 0; head < GCodeSim::kParkingHeads; ++head)
        EXPECT_EQ(w().gcodeDrawer()->document().sim.parkingX[head], p.getParkingGcodeX(head));
}

TEST_F(ObjectPanels, GeneratorTakesTheBaseThicknessHandMadeBarsTheScaledOne)
{
    add("floating", TarnAABBox3 {V3f(-10, 10, -10), V3f(10, 30, 10)}, false);
    ui().seSupportBarThickness->setValue(1.8);
    ui().seSupportBarScale->setValue(3);
    ui().chSupportFromBed->setChecked(false);
    EXPECT_FLOAT_EQ(w().supportBarThickness(), 5.4f);
    w().incSupportBarScale(20); // the field keeps the scale within 1 to 10
    EXPECT_FLOAT_EQ(w().supportBarThickness(), 18);
    w().incSupportBarScale(-7);
    EXPECT_FLOAT_EQ(w().supportBarThickness(), 5.4f);
    showMode(emSupport);
    saveScreen(ui().pSupport, "support");
    w().on_bGenSupport_clicked();
    EXPECT_EQ(steps(), 1);
    ASSERT_FALSE(project().supportBars.isEmpty());
    EXPECT_FLOAT_EQ(project().avgSupportBarThickess(), 1.8f);
    EXPECT_TRUE(ui().centralWidget->isEnabled());
}

TEST_F(ObjectPanels, OnlyFromBedLeavesNoBarOnTheModel)
{
    add("base", TarnAABBox3 {V3f(-20, 0, -20), V3f(20, 5, 20)}, false);
    add("above", TarnAABBox3 {V3f(-30, 20, -10), V3f(30, 30, 10)}, false);
    ui().seSupportBarThickness->setValue(1);
    ui().seSupportBarScale->setValue(1);
    ui().chSupportFromBed->setChecked(false);
    w().on_bGenSupport_clicked();
    int onModel = 0;
    for (const SupportBar& b : project().supportBars)
        onModel += b.a.y > 1e-3f;
    ASSERT_GT(onModel, 0) << "the scene must have bars that stand on the model";
    ui().chSupportFromBed->setChecked(true);
    w().on_bGenSupport_clicked();
    ASSERT_FALSE(project().supportBars.isEmpty());
    for (const SupportBar& b : project().supportBars)
        EXPECT_LE(b.a.y, 1e-3f);
}

TEST_F(ObjectPanels, ClearingRecordsAStepAlsoWithoutBars)
{
    w().on_bClearSupport_clicked();
    EXPECT_EQ(steps(), 1);
    EXPECT_TRUE(ui().centralWidget->isEnabled());
}

} // namespace
