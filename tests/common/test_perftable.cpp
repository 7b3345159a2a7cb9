/*
 * Checks the table of times per task and core: its sums, idle times, text report, JSON form and
 * comparison with a stored reference. Times go in through addData; calcSumRow then fills the total
 * and idle rows, and the report can be read back with fillReference. The reference lives in
 * theSettings under "referencePerformance", where store() writes it and clear() finds it again.
 * Settings, clipboard, message-box runner and _perfLists are shared by the whole process, so the
 * tests set what they need first. The last test covers the timers and their lookup by name.
 */
#include "common/guihelpers.h"
#include "common/perftable.h"
#include "common/zvsettings.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QJsonArray arr(std::initializer_list<double> v)
{
    QJsonArray a;
    for (double d : v)
        a.append(d);
    return a;
}

// The example of two rows on two cores.
PerfTable loadAndSlice()
{
    // "slice" goes in first so that sorting by name has something to do. Core 0 sums to 60 and
    // core 1 to 50; the rows sum to 70 and 40.
    PerfTable t;
    t.addData("slice", 0, 50, false);
    t.addData("load", 0, 10, false);
    t.addData("slice", 1, 20, false);
    t.addData("load", 1, 30, false);
    return t;
}

// The first number of a cell is a percentage of the busiest core, 60: load on core 0 is 10 / 60 =
// 17. The last column measures against both cores, 2 * 60 = 120: load is 40 / 120 = 33, the total
// 110 / 120 = 92. IDLE is what a core lacks to 60.
const QString kExampleReport = QStringList{
    " ================= PerfReport [] =================",
    " Title | Core 0      | Core 1      || All cores  ",
    " ------------------------------------------------",
    " load  | 17     10.0 | 50     30.0 || 33     40.0 ",
    " slice | 83     50.0 | 33     20.0 || 58     70.0 ",
    " ------------------------------------------------",
    " IDLE  |  0      0.0 | 17     10.0 ||  8     10.0 ",
    " TOTAL |100     60.0 | 83     50.0 || 92    110.0 ",
    " ------------------------------------------------",
}.join("\r\n");

} // namespace

TEST(PerfTable, EmptyTable)
{
    PerfTable t;
    EXPECT_EQ(t.numCores(), 0);
    EXPECT_EQ(t.totalTime(), 0.0f);
    EXPECT_EQ(t.utilization(), 0.0f);
    EXPECT_EQ(t.time(0, 0), 0.0f);
    // With no rows, index 0 already equals numRows and stands for the total row; anything beyond
    // has an empty name.
    EXPECT_EQ(t.name(0), "TOTAL");
    EXPECT_EQ(t.name(1), "");
    EXPECT_EQ(t.report(), QString("  PerfReport [] \r\n Title\r\n -\r\n -\r\n TOTAL\r\n -"));
    t.calcSumRow();
    EXPECT_EQ(t.totalRow().name, "?") << "nothing to sum";
}

TEST(PerfTable, AddDataSetsAndExtends)
{
    PerfTable t;
    t.addData("a", 2, 5, false);
    // Cores skipped on the way to core 2 are filled with zeros.
    EXPECT_EQ(t.rows()[0].times, (QVector<float> {0, 0, 5}));
    t.addData("a", 0, 7, true);
    EXPECT_EQ(t.rows()[0].times, (QVector<float> {7, 0, 5})) << "set, not added";
    EXPECT_EQ(t.numRows(), 1);
    EXPECT_FALSE(t.rows()[0].flag) << "the flag comes from the row's creation";
}

