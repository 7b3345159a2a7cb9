/*
 * Runs a list of slicing cases and checks the layers they produce, writing the findings to a log.
 * Each case names a project and a parameter file; both are loaded and sliced through the target,
 * and while that slicing runs, the hook set by installDevToolHooks hands its layers to
 * requestTest. Failures come in two kinds: a case that could not be loaded or sliced, and errors
 * found in the layers of a case, which do not stop it. The device of the log stream tells whether
 * a run is on, and mLogMutex guards changes to it.
 */
#include "slicer/devtools/AutoTest.h"

#include "common/accel.h"
#include "common/filedialogs.h"
#include "common/utils.h"
#include "slicer/devtools/ZVDebug.h"
#include "slicer/engine/Layers.h"
#include "slicer/engine/Slice.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/geometry/Island.h"
#include "slicer/geometry/PolyLine.h"
#include "slicer/geometry/SegGeom.h"
#include "slicer/params/SlicerPresets.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QUrl>

#include <algorithm>

// Null until the first start; the generate hook looks at it, so slicing before any test run skips
// the checks.
AutoTest* AutoTest::mInstance = nullptr;

namespace {
// A case list is a short text; a bigger file is not one, and reading it whole is refused.
constexpr qint64 maxCaseListBytes = 16 << 20;
// A QByteArray holds at most 2^31 - 1 bytes.
constexpr qint64 maxBinaryBytes = qint64(1) << 30;

// Compares exactly: the intersection tests use it to find segments that share a corner, not ones
// that merely come close.
bool samePoint(const V2f& a, const V2f& b) { return a.x == b.x && a.y == b.y; }

// The polylines of one type from a list of lists, in order.
template <class Lists> QVector<const PolyLine*> ofType(const Lists& lists, SegType type)
{
    // The pointers lead into the caller's lists, which must stay alive and unchanged while they
    // are in use.
    QVector<const PolyLine*> out;
    for (const PolyLines& list : lists)
        for (const PolyLine& p : list)
            if (p.segType == type)
                out.append(&p);
    return out;
}

// Why a file cannot be read whole, or "" when it can be tried.
QString unreadable(const QString& name, qint64 limit)
{
    const QString why = notARegularFile(name);
    if (!why.isEmpty())
        return why;
    // A file of exactly the limit passes. The shift turns bytes into MiB, so 16 << 20 is reported
    // as 16.
    if (QFileInfo(name).size() > limit)
        return QString("larger than %1 MiB").arg(limit >> 20);
    return QString();
}
} // namespace

// ---- Runs ----

AutoTest::AutoTest(AutoTestTarget& main)
    : mMain(main)
    , mProject(&main.testProject())
    , mParams(SlicerPresetsManager::instance().mCurrent.params)
{
}

void AutoTest::start(AutoTestTarget& main, const QString& caseListPath, const QString& logPath)
{
    // The instance is kept for later runs, with the target and project of the first call.
    if (!mInstance)
        mInstance = new AutoTest(main);
    mInstance->start(caseListPath, logPath);
}

QString AutoTest::separator() { return QString(50, QChar('-')); }

