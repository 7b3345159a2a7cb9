// The include structure of the libraries below the programs: common includes neither program, a host folder
// includes nothing of a host folder above it (applet, then comm, then app), and no two host files (a header
// and its source count as one) include each other. The check runs over the source tree and, to show that it
// sees each kind of offence, over small trees written by the cases.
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

// Lower folders first: a file may include its own folder's files and those of the folders before it.
const QStringList kLayers = {"common", "host/applet", "host/comm", "host/app"};

// The source's path without its extension: a header and its sources make one unit.
QString unitOf(const QString& path) { return path.left(path.lastIndexOf('.')); }

QString folderOf(const QString& unit) { return unit.left(unit.lastIndexOf('/')); }

int layerOf(const QString& unit)
{
    const QString folder = folderOf(unit);
    return int(kLayers.indexOf(folder));
}

// Every unit of the checked folders with the units it includes, by paths relative to the root. A generated
// form header ("ui_<Form>.h") stands for the folder that holds <Form>.ui.
QMap<QString, QSet<QString>> includeGraph(const QString& root)
{
    static const QRegularExpression kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re", QRegularExpression::MultilineOption);
    const QDir top(root);
    QMap<QString, QString> forms; // form name -> unit
    QStringList sources;
    for (const QString& folder : {QString("common"), QString("host")}) {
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
            if (name.startsWith("ui_") && forms.contains(base.mid(3)))
                uses << forms.value(base.mid(3));
            else if (name.contains('/'))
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
        const bool inHost = unit.startsWith("host/");
        for (const QString& used : it.value()) {
            const bool usedProgram = used.startsWith("host/") || used.startsWith("slicer/");
            if (unit.startsWith("common/") && usedProgram)
                offences << unit + " -> " + used;
            else if (inHost && (used.startsWith("slicer/") || layerOf(used) > layerOf(unit)))
                offences << unit + " -> " + used;
            else if (inHost && used.startsWith("host/") && unit < used && graph.value(used).contains(unit))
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
        // A header and a source of two units include each other's headers.
        TreeCase {"mutual",
            {{"host/app/FrmAddPrinter.cpp", "#include \"host/app/FrmMain.h\"\n"},
                {"host/app/FrmMain.cpp", "#include \"host/app/FrmAddPrinter.h\"\n"}},
            {"host/app/FrmAddPrinter <-> host/app/FrmMain"}}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return caseName(info.param.name); });

} // namespace
