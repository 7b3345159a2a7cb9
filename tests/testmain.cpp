#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define ZV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_TEST_ASAN 1
#endif
#endif
#ifdef ZV_TEST_ASAN
#include <sanitizer/lsan_interface.h>
#endif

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

    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef ZV_TEST_ASAN
    // GL suites: the leak check runs now, while Mesa's driver is loaded and its worker threads are idle. At
    // exit the driver is unloaded first (what only its static data held would read as leaked) and its threads
    // wind down while the checker stops them.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb")
        __lsan_do_leak_check();
#endif
    return result;
}
