#pragma once
// The set-up of a benchmark that runs real windows: the platform (unless the caller's environment names
// one) and a throw-away home, since windows read and write their form state and must keep the user's
// own settings out of it.

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

#include <benchmark/benchmark.h>

class GuiBenchEnvironment
{
public:
    explicit GuiBenchEnvironment(const char* platform)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", platform);
        qputenv("XDG_DATA_HOME", home.path().toUtf8() + "/data");
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8() + "/config");
    }

private:
    QTemporaryDir home;
};

inline void runGuiBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
