#pragma once
// Which raster tiles a view of the globe needs: the tile level that matches
// the globe's scale on the screen, and the columns and rows of that level
// that the view shows. The control draws these (CtrlWorldMapGLRasterTiles);
// the computation is plain arithmetic over the camera so that it can be
// checked without OpenGL.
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

#include <functional>
#include <vector>

class TMapCamera;

inline constexpr int kMaxTilesPerView = 72;
inline constexpr double kMaxTileLatitude = 85.0511;
// Tile keys hold columns and rows below 2^28.
inline constexpr int kMaxTileLevel = 28;

struct TTileView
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
                  bool ADrawBelowMin, TTileView& AView);
// The same for a camera. Where the globe's rim crosses the client area, the
// probes of the grid may all miss the rim's tiles, so points along the rim
// within the client area are probed too, and a pole in view (facing the
// viewer inside the client area) is probed and takes every column.
bool FindTileView(const TMapCamera& ACamera, int AMinLevel, int AMaxLevel, bool ADrawBelowMin, TTileView& AView);
