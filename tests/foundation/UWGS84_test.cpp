// Geodesy on the WGS-84 ellipsoid, checked against GeographicLib (exact to a
// few nanometres), and the spherical branch of the system's entry points.
#include "foundation/MapTypes.h"
#include "foundation/UWGS84.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

const GeographicLib::Geodesic& Oracle()
{
    return GeographicLib::Geodesic::WGS84();
}

// The smallest difference between two directions, in degrees.
double AngleDiff(double a, double b)
{
    double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

struct TPair
{
    double Lat1, Lon1, Lat2, Lon2;
    const char* Kind;
};

// Random pairs of every kind that takes its own path through the solver.
std::vector<TPair> RandomPairs()
{
    std::mt19937_64 rng(20250101);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_real_distribution<double> lon(-180, 180);
    auto lat = [&] { return std::asin(2 * unit(rng) - 1) * 57.29577951308232; }; // uniform on the sphere
    std::vector<TPair> pairs;
    for (int i = 0; i < 6000; ++i)
        pairs.push_back({lat(), lon(rng), lat(), lon(rng), "general"});
    for (int i = 0; i < 1000; ++i) {
        // Short legs, as flight-plan legs are.
        const double la = lat() * 0.9, lo = lon(rng);
        pairs.push_back({la, lo, la + (unit(rng) - 0.5) * 2, lo + (unit(rng) - 0.5) * 2, "short"});
    }
    for (int i = 0; i < 800; ++i) {
        const double pole = unit(rng) < 0.5 ? 90 : -90;
        const double near = pole - std::copysign(unit(rng) * 1e-3, pole);
        pairs.push_back({i % 2 ? pole : near, lon(rng), lat(), lon(rng), "polar"});
    }
    for (int i = 0; i < 800; ++i)
        pairs.push_back({0, lon(rng), i % 2 ? 0 : (unit(rng) - 0.5) * 1e-3, lon(rng), "equatorial"});
    for (int i = 0; i < 800; ++i) {
        const double lo = lon(rng);
        pairs.push_back({lat(), lo, lat(), i % 2 ? lo : lo + 180, "meridional"});
    }
    for (int i = 0; i < 1600; ++i) {
        // Within a degree of the antipode, many within a hundredth.
        const double la = lat(), lo = lon(rng);
        const double spread = i % 2 ? 1.0 : 0.01;
        pairs.push_back({la, lo, -la + (unit(rng) - 0.5) * spread, lo + 180 - unit(rng) * spread, "antipodal"});
    }
    return pairs;
}

} // namespace

