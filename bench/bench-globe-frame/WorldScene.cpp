// The world scene: the main window started as the main block starts it, on
// the default world database (Data/halvex.navdb.zip beside the program, made
// by tools/make-default-navdb) in a fresh user folder, with every layer of the
// map data switched on (aviation.mapdata, the Natural Earth countries with
// their fills and borders, the cities and their names), the built-in
// coastlines, the grid, the night shade, and a map-data file of 50,000 extra
// symbols opened as a user opens one. The night shade is drawn for a fixed
// time, chosen as a user chooses one (the sunrise over Europe on 21 December
// 2024, 07:30 UTC: the twilight band crosses the whole globe's and Europe's
// views, New York lies in the night), so that the pictures and the shade's
// share of the time do not change with the hour the bench runs. Each view is timed while it turns: the
// map control paints one frame after each small turn, timed to the end of
// OpenGL's work on it (glFinish); Qt's composition of the window is not
// counted; beside it the processor time of all threads a frame, which a busy
// machine disturbs less. Then the same frames again with the control's part
// timing on, which waits for OpenGL after every part, for the time of each
// part.
#include "bench/bench-globe-frame/WorldScene.h"

#include "foundation/UDateTime.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataFile.h"
#include "tools/common/BenchMainWindow.h"
#include "tools/common/BenchStatistics.h"
#include "tools/common/RandomPoints.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <GL/gl.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

constexpr int ExtraSymbolCount = 50000;

// The night shade's time (UTC), as a user picks one.
void FixNightTime(TFormMain& AForm)
{
    double time = 0;
    if (!TryEncodeDateTime(2024, 12, 21, 7, 30, 0, 0, time))
        throw std::runtime_error("the night shade's time cannot be encoded");
    AForm.NightTime().SetNightCustomTime(time);
    AForm.NightTime().ApplyNightTime();
}

struct TSceneView
{
    const char* Name;
    TLatLon Center;
    int Zoom;
    double TurnPerFrame; // degrees of longitude
};

// The whole globe, Europe filling the window, and New York at a deep zoom
// (some ten kilometres across the window).
const TSceneView SceneViews[] = {
    {"whole globe", {30, -40}, 0, 0.5},
    {"Europe", {50, 10}, 8, 0.05},
    {"New York", {40.71, -74.0}, 35, 0.00005},
};

// The control's own paint, which a derived class reaches.
struct TPaintAccess : TWorldMapGL
{
    using TWorldMapGL::paintGL;
};

void PaintNow(TWorldMapGL& AMap)
{
    static const auto paint = static_cast<void (TBaseWorldMapGL::*)()>(&TPaintAccess::paintGL);
    AMap.makeCurrent();
    (AMap.*paint)();
    glFinish();
    AMap.doneCurrent();
}

// A map-data file of one point layer, the symbols spread over the globe.
QString WriteExtraSymbols(const QString& AFolder)
{
    TMapDataFile file;
    file.Metadata.Put(dcTitle, QStringLiteral("Extra symbols"));
    TMapDataLayer& layer = file.Layers.emplace_back();
    layer.Folder = QStringLiteral("extra");
    layer.Metadata.Put(dcTitle, QStringLiteral("Extra symbols"));
    layer.HasGeometry = true;
    layer.HasTable = true;
    layer.Table.Columns = {QStringLiteral("id"), QStringLiteral("name")};
    int id = 0;
    for (const TRandomPoint& p : RandomPoints(ExtraSymbolCount, 4242)) {
        TMapPath point;
        point.Points.push_back(TMapPoint{qint32(p.Lat * 1e7), qint32(p.Lon * 1e7)});
        layer.Features.push_back(TMapFeature{{point}});
        layer.Table.AppendRow({QString::number(++id), QStringLiteral("P%1").arg(id)});
    }
    const QString name = AFolder + QStringLiteral("/extra-symbols.mapdata");
    WriteMapDataFile(name, file);
    return name;
}

// Every layer on but the raster charts and tiles, which are fetched from the
// network.
int SwitchLayersOn(TLayerRegistry& ARegistry)
{
    int on = 0;
    for (int i = 0; i < ARegistry.LayerCount(); ++i) {
        TLayer* layer = ARegistry.Layers(i);
        if (layer->Key().startsWith(QStringLiteral("charts.")) || layer->Key() == QStringLiteral("base.osm"))
            continue;
        layer->SetVisible(true);
        on += layer->Visible() ? 1 : 0;
    }
    return on;
}

void WaitForQuiet(int AMilliseconds)
{
    QTest::qWait(AMilliseconds);
    QCoreApplication::processEvents();
}

struct TViewFigures
{
    double Median = 0;
    double P95 = 0;
};

