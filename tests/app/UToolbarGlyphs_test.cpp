// The painted toolbar glyphs without fonts: where the boxes and lines land,
// the layer buttons' colours, the darker outline colour, the search for a
// layer's colour and the image list's form. The pictures themselves are
// compared with references in UToolbarGlyphs_guitest.cpp.
#include "app/UToolbarGlyphs.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

const QColor Fuchsia(255, 0, 255);

// The smallest rectangle holding every pixel that is not fuchsia.
QRect InkBounds(const QImage& AGlyph)
{
    QRect bounds;
    for (int y = 0; y < AGlyph.height(); ++y)
        for (int x = 0; x < AGlyph.width(); ++x)
            if (AGlyph.pixelColor(x, y) != Fuchsia)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

TEST(ToolbarGlyphs, AreSixteenPixelPicturesOnFuchsia)
{
    for (const TCommandGlyph& glyph : CommandGlyphs()) {
        if (QByteArray(glyph.Command) == "CmdZoom1x")
            continue; // needs the fonts of a GUI application: the display tests check it
        const QImage image = glyph.Paint();
        EXPECT_EQ(image.size(), QSize(16, 16)) << glyph.Command;
        EXPECT_EQ(image.format(), QImage::Format_RGB32) << glyph.Command;
        EXPECT_EQ(image.pixelColor(0, 15), Fuchsia) << glyph.Command << ": the corner stays transparent";
    }
    EXPECT_EQ(CommandGlyphs().size(), 11u);
}

// A box (left, top, right, bottom) covers the pixels left .. right - 1 and
// top .. bottom - 1; a thin line leaves out its end pixel.
TEST(ToolbarGlyphs, BoxesLeaveOutTheirRightAndBottomEdgesAndThinLinesTheirLastPixel)
{
    // The globe's ellipse (1,1,15,15) alone.
    EXPECT_EQ(InkBounds(SurfaceGlyph(1)), QRect(QPoint(1, 1), QPoint(14, 14)));
    // The rectangle (1,2,15,14), with its outline on the last column and row.
    const QImage map = ShowMapGlyph();
    EXPECT_EQ(InkBounds(map), QRect(QPoint(1, 2), QPoint(14, 13)));
    EXPECT_EQ(map.pixelColor(14, 13), QColor(32, 64, 112));
    EXPECT_EQ(map.pixelColor(2, 12), QColor(96, 176, 232));
    // A layer button's rectangle (2,2,14,14).
    EXPECT_EQ(InkBounds(LayerButtonGlyph(ltRaster, 0x0000FF)), QRect(QPoint(2, 2), QPoint(13, 13)));

    struct TCase
    {
        const char* What;
        QImage Glyph;
        QPoint Pixel;
        QColor Expected;
    };
    const TCase cases[] = {
        // The pin's stem (8,10)-(8,15) stops above the bottom row.
        {"stem end", ShowBookmarksGlyph(), QPoint(8, 15), Fuchsia},
        {"stem", ShowBookmarksGlyph(), QPoint(8, 14), QColor(96, 96, 96)},
        // The cross (8,2)-(8,14) and (2,8)-(14,8) inside the ring (1,1,15,15).
        {"cross below", SurfaceGlyph(0), QPoint(8, 13), QColor(150, 150, 150)},
        {"ring below", SurfaceGlyph(0), QPoint(8, 14), QColor(80, 80, 80)},
        {"cross right", SurfaceGlyph(0), QPoint(13, 8), QColor(150, 150, 150)},
        {"ring right", SurfaceGlyph(0), QPoint(14, 8), QColor(80, 80, 80)},
        {"ring inside", SurfaceGlyph(0), QPoint(5, 5), Fuchsia},
        // The equator (3,8)-(14,8) ends on the globe's outline (3,3,14,14).
        {"equator end", MapFreeRotationGlyph(), QPoint(14, 8), Fuchsia},
        {"equator", MapFreeRotationGlyph(), QPoint(13, 8), QColor(40, 90, 160)},
        // The arrow's shaft (0,7)-(0,3).
        {"arrow shaft", MapFreeRotationGlyph(), QPoint(0, 4), QColor(240, 122, 10)},
        // The track's waypoint (1,12,5,16) reaches the bottom row.
        {"waypoint", ShowPlanTrackGlyph(), QPoint(2, 15), QColor(0, 80, 0)},
        // The crescent: the fuchsia disc (5,-1,18,12) cuts the upper right.
        {"cut out", MapNightShadingGlyph(), QPoint(10, 5), Fuchsia},
        {"crescent", MapNightShadingGlyph(), QPoint(3, 8), QColor(255, 215, 80)},
        // The city lights of the night picture.
        {"light", SurfaceGlyph(3), QPoint(11, 10), QColor(255, 225, 110)},
        {"dark", SurfaceGlyph(3), QPoint(7, 7), QColor(18, 28, 70)},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Glyph.pixelColor(c.Pixel), c.Expected) << c.What;
}

TEST(ToolbarGlyphs, ShadedSurfaceHasSixDiscsWithoutOutlineTowardsTheUpperLeft)
{
    const QImage glyph = SurfaceGlyph(2);
    // The last disc (f = 6) covers the pixels 4 .. 6.
    EXPECT_EQ(glyph.pixelColor(5, 5), QColor(228, 231, 237));
    // The first disc (f = 1, pixels 2 .. 13) without an outline, the
    // second (2 .. 12) and the third (2 .. 10) over it.
    EXPECT_EQ(glyph.pixelColor(13, 7), QColor(88, 101, 127));
    EXPECT_EQ(glyph.pixelColor(12, 7), QColor(116, 127, 149));
    EXPECT_EQ(glyph.pixelColor(2, 7), QColor(144, 153, 171));
    EXPECT_EQ(glyph.pixelColor(14, 7), QColor(50, 60, 80)) << "the globe's outline";
}

TEST(ToolbarGlyphs, AnySurfaceChoiceOutsideTheFiveIsTheDayPicture)
{
    const QImage day = SurfaceGlyph(4);
    EXPECT_EQ(SurfaceGlyph(7), day);
    EXPECT_EQ(SurfaceGlyph(-1), day);
    for (int choice = 0; choice < 4; ++choice)
        EXPECT_NE(SurfaceGlyph(choice), day) << choice;
}

TEST(ToolbarGlyphs, LayerButtonsPaintTheLayerColourOutlinedDarker)
{
    const TColor color = 0x2864C8; // red 200, green 100, blue 40
    const QImage polygon = LayerButtonGlyph(ltPolygons, color);
    EXPECT_EQ(polygon.pixelColor(8, 7), QColor(200, 100, 40));
    EXPECT_EQ(polygon.pixelColor(1, 4), QColor(140, 70, 28)) << "the outline";
    // The line glyph: its line in the colour, the ground line in the outline colour.
    const QImage lines = LayerButtonGlyph(ltLines, color);
    EXPECT_EQ(lines.pixelColor(7, 4), QColor(200, 100, 40));
    EXPECT_EQ(lines.pixelColor(8, 14), QColor(140, 70, 28));
    // Types that share a figure.
    EXPECT_EQ(LayerButtonGlyph(ltCircles, color), LayerButtonGlyph(ltPoints, color));
    EXPECT_EQ(LayerButtonGlyph(ltLive, color), LayerButtonGlyph(ltRaster, color));
    EXPECT_NE(LayerButtonGlyph(ltPoints, color), polygon);
    // The alpha byte of a colour is no part of it.
    EXPECT_EQ(LayerButtonGlyph(ltPolygons, 0x80000000 | color), polygon);
}

TEST(ToolbarGlyphs, FuchsiaLayerColourStaysVisible)
{
    for (const TLayerType type : {ltLines, ltPoints, ltPolygons, ltRaster}) {
        const QImage glyph = LayerButtonGlyph(type, clFuchsia);
        const QImage masked = MaskFuchsia(glyph);
        int visible = 0, fill = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                visible += qAlpha(masked.pixel(x, y)) == 255;
                fill += glyph.pixelColor(x, y) == QColor(254, 0, 255);
            }
        EXPECT_GT(fill, 10) << "type " << type;
        EXPECT_GT(visible, fill) << "type " << type << ": fill and outline stay";
    }
    EXPECT_EQ(LayerButtonGlyph(ltPolygons, clFuchsia).pixelColor(8, 7), QColor(254, 0, 255));
}

