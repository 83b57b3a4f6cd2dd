// What the map control draws of a circle layer: sizes, segment counts, the
// unit shapes and their placing matrix, the exact ground figures, and the
// decisions per layer and tile.
#include "globe/UMapSymbolShapes.h"

#include <QSet>
#include <gtest/gtest.h>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

TMapSymbol Symbol(double ARadiusPx, double ARadiusKm = 0, TCircleSymbol AShape = csyCircle, double ALat = 0,
                  double ALon = 0)
{
    TMapSymbol s;
    s.Lat = ALat;
    s.Lon = ALon;
    s.RadiusPx = ARadiusPx;
    s.RadiusKm = ARadiusKm;
    s.Symbol = AShape;
    return s;
}

double Length(const TVec3& V)
{
    return std::sqrt(V.X * V.X + V.Y * V.Y + V.Z * V.Z);
}

double Distance(const TVec3& A, const TVec3& B)
{
    return Length(TVec3{A.X - B.X, A.Y - B.Y, A.Z - B.Z});
}

// The angle between a point and the unit vector of a position.
double AngleFrom(const TVec3& V, double ALat, double ALon)
{
    return VectorAngle(V, LatLonToVec3(MakeLatLon(ALat, ALon)));
}

// M * (x, y, z, 1) with M in column order.
TVec3 Apply(const std::array<double, 16>& M, double X, double Y, double Z)
{
    return TVec3{M[0] * X + M[4] * Y + M[8] * Z + M[12], M[1] * X + M[5] * Y + M[9] * Z + M[13],
                 M[2] * X + M[6] * Y + M[10] * Z + M[14]};
}

int CountKind(const TShapeGeometry& AGeometry, TShapePrimitiveKind AKind)
{
    int n = 0;
    for (const TShapePrimitive& p : AGeometry)
        n += p.Kind == AKind;
    return n;
}

const TShapePrimitive* FirstOf(const TShapeGeometry& AGeometry, TShapePrimitiveKind AKind, TShapePaint APaint)
{
    for (const TShapePrimitive& p : AGeometry)
        if (p.Kind == AKind && p.Paint == APaint)
            return &p;
    return nullptr;
}

TEST(SymbolShapes, AngularRadiusAndSegments)
{
    const double p = 1000;
    // Screen-sized: pixels over pixels per radian.
    EXPECT_DOUBLE_EQ(SymbolAngularRadius(Symbol(8), p), 0.008);
    // Ground-sized: kilometres over the earth radius...
    EXPECT_NEAR(SymbolAngularRadius(Symbol(0, 637.10088), p), 0.1, 1e-12);
    // ... but never under 3 pixels, or MinRadiusPx when larger.
    EXPECT_DOUBLE_EQ(SymbolAngularRadius(Symbol(0, 0.01), p), 0.003);
    TMapSymbol least = Symbol(0, 0.01);
    least.MinRadiusPx = 5;
    EXPECT_DOUBLE_EQ(SymbolAngularRadius(least, p), 0.005);
    least.MinRadiusPx = 1;
    EXPECT_DOUBLE_EQ(SymbolAngularRadius(least, p), 0.003);

    struct Case
    {
        double R;
        int N;
    };
    for (const Case c : {Case{0, 24}, Case{1, 24}, Case{30, 24}, Case{31, 25}, Case{100, 79}, Case{306, 240},
                         Case{1000, 240}, Case{std::nan(""), 24}})
        EXPECT_EQ(ShapeSegments(c.R), c.N) << c.R;

    // Ground rings: one segment per 8 pixels of the circumference, at least
    // one per 1.5 degrees of it.
    EXPECT_EQ(GroundSegments(0.001, 1000), 24);
    EXPECT_EQ(GroundSegments(0.05, 1000), 40); // 314 pixels
    EXPECT_EQ(GroundSegments(Pi / 4, 10), 170); // 2 pi sin 45 degrees / 1.5 degrees
    EXPECT_EQ(GroundSegments(Pi, 10000), 240);
}

