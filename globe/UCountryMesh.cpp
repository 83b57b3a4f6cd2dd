#include "UCountryMesh.h"

#include "foundation/UExceptions.h"
#include "globe/CtrlWorldMapUtils.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

// ---------------------------------------------------------------------------
// TTessBuilder

namespace {

// Grows a collector's array by doubling, to at least AMinimum entries.
void Reserve(std::vector<TLLPoint>& AArray, int ACount, std::size_t AMinimum)
{
    if (std::size_t(ACount) < AArray.size())
        return;
    AArray.resize(std::max(AMinimum, AArray.size() * 2));
}

} // namespace

int TTessBuilder::AddPoint(double ALon, double ALat)
{
    Reserve(Points, PointCount, 1024);
    Points[std::size_t(PointCount)] = TLLPoint{ALon, ALat};
    return PointCount++;
}

void TTessBuilder::AddVertex(int AIndex)
{
    Reserve(Triangles, TriangleCount, 3072);
    Triangles[std::size_t(TriangleCount++)] = Points[std::size_t(AIndex)];
}

// ---------------------------------------------------------------------------
// Tessellation

namespace {

// The tessellator's callbacks. They are called from C code and must not let
// an exception through: a failure counts as an error of the tessellation.
// A vertex's data is its index in the builder's points.

void GLAPIENTRY TessBegin(GLenum, void*) {}

// Its presence alone makes the tessellator emit independent triangles only.
void GLAPIENTRY TessEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY TessVertex(void* AVertex, void* ABuilder)
{
    auto* builder = static_cast<TTessBuilder*>(ABuilder);
    try {
        builder->AddVertex(int(reinterpret_cast<std::intptr_t>(AVertex)));
    } catch (...) {
        ++builder->Errors;
    }
}

void GLAPIENTRY TessCombine(GLdouble ACoords[3], void* [4], GLfloat[4], void** AOut, void* ABuilder)
{
    auto* builder = static_cast<TTessBuilder*>(ABuilder);
    int index = 0;
    try {
        index = builder->AddPoint(ACoords[0], ACoords[1]);
    } catch (...) {
        ++builder->Errors;
    }
    *AOut = reinterpret_cast<void*>(std::intptr_t(index));
}

void GLAPIENTRY TessError(GLenum, void* ABuilder)
{
    ++static_cast<TTessBuilder*>(ABuilder)->Errors;
}

struct TTessDeleter
{
    void operator()(GLUtesselator* ATess) const { gluDeleteTess(ATess); }
};

} // namespace

namespace {

using TTessPointer = std::unique_ptr<GLUtesselator, TTessDeleter>;

// A tessellator for rings in the plane z = 0 with the odd winding rule that
// writes into ABuilder.
TTessPointer NewTessellator()
{
    TTessPointer tess(gluNewTess());
    if (!tess)
        throw EInvalidOperation(QStringLiteral("The GLU tessellator is not available"));
    GLUtesselator* t = tess.get();
    gluTessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // The rings lie in the plane z = 0; telling the tessellator so spares it
    // guessing the plane from the points (which fails for degenerate rings).
    gluTessNormal(t, 0, 0, 1);
    gluTessCallback(t, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&TessBegin));
    gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&TessEdgeFlag));
    gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&TessVertex));
    gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&TessCombine));
    gluTessCallback(t, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&TessError));
    return tess;
}

using TRing = std::vector<TLLPoint>;

// Appends the triangles of one polygon (its rings under the odd rule).
void TessellatePolygon(GLUtesselator* ATess, TTessBuilder& ABuilder, const std::vector<TRing>& ARings)
{
    // The indices restart with every polygon: its triangles are all emitted
    // before the next polygon begins.
    ABuilder.PointCount = 0;
    gluTessBeginPolygon(ATess, &ABuilder);
    for (const TRing& ring : ARings) {
        gluTessBeginContour(ATess);
        for (const TLLPoint& point : ring) {
            GLdouble coords[3] = {point.Lon, point.Lat, 0};
            const int index = ABuilder.AddPoint(coords[0], coords[1]);
            // The tessellator copies the coordinates.
            gluTessVertex(ATess, coords, reinterpret_cast<void*>(std::intptr_t(index)));
        }
        gluTessEndContour(ATess);
    }
    gluTessEndPolygon(ATess);
}

