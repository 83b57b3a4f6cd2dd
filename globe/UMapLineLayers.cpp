/*
 * Works out what the drawing of line and area layers needs to know beforehand: widths, batches of
 * equal width, whether a part shows, whether a stored list is out of date, and which tile an
 * outline piece belongs to. Nothing here keeps state between calls. Line items are indices into a
 * shared point array, and a second array maps each index to its line, whose width is then looked
 * up. Area coordinates pass through whole millionths of a degree, on which both the tile choice
 * and the simplification work.
 */
#include "globe/UMapLineLayers.h"

#include "globe/UCountryMesh.h"
#include "globe/UMapTiles.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// Line layers

float LayerReachWidth(const TMapLineLayer& ALayer)
{
    // The layer's own width is the floor: with Width 3 and Widths 1 and 2 the result is 3.
    float w = ALayer.Width;
    for (float width : ALayer.Widths)
        w = std::max(w, width);
    return w;
}

float SegmentLineWidth(const TMapLineLayer& ALayer, const std::vector<int>& ALineOf, int AIndex)
{
    // An index outside the map counts as line -1 instead of reading past the array.
    const int line = (AIndex >= 0 && size_t(AIndex) < ALineOf.size()) ? ALineOf[size_t(AIndex)] : -1;
    return LineWidthOf(ALayer, line);
}

// Only neighbouring segments are merged, so the order of AItems survives: widths 2, 2, 5, 2 give
// three batches, not two. Without per-line widths there is exactly one batch, even for empty
// AItems.
std::vector<TLineBatch> LineTileBatches(const TMapLineLayer& ALayer, const std::vector<int>& ALineOf,
                                        const std::vector<int>& AItems)
{
    std::vector<TLineBatch> batches;
    if (ALayer.Widths.isEmpty()) {
        batches.push_back(TLineBatch{ALayer.Width, false, AItems});
        return batches;
    }
    for (int s : AItems) {
        const float width = SegmentLineWidth(ALayer, ALineOf, s);
        if (batches.empty() || batches.back().Width != width)
            batches.push_back(TLineBatch{width, true, {}});
        batches.back().Segments.push_back(s);
    }
    return batches;
}

std::vector<TJoinBatch> LineTileJoins(std::span<const TLatLon> APoints, const TMapLineLayer& ALayer,
                                      const std::vector<int>& ALineOf, const std::vector<int>& AItems)
{
    std::vector<TJoinBatch> batches;
    const bool perLine = !ALayer.Widths.isEmpty();
    for (int s : AItems) {
        if (!IsCornerPoint(APoints, s))
            continue;
        const float width = perLine ? SegmentLineWidth(ALayer, ALineOf, s) : ALayer.Width;
        // A skipped point does not end the batch, so wide corners of equal size on either side of
        // it still share one.
        if (!IsWideLine(width))
            continue;
        if (batches.empty() || batches.back().Size != width)
            batches.push_back(TJoinBatch{width, perLine, {}});
        batches.back().Points.push_back(s);
    }
    return batches;
}

double GroundReachPixels(const TMapLineLayer& ALayer, double APixelsPerRadian)
{
    double reach = LayerReachWidth(ALayer);
    // Kilometres over the earth's radius are radians, so a hundredth of the radius at 1000 pixels
    // per radian reaches 10 pixels.
    for (float km : ALayer.GroundWidths)
        reach = std::max(reach, km / TileEarthRadiusKm * APixelsPerRadian);
    return reach;
}

// The result is in radians, and the larger of pixel and ground width wins. At 1000 pixels per
// radian a 4 pixel line without ground width gives 0.002. APixelsPerRadian must be above zero, as
// it is a divisor.
double RibbonHalfWidth(const TMapLineLayer& ALayer, const std::vector<int>& ALineOf, int AIndex,
                       double APixelsPerRadian)
{
    const int line = (AIndex >= 0 && size_t(AIndex) < ALineOf.size()) ? ALineOf[size_t(AIndex)] : -1;
    const double pixels = LineWidthOf(ALayer, line);
    const double km = (line >= 0 && line < ALayer.GroundWidths.size()) ? ALayer.GroundWidths[line] : 0.0;
    return std::max(pixels / APixelsPerRadian, km / TileEarthRadiusKm) / 2;
}

