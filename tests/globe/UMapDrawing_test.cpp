#include "globe/UMapDrawing.h"

#include "globe/CtrlWorldMapUtils.h"

#include <gtest/gtest.h>
#include <cmath>

static bool operator==(const TLatLon& A, const TLatLon& B)
{
    return A.Latitude == B.Latitude && A.Longitude == B.Longitude;
}

static void PrintTo(const TLatLon& P, std::ostream* AStream)
{
    *AStream << "(" << P.Latitude << ", " << P.Longitude << ")";
}

namespace {

TVec3 Vec(const TLatLon& P)
{
    return LatLonToVec3(P);
}

// Angular distance in degrees from P to the chord A-B (as the line strip
// draws it on the unit sphere), by the nearest point of the segment.
double DegreesToSegment(const TLatLon& P, const TLatLon& A, const TLatLon& B)
{
    const TVec3 p = Vec(P), a = Vec(A), b = Vec(B);
    const TVec3 ab{b.X - a.X, b.Y - a.Y, b.Z - a.Z};
    const double len2 = Vec3Dot(ab, ab);
    double t = len2 > 0 ? (Vec3Dot(TVec3{p.X - a.X, p.Y - a.Y, p.Z - a.Z}, ab) / len2) : 0;
    t = std::clamp(t, 0.0, 1.0);
    const TVec3 q{a.X + t * ab.X, a.Y + t * ab.Y, a.Z + t * ab.Z};
    const double n = std::sqrt(Vec3Dot(q, q));
    const double c = std::clamp(Vec3Dot(p, q) / n, -1.0, 1.0);
    return std::acos(c) / kDegToRad;
}

double DegreesToRoute(const TLatLon& P, const std::vector<TLatLon>& ARoute)
{
    double best = 1e9;
    for (size_t i = 1; i < ARoute.size(); ++i)
        best = std::min(best, DegreesToSegment(P, ARoute[i - 1], ARoute[i]));
    return best;
}

} // namespace

TEST(GeodesicRoute, LondonToNewYorkFollowsTheGeodesic)
{
    const TLatLon london{51.5, -0.1}, newYork{40.6, -73.8};
    // The geodesic's midpoint as GeographicLib (InverseLine, Position at half
    // the distance) gives it.
    const TLatLon mid{52.298286219, -41.179633864};
    for (double step : {1.0, 30.0}) {
        SCOPED_TRACE(step);
        const std::vector<TLatLon> route = GeodesicRoutePoints(london, newYork, step);
        ASSERT_GE(route.size(), 3u);
        // From the western end to the eastern one, ending on the points.
        EXPECT_EQ(route.front(), newYork);
        EXPECT_EQ(route.back(), london);
        EXPECT_LT(DegreesToRoute(mid, route), 0.01);
        // The sphere's great circle through the same points passes about
        // 0.02 degrees south of the midpoint; every vertex here is on the
        // geodesic.
        for (size_t i = 1; i < route.size(); ++i)
            EXPECT_LE(LatLonDistance(route[i - 1], route[i], EarthRadiusNM), step + 1e-6);
    }
}

TEST(GeodesicRoute, ShortRoutesAndUnsetPoints)
{
    const TLatLon p{47.3, 8.5};
    EXPECT_EQ(GeodesicRoutePoints(p, p, 1), (std::vector<TLatLon>{p, p}));
    const TLatLon near{47.33, 8.52}; // about 2 NM
    EXPECT_EQ(GeodesicRoutePoints(p, near, 0.1), (std::vector<TLatLon>{p, near}));
    // A short route from (0, 0) is still drawn; a long one is not.
    EXPECT_EQ(GeodesicRoutePoints({0, 0}, {0.01, 0}, 1).size(), 2u);
    EXPECT_TRUE(GeodesicRoutePoints({0, 0}, p, 1).empty());
    EXPECT_TRUE(GeodesicRoutePoints(p, {0, 0}, 1).empty());
}

TEST(GeodesicRoute, CrossesTheAntimeridianTheShortWay)
{
    const std::vector<TLatLon> route = GeodesicRoutePoints({10, 170}, {-10, -170}, 10);
    ASSERT_GE(route.size(), 3u);
    EXPECT_EQ(route.front(), (TLatLon{-10, -170}));
    EXPECT_EQ(route.back(), (TLatLon{10, 170}));
    for (const TLatLon& v : route)
        EXPECT_GE(std::fabs(v.Longitude), 170 - 1e-9) << v.Latitude << "," << v.Longitude;
    // About 1700 NM, not the 20000 of the long way.
    double length = 0;
    for (size_t i = 1; i < route.size(); ++i)
        length += LatLonDistance(route[i - 1], route[i], EarthRadiusNM);
    EXPECT_NEAR(length, LatLonDistance({10, 170}, {-10, -170}, EarthRadiusNM), 1e-6);
    EXPECT_LT(length, 1800);
}

