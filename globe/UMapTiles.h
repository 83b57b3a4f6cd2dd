#pragma once
// The tile grid that lets the map control skip, frame by frame, the parts of
// a large layer that lie outside the view. The globe is cut into a fixed grid
// of 5-degree cells; the items of a layer (the symbols of a circle layer, the
// segments of a line layer) are grouped by cell, each group is wrapped in a
// spherical cap, and caps are tested against the view with a conservative
// screen square. Small layers stay in one tile, whose cap still culls the
// whole layer when it lies behind the globe. The small geometric tests for
// corners and round joins of wide lines live here too.
#include "foundation/MapTypes.h"
#include "globe/CtrlWorldMapLayers.h"
#include "globe/CtrlWorldMapUtils.h"
#include "mapdata/UMapSymbols.h"

#include <QList>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// 36 rows of 5 degrees of latitude by 72 columns of 5 degrees of longitude.
inline constexpr int TileGridRows = 36;
inline constexpr int TileGridColumns = 72;
inline constexpr int TileCellCount = TileGridRows * TileGridColumns;

// A spherical cap: the unit vector of its centre in the globe's model space
// and its angular radius in radians (pi: the whole sphere).
struct TMapCap
{
    double X = 0;
    double Y = 0;
    double Z = 0;
    double Radius = 0;
};

// A running sum of unit vectors, from which a cap's centre is made.
struct TCapSum
{
    double X = 0;
    double Y = 0;
    double Z = 0;
    int N = 0;
};

// The tiles of one layer, in parallel arrays with one entry per tile.
struct TMapTiles
{
    // The cell number of each tile, ascending; or the single value -1: one
    // tile that holds every item whatever its cell.
    std::vector<int> Tiles;
    // The item indices of each tile, ascending (symbol indices; for a line
    // layer the index of the second point of each segment).
    std::vector<std::vector<int>> Items;
    std::vector<TMapCap> Caps;
    // The largest pixel radius (RadiusPx or MinRadiusPx) of the tile's symbols; 0 for lines.
    std::vector<double> MaxRadiusPx;
    // The largest RadiusKm of the tile's symbols.
    std::vector<double> MaxRadiusKm;
    // Every symbol of the tile is sized in pixels; always true for lines.
    std::vector<bool> AllScreen;
    // Which symbol shapes occur in the tile.
    std::vector<std::array<bool, CircleSymbolCount>> Shapes;
};

// The view that caps are tested against.
struct TTileView
{
    std::array<double, 16> Matrix{}; // the OpenGL matrix, column order
    double Width = 0;                // client size in pixels
    double Height = 0;
    double Size = 0;  // the larger of the two
    double Scale = 0; // pixels per earth radius
    TVec3 Toward;     // unit vector from the globe's centre towards the viewer
    // Set when the globe's surface is not drawn: the far side shows through
    // and is not culled.
    bool SeeThrough = false;
};

// The cell of a position; a position with a NaN (or infinite) coordinate
// belongs to cell 0.
int TileCellOf(double ALat, double ALon);

// The tiles of a symbol array, or of the symbols of it that APicked names
// (ascending indexes; empty: all), as the tiles of an array of just those
// would be but holding their indexes in ASymbols. One tile for all when there
// are fewer than AMinCount symbols and either fewer than AMinScreenCount or
// some of them are sized on the ground. The control passes 4096 and 1024.
TMapTiles BuildSymbolTiles(const TMapSymbols& ASymbols, int AMinCount, int AMinScreenCount,
                           std::span<const int> APicked = {});

// The tiles of a polyline point array (lines separated by (0, 0) points),
// one tile for all below AMinCount segments. ALineTiles receives, per line in
// order of appearance, the ascending tile indices its segments fall in.
TMapTiles BuildLineTiles(std::span<const TLatLon> APoints, int AMinCount, std::vector<std::vector<int>>& ALineTiles);

// A list (a label, say) naming a tile it touches.
struct TTileRef
{
    int List = 0;
    int Tile = 0;
};
// For each of ATileCount tiles, the indices of the lists that name it,
// ascending and without repeats; ARefs in ascending order of List. Tile
// numbers outside the range are ignored. One array of pairs rather than a
// list per item: a detailed level has hundreds of thousands of labels, most
// in one tile.
std::vector<std::vector<int>> InvertTileLists(std::span<const TTileRef> ARefs, int ATileCount);

int TileCount(const TMapTiles& ATiles);

