// bench-mapdata [FILE.mapdata]
//
// Reads a map data file whole (ReadMapDataFile, from memory) several times and
// prints points per second and MB/s of uncompressed geometry, next to the time
// zlib alone takes to inflate the same entries: the floor, since every entry
// has to be inflated. Without a file it builds one of the 1:10m Natural Earth
// sets (countries and land, over a million points) from the world-atlas
// package in the test-data cache (tools/fetch-test-data).
//
// The last line reads "ratio ours/inflate: X.XX" (time ratio). Measure a
// Release build: the sanitizers of the test build slow our code far more than
// zlib.
#include "mapdata/UMapZip.h"
#include "mapdata/UTopoJSON.h"
#include "tools/common/NaturalEarthData.h"
#include "tools/common/BenchStatistics.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <vector>

namespace {

// The Natural Earth 1:10m countries and land as the bytes of one map data file.
QByteArray BuildNaturalEarthFile()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteMapDataFile(buffer, NaturalEarth10mMapData());
    return bytes;
}

struct TRawEntry
{
    QByteArray Deflated;
    qint64 Size = 0;
};

// The deflated bytes of every entry, as stored.
std::vector<TRawEntry> RawEntries(QByteArray& AArchive)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(AArchive.constData(), zip_uint64_t(AArchive.size()), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    std::vector<TRawEntry> entries;
    for (zip_int64_t i = 0; archive && i < zip_get_num_entries(archive, 0); ++i)
    {
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        TRawEntry entry;
        entry.Size = qint64(st.size);
        entry.Deflated.resize(qsizetype(st.comp_size));
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), ZIP_FL_COMPRESSED);
        zip_fread(file, entry.Deflated.data(), zip_uint64_t(entry.Deflated.size()));
        zip_fclose(file);
        entries.push_back(std::move(entry));
    }
    if (archive)
        zip_discard(archive);
    else
        zip_source_free(source);
    zip_error_fini(&error);
    return entries;
}

double InflateAll(const std::vector<TRawEntry>& AEntries, std::vector<QByteArray>& AOut)
{
    QElapsedTimer timer;
    timer.start();
    for (std::size_t i = 0; i < AEntries.size(); ++i)
    {
        z_stream z{};
        inflateInit2(&z, -MAX_WBITS);
        AOut[i].resize(qsizetype(AEntries[i].Size));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AEntries[i].Deflated.constData()));
        z.avail_in = uInt(AEntries[i].Deflated.size());
        z.next_out = reinterpret_cast<Bytef*>(AOut[i].data());
        z.avail_out = uInt(AOut[i].size());
        inflate(&z, Z_FINISH);
        inflateEnd(&z);
    }
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try
    {
        QByteArray bytes = app.arguments().size() > 1 ? ReadWholeBenchFile(app.arguments()[1]) : BuildNaturalEarthFile();
        const std::vector<TRawEntry> raw = RawEntries(bytes);
        std::vector<QByteArray> inflated(raw.size());

        constexpr int Rounds = 7;
        std::vector<double> ours, floor, unpack;
        qint64 points = 0, geometryBytes = 0;
        for (int round = 0; round < Rounds; ++round)
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QElapsedTimer timer;
            timer.start();
            const TMapDataFile file = ReadMapDataFile(buffer);
            ours.push_back(timer.nsecsElapsed() / 1e9);
            floor.push_back(InflateAll(raw, inflated));
            {
                // The share of the zip reader: every entry unpacked, CRC checked.
                QBuffer again(&bytes);
                again.open(QIODevice::ReadOnly);
                QElapsedTimer unpackTimer;
                unpackTimer.start();
                TMapZipReader zip(again);
                for (int i = 0; i < zip.Names().size(); ++i)
                    zip.Read(i);
                unpack.push_back(unpackTimer.nsecsElapsed() / 1e9);
            }
            if (round == 0)
                for (const TMapDataLayer& layer : file.Layers)
                {
                    int p = 0, l = 0, r = 0, total = 0;
                    layer.Count(p, l, r, total);
                    points += total;
                    geometryBytes += WriteGeometry(layer.Features).size();
                }
        }
        const double oursTime = Percentile(ours, 0.5);
        const double floorTime = Percentile(floor, 0.5);
        std::printf("file: %.1f MB, %zu entries, %lld points, %.1f MB of geometry unpacked\n", bytes.size() / 1e6,
                    raw.size(), static_cast<long long>(points), geometryBytes / 1e6);
        std::printf("ReadMapDataFile: %.1f ms, %.2f M points/s, %.1f MB/s of geometry\n", oursTime * 1e3,
                    points / oursTime / 1e6, geometryBytes / oursTime / 1e6);
        std::printf("of which the zip reader (inflate and CRC): %.1f ms\n", Percentile(unpack, 0.5) * 1e3);
        std::printf("zlib inflate of the same entries: %.1f ms\n", floorTime * 1e3);
        std::printf("ratio ours/inflate: %.2f\n", oursTime / floorTime);
        return 0;
    }
    catch (const Exception& e)
    {
        std::fprintf(stderr, "bench-mapdata: %s\n", e.what());
        return 1;
    }
}
