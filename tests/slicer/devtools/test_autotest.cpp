// The automatic slicing test: case lists, real slices of small projects, the layer checks and the log.

#include "common/filedialogs.h"
#include "slicer/devtools/AutoTest.h"
#include "slicer/engine/Layers.h"
#include "slicer/geometry/Island.h"
#include "tests/slicer/engine/enginetest.h"
#include "tests/testutil.h"
#include "urlcatcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <deque>
#include <functional>

namespace {
// The one test object of the program drives this target for every run.
ProjectSliceTarget& target()
{
    // Built on the first call and kept until the program ends, so what one run leaves in it, such
    // as layerCount, can still be read after that run and is shared by the tests here.
    static ProjectSliceTarget t;
    return t;
}

// Turns a case label into a legal gtest parameter name, which may hold only letters, digits and
// underscores: "one path" becomes "one_path". The labels within one suite must stay different
// after this, because gtest refuses duplicate names. The cast matters because isalnum is undefined
// for negative char values.
std::string underscored(const char* label)
{
    std::string name = label;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// Lines of the log from the first one that starts with `from`, up to (not including) the next that starts
// with `to` (or the end).
QStringList section(const QStringList& lines, const QString& from, const QString& to)
{
    QStringList out;
    bool in = false;
    for (const QString& l : lines) {
        // Tested only once the section has begun, so a line starting with `to` that comes before
        // the first `from` line does not end the search. The isEmpty check is needed because every
        // string starts with the empty string, and without it an open-ended section would stop
        // after one line.
        if (in && !to.isEmpty() && l.startsWith(to))
            break;
        if (!in && l.startsWith(from))
            in = true;
        if (in)
            out << l;
    }
    return out;
}

// Counts by prefix, so "ERROR: " does not pick up "FATAL ERROR: ..." or "TOTAL ERRORS: ..." lines,
// which hold similar words but start differently.
int countStarting(const QStringList& lines, const QString& prefix)
{
    return int(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); }));
}
} // namespace

// Fixture for whole runs. Each test gets its own temporary folder, writes projects and profiles
// into it, passes run() a case list that names them, and then judges the run by the text of its
// log. The log is read as soon as AutoTest::start returns, so start has to finish all slicing and
// checking before that.
class AutoTestRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Suites derived from this fixture inherit SetUpTestSuite and call it again. The static
        // initialiser runs its lambda once per process, so the shared default hooks are set up a
        // single time.
        static const bool hooked = [] {
            installDevToolHooks(defaultSlicerHooks());
            return true;
        }();
        (void)hooked;
    }

    QString path(const QString& name) const { return dir.path() + "/" + name; }
    // Returns the full path, so a call can be used directly as a field of a case line. An existing
    // file of that name is overwritten.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    // A project of one cube of this side standing on the bed.
    QString project(const QString& name, float side) const
    {
        Project p;
        // The cube is centred on x and z and rises from y = 0; a side of 4 gives the corners (-2,
        // 0, -2) and (2, 4, 2).
        Faces mesh = boxMesh(V3f(-side / 2, 0, -side / 2), V3f(side / 2, side, side / 2));
        p.addObj(mesh, "cube", false);
        return write(name, p.saveToStr(false));
    }
    // `change` runs after the layer height is set, so it can adjust any parameter, the height
    // included. Calling an empty std::function throws, hence the test before the call.
    QString profile(const QString& name, float layerHeight, const std::function<void(SlicerParams&)>& change = {}) const
    {
        SlicerParams params;
        params.LayerHeight = layerHeight;
        if (change)
            change(params);
        return write(name, params.toJsonBytes());
    }
    // Runs a case list and returns the log's lines.
    QStringList run(const QByteArray& caseList)
    {
        // The name is fixed, so a second run in the same test replaces the first list, and its log
        // goes to the same path too.
        write("cases.txt", caseList);
        AutoTest::start(target(), path("cases.txt"), logPath());
        QFile f(logPath());
        // A log that cannot be opened gives an empty list. Tests then fail on their expectations
        // instead of crashing, as long as they read lines with value(), which returns an empty
        // string for an index out of range.
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        // Decodes with the local 8-bit encoding, the counterpart of the toLocal8Bit calls that
        // build the lists. Empty lines are dropped, so indexes into the result count only lines
        // with text.
        return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QString logPath() const { return path("run.log"); }
    // The summary must add up: fatal errors plus every geometry error of the run.
    static void expectTotals(const QStringList& log, int total, int tested)
    {
        // A case that is not tested counts as one fatal error. With 3 cases and 2 tested the log
        // must say "FATAL ERRORS: 1", and the total must be 1 plus the number of "ERROR: " lines
        // found in the log.
        EXPECT_TRUE(log.contains(QString("Tested %1 of %2 case(s)").arg(tested).arg(total)));
        EXPECT_TRUE(log.contains(QString("FATAL ERRORS: %1").arg(total - tested)));
        const int geometry = countStarting(log, "ERROR: ");
        EXPECT_TRUE(log.contains(QString("TOTAL ERRORS: %1").arg(total - tested + geometry)));
    }

    // Deleted with everything in it when the fixture is destroyed, so files do not carry over from
    // one test to the next.
    QTemporaryDir dir;
    // Collects the file URLs opened during the test; a run that reaches its summary adds one for
    // its log, and a run that ends early adds none.
    UrlCatcher catcher {"file"};
};