std::vector<TRing> PolygonRings(const TCountryPolygon& APolygon)
{
    std::vector<TRing> rings;
    rings.reserve(APolygon.Rings.size());
    for (const TCountryRing& ring : APolygon.Rings) {
        TRing& r = rings.emplace_back();
        r.reserve(ring.size());
        for (const TCountryPoint& point : ring)
            r.push_back(TLLPoint{point.Lon / 1e6, point.Lat / 1e6});
    }
    return rings;
}

std::vector<TLLPoint> Triangles(TTessBuilder& ABuilder)
{
    std::vector<TLLPoint> result = std::move(ABuilder.Triangles);
    result.resize(std::size_t(ABuilder.TriangleCount));
    return result;
}

} // namespace

std::vector<TLLPoint> TessellateArea(const TCountry& AArea, int& AErrors)
{
    AErrors = 0;
    auto builder = std::make_unique<TTessBuilder>();
    const TTessPointer tess = NewTessellator();
    for (const TCountryPolygon& polygon : AArea.Polygons)
        TessellatePolygon(tess.get(), *builder, PolygonRings(polygon));
    AErrors = builder->Errors;
    return Triangles(*builder);
}

// ---------------------------------------------------------------------------
// Subdivision

namespace {

using TPiece = std::vector<TLLPoint>; // a convex polygon

double Coordinate(const TLLPoint& APoint, bool ALongitude)
{
    return ALongitude ? APoint.Lon : APoint.Lat;
}

// Where the edge (A, B) meets the meridian (ALongitude) or parallel at AValue.
// The end points are taken in a fixed order, so that the two pieces that share
// an edge get bit-identical points.
TLLPoint Crossing(TLLPoint A, TLLPoint B, bool ALongitude, double AValue)
{
    if (B.Lon < A.Lon || (B.Lon == A.Lon && B.Lat < A.Lat))
        std::swap(A, B);
    if (ALongitude)
        return TLLPoint{AValue, A.Lat + (B.Lat - A.Lat) * (AValue - A.Lon) / (B.Lon - A.Lon)};
    return TLLPoint{A.Lon + (B.Lon - A.Lon) * (AValue - A.Lat) / (B.Lat - A.Lat), AValue};
}

// The least and greatest longitude (or latitude) of the pieces' points; false
// when there are none (or they are not finite).
bool Extent(const std::vector<TPiece>& APieces, bool ALongitude, double& ALow, double& AHigh)
{
    ALow = INFINITY;
    AHigh = -INFINITY;
    for (const TPiece& piece : APieces)
        for (const TLLPoint& p : piece) {
            ALow = std::min(ALow, Coordinate(p, ALongitude));
            AHigh = std::max(AHigh, Coordinate(p, ALongitude));
        }
    return std::isfinite(ALow) && std::isfinite(AHigh);
}

// Cuts a convex piece at AValue; a point on the line goes to both halves.
void SplitPiece(const TPiece& APiece, bool ALongitude, double AValue, TPiece& ALower, TPiece& AUpper)
{
    ALower.clear();
    AUpper.clear();
    const std::size_t n = APiece.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TLLPoint& p = APiece[i];
        const TLLPoint& q = APiece[(i + 1) % n];
        const double cp = Coordinate(p, ALongitude);
        const double cq = Coordinate(q, ALongitude);
        if (cp <= AValue)
            ALower.push_back(p);
        if (cp >= AValue)
            AUpper.push_back(p);
        if ((cp < AValue && cq > AValue) || (cp > AValue && cq < AValue)) {
            const TLLPoint x = Crossing(p, q, ALongitude, AValue);
            ALower.push_back(x);
            AUpper.push_back(x);
        }
    }
}

} // namespace

