/*
 * Turns Qt fonts into the pictures and numbers that map text is drawn from, and text into textured
 * quads. One path draws characters without antialiasing on a TInkCanvas, keeps their ink as 1-bit
 * bitmaps, and packs those with MakeBitmapGlyphAtlas; the other, RenderGlyphAtlas, paints an
 * antialiased atlas in cells placed by LayoutGlyphAtlas. For drawing, MakeRasterTransform and
 * RasterPosition take a point to window pixels, and AppendBitmapText walks a pen from there,
 * appending one quad per inked glyph. Bitmap rows and bitmap atlas rows both run bottom-up, while
 * QImage rows run top-down.
 */
#include "globe/UMapGlyphs.h"

#include "foundation/UAnsiCodePage.h"
#include "foundation/URounding.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <mutex>

const std::array<TBuiltInMapFont, 6>& BuiltInMapFonts()
{
    static const std::array<TBuiltInMapFont, 6> fonts{{
        {FontListLucida, "Lucida Console", 14, false},
        {FontListLucida14B, "Lucida Console", 18, true},
        {FontListCallsign, "Lucida Console", 12, false},
        {FontListArial14B, "Arial", 16, true},
        {FontListArial16, "Arial", 16, false},
        {FontListArial16B, "Arial", 16, true},
    }};
    return fonts;
}

// A size of 14 at 144 dots per inch becomes 21; the floor of 1 keeps a tiny or zero resolution
// from giving an empty font.
int ScaledFontPixels(int APixels96, int APpi)
{
    return std::max(1, MulDiv(APixels96, APpi, 96));
}

// Finds the list base of a font: the fixed fonts first, then the extra ones by position. ANewIndex
// stays -1 unless the font is new and there is room; it is then the index just past AExtraFonts,
// so a caller that appends the font there gets the same base on the next search.
quint32 MapFontListBase(const TMapFont& AFont, const std::vector<TMapFont>& AExtraFonts, int& ANewIndex)
{
    ANewIndex = -1;
    if (AFont.Face.isEmpty() || AFont == DefaultMapFont)
        return FontListLucida;
    if (AFont == LucidaBoldMapFont)
        return FontListLucida14B;
    if (AFont == CallsignMapFont)
        return FontListCallsign;
    if (AFont == ArialMapFont)
        return FontListArial16;
    if (AFont == ArialBoldMapFont)
        return FontListArial16B;
    for (size_t i = 0; i < AExtraFonts.size(); ++i)
        if (AExtraFonts[i] == AFont)
            return LayerFontList(int(i));
    if (AExtraFonts.size() < size_t(MaxLayerFonts)) {
        ANewIndex = int(AExtraFonts.size());
        return LayerFontList(ANewIndex);
    }
    // With all the extra slots taken, a further font falls back to the default list and ANewIndex
    // stays -1.
    return FontListLucida;
}

void InstallMapFontSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Qt turns to a substitute only when the face itself is missing.
        QFont::insertSubstitution(QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"));
    });
}

