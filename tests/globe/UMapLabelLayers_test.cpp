// The label layers without OpenGL: the view they project with, the line
// cache and its texts, and a frame's lay-out of point, area and line labels
// with fonts of fixed measures.
#include "globe/UMapLabelLayers.h"

#include "common/TestSupport.h"
#include "globe/UMapCamera.h"
#include "tests/globe/LabelLayoutFixtures.h"
#include "globe/UMapSymbolShapes.h"
#include "mapdata/UCountries.h"

#include <QFile>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using labeltest::SceneAt;
using labeltest::TFixedFonts;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;

TMapSymbol Symbol(double ALat, double ALon, double ARadiusPx = 4)
{
    TMapSymbol s;
    s.Lat = ALat;
    s.Lon = ALon;
    s.RadiusPx = ARadiusPx;
    return s;
}

TMapLabel Label(TMapLabelKind AKind, const QString& AText, QList<int> AItems, double AValue = 0)
{
    TMapLabel l;
    l.Kind = AKind;
    l.Text = AText;
    l.Items = std::move(AItems);
    l.Value = AValue;
    return l;
}

struct TFrame
{
    std::vector<TLineLabelCache> Lines;
    std::vector<TLabelTileCache> Tiles;
    TFixedFonts Fonts;
    TLabelPlacer Placer;
    TMapLabelDrawing Drawing;

    const TMapLabelDrawing& Run(const QList<TMapLabelLayer>& ALayers, const TLabelScene& AScene)
    {
        Placer.Clear(int(AScene.View.Width), int(AScene.View.Height));
        LayoutMapLabels(ALayers, AScene, Lines, Tiles, Fonts, Placer, Drawing);
        return Drawing;
    }
};

// The client position where a position's raster text is anchored.
QPointF RasterAt(const TLabelScene& AScene, double ALat, double ALon, double ARadius)
{
    double x = 0, y = 0;
    ProjectRasterPoint(AScene.View, SphereX(ALat, ALon, ARadius), SphereY(ALat, ALon, ARadius),
                       SphereZ(ALat, ALon, ARadius), x, y);
    return QPointF(x, y);
}

QStringList Texts(const TMapLabelDrawing& ADrawing)
{
    QStringList texts;
    for (const TLabelRasterText& t : ADrawing.RasterTexts)
        texts << t.Text;
    return texts;
}

QString WriteAreas(const QString& AName, const QByteArray& AJson)
{
    const QString name = testsupport::TempFolder() + u'/' + AName;
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AJson);
    return name;
}

} // namespace

// ---------------------------------------------------------------------------
// View

TEST(LabelView, ProjectsAsTheCameraAndFollowsTheViewport)
{
    struct TCase
    {
        int Width, Height;
        double OffsetX, OffsetY;
    };
    // A square viewport centred on an odd side lies half a pixel off the
    // client centre, as its corner is a whole pixel.
    for (const TCase& c : {TCase{400, 300, 0, 0}, TCase{401, 300, 0, -0.5}, TCase{300, 401, 0.5, 0}}) {
        SCOPED_TRACE(c.Width * 1000 + c.Height);
        const TLabelScene scene = SceneAt({20, 10}, 3, c.Width, c.Height);
        EXPECT_NEAR(scene.View.OffsetX, c.OffsetX, 1e-12);
        EXPECT_NEAR(scene.View.OffsetY, c.OffsetY, 1e-12);
        EXPECT_DOUBLE_EQ(scene.View.PixelsPerRadian, std::max(c.Width, c.Height) / 2.0 * std::pow(1.25, 3));
        TMapCamera camera;
        camera.SetClientSize(c.Width, c.Height);
        camera.SetMapCenter({20, 10});
        camera.SetZoom(3);
        for (const TLatLon& p : {TLatLon{20, 10}, TLatLon{25, 3}, TLatLon{10, 20}}) {
            double cx = 0, cy = 0, x = 0, y = 0;
            EXPECT_TRUE(camera.LatLonToClient(p.Latitude, p.Longitude, cx, cy));
            ProjectLabelPoint(scene.View, SphereX(p.Latitude, p.Longitude), SphereY(p.Latitude, p.Longitude),
                              SphereZ(p.Latitude, p.Longitude), x, y);
            // The camera centres on whole pixels (width div 2).
            EXPECT_NEAR(x, cx + (c.Width / 2.0 - c.Width / 2), 1e-6);
            EXPECT_NEAR(y, cy + (c.Height / 2.0 - c.Height / 2), 1e-6);
            EXPECT_TRUE(FacesViewer(scene.View, SphereX(p.Latitude, p.Longitude), SphereY(p.Latitude, p.Longitude),
                                    SphereZ(p.Latitude, p.Longitude)));
        }
        EXPECT_FALSE(FacesViewer(scene.View, SphereX(-20, -170), SphereY(-20, -170), SphereZ(-20, -170)));
    }
    // No pixels per radian, or a matrix without a view direction: no view.
    TLabelView view;
    std::array<double, 16> flat{};
    flat[0] = flat[5] = 1;
    EXPECT_FALSE(MakeLabelView(flat, {0, 0, 400, 400}, 1, 400, 400, 1, view));
    flat[10] = -1;
    EXPECT_TRUE(MakeLabelView(flat, {0, 0, 400, 400}, 1, 400, 400, 1, view));
    EXPECT_FALSE(MakeLabelView(flat, {0, 0, 400, 400}, 1, 0, 0, 1, view));
    EXPECT_FALSE(MakeLabelView(flat, {0, 0, 400, 400}, 1, 400, 400, 0, view));
}