TViewFigures TimeView(TFormMain& AForm, const TSceneView& AView, const TWorldSceneOptions& AOptions)
{
    TWorldMapGL& map = *AForm.MapCtrl();
    map.SetZoom(AView.Zoom);
    map.SetCenter(AView.Center);
    // The first frame at the view's scale compiles what that scale draws
    // first (levels of detail of areas and lines, grid sets), before the main
    // window has read the levels of the new zoom.
    QElapsedTimer first;
    first.start();
    PaintNow(map);
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    // The main window reads the levels of the new zoom and sets the layers.
    WaitForQuiet(300);
    // Frame AFrame of the turn, in milliseconds.
    const auto turnedFrame = [&](int AFrame) {
        map.SetCenter({AView.Center.Latitude, AView.Center.Longitude + AView.TurnPerFrame * AFrame});
        QElapsedTimer t;
        t.start();
        PaintNow(map);
        return double(t.nsecsElapsed()) / 1e6;
    };
    for (int i = 0; i < 10; ++i) // the first frames compile the lists
        turnedFrame(i - 10);
    std::vector<double> times;
    const double cpuBefore = ProcessCpuMs();
    for (int i = 0; i < AOptions.Frames; ++i)
        times.push_back(turnedFrame(i));
    const double cpuPerFrame = (ProcessCpuMs() - cpuBefore) / AOptions.Frames;
    TViewFigures figures{Percentile(times, 0.5), Percentile(times, 0.95)};
    std::printf("%s (centre %.2f, %.2f, zoom %d, factor %.1f): %d frames at %dx%d, median %.2f ms, "
                "95th percentile %.2f ms; processor time %.1f ms a frame (all threads); first frame %.1f ms\n",
                AView.Name, AView.Center.Latitude, AView.Center.Longitude, AView.Zoom, map.ZoomFactor(),
                AOptions.Frames, map.width(), map.height(), figures.Median, figures.P95, cpuPerFrame, firstMs);

    // The parts, timed apart.
    map.SetPartTiming(true);
    std::vector<std::vector<double>> parts(FramePartCount);
    std::vector<double> whole;
    for (int i = 0; i < AOptions.Frames; ++i) {
        whole.push_back(turnedFrame(i));
        for (int p = 0; p < FramePartCount; ++p)
            parts[size_t(p)].push_back(map.FramePartTimes()[size_t(p)]);
    }
    map.SetPartTiming(false);
    std::printf("  parts (median ms, with part timing on: %.2f ms/frame):", Percentile(whole, 0.5));
    for (int p = 0; p < FramePartCount; ++p)
        std::printf(" %s %.2f", FramePartName(TFramePart(p)), Percentile(parts[size_t(p)], 0.5));
    std::printf("\n");
    if (!AOptions.PictureFolder.isEmpty()) {
        const QString file =
            AOptions.PictureFolder +
            QStringLiteral("/world-scene-%1.png").arg(QString::fromLatin1(AView.Name).replace(' ', '-'));
        map.grabFramebuffer().save(file);
    }
    std::fflush(stdout);
    return figures;
}

} // namespace

int RunWorldScene(const TWorldSceneOptions& AOptions)
{
    const QString database = !AOptions.NavDatabase.isEmpty() ? AOptions.NavDatabase : DefaultWorldDatabase();
    if (!QFile::exists(database)) {
        std::fprintf(stderr,
                     "bench-globe-frame: the world database %s does not exist (tools/make-default-navdb "
                     "makes it).\n",
                     qPrintable(database));
        return 1;
    }
    TBenchUserFolder home;
    UseBenchNavDatabase(database);
    const QString extra = WriteExtraSymbols(home.Path());

    int status = 0;
    TBenchMainWindowSession session("bench-globe-frame");
    try {
        TFormMain form(QStringLiteral("bench"));
        ShowBenchMainWindow(form, 1920, 1080);
        const QString opened = form.Layers().OpenLayerFiles({extra});
        if (!opened.isEmpty())
            std::printf("opening the extra symbols: %s\n", qPrintable(opened));
        const int on = SwitchLayersOn(*form.Layers().LayerRegistry());
        FixNightTime(form);
        WaitForQuiet(500);
        TWorldMapGL& map = *form.MapCtrl();
        map.makeCurrent();
        std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        map.doneCurrent();
        std::printf(
            "database: %s; %d layers on, %d circle, %d line, %d area and %d label layers in the map\n",
            qPrintable(database), on, int(map.CircleLayers().size()), int(map.LineLayers().size()),
            int(map.AreaLayers().size()), int(map.LabelLayers().size()));

        std::vector<TViewFigures> figures;
        std::vector<const TSceneView*> views;
        for (const TSceneView& view : SceneViews)
            if (AOptions.View.isEmpty() || AOptions.View == QLatin1String(view.Name))
                views.push_back(&view);
        for (const TSceneView* view : views)
            figures.push_back(TimeView(form, *view, AOptions));
        for (size_t i = 0; i < figures.size(); ++i)
            std::printf("result: %.2f ms/frame (world scene, %s)\n", figures[i].Median, views[i]->Name);
        form.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-globe-frame: %s\n", e.what());
        status = 1;
    }
    return status;
}
