#pragma once
// Triangle meshes of areas (countries, regions, any filled polygon set) that
// lie on the globe, ready to be filled with one colour: the area's polygons
// with their holes are cut along a grid of meridians and parallels and
// tessellated cell by cell in the longitude/latitude plane with the GLU
// tessellator, so that no triangle is large enough to cut through the curved
// globe, and the vertices are lifted onto a sphere a little above the globe's
// surface.
#include "mapdata/UCountries.h"

#include <vector>

// A point of the longitude/latitude plane, degrees.
struct TLLPoint
{
    double Lon = 0;
    double Lat = 0;
    friend bool operator==(const TLLPoint&, const TLLPoint&) = default;
};

// The collector that the tessellator's callbacks write into.
class TTessBuilder
{
public:
    // The vertices of the polygon being tessellated: its input points and the
    // points the tessellator makes where edges cross. PointCount are in use.
    std::vector<TLLPoint> Points;
    int PointCount = 0;
    // Three points per output triangle; TriangleCount points are in use.
    std::vector<TLLPoint> Triangles;
    int TriangleCount = 0;
    // The number of errors that the tessellator reported.
    int Errors = 0;

    // Appends a point and returns its index.
    int AddPoint(double ALon, double ALat);
    // Appends Points[AIndex] to the triangles.
    void AddVertex(int AIndex);
};

// The radius of the sphere the fills lie on: a little above the globe (radius
// 1) so that they are drawn over its surface texture.
inline constexpr double CountryMeshRadius = 1.0004;
// The grid, degrees, along which the triangles are cut.
inline constexpr double CountryMeshStep = 2;

// Triangles (three points each) that cover the area's polygons with the odd
// winding rule: inner rings are holes. AErrors receives the number of errors
// the tessellator reported (bad rings); whatever triangles it made are kept.
// Raises EInvalidOperation "The GLU tessellator is not available" when no
// tessellator can be made.
std::vector<TLLPoint> TessellateArea(const TCountry& AArea, int& AErrors);

// The same surface cut so that no triangle crosses a multiple of AStep degrees
// of longitude or latitude. A trailing incomplete triple is ignored. Points on
// a cut are computed alike for both triangles that share the cut edge.
std::vector<TLLPoint> SubdivideTriangles(const std::vector<TLLPoint>& ATriangles, double AStep);

// The same surface tessellated cell by cell of the AStep-degree grid: the
// polygons are cut along the grid lines first, so that every triangle lies in
// one cell and long thin triangles are not cut into many pieces (a fraction
// of the vertices of SubdivideTriangles(TessellateArea(...))). Points on a
// grid line are computed alike for the cells on both sides of it.
std::vector<TLLPoint> TessellateAreaInCells(const TCountry& AArea, double AStep, int& AErrors);

// x, y, z per point in the globe's model space: R·cos φ·sin λ, R·sin φ,
// R·cos φ·cos λ.
std::vector<float> ToSphereVertices(const std::vector<TLLPoint>& APoints, double ARadius);

// The fill mesh of an area: three vertices (x, y, z) per triangle on the
// sphere of radius CountryMeshRadius, cut along the 2-degree grid; with a
// tolerance, of the area's rings simplified to it (SimplifiedArea).
std::vector<float> BuildCountryMesh(const TCountry& AArea, double AToleranceDeg = 0);

// ---------------------------------------------------------------------------
// Levels of detail
//
// Areas are drawn at a few levels of detail chosen by the map's scale: the
// coarse levels are the rings simplified so that no point moves by more than
// AreaDetailPixelError pixels at the largest scale the level serves, the last
// level is the full detail. The scale is the globe's radius in device pixels
// (pixels per radian on the ground under the view's centre).
inline constexpr int AreaDetailLevels = 3;
inline constexpr double AreaDetailPixelError = 0.5;
// The largest scale each coarse level serves: the whole globe on a large
// screen, a region the size of Europe filling it.
inline constexpr double AreaDetailMaxScale[AreaDetailLevels - 1] = {1500, 9000};

// The level for a scale: 0 the coarsest, AreaDetailLevels - 1 the full
// detail (also for a scale that is not a positive number).
int AreaDetailLevel(double APixelsPerRadian);
// The tolerance of a level's rings in degrees; 0 for the full detail.
double AreaDetailTolerance(int ALevel);

// The length in degrees of the straight pieces that lines are drawn in at a
// level: short enough that a piece's chord stays within half the pixel error
// of the line at the level's largest scale; the full detail keeps
// SphereSegmentPieceDeg.
double LineDetailPieceDeg(int ALevel);

// The ring simplified by Douglas-Peucker in the longitude/latitude plane:
// the points kept are points of the ring, in order, its first among them,
// and every point left out lies within AToleranceDeg (in degrees of that
// plane, which is at least the distance on the sphere) of the simplified
// ring's edge that replaces it. A ring that lies within the tolerance of a
// line or a point keeps two points. A tolerance of 0 or less, or a ring of
// fewer than four points, gives the ring itself.
TCountryRing SimplifyRing(const TCountryRing& ARing, double AToleranceDeg);
// The indices of the points of an open line that Douglas-Peucker keeps at
// AToleranceDeg, in order: its first and last always, and every point left
// out within the tolerance (as SimplifyRing's) of the edge that replaces it.
// A closed line (its last point its first) keeps its point farthest from the
// first as well, so that it never shrinks to nothing. A tolerance of 0 or
// less, or a line of fewer than three points, keeps all.
std::vector<std::size_t> SimplifiedPolylinePoints(const TCountryRing& ALine, double AToleranceDeg);
// The area with each ring simplified; rings left with fewer than three points
// (an island or a lake below the tolerance across) go, and a polygon whose
// outer ring goes goes with its holes.
TCountry SimplifiedArea(const TCountry& AArea, double AToleranceDeg);
