// The program Zyvane itself, run as a child on the test X server in this suite's data and runtime folders.

#include "common/ipc.h"
#include "common/utils.h"
#include "loopbackserver.h"
#include "slicer/model/Project.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/params/SlicerParams.h"
#include "tests/testutil.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

QString zyvaneDataFolder() { return qEnvironmentVariable("XDG_DATA_HOME") + "/Zyvane/"; }

// Replaces the program's settings with a form-state store holding the given entries (none: no file).
void storeFormState(const QJsonObject& state)
{
    QDir().mkpath(zyvaneDataFolder());
    QFile::remove(zyvaneDataFolder() + "settings.json");
    if (state.isEmpty())
        return;
    QJsonObject settings;
    settings["iniData"] = QString::fromUtf8(QJsonDocument(state).toJson());
    QFile f(zyvaneDataFolder() + "settings.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(settings).toJson());
}

QJsonObject storedFormState()
{
    QFile f(zyvaneDataFolder() + "settings.json");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject settings = QJsonDocument::fromJson(f.readAll()).object();
    return QJsonDocument::fromJson(settings["iniData"].toString().toUtf8()).object();
}

int runZyvane(const QStringList& args, const QString& workingDirectory = {})
{
    QProcess p;
    if (!workingDirectory.isEmpty())
        p.setWorkingDirectory(workingDirectory);
    p.start(ZYVANE_EXE, args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return -1000;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1 - p.exitCode();
}

struct ApiCase
{
    const char* name;
    const char* stored; // the stored rendering API; nullptr: none
    QStringList args;
    int status;
    const char* storedAfter; // nullptr: none
};

class RenderingApiSwitches : public ::testing::TestWithParam<ApiCase>
{
};

TEST_P(RenderingApiSwitches, AnswerAndStore)
{
    const ApiCase& c = GetParam();
    storeFormState(c.stored ? QJsonObject {{"FrmOptions.cbRenderingApi", c.stored}} : QJsonObject());
    EXPECT_EQ(runZyvane(c.args), c.status);
    const QJsonValue after = storedFormState().value("FrmOptions.cbRenderingApi");
    if (c.storedAfter)
        EXPECT_EQ(after.toString(), c.storedAfter);
    else
        EXPECT_TRUE(after.isUndefined());
}

const ApiCase kApiCases[] = {
    // "/getRenderingApi": 0 Legacy, 1 OpenGL (also when nothing is stored), 255 anything else
    {"GetLegacy", "Legacy", {"/getRenderingApi"}, 0, "Legacy"},
    {"GetOpenGL", "OpenGL", {"/getRenderingApi"}, 1, "OpenGL"},
    {"GetNothingStored", nullptr, {"/getRenderingApi"}, 1, nullptr},
    {"GetUnknown", "Vulkan", {"/getRenderingApi"}, 255, "Vulkan"},
    // "/setRenderingApi": 0 stores Legacy, 1 OpenGL, anything else nothing and 255
    {"SetLegacy", "OpenGL", {"/setRenderingApi", "0"}, 0, "Legacy"},
    {"SetOpenGL", "Legacy", {"/setRenderingApi", "1"}, 0, "OpenGL"},
    {"SetTwo", "Legacy", {"/setRenderingApi", "2"}, 255, "Legacy"},
    // compared whole and case-sensitively
    {"SetLowerCase", "Legacy", {"/setrenderingapi", "1", "x"}, -1000, "Legacy"},
};

INSTANTIATE_TEST_SUITE_P(Table, RenderingApiSwitches, ::testing::ValuesIn(kApiCases),
    [](const ::testing::TestParamInfo<ApiCase>& info) { return caseName(info.param.name); });

// This test process plays the running instance: it owns the program's socket.
class SecondStart : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ipc_startServer("Zyvane")); }
    void TearDown() override { ipc_stopServer(); }

    // The messages that arrive until the second start has ended (and a little after: its last message may
    // still be on its way); false in ended when it did not end.
    static QList<QByteArray> receiveUntilEnd(QProcess& p, bool& ended)
    {
        QList<QByteArray> got;
        auto drain = [&got] {
            QByteArray m;
            while (ipc_getMessage(m))
                got << m;
        };
        ended = waitUntil(
            [&] {
                drain();
                return p.state() == QProcess::NotRunning;
            },
            30000);
        waitUntil([] { return false; }, 300);
        drain();
        return got;
    }
};

TEST_F(SecondStart, ForwardsFocusAndTheAbsolutePathThenEnds)
{
    storeFormState({});
    QTemporaryDir work;
    QDir().mkpath(work.path() + "/models");
    QProcess p;
    p.setWorkingDirectory(work.path());
    p.start(ZYVANE_EXE, {"models/part.stl"});
    bool ended = false;
    const QList<QByteArray> got = receiveUntilEnd(p, ended);
    ASSERT_TRUE(ended);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(got, (QList<QByteArray> {"focus", "open " + (work.path() + "/models/part.stl").toUtf8()}));
}