std::vector<TLLPoint> SubdivideTriangles(const std::vector<TLLPoint>& ATriangles, double AStep)
{
    std::vector<TLLPoint> result;
    const std::size_t triples = ATriangles.size() / 3;
    if (triples == 0)
        return result;
    result.reserve(std::max<std::size_t>(3072, triples * 3));

    std::vector<TPiece> pieces;
    std::vector<TPiece> next;
    TPiece lower;
    TPiece upper;
    for (std::size_t t = 0; t < triples; ++t) {
        pieces.assign(1, TPiece(ATriangles.begin() + std::ptrdiff_t(3 * t),
                                ATriangles.begin() + std::ptrdiff_t(3 * t + 3)));
        for (const bool longitude : {true, false}) {
            double lo = 0, hi = 0;
            if (!Extent(pieces, longitude, lo, hi))
                continue;
            const double first = std::floor(lo / AStep) + 1;
            const double last = std::ceil(hi / AStep) - 1;
            for (double k = first; k <= last; ++k) {
                const double v = k * AStep;
                next.clear();
                for (const TPiece& piece : pieces) {
                    SplitPiece(piece, longitude, v, lower, upper);
                    if (lower.size() > 2)
                        next.push_back(lower);
                    if (upper.size() > 2)
                        next.push_back(upper);
                }
                pieces.swap(next);
            }
        }
        for (const TPiece& piece : pieces)
            for (std::size_t i = 1; i + 1 < piece.size(); ++i) {
                if (result.size() + 3 > result.capacity())
                    result.reserve(result.capacity() * 2);
                result.push_back(piece[0]);
                result.push_back(piece[i]);
                result.push_back(piece[i + 1]);
            }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Tessellation in grid cells

namespace {

// The cells (of AStep degrees) that the rings' points span along one axis:
// AFirst to ALast - 1; none when there are no points.
void CellSpan(const std::vector<TRing>& ARings, bool ALongitude, double AStep, double& AFirst, double& ALast)
{
    double lo = 0, hi = 0;
    if (!Extent(ARings, ALongitude, lo, hi)) {
        AFirst = ALast = 0;
        return;
    }
    AFirst = std::floor(lo / AStep);
    ALast = std::max(AFirst + 1, std::ceil(hi / AStep));
}

// Cuts the rings of a polygon in half along a grid line and goes on with each
// half until the rings lie in one cell, which is then tessellated. A ring
// clipped to a half-plane (SplitPiece) keeps, under the odd rule, exactly the
// part of the polygon on that side; where it leaves and enters the half again
// it runs along the cut and back, which encloses nothing.
void TessellateInCells(GLUtesselator* ATess, TTessBuilder& ABuilder, const std::vector<TRing>& ARings, double AStep)
{
    for (const bool longitude : {true, false}) {
        double first = 0, last = 0;
        CellSpan(ARings, longitude, AStep, first, last);
        if (last - first < 2)
            continue;
        const double cut = std::floor((first + last) / 2) * AStep;
        std::vector<TRing> lower, upper;
        TRing low, high;
        for (const TRing& ring : ARings) {
            SplitPiece(ring, longitude, cut, low, high);
            if (low.size() > 2)
                lower.push_back(low);
            if (high.size() > 2)
                upper.push_back(high);
        }
        if (!lower.empty())
            TessellateInCells(ATess, ABuilder, lower, AStep);
        if (!upper.empty())
            TessellateInCells(ATess, ABuilder, upper, AStep);
        return;
    }
    TessellatePolygon(ATess, ABuilder, ARings);
}

} // namespace

std::vector<TLLPoint> TessellateAreaInCells(const TCountry& AArea, double AStep, int& AErrors)
{
    AErrors = 0;
    auto builder = std::make_unique<TTessBuilder>();
    const TTessPointer tess = NewTessellator();
    for (const TCountryPolygon& polygon : AArea.Polygons)
        TessellateInCells(tess.get(), *builder, PolygonRings(polygon), AStep);
    AErrors = builder->Errors;
    return Triangles(*builder);
}

// ---------------------------------------------------------------------------
// Vertices on the sphere

std::vector<float> ToSphereVertices(const std::vector<TLLPoint>& APoints, double ARadius)
{
    constexpr double DegToRad = std::numbers::pi / 180;
    std::vector<float> result;
    result.reserve(APoints.size() * 3);
    for (const TLLPoint& p : APoints) {
        const double phi = p.Lat * DegToRad;
        const double lambda = p.Lon * DegToRad;
        const double c = ARadius * std::cos(phi);
        result.push_back(float(c * std::sin(lambda)));
        result.push_back(float(ARadius * std::sin(phi)));
        result.push_back(float(c * std::cos(lambda)));
    }
    return result;
}

std::vector<float> BuildCountryMesh(const TCountry& AArea, double AToleranceDeg)
{
    int errors = 0; // bad rings are drawn as far as the tessellator got
    const std::vector<TLLPoint> triangles =
        AToleranceDeg > 0 ? TessellateAreaInCells(SimplifiedArea(AArea, AToleranceDeg), CountryMeshStep, errors)
                          : TessellateAreaInCells(AArea, CountryMeshStep, errors);
    return ToSphereVertices(triangles, CountryMeshRadius);
}

// ---------------------------------------------------------------------------
// Levels of detail

int AreaDetailLevel(double APixelsPerRadian)
{
    for (int level = 0; level < AreaDetailLevels - 1; ++level)
        if (APixelsPerRadian > 0 && APixelsPerRadian <= AreaDetailMaxScale[level])
            return level;
    return AreaDetailLevels - 1;
}

double AreaDetailTolerance(int ALevel)
{
    if (ALevel < 0 || ALevel >= AreaDetailLevels - 1)
        return 0;
    return AreaDetailPixelError / AreaDetailMaxScale[ALevel] * 180 / std::numbers::pi;
}

double LineDetailPieceDeg(int ALevel)
{
    if (ALevel < 0 || ALevel >= AreaDetailLevels - 1)
        return SphereSegmentPieceDeg;
    // A chord of angle L sags by L²/8 of the radius.
    const double angle = std::sqrt(8 * (AreaDetailPixelError / 2) / AreaDetailMaxScale[ALevel]);
    return std::max(SphereSegmentPieceDeg, angle * 180 / std::numbers::pi);
}

namespace {

// The square of the distance of P from the segment (A, B), in 1e-6 degree.
double SegmentDistance2(const TCountryPoint& A, const TCountryPoint& B, const TCountryPoint& P)
{
    const double dx = double(B.Lon) - A.Lon;
    const double dy = double(B.Lat) - A.Lat;
    double px = double(P.Lon) - A.Lon;
    double py = double(P.Lat) - A.Lat;
    const double length2 = dx * dx + dy * dy;
    if (length2 > 0) {
        const double t = std::clamp((px * dx + py * dy) / length2, 0.0, 1.0);
        px -= t * dx;
        py -= t * dy;
    }
    return px * px + py * py;
}

} // namespace

namespace {

// Douglas-Peucker over the spans (first, last point index; an index of n
// stands for point 0 again, closing a ring): marks in AKeep every point that
// lies farther than the tolerance (squared, in 1e-6 degree) from the edge
// that would replace it, splitting its span there.
void KeepFarPoints(const TCountryRing& APoints, std::vector<std::pair<std::size_t, std::size_t>> ASpans,
                   double ATolerance2, std::vector<bool>& AKeep)
{
    const std::size_t n = APoints.size();
    while (!ASpans.empty()) {
        const auto [a, b] = ASpans.back();
        ASpans.pop_back();
        const TCountryPoint& pa = APoints[a];
        const TCountryPoint& pb = APoints[b % n];
        std::size_t worst = 0;
        double worstDistance = ATolerance2;
        for (std::size_t i = a + 1; i < b; ++i) {
            const double d = SegmentDistance2(pa, pb, APoints[i]);
            if (d > worstDistance) {
                worstDistance = d;
                worst = i;
            }
        }
        if (worst == 0)
            continue;
        AKeep[worst] = true;
        ASpans.emplace_back(a, worst);
        ASpans.emplace_back(worst, b);
    }
}

// The point among APoints[1 .. AEnd - 1] farthest from the first (the
// earliest of equals); 0 when there is none.
std::size_t FarthestFromFirst(const TCountryRing& APoints, std::size_t AEnd)
{
    std::size_t far = 0;
    double farthest = -1;
    for (std::size_t i = 1; i < AEnd; ++i) {
        const double d = SegmentDistance2(APoints[0], APoints[0], APoints[i]);
        if (d > farthest) {
            farthest = d;
            far = i;
        }
    }
    return far;
}

double Tolerance2(double AToleranceDeg)
{
    return (AToleranceDeg * 1e6) * (AToleranceDeg * 1e6);
}

} // namespace

TCountryRing SimplifyRing(const TCountryRing& ARing, double AToleranceDeg)
{
    const std::size_t n = ARing.size();
    if (!(AToleranceDeg > 0) || n < 4)
        return ARing;
    // The ring is cut at its first point and the point farthest from it; each
    // half is simplified on its own.
    const std::size_t far = FarthestFromFirst(ARing, n);
    std::vector<bool> keep(n, false);
    keep[0] = keep[far] = true;
    KeepFarPoints(ARing, {{0, far}, {far, n}}, Tolerance2(AToleranceDeg), keep);
    TCountryRing result;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i])
            result.push_back(ARing[i]);
    return result;
}

