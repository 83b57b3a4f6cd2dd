/*
 * Puts together the simulator's arguments in a static function, which can run before the base
 * class is constructed, so the script is on disk when the process gets its path.
 */
#include "ScriptedSimProcess.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>

TScriptedSim::TScriptedSim(const QString& AScript, const QStringList& AOptions)
    : TScriptedSimProcess(QStringLiteral(HALVEX_SCRIPTED_SIM), Arguments(AScript, AOptions))
{
}

QStringList TScriptedSim::Arguments(const QString& AScript, const QStringList& AOptions)
{
    QStringList arguments = QStringList{QStringLiteral("--port"), QStringLiteral("0")} + AOptions;
    if (!AScript.isEmpty()) {
        const QString path = QDir(testsupport::TempFolder()).filePath(QStringLiteral("flight.txt"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(AScript.toUtf8());
        // Closing flushes the buffered text before another process opens the file.
        file.close();
        arguments << path;
    }
    return arguments;
}
