// The object panels on a bare form, offscreen and without GL: the object list, the typed transform fields,
// the one-click commands, cut and split of real meshes, the section plane, the dual-head and support
// panels, with a real project, options dialog and document. Checked panels are saved as PNGs in
// build/test-screens/.

#include "common/gcodesim.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/FileOps.h"
#include "slicer/app/ObjectPanels.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/render/GLState.h"
#include "tests/slicer/app/objectscene.h"
#include "tests/testutil.h"
#include "ui_FrmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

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

// The window's form on a plain main window, the panels on it with the project, the options dialog and the
// document the window would give them; no 3D view.
class Panels : public ::testing::Test, public ObjectScene
{
protected:
    void SetUp() override
    {
        screenPrefix = "objectpanels_part_";
        *ini.access() = QJsonObject();
        ui.setupUi(&host);
        preset = options.printerPreset();
        QObject::connect(
            &fileOps, &FileOps::fileOp, [this](FileOpEnum op) { answerFileOp(project_, fileOps.content, op); });
        panels = std::make_unique<ObjectPanels>(ui, project_, options, preset, clipPlane, clipPlaneAnimated);
        panels->autoDrop = &autoDrop;
        panels->hooks.record = [this](const QString& caption) {
            captions << caption;
            fileOps.chg(caption);
        };
        panels->setup();
        panels->updateParallelDistance(); // as the window does once it has restored the dual-head mode
        for (QDoubleSpinBox* field : panels->editWidgets)
            field->installEventFilter(panels.get());
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        fileOps.changeCount = 0;
    }
    void TearDown() override
    {
        panels->release();
        glst.selectedToolHead = -1;
    }

    ObjectPanels& w() { return *panels; }
    Ui::FrmMain& ui_() { return ui; }
    Project& project() override { return project_; }
    int steps() const { return fileOps.changeCount; }
    // A two-head printer in the given mode, as the options dialog's acceptance would hand it over.
    void twoHeads(int mode)
    {
        preset.dualExtruder = true;
        preset.headOffsetX = 50;
        preset.dualMode = mode;
    }
    // Every panel of the bare form is shown where the form puts it: nothing to slide in.
    void showMode(EditMode) { QApplication::processEvents(); }

    QMainWindow host;
    Ui::FrmMain ui;
    Project project_;
    FrmOptions options;
    PrinterPreset preset;
    ClipPlaneSettings clipPlane, clipPlaneAnimated;
    FileOps fileOps {{}, {}};
    bool autoDrop = true;
    QStringList captions; // of the recorded steps
    std::unique_ptr<ObjectPanels> panels;
};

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

class ObjListColor : public Panels, public ::testing::WithParamInterface<ColorCase>
{
};