// ---------------------------------------------------------------------------
// Line cache

TEST(LineLabelCache, RunsLengthsMidpointsAndCaps)
{
    // Along the equator from 0 to 90 degrees; empty runs take no number; a
    // single point; two antipodes whose sum vanishes.
    QList<TLatLon> lines{{0, 0.5}, {0, 30}, {0, 60}, {0, 90}, {0, 0}, {0, 0}, {10, 20},
                         {0, 0},   {0, 90},  {0, -90}};
    TLineLabelCache cache;
    EXPECT_TRUE(BuildLineLabelCache(cache, lines));
    ASSERT_EQ(cache.Starts, (std::vector<int>{0, 6, 8}));
    EXPECT_EQ(cache.Counts, (std::vector<int>{4, 1, 2}));
    ASSERT_EQ(cache.X.size(), size_t(lines.size()));

    // Line 0: three chords, the middle at 45.25 degrees (on the middle chord
    // from 30 to 60, which is symmetric about 45).
    const double chord = 2 * std::sin(15 * kDegToRad);
    const double first = 2 * std::sin(29.5 * kDegToRad / 2);
    EXPECT_NEAR(cache.Len[0], first + 2 * chord, 1e-6);
    const double midLon = std::atan2(cache.MidX[0], cache.MidZ[0]) / kDegToRad;
    EXPECT_GT(midLon, 44);
    EXPECT_LT(midLon, 46.5);
    EXPECT_NEAR(cache.MidY[0], 0, 1e-6);
    EXPECT_NEAR(std::hypot(std::hypot(cache.MidX[0], cache.MidY[0]), cache.MidZ[0]), 1, 1e-6);
    // The centre lies between the ends; the radius reaches the farther end.
    const TVec3 centre{cache.CX[0], cache.CY[0], cache.CZ[0]};
    const double centreLon = std::atan2(centre.X, centre.Z) / kDegToRad;
    EXPECT_NEAR(cache.Radius[0], std::max(centreLon - 0.5, 90 - centreLon) * kDegToRad + 1e-5, 1e-5);

    // A single point is its own middle and centre.
    EXPECT_EQ(cache.Len[1], 0);
    EXPECT_NEAR(cache.MidY[1], std::sin(10 * kDegToRad), 1e-6);
    EXPECT_NEAR(cache.CY[1], std::sin(10 * kDegToRad), 1e-6);
    EXPECT_NEAR(cache.Radius[1], 1e-5, 1e-6);
    // Antipodes: no centre, so the cap is the whole sphere around the first point.
    EXPECT_NEAR(cache.Radius[2], kPi, 1e-6);
    EXPECT_NEAR(cache.CX[2], 1, 1e-6);
    EXPECT_NEAR(cache.Len[2], 2, 1e-6);

    // The same array keeps the cache; another one with equal contents does not.
    EXPECT_FALSE(BuildLineLabelCache(cache, lines));
    const QList<TLatLon> copy(lines.cbegin(), lines.cend());
    EXPECT_TRUE(BuildLineLabelCache(cache, copy));
    // An array without lines is looked at again every time.
    const QList<TLatLon> none{{0, 0}, {0, 0}};
    EXPECT_TRUE(BuildLineLabelCache(cache, none));
    EXPECT_TRUE(cache.Starts.empty());
    EXPECT_TRUE(BuildLineLabelCache(cache, none));
}

