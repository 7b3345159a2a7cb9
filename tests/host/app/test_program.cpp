// The real Pellund program as a child process, and a small program that throws from slots under the host's
// application object.
#include "common/ipc.h"
#include "tests/host/comm/testprinter.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// This test process plays the running host: it listens under the host's name.
class SecondStart : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ipc_startServer("Pellund")); }
    void TearDown() override { ipc_stopServer(); }

    // Everything that arrives until the second start has ended, and a moment after.
    QList<QByteArray> run(const QStringList& args, const QString& workingDirectory, int& exitCode)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(workingDirectory);
        p.start(PELLUND_EXE, args);
        QList<QByteArray> got;
        auto drain = [&got] {
            QByteArray m;
            while (ipc_getMessage(m))
                got << m;
        };
        const bool ended = waitFor(
            [&] {
                drain();
                return p.state() == QProcess::NotRunning;
            },
            30000);
        waitFor([] { return false; }, 300);
        drain();
        exitCode = ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1000;
        if (!ended)
            p.kill();
        p.waitForFinished();
        return got;
    }
};

TEST_F(SecondStart, RelativeFileArrivesAsAnAbsolutePathAfterFocus)
{
    QTemporaryDir work;
    QDir().mkpath(work.path() + "/prints");
    int code = 0;
    const QList<QByteArray> got = run({"prints/cube.gcode"}, work.path(), code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(got, (QList<QByteArray> {"focus", "open " + (work.path() + "/prints/cube.gcode").toUtf8()}));
}

TEST_F(SecondStart, WithoutAFileOnlyFocus)
{
    QTemporaryDir work;
    int code = -1;
    for (const QStringList& args : {QStringList(), QStringList {""}}) {
        EXPECT_EQ(run(args, work.path(), code), QList<QByteArray> {"focus"});
        EXPECT_EQ(code, 0);
    }
}

TEST(FirstStart, ListensUnderItsNameUntilTheWindowCloses)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(PELLUND_EXE, QStringList());
    ASSERT_TRUE(waitFor([] { return QFile::exists(ipc_serverPath("Pellund")); }, 20000)) << p.readAll().constData();
    // A second start finds it and ends at once.
    QProcess second;
    second.start(PELLUND_EXE, QStringList());
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    p.kill();
    p.waitForFinished();
}

// A logout or shutdown (SIGTERM), Ctrl+C (SIGINT) and a closed terminal (SIGHUP) end the host as its quit does:
// the event loop ends, the server stops, and the program exits normally.
struct SignalRow
{
    int number;
    const char* name;
};
void PrintTo(const SignalRow& row, std::ostream* os) { *os << row.name; }

class EndSignal : public ::testing::TestWithParam<SignalRow>
{
};

TEST_P(EndSignal, EndsTheHostAsItsQuitDoes)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(PELLUND_EXE, QStringList());
    ASSERT_TRUE(waitFor([] { return QFile::exists(ipc_serverPath("Pellund")); }, 20000)) << p.readAll().constData();
    ::kill(pid_t(p.processId()), GetParam().number);
    const bool ended = p.waitForFinished(15000);
    if (!ended)
        p.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAll().constData();
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(ipc_serverPath("Pellund")));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal,
    ::testing::Values(SignalRow {SIGTERM, "SIGTERM"}, SignalRow {SIGINT, "SIGINT"}, SignalRow {SIGHUP, "SIGHUP"}),
    [](const ::testing::TestParamInfo<SignalRow>& info) { return std::string(info.param.name); });

TEST(ExceptionsInSlots, ShowTheCriticalBoxAndTheHostGoesOn)
{
    QProcess p;
    p.start(EXCEPTION_CHILD_EXE, QStringList());
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QString critical = QString::number(int(QMessageBox::Critical));
    QStringList expected;
    for (const char* text : {"text of a const char*", "text of a QString", "unknown exception type", ""})
        expected << "box icon=" + critical + " title=[] text=[EXCEPTION : " + text + "]";
    expected << "still running";
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, expected);
}

} // namespace