TEST_F(SecondStart, WithoutArgumentOnlyFocus)
{
    storeFormState({});
    QProcess p;
    p.start(ZYVANE_EXE, QStringList());
    bool ended = false;
    const QList<QByteArray> got = receiveUntilEnd(p, ended);
    ASSERT_TRUE(ended);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(got, QList<QByteArray> {"focus"});
}

TEST(Termination, AsksToQuitStoresTheStateAndEndsWithZero)
{
    storeFormState({{"FrmOptions.cbRenderingApi", "OpenGL"}});
    QFile::remove(zyvaneDataFolder() + "ZVError.txt");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // "/getRenderingApi" with a file after it is no switch: the program starts normally.
    p.start(ZYVANE_EXE, {"/getRenderingApi", "part.stl"});
    ASSERT_TRUE(p.waitForStarted());
    // Listening on its socket means the start-up reached the window.
    ASSERT_TRUE(waitUntil([] { return QFile::exists(ipc_serverPath("Zyvane")); }, 20000));
    waitUntil([] { return false; }, 500);
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().constData();
    EXPECT_FALSE(QFile::exists(zyvaneDataFolder() + "ZVError.txt"));
    EXPECT_FALSE(QFile::exists(ipc_serverPath("Zyvane")));
    EXPECT_EQ(storedFormState().value("askForCheckUpdates").toInt(-1), 1);
}

// Whether a window of the X server the tests run on has that title.
bool windowTitled(const QString& title)
{
    QProcess p;
    p.start("xwininfo", {"-root", "-tree"});
    if (!p.waitForFinished(10000))
        return false;
    return QString::fromUtf8(p.readAllStandardOutput()).contains("\"" + title + "\": (");
}

TEST(Termination, WithTheExpertDialogOpenStoresTheStateAndEndsWithZero)
{
    // Not a first start (no question), and the expert dialog is the one the program opens.
    storeFormState({{"FrmOptions.cbRenderingApi", "OpenGL"}, {"askForCheckUpdates", 0}, {"frmSlicerIsSimple", 0}});
    QFile::remove(zyvaneDataFolder() + "ZVError.txt");
    QTemporaryDir dir;
    const QString profile = dir.path() + "/mine.zvsp";
    {
        QFile f(profile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(SlicerParams().toJsonBytes());
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A slicing profile given to open is imported and shown in the slicing dialog, which stays open.
    p.start(ZYVANE_EXE, {profile});
    ASSERT_TRUE(p.waitForStarted());
    const bool dialogOpen = waitUntil([] { return windowTitled("Slice"); }, 30000);
    if (!dialogOpen) {
        p.kill();
        p.waitForFinished();
    }
    ASSERT_TRUE(dialogOpen) << p.readAll().constData();
    waitUntil([] { return false; }, 2000); // its preview is sliced, shown and animated meanwhile
    ::kill(pid_t(p.processId()), SIGTERM);
    const bool ended = p.waitForFinished(20000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    ASSERT_TRUE(ended) << "SIGTERM did not end the program";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().constData();
    EXPECT_FALSE(QFile::exists(zyvaneDataFolder() + "ZVError.txt"));
    EXPECT_FALSE(QFile::exists(ipc_serverPath("Zyvane")));
    const QJsonObject stored = storedFormState();
    EXPECT_TRUE(stored.contains("cam")) << "the window's state";
    EXPECT_TRUE(stored.contains("FrmSlicer.currentTab")) << "the dialog's state";
}

// ---- The window as a user starts it ----

// Starts Zyvane with the arguments, lets its window show for a while, then ends it the way the desktop does
// (SIGTERM). False when it did not start, listen or end.
bool runShowAndEnd(const QStringList& args)
{
    QFile::remove(ipc_serverPath("Zyvane"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ZYVANE_EXE, args);
    if (!p.waitForStarted() || !waitUntil([] { return QFile::exists(ipc_serverPath("Zyvane")); }, 20000))
        return false;
    // Past the first second, when the first start's question comes up.
    waitUntil([] { return false; }, 1500);
    ::kill(pid_t(p.processId()), SIGTERM);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(UserStart, AFileArgumentWinsOverTheWelcomeProject)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/mine.zvprj";
    {
        Project project;
        Faces mesh = SimpleGeometry::box(TarnAABBox3 {V3f(-5, 0, -5), V3f(5, 10, 5)});
        mesh.crc = mesh.calcCrc();
        project.addObj(mesh, "box", false);
        ASSERT_TRUE(project.saveToFile(path));
    }
    storeFormState({}); // a first start
    ASSERT_TRUE(runShowAndEnd({path}));
    EXPECT_EQ(storedFormState().value("lastProject").toString(), path);
}

} // namespace
