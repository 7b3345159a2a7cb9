/*
 * Checks the form on its own, with the values it has before the dialog's code changes them:
 * ranges, item texts, check states, layouts, nesting and size policies. The SlicerForm fixture
 * supplies the form as ui and its carrying widget as host, and child() fetches a widget by object
 * name, so renaming a widget in the form breaks the tests that list it. Spin boxes, combos and
 * two-column pages are described in tables, one parameterised run per row. Two further tests
 * compare the spin box and combo tables with the widgets really present, so a new field of either
 * kind needs a new row.
 */
#include "formhost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

#include <cmath>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------------------
// Every spin box of the form: range, step, decimals, suffix and alignment. The settings binding and the
// preview pane rely on these; a default of the toolkit counts as the form's value.
struct SpinCase
{
    // The object name in the form, used to look up the widget.
    const char* name;
    double minimum, maximum, step;
    int decimals; // -1: an integer spin box
    const char* suffix;
    // The default lets a row leave the flag out; only seLeadInLen and seMaxCores set it to false.
    bool rightAligned = true;
};

// Must stay in the namespace of SpinCase, since GoogleTest finds it by argument-dependent lookup;
// otherwise a failure would print bytes instead of the field's name.
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

// In Qt AlignTrailing has the same value as AlignRight, so this equals AlignRight with
// AlignVCenter.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter;

