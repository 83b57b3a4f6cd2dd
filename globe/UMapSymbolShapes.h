#pragma once
// What the map control draws of a circle layer, without OpenGL: the sizes of
// symbols at a zoom, the segment counts of their rings, the shapes in unit
// size and the exact rings of ground-sized symbols, the keys of the shared
// shape lists, the matrix that places a unit shape on the globe, and the
// decisions per layer and tile (which parts are drawn, which tiles are
// visible, which tile lists survive a zoom). The control's drawing
// (CtrlWorldMapGLSymbols.cpp) turns the primitives made here into display
// lists.
//
// Shapes in unit size lie in a local plane: x east, y north in units of the
// symbol's radius, and z = x^2 + y^2, which the placing matrix turns into
// the drop of the sphere below the tangent plane (ScreenSymbolMatrix).
#include "globe/CtrlWorldMapUtils.h"
#include "globe/UMapTiles.h"
#include "mapdata/UMapSymbols.h"

#include <array>
#include <vector>

// The sphere on which symbols lie, a little above the surface.
inline constexpr double SymbolSphereRadius = 1.001;
// No triangle of a ground symbol spans more than this (1.5 degrees, radians).
inline constexpr double SymbolRingStep = 1.5 * kDegToRad;
// A screen-sized tile may use the unit shapes up to this angular radius
// (0.999 x 1.5 degrees): the shapes are curved to second order only.
inline constexpr double SmallSymbolTileRadius = 0.026153758841135025;
// The fill opacity of symbol layers that give none (0 or less).
inline constexpr float SymbolFillOpacity = 0.65f;

// The fill opacity a layer asks for, with the default for 0 or less.
float EffectiveSymbolOpacity(float AFillOpacity);

// The symbol choice in force: SymbolChoice 1..19 draws every symbol as
// shape SymbolChoice - 1; anything else (0 here) leaves each its own.
int SymbolChoiceInForce(int ASymbolChoice);
// The shape a symbol is drawn with under a choice in force.
TCircleSymbol DrawnShapeOf(const TMapSymbol& ASymbol, int AChoice);

// The radius of a symbol in radians at APixelsPerRadian: RadiusPx / p for a
// screen-sized symbol; else the ground radius, but at least max(3,
// MinRadiusPx) pixels.
double SymbolAngularRadius(const TMapSymbol& ASymbol, double APixelsPerRadian);
// The segments of a round shape of a radius in pixels: one per 8 pixels of
// its circumference, 24..240.
int ShapeSegments(double ARadiusPx);
// Circle, airport, VOR, VOR-DME and NDB: their outline is a circle.
bool IsRoundSymbol(TCircleSymbol ASymbol);

// The outline of a shape that is not round, each edge cut into pieces:
// Dirs and Radii hold n x c points and the first again at the end (unit
// direction and distance from the centre; (0, 0) and 0 at the centre).
struct TOutlineRing
{
    std::vector<TPlanePoint> Dirs;
    std::vector<double> Radii;
    double Reach = 1; // the largest radius, at least 1
    // The number of distinct points (without the repeated first one).
    int Count() const { return Dirs.empty() ? 0 : int(Dirs.size()) - 1; }
    TPlanePoint Point(int AIndex) const;
};
// The outline of SymbolOutline (AAngle) with each of its n edges cut into
// max(1, min(AWanted, 240) div n) pieces; empty for round shapes and none.
TOutlineRing SymbolOutlineRing(TCircleSymbol ASymbol, double AAngle, int AWanted);
// How far a shape reaches beyond its radius: 1 for a circle and none, else
// the largest radius of its ring at angle 0 and 24 segments.
double SymbolReach(TCircleSymbol ASymbol);
// Whether a point of a closed ring (distinct points, taken cyclically) is a
// corner: IsBend of the edges from and to its neighbours.
bool IsOutlineCorner(const std::vector<TPlanePoint>& ARing, int AIndex);
// The stride of the round join points of an outline: 0 below 3 pixels of
// width; 1 for a shape that is not round; for a round one JoinPointStride of
// its segment length.
int ShapeJoinStep(TCircleSymbol ASymbol, double ARadiusPx, int ASegments, double AOutlineWidth);

// The keys of the shared unit shapes (the control's shape dictionary).
int SymbolShapeKey(TCircleSymbol ASymbol, int ASegments, bool AOutline, int AJoinStep);
int SymbolFigureKey(TCircleSymbol ASymbol, bool AJoins);