TEST(Geodesy, InverseAgreesWithGeographicLib)
{
    int rootFinderCount = 0;
    double maxVincentyDistErr = 0, maxVincentyAzErr = 0, maxRootDistErr = 0, maxRootAzErr = 0;
    for (const TPair& p : RandomPairs()) {
        double s, az1, az2;
        const TGeodesicMethod method = WGS84InverseMethod(p.Lat1, p.Lon1, p.Lat2, p.Lon2, s, az1, az2);
        double gs, gaz1, gaz2;
        Oracle().Inverse(p.Lat1, p.Lon1, p.Lat2, p.Lon2, gs, gaz1, gaz2);
        const std::string where = std::string(p.Kind) + " (" + std::to_string(p.Lat1) + ", " +
                                  std::to_string(p.Lon1) + ") to (" + std::to_string(p.Lat2) + ", " +
                                  std::to_string(p.Lon2) + ")";
        ASSERT_TRUE(std::isfinite(s) && std::isfinite(az1) && std::isfinite(az2)) << where;
        ASSERT_GE(az1, 0) << where;
        ASSERT_LT(az1, 360) << where;
        ASSERT_GE(az2, 0) << where;
        ASSERT_LT(az2, 360) << where;
        const double distErr = std::abs(s - gs);
        if (method == gmRootFinder) {
            ++rootFinderCount;
            maxRootDistErr = std::max(maxRootDistErr, distErr);
            maxRootAzErr = std::max({maxRootAzErr, AngleDiff(az1, gaz1), AngleDiff(az2, gaz2)});
            // The documented accuracy of the fallback.
            EXPECT_LT(distErr, 0.001) << where;
            EXPECT_LT(AngleDiff(az1, gaz1), 1e-5) << where;
            EXPECT_LT(AngleDiff(az2, gaz2), 1e-5) << where;
            continue;
        }
        maxVincentyDistErr = std::max(maxVincentyDistErr, distErr);
        EXPECT_LT(distErr, 0.001) << where;
        // At a pole the azimuth is named by the meridian; both libraries agree
        // on that, but there is no local direction to compare beyond it.
        const bool atPole = std::abs(p.Lat1) == 90 || std::abs(p.Lat2) == 90;
        if (!atPole && s > 1) {
            maxVincentyAzErr = std::max({maxVincentyAzErr, AngleDiff(az1, gaz1), AngleDiff(az2, gaz2)});
            EXPECT_LT(AngleDiff(az1, gaz1), 1e-6) << where;
            EXPECT_LT(AngleDiff(az2, gaz2), 1e-6) << where;
        }
    }
    // The fallback must really have been exercised by the antipodal pairs.
    EXPECT_GT(rootFinderCount, 100);
    std::printf("vincenty: max distance error %.3g m, max azimuth error %.3g deg; root finder: %d pairs, max "
                "distance error %.3g m, max azimuth error %.3g deg\n",
                maxVincentyDistErr, maxVincentyAzErr, rootFinderCount, maxRootDistErr, maxRootAzErr);
}

TEST(Geodesy, DirectAgreesWithGeographicLibAndRoundTripsTheInverse)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    double maxErr = 0, maxRootErr = 0;
    for (const TPair& p : RandomPairs()) {
        double s, az1, az2;
        const bool root = WGS84InverseMethod(p.Lat1, p.Lon1, p.Lat2, p.Lon2, s, az1, az2) == gmRootFinder;
        double lat2, lon2, faz2;
        WGS84Direct(p.Lat1, p.Lon1, az1, s, lat2, lon2, faz2);
        const std::string where = std::string(p.Kind) + " (" + std::to_string(p.Lat1) + ", " +
                                  std::to_string(p.Lon1) + ") to (" + std::to_string(p.Lat2) + ", " +
                                  std::to_string(p.Lon2) + ")";
        ASSERT_GT(lon2, -180) << where;
        ASSERT_LE(lon2, 180) << where;
        // Back at point 2: within a millimetre; within a centimetre from the
        // root finder's azimuth, where a millionth of a degree moves the end
        // point by millimetres.
        double miss, m1, m2;
        Oracle().Inverse(p.Lat2, p.Lon2, lat2, lon2, miss, m1, m2);
        (root ? maxRootErr : maxErr) = std::max(root ? maxRootErr : maxErr, miss);
        EXPECT_LT(miss, root ? 0.01 : 0.001) << where;
    }
    // And the direct problem on its own, from random starts and azimuths.
    for (int i = 0; i < 3000; ++i) {
        const double lat1 = (unit(rng) - 0.5) * 180, lon1 = (unit(rng) - 0.5) * 360;
        const double azi = unit(rng) * 360, dist = unit(rng) * 19e6;
        double lat2, lon2, az2, glat2, glon2, gaz2;
        WGS84Direct(lat1, lon1, azi, dist, lat2, lon2, az2);
        Oracle().Direct(lat1, lon1, azi, dist, glat2, glon2, gaz2);
        double miss, a1, a2;
        Oracle().Inverse(lat2, lon2, glat2, glon2, miss, a1, a2);
        EXPECT_LT(miss, 0.001) << lat1 << ", " << lon1 << " azimuth " << azi << " distance " << dist;
        EXPECT_LT(AngleDiff(az2, gaz2), 1e-6) << lat1 << ", " << lon1 << " azimuth " << azi;
    }
    std::printf("round trip: max miss %.3g m (%.3g m from root-finder azimuths)\n", maxErr, maxRootErr);
}