// A row reads as name, minimum, maximum, step, decimals, suffix. For example seVShellCnt is an
// integer box from 1 to 99 in steps of 1 that shows "3 loops" for 3. The blank before a unit is
// part of the suffix, which is why "%" and " %" are different entries.
const SpinCase kSpinCases[] = {
    // Basic: resolution and extruder
    {"seExtrusionWidth", 0.1, 10, 0.1, 3, " mm"},
    {"seLayerHeight", 0.05, 10, 0.05, 3, " mm"},
    {"seDrawSpeed", 1, 500, 10, 0, " mm/s"},
    {"seFilamentDiameter", 0.5, 5, 0.05, 3, " mm"},
    {"seExtruderSpeedMult", 10, 1000, 1, 0, "%"},
    // Basic: vertical shell; the offset only runs inwards
    {"seVShellCnt", 1, 99, 1, -1, " loops"},
    {"seVShellOffset", -1, 0, 0.01, 3, " mm"},
    {"sePerimeterWidth", 50, 150, 1, 0, "%"},
    {"sePerimeterSpeedMult", 10, 500, 1, 0, "%"},
    {"seInnerLoopDensity", 50, 120, 1, 0, "%"},
    {"seInnerLoopWidth", 50, 150, 1, 0, "%"},
    {"seLoopInfillOverlap", -2, 2, 0.1, 1, " EW"},
    {"sePathSmoothing", 0, 9, 0.01, 2, ""},
    // Basic: top and bottom shells, the topmost shell reaching 10 to 1000 %
    {"seHShellCnt", 0, 99, 1, -1, ""},
    {"seHShellCntBottom", 0, 99, 1, -1, ""},
    {"seHShellDensity", 50, 120, 1, 0, "%"},
    {"seHShellWidth", 50, 150, 1, 0, "%"},
    {"seHShellSpeedMult", 10, 500, 1, 0, "%"},
    {"seHShellMinLineLen", 0.5, 5, 0.1, 1, " EW"},
    {"seHShellZigZagOptimization", 0, 3, 0.1, 1, " EW"},
    {"seHShellAngle", -360, 360, 5, 0, "°"},
    {"seHShellAngleInc", -360, 360, 5, 0, "°"},
    {"seTopmostShellDensity", 10, 1000, 1, 0, "%"},
    {"seTopmostShellWidth", 10, 1000, 1, 0, "%"},
    {"seTopmostShellSpeedMult", 10, 1000, 1, 0, "%"},
    // Basic: infill density goes down to 1 %
    {"seInfillDensity", 1, 120, 1, 0, "%"},
    {"seInfillWidth", 50, 150, 1, 0, "%"},
    {"seInfillSpeedMult", 10, 500, 1, 0, "%"},
    {"seInfillAngle", -360, 360, 5, 0, "°"},
    {"seInfillAngleInc", -360, 360, 5, 0, "°"},
    // Advanced: islands; the lead-in field alone keeps the left alignment
    {"sePerimeterGap", 0, 3, 0.1, 1, " EW"},
    {"seLeadInLen", 0, 5, 0.1, 1, " EW", false},
    {"seLeadOutLen", 0, 2, 0.1, 1, " EW"},
    {"seLeadInOutAngle", 0, 45, 1, -1, "°"},
    {"seWeightFacingTowardsSource", -10, 10, 0.1, 1, ""},
    {"seWeightProperCornerAngle", -10, 10, 0.1, 1, ""},
    {"seWeightNearToPreviousPoint", -10, 10, 0.1, 1, ""},
    {"seWeightCloseToSource", -10, 10, 0.1, 1, ""},
    {"seWarmupFillLen", 0, 100, 1, 0, " mm"},
    // Advanced: support and speeds; the minimum times are whole seconds
    {"seSupportWidth", 50, 150, 1, 0, "%"},
    {"seSoftSupportWidth", 50, 150, 1, 0, "%"},
    {"seSupportSpeedMult", 10, 500, 1, 0, "%"},
    {"seTravelSpeed", 1, 500, 10, 0, " mm/s"},
    {"seVerticalSpeed", 1, 500, 10, 0, " mm/s"},
    {"seRetractSpeed", 1, 500, 10, 0, " mm/s"},
    {"seMinIslandTime", 0, 50, 1, -1, " s"},
    {"seMinLayerTime", 0, 50, 1, -1, " s"},
    {"seMinLayerSpeed", 1, 200, 10, 0, " mm/s"},
    // Advanced: the far-travel lengths keep the toolkit's range, step and decimals
    {"seTravelHeight", 0, 99.99, 1, 2, " mm"},
    {"seTravelRetract", 0, 99.99, 1, 2, " mm"},
    {"seTravelPrime", 0, 99.99, 1, 2, " mm"},
    {"seTravelMinDist", 0, 99.99, 1, 2, " mm"},
    {"seAvoidThreshold", 100, 10000, 100, 0, "%"},
    // Foundation: the first layer's travel speed and temperature are percentages
    {"seFirstLayerHeight", 0.01, 10, 0.01, 3, " mm"},
    {"seFirstLayerExtruderSpeedMult", 10, 1000, 1, 0, "%"},
    {"seFirstLayerDrawSpeed", 1, 500, 10, 0, " mm/s"},
    {"seFirstLayerTravelSpeed", 1, 500, 1, 0, "%"},
    {"seFirstLayerTemperature", 80, 150, 1, 0, "%"},
    {"seZAdjust", -20, 20, 0.01, 3, " mm"},
    {"seSkirtOffset", 1, 20, 1, 0, " mm"},
    {"seSkirtMinLength", 0, 1000, 50, 0, " mm"},
    {"seSkirtMinCount", 0, 100, 1, -1, " loops"},
    {"seBrimCount", 0, 100, 1, -1, " loops"},
    {"seRaftOffset", 1, 100, 5, 0, " mm"},
    {"seRaiseFirstObjectLayer", 0, 20, 0.1, 3, " mm"},
    // Temperature: fans in whole percent with a blank before the sign, heads up to 500 °C, the bed to 300
    {"seFanSpeedPercent", 0, 100, 1, 0, " %"},
    {"seFanDisableOnFirstNLayer", 0, 99, 1, -1, " layers"},
    {"seFan2SpeedPercent", 0, 100, 1, 0, " %"},
    {"seFan2DisableOnFirstNLayer", 0, 99, 1, -1, " layers"},
    {"seBedTemp", 0, 300, 1, -1, " °C"},
    {"seHeadTemp", 0, 500, 1, -1, " °C"},
    {"seHead2Temp", 0, 500, 1, -1, " °C"},
    {"seHeadStandby", 0, 500, 1, -1, " °C"},
    {"seHead2Standby", 0, 500, 1, -1, " °C"},
    // GCode: start-up extrusion and the (hidden) acceleration settings
    {"seStartupExtrude", 0, 100, 10, -1, " mm"},
    {"seAccelMax", 1, 4000, 50, 0, " mm/s^2"},
    {"seAccelCornerCoef", 0, 1000, 0.01, 4, ""},
    {"seAccelMinSpeed", 1, 1000, 5, 0, " mm/s"},
    {"seAccelTimeStep", 1, 300, 1, 0, " ms"},
    // Dual Extruder: head change lengths keep two decimals and a step of 1
    {"seHeadChangeHeight", 0, 100, 1, 2, " mm"},
    {"seHeadChangeRetract", 0, 100, 1, 2, " mm"},
    {"seHeadChangeEnterRetract", 0, 100, 1, 2, " mm"},
    {"seHeadChangeEnterPrime", 0, 100, 1, 2, " mm"},
    {"seHeadPreparationExtrusion", 0, 100, 1, 0, " mm"},
    // Dual Extruder: the pillar size keeps the toolkit's 99.99, which reads 100 with no decimals
    {"sePillarSize", 1, 100, 1, 0, " mm"},
    {"sePillarSolidLayers", 0, 10, 1, -1, ""},
    {"sePillarFilamentLength", 0, 100, 0.1, 2, " mm"},
    {"sePillarDensity", 50, 150, 1, 0, " %"},
    {"sePillarExtrusionMult", 50, 150, 1, 0, " %"},
    {"sePillarDrawMult", 80, 200, 1, 0, " %"},
    // Bottom bar: the core limit starts at one and keeps the left alignment
    {"seMaxCores", 1, 99, 1, -1, "", false},
};

