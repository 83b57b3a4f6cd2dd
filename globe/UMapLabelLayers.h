#pragma once
// The label layers of the map control without OpenGL: which labels of a
// frame are candidates, where each text goes and whether it still fits among
// the labels already placed, and what is drawn. The control
// (CtrlWorldMapGLLabels.cpp) reads the view from OpenGL, hands it in, and
// draws what comes out: straight texts in the bitmap fonts, curved texts
// from the glyph atlases.
//
// Layers are examined from the last to the first, so that a later layer
// claims its space first; the labels of one layer in array order. Point
// labels sit beside a symbol of the layer's Circles, area labels at an area's
// label point, line labels either as one straight text at the middle of each
// of their lines (Legs) or glyph by glyph along the longest visible piece of
// their lines. Every label shares the frame's TLabelPlacer; a label that does
// not fit is not drawn (with Overlap it is drawn over the labels of other
// layers, though not over those of its own layer, and still blocks the
// labels examined after it; a curved text with Overlap is drawn anyway). A
// point, area or leg label whose text would run off the globe's disc is not
// drawn there.
//
// Client positions are logical pixels, x to the right and y downwards.
#include "globe/CtrlWorldMapLayers.h"
#include "globe/CtrlWorldMapUtils.h"
#include "globe/UMapGlyphs.h"
#include "globe/UMapLabels.h"
#include "globe/UMapTiles.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <span>
#include <vector>

// The view of a frame as the labels project with it: the projection matrix
// (column order, the whole view transform), the client size, the pixels per
// radian, the unit vector towards the viewer, and the offset of the
// viewport's centre from the client area's centre, by which the raster
// positions of the glyph lists lie off the plain projection.
struct TLabelView
{
    std::array<double, 16> Matrix{};
    double Width = 0;
    double Height = 0;
    double Size = 0;            // the larger client side
    double PixelsPerRadian = 0; // half the larger side times the zoom factor
    TVec3 Toward;
    double OffsetX = 0;
    double OffsetY = 0;
    // The globe's outline where the straight texts land: its centre and
    // radius in client pixels (no radius: no outline test).
    double DiscX = 0;
    double DiscY = 0;
    double DiscRadius = 0;
};

// Makes the view of a frame from the projection matrix, the viewport that
// OpenGL draws into (device pixels from the bottom left, as glViewport takes
// it), the device pixels per logical pixel, the client size and the zoom
// factor. False when the pixels per radian are not above 0 or the view
// direction is zero: no label is drawn then.
bool MakeLabelView(std::span<const double> AMatrix, const std::array<int, 4>& AViewport, double ADevicePixelRatio,
                   double AWidth, double AHeight, double AZoomFactor, TLabelView& AView);

// The client position of a point of model space as the plain projection
// gives it (the curved texts, which are drawn in client pixels) and as the
// raster position of the glyph lists lands (the straight texts).
void ProjectLabelPoint(const TLabelView& AView, double X, double Y, double Z, double& SX, double& SY);
void ProjectRasterPoint(const TLabelView& AView, double X, double Y, double Z, double& SX, double& SY);
// Whether a point of model space lies on the side of the globe that faces the viewer.
bool FacesViewer(const TLabelView& AView, double X, double Y, double Z);
// Whether a text's box lies on the globe's disc: a name that runs off the
// limb onto the background would be unreadable there in a pale colour.
bool BoxOnGlobe(const TLabelView& AView, const TLabelBox& ABox);

// Brings a line cache to a layer's Lines: kept while it was built from the
// same array and holds lines; else rebuilt from scratch, its texts dropped
// too. True when it was rebuilt.
bool BuildLineLabelCache(TLineLabelCache& ACache, const QList<TLatLon>& ALines);
// The text of label AIndex in the fonts' 8-bit code page, converted once and
// kept with the cache until the layer's Labels array is replaced.
const QByteArray& LineLabelText(TLineLabelCache& ACache, const QList<TMapLabel>& ALabels, int AIndex);

