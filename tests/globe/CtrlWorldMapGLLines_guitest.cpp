// The line and area layers of the map control on the screen: tile lists kept
// while the arrays stay, widths, round joins and ground ribbons; area fills
// with their colours and meshes, outlines, user fills, the hidden area layer
// and when the lists are built again; reference pictures of lines and of the
// world's countries.
#include "foundation/UDateTime.h"
#include "globe/CtrlWorldMapGL.h"
#include "mapdata/UTopoJSON.h"

#include "common/ImageCompare.h"
#include "MapWindow.h"
#include "common/TestSupport.h"

#include <GL/gl.h>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr TColor kRed = 0xFF0000FF;
constexpr TColor kGreen = 0xFF00FF00;
constexpr TColor kBlue = 0xFFFF0000;
constexpr TColor kYellow = 0xFF00FFFF;
constexpr TColor kMagenta = 0xFFFF00FF;
constexpr TColor kWhite = 0xFFFFFFFF;

// Opens the control's line and area caches to the tests and counts the
// meshes it makes; the area with the id FailId cannot be meshed.
class TLinesMap : public TWorldMapGL
{
public:
    using TWorldMapGL::TWorldMapGL;
    const std::vector<TLineTileCache>& LineTiles() const { return FLineTiles; }
    const std::vector<quint32>& AreaFillLists() const { return FAreaFillLists; }
    const std::vector<quint32>& AreaOutlineLists() const { return FAreaOutlineLists; }
    const std::vector<bool>& AreaOutlineJoins() const { return FAreaOutlineJoins; }
    const std::vector<QHash<int, quint32>>& UserFillLists() const { return FUserFillLists; }
    const TTileListPool& Pool() const { return FTileLists; }
    QString FailId;
    std::atomic<int> Meshes = 0; // meshes are made on worker threads

protected:
    std::vector<float> AreaMesh(const TCountry& AArea) override
    {
        ++Meshes;
        if (!FailId.isEmpty() && AArea.Id == FailId)
            throw Exception(QStringLiteral("This area cannot be meshed."));
        return TWorldMapGL::AreaMesh(AArea);
    }
};

// The map filling a window, with the gradient globe, centred on (0, 0), and
// every line layer and area part drawn.
class TLinesView : public testsupport::TMapWindowOf<TLinesMap>
{
public:
    explicit TLinesView(int AWidth = 400, int AHeight = 400)
        : TMapWindowOf(AWidth, AHeight, {moShowSurface}, [](TLinesMap& AMap) {
              AMap.SetMapTexture(mtcGradient);
              AMap.SetCenter({0, 0});
              AMap.LineLayerDrawn = [](int) { return true; };
              AMap.AreaPartDrawn = [](int, TAreaPart) { return true; };
          })
    {
    }

    bool IsList(quint32 AList)
    {
        Map->makeCurrent();
        const bool result = glIsList(AList) == GL_TRUE;
        Map->doneCurrent();
        return result;
    }
};

QRgb Rgb(TColor AColor)
{
    return qRgb(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF));
}

bool Near(QRgb A, TColor AColor, int ATolerance = 40)
{
    const QRgb b = Rgb(AColor);
    return std::abs(qRed(A) - qRed(b)) <= ATolerance && std::abs(qGreen(A) - qGreen(b)) <= ATolerance &&
           std::abs(qBlue(A) - qBlue(b)) <= ATolerance;
}

QRgb PixelAt(const QImage& AImage, const QPointF& AAt)
{
    return AImage.pixel(int(std::lround(AAt.x())), int(std::lround(AAt.y())));
}

// Whether a pixel within ARadius of the point has the colour.
bool ColorNear(const QImage& AImage, const QPointF& AAt, TColor AColor, int ARadius = 1)
{
    const int cx = int(std::lround(AAt.x())), cy = int(std::lround(AAt.y()));
    for (int y = cy - ARadius; y <= cy + ARadius; ++y)
        for (int x = cx - ARadius; x <= cx + ARadius; ++x)
            if (AImage.valid(x, y) && Near(AImage.pixel(x, y), AColor))
                return true;
    return false;
}

// The number of pixels of the colour in a column of the picture.
int ColumnRun(const QImage& AImage, int AX, TColor AColor)
{
    int count = 0;
    for (int y = 0; y < AImage.height(); ++y)
        if (Near(AImage.pixel(AX, y), AColor))
            ++count;
    return count;
}

// A line of points from (ALat1, ALon1) to (ALat2, ALon2) in ASteps steps.
QList<TLatLon> Line(double ALat1, double ALon1, double ALat2, double ALon2, int ASteps)
{
    QList<TLatLon> points;
    for (int k = 0; k <= ASteps; ++k)
        points.append(MakeLatLon(ALat1 + (ALat2 - ALat1) * k / ASteps, ALon1 + (ALon2 - ALon1) * k / ASteps));
    return points;
}