TEST_P(ObjListColor, AColourCellRecolours)
{
    const ColorCase& c = GetParam();
    addCube("Box", V3f(0, 0, 0), false).color = 0x123456;
    w().updateObjListView(false, true);
    editCell(ui_().objListView, "Color", 0, c.text);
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

TEST_F(Panels, AHeadChangeRecoloursOnlyOnATwoHeadPrinterAndRecordsNothing)
{
    Obj& box = addCube("Box", V3f(0, 0, 0), false);
    box.color = 0x123456;
    w().updateObjListView(false, true);
    editCell(ui_().objListView, "Head", 0, 1);
    EXPECT_EQ(box.color, 0x123456u); // one head: the colour stays
    EXPECT_EQ(box.toolHead, 0);

    twoHeads(0);
    w().updateObjectListViewForDualExtruderMode();
    w().updateObjListView(false, true);
    // Through the column's own editor this time.
    ZVPresetTable* list = ui_().objListView;
    list->edit(list->itemModel()->index(0, 2));
    auto* combo = list->findChild<QComboBox*>();
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(1);
    EXPECT_EQ(box.toolHead, 1);
    EXPECT_EQ(box.color, clToolHead[1]);
    EXPECT_EQ(steps(), 0);
    saveScreen(ui_().pSelect, "objectlist");
}

TEST_F(Panels, AnEditOfOneOfTwoNamesDifferingInCaseChangesTheFirst)
{
    addCube("Box", V3f(0, 0, 0), false).color = 1;
    addCube("box", V3f(40, 0, 0), false).color = 2;
    w().updateObjListView(false, true);
    editCell(ui_().objListView, "Color", 1, "#00ff00");
    EXPECT_EQ(project().objects[0].color, 0x00ff00u);
    EXPECT_EQ(project().objects[1].color, 2u);
    // Selecting goes by row.
    ui_().objListView->selectRow(1);
    EXPECT_FALSE(project().objects[0].selected);
    EXPECT_TRUE(project().objects[1].selected);
}

TEST_F(Panels, RowsSelectObjectsButNotDuringARebuild)
{
    addCube("a", V3f(0, 0, 0), false);
    addCube("b", V3f(40, 0, 0), false);
    w().updateObjListView(false, true);
    w().objListUpdating = true;
    ui_().objListView->selectRow(0);
    EXPECT_FALSE(project().objects[0].selected);
    w().objListUpdating = false;
    ui_().objListView->selectRow(1);
    EXPECT_FALSE(project().objects[0].selected);
    EXPECT_TRUE(project().objects[1].selected);
    const int crc = w().objListCrc;
    EXPECT_EQ(crc, int(project().objListViewCrc())); // the selection change needs no rebuild
    // Selected elsewhere: the next rebuild shows it.
    project().selectAll();
    w().updateObjListView(false, false);
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE(ui_().objListView->selectionModel()->isSelected(ui_().objListView->itemModel()->index(row, 0)));
}

TEST_F(Panels, HeadColoursChangedInTheOptionsRecolourOnlyForTwoHeads)
{
    Obj& box = addCube("Box", V3f(0, 0, 0), false);
    box.toolHead = 1;
    box.color = 0x123456;
    ZVPresetTable* headColours = options.toolHeadColorEditTable();
    Q_EMIT headColours->dataChanged(1);
    EXPECT_EQ(box.color, 0x123456u);
    EXPECT_EQ(ui_().objListView->rowCount(), 1); // rebuilt all the same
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

class HeadColumn : public Panels, public ::testing::WithParamInterface<HeadColumnCase>
{
};

TEST_P(HeadColumn, ShowsOnlyForTwoIndependentHeads)
{
    const HeadColumnCase& c = GetParam();
    if (c.twoHeads)
        twoHeads(c.mode);
    w().updateObjectListViewForDualExtruderMode();
    EXPECT_EQ(!ui_().objListView->isColumnHidden(2), c.shown);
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

TEST_F(Panels, ReturnCommitsOneStepAndKeepsTheFieldOpen)
{
    Obj& box = addCube("box", V3f(0, 0, 0), true);
    showMode(emMove);
    focusField(ui_().seMoveX);
    ASSERT_EQ(w().editFocusWidget, ui_().seMoveX);
    type(ui_().seMoveX, "10");
    QTest::keyClick(ui_().seMoveX, Qt::Key_Return);
    EXPECT_NEAR(centreX(box), 10, 1e-4);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(ui_().seMoveX->value(), 0);
    EXPECT_EQ(w().editFocusWidget, ui_().seMoveX);
    saveScreen(ui_().pMove, "move");

    // The edit goes on from the committed placement.
    type(ui_().seMoveX, "5");
    QTest::keyClick(ui_().seMoveX, Qt::Key_Return);
    EXPECT_NEAR(centreX(box), 15, 1e-4);
    EXPECT_EQ(steps(), 2);
}

TEST_F(Panels, KeypadEnterCommitsNothing)
{
    addCube("box", V3f(0, 0, 0), true);
    showMode(emMove);
    focusField(ui_().seMoveX);
    type(ui_().seMoveX, "10");
    QTest::keyClick(ui_().seMoveX, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(ui_().seMoveX->value(), 10);
}

// Without a 3D view to take the focus, the field gives it up; the edit closes without a step.
TEST_F(Panels, EscapeWithoutAViewRestoresEveryObjectAndLeavesTheField)
{
    Obj& selected = addCube("a", V3f(0, 0, 0), true);
    Obj& other = addCube("b", V3f(60, 0, 0), false);
    const M44f a0 = selected.matrix, b0 = other.matrix;
    focusField(ui_().seMoveX);
    type(ui_().seMoveX, "10");
    w().updateObjEditControls();
    EXPECT_NEAR(centreX(selected), 10, 1e-4);
    other.matrix.e[12] += 3; // changed behind the edit's back
    QTest::keyClick(ui_().seMoveX, Qt::Key_Escape);
    EXPECT_EQ(selected.matrix, a0);
    EXPECT_EQ(other.matrix, b0);
    EXPECT_EQ(steps(), 0);
    EXPECT_TRUE(w().editFocusWidget.isNull());
    EXPECT_NE(QApplication::focusWidget(), ui_().seMoveX);
}

// Each committed value is one step of the real document: undo takes them back one by one.
TEST_F(Panels, EachTypedValueIsOneUndoStep)
{
    addCube("box", V3f(0, 0, 0), true);
    fileOps.chg("add");
    focusField(ui_().seMoveX);
    for (const char* text : {"10", "5"}) {
        type(ui_().seMoveX, text);
        QTest::keyClick(ui_().seMoveX, Qt::Key_Return);
    }
    EXPECT_EQ(captions.join(",").toStdString(), "seMoveX,seMoveX");
    ui_().objListView->setFocus(Qt::OtherFocusReason); // leaving the field adds nothing
    QApplication::processEvents();
    EXPECT_EQ(steps(), 3);
    ASSERT_EQ(project().objects.size(), 1);
    EXPECT_NEAR(centreX(project().objects[0]), 15, 1e-4);
    fileOps.undo();
    ASSERT_EQ(project().objects.size(), 1);
    EXPECT_NEAR(centreX(project().objects[0]), 10, 1e-4);
    fileOps.undo();
    EXPECT_NEAR(centreX(project().objects[0]), 0, 1e-4);
}

TEST_F(Panels, AFlatSelectionsSizeFieldDividesByAHundredth)
{
    add("flat", TarnAABBox3 {V3f(-10, 0, -10), V3f(10, 0, 10)}, true);
    w().updateObjEditControls();
    EXPECT_EQ(w().shownSize.y, 0);
    showMode(emScale);
    focusField(ui_().seScaleYmm);
    ui_().seScaleYmm->setValue(0.05);
    w().updateObjEditControls();
    EXPECT_NEAR(ui_().seScaleY->value(), 500, 1e-3);
    saveScreen(ui_().pScale, "scale");
}

struct BarCase
{
    const char* name;
    const char* field;
    const char* text;
    bool barsKept;
};

class TypedEditBars : public Panels, public ::testing::WithParamInterface<BarCase>
{
};

TEST_P(TypedEditBars, OnlyASidewaysMoveKeepsTheBars)
{
    const BarCase& c = GetParam();
    Obj& box = add("box", TarnAABBox3 {V3f(-10, 10, -10), V3f(10, 30, 10)}, true);
    autoDrop = false;
    addBar(0, V3f(0, 10, 0));
    const float barX = project().supportBars[0].a.x;
    auto* field = host.findChild<QDoubleSpinBox*>(c.field);
    ASSERT_TRUE(field);
    showMode(field->parentWidget() == ui_().pMove || ui_().pMove->isAncestorOf(field) ? emMove
            : ui_().pRotate->isAncestorOf(field)                                      ? emRotate
                                                                                      : emScale);
    focusField(field);
    type(field, c.text);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(project().supportBars.size(), c.barsKept ? 1 : 0);
    if (c.barsKept && !project().supportBars.isEmpty()) {
        EXPECT_NEAR(project().supportBars[0].a.x - barX, centreX(box), 1e-3); // re-cast under the object
    }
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

struct ButtonCase
{
    const char* name;
    const char* caption; // of the step recorded
    int flipped; // the matrix element a mirror turns negative; -1 for none
};

class FormButton : public Panels, public ::testing::WithParamInterface<ButtonCase>
{
};

// A click on the form's button reaches its command (the panels connect their widgets themselves).
TEST_P(FormButton, AClickRecordsItsCommand)
{
    const ButtonCase& c = GetParam();
    Obj& box = add("box", TarnAABBox3 {V3f(-10, 5, -10), V3f(10, 25, 10)}, true);
    box.matrix.setScale(V3f(2, 2, 2));
    auto* button = host.findChild<QAbstractButton*>(c.name);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(captions.join(",").toStdString(), c.caption);
    if (c.flipped >= 0) {
        ASSERT_EQ(project().objects.size(), 1);
        EXPECT_LT(project().objects[0].matrix.e[c.flipped], 0);
    }
}

const ButtonCase buttonCases[] = {
    {"bDrop", "drop", -1}, // the box floats 5 above the bed
    {"bScaleReset", "scaleReset", -1}, // twice its size
    {"bRealign", "realignSel", -1},
    {"bMirrorX", "mirror", 0},
    {"bMirrorY", "mirror", 10}, // the user's Y is the internal z
    {"bMirrorZ", "mirror", 5}, // the user's Z is the height
    {"bMirrorXAll", "mirror x all", 0},
    {"bCutByPlane", "Cut", -1},
    {"bDecompose", "Decompose", -1},
    {"bClearSupport", "Supports cleared", -1},
};
INSTANTIATE_TEST_SUITE_P(Buttons, FormButton, ::testing::ValuesIn(buttonCases),
    [](const ::testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.name); });

// Without a window, a disabled central widget is the running job: the scene commands wait.
TEST_F(Panels, ABareFormRefusesSceneCommandsWhileItsCentralWidgetIsDisabled)
{
    addCube("a", V3f(0, 0, 0), true).matrix.e[13] = 5;
    const QByteArray before = project().saveToStr(true);
    ui_().centralWidget->setEnabled(false);
    w().removeObj();
    w().on_bDrop_clicked();
    w().mirrorAllX();
    w().on_bClearSupport_clicked();
    EXPECT_FALSE(ui_().centralWidget->isEnabled());
    ui_().centralWidget->setEnabled(true);
    EXPECT_EQ(project().saveToStr(true), before);
    EXPECT_EQ(steps(), 0);
}

struct MultiplyCase
{
    const char* name;
    int selected; // of three cubes, the first this many
    const char* answer;
    int objects; // afterwards
    int steps;
    const char* message; // "" for none
};

class Multiply : public Panels, public ::testing::WithParamInterface<MultiplyCase>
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

TEST_F(Panels, RealignAlwaysRecords)
{
    w().on_bRealign_clicked();
    EXPECT_EQ(steps(), 1);
    addCube("a", V3f(0, 0, 0), true);
    w().on_bRealign_clicked();
    EXPECT_EQ(steps(), 2);
}

TEST_F(Panels, DropAndResetsRecordOnlyWhatChanged)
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

TEST_F(Panels, MirrorKeepsOtherObjectsBarsAndRefusesABadAxis)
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

TEST_F(Panels, MirroringTheSceneTurnsObjectsAndLooseBarsAboutTheCentreLine)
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

TEST_F(Panels, RemoveNeedsASelection)
{
    addCube("a", V3f(0, 0, 0), false);
    w().removeObj();
    EXPECT_EQ(steps(), 0);
    project().objects[0].selected = true;
    w().removeObj();
    EXPECT_EQ(steps(), 1);
    EXPECT_TRUE(project().objects.isEmpty());
}

TEST_F(Panels, UniformScaleSpreadsTheTypedPercentage)
{
    Obj& box = addCube("box", V3f(0, 0, 0), true);
    ui_().chUniformScale->setChecked(true);
    showMode(emScale);
    focusField(ui_().seScaleX);
    type(ui_().seScaleX, "200");
    w().updateObjEditControls();
    EXPECT_EQ(ui_().seScaleY->value(), 200);
    EXPECT_EQ(ui_().seScaleZ->value(), 200);
    const TarnAABBox3 b = box.worldBB();
    EXPECT_NEAR(b.max.y - b.min.y, 40, 1e-3);
    EXPECT_NEAR(b.max.z - b.min.z, 40, 1e-3);
    EXPECT_NEAR(b.min.y, 0, 1e-3); // scaled about the middle of its bottom
}

// ---- Cut and split ----

TEST_F(Panels, CutKeepsTheHeadAndDeletesEveryBar)
{
    Obj& box = addCube("Box", V3f(0, 0, 0), true);
    box.toolHead = 1;
    add("Far", TarnAABBox3 {V3f(40, 10, -10), V3f(60, 30, 10)}, false);
    addBar(1, V3f(50, 10, 0));
    clipPlane.point = V3f(0, 10, 0);
    clipPlane.normal = V3f(1, 0, 0);
    showMode(emBisect);
    clipPlane.point = V3f(0, 10, 0);
    clipPlane.normal = V3f(1, 0, 0);
    ui_().cbRealignAfterCut->setChecked(false);
    saveScreen(ui_().pCutByPlane, "cut");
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

TEST_F(Panels, SplitNamesThePartsAndGivesThemTheDefaultHead)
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
    saveScreen(ui_().pDecompose, "split");
    w().on_bDecompose_clicked();
    EXPECT_EQ(steps(), 1);
    EXPECT_TRUE(project().supportBars.isEmpty());
    QStringList names;
    for (const Obj& o : project().objects) {
        names << o.name;
        if (o.name.startsWith("Box part")) {
            EXPECT_EQ(o.toolHead, 0);
        }
    }
    names.sort();
    EXPECT_EQ(names.join(","), "Box part 0,Box part 1,Single");
}

TEST_F(Panels, AnObjectThatCannotBeSplitStaysAndTheOthersAreSplit)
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

TEST_F(Panels, SplitWithoutSelectionStillDeletesBarsAndRecords)
{
    addCube("A", V3f(0, 0, 0), false);
    addBar(0, V3f(0, 0.5f, 0));
    w().on_bDecompose_clicked();
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(project().objects.size(), 1);
    EXPECT_TRUE(project().supportBars.isEmpty());
}

// ---- Section plane and camera menu ----

struct SnapCase
{
    const char* name;
    float degrees; // of the normal from +x towards +y
    int side[3];
};

class SectionSnap : public Panels, public ::testing::WithParamInterface<SnapCase>
{
};

TEST_P(SectionSnap, ANormalSnapsToTheNearestAxis)
{
    const SnapCase& c = GetParam();
    const float r = c.degrees * 3.14159265f / 180;
    clipPlane.normal = V3f(std::cos(r), std::sin(r), 0);
    clipPlane.bisectShown = true;
    const IntersectSettings s = w().intersectSettings();
    EXPECT_TRUE(s.enabled);
    const int sideX = int(preset.widthDirection) * c.side[0];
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

// Without a 3D view the camera menu's buttons only close it.
TEST_F(Panels, TheCameraMenuWithoutAViewOnlyCloses)
{
    for (QPushButton* button : {ui_().bccTop, ui_().bccHome, ui_().bccExtends}) {
        ui_().pCameraControls->show();
        button->click();
        EXPECT_FALSE(ui_().pCameraControls->isVisible()) << button->objectName().toStdString();
    }
}

TEST_F(Panels, SwitchingAnOnPlaneOnAgainOnlyRepaints)
{
    w().showClipPlane(true, false);
    EXPECT_TRUE(clipPlane.bisectShown);
    const V3f glideStart = clipPlaneAnimated.point;
    clipPlaneAnimated.point = V3f(1, 2, 3);
    w().showClipPlane(true, false);
    EXPECT_EQ(clipPlaneAnimated.point, V3f(1, 2, 3));
    // The G-code screen's flag is another: it fits the plane again and restarts the glide.
    w().showClipPlane(true, true);
    EXPECT_TRUE(clipPlane.sectionShown);
    EXPECT_EQ(clipPlaneAnimated.point, glideStart);
}

// ---- Dual head and supports ----

TEST_F(Panels, OneHeadPrinterModeChangeLeavesTableAndColours)
{
    Obj& box = addCube("a", V3f(0, 0, 0), false);
    box.color = 0x123456;
    w().updateObjListView(false, true);
    const int crc = w().objListCrc;
    ui_().cbDualMode->setCurrentIndex(2);
    EXPECT_EQ(preset.dualMode, 2);
    EXPECT_EQ(box.color, 0x123456u);
    EXPECT_EQ(w().objListCrc, crc);
}

TEST_F(Panels, ParallelWithoutCustomDistanceShiftsAQuarterBed)
{
    addCube("a", V3f(0, 0, 0), false);
    addCube("b", V3f(40, 0, 0), false);
    const float x0 = centreX(project().objects[0]);
    const float x1 = centreX(project().objects[1]);
    twoHeads(0);
    ui_().chParallel->setChecked(false);
    ui_().cbDualMode->setCurrentIndex(2);
    const PrinterPreset& p = preset;
    const TarnAABBox3 united = p.getUnionBB();
    EXPECT_NEAR(ui_().seParallelDistance->value(), (united.max.x - united.min.x) / 2, 0.01);
    EXPECT_EQ(p.parallelDistance, 0);
    EXPECT_NEAR(centreX(project().objects[0]), x0 - p.width / 4, 1e-3);
    EXPECT_NEAR(centreX(project().objects[1]), x1 - p.width / 4, 1e-3);
    EXPECT_TRUE(ui_().chParallel->isEnabled());
    showMode(emDual);
    saveScreen(ui_().pDualMode, "dual");
}

TEST_F(Panels, TheCustomDistanceBoxOnlyInParallelMode)
{
    twoHeads(0);
    for (int mode = 0; mode < 5; ++mode) {
        ui_().cbDualMode->setCurrentIndex(mode);
        EXPECT_EQ(ui_().chParallel->isEnabled(), mode == 2) << mode;
    }
    ui_().cbDualMode->setCurrentIndex(2);
    ui_().chParallel->setChecked(true);
    ui_().seParallelDistance->setValue(120);
    EXPECT_EQ(preset.parallelDistance, 120);
    EXPECT_EQ(project().workareaCenter.x, -60);
}

TEST_F(Panels, TheHeadFilterPicksOneHead)
{
    ui_().cbShowToolHead->setCurrentIndex(2); // "Head 2"
    EXPECT_EQ(glst.selectedToolHead, 1);
    ui_().cbShowToolHead->setCurrentIndex(0); // "All"
    EXPECT_EQ(glst.selectedToolHead, -1);
}

TEST_F(Panels, GeneratorTakesTheBaseThicknessHandMadeBarsTheScaledOne)
{
    add("floating", TarnAABBox3 {V3f(-10, 10, -10), V3f(10, 30, 10)}, false);
    ui_().seSupportBarThickness->setValue(1.8);
    ui_().seSupportBarScale->setValue(3);
    ui_().chSupportFromBed->setChecked(false);
    EXPECT_FLOAT_EQ(w().supportBarThickness(), 5.4f);
    w().incSupportBarScale(20); // the field keeps the scale within 1 to 10
    EXPECT_FLOAT_EQ(w().supportBarThickness(), 18);
    w().incSupportBarScale(-7);
    EXPECT_FLOAT_EQ(w().supportBarThickness(), 5.4f);
    showMode(emSupport);
    saveScreen(ui_().pSupport, "support");
    w().on_bGenSupport_clicked();
    EXPECT_EQ(steps(), 1);
    ASSERT_FALSE(project().supportBars.isEmpty());
    EXPECT_FLOAT_EQ(project().avgSupportBarThickess(), 1.8f);
    EXPECT_TRUE(ui_().centralWidget->isEnabled());
}

// A key the user presses while the bars are made is not taken, then or afterwards: the generator shows its
// progress between steps, and a command acting then would change the project under it, or act later on a scene
// the user did not see when pressing it. (Escape is read, as the cancel: the window's tests.)
TEST_F(Panels, AKeyPressedWhileTheBarsAreMadeIsNotTaken)
{
    add("floating", TarnAABBox3 {V3f(-10, 10, -10), V3f(10, 30, 10)}, false);
    add("second", TarnAABBox3 {V3f(20, 10, -10), V3f(40, 30, 10)}, false);
    struct KeyWatch : QObject
    {
        QWidget* central = nullptr;
        int duringGeneration = 0, after = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                ++(central->isEnabled() ? after : duringGeneration);
            return false;
        }
    } watch;
    watch.central = ui_().centralWidget;
    // On every widget the key could reach.
    host.installEventFilter(&watch);
    for (QWidget* widget : host.findChildren<QWidget*>())
        widget->installEventFilter(&watch);
    // Queued as the window system queues a real key press, to be read at the next turn of the event loop.
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        host.windowHandle(), QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, "z");
    w().on_bGenSupport_clicked();
    ASSERT_FALSE(project().supportBars.isEmpty());
    EXPECT_EQ(QWindowSystemInterface::windowSystemEventsQueued(), 0) << "the key waits for the end";
    QTest::qWait(100);
    EXPECT_EQ(watch.duringGeneration, 0);
    EXPECT_EQ(watch.after, 0);
}

TEST_F(Panels, OnlyFromBedLeavesNoBarOnTheModel)
{
    add("base", TarnAABBox3 {V3f(-20, 0, -20), V3f(20, 5, 20)}, false);
    add("above", TarnAABBox3 {V3f(-30, 20, -10), V3f(30, 30, 10)}, false);
    ui_().seSupportBarThickness->setValue(1);
    ui_().seSupportBarScale->setValue(1);
    ui_().chSupportFromBed->setChecked(false);
    w().on_bGenSupport_clicked();
    int onModel = 0;
    for (const SupportBar& b : project().supportBars)
        onModel += b.a.y > 1e-3f;
    ASSERT_GT(onModel, 0) << "the scene must have bars that stand on the model";
    ui_().chSupportFromBed->setChecked(true);
    w().on_bGenSupport_clicked();
    ASSERT_FALSE(project().supportBars.isEmpty());
    for (const SupportBar& b : project().supportBars)
        EXPECT_LE(b.a.y, 1e-3f);
}

} // namespace
