// What the map control draws of its line and area layers, without OpenGL:
// widths, batches and joins of line tiles, ribbons, the parts of area layers
// that are drawn and when their lists are stale, outline edges and corners.
#include "globe/UMapLineLayers.h"

#include "globe/UCountryMesh.h"
#include "globe/UMapTiles.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

// Ring points in failure messages, in millionths of a degree.
static void PrintTo(const TCountryPoint& APoint, std::ostream* AStream)
{
    *AStream << "(" << APoint.Lat << ", " << APoint.Lon << ")";
}

namespace {

TMapLineLayer LineLayer(const QList<TLatLon>& APoints, float AWidth, const QList<float>& AWidths = {})
{
    TMapLineLayer layer;
    layer.Points = APoints;
    layer.Width = AWidth;
    layer.Widths = AWidths;
    return layer;
}

std::vector<int> LineOf(const TMapLineLayer& ALayer)
{
    return LineNumbersOf(std::span<const TLatLon>(ALayer.Points.constData(), size_t(ALayer.Points.size())));
}

std::span<const TLatLon> Span(const TMapLineLayer& ALayer)
{
    return std::span<const TLatLon>(ALayer.Points.constData(), size_t(ALayer.Points.size()));
}

// Every segment end of a layer, as one tile would hold them.
std::vector<int> AllSegments(const TMapLineLayer& ALayer)
{
    std::vector<std::vector<int>> lineTiles;
    const TMapTiles tiles = BuildLineTiles(Span(ALayer), 4096, lineTiles);
    return tiles.Items.empty() ? std::vector<int>{} : tiles.Items[0];
}

TCountryPoint Pt(double ALat, double ALon)
{
    return TCountryPoint{qint32(std::lround(ALat * 1e6)), qint32(std::lround(ALon * 1e6))};
}

} // namespace

TEST(LineLayerDrawing, LayerAndLineWidths)
{
    EXPECT_EQ(LayerReachWidth(LineLayer({}, 1.5f)), 1.5f);
    EXPECT_EQ(LayerReachWidth(LineLayer({}, 2, {1, 4, 3})), 4.0f);
    EXPECT_EQ(LayerReachWidth(LineLayer({}, 5, {1, 4})), 5.0f);

    // Lines 0, 1, 2; Widths names only the first two.
    const TMapLineLayer layer =
        LineLayer({{1, 1}, {1, 2}, {0, 0}, {2, 1}, {2, 2}, {0, 0}, {3, 1}, {3, 2}}, 1.5f, {4, 2});
    const std::vector<int> lineOf = LineOf(layer);
    EXPECT_EQ(SegmentLineWidth(layer, lineOf, 1), 4.0f);
    EXPECT_EQ(SegmentLineWidth(layer, lineOf, 4), 2.0f);
    EXPECT_EQ(SegmentLineWidth(layer, lineOf, 7), 1.5f); // no entry in Widths
    EXPECT_EQ(SegmentLineWidth(layer, {}, 1), 1.5f);     // no line numbers
    EXPECT_EQ(SegmentLineWidth(layer, lineOf, 99), 1.5f);
}

TEST(LineLayerDrawing, TileSegmentsBatchedByWidth)
{
    // Lines 0..3 of widths 2, 2, 5 and (no entry) the layer's 1.
    const TMapLineLayer layer = LineLayer(
        {{1, 1}, {1, 2}, {1, 3}, {0, 0}, {2, 1}, {2, 2}, {0, 0}, {3, 1}, {3, 2}, {0, 0}, {4, 1}, {4, 2}}, 1,
        {2, 2, 5});
    const std::vector<int> segments = AllSegments(layer);
    ASSERT_EQ(segments, std::vector<int>({1, 2, 5, 8, 11}));

    const std::vector<TLineBatch> batches = LineTileBatches(layer, LineOf(layer), segments);
    ASSERT_EQ(batches.size(), 3u); // lines 0 and 1 share their width: no switch between them
    EXPECT_EQ(batches[0].Width, 2.0f);
    EXPECT_EQ(batches[0].Segments, std::vector<int>({1, 2, 5}));
    EXPECT_EQ(batches[1].Width, 5.0f);
    EXPECT_EQ(batches[1].Segments, std::vector<int>({8}));
    EXPECT_EQ(batches[2].Width, 1.0f);
    EXPECT_EQ(batches[2].Segments, std::vector<int>({11}));
    for (const TLineBatch& batch : batches)
        EXPECT_TRUE(batch.SetWidth);

    // Without Widths: one batch that leaves the width set outside the list.
    const TMapLineLayer plain = LineLayer(layer.Points, 3);
    const std::vector<TLineBatch> one = LineTileBatches(plain, {}, segments);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FALSE(one[0].SetWidth);
    EXPECT_EQ(one[0].Segments, segments);

    // Two lines separated by (0, 0): no segment joins the last point of the
    // first to the first point of the second.
    for (int s : segments)
        EXPECT_FALSE(IsZeroLatLon(layer.Points[s - 1]) || IsZeroLatLon(layer.Points[s])) << s;
}

