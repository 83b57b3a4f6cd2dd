// The glyphs, metrics and atlases of the map fonts as Qt draws them (a GUI
// application is needed for fonts, OpenGL is not).
#include "globe/UMapGlyphs.h"

#include "foundation/UAnsiCodePage.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// Codes of the ANSI code page that draw something: not the controls, the
// blank, the no-break space or the soft hyphen.
bool ShowsInk(int ACode)
{
    return !IsAnsiControlCode(ACode) && ACode != 0x20 && ACode != 0xA0 && ACode != 0xAD;
}

} // namespace

TEST(MapGlyphs, FacesAreSubstitutedByInstalledFonts)
{
    InstallMapFontSubstitutions();
    struct Case
    {
        const char* Face;
        const char* Family;
        bool Fixed;
    };
    for (const Case& c : {Case{"Lucida Console", "DejaVu Sans Mono", true}, Case{"Arial", "Liberation Sans", false},
                          Case{"Segoe UI", "DejaVu Sans", false}}) {
        const QFontInfo info(MakeMapQFont(QString::fromLatin1(c.Face), 14, false, false, false));
        EXPECT_EQ(info.family(), QString::fromLatin1(c.Family)) << c.Face;
        EXPECT_EQ(info.fixedPitch(), c.Fixed) << c.Face;
        EXPECT_EQ(info.pixelSize(), 14) << c.Face;
    }
    // A face that is not known anywhere still gives a font.
    EXPECT_FALSE(QFontInfo(MakeMapQFont(QStringLiteral("No Such Face"), 12, true, true, false)).family().isEmpty());
}

TEST(MapGlyphs, PrintableCodesHaveInkInEveryBuiltInFont)
{
    for (const TBuiltInMapFont& f : BuiltInMapFonts()) {
        SCOPED_TRACE(f.List);
        const QFont font = MakeMapQFont(QString::fromLatin1(f.Face), f.Pixels, f.Bold, false, false);
        const std::vector<TGlyphBitmap> glyphs = RenderGlyphBitmaps(font);
        ASSERT_EQ(glyphs.size(), 256u);
        for (int code = 0; code < 256; ++code) {
            const TGlyphBitmap& g = glyphs[size_t(code)];
            if (IsAnsiControlCode(code)) {
                EXPECT_FALSE(g.HasInk()) << code;
                EXPECT_EQ(g.Advance, 0) << code;
                continue;
            }
            if (code != 0xAD) { // the soft hyphen takes no room
                EXPECT_GT(g.Advance, 0) << code;
            }
            if (!ShowsInk(code))
                continue;
            ASSERT_TRUE(g.HasInk()) << code;
            EXPECT_EQ(g.Bits.size(), (g.Width + 7) / 8 * g.Height) << code;
            EXPECT_EQ(g.InkRight - g.InkLeft, g.Width) << code;
            // Some bit is set in the bitmap's bottom and top rows (the
            // bitmap is cut to the ink).
            const int stride = (g.Width + 7) / 8;
            auto rowHasInk = [&](int r) {
                for (int b = 0; b < stride; ++b)
                    if (g.Bits[r * stride + b] != 0)
                        return true;
                return false;
            };
            EXPECT_TRUE(rowHasInk(0)) << code;
            EXPECT_TRUE(rowHasInk(g.Height - 1)) << code;
        }
        // Letters sit on the baseline; descenders reach below it.
        EXPECT_EQ(glyphs['L'].YOrig, 0);
        EXPECT_GT(glyphs['g'].YOrig, 0);
        EXPECT_FALSE(glyphs[' '].HasInk());
    }
    // The monospace face gives every printable code the same advance.
    const std::vector<TGlyphBitmap> mono = RenderGlyphBitmaps(MakeMapQFont(QStringLiteral("Lucida Console"), 14,
                                                                           false, false, false));
    for (int code = 33; code < 127; ++code)
        EXPECT_EQ(mono[size_t(code)].Advance, mono['M'].Advance) << code;
}

TEST(MapGlyphs, MetricsOfTheLabelCode)
{
    const QFont font = MakeMapQFont(QStringLiteral("Arial"), 16, false, false, false);
    const TBitmapFontMetrics m = MakeBitmapFontMetrics(font, FontListArial16);
    EXPECT_EQ(m.List, FontListArial16);
    const QFontMetrics fm(font);
    EXPECT_EQ(m.Ascent, fm.ascent());
    EXPECT_EQ(m.Descent, fm.descent());
    EXPECT_NEAR(m.Ascent + m.Descent, 16 * 1.15, 3);
    EXPECT_EQ(m.Widths['W'], fm.horizontalAdvance(QLatin1Char('W')));
    EXPECT_GT(m.Widths['W'], m.Widths['i']);
    // A blank has no ink: left 1, right 0.
    EXPECT_EQ(m.InkLeft[' '], 1);
    EXPECT_EQ(m.InkRight[' '], 0);
    EXPECT_LT(m.InkLeft['H'], m.InkRight['H']);
    EXPECT_LE(m.InkRight['H'], m.Widths['H'] + 1);
}

TEST(MapGlyphs, AtlasSizesByTextHeight)
{
    struct Case
    {
        TMapFont Font;
        int Width;
    };
    const std::vector<Case> cases{
        {DefaultMapFont, 512},                                   // 14 px
        {TMapFont{QStringLiteral("Arial"), 30, true, false}, 1024}, // 40 px
        {TMapFont{QStringLiteral("Arial"), 72, false, true}, 2048}, // 96 px
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MapFontToText(c.Font).toStdString());
        TGlyphAtlas atlas;
        atlas.Font = c.Font;
        const QImage alpha = RenderGlyphAtlas(atlas, 96);
        ASSERT_FALSE(alpha.isNull());
        EXPECT_EQ(alpha.format(), QImage::Format_Alpha8);
        EXPECT_EQ(alpha.size(), QSize(atlas.Width, atlas.Height));
        EXPECT_EQ(atlas.Width, c.Width);
        // A power of two from 64 up that holds every cell.
        EXPECT_GE(atlas.Height, 64);
        EXPECT_EQ(atlas.Height & (atlas.Height - 1), 0);
        EXPECT_EQ(atlas.Top, atlas.Ascent + 2);
        for (int code = 0; code < 32; ++code)
            EXPECT_TRUE(atlas.Cell[size_t(code)].isNull()) << code;
        int maxBottom = 0;
        for (int code = 32; code < 256; ++code) {
            const QRect& cell = atlas.Cell[size_t(code)];
            EXPECT_TRUE(QRect(0, 0, atlas.Width, atlas.Height).contains(cell)) << code;
            EXPECT_EQ(cell.height(), atlas.Ascent + atlas.Descent + 4) << code;
            maxBottom = std::max(maxBottom, cell.bottom() + 1);
            if (!ShowsInk(code))
                continue;
            EXPECT_GT(atlas.Advance[size_t(code)], 0) << code;
            // The glyph's coverage lies inside its own cell.
            int inside = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    inside += alpha.constScanLine(y)[x] > 0 ? 1 : 0;
            EXPECT_GT(inside, 0) << code;
        }
        if (atlas.Height > 64) {
            EXPECT_GT(maxBottom * 2, atlas.Height); // no bigger than needed
        }
    }
}