TMapLineLayer LineLayer(const QList<TLatLon>& APoints, TColor AColor, float AWidth)
{
    TMapLineLayer layer;
    layer.Points = APoints;
    layer.Color = AColor;
    layer.Width = AWidth;
    return layer;
}

// Three squares of 10 degrees on the equator, ids "A", "B" and "C", centred
// at longitudes -15, 0 and 15.
std::unique_ptr<TCountries> Squares(double ALatShift = 0)
{
    const QString name = testsupport::TempFolder() + QStringLiteral("/squares.geojson");
    QString features;
    const char* ids[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        const double w = -20 + 15 * i, e = w + 10, s = -5 + ALatShift, n = 5 + ALatShift;
        if (i > 0)
            features += QLatin1Char(',');
        features += QStringLiteral(R"({"type": "Feature", "id": "%1", "properties": {"name": "%1"},
            "geometry": {"type": "Polygon", "coordinates": [[[%2, %4], [%3, %4], [%3, %5], [%2, %5], [%2, %4]]]}})")
                        .arg(QLatin1String(ids[i]))
                        .arg(w)
                        .arg(e)
                        .arg(s)
                        .arg(n);
    }
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral(R"({"type": "FeatureCollection", "features": [%1]})").arg(features).toUtf8());
    file.close();
    auto areas = std::make_unique<TCountries>();
    EXPECT_TRUE(areas->LoadFromGeoJSON(name));
    EXPECT_EQ(areas->Count(), 3);
    return areas;
}

TMapAreaLayer AreaLayer(const TCountries* AAreas, int ASerial)
{
    TMapAreaLayer layer;
    layer.Areas = AAreas;
    layer.Serial = ASerial;
    layer.Filled = true;
    layer.FillColor = kRed;
    layer.FillOpacity = 1; // the fill colours as they are
    return layer;
}

} // namespace

TEST(MapLineLayers, LinesOnTheGlobeMatchReference)
{
    TLinesView view;
    view.Map->SetCenter({20, 10});
    // A zigzag of 2 pixels; a line of 2 pixels and one of 7 with
    // right-angled corners, repeated points and round joins; a ribbon 600 km
    // wide along a parallel.
    TMapLineLayer zigzag = LineLayer({{40, -40}, {50, -30}, {40, -20}, {50, -10}, {40, 0}}, kWhite, 2);
    zigzag.Credit = QStringLiteral("Zigzag data");
    TMapLineLayer wide = LineLayer(Line(1, -30, 1, 10, 8) + QList<TLatLon>{{0, 0}} + Line(10, 30, 30, 30, 4) +
                                       Line(30, 30, 30, 50, 4) + Line(30, 50, 10, 50, 4),
                                   kYellow, 1);
    wide.Widths = {2, 7};
    TMapLineLayer ribbon = LineLayer(Line(-20, -30, -20, 40, 70), kMagenta, 2);
    ribbon.GroundWidths = {600};
    ribbon.Credit = QStringLiteral("Ribbon data");
    view.Map->SetLineLayers({zigzag, wide, ribbon});
    const QImage image = view.Frame();
    ASSERT_EQ(image.size(), QSize(400, 400));
    EXPECT_TRUE(testsupport::MatchesReference(image, QStringLiteral("lines-layers"), 80, 24));

    EXPECT_TRUE(ColorNear(image, view.Client(45, -35), kWhite));
    EXPECT_TRUE(ColorNear(image, view.Client(1, -10), kYellow));
    EXPECT_TRUE(ColorNear(image, view.Client(30, 40), kYellow));
    EXPECT_TRUE(ColorNear(image, view.Client(-20, 0), kMagenta));
    // No segment from the end of the first wide line to the start of the second.
    EXPECT_FALSE(ColorNear(image, view.Client(5.5, 20), kYellow, 3));
    // The 600 km ribbon is much wider than its 2 pixels: 5.4 degrees.
    EXPECT_TRUE(ColorNear(image, view.Client(-22, 0), kMagenta));
    EXPECT_FALSE(ColorNear(image, view.Client(-24, 0), kMagenta));
    EXPECT_EQ(view.Map->FrameCredits(), QStringList({"Zigzag data", "Ribbon data"}));
    // A wide line keeps its whole width away from the centre of the view,
    // where the globe rises towards the viewer on one side of it.
    EXPECT_NEAR(ColumnRun(image, int(std::lround(view.Client(30, 40).x())), kYellow), 7, 1);
    // The layer whose widest line has 7 pixels gets round joins, the other none.
    ASSERT_EQ(view.Map->LineTiles().size(), 3u);
    EXPECT_FALSE(view.Map->LineTiles()[0].Joins);
    EXPECT_TRUE(view.Map->LineTiles()[1].Joins);
}

