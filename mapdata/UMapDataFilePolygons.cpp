// Features of map data files in degrees: continuous paths, vector layers, and
// the grouping of rings into polygons with holes.
#include "UMapDataFile.h"

#include "UMapDataText.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Points of a path are whole numbers of 1e-7 degree; dividing by this gives degrees.
constexpr double E7 = 10000000.0;

// A longitude folded once into -180..180.
double FoldLongitude(double ALon)
{
    // Both limits stay as they are: 180 is not turned into -180. 190 becomes -170.
    if (ALon > 180)
        return ALon - 360;
    if (ALon < -180)
        return ALon + 360;
    return ALon;
}

// ---------------------------------------------------------------------------
// Polygon assembly

struct TBox
{
    double MinLat, MaxLat, MinLon, MaxLon;
};

// The index of a long ring's edges by latitude bands: a point test then looks
// only at the edges that reach into the band of its latitude.
struct TBands
{
    // Set even when the ring turns out to need no index, so that the choice is made only once per
    // ring.
    bool Built = false;
    int Count = 0; // 0: no index, every edge is tested
    double Height = 0;
    // Edges[band] holds edge numbers, edge i joining point i to the one before it. An edge that
    // spans several bands is listed in each of them.
    std::vector<std::vector<int>> Edges;
};

// One closed path of a feature. Path is its index in the feature's Paths, which differs from the
// ring's own index once a path has been skipped. Points are continuous, so their longitudes may
// run past 180 or -180.
struct TRing
{
    int Path = 0;
    std::vector<TMapLatLon> Points;
    TBox Box{};
    TBands Bands;
};

// The average number of points per band, and also the ring length up to which no index is
// considered.
constexpr int PointsPerBand = 32;

// The box starts inverted, so the first point sets all four limits; without points it would stay
// inverted.
TBox RingBox(const std::vector<TMapLatLon>& APoints)
{
    TBox box{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const TMapLatLon& p : APoints)
    {
        box.MinLat = qMin(box.MinLat, p.Lat);
        box.MaxLat = qMax(box.MaxLat, p.Lat);
        box.MinLon = qMin(box.MinLon, p.Lon);
        box.MaxLon = qMax(box.MaxLon, p.Lon);
    }
    return box;
}

// True when A's longitude range, shifted by -360, 0 or +360 degrees, lies within B's.
bool BoxInside(const TBox& A, const TBox& B)
{
    // Rings are unrolled separately and can lie a full turn apart: a ring at -178..-176 is inside
    // one at 179..185 only after +360, as 182..184.
    for (const double shift : {-360.0, 0.0, 360.0})
        if (A.MinLon + shift >= B.MinLon && A.MaxLon + shift <= B.MaxLon)
            return true;
    return false;
}

// Whether edge I (from point I to the point before it) crosses the latitude
// ALat to the east of ALon.
inline bool EdgeCrosses(const std::vector<TMapLatLon>& APoints, int I, double ALat, double ALon)
{
    const TMapLatLon& a = APoints[std::size_t(I)];
    const TMapLatLon& b = APoints[I == 0 ? APoints.size() - 1 : std::size_t(I - 1)];
    // One end counts as above only when strictly greater, so a corner exactly at ALat is not
    // counted twice by a line passing through it. An edge of constant latitude always leaves here,
    // which keeps the divisor below from being zero.
    if ((a.Lat > ALat) == (b.Lat > ALat))
        return false;
    // Interpolates the longitude at ALat: from (lat 0, lon 10) to (lat 10, lon 20), latitude 5
    // gives 15, so a point at 12 has the crossing to its east.
    return ALon < a.Lon + (b.Lon - a.Lon) * (ALat - a.Lat) / (b.Lat - a.Lat);
}

bool PointInRingAllEdges(const std::vector<TMapLatLon>& APoints, double ALat, double ALon)
{
    bool inside = false;
    for (int i = 0; i < int(APoints.size()); ++i)
        if (EdgeCrosses(APoints, i, ALat, ALon))
            inside = !inside;
    return inside;
}

// With MinLat 10, Height 2 and 5 bands, latitude 13 falls in band 1, while the top edge 20 gives 5
// and is held to band 4. The limits are checked on the double, before it becomes an int.
int BandOf(const TRing& ARing, double ALat)
{
    const double band = std::trunc((ALat - ARing.Box.MinLat) / ARing.Bands.Height);
    if (!(band >= 0))
        return 0;
    if (band >= ARing.Bands.Count - 1)
        return ARing.Bands.Count - 1;
    return int(band);
}

