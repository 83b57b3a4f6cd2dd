#pragma once
// The label lay-out's tests without OpenGL: fonts of fixed measures and the
// scene of a camera looking at a point.
#include "globe/UMapCamera.h"
#include "globe/UMapLabelLayers.h"
#include "globe/UMapTiles.h"

#include <QRect>
#include <gtest/gtest.h>

namespace labeltest {

// A font of fixed measures: every printable code advances 8 pixels with ink
// in columns 1..7; the blank has no ink. Atlas cells 10 by 17 pixels.
class TFixedFonts : public TLabelFonts
{
public:
    TFixedFonts()
    {
        Metrics.List = 64700;
        Metrics.Ascent = 10;
        Metrics.Descent = 3;
        Atlas_.Width = 512;
        Atlas_.Height = 256;
        Atlas_.Ascent = 10;
        Atlas_.Descent = 3;
        Atlas_.Top = 12;
        for (int c = 0; c < 256; ++c) {
            const bool printable = c >= 32;
            Metrics.Widths[size_t(c)] = printable ? 8 : 0;
            Metrics.InkLeft[size_t(c)] = 1;
            Metrics.InkRight[size_t(c)] = (printable && c != 32) ? 7 : 0;
            Atlas_.Advance[size_t(c)] = printable ? 8 : 0;
            if (printable)
                Atlas_.Cell[size_t(c)] = QRect((c % 32) * 14, (c / 32) * 20, 10, 17);
        }
    }
    const TBitmapFontMetrics& BitmapFont(const TMapFont&) override
    {
        ++MetricsAsked;
        return Metrics;
    }
    const TGlyphAtlas* Atlas(const TMapFont&, int& AIndex) override
    {
        AIndex = HasAtlas ? 3 : -1;
        return HasAtlas ? &Atlas_ : nullptr;
    }
    // A text outside the code page: its characters as the printable codes.
    TGlyphBitmap TextBitmap(quint32, const QString& AText) override
    {
        TGlyphBitmap g;
        g.Advance = 8 * int(AText.size());
        g.Width = g.Advance - 2;
        g.Height = 13;
        g.InkLeft = 1;
        g.InkRight = g.Advance - 1;
        return g;
    }

    TBitmapFontMetrics Metrics;
    TGlyphAtlas Atlas_;
    bool HasAtlas = true;
    int MetricsAsked = 0;
};

// The box of a straight text in the fixed font: the ink of its characters
// from its pen position, 10 pixels above the baseline and 3 below.
inline QRect FixedFontTextBox(const TLabelRasterText& AText)
{
    return QRect(int(AText.PenX) + 1, int(AText.PenY) - 10, 8 * int(AText.Text.size()) - 2, 13);
}

// The scene of a camera looking at ACenter.
inline TLabelScene SceneAt(const TLatLon& ACenter, int AZoom = 0, int AWidth = 400, int AHeight = 300)
{
    TMapCamera camera;
    camera.SetClientSize(AWidth, AHeight);
    camera.SetMapCenter(ACenter);
    camera.SetZoom(AZoom);
    const TGLMatrix matrix = camera.ProjectionMatrix(true);
    const TGLViewport v = camera.ProjectionViewport(1);
    TLabelScene scene;
    EXPECT_TRUE(MakeLabelView(matrix, {v.X, v.Y, v.Width, v.Height}, 1, AWidth, AHeight, camera.ZoomFactor(),
                              scene.View));
    scene.TileViewValid = InitTileView(matrix, AWidth, AHeight, scene.View.PixelsPerRadian, scene.TileView);
    scene.ZoomFactor = camera.ZoomFactor();
    scene.FontsPPI = 96;
    scene.LayerDrawn = [](int) { return true; };
    return scene;
}

} // namespace labeltest
