// The include structure of the libraries below the programs: common includes neither program, and neither
// its core nor the slicing core includes its GUI part; each program's folders stand in an order (the host's
// applet, then comm, then app; the slicer's from geometry up to app), and a folder includes nothing of a
// folder above it nor of the other program; no two host files (a header and its source count as one) include
// each other. The check runs over the source tree and, to show that it sees each kind of offence, over small
// trees written by the cases.
#include "tests/testutil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

// Lower folders first, by rank: a file may include its own folder's files and those of lower ranks; folders of
// one rank may include each other. The common library is below both programs.
const QMap<QString, int> kRanks = {{"common", 0}, {"host/applet", 1}, {"host/comm", 2}, {"host/app", 3},
    {"slicer/geometry", 1}, {"slicer/polygon", 2}, {"slicer/model", 2}, {"slicer/params", 2}, {"slicer/gcodegen", 3},
    {"slicer/engine", 4}, {"slicer/render", 5}, {"slicer/viewer", 6}, {"slicer/commands", 7}, {"slicer/options", 8},
    {"slicer/previews", 9}, {"slicer/dialogs", 10}, {"slicer/devtools", 11}, {"slicer/app", 12}};

// The common library's GUI part, built on its core; the core must not need it, nor the slicing core (the slicer
// folders up to the engine's rank), which is built without widgets.
const QStringList kCommonGui = {"common/filedialogs", "common/guihelpers", "common/perftable"};
const int kSlicingCoreTop = 4;

// The source's path without its extension: a header and its sources make one unit.
QString unitOf(const QString& path) { return path.left(path.lastIndexOf('.')); }

QString folderOf(const QString& unit) { return unit.left(unit.lastIndexOf('/')); }

QString programOf(const QString& unit) { return unit.startsWith("common/") ? QString() : unit.section('/', 0, 0); }