TEST_F(AutoTestRun, CaseListDropsBlanksCarriageReturnsAndEmptyLines)
{
    const QString p = project("cube.zvprj", 4);
    const QString f = profile("fine.json", 0.3f);
    // Six lines, of which two are cases. The first has blanks around the semicolon and the last
    // has an empty field between two semicolons; both must come down to the same project and
    // profile pair. The lines of blanks and the empty one must not use up a case number.
    const QByteArray list = ("  \r\n" + p + " ; " + f + "\r\n\r\n \r\n" + p + ";;" + f + "\r\n").toLocal8Bit();
    const QStringList log = run(list);
    EXPECT_EQ(log.value(0), AutoTest::separator());
    EXPECT_TRUE(log.value(1).startsWith("Zyvane test "));
    EXPECT_TRUE(log.contains("Opened file " + path("cases.txt")));
    EXPECT_TRUE(log.contains("Processing case 2"));
    EXPECT_FALSE(log.contains("Processing case 3"));
    // The prefix holds both exact paths, so a blank or carriage return left on the project path,
    // or in front of the profile path, would break the match.
    EXPECT_EQ(countStarting(log, "Testing " + p + " + " + f), 2);
    EXPECT_EQ(countStarting(log, "FATAL ERROR: "), 0);
    expectTotals(log, 2, 2);
    // The finishing line is fifth from the end, so four more non-empty lines follow it. A line
    // added to the summary moves this index.
    EXPECT_TRUE(log.value(log.size() - 5).startsWith("Test session finished "));
    // The log opened through the desktop's handler, as a file URL.
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(logPath()));
}

TEST_F(AutoTestRun, ProfilesOfDifferentLayerHeightSliceToDifferentLayerCounts)
{
    const QString p = project("cube.zvprj", 4);
    const QString fine = profile("fine.json", 0.1f);
    const QString coarse = profile("coarse.json", 0.4f);
    const QStringList log = run((p + ";" + fine + "\n" + p + ";" + coarse + "\n").toLocal8Bit());
    // Each case is counted within its own section of the log, since both cases number their layers
    // from the start again.
    const int fineLayers = countStarting(section(log, "Processing case 1", "Processing case 2"), "> Testing layer ");
    const int coarseLayers
        = countStarting(section(log, "Processing case 2", "Test session finished"), "> Testing layer ");
    // A cube 4 high gives roughly 10 layers at 0.4 and 40 at 0.1. The limits are loose on purpose,
    // so rounding at the top or bottom does not matter, yet using one profile for both cases would
    // fail the second check.
    EXPECT_GT(coarseLayers, 5);
    EXPECT_GT(fineLayers, 2 * coarseLayers);
    // The target keeps the count of the last case it sliced, so this holds only while the coarse
    // profile comes second in the list.
    EXPECT_EQ(coarseLayers, target().layerCount);
    EXPECT_TRUE(log.contains("> Testing layer 0"));
    expectTotals(log, 2, 2);
}

