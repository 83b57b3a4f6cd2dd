/*
 * Picks and places bookmarks with plain functions that keep no state between calls. A pick turns a
 * client point into a tolerance in kilometres through the camera, then searches only the leading
 * user bookmarks for the nearest one. Drawing takes the other direction: each bookmark's unit
 * vector goes through the view matrix to client pixels, and the circle, colour and size helpers
 * supply the look of the dot there.
 */
#include "globe/UMapBookmarks.h"

#include <algorithm>
#include <cmath>

namespace {

// Kilometres per nautical mile.
constexpr double kKmPerNM = 1.852;

// Leaves out the translation, elements 12 and up, so callers add it where they need it. Row 1
// reads elements 1, 5 and 9.
double Row(std::span<const double, 16> AMatrix, int ARow, const TVec3& P)
{
    return AMatrix[size_t(ARow)] * P.X + AMatrix[size_t(4 + ARow)] * P.Y + AMatrix[size_t(8 + ARow)] * P.Z;
}

} // namespace

int UserBookmarkCount(const TBookmarkArray& ABookmarks)
{
    return int(std::count_if(ABookmarks.cbegin(), ABookmarks.cend(),
                             [](const TBookmark& B) { return !B.Temporary; }));
}

bool BookmarkSelectionSurvives(int ASelected, int AOldUserCount, int ANewUserCount)
{
    return ASelected < 0 || (ASelected < ANewUserCount && AOldUserCount == ANewUserCount);
}

bool BookmarkPickToleranceKm(const TMapCamera& ACamera, int AX, int AY, double& AToleranceKm)
{
    AToleranceKm = 0;
    double lat = 0, lon = 0;
    if (!ACamera.ClientToLatLon(AX, AY, lat, lon))
        return false;
    double lat2 = 0, lon2 = 0;
    // The left neighbour is tried only when the right one misses, so a point near the globe's
    // right edge still gets a tolerance.
    if (!ACamera.ClientToLatLon(AX + BookmarkPickOffset, AY, lat2, lon2) &&
        !ACamera.ClientToLatLon(AX - BookmarkPickOffset, AY, lat2, lon2))
        return false;
    AToleranceKm = SphereDistance(MakeLatLon(lat, lon), MakeLatLon(lat2, lon2), EarthRadiusNM) * kKmPerNM;
    return true;
}

int BookmarkAtClient(const TMapCamera& ACamera, const TBookmarkArray& ABookmarks, int AX, int AY)
{
    if (ABookmarks.isEmpty())
        return -1;
    double tolerance = 0;
    if (!BookmarkPickToleranceKm(ACamera, AX, AY, tolerance))
        return -1;
    double lat = 0, lon = 0;
    // The result needs no check, because the tolerance call above has already converted this same
    // point.
    ACamera.ClientToLatLon(AX, AY, lat, lon);
    // The user bookmarks come first; the temporary ones are never picked.
    return NearestBookmark(ABookmarks.first(UserBookmarkCount(ABookmarks)), lat, lon, tolerance);
}

float ClampBookmarkOpacity(float AValue)
{
    // std::clamp would hand NaN back unchanged, since its comparisons with NaN are false.
    if (std::isnan(AValue))
        return 0;
    return std::clamp(AValue, 0.0f, 1.0f);
}

bool SameBookmarkOpacity(float A, float B)
{
    const float tolerance = std::max(0.0001f, 0.0001f * std::min(std::fabs(A), std::fabs(B)));
    return std::fabs(A - B) <= tolerance;
}

int ClampBookmarkSelectWidth(int AValue)
{
    return std::clamp(AValue, BookmarkSelectWidthMin, BookmarkSelectWidthMax);
}

double BookmarkRingRadius(int ASelectWidth)
{
    return ASelectWidth / 2.0 + BookmarkRingGap;
}

bool BookmarkClientPoint(std::span<const double, 16> AMatrix, double AWidth, double AHeight, double ALat,
                         double ALon, double& AX, double& AY)
{
    const TVec3 p = LatLonToVec3(MakeLatLon(ALat, ALon));
    // The negated test also rejects a NaN depth. AX and AY are left unwritten on this exit.
    if (!(Row(AMatrix, 2, p) < 0))
        return false;
    // One scale for both axes keeps the globe round. At 800 by 600 both use 400, so a y of 1
    // without translation lands at -100, above the client area.
    const double size = std::max(AWidth, AHeight);
    AX = AWidth / 2 + (Row(AMatrix, 0, p) + AMatrix[12]) * size / 2;
    AY = AHeight / 2 - (Row(AMatrix, 1, p) + AMatrix[13]) * size / 2;
    return true;
}

std::vector<TBookmarkDot> BookmarkDots(std::span<const double, 16> AMatrix, double AWidth, double AHeight,
                                       const TBookmarkArray& ABookmarks)
{
    std::vector<TBookmarkDot> dots(size_t(ABookmarks.size()));
    for (qsizetype i = 0; i < ABookmarks.size(); ++i) {
        TBookmarkDot& d = dots[size_t(i)];
        // A hidden bookmark keeps its entry, so dot indices match bookmark indices.
        d.Visible =
            BookmarkClientPoint(AMatrix, AWidth, AHeight, ABookmarks[i].Lat, ABookmarks[i].Lon, d.X, d.Y);
    }
    return dots;
}

std::vector<TPlanePoint> BookmarkCirclePoints(double ACx, double ACy, double ARadius)
{
    std::vector<TPlanePoint> points;
    points.reserve(BookmarkCircleSegments);
    for (int i = 0; i < BookmarkCircleSegments; ++i) {
        // The last angle is 345 degrees, so the first point is not repeated.
        const double a = 2 * M_PI * i / BookmarkCircleSegments;
        points.push_back(TPlanePoint{ACx + ARadius * std::cos(a), ACy + ARadius * std::sin(a)});
    }
    return points;
}

TColorRGBA BookmarkFillColor(TColor AColor, float AOpacity, bool ATemporary)
{
    return RGBAWithAlpha(ColorToRGBA(AColor), ATemporary ? 0.3f * AOpacity : AOpacity);
}

TColorRGBA BookmarkRimColor(TColor AColor, float AOpacity, bool ATemporary)
{
    TColorRGBA c = RGBAWithAlpha(ColorToRGBA(AColor), AOpacity);
    // Only the colour components are darkened; alpha stays at the opacity.
    if (!ATemporary) {
        c.R *= 0.45f;
        c.G *= 0.45f;
        c.B *= 0.45f;
    }
    return c;
}

float BookmarkRimWidth(bool ATemporary)
{
    return ATemporary ? 1.0f : 1.5f;
}

double BookmarkDotRadius(bool ATemporary)
{
    return ATemporary ? BookmarkTemporaryRadius : BookmarkUserRadius;
}
