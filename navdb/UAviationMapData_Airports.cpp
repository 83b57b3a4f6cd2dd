// The airports, runways and approaches layers of the aviation map-data file.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"

// Turns the database's airports and runway ends into the rows of three map layers, and gives those
// layers their display settings. BuildAirportAndRunwayLayers and BuildApproachLayer walk the data
// through the same two helpers, ForEachOpenAirport and ForEachRunwayEnd, so both see the same
// airports and ends in the same order. Runway and approach rows name their airport in the parent
// cell, and rows of one strip share the text that RunwayKey makes. Runway and approach cells are
// set by column name through Put, while an airport row is written by position and so depends on
// the order of the list below. The settings refer to columns and to values of the part column by
// their text, so a renamed column or value must change in both places.
const QStringList AirportColumns = {
    QStringLiteral("id"),           QStringLiteral("name"),     QStringLiteral("city"),
    QStringLiteral("country"),      QStringLiteral("latitude"), QStringLiteral("longitude"),
    QStringLiteral("elevation_ft"), QStringLiteral("place"),
};

// One table holds three kinds of row: the point of a runway end, the line of a displaced threshold
// and the far point of an unpaired end. The part and symbol cells tell them apart, and cells that
// do not apply stay empty.
const QStringList RunwayColumns = {
    QStringLiteral("id"),          QStringLiteral("parent"),       QStringLiteral("runway"),
    QStringLiteral("name"),        QStringLiteral("angle"),        QStringLiteral("length_ft"),
    QStringLiteral("width_ft"),    QStringLiteral("elevation_ft"), QStringLiteral("displaced_ft"),
    QStringLiteral("ils_mhz"),     QStringLiteral("loc_course"),   QStringLiteral("bearing"),
    QStringLiteral("symbol"),      QStringLiteral("label"),        QStringLiteral("strip_px"),
    QStringLiteral("strip_width"), QStringLiteral("dot"),          QStringLiteral("part"),
    QStringLiteral("ils_dme"),
};

// The ils_mhz, loc_course and ils_dme cells are filled only for ends that have a frequency; the
// other ends carry "no-ils" in part.
const QStringList ApproachColumns = {
    QStringLiteral("id"),    QStringLiteral("parent"),  QStringLiteral("runway"),
    QStringLiteral("name"),  QStringLiteral("ils_mhz"), QStringLiteral("loc_course"),
    QStringLiteral("angle"), QStringLiteral("ils_dme"), QStringLiteral("part"),
};

