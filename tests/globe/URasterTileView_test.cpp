#include "globe/URasterTileView.h"

#include "globe/UMapCamera.h"
#include "globe/UOSMTiles.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace {

TMapCamera CameraAt(double ALat, double ALon, int AZoom, int AWidth = 1000, int AHeight = 1000)
{
    TMapCamera camera;
    camera.SetClientSize(AWidth, AHeight);
    camera.MoveCenter(TLatLon{ALat, ALon});
    camera.SetZoom(AZoom);
    return camera;
}

// The columns of the run, in order.
std::vector<int> RunColumns(const TRasterTileView& AView)
{
    std::vector<int> cols;
    for (int i = 0; i < AView.ColumnCount; ++i)
        cols.push_back(AView.Column(i));
    return cols;
}

// Every tile under a fine grid of client points lies in the view.
void ExpectViewCoversScreen(const TMapCamera& ACamera, const TRasterTileView& AView)
{
    const int n = AView.TilesPerSide();
    const std::vector<int> run = RunColumns(AView);
    const std::set<int> cols(run.begin(), run.end());
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j) {
            double lat, lon;
            if (!ACamera.ClientToLatLon((ACamera.ClientWidth() - 1) * j / 40.0,
                                        (ACamera.ClientHeight() - 1) * i / 40.0, lat, lon))
                continue;
            EXPECT_TRUE(cols.count(TileColumn(lon, n))) << lat << "," << lon;
            const int row = TileRow(lat, n);
            EXPECT_GE(row, AView.RowFirst) << lat;
            EXPECT_LE(row, AView.RowLast) << lat;
        }
}

} // namespace

TEST(RasterTileView, LevelFollowsTheGlobesScale)
{
    struct TCase
    {
        int Width, Height;
        double ZoomFactor;
        int Level;
    };
    const TCase cases[] = {
        {1000, 1000, 1.0, 4},                           // 12.27 -> 3.62 -> 4
        {1000, 400, 1.0, 4},                            // the larger side counts
        {400, 1000, 1.0, 4},     {1000, 1000, 0.25, 2}, // 3.07 -> 1.62
        {1000, 1000, 5.9605, 6},                        // zoom 8
        {1000, 1000, 0.01, -3},                         // 0.12 -> -3.03
    };
    for (const TCase& c : cases) {
        int level = 99;
        ASSERT_TRUE(TileLevelForScale(c.Width, c.Height, c.ZoomFactor, level)) << c.Width;
        EXPECT_EQ(level, c.Level) << c.Width << "x" << c.Height << " @" << c.ZoomFactor;
    }
    int level = 0;
    EXPECT_FALSE(TileLevelForScale(0, 0, 1.0, level));
}

TEST(RasterTileView, ColumnsRowsAndTheirEdges)
{
    const int n = 8;
    EXPECT_EQ(TileColumn(-180, n), 0);
    EXPECT_EQ(TileColumn(-0.001, n), 3);
    EXPECT_EQ(TileColumn(0, n), 4);
    EXPECT_EQ(TileColumn(179.999, n), 7);
    EXPECT_EQ(TileColumn(180, n), 7); // held within the grid
    EXPECT_EQ(TileRow(85.0511, n), 0);
    EXPECT_EQ(TileRow(89.9, n), 0);
    EXPECT_EQ(TileRow(0.001, n), 3);
    EXPECT_EQ(TileRow(-0.001, n), 4);
    EXPECT_EQ(TileRow(-89.9, n), 7);
    EXPECT_NEAR(TileRowLatitude(0, n), 85.0511, 1e-4);
    EXPECT_NEAR(TileRowLatitude(4, n), 0, 1e-12);
    EXPECT_NEAR(TileRowLatitude(8, n), -85.0511, 1e-4);
    EXPECT_DOUBLE_EQ(TileColumnLongitude(2.5, n), -67.5);
    // An edge maps back to the tile it begins.
    for (int r = 0; r < n; ++r)
        EXPECT_EQ(TileRow(TileRowLatitude(r + 0.5, n), n), r);
}

