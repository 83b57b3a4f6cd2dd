#include "globe/UCountryMesh.h"
#include "mapdata/UTopoJSON.h"

#include "common/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr double Rad = 3.14159265358979323846 / 180;

using TRingDeg = std::vector<TLLPoint>; // (lon, lat) in degrees

TCountry Area(const std::vector<std::vector<TRingDeg>>& APolygons)
{
    TCountry area;
    for (const std::vector<TRingDeg>& rings : APolygons) {
        TCountryPolygon polygon;
        for (const TRingDeg& ring : rings) {
            TCountryRing r;
            for (const TLLPoint& p : ring)
                r.push_back(
                    TCountryPoint{qint32(std::lround(p.Lat * 1e6)), qint32(std::lround(p.Lon * 1e6))});
            polygon.Rings.push_back(r);
        }
        area.Polygons.push_back(polygon);
    }
    return area;
}

TRingDeg Box(double ALon0, double ALat0, double ALon1, double ALat1)
{
    return {{ALon0, ALat0}, {ALon1, ALat0}, {ALon1, ALat1}, {ALon0, ALat1}};
}

double PlanarArea(const std::vector<TLLPoint>& ATriangles)
{
    double sum = 0;
    for (std::size_t i = 0; i + 2 < ATriangles.size(); i += 3) {
        const TLLPoint &a = ATriangles[i], &b = ATriangles[i + 1], &c = ATriangles[i + 2];
        sum += std::fabs((b.Lon - a.Lon) * (c.Lat - a.Lat) - (c.Lon - a.Lon) * (b.Lat - a.Lat)) / 2;
    }
    return sum;
}

// The area on the unit sphere of a region bounded by edges that are straight
// in longitude and latitude (what the fill covers): the integral of cos φ
// over the region, by Green's theorem the signed sum over the edges of
// -∫ sin φ dλ.
template <class TPoints, class TGet> double SignedSphereArea(const TPoints& APoints, TGet AGet)
{
    double sum = 0;
    const std::size_t n = APoints.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TLLPoint p = AGet(APoints[i]);
        const TLLPoint q = AGet(APoints[(i + 1) % n]);
        const double dLon = (q.Lon - p.Lon) * Rad;
        const double phi1 = p.Lat * Rad, phi2 = q.Lat * Rad;
        const double dPhi = phi2 - phi1;
        sum -= std::fabs(dPhi) < 1e-12 ? dLon * std::sin((phi1 + phi2) / 2)
                                       : dLon * (std::cos(phi1) - std::cos(phi2)) / dPhi;
    }
    return sum;
}

double TrianglesSphereArea(const std::vector<TLLPoint>& ATriangles)
{
    double sum = 0;
    for (std::size_t i = 0; i + 2 < ATriangles.size(); i += 3) {
        const std::vector<TLLPoint> t(ATriangles.begin() + std::ptrdiff_t(i),
                                      ATriangles.begin() + std::ptrdiff_t(i + 3));
        sum += std::fabs(SignedSphereArea(t, [](const TLLPoint& p) { return p; }));
    }
    return sum;
}

// The outer rings less the holes (rings of the real data do not cross).
double PolygonsSphereArea(const TCountry& AArea)
{
    const auto get = [](const TCountryPoint& p) { return TLLPoint{p.Lon / 1e6, p.Lat / 1e6}; };
    double sum = 0;
    for (const TCountryPolygon& polygon : AArea.Polygons)
        for (std::size_t r = 0; r < polygon.Rings.size(); ++r) {
            const double a = std::fabs(SignedSphereArea(polygon.Rings[r], get));
            sum += r == 0 ? a : -a;
        }
    return sum;
}

