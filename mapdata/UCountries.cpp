/*
 * Fills a list of named areas from a map data layer or from GeoJSON, then answers which area lies
 * at a position and which has a given id. Both routes end in the same form: rings of whole numbers
 * in 1e-6 degree, the outer ring first and its holes after it, and one table row per area under
 * the same index. They treat the 180th meridian differently: map data rings stay whole and may run
 * past 180, while GeoJSON polygons are cut there, and IndexAt copes with both. A load clears the
 * previous content first, because items, table and id lookup must come from the same source.
 */
#include "UCountries.h"

#include "UMapDataText.h"
#include "UMapJSON.h"
#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/ULogger.h"
#include "foundation/URegex.h"
#include "foundation/UStrUtils.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using TJson = TMapJson;

// 64 bits wide, so that the sums and differences of longitudes made with it in the unwrapping are
// not computed in 32 bits.
constexpr qint64 Turn6 = 360000000; // 360 degrees in 1e-6 degree
constexpr qint64 Half6 = 180000000;

// Ends the reading of a GeoJSON file. The messages are fragments such as "it is larger than 512
// MiB", because LoadFailed places them after a colon and adds the full stop.
[[noreturn]] void Fail(const QString& AMessage)
{
    throw ECountriesFile(AMessage);
}

QString FromStd(const std::string& AText)
{
    return QString::fromUtf8(AText.data(), qsizetype(AText.size()));
}

// ---------------------------------------------------------------------------
// Areas of a map data layer

qint32 E7ToE6(qint32 AValue)
{
    // From 1e-7 to 1e-6 degree: 123456789 gives 12345678.9 and so 12345679. A tenth of a 32-bit
    // value fits into 32 bits again.
    return qint32(RoundHalfEven(double(AValue) / 10));
}

// Makes the ring's longitudes continuous: each point is moved by whole turns
// to lie within half a turn of the one before. A ring that keeps winding
// (more than two turns) is left as it is from there on.
void UnwrapRing(TCountryRing& ARing)
{
    // The shift found at one point carries over to the points after it. For 179, -179, -178
    // degrees the second point is 358 below the first, so the shift becomes 360 and the ring reads
    // 179, 181, 182. Each comparison uses the previous point as already moved.
    qint64 shift = 0;
    for (std::size_t i = 1; i < ARing.size(); ++i)
    {
        const qint64 previous = ARing[i - 1].Lon;
        qint64 lon = ARing[i].Lon + shift;
        while (lon - previous > Half6)
        {
            lon -= Turn6;
            shift -= Turn6;
        }
        while (lon - previous < -Half6)
        {
            lon += Turn6;
            shift += Turn6;
        }
        ARing[i].Lon = qint32(lon);
        // The stop also bounds the stored numbers: from longitudes within 180 degrees, three turns
        // plus half a turn make 1260000000, which fits qint32.
        if (qAbs(shift) > 2 * Turn6)
            break;
    }
}

// The mean over the points, not weighted by their spacing; good enough to tell whole turns apart.
// The ring must not be empty, since the sum is divided by its size, and the caller checks this
// first.
double MeanLongitude(const TCountryRing& ARing)
{
    double sum = 0;
    for (const TCountryPoint& p : ARing)
        sum += p.Lon;
    return sum / double(ARing.size());
}

// The box covers the outer ring alone, since holes lie within it. The polygon must have at least
// one ring; if that ring is empty, the box keeps its former values.
void SetBox(TCountryPolygon& APolygon)
{
    const TCountryRing& outer = APolygon.Rings.front();
    if (outer.empty())
        return;
    APolygon.MinLat = APolygon.MaxLat = outer[0].Lat;
    APolygon.MinLon = APolygon.MaxLon = outer[0].Lon;
    for (const TCountryPoint& p : outer)
    {
        APolygon.MinLat = qMin(APolygon.MinLat, p.Lat);
        APolygon.MaxLat = qMax(APolygon.MaxLat, p.Lat);
        APolygon.MinLon = qMin(APolygon.MinLon, p.Lon);
        APolygon.MaxLon = qMax(APolygon.MaxLon, p.Lon);
    }
}

double BoxArea(const TCountryPolygon& APolygon)
{
    return double(APolygon.MaxLat - APolygon.MinLat) * double(APolygon.MaxLon - APolygon.MinLon);
}

// The index of the polygon with the largest box (the first on a tie); -1 without polygons.
int LargestPolygon(const std::vector<TCountryPolygon>& APolygons)
{
    int largest = -1;
    // Starts below zero so that a polygon with a flat box, whose area is 0, can still be chosen.
    double area = -1;
    for (std::size_t i = 0; i < APolygons.size(); ++i)
        if (BoxArea(APolygons[i]) > area)
        {
            area = BoxArea(APolygons[i]);
            largest = int(i);
        }
    return largest;
}