TEST(RasterTileView, CircularColumnRunIsTheShortest)
{
    struct TCase
    {
        std::vector<int> Columns;
        int N, First, Count;
    };
    const TCase cases[] = {
        {{3, 5, 4, 4}, 8, 3, 3},
        {{7, 0, 6, 1}, 8, 6, 4}, // across the antimeridian
        {{2}, 8, 2, 1},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 8, 0, 8},
        {{0, 4}, 8, 0, 5}, // equally short both ways: no wrap
        {{63, 0, 1, 62, 61}, 64, 61, 5},
        {{0, 20, 40}, 64, 0, 41},  // the gap round the back is the widest
        {{0, 31, 40}, 64, 31, 34}, // 31..63 and 0 is shorter than 0..40
        {{40, 31, 0}, 64, 31, 34}, // in any order
    };
    for (const TCase& c : cases) {
        int first = -1, count = -1;
        CircularColumnRun(c.Columns, c.N, first, count);
        EXPECT_EQ(first, c.First) << c.Columns.size() << " cols of " << c.N;
        EXPECT_EQ(count, c.Count) << c.Columns.size() << " cols of " << c.N;
    }
}

// A view centred on the antimeridian at level 6 keeps its level: the run
// wraps from column 63 to 0 instead of spanning the world.
TEST(RasterTileView, ViewAcrossTheAntimeridianKeepsItsLevel)
{
    for (const double lon : {180.0, -179.0, 179.0}) {
        const TMapCamera camera = CameraAt(10, lon, 8);
        TRasterTileView view;
        ASSERT_TRUE(FindTileView(camera, 6, 19, false, view)) << lon;
        EXPECT_EQ(view.Level, 6) << lon;
        EXPECT_LE(view.TileCount(), kMaxTilesPerView);
        EXPECT_LT(view.ColumnCount, 10) << lon;
        const std::vector<int> run = RunColumns(view);
        EXPECT_NE(std::find(run.begin(), run.end(), 63), run.end()) << lon;
        EXPECT_NE(std::find(run.begin(), run.end(), 0), run.end()) << lon;
        ExpectViewCoversScreen(camera, view);
    }
}

// Away from the antimeridian the run is the plain range from the smallest to
// the largest probed column, and the rows those of the probes.
TEST(RasterTileView, ViewAwayFromTheAntimeridianIsAPlainRange)
{
    for (const TLatLon centre : {TLatLon{48, 11}, TLatLon{-33.9, 151.2}, TLatLon{0, -160}}) {
        const TMapCamera camera = CameraAt(centre.Latitude, centre.Longitude, 8);
        TRasterTileView view;
        ASSERT_TRUE(FindTileView(camera, 3, 19, true, view)) << centre.Longitude;
        EXPECT_EQ(view.Level, 6);
        const int n = view.TilesPerSide();
        int colMin = n, colMax = -1, rowMin = n, rowMax = -1;
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
                double lat, lon;
                ASSERT_TRUE(camera.ClientToLatLon(999 * j / 8.0, 999 * i / 8.0, lat, lon));
                colMin = std::min(colMin, TileColumn(lon, n));
                colMax = std::max(colMax, TileColumn(lon, n));
                rowMin = std::min(rowMin, TileRow(lat, n));
                rowMax = std::max(rowMax, TileRow(lat, n));
            }
        EXPECT_EQ(view.ColumnFirst, colMin) << centre.Longitude;
        EXPECT_EQ(view.ColumnCount, colMax - colMin + 1) << centre.Longitude;
        EXPECT_EQ(view.RowFirst, rowMin) << centre.Longitude;
        EXPECT_EQ(view.RowLast, rowMax) << centre.Longitude;
        EXPECT_LE(view.ColumnFirst + view.ColumnCount, n);
        // The centre's column is in the middle of the run.
        const int centreColumn = TileColumn(centre.Longitude, n);
        EXPECT_LE(std::abs(2 * (centreColumn - view.ColumnFirst) - (view.ColumnCount - 1)), 1)
            << centre.Longitude;
        ExpectViewCoversScreen(camera, view);
    }
}