// ---------------------------------------------------------------------------
// Area layers

namespace {

bool AreaPartShown(const TMapAreaLayer& ALayer, int AIndex, int AHiddenAreaLayer,
                   const TAreaPartDrawnFunc& ADrawn, TAreaPart APart)
{
    // The callback is asked last, so it is not called for the hidden layer or for one without
    // areas.
    return ADrawn && ALayer.Areas && AIndex != AHiddenAreaLayer && ADrawn(AIndex, APart);
}

} // namespace

bool AreaFillDrawn(const TMapAreaLayer& ALayer, int AIndex, int AHiddenAreaLayer,
                   const TAreaPartDrawnFunc& ADrawn)
{
    return ALayer.Filled && AreaPartShown(ALayer, AIndex, AHiddenAreaLayer, ADrawn, apFills);
}

bool AreaOutlineDrawn(const TMapAreaLayer& ALayer, int AIndex, int AHiddenAreaLayer,
                      const TAreaPartDrawnFunc& ADrawn)
{
    return ALayer.Outlined && ALayer.OutlineWidth > 0 &&
           AreaPartShown(ALayer, AIndex, AHiddenAreaLayer, ADrawn, apOutlines);
}

bool UserFillsDrawn(const TMapAreaLayer& ALayer, int AIndex, int AHiddenAreaLayer,
                    const TAreaPartDrawnFunc& ADrawn)
{
    // Filled is not consulted: user fills can show on a layer whose own fill is off.
    return !ALayer.UserFills.isEmpty() && AreaPartShown(ALayer, AIndex, AHiddenAreaLayer, ADrawn, apFills);
}

bool SameColors(const QList<TColor>& A, const QList<TColor>& B)
{
    return A == B;
}

bool AreaFillStale(quint32 AList, int ASerial, const QList<TColor>& AColors, const TMapAreaLayer& ALayer)
{
    return AList == 0 || ASerial != ALayer.Serial || !SameColors(AColors, ALayer.FillColors);
}

bool AreaOutlineStale(quint32 AList, int ASerial, bool AJoins, const TMapAreaLayer& ALayer)
{
    // A new outline width alone does not make the list stale; crossing the wide-line limit does,
    // because joins are then needed or no longer needed.
    return AList == 0 || ASerial != ALayer.Serial || IsWideLine(ALayer.OutlineWidth) != AJoins;
}

bool AreaListColor(const TMapAreaLayer& ALayer, int AArea, int AAreaCount, bool& ACustom, TColor& AColor)
{
    // Per-area colours count only when there is exactly one for each area; otherwise every area
    // takes the layer's colour. Only a per-area NoFillColor suppresses the fill.
    ACustom = ALayer.FillColors.size() == AAreaCount && AArea >= 0 && AArea < AAreaCount;
    AColor = ACustom ? ALayer.FillColors[AArea] : ALayer.FillColor;
    return !(ACustom && AColor == NoFillColor);
}

int AreaOutlineTile(const TCountryPoint& APoint)
{
    constexpr qint64 step = qint64(AreaOutlineTileDeg) * 1000000;
    // The remainder keeps the sign in C++, hence the second wrap: -200 degrees gives -20, then
    // 340. Both -180 and 180 land on 0.
    const qint64 lon = ((qint64(APoint.Lon) + 180000000) % 360000000 + 360000000) % 360000000;
    const qint64 rows = 180 / AreaOutlineTileDeg;
    // Latitude 90 would fall one row past the end, so it is held in the last row.
    const qint64 row = std::clamp((qint64(APoint.Lat) + 90000000) / step, qint64(0), rows - 1);
    return int(row * AreaOutlineTileColumns + lon / step);
}

