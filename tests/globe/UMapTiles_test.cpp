#include "globe/UMapTiles.h"

#include "globe/UMapSymbolShapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr double Pi = 3.14159265358979323846;

TMapSymbol Symbol(double ALat, double ALon, double ARadiusPx = 5, double ARadiusKm = 0)
{
    TMapSymbol s;
    s.Lat = ALat;
    s.Lon = ALon;
    s.RadiusPx = ARadiusPx;
    s.RadiusKm = ARadiusKm;
    return s;
}

// Symbols spread over the globe by a fixed seed.
TMapSymbols Scattered(int ACount, double ARadiusPx = 5)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> lat(-89.9, 89.9), lon(-180, 180);
    TMapSymbols list;
    for (int i = 0; i < ACount; ++i)
        list.append(Symbol(lat(rng), lon(rng), ARadiusPx));
    return list;
}

TVec3 Vec(double ALat, double ALon)
{
    return LatLonToVec3(MakeLatLon(ALat, ALon));
}

TVec3 CentreOf(const TMapCap& ACap)
{
    return TVec3{ACap.X, ACap.Y, ACap.Z};
}

// An orthographic view of the globe from straight above (lat, lon), as the
// control sets it up: the globe's radius is AScale pixels on a client area of
// AWidth x AHeight.
TTileView ViewFrom(double ALat, double ALon, double AWidth, double AHeight, double AScale)
{
    // Rotation that brings (lat, lon) to +z (towards the viewer) and keeps north up.
    const double la = ALat * Pi / 180, lo = ALon * Pi / 180;
    // Rows of the rotation: east, north, up.
    const TVec3 east{std::cos(lo), 0, -std::sin(lo)};
    const TVec3 north{-std::sin(la) * std::sin(lo), std::cos(la), -std::sin(la) * std::cos(lo)};
    const TVec3 up{std::cos(la) * std::sin(lo), std::sin(la), std::cos(la) * std::cos(lo)};
    const double size = std::max(AWidth, AHeight);
    const double k = AScale / (size / 2); // model units to normalised device units
    double m[16] = {};
    // Column order: m[col * 4 + row]. Row 0 = k * east, row 1 = k * north, row 2 = -k * up.
    const TVec3 rows[3] = {east, north, up};
    const double factor[3] = {k, k, -k};
    for (int r = 0; r < 3; ++r) {
        m[0 * 4 + r] = factor[r] * rows[r].X;
        m[1 * 4 + r] = factor[r] * rows[r].Y;
        m[2 * 4 + r] = factor[r] * rows[r].Z;
    }
    m[15] = 1;
    TTileView view;
    EXPECT_TRUE(InitTileView(m, AWidth, AHeight, AScale, view));
    return view;
}

TMapCap CapAt(double ALat, double ALon, double ARadius)
{
    const TVec3 v = Vec(ALat, ALon);
    return TMapCap{v.X, v.Y, v.Z, ARadius};
}

} // namespace