TEST(MapLineLayers, TileListsFollowTheArrays)
{
    TLinesView view;
    TLinesMap& map = *view.Map;
    // 50 lines from pole to pole, 5000 segments: cut into tiles.
    QList<TLatLon> points;
    for (int k = 0; k < 50; ++k) {
        if (k > 0)
            points.append(TLatLon{0, 0});
        points += Line(-50, -180 + 7.2 * k + 0.5, 50, -180 + 7.2 * k + 0.5, 100);
    }
    TMapLineLayer layer = LineLayer(points, kGreen, 2);
    layer.Credit = QStringLiteral("Meridians");
    map.SetLineLayers({layer});
    view.Frame();
    ASSERT_EQ(map.LineTiles().size(), 1u);
    const TLineTileCache& cache = map.LineTiles()[0];
    const int tiles = TileCount(cache.Tiles);
    ASSERT_GT(tiles, 100);
    // Only the tiles in view have lists; those behind the globe have none.
    int built = 0;
    for (quint32 list : cache.Lists)
        built += list != 0;
    EXPECT_GT(built, 10);
    EXPECT_LT(built, tiles * 2 / 3);
    const std::vector<quint32> lists = cache.Lists;

    // Another frame and another view of the same array compile nothing new
    // for the tiles already seen.
    view.Frame();
    EXPECT_EQ(cache.Lists, lists);
    map.SetCenter({0, 90});
    view.Frame();
    for (size_t t = 0; t < lists.size(); ++t) {
        if (lists[t] != 0) {
            EXPECT_EQ(cache.Lists[t], lists[t]) << t;
        }
    }
    map.SetCenter({0, 0});

    // The caller changing its copy of the array makes another array; the
    // control keeps drawing the one it was given.
    QList<TLatLon> mine = layer.Points;
    mine[1] = TLatLon{10, 10};
    view.Frame();
    EXPECT_TRUE(SameArray(cache.Points, layer.Points));

    // A new array with the same points builds the tiles anew.
    const quint32 next = map.Pool().Next();
    TMapLineLayer copy = layer;
    copy.Points = QList<TLatLon>(points.begin(), points.end());
    ASSERT_FALSE(SameArray(copy.Points, layer.Points));
    map.SetLineLayers({copy});
    view.Frame();
    EXPECT_TRUE(SameArray(map.LineTiles()[0].Points, copy.Points));
    EXPECT_EQ(map.Pool().Next(), next); // the freed numbers were used again

    // Hidden, or not drawn by the owner: no lines and no credit.
    EXPECT_TRUE(ColorNear(view.Frame(), view.Client(20, 0.5), kGreen));
    map.SetHiddenLineLayers({0});
    QImage hidden = view.Frame();
    EXPECT_FALSE(ColorNear(hidden, view.Client(20, 0.5), kGreen));
    EXPECT_TRUE(map.FrameCredits().isEmpty());
    map.SetHiddenLineLayers({});
    map.LineLayerDrawn = [](int) { return false; };
    EXPECT_FALSE(ColorNear(view.Frame(), view.Client(20, 0.5), kGreen));
    map.LineLayerDrawn = nullptr;
    EXPECT_FALSE(ColorNear(view.Frame(), view.Client(20, 0.5), kGreen));
    map.LineLayerDrawn = [](int) { return true; };
    view.Frame();
    EXPECT_EQ(map.FrameCredits(), QStringList({"Meridians"}));

    // A layer that goes away takes its lists with it.
    std::vector<quint32> last;
    for (quint32 list : map.LineTiles()[0].Lists)
        if (list != 0)
            last.push_back(list);
    ASSERT_FALSE(last.empty());
    EXPECT_TRUE(view.IsList(last.front()));
    map.SetLineLayers({});
    view.Frame();
    EXPECT_TRUE(map.LineTiles().empty());
    for (quint32 list : last)
        EXPECT_FALSE(view.IsList(list)) << list;
}

