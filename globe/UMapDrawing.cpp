/*
 * Computes vertices for routes, circles, rings and cross-hairs as plain values, with no state
 * between calls. Routes and rings come back as latitude and longitude, circle rims as points in
 * the circle's own plane, which CirclePlaneOf places and sizes, and cross-hairs as pixel
 * rectangles.
 */
#include "globe/UMapDrawing.h"

#include "globe/CtrlWorldMapUtils.h"

#include <algorithm>
#include <cmath>

std::vector<TLatLon> GeodesicRoutePoints(const TLatLon& AP0, const TLatLon& AP1, double AStepNM)
{
    // Tested before the unset-point check, so a short route touching (0, 0) is still drawn.
    if (SphereDistance(AP0, AP1, EarthRadiusNM) < 5)
        return {AP0, AP1};
    if (IsZeroLatLon(AP0) || IsZeroLatLon(AP1))
        return {};
    const bool p0East = AP0.Longitude >= AP1.Longitude;
    const TLatLon& e = p0East ? AP0 : AP1;
    const TLatLon& w = p0East ? AP1 : AP0;

    // The inverse problem gives the shortest way, across the antimeridian
    // where that is shorter; the direct problem from the western end walks
    // along it.
    const double distance = LatLonDistance(w, e, EarthRadiusNM);
    const double azimuth = LatLonAzimuth(w, e);
    if (!std::isfinite(distance) || !std::isfinite(azimuth))
        return {w, e};
    const double step = std::max(std::isfinite(AStepNM) ? AStepNM : 0.0, 0.01);
    // 100 NM at a step of 30 gives 4 pieces of 25 NM. Clamping before the cast keeps a huge
    // quotient within the range of int.
    const int pieces = int(std::clamp(std::ceil(distance / step), 1.0, 20000.0));
    std::vector<TLatLon> points;
    points.reserve(size_t(pieces) + 1);
    points.push_back(w);
    // Each point is reckoned from the western end, so errors do not add up along the way.
    for (int k = 1; k < pieces; ++k)
        points.push_back(LatLonDestination(w, azimuth, distance * k / pieces, EarthRadiusNM));
    points.push_back(e);
    return points;
}

TCirclePlane CirclePlaneOf(const TLatLon& ACenter, double ARadiusNM)
{
    TCirclePlane plane;
    plane.Center = ACenter;
    const double rho = ARadiusNM * 360 / EarthCircumferenceNM; // degrees of arc
    // The radius is sin(rho): 30 degrees gives a = 60, radius 0.5 and offset -0.134. At 120
    // degrees a is -30, so the antipode with a = 30 describes the same circle.
    double a = 90 - rho;
    if (a < 0) {
        plane.Center = Antipode(ACenter);
        a = -a;
    }
    plane.Radius = std::cos(a * kDegToRad);
    plane.PlaneOffset = std::sqrt(std::max(0.0, 1 - plane.Radius * plane.Radius)) - 1;
    return plane;
}

std::vector<TPlaneVertex> CirclePerimeterVertices(double ARadius)
{
    std::vector<TPlaneVertex> rim;
    rim.reserve(72);
    // The start is not repeated at the end, unlike the filled rim below, whose last point closes
    // it.
    for (int deg = 0; deg < 360; deg += 5)
        rim.push_back(TPlaneVertex{ARadius * std::cos(deg * kDegToRad), ARadius * std::sin(deg * kDegToRad)});
    return rim;
}

std::vector<TPlaneVertex> FilledCircleRimVertices(double ARadius)
{
    std::vector<TPlaneVertex> rim;
    rim.reserve(73);
    for (int deg = 360; deg >= 0; deg -= 5)
        rim.push_back(TPlaneVertex{ARadius * std::cos(deg * kDegToRad), ARadius * std::sin(deg * kDegToRad)});
    return rim;
}

std::vector<TLatLon> FilledRingVertices(const TLatLon& ACenter, double AInnerRadius, double AOuterRadius)
{
    double c = std::cos(ACenter.Latitude * kDegToRad);
    // At a pole the stretch would be infinite; the ring there degenerates
    // instead of giving vertices of no number.
    constexpr double kMinCos = 1.7453292519943295e-8; // cos(90 - 1e-6 degrees)
    if (std::fabs(c) < kMinCos)
        c = c < 0 ? -kMinCos : kMinCos;
    std::vector<TLatLon> strip;
    strip.reserve(74);
    // The last two steps, 0 and -5, repeat the angles 360 and 355 and close the strip. In C++ -5 %
    // 2 is -1, hence the comparison with 0.
    for (int n = 360; n >= -5; n -= 5) {
        const double r = (n % 2 != 0) ? AInnerRadius : AOuterRadius;
        const double t = n * kDegToRad;
        // At latitude 60 the cosine is 0.5, so one degree of radius spans two of longitude. The
        // longitude is not wrapped, which keeps neighbouring vertices together.
        strip.push_back(TLatLon{ACenter.Latitude + r * std::cos(t), ACenter.Longitude + r * std::sin(t) / c});
    }
    return strip;
}

void CrosshairBars(int AWidth, int AHeight, int ALineWidth, int ASizePixels, TPixelRect& AVertical,
                   TPixelRect& AHorizontal)
{
    const int w = std::max(ALineWidth, 1);
    const int d = ASizePixels - w;
    const int arm = d >= 2 ? d / 2 : 1;
    const int x0 = AWidth / 2 - w / 2;
    const int y0 = AHeight / 2 - w / 2;
    // An 800 by 600 client with width 3 and size 21 gives arms of 9 and the vertical bar (399,
    // 290, 402, 311).
    AVertical = TPixelRect{x0, y0 - arm, x0 + w, y0 + w + arm};
    AHorizontal = TPixelRect{x0 - arm, y0, x0 + w + arm, y0 + w};
}
