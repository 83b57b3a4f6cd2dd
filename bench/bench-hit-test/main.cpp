// bench-hit-test
//
// The hit test of the map-data layers as the pointer uses it: 10,000 random
// points, each asked FeatureAt for symbols and lines within 8 pixels and,
// when nothing is there, for areas, at the zoom levels 2, 5, 8 and 11; over
// the 1:10m Natural Earth countries and land (converted from the world-atlas
// package in the test-data cache, tools/fetch-test-data) and an aviation
// file written from a generated world-sized navigation database, every
// level read and every layer registered. Then the drawn callbacks of one
// frame: every callback of every layer handed to the map control.
//
// The floor beside it: the area lookup alone (TCountries::IndexAt over every
// level with areas) for the same points ("ratio hit test/area lookup").
//
// The last line reads "result: X.X us/hit test". Measure a Release build.
#include "tools/common/BenchLayerSet.h"
#include "tools/common/RandomPoints.h"
#include "tools/common/NaturalEarthData.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        QTemporaryDir temporary;
        const QDir folder(temporary.path());
        const QStringList files{folder.filePath(QStringLiteral("natural-earth-10m.mapdata")),
                                folder.filePath(QStringLiteral("aviation.mapdata"))};
        WriteMapDataFile(files[0], NaturalEarth10mMapData());
        WriteGeneratedWorldAviationFile(files[1]);
        TBenchLayerSet layers(files);
        TMapDataLayerSet& set = layers.Set;

        const std::vector<TRandomPoint> points = RandomPoints(10000);
        const double zooms[] = {2, 5, 8, 11};

        QElapsedTimer watch;
        watch.start();
        int found = 0, tests = 0;
        for (const double zoom : zooms) {
            // About 20 km per pixel at zoom 0 on a window of a thousand pixels.
            const double kmPerPixel = 20 / std::pow(1.25, zoom);
            for (const TRandomPoint& p : points) {
                if (layers.FeatureAt(p.Lat, p.Lon, 8 * kmPerPixel, kmPerPixel, zoom))
                    ++found;
                ++tests;
            }
        }
        const double hitNs = double(watch.nsecsElapsed()) / tests;

        watch.restart();
        int inside = 0;
        for (int round = 0; round < 4; ++round)
            for (const TRandomPoint& p : points)
                for (int f = 0; f < set.Flat().size(); ++f)
                    if (const TCountries* a = set.FlatLevel(f).Areas.get();
                        a && set.FlatLevel(f).Parts.Contains(mdpFills))
                        inside += a->IndexAt(p.Lat, p.Lon) >= 0 ? 1 : 0;
        const double areaNs = double(watch.nsecsElapsed()) / tests;

        // The callbacks of one frame.
        const int circles = int(set.CircleFlat().size()), lines = int(set.LineFlat().size());
        const int areaLayers = int(set.AreaFlat().size()), labels = int(set.LabelFlat().size());
        const int frames = 10000;
        int drawn = 0;
        watch.restart();
        for (int frame = 0; frame < frames; ++frame) {
            const double zoom = zooms[frame % 4];
            for (int i = 0; i < circles; ++i)
                for (const TCirclePart part : {cpCircles, cpOutlines, cpNames})
                    drawn += set.CirclePartDrawn(i, part, zoom) ? 1 : 0;
            for (int i = 0; i < lines; ++i)
                drawn += set.LineDrawn(i, zoom) ? 1 : 0;
            for (int i = 0; i < areaLayers; ++i)
                for (const TAreaPart part : {apFills, apOutlines, apNames})
                    drawn += set.AreaPartDrawn(i, part, zoom) ? 1 : 0;
            for (int i = 0; i < labels; ++i)
                drawn += set.LabelLayerDrawn(i, zoom) ? 1 : 0;
        }
        const double frameUs = double(watch.nsecsElapsed()) / frames / 1000;

        std::printf("%d levels; %d hit tests at zooms 2, 5, 8, 11: %d found\n", int(set.Flat().size()), tests,
                    found);
        std::printf("area lookup alone: %.1f us/point (%d inside)\n", areaNs / 1000, inside);
        std::printf(
            "drawn callbacks: %.2f us/frame for %d circle, %d line, %d area, %d label layers (%d drawn)\n",
            frameUs, circles, lines, areaLayers, labels, drawn / frames);
        std::printf("ratio hit test/area lookup: %.2f\n", areaNs > 0 ? hitNs / areaNs : 0.0);
        std::printf("result: %.1f us/hit test\n", hitNs / 1000);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-hit-test: %s\n", e.what());
        return 1;
    }
}
