/*
 * Sorts symbols, line segments and labels into tiles of a 5 degree grid and gives each tile a
 * bounding cap on the unit sphere, so that a view can drop whole tiles with one test. The builders
 * work in two passes: they sum unit vectors to find a cap's centre, then widen the cap over the
 * same items. The cap tests rely on a view filled in by InitTileView and err towards visible. The
 * update functions keep the results in caches and rebuild them when the source arrays change; a
 * changed look, width or join setting drops just the drawn data. For labels, MarkLabelCandidates
 * refreshes the cache, runs the cap tests and stamps the labels worth placing, which LabelMarked
 * then reads.
 */
#include "globe/UMapTiles.h"

#include <algorithm>
#include <cmath>

namespace {

// As a cap's radius this value stands for the whole sphere: the builders no longer widen such a
// cap, and CapVisible accepts it without projecting anything.
constexpr double Pi = 3.14159265358979323846;
// Caps grow by this much so that rounding never drops an item on their edge.
constexpr double CapSlack = 1e-7;

// A point at exactly latitude 0 and longitude 0 divides one line from the next and is never a
// vertex itself.
bool IsSeparator(const TLatLon& P)
{
    return P.Latitude == 0 && P.Longitude == 0;
}

// Guards the sums and caps: one NaN added to a sum would spoil the centre, and with it the cap of
// the whole tile.
bool IsFiniteVec(const TVec3& V)
{
    return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z);
}

// N counts the vectors because CapOfSum scales its cancelling threshold with it.
void AddToSum(TCapSum& ASum, const TVec3& V)
{
    ASum.X += V.X;
    ASum.Y += V.Y;
    ASum.Z += V.Z;
    ++ASum.N;
}

// The cap of a sum of unit vectors: centred on their mean direction with
// radius 0 (the caller grows it over the items), or the whole sphere around
// the fallback centre when the vectors cancel out.
TMapCap CapOfSum(const TCapSum& ASum, const TVec3& AFallback)
{
    const double len = std::sqrt(ASum.X * ASum.X + ASum.Y * ASum.Y + ASum.Z * ASum.Z);
    // The negated comparison also catches a NaN length. For 4 vectors the sum must be at least
    // 4e-9 long; an empty sum counts as one vector, so it takes the fallback too and the division
    // below never meets zero.
    if (!(len >= std::max(ASum.N, 1) * 1e-9))
        return TMapCap{AFallback.X, AFallback.Y, AFallback.Z, Pi};
    return TMapCap{ASum.X / len, ASum.Y / len, ASum.Z / len, 0};
}

TVec3 CapCentre(const TMapCap& ACap)
{
    return TVec3{ACap.X, ACap.Y, ACap.Z};
}

// Takes the shorter way round for the difference of two longitudes within -180..180: from 179 to
// -179 the raw -358 becomes 2. One turn is corrected at most.
double FoldLongitude(double ADelta)
{
    if (ADelta > 180)
        return ADelta - 360;
    if (ADelta < -180)
        return ADelta + 360;
    return ADelta;
}

// The tiles of items given by cell: the occupied cells in ascending order and
// each item's tile index.
std::vector<int> TilesOfCells(const std::vector<int>& ACells, std::vector<int>& ATileOf)
{
    // Cells must lie in 0..TileCellCount - 1, which TileCellOf ensures. Cells 7, 3, 7 give the
    // tiles {3, 7} and the item indexes {1, 0, 1}, so tile numbers are dense whatever cells are
    // empty.
    std::vector<bool> occupied(TileCellCount, false);
    for (int c : ACells)
        occupied[size_t(c)] = true;
    std::vector<int> tiles;
    std::vector<int> tileOfCell(TileCellCount, -1);
    for (int c = 0; c < TileCellCount; ++c)
        if (occupied[size_t(c)]) {
            tileOfCell[size_t(c)] = int(tiles.size());
            tiles.push_back(c);
        }
    ATileOf.resize(ACells.size());
    for (size_t i = 0; i < ACells.size(); ++i)
        ATileOf[i] = tileOfCell[size_t(ACells[i])];
    return tiles;
}

void AllocateTiles(TMapTiles& ATiles, size_t ACount)
{
    // Every per-tile array gets the same length, as they are all read by the same tile index.
    // AllScreen starts true and is cleared by the first symbol without a pixel radius.
    ATiles.Items.assign(ACount, {});
    ATiles.Caps.assign(ACount, TMapCap{});
    ATiles.MaxRadiusPx.assign(ACount, 0);
    ATiles.MaxRadiusKm.assign(ACount, 0);
    ATiles.AllScreen.assign(ACount, true);
    std::array<bool, CircleSymbolCount> none{};
    ATiles.Shapes.assign(ACount, none);
}

} // namespace

int TileCellOf(double ALat, double ALon)
{
    // Converting a NaN or an infinity to int is undefined, so such items go to cell 0; they stay
    // in the tile's items but do not count for its cap.
    if (!std::isfinite(ALat) || !std::isfinite(ALon))
        return 0;
    // Latitude 52 gives floor(142 / 5) = row 28. The north pole itself would fall one row past the
    // 5 degree band below it, so the clamp puts it into the last row.
    const int row = std::clamp(int(std::floor((ALat + 90) / 5)), 0, TileGridRows - 1);
    // Brings any longitude into -180..180 with 180 itself becoming -180: 190 turns into -170 and
    // so column 2, the same cell as the equal place given as -170.
    const double lon = ALon - std::floor((ALon + 180) / 360) * 360;
    const int column = std::clamp(int(std::floor((lon + 180) / 5)), 0, TileGridColumns - 1);
    return row * TileGridColumns + column;
}

