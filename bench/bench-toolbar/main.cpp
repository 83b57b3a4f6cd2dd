// bench-toolbar: the median time of making the toolbar's painted images as
// the main window does at start and when the screen's density changes: every
// fixed command glyph and every surface glyph, 40 layer-button glyphs (the
// types and colours varied), each made transparent for the image list, and
// the whole list enlarged to 32 pixels (ScaleImageList). The reference, in the
// same run, is Qt's own smooth scaling of the same list to 32 pixels.
//
// The rebuild of the layer buttons on the toolbar is not measured yet: it
// joins this benchmark when the main window makes its layer buttons from
// these glyphs.
//
// Text glyphs need a GUI application; without a display the offscreen
// platform serves. The last line reads "result: X.XX ms".
#include "app/UToolbarGlyphs.h"
#include "components/UScaledImages.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

constexpr int kRuns = 50;
constexpr int kLayerGlyphs = 40;
constexpr int kScaledSize = 32;

double Median(std::vector<double> AValues)
{
    std::sort(AValues.begin(), AValues.end());
    return AValues[AValues.size() / 2];
}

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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
    const double scaleMs = Median(scale), referenceMs = Median(reference);
    std::printf("images: %zu (16 px painted, then %d px)\n", count, kScaledSize);
    std::printf("painting and masking: %.2f ms\n", Median(paint));
    std::printf("enlarging: %.2f ms (Qt's smooth scaling: %.2f ms, ratio %.1f)\n", scaleMs, referenceMs,
                referenceMs > 0 ? scaleMs / referenceMs : 0.0);
    std::printf("result: %.2f ms\n", Median(total));
    return 0;
}