// Turns the paths of a feature into polygons, putting the outer path first, which SetBox and the
// hole alignment rely on. Each ring is unwrapped by itself, so a hole can end up a turn away from
// its outer ring until it is moved below. The reference to the outer ring is taken after the last
// ring is appended, because appending may move the rings in memory.
std::vector<TCountryPolygon> FeatureCountryPolygons(const TMapFeature& AFeature)
{
    std::vector<TCountryPolygon> result;
    for (const TMapPolygon& polygon : MapFeaturePolygons(AFeature))
    {
        TCountryPolygon& out = result.emplace_back();
        std::vector<int> paths{polygon.Outer};
        paths.insert(paths.end(), polygon.Holes.begin(), polygon.Holes.end());
        for (const int p : paths)
        {
            TCountryRing& ring = out.Rings.emplace_back();
            const std::vector<TMapPoint>& points = AFeature.Paths[std::size_t(p)].Points;
            ring.reserve(points.size());
            for (const TMapPoint& point : points)
                ring.push_back(TCountryPoint{E7ToE6(point.Lat), E7ToE6(point.Lon)});
            UnwrapRing(ring);
        }
        // Holes in the same turn of the globe as their outer ring.
        const TCountryRing& outer = out.Rings.front();
        for (std::size_t h = 1; h < out.Rings.size() && !outer.empty(); ++h)
        {
            TCountryRing& hole = out.Rings[h];
            if (hole.empty())
                continue;
            // With an outer mean of 181 degrees and a hole mean of -179.5 the difference is 360.5,
            // about 1.001 turns, so the hole moves east by one turn. Without this the hole would
            // not cancel the outer ring in the crossing count of IndexAt.
            const qint64 turns = qint64(RoundHalfEven((MeanLongitude(outer) - MeanLongitude(hole)) / double(Turn6)));
            if (turns != 0)
                for (TCountryPoint& p : hole)
                    p.Lon = qint32(p.Lon + turns * Turn6);
        }
        SetBox(out);
    }
    return result;
}

// ---------------------------------------------------------------------------
// GeoJSON

// A property's value as a cell: TAB, CR and LF become blanks.
QString GeoJSONValueText(const TJson& AValue)
{
    // Null gives an empty text, and arrays and objects are kept as their JSON text, so that a
    // nested property still fills a single cell.
    QString text;
    switch (AValue.type())
    {
    case TJson::value_t::string:
        text = FromStd(AValue.get_ref<const std::string&>());
        break;
    case TJson::value_t::number_integer:
    case TJson::value_t::number_unsigned:
    case TJson::value_t::number_float:
        text = FloatToStrInv(AValue.get<double>());
        break;
    case TJson::value_t::boolean:
        text = AValue.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case TJson::value_t::null:
        break;
    default:
        text = FromStd(AValue.dump());
    }
    return CleanCell(text);
}

// Reads the rings of one polygon. A malformed point raises and so ends the whole load, while an
// entry that is not an array or a ring with too few points is just left out.
std::vector<std::vector<TGeoPoint>> ReadPolygonRings(const TJson& APolygon)
{
    std::vector<std::vector<TGeoPoint>> rings;
    for (const TJson& ring : APolygon)
    {
        if (!ring.is_array())
            continue;
        std::vector<TGeoPoint> points;
        points.reserve(ring.size());
        for (const TJson& position : ring)
        {
            if (!position.is_array() || position.size() < 2 || !position[0].is_number() || !position[1].is_number())
                Fail(QStringLiteral("a point of a ring is not [longitude, latitude]"));
            const TGeoPoint p{position[0].get<double>(), position[1].get<double>()};
            // Written as a negated comparison so that a value that is not a number would be
            // refused as well. Longitudes may go half a turn beyond a full one, since some files
            // write areas across the 180th meridian with values past 180.
            if (!(std::fabs(p.Y) <= 90) || !(std::fabs(p.X) <= 540))
                Fail(FormatInv(u"a point is out of range (%g, %g)", {p.X, p.Y}));
            points.push_back(p);
        }
        // GeoJSON repeats the first point at the end of a ring. Here rings close implicitly, from
        // the last point to the first, so the copy is dropped, and the minimum of three then
        // counts without it.
        if (points.size() >= 2 && points.front().X == points.back().X && points.front().Y == points.back().Y)
            points.pop_back();
        if (points.size() >= 3)
            rings.push_back(std::move(points));
    }
    return rings;
}