TEST(MapLineLayers, RoundJoinsFromThreePixels)
{
    TLinesView view;
    TLinesMap& map = *view.Map;
    // West to east along 10 degrees north, then north (no point at (0, 0),
    // which would end the line).
    const QList<TLatLon> corner = Line(10, -10, 10, 10, 4) + Line(10, 10, 30, 10, 4).mid(1);
    struct TCase
    {
        float Width;
        QList<float> Widths;
        bool Joins;
    };
    const TCase cases[] = {
        {3, {}, true}, {2.9f, {}, false}, {1, {3}, true}, {1, {2.9f}, false}, {2.9f, {1, 3}, true}};
    for (const TCase& c : cases) {
        TMapLineLayer layer = LineLayer(corner, kYellow, c.Width);
        layer.Widths = c.Widths;
        map.SetLineLayers({layer});
        view.Frame();
        ASSERT_EQ(map.LineTiles().size(), 1u);
        EXPECT_EQ(map.LineTiles()[0].Joins, c.Joins) << c.Width << " " << c.Widths.size();
    }

    // At a right-angled corner of a 12 pixel line the round join fills part
    // of the outer square that the two line ends leave open.
    map.SetLineLayers({LineLayer(corner, kYellow, 12)});
    const QImage withJoin = view.Frame();
    const QPointF c = view.Client(10, 10);
    EXPECT_TRUE(map.LineTiles()[0].Joins);
    // South-east of the corner, where neither line reaches.
    EXPECT_TRUE(Near(PixelAt(withJoin, QPointF(c.x() + 3, c.y() + 3)), kYellow));
    EXPECT_FALSE(Near(PixelAt(withJoin, QPointF(c.x() + 8, c.y() + 8)), kYellow));
}

TEST(MapLineLayers, GroundRibbonsFollowTheZoom)
{
    TLinesView view;
    TLinesMap& map = *view.Map;
    // Along the equator, the points half a degree off the separator (0, 0).
    TMapLineLayer ribbon = LineLayer(Line(0, -40.5, 0, 39.5, 80), kYellow, 1);
    ribbon.Widths = {6};
    ribbon.GroundWidths = {100};
    map.SetLineLayers({ribbon});
    struct TCase
    {
        int Zoom;
        double Pixels; // the ribbon's width at the centre
    };
    // At zoom 0 the 100 km are 3 pixels, less than the line's 6; zoomed in
    // they are wider.
    const double p0 = 200; // half the larger side
    const TCase cases[] = {{0, 6},
                           {8, 100 / TileEarthRadiusKm * p0 * std::pow(1.25, 8)},
                           {12, 100 / TileEarthRadiusKm * p0 * std::pow(1.25, 12)}};
    for (const TCase& c : cases) {
        map.SetZoom(c.Zoom);
        ASSERT_NEAR(map.ZoomFactor(), std::pow(1.25, c.Zoom), 1e-9);
        const QImage image = view.Frame();
        EXPECT_NEAR(ColumnRun(image, 200, kYellow), c.Pixels, 1.5) << c.Zoom;
    }
    // Ribbons are drawn every frame, from no list.
    ASSERT_EQ(map.LineTiles().size(), 1u);
    for (quint32 list : map.LineTiles()[0].Lists)
        EXPECT_EQ(list, 0u);
}