namespace {

// Nautical miles per foot and the earth radius in NM that selects the
// ellipsoid in LatLonDestination.
constexpr double FeetPerNM = 6076.12;
constexpr double RadiusNM = 3440.07;

bool IsRunwayNode(const INodePtr& ANode)
{
    // The null test comes first, so list entries can be passed in unchecked.
    return ANode && ANode->GetNodeName().compare(u"Runway", Qt::CaseInsensitive) == 0;
}

// The recorded reciprocal end (the data pointer of a paired end), or nullptr.
const INode* OtherEnd(const INodePtr& ARunway)
{
    // The cast is unchecked: a runway node's data pointer must hold either null or an INode.
    return static_cast<const INode*>(ARunway->GetData());
}

// TrueHeading, else Bearing; False when neither parses.
bool TryHeading(const INodePtr& ARunway, double& AHeading)
{
    // The angle cells come from this value, whereas the runway layer's bearing cell shows the raw
    // Bearing text, so the two can differ.
    return TryNodeFloat(ARunway, QStringLiteral("TrueHeading"), AHeading) ||
           TryNodeFloat(ARunway, QStringLiteral("Bearing"), AHeading);
}

// Sets the named cell of a row laid out by AColumns.
void Put(QStringList& ARow, const QStringList& AColumns, const char16_t* AColumn, const QString& AValue)
{
    // A column name that is not in the list drops the value silently, so a misspelt name shows up
    // only as an empty cell. ARow needs a cell for each column, as EmptyRow provides.
    const int i = AColumns.indexOf(QString::fromUtf16(AColumn));
    if (i >= 0)
        ARow[i] = AValue;
}

// Calls AFunc(airport, trimmed ID) for each airport, in list order, that has
// an ID and is not disabled: only those give rows.
template <typename TFunc> void ForEachOpenAirport(const TNavData& ADatabase, TFunc AFunc)
{
    const INodeCollectionPtr airports = ADatabase.DB_Airports->GetNodeList();
    for (int a = 0; a < airports->GetCount(); ++a) {
        const INodePtr airport = airports->GetItem(a);
        if (!airport)
            continue;
        // The ID becomes the parent cell and the prefix of the runway ids, so an airport without
        // one could not be joined to its runways.
        const QString id = TrimmedAttr(airport, u"ID");
        if (!id.isEmpty() && !IsDisabledAirport(airport))
            AFunc(airport, id);
    }
}

// Calls AFunc(end) for each runway end among the airport's children, in order.
template <typename TFunc> void ForEachRunwayEnd(const INodePtr& AAirport, TFunc AFunc)
{
    // A return inside AFunc leaves only the current end; the builders use it to skip an end and go
    // on with the next.
    const INodeCollectionPtr ends = AAirport->GetNodeList();
    for (int e = 0; e < ends->GetCount(); ++e)
        if (const INodePtr end = ends->GetItem(e); IsRunwayNode(end))
            AFunc(end);
}

// What makes an airport large: its longest runway (feet) and, beyond that,
// its class: one with an ILS before one without.
struct TAirportSize
{
    // Stays 0 when no end has a length that parses, which sorts the airport behind those with a
    // known runway.
    double LongestRunway = 0;
    bool Instrument = false;
};

// Gives one empty cell per column, so that Put can assign by index and unset cells read as empty.
QStringList EmptyRow(const QStringList& AColumns)
{
    QStringList row;
    for (int i = 0; i < AColumns.size(); ++i)
        row.append(QString());
    return row;
}

} // namespace

// The identifier labels end at the zoom where the detail labels begin: both use
// ScaleZoomText(100), and changing one alone would leave a gap or an overlap.
std::vector<TAviationSetting> AirportLayerSettings()
{
    return {
        LayerSetting(u"symbol", u"aviation:airport"),
        LayerSetting(u"size", u"screen"),
        LayerSetting(u"scale", u"none"),
        LayerSetting(u"max-radius", u"3"),
        LayerSetting(u"symbols-over-lines", u"yes"),
        LayerSetting(u"fill-color", u"#4c114c"),
        LayerSetting(u"fill-opacity", u"1"),
        LayerSetting(u"label-column", u"id"),
        LayerSetting(u"label-color", u"#a53399"),
        LayerSetting(u"label-title", u"Identifiers"),
        LayerSetting(u"label-min-radius", u"1"),
        LayerSetting(u"label-overlap", u"yes"),
        LayerSetting(u"label-zoom-from", ScaleZoomText(15)),
        LayerSetting(u"label-zoom-to", ScaleZoomText(100)),
        LayerSetting(u"detail.label-column", u"id, name, place"),
        LayerSetting(u"detail.label-title", u"Names"),
        LayerSetting(u"detail.label-zoom-from", ScaleZoomText(100)),
        LayerSetting(u"detail.label-place", u"north-east"),
        LayerSetting(u"zoom-from", u"4"),
        LayerSetting(u"hover-columns", u"id, city, country, elevation_ft"),
    };
}

