#include "globe/UMapGlyphs.h"

#include <gtest/gtest.h>
#include <vector>

TEST(MapFontLists, BuiltInFontsAndExtraFontsInOrder)
{
    const std::vector<TMapFont> none;
    struct Case
    {
        TMapFont Font;
        quint32 List;
    };
    const std::vector<Case> builtIn{
        {DefaultMapFont, 64700},
        {TMapFont{QString(), 30, true, true}, 64700}, // an empty face is the default font
        {TMapFont{QStringLiteral("lucida console"), 10.504, false, false}, 64700},
        {LucidaBoldMapFont, 65000},
        {CallsignMapFont, 66200},
        {ArialMapFont, 65600},
        {ArialBoldMapFont, 65900},
    };
    for (const Case& c : builtIn) {
        int added = 7;
        EXPECT_EQ(MapFontListBase(c.Font, none, added), c.List) << MapFontToText(c.Font).toStdString();
        EXPECT_EQ(added, -1);
    }

    // New fonts take the next block; known ones find theirs.
    std::vector<TMapFont> extra;
    for (int i = 0; i < 3; ++i) {
        const TMapFont f{QStringLiteral("DejaVu Serif"), 8.0 + i, false, i == 2};
        int added = -1;
        EXPECT_EQ(MapFontListBase(f, extra, added), 67000u + 300u * quint32(i));
        ASSERT_EQ(added, i);
        extra.push_back(f);
    }
    int added = 0;
    EXPECT_EQ(MapFontListBase(TMapFont{QStringLiteral("dejavu serif"), 9.004, false, false}, extra, added), 67300u);
    EXPECT_EQ(added, -1);
}

TEST(MapFontLists, TheHundredAndFirstFontFallsBackToTheDefaultLists)
{
    std::vector<TMapFont> extra;
    for (int i = 0; i < MaxLayerFonts; ++i) {
        const TMapFont f{QStringLiteral("Liberation Serif"), 4.0 + 0.5 * i, false, false};
        int added = -1;
        ASSERT_EQ(MapFontListBase(f, extra, added), 67000u + 300u * quint32(i));
        ASSERT_EQ(added, i);
        extra.push_back(f);
    }
    int added = 0;
    EXPECT_EQ(MapFontListBase(TMapFont{QStringLiteral("Liberation Mono"), 12, false, false}, extra, added),
              64700u);
    EXPECT_EQ(added, -1);
    // The fonts that made it keep their lists.
    EXPECT_EQ(MapFontListBase(extra.back(), extra, added), 67000u + 300u * 99u);
    // The last block ends below the next fixed number.
    EXPECT_LT(LayerFontList(MaxLayerFonts - 1) + GlyphListCount, 97000u);
}

TEST(MapFontLists, BuiltInTableAndScaling)
{
    const auto& fonts = BuiltInMapFonts();
    std::vector<quint32> lists;
    for (const TBuiltInMapFont& f : fonts)
        lists.push_back(f.List);
    EXPECT_EQ(lists, (std::vector<quint32>{64700, 65000, 66200, 65300, 65600, 65900}));
    // The built-in map fonts name the same sizes in points.
    EXPECT_EQ(MapFontPixelHeight(DefaultMapFont, 96), fonts[0].Pixels);
    EXPECT_EQ(MapFontPixelHeight(LucidaBoldMapFont, 96), fonts[1].Pixels);
    EXPECT_EQ(MapFontPixelHeight(CallsignMapFont, 96), fonts[2].Pixels);
    EXPECT_EQ(MapFontPixelHeight(ArialMapFont, 96), fonts[4].Pixels);
    EXPECT_EQ(MapFontPixelHeight(ArialBoldMapFont, 96), fonts[5].Pixels);
    EXPECT_EQ(ScaledFontPixels(14, 96), 14);
    EXPECT_EQ(ScaledFontPixels(14, 144), 21);
    EXPECT_EQ(ScaledFontPixels(18, 120), 23); // 22.5 rounds up
    EXPECT_EQ(ScaledFontPixels(12, 0), 1);
}

