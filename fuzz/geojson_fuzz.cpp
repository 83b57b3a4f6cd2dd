// Area files in GeoJSON and TopoJSON: any text reads or is refused (false or
// EMapData); a topology that converts is written as map data and reads back.
// The first byte picks the format.
#include "FuzzSupport.h"
#include "mapdata/UCountries.h"
#include "mapdata/UMapDataFile.h"
#include "mapdata/UTopoJSON.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    if (ASize < 1)
        return 0;
    const QByteArray input = FuzzInput(AData + 1, ASize - 1);
    if (AData[0] & 1) {
        const QString file = FuzzTempFile("areas.geojson");
        FuzzCheck(FuzzWriteFile(file, input), "the GeoJSON file cannot be written");
        TCountries areas;
        if (areas.LoadFromGeoJSON(file)) {
            int polygons = 0, rings = 0, points = 0;
            areas.Totals(polygons, rings, points);
        }
        return 0;
    }
    TMapDataFile data;
    try {
        data = TopoJSONToMapData(ReadTopoJSON(input), QStringLiteral("fuzz"));
    } catch (const EMapData&) {
        return 0;
    }
    QByteArray bytes;
    try {
        bytes = FuzzMapDataBytes(data);
    } catch (const EMapData&) {
        return 0;
    }
    try {
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        ReadMapDataFile(in);
    } catch (const EMapData&) {
        FuzzCheck(false, "map data converted from TopoJSON do not read");
    }
    return 0;
}
