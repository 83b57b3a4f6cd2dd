#pragma once
// The scripted simulator (tools/scripted-sim) as a process for a test: it
// plays a script written into a fresh folder (an empty script: its built-in
// circuit), on a free port.
#include "tools/common/ScriptedSimProcess.h"

#include <QString>
#include <QStringList>

class TScriptedSim : public TScriptedSimProcess
{
public:
    explicit TScriptedSim(const QString& AScript, const QStringList& AOptions = {});

private:
    // "--port 0", AOptions and the file of AScript (when it is not empty).
    static QStringList Arguments(const QString& AScript, const QStringList& AOptions);
};