TEST(Geodesy, SpecialPositions)
{
    double s, az1, az2;
    // Coincident points and the same pole.
    EXPECT_EQ(WGS84InverseMethod(50, 8, 50, 8, s, az1, az2), gmCoincident);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(az1, 0);
    EXPECT_EQ(WGS84InverseMethod(90, 0, 90, 120, s, az1, az2), gmCoincident);
    EXPECT_EQ(s, 0);

    // The meridian quadrant from the south pole, heading north; from the north
    // pole heading south.
    EXPECT_EQ(WGS84InverseMethod(-90, 0, 0, 0, s, az1, az2), gmPole);
    EXPECT_NEAR(s, 10001965.729, 0.001);
    EXPECT_EQ(az1, 0);
    WGS84Inverse(90, 0, 0, 0, s, az1, az2);
    EXPECT_NEAR(s, 10001965.729, 0.001);
    EXPECT_EQ(az1, 180);

    // Along the equator, and across it to beyond the longest equatorial geodesic.
    EXPECT_EQ(WGS84InverseMethod(0, 0, 0, 90, s, az1, az2), gmEquator);
    EXPECT_DOUBLE_EQ(s, WGS84_A * M_PI / 2);
    EXPECT_DOUBLE_EQ(WGS84Azimuth(0, 0, 0, 10), 90);
    EXPECT_DOUBLE_EQ(WGS84Azimuth(0, 10, 0, 0), 270);
    double gs, gaz1, gaz2;
    WGS84Inverse(0, 0, 0, 179.9, s, az1, az2);
    Oracle().Inverse(0, 0, 0, 179.9, gs, gaz1, gaz2);
    EXPECT_NEAR(s, gs, 0.005);
    // Exactly antipodal on the equator: the shortest way runs over a pole.
    WGS84Inverse(0, 0, 0, 180, s, az1, az2);
    EXPECT_NEAR(s, 2 * 10001965.729, 0.002);
    EXPECT_TRUE(AngleDiff(az1, 0) < 1e-9 || AngleDiff(az1, 180) < 1e-9) << az1;

    // The nearly antipodal example ends with a finite distance.
    WGS84Inverse(0, 0, 0.5, 179.7, s, az1, az2);
    Oracle().Inverse(0, 0, 0.5, 179.7, gs, gaz1, gaz2);
    EXPECT_NEAR(s, gs, 0.005);

    // Latitudes beyond the poles are clamped.
    EXPECT_DOUBLE_EQ(WGS84Distance(-95, 0, 0, 0), WGS84Distance(-90, 0, 0, 0));
}

TEST(Geodesy, WrapDegrees)
{
    struct
    {
        double In, W360, W180;
    } cases[] = {
        {0, 0, 0}, {360, 0, 0}, {-1, 359, -1}, {180, 180, 180}, {-180, 180, 180},
        {181, 181, -179}, {725, 5, 5}, {-1e-20, 0, 0}, // the last would round to 360
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(WrapDegrees360(c.In), c.W360) << c.In;
        EXPECT_DOUBLE_EQ(WrapDegrees180(c.In), c.W180) << c.In;
    }
}