// An empty APicked means all symbols, not none. Items hold indexes into ASymbols in either case,
// so callers can look symbols up without the pick list; picked indexes must be valid for ASymbols.
TMapTiles BuildSymbolTiles(const TMapSymbols& ASymbols, int AMinCount, int AMinScreenCount,
                           std::span<const int> APicked)
{
    TMapTiles tiles;
    // Symbol k of the ones sorted is symbol indexOf(k) of the array.
    const bool picked = !APicked.empty();
    const qsizetype n = picked ? qsizetype(APicked.size()) : ASymbols.size();
    const auto indexOf = [&](qsizetype k) { return picked ? qsizetype(APicked[size_t(k)]) : k; };
    if (n == 0)
        return tiles;

    bool allScreen = true;
    for (qsizetype k = 0; k < n; ++k)
        if (!(ASymbols[indexOf(k)].RadiusPx > 0)) {
            allScreen = false;
            break;
        }
    std::vector<int> tileOf;
    // Few symbols share a single tile, marked by cell -1. With the limits 4096 and 1024 used
    // below, 500 symbols stay together, 2000 are split only if all are screen-sized, and 5000 are
    // always split.
    if (n < AMinCount && (n < AMinScreenCount || !allScreen)) {
        tiles.Tiles = {-1};
        tileOf.assign(size_t(n), 0);
    } else {
        std::vector<int> cells(static_cast<size_t>(n));
        for (qsizetype k = 0; k < n; ++k) {
            const TMapSymbol& s = ASymbols[indexOf(k)];
            cells[size_t(k)] = TileCellOf(s.Lat, s.Lon);
        }
        tiles.Tiles = TilesOfCells(cells, tileOf);
    }

    const size_t count = tiles.Tiles.size();
    AllocateTiles(tiles, count);
    std::vector<TCapSum> sums(count);
    std::vector<TVec3> fallback(count);
    std::vector<bool> hasFallback(count, false);
    std::vector<TVec3> vectors(static_cast<size_t>(n));
    for (qsizetype k = 0; k < n; ++k) {
        const TMapSymbol& s = ASymbols[indexOf(k)];
        const size_t t = size_t(tileOf[size_t(k)]);
        tiles.Items[t].push_back(int(indexOf(k)));
        // A symbol without a position cannot be drawn; it must not spoil its tile's cap.
        const TVec3 v = LatLonToVec3(MakeLatLon(s.Lat, s.Lon));
        // Kept for the second pass, which needs the cap's centre and therefore cannot run until
        // all sums are complete.
        vectors[size_t(k)] = v;
        if (IsFiniteVec(v)) {
            AddToSum(sums[t], v);
            if (!hasFallback[t]) {
                fallback[t] = v;
                hasFallback[t] = true;
            }
        }
        // The minimum pixel radius counts as well, since a ground-sized symbol can be drawn that
        // large when zoomed out. Both maxima are kept because which of them governs depends on the
        // zoom.
        tiles.MaxRadiusPx[t] = std::max(tiles.MaxRadiusPx[t], std::max(s.RadiusPx, s.MinRadiusPx));
        tiles.MaxRadiusKm[t] = std::max(tiles.MaxRadiusKm[t], s.RadiusKm);
        if (!(s.RadiusPx > 0))
            tiles.AllScreen[t] = false;
        const int shape = int(s.Symbol);
        // A symbol value outside the known shapes must not index past the array of flags.
        if (shape >= 0 && shape < CircleSymbolCount)
            tiles.Shapes[t][size_t(shape)] = true;
    }
    for (size_t t = 0; t < count; ++t)
        tiles.Caps[t] = CapOfSum(sums[t], fallback[t]);
    // Widens each cap to its farthest symbol. Caps of the whole sphere are left alone, and symbols
    // without a position do not take part.
    for (qsizetype i = 0; i < n; ++i) {
        TMapCap& cap = tiles.Caps[size_t(tileOf[size_t(i)])];
        if (cap.Radius < Pi && IsFiniteVec(vectors[size_t(i)]))
            cap.Radius = std::max(cap.Radius, VectorAngle(CapCentre(cap), vectors[size_t(i)]));
    }
    for (TMapCap& cap : tiles.Caps)
        if (cap.Radius < Pi)
            cap.Radius += CapSlack;
    return tiles;
}

