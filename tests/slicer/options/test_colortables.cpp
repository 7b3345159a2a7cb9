// The "Colors" tab: the four G-code colour tables, their built-in defaults, the heat-palette steps, the
// row labels and the clipboard.

#include "optionstest.h"
#include "tests/testutil.h"

#include "slicer/options/FrmOptions.h"
#include "slicer/options/ZVPresetWidget.h"
#include "slicer/render/Legends.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <array>

namespace {

// A copy of the four global colour tables, taken before and after an action to show whether any
// entry changed. The sizes cover the whole arrays, including entries that no table row fills.
struct Tables
{
    std::array<quint32, 16> segTypes;
    std::array<quint32, 12> feedRates;
    std::array<quint32, 12> extrusionRates;
    std::array<quint32, 8> toolHeads;

    static Tables now()
    {
        Tables t;
        std::copy(clSegType, clSegType + 16, t.segTypes.begin());
        std::copy(clFeedRate, clFeedRate + 12, t.feedRates.begin());
        std::copy(clExtrusionRate, clExtrusionRate + 12, t.extrusionRates.begin());
        std::copy(clToolHead, clToolHead + 8, t.toolHeads.begin());
        return t;
    }
    bool operator==(const Tables& o) const
    {
        return segTypes == o.segTypes && feedRates == o.feedRates && extrusionRates == o.extrusionRates
            && toolHeads == o.toolHeads;
    }
};

// The colours are globals that outlive a dialog, so each test starts with cleared settings and
// with a marker colour in the segment and tool head tables. A value left by an earlier test then
// cannot pass for a fresh one. Tests that need a stored setting must write it before they create
// FrmOptions.
class ColorTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearOptionStores();
        // Only the first 15 entries have a row; entry 15 keeps its 0, which the defaults test
        // checks.
        std::fill(clSegType, clSegType + 15, 0x12345678u);
        std::fill(clToolHead, clToolHead + 8, 0x12345678u);
    }
    void TearDown() override { clearOptionStores(); }
    // Finds the button by its object name and clicks it like a user, so its signal connection is
    // tested too.
    static void click(FrmOptions& o, const char* button)
    {
        QTest::mouseClick(o.findChild<QPushButton*>(button), Qt::LeftButton);
    }
};

TEST_F(ColorTables, LoadDefaultsGivesTheBuiltInColours)
{
    FrmOptions o;
    // Overwritten after the dialog is built, so the colours checked below can only come from the
    // button.
    std::fill(clSegType, clSegType + 15, 1u);
    std::fill(clToolHead, clToolHead + 8, 1u);
    click(o, "bSegTypeColorsDefaults");
    EXPECT_EQ(clSegType[0], 0xff999999u); // row 0 is SegType 0, "Unknown"
    EXPECT_EQ(clSegType[1], 0x00505050u); // six digits: alpha 0
    EXPECT_EQ(clSegType[2], 0xffffffffu);
    EXPECT_EQ(clSegType[14], 0x00ffff00u);
    EXPECT_EQ(clSegType[15], 0u);
    EXPECT_EQ(clToolHead[0], 0xff00aa00u);
    EXPECT_EQ(clToolHead[7], 0xff7b7b7au);
    EXPECT_EQ(clExtrusionRate[0], 0xff000003u);
    EXPECT_EQ(clExtrusionRate[10], 0xfffe2401u);
    EXPECT_EQ(clFeedRate[10], 0xff8c1400u);
    // There are eleven steps, 0 to 10; the twelfth entry stays 0.
    EXPECT_EQ(clFeedRate[11], 0u);
}