TEST(MapAreaLayers, FillsOutlinesAndWhenTheyAreBuilt)
{
    TLinesView view;
    TLinesMap& map = *view.Map;
    const auto squares = Squares();
    TMapAreaLayer layer = AreaLayer(squares.get(), 1);
    layer.FillColors = {kRed, NoFillColor, kGreen};
    layer.Outlined = true;
    layer.OutlineColor = kBlue;
    layer.OutlineWidth = 2;
    map.SetAreaLayers({layer});
    QImage image = view.Frame();
    EXPECT_TRUE(Near(PixelAt(image, view.Client(0, -15)), kRed));
    const QRgb middle = PixelAt(image, view.Client(0, 0)); // not filled: the globe shows
    EXPECT_FALSE(Near(middle, kRed) || Near(middle, kGreen) || Near(middle, kBlue)) << std::hex << middle;
    EXPECT_TRUE(Near(PixelAt(image, view.Client(0, 15)), kGreen));
    EXPECT_TRUE(ColorNear(image, view.Client(0, 5), kBlue)); // the outline of the unfilled one
    EXPECT_TRUE(ColorNear(image, view.Client(5, -15), kBlue));
    EXPECT_EQ(map.Meshes.load(), 2); // the unfilled area is not meshed
    ASSERT_EQ(map.AreaFillLists().size(), 1u);
    const quint32 fillList = map.AreaFillLists()[0];
    const quint32 outlineList = map.AreaOutlineLists()[0];
    EXPECT_NE(fillList, 0u);
    EXPECT_NE(outlineList, 0u);
    EXPECT_FALSE(map.AreaOutlineJoins()[0]);

    // Neither another frame, nor another view, nor another array of the same
    // colours builds the lists again.
    map.SetCenter({10, 10});
    view.Frame();
    map.SetCenter({0, 0});
    layer.FillColors = QList<TColor>{kRed, NoFillColor, kGreen};
    map.SetAreaLayers({layer});
    view.Frame();
    EXPECT_EQ(map.Meshes.load(), 2);

    // Other areas under the same Serial are not seen; a new Serial shows them.
    const auto moved = Squares(20);
    layer.Areas = moved.get();
    map.SetAreaLayers({layer});
    image = view.Frame();
    EXPECT_EQ(map.Meshes.load(), 2);
    EXPECT_TRUE(Near(PixelAt(image, view.Client(0, -15)), kRed));
    layer.Serial = 2;
    map.SetAreaLayers({layer});
    image = view.Frame();
    EXPECT_EQ(map.Meshes.load(), 4);
    EXPECT_FALSE(Near(PixelAt(image, view.Client(0, -15)), kRed));
    EXPECT_TRUE(Near(PixelAt(image, view.Client(20, -15)), kRed));
    EXPECT_EQ(map.AreaFillLists()[0], fillList); // the list keeps its number

    // Other colours build the fill list again, not the outlines.
    layer.FillColors = {kGreen, kGreen, NoFillColor};
    map.SetAreaLayers({layer});
    image = view.Frame();
    EXPECT_EQ(map.Meshes.load(), 6);
    EXPECT_TRUE(Near(PixelAt(image, view.Client(20, -15)), kGreen));
    EXPECT_TRUE(Near(PixelAt(image, view.Client(20, 0)), kGreen));
    // Without per-area colours (one entry short) every area takes FillColor.
    layer.FillColors = {kGreen, kGreen};
    map.SetAreaLayers({layer});
    image = view.Frame();
    for (double lon : {-15.0, 0.0, 15.0})
        EXPECT_TRUE(Near(PixelAt(image, view.Client(20, lon)), kRed)) << lon;

    // The outline list is rebuilt for round joins from 3 pixels.
    layer.OutlineWidth = 3;
    map.SetAreaLayers({layer});
    view.Frame();
    EXPECT_TRUE(map.AreaOutlineJoins()[0]);
    EXPECT_EQ(map.AreaOutlineLists()[0], outlineList);

    // Half opacity over the globe: between the fill colour and the globe.
    layer.FillOpacity = 0.5f;
    map.SetAreaLayers({layer});
    image = view.Frame();
    const QRgb half = PixelAt(image, view.Client(20, -15));
    EXPECT_GT(qRed(half), 100);
    EXPECT_LT(qRed(half), 220);
    // The frame itself stays opaque under it: a see-through frame would be
    // composed into the window with its bright colours out of range.
    {
        const QPointF at = view.Client(20, -15) * map.devicePixelRatioF();
        map.makeCurrent();
        GLubyte rgba[4] = {};
        glReadPixels(int(std::lround(at.x())), int(std::lround(map.height() * map.devicePixelRatioF() - 1 - at.y())),
                     1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        map.doneCurrent();
        EXPECT_EQ(int(rgba[3]), 255);
    }

    // A layer that goes away takes its lists with it.
    EXPECT_TRUE(view.IsList(fillList));
    map.SetAreaLayers({});
    view.Frame();
    EXPECT_TRUE(map.AreaFillLists().empty());
    EXPECT_FALSE(view.IsList(fillList));
    EXPECT_FALSE(view.IsList(outlineList));
}

TEST(MapAreaLayers, AreaWithoutMeshStaysUnfilled)
{
    TLinesView view;
    TLinesMap& map = *view.Map;
    const auto squares = Squares();
    map.FailId = QStringLiteral("B");
    map.SetAreaLayers({AreaLayer(squares.get(), 1)});
    const QImage image = view.Frame();
    EXPECT_TRUE(Near(PixelAt(image, view.Client(0, -15)), kRed));
    EXPECT_FALSE(Near(PixelAt(image, view.Client(0, 0)), kRed));
    EXPECT_TRUE(Near(PixelAt(image, view.Client(0, 15)), kRed));
    EXPECT_EQ(map.Meshes.load(), 3);
}

TEST(MapAreaLayers, UserFills)
{
    TLinesView view;
    TLinesMap& map = *view.Map;
    const auto squares = Squares();
    TMapAreaLayer layer = AreaLayer(squares.get(), 1);
    layer.Filled = false; // user fills are drawn all the same
    layer.FillOpacity = 1;
    layer.UserFills = {TCountryFill{-1, kBlue}, TCountryFill{1, kGreen}, TCountryFill{3, kBlue},
                       TCountryFill{0, kYellow}};
    map.SetAreaLayers({layer});
    QImage image = view.Frame();
    EXPECT_TRUE(Near(PixelAt(image, view.Client(0, -15)), kYellow));
    EXPECT_TRUE(Near(PixelAt(image, view.Client(0, 0)), kGreen));
    const QRgb east = PixelAt(image, view.Client(0, 15));
    EXPECT_FALSE(Near(east, kBlue) || Near(east, kRed)) << std::hex << east;
    ASSERT_EQ(map.UserFillLists().size(), 1u);
    EXPECT_EQ(map.UserFillLists()[0].size(), 2); // the fills out of range are skipped
    EXPECT_EQ(map.Meshes.load(), 2);
    EXPECT_TRUE(map.AreaFillLists()[0] == 0); // no layer fill

    // Kept until the Serial changes.
    const auto moved = Squares(20);
    layer.Areas = moved.get();
    map.SetAreaLayers({layer});
    image = view.Frame();
    EXPECT_EQ(map.Meshes.load(), 2);
    EXPECT_TRUE(Near(PixelAt(image, view.Client(0, 0)), kGreen));
    layer.Serial = 5;
    map.SetAreaLayers({layer});
    image = view.Frame();
    EXPECT_EQ(map.Meshes.load(), 4);
    EXPECT_FALSE(Near(PixelAt(image, view.Client(0, 0)), kGreen));
    EXPECT_TRUE(Near(PixelAt(image, view.Client(20, 0)), kGreen));

    // An area that cannot be meshed is remembered as unfilled.
    map.FailId = QStringLiteral("C");
    layer.UserFills = {TCountryFill{2, kBlue}};
    map.SetAreaLayers({layer});
    view.Frame();
    view.Frame();
    EXPECT_EQ(map.Meshes.load(), 5);
    EXPECT_EQ(map.UserFillLists()[0].value(2, 99), 0u);

    // The lists go with the globe's lists.
    const quint32 list = map.UserFillLists()[0].value(1);
    EXPECT_TRUE(view.IsList(list));
    map.Initialize();
    EXPECT_TRUE(map.UserFillLists()[0].isEmpty());
    EXPECT_FALSE(view.IsList(list));
}

TEST(MapAreaLayers, HiddenLayerDrawsNothing)
{
    TLinesView view;
    TLinesMap& map = *view.Map;
    const auto squares = Squares();
    const auto north = Squares(20);
    TMapAreaLayer hidden = AreaLayer(squares.get(), 1);
    hidden.Outlined = true;
    hidden.OutlineColor = kBlue;
    hidden.OutlineWidth = 3;
    hidden.UserFills = {TCountryFill{1, kGreen}};
    TMapAreaLayer shown = AreaLayer(north.get(), 1);
    map.SetAreaLayers({hidden, shown});
    map.SetHiddenAreaLayer(0);
    QImage image = view.Frame();
    for (double lon : {-15.0, 0.0, 15.0}) {
        const QRgb p = PixelAt(image, view.Client(0, lon));
        EXPECT_FALSE(Near(p, kRed) || Near(p, kGreen)) << lon;
        EXPECT_TRUE(Near(PixelAt(image, view.Client(20, lon)), kRed)) << lon;
    }
    EXPECT_FALSE(ColorNear(image, view.Client(0, 5), kBlue, 2));
    map.SetHiddenAreaLayer(-1);
    image = view.Frame();
    // The layer's fill lies over the user's.
    EXPECT_TRUE(Near(PixelAt(image, view.Client(0, 0)), kRed));
    EXPECT_TRUE(ColorNear(image, view.Client(0, 5), kBlue, 2));
}

// The countries of a world-atlas TopoJSON file.
void LoadCountries(const QString& APath, TCountries& ACountries)
{
    QFile source(APath);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const TMapDataLayer data =
        TopoJSONToMapData(ReadTopoJSON(source.readAll()), QStringLiteral("countries")).Layers.at(0);
    ASSERT_TRUE(ACountries.LoadFromMapData(data, true, QStringLiteral("countries")));
}

// Five colours by area index, every seventh area left unfilled, at 60 %.
TMapAreaLayer PaletteLayer(const TCountries& ACountries)
{
    const TColor palette[] = {0xFF1C1AE4, 0xFFB87E37, 0xFF4AAF4D, 0xFFA34E98, 0xFF007FFF};
    TMapAreaLayer layer = AreaLayer(&ACountries, 1);
    layer.FillOpacity = 0.6f;
    for (int i = 0; i < ACountries.Count(); ++i)
        layer.FillColors.append(i % 7 == 6 ? NoFillColor : palette[i % 5]);
    return layer;
}

TEST(MapAreaLayers, WorldCountriesMatchReference)
{
    HALVEX_REQUIRE_DATA(path, "npm/world-atlas/countries-110m.json");
    TCountries countries;
    ASSERT_NO_FATAL_FAILURE(LoadCountries(path, countries));
    ASSERT_EQ(countries.Count(), 177);

    // The palette; the user's fill of France over it all, and thin outlines.
    TMapAreaLayer layer = PaletteLayer(countries);
    layer.Outlined = true;
    layer.OutlineColor = 0xFF202020;
    layer.OutlineWidth = 1;
    int france = -1;
    for (int i = 0; i < countries.Count(); ++i)
        if (countries.Items(i).Name == QStringLiteral("France"))
            france = i;
    ASSERT_GE(france, 0);
    layer.UserFills = {TCountryFill{france, kYellow}};

    TLinesView view;
    view.Map->SetCenter({35, 15});
    view.Map->SetAreaLayers({layer});
    const QImage image = view.Frame();
    ASSERT_EQ(image.size(), QSize(400, 400));
    EXPECT_TRUE(testsupport::MatchesReference(image, QStringLiteral("areas-countries"), 150, 24));
    EXPECT_EQ(view.Map->Meshes, countries.Count() - countries.Count() / 7 + 1);
}

// The levels of detail that the view did not show when the lists were built
// are tessellated when they are first drawn, and only for the areas in view:
// they draw what lists built at that level from the start draw, for the
// areas in view then and for those that come into view later.
TEST(MapAreaLayers, LevelTessellatedWhenFirstDrawnDrawsAsOneMadeAtTheStart)
{
    HALVEX_REQUIRE_DATA(path, "npm/world-atlas/countries-50m.json");
    TCountries countries;
    ASSERT_NO_FATAL_FAILURE(LoadCountries(path, countries));
    const TMapAreaLayer layer = PaletteLayer(countries);
    struct TView
    {
        TLatLon Center;
        int Zoom;
        int Level;
    };
    // Europe, then South America at the same level, New York at the full
    // detail, and the whole globe built at the start.
    const TView views[] = {
        {{50, 10}, 10, 1}, {{-15, -60}, 10, 1}, {{40.7, -74}, 18, 2}, {{35, 15}, 0, 0}};
    TLinesView late;
    late.Map->SetCenter({30, -40});
    late.Map->SetAreaLayers({layer});
    late.Frame();
    const int built = late.Map->Meshes;
    for (const TView& v : views) {
        late.Map->SetCenter(v.Center);
        late.Map->SetZoom(v.Zoom);
        const double scale = 200 * late.Map->ZoomFactor() * late.Map->devicePixelRatioF();
        ASSERT_EQ(AreaDetailLevel(scale), v.Level) << v.Zoom;
        const QImage drawnLate = late.Frame();
        TLinesView early;
        early.Map->SetCenter(v.Center);
        early.Map->SetZoom(v.Zoom);
        early.Map->SetAreaLayers({layer});
        const QImage drawnEarly = early.Frame();
        int maxDelta = 0;
        EXPECT_EQ(testsupport::CountDifferingPixels(drawnLate, drawnEarly, 0, &maxDelta), 0)
            << "level " << v.Level << " at " << v.Center.Latitude << ", " << v.Center.Longitude
            << ": largest difference " << maxDelta;
    }
    // Only the areas in view at New York were tessellated again at the full
    // detail.
    EXPECT_GT(late.Map->Meshes.load(), built);
    EXPECT_LT(late.Map->Meshes.load(), built + 20);
}

// Two small squares on the equator (about 2 km across), one round the corner
// of four outline tiles and fill cells at (0, 0), one inside a tile at
// longitude 7.5: seen from straight above at a deep zoom they look the same,
// so the tiles of the corner together draw the whole ring and fill.
TEST(MapAreaLayers, DeepZoomAtATileCornerDrawsTheWholeArea)
{
    const QString name = testsupport::TempFolder() + QStringLiteral("/corner.geojson");
    QString features;
    for (const double lon : {0.0, 7.5}) {
        if (!features.isEmpty())
            features += QLatin1Char(',');
        features += QStringLiteral(R"({"type": "Feature", "id": "%1", "properties": {"name": "%1"},
            "geometry": {"type": "Polygon", "coordinates": [[[%2, -0.01], [%3, -0.01], [%3, 0.01], [%2, 0.01],
            [%2, -0.01]]]}})")
                        .arg(lon)
                        .arg(lon - 0.01)
                        .arg(lon + 0.01);
    }
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral(R"({"type": "FeatureCollection", "features": [%1]})").arg(features).toUtf8());
    file.close();
    TCountries areas;
    ASSERT_TRUE(areas.LoadFromGeoJSON(name));
    TMapAreaLayer layer = AreaLayer(&areas, 1);
    layer.Outlined = true;
    layer.OutlineColor = kBlue;
    layer.OutlineWidth = 2;

    TLinesView view;
    TLinesMap& map = *view.Map;
    map.SetAreaLayers({layer});
    map.SetZoom(35);
    map.SetCenter({0, 0});
    const QImage corner = view.Frame();
    map.SetCenter({0, 7.5});
    const QImage inside = view.Frame();
    // The outline on all four sides, the fill in all four quarters.
    for (const TLatLon& p : {MakeLatLon(0, -0.01), MakeLatLon(0, 0.01), MakeLatLon(-0.01, 0), MakeLatLon(0.01, 0)})
        EXPECT_TRUE(ColorNear(inside, view.Client(p.Latitude, p.Longitude + 7.5), kBlue, 2));
    map.SetCenter({0, 0});
    for (const TLatLon& p : {MakeLatLon(0, -0.01), MakeLatLon(0, 0.01), MakeLatLon(-0.01, 0), MakeLatLon(0.01, 0)})
        EXPECT_TRUE(ColorNear(corner, view.Client(p), kBlue, 2)) << p.Latitude << "," << p.Longitude;
    for (const TLatLon& p : {MakeLatLon(-0.005, -0.005), MakeLatLon(-0.005, 0.005), MakeLatLon(0.005, -0.005),
                             MakeLatLon(0.005, 0.005)})
        EXPECT_TRUE(Near(PixelAt(corner, view.Client(p)), kRed)) << p.Latitude << "," << p.Longitude;
    int maxDelta = 0;
    EXPECT_LE(testsupport::CountDifferingPixels(corner, inside, 24, &maxDelta), 40) << maxDelta;
}