// A segment is named by the index of its second point and filed under the cell of its first point.
// It may therefore reach far beyond that cell, and only the cap, not the cell, tells what a tile
// covers. ALineTiles receives the ascending, distinct tile indexes of each line.
TMapTiles BuildLineTiles(std::span<const TLatLon> APoints, int AMinCount, std::vector<std::vector<int>>& ALineTiles)
{
    TMapTiles tiles;
    ALineTiles.clear();
    const size_t n = APoints.size();

    // Line numbers: one per maximal run of non-separator points.
    std::vector<int> lineOf(n, -1);
    // For the points A, B, separator, C, D, E the line numbers are 0, 0, -1, 1, 1, 1 and the
    // segment ends below are 1, 4 and 5. Several separators in a row open no empty line.
    int lines = 0;
    for (size_t i = 0; i < n; ++i) {
        if (IsSeparator(APoints[i]))
            continue;
        if (i == 0 || IsSeparator(APoints[i - 1]))
            ++lines;
        lineOf[i] = lines - 1;
    }
    ALineTiles.assign(size_t(lines), {});

    // Segment ends: the second point of every pair of neighbouring line points.
    std::vector<int> ends;
    for (size_t i = 1; i < n; ++i)
        if (lineOf[i] >= 0 && lineOf[i - 1] >= 0)
            ends.push_back(int(i));
    // With single points only there are no tiles, but ALineTiles still has an empty list for each
    // line, so indexing it by line number stays valid.
    if (ends.empty())
        return tiles;

    std::vector<int> tileOf;
    // The limit counts segments, not points.
    if (qsizetype(ends.size()) < AMinCount) {
        tiles.Tiles = {-1};
        tileOf.assign(ends.size(), 0);
    } else {
        std::vector<int> cells(ends.size());
        for (size_t k = 0; k < ends.size(); ++k) {
            const TLatLon& a = APoints[size_t(ends[k] - 1)];
            cells[k] = TileCellOf(a.Latitude, a.Longitude);
        }
        tiles.Tiles = TilesOfCells(cells, tileOf);
    }

    const size_t count = tiles.Tiles.size();
    AllocateTiles(tiles, count);
    std::vector<TCapSum> sums(count);
    std::vector<TVec3> fallback(count);
    std::vector<bool> hasFallback(count, false);

    // Five samples along each segment, linear in latitude and longitude.
    const auto forEachSample = [&](size_t AEnd, auto&& AVisit) {
        const TLatLon& a = APoints[AEnd - 1];
        const TLatLon& b = APoints[AEnd];
        const double dLat = b.Latitude - a.Latitude;
        // Folding keeps a segment across the 180 degree meridian short: from 179 to -179 the
        // samples lie at 179, 179.5, 180, 180.5 and 181 instead of running round the globe.
        const double dLon = FoldLongitude(b.Longitude - a.Longitude);
        for (int q = 0; q <= 4; ++q) {
            const double f = q / 4.0;
            AVisit(LatLonToVec3(MakeLatLon(a.Latitude + dLat * f, a.Longitude + dLon * f)));
        }
    };

    // Suppresses repeats only while a line stays in one tile. A line that leaves a tile and
    // returns is entered twice, which the sorting at the end removes.
    std::vector<int> lastTileOfLine(size_t(lines), -1);
    for (size_t k = 0; k < ends.size(); ++k) {
        const size_t t = size_t(tileOf[k]);
        tiles.Items[t].push_back(ends[k]);
        forEachSample(size_t(ends[k]), [&](const TVec3& v) {
            if (!IsFiniteVec(v))
                return;
            AddToSum(sums[t], v);
            if (!hasFallback[t]) {
                fallback[t] = v;
                hasFallback[t] = true;
            }
        });
        const int line = lineOf[size_t(ends[k])];
        if (lastTileOfLine[size_t(line)] != int(t)) {
            ALineTiles[size_t(line)].push_back(int(t));
            lastTileOfLine[size_t(line)] = int(t);
        }
    }

    for (size_t t = 0; t < count; ++t)
        tiles.Caps[t] = CapOfSum(sums[t], fallback[t]);
    // Every sample lies within the cap, with an eighth of its segment's length
    // to spare for the bulge of the drawn pieces between the samples.
    for (size_t k = 0; k < ends.size(); ++k) {
        TMapCap& cap = tiles.Caps[size_t(tileOf[k])];
        if (!(cap.Radius < Pi))
            continue;
        const TLatLon& a = APoints[size_t(ends[k] - 1)];
        const TLatLon& b = APoints[size_t(ends[k])];
        const double dLon = FoldLongitude(b.Longitude - a.Longitude);
        // Uses the cosine of the latitude nearer the equator, the larger of the two, so the
        // east-west part of the length is estimated too long rather than too short.
        const double lengthDeg = std::hypot(b.Latitude - a.Latitude,
                                            dLon * std::cos(std::min(std::abs(a.Latitude), std::abs(b.Latitude)) *
                                                            kDegToRad));
        // A segment of 8 degrees along the equator gets a spare of 1 degree, about 0.01745
        // radians.
        const double spare = lengthDeg * kDegToRad / 8;
        const TVec3 centre = CapCentre(cap);
        forEachSample(size_t(ends[k]), [&](const TVec3& v) {
            if (IsFiniteVec(v) && std::isfinite(spare))
                cap.Radius = std::max(cap.Radius, VectorAngle(centre, v) + spare);
        });
    }
    // Unlike the symbol caps these can grow noticeably through the spare, so they are held at Pi,
    // the value for the whole sphere.
    for (TMapCap& cap : tiles.Caps)
        if (cap.Radius < Pi)
            cap.Radius = std::min(cap.Radius + CapSlack, Pi);

    for (std::vector<int>& list : ALineTiles)
        if (list.size() > 1) {
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
        }
    return tiles;
}

// Turns references from lists to tiles into the lists of each tile. Comparing with the last name
// removes duplicates only if all references of one list come together: list 4 referring to tiles
// 2, 5, 2 is entered once in tile 2. Names come out in the order of the references; tiles out of
// range are skipped.
std::vector<std::vector<int>> InvertTileLists(std::span<const TTileRef> ARefs, int ATileCount)
{
    std::vector<std::vector<int>> result;
    if (ATileCount < 0)
        return result;
    result.resize(size_t(ATileCount));
    for (const TTileRef& ref : ARefs) {
        if (ref.Tile < 0 || ref.Tile >= ATileCount)
            continue;
        std::vector<int>& names = result[size_t(ref.Tile)];
        if (names.empty() || names.back() != ref.List)
            names.push_back(ref.List);
    }
    return result;
}

int TileCount(const TMapTiles& ATiles)
{
    return int(ATiles.Tiles.size());
}

// The matrix is read in OpenGL column order. On a failure AView keeps its former content, and the
// negated comparisons refuse NaN sizes as well. SeeThrough is reset here, so a caller that wants
// it must set it after this call.
bool InitTileView(std::span<const double> AMatrix, double AWidth, double AHeight, double AScale, TTileView& AView)
{
    if (AMatrix.size() < 16 || !(AWidth > 0) || !(AHeight > 0) || !(AScale > 0))
        return false;
    // The negated third row of the matrix is the direction in which depth falls, which is the
    // direction towards the viewer. Normalised, its dot product with a surface point is negative
    // on the far side of the globe.
    const double tx = -AMatrix[2];
    const double ty = -AMatrix[6];
    const double tz = -AMatrix[10];
    const double len = std::sqrt(tx * tx + ty * ty + tz * tz);
    if (!(len > 0))
        return false;
    TTileView view;
    std::copy_n(AMatrix.begin(), 16, view.Matrix.begin());
    view.Width = AWidth;
    view.Height = AHeight;
    // The larger side scales both axes in TileViewProject, so the globe is not distorted in a
    // window that is not square.
    view.Size = std::max(AWidth, AHeight);
    view.Scale = AScale;
    view.Toward = TVec3{tx / len, ty / len, tz / len};
    view.SeeThrough = false;
    AView = view;
    return true;
}

// An orthographic projection, so there is no division by w. In a window of 800 x 600 the
// transformed point (0.5, 0.5) lands at 400 + 200 = 600 and 300 - 200 = 100; the minus makes y run
// downwards.
void TileViewProject(const TTileView& AView, double X, double Y, double Z, double& SX, double& SY)
{
    const auto& m = AView.Matrix;
    SX = AView.Width / 2 + (m[0] * X + m[4] * Y + m[8] * Z + m[12]) * AView.Size / 2;
    SY = AView.Height / 2 - (m[1] * X + m[5] * Y + m[9] * Z + m[13]) * AView.Size / 2;
}