void AutoTest::start(const QString& caseListPath, const QString& logPath)
{
    {
        QMutexLocker lock(&mLogMutex);
        // Detached before the file closes and under the lock, so that no log call writes to a
        // closed file. The file must be closed before it is given another name below.
        mLogStream.setDevice(nullptr);
        mLogFile.close();
        mErrorCount = 0;
    }
    mLogFile.setFileName(logPath);
    const QString startTime = QDateTime::currentDateTime().toString(Qt::TextDate);
    if (!mLogFile.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        log("Unable to create log file " + logPath);
        notifyCancel();
        return;
    }
    {
        // From here on log writes, and requestTest checks the layers it gets.
        QMutexLocker lock(&mLogMutex);
        mLogStream.setDevice(&mLogFile);
    }
    auto closeLog = [this] {
        QMutexLocker lock(&mLogMutex);
        mLogStream.setDevice(nullptr);
        mLogFile.close();
    };
    log(separator());
    log("Zyvane test " + startTime);
    log(separator());

    QString text;
    if (!readTextFile(caseListPath, text)) {
        closeLog();
        return;
    }
    // Every space goes, also one inside a path, so the paths in a case list must hold none. As
    // this comes before the split, a line of spaces alone becomes empty and is dropped.
    text.remove(QChar(' '));
    text.remove(QChar('\r'));
    const QStringList lines = text.split(QChar('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty()) {
        log("Input file contains no useful information!");
        notifyCancel();
        closeLog();
        return;
    }

    log(separator());
    log("Starting test session");
    const quint64 total = quint64(lines.size());
    quint64 tested = 0;
    // A case that fails is logged and the session goes on with the next. The numbers count the
    // lines kept by the split, not the lines of the file.
    for (int n = 0; n < lines.size(); ++n) {
        log(separator());
        log("Processing case " + QString::number(n + 1));
        const QStringList parts = lines[n].split(QChar(';'), Qt::SkipEmptyParts);
        // Empty parts are gone, so "a;b" and "a;;b;" both make a case, while "a" and "a;b;c" do
        // not.
        if (parts.size() != 2) {
            logFatalError("Invalid data, skipping this case...");
            continue;
        }
        if (!loadTestCase(parts[0], parts[1])) {
            logFatalError("Unable to load project and/or slicer params, skipping this case...");
            continue;
        }
        log("Testing " + parts[0] + " + " + parts[1]);
        if (mRaftLayers != 0)
            log("Skipping raft layer(s) 0..." + QString::number(mRaftLayers - 1));
        // True means that slicing ended without an exception; errors found in the layers do not
        // make the case fail.
        if (performSlice())
            ++tested;
        else
            logFatalError("Unhandled exception during slicing, skipping this case...");
    }

    const QString finishTime = QDateTime::currentDateTime().toString(Qt::TextDate);
    log(separator());
    log("Test session finished " + finishTime);
    log("Tested " + QString::number(tested) + " of " + QString::number(total) + " case(s)");
    log("FATAL ERRORS: " + QString::number(total - tested));
    // With 5 cases, 4 of them tested, and 3 layer errors this gives 5 + 3 - 4 = 4: the 3 errors
    // and the case not tested. As tested cannot exceed total, the unsigned result does not wrap.
    log("TOTAL ERRORS: " + QString::number(total + mErrorCount - tested));
    log(separator());
    notifyFinish();
    // Ends the run for requestTest too: layers sliced after this are not checked.
    closeLog();
    openAutoTestLog(logPath);
}

bool AutoTest::loadTestCase(const QString& projectPath, const QString& paramsPath)
{
    if (projectPath.isEmpty() || paramsPath.isEmpty())
        return false;
    QByteArray bytes;
    if (!readBinaryFile(projectPath, bytes))
        return false;
    try {
        // A case is a file like any other; the scene's cache stays, with the snapshots that name its meshes.
        mProject->loadFromFileImage(bytes, false);
    } catch (const QString& e) {
        // The project stays as it was.
        log("Unable to read project " + projectPath + ": " + e);
        return false;
    }
    // The project of the case is loaded by now. If the parameters fail, it stays loaded while
    // mParams keeps its earlier values, which is why the caller must skip the case.
    if (!readBinaryFile(paramsPath, bytes))
        return false;
    // The profile reader takes unreadable text for all defaults: a case must not slice with those.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (!doc.isObject()) {
        // Text such as [1] parses without an error but is no object, so the parser has no message
        // for it and one is supplied.
        log("Unable to read slicer params " + paramsPath + ": "
            + (error.error != QJsonParseError::NoError ? error.errorString() : QString("not a JSON object")));
        return false;
    }
    mParams.fromJson(doc);
    // A raft table without any line counts as no raft here.
    mRaftLayers = std::max(0, mParams.raftLayerCount());
    mMain.testRepaint();
    return true;
}

bool AutoTest::performSlice()
{
    // The layer checks run inside this call, through the generate hook. The catch takes any type,
    // since a target may throw a plain QString, as ProjectSliceTarget does for a cancelled job.
    try {
        mMain.sliceBackground(mParams);
        return true;
    } catch (...) {
        return false;
    }
}

bool AutoTest::readTextFile(const QString& name, QString& text)
{
    text.clear();
    const QString why = unreadable(name, maxCaseListBytes);
    QFile file(name);
    // The open is tried only when the check before it found no objection; if the open itself
    // fails, the log line carries no reason.
    if (!why.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        log("Unable to open file " + name + (why.isEmpty() ? QString() : " (" + why + ")"));
        return false;
    }
    log("Opened file " + name);
    QTextStream in(&file);
    text = in.readAll();
    return true;
}