// The values "ils" and "displaced" must match what BuildAirportAndRunwayLayers writes to part.
// Joining by runway relies on RunwayKey giving the same text for both ends of a strip.
std::vector<TAviationSetting> RunwayLayerSettings()
{
    return {
        LayerSetting(u"parent-layer", u"airports"),
        LayerSetting(u"join-by", u"runway"),
        LayerSetting(u"label-column", u"label"),
        LayerSetting(u"label-color", u"#999999"),
        LayerSetting(u"label-min-radius", u"1"),
        LayerSetting(u"label-overlap", u"yes"),
        LayerSetting(u"label-zoom-from", ScaleZoomText(500)),
        LayerSetting(u"symbol", u"circle"),
        LayerSetting(u"symbol-size", u"dot"),
        LayerSetting(u"symbol-min-size", u"5"),
        LayerSetting(u"fill-color", u"#aaaaaa"),
        LayerSetting(u"fill-opacity", u"1"),
        LayerSetting(u"line-width", u"strip_px"),
        LayerSetting(u"line-ground-width", u"strip_width"),
        LayerSetting(u"line-color", u"#666666"),
        LayerSetting(u"value-column", u"part"),
        LayerSetting(u"ils.value", u"ils"),
        LayerSetting(u"ils.title", u"ILS Thresholds"),
        LayerSetting(u"ils.color", u"#00cc00"),
        LayerSetting(u"displaced.value", u"displaced"),
        LayerSetting(u"displaced.title", u"Displaced Thresholds"),
        LayerSetting(u"displaced.color", u"#b4b4b4"),
        LayerSetting(u"symbols-over-lines", u"yes"),
        LayerSetting(u"zoom-from", u"21"),
        LayerSetting(
            u"hover-columns",
            u"length_ft, width_ft, displaced_ft, elevation_ft, angle, bearing, ils_mhz, ils_dme, loc_course"),
    };
}

// Ends with an ILS leave part empty and keep the green base colors; "no-ils" must match the text
// that BuildApproachLayer writes for the gray ones.
std::vector<TAviationSetting> ApproachLayerSettings()
{
    return {
        LayerSetting(u"shown", u"yes"),
        LayerSetting(u"parent-layer", u"airports"),
        LayerSetting(u"symbol", u"aviation:ils"),
        LayerSetting(u"symbol-size", FixedText(5, 0) + QStringLiteral(" nm")),
        LayerSetting(u"fill-color", u"#00aa00"),
        LayerSetting(u"fill-opacity", u"0.4"),
        LayerSetting(u"outline-color", u"#00aa00"),
        LayerSetting(u"label-column", u"name"),
        LayerSetting(u"label-color", u"#00aa00"),
        LayerSetting(u"label-zoom-from", ScaleZoomText(500)),
        LayerSetting(u"label-min-radius", u"1"),
        LayerSetting(u"label-overlap", u"yes"),
        LayerSetting(u"symbols-over-lines", u"yes"),
        LayerSetting(u"value-column", u"part"),
        LayerSetting(u"no-ils.value", u"no-ils"),
        LayerSetting(u"no-ils.title", u"Without an ILS"),
        LayerSetting(u"no-ils.color", u"#666666"),
        LayerSetting(u"no-ils.label-color", u"#666666"),
        LayerSetting(u"zoom-from", u"16"),
        LayerSetting(u"hover-columns", u"ils_mhz, ils_dme, loc_course, angle"),
    };
}

// A positive recorded width wins; otherwise the width is estimated from the length, so the result
// is never empty. Below 4000 ft, or with no usable length, it is 75; from 4000 to just under 8000
// it is 100; from 8000 it is 150.
QString RunwayWidthText(const INodePtr& ARunway)
{
    double width = 0;
    if (TryNodeFloat(ARunway, QStringLiteral("Width"), width) && width > 0)
        return FixedText(width, 0);
    double length = 0;
    if (!TryNodeFloat(ARunway, QStringLiteral("Len"), length) || length < 4000)
        return QStringLiteral("75");
    if (length < 8000)
        return QStringLiteral("100");
    return QStringLiteral("150");
}

// Gives one pixel per 1100 ft, held between 3 and 8: 3094 ft would be 2.8 and becomes 3, 5500 ft
// gives 5, and 8800 ft or more gives 8. Without a positive length the cell is empty.
QString RunwayStripText(const INodePtr& ARunway)
{
    double length = 0;
    if (!TryNodeFloat(ARunway, QStringLiteral("Len"), length) || length <= 0)
        return {};
    return FixedText(std::clamp(length / 1100.0, 3.0, 8.0), 1);
}

