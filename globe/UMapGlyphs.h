#pragma once
// The map control's text: which block of glyph display lists a map font uses,
// the glyph bitmaps that go into those lists, the metrics of a font as the
// label code measures it, and the antialiased glyph atlases of smooth labels.
//
// Every glyph block holds one display list per character code 0..254 of the
// ANSI code page (Windows-1252): list base + code draws the glyph at the
// raster position and moves the position on by the glyph's advance. The six
// built-in fonts have fixed bases; up to MaxLayerFonts further fonts get the
// bases 67000 + 300 * i in the order they are first asked for.
//
// The glyphs are drawn by Qt (QPainter into pictures) and compiled by the
// control with glBitmap, and packed into one texture per font for texts
// drawn in batches; the metrics come from QFontMetrics and from the ink
// of the drawn glyphs. Faces that the system lacks are substituted as the
// program's fonts are everywhere (InstallMapFontSubstitutions). Everything
// here needs a QGuiApplication but no OpenGL.
#include "foundation/UColor.h"
#include "mapdata/UMapFonts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <span>
#include <vector>

// Glyph list bases of the built-in fonts and of the extra ("layer") fonts.
inline constexpr quint32 FontListLucida = 64700;      // "Lucida Console" 14 px
inline constexpr quint32 FontListLucida14B = 65000;   // "Lucida Console" 18 px bold
inline constexpr quint32 FontListArial14B = 65300;    // "Arial" 16 px bold
inline constexpr quint32 FontListArial16 = 65600;     // "Arial" 16 px
inline constexpr quint32 FontListArial16B = 65900;    // "Arial" 16 px bold
inline constexpr quint32 FontListCallsign = 66200;    // "Lucida Console" 12 px
inline constexpr quint32 FirstLayerFontList = 67000;
inline constexpr quint32 LayerFontListStep = 300;
inline constexpr int MaxLayerFonts = 100;
// Codes 0..254 have glyph lists; 255 has none and draws nothing.
inline constexpr int GlyphListCount = 255;

// A built-in font: its list base, face, pixel height at 96 pixels per inch
// and weight.
struct TBuiltInMapFont
{
    quint32 List;
    const char* Face;
    int Pixels;
    bool Bold;
};
// In the order the control makes them: 64700, 65000, 66200, 65300, 65600,
// 65900.
const std::array<TBuiltInMapFont, 6>& BuiltInMapFonts();

// Pixels of a 96-PPI size at APpi, rounded to the nearest (halves away from
// zero), at least 1.
int ScaledFontPixels(int APixels96, int APpi);

// The glyph list base of AFont.
// - A font with an empty face, or equal to DefaultMapFont: 64700; the four
//   other built-in map fonts their own bases.
// - Else the base of the extra font equal to it (AExtraFonts[i]: 67000 + 300 i).
// - Else, while fewer than MaxLayerFonts extra fonts exist, the base of the
//   next one, with ANewIndex := that index: the caller appends AFont there.
// - Else 64700.
// ANewIndex is -1 unless a new extra font is called for.
quint32 MapFontListBase(const TMapFont& AFont, const std::vector<TMapFont>& AExtraFonts, int& ANewIndex);
inline quint32 LayerFontList(int AIndex)
{
    return FirstLayerFontList + LayerFontListStep * quint32(AIndex);
}

// Lets "Lucida Console", "Arial" and "Segoe UI" fall back to DejaVu Sans
// Mono, Liberation Sans and DejaVu Sans where the system lacks them. Once per
// process; later calls do nothing.
void InstallMapFontSubstitutions();

// A font of AFace APixelHeight pixels high (the character height, as Windows'
// negative heights), weight 700 or 400; antialiased or not. An empty face is
// the default map font's.
QFont MakeMapQFont(const QString& AFace, int APixelHeight, bool ABold, bool AItalic, bool AAntialias);
// The font of a TMapFont at APpi: MapFontPixelHeight pixels high.
QFont MakeMapQFont(const TMapFont& AFont, double APpi, bool AAntialias);