TEST(MapAreaLayers, ListsGoWithTheContext)
{
    TLinesView view;
    TLinesMap& map = *view.Map;
    const auto squares = Squares();
    TMapAreaLayer layer = AreaLayer(squares.get(), 1);
    layer.FillColors = {kRed, kRed, NoFillColor};
    layer.Outlined = true;
    layer.OutlineColor = kBlue;
    layer.OutlineWidth = 1;
    layer.UserFills = {TCountryFill{2, kGreen}};
    map.SetAreaLayers({layer});
    QImage image = view.Frame();
    EXPECT_TRUE(Near(PixelAt(image, view.Client(0, -15)), kRed));
    EXPECT_TRUE(Near(PixelAt(image, view.Client(0, 15)), kGreen));
    const quint32 fill = map.AreaFillLists().at(0);
    const quint32 outline = map.AreaOutlineLists().at(0);
    const quint32 user = map.UserFillLists().at(0).value(2);
    for (quint32 list : {fill, outline, user})
        EXPECT_TRUE(view.IsList(list)) << list;
    EXPECT_EQ(map.Meshes.load(), 3);

    // The end of the context deletes and forgets them all.
    map.FinalizeOpenGL();
    for (quint32 list : {fill, outline, user})
        EXPECT_FALSE(view.IsList(list)) << list;
    EXPECT_TRUE(map.AreaFillLists().empty());
    EXPECT_TRUE(map.AreaOutlineLists().empty());
    EXPECT_TRUE(map.UserFillLists().empty());

    // The next start builds them anew.
    map.resize(400, 399);
    for (int i = 0; i < 100 && !map.IsOpenGLReady(); ++i)
        QTest::qWait(20);
    ASSERT_TRUE(map.IsOpenGLReady());
    image = view.Frame();
    EXPECT_TRUE(Near(PixelAt(image, view.Client(0, -15)), kRed));
    EXPECT_TRUE(Near(PixelAt(image, view.Client(0, 15)), kGreen));
    EXPECT_TRUE(ColorNear(image, view.Client(0, 5), kBlue));
    EXPECT_EQ(map.Meshes.load(), 6);
}

// A user fill lies on the surface under the night shade, which darkens it.
TEST(MapAreaLayers, UserFillsLieUnderTheNightShade)
{
    TLinesView view;
    TLinesMap& map = *view.Map;
    const auto squares = Squares();
    TMapAreaLayer layer = AreaLayer(squares.get(), 1);
    layer.Filled = false;
    layer.FillOpacity = 1;
    layer.UserFills = {TCountryFill{1, kGreen}};
    map.SetAreaLayers({layer});
    const QRgb day = PixelAt(view.Frame(), view.Client(0, 0));
    EXPECT_TRUE(Near(day, kGreen));
    // Midnight at the prime meridian: the full shade (0.26) over (0, 0).
    double midnight = 0;
    ASSERT_TRUE(TryEncodeDateTime(2024, 6, 21, 0, 0, 0, 0, midnight));
    map.SetNightTime(midnight);
    map.SetNightShading(true);
    const QRgb night = PixelAt(view.Frame(), view.Client(0, 0));
    EXPECT_NEAR(qGreen(night), 0.74 * qGreen(day) + 0.26 * 0x0A, 4);
}