TEST(SymbolShapes, SymbolChoice)
{
    // 1..19 draws every symbol as shape choice - 1; 20 (or 0) leaves each its own.
    EXPECT_EQ(SymbolChoiceInForce(12), 12);
    EXPECT_EQ(SymbolChoiceInForce(20), 0);
    EXPECT_EQ(SymbolChoiceInForce(0), 0);
    EXPECT_EQ(SymbolChoiceInForce(-3), 0);
    const TMapSymbol star = Symbol(5, 0, csyStar);
    EXPECT_EQ(DrawnShapeOf(star, SymbolChoiceInForce(12)), csyAirport);
    EXPECT_EQ(DrawnShapeOf(star, SymbolChoiceInForce(20)), csyStar);
    EXPECT_EQ(DrawnShapeOf(star, SymbolChoiceInForce(1)), csyCircle);
}

TEST(SymbolShapes, OutlineRingsAndReach)
{
    // A square of 4 corners wanting 24 segments: 6 pieces an edge, the
    // first point repeated at the end.
    const TOutlineRing square = SymbolOutlineRing(csySquare, 0, 24);
    ASSERT_EQ(square.Dirs.size(), 25u);
    EXPECT_EQ(square.Count(), 24);
    EXPECT_DOUBLE_EQ(square.Dirs.front().X, square.Dirs.back().X);
    EXPECT_NEAR(square.Reach, 1.2533, 1e-4);
    EXPECT_NEAR(square.Point(0).X, 0.8862, 1e-4);
    EXPECT_NEAR(square.Point(0).Y, 0.8862, 1e-4);
    // The middle of the first edge (to the corner at 135 degrees) lies at half the side.
    EXPECT_NEAR(square.Radii[3], 0.8862, 1e-4);
    EXPECT_NEAR(square.Point(3).X, 0, 1e-9);
    // More than 240 wanted counts as 240.
    EXPECT_EQ(SymbolOutlineRing(csySquare, 0, 1000).Count(), 240);
    EXPECT_EQ(SymbolOutlineRing(csyTacan, 0, 24).Count(), 24); // 12 points, 2 pieces
    EXPECT_EQ(SymbolOutlineRing(csyTacan, 0, 5).Count(), 12);  // at least one piece
    // The ILS feather starts at the centre: direction (0, 0) and radius 0.
    const TOutlineRing ils = SymbolOutlineRing(csyIls, 0, 24);
    EXPECT_EQ(ils.Radii[0], 0);
    EXPECT_EQ(ils.Dirs[0].X, 0);
    EXPECT_EQ(ils.Dirs[0].Y, 0);
    EXPECT_NEAR(ils.Reach, std::hypot(0.35, 4), 1e-9);
    // Round shapes are circles, none is nothing.
    EXPECT_TRUE(SymbolOutlineRing(csyCircle, 0, 24).Dirs.empty());
    EXPECT_TRUE(SymbolOutlineRing(csyNone, 0, 24).Dirs.empty());

    EXPECT_EQ(SymbolReach(csyCircle), 1);
    EXPECT_EQ(SymbolReach(csyNone), 1);
    EXPECT_NEAR(SymbolReach(csyAirport), 1, 1e-12);
    EXPECT_NEAR(SymbolReach(csySquare), 1.2533, 1e-4);
    EXPECT_NEAR(SymbolReach(csyStar), 1.5413, 1e-4);
    EXPECT_NEAR(SymbolReach(csyIls), 4.0153, 1e-4);
    EXPECT_NEAR(SymbolReach(csyDme), std::hypot(0.8, 0.8), 1e-9);

    for (TCircleSymbol round : {csyCircle, csyAirport, csyVor, csyVorDme, csyNdb})
        EXPECT_TRUE(IsRoundSymbol(round)) << round;
    for (TCircleSymbol other : {csySquare, csyStar, csyFix, csyDme, csyTacan, csyMarker, csyIls, csyThreshold})
        EXPECT_FALSE(IsRoundSymbol(other)) << other;
}

