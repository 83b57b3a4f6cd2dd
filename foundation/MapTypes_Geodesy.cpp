// The geodesic entry points of the system: the ellipsoid for the earth in
// nautical miles, a sphere of the given radius otherwise.
#include "MapTypes.h"

#include "UWGS84.h"

#include <algorithm>
#include <cmath>

namespace {

// Degrees to radians, and its inverse below. Angles enter and leave these functions in degrees;
// only the trigonometry in between works in radians.
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

bool IsEllipsoidRadius(double Radius)
{
    // The radius acts as a switch as well as a size: within 1e-6 of EarthRadiusNM it picks the
    // ellipsoid, and any other value is computed as a sphere. The tolerance absorbs small rounding
    // in the caller's value.
    return std::abs(Radius - EarthRadiusNM) <= 1e-6;
}

// The haversine central angle in radians.
double HaversineAngle(const TLatLon& From, const TLatLon& To)
{
    const double phi1 = From.Latitude * kDegToRad;
    const double phi2 = To.Latitude * kDegToRad;
    const double sdPhi = std::sin((phi2 - phi1) / 2);
    const double sdLambda = std::sin((To.Longitude - From.Longitude) * kDegToRad / 2);
    // Rounding can push the sum just past 1 for nearly opposite points, and sqrt(1 - h) would then
    // be NaN.
    const double h = std::clamp(sdPhi * sdPhi + std::cos(phi1) * std::cos(phi2) * sdLambda * sdLambda, 0.0, 1.0);
    return 2 * std::atan2(std::sqrt(h), std::sqrt(1 - h));
}

} // namespace

double LatLonDistance(const TLatLon& From, const TLatLon& To, double Radius)
{
    if (IsEllipsoidRadius(Radius))
        return WGS84Distance(From.Latitude, From.Longitude, To.Latitude, To.Longitude) / MetresPerNauticalMile;
    return SphereDistance(From, To, Radius);
}

double SphereDistance(const TLatLon& From, const TLatLon& To, double Radius)
{
    return Radius * HaversineAngle(From, To);
}

double CentralAngle(const TLatLon& From, const TLatLon& To)
{
    return HaversineAngle(From, To) * kRadToDeg;
}

double LatLonAzimuth(const TLatLon& From, const TLatLon& To)
{
    // Takes no radius, so the bearing comes from the ellipsoid even where the caller measures
    // distances on a sphere.
    return WGS84Azimuth(From.Latitude, From.Longitude, To.Latitude, To.Longitude);
}

TLatLon LatLonDestination(const TLatLon& Start, double Bearing, double Distance, double Radius)
{
    if (IsEllipsoidRadius(Radius)) {
        TLatLon r;
        double azimuth2;
        // The direct solution also yields an azimuth at the far end, which is dropped here.
        WGS84Direct(Start.Latitude, Start.Longitude, Bearing, Distance * MetresPerNauticalMile, r.Latitude,
                    r.Longitude, azimuth2);
        return r;
    }
    // Distance and Radius must share a unit, as only their ratio counts: 50 on a radius of 100 is
    // an angle of 0.5 radians.
    const double delta = Distance / Radius;
    const double theta = Bearing * kDegToRad;
    const double phi1 = Start.Latitude * kDegToRad;
    const double lambda1 = Start.Longitude * kDegToRad;
    // The sine of the new latitude, held to the domain of asin against rounding near the poles.
    const double s =
        std::clamp(std::sin(phi1) * std::cos(delta) + std::cos(phi1) * std::sin(delta) * std::cos(theta), -1.0, 1.0);
    const double phi2 = std::asin(s);
    const double lambda2 =
        lambda1 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1), std::cos(delta) - std::sin(phi1) * s);
    double lon = lambda2 * kRadToDeg;
    // Bounded loops: a longitude beyond any real value (or NaN) is left alone.
    if (std::isfinite(lon) && std::abs(lon) < 1e6) {
        // Going 20 degrees east along the equator from 170 gives 190, which becomes -170. Exactly
        // 180 and -180 both stay as they are.
        while (lon > 180)
            lon -= 360;
        while (lon < -180)
            lon += 360;
    }
    return MakeLatLon(phi2 * kRadToDeg, lon);
}
