// The real Pellund program as a child process, a small program that throws from slots under the host's
// application object, and the host's window as a child on an X server that goes away under it.
#include "common/ipc.h"
#include "host/app/FrmMain.h"
#include "host/app/termsignals.h"
#include "host/comm/cusbprinter.h"
#include "host/comm/faultletgo.h"
#include "tests/host/app/endsignals.h"
#include "tests/host/app/faultpoints.h"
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
#include <vector>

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
const HeldLine kMidPrint {"mid_print", "", false};
const HeldLine kHeldHeatUp {"held_heat_up", "M109 S210", true};
const HeldLine kHeldLines[] = {kMidPrint, kHeldHeatUp};

enum class HostEnd { DisplayLost, Sigterm, Fault };
struct HostEndRow
{
    HostEnd way;
    const char* name;
    int signal; // the fault's or the one sent to the host; 0: none
    // Where the host meets the fault itself (faultInside); empty: the signal comes from outside.
    const char* site = "";
    int printers = 1;
    // A second fault, in another thread, while the handler of the first is at work: its signal; 0: none. From
    // inside it meets the other of the GUI and serial threads; from outside it is the same signal again.
    int second = 0;
    // The first printer takes no byte from just before the first fault until the second is in its handler: the
    // second meets the handler at its write. Only with a held line, so that the serial thread writes nothing
    // meanwhile (a terminal that takes nothing fails its writes, and the thread closes the port).
    bool outputHeld = false;
    // Every printer's port takes no byte from just before the fault on, and its writes wait for good: the handler
    // is held at its first write until its alarm ends it, and no printer gets its lines.
    bool portsHold = false;
};
void PrintTo(const HostEndRow& row, std::ostream* os) { *os << row.name; }
const HostEndRow kHostEnds[] = {{HostEnd::DisplayLost, "display_lost", 0}, {HostEnd::Sigterm, "sigterm", SIGTERM},
    {HostEnd::Fault, "segfault", SIGSEGV}, {HostEnd::Fault, "abort", SIGABRT}};

// A crash meets a thread that holds a lock the fault handler once took, or the allocator's own lock: the handler
// still sends every printer its lines, and the process ends by the fault's own signal.
const std::tuple<HostEndRow, HeldLine> kFaultsInside[] = {
    // The serial thread faults while its port's lock is held, as by a write under way.
    {{HostEnd::Fault, "comm_faults_port_locked", SIGSEGV, "comm_port_locked"}, kMidPrint},
    {{HostEnd::Fault, "comm_faults_port_locked", SIGSEGV, "comm_port_locked"}, kHeldHeatUp},
    // The serial thread faults inside an allocation.
    {{HostEnd::Fault, "comm_faults_in_malloc", SIGSEGV, "comm_in_malloc"}, kMidPrint},
    // The GUI thread faults inside an allocation (a timer's text), or aborts there as glibc does on a damaged heap.
    {{HostEnd::Fault, "gui_faults_in_malloc", SIGSEGV, "gui_in_malloc"}, kMidPrint},
    {{HostEnd::Fault, "gui_aborts_in_malloc", SIGABRT, "gui_in_malloc"}, kHeldHeatUp},
    // The same with two printers printing.
    {{HostEnd::Fault, "gui_faults_in_malloc_two_printers", SIGSEGV, "gui_in_malloc", 2}, kMidPrint},
};

// A second fault while the handler is at work, as a damaged heap brings down a second thread at once: it waits for
// the handler, whose lines still go out once each, and the first fault's signal ends the process.
const std::tuple<HostEndRow, HeldLine> kSecondFaults[] = {
    // The serial thread faults inside a write of its port (its lock held, the step under way); the GUI thread
    // aborts while the handler waits for that step.
    {{HostEnd::Fault, "comm_faults_in_port_step_gui_aborts", SIGSEGV, "comm_in_port_step", 1, SIGABRT}, kMidPrint},
    // The GUI thread faults inside an allocation; the serial thread aborts while the handler writes.
    {{HostEnd::Fault, "gui_faults_in_malloc_comm_aborts_in_write", SIGSEGV, "gui_in_malloc", 1, SIGABRT, true},
        kHeldHeatUp},
    // SIGSEGV twice from outside, the second while the handler writes, with two printers: one sentence each.
    {{HostEnd::Fault, "segfault_twice_two_printers", SIGSEGV, "", 2, SIGSEGV, true}, kHeldHeatUp},
};

