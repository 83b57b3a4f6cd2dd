#include "mapdata/UMapDataFile.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

namespace {

constexpr double E7 = 10000000.0;

TMapPoint P(double ALat, double ALon)
{
    return TMapPoint{qint32(std::lround(ALat * E7)), qint32(std::lround(ALon * E7))};
}

TMapPath Ring(std::vector<TMapPoint> APoints)
{
    return TMapPath{true, std::move(APoints)};
}

// A closed square from (ALat0, ALon0) to (ALat1, ALon1).
TMapPath Square(double ALat0, double ALon0, double ALat1, double ALon1)
{
    return Ring({P(ALat0, ALon0), P(ALat0, ALon1), P(ALat1, ALon1), P(ALat1, ALon0)});
}

// A ring of APoints points on a circle (in degrees) around a centre.
TMapPath Circle(double ALat, double ALon, double ARadius, int APoints)
{
    TMapPath path{true, {}};
    for (int i = 0; i < APoints; ++i)
    {
        const double a = 2 * M_PI * i / APoints;
        path.Points.push_back(P(ALat + ARadius * std::sin(a), ALon + ARadius * std::cos(a)));
    }
    return path;
}

std::vector<TLatLon> VectorPoints(const QByteArray& AVector)
{
    std::vector<TLatLon> points(std::size_t(AVector.size()) / sizeof(TLatLon));
    std::memcpy(points.data(), AVector.constData(), std::size_t(AVector.size()));
    return points;
}

struct TExpectedPolygon
{
    int Outer;
    std::vector<int> Holes;
};

void ExpectPolygons(const TMapFeature& AFeature, const std::vector<TExpectedPolygon>& AExpected)
{
    const std::vector<TMapPolygon> polygons = MapFeaturePolygons(AFeature);
    ASSERT_EQ(polygons.size(), AExpected.size());
    for (std::size_t i = 0; i < polygons.size(); ++i)
    {
        EXPECT_EQ(polygons[i].Outer, AExpected[i].Outer) << "polygon " << i;
        EXPECT_EQ(polygons[i].Holes, AExpected[i].Holes) << "polygon " << i;
    }
}

TEST(FeatureDegrees, PathsKeepTheirLongitudesContinuous)
{
    const std::vector<TMapLatLon> across = PathToLatLons(TMapPath{false, {P(10, 179.9), P(11, -179.9), P(12, -179.5)}});
    ASSERT_EQ(across.size(), 3u);
    EXPECT_DOUBLE_EQ(across[0].Lon, 179.9);
    EXPECT_DOUBLE_EQ(across[1].Lon, 180.1);
    EXPECT_DOUBLE_EQ(across[2].Lon, 180.5);
    EXPECT_DOUBLE_EQ(across[1].Lat, 11);

    const std::vector<TMapLatLon> folded = PathToLatLons(TMapPath{false, {P(0, 190), P(0, -175)}});
    EXPECT_DOUBLE_EQ(folded[0].Lon, -170);
    EXPECT_DOUBLE_EQ(folded[1].Lon, -175);

    const std::vector<TMapLatLon> west = PathToLatLons(TMapPath{false, {P(0, -179), P(0, 179), P(0, 170)}});
    EXPECT_DOUBLE_EQ(west[1].Lon, -181);
    EXPECT_DOUBLE_EQ(west[2].Lon, -190);
    EXPECT_TRUE(PathToLatLons(TMapPath{}).empty());

    EXPECT_EQ(LongitudeStep(1799000000, -1799000000), 2000000);
    EXPECT_EQ(LongitudeStep(-1799000000, 1799000000), -2000000);
    EXPECT_EQ(LongitudeStep(0, 1800000000), 1800000000);
    EXPECT_EQ(LongitudeStep(-2147483647 - 1, 2147483647), 694967295); // 429.5 degrees, folded; no overflow
}

TEST(FeatureDegrees, LayerToVector)
{
    TMapDataLayer layer;
    layer.Features = {TMapFeature{{TMapPath{false, {P(1, 1)}}, TMapPath{false, {P(2, 2)}}}}};
    EXPECT_EQ(VectorVertexCount(layer), 0);
    EXPECT_TRUE(LayerToVector(layer).isEmpty());

    layer.Features.push_back(TMapFeature{{Ring({P(0, 0), P(1, 190), P(2, 0)})}});
    layer.Features.push_back(TMapFeature{{TMapPath{false, {P(5, 5), P(6, 6)}}}});
    const QByteArray vector = LayerToVector(layer);
    EXPECT_EQ(VectorVertexCount(layer), 8);
    const std::vector<TLatLon> points = VectorPoints(vector);
    ASSERT_EQ(points.size(), 8u);
    // The closed triangle: its corners, the first again, the separator.
    EXPECT_EQ(points[0].Latitude, 0);
    EXPECT_EQ(points[0].Longitude, 0.000000001); // a real point at (0, 0) is no separator
    EXPECT_DOUBLE_EQ(points[1].Longitude, -170); // each point folded on its own
    EXPECT_EQ(points[3].Longitude, 0.000000001);
    EXPECT_TRUE(IsZeroLatLon(points[4]));
    EXPECT_DOUBLE_EQ(points[5].Latitude, 5);
    EXPECT_DOUBLE_EQ(points[6].Longitude, 6);
    EXPECT_TRUE(IsZeroLatLon(points[7]));
}

TEST(FeatureDegrees, VectorToLayer)
{
    auto vectorOf = [](const std::vector<TLatLon>& APoints) {
        return QByteArray(reinterpret_cast<const char*>(APoints.data()), qsizetype(APoints.size() * sizeof(TLatLon)));
    };
    const std::vector<TLatLon> points = {
        {0, 0},
        {1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}, // a square with its first point repeated
        {0, 0}, {0, 0},
        {5, 5}, {6, 6}, {5, 5}, // three points with equal ends stay a line
        {0, 0},
        {-12.3456789, 179.9999999}, {91, 1e10}, // no range test, and no overflow
    };
    TDataMetadata metadata;
    metadata.Put(dcTitle, QStringLiteral("Old lines"));
    const TMapDataLayer layer = VectorToLayer(vectorOf(points) + QByteArray(7, 'x'), QStringLiteral("coast"), metadata);
    EXPECT_EQ(layer.Folder, QStringLiteral("coast"));
    EXPECT_EQ(layer.Title(), QStringLiteral("Old lines"));
    EXPECT_TRUE(layer.HasGeometry);
    EXPECT_FALSE(layer.HasTable);
    ASSERT_EQ(layer.FeatureCount(), 3);
    EXPECT_EQ(layer.Features[0].Paths.at(0), Ring({P(1, 1), P(1, 2), P(2, 2), P(2, 1)}));
    EXPECT_EQ(layer.Features[1].Paths.at(0), (TMapPath{false, {P(5, 5), P(6, 6), P(5, 5)}}));
    EXPECT_EQ(layer.Features[2].Paths.at(0).Points.at(0), (TMapPoint{-123456789, 1799999999}));
    EXPECT_EQ(layer.Features[2].Paths.at(0).Points.at(1).Lon, 2147483647);

    EXPECT_EQ(VectorToLayer(QByteArray(), QString(), TDataMetadata()).FeatureCount(), 0);

    // Lines within the ranges come back as they went.
    TMapDataLayer lines;
    lines.Features = {TMapFeature{{Ring({P(10, 20), P(11, 21), P(12, 20)})}},
                      TMapFeature{{TMapPath{false, {P(-1, -2), P(-3, -4), P(-5, -6), P(-7, -8)}}}}};
    const QByteArray vector = LayerToVector(lines);
    EXPECT_EQ(VectorToLayer(vector, QString(), TDataMetadata()).Features, lines.Features);
}

TEST(FeaturePolygons, IslandInALakeInACountry)
{
    TMapFeature feature;
    feature.Paths = {
        TMapPath{false, {P(0, 0), P(1, 1)}}, // not a ring: ignored
        Square(10, 10, 11, 11),              // an island in the lake
        Square(0, 0, 20, 20),                // the country
        Square(5, 5, 15, 15),                // the lake
        Square(30, 30, 31, 31),              // a second island, elsewhere
    };
    // Polygons open in ring order: the island comes first.
    ExpectPolygons(feature, {{1, {}}, {2, {3}}, {4, {}}});
    EXPECT_TRUE(MapFeaturePolygons(TMapFeature{{TMapPath{false, {P(0, 0), P(1, 1)}}}}).empty());
}

TEST(FeaturePolygons, OverlappingRingsAreBothOuter)
{
    TMapFeature feature;
    feature.Paths = {Square(0, 0, 10, 10), Square(5, 5, 15, 15)};
    ExpectPolygons(feature, {{0, {}}, {1, {}}});
}

TEST(FeaturePolygons, RingsAcrossTheAntimeridian)
{
    // The outer ring runs from 170 to 190 degrees; the hole is stored on the
    // other side, from -175 to -172.
    TMapFeature feature;
    feature.Paths = {Ring({P(-10, 170), P(-10, -170), P(10, -170), P(10, 170)}), Square(-2, -175, 2, -172)};
    ExpectPolygons(feature, {{0, {1}}});

    // And the other way round: a hole at 175 in a ring that starts at -170.
    TMapFeature west;
    west.Paths = {Ring({P(-10, -170), P(10, -170), P(10, 170), P(-10, 170)}), Square(-2, 174, 2, 176)};
    ExpectPolygons(west, {{0, {1}}});
}

TEST(FeaturePolygons, LongRingsThroughLatitudeBands)
{
    // Rings of hundreds of points use the band index; the answers must be
    // those of the plain test.
    TMapFeature feature;
    feature.Paths = {
        Circle(0, 0, 20, 800),  // the country
        Circle(0, 0, 10, 400),  // a lake
        Circle(0, 0, 5, 100),   // an island in the lake
        Circle(0, 14, 2, 70),   // a second lake, between the rings
        Circle(0, 40, 3, 64),   // another island, outside
        Circle(0, 0, 1, 33),    // a pond on the island
    };
    ExpectPolygons(feature, {{0, {1, 3}}, {2, {5}}, {4, {}}});

    // A long ring without a latitude range gets no bands (and fails no test).
    TMapPath flat{true, {}};
    for (int i = 0; i < 100; ++i)
        flat.Points.push_back(P(5, i * 0.1));
    TMapFeature degenerate;
    degenerate.Paths = {flat, Square(4, 1, 6, 2)};
    ExpectPolygons(degenerate, {{0, {}}, {1, {}}});
}

} // namespace
