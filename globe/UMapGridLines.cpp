/*
 * Turns grid sets into plain vertex lists and decides which of them a frame draws.
 * GridMainPolylines and GridAxisPolylines split a set: the equator, prime meridian and 180th of a
 * graticule go to the axis part, its other lines to the main part. Both start from
 * GridEffectiveSpacing, so they agree on the spacing and on where meridians end. GridDrawPlan then
 * picks, for the sets drawn now, which add their axis part. No state is kept between calls.
 */
#include "globe/UMapGridLines.h"

#include <algorithm>
#include <cmath>

bool SameGridLines(const TMapGridLines& A, const TMapGridLines& B)
{
    return A.Kind == B.Kind && std::fabs(A.Spacing - B.Spacing) <= 1e-9 && A.EquatorColor == B.EquatorColor &&
           A.PoleColor == B.PoleColor && std::fabs(double(A.Width) - double(B.Width)) <= 1e-6 &&
           A.Stipple == B.Stipple;
}

// The floor of 0.1 degrees bounds the number of lines: at most 899 parallels on either side of the
// equator.
double GridEffectiveSpacing(const TMapGridLines& ASet)
{
    // A NaN spacing (a broken setting) is drawn as the finest one too.
    return ASet.Spacing >= 0.1 ? ASet.Spacing : 0.1;
}

TGridPolyline GridParallel(double ALatitude)
{
    TGridPolyline line;
    line.reserve(361);
    for (int lon = -180; lon <= 180; ++lon)
        line.push_back(TLatLon{ALatitude, double(lon)});
    return line;
}

TGridPolyline GridMeridian(double ALongitude, double AMaxLatitude)
{
    TGridPolyline line;
    line.reserve(size_t(std::max(0.0, 2 * AMaxLatitude)) + 2);
    // Counted in whole steps from the start, so that no rounding creeps in.
    for (int k = 0;; ++k) {
        const double lat = -AMaxLatitude + k;
        // The tolerance keeps the last step off AMaxLatitude, which is added once after the loop:
        // a cap of 89.9 gives -89.9, -88.9, ..., 89.1, then 89.9.
        if (!(lat < AMaxLatitude - 1e-9))
            break;
        line.push_back(TLatLon{lat, ALongitude});
    }
    line.push_back(TLatLon{AMaxLatitude, ALongitude});
    return line;
}

namespace {

// The meridians of a set stop short of the poles by one spacing, at most 10
// degrees, where they would crowd together.
double MeridianCap(double ASpacing)
{
    return std::min(ASpacing, 10.0);
}

} // namespace

std::vector<TGridPolyline> GridMainPolylines(const TMapGridLines& ASet)
{
    std::vector<TGridPolyline> lines;
    const double s = GridEffectiveSpacing(ASet);
    switch (ASet.Kind) {
    case mgkParallels: {
        // Just under 90, so that no parallel falls on a pole: spacing 30 gives n = 2 and the
        // latitudes -60, -30, 30 and 60.
        const int n = int(std::floor(89.999999999 / s));
        for (int k = -n; k <= n; ++k)
            if (k != 0)
                lines.push_back(GridParallel(k * s));
        break;
    }
    case mgkMeridians: {
        const double top = 90 - MeridianCap(s);
        for (long long g = static_cast<long long>(std::ceil(-180 / s - 1e-9));; ++g) {
            const double lon = double(g) * s;
            if (!(lon < 179.999999999))
                break;
            // These two belong to the axis part; here they would run over a cardinal-meridians
            // set.
            if (std::fabs(lon) <= 1e-9 || std::fabs(lon + 180) <= 1e-9)
                continue;
            lines.push_back(GridMeridian(lon, top));
        }
        break;
    }
    case mgkEquator:
        lines.push_back(GridParallel(0));
        break;
    case mgkTropics:
        lines.push_back(GridParallel(TropicLatitude));
        lines.push_back(GridParallel(-TropicLatitude));
        break;
    case mgkPolarCircles:
        lines.push_back(GridParallel(PolarCircleLatitude));
        lines.push_back(GridParallel(-PolarCircleLatitude));
        break;
    case mgkCardinalMeridians:
        lines.push_back(GridMeridian(0, 90));
        lines.push_back(GridMeridian(-180, 90));
        break;
    }
    return lines;
}