// A runaway recursion uses up the stack of the serial thread, or of the GUI thread, inside an allocation: the
// handler runs all the same.
const std::tuple<HostEndRow, HeldLine> kStackOverflows[] = {
    {{HostEnd::Fault, "comm_overflows_in_malloc", SIGSEGV, "comm_overflows_in_malloc"}, kMidPrint},
    {{HostEnd::Fault, "gui_overflows_in_malloc", SIGSEGV, "gui_overflows_in_malloc"}, kHeldHeatUp},
};

// The handler held at a port that takes no byte: its alarm tells the user of every printer that may stay hot, the
// one whose write holds it and the one it never reached, and the fault's own signal ends the process.
const std::tuple<HostEndRow, HeldLine> kHeldHandlers[] = {
    {{HostEnd::Fault, "ports_take_nothing_two_printers", SIGSEGV, "comm_ports_hold", 2, 0, false, true}, kHeldHeatUp},
};

// The fault's lines reach the printer this soon after the fault, past at most this many moves: those in flight and
// what the serial thread sent before a loaded machine ran the handler. A print that goes on sends hundreds.
constexpr qint64 kLettingGoMs = 2000;
constexpr int kMovesAfterFault = 10;

class HostEnds : public ::testing::TestWithParam<std::tuple<HostEndRow, HeldLine>>
{
};