TEST(Geodesy, EntryPointsChooseEllipsoidOrSphere)
{
    const TLatLon a = MakeLatLon(0, 0), b = MakeLatLon(0, 90);
    EXPECT_NEAR(LatLonDistance(a, b, EarthRadiusNM), 5409.6945, 1e-4);
    EXPECT_NEAR(LatLonDistance(a, b, 3440), 3440 * M_PI / 2, 1e-9);
    EXPECT_NEAR(LatLonDistance(a, b, 3440), 5403.5394, 1e-4);
    // The selecting tolerance is 1e-6.
    EXPECT_DOUBLE_EQ(LatLonDistance(a, b, 3440.0700005), LatLonDistance(a, b, EarthRadiusNM));
    EXPECT_NEAR(LatLonDistance(a, b, 3440.071), 3440.071 * M_PI / 2, 1e-9);
    // Equal positions, both models.
    const TLatLon p = MakeLatLon(47.4, -122.3);
    EXPECT_EQ(LatLonDistance(p, p, EarthRadiusNM), 0);
    EXPECT_EQ(LatLonDistance(p, p, EarthRadiusFeet), 0);
    EXPECT_EQ(CentralAngle(p, p), 0);
    EXPECT_NEAR(CentralAngle(a, b), 90, 1e-12);
    EXPECT_DOUBLE_EQ(LatLonAzimuth(a, MakeLatLon(0, 10)), 90);
    EXPECT_DOUBLE_EQ(LatLonAzimuth(MakeLatLon(0, 10), a), 270);

    // A real leg in nautical miles against GeographicLib.
    const TLatLon ksea = MakeLatLon(47.449, -122.309), egll = MakeLatLon(51.4775, -0.461389);
    double gs, gaz1, gaz2;
    Oracle().Inverse(ksea.Latitude, ksea.Longitude, egll.Latitude, egll.Longitude, gs, gaz1, gaz2);
    EXPECT_NEAR(LatLonDistance(ksea, egll, EarthRadiusNM), gs / 1852, 1e-6);
    EXPECT_NEAR(LatLonAzimuth(ksea, egll), gaz1, 1e-6);
    const TLatLon end = LatLonDestination(ksea, gaz1, gs / 1852, EarthRadiusNM);
    EXPECT_NEAR(end.Latitude, egll.Latitude, 1e-8);
    EXPECT_NEAR(end.Longitude, egll.Longitude, 1e-8);
}

TEST(Geodesy, SphericalBranch)
{
    // Haversine against the spherical law of cosines on random pairs.
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> lat(-90, 90), lon(-180, 180);
    const double d2r = M_PI / 180;
    for (int i = 0; i < 1000; ++i) {
        const TLatLon a = MakeLatLon(lat(rng), lon(rng)), b = MakeLatLon(lat(rng), lon(rng));
        const double cosc = std::sin(a.Latitude * d2r) * std::sin(b.Latitude * d2r) +
                            std::cos(a.Latitude * d2r) * std::cos(b.Latitude * d2r) *
                                std::cos((b.Longitude - a.Longitude) * d2r);
        const double c = std::acos(std::clamp(cosc, -1.0, 1.0));
        EXPECT_NEAR(SphereDistance(a, b, 1000), 1000 * c, 1e-6);
        EXPECT_NEAR(LatLonDistance(a, b, 1000), 1000 * c, 1e-6);
        EXPECT_NEAR(CentralAngle(a, b), c / d2r, 1e-7);

        // The spherical destination lands at the distance and bearing it was given.
        const double bearing = lon(rng) + 180, dist = std::abs(lat(rng)) / 90 * 3000;
        const TLatLon e = LatLonDestination(a, bearing, dist, 1000);
        EXPECT_GE(e.Longitude, -180);
        EXPECT_LE(e.Longitude, 180);
        EXPECT_NEAR(SphereDistance(a, e, 1000), dist, 1e-6);
    }
    // Across the antimeridian, both models wrap the longitude.
    const TLatLon start = MakeLatLon(10, 179.5);
    const TLatLon east = LatLonDestination(start, 90, 120, 3440);
    EXPECT_LT(east.Longitude, -178);
    EXPECT_GE(east.Longitude, -180);
    const TLatLon eastE = LatLonDestination(start, 90, 120, EarthRadiusNM);
    EXPECT_LT(eastE.Longitude, -178);
    EXPECT_GT(eastE.Longitude, -180);
    const TLatLon west = LatLonDestination(MakeLatLon(10, -179.5), 270, 120, 3440);
    EXPECT_GT(west.Longitude, 178);
    EXPECT_LE(west.Longitude, 180);
    // Feet take the spherical branch too.
    EXPECT_NEAR(LatLonDistance(MakeLatLon(0, 0), MakeLatLon(0, 1), EarthRadiusFeet),
                EarthRadiusFeet * M_PI / 180, 1e-6);
}