// The whole globe (1000 pixels, zoom 0) asks for level 4, which needs more
// than 72 tiles; level 3 has 64 in all.
TEST(RasterTileView, CoarseViewsFallBackOrDrawNothing)
{
    struct TCase
    {
        int Zoom, MinLevel;
        bool DrawBelowMin;
        bool Drawn;
        int Level;
    };
    const TCase cases[] = {
        {0, 3, true, true, 3},     {0, 3, false, true, 3},
        {0, 4, false, false, 0},   {-12, 3, true, true, 3}, // the scale asks for level 0
        {-12, 3, false, false, 0}, {8, 8, false, false, 0}, // MinLevel 8 while the scale gives 6
        {40, 3, true, true, 16},                            // 16.49
        {50, 3, true, true, 19},                            // the scale asks for 20: held at MaxLevel
    };
    for (const TCase& c : cases) {
        TRasterTileView view;
        const bool drawn = FindTileView(CameraAt(20, 30, c.Zoom), c.MinLevel, 19, c.DrawBelowMin, view);
        EXPECT_EQ(drawn, c.Drawn) << "zoom " << c.Zoom << " min " << c.MinLevel;
        if (drawn && c.Drawn) {
            EXPECT_EQ(view.Level, c.Level) << "zoom " << c.Zoom;
            EXPECT_LE(view.TileCount(), kMaxTilesPerView);
        }
    }
}

// At the deepest zoom the scale asks for level 36; a layer allowing it still
// gets at most the level whose columns and rows fit a tile key.
TEST(RasterTileView, LevelStaysWithinTheTileKey)
{
    const TMapCamera camera = CameraAt(47.5, 8.5, 100);
    int level = 0;
    ASSERT_TRUE(TileLevelForScale(1000, 1000, camera.ZoomFactor(), level));
    EXPECT_EQ(level, 36);
    TRasterTileView view;
    ASSERT_TRUE(FindTileView(camera, 3, 40, true, view));
    EXPECT_EQ(view.Level, kMaxTileLevel);
    EXPECT_EQ(view.TileCount(), 1);
    EXPECT_EQ(view.ColumnFirst, TileColumn(8.5, 1 << kMaxTileLevel));
}

TEST(RasterTileView, PoleInViewTakesEveryColumn)
{
    for (const double lat : {90.0, -90.0, 88.0}) {
        const TMapCamera camera = CameraAt(lat, 30, 10);
        TRasterTileView view;
        ASSERT_TRUE(FindTileView(camera, 3, 19, true, view)) << lat;
        EXPECT_EQ(view.ColumnCount, view.TilesPerSide()) << lat;
        EXPECT_LE(view.TileCount(), kMaxTilesPerView) << lat;
        ExpectViewCoversScreen(camera, view);
    }
}

TEST(RasterTileView, NothingOnTheGlobeDrawsNothing)
{
    TRasterTileView view;
    EXPECT_FALSE(FindTileView(
        1000, 1000, 1.0, [](double, double, double&, double&) { return false; }, {}, false, 3, 19, true,
        view));
}

