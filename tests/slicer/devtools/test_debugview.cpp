// The debug geometry view: recording, showing, the item list, stepping, drawing and the GL box.

#include "common/accel.h"
#include "glharness.h"
#include "slicer/devtools/AutoTest.h"
#include "slicer/devtools/ZVDebug.h"
#include "slicer/devtools/ZVDebugWidget.h"
#include "slicer/engine/Slice.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/render/Camera.h"
#include "tests/slicer/engine/enginetest.h"
#include "tests/slicer/geometry/polylinefixture.h"
#include "tests/testutil.h"

#include <QCheckBox>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace {
// Saves a picture for people to look at; the tests judge pixels themselves and do not read it
// back. The name is suite, test and suffix, as in "DebugView.SomeTest-all.png". Slashes, which
// gtest puts into the names of parameterised tests, would act as folders and become underscores.
void savePng(const QImage& image, const std::string& suffix)
{
    // gtest returns null here when no test is running, so this may only be called from within a
    // test.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" + suffix;
    for (char& c : name)
        if (c == '/')
            c = '_';
    QDir().mkpath(TEST_SCREENS_DIR);
    image.save(QString(TEST_SCREENS_DIR) + "/" + QString::fromStdString(name) + ".png");
}
} // namespace

// A real dialog with the recording hooks switched on for the test.
class DebugView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // TURN_IT_OFF is static and shared by the whole program. While it is true the add
        // functions record nothing, so it is cleared before each test and set again in TearDown.
        ZVDebug::TURN_IT_OFF = false;
        view = std::make_unique<ZVDebug>();
    }
    void TearDown() override
    {
        // Destroying the dialog also ends the static functions' access to it, which the tests
        // without a dialog rely on.
        view.reset();
        ZVDebug::TURN_IT_OFF = true;
    }

    // Looks the button up by its Qt object name; an unknown name gives null, which the click below
    // could not handle.
    QPushButton* button(const char* name) { return view->findChild<QPushButton*>(name); }
    QCheckBox* all() { return view->findChild<QCheckBox*>("checkBox"); }
    ZVDebugWidget* drawing() { return view->findChild<ZVDebugWidget*>("widget"); }
    // Sends a real mouse click, so the dialog's own signal connections are tested too and not just
    // its slots.
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < view->model->rowCount(); ++r)
            out << view->model->item(r)->text();
        return out;
    }
    QList<int> checkedRows() const
    {
        QList<int> out;
        for (int r = 0; r < view->model->rowCount(); ++r)
            if (view->model->item(r)->checkState() == Qt::Checked)
                out << r;
        return out;
    }
    // grab paints the widget into a pixmap. The fixed 32-bit format lets the tests compare pixels
    // after masking with 0xFFFFFF, which drops the unused top byte.
    QImage drawn() { return drawing()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<ZVDebug> view;
};

// One kind of record and whether that record alone is reason enough to open the view.
struct ShowCase
{
    const char* label;
    std::function<void()> record;
    bool opens;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.label; }

class DebugViewShow : public DebugView, public ::testing::WithParamInterface<ShowCase>
{
};

