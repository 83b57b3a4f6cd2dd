// coastline-resources LAND.json FOLDER TITLE OUT.mapdata
//
// Makes a built-in coastline file: the land rings of a Natural Earth TopoJSON
// topology (world-atlas land-110m.json, land-50m.json) as a map data file of
// one layer in FOLDER, titled TITLE, its rights naming the public-domain
// source. The program carries two such files as its resources SIMPLECOAST
// (land-110m, folder "simplecoast") and COASTLINES (land-50m, folder
// "coastlines"):
//
//   coastline-resources land-110m.json simplecoast "Coastlines, overview" simplecoast.mapdata
//   coastline-resources land-50m.json coastlines "Coastlines, detail" coastlines.mapdata
#include "mapdata/UTopoJSON.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 4)
    {
        std::fprintf(stderr, "usage: coastline-resources LAND.json FOLDER TITLE OUT.mapdata\n");
        return 2;
    }
    const QString input = arguments[0];
    try
    {
        QFile file(input);
        if (!file.open(QIODevice::ReadOnly))
            throw EInOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(input, file.errorString()));
        TMapDataFile data = TopoJSONToMapData(ReadTopoJSON(file.readAll()), arguments[2]);
        if (data.Layers.size() != 1)
            throw EMapData(QStringLiteral("The topology must hold exactly one object (the land)."));
        TMapDataLayer& layer = data.Layers[0];
        layer.Folder = arguments[1];
        layer.Metadata.Put(dcTitle, arguments[2]);
        data.Metadata.Put(dcSource, QStringLiteral("Natural Earth land polygons, version 4.1.0, from ") +
                                        QFileInfo(input).fileName() + QStringLiteral(" of the world-atlas package"));
        data.Metadata.Put(dcRights, QStringLiteral("Public domain (Natural Earth, naturalearthdata.com)"));
        WriteMapDataFile(arguments[3], data);
        int points = 0, lines = 0, rings = 0, total = 0;
        layer.Count(points, lines, rings, total);
        std::printf("%s: %d rings, %d points\n", arguments[3].toUtf8().constData(), rings, total);
        return 0;
    }
    catch (const Exception& e)
    {
        std::fprintf(stderr, "coastline-resources: %s\n", e.what());
        return 1;
    }
}