// Keeps the part of the ring on the inside of one boundary (Sutherland-Hodgman).
template <typename FInside>
std::vector<TGeoPoint> ClipRing(const std::vector<TGeoPoint>& ARing, double ABoundary, FInside AInside)
{
    // Walks the sides of the ring, starting with the one from the last point to the first. A side
    // that changes from one side of the boundary to the other adds a point on the boundary, and an
    // inside point is added itself, after any crossing that leads to it. An entirely outside ring
    // gives an empty result.
    std::vector<TGeoPoint> result;
    if (ARing.empty())
        return result;
    auto crossing = [ABoundary](const TGeoPoint& A, const TGeoPoint& B) {
        // From (170, 0) to (190, 10) with the boundary at 180, t is 0.5 and the point is (180, 5).
        // The divisor is not zero: the inside tests look at X alone, so ends that differ in the
        // test differ in X.
        const double t = (ABoundary - A.X) / (B.X - A.X);
        return TGeoPoint{ABoundary, A.Y + t * (B.Y - A.Y)};
    };
    TGeoPoint previous = ARing.back();
    for (const TGeoPoint& current : ARing)
    {
        if (AInside(current))
        {
            if (!AInside(previous))
                result.push_back(crossing(previous, current));
            result.push_back(current);
        }
        else if (AInside(previous))
            result.push_back(crossing(previous, current));
        previous = current;
    }
    return result;
}

// The axes change places here: X is the longitude and Y the latitude, while TCountryPoint takes
// the latitude first.
TCountryRing ToCountryRing(const std::vector<TGeoPoint>& APoints)
{
    TCountryRing ring;
    ring.reserve(APoints.size());
    for (const TGeoPoint& p : APoints)
        ring.push_back(TCountryPoint{qint32(RoundHalfEven(p.Y * 1e6)), qint32(RoundHalfEven(p.X * 1e6))});
    return ring;
}

const TRegex& GeoJSONAreaPattern()
{
    // Built at the first call and kept, so that testing many files does not compile the pattern
    // again.
    static const TRegex pattern(u"\"type\"\\s*:\\s*\"(Multi)?Polygon\"");
    return pattern;
}

} // namespace

// ---------------------------------------------------------------------------

std::vector<std::vector<std::vector<TGeoPoint>>> CutAtAntimeridian(std::vector<std::vector<TGeoPoint>> ARings)
{
    // Works in three steps: make the longitudes continuous, clip the rings against bands of 360
    // degrees, and move each band back to -180..180. A ring over 170..-170 becomes 170..190; band
    // 0 keeps 170..180, and band 1 keeps 180..190, which comes back as -180..-170. The caller gets
    // two polygons. The rings are taken by value because the first step changes them in place.
    std::vector<std::vector<std::vector<TGeoPoint>>> result;
    if (ARings.empty())
        return result;
    // Continuous longitudes within each ring, holes in the outer ring's turn.
    for (std::vector<TGeoPoint>& ring : ARings)
    {
        double shift = 0;
        for (std::size_t i = 1; i < ring.size(); ++i)
        {
            double x = ring[i].X + shift;
            while (x - ring[i - 1].X > 180)
            {
                x -= 360;
                shift -= 360;
            }
            while (x - ring[i - 1].X < -180)
            {
                x += 360;
                shift += 360;
            }
            ring[i].X = x;
        }
    }
    auto mean = [](const std::vector<TGeoPoint>& ARing) {
        double sum = 0;
        for (const TGeoPoint& p : ARing)
            sum += p.X;
        return ARing.empty() ? 0.0 : sum / double(ARing.size());
    };
    // Holes must share the outer ring's turn before clipping, or they would fall into another band
    // and be returned apart from the outline they belong to.
    for (std::size_t h = 1; h < ARings.size(); ++h)
    {
        const double turns = RoundHalfEven((mean(ARings[0]) - mean(ARings[h])) / 360);
        if (turns != 0)
            for (TGeoPoint& p : ARings[h])
                p.X += turns * 360;
    }
    double minX = ARings[0].empty() ? 0 : ARings[0][0].X;
    double maxX = minX;
    for (const std::vector<TGeoPoint>& ring : ARings)
        for (const TGeoPoint& p : ring)
        {
            minX = qMin(minX, p.X);
            maxX = qMax(maxX, p.X);
        }

    for (int k = -1; k <= 1; ++k)
    {
        // Band k is the map moved by k turns: -540..-180, -180..180 and 180..540.
        const double left = k * 360.0 - 180;
        const double right = k * 360.0 + 180;
        if (left > maxX || right < minX)
            continue;
        std::vector<std::vector<TGeoPoint>> polygon;
        for (const std::vector<TGeoPoint>& ring : ARings)
        {
            // A band is open at its left edge and closed at its right, so a point at exactly 180
            // counts as inside band 0 and not inside band 1. Where a ring's side crosses the edge,
            // ClipRing adds a point on it. The outline and its holes are clipped alike and keep
            // their order.
            std::vector<TGeoPoint> clipped =
                ClipRing(ClipRing(ring, left, [left](const TGeoPoint& P) { return P.X > left; }), right,
                         [right](const TGeoPoint& P) { return P.X <= right; });
            // Fewer than three points enclose nothing: the ring has no part in this band.
            if (clipped.size() <= 2)
                continue;
            for (TGeoPoint& p : clipped)
                p.X = qBound(-180.0, p.X - k * 360.0, 180.0);
            polygon.push_back(std::move(clipped));
        }
        if (!polygon.empty())
            result.push_back(std::move(polygon));
    }
    return result;
}

