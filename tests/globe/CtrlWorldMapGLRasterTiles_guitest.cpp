// The raster tiles on the globe, drawn from tile caches filled by the test:
// every tile gets a colour of its own, so that each pixel of the frame shows
// whether the tile under it was drawn and drawn in the right place.
#include "globe/CtrlWorldMapGL.h"

#include "MapWindow.h"
#include "common/TestSupport.h"
#include "globe/UOSMTiles.h"
#include "globe/URasterTileView.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr QRgb kGlobeGrey = qRgb(0x99, 0x99, 0x99); // the untextured surface

QRgb TileColor(int AX, int AY)
{
    return qRgb(30 + (AX * 37) % 200, 30 + (AY * 53) % 200, 30 + ((AX + AY) * 17) % 200);
}

// Writes the tiles of the columns and rows of a view into a cache folder.
void FillCache(const QString& AFolder, const TRasterTileView& AView)
{
    for (int i = 0; i < AView.ColumnCount; ++i)
        for (int row = AView.RowFirst; row <= AView.RowLast; ++row) {
            const int column = AView.Column(i);
            const QString dir = QStringLiteral("%1/%2/%3").arg(AFolder).arg(AView.Level).arg(column);
            ASSERT_TRUE(QDir().mkpath(dir));
            QImage tile(256, 256, QImage::Format_RGB32);
            tile.fill(TileColor(column, row));
            ASSERT_TRUE(tile.save(QStringLiteral("%1/%2.png").arg(dir).arg(row), "PNG"));
        }
}

bool Near(QRgb A, QRgb B, int ATolerance = 4)
{
    return std::abs(qRed(A) - qRed(B)) <= ATolerance && std::abs(qGreen(A) - qGreen(B)) <= ATolerance &&
           std::abs(qBlue(A) - qBlue(B)) <= ATolerance;
}

class TTiledGlobe : public testsupport::TMapWindowOf<TWorldMapGL>
{
public:
    explicit TTiledGlobe(int ASize = 400) : TMapWindowOf(ASize, ASize, {moShowSurface}) {}

    // Centres the map on (ALat, ALon) at zoom 8 and writes the tiles of the
    // view from level AMinLevel on into AFolder; false when no level fits.
    bool CacheViewTiles(double ALat, double ALon, int AMinLevel, const QString& AFolder, TRasterTileView& ATiles)
    {
        Map->SetCenterAt(ALat, ALon);
        Map->SetZoom(8);
        if (!FindTileView(Map->Camera(), AMinLevel, 19, false, ATiles))
            return false;
        FillCache(AFolder, ATiles);
        return true;
    }