// SlicerForm is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base class.
class SpinProperties : public SlicerForm, public ::testing::WithParamInterface<SpinCase>
{
};

TEST_P(SpinProperties, RangeStepDecimalsSuffixAlignment)
{
    const SpinCase& c = GetParam();
    // Looked up through the common base class, because the row decides only below whether an
    // integer or a double box is expected.
    QAbstractSpinBox* box = child<QAbstractSpinBox>(c.name);
    ASSERT_NE(box, nullptr);
    double minimum, maximum, step;
    QString suffix, prefix;
    if (c.decimals < 0) {
        // The cast gives null if the form holds the other kind of spin box, and the assertion then
        // ends the test before the pointer is used.
        auto* sb = qobject_cast<QSpinBox*>(box);
        ASSERT_NE(sb, nullptr) << "an integer spin box";
        minimum = sb->minimum(), maximum = sb->maximum(), step = sb->singleStep(), suffix = sb->suffix();
        prefix = sb->prefix();
    } else {
        auto* dsb = qobject_cast<QDoubleSpinBox*>(box);
        ASSERT_NE(dsb, nullptr) << "a double spin box";
        EXPECT_EQ(dsb->decimals(), c.decimals);
        minimum = dsb->minimum(), maximum = dsb->maximum(), step = dsb->singleStep(), suffix = dsb->suffix();
        prefix = dsb->prefix();
    }
    // The shown limit is what the user meets; 99.99 with no decimals reads 100.
    const double tolerance = c.decimals < 0 ? 0 : 0.5 * std::pow(10.0, -c.decimals) + 1e-9;
    // Integer boxes get a tolerance of 0 and must match exactly. With no decimals it is 0.5, so a
    // limit of 99.99 passes for 100. With two decimals it is 0.005, so 99.99 and 100 differ and
    // the far-travel rows have to list 99.99.
    EXPECT_NEAR(minimum, c.minimum, tolerance);
    EXPECT_NEAR(maximum, c.maximum, tolerance);
    // The step gets only a margin for floating-point error: the rounding that excuses a limit is
    // no excuse for a different step.
    EXPECT_NEAR(step, c.step, 1e-9);
    // The suffixes contain the degree sign, which is not ASCII, so the bytes are decoded as UTF-8
    // explicitly.
    EXPECT_EQ(suffix, QString::fromUtf8(c.suffix));
    EXPECT_EQ(box->alignment(), c.rightAligned ? kRight : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_TRUE(prefix.isEmpty());
    // A special value text would replace the number at the minimum, so a field at its lower limit
    // would no longer show its value.
    EXPECT_TRUE(box->specialValueText().isEmpty());
    // With keyboard tracking the box reports a new value on each keystroke, not only once the edit
    // is finished.
    EXPECT_TRUE(box->keyboardTracking());
    // With wrapping, one step up from 100 % would land on 0 %.
    EXPECT_FALSE(box->wrapping());
}

INSTANTIATE_TEST_SUITE_P(Form, SpinProperties, ::testing::ValuesIn(kSpinCases), paramName<SpinCase>);

// Every spin box of the form has a row above: a new field without its range would go unnoticed.
TEST_F(SlicerForm, EverySpinBoxHasAPropertyRow)
{
    // The loop names a field that has no row. The count afterwards catches what the loop cannot
    // see, such as a row entered twice.
    QStringList listed;
    for (const SpinCase& c : kSpinCases)
        listed << c.name;
    for (QAbstractSpinBox* box : formWidgets<QAbstractSpinBox>())
        EXPECT_TRUE(listed.contains(box->objectName())) << box->objectName().toStdString();
    EXPECT_EQ(formWidgets<QAbstractSpinBox>().size(), int(std::size(kSpinCases)));
}

// ---------------------------------------------------------------------------------------------------------
// Combo items by index: the index is the stored value.
struct ComboCase
{
    const char* name;
    // A vector, since the rows differ in length. An empty one means that the form leaves the combo
    // without items.
    std::vector<const char*> items;
};

void PrintTo(const ComboCase& c, std::ostream* os) { *os << c.name; }

// These lists are copied into kComboCases while the program starts. Objects of one source file are
// initialised in the order of their definition, so the lists have to stay above the table.
const std::vector<const char*> kHeads = {"Head 1", "Head 2"};
const std::vector<const char*> kFarConditions = {"Never", "Use Threshold", "Always"};
const std::vector<const char*> kShellTypes = {"Parallel lines", "Concentric"};

// The order within a row matters as much as the texts. North in cbIslandStartPos is index 2; an
// item inserted before it would make a stored 2 mean something else, so new items belong at the
// end.
const ComboCase kComboCases[] = {
    // the preset row and the drawing order are filled by the dialog
    {"cbPreset", {}},
    {"cbOrderId", {}},
    {"cbHShellType", kShellTypes},
    {"cbTopmostShellType", kShellTypes},
    {"cbInfillType", {"Parallel lines", "Square grid", "Triangle grid", "45 degree", "36 degree", "30 degree"}},
    {"cbIslandStartPos", {"Don't care", "Random position", "North", "South", "East", "West", "Spinning"}},
    {"cbFarConditionCrossing", kFarConditions},
    {"cbFarConditionAvoiding", kFarConditions},
    {"cbFarConditionDiffTypes", kFarConditions},
    {"cbFarConditionSameTypes", kFarConditions},
    {"cbIslandHopping", {"Straight", "Shortest", "Balanced"}},
    {"cbHeatingOrder", {"Bed first", "Head first"}},
    // the arrow is U+279C
    {"cbHeadChangeStrategy", {"Head 1 \u279c Head 2", "Head 2 \u279c Head 1", "Minimize Changes"}},
    {"cbSkirtHead", kHeads},
    {"cbBrimHead", kHeads},
    {"cbRaftHead", kHeads},
    {"cbDualHeadSupportHead", kHeads},
    {"cbDualHeadSupportStrategy", {"Touch Only", "Full Support"}},
    {"cbPillarShape", {"Cylinder", "Cuboid"}},
    {"cbPillarFill", {"Solid", "Hollow"}},
    // the form's own items, which the dialog replaces with the options' items
    {"cbThreadPriority", {"Normal", "High"}},
};

class ComboItems : public SlicerForm, public ::testing::WithParamInterface<ComboCase>
{
};

// Collects both sides into lists first, so that one comparison covers number, order and wording of
// the items and a failure shows both lists whole.
TEST_P(ComboItems, TextsByIndex)
{
    const ComboCase& c = GetParam();
    auto* combo = child<QComboBox>(c.name);
    ASSERT_NE(combo, nullptr);
    QStringList expected, actual;
    for (const char* t : c.items)
        expected << QString::fromUtf8(t);
    for (int i = 0; i < combo->count(); ++i)
        actual << combo->itemText(i);
    EXPECT_EQ(actual, expected);
    // An editable combo would accept typed text that has no index to store.
    EXPECT_FALSE(combo->isEditable());
    // A combo that receives its first item selects it, while an empty one has no current item and
    // reports -1.
    EXPECT_EQ(combo->currentIndex(), c.items.empty() ? -1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Form, ComboItems, ::testing::ValuesIn(kComboCases), paramName<ComboCase>);

TEST_F(SlicerForm, EveryComboHasAnItemRow)
{
    // Comparing the sizes is enough: TextsByIndex already demands a combo for each row, so with
    // distinct rows an equal count leaves no combo unlisted.
    EXPECT_EQ(formWidgets<QComboBox>().size(), int(std::size(kComboCases)));
    // In Qt this policy places only text that a user enters into an editable combo; it does not
    // sort items added by code.
    EXPECT_EQ(child<QComboBox>("cbPreset")->insertPolicy(), QComboBox::InsertAlphabetically);
}

// ---------------------------------------------------------------------------------------------------------
// The states that the form sets and the dialog's loaded profile replaces later.
TEST_F(SlicerForm, CheckStatesAndDisabledAccelerationGroup)
{
    struct Checkable
    {
        const char* name;
        bool checked;
    };
    // The three names starting with "ch" are group boxes too, with the check mark in their title,
    // so they belong here and not in the check box loop below.
    const Checkable groups[] = {{"gbHShellEnabled", true}, {"gbTopmostShellEnabled", true}, {"gbInfillEnabled", true},
        {"gbVaseMode", false}, {"gbFarTravel", true}, {"gbAvoidCrossingPerimeters", true}, {"gbSkirtEnable", false},
        {"gbBrimEnable", true}, {"gbRaftEnable", true}, {"chFanEnable", true}, {"chFan2Enable", true},
        {"chAccelEnable", true}, {"gbHeadPreparationEnabled", true}, {"gbHasPillar", true}};
    for (const Checkable& g : groups) {
        auto* box = child<QGroupBox>(g.name);
        ASSERT_NE(box, nullptr) << g.name;
        // A group that is not checkable also reads as unchecked, so the rows that expect false
        // would pass without this test.
        EXPECT_TRUE(box->isCheckable()) << g.name;
        EXPECT_EQ(box->isChecked(), g.checked) << g.name;
    }
    // A checkable group disables its contents when it is unchecked, so making one of these
    // checkable would let a click on the title lock all its fields.
    for (const char* plain : {"groupBox_", "groupBox_14", "gbHint", "BottomBar", "gbGcodePostProcessing"})
        EXPECT_FALSE(child<QGroupBox>(plain)->isCheckable()) << plain;

    // Check boxes start unchecked except these two.
    for (QCheckBox* box : host->findChildren<QCheckBox*>()) {
        // The loop visits every check box below the host, so another box that starts out checked
        // has to be added to this condition.
        const bool checkedInForm
            = box->objectName() == "chAvoidThresholdEnabled" || box->objectName() == "chDisableOrvexAccel";
        EXPECT_EQ(box->isChecked(), checkedInForm) << box->objectName().toStdString();
    }

    // Disabling a group disables everything in it, and isEnabled() takes the parents into account.
    // The fields below therefore read as disabled without a setting of their own.
    auto* post = child<QGroupBox>("gbGcodePostProcessing");
    EXPECT_FALSE(post->isEnabled());
    for (const char* inside : {"chAccelEnable", "seAccelMax", "seAccelCornerCoef", "chDisableOrvexAccel"})
        EXPECT_FALSE(child<QWidget>(inside)->isEnabled()) << inside;
}

// G-code has one command per line, and a wrapped line would look like two commands.
TEST_F(SlicerForm, GCodeEditorsNeverWrap)
{
    for (const char* name : {"mGCodeHeader", "mGCodeFooter", "mLayerScript"})
        EXPECT_EQ(child<QPlainTextEdit>(name)->lineWrapMode(), QPlainTextEdit::NoWrap) << name;
}

TEST_F(SlicerForm, TabsAndSplitters)
{
    // Titles and page names run in parallel by index. The dialog stores the open page as an index,
    // so changing the order would make a stored number open another page.
    const QStringList titles = {"Basic", "Advanced", "Foundation", "Temperature", "GCode", "Dual Extruder"};
    const QStringList pages
        = {"tabBasic", "tabToolpath", "tabRaftBrimSkirt", "tabHeatingCooling", "tabGCode", "tabDual"};
    QTabWidget* tabs = ui->tabWidget;
    // Ends the test on a mismatch, because the loop below indexes both lists with the tab number.
    ASSERT_EQ(tabs->count(), titles.size());
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_EQ(tabs->tabText(i), titles[i]);
        EXPECT_EQ(tabs->widget(i)->objectName(), pages[i]);
    }
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Keeps a dragged splitter handle from squeezing a pane down to nothing.
    EXPECT_FALSE(ui->splitterTab->childrenCollapsible());
    EXPECT_FALSE(ui->splitterPreview->childrenCollapsible());
    EXPECT_EQ(ui->splitterTab->orientation(), Qt::Horizontal);
    EXPECT_EQ(ui->splitterPreview->orientation(), Qt::Vertical);
    // Index 0 is the top of a vertical splitter and the left of a horizontal one: the preview sits
    // above the hint, and both are left of the tabs.
    EXPECT_EQ(ui->splitterPreview->widget(0), ui->previewAndHintManager);
    EXPECT_EQ(ui->splitterPreview->widget(1), ui->gbHint);
    EXPECT_EQ(ui->splitterTab->widget(0), ui->splitterPreview);
    EXPECT_TRUE(ui->eHint->isReadOnly());
    // In a dialog Enter presses the default button, so moving this flag would change what Enter
    // does.
    EXPECT_TRUE(ui->bSlice->isDefault());
}

// ---------------------------------------------------------------------------------------------------------
// The groups of each page, column by column, top to bottom; a page that ends a column with a spacer keeps
// its groups at the top.
struct PageLayoutCase
{
    const char* name;
    // The widget inside the page's scroll area that carries the two columns.
    const char* contents;
    QStringList left, right;
    // Only the left column varies; the test requires a spacer at the end of the right one on each
    // page.
    bool leftSpacer;
};

void PrintTo(const PageLayoutCase& c, std::ostream* os) { *os << c.name; }

const PageLayoutCase kPageLayoutCases[] = {
    {"Basic", "tabBasicScrollAreaWidgetContents", {"groupBox_", "groupBox_8", "groupBox_14"},
        {"gbHShellEnabled", "gbInfillEnabled", "gbVaseMode"}, true},
    {"Advanced", "tabToolpathScrollAreaWidgetContents", {"groupBox_20", "groupBox_15"},
        {"groupBox_16", "gbFarTravel", "gbAvoidCrossingPerimeters"}, true},
    {"Temperature", "tabHeatingCoolingScrollAreaWidgetContents", {"chFanEnable", "chFan2Enable"}, {"groupBox_9"}, true},
    // the three editors share the left column's height: no spacer there
    {"GCode", "tabGCodeScrollAreaWidgetContents", {"mGCodeHeader", "mGCodeFooter", "mLayerScript"},
        {"groupBox_18", "groupBox_13", "gbGcodePostProcessing"}, false},
    {"DualExtruder", "tabDualScrollAreaWidgetContents",
        {"gbDualHeadChange", "gbHeadPreparationEnabled", "gbFoundation"}, {"gDualHeadSupport", "gbHasPillar"}, true},
};

// The widgets of a column in order, and whether it ends with a spacer.
std::pair<QStringList, bool> columnOf(QLayoutItem* item)
{
    QStringList names;
    bool spacerLast = false;
    // Null when the item is a widget or a spacer instead of a layout. The loop is then skipped,
    // and the empty list makes the caller's comparison fail instead of crashing.
    QLayout* column = item->layout();
    for (int i = 0; column && i < column->count(); ++i) {
        QLayoutItem* it = column->itemAt(i);
        // Overwritten for each item, so after the loop it tells about the last one only; a spacer
        // between two groups does not count.
        spacerLast = it->spacerItem() != nullptr;
        // Labels are left out, so a caption above a field, or its wording, does not matter to the
        // expected lists. Nested layouts have no widget and add no name either.
        if (it->widget() && !qobject_cast<QLabel*>(it->widget()))
            names << it->widget()->objectName();
    }
    return {names, spacerLast};
}

class PageLayout : public SlicerForm, public ::testing::WithParamInterface<PageLayoutCase>
{
};

TEST_P(PageLayout, TwoColumnsOfGroups)
{
    const PageLayoutCase& c = GetParam();
    auto* contents = child<QWidget>(c.contents);
    ASSERT_NE(contents, nullptr);
    auto* columns = qobject_cast<QHBoxLayout*>(contents->layout());
    ASSERT_NE(columns, nullptr);
    // Exactly two items, so a spacer or a third column between them would fail here.
    ASSERT_EQ(columns->count(), 2);
    const auto [left, leftSpacer] = columnOf(columns->itemAt(0));
    const auto [right, rightSpacer] = columnOf(columns->itemAt(1));
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(leftSpacer, c.leftSpacer);
    EXPECT_TRUE(rightSpacer);
}

INSTANTIATE_TEST_SUITE_P(Form, PageLayout, ::testing::ValuesIn(kPageLayoutCases), paramName<PageLayoutCase>);

TEST_F(SlicerForm, FoundationStacksThreeGroupsOverTheStretchingRaft)
{
    // This page is no two-column page and has no row in the table above: its layout is a vertical
    // stack, with the row of three groups first and the raft group second.
    auto* stack = qobject_cast<QVBoxLayout*>(ui->tabRaftBrimSkirtScrollAreaWidgetContents->layout());
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->stretch(0), 0);
    // With stretch factors 0 and 1 the extra height of a taller window goes to the raft group and
    // its table, while the row above keeps its own height.
    EXPECT_EQ(stack->stretch(1), 1);
    // columnOf only walks the items of a layout, so it reads a horizontal row from left to right
    // just as well.
    const auto [row, spacer] = columnOf(stack->itemAt(0));
    EXPECT_EQ(row, QStringList({"groupBox_12", "gbSkirtEnable", "gbBrimEnable"}));
    EXPECT_EQ(stack->itemAt(1)->widget(), ui->gbRaftEnable);
    EXPECT_EQ(ui->gbRaftEnable->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(ui->gbRaftEnable->title(), "Raft");

    // Any key typed on a cell starts editing it; one row at a time is selected.
    QTableView* table = ui->tbRaftPreset;
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::AllEditTriggers);
    EXPECT_EQ(table->selectionMode(), QAbstractItemView::SingleSelection);
    // Cascading means that a column dragged beyond the minimum of its neighbour goes on to shrink
    // the next ones. With a minimum of 0 a column can be narrowed to nothing, and the last one
    // fills the remaining width.
    EXPECT_TRUE(table->horizontalHeader()->cascadingSectionResizes());
    EXPECT_TRUE(table->horizontalHeader()->stretchLastSection());
    EXPECT_EQ(table->horizontalHeader()->minimumSectionSize(), 0);
    EXPECT_TRUE(ui->gbRaftEnable->isAncestorOf(table));
}