// The area of the spherical triangles (great-circle edges) through the
// vertices, each taken to the unit sphere.
double MeshSphereArea(const std::vector<float>& AVertices)
{
    double sum = 0;
    for (std::size_t i = 0; i + 8 < AVertices.size(); i += 9) {
        double v[3][3];
        for (int k = 0; k < 3; ++k) {
            const double x = AVertices[i + 3 * k], y = AVertices[i + 3 * k + 1], z = AVertices[i + 3 * k + 2];
            const double r = std::sqrt(x * x + y * y + z * z);
            v[k][0] = x / r;
            v[k][1] = y / r;
            v[k][2] = z / r;
        }
        const auto dot = [](const double* a, const double* b) {
            return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        };
        const double cross[3] = {v[1][1] * v[2][2] - v[1][2] * v[2][1], v[1][2] * v[2][0] - v[1][0] * v[2][2],
                                 v[1][0] * v[2][1] - v[1][1] * v[2][0]};
        const double triple = std::fabs(dot(v[0], cross));
        const double denominator = 1 + dot(v[0], v[1]) + dot(v[1], v[2]) + dot(v[2], v[0]);
        sum += 2 * std::atan2(triple, denominator);
    }
    return sum;
}

// The 2-degree cell that holds the whole triangle, or false when none does.
bool InOneCell(const TLLPoint* ATriangle, double AStep)
{
    const double lon = (ATriangle[0].Lon + ATriangle[1].Lon + ATriangle[2].Lon) / 3;
    const double lat = (ATriangle[0].Lat + ATriangle[1].Lat + ATriangle[2].Lat) / 3;
    const double lon0 = std::floor(lon / AStep) * AStep, lat0 = std::floor(lat / AStep) * AStep;
    for (int k = 0; k < 3; ++k)
        if (ATriangle[k].Lon < lon0 || ATriangle[k].Lon > lon0 + AStep || ATriangle[k].Lat < lat0 ||
            ATriangle[k].Lat > lat0 + AStep)
            return false;
    return true;
}

int TrianglesOutsideCells(const std::vector<TLLPoint>& ATriangles, double AStep)
{
    int outside = 0;
    for (std::size_t i = 0; i + 2 < ATriangles.size(); i += 3)
        outside += !InOneCell(&ATriangles[i], AStep);
    return outside;
}

std::set<std::pair<double, double>> PointSet(const std::vector<TLLPoint>& APoints)
{
    std::set<std::pair<double, double>> set;
    for (const TLLPoint& p : APoints)
        set.insert({p.Lon, p.Lat});
    return set;
}

TEST(CountryMesh, SmallSquareIsNotCut)
{
    const TCountry area = Area({{Box(0, 0, 1, 1)}});
    int errors = -1;
    const std::vector<TLLPoint> triangles = TessellateArea(area, errors);
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(triangles.size(), 6u);
    EXPECT_DOUBLE_EQ(PlanarArea(triangles), 1);
    EXPECT_EQ(PointSet(triangles), PointSet(Box(0, 0, 1, 1)));

    const std::vector<TLLPoint> cut = SubdivideTriangles(triangles, 2);
    EXPECT_EQ(cut, triangles);
    // A trailing incomplete triple is ignored.
    std::vector<TLLPoint> ragged = triangles;
    ragged.push_back({5, 5});
    ragged.push_back({6, 5});
    EXPECT_EQ(SubdivideTriangles(ragged, 2), triangles);
}

TEST(CountryMesh, LargerSquareIsCutAlongTheGrid)
{
    int errors = -1;
    const std::vector<TLLPoint> triangles = TessellateArea(Area({{Box(0, 0, 5, 5)}}), errors);
    EXPECT_EQ(errors, 0);
    const std::vector<TLLPoint> cut = SubdivideTriangles(triangles, 2);
    ASSERT_EQ(cut.size() % 3, 0u);
    EXPECT_EQ(TrianglesOutsideCells(cut, 2), 0);
    EXPECT_NEAR(PlanarArea(cut), 25, 1e-12);
    // The cuts lie at 2 and 4 on both axes: every cell of the 3 x 3 grid holds pieces.
    std::set<std::pair<int, int>> cells;
    for (std::size_t i = 0; i < cut.size(); i += 3)
        cells.insert({int(std::floor((cut[i].Lon + cut[i + 1].Lon + cut[i + 2].Lon) / 6)),
                      int(std::floor((cut[i].Lat + cut[i + 1].Lat + cut[i + 2].Lat) / 6))});
    EXPECT_EQ(cells.size(), 9u);
    // Another step.
    EXPECT_EQ(TrianglesOutsideCells(SubdivideTriangles(triangles, 0.5), 0.5), 0);
    EXPECT_NEAR(PlanarArea(SubdivideTriangles(triangles, 0.5)), 25, 1e-12);
}

