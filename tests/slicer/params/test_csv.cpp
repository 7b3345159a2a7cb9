/*
 * Checks the raft table from text to cells and back. Parsing splits the text into columns and
 * rows, the typed reads return a cell or the caller's default, and toString turns the table into
 * text again. The tables come from short literals or from the default RaftConfig, and columns are
 * looked up by name without regard to case. raftHeight gives a total that must come out the same
 * after a round trip.
 */
#include "slicer/params/CSV.h"
#include "slicer/params/SlicerParams.h"

#include <gtest/gtest.h>

namespace {

// Sum of the layer heights of the rows a raft is built from (types 0 to 3).
float raftHeight(const CSV& t)
{
    float h = 0;
    for (int r = 0; r < t.rowCount(); ++r) {
        // A row whose type is missing or unreadable reads as 0 and so still counts as a raft row.
        const int type = t.cellInt(r, "Type", 0);
        if (type >= 0 && type <= 3)
            h += t.cellFloat(r, "LayerHeight", 0);
    }
    return h;
}

} // namespace

TEST(RaftTableText, DefaultTable)
{
    const CSV t(QString::fromUtf8(SlicerParams().RaftConfig), ";");
    EXPECT_EQ(t.columns, QStringList({"Type", "LayerHeight", "FillDensity", "Angle", "ExtrusionAdjust", "RaftSpeed"}));
    ASSERT_EQ(t.rowCount(), 5);
    // Four layers of 0.3 and one of 0.2, each of type 1, add up to 1.4.
    EXPECT_NEAR(raftHeight(t), 1.4f, 1e-6);
    EXPECT_EQ(t.cellFloat(0, "raftspeed", 0), 10.0f);
    EXPECT_EQ(t.cellFloat(1, "FillDensity", 0), 0.3f);
    EXPECT_EQ(t.cellInt(4, "Angle", -1), 90);
    EXPECT_EQ(t.cellStr(0, "FillDensity", "?"), "0.10");
}

TEST(RaftTableText, BlankLinesTrimmingAndShortRows)
{
    // The header is the first line that is not blank, here the third. The row starting with 2 has
    // two parts for three columns, so it is filled up with an empty cell.
    const CSV t("\n  \nType ; LayerHeight;Angle\r\n\t\n 2 ;  0.3  \r\n\n 1;0.2;45\n   \n", ";");
    EXPECT_EQ(t.columns, QStringList({"Type", "LayerHeight", "Angle"}));
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.cellInt(0, "type", 0), 2);
    EXPECT_EQ(t.cellFloat(0, "LAYERHEIGHT", 0), 0.3f);
    EXPECT_EQ(t.cellStr(0, "Angle", "?"), ""); // missing part: empty cell
    EXPECT_EQ(t.cellInt(0, "Angle", 7), 7);
    EXPECT_EQ(t.cellInt(1, "Angle", 7), 45);
    for (const auto& row : t.rows)
        EXPECT_EQ(row.size(), 3);

    // Parts beyond the last column are dropped, here 3 and 4.
    const CSV extra("A;B\n1;2;3;4\n", ";");
    EXPECT_EQ(extra.rows[0], QVector<QString>({"1", "2"}));

    const CSV blank(" \n\n\t\n", ";");
    EXPECT_TRUE(blank.columns.isEmpty());
    EXPECT_EQ(blank.rowCount(), 0);
    EXPECT_EQ(blank.cellFloat(0, "LayerHeight", 0.5f), 0.5f);
}

struct CellCase
{
    const char* cell;
    int asInt; // default 11
    float asFloat; // default 0.5
    bool asBool; // default true
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << '"' << c.cell << '"'; }

class RaftTableCells : public ::testing::TestWithParam<CellCase>
{
};

TEST_P(RaftTableCells, TypedReads)
{
    const CellCase& c = GetParam();
    // An empty cell makes the second line blank, so the table has no row at all and the reads must
    // still give the defaults.
    const CSV t(QString("V\n") + c.cell + "\n", ";");
    EXPECT_EQ(t.cellInt(0, "V", 11), c.asInt) << c.cell;
    EXPECT_EQ(t.cellFloat(0, "V", 0.5f), c.asFloat) << c.cell;
    EXPECT_EQ(t.cellBool(0, "V", true), c.asBool) << c.cell;
}

INSTANTIATE_TEST_SUITE_P(Cases, RaftTableCells,
    ::testing::Values(CellCase {"90", 90, 90.0f, true}, CellCase {"90.0", 11, 90.0f, true}, // not an integer
        CellCase {" 0.3  ", 11, 0.3f, true}, CellCase {"0", 0, 0.0f, false}, CellCase {"-2", -2, -2.0f, true},
        CellCase {"", 11, 0.5f, true}, CellCase {"abc", 11, 0.5f, true}, CellCase {"0,5", 11, 0.5f, true},
        CellCase {"1e3", 11, 1000.0f, true}, CellCase {"nan", 11, 0.5f, true}, CellCase {"inf", 11, 0.5f, true}));

TEST(RaftTableText, OutOfRangeAndUnknownColumns)
{
    // "A" and "a" are equal to the lookup, so the cell holding 3 can't be reached by name.
    CSV t("A;B;a\n1;2;3\n", ";");
    EXPECT_EQ(t.cellStr(-1, "A", "d"), "d");
    EXPECT_EQ(t.cellStr(1, "A", "d"), "d");
    EXPECT_EQ(t.cellStr(0, "C", "d"), "d");
    EXPECT_EQ(t.cellStr(0, "a", "d"), "1"); // the first of equal names wins
    t.setCellStr(0, "a", "9");
    // Writing to a row or column that does not exist changes nothing and adds nothing.
    t.setCellStr(5, "A", "x");
    t.setCellStr(0, "Z", "x");
    EXPECT_EQ(t.rows[0], QVector<QString>({"9", "2", "3"}));
}

TEST(RaftTableText, ToStringEndsEveryLineWithTheSeparator)
{
    const CSV t(QString::fromUtf8(SlicerParams().RaftConfig), ";");
    const QString text = t.toString(";");
    EXPECT_TRUE(
        text.startsWith("Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed;\n1;0.3;0.10;90;1;10.0;\n"));
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    for (const QString& line : lines)
        EXPECT_TRUE(line.endsWith(';')) << line.toStdString();

    // Read back, the trailing separator adds an empty-named column; reads by name are unaffected.
    const CSV again(text, ";");
    EXPECT_EQ(again.columns.size(), 7);
    EXPECT_EQ(again.columns.last(), "");
    EXPECT_EQ(again.rowCount(), 5);
    EXPECT_EQ(raftHeight(again), raftHeight(t));
    // Each trip through text adds one more empty-named column: 6, then 7, then 8.
    EXPECT_EQ(CSV(again.toString(";"), ";").columns.size(), 8);
}