// Where the form nests one group in another, and where the window's frame puts its parts.
TEST_F(SlicerForm, Nesting)
{
    // Nesting affects behaviour as well as looks: unchecking gbHShellEnabled also disables
    // gbTopmostShellEnabled, because it lies inside.
    const std::pair<const char*, const char*> nested[] = {
        {"gbHShellEnabled", "gbTopmostShellEnabled"},
        {"groupBox_20", "groupBox_19"},
        {"groupBox_20", "groupBox_3"},
        {"groupBox_20", "chAlternatingLoopDir"},
        {"gbGcodePostProcessing", "chAccelEnable"},
        {"gbHasPillar", "groupBox"},
        {"gbHasPillar", "groupBox_4"},
        {"groupBox_4", "lbPillarLoopCount"},
        {"previewAndHintManager", "lPreview"},
        {"gbHint", "eHint"},
        {"groupBox_10", "bBasicSettings"},
        {"groupBox_6", "bExportPreset"},
        {"BottomBar", "seMaxCores"},
        {"BottomBar", "bSlice"},
    };
    // isAncestorOf() accepts any depth, so a container added between the two does not break a
    // pair.
    for (const auto& [outer, inner] : nested)
        EXPECT_TRUE(child<QWidget>(outer)->isAncestorOf(child<QWidget>(inner))) << outer << " holds " << inner;

    // The window is a stack of two: a top row that keeps its height and the splitter, which takes
    // all the spare height.
    auto* top = qobject_cast<QVBoxLayout*>(host->layout());
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->count(), 2);
    EXPECT_EQ(top->itemAt(1)->widget(), ui->splitterTab);
    EXPECT_EQ(top->stretch(0), 0);
    EXPECT_EQ(top->stretch(1), 1);
    // The right side of the splitter is a plain widget whose layout puts the tabs above the bottom
    // bar.
    auto* right = qobject_cast<QVBoxLayout*>(ui->splitterTab->widget(1)->layout());
    ASSERT_NE(right, nullptr);
    // A default QMargins is zero on all four sides, so the tabs and the bar reach the edges of
    // their pane.
    EXPECT_EQ(right->contentsMargins(), QMargins());
    EXPECT_EQ(right->itemAt(0)->widget(), ui->tabWidget);
    EXPECT_EQ(right->itemAt(1)->widget(), ui->BottomBar);
    EXPECT_EQ(right->stretch(0), 1);
}

