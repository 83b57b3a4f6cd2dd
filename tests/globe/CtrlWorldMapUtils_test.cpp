#include "globe/CtrlWorldMapUtils.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double UtcDays(int y, int m, int d, int h, int min)
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return double(epoch.msecsTo(QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC))) / 86400000.0;
}

double LonOf(double x, double z)
{
    return std::atan2(x, z) / kDegToRad;
}

double LatOf(double x, double y, double z)
{
    return std::asin(y / std::sqrt(x * x + y * y + z * z)) / kDegToRad;
}

// Sum of the triangle areas of a mesh on the sphere of radius R, each taken
// as its spherical excess (L'Huilier would do; small flat triangles suffice).
double MeshArea(const std::vector<double>& m)
{
    double area = 0;
    for (size_t i = 0; i + 8 < m.size(); i += 9) {
        const double ax = m[i + 3] - m[i], ay = m[i + 4] - m[i + 1], az = m[i + 5] - m[i + 2];
        const double bx = m[i + 6] - m[i], by = m[i + 7] - m[i + 1], bz = m[i + 8] - m[i + 2];
        const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
        area += std::sqrt(cx * cx + cy * cy + cz * cz) / 2;
    }
    return area;
}

} // namespace

TEST(GlobeColors, ComponentsFromTheLowByteUp)
{
    const TColorRGBA c = ColorToRGBA(0x80FF3300);
    EXPECT_FLOAT_EQ(c.R, 0.0f);
    EXPECT_FLOAT_EQ(c.G, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(c.B, 1.0f);
    EXPECT_FLOAT_EQ(c.A, 0x80 / 255.0f);
    EXPECT_EQ(AlphaOf(0x80FF3300), 0x80);
    const TColorRGBA d = RGBAWithAlpha(c, 0.25f);
    EXPECT_FLOAT_EQ(d.B, 1.0f);
    EXPECT_FLOAT_EQ(d.A, 0.25f);
}

TEST(GlobeGeometry, ModelSpaceAxes)
{
    struct Case
    {
        double lat, lon, x, y, z;
    } cases[] = {{0, 0, 0, 0, 1}, {0, 90, 1, 0, 0}, {90, 0, 0, 1, 0}, {0, -90, -1, 0, 0}, {0, 180, 0, 0, -1}};
    for (const Case& c : cases) {
        double x, y, z;
        SpherePoint(c.lat, c.lon, x, y, z, 2.0);
        EXPECT_NEAR(x, 2 * c.x, 1e-12) << c.lat << "," << c.lon;
        EXPECT_NEAR(y, 2 * c.y, 1e-12);
        EXPECT_NEAR(z, 2 * c.z, 1e-12);
        EXPECT_DOUBLE_EQ(SphereX(c.lat, c.lon, 2.0), x);
        const TVec3 v = LatLonToVec3(MakeLatLon(c.lat, c.lon));
        EXPECT_NEAR(Vec3Dot(v, v), 1.0, 1e-12);
    }
}

TEST(SubsolarPoint, NewYearNoon)
{
    double lat = 0, lon = 0;
    SubsolarPoint(UtcDays(2024, 1, 1, 12, 0), lat, lon);
    EXPECT_NEAR(lat, -23.06, 0.005);
    // The equation of time is -2.904 minutes.
    EXPECT_NEAR(lon, 0.726, 0.001);
}

TEST(SubsolarPoint, SolsticesAndRange)
{
    double lat = 0, lon = 0;
    SubsolarPoint(UtcDays(2023, 6, 21, 12, 0), lat, lon);
    EXPECT_NEAR(lat, 23.44, 0.1);
    EXPECT_NEAR(lon, 0, 1.0);
    SubsolarPoint(UtcDays(2023, 12, 21, 18, 0), lat, lon);
    EXPECT_NEAR(lat, -23.44, 0.1);
    EXPECT_NEAR(lon, -90, 1.0);
    // Over a day in steps of a minute the longitude stays in (-180, 180].
    for (int m = 0; m < 1440; ++m) {
        SubsolarPoint(UtcDays(2023, 3, 1, 0, 0) + m / 1440.0, lat, lon);
        ASSERT_GT(lon, -180) << m;
        ASSERT_LE(lon, 180) << m;
    }
}

TEST(SphereSegment, PiecesAndVertices)
{
    std::vector<std::array<double, 3>> v;
    auto collect = [&](double x, double y, double z) { v.push_back({x, y, z}); };

    // Two equal points: one pair of identical vertices.
    ForEachSphereSegmentVertex(10, 20, 10, 20, collect);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], v[1]);

    // One degree along the equator: ten pieces, joined end to end, ending
    // exactly at the end point.
    v.clear();
    ForEachSphereSegmentVertex(0, 0, 0, 1, collect);
    ASSERT_EQ(v.size(), 20u);
    for (size_t i = 1; i + 1 < v.size(); i += 2)
        EXPECT_EQ(v[i], v[i + 1]);
    EXPECT_NEAR(LonOf(v.back()[0], v.back()[2]), 1.0, 1e-12);

    // The piece length shrinks the longitudes by the cosine of the latitude
    // nearest the equator: 1.9 degrees of longitude at 60 degrees are 10 pieces.
    EXPECT_EQ(SphereSegmentPieces(60, 0, 60, 1.9), 10);
    EXPECT_EQ(SphereSegmentPieces(60, 0, 70, 1), int(std::ceil(std::hypot(10, 0.5) / 0.1)));
}