QString ColumnCaption(QStringView AName)
{
    // "label-latitude" becomes "Label latitude". Only a first letter from a to z is raised, 32
    // being the distance between small and capital letters in ASCII; other first letters stay.
    QString caption = AName.toString();
    for (QChar& ch : caption)
        if (ch == u'-' || ch == u'_')
            ch = u' ';
    if (!caption.isEmpty() && caption[0] >= u'a' && caption[0] <= u'z')
        caption[0] = QChar(caption[0].unicode() - 32);
    return caption;
}

bool IsGeoJSONAreaFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Looks at the first 4 MiB without parsing, so that large files are recognised quickly. True
    // says that an area type is mentioned there, not that the file can be loaded; an area type
    // that first appears later is not noticed. A file that cannot be read gives False.
    const QByteArray head = file.read(4194304);
    if (file.error() != QFileDevice::NoError)
        return false;
    return GeoJSONAreaPattern().Matches(QString::fromUtf8(head));
}

// ---------------------------------------------------------------------------

TCountries::TCountries() = default;
TCountries::~TCountries() = default;

void TCountries::Clear()
{
    FItems.clear();
    FColumns.clear();
    FValues = TMapTable();
    FMetadata = TDataMetadata();
    // A null FIds means that the id lookup is not built yet; leaving the old one would let
    // IndexOfId return indexes of the previous areas.
    FIds.reset();
}

// The common end of a failed load, called from inside the catch blocks. It drops areas, columns
// and cells that were already filled in, logs the reason, and returns False so that the caller can
// pass the result straight on.
bool TCountries::LoadFailed(const QString& AWhat, const QString& AName, const std::exception& AError)
{
    const QString message = ExceptionMessage(AError);
    FItems.clear();
    FColumns.clear();
    FValues = TMapTable();
    FIds.reset();
    Log(QStringLiteral("WARNING: Could not ") + AWhat + QStringLiteral(" \"") + AName + QStringLiteral("\": ") + message
        + u'.');
    return false;
}

const TCountry& TCountries::Items(int AIndex) const
{
    // A wrong index raises here, whereas Text answers it with an empty string.
    if (AIndex < 0 || AIndex >= Count())
        throw EArgumentOutOfRangeException(QStringLiteral("The area index %1 is out of range").arg(AIndex));
    return FItems[std::size_t(AIndex)];
}