TEST(GeodesicRoute, AlongAMeridianAndTheStepLimit)
{
    const std::vector<TLatLon> route = GeodesicRoutePoints({60, 25}, {-30, 25}, 60);
    ASSERT_GT(route.size(), 80u);
    for (const TLatLon& v : route)
        EXPECT_NEAR(v.Longitude, 25, 1e-9);
    // Equal longitudes make the first point the eastern end: the strip runs
    // from the second one.
    EXPECT_EQ(route.front(), (TLatLon{-30, 25}));
    for (size_t i = 1; i < route.size(); ++i)
        EXPECT_LT(route[i - 1].Latitude, route[i].Latitude);
    // Steps below 0.01 NM are taken as 0.01, and no route has more than
    // 20000 pieces.
    EXPECT_EQ(GeodesicRoutePoints({60, 25}, {-30, 25}, 0).size(), 20001u);
}

TEST(CirclePlane, RadiusAndPlaneOnTheUnitSphere)
{
    // 60 NM is about one degree of arc.
    const TCirclePlane small = CirclePlaneOf({50, 10}, 60.0405);
    EXPECT_NEAR(small.Radius, std::sin(1.0 * kDegToRad), 1e-5);
    EXPECT_NEAR(small.Radius * small.Radius + (1 + small.PlaneOffset) * (1 + small.PlaneOffset), 1, 1e-12);
    EXPECT_EQ(small.Center, (TLatLon{50, 10}));

    // A quarter of the circumference is a great circle: the plane through
    // the centre of the earth.
    const TCirclePlane great = CirclePlaneOf({50, 10}, EarthCircumferenceNM / 4);
    EXPECT_NEAR(great.Radius, 1, 1e-12);
    EXPECT_NEAR(great.PlaneOffset, -1, 1e-6);

    // Larger circles are the smaller ones around the antipode.
    const TCirclePlane large = CirclePlaneOf({50, 10}, EarthCircumferenceNM / 2 - 60.0405);
    EXPECT_EQ(large.Center, (TLatLon{-50, -170}));
    EXPECT_NEAR(large.Radius, small.Radius, 1e-9);
    EXPECT_NEAR(large.PlaneOffset, small.PlaneOffset, 1e-9);
}

TEST(CirclePlane, RimVertices)
{
    const std::vector<TPlaneVertex> loop = CirclePerimeterVertices(0.5);
    ASSERT_EQ(loop.size(), 72u);
    EXPECT_DOUBLE_EQ(loop[0].X, 0.5);
    EXPECT_NEAR(loop[18].Y, 0.5, 1e-12); // 90 degrees
    const std::vector<TPlaneVertex> fan = FilledCircleRimVertices(0.5);
    ASSERT_EQ(fan.size(), 73u);
    // From 360 down to 0: the fan closes on its first rim point.
    EXPECT_NEAR(fan.front().X, fan.back().X, 1e-12);
    EXPECT_NEAR(fan.front().Y, fan.back().Y, 1e-12);
    EXPECT_NEAR(fan[18].Y, -0.5, 1e-12); // 270 degrees
}

TEST(FilledRing, ZigzagsBetweenTheEdges)
{
    const TLatLon c{60, 20};
    const std::vector<TLatLon> strip = FilledRingVertices(c, 1, 2);
    ASSERT_EQ(strip.size(), 74u);
    for (size_t i = 0; i < strip.size(); ++i) {
        const int n = 360 - 5 * int(i);
        const double r = (n % 2 != 0) ? 1 : 2;
        const double dLat = strip[i].Latitude - c.Latitude;
        const double dLon = (strip[i].Longitude - c.Longitude) * std::cos(c.Latitude * kDegToRad);
        EXPECT_NEAR(std::hypot(dLat, dLon), r, 1e-9) << i;
    }
    EXPECT_NEAR(strip[0].Latitude, 62, 1e-12);  // 360: north, outer
    EXPECT_NEAR(strip[73].Longitude, 20 - 1 * std::sin(5 * kDegToRad) / 0.5, 1e-9); // -5: inner
    // At a pole the vertices stay numbers.
    for (const TLatLon& v : FilledRingVertices({90, 0}, 1, 2))
        EXPECT_TRUE(std::isfinite(v.Latitude) && std::isfinite(v.Longitude));
}

TEST(Crosshairs, BarsForWidthAndSize)
{
    struct Case
    {
        int Width, Size;
        TPixelRect V, H;
    };
    const std::vector<Case> cases{
        // The defaults: a 9 by 9 cross, 1 pixel thick, centred on (200, 150).
        {1, 9, {200, 146, 201, 155}, {196, 150, 205, 151}},
        // Size 2 still gives arms of 1 pixel; width 0 is drawn as 1.
        {1, 2, {200, 149, 201, 152}, {199, 150, 202, 151}},
        {0, 9, {200, 146, 201, 155}, {196, 150, 205, 151}},
        // A 3-pixel cross of size 13: arms of 5.
        {3, 13, {199, 144, 202, 157}, {194, 149, 207, 152}},
    };
    for (const Case& c : cases) {
        TPixelRect v, h;
        CrosshairBars(400, 300, c.Width, c.Size, v, h);
        SCOPED_TRACE(testing::Message() << c.Width << "/" << c.Size);
        EXPECT_EQ(std::tie(v.Left, v.Top, v.Right, v.Bottom), std::tie(c.V.Left, c.V.Top, c.V.Right, c.V.Bottom));
        EXPECT_EQ(std::tie(h.Left, h.Top, h.Right, h.Bottom), std::tie(c.H.Left, c.H.Top, c.H.Right, c.H.Bottom));
    }
}
