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