    // Paints until the tiles are all uploaded (6 a frame).
    QImage Settle()
    {
        for (int i = 0; i < 20; ++i) {
            Map->update();
            QApplication::processEvents();
        }
        Map->repaint();
        QApplication::processEvents();
        QImage image;
        Map->CopyFrameToBitmap(image);
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // Checks the frame against the tiles at ALevel: points well inside a
    // tile show its colour (AOpacity over the grey globe). Returns the
    // tiles seen.
    std::set<std::pair<int, int>> ExpectTiles(const QImage& AFrame, int ALevel, double AOpacity = 1)
    {
        std::set<std::pair<int, int>> seen;
        const int n = 1 << ALevel;
        for (int i = 1; i < 20; ++i)
            for (int j = 1; j < 20; ++j) {
                const double x = AFrame.width() * j / 20.0, y = AFrame.height() * i / 20.0;
                auto tileAt = [&](double AX, double AY, int& AColumn, int& ARow) {
                    double lat, lon;
                    if (!Map->ClientToLatLon(AX, AY, lat, lon))
                        return false;
                    AColumn = TileColumn(lon, n);
                    ARow = TileRow(lat, n);
                    return true;
                };
                int column, row;
                if (!tileAt(x, y, column, row))
                    continue;
                bool inside = true;
                for (const double d : {-3.0, 3.0}) {
                    int c2, r2;
                    inside = inside && tileAt(x + d, y, c2, r2) && c2 == column && r2 == row &&
                             tileAt(x, y + d, c2, r2) && c2 == column && r2 == row;
                }
                if (!inside)
                    continue;
                const QRgb tile = TileColor(column, row);
                const QRgb expected =
                    qRgb(int(std::lround(qRed(tile) * AOpacity + qRed(kGlobeGrey) * (1 - AOpacity))),
                         int(std::lround(qGreen(tile) * AOpacity + qGreen(kGlobeGrey) * (1 - AOpacity))),
                         int(std::lround(qBlue(tile) * AOpacity + qBlue(kGlobeGrey) * (1 - AOpacity))));
                const QRgb got = AFrame.pixel(int(x), int(y));
                EXPECT_TRUE(Near(got, expected))
                    << "tile " << column << "," << row << " at " << x << "," << y << ": " << qRed(got) << ","
                    << qGreen(got) << "," << qBlue(got) << " instead of " << qRed(expected) << ","
                    << qGreen(expected) << "," << qBlue(expected);
                seen.insert({column, row});
            }
        return seen;
    }
};

std::unique_ptr<TMapTileLayer> OfflineLayer(const QString& AFolder, int AMinLevel = 0)
{
    auto layer = std::make_unique<TMapTileLayer>();
    layer->Folder = AFolder;
    layer->UrlTemplate = QStringLiteral("https://127.0.0.1:9/{z}/{x}/{y}.png");
    layer->Offline = true;
    layer->MinLevel = AMinLevel;
    layer->Credit = QStringLiteral("Test tiles (c) nobody");
    layer->Drawn = [] { return true; };
    return layer;
}

} // namespace

TEST(MapRasterTiles, TileLayerDrawsItsCachedTilesInPlace)
{
    const QString folder = testsupport::TempFolder();
    for (const TLatLon centre : {TLatLon{48, 11}, TLatLon{-33.9, 151.2}, TLatLon{60, -100}}) {
        SCOPED_TRACE(centre.Longitude);
        TTiledGlobe view;
        TRasterTileView tiles;
        ASSERT_TRUE(view.CacheViewTiles(centre.Latitude, centre.Longitude, 0, folder, tiles));
        EXPECT_EQ(tiles.Level, 5);
        view.Map->TileLayers().push_back(OfflineLayer(folder));

        const QImage frame = view.Settle();
        const auto seen = view.ExpectTiles(frame, tiles.Level);
        EXPECT_GE(seen.size(), 2u);
        EXPECT_EQ(view.Map->FrameCreditLines(), QStringList{QStringLiteral("Test tiles (c) nobody")});
    }
}

// A view centred on the antimeridian keeps the level it asks for and shows
// the tiles of both sides, also for a layer that allows no coarser level.
TEST(MapRasterTiles, AcrossTheAntimeridian)
{
    const QString folder = testsupport::TempFolder();
    TTiledGlobe view;
    TRasterTileView tiles;
    ASSERT_TRUE(view.CacheViewTiles(10, 180, 5, folder, tiles));
    EXPECT_EQ(tiles.Level, 5);
    view.Map->TileLayers().push_back(OfflineLayer(folder, 5));
    const auto seen = view.ExpectTiles(view.Settle(), 5);
    std::set<int> columns;
    for (const auto& tile : seen)
        columns.insert(tile.first);
    EXPECT_TRUE(columns.count(0)) << "east of the antimeridian";
    EXPECT_TRUE(columns.count(31)) << "west of it";
}