// Parses the text of RunwayWidthText instead of the Width attribute, so that the dot follows the
// same estimate when no width is recorded. A 100 ft runway gets a dot of 65 ft.
QString RunwayDotText(const INodePtr& ARunway)
{
    double width = 0;
    TryParseInvariantFloat(RunwayWidthText(ARunway), width);
    return FixedText(width * 0.65, 0) + QStringLiteral(" ft");
}

// Only the presence of the two attributes is tested, not their content. ILSDme without a frequency
// gives an empty cell.
QString IlsDmeText(const INodePtr& ARunway)
{
    return !TrimmedAttr(ARunway, u"Freq").isEmpty() && !TrimmedAttr(ARunway, u"ILSDme").isEmpty()
               ? QStringLiteral("yes")
               : QString();
}

// Both ends of a pair must yield the same key, so the designators are put in text order whichever
// end is asked. For airport ABCD with ends 09 and 27, either end gives "ABCD-09/27"; an end with
// no recorded reciprocal gives "ABCD-09".
QString RunwayKey(const QString& AAirportID, const INodePtr& ARunway)
{
    const QString d = RunwayDesignator(ARunway);
    const INode* other = OtherEnd(ARunway);
    if (!other)
        return AAirportID + u'-' + d;
    const QString dr = RunwayDesignator(*other);
    const bool otherFirst = QString::compare(dr, d, Qt::CaseSensitive) < 0;
    return AAirportID + u'-' + (otherFirst ? dr + u'/' + d : d + u'/' + dr);
}

