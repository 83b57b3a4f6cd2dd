#pragma once
// The bookmarks on the map as the map control draws and picks them, without
// OpenGL or a window: which bookmark lies under a client point, when a
// selection survives a new bookmark array, the limits of the look's
// settings, where the dots land in client pixels and the circles they are
// drawn with.
//
// The control is handed the bookmark store's array: the user bookmarks first,
// then the temporary ones (the points of the measurement). Only user
// bookmarks are picked, selected and dragged; all of them are drawn.
#include "globe/CtrlWorldMapUtils.h"
#include "globe/UMapCamera.h"
#include "mapdata/UBookmarks.h"

#include <span>
#include <vector>

// Sizes in client pixels: the dots of user and temporary bookmarks, the
// selection ring's distance beyond half its width, and the offset of the
// second point that gives the pick tolerance.
inline constexpr double BookmarkUserRadius = 5.5;
inline constexpr double BookmarkTemporaryRadius = 2.75;
inline constexpr int BookmarkCircleSegments = 24;
inline constexpr double BookmarkRingGap = 8;
inline constexpr int BookmarkPickOffset = 8;
// Bookmarks can be picked and are ringed only above this zoom level.
inline constexpr int BookmarkEditMinZoom = 5;
// The look's limits.
inline constexpr int BookmarkSelectWidthMin = 1;
inline constexpr int BookmarkSelectWidthMax = 8;

// The number of non-temporary bookmarks of the array.
int UserBookmarkCount(const TBookmarkArray& ABookmarks);

// Whether selection ASelected (-1: none) stays when an array of AOldUserCount
// user bookmarks is replaced by one of ANewUserCount: only while the number
// of user bookmarks stays the same and the index lies below it.
bool BookmarkSelectionSurvives(int ASelected, int AOldUserCount, int ANewUserCount);

// The pick tolerance in kilometres at client point (AX, AY): the distance on
// the earth's sphere (3440.07 NM) between the positions under the point and
// under the point BookmarkPickOffset pixels to its right, or, when that one
// is off the globe, to its left. False, and 0, when the point or both
// neighbours lie off the globe.
bool BookmarkPickToleranceKm(const TMapCamera& ACamera, int AX, int AY, double& AToleranceKm);

// The index of the user bookmark under client point (AX, AY): the nearest
// within the pick tolerance among the first UserBookmarkCount bookmarks; -1
// when there is none or the point lies off the globe. Whether bookmarks can
// be picked at all (zoom, shown, part drawn) is the control's question.
int BookmarkAtClient(const TMapCamera& ACamera, const TBookmarkArray& ABookmarks, int AX, int AY);

// The opacity clamped to 0..1 (NaN counts as 0).
float ClampBookmarkOpacity(float AValue);
// Whether two opacities are the same setting: within max(0.0001, 0.0001
// times the smaller magnitude) of each other.
bool SameBookmarkOpacity(float A, float B);
// The selection ring's line width clamped to 1..8.
int ClampBookmarkSelectWidth(int AValue);
// The selection ring's radius in pixels: half its width plus 8.
double BookmarkRingRadius(int ASelectWidth);

// Where a bookmark lands in client pixels under the projection matrix
// (OpenGL's column order; the control keeps the whole view transform in it)
// for a client area of AWidth by AHeight: x = width / 2 + (row 0 . P +
// translation) * larger side / 2, y = height / 2 - (row 1 . P + translation)
// * larger side / 2, P the bookmark's unit vector. False on the far side of
// the globe (the depth axis . P >= 0).
bool BookmarkClientPoint(std::span<const double, 16> AMatrix, double AWidth, double AHeight, double ALat,
                         double ALon, double& AX, double& AY);

// A bookmark's dot in client pixels for one frame.
struct TBookmarkDot
{
    bool Visible = false; // false on the far side of the globe
    double X = 0;
    double Y = 0;
};
// The dots of all bookmarks of the array, in its order.
std::vector<TBookmarkDot> BookmarkDots(std::span<const double, 16> AMatrix, double AWidth, double AHeight,
                                       const TBookmarkArray& ABookmarks);

// The BookmarkCircleSegments points of a circle of ARadius around (ACx,
// ACy), from the right and on through angles of 15 degrees: the rim of a dot
// and the selection ring (line loops), and with the centre and the first
// point again the filled dot (a fan).
std::vector<TPlanePoint> BookmarkCirclePoints(double ACx, double ACy, double ARadius);

// The colours of a dot: the fill and the rim of a temporary bookmark (the
// fill at 0.3 of the opacity, the rim at the opacity) and of a user one (the
// fill at the opacity, the rim darkened to 0.45 of each component); the
// colour's own alpha byte is not used.
TColorRGBA BookmarkFillColor(TColor AColor, float AOpacity, bool ATemporary);
TColorRGBA BookmarkRimColor(TColor AColor, float AOpacity, bool ATemporary);
// The rim's line width: 1 for temporary bookmarks, 1.5 for user ones.
float BookmarkRimWidth(bool ATemporary);
// The dot's radius.
double BookmarkDotRadius(bool ATemporary);
