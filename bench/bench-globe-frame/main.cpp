// bench-globe-frame: paints the same view of the map control N times in a
// 1920x1080 window and prints the median milliseconds per frame. Each frame is
// the control's own painting into its framebuffer, timed to the end of GL's
// work on it (glFinish); Qt's composition of the window is not counted.
// Run under a display, for instance: xvfb-run -a -s "-screen 0 1920x1080x24"
// bench-globe-frame [--frames N]. The view is globe-demo's default (centre
// 43, 88, zoom 0), timed twice: the bare globe, then the globe with the
// shipped day picture, the night shade and the terminator of 21 June 2024
// 12:00 UTC. The last line is the bare globe's median; the line before it
// the textured, night-shaded one's.
// bench-globe-frame --scene world [--navdb FILE] [--pictures FOLDER] [--view NAME] times the
// main window's map with all its layers instead (see WorldScene.cpp): the
// last three lines read "result: X.XX ms/frame (world scene, VIEW)".
#include "bench/bench-globe-frame/WorldScene.h"
#include "foundation/UDateTime.h"
#include "globe/CtrlWorldMapGL.h"
#include "globe/Textures.h"
#include "tools/common/BenchStatistics.h"
#include "tools/common/MapHost.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QWidget>
#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The control with one synchronous frame.
class TBenchMap : public TWorldMapGL
{
public:
    using TWorldMapGL::TWorldMapGL;
    int Frames = 0;
    void RenderFrame()
    {
        makeCurrent();
        paintGL();
        glFinish();
        doneCurrent();
        ++Frames;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption framesOption(QStringLiteral("frames"), QStringLiteral("Frames to time (default 200)."),
                                          QStringLiteral("N"), QStringLiteral("200"));
    parser.addOption(framesOption);
    const QCommandLineOption sceneOption(QStringLiteral("scene"),
                                         QStringLiteral("\"world\": the main window with all its layers."),
                                         QStringLiteral("NAME"));
    parser.addOption(sceneOption);
    const QCommandLineOption navdbOption(
        QStringLiteral("navdb"),
        QStringLiteral("The world scene's database (default Data/halvex.navdb.zip)."),
        QStringLiteral("FILE"));
    parser.addOption(navdbOption);
    const QCommandLineOption picturesOption(
        QStringLiteral("pictures"), QStringLiteral("Save the last frame of each view here."),
        QStringLiteral("FOLDER"));
    parser.addOption(picturesOption);
    const QCommandLineOption viewOption(
        QStringLiteral("view"),
        QStringLiteral("Only this view of the world scene (\"whole globe\", \"Europe\", \"New York\")."),
        QStringLiteral("NAME"));
    parser.addOption(viewOption);
    parser.process(app);
    const int frames = std::max(1, parser.value(framesOption).toInt());
    if (parser.isSet(sceneOption)) {
        if (parser.value(sceneOption) != QStringLiteral("world")) {
            std::fprintf(stderr, "bench-globe-frame: the only scene is \"world\".\n");
            return 2;
        }
        return RunWorldScene(
            {frames, parser.value(navdbOption), parser.value(picturesOption), parser.value(viewOption)});
    }

    QWidget window;
    auto* map = new TBenchMap(&window);
    if (!ShowMapWindow(window, *map, QSize(1920, 1080))) {
        std::fprintf(stderr, "bench-globe-frame: the map control got no OpenGL context.\n");
        return 1;
    }
    map->SetCenter({43, 88});
    map->SetZoom(0);
    // The frames are timed after the widget has painted and been composed
    // once, as it is in a program's window: before that, each frame cost
    // llvmpipe some 15 ms more (fresh memory taken and given back a frame).
    {
        QElapsedTimer waited;
        waited.start();
        while (map->FramesDrawn() == 0 && waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    int drawn = 0;
    map->OnBeforeDrawMap = [&](TBaseWorldMapGL&) { ++drawn; };
    auto frame = [&] {
        QElapsedTimer t;
        t.start();
        map->RenderFrame();
        return double(t.nsecsElapsed()) / 1e6;
    };
    // The median of the frames of one view; -1 when frames were not drawn.
    auto timeView = [&](const char* AName, const QString& APicture) {
        drawn = 0;
        for (int i = 0; i < 10; ++i) // warm up (the first frame compiles and loads)
            frame();
        drawn = 0;
        std::vector<double> times;
        times.reserve(size_t(frames));
        const double cpuBefore = ProcessCpuMs();
        for (int i = 0; i < frames; ++i)
            times.push_back(frame());
        const double cpuPerFrame = (ProcessCpuMs() - cpuBefore) / frames;
        if (drawn < frames) {
            std::fprintf(stderr, "bench-globe-frame: only %d of %d frames of the %s were drawn.\n", drawn, frames,
                         AName);
            return -1.0;
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf(
            "%s: %d frames at %dx%d, fastest %.2f ms, slowest %.2f ms, median %.2f ms; processor time "
            "%.1f ms a frame (all threads)\n",
            AName, frames, map->width(), map->height(), times.front(), times.back(), median, cpuPerFrame);
        if (parser.isSet(picturesOption))
            map->grabFramebuffer().save(parser.value(picturesOption) + QStringLiteral("/") + APicture);
        return median;
    };

    map->makeCurrent();
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    map->doneCurrent();

    const double bare = timeView("bare globe", QStringLiteral("bare-globe.png"));
    if (bare < 0)
        return 1;

    // The textured, night-shaded view.
    bool textured = true;
    map->OnNeedTexture = [&](TBaseWorldMapGL&, TMapTextureCat AChoice, quint32& ATexture) {
        ATexture = LoadShippedEarthTexture(AChoice == mtcNight);
        textured = textured && ATexture != 0;
    };
    map->ResetSurfaceTextures();
    map->SetMapTexture(mtcDay);
    double nightTime = 0;
    TryEncodeDateTime(2024, 6, 21, 12, 0, 0, 0, nightTime);
    map->SetNightTime(nightTime);
    map->SetNightShading(true);
    map->SetNightTerminator(true);
    const double shaded = timeView("textured, night-shaded globe", QStringLiteral("textured-globe.png"));
    if (shaded < 0)
        return 1;
    if (!textured || map->DayTex == 0) {
        std::fprintf(stderr, "bench-globe-frame: the day picture %s could not be loaded.\n",
                     ShippedEarthTexturePath(false).toLocal8Bit().constData());
        return 1;
    }
    std::printf("result (textured, night-shaded): %.2f ms/frame\n", shaded);
    std::printf("result: %.2f ms/frame\n", bare);
    return 0;
}
