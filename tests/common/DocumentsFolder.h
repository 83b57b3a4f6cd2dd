#pragma once
// Makes a folder of the test's own the user's documents folder for a scope:
// the desktop's user-dirs.dirs names it in a configuration folder of the
// test's own ($XDG_CONFIG_HOME), which Qt and the simulator library read.
#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace testsupport {

class DocumentsFolderScope
{
public:
    DocumentsFolderScope()
        : FOldConfigHome(qgetenv("XDG_CONFIG_HOME")), FHadConfigHome(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        const QString base = TempFolder();
        FFolder = base + QStringLiteral("/Documents");
        QDir().mkpath(FFolder);
        QDir().mkpath(base + QStringLiteral("/config"));
        QFile dirs(base + QStringLiteral("/config/user-dirs.dirs"));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(FFolder) + "\"\n");
        dirs.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + QStringLiteral("/config")));
    }
    ~DocumentsFolderScope()
    {
        if (FHadConfigHome)
            qputenv("XDG_CONFIG_HOME", FOldConfigHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    DocumentsFolderScope(const DocumentsFolderScope&) = delete;
    DocumentsFolderScope& operator=(const DocumentsFolderScope&) = delete;
    // The folder, made.
    const QString& Folder() const { return FFolder; }

private:
    QByteArray FOldConfigHome;
    bool FHadConfigHome = false;
    QString FFolder;
};

} // namespace testsupport
