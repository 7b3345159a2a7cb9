#pragma once
// The automatic slicing test: a developer's regression harness. A run reads a case list (lines of
// "project;profile"), loads each case into the target window's project, slices it with the case's own
// profile and writes a plain-text log with a summary; while a test object exists every finished layer of
// a job is checked (closed outlines and loops, no self-intersections, no crossings, holes, loops and
// fills inside their islands) and each violation is logged as an error.
//
// Case list: blanks anywhere are removed, then it is cut at line feeds (a carriage return before one is
// dropped) and empty lines are dropped; empty fields between several ";" are dropped and exactly two must
// remain. Relative paths are taken from the working folder.
//
// A bad case line, an unloadable project or profile (a profile that is not a JSON object counts) or an
// exception of the slice is a fatal error of that case and the run goes on; the error count restarts with
// each run. GUI thread, apart from requestTest, which the job's layer hook calls from its threads one
// layer at a time.

#include "slicer/engine/Slicer.h"
#include "slicer/model/Project.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QFile>
#include <QMutex>
#include <QString>
#include <QTextStream>

class Island;
class Layer;
class PolyLine;
class QWidget;

// The window a run drives: its project, a slice of it, a repaint. (The accessors carry their own names: the
// main window implements them beside its member "project" and QWidget::update.)
class AutoTestTarget
{
public:
    virtual ~AutoTestTarget() = default;
    virtual Project& testProject() = 0;
    // Slices testProject() with this profile (the window's current preset stays as it is) and returns when
    // the job is over; an internal error of the job is thrown.
    virtual void sliceBackground(const SlicerParams& params) = 0;
    virtual void testRepaint() { }
};

class AutoTest
{
public:
    // Makes the one test object on first use (for that target), then runs one test run.
    static void start(AutoTestTarget& main, const QString& caseListPath, const QString& logPath);
    // Checks one finished layer while a test run's log is open; serialised.
    static void requestTest(const Layer& layer, const Slicer::LayerBuffers& buffers);
    static AutoTest* mInstance; // never deleted

    explicit AutoTest(AutoTestTarget& main);
    void start(const QString& caseListPath, const QString& logPath);

    void test(const Layer& layer, const Slicer::LayerBuffers& buffers);
    void testClosedness(const PolyLine* p, const QString& kind);
    bool testNonSelfIntersection(const PolyLine* p, bool fullWidthOnly) const;
    bool testNonIntersection(const PolyLine* a, const PolyLine* b, bool fullWidthOnly) const;
    bool testInside(const PolyLine* p, const PolyLine* outline, bool fullWidthOnly) const;
    bool testInside(const PolyLine* p, const Island* island, bool fullWidthOnly) const;

    void log(const QString& text);
    void logError(const QString& text);
    void logFatalError(const QString& text);
    void notifyError();
    void notifyFinish();
    void notifyCancel();
    void playSound(const QString& file); // a hook for "test/sounds/finish.wav" and "test/sounds/error.mp3"
    bool performSlice();
    bool readTextFile(const QString& name, QString& text);
    bool readBinaryFile(const QString& name, QByteArray& data);
    bool loadTestCase(const QString& projectPath, const QString& paramsPath);

    static QString separator(); // 50 hyphens
    static QString segTypeName(int type); // "st" + the type's name, "stUnknown" outside the types

    AutoTestTarget& mMain;
    Project* mProject;
    SlicerParams mParams;
    QFile mLogFile;
    QTextStream mLogStream;
    quint64 mErrorCount = 0;
    int mRaftLayers = 0;

private:
    QMutex mLayerMutex; // one layer check at a time
    QMutex mLogMutex;
};

// A target without a window: its own project sliced by the engine into G-code chunks on the calling
// thread, on a printer of its own (200 mm cube unless changed). A cancelled or overtaken job is thrown.
class ProjectSliceTarget : public AutoTestTarget
{
public:
    ProjectSliceTarget();
    Project& testProject() override { return mProject; }
    void sliceBackground(const SlicerParams& params) override;

    Project mProject;
    PrinterPreset printer;
    GCodeChunks gcode; // of the last slice
    int layerCount = 0; // of the last slice
};

// Opens the log of a finished run with the desktop's handler for the file (never a command line).
void openAutoTestLog(const QString& logPath);
// The diagnostic command: asks for a case list (through the file dialogs) and runs it with its log beside
// it, "<list name>.autotest.log". Nothing when the dialog is cancelled.
void runAutoTestCommand(QWidget* parent, AutoTestTarget& main);
QString autoTestLogPathFor(const QString& caseListPath);

// Hooks the developer tools into every later slicing job: the layer check after each layer's paths and
// the debug view's showing at the end of each job. Call once at start-up, before jobs run.
void installDevToolHooks(SlicerHooks& hooks);