namespace {

// Whether a disc reaches the window when its radius grows with the chord
// 2 sin(AAngle / 2) of an angle (AInside tells for a chord). Most discs are
// decided by bounds of the chord from its series (with room for the sine's
// rounding): the answer only grows with the chord, so a bound that decides
// gives the answer the sine would.
constexpr double ChordSlack = 1e-12;
// AInside must be monotonic, staying true once a growing chord has made it true; otherwise the
// bounds could contradict the exact test.
template <class TInside>
bool ChordReachesWindow(double AAngle, const TInside& AInside)
{
    if (AAngle >= 0) {
        // The angle itself is an upper bound of the chord and e - e^3/24 a lower one. For 1 radian
        // they are 1 and 0.95833 round the true 0.95885, so the sine is needed only if the
        // window's edge falls between them.
        if (!AInside(AAngle * (1 + ChordSlack)))
            return false;
        if (AInside((AAngle - AAngle * AAngle * AAngle / 24) * (1 - ChordSlack)))
            return true;
    }
    return AInside(2 * std::sin(AAngle / 2));
}

// Whether AToward < -sin(AAngle) - 1e-9: a cap of angular radius AAngle whose
// centre has the dot product AToward with the view direction lies wholly
// behind the horizon. The sine only where the bounds
// e - e^3/6 <= sin e <= e (with room for its rounding) leave it open.
bool BehindHorizon(double AToward, double AAngle)
{
    // For an angle of 0.5 the bounds are 0.47917 and 0.5: a dot product of -0.6 is behind and -0.4
    // is not, without a sine. Callers pass angles below 90 degrees only, where the sine still
    // grows with the angle.
    if (AAngle >= 0) {
        if (AToward < -(AAngle * (1 + ChordSlack)) - 1e-9)
            return true;
        if (AToward >= -((AAngle - AAngle * AAngle * AAngle / 6) * (1 - ChordSlack)) - 1e-9)
            return false;
    }
    return AToward < -std::sin(AAngle) - 1e-9;
}

// Tests the square round the disc, so a disc just off a corner of the window may still count as
// inside. It never rejects a disc that touches the window.
bool InsideWindow(const TTileView& AView, double SX, double SY, double AReach)
{
    return SX + AReach >= 0 && SX - AReach <= AView.Width && SY + AReach >= 0 && SY - AReach <= AView.Height;
}

} // namespace

// AExtraRadius widens the cap in radians and AExtraPixels on the screen; negative values count as
// 0. A false answer means that nothing within the widened cap can show, while true may be given
// for a cap that is just outside.
bool CapVisible(const TMapCap& ACap, const TTileView& AView, double AExtraRadius, double AExtraPixels)
{
    const double e = ACap.Radius + std::max(AExtraRadius, 0.0);
    if (e >= Pi)
        return true;
    // Wholly behind the horizon of the orthographic view (tested only for
    // caps whose centre lies on the far side at all).
    if (!AView.SeeThrough && e < Pi / 2) {
        // Caps of 90 degrees and more skip this test because they always reach the horizon,
        // wherever their centre lies.
        const double toward = Vec3Dot(CapCentre(ACap), AView.Toward);
        if (toward < -1e-9 && BehindHorizon(toward, e))
            return false;
    }
    double sx = 0;
    double sy = 0;
    TileViewProject(AView, ACap.X, ACap.Y, ACap.Z, sx, sy);
    // Projection never lengthens a distance, so the chord bounds how far cap points lie from the
    // projected centre. With e = 0.1, a scale of 1000 and 2 extra pixels the reach is (0.09996 +
    // 0.002) x 1000 + 2 + 1, about 105 pixels.
    const double extra = std::max(AExtraPixels, 0.0);
    return ChordReachesWindow(
        e, [&](double AChord) { return InsideWindow(AView, sx, sy, (AChord + 0.002) * AView.Scale + extra + 1); });
}

// AXYZ holds x, y, z triples; an incomplete last triple is ignored. Vertices are normalised for
// the sum, so those farther from the centre do not pull the direction towards themselves.
TMapCap CapOfVertices(std::span<const float> AXYZ, double ARadius)
{
    TCapSum sum;
    for (size_t i = 0; i + 2 < AXYZ.size(); i += 3) {
        const double x = AXYZ[i], y = AXYZ[i + 1], z = AXYZ[i + 2];
        const double len = std::sqrt(x * x + y * y + z * z);
        if (len > 0)
            AddToSum(sum, TVec3{x / len, y / len, z / len});
    }
    // Without a usable vertex the cap becomes the whole sphere, so the owner is drawn rather than
    // lost.
    if (sum.N == 0)
        return TMapCap{0, 0, 1, Pi};
    TMapCap cap = CapOfSum(sum, TVec3{0, 0, 1});
    if (cap.Radius >= Pi)
        return cap;
    const TVec3 centre = CapCentre(cap);
    // VectorAngle does not depend on length, so the raw vertices can be measured here. Vertices
    // spread 90 degrees or more from the centre turn the cap into the whole sphere.
    double widest = 0;
    for (size_t i = 0; i + 2 < AXYZ.size(); i += 3)
        widest = std::max(widest, VectorAngle(centre, TVec3{AXYZ[i], AXYZ[i + 1], AXYZ[i + 2]}));
    // The points lie up to ARadius - 1 off the unit sphere.
    cap.Radius = widest >= Pi / 2 ? Pi : widest + std::max(ARadius - 1, 0.0) + 1e-6;
    return cap;
}

// Makes one point per symbol in the array's order and skips none, so a symbol's index also finds
// its point.
std::vector<TVec3> SymbolPoints(const TMapSymbols& ASymbols)
{
    std::vector<TVec3> points;
    points.reserve(size_t(ASymbols.size()));
    for (const TMapSymbol& symbol : ASymbols)
        points.push_back(LatLonToVec3(MakeLatLon(symbol.Lat, symbol.Lon)));
    return points;
}