// One glyph as glBitmap takes it: Width x Height pixels, rows bottom-up,
// (Width + 7) div 8 bytes each, most significant bit first, no padding; the
// bitmap's lower left corner lies XOrig, YOrig pixels left of and below the
// pen position on the baseline; Advance moves the pen. A glyph without ink
// has an empty bitmap.
struct TGlyphBitmap
{
    int Width = 0;
    int Height = 0;
    int XOrig = 0;
    int YOrig = 0;
    int Advance = 0;
    QByteArray Bits;
    // The horizontal extent of the ink relative to the pen position: columns
    // InkLeft up to, not including, InkRight (both 0 without ink).
    int InkLeft = 0;
    int InkRight = 0;
    bool HasInk() const { return Width > 0 && Height > 0; }
};

// Whether a code of the ANSI code page is a control character: such codes
// (0..31, 127 and the C1 controls the code page leaves undefined) have an
// empty glyph that does not move the pen.
bool IsAnsiControlCode(int ACode);

// The glyphs of the codes 0..255 of the ANSI code page in AFont, drawn
// without antialiasing (whatever the font's own strategy).
std::vector<TGlyphBitmap> RenderGlyphBitmaps(const QFont& AFont);

// A whole text drawn as one glyph in the same way: for names in letters the
// code page lacks, which have no glyph lists. Its bitmap is the text's ink,
// its advance the text's; empty when the text has no ink.
TGlyphBitmap RenderTextBitmap(const QFont& AFont, const QString& AText);

// ---------------------------------------------------------------------------
// Bitmap texts in one draw call
//
// glBitmap costs a draw of its own per glyph. The same pixels come from one
// textured quad per glyph, all of a frame's texts in one vertex array: every
// glyph's bitmap in one alpha texture per font (0 or 255, read with nearest
// filtering), each quad covering whole pixels where glBitmap would set them.

// Where one glyph's bitmap lies in the texture (texels, rows bottom-up as the
// bitmap's), its origin and its advance as glBitmap takes them.
struct TBitmapGlyphCell
{
    int X = 0;
    int Y = 0;
    int Width = 0; // 0 for a glyph without ink
    int Height = 0;
    int XOrig = 0;
    int YOrig = 0;
    float Advance = 0;
};

// The glyphs of one bitmap font in one texture: Alpha holds Width x Height
// texels, the texture's first row (t = 0) first, which is every bitmap's
// lowest row. Code 255 has no glyph.
struct TBitmapGlyphAtlas
{
    int Width = 0;
    int Height = 0;
    std::array<TBitmapGlyphCell, 256> Cells{};
    std::vector<unsigned char> Alpha;
};

// Packs the glyphs of RenderGlyphBitmaps in rows, a texel apart, into a
// texture AMaxSize texels wide and high at most (sides powers of two, 256
// wide unless a glyph needs more). False when they do not fit.
bool MakeBitmapGlyphAtlas(const std::vector<TGlyphBitmap>& AGlyphs, int AMaxSize, TBitmapGlyphAtlas& AAtlas);

// The window position of a point as glRasterPos computes it from the
// modelview and projection matrices (column order) and the viewport: x and y
// in device pixels from the lower left corner, the depth as 0..1 of the depth
// range. False outside the clip volume, where the raster position is invalid
// and glBitmap draws nothing.
struct TRasterTransform
{
    std::array<double, 16> Matrix{}; // projection times modelview
    std::array<int, 4> Viewport{};
};
TRasterTransform MakeRasterTransform(std::span<const double> AModelview, std::span<const double> AProjection,
                                     const std::array<int, 4>& AViewport);
bool RasterPosition(const TRasterTransform& ATransform, double X, double Y, double Z, std::array<float, 3>& APos);

// One corner of a glyph quad: window position (whole device pixels, the
// depth in 0..1 of the depth range), texture coordinates and colour.
struct TGlyphVertex
{
    float X, Y, Z;
    float S, T;
    float R, G, B, A;
};