// Each airport's ends are handled before its own row, because that row needs their highest
// elevation and the sort needs their lengths. AAirports.Table must be empty on entry, since the
// final reordering uses indexes counted from the first airport added here.
void BuildAirportAndRunwayLayers(const TNavData& ADatabase, TMapDataLayer& AAirports, TMapDataLayer& ARunways,
                                 TAviationMapDataCounts& ACounts)
{
    const QStringList& rc = ARunways.Table.Columns;
    // Shared by all airports and all three kinds of runway row, so that ids are unique across the
    // whole layer.
    QSet<QString> runwayIds;
    // Entry i belongs to airport row i, so an entry may be added only together with a row.
    std::vector<TAirportSize> sizes; // of the airports' rows
    ForEachOpenAirport(ADatabase, [&](const INodePtr& airport, const QString& id) {
        bool hasElevation = false;
        double highest = 0;
        TAirportSize size;
        ForEachRunwayEnd(airport, [&](const INodePtr& end) {
            // Length, frequency and elevation are gathered before the position test, so an end
            // that gets no row still counts toward its airport's size and elevation.
            double endLength = 0;
            if (TryNodeFloat(end, QStringLiteral("Len"), endLength))
                size.LongestRunway = std::max(size.LongestRunway, endLength);
            if (!TrimmedAttr(end, u"Freq").isEmpty())
                size.Instrument = true;
            double elevation = 0;
            const bool elevationParses = TryNodeFloat(end, QStringLiteral("Elev"), elevation);
            if (elevationParses) {
                // The first elevation is taken as it is, not compared with the initial 0: ends at
                // -210 and -200 ft give -200, where a plain maximum would give 0.
                highest = hasElevation ? std::max(highest, elevation) : elevation;
                hasElevation = true;
            }
            // An end without a usable position gives no rows; (0, 0) counts
            // as no position, so that no strip is drawn to 0N 0E.
            double lat = 0, lon = 0;
            if (!TryNodeLatLon(end, lat, lon))
                return;
            const TLatLon threshold = MakeLatLon(lat, lon);

            const QString d = RunwayDesignator(end);
            const QString key = RunwayKey(id, end);
            double heading = 0;
            // An end without a heading keeps its rows and is treated as pointing north;
            // BuildApproachLayer leaves such an end out.
            if (!TryHeading(end, heading))
                heading = 0;

            // The point where the strip begins: the threshold itself, unless a displacement moves
            // it back.
            TLatLon start = threshold;
            QString displacedText;
            double displaced = 0;
            if (TryNodeFloat(end, QStringLiteral("Displaced"), displaced) && displaced > 0) {
                displacedText = FixedText(displaced, 0);
                // The recorded position is the displaced threshold, so the strip begins behind it,
                // against the landing direction. With heading 90 and 608 ft displaced, start lies
                // about 0.1 NM away on course 270. The sum is not wrapped, so heading 270 passes
                // 450.
                start = LatLonDestination(threshold, heading + 180, displaced / FeetPerNM, RadiusNM);
            }

            const QString freq = TrimmedAttr(end, u"Freq");
            const QString angle = FixedText(heading, 1);
            // The database keeps lengths zero-padded to five digits ("03094");
            // the layer's cells are read by people, as the elevation is.
            double lengthFt = 0;
            // Text that does not parse as a number is shown as recorded instead of being lost.
            const QString length = TryNodeFloat(end, QStringLiteral("Len"), lengthFt) ? FixedText(lengthFt, 0)
                                                                                     : TrimmedAttr(end, u"Len");
            const QString width = RunwayWidthText(end);
            const QString strip = RunwayStripText(end);
            const QString stripWidth = width + QStringLiteral(" ft");

            QStringList row = EmptyRow(rc);
            Put(row, rc, u"id", UniqueFeatureId(runwayIds, id + u'-' + d));
            Put(row, rc, u"parent", id);
            Put(row, rc, u"runway", key);
            Put(row, rc, u"name", d);
            Put(row, rc, u"angle", angle);
            Put(row, rc, u"length_ft", length);
            Put(row, rc, u"width_ft", width);
            // An unknown elevation leaves the cell empty, to keep it distinct from a real 0 ft.
            Put(row, rc, u"elevation_ft", elevationParses ? FixedText(elevation, 0) : QString());
            Put(row, rc, u"displaced_ft", displacedText);
            Put(row, rc, u"ils_mhz", freq);
            Put(row, rc, u"loc_course", TrimmedAttr(end, u"LOC"));
            Put(row, rc, u"bearing", TrimmedAttr(end, u"Bearing"));
            // End 09 with frequency 110.30 is labeled "09(110.30)".
            Put(row, rc, u"label", freq.isEmpty() ? d : d + u'(' + freq + u')');
            Put(row, rc, u"strip_px", strip);
            Put(row, rc, u"strip_width", stripWidth);
            Put(row, rc, u"dot", RunwayDotText(end));
            Put(row, rc, u"part", freq.isEmpty() ? QString() : QStringLiteral("ils"));
            Put(row, rc, u"ils_dme", IlsDmeText(end));
            AddPointRow(ARunways, row, lat, lon);
            // Counts ends, not rows: the displaced and far-end rows below are left out.
            ++ACounts.RunwayEnds;

            // Cells that the displaced and far-end rows share with the end's row.
            auto shared = [&](const char16_t* AId) {
                // Label, dot and ILS cells are left empty, so that these extra rows do not repeat
                // what the end's own row shows.
                QStringList r = EmptyRow(rc);
                Put(r, rc, u"id", UniqueFeatureId(runwayIds, id + u'-' + d + QString::fromUtf16(AId)));
                Put(r, rc, u"parent", id);
                Put(r, rc, u"runway", key);
                Put(r, rc, u"angle", angle);
                Put(r, rc, u"length_ft", length);
                Put(r, rc, u"width_ft", width);
                Put(r, rc, u"strip_px", strip);
                Put(r, rc, u"strip_width", stripWidth);
                return r;
            };

            if (!displacedText.isEmpty()) {
                QStringList r = shared(u"-displaced");
                Put(r, rc, u"name", d);
                Put(r, rc, u"displaced_ft", displacedText);
                Put(r, rc, u"part", QStringLiteral("displaced"));
                AddLayerRow(ARunways, r, LineFeature(start, threshold));
            }

            double len = 0;
            // A paired strip gets its second point from the reciprocal end's own row; only an
            // unpaired end needs a computed one. The length is measured from start, not from the
            // threshold, so it includes the displaced part.
            if (!OtherEnd(end) && TryNodeFloat(end, QStringLiteral("Len"), len) && len > 0) {
                const TLatLon far = LatLonDestination(start, heading, len / FeetPerNM, RadiusNM);
                QStringList r = shared(u"-far-end");
                // This point serves only to give the strip its other end, so it asks for no
                // symbol.
                Put(r, rc, u"symbol", QStringLiteral("none"));
                AddPointRow(ARunways, r, far.Latitude, far.Longitude);
            }
        });

        double lat = 0, lon = 0;
        if (TryNodeLatLon(airport, lat, lon)) {
            const QString city = TrimmedAttr(airport, u"City");
            const QString country = TrimmedAttr(airport, u"Country");
            QString place = city;
            // Joins city and country with a comma only when both are present; otherwise place is
            // whichever one exists, or empty.
            if (!city.isEmpty() && !country.isEmpty())
                place = city + QStringLiteral(", ") + country;
            else if (city.isEmpty())
                place = country;
            // These cells are positional and must stay in the order of AirportColumns.
            QStringList row = {id,
                               TrimmedAttr(airport, u"Name"),
                               city,
                               country,
                               FixedText(lat, 6),
                               FixedText(lon, 6),
                               hasElevation ? FixedText(highest, 0) : QString(),
                               place};
            AAirports.Table.AppendRow(row);
            sizes.push_back(size);
            ++ACounts.Airports;
        }
    });
    // The map tries the labels of a layer in its row order, and of labels
    // that would overlap the first one tried keeps its name: the larger
    // airports come first, so that no airport loses its name to a smaller one.
    std::vector<int> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Length decides first: 12000 ft without an ILS precedes 9000 ft with one, and at equal length
    // the airport with an ILS leads. The stable sort keeps full ties in database order.
    std::stable_sort(order.begin(), order.end(), [&sizes](int A, int B) {
        if (sizes[size_t(A)].LongestRunway != sizes[size_t(B)].LongestRunway)
            return sizes[size_t(A)].LongestRunway > sizes[size_t(B)].LongestRunway;
        return sizes[size_t(A)].Instrument && !sizes[size_t(B)].Instrument;
    });
    // After this the rows no longer line up with sizes, so the reordering has to stay the last
    // step.
    AAirports.Table = AAirports.Table.Subset(order);
}