TEST(LineLabelCache, TextsAreConvertedOnceAndDroppedWithTheLabels)
{
    QList<TMapLabel> labels{Label(mlkLine, QStringLiteral("Rh\u00F4ne \u2192 Sea"), {0}),
                            Label(mlkLine, QStringLiteral("Elbe"), {0})};
    TLineLabelCache cache;
    const QByteArray& text = LineLabelText(cache, labels, 0);
    // The arrow has no byte in the code page.
    EXPECT_EQ(text, QByteArray("Rh\xF4ne ? Sea"));
    EXPECT_TRUE(cache.Texts[1].isNull());
    EXPECT_EQ(&LineLabelText(cache, labels, 0), &cache.Texts[0]);
    // The same array with its texts kept: a text held in the cache is not
    // converted again.
    cache.Texts[0] = QByteArray("kept");
    EXPECT_EQ(LineLabelText(cache, labels, 0), QByteArray("kept"));
    // A new array drops them.
    QList<TMapLabel> other(labels.cbegin(), labels.cend());
    EXPECT_EQ(LineLabelText(cache, other, 1), QByteArray("Elbe"));
    EXPECT_TRUE(cache.Texts[0].isNull());
}

// ---------------------------------------------------------------------------
// Point labels

TEST(MapLabelLayout, PointLabelStandsBesideItsSymbol)
{
    const TLabelScene scene = SceneAt({0, 0});
    TMapLabelLayer layer;
    layer.Circles = TMapSymbols{Symbol(5, 5)};
    layer.Labels = {Label(mlkPoint, QStringLiteral("AB\nC"), {0})};
    layer.Color = 0x123456;
    layer.Gap = 2;
    layer.Place = lpEast;
    TFrame frame;
    const TMapLabelDrawing& d = frame.Run({layer}, scene);
    ASSERT_EQ(d.RasterTexts.size(), 2u);
    const QPointF at = RasterAt(scene, 5, 5, 1.001);
    // Ink of "AB" from 1 to 15: the block is 14 wide; the text starts radius
    // and gap east of the point, the second line one line height lower.
    const double ox = at.x() + 4 + 2;
    const TLabelRasterText& a = d.RasterTexts[0];
    const TLabelRasterText& c = d.RasterTexts[1];
    EXPECT_EQ(a.Text, QStringLiteral("AB"));
    EXPECT_EQ(c.Text, QStringLiteral("C"));
    EXPECT_EQ(a.FontList, 64700u);
    EXPECT_EQ(a.Color, TColor(0x123456));
    EXPECT_DOUBLE_EQ(a.PenX, std::floor(ox + 0.5) - 1);
    EXPECT_DOUBLE_EQ(c.PenX, a.PenX);
    EXPECT_DOUBLE_EQ(a.PenY, std::nearbyint(at.y()));
    EXPECT_DOUBLE_EQ(c.PenY, std::nearbyint(at.y() + 13));
    // The raster position moves from the anchor to a quarter pixel right of
    // and above the pen start.
    EXPECT_DOUBLE_EQ(a.MoveX, a.PenX + 0.25 - at.x());
    EXPECT_DOUBLE_EQ(a.MoveY, a.PenY - 0.25 - at.y());
    EXPECT_NEAR(a.AY, SphereY(5, 5, 1.001), 1e-12);
    // One box: the widest ink by ascent plus the second line.
    ASSERT_EQ(frame.Placer.Count(), 1);
    EXPECT_FALSE(frame.Placer.FitsBox(MakeLabelBox(ox, at.y(), 14, 10, 16)));
    EXPECT_TRUE(frame.Placer.FitsBox(MakeLabelBox(ox + 17, at.y(), 14, 10, 16)));
}