TEST(SphereSegment, TakesTheShortWayAcrossTheAntimeridian)
{
    EXPECT_EQ(SphereSegmentPieces(0, 179, 0, -179), 20);
    std::vector<double> lons;
    ForEachSphereSegmentVertex(0, 179, 0, -179, [&](double x, double, double z) { lons.push_back(LonOf(x, z)); });
    ASSERT_EQ(lons.size(), 40u);
    for (double lon : lons)
        EXPECT_GE(std::fabs(lon), 179 - 1e-9) << lon;
}

TEST(SphereRibbon, CornersAndDegeneratePieces)
{
    TVec3 c1, c2, c3, c4;
    EXPECT_FALSE(RibbonQuad(10, 20, 10, 20, 0.01, c1, c2, c3, c4));
    EXPECT_FALSE(RibbonQuad(0, 0, 0, 180, 0.01, c1, c2, c3, c4));
    EXPECT_FALSE(RibbonQuad(90, 0, -90, 0, 0.01, c1, c2, c3, c4));

    // Along the equator the ribbon's width lies along the polar axis.
    ASSERT_TRUE(RibbonQuad(0, 0, 0, 1, 0.01, c1, c2, c3, c4));
    EXPECT_NEAR(c1.Y, 0.01, 1e-12);
    EXPECT_NEAR(c2.Y, -0.01, 1e-12);
    EXPECT_NEAR(c3.Y, -0.01, 1e-12);
    EXPECT_NEAR(c4.Y, 0.01, 1e-12);
    EXPECT_NEAR(c1.Z, 1, 1e-12);
    EXPECT_NEAR(LonOf(c4.X, c4.Z), 1, 1e-9);

    int corners = 0;
    ForEachSphereRibbonVertex(10, 20, 10, 20, 0.01, [&](const TVec3&) { ++corners; });
    EXPECT_EQ(corners, 0);
    ForEachSphereRibbonVertex(0, 0, 0, 1, 0.01, [&](const TVec3&) { ++corners; });
    EXPECT_EQ(corners, 40);
}