TEST(SymbolShapes, CornersAndJoins)
{
    // The square's ring has corners only where the edges meet.
    const TOutlineRing ring = SymbolOutlineRing(csySquare, 0, 24);
    std::vector<TPlanePoint> plane;
    for (int i = 0; i < ring.Count(); ++i)
        plane.push_back(ring.Point(i));
    for (int i = 0; i < ring.Count(); ++i)
        EXPECT_EQ(IsOutlineCorner(plane, i), i % 6 == 0) << i;

    // Joins from 3 pixels of width: every corner of a shape that is not
    // round, every stride-th point of a round one.
    EXPECT_EQ(ShapeJoinStep(csySquare, 10, 24, 2.9), 0);
    EXPECT_EQ(ShapeJoinStep(csyCircle, 10, 24, 2), 0);
    EXPECT_EQ(ShapeJoinStep(csySquare, 10, 24, 3), 1);
    EXPECT_EQ(ShapeJoinStep(csyCircle, 10, 24, 4), 1);   // pieces of 2.6 pixels
    EXPECT_EQ(ShapeJoinStep(csyVor, 1, 24, 10), 15);     // q = 7.1
    EXPECT_EQ(ShapeJoinStep(csyCircle, 2, 24, 3), 3);    // q = 1.96
}

TEST(SymbolShapes, ShapeKeysAreDistinct)
{
    EXPECT_EQ(SymbolShapeKey(csyCircle, 24, false, 0), 24);
    EXPECT_EQ(SymbolShapeKey(csySquare, 30, true, 0), 30 + 1024 + 2048);
    EXPECT_EQ(SymbolShapeKey(csySquare, 30, true, 3), 30 + 1024 + 2048 + 3 * 0x100000);
    EXPECT_EQ(SymbolShapeKey(csySquare, 30, false, 3), 30 + 2048); // fills have no joins
    EXPECT_EQ(SymbolFigureKey(csyVor, false), -13);
    EXPECT_EQ(SymbolFigureKey(csyVor, true), -(12 + 1024) - 1);
    QSet<int> keys;
    for (int s = 0; s < CircleSymbolCount; ++s)
        for (int n : {24, 100, 240})
            for (bool outline : {false, true})
                for (int step : {0, 1, 7, 15}) {
                    if (!outline && step > 0)
                        continue;
                    keys.insert(SymbolShapeKey(TCircleSymbol(s), n, outline, step));
                }
    for (int s = 0; s < CircleSymbolCount; ++s)
        for (bool joins : {false, true})
            keys.insert(SymbolFigureKey(TCircleSymbol(s), joins));
    EXPECT_EQ(keys.size(), CircleSymbolCount * 3 * 5 + CircleSymbolCount * 2);
}

TEST(SymbolShapes, UnitShapes)
{
    // A filled circle: a fan from the centre over 24 points, closed; z holds x^2 + y^2.
    const TShapeGeometry circle = SymbolShapeGeometry(csyCircle, 24, false, 0);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0].Kind, spkTriangleFan);
    ASSERT_EQ(circle[0].Vertices.size(), 26u);
    EXPECT_EQ(circle[0].Vertices[0].Z, 0);
    for (size_t i = 1; i < circle[0].Vertices.size(); ++i) {
        const TVec3& v = circle[0].Vertices[i];
        EXPECT_NEAR(v.Z, v.X * v.X + v.Y * v.Y, 1e-12);
        EXPECT_NEAR(v.Z, 1, 1e-12);
    }

    // An NDB is filled as a ring between half and full radius.
    const TShapeGeometry ndb = SymbolShapeGeometry(csyNdb, 24, false, 0);
    ASSERT_EQ(ndb.size(), 1u);
    EXPECT_EQ(ndb[0].Kind, spkTriangleStrip);
    ASSERT_EQ(ndb[0].Vertices.size(), 50u);
    EXPECT_NEAR(std::hypot(ndb[0].Vertices[0].X, ndb[0].Vertices[0].Y), 0.5, 1e-12);
    EXPECT_NEAR(ndb[0].Vertices[0].Z, 0.25, 1e-12);
    EXPECT_NEAR(std::hypot(ndb[0].Vertices[1].X, ndb[0].Vertices[1].Y), 1, 1e-12);

    // A VOR's outline: the circle, then its 24 compass ticks as lines.
    const TShapeGeometry vor = SymbolShapeGeometry(csyVor, 40, true, 0);
    ASSERT_EQ(vor.size(), 2u);
    EXPECT_EQ(vor[0].Kind, spkLineLoop);
    EXPECT_EQ(vor[0].Vertices.size(), 40u);
    EXPECT_EQ(vor[1].Kind, spkLines);
    EXPECT_EQ(vor[1].Vertices.size(), 48u);

    // Joins: a square's four corners; every third point of a circle.
    const TShapeGeometry square = SymbolShapeGeometry(csySquare, 24, true, 1);
    const TShapePrimitive* squareJoins = FirstOf(square, spkPoints, spnOutline);
    ASSERT_NE(squareJoins, nullptr);
    EXPECT_EQ(squareJoins->Vertices.size(), 4u);
    const TShapeGeometry circle3 = SymbolShapeGeometry(csyCircle, 24, true, 3);
    const TShapePrimitive* circleJoins = FirstOf(circle3, spkPoints, spnOutline);
    ASSERT_NE(circleJoins, nullptr);
    EXPECT_EQ(circleJoins->Vertices.size(), 8u);
    EXPECT_EQ(CountKind(SymbolShapeGeometry(csySquare, 24, true, 0), spkPoints), 0);

    // None has no shape; the centre figures belong to the VORs.
    EXPECT_TRUE(SymbolShapeGeometry(csyNone, 24, false, 0).empty());
    EXPECT_TRUE(SymbolFigureGeometry(csyCircle, true).empty());
    const TShapeGeometry hexagon = SymbolFigureGeometry(csyVor, false);
    ASSERT_EQ(hexagon.size(), 1u);
    EXPECT_EQ(hexagon[0].Vertices.size(), 6u);
    const TShapeGeometry rectangle = SymbolFigureGeometry(csyVorDme, true);
    ASSERT_EQ(rectangle.size(), 2u);
    EXPECT_EQ(rectangle[1].Kind, spkPoints);
    EXPECT_EQ(rectangle[1].Vertices.size(), 4u);
}