TEST(CountryMesh, OddWindingRule)
{
    struct TCase
    {
        const char* Name;
        TCountry Area;
        double Expected; // planar area, square degrees
    };
    const TRingDeg bowtie{{0, 0}, {2, 2}, {2, 0}, {0, 2}}; // crossing itself at (1, 1)
    const TCase cases[] = {
        {"hole", Area({{Box(0, 0, 10, 10), Box(3, 3, 7, 7)}}), 84},
        {"hole traced the other way", Area({{Box(0, 0, 10, 10), {{3, 3}, {3, 7}, {7, 7}, {7, 3}}}}), 84},
        {"island in the hole", Area({{Box(0, 0, 10, 10), Box(3, 3, 7, 7), Box(4, 4, 6, 6)}}), 88},
        {"ring traced twice", Area({{Box(0, 0, 10, 10), Box(0, 0, 10, 10)}}), 0},
        {"self-crossing ring", Area({{bowtie}}), 2},
        {"two polygons", Area({{Box(0, 0, 1, 1)}, {Box(20, 20, 23, 21), Box(21, 20.25, 22, 20.75)}}),
         1 + 3 - 0.5},
        {"across the antimeridian", Area({{Box(179, -1, 181, 1)}}), 4},
        {"empty ring and polygon", Area({{TRingDeg{}}, {}, {Box(0, 0, 1, 1)}}), 1},
        {"no polygons", TCountry(), 0},
    };
    for (const TCase& c : cases) {
        int errors = -1;
        const std::vector<TLLPoint> triangles = TessellateArea(c.Area, errors);
        EXPECT_EQ(errors, 0) << c.Name;
        EXPECT_EQ(triangles.size() % 3, 0u) << c.Name;
        EXPECT_NEAR(PlanarArea(triangles), c.Expected, 1e-9) << c.Name;
        const std::vector<TLLPoint> cut = SubdivideTriangles(triangles, 2);
        EXPECT_NEAR(PlanarArea(cut), c.Expected, 1e-9) << c.Name;
        EXPECT_EQ(TrianglesOutsideCells(cut, 2), 0) << c.Name;
    }
    // Nothing of the hole is covered.
    int errors = 0;
    for (const TLLPoint& p : TessellateArea(Area({{Box(0, 0, 10, 10), Box(3, 3, 7, 7)}}), errors))
        EXPECT_FALSE(p.Lon > 3 && p.Lon < 7 && p.Lat > 3 && p.Lat < 7);
    // The crossing point of the bowtie was made by the tessellator.
    const std::vector<TLLPoint> bowtieTriangles = TessellateArea(Area({{bowtie}}), errors);
    EXPECT_TRUE(std::any_of(bowtieTriangles.begin(), bowtieTriangles.end(), [](const TLLPoint& p) {
        return std::fabs(p.Lon - 1) < 1e-12 && std::fabs(p.Lat - 1) < 1e-12;
    }));
    EXPECT_TRUE(TessellateArea(TCountry(), errors).empty());
    EXPECT_TRUE(BuildCountryMesh(TCountry()).empty());
}

