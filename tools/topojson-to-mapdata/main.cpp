// topojson-to-mapdata [--title TEXT] [--rights TEXT] [--object NAME] IN.json OUT.mapdata
//
// Converts a TopoJSON topology into a map data file: one layer per object of
// the topology (its folder the object's name), one feature per geometry, the
// geometries' ids and properties as table columns. The file's title is
// --title, else the input's base name; --rights sets its rights text;
// --object keeps only the object of that name (an error when there is none).
#include "mapdata/UMapDataFile.h"
#include "mapdata/UTopoJSON.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: topojson-to-mapdata [--title TEXT] [--rights TEXT] [--object NAME] IN.json OUT.mapdata\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString title, rights, object;
    while (arguments.size() >= 2 && arguments.first().startsWith(QStringLiteral("--")))
    {
        const QString option = arguments.takeFirst();
        if (option == QStringLiteral("--title"))
            title = arguments.takeFirst();
        else if (option == QStringLiteral("--rights"))
            rights = arguments.takeFirst();
        else if (option == QStringLiteral("--object"))
            object = arguments.takeFirst();
        else
            return Usage();
    }
    if (arguments.size() != 2)
        return Usage();
    const QString input = arguments[0];
    const QString output = arguments[1];
    try
    {
        QFile file(input);
        if (!file.open(QIODevice::ReadOnly))
            throw EInOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(input, file.errorString()));
        std::vector<TTopoObject> objects = ReadTopoJSON(file.readAll());
        if (!object.isEmpty())
        {
            std::erase_if(objects, [&object](const TTopoObject& AObject) { return AObject.Name != object; });
            if (objects.empty())
                throw EMapData(QStringLiteral("\"%1\" has no object \"%2\".").arg(input, object));
        }
        TMapDataFile data =
            TopoJSONToMapData(objects, title.isEmpty() ? QFileInfo(input).completeBaseName() : title);
        data.Metadata.Put(dcSource, QFileInfo(input).fileName());
        data.Metadata.Put(dcRights, rights);
        WriteMapDataFile(output, data);

        int features = 0, total = 0;
        for (const TMapDataLayer& layer : data.Layers)
        {
            int points = 0, lines = 0, rings = 0, layerTotal = 0;
            layer.Count(points, lines, rings, layerTotal);
            features += layer.FeatureCount();
            total += layerTotal;
        }
        std::printf("%s: %d layer%s, %d features, %d points\n", output.toUtf8().constData(), int(data.Layers.size()),
                    data.Layers.size() == 1 ? "" : "s", features, total);
        return 0;
    }
    catch (const Exception& e)
    {
        std::fprintf(stderr, "topojson-to-mapdata: %s\n", e.what());
        return 1;
    }
}
