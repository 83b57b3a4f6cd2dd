#pragma once
// What the map control draws of its line and area layers, worked out without
// OpenGL: the widths of a line layer and of each of its lines, how the
// segments and round joins of a line tile are batched by width, the ribbons
// of lines with a width on the ground, which parts of an area layer are drawn
// and when their display lists are stale, the edges and corners of area
// outlines, and the user fills that are drawn. The control
// (CtrlWorldMapGLLines.cpp) turns these into GL calls and display lists.
#include "foundation/MapTypes.h"
#include "globe/CtrlWorldMapLayers.h"
#include "mapdata/UCountries.h"

#include <QList>
#include <span>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------
// Line layers

// The width a line layer reaches: its Width, raised to the largest entry of
// its Widths.
float LayerReachWidth(const TMapLineLayer& ALayer);

// The width of the line that segment end (or point) AIndex belongs to: the
// Widths entry of its line number in ALineOf, else Width (also when ALineOf
// has no entry for the point).
float SegmentLineWidth(const TMapLineLayer& ALayer, const std::vector<int>& ALineOf, int AIndex);

// A run of segments of a tile list drawn with one line width. SetWidth tells
// whether the run sets its width (Widths given); otherwise the width set
// before the list is called holds.
struct TLineBatch
{
    float Width = 0;
    bool SetWidth = false;
    std::vector<int> Segments; // segment end indices
};

// The GL_LINES batches of the tile whose segment end indices are AItems:
// without Widths one batch of all; with Widths a new batch wherever a line's
// width differs from the width of the batch before.
std::vector<TLineBatch> LineTileBatches(const TMapLineLayer& ALayer, const std::vector<int>& ALineOf,
                                        const std::vector<int>& AItems);

// A run of round joins of one point size. SetSize tells whether the run sets
// its point size (Widths given); otherwise the size that the joins were begun
// with holds.
struct TJoinBatch
{
    float Size = 0;
    bool SetSize = false;
    std::vector<int> Points; // point indices
};

// The round joins of a tile: each segment end of AItems that is a corner of
// its line (IsCornerPoint) and whose line is a wide line (IsWideLine), in
// batches by point size as the line batches are.
std::vector<TJoinBatch> LineTileJoins(std::span<const TLatLon> APoints, const TMapLineLayer& ALayer,
                                      const std::vector<int>& ALineOf, const std::vector<int>& AItems);

// Ribbons of lines with a width on the ground, at APixelsPerRadian. The reach
// in pixels of the widest ribbon: the largest of Width, every entry of
// Widths and every ground width in pixels.
double GroundReachPixels(const TMapLineLayer& ALayer, double APixelsPerRadian);
// The half width in radians of the ribbon of segment end AIndex: half the
// larger of its line's pixel width and its ground width (0 for a line
// without one), both as angles. A ribbon is never narrower than its line's
// pixel width.
double RibbonHalfWidth(const TMapLineLayer& ALayer, const std::vector<int>& ALineOf, int AIndex,
                       double APixelsPerRadian);

// ---------------------------------------------------------------------------
// Area layers

// Whether the parts of area layer AIndex are drawn: the fills (Areas,
// Filled, not the hidden layer and the drawn callback for apFills), the
// outlines (Areas, Outlined, OutlineWidth above 0, not the hidden layer and
// the callback for apOutlines) and the user fills (UserFills not empty,
// Areas, not the hidden layer and the callback for apFills, whatever Filled
// says). Without a callback nothing is drawn.
bool AreaFillDrawn(const TMapAreaLayer& ALayer, int AIndex, int AHiddenAreaLayer,
                   const TAreaPartDrawnFunc& ADrawn);
bool AreaOutlineDrawn(const TMapAreaLayer& ALayer, int AIndex, int AHiddenAreaLayer,
                      const TAreaPartDrawnFunc& ADrawn);
bool UserFillsDrawn(const TMapAreaLayer& ALayer, int AIndex, int AHiddenAreaLayer,
                    const TAreaPartDrawnFunc& ADrawn);

// Whether two colour arrays hold the same colours (by content).
bool SameColors(const QList<TColor>& A, const QList<TColor>& B);

// Whether the fill list of a layer must be built again: there is none, or
// it was built with another Serial or other FillColors.
bool AreaFillStale(quint32 AList, int ASerial, const QList<TColor>& AColors, const TMapAreaLayer& ALayer);
// Whether the outline list must be built again: there is none, or it was
// built with another Serial or with joins where none are wanted now (or the
// other way round).
bool AreaOutlineStale(quint32 AList, int ASerial, bool AJoins, const TMapAreaLayer& ALayer);

// The fill colour that area AArea of a layer gets inside the fill list:
// True with its entry of FillColors when that array is exactly as long as
// the areas (ACustom), False for NoFillColor (not filled). Without per-area
// colours every area is filled in the colour set before the list is called.
bool AreaListColor(const TMapAreaLayer& ALayer, int AArea, int AAreaCount, bool& ACustom, TColor& AColor);

// A ring point in degrees.
TLatLon CountryPointLatLon(const TCountryPoint& APoint);

// Calls AEmit(P, Q) for every edge of a ring, from point k to point (k + 1)
// modulo the ring's length, leaving out edges whose two points are equal.
template <class F> void ForEachRingEdge(const TCountryRing& ARing, F&& AEmit)
{
    const size_t n = ARing.size();
    for (size_t k = 0; k < n; ++k) {
        const TCountryPoint& p = ARing[k];
        const TCountryPoint& q = ARing[(k + 1) % n];
        if (!(p == q))
            AEmit(p, q);
    }
}

// The vertices of a ring that get round joins: after dropping repeated
// neighbours and a last point equal to the first, each vertex that bends
// (IsBendAt) with its previous and next vertex taken cyclically. Rings of
// fewer than two points get none.
std::vector<TCountryPoint> RingJoinPoints(const TCountryRing& ARing);

// The outlines of an area layer are cut into tiles of AreaOutlineTileDeg
// degrees (24 columns from longitude -180 eastwards, 12 rows from the south
// pole), so that a view is handed only the tiles it can show. An edge or a
// join point belongs to the tile of its first point; longitudes outside
// -180..180 are taken round the globe, the poles and the 180th meridian go
// to the last row and to the first column.
inline constexpr int AreaOutlineTileDeg = 15;
inline constexpr int AreaOutlineTileColumns = 360 / AreaOutlineTileDeg;
inline constexpr int AreaOutlineTileCount = AreaOutlineTileColumns * (180 / AreaOutlineTileDeg);
int AreaOutlineTile(const TCountryPoint& APoint);
// The same for a point in degrees (a point that is not a number goes to tile
// 0).
int AreaOutlineTileOf(const TLatLon& APoint);

// A vector list (the owner's coastlines and borders) is a point array whose
// lines are separated by (0, 0) points. Drawn whole it is every segment
// between two neighbours that are not (0, 0), in the colour of the segment's
// second point. Cut into the outline tiles, for a level of detail: each line
// simplified to AToleranceDeg (SimplifiedPolylinePoints; 0 keeps every
// point), and the segments between the points kept, as (from, to) point
// indices in the array's order, each in the tile of its first point.
using TVectorSegment = std::pair<int, int>;
std::vector<std::vector<TVectorSegment>> VectorListTileSegments(std::span<const TLatLon> APoints,
                                                                double AToleranceDeg);

// Whether a user fill names an area of a layer of AAreaCount areas.
bool UserFillInRange(const TCountryFill& AFill, int AAreaCount);
