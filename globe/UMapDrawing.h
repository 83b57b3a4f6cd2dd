#pragma once
// The geometry behind the map control's public drawing helpers (points,
// routes, circles, rings and the centre cross-hairs; TBaseWorldMapGL::Draw...):
// the vertices that each helper hands to OpenGL, computed here without it so
// that they can be checked on their own.
#include "foundation/MapTypes.h"

#include <vector>

// The earth's circumference in nautical miles (2 pi times 3440.07): the
// measure of circle radii.
inline constexpr double EarthCircumferenceNM = 21614.59727966928;

// The vertices of the shortest route from AP0 to AP1 along the geodesic of
// the WGS-84 ellipsoid, as one line strip, no two neighbours more than
// AStepNM apart (at least 0.01 NM, at most 20000 pieces).
// - A route shorter than 5 NM (on the sphere) is the straight segment between
//   its ends.
// - Otherwise a route with an end at exactly (0, 0), an unset point, is empty.
// - The strip runs from the western end (the one with the smaller longitude;
//   AP1 when both are equal) to the eastern one, whose vertex is the given
//   point itself.
std::vector<TLatLon> GeodesicRoutePoints(const TLatLon& AP0, const TLatLon& AP1, double AStepNM);
// The vertex spacing of the routes the map control draws: a piece of 1 NM
// strays less than a metre from the ellipsoid's geodesic.
inline constexpr double GCRouteStepNM = 1.0;

// A small circle on the unit sphere as the map control draws it: the plane
// of the circle lies PlaneOffset (<= 0) below the tangent plane at Center,
// with the circle's radius Radius in that plane. A circle larger than a
// hemisphere is the smaller circle around the antipode.
struct TCirclePlane
{
    TLatLon Center;
    double Radius = 0;
    double PlaneOffset = 0;
};
TCirclePlane CirclePlaneOf(const TLatLon& ACenter, double ARadiusNM);

// The 72 rim points (x, y) of a circle perimeter in its plane, for the
// angles 0, 5, ..., 355 degrees, and the 73 rim points of a filled circle for
// 360, 355, ..., 0.
struct TPlaneVertex
{
    double X = 0;
    double Y = 0;
};
std::vector<TPlaneVertex> CirclePerimeterVertices(double ARadius);
std::vector<TPlaneVertex> FilledCircleRimVertices(double ARadius);

// The 74 vertices of a filled ring's triangle strip: for n = 360, 355, ...,
// -5 degrees, alternately on the outer radius (n even) and on the inner one
// (n odd), both radii in degrees of latitude; the longitude offset is
// stretched by 1 / cos(latitude of the centre) (which stops growing within a
// millionth of a degree of a pole).
std::vector<TLatLon> FilledRingVertices(const TLatLon& ACenter, double AInnerRadius, double AOuterRadius);

// The two bars of the centre cross-hairs in client pixels (left, top, right,
// bottom; right and bottom exclusive), for a client area of AWidth by
// AHeight, a line width (0 and below count as 1) and the cross's size.
struct TPixelRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};
void CrosshairBars(int AWidth, int AHeight, int ALineWidth, int ASizePixels, TPixelRect& AVertical,
                   TPixelRect& AHorizontal);