TEST(MapLabelLayout, LaterLayerWinsAndALabelTakesItsNextFreeAnchor)
{
    const TLabelScene scene = SceneAt({0, 0});
    // Layer 1 (examined first) holds "Later" at symbol 0; layer 0's label has
    // three anchors, the first at the same symbol.
    TMapLabelLayer first, later;
    first.Circles = TMapSymbols{Symbol(0, 0), Symbol(-20, 0), Symbol(20, 0)};
    later.Circles = first.Circles;
    later.Labels = {Label(mlkPoint, QStringLiteral("Later"), {0})};
    later.Color = 2;
    first.Labels = {Label(mlkPoint, QStringLiteral("First"), {0, 1, 2}),
                    Label(mlkPoint, QStringLiteral("Blocked"), {0})};
    first.Color = 1;
    TFrame frame;
    const TMapLabelDrawing& d = frame.Run({first, later}, scene);
    EXPECT_EQ(Texts(d), (QStringList{"Later", "First"}));
    // "First" stands at its second anchor only.
    const QPointF second = RasterAt(scene, -20, 0, 1.001);
    EXPECT_NEAR(d.RasterTexts[1].PenY, second.y(), 0.5);
    EXPECT_EQ(d.RasterTexts[1].Color, TColor(1));
    EXPECT_EQ(frame.Placer.Count(), 2);
}

TEST(MapLabelLayout, ZoomStepsRadiiAndOverlap)
{
    const TLabelScene scene = SceneAt({0, 0});
    TMapLabelLayer layer;
    layer.Circles = TMapSymbols{Symbol(0, 0, 2), Symbol(0, 0.5, 2)};
    layer.MinRadius = 5;
    layer.Labels = {Label(mlkPoint, QStringLiteral("One"), {0}, 10), Label(mlkPoint, QStringLiteral("Two"), {1}, 10),
                    Label(mlkPoint, QStringLiteral("Nan"), {1}, kNaN), Label(mlkPoint, QString(), {1}, 10)};
    TFrame frame;
    // Symbols smaller than MinRadius get no labels without steps.
    EXPECT_TRUE(frame.Run({layer}, scene).RasterTexts.empty());
    // With steps they do; the NaN value never does. The second label
    // overlaps the first and is left out.
    layer.LabelSteps = {TLabelStep{0, 5}};
    EXPECT_EQ(Texts(frame.Run({layer}, scene)), (QStringList{"One"}));
    // Values below the step's threshold stay hidden.
    layer.LabelSteps = {TLabelStep{0, 20}};
    EXPECT_TRUE(frame.Run({layer}, scene).RasterTexts.empty());
    // Rank steps alone also waive the radius.
    layer.LabelSteps.clear();
    layer.RankSteps = {TLabelStep{0, 3}};
    EXPECT_EQ(Texts(frame.Run({layer}, scene)), (QStringList{"One"}));

    // With Overlap a layer's labels are drawn over those of the layers
    // examined before it, but not over each other (where the layer is dense
    // they would pile up unreadably); their boxes still block a layer
    // examined after them.
    layer.RankSteps.clear();
    layer.MinRadius = 0;
    layer.Overlap = true;
    layer.Circles.append(Symbol(0, 20, 2));
    layer.Labels.append(Label(mlkPoint, QStringLiteral("Far"), {2}, 10));
    TMapLabelLayer under, over;
    under.Circles = layer.Circles;
    under.Labels = {Label(mlkPoint, QStringLiteral("Under"), {0})};
    over = under;
    over.Labels = {Label(mlkPoint, QStringLiteral("Over"), {1})};
    const TMapLabelDrawing& d = frame.Run({under, layer, over}, scene);
    EXPECT_EQ(Texts(d), (QStringList{"Over", "One", "Far"}));
    EXPECT_EQ(frame.Placer.Count(), 3);
}

TEST(MapLabelLayout, AnchorsOutOfViewOrOutOfRangeAreSkipped)
{
    const TLabelScene scene = SceneAt({0, 0}, 4);
    TMapLabelLayer layer;
    // Behind the globe, off the client area, and indices out of range.
    layer.Circles = TMapSymbols{Symbol(0, 180), Symbol(0, 60), Symbol(0, 1)};
    layer.Labels = {Label(mlkPoint, QStringLiteral("Here"), {-1, 3, 0, 1, 2}),
                    Label(mlkArea, QStringLiteral("No areas"), {0})};
    TFrame frame;
    const TMapLabelDrawing& d = frame.Run({layer}, scene);
    ASSERT_EQ(Texts(d), (QStringList{"Here"}));
    EXPECT_NEAR(d.RasterTexts[0].AX, SphereX(0, 1, 1.001), 1e-12);
    // The text is measured once, at the anchor that reached the measuring.
    EXPECT_EQ(frame.Fonts.MetricsAsked, 1);
}