TEST(LineLayerDrawing, RoundJoinsAtCornersOfWideLines)
{
    // Line 0: point 1 bends by less than half a degree (no corner), point 2
    // turns at a right angle, points 3 and 4 repeat each other on a straight
    // stretch, point 5 turns back and point 6 ends the line. Line 1: a right
    // angle at point 9.
    const QList<TLatLon> points{
        {0, 1}, {0, 2}, {0.001, 3}, {1, 3}, {1, 3}, {2, 3}, {1, 3}, // line 0
        {0, 0},                                                     // separator
        {5, 5}, {5, 6}, {6, 6},                                     // line 1
    };
    struct TCase
    {
        float Width;
        QList<float> Widths;
        std::vector<int> Joins; // the corner points that get a join
        std::vector<float> Sizes;
    };
    const TCase cases[] = {
        {3, {}, {2, 5, 9}, {3}},  // every corner
        {2.9f, {}, {}, {}},       // not a wide line
        {1, {4, 2}, {2, 5}, {4}}, // only line 0 is wide
        {1, {2, 3}, {9}, {3}},    // only line 1
        {1, {4, 3}, {2, 5, 9}, {4, 3}},
    };
    for (const TCase& c : cases) {
        const TMapLineLayer layer = LineLayer(points, c.Width, c.Widths);
        const std::vector<int> lineOf = LineOf(layer);
        const std::vector<TJoinBatch> batches = LineTileJoins(Span(layer), layer, lineOf, AllSegments(layer));
        std::vector<int> joins;
        std::vector<float> sizes;
        for (const TJoinBatch& batch : batches) {
            EXPECT_EQ(batch.SetSize, !c.Widths.isEmpty());
            sizes.push_back(batch.Size);
            joins.insert(joins.end(), batch.Points.begin(), batch.Points.end());
        }
        EXPECT_EQ(joins, c.Joins) << c.Width << " " << c.Widths.size();
        EXPECT_EQ(sizes, c.Sizes) << c.Width << " " << c.Widths.size();
    }
}

TEST(LineLayerDrawing, RibbonsNeverNarrowerThanTheirPixelWidth)
{
    TMapLineLayer layer =
        LineLayer({{0, 0.5}, {0, 1}, {0, 0}, {1, 1}, {1, 2}, {0, 0}, {2, 1}, {2, 2}}, 2, {6});
    layer.GroundWidths = {10, 0.01f};
    const std::vector<int> lineOf = LineOf(layer);
    const double p = 1000; // pixels per radian
    // Line 0: 6 px = 0.006 rad against 10 km = 0.00157 rad: the pixels win.
    EXPECT_DOUBLE_EQ(RibbonHalfWidth(layer, lineOf, 1, p), 0.003);
    // Line 1: 2 px (the layer's Width) against a tiny ground width.
    EXPECT_DOUBLE_EQ(RibbonHalfWidth(layer, lineOf, 4, p), 0.001);
    // Line 2: no ground width.
    EXPECT_DOUBLE_EQ(RibbonHalfWidth(layer, lineOf, 7, p), 0.001);
    // Zoomed far in, the 10 km of line 0 are wider than its 6 pixels.
    EXPECT_DOUBLE_EQ(RibbonHalfWidth(layer, lineOf, 1, 100000), 10 / TileEarthRadiusKm / 2);
    EXPECT_DOUBLE_EQ(RibbonHalfWidth(layer, {}, 1, p), 0.001); // no line numbers: Width

    // The reach: the widest of Width, Widths and the ground widths in pixels.
    EXPECT_DOUBLE_EQ(GroundReachPixels(layer, p), 6);
    EXPECT_DOUBLE_EQ(GroundReachPixels(layer, 100000), 10 / TileEarthRadiusKm * 100000);
}

