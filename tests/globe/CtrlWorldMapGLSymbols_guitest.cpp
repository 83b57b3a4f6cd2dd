// The circle and symbol layers on the screen: a reference picture of the
// shapes, the tile batches made again for a new zoom (screen-sized symbols
// keep their pixels, the unit shapes are kept), and the per-layer switches:
// unfilled symbols, outlines of width 0, hidden layers, the smallest ground
// radius.
#include "globe/CtrlWorldMapGL.h"
#include "globe/UMapSymbolShapes.h"

#include "common/ImageCompare.h"
#include "MapWindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <cmath>

namespace {

constexpr TColor kRed = 0xFF0000FF;
constexpr TColor kGreen = 0xFF00FF00;
constexpr TColor kYellow = 0xFF00FFFF;
constexpr TColor kWhite = 0xFFFFFFFF;
constexpr TColor kBlue = 0xFFFF0000;

class TSymbolMap : public TWorldMapGL
{
public:
    using TWorldMapGL::TWorldMapGL;
    std::vector<TSymbolTileCache>& SymbolTiles() { return FSymbolTiles; }
    std::vector<TSymbolTileCache>& OverlayTiles() { return FOverlayTiles; }
    bool HasShape(int AKey) const { return FShapeGeometry.count(AKey) > 0; }
    size_t ShapeCount() const { return FShapeGeometry.size(); }
};

// The map on a flat grey globe (no texture), every circle part drawn.
class TSymbolView : public testsupport::TMapWindowOf<TSymbolMap>
{
public:
    explicit TSymbolView(int AWidth = 400, int AHeight = 400)
        : TMapWindowOf(AWidth, AHeight, {moShowSurface}, [](TSymbolMap& AMap) {
              AMap.SetMapTexture(mtcFlat);
              AMap.CirclePartDrawn = [](int, TCirclePart) { return true; };
          })
    {
    }
};

TMapSymbol Symbol(double ALat, double ALon, double ARadiusPx, TCircleSymbol AShape = csyCircle,
                  double ARadiusKm = 0)
{
    TMapSymbol s;
    s.Lat = ALat;
    s.Lon = ALon;
    s.RadiusPx = ARadiusPx;
    s.RadiusKm = ARadiusKm;
    s.Symbol = AShape;
    return s;
}

TMapCircleLayer Layer(const TMapSymbols& ASymbols, TColor AFill, TColor AOutline, double AOutlineWidth)
{
    TMapCircleLayer layer;
    layer.Symbols = ASymbols;
    layer.FillColor = AFill;
    layer.OutlineColor = AOutline;
    layer.Style.FillColor.Kind = sckColor;
    layer.Style.OutlineColor.Kind = sckColor;
    layer.Style.OutlineWidth = AOutlineWidth;
    layer.FillOpacity = 1;
    return layer;
}

QRgb Rgb(TColor AColor)
{
    return qRgb(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF));
}

bool Near(QRgb A, QRgb B, int ATolerance = 40)
{
    return std::abs(qRed(A) - qRed(B)) <= ATolerance && std::abs(qGreen(A) - qGreen(B)) <= ATolerance &&
           std::abs(qBlue(A) - qBlue(B)) <= ATolerance;
}

// Whether some pixel within ARadius of the point has the colour.
bool ColorNear(const QImage& AImage, const QPoint& AAt, TColor AColor, int ARadius = 1)
{
    for (int y = AAt.y() - ARadius; y <= AAt.y() + ARadius; ++y)
        for (int x = AAt.x() - ARadius; x <= AAt.x() + ARadius; ++x)
            if (AImage.valid(x, y) && Near(AImage.pixel(x, y), Rgb(AColor)))
                return true;
    return false;
}