// One OpenGL primitive of a symbol, with the paint it takes.
enum TShapePrimitiveKind { spkLineLoop, spkLines, spkPoints, spkTriangleFan, spkTriangleStrip };
enum TShapePaint {
    spnFill,    // the fill colour at the fill opacity
    spnDot,     // the fill colour, opaque (the centre dot of an NDB)
    spnOutline, // the outline colour, opaque
};
struct TShapePrimitive
{
    TShapePrimitiveKind Kind = spkLineLoop;
    TShapePaint Paint = spnFill;
    std::vector<TVec3> Vertices;
};
using TShapeGeometry = std::vector<TShapePrimitive>;

// A shape in unit size (see the header comment) at angle 0: a round shape is
// ASegments segments of the unit circle, any other its outline ring. The
// outline is a line loop, with join points at every AJoinStep-th corner
// (AJoinStep above 0) and the compass ticks of a VOR; the fill a fan from
// the centre, for an NDB a strip between half and full radius.
TShapeGeometry SymbolShapeGeometry(TCircleSymbol ASymbol, int ASegments, bool AOutline, int AJoinStep);
// The centre figure of a VOR or VOR-DME in units of the figure's radius: a
// line loop, with AJoins also its points; empty for other shapes.
TShapeGeometry SymbolFigureGeometry(TCircleSymbol ASymbol, bool AJoins);

// The matrix (OpenGL column order) that places a unit shape of ARadiusPx
// pixels at a position: columns 1.001 r E, 1.001 r N, -1.001 r^2/2 U and the
// translation 1.001 U, E, N and U being east, north and up there, E and N
// turned by AAngle clockwise when ATurn. Behind a scale of (1/p, 1/p, 1/p^2)
// a shape point (x, y, x^2 + y^2) lands at angular distance r/p (x, y) from
// the position on the sphere of radius 1.001, curved to second order.
std::array<double, 16> ScreenSymbolMatrix(double ALat, double ALon, double AAngle, bool ATurn, double ARadiusPx);
// East, north and up at a position, E and N turned by AAngle degrees
// clockwise (N then points AAngle degrees east of north).
void SymbolFrame(double ALat, double ALon, double AAngle, TVec3& E, TVec3& N, TVec3& U);

// The segments of a ground symbol's rings: one per 8 pixels of its
// circumference and at least one per 1.5 degrees of it, 24..240.
int GroundSegments(double AAngularRadius, double APixelsPerRadian);
// The exact figure of one symbol of a tile that is drawn as geometry on the
// sphere at APixelsPerRadian: concentric rings that keep every triangle
// within 1.5 degrees, the outline with its joins (AOutlineWidth of 3 and
// more), the ticks and the centre figure of a VOR. AFill and AOutline say
// which parts are made; the shape is the one in force.
TShapeGeometry GroundSymbolGeometry(const TMapSymbol& ASymbol, TCircleSymbol AShape, double APixelsPerRadian,
                                    bool AFill, bool AOutline, double AOutlineWidth);

// Everything besides the symbols that shapes the tile lists of a layer's
// symbols (AOverlays false) or overlays: no per-symbol colours and no
// symbol choice for overlays; the per-symbol colours only when there is one
// for every symbol.
TSymbolLook MakeSymbolLook(const TMapCircleLayer& ALayer, bool AOverlays);
// Which parts of a layer are drawn, from what the owner asks for and the
// style: fills when the style's fill is not none or per-symbol colours are
// in force; outlines when the style's outline is not none and wider than 0.
bool SymbolFillsDrawn(const TMapCircleLayer& ALayer, const TSymbolLook& ALook, bool AAsked);
bool SymbolOutlinesDrawn(const TMapCircleLayer& ALayer, bool AAsked);
// The list slot mode: 2 both parts, 1 outlines only, 0 fills only, -1 none.
int SymbolListMode(bool AFills, bool AOutlines);
// Whether a tile's symbols, by the mode, are filled and outlined.
inline bool ModeFills(int AMode)
{
    return AMode == 0 || AMode == 2;
}
inline bool ModeOutlines(int AMode)
{
    return AMode == 1 || AMode == 2;
}

