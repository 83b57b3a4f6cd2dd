#pragma once
// A fresh user data root for one test: $XDG_DATA_HOME points at a temporary
// folder and the kept folders are forgotten; both are put back afterwards.
#include "common/TestSupport.h"
#include "foundation/UAppFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

class DataHomeScope
{
public:
    DataHomeScope() : FHad(qEnvironmentVariableIsSet("XDG_DATA_HOME")), FOld(qgetenv("XDG_DATA_HOME"))
    {
        Root = QDir(testsupport::TempFolder()).canonicalPath();
        qputenv("XDG_DATA_HOME", QFile::encodeName(Root));
        ResetAppFolders();
    }
    ~DataHomeScope()
    {
        if (FHad)
            qputenv("XDG_DATA_HOME", FOld);
        else
            qunsetenv("XDG_DATA_HOME");
        ResetAppFolders();
    }
    DataHomeScope(const DataHomeScope&) = delete;
    DataHomeScope& operator=(const DataHomeScope&) = delete;

    QString Root; // without a trailing "/"

private:
    bool FHad;
    QByteArray FOld;
};

inline void WriteBytes(const QString& FileName, const QByteArray& Bytes)
{
    QDir().mkpath(FileName.left(FileName.lastIndexOf(QLatin1Char('/'))));
    QFile f(FileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(Bytes);
}

inline QByteArray ReadBytes(const QString& FileName)
{
    QFile f(FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