// Every unit of the checked folders with the units it includes, by paths relative to the root. A generated
// form header ("ui_<Form>.h") stands for the folder that holds <Form>.ui; each program builds its own forms, so
// a form name that both use stands for the including program's form.
QMap<QString, QSet<QString>> includeGraph(const QString& root)
{
    static const QRegularExpression kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re", QRegularExpression::MultilineOption);
    const QDir top(root);
    QMultiMap<QString, QString> forms; // form name -> unit
    QStringList sources;
    for (const QString& folder : {QString("common"), QString("host"), QString("slicer")}) {
        QDirIterator it(
            top.filePath(folder), {"*.h", "*.cpp", "*.c", "*.ui"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = top.relativeFilePath(it.next());
            if (path.endsWith(".ui"))
                forms.insert(QFileInfo(path).completeBaseName(), unitOf(path));
            else
                sources << path;
        }
    }
    QMap<QString, QSet<QString>> graph;
    for (const QString& path : sources) {
        QFile file(top.filePath(path));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        QSet<QString>& uses = graph[unitOf(path)];
        for (auto m = kInclude.globalMatch(text); m.hasNext();) {
            const QString name = m.next().captured(1);
            const QString base = QFileInfo(name).completeBaseName();
            if (name.startsWith("ui_") && forms.contains(base.mid(3))) {
                const QStringList candidates = forms.values(base.mid(3));
                QString form = candidates.first();
                for (const QString& candidate : candidates)
                    if (programOf(candidate) == programOf(path))
                        form = candidate;
                uses << form;
            } else if (name.contains('/'))
                uses << unitOf(name);
        }
        uses.remove(unitOf(path));
    }
    return graph;
}

QStringList includeOffences(const QString& root)
{
    const QMap<QString, QSet<QString>> graph = includeGraph(root);
    QStringList offences;
    for (auto it = graph.begin(); it != graph.end(); ++it) {
        const QString& unit = it.key();
        const QString program = programOf(unit);
        const int rank = kRanks.value(folderOf(unit), -1);
        if (rank < 0) {
            offences << unit + " is in a folder outside the order";
            continue;
        }
        const bool inCore
            = (program.isEmpty() && !kCommonGui.contains(unit)) || (program == "slicer" && rank <= kSlicingCoreTop);
        for (const QString& used : it.value()) {
            const QString usedProgram = programOf(used);
            if (!usedProgram.isEmpty() && usedProgram != program)
                offences << unit + " -> " + used;
            else if (kRanks.value(folderOf(used), -1) > rank || (inCore && kCommonGui.contains(used)))
                offences << unit + " -> " + used;
            else if (program == "host" && usedProgram == program && unit < used && graph.value(used).contains(unit))
                offences << unit + " <-> " + used;
        }
    }
    offences.sort();
    return offences;
}

TEST(IncludeStructure, SourceTreeHasNoUpwardOrMutualIncludes)
{
    const QStringList offences = includeOffences(SOURCE_ROOT);
    EXPECT_TRUE(offences.isEmpty()) << offences.join('\n').toStdString();
}

struct TreeCase
{
    const char* name;
    QMap<QString, QByteArray> files; // path -> content
    QStringList offences;
};

// A failing case is named by its name, not by its bytes.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class IncludeCheck : public ::testing::TestWithParam<TreeCase>
{
};

TEST_P(IncludeCheck, SeesEachKindOfOffence)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (auto it = GetParam().files.begin(); it != GetParam().files.end(); ++it) {
        const QString path = dir.filePath(it.key());
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
    EXPECT_EQ(includeOffences(dir.path()), GetParam().offences);
}

INSTANTIATE_TEST_SUITE_P(Table, IncludeCheck,
    ::testing::Values(
        // Downward includes and a unit's source including its own header are the normal case.
        TreeCase {"downward",
            {{"host/app/Frm.cpp", "#include \"host/app/Frm.h\"\n#include \"host/comm/link.h\"\n"},
                {"host/app/Frm.h", "#include \"common/utils.h\"\n"},
                {"host/comm/link.cpp", "#include \"common/utils.h\"\n"}, {"common/utils.h", "#include <QString>\n"}},
            {}},
        // The communication folder reaches into the windows' folder.
        TreeCase {"comm_includes_app", {{"host/comm/link.cpp", "#include \"host/app/FrmMain.h\"\n"}},
            {"host/comm/link -> host/app/FrmMain"}},
        // A form's generated header belongs to the folder of its form.
        TreeCase {"comm_includes_app_form",
            {{"host/comm/link.cpp", "#include \"ui_FramePrinter.h\"\n"}, {"host/app/FramePrinter.ui", "<ui/>\n"}},
            {"host/comm/link -> host/app/FramePrinter"}},
        // The applet is below the communication folder.
        TreeCase {"applet_includes_comm", {{"host/applet/chip.cpp", "  #  include \"host/comm/link.h\"\n"}},
            {"host/applet/chip -> host/comm/link"}},
        // The common library includes a program's file.
        TreeCase {"common_includes_programs",
            {{"common/utils.cpp", "#include \"host/comm/link.h\"\n#include \"slicer/app/FrmMain.h\"\n"}},
            {"common/utils -> host/comm/link", "common/utils -> slicer/app/FrmMain"}},
        // The common library's core needs its GUI part; the GUI part builds on the core.
        TreeCase {"common_core_includes_gui",
            {{"common/gcode.cpp", "#include \"common/guihelpers.h\"\n"},
                {"common/perftable.cpp", "#include \"common/guihelpers.h\"\n#include \"common/zvsettings.h\"\n"}},
            {"common/gcode -> common/guihelpers"}},
        // The slicing engine needs the common library's GUI part.
        TreeCase {"engine_includes_common_gui", {{"slicer/engine/Slice.cpp", "#include \"common/perftable.h\"\n"}},
            {"slicer/engine/Slice -> common/perftable"}},
        // The programs reach into each other.
        TreeCase {"programs_include_each_other",
            {{"host/comm/link.cpp", "#include \"slicer/model/Loader.h\"\n"},
                {"slicer/model/Loader.cpp", "#include \"host/comm/link.h\"\n"}},
            {"host/comm/link -> slicer/model/Loader", "slicer/model/Loader -> host/comm/link"}},
        // Both programs have a main window form: each includes its own.
        TreeCase {"same_form_in_both_programs",
            {{"host/app/FrmMain.cpp", "#include \"ui_FrmMain.h\"\n"}, {"host/app/FrmMain.ui", "<ui/>\n"},
                {"slicer/app/FrmMain.cpp", "#include \"ui_FrmMain.h\"\n"}, {"slicer/app/FrmMain.ui", "<ui/>\n"},
                {"host/comm/link.cpp", "#include \"ui_FrmMain.h\"\n"}},
            {"host/comm/link -> host/app/FrmMain"}},
        // Slicer folders include lower ones and those of their own rank.
        TreeCase {"slicer_downward",
            {{"slicer/app/FrmMain.cpp", "#include \"slicer/devtools/ZVDebug.h\"\n#include \"ui_ZVDebug.h\"\n"},
                {"slicer/devtools/ZVDebug.ui", "<ui/>\n"},
                {"slicer/engine/Slice.cpp", "#include \"slicer/gcodegen/GCode.h\"\n#include \"common/gcode.h\"\n"},
                {"slicer/model/Mesh.cpp", "#include \"slicer/params/Params.h\"\n#include \"slicer/polygon/Poly.h\"\n"}},
            {}},
        // The viewer holds a developer tool.
        TreeCase {"viewer_includes_devtools",
            {{"slicer/viewer/ZVPausedLayerSlider.h", "#include \"slicer/devtools/ZVDebug.h\"\n"}},
            {"slicer/viewer/ZVPausedLayerSlider -> slicer/devtools/ZVDebug"}},
        // A command calls the main window, through its header and its form.
        TreeCase {"commands_include_app",
            {{"slicer/commands/KeyFilter.cpp", "#include \"slicer/app/FrmMain.h\"\n#include \"ui_FrmMain.h\"\n"},
                {"slicer/app/FrmMain.ui", "<ui/>\n"}},
            {"slicer/commands/KeyFilter -> slicer/app/FrmMain"}},
        // The lowest slicer folder reaches one rank up.
        TreeCase {"geometry_includes_polygon", {{"slicer/geometry/Box.cpp", "#include \"slicer/polygon/Poly.h\"\n"}},
            {"slicer/geometry/Box -> slicer/polygon/Poly"}},
        // A folder that is not placed in the order cannot be checked.
        TreeCase {"unplaced_folder", {{"slicer/extra/Tool.cpp", "#include \"common/utils.h\"\n"}},
            {"slicer/extra/Tool is in a folder outside the order"}},
        // A header and a source of two units include each other's headers.
        TreeCase {"mutual",
            {{"host/app/FrmAddPrinter.cpp", "#include \"host/app/FrmMain.h\"\n"},
                {"host/app/FrmMain.cpp", "#include \"host/app/FrmAddPrinter.h\"\n"}},
            {"host/app/FrmAddPrinter <-> host/app/FrmMain"}}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return caseName(info.param.name); });

} // namespace