TEST(MapLabelLayout, HiddenAndUndrawnLayersDrawNothing)
{
    TLabelScene scene = SceneAt({0, 0});
    TMapLabelLayer layer;
    layer.Circles = TMapSymbols{Symbol(0, 0)};
    layer.Lines = {{0, -10}, {0, 10}};
    layer.Labels = {Label(mlkPoint, QStringLiteral("P"), {0}), Label(mlkLine, QStringLiteral("Line"), {0})};
    layer.LineLayer = 2;
    layer.CircleLayer = 1;
    TFrame frame;
    ASSERT_EQ(frame.Run({layer}, scene).RasterTexts.size(), 1u);
    ASSERT_EQ(frame.Drawing.LineTexts.size(), 1u);
    ASSERT_EQ(frame.Tiles.size(), 1u);
    EXPECT_EQ(frame.Tiles[0].Stamp, 1u);

    // Hiding the line layer hides the point label too.
    scene.HiddenLineLayers = {2};
    frame.Run({layer}, scene);
    EXPECT_TRUE(frame.Drawing.RasterTexts.empty());
    EXPECT_TRUE(frame.Drawing.LineTexts.empty());
    EXPECT_EQ(frame.Tiles[0].Stamp, 1u); // no candidates were marked
    scene.HiddenLineLayers = {1};
    scene.HiddenCircleLayers = {1};
    EXPECT_TRUE(frame.Run({layer}, scene).RasterTexts.empty());
    scene.HiddenCircleLayers.clear();
    layer.AreaLayer = 0;
    scene.HiddenAreaLayer = 0;
    EXPECT_TRUE(frame.Run({layer}, scene).RasterTexts.empty());
    scene.HiddenAreaLayer = -1;
    scene.LayerDrawn = [](int) { return false; };
    EXPECT_TRUE(frame.Run({layer}, scene).RasterTexts.empty());
    scene.LayerDrawn = nullptr;
    EXPECT_TRUE(frame.Run({layer}, scene).RasterTexts.empty());
    scene.LayerDrawn = [](int) { return true; };
    EXPECT_EQ(frame.Run({layer}, scene).RasterTexts.size(), 1u);
    EXPECT_EQ(frame.Tiles[0].Stamp, 2u);
}

// Enough screen-sized symbols for tiles of their own: one at every degree
// of a 40 by 40 square on the near side of a view from (0, 0) (symbol 820 at
// its centre), and symbol 1600 on the far side.
TMapSymbols TiledSymbols()
{
    TMapSymbols symbols;
    for (int i = 0; i < 1600; ++i)
        symbols.append(Symbol(-20 + i / 40, -20 + i % 40, 1));
    symbols.append(Symbol(0, 170, 1));
    return symbols;
}

TEST(MapLabelLayout, OnlyLabelsOfVisibleTilesAreCandidates)
{
    // A label on either side; and labels without a tile view.
    TMapLabelLayer layer;
    layer.Circles = TiledSymbols();
    layer.Labels = {Label(mlkPoint, QStringLiteral("Far"), {1600}), Label(mlkPoint, QStringLiteral("Near"), {820})};
    TLabelScene scene = SceneAt({0, 0}, 8);
    TFrame frame;
    EXPECT_EQ(Texts(frame.Run({layer}, scene)), (QStringList{"Near"}));
    ASSERT_GT(frame.Tiles[0].PointTiles.Tiles.size(), 1u);
    EXPECT_TRUE(LabelMarked(frame.Tiles[0], 1));
    EXPECT_FALSE(LabelMarked(frame.Tiles[0], 0));
    scene.TileViewValid = false;
    EXPECT_EQ(Texts(frame.Run({layer}, scene)), (QStringList{"Near"}));
}