TEST(MapSymbols, ShapesPicture)
{
    TSymbolView v;
    v.Map->SetCenterAt(10, 0);
    v.Map->SetZoom(1);
    // A row of screen-sized shapes, an overlay of small squares over them,
    // a ground-sized circle with a wide outline (round joins) and a
    // ground-sized star turned by 20 degrees.
    TMapSymbols row;
    const TCircleSymbol shapes[] = {csyCircle, csySquare, csyDiamond, csyTriangle, csyPentagon, csyStar,
                                    csyAirport, csyVor, csyVorDme, csyNdb, csyFix, csyDme, csyTacan, csyMarker};
    int i = 0;
    for (TCircleSymbol shape : shapes) {
        TMapSymbol s = Symbol(i < 7 ? 4 : -6, -27 + (i % 7) * 9, 13, shape);
        s.Angle = shape == csyMarker ? 30 : 0;
        row.append(s);
        ++i;
    }
    TMapCircleLayer screen = Layer(row, kRed, kWhite, 1.5);
    screen.FillOpacity = 0.8f;
    screen.Overlays = {Symbol(4, -27, 4, csySquare), Symbol(-6, 27, 4, csySquare)};

    TMapSymbol star = Symbol(28, 20, 0, csyStar, 700);
    star.Angle = 20;
    TMapCircleLayer ground =
        Layer({Symbol(30, -15, 0, csyCircle, 900), star, Symbol(-25, 0, 0, csyIls, 200)}, kGreen, kYellow, 4);
    ground.FillOpacity = 0; // the default opacity
    ground.OverLines = true;
    v.Map->SetCircleLayers({screen, ground});
    const QImage frame = v.Frame();
    EXPECT_TRUE(testsupport::MatchesReference(frame, QStringLiteral("symbols-shapes"), 150, 48));

    // The NDB's centre dot is opaque red; the ground circle green at the
    // default opacity 0.65 over the grey globe (153).
    EXPECT_TRUE(ColorNear(frame, v.ClientPixel(-6, -9), kRed, 0));
    const QPoint g = v.ClientPixel(30, -15);
    EXPECT_TRUE(Near(frame.pixel(g), qRgb(54, 219, 54), 8)) << std::hex << frame.pixel(g);
}

TEST(MapSymbols, BatchesFollowTheZoom)
{
    TSymbolView v;
    v.Map->SetCenterAt(0, 0);
    v.Map->SetZoom(5); // 6 pixels are small enough for the unit shapes
    TMapCircleLayer screen = Layer({Symbol(0, 0, 6), Symbol(3, 3, 6, csySquare)}, kRed, kWhite, 1);
    TMapCircleLayer ground = Layer({Symbol(0, 5, 0, csyCircle, 300)}, kGreen, kWhite, 1);
    v.Map->SetCircleLayers({screen, ground});
    v.Frame();
    ASSERT_EQ(v.Map->SymbolTiles().size(), 2u);
    const TSymbolTileCache& s = v.Map->SymbolTiles()[0];
    const TSymbolTileCache& g = v.Map->SymbolTiles()[1];
    ASSERT_EQ(TileCount(s.Tiles), 1);
    // Both parts: only the slot of mode 2 is made.
    EXPECT_EQ(s.Batches[0].Px, 0);
    EXPECT_EQ(s.Batches[1].Px, 0);
    const double p0 = v.Map->PixelsPerRadian();
    EXPECT_DOUBLE_EQ(s.Batches[2].Px, p0);
    EXPECT_DOUBLE_EQ(g.Batches[2].Px, p0);
    // The circle's fill is one textured square, the square's a fan of its
    // outline; both outlined.
    EXPECT_FALSE(s.Batches[2].Triangles.empty());
    EXPECT_FALSE(s.Batches[2].Lines.empty());
    const size_t shapes = v.Map->ShapeCount();

    v.Map->SetZoom(8);
    const QImage zoomed = v.Frame();
    const double p1 = v.Map->PixelsPerRadian();
    ASSERT_GT(p1, p0);
    // Both batches are made again for the new zoom from the same unit shapes.
    EXPECT_DOUBLE_EQ(s.Batches[2].Px, p1);
    EXPECT_DOUBLE_EQ(g.Batches[2].Px, p1);
    EXPECT_EQ(v.Map->ShapeCount(), shapes);
    // And the screen symbols keep their size in pixels.
    const QPoint c = v.ClientPixel(0, 0);
    EXPECT_TRUE(ColorNear(zoomed, c + QPoint(4, 0), kRed, 0));
    EXPECT_FALSE(ColorNear(zoomed, c + QPoint(9, 0), kRed, 0));

    // A new array (equal or not) builds the tiles anew; a changed look drops the batches.
    TMapCircleLayer recoloured = screen;
    recoloured.FillColor = kBlue;
    v.Map->SetCircleLayers({recoloured, ground});
    v.Frame();
    EXPECT_TRUE(ColorNear(v.Frame(), c + QPoint(3, 0), kBlue, 0));
}

