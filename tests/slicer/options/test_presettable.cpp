// The typed preset table: its text and JSON forms, cell access, binding to a colour array, row editing,
// and the cell editors driven as a user drives them.

#include "optionstest.h"
#include "tests/slicer/render/glharness.h"
#include "tests/testutil.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// This is the raft table's header as toCSV writes it. It ends in a line feed, so row texts can be
// appended to it directly, and on its own it is the expected text of an emptied table.
const char kRaftHeader[] = "Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed\n";

struct CsvCase
{
    const char* name;
    const char* before; // rows already in the table (text form), or null
    const char* text; // given to fromCSV
    const char* expected; // toCSV afterwards
};

// Each case checks a load and the text written afterwards in one go, so the expected text shows
// the parsing, the defaults filled in and the number format together.
class RaftTableText : public ::testing::TestWithParam<CsvCase>
{
};

TEST_P(RaftTableText, ReadsAndWritesBack)
{
    // The old rows go in through fromCSV too. A case with "before" therefore makes two loads on
    // one table and shows whether the second replaces the rows or leaves them.
    std::unique_ptr<ZVPresetTable> t(makeRaftTable());
    if (GetParam().before)
        t->fromCSV(QString(kRaftHeader) + GetParam().before);
    t->fromCSV(GetParam().text);
    EXPECT_EQ(t->toCSV().toStdString(), GetParam().expected);
    // The cells themselves hold blanks, as in "0.200  mm", so the text form has to strip them
    // together with the units.
    EXPECT_FALSE(t->toCSV().contains(' '));
}

// In "CellTooManySkipped" the header names two columns, so "1;30;7" is dropped for its third cell.
// "3;60" becomes row 0, the empty line gives no row, and "2;90" becomes row 1. Columns the text
// doesn't name take 0.3, 1, 1 and 30. A given height of 0.2 comes back with three decimals as
// 0.200, while a missing one comes back as plain 0.3.
const CsvCase kCsvCases[] = {
    // the raft line of the slicing dialog: percentages as fractions, the float with its decimals
    {"RaftLine", nullptr, "Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed\n2;0.2;0.5;0;1;40",
        "Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed\n2;0.200;0.5;0;1;40\n"},
    // a single line is no table text: the rows stay
    {"OneLineKeepsRows", "1;0.1;0.2;45;1;20\n", "Type;LayerHeight",
        "Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed\n1;0.100;0.2;45;1;20\n"},
    // a header and a line feed empty the table
    {"HeaderOnlyEmpties", "1;0.1;0.2;45;1;20\n", "Type;LayerHeight\n", kRaftHeader},
    // a line with one cell too many is dropped and leaves no gap
    {"CellTooManySkipped", nullptr, "Type;Angle\n1;30;7\n3;60\n\n2;90\n",
        "Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed\n3;0.3;1;60;1;30\n2;0.3;1;90;1;30\n"},
    // blanks around names and cells, unknown columns ignored, missing and empty cells take defaults
    {"BlanksUnknownAndEmpty", nullptr, " Angle ; Foo ; Type ; RaftSpeed\n 15 ; x ; 1 ; \n",
        "Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed\n1;0.3;1;15;1;30\n"},
    // numbers that do not parse are 0; a combo text that is no item is -1
    {"Unparsable", nullptr, "Type;LayerHeight;FillDensity\nbig;abc;nan\n",
        "Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed\n-1;0.000;0;0;1;30\n"},
    // carriage returns of a text written elsewhere do not stick to the cells
    {"CrLf", nullptr, "Type;Angle\r\n2;45\r\n",
        "Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed\n2;0.3;1;45;1;30\n"},
    // the percentage keeps its value through the fraction
    {"OddPercent", nullptr, "FillDensity;ExtrusionAdjust\n0.07;3.33\n",
        "Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed\n0;0.3;0.07;0;3.33;30\n"},
};

// GoogleTest needs test names that are unique and made of letters, digits and underscores, so the
// suffix is built from the case's name rather than from its index.
INSTANTIATE_TEST_SUITE_P(Cases, RaftTableText, ::testing::ValuesIn(kCsvCases),
    [](const ::testing::TestParamInfo<CsvCase>& info) { return caseName(info.param.name); });