TEST(MapRasterTiles, LayersDrawnOnlyWhenAskedAndWithTheirOpacity)
{
    const QString folder = testsupport::TempFolder();
    TTiledGlobe view;
    TRasterTileView tiles;
    ASSERT_TRUE(view.CacheViewTiles(48, 11, 0, folder, tiles));
    auto owned = OfflineLayer(folder);
    TMapTileLayer* layer = owned.get();
    view.Map->TileLayers().push_back(std::move(owned));

    // Without a Drawn function, or when it says no, nothing is drawn and no
    // credit shown.
    for (const bool assigned : {false, true}) {
        layer->Drawn = assigned ? std::function<bool()>([] { return false; }) : std::function<bool()>();
        const QImage frame = view.Settle();
        EXPECT_TRUE(Near(frame.pixel(200, 200), kGlobeGrey));
        EXPECT_TRUE(view.Map->FrameCreditLines().isEmpty());
    }
    // Half transparent over the grey globe; OpacityOf replaces Opacity.
    layer->Drawn = [] { return true; };
    layer->Opacity = 0.5f;
    view.ExpectTiles(view.Settle(), tiles.Level, 0.5);
    layer->OpacityOf = [] { return 0.25f; };
    view.ExpectTiles(view.Settle(), tiles.Level, 0.25);
    // A layer whose lowest level lies above what the scale asks for is not
    // drawn.
    layer->OpacityOf = nullptr;
    layer->Opacity = 1;
    layer->MinLevel = 8;
    const QImage frame = view.Settle();
    EXPECT_TRUE(Near(frame.pixel(200, 200), kGlobeGrey));
    EXPECT_TRUE(view.Map->FrameCreditLines().isEmpty());
}

TEST(MapRasterTiles, BaseMapWithItsCreditFirst)
{
    // No tile server is asked: the tiles in view are in the cache and fresh.
    SetDefaultTileServer(QStringLiteral("https://127.0.0.1:9"));
    const QString folder = testsupport::TempFolder();
    const QString layerFolder = testsupport::TempFolder();
    TTiledGlobe view;
    view.Map->SetCenterAt(48, 11);
    view.Map->SetZoom(12); // the base map shows from zoom 12 on
    view.Map->SetOSMFolder(folder);
    TRasterTileView tiles;
    ASSERT_TRUE(FindTileView(view.Map->Camera(), 3, 19, true, tiles));
    FillCache(folder, tiles);
    view.Map->SetOSMTiles(true);
    view.ExpectTiles(view.Settle(), tiles.Level);
    EXPECT_EQ(view.Map->FrameCreditLines(), QStringList{OSMCreditText()});

    // With a layer over it, the base map's credit still comes first.
    TRasterTileView layerTiles;
    ASSERT_TRUE(FindTileView(view.Map->Camera(), 0, 19, false, layerTiles));
    FillCache(layerFolder, layerTiles);
    auto layer = OfflineLayer(layerFolder);
    layer->Opacity = 0; // invisible, but drawn
    view.Map->TileLayers().push_back(std::move(layer));
    view.ExpectTiles(view.Settle(), tiles.Level);
    EXPECT_EQ(view.Map->FrameCreditLines(),
              (QStringList{OSMCreditText(), QStringLiteral("Test tiles (c) nobody")}));

    // Off and on again: a new loader, the same cache.
    view.Map->SetOSMTiles(false);
    view.Map->TileLayers().clear();
    EXPECT_TRUE(Near(view.Settle().pixel(200, 200), kGlobeGrey));
    EXPECT_TRUE(view.Map->FrameCreditLines().isEmpty());
    view.Map->SetOSMTiles(true);
    view.ExpectTiles(view.Settle(), tiles.Level);
}

namespace {

// The columns and rows of a band of the frame that hold the light credit
// text: the leftmost and rightmost column (-1 when none) and the count.
struct TInk
{
    int Left = -1;
    int Right = -1;
    int Count = 0;
};

TInk CreditInk(const QImage& AFrame, int ATop, int ABottom)
{
    TInk ink;
    for (int y = std::max(ATop, 0); y <= std::min(ABottom, AFrame.height() - 1); ++y)
        for (int x = 0; x < AFrame.width(); ++x) {
            const QRgb p = AFrame.pixel(x, y);
            if (qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200)
                continue;
            ink.Left = ink.Left < 0 ? x : std::min(ink.Left, x);
            ink.Right = std::max(ink.Right, x);
            ++ink.Count;
        }
    return ink;
}

} // namespace