TEST(ToolbarGlyphs, DarkerColorTakesSevenTenthsOfEachChannel)
{
    struct TCase
    {
        TColor Color, Expected;
    };
    const TCase cases[] = {
        {0xFFFFFF, 0xB2B2B2},   // white: 178, 178, 178
        {0x1E140A, 0x150E07},   // (10,20,30): (7,14,21)
        {0x000000, 0x000000},   //
        {0x80FFFFFF, 0xB2B2B2}, // the alpha byte is dropped
        {0xFF00000F, 0xA8A8A8}, // a system colour (the button face, 240) resolved first
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DarkerColor(c.Color), c.Expected) << std::hex << c.Color;
}

TEST(ToolbarGlyphs, FirstColoredLayerSearchesTheLayerAndThenItsPartsDepthFirst)
{
    TLayerRegistry registry;
    TLayerGroup* group = registry.AddGroup(QStringLiteral("G"));
    TLayer* plain = registry.AddLayer(group, "plain", "Plain", ltLines, nullptr, {});
    registry.AddChild(registry.AddChild(plain, "plain.a", "A", ltLines, {}), "plain.a.b", "B", ltPoints, {});
    EXPECT_EQ(FirstColoredLayer(plain), nullptr);
    EXPECT_EQ(FirstColoredLayer(nullptr), nullptr);

    TLayer* master = registry.AddLayer(group, "master", "Master", ltLines, nullptr, {});
    TLayer* first = registry.AddChild(master, "master.first", "First", ltLines, {});
    TLayer* deep = registry.AddChild(first, "master.first.deep", "Deep", ltPolygons, {});
    TLayer* second = registry.AddChild(master, "master.second", "Second", ltPoints, {});
    second->SetColorOption(QStringLiteral("TestSecondColor"), 0x00FF00, {});
    EXPECT_EQ(FirstColoredLayer(master), second);
    deep->SetColorOption(QStringLiteral("TestDeepColor"), 0x0000FF, {});
    EXPECT_EQ(FirstColoredLayer(master), deep) << "a part's parts come before the next part";
    master->SetColorOption(QStringLiteral("TestMasterColor"), 0xFF0000, {});
    EXPECT_EQ(FirstColoredLayer(master), master);
}

TEST(ToolbarGlyphs, MaskFuchsiaMakesTheTransparencyColourClearAndKeepsTheRest)
{
    const QImage glyph = ShowNavDataGlyph();
    const QImage masked = MaskFuchsia(glyph);
    EXPECT_EQ(masked.format(), QImage::Format_ARGB32);
    ASSERT_EQ(masked.size(), glyph.size());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb source = glyph.pixel(x, y), result = masked.pixel(x, y);
            if (glyph.pixelColor(x, y) == Fuchsia)
                EXPECT_EQ(qAlpha(result), 0) << x << "," << y;
            else
                EXPECT_EQ(result, source | 0xFF000000) << x << "," << y;
        }
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(masked.pixel(8, 8)), 255);
}