TEST(MapTiles, TileCells)
{
    struct Case
    {
        double Lat, Lon;
        int Cell;
    };
    const Case cases[] = {
        {90, 180, 35 * 72 + 0},   {-90, -180, 0},        {0, 0, 18 * 72 + 36},    {4.99, 4.99, 18 * 72 + 36},
        {5, 5, 19 * 72 + 37},     {-0.001, -0.001, 17 * 72 + 35}, {0, 179.999, 18 * 72 + 71}, {0, 540, 18 * 72 + 0},
        {0, -540, 18 * 72 + 0},   {0, 365, 18 * 72 + 37}, {-95, 0, 36},           {95, 0, 35 * 72 + 36},
        {NAN, 10, 0},             {10, NAN, 0},          {INFINITY, 0, 0},        {0, -INFINITY, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TileCellOf(c.Lat, c.Lon), c.Cell) << c.Lat << ", " << c.Lon;
}

TEST(MapTiles, SymbolThresholds)
{
    EXPECT_EQ(TileCount(BuildSymbolTiles({}, 4096, 1024)), 0);
    EXPECT_EQ(BuildSymbolTiles(Scattered(1000), 4096, 1024).Tiles, std::vector<int>({-1}));
    EXPECT_GT(TileCount(BuildSymbolTiles(Scattered(2000), 4096, 1024)), 1);
    TMapSymbols mixed = Scattered(2000);
    mixed[1234].RadiusPx = 0;
    mixed[1234].RadiusKm = 3;
    EXPECT_EQ(BuildSymbolTiles(mixed, 4096, 1024).Tiles, std::vector<int>({-1}));
    TMapSymbols ground = Scattered(5000, 0);
    EXPECT_GT(TileCount(BuildSymbolTiles(ground, 4096, 1024)), 1);
}

TEST(MapTiles, SymbolTilesHoldTheirSymbols)
{
    TMapSymbols list = Scattered(3000);
    list[7].RadiusPx = 2;
    list[7].MinRadiusPx = 9;
    list[7].Symbol = csyVor;
    list[8] = list[7];
    list[8].RadiusPx = 0;
    list[8].RadiusKm = 12;
    list[8].MinRadiusPx = 0;
    list[8].Symbol = csyStar;
    // Enough symbols to tile even with one on the ground.
    list.append(Scattered(2000));
    const TMapTiles tiles = BuildSymbolTiles(list, 4096, 1024);
    const int n = TileCount(tiles);
    ASSERT_GT(n, 1);
    ASSERT_EQ(tiles.Items.size(), size_t(n));
    ASSERT_EQ(tiles.Caps.size(), size_t(n));
    ASSERT_EQ(tiles.Shapes.size(), size_t(n));
    std::vector<int> seen(size_t(list.size()), 0);
    for (int t = 0; t < n; ++t) {
        if (t > 0) {
            EXPECT_LT(tiles.Tiles[size_t(t) - 1], tiles.Tiles[size_t(t)]);
        }
        const std::vector<int>& items = tiles.Items[size_t(t)];
        ASSERT_FALSE(items.empty());
        EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
        const TMapCap& cap = tiles.Caps[size_t(t)];
        EXPECT_LT(cap.Radius, 0.1); // a 5-degree cell
        for (int i : items) {
            ++seen[size_t(i)];
            EXPECT_EQ(TileCellOf(list[i].Lat, list[i].Lon), tiles.Tiles[size_t(t)]);
            EXPECT_LE(VectorAngle(CentreOf(cap), Vec(list[i].Lat, list[i].Lon)), cap.Radius);
        }
    }
    for (int count : seen)
        EXPECT_EQ(count, 1);

    const auto tileOf = [&](int ASymbol) {
        for (int t = 0; t < n; ++t)
            for (int i : tiles.Items[size_t(t)])
                if (i == ASymbol)
                    return size_t(t);
        return size_t(0);
    };
    const size_t vorTile = tileOf(7);
    EXPECT_GE(tiles.MaxRadiusPx[vorTile], 9);
    EXPECT_TRUE(tiles.Shapes[vorTile][csyVor]);
    const size_t starTile = tileOf(8);
    EXPECT_EQ(tiles.MaxRadiusKm[starTile], 12);
    EXPECT_FALSE(tiles.AllScreen[starTile]);
    EXPECT_TRUE(tiles.Shapes[starTile][csyStar]);
    EXPECT_TRUE(tiles.AllScreen[tileOf(100)] || tileOf(100) == starTile);
}

TEST(MapTiles, PickedSymbolsTileAsAnArrayOfJustThemWould)
{
    // Enough picked symbols to tile, and few enough for one tile; one on the
    // ground among them.
    TMapSymbols all = Scattered(9000);
    all[14].RadiusPx = 0;
    all[14].RadiusKm = 30;
    all[21].Symbol = csyVor;
    for (const int every : {2, 40}) {
        SCOPED_TRACE(every);
        QList<int> picked;
        TMapSymbols copies;
        for (int i = 0; i < all.size(); ++i)
            if (i % every == 0 || i % 7 == 0) {
                picked.append(i);
                copies.append(all[i]);
            }
        const TMapTiles expected = BuildSymbolTiles(copies, 4096, 1024);
        const TMapTiles tiles =
            BuildSymbolTiles(all, 4096, 1024, std::span<const int>(picked.constData(), size_t(picked.size())));
        EXPECT_EQ(TileCount(tiles) > 1, every == 2);
        ASSERT_EQ(tiles.Tiles, expected.Tiles);
        ASSERT_EQ(tiles.Items.size(), expected.Items.size());
        for (size_t t = 0; t < tiles.Items.size(); ++t) {
            std::vector<int> mapped;
            for (const int k : expected.Items[t])
                mapped.push_back(picked[k]);
            EXPECT_EQ(tiles.Items[t], mapped) << "tile " << t << ": the picked symbols by their own indexes";
            EXPECT_EQ(tiles.Caps[t].X, expected.Caps[t].X);
            EXPECT_EQ(tiles.Caps[t].Radius, expected.Caps[t].Radius);
            EXPECT_EQ(tiles.MaxRadiusPx[t], expected.MaxRadiusPx[t]);
            EXPECT_EQ(tiles.MaxRadiusKm[t], expected.MaxRadiusKm[t]);
            EXPECT_EQ(tiles.AllScreen[t], expected.AllScreen[t]);
            EXPECT_EQ(tiles.Shapes[t], expected.Shapes[t]);
        }
    }
}

TEST(MapTiles, SymbolCaps)
{
    // A single symbol: a cap of 1e-7 around it.
    const TMapTiles one = BuildSymbolTiles({Symbol(47, 8)}, 4096, 1024);
    ASSERT_EQ(TileCount(one), 1);
    EXPECT_NEAR(one.Caps[0].Radius, 1e-7, 1e-12);
    EXPECT_LT(VectorAngle(CentreOf(one.Caps[0]), Vec(47, 8)), 1e-12);

    // Antipodes cancel out: the whole sphere, visible from anywhere.
    const TMapTiles both = BuildSymbolTiles({Symbol(0, 0), Symbol(0, 180)}, 4096, 1024);
    ASSERT_EQ(both.Tiles, std::vector<int>({-1}));
    EXPECT_EQ(both.Caps[0].Radius, Pi);
    EXPECT_TRUE(CapVisible(both.Caps[0], ViewFrom(10, 90, 800, 600, 300), 0, 0));

    // A symbol without a position does not spoil the cap of the others.
    const TMapTiles withNan = BuildSymbolTiles({Symbol(10, 10), Symbol(NAN, 0), Symbol(10, 11)}, 4096, 1024);
    EXPECT_EQ(withNan.Items[0].size(), 3u);
    EXPECT_NEAR(withNan.Caps[0].Radius, 0.5 * Pi / 180 * std::cos(10 * Pi / 180), 1e-4);
}

TEST(MapTiles, LineTiles)
{
    std::vector<std::vector<int>> lineTiles;
    // Points but no segment.
    const std::vector<TLatLon> singles = {MakeLatLon(1, 1), MakeLatLon(0, 0), MakeLatLon(2, 2), MakeLatLon(0, 0)};
    EXPECT_EQ(TileCount(BuildLineTiles(singles, 4096, lineTiles)), 0);
    EXPECT_EQ(lineTiles.size(), 2u);
    EXPECT_EQ(TileCount(BuildLineTiles({}, 4096, lineTiles)), 0);

    // Three lines: one of a single point, one through three cells and back,
    // one across the antimeridian.
    const std::vector<TLatLon> points = {
        MakeLatLon(50, 50), // line 0: no segment
        MakeLatLon(0, 0),
        MakeLatLon(1, 1), MakeLatLon(1, 6), MakeLatLon(1, 11), MakeLatLon(1, 2), MakeLatLon(1, 3), // line 1: ends 3 .. 6
        MakeLatLon(0, 0),
        MakeLatLon(-1, 179), MakeLatLon(-1, -179), // line 2: end 9
    };
    // Below the limit: one tile.
    TMapTiles tiles = BuildLineTiles(points, 4096, lineTiles);
    ASSERT_EQ(tiles.Tiles, std::vector<int>({-1}));
    EXPECT_EQ(tiles.Items[0], std::vector<int>({3, 4, 5, 6, 9}));
    EXPECT_TRUE(tiles.AllScreen[0]);
    EXPECT_EQ(tiles.MaxRadiusPx[0], 0);
    ASSERT_EQ(lineTiles.size(), 3u);
    EXPECT_TRUE(lineTiles[0].empty());
    EXPECT_EQ(lineTiles[1], std::vector<int>({0}));
    EXPECT_EQ(lineTiles[2], std::vector<int>({0}));

    // Tiled: each segment goes to the cell of its first point; tiles in cell order.
    tiles = BuildLineTiles(points, 1, lineTiles);
    const int c0 = TileCellOf(1, 1), c1 = TileCellOf(1, 6), c2 = TileCellOf(1, 11), c3 = TileCellOf(-1, 179);
    ASSERT_EQ(tiles.Tiles, std::vector<int>({c3, c0, c1, c2}));
    EXPECT_EQ(tiles.Items[0], std::vector<int>({9}));
    EXPECT_EQ(tiles.Items[1], std::vector<int>({3, 6}));
    EXPECT_EQ(tiles.Items[2], std::vector<int>({4}));
    EXPECT_EQ(tiles.Items[3], std::vector<int>({5}));
    // Line 1 runs through tiles 1, 2, 3 and back into 1: sorted without repeats.
    EXPECT_EQ(lineTiles[1], std::vector<int>({1, 2, 3}));
    EXPECT_EQ(lineTiles[2], std::vector<int>({0}));

    // Caps hold their whole segments, and the antimeridian segment takes the short way.
    for (int t = 0; t < TileCount(tiles); ++t) {
        const TMapCap& cap = tiles.Caps[size_t(t)];
        for (int end : tiles.Items[size_t(t)]) {
            const TLatLon a = points[size_t(end - 1)], b = points[size_t(end)];
            double dLon = b.Longitude - a.Longitude;
            dLon = dLon > 180 ? dLon - 360 : (dLon < -180 ? dLon + 360 : dLon);
            for (int q = 0; q <= 20; ++q) {
                const double f = q / 20.0;
                const TVec3 p = Vec(a.Latitude + (b.Latitude - a.Latitude) * f, a.Longitude + dLon * f);
                EXPECT_LT(VectorAngle(CentreOf(cap), p), cap.Radius);
            }
        }
        EXPECT_LT(cap.Radius, 10 * Pi / 180);
    }
    EXPECT_LT(VectorAngle(CentreOf(tiles.Caps[0]), Vec(-1, 180)), 1e-5);
}

TEST(MapTiles, InvertTileLists)
{
    // List 0 names tiles 0 and 2, list 1 tile 2, list 2 tiles 1, 1 and 5,
    // list 3 tile -1, list 4 none, list 5 tiles 2 and 0.
    const std::vector<TTileRef> lists = {{0, 0}, {0, 2}, {1, 2}, {2, 1}, {2, 1}, {2, 5}, {3, -1}, {5, 2}, {5, 0}};
    const auto inverted = InvertTileLists(lists, 3);
    ASSERT_EQ(inverted.size(), 3u);
    EXPECT_EQ(inverted[0], std::vector<int>({0, 5}));
    EXPECT_EQ(inverted[1], std::vector<int>({2}));
    EXPECT_EQ(inverted[2], std::vector<int>({0, 1, 5}));
    EXPECT_TRUE(InvertTileLists(lists, -1).empty());
    EXPECT_EQ(InvertTileLists(lists, 0).size(), 0u);
}

TEST(MapTiles, InitTileView)
{
    double m[16] = {};
    m[0] = m[5] = 0.75;
    m[10] = -2;
    m[15] = 1;
    TTileView view;
    view.SeeThrough = true;
    ASSERT_TRUE(InitTileView(m, 800, 600, 300, view));
    EXPECT_EQ(view.Size, 800);
    EXPECT_EQ(view.Toward.Z, 1);
    EXPECT_FALSE(view.SeeThrough);
    double sx = 0, sy = 0;
    TileViewProject(view, 0, 1, 0, sx, sy); // the north pole
    EXPECT_EQ(sx, 400);
    EXPECT_EQ(sy, 0);

    TTileView untouched;
    EXPECT_FALSE(InitTileView(std::span<const double>(m, 15), 800, 600, 300, untouched));
    EXPECT_FALSE(InitTileView(m, 0, 600, 300, untouched));
    EXPECT_FALSE(InitTileView(m, 800, -1, 300, untouched));
    EXPECT_FALSE(InitTileView(m, 800, 600, 0, untouched));
    EXPECT_FALSE(InitTileView(m, 800, 600, NAN, untouched));
    m[10] = 0;
    EXPECT_FALSE(InitTileView(m, 800, 600, 300, untouched));
    EXPECT_EQ(untouched.Scale, 0);
}

TEST(MapTiles, CapVisibilityAgreesWithThePlainSines)
{
    // The test as written with the sines, against which the bounds that
    // spare them must give the same answer everywhere, at the edges too.
    const auto plain = [](const TMapCap& ACap, const TTileView& AView, double AExtraRadius, double AExtraPixels) {
        const double e = ACap.Radius + std::max(AExtraRadius, 0.0);
        if (e >= Pi)
            return true;
        if (!AView.SeeThrough && e < Pi / 2) {
            const double toward = Vec3Dot(TVec3{ACap.X, ACap.Y, ACap.Z}, AView.Toward);
            if (toward < -1e-9 && toward < -std::sin(e) - 1e-9)
                return false;
        }
        const double r = (2 * std::sin(e / 2) + 0.002) * AView.Scale + std::max(AExtraPixels, 0.0) + 1;
        double sx = 0, sy = 0;
        TileViewProject(AView, ACap.X, ACap.Y, ACap.Z, sx, sy);
        return sx + r >= 0 && sx - r <= AView.Width && sy + r >= 0 && sy - r <= AView.Height;
    };
    std::mt19937 random(4242);
    std::uniform_real_distribution<double> unit(0, 1);
    // From the whole globe to some ten kilometres across the window.
    const double scales[] = {300, 1800, 6e4, 2.4e6};
    int shown = 0, hidden = 0, edges = 0;
    for (const double scale : scales)
        for (int v = 0; v < 4; ++v) {
            TTileView view = ViewFrom(unit(random) * 160 - 80, unit(random) * 360 - 180, 1920, 1008, scale);
            view.SeeThrough = v == 3;
            for (int i = 0; i < 20000; ++i) {
                // Caps around the view's centre out to the far side, of
                // radii from none to more than a hemisphere, some negative.
                const double spread = std::pow(10, -6 + 6.5 * unit(random));
                const TVec3 c = view.Toward;
                TVec3 d{unit(random) - 0.5, unit(random) - 0.5, unit(random) - 0.5};
                TVec3 p{c.X + spread * d.X, c.Y + spread * d.Y, c.Z + spread * d.Z};
                const double len = std::sqrt(Vec3Dot(p, p));
                p = TVec3{p.X / len, p.Y / len, p.Z / len};
                const double radius = i % 50 == 0 ? -unit(random) : std::pow(10, -7 + 7.5 * unit(random));
                const double extra = i % 3 == 0 ? 0 : std::pow(10, -7 + 6 * unit(random));
                const double pixels = i % 2 == 0 ? 0 : 40 * unit(random);
                const TMapCap cap{p.X, p.Y, p.Z, std::min(radius, 3.5)};
                const bool expected = plain(cap, view, extra, pixels);
                ASSERT_EQ(CapVisible(cap, view, extra, pixels), expected)
                    << "scale " << scale << " cap " << cap.X << "," << cap.Y << "," << cap.Z << " r " << cap.Radius
                    << " extra " << extra << " pixels " << pixels;
                (expected ? shown : hidden) += 1;
                // The radius at which the answer turns, to the last bit:
                // the radii on either side of it.
                if (i % 10 != 0 || radius < 0)
                    continue;
                TMapCap lo{cap.X, cap.Y, cap.Z, 0}, hi{cap.X, cap.Y, cap.Z, 3.1};
                if (plain(lo, view, 0, pixels) || !plain(hi, view, 0, pixels))
                    continue;
                for (int k = 0; k < 200 && std::nextafter(lo.Radius, hi.Radius) < hi.Radius; ++k) {
                    TMapCap mid = lo;
                    mid.Radius = (lo.Radius + hi.Radius) / 2;
                    (plain(mid, view, 0, pixels) ? hi : lo) = mid;
                }
                for (TMapCap edge : {lo, hi})
                    for (int k = -2; k <= 2; ++k) {
                        TMapCap c2 = edge;
                        c2.Radius = edge.Radius + k * 1e-16 * std::max(edge.Radius, 1e-300) * 4;
                        ASSERT_EQ(CapVisible(c2, view, 0, pixels), plain(c2, view, 0, pixels))
                            << "edge at scale " << scale << " r " << c2.Radius;
                    }
                ++edges;
            }
        }
    // The sample is what it says: both answers, and many caps on the edges.
    EXPECT_GT(shown, 10000);
    EXPECT_GT(hidden, 10000);
    EXPECT_GT(edges, 1000);
}

TEST(MapTiles, CapsBehindTheGlobe)
{
    TTileView view = ViewFrom(0, 0, 800, 600, 300);
    double sx = 0, sy = 0;
    const TVec3 centre = Vec(0, 0);
    TileViewProject(view, centre.X, centre.Y, centre.Z, sx, sy);
    EXPECT_NEAR(sx, 400, 1e-9);
    EXPECT_NEAR(sy, 300, 1e-9);

    struct Case
    {
        const char* Name;
        double Lat, Lon, Radius, ExtraRadius;
        bool Visible, VisibleSeeThrough;
    };
    const Case cases[] = {
        {"front", 0, 0, 0.01, 0, true, true},
        {"behind", 0, 180, 0.01, 0, false, true},
        {"behind, large", 0, 180, 1.5, 0, false, true},
        {"behind, grown to the horizon", 0, 180, 1.5, Pi / 2 - 1.5, true, true},
        {"whole sphere", 0, 180, Pi, 0, true, true},
        {"beyond the limb, peeking over", 0, 100, 0.2, 0, true, true},
        {"beyond the limb, hidden", 0, 100, 0.1, 0, false, true},
        {"grown over the limb", 0, 100, 0.1, 0.1, true, true},
        {"negative growth counts as none", 0, 100, 0.1, -1, false, true},
        {"far side of the north pole", 60, 180, 0.05, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TMapCap cap = CapAt(c.Lat, c.Lon, c.Radius);
        view.SeeThrough = false;
        EXPECT_EQ(CapVisible(cap, view, c.ExtraRadius, 0), c.Visible);
        view.SeeThrough = true;
        EXPECT_EQ(CapVisible(cap, view, c.ExtraRadius, 0), c.VisibleSeeThrough);
    }

    // The same caps from the other side of the globe.
    view = ViewFrom(0, 180, 800, 600, 300);
    EXPECT_TRUE(CapVisible(CapAt(0, 180, 0.01), view, 0, 0));
    EXPECT_FALSE(CapVisible(CapAt(0, 0, 0.01), view, 0, 0));
    view = ViewFrom(-45, 30, 800, 600, 300);
    EXPECT_TRUE(CapVisible(CapAt(-45, 30, 0.001), view, 0, 0));
    EXPECT_FALSE(CapVisible(CapAt(45, -150, 0.001), view, 0, 0));
}

TEST(MapTiles, CapsOffTheScreen)
{
    // Zoomed in: the globe's radius is 4000 px, the screen shows about 6 degrees across.
    TTileView view = ViewFrom(0, 0, 800, 600, 4000);
    EXPECT_TRUE(CapVisible(CapAt(0, 0, 0.001), view, 0, 0));
    EXPECT_FALSE(CapVisible(CapAt(0, 30, 0.01), view, 0, 0));
    EXPECT_FALSE(CapVisible(CapAt(20, 0, 0.01), view, 0, 0));
    // Grown in pixels or in radius, the cap reaches the screen.
    EXPECT_TRUE(CapVisible(CapAt(0, 30, 0.01), view, 0, 2000));
    EXPECT_TRUE(CapVisible(CapAt(0, 30, 0.01), view, 0.5, 0));
    // Just beyond the right edge: the cap's square ends about 11 px right of it.
    const double justOff = std::asin(400.0 / 4000) + 60.0 / 4000;
    EXPECT_FALSE(CapVisible(CapAt(0, justOff * 180 / Pi, 0.01), view, 0, 0));
    EXPECT_TRUE(CapVisible(CapAt(0, justOff * 180 / Pi, 0.01), view, 0, 25));
}

// Zoomed in far over New York: an 800 x 600 window some 46 metres a pixel,
// in which a degree of longitude is about 13,370 pixels.
namespace {

constexpr double DeepScale = 1e6;
constexpr double DeepPxPerDegreeLon = DeepScale * Pi / 180 * 0.766044443; // cos 40

TTileView DeepView()
{
    return ViewFrom(40, -74, 800, 600, DeepScale);
}

// The longitude APixels east of the view's right edge at its centre line.
// CapVisible itself allows 0.002 radians beyond the edge: some 2,000 pixels.
double EastOfView(double APixels)
{
    return -74 + (400 + APixels) / DeepPxPerDegreeLon;
}

} // namespace

TEST(MapTiles, DeepViewsTestTheSymbolsOfLargeTilesOneByOne)
{
    const TTileView deep = DeepView();
    EXPECT_TRUE(TileMuchLargerThanView(CapAt(40, -74, 2.5 * Pi / 180), deep));
    EXPECT_TRUE(TileMuchLargerThanView(CapAt(0, 0, Pi), deep)); // one tile for a whole layer
    EXPECT_FALSE(TileMuchLargerThanView(CapAt(40, -74, 2.5 * Pi / 180), ViewFrom(40, -74, 800, 600, 3000)));
    EXPECT_FALSE(TileMuchLargerThanView(CapAt(40, -74, 1e-5), deep));

    const TMapSymbols symbols = {
        Symbol(40, -74),                 // 0: in the middle
        Symbol(41, -74),                 // 1: a degree north, far off the window
        Symbol(40, EastOfView(2011), 20), // 2: its centre off the window, its radius reaching in
        Symbol(40, EastOfView(2051), 5),  // 3: off the window by more than its radius
        Symbol(40, -73.7, 0, 50),        // 4: 25 km east, 50 km across on the ground
        Symbol(-40, 106),                // 5: the other side of the globe
    };
    const std::vector<TVec3> points = SymbolPoints(symbols);
    const std::vector<int> tile = {0, 1, 2, 3, 4, 5};
    std::vector<int> seen = {99};
    SymbolsInView(symbols, points, tile, deep, DeepScale, 1, 2, seen);
    EXPECT_EQ(seen, std::vector<int>({0, 2, 4}));
    // The outline margin and the shape's reach count.
    SymbolsInView(symbols, points, tile, deep, DeepScale, 1, 60, seen);
    EXPECT_EQ(seen, std::vector<int>({0, 2, 3, 4}));
    SymbolsInView(symbols, points, {1, 5}, deep, DeepScale, 1, 2, seen);
    EXPECT_TRUE(seen.empty());
}

TEST(MapTiles, GroupsInsideATileFindWhatTestingEverySymbolFinds)
{
    // Thousands of symbols of every kind of size strewn round places where
    // grouping by unit-vector cubes could go wrong, viewed deep from near
    // and beside each, from the far side and with the far side showing
    // through: the groups find exactly the symbols that testing each finds.
    struct Place
    {
        const char* Name;
        double Lat, Lon;
    };
    const Place places[] = {
        {"New York", 40.71, -74}, {"date line", 0, 180},     {"date line, west", 10, -179.999},
        {"north pole", 90, 0},     {"near the south pole", -89.999, 45},
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const Place& place : places) {
        SCOPED_TRACE(place.Name);
        TMapSymbols symbols;
        for (int i = 0; i < 3000; ++i) {
            const double lat = std::clamp(place.Lat + (unit(rng) - 0.5), -90.0, 90.0);
            const double lon = std::abs(place.Lat) > 89 ? unit(rng) * 360 - 180
                                                        : place.Lon + (unit(rng) - 0.5) / std::cos(lat * Pi / 180);
            TMapSymbol s = i % 2 ? Symbol(lat, lon, 2 + 18 * unit(rng)) : Symbol(lat, lon, 0, 30 * unit(rng));
            s.MinRadiusPx = i % 4 == 0 ? 8 * unit(rng) : 0;
            symbols.append(s);
        }
        // Without a position but reaching round the globe: always tested.
        symbols.append(Symbol(NAN, place.Lon, 0, 30000));
        const std::vector<TVec3> points = SymbolPoints(symbols);
        std::vector<int> tile(size_t(symbols.size()));
        std::iota(tile.begin(), tile.end(), 0);
        const std::vector<TSymbolGroup> groups = GroupTileSymbols(symbols, points, tile);
        std::vector<int> grouped;
        for (const TSymbolGroup& g : groups)
            grouped.insert(grouped.end(), g.Cell.Items.begin(), g.Cell.Items.end());
        std::sort(grouped.begin(), grouped.end());
        EXPECT_EQ(grouped, tile) << "every symbol in one group";
        ASSERT_GT(groups.size(), 20u);

        size_t seenAtAll = 0, views = 0;
        for (const double scale : {2e4, 2e5, 2e6, 2e7})
            for (int k = 0; k < 8; ++k) {
                // Beside the place by up to two window widths, or opposite it.
                const double spread = 2 * 1000 / scale * 180 / Pi;
                const double lat = k == 7 ? -place.Lat : std::clamp(place.Lat + spread * (unit(rng) - 0.5), -90.0, 90.0);
                const double lon = k == 7 ? place.Lon + 180 : place.Lon + spread * (unit(rng) - 0.5) * 4;
                TTileView view = ViewFrom(lat, lon, 1000, 700, scale);
                for (const bool through : {false, true})
                    for (const auto& [reach, pixels] : {std::pair{1.0, 2.0}, std::pair{1.6, 60.0}}) {
                        view.SeeThrough = through;
                        std::vector<int> each, fromGroups;
                        SymbolsInView(symbols, points, tile, view, scale, reach, pixels, each);
                        SymbolGroupsInView(symbols, points, groups, view, scale, reach, pixels, fromGroups);
                        ASSERT_EQ(fromGroups, each) << scale << " " << lat << " " << lon << " " << through;
                        seenAtAll += each.size() > 1;
                        ++views;
                    }
            }
        // Not a test of nothing: many views see more than the symbol
        // without a position.
        EXPECT_GT(seenAtAll, views / 4);
    }
}

TEST(MapTiles, CapOfVerticesHoldsThePointsAndWhatLiesBetween)
{
    EXPECT_EQ(CapOfVertices({}, 1).Radius, Pi);
    std::vector<float> mesh;
    for (const auto& [lat, lon] : {std::pair{10.0, 20.0}, {12.0, 20.0}, {10.0, 24.0}, {11.0, 21.0}}) {
        const TVec3 v = Vec(lat, lon);
        for (const double c : {v.X, v.Y, v.Z})
            mesh.push_back(float(c * 1.0004));
    }
    const TMapCap cap = CapOfVertices(mesh, 1.0004);
    ASSERT_LT(cap.Radius, 0.1);
    for (const auto& [lat, lon] : {std::pair{10.0, 20.0}, {12.0, 20.0}, {10.0, 24.0}, {11.0, 22.0}})
        EXPECT_LE(VectorAngle(CentreOf(cap), Vec(lat, lon)), cap.Radius) << lat << " " << lon;
    // Points round the whole globe: the whole sphere.
    std::vector<float> round;
    for (const double lon : {0.0, 90.0, 180.0, 270.0}) {
        const TVec3 v = Vec(0, lon);
        round.insert(round.end(), {float(v.X), float(v.Y), float(v.Z)});
    }
    EXPECT_EQ(CapOfVertices(round, 1).Radius, Pi);
}

TEST(MapTiles, VectorAngle)
{
    EXPECT_NEAR(VectorAngle(Vec(0, 0), Vec(0, 90)), Pi / 2, 1e-15);
    EXPECT_NEAR(VectorAngle(Vec(0, 0), Vec(0, 180)), Pi, 1e-15);
    EXPECT_EQ(VectorAngle(Vec(10, 10), Vec(10, 10)), 0);
    // Accurate for tiny angles, where an arc cosine is not.
    EXPECT_NEAR(VectorAngle(TVec3{1, 0, 0}, TVec3{1, 1e-9, 0}), 1e-9, 1e-20);
    EXPECT_NEAR(VectorAngle(TVec3{2, 0, 0}, TVec3{0, 0, 5}), Pi / 2, 1e-15);
}

TEST(MapTiles, JoinsAndBends)
{
    struct StrideCase
    {
        double Piece, Width;
        int Stride;
    };
    const StrideCase strides[] = {{1, 100, 11}, {1, 1000, 15}, {0, 5, 1},  {5, 0, 1},   {10, 3, 1},
                                  {1, 3, 3},    {1, 103, 13},  {1, 140, 15}, {-1, 5, 1}, {0.5, 3, 5}};
    for (const StrideCase& c : strides)
        EXPECT_EQ(JoinPointStride(c.Piece, c.Width), c.Stride) << c.Piece << " " << c.Width;

    EXPECT_TRUE(IsWideLine(3));
    EXPECT_FALSE(IsWideLine(2.9));

    const auto turned = [](double ADegrees) {
        return TPlanePoint{std::cos(ADegrees * Pi / 180), std::sin(ADegrees * Pi / 180)};
    };
    EXPECT_FALSE(IsBend(TPlanePoint{0, 0}, TPlanePoint{1, 0}));
    EXPECT_FALSE(IsBend(TPlanePoint{1, 0}, TPlanePoint{0, 0}));
    EXPECT_FALSE(IsBend(TPlanePoint{1, 0}, TPlanePoint{5, 0}));
    EXPECT_TRUE(IsBend(TPlanePoint{1, 0}, TPlanePoint{-1, 0}));
    EXPECT_TRUE(IsBend(TPlanePoint{1, 0}, turned(1)));
    EXPECT_TRUE(IsBend(TPlanePoint{1, 0}, turned(-1)));
    EXPECT_FALSE(IsBend(TPlanePoint{1, 0}, turned(0.4)));

    // Across the antimeridian a straight line has no bend.
    EXPECT_FALSE(IsBendAt(MakeLatLon(10, 179), MakeLatLon(10, 180), MakeLatLon(10, -179)));
    EXPECT_FALSE(IsBendAt(MakeLatLon(10, 179.5), MakeLatLon(10, -180), MakeLatLon(10, -179.5)));
    // Longitudes shrink with the latitude: at 60 degrees a step of 2 degrees east and 1 north is 45 degrees.
    EXPECT_TRUE(IsBendAt(MakeLatLon(60, 0), MakeLatLon(60, 2), MakeLatLon(61, 4)));
    EXPECT_FALSE(IsBendAt(MakeLatLon(59, 0), MakeLatLon(60, 2), MakeLatLon(61, 4)));
}

TEST(MapTiles, CornerPoints)
{
    const std::vector<TLatLon> straight = {MakeLatLon(1, 1), MakeLatLon(1, 2), MakeLatLon(1, 3)};
    for (qsizetype i = -1; i <= 3; ++i)
        EXPECT_FALSE(IsCornerPoint(straight, i)) << i;

    // A turn of 1 degree is a corner; the ends and the points next to separators are not.
    const double t = std::tan(Pi / 180);
    const std::vector<TLatLon> line = {MakeLatLon(1, 1), MakeLatLon(1, 2), MakeLatLon(1 + t, 3),
                                       MakeLatLon(0, 0), MakeLatLon(5, 5), MakeLatLon(6, 5),
                                       MakeLatLon(6, 6), MakeLatLon(0, 0), MakeLatLon(7, 7)};
    EXPECT_FALSE(IsCornerPoint(line, 0));
    EXPECT_TRUE(IsCornerPoint(line, 1));
    EXPECT_FALSE(IsCornerPoint(line, 2)); // next to a separator
    EXPECT_FALSE(IsCornerPoint(line, 3)); // a separator
    EXPECT_FALSE(IsCornerPoint(line, 4)); // after a separator
    EXPECT_TRUE(IsCornerPoint(line, 5));
    EXPECT_FALSE(IsCornerPoint(line, 6));
    EXPECT_FALSE(IsCornerPoint(line, 8)); // the last point

    // Repeated points are skipped when the neighbours are sought.
    const std::vector<TLatLon> repeated = {MakeLatLon(1, 1), MakeLatLon(1, 2), MakeLatLon(1, 2), MakeLatLon(2, 2),
                                           MakeLatLon(2, 2)};
    EXPECT_TRUE(IsCornerPoint(repeated, 1));
    EXPECT_TRUE(IsCornerPoint(repeated, 2));
    // From point 3 the next different point lies beyond the end: no corner.
    EXPECT_FALSE(IsCornerPoint(repeated, 3));
    const std::vector<TLatLon> allSame = {MakeLatLon(1, 1), MakeLatLon(1, 1), MakeLatLon(1, 1)};
    EXPECT_FALSE(IsCornerPoint(allSame, 1));
}

TEST(MapTiles, SymbolLooks)
{
    TSymbolLook a;
    a.FillColors = {1, 2, 3};
    TSymbolLook b = a;
    EXPECT_TRUE(SameSymbolLook(a, b));
    b.FillColors = {1, 2, 4};
    EXPECT_FALSE(SameSymbolLook(a, b));
    b = a;
    b.JoinWidth = 3;
    EXPECT_FALSE(SameSymbolLook(a, b));
    b = a;
    b.Choice = 12;
    EXPECT_FALSE(SameSymbolLook(a, b));
}

// ---------------------------------------------------------------------------
// Label tiles

namespace {

TMapLabel Label(TMapLabelKind AKind, std::initializer_list<int> AItems)
{
    TMapLabel label;
    label.Kind = AKind;
    label.Text = QStringLiteral("x");
    label.Items = AItems;
    return label;
}

// A label layer whose 2000 screen-sized circles are tiled, with a line in
// front of a view from (0, 0) and one behind it.
TMapLabelLayer TiledLabelLayer()
{
    TMapLabelLayer layer;
    layer.Circles = Scattered(2000);
    layer.Circles[0] = Symbol(1, 1);     // in front
    layer.Circles[1] = Symbol(-1, 179);  // behind
    layer.Circles[2] = Symbol(1, 2);     // in front, the same cell as 0
    layer.Lines = {MakeLatLon(2, 2), MakeLatLon(2, 3), MakeLatLon(0, 0), MakeLatLon(2, 178), MakeLatLon(2, 177),
                   MakeLatLon(0, 0), MakeLatLon(5, 5)};
    layer.Labels = {
        Label(mlkPoint, {0}),        // 0: in front
        Label(mlkPoint, {1}),        // 1: behind
        Label(mlkPoint, {1, 2, 0}),  // 2: one anchor in front
        Label(mlkLine, {0}),         // 3: the line in front
        Label(mlkLine, {1}),         // 4: the line behind
        Label(mlkArea, {5}),         // 5: always a candidate
        Label(mlkPoint, {-1, 2000}), // 6: no valid anchor
        Label(mlkLine, {2, 7, -3}),  // 7: a line of one point and lines that do not exist
    };
    return layer;
}

std::vector<int> Marked(const TLabelTileCache& ACache)
{
    std::vector<int> marked;
    for (int i = 0; i < int(ACache.Mark.size()); ++i)
        if (LabelMarked(ACache, i))
            marked.push_back(i);
    return marked;
}

} // namespace

TEST(LabelTiles, LabelsAreSortedIntoTheTilesOfTheirAnchors)
{
    const TMapLabelLayer layer = TiledLabelLayer();
    TLabelTileCache cache;
    EXPECT_FALSE(LabelTileCacheCurrent(cache, layer));
    BuildLabelTileCache(cache, layer);
    EXPECT_TRUE(LabelTileCacheCurrent(cache, layer));
    ASSERT_GT(TileCount(cache.PointTiles), 1);
    ASSERT_EQ(cache.LineTiles.Tiles, std::vector<int>({-1})); // two segments: one tile
    ASSERT_EQ(cache.PointLabels.size(), size_t(TileCount(cache.PointTiles)));
    ASSERT_EQ(cache.LineLabels.size(), 1u);
    EXPECT_EQ(cache.LineLabels[0], std::vector<int>({3, 4}));
    EXPECT_EQ(cache.Always, std::vector<int>({5}));
    EXPECT_EQ(cache.Mark, std::vector<quint32>(8, 0));
    EXPECT_EQ(cache.Stamp, 0u);

    // Each point label sits in the tiles of its valid anchors, once per tile.
    std::vector<std::vector<int>> tilesOfLabel(layer.Labels.size());
    for (size_t t = 0; t < cache.PointLabels.size(); ++t) {
        EXPECT_TRUE(std::is_sorted(cache.PointLabels[t].begin(), cache.PointLabels[t].end()));
        for (int i : cache.PointLabels[t])
            tilesOfLabel[size_t(i)].push_back(cache.PointTiles.Tiles[t]);
    }
    EXPECT_EQ(tilesOfLabel[0], std::vector<int>({TileCellOf(1, 1)}));
    EXPECT_EQ(tilesOfLabel[1], std::vector<int>({TileCellOf(-1, 179)}));
    std::vector<int> two = {TileCellOf(-1, 179), TileCellOf(1, 1)};
    std::sort(two.begin(), two.end());
    EXPECT_EQ(tilesOfLabel[2], two);
    for (int i : {3, 4, 5, 6, 7})
        EXPECT_TRUE(tilesOfLabel[size_t(i)].empty()) << i;
}

TEST(LabelTiles, OnlyTheLabelsOfVisibleTilesAreCandidates)
{
    TMapLabelLayer layer = TiledLabelLayer();
    // Enough segments to tile the lines too: a long line of its own puts the
    // near and the far line into tiles of their own.
    layer.Lines.append(MakeLatLon(0, 0));
    for (int i = 0; i < 4100; ++i)
        layer.Lines.append(MakeLatLon(-60, 100 + i * 1e-4));
    TLabelTileCache cache;
    const TTileView front = ViewFrom(0, 0, 800, 600, 300);
    EXPECT_TRUE(MarkLabelCandidates(cache, layer, front));
    EXPECT_GT(TileCount(cache.LineTiles), 1);
    EXPECT_EQ(cache.Stamp, 1u);
    EXPECT_EQ(Marked(cache), std::vector<int>({0, 2, 3, 5}));

    // From the other side the other anchors are seen.
    const TTileView back = ViewFrom(0, 180, 800, 600, 300);
    EXPECT_TRUE(MarkLabelCandidates(cache, layer, back));
    EXPECT_EQ(cache.Stamp, 2u);
    EXPECT_EQ(Marked(cache), std::vector<int>({1, 2, 4, 5}));

    // Seen through the globe, the whole of which is on the screen, every tile
    // is in view: the marks need not be read (they are all set even so).
    TTileView through = ViewFrom(0, 0, 800, 600, 300);
    through.SeeThrough = true;
    EXPECT_FALSE(MarkLabelCandidates(cache, layer, through));
    EXPECT_EQ(Marked(cache), std::vector<int>({0, 1, 2, 3, 4, 5}));

    // Zoomed in south of the circles (about 2.3 by 1.7 degrees on the screen):
    // the far side is gone, and so is the near line 2 degrees north.
    EXPECT_TRUE(MarkLabelCandidates(cache, layer, ViewFrom(0, 0.5, 800, 600, 20000)));
    EXPECT_EQ(Marked(cache), std::vector<int>({0, 2, 5}));
}

TEST(LabelTiles, ZoomedInDeepOnlyLabelsThatCanReachTheViewAreCandidates)
{
    TMapLabelLayer layer;
    layer.Circles = {Symbol(40, -74), Symbol(41, -74), Symbol(40, EastOfView(2200)), Symbol(40, EastOfView(4001))};
    layer.Labels = {Label(mlkPoint, {0}), Label(mlkPoint, {1}), Label(mlkPoint, {2}), Label(mlkPoint, {3}),
                    Label(mlkPoint, {1, 0}), Label(mlkArea, {0})};
    // The text of a label off the window may still reach in.
    layer.Labels[2].Text = QStringLiteral("KJRB/DOWNTOWN");
    TLabelTileCache cache;
    EXPECT_TRUE(MarkLabelCandidates(cache, layer, DeepView()));
    EXPECT_EQ(Marked(cache), std::vector<int>({0, 2, 4, 5}));
    // Zoomed out, the same tile is a candidate as a whole.
    EXPECT_FALSE(MarkLabelCandidates(cache, layer, ViewFrom(40, -74, 800, 600, 3000)));
    EXPECT_EQ(Marked(cache), std::vector<int>({0, 1, 2, 3, 4, 5}));
}

TEST(LabelTiles, EveryTileVisibleLeavesTheMarksUnread)
{
    // A small layer: one point tile and one line tile, both in view.
    TMapLabelLayer layer;
    layer.Circles = {Symbol(1, 1), Symbol(2, 2)};
    layer.Lines = {MakeLatLon(3, 3), MakeLatLon(4, 4)};
    layer.Labels = {Label(mlkPoint, {1}), Label(mlkLine, {0}), Label(mlkPoint, {})};
    TLabelTileCache cache;
    EXPECT_FALSE(MarkLabelCandidates(cache, layer, ViewFrom(0, 0, 800, 600, 300)));
    // Behind the globe the one tile culls the whole layer.
    EXPECT_TRUE(MarkLabelCandidates(cache, layer, ViewFrom(0, 180, 800, 600, 300)));
    EXPECT_TRUE(Marked(cache).empty());

    // The gap and the symbol's size widen a point tile's reach: a circle just
    // beyond the right edge of a close view comes into reach with a gap.
    TMapLabelLayer edge;
    const double justOff = (std::asin(400.0 / 4000) + 40.0 / 4000) * 180 / Pi;
    edge.Circles = {Symbol(0, justOff, 1)};
    edge.Labels = {Label(mlkPoint, {0})};
    TLabelTileCache edgeCache;
    EXPECT_TRUE(MarkLabelCandidates(edgeCache, edge, ViewFrom(0, 0, 800, 600, 4000)));
    edge.Gap = 40;
    EXPECT_FALSE(MarkLabelCandidates(edgeCache, edge, ViewFrom(0, 0, 800, 600, 4000)));
    edge.Gap = 0;
    edge.Circles = {Symbol(0, justOff, 40)};
    EXPECT_FALSE(MarkLabelCandidates(edgeCache, edge, ViewFrom(0, 0, 800, 600, 4000)));
}

TEST(LabelTiles, RebuiltForNewArraysNotForTheSame)
{
    TMapLabelLayer layer = TiledLabelLayer();
    TLabelTileCache cache;
    const TTileView front = ViewFrom(0, 0, 800, 600, 300);
    MarkLabelCandidates(cache, layer, front);
    MarkLabelCandidates(cache, layer, front);
    EXPECT_EQ(cache.Stamp, 2u); // the same arrays: kept, the stamp runs on

    // The same arrays in another record are the same arrays.
    const TMapLabelLayer copy = layer;
    EXPECT_TRUE(LabelTileCacheCurrent(cache, copy));

    // A new array with equal contents is another array.
    const struct
    {
        const char* Name;
        std::function<void(TMapLabelLayer&)> Change;
    } changes[] = {
        {"labels", [](TMapLabelLayer& L) { L.Labels = QList<TMapLabel>(L.Labels.cbegin(), L.Labels.cend()); }},
        {"circles", [](TMapLabelLayer& L) { L.Circles = TMapSymbols(L.Circles.cbegin(), L.Circles.cend()); }},
        {"lines", [](TMapLabelLayer& L) { L.Lines = QList<TLatLon>(L.Lines.cbegin(), L.Lines.cend()); }},
        // Writing to an array that the cache shares makes it a new one.
        {"written", [](TMapLabelLayer& L) { L.Circles[0].Lat = 1; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.Name);
        TMapLabelLayer changed = layer;
        c.Change(changed);
        EXPECT_FALSE(LabelTileCacheCurrent(cache, changed));
        MarkLabelCandidates(cache, changed, front);
        EXPECT_EQ(cache.Stamp, 1u); // rebuilt
        EXPECT_TRUE(LabelTileCacheCurrent(cache, changed));
        MarkLabelCandidates(cache, layer, front); // back to the first arrays: rebuilt again
        EXPECT_EQ(cache.Stamp, 1u);
    }
    // Marks of the wrong length (a cache taken over half built) rebuild too.
    cache.Mark.pop_back();
    EXPECT_FALSE(LabelTileCacheCurrent(cache, layer));
}

TEST(LabelTiles, StampWrapClearsTheMarks)
{
    TMapLabelLayer layer = TiledLabelLayer();
    TLabelTileCache cache;
    MarkLabelCandidates(cache, layer, ViewFrom(0, 0, 800, 600, 300));
    const std::vector<int> first = Marked(cache);
    ASSERT_EQ(std::count(first.begin(), first.end(), 1), 0); // label 1 lies behind the globe
    // A label stamped just before the wrap must not count after it.
    cache.Stamp = 0xFFFFFFFFu;
    cache.Mark[1] = 1;
    MarkLabelCandidates(cache, layer, ViewFrom(0, 0, 800, 600, 300));
    EXPECT_EQ(cache.Stamp, 1u);
    EXPECT_EQ(Marked(cache), first);
    EXPECT_FALSE(LabelMarked(cache, -1));
    EXPECT_FALSE(LabelMarked(cache, 8));
}

// ---------------------------------------------------------------------------
// Symbol and line caches

namespace {

// Stands in for the control's pool: records the freed numbers.
struct TFreed
{
    std::vector<quint32> Numbers;
    TFreeTileListProc Proc()
    {
        return [this](quint32& ASlot) {
            Numbers.push_back(ASlot);
            ASlot = 0;
        };
    }
};

// Fills the empty slots with made-up list numbers from 100 upwards.
void FillSlots(std::vector<quint32>& ALists)
{
    quint32 next = 100;
    for (quint32& list : ALists)
        list = next++;
}

} // namespace

namespace {

// Marks every batch slot of a symbol cache as built, with one vertex.
void BuildSlots(TSymbolTileCache& ACache)
{
    for (TSymbolBatch& batch : ACache.Batches) {
        batch.Xyz = {0, 0, 1};
        batch.Points = {0};
        batch.Px = 500;
    }
}

bool AllSlotsEmpty(const TSymbolTileCache& ACache, int ATiles)
{
    if (ACache.Batches.size() != size_t(ATiles) * 3)
        return false;
    for (const TSymbolBatch& batch : ACache.Batches)
        if (batch.Px != 0 || !batch.Empty() || !batch.Xyz.empty())
            return false;
    return true;
}

} // namespace

TEST(TileCaches, SymbolCacheRebuildsForANewArrayNotForTheSame)
{
    TSymbolTileCache cache;
    TMapSymbols symbols = Scattered(2000);
    TSymbolLook look;
    look.FillColor = 0x123456;
    look.FillColors = {1, 2, 3};

    EXPECT_TRUE(UpdateSymbolTileCache(cache, symbols, look));
    const int tiles = TileCount(cache.Tiles);
    ASSERT_GT(tiles, 1);
    EXPECT_TRUE(AllSlotsEmpty(cache, tiles));
    BuildSlots(cache);

    // The same array (in another record too) and an equal look: nothing changes.
    const TMapSymbols same = symbols;
    TSymbolLook equalLook = look;
    equalLook.FillColors = QList<TColor>({1, 2, 3}); // another array, the same colours
    EXPECT_FALSE(UpdateSymbolTileCache(cache, same, equalLook));
    EXPECT_EQ(cache.Batches[0].Px, 500);

    // Another look on the same array: the batches go, the tiles stay.
    TSymbolLook other = look;
    other.OutlineOn = true;
    EXPECT_FALSE(UpdateSymbolTileCache(cache, symbols, other));
    EXPECT_TRUE(AllSlotsEmpty(cache, tiles));
    EXPECT_TRUE(SameSymbolLook(cache.Look, other));
    EXPECT_EQ(TileCount(cache.Tiles), tiles);

    // A new array with equal contents is built anew, and so is the array
    // once written to.
    const struct
    {
        const char* Name;
        std::function<TMapSymbols()> Make;
    } arrays[] = {
        {"equal copy", [&] { return TMapSymbols(symbols.cbegin(), symbols.cend()); }},
        {"written", [&] {
             TMapSymbols written = cache.Symbols;
             written[0].RadiusPx = 6;
             return written;
         }},
    };
    for (const auto& a : arrays) {
        SCOPED_TRACE(a.Name);
        BuildSlots(cache);
        const TMapSymbols array = a.Make();
        EXPECT_TRUE(UpdateSymbolTileCache(cache, array, other));
        EXPECT_TRUE(SameArray(cache.Symbols, array));
        EXPECT_TRUE(AllSlotsEmpty(cache, TileCount(cache.Tiles)));
        EXPECT_FALSE(UpdateSymbolTileCache(cache, array, other));
    }

    // The cache keeps its array alive: the caller's array may go.
    symbols = TMapSymbols();
    EXPECT_EQ(cache.Symbols.size(), 2000);
}

TEST(TileCaches, SymbolCachesOfOneArrayShareTheCentresAndFollowTheirPicks)
{
    const TMapSymbols symbols = Scattered(3000);
    QList<int> even, odd;
    for (int i = 0; i < symbols.size(); ++i)
        (i % 2 == 0 ? even : odd).append(i);
    TSymbolLook look;
    std::vector<TSymbolTileCache> caches(3);
    EXPECT_TRUE(UpdateSymbolTileCache(caches[0], symbols, look, even, caches));
    EXPECT_TRUE(UpdateSymbolTileCache(caches[1], symbols, look, odd, caches));
    ASSERT_TRUE(caches[0].Points);
    EXPECT_EQ(caches[0].Points, caches[1].Points) << "one set of centres for the array";
    ASSERT_EQ(caches[0].Points->size(), size_t(symbols.size()));
    EXPECT_EQ((*caches[1].Points)[1].Z, Vec(symbols[1].Lat, symbols[1].Lon).Z);
    // Another array has centres of its own.
    EXPECT_TRUE(UpdateSymbolTileCache(caches[2], Scattered(3000), look, {}, caches));
    EXPECT_NE(caches[2].Points, caches[0].Points);

    // Each cache's tiles hold its picks only; the same picks keep the
    // tiles, another pick list (equal or not) builds them again.
    const auto items = [](const TSymbolTileCache& ACache) {
        std::vector<int> all;
        for (const std::vector<int>& tile : ACache.Tiles.Items)
            all.insert(all.end(), tile.begin(), tile.end());
        std::sort(all.begin(), all.end());
        return all;
    };
    // (Read through const iterators: a written list would be another array.)
    EXPECT_EQ(items(caches[1]), std::vector<int>(odd.cbegin(), odd.cend()));
    EXPECT_FALSE(UpdateSymbolTileCache(caches[1], symbols, look, odd, caches));
    const QList<int> oddAgain(odd.cbegin(), odd.cend());
    EXPECT_TRUE(UpdateSymbolTileCache(caches[1], symbols, look, oddAgain, caches));
    EXPECT_TRUE(UpdateSymbolTileCache(caches[1], symbols, look, {}, caches));
    EXPECT_EQ(items(caches[1]).size(), size_t(symbols.size())) << "no picks: all of them";
    EXPECT_EQ(caches[1].Points, caches[0].Points);
}

TEST(TileCaches, LineCacheFollowsPointsWidthsAndJoins)
{
    TFreed freed;
    TLineTileCache cache;
    TMapLineLayer layer;
    for (int i = 0; i < 5000; ++i)
        layer.Points.append(MakeLatLon(-40 + i * 0.01, 10 + i * 0.02));
    layer.Widths = {2, 3};

    EXPECT_TRUE(UpdateLineTileCache(cache, layer, freed.Proc()));
    const int tiles = TileCount(cache.Tiles);
    ASSERT_GT(tiles, 1);
    EXPECT_EQ(cache.Lists, std::vector<quint32>(size_t(tiles), 0));
    EXPECT_TRUE(SameArray(cache.Widths, layer.Widths));
    FillSlots(cache.Lists);
    cache.LineOf = LineNumbersOf(std::span<const TLatLon>(layer.Points.constData(), size_t(layer.Points.size())));

    // The same arrays: nothing changes.
    const TMapLineLayer copy = layer;
    EXPECT_FALSE(UpdateLineTileCache(cache, copy, freed.Proc()));
    EXPECT_TRUE(freed.Numbers.empty());

    // A new Widths array, even an equal one, frees the lists but keeps the tiles.
    layer.Widths = QList<float>({2, 3});
    EXPECT_FALSE(UpdateLineTileCache(cache, layer, freed.Proc()));
    EXPECT_EQ(freed.Numbers.size(), size_t(tiles));
    EXPECT_EQ(cache.LineOf.size(), 5000u);

    // Joins switched: the lists go again, once.
    FillSlots(cache.Lists);
    freed.Numbers.clear();
    SetLineTileJoins(cache, true, freed.Proc());
    SetLineTileJoins(cache, true, freed.Proc());
    EXPECT_TRUE(cache.Joins);
    EXPECT_EQ(freed.Numbers.size(), size_t(tiles));

    // A new Points array with the same points: the tiles are built anew.
    FillSlots(cache.Lists);
    freed.Numbers.clear();
    layer.Points = QList<TLatLon>(layer.Points.cbegin(), layer.Points.cend());
    EXPECT_TRUE(UpdateLineTileCache(cache, layer, freed.Proc()));
    EXPECT_EQ(freed.Numbers.size(), size_t(tiles));
    EXPECT_TRUE(cache.LineOf.empty());
    EXPECT_EQ(TileCount(cache.Tiles), tiles);
    EXPECT_TRUE(cache.Joins); // the joins flag is the drawing's to set
}

TEST(TileCaches, LineNumbersCountTheSeparatorsBefore)
{
    const std::vector<TLatLon> points = {MakeLatLon(1, 1), MakeLatLon(0, 0), MakeLatLon(0, 0), MakeLatLon(2, 2),
                                         MakeLatLon(3, 3), MakeLatLon(0, 0), MakeLatLon(4, 4)};
    EXPECT_EQ(LineNumbersOf(points), std::vector<int>({0, 0, 1, 2, 2, 2, 3}));
    EXPECT_TRUE(LineNumbersOf({}).empty());
    // The numbers by which Widths are indexed, as the line walk gives them.
    const QList<TLatLon> list(points.begin(), points.end());
    const std::vector<int> numbers = LineNumbersOf(points);
    ForEachLayerLine(list, [&](int ALine, qsizetype AFirst, qsizetype ACount) {
        for (qsizetype i = AFirst; i < AFirst + ACount; ++i)
            EXPECT_EQ(numbers[size_t(i)], ALine) << i;
    });
}

TEST(LabelTiles, DeepViewsPassOverGroupsOutOfReachButNoLabelThatReachesIn)
{
    // Thousands of labels round New York in one tile, of varied symbol sizes,
    // ground sizes, anchor counts and text lengths, so that the tile's labels
    // are tried in groups.
    TMapLabelLayer layer;
    const int count = 3000;
    for (int i = 0; i < count; ++i) {
        const double lat = 39.5 + 1.2 * ((i * 7919) % count) / count;
        const double lon = -74.8 + 1.6 * ((i * 104729) % count) / count;
        layer.Circles.append(Symbol(lat, lon, 2 + i % 9, i % 17 == 0 ? 3.0 : 0.0));
    }
    for (int i = 0; i < count; ++i) {
        TMapLabel label = Label(mlkPoint, {i});
        if (i % 23 == 0)
            label.Items.append((i + 1234) % count); // two anchors apart
        label.Text = QString(1 + i % 14, QLatin1Char('W'));
        layer.Labels.append(label);
    }
    layer.Gap = 3;
    TLabelTileCache cache;
    MarkLabelCandidates(cache, layer, DeepView());
    size_t grouped = 0;
    for (const auto& groups : cache.PointGroups)
        grouped += groups.size();
    ASSERT_GT(grouped, 1u);

    // What trying every label by itself marks, at views over the spread and
    // beside it, deep and less deep.
    for (const double scale : {DeepScale, DeepScale / 3, DeepScale * 4})
        for (const auto& [lat, lon] : std::vector<std::pair<double, double>>{
                 {40, -74}, {40.3, -74.5}, {39.45, -74.85}, {40.75, -73.15}, {41.5, -74}, {40.1, -73.9}}) {
            SCOPED_TRACE(testing::Message() << lat << "," << lon << " scale " << scale);
            const TTileView view = ViewFrom(lat, lon, 800, 600, scale);
            if (!MarkLabelCandidates(cache, layer, view)) {
                // Every label a candidate: only when not zoomed in deep.
                EXPECT_LT(scale, DeepScale);
                continue;
            }
            // The labels of the tiles in view, each tried by itself.
            const double gap = layer.Gap / view.Scale;
            std::vector<bool> inView(size_t(count), false);
            for (size_t t = 0; t < cache.PointTiles.Caps.size(); ++t) {
                const double reach = std::max(std::max(cache.PointTiles.MaxRadiusPx[t], 3.0) / view.Scale,
                                              cache.PointTiles.MaxRadiusKm[t] / TileEarthRadiusKm) + gap;
                if (CapVisible(cache.PointTiles.Caps[t], view, reach, 2))
                    for (const int i : cache.PointLabels[t])
                        inView[size_t(i)] = true;
            }
            std::vector<int> expected;
            for (int i = 0; i < count; ++i) {
                const TLabelTileCache::TReach& r = cache.Reach[size_t(i)];
                const double reach = std::max(r.Px / view.Scale, r.Km / TileEarthRadiusKm) + gap;
                if (inView[size_t(i)] && r.Anchors.Radius >= 0 && CapVisible(r.Anchors, view, reach, r.TextPx))
                    expected.push_back(i);
            }
            EXPECT_EQ(Marked(cache), expected);
            if (cache.CandidatesListed) {
                EXPECT_EQ(cache.Candidates, expected);
            }
        }
}
