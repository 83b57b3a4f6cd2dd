// The cost per frame of finding what a large symbol layer shows: the caps of
// the tile grid tested against a view, compared with testing every symbol.
//
// 100,000 screen-sized symbols spread evenly over the globe are sorted into
// tiles; then, for 1,000 random views (any centre, zoom from the whole globe
// to a few degrees across), every tile's cap is tested the way the control
// does it. The reference is the plain search that projects every symbol and
// keeps those on the near side and on the screen. The run also checks that
// the tiles are conservative: no symbol that the plain search finds may lie
// in a tile that the cap test dropped.
//
// The last line reads "result: X.XX us/view" (the tile search).
#include "foundation/UFormat.h"
#include "globe/UMapTiles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int SymbolCount = 100000;
constexpr int ViewCount = 1000;
constexpr int Rounds = 5;
constexpr double ClientWidth = 1280;
constexpr double ClientHeight = 800;
constexpr double OutlineWidth = 1;

using Clock = std::chrono::steady_clock;

void Print(const QString& AText)
{
    std::fputs(AText.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

double MicrosecondsSince(Clock::time_point AStart)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - AStart).count();
}

// The orthographic view of the control from straight above (lat, lon) with
// the globe's radius AScale pixels: rotation to east, north, up, then the
// scale to normalised device units.
TTileView MakeView(double ALat, double ALon, double AScale)
{
    const double la = ALat * Pi / 180, lo = ALon * Pi / 180;
    const TVec3 rows[3] = {{std::cos(lo), 0, -std::sin(lo)},
                           {-std::sin(la) * std::sin(lo), std::cos(la), -std::sin(la) * std::cos(lo)},
                           {std::cos(la) * std::sin(lo), std::sin(la), std::cos(la) * std::cos(lo)}};
    const double k = AScale / (std::max(ClientWidth, ClientHeight) / 2);
    const double factor[3] = {k, k, -k};
    double m[16] = {};
    for (int r = 0; r < 3; ++r) {
        m[0 * 4 + r] = factor[r] * rows[r].X;
        m[1 * 4 + r] = factor[r] * rows[r].Y;
        m[2 * 4 + r] = factor[r] * rows[r].Z;
    }
    m[15] = 1;
    TTileView view;
    InitTileView(m, ClientWidth, ClientHeight, AScale, view);
    return view;
}

// What the control tests for a tile of symbols: its cap grown by the largest
// symbol radius and the outline.
bool TileVisible(const TMapTiles& ATiles, size_t ATile, const TTileView& AView)
{
    const double p = AView.Scale; // pixels per radian of the globe
    const double reach =
        std::max(std::max(ATiles.MaxRadiusPx[ATile], 3.0) / p, ATiles.MaxRadiusKm[ATile] / TileEarthRadiusKm);
    return CapVisible(ATiles.Caps[ATile], AView, reach, OutlineWidth + 2);
}

// The plain search: a symbol is shown when it faces the viewer and its disc
// reaches the screen.
bool SymbolVisible(const TVec3& AVector, double ARadiusPx, const TTileView& AView)
{
    if (Vec3Dot(AVector, AView.Toward) < 0)
        return false;
    double sx = 0, sy = 0;
    TileViewProject(AView, AVector.X, AVector.Y, AVector.Z, sx, sy);
    const double r = ARadiusPx + OutlineWidth + 2;
    return sx + r >= 0 && sx - r <= AView.Width && sy + r >= 0 && sy - r <= AView.Height;
}

} // namespace

int main()
{
    std::mt19937_64 rng(20240607);
    std::uniform_real_distribution<double> unit(-1, 1), lon(-180, 180), zoom(std::log(300.0), std::log(30000.0));

    TMapSymbols symbols;
    symbols.reserve(SymbolCount);
    std::vector<TVec3> vectors;
    vectors.reserve(SymbolCount);
    for (int i = 0; i < SymbolCount; ++i) {
        TMapSymbol s;
        s.Lat = std::asin(unit(rng)) * 180 / Pi; // even over the sphere's area
        s.Lon = lon(rng);
        s.RadiusPx = 4;
        s.Symbol = TCircleSymbol(i % CircleSymbolCount);
        symbols.append(s);
        vectors.push_back(LatLonToVec3(MakeLatLon(s.Lat, s.Lon)));
    }

    const auto buildStart = Clock::now();
    const TMapTiles tiles = BuildSymbolTiles(symbols, 4096, 1024);
    const double buildUs = MicrosecondsSince(buildStart);

    std::vector<TTileView> views;
    views.reserve(ViewCount);
    for (int i = 0; i < ViewCount; ++i)
        views.push_back(MakeView(std::asin(unit(rng)) * 180 / Pi, lon(rng), std::exp(zoom(rng))));

    // The tile search, best of a few rounds.
    double tileUs = 1e300;
    long long visibleTiles = 0;
    for (int round = 0; round < Rounds; ++round) {
        long long count = 0;
        const auto start = Clock::now();
        for (const TTileView& view : views)
            for (size_t t = 0; t < tiles.Tiles.size(); ++t)
                count += TileVisible(tiles, t, view) ? 1 : 0;
        tileUs = std::min(tileUs, MicrosecondsSince(start) / ViewCount);
        visibleTiles = count;
    }

    // The plain search over every symbol.
    double plainUs = 1e300;
    long long visibleSymbols = 0;
    for (int round = 0; round < Rounds; ++round) {
        long long count = 0;
        const auto start = Clock::now();
        for (const TTileView& view : views)
            for (size_t i = 0; i < vectors.size(); ++i)
                count += SymbolVisible(vectors[i], symbols[qsizetype(i)].RadiusPx, view) ? 1 : 0;
        plainUs = std::min(plainUs, MicrosecondsSince(start) / ViewCount);
        visibleSymbols = count;
    }

    // Conservativeness: every symbol on the screen lies in a visible tile.
    long long missed = 0;
    long long inVisibleTiles = 0;
    for (const TTileView& view : views)
        for (size_t t = 0; t < tiles.Tiles.size(); ++t) {
            const bool tileShown = TileVisible(tiles, t, view);
            for (int i : tiles.Items[t]) {
                if (tileShown)
                    ++inVisibleTiles;
                else if (SymbolVisible(vectors[size_t(i)], symbols[i].RadiusPx, view))
                    ++missed;
            }
        }

    Print(FormatInv(u"symbols: %d in %d tiles, sorted in %.2f ms", {SymbolCount, TileCount(tiles), buildUs / 1000}));
    Print(FormatInv(u"views: %d; tiles visible per view: %.1f of %d; symbols in them: %.0f; symbols on screen: %.0f",
                    {ViewCount, double(visibleTiles) / ViewCount, TileCount(tiles), double(inVisibleTiles) / ViewCount,
                     double(visibleSymbols) / ViewCount}));
    Print(FormatInv(u"symbols on screen missed by the tiles: %d", {missed}));
    Print(FormatInv(u"every symbol tested: %.2f us/view", {plainUs}));
    Print(FormatInv(u"ratio: the tile search takes %.4f of the time of testing every symbol (%.1f times faster)",
                    {tileUs / plainUs, plainUs / tileUs}));
    Print(FormatInv(u"result: %.2f us/view", {tileUs}));
    return missed == 0 ? 0 : 1;
}
