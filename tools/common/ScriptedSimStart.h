#pragma once
// Starts the scripted simulator (tools/scripted-sim) in a process and waits
// for the port it listens on, for the tests and benchmarks that fly it.
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>

// Starts AProgram with AArguments in AProcess (give "--port 0" for any free
// port) and reads its output until it names its port, for up to 20 seconds.
// The port, 0 when it did not start; the lines read go to AOutput.
inline quint16 StartScriptedSim(QProcess& AProcess, const QString& AProgram, const QStringList& AArguments,
                                QString& AOutput)
{
    AProcess.setProcessChannelMode(QProcess::SeparateChannels);
    AProcess.start(AProgram, AArguments);
    QDeadlineTimer deadline(20000);
    while (AProcess.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
        while (AProcess.canReadLine()) {
            const QString line = QString::fromUtf8(AProcess.readLine()).trimmed();
            AOutput += line + u'\n';
            if (line.startsWith(u"scripted-sim: listening on"))
                return quint16(line.mid(line.lastIndexOf(u':') + 1).toUInt());
        }
    }
    return 0;
}
