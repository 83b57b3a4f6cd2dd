// bench-map-levels [FOLDER]
//
// Opens two map-data files lazily, as the map does at start-up (outlines
// only), then reads and builds every level, as the map does when each is
// first drawn: the 1:10m Natural Earth countries and land (three layers),
// converted from the world-atlas package in the test-data cache (tools/fetch-test-data), and an
// aviation file written from a generated world-sized navigation database
// (30,000 airports with two runway ends each, 120,000 fixes, 4,000 VORs,
// 4,000 NDBs, 2,000 airways).
//
// Next to it, the floor: reading the same layers whole with the map-data
// reader, which every build must do first ("ratio build/read").
//
// With FOLDER the two files are written there and kept (for mapdata-info
// --levels, for example); else into a temporary folder.
//
// The last line reads "result: X ms to open, Y ms to build N features".
// Measure a Release build.
#include "mapdata/UMapDataLayerSet.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"
#include "tools/common/GeneratedNavData.h"
#include "tools/common/NaturalEarthData.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void WriteAviationFile(const QString& AFileName)
{
    TNavData db;
    FillGeneratedNavData(db, TGeneratedNavDataSize{30000, 120000, 4000, 4000, 2000});
    TAviationMapDataCounts counts;
    WriteAviationMapData(db, AFileName, counts);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try
    {
        QTemporaryDir temporary;
        const QDir folder(app.arguments().size() > 1 ? app.arguments()[1] : temporary.path());
        const QStringList files{folder.filePath(QStringLiteral("natural-earth-10m.mapdata")),
                                folder.filePath(QStringLiteral("aviation.mapdata"))};
        WriteMapDataFile(files[0], NaturalEarth10mMapData());
        WriteAviationFile(files[1]);

        QElapsedTimer watch;
        watch.start();
        std::vector<TMapDataFileLayer> opened;
        for (const QString& file : files)
            opened.push_back(OpenMapDataFile(file, true));
        const qint64 openMs = watch.elapsed();
        TMapDataLayerSet set(std::move(opened));

        watch.restart();
        int features = 0, levels = 0;
        for (int f = 0; f < int(set.Files().size()); ++f)
            for (int l = 0; l < int(set.Files()[std::size_t(f)].Levels.size()); ++l)
            {
                if (!set.ReadLevel(f, l))
                    throw EMapData(QStringLiteral("a level could not be built"));
                features += set.Level(f, l).FeatureCount;
                ++levels;
            }
        const qint64 buildMs = watch.elapsed();

        watch.restart();
        int readLayers = 0;
        for (const QString& file : files)
            readLayers += int(ReadMapDataFile(file).Layers.size());
        const qint64 readMs = watch.elapsed();

        std::printf("%d levels of %d files; reading the files whole: %lld ms (%d layers)\n", levels,
                    int(files.size()), static_cast<long long>(readMs), readLayers);
        std::printf("ratio build/read: %.2f\n", readMs > 0 ? double(buildMs) / double(readMs) : 0.0);
        std::printf("result: %lld ms to open, %lld ms to build %d features\n", static_cast<long long>(openMs),
                    static_cast<long long>(buildMs), features);
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "bench-map-levels: %s\n", e.what());
        return 1;
    }
}
