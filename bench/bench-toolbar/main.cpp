// bench-toolbar: the median time of making the toolbar's painted images as
// the main window does at start and when the screen's density changes: every
// fixed command glyph and every surface glyph, 40 layer-button glyphs (the
// types and colours varied), each made transparent for the image list, and
// the whole list enlarged to 32 pixels (ScaleImageList). The reference, in the
// same run, is Qt's own smooth scaling of the same list to 32 pixels.
//
// Then the main window starts (as a new user, without the navigation
// database) with five layers on its toolbar, and one rebuild of its layer
// buttons (RebuildLayerButtons: the glyphs in the layers' colours, the
// buttons placed in their groups' runs, the images at the screen's density)
// is timed, median of 50.
//
// The window needs a display: run it under xvfb-run -a -s "-screen 0
// 1280x1024x24". The last line reads "result: X.XX ms": the painted images
// and one rebuild together.
#include "app/UToolbarGlyphs.h"
#include "components/UScaledImages.h"
#include "mapdata/ULayers.h"
#include "tools/common/BenchMainWindow.h"
#include "tools/common/BenchStatistics.h"
#include "tools/common/NoLeakCheck.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 50;
constexpr int kLayerGlyphs = 40;
constexpr int kScaledSize = 32;

double Ms(const QElapsedTimer& AClock)
{
    return AClock.nsecsElapsed() / 1e6;
}

std::vector<QImage> PaintAll()
{
    std::vector<QImage> images;
    for (const TCommandGlyph& glyph : CommandGlyphs())
        images.push_back(MaskFuchsia(glyph.Paint()));
    for (int choice = 0; choice < SurfaceChoiceCount; ++choice)
        images.push_back(MaskFuchsia(SurfaceGlyph(choice)));
    const TLayerType types[] = {ltLines, ltPoints, ltCircles, ltPolygons, ltLabels, ltRaster, ltLive};
    for (int i = 0; i < kLayerGlyphs; ++i) {
        const TColor color = TColor(0x102030u * quint32(i + 1)) & 0xFFFFFF;
        images.push_back(MaskFuchsia(LayerButtonGlyph(types[i % std::size(types)], color)));
    }
    return images;
}

// The median time of one rebuild of the main window's layer buttons, with
// five layers on the toolbar; negative when the window did not start.
double LayerButtonRebuild()
{
    TBenchUserFolder home;
    SkipBenchNavData();
    TBenchMainWindowSession session("bench-toolbar");
    double result = -1;
    {
        TFormMain form(QStringLiteral("bench"));
        form.show();
        QElapsedTimer wait;
        wait.start();
        WaitForMainWindow(form, false, wait, 120000);
        if (TLayerRegistry* registry = form.Layers().LayerRegistry(); registry && form.MapCtrl())
        {
            for (const char* key : {"base.night.terminator", "base.night", "map.cities", "base.grid", "plan.track"})
                if (TLayer* layer = registry->Find(QString::fromLatin1(key)))
                    layer->SetOnToolbar(true);
            std::printf("layer buttons: %zu\n", form.LayerButtons().LayerButtonActions().size());
            std::vector<double> rebuild;
            for (int run = 0; run < kRuns; ++run)
            {
                QElapsedTimer clock;
                clock.start();
                form.LayerButtons().RebuildLayerButtons();
                rebuild.push_back(Ms(clock));
            }
            result = Percentile(rebuild, 0.5);
        }
        form.close();
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PaintAll(); // fonts and caches warmed up once

    std::vector<double> paint, scale, total, reference;
    std::size_t count = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        const std::vector<QImage> images = PaintAll();
        const double painted = Ms(clock);
        std::vector<QImage> scaled;
        ScaleImageList(images, scaled, kScaledSize);
        const double all = Ms(clock);
        paint.push_back(painted);
        scale.push_back(all - painted);
        total.push_back(all);
        count = images.size();

        clock.restart();
        std::vector<QImage> qtScaled;
        for (const QImage& image : images)
            qtScaled.push_back(
                image.scaled(kScaledSize, kScaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        reference.push_back(Ms(clock));
    }
    const double scaleMs = Percentile(scale, 0.5), referenceMs = Percentile(reference, 0.5);
    std::printf("images: %zu (16 px painted, then %d px)\n", count, kScaledSize);
    std::printf("painting and masking: %.2f ms\n", Percentile(paint, 0.5));
    std::printf("enlarging: %.2f ms (Qt's smooth scaling: %.2f ms, ratio %.1f)\n", scaleMs, referenceMs,
                referenceMs > 0 ? scaleMs / referenceMs : 0.0);
    const double rebuild = LayerButtonRebuild();
    if (rebuild < 0)
    {
        std::printf("the main window did not start\n");
        return 1;
    }
    std::printf("one rebuild of the layer buttons: %.2f ms\n", rebuild);
    std::printf("result: %.2f ms\n", Percentile(total, 0.5) + rebuild);
    return 0;
}