TEST(GlyphAtlasLayout, WidthByTextHeightAndHeightByRows)
{
    struct Case
    {
        int TextHeight;
        int BoxWidth; // every code's
        int Width, Height;
    };
    const std::vector<Case> cases{
        // 224 cells of 12 pixels in rows of 42 (512 / 12): 6 rows of 32 pixels.
        {28, 8, 512, 256},
        {16, 8, 512, 128},  // 6 rows of 20: 120
        {29, 8, 1024, 128}, // rows of 85: 3 rows of 33
        {64, 20, 1024, 512}, // rows of 42: 6 rows of 68
        {65, 20, 2048, 256}, // rows of 85: 3 rows of 69
    };
    for (const Case& c : cases) {
        std::array<int, 256> widths{};
        widths.fill(c.BoxWidth);
        TGlyphAtlas atlas;
        ASSERT_TRUE(LayoutGlyphAtlas(widths, c.TextHeight, atlas));
        SCOPED_TRACE(c.TextHeight);
        EXPECT_EQ(atlas.Width, c.Width);
        EXPECT_EQ(atlas.Height, c.Height);
    }
}

TEST(GlyphAtlasLayout, CellsArePackedInRowsWithoutOverlap)
{
    std::array<int, 256> widths{};
    for (int code = 0; code < 256; ++code)
        widths[size_t(code)] = 1 + code % 23; // uneven widths; 0 and 1 both give 1
    widths[40] = 0;
    TGlyphAtlas atlas;
    ASSERT_TRUE(LayoutGlyphAtlas(widths, 20, atlas));
    EXPECT_EQ(atlas.Width, 512);
    for (int code = 0; code < 32; ++code)
        EXPECT_TRUE(atlas.Cell[size_t(code)].isNull()) << code;
    EXPECT_EQ(atlas.Cell[32].topLeft(), QPoint(0, 0));
    EXPECT_EQ(atlas.Cell[40].width(), 5);
    for (int code = 32; code < 256; ++code) {
        const QRect& cell = atlas.Cell[size_t(code)];
        EXPECT_EQ(cell.height(), 24);
        EXPECT_EQ(cell.width(), std::max(widths[size_t(code)], 1) + 4);
        EXPECT_LE(cell.right(), atlas.Width - 1);
        EXPECT_LE(cell.bottom(), atlas.Height - 1);
        if (code > 32) {
            const QRect& prev = atlas.Cell[size_t(code - 1)];
            // Next to the previous cell, or at the start of the next row
            // because it would not fit.
            if (cell.top() == prev.top()) {
                EXPECT_EQ(cell.left(), prev.right() + 1);
            } else {
                EXPECT_EQ(cell.left(), 0);
                EXPECT_EQ(cell.top(), prev.bottom() + 1);
                EXPECT_GT(prev.right() + 1 + cell.width(), atlas.Width);
            }
        }
    }
}

TEST(GlyphAtlasLayout, RefusesAtlasesTooTallToMake)
{
    std::array<int, 256> widths{};
    widths.fill(2040); // one cell per row
    TGlyphAtlas atlas;
    EXPECT_FALSE(LayoutGlyphAtlas(widths, 200, atlas));
    EXPECT_EQ(atlas.Width, 0);
}

namespace {

// A glyph of AWidth x AHeight with every bit set, origin and advance as given.
TGlyphBitmap SolidGlyph(int AWidth, int AHeight, int AXOrig, int AYOrig, int AAdvance)
{
    TGlyphBitmap g;
    g.Width = AWidth;
    g.Height = AHeight;
    g.XOrig = AXOrig;
    g.YOrig = AYOrig;
    g.Advance = AAdvance;
    g.Bits = QByteArray((AWidth + 7) / 8 * AHeight, char(0xFF));
    return g;
}

} // namespace

