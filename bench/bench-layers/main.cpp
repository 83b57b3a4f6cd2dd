// bench-layers [--frames N]
//
// The main window's step before each frame of the map: the signature of the
// chosen cones and procedures, the filters of the aviation layers when it
// changed, and the reading of the levels drawn at the map's zoom.
//
// The window starts as the main block starts it, on a generated world-sized
// navigation database (30,000 airports with two runway ends each, 120,000
// fixes, 4,000 VORs, 4,000 NDBs, 2,000 airways, procedures at 3,000 airports)
// whose aviation.mapdata it writes at start-up. Then 100 runways are chosen,
// each for its cone, approaches, departures and arrivals, the map is zoomed
// in until the procedure layers are drawn, and the step runs:
//   - after a changed choice (one runway's departures switched, so the
//     filters are set again and the filtered levels rebuilt): median of 20;
//   - N times with nothing changed (the per-frame cost of every frame),
//     then its two parts alone: the signature and the level reads.
//
// The last line reads "result: X.XX us/frame" (nothing changed). Run a
// Release build under a display, for instance:
// xvfb-run -a -s "-screen 0 1280x1024x24" bench-layers.
#include "foundation/ULogger.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"
#include "navdb/UAviationMapData.h"
#include "tools/common/BenchMainWindow.h"
#include "tools/common/BenchStatistics.h"
#include "tools/common/GeneratedNavData.h"
#include "tools/common/NoLeakCheck.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

constexpr int ChosenRunwayCount = 100;

QString WriteWorldDatabase(const QString& AFolder)
{
    TNavData data;
    TGeneratedNavDataSize size{30000, 120000, 4000, 4000, 2000};
    size.ProcedureAirports = 3000;
    FillGeneratedNavData(data, size);
    const QString file = AFolder + QStringLiteral("/world.navdb.zip");
    data.SaveDatabase(file);
    return file;
}

// Runway 09 of every 30th airport, all of them with procedures.
std::vector<INodePtr> ChosenRunwayEnds()
{
    std::vector<INodePtr> ends;
    const INodeCollectionPtr airports = NavData->DB_Airports->GetNodeList();
    for (int i = 0; i < airports->GetCount() && int(ends.size()) < ChosenRunwayCount; i += 30) {
        const INodeCollectionPtr children = airports->GetItem(i)->GetNodeList();
        for (int k = 0; k < children->GetCount(); ++k)
            if (RunwayDesignator(children->GetItem(k)) == QStringLiteral("09")) {
                ends.push_back(children->GetItem(k));
                break;
            }
    }
    if (int(ends.size()) != ChosenRunwayCount)
        throw std::runtime_error(
            QStringLiteral("the generated database has too few runways: %1 of %2 airports, "
                           "the first with %3 children")
                .arg(ends.size())
                .arg(airports->GetCount())
                .arg(airports->GetCount() ? airports->GetItem(0)->GetNodeList()->GetCount() : 0)
                .toStdString());
    return ends;
}

