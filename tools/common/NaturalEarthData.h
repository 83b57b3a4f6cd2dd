#pragma once
// The Natural Earth 1:10m countries and land from the world-atlas package in
// the test-data cache (tools/fetch-test-data; HALVEX_TEST_DATA_CACHE names
// another cache), as one map-data file, for the benchmarks.
#include "mapdata/UMapDataFile.h"
#include "mapdata/UTopoJSON.h"

#include "foundation/UExceptions.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

inline QByteArray ReadWholeBenchFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(AFileName, file.errorString()));
    return file.readAll();
}

// The countries and land layers; the land layer's folder ends in "-10m".
inline TMapDataFile NaturalEarth10mMapData()
{
    QString cache = qEnvironmentVariable("HALVEX_TEST_DATA_CACHE");
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache/halvex-test-data");
    const QString folder = cache + QStringLiteral("/npm/world-atlas/");
    TMapDataFile file =
        TopoJSONToMapData(ReadTopoJSON(ReadWholeBenchFile(folder + QStringLiteral("countries-10m.json"))),
                          QStringLiteral("Natural Earth 1:10m"));
    TMapDataFile land =
        TopoJSONToMapData(ReadTopoJSON(ReadWholeBenchFile(folder + QStringLiteral("land-10m.json"))), QString());
    for (TMapDataLayer& layer : land.Layers)
    {
        layer.Folder += QStringLiteral("-10m");
        file.Layers.push_back(std::move(layer));
    }
    return file;
}
