#pragma once
// A second real process for the tests that need one: the test program runs one of its own disabled cases
// ("ChildRole.DISABLED_<role>"; the test main keeps that suite out of the case list) in a child that works in the parent's data and runtime folders, so both
// processes see the same settings files and local sockets.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace testchild {

// Starts the role; extra environment entries as "NAME=value". The caller waits for it.
inline std::unique_ptr<QProcess> start(
    const QString& role, const QStringList& env = {}, const QString& workingDirectory = {})
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("ZV_PARENT_DATA", qEnvironmentVariable("XDG_DATA_HOME"));
    e.insert("ZV_PARENT_RUNTIME", qEnvironmentVariable("XDG_RUNTIME_DIR"));
    e.insert("ZV_PARENT_CONFIG", qEnvironmentVariable("XDG_CONFIG_HOME"));
    for (const QString& kv : env) {
        const int eq = kv.indexOf('=');
        e.insert(kv.left(eq), kv.mid(eq + 1));
    }
    p->setProcessEnvironment(e);
    p->setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDirectory.isEmpty())
        p->setWorkingDirectory(workingDirectory);
    p->start(QCoreApplication::applicationFilePath(),
        {"--gtest_also_run_disabled_tests", "--gtest_filter=ChildRole.DISABLED_" + role});
    return p;
}

// Runs the role to its end; true when the child's case passed.
inline bool run(
    const QString& role, const QStringList& env = {}, QString* output = nullptr, const QString& workingDirectory = {})
{
    auto p = start(role, env, workingDirectory);
    const bool finished = p->waitForFinished(60000);
    const QString out = QString::fromUtf8(p->readAll());
    if (output)
        *output = out;
    const bool ok = finished && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    if (!ok)
        ADD_FAILURE() << "child role " << role.toStdString() << " failed:\n" << out.toStdString();
    return ok;
}

// In the child: work in the parent's folders.
inline void adoptParentFolders()
{
    qputenv("XDG_DATA_HOME", qgetenv("ZV_PARENT_DATA"));
    qputenv("XDG_RUNTIME_DIR", qgetenv("ZV_PARENT_RUNTIME"));
    qputenv("XDG_CONFIG_HOME", qgetenv("ZV_PARENT_CONFIG"));
}

} // namespace testchild
