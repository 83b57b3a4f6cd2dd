#pragma once
// Runs globe-demo as a user would and keeps what it printed.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

struct TDemoRun
{
    int ExitCode = -1; // -1 when it crashed or did not end within a minute
    QString Out;
    QString Err;
};

inline TDemoRun RunGlobeDemo(const QString& AProgram, const QStringList& AArguments)
{
    QProcess process;
    process.start(AProgram, AArguments);
    TDemoRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace testsupport