TEST(SymbolShapes, PlacingMatrixLandsOnTheSphere)
{
    // Behind the scale (1/p, 1/p, 1/p^2), a unit point (x, y, x^2 + y^2)
    // lands at angular distance r/p (x, y) from the symbol, on the sphere of
    // radius 1.001 to second order.
    const double p = 500, r = 10;
    const double lat = 40, lon = -70;
    const std::array<double, 16> m = ScreenSymbolMatrix(lat, lon, 0, false, r);
    const auto land = [&](double x, double y) { return Apply(m, x / p, y / p, (x * x + y * y) / (p * p)); };
    const TVec3 centre = land(0, 0);
    EXPECT_NEAR(Length(centre), 1.001, 1e-12);
    EXPECT_NEAR(AngleFrom(centre, lat, lon), 0, 1e-12);
    for (double a = 0; a < 360; a += 45) {
        const TVec3 v = land(std::cos(a * kDegToRad), std::sin(a * kDegToRad));
        EXPECT_NEAR(AngleFrom(v, lat, lon), r / p, 1e-5) << a;
        EXPECT_NEAR(Length(v), 1.001, 1e-6) << a;
    }
    // y points north, x east.
    const TVec3 north = land(0, 1), east = land(1, 0);
    EXPECT_GT(north.Y, centre.Y);
    TVec3 e, n, u;
    SymbolFrame(lat, lon, 0, e, n, u);
    EXPECT_GT(Vec3Dot(TVec3{east.X - centre.X, east.Y - centre.Y, east.Z - centre.Z}, e), 0);

    // Turned by 90 degrees the shape's north points east.
    const std::array<double, 16> turned = ScreenSymbolMatrix(lat, lon, 90, true, r);
    const TVec3 tip = Apply(turned, 0, 1 / p, 1 / (p * p));
    const TVec3 d{tip.X - centre.X, tip.Y - centre.Y, tip.Z - centre.Z};
    EXPECT_NEAR(Vec3Dot(d, e) / Length(d), 1, 1e-4); // the rest is the drop of the sphere
    // Without the turn (a circle) the angle does nothing.
    EXPECT_EQ(ScreenSymbolMatrix(lat, lon, 90, false, r), m);
}