// Takes one area per feature, with table row j belonging to feature j. AFilled tells whether the
// paths enclose surfaces: without it no polygons are made, so the areas have a box and a label
// position but are not found by IndexAt. The new list is built aside and moved in at the end. An
// exception is logged and gives False.
bool TCountries::LoadFromMapData(const TMapDataLayer& ALayer, bool AFilled, const QString& AName)
{
    Clear();
    try
    {
        FMetadata = ALayer.Metadata;
        for (const QString& column : ALayer.Table.Columns)
            FColumns << TrimmedText(column);
        // ColumnIndex searches FColumns, so the names must be in place before these lookups. A
        // column that is absent gives -1 and is passed over below.
        const int idColumn = ColumnIndex(u"id");
        const int nameColumn = ColumnIndex(u"name");
        const int labelLatColumn = ColumnIndex(u"label-latitude");
        const int labelLonColumn = ColumnIndex(u"label-longitude");
        // A table read from a file is nearly always trimmed already: the
        // areas share it rather than holding a second copy of every cell of
        // a large layer.
        FValues = ALayer.Table.AllTrimmed() ? ALayer.Table : ALayer.Table.Trimmed();

        std::vector<TCountry> items;
        items.reserve(ALayer.Features.size());
        for (std::size_t j = 0; j < ALayer.Features.size(); ++j)
        {
            const TMapFeature& feature = ALayer.Features[j];
            TCountry& area = items.emplace_back();
            // Without an id column the areas are numbered from 1 in the order of the features.
            area.Id = idColumn >= 0 ? FValues.Value(int(j), idColumn) : QString::number(j + 1);
            if (nameColumn >= 0)
                area.Name = FValues.Value(int(j), nameColumn);

            // Starts as an inverted box just outside the valid range, so that the first point
            // replaces each bound. A feature without points keeps it, and no position lies within
            // such a box.
            area.MinLat = 91;
            area.MinLon = 181;
            area.MaxLat = -91;
            area.MaxLon = -181;
            for (const TMapPath& path : feature.Paths)
                for (const TMapPoint& p : path.Points)
                {
                    area.MinLat = qMin(area.MinLat, p.Lat / 1e7);
                    area.MaxLat = qMax(area.MaxLat, p.Lat / 1e7);
                    area.MinLon = qMin(area.MinLon, p.Lon / 1e7);
                    area.MaxLon = qMax(area.MaxLon, p.Lon / 1e7);
                }

            int largest = -1;
            if (AFilled)
            {
                area.Polygons = FeatureCountryPolygons(feature);
                largest = LargestPolygon(area.Polygons);
                if (!area.Polygons.empty())
                {
                    // The box of the unwrapped outer rings.
                    area.MinLat = 91;
                    area.MinLon = 1000;
                    area.MaxLat = -91;
                    area.MaxLon = -1000;
                    for (const TCountryPolygon& polygon : area.Polygons)
                    {
                        area.MinLat = qMin(area.MinLat, polygon.MinLat / 1e6);
                        area.MaxLat = qMax(area.MaxLat, polygon.MaxLat / 1e6);
                        area.MinLon = qMin(area.MinLon, polygon.MinLon / 1e6);
                        area.MaxLon = qMax(area.MaxLon, polygon.MaxLon / 1e6);
                    }
                }
            }

            double labelLat = 0, labelLon = 0;
            // A label position from the table goes first, but only as a pair: if either number is
            // absent, unreadable or out of range, neither is used and the position is derived from
            // the shape.
            if (labelLatColumn >= 0 && labelLonColumn >= 0 && TryParseInvariantFloat(FValues.Value(int(j), labelLatColumn), labelLat)
                && TryParseInvariantFloat(FValues.Value(int(j), labelLonColumn), labelLon) && std::fabs(labelLat) <= 90
                && std::fabs(labelLon) <= 180)
            {
                area.LabelLat = labelLat;
                area.LabelLon = labelLon;
            }
            else if (area.Polygons.empty() && !feature.Paths.empty())
            {
                // The middle point of the longest path.
                const TMapPath* longest = &feature.Paths[0];
                for (const TMapPath& path : feature.Paths)
                    if (path.Points.size() > longest->Points.size())
                        longest = &path;
                if (!longest->Points.empty())
                {
                    // The middle by count, not by length: of 4 or 5 points it is the one at index
                    // 2, so the label sits on the line itself. Among equally long paths the first
                    // is used.
                    const TMapPoint& middle = longest->Points[longest->Points.size() / 2];
                    area.LabelLat = middle.Lat / 1e7;
                    area.LabelLon = middle.Lon / 1e7;
                    // A point at 185 degrees gets its label at -175.
                    if (area.LabelLon > 180)
                        area.LabelLon -= 360;
                    else if (area.LabelLon < -180)
                        area.LabelLon += 360;
                }
            }
            else if (largest >= 0)
            {
                const TCountryPolygon& polygon = area.Polygons[std::size_t(largest)];
                area.LabelLat = (polygon.MinLat / 1e6 + polygon.MaxLat / 1e6) / 2;
                area.LabelLon = (polygon.MinLon / 1e6 + polygon.MaxLon / 1e6) / 2;
            }
            else
            {
                // Reached by a feature without any path. Its box is still the inverted start box,
                // so the sums cancel, 91 with -91 and 181 with -181, and the label is at 0, 0.
                area.LabelLat = (area.MinLat + area.MaxLat) / 2;
                area.LabelLon = (area.MinLon + area.MaxLon) / 2;
            }
        }
        FItems = std::move(items);
        return true;
    }
    catch (const std::exception& e)
    {
        return LoadFailed(QStringLiteral("take the areas of"), AName, e);
    }
}

// Loads the named layer, or the first one when AFolder is empty. The areas are taken as filled. A
// failure inside LoadFromMapData is logged there and comes back as False without a second log
// line.
bool TCountries::LoadFromMapDataFile(const QString& AFileName, const QString& AFolder)
{
    Clear();
    try
    {
        TMapDataFile file = ReadMapDataFile(AFileName);
        if (file.Layers.empty())
            throw ECountriesFile(QStringLiteral("it has no layer"));
        int index = 0;
        if (!AFolder.isEmpty())
        {
            index = file.IndexOfLayer(AFolder);
            if (index < 0)
                throw ECountriesFile(QStringLiteral("it has no layer \"") + AFolder + u'"');
        }
        TMapDataLayer& layer = file.Layers[std::size_t(index)];
        // The metadata is taken from the layer alone, so the file's rights are copied down to a
        // layer that states none; otherwise they would be lost with the file object.
        if (layer.Metadata.Values[dcRights].isEmpty())
            layer.Metadata.Values[dcRights] = file.Metadata.Values[dcRights];
        return LoadFromMapData(layer, true, AFileName);
    }
    catch (const std::exception& e)
    {
        return LoadFailed(QStringLiteral("read the areas from"), AFileName, e);
    }
}

