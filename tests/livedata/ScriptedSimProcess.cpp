#include "ScriptedSimProcess.h"

#include "common/TestSupport.h"
#include "tools/common/ScriptedSimStart.h"

#include <QDir>
#include <QFile>

TScriptedSim::TScriptedSim(const QString& AScript, const QStringList& AOptions)
{
    QStringList arguments = QStringList{QStringLiteral("--port"), QStringLiteral("0")} + AOptions;
    if (!AScript.isEmpty()) {
        const QString path = QDir(testsupport::TempFolder()).filePath(QStringLiteral("flight.txt"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(AScript.toUtf8());
        file.close();
        arguments << path;
    }
    Port = StartScriptedSim(FProcess, QStringLiteral(HALVEX_SCRIPTED_SIM), arguments, Output);
}

TScriptedSim::~TScriptedSim()
{
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }
}

bool TScriptedSim::Finished(int AMs)
{
    return FProcess.state() == QProcess::NotRunning || FProcess.waitForFinished(AMs);
}