// The fonts as the labels measure them. Within one layer only that layer's
// font is asked for, so a reference answered for it stays valid while the
// layer is laid out.
class TLabelFonts
{
public:
    virtual ~TLabelFonts() = default;
    // The bitmap font of a map font: its glyph list base and measures.
    virtual const TBitmapFontMetrics& BitmapFont(const TMapFont& AFont) = 0;
    // The glyph atlas of a map font with its index (AIndex), or null when
    // none can be made.
    virtual const TGlyphAtlas* Atlas(const TMapFont& AFont, int& AIndex) = 0;
    // A text with letters outside the code page as one bitmap in the font
    // of the glyph lists from AList, measured as it is drawn
    // (RenderTextBitmap).
    virtual TGlyphBitmap TextBitmap(quint32 AList, const QString& AText) = 0;
};

// One line of straight text: the raster position is set at the anchor (a
// point of model space), moved by MoveX, MoveY client pixels (y down), and
// the text is written there with the glyph lists from FontList.
struct TLabelRasterText
{
    quint32 FontList = 0;
    TColor Color = 0; // drawn opaque
    double AX = 0, AY = 0, AZ = 0;
    double MoveX = 0, MoveY = 0;
    double PenX = 0, PenY = 0; // where the pen starts, in client pixels
    QString Text;
};

// A placed curved text waiting to be drawn: its glyph atlas, colour, 8-bit
// text and, per character, where its baseline starts and its angle.
struct TLineText
{
    int Atlas = -1;
    TColor Color = 0; // drawn opaque
    QByteArray Text;
    std::vector<TLabelGlyph> Glyphs;
};

// What a frame's label layers draw, in drawing order: the straight texts at
// once, the curved texts at the end.
struct TMapLabelDrawing
{
    std::vector<TLabelRasterText> RasterTexts;
    std::vector<TLineText> LineTexts;
    void Clear()
    {
        RasterTexts.clear();
        LineTexts.clear();
    }
};

// Everything of the control that a frame's labels depend on besides the
// layers and their caches.
struct TLabelScene
{
    TLabelView View;
    // The tile view of the frame; without one every label is a candidate.
    bool TileViewValid = false;
    TTileView TileView;
    double ZoomFactor = 1;
    int FontsPPI = 96; // the resolution the fonts were made for
    QList<int> HiddenLineLayers;
    int HiddenAreaLayer = -1;
    QList<int> HiddenCircleLayers;
    // Whether label layer i is drawn now; unassigned: no labels at all.
    std::function<bool(int ALayer)> LayerDrawn;
};

// Lays out the labels of every drawn label layer of a frame into ADrawing
// (emptied first), placing their boxes in APlacer. The caches grow to the
// layer count; a layer's tile cache and line cache are brought to its arrays
// when the frame needs them.
void LayoutMapLabels(const QList<TMapLabelLayer>& ALayers, const TLabelScene& AScene,
                     std::vector<TLineLabelCache>& ALineCaches, std::vector<TLabelTileCache>& ATileCaches,
                     TLabelFonts& AFonts, TLabelPlacer& APlacer, TMapLabelDrawing& ADrawing);

// The pixels by which a curved text's baselines lie off its line besides the
// font's descent: 2 pixels at 96 pixels per inch, scaled and rounded as
// MulDiv rounds.
int LineLabelOffsetPixels(int APpi);

// One textured quad of a curved text's glyph: its four corners in client
// pixels (y down) and texture coordinates, from the top left clockwise on
// the screen. False for a character that draws nothing (a code below 32 or
// an empty cell).
struct TGlyphQuad
{
    std::array<double, 4> X{}, Y{}, S{}, T{};
};
bool GlyphQuadOf(const TGlyphAtlas& AAtlas, unsigned char ACode, const TLabelGlyph& AGlyph, TGlyphQuad& AQuad);
