/*
 * Composes whole lines of bitmap text into one shared alpha picture and turns a composed line into
 * a single textured quad. Line and TextLine look a text up in the same hash; on a miss they
 * measure it, have Place find and clear a slot through Pack, write the texels and widen the range
 * of changed rows. A caller starts a frame with BeginFrame, asks for its lines, tests the pen with
 * LinePenSafe before AppendBitmapLine, and uploads the rows TakeChangedRows reports before the
 * quads are drawn.
 */
#include "globe/UMapGlyphLines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

// The changed range starts empty, as Height up to 0, so the first min and max after a line is
// written set both ends.
TBitmapLineAtlas::TBitmapLineAtlas() : FChanged0(Height), FAlpha(size_t(Width) * size_t(Height), 0) {}

bool TBitmapLineAtlas::Line(quint32 AList, const TBitmapGlyphAtlas& AGlyphs, QByteArrayView AText, TLine& ALine)
{
    if (AGlyphs.Width <= 0 || AGlyphs.Height <= 0 ||
        AGlyphs.Alpha.size() != size_t(AGlyphs.Width) * size_t(AGlyphs.Height))
        return false;
    // The key is the list number followed by the raw codes. AGlyphs is not part of it, so when a
    // list gets other glyphs the old lines are still returned until Clear.
    FKey.resize(qsizetype(sizeof(AList)) + AText.size());
    std::memcpy(FKey.data(), &AList, sizeof(AList));
    if (!AText.isEmpty())
        std::memcpy(FKey.data() + sizeof(AList), AText.data(), size_t(AText.size()));
    const auto found = FLines.constFind(FKey);
    if (found != FLines.constEnd()) {
        ALine = found.value();
        return true;
    }

    // The ink's extent from the pen's pixel.
    int pen = 0, left = INT_MAX, bottom = INT_MAX, right = INT_MIN, top = INT_MIN;
    for (const char ch : AText) {
        const unsigned char code = static_cast<unsigned char>(ch);
        if (code == 255)
            continue;
        const TBitmapGlyphCell& c = AGlyphs.Cells[code];
        // The pen is an int here: a fractional advance would be cut by the conversion and shift
        // the glyphs after it, so such a line is refused.
        if (c.Advance != std::floor(c.Advance) || std::fabs(c.Advance) > 1e6f)
            return false;
        if (c.Width > 0) {
            left = std::min(left, pen - c.XOrig);
            right = std::max(right, pen - c.XOrig + c.Width);
            bottom = std::min(bottom, -c.YOrig);
            top = std::max(top, -c.YOrig + c.Height);
        }
        pen += int(c.Advance);
    }
    TLine line;
    // A text of blanks is cached with zero size and takes no room in the texture; AppendBitmapLine
    // appends nothing for it.
    if (left == INT_MAX) {
        FLines.insert(FKey, line);
        ALine = line;
        return true;
    }
    // Two glyphs with XOrig -1, width 7 and advance 8 cover columns 1 to 8 and 9 to 16, which
    // gives Left 1 and Width 15.
    line.Width = right - left;
    line.Height = top - bottom;
    line.Left = left;
    line.Bottom = bottom;
    // Nothing is cached on failure, so the text is tried again the next time it is asked for.
    if (!Place(line))
        return false;

    // The glyphs' set texels over the cleared slot: where glyphs overlap, a
    // texel is set as glBitmap would set the pixel by either.
    pen = 0;
    for (const char ch : AText) {
        const unsigned char code = static_cast<unsigned char>(ch);
        if (code == 255)
            continue;
        const TBitmapGlyphCell& c = AGlyphs.Cells[code];
        // Taking off left and bottom puts the outermost ink on the slot's own corner, so no texel
        // lands before the slot.
        const int x = line.X + pen - c.XOrig - left, y = line.Y - c.YOrig - bottom;
        for (int r = 0; r < c.Height; ++r) {
            const unsigned char* from = AGlyphs.Alpha.data() + size_t(c.Y + r) * size_t(AGlyphs.Width) + size_t(c.X);
            unsigned char* to = FAlpha.data() + size_t(y + r) * Width + size_t(x);
            for (int k = 0; k < c.Width; ++k)
                to[k] = std::max(to[k], from[k]);
        }
        pen += int(c.Advance);
    }
    FChanged0 = std::min(FChanged0, line.Y);
    FChanged1 = std::max(FChanged1, line.Y + line.Height);
    FLines.insert(FKey, line);
    ALine = line;
    return true;
}

