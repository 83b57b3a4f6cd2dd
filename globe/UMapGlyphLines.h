#pragma once
// Whole lines of bitmap text in one texture. A text drawn glyph by glyph
// costs the rasterizer two small triangles per glyph; the same pixels come
// from one quad per line when the line's glyphs are put together once, in a
// texture shared by every line, and kept there while the line is drawn again
// in later frames.
//
// The glyphs of a bitmap font advance by whole pixels, so a line's pixels
// only move with the pixel its pen starts in: a line composed once lies
// where its glyphs would, as long as the pen is not so close to a pixel's
// edge that the rounding of each glyph's own position could tip it (see
// LinePenSafe). Everything here is plain memory; the map control uploads the
// changed rows and draws.
#include "globe/UMapGlyphs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <array>
#include <vector>

class TBitmapLineAtlas
{
public:
    // Texels, rows from the bottom as the glyph atlases'.
    static constexpr int Width = 2048;
    static constexpr int Height = 512;

    // Where a line lies in the texture, and where its lower left corner lies
    // from the pixel the pen starts in (whole pixels).
    struct TLine
    {
        int X = 0;
        int Y = 0;
        int Width = 0; // 0 for a line without ink
        int Height = 0;
        int Left = 0;
        int Bottom = 0;
    };

    TBitmapLineAtlas();

    // The line of AText (8-bit codes; 255 is skipped as the glyph lists have
    // none) in the glyphs of font AList, put together and packed the first
    // time it is asked for. Null when it does not fit in what is left of the
    // texture (a later BeginFrame makes room), is larger than the texture,
    // or AGlyphs has no texels or an advance that is not a whole pixel.
    bool Line(quint32 AList, const TBitmapGlyphAtlas& AGlyphs, QByteArrayView AText, TLine& ALine);
    // The line of a text that the glyph lists cannot draw (letters outside
    // the code page), from the bitmap of the whole text in font AList
    // (RenderTextBitmap), packed the first time it is asked for. Null as
    // above.
    bool TextLine(quint32 AList, const QString& AText, const TGlyphBitmap& ABitmap, TLine& ALine);

    // Forgets every line when a line did not fit since the last call or
    // three quarters of the rows are taken. Called before a frame's first
    // line, while no queued quad refers to the texture.
    void BeginFrame();
    void Clear();

    int LineCount() const { return int(FLines.size()); }
    const std::vector<unsigned char>& Alpha() const { return FAlpha; }
    // The rows written since the last call: ARow0 up to, not including,
    // ARow1. False when none were.
    bool TakeChangedRows(int& ARow0, int& ARow1);

private:
    struct TShelf
    {
        int Y = 0;
        int Height = 0;
        int X = 0;
    };
    bool Pack(int AWidth, int AHeight, int& AX, int& AY);
    // Packs a line of ALine's size that has ink, clearing its texels; false
    // when it does not fit (FOverflow set when a later frame may make room).
    bool Place(TLine& ALine);

    QHash<QByteArray, TLine> FLines;
    std::vector<TShelf> FShelves;
    int FTop = 0; // the first row above every shelf
    bool FOverflow = false;
    int FChanged0 = 0;
    int FChanged1 = 0;
    std::vector<unsigned char> FAlpha;
    QByteArray FKey;
};

// Whether a line whose pen starts at APen can be drawn as one quad: each
// coordinate's distance from a pixel's edge (after the ten-thousandth that
// the glyphs' rounding adds) is well above the rounding error of the pen's
// advance.
bool LinePenSafe(const std::array<float, 2>& APen);

// Appends the quad of a line (four corners, counter-clockwise from the lower
// left) for a pen at APen, as AppendBitmapText would append its glyphs:
// the same pixels, the same depth and colour.
void AppendBitmapLine(const TBitmapLineAtlas::TLine& ALine, const std::array<float, 2>& APen, float AZ,
                      const std::array<float, 4>& AColor, std::vector<TGlyphVertex>& AVertices);