TEST(BitmapGlyphAtlas, EveryGlyphsBitsInACellOfItsOwn)
{
    std::vector<TGlyphBitmap> glyphs(256);
    for (int c = 33; c < 255; ++c) {
        // Bits of varied patterns: the ones of row r and column k where
        // (r + k + c) % 3 == 0.
        TGlyphBitmap& g = glyphs[size_t(c)];
        g.Width = 3 + c % 11;
        g.Height = 5 + c % 7;
        g.XOrig = c % 3;
        g.YOrig = c % 4 - 1;
        g.Advance = g.Width + 1;
        const int stride = (g.Width + 7) / 8;
        g.Bits = QByteArray(stride * g.Height, '\0');
        for (int r = 0; r < g.Height; ++r)
            for (int k = 0; k < g.Width; ++k)
                if ((r + k + c) % 3 == 0)
                    g.Bits[r * stride + k / 8] = char(uchar(g.Bits[r * stride + k / 8]) | (0x80u >> (k % 8)));
    }
    glyphs[32].Advance = 6; // a blank: an advance, no ink
    TBitmapGlyphAtlas atlas;
    ASSERT_TRUE(MakeBitmapGlyphAtlas(glyphs, 4096, atlas));
    EXPECT_EQ(atlas.Width, 256);
    EXPECT_EQ(atlas.Height & (atlas.Height - 1), 0) << atlas.Height;
    ASSERT_EQ(atlas.Alpha.size(), size_t(atlas.Width * atlas.Height));
    EXPECT_EQ(atlas.Cells[32].Width, 0);
    EXPECT_EQ(atlas.Cells[32].Advance, 6.0f);
    EXPECT_EQ(atlas.Cells[255].Width, 0);
    std::vector<int> owner(atlas.Alpha.size(), -1);
    for (int c = 33; c < 255; ++c) {
        SCOPED_TRACE(c);
        const TGlyphBitmap& g = glyphs[size_t(c)];
        const TBitmapGlyphCell& cell = atlas.Cells[size_t(c)];
        ASSERT_EQ(cell.Width, g.Width);
        ASSERT_EQ(cell.Height, g.Height);
        EXPECT_EQ(cell.XOrig, g.XOrig);
        EXPECT_EQ(cell.YOrig, g.YOrig);
        ASSERT_LE(cell.X + cell.Width, atlas.Width);
        ASSERT_LE(cell.Y + cell.Height, atlas.Height);
        const int stride = (g.Width + 7) / 8;
        for (int r = 0; r < g.Height; ++r)
            for (int k = 0; k < g.Width; ++k) {
                const size_t at = size_t(cell.Y + r) * size_t(atlas.Width) + size_t(cell.X + k);
                ASSERT_EQ(owner[at], -1) << "cells overlap";
                owner[at] = c;
                const bool bit = uchar(g.Bits[r * stride + k / 8]) & (0x80u >> (k % 8));
                ASSERT_EQ(atlas.Alpha[at], bit ? 255 : 0) << r << "," << k;
            }
    }
    // A glyph wider than the texture may be; a maximum too small for all.
    glyphs[65] = SolidGlyph(600, 10, 0, 0, 600);
    ASSERT_TRUE(MakeBitmapGlyphAtlas(glyphs, 4096, atlas));
    EXPECT_EQ(atlas.Width, 1024);
    EXPECT_FALSE(MakeBitmapGlyphAtlas(glyphs, 512, atlas));
}