TEST(CountryMesh, SharedEdgesAreCutAlike)
{
    // Two triangles that share a long edge, given in opposite directions: the
    // points where the cuts meet the edge are bit-identical in both, so the
    // mesh has no cracks.
    const TLLPoint a{0.3, 0.7}, b{9.1, 5.3};
    const std::vector<TLLPoint> first = SubdivideTriangles({a, b, {0.5, 8}}, 2);
    const std::vector<TLLPoint> second = SubdivideTriangles({b, a, {8, -1}}, 2);
    EXPECT_EQ(TrianglesOutsideCells(first, 2), 0);
    EXPECT_EQ(TrianglesOutsideCells(second, 2), 0);
    const auto onEdge = [&](const std::vector<TLLPoint>& APoints) {
        std::set<std::pair<double, double>> set;
        for (const TLLPoint& p : APoints) {
            const double cross = (b.Lon - a.Lon) * (p.Lat - a.Lat) - (b.Lat - a.Lat) * (p.Lon - a.Lon);
            if (std::fabs(cross) < 1e-9)
                set.insert({p.Lon, p.Lat});
        }
        return set;
    };
    const auto shared = onEdge(first);
    EXPECT_EQ(shared.size(), 2u + 4 + 2); // the ends, the meridians 2..8, the parallels 2 and 4
    EXPECT_EQ(shared, onEdge(second));
    EXPECT_NEAR(PlanarArea(first) + PlanarArea(second),
                PlanarArea({a, b, {0.5, 8}}) + PlanarArea({b, a, {8, -1}}), 1e-12);
}

TEST(CountryMesh, VerticesOnTheSphere)
{
    const std::vector<float> v =
        ToSphereVertices({{0, 0}, {0, 90}, {90, 0}, {180, 0}, {-90, -90}, {45, 30}}, 1.0004);
    ASSERT_EQ(v.size(), 18u);
    const float expected[18] = {0,
                                0,
                                1.0004f,
                                0,
                                1.0004f,
                                0,
                                1.0004f,
                                0,
                                0,
                                0,
                                0,
                                -1.0004f,
                                0,
                                -1.0004f,
                                0,
                                float(1.0004 * std::cos(30 * Rad) * std::sin(45 * Rad)),
                                float(1.0004 * std::sin(30 * Rad)),
                                float(1.0004 * std::cos(30 * Rad) * std::cos(45 * Rad))};
    for (int i = 0; i < 18; ++i)
        EXPECT_NEAR(v[std::size_t(i)], expected[i], 1e-6) << i;
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[2], 1.0004f);
    EXPECT_EQ(v[4], 1.0004f);

    // The mesh of a square lies on the sphere of radius 1.0004, cut at 2 and 4.
    const std::vector<float> mesh = BuildCountryMesh(Area({{Box(0, 0, 5, 5)}}));
    ASSERT_EQ(mesh.size() % 9, 0u);
    EXPECT_GE(mesh.size() / 9, 9u);
    for (std::size_t i = 0; i < mesh.size(); i += 3)
        EXPECT_NEAR(std::sqrt(mesh[i] * mesh[i] + mesh[i + 1] * mesh[i + 1] + mesh[i + 2] * mesh[i + 2]),
                    1.0004, 1e-6);
    EXPECT_NEAR(MeshSphereArea(mesh), PolygonsSphereArea(Area({{Box(0, 0, 5, 5)}})), 1e-5);
}

TEST(CountryMesh, BuilderGrowsByDoubling)
{
    TTessBuilder builder;
    EXPECT_EQ(builder.AddPoint(1, 2), 0);
    EXPECT_EQ(builder.Points.size(), 1024u);
    for (int i = 1; i < 1025; ++i)
        EXPECT_EQ(builder.AddPoint(i, -i), i);
    EXPECT_EQ(builder.PointCount, 1025);
    EXPECT_EQ(builder.Points.size(), 2048u);
    EXPECT_EQ(builder.Points[1024], (TLLPoint{1024, -1024}));
    builder.AddVertex(1024);
    EXPECT_EQ(builder.TriangleCount, 1);
    EXPECT_EQ(builder.Triangles.size(), 3072u);
    EXPECT_EQ(builder.Triangles[0], (TLLPoint{1024, -1024}));
}

