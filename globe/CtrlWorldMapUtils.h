#pragma once
// Stateless helpers that the map control and its layers share: the mapping of
// latitude and longitude onto the globe's model space, colours for OpenGL,
// the sun's position, map segments cut into short pieces on the sphere, the
// display lists of the plain globe, areas and meshes of figures on the globe,
// the map scale, modifier keys and two number formatters.
//
// Model space: the earth is the unit sphere at the origin; latitude phi and
// longitude lambda (degrees) lie at (cos phi sin lambda, sin phi,
// cos phi cos lambda), so +y is the north pole, +z (0, 0) and +x (0, 90 E).
//
// Routines that emit vertices expect the caller to have opened the right
// primitive (glBegin) and to close it. Each of them has a pure generator
// (ForEach...) that hands the vertices to a callable instead, which is what
// the GL routine uses and what the tests look at.
#include "foundation/MapTypes.h"
#include "foundation/UColor.h"

#include <QString>
#include <QtGlobal>
#include <cmath>
#include <vector>

using TLatLonPoints = std::vector<TLatLon>;

struct TVec3
{
    double X = 0;
    double Y = 0;
    double Z = 0;
};

// A point on a tangent plane.
struct TPlanePoint
{
    double X = 0;
    double Y = 0;
};

// A colour as OpenGL takes it, each component 0..1.
struct TColorRGBA
{
    float R = 0;
    float G = 0;
    float B = 0;
    float A = 0;
    friend bool operator==(const TColorRGBA&, const TColorRGBA&) = default;
};

inline constexpr double kDegToRad = 0.017453292519943295;

// Colours
quint8 AlphaOf(TColor AColor);
TColorRGBA ColorToRGBA(TColor AColor);
TColorRGBA RGBAWithAlpha(const TColorRGBA& AColor, float AAlpha);

// Points on a sphere of radius R
inline double SphereX(double ALat, double ALon, double R = 1.0)
{
    return R * std::cos(ALat * kDegToRad) * std::sin(ALon * kDegToRad);
}
inline double SphereY(double ALat, double /*ALon*/, double R = 1.0)
{
    return R * std::sin(ALat * kDegToRad);
}
inline double SphereZ(double ALat, double ALon, double R = 1.0)
{
    return R * std::cos(ALat * kDegToRad) * std::cos(ALon * kDegToRad);
}
void SpherePoint(double ALat, double ALon, double& X, double& Y, double& Z, double R = 1.0);
TVec3 LatLonToVec3(const TLatLon& P);
double Vec3Dot(const TVec3& A, const TVec3& B);

// The point where the sun stands in the zenith at a UTC date and time (days
// since 1899-12-30), by Spencer's Fourier series. The longitude lies in
// (-180, 180].
void SubsolarPoint(double AUtc, double& ALat, double& ALon);

// Map segments on the unit sphere, cut into pieces no longer than 0.1 degree
// (on a plate carree whose longitudes shrink with the cosine of the latitude
// nearest the equator). The longitude difference takes the short way across
// the antimeridian. Points are linear in latitude and longitude.
// APieceDeg sets another length of the pieces (a coarser one where the view's
// scale allows it).
inline constexpr double SphereSegmentPieceDeg = 0.1;
int SphereSegmentPieces(double ALat1, double ALon1, double ALat2, double ALon2,
                        double APieceDeg = SphereSegmentPieceDeg);

// ALon2 - ALon1 the short way, across the antimeridian where that is shorter
// (-180 to 180 degrees for longitudes within [-180, 180]).
double ShortLonDelta(double ALon1, double ALon2);

// Calls AEmit(x, y, z) for the end points of every piece: 2n vertices for n
// pieces, one pair when n is 0 or 1. For GL_LINES.
template <class F>
void ForEachSphereSegmentVertex(double ALat1, double ALon1, double ALat2, double ALon2, F&& AEmit,
                                double APieceDeg = SphereSegmentPieceDeg)
{
    const int n = SphereSegmentPieces(ALat1, ALon1, ALat2, ALon2, APieceDeg);
    const double dLon = ShortLonDelta(ALon1, ALon2);
    const double dLat = ALat2 - ALat1;
    auto emitPoint = [&](double lat, double lon) {
        AEmit(SphereX(lat, lon), SphereY(lat, lon), SphereZ(lat, lon));
    };
    if (n <= 1) {
        emitPoint(ALat1, ALon1);
        emitPoint(ALat2, ALon2);
        return;
    }
    double prevLat = ALat1, prevLon = ALon1;
    for (int k = 1; k <= n; ++k) {
        double lat, lon;
        if (k == n) {
            lat = ALat2;
            lon = ALon2;
        } else {
            lat = ALat1 + dLat * k / n;
            lon = ALon1 + dLon * k / n;
        }
        emitPoint(prevLat, prevLon);
        emitPoint(lat, lon);
        prevLat = lat;
        prevLon = lon;
    }
}