TEST(TexturedSphere, StripsAndTextureMapping)
{
    EXPECT_TRUE(TexturedSphereStrips(0, 0, 0, 1, 3).empty());
    EXPECT_TRUE(TexturedSphereStrips(0, 0, 0, 0, 180).empty());
    // Negative values count by their magnitude.
    EXPECT_EQ(TexturedSphereStrips(0, 0, 0, -1, -8).size(), 4u);

    const auto strips = TexturedSphereStrips(0, 0, 0, 1, 180);
    ASSERT_EQ(strips.size(), 90u);
    for (const auto& strip : strips) {
        ASSERT_EQ(strip.size(), 362u);
        for (const TSphereVertex& v : strip) {
            ASSERT_NEAR(v.X * v.X + v.Y * v.Y + v.Z * v.Z, 1.0f, 1e-5f);
            // t = 0 is the south pole, 1 the north pole.
            const double lat = LatOf(v.X, v.Y, v.Z);
            ASSERT_NEAR(lat, v.T * 180.0 - 90.0, 1e-3);
            // s = 0 lies on longitude -180 and grows eastwards (s wraps below 0).
            if (std::fabs(lat) < 89.9) {
                double expected = (v.S < 0 ? v.S + 1 : v.S) * 360.0 - 180.0;
                double d = std::fmod(std::fabs(LonOf(v.X, v.Z) - expected), 360.0);
                ASSERT_LT(std::min(d, 360 - d), 1e-3) << v.S;
            }
        }
    }
}

TEST(SphericalAreas, CapsAndPolygons)
{
    EXPECT_EQ(SphericalCapArea(0, 1), 0);
    EXPECT_EQ(SphericalCapArea(1, 0), 0);
    EXPECT_NEAR(SphericalCapArea(kPi / 2, 1), 2 * kPi, 1e-12);
    EXPECT_NEAR(SphericalCapArea(10, 1), 4 * kPi, 1e-12); // beyond the antipode: the whole sphere

    EXPECT_EQ(SphericalPolygonArea({{0, 0}, {0, 90}}, 1), 0);
    // An octant is an eighth of the sphere, whichever way round.
    const TLatLonPoints octant{{0, 0}, {0, 90}, {90, 0}};
    EXPECT_NEAR(SphericalPolygonArea(octant, 1), kPi / 2, 1e-9);
    EXPECT_NEAR(SphericalPolygonArea({{90, 0}, {0, 90}, {0, 0}}, 2), 2 * kPi, 1e-9);

    // The parallel of 30 S bounds 3 pi to its north and pi to its south: the
    // smaller region counts.
    TLatLonPoints ring;
    for (int i = 0; i < 360; ++i)
        ring.push_back(MakeLatLon(-30, i - 180.0));
    EXPECT_NEAR(SphericalPolygonArea(ring, 1), kPi, 0.01 * kPi);
}

TEST(SphericalPolygonMesh, RefusedPolygons)
{
    std::vector<double> mesh{1, 2, 3};
    BuildSphericalPolygonMesh(mesh, {{0, 0}, {1, 1}, {0, 0}, {1, 1}}, 1, 3);
    EXPECT_TRUE(mesh.empty()); // two distinct points
    BuildSphericalPolygonMesh(mesh, {{0, 0}, {0, 180}, {90, 0}, {-90, 0}}, 1, 3);
    EXPECT_TRUE(mesh.empty()); // the points cancel out
    BuildSphericalPolygonMesh(mesh, {{10, -89}, {10, 89}, {-10, 89}, {-10, -89}}, 1, 3);
    EXPECT_TRUE(mesh.empty()); // corners 89 degrees from the centre
}