TEST(MapLabelLayout, PickedLabelsDrawAsALayerOfJustThemWould)
{
    // The picked labels of a full array against a layer holding copies of
    // just those, with the tiles and without.
    TMapLabelLayer all;
    all.Circles = TiledSymbols();
    all.Labels = {Label(mlkPoint, QStringLiteral("Far"), {1600}), Label(mlkPoint, QStringLiteral("Left"), {815}),
                  Label(mlkPoint, QStringLiteral("Skipped"), {820}), Label(mlkPoint, QStringLiteral("Near"), {820}),
                  Label(mlkPoint, QStringLiteral("Both"), {1600, 860}), Label(mlkPoint, QStringLiteral("Out"), {})};
    TMapLabelLayer picked = all;
    picked.Picked = {0, 1, 3, 4, 5};
    TMapLabelLayer copies = all;
    copies.Labels.clear();
    for (const int i : picked.Picked)
        copies.Labels.append(all.Labels[i]);
    ASSERT_EQ(LayerLabelCount(picked), 5);
    EXPECT_EQ(LayerLabel(picked, 2).Text, "Near");

    TLabelScene scene = SceneAt({0, 0}, 8);
    for (const bool tiled : {true, false}) {
        SCOPED_TRACE(tiled);
        scene.TileViewValid = tiled;
        TFrame a, b;
        const TMapLabelDrawing& expected = a.Run({copies}, scene);
        const TMapLabelDrawing& drawn = b.Run({picked}, scene);
        EXPECT_EQ(Texts(drawn), (QStringList{"Left", "Near", "Both"})) << "from the second anchor";
        ASSERT_EQ(Texts(drawn), Texts(expected));
        for (size_t i = 0; i < drawn.RasterTexts.size(); ++i) {
            EXPECT_EQ(drawn.RasterTexts[i].AX, expected.RasterTexts[i].AX);
            EXPECT_EQ(drawn.RasterTexts[i].MoveX, expected.RasterTexts[i].MoveX);
            EXPECT_EQ(drawn.RasterTexts[i].MoveY, expected.RasterTexts[i].MoveY);
        }
        if (tiled) {
            // The marks count the picked labels, not the array's.
            EXPECT_EQ(b.Tiles[0].Mark.size(), 5u);
            EXPECT_FALSE(LabelMarked(b.Tiles[0], 0));
            EXPECT_TRUE(LabelMarked(b.Tiles[0], 2));
        }
    }
}

// ---------------------------------------------------------------------------
// Area labels

TEST(MapLabelLayout, AreaLabelLinesStartAtTheLabelPoint)
{
    const QString file = WriteAreas(QStringLiteral("label-areas.geojson"), R"({"type": "FeatureCollection",
      "features": [
        {"type": "Feature", "properties": {"name": "Wide"},
         "geometry": {"type": "Polygon", "coordinates": [[[-10, -4], [10, -4], [10, 4], [-10, 4], [-10, -4]]]}},
        {"type": "Feature", "properties": {"name": "Narrow"},
         "geometry": {"type": "Polygon", "coordinates": [[[30, 0], [30.5, 0], [30.5, 1], [30, 1], [30, 0]]]}}
      ]})");
    TCountries areas;
    ASSERT_TRUE(areas.LoadFromGeoJSON(file));
    ASSERT_EQ(areas.Count(), 2);
    const TLabelScene scene = SceneAt({0, 10});
    TMapLabelLayer layer;
    layer.Areas = &areas;
    layer.MinWidth = 20;
    layer.Labels = {Label(mlkArea, QStringLiteral("Line 1\nLine 22\nL3"), {0}),
                    Label(mlkArea, QStringLiteral("Narrow"), {1}), Label(mlkArea, QStringLiteral("None"), {2, -1})};
    TFrame frame;
    const TMapLabelDrawing& d = frame.Run({layer}, scene);
    ASSERT_EQ(Texts(d), (QStringList{"Line 1", "Line 22", "L3"}));
    const TCountry& wide = areas.Items(0);
    const QPointF at = RasterAt(scene, wide.LabelLat, wide.LabelLon, 1.0012);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const TLabelRasterText& t = d.RasterTexts[size_t(n)];
        EXPECT_DOUBLE_EQ(t.PenX, at.x());
        EXPECT_DOUBLE_EQ(t.PenY, at.y() + 13 * n);
        EXPECT_DOUBLE_EQ(t.MoveX, 0);
        EXPECT_DOUBLE_EQ(t.MoveY, 13 * n);
    }
    // The box holds the widest line's advances (7 characters) from the point.
    EXPECT_FALSE(frame.Placer.FitsBox(MakeLabelBox(at.x() + 50, at.y() + 27, 1, 1, 1)));
    EXPECT_TRUE(frame.Placer.FitsBox(MakeLabelBox(at.x() + 59, at.y(), 1, 1, 1)));
    // Below MinWidth the narrow one shows only when zoomed in far enough:
    // half a degree is 25 pixels at zoom level 12.
    const TLabelScene near = SceneAt({0.5, 30.25}, 12);
    EXPECT_EQ(Texts(frame.Run({layer}, near)), (QStringList{"Narrow"}));
}