TEST_F(AutoTestRun, RaftRowsShiftTheLayerNumbers)
{
    const QString p = project("cube.zvprj", 3);
    const QString f = profile("raft.json", 0.3f, [](SlicerParams& params) {
        params.RaftEnable = true;
        // A header line followed by four rows. The rows become layers 0 to 3, so the model's own
        // layers start at number 4.
        params.RaftConfig = "Type;LayerHeight\n5;0.3\n0;0.25\n-1;0.2\n1;0.3\n";
    });
    const QStringList log = run((p + ";" + f).toLocal8Bit());
    EXPECT_TRUE(log.contains("Skipping raft layer(s) 0...3"));
    // Layers are checked as their tasks finish, in any order.
    int lowest = INT_MAX;
    // The prefix is 16 characters long, so mid(16) leaves just the number: "> Testing layer 4"
    // gives 4. If no layer was tested, lowest stays INT_MAX and the comparison below fails.
    for (const QString& l : log)
        if (l.startsWith("> Testing layer "))
            lowest = std::min(lowest, l.mid(16).toInt());
    EXPECT_EQ(lowest, 4);
    // QStringList::contains compares whole lines, so a line for layer 30 or 13 would not count as
    // layer 3.
    EXPECT_FALSE(log.contains("> Testing layer 3"));
    expectTotals(log, 1, 1);
}