TEST(AreaLayerDrawing, WhichPartsAreDrawn)
{
    TCountries areas;
    TMapAreaLayer base;
    base.Areas = &areas;
    base.Filled = true;
    base.Outlined = true;
    base.OutlineWidth = 1;
    base.UserFills = {TCountryFill{0, 0xFF0000FF}};
    const TAreaPartDrawnFunc all = [](int, TAreaPart) { return true; };
    const TAreaPartDrawnFunc noFills = [](int, TAreaPart APart) { return APart != apFills; };

    struct TCase
    {
        const char* Name;
        std::function<void(TMapAreaLayer&)> Change;
        int Hidden;
        TAreaPartDrawnFunc Drawn;
        bool Fill, Outline, User;
    };
    const TCase cases[] = {
        {"all", [](TMapAreaLayer&) {}, -1, all, true, true, true},
        {"hidden", [](TMapAreaLayer&) {}, 2, all, false, false, false},
        {"other hidden", [](TMapAreaLayer&) {}, 1, all, true, true, true},
        {"no callback", [](TMapAreaLayer&) {}, -1, nullptr, false, false, false},
        {"no areas", [](TMapAreaLayer& L) { L.Areas = nullptr; }, -1, all, false, false, false},
        {"fills switched off", [](TMapAreaLayer&) {}, -1, noFills, false, true, false},
        {"not filled", [](TMapAreaLayer& L) { L.Filled = false; }, -1, all, false, true, true},
        {"not outlined", [](TMapAreaLayer& L) { L.Outlined = false; }, -1, all, true, false, true},
        {"outline width 0", [](TMapAreaLayer& L) { L.OutlineWidth = 0; }, -1, all, true, false, true},
        {"no user fills", [](TMapAreaLayer& L) { L.UserFills.clear(); }, -1, all, true, true, false},
    };
    for (const TCase& c : cases) {
        TMapAreaLayer layer = base;
        c.Change(layer);
        EXPECT_EQ(AreaFillDrawn(layer, 2, c.Hidden, c.Drawn), c.Fill) << c.Name;
        EXPECT_EQ(AreaOutlineDrawn(layer, 2, c.Hidden, c.Drawn), c.Outline) << c.Name;
        EXPECT_EQ(UserFillsDrawn(layer, 2, c.Hidden, c.Drawn), c.User) << c.Name;
    }
    // The callback is asked with the layer and the part.
    int askedLayer = -1;
    const TAreaPartDrawnFunc record = [&](int ALayer, TAreaPart APart) {
        askedLayer = ALayer;
        return APart == apOutlines;
    };
    EXPECT_TRUE(AreaOutlineDrawn(base, 5, -1, record));
    EXPECT_EQ(askedLayer, 5);
}

TEST(AreaLayerDrawing, WhenListsAreStale)
{
    TMapAreaLayer layer;
    layer.Serial = 7;
    layer.FillColors = {1, 2, 3};
    layer.OutlineWidth = 3;
    const QList<TColor> sameColors{1, 2, 3}; // another array with equal colours
    EXPECT_FALSE(AreaFillStale(5, 7, sameColors, layer));
    EXPECT_TRUE(AreaFillStale(0, 7, sameColors, layer));
    EXPECT_TRUE(AreaFillStale(5, 6, sameColors, layer));
    EXPECT_TRUE(AreaFillStale(5, 7, {1, 2, 4}, layer));
    EXPECT_TRUE(AreaFillStale(5, 7, {1, 2}, layer));
    EXPECT_TRUE(SameColors({}, {}));
    EXPECT_FALSE(SameColors({1}, {}));

    EXPECT_FALSE(AreaOutlineStale(5, 7, true, layer));
    EXPECT_TRUE(AreaOutlineStale(5, 7, false, layer)); // 3 pixels want joins
    EXPECT_TRUE(AreaOutlineStale(0, 7, true, layer));
    EXPECT_TRUE(AreaOutlineStale(5, 8, true, layer));
    layer.OutlineWidth = 2.9f;
    EXPECT_FALSE(AreaOutlineStale(5, 7, false, layer));
    EXPECT_TRUE(AreaOutlineStale(5, 7, true, layer));
    // The fill colour and the opacity do not make a list stale.
    layer.FillColor = 0xFF00FF00;
    layer.FillOpacity = 0.8f;
    EXPECT_FALSE(AreaFillStale(5, 7, sameColors, layer));
}

TEST(AreaLayerDrawing, ColoursOfTheAreasInTheFillList)
{
    TMapAreaLayer layer;
    layer.FillColor = 0xFF112233;
    layer.FillColors = {0xFF0000FF, NoFillColor, 0xFF00FF00};
    bool custom = false;
    TColor color = 0;
    EXPECT_TRUE(AreaListColor(layer, 0, 3, custom, color));
    EXPECT_TRUE(custom);
    EXPECT_EQ(color, 0xFF0000FFu);
    EXPECT_FALSE(AreaListColor(layer, 1, 3, custom, color)); // not filled; its neighbours are
    EXPECT_TRUE(AreaListColor(layer, 2, 3, custom, color));
    EXPECT_EQ(color, 0xFF00FF00u);
    // One entry short of the areas: ignored, every area in the layer's colour.
    for (int a = 0; a < 4; ++a) {
        EXPECT_TRUE(AreaListColor(layer, a, 4, custom, color)) << a;
        EXPECT_FALSE(custom);
        EXPECT_EQ(color, 0xFF112233u);
    }
}