// Groups items by cubes of side ACell in the space of the unit vectors, which needs no special
// case at the poles or the 180 degree meridian. Items whose point is not finite appear in no
// group. ACell must be above 0.
std::vector<TItemGroup> GroupItemsByCell(const std::vector<int>& AItems, const std::function<TVec3(int)>& APointOf,
                                         double ACell)
{
    struct TKeyed
    {
        std::array<double, 3> Key;
        int Item;
        TVec3 Point;
    };
    std::vector<TKeyed> keyed;
    keyed.reserve(AItems.size());
    for (const int i : AItems) {
        const TVec3 v = APointOf(i);
        if (!IsFiniteVec(v))
            continue;
        // With a cell of 0.01 the point (0.705, -0.004, 0.709) gets the key (70, -1, 70); floor
        // keeps the cubes on both sides of zero apart.
        keyed.push_back({{std::floor(v.X / ACell), std::floor(v.Y / ACell), std::floor(v.Z / ACell)}, i, v});
    }
    // Sorting brings equal keys together for the scan below, and being stable it keeps the items
    // of a group in the order of AItems.
    std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyed& A, const TKeyed& B) { return A.Key < B.Key; });
    std::vector<TItemGroup> groups;
    for (size_t first = 0; first < keyed.size();) {
        size_t last = first;
        TCapSum sum;
        while (last < keyed.size() && keyed[last].Key == keyed[first].Key)
            AddToSum(sum, keyed[last++].Point);
        TItemGroup g;
        g.Centres = CapOfSum(sum, keyed[first].Point);
        // CapOfSum may have returned the whole sphere round the fallback. The radius is measured
        // anew from whatever centre it chose, so the group's cap stays tight.
        g.Centres.Radius = 0;
        for (size_t k = first; k < last; ++k) {
            g.Centres.Radius = std::max(g.Centres.Radius, VectorAngle(CapCentre(g.Centres), keyed[k].Point));
            g.Items.push_back(keyed[k].Item);
        }
        g.Centres.Radius += CapSlack;
        // Stored once so that GroupCapVisible needs no sine of the group's radius for each view.
        g.CentresChord = 2 * std::sin(g.Centres.Radius / 2);
        groups.push_back(std::move(g));
        first = last;
    }
    return groups;
}

// An upper bound of the pixels a projected point moves per unit of model space, taken from the
// root of the squares of the first two matrix rows. With an identity matrix and a size of 800 it
// gives 566 where the true value is 400; too large merely keeps more groups.
double ViewLinearBound(const TTileView& AView)
{
    const auto& m = AView.Matrix;
    return AView.Size / 2 * std::sqrt(m[0] * m[0] + m[4] * m[4] + m[8] * m[8] + m[1] * m[1] + m[5] * m[5] + m[9] * m[9]);
}

// Answers for all items of a group at once: false only if no item centred within ACentres would
// pass CapVisible with extras up to the given ones. ALinear must be ViewLinearBound of the same
// view.
bool GroupCapVisible(const TMapCap& ACentres, double ACentresChord, const TTileView& AView, double AExtraRadius,
                     double AExtraPixels, double ALinear)
{
    const double e = std::max(AExtraRadius, 0.0);
    // The horizon test needs the items' reach and the spread of their centres together. The window
    // test below takes just the reach as an angle and adds the spread as ACentresChord x ALinear
    // pixels.
    const double whole = e + ACentres.Radius;
    if (whole >= Pi / 2)
        return true;
    if (!AView.SeeThrough) {
        const double toward = Vec3Dot(CapCentre(ACentres), AView.Toward);
        if (BehindHorizon(toward, whole))
            return false;
    }
    double sx = 0, sy = 0;
    TileViewProject(AView, ACentres.X, ACentres.Y, ACentres.Z, sx, sy);
    return ChordReachesWindow(e, [&](double AChord) {
        return InsideWindow(AView, sx, sy,
                            (AChord + 0.002) * AView.Scale + std::max(AExtraPixels, 0.0) + 1 + ACentresChord * ALinear + 2);
    });
}

// True when the cap's chord is over four times the larger window side. A radius of 0.05 at a scale
// of 100000 gives some 5000 pixels, which is much larger than a window of 1000 but not than one of
// 1600.
bool TileMuchLargerThanView(const TMapCap& ACap, const TTileView& AView)
{
    const double chord = ACap.Radius >= Pi ? 2 : 2 * std::sin(ACap.Radius / 2);
    return chord * AView.Scale > 4 * AView.Size;
}

// The arc tangent of cross and dot product stays exact for tiny and nearly opposite angles, where
// an arc cosine loses digits. The vectors need not have unit length; a zero vector gives 0.
double VectorAngle(const TVec3& A, const TVec3& B)
{
    const double cx = A.Y * B.Z - A.Z * B.Y;
    const double cy = A.Z * B.X - A.X * B.Z;
    const double cz = A.X * B.Y - A.Y * B.X;
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), Vec3Dot(A, B));
}

bool IsWideLine(double AWidth)
{
    return AWidth >= 3;
}

// Returns an odd stride from 1 to 15. Width 20 with pieces of 0.5 gives q = 5.29, k = 5 and a
// stride of 11. Lengths or widths that are not above 0 give 1, a join at every point.
int JoinPointStride(double APieceLength, double AWidth)
{
    if (!(APieceLength > 0) || !(AWidth > 0))
        return 1;
    const double q = std::sqrt(0.35 * AWidth) / APieceLength;
    if (!(q >= 1))
        return 1;
    // The limit of 15 comes before the conversion, so that a huge quotient from a tiny piece still
    // fits an int.
    const int k = int(std::floor(std::min(q, 15.0)));
    return 2 * k > 12 ? 15 : 2 * k + 1;
}

// True for a turn of more than half a degree. The cross product is compared with the sine times
// both lengths, which saves a division: (1, 0) and (1, 0.01) give 0.01 against 0.00873, a bend.
// The dot product catches a full reversal, whose cross product is 0. An edge of no length has no
// direction and makes no bend.
bool IsBend(const TPlanePoint& U, const TPlanePoint& V)
{
    const double lu = std::hypot(U.X, U.Y);
    const double lv = std::hypot(V.X, V.Y);
    if (lu == 0 || lv == 0)
        return false;
    const double dot = U.X * V.X + U.Y * V.Y;
    const double cross = U.X * V.Y - U.Y * V.X;
    static const double sinHalfDegree = std::sin(0.5 * kDegToRad);
    return dot < 0 || std::abs(cross) > sinHalfDegree * lu * lv;
}

// Compares the edges in a plane at B, with longitudes shrunk by the cosine of its latitude so that
// angles are right there. The fold removes any number of full turns: 358 becomes -2.
bool IsBendAt(const TLatLon& A, const TLatLon& B, const TLatLon& C)
{
    const auto fold = [](double d) { return d - std::nearbyint(d / 360) * 360; };
    const double c = std::cos(B.Latitude * kDegToRad);
    const TPlanePoint u{fold(B.Longitude - A.Longitude) * c, B.Latitude - A.Latitude};
    const TPlanePoint v{fold(C.Longitude - B.Longitude) * c, C.Latitude - B.Latitude};
    return IsBend(u, v);
}

