// bench-globe-frame: paints the same view of the map control N times in a
// 1920x1080 window and prints the median milliseconds per frame. Each frame is
// the control's own painting into its framebuffer, timed to the end of GL's
// work on it (glFinish); Qt's composition of the window is not counted.
// Run under a display, for instance: xvfb-run -a -s "-screen 0 1920x1080x24"
// bench-globe-frame [--frames N]. The view is globe-demo's default (centre
// 43, 88, zoom 0).
#include "globe/CtrlWorldMapGL.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <vector>

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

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
    parser.process(app);
    const int frames = std::max(1, parser.value(framesOption).toInt());

    QWidget window;
    window.resize(1920, 1080);
    auto* map = new TBenchMap(&window);
    map->setGeometry(0, 0, 1920, 1080);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!map->IsOpenGLReady() && waited.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    if (!map->IsOpenGLReady()) {
        std::fprintf(stderr, "bench-globe-frame: the map control got no OpenGL context.\n");
        return 1;
    }
    map->SetCenter({43, 88});
    map->SetZoom(0);

    int drawn = 0;
    map->OnBeforeDrawMap = [&](TBaseWorldMapGL&) { ++drawn; };
    auto frame = [&] {
        QElapsedTimer t;
        t.start();
        map->RenderFrame();
        return double(t.nsecsElapsed()) / 1e6;
    };
    for (int i = 0; i < 10; ++i) // warm up
        frame();
    std::vector<double> times;
    times.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i)
        times.push_back(frame());
    if (drawn < frames) {
        std::fprintf(stderr, "bench-globe-frame: only %d of %d frames were drawn.\n", drawn, frames);
        return 1;
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    map->makeCurrent();
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    map->doneCurrent();
    std::printf("frames: %d at %dx%d, fastest %.2f ms, slowest %.2f ms\n", frames, map->width(), map->height(),
                times.front(), times.back());
    std::printf("result: %.2f ms/frame\n", median);
    return 0;
}