TEST(AreaLayerDrawing, OutlineEdgesAndCorners)
{
    // A square ring with a repeated point and its first point repeated at the end.
    const TCountryRing ring{Pt(0, 0), Pt(0, 2), Pt(0, 2), Pt(1, 2), Pt(2, 2), Pt(2, 0), Pt(0, 0)};
    std::vector<std::pair<TCountryPoint, TCountryPoint>> edges;
    ForEachRingEdge(ring, [&](const TCountryPoint& P, const TCountryPoint& Q) { edges.emplace_back(P, Q); });
    // Seven points give seven edges; the two between equal points are left out.
    ASSERT_EQ(edges.size(), 5u);
    EXPECT_EQ(edges.front().first, Pt(0, 0));
    EXPECT_EQ(edges.front().second, Pt(0, 2));
    EXPECT_EQ(edges.back().first, Pt(2, 0));
    EXPECT_EQ(edges.back().second, Pt(0, 0));
    // Without the repeated end the ring closes from its last point to its first.
    std::vector<std::pair<TCountryPoint, TCountryPoint>> open;
    ForEachRingEdge(TCountryRing{Pt(0, 0), Pt(0, 1), Pt(1, 1)},
                    [&](const TCountryPoint& P, const TCountryPoint& Q) { open.emplace_back(P, Q); });
    ASSERT_EQ(open.size(), 3u);
    EXPECT_EQ(open.back().first, Pt(1, 1));
    EXPECT_EQ(open.back().second, Pt(0, 0));

    // The corners: the square's four; the point halfway along a side is none.
    EXPECT_EQ(RingJoinPoints(ring), std::vector<TCountryPoint>({Pt(0, 0), Pt(0, 2), Pt(2, 2), Pt(2, 0)}));
    EXPECT_TRUE(RingJoinPoints({}).empty());
    EXPECT_TRUE(RingJoinPoints({Pt(1, 1)}).empty());
    EXPECT_TRUE(RingJoinPoints({Pt(1, 1), Pt(1, 1), Pt(1, 1)}).empty());
    // Two points: each turns back to the other.
    EXPECT_EQ(RingJoinPoints({Pt(1, 1), Pt(1, 2)}).size(), 2u);
    // Across the antimeridian the longitude steps are folded: no corner at 180.
    EXPECT_EQ(RingJoinPoints({Pt(0, 179), Pt(0, 180), Pt(0, -179), Pt(1, -179), Pt(1, 179)}),
              std::vector<TCountryPoint>({Pt(0, 179), Pt(0, -179), Pt(1, -179), Pt(1, 179)}));
}

TEST(AreaLayerDrawing, UserFillsInRange)
{
    EXPECT_TRUE(UserFillInRange(TCountryFill{0, 0}, 3));
    EXPECT_TRUE(UserFillInRange(TCountryFill{2, 0}, 3));
    EXPECT_FALSE(UserFillInRange(TCountryFill{3, 0}, 3));
    EXPECT_FALSE(UserFillInRange(TCountryFill{-1, 0}, 3));
    EXPECT_FALSE(UserFillInRange(TCountryFill{0, 0}, 0));
}

// The outline tile of a point: longitudes taken round the globe (the 180th
// meridian in the first column, as -180), the poles in the first and last
// rows, so that the two ends of a line across the date line or over a pole
// fall into tiles that exist and lie side by side.
TEST(AreaLayerDrawing, OutlineTilesRoundTheDateLineAndThePoles)
{
    const auto tile = [](double ALat, double ALon) {
        return AreaOutlineTile(TCountryPoint{qint32(std::lround(ALat * 1e6)), qint32(std::lround(ALon * 1e6))});
    };
    const int last = AreaOutlineTileColumns - 1;
    const int lastRow = AreaOutlineTileCount / AreaOutlineTileColumns - 1;
    struct TCase
    {
        double Lat, Lon;
        int Row, Column;
    };
    const TCase cases[] = {
        {0, -180, 6, 0},          {0, 180, 6, 0},         {0, 179.999, 6, last}, {0, -179.999, 6, 0},
        {0, 181, 6, 0},           {0, -181, 6, last},     {0, 539, 6, last},     {90, 0, lastRow, 12},
        {-90, 0, 0, 12},          {89.9, 179.9, lastRow, last},                  {-89.9, -180, 0, 0},
        {0, 0, 6, 12},            {-0.000001, -0.000001, 5, 11},                 {14.999999, 15, 6, 13},
    };
    for (const TCase& c : cases) {
        const int t = tile(c.Lat, c.Lon);
        ASSERT_GE(t, 0);
        ASSERT_LT(t, AreaOutlineTileCount);
        EXPECT_EQ(t, c.Row * AreaOutlineTileColumns + c.Column) << c.Lat << "," << c.Lon;
        EXPECT_EQ(AreaOutlineTileOf(MakeLatLon(c.Lat, c.Lon)), t) << c.Lat << "," << c.Lon;
    }
    EXPECT_EQ(AreaOutlineTileOf(MakeLatLon(NAN, 10)), 0);
}

