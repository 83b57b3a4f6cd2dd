#include "ScriptedSimProcess.h"

#include "common/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <algorithm>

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
    FProcess.setProcessChannelMode(QProcess::SeparateChannels);
    FProcess.start(QStringLiteral(HALVEX_SCRIPTED_SIM), arguments);
    QDeadlineTimer deadline(20000);
    while (Port == 0 && FProcess.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
        while (FProcess.canReadLine()) {
            const QString line = QString::fromUtf8(FProcess.readLine()).trimmed();
            Output += line + u'\n';
            if (line.startsWith(u"scripted-sim: listening on"))
                Port = quint16(line.mid(line.lastIndexOf(u':') + 1).toUInt());
        }
    }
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