// ---------------------------------------------------------------------------
// Line labels

TEST(MapLabelLayout, LegsLabelEveryLongEnoughLineAtItsMiddle)
{
    const TLabelScene scene = SceneAt({0, 0});
    TMapLabelLayer layer;
    layer.Legs = true;
    layer.Place = lpNorth;
    layer.MinLength = 30;
    // Lines 0 and 2 are long enough; line 1 is 2 degrees (7 pixels); line 3
    // lies behind the globe.
    layer.Lines = {{10, -20}, {10, 20}, {0, 0}, {-10, 0}, {-10, 2}, {0, 0}, {-30, -20}, {-30, 20}, {0, 0},
                   {0, 170}, {5, 175}};
    layer.Labels = {Label(mlkLine, QStringLiteral("Leg"), {0, 1, 2, 3, 7})};
    TFrame frame;
    const TMapLabelDrawing& d = frame.Run({layer}, scene);
    ASSERT_EQ(Texts(d), (QStringList{"Leg", "Leg"}));
    const TLineLabelCache& cache = frame.Lines[0];
    for (int i = 0; i < 2; ++i) {
        const size_t line = size_t(i * 2);
        double mx = 0, my = 0;
        ProjectRasterPoint(scene.View, cache.MidX[line], cache.MidY[line], cache.MidZ[line], mx, my);
        const TLabelRasterText& t = d.RasterTexts[size_t(i)];
        EXPECT_NEAR(t.AX, cache.MidX[line], 1e-7);
        // Centred above the middle: ink 1..23, so the block is 22 wide.
        EXPECT_DOUBLE_EQ(t.PenX, std::floor(mx - 11 + 0.5) - 1);
        EXPECT_DOUBLE_EQ(t.PenY, std::nearbyint(my - 3));
        EXPECT_DOUBLE_EQ(t.MoveY, t.PenY - 0.25 - my);
    }
    EXPECT_TRUE(frame.Drawing.LineTexts.empty());
}

TEST(MapLabelLayout, CurvedLabelFollowsTheLongestVisiblePiece)
{
    const TLabelScene scene = SceneAt({0, 0});
    TMapLabelLayer layer;
    layer.Color = 0x00FF00;
    // Along the equator from 40 west over the front and round the back of
    // the globe, then a short piece in front again at the left edge.
    QList<TLatLon> lines;
    for (int lon = -40; lon <= 300; lon += 2)
        lines.append(TLatLon{0.5, double(lon)});
    layer.Lines = lines;
    layer.Labels = {Label(mlkLine, QStringLiteral("Equator"), {0, 5})};
    TFrame frame;
    const TMapLabelDrawing& d = frame.Run({layer}, scene);
    ASSERT_EQ(d.LineTexts.size(), 1u);
    const TLineText& t = d.LineTexts[0];
    EXPECT_EQ(t.Text, QByteArray("Equator"));
    EXPECT_EQ(t.Atlas, 3);
    EXPECT_EQ(t.Color, TColor(0x00FF00));
    ASSERT_EQ(t.Glyphs.size(), 7u);
    // On the near side, reading left to right, the glyphs 8 pixels apart and
    // above the line (offset 2 + descent 3 at 96 pixels per inch).
    double lineY = 0, x0 = 0;
    ProjectLabelPoint(scene.View, SphereX(0.5, 0), SphereY(0.5, 0), SphereZ(0.5, 0), x0, lineY);
    // The piece from 40 west (71 pixels) to the right edge, not the one at
    // the left edge from 88 west round to 60 west.
    for (size_t i = 0; i < t.Glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(t.Glyphs[i].X, 71);
        EXPECT_LT(t.Glyphs[i].X, 400 - 13);
        EXPECT_NEAR(t.Glyphs[i].Y, lineY - 5, 3);
        if (i > 0) {
            EXPECT_NEAR(t.Glyphs[i].X - t.Glyphs[i - 1].X, 8, 1.5);
        }
    }
    // The seven glyph boxes are in the placer.
    EXPECT_EQ(frame.Placer.Count(), 7);
    EXPECT_EQ(frame.Lines[0].Texts.size(), 1u);

    // Without an atlas, or when the text is longer than the line, nothing.
    layer.Labels = {Label(mlkLine, QStringLiteral("Equator"), {0})};
    frame.Fonts.HasAtlas = false;
    EXPECT_TRUE(frame.Run({layer}, scene).LineTexts.empty());
    frame.Fonts.HasAtlas = true;
    // 16 degrees are 56 pixels: too short for 56 pixels of text and 13 of
    // ascent and descent, long enough for two characters.
    layer.Lines = {{0, -8}, {0, 8}};
    EXPECT_TRUE(frame.Run({layer}, scene).LineTexts.empty());
    layer.Labels = {Label(mlkLine, QStringLiteral("Eq"), {0})};
    EXPECT_EQ(frame.Run({layer}, scene).LineTexts.size(), 1u);
    layer.MinLength = 60;
    EXPECT_TRUE(frame.Run({layer}, scene).LineTexts.empty());
}