// Whether no two edges of the ring cross or touch, other than neighbours at
// their common point (a brute-force check for the smaller data sets).
bool IsSimpleRing(const TCountryRing& ARing)
{
    const std::size_t n = ARing.size();
    const auto orient = [](const TCountryPoint& a, const TCountryPoint& b, const TCountryPoint& c) {
        const qint64 v = qint64(b.Lon - a.Lon) * (c.Lat - a.Lat) - qint64(b.Lat - a.Lat) * (c.Lon - a.Lon);
        return (v > 0) - (v < 0);
    };
    const auto onSegment = [](const TCountryPoint& a, const TCountryPoint& b, const TCountryPoint& c) {
        return std::min(a.Lon, b.Lon) <= c.Lon && c.Lon <= std::max(a.Lon, b.Lon) &&
               std::min(a.Lat, b.Lat) <= c.Lat && c.Lat <= std::max(a.Lat, b.Lat);
    };
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1))
                continue; // neighbours
            const TCountryPoint &a = ARing[i], &b = ARing[(i + 1) % n], &c = ARing[j],
                                &d = ARing[(j + 1) % n];
            const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
            if (o1 != o2 && o3 != o4)
                return false;
            if ((o1 == 0 && onSegment(a, b, c)) || (o2 == 0 && onSegment(a, b, d)) ||
                (o3 == 0 && onSegment(c, d, a)) || (o4 == 0 && onSegment(c, d, b)))
                return false;
        }
    return true;
}

bool HasSimpleRings(const TCountry& AArea)
{
    for (const TCountryPolygon& polygon : AArea.Polygons)
        for (const TCountryRing& ring : polygon.Rings)
            if (!IsSimpleRing(ring))
                return false;
    return true;
}

// Tessellates and cuts every country of a world-atlas set: no tessellator
// errors; the cut triangles cover the tessellated surface and lie each in one
// 2-degree cell; the triangles on the sphere, with great-circle edges no
// longer than a cell, cover it within a small fraction. With AFull, where the
// rings are simple the tessellation covers exactly the polygons' surface, and
// the centre of every triangle lies in its own country.
// The countries of a world-atlas TopoJSON file.
void LoadWorldAtlas(const QString& APath, TCountries& ACountries)
{
    QFile source(APath);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const TMapDataLayer layer =
        TopoJSONToMapData(ReadTopoJSON(source.readAll()), QStringLiteral("countries")).Layers.at(0);
    ASSERT_TRUE(ACountries.LoadFromMapData(layer, true, QStringLiteral("countries")));
    ASSERT_GT(ACountries.Count(), 150);
}