// Writes one point per runway end, at its threshold. Unlike the runway layer, it requires a
// heading, since an approach symbol needs a direction.
void BuildApproachLayer(const TNavData& ADatabase, TMapDataLayer& AApproaches,
                        TAviationMapDataCounts& ACounts)
{
    const QStringList& ac = AApproaches.Table.Columns;
    // Separate from the runway layer's set, so an end can carry the same id in both layers.
    QSet<QString> ids;
    ForEachOpenAirport(ADatabase, [&](const INodePtr& airport, const QString& id) {
        ForEachRunwayEnd(airport, [&](const INodePtr& end) {
            double lat = 0, lon = 0, heading = 0;
            if (!TryNodeLatLon(end, lat, lon) || !TryHeading(end, heading))
                return;
            const QString d = RunwayDesignator(end);
            const QString freq = TrimmedAttr(end, u"Freq");
            QStringList row = EmptyRow(ac);
            Put(row, ac, u"id", UniqueFeatureId(ids, id + u'-' + d));
            Put(row, ac, u"parent", id);
            // The same key as in the runway layer, so an approach can be matched to its strip.
            Put(row, ac, u"runway", RunwayKey(id, end));
            Put(row, ac, u"name", d);
            Put(row, ac, u"angle", FixedText(heading, 1));
            // The marking is the reverse of the runway layer's: here the ends without an ILS get a
            // part value, and those with one leave it empty.
            if (!freq.isEmpty()) {
                Put(row, ac, u"ils_mhz", freq);
                Put(row, ac, u"loc_course", TrimmedAttr(end, u"LOC"));
                Put(row, ac, u"ils_dme", IlsDmeText(end));
            } else
                Put(row, ac, u"part", QStringLiteral("no-ils"));
            AddPointRow(AApproaches, row, lat, lon);
            ++ACounts.Approaches;
        });
    });
}
