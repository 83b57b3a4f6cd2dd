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
//
// With --borders it makes the built-in country borders (the resource
// COUNTRIES) instead: the arcs that two countries of the topology's object
// "countries" share, as the lines of one layer:
//
//   coastline-resources --borders countries-50m.json countries "Country borders" countries.mapdata
#include "mapdata/UMapDataText.h"
#include "mapdata/UTopoJSON.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// One layer whose features are the shared arcs of the object "countries".
TMapDataFile BordersMapData(const QByteArray& AJson, const QString& ATitle)
{
    TMapDataFile data;
    data.Metadata.Put(dcTitle, ATitle);
    TMapDataLayer& layer = data.Layers.emplace_back();
    layer.HasGeometry = true;
    for (const TTopoPath& arc : ReadTopoJSONSharedArcs(AJson, QStringLiteral("countries")))
    {
        TMapPath& path = layer.Features.emplace_back().Paths.emplace_back();
        path.Closed = false;
        for (const TMapLatLon& point : arc.Points)
            path.Points.push_back(TMapPoint{DegreesToE7(point.Lat), DegreesToE7(point.Lon)});
    }
    return data;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool borders = !arguments.isEmpty() && arguments[0] == QStringLiteral("--borders");
    if (borders)
        arguments.removeFirst();
    if (arguments.size() != 4)
    {
        std::fprintf(stderr, "usage: coastline-resources [--borders] TOPOLOGY.json FOLDER TITLE OUT.mapdata\n");
        return 2;
    }
    const QString input = arguments[0];
    try
    {
        QFile file(input);
        if (!file.open(QIODevice::ReadOnly))
            throw EInOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(input, file.errorString()));
        const QByteArray json = file.readAll();
        TMapDataFile data = borders ? BordersMapData(json, arguments[2])
                                    : TopoJSONToMapData(ReadTopoJSON(json), arguments[2]);
        if (data.Layers.size() != 1)
            throw EMapData(QStringLiteral("The topology must hold exactly one object (the land)."));
        TMapDataLayer& layer = data.Layers[0];
        layer.Folder = arguments[1];
        layer.Metadata.Put(dcTitle, arguments[2]);
        data.Metadata.Put(dcSource, QString::fromLatin1(borders ? "Natural Earth admin-0 country borders, version 4.1.0, from "
                                                               : "Natural Earth land polygons, version 4.1.0, from ") +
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