TEST_F(ColorTables, StartUpFillsTheEditsAndKeepsTheEntriesApart)
{
    FrmOptions o;
    // The segment edits hold the colours they stand for: lower case, at least six digits.
    EXPECT_EQ(o.findChild<QLineEdit*>("eSegTypeColor_Grayed")->text(), "505050");
    // A colour with an alpha part shows all eight digits, one with alpha 0 only six.
    EXPECT_EQ(o.findChild<QLineEdit*>("eSegTypeColor_Unknown")->text(), "ff999999");
    EXPECT_EQ(o.findChild<QLabel*>("lSegTypeColor_Grayed")->text(), "Grayed");
    EXPECT_EQ(o.findChild<QLabel*>("lFeedRateColor_9")->text(), "103");
    EXPECT_EQ(o.findChild<QLabel*>("lExtrusionRateColor_10")->text(), "0.10");
    // Tool head labels go by the lFeedRateColor_ name as well, so the number and not the prefix
    // tells them apart.
    EXPECT_EQ(o.findChild<QLabel*>("lFeedRateColor_22")->text(), "T0");
    EXPECT_EQ(clSegType[1], 0x00505050u);
    EXPECT_EQ(clToolHead[1], 0xffaa007fu);
    // The tables count the highest step on top: entry 0 is the table's last row.
    EXPECT_EQ(clExtrusionRate[0], 0xff000003u);
    EXPECT_EQ(o.toolHeadColorEditTable()->getRowCount(), 8);
}

TEST_F(ColorTables, TheClipboardRoundTripChangesNoTable)
{
    FrmOptions o;
    const Tables before = Tables::now();
    click(o, "bSegTypeColorsExport");
    const QString text = QApplication::clipboard()->text();
    const QJsonObject exported = QJsonDocument::fromJson(text.toUtf8()).object();
    // One member for each table row, 45 in all; the spare last entries of the segment and rate
    // arrays are not exported.
    EXPECT_EQ(exported.size(), 15 + 11 + 11 + 8) << text.toStdString();
    EXPECT_EQ(exported.value("eExtrusionRateColor_0").toString(), "ff000003");
    EXPECT_EQ(exported.value("eExtrusionRateColor_10").toString(), "fffe2401");
    EXPECT_EQ(exported.value("eSegTypeColor_Grayed").toString(), "505050");
    EXPECT_EQ(exported.value("eToolHeadColor_7").toString(), "ff7b7b7a");
    // Checked on the raw text because QJsonObject sorts its keys, so the order of the export is
    // lost once it is parsed.
    EXPECT_TRUE(text.startsWith("{\n  \"eSegTypeColor_Unknown\": \"ff999999\",\n"));
    EXPECT_TRUE(text.endsWith("  \"eToolHeadColor_7\": \"ff7b7b7a\"\n}"));

    click(o, "bSegTypeColorsImport");
    EXPECT_TRUE(Tables::now() == before);

    // A changed text arrives in every table, each entry by its own number.
    QJsonObject changed = exported;
    // Written back through QJsonObject the members come sorted by key, extrusion rates first and
    // _10 ahead of _2, so the import has to go by name and not by position.
    changed["eSegTypeColor_Travel"] = "ff010203";
    changed["eExtrusionRateColor_0"] = "ff000001";
    changed["eToolHeadColor_3"] = "ff0000ff";
    QApplication::clipboard()->setText(QJsonDocument(changed).toJson());
    click(o, "bSegTypeColorsImport");
    EXPECT_EQ(clSegType[14], 0xff010203u);
    EXPECT_EQ(clExtrusionRate[0], 0xff000001u);
    // The neighbouring step keeps its colour, so a change in one row does not shift the others.
    EXPECT_EQ(clExtrusionRate[1], before.extrusionRates[1]);
    EXPECT_EQ(clToolHead[3], 0xff0000ffu);
}

struct BadClipboardCase
{
    const char* name;
    const char* text;
};

// ColorTables is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadClipboard : public ColorTables, public ::testing::WithParamInterface<BadClipboardCase>
{
};

TEST_P(BadClipboard, ChangesNothing)
{
    FrmOptions o;
    // Taken after the dialog is built, since building it fills the tables as well.
    const Tables before = Tables::now();
    QApplication::clipboard()->setText(GetParam().text);
    click(o, "bSegTypeColorsImport");
    EXPECT_TRUE(Tables::now() == before);
}

