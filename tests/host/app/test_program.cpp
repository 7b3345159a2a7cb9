// The real Pellund program as a child process, a small program that throws from slots under the host's
// application object, and the host's window as a child on an X server that goes away under it.
#include "common/ipc.h"
#include "host/app/FrmMain.h"
#include "host/app/termsignals.h"
#include "host/comm/cusbprinter.h"
#include "tests/host/app/endsignals.h"
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"
#include "tests/testchild.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <tuple>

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

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, ::testing::ValuesIn(kEndSignals), signalRowName);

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

// The host's process ends under a printer that prints or holds a heat-up, as a child on an X server of its own.
// The X server ends under it (a logout without session management, a desktop that crashes): Qt's display
// connection breaks and it ends the process with exit(), no event loop running any more. Or a logout's SIGTERM
// reaches it: it quits. Or it crashes, or aborts (a failed assertion, qFatal): the fault ends it. Each way the
// printer gets its heater and fan lines before the process is gone, past the line it holds.
struct HeldLine
{
    const char* name;
    QByteArray held; // a line the printer holds for good; empty: it answers every line
    bool endsWait; // a heat wait, which M108 ends first
};
void PrintTo(const HeldLine& row, std::ostream* os) { *os << row.name; }
const HeldLine kHeldLines[] = {
    {"mid_print", "", false},
    {"held_heat_up", "M109 S210", true},
};

enum class HostEnd { DisplayLost, Sigterm, Fault };
struct HostEndRow
{
    HostEnd way;
    const char* name;
    int signal; // the signal sent to the host; 0: none
};
void PrintTo(const HostEndRow& row, std::ostream* os) { *os << row.name; }
const HostEndRow kHostEnds[] = {{HostEnd::DisplayLost, "display_lost", 0}, {HostEnd::Sigterm, "sigterm", SIGTERM},
    {HostEnd::Fault, "segfault", SIGSEGV}, {HostEnd::Fault, "abort", SIGABRT}};

class HostEnds : public ::testing::TestWithParam<std::tuple<HostEndRow, HeldLine>>
{
};

TEST_P(HostEnds, ThePrinterGetsItsHeaterAndFanLinesBeforeTheProcessIsGone)
{
    const HostEnd way = std::get<0>(GetParam()).way;
    const int signal = std::get<0>(GetParam()).signal;
    const HeldLine& row = std::get<1>(GetParam());
    QProcess xserver;
    xserver.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    ASSERT_TRUE(waitFor([&] { return xserver.canReadLine() || xserver.state() == QProcess::NotRunning; }, 30000));
    const QString display = ":" + QString::fromLatin1(xserver.readLine()).trimmed();
    ASSERT_NE(display, ":") << xserver.readAllStandardError().constData();

    PtyPrinter emu;
    ASSERT_TRUE(emu.valid());
    emu.setResponder([held = row.held](const QByteArray& line) -> QByteArray {
        if (line == held)
            return QByteArray();
        if (line.startsWith("G1"))
            QThread::msleep(5); // a print that outlasts the case
        return "ok\n";
    });
    auto host = testchild::start("HostOnDisplay",
        {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display, "ZV_TEST_PORT=" + emu.path(),
            "ZV_TEST_HELD=" + QString::fromLatin1(row.held)});
    QByteArray output;
    ASSERT_TRUE(waitFor(
        [&] {
            output += host->readAll();
            return output.contains("printing\n") || host->state() == QProcess::NotRunning;
        },
        30000));
    ASSERT_TRUE(output.contains("printing\n")) << output.constData();
    const int before = emu.lineTexts().size();

    if (way == HostEnd::DisplayLost) {
        xserver.terminate();
        ASSERT_TRUE(xserver.waitForFinished(15000));
    } else {
        ::kill(pid_t(host->processId()), signal);
    }
    const bool ended = host->waitForFinished(30000);
    output += host->readAll();
    if (!ended)
        host->kill();
    ASSERT_TRUE(ended) << output.constData();
    emu.waitQuiet(300); // the host is gone: whatever comes now was written before

    const QList<QByteArray> after = emu.lineTexts().mid(before);
    QList<QByteArray> lettingGo {"M104 S0", "M140 S0", "M107"};
    if (row.endsWait)
        lettingGo.prepend("M108");
    // The last the printer got, whole and in order, after the held line or the print's last move.
    EXPECT_EQ(after.mid(after.size() - lettingGo.size()), lettingGo) << output.constData();
    for (const QByteArray& line : lettingGo)
        EXPECT_EQ(after.count(line), 1) << line.constData();
    if (way != HostEnd::Sigterm) {
        if (way == HostEnd::DisplayLost)
            EXPECT_TRUE(output.contains("The X11 connection broke")) << output.constData();
        else
            EXPECT_EQ(host->exitStatus(), QProcess::CrashExit) << "the fault must still end the host";
        const QByteArray told = emu.path().toUtf8()
            + ": the host is ending; the heaters and the fan were sent their off commands without waiting for "
              "answers ("
            + lettingGo.join("; ") + "); they take effect once the printer has done the line it holds.";
        EXPECT_TRUE(output.contains(told)) << output.constData();
    } else {
        // The quit took the printer's lines, or sent them past its wait: the process ends normally.
        EXPECT_EQ(host->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(host->exitCode(), 0) << output.constData();
        EXPECT_EQ(output.contains("they take effect when its wait ends"), row.endsWait) << output.constData();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostEnds,
    ::testing::Combine(::testing::ValuesIn(kHostEnds), ::testing::ValuesIn(kHeldLines)),
    [](const ::testing::TestParamInfo<HostEnds::ParamType>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// The host's window, its timers running and its signals taken as the program takes them, with a printer on the
// parent's pty printer: printing until the parent ends its display or sends it a signal.
TEST(ChildRole, DISABLED_HostOnDisplay)
{
    const QByteArray held = qgetenv("ZV_TEST_HELD");
    SignalledHost host;
    ASSERT_TRUE(host.online());
    cUSBPrinter* p = host.printer;
    QByteArray program = "M140 S60\nM104 S210\nG28\nM109 S210\nG1 Z0.3 F600\n";
    for (int i = 1; i <= 30000; ++i)
        program += "G1 X" + QByteArray::number(i % 200) + " Y5 F1200\n";
    p->loadGCode(program, "");
    p->prgPlayPause();
    ASSERT_TRUE(waitFor(
        [&] { return held.isEmpty() ? p->lineNo() > 20 : p->mComThread.mainLineInFlight().trimmed() == held; }, 20000));
    std::fputs("printing\n", stdout);
    std::fflush(stdout);
    // Qt ends this process when its display goes; a signal ends the host's loop, which the program then leaves.
    ASSERT_TRUE(waitFor([&] { return host.endRequested; }, 60000)) << "the host outlived its display";
    host.window.reset();
}

} // namespace
