#include "globe/UMapGlyphLines.h"

#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// Glyphs of varied ink: overhangs left of the pen and past the advance (so
// that neighbours overlap), descenders, a blank, and code 255, which the
// glyph lists lack.
TBitmapGlyphAtlas TestGlyphs()
{
    std::vector<TGlyphBitmap> glyphs(256);
    for (int c = 33; c < 255; ++c) {
        TGlyphBitmap& g = glyphs[size_t(c)];
        g.Width = 2 + c % 9;
        g.Height = 4 + c % 6;
        g.XOrig = c % 4 - 1;
        g.YOrig = c % 5 - 1;
        g.Advance = std::max(1, g.Width - c % 3);
        const int stride = (g.Width + 7) / 8;
        g.Bits = QByteArray(stride * g.Height, '\0');
        for (int r = 0; r < g.Height; ++r)
            for (int k = 0; k < g.Width; ++k)
                if ((r * 3 + k + c) % 4 != 0)
                    g.Bits[r * stride + k / 8] = char(uchar(g.Bits[r * stride + k / 8]) | (0x80u >> (k % 8)));
    }
    glyphs[32].Advance = 5;
    TBitmapGlyphAtlas atlas;
    EXPECT_TRUE(MakeBitmapGlyphAtlas(glyphs, 4096, atlas));
    return atlas;
}

// The pixels that textured quads set, as the alpha test keeps them: each
// quad covers whole pixels and takes its texels one to one.
using TPixels = std::map<std::pair<int, int>, int>;
void Rasterize(const std::vector<TGlyphVertex>& AVertices, const std::vector<unsigned char>& AAlpha, int AWidth,
               int AHeight, TPixels& APixels)
{
    for (size_t q = 0; q + 3 < AVertices.size(); q += 4) {
        const TGlyphVertex& lo = AVertices[q];
        const TGlyphVertex& hi = AVertices[q + 2];
        const int s0 = int(std::lround(lo.S * float(AWidth))), t0 = int(std::lround(lo.T * float(AHeight)));
        ASSERT_EQ(hi.X - lo.X, std::lround(hi.S * float(AWidth)) - s0);
        ASSERT_EQ(hi.Y - lo.Y, std::lround(hi.T * float(AHeight)) - t0);
        for (int y = int(lo.Y); y < int(hi.Y); ++y)
            for (int x = int(lo.X); x < int(hi.X); ++x)
                if (AAlpha[size_t(t0 + y - int(lo.Y)) * size_t(AWidth) + size_t(s0 + x - int(lo.X))] > 0)
                    APixels[{x, y}] = int(q / 4);
    }
}

} // namespace

TEST(BitmapLineAtlas, ALineSetsThePixelsItsGlyphsSet)
{
    const TBitmapGlyphAtlas glyphs = TestGlyphs();
    TBitmapLineAtlas lines;
    const std::vector<QByteArray> texts{"KJFK",          "Z\xFCrich 12,5", "a\xFF"
                                                                           "b  c",
                                        "\xC5lesund",    "!",              "W W W W W W W W W W W W W W"};
    const std::vector<std::array<float, 2>> pens{{10.25f, 20.75f}, {0.5f, 0.5f}, {-3.4f, 7.3f}, {1500.25f, 999.6f}};
    for (const QByteArray& text : texts)
        for (const std::array<float, 2>& pen : pens) {
            SCOPED_TRACE(testing::Message() << text.constData() << " at " << pen[0] << "," << pen[1]);
            ASSERT_TRUE(LinePenSafe(pen));
            const std::array<float, 4> color{0.5f, 0.25f, 1, 1};
            std::vector<TGlyphVertex> byGlyph, byLine;
            std::array<float, 2> moved = pen;
            AppendBitmapText(glyphs, text, moved, 0.25f, color, byGlyph);
            TBitmapLineAtlas::TLine line;
            ASSERT_TRUE(lines.Line(FontListArial16, glyphs, text, line));
            AppendBitmapLine(line, pen, 0.25f, color, byLine);
            ASSERT_EQ(byLine.size(), 4u);
            for (const TGlyphVertex& v : byLine) {
                EXPECT_EQ(v.Z, 0.25f);
                EXPECT_EQ(v.G, 0.25f);
            }
            TPixels expected, got;
            Rasterize(byGlyph, glyphs.Alpha, glyphs.Width, glyphs.Height, expected);
            Rasterize(byLine, lines.Alpha(), TBitmapLineAtlas::Width, TBitmapLineAtlas::Height, got);
            ASSERT_FALSE(expected.empty());
            ASSERT_EQ(got.size(), expected.size());
            for (const auto& [at, quad] : expected)
                ASSERT_TRUE(got.count(at)) << at.first << "," << at.second;
        }
    // One line per text, whatever the pen.
    EXPECT_EQ(lines.LineCount(), int(texts.size()));
}