bool AutoTest::readBinaryFile(const QString& name, QByteArray& data)
{
    data.clear();
    const QString why = unreadable(name, maxBinaryBytes);
    QFile file(name);
    if (!why.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        log("Unable to open file " + name + (why.isEmpty() ? QString() : " (" + why + ")"));
        return false;
    }
    data = file.readAll();
    return true;
}

// ---- Log ----

void AutoTest::log(const QString& text)
{
    QMutexLocker lock(&mLogMutex);
    // Text is dropped while no log is attached, so callers need not know whether a run is on.
    if (!mLogStream.device())
        return;
    mLogStream << text << '\n';
    // Flushed line by line, so that the lines written before a crash in the slicer are in the
    // file.
    mLogStream.flush();
}

void AutoTest::logError(const QString& text)
{
    log("ERROR: " + text);
    notifyError();
}

// Leaves mErrorCount alone: start already counts such a case through total - tested, and counting
// it here would add it twice to the sum.
void AutoTest::logFatalError(const QString& text) { log("FATAL ERROR: " + text); }

void AutoTest::notifyError()
{
    bool first;
    {
        QMutexLocker lock(&mLogMutex);
        // start sets the count back to 0, so first holds for one error in each run.
        first = mErrorCount++ == 0;
    }
    if (first)
        playSound("test/sounds/error.mp3");
}

void AutoTest::notifyFinish() { playSound("test/sounds/finish.wav"); }

void AutoTest::notifyCancel()
{
    log(separator());
    log("Test canceled");
    log(separator());
    playSound("test/sounds/error.mp3");
}

void AutoTest::playSound(const QString&) { }

void openAutoTestLog(const QString& logPath)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(logPath).absoluteFilePath()));
}

QString autoTestLogPathFor(const QString& caseListPath)
{
    const QFileInfo info(caseListPath);
    // Only the last suffix is dropped: "night.run.txt" gives "night.run.autotest.log" in the same
    // folder. A log of that name from an earlier run is truncated by start.
    return info.absolutePath() + "/" + info.completeBaseName() + ".autotest.log";
}

void runAutoTestCommand(QWidget* parent, AutoTestTarget& main)
{
    const QString list = getOpenFileName(
        parent, "Automatic slicing test: case list", QString(), "Case lists (*.txt);;All files (*)", "autotest");
    if (list.isEmpty())
        return;
    AutoTest::start(main, list, autoTestLogPathFor(list));
}

// ---- Layer checks ----

void AutoTest::requestTest(const Layer& layer, const Slicer::LayerBuffers& buffers)
{
    AutoTest* t = mInstance;
    if (!t)
        return;
    {
        // Once a run's log is closed the checks would write nowhere: ordinary slicing after a test run
        // does not pay for them.
        QMutexLocker lock(&t->mLogMutex);
        if (!t->mLogStream.device())
            return;
    }
    // Lets one layer be tested at a time, so that its log lines stay together. The log mutex has
    // been released before this: test takes it for each line while holding the layer mutex, and
    // holding both in the opposite order could deadlock two threads.
    QMutexLocker lock(&t->mLayerMutex);
    t->test(layer, buffers);
}

QString AutoTest::segTypeName(int type)
{
    // Indexed by the numeric value of the segment type, so the order here has to follow SegType. 3
    // gives "stLoop"; -1 and 15 lie outside the 15 names and give "stUnknown".
    static const char* const names[] = {"Unknown", "Grayed", "Perimeter", "Loop", "HShell", "Infill", "Support",
        "SoftSupport", "SupportTouch", "Skirt", "Raft", "OuterHair", "InnerHair", "Pillar", "Travel"};
    const int n = int(sizeof names / sizeof names[0]);
    return QString("st") + (type >= 0 && type < n ? names[type] : "Unknown");
}

void AutoTest::testClosedness(const PolyLine* p, const QString& kind)
{
    if (!p) {
        logError(kind + " polyline is missing");
        return;
    }
    if (!p->closed)
        logError(kind + " polyline with type " + segTypeName(int(p->segType)) + " is not closed");
}