// The four corners of a ribbon piece of the given half width (in model units)
// along the great circle from point 1 to point 2: P1 + w, P1 - w, P2 - w,
// P2 + w, w being the great circle plane's unit normal times the half width.
// False when the two points coincide or are antipodal.
bool RibbonQuad(double ALat1, double ALon1, double ALat2, double ALon2, double AHalfWidth, TVec3& C1,
                TVec3& C2, TVec3& C3, TVec3& C4);

// Calls AEmit(corner) for the four corners of each ribbon piece (for GL_QUADS).
template <class F>
void ForEachSphereRibbonVertex(double ALat1, double ALon1, double ALat2, double ALon2, double AHalfWidth,
                               F&& AEmit)
{
    int n = SphereSegmentPieces(ALat1, ALon1, ALat2, ALon2);
    if (n == 0)
        n = 1;
    const double dLon = ShortLonDelta(ALon1, ALon2);
    const double dLat = ALat2 - ALat1;
    double prevLat = ALat1, prevLon = ALon1;
    for (int k = 1; k <= n; ++k) {
        const double lat = (k == n) ? ALat2 : ALat1 + dLat * k / n;
        const double lon = (k == n) ? ALon2 : ALon1 + dLon * k / n;
        TVec3 c1, c2, c3, c4;
        if (RibbonQuad(prevLat, prevLon, lat, lon, AHalfWidth, c1, c2, c3, c4)) {
            AEmit(c1);
            AEmit(c2);
            AEmit(c3);
            AEmit(c4);
        }
        prevLat = lat;
        prevLon = lon;
    }
}

// The GL forms of the two above: glVertex3d calls into an open primitive.
void DrawSphereSegment(double ALat1, double ALon1, double ALat2, double ALon2,
                       double APieceDeg = SphereSegmentPieceDeg);
void DrawSphereRibbon(double ALat1, double ALon1, double ALat2, double ALon2, double AHalfWidth);

// One vertex of the textured sphere: texture coordinates and position.
struct TSphereVertex
{
    float S = 0;
    float T = 0;
    float X = 0;
    float Y = 0;
    float Z = 0;
};
// The quad strips of the textured sphere, one per stack (slices div 2 of
// them), each of slices + 1 upper/lower vertex pairs; empty when the sphere
// degenerates to a point (fewer than 4 slices or radius 0). Negative values
// are taken by their magnitude. Texture s = 0 lies on longitude -180 and grows
// eastwards; t = 0 is the south pole. Single precision throughout.
std::vector<std::vector<TSphereVertex>> TexturedSphereStrips(float ACx, float ACy, float ACz, float ARadius,
                                                             int ASlices);
// (The spheres' display lists are made in patches: USpherePatches.h.)

// Areas
// Area of a circle of surface radius d on a sphere of radius R.
double SphericalCapArea(double D, double R);
// Area of a closed polygon (the smaller of the two regions it bounds).
double SphericalPolygonArea(const TLatLonPoints& APoints, double R);
// Triangles (nine doubles each, for GL_TRIANGLES) filling a polygon of at
// most 85 degrees about its centre, on a sphere of radius R, cut so that no
// edge spans much more than APieceDegrees. AResult is emptied first and stays
// empty for a degenerate or too large polygon.
void BuildSphericalPolygonMesh(std::vector<double>& AResult, const TLatLonPoints& APoints, double R,
                               double APieceDegrees);

double PlaneCross(const TPlanePoint& A, const TPlanePoint& B, const TPlanePoint& C);
bool PointInTriangle(const TPlanePoint& P, const TPlanePoint& A, const TPlanePoint& B, const TPlanePoint& C);
bool SameLatLonPoint(const TLatLon& A, const TLatLon& B);

// The N of a 1:N map scale for a globe of APixelsPerRadian on a screen of
// APixelsPerInch (earth radius 6371009.64 m); 0 when either is <= 0.
double MapScaleDenominator(double APixelsPerRadian, double APixelsPerInch);
// AValue rounded to ADigits significant digits, halves to even; unchanged
// when AValue <= 0 or ADigits < 1.
double RoundToSignificant(double AValue, int ADigits);
// AValue rounded to an integer, with at least three digits ("007").
QString Format3Digits(double AValue);

// Whether the key is held down now.
bool CtrlKeyDown();
bool ShiftKeyDown();
bool AltKeyDown();