namespace {

// A coordinate in 1e-6 degree, within what the point type holds.
qint32 MicroDegrees(double ADegrees)
{
    if (!std::isfinite(ADegrees))
        return 0;
    // The limit of 2e9 stays below the 32-bit maximum of 2147483647.
    return qint32(std::lround(std::clamp(ADegrees * 1e6, -2e9, 2e9)));
}

TCountryPoint CountryPointOf(const TLatLon& APoint)
{
    return TCountryPoint{MicroDegrees(APoint.Latitude), MicroDegrees(APoint.Longitude)};
}

} // namespace

int AreaOutlineTileOf(const TLatLon& APoint)
{
    // Tested here because MicroDegrees would turn a bad coordinate into 0 and so pick a tile in
    // mid-grid.
    if (!std::isfinite(APoint.Latitude) || !std::isfinite(APoint.Longitude))
        return 0;
    return AreaOutlineTile(CountryPointOf(APoint));
}

// Zero points separate the runs, and no segment crosses one. A segment is filed whole under the
// tile of its start point, even when it ends in another.
std::vector<std::vector<TVectorSegment>> VectorListTileSegments(std::span<const TLatLon> APoints,
                                                                double AToleranceDeg)
{
    std::vector<std::vector<TVectorSegment>> tiles(AreaOutlineTileCount);
    const int n = int(APoints.size());
    TCountryRing line;
    for (int first = 0; first < n;) {
        if (IsZeroLatLon(APoints[size_t(first)])) {
            ++first;
            continue;
        }
        int end = first;
        while (end < n && !IsZeroLatLon(APoints[size_t(end)]))
            ++end;
        line.clear();
        for (int i = first; i < end; ++i)
            line.push_back(CountryPointOf(APoints[size_t(i)]));
        const std::vector<size_t> kept = SimplifiedPolylinePoints(line, AToleranceDeg);
        for (size_t k = 1; k < kept.size(); ++k) {
            // Kept indices count from the run's start: for a run starting at 10, kept 0 and 2
            // become segment 10 to 12.
            const int from = first + int(kept[k - 1]);
            const int to = first + int(kept[k]);
            tiles[size_t(AreaOutlineTileOf(APoints[size_t(from)]))].emplace_back(from, to);
        }
        first = end;
    }
    return tiles;
}

TLatLon CountryPointLatLon(const TCountryPoint& APoint)
{
    return MakeLatLon(APoint.Lat / 1e6, APoint.Lon / 1e6);
}

std::vector<TCountryPoint> RingJoinPoints(const TCountryRing& ARing)
{
    std::vector<TCountryPoint> ring;
    ring.reserve(ARing.size());
    for (const TCountryPoint& p : ARing)
        if (ring.empty() || !(ring.back() == p))
            ring.push_back(p);
    // One removal is enough, since repeats are already collapsed: A B C A becomes A B C.
    if (ring.size() > 1 && ring.back() == ring.front())
        ring.pop_back();
    std::vector<TCountryPoint> joins;
    const size_t n = ring.size();
    if (n < 2)
        return joins;
    for (size_t k = 0; k < n; ++k) {
        // Adding n first keeps the unsigned index from wrapping below zero at k = 0.
        const TLatLon a = CountryPointLatLon(ring[(k + n - 1) % n]);
        const TLatLon b = CountryPointLatLon(ring[k]);
        const TLatLon c = CountryPointLatLon(ring[(k + 1) % n]);
        if (IsBendAt(a, b, c))
            joins.push_back(ring[k]);
    }
    return joins;
}

bool UserFillInRange(const TCountryFill& AFill, int AAreaCount)
{
    return AFill.CountryIndex >= 0 && AFill.CountryIndex < AAreaCount;
}