void BuildBands(TRing& ARing)
{
    TBands& bands = ARing.Bands;
    bands.Built = true;
    const int count = int(ARing.Points.size()) / PointsPerBand;
    // A ring of a single latitude would get a band height of zero, by which BandOf divides; Count
    // stays 0 instead.
    if (count < 2 || !(ARing.Box.MinLat < ARing.Box.MaxLat))
        return;
    // Count and Height must be set before the loop, since BandOf reads both.
    bands.Count = count;
    bands.Height = (ARing.Box.MaxLat - ARing.Box.MinLat) / count;
    bands.Edges.assign(std::size_t(count), {});
    const std::vector<TMapLatLon>& points = ARing.Points;
    for (int i = 0; i < int(points.size()); ++i)
    {
        const double a = points[std::size_t(i)].Lat;
        const double b = points[i == 0 ? points.size() - 1 : std::size_t(i - 1)].Lat;
        // Edges and tested points go through the same BandOf, so rounding cannot part them: an
        // edge whose latitudes enclose a point's is listed in that point's band, and only once
        // there.
        const int first = BandOf(ARing, qMin(a, b));
        const int last = BandOf(ARing, qMax(a, b));
        for (int band = first; band <= last; ++band)
            bands.Edges[std::size_t(band)].push_back(i);
    }
}

// Even-odd test with latitude as the vertical axis; long rings through their bands.
bool PointInRing(TRing& ARing, double ALat, double ALon)
{
    if (ARing.Points.size() <= std::size_t(PointsPerBand))
        return PointInRingAllEdges(ARing.Points, ALat, ALon);
    // Built at the first test that gets this far; rings rejected by their boxes never pay for it.
    // This is why the ring is not const.
    if (!ARing.Bands.Built)
        BuildBands(ARing);
    // Rings of 33 to 63 points end here: their count comes to 1, too few for bands.
    if (ARing.Bands.Count < 2)
        return PointInRingAllEdges(ARing.Points, ALat, ALon);
    bool inside = false;
    for (const int edge : ARing.Bands.Edges[std::size_t(BandOf(ARing, ALat))])
        if (EdgeCrosses(ARing.Points, edge, ALat, ALon))
            inside = !inside;
    return inside;
}

// Whether ring A lies inside ring B: boxes first, then A's first point.
bool RingInside(const TRing& A, TRing& B)
{
    // One point then answers for the whole of A, which relies on rings not crossing each other. A
    // must have a point.
    if (A.Box.MinLat < B.Box.MinLat || A.Box.MaxLat > B.Box.MaxLat || !BoxInside(A.Box, B.Box))
        return false;
    const TMapLatLon& first = A.Points.front();
    for (const double shift : {-360.0, 0.0, 360.0})
    {
        const double lon = first.Lon + shift;
        if (lon >= B.Box.MinLon && lon <= B.Box.MaxLon && PointInRing(B, first.Lat, lon))
            return true;
    }
    return false;
}

} // namespace

// The step from A to B the shorter way round: 179 to -179 degrees is -358, which becomes +2. The
// 64 bits matter, as the plain difference can exceed 32.
qint64 LongitudeStep(qint32 A, qint32 B)
{
    qint64 step = qint64(B) - qint64(A);
    while (step > 1800000000)
        step -= 3600000000;
    while (step < -1800000000)
        step += 3600000000;
    return step;
}

std::vector<TMapLatLon> PathToLatLons(const TMapPath& APath)
{
    const std::vector<TMapPoint>& points = APath.Points;
    std::vector<TMapLatLon> result(points.size());
    if (points.empty())
        return result;
    // Only the first point is folded; the others follow by steps, so 179, -179 becomes 179, 181
    // and no edge jumps across the map.
    result[0] = TMapLatLon{points[0].Lat / E7, FoldLongitude(points[0].Lon / E7)};
    for (std::size_t i = 1; i < points.size(); ++i)
        result[i] = TMapLatLon{points[i].Lat / E7,
                               result[i - 1].Lon + double(LongitudeStep(points[i - 1].Lon, points[i].Lon)) / E7};
    return result;
}

// Must count exactly what LayerToVector writes, with the same skipping of short paths: a closed
// triangle takes 3 points, 1 repeated and 1 separator, 5 in all.
qsizetype VectorVertexCount(const TMapDataLayer& ALayer)
{
    qsizetype count = 0;
    for (const TMapFeature& feature : ALayer.Features)
        for (const TMapPath& path : feature.Paths)
            if (path.Points.size() >= 2)
                count += qsizetype(path.Points.size()) + (path.Closed ? 1 : 0) + 1;
    return count;
}