namespace {

// The segments of all tiles, in the order of their points.
std::vector<TVectorSegment> AllTileSegments(const std::vector<std::vector<TVectorSegment>>& ATiles)
{
    std::vector<TVectorSegment> all;
    for (const std::vector<TVectorSegment>& tile : ATiles)
        all.insert(all.end(), tile.begin(), tile.end());
    std::sort(all.begin(), all.end());
    return all;
}

} // namespace

// At the full detail the tiles hold exactly the segments that the whole list
// draws, each once, in the tile of its first point: across the date line,
// over the poles, with separators at the ends, doubled, and lines of one
// point.
TEST(VectorListDrawing, TilesAtFullDetailHoldTheWholeList)
{
    const std::vector<TLatLon> nodes{
        {0, 0},      {10, 179.5}, {10, -179.5}, {11, -179},   {0, 0},  {0, 0},      {89.5, 0},  {89.9, 90},
        {89.5, 180}, {0, 0},      {-45, 20},    {0, 0},       {-89.9, -10}, {-89.9, 170}, {0, 0}, {30, 14.9999},
        {30, 15},    {30, 15},    {30, 16},     {0, 0}};
    const std::vector<std::vector<TVectorSegment>> tiles = VectorListTileSegments(nodes, 0);
    ASSERT_EQ(tiles.size(), size_t(AreaOutlineTileCount));
    std::vector<TVectorSegment> whole;
    for (int i = 1; i < int(nodes.size()); ++i)
        if (!IsZeroLatLon(nodes[size_t(i - 1)]) && !IsZeroLatLon(nodes[size_t(i)]))
            whole.emplace_back(i - 1, i);
    EXPECT_EQ(AllTileSegments(tiles), whole);
    for (size_t t = 0; t < tiles.size(); ++t)
        for (const auto& [from, to] : tiles[t])
            EXPECT_EQ(AreaOutlineTileOf(nodes[size_t(from)]), int(t)) << from << "-" << to;
    // The two ends of the date line's segment lie in the last and the first
    // column.
    EXPECT_EQ(AreaOutlineTileOf(nodes[1]) % AreaOutlineTileColumns, AreaOutlineTileColumns - 1);
    EXPECT_EQ(AreaOutlineTileOf(nodes[2]) % AreaOutlineTileColumns, 0);
    EXPECT_TRUE(AllTileSegments(VectorListTileSegments(std::vector<TLatLon>{{0, 0}, {0, 0}}, 0)).empty());
}

// At a coarse level each line is simplified on its own: its ends stay, the
// segments join kept points of the same line in order, and none bridges a
// separator.
TEST(VectorListDrawing, CoarseLevelSimplifiesEachLine)
{
    std::vector<TLatLon> nodes;
    for (int line = 0; line < 3; ++line) {
        for (int k = 0; k <= 200; ++k) // 20 degrees of a 0.001-degree zigzag
            nodes.push_back(MakeLatLon(5 + 10 * line + (k % 2) * 0.001, -10 + k * 0.1));
        nodes.push_back(MakeLatLon(0, 0));
    }
    const double tolerance = AreaDetailTolerance(0);
    ASSERT_GT(tolerance, 0.001);
    const std::vector<TVectorSegment> coarse = AllTileSegments(VectorListTileSegments(nodes, tolerance));
    // One straight segment per line, from its first point to its last.
    const std::vector<TVectorSegment> expected{{0, 200}, {202, 402}, {404, 604}};
    EXPECT_EQ(coarse, expected);
    EXPECT_EQ(AllTileSegments(VectorListTileSegments(nodes, AreaDetailTolerance(AreaDetailLevels - 1))).size(),
              size_t(3 * 200));
}