// Makes a tile view; False when the matrix has fewer than 16 numbers, the
// size is empty, the scale is not above 0 or the matrix's third row is zero.
bool InitTileView(std::span<const double> AMatrix, double AWidth, double AHeight, double AScale, TTileView& AView);
// The screen position of a point of model space.
void TileViewProject(const TTileView& AView, double X, double Y, double Z, double& SX, double& SY);
// Whether any part of the cap, grown by AExtraRadius radians and AExtraPixels
// pixels, can be on the screen.
bool CapVisible(const TMapCap& ACap, const TTileView& AView, double AExtraRadius, double AExtraPixels);

// The cap round the points of an (x, y, z) float array near the unit sphere
// (at most ARadius from the centre), grown so that the flat triangles and
// segments between the points lie within what CapVisible tests; the whole
// sphere for no points.
TMapCap CapOfVertices(std::span<const float> AXYZ, double ARadius);

// The unit vector of each symbol's centre.
std::vector<TVec3> SymbolPoints(const TMapSymbols& ASymbols);

// Whether a cap spans many times the view's larger side on the screen (the
// map zoomed in far into it), so that testing its items one by one pays.
bool TileMuchLargerThanView(const TMapCap& ACap, const TTileView& AView);

// Neighbouring items of a tile: those whose points lie in one cube of
// unit-vector space, with the cap round their points.
struct TItemGroup
{
    TMapCap Centres{0, 0, 1, 0};
    double CentresChord = 0; // 2 sin(Centres.Radius / 2), for GroupCapVisible
    std::vector<int> Items;  // in the order given
};
// The items whose point (APointOf) is finite, grouped by the cube of side
// ACell their point lies in; the groups in the order of their cubes. A
// group's cap is centred on the mean direction of its points (the first
// point when they cancel out) and spans them all.
std::vector<TItemGroup> GroupItemsByCell(const std::vector<int>& AItems, const std::function<TVec3(int)>& APointOf,
                                         double ACell);
// The most pixels by which the view moves a point per unit of 3D distance.
double ViewLinearBound(const TTileView& AView);
// False only when nothing within AExtraRadius radians and AExtraPixels
// pixels of any point of the cap ACentres can be on the screen: then no
// CapVisible of a cap of radius 0 at one of those points, grown by at most
// as much, is true either. Behind the horizon by the whole cap and its
// growth; on the screen by a square grown by the screen length of the cap's
// chord ACentresChord, 2 sin(radius / 2), worked out once with the group
// (ALinear, ViewLinearBound, stretches no chord by more).
bool GroupCapVisible(const TMapCap& ACentres, double ACentresChord, const TTileView& AView, double AExtraRadius,
                     double AExtraPixels, double ALinear);

// The angle between two vectors, atan2(|a x b|, a . b).
double VectorAngle(const TVec3& A, const TVec3& B);

// Lines and outlines this wide (pixels) get round joins at their corners.
bool IsWideLine(double AWidth);
// The stride (odd, 1..15) at which the vertices of a wide round outline get a
// join point, from the length of one piece and the line width in pixels.
int JoinPointStride(double APieceLength, double AWidth);
// Two plane vectors, both non-zero, that turn by more than half a degree or reverse.
bool IsBend(const TPlanePoint& U, const TPlanePoint& V);
// IsBend of the legs a->b and b->c in degrees, longitudes folded into
// -180..180 and shortened by the cosine of b's latitude.
bool IsBendAt(const TLatLon& A, const TLatLon& B, const TLatLon& C);
// Whether point AIndex of a polyline point array is an interior corner;
// repeated points are skipped when the neighbours are sought.
bool IsCornerPoint(std::span<const TLatLon> APoints, qsizetype AIndex);
bool SameExactPoint(const TLatLon& A, const TLatLon& B);

// The mean earth radius in kilometres by which ground radii become angles.
inline constexpr double TileEarthRadiusKm = 6371.0088;

// ---------------------------------------------------------------------------
// The control's caches built on the tiles. Arrays taken "by reference" are
// implicitly shared copies: the cache keeps the layer's array alive and tells
// a new array from the same one by SameArray (CtrlWorldMapLayers.h).

