/*
 * Drives the message channel between running programs over real local sockets. A sender connects
 * to the socket named after the server and writes its message as hexadecimal text; the receiver
 * decodes it and queues it until ipc_getMessage takes it. Receiving needs the Qt event loop, which
 * takeMessages turns by hand. The two-program tests start this test program again in a ChildRole
 * test, which plays the other side. The server is shared state of the process, so the fixture
 * stops it after each test.
 */
#include "common/ipc.h"
#include "common/utils.h"
#include "tests/testchild.h"
#include "tests/testutil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// Takes messages until count have come or the deadline passes.
QList<QByteArray> takeMessages(int count, int timeoutMs = 20000)
{
    QList<QByteArray> got;
    QDeadlineTimer deadline(timeoutMs);
    while (got.size() < count && !deadline.hasExpired()) {
        // Connections and data reach the server through Qt events, so without this call no message
        // would ever come in.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QByteArray m;
        if (ipc_getMessage(m))
            got << m;
        else
            QThread::msleep(2);
    }
    return got;
}

// Sends raw bytes as a foreign program would.
void sendRaw(const QString& name, const QByteArray& bytes)
{
    QLocalSocket s;
    s.connectToServer(ipc_serverPath(name));
    ASSERT_TRUE(s.waitForConnected(1000));
    // For an empty payload there is nothing to wait for, and waitForBytesWritten would report
    // failure; the connection is just opened and closed.
    if (!bytes.isEmpty()) {
        s.write(bytes);
        ASSERT_TRUE(s.waitForBytesWritten(1000));
    }
    s.disconnectFromServer();
}

// A socket file whose program was killed: bound, never listened on, never removed.
void leaveStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Zeroed, so the path copied below without its terminator still ends in a null byte. The path
    // must be shorter than sun_path.
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    // bind creates the socket file, and closing the descriptor does not remove it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo(path).exists());
}

class Ipc : public ::testing::Test
{
protected:
    // Runs even when an ASSERT leaves a test early, so a server cannot leak into the next test.
    void TearDown() override { ipc_stopServer(); }
};

} // namespace

TEST_F(Ipc, NothingToTakeLeavesTheArgument)
{
    QByteArray m = "unchanged";
    EXPECT_FALSE(ipc_getMessage(m)) << "before the server starts";
    EXPECT_TRUE(ipc_startServer("ZvIpcIdle"));
    EXPECT_TRUE(ipc_startServer("ZvIpcIdle")) << "a second start is a no-op";
    EXPECT_FALSE(ipc_getMessage(m)) << "nothing pending";
    ipc_stopServer();
    EXPECT_FALSE(ipc_getMessage(m)) << "after the stop";
    EXPECT_EQ(m, "unchanged");
}

TEST_F(Ipc, SendingToNoServerFailsWithoutWriting)
{
    EXPECT_FALSE(ipc_sendMessage("ZvIpcNobody", "focus"));
    // A failed send must not create the socket file itself.
    EXPECT_FALSE(QFileInfo::exists(ipc_serverPath("ZvIpcNobody")));
}