TEST(SymbolShapes, GroundFigures)
{
    const double p = 400;
    // A circle of 8.7 degrees (967 km), cut into 6 rings of at most 1.5 degrees.
    const TMapSymbol big = Symbol(0, 8.7 * kDegToRad * TileEarthRadiusKm, csyCircle, 10, 20);
    const double h = SymbolAngularRadius(big, p);
    ASSERT_NEAR(h, 8.7 * kDegToRad, 1e-12);
    const TShapeGeometry filled = GroundSymbolGeometry(big, csyCircle, p, true, true, 1);
    EXPECT_EQ(CountKind(filled, spkTriangleFan), 1);
    EXPECT_EQ(CountKind(filled, spkTriangleStrip), 5);
    EXPECT_EQ(CountKind(filled, spkLineLoop), 1);
    EXPECT_EQ(CountKind(filled, spkPoints), 0); // outline below 3 pixels
    const int n = GroundSegments(h, p);
    const TShapePrimitive* loop = FirstOf(filled, spkLineLoop, spnOutline);
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(int(loop->Vertices.size()), n);
    for (const TVec3& v : loop->Vertices) {
        EXPECT_NEAR(Length(v), 1.001, 1e-12);
        EXPECT_NEAR(AngleFrom(v, 10, 20), h, 1e-12);
    }
    // The first fan reaches a sixth of the radius.
    const TShapePrimitive* fan = FirstOf(filled, spkTriangleFan, spnFill);
    ASSERT_NE(fan, nullptr);
    EXPECT_NEAR(AngleFrom(fan->Vertices[0], 10, 20), 0, 1e-12);
    EXPECT_NEAR(AngleFrom(fan->Vertices[1], 10, 20), h / 6, 1e-12);

    // Outlines only: just the outer ring, no fills; wide outlines join.
    const TShapeGeometry outlined = GroundSymbolGeometry(big, csyCircle, p, false, true, 4);
    EXPECT_EQ(CountKind(outlined, spkTriangleFan) + CountKind(outlined, spkTriangleStrip), 0);
    EXPECT_EQ(CountKind(outlined, spkPoints), 1);
    // Neither part, or none: nothing.
    EXPECT_TRUE(GroundSymbolGeometry(big, csyCircle, p, false, false, 1).empty());
    EXPECT_TRUE(GroundSymbolGeometry(big, csyNone, p, true, true, 1).empty());

    // An NDB: the ring between h/2 and h, then the opaque centre dot of 2 pixels.
    const TShapeGeometry ndb = GroundSymbolGeometry(Symbol(0, 100, csyNdb), csyNdb, p, true, false, 1);
    ASSERT_EQ(ndb.size(), 2u);
    EXPECT_EQ(ndb[0].Kind, spkTriangleStrip);
    EXPECT_EQ(ndb[1].Kind, spkTriangleFan);
    EXPECT_EQ(ndb[1].Paint, spnDot);
    EXPECT_NEAR(AngleFrom(ndb[1].Vertices[1], 0, 0), 2 / p, 1e-12);

    // A small ground symbol still gets 3 pixels.
    const TShapeGeometry tiny = GroundSymbolGeometry(Symbol(0, 0.001), csyCircle, p, false, true, 1);
    ASSERT_FALSE(tiny.empty());
    EXPECT_NEAR(AngleFrom(tiny[0].Vertices[0], 0, 0), 3 / p, 1e-12);

    // A ground shape is turned by its angle: the square's corner that
    // stood north-east stands east when turned by 45 degrees clockwise.
    TMapSymbol square = Symbol(0, 500, csySquare);
    square.Angle = 45;
    const TShapeGeometry turned = GroundSymbolGeometry(square, csySquare, p, false, true, 1);
    const TVec3 corner = turned[0].Vertices[0];
    EXPECT_NEAR(corner.Y, 0, 1e-9);
    EXPECT_GT(corner.X, 0);

    // A VOR of 20 pixels and more gets its ticks and its centre figure.
    const TShapeGeometry vor = GroundSymbolGeometry(Symbol(0, 20 / p * TileEarthRadiusKm, csyVor), csyVor,
                                                    p, false, true, 3);
    EXPECT_EQ(CountKind(vor, spkLines), 1);
    EXPECT_EQ(CountKind(vor, spkLineLoop), 2);
    EXPECT_EQ(CountKind(vor, spkPoints), 2);
    const TShapeGeometry smallVor = GroundSymbolGeometry(Symbol(0, 10 / p * TileEarthRadiusKm, csyVor), csyVor, p,
                                                         false, true, 1);
    EXPECT_EQ(CountKind(smallVor, spkLineLoop), 1);
}