// Everything besides the symbols that shapes a circle layer's tile lists.
struct TSymbolLook
{
    TColor FillColor = 0;
    TColor OutlineColor = 0;
    TStyleColorKind FillKind = sckLayer;
    TStyleColorKind OutlineKind = sckLayer;
    bool OutlineOn = false;
    float FillAlpha = 0;
    int Choice = 0;
    QList<TColor> FillColors;
    float JoinWidth = 0;
};
bool SameSymbolLook(const TSymbolLook& A, const TSymbolLook& B);

// The symbols of a tile as vertex arrays, in model space for one zoom: every
// symbol of the tile in three draws (llvmpipe pays per draw, per state change
// and per triangle far more than per pixel). The draws keep the order of the
// symbols within each kind: the triangles of all fills and centre dots, the
// lines of all outlines, ticks and centre figures, the round join points; a
// layer draws the triangles of all its tiles before their lines and points. The triangles are drawn with the disk texture (a disk in the
// unit square, transparent round it): a round fill is one square of two
// triangles, every other triangle takes the texture's centre.
struct TSymbolBatch
{
    std::vector<float> Xyz;   // three per vertex
    std::vector<quint8> Rgba; // four per vertex
    std::vector<float> Uv;    // two per vertex: the disk texture's coordinates
    std::vector<quint32> Triangles;
    std::vector<quint32> Lines;
    std::vector<quint32> Points;
    double Px = 0; // the pixels per radian it was built for; 0: not built
    int VertexCount() const { return int(Xyz.size() / 3); }
    // The vertices it has memory for, whatever it holds now.
    qint64 HeldVertices() const { return qint64(Xyz.capacity() / 3); }
    bool Empty() const { return Triangles.empty() && Lines.empty() && Points.empty(); }
    // Forgets the vertices (keeping the memory) and the zoom.
    void Clear();
};

// Empties every batch of ABatches and gives their memory back. (Assigning
// an empty batch to each would not: a vector assigned from an empty one
// keeps its memory.)
void ReleaseSymbolBatches(std::vector<TSymbolBatch>& ABatches);

// Neighbouring symbols of a tile with the most they reach: the largest of
// RadiusPx, MinRadiusPx and 3 pixels, and the largest RadiusKm.
struct TSymbolGroup
{
    TItemGroup Cell;
    double Px = 3;
    double Km = 0;
};

// One per circle layer for its symbols and one for its overlays.
struct TSymbolTileCache
{
    TMapSymbols Symbols; // the array the cache was built from
    QList<int> Picked;   // the layer's Picked array it was built from
    // The unit vector of each symbol's centre, shared by the caches of one
    // array (the value slots of a level draw from the level's array).
    std::shared_ptr<const std::vector<TVec3>> Points;
    TMapTiles Tiles;
    TSymbolLook Look;
    std::vector<TSymbolBatch> Batches; // three slots per tile (tile * 3 + mode), built when first drawn
    // Per tile, its symbols in groups of neighbours, made when the tile is
    // first far larger than the view (empty until then).
    std::vector<std::vector<TSymbolGroup>> Groups;
    // The visible symbols of the tiles far larger than the view: their
    // batch, what it was made of (for each such tile -1 - its index, then
    // its visible items) and the mode; made again when any of that or the
    // zoom changes.
    TSymbolBatch InView;
    std::vector<int> InViewItems;
    int InViewMode = -1;
};

// One per line layer.
struct TLineTileCache
{
    QList<TLatLon> Points; // the array the cache was built from
    TMapTiles Tiles;       // segment i runs from point i-1 to point i
    std::vector<quint32> Lists; // display list of each tile, 0 until first drawn
    QList<float> Widths;        // the Widths array the lists were built with
    std::vector<int> LineOf;    // per point, its line number; built on demand
    bool Joins = false;
};

// Releases one display-list slot of a cache (the control's FreeTileList:
// deletes the list, returns its number to the pool, sets the slot to 0).
using TFreeTileListProc = std::function<void(quint32& ASlot)>;

// Releases every list slot of a cache.
void FreeTileLists(std::vector<quint32>& ALists, const TFreeTileListProc& AFree);

// Brings a symbol cache to the symbols, picked symbols (as a circle layer's
// Picked) and look of a frame. Another array of either kind than the one it
// was built from (equal contents or not) drops its batches and groups, takes
// the arrays, sorts the picked symbols into tiles (limits 4096 and 1024) and
// gives three empty batch slots per tile; the centres are shared with a
// cache of AOthers built from the same symbol array. The same arrays with
// another look drop the batches and keep the tiles and groups. True when the
// tiles were built anew.
bool UpdateSymbolTileCache(TSymbolTileCache& ACache, const TMapSymbols& ASymbols, const TSymbolLook& ALook,
                           const QList<int>& APicked = {}, std::span<const TSymbolTileCache> AOthers = {});