// The array is valid JSON but not an object, and the truncated text names a real member, so
// neither may be applied in part.
const BadClipboardCase kBadClipboards[] = {
    {"Empty", ""},
    {"PlainText", "red, green and blue"},
    {"Array", "[\"eSegTypeColor_Grayed\", \"ff0000\"]"},
    {"Truncated", "{\"eSegTypeColor_Grayed\": \"ff00"},
    // members of no table, and rows no table has
    {"OtherMembers", "{\"colour\": \"ff0000\", \"eSegTypeColor_Nothing\": \"ff0000\"}"},
};
INSTANTIATE_TEST_SUITE_P(
    Table, BadClipboard, ::testing::ValuesIn(kBadClipboards), [](const auto& i) { return caseName(i.param.name); });

struct RateLabelCase
{
    const char* name;
    int index;
    bool logarithmic;
    float min, max;
    int decimals;
    const char* text;
};

class RateLabel : public ::testing::TestWithParam<RateLabelCase>
{
};

TEST_P(RateLabel, Reads)
{
    const RateLabelCase& c = GetParam();
    // The step count is fixed at 11, so index 10 stands exactly at max.
    EXPECT_EQ(rateLabel(c.index, c.logarithmic, c.min, c.max, 11, c.decimals), c.text);
}

// Logarithmic steps follow min * (max / min)^(index / 10): index 9 gives 3.33 * 45^0.9, about
// 102.5, shown as 103, where even steps would give 135. Linear index 3 gives 0.1 * 3 / 10 = 0.03.
const RateLabelCase kRateLabels[] = {
    {"FeedFirst", 0, true, 10.0f / 3.0f, 150, 0, "3"},
    {"FeedNinth", 9, true, 10.0f / 3.0f, 150, 0, "103"},
    {"FeedLast", 10, true, 10.0f / 3.0f, 150, 0, "150"},
    {"ExtrusionLast", 10, false, 0, 0.1f, 2, "0.10"},
    {"ExtrusionThird", 3, false, 0, 0.1f, 2, "0.03"},
};
INSTANTIATE_TEST_SUITE_P(
    Table, RateLabel, ::testing::ValuesIn(kRateLabels), [](const auto& i) { return caseName(i.param.name); });

TEST_F(ColorTables, PaletteStepsReadEvenColumnsOfRowsThreeAndFive)
{
    FrmOptions o;
    zv_heatPal.load();
    // The columns equal twice the rounded value of 3.1 * i, which keeps them even: step 5 gives
    // 15.5, rounded to 16, so column 32. That is why the gap before it is 8 instead of 6.
    const int columns[11] = {0, 6, 12, 18, 24, 32, 38, 44, 50, 56, 62};
    for (int row : {3, 5}) {
        quint32 values[11] = {};
        o.fillPaletteBuffer(row, values, 11, false);
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(values[i], zv_heatPal.colors[row][columns[i]]) << row << " " << i;
    }
    // Row 4 is not served: the call must leave the buffer as it was, which the filler 7 makes
    // visible.
    quint32 untouched[11];
    std::fill(untouched, untouched + 11, 7u);
    o.fillPaletteBuffer(4, untouched, 11, false);
    EXPECT_TRUE(std::all_of(untouched, untouched + 11, [](quint32 v) { return v == 7u; }));
}

TEST_F(ColorTables, RateTablesWithoutRowsKeepTheHeatPalette)
{
    // Stored before the dialog exists, because the dialog reads its tables from the settings while
    // it is built.
    theSettings.setValue("FeedRateColors", "Name;Color\n"); // a stored table without rows
    FrmOptions o;
    ASSERT_EQ(o.findChild<ZVPresetWidget*>("grFeedRateColors")->presetTable->getRowCount(), 0);
    quint32 palette[11] = {};
    o.fillPaletteBuffer(3, palette, 11, false);
    // With no rows to copy from, the feed rate colours stay those of palette row 3. The extrusion
    // table was not stored, so it has its default rows and overrides its palette.
    EXPECT_TRUE(std::equal(palette, palette + 11, clFeedRate));
    EXPECT_EQ(clExtrusionRate[0], 0xff000003u) << "a table with rows still replaces the palette";
}

} // namespace
