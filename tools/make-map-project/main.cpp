// make-map-project [--title TEXT] PROGRAM-FOLDER OUT.mapproj
//
// Writes the map of the built-in default configuration (its map sections,
// no bookmarks, the day picture as the globe's surface) as a map project: the project that the program ships beside
// itself and applies to a new user's configuration. Paths under
// PROGRAM-FOLDER are written in their "$(Program)\..." or relative form, so
// the file stays right wherever the program is installed.
#include "foundation/UConfig.h"
#include "mapdata/UMapProject.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString title;
    if (arguments.size() >= 2 && arguments.first() == QStringLiteral("--title"))
    {
        arguments.removeFirst();
        title = arguments.takeFirst();
    }
    if (arguments.size() != 2)
    {
        std::fprintf(stderr, "usage: make-map-project [--title TEXT] PROGRAM-FOLDER OUT.mapproj\n");
        return 2;
    }
    const QString programFolder = QDir(arguments[0]).absolutePath() + u'/';
    const QString output = QDir().absoluteFilePath(arguments[1]);
    try
    {
        TConfig defaults;
        defaults.SetRoot(TConfig::LoadDefaultConfig());
        if (!defaults.Root())
            throw EMapProject(QStringLiteral("The built-in default configuration could not be read."));
        // A new user's globe shows the day picture. The embedded default keeps
        // its flat globe for a configuration made without the shipped project.
        defaults.WriteInt(QStringLiteral("Global"), QStringLiteral("MapTexture"), 4); // the day picture
        defaults.WriteBool(QStringLiteral("Global"), QStringLiteral("ShowSurface"), true);
        const std::unique_ptr<TMapProject> project = TMapProject::FromConfig(defaults.Root(), {});
        project->Title = title;
        project->SaveToFile(output, MakeProjectFolders(output, programFolder, QString()));
        std::printf("%s written\n", output.toUtf8().constData());
        return 0;
    }
    catch (const Exception& e)
    {
        std::fprintf(stderr, "make-map-project: %s\n", e.what());
        return 1;
    }
}
