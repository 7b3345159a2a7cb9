// The easy slicing dialog run by the main window: its supports become one undoable change of the project,
// and the job slices with the easy preset.

#include "slicingwindow.h"
#include "tests/testutil.h"

namespace {

struct EasyCase
{
    const char* name;
    int support; // the remembered "Automatically generate support"
    int undoSteps; // added by the run
};

class EasyFromWindow : public SlicingWindow, public ::testing::WithParamInterface<EasyCase>
{
};

TEST_P(EasyFromWindow, SupportsAreOneUndoStep)
{
    const EasyCase& c = GetParam();
    FrmMain& w = open();
    // A ledge in the air: the generator puts bars under it.
    Faces ledge = SimpleGeometry::box(TarnAABBox3 {V3f(-5, 10, -5), V3f(5, 12, 5)});
    ledge.crc = ledge.calcCrc();
    w.project.addObj(ledge, "ledge", false);
    iniWrite("FrmSlicerSimple.chSupport", c.support);
    const int before = w.fileOps.undoList.size();
    w.frmSlicerIsSimple = true;
    DialogDriver driver;
    driver.steps = QStringList {"bSlice"};
    w.showFrmSlicer();
    EXPECT_EQ(driver.seen, QStringList {"FrmSlicerSimple"});
    ASSERT_EQ(w.fileOps.undoList.size(), before + c.undoSteps);
    if (c.undoSteps)
        EXPECT_EQ(w.fileOps.undoList.last().caption, "Supports generated");
    EXPECT_EQ(w.project.supportBars.isEmpty(), c.support == 0);
    EXPECT_EQ(SlicerPresetsManager::instance().mCurrent.name, "Current Easy Preset");
    EXPECT_EQ(w.sessionStats.slices.count, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, EasyFromWindow,
    ::testing::Values(EasyCase {"WithSupports", 1, 1}, EasyCase {"WithoutSupports", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
