// Map-data files: any archive reads or raises EMapData, in full and as an
// outline; a file that reads is written and reads back the same.
#include "FuzzSupport.h"
#include "mapdata/UMapDataFile.h"
#include "mapdata/UMapZip.h"

#include <QBuffer>

namespace {

TMapDataFile Read(QByteArray ABytes)
{
    QBuffer buffer(&ABytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadMapDataFile(buffer);
}

// The entries' names and unpacked bytes (the archive's time stamps are the
// time of writing).
QByteArray Entries(QByteArray AArchive)
{
    QBuffer buffer(&AArchive);
    buffer.open(QIODevice::ReadOnly);
    TMapZipReader zip(buffer);
    QByteArray all;
    for (int i = 0; i < zip.Names().size(); ++i)
        all += zip.Names()[i].toUtf8() + '\0' + zip.Read(i) + '\0';
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    QByteArray input = FuzzInput(AData, ASize);
    try {
        QBuffer buffer(&input);
        buffer.open(QIODevice::ReadOnly);
        ReadMapDataOutline(buffer);
    } catch (const EMapData&) {
    }
    TMapDataFile data;
    try {
        data = Read(input);
    } catch (const EMapData&) {
        return 0;
    }
    QByteArray written;
    try {
        written = FuzzMapDataBytes(data);
    } catch (const EMapData&) {
        return 0; // what was read cannot always be written (a path of no kind, say)
    }
    TMapDataFile back;
    try {
        back = Read(written);
    } catch (const EMapData&) {
        FuzzCheck(false, "a written map-data file does not read");
    }
    FuzzCheck(Entries(FuzzMapDataBytes(back)) == Entries(written),
              "a written map-data file reads back otherwise");
    return 0;
}