std::vector<std::size_t> SimplifiedPolylinePoints(const TCountryRing& ALine, double AToleranceDeg)
{
    const std::size_t n = ALine.size();
    std::vector<bool> keep(n, true);
    if (AToleranceDeg > 0 && n > 2) {
        keep.assign(n, false);
        keep[0] = keep[n - 1] = true;
        // A closed line keeps, as a ring does, its point farthest from the
        // first too: an island below the tolerance stays a dot.
        std::size_t far = 0;
        if (ALine.front() == ALine.back()) {
            far = FarthestFromFirst(ALine, n - 1);
            keep[far] = true;
        }
        if (far > 0)
            KeepFarPoints(ALine, {{0, far}, {far, n - 1}}, Tolerance2(AToleranceDeg), keep);
        else
            KeepFarPoints(ALine, {{0, n - 1}}, Tolerance2(AToleranceDeg), keep);
    }
    std::vector<std::size_t> result;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i])
            result.push_back(i);
    return result;
}

TCountry SimplifiedArea(const TCountry& AArea, double AToleranceDeg)
{
    // Only the geometry is taken over: the result is for drawing.
    TCountry result;
    result.Id = AArea.Id;
    result.MinLat = AArea.MinLat;
    result.MinLon = AArea.MinLon;
    result.MaxLat = AArea.MaxLat;
    result.MaxLon = AArea.MaxLon;
    for (const TCountryPolygon& polygon : AArea.Polygons) {
        TCountryPolygon simplified;
        simplified.MinLat = polygon.MinLat;
        simplified.MinLon = polygon.MinLon;
        simplified.MaxLat = polygon.MaxLat;
        simplified.MaxLon = polygon.MaxLon;
        for (const TCountryRing& ring : polygon.Rings) {
            TCountryRing r = SimplifyRing(ring, AToleranceDeg);
            if (r.size() >= 3)
                simplified.Rings.push_back(std::move(r));
            else if (simplified.Rings.empty())
                break; // the outer ring: the polygon goes
        }
        if (!simplified.Rings.empty())
            result.Polygons.push_back(std::move(simplified));
    }
    return result;
}