QFont MakeMapQFont(const QString& AFace, int APixelHeight, bool ABold, bool AItalic, bool AAntialias)
{
    InstallMapFontSubstitutions();
    QFont font(AFace.isEmpty() ? DefaultMapFont.Face : AFace);
    // Qt does not accept a pixel size of zero or less, so the height is held to at least 1.
    font.setPixelSize(std::clamp(APixelHeight, 1, 4096));
    font.setWeight(ABold ? QFont::Bold : QFont::Normal);
    font.setItalic(AItalic);
    // Characters are placed one by one from their own advances; kerning would make the width of a
    // whole text differ from their sum.
    font.setKerning(false);
    font.setStyleStrategy(AAntialias ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

QFont MakeMapQFont(const TMapFont& AFont, double APpi, bool AAntialias)
{
    return MakeMapQFont(AFont.Face, MapFontPixelHeight(AFont, APpi), AFont.Bold, AFont.Italic, AAntialias);
}

// Tests the Unicode character a code maps to, not the code itself: a code from 128 to 159 that the
// code page maps to a printable character is not a control code.
bool IsAnsiControlCode(int ACode)
{
    const char16_t u = AnsiToUnicode(static_cast<unsigned char>(ACode));
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

namespace {

QString AnsiCharText(int ACode)
{
    return QString(QChar(AnsiToUnicode(static_cast<unsigned char>(ACode))));
}

// Measuring and drawing both have to use this copy, because the style strategy can change a font's
// metrics.
QFont WithoutAntialiasing(const QFont& AFont)
{
    QFont font(AFont);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

namespace {

// Texts of one font drawn without antialiasing onto a canvas with room for
// AAdvance pixels of pen travel, each taken as the bitmap of its ink.
class TInkCanvas
{
public:
    TInkCanvas(const QFont& AFont, int AAdvance) : FFont(WithoutAntialiasing(AFont)), FMetrics(FFont)
    {
        // Room on every side for glyphs that reach beyond their advance
        // (italics, accents above the ascent).
        const int pad = std::max(FFont.pixelSize(), 1) + 4;
        // A 14 pixel font gets a pad of 18, so the pen starts at column 18 and the baseline lies
        // 18 rows below the canvas top plus the ascent.
        FOriginX = pad;
        FBaseline = pad + FMetrics.ascent();
        FCanvas = QImage(std::max(AAdvance, 1) + 2 * pad, FMetrics.ascent() + FMetrics.descent() + 2 * pad,
                         QImage::Format_RGB32);
    }

    const QFontMetrics& Metrics() const { return FMetrics; }
    // QImage is null when its size is invalid or its memory cannot be had; callers test this
    // before Draw, which reads scan lines.
    bool Valid() const { return !FCanvas.isNull(); }

    // Draws one text and cuts out the box around its ink. The canvas is reused from call to call,
    // so it is blackened first. A text without ink still returns its advance, which is how a space
    // moves the pen.
    TGlyphBitmap Draw(const QString& AText)
    {
        TGlyphBitmap g;
        g.Advance = FMetrics.horizontalAdvance(AText);
        const int width = FCanvas.width(), height = FCanvas.height();
        FCanvas.fill(Qt::black);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&FCanvas);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setFont(FFont);
            painter.setPen(Qt::white);
            painter.drawText(QPoint(FOriginX, FBaseline), AText);
        }
        // The bounds start inside out, so the first ink pixel sets all four, and maxX still at -1
        // means there was none.
        int minX = width, maxX = -1, minY = height, maxY = -1;
        for (int y = 0; y < height; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(FCanvas.constScanLine(y));
            for (int x = 0; x < width; ++x)
                if (qGreen(row[x]) > 127) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        }
        if (maxX < 0)
            return g;
        g.Width = maxX - minX + 1;
        g.Height = maxY - minY + 1;
        // With the origin at 18 and ink in columns 19 to 24, Width is 6, XOrig -1, InkLeft 1 and
        // InkRight 7, the column after the last one inked.
        g.XOrig = FOriginX - minX;
        // Picture row baseline - 1 is the lowest row above the baseline; it
        // lands on the raster position's row.
        g.YOrig = maxY - FBaseline + 1;
        g.InkLeft = minX - FOriginX;
        g.InkRight = maxX + 1 - FOriginX;
        // Rows are padded to whole bytes with the leftmost pixel in the top bit: a glyph 9 wide
        // takes 2 bytes per row, and its column 8 is bit 0x80 of the second.
        const int stride = (g.Width + 7) / 8;
        g.Bits = QByteArray(stride * g.Height, '\0');
        for (int r = 0; r < g.Height; ++r) {
            // Bitmap rows run bottom-up.
            const QRgb* src = reinterpret_cast<const QRgb*>(FCanvas.constScanLine(maxY - r));
            char* dst = g.Bits.data() + r * stride;
            for (int c = 0; c < g.Width; ++c)
                if (qGreen(src[minX + c]) > 127)
                    dst[c / 8] = char(uchar(dst[c / 8]) | (0x80u >> (c % 8)));
        }
        return g;
    }

private:
    // FMetrics is constructed from FFont, so FFont has to stay declared before it.
    QFont FFont;
    QFontMetrics FMetrics;
    QImage FCanvas;
    int FOriginX = 0;
    int FBaseline = 0;
};

} // namespace

std::vector<TGlyphBitmap> RenderGlyphBitmaps(const QFont& AFont)
{
    // The result has 256 entries even when the canvas fails; control codes keep a default entry
    // and are not drawn.
    std::vector<TGlyphBitmap> glyphs(256);
    TInkCanvas canvas(AFont, QFontMetrics(WithoutAntialiasing(AFont)).maxWidth());
    if (!canvas.Valid())
        return glyphs;
    for (int code = 0; code < 256; ++code)
        if (!IsAnsiControlCode(code))
            glyphs[size_t(code)] = canvas.Draw(AnsiCharText(code));
    return glyphs;
}

TGlyphBitmap RenderTextBitmap(const QFont& AFont, const QString& AText)
{
    TInkCanvas canvas(AFont, QFontMetrics(WithoutAntialiasing(AFont)).horizontalAdvance(AText));
    return canvas.Valid() ? canvas.Draw(AText) : TGlyphBitmap();
}

TBitmapFontMetrics MakeBitmapFontMetrics(const QFont& AFont, quint32 AList)
{
    TBitmapFontMetrics m;
    m.List = AList;
    const QFont font = WithoutAntialiasing(AFont);
    const QFontMetrics fm(font);
    m.Ascent = fm.ascent();
    m.Descent = fm.descent();
    const std::vector<TGlyphBitmap> glyphs = RenderGlyphBitmaps(font);
    for (int code = 0; code < 256; ++code) {
        const TGlyphBitmap& g = glyphs[size_t(code)];
        m.Widths[size_t(code)] = g.Advance;
        if (g.HasInk()) {
            m.InkLeft[size_t(code)] = qint16(std::clamp(g.InkLeft, -32768, 32767));
            m.InkRight[size_t(code)] = qint16(std::clamp(g.InkRight, -32768, 32767));
        } else {
            // Left greater than right marks a code without ink, which a real ink range cannot be,
            // since its right end is exclusive.
            m.InkLeft[size_t(code)] = 1;
            m.InkRight[size_t(code)] = 0;
        }
    }
    return m;
}

// Places the cells of codes 32 to 255 in rows, each box with 4 extra texels both ways, and picks
// the power-of-two height that holds them. With text height 14 and boxes 8 wide, cells are 12 by
// 18, 42 fit in a row of 512, and 6 rows need 108, so the height is 128. On failure the cells have
// already been overwritten, but Width and Height have not.
bool LayoutGlyphAtlas(const std::array<int, 256>& ABoxWidths, int ATextHeight, TGlyphAtlas& AAtlas)
{
    const int textHeight = std::max(ATextHeight, 1);
    const int width = textHeight <= 28 ? 512 : textHeight <= 64 ? 1024 : 2048;
    const int cellHeight = textHeight + 4;
    int x = 0, y = 0;
    for (int code = 0; code < 32; ++code)
        AAtlas.Cell[size_t(code)] = QRect();
    for (int code = 32; code < 256; ++code) {
        const int cellWidth = std::max(ABoxWidths[size_t(code)], 1) + 4;
        // The test on x keeps a cell at the start of a row from wrapping again and leaving an
        // empty row.
        if (x > 0 && x + cellWidth > width) {
            x = 0;
            y += cellHeight;
        }
        AAtlas.Cell[size_t(code)] = QRect(x, y, cellWidth, cellHeight);
        x += cellWidth;
    }
    const int needed = y + cellHeight;
    int height = 64;
    while (height < needed) {
        height *= 2;
        if (height > MaxGlyphAtlasHeight)
            return false;
    }
    AAtlas.Width = width;
    AAtlas.Height = height;
    return true;
}

// Measures the font, lays out the cells, paints the characters and returns their coverage.
// Measuring comes first because the layout needs the box widths and the painting needs Left and
// Top. A null image means that the layout or an allocation failed; AAtlas has been changed by
// then.
QImage RenderGlyphAtlas(TGlyphAtlas& AAtlas, double APpi)
{
    const QFont font = MakeMapQFont(AAtlas.Font, APpi, true);
    const QFontMetrics fm(font);
    const QFontMetricsF fmf(font);
    AAtlas.Ascent = fm.ascent();
    AAtlas.Descent = fm.descent();
    AAtlas.Top = AAtlas.Ascent + 2;

    std::array<int, 256> boxWidths{};
    for (int code = 0; code < 256; ++code) {
        const size_t c = size_t(code);
        AAtlas.Advance[c] = 0;
        AAtlas.Left[c] = 0;
        if (code < 32)
            continue;
        if (IsAnsiControlCode(code)) {
            // A control code still gets a small cell, which stays black, and its zero advance
            // leaves the pen where it was.
            AAtlas.Left[c] = -2;
            boxWidths[c] = 1;
            continue;
        }
        // The ink runs from the left bearing to the advance less the right
        // bearing; the cell takes it in whole pixels.
        const QChar ch(AnsiToUnicode(static_cast<unsigned char>(code)));
        const double advance = fmf.horizontalAdvance(ch);
        const int a = int(std::floor(fmf.leftBearing(ch)));
        const int right = int(std::ceil(advance - fmf.rightBearing(ch)));
        const int b = right - a;
        AAtlas.Advance[c] = advance;
        // The 2 taken off leave a border before the ink. With left bearing -1, advance 8 and right
        // bearing 1, the ink runs from -1 to 7: the box is 8 and Left is -3.
        AAtlas.Left[c] = a - 2;
        boxWidths[c] = b < 2 ? 1 : b;
    }
    if (!LayoutGlyphAtlas(boxWidths, AAtlas.Ascent + AAtlas.Descent, AAtlas))
        return QImage();

    QImage picture(AAtlas.Width, AAtlas.Height, QImage::Format_RGB32);
    if (picture.isNull())
        return QImage();
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        for (int code = 32; code < 256; ++code) {
            if (IsAnsiControlCode(code))
                continue;
            const QRect& cell = AAtlas.Cell[size_t(code)];
            // Subtracting Left puts the pen where the ink starts 2 texels into the cell; for a
            // Left of -3 the pen is at column 3.
            painter.drawText(QPointF(cell.left() - AAtlas.Left[size_t(code)], cell.top() + AAtlas.Top),
                             AnsiCharText(code));
        }
    }
    QImage alpha(AAtlas.Width, AAtlas.Height, QImage::Format_Alpha8);
    if (alpha.isNull())
        return QImage();
    for (int y = 0; y < AAtlas.Height; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* dst = alpha.scanLine(y);
        // White drawn on black makes each colour channel equal to the coverage, so one channel
        // serves as alpha.
        for (int x = 0; x < AAtlas.Width; ++x)
            dst[x] = uchar(qGreen(src[x]));
    }
    return alpha;
}

// ---------------------------------------------------------------------------
// Bitmap texts in one draw call

bool MakeBitmapGlyphAtlas(const std::vector<TGlyphBitmap>& AGlyphs, int AMaxSize, TBitmapGlyphAtlas& AAtlas)
{
    // Built in a local atlas, so AAtlas keeps its former content when the glyphs do not fit.
    TBitmapGlyphAtlas atlas;
    const size_t count = std::min(AGlyphs.size(), size_t(GlyphListCount));
    int widest = 0;
    for (size_t c = 0; c < count; ++c)
        if (AGlyphs[c].HasInk())
            widest = std::max(widest, AGlyphs[c].Width);
    // Doubling stops at the first width that holds the widest glyph and its gap, or that passes
    // AMaxSize: a widest glyph of 300 gives 512.
    int width = 256;
    while (width < widest + 1 && width <= AMaxSize)
        width *= 2;
    if (width > AMaxSize)
        return false;
    // Rows from the bottom of the texture; a texel between cells.
    int x = 0, y = 0, rowHeight = 0;
    for (size_t c = 0; c < count; ++c) {
        const TGlyphBitmap& g = AGlyphs[c];
        TBitmapGlyphCell& cell = atlas.Cells[c];
        // The advance is stored before the ink test, because a blank glyph has to move the pen
        // too.
        cell.Advance = float(g.Advance);
        if (!g.HasInk())
            continue;
        if (x + g.Width > width) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        cell.X = x;
        cell.Y = y;
        cell.Width = g.Width;
        cell.Height = g.Height;
        cell.XOrig = g.XOrig;
        cell.YOrig = g.YOrig;
        x += g.Width + 1;
        rowHeight = std::max(rowHeight, g.Height);
    }
    // Without any ink the height stays 1, so the atlas still has texels, as TBitmapLineAtlas::Line
    // requires.
    int height = 1;
    while (height < y + rowHeight && height <= AMaxSize)
        height *= 2;
    if (height > AMaxSize)
        return false;
    atlas.Width = width;
    atlas.Height = height;
    atlas.Alpha.assign(size_t(width) * size_t(height), 0);
    for (size_t c = 0; c < count; ++c) {
        const TGlyphBitmap& g = AGlyphs[c];
        const TBitmapGlyphCell& cell = atlas.Cells[c];
        if (cell.Width == 0)
            continue;
        const int stride = (g.Width + 7) / 8;
        for (int r = 0; r < g.Height; ++r) {
            const uchar* bits = reinterpret_cast<const uchar*>(g.Bits.constData()) + r * stride;
            unsigned char* texels = atlas.Alpha.data() + size_t(cell.Y + r) * size_t(width) + size_t(cell.X);
            for (int col = 0; col < g.Width; ++col)
                if (bits[col / 8] & (0x80u >> (col % 8)))
                    texels[col] = 255;
        }
    }
    AAtlas = std::move(atlas);
    return true;
}

// Multiplies projection by modelview in OpenGL's column order, where element (row, col) is at col
// * 4 + row, so a point meets the modelview first. If either span has fewer than 16 values, the
// product is skipped and Matrix keeps its initial value.
TRasterTransform MakeRasterTransform(std::span<const double> AModelview, std::span<const double> AProjection,
                                     const std::array<int, 4>& AViewport)
{
    TRasterTransform t;
    if (AModelview.size() >= 16 && AProjection.size() >= 16)
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                double sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += AProjection[size_t(k * 4 + row)] * AModelview[size_t(col * 4 + k)];
                t.Matrix[size_t(col * 4 + row)] = sum;
            }
    t.Viewport = AViewport;
    return t;
}

bool RasterPosition(const TRasterTransform& ATransform, double X, double Y, double Z, std::array<float, 3>& APos)
{
    const std::array<double, 16>& m = ATransform.Matrix;
    const double cx = m[0] * X + m[4] * Y + m[8] * Z + m[12];
    const double cy = m[1] * X + m[5] * Y + m[9] * Z + m[13];
    const double cz = m[2] * X + m[6] * Y + m[10] * Z + m[14];
    const double cw = m[3] * X + m[7] * Y + m[11] * Z + m[15];
    // A point outside the clip volume has no raster position, and APos is left as it was. The
    // negated test on cw also catches NaN and comes before the divisions.
    if (!(cw > 0) || cx < -cw || cx > cw || cy < -cw || cy > cw || cz < -cw || cz > cw)
        return false;
    const std::array<int, 4>& v = ATransform.Viewport;
    // In a viewport 800 wide starting at 0, cx / cw of 0.5 lands at 1.5 * 800 / 2 = 600. Depth
    // goes from -1..1 to 0..1.
    APos[0] = float(v[0] + (cx / cw + 1) * v[2] / 2);
    APos[1] = float(v[1] + (cy / cw + 1) * v[3] / 2);
    APos[2] = float((cz / cw + 1) / 2);
    return true;
}

std::array<float, 4> BitmapTextColor(TColor AColor, double AAlpha)
{
    // Red is in the lowest byte of a TColor: 0x0000FF becomes 1, 0, 0.
    return {float((AColor & 0xFF) / 255.0), float(((AColor >> 8) & 0xFF) / 255.0),
            float(((AColor >> 16) & 0xFF) / 255.0), float(AAlpha)};
}

void AppendTexelQuad(float X0, float Y0, float X1, float Y1, float AZ, float S0, float T0, float S1, float T1,
                     const std::array<float, 4>& AColor, std::vector<TGlyphVertex>& AVertices)
{
    const auto [r, g, b, a] = AColor;
    // Corners go counter-clockwise from the lower left, four per quad, and T0 belongs to the
    // bottom edge.
    AVertices.push_back({X0, Y0, AZ, S0, T0, r, g, b, a});
    AVertices.push_back({X1, Y0, AZ, S1, T0, r, g, b, a});
    AVertices.push_back({X1, Y1, AZ, S1, T1, r, g, b, a});
    AVertices.push_back({X0, Y1, AZ, S0, T1, r, g, b, a});
}

// Moves APen past the text, so a further call with the same pen continues the line; an atlas
// without a size leaves the pen alone.
void AppendBitmapText(const TBitmapGlyphAtlas& AAtlas, QByteArrayView AText, std::array<float, 2>& APen, float AZ,
                      const std::array<float, 4>& AColor, std::vector<TGlyphVertex>& AVertices)
{
    if (AAtlas.Width <= 0 || AAtlas.Height <= 0)
        return;
    // In single precision, as the raster position is kept.
    const float toS = 1.0f / float(AAtlas.Width), toT = 1.0f / float(AAtlas.Height);
    for (const char ch : AText) {
        const unsigned char code = static_cast<unsigned char>(ch);
        if (code == 255)
            continue;
        const TBitmapGlyphCell& c = AAtlas.Cells[code];
        if (c.Width > 0) {
            // The epsilon absorbs rounding in the summed pen: 9.99998 lands on pixel 10 instead of
            // 9.
            const float x0 = std::floor(APen[0] + BitmapPenEpsilon - float(c.XOrig));
            const float y0 = std::floor(APen[1] + BitmapPenEpsilon - float(c.YOrig));
            const float x1 = x0 + float(c.Width), y1 = y0 + float(c.Height);
            AppendTexelQuad(x0, y0, x1, y1, AZ, float(c.X) * toS, float(c.Y) * toT, float(c.X + c.Width) * toS,
                            float(c.Y + c.Height) * toT, AColor, AVertices);
        }
        // Outside the ink test, so that spaces also advance the pen.
        APen[0] += c.Advance;
    }
}
