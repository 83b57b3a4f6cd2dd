// bench-hover
//
// The hover search that runs when the pointer rests on the map, in its order:
// the nearest of 1,000 bookmarks within the tolerance (NearestBookmark),
// when none the nearest of a network's 10,000 pilots within the pilots'
// tolerance (read under the network's lock), and when none the feature hit
// test (symbols and lines, then areas) over an aviation file written from a
// generated world-sized navigation database (30,000 airports, 120,000 runway
// ends, 8,000 navaids, 2,000 airways), for 10,000 random points at the zoom
// levels 5 and 11 with a tolerance of 8 pixels (12 for the pilots). The
// floor beside it: the bookmark search alone.
//
// The last line reads "result: X.XX us/search". Measure a Release build.
#include "livedata/UOnlineNetworks.h"
#include "mapdata/UBookmarks.h"
#include "tools/common/BenchLayerSet.h"
#include "tools/common/GeneratedNetwork.h"
#include "tools/common/RandomPoints.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        QTemporaryDir temporary;
        const QString file = QDir(temporary.path()).filePath(QStringLiteral("aviation.mapdata"));
        WriteGeneratedWorldAviationFile(file);
        TBenchLayerSet layers({file});

        const QString traffic = QDir(temporary.path()).filePath(QStringLiteral("network.txt"));
        {
            QFile out(traffic);
            if (!out.open(QIODevice::WriteOnly) || out.write(generatednetwork::GeneratedNetworkText(10000, 0)) < 0)
                throw std::runtime_error("the network file could not be written");
        }
        const auto shared = std::make_shared<TOnlineATCNetwork>(QStringLiteral("Bench"), QString());
        TOnlineATCNetwork& network = *shared;
        network.LoadFromFile(traffic);

        TBookmarkArray bookmarks;
        for (const TRandomPoint& p : RandomPoints(1000, 777))
            bookmarks << MakeBookmark(QStringLiteral("Bookmark"), p.Lat, p.Lon, QString());
        const std::vector<TRandomPoint> points = RandomPoints(10000, 12345);
        const double zooms[] = {5, 11};

        QElapsedTimer watch;
        watch.start();
        int bookmarkHits = 0, pilotHits = 0, featureHits = 0, searches = 0;
        for (const double zoom : zooms) {
            // About 20 km per pixel at zoom 0 on a window of a thousand pixels.
            const double kmPerPixel = 20 / std::pow(1.25, zoom);
            const double radiusKm = 8 * kmPerPixel;
            for (const TRandomPoint& p : points) {
                ++searches;
                if (NearestBookmark(bookmarks, p.Lat, p.Lon, radiusKm) >= 0) {
                    ++bookmarkHits;
                    continue;
                }
                if (network.NearestPilot(TLatLon{p.Lat, p.Lon}, 12 * kmPerPixel / 1.852)) {
                    ++pilotHits;
                    continue;
                }
                if (layers.FeatureAt(p.Lat, p.Lon, radiusKm, kmPerPixel, zoom))
                    ++featureHits;
            }
        }
        const double searchNs = double(watch.nsecsElapsed()) / searches;

        watch.restart();
        int floorHits = 0;
        for (const double zoom : zooms)
            for (const TRandomPoint& p : points)
                floorHits += NearestBookmark(bookmarks, p.Lat, p.Lon, 8 * 20 / std::pow(1.25, zoom)) >= 0 ? 1 : 0;
        const double bookmarkNs = double(watch.nsecsElapsed()) / searches;

        {
            network.Lock();
            const int pilots = network.NetStat() ? network.NetStat()->NumPilots() : 0;
            network.Unlock();
            std::printf("%d bookmarks, %d pilots\n", int(bookmarks.size()), pilots);
        }
        std::printf("%d searches: %d bookmarks, %d pilots, %d features found\n", searches, bookmarkHits, pilotHits,
                    featureHits);
        std::printf("bookmark search alone: %.2f us/search (%d found)\n", bookmarkNs / 1000, floorHits);
        std::printf("ratio hover search/bookmark search: %.2f\n", bookmarkNs > 0 ? searchNs / bookmarkNs : 0.0);
        std::printf("result: %.2f us/search\n", searchNs / 1000);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-hover: %s\n", e.what());
        return 1;
    }
}
