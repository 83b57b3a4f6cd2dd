// globe-demo: shows the map control in a window of the given size, draws one
// frame of the view that the options describe, writes it to a PNG file and
// prints the OpenGL implementation it got. For people and for tests; run it
// under a display (xvfb-run -a globe-demo ... where there is none).
//
//   globe-demo --center 43,88 --zoom 2 --tilt 10,0 --size 800x600 --out globe.png
//   globe-demo --texture day --night-time "2024-06-21 12:00" --free-rotation --out night.png
//   globe-demo --layer-file countries.mapdata --layer-file aviation.mapdata --hover 48.8,2.3 --out map.png
//
// The surface pictures are the shipped ones in Data/textures beside the
// program, given to the map when it asks for them, as the program does.
#include "DemoGrid.h"
#include "DemoLayers.h"
#include "DemoOptions.h"

#include "foundation/UExceptions.h"
#include "globe/CtrlWorldMapGL.h"
#include "globe/Textures.h"
#include "tools/common/MapHost.h"
#include "tools/common/ToolOutput.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QImage>
#include <QWidget>
#include <GL/gl.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

QString GLString(GLenum AName)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(AName));
    return text ? QString::fromLatin1(text) : QStringLiteral("(unknown)");
}

int Run(QApplication& AApp)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the globe map control's view into a PNG file."));
    parser.addHelpOption();
    std::map<QString, QCommandLineOption> byName;
    for (const TDemoOption& o : DemoOptions()) {
        QString help = o.Help;
        if (!o.Default.isEmpty())
            help += QStringLiteral(" Default: ") + o.Default + QLatin1Char('.');
        QCommandLineOption option(o.Name, help, o.ValueName);
        parser.addOption(option);
        byName.emplace(o.Name, option);
    }
    parser.process(AApp);

    TDemoScene scene;
    for (const TDemoOption& o : DemoOptions()) {
        const QCommandLineOption& option = byName.at(o.Name);
        if (!parser.isSet(option))
            continue;
        const QStringList values = o.ValueName.isEmpty() ? QStringList{QString()} : parser.values(option);
        for (const QString& value : values) {
            QString error;
            if (!o.Apply(value, scene, error)) {
                PrintLine(QStringLiteral("globe-demo: ") + error, stderr);
                return 2;
            }
        }
    }
    if (scene.Out.isEmpty()) {
        PrintLine(QStringLiteral("globe-demo: no output file; give --out FILE.png."), stderr);
        return 2;
    }

    // Made before the layer files, which read their colours from the configuration it sets.
    std::unique_ptr<TDemoGrid> grid;
    if (scene.Grid) {
        try {
            grid = std::make_unique<TDemoGrid>(scene.ConfigFile);
        } catch (const std::exception& e) {
            PrintLine(QStringLiteral("globe-demo: cannot read the configuration: ") + ExceptionMessage(e), stderr);
            return 2;
        }
    } else if (!scene.ConfigFile.isEmpty()) {
        PrintLine(QStringLiteral("globe-demo: --config needs --grid."), stderr);
        return 2;
    }
    // Outlives the map, which draws its areas and asks its callbacks.
    std::unique_ptr<TDemoLayers> layers;
    if (!scene.LayerFiles.isEmpty()) {
        layers = std::make_unique<TDemoLayers>(scene.LayerFiles);
        for (const QString& problem : layers->Problems())
            PrintLine(QStringLiteral("globe-demo: cannot read ") + problem, stderr);
        for (const QString& key : scene.ShownLayers)
            if (!layers->ShowLayer(key)) {
                PrintLine(QStringLiteral("globe-demo: no layer file has a layer of the key \"%1\".").arg(key), stderr);
                return 2;
            }
    } else if (!scene.ShownLayers.isEmpty()) {
        PrintLine(QStringLiteral("globe-demo: --show-layer needs --layer-file."), stderr);
        return 2;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("globe-demo"));
    auto* map = new TWorldMapGL(&window);
    map->OnNeedTexture = [](TBaseWorldMapGL&, TMapTextureCat AChoice, quint32& ATexture) {
        ATexture = LoadShippedEarthTexture(AChoice == mtcNight);
        if (ATexture == 0)
            PrintLine(QStringLiteral("globe-demo: no %1 texture (%2); the globe is drawn without it.")
                          .arg(AChoice == mtcNight ? QStringLiteral("night") : QStringLiteral("day"),
                               ShippedEarthTexturePath(AChoice == mtcNight)),
                      stderr);
    };
    if (!ShowMapWindow(window, *map, scene.Size)) {
        PrintLine(QStringLiteral("globe-demo: the map control got no OpenGL context."), stderr);
        return 1;
    }

    for (const auto& step : scene.Setup)
        step(*map);
    if (grid)
        grid->Attach(*map);
    if (layers)
        layers->Attach(*map);

    QImage frame;
    map->CopyFrameToBitmap(frame);
    map->makeCurrent();
    PrintLine(QStringLiteral("GL vendor: ") + GLString(GL_VENDOR));
    PrintLine(QStringLiteral("GL renderer: ") + GLString(GL_RENDERER));
    PrintLine(QStringLiteral("GL version: ") + GLString(GL_VERSION));
    map->doneCurrent();
    if (frame.isNull()) {
        PrintLine(QStringLiteral("globe-demo: no frame was drawn."), stderr);
        return 1;
    }
    if (!frame.save(scene.Out, "PNG")) {
        PrintLine(QStringLiteral("globe-demo: cannot write \"%1\".").arg(scene.Out), stderr);
        return 1;
    }
    PrintLine(QStringLiteral("Wrote %1 (%2x%3).").arg(scene.Out).arg(frame.width()).arg(frame.height()));
    if (scene.ListLabels)
        for (const QString& text : map->DrawnLabelTexts())
            PrintLine(QStringLiteral("Label: ") + text);
    for (const TLatLon& point : scene.Hovers) {
        const QString at = QString::number(point.Latitude) + QLatin1Char(',') + QString::number(point.Longitude);
        const QString text = layers ? layers->HoverText(point.Latitude, point.Longitude) : QString();
        if (text.isEmpty()) {
            PrintLine(QStringLiteral("Hover at ") + at + QStringLiteral(": nothing."));
            continue;
        }
        PrintLine(QStringLiteral("Hover at ") + at + QLatin1Char(':'));
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            PrintLine(QStringLiteral("  ") + line);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        return Run(app);
    } catch (const std::exception& e) {
        PrintLine(QStringLiteral("globe-demo: ") + QString::fromUtf8(e.what()), stderr);
        return 1;
    }
}
