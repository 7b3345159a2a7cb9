// zvslice: slices model files (STL, OBJ, 3MF, PNG height map) or a ".zvprj" project into a G-code file
// with all cores. Models are placed on the bed as the project places them; the file is written complete
// or not at all (QSaveFile); any failure is one "zvslice: error: ..." line and exit code 1.
//
// A print that would leave the printer's bed (models, skirt, brim, raft or prime pillar) is refused and nothing is
// written. Paths are used as the user gives them, relative to the working folder, byte for byte (names that are
// not UTF-8 included). Only regular files are read or replaced; the output may not be one of the inputs.
// A job whose G-code would build nothing (no extruding move of a model) is a failure, not a success.

#include "common/accel.h"
#include "common/filenamecodec.h"
#include "common/utils.h"
#include "slicer/engine/BedCheck.h"
#include "slicer/engine/GCodeFeed.h"
#include "slicer/engine/Slice.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/geometry/Workers.h"
#include "slicer/model/Project.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& message) { throw message; }

SlicerParams readProfile(const QString& path)
{
    // A pipe would block the open for ever, a device might never end.
    const QString problem = notARegularFile(path);
    if (!problem.isEmpty())
        fail("cannot read profile " + path + ": " + problem);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail("cannot read profile " + path + ": " + f.errorString());
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        fail("cannot read profile " + path + ": " + f.errorString());
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        fail("profile " + path + " is not a slicing profile ("
            + (err.error != QJsonParseError::NoError ? err.errorString() + " at byte " + QString::number(err.offset)
                                                     : QString("not a JSON object"))
            + ")");
    SlicerParams p;
    p.fromJson(doc);
    return p;
}

// "W,D,H" in mm: the default printer with that bed.
PrinterPreset readPrinterSize(const QString& text)
{
    const QStringList parts = text.split(',');
    bool ok = parts.count() == 3;
    float v[3] = {};
    for (int i = 0; ok && i < 3; ++i) {
        v[i] = QLocale::c().toFloat(parts[i].trimmed(), &ok);
        ok = ok && v[i] > 0 && v[i] < 10000;
    }
    if (!ok)
        fail("--printer wants width,depth,height in mm, e.g. 200,200,180; got \"" + text + "\"");
    return defaultPrinterPreset(v[0], v[1], v[2]);
}

// A distance in mm from lo up to (not including) hi.
float readMm(const QString& text, const char* option, float lo, float hi)
{
    bool ok = false;
    const float v = QLocale::c().toFloat(text.trimmed(), &ok);
    if (!ok || !(v >= lo && v < hi))
        fail(QString("--%1 wants mm from %2 up to %3; got \"%4\"").arg(option).arg(lo).arg(hi).arg(text));
    return v;
}

int readInt(const QString& text, const char* option, int lo, int hi)
{
    bool ok = false;
    const int v = QLocale::c().toInt(text, &ok);
    if (!ok || v < lo || v > hi)
        fail(QString("--%1 wants a number from %2 to %3; got \"%4\"").arg(option).arg(lo).arg(hi).arg(text));
    return v;
}

// Progress on a terminal: one line rewritten in place; nothing when the output is not a terminal.
class TerminalProgress
{
public:
    explicit TerminalProgress(bool quiet)
        : show(!quiet && isatty(fileno(stderr)))
    {
    }
    void update(int done, int total)
    {
        if (!show || total <= 0)
            return;
        std::fprintf(stderr, "\rSlicing: layer %d of %d (%d%%)   ", done, total, done * 100 / total);
        std::fflush(stderr);
        shown = true;
    }
    void end()
    {
        if (shown)
            std::fprintf(stderr, "\r%60s\r", "");
        shown = false;
    }

private:
    bool show;
    bool shown = false;
};