void CheckCountries(const QString& APath, bool AFull)
{
    TCountries countries;
    ASSERT_NO_FATAL_FAILURE(LoadWorldAtlas(APath, countries));

    double worldMesh = 0, worldTriangles = 0;
    size_t worldCells = 0, worldCut = 0;
    int centres = 0, centresOutside = 0;
    QStringList crossing;
    for (int i = 0; i < countries.Count(); ++i) {
        const TCountry& country = countries.Items(i);
        const std::string name = country.Name.toStdString();
        int errors = -1;
        const std::vector<TLLPoint> triangles = TessellateArea(country, errors);
        EXPECT_EQ(errors, 0) << name;
        const double area = TrianglesSphereArea(triangles);
        EXPECT_GT(area, 0) << name;
        if (AFull) {
            if (HasSimpleRings(country))
                EXPECT_NEAR(area, PolygonsSphereArea(country), 1e-12 + 1e-9 * area) << name;
            else
                crossing << country.Name;
        }

        const std::vector<TLLPoint> cut = SubdivideTriangles(triangles, 2);
        EXPECT_EQ(TrianglesOutsideCells(cut, 2), 0) << name;
        EXPECT_NEAR(TrianglesSphereArea(cut), area, 1e-12 + 1e-9 * area) << name;

        const std::vector<float> mesh = ToSphereVertices(cut, 1.0004);
        ASSERT_EQ(mesh.size(), cut.size() * 3) << name;
        const double meshArea = MeshSphereArea(mesh);
        EXPECT_NEAR(meshArea, area, 1e-8 + 5e-3 * area) << name;
        worldMesh += meshArea;

        // The mesh that is drawn: tessellated cell by cell, the same surface
        // with every triangle in one cell, in a fraction of the vertices.
        int cellErrors = -1;
        const std::vector<TLLPoint> cells = TessellateAreaInCells(country, 2, cellErrors);
        EXPECT_EQ(cellErrors, 0) << name;
        EXPECT_EQ(TrianglesOutsideCells(cells, 2), 0) << name;
        // Where a ring crosses itself (Antarctica's), the tessellator's
        // crossing points come out a little differently in each cell.
        EXPECT_NEAR(TrianglesSphereArea(cells), area, 1e-12 + 1e-7 * area) << name;
        EXPECT_LE(cells.size(), cut.size()) << name;
        EXPECT_EQ(BuildCountryMesh(country), ToSphereVertices(cells, CountryMeshRadius)) << name;
        worldCells += cells.size();
        worldCut += cut.size();
        worldTriangles += area;

        if (AFull)
            for (std::size_t t = 0; t + 2 < cut.size(); t += 3) {
                // Slivers are left out: their centres may lie within the
                // rounding of the hit test (1e-6 degree) of the border.
                if (PlanarArea({cut[t], cut[t + 1], cut[t + 2]}) < 1e-6)
                    continue;
                double lon = (cut[t].Lon + cut[t + 1].Lon + cut[t + 2].Lon) / 3;
                const double lat = (cut[t].Lat + cut[t + 1].Lat + cut[t + 2].Lat) / 3;
                lon -= 360 * std::round(lon / 360);
                ++centres;
                centresOutside += countries.IndexAt(lat, lon) != i;
            }
    }
    // Land covers about 29 % of the sphere (4π).
    EXPECT_NEAR(worldTriangles / (4 * 3.14159265358979323846), 0.29, 0.02);
    EXPECT_NEAR(worldMesh, worldTriangles, 1e-4 * worldTriangles);
    EXPECT_LT(worldCells, worldCut / 2);
    if (AFull) {
        EXPECT_GT(centres, 10000);
        EXPECT_EQ(centresOutside, 0);
        // Antarctica's ring runs round the pole and is closed by a parallel
        // that its coast crosses; the odd rule fills both sides of it.
        EXPECT_TRUE(crossing.contains(QStringLiteral("Antarctica")));
        EXPECT_LE(crossing.size(), 5) << crossing.join(QStringLiteral(", ")).toStdString();
    }
}

TEST(CountryMesh, NaturalEarthCountries110m)
{
    HALVEX_REQUIRE_DATA(path, "npm/world-atlas/countries-110m.json");
    CheckCountries(path, true);
}

TEST(CountryMesh, NaturalEarthCountries50m)
{
    HALVEX_REQUIRE_DATA(path, "npm/world-atlas/countries-50m.json");
    CheckCountries(path, false);
}