int RowCount(TMapDataLayerSet& ASet, const QString& AKey)
{
    int file = -1, level = -1;
    if (!ASet.FindLevel(AKey, file, level) || !ASet.ReadLevel(file, level))
        return -1;
    return ASet.Level(file, level).Data.Table.RowCount();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption framesOption(QStringLiteral("frames"),
                                          QStringLiteral("Frames with nothing changed."), QStringLiteral("N"),
                                          QStringLiteral("20000"));
    parser.addOption(framesOption);
    parser.addHelpOption();
    parser.process(app);
    const int frames = std::max(1, parser.value(framesOption).toInt());

    TBenchUserFolder home;
    QElapsedTimer setup;
    setup.start();
    UseBenchNavDatabase(WriteWorldDatabase(home.Path()));

    int status = 0;
    TBenchMainWindowSession session("bench-layers");
    try {
        TFormMain form(QStringLiteral("bench"));
        form.show();
        WaitForMainWindow(form, true, setup, 900000);
        TMapDataLayerSet* set = form.Layers().MapDataLayers();
        if (!form.NavDataReady() || !set || set->IndexOfFile(form.Aviation().AviationFileName()) < 0)
            throw std::runtime_error("the window did not start with its aviation map data");
        std::printf("start-up with the world database and its aviation.mapdata: %.1f s\n",
                    setup.elapsed() / 1000.0);

        // The procedure layers shown, the map zoomed in far enough to draw them.
        for (int bit = 0; bit < AviationLayerCount; ++bit)
            if (ProcedureLayerMask & AviationLayerBit(bit))
                if (TLayer* layer = form.Procedures().AviationLayer(AviationLayerNames[std::size_t(bit)]))
                    layer->SetVisible(true);
        TWorldMapGL* map = form.MapCtrl();
        for (int zoom = 0; zoom < 200 && map->ZoomFactor() < 35; ++zoom)
            map->SetZoom(zoom);
        QTest::qWait(50);

        const std::vector<INodePtr> chosen = ChosenRunwayEnds();
        for (const INodePtr& end : chosen) {
            Data->ToggleILSShown(end);
            Data->ToggleProceduresShown(end);
            Data->ToggleDeparturesShown(end);
            Data->ToggleArrivalsShown(end);
        }
        form.Procedures().MapBeforeDrawMap(*map);
        QString counts;
        for (const int layer : {int(alApproaches), int(alApproachProcedures), int(alDepartureProcedures),
                                int(alArrivalProcedures), int(alProcedureFixes)})
            counts += QStringLiteral(" %1 %2")
                          .arg(AviationLayerNames[std::size_t(layer)])
                          .arg(RowCount(*form.Layers().MapDataLayers(),
                                        form.Procedures().AviationLevelKey(AviationLayerNames[std::size_t(layer)])));
        std::printf("%d runways chosen; rows passed:%s\n", ChosenRunwayCount, qPrintable(counts));

        // A changed choice: the filters set again, the filtered levels rebuilt.
        std::vector<double> changed;
        QElapsedTimer watch;
        for (int i = 0; i < 20; ++i) {
            Data->ToggleDeparturesShown(chosen[std::size_t(i)]);
            watch.start();
            form.Procedures().MapBeforeDrawMap(*map);
            changed.push_back(watch.nsecsElapsed() / 1e6);
            Data->ToggleDeparturesShown(chosen[std::size_t(i)]);
            form.Procedures().MapBeforeDrawMap(*map);
        }
        std::printf("a frame after a changed choice: %.2f ms (median of 20)\n", Median(changed));

        // Nothing changed: the signature alone.
        watch.start();
        for (int i = 0; i < frames; ++i)
            form.Procedures().MapBeforeDrawMap(*map);
        const double us = watch.nsecsElapsed() / 1e3 / frames;
        std::printf("%d frames with nothing changed\n", frames);
        watch.start();
        for (int i = 0; i < frames; ++i)
            (void)form.Procedures().ChosenSignature();
        std::printf("signature alone: %.2f us\n", watch.nsecsElapsed() / 1e3 / frames);
        watch.start();
        for (int i = 0; i < frames; ++i)
            form.Layers().MapDataLayers()->ReadDrawnLevels(map->Zoom());
        std::printf("level reads alone: %.2f us\n", watch.nsecsElapsed() / 1e3 / frames);
        std::printf("result: %.2f us/frame\n", us);
        form.close();
    } catch (const std::exception& e) {
        QFile log(LogFileName());
        if (log.open(QIODevice::ReadOnly))
            for (const QByteArray& line : log.readAll().split('\n'))
                if (line.contains("nav") || line.contains("Nav") || line.contains("airports"))
                    std::fprintf(stderr, "%s\n", line.left(300).constData());
        std::fprintf(stderr, "bench-layers: %s\n", e.what());
        status = 1;
    }
    return status;
}
