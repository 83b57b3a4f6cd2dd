// Map database files and their compiled line files. The first byte picks
// the form: the bytes of a whole database (a zip), or one line entry's text.
// Each line entry is read as the map's reload reads it, compiled into a
// map-data file with its source as the reload writes it, and that file read
// back must give the same lines and source; the FIR entries load or raise.
#include "FuzzSupport.h"
#include "app/UMainMapDatabases.h"
#include "foundation/CorZip.h"
#include "mapdata/UDataArchive.h"
#include "mapdata/UMapDataFile.h"
#include "navdb/UFlightInfoRegions.h"

#include <QBuffer>
#include <QFile>

namespace {

void CompileAndReadBack(const QByteArray& AEntry, const QString& ASource)
{
    QByteArray data = AEntry;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QByteArray vector;
    try {
        vector = TMainMapDatabases::ImportColonSeparatedLayerData(buffer, u':');
    } catch (const EConvertError&) {
        return;
    }
    TDataMetadata metadata;
    metadata.Put(dcTitle, QStringLiteral("Map data compiled from a map database"));
    metadata.Put(dcSource, ASource);
    const TMapDataLayer layer = VectorToLayer(vector, QStringLiteral("lines"), metadata);
    const QByteArray expected = LayerToVector(layer);
    FuzzCheck(VectorVertexCount(layer) * qsizetype(sizeof(TLatLon)) == expected.size(),
              "the vertex count of a layer differs from its vector");
    const QString compiled = FuzzTempFile("coastlines.mapdata");
    try {
        WriteMapDataLayerFile(compiled, layer);
    } catch (const EMapData&) {
        // A point off the globe is drawn but not compiled: the reload logs it
        // and reads the entry again the next time.
        return;
    }
    QFile stream(compiled);
    FuzzCheck(stream.open(QIODevice::ReadOnly), "a compiled file cannot be opened");
    TMapDataLayer back;
    try {
        back = ReadFirstLineLayer(stream);
    } catch (const Exception& e) {
        // A compiled file without a line is no line file: compiled again.
        FuzzCheck(expected.isEmpty(), "a compiled file with lines did not read back");
        return;
    }
    FuzzCheck(back.Metadata.First(dcSource) == ASource, "a compiled file lost its source");
    FuzzCheck(LayerToVector(back) == expected, "a compiled file gave other lines");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    if (ASize < 1)
        return 0;
    const QByteArray bytes = FuzzInput(AData + 1, ASize - 1);
    if (AData[0] % 2 == 1) {
        CompileAndReadBack(bytes, QStringLiteral("coastlines.dat of the map database /fuzz.mapdb, 1 bytes"));
        return 0;
    }
    const QString file = FuzzTempFile("fuzz.mapdb");
    if (!FuzzWriteFile(file, bytes))
        return 0;
    try {
        const IUnzipPtr zip = NewUnzip();
        zip->Open(file);
        for (const char* name : {"simplecoast.dat", "coastlines.dat", "countries.dat"}) {
            const QString entry = QString::fromLatin1(name);
            qint64 size = 0, modified = 0;
            if (!zip->EntryInfo(entry, size, modified))
                continue;
            CompileAndReadBack(zip->ReadBytes(entry, 64 << 20),
                               TMainMapDatabases::CompiledSource(file, entry, size, modified));
        }
        if (zip->Exists(QStringLiteral("firlist.dat"))) {
            QByteArray display = zip->Exists(QStringLiteral("firdisplay.dat"))
                                     ? zip->ReadBytes(QStringLiteral("firdisplay.dat"), 64 << 20)
                                     : QByteArray();
            QByteArray list = zip->ReadBytes(QStringLiteral("firlist.dat"), 64 << 20);
            QBuffer vectors(&display), listStream(&list);
            vectors.open(QIODevice::ReadOnly);
            listStream.open(QIODevice::ReadOnly);
            TFlightInfoRegionList firs;
            if (!display.isEmpty())
                firs.LoadVectorList(vectors);
            firs.LoadFIRList(listStream);
            firs.Resolve();
        }
    } catch (const Exception&) {
        // A damaged database is refused with its reason.
    }
    return 0;
}