TEST(MapSymbols, SymbolChoice)
{
    TSymbolView v;
    v.Map->SetCenterAt(0, 0);
    v.Map->SetZoom(10); // small enough for the unit shapes
    TMapCircleLayer layer = Layer({Symbol(0, 0, 20, csyStar)}, kRed, kWhite, 1);
    // (A round fill is the disk texture: the airport shows by its outline.)
    const int airportOutline = SymbolShapeKey(csyAirport, ShapeSegments(20), true, 0);
    const int starFill = SymbolShapeKey(csyStar, ShapeSegments(20), false, 0);
    // 12 draws every symbol as an airport.
    layer.SymbolChoice = 12;
    v.Map->SetCircleLayers({layer});
    v.Frame();
    EXPECT_TRUE(v.Map->HasShape(airportOutline));
    EXPECT_FALSE(v.Map->HasShape(starFill));
    // 20 draws each with its own shape.
    layer.SymbolChoice = 20;
    v.Map->SetCircleLayers({layer});
    v.Frame();
    EXPECT_TRUE(v.Map->HasShape(starFill));
}

TEST(MapSymbols, UnfilledOutlinedHiddenAndSmallest)
{
    TSymbolView v;
    v.Map->SetCenterAt(0, 0);
    // Three symbols; the middle one has no fill colour of its own.
    TMapCircleLayer colours =
        Layer({Symbol(0, -10, 12), Symbol(0, 0, 12), Symbol(0, 10, 12)}, kRed, kYellow, 2);
    colours.FillColors = {kGreen, NoFillColor, kBlue};
    // No outline with width 0 though outlines are asked for.
    TMapCircleLayer thin = Layer({Symbol(15, 0, 12)}, kRed, kYellow, 0);
    // A ground symbol far below 3 pixels.
    TMapCircleLayer tiny = Layer({Symbol(-15, 0, 0, csyCircle, 0.001)}, kRed, kRed, 0);
    // A hidden layer draws neither its symbols nor its overlays.
    TMapCircleLayer hidden = Layer({Symbol(-15, 10, 12)}, kGreen, kGreen, 2);
    hidden.Overlays = {Symbol(-15, -10, 12)};
    v.Map->SetCircleLayers({colours, thin, tiny, hidden});
    v.Map->SetHiddenCircleLayers({3});
    const QImage frame = v.Frame();

    EXPECT_TRUE(ColorNear(frame, v.ClientPixel(0, -10), kGreen, 0));
    EXPECT_TRUE(ColorNear(frame, v.ClientPixel(0, 10), kBlue, 0));
    const QPoint middle = v.ClientPixel(0, 0);
    EXPECT_TRUE(ColorNear(frame, middle, 0xFF999999, 0)) << "unfilled";
    EXPECT_TRUE(ColorNear(frame, middle + QPoint(12, 0), kYellow, 1)) << "but outlined";

    const QPoint t = v.ClientPixel(15, 0);
    EXPECT_TRUE(ColorNear(frame, t, kRed, 0));
    EXPECT_FALSE(ColorNear(frame, t + QPoint(12, 0), kYellow, 2));
    ASSERT_GE(v.Map->SymbolTiles().size(), 2u);
    EXPECT_NE(v.Map->SymbolTiles()[1].Batches[0].Px, 0); // fills only
    EXPECT_EQ(v.Map->SymbolTiles()[1].Batches[2].Px, 0);

    const QPoint small = v.ClientPixel(-15, 0);
    EXPECT_TRUE(ColorNear(frame, small + QPoint(2, 0), kRed, 0));
    EXPECT_FALSE(ColorNear(frame, small + QPoint(5, 0), kRed, 0));

    EXPECT_FALSE(ColorNear(frame, v.ClientPixel(-15, 10), kGreen, 3));
    EXPECT_FALSE(ColorNear(frame, v.ClientPixel(-15, -10), kGreen, 3));
    ASSERT_EQ(v.Map->SymbolTiles().size(), 4u);
    EXPECT_TRUE(v.Map->SymbolTiles()[3].Batches.empty());
    EXPECT_TRUE(v.Map->OverlayTiles()[3].Batches.empty());

    // Without the callback nothing of the layers is drawn.
    v.Map->CirclePartDrawn = nullptr;
    EXPECT_FALSE(ColorNear(v.Frame(), v.ClientPixel(0, -10), kGreen, 0));
}

