// The units after the expert dialog's counts, in the form their number asks for in the run's language: as the
// dialog opens on a profile, and after the user's edit.

#include "formhost.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/params/SlicerPresets.h"

#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct CountUnitRow
{
    const char* name;
    const char* language;
    const char* spinBox;
    int SlicerParams::*count;
    int shown; // the profile's count when the dialog opens
    const char* shownUnit;
    int typed; // the count the user types then
    const char* typedUnit;
};

void PrintTo(const CountUnitRow& row, std::ostream* os) { *os << row.name; }

class CountUnits : public ::testing::TestWithParam<CountUnitRow>
{
protected:
    void TearDown() override
    {
        SlicerPresetsManager::instance().selectPreset(SlicerPresetsManager::defaultPresetName());
    }
};

TEST_P(CountUnits, FollowTheirNumberWhenShownAndWhenEdited)
{
    const CountUnitRow& row = GetParam();
    const RunLanguage run(row.language);
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    store.selectPreset(SlicerPresetsManager::defaultPresetName());
    FrmSlicer dlg;
    SlicerParams profile = store.mCurrent.params;
    profile.*row.count = row.shown;
    store.setCurrentParams(profile);
    dlg.show();
    auto* spin = dlg.findChild<QSpinBox*>(row.spinBox);
    ASSERT_NE(spin, nullptr);
    ASSERT_EQ(spin->value(), row.shown);
    EXPECT_EQ(spin->suffix().toStdString(), row.shownUnit) << "as the dialog opens";
    dumpScreen(spin, QString("count_unit_") + row.name + "_shown");

    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(row.typed));
    ASSERT_EQ(spin->value(), row.typed);
    EXPECT_EQ(spin->suffix().toStdString(), row.typedUnit) << "after the edit";
}

const CountUnitRow kCountUnits[] = {
    // English: one loop, many loops
    {"EnglishOnePerimeter", "en", "seVShellCnt", &SlicerParams::VShellCnt, 1, " loop", 2, " loops"},
    {"EnglishThreeSkirtLoops", "en", "seSkirtMinCount", &SlicerParams::SkirtMinCount, 3, " loops", 1, " loop"},
    {"EnglishFirstLayer", "en", "seFanDisableOnFirstNLayer", &SlicerParams::FanDisableOnFirstNLayer, 1, " layer", 4,
        " layers"},
    // Russian: one, few, many (and 21 reads as one)
    {"RussianTwoPerimeters", "ru", "seVShellCnt", &SlicerParams::VShellCnt, 2, " периметра", 5, " периметров"},
    {"RussianFivePerimeters", "ru", "seVShellCnt", &SlicerParams::VShellCnt, 5, " периметров", 1, " периметр"},
    {"RussianTwentyOneSkirtLoops", "ru", "seSkirtMinCount", &SlicerParams::SkirtMinCount, 21, " петля", 3,
        " петли"},
    {"RussianThreeLayers", "ru", "seFanDisableOnFirstNLayer", &SlicerParams::FanDisableOnFirstNLayer, 3, " слоя",
        11, " слоёв"},
    // German: one and many
    {"GermanOneSkirtLoop", "de", "seSkirtMinCount", &SlicerParams::SkirtMinCount, 1, " Schleife", 2, " Schleifen"},
    {"GermanTwoLayers", "de", "seFanDisableOnFirstNLayer", &SlicerParams::FanDisableOnFirstNLayer, 2, " Schichten",
        1, " Schicht"},
    // Hungarian: a noun after a number stays singular
    {"HungarianTwoLoops", "hu", "seSkirtMinCount", &SlicerParams::SkirtMinCount, 2, " hurok", 1, " hurok"},
};

INSTANTIATE_TEST_SUITE_P(Languages, CountUnits, ::testing::ValuesIn(kCountUnits), paramName<CountUnitRow>);

} // namespace