// The same row is read in two forms: the item text with its unit, and getValue, which gives the
// plain form that the table text uses.
TEST(RaftTable, CellsCarryTheirUnits)
{
    std::unique_ptr<ZVPresetTable> t(makeRaftTable());
    t->fromCSV(QString(kRaftHeader) + "2;0.2;0.5;0;1;40\n");
    ASSERT_EQ(t->getRowCount(), 1);
    // The comparison is letter by letter. A unit such as " mm" brings its own blank and gets
    // another before it, which makes two, while "%" has none and ends up with one. The blanks
    // behind the combo text belong to the item.
    const QStringList expected = {"squre grid        ", "0.200  mm", "50 %", "0  deg", "100 %", "40  mm/sec"};
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(t->itemModel()->item(0, c)->text(), expected[c]) << c;
    // The cell "50 %" reads as the fraction 0.5 and the combo cell as its index 2. An unknown
    // column or a row past the end gives an invalid QVariant, which callers can tell from an empty
    // cell.
    EXPECT_EQ(t->getValue("FillDensity", 0).toString(), "0.5");
    EXPECT_EQ(t->getValue("Type", 0).toString(), "2");
    EXPECT_FALSE(t->getValue("Nope", 0).isValid());
    EXPECT_FALSE(t->getValue("Type", 5).isValid());
}

TEST(ColorTable, ShortColoursArePaddedAndNamesLoseTheirBlanksInTheText)
{
    std::unique_ptr<ZVPresetTable> t(makeColorTable());
    // Header names are trimmed, so " Color" still finds its column. "#ff" is filled with zeros on
    // the left to six digits, and eight digits stay eight but turn to lower case.
    t->fromCSV("Name ; Color\nFirst step;#ff\nSecond;#FFFF00FF\n");
    EXPECT_EQ(t->getValueOf(0, "Color"), "#0000ff");
    EXPECT_EQ(t->getValueOf(0, "Name"), "First step");
    // Blanks inside a name are lost here: "First step" is written as "Firststep". A name that has
    // to survive whole needs the JSON form.
    EXPECT_EQ(t->toCSV(), "Name;Color\nFirststep;#0000ff\nSecond;#ffff00ff\n");
    // Given a text instead of a row number, getValueOf looks the row up by its name, and an
    // unknown name gives an empty text.
    EXPECT_EQ(t->getValueOf("Second", "Color"), "#ffff00ff");
    EXPECT_EQ(t->getValueOf("Third", "Color"), "");
    // "Second" is row 1. The search succeeds with 0 as the last argument and finds nothing with 2,
    // which is one past the last row.
    EXPECT_EQ(t->findRowByColumnValue("Name", "Second", 0).value("Color").toString(), "#ffff00ff");
    EXPECT_TRUE(t->findRowByColumnValue("Name", "Second", 2).isEmpty());
}