bool TBitmapLineAtlas::TextLine(quint32 AList, const QString& AText, const TGlyphBitmap& ABitmap, TLine& ALine)
{
    // Keyed apart from the lines of 8-bit codes: the list base with its top
    // bit set (no base reaches it), then the text's UTF-16 code units.
    const quint32 tagged = AList | 0x80000000u;
    const qsizetype bytes = AText.size() * qsizetype(sizeof(char16_t));
    FKey.resize(qsizetype(sizeof(tagged)) + bytes);
    std::memcpy(FKey.data(), &tagged, sizeof(tagged));
    if (bytes > 0)
        std::memcpy(FKey.data() + sizeof(tagged), AText.constData(), size_t(bytes));
    const auto found = FLines.constFind(FKey);
    if (found != FLines.constEnd()) {
        ALine = found.value();
        return true;
    }
    TLine line;
    if (ABitmap.HasInk()) {
        line.Width = ABitmap.Width;
        line.Height = ABitmap.Height;
        line.Left = -ABitmap.XOrig;
        line.Bottom = -ABitmap.YOrig;
        if (!Place(line))
            return false;
        // The bitmap's rows run bottom-up as the texture's.
        const int stride = (ABitmap.Width + 7) / 8;
        for (int r = 0; r < line.Height; ++r) {
            const uchar* bits = reinterpret_cast<const uchar*>(ABitmap.Bits.constData()) + r * stride;
            unsigned char* to = FAlpha.data() + size_t(line.Y + r) * Width + size_t(line.X);
            for (int c = 0; c < line.Width; ++c)
                if (bits[c / 8] & (0x80u >> (c % 8)))
                    to[c] = 255;
        }
        FChanged0 = std::min(FChanged0, line.Y);
        FChanged1 = std::max(FChanged1, line.Y + line.Height);
    }
    FLines.insert(FKey, line);
    ALine = line;
    return true;
}

bool TBitmapLineAtlas::Place(TLine& ALine)
{
    // Too large even for an empty texture: FOverflow stays unset, since clearing in BeginFrame
    // would drop the other lines without making this one fit.
    if (ALine.Width > Width || ALine.Height > Height)
        return false;
    if (!Pack(ALine.Width, ALine.Height, ALine.X, ALine.Y)) {
        FOverflow = true;
        return false;
    }
    // Clear leaves old texels in FAlpha, and the writers only raise values or set ink, so
    // leftovers in a reused slot would show through.
    for (int r = 0; r < ALine.Height; ++r)
        std::fill_n(FAlpha.begin() + std::ptrdiff_t(size_t(ALine.Y + r) * Width + size_t(ALine.X)), ALine.Width,
                    0);
    return true;
}

bool TBitmapLineAtlas::Pack(int AWidth, int AHeight, int& AX, int& AY)
{
    // Shelves a texel apart; a line goes on the first shelf of its height
    // (or up to a quarter taller) with room left, else on a new one.
    for (TShelf& s : FShelves)
        if (s.Height >= AHeight && s.Height <= AHeight + AHeight / 4 + 1 && s.X + AWidth <= Width) {
            AX = s.X;
            AY = s.Y;
            s.X += AWidth + 1;
            return true;
        }
    if (FTop + AHeight > Height)
        return false;
    FShelves.push_back(TShelf{FTop, AHeight, AWidth + 1});
    AX = 0;
    AY = FTop;
    FTop += AHeight + 1;
    return true;
}

void TBitmapLineAtlas::BeginFrame()
{
    // The limit is 384 of the 512 rows, which keeps room for lines first met during the coming
    // frame.
    if (FOverflow || FTop > Height * 3 / 4)
        Clear();
}

void TBitmapLineAtlas::Clear()
{
    FLines.clear();
    FShelves.clear();
    FTop = 0;
    FOverflow = false;
}

bool TBitmapLineAtlas::TakeChangedRows(int& ARow0, int& ARow1)
{
    if (FChanged1 <= FChanged0)
        return false;
    ARow0 = FChanged0;
    ARow1 = FChanged1;
    FChanged0 = Height;
    FChanged1 = 0;
    return true;
}

bool LinePenSafe(const std::array<float, 2>& APen)
{
    for (const float p : APen) {
        // The negated comparison also refuses NaN.
        if (!(std::fabs(p) < 65536.0f))
            return false;
        // A pen at 10.0 leaves a fraction near 0.0001 and is refused; one at 10.5 passes.
        const float f = (p + BitmapPenEpsilon) - std::floor(p + BitmapPenEpsilon);
        if (f < 0.05f || f > 0.95f)
            return false;
    }
    return true;
}

void AppendBitmapLine(const TBitmapLineAtlas::TLine& ALine, const std::array<float, 2>& APen, float AZ,
                      const std::array<float, 4>& AColor, std::vector<TGlyphVertex>& AVertices)
{
    if (ALine.Width <= 0 || ALine.Height <= 0)
        return;
    // Glyph origins are whole pixels, so flooring the pen first and then adding Left reaches the
    // same column as flooring each glyph's own position.
    const float x0 = std::floor(APen[0] + BitmapPenEpsilon) + float(ALine.Left);
    const float y0 = std::floor(APen[1] + BitmapPenEpsilon) + float(ALine.Bottom);
    const float x1 = x0 + float(ALine.Width), y1 = y0 + float(ALine.Height);
    const float toS = 1.0f / float(TBitmapLineAtlas::Width), toT = 1.0f / float(TBitmapLineAtlas::Height);
    AppendTexelQuad(x0, y0, x1, y1, AZ, float(ALine.X) * toS, float(ALine.Y) * toT,
                    float(ALine.X + ALine.Width) * toS, float(ALine.Y + ALine.Height) * toT, AColor, AVertices);
}