bool AutoTest::testNonSelfIntersection(const PolyLine* p, bool fullWidthOnly) const
{
    // A missing line passes, as testClosedness is the one to report it.
    if (!p)
        return true;
    const int n = p->count();
    // The widths are read only when the line has them; without them all its segments take part.
    const bool widths = fullWidthOnly && p->hasWidths();
    auto full = [p](int i) { return p->w[i] == 1.0f; };
    bool ok = true;
    for (int i = 0; i + 1 < n; ++i) {
        if (widths && !(full(i) && full(i + 1)))
            continue;
        const V2f& a = p->p[i];
        const V2f& b = p->p[i + 1];
        for (int k = i + 2; k + 1 < n; ++k) {
            // The point before segment k must have full width too. If point 3 alone is narrowed,
            // segment 4 is still left out and segment 5 is the first to count again.
            if (widths && !(full(k - 1) && full(k) && full(k + 1)))
                continue;
            const V2f& c = p->p[k];
            const V2f& d = p->p[k + 1];
            const V2f& before = p->p[k - 1];
            // Segments that meet in a corner are not taken as crossing, and the corner before c
            // counts here as well. With k = i + 2 that corner is b, so segment i is first compared
            // with segment i + 3.
            if (samePoint(a, before) || samePoint(a, c) || samePoint(a, d) || samePoint(b, before) || samePoint(b, c)
                || samePoint(b, d))
                continue;
            if (intersectSegments(a, b, c, d))
                ok = false;
        }
    }
    return ok;
}

bool AutoTest::testNonIntersection(const PolyLine* a, const PolyLine* b, bool fullWidthOnly) const
{
    // Fewer than two points make no segment, so there is nothing that could cross.
    if (!a || !b || a->count() < 2 || b->count() < 2)
        return true;
    // Both ends must have width 1: a segment running from 1 to 0.5 is left out.
    auto takesPart = [fullWidthOnly](const PolyLine* l, int i) {
        return !fullWidthOnly || !l->hasWidths() || (l->w[i] == 1.0f && l->w[i + 1] == 1.0f);
    };
    bool ok = true;
    for (int i = 0; i + 1 < a->count(); ++i) {
        if (!takesPart(a, i))
            continue;
        const V2f& a0 = a->p[i];
        const V2f& a1 = a->p[i + 1];
        for (int j = 0; j + 1 < b->count(); ++j) {
            if (!takesPart(b, j))
                continue;
            const V2f& b0 = b->p[j];
            const V2f& b1 = b->p[j + 1];
            if (samePoint(a0, b0) || samePoint(a0, b1) || samePoint(a1, b0) || samePoint(a1, b1))
                continue;
            if (intersectSegments(a0, a1, b0, b1))
                ok = false;
        }
    }
    return ok;
}

namespace {
// Every tested point of p passes inside(): all points, or with fullWidthOnly and widths those of width 1.
template <class Inside> bool testedPointsInside(const PolyLine& p, bool fullWidthOnly, Inside inside)
{
    // A line without points passes, and so does one with no point of width 1 when only full width
    // is tested.
    const bool widths = fullWidthOnly && p.hasWidths();
    for (int i = 0; i < p.count(); ++i)
        if ((!widths || p.w[i] == 1.0f) && !inside(p.p[i]))
            return false;
    return true;
}
} // namespace

bool AutoTest::testInside(const PolyLine* p, const PolyLine* outline, bool fullWidthOnly) const
{
    // Null gives false here, whereas the intersection tests let it pass, so a caller that does not
    // want a missing line reported must check for it first.
    return p && outline
        && testedPointsInside(*p, fullWidthOnly, [outline](const V2f& q) { return outline->pointInside(q); });
}

bool AutoTest::testInside(const PolyLine* p, const Island* island, bool fullWidthOnly) const
{
    return p && island && island->outline
        && testedPointsInside(*p, fullWidthOnly, [island](const V2f& q) { return island->pointInsideIsland(q); });
}