// What a pen position gains before it is rounded down to its pixel, so that
// a pen a rounding error short of a pixel's edge lands on that pixel.
inline constexpr float BitmapPenEpsilon = 0.0001f;

// Appends one quad over window pixels X0..X1, Y0..Y1 taking the texels
// S0..S1, T0..T1 (texture coordinates), corners counter-clockwise from the
// lower left.
void AppendTexelQuad(float X0, float Y0, float X1, float Y1, float AZ, float S0, float T0, float S1, float T1,
                     const std::array<float, 4>& AColor, std::vector<TGlyphVertex>& AVertices);

// A colour (0x00BBGGRR) with an alpha as glColor4d takes them: each channel
// a 255th, in single precision.
std::array<float, 4> BitmapTextColor(TColor AColor, double AAlpha);

// Appends the quads (four corners each, counter-clockwise from the lower
// left) of the glyphs of AText (8-bit codes) as glBitmap draws them from the
// raster position APen on: each glyph's lower left corner at the pen less
// its origin, rounded down after a ten-thousandth of a pixel is added (as
// Mesa rounds), and the pen moved on by its advance in single precision.
// Code 255 is skipped as the glyph lists have none. APen receives the pen
// after the text; AZ is the depth in 0..1 of the depth range.
void AppendBitmapText(const TBitmapGlyphAtlas& AAtlas, QByteArrayView AText, std::array<float, 2>& APen, float AZ,
                      const std::array<float, 4>& AColor, std::vector<TGlyphVertex>& AVertices);

// The measures of a font that the label code lays text out with (pixels).
struct TBitmapFontMetrics
{
    quint32 List = 0; // glyph list base
    int Ascent = 0;
    int Descent = 0;
    std::array<int, 256> Widths{};     // advance of each code
    std::array<qint16, 256> InkLeft{}; // ink extent relative to the pen;
    std::array<qint16, 256> InkRight{}; // 1 and 0 for a glyph without ink
};
TBitmapFontMetrics MakeBitmapFontMetrics(const QFont& AFont, quint32 AList);

// A texture of the glyphs of one map font, antialiased, for smooth labels.
// Cell[c] is the cell of code c in the texture (empty for codes below 32);
// the glyph is drawn into it with its pen at (Cell.left - Left, Cell.top +
// Top) on the baseline, so a text's pen moves by Advance[c] per character
// and each cell is placed Left[c] pixels from the pen. The texture's first
// row is the picture's top row.
struct TGlyphAtlas
{
    TMapFont Font;
    quint32 Texture = 0; // GL texture name, 0 before it is loaded
    int Width = 0;
    int Height = 0;
    int Ascent = 0;
    int Descent = 0;
    int Top = 0; // Ascent + 2: the baseline inside a cell
    std::array<double, 256> Advance{};
    std::array<QRect, 256> Cell{};
    std::array<int, 256> Left{};
};

// The cells of an atlas for the box widths of the codes 32..255 and the text
// height (ascent + descent): each cell box width + 4 by text height + 4,
// packed in rows from the top left of a picture 512 pixels wide (a text
// height up to 28), 1024 (up to 64) or 2048, a cell that would cross the
// right edge starting a new row; the height is 64, doubled until the rows
// fit. False when the picture would exceed MaxGlyphAtlasHeight.
inline constexpr int MaxGlyphAtlasHeight = 8192;
bool LayoutGlyphAtlas(const std::array<int, 256>& ABoxWidths, int ATextHeight, TGlyphAtlas& AAtlas);

// Measures and draws an atlas of AAtlas.Font at APpi: fills every field but
// Texture and returns the alpha picture (Format_Alpha8, AAtlas.Width by
// AAtlas.Height; white glyphs on black, taken by their green). A null picture
// when it cannot be made.
QImage RenderGlyphAtlas(TGlyphAtlas& AAtlas, double APpi);