TEST(PerfTable, TimesSumsAndIdle)
{
    PerfTable t;
    t.addData("short", 0, 4, false);
    t.addData("long", 2, 6, false);
    t.addData("long", 0, 1, false);
    // short = [4], long = [1, 0, 6]; cores 3, column sums 5, 0, 6
    struct Case
    {
        int row, core;
        float expected;
    } cases[] = {
        {0, 0, 4},
        {0, 1, 0},
        {0, 2, 0}, // beyond the row's own length
        {0, 3, 4}, // core == numCores: the row's sum
        {1, 3, 7},
        {2, 0, 5},
        {2, 2, 6}, // row == numRows: column sums
        {2, 3, 11}, // and the sum of all
        {3, 0, 0},
        {-1, 0, 0},
    };
    // Row and core indices one past the end are valid and mean sums; further out, or negative, the
    // answer is 0.
    for (const Case& c : cases)
        EXPECT_EQ(t.time(c.row, c.core), c.expected) << c.row << "," << c.core;
    EXPECT_EQ(t.numCores(), 3);
    // The total time is that of the busiest core, max(5, 0, 6) = 6, not the sum 11. Idle time is
    // measured against it: core 1 did nothing and idles for 6.
    EXPECT_EQ(t.totalTime(), 6.0f);
    EXPECT_EQ(t.idleTime(1), 6.0f);
    EXPECT_EQ(t.totalIdleTime(), 1.0f + 6.0f + 0.0f);
    EXPECT_FLOAT_EQ(t.coreUtilization(0), 5.0f / 6.0f);
    // The average of the cores' own utilizations, about 0.61.
    EXPECT_FLOAT_EQ(t.utilization(), (5.0f / 6.0f + 0 + 1) / 3);
    EXPECT_EQ(t.getRowIndex("long"), 1);
    EXPECT_EQ(t.getRowIndex("LONG"), -1);
    EXPECT_EQ(t.maxTitleLen(), 5);

    // totalRow() and idleRow() are only filled by this call; time() above worked out its sums
    // without it.
    t.calcSumRow();
    EXPECT_EQ(t.totalRow().name, "TOTAL:");
    EXPECT_EQ(t.totalRow().times, (QVector<float> {5, 0, 6}));
    EXPECT_EQ(t.idleRow().times, (QVector<float> {1, 6, 0}));
    EXPECT_EQ(t.totalRowTotalTime(), 11.0f);
    EXPECT_EQ(t.idleRowTotalTime(), 7.0f);
}

TEST(PerfTable, ZeroTimesGiveNoUtilization)
{
    PerfTable t;
    t.addData("idle", 1, 0, false);
    // The busiest core has 0 here, so the share would be 0 / 0; the result is 0 instead.
    EXPECT_EQ(t.coreUtilization(0), 0.0f);
    EXPECT_EQ(t.utilization(), 0.0f);
    EXPECT_TRUE(t.report().contains("|nan      0.0 ")) << t.report().toStdString();
}

TEST(PerfTable, Sorting)
{
    PerfTable t = loadAndSlice();
    t.addData("Alpha", 0, 100, false);
    t.sortByName();
    EXPECT_EQ(t.name(0), "Alpha");
    EXPECT_EQ(t.name(1), "load");
    // Ascending by row sum, so the most expensive row comes last.
    t.sortByTime();
    EXPECT_EQ(t.name(0), "load"); // 40
    EXPECT_EQ(t.name(1), "slice"); // 70
    EXPECT_EQ(t.name(2), "Alpha"); // 100
}

TEST(PerfTable, ReportOfTheExample)
{
    PerfTable t = loadAndSlice();
    EXPECT_EQ(t.report().toStdString(), kExampleReport.toStdString());
    EXPECT_EQ(t.name(0), "load") << "the report leaves the rows sorted by name";
}

TEST(PerfTable, ReportReadsBackAsReference)
{
    PerfTable t;
    t.fillReference(kExampleReport);
    const QJsonObject& r = t.reference();
    // The last piece of each cell is kept, so the percentages are dropped and the times stay; the
    // "All cores" column becomes a third entry.
    EXPECT_EQ(r.value("load").toArray(), arr({10, 30, 40}));
    EXPECT_EQ(r.value("slice").toArray(), arr({50, 20, 70}));
    // IDLE and TOTAL gain a colon on reading, which matches the names that calcSumRow gives.
    EXPECT_EQ(r.value("IDLE:").toArray(), arr({0, 10, 10}));
    EXPECT_EQ(r.value("TOTAL:").toArray(), arr({60, 50, 110}));
    // The header line is read like any other: "Core 0" and "Core 1" give 0 and 1, and "cores" is
    // no number and gives 0.
    EXPECT_EQ(r.value("Title").toArray(), arr({0, 1, 0}));
    EXPECT_EQ(r.value("================= PerfReport [] =================").toArray(), QJsonArray());
    EXPECT_EQ(r.value("------------------------------------------------").toArray(), QJsonArray());
    EXPECT_EQ(r.size(), 7) << "the two separator lines share one key";
    EXPECT_TRUE(t.hasReference());
    // Counts the entries of the total row, so the "All cores" column counts as a core here.
    EXPECT_EQ(t.refNumCores(), 3);
    EXPECT_EQ(t.totalRefTimeOfCore(1), 50.0f);
    // Sums all entries, 60 + 50 + 110, including the column that is itself a sum.
    EXPECT_EQ(t.totalRefRowTotalTime(), 220.0f);
    EXPECT_EQ(t.idleRefRowTotalTime(), 20.0f);
}