TEST(MapSymbols, TilesBehindTheGlobeAreNotCompiled)
{
    TSymbolView v;
    v.Map->SetCenterAt(0, 0);
    // 2000 screen-sized symbols on a grid over the whole globe: tiled by cell.
    TMapSymbols grid;
    for (int i = 0; i < 2000; ++i)
        grid.append(Symbol(-87.5 + 5 * ((i / 72) % 36), -177.5 + 5 * (i % 72), 3));
    v.Map->SetCircleLayers({Layer(grid, kRed, kWhite, 1)});
    v.Frame();
    const TSymbolTileCache& cache = v.Map->SymbolTiles()[0];
    const int tiles = TileCount(cache.Tiles);
    ASSERT_GT(tiles, 1000);
    int built = 0, front = 0;
    for (int t = 0; t < tiles; ++t) {
        const TMapCap& cap = cache.Tiles.Caps[size_t(t)];
        const bool facing = cap.Z > 0.05; // the view looks at (0, 0), +z
        const bool behind = cap.Z < -0.2;
        const bool listed = cache.Batches[size_t(t) * 3 + 2].Px != 0;
        built += listed;
        front += facing;
        if (behind) {
            EXPECT_FALSE(listed) << t;
        }
        if (facing) {
            EXPECT_TRUE(listed) << t;
        }
    }
    EXPECT_LT(built, tiles * 2 / 3);
    EXPECT_GE(built, front);

    // Without the surface the far side shows through and is drawn too.
    v.Map->SetOptions({});
    v.Frame();
    for (int t = 0; t < tiles; ++t)
        EXPECT_NE(cache.Batches[size_t(t) * 3 + 2].Px, 0) << t;
}

TEST(MapSymbols, DeepZoomDrawsTheSymbolsOfEveryTileAtTheDateLine)
{
    // Zoomed in so deep that each tile spans far more than the window, the
    // visible symbols of all tiles are drawn from one batch a layer: four
    // red ones in the four cells that meet where the equator crosses the
    // date line, four green ones of another layer round them.
    TSymbolView v;
    v.Map->SetCenterAt(0, 180);
    v.Map->SetZoom(35);
    const auto layerAround = [](double AOffset, TColor AColor) {
        TMapSymbols symbols;
        for (const double lat : {-1.0, 1.0})
            for (const double lon : {180.0, -180.0}) {
                const double sign = lon > 0 ? -1 : 1;
                symbols.append(Symbol(lat * AOffset, lon + sign * AOffset, 4));
                // A symbol far off in the same cell: its tile spans degrees.
                symbols.append(Symbol(lat * 3, lon + sign * 3, 4));
            }
        // Enough others far away that the layer is cut into tiles.
        for (int i = 0; i < 1100; ++i)
            symbols.append(Symbol(-60 + (i / 72) % 10, -177.5 + 5 * (i % 72), 3));
        return Layer(symbols, AColor, AColor, 0);
    };
    const double redAt = 0.002, greenAt = 0.004;
    v.Map->SetCircleLayers({layerAround(redAt, kRed), layerAround(greenAt, kGreen)});
    const QImage frame = v.Frame();
    const TSymbolTileCache& red = v.Map->SymbolTiles()[0];
    ASSERT_GT(TileCount(red.Tiles), 4);
    for (const TSymbolBatch& batch : red.Batches)
        EXPECT_EQ(batch.Px, 0) << "the tiles' own batches are not made so deep";
    for (const double lat : {-1.0, 1.0})
        for (const double lon : {180.0, -180.0}) {
            const double sign = lon > 0 ? -1 : 1;
            const QPoint r = v.ClientPixel(lat * redAt, lon + sign * redAt);
            const QPoint g = v.ClientPixel(lat * greenAt, lon + sign * greenAt);
            ASSERT_TRUE(QRect(0, 0, 400, 400).contains(g)) << g.x() << " " << g.y();
            EXPECT_TRUE(ColorNear(frame, r, kRed, 0)) << lat << " " << lon;
            EXPECT_TRUE(ColorNear(frame, g, kGreen, 0)) << lat << " " << lon;
        }
}

