#pragma once
// The scripted simulator (tools/scripted-sim) in a process of its own, for
// the tests and benchmarks that fly it: started at construction, its port
// read from its output, killed with the object.
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>

class TScriptedSimProcess
{
public:
    // Starts AProgram with AArguments (give "--port 0" for any free port)
    // and reads its output until it names its port, for up to 20 seconds.
    TScriptedSimProcess(const QString& AProgram, const QStringList& AArguments)
    {
        FProcess.setProcessChannelMode(QProcess::SeparateChannels);
        FProcess.start(AProgram, AArguments);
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
    ~TScriptedSimProcess()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished(5000);
        }
    }
    TScriptedSimProcess(const TScriptedSimProcess&) = delete;
    TScriptedSimProcess& operator=(const TScriptedSimProcess&) = delete;

    // True when the simulator has ended within AMs.
    bool Finished(int AMs) { return FProcess.state() == QProcess::NotRunning || FProcess.waitForFinished(AMs); }
    int ExitCode() const { return FProcess.exitCode(); }
    QString ErrorText() { return QString::fromUtf8(FProcess.readAllStandardError()); }

    // The port it listens on; 0 when it did not start.
    quint16 Port = 0;
    // Its output up to the line naming the port.
    QString Output;

private:
    QProcess FProcess;
};
