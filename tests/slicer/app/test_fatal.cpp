// The fatal-error road in a real child process: status, the one details file, the alert and standard error.

#include "tests/testutil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct FatalCase
{
    const char* name;
    const char* scenario;
    QByteArray firstLine; // of the details file, as Latin-1 bytes
    bool plantLink = false; // a link to another file waits at the details file's name
};

class FatalRoad : public ::testing::TestWithParam<FatalCase>
{
};

TEST_P(FatalRoad, EndsWith255AndOneRecord)
{
    const FatalCase& c = GetParam();
    QTemporaryDir data;
    const QString folder = data.path() + "/fatalchild";
    const QString details = folder + "/ZVError.txt";
    const QString bystander = data.path() + "/bystander.txt";
    if (c.plantLink) {
        QDir().mkpath(folder);
        QFile f(bystander);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("untouched");
        f.close();
        ASSERT_TRUE(QFile::link(bystander, details));
    }

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", data.path());
    p.setProcessEnvironment(env);
    p.start(FATAL_CHILD_EXE, {c.scenario});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QByteArray err = p.readAllStandardError();

    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 255) << err.constData();

    QStringList files;
    for (QDirIterator it(folder, QDir::Files | QDir::System, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    EXPECT_EQ(files, QStringList {details});
    QFile f(details);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    const QByteArray content = f.readAll();
    EXPECT_TRUE(content.startsWith(c.firstLine + "\r\n")) << content.constData();
    const QList<QByteArray> stack = content.mid(c.firstLine.size() + 2).split('\n');
    EXPECT_GE(stack.size(), 3) << content.constData(); // frames, each ending in LF
    if (c.plantLink) {
        QFile b(bystander);
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        EXPECT_EQ(b.readAll(), "untouched");
    }

    EXPECT_TRUE(err.contains("Fatal error: Unexpected exception!\r\n")) << err.constData();
    EXPECT_EQ(out.count("ALERT "), 1) << out.toStdString();
    EXPECT_TRUE(out.contains("ALERT Zyvane|Fatal error: Unexpected exception!\r\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("Details have been written to file: " + details)) << out.toStdString();
}

const FatalCase kFatalCases[] = {
    // an exception out of an event handler; "Ω" is not Latin-1
    {"ExceptionFromEventHandler", "throw", "Zugriff verweigert: ?-Fehler"},
    // a fault before any window, alerted by the re-executed program
    {"SegmentationFault", "segv", "Invalid memory access (segmentation fault)"},
    // a runaway recursion: the handler runs on a stack of its own
    {"StackOverflow", "recursion", "Invalid memory access (segmentation fault)"},
    // an exception that escapes a thread reaches the terminate handler
    {"UncaughtInThread", "terminate", "Unknown signal received"},
    // a second fault while the first is handled leaves the first one's record alone
    {"SecondFaultWhileHandling", "twice", "first failure"},
    // the record replaces what waits at its name, and follows no link
    {"PlantedLink", "throw", "Zugriff verweigert: ?-Fehler", true},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, FatalRoad, ::testing::ValuesIn(kFatalCases),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return caseName(info.param.name); });

} // namespace
