#include "common/leakcheck.h"
#include "tests/owndisplay.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc); // GoogleTest takes its own flags out of argv
    ::testing::InitGoogleTest(&argc, argv);
    if (const int restartFailed = owndisplay::restartIfNeeded(args); restartFailed >= 0)
        return restartFailed;
    // Cases of the suite ChildRole only run as the second process of another case (tests/testchild.h):
    // they are not cases of their own.
    if (::testing::GTEST_FLAG(list_tests) && ::testing::GTEST_FLAG(filter) == "*")
        ::testing::GTEST_FLAG(filter) = "-ChildRole.*";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The desktop's look stays out of the tests, whatever is installed or set where they run: a platform theme
    // (the GTK one loads by itself on a GNOME-like desktop, with its icon theme and fonts), a style, a font DPI
    // or a scale would change every size a window test measures. Child processes inherit this; the window tests'
    // fonts are pinned where they start their children (tests/windowfit.h).
    qputenv("QT_QPA_PLATFORMTHEME", "generic");
    for (const char* name : {"QT_STYLE_OVERRIDE", "QT_FONT_DPI", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
             "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY",
             "QT_DEVICE_PIXEL_RATIO", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
        qunsetenv(name);
    // Mesa's shader cache on disk is of no use to a process whose cache folder is new (below), and its writer
    // threads can hang the process's end: on a slow two-core machine a window suite's last XCloseDisplay waited
    // for ever on them after every case had passed.
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");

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

    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    // GL suites: the leak check runs while Mesa's driver is loaded (and its worker threads idle).
    if (qgetenv("QT_QPA_PLATFORM") == "xcb")
        checkLeaksWhileDriversLoaded();
    return result;
}