// The reach factor of a tile: the choice's reach when one is in force, else
// the largest reach of the shapes in the tile (at least 1).
double TileReachFactor(const TMapTiles& ATiles, int ATile, int AChoice);
// The angular radius of a tile's largest symbol: the larger of max(largest
// pixel radius, 3) / p and the largest ground radius.
double TileSymbolRadius(const TMapTiles& ATiles, int ATile, double APixelsPerRadian);
// Whether a tile is drawn from the shared unit shapes (its list then holds at
// every zoom): all its symbols screen-sized and small enough.
bool IsSmallSymbolTile(const TMapTiles& ATiles, int ATile, double AReach, double APixelsPerRadian);
// Whether a tile can be seen: CapVisible with the tile's radius times its
// reach and a margin of the outline width + 2 pixels.
bool SymbolTileVisible(const TMapTiles& ATiles, int ATile, int AChoice, const TTileView& AView,
                       double AOutlineWidth);
// The items of a tile whose symbols can be seen, into AItems (cleared
// first): CapVisible of each symbol's centre (APoints, SymbolPoints) with
// its angular radius (at least 3 pixels) times the tile's reach and a
// margin of APixels.
void SymbolsInView(const TMapSymbols& ASymbols, const std::vector<TVec3>& APoints,
                   const std::vector<int>& ATileItems, const TTileView& AView, double APixelsPerRadian,
                   double AReach, double APixels, std::vector<int>& AItems);
// The items of a tile in groups of neighbours, some 25 km across, for
// SymbolGroupsInView; the symbols without a position in a last group that
// spans the sphere.
std::vector<TSymbolGroup> GroupTileSymbols(const TMapSymbols& ASymbols, const std::vector<TVec3>& APoints,
                                           const std::vector<int>& ATileItems);
// What SymbolsInView finds among a tile's items, from its groups
// (GroupTileSymbols): only the symbols of groups that can reach into the
// view are tested; AItems ascending.
void SymbolGroupsInView(const TMapSymbols& ASymbols, const std::vector<TVec3>& APoints,
                        const std::vector<TSymbolGroup>& AGroups, const TTileView& AView, double APixelsPerRadian,
                        double AReach, double APixels, std::vector<int>& AItems);
// A vertex colour of a batch: the colour's red, green and blue and AAlpha
// (0..1) as bytes, rounded as OpenGL stores a colour of 8 bits a channel.
using TSymbolRgba = std::array<quint8, 4>;
TSymbolRgba SymbolRgba(TColor AColor, double AAlpha);
// Appends a primitive of model-space vertices to a batch in one colour: a
// fan or a strip as its triangles, a line loop as its segments, lines and
// points as they are.
void AddShapePrimitive(TSymbolBatch& ABatch, const TShapePrimitive& APrimitive, const TSymbolRgba& AColor);
// The same for a primitive of a unit shape (see the header comment) placed
// as the matrix AMatrix of ScreenSymbolMatrix places it behind the scale
// (1/p, 1/p, 1/p^2) of APixelsPerRadian, shrunk in the plane by AScale
// first (the centre dot and figure, as parts of the symbol's radius).
void AddPlacedPrimitive(TSymbolBatch& ABatch, const TShapePrimitive& AUnit, const std::array<double, 16>& AMatrix,
                        double APixelsPerRadian, double AScale, const TSymbolRgba& AColor);
// The segments of the disk texture's polygon: those of every round shape up
// to some 30 pixels of radius.
inline constexpr int DiskSegments = 24;
// A round fill placed as AddPlacedPrimitive places a unit shape: the square
// round the unit circle as two triangles that show the disk texture, flat at
// the drop of the circle (z = 1), so that the disk's edge lies where the
// fan's ring lies.
void AddPlacedDisk(TSymbolBatch& ABatch, const std::array<double, 16>& AMatrix, double APixelsPerRadian,
                   double AScale, const TSymbolRgba& AColor);
// Whether a shape's fill of ASegments is the disk texture's polygon (the fan
// of SymbolShapeGeometry): a round shape but the NDB's ring, of DiskSegments.
bool IsDiskFill(TCircleSymbol ASymbol, int ASegments);
// The disk texture: ASize x ASize alpha bytes (row by row, the unit square
// from (-1, -1)), 255 where the texel's centre lies within the fan of
// ASegments segments of the unit circle (UnitCircle, from east), else 0.
std::vector<quint8> DiskTextureAlpha(int ASize, int ASegments);