TEST(MapSymbols, DeepZoomKeepsTheBatchInViewWhileTheSameSymbolsShow)
{
    // A tile far larger than the window (its cell holds a symbol some 400 km
    // off), a red symbol in the middle, its neighbour 22 km north, beyond
    // what the window reaches.
    TSymbolView v;
    v.Map->SetCenterAt(40, -74);
    v.Map->SetZoom(35);
    TMapSymbols symbols = {Symbol(40, -74, 5), Symbol(40.2, -74, 5), Symbol(44, -71, 5)};
    for (int i = 0; i < 1100; ++i)
        symbols.append(Symbol(-60 + (i / 72) % 10, -177.5 + 5 * (i % 72), 3));
    v.Map->SetCircleLayers({Layer(symbols, kRed, kWhite, 1)});
    v.Frame();
    TSymbolTileCache& cache = v.Map->SymbolTiles()[0];
    ASSERT_FALSE(cache.InView.Empty());
    ASSERT_EQ(cache.InViewItems.size(), 2u);
    EXPECT_EQ(cache.InViewItems[1], 0) << "only the symbol in the window";
    // A mark in the batch shows whether it is made again.
    const quint8 mark = 77;
    cache.InView.Rgba[3] = mark;

    // Turned by a few pixels: the same symbol in view, the batch kept.
    v.Map->SetCenterAt(40, -74.00001);
    const QImage turned = v.Frame();
    EXPECT_EQ(cache.InView.Rgba[3], mark);
    EXPECT_TRUE(ColorNear(turned, v.ClientPixel(40, -74), kRed, 1));

    // Turned until only its neighbour shows: made again.
    v.Map->SetCenterAt(40.2, -74);
    const QImage north = v.Frame();
    EXPECT_NE(cache.InView.Rgba[3], mark);
    ASSERT_EQ(cache.InViewItems.size(), 2u);
    EXPECT_EQ(cache.InViewItems[1], 1);
    EXPECT_TRUE(ColorNear(north, v.ClientPixel(40.2, -74), kRed, 1));

    // Another zoom makes it again; zoomed out, the tiles' own batches draw.
    cache.InView.Rgba[3] = mark;
    v.Map->SetZoom(34);
    v.Frame();
    EXPECT_NE(cache.InView.Rgba[3], mark);
    v.Map->SetZoom(3);
    v.Frame();
    EXPECT_TRUE(cache.InView.Empty());
    EXPECT_TRUE(cache.InViewItems.empty());
}

TEST(MapSymbols, OverlaysAndCredits)
{
    TSymbolView v;
    v.Map->SetCenterAt(0, 0);
    TMapCircleLayer layer = Layer({Symbol(0, 0, 12)}, kRed, kWhite, 1);
    layer.FillColors = {kGreen};
    layer.SymbolChoice = 2; // squares, but not for the overlays
    layer.Overlays = {Symbol(0, 10, 12)};
    layer.Style.Credit = QStringLiteral("Data by the symbol agency");
    TMapCircleLayer silent = Layer({Symbol(10, 0, 5)}, kRed, kWhite, 1);
    silent.Style.Credit = QStringLiteral("Not drawn");
    v.Map->SetCircleLayers({layer, silent});
    QStringList credits;
    v.Map->OnAfterDrawMap = [&](TBaseWorldMapGL& ASender) { credits = ASender.FrameCredits(); };
    v.Map->CirclePartDrawn = [](int ALayer, TCirclePart APart) { return ALayer == 0 || APart == cpNames; };
    const QImage frame = v.Frame();
    // The symbol takes its own colour; the overlay the layer's colour and its own shape.
    EXPECT_TRUE(ColorNear(frame, v.ClientPixel(0, 0), kGreen, 0));
    const QPoint o = v.ClientPixel(0, 10);
    EXPECT_TRUE(ColorNear(frame, o, kRed, 0));
    EXPECT_TRUE(ColorNear(frame, o + QPoint(0, -12), kWhite, 1)) << "round, not a square";
    EXPECT_FALSE(ColorNear(frame, o + QPoint(10, -10), kWhite, 1));
    EXPECT_TRUE(v.Map->OverlayTiles()[0].Look.FillColors.isEmpty());
    // A layer whose names alone are drawn still gives its credit.
    EXPECT_EQ(credits, (QStringList{QStringLiteral("Data by the symbol agency"), QStringLiteral("Not drawn")}));
    v.Map->CirclePartDrawn = [](int ALayer, TCirclePart) { return ALayer == 0; };
    v.Frame();
    EXPECT_EQ(credits, QStringList{QStringLiteral("Data by the symbol agency")});
    EXPECT_FALSE(ColorNear(v.Frame(), v.ClientPixel(10, 0), kRed, 2));
}

} // namespace
