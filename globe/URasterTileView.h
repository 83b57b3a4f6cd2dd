#pragma once
// Which raster tiles a view of the globe needs: the tile level that matches
// the globe's scale on the screen, and the columns and rows of that level
// that the view shows; the per-layer cache of tile textures with its
// least-recently-used eviction and the per-frame upload budget; and the
// credit lines of a frame. The control draws with these; everything here is
// plain arithmetic and bookkeeping (OpenGL calls are passed in) so that it
// can be checked without OpenGL.
//
// Tiles follow the web-map scheme: level z has n = 2^z columns from 180 W
// eastwards and n rows from 85.0511 N southwards in Web Mercator.
//
// The columns in view are a circular interval: a view across the
// antimeridian shows columns near n - 1 and near 0, which are neighbours on
// the globe. The range is the shortest run of columns, eastwards and
// wrapping from n - 1 to 0, that holds every probed column; with a pole in
// view every column is taken.
#include "foundation/MapTypes.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class TMapCamera;
class TOSMTileLoader;

inline constexpr int kMaxTilesPerView = 72;
inline constexpr double kMaxTileLatitude = 85.0511;
// Tile keys hold columns and rows below 2^28.
inline constexpr int kMaxTileLevel = 28;

struct TRasterTileView
{
    int Level = 0;
    int ColumnFirst = 0; // the westernmost column of the run
    int ColumnCount = 0; // columns of the run, eastwards, wrapping past n - 1
    int RowFirst = 0;
    int RowLast = 0;

    int TilesPerSide() const { return 1 << Level; }
    // The I-th column of the run (0 <= I < ColumnCount).
    int Column(int I) const { return (ColumnFirst + I) % TilesPerSide(); }
    int RowCount() const { return RowLast - RowFirst + 1; }
    int TileCount() const { return ColumnCount * RowCount(); }
};

// round(log2(max(W, H) * ZoomFactor / 2 * 2 pi / 256)), halves to even: the
// level at which 256-pixel tiles give the globe's circumference on screen.
// False for an empty client area.
bool TileLevelForScale(int AWidth, int AHeight, double AZoomFactor, int& ALevel);

// The column and row of a position at a level of ATilesPerSide tiles per
// side, held within 0..n - 1 (the latitude within +-85.0511 first).
int TileColumn(double ALon, int ATilesPerSide);
int TileRow(double ALat, int ATilesPerSide);
// Longitude and latitude (degrees) of a fractional column and row edge.
double TileColumnLongitude(double AColumn, int ATilesPerSide);
double TileRowLatitude(double ARow, int ATilesPerSide);

// The shortest circular run of columns of 0..n - 1 that holds all of
// AColumns (in any order, repeats allowed; not empty). Of runs equally
// short, the one that does not wrap is taken.
void CircularColumnRun(const std::vector<int>& AColumns, int ATilesPerSide, int& AFirst, int& ACount);

// Client point to position; false when the point is off the globe.
using TClientToLatLonFunc = std::function<bool(double AX, double AY, double& ALat, double& ALon)>;

// The tiles of a view: the level from the scale (below AMinLevel: AMinLevel
// when ADrawBelowMin, else none; above AMaxLevel: AMaxLevel; never above
// kMaxTileLevel), then, from that level down to AMinLevel, the tiles under
// the 9 x 9 probe points ((W - 1) j / 8, (H - 1) i / 8) and under the
// further positions AExtraProbes, until they are at most 72. False when no
// probe lies on the globe or no level down to AMinLevel is small enough.
bool FindTileView(int AWidth, int AHeight, double AZoomFactor, const TClientToLatLonFunc& AClientToLatLon,
                  const std::vector<TLatLon>& AExtraProbes, bool APoleInView, int AMinLevel, int AMaxLevel,
                  bool ADrawBelowMin, TRasterTileView& AView);
// The same for a camera. Where the globe's rim crosses the client area, the
// probes of the grid may all miss the rim's tiles, so points along the rim
// within the client area are probed too, and a pole in view (facing the
// viewer inside the client area) is probed and takes every column.
bool FindTileView(const TMapCamera& ACamera, int AMinLevel, int AMaxLevel, bool ADrawBelowMin,
                  TRasterTileView& AView);

// ---------------------------------------------------------------------------
// Tile textures

// The corner (AA, AB), AA, AB = 0..4, of the 4 x 4 patch grid of a tile,
// as latitude and longitude in degrees: the tile is drawn as 16 quads so
// that it follows the sphere.
inline constexpr int kTilePatchSteps = 4;
TLatLon TilePatchCorner(int AColumn, int ARow, int AA, int AB, int ATilesPerSide);