TEST(BitmapLineAtlas, LinesAreKeptPerFontAndRowsUploadedOnce)
{
    const TBitmapGlyphAtlas glyphs = TestGlyphs();
    TBitmapLineAtlas lines;
    int row0 = -1, row1 = -1;
    EXPECT_FALSE(lines.TakeChangedRows(row0, row1));
    TBitmapLineAtlas::TLine a, again, other, blank;
    ASSERT_TRUE(lines.Line(FontListLucida, glyphs, "Paris", a));
    ASSERT_TRUE(lines.TakeChangedRows(row0, row1));
    EXPECT_LE(row0, a.Y);
    EXPECT_GE(row1, a.Y + a.Height);
    // Asked again: the same slot, nothing to upload.
    ASSERT_TRUE(lines.Line(FontListLucida, glyphs, "Paris", again));
    EXPECT_EQ(again.X, a.X);
    EXPECT_EQ(again.Y, a.Y);
    EXPECT_FALSE(lines.TakeChangedRows(row0, row1));
    // Another font's line of the same text has a slot of its own, beside
    // the first on its shelf.
    ASSERT_TRUE(lines.Line(FontListCallsign, glyphs, "Paris", other));
    EXPECT_NE(other.X, a.X);
    EXPECT_GE(other.X, a.X + a.Width + 1);
    EXPECT_EQ(lines.LineCount(), 2);
    // A line without ink is kept but draws nothing.
    ASSERT_TRUE(lines.Line(FontListLucida, glyphs, "   ", blank));
    EXPECT_EQ(blank.Width, 0);
    std::vector<TGlyphVertex> v;
    AppendBitmapLine(blank, {3.25f, 4.25f}, 0, {1, 1, 1, 1}, v);
    EXPECT_TRUE(v.empty());
    // Glyphs without texels cannot make a line.
    TBitmapGlyphAtlas bare = glyphs;
    bare.Alpha.clear();
    EXPECT_FALSE(lines.Line(FontListLucida, bare, "Rome", a));
}

TEST(BitmapLineAtlas, AFullTextureIsEmptiedAtTheNextFrame)
{
    const TBitmapGlyphAtlas glyphs = TestGlyphs();
    TBitmapLineAtlas lines;
    // Wider than the texture: refused, and no reason to empty it.
    TBitmapLineAtlas::TLine line;
    ASSERT_TRUE(lines.Line(FontListLucida, glyphs, "kept", line));
    EXPECT_FALSE(lines.Line(FontListLucida, glyphs, QByteArray(1200, 'W'), line));
    lines.BeginFrame();
    EXPECT_EQ(lines.LineCount(), 1);
    // Distinct lines until one does not fit.
    int added = 0;
    while (lines.Line(FontListLucida, glyphs, QByteArray::number(added) + QByteArray(40, 'M'), line))
        ++added;
    EXPECT_GT(added, 100);
    const int count = lines.LineCount();
    // Still served from the texture in the frame that filled it.
    ASSERT_TRUE(lines.Line(FontListLucida, glyphs, "kept", line));
    EXPECT_EQ(lines.LineCount(), count);
    lines.BeginFrame();
    EXPECT_EQ(lines.LineCount(), 0);
    ASSERT_TRUE(lines.Line(FontListLucida, glyphs, "kept", line));
    EXPECT_EQ(line.X, 0);
    EXPECT_EQ(line.Y, 0);
}

TEST(BitmapLineAtlas, PensNearAPixelsEdgeAreLeftToTheGlyphs)
{
    struct Case
    {
        float X, Y;
        bool Safe;
    };
    const std::vector<Case> cases{
        {10.25f, 20.75f, true}, {10.5f, -3.5f, true},    {10.0f, 20.5f, false},  {10.5f, 19.99995f, false},
        {10.97f, 20.5f, false}, {10.5f, 20.02f, false},  {NAN, 1.5f, false},     {1e6f + 0.5f, 1.5f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinePenSafe({c.X, c.Y}), c.Safe) << c.X << "," << c.Y;
}