TEST_F(AutoTestRun, DiagnosticCommandAsksForTheListAndLogsBesideIt)
{
    const QString p = project("cube.zvprj", 3);
    const QString f = profile("good.json", 0.3f);
    const QString list = write("my cases.txt", (p + ";" + f).toLocal8Bit());
    int asked = 0;
    // Answers the file dialog without showing one and counts how often it is asked. The lambda
    // refers to locals of this test, so it must not stay installed after the test ends.
    setFileDialogRunner([&](const FileDialogRequest& r) {
        ++asked;
        EXPECT_EQ(r.kind, FileDialogRequest::OpenFile);
        return QStringList {list};
    });
    runAutoTestCommand(nullptr, target());
    EXPECT_EQ(asked, 1);
    // The log goes into the folder of the list, with the list's last extension replaced: "my
    // cases.txt" gives "my cases.autotest.log".
    EXPECT_EQ(autoTestLogPathFor(list), path("my cases.autotest.log"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(path("my cases.autotest.log")));
    // Cancelled: nothing runs.
    setFileDialogRunner([](const FileDialogRequest&) { return QStringList(); });
    // An empty answer stands for a cancelled dialog. The count of opened logs must still be 1
    // afterwards, left from the first command.
    runAutoTestCommand(nullptr, target());
    // The runner is program-wide state, so it is emptied here for the tests that follow.
    setFileDialogRunner({});
    EXPECT_EQ(catcher.opened.size(), 1);
}

TEST_F(AutoTestRun, LayersSlicedAfterARunAreNotChecked)
{
    const QString p = project("cube.zvprj", 3);
    const QString f = profile("good.json", 0.3f);
    // This run has to come first: it leaves AutoTest::mInstance set, which the next line
    // dereferences, and it puts the object into the state after a finished run.
    run((p + ";" + f).toLocal8Bit());
    const quint64 before = AutoTest::mInstance->mErrorCount;
    // Three points with `closed` not set. A checked layer with an unclosed outline reports an
    // error, so an unchanged count shows that this layer was passed over.
    PolyLine open;
    open.p.append(V2f(0, 0));
    open.p.append(V2f(5, 0));
    open.p.append(V2f(5, 5));
    Layer layer;
    Island island;
    // The island only points at the polyline, which lives on this test's stack and must outlast
    // the layer's use in requestTest.
    island.outline = &open;
    layer.islands.append(island);
    Slicer::LayerBuffers buffers;
    AutoTest::requestTest(layer, buffers);
    EXPECT_EQ(AutoTest::mInstance->mErrorCount, before);
}

// One kind of broken case line together with the fatal message it must cause.
struct BadCase
{
    // Serves both as the text gtest prints for the parameter and, through underscored(), as the
    // end of the test's name.
    const char* label;
    // The middle line of a three-case list, from the fixture's good project and profile.
    std::function<QString(AutoTestRun&, const QString& project, const QString& profile)> line;
    // The text after "FATAL ERROR: ", which must match the rest of the log line exactly.
    const char* fatal;
};

// gtest finds this by argument-dependent lookup and prints the label in failure messages. Without
// it, gtest would dump the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

class AutoTestBadCase : public AutoTestRun, public ::testing::WithParamInterface<BadCase>
{
public:
    // write() and dir are protected in AutoTestRun, and the lambdas in the case table are not
    // members, so this class offers them public ways in.
    QString file(const QString& name, const QByteArray& bytes) const { return write(name, bytes); }
    QString folder() const { return dir.path(); }
};

TEST_P(AutoTestBadCase, IsFatalForItsCaseAndTheRunGoesOn)
{
    const QString p = project("cube.zvprj", 3);
    const QString f = profile("good.json", 0.3f);
    const QString bad = GetParam().line(*this, p, f);
    // The broken line sits between two good ones: the first shows that the run was working, the
    // last that it carries on after the fatal error.
    const QStringList log = run((p + ";" + f + "\n" + bad + "\n" + p + ";" + f + "\n").toLocal8Bit());
    const QStringList second = section(log, "Processing case 2", "Processing case 3");
    EXPECT_TRUE(second.contains(QString("FATAL ERROR: ") + GetParam().fatal)) << second.join("\n").toStdString();
    // A refused case must not reach the layer checks. The section covers case 2 alone, so layers
    // of the good cases do not count here.
    EXPECT_EQ(countStarting(second, "> Testing layer "), 0);
    expectTotals(log, 3, 2);
}

// The messages mark three stages of refusal: a line without exactly two fields is invalid data, a
// project or profile that cannot be read fails at loading, and a profile that reads well but
// cannot be used fails while slicing.
INSTANTIATE_TEST_SUITE_P(Kinds, AutoTestBadCase,
    ::testing::Values(
        // one path without ";"
        BadCase {"one path", [](AutoTestRun&, const QString& p, const QString&) { return p; },
            "Invalid data, skipping this case..."},
        // three fields
        BadCase {"three paths", [](AutoTestRun&, const QString& p, const QString& f) { return p + ";" + f + ";" + f; },
            "Invalid data, skipping this case..."},
        // the project file is not there
        BadCase {"missing project",
            [](AutoTestRun&, const QString&, const QString& f) { return "/nonexistent/x.zvprj;" + f; },
            "Unable to load project and/or slicer params, skipping this case..."},
        // bytes that are no project
        BadCase {"corrupt project",
            [](AutoTestRun& t, const QString&, const QString& f) {
                // The lambda takes the base class because BadCase is declared before
                // AutoTestBadCase. The downcast is valid because the only caller passes *this from
                // a test of AutoTestBadCase; the same holds for the casts below.
                return static_cast<AutoTestBadCase&>(t).file("bad.zvprj", QByteArray(300, 'x')) + ";" + f;
            },
            "Unable to load project and/or slicer params, skipping this case..."},
        // a folder in place of the project
        BadCase {"project is a folder",
            [](AutoTestRun& t, const QString&, const QString& f) {
                return static_cast<AutoTestBadCase&>(t).folder() + ";" + f;
            },
            "Unable to load project and/or slicer params, skipping this case..."},
        // a profile that is no JSON object would slice with all defaults
        BadCase {"profile not JSON",
            [](AutoTestRun& t, const QString& p, const QString&) {
                // The closing brace is left out, so the text is cut-off JSON although its one
                // value looks usable.
                return p + ";" + static_cast<AutoTestBadCase&>(t).file("bad.json", "{\"LayerHeight\": 0.3");
            },
            "Unable to load project and/or slicer params, skipping this case..."},
        // a profile the job refuses
        BadCase {"unusable profile",
            [](AutoTestRun& t, const QString& p, const QString&) {
                // This is well-formed JSON and passes the loading stage; the negative height is
                // refused only when slicing starts, hence the different message.
                return p + ";" + static_cast<AutoTestBadCase&>(t).file("neg.json", "{\"LayerHeight\": -1}");
            },
            "Unhandled exception during slicing, skipping this case..."}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return underscored(i.param.label); });

// A case list that stops the run before its first case, with the log line that must say why.
struct EarlyEnd
{
    const char* label;
    std::function<QString(const QString& folder)> list; // the case list's path
    // May contain %1, which the test replaces with the list's path.
    const char* line;
};

void PrintTo(const EarlyEnd& c, std::ostream* os) { *os << c.label; }

class AutoTestEarlyEnd : public AutoTestRun, public ::testing::WithParamInterface<EarlyEnd>
{
};

TEST_P(AutoTestEarlyEnd, EndsAfterItsLogLineWithoutSummary)
{
    const QString list = GetParam().list(dir.path());
    // Calls start directly rather than through run(), which would write a valid cases.txt and pass
    // that instead.
    AutoTest::start(target(), list, logPath());
    QFile f(logPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString log = QString::fromLocal8Bit(f.readAll());
    // Uses replace and not arg, because the blank-list message has no %1 and arg would print a
    // warning for it. The log is one string here, so this looks for a part of the text, not for a
    // whole line.
    EXPECT_TRUE(log.contains(QString(GetParam().line).replace("%1", list))) << log.toStdString();
    EXPECT_FALSE(log.contains("Tested "));
    // The log is written but not opened on the desktop when the run ends before its summary.
    EXPECT_TRUE(catcher.opened.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lists, AutoTestEarlyEnd,
    ::testing::Values(
        // no such file
        EarlyEnd {"missing list", [](const QString& d) { return d + "/none.txt"; }, "Unable to open file %1"},
        // a folder is no list
        EarlyEnd {"folder as list", [](const QString& d) { return d; }, "Unable to open file %1 (it is a folder)"},
        // blanks, carriage returns and empty lines only
        EarlyEnd {"blank list",
            [](const QString& d) {
                QFile f(d + "/blank.txt");
                f.open(QIODevice::WriteOnly);
                f.write("  \r\n\r\n   \n");
                // The name is copied out first; then the QFile is destroyed, which flushes and
                // closes it, so the bytes are on disk before the caller starts the run.
                return f.fileName();
            },
            "Input file contains no useful information!"}),
    [](const ::testing::TestParamInfo<EarlyEnd>& i) { return underscored(i.param.label); });

TEST_F(AutoTestRun, UnwritableLogEndsTheRunQuietlyAndErrorsRestartPerRun)
{
    // The folder of the log does not exist, so the log cannot be created. The run must neither
    // create the folder nor open anything.
    AutoTest::start(target(), path("none.txt"), path("no/such/folder/run.log"));
    EXPECT_TRUE(catcher.opened.isEmpty());
    EXPECT_FALSE(QFile::exists(path("no/such/folder/run.log")));
    // Errors counted outside a run do not reach the next run's summary.
    AutoTest::mInstance->logError("stale");
    // With two errors counted and no run active, a counter that is not reset would add 2 to the
    // next summary, while expectTotals allows only for the "ERROR: " lines found in that log.
    AutoTest::mInstance->logError("stale");
    const QString p = project("cube.zvprj", 3);
    const QString f = profile("good.json", 0.3f);
    const QStringList log = run((p + ";" + f).toLocal8Bit());
    EXPECT_FALSE(log.contains("ERROR: stale"));
    expectTotals(log, 1, 1);
}

// ---- Layer checks on hand-made layers ----

struct LayerCase
{
    const char* label;
    // Fills the layer's islands and the buffers' loops and fills; polylines live in `store`.
    std::function<void(std::deque<PolyLine>& store, Layer& layer, Slicer::LayerBuffers& buffers)> make;
    // The exact lines expected after the layer heading, in the order in which they are logged; an
    // empty list means a layer without errors.
    QStringList errors;
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.label; }

namespace {
// Adds four corners in order around the square and does not repeat the first one; the fourth side
// exists only through the `closed` flag. With `closed` false the same points form an open line of
// three segments.
PolyLine square(float x0, float y0, float x1, float y1, SegType type, bool closed = true)
{
    PolyLine l;
    for (const V2f& p : {V2f(x0, y0), V2f(x1, y0), V2f(x1, y1), V2f(x0, y1)})
        l.p.append(p);
    l.segType = type;
    l.closed = closed;
    return l;
}

// Returns a pointer that islands can hold. This relies on std::deque, which does not move its
// elements when one is pushed at the end; with a std::vector, a later push could leave earlier
// outlines dangling.
PolyLine* keep(std::deque<PolyLine>& store, PolyLine l)
{
    store.push_back(std::move(l));
    return &store.back();
}

// Accepts a null outline, which the missing-outline case needs.
Island islandOf(PolyLine* outline)
{
    Island i;
    i.outline = outline;
    return i;
}

// Puts every loop at depth 0 and creates that level on first use, as indexing an empty container
// would be invalid.
void appendLoop(Slicer::LayerBuffers& b, PolyLine l)
{
    if (b.loopsByDepth.empty())
        b.loopsByDepth.resize(1);
    b.loopsByDepth[0].append(std::move(l));
}
} // namespace

class LayerCheck : public ::testing::TestWithParam<LayerCase>
{
};

TEST_P(LayerCheck, ReportsEachViolation)
{
    QTemporaryDir dir;
    // A separate object with its own log and error count, so test() can be called on a hand-made
    // layer without slicing anything.
    AutoTest t(target());
    // The logged number is the layer's index plus the raft layers: 3 + 2 gives the "layer 5"
    // expected below.
    t.mRaftLayers = 2;
    t.mLogFile.setFileName(dir.path() + "/layer.log");
    ASSERT_TRUE(t.mLogFile.open(QIODevice::WriteOnly | QIODevice::Text));
    t.mLogStream.setDevice(&t.mLogFile);

    // Declared before the layer, so it is destroyed after it and the outline pointers stay valid
    // throughout.
    std::deque<PolyLine> store;
    Layer layer;
    layer.index = 3;
    Slicer::LayerBuffers buffers;
    GetParam().make(store, layer, buffers);
    t.test(layer, buffers);
    // Replacing the device flushes the stream's buffer into the file, so it must happen before the
    // file is closed and read back; it also leaves the stream with no pointer to a closed file.
    t.mLogStream.setDevice(nullptr);
    t.mLogFile.close();

    QFile f(dir.path() + "/layer.log");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines = QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // takeFirst needs a non-empty list, so the test stops here if nothing was logged.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeFirst(), "> Testing layer 5");
    EXPECT_EQ(lines, GetParam().errors);
    // The counter must grow by one for each logged error, because the summary of a run is built
    // from it.
    EXPECT_EQ(t.mErrorCount, quint64(GetParam().errors.size()));
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerCheck,
    ::testing::Values(
        // a closed square island with a loop and a fill inside: nothing to report
        LayerCase {"closed square",
            [](auto& s, Layer& l, auto& b) {
                l.islands.append(islandOf(keep(s, square(0, 0, 20, 20, SegType::Perimeter))));
                appendLoop(b, square(2, 2, 18, 18, SegType::Loop));
                // The fill is open, and that is not an error: outlines and loops have to be
                // closed, fills do not.
                b.paths.append(square(5, 5, 15, 15, SegType::Infill, false));
            },
            {}},
        // the same square left open
        LayerCase {"unclosed outline",
            [](auto& s, Layer& l, auto&) {
                l.islands.append(islandOf(keep(s, square(0, 0, 20, 20, SegType::Perimeter, false))));
            },
            {"ERROR: Outline polyline with type stPerimeter is not closed"}},
        // an island without its outline
        LayerCase {"missing outline", [](auto&, Layer& l, auto&) { l.islands.append(islandOf(nullptr)); },
            {"ERROR: Outline polyline is missing"}},
        // two outlines that cross
        LayerCase {"crossing outlines",
            [](auto& s, Layer& l, auto&) {
                // The squares overlap from 10 to 20 on both axes, so their sides cross at (20, 10)
                // and (10, 20).
                l.islands.append(islandOf(keep(s, square(0, 0, 20, 20, SegType::Perimeter))));
                l.islands.append(islandOf(keep(s, square(10, 10, 30, 30, SegType::Perimeter))));
            },
            {"ERROR: Outlines of islands #0 and #1 are intersecting"}},
        // two outlines that only share a corner point
        LayerCase {"shared corner",
            [](auto& s, Layer& l, auto&) {
                // Both squares have the corner (10, 10). Touching in one point must not count as
                // crossing.
                l.islands.append(islandOf(keep(s, square(0, 0, 10, 10, SegType::Perimeter))));
                l.islands.append(islandOf(keep(s, square(10, 10, 20, 20, SegType::Perimeter))));
            },
            {}},
        // the first segment crosses the fourth (segments one apart always share a point and are skipped)
        LayerCase {"self-intersecting outline",
            [](auto& s, Layer& l, auto&) {
                PolyLine bow;
                // The first segment runs along y = x and the fourth from (25, 0) to (0, 20); they
                // meet near (11.1, 11.1). The closing segment from (0, 20) back to (0, 0) is the
                // fifth.
                for (const V2f& p : {V2f(0, 0), V2f(20, 20), V2f(25, 20), V2f(25, 0), V2f(0, 20)})
                    bow.p.append(p);
                bow.segType = SegType::Perimeter;
                bow.closed = true;
                l.islands.append(islandOf(keep(s, bow)));
            },
            {"ERROR: Outline of island #0 is self-intersecting"}},
        // a perimeter hole reaching out of its outline
        LayerCase {"hole outside outline",
            [](auto& s, Layer& l, auto&) {
                Island i = islandOf(keep(s, square(0, 0, 20, 20, SegType::Perimeter)));
                // The hole spans 15 to 25, so it crosses the outline's sides at 20. It is added
                // before the island is appended, because the layer receives a copy of the island.
                i.holes.append(keep(s, square(15, 15, 25, 25, SegType::Perimeter)));
                l.islands.append(i);
            },
            {"ERROR: Hole #0 is not strictly inside the outline on island #0"}},
        // an open loop outside every island
        LayerCase {"open loop outside",
            [](auto& s, Layer& l, auto& b) {
                l.islands.append(islandOf(keep(s, square(0, 0, 20, 20, SegType::Perimeter))));
                // One loop breaks two rules, and both must be reported: a failed closing check
                // does not end the checks on that loop.
                appendLoop(b, square(40, 40, 50, 50, SegType::Loop, false));
            },
            {"ERROR: Loop polyline with type stLoop is not closed", "ERROR: Loop is not strictly inside the island"}},
        // two loops crossing inside one island
        LayerCase {"crossing loops",
            [](auto& s, Layer& l, auto& b) {
                l.islands.append(islandOf(keep(s, square(0, 0, 40, 40, SegType::Perimeter))));
                // Both loops lie inside the island and overlap between 10 and 20, so the crossing
                // is the only error.
                appendLoop(b, square(2, 2, 20, 20, SegType::Loop));
                appendLoop(b, square(10, 10, 30, 30, SegType::Loop));
            },
            {"ERROR: Loops are intersecting on island #0"}},
        // a fill outside the island; fills of other types are not checked
        LayerCase {"fill outside",
            [](auto& s, Layer& l, auto& b) {
                l.islands.append(islandOf(keep(s, square(0, 0, 20, 20, SegType::Perimeter))));
                // Both fills lie in the same place outside the island. A single expected error
                // shows that the Support one is ignored.
                b.paths.append(square(30, 30, 35, 35, SegType::HShell, false));
                b.paths.append(square(30, 30, 35, 35, SegType::Support, false));
            },
            {"ERROR: HShell/Infill is not strictly inside the island"}},
        // no islands at all: every loop fails
        LayerCase {"no islands", [](auto&, Layer&, auto& b) { appendLoop(b, square(0, 0, 5, 5, SegType::Loop)); },
            {"ERROR: Loop is not strictly inside the island"}}),
    [](const ::testing::TestParamInfo<LayerCase>& i) { return underscored(i.param.label); });