// Size policies the form sets: fields that must not claim room of their own, and the preset row.
TEST_F(SlicerForm, SizePoliciesAndFixedWidths)
{
    struct Policy
    {
        const char* name;
        QSizePolicy::Policy horizontal, vertical;
    };
    // Ignored makes the layout disregard the widget's size hint, so a long item such as those of
    // cbHeadChangeStrategy cannot widen the column. In the preset row cbPreset is Expanding and
    // the buttons are Preferred, so the combo gets the spare width.
    const Policy policies[] = {
        {"gbTopmostShellEnabled", QSizePolicy::Ignored, QSizePolicy::Ignored},
        {"lWeightCloseToSource", QSizePolicy::Ignored, QSizePolicy::Ignored},
        {"seWeightCloseToSource", QSizePolicy::Ignored, QSizePolicy::Ignored},
        {"chTarnHeadChange", QSizePolicy::Ignored, QSizePolicy::Ignored},
        {"cbHeadChangeStrategy", QSizePolicy::Ignored, QSizePolicy::Fixed},
        {"cbSkirtHead", QSizePolicy::Ignored, QSizePolicy::Fixed},
        {"cbBrimHead", QSizePolicy::Ignored, QSizePolicy::Fixed},
        {"cbRaftHead", QSizePolicy::Ignored, QSizePolicy::Fixed},
        {"cbPreset", QSizePolicy::Expanding, QSizePolicy::Fixed},
        {"bLoadPreset", QSizePolicy::Preferred, QSizePolicy::Fixed},
        {"bLoadDefaults", QSizePolicy::Preferred, QSizePolicy::Fixed},
        {"bExportPreset", QSizePolicy::Preferred, QSizePolicy::Fixed},
    };
    for (const Policy& p : policies) {
        const QSizePolicy policy = child<QWidget>(p.name)->sizePolicy();
        EXPECT_EQ(policy.horizontalPolicy(), p.horizontal) << p.name;
        EXPECT_EQ(policy.verticalPolicy(), p.vertical) << p.name;
    }
    // This bound and the one for the lock buttons are one-sided: a wider button here or a narrower
    // lock button still passes.
    EXPECT_GE(ui->bLoadDefaults->minimumWidth(), 88);
    // The lock buttons show only their icon; their tooltips name them.
    for (const char* lock : {"bHandVShellsLock", "bHShellLock"}) {
        auto* b = child<QPushButton>(lock);
        EXPECT_TRUE(b->text().isEmpty()) << lock;
        EXPECT_LE(b->maximumWidth(), 22) << lock;
        EXPECT_FALSE(b->toolTip().isEmpty()) << lock;
    }
    // Both count fields have an empty suffix, so the tooltips are what tells top from bottom on
    // the fields themselves.
    EXPECT_EQ(ui->seHShellCnt->toolTip(), "Number of Top shell layers");
    EXPECT_EQ(ui->seHShellCntBottom->toolTip(), "Number of bottom shell layers");
}

// Labels that the dialog writes keep their form texts until it does.
TEST_F(SlicerForm, DisplayLabels)
{
    // The %1 in the last text is the place marker of QString::arg, so that label holds a pattern
    // and not a finished text; rewording it has to keep the marker.
    const std::pair<const char*, const char*> labels[] = {{"lVShellThickness", "VS_hthick"},
        {"lHShellThickness", "HShell thickness"}, {"lBrimThickness", "Thickness"}, {"lbPillarLoopCount", "%1 loops"}};
    for (const auto& [name, text] : labels)
        EXPECT_EQ(child<QLabel>(name)->text(), text) << name;
    // Tests the one flag only, so the vertical alignment of these labels may change freely.
    for (const char* right : {"lVShellThickness", "lHShellThickness", "lBrimThickness"})
        EXPECT_TRUE(child<QLabel>(right)->alignment() & Qt::AlignRight) << right;
}

} // namespace