// Brings a line cache to a line layer: another Points array frees the lists,
// takes the array, sorts its segments into tiles (one tile below 4096) with
// one empty list slot per tile, and forgets LineOf; another Widths array
// frees the lists and takes the array. True when the tiles were built anew.
bool UpdateLineTileCache(TLineTileCache& ACache, const TMapLineLayer& ALayer, const TFreeTileListProc& AFree);
// Sets whether the line lists have round joins; a change frees the lists.
void SetLineTileJoins(TLineTileCache& ACache, bool AJoins, const TFreeTileListProc& AFree);
// Per point its line number, the number of separators before it (a
// separator itself counts those before it).
std::vector<int> LineNumbersOf(std::span<const TLatLon> APoints);

// One per label layer: the labels sorted by the tiles their anchors lie in,
// so that a frame examines only the labels of visible tiles.
struct TLabelTileCache
{
    // The arrays the cache was built from. Its labels are those the layer
    // holds (LayerLabelCount): i is label Picked[i] of Labels when picked.
    QList<TMapLabel> Labels;
    QList<int> Picked;
    TMapSymbols Circles;
    QList<TLatLon> Lines;
    TMapTiles PointTiles; // the Circles in tiles (limits 4096 and 1024, as for symbols)
    TMapTiles LineTiles;  // the Lines in tiles (one tile below 4096 segments)
    // For each point tile the labels with an anchor in it, for each line
    // tile the labels whose lines touch it; ascending.
    std::vector<std::vector<int>> PointLabels;
    std::vector<std::vector<int>> LineLabels;
    std::vector<int> Always; // the area labels: always candidates
    // Per point label, what it can reach: a cap round its anchors, their
    // largest radius in pixels and on the ground, and room for its text.
    struct TReach
    {
        TMapCap Anchors{0, 0, 1, -1}; // radius below 0: no anchor
        double Px = 0;
        double Km = 0;
        double TextPx = 0;
    };
    std::vector<TReach> Reach;
    // Per point tile of many labels, its labels with an anchor in groups of
    // neighbours, each with what its labels reach at most (Cap round their
    // anchor caps' centres, the largest anchor cap radius, pixels, ground and
    // text room): at a deep zoom a group that cannot reach into the view is
    // passed over whole. Empty for the other tiles.
    struct TReachGroup
    {
        TMapCap Centres{0, 0, 1, 0};
        double CentresChord = 0; // 2 sin(Centres.Radius / 2)
        double AnchorRadius = 0;
        double Px = 0;
        double Km = 0;
        double TextPx = 0;
        std::vector<int> Labels;
    };
    std::vector<std::vector<TReachGroup>> PointGroups;
    // Per label, the stamp of the last frame in which it was a candidate.
    std::vector<quint32> Mark;
    quint32 Stamp = 0; // the current frame's stamp
    // The labels stamped in the current frame, ascending, when they are few
    // (CandidatesListed); else empty, and the marks tell.
    std::vector<int> Candidates;
    bool CandidatesListed = false;
};

// Whether the cache was built from the layer's Labels, Picked, Circles and
// Lines arrays (and has a mark for each label it holds).
bool LabelTileCacheCurrent(const TLabelTileCache& ACache, const TMapLabelLayer& ALayer);
// Builds the cache from the layer's arrays: the tiles of its points and
// lines, the labels of each tile (anchors outside the arrays are skipped),
// the area labels, every mark 0 and the stamp 0.
void BuildLabelTileCache(TLabelTileCache& ACache, const TMapLabelLayer& ALayer);
// Once per frame in which the layer is drawn: rebuilds the cache when it is
// not current, advances the stamp (after a wrap every mark is cleared and
// the stamp is 1) and stamps the labels of every tile that can be visible in
// AView, whose Scale is the pixels per radian, and every area label. True when
// some tile is out of view, so that only marked labels are candidates (listed
// in Candidates when they are few); false when every tile is visible and the marks
// need not be read.
bool MarkLabelCandidates(TLabelTileCache& ACache, const TMapLabelLayer& ALayer, const TTileView& AView);
// Whether label ALabel was stamped in the current frame.
bool LabelMarked(const TLabelTileCache& ACache, int ALabel);