TEST(SymbolShapes, LookAndParts)
{
    TMapCircleLayer layer;
    layer.Symbols = {Symbol(5), Symbol(6)};
    layer.Overlays = {Symbol(7)};
    layer.FillColor = 0xFF0000FF;
    layer.OutlineColor = 0xFF00FF00;
    layer.FillOpacity = 0.5f;
    layer.SymbolChoice = 12;
    layer.Style.OutlineWidth = 4;
    layer.FillColors = {1, 2};
    const TSymbolLook look = MakeSymbolLook(layer, false);
    EXPECT_EQ(look.Choice, 12);
    EXPECT_EQ(look.FillColors, (QList<TColor>{1, 2}));
    EXPECT_EQ(look.JoinWidth, 4);
    EXPECT_TRUE(look.OutlineOn);
    EXPECT_EQ(look.FillAlpha, 0.5f);
    // Overlays take neither the choice nor the per-symbol colours.
    const TSymbolLook overlay = MakeSymbolLook(layer, true);
    EXPECT_EQ(overlay.Choice, 0);
    EXPECT_TRUE(overlay.FillColors.isEmpty());
    EXPECT_FALSE(SameSymbolLook(look, overlay));
    // Colours of the wrong length are not in force; thin outlines have no joins.
    layer.FillColors = {1};
    layer.Style.OutlineWidth = 2;
    layer.SymbolChoice = 20;
    const TSymbolLook plain = MakeSymbolLook(layer, false);
    EXPECT_TRUE(plain.FillColors.isEmpty());
    EXPECT_EQ(plain.JoinWidth, 0);
    EXPECT_EQ(plain.Choice, 0);

    EXPECT_EQ(EffectiveSymbolOpacity(0), 0.65f);
    EXPECT_EQ(EffectiveSymbolOpacity(-1), 0.65f);
    EXPECT_EQ(EffectiveSymbolOpacity(0.3f), 0.3f);

    // Fills: asked for, and the style's fill not none or per-symbol colours in force.
    layer.Style.FillColor.Kind = sckNone;
    EXPECT_FALSE(SymbolFillsDrawn(layer, plain, true));
    EXPECT_TRUE(SymbolFillsDrawn(layer, look, true));
    EXPECT_FALSE(SymbolFillsDrawn(layer, look, false));
    layer.Style.FillColor.Kind = sckRamp;
    EXPECT_TRUE(SymbolFillsDrawn(layer, plain, true));
    // Outlines: asked for, not none, wider than 0.
    EXPECT_TRUE(SymbolOutlinesDrawn(layer, true));
    EXPECT_FALSE(SymbolOutlinesDrawn(layer, false));
    layer.Style.OutlineWidth = 0;
    EXPECT_FALSE(SymbolOutlinesDrawn(layer, true));
    layer.Style.OutlineWidth = 1;
    layer.Style.OutlineColor.Kind = sckNone;
    EXPECT_FALSE(SymbolOutlinesDrawn(layer, true));

    EXPECT_EQ(SymbolListMode(true, true), 2);
    EXPECT_EQ(SymbolListMode(false, true), 1);
    EXPECT_EQ(SymbolListMode(true, false), 0);
    EXPECT_EQ(SymbolListMode(false, false), -1);
    EXPECT_TRUE(ModeFills(0) && ModeFills(2) && !ModeFills(1));
    EXPECT_TRUE(ModeOutlines(1) && ModeOutlines(2) && !ModeOutlines(0));
}

TEST(SymbolShapes, TileDecisions)
{
    TMapSymbols screen = {Symbol(8, 0, csyCircle), Symbol(5, 0, csyIls, 1, 1)};
    const TMapTiles tiles = BuildSymbolTiles(screen, 4096, 1024);
    ASSERT_EQ(TileCount(tiles), 1);
    // The reach: the ILS feather reaches four radii; a choice in force decides alone.
    EXPECT_NEAR(TileReachFactor(tiles, 0, 0), 4.0153, 1e-4);
    EXPECT_EQ(TileReachFactor(tiles, 0, 1), 1);
    EXPECT_NEAR(TileReachFactor(tiles, 0, 2), 1.2533, 1e-4);
    // The radius: at least 3 pixels.
    EXPECT_DOUBLE_EQ(TileSymbolRadius(tiles, 0, 100), 0.08);
    const TMapTiles tinyTiles = BuildSymbolTiles({Symbol(1)}, 4096, 1024);
    EXPECT_DOUBLE_EQ(TileSymbolRadius(tinyTiles, 0, 100), 0.03);

    // Small while 8 pixels times the reach stay within 1.5 degrees: from
    // about 306 pixels per radian on with the circle's reach.
    EXPECT_TRUE(IsSmallSymbolTile(tiles, 0, 1, 306));
    EXPECT_FALSE(IsSmallSymbolTile(tiles, 0, 1, 305));
    EXPECT_TRUE(IsSmallSymbolTile(tiles, 0, 1, 1e6));
    EXPECT_FALSE(IsSmallSymbolTile(tiles, 0, 4.0153, 1000));
    // A tile with a ground-sized symbol is never small.
    const TMapTiles ground = BuildSymbolTiles({Symbol(0, 0.001)}, 4096, 1024);
    EXPECT_FALSE(IsSmallSymbolTile(ground, 0, 1, 1e6));
}