// The scale picks the level: the coarsest up to the first bound, the full
// detail beyond the last and for a scale that is no positive number; a
// level's tolerance is half a pixel at the largest scale it serves.
TEST(AreaDetail, LevelByScale)
{
    const struct
    {
        double Scale;
        int Level;
    } cases[] = {{1, 0}, {960, 0}, {1500, 0}, {1500.01, 1}, {5760, 1}, {9000, 1}, {9001, 2}, {2.4e6, 2},
                 {0, 2}, {-5, 2}, {NAN, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(AreaDetailLevel(c.Scale), c.Level) << c.Scale;
    for (int level = 0; level + 1 < AreaDetailLevels; ++level)
        EXPECT_NEAR(AreaDetailTolerance(level) * Rad * AreaDetailMaxScale[level], AreaDetailPixelError, 1e-12);
    EXPECT_EQ(AreaDetailTolerance(AreaDetailLevels - 1), 0);
}

double PointSegmentDeg(const TCountryPoint& A, const TCountryPoint& B, const TCountryPoint& P)
{
    const double ax = A.Lon / 1e6, ay = A.Lat / 1e6, bx = B.Lon / 1e6, by = B.Lat / 1e6;
    const double px = P.Lon / 1e6, py = P.Lat / 1e6;
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Checks a simplified ring against its original: its points are points of the
// ring in order, the first among them, and every point left out lies within
// the tolerance of the simplified edge between the kept points round it.
void CheckSimplified(const TCountryRing& ARing, const TCountryRing& ASimplified, double ATolerance,
                     const std::string& AName)
{
    ASSERT_GE(ASimplified.size(), std::min<size_t>(ARing.size(), 2)) << AName;
    ASSERT_TRUE(ASimplified.front() == ARing.front()) << AName;
    size_t k = 0; // the kept point at or before i
    for (size_t i = 0; i < ARing.size(); ++i) {
        if (k + 1 < ASimplified.size() && ARing[i] == ASimplified[k + 1]) {
            ++k;
            continue;
        }
        if (ARing[i] == ASimplified[k])
            continue;
        const TCountryPoint& next = ASimplified[(k + 1) % ASimplified.size()];
        ASSERT_LE(PointSegmentDeg(ASimplified[k], next, ARing[i]), ATolerance * (1 + 1e-9)) << AName << " " << i;
    }
    EXPECT_EQ(k + 1, ASimplified.size()) << AName; // all kept points found in order
}

TEST(AreaDetail, SimplifiedRings)
{
    // A zigzag of 0.001 degree along a square of 10 degrees: gone at 0.01,
    // kept at 0.0001; the corners stay.
    TRingDeg zigzag;
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 100; ++k) {
            const double along = k * 0.1, off = (k % 2) * 0.001;
            const TLLPoint p = side == 0   ? TLLPoint{along, off}
                               : side == 1 ? TLLPoint{10 - off, along}
                               : side == 2 ? TLLPoint{10 - along, 10 - off}
                                           : TLLPoint{off, 10 - along};
            zigzag.push_back(p);
        }
    const TCountryRing ring = Area({{zigzag}}).Polygons[0].Rings[0];
    const TCountryRing coarse = SimplifyRing(ring, 0.01);
    EXPECT_EQ(coarse.size(), 4u);
    CheckSimplified(ring, coarse, 0.01, "zigzag 0.01");
    const TCountryRing fine = SimplifyRing(ring, 0.0001);
    EXPECT_EQ(fine.size(), ring.size());
    EXPECT_EQ(SimplifyRing(ring, 0), ring);

    // An island smaller than the tolerance goes (with its polygon), a lake in
    // a kept island goes alone, a larger island stays.
    const TCountry area = Area({{Box(0, 0, 0.001, 0.001)}, {Box(5, 5, 6, 6), Box(5.5, 5.5, 5.5005, 5.5005)}});
    const TCountry simplified = SimplifiedArea(area, 0.01);
    ASSERT_EQ(simplified.Polygons.size(), 1u);
    ASSERT_EQ(simplified.Polygons[0].Rings.size(), 1u);
    EXPECT_EQ(simplified.Polygons[0].Rings[0], area.Polygons[1].Rings[0]);
    EXPECT_TRUE(BuildCountryMesh(Area({{Box(0, 0, 0.001, 0.001)}}), 0.01).empty());
    EXPECT_FALSE(BuildCountryMesh(Area({{Box(0, 0, 0.001, 0.001)}}), 0.0001).empty());
}

// Open lines (the owner's coastlines and borders) keep both ends; what goes
// lies within the tolerance of the edge that replaces it.
TEST(AreaDetail, SimplifiedPolylines)
{
    const auto line = [](std::initializer_list<TLLPoint> APoints) {
        TCountryRing result;
        for (const TLLPoint& p : APoints)
            result.push_back(TCountryPoint{qint32(std::lround(p.Lat * 1e6)), qint32(std::lround(p.Lon * 1e6))});
        return result;
    };
    // A zigzag of 0.001 degree, 10 degrees long, then a corner.
    TCountryRing zigzag;
    for (int k = 0; k <= 100; ++k)
        zigzag.push_back(TCountryPoint{(k % 2) * 1000, k * 100000});
    zigzag.push_back(TCountryPoint{5000000, 10000000});
    struct TCase
    {
        const char* Name;
        TCountryRing Line;
        double Tolerance;
        std::vector<size_t> Kept; // empty: every point
    } cases[] = {
        {"zigzag coarse", zigzag, 0.01, {0, 100, 101}},
        {"zigzag fine", zigzag, 0.0001, {}},
        {"no tolerance", zigzag, 0, {}},
        {"two points", line({{0, 0}, {1, 1}}), 1, {}},
        {"straight", line({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), 0.01, {0, 3}},
        {"closed ring as a line", line({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}), 0.01, {0, 1, 2, 3, 4}},
        {"one point", line({{5, 5}}), 1, {}},
        {"island below the tolerance", line({{0, 0}, {0, 0.001}, {0.002, 0.002}, {0.001, 0}, {0, 0}}), 0.01,
         {0, 2, 4}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<size_t> all(c.Line.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = i;
        const std::vector<size_t> kept = SimplifiedPolylinePoints(c.Line, c.Tolerance);
        EXPECT_EQ(kept, c.Kept.empty() ? all : c.Kept);
    }
    EXPECT_TRUE(SimplifiedPolylinePoints(TCountryRing(), 1).empty());
}

// Every ring of the world's countries at each coarse level: no point moves by
// more than the tolerance, the rings tessellate without errors, cover the
// full detail's surface within the band the tolerance allows round the
// coasts, and the coarse meshes are smaller. Opened into lines (as borders
// are drawn), the rings keep their ends and the same bound.
TEST(AreaDetail, NaturalEarthCountries50mAtEveryLevel)
{
    HALVEX_REQUIRE_DATA(path, "npm/world-atlas/countries-50m.json");
    TCountries countries;
    ASSERT_NO_FATAL_FAILURE(LoadWorldAtlas(path, countries));
    std::vector<size_t> vertices(AreaDetailLevels, 0), linePoints(AreaDetailLevels, 0);
    for (int level = 0; level < AreaDetailLevels; ++level) {
        const double tolerance = AreaDetailTolerance(level);
        double fullArea = 0, levelArea = 0, band = 0;
        for (int i = 0; i < countries.Count(); ++i) {
            const TCountry& country = countries.Items(i);
            const std::string name = country.Name.toStdString();
            double perimeter = 0;
            for (const TCountryPolygon& polygon : country.Polygons)
                for (const TCountryRing& ring : polygon.Rings) {
                    const TCountryRing simplified = SimplifyRing(ring, tolerance);
                    CheckSimplified(ring, simplified, tolerance, name);
                    const std::vector<size_t> kept = SimplifiedPolylinePoints(ring, tolerance);
                    ASSERT_FALSE(kept.empty()) << name;
                    ASSERT_EQ(kept.front(), 0u) << name;
                    ASSERT_EQ(kept.back(), ring.size() - 1) << name;
                    TCountryRing line;
                    for (size_t k : kept)
                        line.push_back(ring[k]);
                    CheckSimplified(ring, line, tolerance, name + " as a line");
                    linePoints[size_t(level)] += kept.size();
                    for (size_t k = 0; k < ring.size(); ++k) {
                        const TCountryPoint& next = ring[(k + 1) % ring.size()];
                        perimeter += std::hypot((next.Lon - ring[k].Lon) / 1e6, (next.Lat - ring[k].Lat) / 1e6);
                    }
                }
            int errors = -1;
            const std::vector<TLLPoint> full = TessellateAreaInCells(country, 2, errors);
            const std::vector<TLLPoint> coarse =
                TessellateAreaInCells(SimplifiedArea(country, tolerance), 2, errors);
            EXPECT_EQ(errors, 0) << name << " at level " << level;
            EXPECT_EQ(TrianglesOutsideCells(coarse, 2), 0) << name;
            fullArea += PlanarArea(full);
            levelArea += PlanarArea(coarse);
            band += perimeter * tolerance;
            vertices[size_t(level)] += coarse.size();
        }
        EXPECT_NEAR(levelArea, fullArea, band) << level;
    }
    for (int level = 0; level + 1 < AreaDetailLevels; ++level) {
        EXPECT_LT(vertices[size_t(level)], vertices[size_t(level) + 1]) << level;
        EXPECT_LT(linePoints[size_t(level)], linePoints[size_t(level) + 1]) << level;
    }
    EXPECT_LT(vertices[0], vertices[AreaDetailLevels - 1] * 2 / 3);
}

} // namespace