TEST(BitmapGlyphAtlas, QuadsLieWhereGlBitmapSetsItsPixels)
{
    std::vector<TGlyphBitmap> glyphs(256);
    glyphs['A'] = SolidGlyph(5, 7, 1, 0, 6);
    glyphs['g'] = SolidGlyph(4, 6, 0, 2, 5); // below the baseline
    glyphs[' '].Advance = 3;
    glyphs[255] = SolidGlyph(4, 4, 0, 0, 9); // has no glyph list: never drawn
    TBitmapGlyphAtlas atlas;
    ASSERT_TRUE(MakeBitmapGlyphAtlas(glyphs, 1024, atlas));
    const std::array<float, 4> color{0.25f, 0.5f, 1.0f, 1.0f};

    struct Case
    {
        float X, Y;
        float Left, Bottom; // the first glyph's lower left corner
    };
    // Rounded down after a ten-thousandth is added, as Mesa does.
    const std::vector<Case> cases{
        {10.25f, 20.25f, 9, 20},  {10.0f, 20.0f, 9, 20},     {10.99995f, 20.99995f, 10, 21},
        {10.9998f, 20.5f, 9, 20}, {-3.5f, -0.5f, -5, -1},    {0.75f, 1023.75f, -1, 1023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        std::vector<TGlyphVertex> v;
        std::array<float, 2> pen{c.X, c.Y};
        AppendBitmapText(atlas, QByteArrayView("A g\xFF"
                                               "A"),
                         pen, 0.5f, color, v);
        // A, g and A: the blank and code 255 draw nothing.
        ASSERT_EQ(v.size(), 12u);
        EXPECT_EQ(v[0].X, c.Left);
        EXPECT_EQ(v[0].Y, c.Bottom);
        EXPECT_EQ(v[2].X, c.Left + 5);
        EXPECT_EQ(v[2].Y, c.Bottom + 7);
        // g: 6 + 3 further on, 2 below the baseline, its own rounding.
        EXPECT_EQ(v[4].X, std::floor(c.X + 9 + 0.0001f));
        EXPECT_EQ(v[4].Y, std::floor(c.Y + 0.0001f - 2));
        // The second A after the g's advance; code 255 moved nothing.
        EXPECT_EQ(v[8].X, std::floor(c.X + 14 + 0.0001f - 1));
        EXPECT_EQ(pen[0], c.X + 6 + 3 + 5 + 6);
        EXPECT_EQ(pen[1], c.Y);
        for (const TGlyphVertex& q : v) {
            EXPECT_EQ(q.Z, 0.5f);
            EXPECT_EQ(q.B, 1.0f);
        }
        // The corners take the cell's texels whole.
        const TBitmapGlyphCell& a = atlas.Cells['A'];
        EXPECT_EQ(v[0].S * float(atlas.Width), float(a.X));
        EXPECT_EQ(v[2].T * float(atlas.Height), float(a.Y + a.Height));
    }
}

TEST(BitmapGlyphAtlas, RasterPositionsAndTheClipVolume)
{
    // A plain view: x and y from -2..2 onto a 400 x 200 viewport at (10, 20),
    // depth -1..1.
    std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<double, 16> projection = identity;
    projection[0] = 0.5;
    projection[5] = 0.5;
    const TRasterTransform t = MakeRasterTransform(identity, projection, {10, 20, 400, 200});
    std::array<float, 3> pos{};
    ASSERT_TRUE(RasterPosition(t, 0, 0, 0, pos));
    EXPECT_FLOAT_EQ(pos[0], 210);
    EXPECT_FLOAT_EQ(pos[1], 120);
    EXPECT_FLOAT_EQ(pos[2], 0.5f);
    ASSERT_TRUE(RasterPosition(t, -2, 2, -1, pos));
    EXPECT_FLOAT_EQ(pos[0], 10);
    EXPECT_FLOAT_EQ(pos[1], 220);
    EXPECT_FLOAT_EQ(pos[2], 0);
    // Just outside the volume on any side: no raster position.
    for (const std::array<double, 3>& p : std::vector<std::array<double, 3>>{
             {2.001, 0, 0}, {-2.001, 0, 0}, {0, 2.001, 0}, {0, -2.001, 0}, {0, 0, 1.001}, {0, 0, -1.001}})
        EXPECT_FALSE(RasterPosition(t, p[0], p[1], p[2], pos)) << p[0] << "," << p[1] << "," << p[2];
    // The modelview applies before the projection.
    std::array<double, 16> moved = identity;
    moved[12] = 1;
    ASSERT_TRUE(RasterPosition(MakeRasterTransform(moved, projection, {10, 20, 400, 200}), 0, 0, 0, pos));
    EXPECT_FLOAT_EQ(pos[0], 310);
    EXPECT_FALSE(RasterPosition(MakeRasterTransform(moved, projection, {10, 20, 400, 200}), 1.5, 0, 0, pos));
    // The colours of the texts as glColor4d takes them.
    EXPECT_EQ(BitmapTextColor(0x0080FF, 1), (std::array<float, 4>{1.0f, float(128 / 255.0), 0.0f, 1.0f}));
}