// The credits of the layers drawn are printed from the bottom up in the lower
// right corner: a short line starts 300 pixels from the right edge, a longer
// one ends 8 pixels from it, one too long for the client starts 8 pixels from
// the left edge.
TEST(MapRasterTiles, CreditLinesInTheLowerRightCorner)
{
    const QString folder = testsupport::TempFolder();
    TTiledGlobe view;
    TRasterTileView tiles;
    ASSERT_TRUE(view.CacheViewTiles(48, 11, 0, folder, tiles));
    const QString credits[] = {
        QStringLiteral("Test tiles (c) nobody"),
        QStringLiteral("Chart tiles (c) a survey office of somewhere, 2024"),
        QStringLiteral("Elevation tiles (c) the contributors of a long list of survey offices and agencies")};
    std::vector<TMapTileLayer*> layers;
    for (const QString& credit : credits) {
        auto layer = OfflineLayer(folder);
        layer->Credit = credit;
        layer->Opacity = 0; // drawn, but the grey globe shows through
        layers.push_back(layer.get());
        view.Map->TileLayers().push_back(std::move(layer));
    }
    // The same credit in other letters is shown once.
    auto twin = OfflineLayer(folder);
    twin->Credit = credits[0].toUpper();
    twin->Opacity = 0;
    view.Map->TileLayers().push_back(std::move(twin));

    const QImage frame = view.Settle();
    ASSERT_EQ(view.Map->FrameCreditLines(), (QStringList{credits[0], credits[1], credits[2]}));
    EXPECT_TRUE(Near(frame.pixel(200, 200), kGlobeGrey)) << "the layers are invisible";
    const int ppi = view.Map->logicalDpiY();
    const int w = frame.width(), h = frame.height();
    auto scaled = [ppi](int ALength) { return int(std::lround(ALength * ppi / 96.0)); };
    // Each line between its baseline and the cap height above it; the
    // lines' bands do not overlap.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int baseline = h - scaled(5) - i * scaled(18);
        const TInk ink = CreditInk(frame, baseline - scaled(12), baseline - 1);
        ASSERT_GT(ink.Count, 100);
        switch (i) {
        case 0:
            EXPECT_NEAR(ink.Left, w - scaled(300), 1);
            EXPECT_LT(ink.Right, w - scaled(8) - 20);
            break;
        case 1:
            EXPECT_GT(ink.Left, scaled(8) + 20);
            EXPECT_NEAR(ink.Right, w - scaled(8) - 1, 1);
            break;
        case 2:
            EXPECT_NEAR(ink.Left, scaled(8), 1);
            EXPECT_GE(ink.Right, w - 3) << "runs off the right edge";
            break;
        }
    }
    const int fourth = h - scaled(5) - 3 * scaled(18);
    EXPECT_EQ(CreditInk(frame, 0, fourth).Count, 0) << "nothing above the third line";

    // A layer that is not drawn takes its credit away.
    layers[1]->Drawn = [] { return false; };
    layers[2]->Drawn = [] { return false; };
    const QImage one = view.Settle();
    EXPECT_GT(CreditInk(one, h - scaled(16), h - scaled(5) - 1).Count, 100);
    EXPECT_EQ(CreditInk(one, 0, h - scaled(5) - scaled(18)).Count, 0);
    layers[0]->Drawn = [] { return false; };
    view.Map->TileLayers().pop_back();
    EXPECT_EQ(CreditInk(view.Settle(), 0, h - 1).Count, 0) << "no credit, no text";
}
