/*
 * Gives tests their paths, scratch folders and child processes. Fixture paths point into the
 * source tree and are not checked, while a cache path that does not exist comes back empty.
 * RunProgram blocks until the child ends or is killed.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace testsupport {

QString FixturePath(const QString& relative)
{
    return QStringLiteral(HALVEX_SOURCE_DIR "/tests/data/") + relative;
}

QString DataCachePath(const QString& relative)
{
    QString root = qEnvironmentVariable("HALVEX_TEST_DATA_CACHE");
    if (root.isEmpty())
        root = QDir::homePath() + QStringLiteral("/.cache/halvex-test-data");
    const QString path = relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
    return QFileInfo::exists(path) ? path : QString();
}

QString TempFolder()
{
    // QTemporaryDir deletes its folder when destroyed, so the static list keeps it alive until the
    // process ends.
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    folders.push_back(std::make_unique<QTemporaryDir>());
    return folders.back()->path();
}

TProgramRun RunProgram(const QString& AProgram, const QStringList& AArguments, int ATimeoutMs,
                       const QProcessEnvironment& AEnvironment)
{
    QProcess process;
    if (!AEnvironment.isEmpty())
        process.setProcessEnvironment(AEnvironment);
    process.start(AProgram, AArguments);
    TProgramRun run;
    if (!process.waitForFinished(ATimeoutMs)) {
        // A program that could not be started also ends up here. The second wait collects the
        // killed process, and run keeps its -1.
        process.kill();
        process.waitForFinished();
        return run;
    }
    // exitCode() means nothing after a crash.
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString ProgramBesideTests(const QString& AName)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + AName;
}

} // namespace testsupport