// The raising counterpart of LoadFromGeoJSON, for callers that want the reason rather than a log
// line. The content is cleared again before the exception goes on, because columns and title may
// already be set by then.
void TCountries::ReadFromGeoJSON(const QString& AFileName)
{
    Clear();
    try
    {
        ReadGeoJSON(AFileName);
    }
    catch (...)
    {
        Clear();
        throw;
    }
}

QString GeoJSONAreaFileProblem(const QString& AFileName)
{
    // Does a full trial load into a temporary object. An empty result means that the file loads;
    // otherwise it is the message of the exception.
    try
    {
        TCountries areas;
        areas.ReadFromGeoJSON(AFileName);
        return QString();
    }
    catch (const std::exception& e)
    {
        return ExceptionMessage(e);
    }
}

bool TCountries::LoadFromGeoJSON(const QString& AFileName)
{
    Clear();
    try
    {
        ReadGeoJSON(AFileName);
        return true;
    }
    catch (const std::exception& e)
    {
        return LoadFailed(QStringLiteral("read the areas from"), AFileName, e);
    }
}

// Expects cleared content: the title is added to the metadata rather than replacing it. It works
// in passes, first collecting the features that have polygons along with the property names in the
// file, then settling columns and the id rule, then building the areas, since columns and ids
// depend on the whole file.
void TCountries::ReadGeoJSON(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(AFileName, file.errorString()));
    // Checked before reading, so that an oversized file is not brought into memory first.
    if (file.size() > GeoJSONSizeLimit)
        Fail(QStringLiteral("it is larger than 512 MiB"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Cannot read file \"%1\": %2").arg(AFileName, file.errorString()));
    file.close();

    TJson root;
    QString error;
    if (!ParseMapJSON(bytes, root, &error))
    {
        // The parser's own words name the place: "parse error at line 3,
        // column 7: ..." after its bracketed class.
        const qsizetype end = error.startsWith(QLatin1String("[json.exception.")) ? error.indexOf(QLatin1String("] ")) : -1;
        Fail(end > 0 ? QStringLiteral("it is not valid JSON: ") + error.mid(end + 2) : error);
    }
    if (!root.is_object())
        Fail(QStringLiteral("it is not a GeoJSON object"));

    const auto typeAt = root.find("type");
    const std::string type = typeAt != root.end() && typeAt->is_string() ? typeAt->get<std::string>() : std::string();
    // Pointers into root, which must stay alive and unchanged while they are used. A lone Feature
    // is treated as a collection of one.
    std::vector<const TJson*> features;
    if (type == "FeatureCollection")
    {
        const auto list = root.find("features");
        if (list == root.end() || !list->is_array())
            Fail(QStringLiteral("the FeatureCollection has no features"));
        for (const TJson& feature : *list)
            features.push_back(&feature);
    }
    else if (type == "Feature")
        features.push_back(&root);
    else
        Fail(QStringLiteral("it is not a GeoJSON FeatureCollection or Feature"));
    const auto name = root.find("name");
    if (name != root.end() && name->is_string())
        FMetadata.Add(dcTitle, FromStd(name->get<std::string>()));

    // The features with polygons: their polygons, own ids and properties.
    struct TFeature
    {
        std::vector<std::vector<std::vector<TGeoPoint>>> Polygons;
        QString OwnId;
        QHash<QString, QString> Properties; // lower-cased name -> value
    };
    std::vector<TFeature> kept;
    int others = 0;
    QStringList propertyNames;            // as first met
    QStringList propertyKeys;             // lower-cased, in the same order
    for (const TJson* feature : features)
    {
        if (!feature->is_object())
            continue;
        TFeature out;
        const auto geometry = feature->find("geometry");
        if (geometry != feature->end() && geometry->is_object())
        {
            const auto geometryType = geometry->find("type");
            const auto coordinates = geometry->find("coordinates");
            const bool hasCoordinates = coordinates != geometry->end() && coordinates->is_array();
            const std::string kind =
                geometryType != geometry->end() && geometryType->is_string() ? geometryType->get<std::string>() : std::string();
            std::vector<std::vector<std::vector<TGeoPoint>>> polygons;
            if (kind == "Polygon" && hasCoordinates)
                polygons.push_back(ReadPolygonRings(*coordinates));
            else if (kind == "MultiPolygon" && hasCoordinates)
                for (const TJson& polygon : *coordinates)
                    if (polygon.is_array())
                        polygons.push_back(ReadPolygonRings(polygon));
            for (std::vector<std::vector<TGeoPoint>>& polygon : polygons)
                for (auto& cut : CutAtAntimeridian(std::move(polygon)))
                    out.Polygons.push_back(std::move(cut));
        }
        // Counts features of other geometry types, and also those whose rings were all too short
        // to keep. The count serves the messages at the end.
        if (out.Polygons.empty())
        {
            ++others;
            continue;
        }
        const auto id = feature->find("id");
        if (id != feature->end())
            out.OwnId = TrimmedText(GeoJSONValueText(*id));
        const auto properties = feature->find("properties");
        if (properties != feature->end() && properties->is_object())
            for (const auto& [member, value] : properties->items())
            {
                const QString propertyName = TrimmedText(FromStd(member));
                const QString key = propertyName.toLower();
                // Property names are joined regardless of case: "Name" and "NAME" share one
                // column, which shows the spelling met first. If one feature has both, the value
                // visited later replaces the earlier one.
                if (!propertyKeys.contains(key))
                {
                    propertyKeys << key;
                    propertyNames << propertyName;
                }
                out.Properties.insert(key, GeoJSONValueText(value));
            }
        kept.push_back(std::move(out));
    }
    if (kept.empty())
        Fail(FormatInv(u"it has no Polygon or MultiPolygon features (%d other ones)", {others}));

    // Columns: id, name, then the other properties in order of first appearance.
    FColumns = QStringList{QStringLiteral("id"), QStringLiteral("name")};
    QStringList otherKeys;
    for (qsizetype i = 0; i < propertyKeys.size(); ++i)
        if (propertyKeys[i] != QStringLiteral("id") && propertyKeys[i] != QStringLiteral("name"))
        {
            otherKeys << propertyKeys[i];
            FColumns << propertyNames[i];
        }

    // Ids: the features' own, else the "id" property, else 1, 2, ...
    auto usable = [&kept](const std::function<QString(const TFeature&)>& AIdOf) {
        // A source of ids is accepted only as a whole: one empty id, or two that agree after
        // IdKey, rejects it for the entire file. Ids a, b, a therefore fall through to the next
        // source, and IndexOfId stays unambiguous.
        QSet<QString> seen;
        for (const TFeature& feature : kept)
        {
            const QString id = AIdOf(feature);
            if (id.isEmpty() || seen.contains(IdKey(id)))
                return false;
            seen.insert(IdKey(id));
        }
        return true;
    };
    const auto ownId = [](const TFeature& AFeature) { return AFeature.OwnId; };
    const auto propertyId = [](const TFeature& AFeature) {
        return TrimmedText(AFeature.Properties.value(QStringLiteral("id")));
    };
    const int idRule = usable(ownId) ? 0 : usable(propertyId) ? 1 : 2;

    std::vector<TCountry> items;
    items.reserve(kept.size());
    TMapTable values;
    for (std::size_t f = 0; f < kept.size(); ++f)
    {
        const TFeature& feature = kept[f];
        TCountry& area = items.emplace_back();
        // The numbers of the last rule count the features that were kept, so a feature that was
        // left out leaves no gap.
        area.Id = idRule == 0 ? feature.OwnId : idRule == 1 ? propertyId(feature) : QString::number(f + 1);
        area.Name = TrimmedText(feature.Properties.value(QStringLiteral("name")));
        // The row begins with the id and name the area has received, so the "id" column shows the
        // chosen id even where the feature's own property says something else. The order must
        // match that of FColumns.
        QStringList row{area.Id, area.Name};
        for (const QString& key : otherKeys)
            row << TrimmedText(feature.Properties.value(key));
        values.AppendRow(row);

        area.MinLat = 91;
        area.MinLon = 181;
        area.MaxLat = -91;
        area.MaxLon = -181;
        for (const auto& rings : feature.Polygons)
        {
            TCountryPolygon& polygon = area.Polygons.emplace_back();
            for (const std::vector<TGeoPoint>& ring : rings)
                polygon.Rings.push_back(ToCountryRing(ring));
            SetBox(polygon);
            area.MinLat = qMin(area.MinLat, polygon.MinLat / 1e6);
            area.MaxLat = qMax(area.MaxLat, polygon.MaxLat / 1e6);
            area.MinLon = qMin(area.MinLon, polygon.MinLon / 1e6);
            area.MaxLon = qMax(area.MaxLon, polygon.MaxLon / 1e6);
        }
        // A kept feature has at least one polygon, so the index is not -1. For an area cut at the
        // 180th meridian the label goes into the piece with the larger box, not between the
        // pieces.
        const TCountryPolygon& largest = area.Polygons[std::size_t(LargestPolygon(area.Polygons))];
        area.LabelLat = (largest.MinLat / 1e6 + largest.MaxLat / 1e6) / 2;
        area.LabelLon = (largest.MinLon / 1e6 + largest.MaxLon / 1e6) / 2;
    }
    FItems = std::move(items);
    FValues = std::move(values);
    // Must follow the assignment of FItems, from which the lookup is built.
    BuildIds();
    if (others > 0)
        Log(FormatInv(u"%d features of \"%s\" are not polygons; they are left out.", {others, AFileName}));
}

