// The painted toolbar glyphs against their reference pictures in
// tests/data/app/glyphs/: the shapes pixel for pixel, the text glyphs (whose
// letters depend on the font rasteriser) with a tolerance. Text needs the
// fonts of a GUI application, hence a display test.
#include "app/UToolbarGlyphs.h"

#include "common/ImageCompare.h"

#include <QColor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSet>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Letters may move by a pixel column or row with another version of the font.
constexpr int TextAllowedPixels = 12;

::testing::AssertionResult MatchesGlyph(const QImage& AGlyph, const QString& AName, int AAllowedPixels = 0)
{
    return testsupport::MatchesFixtureImage(AGlyph, QStringLiteral("app/glyphs/") + AName, AAllowedPixels, 0);
}

// The colours in a glyph other than fuchsia.
QSet<QRgb> InkColors(const QImage& AGlyph)
{
    QSet<QRgb> colors;
    for (int y = 0; y < AGlyph.height(); ++y)
        for (int x = 0; x < AGlyph.width(); ++x)
            if (const QRgb pixel = AGlyph.pixel(x, y) & 0xFFFFFF; pixel != 0xFF00FF)
                colors.insert(pixel);
    return colors;
}

QRect InkBounds(const QImage& AGlyph)
{
    QRect bounds;
    for (int y = 0; y < AGlyph.height(); ++y)
        for (int x = 0; x < AGlyph.width(); ++x)
            if ((AGlyph.pixel(x, y) & 0xFFFFFF) != 0xFF00FF)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

TEST(ToolbarGlyphsGui, CommandGlyphsMatchTheirReferences)
{
    for (const TCommandGlyph& glyph : CommandGlyphs()) {
        const QString name = QString::fromLatin1(glyph.Command);
        const bool text = name == QStringLiteral("CmdZoom1x");
        EXPECT_TRUE(MatchesGlyph(glyph.Paint(), name, text ? TextAllowedPixels : 0));
    }
}

TEST(ToolbarGlyphsGui, SurfaceGlyphsMatchTheirReferences)
{
    for (int choice = 0; choice < SurfaceChoiceCount; ++choice)
        EXPECT_TRUE(MatchesGlyph(SurfaceGlyph(choice), QStringLiteral("Surface%1").arg(choice)));
}

TEST(ToolbarGlyphsGui, LayerButtonGlyphsMatchTheirReferences)
{
    struct TCase
    {
        TLayerType Type;
        const char* Name;
    };
    const TCase cases[] = {
        {ltLines, "Layer-lines"},   {ltPoints, "Layer-points"}, {ltPolygons, "Layer-polygons"},
        {ltLabels, "Layer-labels"}, {ltRaster, "Layer-raster"},
    };
    const TColor color = 0x2864C8; // red 200, green 100, blue 40
    for (const TCase& c : cases)
        EXPECT_TRUE(MatchesGlyph(LayerButtonGlyph(c.Type, color), QString::fromLatin1(c.Name),
                                 c.Type == ltLabels ? TextAllowedPixels : 0));
}

// The text is drawn with the substitute of the design's face, bold, in one
// colour without smoothing, and "1x" sits in the middle of the glyph.
TEST(ToolbarGlyphsGui, TextGlyphsAreUnsmoothedBoldSubstituteLetters)
{
    const QImage zoom = Zoom1xGlyph();
    EXPECT_EQ(InkColors(zoom), QSet<QRgb>({qRgb(48, 60, 80) & 0xFFFFFF}));
    const QRect ink = InkBounds(zoom);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(std::abs(ink.left() + ink.right() - 15), 3) << "centred across";
    EXPECT_LE(std::abs(ink.top() + ink.bottom() - 15), 4) << "centred down";
    EXPECT_GE(ink.width(), 8);

    const QImage label = LayerButtonGlyph(ltLabels, 0x2864C8);
    EXPECT_EQ(InkColors(label), QSet<QRgb>({qRgb(140, 70, 28) & 0xFFFFFF})) << "the outline colour alone";
    EXPECT_GE(InkBounds(label).left(), 3);

    QFont font(QStringLiteral("Segoe UI"));
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
}
