#pragma once
// Geodesics on the WGS-84 ellipsoid: the inverse problem (distance and
// azimuths between two positions) and the direct problem (the position
// reached from a start along an azimuth), by Vincenty's formulae. Where
// Vincenty's iteration does not converge (nearly antipodal points), the start
// azimuth is found by root finding on the longitude that a geodesic reaches.
//
// Angles are in degrees, distances in metres. Nothing raises and nothing
// allocates; latitudes outside -90..90 are clamped.
//
// Accuracy, measured against GeographicLib on random, polar, equatorial,
// meridional and nearly antipodal pairs: distances within 0.1 mm and azimuths
// within 1e-7 degrees on both paths of the inverse problem; we promise 1 mm
// and 1e-6 degrees (1e-5 degrees for azimuths from the root finder). The
// direct problem lands within a millimetre of the exact end point.

// The ellipsoid.
inline constexpr double WGS84_A = 6378137.0;                 // semi-major axis, m
inline constexpr double WGS84_F = 0.0033528106647474805;     // flattening 1/298.257223563
inline constexpr double WGS84_B = 6356752.314245179;         // semi-minor axis, m
inline constexpr double WGS84_EP2 = 0.006739496742276434;    // second eccentricity squared
inline constexpr double MetresPerNauticalMile = 1852.0;

// How WGS84InverseMethod found its answer.
enum TGeodesicMethod
{
    gmCoincident, // the same point (or the same pole): distance 0
    gmPole,       // from a pole, along the meridian
    gmEquator,    // both on the equator, along it
    gmVincenty,   // Vincenty's iteration converged and was confirmed
    gmRootFinder  // the start azimuth was found by root finding
};

// Distance (m) and azimuths between two points; azimuths in 0 <= a < 360,
// Azimuth2 being the direction of travel at point 2.
void WGS84Inverse(double Lat1, double Lon1, double Lat2, double Lon2, double& Distance, double& Azimuth1,
                  double& Azimuth2);
// WGS84Inverse, also telling which way the answer was found (for tests and diagnostics).
TGeodesicMethod WGS84InverseMethod(double Lat1, double Lon1, double Lat2, double Lon2, double& Distance,
                                   double& Azimuth1, double& Azimuth2);
double WGS84Distance(double Lat1, double Lon1, double Lat2, double Lon2);
double WGS84Azimuth(double Lat1, double Lon1, double Lat2, double Lon2);
// The end point after Distance metres along Azimuth1: Lon2 in -180 < lon <= 180,
// Azimuth2 in 0 <= a < 360.
void WGS84Direct(double Lat1, double Lon1, double Azimuth1, double Distance, double& Lat2, double& Lon2,
                 double& Azimuth2);

// Angle - 360 * floor(Angle / 360); a rounded result of 360 becomes 0.
double WrapDegrees360(double Angle);
// WrapDegrees360, less 360 when above 180: -180 < result <= 180.
double WrapDegrees180(double Angle);