int TCountries::ColumnIndex(QStringView AName) const
{
    // If several columns have the same name, the first one is found.
    for (qsizetype i = 0; i < FColumns.size(); ++i)
        if (SameTextAscii(FColumns[i], AName))
            return int(i);
    return -1;
}

QString TCountries::Text(int AIndex, QStringView AColumn) const
{
    const int column = ColumnIndex(AColumn);
    if (AIndex < 0 || AIndex >= Count() || column < 0)
        return QString();
    return Value(AIndex, column);
}

QString TCountries::Value(int AIndex, int AColumn) const
{
    if (AIndex < 0 || AIndex >= Count() || AColumn >= FColumns.size())
        return QString();
    return FValues.Value(AIndex, AColumn);
}

void TCountries::BuildIds() const
{
    // Called at the end of a GeoJSON load, but for map data only when IndexOfId first needs it, so
    // loading a layer does not pay for a lookup that may not be used.
    FIds = std::make_unique<QHash<QString, int>>();
    FIds->reserve(Count());
    for (int i = 0; i < Count(); ++i)
        FIds->insert(IdKey(FItems[std::size_t(i)].Id), i); // a repeated id keeps the later index
}

int TCountries::IndexOfId(QStringView AId) const
{
    if (FItems.empty())
        return -1;
    if (!FIds)
        BuildIds();
    return FIds->value(IdKey(AId), -1);
}