TEST(MapLabelLayout, CurvedLabelsOfALayerDoNotCollide)
{
    const TLabelScene scene = SceneAt({0, 0});
    TMapLabelLayer layer;
    // 70 pixels: "One" in the middle leaves no room for "Two" on either side.
    layer.Lines = {{0, -10}, {0, 10}};
    layer.Labels = {Label(mlkLine, QStringLiteral("One"), {0}), Label(mlkLine, QStringLiteral("Two"), {0})};
    TFrame frame;
    ASSERT_EQ(frame.Run({layer}, scene).LineTexts.size(), 1u);
    EXPECT_EQ(frame.Drawing.LineTexts[0].Text, QByteArray("One"));
    // With Overlap both are placed, and both claim their space.
    layer.Overlap = true;
    EXPECT_EQ(frame.Run({layer}, scene).LineTexts.size(), 2u);
    EXPECT_EQ(frame.Placer.Count(), 6);
}

// ---------------------------------------------------------------------------
// Curved text drawing

TEST(MapLabelLayout, GlyphQuadsTurnAboutThePen)
{
    TFixedFonts fonts;
    const TGlyphAtlas& atlas = fonts.Atlas_;
    TGlyphQuad q;
    EXPECT_FALSE(GlyphQuadOf(atlas, 10, TLabelGlyph{0, 0, 0}, q));
    ASSERT_TRUE(GlyphQuadOf(atlas, 'A', TLabelGlyph{100, 50, 0}, q));
    // 'A' (65) is in row 2, column 1 of the fixed atlas: cell (14, 40) 10 x 17.
    EXPECT_DOUBLE_EQ(q.X[0], 100);
    EXPECT_DOUBLE_EQ(q.Y[0], 50 - 12);
    EXPECT_DOUBLE_EQ(q.X[2], 110);
    EXPECT_DOUBLE_EQ(q.Y[2], 50 + 5);
    EXPECT_DOUBLE_EQ(q.S[0], 14.0 / 512);
    EXPECT_DOUBLE_EQ(q.T[0], 40.0 / 256);
    EXPECT_DOUBLE_EQ(q.S[2], 24.0 / 512);
    EXPECT_DOUBLE_EQ(q.T[2], 57.0 / 256);
    // A quarter turn (y down): the glyph's top points to +x.
    ASSERT_TRUE(GlyphQuadOf(atlas, 'A', TLabelGlyph{100, 50, kPi / 2}, q));
    EXPECT_NEAR(q.X[0], 112, 1e-9);
    EXPECT_NEAR(q.Y[0], 50, 1e-9);
    EXPECT_NEAR(q.X[2], 95, 1e-9);
    EXPECT_NEAR(q.Y[2], 60, 1e-9);

    struct TCase
    {
        int Ppi, Pixels;
    };
    for (const TCase& c : {TCase{96, 2}, TCase{72, 2}, TCase{120, 3}, TCase{144, 3}, TCase{192, 4}})
        EXPECT_EQ(LineLabelOffsetPixels(c.Ppi), c.Pixels) << c.Ppi;
}