// Views all over the globe and at every scale up to street level, the
// whole globe inside the client area included: the run and the rows cover
// every tile under a fine grid of client points, and stay within the limit.
TEST(RasterTileView, EveryViewIsCovered)
{
    for (int zoom = -4; zoom <= 40; zoom += 4)
        for (double lat = -88; lat <= 88; lat += 16)
            for (const double lon : {-179.5, -120.0, 0.0, 95.5, 180.0}) {
                TMapCamera camera = CameraAt(lat, lon, zoom, 800, 600);
                // Some views tilted, some north down.
                if (int(lat) % 3 == 0)
                    camera.SetMapTilt(TLatLon{25, -30});
                if (lon == 0)
                    camera.SetNorthDown(true);
                TRasterTileView view;
                if (!FindTileView(camera, 0, 19, true, view)) {
                    ADD_FAILURE() << lat << "," << lon << " zoom " << zoom;
                    continue;
                }
                EXPECT_LE(view.TileCount(), kMaxTilesPerView);
                ExpectViewCoversScreen(camera, view);
                if (HasFailure())
                    FAIL() << lat << "," << lon << " zoom " << zoom << " level " << view.Level << " cols "
                           << view.ColumnFirst << "+" << view.ColumnCount << " rows " << view.RowFirst << ".."
                           << view.RowLast;
            }
}

// ---------------------------------------------------------------------------
// Tile textures

TEST(RasterTileView, PatchCornersFollowTheTileEdges)
{
    // Level 1: the tile (1, 0) is the north-eastern quarter of the world.
    const TLatLon nw = TilePatchCorner(1, 0, 0, 0, 2);
    const TLatLon se = TilePatchCorner(1, 0, 4, 4, 2);
    EXPECT_NEAR(nw.Latitude, 85.0511, 1e-4);
    EXPECT_DOUBLE_EQ(nw.Longitude, 0);
    EXPECT_NEAR(se.Latitude, 0, 1e-12);
    EXPECT_DOUBLE_EQ(se.Longitude, 180);
    // The patch lines are equally spaced in Mercator, not in latitude: the
    // middle corner lies at the tile's Mercator middle.
    const TLatLon mid = TilePatchCorner(1, 0, 2, 2, 2);
    EXPECT_DOUBLE_EQ(mid.Longitude, 90);
    EXPECT_NEAR(mid.Latitude, TileRowLatitude(0.5, 2), 1e-12);
    EXPECT_GT(mid.Latitude, 85.0511 / 2);
    // Neighbouring tiles share their edges.
    for (int b = 0; b <= 4; ++b) {
        const TLatLon a = TilePatchCorner(5, 9, 4, b, 16), c = TilePatchCorner(6, 9, 0, b, 16);
        EXPECT_DOUBLE_EQ(a.Latitude, c.Latitude);
        EXPECT_DOUBLE_EQ(a.Longitude, c.Longitude);
    }
}

TEST(RasterTileView, TextureCacheEvictsTheLeastRecentlyUsed)
{
    TTileTextureCache cache;
    std::vector<quint32> evicted;
    for (quint32 i = 1; i <= quint32(TTileTextureCache::MaxTextures); ++i)
        cache.Insert(i, 1000 + i, evicted);
    EXPECT_TRUE(evicted.empty());
    EXPECT_EQ(cache.Count(), TTileTextureCache::MaxTextures);
    // Using the two oldest keys saves them from the next evictions.
    EXPECT_EQ(cache.Find(1), 1001u);
    EXPECT_EQ(cache.Find(2), 1002u);
    EXPECT_EQ(cache.Find(999), 0u);
    cache.Insert(500, 1500, evicted);
    cache.Insert(501, 1501, evicted);
    cache.Insert(502, 1502, evicted);
    EXPECT_EQ(evicted, (std::vector<quint32>{1003, 1004, 1005}));
    EXPECT_EQ(cache.Count(), TTileTextureCache::MaxTextures);
    EXPECT_EQ(cache.Find(3), 0u);
    const std::vector<quint64> order = cache.Order();
    ASSERT_EQ(order.size(), size_t(TTileTextureCache::MaxTextures));
    EXPECT_EQ(order.front(), 6u);
    EXPECT_EQ(std::vector<quint64>(order.end() - 5, order.end()),
              (std::vector<quint64>{1, 2, 500, 501, 502}));
    // A key given a new texture lets the old one go.
    evicted.clear();
    cache.Insert(6, 2006, evicted);
    EXPECT_EQ(evicted, (std::vector<quint32>{1006}));
    EXPECT_EQ(cache.Order().back(), 6u);
    // Taking all empties it.
    const std::vector<quint32> all = cache.TakeAll();
    EXPECT_EQ(all.size(), size_t(TTileTextureCache::MaxTextures));
    EXPECT_EQ(all.back(), 2006u);
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Find(6), 0u);
}