// The shown texts are compared rather than the numbers, so lost decimals, units or combo names
// would all be noticed.
TEST(PresetTableJson, RoundTripKeepsEveryCell)
{
    std::unique_ptr<ZVPresetTable> a(makeRaftTable());
    a->fromCSV(QString(kRaftHeader) + "2;0.2;0.5;0;1;40\n1;0.25;0.33;45;1.2;25\n0;0.3;1;90;0.8;30\n");
    std::unique_ptr<ZVPresetTable> b(makeRaftTable());
    b->fromJSON(a->toJSON());
    // This has to be a fatal check, because item() returns null for a row that does not exist and
    // the loop below dereferences it.
    ASSERT_EQ(b->getRowCount(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(b->itemModel()->item(r, c)->text(), a->itemModel()->item(r, c)->text()) << r << "," << c;

    // The blank in "A b" survives in JSON, unlike in the table text.
    std::unique_ptr<ZVPresetTable> colours(makeColorTable());
    colours->fromCSV("Name;Color\nA b;#ff\n");
    std::unique_ptr<ZVPresetTable> back(makeColorTable());
    back->fromJSON(colours->toJSON());
    EXPECT_EQ(back->getValueOf(0, "Name"), "A b");
    EXPECT_EQ(back->getValueOf(0, "Color"), "#0000ff");
}

struct JsonCase
{
    const char* name;
    const char* text;
    int rows;
};

class PresetTableJsonInput : public ::testing::TestWithParam<JsonCase>
{
};

TEST_P(PresetTableJsonInput, GivesBoundedRowsOfDefaults)
{
    std::unique_ptr<ZVPresetTable> t(makeRaftTable());
    // The table first gets a row with height 0.2. If that row survived the JSON load, it would
    // read "0.200  mm" and not the default "0.300  mm" expected below.
    t->fromCSV(QString(kRaftHeader) + "2;0.2;0.5;0;1;40\n");
    t->fromJSON(GetParam().text);
    ASSERT_EQ(t->getRowCount(), GetParam().rows);
    if (GetParam().rows > 0)
        EXPECT_EQ(t->getValueOf(0, "LayerHeight"), "0.300  mm"); // the default, not an old cell
}

// In "HugeRowCount" the object has two top-level members, "fileInfo" and "0", and two rows come
// out instead of 1e12, so a damaged count cannot exhaust memory. In "NoFileInfo" a row is present
// but without a count it is not read.
const JsonCase kJsonCases[] = {
    // text that does not parse empties the table
    {"NotJson", "{\"fileInfo\": ", 0},
    // no row count
    {"NoFileInfo", "{\"0\": {\"Type\": \"lines\"}}", 0},
    // a row count far beyond the rows given makes no more rows than the text could hold
    {"HugeRowCount", "{\"fileInfo\": {\"rows\": 1e12}, \"0\": {}}", 2},
    {"NegativeRowCount", "{\"fileInfo\": {\"rows\": -5}}", 0},
    // a missing row and wrong member types take the defaults
    {"WrongTypes", "{\"fileInfo\": {\"rows\": 1}, \"0\": {\"LayerHeight\": 7, \"Type\": []}}", 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, PresetTableJsonInput, ::testing::ValuesIn(kJsonCases),
    [](const ::testing::TestParamInfo<JsonCase>& info) { return caseName(info.param.name); });

// With a count of -12 and eleven rows, row r belongs to array element 10 - r. The test follows
// that mapping from table to array, through an edit, and from an element index back to its row.
TEST(PresetTableBinding, ReverseCountMapsRowsToElementsBothWays)
{
    // The table writes through this pointer, so the array is declared first and outlives the
    // table.
    unsigned int array[12] = {};
    array[11] = 0x12345678u;
    std::unique_ptr<ZVPresetTable> t(makeColorTable());
    QString text = "Name;Color\n";
    // The row number is written with decimal digits into a hexadecimal colour. Row 10 gives
    // "#ff000010", which is why element 0 is expected to be 0xff000010 and not 0xff00000a.
    for (int i = 0; i < 11; ++i)
        text += QString("s%1;#ff0000%2\n").arg(i).arg(i, 2, 10, QChar('0'));
    t->fromCSV(text);
    t->bindUintArray(array, -12, "Color");
    t->updateBindBuffer();
    EXPECT_EQ(array[10], 0xff000000u);
    EXPECT_EQ(array[0], 0xff000010u);
    EXPECT_EQ(array[11], 0x12345678u) << "the twelfth slot is not the table's";

    DialogAnswers answers;
    // The queued colour answers the dialog that editing the colour cell opens. QColor's alpha
    // defaults to 255, hence the leading ff in "#ff112233".
    answers.colors << QColor(0x11, 0x22, 0x33);
    QSignalSpy changed(t.get(), &ZVPresetTable::dataChanged);
    t->edit(t->itemModel()->index(0, 1));
    EXPECT_EQ(t->getValueOf(0, "Color"), "#ff112233");
    EXPECT_EQ(array[10], 0xff112233u) << "row 0 feeds element 10";
    EXPECT_EQ(changed.count(), 1);

    // The number passed to setValue is an array element, not a row. With the reverse binding,
    // element 10 is row 0.
    t->setValue(0xff445566u, "Color", 10);
    EXPECT_EQ(t->getValueOf(0, "Color"), "#ff445566") << "element 10 is row 0";
    // An element beyond the table and an unknown column are both ignored, and neither adds a row.
    t->setValue("#abc", "Color", 99);
    t->setValue("#abc", "Nope", 1);
    EXPECT_EQ(t->getRowCount(), 11);
}

TEST(PresetTableBinding, ForwardCountWritesOnlyItsElements)
{
    unsigned int array[16];
    // The 7 marks elements that were not written. Fifteen rows are bound to sixteen elements, so
    // the last one must still hold it.
    std::fill(std::begin(array), std::end(array), 7u);
    std::unique_ptr<ZVPresetTable> t(makeColorTable());
    QString text = "Name;Color\n";
    // The colour is i + 1 in hexadecimal. Row 9 gives "#a", padded to "#00000a", which arrives in
    // the array as 10 with no alpha bits.
    for (int i = 0; i < 15; ++i)
        text += QString("s%1;#%2\n").arg(i).arg(i + 1, 0, 16);
    t->fromCSV(text);
    t->bindUintArray(array, 16, "Color");
    t->updateBindBuffer();
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(array[i], unsigned(i + 1)) << i;
    EXPECT_EQ(array[15], 7u);

    // a bound column that is the first column or no colour column writes nothing
    std::fill(std::begin(array), std::end(array), 7u);
    // The new binding replaces the one to "Color". Were the old one still active, element 0 would
    // become 1 again.
    t->bindUintArray(array, 16, "Name");
    t->updateBindBuffer();
    EXPECT_EQ(array[0], 7u);
}

TEST(PresetTableRows, InsertAppendAndDeleteFollowTheSelection)
{
    std::unique_ptr<ZVPresetTable> t(makeColorTable());
    t->onInsertRowAfter();
    EXPECT_EQ(t->getRowCount(), 0) << "nothing goes after the rows of an empty table";
    t->fromCSV("Name;Color\na;#1\nb;#2\nc;#3\n");
    // With nothing selected, the row inserted after lands at index 1, so row 0 serves as the
    // reference row.
    t->selectionModel()->clear();
    t->onInsertRowAfter();
    ASSERT_EQ(t->getRowCount(), 4);
    EXPECT_EQ(t->getValueOf(1, "Name"), "Step");
    EXPECT_EQ(t->getValueOf(1, "Color"), "#ffff00ff");
    t->onInsertRowBefore();
    EXPECT_EQ(t->getValueOf(0, "Name"), "Step");
    t->onNewRow();
    ASSERT_EQ(t->getRowCount(), 6);

    // rows 4, 1 and 4 selected: row 4 goes, then row 1
    for (int r = 0; r < 6; ++r)
        t->itemModel()->item(r, 0)->setText(QString::number(r));
    auto* s = t->selectionModel();
    s->clear();
    s->select(t->itemModel()->index(4, 0), QItemSelectionModel::Select);
    s->select(t->itemModel()->index(1, 1), QItemSelectionModel::Select);
    s->select(t->itemModel()->index(4, 1), QItemSelectionModel::Select);
    // Deletion runs from the highest row down, since removing row 1 first would move row 4 to
    // index 3. Row 4 is selected through two cells but must go only once. Rows 0, 2, 3 and 5
    // remain, so index 1 holds "2" and index 3 holds "5".
    t->onDeleteRow();
    ASSERT_EQ(t->getRowCount(), 4);
    EXPECT_EQ(t->getValueOf(1, "Name"), "2");
    EXPECT_EQ(t->getValueOf(3, "Name"), "5");
}

TEST(PresetTableHeader, LabelsAreSplitAndCollectedOnce)
{
    // The list is static and shared by all tables, so it is emptied before the test and again at
    // its end.
    ZVPresetTable::toTranslate.clear();
    // The label breaks before the inner capital with a line feed, while the list receives the same
    // words with a blank. The repeated call must not add a second entry.
    EXPECT_EQ(ZVPresetTable::beautifyText("ExtrusionAdjust"), "Extrusion\nAdjust");
    EXPECT_EQ(ZVPresetTable::beautifyText("ExtrusionAdjust"), "Extrusion\nAdjust");
    EXPECT_EQ(ZVPresetTable::beautifyText("Color"), "Color");
    EXPECT_EQ(ZVPresetTable::toTranslate, QStringList({"Extrusion Adjust", "Color"}));

    ZVPresetTable::storeToTranslate();
    const QByteArray written = fileRead(devPath("c:/Zyvane_dx/toTranslate.list"));
    // Entries end in a carriage return alone, without a line feed.
    EXPECT_EQ(written,
        "QT_TRANSLATE_NOOP(\"QObject\", \"Extrusion Adjust\");\r"
        "QT_TRANSLATE_NOOP(\"QObject\", \"Color\");\r");
    EXPECT_TRUE(written.size() > 0 && !QFile::exists("../Zyvane_dx/toTranslate.list"));
    ZVPresetTable::toTranslate.clear();
}

// A table's header labels join the developer list only when the table shows them under English: its own
// language when its owner gave one, else the stored choice.
struct LabelLanguageCase
{
    const char* name;
    const char* own; // the table's languageHook; null: unset
    const char* stored; // the form-state "Language"
    bool collected;
};
// GoogleTest finds this overload through the parameter's namespace and uses it to show the case by
// name in failure messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const LabelLanguageCase& c, std::ostream* os) { *os << c.name; }

class LabelLanguage : public ::testing::TestWithParam<LabelLanguageCase>
{
protected:
    // The stored language and the collected labels outlive the test, so they are reset here, which
    // also happens when a check has failed.
    void TearDown() override
    {
        ini.access()->remove("Language");
        ZVPresetTable::toTranslate.clear();
    }
};

TEST_P(LabelLanguage, DecidesWhetherTheLabelsAreCollected)
{
    const LabelLanguageCase& c = GetParam();
    iniWrite("Language", QString(c.stored));
    ZVPresetTable::toTranslate.clear();
    // This second table carries a hook of its own that says "tr". If the hook were shared between
    // tables, the English cases would collect nothing.
    ZVPresetTable other; // another table's language is not this one's
    other.languageHook = [] { return QString("tr"); };
    ZVPresetTable t;
    if (c.own)
        t.languageHook = [own = QString(c.own)] { return own; };
    t.AddField(new ZVItemDelegate(&t, true, ZVItemDelegate::dtFloat, "LayerHeight", 0.3));
    // The header is finished only after the field has been added, and by then the language choice
    // must be in place, because this step decides whether the label is collected.
    t.FinalizeHeader(20, true);
    EXPECT_EQ(t.itemModel()->headerData(0, Qt::Horizontal).toString(), "Layer\nHeight");
    EXPECT_EQ(ZVPresetTable::toTranslate, c.collected ? QStringList {"Layer Height"} : QStringList());
}

// The table's own language wins over the stored one in both directions, and the stored one counts
// only when no hook is set.
const LabelLanguageCase kLabelLanguages[] = {
    {"UnsetStoredEnglish", nullptr, "en", true},
    {"UnsetStoredGerman", nullptr, "de", false},
    {"OwnEnglishStoredGerman", "en", "de", true}, // the run's language, another picked for the next start
    {"OwnGermanStoredEnglish", "de", "en", false},
};
INSTANTIATE_TEST_SUITE_P(
    Table, LabelLanguage, ::testing::ValuesIn(kLabelLanguages), [](const auto& i) { return caseName(i.param.name); });

// ---- Editors ----

class RaftEditors : public ::testing::Test
{
protected:
    // The table has to be really on screen, since editorAt accepts visible widgets only. A failed
    // assertion here keeps the test body from running.
    void SetUp() override
    {
        table.reset(makeRaftTable());
        table->resize(700, 200);
        table->fromCSV(QString(kRaftHeader) + "2;0.2;0.5;0;1;40\n1;0.3;1;45;1;30\n");
        table->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
    }
    // The result is null when no editor is open at the cell, because an invalid QVariant converts
    // to a null pointer. Callers ask for a QWidget and cast it to the type they expect.
    template <class W> W* openEditor(int row, const char* column)
    {
        const QModelIndex index = table->itemModel()->index(row, table->getColumnIndex(column));
        table->setCurrentIndex(index);
        table->edit(index);
        return editorAt(index).template value<W*>();
    }
    // Editors carry their cell in the "index" property, and that is how one is matched to a cell.
    // A closed editor can remain a child of the viewport until its deferred deletion runs, so
    // hidden widgets are skipped.
    QVariant editorAt(const QModelIndex& index)
    {
        for (QWidget* w : table->viewport()->findChildren<QWidget*>())
            if (w->isVisible() && w->property("index").value<QPersistentModelIndex>() == index)
                return QVariant::fromValue(w);
        return QVariant();
    }
    QString cell(int row, const char* column) { return table->getValueOf(row, column); }
    std::unique_ptr<ZVPresetTable> table;
};

TEST_F(RaftEditors, EachStepReachesTheCellWhileTheEditorIsOpen)
{
    QSignalSpy changed(table.get(), &ZVPresetTable::dataChanged);
    auto* spin = qobject_cast<QDoubleSpinBox*>(openEditor<QWidget>(0, "LayerHeight"));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->objectName().left(2), "sf");
    EXPECT_EQ(spin->property("dataType").toString(), "float");
    EXPECT_TRUE(table->property("editing").toBool());
    // One key press steps by 0.01, and the cell changes without the editor being closed. The cell
    // takes "0.21" as it is, without padding it to three decimals.
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(cell(0, "LayerHeight"), "0.21  mm");
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(cell(0, "LayerHeight"), "0.22  mm");
    EXPECT_GE(changed.count(), 2);

    auto* percent = qobject_cast<QSpinBox*>(openEditor<QWidget>(1, "FillDensity"));
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->property("dataType").toString(), "percent");
    // The percent editor steps by 10, so 100 becomes 90, which the text form below writes as 0.9.
    QTest::keyClick(percent, Qt::Key_Down);
    EXPECT_EQ(cell(1, "FillDensity"), "90 %");

    auto* combo = qobject_cast<QComboBox*>(openEditor<QWidget>(1, "Type"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), 1);
    combo->setCurrentIndex(3);
    EXPECT_EQ(cell(1, "Type"), "triangle grid        ");
    // Index 0 of the split text is the header and index 1 is row 0, so index 2 is the edited row
    // 1.
    EXPECT_EQ(table->toCSV().split('\n')[2], "3;0.300;0.9;45;1;30");
}

// Return commits the cell and moves down one row in the same column. In the last row it closes the
// editor and the current cell stays where it is.
TEST_F(RaftEditors, ReturnOpensTheCellBelowAndNothingAfterTheLastRow)
{
    auto* angle = openEditor<QWidget>(0, "Angle");
    ASSERT_NE(angle, nullptr);
    QTest::keyClick(angle, Qt::Key_Return);
    const QModelIndex below = table->itemModel()->index(1, table->getColumnIndex("Angle"));
    EXPECT_EQ(table->currentIndex(), below);
    QWidget* next = editorAt(below).value<QWidget*>();
    ASSERT_NE(next, nullptr) << "the editor of the cell below is open";
    QTest::keyClick(next, Qt::Key_Return);
    EXPECT_EQ(table->currentIndex(), below) << "nothing below the last row";
    // Closing the editor may be finished by queued events, so they are run before checking that
    // none is left.
    QCoreApplication::processEvents();
    EXPECT_FALSE(editorAt(below).isValid());
}

TEST(ColorEditor, CancelRewritesTheStartingColourAndReportsTheRow)
{
    std::unique_ptr<ZVPresetTable> t(makeColorTable());
    t->fromCSV("Name;Color\na;#ffff00ff\n");
    DialogAnswers answers; // no colour queued: the dialog is cancelled
    QSignalSpy changed(t.get(), &ZVPresetTable::dataChanged);
    // A cancelled dialog still writes the starting colour back and sends one dataChanged, so
    // listeners have to expect a signal without a new value.
    t->edit(t->itemModel()->index(0, 1));
    EXPECT_EQ(answers.colorTitles, QStringList {"Pick a color!"});
    EXPECT_EQ(t->getValueOf(0, "Color"), "#ffff00ff");
    EXPECT_EQ(changed.count(), 1);
}

TEST(ColorEditor, GrabbedColourCellShowsItsColour)
{
    std::unique_ptr<ZVPresetTable> t(makeColorTable());
    t->resize(300, 150);
    t->fromCSV("Name;Color\nred;#ffff0000\nblue;#ff\n");
    t->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.get()));
    const QImage shot = t->grab().toImage();
    saveScreen(shot);
    for (int row = 0; row < 2; ++row) {
        // visualRect counts from the viewport, but the grab covers the whole widget with its
        // headers, so the viewport's position is added. The image is in device pixels, hence the
        // scaling by the pixel ratio in the next step.
        const QRect r = t->visualRect(t->itemModel()->index(row, 1)).translated(t->viewport()->pos());
        const QColor seen = shot.pixelColor(r.center() * shot.devicePixelRatio());
        EXPECT_EQ(seen.rgb(), row == 0 ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) << row;
    }
}

