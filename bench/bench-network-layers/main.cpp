// bench-network-layers: what the network layers' display lists save. A
// generated network data file of 5,000 pilots and 800 controllers (every
// drawn role) is opened in the main window; the benchmark measures the
// compile of its lists and the frame at 1920x1080 drawn from the lists
// against the same geometry drawn straight into each frame, in one run.
// Run under a display (xvfb-run -a -s "-screen 0 2560x1600x24").
#include "livedata/UOnlineNetworks.h"
#include "tools/common/BenchMainWindow.h"
#include "tools/common/BenchStatistics.h"
#include "tools/common/GeneratedNetwork.h"
#include "tools/common/NoLeakCheck.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Milliseconds per frame (median of AFrames), each frame drawn and read back.
double FrameMs(TWorldMapGL& AMap, int AFrames)
{
    AMap.grabFramebuffer();
    std::vector<double> times;
    QElapsedTimer watch;
    for (int i = 0; i < AFrames; ++i)
    {
        watch.start();
        AMap.grabFramebuffer();
        times.push_back(watch.nsecsElapsed() / 1e6);
    }
    return Median(times);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption framesOption(QStringLiteral("frames"), QStringLiteral("Frames per measurement."),
                                          QStringLiteral("N"), QStringLiteral("30"));
    parser.addOption(framesOption);
    parser.addHelpOption();
    parser.process(app);
    const int frames = std::max(1, parser.value(framesOption).toInt());

    TBenchUserFolder home;
    SkipBenchNavData();
    const QString file = home.Path() + QStringLiteral("/bench-network.txt");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        // Spread over the half of the globe that faces the map's home.
        out.write(generatednetwork::GeneratedNetworkText(5000, 800, {-60, 70, -80, 100}));
    }

    int status = 0;
    TBenchMainWindowSession session("bench-network-layers");
    try
    {
        TFormMain form(QStringLiteral("bench"));
        form.show();
        QElapsedTimer setup;
        setup.start();
        WaitForMainWindow(form, false, setup, 120000);
        TWorldMapGL* map = form.MapCtrl();
        if (!map)
            throw std::runtime_error("the window did not make its map");
        const QSize frame = form.size() - map->size();
        form.resize(QSize(1920, 1080) + frame);
        QTest::qWait(100);
        map->SetCenter(MakeLatLon(20, 10));
        std::printf("map %dx%d\n", map->width(), map->height());

        TMainNetworks& networks = form.Networks();
        networks.OpenNetworkFiles({file});
        TOnlineATCNetwork* net = networks.CurrATCNet();
        if (!net)
            throw std::runtime_error("the network file was not opened");
        net->Lock();
        std::printf("%d pilots, %d controllers\n", net->NetStat()->NumPilots(), net->NetStat()->NumATC());
        net->Unlock();

        std::vector<double> compile;
        QElapsedTimer watch;
        for (int i = 0; i < 5; ++i)
        {
            watch.start();
            networks.RebuildNetworkLayers();
            compile.push_back(watch.nsecsElapsed() / 1e6);
        }
        std::printf("compile of the lists: %.2f ms (median of 5)\n", Median(compile));

        map->OnAfterDrawMap = nullptr;
        const double bare = FrameMs(*map, frames);
        map->OnAfterDrawMap = [&networks](TBaseWorldMapGL&) { networks.DrawNetworkData(); };
        const double lists = FrameMs(*map, frames);
        map->OnAfterDrawMap = [&networks, net](TBaseWorldMapGL&) { networks.DrawImmediate(net); };
        const double immediate = FrameMs(*map, frames);
        map->OnAfterDrawMap = nullptr;
        std::printf("frame without the network: %.2f ms\n", bare);
        std::printf("frame with the lists: %.2f ms/frame\n", lists);
        std::printf("frame drawn immediately: %.2f ms/frame\n", immediate);
        std::printf("ratio lists/immediate: %.2f\n", lists / immediate);
        form.close();
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "bench-network-layers: %s\n", e.what());
        status = 1;
    }
    return status;
}