TVec3 BatchVertex(const TSymbolBatch& ABatch, quint32 AIndex)
{
    return TVec3{ABatch.Xyz[3 * AIndex], ABatch.Xyz[3 * AIndex + 1], ABatch.Xyz[3 * AIndex + 2]};
}

TEST(SymbolBatches, PrimitivesBecomeTrianglesLinesAndPoints)
{
    // Two symbols' worth in one batch: the indices of the second follow on
    // from the first one's vertices, each vertex with its colour and the
    // disk texture's centre.
    TSymbolBatch batch;
    const TSymbolRgba red = SymbolRgba(0x0000FF, 0.65), white = SymbolRgba(0xFFFFFF, 1);
    EXPECT_EQ(red, (TSymbolRgba{255, 0, 0, 166}));
    const std::vector<TVec3> five = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}};
    AddShapePrimitive(batch, TShapePrimitive{spkTriangleFan, spnFill, five}, red);
    EXPECT_EQ(batch.Triangles, (std::vector<quint32>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    AddShapePrimitive(batch, TShapePrimitive{spkTriangleStrip, spnFill, {five.begin(), five.begin() + 4}}, red);
    EXPECT_EQ(std::vector<quint32>(batch.Triangles.begin() + 9, batch.Triangles.end()),
              (std::vector<quint32>{5, 6, 7, 6, 7, 8}));
    AddShapePrimitive(batch, TShapePrimitive{spkLineLoop, spnOutline, {five.begin(), five.begin() + 3}}, white);
    EXPECT_EQ(batch.Lines, (std::vector<quint32>{9, 10, 10, 11, 11, 9}));
    AddShapePrimitive(batch, TShapePrimitive{spkLines, spnOutline, {five.begin(), five.begin() + 4}}, white);
    AddShapePrimitive(batch, TShapePrimitive{spkPoints, spnOutline, {five.begin(), five.begin() + 2}}, white);
    AddShapePrimitive(batch, TShapePrimitive{spkTriangleFan, spnFill, {}}, red); // nothing
    EXPECT_EQ(std::vector<quint32>(batch.Lines.begin() + 6, batch.Lines.end()),
              (std::vector<quint32>{12, 13, 14, 15}));
    EXPECT_EQ(batch.Points, (std::vector<quint32>{16, 17}));
    ASSERT_EQ(batch.VertexCount(), 18);
    ASSERT_EQ(batch.Rgba.size(), 18u * 4);
    ASSERT_EQ(batch.Uv.size(), 18u * 2);
    EXPECT_EQ(batch.Rgba[4 * 4 + 3], 166);
    EXPECT_EQ(batch.Rgba[4 * 9 + 3], 255);
    EXPECT_EQ(batch.Uv[2 * 7], 0.5f);
    EXPECT_TRUE(Distance(BatchVertex(batch, 4), TVec3{-1, 1, 0}) < 1e-6);

    batch.Clear();
    EXPECT_TRUE(batch.Empty());
    EXPECT_EQ(batch.VertexCount(), 0);
    EXPECT_EQ(batch.Px, 0);
}

TEST(SymbolBatches, PlacedShapesLandWhereThePlacingMatrixPutsThem)
{
    // A unit shape placed on the CPU lands where OpenGL put it through the
    // matrix and the scale (1/p, 1/p, 1/p^2), shrunk by the part's scale
    // (the centre dot of an NDB).
    const double p = 800, r = 9;
    const std::array<double, 16> m = ScreenSymbolMatrix(47, 8, 30, true, r);
    const TShapeGeometry fill = SymbolShapeGeometry(csyStar, ShapeSegments(r), false, 0);
    ASSERT_EQ(fill.size(), 1u);
    for (const double scale : {1.0, 0.25}) {
        TSymbolBatch batch;
        AddPlacedPrimitive(batch, fill[0], m, p, scale, SymbolRgba(0, 1));
        ASSERT_EQ(batch.VertexCount(), int(fill[0].Vertices.size()));
        for (size_t i = 0; i < fill[0].Vertices.size(); ++i) {
            const TVec3& v = fill[0].Vertices[i];
            const double s = scale / p;
            const TVec3 expected = Apply(m, s * v.X, s * v.Y, s * s * v.Z);
            EXPECT_LT(Distance(BatchVertex(batch, quint32(i)), expected), 1e-6) << scale << " " << i;
        }
    }

    // A disk is the square round the unit circle: two triangles whose
    // texture corners span the disk texture, flat at the circle's drop.
    TSymbolBatch disk;
    AddPlacedDisk(disk, m, p, 1, SymbolRgba(0xFF, 0.5));
    ASSERT_EQ(disk.VertexCount(), 4);
    EXPECT_EQ(disk.Triangles, (std::vector<quint32>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(disk.Uv, (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1}));
    EXPECT_LT(Distance(BatchVertex(disk, 2), Apply(m, 1 / p, 1 / p, 1 / (p * p))), 1e-6);
    EXPECT_LT(Distance(BatchVertex(disk, 0), Apply(m, -1 / p, -1 / p, 1 / (p * p))), 1e-6);
    EXPECT_TRUE(disk.Lines.empty() && disk.Points.empty());

    // The round fills are disks, the NDB's ring and the other shapes not.
    // The round fills of the texture's segments are disks; the NDB's ring,
    // the other shapes and larger fans of more segments not.
    for (const TCircleSymbol shape : {csyCircle, csyAirport, csyVor, csyVorDme})
        EXPECT_TRUE(IsDiskFill(shape, DiskSegments)) << int(shape);
    for (const TCircleSymbol shape : {csyNdb, csySquare, csyStar, csyNone})
        EXPECT_FALSE(IsDiskFill(shape, DiskSegments)) << int(shape);
    EXPECT_EQ(ShapeSegments(30), DiskSegments);
    EXPECT_FALSE(IsDiskFill(csyCircle, ShapeSegments(40)));
}

TEST(SymbolBatches, DiskTexture)
{
    // Opaque where the texel's centre lies within the fan: of 4 segments
    // the square |x| + |y| <= 1 standing on its corner.
    const int n = 16;
    const std::vector<quint8> diamond = DiskTextureAlpha(n, 4);
    ASSERT_EQ(diamond.size(), size_t(n * n));
    const auto at = [&](const std::vector<quint8>& A, int x, int y) { return A[size_t(y * n + x)]; };
    EXPECT_EQ(at(diamond, 8, 8), 255);
    EXPECT_EQ(at(diamond, 1, 8), 255); // (-0.8125, 0.0625)
    EXPECT_EQ(at(diamond, 4, 4), 255); // (-0.4375, -0.4375)
    EXPECT_EQ(at(diamond, 2, 2), 0);   // (-0.6875, -0.6875)
    EXPECT_EQ(at(diamond, 0, 0), 0);
    EXPECT_EQ(at(diamond, 15, 15), 0);

    // The disk's fan: symmetric both ways, within the circle, and for the
    // most part filling it.
    const std::vector<quint8> disk = DiskTextureAlpha(n, DiskSegments);
    int inside = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            EXPECT_EQ(at(disk, x, y), at(disk, n - 1 - x, y));
            EXPECT_EQ(at(disk, x, y), at(disk, y, x));
            const double u = 2 * (x + 0.5) / n - 1, v = 2 * (y + 0.5) / n - 1;
            if (at(disk, x, y)) {
                EXPECT_LE(u * u + v * v, 1.0) << x << " " << y;
                ++inside;
            }
        }
    EXPECT_GT(inside, int(0.95 * Pi / 4 * n * n));
    EXPECT_EQ(DiskTextureAlpha(0, DiskSegments).size(), 0u);
    EXPECT_EQ(DiskTextureAlpha(4, 2), std::vector<quint8>(16, 0));
}

} // namespace