QByteArray LayerToVector(const TMapDataLayer& ALayer)
{
    static_assert(sizeof(TLatLon) == 16, "the vector form packs two doubles per point");
    // The buffer is not cleared, so the loop below has to fill every byte of it.
    QByteArray result(VectorVertexCount(ALayer) * qsizetype(sizeof(TLatLon)), Qt::Uninitialized);
    char* out = result.data();
    auto put = [&out](double ALat, double ALon) {
        // (0, 0) ends a line in the vector form: a real point there is moved a hair.
        const TLatLon point{ALat, (ALat == 0 && ALon == 0) ? 0.000000001 : ALon};
        std::memcpy(out, &point, sizeof point);
        out += sizeof point;
    };
    for (const TMapFeature& feature : ALayer.Features)
        for (const TMapPath& path : feature.Paths)
        {
            if (path.Points.size() < 2)
                continue;
            for (const TMapPoint& p : path.Points)
                put(p.Lat / E7, FoldLongitude(p.Lon / E7));
            if (path.Closed)
                put(path.Points[0].Lat / E7, FoldLongitude(path.Points[0].Lon / E7));
            // Written directly, because put would move the zeros and the line would not end.
            const TLatLon separator{0, 0};
            std::memcpy(out, &separator, sizeof separator);
            out += sizeof separator;
        }
    return result;
}

TMapDataLayer VectorToLayer(const QByteArray& AVector, const QString& AFolder, const TDataMetadata& AMetadata)
{
    TMapDataLayer layer;
    layer.Folder = AFolder;
    layer.Metadata = AMetadata;
    layer.HasGeometry = true;
    // Trailing bytes that do not make a whole point are ignored.
    const qsizetype count = AVector.size() / qsizetype(sizeof(TLatLon));
    std::vector<TLatLon> line;
    auto finishLine = [&] {
        // Repeated separators, or one at the very end, add no empty feature.
        if (line.empty())
            return;
        TMapPath path;
        std::size_t n = line.size();
        // Closed needs three corners and the repeated first: A B C A becomes a closed path of 3
        // points, while A B A stays open with 3. The repeat is dropped because Closed implies it.
        if (n >= 4 && line.front().Latitude == line.back().Latitude && line.front().Longitude == line.back().Longitude)
        {
            path.Closed = true;
            --n;
        }
        path.Points.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            path.Points.push_back(TMapPoint{DegreesToE7(line[i].Latitude), DegreesToE7(line[i].Longitude)});
        layer.Features.push_back(TMapFeature{{std::move(path)}});
        line.clear();
    };
    for (qsizetype i = 0; i < count; ++i)
    {
        TLatLon point;
        std::memcpy(&point, AVector.constData() + i * qsizetype(sizeof(TLatLon)), sizeof point);
        if (point.Latitude == 0 && point.Longitude == 0)
            finishLine();
        else
            line.push_back(point);
    }
    // Takes in a last line that has no separator after it.
    finishLine();
    return layer;
}

std::vector<TMapPolygon> MapFeaturePolygons(const TMapFeature& AFeature)
{
    std::vector<TRing> rings;
    // Open paths form no polygon; empty ones are left out because RingInside reads a first point.
    for (std::size_t p = 0; p < AFeature.Paths.size(); ++p)
        if (AFeature.Paths[p].Closed && !AFeature.Paths[p].Points.empty())
        {
            TRing& ring = rings.emplace_back();
            ring.Path = int(p);
            ring.Points = PathToLatLons(AFeature.Paths[p]);
            ring.Box = RingBox(ring.Points);
        }
    const int n = int(rings.size());
    if (n == 0)
        return {};

    // Depth: how many rings each ring lies inside, and which, in ring order.
    std::vector<std::vector<int>> containers(std::size_t(n), std::vector<int>{});
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            if (a != b && RingInside(rings[std::size_t(a)], rings[std::size_t(b)]))
                containers[std::size_t(a)].push_back(b);

    // Odd depth: a hole of the last container one level up; otherwise outer.
    std::vector<int> parent(std::size_t(n), -1);
    for (int a = 0; a < n; ++a)
    {
        // With an island in a lake in a land ring, the depths are 2, 1 and 0: the lake becomes a
        // hole of the land and the island a polygon of its own. An odd ring that finds no
        // container one level up keeps -1 and counts as outer.
        const int depth = int(containers[std::size_t(a)].size());
        if (depth % 2 == 1)
            for (const int b : containers[std::size_t(a)])
                if (int(containers[std::size_t(b)].size()) == depth - 1)
                    parent[std::size_t(a)] = b;
    }

    std::vector<TMapPolygon> polygons;
    std::vector<int> polygonOf(std::size_t(n), -1);
    // All outer rings are numbered before any hole is placed, since a hole may come earlier in the
    // file than its outer ring.
    for (int a = 0; a < n; ++a)
        if (parent[std::size_t(a)] < 0)
        {
            polygonOf[std::size_t(a)] = int(polygons.size());
            polygons.push_back(TMapPolygon{rings[std::size_t(a)].Path, {}});
        }
    // A parent has even depth and so no parent itself, which means its polygonOf entry is always
    // set.
    for (int a = 0; a < n; ++a)
        if (parent[std::size_t(a)] >= 0)
            polygons[std::size_t(polygonOf[std::size_t(parent[std::size_t(a)])])].Holes.push_back(
                rings[std::size_t(a)].Path);
    return polygons;
}