TEST_F(Ipc, ServerLivesInTheUsersRuntimeFolderForTheUserOnly)
{
    ASSERT_TRUE(ipc_startServer("ZvIpcPerm"));
    const QString path = ipc_serverPath("ZvIpcPerm");
    EXPECT_EQ(extractFilePath(path), qEnvironmentVariable("XDG_RUNTIME_DIR") + "/");
    const QFile::Permissions perms = QFileInfo(path).permissions();
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST_F(Ipc, WireFormIsLowerCaseHexText)
{
    // A plain QLocalServer takes the place of ipc_startServer so that the bytes are seen before
    // any decoding.
    QLocalServer raw;
    ASSERT_TRUE(raw.listen(ipc_serverPath("ZvIpcWire")));
    ASSERT_TRUE(ipc_sendMessage("ZvIpcWire", "focus"));
    ASSERT_TRUE(raw.waitForNewConnection(5000));
    QLocalSocket* c = raw.nextPendingConnection();
    // Read first, as data may already be there; the loop then goes on until the sender disconnects
    // or a second passes in silence.
    QByteArray bytes = c->readAll();
    while (c->waitForReadyRead(1000))
        bytes += c->readAll();
    EXPECT_EQ(bytes, "666f637573");
}

TEST_F(Ipc, MessagesArriveInOrderAndStrangersAreDropped)
{
    ASSERT_TRUE(ipc_startServer("ZvIpcOrder"));
    ASSERT_TRUE(ipc_sendMessage("ZvIpcOrder", "focus"));
    sendRaw("ZvIpcOrder", "68656c6c6f"); // "hello": not a message of the programs
    sendRaw("ZvIpcOrder", "zz"); // not hexadecimal text
    sendRaw("ZvIpcOrder", ""); // nothing at all
    sendRaw("ZvIpcOrder", "6F70656E202F612F622E73746C"); // "open /a/b.stl" in upper case
    ASSERT_TRUE(ipc_sendMessage("ZvIpcOrder", "showline 12\t/a/b.gcode"));
    // The bad senders came in between, so a wrongly accepted one would show up among these three
    // or in the check after them.
    const QList<QByteArray> got = takeMessages(3);
    EXPECT_EQ(got, (QList<QByteArray> {"focus", "open /a/b.stl", "showline 12\t/a/b.gcode"}));
    QByteArray m;
    EXPECT_FALSE(ipc_getMessage(m));
}

TEST_F(Ipc, StaleSocketOfAKilledProgramIsReplaced)
{
    // The file left behind has no listener but would still make a plain bind to the same path
    // fail.
    leaveStaleSocket(ipc_serverPath("ZvIpcStale"));
    EXPECT_TRUE(ipc_startServer("ZvIpcStale"));
    ASSERT_TRUE(ipc_sendMessage("ZvIpcStale", "focus"));
    EXPECT_EQ(takeMessages(1), QList<QByteArray> {"focus"});
}

TEST_F(Ipc, AppNameIsFilledOnceFromTheApplication)
{
    const QString appNameBefore = QCoreApplication::applicationName();
    setAppName("");
    EXPECT_EQ(appName(), appNameBefore);
    // Renaming after the first appName() shows that the name is not looked up again.
    QCoreApplication::setApplicationName("Renamed");
    EXPECT_EQ(appName(), appNameBefore) << "kept once stored";
    setAppName("Pellund");
    EXPECT_EQ(appName(), "Pellund");
    QCoreApplication::setApplicationName(appNameBefore);
    setAppName("");
}

// ---- Two programs ----

TEST_F(Ipc, SecondStartHandsItsFileToTheFirst)
{
    ASSERT_TRUE(ipc_startServer("ZvIpcTwo"));
    QTemporaryDir work;
    // The child runs in another folder, so it has to turn "part.stl" into a full path before
    // sending; the first program could not resolve it.
    ASSERT_TRUE(testchild::run("SecondStart", {}, nullptr, work.path()));
    const QList<QByteArray> got = takeMessages(2);
    EXPECT_EQ(got, (QList<QByteArray> {"focus", "open " + QDir(work.path()).filePath("part.stl").toUtf8()}));
}

// The child's side of the test above; the DISABLED_ prefix keeps it out of a normal run.
TEST(ChildRole, DISABLED_SecondStart)
{
    testchild::adoptParentFolders();
    EXPECT_TRUE(ipc_handOverToRunningInstance("ZvIpcTwo", "part.stl"));
}

TEST_F(Ipc, SecondServerDoesNotTakeTheFirstsName)
{
    ASSERT_TRUE(ipc_startServer("ZvIpcTwo"));
    ASSERT_TRUE(testchild::run("SecondServer"));
    EXPECT_EQ(takeMessages(1), QList<QByteArray> {"showline 7\t/x.gcode"});
    ASSERT_TRUE(ipc_sendMessage("ZvIpcTwo", "focus"));
    EXPECT_EQ(takeMessages(1), QList<QByteArray> {"focus"}) << "the first still owns its socket";
}

TEST(ChildRole, DISABLED_SecondServer)
{
    testchild::adoptParentFolders();
    // A live server holds the name, unlike the stale file earlier, so listening must fail and
    // leave the first one's socket alone.
    EXPECT_EQ(thrownText([] { ipc_startServer("ZvIpcTwo"); }), "ipc_startServer().listen failed");
    EXPECT_TRUE(ipc_sendMessage("ZvIpcTwo", "showline 7\t/x.gcode"));
}

TEST_F(Ipc, FirstStartListensAndReceives)
{
    auto child = testchild::start("FirstStart");
    ASSERT_TRUE(child->waitForStarted(10000));
    QByteArray out;
    QDeadlineTimer deadline(30000);
    // Waits for the child's word that it listens, as a message sent earlier would find no server.
    // The loop also ends if the child dies.
    while (!out.contains("listening") && !deadline.hasExpired() && child->state() == QProcess::Running) {
        child->waitForReadyRead(100);
        out += child->readAll();
    }
    ASSERT_TRUE(out.contains("listening")) << out.constData();
    // The space in the file name must come through as part of the path.
    EXPECT_TRUE(ipc_sendMessage("ZvIpcSolo", "open /p/q r.gco"));
    ASSERT_TRUE(child->waitForFinished(30000));
    out += child->readAll();
    EXPECT_EQ(child->exitCode(), 0) << out.constData();
    EXPECT_TRUE(out.contains("got [open /p/q r.gco]")) << out.constData();
}

TEST(ChildRole, DISABLED_FirstStart)
{
    testchild::adoptParentFolders();
    // False means that nobody took the message over and this process has become the server itself.
    ASSERT_FALSE(ipc_handOverToRunningInstance("ZvIpcSolo", "")) << "nobody runs yet";
    printf("listening\n");
    // Output to a pipe is buffered, so without the flush the parent would wait in vain.
    fflush(stdout);
    const QList<QByteArray> got = takeMessages(1);
    ASSERT_EQ(got.size(), 1);
    printf("got [%s]\n", got[0].constData());
    fflush(stdout);
    ipc_stopServer();
}