// The ends of the array and of each line are not corners, as they have an edge on one side only.
bool IsCornerPoint(std::span<const TLatLon> APoints, qsizetype AIndex)
{
    const qsizetype n = qsizetype(APoints.size());
    if (AIndex < 1 || AIndex >= n - 1)
        return false;
    const TLatLon& p = APoints[size_t(AIndex)];
    if (IsSeparator(p) || IsSeparator(APoints[size_t(AIndex - 1)]))
        return false;
    // Repeated points are skipped in both directions, because an edge of no length would hide the
    // bend. In A, P, P, B both middle points are therefore judged by A, P, B and give the same
    // answer.
    qsizetype a = AIndex - 1;
    while (a >= 1 && !IsSeparator(APoints[size_t(a)]) && SameExactPoint(APoints[size_t(a)], p))
        --a;
    qsizetype c = AIndex + 1;
    while (c < n - 1 && !IsSeparator(APoints[size_t(c)]) && SameExactPoint(APoints[size_t(c)], p))
        ++c;
    if (IsSeparator(APoints[size_t(a)]) || IsSeparator(APoints[size_t(c)]))
        return false;
    return IsBendAt(APoints[size_t(a)], p, APoints[size_t(c)]);
}

bool SameExactPoint(const TLatLon& A, const TLatLon& B)
{
    return A.Latitude == B.Latitude && A.Longitude == B.Longitude;
}

// Decides whether finished batches may be kept. A new field of TSymbolLook that affects the
// drawing has to be compared here too, or a change of it would leave old batches on the screen.
bool SameSymbolLook(const TSymbolLook& A, const TSymbolLook& B)
{
    return A.FillColor == B.FillColor && A.OutlineColor == B.OutlineColor && A.FillKind == B.FillKind &&
           A.OutlineKind == B.OutlineKind && A.OutlineOn == B.OutlineOn && A.FillAlpha == B.FillAlpha &&
           A.Choice == B.Choice && A.FillColors == B.FillColors && A.JoinWidth == B.JoinWidth;
}

// ---------------------------------------------------------------------------
// Symbol and line caches

void FreeTileLists(std::vector<quint32>& ALists, const TFreeTileListProc& AFree)
{
    // An entry of 0 holds no list. The vector keeps its length, since entry t belongs to tile t.
    for (quint32& list : ALists)
        if (list != 0)
            AFree(list);
}

void TSymbolBatch::Clear()
{
    Xyz.clear();
    Rgba.clear();
    Uv.clear();
    Triangles.clear();
    Lines.clear();
    Points.clear();
    Px = 0;
}

void ReleaseSymbolBatches(std::vector<TSymbolBatch>& ABatches)
{
    // Fresh batches replace the old ones so that their memory is given back; the number stays the
    // same because batches are found by tile.
    ABatches = std::vector<TSymbolBatch>(ABatches.size());
}

// Returns true when the tiles were rebuilt. A changed look alone returns false although it drops
// the batches and the view's batch, because tiles, points and groups depend only on the symbols
// and the picks.
bool UpdateSymbolTileCache(TSymbolTileCache& ACache, const TMapSymbols& ASymbols, const TSymbolLook& ALook,
                           const QList<int>& APicked, std::span<const TSymbolTileCache> AOthers)
{
    if (!SameArray(ACache.Symbols, ASymbols) || !SameArray(ACache.Picked, APicked)) {
        ACache.Symbols = ASymbols;
        ACache.Picked = APicked;
        // The old points belong to the former symbols. Another cache that holds the same array
        // lends its points, which saves converting every position again; being shared and const
        // they must not be changed through either cache.
        ACache.Points.reset();
        for (const TSymbolTileCache& other : AOthers)
            if (&other != &ACache && other.Points && SameArray(other.Symbols, ASymbols)) {
                ACache.Points = other.Points;
                break;
            }
        if (!ACache.Points)
            ACache.Points = std::make_shared<const std::vector<TVec3>>(SymbolPoints(ACache.Symbols));
        ACache.Tiles = BuildSymbolTiles(ACache.Symbols, 4096, 1024,
                                        std::span<const int>(ACache.Picked.constData(), size_t(ACache.Picked.size())));
        ACache.Batches = std::vector<TSymbolBatch>(size_t(TileCount(ACache.Tiles)) * 3);
        // Groups are left empty here for every tile, and those of the former tiles must not
        // survive, as they hold indexes into the old array.
        ACache.Groups.assign(size_t(TileCount(ACache.Tiles)), {});
        ACache.InView = TSymbolBatch{};
        ACache.InViewItems.clear();
        ACache.Look = ALook;
        return true;
    }
    if (!SameSymbolLook(ACache.Look, ALook)) {
        ReleaseSymbolBatches(ACache.Batches);
        ACache.InView = TSymbolBatch{};
        ACache.InViewItems.clear();
        ACache.Look = ALook;
    }
    return false;
}

// Returns true only when the points changed and the tiles were rebuilt. Changed widths free the
// drawn lists but keep the tiles, whose caps do not depend on them.
bool UpdateLineTileCache(TLineTileCache& ACache, const TMapLineLayer& ALayer, const TFreeTileListProc& AFree)
{
    bool rebuilt = false;
    if (!SameArray(ACache.Points, ALayer.Points)) {
        // The lists must be freed before the assignment below overwrites their handles, after
        // which nothing could release them.
        FreeTileLists(ACache.Lists, AFree);
        ACache.Points = ALayer.Points;
        std::vector<std::vector<int>> lineTiles;
        ACache.Tiles = BuildLineTiles(
            std::span<const TLatLon>(ACache.Points.constData(), size_t(ACache.Points.size())), 4096, lineTiles);
        ACache.Lists.assign(size_t(TileCount(ACache.Tiles)), 0);
        ACache.LineOf.clear();
        rebuilt = true;
    }
    if (!SameArray(ACache.Widths, ALayer.Widths)) {
        FreeTileLists(ACache.Lists, AFree);
        ACache.Widths = ALayer.Widths;
    }
    return rebuilt;
}

