#include "UCountryMesh.h"

#include "foundation/UExceptions.h"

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

std::vector<TLLPoint> TessellateArea(const TCountry& AArea, int& AErrors)
{
    AErrors = 0;
    auto builder = std::make_unique<TTessBuilder>();
    const std::unique_ptr<GLUtesselator, TTessDeleter> tess(gluNewTess());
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

    for (const TCountryPolygon& polygon : AArea.Polygons) {
        // The indices restart with every polygon: its triangles are all
        // emitted before the next polygon begins.
        builder->PointCount = 0;
        gluTessBeginPolygon(t, builder.get());
        for (const TCountryRing& ring : polygon.Rings) {
            gluTessBeginContour(t);
            for (const TCountryPoint& point : ring) {
                GLdouble coords[3] = {point.Lon / 1e6, point.Lat / 1e6, 0};
                const int index = builder->AddPoint(coords[0], coords[1]);
                // The tessellator copies the coordinates.
                gluTessVertex(t, coords, reinterpret_cast<void*>(std::intptr_t(index)));
            }
            gluTessEndContour(t);
        }
        gluTessEndPolygon(t);
    }

    AErrors = builder->Errors;
    std::vector<TLLPoint> result = std::move(builder->Triangles);
    result.resize(std::size_t(builder->TriangleCount));
    return result;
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
            double lo = INFINITY;
            double hi = -INFINITY;
            for (const TPiece& piece : pieces)
                for (const TLLPoint& p : piece) {
                    lo = std::min(lo, Coordinate(p, longitude));
                    hi = std::max(hi, Coordinate(p, longitude));
                }
            if (!std::isfinite(lo) || !std::isfinite(hi))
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

std::vector<float> BuildCountryMesh(const TCountry& AArea)
{
    int errors = 0; // bad rings are drawn as far as the tessellator got
    return ToSphereVertices(SubdivideTriangles(TessellateArea(AArea, errors), CountryMeshStep),
                            CountryMeshRadius);
}