// Writes the finished layers to the output while the later ones are still being sliced: a large G-code file
// then costs no time of its own after the job. Nothing replaces the output before commit(); a job that fails
// leaves it as it was. A new feed of the document (the per-head runs of a two-head job, then their merge)
// starts the file afresh. An output folder that does not exist yet is made only for a job that succeeds: then
// the document is written at the end.
class StreamedSave
{
public:
    StreamedSave(GCodeDocumentFeed& feed, const QString& path)
        : feed(feed)
        , path(path)
    {
        if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
            return;
        restart();
        writer = std::thread([this] { run(); });
    }
    ~StreamedSave() { stop(); } // without a commit the output stays as it was

    // Ends the writing and replaces the output with the whole document.
    void commit()
    {
        stop();
        if (!file)
            feed.gcode.save(path, &error);
        else if (error.isEmpty() && !file->commit())
            error = file->errorString();
        if (!error.isEmpty())
            fail("cannot write " + path + ": " + error);
    }

private:
    GCodeDocumentFeed& feed;
    const QString path;
    std::unique_ptr<QSaveFile> file;
    std::thread writer;
    std::atomic<bool> stopping {false};
    int startsSeen = -1;
    size_t written = 0; // chunks of the current feed in the file
    QString error; // the first write failure; later chunks are not written

    void restart()
    {
        file = std::make_unique<QSaveFile>(path);
        written = 0;
        if (!file->open(QIODevice::WriteOnly))
            error = file->errorString();
    }

    // Writes the chunks appended since the last pass; false when there were none.
    bool pass()
    {
        std::vector<QByteArray> texts;
        {
            QMutexLocker lock(&feed.gcode.mutex);
            const int starts = feed.startCount.load();
            if (starts != startsSeen || feed.gcode.chunks.size() < written) {
                if (startsSeen != -1 || written > 0)
                    restart();
                startsSeen = starts;
            }
            for (size_t i = written; i < feed.gcode.chunks.size(); ++i)
                texts.push_back(feed.gcode.chunks[i]->text);
            written = feed.gcode.chunks.size();
        }
        for (const QByteArray& t : texts)
            if (error.isEmpty() && file->write(t) != t.size())
                error = file->errorString();
        return !texts.empty();
    }