TEST(SphericalPolygonMesh, SmallSquareIsTwoTriangles)
{
    std::vector<double> mesh;
    // Repeated and closing points are dropped.
    BuildSphericalPolygonMesh(mesh, {{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1.0008, 3);
    ASSERT_EQ(mesh.size(), 18u);
    for (size_t i = 0; i < mesh.size(); i += 3)
        EXPECT_NEAR(std::sqrt(mesh[i] * mesh[i] + mesh[i + 1] * mesh[i + 1] + mesh[i + 2] * mesh[i + 2]), 1.0008,
                    1e-12);
}

TEST(SphericalPolygonMesh, FillsConcavePolygonsInEitherOrder)
{
    // An L of three one-degree squares: 6 corners, 4 triangles, area of three squares.
    const TLatLonPoints ell{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    TLatLonPoints reversed(ell.rbegin(), ell.rend());
    for (const TLatLonPoints* pts : {&ell, static_cast<const TLatLonPoints*>(&reversed)}) {
        std::vector<double> mesh;
        BuildSphericalPolygonMesh(mesh, *pts, 1, 3);
        ASSERT_EQ(mesh.size(), 4u * 9);
        EXPECT_NEAR(MeshArea(mesh), SphericalPolygonArea(ell, 1), 0.001 * SphericalPolygonArea(ell, 1));
        // Every small triangle faces outwards (counter-clockwise seen from outside).
        for (size_t i = 0; i < mesh.size(); i += 9) {
            const double ax = mesh[i + 3] - mesh[i], ay = mesh[i + 4] - mesh[i + 1], az = mesh[i + 5] - mesh[i + 2];
            const double bx = mesh[i + 6] - mesh[i], by = mesh[i + 7] - mesh[i + 1], bz = mesh[i + 8] - mesh[i + 2];
            const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
            EXPECT_GT(nx * mesh[i] + ny * mesh[i + 1] + nz * mesh[i + 2], 0);
        }
    }
}

TEST(SphericalPolygonMesh, LargePolygonIsSubdivided)
{
    const TLatLonPoints square{{-10, -10}, {-10, 10}, {10, 10}, {10, -10}};
    std::vector<double> mesh;
    BuildSphericalPolygonMesh(mesh, square, 1, 3);
    // The diagonal spans about 28 degrees: k = 10, so 2 * 100 small triangles.
    EXPECT_EQ(mesh.size(), 200u * 9);
    EXPECT_NEAR(MeshArea(mesh), SphericalPolygonArea(square, 1), 0.002 * SphericalPolygonArea(square, 1));
}

TEST(PlaneGeometry, TrianglesAndPoints)
{
    const TPlanePoint a{0, 0}, b{1, 0}, c{0, 1};
    EXPECT_EQ(PlaneCross(a, b, c), 1);
    EXPECT_TRUE(PointInTriangle({0.2, 0.2}, a, b, c));
    EXPECT_TRUE(PointInTriangle({0.5, 0}, a, b, c)); // on an edge
    EXPECT_FALSE(PointInTriangle({1, 1}, a, b, c));
    EXPECT_FALSE(PointInTriangle({0.2, 0.2}, a, c, b)); // clockwise triangle
    EXPECT_TRUE(SameLatLonPoint({1, 2}, {1 + 5e-10, 2 - 5e-10}));
    EXPECT_FALSE(SameLatLonPoint({1, 2}, {1 + 2e-9, 2}));
}

TEST(MapScale, Denominator)
{
    EXPECT_EQ(MapScaleDenominator(0, 96), 0);
    EXPECT_EQ(MapScaleDenominator(400, -1), 0);
    // A globe of 1000 pixels per radian at 96 ppi: a pixel of 0.2646 mm shows
    // 6371 m of ground.
    EXPECT_NEAR(MapScaleDenominator(1000, 96), 6371.00964 / (0.0254 / 96), 1e-3);
}

TEST(NumberTexts, RoundingAndDigits)
{
    EXPECT_EQ(RoundToSignificant(1234, 2), 1200);
    EXPECT_EQ(RoundToSignificant(0, 2), 0);
    EXPECT_EQ(RoundToSignificant(5, 0), 5);
    EXPECT_EQ(RoundToSignificant(-5, 2), -5);
    EXPECT_DOUBLE_EQ(RoundToSignificant(0.0456, 2), 0.046);
    EXPECT_EQ(RoundToSignificant(125, 2), 120); // halves to even
    EXPECT_EQ(RoundToSignificant(135, 2), 140);

    EXPECT_EQ(Format3Digits(7.4), QStringLiteral("007"));
    EXPECT_EQ(Format3Digits(350), QStringLiteral("350"));
    EXPECT_EQ(Format3Digits(1234.6), QStringLiteral("1235"));
    EXPECT_EQ(Format3Digits(0.5), QStringLiteral("000"));
}

TEST(ModifierKeys, NoneWithoutAGuiApplication)
{
    EXPECT_FALSE(CtrlKeyDown());
    EXPECT_FALSE(ShiftKeyDown());
    EXPECT_FALSE(AltKeyDown());
}