namespace {

// Tiles of a level-5 grid, as a loader and an OpenGL context would give
// them: pixels for the cached ones, textures numbered in upload order.
struct TFakeTiles
{
    std::set<quint64> Cached;
    std::vector<quint64> Asked;
    quint32 NextTexture = 1;
    std::vector<quint32> Deleted;

    TTileTextureMaker Maker()
    {
        TTileTextureMaker maker;
        maker.Pixels = [this](int AZ, int AX, int AY, int& AWidth, int& AHeight) {
            const quint64 key = TOSMTileLoader::Key(AZ, AX, AY);
            Asked.push_back(key);
            if (!Cached.count(key)) {
                AWidth = AHeight = 0;
                return QByteArray();
            }
            AWidth = AHeight = 256;
            return QByteArray(256 * 256 * 4, '\x7f');
        };
        maker.Upload = [this](const QByteArray&, int, int) { return NextTexture++; };
        maker.Delete = [this](quint32 ATexture) { Deleted.push_back(ATexture); };
        return maker;
    }
};

} // namespace

// When 20 tiles come into view, 6 are uploaded in the first frame and the
// rest over the following frames, each of which the budget asks for.
TEST(RasterTileView, SixUploadsAFrameOverAllLayers)
{
    TFakeTiles tiles;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 4; ++y)
            tiles.Cached.insert(TOSMTileLoader::Key(5, x, y));
    const TTileTextureMaker maker = tiles.Maker();
    TTileTextureCache cache;
    std::vector<int> drawnPerFrame;
    bool repaint = true;
    for (int frame = 0; frame < 10 && repaint; ++frame) {
        int uploads = 0, drawn = 0;
        repaint = false;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 4; ++y)
                drawn += TileTexture(cache, maker, 5, x, y, uploads, repaint) != 0;
        EXPECT_LE(uploads, kMaxTileUploadsPerFrame);
        drawnPerFrame.push_back(drawn);
    }
    EXPECT_EQ(drawnPerFrame, (std::vector<int>{6, 12, 18, 20}));
    EXPECT_FALSE(repaint);
    EXPECT_EQ(tiles.Asked.size(), 20u); // each tile decoded once
    EXPECT_EQ(cache.Count(), 20);

    // The budget is shared: a second layer in the same frame gets what the
    // first one left.
    TTileTextureCache other;
    int uploads = 4;
    repaint = false;
    EXPECT_NE(TileTexture(other, maker, 5, 0, 0, uploads, repaint), 0u);
    EXPECT_NE(TileTexture(other, maker, 5, 1, 0, uploads, repaint), 0u);
    EXPECT_FALSE(repaint);
    EXPECT_EQ(TileTexture(other, maker, 5, 2, 0, uploads, repaint), 0u);
    EXPECT_TRUE(repaint);
    EXPECT_EQ(uploads, kMaxTileUploadsPerFrame);
    // A cached texture costs nothing.
    EXPECT_NE(TileTexture(other, maker, 5, 0, 0, uploads, repaint), 0u);
}