// Joins are part of the drawn lists, so switching them frees every list; an unchanged setting
// costs nothing.
void SetLineTileJoins(TLineTileCache& ACache, bool AJoins, const TFreeTileListProc& AFree)
{
    if (ACache.Joins == AJoins)
        return;
    FreeTileLists(ACache.Lists, AFree);
    ACache.Joins = AJoins;
}

// A separator carries the number of the line it ends, and each separator advances the count. A, B,
// separator, separator, C give 0, 0, 0, 1, 2, so these numbers match those of BuildLineTiles only
// where single separators stand between lines.
std::vector<int> LineNumbersOf(std::span<const TLatLon> APoints)
{
    std::vector<int> lineOf(APoints.size());
    int line = 0;
    for (size_t i = 0; i < APoints.size(); ++i) {
        lineOf[i] = line;
        if (IsSeparator(APoints[i]))
            ++line;
    }
    return lineOf;
}

// ---------------------------------------------------------------------------
// Label tiles

bool LabelTileCacheCurrent(const TLabelTileCache& ACache, const TMapLabelLayer& ALayer)
{
    // The length of Mark is compared as well, so that every label index of the layer has a mark
    // before LabelMarked is asked.
    return SameArray(ACache.Labels, ALayer.Labels) && SameArray(ACache.Picked, ALayer.Picked) &&
           SameArray(ACache.Circles, ALayer.Circles) && SameArray(ACache.Lines, ALayer.Lines) &&
           ACache.Mark.size() == size_t(LayerLabelCount(ALayer));
}

namespace {

// What a point label can reach: its anchor symbols grown by their radius
// and, generously, by the pixels of its text.
TLabelTileCache::TReach PointLabelReach(const TMapSymbols& ACircles, const TMapLabel& ALabel)
{
    TLabelTileCache::TReach reach;
    // A label of 10 characters gets 64 + 320 = 384 pixels of room.
    reach.TextPx = 64 + 32 * double(ALabel.Text.size());
    for (const int a : ALabel.Items) {
        if (a < 0 || a >= ACircles.size())
            continue;
        const TMapSymbol& circle = ACircles.at(a);
        const TVec3 v = LatLonToVec3(MakeLatLon(circle.Lat, circle.Lon));
        // A negative radius means that no anchor was found yet. The first valid anchor becomes the
        // centre and later ones only widen the cap, so with one anchor the radius stays 0.
        if (reach.Anchors.Radius < 0)
            reach.Anchors = TMapCap{v.X, v.Y, v.Z, 0};
        else
            reach.Anchors.Radius = std::max(reach.Anchors.Radius, VectorAngle(CapCentre(reach.Anchors), v));
        reach.Px = std::max({reach.Px, circle.RadiusPx, circle.MinRadiusPx, 3.0});
        reach.Km = std::max(reach.Km, circle.RadiusKm);
    }
    return reach;
}

bool PointLabelNearView(const TLabelTileCache::TReach& AReach, const TTileView& AView, double AGap)
{
    if (AReach.Anchors.Radius < 0)
        return false;
    // Pixels divided by the scale and kilometres divided by the earth's radius are both radians,
    // so the larger symbol size can be taken and the gap, also in radians, added.
    const double reach = std::max(AReach.Px / AView.Scale, AReach.Km / TileEarthRadiusKm) + AGap;
    return CapVisible(AReach.Anchors, AView, reach, AReach.TextPx);
}

// Tiles of fewer labels are tried label by label.
constexpr size_t MinGroupedLabels = 128;
// The side of the cubes of unit-vector space that make a group (some 60 km).
constexpr double GroupCell = 0.01;

// An empty result tells MarkLabelCandidates to try the labels singly. Each group takes the largest
// value of every reach field among its labels, which is what allows ReachGroupNearView to reject
// all of them together.
std::vector<TLabelTileCache::TReachGroup> GroupPointLabels(const std::vector<int>& ALabels,
                                                           const std::vector<TLabelTileCache::TReach>& AReach)
{
    std::vector<TLabelTileCache::TReachGroup> groups;
    if (ALabels.size() < MinGroupedLabels)
        return groups;
    // A label without an anchor is never near a view.
    const auto anchor = [&](int ALabel) {
        const TMapCap& a = AReach[size_t(ALabel)].Anchors;
        // The NaN point makes GroupItemsByCell leave the label out.
        return a.Radius < 0 ? TVec3{NAN, NAN, NAN} : CapCentre(a);
    };
    for (TItemGroup& cell : GroupItemsByCell(ALabels, anchor, GroupCell)) {
        TLabelTileCache::TReachGroup g;
        for (const int i : cell.Items) {
            const TLabelTileCache::TReach& r = AReach[size_t(i)];
            g.AnchorRadius = std::max(g.AnchorRadius, r.Anchors.Radius);
            g.Px = std::max(g.Px, r.Px);
            g.Km = std::max(g.Km, r.Km);
            g.TextPx = std::max(g.TextPx, r.TextPx);
        }
        g.Centres = cell.Centres;
        g.CentresChord = cell.CentresChord;
        g.Labels = std::move(cell.Items);
        groups.push_back(std::move(g));
    }
    return groups;
}

// False only when no label of the group passes PointLabelNearView: each
// label's anchors lie within its anchor cap round a point of the group's
// cap, and its own reach and text room are at most the group's.
bool ReachGroupNearView(const TLabelTileCache::TReachGroup& AGroup, const TTileView& AView, double AGap,
                        double ALinear)
{
    const double e = AGroup.AnchorRadius + std::max(AGroup.Px / AView.Scale, AGroup.Km / TileEarthRadiusKm) + AGap;
    return GroupCapVisible(AGroup.Centres, AGroup.CentresChord, AView, e, AGroup.TextPx, ALinear);
}

} // namespace