TEST_P(DebugViewShow, OpensOnlyForPolylinesSegmentsOrOffsetRecords)
{
    GetParam().record();
    ZVDebug::showIfNeeded();
    // The fixture's dialog starts hidden, so its visibility depends only on the record made just
    // before.
    EXPECT_EQ(view->isVisible(), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DebugViewShow,
    ::testing::Values(
        // a polyline opens the view
        ShowCase {"polyline",
            [] {
                // This polyline is destroyed when the lambda returns, which is before the test
                // calls showIfNeeded.
                const PolyLine l = line({{1, 1}, {30, 5}});
                ZVDebug::addPolyLine(&l, "p", 0xFF0000, false);
            },
            true},
        // so does a segment list
        ShowCase {"segments", [] { ZVDebug::addSegments(Seg2fVect {Seg2f(V2f(0, 0), V2f(9, 9))}, "s", false); }, true},
        // and an offset record
        ShowCase {"offset records",
            [] {
                OffsRec r;
                r.pt = V2f(4, 4);
                ZVDebug::addOffsRec({&r}, "o", false);
            },
            true},
        // a line alone does not
        ShowCase {"line only", [] { ZVDebug::addLine(V2f(0, 0), V2f(5, 5), "l", 0xFFFFFF, false); }, false},
        // nor reconstruction points alone
        ShowCase {"reconstruction points only",
            [] {
                LFPoint p;
                ZVDebug::addLFPoints({&p}, "f", false);
            },
            false},
        // an empty polyline list records nothing
        ShowCase {"empty pointer vector", [] { ZVDebug::addPolyLine(QVector<PolyLine*>(), "v", 1, false); }, false}),
    [](const ::testing::TestParamInfo<ShowCase>& i) { return paramName(i.param.label); });

TEST_F(DebugView, SwitchedOffHooksRecordNothing)
{
    ZVDebug::TURN_IT_OFF = true;
    const PolyLine l = line({{100, 100}, {200, 50}});
    ZVDebug::addPolyLine(&l, "p", 1, true);
    // The far end at x = 900 would widen the bounds if it were recorded, which the last check of
    // this test would notice.
    ZVDebug::addSegments(Seg2fVect {Seg2f(V2f(0, 0), V2f(900, 9))}, "s", false);
    ZVDebug::addLine(V2f(0, 0), V2f(5, 5), "l", 1, false);
    // Switched on again before asking to show, so the view stays closed because nothing was
    // recorded and not because the switch is still off.
    ZVDebug::TURN_IT_OFF = false;
    ZVDebug::showIfNeeded();
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(ZVDebug::getPolyLineKeys().isEmpty());
    EXPECT_TRUE(ZVDebug::getLineKeys().isEmpty());
    EXPECT_EQ(view->boundsMax.x, 0);
}

TEST_F(DebugView, ShowingFromASlicingThreadWaitsForTheGuiThread)
{
    const PolyLine l = line({{1, 1}, {30, 5}});
    // The worker both records and asks to show. Widgets may only be touched from the GUI thread,
    // so the request has to wait in the event queue: still hidden after the join, visible once
    // events are processed.
    std::thread worker([&] {
        ZVDebug::addPolyLine(&l, "from worker", 0x00FF00, false);
        ZVDebug::showIfNeeded();
    });
    worker.join();
    EXPECT_FALSE(view->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(rows(), QStringList {"from worker"});
}

TEST_F(DebugView, EverySlicingJobShowsItAtItsEndFromItsOwnThread)
{
    // defaultSlicerHooks returns a reference to shared state, so the hooks are copied here and put
    // back after the job; otherwise later slicing would keep using the dev tools' hooks.
    const SlicerHooks saved = defaultSlicerHooks();
    installDevToolHooks(defaultSlicerHooks());
    const PolyLine l = line({{1, 1}, {30, 5}});
    // Recorded up front in place of a job that records while it slices. Without a record the view
    // would have no reason to open.
    ZVDebug::addPolyLine(&l, "recorded by the job", 0x00FF00, false);
    Faces box = boxMesh(V3f(-3, 0, -3), V3f(3, 1, 3));
    SliceScene scene;
    scene.objects.append(sceneObject(&box, 1));
    SlicerParams params;
    PrinterPreset preset;
    preset.width = preset.depth = preset.height = 100;
    preset.setOrigin(0, 0, 0, 0, 0, 0);
    GCodeChunks chunks;
    bool done = false;
    // The lambda writes to `done` and `chunks` by reference, so they may be read only after the
    // join.
    std::thread job([&] { done = slice(nullptr, &chunks, scene, params, preset, {}, AccelSettings()); });
    job.join();
    defaultSlicerHooks() = saved;
    EXPECT_TRUE(done);
    EXPECT_FALSE(chunks.empty());
    EXPECT_FALSE(view->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->isVisible());
}

TEST_F(DebugView, StepsWrapAroundAndNumberUniqueNames)
{
    const PolyLine l = line({{1, 1}, {30, 5}});
    // With the last argument true, a number is added to the name, giving a_0000 to a_0002. The
    // line after the loop passes false and keeps its name as given, which makes it equal to the
    // second polyline's.
    for (int i = 0; i < 3; ++i)
        ZVDebug::addPolyLine(&l, "a", 0xFF0000, true);
    ZVDebug::addLine(V2f(0, 0), V2f(5, 5), "a_0001", 0xFFFFFF, false);
    ZVDebug::showIfNeeded();
    ASSERT_TRUE(view->isVisible());
    // One row per kind: a polyline and a line may share a name.
    EXPECT_EQ(rows(), (QStringList {"a_0000", "a_0001", "a_0002", "a_0001"}));
    EXPECT_EQ(checkedRows().size(), 4);
    // Stepping moves currentRow by one and leaves only that row checked; the first step goes from
    // row 0 to row 1, not onto row 0.
    click("buttonStepForward");
    EXPECT_EQ(view->currentRow, 1);
    EXPECT_EQ(checkedRows(), QList<int> {1});
    click("buttonStepForward");
    click("buttonStepForward");
    EXPECT_EQ(view->currentRow, 3);
    click("buttonStepForward"); // from the last row to row 0
    EXPECT_EQ(view->currentRow, 0);
    EXPECT_EQ(checkedRows(), QList<int> {0});
    click("buttonStepBack"); // from row 0 to the last row
    EXPECT_EQ(view->currentRow, 3);
    // The line item follows the first row of its name, which is unchecked now.
    EXPECT_FALSE(ZVDebug::canShowItem("a_0001"));
    // Clicking a row selects it for stepping and leaves the check marks alone.
    auto* list = view->findChild<QListView*>("listView");
    // The click lands to the right of the row's centre, away from the check box at its left end,
    // so it selects the row without toggling it.
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualRect(view->model->index(1, 0)).center() + QPoint(30, 0));
    EXPECT_EQ(view->currentRow, 1);
    EXPECT_EQ(checkedRows(), QList<int> {3});
    // Steps on from the clicked row 1 and not from the checked row 3, so row 2 is the one that
    // ends up checked.
    click("buttonStepForward");
    EXPECT_EQ(checkedRows(), QList<int> {2});
    EXPECT_EQ(ZVDebug::getCurrentUniqueID("a", false), 4);
    // The counter belongs to the name, so "b" starts at 0 although "a" has moved on; the second
    // argument is the number of digits.
    EXPECT_EQ(ZVDebug::autoID("b", 2), "b_00");
}

TEST_F(DebugView, AllBoxOfAnEmptyListAndPartialChoice)
{
    view->show();
    EXPECT_FALSE(view->isItemChecked("nothing"));
    EXPECT_EQ(all()->checkState(), Qt::Checked);
    // Stepping back from row 0 wraps to the row count minus one, which is -1 for an empty list,
    // and nothing may be looked up with that index.
    click("buttonStepBack");
    EXPECT_EQ(view->currentRow, -1);
    EXPECT_TRUE(checkedRows().isEmpty());

    const PolyLine l = line({{1, 1}, {30, 5}});
    ZVDebug::addPolyLine(&l, "x", 1, false);
    ZVDebug::addPolyLine(&l, "y", 1, false);
    view->show();
    // Unchecking one of two rows must update the box for all rows to its partial state, and
    // further down setting that box must update the rows.
    view->model->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(view->isItemChecked("x"));
    EXPECT_EQ(all()->checkState(), Qt::PartiallyChecked);
    all()->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(checkedRows().isEmpty());
    view->model->item(1)->setCheckState(Qt::Checked);
    all()->setCheckState(Qt::PartiallyChecked); // changes nothing
    EXPECT_EQ(checkedRows(), QList<int> {1});
    all()->setCheckState(Qt::Checked);
    EXPECT_EQ(checkedRows(), (QList<int> {0, 1}));
}

TEST_F(DebugView, ClearKeepsTheBounds)
{
    const PolyLine l = line({{-20, 5}, {200, 120}});
    ZVDebug::addPolyLine(&l, "big", 0xFF0000, false);
    ZVDebug::addLine(V2f(-500, -500), V2f(900, 900), "line", 1, false); // lines leave the bounds alone
    // The bounds run from -20 to 200 in x and from 0 to 120 in y. The drawing's minimum size adds
    // 10 to each extent: 220 + 10 by 120 + 10.
    EXPECT_EQ(view->boundsMin.x, -20);
    EXPECT_EQ(view->boundsMin.y, 0); // the origin is always inside
    ZVDebug::showIfNeeded();
    EXPECT_EQ(drawing()->minimumSize(), QSize(230, 130));
    // Moved off row 0 so that the reset done by Clear can be seen.
    view->currentRow = 1;
    click("buttonClear");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(view->currentRow, 0);
    EXPECT_TRUE(ZVDebug::getPolyLineKeys().isEmpty());
    const PolyLine small = line({{1, 1}, {5, 5}});
    ZVDebug::addPolyLine(&small, "small", 1, true);
    EXPECT_EQ(rows(), QStringList {}); // not shown again yet
    // Hidden first, so that the next showIfNeeded opens the view anew and fills the list.
    view->hide();
    ZVDebug::showIfNeeded();
    EXPECT_EQ(rows(), QStringList {"small_0000"}); // the numbering restarted
    // The small line alone would need far less room; the size is still that of the cleared one.
    EXPECT_EQ(drawing()->minimumSize(), QSize(230, 130));
}

TEST_F(DebugView, CorruptPointsDoNotBlowUpTheWindow)
{
    const PolyLine l = line({{std::numeric_limits<float>::quiet_NaN(), 3}, {1e30f, 40}});
    ZVDebug::addPolyLine(&l, "far", 0xFF0000, false);
    ZVDebug::showIfNeeded();
    // The NaN leaves the bounds usable and the width for 1e30 is capped at 16384. The height comes
    // from the sound y values as usual: 40 + 10.
    EXPECT_EQ(drawing()->minimumSize(), QSize(16384, 50));
}

TEST_F(DebugView, DrawsGridAndCheckedPolylineInItsColour)
{
    const PolyLine red = line({{20, 40}, {100, 40}, {100, 90}});
    ZVDebug::addPolyLine(&red, "red", 0xFF0000, false);
    ZVDebug::addLine(V2f(20, 110), V2f(100, 110), "white", 0xFFFFFF, false);
    // A dot far out makes room: the line takes no part in the bounds.
    ZVDebug::addSegments(Seg2fVect {Seg2f(V2f(150, 150), V2f(150, 150))}, "extent", false);
    ZVDebug::showIfNeeded();
    QImage image = drawn();
    savePng(image, "all");
    ASSERT_GE(image.width(), 120);
    ASSERT_GE(image.height(), 120);
    // The bounds start at the origin, so coordinates equal pixels here: (60, 40) lies on the red
    // line's first segment and (100, 70) on its second.
    EXPECT_EQ(image.pixel(60, 40) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(100, 70) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(60, 110) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(8, 8) & 0xFFFFFF, 0u);
    // Grid columns every 16 pixels are dashed grey; columns between them stay black.
    int grey = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Column 112 is 7 * 16 and so a grid column; 120 lies halfway to the next. Both are to the
        // right of the drawn lines, which end at x = 100.
        const QRgb on = image.pixel(112, y) & 0xFFFFFF;
        if (on != 0 && y != 40 && y != 110) {
            EXPECT_EQ(on, 0x303030u) << "y " << y;
            ++grey;
        }
        // Rows that are multiples of 16 are left out because the horizontal grid lines cross this
        // column there.
        if (y % 16 != 0 && y != 40 && y != 110) {
            EXPECT_EQ(image.pixel(120, y) & 0xFFFFFF, 0u) << "y " << y;
        }
    }
    // The dashes leave gaps, so only a quarter of the column has to be grey.
    EXPECT_GT(grey, image.height() / 4);

    // Unchecked, the polyline is gone and the grid shows through.
    view->model->item(0)->setCheckState(Qt::Unchecked);
    image = drawn();
    savePng(image, "red-unchecked");
    // Neither 60 nor 40 is a multiple of 16, so with the red line gone this pixel lies between
    // grid lines and must be black.
    EXPECT_EQ(image.pixel(60, 40) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(60, 110) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(DebugView, DrawsALitBoxIntoTheGlView)
{
    GLHarness gl(GLKind::Desktop);
    ASSERT_TRUE(gl.ok());
    Camera cam;
    cam.reset(true);
    cam.lookFrom(V3f(0, 0, 0), V3f(0.4f, 0.6f, 1), 12);
    cam.lightPos = V3f(20, 40, 60);
    cam.glSetupCamera(gl.size, gl.size, 2500);
    ZVDebug::drawBox(V3f(0, 0, 0), 2, 0x00FF00);
    gl.save("box");
    // The box is centred on the point the camera looks at, so it covers the middle of the image.
    // Lighting changes the shade, hence limits instead of an exact colour.
    const RGBA centre = gl.pixel(gl.size / 2, gl.size / 2);
    EXPECT_GT(centre.g, 60) << centre;
    EXPECT_LT(centre.r, centre.g / 2) << centre;
    EXPECT_LT(centre.b, centre.g / 2) << centre;
    EXPECT_EQ(gl.pixel(1, 1).g, 0); // the corner stays clear
    // Drawing the box must not leave this GL state switched on for whatever is drawn next.
    EXPECT_EQ(gl.f()->glIsEnabled(GL_POLYGON_OFFSET_FILL), GL_FALSE);

    // Without a dialog nothing is drawn.
    view.reset();
    // Wipes the first box; otherwise its green would still be in the middle and the check below
    // would fail.
    gl.clear(0, 0, 0, 0);
    ZVDebug::drawBox(V3f(0, 0, 0), 2, 0x00FF00);
    EXPECT_EQ(gl.pixel(gl.size / 2, gl.size / 2).g, 0);
}

TEST(DebugViewAbsent, StaticOperationsAreEmptyWithoutADialog)
{
    // Every fixture test destroys its dialog, so none may be left here; the calls below must cope
    // with a null instance.
    ASSERT_EQ(ZVDebug::instance, nullptr);
    EXPECT_EQ(ZVDebug::autoID("x", 4), "");
    EXPECT_EQ(ZVDebug::getCurrentUniqueID("x", true), -1);
    EXPECT_EQ(ZVDebug::getPolyLineColor("x"), -1);
    EXPECT_FALSE(ZVDebug::canShowItem("x"));
    // With no dialog there are no bounds to grow, so the result stays at 0 and does not reach the
    // segment's 9.
    const TarnAABBox2 box = ZVDebug::expandBounds(Seg2fVect {Seg2f(V2f(5, 5), V2f(9, 9))});
    EXPECT_EQ(box.max.x, 0);
    ZVDebug::showIfNeeded(); // nothing to show, no crash
}
