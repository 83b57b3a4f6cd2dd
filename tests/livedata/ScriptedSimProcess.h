#pragma once
// The scripted simulator (tools/scripted-sim) as a process for a test: it
// plays a script written into a fresh folder (an empty script: its built-in
// circuit), on a free port.
#include <QProcess>
#include <QString>
#include <QStringList>

class TScriptedSim
{
public:
    explicit TScriptedSim(const QString& AScript, const QStringList& AOptions = {});
    ~TScriptedSim();
    TScriptedSim(const TScriptedSim&) = delete;
    TScriptedSim& operator=(const TScriptedSim&) = delete;

    // True when the simulator has ended within AMs.
    bool Finished(int AMs);
    int ExitCode() const { return FProcess.exitCode(); }
    QString ErrorText() { return QString::fromUtf8(FProcess.readAllStandardError()); }

    // The port it listens on; 0 when it did not start.
    quint16 Port = 0;
    QString Output;

private:
    QProcess FProcess;
};