// The source arrays are stored first because LabelTileCacheCurrent compares against them. All
// circles are sorted here, not just those of the picked labels, so that a label's item numbers can
// be used directly as symbol indexes.
void BuildLabelTileCache(TLabelTileCache& ACache, const TMapLabelLayer& ALayer)
{
    ACache.Labels = ALayer.Labels;
    ACache.Picked = ALayer.Picked;
    ACache.Circles = ALayer.Circles;
    ACache.Lines = ALayer.Lines;
    ACache.PointTiles = BuildSymbolTiles(ACache.Circles, 4096, 1024);
    std::vector<std::vector<int>> tilesOfLine;
    ACache.LineTiles = BuildLineTiles(std::span<const TLatLon>(ACache.Lines.constData(), size_t(ACache.Lines.size())),
                                      4096, tilesOfLine);

    // The point tile of each symbol.
    std::vector<int> tileOfCircle(size_t(ACache.Circles.size()), -1);
    // Turns the tiles' item lists round, so that the tile of an anchor is found without searching.
    for (size_t t = 0; t < ACache.PointTiles.Items.size(); ++t)
        for (int i : ACache.PointTiles.Items[t])
            tileOfCircle[size_t(i)] = int(t);

    const size_t count = size_t(LayerLabelCount(ALayer));
    std::vector<TTileRef> pointRefs;
    std::vector<TTileRef> lineRefs;
    pointRefs.reserve(count);
    ACache.Always.clear();
    ACache.Reach.assign(count, TLabelTileCache::TReach());
    for (size_t i = 0; i < count; ++i) {
        const TMapLabel& label = LayerLabel(ALayer, qsizetype(i)); // const: no copy of the held array
        switch (label.Kind) {
        case mlkPoint:
            ACache.Reach[i] = PointLabelReach(ACache.Circles, label);
            // A label with several anchors may refer to the same tile more than once; as its
            // references are added together, InvertTileLists keeps one.
            for (int a : label.Items)
                if (a >= 0 && size_t(a) < tileOfCircle.size())
                    pointRefs.push_back({int(i), tileOfCircle[size_t(a)]});
            break;
        case mlkLine:
            for (int a : label.Items)
                if (a >= 0 && size_t(a) < tilesOfLine.size())
                    for (int t : tilesOfLine[size_t(a)])
                        lineRefs.push_back({int(i), t});
            break;
        case mlkArea:
            // Area labels belong to no tile and are candidates in every view.
            ACache.Always.push_back(int(i));
            break;
        }
    }
    ACache.PointLabels = InvertTileLists(pointRefs, TileCount(ACache.PointTiles));
    ACache.LineLabels = InvertTileLists(lineRefs, TileCount(ACache.LineTiles));
    ACache.PointGroups.clear();
    for (const std::vector<int>& labels : ACache.PointLabels)
        ACache.PointGroups.push_back(GroupPointLabels(labels, ACache.Reach));
    // Marks and stamp are equal after this, so LabelMarked says nothing useful until
    // MarkLabelCandidates has raised the stamp.
    ACache.Mark.assign(count, 0);
    ACache.Stamp = 0;
    ACache.Candidates.clear();
    ACache.CandidatesListed = false;
}

// Returns true when some label may have been left out, and false only when every tile was visible
// and taken whole.
bool MarkLabelCandidates(TLabelTileCache& ACache, const TMapLabelLayer& ALayer, const TTileView& AView)
{
    if (!LabelTileCacheCurrent(ACache, ALayer))
        BuildLabelTileCache(ACache, ALayer);
    // A new stamp makes all former marks stale without clearing them. When the counter wraps to 0,
    // the marks are cleared and counting restarts at 1, as an old mark could otherwise equal a new
    // stamp.
    if (++ACache.Stamp == 0) {
        std::fill(ACache.Mark.begin(), ACache.Mark.end(), 0u);
        ACache.Stamp = 1;
    }
    const quint32 stamp = ACache.Stamp;
    ACache.Candidates.clear();
    const auto stampOne = [&](int ALabel) {
        // A label reachable through several tiles or anchors enters the candidates once.
        if (ACache.Mark[size_t(ALabel)] != stamp) {
            ACache.Mark[size_t(ALabel)] = stamp;
            ACache.Candidates.push_back(ALabel);
        }
    };
    const auto stampAll = [&](const std::vector<int>& ALabels) {
        for (int i : ALabels)
            stampOne(i);
    };

    const double p = AView.Scale;
    const double gap = ALayer.Gap / p;
    bool allVisible = true;
    const TMapTiles& points = ACache.PointTiles;
    for (size_t t = 0; t < points.Caps.size(); ++t) {
        // The tile's largest symbol in radians, with at least 3 pixels as in PointLabelReach, plus
        // the gap between symbol and text.
        const double reach =
            std::max(std::max(points.MaxRadiusPx[t], 3.0) / p, points.MaxRadiusKm[t] / TileEarthRadiusKm) + gap;
        if (!CapVisible(points.Caps[t], AView, reach, 2))
            allVisible = false;
        else if (!TileMuchLargerThanView(points.Caps[t], AView))
            stampAll(ACache.PointLabels[t]);
        else {
            // Zoomed in deep: the labels of a tile one by one, each by its
            // own anchors, with room for its whole text beside them; those
            // of a group out of reach not at all.
            allVisible = false;
            const auto tryLabel = [&](int ALabel) {
                if (PointLabelNearView(ACache.Reach[size_t(ALabel)], AView, gap))
                    stampOne(ALabel);
            };
            // The groups only spare tests: a label of a group within reach must still pass its own
            // test.
            if (ACache.PointGroups[t].empty())
                for (const int i : ACache.PointLabels[t])
                    tryLabel(i);
            else {
                const double linear = ViewLinearBound(AView);
                for (const TLabelTileCache::TReachGroup& g : ACache.PointGroups[t])
                    if (ReachGroupNearView(g, AView, gap, linear))
                        for (const int i : g.Labels)
                            tryLabel(i);
            }
        }
    }
    const TMapTiles& lines = ACache.LineTiles;
    for (size_t t = 0; t < lines.Caps.size(); ++t) {
        // Line labels are taken by whole tiles at every zoom.
        if (CapVisible(lines.Caps[t], AView, 0, 2))
            stampAll(ACache.LineLabels[t]);
        else
            allVisible = false;
    }
    stampAll(ACache.Always);
    // A long list costs more to sort than the marks of all labels to read.
    ACache.CandidatesListed = ACache.Candidates.size() * 8 < ACache.Mark.size();
    if (ACache.CandidatesListed)
        std::sort(ACache.Candidates.begin(), ACache.Candidates.end());
    else
        ACache.Candidates.clear();
    return !allVisible;
}

bool LabelMarked(const TLabelTileCache& ACache, int ALabel)
{
    // An index outside the cache counts as not marked.
    return ALabel >= 0 && size_t(ALabel) < ACache.Mark.size() && ACache.Mark[size_t(ALabel)] == ACache.Stamp;
}