void AutoTest::test(const Layer& layer, const Slicer::LayerBuffers& buffers)
{
    // The log counts the raft: with 3 raft layers the layer with index 0 appears as layer 3.
    log("> Testing layer " + QString::number(mRaftLayers + layer.index));
    const QList<Island>& islands = layer.islands;
    const int count = islands.size();
    const QVector<const PolyLine*> loops = ofType(buffers.loopsByDepth, SegType::Loop);
    QVector<const PolyLine*> fills;
    for (const PolyLine& p : buffers.paths)
        if (p.segType == SegType::HShell || p.segType == SegType::Infill)
            fills.append(&p);

    // Missing outlines and holes are reported in this pass; the later ones skip them without a
    // word, so that one cause gives one error.
    for (const Island& island : islands) {
        testClosedness(island.outline, "Outline");
        for (const PolyLine* hole : island.holes)
            testClosedness(hole, "Hole");
    }
    for (const PolyLine* p : loops)
        testClosedness(p, "Loop");
    for (int i = 0; i < count; ++i)
        if (!testNonSelfIntersection(islands[i].outline, true))
            logError("Outline of island #" + QString::number(i) + " is self-intersecting");
    // Starting at i + 1 compares each pair once: 3 islands give 0-1, 0-2 and 1-2.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (!testNonIntersection(islands[i].outline, islands[j].outline, true))
                logError(QString("Outlines of islands #%1 and #%2 are intersecting").arg(i).arg(j));
    for (int i = 0; i < count; ++i) {
        const Island& island = islands[i];
        if (!island.outline)
            continue; // reported as missing
        for (int h = 0; h < island.holes.size(); ++h) {
            const PolyLine* hole = island.holes[h];
            // Holes of another type or without points are passed over, but h still counts them, so
            // the logged number is the position in the island's list.
            if (!hole || hole->segType != SegType::Perimeter || hole->count() == 0)
                continue;
            if (!testInside(hole, island.outline, true))
                logError(QString("Hole #%1 is not strictly inside the outline on island #%2").arg(h).arg(i));
        }
    }
    for (const PolyLine* p : loops)
        if (!testNonSelfIntersection(p, true))
            logError("Loop is self-intersecting");
    for (int i = 0; i < count; ++i) {
        const Island& island = islands[i];
        QVector<const PolyLine*> inside;
        // A loop belongs to an island when all its points lie inside, whatever their width. One
        // that fits no island is not compared here; the pass over all loops further down reports
        // it.
        for (const PolyLine* p : loops)
            if (p != island.outline && testInside(p, &island, false))
                inside.append(p);
        for (int a = 0; a < inside.size(); ++a)
            for (int b = a + 1; b < inside.size(); ++b)
                if (!testNonIntersection(inside[a], inside[b], true))
                    logError("Loops are intersecting on island #" + QString::number(i));
    }
    // All points must lie in one and the same island: a line with half its points in island 0 and
    // half in island 1 fails. A line without points passes as soon as there is an island; with no
    // islands, every line fails. The outline itself is accepted for loops but not for fills.
    auto inSomeIsland = [&](const PolyLine* p, bool outlineCounts) {
        for (const Island& island : islands)
            if ((outlineCounts && p == island.outline) || p->count() == 0 || testInside(p, &island, false))
                return true;
        return false;
    };
    for (const PolyLine* p : loops)
        if (!inSomeIsland(p, true))
            logError("Loop is not strictly inside the island");
    for (const PolyLine* p : fills)
        if (!inSomeIsland(p, false))
            logError("HShell/Infill is not strictly inside the island");
}

// ---- Targets and hooks ----

ProjectSliceTarget::ProjectSliceTarget()
{
    printer.width = printer.depth = printer.height = 200;
    printer.setOrigin(0, 0, 0, 0, 0, 0);
}

void ProjectSliceTarget::sliceBackground(const SlicerParams& params)
{
    // The scene lives only for this call, so the layer count is copied out of it. That happens
    // before the throw, so a cancelled job sets it as well.
    SliceScene scene;
    scene.assignFrom(mProject);
    gcode = GCodeChunks();
    layerCount = 0;
    const bool complete = slice(nullptr, &gcode, scene, params, printer, {}, AccelSettings());
    layerCount = scene.layerStack.count();
    if (!complete)
        throw QString("slicing was cancelled");
}

void installDevToolHooks(SlicerHooks& hooks)
{
    // The hook already set is kept and runs first, so the tests see the layer after it. Installing
    // twice on the same hooks would nest them and test each layer twice.
    auto generate = hooks.generate;
    hooks.generate = [generate](Slicer& s, int j) {
        if (generate)
            generate(s, j);
        // The index is checked before it is used for the layer and its buffers, so a call whose j
        // is outside the layer stack is not tested.
        if (AutoTest::mInstance && s.project && j >= 0 && j < s.project->layerStack.count())
            AutoTest::requestTest(s.project->layerStack.layers[j], *s.LB(j));
    };
    // Chained in the same way, with the debug display after the earlier hook.
    auto jobEnd = hooks.jobEnd;
    hooks.jobEnd = [jobEnd](Slicer& s) {
        if (jobEnd)
            jobEnd(s);
        ZVDebug::showIfNeeded();
    };
}