// The textures of one tile layer by tile key, least recently used first;
// at most MaxTextures are kept.
class TTileTextureCache
{
public:
    static constexpr int MaxTextures = 320;

    // The texture of a key, which becomes the most recently used; 0 when
    // the key has none.
    quint32 Find(quint64 AKey);
    // Adds a key's texture as the most recently used and appends to
    // AEvicted the textures of the least recently used keys beyond
    // MaxTextures, which are forgotten (the caller deletes them).
    void Insert(quint64 AKey, quint32 ATexture, std::vector<quint32>& AEvicted);
    // Forgets every key and answers their textures.
    std::vector<quint32> TakeAll();

    int Count() const { return int(FTextures.size()); }
    // The keys, least recently used first.
    std::vector<quint64> Order() const { return {FOrder.begin(), FOrder.end()}; }

private:
    struct TEntry
    {
        quint32 Texture = 0;
        std::list<quint64>::iterator Place;
    };
    std::list<quint64> FOrder;
    QHash<quint64, TEntry> FTextures;
};

// How many textures all tile layers together create in one frame.
inline constexpr int kMaxTileUploadsPerFrame = 6;

// What making a tile's texture needs: the loader's decoded pixels (BGRA;
// empty while the tile is not cached yet) and the upload of such pixels as
// a texture, answering its name, and the deletion of a texture.
struct TTileTextureMaker
{
    std::function<QByteArray(int AZ, int AX, int AY, int& AWidth, int& AHeight)> Pixels;
    std::function<quint32(const QByteArray& APixels, int AWidth, int AHeight)> Upload;
    std::function<void(quint32 ATexture)> Delete;
};

// The texture of a tile: from the cache, or, while this frame's uploads
// (AUploads, over all layers) last, made from the loader's pixels and
// cached (evicting the least recently used beyond the cache's limit). 0
// when the tile has no texture yet; ARepaint is set when the frame's uploads
// are used up, so that the next frame continues.
quint32 TileTexture(TTileTextureCache& ACache, const TTileTextureMaker& AMaker, int AZ, int AX, int AY,
                    int& AUploads, bool& ARepaint);

// ---------------------------------------------------------------------------
// Credits

// The credit of the base map, shown first whenever it was drawn.
QString OSMCreditText();

// Appends a credit unless it is empty or an equal text, compared without
// regard to case, is there.
void AddCreditText(QStringList& ACredits, const QString& AText);

// The credit lines of a frame, bottom line first: the frame's credits, with
// the base map's credit put first when the base map was drawn and it is not
// among them.
QStringList CreditLines(const QStringList& AFrameCredits, bool AOSMDrawn);

// Where credit line AIndex (0 the bottom line) goes in a client area, at
// APPI pixels per inch, for a text ATextWidth pixels wide: its left edge
// (towards the right edge, at most 300 pixels from it, at least 8 pixels
// from the left) and its baseline (5 pixels above the bottom, 18 pixels per
// line). Lengths are for 96 pixels per inch, scaled and rounded.
void CreditLinePlace(int AIndex, int AClientWidth, int AClientHeight, int APPI, int ATextWidth, int& ALeft,
                     int& ABaseline);

// ---------------------------------------------------------------------------
// Raster tile layers

// A raster tile layer that the owner adds to the control's TileLayers
// besides the base map: its own tile server, cache folder, tile levels,
// opacity and credit. The control creates its loader and texture cache at
// its first draw; the layer frees them. Textures still in the cache are
// deleted by the control while its context is current (or go with the
// context).
class TMapTileLayer
{
public:
    TMapTileLayer();
    ~TMapTileLayer();
    TMapTileLayer(const TMapTileLayer&) = delete;
    TMapTileLayer& operator=(const TMapTileLayer&) = delete;

    QString UrlTemplate; // "{z}", "{x}" and "{y}" stand for the tile
    QString Folder;      // the cache folder
    int MinLevel = 0;    // tile levels allowed
    int MaxLevel = 19;
    int MaxAgeDays = 0; // cached tiles older than this are fetched again (0: never)
    bool Offline = false;
    float Opacity = 1;                // 0..1
    std::function<float()> OpacityOf; // when set, replaces Opacity at every frame
    QString Credit;                   // shown while the layer is drawn
    std::function<bool()> Drawn;      // the layer is drawn only when set and true

    // The opacity of this frame: OpacityOf when set, else Opacity, held
    // within 0..1 (NaN counts as 0).
    double FrameOpacity() const;

    std::unique_ptr<TOSMTileLoader> FLoader;
    std::unique_ptr<TTileTextureCache> FTextures;
};
