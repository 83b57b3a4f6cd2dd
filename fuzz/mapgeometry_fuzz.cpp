// The entries of a map-data layer on their own: geometry ("geometry.i32",
// also as an outline) and table ("table.tsv"); what is written reads back the
// same. The first byte picks the entry.
#include "FuzzSupport.h"
#include "mapdata/UMapDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    if (ASize < 1)
        return 0;
    const QByteArray input = FuzzInput(AData + 1, ASize - 1);
    if (AData[0] & 1) {
        TMapTable table;
        try {
            table = ReadTable(input);
        } catch (const EMapData&) {
            return 0;
        }
        const QByteArray written = WriteTable(table);
        const TMapTable back = ReadTable(written);
        // The writer turns TAB, CR and LF inside a cell into blanks: what it
        // wrote reads and writes again unchanged.
        FuzzCheck(WriteTable(back) == written, "a written table reads back otherwise");
        return 0;
    }
    try {
        QByteArray kinds;
        qint32 points = 0, lines = 0, rings = 0;
        qint32 total = 0;
        ReadGeometryOutline(input, kinds, points, lines, rings, total);
    } catch (const EMapData&) {
    }
    std::vector<TMapFeature> features;
    try {
        features = ReadGeometry(input);
    } catch (const EMapData&) {
        return 0;
    }
    QByteArray written;
    try {
        written = WriteGeometry(features);
    } catch (const EMapData&) {
        return 0;
    }
    std::vector<TMapFeature> back;
    try {
        back = ReadGeometry(written);
    } catch (const EMapData&) {
        FuzzCheck(false, "written geometry does not read");
    }
    FuzzCheck(back == features, "written geometry reads back otherwise");
    return 0;
}