namespace {

// Even-odd crossing test on a ring in 1e-6 degree.
bool PointInCountryRing(const TCountryRing& ARing, qint64 ALat, qint64 ALon)
{
    // Counts the sides that cross the point's latitude east of it; an odd number means inside. For
    // a square over longitudes 0..10 and a point at 5, the sides at 0 and 10 cross its latitude
    // and only the one at 10 lies east, so the result is True.
    bool inside = false;
    const std::size_t n = ARing.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const TCountryPoint& a = ARing[i];
        const TCountryPoint& b = ARing[i == 0 ? n - 1 : i - 1];
        // An end exactly at the latitude counts as below it, so a corner shared by two sides is
        // not counted twice. Sides running along a parallel are skipped here too, which keeps the
        // divisor below from being zero.
        if ((a.Lat > ALat) == (b.Lat > ALat))
            continue;
        // In doubles: the longitudes of an unwrapped ring may lie more than
        // the 32-bit range apart in 1e-6 degree.
        const double x = double(a.Lon) + (double(b.Lon) - double(a.Lon)) * double(ALat - a.Lat) / double(b.Lat - a.Lat);
        if (x > double(ALon))
            inside = !inside;
    }
    return inside;
}

} // namespace

// Returns the first area in list order that contains the position, so where areas overlap the
// earlier one wins. The boxes of area and polygon sort out most candidates before the rings are
// walked.
int TCountries::IndexAt(double ALat, double ALon) const
{
    // NaN needs its own test, because its comparisons with the limits are false and would let it
    // through.
    if (std::isnan(ALat) || std::isnan(ALon) || std::fabs(ALat) > 90 || std::fabs(ALon) > 180)
        return -1;
    const qint64 lat6 = qint64(RoundHalfEven(ALat * 1e6));
    for (int i = 0; i < Count(); ++i)
    {
        const TCountry& area = FItems[std::size_t(i)];
        if (ALat < area.MinLat || ALat > area.MaxLat)
            continue;
        // Unwrapped rings may reach past 180 degrees: a ring over 179..185 contains the position
        // -175 only as 185. So the longitude is also tried one turn to the east and one to the
        // west.
        for (const double offset : {0.0, 360.0, -360.0})
        {
            const double lon = ALon + offset;
            if (lon < area.MinLon || lon > area.MaxLon)
                continue;
            const qint64 lon6 = qint64(RoundHalfEven(lon * 1e6));
            for (const TCountryPolygon& polygon : area.Polygons)
            {
                if (lat6 < polygon.MinLat || lat6 > polygon.MaxLat || lon6 < polygon.MinLon || lon6 > polygon.MaxLon)
                    continue;
                // A point in the outer ring alone counts 1 and is inside; a point in one of its
                // holes counts 2 and is outside. The search then goes on, as another polygon may
                // fill that hole.
                int containing = 0;
                for (const TCountryRing& ring : polygon.Rings)
                    if (PointInCountryRing(ring, lat6, lon6))
                        ++containing;
                if (containing % 2 == 1)
                    return i;
            }
        }
    }
    return -1;
}

// Holes count as rings of their own. Areas loaded without filling have no polygons and add
// nothing.
void TCountries::Totals(int& APolygons, int& ARings, int& APoints) const
{
    APolygons = ARings = APoints = 0;
    for (const TCountry& area : FItems)
        for (const TCountryPolygon& polygon : area.Polygons)
        {
            ++APolygons;
            for (const TCountryRing& ring : polygon.Rings)
            {
                ++ARings;
                APoints += int(ring.size());
            }
        }
}