std::vector<TGridPolyline> GridAxisPolylines(const TMapGridLines& ASet)
{
    std::vector<TGridPolyline> lines;
    const double s = GridEffectiveSpacing(ASet);
    if (ASet.Kind == mgkParallels)
        lines.push_back(GridParallel(0));
    else if (ASet.Kind == mgkMeridians) {
        const double top = 90 - MeridianCap(s);
        lines.push_back(GridMeridian(0, top));
        const double q = 180 / s;
        // The 180th meridian belongs to the set only when whole steps reach it: 180 / 30 = 6 does,
        // 180 / 50 = 3.6 does not.
        if (std::fabs(q - std::round(q)) <= 1e-6)
            lines.push_back(GridMeridian(-180, top));
    }
    return lines;
}

TColorRGBA GridVertexColor(const TMapGridLines& ASet, double ALatitude)
{
    const TColorRGBA equ = ColorToRGBA(ASet.EquatorColor);
    if (ASet.Kind == mgkEquator || ASet.Kind == mgkTropics || ASet.Kind == mgkPolarCircles)
        return equ;
    const TColorRGBA pol = ColorToRGBA(ASet.PoleColor);
    // Blends by distance from the equator: latitude 45 or -45 gives f = 0.5, halfway between the
    // colours.
    const float f = float(std::min(std::fabs(ALatitude) / 90.0, 1.0));
    return TColorRGBA{equ.R + f * (pol.R - equ.R), equ.G + f * (pol.G - equ.G), equ.B + f * (pol.B - equ.B),
                      equ.A + f * (pol.A - equ.A)};
}

bool GridLineOneColor(const TMapGridLines& ASet, const TGridPolyline& ALine, TColorRGBA& AColor)
{
    if (ALine.empty())
        return false;
    // AColor is written before the test, so on false it holds the first vertex's colour; an empty
    // line leaves it alone.
    AColor = GridVertexColor(ASet, ALine.front().Latitude);
    for (const TLatLon& p : ALine)
        if (GridVertexColor(ASet, p.Latitude) != AColor)
            return false;
    return true;
}

int GridStippleFactor(const TMapGridLines& ASet)
{
    // Clamped before the cast to int, which could not hold a huge width. Width 5.9 gives 5 / 2 =
    // 2, and width 1 gives 0, raised to 1.
    const double w = std::isfinite(ASet.Width) ? std::clamp(double(ASet.Width), 0.0, 512.0) : 1.0;
    return std::max(int(std::trunc(w)) / 2, 1);
}

std::vector<TGridDrawStep> GridDrawPlan(const std::vector<TMapGridLines>& ASets, const std::vector<bool>& ADrawn)
{
    const size_t n = std::min(ASets.size(), ADrawn.size());
    bool equatorDrawn = false, cardinalDrawn = false;
    // A full pass first, since an equator or cardinal set later in the list must also hold back
    // the axis of an earlier set.
    for (size_t i = 0; i < n; ++i)
        if (ADrawn[i]) {
            equatorDrawn = equatorDrawn || ASets[i].Kind == mgkEquator;
            cardinalDrawn = cardinalDrawn || ASets[i].Kind == mgkCardinalMeridians;
        }
    std::vector<TGridDrawStep> steps;
    for (size_t i = 0; i < n; ++i) {
        if (!ADrawn[i])
            continue;
        const TMapGridKind kind = ASets[i].Kind;
        const bool axis = (kind == mgkParallels && !equatorDrawn) || (kind == mgkMeridians && !cardinalDrawn);
        steps.push_back(TGridDrawStep{int(i), axis});
    }
    return steps;
}