// ---- Conversions of one column ----

struct FieldCase
{
    const char* name;
    ZVItemDelegate::ColumnType type;
    const char* unit;
    const char* value;
    // True asks for the plain form used in the table text, false for the form shown in the cell.
    bool plain;
    const char* expected;
};

class FieldText : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(FieldText, Converts)
{
    const FieldCase& c = GetParam();
    ZVItemDelegate d(nullptr, true, c.type, "X", 0, "0=Head 1|1=Head 2", c.unit);
    EXPECT_EQ(d.getFieldValueText(QString(c.value), c.plain).toStdString(), c.expected);
}

// For "PlainDeg" only the unit " deg" is cut from "45  deg", which leaves "45 " with one blank. In
// the combo cases a text that is no item gives -1, while a number outside the list, such as 7 with
// two items, is kept as it is.
const FieldCase kFieldCases[] = {
    // the shown form adds a blank before a unit that has its own
    {"ShownDeg", ZVItemDelegate::dtInt, " deg", "45", false, "45  deg"},
    {"PlainDeg", ZVItemDelegate::dtInt, " deg", "45  deg", true, "45 "},
    {"ShownPercent", ZVItemDelegate::dtPercent, "%", "10", false, "10 %"},
    {"PlainPercent", ZVItemDelegate::dtPercent, "%", "10 %", true, "0.1"},
    {"PlainPercentGarbage", ZVItemDelegate::dtPercent, "%", "lots", true, "0"},
    {"ColourShort", ZVItemDelegate::dtColor, "", "#ff", true, "#0000ff"},
    {"ColourBare", ZVItemDelegate::dtColor, "", "ff", false, "#0000ff"},
    {"ColourFull", ZVItemDelegate::dtColor, "", "#ffff00ff", false, "#ffff00ff"},
    {"ColourGarbage", ZVItemDelegate::dtColor, "", "#zz", true, "#000000"},
    {"ComboIndexShown", ZVItemDelegate::dtCombo, "", "1", false, "Head 2"},
    {"ComboTextPlain", ZVItemDelegate::dtCombo, "", "Head 2", true, "1"},
    {"ComboUnknown", ZVItemDelegate::dtCombo, "", "Head 9", false, "-1"},
    {"ComboOutOfRange", ZVItemDelegate::dtCombo, "", "7", false, "7"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FieldText, ::testing::ValuesIn(kFieldCases),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return caseName(info.param.name); });

