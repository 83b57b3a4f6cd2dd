// bench-layers-pane: the Layers pane over a registry of 1,000 layers in ten
// groups (each with a master, some with a colour, some with zoom ranges, one
// child in ten): the median time of one RebuildTree, and of one idle poll of
// the pane's timer (nothing changed, so it only compares what it shows with
// the registry).
//
// The pane needs a display: run it under xvfb-run -a -s "-screen 0
// 1280x1024x24". The last line reads "result: X.XX ms/rebuild, Y.YY us/poll".
#include "app/FLayers.h"
#include "mapdata/ULayers.h"
#include "tools/common/BenchStatistics.h"
#include "tools/common/NoLeakCheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <vector>

namespace {

constexpr int kGroups = 10;
constexpr int kLayersPerGroup = 100;
constexpr int kRebuilds = 30;
constexpr int kPolls = 2000;

void FillRegistry(TLayerRegistry& ARegistry)
{
    const TLayerType types[] = {ltLines, ltPoints, ltCircles, ltPolygons, ltLabels, ltRaster};
    for (int g = 0; g < kGroups; ++g)
    {
        TLayerGroup* group = ARegistry.AddGroup(QStringLiteral("Group %1").arg(g));
        TLayer* master = ARegistry.AddGroupLayer(group, lkBuiltIn, QStringLiteral("g%1.master").arg(g),
                                                 QStringLiteral("Group %1 Layers").arg(g), ltLive, QString());
        ARegistry.SetMaster(group, master);
        TLayer* last = nullptr;
        for (int i = 0; i < kLayersPerGroup - 1; ++i)
        {
            const QString key = QStringLiteral("g%1.l%2").arg(g).arg(i);
            const QString name = QStringLiteral("Layer %1 of group %2").arg(i).arg(g);
            TLayer* layer = (i % 10 == 9 && last)
                                ? ARegistry.AddChild(last, key, name, types[i % std::size(types)], QString())
                                : ARegistry.AddGroupLayer(group, lkBuiltIn, key, name, types[i % std::size(types)],
                                                          QString());
            if (i % 3 == 0)
                layer->SetColorOption(key + QStringLiteral("Color"), 0xFF000000u | quint32(i * 0x10203), QString());
            if (i % 4 == 0)
                layer->SetDefaultZoomRange(i % 20, 20 + i % 30, false, QString());
            layer->SetVisible(i % 5 != 0);
            if (i % 10 != 9)
                last = layer;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TLayerRegistry registry;
    double zoom = 7.5;
    registry.SetZoomLevelSource([&zoom]() { return zoom; });
    FillRegistry(registry);
    int count = 0;
    for (int g = 0; g < registry.GroupCount(); ++g)
        count += registry.Groups(g)->Count();

    TFormLayers form(&registry);
    form.resize(390, 900);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
    {
        std::fprintf(stderr, "bench-layers-pane: the pane could not be shown (no display?)\n");
        return 1;
    }
    std::vector<double> rebuilds;
    for (int run = 0; run < kRebuilds; ++run)
    {
        QElapsedTimer clock;
        clock.start();
        form.RebuildTree();
        rebuilds.push_back(clock.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    std::vector<double> polls;
    for (int run = 0; run < kPolls; ++run)
    {
        QElapsedTimer clock;
        clock.start();
        form.TimerSyncTimer();
        polls.push_back(clock.nsecsElapsed() / 1e3);
    }
    std::printf("layers: %d in %d groups, tree rows: %d\n", count, registry.GroupCount(),
                form.Tree()->topLevelItemCount());
    std::printf("result: %.2f ms/rebuild, %.2f us/poll\n", Percentile(rebuilds, 0.5), Percentile(polls, 0.5));
    return 0;
}
