#pragma once
// Runs the zvslice driver as a user would and reads or writes the files around it.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>

struct DriverRun
{
    int exitCode = -1; // -1: crashed or timed out
    QByteArray out, err;
};

// timeoutMs bounds a hang: a run that takes longer is killed and reported with exit code -1. With
// unprivileged, a test running as root starts the driver as the user "nobody" (root reads every file, so a
// missing permission can only be shown to another user); the files it touches must be open to that user.
inline DriverRun runDriver(const QStringList& args, int timeoutMs = 600000, bool unprivileged = false)
{
    QProcess p;
    if (unprivileged && geteuid() == 0)
        p.start("setpriv", QStringList {"--reuid=65534", "--regid=65534", "--clear-groups", ZVSLICE_PATH} + args);
    else
        p.start(ZVSLICE_PATH, args);
    DriverRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = "timed out";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What every refused run must show: exit code 1, exactly one "zvslice: error: " line, nothing on standard output.
inline void expectOneErrorLine(const DriverRun& run)
{
    EXPECT_EQ(run.exitCode, 1) << run.err.constData();
    EXPECT_TRUE(run.err.startsWith("zvslice: error: ")) << run.err.constData();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
}