TEST(RasterTileView, TilesNotCachedYetHaveNoTexture)
{
    TFakeTiles tiles;
    const TTileTextureMaker maker = tiles.Maker();
    TTileTextureCache cache;
    int uploads = 0;
    bool repaint = false;
    EXPECT_EQ(TileTexture(cache, maker, 7, 3, 3, uploads, repaint), 0u);
    EXPECT_EQ(uploads, 0); // nothing uploaded, nothing spent
    EXPECT_FALSE(repaint); // the loader's notification repaints when it arrives
    EXPECT_EQ(tiles.Asked.size(), 1u);
    // Once it is cached, the next frame shows it.
    tiles.Cached.insert(TOSMTileLoader::Key(7, 3, 3));
    EXPECT_EQ(TileTexture(cache, maker, 7, 3, 3, uploads, repaint), 1u);
    EXPECT_EQ(uploads, 1);
}

TEST(RasterTileView, CacheLimitDeletesTheOldestTextures)
{
    // 330 tiles drawn one after the other: the first 10 textures are deleted.
    TFakeTiles tiles;
    for (int x = 0; x < 330; ++x)
        tiles.Cached.insert(TOSMTileLoader::Key(9, x, 0));
    const TTileTextureMaker maker = tiles.Maker();
    TTileTextureCache cache;
    for (int x = 0; x < 330; ++x) {
        int uploads = 0;
        bool repaint = false;
        ASSERT_EQ(TileTexture(cache, maker, 9, x, 0, uploads, repaint), quint32(x + 1));
    }
    EXPECT_EQ(tiles.Deleted, (std::vector<quint32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(cache.Count(), TTileTextureCache::MaxTextures);
}

// ---------------------------------------------------------------------------
// Credits

TEST(RasterTileView, CreditsOfAFrame)
{
    QStringList credits;
    AddCreditText(credits, QStringLiteral("Charts (c) Example Aero"));
    AddCreditText(credits, QString());
    AddCreditText(credits, QStringLiteral("Terrain by Somebody"));
    AddCreditText(credits, QStringLiteral("CHARTS (C) EXAMPLE AERO")); // a second layer's, another case
    EXPECT_EQ(credits, (QStringList{QStringLiteral("Charts (c) Example Aero"),
                                    QStringLiteral("Terrain by Somebody")}));

    // The base map's credit goes first when the base map was drawn.
    EXPECT_EQ(CreditLines(credits, false), credits);
    const QStringList lines = CreditLines(credits, true);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Map data (c) OpenStreetMap contributors"));
    EXPECT_EQ(lines.mid(1), credits);
    // Not twice, whatever its case.
    QStringList withOsm = credits;
    AddCreditText(withOsm, QStringLiteral("map data (C) openstreetmap contributors"));
    EXPECT_EQ(CreditLines(withOsm, true), withOsm);
    EXPECT_TRUE(CreditLines({}, false).isEmpty());
    EXPECT_EQ(CreditLines({}, true), QStringList{OSMCreditText()});
}

TEST(RasterTileView, CreditLinesStandInTheLowerRightCorner)
{
    struct TCase
    {
        int Index, Width, Height, PPI, TextWidth;
        int Left, Baseline;
    };
    const TCase cases[] = {
        {0, 1000, 800, 96, 120, 700, 795},               // 300 from the right edge
        {1, 1000, 800, 96, 120, 700, 777},               // 18 higher per line
        {0, 1000, 800, 96, 400, 592, 795},               // a long text keeps 8 from the right edge
        {0, 300, 800, 96, 400, 8, 795},                  // but at least 8 from the left
        {2, 1000, 800, 144, 120, 550, 800 - 8 - 2 * 27}, // 1.5 times: 450, 12, 27, 8 (7.5 rounds to even)
        {0, 1000, 800, 120, 700, 290, 794},              // 1.25 times: 375, 10, 6 (6.25)
    };
    for (const TCase& c : cases) {
        int left = -1, baseline = -1;
        CreditLinePlace(c.Index, c.Width, c.Height, c.PPI, c.TextWidth, left, baseline);
        EXPECT_EQ(left, c.Left) << c.Index << " " << c.Width << " " << c.PPI << " " << c.TextWidth;
        EXPECT_EQ(baseline, c.Baseline) << c.Index << " " << c.Width << " " << c.PPI;
    }
}