TEST(PerfTable, ReferenceLookups)
{
    // A reference counts as present when its total row has entries. "TOTAL:" is tried before
    // "TOTAL" and wins even with an empty array. Without a usable total row the core count is 1.
    struct Case
    {
        const char* label;
        QString text;
        bool has;
        int cores;
    } cases[] = {
        {"JSON object", "{ \"TOTAL:\": [1, 2] }", true, 2},
        {"JSON array", "[1, 2]", false, 1},
        {"key without colon", "{ \"TOTAL\": [3] }", true, 1},
        {"colon key present but empty wins", "{ \"TOTAL:\": [], \"TOTAL\": [3] }", false, 1},
        {"last piece of a cell", "TOTAL | 5 ms | 3", true, 2},
    };
    for (const Case& c : cases) {
        PerfTable t;
        t.fillReference(c.text);
        EXPECT_EQ(t.hasReference(), c.has) << c.label;
        EXPECT_EQ(t.refNumCores(), c.cores) << c.label;
    }
    PerfTable t;
    t.fillReference("TOTAL | 5 ms | 3");
    // The last piece of "5 ms" is "ms", which is no number and gives 0.
    EXPECT_EQ(t.reference().value("TOTAL:").toArray(), arr({0, 3}));

    t.fillReference("{ \"load\": [10, 30], \"IDLE\": [1, 2], \"TOTAL:\": [7, 9, 20] }");
    // The -1 marks an untouched value: a failed lookup returns false and must not write to v.
    float v = -1;
    EXPECT_TRUE(t.hasReference("load", 1, v));
    EXPECT_EQ(v, 30.0f);
    v = -1;
    EXPECT_FALSE(t.hasReference("load", 2, v));
    EXPECT_FALSE(t.hasReference("nothing", 0, v));
    EXPECT_EQ(v, -1.0f);
    EXPECT_EQ(t.totalRefTimeOfRow("load"), 40.0f);
    EXPECT_EQ(t.totalRefTimeOfRow("nothing"), 0.0f);
    EXPECT_EQ(t.totalIdleRefTimeOfCore(1), 2.0f);
    EXPECT_EQ(t.totaReflIdleTime(), 3.0f);
    EXPECT_EQ(t.totalRefTimeOfCore(5), 0.0f);
    EXPECT_EQ(t.totalRefTime(), 0.0f) << "taken over the cores of the current table, which has none";
}

TEST(PerfTable, TimeChangeAgainstTheReference)
{
    PerfTable t;
    t.addData("a", 0, 10.005f, false);
    t.addData("b", 0, 20, false);
    t.fillReference("{ \"a\": [10], \"b\": [10] }");
    // The ratio of the time to its reference. 10.005 / 10 = 1.0005 is reported as exactly 1, so
    // tiny differences count as no change; 20 / 10 gives 2.
    EXPECT_EQ(t.timeChangeValue(0, 0), 1.0f);
    EXPECT_EQ(t.timeChangeValue(1, 0), 2.0f);
    EXPECT_EQ(t.timeChangeValue(1, 1), 0.0f) << "no reference value";
}