TEST(FieldDefaults, CheckLabelComboItemsAndWidth)
{
    // The part before "|" is the column's name and the part behind it the label shown when the box
    // is checked. The default may be a bool or a text, and "false" gives an empty cell.
    ZVItemDelegate check(nullptr, true, ZVItemDelegate::dtCheck, "On|Enabled", true);
    std::unique_ptr<QStandardItem> item(check.getDefaultItem());
    EXPECT_EQ(item->text(), "   Enabled");
    ZVItemDelegate off(nullptr, true, ZVItemDelegate::dtCheck, "On|Enabled", "false");
    EXPECT_EQ(off.defaultCellText(), "");

    ZVItemDelegate head(nullptr, true, ZVItemDelegate::dtCombo, "Head", 1, "0=Head 1|1=Head 2");
    EXPECT_EQ(head.defaultCellText(), "Head 2");
    // An index within the list becomes its item text. Index 2 with two items, or a text that is
    // already an item, comes back unchanged.
    EXPECT_EQ(head.convertValueToFriendlyText("0"), "Head 1");
    EXPECT_EQ(head.convertValueToFriendlyText("2"), "2");
    EXPECT_EQ(head.convertValueToFriendlyText("Head 2"), "Head 2");
    EXPECT_GT(head.getWidthNeeded(), 0);

    // More than two parts in the name give no name at all.
    ZVItemDelegate many(nullptr, true, ZVItemDelegate::dtText, "a|b|c");
    EXPECT_EQ(many.name, "");
    // With three decimals the default 0.3 is shown as "0.300". Only the combo above asks for a
    // width; the number column reports 0.
    ZVItemDelegate height(nullptr, true, ZVItemDelegate::dtFloat, "H", 0.3, "", " mm", 0.1, 0, 1, 3);
    EXPECT_EQ(height.defaultCellText(), "0.300  mm");
    EXPECT_EQ(height.getWidthNeeded(), 0);
}

// Converting a text that already has its unit must change nothing, or a cell would gain another "
// mm" with each pass.
TEST(FieldText, TextColumnKeepsItsUnitOnce)
{
    ZVItemDelegate d(nullptr, true, ZVItemDelegate::dtText, "Note", "", "", " mm");
    const QString once = d.toCellText("12");
    EXPECT_EQ(once, "12  mm");
    EXPECT_EQ(d.toCellText(once), once);
}

} // namespace