    void run()
    {
        while (!stopping.load()) {
            if (!pass())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pass();
    }

    void stop()
    {
        if (!writer.joinable())
            return;
        stopping.store(true);
        writer.join();
    }
};

// Refused before slicing: an output that is a folder, device or pipe (GCode::save refuses it as well),
// or that is one of the inputs, which the job would overwrite with G-code.
void checkOutput(const QString& out, const QList<QPair<QString, int>>& inputs, const QString& profile)
{
    const QFileInfo target(out);
    if (!target.exists())
        return; // a new file, or a dangling link: nothing there to lose
    const QString problem = notARegularFile(out);
    if (!problem.isEmpty())
        fail("cannot write " + out + ": " + problem);
    const QString canonical = target.canonicalFilePath();
    QStringList sources = {profile};
    for (const auto& in : inputs)
        sources.append(in.first);
    for (const QString& s : sources)
        if (!s.isEmpty() && QFileInfo(s).canonicalFilePath() == canonical)
            fail("cannot write " + out + ": it is the input " + s);
}

// Refused before slicing: models (with their bars) larger than the printer, or lying off its bed. The bounds are
// in the bed-centred world frame: x to the right, y up, z to the front.
void checkOnTheBed(const TarnAABBox3& bb, const PrinterPreset& preset)
{
    // A size in tenths of a millimetre up to a kilometre; beyond that (a stray vertex) in powers of ten.
    auto size = [](float v) { return std::fabs(v) < 1e6f ? QString::number(v, 'f', 1) : QString::number(v, 'g', 3); };
    // The height above the bed: the slicing starts there whatever lies lower. A NaN never fits.
    const float w = bb.max.x - bb.min.x, d = bb.max.z - bb.min.z, h = bb.max.y - std::max(0.0f, bb.min.y);
    if (!(w <= preset.width && d <= preset.depth && h <= preset.height && std::isfinite(bb.min.y)))
        fail(QString("the models (%1 x %2 x %3 mm) do not fit on the %4 x %5 x %6 mm printer")
                 .arg(size(w))
                 .arg(size(d))
                 .arg(size(bb.max.y - bb.min.y))
                 .arg(preset.width)
                 .arg(preset.depth)
                 .arg(preset.height));
    // They would fit: say where they stand out.
    const float hw = preset.width / 2, hd = preset.depth / 2;
    const struct
    {
        float by;
        const char* where;
    } beyond[] = {{-hw - bb.min.x, "beyond its left edge"}, {bb.max.x - hw, "beyond its right edge"},
        {-hd - bb.min.z, "beyond its back edge"}, {bb.max.z - hd, "beyond its front edge"},
        {bb.max.y - preset.height, "above the printer's height"}};
    QStringList out;
    for (const auto& b : beyond)
        if (b.by > 0)
            out.append(size(b.by) + " mm " + b.where);
    if (!out.isEmpty())
        fail(QString("the models lie off the bed: %1 (the %2 x %3 mm bed)")
                 .arg(out.join(", "))
                 .arg(preset.width)
                 .arg(preset.depth));
}

// The printed moves' extent along the world x axis: NaN where nothing is printed.
std::pair<float, float> printedXRange(const PrintedExtents& e, const PrinterPreset& preset)
{
    const M44f m = preset.getMatrix(0);
    float lo = NAN, hi = NAN;
    for (int t = 0; t < PrintedExtents::typeCount; ++t)
        if (e.has[t])
            for (const float gx : {e.box[t][0], e.box[t][3]}) {
                const float x = m.transformProj(V3f(gx, 0, 0)).x;
                lo = std::isnan(lo) ? x : std::min(lo, x);
                hi = std::isnan(hi) ? x : std::max(hi, x);
            }
    return {lo, hi};
}

// How far head 1's print reaches beyond the right edge of the part of the bed it prints in, and how much room the
// bed leaves on its left.
float beyondHeadOnesRight(const PrintedExtents& e, const PrinterPreset& preset)
{
    return printedXRange(e, preset).second - printableBox(preset).max.x;
}
float roomOnTheLeft(const PrintedExtents& e, const PrinterPreset& preset)
{
    return printedXRange(e, preset).first - printableBox(preset).min.x;
}

int run(QCoreApplication& app)
{
    QCommandLineParser cli;
    cli.setApplicationDescription("Slices model files or a project into a G-code file.");
    const QCommandLineOption helpOpt = cli.addHelpOption();
    cli.addPositionalArgument("inputs", "Model files (.stl, .obj, .3mf, .png) or one .zvprj project.", "inputs...");
    const QCommandLineOption outOpt(
        {"o", "output"}, "G-code file to write (default: <first input>.gcode here).", "file");
    const QCommandLineOption profileOpt({"p", "profile"}, "Slicing profile (.zvsp JSON); defaults otherwise.", "file");
    const QCommandLineOption printerOpt("printer",
        QString("Bed width,depth,height in mm (default: the window's default printer, %1,%2,%3).")
            .arg(DefaultPrinter::width)
            .arg(DefaultPrinter::depth)
            .arg(DefaultPrinter::height),
        "w,d,h");
    const QCommandLineOption dualOpt("dual-mode", "Printer with a second head in this dual-head mode (0-4).", "mode");
    const QCommandLineOption headOffsetOpt("head-offset",
        QString("Distance in mm between the two heads along X, with --dual-mode (default: the Orvex Vanta's, %1).")
            .arg(DefaultPrinter::dualHeadOffset),
        "mm");
    const QCommandLineOption headOpt("head", "Head (0 or 1) printing the models named after it.", "n");
    const QCommandLineOption threadsOpt({"j", "threads"}, "Threads to slice with (default: all cores).", "n");
    const QCommandLineOption quietOpt({"q", "quiet"}, "No progress and no closing line.");
    cli.addOptions({outOpt, profileOpt, printerOpt, dualOpt, headOffsetOpt, headOpt, threadsOpt, quietOpt});
    if (!cli.parse(app.arguments()))
        fail(cli.errorText() + " (see --help)");
    if (cli.isSet(helpOpt))
        cli.showHelp(0);

    // --head applies to the models that follow it, so walk the raw arguments for the assignment.
    QList<QPair<QString, int>> inputs;
    {
        int head = 0;
        const QStringList args = app.arguments();
        const QStringList valued
            = {"-o", "--output", "-p", "--profile", "--printer", "--dual-mode", "--head-offset", "-j", "--threads"};
        for (int i = 1; i < args.count(); ++i) {
            const QString& a = args[i];
            if (a == "--head" && i + 1 < args.count()) {
                head = readInt(args[++i], "head", 0, 1);
            } else if (a.startsWith("--head=")) {
                head = readInt(a.mid(7), "head", 0, 1);
            } else if (valued.contains(a)) {
                ++i;
            } else if (!a.startsWith('-')) {
                inputs.append({a, head});
            }
        }
    }
    if (inputs.isEmpty())
        fail("no input files (see --help)");

    SlicerParams params;
    if (cli.isSet(profileOpt))
        params = readProfile(cli.value(profileOpt));
    const QStringList problems = params.unusableSettings();
    if (!problems.isEmpty())
        fail("unusable profile: " + problems.join("; "));

    // The window's default printer, so that a project's G-code lands where the window puts it; with the start and
    // end G-code of the window's printers: homing, and the lift at the end.
    PrinterPreset preset = cli.isSet(printerOpt) ? readPrinterSize(cli.value(printerOpt)) : defaultPrinterPreset();
    // Two heads stand apart by the offset of a real two-head printer: in parallel and mirror mode head 2's copy must
    // keep that distance from head 1.
    if (cli.isSet(dualOpt)) {
        preset.dualExtruder = true;
        preset.dualMode = readInt(cli.value(dualOpt), "dual-mode", 0, 4);
        preset.headOffsetX = cli.isSet(headOffsetOpt) ? readMm(cli.value(headOffsetOpt), "head-offset", 0, preset.width)
                                                      : float(DefaultPrinter::dualHeadOffset);
    } else if (cli.isSet(headOffsetOpt)) {
        fail("--head-offset needs a printer with two heads (--dual-mode)");
    }
    // A mode that leaves head 1 no part of the bed, or a parallel copy nearer than the heads stand, fails whatever is
    // printed: said before anything is sliced, in the bed rule's words over no moves at all.
    if (const QString mode = offTheBedReason(PrintedExtents(), preset, params); !mode.isEmpty())
        fail(mode);

    // Set before the models are read: their loading runs on the same team as the slicing.
    const int threads = cli.isSet(threadsOpt) ? readInt(cli.value(threadsOpt), "threads", 1, 1024)
                                              : int(std::max(1u, std::thread::hardware_concurrency()));
    parallelSetup(threads, QThread::NormalPriority);

    for (const auto& in : inputs) {
        const QString problem = notARegularFile(in.first);
        if (!problem.isEmpty())
            fail("cannot open " + in.first + ": " + problem);
    }
    QString out = cli.value(outOpt);
    if (out.isEmpty())
        out = QFileInfo(inputs.first().first).completeBaseName() + ".gcode";
    checkOutput(out, inputs, cli.value(profileOpt));

    Project project;
    bool placeModels = false;
    for (const auto& in : inputs) {
        // Absolute, so that the file functions never take a user's "C:/..." for a developer path.
        const QString path = QFileInfo(in.first).absoluteFilePath();
        if (in.first.endsWith(".zvprj", Qt::CaseInsensitive)) {
            if (!project.objects.isEmpty())
                fail("a project must be the first and only project input");
            project.loadFromFile(path);
        } else {
            Obj* o;
            try {
                o = project.addObj(path, false, true);
            } catch (const QString& e) {
                fail("cannot read " + in.first + ": " + e);
            }
            o->toolHead = in.second;
            placeModels = true;
        }
    }
    if (project.objects.isEmpty())
        fail("nothing to slice: the inputs hold no objects");
    const bool mirrored = preset.dualExtruder && preset.dualMode == PrinterPreset::MirrorMode;
    if (placeModels) {
        // Where the window puts them: in parallel and mirror mode the second head prints the copy beside them. In
        // mirror mode they start at the centre of the bed's left half, where they always stood, and move left
        // after a first slice only as far as head 2's distance from head 1 needs.
        PrinterPreset centred = preset;
        centred.headOffsetX = 0;
        project.setWorkareaCenter(V2f(centred.workareaCenterX(), 0));
        project.realignAll();
    }
    // Bars count: a bar far above the models would make the job slice up to it. A NaN never fits.
    TarnAABBox3 bb = project.calcBounds(2);
    if (!project.supportBars.isEmpty())
        bb = bb.united(project.supportBarBounds());
    checkOnTheBed(bb, preset);

    SliceScene scene;
    scene.assignFrom(project);
    GCodeDocumentFeed feed;
    feed.redrawIntervalMs = 200;
    TerminalProgress progress(cli.isSet(quietOpt));
    auto onRedraw = [&](int) {
        QMutexLocker lock(&feed.gcode.mutex);
        progress.update(int(feed.gcode.chunks.size()), scene.layerStack.count());
    };
    StreamedSave save(feed, out);
    auto sliceScene = [&] {
        bool complete = false;
        try {
            complete = slice(&feed, nullptr, scene, params, preset, onRedraw, AccelSettings());
        } catch (const std::bad_alloc&) {
            progress.end();
            fail("out of memory while slicing");
        } catch (...) {
            progress.end();
            throw;
        }
        progress.end();
        if (!complete)
            fail("slicing was cancelled");
    };
    sliceScene();
    // One pass over the G-code per job sliced: where its printed moves lie, as the bed rule reads it.
    PrintedExtents printed = printedExtents(feed.gcode, preset);
    if (mirrored && placeModels) {
        // Skirt, brim and raft are known only now: a print that comes closer to head 2 than the head offset moves
        // left once, if the bed has room for it there, and is sliced again.
        const float over = beyondHeadOnesRight(printed, preset);
        if (over > 0 && over <= roomOnTheLeft(printed, preset)) {
            project.setWorkareaCenter(V2f(project.workareaCenter.x - (over + 0.1f), 0));
            scene.assignFrom(project);
            sliceScene();
            printed = printedExtents(feed.gcode, preset);
        }
    }
    // A skirt around nothing is not a print; the window says the same.
    if (const QString nothing = nothingToPrintReason(feed.gcode); !nothing.isEmpty())
        fail(nothing);
    // Skirt, brim, raft and pillars are placed only by the job: the whole print is checked before it is written.
    if (const QString off = offTheBedReason(printed, preset, params); !off.isEmpty())
        fail(off);
    save.commit();
    if (!cli.isSet(quietOpt))
        std::printf("%d layers, G-code written to %s\n", scene.layerStack.count(),
            qPrintable(QDir::toNativeSeparators(QFileInfo(out).absoluteFilePath())));
    // The G-code is committed and nothing else is open: the process ends here rather than freeing the meshes,
    // the layers and the document piece by piece, which held a large job's end on one thread.
    std::fflush(stdout);
    std::_Exit(0);
}
} // namespace

int main(int argc, char** argv)
{
    installLosslessFileNameCodec();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("zvslice");
    try {
        return run(app);
    } catch (const QString& e) {
        std::fprintf(stderr, "zvslice: error: %s\n", qPrintable(QString(e).simplified()));
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "zvslice: error: out of memory\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zvslice: error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "zvslice: error: internal failure\n");
    }
    return 1;
}
