#include "common/leakcheck.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// GL suites talk to the X server of the test script. About once in a full run the server refused a new
// connection for a moment, and Qt aborts the whole case when its first connection fails: wait for the
// server instead (up to 10 s), so only a display that stays unreachable fails the case.
static void waitForDisplay()
{
    for (int attempt = 0; attempt < 40; ++attempt) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const int error = xcb_connection_has_error(connection);
        xcb_disconnect(connection);
        if (error == 0)
            return;
        if (attempt == 0)
            std::fprintf(stderr, "X display refused the connection (xcb error %d), waiting for it\n", error);
        usleep(250 * 1000);
    }
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Cases of the suite ChildRole only run as the second process of another case (tests/testchild.h):
    // they are not cases of their own.
    if (::testing::GTEST_FLAG(list_tests) && ::testing::GTEST_FLAG(filter) == "*")
        ::testing::GTEST_FLAG(filter) = "-ChildRole.*";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Each test process gets folders of its own: settings files, downloads and local sockets of
    // parallel suites must not meet. Child processes started by a test inherit them.
    QTemporaryDir home(QDir::tempPath() + "/zvtest-XXXXXX");
    if (!home.isValid())
        return 2;
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    QDir().mkpath(home.path() + "/runtime");
    QFile::setPermissions(home.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");

    if (qgetenv("QT_QPA_PLATFORM") == "xcb")
        waitForDisplay();
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    // GL suites: the leak check runs while Mesa's driver is loaded (and its worker threads idle).
    if (qgetenv("QT_QPA_PLATFORM") == "xcb")
        checkLeaksWhileDriversLoaded();
    return result;
}