TEST_P(HostEnds, ThePrinterGetsItsHeaterAndFanLinesBeforeTheProcessIsGone)
{
    const HostEndRow& end = std::get<0>(GetParam());
    const HeldLine& row = std::get<1>(GetParam());
    const bool inside = *end.site != '\0';
    if (QByteArray(end.site).endsWith("malloc") && !faultpoints::allocationFaultsAvailable())
        GTEST_SKIP() << "the sanitizer's runtime owns the allocator";
    QProcess xserver;
    xserver.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    ASSERT_TRUE(waitFor([&] { return xserver.canReadLine() || xserver.state() == QProcess::NotRunning; }, 30000));
    const QString display = ":" + QString::fromLatin1(xserver.readLine()).trimmed();
    ASSERT_NE(display, ":") << xserver.readAllStandardError().constData();

    std::vector<std::unique_ptr<PtyPrinter>> emus;
    QStringList env {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display, "ZV_TEST_HELD=" + QString::fromLatin1(row.held),
        "ZV_TEST_FAULT=" + QString::fromLatin1(end.site), "ZV_TEST_SIGNAL=" + QString::number(end.signal),
        "ZV_TEST_SECOND=" + QString::number(end.second), "ZV_TEST_HOLD=" + QString::number(int(end.outputHeld))};
    for (int i = 0; i < end.printers; ++i) {
        emus.push_back(std::make_unique<PtyPrinter>());
        ASSERT_TRUE(emus.back()->valid());
        emus.back()->setResponder([held = row.held](const QByteArray& line) -> QByteArray {
            if (line == held)
                return QByteArray();
            if (line.startsWith("G1"))
                QThread::msleep(5); // a print that outlasts the case
            return "ok\n";
        });
        env << QString(i == 0 ? "ZV_TEST_PORT=" : "ZV_TEST_PORT2=") + emus.back()->path();
    }
    auto host = testchild::start("HostOnDisplay", env);
    QByteArray output;
    ASSERT_TRUE(waitFor(
        [&] {
            output += host->readAll();
            return output.contains("printing\n") || host->state() == QProcess::NotRunning;
        },
        30000));
    ASSERT_TRUE(output.contains("printing\n")) << output.constData();

    qint64 faultMs = 0;
    if (end.way == HostEnd::DisplayLost) {
        xserver.terminate();
        ASSERT_TRUE(xserver.waitForFinished(15000));
    } else if (!inside) {
        const pid_t pid = pid_t(host->processId());
        const QByteArray held = emus.front()->path().toLocal8Bit();
        if (end.outputHeld)
            faultpoints::holdOutput(held.constData(), true);
        faultMs = PtyPrinter::monotonicMs();
        ::kill(pid, end.signal);
        if (end.second != 0) {
            // Again once a thread runs the handler, and the printer takes bytes again once a second thread is in
            // it too or the process has ended.
            EXPECT_TRUE(waitFor([&] { return faultpoints::threadsInHandler(pid, end.signal) > 0; }, 10000));
            ::kill(pid, end.second);
            waitFor(
                [&] {
                    return host->state() == QProcess::NotRunning || faultpoints::threadsInHandler(pid, end.signal) > 1;
                },
                10000);
        }
        if (end.outputHeld)
            faultpoints::holdOutput(held.constData(), false);
    }
    // A fault from inside may have ended the child already, while its "printing" was read.
    const bool ended = host->state() == QProcess::NotRunning || host->waitForFinished(30000);
    output += host->readAll();
    if (!ended)
        host->kill();
    ASSERT_TRUE(ended) << output.constData();
    if (inside) {
        const int at = output.indexOf("fault at ");
        ASSERT_GE(at, 0) << output.constData();
        faultMs = output.mid(at + 9, output.indexOf('\n', at) - at - 9).toLongLong();
    }

    QList<QByteArray> lettingGo {"M104 S0", "M140 S0", "M107"};
    if (row.endsWait)
        lettingGo.prepend("M108");
    for (const auto& emu : emus) {
        emu->waitQuiet(300); // the host is gone: whatever comes now was written before
        // The whole record: the print sends none of these lines itself.
        const std::vector<PtyPrinter::Line> lines = emu->lines();
        QList<QByteArray> got;
        int movesAfterFault = 0;
        for (const PtyPrinter::Line& line : lines) {
            got << line.text;
            movesAfterFault
                += int(end.way == HostEnd::Fault && line.arrivedMs >= faultMs && line.text.startsWith("G1"));
        }
        const QByteArray port = emu->path().toUtf8();
        if (end.portsHold) {
            for (const QByteArray& line : lettingGo)
                EXPECT_EQ(got.count(line), 0) << line.constData();
            const QByteArray told = port
                + ": the host is ending; the heaters and the fan could not be sent their off commands ("
                + lettingGo.join("; ") + "). The printer may stay hot.";
            EXPECT_EQ(output.count(told), 1) << output.constData();
            // And no other sentence for it.
            EXPECT_EQ(output.count(port + ": "), 1) << output.constData();
            continue;
        }
        // The last the printer got, whole and in order, after the held line or the print's last move.
        EXPECT_EQ(got.mid(got.size() - lettingGo.size()), lettingGo) << output.constData();
        for (const QByteArray& line : lettingGo)
            EXPECT_EQ(got.count(line), 1) << line.constData();
        if (end.way == HostEnd::Fault && !lines.empty()) {
            EXPECT_LE(lines.back().arrivedMs - faultMs, kLettingGoMs) << "the lines came late after the fault";
            EXPECT_LE(movesAfterFault, kMovesAfterFault) << "the print went on after the fault";
        }
        if (end.way == HostEnd::Sigterm)
            continue;
        const QByteArray told = port
            + ": the host is ending; the heaters and the fan were sent their off commands without waiting for "
              "answers ("
            + lettingGo.join("; ") + "); they take effect once the printer has done the line it holds.";
        EXPECT_EQ(output.count(told), 1) << output.constData();
    }
    if (end.way == HostEnd::DisplayLost) {
        EXPECT_TRUE(output.contains("The X11 connection broke")) << output.constData();
    } else if (end.way == HostEnd::Fault) {
        // Its own signal, not the alarm's that ends a handler held for good.
        EXPECT_EQ(host->exitStatus(), QProcess::CrashExit) << "the fault must still end the host";
        EXPECT_EQ(host->exitCode(), end.signal) << output.constData();
    } else {
        // The quit took the printer's lines, or sent them past its wait: the process ends normally.
        EXPECT_EQ(host->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(host->exitCode(), 0) << output.constData();
        EXPECT_EQ(output.contains("they take effect when its wait ends"), row.endsWait) << output.constData();
    }
}

std::string hostEndName(const ::testing::TestParamInfo<HostEnds::ParamType>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostEnds, ::testing::Combine(::testing::ValuesIn(kHostEnds), ::testing::ValuesIn(kHeldLines)), hostEndName);
INSTANTIATE_TEST_SUITE_P(FaultInside, HostEnds, ::testing::ValuesIn(kFaultsInside), hostEndName);
INSTANTIATE_TEST_SUITE_P(SecondFault, HostEnds, ::testing::ValuesIn(kSecondFaults), hostEndName);
INSTANTIATE_TEST_SUITE_P(StackOverflow, HostEnds, ::testing::ValuesIn(kStackOverflows), hostEndName);
INSTANTIATE_TEST_SUITE_P(HeldHandler, HostEnds, ::testing::ValuesIn(kHeldHandlers), hostEndName);

// In the child: the fault the parent asked for (ZV_TEST_FAULT, ZV_TEST_SIGNAL), met by the host's own threads, and
// the second fault (ZV_TEST_SECOND, ZV_TEST_HOLD) in the other of them.
void faultInside(cUSBPrinter* printer)
{
    const QByteArray site = qgetenv("ZV_TEST_FAULT");
    if (site.isEmpty())
        return;
    const int signal = qEnvironmentVariableIntValue("ZV_TEST_SIGNAL");
    const int second = qEnvironmentVariableIntValue("ZV_TEST_SECOND");
    const pid_t gui = faultpoints::currentThread();
    const pid_t comm = faultpoints::threadNamed("cComThread");
    ASSERT_NE(comm, 0) << "no serial thread";
    const bool inComm = site.startsWith("comm");
    const pid_t faulting = inComm ? comm : gui;
    const QByteArray port = qgetenv("ZV_TEST_PORT");
    const char* held = qEnvironmentVariableIntValue("ZV_TEST_HOLD") != 0 ? port.constData() : nullptr;
    if (held)
        faultpoints::holdOutput(held, true);
    if (second != 0)
        faultpoints::faultAgain(faulting, signal, inComm ? gui : comm, second, held);
    if (site.endsWith("overflows_in_malloc")) {
        faultpoints::overflowAtNextAllocation(faulting);
        return;
    }
    if (site.endsWith("in_malloc")) {
        faultpoints::faultAtNextAllocation(faulting, signal);
        return;
    }
    if (site == "comm_ports_hold") {
        for (const char* name : {"ZV_TEST_PORT", "ZV_TEST_PORT2"})
            if (qEnvironmentVariableIsSet(name))
                faultpoints::holdWritersForGood(qgetenv(name).constData());
        faultpoints::markFault();
        faultpoints::faultThread(comm, signal);
        return;
    }
    // Held for good, as by a write that the crash interrupted: the port's lock, and the step too when the crash met
    // the write itself.
    printer->mComThread.portLock().lock();
    if (site == "comm_in_port_step")
        new PortStep;
    faultpoints::markFault();
    faultpoints::faultThread(comm, signal);
}

// The host's window, its timers running and its signals taken as the program takes them, with a printer on the
// parent's pty printer (and a second on ZV_TEST_PORT2): printing until the parent ends its display or sends it a
// signal, or until the fault the parent asked for meets it.
TEST(ChildRole, DISABLED_HostOnDisplay)
{
    const QByteArray held = qgetenv("ZV_TEST_HELD");
    SignalledHost host;
    ASSERT_TRUE(host.online());
    std::vector<cUSBPrinter*> printers {host.printer};
    const QString second = qEnvironmentVariable("ZV_TEST_PORT2");
    if (!second.isEmpty()) {
        host.window->mPrinters.mOrvexPorts << second;
        printers.push_back(qobject_cast<cUSBPrinter*>(host.window->findAddPrinter(second)));
        ASSERT_TRUE(printers.back() && waitFor([&] { return printers.back()->online(); }, 20000));
    }
    QByteArray program = "M140 S60\nM104 S210\nG28\nM109 S210\nG1 Z0.3 F600\n";
    for (int i = 1; i <= 30000; ++i)
        program += "G1 X" + QByteArray::number(i % 200) + " Y5 F1200\n";
    for (cUSBPrinter* p : printers) {
        p->loadGCode(program, "");
        p->prgPlayPause();
    }
    for (cUSBPrinter* p : printers)
        ASSERT_TRUE(waitFor(
            [&] { return held.isEmpty() ? p->lineNo() > 20 : p->mComThread.mainLineInFlight().trimmed() == held; },
            20000));
    std::fputs("printing\n", stdout);
    std::fflush(stdout);
    faultInside(host.printer);
    // Qt ends this process when its display goes; a signal ends the host's loop, which the program then leaves.
    ASSERT_TRUE(waitFor([&] { return host.endRequested; }, 60000)) << "the host outlived its display";
    host.window.reset();
}

} // namespace