TEST(PerfTable, JsonOutput)
{
    PerfTable t = loadAndSlice();
    QJsonObject o = QJsonDocument::fromJson(t.toJson().toUtf8()).object();
    EXPECT_EQ(o.value("load").toArray(), arr({10, 30}));
    EXPECT_EQ(o.value("?").toArray(), QJsonArray()) << "before the sums both special rows share the name";
    t.calcSumRow();
    o = QJsonDocument::fromJson(t.toJson().toUtf8()).object();
    // Two entries, one per core; a reference read from a report has three.
    EXPECT_EQ(o.value("TOTAL:").toArray(), arr({60, 50}));
    EXPECT_EQ(o.value("IDLE:").toArray(), arr({0, 10}));
    EXPECT_EQ(t.rows()[0].toVariantList(), (QVariantList {50.0f, 20.0f}));
}

TEST(PerfTable, StoreDialog)
{
    theSettings.setValue("referencePerformance", "{ \"kept\": [1] }");
    QGuiApplication::clipboard()->setText("{ \"fromClipboard\": [2] }");

    // The order matters: "Current" overwrites the setting and comes last, as the first two expect
    // it unchanged. "Clipboard" changes just the table's reference. A null expectStored means the
    // table's own JSON.
    struct Case
    {
        const char* button;
        const char* expectStored;
        const char* expectKey;
    } cases[] = {
        {"Cancel", "{ \"kept\": [1] }", "before"},
        {"Clipboard", "{ \"kept\": [1] }", "fromClipboard"},
        {"Current", nullptr, "load"},
    };
    for (const Case& c : cases) {
        PerfTable t = loadAndSlice();
        t.fillReference("{ \"before\": [0] }");
        QStringList buttons;
        QString title, text;
        setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
            title = box.windowTitle();
            text = box.text();
            // Stays null if no button has the wanted text.
            QAbstractButton* pick = nullptr;
            for (QAbstractButton* b : box.buttons()) {
                buttons << b->text() + ":" + QString::number(box.buttonRole(b));
                if (b->text() == c.button)
                    pick = b;
            }
            return pick;
        });
        t.store();
        setMessageBoxRunner({});
        EXPECT_EQ(title, "Store Performance values");
        EXPECT_EQ(text,
            "You can store reference Performance values.\nChoose Current to save actual measurement, or "
            "\nchoose Clipboard if you have the text on it with a saved report!");
        // Sorted because the order of the buttons depends on the platform's layout.
        buttons.sort();
        EXPECT_EQ(buttons,
            (QStringList {"Cancel:" + QString::number(QMessageBox::RejectRole),
                "Clipboard:" + QString::number(QMessageBox::NoRole),
                "Current:" + QString::number(QMessageBox::YesRole)}));
        EXPECT_TRUE(t.reference().contains(c.expectKey)) << c.button;
        const QString stored = theSettings.value("referencePerformance", QString()).toString();
        EXPECT_EQ(stored, c.expectStored ? QString(c.expectStored) : t.toJson()) << c.button;
    }
}

TEST(PerfTable, ClearReloadsTheStoredReference)
{
    theSettings.setValue("referencePerformance", "{ \"TOTAL:\": [4, 5, 6] }");
    PerfTable t = loadAndSlice();
    // Drops the rows and loads the setting, whose total row has three entries.
    t.clear();
    EXPECT_EQ(t.numRows(), 0);
    EXPECT_EQ(t.refNumCores(), 3);
}

TEST(PerfData, BeginEndAndFindAdd)
{
    PerfData d;
    d.begin();
    d.begin(); // already running: nothing changes
    EXPECT_EQ(d.count, 1);
    EXPECT_TRUE(d.timer.isValid());
    d.end();
    EXPECT_FALSE(d.running);
    EXPECT_FALSE(d.timer.isValid());
    EXPECT_GE(d.time, 0.0f);
    // A second end() finds nothing running and changes nothing.
    d.end();
    EXPECT_EQ(d.count, 1);

    // The first argument of _perfFindAdd indexes this list, so an entry must exist before the
    // calls.
    _perfLists.resize(1);
    EXPECT_EQ(_perfFindAdd(0, "first").index, 0);
    EXPECT_EQ(_perfFindAdd(0, "second").index, 1);
    // A known name gets its old index back; new names are numbered in order of arrival.
    EXPECT_EQ(_perfFindAdd(0, "first").index, 0);
    EXPECT_EQ(_perfLists[0].value("second").name, "second");
    _perfLists.clear();
}
